#pragma once

// A template farm opened as the program's farm, with small helpers to lay
// down a dated history with plain statements.

#include "core/FincaPrueba.h"
#include "core/Reloj.h"

#include <QDate>
#include <QDateTime>

#include <memory>

namespace registrosprueba {

inline QDate D(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

class FincaRegistros : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reloj::Fijar(QDateTime(QDate(2022, 6, 1), QTime(10, 0)));
        finca = std::make_unique<fincaprueba::FincaAbierta>();
    }
    void TearDown() override
    {
        finca.reset();
        Reloj::Liberar();
    }

    qint64 sql(const QString& s, const QVariantList& p = {}) { return finca->ejecutar(s, p); }
    QVariant uno(const QString& s, const QVariantList& p = {}) { return finca->escalar(s, p); }
    qint64 cuenta(const QString& tabla, const QString& donde = QStringLiteral("1"), const QVariantList& p = {})
    {
        return uno(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, donde), p).toLongLong();
    }

    // A female (sexo true) or male with a birth date and her placeholder calving row.
    void animal(qint32 id, bool hembra, const QDate& nacimiento = QDate(2018, 1, 1))
    {
        sql(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento, Presente) VALUES (?, ?, ?, ?, -1)"),
            {id, QStringLiteral("A%1").arg(id), hembra, nacimiento});
        if (hembra)
            sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (?, 0, 0)"), {id});
    }
    void parto(qint32 id, qint32 numero, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, ?, ?, 0)"), {id, numero, fecha});
    }
    void servicio(qint32 id, const QDate& fecha, bool esServicio = true, bool transferencia = false)
    {
        sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, EsTransferencia, IDTipoServicio, IDToro) "
                           "VALUES (?, ?, ?, ?, 1, 900)"),
            {id, fecha, esServicio, transferencia});
    }
    void palpacion(qint32 id, const QDate& fecha, int dias, const QDate& esperado = {})
    {
        sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES (?, ?, ?, ?)"),
            {id, fecha, dias, esperado.isValid() ? QVariant(esperado) : QVariant()});
    }
    void pesaje(qint32 id, const QDate& fecha, double peso, QVariant condicion = {})
    {
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, Condicion) VALUES (?, ?, ?, ?)"),
            {id, fecha, peso, condicion});
    }
    void parametro(const QString& nombre, const QString& valor)
    {
        sql(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = ?"), {nombre});
        sql(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES (?, ?)"), {nombre, valor});
        CParametrosVarios::LiberarInstancia();
    }
    void sinParametro(const QString& nombre)
    {
        sql(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = ?"), {nombre});
        CParametrosVarios::LiberarInstancia();
    }

    std::unique_ptr<fincaprueba::FincaAbierta> finca;
};

}  // namespace registrosprueba
