/*
 * Google Test suite that holds the program's own source tree to its architecture rules and expects
 * each check over VESKAROL_SOURCE_DIR to come back empty. The tests on table writes, layers and
 * reads share the one VerificadorArquitectura that Programa() builds. The other checks are
 * functions given a root folder, so each is also run over a small tree planted in a QTemporaryDir,
 * where the findings are known beforehand and prove that the check can fail. Several exception
 * lists are checked from the other side too: an entry that excuses more than the code still holds
 * fails, so the lists shrink along with the code.
 */
#include "ApiMotor.h"
#include "CapturasError.h"
#include "ClavesAjustes.h"
#include "ReglasPrograma.h"
#include "VerificadorArquitectura.h"

#include "core/CatalogoAjustes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {

using namespace arquitectura;

const VerificadorArquitectura& Programa()
{
    // Built on the first call and kept for the whole run, so the tests that ask it share one
    // reading of the tree. QStringLiteral needs the macro to expand to a string literal, so the
    // build has to define VESKAROL_SOURCE_DIR with its quotes.
    static const VerificadorArquitectura v(QStringLiteral(VESKAROL_SOURCE_DIR), ReglasPrograma());
    return v;
}

std::string Lista(const std::vector<Violacion>& v)
{
    // One violation per line, as a std::string because that is what a Google Test message can
    // stream; an empty vector gives an empty string.
    QStringList l;
    for (const Violacion& x : v)
        l << x.texto();
    return l.join(u'\n').toStdString();
}

// A checker that read nothing would pass everything: it must see the
// program's libraries and a known owner's writes.
TEST(Arquitectura, ElVerificadorLeeElPrograma)
{
    // The two libraries only have to be among those found, so adding or splitting off others
    // leaves this test alone; renaming either one does not.
    const QStringList bibliotecas = Programa().bibliotecas();
    EXPECT_TRUE(bibliotecas.contains(QStringLiteral("vesk_db")));
    EXPECT_TRUE(bibliotecas.contains(QStringLiteral("vesk_shell")));
    // The writes to Pesajes are looked up by file, table and writing method together, once for an
    // insert and once for a delete, so losing sight of either kind of write fails here, with the
    // method's name as the message.
    const auto& e = Programa().escrituras();
    for (const QString& via : {QStringLiteral("EscritorTabla::Insertar"), QStringLiteral("EscritorTabla::Borrar")}) {
        EXPECT_TRUE(std::any_of(e.begin(), e.end(), [&](const Escritura& x) {
            return x.archivo == u"records/CPesaje.cpp" && x.tabla == u"Pesajes" && x.via == via;
        })) << via.toStdString();
    }
}

TEST(Arquitectura, CadaTablaLaEscribeSuDueno)
{
    const auto v = Programa().violacionesDeEscritura();
    EXPECT_TRUE(v.empty()) << Lista(v);
}

TEST(Arquitectura, CadaAreaUsaSoloLasDeAbajo)
{
    const auto v = Programa().violacionesDeCapas();
    EXPECT_TRUE(v.empty()) << Lista(v);
}

// Reads go through db::Connection: only the adapters and the windows that
// bind a recordset (and the readers still listed to move) include its shapes;
// a moved reader takes its row with it.
TEST(Arquitectura, SoloLosAdaptadoresYLasVentanasQueAtanUnRecordsetLeenPorEl)
{
    const auto v = Programa().violacionesDeLectura();
    EXPECT_TRUE(v.empty()) << Lista(v);
    // The opposite direction: a reader still on the list that the checker finds no use for fails
    // as well, so moving a reader means deleting its entry in the same change.
    const auto sobrantes = Programa().lectoresSinUso();
    EXPECT_TRUE(sobrantes.empty()) << Lista(sobrantes);
}

// A closed bypass takes its exception with it.
TEST(Arquitectura, CadaExcepcionSigueEnUso)
{
    const auto v = Programa().excepcionesSinUso();
    EXPECT_TRUE(v.empty()) << Lista(v);
}

// A failed read or write is never swallowed: each catch of a database
// failure rethrows, goes through the central handler, hands the failure on,
// or stands on the short list with its reason.
TEST(Arquitectura, NingunaCapturaDeErrorCallaElFallo)
{
    // The checker gets the root as a parameter, which lets the next test run the same code over a
    // planted folder.
    const QString raiz = QStringLiteral(VESKAROL_SOURCE_DIR);
    QStringList l;
    for (const CapturaSinAviso& c : capturasSinAviso(raiz, CapturasSilenciosasPrograma()))
        l << QStringLiteral("%1:%2: %3").arg(c.archivo).arg(c.linea).arg(c.cuerpo);
    EXPECT_TRUE(l.isEmpty()) << l.join(u'\n').toStdString();
    // The call above fails when a file has more silent catches than its entry allows, this one
    // when it has fewer. Passing both means each listed count is exact, so removing a silent catch
    // also means lowering its number.
    const QStringList sobrantes = listaSobrante(raiz, CapturasSilenciosasPrograma());
    EXPECT_TRUE(sobrantes.isEmpty()) << sobrantes.join(u'\n').toStdString();
}

// Runs the catch checker over one planted file in which each case fills the body of its own catch,
// on its own line. The first four bodies pass because they rethrow, call the handler or mention
// the caught variable e; the last two do none of these.
TEST(Arquitectura, ElVerificadorDeCapturasDistingueLasQueCallan)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Caso {
        const char* cuerpo;
        bool calla;
    };
    const Caso casos[] = {
        {"throw;", false},
        {"ControlErrores::ManejoErrores(e.number, e.description, p, m);", false},
        {"aviso(u\"No se pudo leer: \"_s + e.description);", false},
        {"reportar(e);", false},
        {"return 0;", true},
        {"// nothing", true},
    };
    // Each case ends in a newline and holds none inside, which keeps one case to a line. The body
    // is followed by its closing braces on that same line, even after "// nothing"; the checker
    // counts braces in the raw text, so the comment does not hide them.
    QString texto;
    for (const Caso& c : casos)
        texto += QStringLiteral("void f() { try { g(); } catch (const db::Error& e) { %1 } }\n").arg(QString::fromUtf8(c.cuerpo));
    QDir().mkpath(dir.path() + QStringLiteral("/area"));
    QFile f(dir.path() + QStringLiteral("/area/a.cpp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
    // Closed before the checker opens the file, so that the buffered text is on disk when it is
    // read.
    f.close();
    std::vector<int> lineas;
    // With an empty list nothing is excused, so both silent catches are returned. They come in
    // source order, which is why the line numbers are compared without sorting.
    for (const CapturaSinAviso& c : capturasSinAviso(dir.path(), {}))
        lineas.push_back(c.linea);
    EXPECT_EQ(lineas, (std::vector<int>{5, 6}));
    // Listed with a reason, they pass; a list longer than the code is stale.
    EXPECT_TRUE(capturasSinAviso(dir.path(), {{QStringLiteral("area/a.cpp"), 2, QStringLiteral("motivo")}}).empty());
    // The entry allows 3 where the file has 2, so exactly one stale entry is reported; with 2
    // allowed, as in the check above, the list and the code agree.
    EXPECT_EQ(listaSobrante(dir.path(), {{QStringLiteral("area/a.cpp"), 3, QStringLiteral("motivo")}}).size(), 1);
}

// The units (a .cpp and its header) of `area` that include each other's
// header: each pair once, as "a <-> b".
QStringList InclusionesMutuas(const QString& raiz, const QString& area)
{
    // Only quoted includes of a .h count, and the capture leaves the suffix out: "area/b/Dos.h"
    // gives area/b/Dos. That is the form the unit names take below, so an include matches a unit
    // only when it is written as a path from the root.
    static const QRegularExpression inclusion(QStringLiteral(R"(^\s*#\s*include\s*"([^"]+)\.h")"),
                                              QRegularExpression::MultilineOption);
    std::map<QString, std::set<QString>> incluye;  // unit -> units whose header it includes
    std::set<QString> conFuente;
    QDirIterator it(raiz + u'/' + area, {u"*.h"_s, u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString archivo = it.next();
        QString unidad = QDir(raiz).relativeFilePath(archivo);
        // Drops the suffix and its dot, so Uno.h and Uno.cpp both become area/a/Uno and their
        // includes are gathered under one unit.
        unidad.chop(QFileInfo(archivo).suffix().size() + 1);
        if (archivo.endsWith(u".cpp"))
            conFuente.insert(unidad);
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        auto m = inclusion.globalMatch(QString::fromUtf8(f.readAll()));
        while (m.hasNext()) {
            const QString otra = m.next().captured(1);
            // A source including its own header is not a relation between two units.
            if (otra != unidad)
                incluye[unidad].insert(otra);
        }
    }
    QStringList r;
    // The a < b test keeps one of the two orders, so a pair is listed once, and both units must
    // have a .cpp. incluye[b] may add an empty entry while the map is being walked; inserting into
    // a std::map leaves its iterators valid, and an empty set adds no pair.
    for (const auto& [a, suyas] : incluye)
        for (const QString& b : suyas)
            if (a < b && conFuente.count(a) && conFuente.count(b) && incluye[b].count(a))
                r << a + u" <-> "_s + b;
    return r;
}

// No two units of the listings include each other: a page registers with
// the road, the road never reaches back into a page.
TEST(Arquitectura, NingunParDeLosListadosSeIncluyeMutuamente)
{
    // The real folder comes first and must give no pair; the planted tree after it shows that a
    // pair would be found.
    const QStringList pares = InclusionesMutuas(QStringLiteral(VESKAROL_SOURCE_DIR), u"listings"_s);
    EXPECT_TRUE(pares.isEmpty()) << pares.join(u'\n').toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Creates the folders a path needs and writes the file, which the QFile destructor flushes and
    // closes on return.
    const auto plantar = [&](const QString& ruta, const QByteArray& texto) {
        QDir().mkpath(QFileInfo(dir.path() + u'/' + ruta).path());
        QFile f(dir.path() + u'/' + ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    };
    plantar(u"area/a/Uno.h"_s, "#pragma once\n");
    plantar(u"area/a/Uno.cpp"_s, "#include \"area/b/Dos.h\"\n");
    plantar(u"area/b/Dos.h"_s, "#pragma once\n");
    plantar(u"area/b/Dos.cpp"_s, "#include \"area/a/Uno.h\"\n#include \"area/Tres.h\"\n");
    plantar(u"area/Tres.h"_s, "#include \"area/b/Dos.h\"\n");  // a header alone is no unit
    // Uno and Dos include each other and both have a source, so they form the one pair. Dos and
    // Tres include each other too, but Tres has no .cpp and is left out.
    EXPECT_EQ(InclusionesMutuas(dir.path(), u"area"_s), QStringList{u"area/a/Uno <-> area/b/Dos"_s});
}

QStringList ClavesFinca()
{
    // The keys of the catalogue's settings that are stored in the farm file, taken from the
    // catalogue itself so that a setting added there is covered by the literal check without a
    // second list.
    QStringList r;
    for (const ajustes::Ajuste* a : ajustes::Todos())
        if (a->almacen == ajustes::Almacen::Finca)
            r << QString::fromLatin1(a->clave);
    return r;
}

// A setting is named only through the catalogue: no store is handed a key
// written as a literal, and SQL quotes a farm setting's name only in the
// set-based readers on the short list.
TEST(Arquitectura, CadaAjusteSeNombraPorElCatalogo)
{
    const QString raiz = QStringLiteral(VESKAROL_SOURCE_DIR);
    QStringList l;
    for (const ClaveLiteral& c : clavesLiterales(raiz, ClavesFinca(), LectoresSqlPrograma()))
        l << QStringLiteral("%1:%2: %3").arg(c.archivo).arg(c.linea).arg(c.llamada);
    EXPECT_TRUE(l.isEmpty()) << l.join(u'\n').toStdString();
    // Guards the short list from the other side: a reader whose entry allows more quoted names
    // than its file still holds is reported.
    const QStringList sobrantes = lectoresSobrantes(raiz, ClavesFinca(), LectoresSqlPrograma());
    EXPECT_TRUE(sobrantes.isEmpty()) << sobrantes.join(u'\n').toStdString();
}

// The farm's settings are read and written only by their owner: a listing
// that needs one in its set-based read binds the value the owner read.
TEST(Arquitectura, LosAjustesDeLaFincaSoloPasanPorSuDueno)
{
    QStringList l;
    for (const ClaveLiteral& c : lecturasAjustesFinca(QStringLiteral(VESKAROL_SOURCE_DIR)))
        l << QStringLiteral("%1:%2: %3").arg(c.archivo).arg(c.linea).arg(c.llamada);
    EXPECT_TRUE(l.isEmpty()) << l.join(u'\n').toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Caso {
        const char* archivo;
        const char* codigo;
        bool hallada;
    };
    // The planted rows fix what counts: a mention of the table in FROM, JOIN or UPDATE, in either
    // letter case. A comment, a call through the owner's class and the owner's own file
    // core/CParametrosVarios.cpp do not.
    const Caso casos[] = {
        {"area/a.cpp", "c.scalar(u\"SELECT Valor FROM ParametrosVarios WHERE Nombre = ?\"_s, {n});", true},
        {"area/b.cpp", "q = \"SELECT a.x FROM Animales a LEFT JOIN ParametrosVarios e ON e.Nombre = 'X'\";", true},
        {"area/c.cpp", "q = \"select count(*) from parametrosvarios\";", true},
        {"area/d.cpp", "q = \"UPDATE ParametrosVarios SET Valor = ?\";", true},
        {"area/e.cpp", "// reads FROM ParametrosVarios through the owner", false},
        {"area/f.cpp", "CParametrosVarios::Valores(c, ajustes::finca::EdadAptaNovillas);", false},
        {"core/CParametrosVarios.cpp", "c.scalar(u\"SELECT Valor FROM ParametrosVarios WHERE Nombre = ?\"_s, {n});", false},
    };
    QStringList esperadas;
    for (const Caso& c : casos) {
        QDir().mkpath(QFileInfo(dir.path() + u'/' + QLatin1String(c.archivo)).path());
        QFile f(dir.path() + u'/' + QLatin1String(c.archivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each case has a file of its own, closed when f leaves scope at the end of the turn, so
        // the checker run after the loop sees it complete.
        f.write(QByteArray("void f() { ") + c.codigo + " }\n");
        if (c.hallada)
            esperadas << QLatin1String(c.archivo);
    }
    QStringList halladas;
    for (const ClaveLiteral& c : lecturasAjustesFinca(dir.path()))
        halladas << c.archivo;
    // Directory order is not guaranteed, so the findings are sorted. The expected names are built
    // in row order, so the rows marked true have to stay in alphabetical order; a file reported
    // twice would also break the equality.
    halladas.sort();
    EXPECT_EQ(halladas, esperadas);
}

TEST(Arquitectura, ElVerificadorDeAjustesHallaLasClavesLiterales)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Caso {
        const char* codigo;
        bool literal;
    };
    // Only the argument that names the setting matters. GuardarParametro with a named key and the
    // literal value "4000000" passes, and in AjustesFinca::Guardar the first text is left alone
    // while a literal key inside the braces is found. A key built from a literal prefix plus a
    // variable counts as literal.
    const Caso casos[] = {
        {"ProgramSettings::value(u\"Nuevo/Ajuste\"_s, false).toBool();", true},
        {"ajustes::Booleano(ajustes::programa::SistemaExpertoPermitirHttpLocal);", false},
        {"ProgramSettings::setValue(QStringLiteral(\"Verificacion/\") + id, hoy);", true},
        {"CParametrosVarios::Texto(*c, QStringLiteral(\"TextoTitulo\"));", true},
        {"CParametrosVarios::Texto(*c, ajustes::finca::TextoTitulo);", false},
        {"CParametrosVarios::Instancia().GuardarParametro(u\"Imagen\"_s, ruta);", true},
        {"p.GuardarParametro(CParametrosVarios::kZoomPotrero, QStringLiteral(\"4000000\"));", false},
        {"RegTool::GetSetting(QStringLiteral(\"Settings\"), QStringLiteral(\"UltimoArchivo\"));", true},
        {"RegTool::SetKeyValue(RegTool::HKEY_CURRENT_USER, clave, u\"TipoIdentifica\"_s, v, 4);", true},
        {"AjustesFinca::Guardar(u\"GrabarOtros\"_s, {{QStringLiteral(\"CorreoPrincipalIlvo\"), v}});", true},
        {"AjustesFinca::Guardar(u\"GrabarOtros\"_s, {{ajustes::finca::CorreoPrincipalIlvo.nombre(), v}});", false},
        {"if (QSettings().value(QStringLiteral(\"TipoDispositivo\")).toString() == t) {}", true},
        {"// ProgramSettings::value(u\"Mapas/Direccion\"_s) in a comment", false},
        {"c.scalar(u\"SELECT Valor FROM ParametrosVarios WHERE Nombre = 'EdadAptaNovillas'\"_s);", true},
    };
    QDir().mkpath(dir.path() + QStringLiteral("/area"));
    QFile f(dir.path() + QStringLiteral("/area/a.cpp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const Caso& c : casos)
        f.write(QByteArray("void f() { ") + c.codigo + " }\n");
    f.close();
    std::vector<int> halladas, esperadas;
    for (size_t i = 0; i < std::size(casos); ++i)
        if (casos[i].literal)
            esperadas.push_back(int(i) + 1);
    // Takes the place of ClavesFinca() here: the one farm setting that the last planted row quotes
    // inside SQL.
    const QStringList finca{QStringLiteral("EdadAptaNovillas")};
    for (const ClaveLiteral& c : clavesLiterales(dir.path(), finca, {}))
        halladas.push_back(c.linea);
    std::sort(halladas.begin(), halladas.end());
    EXPECT_EQ(halladas, esperadas);
    // A listed SQL reader passes; a list longer than the code is stale.
    const std::vector<LectorSql> lista{{QStringLiteral("area/a.cpp"), 1, QStringLiteral("motivo")}};
    EXPECT_EQ(clavesLiterales(dir.path(), finca, lista).size(), esperadas.size() - 1);
    EXPECT_EQ(lectoresSobrantes(dir.path(), finca, {{QStringLiteral("area/a.cpp"), 2, QStringLiteral("motivo")}}).size(), 1);
}

TEST(Arquitectura, SoloCoreDbHablaConElMotor)
{
    const QString raiz = QStringLiteral(VESKAROL_SOURCE_DIR);
    QStringList l;
    // The empty second argument is the list of files still allowed to use the engine, so no file
    // outside core/db is let through whole. What remains allowed are the single handle() calls
    // named in OtrosHandlesPrograma().
    for (const UsoDelMotor& u : usosDelMotor(raiz, {}, OtrosHandlesPrograma()))
        l << QStringLiteral("%1:%2: %3").arg(u.archivo).arg(u.linea).arg(u.que);
    // Two equal uses on one line give the same text, which is shown once.
    l.removeDuplicates();
    EXPECT_TRUE(l.isEmpty()) << l.join(u'\n').toStdString();
}

// A file of a planted tree, its folders made.
void Plantar(const QTemporaryDir& dir, const QString& archivo, const QString& texto)
{
    QDir().mkpath(QFileInfo(dir.path() + u'/' + archivo).path());
    QFile f(dir.path() + u'/' + archivo);
    // A fatal assertion in a helper ends only the helper: the failure is recorded, but the calling
    // test goes on. A folder that could not be made shows up here, as the file then fails to open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

// Each way of reaching the engine is found outside core/db, alone, and
// nothing in core/db, in a comment or of another class is.
TEST(Arquitectura, ElVerificadorDelMotorHallaCadaUso)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto escribir = [&](const QString& archivo, const QString& texto) { Plantar(dir, archivo, texto); };
    struct Caso {
        const char* linea;
        const char* hallado;  // empty: none
    };
    // The second field is the text reported for that line, joined when there are several:
    // sqlite3_stmt followed by raw() gives "sqlite3_stmtraw()". Spacing does not matter, and the
    // bare type is reported as "sqlite3*" whether it is used as a pointer, a reference or a
    // template argument. A name starting with sqlite3_ is found even inside a string, while the
    // bare type in a string is not.
    const Caso casos[] = {
        {"#include <sqlite3.h>", "#include <sqlite3.h>"},
        {"#  include \"sqlite3.h\"", "#include <sqlite3.h>"},
        {"sqlite3_stmt* p = st.raw();", "sqlite3_stmtraw()"},
        {"auto* p = st . raw ( );", "raw()"},
        {"f(c->handle());", "handle()"},
        {"int n = sqlite3_changes(h);", "sqlite3_changes"},
        {"// what sqlite3_column_value gave, st.raw()", ""},
        {"/* c.handle() */ int x = 0;", ""},
        {"const char* t = \"sqlite3_master is no name\";", "sqlite3_master"},
        {"int fd = archivo.handle();  // a descriptor", ""},
        {"auto m = c.columnInfo(t, n);", ""},
        {"sqlite3* db = nullptr;", "sqlite3*"},
        {"void abrir(sqlite3 **db);", "sqlite3*"},
        {"int f(const sqlite3& h);", "sqlite3*"},
        {"std::unique_ptr<sqlite3, Cierre> h;", "sqlite3*"},
        {"// kept as a sqlite3* once", ""},
        {"const char* t = \"sqlite3 * is no type here\";", ""},
        {"int sqlite3x = a * b;", ""},
    };
    QString texto;
    for (const Caso& c : casos)
        texto += QString::fromUtf8(c.linea) + u'\n';
    escribir(u"area/a.cpp"_s, texto);
    // The same text inside core/db must yield nothing, which the file name check in the loop below
    // enforces.
    escribir(u"core/db/Propio.cpp"_s, texto);
    // Excuses one exact call in one file, the descriptor's archivo.handle(); the c->handle() on
    // another line of that file is still found.
    const std::vector<OtroHandle> otros = {{u"area/a.cpp"_s, u"archivo.handle()"_s, u"un archivo"_s}};
    std::map<int, QString> hallados;
    for (const UsoDelMotor& u : usosDelMotor(dir.path(), {}, otros)) {
        EXPECT_EQ(u.archivo, u"area/a.cpp"_s);
        hallados[u.linea] += u.que;
    }
    // Lines without a finding are checked as well: operator[] gives them an empty string, equal to
    // the empty text expected. Line numbers are the row's index plus one.
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(hallados[int(i) + 1], QString::fromUtf8(casos[i].hallado)) << casos[i].linea;
    // Without its exception the descriptor's call is one.
    EXPECT_EQ(usosDelMotor(dir.path(), {}, {}).size(), 13u);

    // A file on the list passes; one on the list that no longer uses the engine is stale.
    EXPECT_TRUE(usosDelMotor(dir.path(), {u"area/a.cpp"_s}, otros).empty());
    escribir(u"area/limpio.cpp"_s, u"int x = 0;  // sqlite3_open once\n"_s);
    // a.cpp still uses the engine, so its entry stays. limpio.cpp names it only in a comment and
    // ida.cpp does not exist, so both are stale, reported in the order of the list.
    EXPECT_EQ(pendientesSobrantes(dir.path(), {u"area/a.cpp"_s, u"area/limpio.cpp"_s, u"area/ida.cpp"_s}, otros),
              (QStringList{u"area/limpio.cpp"_s, u"area/ida.cpp"_s}));
}

TEST(Arquitectura, CadaCarpetaDeListadosTieneSuEspacio)
{
    const QString raiz = QStringLiteral(VESKAROL_SOURCE_DIR);
    QStringList l;
    for (const NombreFuera& x : nombresFueraDeSuEspacio(raiz, EspaciosPrograma()))
        l << x.texto();
    EXPECT_TRUE(l.isEmpty()) << l.join(u'\n').toStdString();
    EXPECT_TRUE(carpetasSinCabeceras(raiz, EspaciosPrograma()).isEmpty())
        << carpetasSinCabeceras(raiz, EspaciosPrograma()).join(u' ').toStdString();
}

// Each planted header is its own case: what it declares where, and what the
// checker says of it (nothing for the right forms).
TEST(Arquitectura, ElVerificadorDeEspaciosHallaCadaFalta)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name and folder of a case form the path of its header, so that pair has to be unique;
    // the "EnLinea" cases share a name but sit in different folders. The line of each fault is
    // counted within the case's own text.
    struct Caso {
        const char* nombre;
        QString carpeta;
        QString texto;
        std::vector<std::pair<int, FaltaEspacio>> faltas;  // line and fault; none: it passes
    };
    using F = FaltaEspacio;
    const std::vector<Caso> casos = {
        {"EnSuEspacio", u"listings"_s,
         u"#pragma once\n#include <QString>\nnamespace basListados {\nstruct Fila {\n    int n = 0;\n};\n"
         u"void Listar();\ninline const QString kTitulo = QStringLiteral(\"Listado\");\n}  // namespace basListados\n"_s,
         {}},
        {"AnidadoDeUnaVez", u"listings/population"_s,
         u"namespace basListados::poblacion::columnas {\nenum Columna { kA, kB };\n}\n"_s, {}},
        {"AnidadoPorPartes", u"listings/population"_s,
         u"namespace basListados {\nnamespace poblacion {\nnamespace columnas {\nconstexpr int k = 1;\n}\n"
         u"inline int doble(int x) { return 2 * x; }\n}\n}\n"_s,
         {}},
        {"AdelantadasDeOtrosEspacios", u"listings/population"_s,
         u"namespace db {\nclass Connection;\nclass Statement;\n}\nclass QWidget;\nstruct EstadoListado;\n"
         u"namespace basListados {\nstruct Fila;\n}\ntemplate <typename T> class Lista;\nenum class Modo : int;\n"
         u"namespace basListados::poblacion {\nvoid Listar(db::Connection& c, QWidget* w);\n}\n"_s,
         {}},
        {"CuerposQueNoSeLeen", u"userlistings"_s,
         u"namespace personalizado {\nclass Ventana : public QWidget {\n    Q_OBJECT\npublic:\n"
         u"    struct Fila { int n; };\n    using Filas = std::vector<Fila>;\n    void f() { struct Local {}; }\n};\n"
         u"inline QString g()\n{\n    using namespace Qt::StringLiterals;\n    return u\"x\"_s;\n}\n"
         u"inline const std::vector<int> kLista = {1, 2};\ninline const QStringList kNombres{u\"a\"_s};\n}\n"
         u"Q_DECLARE_METATYPE(personalizado::Ventana::Fila)\n"_s,
         {}},
        // A using-declaration names one thing into the folder's namespace.
        {"UsingDeUnNombre", u"userlistings"_s,
         u"namespace personalizado::apoyo {\nusing Qt::StringLiterals::operator\"\"_s;\nusing Filas = std::vector<int>;\n}\n"_s,
         {}},
        {"ComentariosYCadenas", u"listings"_s,
         u"// class Global {};\n/* void f();\n   namespace x { int n; } */\nnamespace basListados {\n"
         u"inline const QString k = QStringLiteral(\"}; void Global(); namespace x {\");\n"
         u"inline const char c = '}';\ninline const char* r = R\"(\" } int Global2; {)\";\n"
         u"inline constexpr int kMil = 1'000;\n}\n#define MAXIMO(a, b) \\\n    ((a) > (b) ? (a) : (b))\n"_s,
         {}},
        {"ClaseGlobal", u"listings"_s,
         u"#pragma once\nclass frmVentana : public QDialog {\n    Q_OBJECT\n};\n"_s, {{2, F::Global}}},
        {"FuncionYAliasGlobales", u"listings/field"_s,
         u"namespace basListados::campo {\nstruct Fila {};\n}\nvoid Abrir(QWidget* p);\n"
         u"using Fila = basListados::campo::Fila;\nusing basListados::campo::Fila;\n"_s,
         {{4, F::Global}, {5, F::Global}, {6, F::Global}}},
        {"EnElEspacioDeLaCarpetaMadre", u"listings/population"_s,
         u"namespace basListados {\nvoid Listar();\n}\n"_s, {{2, F::OtraCarpeta}}},
        {"DefinicionEnLaCarpetaMadre", u"listings/calculadas"_s,
         u"namespace basListados {\nstruct Columnas::Datos {\n    int n;\n};\n}\n"_s, {{2, F::OtraCarpeta}}},
        {"EnElEspacioDeUnaCarpetaHija", u"listings"_s,
         u"namespace basListados {\nnamespace reproduccion {\nint Contar();\n}\n}\n"_s, {{3, F::OtraCarpeta}}},
        {"EnElEspacioDeOtraArea", u"userlistings/calculo"_s,
         u"namespace basListados {\nint Contar();\n}\nnamespace personalizado {\nint Sumar();\n}\n"_s,
         {{2, F::OtraCarpeta}, {5, F::OtraCarpeta}}},
        {"EspacioAjeno", u"listings"_s,
         u"namespace FiltroLeche {\nint Codigo();\n}\nnamespace {\nint n = 0;\n}\n"_s,
         {{2, F::EspacioAjeno}, {5, F::EspacioAjeno}}},
        {"UsingNamespace", u"listings/reproduction"_s,
         u"namespace basListados::reproduccion {\nusing namespace Qt::StringLiterals;\nnamespace calculo {}\n"
         u"using namespace calculo;\n}\nusing namespace basListados;\n"_s,
         {{2, F::UsingNamespace}, {4, F::UsingNamespace}, {6, F::UsingNamespace}}},
        // A role folder's namespace is inline in basListados, opened either way.
        {"EnLineaEnSuCarpeta", u"listings/pipeline"_s,
         u"namespace basListados::inline camino {\nvoid Leer();\n}\nnamespace basListados {\ninline namespace camino {\n"
         u"struct Fila {};\n}\n}\nnamespace basListados::inline columnas { struct Celda; enum class Regla; }\n"
         u"namespace basListados::inline paginas {\nvoid Pintar();\n}\n"_s,
         {{11, F::OtraCarpeta}}},
        {"EnLinea", u"listings/pages"_s, u"namespace basListados::inline paginas {\nvoid Pintar();\n}\n"_s, {}},
        {"EnLinea", u"listings/columns"_s, u"namespace basListados::inline columnas {\nint Ancho();\n}\n"_s, {}},
        {"EnLinea", u"listings/genetics"_s, u"namespace basListados::inline genetica {\nbool Anova();\n}\n"_s, {}},
        {"EnLinea", u"listings/fast"_s, u"namespace basListados::inline rapidos {\nbool Copiar();\n}\n"_s, {}},
        {"EnLinea", u"listings/custom"_s, u"namespace basListados::inline personalizados {\nbool Armar();\n}\n"_s, {}},
        {"CarpetaSinEspacio", u"listings/nueva"_s,
         u"namespace basListados::nueva {\nvoid f();\n}\n"_s, {{1, F::CarpetaSinEspacio}}},
    };
    for (const Caso& c : casos)
        Plantar(dir, c.carpeta + u'/' + QString::fromLatin1(c.nombre) + u".h"_s, c.texto);
    // Only headers: a source file may open its folder's namespace as it likes.
    Plantar(dir, u"listings/Fuente.cpp"_s, u"class Global {};\nusing namespace basListados;\n"_s);

    // The real table of the program is applied to the planted tree, so changing the namespace of a
    // folder in EspaciosPrograma() also means changing the cases planted for it.
    std::map<QString, std::vector<std::pair<int, FaltaEspacio>>> halladas;
    for (const NombreFuera& x : nombresFueraDeSuEspacio(dir.path(), EspaciosPrograma()))
        halladas[x.archivo].push_back({x.linea, x.falta});
    for (const Caso& c : casos) {
        const QString archivo = c.carpeta + u'/' + QString::fromLatin1(c.nombre) + u".h"_s;
        // The faults are compared as integers, which Google Test prints as readable numbers.
        // Nothing is sorted, so the checker has to report a file's faults in line order, as the
        // cases list them.
        std::vector<std::pair<int, int>> esperadas, vistas;
        for (const auto& [linea, falta] : c.faltas)
            esperadas.push_back({linea, int(falta)});
        for (const auto& [linea, falta] : halladas[archivo])
            vistas.push_back({linea, int(falta)});
        EXPECT_EQ(vistas, esperadas) << c.nombre;
        // Removing each case's file leaves only findings in files no case describes, such as the
        // planted Fuente.cpp, and the check after the loop expects none. Its message reads
        // halladas.begin() only when that check fails, that is, when the map has an entry.
        halladas.erase(archivo);
    }
    EXPECT_TRUE(halladas.empty()) << halladas.begin()->first.toStdString();

    // A row of the table whose folder holds no header is stale.
    EXPECT_TRUE(carpetasSinCabeceras(dir.path(), EspaciosPrograma()).isEmpty());
    // The check just before holds because the cases plant a header in each folder of the table, so
    // a new row there needs a planted header here. The row added now names a folder that does not
    // exist and is the only one reported.
    auto tabla = EspaciosPrograma();
    tabla.push_back({u"listings/perdida"_s, u"basListados::perdida"_s});
    EXPECT_EQ(carpetasSinCabeceras(dir.path(), tabla), QStringList{u"listings/perdida"_s});
}

}  // namespace
