/*
 * Each test built on this fixture gets a fixed clock, a farm, a running service, and a client and
 * synchroniser joined to them. The helpers write straight into Economia and its bookkeeping
 * tables, or build an object as another farm would send it; sincronizar then runs that one table
 * from end to end. Rows and objects alike hang on the activity and the heading that SetUp inserts,
 * so they need it to have run.
 */
#pragma once

// A farm made from the template, open as the program's farm, and the
// stand-in service with one account ("finca1"/"clave", version 57).

#include "support/FincaPrueba.h"
#include "support/ServicioSincronizacionPrueba.h"
#include "sync/ServicioSincronizacion.h"
#include "sync/SincronizadorTablas.h"

#include <QJsonObject>

namespace fincasinc {

inline const QString kActividad = QStringLiteral("{11111111-1111-4111-8111-111111111111}");
inline const QString kRubro = QStringLiteral("{22222222-2222-4222-8222-222222222222}");
// Pads n to seven digits after the E: 3 gives {E0000003-0000-4000-8000-000000000000}. Above
// 9999999 the GUID would grow too long for sinLlaves.
inline QString guid(int n) { return QStringLiteral("{E%1-0000-4000-8000-000000000000}").arg(n, 7, 10, QLatin1Char('0')); }
inline QString sinLlaves(const QString& g) { return g.mid(1, 36); }
// Without a zone in the text the result is in local time.
inline QDateTime F(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); }

class FincaSincronizacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixed before anything else is made, and released in TearDown so the next test does not
        // inherit it.
        Reloj::Fijar(F("2024-05-10T09:00:00"));
        finca = std::make_unique<fincaprueba::FincaAbierta>();
        // A fatal failure here keeps the test body from running; the service must be up before its
        // address and certificate are read.
        ASSERT_TRUE(servicio.iniciar()) << servicio.error().toStdString();
        ServicioSincronizacion::Configuracion c;
        c.direccion = servicio.base();
        c.archivoCA = servicio.certificado();
        c.segundosDatos = 5;
        cliente = std::make_unique<ServicioSincronizacion>(c);
        // The client and the synchroniser write to the same text, in the order in which they
        // speak.
        cliente->setRegistro([this](const QString& l) { registro += l; });
        sincronizador = std::make_unique<SincronizadorTablas>(finca->conexion(), *cliente);
        sincronizador->setRegistro([this](const QString& l) { registro += l; });
        // The activity comes first because the heading below names it by its number, 901.
        sql("INSERT INTO ListaActividades (IDActividad, Descripcion, GuidListaActividadEconomia) VALUES (901, 'Ovinos', ?)",
            {kActividad});
        sql("INSERT INTO ListaRubros (IDRubro, Descripcion, IDActividad, GuidListaRubroEconomia) VALUES (902, 'Ventas', 901, ?)",
            {kRubro});
    }
    void TearDown() override
    {
        // Goes before the farm, whose connection it was given.
        sincronizador.reset();
        finca.reset();
        Reloj::Liberar();
    }

    qint64 sql(const char* s, const QVariantList& p = {}) { return finca->ejecutar(QString::fromUtf8(s), p); }
    QVariant uno(const char* s, const QVariantList& p = {}) { return finca->escalar(QString::fromUtf8(s), p); }

    void economia(const QString& g, const char* creado, const char* modificado, const QString& detalle = QStringLiteral("Venta"))
    {
        // Fecha is the day of creado; Ingreso -1 marks an income.
        sql("INSERT INTO Economia (GuidEconomia, IDActividad, IDRubro, Fecha, Detalle, Valor, Ingreso, Creado, Modificado) "
            "VALUES (?, 901, 902, ?, ?, 10, -1, ?, ?)",
            {g, F(creado).date(), detalle, F(creado), F(modificado)});
    }
    // Economia's bookkeeping: last upload D, version.
    void ultimoEnvio(const char* d, int version)
    {
        // The same moment serves as last upload and last download.
        sql("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, FechaUltimaDescarga, VersionUltimaDescarga) "
            "VALUES ('Economia', ?, ?, ?)",
            {F(d), F(d), version});
    }
    void lapida(const QString& g, const char* cuando)
    {
        sql("INSERT INTO RegistroEliminado (NombreTabla, FechaModificacion, GuidRegistro) VALUES ('Economia', ?, ?)",
            {F(cuando), g});
    }
    // An object another farm of the account sent.
    QJsonObject ajeno(int n, const char* detalle) const
    {
        // GUIDs go without braces, and both stamps fall before the fixed clock of 10 May.
        return QJsonObject{{QStringLiteral("guidEconomia"), sinLlaves(guid(n))},
                           {QStringLiteral("guidListaActividadEconomia"), sinLlaves(kActividad)},
                           {QStringLiteral("guidListaRubroEconomia"), sinLlaves(kRubro)},
                           {QStringLiteral("fecha"), QStringLiteral("2024-05-05T00:00:00 +0000")},
                           {QStringLiteral("detalle"), QString::fromUtf8(detalle)},
                           {QStringLiteral("valor"), QStringLiteral("75.25")},
                           {QStringLiteral("egresoIngreso"), QStringLiteral("E")},
                           {QStringLiteral("fechaCreacion"), QStringLiteral("2024-05-05T08:00:00 +0000")},
                           {QStringLiteral("fechaActualizacion"), QStringLiteral("2024-05-06T08:30:00 +0000")}};
    }
    // Table 31 is Economia; the account must match the one servicio is built with.
    SincronizadorTablas::Resultado sincronizar() { return sincronizador->SincronizarTabla(31, QStringLiteral("finca1"), QStringLiteral("clave"), 57); }

    // Declared first, so it is destroyed after the client that talks to it.
    ServicioSincronizacionPrueba servicio{QStringLiteral("finca1"), QStringLiteral("clave"), 57};
    std::unique_ptr<fincaprueba::FincaAbierta> finca;
    std::unique_ptr<ServicioSincronizacion> cliente;
    std::unique_ptr<SincronizadorTablas> sincronizador;
    QString registro;
};

}  // namespace fincasinc
