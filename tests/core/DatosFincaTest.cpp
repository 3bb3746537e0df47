// Settings, farm data, tombstones, the synchronisation bookkeeping and the
// table catalogue, through a real farm file made from the template.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "QtPrinters.h"

#include "core/CDatosCentralizacion.h"
#include "core/CDatosFinca.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/PasswordHash.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/basSincronizador.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/DaoDatabase.h"
#include "core/db/DaoRecordset.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <utility>

using fincaprueba::FincaAbierta;

namespace {

// One fixed instant against which the stamp checks compare for equality. It has whole seconds, so
// a stamp stored as text can come back equal to it.
const QDateTime kAhora(QDate(2024, 5, 17), QTime(10, 30, 0));

// Holds the program's clock still for the length of a test: the constructor pins it and the
// destructor hands it back, also when an ASSERT leaves the test early. A test may call
// Reloj::Fijar again to move time on; the destructor releases that later pin just the same.
// Without the release, tests that run afterwards would keep reading May 2024.
class RelojFijo {
public:
    RelojFijo() { Reloj::Fijar(kAhora); }
    ~RelojFijo() { Reloj::Liberar(); }
};

// ---------------------------------------------------------------- catalogue

struct CasoCatalogo {
    // May lie outside the catalogue on purpose: -1 and 126 are the numbers just before and just
    // after it.
    int indice;
    // The name the table synchronises under; empty when the number has none.
    const char* nombre;
    // The table in the farm file. It can differ from the name, as with 81, which synchronises as
    // ListaPotrero but is stored in Potreros.
    const char* tabla;
};

// Carries one catalogue number per test instance, so a wrong entry fails alone and the others
// still run.
class Catalogo : public ::testing::TestWithParam<CasoCatalogo> {};

// Name and table are two separate lookups and are checked apart, because one can be empty without
// the other: 59 has a table and no name, 60 has neither. A number outside the range must answer
// two empty strings, not fail.
TEST_P(Catalogo, NameAndLocalTableOfANumber)
{
    const CasoCatalogo c = GetParam();
    EXPECT_EQ(basSincronizador::NombreTablaSincronizacion(c.indice), QString::fromLatin1(c.nombre));
    EXPECT_EQ(basSincronizador::TablaLocal(c.indice), QString::fromLatin1(c.tabla));
}

INSTANTIATE_TEST_SUITE_P(Sincronizador, Catalogo,
                         ::testing::Values(CasoCatalogo{0, "Abortos", "Abortos"},
                                           CasoCatalogo{43, "DatosFinca", "DatosFinca"},
                                           CasoCatalogo{47, "ParametrosVarios", "ParametrosVarios"},
                                           CasoCatalogo{59, "", "ListaCompradores"},
                                           CasoCatalogo{60, "", ""},
                                           CasoCatalogo{81, "ListaPotrero", "Potreros"},
                                           CasoCatalogo{92, "Pastoreo", "Pastoreo"},
                                           CasoCatalogo{120, "", ""},
                                           CasoCatalogo{124, "Usuario", "Usuario"},
                                           CasoCatalogo{125, "ParamValor", "ParamValor"},
                                           CasoCatalogo{-1, "", ""},
                                           CasoCatalogo{126, "", ""}));

// Walks the whole catalogue against a real farm file, so a table or GUID column renamed in the
// template but not in the catalogue, or the other way round, shows up here.
TEST(Sincronizador, EveryNamedTableExistsInTheTemplateWithItsGuidColumn)
{
    FincaAbierta finca;
    // Counts the numbers that have a table. The total is checked at the end, since the loop skips
    // empty entries and would not notice a table dropped from the catalogue.
    int nombradas = 0;
    for (int i = basSincronizador::kPrimerIndice; i <= basSincronizador::kUltimoIndice; ++i) {
        const QString tabla = basSincronizador::TablaLocal(i);
        // A number without a table has no columns to look up, so it is left out of the count and
        // of the checks below.
        if (tabla.isEmpty())
            continue;
        ++nombradas;
        // Stops the test instead of going on, because the column check that follows means nothing
        // for a table that is not there.
        ASSERT_TRUE(finca.conexion()->hasTable(tabla)) << i << " " << tabla.toStdString();
        const QStringList columnas = finca.conexion()->columnNames(tabla);
        // Case is ignored because SQLite does not distinguish case in column names either.
        EXPECT_TRUE(columnas.contains(basSincronizador::ColumnaGuid(i), Qt::CaseInsensitive))
            << tabla.toStdString() << " lacks " << basSincronizador::ColumnaGuid(i).toStdString();
        // The milk buyers have a table but no name: nothing of theirs is sent.
        const QString nombre = basSincronizador::NombreTablaSincronizacion(i);
        // The way back from name to number must land on the same index, which also proves that no
        // two named tables share a name. For 59 the name is empty, and looking up an empty name
        // must give -1, not the first nameless entry.
        EXPECT_EQ(basSincronizador::IndicePorNombre(nombre), nombre.isEmpty() ? -1 : i);
        // Checked in both directions: 59 has no name, and every other number with a table has one.
        EXPECT_EQ(nombre.isEmpty(), i == 59) << i;
    }
    // The numbers 0 to 125 make 126 entries, so 112 must have a table. Adding a table to the
    // catalogue or retiring one means changing this sum.
    EXPECT_EQ(nombradas, 126 - 14);  // the fourteen the program keeps no table for
}

// ----------------------------------------------------------------- settings

// Each typed getter, its answer shown as text: "" for no value.
struct CasoAjuste {
    // Shown when a check fails, since the loop over the settings would otherwise not tell which
    // one it was.
    const char* nombre;
    // Hides the getter's own return type behind text, so getters of numbers, dates, switches and
    // strings fit in one list.
    std::function<QString(db::Connection&)> leer;
    // The text expected when the table has no row for the setting.
    const char* porDefecto;
};

// The overload is chosen by the getter's return type, so a getter that changes type picks another
// one without touching the list. An absent value becomes a null QString, which compares equal to
// "". A whole double prints without decimals: 150.0 gives "150", and 147.5 gives "147.5".
QString texto(const std::optional<double>& v) { return v ? QString::number(*v) : QString(); }
QString texto(const std::optional<qint64>& v) { return v ? QString::number(*v) : QString(); }
// ISO form keeps day and month apart: 5 March 2024 reads "2024-03-05", whichever way round the
// stored text had them.
QString texto(const std::optional<QDate>& v) { return v ? v->toString(Qt::ISODate) : QString(); }
// A switch has no "no value" answer, so an unset one shows as "no" and not as empty text.
QString texto(bool v) { return v ? QStringLiteral("sí") : QStringLiteral("no"); }
QString texto(int v) { return QString::number(v); }
// Passes text through, so that the macros below can wrap any getter in the same call.
QString texto(const QString& v) { return v; }

// The getter's name is used twice: as the text of the case and as the static function the lambda
// calls. The lambda captures nothing, so it can live in the static list and run against whichever
// farm's connection it is given.
#define AJUSTE(n) CasoAjuste{#n, [](db::Connection& c) { return texto(CParametrosVarios::n(c)); }, ""}
// The same for a getter with a default of its own; d is that default as texto writes it, for
// example "54" for a number or "no" for a switch.
#define AJUSTE_D(n, d) CasoAjuste{#n, [](db::Connection& c) { return texto(CParametrosVarios::n(c)); }, d}

// Built once at the first call and handed out by reference. A new typed getter has to be added
// here by hand to have its default checked.
const std::vector<CasoAjuste>& ajustes()
{
    static const std::vector<CasoAjuste> v = {
        AJUSTE(DiasGestacion), AJUSTE(TipoIdentificacion), AJUSTE(IdentificacionAlterna),
        AJUSTE(MargenPesoAjustado), AJUSTE(PesoNacimientoMachos), AJUSTE(PesoNacimientoHembras),
        AJUSTE(DiasPrimerPeso), AJUSTE(PDefectoMachos), AJUSTE(PDefectoHembras), AJUSTE(Valorizacion),
        AJUSTE(EdadAptaNovillas), AJUSTE(CostoProdLitro), AJUSTE(PrecioVentaLitro),
        AJUSTE(CostoProdKgCarne), AJUSTE(PrecioVentaKgCarne), AJUSTE(EdadAjustePeso),
        AJUSTE_D(GrabarMovimientosKardex, "no"), AJUSTE_D(UsuarioKardex, "no"), AJUSTE_D(SemenEnKardex, "no"),
        AJUSTE_D(EmbrionesEnKardex, "no"), AJUSTE(ZoomPotrero), AJUSTE_D(MapaAlIniciarPrograma, "no"),
        AJUSTE(RegistrarReabsorcionAutomatico), AJUSTE(RegistrarAbortoAutomatico), AJUSTE(Imagen), AJUSTE(TextoTitulo),
        AJUSTE_D(VerEncabezados, "3"), AJUSTE(FechaUltimaCopiaExterna), AJUSTE(PuertoSensor), AJUSTE(PuertoBascula),
        AJUSTE_D(TiempoEsperaSensor, "2"), AJUSTE(ConstruccionBase), AJUSTE_D(PonerPrefijos, "no"),
        AJUSTE(ServidorCorreoInsumo), AJUSTE(UsuarioCorreoInsumo), AJUSTE(PasswordCorreoInsumo),
        AJUSTE(URLMultifinca), AJUSTE_D(FilasPorListado, "54"), AJUSTE_D(DiasCorreoLimiteInsumo, "3"),
    };
    return v;
}

// Separates answering a default from storing it. Emptying the table first means that any row found
// at the end was written by a getter.
TEST(ParametrosVarios, EveryKeyReadsItsDefaultWhenMissingAndOnlyPeriodoIsStored)
{
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("DELETE FROM ParametrosVarios"));
    // Created after the DELETE, because an object reads the table when it is constructed and would
    // otherwise hold the template's settings.
    CParametrosVarios p;
    for (const CasoAjuste& c : ajustes())
        EXPECT_EQ(c.leer(*finca.conexion()), QString::fromLatin1(c.porDefecto)) << c.nombre;
    // Unlike the getters of the list, this one writes: asking for the value with no row present
    // stores the default "6".
    EXPECT_EQ(p.PeriodoCostoPromedio(), QStringLiteral("6"));
    // 19 is written back; the other defaults are answers only.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre='PeriodoCostoPromedio'")).toString(),
              QStringLiteral("6"));
    // Covers the loop above as well: had one of those getters stored its default, the count would
    // be more than 1.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ParametrosVarios")).toInt(), 1);
}

// One reading for every typed getter: an empty or missing value is the
// default, a number takes a decimal comma, and a value the getter cannot
// read is the default too, never a truncated number.
TEST(ParametrosVarios, TypedGettersReadStoredTextOneWay)
{
    FincaAbierta finca;
    // One stored text and the answer expected from one getter.
    struct Caso {
        const char* nombre;
        const char* ajuste;
        // Keeps two situations apart that must read alike: std::nullopt leaves the table without
        // the row, while "" stores a row with an empty value.
        std::optional<const char*> valor;  // empty: no row
        std::function<QString(db::Connection&)> leer;
        const char* esperado;
    };
    // One getter per kind of answer: number without default, number with default, whole number,
    // switch, date and text. They share the signature of Caso::leer, so each row below names its
    // reader directly.
    const auto gestacion = [](db::Connection& c) { return texto(CParametrosVarios::DiasGestacion(c)); };
    const auto filas = [](db::Connection& c) { return texto(CParametrosVarios::FilasPorListado(c)); };
    const auto tipo = [](db::Connection& c) { return texto(CParametrosVarios::TipoIdentificacion(c)); };
    const auto semen = [](db::Connection& c) { return texto(CParametrosVarios::SemenEnKardex(c)); };
    const auto copia = [](db::Connection& c) { return texto(CParametrosVarios::FechaUltimaCopiaExterna(c)); };
    const auto titulo = [](db::Connection& c) { return CParametrosVarios::TextoTitulo(c); };
    // The same text can read differently by getter. " 147,5 " loses its blanks and takes the
    // comma, giving 147.5; "40,5" for a row count lies halfway between 40 and 41 and goes to the
    // even 40; "2,5" for TipoIdentificacion is not rounded but counts as unreadable, so it answers
    // no value. "40 filas" gives the default 54 and not 40, and text keeps its outer blanks.
    const Caso casos[] = {
        {"número", "DiasGestacion", "150", gestacion, "150"},
        {"coma decimal", "DiasGestacion", " 147,5 ", gestacion, "147.5"},
        {"punto decimal", "DiasGestacion", "147.5", gestacion, "147.5"},
        {"vacío sin defecto", "DiasGestacion", "", gestacion, ""},
        {"sin fila sin defecto", "DiasGestacion", std::nullopt, gestacion, ""},
        {"texto no numérico", "DiasGestacion", "ciento cincuenta", gestacion, ""},
        {"número con defecto", "FilasPorListado", "40", filas, "40"},
        {"vacío toma el defecto", "FilasPorListado", "", filas, "54"},
        {"sin fila toma el defecto", "FilasPorListado", std::nullopt, filas, "54"},
        {"coma redondea al par", "FilasPorListado", "40,5", filas, "40"},
        {"ilegible toma el defecto", "FilasPorListado", "40 filas", filas, "54"},
        {"entero", "TipoIdentificacion", "2", tipo, "2"},
        {"entero con decimales no es entero", "TipoIdentificacion", "2,5", tipo, ""},
        {"interruptor encendido", "SemenEnKardex", "SI", semen, "sí"},
        {"interruptor apagado", "SemenEnKardex", "NO", semen, "no"},
        {"interruptor vacío", "SemenEnKardex", "", semen, "no"},
        {"fecha ISO", "FechaUltimaCopiaExterna", "2024-03-05", copia, "2024-03-05"},
        {"fecha corta", "FechaUltimaCopiaExterna", "05/03/2024", copia, "2024-03-05"},
        {"fecha ilegible", "FechaUltimaCopiaExterna", "ayer", copia, ""},
        {"texto tal cual", "TextoTitulo", " La 'Loma' ", titulo, " La 'Loma' "},
    };
    for (const Caso& caso : casos) {
        // Adds the case's description to a failure, which would otherwise point at the same EXPECT
        // line for every row.
        SCOPED_TRACE(caso.nombre);
        const QString nombre = QString::fromLatin1(caso.ajuste);
        // Several cases use the same setting, and the template can bring a row of its own.
        // Clearing it first leaves exactly the row this case inserts, or none for the "sin fila"
        // cases.
        finca.ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = ?"), {nombre});
        if (caso.valor)
            finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES (?, ?)"),
                           {nombre, QString::fromUtf8(*caso.valor)});
        // Read as UTF-8 because "sí" has an accent; as Latin-1 its two bytes would become two
        // characters and the comparison would fail.
        EXPECT_EQ(caso.leer(*finca.conexion()), QString::fromUtf8(caso.esperado));
    }
}

// A caller's transaction sees its own uncommitted setting; a rollback leaves
// the getter reading the file as it was.
TEST(ParametrosVarios, TypedGettersReadTheCallersTransaction)
{
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    auto c = finca.conexion();
    {
        // Never committed, so leaving the block rolls the setting back through the destructor.
        db::Transaction t(c);
        CParametrosVarios::Escribir(*c, QStringLiteral("DiasGestacion"), QStringLiteral("152"));
        // The getter runs on the connection that holds the transaction and so sees 152 before it
        // is committed. A value cached from before, or read over another connection, would not
        // show it.
        EXPECT_EQ(CParametrosVarios::DiasGestacion(*c), 152.0);
    }
    // With the template's row deleted beforehand, the rollback leaves no row at all, and
    // DiasGestacion has no default to put in its place.
    EXPECT_FALSE(CParametrosVarios::DiasGestacion(*c).has_value());
}

TEST(ParametrosVarios, StoredValuesAreReadBackAndEmptyValueReadsEmpty)
{
    FincaAbierta finca;
    // Clears a possible template row for the key, so that the INSERT below leaves one value and
    // not two to choose from.
    finca.ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150'), "
                                  "('FilasPorListado', '40'), ('UsuarioKardex', NULL)"));
    CParametrosVarios p;
    EXPECT_EQ(p.Valor(QStringLiteral("DiasGestacion")), QStringLiteral("150"));
    EXPECT_EQ(p.Valor(QStringLiteral("FilasPorListado")), QStringLiteral("40"));
    // A row whose value is NULL reads like an empty one; it must neither fail nor hide the rows
    // beside it.
    EXPECT_EQ(p.Valor(QStringLiteral("UsuarioKardex")), QString());
    EXPECT_EQ(p.Valor(QStringLiteral("TipoIdentificacion")), QStringLiteral("1"));  // a template row
}

// Follows one setting through its two saves. The first inserts a row with a GUID and a creation
// stamp; the second must find that row by name and change it in place, because the GUID is what
// identifies the record from then on.
TEST(ParametrosVarios, SaveAddsOneRowThenUpdatesItStampingAndKeepingItsGuid)
{
    RelojFijo reloj;
    FincaAbierta finca;
    CParametrosVarios p;
    ASSERT_TRUE(p.GuardarParametro(CParametrosVarios::kUsuarioKardex, QStringLiteral("NO")));
    const QString guid = finca.escalar(QStringLiteral("SELECT GuidFincaParametro FROM ParametrosVarios WHERE Nombre='UsuarioKardex'")).toString();
    // Braces, upper-case hexadecimal, a 4 as the version digit and 8, 9, A or B as the variant
    // digit: a random version 4 GUID.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$"))
                    .match(guid).hasMatch()) << guid.toStdString();
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Creado FROM ParametrosVarios WHERE Nombre='UsuarioKardex'")).toDateTime(), kAhora);

    // Moved on a day so that the stamp of the second save cannot be mistaken for that of the
    // first.
    Reloj::Fijar(kAhora.addDays(1));
    ASSERT_TRUE(p.GuardarParametro(CParametrosVarios::kUsuarioKardex, QStringLiteral("SI")));
    EXPECT_EQ(p.Valor(QStringLiteral("UsuarioKardex")), QStringLiteral("SI"));
    // One row after two saves shows that the second one updated. A second row would leave the
    // reader with two values for one name.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ParametrosVarios WHERE Nombre='UsuarioKardex'")).toInt(), 1);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Modificado FROM ParametrosVarios WHERE Nombre='UsuarioKardex'")).toDateTime(),
              kAhora.addDays(1));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT GuidFincaParametro FROM ParametrosVarios WHERE Nombre='UsuarioKardex'")).toString(), guid);
}

TEST(ParametrosVarios, ValueWithQuotesIsStoredAsTyped)
{
    FincaAbierta finca;
    CParametrosVarios p;
    // Single quotes, double quotes, a semicolon and a comment mark: each would end or change the
    // statement if the value were pasted into its text instead of being bound.
    const QString raro = QStringLiteral("O'Brien \"x\"; DROP TABLE Animales; --");
    ASSERT_TRUE(p.GuardarParametro(CParametrosVarios::kGrabarMovimientosKardex, raro));
    // Read through a new object, which takes the value from the file; p would answer from what it
    // keeps in memory.
    EXPECT_EQ(CParametrosVarios().Valor(QStringLiteral("GrabarMovimientosKardex")), raro);
    EXPECT_TRUE(finca.conexion()->hasTable(QStringLiteral("Animales")));
}

TEST(ParametrosVarios, SharedInstanceIsReadOnceAndANewObjectSeesDirectWrites)
{
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    // The first call loads the settings, so it must come before the INSERT: the test depends on
    // the shared object having read the table without the row.
    CParametrosVarios& compartido = CParametrosVarios::Instancia();
    EXPECT_EQ(&compartido, &CParametrosVarios::Instancia());
    finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '148')"));
    // Still empty, because a statement run directly on the connection does not pass through the
    // shared object. Code that writes this way has to call LiberarInstancia before reading the new
    // value there.
    EXPECT_EQ(CParametrosVarios::Instancia().Valor(QStringLiteral("DiasGestacion")), QString());
    EXPECT_EQ(CParametrosVarios().Valor(QStringLiteral("DiasGestacion")), QStringLiteral("148"));
}

TEST(ParametrosVarios, SharedInstanceFollowsTheFarmThatIsOpen)
{
    {
        // Gives the first farm the value 150 and the second one none, so that an answer carried
        // over from the first farm would be noticed.
        FincaAbierta primera;
        primera.ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
        primera.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150')"));
        EXPECT_EQ(CParametrosVarios::Instancia().Valor(QStringLiteral("DiasGestacion")), QStringLiteral("150"));
        // The farm is changed through the handles while the fixture object still exists, the way
        // the program does it when another file is opened.
        FarmHandles::closeFarm();
        FarmHandles::openFarm(fincaprueba::copiarPlantilla(QStringLiteral("otra.fin")));
        // Goes to the farm that is open now, which is no longer the one the fixture opened.
        fincaprueba::conexion().execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
        // Nothing was released by hand in between: the change of farm alone has to make the shared
        // object load again.
        EXPECT_EQ(CParametrosVarios::Instancia().Valor(QStringLiteral("DiasGestacion")), QString());
    }
}

// Follows a section password from saving to checking. GuardarParametro turns this code's value
// into a hash before it is stored, and VerificarPassword compares against that hash, so the text
// itself is not found in the file.
TEST(ParametrosVarios, SectionPasswordIsStoredAsAHashAndVerifiedThroughIt)
{
    FincaAbierta finca;
    CParametrosVarios p;
    ASSERT_TRUE(p.GuardarParametro(CParametrosVarios::kPasswordEconomia, QStringLiteral("Secreto1")));
    // Taken straight from the table, since the check is about what the file holds and not about
    // what the object answers.
    const QString crudo = finca.escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre='PasswordEconomia'")).toString();
    EXPECT_TRUE(PasswordHash::esHash(crudo));
    EXPECT_FALSE(crudo.contains(QStringLiteral("Secreto1")));
    // A second object, so that the check works from the stored hash and not from anything p
    // remembers of the save.
    CParametrosVarios q;
    EXPECT_TRUE(q.VerificarPassword(CParametrosVarios::kPasswordEconomia, QStringLiteral("Secreto1")));
    // Differs from the saved password only in the case of its first letter, which is enough to be
    // refused.
    EXPECT_FALSE(q.VerificarPassword(CParametrosVarios::kPasswordEconomia, QStringLiteral("secreto1")));
    EXPECT_FALSE(q.VerificarPassword(CParametrosVarios::kPasswordContabilidad, QString()));  // unset never matches
}

TEST(ParametrosVarios, PlainSectionPasswordVerifiesOnceAndIsUpgraded)
{
    FincaAbierta finca;
    // Inserted directly because GuardarParametro would hash it; this is how a row with a plain
    // password looks.
    finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PasswordContabilidad', 'viejo123')"));
    CParametrosVarios p;
    // Does two things: it accepts the plain text and, having matched, replaces the stored value
    // with its hash.
    EXPECT_TRUE(p.VerificarPassword(CParametrosVarios::kPasswordContabilidad, QStringLiteral("viejo123")));
    const QString crudo = finca.escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre='PasswordContabilidad'")).toString();
    EXPECT_TRUE(PasswordHash::esHash(crudo));
    // The replacement must not lock the user out: a fresh object, reading the hash, still accepts
    // the same password.
    EXPECT_TRUE(CParametrosVarios().VerificarPassword(CParametrosVarios::kPasswordContabilidad, QStringLiteral("viejo123")));
}

TEST(ParametrosVarios, UnknownCodeIsRefusedAndNothingWritten)
{
    FincaAbierta finca;
    // Stands in for the message boxes, which would otherwise wait for someone to answer. The guard
    // is declared after it and so is destroyed first, taking the service out of use before the
    // service itself goes.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    // Compared with the count before and not with a fixed number, because the template brings rows
    // of its own.
    const int antes = finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ParametrosVarios")).toInt();
    EXPECT_FALSE(CParametrosVarios().GuardarParametro(7, QStringLiteral("x")));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ParametrosVarios")).toInt(), antes);
}

TEST(ParametrosVarios, SaveFailureIsReportedAndTheObjectKeepsItsValue)
{
    FincaAbierta finca;
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    // The answer given to the message that reports the failed save, queued before the failure
    // happens.
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    // Created while the table still exists, so that reading succeeds and only the save fails.
    CParametrosVarios p;
    finca.ejecutar(QStringLiteral("DROP TABLE ParametrosVarios"));
    EXPECT_FALSE(p.GuardarParametro(CParametrosVarios::kZoomPotrero, QStringLiteral("5")));
    // The object must not take on "5" when the table could not: its value stays what was last
    // read, here empty.
    EXPECT_EQ(p.Valor(QStringLiteral("ZoomPotrero")), QString());
}

// ---------------------------------------------------------------- farm data

TEST(DatosFinca, RoundTripOneRowPerKeyAndMissingOrNullReadEmpty)
{
    RelojFijo reloj;
    FincaAbierta finca;
    CDatosFinca d;
    EXPECT_EQ(d.NombreFinca(), QString());
    ASSERT_TRUE(d.Guardar(QStringLiteral("txtNomFinca"), QStringLiteral("La Esperanza")));
    // Saving the same key again replaces the value; the count below must stay at one row.
    ASSERT_TRUE(d.Guardar(QStringLiteral("txtNomFinca"), QStringLiteral("Los Álamos")));
    ASSERT_TRUE(d.Guardar(QStringLiteral("txtPassword"), QStringLiteral("clave web")));
    // Leaves Valor out, so the row exists with NULL in it, which is different from having no row
    // and must read the same.
    finca.ejecutar(QStringLiteral("INSERT INTO DatosFinca (Control) VALUES ('cboDepto')"));
    finca.ejecutar(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('chkPozo', '0'), ('chkRio', '-1')"));

    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM DatosFinca WHERE Control='txtNomFinca'")).toInt(), 1);
    EXPECT_FALSE(finca.escalar(QStringLiteral("SELECT GuidFincaDatoBasico FROM DatosFinca WHERE Control='txtNomFinca'")).toString().isEmpty());

    CDatosFinca e;
    EXPECT_EQ(e.NombreFinca(), QStringLiteral("Los Álamos"));
    EXPECT_EQ(e.Password(), QStringLiteral("clave web"));  // recoverable: it is a credential for the service
    EXPECT_EQ(e.Departamento(), QString());
    // The check boxes are stored as numbers and answered as words: "0" gives "No" and "-1" gives
    // "Si".
    EXPECT_EQ(e.AguaPozo(), QStringLiteral("No"));
    EXPECT_EQ(e.AguaRio(), QStringLiteral("Si"));
    EXPECT_EQ(e.AguaOtras(), QStringLiteral("Si"));  // missing counts as not "0"
}

// --------------------------------------------------------------- tombstones

TEST(Tombstones, GuidIsVersion4InEveryRequestedForm)
{
    // No braces in the pattern: called without arguments, the function returns the bare 36
    // characters.
    const QRegularExpression forma(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    const QString g = basFunciones::GenerarGuid();
    EXPECT_TRUE(forma.match(g).hasMatch()) << g.toStdString();
    const QString l = basFunciones::GenerarGuid(true, true);
    // 36 characters and the two braces.
    EXPECT_EQ(l.size(), 38);
    EXPECT_TRUE(l.startsWith(u'{') && l.endsWith(u'}'));
    EXPECT_EQ(l, l.toLower());
    // Two calls in a row must differ, which rules out a value kept from the first call or taken
    // from a clock that has not moved.
    EXPECT_NE(basFunciones::GenerarGuid(), basFunciones::GenerarGuid());
}

// Only the "{guid {...}}" wrapping is removed. Text that does not have it comes back unchanged,
// even when it is no GUID at all, so callers cannot use this function to find out whether a text
// is one.
TEST(Tombstones, NormalizarGuidTable)
{
    const std::vector<std::pair<QString, QString>> casos = {
        {"{guid {ABC-1}}", "{ABC-1}"},
        {"{ABC-1}", "{ABC-1}"},
        {"", ""},
        {"sin llaves", "sin llaves"},
    };
    for (const auto& [entrada, salida] : casos)
        EXPECT_EQ(basFunciones::NormalizarGuid(entrada), salida) << entrada.toStdString();
}

TEST(Tombstones, RegistrarEliminacionNormalisesTheCallersGuidAndWritesOneRow)
{
    RelojFijo reloj;
    FincaAbierta finca;
    // Both values of tipo must be accepted. The digit also goes into the GUID, so the two rounds
    // leave two different rows.
    for (int tipo : {0, 1}) {
        QString guid = QStringLiteral("{guid {11111111-2222-4333-8444-55555555555%1}}").arg(tipo);
        // The GUID is passed by reference and comes back without its wrapping, so what the caller
        // holds afterwards is the same text that was stored and the query below can find the row
        // by it.
        ASSERT_TRUE(basFunciones::RegistrarEliminacion(124, guid, tipo));
        EXPECT_EQ(guid, QStringLiteral("{11111111-2222-4333-8444-55555555555%1}").arg(tipo));
        EXPECT_EQ(finca.escalar(QStringLiteral("SELECT NombreTabla FROM RegistroEliminado WHERE GuidRegistro = ?"), {guid}).toString(),
                  QStringLiteral("Usuario"));
    }
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT FechaModificacion FROM RegistroEliminado LIMIT 1")).toDateTime(), kAhora);
    QString sinTabla = QStringLiteral("{X}");
    // 59 has a table but no synchronisation name, so there is nothing to write in NombreTabla and
    // the call answers false.
    EXPECT_FALSE(basFunciones::RegistrarEliminacion(59, sinTabla, 1));
    // The two rows of the loop; the refused call added none.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado")).toInt(), 2);
}

TEST(Tombstones, DeleteWritesATombstonePerRowInTheSameTransaction)
{
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("INSERT INTO Lana (IDAnimal, Fecha) VALUES (7, '2024-01-01'), (7, '2024-02-01'), (8, '2024-01-01')"));
    // 56 is the catalogue number of Lana. The condition goes with a bound value, and the result is
    // the number of rows deleted: two for animal 7, while the row of animal 8 stays.
    const qint64 n = basFunciones::EliminarConRegistro(finca.conexion(), 56, QStringLiteral("IDAnimal = ?"), {7});
    EXPECT_EQ(n, 2);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM Lana")).toInt(), 1);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla='Lana'")).toInt(), 2);
    // The survivor's GUID has no tombstone.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado r JOIN Lana l ON l.GuidLana = r.GuidRegistro")).toInt(), 0);
}

TEST(Tombstones, FailedDeleteLeavesNeitherTombstonesNorLostRows)
{
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("INSERT INTO Lana (IDAnimal, Fecha) VALUES (7, '2024-01-01')"));
    // The DELETE is refused after the tombstones were written: both go back.
    finca.ejecutar(QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON Lana BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // The error must reach the caller. Had it been swallowed, the caller would take the rows for
    // deleted.
    EXPECT_THROW(basFunciones::EliminarConRegistro(finca.conexion(), 56, QStringLiteral("IDAnimal = ?"), {7}), db::Error);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM Lana")).toInt(), 1);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado")).toInt(), 0);
}

// A row deleted through a recordset (a grid, a dynaset) leaves its tombstone
// too, once, in the delete's transaction.
TEST(Tombstones, RecordsetDeletesWriteTheirTombstoneOnce)
{
    FincaAbierta finca;
    // GUIDs written by hand, so that the tombstones can be matched to their rows by name further
    // down.
    finca.ejecutar(QStringLiteral("INSERT INTO Lana (IDAnimal, Fecha, GuidLana) VALUES (7, '2024-01-01', '{L1}'), "
                                  "(8, '2024-01-01', '{L2}'), (9, '2024-01-01', '{L3}')"));
    finca.ejecutar(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, GuidListaPotrero) VALUES (50, 'Loma', '{P50}')"));
    // The query leaves GuidLana out. The delete has to find the row's GUID in the table by itself,
    // and {L1} among the tombstones shows that it did.
    auto rs = FarmHandles::connection()->OpenRecordset(QStringLiteral("SELECT IDAnimal, LanaKilos FROM Lana ORDER BY IDAnimal"));
    rs->MoveFirst();
    rs->Delete();
    // A window that wrote the tombstone itself does not get a second one.
    basFunciones::RegistrarEliminacionDao(56, QStringLiteral("{L2}"));
    // After the first delete the recordset starts at animal 8, the row whose tombstone has just
    // been written by hand.
    rs->MoveFirst();
    ASSERT_EQ(rs->value(QStringLiteral("IDAnimal")).toInt(), 8);
    rs->Delete();
    auto potreros = FarmHandles::database()->OpenRecordset(QStringLiteral("SELECT * FROM Potreros WHERE IDPotrero = 50"), 2);
    potreros->Delete();

    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM Lana")).toInt(), 1);
    // Sorted in the inner query because group_concat promises no order of its own. A second
    // tombstone for {L2} would show as "{L1},{L2},{L2}".
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT group_concat(GuidRegistro) FROM (SELECT GuidRegistro FROM "
                                           "RegistroEliminado WHERE NombreTabla = 'Lana' ORDER BY GuidRegistro)")).toString(),
              QStringLiteral("{L1},{L2}"));
    // The tombstone carries the synchronisation name ListaPotrero and not the local table
    // Potreros, from which the row was deleted.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT NombreTabla FROM RegistroEliminado WHERE GuidRegistro = '{P50}'")).toString(),
              QStringLiteral("ListaPotrero"));

    // The tombstone and the delete stand or fall together, through either
    // kind of recordset: a refused DELETE takes its tombstone back, and a
    // tombstone that cannot be written stops the DELETE. Both are reported.
    const char* rechazos[] = {
        "CREATE TRIGGER rechazo BEFORE DELETE ON Lana BEGIN SELECT RAISE(ABORT, 'no se borra'); END",
        "CREATE TRIGGER rechazo BEFORE INSERT ON RegistroEliminado BEGIN SELECT RAISE(ABORT, 'sin lapidas'); END",
    };
    // One trigger breaks the delete, the other the tombstone. Whichever of the two steps fails,
    // the row {L3} must remain and have no tombstone.
    for (const char* rechazo : rechazos) {
        finca.ejecutar(QString::fromLatin1(rechazo));
        rs->MoveFirst();
        ASSERT_EQ(rs->value(QStringLiteral("IDAnimal")).toInt(), 9);
        EXPECT_THROW(rs->Delete(), db::Error) << rechazo;
        EXPECT_EQ(rs->value(QStringLiteral("IDAnimal")).toInt(), 9);  // still there to be seen
        // Opened inside the loop, with the trigger in place, to try the second kind of recordset
        // on the same row after the first has been refused.
        auto dinamico = FarmHandles::database()->OpenRecordset(QStringLiteral("SELECT * FROM Lana WHERE IDAnimal = 9"), 2);
        EXPECT_THROW(dinamico->Delete(), db::Error) << rechazo;
        EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM Lana WHERE GuidLana = '{L3}'")).toInt(), 1) << rechazo;
        EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE GuidRegistro = '{L3}'")).toInt(), 0)
            << rechazo;
        // Both triggers have the same name, so this one must go before the next can be created,
        // and before the final delete.
        finca.ejecutar(QStringLiteral("DROP TRIGGER rechazo"));
    }
    rs->MoveFirst();
    // Also shows that the recordset is still usable after two refused deletes and that no
    // transaction was left open behind them.
    rs->Delete();  // with nothing in the way it goes through
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE GuidRegistro = '{L3}'")).toInt(), 1);
}

TEST(Tombstones, ByConditionTakesBoundValuesAndRefusesAColumnTheTableLacks)
{
    FincaAbierta finca;
    // The doubled quote is SQL's way of writing O'Neil in a literal; the bound value below is
    // given with a single one and must match this row.
    finca.ejecutar(QStringLiteral("INSERT INTO ListaEmpleados (IDEmpleado, Nombre) VALUES (1, 'Ana'), (2, 'O''Neil')"));
    auto base = finca.conexion();
    EXPECT_TRUE(basFunciones::RegistrarEliminacionesPorCondicion(67, QStringLiteral("GuidListaEmpleado"),
                                                                  QStringLiteral("Nombre = ?"), *base, {QStringLiteral("O'Neil")}));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla='ListaEmpleados'")).toInt(), 1);
    // A column name cannot be bound as a value and becomes part of the statement's text, so it is
    // compared with the table's columns first. This one is none of them and the call answers
    // false.
    EXPECT_FALSE(basFunciones::RegistrarEliminacionesPorCondicion(67, QStringLiteral("Nombre) SELECT 1,2,3 --"),
                                                                   QStringLiteral("1=1"), *base));
    // Still the row written for O'Neil.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado")).toInt(), 1);
}

// ------------------------------------------------------ synchronisation rows

TEST(Centralizacion, OneRowPerTableAndTheRecordRoundTrips)
{
    FincaAbierta finca;
    ASSERT_TRUE(basFunciones::CrearRegistroCentralizacion(QStringLiteral("Animales")));
    // Asking again for a table that already has its row succeeds and adds nothing, so callers need
    // not look first.
    ASSERT_TRUE(basFunciones::CrearRegistroCentralizacion(QStringLiteral("Animales")));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM DatosCentralizacion")).toInt(), 1);
    // The date a new row starts with: a real date long before any sending, not NULL.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT FechaUltimoEnvio FROM DatosCentralizacion")).toDate(), QDate(1800, 1, 1));
    // The index holds the rule for every writer, not only this one.
    EXPECT_THROW(finca.ejecutar(QStringLiteral("INSERT INTO DatosCentralizacion (NombreTabla) VALUES ('animales')")), db::Error);

    CDatosCentralizacion vacio;
    // Init on a table without a row is no error: Cargado tells it apart, and the version reads 0.
    vacio.Init(QStringLiteral("Partos"));
    EXPECT_FALSE(vacio.Cargado());
    EXPECT_EQ(vacio.VersionUltimaDescarga(), 0);

    CDatosCentralizacion c;
    c.Init(QStringLiteral("Animales"));
    ASSERT_TRUE(c.Cargado());
    // A negative version must survive the trip as it is, sign included.
    c.setVersionUltimaDescarga(-5);
    c.setFechaUltimaDescarga(QDateTime(QDate(2024, 3, 1), QTime(8, 15, 0)));
    ASSERT_TRUE(c.Guardar());
    // Filled in without Init. Guardar then has no row to update, so it inserts one and the object
    // takes the new ID.
    CDatosCentralizacion n;
    n.setNombreTabla(QStringLiteral("Partos"));
    n.setFechaUltimoEnvio(QDateTime(QDate(2024, 4, 2), QTime(9, 0, 0)));
    ASSERT_TRUE(n.Guardar());
    EXPECT_NE(n.IDDatosCentralizacion(), 0);

    CDatosCentralizacion r;
    // Found under another case than the one it was created with, in line with the index.
    r.Init(QStringLiteral("animales"));
    EXPECT_EQ(r.VersionUltimaDescarga(), -5);
    EXPECT_EQ(r.FechaUltimaDescarga(), QDateTime(QDate(2024, 3, 1), QTime(8, 15, 0)));
    // Animales was updated and Partos inserted, so two rows in total.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM DatosCentralizacion")).toInt(), 2);
    // The latest of the sending dates: Animales still has 1800, so the one of Partos is given, day
    // first and with its time.
    EXPECT_EQ(basFunciones::ObtenerFechaUltimoEnvio(), QStringLiteral("02/04/2024 09:00:00"));
}

TEST(Centralizacion, EmptyBookkeepingGivesEmptyTexts)
{
    FincaAbierta finca;
    EXPECT_EQ(basFunciones::ObtenerFechaUltimoEnvio(), QString());
    EXPECT_EQ(basFunciones::UltimaVersionEcosistema(), QString());
    // VersionUltimaDescarga is left out and stays NULL, while the sending date has no time of day.
    finca.ejecutar(QStringLiteral("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio) VALUES ('EntradasKardex', '2024-01-05')"));
    EXPECT_EQ(basFunciones::UltimaVersionEcosistema(), QString());  // Null version
    // With no time of day, the text is the date alone and not one ending in 00:00:00.
    EXPECT_EQ(basFunciones::ObtenerFechaUltimoEnvio(), QStringLiteral("05/01/2024"));
    finca.ejecutar(QStringLiteral("UPDATE DatosCentralizacion SET VersionUltimaDescarga = 42"));
    EXPECT_EQ(basFunciones::UltimaVersionEcosistema(), QStringLiteral("42"));
}

// Settings that could not be read are not the farm's: the object says so
// and answers no value of the file's; the shared one reads again at its
// next use instead of keeping the failure for the farm's whole session.
TEST(ParametrosVarios, ATableThatCouldNotBeReadIsToldAndTheSharedObjectReadsAgain)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    // The farm is opened and its row written before any reading is refused, so the failures below
    // come from the refusal alone.
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '148')"));
    {
        // Refuses reads of this table for as long as it lives and collects the names of the
        // procedures that report an error. The block ends the refusal; the file itself is not
        // changed.
        fincaprueba::LecturaRechazada rechazo(*finca.conexion(), QStringLiteral("ParametrosVarios"));
        const CParametrosVarios propio;
        EXPECT_TRUE(propio.LecturaFallida());
        EXPECT_EQ(propio.Valor(QStringLiteral("DiasGestacion")), QString());
        // Exactly one report, from the constructor: asking for a value afterwards does not try the
        // table again or report a second time.
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("CParametrosVarios.Class_Initialize")});
    }
    EXPECT_FALSE(CParametrosVarios().LecturaFallida());

    // Drops the shared object so that its next use has to read, and does so while reading is
    // refused. An instance loaded earlier would answer from memory and never meet the failure.
    CParametrosVarios::LiberarInstancia();
    {
        fincaprueba::LecturaRechazada rechazo(*finca.conexion(), QStringLiteral("ParametrosVarios"));
        EXPECT_TRUE(CParametrosVarios::Instancia().LecturaFallida());
    }
    // No release in between: an instance whose reading failed is not kept, so this call reads the
    // table and finds 148.
    EXPECT_FALSE(CParametrosVarios::Instancia().LecturaFallida());
    EXPECT_EQ(CParametrosVarios::Instancia().Valor(QStringLiteral("DiasGestacion")), QStringLiteral("148"));
}

// ---------------------------------------------------------- listing period

TEST(FechasListados, TemplateRowRoundTripsAndAnEmptyTableGetsItsRowBack)
{
    FincaAbierta finca;
    // The projection date goes first, then the start and the end of the period. The three dates
    // differ so that a swapped pair would be seen below.
    ASSERT_TRUE(basFunciones::GuardarFechasListados(QDate(2024, 12, 31), QDate(2024, 1, 1), QDate(2024, 6, 30)));
    auto f = basFunciones::ObtenerFechasListados();
    EXPECT_EQ(f.Inicial, QDate(2024, 1, 1));
    EXPECT_EQ(f.Final, QDate(2024, 6, 30));
    EXPECT_EQ(f.Proyeccion, QDate(2024, 12, 31));
    // The template's row was updated, not joined by a second one.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM FechasListados")).toInt(), 1);

    finca.ejecutar(QStringLiteral("DELETE FROM FechasListados"));
    f = basFunciones::ObtenerFechasListados();
    // With no row to read, the dates are the program's zero date and not invalid QDates.
    EXPECT_EQ(f.Inicial, basFunciones::FechaCero());
    // Saving must insert here: an UPDATE alone would touch no row and the period would be lost.
    ASSERT_TRUE(basFunciones::GuardarFechasListados(QDate(2025, 1, 1), QDate(2024, 1, 1), QDate(2024, 12, 31)));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM FechasListados")).toInt(), 1);
}

// An empty table and a failed read both give zero dates; only the second
// says the period was not read.
TEST(FechasListados, APeriodThatCouldNotBeReadSaysSo)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    FincaAbierta finca;
    ASSERT_TRUE(basFunciones::GuardarFechasListados(QDate(2024, 12, 31), QDate(2024, 1, 1), QDate(2024, 6, 30)));
    EXPECT_TRUE(basFunciones::ObtenerFechasListados().leidas);
    {
        fincaprueba::LecturaRechazada rechazo(*finca.conexion(), QStringLiteral("FechasListados"));
        const auto f = basFunciones::ObtenerFechasListados();
        EXPECT_FALSE(f.leidas);
        EXPECT_EQ(f.Inicial, basFunciones::FechaCero());
        // Reported under the helper that runs the query, not under ObtenerFechasListados, and
        // once.
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basFunciones.ObtenerListaIds")});
    }
    finca.ejecutar(QStringLiteral("DELETE FROM FechasListados"));
    // An empty table was read without trouble, so the flag stays true although the dates are zero.
    EXPECT_TRUE(basFunciones::ObtenerFechasListados().leidas);
}

// ------------------------------------------------------ settings helpers

TEST(AjustesFinca, PortMissingOrZeroAsksToDefineItAndANumberIsReturned)
{
    FincaAbierta finca;
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    // No row for the sensor: the answer is 0 and the user is asked to define the port.
    EXPECT_EQ(basFunciones::ObtenerPuerto(QStringLiteral("PuertoSensor")), 0);
    finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoBascula', '0')"));
    // A stored "0" is treated like no port at all.
    EXPECT_EQ(basFunciones::ObtenerPuerto(QStringLiteral("PuertoBascula")), 0);
    // One message per call, in the order of the calls, each naming its own device.
    EXPECT_EQ(dialogos.textosMostrados(),
              QStringList({QStringLiteral("Es necesario que defina el puerto asociado al sensor."),
                           QStringLiteral("Es necesario que defina el puerto asociado a la bascula.")}));
    finca.ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '3' WHERE Nombre = 'PuertoBascula'"));
    EXPECT_EQ(basFunciones::ObtenerPuerto(QStringLiteral("PuertoBascula")), 3);
    finca.ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = 'COM3' WHERE Nombre = 'PuertoBascula'"));
    // Text that is no number is an error for the caller to handle, not another case of an
    // undefined port: answering 0 here would hide what is stored.
    EXPECT_THROW(basFunciones::ObtenerPuerto(QStringLiteral("PuertoBascula")), db::Error);

    // The stored number taken as a short whole number: a half to the even
    // port, one past the short range an overflow.
    for (const auto& [valor, puerto] : {std::pair{"12.5", 12}, {"13.5", 14}, {" 4 ", 4}, {"32767", 32767}}) {
        finca.ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = ? WHERE Nombre = 'PuertoBascula'"),
                       {QString::fromLatin1(valor)});
        EXPECT_EQ(basFunciones::ObtenerPuerto(QStringLiteral("PuertoBascula")), puerto) << valor;
    }
    // A valid number, but above 32767. It must fail as an overflow and not wrap round to a
    // negative port.
    finca.ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '40000' WHERE Nombre = 'PuertoBascula'"));
    try {
        basFunciones::ObtenerPuerto(QStringLiteral("PuertoBascula"));
        // Reached only if the call returns, which would otherwise let the test pass without any
        // check.
        ADD_FAILURE() << "40000 is no port";
    } catch (const db::Error& e) {
        // The number tells an overflow from the error for unreadable text, which is thrown as the
        // same type.
        EXPECT_EQ(e.number, ControlErrores::Err::Desbordamiento);
    }
}

TEST(AjustesFinca, ZoomIsStoredWhenEmpty)
{
    FincaAbierta finca;
    // With no value stored, the default is returned and also written, as the next check shows.
    EXPECT_EQ(basFunciones::ObtenerZoomPotrero(), 4000000L);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre='ZoomPotrero'")).toString(),
              QStringLiteral("4000000"));

    // Any other text is converted (halves to even); one that is no number
    // goes to the handler and the setting stays as stored.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    const struct {
        const char* guardado;
        long zoom;
        // How many times the error handler is expected to be called from the function. Three
        // blanks are not an empty setting: they count as text that is no number, so they give 0
        // and one report, and the default is not stored over them.
        int informes;
    } casos[] = {{"2500000.5", 2500000, 0}, {" 300000 ", 300000, 0}, {"grande", 0, 1}, {"   ", 0, 1}};
    for (const auto& k : casos) {
        finca.ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = ? WHERE Nombre = 'ZoomPotrero'"),
                       {QString::fromLatin1(k.guardado)});
        // The UPDATE above went directly to the table. Without this the shared object would go on
        // answering with the value of the previous case.
        CParametrosVarios::LiberarInstancia();
        int informes = 0;
        // Counts the reports that come from this procedure, adding 1 when the name matches and 0
        // when not.
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString&) {
            informes += procedimiento == QLatin1String("ObtenerZoomPotrero");
        });
        const long zoom = basFunciones::ObtenerZoomPotrero();
        // Taken away before the round ends, because the lambda refers to the counter of this round
        // and must not be called once that is gone.
        ControlErrores::setObservador(nullptr);
        EXPECT_EQ(zoom, k.zoom) << k.guardado;
        EXPECT_EQ(informes, k.informes) << k.guardado;
        // The setting is read and not tidied: "2500000.5" stays stored with its decimals although
        // 2500000 was returned.
        EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre='ZoomPotrero'")).toString(),
                  QString::fromLatin1(k.guardado));
    }
}

TEST(AjustesFinca, EverySupplyGetsOneTreatmentTwinAndRenamesFollow)
{
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (1, 'Ivermectina'), (2, 'Vitamina A')"));
    // Already the twin of 'Vitamina A', written in another case. It must be recognised, so that
    // only Ivermectina is added and the table ends with two rows.
    finca.ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento) VALUES ('vitamina a')"));
    ASSERT_TRUE(basFunciones::CrearElementosFaltantes());
    // Running it again finds every twin in place and adds none.
    ASSERT_TRUE(basFunciones::CrearElementosFaltantes());
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva")).toInt(), 2);
    finca.ejecutar(QStringLiteral("UPDATE ListaElementos SET Descripcion = 'Ivermectina 1%' WHERE IDElemento = 1"));
    // The supply has been renamed by now, so its twin is looked for under the old name and given
    // the new one. Calling CrearElementosFaltantes at this point instead would add a third row and
    // leave the old twin behind.
    ASSERT_TRUE(basFunciones::ActualizarElemento(QStringLiteral("Ivermectina"), QStringLiteral("Ivermectina 1%")));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva")).toInt(), 2);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = 'Ivermectina 1%'")).toInt(), 1);
}

// ---------------------------------------------------------- error register

QString errCrit()
{
    QFile f(ControlErrores::rutaErrCrit());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(RegistroErrores, HandlerWritesTheRowOnTheOpenFarmCutToTheColumns)
{
    RelojFijo reloj;
    FincaAbierta finca;
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    // Every text is longer than its column, and the letters d, p and m tell them apart. 300
    // characters are cut to 255, and 60 and 70 to 50, as the query below measures.
    EXPECT_EQ(ControlErrores::ManejoErrores(-1, QString(300, u'd'), QString(60, u'p'), QString(70, u'm'), 4, 99),
              ControlErrores::Salir);
    db::Statement st = finca.conexion()->prepare(QStringLiteral(
        "SELECT Numero, length(Descripcion), length(Objeto), length(Procedimiento), Paso, IDAnimal, Fecha_Hora FROM RegistroErrores"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), -1);
    EXPECT_EQ(st.value(1).toInt(), 255);
    EXPECT_EQ(st.value(2).toInt(), 50);
    EXPECT_EQ(st.value(3).toInt(), 50);
    EXPECT_EQ(st.value(4).toInt(), 4);
    EXPECT_EQ(st.value(5).toInt(), 99);
    EXPECT_EQ(st.value(6).toDateTime(), kAhora);
    // An error with this number is recorded without showing anything to the user.
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST(RegistroErrores, FarmThatCannotTakeTheRowFallsBackToErrCrit)
{
    FincaAbierta finca;
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    finca.ejecutar(QStringLiteral("DROP TABLE RegistroErrores"));
    // The description is peculiar to this test, so finding it in the log proves that this very
    // call wrote it.
    ControlErrores::ManejoErrores(-1, QStringLiteral("sin tabla de errores"), QStringLiteral("Prueba"), QStringLiteral("Modulo"));
    EXPECT_TRUE(errCrit().contains(QStringLiteral("sin tabla de errores")));
}

TEST(RegistroErrores, ReadOnlyFarmFileFallsBackToErrCrit)
{
    // Opened by hand and not through the fixture, because the connection has to be read-only from
    // the start.
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("solo-lectura.fin"));
    QFile::setPermissions(ruta, QFile::ReadOwner);
    db::OpenOptions opciones;
    opciones.access = db::Access::ReadOnly;
    auto dao = dao::Database::open(ruta, ProgramSettings::farmDatabasePassword(), opciones);
    FarmHandles::setDatabase(dao);
    // Connects the error handler to the farm that is open. The fixture is not used here, so the
    // test does it itself.
    FarmHandles::instalarRegistroErrores();
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    // The table exists this time, but the INSERT is refused by the file; the entry must end up in
    // the log just as when the table is gone.
    ControlErrores::ManejoErrores(-1, QStringLiteral("archivo de solo lectura"), QStringLiteral("Prueba"), QStringLiteral("Modulo"));
    EXPECT_TRUE(errCrit().contains(QStringLiteral("archivo de solo lectura")));
    // No fixture closes this farm, and one left open would be seen by the tests that follow.
    FarmHandles::closeFarm();
}

TEST(RegistroErrores, ProbeFollowsTheFarm)
{
    // Installed before a farm is opened: the probe asks for the state at each call, so it must
    // answer false, then true, then false again without being installed anew.
    FarmHandles::instalarRegistroErrores();
    EXPECT_FALSE(ControlErrores::hayFincaAbierta());
    {
        FincaAbierta finca;
        EXPECT_TRUE(ControlErrores::hayFincaAbierta());
    }
    EXPECT_FALSE(ControlErrores::hayFincaAbierta());
}

}  // namespace
