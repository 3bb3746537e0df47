// Look-up lists, in-system users and logins, and the section-password
// dialogs' checks, through a real farm file made from the template.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "QtPrinters.h"

#include "core/CListaGenerica.h"
#include "core/CListaPreventiva.h"
#include "core/CLoginInterno.h"
#include "core/CParametrosVarios.h"
#include "core/CUsuario.h"
#include "core/ClavesSeccion.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/PasswordHash.h"
#include "core/RegTool.h"
#include "core/basFactories.h"
#include "core/basLoginInterno.h"
#include "core/db/AdoConnection.h"

using fincaprueba::FincaAbierta;
using ClavesSeccion::Foco;

namespace {

// Base of the suites below, which are aliases of it and so give their own names to the tests.
// Messages go to a scripted service that records them and returns queued answers, so no test waits
// for a user.
class ConDialogos : public ::testing::Test {
protected:
    ConDialogos() : m_guard(&dialogos) {}
    // Must stay above `m_guard`: members are built in order of declaration and destroyed in
    // reverse, so the service outlives the guard that holds its address.
    Dialogos::ScriptedDialogService dialogos;

private:
    Dialogos::ServicioInstalado m_guard;
};

// ------------------------------------------------------------- look-up lists

using ListaGenerica = ConDialogos;

TEST_F(ListaGenerica, InitMatchesTrimmedIgnoringCaseButNotAccentsAndNeverCreates)
{
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (3, '  Vitamina Á ')"));
    struct Caso { const char* texto; long id; };
    // The stored text has blanks around it, so both sides must be trimmed to match. Case is
    // ignored for the accented letter too, but "a" is not "á". An id of 0 means that no entry was
    // found.
    for (const Caso c : {Caso{"vitamina á", 3}, Caso{"VITAMINA Á", 3}, Caso{" vitamina á  ", 3}, Caso{"vitamina a", 0}, Caso{"otra", 0}}) {
        CListaGenerica l;
        l.setListaActual(1);
        l.Init(QString::fromUtf8(c.texto), 1);
        EXPECT_EQ(l.IDLista(), c.id) << c.texto;
    }
    // Still one row: looking for "otra" did not add it.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaElementos")).toInt(), 1);
}

// Supply items, treatments and destinations are written by their own owners
// (the first two keep each one's twin): this class only reads them.
TEST_F(ListaGenerica, SupplyItemsAndTreatmentsAreNeverWrittenHere)
{
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (3, 'Yodo')"));
    for (int lista : {1, 2, 8}) {
        SCOPED_TRACE(lista);
        // The rows of the three tables are added into one figure, so a write to the wrong table
        // would be noticed as well.
        const qint64 filas = finca.escalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM ListaElementos) + "
                                                          "(SELECT COUNT(*) FROM ListaPreventiva) + (SELECT COUNT(*) FROM ListaDestino)")).toLongLong();
        CListaGenerica l;
        l.setListaActual(lista);
        EXPECT_FALSE(l.VerificarListaGenericaExiste(QStringLiteral("Vitamina B")));
        // "Yodo" was put in ListaElementos, the table of list 1, so in that round the delete names
        // an entry that exists and must still be refused.
        EXPECT_FALSE(l.Eliminar(QStringLiteral("Yodo"), 1));
        EXPECT_EQ(finca.escalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM ListaElementos) + "
                                               "(SELECT COUNT(*) FROM ListaPreventiva) + (SELECT COUNT(*) FROM ListaDestino)")).toLongLong(), filas);
    }
}

TEST_F(ListaGenerica, VerifyAddsAMissingEntryOnceWithItsKeyGuidAndStamps)
{
    FincaAbierta finca;
    // Only the farm's own account: the template's seeded ones are left out.
    finca.ejecutar(QStringLiteral("DELETE FROM ListaCuentasKardex"));
    // Key 9 is fixed so that the next insert gives 10, which proves that the id comes from the
    // database and is not a row count.
    finca.ejecutar(QStringLiteral("INSERT INTO ListaCuentasKardex (IDListaCuentasKardex, Descripcion) VALUES (9, 'Caja')"));
    CListaGenerica l;
    l.setListaActual(4);
    l.setTipoConexion(1);
    // The apostrophe checks that the text reaches the database whole and does not end an SQL
    // literal early.
    ASSERT_TRUE(l.VerificarListaGenericaExiste(QStringLiteral("Banco O'Higgins")));
    const long id = l.IDLista();
    EXPECT_EQ(id, 10);  // the key the insert gave
    // Other case and outer blanks name the same entry, so the call succeeds with the old id and
    // the table stays at two rows: "Caja" and the bank.
    ASSERT_TRUE(l.VerificarListaGenericaExiste(QStringLiteral("  BANCO o'higgins ")));
    EXPECT_EQ(l.IDLista(), id);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaCuentasKardex")).toInt(), 2);
    EXPECT_FALSE(finca.escalar(QStringLiteral("SELECT GuidListaCuentasKardex FROM ListaCuentasKardex WHERE IDListaCuentasKardex = 10")).toString().isEmpty());

    // A fresh object is loaded by key alone, so the text it shows comes from the table and not
    // from the object that saved it.
    CListaGenerica porId;
    porId.setListaActual(4);
    porId.InitById(id);
    EXPECT_EQ(porId.Descripcion(), QStringLiteral("Banco O'Higgins"));

    // Only blanks are taken off: a tab makes another entry, kept in its text.
    ASSERT_TRUE(l.VerificarListaGenericaExiste(QStringLiteral(" \tBanco O'Higgins ")));
    EXPECT_NE(l.IDLista(), id);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Descripcion FROM ListaCuentasKardex WHERE IDListaCuentasKardex = ?"),
                            {qlonglong(l.IDLista())})
                  .toString(),
              QStringLiteral("\tBanco O'Higgins"));
}

TEST_F(ListaGenerica, SaveRenamesByIdAndATypedDuplicateReusesTheEntry)
{
    FincaAbierta finca;
    CListaGenerica l;
    l.setListaActual(6);
    l.setDescripcion(QStringLiteral("Matadero"));
    // Without an id Guardar inserts and keeps the new key in the object. The second save below
    // therefore renames that row instead of adding one.
    ASSERT_TRUE(l.Guardar());
    const long id = l.IDLista();
    l.setDescripcion(QStringLiteral("Matadero municipal"));
    ASSERT_TRUE(l.Guardar());
    EXPECT_EQ(l.IDLista(), id);
    CListaGenerica otra;
    otra.setListaActual(6);
    otra.setDescripcion(QStringLiteral("matadero MUNICIPAL"));
    // This object has no id, but its text matches an entry apart from case. Guardar takes over
    // that entry's id and the table keeps a single row.
    ASSERT_TRUE(otra.Guardar());
    EXPECT_EQ(otra.IDLista(), id);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaMotivosSalidaKardex WHERE Descripcion LIKE 'matadero%'")).toInt(), 1);
}

// A treatment saved by its text: a text no entry has is a new entry, also
// from a record loaded from another entry (which keeps its text); a fresh
// record of a known text takes that entry; a typed one is always added.
TEST_F(ListaGenerica, TreatmentsSavedByTextAddANewTextAndATypedOneAsTyped)
{
    FincaAbierta finca;
    auto c = finca.conexion();
    // Counts exact texts. The binary collation keeps case and blanks apart, so "Vacuna aftosa" and
    // " Vacuna aftosa" are counted separately.
    auto n = [&](const char* texto) {
        return finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = ? COLLATE BINARY"),
                             {QString::fromUtf8(texto)})
            .toInt();
    };
    CListaPreventiva vacuna(*c);
    vacuna.DescripcionTratamiento = QStringLiteral("Vacuna aftosa");
    ASSERT_TRUE(vacuna.Guardar());
    const qint64 id = vacuna.IDPreventiva;
    ASSERT_GT(id, 0);
    // The record already has an id, yet a new text makes a new row. CListaGenerica differs: there
    // the same steps rename the entry.
    vacuna.DescripcionTratamiento = QStringLiteral("Vacuna rabia");
    ASSERT_TRUE(vacuna.Guardar());
    EXPECT_NE(vacuna.IDPreventiva, id);
    EXPECT_EQ(n("Vacuna aftosa"), 1);
    EXPECT_EQ(n("Vacuna rabia"), 1);

    CListaPreventiva otra(*c);
    otra.DescripcionTratamiento = QStringLiteral("Vacuna aftosa");
    ASSERT_TRUE(otra.Guardar());
    EXPECT_EQ(otra.IDPreventiva, id);
    EXPECT_EQ(n("Vacuna aftosa"), 1);

    for (const char* tecleado : {"Vacuna aftosa", " Vacuna aftosa"}) {
        CListaPreventiva escrita(*c);
        escrita.DescripcionTratamiento = QString::fromUtf8(tecleado);
        // ComoEscrito skips the search for an equal text and keeps the leading blank. The exact
        // text goes from one row to two, and the one with the blank becomes a row of its own.
        ASSERT_TRUE(escrita.Guardar(CListaPreventiva::Alta::ComoEscrito));
        EXPECT_NE(escrita.IDPreventiva, id) << tecleado;
    }
    EXPECT_EQ(n("Vacuna aftosa"), 2);
    EXPECT_EQ(n(" Vacuna aftosa"), 1);
}

TEST_F(ListaGenerica, DeleteTakesExactTextAndLeavesTombstones)
{
    FincaAbierta finca;
    // The two entries differ only in case. Init would treat them as equal, but Eliminar must
    // compare exactly or it could take both.
    finca.ejecutar(QStringLiteral("INSERT INTO ListaMotivosCompraKardex (Descripcion) VALUES ('Reposición'), ('reposición')"));
    CListaGenerica l;
    l.setListaActual(5);
    ASSERT_TRUE(l.Eliminar(QStringLiteral("Reposición"), 1));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Descripcion FROM ListaMotivosCompraKardex")).toString(), QStringLiteral("reposición"));
    // The deletion leaves a record that names the table the row was taken from.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT NombreTabla FROM RegistroEliminado")).toString(),
              QStringLiteral("ListaMotivosCompraKardex"));
}

TEST_F(ListaGenerica, FactoryGivesTheListOnTheOpenFarmThroughEitherKind)
{
    FincaAbierta finca;
    // Kind 0 works on the grid connection and kind 1 on the farm connection. The entry is then
    // read back through the test's own farm object, so both must reach the same file.
    for (int tipo : {0, 1}) {
        SCOPED_TRACE(tipo);
        auto l = basFactories::CrearListaGenerica(4, tipo);
        EXPECT_EQ(l->ListaActual(), 4);
        if (tipo == 0)
            EXPECT_EQ(l->Conexion(), FarmHandles::gridConnection());
        else
            EXPECT_EQ(l->Conexion(), FarmHandles::farmConnection());
        ASSERT_TRUE(l->VerificarListaGenericaExiste(QStringLiteral("Caja %1").arg(tipo)));
        EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Descripcion FROM ListaCuentasKardex WHERE IDListaCuentasKardex = ?"),
                                {qlonglong(l->IDLista())}).toString(),
                  QStringLiteral("Caja %1").arg(tipo));
    }
}

// A list that could not be read is no proof that a text is missing from
// it: the caller is told and nothing is added.
TEST_F(ListaGenerica, AListThatCouldNotBeReadIsToldAndGetsNoEntry)
{
    FincaAbierta finca;
    // Reads the very table whose reads are refused below, so it may be called only outside those
    // blocks.
    const auto filas = [&] { return finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaEmpleados")).toInt(); };
    const int antes = filas();
    CListaGenerica l;
    l.setListaActual(3);
    {
        // Reads of the table fail while this object lives, and it collects the procedures that
        // reported an error. The inner block ends the refusal before the rows are counted again.
        fincaprueba::LecturaRechazada rechazo(*finca.conexion(), QStringLiteral("ListaEmpleados"));
        EXPECT_FALSE(l.VerificarListaGenericaExiste(QStringLiteral("Juan Pérez")));
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("CListaGenerica.VerificarListaGenericaExiste")});
    }
    EXPECT_EQ(l.IDLista(), 0);
    EXPECT_EQ(filas(), antes);

    // A look-up tells a failed read from a text the list lacks.
    {
        // Each look-up gets a refusal of its own, so neither result depends on what the other call
        // did.
        fincaprueba::LecturaRechazada rechazo(*finca.conexion(), QStringLiteral("ListaEmpleados"));
        EXPECT_FALSE(l.Init(QStringLiteral("Juan Pérez")));
    }
    {
        fincaprueba::LecturaRechazada rechazo(*finca.conexion(), QStringLiteral("ListaEmpleados"));
        EXPECT_FALSE(l.InitById(1));
    }
    // The result tells whether the list could be read, not whether the text was found. Here the
    // read works and the text is absent: true, with id 0. Callers must check both.
    EXPECT_TRUE(l.Init(QStringLiteral("Juan Pérez")));
    EXPECT_EQ(l.IDLista(), 0);
}

TEST_F(ListaGenerica, UnknownListIsAHandledErrorNotACrash)
{
    FincaAbierta finca;
    CListaGenerica l;
    // No list has the number 7. Guardar must return false and leave the id at 0, so a caller
    // cannot mistake it for a saved entry.
    l.setListaActual(7);
    l.setDescripcion(QStringLiteral("x"));
    EXPECT_FALSE(l.Guardar());
    EXPECT_EQ(l.IDLista(), 0);
}

// --------------------------------------------------------------------- users

using Usuarios = ConDialogos;

TEST_F(Usuarios, PasswordIsNeverReadableInTheFileAndKeyComesFromTheInsert)
{
    FincaAbierta finca;
    // The row with key 40 makes 41 the expected key of the next user.
    finca.ejecutar(QStringLiteral("INSERT INTO Usuario (IDUsuario, Usuario) VALUES (40, 'viejo')"));
    CUsuario u;
    u.setUsuario(QStringLiteral("ana"));
    u.setNombre(QStringLiteral("Ana Pérez"));
    u.setPassword(QStringLiteral("Ovejas2024"));
    ASSERT_TRUE(u.Guardar());
    EXPECT_EQ(u.IDUsuario(), 41);
    const QString crudo = finca.escalar(QStringLiteral("SELECT Password FROM Usuario WHERE IDUsuario = 41")).toString();
    EXPECT_TRUE(PasswordHash::esHash(crudo));
    EXPECT_FALSE(crudo.contains(QStringLiteral("Ovejas2024")));
    // Saving again without a new password keeps the same stored form.
    CUsuario cargado;
    // The user name is found whatever its case: "ANA" loads the row saved as "ana".
    cargado.ObtenerPorUsuario(QStringLiteral("ANA"));
    ASSERT_EQ(cargado.IDUsuario(), 41);
    cargado.setNombre(QStringLiteral("Ana P."));
    ASSERT_TRUE(cargado.Guardar());
    // Each hash gets a new salt, so an identical text proves that the password was left alone.
    // Hashing the loaded form again would lock the user out, as the last check would show.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Password FROM Usuario WHERE IDUsuario = 41")).toString(), crudo);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM Usuario")).toInt(), 2);
    EXPECT_TRUE(cargado.VerificarPassword(QStringLiteral("Ovejas2024")));
}

TEST_F(Usuarios, UnknownNameKeepsTheObjectAsItWas)
{
    FincaAbierta finca;
    CUsuario u;
    // The quotes and SQL words must be taken as part of a name. No user has that name, so the
    // object keeps its id of 0.
    u.ObtenerPorUsuario(QStringLiteral("nadie' OR '1'='1"));
    EXPECT_EQ(u.IDUsuario(), 0);
}

// `usuarioKardex` is the farm's setting that asks for a login. No row at all is a case of its own,
// different from a row with another value.
struct CasoLogin {
    const char* usuarioKardex;  // nullptr: no row
    const char* usuario;
    const char* password;
    bool aceptado;
};

// Uses WithParamInterface because ConDialogos already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class Login : public ConDialogos, public ::testing::WithParamInterface<CasoLogin> {};

TEST_P(Login, LoguearUsuarioChecksThePairOnlyWhenTheFarmAsks)
{
    const CasoLogin c = GetParam();
    FincaAbierta finca;
    CUsuario u;
    u.setUsuario(QStringLiteral("pedro"));
    u.setPassword(QStringLiteral("Cabra#77"));
    ASSERT_TRUE(u.Guardar());
    if (c.usuarioKardex)
        finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('UsuarioKardex', ?)"),
                       {QString::fromLatin1(c.usuarioKardex)});
    // Stores a known last user, so the end of the test can tell a login that recorded its name
    // from one that left the setting alone.
    RegTool::SaveSetting(QStringLiteral("Registro"), QStringLiteral("UsuarioUltimo"), QStringLiteral("antes"));
    CLoginInterno login;
    // A login starts as not accepted; only LoguearUsuario may change that here.
    EXPECT_FALSE(login.Aceptar());
    login.setUsuario(QString::fromUtf8(c.usuario));
    login.setPassword(QString::fromUtf8(c.password));
    EXPECT_EQ(login.LoguearUsuario(), c.aceptado);
    EXPECT_EQ(login.Aceptar(), c.aceptado);
    // Only the exact text "SI" turns the check on. With "si", "NO" or no row, any pair is
    // accepted.
    const bool comprobado = c.usuarioKardex && QByteArray(c.usuarioKardex) == "SI";
    // The last user is recorded only after a checked and accepted login, and as typed: "PEDRO"
    // stays in capitals although the row says "pedro". An unchecked login leaves "antes" in place.
    EXPECT_EQ(login.UsuarioUltimo(), comprobado && c.aceptado ? QString::fromUtf8(c.usuario) : QStringLiteral("antes"));
}

// The name ignores case but the password does not: "PEDRO" with "Cabra#77" gets in, "pedro" with
// "cabra#77" does not. Once the check is on, an empty password is refused too.
INSTANTIATE_TEST_SUITE_P(Usuarios, Login,
                         ::testing::Values(CasoLogin{"SI", "pedro", "Cabra#77", true},
                                           CasoLogin{"SI", "PEDRO", "Cabra#77", true},
                                           CasoLogin{"SI", "pedro", "cabra#77", false},
                                           CasoLogin{"SI", "pedro", "", false},
                                           CasoLogin{"SI", "juan", "Cabra#77", false},
                                           CasoLogin{"NO", "juan", "x", true},
                                           CasoLogin{"si", "juan", "x", true},
                                           CasoLogin{nullptr, "", "", true}));

TEST_F(Usuarios, PlainPasswordLogsInOnceAndIsThenStoredHashed)
{
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('UsuarioKardex', 'SI')"));
    finca.ejecutar(QStringLiteral("INSERT INTO Usuario (Usuario, Password) VALUES ('rosa', 'plano123'), ('sin', NULL)"));
    CLoginInterno login;
    login.setUsuario(QStringLiteral("rosa"));
    login.setPassword(QStringLiteral("plano123"));
    // The typed text is compared with the plain one in the row, and success replaces that row's
    // password with its hash. The second login below, made with a new object, therefore goes
    // through the hashed form.
    ASSERT_TRUE(login.LoguearUsuario());
    EXPECT_TRUE(PasswordHash::esHash(finca.escalar(QStringLiteral("SELECT Password FROM Usuario WHERE Usuario='rosa'")).toString()));
    CLoginInterno otra;
    otra.setUsuario(QStringLiteral("rosa"));
    otra.setPassword(QStringLiteral("plano123"));
    EXPECT_TRUE(otra.LoguearUsuario());
    // No password is set here and the row holds NULL. PasswordHash::Verificar accepts an empty
    // text against an empty one, so the login itself has to refuse this user.
    CLoginInterno sinClave;
    sinClave.setUsuario(QStringLiteral("sin"));
    EXPECT_FALSE(sinClave.LoguearUsuario());  // a user with no password never gets in
}

TEST_F(Usuarios, ValidarLoginInternoShowsTheWindowOnlyWhenNeeded)
{
    FincaAbierta finca;
    int mostrada = 0;
    // Nobody calls LoguearUsuario on this object, so whatever its name says, Aceptar() is false
    // when the window hands it back.
    auto aceptado = std::make_shared<CLoginInterno>();
    // The callback stays installed and refers to locals of this test, so it must be removed before
    // they go out of scope.
    basLoginInterno::setMostrarVentanaLogin([&] {
        ++mostrada;
        return aceptado;
    });
    auto login = std::make_shared<CLoginInterno>();
    EXPECT_TRUE(basLoginInterno::ValidarLoginInterno(login));  // the farm asks no login
    EXPECT_EQ(mostrada, 0);

    finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('UsuarioKardex', 'SI')"));
    EXPECT_FALSE(basLoginInterno::ValidarLoginInterno(login));  // the window's login was not accepted
    EXPECT_EQ(mostrada, 1);
    // The pointer is passed by reference and replaced, so the caller must go on with the new
    // object, not with a copy taken before the call.
    EXPECT_EQ(login, aceptado);  // the caller now holds the window's object

    basLoginInterno::setMostrarVentanaLogin({});
    auto propio = std::make_shared<CLoginInterno>();
    auto copia = propio;
    EXPECT_FALSE(basLoginInterno::ValidarLoginInterno(propio));  // no screen: cancel
    // With no window to show, the call fails and the caller's pointer is left as it was.
    EXPECT_EQ(propio, copia);
}

// ------------------------------------------------------- section passwords

using Claves = ConDialogos;

TEST_F(Claves, CreationRefusesEachBadEntryWithItsMessageAndFocus)
{
    FincaAbierta finca;
    struct Caso { const char* pw; const char* conf; Foco foco; const char* mensaje; };
    // Length is measured without the outer blanks: " abc12 " counts as 5 characters and is too
    // short, while "abcdef" with 6 passes and reaches the comparison with its confirmation. Only a
    // mismatch sends the focus to the second box.
    const Caso casos[] = {
        {"   ", "   ", Foco::Password, ClavesSeccion::kDebeIngresar},
        {" abc12 ", " abc12 ", Foco::Password, ClavesSeccion::kMuyCorto},
        // Only blanks are trimmed: a tab or a no-break space is a character.
        {"\t", "\t", Foco::Password, ClavesSeccion::kMuyCorto},
        {"\u00A0\u00A0", "\u00A0\u00A0", Foco::Password, ClavesSeccion::kMuyCorto},
        {"abcdef", "abcdeF", Foco::Confirmacion, ClavesSeccion::kNoCoincide},
    };
    for (const Caso& c : casos) {
        // Messages pile up in the fixture's service, so each case starts from an empty list or the
        // count below would include earlier ones.
        dialogos.limpiar();
        for (int tipo : {1, 2}) {
            CCrearClave dlg(tipo);
            EXPECT_EQ(dlg.Aceptar(QString::fromUtf8(c.pw), QString::fromUtf8(c.conf)), c.foco) << c.pw;
            EXPECT_FALSE(dlg.bAceptar());
        }
        CEconomiaCrearClave eco;
        EXPECT_EQ(eco.Aceptar(QString::fromUtf8(c.pw), QString::fromUtf8(c.conf)), c.foco);
        // Three equal messages: two from CCrearClave, for sections 1 and 2, and one from
        // CEconomiaCrearClave.
        EXPECT_EQ(dialogos.textosMostrados(), QStringList(3, QString::fromUtf8(c.mensaje)));
        EXPECT_EQ(dialogos.mensajes().front().icono, Dialogos::vbExclamation);
    }
    // After all the refusals neither section may have a password stored.
    EXPECT_FALSE(ClavesSeccion::EconomiaTieneClave());
    EXPECT_FALSE(ClavesSeccion::ContabilidadTieneClave());
}

TEST_F(Claves, AccountingCreateThenAuthenticateExactlyAsTyped)
{
    FincaAbierta finca;
    CCrearClave crear(1);
    EXPECT_EQ(crear.Caption(), QStringLiteral("Password contabilidad"));
    // Blanks are left out only when the length is judged. The password itself is kept with them,
    // which is why "Libro1" is refused below and " Libro1 " is accepted.
    EXPECT_EQ(crear.Aceptar(QStringLiteral(" Libro1 "), QStringLiteral(" Libro1 ")), Foco::Ninguno);
    EXPECT_TRUE(crear.bAceptar());
    EXPECT_TRUE(ClavesSeccion::ContabilidadTieneClave());
    EXPECT_TRUE(PasswordHash::esHash(finca.escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre='PasswordContabilidad'")).toString()));

    struct Caso { const char* escrito; bool ok; const char* mensaje; };
    // A null message means that no box may appear. Plain blanks count as nothing typed, but a
    // no-break space is a character, so it is compared and found not valid.
    const Caso casos[] = {
        {" Libro1 ", true, nullptr},
        {"Libro1", false, ClavesSeccion::kClaveNoValida},
        {" libro1 ", false, ClavesSeccion::kClaveNoValida},
        {"   ", false, ClavesSeccion::kDebeIngresar},
        {"\u00A0", false, ClavesSeccion::kClaveNoValida},
    };
    for (const Caso& c : casos) {
        dialogos.limpiar();
        // A new object for each attempt, so an accepted one cannot carry over to the next.
        CAutenticar aut(1);
        aut.Aceptar(QString::fromUtf8(c.escrito));
        EXPECT_EQ(aut.bAceptar(), c.ok) << c.escrito;
        EXPECT_EQ(dialogos.textosMostrados(), c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList{});
    }
    CAutenticar economia(2);  // the other section has no password yet
    // A password that is right for section 1 must not open section 2.
    economia.Aceptar(QStringLiteral(" Libro1 "));
    EXPECT_FALSE(economia.bAceptar());
}

// A failed read of the economy password goes to the central handler under
// the gate's name, and the gate refuses: it never offers to create one.
TEST_F(Claves, EconomyGateRefusesWhenItsReadFails)
{
    FincaAbierta finca;
    // With the table renamed, the read of the password fails as an error instead of finding no
    // row.
    finca.ejecutar(QStringLiteral("ALTER TABLE ParametrosVarios RENAME TO ParametrosVariosAparte"));
    QStringList atrapados;
    // The observer writes to a local list, so it is removed right after the read and cannot
    // outlive that list.
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        atrapados << modulo + u'.' + procedimiento;
    });
    // Queued before the read, because the error box asks for its answer while the read is running.
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    const std::optional<bool> hay = ClavesSeccion::LeerClaveEconomia();
    ControlErrores::setObservador({});
    finca.ejecutar(QStringLiteral("ALTER TABLE ParametrosVariosAparte RENAME TO ParametrosVarios"));
    // An empty optional means unknown. A plain false would mean that there is no password, and the
    // gate would then offer to create one.
    EXPECT_FALSE(hay.has_value());
    EXPECT_EQ(atrapados, QStringList{QStringLiteral("frmPrincipal.validarIngresoEconomia")});
}

// Settings that cannot be read are no missing accounting password: the
// gate is told it is unknown (and refuses), never to offer a new one.
TEST_F(Claves, AccountingGateRefusesWhenTheSettingsCannotBeRead)
{
    FincaAbierta finca;
    CCrearClave crear(1);
    // A password really exists, so an answer of false during the failed reads would be wrong and
    // not just vague.
    ASSERT_EQ(crear.Aceptar(QStringLiteral("Libro12"), QStringLiteral("Libro12")), Foco::Ninguno);
    // Neither answer to the error box may turn the failed read into a yes or a no.
    for (int respuesta : {Dialogos::vbAbort, Dialogos::vbIgnore}) {
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        std::optional<bool> hay;
        {
            fincaprueba::LecturaRechazada rechazo(*finca.conexion(), QStringLiteral("ParametrosVarios"));
            hay = ClavesSeccion::LeerClaveContabilidad();
            EXPECT_EQ(rechazo.informados.size(), 1) << respuesta;
        }
        EXPECT_FALSE(hay.has_value()) << respuesta;
    }
    // Once reads work again the same call gives true, so the failure was not remembered.
    EXPECT_EQ(ClavesSeccion::LeerClaveContabilidad(), std::optional<bool>(true));
}

TEST_F(Claves, EconomyPasswordIsOneRowAndAnEmptyRowCountsAsSetButNeverMatches)
{
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PasswordEconomia', '')"));
    // The row's presence decides, not its content, so an empty value still counts as a password
    // that is set.
    EXPECT_TRUE(ClavesSeccion::EconomiaTieneClave());
    CEconomiaAutenticar aut;
    EXPECT_EQ(aut.Caption(), QStringLiteral("Autenticación Economía"));
    aut.Aceptar(QStringLiteral("cualquiera"));
    EXPECT_FALSE(aut.bAceptar());
    EXPECT_EQ(dialogos.mensajes().back().texto, QString::fromUtf8(ClavesSeccion::kClaveNoValida));
    EXPECT_EQ(dialogos.mensajes().back().icono, Dialogos::vbCritical);

    CEconomiaCrearClave crear;
    EXPECT_EQ(crear.Aceptar(QStringLiteral("Dinero99"), QStringLiteral("Dinero99")), Foco::Ninguno);
    // Creating a password over the empty row fills that row; a second one with the same name would
    // make later reads ambiguous.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ParametrosVarios WHERE Nombre='PasswordEconomia'")).toInt(), 1);
    CEconomiaAutenticar otra;
    otra.Aceptar(QStringLiteral("Dinero99"));
    EXPECT_TRUE(otra.bAceptar());
    // Cancelling after a correct password withdraws the acceptance, so bAceptar() reflects the
    // last action taken.
    otra.Cancelar();
    EXPECT_FALSE(otra.bAceptar());
}

}  // namespace
