// The income and expense listings: the movements of a period of the active
// activities, filtered by an activity and an item by name, with the total
// of the unrounded amounts rounded once.

#include "support/FincaPrueba.h"
#include "support/PaginaDorada.h"

#include "FincaEconomia.h"

#include "economy/ListadoEconomia.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ListadoEconomia;

QDate d(const char* iso)
{
    // Text that is not an ISO date gives an invalid QDate, not an error.
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

TEST(ListadoEconomia, LosMovimientosDelPeriodoPorTipoActividadYRubro)
{
    fincaprueba::FincaAbierta f;
    fincaeconomia::sembrar(f);
    // A second activity named Carne, an apostrophe in an item's name, an
    // empty amount and two amounts that round down.
    f.ejecutar(u"INSERT INTO ListaActividades (IDActividad, Descripcion, Activo) VALUES (4, 'Carne', -1)"_qs);
    // The doubled apostrophe is SQL's escape; the stored name is D'Oro.
    f.ejecutar(u"INSERT INTO ListaRubros (IDRubro, Descripcion, IDTipo, IDConcepto, IDActividad) VALUES"
               " (6, 'D''Oro', 2, 3, 4), (7, 'Sal', 2, 3, 4)"_qs);
    // Two amounts of 1234.4 add up to 2468.8, so the total reads 2,469 although each row shows
    // 1,234; adding the rounded rows would give 2,468. One date carries a time, which must not
    // keep the movement out of its day.
    f.ejecutar(u"INSERT INTO Economia (IDRubro, IDActividad, Fecha, Valor, Ingreso, Detalle) VALUES"
               " (6, 4, '2024-02-01', 1234.4, 0, 'Queso <fino>'), (6, 4, '2024-02-02 08:30:00', 1234.4, 0, NULL),"
               " (7, 4, '2024-02-03', NULL, 0, NULL)"_qs);

    // A filter holds the kind, the first and last day, the activity and the item; an empty name
    // leaves that filter off. Carne's 2,569 is 1234.4 twice, the empty amount as 0, and 100 from
    // the other activity of that name, whose empty Activo counts as active. Vieja has 999 within
    // the period, yet lists nothing even when asked for by name.
    const struct {
        const char* caso;
        Filtro filtro;
        std::vector<const char*> fechas;
        const char* total;
    } casos[] = {
        {"income", {u"Ingresos"_qs, d("2024-01-01"), d("2024-03-15"), {}, {}}, {"2024-01-10", "2024-03-14"}, "1,500"},
        {"both days included", {u"Ingresos"_qs, d("2024-01-10"), d("2024-03-14"), {}, {}}, {"2024-01-10", "2024-03-14"}, "1,500"},
        {"expenses of Carne, both of that name",
         {u"Egresos"_qs, d("2024-01-01"), d("2024-03-15"), u"Carne"_qs, {}},
         {"2024-02-01", "2024-02-02", "2024-02-03", "2024-03-01"}, "2,569"},
        {"an inactive activity", {u"Egresos"_qs, d("2024-01-01"), d("2024-03-15"), u"Vieja"_qs, {}}, {}, "0"},
        {"an item with an apostrophe", {u"Egresos"_qs, d("2024-01-01"), d("2024-03-15"), {}, u"D'Oro"_qs},
         {"2024-02-01", "2024-02-02"}, "2,469"},
        {"start after cut-off", {u"Ingresos"_qs, d("2024-03-15"), d("2024-01-01"), {}, {}}, {}, "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto filas = Leer(*f.conexion(), c.filtro);
        // The sizes must agree before the loop, which uses the same index on both lists.
        ASSERT_EQ(filas.size(), c.fechas.size());
        for (size_t i = 0; i < filas.size(); ++i)
            EXPECT_EQ(filas[i].fecha, d(c.fechas[i]));
        const QString pagina = Pagina(c.filtro, filas);
        // The title is matched along with the figure, so an equal amount in a movement's row
        // cannot pass for the total.
        EXPECT_TRUE(pagina.contains(u"<TH>Total</TH>\r\n<TD align='right'>"_qs + QString::fromLatin1(c.total)
                                    + u"</TD>"_qs))
            << pagina.toStdString();
    }

    // The period ends on 3 February, which leaves out the 100 of 1 March, so the total falls from
    // 2,569 to 2,469.
    const Filtro oro{u"Egresos"_qs, d("2024-02-01"), d("2024-02-03"), u"Carne"_qs, {}};
    const QString p = Pagina(oro, Leer(*f.conexion(), oro));
    EXPECT_EQ(p.count(u"<TD align='right'>1,234</TD>"_qs), 2);
    EXPECT_TRUE(p.contains(u"<TD>D&#39;Oro&nbsp;</TD>\r\n<TD>Queso &lt;fino&gt;&nbsp;</TD>"_qs));
    EXPECT_TRUE(p.contains(u"<TD>Sal&nbsp;</TD>\r\n<TD>&nbsp;</TD>\r\n<TD align='right'></TD>"_qs));  // empty, counts 0
    EXPECT_TRUE(p.contains(u"<TD align='right'>2,469</TD>"_qs));
}

// A movement stored with no kind is listed neither as income nor as expense.
TEST(ListadoEconomia, UnMovimientoSinTipoNoEsIngresoNiEgreso)
{
    fincaprueba::FincaAbierta f;
    fincaeconomia::sembrar(f);
    f.ejecutar(u"INSERT INTO Economia (IDRubro, IDActividad, Fecha, Valor, Ingreso) VALUES (2, 1, '2024-02-05', 77, NULL)"_qs);
    // Both kinds are tried because a NULL in Ingreso must not fall into either one, as it could if
    // one list simply took whatever the other left.
    for (const QString& tipo : {u"Ingresos"_qs, u"Egresos"_qs}) {
        SCOPED_TRACE(tipo.toStdString());
        for (const auto& m : Leer(*f.conexion(), {tipo, d("2024-01-01"), d("2024-03-15"), {}, {}}))
            EXPECT_NE(m.fecha, d("2024-02-05"));
    }
}

TEST(ListadoEconomia, LaPaginaDeIngresosDelEjemplo)
{
    fincaprueba::FincaAbierta f;
    fincaeconomia::sembrar(f);
    const Filtro ingresos{u"Ingresos"_qs, d("2024-01-01"), d("2024-03-15"), {}, {}};
    EXPECT_TRUE(Ruta(ingresos).endsWith(u"/Ingresos.htm"_qs));
    // A kind other than Ingresos takes the expenses' file name.
    EXPECT_TRUE(Ruta({u"Otro"_qs, {}, {}, {}, {}}).endsWith(u"/Egresos.htm"_qs));
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"Ingresos.htm"_qs);
    QString error;
    ASSERT_TRUE(Escribir(*f.conexion(), ingresos, ruta, &error)) << error.toStdString();
    QFile leido(ruta);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    // The page is read back from the disk, so the comparison covers what was written and not just
    // the text in memory.
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/Ingresos.htm"), leido.readAll()));
    // A folder that does not exist makes the write return false with a message, which the caller
    // can show.
    EXPECT_FALSE(Escribir(*f.conexion(), ingresos, u"/nonexistent/dir/Ingresos.htm"_qs, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
