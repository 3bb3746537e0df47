/*
 * Covers the custom listing from its stored text to its built tables. The first tests exercise the
 * text functions alone: taking a SELECT apart, composing a listing and reading it back. The
 * fixture tests then pass an EleccionPersonalizado, or the name of a stored listing, to
 * GenerarListadoPersonalizado and look at the tables PersonalizadoTemp and Personalizado, the
 * stored "p_" queries, the message boxes and the error reports. A refused or failed attempt must
 * store nothing and leave no Personalizado behind, not even one from an earlier build.
 */
#include "FincaListados.h"

#include "core/ControlErrores.h"

#include "core/FarmHandles.h"
#include "core/basFuncionesDatos.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DaoSchema.h"
#include "listings/custom/ComposicionPersonalizado.h"
#include "listings/custom/ListadoPersonalizado.h"
#include "listings/custom/ListadosGuardados.h"

#include <gtest/gtest.h>

using namespace basListados;

namespace {

TEST(ComposicionPersonalizado, SinCorchetes)
{
    // A bracket at one end only is removed too, so half-bracketed names come out like whole ones.
    for (const char* t : {"[x]", "[x", "x]", "x"})
        EXPECT_EQ(SinCorchetes(QString::fromLatin1(t)), "x") << t;
    EXPECT_EQ(SinCorchetes("[Fecha nacimiento]"), "Fecha nacimiento");
    EXPECT_EQ(SinCorchetes("[]"), "");
}

TEST(ComposicionPersonalizado, ObtenerInstruccion)
{
    // The closing semicolon touches the last alias and must not become part of it, or [Fecha
    // nacimiento] would not be found.
    const QString sql = "SELECT a.IDAnimal AS Animal, a.Edad AS Edad, x AS [Fecha nacimiento];";
    const struct {
        const char* columna;
        const char* expresion;
    } casos[] = {
        {"[Edad]", "a.Edad"},
        {"Edad", "a.Edad"},
        {"Fecha nacimiento", "x"},
        {"[Fecha nacimiento]", "x"},
        {"edad", ""},      // letter case counts
        {"Animal", ""},    // the first entry is the animal, never a column
        {"Peso", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ObtenerInstruccion(QString::fromUtf8(c.columna), sql), QString::fromUtf8(c.expresion)) << c.columna;
    // Commas and parentheses inside an expression; a line break standing for
    // the blank after a comma.
    const QString otra = "SELECT a.IDAnimal AS IDAnimal, IFNULL((SELECT m.Nombre FROM Animales m), '0') AS Madre,\n"
                         "'Calculado' AS Raza FROM T AS fl;";
    // The FROM inside the subquery must not be taken for the end of the column list, since Raza is
    // still to come after it.
    EXPECT_EQ(ObtenerInstruccion("Madre", otra), "IFNULL((SELECT m.Nombre FROM Animales m), '0')");
    EXPECT_EQ(ObtenerInstruccion("Raza", otra), "'Calculado'");
}

TEST(ComposicionPersonalizado, LectorDePalabras)
{
    int total = 0;
    const QString sql = "SELECT [A], [B] FROM T;";
    // Words are counted from 1, and total receives the number of words in the text: SELECT, [A],
    // [B], FROM and T make 5. Commas and the semicolon are dropped while brackets stay.
    EXPECT_EQ(SiguientePalabra(1, sql, total), "SELECT");
    EXPECT_EQ(total, 5);
    const char* palabras[] = {"[A]", "[B]", "FROM", "T"};
    // Word 1 was read above, so index 0 asks for word 2.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SiguientePalabra(i + 2, sql, total), palabras[i]) << i;
}

// The wizard's sorted lists: case ignored, accents and ñ in their place,
// names that differ only in case kept apart in a fixed order.
TEST(ComposicionPersonalizado, LasListasOrdenadasSiguenElOrdenDeLosTextos)
{
    QStringList lista;
    // "edad" goes in before "Edad" but must come out after it, so the result does not depend on
    // the order of insertion. "último" sorts as "ultimo" and so precedes "Venta", where a plain
    // comparison of character codes would put the capital V first.
    for (const char* n : {"Fecha Venta", "Número último parto", "Fecha último parto", "Nombre", "Ñandú", "edad", "Edad", "Oveja"})
        InsertarOrdenado(lista, QString::fromUtf8(n));
    EXPECT_EQ(lista, QStringList({"Edad", "edad", "Fecha último parto", "Fecha Venta", "Nombre", "Número último parto",
                                  QString::fromUtf8("Ñandú"), "Oveja"}));
}

TEST(ComposicionPersonalizado, TextosDeUnListadoNuevo)
{
    // The flag in each pair is the sort tick: only Nombre has it, so only Nombre reaches ORDER BY.
    // The grouping columns go ahead of the others.
    const TextosListado t =
        ComponerListado({"Raza", "Sexo"}, {{"Edad", false}, {"Nombre", true}, {"Fecha nacimiento", false}});
    EXPECT_EQ(t.columnas, QStringList({"Raza", "Sexo", "Edad", "Nombre", "Fecha nacimiento"}));
    // Animal heads the stored SELECT but is not among the columns returned.
    EXPECT_EQ(t.guardado, "SELECT [Animal], [Raza], [Sexo], [Edad], [Nombre], [Fecha nacimiento] FROM PersonalizadoTemp "
                          "GROUP BY [Raza], [Sexo] ORDER BY [Nombre];");
    // Without levels or ticks both clauses are left out, not written empty.
    EXPECT_EQ(ComponerListado({}, {{"Nombre", false}}).guardado, "SELECT [Animal], [Nombre] FROM PersonalizadoTemp;");

    // Reading is the inverse of composing: it gives back the same lists, without brackets and
    // without Animal.
    const ListadoLeido leido = LeerListado(t.guardado);
    EXPECT_EQ(leido.columnas, t.columnas);
    EXPECT_EQ(leido.grupos, QStringList({"Raza", "Sexo"}));
    EXPECT_EQ(leido.orden, QStringList({"Nombre"}));
    QString partido = t.guardado;
    // The blank before each clause becomes a line break, so a reader that looked for " FROM" with
    // its blank would miss it.
    partido.replace(" FROM", "\r\nFROM").replace(" GROUP", "\r\nGROUP").replace(" ORDER", "\r\nORDER");
    partido += "\r\n";
    const ListadoLeido leido2 = LeerListado(partido);
    EXPECT_EQ(leido2.columnas, leido.columnas);
    EXPECT_EQ(leido2.grupos, leido.grupos);
    EXPECT_EQ(leido2.orden, leido.orden);
}

class ListadoPersonalizado : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        // The ages expected below are reckoned at 2024-06-15. A fatal failure here keeps
        // googletest from running the test body.
        ASSERT_TRUE(basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2024, 1, 1), QDate(2024, 6, 15)));
    }
    // Builds take only animals marked as present, so the tests use this helper for those that must
    // appear and plain animal() for those that must not.
    qint32 presente(const QString& nombre, std::optional<bool> hembra, QDate nacimiento)
    {
        const qint32 id = animal(nombre, hembra, nacimiento);
        finca->ejecutar("UPDATE Animales SET Presente = -1 WHERE IDAnimal = ?", {id});
        return id;
    }
    // Builds a choice in which each grouping and order column is ticked, with the groups first.
    // The flag inside orden is separate: it says whether the column sorts the listing, not whether
    // it is shown.
    static EleccionPersonalizado eleccion(int paso, const QStringList& grupos, const QList<EntradaMarcada>& orden)
    {
        EleccionPersonalizado e;
        e.paso = paso;
        for (const QString& g : grupos)
            e.columnas.append({g, true});
        for (const EntradaMarcada& o : orden)
            e.columnas.append({o.nombre, true});
        e.grupos = grupos;
        e.orden = orden;
        return e;
    }
    QStringList columnasPersonalizado() const { return finca->conexion()->columnNames("Personalizado"); }
    // Listings are stored as queries with "p_" before the name the user gave, so the prefix is
    // added here.
    QString guardado(const QString& nombre) const
    {
        return FarmHandles::database()->QueryDefs().Item("p_" + nombre).SQL();
    }
    int guardados() const { return int(ListadosGuardados().size()); }
};

TEST_F(ListadoPersonalizado, ElCatalogoOfreceCadaColumnaConSuExpresion)
{
    const QStringList columnas = ColumnasCatalogo(*finca->conexion());
    for (const char* c : {"Nombre", "Raza", "Sexo", "Edad", "Madre", "Padre", "Fecha nacimiento"})
        EXPECT_TRUE(columnas.contains(QString::fromUtf8(c))) << c;
    const QString texto = TextoVista(*FarmHandles::farmConnection(), kCatalogoPersonalizado);
    QStringList faltantes;
    // Columns whose expression is not found in the view's text are gathered in faltantes; an empty
    // list means the catalogue and the view agree.
    const QString consulta = ComponerConsulta(columnas, texto, &faltantes);
    EXPECT_TRUE(faltantes.isEmpty()) << faltantes.join(", ").toStdString();
    // The whole catalogue composes a query that runs over the FROM tail.
    ASSERT_FALSE(consulta.isEmpty());
    // Preparing is enough: SQLite resolves every table and column name at that point, without
    // reading a row.
    EXPECT_NO_THROW(finca->conexion()->prepare(consulta));
}

TEST_F(ListadoPersonalizado, ConstruyeGuardaYReconstruyeUnListado)
{
    const qint32 vaca = presente("Vaca", true, QDate(2021, 12, 15));  // 30 months at the projection
    const qint32 macho = presente("Macho", false, QDate(2023, 6, 1));
    animal("Vendida", true);                                           // not present
    pesaje(vaca, QDate(2024, 5, 1), 41.5);

    EleccionPersonalizado e =
        eleccion(4, {"Raza", "Sexo"}, {{"Edad", false}, {"Nombre", true}, {"Fecha nacimiento", false}});
    // Storing takes three things together: this flag, a name and step 4.
    e.guardar = true;
    e.nombre = "vacas";
    ASSERT_TRUE(GenerarListadoPersonalizado(e, {})) << mensajes().join("|").toStdString();
    EXPECT_EQ(columnasPersonalizado(), QStringList({"Animal", "Raza", "Sexo", "Edad", "Nombre", "Fecha nacimiento"}));
    EXPECT_EQ(guardado("vacas"), "SELECT [Animal], [Raza], [Sexo], [Edad], [Nombre], [Fecha nacimiento] FROM "
                                 "PersonalizadoTemp GROUP BY [Raza], [Sexo] ORDER BY [Nombre];");
    // Every present animal once: the male and the unweighed animal too.
    EXPECT_EQ(columna("Personalizado", "Animal"), QStringList({QString::number(vaca), QString::number(macho)}));
    EXPECT_EQ(columna("Personalizado", "Sexo"), QStringList({"H", "M"}));
    // Ages are years, a point and two digits of months: 30 months give 2.06, and 12 months give
    // 1.00.
    EXPECT_EQ(columna("Personalizado", "Edad"), QStringList({"2.06", "1.00"}));
    EXPECT_EQ(columna("Personalizado", "Raza"), QStringList({"-", "-"}));
    // The day has no leading zero but the month does, so 1 June 2023 is 1/06/2023.
    EXPECT_EQ(columna("Personalizado", "[Fecha nacimiento]"), QStringList({"15/12/2021", "1/06/2023"}));
    // A build also leaves its groups and sort columns in estadoListado; Edad was chosen without a
    // sort tick and is not among them.
    EXPECT_EQ(estadoListado().gruposExcel, QStringList({"Raza", "Sexo"}));
    EXPECT_EQ(estadoListado().ordenExcel, QStringList({"Nombre"}));

    // Rebuilt by name, also from a text broken by CR LF: the lists are
    // replaced, never added to.
    AlmacenarListado("partido", "SELECT [Animal], [Raza], [Sexo], [Edad], [Nombre], [Fecha nacimiento]\r\nFROM "
                                "PersonalizadoTemp\r\nGROUP BY [Raza], [Sexo]\r\nORDER BY [Nombre];\r\n");
    for (const char* nombre : {"vacas", "partido"}) {
        // With the table dropped, the checks below can pass only if this build creates it again.
        finca->ejecutar("DROP TABLE Personalizado");
        EleccionPersonalizado r;
        r.grupos = {"Viejo"};
        r.orden = {{"Viejo", false}};
        ASSERT_TRUE(GenerarListadoPersonalizado(r, QString::fromUtf8(nombre))) << nombre;
        EXPECT_EQ(columnasPersonalizado(), QStringList({"Animal", "Raza", "Sexo", "Edad", "Nombre", "Fecha nacimiento"}));
        EXPECT_EQ(r.grupos, QStringList({"Raza", "Sexo"})) << nombre;
        // The stored text names only the columns that sort, so the entry read back comes with its
        // tick set.
        EXPECT_EQ(r.orden, (QList<EntradaMarcada>{{"Nombre", true}})) << nombre;
        EXPECT_EQ(finca->contar("Personalizado"), 2) << nombre;
    }
}

TEST_F(ListadoPersonalizado, LasCeldasSeMuestranComoEnLosListados)
{
    const qint32 madre = presente("Madre Uno", true, QDate(2018, 3, 1));
    const qint32 cria = presente("Cría", true, QDate(2022, 2, 10));
    // The mother comes from IDMadre, while the last calving comes from the Partos row below.
    finca->ejecutar("UPDATE Animales SET IDMadre = ? WHERE IDAnimal = ?", {madre, cria});
    finca->ejecutar("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, '2024-05-02', ?)", {madre, cria});
    pesaje(madre, QDate(2024, 5, 1), 41.5);
    pesaje(madre, QDate(2024, 6, 1), 43.25);
    EleccionPersonalizado e = eleccion(3, {}, {{"Madre", false}, {"Fecha último parto", false}, {"Número último parto", false},
                                               {"UltimoPeso", false}, {"Categoria", false}, {"Columna_para_anotaciones", false}});
    ASSERT_TRUE(GenerarListadoPersonalizado(e, {})) << mensajes().join("|").toStdString();
    // An animal without a mother shows " -" with a leading blank, unlike the plain "-" of the
    // other empty cells.
    EXPECT_EQ(columna("Personalizado", "Madre"), QStringList({" -", "Madre Uno"}));
    EXPECT_EQ(columna("Personalizado", "[Fecha último parto]"), QStringList({"2/05/2024", "-"}));
    EXPECT_EQ(columna("Personalizado", "[Número último parto]"), QStringList({"1", "-"}));
    // The weighing of 1 June wins over the one of 1 May, and the unweighed calf gets "-".
    EXPECT_EQ(columna("Personalizado", "UltimoPeso"), QStringList({"43.25", "-"}));
    EXPECT_EQ(columna("Personalizado", "Columna_para_anotaciones"),
              QStringList({".                            .", ".                            ."}));
    // 'Calculado' must not be left in the table as if it were a category.
    for (const QString& categoria : columna("Personalizado", "Categoria"))
        EXPECT_NE(categoria, "Calculado");
}

// The table holds what the saved query over the views gives, row for row
// and type for type, with the views' ties: two calvings one day give the
// higher number, two weighings one day the heavier, entered first; an animal
// without either gets nulls, and a gone animal's rows are never read.
TEST_F(ListadoPersonalizado, LasUltimasFilasSonLasDeLasVistas)
{
    const qint32 vaca = presente("Vaca", true, QDate(2019, 1, 1));
    const qint32 otra = presente("Otra", true, QDate(2019, 2, 1));
    const qint32 macho = presente("Macho", false, QDate(2022, 1, 1));
    // Created without the present mark, so her later calving and weighing must not appear in any
    // row.
    const qint32 ida = animal("Ida", true, QDate(2019, 3, 1));
    // For the first cow the result is 2024-03-01 with number 3: it beats number 2 of the same day.
    // The later row numbered 0 and the row without a date are passed over.
    const char* partos =
        "INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES "
        "(?1, 3, '2024-03-01', 30), (?1, 2, '2024-03-01', 20), (?1, 1, '2023-02-01', 10), (?1, 0, '2024-05-01', 40), "
        "(?1, 4, NULL, 50), (?2, 1, '2022-01-01', 60), (?3, 9, '2024-06-01', 70)";
    finca->ejecutar(QString::fromUtf8(partos), {vaca, otra, ida});
    // 41.5 beats 40 on the same day, and the 99 without a date does not count. '38,5' is text and
    // must reach the table as text.
    const char* pesajes =
        "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES "
        "(?1, '2024-04-02', 41.5), (?1, '2024-04-02', 40), (?1, '2024-01-01', 39), (?1, NULL, 99), "
        "(?2, '2024-02-02', '38,5'), (?3, '2024-06-01', 80)";
    finca->ejecutar(QString::fromUtf8(pesajes), {vaca, otra, ida});

    EleccionPersonalizado e = eleccion(3, {}, {{"Nombre", false}, {"Fecha último parto", false},
                                               {"Número último parto", false}, {"UltimoPeso", false},
                                               {"FechaUltimoPesaje", false}});
    ASSERT_TRUE(GenerarListadoPersonalizado(e, {})) << mensajes().join("|").toStdString();
    // Each row's cells as SQL literals, which show the stored type too.
    auto filas = [&](const QString& desde) {
        QStringList r;
        // quote() turns a null into the word NULL; without it, one null cell would make the whole
        // joined row null.
        db::Statement st = finca->conexion()->prepare(
            "SELECT quote(Animal) || '|' || quote([Fecha último parto]) || '|' || quote([Número último parto]) || '|' || "
            "quote(UltimoPeso) || '|' || quote(FechaUltimoPesaje) FROM " + desde);
        while (st.next())
            r << st.value(0).toString();
        return r;
    };
    // Sorting by rowid gives the rows in the order they were inserted, which must be the order of
    // the query too.
    const QStringList tabla = filas("PersonalizadoTemp ORDER BY rowid");
    EXPECT_EQ(tabla, filas(kConsultaPersonalizado));
    EXPECT_EQ(tabla, QStringList({QString("%1|'2024-03-01'|3|41.5|'2024-04-02'").arg(vaca),
                                  QString("%1|'2022-01-01'|1|'38,5'|'2024-02-02'").arg(otra),
                                  QString("%1|NULL|NULL|NULL|NULL").arg(macho)}))
        << tabla.join("\n").toStdString();
}

TEST_F(ListadoPersonalizado, GuardaSoloDesdeElUltimoPasoYConNombre)
{
    presente("Vaca", true, QDate(2020, 1, 1));
    // No level, no tick: the bare stored text.
    EleccionPersonalizado e = eleccion(4, {}, {{"Nombre", false}});
    e.guardar = true;
    e.nombre = "simple";
    ASSERT_TRUE(GenerarListadoPersonalizado(e, {}));
    EXPECT_EQ(guardado("simple"), "SELECT [Animal], [Nombre] FROM PersonalizadoTemp;");

    // Step 3 with the box ticked stores nothing.
    e.paso = 3;
    // The flag is still set, so only the step prevents storing; a new name would show up as a
    // second entry.
    e.nombre = "otro";
    ASSERT_TRUE(GenerarListadoPersonalizado(e, {}));
    EXPECT_EQ(ListadosGuardados(), QStringList({"simple"}));

    // Step 4 without a name: the box, nothing built, and the last build's
    // work tables gone with the attempt.
    ASSERT_TRUE(finca->conexion()->hasTable("PersonalizadoTemp"));
    e.paso = 4;
    e.nombre.clear();
    EXPECT_FALSE(GenerarListadoPersonalizado(e, {}));
    // Exactly one box so far also shows that the two successful builds raised none.
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes().back().titulo, "Debe indicar un nombre");
    EXPECT_FALSE(finca->conexion()->hasTable("Personalizado"));
    EXPECT_FALSE(finca->conexion()->hasTable("PersonalizadoTemp"));

    // Nothing ticked on step 1.
    e.paso = 3;
    // Builds again so that the work tables exist; their absence at the end is then the doing of
    // the attempt with nothing ticked.
    ASSERT_TRUE(GenerarListadoPersonalizado(e, {}));
    EleccionPersonalizado vacia;
    vacia.paso = 1;
    // The column is offered but not ticked, which counts as an empty choice.
    vacia.columnas = {{"Nombre", false}};
    EXPECT_FALSE(GenerarListadoPersonalizado(vacia, {}));
    EXPECT_EQ(dialogos.mensajes().back().titulo, "Opción inválida");
    EXPECT_EQ(dialogos.mensajes().back().icono, Dialogos::vbCritical);
    EXPECT_FALSE(finca->conexion()->hasTable("Personalizado"));
    EXPECT_FALSE(finca->conexion()->hasTable("PersonalizadoTemp"));
}

// A refused name stores nothing and leaves the work query as it was; the
// work tables went at the start of the attempt.
TEST_F(ListadoPersonalizado, UnNombreRefusadoNoGuardaNadaYLasTablasYaNoEstan)
{
    presente("Vaca", true, QDate(2020, 1, 1));
    EleccionPersonalizado e = eleccion(4, {}, {{"Nombre", true}});
    e.guardar = true;
    e.nombre = "vacas";
    ASSERT_TRUE(GenerarListadoPersonalizado(e, {}));
    // The refused attempts below ask for other columns, Sexo and Edad, so a rewritten work query
    // would differ from this text.
    const QString consulta = finca->escalar("SELECT sql FROM sqlite_master WHERE name = 'sb_Personalizado_tmp'").toString();

    // "Vacas" collides with the stored "vacas" because case does not make a name different. A
    // point, a bracket and a leading blank are refused as characters.
    const struct {
        const char* nombre;
        const char* titulo;
    } casos[] = {
        {"Vacas", "El listado ya existe"},
        {"a.b", "El Nombre Especificado Incluye Caracteres No Válidos"},
        {"x]", "El Nombre Especificado Incluye Caracteres No Válidos"},
        {" x", "El Nombre Especificado Incluye Caracteres No Válidos"},
    };
    for (const auto& c : casos) {
        EleccionPersonalizado otra = eleccion(4, {"Sexo"}, {{"Edad", true}});
        otra.guardar = true;
        otra.nombre = QString::fromUtf8(c.nombre);
        EXPECT_FALSE(GenerarListadoPersonalizado(otra, {})) << c.nombre;
        EXPECT_EQ(dialogos.mensajes().back().titulo, QString::fromUtf8(c.titulo)) << c.nombre;
        EXPECT_EQ(ListadosGuardados(), QStringList({"vacas"})) << c.nombre;
        EXPECT_FALSE(finca->conexion()->hasTable("Personalizado")) << c.nombre;
        EXPECT_FALSE(finca->conexion()->hasTable("PersonalizadoTemp")) << c.nombre;
        EXPECT_EQ(finca->escalar("SELECT sql FROM sqlite_master WHERE name = 'sb_Personalizado_tmp'").toString(), consulta);
    }
    // The first box belongs to the first case, so the successful build before the loop raised
    // none. The text quotes the name as typed, not as stored.
    EXPECT_EQ(dialogos.mensajes().front().texto, "Ya existe un listado con el \r\nnombre \"Vacas\".\r\nElija un nombre diferente");
}

// "Terminar" on step 0 with no stored listing chosen looks for a stored
// query that is not there; a stored listing naming a column the catalogue
// no longer has, or none, makes a query that cannot be built. Each failure
// goes to the central handler and nothing is built.
TEST_F(ListadoPersonalizado, UnListadoGuardadoQueNoSePuedeConstruirVaAlManejador)
{
    presente("Vaca", true, QDate(2020, 1, 1));
    EleccionPersonalizado e = eleccion(1, {}, {{"Nombre", true}});
    // This build creates Personalizado, so its absence after the first case shows that a failed
    // attempt removes the earlier table.
    ASSERT_TRUE(GenerarListadoPersonalizado(e, {}));
    // Color is not a column of the catalogue; the listing below has nothing but Animal, which does
    // not count as a column.
    AlmacenarListado("viejo", "SELECT [Animal], [Nombre], [Color] FROM PersonalizadoTemp;");
    AlmacenarListado("vacio", "SELECT [Animal] FROM PersonalizadoTemp;");
    // The report tells where each one stops: the first three names have no stored query to read,
    // while the last two are found and fail when their query is composed.
    const struct {
        const char* listado;
        const char* informe;
    } casos[] = {
        {"", "frmListados.GenerarPersonalizadoAlmacenado"},
        {"(No hay listados personalizados)", "frmListados.GenerarPersonalizadoAlmacenado"},
        {"borrado", "frmListados.GenerarPersonalizadoAlmacenado"},
        {"viejo", "frmListados.GenerarConsultaPersonalizado"},
        {"vacio", "frmListados.GenerarConsultaPersonalizado"},
    };
    for (const auto& c : casos) {
        QStringList informes;
        // The observer refers to the list of this turn and is removed before that list goes out of
        // scope.
        ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
        EleccionPersonalizado r;
        EXPECT_FALSE(GenerarListadoPersonalizado(r, QString::fromUtf8(c.listado))) << c.listado;
        ControlErrores::setObservador(nullptr);
        // One failure must give exactly one report, so it may not be reported again on the way up.
        EXPECT_EQ(informes, QStringList({QString::fromUtf8(c.informe)})) << c.listado;
        EXPECT_FALSE(finca->conexion()->hasTable("Personalizado")) << c.listado;
    }
    // These failures must not be turned into message boxes with advice for the user.
    for (const auto& m : dialogos.mensajes())
        EXPECT_FALSE(m.texto.startsWith("Seleccione un listado") || m.texto.contains("no tiene columnas")) << m.texto.toStdString();
}

TEST_F(ListadoPersonalizado, LaListaDelAsistenteYElBorrado)
{
    // With nothing stored, the list holds one fixed entry instead of being empty.
    EXPECT_EQ(ListadosAnteriores(), QStringList({kSinListadosPersonalizados}));
    // A query stored as "P_..." is none of the wizard's: its listings begin "p_".
    FarmHandles::database()->SaveQueryText("P_x", "SELECT [Animal], [Nombre] FROM PersonalizadoTemp;");
    EXPECT_EQ(ListadosAnteriores(), QStringList({kSinListadosPersonalizados}));
    AlmacenarListado("b", "SELECT [Animal], [Nombre] FROM PersonalizadoTemp;");
    AlmacenarListado("a", "SELECT [Animal], [Nombre] FROM PersonalizadoTemp;");
    // "b" was stored first, so the names come back sorted and without their prefix.
    EXPECT_EQ(ListadosAnteriores(), QStringList({"a", "b"}));
    // This row belongs to the listing by its plain name, without "p_"; deleting the listing must
    // take it along.
    finca->ejecutar("INSERT INTO GruposPersonalizado (Listado, Campo) VALUES ('a', 'Nombre')");
    ASSERT_TRUE(EliminarListado("a"));
    EXPECT_EQ(ListadosAnteriores(), QStringList({"b"}));
    EXPECT_EQ(finca->contar("GruposPersonalizado"), 0);
}

}  // namespace
