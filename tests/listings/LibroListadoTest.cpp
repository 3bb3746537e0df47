/*
 * Checks the xlsx workbook that ExcelPersonalizado writes from the table Personalizado, by opening
 * it as a zip and reading its XML parts directly. The fixture creates the table and a path in a
 * new temporary directory, exportar runs the export with fixed dates, and leer turns the file into
 * a LibroLeido whose cells the tests compare by reference. A failed open gives an empty
 * LibroLeido, so a missing book shows up as failed comparisons and not as a crash.
 */
#include "FincaListados.h"

#include "core/AppPaths.h"
#include "listings/pages/LibroListado.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <zip.h>

#include <gtest/gtest.h>

using namespace basListados;

namespace {

// A workbook read back as its files hold it: the cells of "Hoja1" by their
// reference ("A1"), the sheet names and the document properties.
struct LibroLeido {
    // A cell without a value element gets no entry, so contains() tells an absent value from a
    // written one.
    QHash<QString, QString> celdas;
    QSet<QString> numeros;  // the cells held as numbers
    QStringList hojas;
    QString titulo, autor;
};

// A part that is missing or cannot be opened gives an empty array; an XML reader over it stops
// without finding an element.
QByteArray archivo(zip_t* z, const char* nombre)
{
    zip_stat_t s;
    if (zip_stat(z, nombre, 0, &s) != 0)
        return {};
    QByteArray r(qsizetype(s.size), '\0');
    zip_file_t* f = zip_fopen(z, nombre, 0);
    if (!f)
        return {};
    // zip_stat gives the uncompressed size, so one read into a buffer of that size takes the whole
    // part.
    zip_fread(f, r.data(), s.size);
    zip_fclose(f);
    return r;
}

LibroLeido leer(const QString& ruta)
{
    LibroLeido l;
    int e = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &e);
    if (!z)
        return l;
    // The shared strings are read before the sheet because a text cell holds only an index into
    // them: type "s" with value 0 means the first string.
    QStringList compartidos;
    QXmlStreamReader ss(archivo(z, "xl/sharedStrings.xml"));
    // Each t element adds one entry, so the indexes hold as long as every shared string has a
    // single t.
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t")
            compartidos << ss.readElementText();
    QXmlStreamReader hoja(archivo(z, "xl/worksheets/sheet1.xml"));
    // These carry the reference and type from a c element to the v element inside it, which the
    // reader meets later.
    QString ref, tipo;
    while (!hoja.atEnd()) {
        if (hoja.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (hoja.name() == u"c") {
            ref = hoja.attributes().value("r").toString();
            tipo = hoja.attributes().value("t").toString();
        } else if (hoja.name() == u"v") {
            const QString v = hoja.readElementText();
            l.celdas.insert(ref, tipo == u"s" ? compartidos.value(v.toInt()) : v);
            // In the sheet format a cell without a type attribute is a number, the same as type
            // "n".
            if (tipo.isEmpty() || tipo == u"n")
                l.numeros.insert(ref);
        }
    }
    QXmlStreamReader libro(archivo(z, "xl/workbook.xml"));
    while (!libro.atEnd())
        if (libro.readNext() == QXmlStreamReader::StartElement && libro.name() == u"sheet")
            l.hojas << libro.attributes().value("name").toString();
    QXmlStreamReader core(archivo(z, "docProps/core.xml"));
    while (!core.atEnd())
        if (core.readNext() == QXmlStreamReader::StartElement) {
            // name() leaves out the namespace prefix, so dc:title and dc:creator match here.
            if (core.name() == u"title")
                l.titulo = core.readElementText();
            else if (core.name() == u"creator")
                l.autor = core.readElementText();
        }
    zip_close(z);
    return l;
}

class LibroListado : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        ruta = testenv::newTempDir() + "/listado.xlsx";
        // The owner's row is deleted and not put back, which is why A5 is expected to end after
        // "Propietario: ".
        finca->ejecutar("DELETE FROM DatosFinca WHERE Control IN ('txtNomFinca', 'txtNomProp0')");
        finca->ejecutar("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', 'La Esperanza')");
        // Every column is TEXT, Peso too, so the number cells expected later cannot come from the
        // declared types.
        finca->ejecutar("CREATE TABLE Personalizado (Animal TEXT, Raza TEXT, Lote TEXT, Nombre TEXT, Peso TEXT)");
    }
    bool exportar(const QStringList& grupos, const QStringList& orden = {})
    {
        // The three dates are, in order, those of update, printing and projection, as cells A6 to
        // A8 show.
        return ExcelPersonalizado(*finca->conexion(), ruta, grupos, orden,
                                  {QDate(2024, 1, 2), QDate(2024, 6, 15), QDate(2024, 5, 10)}, &error);
    }
    QString ruta, error;
};

TEST_F(LibroListado, BloquesPorDosAgrupaciones)
{
    // 'A' and 'a' are one Raza group, so animal 3 opens only a new Lote block. Animal 4 changes
    // Raza, and its Lote heading is written again although it is still y.
    finca->ejecutar("INSERT INTO Personalizado VALUES ('1', 'A', 'x', 'Nube', '10'), ('2', 'A', 'x', 'Luna', NULL), "
                    "('3', 'a', 'y', 'Sol', '30'), ('4', 'B', 'y', 'Mar', '40')");
    ASSERT_TRUE(exportar({"Raza", "Lote"}, {"Animal"})) << error.toStdString();
    const LibroLeido l = leer(ruta);
    EXPECT_EQ(l.hojas, QStringList({"Hoja1"}));
    EXPECT_EQ(l.titulo, "Listado");
    EXPECT_EQ(l.autor, "Veskarol");
    // The whole sheet is compared, so a cell too many fails as well: Luna's null weight must leave
    // no D14.
    const QHash<QString, QString> esperadas = {
        {"A1", "LISTADO PERSONALIZADO"}, {"A4", "Finca: La Esperanza"}, {"A5", "Propietario: "},
        {"A6", "Fecha de actualización : 02-ene-2024"}, {"A7", "Fecha de impresión : 15-jun-2024"},
        {"A8", "Fecha de proyección : 10-may-2024"},
        {"A10", "Raza= A"}, {"A11", "Lote= x"}, {"C12", "Nombre"}, {"D12", "Peso"},
        {"C13", "Nube"}, {"D13", "10"}, {"C14", "Luna"},
        {"A15", "Lote= y"}, {"C16", "Nombre"}, {"D16", "Peso"}, {"C17", "Sol"}, {"D17", "30"},
        {"A18", "Raza= B"}, {"A19", "Lote= y"}, {"C20", "Nombre"}, {"D20", "Peso"}, {"C21", "Mar"}, {"D21", "40"},
    };
    // A QHash has no fixed order; sorted lines make the two sides comparable and a difference
    // readable.
    auto texto = [](const QHash<QString, QString>& h) {
        QStringList r;
        for (auto it = h.cbegin(); it != h.cend(); ++it)
            r << it.key() + "=" + it.value();
        r.sort();
        return r.join("\n").toStdString();
    };
    EXPECT_EQ(texto(l.celdas), texto(esperadas));
}

TEST_F(LibroListado, SinFilasYSinAgrupacion)
{
    ASSERT_TRUE(exportar({}));
    const LibroLeido vacio = leer(ruta);
    EXPECT_EQ(vacio.celdas.value("J10"), "No hay datos para generar el listado");
    // The seven are A1, A4 to A8 and the message in J10; no column names are written.
    EXPECT_EQ(vacio.celdas.size(), 7);
    finca->ejecutar("INSERT INTO Personalizado VALUES ('1', 'A', 'x', 'Nube', '10')");
    // The export goes to the same path again and must replace the empty book.
    ASSERT_TRUE(exportar({}));
    const LibroLeido l = leer(ruta);
    EXPECT_EQ(l.celdas.value("A10"), "Raza");
    EXPECT_EQ(l.celdas.value("C11"), "Nube");
}

TEST_F(LibroListado, UnaColumnaQueNoEstaNoTocaElLibro)
{
    ASSERT_TRUE(CrearLibroVacio(ruta));
    // The bytes are kept before the failing export, so even a rewrite with equal content but
    // different bytes would be noticed.
    const QByteArray antes = [&] { QFile f(ruta); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    EXPECT_FALSE(exportar({"Raza]; DROP TABLE Animales; --"}));
    EXPECT_FALSE(error.isEmpty());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(leer(ruta).hojas, QStringList({"Hoja1"}));
}

TEST(PlantillaExcel, LaConstruccionDejaElLibroConHoja1)
{
    EXPECT_EQ(leer(testenv::shareDir() + "/Plantilla.excel").hojas, QStringList({"Hoja1"}));
}

// A numeric column keeps numbers: its plain figures go in as numbers, a cell
// without a value leaves no cell, and a "-" or a text stays text.
TEST_F(LibroListado, UnaColumnaNumericaGuardaNumeros)
{
    // The column names take row 10, so animal 1 falls in row 11 and animal 5 in row 15. '1,250'
    // has a comma and is not a plain figure.
    finca->ejecutar("INSERT INTO Personalizado VALUES ('1', 'A', 'x', 'Nube', '10'), ('2', 'A', 'x', '7', NULL), "
                    "('3', 'A', 'x', 'Sol', '-'), ('4', 'A', 'x', 'Mar', '-0.305'), ('5', 'A', 'x', 'Luz', '1,250')");
    ASSERT_TRUE(exportar({}, {"Animal"})) << error.toStdString();
    const LibroLeido l = leer(ruta);
    EXPECT_EQ(l.celdas.value("D11"), "10");
    EXPECT_FALSE(l.celdas.contains("D12"));
    EXPECT_EQ(l.celdas.value("D13"), "-");
    EXPECT_EQ(l.celdas.value("D14"), "-0.305");
    EXPECT_EQ(l.celdas.value("D15"), "1,250");
    EXPECT_EQ(l.numeros, QSet<QString>({"D11", "D14"}));
    EXPECT_EQ(l.celdas.value("C12"), "7");  // a text column stays text
}

// The heading's title in A1 and its tables below the rows, a row apart:
// heading, column names, rows; numbers go in as numbers, a null leaves no
// cell, and a table follows the "no data" line of an empty listing too.
TEST_F(LibroListado, LasTablasVanDebajoDeLasFilas)
{
    finca->ejecutar("INSERT INTO Personalizado VALUES ('1', 'A', 'x', 'Nube', '10'), ('2', 'B', 'x', 'Sol', '20')");
    CabeceraLibro cabecera{QDate(2024, 1, 2), QDate(2024, 6, 15), QDate(2024, 5, 10)};
    cabecera.titulo = "LISTADO PERSONALIZADO ANOVA";
    // Two listing rows end at row 12, so the first table has its heading in 14, names in 15 and
    // rows in 16 and 17. Row 18 stays blank and the second table starts at 19.
    cabecera.tablas = {{"Resultados de nivel", {"Grupo", "Promedio"}, {{"A", 10.5}, {"B", QVariant()}}},
                       {"Análisis de varianza", {"Origen", "SS"}, {{"Total", 12}}}};
    ASSERT_TRUE(ExcelPersonalizado(*finca->conexion(), ruta, {}, {"Animal"}, cabecera, &error)) << error.toStdString();
    const LibroLeido l = leer(ruta);
    EXPECT_EQ(l.celdas.value("A1"), "LISTADO PERSONALIZADO ANOVA");
    EXPECT_EQ(l.celdas.value("C12"), "Sol");
    const QHash<QString, QString> debajo = {
        {"A14", "Resultados de nivel"}, {"A15", "Grupo"}, {"B15", "Promedio"}, {"A16", "A"}, {"B16", "10.5"},
        {"A17", "B"}, {"A19", "Análisis de varianza"}, {"A20", "Origen"}, {"B20", "SS"}, {"A21", "Total"},
        {"B21", "12"},
    };
    for (auto it = debajo.cbegin(); it != debajo.cend(); ++it)
        EXPECT_EQ(l.celdas.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_FALSE(l.celdas.contains("B17"));
    EXPECT_FALSE(l.celdas.contains("A13"));
    EXPECT_TRUE(l.numeros.contains("B16") && l.numeros.contains("B21"));
    EXPECT_FALSE(l.numeros.contains("A16"));

    finca->ejecutar("DELETE FROM Personalizado");
    ASSERT_TRUE(ExcelPersonalizado(*finca->conexion(), ruta, {}, {}, cabecera, &error));
    const LibroLeido vacio = leer(ruta);
    EXPECT_EQ(vacio.celdas.value("J10"), "No hay datos para generar el listado");
    // After the message in row 10 the first table follows at once, without the blank row left
    // after real rows.
    EXPECT_EQ(vacio.celdas.value("A11"), "Resultados de nivel");
}

}  // namespace
