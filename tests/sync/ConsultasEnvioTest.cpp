/*
 * Runs the upload queries of the sync tables against real farm files and checks the JSON built
 * from them. Each test prepares the SQL that ConsultaEnvio gives for a table and a mode (Todas,
 * Nuevas or Cambiadas), binds the date as many times as that mode needs, and hands the statement
 * to CuerpoJson. One half sweeps the whole table list over a template copy and a generated farm.
 * The other plants a few rows in a fresh template copy and reads back which of them go up and with
 * what members.
 */
#include "support/FincaPrueba.h"
#include "sync/SincronizadorTablas.h"
#include "sync/TablasSincronizacion.h"

#include "core/basSincronizador.h"
#include "GeneradorFinca.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

using TablasSincronizacion::Envio;

TEST(TablasSincronizacion, LaListaTieneLas84TablasEnSuOrdenConSuRecurso)
{
    const auto& lista = TablasSincronizacion::EnLista();
    ASSERT_EQ(int(lista.size()), TablasSincronizacion::kTablasEnLista);
    // Indices that must stay out of the upload list; an entry added to the list with one of these
    // fails the loop below.
    QSet<int> nunca = {3, 4, 5, 6, 7, 8, 13, 16, 17, 23, 25, 28, 39, 40, 41, 55, 59, 60, 61, 62, 63,
                       71, 75, 76, 77, 79, 80, 86, 87, 95, 96, 98, 103, 104, 105, 114, 115, 116, 117, 119, 120, 124};
    for (int i = 0; i < int(lista.size()); ++i) {
        const auto* t = lista[size_t(i)];
        // lugar counts from 1, so the entry at position 0 must hold 1: moving or inserting a table
        // means renumbering those after it.
        EXPECT_EQ(t->lugar, i + 1);
        EXPECT_FALSE(nunca.contains(t->indice)) << t->indice;
        EXPECT_FALSE(basSincronizador::TablaLocal(t->indice).isEmpty()) << t->indice;
        EXPECT_FALSE(TablasSincronizacion::ClaveGuid(*t).isEmpty()) << t->indice;
    }
    EXPECT_EQ(TablasSincronizacion::Recurso(31), QStringLiteral("economia"));
    EXPECT_EQ(TablasSincronizacion::Recurso(81), QStringLiteral("listapotrero"));
    // Qt compares a null and an empty QString as equal, so either passes as "no resource". Buscar,
    // by contrast, must answer an unlisted index with a null pointer.
    EXPECT_EQ(TablasSincronizacion::Recurso(126), QString());
    EXPECT_EQ(TablasSincronizacion::Buscar(13), nullptr);
}

// Every statement runs on the file and gives the keys in order, then version.
void ComprobarConsultas(db::Connection& c)
{
    // No row results are compared here, so the date only has to be bindable.
    const QDateTime d(QDate(2020, 1, 1), QTime(0, 0));
    for (const auto* t : TablasSincronizacion::EnLista()) {
        for (Envio envio : {Envio::Todas, Envio::Nuevas, Envio::Cambiadas}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(t->indice).arg(int(envio)).toStdString());
            try {
                db::Statement st = c.prepare(TablasSincronizacion::ConsultaEnvio(*t, envio, 57, {1, 2}));
                // The number of placeholders depends on the mode: none for Todas, one for Nuevas,
                // two for Cambiadas, which takes the same date twice.
                if (envio != Envio::Todas)
                    st.bind(1, d);
                if (envio == Envio::Cambiadas)
                    st.bind(2, d);
                QStringList esperadas, columnas;
                for (const auto& k : t->claves)
                    esperadas << QString::fromLatin1(k.clave);
                esperadas << QStringLiteral("version");
                for (int i = 0; i < st.columnCount(); ++i)
                    columnas << st.columnName(i);
                EXPECT_EQ(columnas, esperadas);
                int cuenta = 0;
                // The text and the count are dropped on purpose: building the body is what steps
                // through the rows, so errors that show only while reading reach the catch below.
                SincronizadorTablas::CuerpoJson(st, t->indice, cuenta);
            } catch (const db::Error& e) {
                // A non-fatal failure, so the sweep goes on to the remaining queries; the trace
                // above tells which table and mode broke.
                ADD_FAILURE() << e.description.toStdString();
            }
        }
    }
}

TEST(TablasSincronizacion, LasConsultasCorrenEnLaPlantillaYEnUnaFincaGenerada)
{
    auto plantilla = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    ComprobarConsultas(*plantilla);
    plantilla.reset();

    QString error;
    // Must succeed before the template path is handed to the generator below as its source, hence
    // the ASSERT.
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error));
    const QString ruta = fincaprueba::nuevaRuta();
    farmgen::Opciones o;
    o.animales = 300;
    o.anios = 3;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    auto generada = fincaprueba::abrir(ruta);
    ComprobarConsultas(*generada);
}

// GoogleTest builds a new fixture for each test and SetUp opens a new copy of the template, so
// rows deleted or planted by one test don't reach the next.
class ConsultasEnvio : public ::testing::Test {
protected:
    void SetUp() override { c = fincaprueba::abrir(fincaprueba::copiarPlantilla()); }
    // The upload body of a table, as objects.
    QJsonArray cuerpo(int indice, Envio envio, const QDateTime& d = {})
    {
        // indice must be a listed table, because the result of Buscar is dereferenced directly and
        // is null for an index such as 13.
        db::Statement st = c->prepare(TablasSincronizacion::ConsultaEnvio(*TablasSincronizacion::Buscar(indice), envio, 57));
        // With Todas nothing is bound, which is why callers may leave d at its invalid default.
        if (envio != Envio::Todas)
            st.bind(1, d);
        if (envio == Envio::Cambiadas)
            st.bind(2, d);
        int cuenta = 0;
        const QByteArray texto = SincronizadorTablas::CuerpoJson(st, indice, cuenta);
        const QJsonArray a = QJsonDocument::fromJson(texto).array();
        // Text that is not valid JSON parses to an empty array, so this comparison also catches a
        // malformed body whenever cuenta is above 0.
        EXPECT_EQ(a.size(), cuenta) << texto.constData();
        return a;
    }
    std::shared_ptr<db::Connection> c;
};

TEST_F(ConsultasEnvio, ElPotreroCeroNuncaSube)
{
    // Clears the seeded paddock too, so the count below depends on the two planted rows alone.
    c->execute(QStringLiteral("DELETE FROM Potreros"));
    c->execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, GuidListaPotrero) VALUES (0, 'Finca', '{00000000-0000-4000-8000-000000000000}'), "
                              "(5, 'Norte', '{00000000-0000-4000-8000-000000000005}')"));
    const QJsonArray todas = cuerpo(81, Envio::Todas);
    ASSERT_EQ(todas.size(), 1);
    // The GUID is stored in braces but travels without them.
    EXPECT_EQ(todas.at(0).toObject().value(QStringLiteral("guidListaPotrero")).toString(),
              QStringLiteral("00000000-0000-4000-8000-000000000005"));
}

// Every farm holds the template's seeded paddock "General": a first upload
// leaves it out while it is as the template made it, and sends it once the
// farmer changed it; a paddock of the farm's own always goes.
TEST_F(ConsultasEnvio, LaPrimeraSubidaDejaLasFilasSembradasSinCambios)
{
    c->execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre) VALUES (5, 'Norte')"));
    // Queries again on each call, so the second call sees the UPDATE made in between.
    const auto nombres = [this] {
        QStringList r;
        for (const QJsonValue& v : cuerpo(81, Envio::Todas))
            r << v.toObject().value(QStringLiteral("nombre")).toString();
        return r;
    };
    EXPECT_EQ(nombres(), QStringList({"Norte"}));
    // Modificado is moved a day past Creado because equal stamps are the mark of an untouched
    // template row.
    c->execute(QStringLiteral("UPDATE Potreros SET Nombre = 'Principal', Modificado = datetime(Creado, '+1 day') WHERE IDPotrero = 1"));
    EXPECT_EQ(nombres(), QStringList({"Principal", "Norte"}));
}

// D = 1 May 2024 10:00: created at D and changed later is a change, and so
// is one stamped in D's own second (it may have changed after the upload of
// D read it); created after D is new; a row with no stamps goes only in a
// first upload.
TEST_F(ConsultasEnvio, LosFiltrosDeFechaEnElSegundoDelEnvio)
{
    const QDateTime d(QDate(2024, 5, 1), QTime(10, 0));
    // The Economia query inner-joins its references, so without activity 901 and category 902 none
    // of the planted entries would go up.
    c->execute(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion, GuidListaActividadEconomia) VALUES (901, 'A', '{A}')"));
    c->execute(QStringLiteral("INSERT INTO ListaRubros (IDRubro, Descripcion, IDActividad, GuidListaRubroEconomia) VALUES (902, 'R', 901, '{R}')"));
    // The stamps are QVariant so that a row can bind Null for them.
    struct Fila {
        const char* detalle;
        QVariant creado, modificado;
    } filas[] = {
        {"en D cambiada", QDateTime(QDate(2024, 5, 1), QTime(10, 0)), QDateTime(QDate(2024, 5, 2), QTime(8, 0))},
        {"en D sin cambio", QDateTime(QDate(2024, 5, 1), QTime(10, 0)), QDateTime(QDate(2024, 5, 1), QTime(10, 0))},
        {"nueva", QDateTime(QDate(2024, 5, 1), QTime(10, 0, 1)), QDateTime(QDate(2024, 5, 3), QTime(8, 0))},
        {"sin sellos", QVariant(), QVariant()},
        {"sin ingreso", QDateTime(QDate(2024, 4, 1), QTime(8, 0)), QDateTime(QDate(2024, 4, 1), QTime(8, 0))},
    };
    int n = 0;
    // GUIDs run from {G1} to {G5} in array order, and only "sin ingreso" gets a Null Ingreso.
    for (const Fila& f : filas)
        c->execute(QStringLiteral("INSERT INTO Economia (GuidEconomia, IDActividad, IDRubro, Detalle, Ingreso, Creado, Modificado) "
                                  "VALUES (?, 901, 902, ?, ?, ?, ?)"),
                   {QStringLiteral("{G%1}").arg(++n), QString::fromUtf8(f.detalle),
                    QString::fromUtf8(f.detalle) == QLatin1String("sin ingreso") ? QVariant() : QVariant(-1), f.creado, f.modificado});
    const auto detalles = [](const QJsonArray& a) {
        QStringList r;
        for (const QJsonValue& v : a)
            r << v.toObject().value(QStringLiteral("detalle")).toString();
        return r;
    };
    // "nueva" was also modified after D, on 3 May, but its Creado of 10:00:01 leaves it to Nuevas,
    // so no row goes in both uploads. "sin ingreso", last touched on 1 April, goes in neither.
    EXPECT_EQ(detalles(cuerpo(31, Envio::Cambiadas, d)), QStringList({"en D cambiada", "en D sin cambio"}));
    EXPECT_EQ(detalles(cuerpo(31, Envio::Nuevas, d)), QStringList({"nueva"}));
    const QJsonArray todas = cuerpo(31, Envio::Todas);
    // The positions used below follow the insertion order: 3 is "sin sellos" and 4 is "sin
    // ingreso".
    EXPECT_EQ(todas.size(), 5);
    // A Null flag behind IIF goes as its third value.
    EXPECT_EQ(todas.at(4).toObject().value(QStringLiteral("egresoIngreso")).toString(), QStringLiteral("I"));
    // A Null Creado leaves the member out altogether instead of sending it empty.
    EXPECT_FALSE(todas.at(3).toObject().contains(QStringLiteral("fechaCreacion")));
}

// A date column holding an empty or blank text has no date to send: the
// member is left out, as for a Null, never sent as a date the other farm
// cannot read.
TEST_F(ConsultasEnvio, UnaFechaVaciaNoSube)
{
    c->execute(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion, GuidListaActividadEconomia) VALUES (901, 'A', '{A}')"));
    c->execute(QStringLiteral("INSERT INTO ListaRubros (IDRubro, Descripcion, IDActividad, GuidListaRubroEconomia) VALUES (902, 'R', 901, '{R}')"));
    const QVariant fechas[] = {QStringLiteral(""), QStringLiteral("   "), QVariant(), QStringLiteral("2024-05-01")};
    int n = 0;
    // Detalle holds the row's number, which ties each result below to its entry in fechas.
    for (const QVariant& f : fechas)
        c->execute(QStringLiteral("INSERT INTO Economia (GuidEconomia, IDActividad, IDRubro, Detalle, Fecha) VALUES (?, 901, 902, ?, ?)"),
                   {QStringLiteral("{G%1}").arg(++n), QString::number(n), f});
    QStringList vistas;
    for (const QJsonValue& v : cuerpo(31, Envio::Todas)) {
        const QJsonObject o = v.toObject();
        // The dash stands for an absent member; one sent with empty text would show as "1=" and
        // fail.
        vistas << o.value(QStringLiteral("detalle")).toString() + u'=' +
                      (o.contains(QStringLiteral("fecha")) ? o.value(QStringLiteral("fecha")).toString() : QStringLiteral("-"));
    }
    // Sorting frees the check from the query's row order. A bare day goes up as midnight with a
    // +0000 offset.
    vistas.sort();
    EXPECT_EQ(vistas, QStringList({"1=-", "2=-", "3=-", "4=2024-05-01T00:00:00 +0000"}));
}

// A row whose inner-joined reference is missing never goes up.
TEST_F(ConsultasEnvio, SinSuReferenciaUnaFilaNoSube)
{
    // Neither 9999 nor 9998 is planted as an activity or category.
    c->execute(QStringLiteral("INSERT INTO Economia (GuidEconomia, IDActividad, IDRubro, Detalle) VALUES ('{X}', 9999, 9998, 'huerfana')"));
    for (const QJsonValue& v : cuerpo(31, Envio::Todas))
        EXPECT_NE(v.toObject().value(QStringLiteral("detalle")).toString(), QStringLiteral("huerfana"));
}

TEST_F(ConsultasEnvio, LasNotasLlevanSusLlavesYBarrasComoEntidades)
{
    // Leaves the planted note as the only one, as the size check needs.
    c->execute(QStringLiteral("DELETE FROM Anotacion"));
    c->execute(QStringLiteral("INSERT INTO ListaTemas (IDListaTemas, Descripcion, GuidTema) VALUES (77, 'Tema', '{T}')"));
    c->execute(QStringLiteral("INSERT INTO Anotacion (Descripcion, Texto, IDListaTemas, GuidAnotacion) "
                              "VALUES ('{n\\}', '{x\\y}', 77, '{N}')"));
    const QJsonArray a = cuerpo(14, Envio::Todas);
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a.at(0).toObject().value(QStringLiteral("texto")).toString(), QStringLiteral("&#123;x&#92;y&#125;"));
    EXPECT_EQ(a.at(0).toObject().value(QStringLiteral("nombre")).toString(), QStringLiteral("{n\\}"));
}

}  // namespace
