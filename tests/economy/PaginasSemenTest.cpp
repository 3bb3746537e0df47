// The semen pages, byte for byte against their stored files: the exits of a
// period for every sire, for one and for a name no sire has, the entries,
// and the balances at a cut-off date, each equal to the ledger's own stock.
#include "economy/PaginasSemen.h"

#include "inventory/MovimientoSemen.h"

#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "support/FincaPrueba.h"
#include "support/PaginaDorada.h"

#include <QFile>

#include <gtest/gtest.h>

using fincaprueba::D;

namespace {

const QString kDorados = QStringLiteral(VESKAROL_GOLDEN_DIR);

// The tests share these movements. Toro A has a count, an entry and an exit; Toro B has two counts
// with an exit between them; Toro C has no count, only an entry and an exit; Toro D has no
// movement at all.
class PaginasSemenTest : public fincaprueba::FincaTest {
protected:
    // The fixed moment handed to the base lies after every movement and after the cut-off dates
    // used below.
    PaginasSemenTest() : FincaTest({QDateTime(QDate(2024, 6, 15), QTime(9, 0)), {}}) {}
    void SetUp() override
    {
        // The base goes first, since everything after it works through finca.
        FincaTest::SetUp();
        // Toro Z is deliberately not among them: the exits test asks for that name to get the
        // empty page.
        for (const char* nombre : {"Toro A", "Toro B", "Toro C", "Toro D"})
            finca->ejecutar(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, EsPajilla, Rep, Presente) VALUES (?, 0, -1, -1, 0)"),
                            {QString::fromUtf8(nombre)});
        const qint64 a = id("Toro A"), b = id("Toro B"), c = id("Toro C");
        fila("InventarioSemen", "Observaciones", a, "2024-05-01", 10, {});
        fila("InventarioSemen", "Observaciones", b, "2024-05-01", 4, {});
        fila("InventarioSemen", "Observaciones", b, "2024-05-20", 2, {});
        fila("EntradasSemen", "Proveedor", c, "2024-05-02", 3, QStringLiteral("Genética S.A."));
        fila("EntradasSemen", "Proveedor", a, "2024-05-03", 5, {});
        fila("SalidasSemen", "Motivo", a, "2024-05-04", 4, QStringLiteral("Ana"));
        fila("SalidasSemen", "Motivo", b, "2024-05-06", 1, {});
        fila("SalidasSemen", "Motivo", c, "2024-05-09", 1, {});
        // The header's dates: the animals' last change and the listing period.
        finca->ejecutar(QStringLiteral("UPDATE VeskObjetos SET Modificado = '2024-06-01 10:00:00' WHERE Nombre = 'Animales'"));
        // These dates are constants because they show in the page header, and a page is compared
        // byte for byte with its stored file.
        basFunciones::GuardarFechasListados(D("2024-05-31"), D("2024-05-01"), D("2024-05-31"));
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    qint64 id(const char* nombre)
    {
        return finca->escalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ?"), {QString::fromUtf8(nombre)})
            .toLongLong();
    }
    // SQL cannot bind a table or column name, so those two are put into the text and the values
    // are bound. The text column is named per call because it differs: Observaciones, Proveedor or
    // Motivo.
    void fila(const char* tabla, const char* texto, qint64 toro, const char* fecha, qint64 cantidad, const QVariant& dato)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO %1 (IDElemento, Fecha, Cantidad, %2) VALUES (?, ?, ?, ?)")
                            .arg(QLatin1String(tabla), QLatin1String(texto)),
                        {toro, D(fecha), cantidad, dato});
    }
    static QString dorado(const char* nombre) { return kDorados + u'/' + QString::fromLatin1(nombre); }
};

// An empty name asks for every sire. The failure of one page does not stop the others from being
// compared.
TEST_F(PaginasSemenTest, LasSalidasDelPeriodoPorReproductor)
{
    const struct {
        const char* reproductor;
        const char* archivo;
    } casos[] = {{"", "semen-salidas.htm"}, {"Toro A", "semen-salidas-toro-a.htm"}, {"Toro Z", "semen-salidas-vacio.htm"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.archivo);
        const QString pagina = PaginasSemen::ListadoSemen(c(), PaginasSemen::kSalidas, D("2024-05-01"), D("2024-05-31"),
                                                          QString::fromUtf8(caso.reproductor));
        EXPECT_TRUE(paginadorada::Comparar(dorado(caso.archivo), pagina));
    }
    // A start after the end lists nothing.
    const QString al_reves =
        PaginasSemen::ListadoSemen(c(), PaginasSemen::kSalidas, D("2024-05-31"), D("2024-05-01"), QString());
    // Both the notice and the absence of a total are checked, so an empty table with a zero total
    // would not pass.
    EXPECT_TRUE(al_reves.contains(u"No hay movimientos en el kardex registrados para el período"));
    EXPECT_FALSE(al_reves.contains(u"TOTAL"));
}

// The period is 2 to 3 May and the two entries fall exactly on those days, so leaving out either
// end would lose a row.
TEST_F(PaginasSemenTest, LasEntradasIncluyenLosDosExtremosYEscapanLosTextos)
{
    // Of the entries, 3 and 5 units, only Toro A's has 5. The new supplier holds an
    // angle-bracketed word, an ampersand and an accent, which the page has to show as text, not
    // markup.
    finca->ejecutar(QStringLiteral("UPDATE EntradasSemen SET Proveedor = 'Ovinos <Sur> & Cía' WHERE Cantidad = 5"));
    const QString pagina =
        PaginasSemen::ListadoSemen(c(), PaginasSemen::kEntradas, D("2024-05-02"), D("2024-05-03"), QString());
    EXPECT_TRUE(paginadorada::Comparar(dorado("semen-entradas.htm"), pagina));
}

// The page is checked twice: against its stored file, and sire by sire against the stock that
// MovimientoSemen works out for the same date.
TEST_F(PaginasSemenTest, ElSaldoDeCadaToroEsSuExistenciaEnLaFecha)
{
    const QString pagina = PaginasSemen::ListadoSaldos(c(), D("2024-05-31"));
    EXPECT_TRUE(paginadorada::Comparar(dorado("semen-saldos.htm"), pagina));
    for (const char* nombre : {"Toro A", "Toro B", "Toro C"}) {
        const qint64 existencia = MovimientoSemen::Disponible(c(), id(nombre), D("2024-05-31"));
        const QString fila = QStringLiteral("<TD>%1&nbsp;</TD>").arg(QString::fromUtf8(nombre));
        const qsizetype i = pagina.indexOf(fila);
        // indexOf gives -1 when the name has no cell. Going on would read cells from the wrong
        // place, so the test stops here.
        ASSERT_GE(i, 0) << nombre;
        // The sixth cell of the sire's row.
        const QStringList celdas = pagina.mid(i).section(QStringLiteral("</TR>"), 0, 0).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Each cell stands on a line of its own and the text starts at the name, so celdas[0] is
        // the name and celdas[5] the sixth cell. The size is checked before that index is used.
        ASSERT_GE(celdas.size(), 6);
        EXPECT_EQ(celdas[5], QStringLiteral("<TD>%1&nbsp;</TD>").arg(existencia)) << nombre;
    }
}

// With no animals the page must hold the notice alone; the missing word "Saldo" shows that no
// table heading was written either.
TEST_F(PaginasSemenTest, SinTorosElSaldoDiceQueNoHayMovimientos)
{
    finca->ejecutar(QStringLiteral("DELETE FROM Animales"));
    const QString pagina = PaginasSemen::ListadoSaldos(c(), D("2024-05-31"));
    EXPECT_TRUE(pagina.contains(u"<P><B>No hay movimientos en el kardex registrados para el período</B></P>"));
    EXPECT_FALSE(pagina.contains(u"Saldo"));
}

TEST_F(PaginasSemenTest, LaPaginaSeEscribeEnteraEnLaCarpetaDelPrograma)
{
    QString error;
    ASSERT_TRUE(PaginasSemen::EscribirListadoSaldos(c(), D("2024-05-31"), &error)) << error.toStdString();
    QFile f(PaginasSemen::RutaSaldos());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file read back must equal a page built afresh from the same data, so a cut or wrongly
    // encoded file would show.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), PaginasSemen::ListadoSaldos(c(), D("2024-05-31")));
    EXPECT_TRUE(PaginasSemen::RutaMovimientos(PaginasSemen::kEntradas).endsWith(u"/Semen EntradasSemen.htm"));
    // Any other kind text is the exits page, never a path of its own.
    EXPECT_TRUE(PaginasSemen::RutaMovimientos(QStringLiteral("../../x")).endsWith(u"/Semen SalidasSemen.htm"));
}

}  // namespace
