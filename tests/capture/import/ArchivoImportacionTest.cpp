// Reading import files whole: texts of workbook cells, CSV records in every
// encoding and line end farmers' files come in, and the exact refusal of
// files that cannot be read.

#include "capture/import/ArchivoImportacion.h"
#include "capture/import/CargaElectronica.h"

#include "ImportFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

using namespace importacion;
using namespace importprueba;

namespace {

QStringList textos(const std::vector<Celda>& fila)
{
    QStringList t;
    for (const Celda& c : fila)
        t << c.texto;
    return t;
}

QString celdaDe(const ArchivoLeido& a, int fila, int col)
{
    if (fila < 1 || size_t(fila) > a.filas.size() || col < 1 || size_t(col) > a.filas[size_t(fila - 1)].size())
        return {};
    return a.filas[size_t(fila - 1)][size_t(col - 1)].texto;
}

QString mensajeAlLeer(const QString& ruta)
{
    try {
        LeerArchivo(ruta);
    } catch (const ErrorLectura& e) {
        return e.mensaje();
    }
    return QStringLiteral("(leído)");
}

// celdas.xls with an encryption record (XOR, key and check word) right
// after its globals' BOF; the stream keeps its size, the padding shortened.
QString xlsProtegido()
{
    QByteArray b = leer(QStringLiteral(VESKAROL_IMPORT_FIXTURES "/celdas.xls"));
    QByteArray libro = b.mid(512, 4096);  // the Workbook stream, sectors 0 to 7
    libro.insert(20, QByteArray("\x2F\x00\x06\x00\x00\x00\x34\x12\x78\x56", 10));
    libro.chop(10);
    b.replace(512, 4096, libro);
    return escribir(QStringLiteral("protegido.xls"), b);
}

}  // namespace

TEST(ArchivoImportacion, ElTipoSeDecidePorElFinalDelNombre)
{
    for (const char* n : {"a.XLSX", "a.xls", "axls", "datos.Xlsx"})
        EXPECT_TRUE(EsLibro(QString::fromUtf8(n))) << n;
    for (const char* n : {"a.csv", "a.txt", "datos", "a.xlsm"})
        EXPECT_FALSE(EsLibro(QString::fromUtf8(n))) << n;
    EXPECT_EQ(LetrasColumna(1), QStringLiteral("A"));
    EXPECT_EQ(LetrasColumna(53), QStringLiteral("BA"));
    EXPECT_EQ(LetrasColumna(16384), QStringLiteral("XFD"));
}

TEST(ArchivoImportacion, TextoEnCadaCodificacionYFinDeLinea)
{
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        std::vector<QStringList> registros;
        std::vector<qint32> lineas;
    };
    const QString nandu = QStringLiteral("Ñandú");
    const std::vector<Caso> casos = {
        {"UTF-8 con BOM, CR LF", "\xEF\xBB\xBFNombre,Peso\r\nN\xC3\x91" "1,35.5\r\n",
         {{"Nombre", "Peso"}, {QStringLiteral("NÑ1"), "35.5"}}, {1, 2}},
        {"UTF-8 sin BOM, LF", "Nombre,Peso\n\xC3\x91" "and\xC3\xBA,2\n", {{"Nombre", "Peso"}, {nandu, "2"}}, {1, 2}},
        {"Windows-1252, CR", "Nombre,Precio\r\xD1" "and\xFA,\x80" "3\r", {{"Nombre", "Precio"}, {nandu, QStringLiteral("€3")}}, {1, 2}},
        {"UTF-16 LE con BOM", QByteArray("\xFF\xFE", 2) + QByteArray("a\0,\0b\0\n\0", 8), {{"a", "b"}}, {1}},
        {"coma entre comillas y comilla doble", "a,\"b,c\",\"d\"\"e\"\n", {{"a", "b,c", "d\"e"}}, {1}},
        {"salto de línea entre comillas", "a,\"x\r\ny\"\nz,w\n", {{"a", "x\r\ny"}, {"z", "w"}}, {1, 3}},
        {"líneas en blanco omitidas, sin fin final", "a\n\n\r\nb", {{"a"}, {"b"}}, {1, 4}},
        {"campos vacíos", ",,x\n", {{"", "", "x"}}, {1}},
        {"comillas dentro de un campo sin ellas y texto tras las de cierre",
         "ab\"c,\"ab\"cd,\"\"x\r\nz\"w\",", {{"ab\"c", "abcd", "x"}, {"z\"w\"", ""}}, {1, 2}},
    };
    for (const Caso& c : casos) {
        const ArchivoLeido a = LeerTexto(c.bytes, QStringLiteral("x.csv"));
        ASSERT_EQ(a.filas.size(), c.registros.size()) << c.nombre;
        for (size_t i = 0; i < c.registros.size(); ++i)
            EXPECT_EQ(textos(a.filas[i]), c.registros[i]) << c.nombre << " registro " << i;
        EXPECT_EQ(a.lineas, c.lineas) << c.nombre;
        EXPECT_FALSE(a.esLibro);
    }
}

TEST(ArchivoImportacion, EncabezadoDeTextoYDeLibro)
{
    // A text header is a list: a quoted comma shifts no later name.
    const ArchivoLeido t = LeerTexto("x\n\"Peso, kg\",Chip,Fecha\n", QStringLiteral("x.csv"));
    EXPECT_EQ(NombresEncabezado(t, 1), (QStringList{"Peso, kg", "Chip", "Fecha"}));
    const ArchivoLeido pc = LeerTexto("Nombre;Chip;Fecha\n", QStringLiteral("x.csv"));
    try {
        NombresEncabezado(pc, 0);
        ADD_FAILURE() << "sin refusal";
    } catch (const ErrorLectura& e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("El archivo debe estar separado por comas."));
    }
    // A workbook header stops at the first blank cell after column A; a
    // blank column A still counts.
    const QString ruta = libroXlsx([](lxw_workbook*, lxw_worksheet* ws) {
        worksheet_write_string(ws, 0, 0, "Nombre", nullptr);
        worksheet_write_string(ws, 0, 1, "Chip  ", nullptr);
        worksheet_write_string(ws, 0, 3, "Fecha", nullptr);
        worksheet_write_string(ws, 2, 1, "Peso", nullptr);
    });
    const ArchivoLeido l = LeerArchivo(ruta);
    EXPECT_EQ(NombresEncabezado(l, 1), (QStringList{"Nombre", "Chip  "}));
    EXPECT_EQ(NombresEncabezado(l, 3), (QStringList{"", "Peso"}));
}

TEST(ArchivoImportacion, CeldasDeLibroComoTexto)
{
    const QString ruta = libroXlsx([](lxw_workbook* wb, lxw_worksheet* ws) {
        lxw_format* fecha = workbook_add_format(wb);
        format_set_num_format(fecha, "dd/mm/yyyy");
        lxw_format* fechaHora = workbook_add_format(wb);
        format_set_num_format(fechaHora, "yyyy\\-mm\\-dd hh:mm");
        lxw_format* texto = workbook_add_format(wb);
        format_set_num_format(texto, "\"d\"0.0");  // a quoted d is no date
        worksheet_write_string(ws, 0, 0, "Ñandú", nullptr);
        worksheet_write_number(ws, 0, 1, 35.5, nullptr);
        worksheet_write_number(ws, 0, 2, 982000123456790.0, nullptr);
        lxw_datetime d = {2024, 3, 15, 0, 0, 0};
        worksheet_write_datetime(ws, 0, 3, &d, fecha);
        lxw_datetime dh = {2024, 3, 15, 18, 30, 0};
        worksheet_write_datetime(ws, 0, 4, &dh, fechaHora);
        worksheet_write_formula_num(ws, 0, 5, "=B1*2", nullptr, 71);
        worksheet_write_number(ws, 0, 6, 12.5, texto);
        worksheet_write_boolean(ws, 0, 7, 1, nullptr);
        worksheet_write_number(ws, 0, 8, 0.1 + 0.2, nullptr);
        // The second sheet is never read.
        lxw_worksheet* otra = workbook_add_worksheet(wb, "Otra");
        worksheet_write_string(otra, 0, 0, "no", nullptr);
    });
    const ArchivoLeido a = LeerArchivo(ruta);
    EXPECT_TRUE(a.esLibro);
    ASSERT_EQ(a.filas.size(), 1u);
    EXPECT_EQ(textos(a.filas[0]), (QStringList{QStringLiteral("Ñandú"), "35.5", "982000123456790", "15/03/2024",
                                               "15/03/2024", "71", "12.5", "VERDADERO", "0.3"}));
}

TEST(ArchivoImportacion, LibroXlsDeOtroPrograma)
{
    // Made by tests/resources/import/hacer_fixtures.py.
    const ArchivoLeido a = LeerArchivo(QStringLiteral(VESKAROL_IMPORT_FIXTURES "/celdas.xls"));
    EXPECT_TRUE(a.esLibro);
    ASSERT_EQ(a.filas.size(), 2u);
    EXPECT_EQ(textos(a.filas[0]), (QStringList{"Nombre", "Peso", "Chip", "Fecha", "Hora"}));
    EXPECT_EQ(textos(a.filas[1]), (QStringList{QStringLiteral("Ñandú"), "35.5", "982000123456790", "15/03/2024",
                                               "15/03/2024"}));
    // The time of day of a date cell comes back from the reader program.
    EXPECT_EQ(a.momentos, (std::map<std::pair<size_t, size_t>, QString>{{{1, 4}, QStringLiteral("2024-03-15 18:30:00")}}));
}

TEST(ArchivoImportacion, PaquetesHechosAMano)
{
    // Inline strings, rows and cells without references, an error value, a
    // formula with no value kept, an absolute target, a 1904 workbook.
    const QString ruta = paquete(
        QStringLiteral("a.xlsx"),
        {{"[Content_Types].xml", kTiposContenido()},
         {"_rels/.rels", kRelsRaiz("/xl/libro.xml")},
         {"xl/libro.xml",
          "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><workbookPr date1904=\"1\"/><sheets>"
          "<sheet name=\"B\" sheetId=\"2\" r:id=\"rId2\"/><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/libro.xml.rels",
          "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"/xl/h/a.xml\"/>"
          "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"h/b.xml\"/>"
          "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"estilos.xml\"/>"
          "</Relationships>"},
         {"xl/estilos.xml",
          "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
          "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>"},
         {"xl/h/a.xml", hoja("<row><c t=\"inlineStr\"><is><t>no</t></is></c></row>")},
         {"xl/h/b.xml", hoja("<row><c t=\"inlineStr\"><is><r><t>Ña</t></r><r><t>ndú</t></r></is></c><c><v>7</v></c></row>"
                             "<row r=\"3\"><c r=\"B3\" t=\"e\"><v>#DIV/0!</v></c><c r=\"C3\"><f>A1</f></c>"
                             "<c r=\"D3\" s=\"1\"><v>43904</v></c><c r=\"E3\" t=\"d\"><v>2024-03-05T18:30:00</v></c>"
                             "<c r=\"F3\" t=\"d\"><v>2024-03-06</v></c><c r=\"G3\" t=\"d\"><v>mañana</v></c></row>")}});
    const ArchivoLeido a = LeerArchivo(ruta);
    EXPECT_EQ(celdaDe(a, 1, 1), QStringLiteral("Ñandú"));
    EXPECT_EQ(celdaDe(a, 1, 2), QStringLiteral("7"));
    ASSERT_EQ(a.filas.size(), 3u);
    EXPECT_TRUE(a.filas[1].empty());
    EXPECT_TRUE(a.filas[2][1].ilegible);
    EXPECT_TRUE(a.filas[2][2].ilegible);
    EXPECT_EQ(celdaDe(a, 3, 4), QStringLiteral("15/03/2024"));
    // A date written out is a date cell too; its time of day kept apart.
    EXPECT_EQ(celdaDe(a, 3, 5), QStringLiteral("05/03/2024"));
    EXPECT_EQ(celdaDe(a, 3, 6), QStringLiteral("06/03/2024"));
    EXPECT_EQ(celdaDe(a, 3, 7), QStringLiteral("mañana"));
    EXPECT_EQ(a.momentos, (std::map<std::pair<size_t, size_t>, QString>{{{2, 4}, QStringLiteral("2024-03-05 18:30:00")}}));
}

TEST(ArchivoImportacion, ArchivosIlegiblesDanSuMensaje)
{
    const QString bueno = libroXlsx([](lxw_workbook*, lxw_worksheet* ws) {
        for (int r = 0; r < 50; ++r)
            worksheet_write_string(ws, lxw_row_t(r), 0, "Nombre del animal", nullptr);
    });
    const QByteArray bytes = leer(bueno);
    for (double parte : {0.1, 0.5, 0.9, 0.99}) {
        const QString cortado = escribir(QStringLiteral("cortado.xlsx"), bytes.left(qsizetype(bytes.size() * parte)));
        EXPECT_EQ(mensajeAlLeer(cortado),
                  QStringLiteral("No se pudo leer el archivo cortado.xlsx: no es un libro .xlsx o está incompleto."))
            << parte;
    }
    const QString bomba = QStringLiteral(
        "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&b;</t></is></c></row></sheetData></worksheet>");
    struct Caso {
        QString ruta, mensaje;
    };
    const std::vector<Caso> casos = {
        {paquete(QStringLiteral("sinlibro.xlsx"), {{"[Content_Types].xml", kTiposContenido()}}),
         QStringLiteral("No se pudo leer el archivo sinlibro.xlsx: no contiene un libro.")},
        {libroCon(hoja("<row><c t=\"inlineStr\"><is><t>a</t></is></c>")),
         QStringLiteral("No se pudo leer el archivo hecho.xlsx: la parte xl/worksheets/sheet1.xml no es XML válido "
                        "(línea 1, columna 164).")},
        {libroCon(bomba.toUtf8()),
         QStringLiteral("No se pudo leer el archivo hecho.xlsx: la parte xl/worksheets/sheet1.xml declara entidades.")},
        {libroCon(hoja("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")),
         QStringLiteral("No se pudo leer el archivo hecho.xlsx: la hoja tiene columnas más allá de XFD.")},
        {libroCon(hoja("<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>")),
         QStringLiteral("No se pudo leer el archivo hecho.xlsx: la hoja pasa de 1048576 filas.")},
        {libroCon(hoja("<row><c t=\"inlineStr\"><is><t>" + QByteArray(40000, 'x') + "</t></is></c></row>")),
         QStringLiteral("No se pudo leer el archivo hecho.xlsx: la celda A1 pasa de 32767 caracteres.")},
        {paquete(QStringLiteral("sinhoja.xlsx"), {{"_rels/.rels", kRelsRaiz()}, {"xl/workbook.xml", kLibro()}}),
         QStringLiteral("No se pudo leer el archivo sinhoja.xlsx: no contiene ninguna hoja.")},
        {xlsProtegido(), QStringLiteral("No se pudo leer el archivo protegido.xls: el libro está protegido con contraseña.")},
        {escribir(QStringLiteral("cortado.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(100, '\0')),
         QStringLiteral("No se pudo leer el archivo cortado.xls: no es un libro .xls o está dañado.")},
        {escribir(QStringLiteral("libro.csv"), bytes),
         QStringLiteral("No se pudo leer el archivo libro.csv: es un libro de cálculo, no un archivo de texto.")},
        {escribir(QStringLiteral("binario.csv"), QByteArray("ab\0\x01\x02", 5)),
         QStringLiteral("No se pudo leer el archivo binario.csv: no es un archivo de texto.")},
        {escribir(QStringLiteral("vacio.csv"), QByteArray()),
         QStringLiteral("No se pudo leer el archivo vacio.csv: el archivo está vacío.")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(mensajeAlLeer(c.ruta).toStdString(), c.mensaje.toStdString());
}

namespace {

// A reading as one list: each row's cells (text, or "#" for no value) and
// each moment; or the refusal's message.
QStringList comoLista(const std::function<ArchivoLeido()>& leerLo)
{
    QStringList l;
    try {
        const ArchivoLeido a = leerLo();
        for (size_t f = 0; f < a.filas.size(); ++f) {
            QStringList celdas;
            for (const Celda& c : a.filas[f])
                celdas << (c.ilegible ? QStringLiteral("#") : c.texto);
            l << QString::number(f + 1) + u':' + celdas.join(u'|');
        }
        for (const auto& [lugar, momento] : a.momentos)
            l << QStringLiteral("%1,%2=%3").arg(lugar.first).arg(lugar.second).arg(momento);
    } catch (const ErrorLectura& e) {
        l << e.mensaje();
    }
    return l;
}

}  // namespace

// The quick reading of a sheet and its shared texts and the general XML
// reader agree on every workbook: the ones it reads itself and the ones it
// leaves to the reader (carriage returns, comments, anything not well
// formed), refusals included.
// A date cell whose number no day fits in (1e300, its negative) is read as
// the number it holds, by both readers, beside the last day a date cell can
// hold and an ordinary one.
TEST(ArchivoImportacion, UnaFechaFueraDeRangoSeLeeComoNumero)
{
    const QString ruta = libroXlsx([](lxw_workbook* wb, lxw_worksheet* ws) {
        lxw_format* fecha = workbook_add_format(wb);
        format_set_num_format(fecha, "dd/mm/yyyy");
        const double serie[] = {1e300, -1e300, 2958465, 45366.75, 3e6};
        for (lxw_col_t col = 0; col < 5; ++col) {
            worksheet_write_number(ws, 0, col, serie[col], fecha);
            worksheet_write_number(ws, 1, col, serie[col], nullptr);
        }
    });
    const ArchivoLeido a = LeerArchivo(ruta);
    ASSERT_EQ(a.filas.size(), 2u);
    const QStringList fechas = textos(a.filas[0]), numeros = textos(a.filas[1]);
    ASSERT_EQ(fechas.size(), 5);
    for (const int col : {0, 1, 4})
        EXPECT_EQ(fechas[col], numeros[col]) << col;
    EXPECT_EQ(fechas[2], QStringLiteral("31/12/9999"));
    EXPECT_EQ(fechas[3], QStringLiteral("15/03/2024"));
    EXPECT_EQ(comoLista([&] { return LeerXlsx(ruta); }), comoLista([&] { return LeerXlsxConLectorGeneral(ruta); }));
}

TEST(ArchivoImportacion, LaHojaRapidaDaLoMismoQueElLectorXml)
{
    const QString escrito = libroXlsx([](lxw_workbook* wb, lxw_worksheet* ws) {
        lxw_format* fecha = workbook_add_format(wb);
        format_set_num_format(fecha, "dd/mm/yyyy");
        lxw_format* fechaHora = workbook_add_format(wb);
        format_set_num_format(fechaHora, "yyyy\\-mm\\-dd hh:mm");
        worksheet_write_string(ws, 0, 0, "Ñandú & <Lola> \"Nube\"", nullptr);
        worksheet_write_string(ws, 0, 1, "línea\nsiguiente", nullptr);
        worksheet_write_number(ws, 0, 2, 982000123456790.0, nullptr);
        worksheet_write_number(ws, 1, 0, -0.00015, nullptr);
        lxw_datetime dh = {2024, 3, 15, 18, 30, 0};
        worksheet_write_datetime(ws, 1, 1, &dh, fechaHora);
        lxw_datetime d = {2024, 3, 16, 0, 0, 0};
        worksheet_write_datetime(ws, 1, 2, &d, fecha);
        worksheet_write_formula_num(ws, 3, 0, "=1+1", nullptr, 2);
        worksheet_write_formula_str(ws, 3, 1, "=\"a\"", nullptr, "a");
        worksheet_write_boolean(ws, 3, 2, 0, nullptr);
        worksheet_write_string(ws, 3, 5, "Ñandú & <Lola> \"Nube\"", nullptr);
    });
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const std::vector<QByteArray> hojas = {
        // As a spreadsheet program writes them: prefixes declared on the root.
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet " + ns +
            " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"x14ac\" "
            "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\"><sheetData>"
            "<row r=\"1\" spans=\"1:3\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" t=\"inlineStr\"><is><t>Ña &amp; &lt;b&gt; &#241;&#x41;</t></is></c>"
            "<c r=\"B1\" s=\"0\"><v>007</v></c><c r=\"C1\"><v>1.5E-3</v></c><c r=\"D1\"/></row>"
            "<row r=\"3\"><c r=\"AA3\" t=\"b\"><v>1</v></c><c r=\"AB3\" t=\"str\"><f>A1</f><v>x</v></c><c r=\"AC3\"><f>A1</f></c>"
            "<c r=\"AD3\" t=\"e\"><v>#N/A</v></c><c r=\"AE3\"><v/></c></row></sheetData>"
            "<mc:AlternateContent><mc:Choice Requires=\"x14ac\"><x14ac:algo/></mc:Choice></mc:AlternateContent></worksheet>",
        // Rich text with a phonetic run, cells and rows without references,
        // a child the cell does not know holding its value.
        hoja("<row><c t=\"inlineStr\"><is><r><t>Ña</t></r><rPh sb=\"0\" eb=\"1\"><t>no</t></rPh><r><t xml:space=\"preserve\"> ndú\t</t></r></is></c>"
             "<c><x><v>5</v></x></c><c t='inlineStr'><is><t>'simple'</t></is></c></row><row><c><v>-2</v></c></row>"),
        // Left to the general reader: carriage returns, a comment, a section,
        // a processing instruction, a lower-case reference, a text in a number.
        hoja("<row><c t=\"inlineStr\"><is><t>a\r\nb</t></is></c></row>\r\n"),
        hoja("<row><!-- nota --><c><v>1</v></c></row>"),
        hoja("<row><c t=\"inlineStr\"><is><t><![CDATA[<a>]]></t></is></c></row>"),
        "<?xml version=\"1.0\"?><?xml-stylesheet href=\"a\"?><worksheet><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>",
        hoja("<row><c r=\"b2\"><v>1</v></c><c r=\"C2\"><v>uno</v></c><c r=\"D2\" s=\"\"><v>+1</v></c></row>"),
        hoja("<row><c t=\"d\"><v>2024-03-05T18:30:00</v></c><c t=\"d\"><v>20240305</v></c><c t=\"d\"><v>7</v></c></row>"),
        // Refused by both, with the reader's own message.
        hoja("<row><c><v>1</v></c></row><row>"),
        hoja("<row><c><v>1</x></c></row>"),
        hoja("<row><c a=\"1\" a=\"2\"><v>1</v></c></row>"),
        hoja("<row><c><v>1</v></c></row><x:row/>"),
        hoja("<row><c t=\"inlineStr\"><is><t>a]]>b</t></is></c></row>"),
        hoja("<row><c t=\"inlineStr\"><is><t>a\xEF\xBF\xBF" "b</t></is></c></row>"),
        hoja("<row><c t=\"inlineStr\"><is><t>a\xFF" "b</t></is></c></row>"),
        hoja("<row><c t=\"inlineStr\"><is><t>a&nada;b</t></is></c></row>"),
        hoja("<row><c t=\"inlineStr\"><is><t>a&#1;b</t></is></c></row>"),
        hoja("<row><c><v>1<b/></v></c></row>"),
        hoja("<row r=\"0\"><c><v>1</v></c></row>"),
        hoja("<row><c r=\"XFE1\"><v>1</v></c></row>"),
        hoja("<row><c><v>1</v></c></row>") + "<otra/>",
        hoja("<row><c s=\"1\"><v>1</v></c><c t=\"s\"><v>0</v></c></row>"),
    };
    std::vector<QString> rutas = {escrito};
    for (size_t i = 0; i < hojas.size(); ++i)
        rutas.push_back(escribir(QStringLiteral("hoja%1.xlsx").arg(i), leer(libroCon(hojas[i]))));
    // Shared texts as a spreadsheet program keeps them, and with a comment.
    const QByteArray relaciones =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "</Relationships>";
    const QByteArray celdas = hoja("<row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c></row>");
    const std::vector<QByteArray> compartidos = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst " + ns + " count=\"3\" uniqueCount=\"3\">"
        "<si><t>Ñandú &amp; Lola</t></si><si><r><rPr><b/></rPr><t>Nu</t></r><r><t>be</t></r><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></si>"
        "<si><t/></si></sst>",
        "<?xml version=\"1.0\"?><sst " + ns + "><si><t>a</t></si><!-- b --><si><t>b</t></si><si><t>c</t></si></sst>",
    };
    for (size_t i = 0; i < compartidos.size(); ++i)
        rutas.push_back(escribir(QStringLiteral("compartidos%1.xlsx").arg(i),
                                 leer(paquete(QStringLiteral("c.xlsx"), {{"[Content_Types].xml", kTiposContenido()},
                                                                        {"_rels/.rels", kRelsRaiz()},
                                                                        {"xl/workbook.xml", kLibro()},
                                                                        {"xl/_rels/workbook.xml.rels", relaciones},
                                                                        {"xl/worksheets/sheet1.xml", celdas},
                                                                        {"xl/sharedStrings.xml", compartidos[i]}}))));
    for (size_t i = 0; i < rutas.size(); ++i) {
        const QStringList general = comoLista([&] { return LeerXlsxConLectorGeneral(rutas[i]); });
        EXPECT_EQ(comoLista([&] { return LeerXlsx(rutas[i]); }), general) << i;
        EXPECT_FALSE(general.isEmpty()) << i;
    }
    // The first sheets and the shared texts are read, not refused.
    EXPECT_EQ(comoLista([&] { return LeerXlsx(rutas[1]); }).value(0),
              QStringLiteral("1:Ña & <b> ñA|7|0.0015"));
    EXPECT_EQ(comoLista([&] { return LeerXlsx(rutas[rutas.size() - 2]); }),
              QStringList{QStringLiteral("1:Ñandú & Lola|Nube")});
}

// The .xls date cells read without the library's own count of days: the
// texts the library gives, on its awkward serials (the 1900 leap day, none
// or negative, past 9999, fractions under date, time and look-alike
// formats), in both date systems, beside cells that only look like dates
// (a logical value, a formula, texts with a decimal comma, a date written
// out or nothing, under a date style).
TEST(ArchivoImportacion, FechasXlsComoLasDaLaLibreria)
{
    // Made by tests/resources/import/hacer_fixtures.py. The cells read as
    // the library gives them; the moments too, and beyond them the hours
    // that cells under a format showing the day alone ("dia", "corto":
    // columns 0 and 1) hold, which the library's own date cells drop.
    for (const char* nombre : {"/celdas.xls", "/fechas.xls", "/fechas1904.xls"}) {
        const QString ruta = QStringLiteral(VESKAROL_IMPORT_FIXTURES) + QLatin1String(nombre);
        const ArchivoLeido rapido = LeerXlsEnProceso(ruta);
        const ArchivoLeido general = LeerXlsConLectorGeneral(ruta);
        ArchivoLeido sinMomentos = rapido;
        sinMomentos.momentos.clear();
        ArchivoLeido generalSinMomentos = general;
        generalSinMomentos.momentos.clear();
        EXPECT_EQ(comoLista([&] { return sinMomentos; }), comoLista([&] { return generalSinMomentos; })) << nombre;
        for (const auto& [lugar, momento] : general.momentos)
            EXPECT_EQ(rapido.momentos.count(lugar) ? rapido.momentos.at(lugar) : QString(), momento) << nombre;
        for (const auto& [lugar, momento] : rapido.momentos) {
            if (!general.momentos.count(lugar)) {
                EXPECT_LE(lugar.second, 1u) << nombre << " " << momento.toStdString();
            }
        }
    }
    const ArchivoLeido a = LeerXlsEnProceso(QStringLiteral(VESKAROL_IMPORT_FIXTURES "/fechas.xls"));
    // Serial 60 is the 29th of February 1900 the library counts; a time of
    // day keeps the day, and its moment the hour; "mes" makes a time format
    // of a number.
    EXPECT_EQ(celdaDe(a, 5, 1), QStringLiteral("29/02/1900"));
    EXPECT_EQ(celdaDe(a, 9, 1), QStringLiteral("15/03/2023"));
    EXPECT_EQ(a.momentos.count({8, 0}) ? a.momentos.at({8, 0}) : QString(), QStringLiteral("2023-03-15 12:00:00"));
    EXPECT_EQ(celdaDe(a, 9, 3), QStringLiteral("15/03/2023"));
    EXPECT_EQ(celdaDe(a, 9, 5), QStringLiteral("12:00:00"));
    EXPECT_EQ(celdaDe(a, 9, 6), QStringLiteral("45000.5"));
}

// `libro` (celdas.xls or one made from it: the Workbook stream in sectors 0
// to 7, the FAT in sector 8, the directory in 9) with the stream's second
// half stored before its first: the chain runs 4..7, then 0..3.
QByteArray conSectoresSalteados(QByteArray libro)
{
    constexpr int kTam = 512;
    const auto sector = [](int n) { return kTam + n * kTam; };
    const auto ponerU32 = [&libro](qsizetype p, quint32 v) {
        for (int k = 0; k < 4; ++k)
            libro[p + k] = char((v >> (8 * k)) & 0xFF);
    };
    const QByteArray flujo = libro.mid(sector(0), 8 * kTam);
    libro.replace(sector(0), 4 * kTam, flujo.mid(4 * kTam));
    libro.replace(sector(4), 4 * kTam, flujo.left(4 * kTam));
    const int orden[] = {4, 5, 6, 7, 0, 1, 2, 3};
    for (int i = 0; i < 8; ++i)
        ponerU32(sector(8) + 4 * orden[i], i + 1 < 8 ? quint32(orden[i + 1]) : 0xFFFFFFFEu);
    const QByteArray nombre = QByteArray("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
    for (qsizetype e = sector(9); e + 128 <= sector(10); e += 128)
        if (libro.mid(e, 16) == nombre)
            ponerU32(e + 0x74, quint32(orden[0]));
    return libro;
}

// A stream whose sectors are not in the file's order is read in its
// chain's order: the cells, and the encryption record its first sector
// carries.
TEST(ArchivoImportacion, ElFlujoSeLeeEnElOrdenDeSuCadena)
{
    const QString celdas = QStringLiteral(VESKAROL_IMPORT_FIXTURES "/celdas.xls");
    const QString salteado = escribir(QStringLiteral("salteado.xls"), conSectoresSalteados(leer(celdas)));
    EXPECT_EQ(comoLista([&] { return LeerXlsEnProceso(salteado); }), comoLista([&] { return LeerXlsEnProceso(celdas); }));
    EXPECT_EQ(comoLista([&] { return LeerXlsEnProceso(salteado); }),
              comoLista([&] { return LeerXlsConLectorGeneral(salteado); }));
    const QString protegido = escribir(QStringLiteral("protegido.xls"), conSectoresSalteados(leer(xlsProtegido())));
    EXPECT_EQ(mensajeAlLeer(protegido),
              QStringLiteral("No se pudo leer el archivo protegido.xls: el libro está protegido con contraseña."));
}

// A number cell's text is Qt's shortest of 15 significant digits, whatever
// the size of the number: whole and fractional, both edges of the forms
// without exponent, and a spread of values of every size and sign.
TEST(ArchivoImportacion, NumerosDeLibroComoLosEscribeQt)
{
    std::vector<double> numeros = {20.1,   0.1 + 0.2, 1.0 / 3,  -2.5,    1e-4,    9.99999999999999e-5, 0.00012345678901234567,
                                   1e15 - 0.5, 999999999999999.9, 123456789012345.6, 1e15 + 2, 1e20, -1e-7, 5e-324,
                                   1e300, 12345678901234.25, 0.1234567890123455, 2.5e-4, 0.5, 99999.99999999999, 123.456789012345678,
                                   0.0, -0.0, -7, -999999999999999.0, 982000123456789.0};
    std::mt19937_64 azar(7);
    std::uniform_real_distribution<double> mantisa(1, 10);
    std::uniform_int_distribution<int> exponente(-8, 17);
    for (int i = 0; i < 3000; ++i)
        numeros.push_back((i % 2 ? -1 : 1) * mantisa(azar) * std::pow(10.0, exponente(azar)));
    // Numbers of a few decimals, as weights are typed.
    for (int i = 0; i < 3000; ++i) {
        const double escala = std::pow(10.0, i % 7);
        numeros.push_back(std::round(mantisa(azar) * std::pow(10.0, i % 9) * escala) / escala);
    }
    const QString ruta = libroXlsx([&](lxw_workbook*, lxw_worksheet* ws) {
        for (size_t i = 0; i < numeros.size(); ++i)
            worksheet_write_number(ws, lxw_row_t(i), 0, numeros[i], nullptr);
    });
    const ArchivoLeido a = LeerArchivo(ruta);
    ASSERT_EQ(a.filas.size(), numeros.size());
    for (size_t i = 0; i < numeros.size(); ++i) {
        // The value the workbook holds: its writer keeps 16 digits.
        char escrito[40];
        std::snprintf(escrito, sizeof escrito, "%.16G", numeros[i]);
        const double v = std::strtod(escrito, nullptr);
        const QString esperado = v == std::floor(v) && std::fabs(v) < 1e15 ? QString::number(qint64(v)) : QString::number(v, 'g', 15);
        EXPECT_EQ(a.filas[i].at(0).texto, esperado) << escrito;
    }
}
