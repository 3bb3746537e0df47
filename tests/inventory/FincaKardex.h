#pragma once

// The supplies ledger of a small farm on 20 April 2024, as the movement
// windows' tests and walks meet it: "Sal mineral" counted 8 worth 56.00 on
// 1 April with an exit of 3 on the 5th and a low-stock limit of 4 mailed to
// the stand-in SMTP server; "Urea" counted on 1 March and 10 April (so
// March is closed) with an exit on 28 March; the straw sire R12 whose
// "Semen_R12" was counted 10 worth 200 on 1 April and used by a service on
// the 8th (its semen and supply exits made by the service's own road).

#include "inventory/CSemenSalida.h"
#include "inventory/clsCDOmail.h"

#include "core/CParametrosVarios.h"
#include "core/db/Connection.h"

#include "support/ServidorSmtpPrueba.h"

#include <QDate>
#include <QString>

namespace fincakardex {

inline const QString kClaveCorreo = QStringLiteral("s3cr3to-de-prueba");
inline const QString kGuidServicio = QStringLiteral("{6F1A2B3C-1111-4222-8333-444455556666}");

struct Finca {
    qint64 sal = 0;
    qint64 urea = 0;
    qint64 semen = 0;
    qint64 toro = 0;
    qint64 salidaSal = 0;    // the exit of 3 on 5 April
    qint64 salidaUrea = 0;   // 28 March, closed
    qint64 conteoUrea = 0;   // 1 March, closed
    qint64 salidaSemen = 0;  // the service's supply exit
    qint64 motivo = 0;       // "Consumo"
    qint64 cuenta = 0;       // "Sanidad"
    qint64 proveedor = 0;    // "Agroinsumos"
};

inline void parametro(db::Connection& c, const QString& nombre, const QString& valor)
{
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = ?"), {nombre});
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES (?, ?)"), {nombre, valor});
    CParametrosVarios::LiberarInstancia();
}

inline qint64 insertar(db::Connection& c, const QString& sql, const QVariantList& v = {})
{
    c.execute(sql, v);
    return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

// Lays the ledger down with plain statements; the server receives the mail.
inline Finca Sembrar(db::Connection& c, const ServidorSmtpPrueba& servidor)
{
    Finca f;
    parametro(c, QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    parametro(c, QStringLiteral("ServidorCorreoInsumo"), servidor.direccion());
    parametro(c, QStringLiteral("UsuarioCorreoInsumo"), QStringLiteral("avisos@finca.test"));
    parametro(c, QStringLiteral("PasswordCorreoInsumo"), kClaveCorreo);
    clsCDOmail::setArchivoCertificadosPorDefecto(servidor.certificado());
    c.execute(QStringLiteral("INSERT INTO ListaCorreo (Correo) VALUES ('ana@finca.test')"));

    const auto item = [&](const char* texto) {
        return insertar(c, QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES (?)"), {QString::fromUtf8(texto)});
    };
    f.sal = item("Sal mineral");
    f.urea = item("Urea");
    f.semen = item("Semen_R12");
    f.motivo = insertar(c, QStringLiteral("INSERT INTO ListaMotivosSalidaKardex (Descripcion) VALUES ('Consumo')"));
    f.cuenta = insertar(c, QStringLiteral("INSERT INTO ListaCuentasKardex (Descripcion) VALUES ('Sanidad')"));
    f.proveedor = insertar(c, QStringLiteral("INSERT INTO Proveedores (Nombre) VALUES ('Agroinsumos')"));
    insertar(c, QStringLiteral("INSERT INTO ListaMotivosCompraKardex (Descripcion) VALUES ('Donación')"));

    const auto fila = [&](const char* tabla, qint64 id, const char* dia, double cantidad, double valor) {
        return insertar(c,
                        QStringLiteral("INSERT INTO %1 (IDElemento, Fecha, Cantidad, Valor) VALUES (?, ?, ?, ?)")
                            .arg(QLatin1String(tabla)),
                        {id, QString::fromLatin1(dia), cantidad, valor});
    };
    fila("InventarioKardex", f.sal, "2024-04-01", 8, 56);
    f.salidaSal = fila("SalidasKardex", f.sal, "2024-04-05", 3, 21);
    c.execute(QStringLiteral("UPDATE SalidasKardex SET IDMotivoSalidaKardex = ?, IDListaCuentasKardex = ? "
                             "WHERE IDSalidaKardex = ?"),
              {f.motivo, f.cuenta, f.salidaSal});
    c.execute(QStringLiteral("INSERT INTO LimiteElemento (IDElemento, CantidadMinima) VALUES (?, 4)"), {f.sal});
    f.conteoUrea = fila("InventarioKardex", f.urea, "2024-03-01", 20, 100);
    fila("InventarioKardex", f.urea, "2024-04-10", 15, 75);
    f.salidaUrea = fila("SalidasKardex", f.urea, "2024-03-28", 2, 10);

    f.toro = insertar(c, QStringLiteral("INSERT INTO Animales (Nombre, Sexo, EsPajilla) VALUES ('R12', 0, -1)"));
    c.execute(QStringLiteral("INSERT INTO ListaSemen (Descripcion) VALUES (?)"), {QString::number(f.toro)});
    fila("InventarioKardex", f.semen, "2024-04-01", 10, 200);
    const qint64 hembra = insertar(c, QStringLiteral("INSERT INTO Animales (Nombre, Sexo) VALUES ('H7', 1)"));
    parametro(c, QStringLiteral("SemenEnKardex"), QStringLiteral("SI"));
    c.execute(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, IDToro, Fecha, GuidCalorServicio) "
                             "VALUES (?, ?, '2024-04-08', ?)"),
              {hembra, f.toro, kGuidServicio});
    QString guid = kGuidServicio;
    CSemenSalida servicio(c);
    servicio.ActualizarInsumoSemen(f.toro, QDate(2024, 4, 8), QStringLiteral("Juan"), f.motivo, f.cuenta, guid);
    f.salidaSemen = c.scalar(QStringLiteral("SELECT IDSalidaKardex FROM SalidasKardex WHERE IDElemento = ?"), {f.semen})
                        .toLongLong();
    parametro(c, QStringLiteral("SemenEnKardex"), QStringLiteral("NO"));
    return f;
}

inline qint64 Contar(db::Connection& c, const QString& tabla, const QString& donde = QStringLiteral("1"),
                     const QVariantList& v = {})
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, donde), v).toLongLong();
}

inline qint64 Lapidas(db::Connection& c, const char* tabla)
{
    return Contar(c, QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = ?"), {QString::fromLatin1(tabla)});
}

}  // namespace fincakardex
