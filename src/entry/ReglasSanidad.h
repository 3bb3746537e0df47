#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// A treatment row's supplies exit, made through the installed supplies
// register when the farm records supplies movements.
namespace ReglasSanidad {

struct Tratamiento {
    QDate fecha;
    std::optional<long> animal;  // empty: none chosen
    std::optional<long> tratamiento;
    std::optional<long> cuenta;
    double cantidad = 0;
    bool curativa = false;  // curative (exit reason 2), else preventive (3)
};

struct OpcionesSalida {
    QString preguntaSinSalida = QStringLiteral("\r\n¿Desea guardar el tratamiento sin la salida de kardex?");  // after the refusal
};

// nullopt when the exit was made or none is due (the farm records no
// movements, no register installed, no animal, treatment or account); else
// the register's refusal, which the caller tells and asks about.
// `grabarMovimientos`: the farm's "record supplies movements" setting.
std::optional<QString> CrearSalidaInsumos(const Tratamiento& t, bool grabarMovimientos);

// The treatment rows every window writes, stamped and keyed by the insert,
// in the caller's transaction. Throw db::Error.
qint64 InsertarPreventivaAplicada(db::Connection& c, qint64 animal, qint64 tratamiento, const QDate& fecha, double valor,
                                  qint64 cuenta);
qint64 InsertarCurativa(db::Connection& c, qint64 animal, qint64 diagnostico, const QDate& fecha, const QString& detalle,
                        double valor, qint64 tratamiento, qint64 cuenta);
// A diagnosis typed where none of the list has that text; answers its key.
qint64 CrearDiagnostico(db::Connection& c, const QString& descripcion);

}  // namespace ReglasSanidad
