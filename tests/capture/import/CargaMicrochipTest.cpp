// The run over a file's rows and the chip import, on a farm made from the
// template: what is written, the log's lines, and a file that fails half
// way leaving the farm as it was.

#include "capture/import/CargaMicrochip.h"

#include "ImportFixtures.h"
#include "core/ControlErrores.h"
#include "core/RegTool.h"
#include "support/FincaPrueba.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace importacion;
using namespace importprueba;

namespace {

class CargaTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        // Three ewes, one with a chip, and two animals sharing a name.
        for (const auto& [nombre, chip, presente] :
             std::vector<std::tuple<QString, QVariant, int>>{{"Lola", QVariant(), -1},
                                                             {"Nube", QStringLiteral("982 000123456789"), -1},
                                                             {"Gemela", QVariant(), 0},
                                                             {"gemela", QVariant(), -1},
                                                             {"Rosa", QVariant(), -1}})
            finca->ejecutar(QStringLiteral("INSERT INTO Animales (Nombre, NumeroMicrochip, Presente, Sexo) VALUES (?, ?, ?, 0)"),
                            {nombre, chip, presente});
    }
    QVariant chipDe(const QString& nombre)
    {
        return finca->escalar(QStringLiteral("SELECT NumeroMicrochip FROM Animales WHERE Nombre = ? COLLATE BINARY"), {nombre});
    }
    QString volcado()
    {
        QStringList t;
        auto st = fincaprueba::conexion().prepare(
            QStringLiteral("SELECT IDAnimal, Nombre, NumeroMicrochip, Modificado FROM Animales ORDER BY IDAnimal"));
        while (st.next())
            t << st.value(0).toString() + u'|' + st.value(1).toString() + u'|' + st.value(2).toString() + u'|' +
                     st.value(3).toString();
        return t.join(u'\n');
    }
    ResultadoCarga cargarCsv(const QByteArray& texto)
    {
        CargaMicrochip carga(fincaprueba::conexionAbierta());
        return carga.Cargar(LeerTexto(texto, QStringLiteral("chips.csv")), 0, 1, 2);
    }
};

}  // namespace

TEST_F(CargaTest, ChipsPorNombre)
{
    const ResultadoCarga r = cargarCsv(
        "Nombre,Chip\r\n"
        "Lola,982000123456790\r\n"              // stored normalised, no line
        "Nube, 982000123456791 \r\n"            // replaced: warning, counted as refused
        "Rosa,   \r\n"                          // blank chip
        "Nadie,982000123456792\r\n"             // no such animal
        "Rosa,982 000123456790\r\n"             // Lola's new chip
        "GEMELA,982000123456793\r\n");          // the present one of two, by the farm's collation
    EXPECT_TRUE(r.completa);
    EXPECT_EQ(r.mensaje, kMensajeConErrores);
    EXPECT_EQ(r.lineas, (QStringList{
                            QStringLiteral("ADVERTENCIA : Se cambio el número de Microchip del animal Nube. "
                                           "Microchip anterior:982 000123456789, Microchip nuevo:982 000123456791"),
                            QStringLiteral("Se intentó un ingresar un Microchip con valor nulo para el animal Rosa"),
                            QStringLiteral("No se encontró el animal con nombre Nadie"),
                            QStringLiteral("El microchip 982 000123456790 ya está asociado al animal Lola."),
                        }));
    EXPECT_EQ(chipDe(QStringLiteral("Lola")), QStringLiteral("982 000123456790"));
    EXPECT_EQ(chipDe(QStringLiteral("Nube")), QStringLiteral("982 000123456791"));
    EXPECT_TRUE(chipDe(QStringLiteral("Rosa")).isNull());
    EXPECT_TRUE(chipDe(QStringLiteral("Gemela")).isNull());
    EXPECT_EQ(chipDe(QStringLiteral("gemela")), QStringLiteral("982 000123456793"));
    EXPECT_FALSE(finca->escalar(QStringLiteral("SELECT Modificado FROM Animales WHERE Nombre = 'Lola'")).isNull());

    // The log on the desktop, rewritten by each run, CR LF.
    ASSERT_FALSE(r.rutaLog.isEmpty());
    EXPECT_EQ(QFileInfo(r.rutaLog).fileName(), kNombreLog);
    EXPECT_EQ(QString::fromUtf8(leer(r.rutaLog)), r.lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    const ResultadoCarga otra = cargarCsv("Nombre,Chip\nRosa,982000123456799\n");
    EXPECT_EQ(otra.mensaje, kMensajeExito);
    EXPECT_TRUE(leer(otra.rutaLog).isEmpty());
}

// A chip the run moves is looked up where it went, whatever its form: the
// old one is free for another animal, the new one (digits or a text) is
// refused to a third.
TEST_F(CargaTest, UnChipCambiadoSeBuscaDondeQuedo)
{
    const ResultadoCarga r = cargarCsv("Nombre,Chip\r\n"
                                       "Nube,AB-7\r\n"               // leaves 982 000123456789
                                       "Lola,982000123456789\r\n"    // free now
                                       "Rosa,AB-7\r\n"               // Nube's now
                                       "Rosa,982 000123456789\r\n"   // Lola's now
                                       "Gemela, 982000123456789\r\n");
    EXPECT_EQ(r.lineas, (QStringList{
                            QStringLiteral("ADVERTENCIA : Se cambio el número de Microchip del animal Nube. "
                                           "Microchip anterior:982 000123456789, Microchip nuevo:AB-7"),
                            QStringLiteral("El microchip AB-7 ya está asociado al animal Nube."),
                            QStringLiteral("El microchip 982 000123456789 ya está asociado al animal Lola."),
                            QStringLiteral("El microchip 982 000123456789 ya está asociado al animal Lola."),
                        }));
    EXPECT_EQ(chipDe(QStringLiteral("Nube")), QStringLiteral("AB-7"));
    EXPECT_EQ(chipDe(QStringLiteral("Lola")), QStringLiteral("982 000123456789"));
    EXPECT_TRUE(chipDe(QStringLiteral("Rosa")).isNull());
}

// Column A ends the rows once its trailing blanks go; a tab or a no-break
// space is no blank, so such a row is read (its name finds nobody) and the
// rows below it load.
TEST_F(CargaTest, UnaColumnaAConTabuladorNoTerminaElLibro)
{
    for (const char* celda : {"&#9;", "&#160;"}) {
        const QString ruta = libroCon(hoja(
            QStringLiteral("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Nombre</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>Chip</t></is></c></row>"
                           "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%1</t></is></c><c r=\"B2\"><v>982000123456797</v></c></row>"
                           "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>Rosa</t></is></c><c r=\"B3\"><v>982000123456798</v></c></row>")
                .arg(QString::fromLatin1(celda))
                .toUtf8()));
        CargaMicrochip carga(fincaprueba::conexionAbierta());
        carga.Cargar(LeerArchivo(ruta), 1, 1, 2);
        EXPECT_EQ(chipDe(QStringLiteral("Rosa")), QStringLiteral("982 000123456798")) << celda;
        finca->ejecutar(QStringLiteral("UPDATE Animales SET NumeroMicrochip = NULL WHERE Nombre = 'Rosa'"));
    }
}

TEST_F(CargaTest, FilasRechazadasPorElArchivo)
{
    // A workbook: an error cell refuses its row, naming the cell; data below
    // the blank column-A row is logged, not loaded.
    const QString ruta = libroCon(hoja(
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Nombre</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>Chip</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Lola</t></is></c><c r=\"B2\" t=\"e\"><v>#N/A</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>Rosa</t></is></c><c r=\"B3\"><v>982000123456795</v></c></row>"
        "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><t>Lola</t></is></c><c r=\"B5\"><v>982000123456796</v></c></row>"));
    CargaMicrochip carga(fincaprueba::conexionAbierta());
    const ResultadoCarga r = carga.Cargar(LeerArchivo(ruta), 1, 1, 2);
    EXPECT_EQ(r.lineas, (QStringList{
                            QStringLiteral("Las filas a partir de la 5 no se cargaron: la columna A de la fila 4 está vacía."),
                            QStringLiteral("La celda B2 tiene un error o una fórmula sin valor; la fila no se cargó."),
                        }));
    EXPECT_EQ(chipDe(QStringLiteral("Rosa")), QStringLiteral("982 000123456795"));
    EXPECT_TRUE(chipDe(QStringLiteral("Lola")).isNull());

    // A text line short of a mapped column, and a value longer than a field.
    const ResultadoCarga t = cargarCsv("Nombre,Chip\nLola\nRosa," + QByteArray(10000, '9') + "\n");
    EXPECT_EQ(t.lineas, (QStringList{
                            QStringLiteral("La línea tiene menos campos que la columna 2; no se cargó."),
                            QStringLiteral("El valor de la columna 2 pasa de 255 caracteres; no se cargó."),
                        }));
    EXPECT_EQ(t.mensaje, kMensajeConErrores);
}

TEST_F(CargaTest, UnFalloDejaLaFincaComoEstaba)
{
    QByteArray texto = "Nombre,Chip\n";
    for (int i = 0; i < 2000; ++i)
        texto += "Lola,982000123456790\n";
    const QString antes = volcado();
    const ArchivoLeido a = LeerTexto(texto, QStringLiteral("x.csv"));
    CargaMicrochip carga(fincaprueba::conexionAbierta());
    int fila = 0;
    const ResultadoCarga r = EjecutarCarga(fincaprueba::conexionAbierta(), a, 0, {1, 2},
                                           [&](const QStringList& v, Bitacora& log) {
                                               if (++fila == 1000)
                                                   throw db::Error(3022, QStringLiteral("Disco lleno."));
                                               return carga.SalvarMicrochip(v[0], v[1], log);
                                           });
    EXPECT_FALSE(r.completa);
    EXPECT_EQ(r.mensaje,
              QStringLiteral("La carga no se completó y no se guardó ningún dato del archivo: Disco lleno."));
    EXPECT_EQ(r.lineas.last(), r.mensaje);
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(fincaprueba::conexion().transactionDepth(), 0);
}

// The log is made before the first row: where it cannot be written the run
// stores nothing and ends as a failure for the handler (it stored the rows
// and told the farmer to read a log that was not there).
TEST_F(CargaTest, UnLogQueNoSePuedeEscribirNoGuardaNada)
{
    const QString escritorio = RegTool::mostrar_escritorio();
    QFile::remove(escritorio + u'/' + kNombreLog);  // an earlier run's
    ASSERT_TRUE(QDir().mkpath(escritorio + u'/' + kNombreLog)) << escritorio.toStdString();  // a folder where the log goes
    const QString antes = volcado();
    for (const QByteArray& texto : {QByteArray("Nombre,Chip\nLola,982000123456790\n"),
                                    QByteArray("Nombre,Chip\nNadie,982000123456790\n")}) {
        const ResultadoCarga r = cargarCsv(texto);
        EXPECT_FALSE(r.completa);
        EXPECT_EQ(r.numeroError, ControlErrores::Err::ErrorAccesoRuta);
        EXPECT_TRUE(r.descripcionError.contains(kNombreLog)) << r.descripcionError.toStdString();
        EXPECT_TRUE(r.rutaLog.isEmpty());
        EXPECT_EQ(volcado(), antes);
    }
    EXPECT_EQ(fincaprueba::conexion().transactionDepth(), 0);
    QDir(escritorio + u'/' + kNombreLog).removeRecursively();
}

TEST(CargaMicrochipOpciones, AmbosCombosObligatoriosYDistintos)
{
    EXPECT_TRUE(CargaMicrochip::ValidarOpciones(QStringLiteral("Nombre"), QStringLiteral("Chip")));
    EXPECT_FALSE(CargaMicrochip::ValidarOpciones(kMarcador, QStringLiteral("Chip")));
    EXPECT_FALSE(CargaMicrochip::ValidarOpciones(QStringLiteral("Nombre"), kMarcador));
    EXPECT_FALSE(CargaMicrochip::ValidarOpciones(QStringLiteral("Chip"), QStringLiteral("Chip")));
    EXPECT_TRUE(CombosRepetidos({QStringLiteral("A"), kMarcador, QStringLiteral("A")}));
    EXPECT_FALSE(CombosRepetidos({kMarcador, kMarcador, QStringLiteral("A")}));
}
