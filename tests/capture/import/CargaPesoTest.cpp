// The weighing import on a farm made from the template: rows in, weighings
// written, and the log's lines in the order the checks run.

#include "capture/import/CargaPeso.h"

#include "ImportFixtures.h"
#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

using namespace importacion;
using namespace importprueba;
using namespace Qt::StringLiterals;

namespace {

class CargaPesoTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, NumeroMicrochip, Presente, Sexo) "
                                       "VALUES (1, 'Lola', '982 000123456789', -1, 0), (2, 'Nube', NULL, -1, 0)"));
    }
    QStringList pesajes()
    {
        QStringList t;
        auto st = fincaprueba::conexion().prepare(
            QStringLiteral("SELECT IDAnimal, substr(Fecha, 1, 10), Peso, GuidPesaje IS NOT NULL FROM Pesajes ORDER BY rowid"));
        while (st.next())
            t << QStringLiteral("%1 %2 %3 %4").arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                                                  st.value(3).toString());
        return t;
    }
    ResultadoCarga cargar(const ArchivoLeido& a, int encabezado, std::array<int, 4> col, const QDate& fija = {})
    {
        CargaPeso carga(fincaprueba::conexionAbierta());
        return carga.Cargar(a, encabezado, col[0], col[1], col[2], col[3], fija);
    }
};

}  // namespace

TEST_F(CargaPesoTest, UnLibroDosVeces)
{
    // Chip, weight and date as a spreadsheet keeps them: numbers and a date cell.
    const QString ruta = libroXlsx([](lxw_workbook* wb, lxw_worksheet* ws) {
        lxw_format* fecha = workbook_add_format(wb);
        format_set_num_format(fecha, "dd/mm/yyyy");
        worksheet_write_string(ws, 0, 0, "Chip", nullptr);
        worksheet_write_string(ws, 0, 1, "Peso", nullptr);
        worksheet_write_string(ws, 0, 2, "Fecha", nullptr);
        worksheet_write_number(ws, 1, 0, 982000123456789.0, nullptr);
        worksheet_write_number(ws, 1, 1, 35.5, nullptr);
        lxw_datetime d = {2024, 3, 15, 0, 0, 0};
        worksheet_write_datetime(ws, 1, 2, &d, fecha);
    });
    const ArchivoLeido a = LeerArchivo(ruta);
    const ResultadoCarga r = cargar(a, 1, {0, 1, 2, 3});
    EXPECT_EQ(r.mensaje, kMensajeExito);
    EXPECT_TRUE(r.lineas.isEmpty());
    EXPECT_EQ(pesajes(), QStringList{QStringLiteral("1 2024-03-15 35.5 1")});
    // A new row is stamped as every write stamps it.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE Creado IS NOT NULL AND Modificado = Creado "
                                            "AND length(GuidPesaje) = 38")).toInt(), 1);

    const ResultadoCarga otra = cargar(a, 1, {0, 1, 2, 3});
    EXPECT_EQ(otra.mensaje, kMensajeConErrores);
    EXPECT_EQ(otra.lineas, QStringList{QStringLiteral("Se intento registrar un pesaje repetido para el animal "
                                                      "con microchip 982000123456789 en la fecha 2024-03-15")});
    EXPECT_EQ(pesajes().size(), 1);
}

TEST_F(CargaPesoTest, CadaFilaConSuLinea)
{
    const ArchivoLeido a = LeerTexto(
        "Nombre,Chip,Peso,Fecha\n"
        "Nube,,abc,no es fecha\n"                    // only the weight's line
        "Nube,,40,31/02/2024\n"                      // the date's line
        "Lola,982000999999999,40,01/03/2024\n"       // a chip not found: no fall-back to the name
        "Nadie,,40,01/03/2024\n"                     // name not found
        "Nube,   ,40,01/03/2024\n"                  // a chip of blanks is a chip: no animal has it
        "NUBE,,\"1,234\",2024-03-01 08:30\n"         // one comma is the decimal mark, a time dropped, case ignored
        "Nube,,12,01/03/2024\n"                      // same day by name
        "Lola,,0,02/03/2024\n",                      // weight 0 is a weighing
        QStringLiteral("pesos.csv"));
    const ResultadoCarga r = cargar(a, 0, {1, 2, 3, 4});
    EXPECT_EQ(r.lineas, (QStringList{
                            QStringLiteral("No se puede ingresar el pesaje del animal con nombre Nube. Los kilos no son válidos."),
                            QStringLiteral("No se puede ingresar el pesaje del animal con nombre Nube. La fecha no es válida."),
                            QStringLiteral("No se encontró el animal con Microchip 982000999999999"),
                            QStringLiteral("No se encontró el animal con nombre Nadie"),
                            QStringLiteral("No se encontró el animal con Microchip    "),
                            QStringLiteral("Se intento registrar un pesaje repetido para el animal con nombre Nube en la fecha 2024-03-01"),
                        }));
    EXPECT_EQ(pesajes(), (QStringList{QStringLiteral("2 2024-03-01 1.234 1"), QStringLiteral("1 2024-03-02 0 1")}));
}

// A two-digit year in a file falls in 1930 to 2029, whatever today is.
TEST_F(CargaPesoTest, UnAnioDeDosCifrasCaeEntre1930Y2029)
{
    const ArchivoLeido a = LeerTexto("Nombre,Peso,Fecha\n"
                                     "Lola,30,01/03/29\n"
                                     "Lola,31,01/03/30\n"
                                     "Lola,32,01-03-47\n"
                                     "Lola,33,1.3.99\n"
                                     "Lola,34,01/03/00\n",
                                     QStringLiteral("pesos.csv"));
    const ResultadoCarga r = cargar(a, 0, {1, 0, 2, 3});
    EXPECT_TRUE(r.lineas.isEmpty()) << r.lineas.join(u'|').toStdString();
    EXPECT_EQ(pesajes(), (QStringList{u"1 2029-03-01 30 1"_s, u"1 1930-03-01 31 1"_s, u"1 1947-03-01 32 1"_s,
                                      u"1 1999-03-01 33 1"_s, u"1 2000-03-01 34 1"_s}));
}

// A refusal that is no repeated weighing goes to the handler under the row
// routine, step 3: retry writes the row, going on or leaving leaves it out
// and the run ends with errors; the next rows load either way.
TEST_F(CargaPesoTest, UnaInsercionRechazadaVaAlManejadorDeLaFila)
{
    struct Caso {
        int respuesta;
        QStringList pesajes;
        QString mensaje;
    };
    const Caso casos[] = {
        {ControlErrores::Reintentar, {u"1 2024-03-01 40 1"_s, u"2 2024-03-01 41 1"_s}, kMensajeExito},
        {ControlErrores::Continuar, {u"2 2024-03-01 41 1"_s}, kMensajeConErrores},
        {ControlErrores::Salir, {u"2 2024-03-01 41 1"_s}, kMensajeConErrores},
    };
    const ArchivoLeido a = LeerTexto("Nombre,Chip,Peso,Fecha\nLola,,40,01/03/2024\nNube,,41,01/03/2024\n",
                                     QStringLiteral("pesos.csv"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        finca->ejecutar(u"DELETE FROM Pesajes"_s);
        // The engine refuses the file's first insert only (FAIL keeps the count).
        finca->ejecutar(u"CREATE TEMP TABLE Cuenta (n INTEGER)"_s);
        finca->ejecutar(u"INSERT INTO Cuenta VALUES (0)"_s);
        finca->ejecutar(u"CREATE TEMP TRIGGER Falla BEFORE INSERT ON main.Pesajes BEGIN UPDATE Cuenta SET n = n + 1; "
                        "SELECT RAISE(FAIL, 'fallo inyectado') WHERE (SELECT n FROM Cuenta) = 1; END"_s);
        TrampaEscuchada trampa{c.respuesta};
        const ResultadoCarga r = cargar(a, 0, {1, 2, 3, 4});
        EXPECT_EQ(trampa.atrapados, QStringList{u"frmCargaPeso.SalvarPeso"_s});
        EXPECT_TRUE(r.completa);
        EXPECT_EQ(r.mensaje, c.mensaje);
        EXPECT_TRUE(r.lineas.isEmpty()) << r.lineas.join(u'|').toStdString();
        EXPECT_EQ(pesajes(), c.pesajes);
        finca->ejecutar(u"DROP TRIGGER temp.Falla"_s);
        finca->ejecutar(u"DROP TABLE temp.Cuenta"_s);
    }
}

// Only the births import widens a short line: here a line without the
// date's field is refused with its line and the others load.
TEST_F(CargaPesoTest, LineaCortaRechazadaConSuLinea)
{
    const ArchivoLeido a = LeerTexto("Nombre,Chip,Peso,Fecha\n"
                                     "Lola,,40\n"
                                     "Nube,,41,01/03/2024\n",
                                     QStringLiteral("pesos.csv"));
    const ResultadoCarga r = cargar(a, 0, {1, 2, 3, 4});
    EXPECT_EQ(r.mensaje, kMensajeConErrores);
    EXPECT_EQ(r.lineas, QStringList{QStringLiteral("La línea tiene menos campos que la columna 4; no se cargó.")});
    EXPECT_EQ(pesajes(), QStringList{QStringLiteral("2 2024-03-01 41 1")});
}

// A weight typed with a decimal comma reads as typed in the comma-separated
// file; one with two commas is no weight and only its line says so.
TEST_F(CargaPesoTest, ComaDecimalEnLaCeldaDeTexto)
{
    const ArchivoLeido a = LeerTexto("Nombre,Peso,Fecha\n"
                                     "Lola,\"42,5\",01/03/2024\n"
                                     "Nube,\"4,2,5\",01/03/2024\n"
                                     "Nube,\"1.234,5\",02/03/2024\n",
                                     QStringLiteral("pesos.csv"));
    const ResultadoCarga r = cargar(a, 0, {1, 0, 2, 3});
    EXPECT_EQ(r.lineas, QStringList{QStringLiteral("No se puede ingresar el pesaje del animal con nombre Nube. "
                                                   "Los kilos no son válidos.")});
    EXPECT_EQ(pesajes(), (QStringList{QStringLiteral("1 2024-03-01 42.5 1"), QStringLiteral("2 2024-03-02 1234.5 1")}));
}

TEST_F(CargaPesoTest, SinColumnaDeFechaTodasLaDelSelector)
{
    const ArchivoLeido a = LeerTexto("Nombre,Peso\nLola,30\nNube,31\n", QStringLiteral("p.csv"));
    const ResultadoCarga r = cargar(a, 0, {1, 0, 2, 0}, QDate(2024, 5, 2));
    EXPECT_EQ(r.mensaje, kMensajeExito);
    EXPECT_EQ(pesajes(), (QStringList{QStringLiteral("1 2024-05-02 30 1"), QStringLiteral("2 2024-05-02 31 1")}));
}

// The farm's weighed days against the run's rows: a day stored with its
// time of day, a weighing without an animal, the day next to a weighed one;
// the same after a run has met so many days that the whole table is read;
// and a day the run itself weighed.
TEST_F(CargaPesoTest, LosDiasYaPesadosSeRespetanEnTodaLaCarga)
{
    finca->ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (1, '2024-03-01 08:30:00', 30), "
                                   "(2, '2024-03-01', 31), (NULL, '2024-03-03', 32), (1, '2024-04-05 10:00:00', 33)"));
    QByteArray csv = "Nombre,Chip,Peso,Fecha\n"
                     "Lola,,40,01/03/2024\n"   // line 2: weighed that day, with its time
                     "Nube,,41,01/03/2024\n"   // 3: weighed that day
                     "Nube,,42,03/03/2024\n"   // 4: only a weighing without an animal
                     "Lola,,43,02/03/2024\n";  // 5: the day after
    for (int i = 0; i < 70; ++i)               // 6 to 75: many new days
        csv += "Lola,,44," + QDate(2025, 1, 1).addDays(i).toString(QStringLiteral("dd/MM/yyyy")).toUtf8() + "\n";
    csv += "Lola,,45,05/04/2024\n"             // 76: weighed that day, read with the whole table
           "Lola,,46,01/01/2025\n"             // 77: weighed by this run
           "Nube,,47,05/04/2024\n";            // 78: another animal's day
    const ResultadoCarga r = cargar(LeerTexto(csv, QStringLiteral("pesos.csv")), 0, {1, 2, 3, 4});
    const QString repetido = QStringLiteral("Se intento registrar un pesaje repetido para el animal con nombre ");
    EXPECT_EQ(r.lineas, (QStringList{repetido + QStringLiteral("Lola en la fecha 2024-03-01"),
                                     repetido + QStringLiteral("Nube en la fecha 2024-03-01"),
                                     repetido + QStringLiteral("Lola en la fecha 2024-04-05"),
                                     repetido + QStringLiteral("Lola en la fecha 2025-01-01")}));
    EXPECT_EQ(pesajes().size(), 4 + 2 + 70 + 1);
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = 2 AND Fecha IN ('2024-03-03', '2024-04-05')")).toInt(), 2);
}

// A name several animals share, written as the farm spells it or
// otherwise: every spelling that the farm's collation holds equal finds the
// same animal (the present one, then the lowest number); an accent makes
// another name.
TEST_F(CargaPesoTest, UnNombreDeVariosAnimalesEnCadaForma)
{
    finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Presente, Sexo) VALUES "
                                   "(3, 'Rosa', 0, 0), (4, 'ROSA', -1, 0), (5, 'Rosá', -1, 0), (6, 'Rosa', -1, 0), "
                                   "(7, 'Mora', 0, 0), (8, 'mora', 0, 0)"));
    const ArchivoLeido a = LeerTexto("Nombre,Peso,Fecha\n"
                                     "Rosa,10,01/03/2024\n"
                                     "ROSA,11,02/03/2024\n"
                                     "rosa,12,03/03/2024\n"
                                     "Rosá,13,04/03/2024\n"
                                     "ROSÁ,14,05/03/2024\n"
                                     "mora,15,06/03/2024\n"
                                     "MORA,16,07/03/2024\n",
                                     QStringLiteral("pesos.csv"));
    const ResultadoCarga r = cargar(a, 0, {1, 0, 2, 3});
    EXPECT_EQ(r.mensaje, kMensajeExito);
    EXPECT_EQ(pesajes(), (QStringList{QStringLiteral("4 2024-03-01 10 1"), QStringLiteral("4 2024-03-02 11 1"),
                                      QStringLiteral("4 2024-03-03 12 1"), QStringLiteral("5 2024-03-04 13 1"),
                                      QStringLiteral("5 2024-03-05 14 1"), QStringLiteral("7 2024-03-06 15 1"),
                                      QStringLiteral("7 2024-03-07 16 1")}));
}

// Chips stored in every form the farm may hold, on animals whose numbers
// leave gaps, against the file's forms: 15 digits, with their blank, with
// blanks around, a text chip, a chip of 14 digits; two animals sharing a
// chip (the present one, else the lowest number); and texts that are no
// stored chip (another case, a blank elsewhere, a digit off).
TEST_F(CargaPesoTest, ChipsEnCadaFormaSobreNumerosConHuecos)
{
    finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, NumeroMicrochip, Presente, Sexo) VALUES "
                                   "(5, 'Alba', ' 982000555555555 ', -1, 0), (9, 'Brisa', 'AB 12', -1, 0), "
                                   "(12, 'Cora', '98200012345678', -1, 0), (40, 'Duna', '982 000777777777', 0, 0), "
                                   "(41, 'Elsa', '982000777777777', -1, 0), (60, 'Fina', '982 000888888888', 0, 0), "
                                   "(61, 'Gala', '982 000888888888', 0, 0)"));
    const ArchivoLeido a = LeerTexto("Nombre,Chip,Peso,Fecha\n"
                                     ",982000555555555,10,01/03/2024\n"    // Alba, stored with blanks around
                                     ",982 000555555555,11,02/03/2024\n"   // Alba, the stored form
                                     ",AB 12,12,03/03/2024\n"              // Brisa
                                     ", AB 12 ,13,04/03/2024\n"            // Brisa, trimmed
                                     ",98200012345678,14,05/03/2024\n"     // Cora
                                     ",982000777777777,15,06/03/2024\n"    // Elsa, the present one
                                     ",982 000888888888,16,07/03/2024\n"   // Fina, the lower number
                                     ",982000123456789,17,08/03/2024\n"    // Lola
                                     ",ab 12,18,09/03/2024\n"              // line 10: another case
                                     ",98 2000555555555,19,10/03/2024\n"   // 11: the blank elsewhere
                                     ",982000555555556,20,11/03/2024\n"    // 12: a digit off
                                     "Gala,,21,12/03/2024\n"               // by name past the gaps
                                     "Nube,,22,12/03/2024\n",
                                     QStringLiteral("pesos.csv"));
    const ResultadoCarga r = cargar(a, 0, {1, 2, 3, 4});
    EXPECT_EQ(r.lineas, (QStringList{QStringLiteral("No se encontró el animal con Microchip ab 12"),
                                     QStringLiteral("No se encontró el animal con Microchip 98 2000555555555"),
                                     QStringLiteral("No se encontró el animal con Microchip 982000555555556")}));
    EXPECT_EQ(pesajes(), (QStringList{QStringLiteral("5 2024-03-01 10 1"), QStringLiteral("5 2024-03-02 11 1"),
                                      QStringLiteral("9 2024-03-03 12 1"), QStringLiteral("9 2024-03-04 13 1"),
                                      QStringLiteral("12 2024-03-05 14 1"), QStringLiteral("41 2024-03-06 15 1"),
                                      QStringLiteral("60 2024-03-07 16 1"), QStringLiteral("1 2024-03-08 17 1"),
                                      QStringLiteral("61 2024-03-12 21 1"), QStringLiteral("2 2024-03-12 22 1")}));
}

// A chip as the look-ups key it: 15 digits get their blank; any other text
// is only trimmed and loses its line breaks.
TEST(NormalizarChipTest, QuinceCifrasYLosDemasTextos)
{
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("982000123456789"), QStringLiteral("982 000123456789")},
        {QStringLiteral(" 982000123456789 "), QStringLiteral("982 000123456789")},
        {QStringLiteral("982 000123456789"), QStringLiteral("982 000123456789")},
        {QStringLiteral(" 982 000123456789\r\n"), QStringLiteral("982 000123456789")},
        {QStringLiteral("98 2000123456789"), QStringLiteral("98 2000123456789")},
        {QStringLiteral("982 00012345678A"), QStringLiteral("982 00012345678A")},
        {QStringLiteral("98200012345678"), QStringLiteral("98200012345678")},
        {QStringLiteral("9820001234567890"), QStringLiteral("9820001234567890")},
        {QStringLiteral("98200012345678A"), QStringLiteral("982 00012345678A")},
        {QStringLiteral("98200012345\r\n6789"), QStringLiteral("982 000123456789")},
        {QStringLiteral("98200012345 678"), QStringLiteral("98200012345 678")},
        {QString(), QString()},
    };
    for (const auto& [chip, esperado] : casos)
        EXPECT_EQ(NormalizarChip(chip), esperado) << chip.toStdString();
}
