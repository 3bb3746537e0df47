// The whole run (authentication, the 84 tables, the retry) between two
// farms of one account and the stand-in service: after any single fault on
// any step, one clean run leaves the farm equal to the service, GUID for
// GUID, with every row where it belongs.

#include "core/CDatosCentralizacion.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "support/FincaPrueba.h"
#include "support/ServicioSincronizacionPrueba.h"
#include "support/TrampaEscuchada.h"
#include "sync/CorridaSincronizacion.h"
#include "sync/TablasSincronizacion.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <algorithm>
#include <map>
#include <set>

namespace {

using Falla = ServidorHttpPrueba::Falla;
using Respuesta = ServidorHttpPrueba::Respuesta;

const QString kUsuario = QStringLiteral("finca1");
const QString kClave = QStringLiteral("clave");

// A GUID of the fixture: its first two digits name the kind of row.
QString g(const char* tipo, int n)
{
    return QStringLiteral("{%1%2-0000-4000-8000-000000000000}").arg(QLatin1String(tipo)).arg(n, 6, 10, QLatin1Char('0'));
}
QDateTime F(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// Animals AA (this farm's) and AB (the other farm's); weighings CC, body
// conditions CD, milk recordings CE, exits CF, diagnoses DD.
void animal(db::Connection& c, int id, const QString& guid, const char* nombre, const char* cuando)
{
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Vivo, Nacimiento, GuidAnimal, Creado, "
                             "Modificado) VALUES (?, ?, -1, -1, -1, '2022-03-01', ?, ?, ?)"),
              {id, QString::fromUtf8(nombre), guid, F(cuando), F(cuando)});
}
void pesaje(db::Connection& c, int idAnimal, const QString& guid, double peso, const char* cuando)
{
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, GuidPesaje, Creado, Modificado) VALUES (?, ?, ?, ?, ?, ?)"),
              {idAnimal, F(cuando).date(), peso, guid, F(cuando), F(cuando)});
}
void condicionYLeche(db::Connection& c, int idAnimal, int n, const char* cuando)
{
    c.execute(QStringLiteral("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion, GuidCondicionCorporal, Creado, Modificado) "
                             "VALUES (?, ?, 3.5, ?, ?, ?)"),
              {idAnimal, F(cuando).date(), g("CD", n), F(cuando), F(cuando)});
    c.execute(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, GuidControlLechero, Creado, Modificado) "
                             "VALUES (?, ?, 1.8, ?, ?, ?)"),
              {idAnimal, F(cuando).date(), g("CE", n), F(cuando), F(cuando)});
}

QString guidDe(db::Connection& c, const char* sql) { return c.scalar(QString::fromLatin1(sql)).toString(); }

// Rows each written by a statement whose parameters are its GUID and its two
// stamps, both `cuando`.
void filasCon(db::Connection& c, const QDateTime& cuando, std::initializer_list<std::pair<const char*, QString>> filas)
{
    for (const auto& [sql, guid] : filas)
        c.execute(QString::fromUtf8(sql), {guid, cuando, cuando});
}

// The runs of one farm file: a new client for each, as the window makes one.
class Granja {
public:
    Granja(std::shared_ptr<db::Connection> c, ServicioSincronizacionPrueba& servicio) : m_c(std::move(c)), m_servicio(servicio) {}
    db::Connection& c() { return *m_c; }

    CorridaSincronizacion::Fin correr(bool descargaTotal, QString* mensaje = nullptr)
    {
        ServicioSincronizacion::Configuracion conf;
        conf.direccion = m_servicio.base();
        conf.archivoCA = m_servicio.certificado();
        conf.segundosDatos = 30;
        conf.bytesCuerpoEntero = entero;
        ServicioSincronizacion cliente(conf);
        CorridaSincronizacion corrida(m_c, cliente, descargaTotal);
        registro.clear();
        cliente.setRegistro([this](const QString& l) { registro += l; });
        CorridaSincronizacion::Ganchos ganchos;
        ganchos.registro = [this](const QString& l) { registro += l; };
        corrida.setGanchos(ganchos);
        QString m;
        const auto fin = corrida.Ejecutar(kUsuario, kClave, m);
        if (mensaje)
            *mensaje = m;
        return fin;
    }

    QString registro;
    qint64 entero = qint64(1) << 20;  // the largest upload sent with its length

private:
    std::shared_ptr<db::Connection> m_c;
    ServicioSincronizacionPrueba& m_servicio;
};

// Farm B (another farm of the account) and farm A (this one, open as the
// program's farm) synchronised once; then A adds, changes and deletes
// weighings, and B adds an animal with its weighing, body condition and
// milk recording and synchronises again.
class DosFincas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Later than the template's own stamps, as every run is.
        Reloj::Fijar(F("2099-05-10T09:00:00"));
        ASSERT_TRUE(servicio.iniciar()) << servicio.error().toStdString();
        a = std::make_unique<fincaprueba::FincaAbierta>();
        granjaA = std::make_unique<Granja>(a->conexion(), servicio);
        granjaB = std::make_unique<Granja>(fincaprueba::abrir(fincaprueba::copiarPlantilla(QStringLiteral("b.fin"))), servicio);
        db::Connection& B = granjaB->c();
        db::Connection& A = granjaA->c();
        muerte = guidDe(B, "SELECT GuidListaMotivoSalida FROM ListaMotivosSalida WHERE IDMotivoSalida = 2");
        ASSERT_EQ(muerte.mid(15, 1), QStringLiteral("5"));  // the template's

        animal(B, 101, g("AB", 1), "Blanca", "2099-05-01T08:00:00");
        animal(B, 102, g("AB", 2), "Negra", "2099-05-01T08:00:00");
        pesaje(B, 101, g("CC", 11), 41.5, "2099-05-01T08:00:00");
        condicionYLeche(B, 101, 11, "2099-05-01T08:00:00");
        // A diagnosis of B's own and an edit of a seeded one.
        B.execute(QStringLiteral("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion, GuidListaDiagnostico, Creado, Modificado) "
                                 "VALUES (60, 'Neumonía', ?, ?, ?)"),
                  {g("DD", 1), F("2099-05-01T08:00:00"), F("2099-05-01T08:00:00")});
        B.execute(QStringLiteral("UPDATE ListaDiagnosticos SET Descripcion = 'Cría momificada (revisada)', Modificado = ? "
                                 "WHERE IDDiagnostico = 20"),
                  {F("2099-05-01T08:00:00")});
        // Negra died of it.
        B.execute(QStringLiteral("UPDATE Animales SET Presente = 0, Vivo = 0, MotivoSalida = 2, FechaDeSalida = '2024-04-30' "
                                 "WHERE IDAnimal = 102"));
        B.execute(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida, IDDiagnostico, GuidAnimalSalida, "
                                 "Creado, Modificado) VALUES (102, '2024-04-30', 2, 60, ?, ?, ?)"),
                  {g("CF", 1), F("2099-05-01T08:00:00"), F("2099-05-01T08:00:00")});

        animal(A, 201, g("AA", 1), "Rubia", "2099-05-01T08:00:00");
        pesaje(A, 201, g("CC", 21), 30, "2099-05-01T08:00:00");
        pesaje(A, 201, g("CC", 23), 31, "2099-05-01T08:00:00");

        ASSERT_EQ(granjaB->correr(false), CorridaSincronizacion::Fin::Completa) << granjaB->registro.toStdString();
        ASSERT_EQ(granjaA->correr(false), CorridaSincronizacion::Fin::Completa) << granjaA->registro.toStdString();

        // An hour later.
        pesaje(A, 201, g("CC", 22), 32, "2099-05-10T10:00:00");
        A.execute(QStringLiteral("UPDATE Pesajes SET Peso = 30.5, Modificado = ? WHERE GuidPesaje = ?"), {F("2099-05-10T10:00:00"), g("CC", 21)});
        A.execute(QStringLiteral("INSERT INTO RegistroEliminado (NombreTabla, FechaModificacion, GuidRegistro) VALUES ('Pesajes', ?, ?)"),
                  {F("2099-05-10T10:00:00"), g("CC", 23)});
        A.execute(QStringLiteral("DELETE FROM Pesajes WHERE GuidPesaje = ?"), {g("CC", 23)});
        animal(B, 103, g("AB", 3), "Parda", "2099-05-10T10:00:00");
        pesaje(B, 103, g("CC", 12), 12.5, "2099-05-10T10:00:00");
        condicionYLeche(B, 103, 12, "2099-05-10T10:00:00");
        Reloj::Fijar(F("2099-05-10T11:00:00"));
        ASSERT_EQ(granjaB->correr(false), CorridaSincronizacion::Fin::Completa) << granjaB->registro.toStdString();
        Reloj::Fijar(F("2099-05-10T12:00:00"));
    }
    void TearDown() override
    {
        granjaA.reset();
        granjaB.reset();
        a.reset();
        Reloj::Liberar();
    }

    // Every listed table: the farm's rows, but the template's untouched ones
    // (which every farm holds and none sends), are the service's.
    void igualAlServicio(db::Connection& c)
    {
        for (const TablasSincronizacion::Tabla* t : TablasSincronizacion::EnLista()) {
            const QString columna = basSincronizador::ColumnaGuid(t->indice);
            QStringList aqui, alla;
            db::Statement st = c.prepare(QStringLiteral("SELECT upper(substr(%1, 2, 36)) FROM %2 WHERE NOT (substr(%1, 16, 1) = '5' "
                                                        "AND Modificado IS Creado)")
                                             .arg(columna, basSincronizador::TablaLocal(t->indice)));
            while (st.next())
                aqui << st.text(0);
            for (const auto& [guid, objeto] : servicio.objetos(QString::fromLatin1(t->recurso)))
                alla << guid;
            aqui.sort();
            EXPECT_EQ(aqui.join(u' ').toStdString(), alla.join(u' ').toStdString()) << t->recurso;
        }
    }
    // The rows of the tables the two farms wrote, and the references they
    // carry, as the service holds them.
    void comoElServicio(db::Connection& c)
    {
        igualAlServicio(c);
        const std::map<QString, qint64> filas = {{"Animales", 4}, {"Pesajes", 4}, {"CondicionCorporal", 2},
                                                 {"ControlLechero", 2}, {"SalidaAnimales", 1}, {"ListaDiagnosticos", 6}};
        for (const auto& [tabla, n] : filas)
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toLongLong(), n) << tabla.toStdString();
        for (const char* tabla : {"Pesajes", "CondicionCorporal", "ControlLechero", "SalidaAnimales"})
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDAnimal NOT IN (SELECT IDAnimal FROM Animales)")
                                   .arg(QLatin1String(tabla)))
                          .toInt(),
                      0)
                << tabla;
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT p.Peso FROM Pesajes p JOIN Animales a ON a.IDAnimal = p.IDAnimal "
                                          "WHERE p.GuidPesaje = ? AND a.GuidAnimal = ?"),
                           {g("CC", 12), g("AB", 3)})
                      .toDouble(),
                  12.5);
        EXPECT_EQ(servicio.objetos(QStringLiteral("pesaje")).at(g("CC", 21).mid(1, 36)).value(QStringLiteral("peso")).toString(),
                  QStringLiteral("30.5"));
        // Negra's death, and what she died of.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT s.IDMotivoSalida || '/' || d.Descripcion || '/' || CAST(a.MotivoSalida AS INTEGER) FROM "
                                          "SalidaAnimales s JOIN ListaDiagnosticos d ON d.IDDiagnostico = s.IDDiagnostico "
                                          "JOIN Animales a ON a.IDAnimal = s.IDAnimal WHERE s.GuidAnimalSalida = ?"),
                           {g("CF", 1)})
                      .toString(),
                  QStringLiteral("2/Neumonía/2"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Descripcion FROM ListaDiagnosticos WHERE IDDiagnostico = 20")).toString(),
                  QStringLiteral("Cría momificada (revisada)"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Descripcion FROM ListaDiagnosticos WHERE IDDiagnostico = 21")).toString(),
                  QStringLiteral("Cría nacida muerta"));
        // Every table downloaded, all at the last run's version.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) || '/' || COUNT(DISTINCT VersionUltimaDescarga) || '/' || "
                                          "COUNT(FechaUltimaDescarga) FROM DatosCentralizacion"))
                      .toString(),
                  QStringLiteral("84/1/84"));
    }

    ServicioSincronizacionPrueba servicio{kUsuario, kClave, 57};
    std::unique_ptr<fincaprueba::FincaAbierta> a;
    std::unique_ptr<Granja> granjaA, granjaB;
    QString muerte;
};

// A breed B added reaches A; A deletes it; the service takes the deletion
// and marks the breed deleted, which a catalogue that never deletes writes
// like any other object: both farms hold the breed again, and nothing is
// logged as passed over.
TEST_F(DosFincas, UnBorradoDeCatalogoAceptadoNoEsUnaFalla)
{
    granjaB->c().execute(QStringLiteral("INSERT INTO Razas (Nombre, NombreCorto, GuidListaRaza, Creado, Modificado) "
                                        "VALUES ('Lacaune', 'LAC', ?, ?, ?)"),
                         {g("DE", 1), F("2099-05-10T11:30:00"), F("2099-05-10T11:30:00")});
    ASSERT_EQ(granjaB->correr(false), CorridaSincronizacion::Fin::Completa);
    ASSERT_EQ(granjaA->correr(false), CorridaSincronizacion::Fin::Completa);
    db::Connection& A = granjaA->c();
    ASSERT_EQ(A.scalar(QStringLiteral("SELECT COUNT(*) FROM Razas WHERE GuidListaRaza = ?"), {g("DE", 1)}).toInt(), 1);
    A.execute(QStringLiteral("INSERT INTO RegistroEliminado (NombreTabla, FechaModificacion, GuidRegistro) VALUES ('Razas', ?, ?)"),
              {F("2099-05-10T12:30:00"), g("DE", 1)});
    A.execute(QStringLiteral("DELETE FROM Razas WHERE GuidListaRaza = ?"), {g("DE", 1)});
    const qint64 errores = A.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores")).toLongLong();

    Reloj::Fijar(F("2099-05-10T13:00:00"));
    ASSERT_EQ(granjaA->correr(false), CorridaSincronizacion::Fin::Completa);
    EXPECT_TRUE(servicio.objetos(QStringLiteral("listaraza")).count(g("DE", 1).mid(1, 36)) == 0);
    Reloj::Fijar(F("2099-05-10T14:00:00"));
    for (Granja* f : {granjaA.get(), granjaB.get()}) {
        ASSERT_EQ(f->correr(false), CorridaSincronizacion::Fin::Completa);
        EXPECT_FALSE(f->registro.contains(QStringLiteral("pasados por alto"))) << f->registro.toStdString();
    }
    EXPECT_EQ(A.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores")).toLongLong(), errores);
    EXPECT_EQ(A.scalar(QStringLiteral("SELECT COUNT(*) FROM Razas WHERE GuidListaRaza = ?"), {g("DE", 1)}).toInt(), 1);
    EXPECT_EQ(granjaB->c().scalar(QStringLiteral("SELECT COUNT(*) FROM Razas WHERE GuidListaRaza = ?"), {g("DE", 1)}).toInt(), 1);
}

// A service, or a proxy before it, that refuses a body in chunks, answering
// 411 or closing before it reads any of it, or, on a common HTTP server that
// said "100 Continue" itself, once it read part of the body (411, 417, a
// close): the body goes again with its length, the run's later bodies with
// theirs from the start, nothing is taken twice, and the run ends with every
// row where it belongs.
TEST_F(DosFincas, UnServicioQueRechazaLosTrozosRecibeCadaCuerpoConSuLongitud)
{
    using T = ServidorHttpPrueba::Trozos;
    const struct {
        const char* que;
        T trozos;
        int masRechazos;  // a close on a kept connection: libcurl tries once more itself
    } casos[] = {{"411", T::Responder411, 0},           {"cierra", T::Cerrar, 1},
                 {"100 y 411 tras leer", T::LeerY411, 0}, {"100 y 417 tras leer", T::LeerY417, 1},
                 {"100 y cierra tras leer", T::LeerYCerrar, 1}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        const T trozos = k.trozos;
        servicio.setTrozos(trozos, 3000);
        granjaA->entero = 0;  // every body would go in chunks
        const int rechazados = servicio.trozosRechazados();
        const size_t antes = servicio.peticiones().size();
        ASSERT_EQ(granjaA->correr(false), CorridaSincronizacion::Fin::Completa) << granjaA->registro.toStdString();
        EXPECT_FALSE(granjaA->registro.contains(QStringLiteral("Se presentó"))) << granjaA->registro.toStdString();
        // The first body alone, refused once (or, closed on a kept
        // connection, once more on the fresh one libcurl opens itself).
        EXPECT_GE(servicio.trozosRechazados() - rechazados, 1);
        EXPECT_LE(servicio.trozosRechazados() - rechazados, 1 + k.masRechazos);
        const auto p = servicio.peticiones();
        int subidas = 0;
        std::map<QByteArray, int> veces;
        for (size_t i = antes; i < p.size(); ++i) {
            if (p[i].metodo == "GET")
                continue;
            ++subidas;
            // Grazing and collar positions go twice in every run.
            const QByteArray recurso = p[i].rutaSinConsulta().mid(p[i].rutaSinConsulta().lastIndexOf('/') + 1);
            EXPECT_LE(++veces[p[i].metodo + ' ' + recurso], recurso == "pastoreo" || recurso == "gravilogps" ? 2 : 1)
                << recurso.constData();
            EXPECT_EQ(p[i].cabecera("content-length"), QByteArray::number(p[i].cuerpo.size())) << p[i].ruta.constData();
            EXPECT_TRUE(p[i].cabecera("transfer-encoding").isEmpty()) << p[i].ruta.constData();
        }
        EXPECT_GT(subidas, 3 * 80);
        comoElServicio(granjaA->c());
    }
}

// B's straw with its semen entry and the supplies entry that names it: the
// supplies ledger comes down before the semen tables, so a new farm's full
// download stores the entry with no semen entry and moves on; nothing
// waits, and once the semen entries came down in the same run the supplies
// entry names its own. A semen table that fails is retried at the end and
// said so; a retry that fails again is said as a failure, never as done,
// and the next run fetches the supplies entries again and links them.
TEST_F(DosFincas, LaEntradaDeKardexNoEsperaALaDeSemenQueLlegaDespues)
{
    db::Connection& B = granjaB->c();
    const QDateTime cuando = F("2099-05-10T11:30:00");
    B.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla, Presente, Vivo, GuidAnimal, Creado, "
                             "Modificado) VALUES (110, 'Pajilla Sol', 0, -1, -1, -1, ?, ?, ?)"),
              {g("AB", 10), cuando, cuando});
    B.execute(QStringLiteral("INSERT INTO EntradasSemen (IDEntradaSemen, IDElemento, Fecha, Cantidad, GuidSemenEntrada, Creado, "
                             "Modificado) VALUES (7, 110, '2099-05-01', 10, ?, ?, ?)"),
              {g("BE", 1), cuando, cuando});
    B.execute(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion, GuidListaElementoKardex, Creado, Modificado) "
                             "VALUES (30, 'Semen Sol', ?, ?, ?)"),
              {g("BD", 1), cuando, cuando});
    B.execute(QStringLiteral("INSERT INTO EntradasKardex (IDElemento, Fecha, Cantidad, Valor, IDEntradaSemen, GuidKardexEntrada, "
                             "Creado, Modificado) VALUES (30, '2099-05-01', 10, 5, 7, ?, ?, ?)"),
              {g("BF", 1), cuando, cuando});
    // Its count and its use, with theirs in the semen ledger.
    filasCon(B, cuando, {
        {"INSERT INTO InventarioSemen (IDInventarioSemen, IDElemento, Fecha, Cantidad, GuidInventarioSemen, Creado, Modificado) "
         "VALUES (8, 110, '2099-05-02', 10, ?, ?, ?)", g("BE", 2)},
        {"INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, IDInventarioSemen, GuidKardexInventario, Creado, Modificado) "
         "VALUES (30, '2099-05-02', 10, 8, ?, ?, ?)", g("BF", 2)},
        {"INSERT INTO SalidasSemen (IDSalidaSemen, IDElemento, Fecha, Cantidad, GuidSemenSalida, Creado, Modificado) "
         "VALUES (9, 110, '2099-05-03', 1, ?, ?, ?)", g("BE", 3)},
        {"INSERT INTO SalidasKardex (IDElemento, Fecha, Cantidad, IDSalidaSemen, GuidKardexSalida, Creado, Modificado) "
         "VALUES (30, '2099-05-03', 1, 9, ?, ?, ?)", g("BF", 3)},
    });
    ASSERT_EQ(granjaB->correr(false), CorridaSincronizacion::Fin::Completa) << granjaB->registro.toStdString();
    ASSERT_EQ(servicio.objetos(QStringLiteral("kardexentrada")).count(g("BF", 1).mid(1, 36)), 1u);

    // For the entry, the count and the use: whether each names its row of
    // the semen ledger, and how many of that row there are.
    const QString entrada = QStringLiteral("SELECT group_concat(x, ' ') FROM (SELECT (k.%1 = IFNULL((SELECT s.%1 FROM %2 s "
                                           "WHERE s.%3 = ?1), -1)) || '/' || (SELECT COUNT(*) FROM %2 s WHERE s.%3 = ?1) AS x "
                                           "FROM %4 k WHERE k.%5 = ?2)");
    const QString enlaces[][5] = {
        {"IDEntradaSemen", "EntradasSemen", "GuidSemenEntrada", "EntradasKardex", "GuidKardexEntrada"},
        {"IDInventarioSemen", "InventarioSemen", "GuidInventarioSemen", "InventarioKardex", "GuidKardexInventario"},
        {"IDSalidaSemen", "SalidasSemen", "GuidSemenSalida", "SalidasKardex", "GuidKardexSalida"},
    };
    const auto ligadas = [&](db::Connection& c) {
        QStringList r;
        for (int i = 0; i < 3; ++i)
            r << c.scalar(entrada.arg(enlaces[i][0], enlaces[i][1], enlaces[i][2], enlaces[i][3], enlaces[i][4]),
                          {g("BE", i + 1), g("BF", i + 1)})
                     .toString();
        return r.join(u' ');
    };
    ASSERT_EQ(ligadas(B), QStringLiteral("1/1 1/1 1/1"));
    const QString fallo = QStringLiteral("Se presentó un problema al descargar la información de la tabla EntradasSemen desde el servidor.");
    const QString hecha = QStringLiteral("Tabla Semen Entrada resincronizada.");
    const struct {
        const char* que;
        int fallas;  // answers 500 to the semen entries' GET
        int fallos;  // lines that say the table failed
        bool resincronizada;
    } casos[] = {{"sin falla", 0, 0, false}, {"las entradas de semen fallan una vez", 1, 1, true},
                 {"fallan también al reintentar", 2, 2, false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        Granja nueva(fincaprueba::abrir(fincaprueba::copiarPlantilla(QStringLiteral("nueva.fin"))), servicio);
        for (int i = 0; i < k.fallas; ++i)
            servicio.programar("GET", QStringLiteral("semenentrada"), {500, "{\"mensaje\":\"error interno\"}"});
        const int version = servicio.version();  // the run's: its last uploads raise the service's
        ASSERT_EQ(nueva.correr(true), CorridaSincronizacion::Fin::Completa) << nueva.registro.toStdString();
        EXPECT_FALSE(nueva.registro.contains(QStringLiteral("pendiente"))) << nueva.registro.toStdString();
        EXPECT_FALSE(nueva.registro.contains(QStringLiteral("Tabla Kardex Entrada resincronizada.")))
            << nueva.registro.toStdString();
        EXPECT_EQ(nueva.registro.count(fallo), k.fallos) << nueva.registro.toStdString();
        EXPECT_EQ(nueva.registro.contains(hecha), k.resincronizada) << nueva.registro.toStdString();
        // Only a table that failed is fetched again, and every table whose
        // download succeeded is at the run's version.
        EXPECT_EQ(nueva.registro.count(QStringLiteral("resincronizada")), k.resincronizada ? 1 : 0)
            << nueva.registro.toStdString();
        EXPECT_EQ(nueva.c().scalar(QStringLiteral("SELECT COUNT(*) FROM DatosCentralizacion WHERE VersionUltimaDescarga = ?"),
                                   {version})
                      .toInt(),
                  k.fallas < 2 ? 84 : 82);
        EXPECT_EQ(ligadas(nueva.c()), k.fallas < 2 ? QStringLiteral("1/1 1/1 1/1") : QStringLiteral("0/0 1/1 1/1"));
        // The next run takes what the failed one left and waits for nothing.
        Reloj::Fijar(F("2099-05-10T13:00:00"));
        ASSERT_EQ(nueva.correr(false), CorridaSincronizacion::Fin::Completa);
        EXPECT_FALSE(nueva.registro.contains(QStringLiteral("pendiente"))) << nueva.registro.toStdString();
        EXPECT_EQ(ligadas(nueva.c()), QStringLiteral("1/1 1/1 1/1"));
        Reloj::Fijar(F("2099-05-10T12:00:00"));
    }
}

// A value cleared on A (an exit's reason and animal, a weighing's condition,
// a treatment's cost, a stay's exit date and district) is cleared on B: an
// exit, a weighing, a treatment and a stay elsewhere come down whole, what
// the object lacks empty; the rest of the row, its number among it, stays.
TEST_F(DosFincas, UnValorBorradoEnUnaFincaQuedaBorradoEnLaOtra)
{
    db::Connection& B = granjaB->c();
    db::Connection& A = granjaA->c();
    const QDateTime cuando = F("2099-05-10T11:30:00");
    filasCon(B, cuando, {
        {"INSERT INTO ListaElementos (IDElemento, Descripcion, GuidListaElementoKardex, Creado, Modificado) "
         "VALUES (31, 'Sal mineral', ?, ?, ?)", g("EA", 1)},
        {"INSERT INTO SalidasKardex (IDElemento, Fecha, Cantidad, Valor, Motivo, IDAnimal, GuidKardexSalida, Creado, Modificado) "
         "VALUES (31, '2099-05-09', 2, 3, 'Suplemento', 101, ?, ?, ?)", g("EB", 1)},
        {"INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, GuidListaTratamientoPreventivo, Creado, Modificado) "
         "VALUES (40, 'Vacuna', ?, ?, ?)", g("EE", 1)},
        {"INSERT INTO PreventivaAplicada (IDAnimal, IDPreventiva, Fecha, Valor, GuidPreventivaAplicada, Creado, Modificado) "
         "VALUES (101, 40, '2099-05-09', 4.5, ?, ?, ?)", g("EC", 1)},
        {"INSERT INTO Trazabilidad (IDAnimal, NombreFinca, Vereda, FechaEntrada, FechaSalida, GuidTrazabilidad, Creado, "
         "Modificado) VALUES (101, 'La Loma', 'Alta', '2098-01-01', '2099-04-01', ?, ?, ?)", g("ED", 1)},
    });
    B.execute(QStringLiteral("UPDATE Pesajes SET Condicion = 3, Modificado = ? WHERE GuidPesaje = ?"), {cuando, g("CC", 11)});
    ASSERT_EQ(granjaB->correr(false), CorridaSincronizacion::Fin::Completa) << granjaB->registro.toStdString();
    ASSERT_EQ(granjaA->correr(false), CorridaSincronizacion::Fin::Completa) << granjaA->registro.toStdString();

    const struct {
        const char* tabla;
        const char* columna;
        const char* columnaGuid;
        QString guid;
        const char* resto;  // what stays
        const char* quedan;
    } casos[] = {
        {"SalidasKardex", "Motivo", "GuidKardexSalida", g("EB", 1), "Cantidad || '/' || Valor", "2.0/3"},
        {"SalidasKardex", "IDAnimal", "GuidKardexSalida", g("EB", 1), "Cantidad || '/' || Valor", "2.0/3"},
        {"Pesajes", "Condicion", "GuidPesaje", g("CC", 11), "Peso", "41.5"},
        {"PreventivaAplicada", "Valor", "GuidPreventivaAplicada", g("EC", 1), "date(Fecha)", "2099-05-09"},
        {"Trazabilidad", "FechaSalida", "GuidTrazabilidad", g("ED", 1), "NombreFinca", "La Loma"},
        {"Trazabilidad", "Vereda", "GuidTrazabilidad", g("ED", 1), "NombreFinca", "La Loma"},
    };
    const QString numero = B.scalar(QStringLiteral("SELECT IDSalidaKardex FROM SalidasKardex WHERE GuidKardexSalida = ?"),
                                    {g("EB", 1)})
                               .toString();
    for (const auto& k : casos) {
        const QString valor = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(k.columna), QLatin1String(k.tabla),
                                                                             QLatin1String(k.columnaGuid));
        ASSERT_FALSE(A.scalar(valor, {k.guid}).isNull()) << k.tabla << '.' << k.columna;
        A.execute(QStringLiteral("UPDATE %1 SET %2 = NULL, Modificado = ? WHERE %3 = ?")
                      .arg(QLatin1String(k.tabla), QLatin1String(k.columna), QLatin1String(k.columnaGuid)),
                  {F("2099-05-10T12:30:00"), k.guid});
    }
    Reloj::Fijar(F("2099-05-10T13:00:00"));
    ASSERT_EQ(granjaA->correr(false), CorridaSincronizacion::Fin::Completa) << granjaA->registro.toStdString();
    ASSERT_EQ(granjaB->correr(false), CorridaSincronizacion::Fin::Completa) << granjaB->registro.toStdString();
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.tabla) + '.' + k.columna);
        const QString donde = QStringLiteral(" FROM %1 WHERE %2 = ?").arg(QLatin1String(k.tabla), QLatin1String(k.columnaGuid));
        EXPECT_TRUE(B.scalar(QStringLiteral("SELECT ") + QLatin1String(k.columna) + donde, {k.guid}).isNull());
        EXPECT_EQ(B.scalar(QStringLiteral("SELECT ") + QLatin1String(k.resto) + donde, {k.guid}).toString(),
                  QLatin1String(k.quedan));
    }
    EXPECT_EQ(B.scalar(QStringLiteral("SELECT IDSalidaKardex FROM SalidasKardex WHERE GuidKardexSalida = ?"), {g("EB", 1)})
                  .toString(),
              numero);
}

// Rows naming what the service will never send (an animal another farm
// deleted, a male and an employee no farm uploaded, an exit reason this
// farm lacks) are stored as their tables say, or dropped where a table needs
// its animal, and their tables' versions move: no run leaves them pending.
TEST_F(DosFincas, NadaQuedaPendienteDeLoQueElServicioNuncaTraera)
{
    const QString nadie = g("AF", 99).mid(1, 36);
    const QString blanca = g("AB", 1).mid(1, 36);
    const auto objeto = [](std::initializer_list<std::pair<const char*, QString>> claves) {
        QJsonObject o;
        for (const auto& [k, v] : claves)
            o.insert(QLatin1String(k), v);
        o.insert(QStringLiteral("fechaCreacion"), QStringLiteral("2099-05-10T11:00:00 +0000"));
        o.insert(QStringLiteral("fechaActualizacion"), QStringLiteral("2099-05-10T11:00:00 +0000"));
        return o;
    };
    const int v = servicio.version() + 1;
    servicio.setVersion(v);
    servicio.poner(QStringLiteral("pesaje"), objeto({{"guidPesaje", g("CC", 90).mid(1, 36)}, {"guidAnimal", nadie},
                                                     {"fecha", QStringLiteral("2099-05-09T00:00:00 +0000")}, {"peso", QStringLiteral("20")}}), v);
    servicio.poner(QStringLiteral("lana"), objeto({{"guidLana", g("CG", 90).mid(1, 36)}, {"guidAnimal", nadie},
                                                   {"fecha", QStringLiteral("2099-05-09T00:00:00 +0000")}, {"kilos", QStringLiteral("2")}}), v);
    servicio.poner(QStringLiteral("calorservicio"),
                   objeto({{"guidCalorServicio", g("CH", 90).mid(1, 36)}, {"guidAnimal", blanca}, {"guidMacho", nadie},
                           {"guidListaEmpleado", nadie}, {"fecha", QStringLiteral("2099-05-08T00:00:00 +0000")},
                           {"esServicio", QStringLiteral("true")}}), v);
    servicio.poner(QStringLiteral("animal"), objeto({{"guidAnimal", g("AB", 90).mid(1, 36)}, {"nombre", QStringLiteral("Vendida")},
                                                     {"sexo", QStringLiteral("H")}, {"guidListaMotivoSalida", nadie}}), v);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        Reloj::Fijar(F(vez ? "2099-05-10T14:00:00" : "2099-05-10T13:00:00"));
        ASSERT_EQ(granjaA->correr(false), CorridaSincronizacion::Fin::Completa) << granjaA->registro.toStdString();
        EXPECT_FALSE(granjaA->registro.contains(QStringLiteral("pendiente"))) << granjaA->registro.toStdString();
        EXPECT_FALSE(granjaA->registro.contains(QStringLiteral("resincronizada"))) << granjaA->registro.toStdString();
    }
    db::Connection& A = granjaA->c();
    EXPECT_EQ(A.scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE GuidPesaje = ?"), {g("CC", 90)}).toInt(), 0);
    EXPECT_EQ(A.scalar(QStringLiteral("SELECT IDAnimal FROM Lana WHERE GuidLana = ?"), {g("CG", 90)}).toString(), QStringLiteral("0"));
    EXPECT_EQ(A.scalar(QStringLiteral("SELECT IDAnimal || '/' || IDToro || '/' || IDEmpleado FROM CaloresServicios "
                                      "WHERE GuidCalorServicio = ?"),
                       {g("CH", 90)})
                  .toString(),
              A.scalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE GuidAnimal = ?"), {g("AB", 1)}).toString() +
                  QStringLiteral("/0/0"));
    EXPECT_EQ(A.scalar(QStringLiteral("SELECT Nombre || '/' || CAST(MotivoSalida AS INTEGER) FROM Animales WHERE GuidAnimal = ?"),
                       {g("AB", 90)})
                  .toString(),
              QStringLiteral("Vendida/0"));
    // Every table at the last run's version.
    EXPECT_EQ(A.scalar(QStringLiteral("SELECT COUNT(*) || '/' || COUNT(DISTINCT VersionUltimaDescarga) FROM DatosCentralizacion"))
                  .toString(),
              QStringLiteral("84/1"));
}

// What an authentication that fails says: only the service's refusal of
// the credentials blames them; a failing service is asked once more and
// then, on a farm that has synchronised, said to be out of reach; a farm
// never synchronised is told there was a problem authenticating.
TEST(AutenticacionFallida, SoloUnRechazoCulpaALasCredenciales)
{
    const Respuesta error{500, "{\"mensaje\":\"error interno\"}"};
    const Respuesta cerrada{200, {}, "application/json", Falla::Cerrar};
    const Respuesta rechazo{401, "{\"mensaje\":\"no\"}"};
    struct CasoAutenticacion {
        const char* nombre;
        bool yaSincronizada;
        std::vector<Respuesta> respuestas;
        CorridaSincronizacion::Fin fin;
        const char* mensaje;
        int llamadas;
    } casos[] = {
        {"500 en una finca sincronizada", true, {error, error}, CorridaSincronizacion::Fin::Inalcanzable,
         "No se pudo realizar la conexión con el servidor. Intente más tarde.", 2},
        {"conexión cortada sin respuesta", true, {cerrada, cerrada}, CorridaSincronizacion::Fin::Inalcanzable,
         "No se pudo realizar la conexión con el servidor. Intente más tarde.", 2},
        {"503 en una finca nueva", false, {{503, "ocupado"}, {503, "ocupado"}}, CorridaSincronizacion::Fin::ProblemaAutenticando,
         "Se presentó un problema autenticando. Intente más tarde.", 2},
        {"conexión cortada en una finca nueva", false, {cerrada, cerrada}, CorridaSincronizacion::Fin::ProblemaAutenticando,
         "Se presentó un problema autenticando. Intente más tarde.", 2},
        {"un 500 pasajero", true, {error}, CorridaSincronizacion::Fin::Completa, "Proceso finalizado", 2},
        {"401 en una finca sincronizada", true, {rechazo}, CorridaSincronizacion::Fin::CredencialesNoValidas,
         "Credenciales no válidas", 1},
        {"401 dos veces en una finca nueva", false, {rechazo, rechazo}, CorridaSincronizacion::Fin::ProblemaAutenticando,
         "Se presentó un problema autenticando. Intente más tarde.", 2},
    };
    for (const CasoAutenticacion& k : casos) {
        SCOPED_TRACE(k.nombre);
        ServicioSincronizacionPrueba servicio{kUsuario, kClave, 57};
        ASSERT_TRUE(servicio.iniciar());
        fincaprueba::FincaAbierta finca;
        if (k.yaSincronizada)
            finca.ejecutar(QStringLiteral("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, VersionUltimaDescarga) "
                                          "VALUES ('Animales', '2024-05-01 10:00:00', 40)"));
        for (const Respuesta& r : k.respuestas)
            servicio.programar("GET", QStringLiteral("autenticacion"), r);
        Granja granja(finca.conexion(), servicio);
        QString mensaje;
        EXPECT_EQ(granja.correr(false, &mensaje), k.fin);
        EXPECT_EQ(mensaje, QString::fromUtf8(k.mensaje));
        EXPECT_EQ(servicio.resumen().filter(QStringLiteral("GET autenticacion")).size(), k.llamadas);
    }
}

// A failure of one of the run's own steps (the count of the bookkeeping
// after a refused authentication) goes to the central handler under the
// window's name, step 0: retry reads again, go on passes to the second
// authentication, abort ends the run with nothing more said.
TEST(PasoDeLaCorrida, UnaLecturaFallidaVaAlManejadorBajoLaVentana)
{
    const Respuesta rechazo{401, "{\"mensaje\":\"no\"}"};
    using Fin = CorridaSincronizacion::Fin;
    struct CasoPaso {
        const char* nombre;
        int respuesta;
        Fin fin;
        const char* mensaje;
        int llamadas;
    } casos[] = {
        {"reintentar", Dialogos::vbRetry, Fin::CredencialesNoValidas, "Credenciales no válidas", 1},
        {"seguir", Dialogos::vbIgnore, Fin::ProblemaAutenticando, "Se presentó un problema autenticando. Intente más tarde.", 2},
        {"anular", Dialogos::vbAbort, Fin::Interrumpida, "", 1},
    };
    for (const CasoPaso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ServicioSincronizacionPrueba servicio{kUsuario, kClave, 57};
        ASSERT_TRUE(servicio.iniciar());
        fincaprueba::FincaAbierta finca;
        finca.ejecutar(QStringLiteral("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, VersionUltimaDescarga) "
                                      "VALUES ('Animales', '2024-05-01 10:00:00', 40)"));
        servicio.programar("GET", QStringLiteral("autenticacion"), rechazo);
        servicio.programar("GET", QStringLiteral("autenticacion"), rechazo);
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado{&dialogos};
        dialogos.encolarRespuesta(k.respuesta);
        Granja granja(finca.conexion(), servicio);
        QString mensaje;
        // The count reads no column, so the table is away until the handler
        // hears of the failure.
        finca.ejecutar(QStringLiteral("ALTER TABLE DatosCentralizacion RENAME TO DatosCentralizacionFuera"));
        QStringList informados;
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            if (informados.isEmpty())
                finca.ejecutar(QStringLiteral("ALTER TABLE DatosCentralizacionFuera RENAME TO DatosCentralizacion"));
            informados << modulo + u'.' + procedimiento;
        });
        EXPECT_EQ(granja.correr(false, &mensaje), k.fin);
        ControlErrores::setObservador({});
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmSincronizacionWeb.cmdEjecutar_Click")});
        EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(), 0);
        EXPECT_EQ(mensaje, QString::fromUtf8(k.mensaje));
        EXPECT_EQ(servicio.resumen().filter(QStringLiteral("GET autenticacion")).size(), k.llamadas);
        EXPECT_TRUE(dialogos.colasVacias());
    }
}

// The service goes away once the table loop is over: the second runs of
// Pastoreo and Gravilo GPS give the unreachable service to the handler
// under "SincronizaTabla", step 1 (retry runs the table again, abort
// leaves it) and the run ends as usual.
TEST(PasoDeLaCorrida, UnServicioQueSeVaEnLaSegundaPasadaVaAlManejadorDeSincronizaTabla)
{
    auto servicio = std::make_unique<ServicioSincronizacionPrueba>(kUsuario, kClave, 57);
    ASSERT_TRUE(servicio->iniciar());
    fincaprueba::FincaAbierta finca;
    ServicioSincronizacion::Configuracion conf;
    conf.direccion = servicio->base();
    conf.archivoCA = servicio->certificado();
    conf.segundosDatos = 30;
    ServicioSincronizacion cliente(conf);
    CorridaSincronizacion corrida(finca.conexion(), cliente, false);
    QString registro;
    CorridaSincronizacion::Ganchos ganchos;
    ganchos.registro = [&](const QString& l) { registro += l; };
    ganchos.moverAnimalesGps = [&] { servicio.reset(); };
    corrida.setGanchos(ganchos);
    TrampaEscuchada trampa({Dialogos::vbRetry, Dialogos::vbAbort, Dialogos::vbAbort}, true);
    QString mensaje;
    EXPECT_EQ(corrida.Ejecutar(kUsuario, kClave, mensaje), CorridaSincronizacion::Fin::Completa) << registro.toStdString();
    EXPECT_EQ(mensaje, QStringLiteral("Proceso finalizado"));
    const QString sincronizaTabla = QStringLiteral("-2146697211 frmSincronizacionWeb.SincronizaTabla");
    EXPECT_EQ(trampa.atrapados, QStringList({sincronizaTabla, sincronizaTabla, sincronizaTabla}));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT group_concat(Paso, ' ') FROM RegistroErrores")).toString(),
              QStringLiteral("1 1 1"));
    EXPECT_TRUE(trampa.dialogos.colasVacias());
}

struct Caso {
    const char* nombre;
    bool completa;       // the full download of a new farm instead of A's run
    const char* metodo;
    const char* recurso;
    Respuesta respuesta;
    qint64 entero = qint64(1) << 20;  // 0: every upload in chunks
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class FallaEnUnPaso : public DosFincas, public ::testing::WithParamInterface<Caso> {};

// A fault on one step of A's run (or of a new farm's full download), then
// one clean run.
TEST_P(FallaEnUnPaso, UnaCorridaLimpiaDejaLaFincaIgualAlServicio)
{
    const Caso& k = GetParam();
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("c.fin"));
    Granja nueva(fincaprueba::abrir(ruta), servicio);
    Granja& g = k.completa ? nueva : *granjaA;
    g.entero = k.entero;
    std::set<std::pair<QString, QString>> sembradas;
    // A new farm is filled once A has sent its changes too.
    if (k.completa) {
        ASSERT_EQ(granjaA->correr(false), CorridaSincronizacion::Fin::Completa) << granjaA->registro.toStdString();
        for (const TablasSincronizacion::Tabla* t : TablasSincronizacion::EnLista()) {
            const QString columna = basSincronizador::ColumnaGuid(t->indice);
            db::Statement st = g.c().prepare(QStringLiteral("SELECT %1 FROM %2 WHERE substr(%1, 16, 1) = '5'")
                                                 .arg(columna, basSincronizador::TablaLocal(t->indice)));
            while (st.next())
                sembradas.insert({QString::fromLatin1(t->recurso), st.text(0)});
        }
    }

    servicio.programar(k.metodo, QString::fromLatin1(k.recurso), k.respuesta);
    QString mensaje;
    g.correr(k.completa, &mensaje);
    const QString registro = g.registro;
    Reloj::Fijar(F("2099-05-10T13:00:00"));
    ASSERT_EQ(g.correr(false, &mensaje), CorridaSincronizacion::Fin::Completa) << mensaje.toStdString();
    EXPECT_FALSE(g.registro.contains(QStringLiteral("Se presentó"))) << g.registro.toStdString();
    EXPECT_FALSE(g.registro.contains(QStringLiteral("pendiente"))) << g.registro.toStdString();
    comoElServicio(g.c());
    for (const auto& [recurso, guid] : sembradas) {
        const auto t = TablasSincronizacion::EnLista();
        const auto it = std::find_if(t.begin(), t.end(), [&](const auto* x) { return recurso == QLatin1String(x->recurso); });
        EXPECT_EQ(g.c().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                   .arg(basSincronizador::TablaLocal((*it)->indice), basSincronizador::ColumnaGuid((*it)->indice)),
                               {guid})
                      .toInt(),
                  1)
            << recurso.toStdString() << ' ' << guid.toStdString() << '\n'
            << registro.toStdString();
    }
}

// Each fault of the stand-in on each step: 500, expired credentials, an
// answer cut mid-body, an answer that is not what the step expects, a
// connection dropped without a word, and one cut (or answered 500) while an
// upload's body is on its way, sent whole or in chunks.
std::vector<Caso> Casos()
{
    const Respuesta cortadaGet{200, "[{\"eliminado\":false},{\"eliminado\":false},{\"eliminado\":false}]", "application/json",
                               Falla::CortarCuerpo};
    const Respuesta cortadaEnvio{201, "{\"mensaje\":\"guardado en el servidor\"}", "application/json", Falla::CortarCuerpo};
    const Respuesta cerrada{200, {}, "application/json", Falla::Cerrar};
    const Respuesta error{500, "{\"mensaje\":\"error interno\"}"};
    const Respuesta vencidas{401, "{\"mensaje\":\"sesion vencida\"}"};
    const auto alSubir = [](qint64 bytes) { return Respuesta{201, {}, "application/json", Falla::CortarPeticion, {}, bytes}; };
    const Respuesta errorAlSubir{500, "{\"mensaje\":\"error interno\"}", "application/json", Falla::ResponderAntes, {}, 60};
    return {
        {"autenticacion_500", false, "GET", "autenticacion", error},
        {"autenticacion_401", false, "GET", "autenticacion", vencidas},
        {"autenticacion_cortada", false, "GET", "autenticacion", {200, "{\"versionActual\": 99}", "application/json", Falla::CortarCuerpo}},
        {"autenticacion_no_json", false, "GET", "autenticacion", {200, "<html>mantenimiento</html>"}},
        {"autenticacion_cerrada", false, "GET", "autenticacion", cerrada},
        {"put_500", false, "PUT", "pesaje", error},
        {"put_401", false, "PUT", "pesaje", vencidas},
        {"put_cortada", false, "PUT", "pesaje", cortadaEnvio},
        {"put_200", false, "PUT", "pesaje", {200, "{\"mensaje\":\"no\"}"}},
        {"put_cerrada", false, "PUT", "pesaje", cerrada},
        {"patch_500", false, "PATCH", "pesaje", error},
        {"patch_401", false, "PATCH", "pesaje", vencidas},
        {"patch_cortada", false, "PATCH", "pesaje", {200, "{\"mensaje\":\"eliminados\"}", "application/json", Falla::CortarCuerpo}},
        {"patch_400", false, "PATCH", "pesaje", {400, "{\"mensaje\":\"cuerpo no valido\"}"}},
        {"patch_cerrada", false, "PATCH", "pesaje", cerrada},
        {"post_500", false, "POST", "pesaje", error},
        {"post_401", false, "POST", "pesaje", vencidas},
        {"post_cortada", false, "POST", "pesaje", cortadaEnvio},
        {"post_200", false, "POST", "pesaje", {200, "{\"mensaje\":\"no\"}"}},
        {"post_cerrada", false, "POST", "pesaje", cerrada},
        {"put_cortada_al_subir", false, "PUT", "pesaje", alSubir(60), 0},
        {"patch_cortada_al_subir", false, "PATCH", "pesaje", alSubir(30), 0},
        {"post_cortada_al_subir", false, "POST", "pesaje", alSubir(60), 0},
        {"post_cortada_antes_del_cuerpo", false, "POST", "pesaje", alSubir(0), 0},
        {"post_cortada_al_subir_con_largo", false, "POST", "pesaje", alSubir(60)},
        {"post_500_al_subir", false, "POST", "pesaje", errorAlSubir, 0},
        {"get_animal_500", false, "GET", "animal", error},
        {"get_animal_401", false, "GET", "animal", vencidas},
        {"get_animal_cortada", false, "GET", "animal", cortadaGet},
        {"get_animal_json", false, "GET", "animal", {200, "[{\"guidAnimal\":\"AB000003-0000-4000"}},
        {"get_animal_cerrada", false, "GET", "animal", cerrada},
        {"get_pesaje_500", false, "GET", "pesaje", error},
        {"get_pesaje_401", false, "GET", "pesaje", vencidas},
        {"get_pesaje_cortada", false, "GET", "pesaje", cortadaGet},
        {"get_pesaje_json", false, "GET", "pesaje", {200, "{\"guidPesaje\":\"CC000012-0000-4000-8000-000000000000\"}"}},
        {"get_pesaje_cerrada", false, "GET", "pesaje", cerrada},
        {"completa_animal_500", true, "GET", "animal", error},
        {"completa_animal_401", true, "GET", "animal", vencidas},
        {"completa_animal_cortada", true, "GET", "animal", cortadaGet},
        {"completa_animal_json", true, "GET", "animal", {200, "[{\"guidAnimal\":\"AB000003-0000-4000"}},
        {"completa_animal_cerrada", true, "GET", "animal", cerrada},
        {"completa_diagnostico_500", true, "GET", "listadiagnostico", error},
        {"completa_pesaje_500", true, "GET", "pesaje", error},
        {"completa_pesaje_cortada", true, "GET", "pesaje", cortadaGet},
        {"completa_sin_falla", true, "GET", "ninguno", error},
    };
}

INSTANTIATE_TEST_SUITE_P(Pasos, FallaEnUnPaso, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
