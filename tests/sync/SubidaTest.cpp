// The upload bodies as the service receives them: a small generated farm's
// first synchronisation, with texts, numbers and dates of every awkward
// form, compared byte for byte with the bodies it has always sent; and a
// large table's body cut on its way, at several points.

#include "core/AppPaths.h"
#include "core/Reloj.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "GeneradorFinca.h"
#include "support/FincaPrueba.h"
#include "support/PaginaDorada.h"
#include "support/ServicioSincronizacionPrueba.h"
#include "FincaSincronizacion.h"
#include "sync/CorridaSincronizacion.h"
#include "sync/TablasSincronizacion.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <QFile>

#include <map>

namespace {

using fincasinc::F;

// A generated farm with rows whose values take every path of the encoding:
// quotes, bars, control characters, accents and a character outside the
// basic plane; a note's braces; numbers stored as text or as whole numbers;
// dates in each stored form, with spaces, and ones that are no date.
QString fincaPequena()
{
    static QString ruta;
    if (!ruta.isEmpty())
        return ruta;
    QString error;
    EXPECT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    ruta = fincaprueba::nuevaRuta(QStringLiteral("pequena.fin"));
    farmgen::Opciones o;
    o.animales = 12;
    o.anios = 2;
    o.semilla = 7;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    auto c = fincaprueba::abrir(ruta);
    // A row the template stamped when it was built gets a fixed stamp, kept
    // equal to its creation when it was.
    for (const TablasSincronizacion::Tabla* t : TablasSincronizacion::EnLista()) {
        const QString tabla = basSincronizador::TablaLocal(t->indice);
        c->execute(QStringLiteral("UPDATE %1 SET Modificado = '2024-06-01 08:00:01' WHERE Modificado >= '2025-01-01' "
                                  "AND Modificado IS NOT Creado").arg(tabla));
        c->execute(QStringLiteral("UPDATE %1 SET Modificado = CASE WHEN Modificado IS Creado THEN '2024-06-01 08:00:00' "
                                  "ELSE Modificado END, Creado = '2024-06-01 08:00:00' WHERE Creado >= '2025-01-01'").arg(tabla));
    }
    const QVariant creado = F("2024-06-01T08:00:00");
    c->execute(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion, GuidListaActividadEconomia, Creado, Modificado) "
                              "VALUES (901, 'Ovinos', '{11111111-1111-4111-8111-111111111111}', ?, ?)"),
               {creado, creado});
    c->execute(QStringLiteral("INSERT INTO ListaRubros (IDRubro, Descripcion, IDActividad, GuidListaRubroEconomia, Creado, Modificado) "
                              "VALUES (902, 'Ventas', 901, '{22222222-2222-4222-8222-222222222222}', ?, ?)"),
               {creado, creado});
    const QVariantList valores[] = {
        {QStringLiteral("\"comillas\" \\barra\\ tab\tfin\nlínea\r\x01\x1f"), QStringLiteral("2024-05-01"), 0.1 + 0.2},
        {QStringLiteral("  ñandú y 🐑 con espacios  "), QStringLiteral("2024-05-01 10:20"), 1e21},
        {QStringLiteral("</script>&amp;"), QStringLiteral("2024-05-01 10:20:30"), -0.5},
        {QStringLiteral(""), QStringLiteral("2024-05-01 10:20:30.123"), 123456789012.25},
        {QStringLiteral("T"), QStringLiteral("2024-05-01T10:20:30"), 10},
        {QStringLiteral("espacio"), QStringLiteral(" 2024-05-01 "), QStringLiteral("abc")},
        {QStringLiteral("barras"), QStringLiteral("2024/05/01"), 1e-7},
        {QStringLiteral("no existe"), QStringLiteral("2024-02-30"), 5e-324},
        {QStringLiteral("texto"), QStringLiteral("mañana"), 2.5},
        {QStringLiteral("número"), 45000, 7},
        {QStringLiteral("nulo"), QVariant(), QVariant()},
    };
    int n = 0;
    for (const QVariantList& v : valores) {
        c->execute(QStringLiteral("INSERT INTO Economia (GuidEconomia, IDActividad, IDRubro, Fecha, Detalle, Valor, Ingreso, Creado, "
                                  "Modificado) VALUES (?, 901, 902, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("{E%1-0000-4000-8000-000000000000}").arg(++n, 7, 10, QLatin1Char('0')), v[1], v[0], v[2],
                    n % 2 ? -1 : 0, creado, creado});
    }
    c->execute(QStringLiteral("INSERT INTO ListaTemas (IDListaTemas, Descripcion, GuidTema, Creado, Modificado) "
                              "VALUES (901, 'Manejo', '{33333333-3333-4333-8333-333333333333}', ?, ?)"),
               {creado, creado});
    c->execute(QStringLiteral("INSERT INTO Anotacion (Descripcion, IDListaTemas, Texto, GuidAnotacion, Creado, Modificado) "
                              "VALUES ('Nota', 901, ?, '{44444444-4444-4444-8444-444444444444}', ?, ?)"),
               {QStringLiteral("{\\rtf1 llaves {y} barras\\ \"citas\"}"), creado, creado});
    c->execute(QStringLiteral("INSERT INTO RegistroEliminado (NombreTabla, FechaModificacion, GuidRegistro) "
                              "VALUES ('Economia', ?, '{E9999999-0000-4000-8000-000000000000}')"),
               {creado});
    return ruta;
}

// Every request but the reads, one per line, with its body split after each
// object: a body never holds a bare line break, so equal text is equal bytes.
QByteArray subidas(const ServicioSincronizacionPrueba& servicio)
{
    QByteArray r;
    for (const ServidorHttpPrueba::Peticion& p : servicio.peticiones()) {
        if (p.metodo == "GET")
            continue;
        QByteArray cuerpo = p.cuerpo;
        r += p.metodo + ' ' + p.rutaSinConsulta().mid(p.rutaSinConsulta().indexOf("/rest/") + 6) + ' ' +
             QByteArray::number(cuerpo.size()) + '\n' + cuerpo.replace("},{", "},\n{") + '\n';
    }
    return r;
}

// The first run of a copy of the small farm; the bodies the service got.
QByteArray primeraCorrida(const ServicioSincronizacion::Configuracion& base)
{
    Reloj::Fijar(F("2099-05-10T09:00:00"));
    ServicioSincronizacionPrueba servicio{QStringLiteral("finca1"), QStringLiteral("clave"), 57};
    EXPECT_TRUE(servicio.iniciar()) << servicio.error().toStdString();
    const QString copia = fincaprueba::nuevaRuta(QStringLiteral("copia.fin"));
    QFile::remove(copia);
    EXPECT_TRUE(QFile::copy(fincaPequena(), copia));
    {
        fincaprueba::FincaAbierta finca(copia);
        ServicioSincronizacion::Configuracion conf = base;
        conf.direccion = servicio.base();
        conf.archivoCA = servicio.certificado();
        conf.segundosDatos = 30;
        ServicioSincronizacion cliente(conf);
        CorridaSincronizacion corrida(finca.conexion(), cliente, false);
        QString registro, mensaje;
        CorridaSincronizacion::Ganchos ganchos;
        ganchos.registro = [&registro](const QString& l) { registro += l; };
        corrida.setGanchos(ganchos);
        EXPECT_EQ(corrida.Ejecutar(QStringLiteral("finca1"), QStringLiteral("clave"), mensaje), CorridaSincronizacion::Fin::Completa)
            << mensaje.toStdString() << registro.toStdString();
    }
    Reloj::Liberar();
    return subidas(servicio);
}

// Whole, as small bodies go, and every body in chunks as a large one goes.
TEST(SubidaFinca, LosCuerposDeUnaFincaPequenaSonLosDeSiempre)
{
    for (const qint64 entero : {qint64(1) << 20, qint64(0)}) {
        SCOPED_TRACE(entero);
        ServicioSincronizacion::Configuracion conf;
        conf.bytesCuerpoEntero = entero;
        const QByteArray recibido = primeraCorrida(conf);
        EXPECT_GT(recibido.count('\n'), 1000);
        EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/subida_finca_pequena.txt"), recibido));
    }
}

// A 3,000-animal farm's first run against a service on a common HTTP
// server, which says "100 Continue" itself, reads part of a body in chunks
// and only then answers 411: every table reaches it, with every row its
// first upload takes, each body taken once; no table is left behind, and
// the run after it sends nothing more.
TEST(SubidaFinca, UnaFincaGrandeLlegaEnteraAUnServicioQueRefusaLosTrozosTrasLeerlos)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("tresmil.fin"));
    farmgen::Opciones o;
    o.animales = 3000;
    o.semilla = 7;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    Reloj::Fijar(F("2099-05-10T09:00:00"));
    ServicioSincronizacionPrueba servicio{QStringLiteral("finca1"), QStringLiteral("clave"), 57};
    ASSERT_TRUE(servicio.setEnDisco(fincaprueba::nuevaRuta(QStringLiteral("servicio.db"))));
    ASSERT_TRUE(servicio.iniciar()) << servicio.error().toStdString();
    servicio.setTrozos(ServidorHttpPrueba::Trozos::LeerY411);
    fincaprueba::FincaAbierta finca(ruta);
    const auto correr = [&](QString& registro) {
        ServicioSincronizacion::Configuracion conf;
        conf.direccion = servicio.base();
        conf.archivoCA = servicio.certificado();
        conf.segundosDatos = 120;
        ServicioSincronizacion cliente(conf);
        CorridaSincronizacion corrida(finca.conexion(), cliente, false);
        CorridaSincronizacion::Ganchos ganchos;
        ganchos.registro = [&registro](const QString& l) { registro += l; };
        corrida.setGanchos(ganchos);
        QString mensaje;
        EXPECT_EQ(corrida.Ejecutar(QStringLiteral("finca1"), QStringLiteral("clave"), mensaje), CorridaSincronizacion::Fin::Completa)
            << mensaje.toStdString();
        return corrida.filas();
    };

    // What each table's first upload takes.
    std::map<QString, qint64> filas;
    int grandes = 0;
    for (const TablasSincronizacion::Tabla* t : TablasSincronizacion::EnLista()) {
        db::Statement st = finca.conexion()->prepare(TablasSincronizacion::ConsultaEnvio(*t, TablasSincronizacion::Envio::Todas, 57));
        int n = 0;
        grandes += SincronizadorTablas::CuerpoJson(st, t->indice, n).size() > (qint64(1) << 20);
        filas[QString::fromLatin1(t->recurso)] = n;
    }
    EXPECT_GE(grandes, 10);

    QString registro;
    correr(registro);
    EXPECT_FALSE(registro.contains(QStringLiteral("Se presentó"))) << registro.toStdString();
    EXPECT_GE(servicio.trozosRechazados(), 1);
    std::map<QByteArray, int> veces;
    for (const ServidorHttpPrueba::Peticion& p : servicio.peticiones()) {
        if (p.metodo == "GET")
            continue;
        EXPECT_TRUE(p.cabecera("transfer-encoding").isEmpty()) << p.ruta.constData();
        const QByteArray recurso = p.rutaSinConsulta().mid(p.rutaSinConsulta().lastIndexOf('/') + 1);
        EXPECT_LE(++veces[p.metodo + ' ' + recurso], recurso == "pastoreo" || recurso == "gravilogps" ? 2 : 1)
            << recurso.constData();
    }
    for (const auto& [recurso, n] : filas)
        EXPECT_EQ(qint64(servicio.objetos(recurso).size()), n) << recurso.toStdString();
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM DatosCentralizacion WHERE FechaUltimoEnvio IS NOT NULL")).toInt(),
              TablasSincronizacion::kTablasEnLista);

    Reloj::Fijar(F("2099-05-10T10:00:00"));
    registro.clear();
    for (const CorridaSincronizacion::Fila& f : correr(registro)) {
        SCOPED_TRACE(f.titulo.toStdString());
        EXPECT_EQ(f.nuevos + u'/' + f.actualizados + u'/' + f.eliminados, QStringLiteral("0/0/0"));
    }
    EXPECT_FALSE(registro.contains(QStringLiteral("Se presentó"))) << registro.toStdString();
    Reloj::Liberar();
}

using Falla = ServidorHttpPrueba::Falla;

struct Corte {
    const char* nombre;
    bool ordinaria;  // the changed rows of a later run (PUT), else a first run's rows (POST)
    Falla falla;
    qint64 (*posicion)(qint64 largo);  // the body bytes the service reads first
};

void PrintTo(const Corte& c, std::ostream* os) { *os << c.nombre; }

class SubidaCortada : public fincasinc::FincaSincronizacion, public ::testing::WithParamInterface<Corte> {
protected:
    // The fixture's entries plus a table of them large enough to go in
    // chunks, several megabytes.
    void llenar()
    {
        sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
            "INSERT INTO Economia (GuidEconomia, IDActividad, IDRubro, Fecha, Detalle, Valor, Ingreso, Creado, Modificado) "
            "SELECT printf('{E%07d-0000-4000-8000-000000000000}', i), 901, 902, '2024-05-01', 'Venta número ' || i, "
            "i * 0.25, -(i % 2), '2024-05-01 08:00:00', '2024-05-01 08:00:00' FROM n");
    }
    // How many objects the service holds with this last change.
    int conCambio(const char* cuando)
    {
        int n = 0;
        for (const auto& [guid, o] : servicio.objetos(QStringLiteral("economia")))
            n += o.value(QStringLiteral("fechaActualizacion")).toString() == QLatin1String(cuando);
        return n;
    }
};

// A table whose body breaks off on its way (the line cut, or the service
// failing before the end) is a failed table: nothing of it taken, its
// bookkeeping and tombstones as they were; the next run sends all of it.
TEST_P(SubidaCortada, EsUnaTablaFallidaQueLaCorridaSiguienteEnviaEntera)
{
    const Corte& k = GetParam();
    llenar();
    if (k.ordinaria) {
        ASSERT_TRUE(sincronizar().ok) << registro.toStdString();
        sql("UPDATE Economia SET Modificado = '2024-05-10 10:00:00'");
        Reloj::Fijar(F("2024-05-10T11:00:00"));
    }
    ASSERT_EQ(conCambio("2024-05-10T10:00:00 +0000"), 0);
    const QString enviado = uno("SELECT FechaUltimoEnvio FROM DatosCentralizacion WHERE NombreTabla = 'Economia'").toString();
    lapida(fincasinc::guid(9999999), "2024-05-10T10:30:00");
    db::Statement st = finca->conexion()->prepare(
        TablasSincronizacion::ConsultaEnvio(*TablasSincronizacion::Buscar(31), TablasSincronizacion::Envio::Todas, 57));
    int filas = 0;
    const qint64 largo = SincronizadorTablas::CuerpoJson(st, 31, filas).size();
    ASSERT_EQ(filas, 30000);
    ASSERT_GT(largo, qint64(8) << 20);

    // A body in chunks cut before its answer goes once more with its length
    // (a server refusing chunks may close so): the line cuts that one too.
    for (int vez = 0; vez < (k.falla == Falla::CortarPeticion ? 2 : 1); ++vez)
        servicio.programar(k.ordinaria ? "PUT" : "POST", QStringLiteral("economia"),
                           {k.falla == Falla::ResponderAntes ? 500 : 201, "{\"mensaje\":\"error interno\"}",
                            "application/json", k.falla, {}, k.posicion(largo)});
    SincronizadorTablas::Resultado r = sincronizar();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, MensajesSincronizacion::Salvar(QStringLiteral("Economia")));
    EXPECT_FALSE(r.nuevos || r.actualizados || r.descargados);
    EXPECT_EQ(uno("SELECT FechaUltimoEnvio FROM DatosCentralizacion WHERE NombreTabla = 'Economia'").toString(), enviado);
    EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroEliminado").toInt(), 1);
    EXPECT_EQ(servicio.objetos(QStringLiteral("economia")).size(), k.ordinaria ? 30000u : 0u);
    EXPECT_EQ(conCambio("2024-05-10T10:00:00 +0000"), 0);

    r = sincronizar();
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString() << registro.toStdString();
    EXPECT_EQ(k.ordinaria ? r.actualizados : r.nuevos, 30000);
    EXPECT_EQ(servicio.objetos(QStringLiteral("economia")).size(), 30000u);
    EXPECT_EQ(conCambio("2024-05-10T10:00:00 +0000"), k.ordinaria ? 30000 : 0);
    EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroEliminado").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Puntos, SubidaCortada,
    ::testing::Values(Corte{"pasado_el_primer_trozo", false, Falla::CortarPeticion, [](qint64) { return qint64(3) << 19; }},
                      Corte{"a_la_mitad", false, Falla::CortarPeticion, [](qint64 n) { return n / 2; }},
                      Corte{"sin_los_ultimos_bytes", false, Falla::CortarPeticion, [](qint64 n) { return n - 10; }},
                      Corte{"error_del_servicio_a_la_mitad", false, Falla::ResponderAntes, [](qint64 n) { return n / 2; }},
                      Corte{"cambiadas_a_la_mitad", true, Falla::CortarPeticion, [](qint64 n) { return n / 2; }}),
    [](const ::testing::TestParamInfo<Corte>& i) { return std::string(i.param.nombre); });

}  // namespace
