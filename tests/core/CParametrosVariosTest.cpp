// The typed settings getters and the connection-level write, on a real farm
// file made from the template.

#include "support/FincaPrueba.h"
#include "QtPrinters.h"

#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"

#include <optional>

using fincaprueba::FincaAbierta;

namespace {

// The tests' own setting name; the fixture deletes its row before each case.
const QString kNombre = QStringLiteral("AjustePrueba");
// No case stores this text, so getting it back can only mean that the default was used.
const QString kPorDefecto = QStringLiteral("por defecto");

// How one stored value reads through each getter. `almacenado` nullopt: no
// row; a null QVariant: a row holding NULL. `booleano` nullopt: the caller's
// default comes back.
struct CasoLectura {
    const char* nombre;
    std::optional<QVariant> almacenado;
    // The text as stored, blanks included: " 42 " stays " 42 " though it reads as the number 42.
    // No row, NULL and an empty text all give the default.
    QString texto;
    std::optional<double> numero;
    // Set only for a whole number: "4,5" has a numero of 4.5 but no entero.
    std::optional<qint64> entero;
    std::optional<QDate> fecha;
    std::optional<bool> booleano;
};

void PrintTo(const CasoLectura& c, std::ostream* os) { *os << c.nombre; }

// Defined ahead of the table that uses it, as is kPorDefecto: objects in one source file are
// initialised in the order they are written.
const QVariant kNulo;
// UTF-8 matters for "sí", whose accented letter takes two bytes and would turn into two characters
// if read as Latin-1.
QVariant t(const char* s) { return QString::fromUtf8(s); }

// One text may be valid for several getters: "-1" is a number, a whole number and true. Others fit
// none, such as "12abc", "inf" and the date 2026-02-30, which does not exist. "150" is a number
// but no boolean, so there the caller's default comes back.
const CasoLectura kCasosLectura[] = {
    {"SinFila", std::nullopt, kPorDefecto, {}, {}, {}, {}},
    {"Nulo", kNulo, kPorDefecto, {}, {}, {}, {}},
    {"Vacio", t(""), kPorDefecto, {}, {}, {}, {}},
    {"Entero", t("150"), "150", 150.0, 150, {}, {}},
    {"EnteroConBlancos", t(" 42 "), " 42 ", 42.0, 42, {}, {}},
    {"DecimalConComa", t("4,5"), "4,5", 4.5, {}, {}, {}},
    {"DecimalConPunto", t("4.5"), "4.5", 4.5, {}, {}, {}},
    {"TextoNoNumero", t("abc"), "abc", {}, {}, {}, {}},
    {"NumeroConSufijo", t("12abc"), "12abc", {}, {}, {}, {}},
    {"Infinito", t("inf"), "inf", {}, {}, {}, {}},
    {"FechaIso", t("2026-03-01"), "2026-03-01", {}, {}, QDate(2026, 3, 1), {}},
    {"FechaConHora", t("2026-03-01 08:30:00"), "2026-03-01 08:30:00", {}, {}, QDate(2026, 3, 1), {}},
    {"FechaDiaMesAnio", t("01/03/2026"), "01/03/2026", {}, {}, QDate(2026, 3, 1), {}},
    {"FechaImposible", t("2026-02-30"), "2026-02-30", {}, {}, {}, {}},
    {"Si", t("SI"), "SI", {}, {}, {}, true},
    {"SiConTilde", t("sí"), "sí", {}, {}, {}, true},
    {"No", t("no"), "no", {}, {}, {}, false},
    {"MenosUno", t("-1"), "-1", -1.0, -1, {}, true},
    {"Cero", t("0"), "0", 0.0, 0, {}, false},
    {"Verdadero", t("Verdadero"), "Verdadero", {}, {}, {}, true},
};

// Shares one open farm among all cases, so the file is made once and not for each row of the
// table. Only the row named kNombre changes between cases, and SetUp puts it into the state the
// case asks for.
class LecturaAjuste : public ::testing::TestWithParam<CasoLectura> {
protected:
    static void SetUpTestSuite() { s_finca = new FincaAbierta; }
    static void TearDownTestSuite()
    {
        delete s_finca;
        s_finca = nullptr;
    }
    void SetUp() override
    {
        // The farm outlives the case, so the row of the previous one has to go first; otherwise
        // "SinFila" could find a leftover.
        s_finca->ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = ?"), {kNombre});
        // Only nullopt skips the insert. An optional that holds a null QVariant still counts as
        // set and writes a row with NULL.
        if (GetParam().almacenado)
            s_finca->ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES (?, ?)"),
                              {kNombre, *GetParam().almacenado});
    }

    static FincaAbierta* s_finca;
};

FincaAbierta* LecturaAjuste::s_finca = nullptr;

TEST_P(LecturaAjuste, ConnectionAndLoadedValuesReadAlike)
{
    const CasoLectura& caso = GetParam();
    db::Connection& c = *s_finca->conexion();
    // Built after SetUp has written the row, so the object loads this case's value. Its getters
    // must then agree with the static ones, which are handed the connection.
    const CParametrosVarios cargado(s_finca->conexion());
    // The name compares without regard to case, as the file does.
    for (const QString& nombre : {kNombre, kNombre.toUpper()}) {
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_EQ(CParametrosVarios::Texto(c, nombre, kPorDefecto), caso.texto);
        EXPECT_EQ(CParametrosVarios::Numero(c, nombre), caso.numero);
        // -7.5 here and 99 below are values that no case stores, so a default cannot pass for a
        // reading.
        EXPECT_EQ(CParametrosVarios::Numero(c, nombre, -7.5), caso.numero.value_or(-7.5));
        EXPECT_EQ(CParametrosVarios::Entero(c, nombre), caso.entero);
        EXPECT_EQ(CParametrosVarios::Entero(c, nombre, 99), caso.entero.value_or(99));
        EXPECT_EQ(CParametrosVarios::Fecha(c, nombre), caso.fecha);
        // Asked with both defaults, because one alone cannot tell a stored value from a fallback:
        // with true, "SI" and "abc" give the same result.
        EXPECT_EQ(CParametrosVarios::Booleano(c, nombre, true), caso.booleano.value_or(true));
        EXPECT_EQ(CParametrosVarios::Booleano(c, nombre, false), caso.booleano.value_or(false));
        // A row holding NULL or an empty text exists, although Texto gives the default for it.
        EXPECT_EQ(CParametrosVarios::Existe(c, nombre), caso.almacenado.has_value());

        EXPECT_EQ(cargado.Texto(nombre, kPorDefecto), caso.texto);
        EXPECT_EQ(cargado.Numero(nombre), caso.numero);
        EXPECT_EQ(cargado.Entero(nombre), caso.entero);
        EXPECT_EQ(cargado.Fecha(nombre), caso.fecha);
        EXPECT_EQ(cargado.Booleano(nombre, true), caso.booleano.value_or(true));
        EXPECT_EQ(cargado.Booleano(nombre, false), caso.booleano.value_or(false));
    }
}

INSTANTIATE_TEST_SUITE_P(ParametrosVarios, LecturaAjuste, ::testing::ValuesIn(kCasosLectura),
                         [](const ::testing::TestParamInfo<CasoLectura>& i) { return std::string(i.param.nombre); });

// Fixes the clock at a full moment. A test may call Reloj::Fijar again while this object lives;
// the destructor releases the clock whatever it was last set to.
class RelojFijo {
public:
    explicit RelojFijo(const QDateTime& momento) { Reloj::Fijar(momento); }
    ~RelojFijo() { Reloj::Liberar(); }
};

TEST(ParametrosVarios, WriteOnAConnectionAddsOneRowStampedThenUpdatesIt)
{
    const QDateTime ahora(QDate(2026, 3, 1), QTime(9, 0));
    RelojFijo reloj(ahora);
    FincaAbierta finca;
    db::Connection& c = *finca.conexion();

    // No row has this name yet, so the write inserts one and gives it a GUID and the creation
    // time.
    CParametrosVarios::Escribir(c, kNombre, QStringLiteral("1"));
    const QString guid =
        finca.escalar(QStringLiteral("SELECT GuidFincaParametro FROM ParametrosVarios WHERE Nombre = ?"), {kNombre}).toString();
    EXPECT_FALSE(guid.isEmpty());
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Creado FROM ParametrosVarios WHERE Nombre = ?"), {kNombre}).toDateTime(), ahora);

    // The clock moves on two days so that the time of the change cannot be mistaken for the time
    // of creation.
    Reloj::Fijar(ahora.addDays(2));
    // The lower-case name must find the same row, and the null QVariant must be stored as NULL
    // instead of removing the row.
    CParametrosVarios::Escribir(c, kNombre.toLower(), QVariant());
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ParametrosVarios WHERE Nombre = ?"), {kNombre}).toInt(), 1);
    EXPECT_TRUE(finca.escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = ?"), {kNombre}).isNull());
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Modificado FROM ParametrosVarios WHERE Nombre = ?"), {kNombre}).toDateTime(),
              ahora.addDays(2));
    // An update keeps the row's identity: the GUID from the insert is still there.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT GuidFincaParametro FROM ParametrosVarios WHERE Nombre = ?"), {kNombre}).toString(),
              guid);
}

// The comparison is by exact text, stricter than the typed getters: Entero accepts blanks around a
// number and Booleano takes "-1" as true, yet " 1" and "-1" both leave the map closed.
TEST(ParametrosVarios, OnlyTheStoredTextOneOpensTheMapWithTheFarm)
{
    FincaAbierta finca;
    db::Connection& c = *finca.conexion();
    const std::pair<QVariant, bool> casos[] = {
        {QStringLiteral("1"), true}, {QStringLiteral("2"), false}, {QStringLiteral("-1"), false},
        {QStringLiteral(" 1"), false}, {QStringLiteral("1.0"), false}, {QStringLiteral("0"), false}, {QVariant(), false},
    };
    for (const auto& [valor, abre] : casos) {
        CParametrosVarios::Escribir(c, ajustes::finca::MapaAlIniciarPrograma.nombre(), valor);
        EXPECT_EQ(CParametrosVarios::MapaAlIniciarPrograma(c), abre) << valor.toString().toStdString();
    }
}

TEST(ParametrosVarios, ReadsInsideATransactionSeeItsWritesAndARollbackUndoesThem)
{
    FincaAbierta finca;
    auto c = finca.conexion();
    // Written before the transaction opens, so the rollback has a value to return to.
    CParametrosVarios::Escribir(*c, QStringLiteral("DiasGestacion"), QStringLiteral("150"));
    {
        db::Transaction t(c);
        CParametrosVarios::Escribir(*c, QStringLiteral("DiasGestacion"), QStringLiteral("148"));
        CParametrosVarios::Escribir(*c, kNombre, QStringLiteral("2026-03-01"));
        // Read over the connection that made the writes, so the uncommitted 148 is seen, not 150.
        EXPECT_EQ(CParametrosVarios::Entero(*c, QStringLiteral("DiasGestacion")), 148);
        EXPECT_EQ(CParametrosVarios::Fecha(*c, kNombre), QDate(2026, 3, 1));
        t.rollback();
    }
    // The rollback undoes both kinds of write: the updated row is back at 150 and the inserted one
    // is gone, so Texto falls back to its default.
    EXPECT_EQ(CParametrosVarios::Entero(*c, QStringLiteral("DiasGestacion")), 150);
    EXPECT_FALSE(CParametrosVarios::Existe(*c, kNombre));
    EXPECT_EQ(CParametrosVarios::Texto(*c, kNombre, kPorDefecto), kPorDefecto);
}

TEST(ParametrosVarios, AWriteThatFailsRaisesAndLeavesTheRowAsItWas)
{
    FincaAbierta finca;
    CParametrosVarios::Escribir(*finca.conexion(), kNombre, QStringLiteral("1"));
    db::OpenOptions lectura;
    lectura.access = db::Access::ReadOnly;
    // A second connection to the same farm file, opened read-only so that a write over it has to
    // fail.
    auto soloLectura = db::Connection::open(finca.ruta(), ProgramSettings::farmDatabasePassword(), lectura);
    // kNombre has a row and "OtroAjuste" has none, so both the update and the insert are shown to
    // raise an error.
    EXPECT_THROW(CParametrosVarios::Escribir(*soloLectura, kNombre, QStringLiteral("2")), db::Error);
    EXPECT_THROW(CParametrosVarios::Escribir(*soloLectura, QStringLiteral("OtroAjuste"), QStringLiteral("2")), db::Error);
    // Checked over the writable connection: the old value stands and no row was left for the
    // second name.
    EXPECT_EQ(CParametrosVarios::Texto(*finca.conexion(), kNombre), QStringLiteral("1"));
    EXPECT_FALSE(CParametrosVarios::Existe(*finca.conexion(), QStringLiteral("OtroAjuste")));
}

}  // namespace
