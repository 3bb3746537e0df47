#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// One low-stock notice sent or attempted (CorreoEnviado) about a limit.
class CCorreoEnviado {
public:
    explicit CCorreoEnviado(db::Connection& c) : m_c(c) {}

    qint64 IDCorreoEnviado = 0;
    qint64 IDLimiteElemento = 0;
    QString Fecha;
    bool Enviado = false;
    qint64 TipoCorreo = 0;  // 0: low-stock notice
    QString Creado;
    QString Modificado;
    QString GuidCorreoEnviado;

    void Init(qint64 idCorreoEnviado);
    // The limit's newest notice that went out; nothing loaded when none did.
    void ObtenerEnviadoPorLimiteElemento(qint64 idLimiteElemento);
    bool Guardar();
    // The limit's notices of that day recorded as not sent become sent.
    bool MarcarEnviados(qint64 idLimiteElemento, const QDate& dia);

private:
    // A failed read reports under the operation that asked for it.
    void Cargar(const QString& procedimiento, const QString& sql, const QVariantList& p);

    db::Connection& m_c;
};
