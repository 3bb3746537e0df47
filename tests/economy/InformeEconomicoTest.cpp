// The general economic report's figures: month columns, items of the active
// activities, the herd's opening and closing value and the margins, on a
// real farm file made from the template.

#include "support/FincaPrueba.h"
#include "support/PaginaDorada.h"

#include "FincaEconomia.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "economy/InformeEconomico.h"
#include "economy/PaginaEconomia.h"
#include "economy/ValoracionHato.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace InformeEconomico;

QDate d(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

using fincaeconomia::sembrar;

TEST(InformeEconomico, LasColumnasVanDeEneroADiciembreYTerminanEnLaProyeccion)
{
    const Periodo p = Periodo::General(d("2024-03-15"));
    EXPECT_EQ(p.inicio(), d("2023-04-01"));
    EXPECT_EQ(p.aperturaTotal, d("2023-03-31"));
    const struct {
        int mes;
        const char *inicio, *fin, *apertura;
    } casos[] = {
        {1, "2024-01-01", "2024-01-31", "2023-12-31"},
        {2, "2024-02-01", "2024-02-29", "2024-01-31"},
        {3, "2024-03-01", "2024-03-15", "2024-02-29"},  // the projection month ends on the projection
        {4, "2023-04-01", "2023-04-30", "2023-03-31"},  // after it: the year before
        {12, "2023-12-01", "2023-12-31", "2023-11-30"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        const Columna& col = p.meses[c.mes - 1];
        EXPECT_EQ(col.inicio, d(c.inicio));
        EXPECT_EQ(col.fin, d(c.fin));
        EXPECT_EQ(col.apertura, d(c.apertura));
    }
}

TEST(InformeEconomico, LasCifrasDelInformeGeneral)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    const ValoracionHato::Valoracion v(*f.conexion());
    const Informe inf = Calcular(*f.conexion(), Periodo::General(d("2024-03-15")), v);

    // "Otro" of the inactive activity is left out; 700 and 300 fall outside.
    ASSERT_EQ(inf.egresos.size(), 3u);
    EXPECT_EQ(inf.egresos[0].nombre, QStringLiteral("Concentrado"));
    EXPECT_EQ(inf.egresos[0].actividad, QStringLiteral("Leche"));
    EXPECT_EQ(inf.egresos[2].actividad, QStringLiteral("Carne"));
    ASSERT_EQ(inf.ingresos.size(), 1u);

    const int ene = 0, feb = 1, mar = 2, abr = 3, nov = 10, dic = 11;
    const struct {
        const char* fila;
        const Celdas& celdas;
        std::array<double, 7> esperado;  // ene, feb, mar, abr, nov, dic, Total
    } filas[] = {
        {"TOTAL EGRESOS", inf.totalEgresos, {400, 200, 100, 0, 0, 0, 700}},
        {"TOTAL INGRESOS", inf.totalIngresos, {1000, 0, 500, 800, 0, 0, 2300}},
        {"Inventario Inicial", inf.inventarioInicial, {330, 330, 250, 230, 230, 330, 230}},
        {"Inventario Final", inf.inventarioFinal, {330, 250, 250, 230, 330, 330, 250}},
        {"BRUTO", inf.bruto, {600, -80, 500, 800, 100, 0, 1920}},
        {"NETO", inf.neto, {600, -280, 500, 800, 100, 0, 1720}},
        {"P y G", inf.perdidasGanancias, {600, -280, 400, 800, 100, 0, 1620}},
    };
    const int columnas[] = {ene, feb, mar, abr, nov, dic, kTotal};
    for (const auto& fila : filas)
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(std::string(fila.fila) + " column " + std::to_string(columnas[i]));
            EXPECT_DOUBLE_EQ(fila.celdas[columnas[i]], fila.esperado[i]);
        }
    for (int m = 4; m <= 9; ++m) {  // mayo to octubre: no movement, no change
        SCOPED_TRACE(m);
        EXPECT_DOUBLE_EQ(inf.perdidasGanancias[m], 0);
        EXPECT_DOUBLE_EQ(inf.inventarioFinal[m], 230);
    }
}

// A movement stored with no kind counts neither as income nor as expense.
TEST(InformeEconomico, UnMovimientoSinTipoNoSeSuma)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    f.ejecutar(QStringLiteral("INSERT INTO Economia (IDRubro, IDActividad, Fecha, Valor, Ingreso) VALUES"
                              " (2, 1, '2024-02-05', 77, NULL), (1, 1, '2024-02-06', 55, NULL)"));
    const ValoracionHato::Valoracion v(*f.conexion());
    const Informe inf = Calcular(*f.conexion(), Periodo::General(d("2024-03-15")), v);
    EXPECT_DOUBLE_EQ(inf.totalEgresos[1], 200);
    EXPECT_DOUBLE_EQ(inf.totalIngresos[1], 0);
    EXPECT_DOUBLE_EQ(inf.totalEgresos[kTotal], 700);
    EXPECT_DOUBLE_EQ(inf.totalIngresos[kTotal], 2300);
}

// A section whose read fails goes to the central handler under its own name
// and the report goes on with the next one, whatever the answer: the failed
// section shows what it held.
TEST(InformeEconomico, UnaSeccionQueFallaVaAlManejadorConSuNombreYElInformeSigue)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::instalar(&dialogos);
    fincaprueba::FincaAbierta f;
    sembrar(f);
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    const auto renombrar = [&](const char* de, const char* a) {
        f.ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QLatin1String(de), QLatin1String(a)));
    };

    // The items cannot be read: going on (expenses) and leaving (income)
    // both end with an empty section; the herd is still valued.
    renombrar("ListaRubros", "OtraTabla");
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    const ValoracionHato::Valoracion v(*f.conexion());
    Informe inf = Calcular(*f.conexion(), Periodo::General(d("2024-03-15")), v);
    EXPECT_EQ(informes, (QStringList{QStringLiteral("frmEconomia.Egresos"), QStringLiteral("frmEconomia.Ingresos")}));
    EXPECT_TRUE(inf.egresos.empty());
    EXPECT_TRUE(inf.ingresos.empty());
    EXPECT_DOUBLE_EQ(inf.inventarioFinal[kTotal], 250);

    // By activity, under the by-activity names, once per activity (leaving
    // each section).
    informes.clear();
    for (int i = 0; i < 4; ++i)
        dialogos.encolarRespuesta(Dialogos::vbAbort);
    const ValoracionHato::Valoracion vc(*f.conexion(), ValoracionHato::Valoracion::Lectura::Categorias);
    const auto bloques = CalcularPorActividad(*f.conexion(), Periodo::DelAnno(d("2024-03-15")),
                                              {{1, QStringLiteral("Leche")}, {2, QStringLiteral("Carne")}}, vc);
    ASSERT_EQ(bloques.size(), 2u);
    EXPECT_EQ(informes, (QStringList{QStringLiteral("frmEconomia.EgresosPorActividad"),
                                     QStringLiteral("frmEconomia.IngresosPorActividad"),
                                     QStringLiteral("frmEconomia.EgresosPorActividad"),
                                     QStringLiteral("frmEconomia.IngresosPorActividad")}));
    renombrar("OtraTabla", "ListaRubros");

    // The movements cannot be summed: the items stand, at 0.
    informes.clear();
    renombrar("Economia", "OtraTabla");
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    inf = Calcular(*f.conexion(), Periodo::General(d("2024-03-15")), v);
    EXPECT_EQ(informes, (QStringList{QStringLiteral("frmEconomia.Egresos"), QStringLiteral("frmEconomia.Ingresos")}));
    ASSERT_EQ(inf.egresos.size(), 3u);
    EXPECT_DOUBLE_EQ(inf.totalEgresos[kTotal], 0);
    renombrar("OtraTabla", "Economia");

    // The herd's values cannot be read: told under the valuation's name; no
    // table is in force, so every month is 0 and says so.
    informes.clear();
    renombrar("ParamValor", "OtraTabla");
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    const auto sinValores = ValoracionHato::Valoracion::LeerEnInforme(
        *f.conexion(), ValoracionHato::Valoracion::Lectura::Edad, QStringLiteral("ValorizaPorEdad"));
    EXPECT_EQ(informes, QStringList{QStringLiteral("frmEconomia.ValorizaPorEdad")});
    EXPECT_FALSE(sinValores.HayValores());
    EXPECT_DOUBLE_EQ(sinValores.ValorAl(d("2024-03-15")), 0);
    renombrar("OtraTabla", "ParamValor");

    ControlErrores::setObservador(nullptr);
    Dialogos::instalar(nullptr);
}

// The fixture's page, byte for byte; written through the page writer and
// read back, so what reaches the disk is what is compared.
TEST(PaginaEconomia, LaPaginaGeneralDelEjemplo)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    const ValoracionHato::Valoracion v(*f.conexion());
    const Informe inf = Calcular(*f.conexion(), Periodo::General(d("2024-03-15")), v);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("Economia.htm"));
    QString error;
    ASSERT_TRUE(PaginaEconomia::EscribirGeneral(inf, ruta, &error)) << error.toStdString();
    QFile leido(ruta);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    const QByteArray pagina = leido.readAll();
    EXPECT_TRUE(pagina.contains("<P><B>Fecha de Inicio:</B>01-abr-2023</P>\r\n<P><B>Fecha de Corte:</B>15-mar-2024</P>"));
    EXPECT_FALSE(pagina.contains("Otro"));
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/Economia.htm"), pagina));
}

// A subtotal or total row shows its months as they are and, as its total,
// a whole number carried month by month with each step rounded half to
// even; names are data.
TEST(PaginaEconomia, TotalesCorridosMesAMesYNombresEscapados)
{
    Informe inf;
    inf.periodo = Periodo::General(d("2024-03-15"));
    Rubro a;
    a.concepto = kCostosVariables;
    a.nombreConcepto = QStringLiteral("Costos <variables>");
    a.nombre = QStringLiteral("D'Oro");
    a.actividad = QStringLiteral("Leche & Queso");
    a.valores[0] = 0.5;
    a.valores[kTotal] = 0.5;
    Rubro b = a;
    b.nombre = QStringLiteral("Sal");
    b.valores = {};
    b.valores[1] = 0.5;
    b.valores[kTotal] = 0.5;
    inf.egresos = {a, b};
    inf.totalEgresos[0] = inf.totalEgresos[1] = 0.5;
    inf.totalEgresos[kTotal] = 1.0;
    inf.bruto[0] = -1500.4;
    inf.bruto[kTotal] = -1500.4;
    const QString p = PaginaEconomia::General(inf);
    // January and February 0.5 each: 1, 1, ten empty months, and a total of 0.
    QString meses = QStringLiteral("<TD align='right'>1</TD>\r\n<TD align='right'>1</TD>\r\n");
    for (int m = 3; m <= 12; ++m)
        meses += QStringLiteral("<TD align='right'>0</TD>\r\n");
    const QByteArray subtotal = (QStringLiteral("<TH>Total</TH>\r\n") + meses + QStringLiteral("<TD align='right'>0</TD>\r\n</TR>"))
                                    .toUtf8();
    const QByteArray total =
        (QStringLiteral("TOTAL EGRESOS</TH>\r\n") + meses + QStringLiteral("<TD align='right'>0</TD>\r\n</TR>\r\n</TABLE>")).toUtf8();

    const struct {
        const char* que;
        const char* texto;
    } casos[] = {
        {"escaped row id", "<TR id='Economia General-Costos &lt;variables&gt;-D&#39;Oro-Leche &amp; Queso' onmouseover="},
        {"escaped item cell", "<TD>D&#39;Oro (Leche &amp; Queso)</TD>"},
        {"concept spans its items", "<TD rowspan=2>Costos &lt;variables&gt;</TD>"},
        {"subtotal: 1 and 1, total 0", subtotal.constData()},
        {"total row: 1 and 1, total 0", total.constData()},
        {"a loss", "BRUTO</TH>\r\n<TD align='right'>-1,500</TD>"},
        {"no value set", "<TD title='No se ha registrado valor por edad. ' align='right'>0</TD>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_TRUE(p.contains(QString::fromUtf8(c.texto))) << p.toStdString();
    }
    // The income table is followed by the inventory section's three breaks only.
    EXPECT_TRUE(p.contains(QStringLiteral("</TABLE>\r\n<BR>\r\n<BR>\r\n<BR>\r\n<H2>INVENTARIOS</H2>")));
}

// Leche values the female categories, Carne the male ones.
void sembrarCategorias(const fincaprueba::FincaAbierta& f)
{
    f.ejecutar(QStringLiteral("INSERT INTO CategoriasActividad (IDActividad, IDCategoria) VALUES"
                              " (1, 1), (1, 3), (1, 5), (1, 7), (1, 9), (2, 2), (2, 4), (2, 6), (2, 8), (2, 10)"));
}

std::vector<BloqueActividad> porActividad(const fincaprueba::FincaAbierta& f, const QDate& proyeccion,
                                          std::vector<Actividad> actividades)
{
    const ValoracionHato::Valoracion v(*f.conexion(), ValoracionHato::Valoracion::Lectura::Categorias);
    return CalcularPorActividad(*f.conexion(), Periodo::DelAnno(proyeccion), actividades, v);
}

TEST(InformeEconomico, LasCifrasPorActividad)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    sembrarCategorias(f);
    EXPECT_EQ(ActividadesActivas(*f.conexion()).size(), 2u);  // Vieja is inactive
    const auto bloques = porActividad(f, d("2024-03-15"), {{1, QStringLiteral("Leche")}, {2, QStringLiteral("Carne")}});
    ASSERT_EQ(bloques.size(), 2u);
    const Informe& leche = bloques[0].informe;
    const Informe& carne = bloques[1].informe;
    EXPECT_EQ(leche.periodo.numeroMeses, 3);
    EXPECT_EQ(leche.periodo.inicio(), d("2024-01-01"));
    ASSERT_EQ(leche.egresos.size(), 2u);
    ASSERT_EQ(leche.ingresos.size(), 1u);
    ASSERT_EQ(carne.egresos.size(), 1u);
    EXPECT_TRUE(carne.ingresos.empty());

    const struct {
        const char* fila;
        const Celdas& celdas;
        std::array<double, 4> esperado;  // ene, feb, mar, Total
    } filas[] = {
        {"Leche ingresos", leche.totalIngresos, {1000, 0, 500, 1500}},  // 300 after the projection
        {"Leche inicial", leche.inventarioInicial, {250, 250, 250, 250}},
        {"Leche final", leche.inventarioFinal, {250, 250, 250, 250}},
        {"Leche BRUTO", leche.bruto, {600, 0, 500, 1100}},
        {"Leche P y G", leche.perdidasGanancias, {600, -200, 500, 900}},
        {"Carne egresos", carne.totalEgresos, {0, 0, 100, 100}},  // no Leche cost carried over
        {"Carne inicial", carne.inventarioInicial, {80, 80, 0, 80}},
        {"Carne final", carne.inventarioFinal, {80, 0, 0, 0}},
        {"Carne NETO", carne.neto, {0, -80, 0, -80}},
        {"Carne P y G", carne.perdidasGanancias, {0, -80, -100, -180}},
    };
    for (const auto& fila : filas)
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(fila.fila) + " column " + std::to_string(i));
            EXPECT_DOUBLE_EQ(fila.celdas[i == 3 ? kTotal : i], fila.esperado[i]);
        }

    // An activity without categories is worth nothing; 5 January gives one column.
    const auto enero = porActividad(f, d("2024-01-05"), {{3, QStringLiteral("Vieja")}});
    ASSERT_EQ(enero.size(), 1u);
    EXPECT_EQ(enero[0].informe.periodo.numeroMeses, 1);
    EXPECT_DOUBLE_EQ(enero[0].informe.totalEgresos[0], 999);
    EXPECT_DOUBLE_EQ(enero[0].informe.inventarioFinal[0], 0);
}

TEST(PaginaEconomia, LaPaginaPorActividadDelEjemplo)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    sembrarCategorias(f);
    const auto bloques = porActividad(f, d("2024-03-15"), {{1, QStringLiteral("Leche")}, {2, QStringLiteral("Carne")}});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(QStringLiteral("Economia.htm"));
    QString error;
    ASSERT_TRUE(PaginaEconomia::EscribirPorActividad(Periodo::DelAnno(d("2024-03-15")), bloques, ruta, &error))
        << error.toStdString();
    QFile leido(ruta);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    const QByteArray pagina = leido.readAll();
    EXPECT_TRUE(pagina.contains("<P><B>Fecha de Inicio:</B>01-ene-2024</P>\r\n<P><B>Fecha de Corte:</B>15-mar-2024</P>"));
    EXPECT_TRUE(pagina.contains("<H1 align='center'>Carne</H1>\r\n<H2>EGRESOS</H2>"));
    EXPECT_TRUE(pagina.contains("<H2>INGRESOS</H2>\r\n<P>No hay ingresos asociados a esta actividad. Verifique el PUC.</P>"));
    EXPECT_FALSE(pagina.contains("Economia General"));
    EXPECT_FALSE(pagina.contains("<TH>abril</TH>"));
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/EconomiaActividad.htm"), pagina));
}

TEST(PaginaEconomia, UnaEscrituraFallidaLoDice)
{
    QString error;
    EXPECT_FALSE(PaginaEconomia::EscribirGeneral(Informe{}, QStringLiteral("/nonexistent/dir/Economia.htm"), &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
