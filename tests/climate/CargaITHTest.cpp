// The readings' import on a farm made from the template, over comma-separated
// files and a workbook made here: the whole numbers kept, the faults of a
// row logged before anything is written, and a file loaded twice changing
// its rows instead of adding them.

#include "climate/import/CargaITH.h"

#include "capture/import/ImportFixtures.h"
#include "climate/CRegistroITH.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

using namespace importacion;

namespace {

// Handed to each load as the date to use when the rows bring none. It is the day before the
// fixture's clock, and the files here date their rows in May, so a stored 09/06 can have come from
// nowhere but this constant.
const QDate kPicker(2024, 6, 9);

// Pairs a loader call (cargar) with a flat text view of the table (filas), so a test states a file
// and the rows it should leave. The two meet through the farm's database alone: the loader writes
// over conexionAbierta, the view reads over the farm's own connection.
class CargaITHTest : public fincaprueba::FincaTest {
protected:
    // The farm begins at 10 June 2024, 08:00. The test that loads twice moves the clock an hour on
    // from here, and depends on the first load having been stamped earlier.
    CargaITHTest() : FincaTest({QDateTime(QDate(2024, 6, 10), QTime(8, 0)), {}}) {}
    void SetUp() override
    {
        // Set before the base set-up, so whatever that looks up under HOME already finds the new
        // empty directory. The variable belongs to the process and keeps its value after the test
        // ends.
        qputenv("HOME", testenv::newTempDir().toUtf8());
        FincaTest::SetUp();
    }
    // The columns are device, temperature, humidity and date, counted from 1, and 0 says the file
    // has no such column. The header argument is 0 for text with its titles on the first line and
    // 2 with them on the third; the workbook tests, which call the loader directly, pass 1 for
    // titles in the sheet's first row.
    ResultadoCarga cargar(const QByteArray& texto, CargaITH::Columnas col = {1, 2, 3, 4}, int encabezado = 0)
    {
        // A new loader per call, so two loads in one test share nothing but what the first left in
        // the database.
        CargaITH carga(fincaprueba::conexionAbierta());
        return carga.Cargar(LeerTexto(texto, QStringLiteral("ith.csv")), encabezado, col, kPicker);
    }
    // "device hh:mm T H ITH" oldest first; "-" for no value.
    QStringList filas()
    {
        // Ordered by moment and then by device, because readings may share a moment: at 13:00
        // device 5 comes before device 9 whatever their order in the file.
        auto st = finca->conexion()->prepare(QStringLiteral(
            "SELECT NumeroDispositivo, Fecha, Temperatura, Humedad, ITH FROM RegistroITH ORDER BY Fecha, NumeroDispositivo"));
        QStringList r;
        // Reads the statement's current row, so it must be called between one next() and the
        // following one. Two decimals let an index be compared as text, for example 72.82, without
        // a tolerance; a null shows as a dash and so differs from a stored 0.00.
        const auto n = [&](int i) { return st.value(i).isNull() ? QStringLiteral("-") : QString::number(st.value(i).toDouble(), 'f', 2); };
        while (st.next())
            r << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(st.value(0).toInt())
                     .arg(st.value(1).toDateTime().toString(QStringLiteral("dd/MM hh:mm")), n(2), n(3), n(4));
        return r;
    }
    // Expected index text from the same formula the class offers. Lines built with it check which
    // numbers went into the index, not the formula; the literals 72.82 (25 and 60) and 65.25 (20
    // and 50) are what pin the formula itself.
    static QString ith(double t, double h) { return QString::number(CRegistroITH::CalcularITH(t, h), 'f', 2); }
};

TEST_F(CargaITHTest, CadaFilaUnaLecturaEnNumerosEnteros)
{
    // Eleven rows, of which seven are stored and four refused. An empty field and one of blanks
    // part ways: an empty temperature is stored as 0 while blanks are a fault, and an empty device
    // is a fault while blanks give device 0. The last row has two faults, a humidity with a
    // percent sign and a day February does not have, so it must log two messages.
    const ResultadoCarga r = cargar("Disp,Temp,Hum,Fecha\n"
                                    "3,25,60,02/05/2024 10:00\n"
                                    "7.6,25.4,60,02/05/2024 11:00\n"    // device 8, 25 °C
                                    "4,23.5,22.5,02/05/2024 12:00\n"    // halves to even
                                    "5,,60,02/05/2024 13:00\n"          // no temperature: 0, its index
                                    "9,25,,02/05/2024 13:00\n"          // no humidity: 0
                                    " ,25,60,02/05/2024 15:00\n"        // blanks: device 0
                                    "9,  ,60,02/05/2024 15:00\n"        // blanks: no number
                                    ",25,60,02/05/2024 14:00\n"
                                    "x,25,60,02/05/2024 14:00\n"       // device 0
                                    "6,abc,60,02/05/2024 14:00\n"
                                    "6,25,101%,31/02/2024\n");
    EXPECT_EQ(r.mensaje, kMensajeConErrores);
    // The index follows the rounded numbers: 7.6 with 25.4 is stored as device 8 at 25.00 with the
    // index of 25, not of 25.4. The 14:00 row comes before the 15:00 one although the file has
    // them the other way round.
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("3 02/05 10:00 25.00 60.00 72.82"),
                                    QStringLiteral("8 02/05 11:00 25.00 60.00 ") + ith(25, 60),
                                    QStringLiteral("4 02/05 12:00 24.00 22.00 ") + ith(24, 22),
                                    QStringLiteral("5 02/05 13:00 0.00 60.00 ") + ith(0, 60),
                                    QStringLiteral("9 02/05 13:00 25.00 0.00 ") + ith(25, 0),
                                    QStringLiteral("0 02/05 14:00 25.00 60.00 72.82"),
                                    QStringLiteral("0 02/05 15:00 25.00 60.00 72.82")}));
    // Each message of a row on its own line, then an empty line.
    EXPECT_EQ(r.lineas,
              (QStringList{
                  QStringLiteral("No se puede ingresar la temperatura. El valor no es válido."),
                  QString(),
                  CargaITH::kSinDispositivo,
                  QString(),
                  QStringLiteral("No se puede ingresar la temperatura. El valor no es válido."),
                  QString(),
                  QStringLiteral("No se puede ingresar la humedad. El valor no es válido."),
                  QStringLiteral("No se puede ingresar el registro. La Fecha '31/02/2024' no es válida."),
                  QString(),
              }));
}

// A reading the farm refuses is the handler's under SalvarITH: the other
// rows are stored and the load ends with errors, whatever the answer (a
// retry stores it again and is refused again).
TEST_F(CargaITHTest, UnaLecturaQueLaFincaRechazaVaAlManejadorYLaCargaSigue)
{
    // The abort cancels the insert of device 4 and leaves the other devices alone. That device
    // sits in the middle of the file, so finding device 5 stored shows that the load went on past
    // the refusal.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER sin_cuatro BEFORE INSERT ON RegistroITH WHEN NEW.NumeroDispositivo = 4 "
                                   "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const struct {
        std::initializer_list<int> respuestas;
        // How many times the handler is reached: once when the answer is to ignore or abort, twice
        // when a retry runs into the trigger again and is then ignored.
        int oidos;
    } casos[] = {{{Dialogos::vbIgnore}, 1}, {{Dialogos::vbAbort}, 1}, {{Dialogos::vbRetry, Dialogos::vbIgnore}, 2}};
    for (const auto& c : casos) {
        // Emptied so that the rows found belong to this case; the trigger stays in place.
        finca->ejecutar(QStringLiteral("DELETE FROM RegistroITH"));
        TrampaEscuchada trampa(c.respuestas);
        const ResultadoCarga r = cargar("Disp,Temp,Hum,Fecha\n3,25,60,02/05/2024 10:00\n4,20,50,02/05/2024 10:00\n"
                                        "5,25,60,02/05/2024 10:00\n");
        // Complete even when the answer was vbAbort: here that answer gives up the reading, not
        // the load.
        EXPECT_TRUE(r.completa);
        EXPECT_EQ(r.mensaje, kMensajeConErrores);
        // The count constructor repeats the name, so the retry case expects the same name twice
        // and nothing else.
        EXPECT_EQ(trampa.atrapados, QStringList(c.oidos, QStringLiteral("frmCargaITHExcel.SalvarITH")));
        EXPECT_EQ(filas(), (QStringList{QStringLiteral("3 02/05 10:00 25.00 60.00 72.82"),
                                        QStringLiteral("5 02/05 10:00 25.00 60.00 72.82")}));
    }
}

TEST_F(CargaITHTest, ElMismoArchivoDosVecesCambiaSusFilas)
{
    const QByteArray texto = "Disp,Temp,Hum,Fecha\n3,25,60,02/05/2024 10:00\n4,20,50,02/05/2024 10:00\n";
    EXPECT_EQ(cargar(texto).mensaje, kMensajeExito);
    // The latest stamp of the first load. Comparing both rows with the maximum, and strictly,
    // means that a row left untouched by the second load would not be counted.
    const QString antes = finca->escalar(QStringLiteral("SELECT max(Modificado) FROM RegistroITH")).toString();
    // Without this step both loads would carry the same moment and the strict comparison below
    // would find no rows.
    Reloj::Fijar(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    EXPECT_EQ(cargar(texto).mensaje, kMensajeExito);
    // Two rows and not four: a reading with the same device and moment replaces the one already
    // there.
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroITH")), 2);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroITH"), QStringLiteral("Modificado > ?"), {antes}), 2);
}

TEST_F(CargaITHTest, SinColumnasDeFechaNiDeDispositivo)
{
    // With no date column the rows of device 3 share one moment, so 26 and 61 replace 25 and 60.
    // Device 4 has a single row and keeps it.
    const QByteArray texto = "Disp,Temp,Hum\n3,25,60\n3,26,61\n4,20,50\n";
    // The picker's date at midnight: the last row of each device remains.
    EXPECT_EQ(cargar(texto, {1, 2, 3, 0}).mensaje, kMensajeExito);
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("3 09/06 00:00 26.00 61.00 ") + ith(26, 61),
                                    QStringLiteral("4 09/06 00:00 20.00 50.00 65.25")}));
    // No device column: one entry and its empty line per row, nothing stored.
    const ResultadoCarga r = cargar(texto, {0, 2, 3, 0});
    // Three rows, each giving its message and an empty line, make 6.
    EXPECT_EQ(r.lineas.size(), 6);
    // The two rows are those of the first load; the second neither added to them nor removed them.
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroITH")), 2);
}

TEST_F(CargaITHTest, ElEncabezadoEnLaTerceraLinea)
{
    // The lines above the titles have one field and three, not four, and must be passed over
    // without becoming readings or faults, hence the message of success.
    EXPECT_EQ(cargar("Registro del galpón\nGalpón norte,,\nDisp,Temp,Hum,Fecha\n3,25,60,02/05/2024 10:00\n", {1, 2, 3, 4}, 2).mensaje,
              kMensajeExito);
    EXPECT_EQ(filas(), QStringList{QStringLiteral("3 02/05 10:00 25.00 60.00 72.82")});
}

TEST_F(CargaITHTest, UnLibroConNumerosEnSusCeldas)
{
    const QString ruta = importprueba::libroXlsx([](lxw_workbook*, lxw_worksheet* ws) {
        // The sheet's rows and columns count from 0 here, while the columns given to the loader
        // count from 1: sheet column 0 is column 1 of the load.
        worksheet_write_string(ws, 0, 0, "Dispositivo", nullptr);
        worksheet_write_string(ws, 0, 1, "Temperatura", nullptr);
        worksheet_write_string(ws, 0, 2, "Humedad", nullptr);
        worksheet_write_string(ws, 0, 3, "Fecha", nullptr);
        worksheet_write_number(ws, 1, 0, 3, nullptr);
        worksheet_write_number(ws, 1, 1, 25.4, nullptr);
        worksheet_write_number(ws, 1, 2, 60, nullptr);
        // The date goes in as text, so this book tries numeric cells for the three numbers and
        // leaves date cells to the next test.
        worksheet_write_string(ws, 1, 3, "02/05/2024 10:00", nullptr);
        // A fractional device in a numeric cell rounds as it does in text: 7.6 becomes 8.
        worksheet_write_number(ws, 2, 0, 7.6, nullptr);
        worksheet_write_number(ws, 2, 1, 20, nullptr);
        worksheet_write_number(ws, 2, 2, 50, nullptr);
        worksheet_write_string(ws, 2, 3, "02/05/2024 10:00", nullptr);
    });
    CargaITH carga(fincaprueba::conexionAbierta());
    const ResultadoCarga r = carga.Cargar(LeerArchivo(ruta), 1, {1, 2, 3, 4}, kPicker);
    EXPECT_EQ(r.mensaje, kMensajeExito) << r.lineas.join(u'|').toStdString();
    // Both readings share their moment, so the device number decides their order.
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("3 02/05 10:00 25.00 60.00 72.82"),
                                    QStringLiteral("8 02/05 10:00 20.00 50.00 65.25")}));
}

TEST_F(CargaITHTest, LasHorasDeLasCeldasDeFechaDeUnLibroSeConservan)
{
    // Two readings of one logger an hour apart, in date cells of a workbook.
    const QString ruta = importprueba::libroXlsx([](lxw_workbook* wb, lxw_worksheet* ws) {
        lxw_format* momento = workbook_add_format(wb);
        // A workbook keeps a date as a plain number, and the cell's format is what marks it as
        // one.
        format_set_num_format(momento, "dd/mm/yyyy hh:mm");
        const char* const titulos[] = {"Dispositivo", "Temperatura", "Humedad", "Fecha"};
        for (int c = 0; c < 4; ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), titulos[c], nullptr);
        for (int h = 0; h < 2; ++h) {
            worksheet_write_number(ws, lxw_row_t(1 + h), 0, 3, nullptr);
            // The first pass writes 25 and 60, the second 20 and 50, the two pairs whose indexes
            // are known as literals.
            worksheet_write_number(ws, lxw_row_t(1 + h), 1, 25 - 5 * h, nullptr);
            worksheet_write_number(ws, lxw_row_t(1 + h), 2, 60 - 10 * h, nullptr);
            lxw_datetime d = {2024, 5, 2, uint8_t(10 + h), 0, 0};
            worksheet_write_datetime(ws, lxw_row_t(1 + h), 3, &d, momento);
        }
    });
    CargaITH carga(fincaprueba::conexionAbierta());
    const ResultadoCarga r = carga.Cargar(LeerArchivo(ruta), 1, {1, 2, 3, 4}, kPicker);
    EXPECT_EQ(r.mensaje, kMensajeExito) << r.lineas.join(u'|').toStdString();
    // If the hours were lost, both readings would fall on the same device and midnight, and the
    // second would replace the first, leaving one row.
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("3 02/05 10:00 25.00 60.00 72.82"),
                                    QStringLiteral("3 02/05 11:00 20.00 50.00 65.25")}));
}

TEST_F(CargaITHTest, LasHorasDeUnLibroXlsSeConservan)
{
    // The same two readings in .xls books (tests/resources/import/hacer_fixtures.py),
    // read by the reader program in its own process: under a date-and-time
    // format, and under one that shows the day alone while the cells hold
    // their hours.
    if (qEnvironmentVariableIsEmpty("VESKAROL_LECTOR_LIBRO"))
        qputenv("VESKAROL_LECTOR_LIBRO", VESKAROL_LECTOR_LIBRO_PRUEBA);
    for (const char* libro : {"/lecturas.xls", "/lecturasdia.xls"}) {
        // Both books hold the same readings, so rows left from the first would otherwise meet the
        // expectation of the second.
        finca->ejecutar("DELETE FROM RegistroITH");
        CargaITH carga(fincaprueba::conexionAbierta());
        const ResultadoCarga r = carga.Cargar(
            LeerArchivo(QStringLiteral(VESKAROL_IMPORT_FIXTURES) + QLatin1String(libro)), 1, {1, 2, 3, 4}, kPicker);
        EXPECT_EQ(r.mensaje, kMensajeExito) << libro << r.lineas.join(u'|').toStdString();
        EXPECT_EQ(filas(), (QStringList{QStringLiteral("3 02/05 10:00 25.00 60.00 72.82"),
                                        QStringLiteral("3 02/05 11:00 20.00 50.00 65.25")}))
            << libro;
    }
}

}  // namespace
