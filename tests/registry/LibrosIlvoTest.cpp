// The registry's workbooks read back through the import reader (cell texts)
// and the sheet's own XML (formats, merges, page set-up).
#include "FincaIlvo.h"

#include "capture/import/ArchivoImportacion.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "registry/LibrosIlvo.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Writes the registry's request and inventory workbooks and checks what ended up inside them. One
// helper takes a single part out of the zip container, and a reader class joins the cell texts
// from the import reader with formats, borders and merges parsed from the XML. The fixture ticks
// the wanted number of animals and scripts the dialog answers, which have to be queued before the
// writer runs. The tests then compare cells, messages and the procedure names passed to the error
// observer.
QByteArray parte(const QString& libro, const char* nombre)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(libro).constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray r;
    if (zip_file_t* f = zip_fopen(z, nombre, 0)) {
        char buf[65536];
        zip_int64_t n;
        // Zero marks the end and a negative count an error. Both stop the loop, so a failed read
        // returns the bytes gathered so far.
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            r.append(buf, qsizetype(n));
        zip_fclose(f);
    }
    zip_close(z);
    return r;
}

// What a cell of the first sheet looks like as it ends up.
struct Aspecto {
    int numFmt = 0;
    QString relleno;                  // "C0C0C0", "" for none
    QString arriba, abajo, izq, der;  // "thin", "medium", ""
};

// A workbook as the tests see it. The first sheet, its styles and its texts are loaded on
// construction, while workbook() opens the file again and so needs it still on disk.
class Libro {
public:
    explicit Libro(const QString& ruta) : m_ruta(ruta)
    {
        m_hoja = parte(ruta, "xl/worksheets/sheet1.xml");
        leerEstilos(parte(ruta, "xl/styles.xml"));
        QXmlStreamReader x(m_hoja);
        while (!x.atEnd()) {
            x.readNext();
            // The s attribute is an index into the cell formats of the styles part. A cell without
            // it gets 0, the default format.
            if (x.isStartElement() && x.name() == u"c")
                m_estiloDe[x.attributes().value("r").toString()] = x.attributes().value("s").toInt();
            if (x.isStartElement() && x.name() == u"mergeCell")
                m_combinadas << x.attributes().value("ref").toString();
        }
        m_celdas = importacion::LeerXlsx(ruta);
    }
    const QByteArray& hoja() const { return m_hoja; }
    const QStringList& combinadas() const { return m_combinadas; }
    // Rows and columns count from 1. Anything outside the cells read gives an empty text, so a
    // blank cell and one that was not written look the same.
    QString texto(int fila, int col) const
    {
        if (fila < 1 || size_t(fila) > m_celdas.filas.size())
            return {};
        const auto& f = m_celdas.filas[size_t(fila - 1)];
        return size_t(col) <= f.size() && col >= 1 ? f[size_t(col - 1)].texto : QString();
    }
    QString texto(const QString& ref) const { return texto(filaDe(ref), columnaDe(ref)); }
    Aspecto aspecto(const QString& ref) const
    {
        // A cell that does not appear in the sheet has the plain look: no format, fill or lines.
        const auto it = m_estiloDe.find(ref);
        return it == m_estiloDe.end() ? Aspecto{} : m_xf.at(size_t(it->second));
    }
    QString workbook() const { return QString::fromUtf8(parte(m_ruta, "xl/workbook.xml")); }

private:
    static int filaDe(const QString& ref) { return ref.mid(1).toInt(); }
    // Works for single-letter columns, enough for A to T here: "B116" gives row 116 and column 2.
    // With two letters the row part would not parse.
    static int columnaDe(const QString& ref) { return ref.at(0).unicode() - 'A' + 1; }

    // Resolves each cell format into a finished Aspecto in one pass. It relies on fills and
    // borders coming before cellXfs in the styles part, since a format refers to them by index.
    void leerEstilos(const QByteArray& xml)
    {
        QXmlStreamReader x(xml);
        std::vector<QString> rellenos;
        std::vector<std::array<QString, 4>> bordes;
        QString seccion;
        std::array<QString, 4> borde;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto n = x.name();
                // cellStyleXfs holds xf elements too. Tracking it as a section of its own keeps
                // them out of m_xf, where they would shift the indexes that cells use.
                if (n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs")
                    seccion = n.toString();
                else if (seccion == u"fills" && n == u"fill")
                    rellenos.push_back({});
                else if (seccion == u"fills" && n == u"fgColor")
                    rellenos.back() = x.attributes().value("rgb").toString().right(6);
                else if (seccion == u"borders" && n == u"border")
                    borde = {};
                else if (seccion == u"borders" && (n == u"top" || n == u"bottom" || n == u"left" || n == u"right")) {
                    // The slots are top, bottom, left and right, the order in which they are
                    // copied into the Aspecto below.
                    const int i = n == u"top" ? 0 : n == u"bottom" ? 1 : n == u"left" ? 2 : 3;
                    borde[size_t(i)] = x.attributes().value("style").toString();
                } else if (seccion == u"cellXfs" && n == u"xf") {
                    Aspecto a;
                    a.numFmt = x.attributes().value("numFmtId").toInt();
                    a.relleno = rellenos.at(x.attributes().value("fillId").toUInt());
                    const auto& b = bordes.at(x.attributes().value("borderId").toUInt());
                    a.arriba = b[0], a.abajo = b[1], a.izq = b[2], a.der = b[3];
                    m_xf.push_back(a);
                }
            } else if (x.isEndElement() && x.name() == u"border" && seccion == u"borders") {
                // Added at the closing tag, once its sides have been read. A border without lines
                // is added as well, to keep the numbering.
                bordes.push_back(borde);
            }
        }
    }

    QString m_ruta;
    QByteArray m_hoja;
    std::vector<Aspecto> m_xf;
    // From cell reference to index in m_xf.
    std::map<QString, int> m_estiloDe;
    QStringList m_combinadas;
    importacion::ArchivoLeido m_celdas;
};

class LibrosIlvoTest : public FincaIlvo {
protected:
    void SetUp() override
    {
        FincaIlvo::SetUp();
        QString error;
        ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
        // The leading zeros would be lost if the registry number were written as a number instead
        // of a text.
        sql("UPDATE Animales SET NumAsoc = '00123' WHERE IDAnimal = ?", {rey});
        // The shared record outlives a single test, so it is emptied to keep values from an
        // earlier one out.
        ProductorIlvo::Compartido() = {};
        productor.Cargar(*finca->conexion(), {});
    }
    // `n` ticked animals: n - 1 others, then Lucera last by name.
    std::vector<CSeleccionIlvo::Fila> marcadas(int n)
    {
        // Names run A01, A02 and so on, so they sort before Lucera: with n = 8 seven animals are
        // added and she is the eighth. They have no chip. A second call in the same test adds its
        // animals to those already there.
        for (int i = 1; i < n; ++i)
            animal(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), "2022-02-01", -1, true);
        llenar();
        // Ticks the whole list, so the count is right as long as Lucera and the animals added here
        // are the ones listed. With n = 0 she stays unticked.
        if (n > 0)
            sql("UPDATE SeleccionIlvo SET seleccion = -1");
        return seleccion().Filas();
    }
    QString ruta(const char* nombre = "SolReg.xlsx") { return carpeta + u'/' + QLatin1String(nombre); }

    ProductorIlvo productor;
    QString carpeta = testenv::newTempDir();
    Dialogos::ScriptedDialogService dialogos;
    // Declared after the service it points to, so it is destroyed first.
    Dialogos::ServicioInstalado instalado{&dialogos};
};

TEST_F(LibrosIlvoTest, OchoAnimalesOcupanDosPaginasYCuatroHojas)
{
    // A page takes seven animals, in columns B to H, and fills 70 rows as two sheets. The eighth
    // therefore opens the second page in column B, 70 rows lower: its number goes from row 8 to 78
    // and from row 44 to 114.
    ASSERT_TRUE(LibrosIlvo::Solicitud(ruta(), productor, marcadas(8)));
    const Libro l(ruta());
    EXPECT_EQ(l.texto("B78"), "8");
    EXPECT_EQ(l.texto("B114"), "8");
    EXPECT_EQ(l.texto("C78"), "");
    EXPECT_EQ(l.texto("B79"), "982000123456789");
    EXPECT_EQ(l.texto("B113"), "");  // a label row of the further page carries no value
    EXPECT_EQ(l.texto("B116"), "15/03/2021");
    EXPECT_EQ(l.texto("B133"), "00123");
    EXPECT_EQ(l.texto("B88"), "");  // the name row stays empty
    EXPECT_EQ(l.texto("A8"), QString::fromUtf8("NÚMERO DE ANIMAL"));
    EXPECT_EQ(l.texto("A44"), QString::fromUtf8("NÚMERO ANIMAL"));
    EXPECT_EQ(l.texto("A78"), QString::fromUtf8("NÚMERO DE ANIMAL"));
    EXPECT_EQ(l.texto("B72"), QString::fromUtf8("Juan Pérez"));
    EXPECT_EQ(l.texto("B108"), QString::fromUtf8("Juan Pérez"));
    EXPECT_EQ(l.texto("E99"), QString::fromUtf8("NOMBRE ,FOLIO Y FIRMA DEL TÉCNICO"));
    const std::pair<const char*, const char*> hojas[] = {
        {"H1", "HOJA 1 DE 4"}, {"H37", "HOJA 2 DE 4"}, {"H71", "HOJA 3 DE 4"}, {"H107", "HOJA 4 DE 4"}};
    for (const auto& [celda, texto] : hojas)
        EXPECT_EQ(l.texto(celda), texto) << celda;
    // The print area must reach the end of the second page, 2 x 70 = 140 rows. The sheet name may
    // be written with or without quotes.
    EXPECT_TRUE(l.workbook().contains("Hoja1'!$A$1:$H$140") || l.workbook().contains("Hoja1!$A$1:$H$140"))
        << l.workbook().toStdString();

    // Text cells hold "@" (49), the numbers none; dates as text.
    EXPECT_EQ(l.aspecto("B79").numFmt, 49);
    EXPECT_EQ(l.aspecto("B116").numFmt, 49);
    EXPECT_EQ(l.aspecto("B88").numFmt, 49);
    EXPECT_EQ(l.aspecto("B78").numFmt, 0);
    // An empty slot of the further page takes the first page's formats:
    // text where the first page wrote a text, none in the number row.
    EXPECT_EQ(l.aspecto("C79").numFmt, 49);
    EXPECT_EQ(l.aspecto("H116").numFmt, 49);
    EXPECT_EQ(l.aspecto("C78").numFmt, 0);
    EXPECT_EQ(l.aspecto("C84").numFmt, 0);  // the tattoo heading holds no value
    // Every column beyond the page keeps the page's Arial 9.
    const QRegularExpression columnas(u"<col min=\"(\\d+)\" max=\"(\\d+)\"[^>]* style=\"(\\d+)\""_s);
    std::map<QString, QString> estiloDe;
    for (auto it = columnas.globalMatch(QString::fromUtf8(l.hoja())); it.hasNext();) {
        const auto m = it.next();
        estiloDe[m.captured(1) + u'-' + m.captured(2)] = m.captured(3);
    }
    // Checked before the lookup, because operator[] on the map would add an empty entry for a
    // range that is not there.
    ASSERT_TRUE(estiloDe.count(u"9-16384"_s)) << l.hoja().toStdString().substr(0, 2000);
    EXPECT_EQ(estiloDe[u"9-16384"_s], estiloDe[u"2-8"_s]);

    // A77:H77 and E99:G99 are the copies, 70 rows lower, of the merges A7:H7 and E29:G29.
    for (const char* m : {"A7:H7", "A43:H43", "E29:G29", "A33:C33", "E34:G34", "A77:H77", "E99:G99"})
        EXPECT_TRUE(l.combinadas().contains(QLatin1String(m))) << m;
    // This box looks like one wide cell, but its cells stay separate, and the next test checks
    // their outer lines one by one.
    EXPECT_FALSE(l.combinadas().contains("A61:F61"));
}

TEST_F(LibrosIlvoTest, LaPaginaTerminaConSusRellenosYLineas)
{
    // Seven is the most one page holds, so there must be no second page: two sheets and a print
    // area of 70 rows.
    ASSERT_TRUE(LibrosIlvo::Solicitud(ruta(), productor, marcadas(7)));
    const Libro l(ruta());
    EXPECT_EQ(l.texto("H1"), "HOJA 1 DE 2");
    EXPECT_EQ(l.texto("H37"), "HOJA 2 DE 2");
    EXPECT_EQ(l.texto("H71"), "");
    EXPECT_TRUE(l.workbook().contains("$A$1:$H$70"));

    struct Caso {
        const char* celda;
        const char* relleno;
        const char *arriba, *abajo, *izq, *der;
    };
    // Fill, then the top, bottom, left and right lines, with "" for none. A line between two cells
    // can be stored on both, as with the right of F61 and the left of G61. A60, between two boxes,
    // holds none of its neighbours' lines.
    const Caso casos[] = {
        {"A7", "C0C0C0", "medium", "medium", "medium", "medium"},  // its bottom medium under A
        {"C7", "C0C0C0", "medium", "thin", "medium", "medium"},    // and thin under B..H
        {"A8", "969696", "medium", "thin", "medium", "medium"},
        {"C8", "969696", "thin", "medium", "thin", "thin"},
        {"B9", "", "medium", "thin", "medium", "medium"},
        {"B15", "", "thin", "thin", "medium", "medium"},
        {"B24", "", "thin", "medium", "medium", "medium"},
        {"A14", "C0C0C0", "thin", "thin", "medium", "medium"},
        {"A50", "", "thin", "thin", "medium", "medium"},
        {"A2", "", "medium", "medium", "medium", "medium"},
        {"C2", "", "medium", "medium", "", ""},
        {"E2", "", "medium", "medium", "", "medium"},
        {"F31", "", "medium", "medium", "medium", "medium"},
        {"F29", "", "medium", "", "", ""},
        {"A59", "", "thin", "medium", "medium", "medium"},
        {"A60", "", "", "", "", ""},
        {"D60", "", "", "", "", ""},
        {"A61", "C0C0C0", "medium", "medium", "medium", ""},
        {"F61", "C0C0C0", "medium", "medium", "", "medium"},
        {"G61", "", "", "", "medium", ""},  // the box's right edge, shared
        {"C63", "", "medium", "thin", "medium", "medium"},
        {"C64", "", "thin", "medium", "medium", "medium"},
    };
    for (const Caso& c : casos) {
        const Aspecto a = l.aspecto(QLatin1String(c.celda));
        EXPECT_EQ(a.relleno, c.relleno) << c.celda;
        EXPECT_EQ(a.arriba, c.arriba) << c.celda;
        EXPECT_EQ(a.abajo, c.abajo) << c.celda;
        EXPECT_EQ(a.izq, c.izq) << c.celda;
        EXPECT_EQ(a.der, c.der) << c.celda;
    }

    // These look for literal pieces of the sheet's XML, so attribute values must match digit for
    // digit.
    const QString hoja = QString::fromUtf8(l.hoja());
    EXPECT_TRUE(hoja.contains("orientation=\"landscape\""));
    EXPECT_TRUE(hoja.contains("paperSize=\"5\""));
    EXPECT_TRUE(hoja.contains("scale=\"93\""));
    EXPECT_TRUE(hoja.contains("zoomScale=\"60\""));
    EXPECT_TRUE(hoja.contains("left=\"1.22047244094488\""));
    EXPECT_TRUE(hoja.contains("header=\"0.31496062992126\""));
    EXPECT_TRUE(hoja.contains("Tramvelos \nSOLICITUD DE REGISTRO DE PUREZA</oddHeader>"));
    // The footer code puts the page number on the right. Its ampersands appear escaped because the
    // raw XML is searched.
    EXPECT_TRUE(hoja.contains("<oddFooter>&amp;R&amp;P</oddFooter>"));
    EXPECT_TRUE(hoja.contains("<drawing "));  // the pictures
    EXPECT_TRUE(QRegularExpression("<row r=\"1\"[^>]*ht=\"39.75\"").match(hoja).hasMatch());
}

TEST_F(LibrosIlvoTest, CeroYCatorceAnimales)
{
    // With no animals the form is still saved with its labels, but without sheet numbers or a
    // print area.
    ASSERT_TRUE(LibrosIlvo::Solicitud(ruta(), productor, marcadas(0)));
    {
        const Libro l(ruta());
        EXPECT_EQ(l.texto("H1"), "");
        EXPECT_EQ(l.texto("A9"), "NO CHIP");
        EXPECT_EQ(l.texto("A71"), "");
        // An empty slot here has no text format, unlike one on a further page, which takes over
        // the formats of the first.
        EXPECT_EQ(l.aspecto("C9").numFmt, 0);  // an empty slot of the first page
        EXPECT_FALSE(l.workbook().contains("Print_Area"));
    }
    // Each animal without chip number is told first (going on), then the
    // replace question.
    const auto catorce = marcadas(14);
    // Counted from the rows themselves, so the number of queued answers follows the data.
    const auto sinChip = std::count_if(catorce.begin(), catorce.end(), [](const auto& f) { return f.valores[1].isNull(); });
    for (int i = 0; i < sinChip; ++i)
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
    // The file from the first half is still there, which is why the writer asks. Answers are used
    // in the order queued, so this one comes after those for the chips.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(LibrosIlvo::Solicitud(ruta(), productor, catorce));
    const Libro l(ruta());
    // 14 = 2 x 7 fills both pages: the last animal stands in column H of the second, and row 141
    // stays empty because no third page begins.
    EXPECT_EQ(l.texto("H78"), "14");
    EXPECT_EQ(l.texto("H107"), "HOJA 4 DE 4");
    EXPECT_EQ(l.texto("A141"), "");
    EXPECT_TRUE(l.workbook().contains("$A$1:$H$140"));
    ASSERT_EQ(dialogos.textosMostrados().size(), sinChip + 1);
    EXPECT_EQ(dialogos.textosMostrados().last(), QString::fromUtf8(LibrosIlvo::kReemplazar));
}

// Without the picture file each scale and move step is reported under the
// procedure laying out its page; leaving a further page's layout there
// leaves that page without its copied blocks, the request is still saved.
TEST_F(LibrosIlvoTest, SinLaImagenCadaPasoSeInformaYLaHojaSigue)
{
    ASSERT_TRUE(QFile::remove(LibrosIlvo::Imagen()));
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    const auto ocho = marcadas(8);
    const auto sinChip = std::count_if(ocho.begin(), ocho.end(), [](const auto& f) { return f.valores[1].isNull(); });
    // One answer per animal without chip, then twelve for the picture steps of the first page. The
    // next report comes from the further page and gets the answer to leave.
    for (int i = 0; i < sinChip + 12; ++i)
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    // The result is kept so that the observer, which refers to a local list, is removed before an
    // assertion can end the test.
    const bool grabada = LibrosIlvo::Solicitud(ruta(), productor, ocho);
    ControlErrores::setObservador(nullptr);
    ASSERT_TRUE(grabada);
    // The order matters as well: the chip reports come while the animals are read, before a page
    // is laid out.
    QStringList esperados;
    for (int i = 0; i < sinChip; ++i)
        esperados << u"frmIlvoEnviaDatos.ExportarSolicitudRegistro"_s;
    for (int i = 0; i < 12; ++i)
        esperados << u"frmIlvoEnviaDatos.FormatearPaginaExcel"_s;
    esperados << u"frmIlvoEnviaDatos.PegarFormatos"_s;
    EXPECT_EQ(informes, esperados);
    const Libro l(ruta());
    EXPECT_EQ(l.texto("A8"), QString::fromUtf8("NÚMERO DE ANIMAL"));
    EXPECT_EQ(l.texto("B2"), QString::fromUtf8("Juan Pérez"));
    // The labels and producer data of the further page come from the copied blocks, so they stay
    // empty, while the animal's number and the sheet number are written apart from them.
    EXPECT_EQ(l.texto("A78"), "");
    EXPECT_EQ(l.texto("A77"), "");
    EXPECT_EQ(l.texto("B72"), "");
    EXPECT_EQ(l.texto("E99"), "");
    EXPECT_EQ(l.texto("B78"), "8");  // the page's animal is written all the same
    EXPECT_EQ(l.texto("H71"), "HOJA 3 DE 4");
}

// A ticked animal without chip number goes to the central handler: going
// on writes the request with that chip cell empty, leaving writes nothing.
TEST_F(LibrosIlvoTest, UnChipNuloVaAlManejador)
{
    auto filas = marcadas(2);
    ASSERT_EQ(filas.size(), 2u);
    filas[0].valores[1] = QVariant();
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_TRUE(LibrosIlvo::Solicitud(ruta(), productor, filas));
    EXPECT_EQ(informes, QStringList{u"frmIlvoEnviaDatos.ExportarSolicitudRegistro"_s});
    {
        const Libro l(ruta());
        // The animal without chip keeps its column B with the chip cell blank, and the next one
        // stays in C as number 2.
        EXPECT_EQ(l.texto("B9"), "");
        EXPECT_EQ(l.texto("C8"), "2");
    }
    // Removed so that the second run does not ask about replacing, and so that finding no file
    // afterwards proves that nothing was written.
    ASSERT_TRUE(QFile::remove(ruta()));
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_FALSE(LibrosIlvo::Solicitud(ruta(), productor, filas));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes.size(), 2);
    EXPECT_FALSE(QFile::exists(ruta()));
}

TEST_F(LibrosIlvoTest, UnArchivoExistenteYNoLoDejaIntacto)
{
    QFile f(ruta());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("viejo");
    f.close();
    // Answering No must end in a second message saying that nothing was saved, the same for both
    // workbooks.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(LibrosIlvo::Solicitud(ruta(), productor, marcadas(1)));
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(LibrosIlvo::Inventario(ruta(), productor, *finca->conexion()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "viejo");
    const QString pregunta = QString::fromUtf8(LibrosIlvo::kReemplazar), no = QString::fromUtf8(LibrosIlvo::kNoGrabado);
    EXPECT_EQ(dialogos.textosMostrados(), (QStringList{pregunta, no, pregunta, no}));
    EXPECT_EQ(dialogos.mensajes().front().icono, Dialogos::SinIcono);  // the question, Yes and No alone
    EXPECT_FALSE(QFile::exists(ruta() + QStringLiteral(".tmp~")));
    // A folder that is not there: nothing written, the central handler told
    // under the writer's name.
    dialogos.limpiar();
    // The earlier messages were cleared above, so the last check of this test sees just the
    // failures: they go to the handler and must not show the "not saved" text as well.
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_FALSE(LibrosIlvo::Inventario(carpeta + QStringLiteral("/no/InfInv.xlsx"), productor, *finca->conexion()));
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_FALSE(LibrosIlvo::Solicitud(carpeta + QStringLiteral("/no/SolReg.xlsx"), productor, marcadas(1)));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, (QStringList{u"frmIlvoImprimir.ExportarInformacionInventario"_s,
                                     u"frmIlvoEnviaDatos.ExportarSolicitudRegistro"_s}));
    EXPECT_FALSE(dialogos.textosMostrados().contains(no));
}

TEST_F(LibrosIlvoTest, ElInventarioLlevaTitulosEnLaFila3)
{
    sql("UPDATE Animales SET NumAsoc = '' WHERE IDAnimal = ?", {luna});
    ASSERT_TRUE(LibrosIlvo::Inventario(ruta("InfInv.xlsx"), productor, *finca->conexion()));
    const Libro l(ruta("InfInv.xlsx"));
    EXPECT_EQ(l.texto("A3"), QString::fromUtf8("NÚMERO CHIP"));
    EXPECT_EQ(l.texto("T3"), "ID PADRE");
    EXPECT_EQ(l.texto("A2"), "");
    int fila = 0;
    // The titles are in row 3 and the animals start in row 4. Lucera is looked up by name in
    // column C, so the test does not depend on the order of the rows.
    for (int f = 4; f < 10; ++f)
        if (l.texto(f, 3) == "Lucera")
            fila = f;
    ASSERT_GT(fila, 0);
    // Builds a reference on her row: column S and row 5 would give "S5".
    const auto c = [&](char col) { return QString(QLatin1Char(col)) + QString::number(fila); };
    EXPECT_EQ(l.texto(c('A')), "982 000123456789");  // blanks kept in the workbook
    EXPECT_EQ(l.texto(c('D')), "H");
    EXPECT_EQ(l.texto(c('E')), "Mer");               // the breed's short name
    EXPECT_EQ(l.texto(c('G')), QString::fromUtf8("Juan Pérez"));
    // An empty registry is a blank cell here, where the text file writes NULL.
    EXPECT_EQ(l.texto(c('P')), "");                  // the dam's empty registry
    EXPECT_EQ(l.texto(c('S')), "00123");
    // The registry number is a text cell, which keeps its leading zeros, while the producer's name
    // has the general format.
    EXPECT_EQ(l.aspecto(c('S')).numFmt, 49);
    EXPECT_EQ(l.aspecto(c('G')).numFmt, 0);
    sql("UPDATE Animales SET Sexo = NULL WHERE IDAnimal = ?", {luna});
    // Removed first, since an existing file would bring up the replace question, for which no
    // answer is queued.
    ASSERT_TRUE(QFile::remove(ruta("InfInv.xlsx")));
    ASSERT_TRUE(LibrosIlvo::Inventario(ruta("InfInv.xlsx"), productor, *finca->conexion()));
    const Libro otra(ruta("InfInv.xlsx"));
    for (int f = 4; f < 10; ++f) {
        if (otra.texto(f, 3) == "Luna") {
            // The text file differs here: it writes H for an animal of unknown sex.
            EXPECT_EQ(otra.texto(f, 4), "M");  // an unknown sex is M in the workbook
        }
    }
}

}  // namespace
