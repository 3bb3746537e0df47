// The value tables loaded from a workbook and from a comma-separated file,
// on a farm from the template: the rows stored for one sex, the refused
// ones in the log, the mapping's checks.

#include "support/FincaPrueba.h"

#include "capture/import/ImportFixtures.h"
#include "economy/CargaValorizacion.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Splits the log into lines so a test can compare the whole list at once. A log ending in CRLF
// leaves one empty piece after the last line; only that piece is dropped, so a blank line
// elsewhere still shows. A file that cannot be opened gives an empty list, which fails the
// comparison with the expected lines.
QStringList lineasDe(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList r = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

TEST(CargaValorizacion, UnLibroGuardaSusFilasHastaLaColumnaAVaciaYAnotaLasRechazadas)
{
    fincaprueba::FincaAbierta f;
    const QString ruta = importprueba::libroXlsx([](lxw_workbook*, lxw_worksheet* ws) {
        worksheet_write_string(ws, 0, 0, "Edad", nullptr);
        worksheet_write_string(ws, 0, 1, "Valor", nullptr);
        worksheet_write_string(ws, 0, 2, "Fecha", nullptr);
        const struct {
            const char *edad, *valor;
        } filas[] = {{"12", "100.5"}, {"24", "x"}, {"6.5", "80"}};
        // The library counts rows from 0, while the log counts them as the sheet shows them: i + 1
        // fills rows 2 to 4 under the titles, and index 5 below is row 6, which leaves row 5
        // empty.
        for (int i = 0; i < 3; ++i) {
            worksheet_write_string(ws, lxw_row_t(i + 1), 0, filas[i].edad, nullptr);
            worksheet_write_string(ws, lxw_row_t(i + 1), 1, filas[i].valor, nullptr);
            worksheet_write_string(ws, lxw_row_t(i + 1), 2, "2024-01-01", nullptr);
        }
        // Row 6 stands after a row with column A empty: never loaded.
        worksheet_write_string(ws, 5, 0, "36", nullptr);
        worksheet_write_string(ws, 5, 1, "150", nullptr);
    });
    const auto archivo = importacion::LeerArchivo(ruta);
    // 1, 2 and 3 are the columns of age, value and date, counted from 1. With a date column given,
    // the 2030 date must go unused: the rows are looked up under 2024-01-01. The final true stores
    // them as females, Sexo -1.
    const auto r = CargaValorizacion::Cargar(f.conexion(), archivo, 1, 1, 2, 3, QDate(2030, 1, 1), true);
    // A refused row does not make the load incomplete; it only raises the second flag and changes
    // the message.
    EXPECT_TRUE(r.completa);
    EXPECT_TRUE(r.conRechazos);
    EXPECT_EQ(r.mensaje, importacion::kMensajeConErrores);
    // 6.5 months is 6, halves to even; a refused row leaves the rest stored.
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT group_concat(Edad || '=' || Valor, ' ') FROM "
                                       "(SELECT * FROM ParamValor WHERE Sexo = -1 AND PorKilo = 0 AND date(Fecha) = '2024-01-01' "
                                       "ORDER BY Edad)")).toString(),
              QStringLiteral("6=80 12=100.5"));
    EXPECT_EQ(lineasDe(r.rutaLog),
              (QStringList{QStringLiteral("Las filas a partir de la 6 no se cargaron: la columna A de la fila 5 está vacía."),
                           QStringLiteral("No se pudo ingresar el dato Edad: 24, Fecha: 2024-01-01, Sexo: Hembra, Valor: x")}));
}

TEST(CargaValorizacion, UnTextoSinColumnaDeFechaTomaLaDelSelector)
{
    fincaprueba::FincaAbierta f;
    // The date column is passed as 0 below, so each row takes the date argument, 2024-02-01. The
    // last row has no age: it is refused with a line of its own in the log, not with the notice
    // that an empty column A gives in the workbook.
    const QString ruta = importprueba::escribir(QStringLiteral("valores.csv"),
                                                "Edad,Valor\r\n3,40\r\n\"7,5\",55\r\n,60\r\n");
    const auto archivo = importacion::LeerArchivo(ruta);
    const auto r = CargaValorizacion::Cargar(f.conexion(), archivo, 0, 1, 2, 0, QDate(2024, 2, 1), false);
    EXPECT_TRUE(r.completa);
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT group_concat(Edad || '=' || Valor, ' ') FROM "
                                       "(SELECT * FROM ParamValor WHERE Sexo = 0 AND date(Fecha) = '2024-02-01' ORDER BY Edad)"))
                  .toString(),
              QStringLiteral("3=40 8=55"));  // the quoted comma kept: 7,5 months
    EXPECT_EQ(lineasDe(r.rutaLog),
              QStringList{QStringLiteral("No se pudo ingresar el dato Edad: , Fecha: 2024-02-01, Sexo: Macho, Valor: 60")});
}

// The value becomes a currency amount of four decimals: a half at the fifth
// goes to the even neighbour, as the text reads.
TEST(CargaValorizacion, ElValorACuatroDecimalesLlevaLaMitadAlPar)
{
    fincaprueba::FincaAbierta f;
    // Three halves go down to an even digit (1.0000, 3.0002, 250.1234) and one goes up (7.00015 to
    // 7.0002). Cutting the digits would give 7.0001, and rounding halves up would give 1.0001, so
    // the four rows together tell the rules apart.
    const QString ruta = importprueba::escribir(QStringLiteral("valores.csv"),
                                                "Edad,Valor\r\n1,1.00005\r\n2,3.00025\r\n3,250.12345\r\n4,7.00015\r\n");
    const auto r = CargaValorizacion::Cargar(f.conexion(), importacion::LeerArchivo(ruta), 0, 1, 2, 0, QDate(2024, 2, 1),
                                             false);
    EXPECT_TRUE(r.completa);
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT group_concat(Edad || '=' || Valor, ' ') FROM "
                                       "(SELECT * FROM ParamValor WHERE Sexo = 0 AND date(Fecha) = '2024-02-01' ORDER BY Edad)"))
                  .toString(),
              QStringLiteral("1=1 2=3.0002 3=250.1234 4=7.0002"));
}

TEST(CargaValorizacion, LaMismaColumnaDosVecesOSinSexoNoCarga)
{
    using CargaValorizacion::ValidarDatos;
    const QString m = importacion::kMarcador;
    // The marker may repeat: it stands for a column not chosen, so it never counts as a duplicate.
    EXPECT_TRUE(ValidarDatos({m, m, m}, true).isEmpty());
    // Both faults are told in one pass, the repeated column first. Here the flag says whether a
    // sex was chosen, unlike the last argument of Cargar, which says which one.
    EXPECT_EQ(ValidarDatos({QStringLiteral("Edad"), QStringLiteral("Edad"), m}, false),
              (QStringList{importacion::kMensajeComboRepetido,
                           QStringLiteral("Debe seleccionar el sexo al cual aplica la lista de valores.")}));
}

}  // namespace
