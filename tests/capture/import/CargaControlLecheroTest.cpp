// The milk-recording import on a farm made from the template: each case of
// the lactation rule, the order of rows within a file, and a second run.

#include "capture/import/CargaControlLechero.h"

#include "ImportFixtures.h"
#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

using namespace importacion;

namespace {

// Fixture for a farm whose recordings are read back from the database after a load. Lola has a
// spaced microchip and Sexo -1; Toro has no microchip and Sexo 0. Neither has a calving yet, so
// each test must insert the calvings its rows depend on.
class CargaControlLecheroTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        // HOME has to point at the new directory before the base SetUp runs, so that anything
        // there which looks up the home directory finds the temporary one.
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        // Lola's microchip is stored with a space, while a row further down gives it as
        // 982000123456789, so finding her by chip depends on the two spellings matching.
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, NumeroMicrochip, Presente, Sexo) VALUES "
                                       "(1, 'Lola', '982 000123456789', -1, -1), (2, 'Toro', NULL, -1, 0)"));
    }
    void ejecutar(const QString& sql) { finca->ejecutar(sql); }
    // Puts the heading row in front of the given rows, so callers pass data lines only. The
    // numbers 1 to 4 are one-based column positions in that heading.
    ResultadoCarga cargar(const QByteArray& filas)
    {
        // A new importer is built for each call, so a second load can know of the first only
        // through what the database holds.
        CargaControlLechero carga(fincaprueba::conexionAbierta());
        return carga.Cargar(LeerTexto("Nombre,Chip,Litros,Fecha\n" + filas, QStringLiteral("leche.csv")), 0, 1, 2, 3, 4,
                            QDate());
    }
    // "date litres first" of Lola's recordings.
    QStringList controles()
    {
        // The day is cut to ten characters and litres are fixed to one decimal, so 10 litres on
        // the first of February reads "2024-02-01 10.0 -1 1". The last figure is 1 when the row
        // has a GUID. A NULL EsPrimero would leave a gap there instead of 0.
        QStringList t;
        auto st = fincaprueba::conexion().prepare(QStringLiteral(
            "SELECT substr(Fecha, 1, 10), printf('%.1f', Litros), CAST(EsPrimero AS INTEGER), GuidControlLechero IS NOT NULL FROM ControlLechero "
            "WHERE IDAnimal = 1 ORDER BY Fecha"));
        while (st.next())
            t << QStringLiteral("%1 %2 %3 %4").arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                                                  st.value(3).toString());
        return t;
    }
};

}  // namespace

// Loads the same row, 12.5 litres on 15/03/2024, against a different history each time. What
// changes the outcome is only the calvings, drying-offs and recordings put in beforehand.
TEST_F(CargaControlLecheroTest, ReglaDeLaLactancia)
{
    const QString rechazo = QStringLiteral(". No se puede registrar el control lechero.");
    struct Caso {
        const char* que;
        const char* preparar;  // SQL run before the row
        QString linea;         // "" = stored
        // Compared only when the row is stored: -1 marks the first recording of the lactation, 0 a
        // later one. Refused cases leave it empty.
        const char* esPrimero;
    };
    // The cases pin the edges of a lactation. A drying-off on the calving day does not end it, and
    // a recording on that day already belongs to it, so case 3 gives 0. In case 4 the 2023
    // recording precedes the latest calving and is ignored. With a next calving on 2024-06-01, a
    // first recording on 2024-06-02 is no obstacle, but one on 2024-06-01 itself still blocks the
    // row.
    const std::vector<Caso> casos = {
        {"1: sin parto antes", "INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-03-15')",
         QStringLiteral("El animal con nombre Lola no tiene partos anteriores a la fecha 15/03/2024") + rechazo, ""},
        {"2: secado después del parto",
         "INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-01'); "
         "INSERT INTO Secado (IDAnimal, Fecha) VALUES (1, '2024-02-01')",
         QStringLiteral("El animal con nombre Lola tiene un secado registrado entre la fecha del último parto y del "
                        "control lechero que se intenta registrar en la fecha 15/03/2024") + rechazo, ""},
        {"secado el día del parto no cuenta",
         "INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-01'); "
         "INSERT INTO Secado (IDAnimal, Fecha) VALUES (1, '2024-01-01')",
         {}, "-1"},
        {"3: un control antes en la lactancia",
         "INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-01'); "
         "INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (1, '2024-01-01', 2, -1)",
         {}, "0"},
        {"4: ningún control después",
         "INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2023-01-01'), (1, 2, '2024-01-01'); "
         "INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (1, '2023-02-01', 2, -1)",
         {}, "-1"},
        {"5: el siguiente no es primero",
         "INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-01'); "
         "INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (1, '2024-04-01', 2, NULL)",
         {}, "-1"},
        {"6: el primero siguiente es de la otra lactancia",
         "INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-01'), (1, 2, '2024-06-01'); "
         "INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (1, '2024-06-02', 2, -1)",
         {}, "-1"},
        {"7: un primero después en la misma lactancia",
         "INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-01'), (1, 2, '2024-06-01'); "
         "INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (1, '2024-06-01', 2, -1)",
         QStringLiteral("El animal con nombre Lola tiene un primer control lechero posterior a la fecha 15/03/2024") +
             rechazo,
         ""},
    };
    for (const Caso& c : casos) {
        // All cases share one farm, so the three tables are emptied each time; a calving or
        // recording left from the previous case would change the result. The animals stay.
        for (const char* t : {"Partos", "Secado", "ControlLechero"})
            ejecutar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The split knows nothing of SQL quoting, so a case's text must hold no semicolon inside a
        // literal and none at its end, which would yield an empty statement.
        for (const QString& s : QString::fromUtf8(c.preparar).split(u';'))
            ejecutar(s);
        // Counted after the preparation, because some cases insert a recording of their own: case
        // 7 starts with 1 and must still have 1 after the refusal.
        const qint64 antes = finca->contar(QStringLiteral("ControlLechero"));
        const ResultadoCarga r = cargar("Lola,,12.5,15/03/2024\n");
        if (c.linea.isEmpty()) {
            EXPECT_TRUE(r.lineas.isEmpty()) << c.que << ": " << r.lineas.join(u'|').toStdString();
            // Selecting by date leaves out the recordings that the case prepared. In SQL a NULL
            // joined with || gives NULL, so a stored row without EsPrimero would read as empty and
            // fail against "-1 12.5".
            EXPECT_EQ(finca->escalar(QStringLiteral("SELECT EsPrimero || ' ' || Litros FROM ControlLechero "
                                                    "WHERE substr(Fecha, 1, 10) = '2024-03-15'"))
                          .toString(),
                      QString::fromLatin1(c.esPrimero) + QStringLiteral(" 12.5"))
                << c.que;
        } else {
            // Comparing the whole list also proves that a refused row yields exactly one line.
            EXPECT_EQ(r.lineas, QStringList{c.linea}) << c.que;
            EXPECT_EQ(finca->contar(QStringLiteral("ControlLechero")), antes) << c.que;
        }
    }
}

TEST_F(CargaControlLecheroTest, OrdenDeLasFilasYSegundaCarga)
{
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-01')"));
    // The later date first: it opens the lactation, and the earlier one is
    // then refused.
    ResultadoCarga r = cargar(",982000123456789,10,2024-02-01\nLola,,9,2024-01-20\nLola,,x,2024-01-21\nLola,,9,2024-13-01\n"
                              "Toro,,3,2024-02-01\n");
    // Five rows give four lines, in row order, since the first row is stored. The date is quoted
    // as the file wrote it, here year first, where the previous test has 15/03/2024. Month 13 is
    // rejected as a date, and Toro is turned down for lacking a calving.
    EXPECT_EQ(r.lineas, (QStringList{
                            QStringLiteral("El animal con nombre Lola tiene un primer control lechero posterior a la "
                                           "fecha 2024-01-20. No se puede registrar el control lechero."),
                            QStringLiteral("No se puede ingresar el control lechero del animal con nombre Lola. Los "
                                           "litros no son válidos."),
                            QStringLiteral("No se puede ingresar el control lechero del animal con nombre Lola. La "
                                           "fecha no es válida."),
                            QStringLiteral("El animal con nombre Toro no tiene partos anteriores a la fecha "
                                           "2024-02-01. No se puede registrar el control lechero."),
                        }));
    // Only the row found by microchip was written; the refusals left nothing behind.
    EXPECT_EQ(controles(), QStringList{QStringLiteral("2024-02-01 10.0 -1 1")}) << controles().join(u'|').toStdString();

    // In date order within a file: first, then not first; again: repeated.
    ejecutar(QStringLiteral("DELETE FROM ControlLechero"));
    // The second row must see the one stored just before it in the same load: 2024-01-20 opens the
    // lactation with -1, so 2024-02-01 gets 0.
    const QByteArray enOrden = "Lola,,9,2024-01-20\nLola,,10,2024-02-01\n";
    EXPECT_TRUE(cargar(enOrden).lineas.isEmpty());
    EXPECT_EQ(controles(), (QStringList{QStringLiteral("2024-01-20 9.0 -1 1"), QStringLiteral("2024-02-01 10.0 0 1")}));
    // Loading the same bytes again must refuse both rows as repeated and leave the two recordings
    // as they were.
    r = cargar(enOrden);
    EXPECT_EQ(r.mensaje, kMensajeConErrores);
    // value(1) returns an empty string when the list is too short, so a missing line fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(r.lineas.value(1), QStringLiteral("Se intento registrar un control lechero repetido para el animal "
                                                "con nombre Lola en la fecha 2024-02-01"));
    EXPECT_EQ(controles().size(), 2);
}

// A workbook's date cell is its day in the short date form: the refusals
// quote it so, through both readers, a time of day left out; the stored
// recording keeps its day as every date is kept.
TEST_F(CargaControlLecheroTest, LaFechaDeUnLibroSeDiceEnSuFormaCorta)
{
    // The workbook library counts rows and columns from 0, while the importer is given columns
    // from 1: the date written to column 2 is later read as column 3.
    const QString xlsx = importprueba::libroXlsx([](lxw_workbook* wb, lxw_worksheet* ws) {
        lxw_format* fecha = workbook_add_format(wb);
        // A date cell in a workbook is a number that only its format marks as a date. Two unlike
        // formats are used to show that the quoted form does not follow the cell's own format.
        format_set_num_format(fecha, "yyyy\\-mm\\-dd");
        lxw_format* fechaHora = workbook_add_format(wb);
        format_set_num_format(fechaHora, "dd/mm/yyyy hh:mm");
        worksheet_write_string(ws, 0, 0, "Nombre", nullptr);
        worksheet_write_string(ws, 0, 1, "Litros", nullptr);
        worksheet_write_string(ws, 0, 2, "Fecha", nullptr);
        worksheet_write_string(ws, 1, 0, "Lola", nullptr);
        worksheet_write_number(ws, 1, 1, 12.5, nullptr);
        // With the fifth of March, a swap of day and month would show as 03/05/2024.
        lxw_datetime d = {2024, 3, 5, 0, 0, 0};
        worksheet_write_datetime(ws, 1, 2, &d, fecha);
        worksheet_write_string(ws, 2, 0, "Lola", nullptr);
        worksheet_write_number(ws, 2, 1, 13, nullptr);
        // The time is past noon, so rounding to the nearest day instead of cutting the time off
        // would give the 17th.
        lxw_datetime dh = {2024, 3, 16, 18, 30, 0};
        worksheet_write_datetime(ws, 2, 2, &dh, fechaHora);
    });
    // Chip column 0 stands for a book without one, so animals are found by name alone.
    const auto cargarLibro = [&](const QString& ruta, int nombre, int litros, int fecha) {
        CargaControlLechero carga(fincaprueba::conexionAbierta());
        return carga.Cargar(LeerArchivo(ruta), 1, nombre, 0, litros, fecha, QDate());
    };
    const QString rechazo = QStringLiteral(". No se puede registrar el control lechero.");
    // No calving exists yet, so both rows are refused and their lines show the date text. Nothing
    // is stored, which lets the same book be loaded again below.
    EXPECT_EQ(cargarLibro(xlsx, 1, 2, 3).lineas,
              (QStringList{QStringLiteral("El animal con nombre Lola no tiene partos anteriores a la fecha 05/03/2024") + rechazo,
                           QStringLiteral("El animal con nombre Lola no tiene partos anteriores a la fecha 16/03/2024") + rechazo}));

    // celdas.xls (tests/resources/import/hacer_fixtures.py): a date and a
    // date with its time, in columns 4 and 5.
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Presente, Sexo) VALUES (3, 'Ñandú', -1, -1)"));
    // The macro must expand to a string literal, as it is joined to the file name at compile time.
    const QString xls = QStringLiteral(VESKAROL_IMPORT_FIXTURES "/celdas.xls");
    for (const int col : {4, 5})
        EXPECT_EQ(cargarLibro(xls, 1, 2, col).lineas,
                  QStringList{QStringLiteral("El animal con nombre Ñandú no tiene partos anteriores a la fecha 15/03/2024") + rechazo})
            << col;

    // With calvings in place the same books are accepted, and the test turns from the quoted date
    // to the stored one.
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-01'), (3, 1, '2024-01-01')"));
    EXPECT_TRUE(cargarLibro(xlsx, 1, 2, 3).lineas.isEmpty());
    EXPECT_EQ(controles(), (QStringList{QStringLiteral("2024-03-05 12.5 -1 1"), QStringLiteral("2024-03-16 13.0 0 1")}));
    EXPECT_TRUE(cargarLibro(xls, 1, 2, 5).lineas.isEmpty());
    // Fecha is compared uncut here, so a time of day kept from column 5 would make this fail.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Fecha || ' ' || Litros FROM ControlLechero WHERE IDAnimal = 3")).toString(),
              QStringLiteral("2024-03-15 35.5"));
}
