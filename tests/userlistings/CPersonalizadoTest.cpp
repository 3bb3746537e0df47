#include "FincaPersonalizado.h"
#include "support/LecturaRechazada.h"

#include "support/TrampaEscuchada.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "listings/columns/TipoCampo.h"
#include "listings/columns/TiposColumna.h"
#include "listings/pipeline/TotalesListado.h"
#include "userlistings/AsistenteListado.h"
#include "utilities/basReportes.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

namespace {

using personalizado::CampoListado;

class CPersonalizadoTest : public FincaPersonalizadoTest {
protected:
    // These cases build their own catalogue, numbered from 1.
    void SetUp() override
    {
        FincaPersonalizadoTest::SetUp();
        finca->ejecutar("DELETE FROM CampoPersonalizado");
        finca->ejecutar("DELETE FROM sqlite_sequence WHERE name = 'CampoPersonalizado'");
    }
    qint32 campo(const QString& nombre, const QString& consulta)
    {
        finca->ejecutar("INSERT INTO CampoPersonalizado (Nombre, Consulta) VALUES (?, ?)", {nombre, consulta});
        return qint32(finca->conexion()->lastInsertRowId());
    }
    void enListado(qint32 listado, qint32 idCampo, int agrupado, int orden)
    {
        finca->ejecutar("INSERT INTO CampoListadoPersonalizado (IDListadoPersonalizado, IDCampoPersonalizado, Agrupado, Orden) "
                        "VALUES (?, ?, ?, ?)",
                        {listado, idCampo, agrupado, orden});
    }
    QStringList columnas() { return finca->conexion()->columnNames("Personalizado"); }
    QString valor(const QString& sql, const QVariantList& p = {})
    {
        const QVariant v = finca->conexion()->scalar(sql, p);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
};

TEST_F(CPersonalizadoTest, UnListadoGuardadoPoneLosAgrupadosAntesDelNombre)
{
    const qint32 raza = campo("Raza", "a.Color");
    const qint32 sexo = campo("Sexo", "iif(a.Sexo, 'H', 'M')");
    const qint32 numero = campo("Numero", "a.IDAnimal");
    const qint32 minusculas = campo("Numero bis", "a.idanimal");
    const qint32 calculado = campo("Edad", "");
    enListado(1, calculado, -1, 1);
    enListado(1, sexo, 1, 2);
    enListado(1, raza, 0, 3);
    enListado(1, numero, -1, 4);
    enListado(1, minusculas, -1, 5);
    ASSERT_TRUE(motor->CrearTablaPersonalizadoFromListado(1, false));
    EXPECT_EQ(columnas(), QStringList({"Animal", "Raza", "Sexo", "Animal ID", "Edad", "Numero bis"}));
    // Males and animals never weighed are listed; the computed cells got the pass.
    EXPECT_EQ(finca->contar("Personalizado"), 6);
    EXPECT_EQ(valor("SELECT Sexo FROM Personalizado WHERE Animal = ?", {QString::number(m1)}), "M");
    EXPECT_EQ(valor("SELECT Edad FROM Personalizado WHERE Animal = ?", {QString::number(h2)}), "-");

    // Every field grouped: no name column.
    finca->ejecutar("UPDATE CampoListadoPersonalizado SET Agrupado = Orden WHERE IDListadoPersonalizado = 1");
    ASSERT_TRUE(motor->CrearTablaPersonalizadoFromListado(1, false));
    EXPECT_FALSE(columnas().contains("Animal ID"));
}

TEST_F(CPersonalizadoTest, LosAnimalesQueSalieronSoloCuandoSePiden)
{
    finca->ejecutar("UPDATE Animales SET FechaDeSalida = ?, Presente = 0 WHERE IDAnimal = ?", {QDate(2024, 2, 1), m1});
    const QList<CampoListado> campos{{"Nombre", "a.Nombre", -1}};
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDeCampos(campos, true));
    const qint64 todos = finca->contar("Personalizado");
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDeCampos(campos, false));
    EXPECT_EQ(finca->contar("Personalizado"), todos - finca->contar("Animales", "IDAnimal NOT IN (SELECT IDAnimal FROM sb_Presentes)"));
}

TEST_F(CPersonalizadoTest, UnInformeTomaLosCamposQueExisten)
{
    const qint32 siete = campo("Color", "a.Color");
    ASSERT_TRUE(motor->CrearTablaPersonalizado({siete, "x", 999, QString::number(siete)}));
    EXPECT_EQ(columnas(), QStringList({"Animal", "Animal ID", "Color"}));
    ASSERT_TRUE(motor->CrearTablaPersonalizado({}));
    EXPECT_EQ(columnas(), QStringList({"Animal", "Animal ID"}));
}

TEST_F(CPersonalizadoTest, UnaConstruccionFallidaDejaLaTablaAnterior)
{
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDeCampos({{"Nombre", "a.Nombre", -1}}, true));
    const QStringList antes = columnas();
    EXPECT_FALSE(motor->CrearTablaPersonalizadoDeCampos({{"Malo", "a.NoExiste", -1}}, true));
    EXPECT_FALSE(motor->CrearTablaPersonalizadoDesdeVista("vw_NoExiste"));
    EXPECT_EQ(columnas(), antes);
    EXPECT_EQ(finca->contar("Personalizado"), 6);
}

// The engine's operations tell the handler of a failure as their step 1,
// under their own names.
TEST_F(CPersonalizadoTest, UnaOperacionQueFallaLaRegistraComoSuPasoUno)
{
    QString sinTabla = "SELECT * FROM NoHay";
    const QList<std::pair<const char*, std::function<bool()>>> casos = {
        {"CrearTablaPersonalizadoDeSql", [&] { return motor->CrearTablaPersonalizadoDeSql(sinTabla); }},
        {"RecargarPersonalizado", [&] { return motor->RecargarPersonalizado(); }},
        {"EliminarColumnasPersonalizado",
         [&] { return motor->EliminarColumnasPersonalizado("Animales", {"Nombre"}); }},
        {"CrearTablaIncluidos", [&] { return motor->CrearTablaIncluidos("NoHay"); }},
        {"ObtenerCategoriasPersonalizadoTabla",
         [&] {
             QStringList v;
             return motor->ObtenerCategoriasPersonalizadoTabla(v);
         }},
        {"GeneraTablaTotales",
         [&] {
             finca->ejecutar("DROP TABLE Personalizado");
             return motor->GeneraTablaTotales();
         }},
    };
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDeCampos({{"Nombre", "a.Nombre", -1}}, true));
    finca->ejecutar("DROP TABLE IF EXISTS PersonalizadoTmp");
    finca->ejecutar("DROP TABLE IF EXISTS CategoriasPersonalizado");
    for (const auto& [procedimiento, operacion] : casos) {
        EXPECT_FALSE(operacion()) << procedimiento;
        EXPECT_EQ(finca->contar("RegistroErrores", QStringLiteral("Procedimiento = '%1' AND Objeto = 'CPersonalizado' "
                                                                  "AND Paso = 1")
                                                       .arg(QString::fromLatin1(procedimiento))),
                  1)
            << procedimiento;
    }
}

// The wizard's run up to the page is one transaction on the farm's
// connection: what it built is in the file when it returns, a failed stage
// included, and no transaction is left open behind it.
TEST_F(CPersonalizadoTest, LaCorridaDelListadoQuedaEnElArchivoAunSiFalla)
{
    enListado(1, campo("Nombre", "a.Nombre"), -1, 1);
    enListado(2, campo("Malo", "a.NoExiste"), -1, 1);
    finca->ejecutar("INSERT INTO FiltroPersonalizadoDetalle (IDFiltroPersonalizado, Subsistema, Item, Tipo, Valor) "
                    "VALUES (7, 'Poblacion', 'Sexo', 1, 'Hembras'), (8, 'Poblacion', 'EdadMeses', 2, '>20')");
    personalizado::AsistenteListado::Corrida corrida;
    corrida.proyeccion = QDate(2024, 6, 30);
    struct Caso {
        const char* nombre;
        qint32 listado;
        QList<qint32> filtros;
        bool ok;
        QStringList quedan;  // Personalizado's names as another connection reads them
    };
    const QList<Caso> casos = {
        {"sin filtros", 1, {}, true, {"H1", "H2", "H3", "M1", "M2", "N"}},
        {"cada filtro sobre lo que dejo el anterior", 1, {7, 8}, true, {"H1", "H2"}},
        {"una construccion que falla deja la tabla anterior", 2, {7}, false, {"H1", "H2"}},
    };
    auto otra = fincaprueba::abrir(finca->ruta());
    for (const Caso& c : casos) {
        EXPECT_EQ(personalizado::AsistenteListado::ConstruirListado(*motor, c.listado, false, c.filtros, corrida), c.ok)
            << c.nombre;
        EXPECT_NE(sqlite3_get_autocommit(finca->conexion()->handle()), 0) << c.nombre;
        QStringList nombres;
        auto st = otra->prepare(QStringLiteral("SELECT \"Animal ID\" FROM Personalizado ORDER BY 1"));
        while (st.next())
            nombres << st.value(0).toString();
        EXPECT_EQ(nombres, c.quedan) << c.nombre;
    }
}

// A saved filter that cannot be judged is its own step's failure: left or
// gone on past at the handler, the run goes on with the rows the filters
// before it kept (the next filter cuts them still) to its totals.
TEST_F(CPersonalizadoTest, UnFiltroQueFallaNoDetieneLaCorrida)
{
    enListado(1, campo("Nombre", "a.Nombre"), -1, 1);
    finca->ejecutar("INSERT INTO FiltroPersonalizadoDetalle (IDFiltroPersonalizado, Subsistema, Item, Tipo, Valor) "
                    "VALUES (7, 'Poblacion', 'Sexo', 1, 'Hembras')");
    personalizado::AsistenteListado::Corrida corrida;
    corrida.proyeccion = QDate(2024, 6, 30);
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(respuesta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("FiltroPersonalizadoDetalle"));
            EXPECT_TRUE(personalizado::AsistenteListado::ConstruirListado(*motor, 1, false, {7}, corrida));
            EXPECT_EQ(rechazo.informados.size(), 1);
        }
        EXPECT_EQ(finca->contar("Personalizado"), 6);
        EXPECT_GT(finca->contar("Totales"), 0);
    }
    // The second filter still cuts what the first, failed, left.
    finca->ejecutar("INSERT INTO FiltroPersonalizadoDetalle (IDFiltroPersonalizado, Subsistema, Item, Tipo, Valor) "
                    "VALUES (8, 'Poblacion', 'Sexo', 1, 'Hembras')");
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("FiltroPersonalizadoDetalle"));
    EXPECT_TRUE(personalizado::AsistenteListado::ConstruirListado(*motor, 1, false, {7, 8}, corrida));
    EXPECT_EQ(finca->contar("Personalizado"), 3);
}

// The whole table as a copy of PersonalizadoTmp leaves it: each column's
// name and declared type, then every row with its rowid and typed cells.
QStringList tablaCitada(db::Connection& c, const QString& tabla)
{
    QStringList r, citadas;
    {
        auto st = c.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteIdentifier(tabla)));
        while (st.next()) {
            r << st.value(1).toString() + u':' + st.value(2).toString();
            citadas << QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(db::quoteIdentifier(st.value(1).toString()));
        }
    }
    auto st = c.prepare(QStringLiteral("SELECT rowid || ' ' || %1 FROM %2 ORDER BY rowid")
                            .arg(citadas.join(QStringLiteral(" || '|' || ")), db::quoteIdentifier(tabla)));
    while (st.next())
        r << st.value(0).toString();
    r << QString::number(c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                                 "AND tbl_name = ?"),
                                  {tabla})
                             .toLongLong());
    return r;
}

// Under saved filters the pass may wait for the first filter's cut: the
// kept rows, each filter's stored block, the totals and the errors the
// pass reports come out as a pass at the build gives them (a pass handed
// in runs there). The awkward cells: a day stored with a time, Nulls, a
// marker the pass reports, a kind that cuts by a cell the pass rewrites.
TEST_F(CPersonalizadoTest, ElCalculoQueEsperaALosFiltrosDaLasMismasTablas)
{
    finca->ejecutar("UPDATE Animales SET Nacimiento = '2021-03-01 08:30:00' WHERE IDAnimal = ?", {h2});
    parto(h3, QDate(2024, 3, 1));
    const QList<QPair<QString, QString>> comunes = {
        {"Nombre", "a.Nombre"},           {"Sexo", "iif(a.Sexo, 'H', 'M')"},
        {"Nacimiento", "a.Nacimiento"},   {"Color", "a.Color"},
        {"UltParto", "upart.FechaUltimoParto"}, {"UltimoPeso", "upe.UltimoPeso"},
        {"Edad", ""},                     {"DiasAbiertos", ""},
        {"VSP", ""},                      {"Días gestación", ""},
        {"Fecha concepción", ""},
    };
    for (const auto& [nombre, consulta] : comunes) {
        const qint32 id = campo(nombre, consulta);
        for (qint32 listado : {1, 2, 3})
            enListado(listado, id, -1, id);
    }
    // H1's donor is Null: the pass writes "-", which the in-vitro kind cuts.
    enListado(2, campo("donadora", "CASE WHEN a.IDAnimal <> " + QString::number(h1) + " THEN 'D1' END"), -1, 100);
    enListado(3, campo("Nota", "CASE WHEN a.Sexo = 0 THEN 'Cal' END"), -1, 100);
    finca->ejecutar("INSERT INTO FiltroPersonalizadoDetalle (IDFiltroPersonalizado, Subsistema, Item, Tipo, Valor) "
                    "VALUES (7, 'Poblacion', 'Sexo', 1, 'Hembras'), (8, 'Poblacion', 'EdadMeses', 2, '>20'), "
                    "(9, 'ProdInVitro', 'Donadora', 1, 'D1'), (10, 'Reproduccion', 'Vacia/Preñada', 1, 'Preñada')");
    personalizado::AsistenteListado::Corrida corrida;
    corrida.proyeccion = QDate(2024, 6, 30);
    const auto tablas = [&] {
        QStringList r;
        for (const char* t : {"Personalizado", "PersonalizadoFiltradoTmp", "Totales"})
            r << tablaCitada(*finca->conexion(), t);
        return r.join(u'\n').toStdString();
    };
    const auto errores = [&] { return finca->escalar("SELECT COUNT(*) FROM RegistroErrores").toInt(); };
    struct Caso {
        const char* nombre;
        qint32 listado;
        QList<qint32> filtros;
        int filas;
    };
    const QList<Caso> casos = {
        {"dos filtros", 1, {7, 8}, 2},
        {"tres filtros", 1, {7, 10, 8}, 1},
        {"un filtro que corta por una celda", 2, {9, 7}, 2},
        {"una marca que el paso reporta", 3, {7}, 3},
    };
    for (const Caso& c : casos) {
        personalizado::PasoCalculado paso;
        personalizado::CPersonalizado alConstruir(finca->conexion(), &paso);
        int antes = errores();
        ASSERT_TRUE(personalizado::AsistenteListado::ConstruirListado(alConstruir, c.listado, false, c.filtros, corrida))
            << c.nombre;
        const std::string esperadas = tablas();
        const int reportados = errores() - antes;
        antes = errores();
        ASSERT_TRUE(personalizado::AsistenteListado::ConstruirListado(*motor, c.listado, false, c.filtros, corrida))
            << c.nombre;
        EXPECT_EQ(tablas(), esperadas) << c.nombre;
        EXPECT_EQ(errores() - antes, reportados) << c.nombre;
        EXPECT_EQ(finca->contar("Personalizado"), c.filas) << c.nombre;
    }
}

// Without filters the default pass takes the builder's rows straight from
// its select and writes each once: the table, the totals, the errors the
// pass reports and a failing build come out as when the table is filled
// first and a pass handed in reads it back. The awkward cells: Nulls,
// empty and blank texts, a text where an amount is read, a column of
// integers, reals and a blob, a stored "Calculado" and a marker.
TEST_F(CPersonalizadoTest, ElPasoSobreLasFilasDelSelectDaLasMismasTablas)
{
    const QList<QPair<QString, QString>> campos = {
        {"Nombre", "a.Nombre"},
        {"Sexo", "a.Sexo"},
        {"Nulo", "CASE WHEN a.Sexo <> 0 THEN a.Nombre END"},
        {"Vacio", "CASE WHEN a.Sexo = 0 THEN '' ELSE '  ' END"},
        {"Margen", "CASE WHEN a.Sexo <> 0 THEN 'abc' WHEN a.Sexo = 0 THEN 1234.5 ELSE 0.1 + 0.2 END"},
        {"Mezcla", "CASE WHEN a.Sexo <> 0 THEN 5 WHEN a.Sexo = 0 THEN 1e300 ELSE x'C341' END"},
        {"Fecha", "iif(a.Sexo, a.Nacimiento || ' 08:30:00', 'nada')"},
        {"Escrito", "'Calculado'"},
        {"Nota", "CASE WHEN a.Sexo = 0 THEN 'Cal' END"},
        {"UltParto", "upart.FechaUltimoParto"},
        {"Edad", ""},
        {"DiasAbiertos", ""},
        {"VSP", ""},
        {"Ganancia Diaria Peso", ""},
        {"Numero", "a.IDAnimal"},
        {"Malo", "CASE WHEN a.Nombre = 'N' THEN abs(-9223372036854775807 - 1) ELSE 1 END"},
    };
    QHash<QString, qint32> ids;
    for (const auto& [nombre, consulta] : campos)
        ids.insert(nombre, campo(nombre, consulta));
    struct Caso {
        const char* nombre;
        QStringList campos;
        int agrupadoHasta;  // the first fields grouped, in their order
        bool presentes;     // false: no animal listed
        bool ok;
    };
    const QList<Caso> casos = {
        {"calculadas y guardadas", {"Sexo", "Nombre", "Nulo", "Vacio", "Margen", "Mezcla", "Fecha", "Escrito", "Nota",
                                    "UltParto", "Edad", "DiasAbiertos", "VSP", "Ganancia Diaria Peso"}, 1, true, true},
        {"solo guardadas", {"Nombre", "Margen", "Mezcla"}, 0, true, true},
        {"solo el animal", {"Numero"}, 0, true, true},
        {"sin filas", {"Nombre", "Edad"}, 0, false, true},
        {"falla en una fila", {"Nombre", "Edad", "Malo"}, 0, true, false},
    };
    personalizado::AsistenteListado::Corrida corrida;
    corrida.proyeccion = QDate(2024, 6, 30);
    const auto tablas = [&] {
        QStringList r;
        for (const char* t : {"Personalizado", "Totales"})
            if (finca->conexion()->hasTable(t))  // no totals before the first run
                r << tablaCitada(*finca->conexion(), t);
        return r.join(u'\n').toStdString();
    };
    const auto errores = [&] {
        QStringList r;
        auto st = finca->conexion()->prepare(QStringLiteral("SELECT Numero, Descripcion, Procedimiento FROM RegistroErrores "
                                                            "ORDER BY rowid"));
        while (st.next())
            r << st.value(0).toString() + u' ' + st.value(1).toString() + u' ' + st.value(2).toString();
        return r;
    };
    qint32 listado = 10;
    for (const Caso& c : casos) {
        ++listado;
        for (int i = 0; i < c.campos.size(); ++i)
            enListado(listado, ids.value(c.campos.at(i)), i < c.agrupadoHasta ? i : -1, i + 1);
        if (!c.presentes)
            finca->ejecutar("UPDATE Animales SET Presente = 0");
        // Each build starts from the same table: a failed one leaves it.
        ASSERT_TRUE(motor->CrearTablaPersonalizadoDeCampos({{"Previa", "a.Nombre", -1}}, true)) << c.nombre;
        const std::string previa = tablas();
        finca->ejecutar("DELETE FROM RegistroErrores");
        personalizado::PasoCalculado paso;
        personalizado::CPersonalizado alLeerLaTabla(finca->conexion(), &paso);
        EXPECT_EQ(personalizado::AsistenteListado::ConstruirListado(alLeerLaTabla, listado, false, {}, corrida), c.ok)
            << c.nombre;
        const std::string esperadas = tablas();
        const QStringList reportados = errores();
        ASSERT_TRUE(motor->CrearTablaPersonalizadoDeCampos({{"Previa", "a.Nombre", -1}}, true)) << c.nombre;
        finca->ejecutar("DELETE FROM RegistroErrores");
        EXPECT_EQ(personalizado::AsistenteListado::ConstruirListado(*motor, listado, false, {}, corrida), c.ok)
            << c.nombre;
        EXPECT_EQ(tablas(), esperadas) << c.nombre;
        EXPECT_EQ(errores(), reportados) << c.nombre;
        if (!c.ok) {
            EXPECT_EQ(tablas(), previa) << c.nombre;
        }
        finca->ejecutar("UPDATE Animales SET Presente = -1");
    }
}

// The period's table comes back from its copy as CREATE TABLE ... AS SELECT
// makes it, whether the table is refilled (its columns already the copy's)
// or made again (other columns, other types, an index).
TEST_F(CPersonalizadoTest, LaTablaVuelveDeSuCopiaComoLaCopiaLaHace)
{
    struct Caso {
        const char* nombre;
        const char* antes;  // Personalizado before the reload
    };
    const Caso casos[] = {
        {"como su copia", "CREATE TABLE Personalizado (\"Animal\" TEXT, \"Peso\" TEXT)"},
        {"otro tipo", "CREATE TABLE Personalizado (\"Animal\" TEXT (255), \"Peso\" TEXT)"},
        {"otra columna", "CREATE TABLE Personalizado (\"Animal\" TEXT, \"Peso\" TEXT, \"Otra\" TEXT)"},
        {"otro nombre", "CREATE TABLE Personalizado (\"animal\" TEXT, \"Peso\" TEXT)"},
        {"con indice", "CREATE TABLE Personalizado (\"Animal\" TEXT, \"Peso\" TEXT)"},
    };
    auto c = finca->conexion();
    for (const Caso& caso : casos) {
        c->execute("DROP TABLE IF EXISTS Personalizado");
        c->execute("DROP TABLE IF EXISTS PersonalizadoTmp");
        c->execute("DROP TABLE IF EXISTS Referencia");
        c->execute("CREATE TABLE PersonalizadoTmp (\"Animal\" TEXT, \"Peso\" TEXT)");
        c->execute("INSERT INTO PersonalizadoTmp VALUES ('7', '12.5'), (NULL, '-'), ('3', NULL), ('7', x'00')");
        c->execute("DELETE FROM PersonalizadoTmp WHERE rowid = 2");
        c->execute("CREATE TABLE Referencia AS SELECT * FROM PersonalizadoTmp");
        c->execute(QString::fromUtf8(caso.antes));
        c->execute("INSERT INTO Personalizado (\"Peso\") VALUES ('viejo'), ('viejo'), ('viejo'), ('viejo'), ('viejo')");
        if (QByteArray(caso.nombre) == "con indice")
            c->execute("CREATE INDEX ix_PersonalizadoPeso ON Personalizado (\"Peso\")");
        ASSERT_TRUE(motor->RecargarPersonalizado()) << caso.nombre;
        EXPECT_EQ(tablaCitada(*c, QStringLiteral("Personalizado")), tablaCitada(*c, QStringLiteral("Referencia")))
            << caso.nombre;
    }
    c->execute("DROP TABLE Referencia");
}

// The copy a report's build keeps is the one CREATE TABLE ... AS SELECT *
// makes of the table: after the whole build and after a period's build
// over it (cells that are Null, empty, or read the period row).
TEST_F(CPersonalizadoTest, LaCopiaDelInformeEsLaQueHaceCreateTableAs)
{
    finca->ejecutar("UPDATE Animales SET Color = 'Negro' WHERE IDAnimal = ?", {h1});
    const QVariantList campos = {campo("Color", "a.Color"), campo("Vacio", "''"), campo("Nulo", "NULL"),
                                 campo("Dias", "julianday(fl.Final) - julianday(a.Nacimiento)")};
    auto c = finca->conexion();
    const auto comoLaCopia = [&](const char* paso) {
        c->execute("DROP TABLE IF EXISTS Referencia");
        c->execute("CREATE TABLE Referencia AS SELECT * FROM Personalizado");
        EXPECT_EQ(tablaCitada(*c, QStringLiteral("PersonalizadoTmp")), tablaCitada(*c, QStringLiteral("Referencia")))
            << paso;
        EXPECT_EQ(tablaCitada(*c, QStringLiteral("PersonalizadoTmp")), tablaCitada(*c, QStringLiteral("Personalizado")))
            << paso;
        c->execute("DROP TABLE Referencia");
    };
    ASSERT_TRUE(motor->CrearTablaPersonalizadoTemporal(campos));
    EXPECT_EQ(finca->contar("PersonalizadoTmp"), 6);
    comoLaCopia("la construccion entera");
    basFunciones::GuardarFechasListados(QDate(2024, 7, 31), QDate(2024, 7, 1), QDate(2024, 7, 31));
    const std::optional<bool> periodo = motor->CrearTablaDelPeriodo(campos);
    ASSERT_TRUE(periodo && *periodo);
    comoLaCopia("el periodo siguiente");
}

TEST_F(CPersonalizadoTest, DeSqlQuitaSoloElPuntoYComaFinal)
{
    QString sql = "SELECT 'a;b' AS Texto;  ";
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDeSql(sql));
    EXPECT_EQ(sql, "SELECT 'a;b' AS Texto");
    EXPECT_EQ(columna("Personalizado", "Texto"), QStringList({"a;b"}));
}

TEST_F(CPersonalizadoTest, DesdeSqlTodasLasColumnasSonTexto)
{
    // "Dato" has no display rule and "Otro" no computed name: the pass leaves
    // the first as text and writes "-" in the second.
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDesdeSQL("SELECT 1 AS Animal, 2.5 AS Dato, 'Calculado' AS Otro;"));
    EXPECT_EQ(valor("SELECT typeof(Dato) || '/' || Dato || '/' || Otro FROM Personalizado"), "text/2.5/-");
}

TEST_F(CPersonalizadoTest, LasOperacionesDeUnInforme)
{
    struct Caso {
        QStringList celdas;
        QStringList esperados;  // count, sum, mean, max, min, median, distinct
    };
    const QList<Caso> casos = {
        {{"3", "1", "2"}, {"3", "6", "2", "3", "1", "2", "3"}},
        {{"4", "1", "3", "2"}, {"4", "10", "2.5", "4", "1", "2.5", "4"}},
        {{"-", "-", "<null>"}, {"0", "<null>", "<null>", "<null>", "<null>", "0", "0"}},
        {{"5", "50% AB", "-", "5"}, {"3", "10", "5", "5", "5", "5", "2"}},
    };
    for (const Caso& c : casos) {
        QStringList filas;
        for (const QString& x : c.celdas)
            filas << (x == "<null>" ? QStringLiteral("SELECT NULL AS Valor") : QStringLiteral("SELECT '%1' AS Valor").arg(x));
        QString sql = filas.join(" UNION ALL ");
        ASSERT_TRUE(motor->CrearTablaPersonalizadoDeSql(sql)) << mensajes().join("|").toStdString();
        QStringList obtenidos;
        for (int op = personalizado::kContar; op <= personalizado::kDistintos; ++op) {
            const personalizado::ConsultaCalculo q = motor->ObtenerConsultaCalculo(op, "Valor");
            obtenidos << valor(q.sql, q.parametros);
        }
        EXPECT_EQ(obtenidos, c.esperados) << c.celdas.join(",").toStdString();
    }
    EXPECT_TRUE(motor->ObtenerConsultaCalculo(8, "Valor").sql.isEmpty());
    EXPECT_TRUE(motor->ObtenerConsultaCalculo(1, "NoHay").sql.isEmpty());
}

TEST_F(CPersonalizadoTest, UnaOperacionPorCategoriaLigaElValor)
{
    QString sql = "SELECT '1' AS Valor, 'O''Hara' AS Raza UNION ALL SELECT '5', 'B' UNION ALL SELECT '7', 'O''Hara'";
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDeSql(sql));
    for (int op : {personalizado::kSumar, personalizado::kMediana}) {
        const auto q = motor->ObtenerConsultaCalculoCategoria(op, "Valor", "Raza", "O'Hara");
        EXPECT_EQ(valor(q.sql, q.parametros).toDouble(), op == personalizado::kSumar ? 8 : 4);
    }
}

}  // namespace

namespace {

class TotalesPersonalizado : public CPersonalizadoTest {
protected:
    // Totales' seven cells of a column, Null as "<null>".
    QStringList fila(const QString& columna)
    {
        return this->columna("Totales", db::quoteIdentifier(columna));
    }
};

TEST_F(TotalesPersonalizado, CadaFamiliaSeSumaPorSusReglas)
{
    QString sql = "SELECT '0' AS Peso, '-' AS Sexo, 'A' AS Raza, '1000' AS Valor, '1/03/2024' AS Fecha, '1.06' AS Edad "
                  "UNION ALL SELECT '5', 'H', 'A', '2000.5', '3/03/2024', '2.06' "
                  "UNION ALL SELECT '-', 'M', '-', '-', '-', '-' "
                  "UNION ALL SELECT '7', 'H', 'B', 'nada', '-', '-'";
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDeSql(sql));
    ASSERT_TRUE(motor->GeneraTablaTotales());
    ASSERT_TRUE(motor->LlenarTotales());
    const QString n = "<null>";
    struct Caso {
        const char* columna;
        QStringList filas;  // No.Datos, Sumatoria, Promedio, Máximo, Mínimo, Mediana, Agrupamientos
    };
    const QList<Caso> casos = {
        {"Peso", {"2", "12", "4", "7", "0", "5", "3"}},
        {"Sexo", {"3", "H=2,M=1", n, n, n, n, "2"}},
        {"Raza", {"3", n, n, n, n, n, "2"}},
        {"Valor", {"3", "$3,000.50", "$1,500.25", "$2,000.50", "$1,000.00", "$1,500.25", "3"}},
        {"Fecha", {"2", n, "2/mar/2024", "3/mar/2024", "1/mar/2024", n, "2"}},
        {"Edad", {"2", "4.00", "2.00", "2.06", "1.06", "2.00", "2"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fila(c.columna), c.filas) << c.columna;
}

// A money column's average is the average to the cent, rounded once: 2.3348
// and 2.3348 average 2.33, not 2.335 taken to 2.34.
TEST_F(TotalesPersonalizado, ElPromedioDeDineroSeRedondeaUnaSolaVez)
{
    QString sql = "SELECT '2.3348' AS Margen UNION ALL SELECT '2.3348'";
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDeSql(sql));
    ASSERT_TRUE(motor->GeneraTablaTotales());
    ASSERT_TRUE(motor->LlenarTotales());
    EXPECT_EQ(fila("Margen"), QStringList({"2", "$4.67", "$2.33", "$2.33", "$2.33", "$2.33", "1"}));
}

// The sum through "0.00" and the average through "0.000" round a half up as
// the figure reads: 0.5 and 0.505 add up to 1.005 (held 1.00499...) and
// average 0.5025 (held 0.50249...).
TEST_F(TotalesPersonalizado, LaSumaYElPromedioRedondeanLaMitadComoSeLee)
{
    QString sql = "SELECT '0.5' AS Peso UNION ALL SELECT '0.505'";
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDeSql(sql));
    ASSERT_TRUE(motor->GeneraTablaTotales());
    ASSERT_TRUE(motor->LlenarTotales());
    const QStringList f = fila("Peso");
    ASSERT_EQ(f.size(), 7);
    EXPECT_EQ(f[1], "1.01");
    EXPECT_EQ(f[2], "0.503");
}

// The totals come from the rows the pass wrote while nothing changed
// Personalizado since; a change before Totales is made or after it (a
// table made anew too, which changes no row) has them read from the table.
TEST_F(TotalesPersonalizado, UnCambioTrasElPasoSeLeeDeLaTabla)
{
    const QString sql = "SELECT '5' AS Peso, 'H' AS Sexo UNION ALL SELECT '7', 'M' UNION ALL SELECT NULL, ''";
    struct Caso {
        const char* nombre;
        bool antesDeTotales;
        std::function<void()> cambio;
    };
    const QList<Caso> casos = {
        {"ninguno", true, [] {}},
        {"una celda", true, [&] { finca->ejecutar("UPDATE Personalizado SET Peso = '9' WHERE Peso = '5'"); }},
        {"una fila menos", false, [&] { finca->ejecutar("DELETE FROM Personalizado WHERE Peso = '7'"); }},
        {"tabla nueva", false,
         [&] {
             QString otra = "SELECT '1' AS Peso, 'M' AS Sexo";
             ASSERT_TRUE(motor->CrearTablaPersonalizadoDeSql(otra));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(motor->CrearTablaPersonalizadoDesdeSQL(sql));
        if (c.antesDeTotales)
            c.cambio();
        ASSERT_TRUE(motor->GeneraTablaTotales());
        if (!c.antesDeTotales)
            c.cambio();
        ASSERT_TRUE(motor->LlenarTotales());
        const QStringList escritos = filas("Totales");
        ASSERT_TRUE(motor->GeneraTablaTotales());
        ASSERT_TRUE(basListados::LlenarTotales(finca->conexion(), basListados::ReglasTotales::Personalizado));
        EXPECT_EQ(escritos, filas("Totales"));
    }
}

// A pass undone with the transaction around it leaves the table as it was
// before, though no row changed since and the schema's version can come
// back to the pass's own number through other changes: read from the table.
TEST_F(TotalesPersonalizado, UnPasoDeshechoSeLeeDeLaTabla)
{
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDesdeSQL("SELECT '5' AS Peso, 'H' AS Sexo"));
    const auto esquema = [&] { return valor("PRAGMA schema_version").toLongLong(); };
    qint64 delPaso = 0;
    {
        db::Transaction t(finca->conexion(), db::Durability::WorkTables);
        ASSERT_TRUE(motor->CrearTablaPersonalizadoDesdeSQL("SELECT '7' AS Peso, 'M' AS Sexo UNION ALL SELECT '9', 'M'"));
        delPaso = esquema();
        t.rollback();
    }
    for (bool hay = false; esquema() < delPaso; hay = !hay)
        finca->ejecutar(hay ? "DROP TABLE Aparte" : "CREATE TABLE Aparte (a)");
    ASSERT_EQ(esquema(), delPaso);
    ASSERT_TRUE(motor->GeneraTablaTotales());
    ASSERT_TRUE(motor->LlenarTotales());
    const QStringList escritos = filas("Totales");
    ASSERT_TRUE(motor->GeneraTablaTotales());
    ASSERT_TRUE(basListados::LlenarTotales(finca->conexion(), basListados::ReglasTotales::Personalizado));
    EXPECT_EQ(escritos, filas("Totales"));
    EXPECT_EQ(fila("Peso").value(1), "5");
}

// Totals that cannot be written go to the handler under the engine that
// asked for them: the user-defined listing's as its own, any other
// listing's as the listings module's.
TEST_F(TotalesPersonalizado, UnosTotalesQueNoSeEscribenSeDicenConSuMotor)
{
    QString sql = "SELECT '5' AS Peso UNION ALL SELECT '7'";
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDeSql(sql));
    const struct {
        const char* donde;
        std::function<bool()> llenar;
    } casos[] = {
        {"CPersonalizado.LlenarTotales", [&] { return motor->LlenarTotales(); }},
        {"basListados.LlenarTotales", [&] { return basListados::LlenarTotales(finca->conexion()); }},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.donde);
        ASSERT_TRUE(motor->GeneraTablaTotales());
        finca->ejecutar("CREATE TEMP TRIGGER sinTotales BEFORE INSERT ON Totales BEGIN SELECT RAISE(ABORT, 'no'); END");
        TrampaEscuchada trampa{Dialogos::vbAbort};
        EXPECT_FALSE(k.llenar());
        EXPECT_EQ(trampa.atrapados, QStringList{QString::fromUtf8(k.donde)});
        finca->ejecutar("DROP TRIGGER sinTotales");
    }
}

TEST_F(TotalesPersonalizado, UnaCuentaSiNoSinDatoQuedaVacia)
{
    QString sql = "SELECT '-' AS Sexo UNION ALL SELECT '-'";
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDeSql(sql));
    ASSERT_TRUE(motor->GeneraTablaTotales());
    ASSERT_TRUE(motor->LlenarTotales());
    EXPECT_EQ(fila("Sexo").value(1), "<null>");
}

TEST_F(TotalesPersonalizado, ElCatalogoDeTiposComparaLosNombresExactos)
{
    const QList<QPair<QString, int>> casos = {
        {"Fecha", 8}, {"fecha", 8},  {"FECHA", 10},        {"Adelante_Izq", 10}, {"Ade_Izq", 3},
        {"Sexo", 1},  {"Valor", 5},  {"Entrada valor", 5}, {"Entrada Valor", 5}, {"entrada valor", 10},
        {"Peso", 7},  {"IDParto", 4}, {"Raza", 10},        {"Ganacia acumulada", 10}, {" Fecha", 10},
    };
    for (const auto& [nombre, tipo] : casos)
        EXPECT_EQ(basListados::TipoCampo(nombre), tipo) << nombre.toStdString();
    const QList<QPair<int, QString>> sql = {{1, " TEXT (50)"}, {5, " DOUBLE"}, {8, " TEXT (120)"}, {10, " TEXT (50)"},
                                            {15, " LONG"},     {13, " "},      {0, " "},          {24, " "}};
    for (const auto& [tipo, texto] : sql)
        EXPECT_EQ(basListados::TipoColumnaSQL(tipo), texto) << tipo;
}

}  // namespace

namespace {

TEST_F(CPersonalizadoTest, LasCategoriasDeUnCampoYSuCantidad)
{
    const qint32 numero = campo("Numero", "a.IDAnimal");
    const qint32 raza = campo("Raza", "a.Color");
    ASSERT_EQ(numero, 1);  // the first field of the catalogue is the animal's number
    ASSERT_EQ(raza, 2);
    QString sql = "SELECT '1' AS Animal, 'A' AS Raza, '7' AS Numero UNION ALL SELECT '2', '-', '8' "
                  "UNION ALL SELECT '3', NULL, '9' UNION ALL SELECT '4', 'A', '9'";
    ASSERT_TRUE(motor->CrearTablaPersonalizadoDeSql(sql));
    qint32 id = numero;
    ASSERT_TRUE(motor->ObtenerCategoriasPersonalizado(id));
    EXPECT_EQ(id, raza);
    QStringList categorias = columna("CategoriasPersonalizado", "N");
    categorias.sort();
    EXPECT_EQ(categorias, QStringList({"-", "<null>", "A"}));
    QStringList tabla;
    ASSERT_TRUE(motor->ObtenerCategoriasPersonalizadoTabla(tabla));
    EXPECT_EQ(tabla, columna("CategoriasPersonalizado", "IFNULL(N, '')"));
    EXPECT_EQ(tabla.size(), 3);
    EXPECT_EQ(motor->ObtenerCantidadGrupo(raza), 2);    // Null is no value
    EXPECT_EQ(motor->ObtenerCantidadGrupo(numero), 3);  // field 1 stays itself here
    qint32 desconocido = 99;
    EXPECT_FALSE(motor->ObtenerCategoriasPersonalizado(desconocido));
}

TEST_F(CPersonalizadoTest, ElInformePorTiempoEmpiezaSinLineas)
{
    finca->ejecutar("UPDATE InformePorTiempoPersonalizado SET IDFiltro = 3, IDVariable = 4, IDOperacion = 5");
    ASSERT_TRUE(motor->IniciarInformePorTiempoPersonalizado());
    EXPECT_EQ(finca->contar("InformePorTiempoPersonalizado", "IDFiltro <> 0 OR IDVariable <> 0 OR IDOperacion <> 0"), 0);
    EXPECT_GT(finca->contar("InformePorTiempoPersonalizado"), 0);
}

}  // namespace

namespace {

// The engine removes every row equal to a criterion (a saved filter loaded
// twice holds two); the report filter's writer, the first of them alone.
TEST_F(CPersonalizadoTest, QuitarUnCriterioBorraTodasLasFilasIguales)
{
    ASSERT_TRUE(motor->AgregarCriterio("Produccion", "Lactante/Seca", "Lactante", 1));
    ASSERT_TRUE(motor->AgregarCriterio("Produccion", "Lactante/Seca", "Lactante", 1));  // no second row
    EXPECT_EQ(finca->contar("Filtro"), 1);
    struct Caso {
        const char* quien;
        std::function<void()> quitar;
        qint64 quedan;  // rows of Filtro afterwards, of four
    };
    const Caso casos[] = {
        {"el motor del listado", [&] { EXPECT_TRUE(motor->QuitarCriterio("Produccion", "Lactante/Seca", "Lactante", 1)); }, 1},
        {"el filtro de informes",
         [&] {
             basReportes::QuitarCriterio(*finca->conexion(), "Produccion", "Lactante/Seca", "Lactante", 1,
                                         basReportes::Iguales::Primera);
         },
         3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quien);
        finca->ejecutar("DELETE FROM Filtro");
        finca->ejecutar("INSERT INTO Filtro (Subsistema, Item, Tipo, Valor) VALUES ('Produccion', 'Lactante/Seca', 1, 'Lactante'), "
                        "('Produccion', 'Lactante/Seca', 1, 'Lactante'), ('Produccion', 'Lactante/Seca', 1, 'Seca'), "
                        "('Produccion', 'Lactante/Seca', 1, 'Lactante')");
        c.quitar();
        EXPECT_EQ(finca->contar("Filtro"), c.quedan);
        EXPECT_EQ(finca->contar("Filtro", "Valor = 'Seca'"), 1);
    }
}

}  // namespace
