/*
 * Runs the architecture checker over small source trees written to a temporary folder, with the
 * program's own rules. Each test starts from the base tree, which breaks no rule, lets Plantar
 * append text to some files or add new ones, builds a VerificadorArquitectura on the resulting
 * root and compares what it reports. The parameterised suite demands exactly one violation per
 * planted bypass, so both a missed bypass and a second, unwanted report fail. The separate tests
 * cover the clean tree, text that only resembles a write, and an exception with and without the
 * bypass it covers.
 */
#include "ReglasPrograma.h"
#include "VerificadorArquitectura.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace arquitectura;
using namespace Qt::StringLiterals;

// A small tree laid out as the program's: core, records with the weighing's
// owner, the entry's rules and window above it, paddocks beside. Clean as it
// stands; each case plants one bypass in it.
const std::map<QString, QString>& ArbolBase()
{
    // Keys are paths under the root, and their first folder is the area. The texts are only read
    // by the checker, never compiled, so they can use db::Connection or EscritorTabla without
    // declaring them. Every case shares this tree: a violation introduced here would break the
    // clean-tree test and add one to the count of each planted case.
    static const std::map<QString, QString> arbol{
        {u"core/CMakeLists.txt"_s, u"vesk_add_library(vesk_core\n  SOURCES Reloj.cpp\n  LINKS Qt6::Core)\n"_s},
        {u"core/Reloj.h"_s, u"#pragma once\n\nint Hoy();\n"_s},
        {u"core/Reloj.cpp"_s, u"#include \"core/Reloj.h\"\n\nint Hoy() { return 1; }\n"_s},
        {u"records/CMakeLists.txt"_s,
         u"# The event records.\nvesk_add_library(vesk_records\n  SOURCES CPesaje.cpp\n  LINKS Qt6::Core vesk_core)\n"_s},
        {u"records/CPesaje.h"_s, u"#pragma once\n\n#include \"core/Reloj.h\"\n\nstruct CPesaje {\n"
                                 u"    static void Guardar(db::Connection& c, int id);\n};\n"_s},
        {u"records/CPesaje.cpp"_s,
         u"#include \"records/CPesaje.h\"\n\n"
         u"const QString kTabla = QStringLiteral(\"Pesajes\");\n\n"
         u"void CPesaje::Guardar(db::Connection& c, int id)\n{\n"
         u"    basFunciones::EliminarConRegistro(c.shared_from_this(), 97, u\"IDAnimal = ?\"_s, {id});\n"
         u"    c.execute(u\"INSERT INTO Pesajes (IDAnimal) \"\n"
         u"              u\"VALUES (?)\"_s, {id});\n"
         u"    EscritorTabla::Actualizar(c, kTabla, {{u\"Peso\"_s, 1}}, u\"IDAnimal = ?\"_s, {id});\n}\n"_s},
        {u"entry/CMakeLists.txt"_s,
         u"vesk_add_library(vesk_entry\n  SOURCES ReglasPeso.cpp\n  LINKS Qt6::Core vesk_core vesk_records)\n\n"
         u"vesk_add_library(vesk_entry_ui\n  SOURCES frmPeso.cpp\n  LINKS Qt6::Widgets vesk_entry)\n"_s},
        {u"entry/ReglasPeso.h"_s, u"#pragma once\n\nvoid GuardarPeso(db::Connection& c, int id);\n"_s},
        {u"entry/ReglasPeso.cpp"_s,
         u"#include \"entry/ReglasPeso.h\"\n\n#include \"records/CPesaje.h\"\n\n"
         u"// The weighing is CPesaje's to write.\n"
         u"void GuardarPeso(db::Connection& c, int id)\n{\n"
         u"    if (id <= 0)\n        throw db::Error(5, u\"No se puede actualizar el peso.\"_s);\n"
         u"    CPesaje::Guardar(c, id);\n}\n"_s},
        {u"entry/frmPeso.h"_s, u"#pragma once\n\n#include <QWidget>\n\nclass frmPeso : public QWidget {};\n"_s},
        {u"entry/frmPeso.cpp"_s, u"#include \"frmPeso.h\"\n\n#include \"ReglasPeso.h\"\n"_s},
        {u"paddocks/CMakeLists.txt"_s,
         u"vesk_add_library(vesk_paddocks\n  SOURCES CPotrero.cpp\n  LINKS Qt6::Core vesk_core vesk_records)\n"_s},
        {u"paddocks/CPotrero.h"_s, u"#pragma once\n"_s},
        {u"paddocks/CPotrero.cpp"_s,
         u"#include \"paddocks/CPotrero.h\"\n\n"
         u"qint64 Nuevo(db::Connection& c)\n{\n"
         u"    return EscritorTabla::Insertar(c, QStringLiteral(\"Potreros\"), {{u\"Nombre\"_s, 1}});\n}\n"_s},
    };
    return arbol;
}

// Writes the base tree with `extra` added and returns its root, ready for the checker's
// constructor. A key that the base has gets its text appended; a key it lacks, such as
// "juegos/Dados.cpp", becomes a new file.
QString Plantar(const std::map<QString, QString>& extra)
{
    const QDir raiz(testenv::newTempDir());
    // A copy, because the base is one static map shared by all the tests.
    std::map<QString, QString> arbol = ArbolBase();
    // Appending keeps the base file's own includes and writes in place, so a planted case differs
    // from the clean tree by its added text alone. For a new path operator[] first creates an
    // empty text.
    for (const auto& [archivo, texto] : extra)
        arbol[archivo] += texto;
    for (const auto& [archivo, texto] : arbol) {
        // QFile does not create folders, so the file's folder has to exist before open.
        raiz.mkpath(QFileInfo(archivo).path());
        QFile f(raiz.filePath(archivo));
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning QString cannot do.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    }
    return raiz.path();
}

// Joins the write, layer and read violations in that order. The two checks for unused rows stay
// out: the program's exceptions name files that the small tree does not hold, so they would drown
// the single violation a case expects.
std::vector<Violacion> Todas(const VerificadorArquitectura& v)
{
    auto r = v.violacionesDeEscritura();
    // The loop keeps the returned vector alive until it ends, so its elements can be moved from.
    for (Violacion& x : v.violacionesDeCapas())
        r.push_back(std::move(x));
    for (Violacion& x : v.violacionesDeLectura())
        r.push_back(std::move(x));
    return r;
}

// Failure text for the assertions, one violation per line. It returns std::string because gtest
// prints that as readable text.
std::string Lista(const std::vector<Violacion>& v)
{
    QStringList l;
    for (const Violacion& x : v)
        l << x.texto();
    return l.join(u'\n').toStdString();
}

// Text of a line counted from 1, as Violacion::linea is: 1 gives lineas[0]. A file that does not
// open, or a number outside the file such as 0, gives an empty string, which contains no mark and
// so fails the caller's check.
QString Linea(const QString& raiz, const QString& archivo, int linea)
{
    QFile f(QDir(raiz).filePath(archivo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
    return linea >= 1 && linea <= lineas.size() ? lineas[linea - 1] : QString();
}

TEST(VerificadorArquitectura, ElArbolLimpioNoTieneViolacionesYVeLasEscriturasDelDueno)
{
    const VerificadorArquitectura v(Plantar({}), ReglasPrograma());
    EXPECT_TRUE(Todas(v).empty()) << Lista(Todas(v));

    // The owner's three ways of writing, each read as a write of Pesajes:
    // by number through the catalogue, a literal split over two lines, a
    // named constant.
    QStringList vias;
    // Collects the ways in the order the checker lists them. The comparison below is ordered and
    // exact, so a write missed, found twice or listed out of order fails, even though none of
    // these would show up as a violation.
    for (const Escritura& e : v.escrituras())
        if (e.archivo == u"records/CPesaje.cpp" && e.tabla == u"Pesajes")
            vias << e.via;
    EXPECT_EQ(vias, (QStringList{u"EliminarConRegistro(97)"_s, u"INSERT"_s, u"EscritorTabla::Actualizar"_s}));
}

// One case of the suite: the text to plant and the only violation it must cause.
struct Plantado {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* nombre;
    std::map<QString, QString> extra;
    Regla regla;
    QString archivo;
    QString objeto;
    // Left empty, it skips the line check, as the cycle and the unplaced area do.
    QString marca;  // text of the line the violation points at
};

class PlantadoTest : public ::testing::TestWithParam<Plantado> {};

// Plants the case, checks the whole tree and compares the one violation field by field. The line
// is checked by its text and not its number, so the base files can grow without touching the
// cases.
TEST_P(PlantadoTest, ReportaExactamenteEseBypass)
{
    const Plantado& p = GetParam();
    const QString raiz = Plantar(p.extra);
    const VerificadorArquitectura v(raiz, ReglasPrograma());
    const auto todas = Todas(v);
    // Fatal, because front() on an empty vector is undefined. The count also proves that the
    // planted text sets off no second rule.
    ASSERT_EQ(todas.size(), 1u) << Lista(todas);
    const Violacion& x = todas.front();
    EXPECT_EQ(x.regla, p.regla) << Lista(todas);
    EXPECT_EQ(x.archivo, p.archivo);
    EXPECT_EQ(x.objeto, p.objeto);
    if (!p.marca.isEmpty()) {
        EXPECT_TRUE(Linea(raiz, x.archivo, x.linea).contains(p.marca)) << x.texto().toStdString();
    }
}

// Opens a function that the case must close: each use adds its statement and the final brace. The
// parameter `tabla` serves the case that builds its statement with arg(tabla), where no table name
// can be read from the text.
const QString kFuncion = u"\nvoid Plantada(db::Connection& c, const QString& tabla)\n{\n"_s;

// The expected fields also fix how the checker reads. A statement split over two literals is
// reported at the line where it begins: the mark is "INSERT INTO" although "Pesajes" stands on the
// next line. An include written as "frmPeso.h" is reported as "entry/frmPeso.h", resolved from the
// folder of the file that includes it. Two libraries linking each other give one cycle, told from
// vesk_entry, not one for each library. The recordset case plants the header as well, since the
// base tree has none.
INSTANTIATE_TEST_SUITE_P(
    Bypasses, PlantadoTest,
    ::testing::Values(
        Plantado{"InsertEnDosLiterales",
                 {{u"entry/ReglasPeso.cpp"_s, kFuncion + u"    c.execute(QStringLiteral(\"INSERT INTO \"\n"
                                                         u"                             \"Pesajes (IDAnimal) VALUES (1)\"));\n}\n"_s}},
                 Regla::EscrituraAjena, u"entry/ReglasPeso.cpp"_s, u"Pesajes"_s, u"INSERT INTO"_s},
        Plantado{"EscritorConConstante",
                 {{u"entry/ReglasPeso.cpp"_s, u"\nconst QString kPesos = QStringLiteral(\"Pesajes\");\n"_s + kFuncion
                                                  + u"    EscritorTabla::Borrar(c, kPesos, u\"1 = 1\"_s, {});\n}\n"_s}},
                 Regla::EscrituraAjena, u"entry/ReglasPeso.cpp"_s, u"Pesajes"_s, u"EscritorTabla::Borrar"_s},
        Plantado{"BorradoPorNumero",
                 {{u"entry/ReglasPeso.cpp"_s, kFuncion + u"    basFunciones::EliminarConRegistro(c.shared_from_this(), 97,\n"
                                                         u"                                      u\"IDAnimal = ?\"_s, {1});\n}\n"_s}},
                 Regla::EscrituraAjena, u"entry/ReglasPeso.cpp"_s, u"Pesajes"_s, u"EliminarConRegistro"_s},
        Plantado{"DescriptorDeLibro",
                 {{u"paddocks/CPotrero.cpp"_s, u"\nconst FilaLibro::Tabla kFila{QStringLiteral(\"Pesajes\"), u\"IDPesaje\"_s, "
                                               u"u\"CPesaje\"_s, u\"el peso\"_s};\n"_s}},
                 Regla::EscrituraAjena, u"paddocks/CPotrero.cpp"_s, u"Pesajes"_s, u"FilaLibro::Tabla"_s},
        Plantado{"ListaCodificadaSinDueno",
                 {{u"paddocks/CPotrero.cpp"_s, u"\nconstexpr std::array<CListaGenerica::Definicion, 1> kListas = {{\n"
                                               u"    {9, \"Pesajes\", \"IDPesaje\", \"Peso\", \"GuidPesaje\", 97, nullptr},\n}};\n"_s}},
                 Regla::EscrituraAjena, u"paddocks/CPotrero.cpp"_s, u"Pesajes"_s, u"Pesajes"_s},
        Plantado{"TablaCalculada",
                 {{u"entry/ReglasPeso.cpp"_s, kFuncion + u"    c.execute(u\"DELETE FROM %1 WHERE IDAnimal = 1\"_s.arg(tabla));\n}\n"_s}},
                 Regla::TablaCalculada, u"entry/ReglasPeso.cpp"_s, u"*"_s, u"DELETE FROM %1"_s},
        Plantado{"TablaSinDueno",
                 {{u"entry/ReglasPeso.cpp"_s, kFuncion + u"    c.execute(u\"UPDATE Inventada SET Peso = 1\"_s);\n}\n"_s}},
                 Regla::TablaSinDueno, u"entry/ReglasPeso.cpp"_s, u"Inventada"_s, u"UPDATE Inventada"_s},
        Plantado{"InclusionDeUnAreaDeArriba",
                 {{u"records/CPesaje.cpp"_s, u"#include \"entry/ReglasPeso.h\"\n"_s}},
                 Regla::InclusionSuperior, u"records/CPesaje.cpp"_s, u"entry/ReglasPeso.h"_s, u"#include"_s},
        Plantado{"VentanaIncluidaDesdeLaLogica",
                 {{u"entry/ReglasPeso.cpp"_s, u"#include \"frmPeso.h\"\n"_s}},
                 Regla::InclusionSuperior, u"entry/ReglasPeso.cpp"_s, u"entry/frmPeso.h"_s, u"frmPeso.h"_s},
        Plantado{"EnlaceHaciaArriba",
                 {{u"entry/CMakeLists.txt"_s, u"target_link_libraries(vesk_entry PRIVATE vesk_paddocks)\n"_s}},
                 Regla::EnlaceSuperior, u"entry/CMakeLists.txt"_s, u"vesk_entry -> vesk_paddocks"_s, u"vesk_paddocks"_s},
        Plantado{"WidgetsEnLaLogica",
                 {{u"records/CMakeLists.txt"_s, u"target_link_libraries(vesk_records PUBLIC Qt6::Widgets)\n"_s}},
                 Regla::VentanasEnLogica, u"records/CMakeLists.txt"_s, u"vesk_records -> Qt6::Widgets"_s, u"Qt6::Widgets"_s},
        Plantado{"CicloDentroDeUnArea",
                 {{u"entry/CMakeLists.txt"_s, u"vesk_add_library(vesk_entry_lotes\n  SOURCES Lotes.cpp\n  LINKS vesk_entry)\n"
                                              u"target_link_libraries(vesk_entry PRIVATE vesk_entry_lotes)\n"_s}},
                 Regla::Ciclo, u"entry/CMakeLists.txt"_s, u"vesk_entry -> vesk_entry_lotes -> vesk_entry"_s, {}},
        Plantado{"LecturaPorRecordsetFueraDeLasVentanas",
                 {{u"core/db/DaoRecordset.h"_s, u"#pragma once\n\nnamespace dao {\nclass Recordset;\n}\n"_s},
                  {u"entry/ReglasPeso.cpp"_s, u"#include \"core/db/DaoRecordset.h\"\n"_s}},
                 Regla::LecturaPorRecordset, u"entry/ReglasPeso.cpp"_s, u"core/db/DaoRecordset.h"_s, u"DaoRecordset.h"_s},
        Plantado{"AreaSinCapa",
                 {{u"juegos/Dados.cpp"_s, u"int Tirar() { return 4; }\n"_s}},
                 Regla::AreaSinCapa, u"juegos/Dados.cpp"_s, u"juegos"_s, {}}),
    [](const ::testing::TestParamInfo<Plantado>& i) { return std::string(i.param.nombre); });

// What only looks like a write is none: code in comments, a message that
// names a verb, a generic writer's own definitions, a coded list kept by
// another owner.
TEST(VerificadorArquitectura, LosComentariosYLosMensajesNoEscriben)
{
    // Each text lies close to a real write. The notice holds UPDATE with no table after it, and
    // the last line declares EliminarConRegistro with a parameter where a call would have a number
    // such as 97. The coded list is the row of ListaCodificadaSinDueno with "CPesaje" in place of
    // nullptr as its last field, and that field alone turns a violation into none.
    const VerificadorArquitectura v(
        Plantar({{u"entry/ReglasPeso.cpp"_s,
                  u"\n// c.execute(u\"INSERT INTO Pesajes (IDAnimal) VALUES (1)\"_s);\n"
                  u"/* EscritorTabla::Borrar(c, u\"Pesajes\"_s, u\"1 = 1\"_s, {});\n"
                  u"   basFunciones::EliminarConRegistro(c, 97, u\"1 = 1\"_s); */\n"
                  u"const QString kAviso = u\"Error de sintaxis en la instrucción UPDATE.\"_s;\n"
                  u"qint64 EliminarConRegistro(const std::shared_ptr<db::Connection>& c, int tabla);\n"_s},
                 // A coded list that names its table's owner only reads the table.
                 {u"paddocks/CPotrero.cpp"_s, u"\nconstexpr std::array<CListaGenerica::Definicion, 1> kListas = {{\n"
                                              u"    {9, \"Pesajes\", \"IDPesaje\", \"Peso\", \"GuidPesaje\", 97, \"CPesaje\"},\n}};\n"_s}}),
        ReglasPrograma());
    EXPECT_TRUE(Todas(v).empty()) << Lista(Todas(v));
}

// A known exception lets its bypass through, and is reported once the
// bypass is gone.
TEST(VerificadorArquitectura, UnaExcepcionConocidaCubreSuBypassYSobraSinEl)
{
    Reglas reglas = ReglasPrograma();
    // The file is given without its extension, as in Permiso, so it covers the write planted in
    // entry/ReglasPeso.cpp.
    reglas.excepcionesConocidas = {{u"Pesajes"_s, {u"entry/ReglasPeso"_s}, u"planted"_s}};
    // Left in, such rows would find no write here and spoil the exact count of unused exceptions
    // below.
    reglas.excepcionesDocumentadas.clear();  // their files are not in the small tree
    reglas.escritoresGenericos.clear();

    // Without the exception this DELETE would be an EscrituraAjena, as in the planted cases. Here
    // it must raise no violation and must also count as the use that keeps the exception needed.
    const VerificadorArquitectura conBypass(
        Plantar({{u"entry/ReglasPeso.cpp"_s, kFuncion + u"    c.execute(u\"DELETE FROM Pesajes\"_s);\n}\n"_s}}), reglas);
    EXPECT_TRUE(Todas(conBypass).empty()) << Lista(Todas(conBypass));
    EXPECT_TRUE(conBypass.excepcionesSinUso().empty()) << Lista(conBypass.excepcionesSinUso());

    // The same rules over the clean tree: only the bypass is gone, so the exception itself is what
    // must be reported.
    const VerificadorArquitectura sinBypass(Plantar({}), reglas);
    const auto sobrantes = sinBypass.excepcionesSinUso();
    ASSERT_EQ(sobrantes.size(), 1u) << Lista(sobrantes);
    EXPECT_EQ(sobrantes.front().regla, Regla::ExcepcionSinUso);
    // An unused exception has no source line to point at, so `archivo` carries the row's own
    // entry, without extension.
    EXPECT_EQ(sobrantes.front().archivo, u"entry/ReglasPeso"_s);
    EXPECT_EQ(sobrantes.front().objeto, u"Pesajes"_s);
}

}  // namespace
