// The progress each report run shows, as the engine gives it to its window:
// the first value, then one step per column (100 / n more, rounded halves
// to even), full (100) from 90 on, when the window closes.

#include "FincaInformes.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/ArbolReproduccion.h"
#include "reports/CelosPorTiempo.h"
#include "reports/MercadoLeche.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/ProduccionCarne.h"
#include "reports/ProduccionLeche.h"
#include "reports/ReproduccionPorTiempo.h"
#include "reports/basInformes.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QStringList>

#include <functional>
#include <vector>

namespace {

class AvanceInformesTest : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        FincaInformes::SetUp();
        oveja = animal({"V", -1, QDate(2020, 1, 1)});
        parto(oveja, 1, QDate(2022, 3, 1));
        animal({"M", 0, QDate(2023, 1, 1)});
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {QDate(2023, 5, 1), QDate(2024, 4, 30)});
    }
    qint32 oveja = 0;
    // The state a report's dialog leaves: `columnas` months (or calving
    // numbers from 1, or purity intervals) to 30 April 2024.
    static void periodoDeLaCorrida(int columnas)
    {
        informes::limpiarEstado();
        estado().FechaFinalInforme = QDate(2024, 4, 30);
        estado().FechaInicialInforme = QDate(2023, 5, 1);
        estado().UnidadPeriodo = QStringLiteral("m");
        estado().Periodicidad = 1;
        estado().NumeroPeriodos = columnas;
        estado().PartoDesde = 1;
        estado().IDRazaPrincipal = 1;
    }
};

TEST_F(AvanceInformesTest, CadaInformeMueveSuBarraComoElDice)
{
    struct Caso {
        const char* informe;
        int tipo, subtipo;  // 0, 0: the reproduction tree
        int columnas;
        std::vector<int> valores;
    };
    const std::vector<int> doce{0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 100};
    const Caso casos[] = {
        {"población por tiempo", 1, 1, 12, doce},
        {"población por parto", 7, 1, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 100, 100}},
        {"reproducción por tiempo", 1, 2, 8, {0, 12, 24, 36, 48, 60, 72, 84, 100}},
        {"calor, servicio y concepción", 1, 5, 12, doce},
        {"reproducción por parto", 7, 2, 3, {0, 33, 66, 100}},
        {"árbol de reproducción", 0, 0, 0, {15, 30, 80, 100}},
        {"leche por tiempo", 1, 3, 12, {5, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 100}},
        {"carne por tiempo", 1, 4, 8, {5, 12, 24, 36, 48, 60, 72, 84, 100}},
        {"carne por parto", 7, 4, 6, {5, 17, 34, 51, 68, 85, 100}},
        {"genética de la población", 5, 1, 4, {0, 25, 50, 75, 100, 100}},
        {"leche por pureza", 5, 3, 4, {5, 25, 50, 75, 100, 100}},
        {"mercado de leche", 6, 1, 11, {5, 9, 18, 27, 36, 45, 54, 63, 72, 81, 100, 100}},
        {"población por productividad (sin barra)", 2, 1, 3, {}},
    };
    for (const Caso& c : casos) {
        periodoDeLaCorrida(c.columnas);
        std::vector<int> vistos;
        const Progreso progreso = [&](const QString&, int p) {
            vistos.push_back(p);
            return true;
        };
        if (c.tipo == 0) {
            ArbolReproduccion::Calcular(finca->conexion(), estado(), progreso);
        } else {
            const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
            EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), c.tipo, c.subtipo, ruta, progreso))
                << c.informe;
        }
        EXPECT_EQ(vistos, c.valores) << c.informe;
    }
}

// A run that fails goes to the central handler under its report's own
// procedure name; left, the page is still written and closed, with its
// header and no table. Under a calving-number criterion the selection's
// own routine reads the calvings first; left there, the run reads them
// again for itself.
TEST_F(AvanceInformesTest, CadaInformeAvisaSusFallosConSuNombre)
{
    struct Caso {
        int tipo, subtipo;
        const char* procedimiento;
        const char* tabla;               // the table the run cannot do without
        const char* seleccion = nullptr;  // the selection's routine asked first
    };
    const Caso casos[] = {
        {1, 1, "GenerarReporte", "Partos"},
        {1, 2, "ReproduccionPorTiempo", "Partos"},
        {1, 3, "ProduccionPorTiempo", "Partos"},
        {1, 4, "ProduccionPorTiempo", "Partos"},
        {1, 5, "ReproduccionPorTiempoTasaPrenez", "Partos"},
        // Its table's store (no data step reads that table).
        {2, 1, "PoblacionPorProduc", "InformeProductividad"},
        {5, 1, "GeneticaAnimales", "Partos"},
        {5, 2, "ReproduccionPorTiempo", "Partos"},
        {5, 3, "ProduccionPorTiempo", "Partos"},
        {5, 4, "ProduccionPorTiempo", "Partos"},
        {6, 1, "ProduccionPorTiempo", "Mercado"},
        {7, 1, "PoblacionPorParto", "Partos", "GenerarSeleccionadosInformes"},
        {7, 2, "ReproduccionPorTiempo", "Partos", "GenerarSeleccionadosInformes"},
        {7, 3, "ProduccionCamadaPorParto", "Partos", "GenerarSeleccionadosInformes"},
        {7, 4, "ProduccionCarnePorParto", "Partos", "GenerarSeleccionadosInformes"},
    };
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    for (const Caso& c : casos) {
        periodoDeLaCorrida(2);
        const QString tabla = QString::fromUtf8(c.tabla);
        sql(QStringLiteral("ALTER TABLE %1 RENAME TO Guardada").arg(tabla));
        // Gone on past, each read alone is passed over: left here.
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        if (c.seleccion)
            dialogos.encolarRespuesta(Dialogos::vbAbort);
        QStringList vistos;
        ControlErrores::setObservador([&](long, const QString& p, const QString&) {
            if (!p.startsWith(QStringLiteral("GenerarDatos")))
                vistos << p;
        });
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), c.tipo, c.subtipo, ruta)) << c.tipo << c.subtipo;
        EXPECT_TRUE(informes::esPaginaSinTabla(informes::leerPagina(ruta))) << c.tipo << c.subtipo;
        ControlErrores::setObservador(nullptr);
        sql(QStringLiteral("ALTER TABLE Guardada RENAME TO %1").arg(tabla));
        QStringList esperados{QString::fromUtf8(c.procedimiento)};
        if (c.seleccion)
            esperados.prepend(QString::fromUtf8(c.seleccion));
        EXPECT_EQ(vistos.mid(0, esperados.size()), esperados) << c.tipo << c.subtipo;
    }
}

// A page writer left at the central handler midway keeps, on the page
// shown, the lines it wrote before the failing step: no column is a width
// divided by zero, a renamed table a read that fails after the headings.
// Tried again first, the step fails again and the page holds its lines once.
TEST_F(AvanceInformesTest, UnEscritorDejadoAMitadConservaLoQueEscribio)
{
    const QString espacios =
        QStringLiteral("</TR>\r\n<TR>\r\n<TD><BR><BR></TD>\r\n</TR>\r\n<TR>\r\n<TD><BR></TD>\r\n</TR>");
    const struct {
        int tipo, subtipo, columnas;
        const char* tabla;  // renamed for the run, or none
        const char* procedimiento;
        QString cuerpo;     // what the writer wrote, up to the page's end
    } casos[] = {
        {1, 3, 0, nullptr, "ImprimirProduccionPorTiempo",
         QStringLiteral("<H2>Producción de Leche por tiempo</H2>\r\n<TABLE width='90%'>")},
        {7, 3, 0, nullptr, "ImprimirProduccionLechePorParto",
         QStringLiteral("<H2>Producción de Leche por parto</H2>\r\n<TABLE width='90%'>")},
        {6, 1, 0, nullptr, "ImprimirProduccionPorTiempoMercadoLeche",
         QStringLiteral("<H2>Venta de Leche por Tiempo</H2>\r\n<TABLE width='90%'>")},
        {1, 4, 0, nullptr, "ImprimirProduccionPorTiempo",
         QStringLiteral("<H2>Producción por tiempo</H2>\r\n<TABLE width='90%'>")},
        {7, 4, 0, nullptr, "ImprimirProduccionPorPartoCarne",
         QStringLiteral("<H2>Producción por parto</H2>\r\n<TABLE width='90%'>")},
        {7, 1, -3, nullptr, "PoblacionPorParto",
         QStringLiteral("<H2>Población de Animales por Parto</H2>\r\n<TABLE id='MyTable' width='100%'>\r\n"
                        "<TR id='Desde'>\r\n<TH  width='35%'>N° de Parto</TH>")},
        {7, 2, -3, nullptr, "ImprimirReproduccionPorParto",
         QStringLiteral("<H2>Reproducción por parto</H2>\r\n<TABLE width='90%'>")},
        {2, 1, 0, nullptr, "PoblacionPorProduc",
         QStringLiteral("<H2>Población por productividad</H2>\r\n<TABLE width='100%'>")},
        {2, 2, 0, nullptr, "ReproduccionPorProduc",
         QStringLiteral("<H2>Reproducción por productividad</H2>\r\n<TABLE width='100%'>")},
        {2, 3, 0, nullptr, "ProduccionPorProduc",
         QStringLiteral("<H2>Producción por productividad</H2>\r\n<TABLE width='100%'>")},
        // A thirteenth column has no dates: laid out after the title.
        {2, 2, 13, nullptr, "ReproduccionPorProduc",
         QStringLiteral("<H2>Reproducción por productividad</H2>\r\n<TABLE width='100%'>")},
        {2, 3, 13, nullptr, "ProduccionPorProduc",
         QStringLiteral("<H2>Producción por productividad</H2>\r\n<TABLE width='100%'>")},
        // The productivity table read by the page itself, after its headings.
        {2, 3, 1, "InformeProductividad", "ProduccionPorProduc",
         QStringLiteral("<H2>Producción por productividad</H2>\r\n<TABLE width='100%'>\r\n"
                        "<TR><TH  width='35%'>Desde</TH><TH  WIDTH='65%'>mar-31-2024</TH></TR>\r\n"
                        "<TR><TH  width='35%'>Hasta</TH><TH  WIDTH='65%'>abr-30-2024</TH></TR>")},
        {10, 1, 1, "TotalesOperaciones", "ImprimirPersonalizadoPorTiempo",
         QStringLiteral("<H2>Personalizado por tiempo</H2>\r\n<TABLE width='100%'>\r\n<TR ID='Desde'>\r\n"
                        "<TH rowspan='2' width='10%'>Filtro</TH>\r\n<TH rowspan='2' width='10%'>Variable</TH>\r\n"
                        "<TH rowspan='2' width='10%'>Operación</TH>\r\n<TH rowspan='2' width='70%'>abr-30-2024</TH>\r\n") +
             espacios},
        {10, 2, 1, "TotalesOperaciones", "ImprimirPersonalizadoPorTiempo",
         QStringLiteral("<H2>Personalizado categórico</H2>\r\n<TABLE width='100%'>\r\n<TR ID='Desde' Tipo='Categorico'>\r\n"
                        "<TH rowspan='2' width='65%'>Filtro</TH>\r\n<TH rowspan='2' width='65%'>Variable</TH>\r\n"
                        "<TH rowspan='2' width='65%'>Operación</TH>\r\n") +
             espacios},
    };
    // The category values as the user-defined engine leaves them: none.
    sql(QStringLiteral("CREATE TABLE CategoriasPersonalizado (N TEXT)"));
    for (const auto& c : casos) {
        periodoDeLaCorrida(c.columnas);
        if (c.tabla)
            sql(QStringLiteral("ALTER TABLE %1 RENAME TO Guardada").arg(QString::fromUtf8(c.tabla)));
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        QStringList vistos;
        {
            informes::ManejadorEscuchado manejador;
            manejador.responder(Dialogos::vbRetry);
            manejador.responder(Dialogos::vbAbort);
            ControlErrores::setObservador([&](long, const QString& p, const QString&) { vistos << p; });
            EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), c.tipo, c.subtipo, ruta))
                << c.tipo << c.subtipo;
            EXPECT_TRUE(manejador.dialogos.colasVacias()) << c.tipo << c.subtipo;
        }
        if (c.tabla)
            sql(QStringLiteral("ALTER TABLE Guardada RENAME TO %1").arg(QString::fromUtf8(c.tabla)));
        EXPECT_EQ(vistos.value(0), QString::fromUtf8(c.procedimiento)) << c.tipo << c.subtipo;
        EXPECT_EQ(vistos.value(1), QString::fromUtf8(c.procedimiento)) << c.tipo << c.subtipo;
        const QString pagina = informes::leerPagina(ruta);
        EXPECT_EQ(pagina.count(QStringLiteral("<H2>")), 1) << c.tipo << c.subtipo;
        EXPECT_TRUE(pagina.endsWith(QStringLiteral("</TABLE>\r\n") + c.cuerpo + QStringLiteral("\r\n</BODY>\r\n</HTML>\r\n")))
            << c.tipo << c.subtipo << "\n" << pagina.right(600).toStdString();
    }
}

// Beyond 12 columns (a state the dialog refuses, from the multi-farm run or
// the wizard) every statement of a period without a column fails for its
// report's own trap, one ask each, in the run's order: the two dates stored
// in the column arrays, then each row write; the page then asks for each
// date and cell of that column. Gone on past, the twelve older periods fill
// the table as a twelve-period run gives them, the bar still steps for it
// and the page follows with its twelve columns; left, the run ends at the
// first ask, and a page left at its first ask ends where it stood.
TEST_F(AvanceInformesTest, UnPeriodoMasAllaDeDoceColumnasVaALaTrampaDeSuInforme)
{
    using Calculo = std::function<TablaIndicadores(const Progreso&)>;
    const auto c = finca->conexion();
    const auto veces = [](int n, const QString& aviso) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << aviso;
        return l;
    };
    // The engine's refusal of a write into a column the table lacks.
    const long sinColumna = [&] {
        try {
            c->prepare(QStringLiteral("UPDATE InformePorTiempo SET \"13\" = 0 WHERE \"Número\" = 1"));
        } catch (const db::Error& e) {
            return e.number;
        }
        return 0L;
    }();
    ASSERT_NE(sinColumna, 0);
    // The handler passes that number over without a box (answered "go on"):
    // only the other asks take an answer.
    const auto cajas = [&](const QStringList& avisos) {
        int n = 0;
        for (const QString& a : avisos)
            n += a.startsWith(QStringLiteral("%1 ").arg(sinColumna)) ? 0 : 1;
        return n;
    };
    const auto fechasYFilas = [&](const char* procedimiento, int filas) {
        const QString p = QString::fromUtf8(procedimiento);
        return veces(2, QStringLiteral("9 ") + p) + veces(filas, QStringLiteral("%1 %2").arg(sinColumna).arg(p));
    };
    const auto fechasYCeldas = [&](const char* procedimiento, int fechas, int celdas) {
        const QString p = QString::fromUtf8(procedimiento);
        return veces(fechas, QStringLiteral("9 ") + p) + veces(celdas, QStringLiteral("3265 ") + p);
    };
    const struct {
        const char* procedimiento;
        int tipo, subtipo;
        Calculo calcular;
        QStringList calculo;  // the computer's asks, in order
        QStringList pagina;   // then the page's
        QString ultimaLinea;  // the page's last line when left at its first ask
        QString ancho;        // the period columns' width, thirteen asked
    } casos[] = {
        {"GenerarReporte", 1, 1, [&](const Progreso& p) { return PoblacionPorTiempo::Calcular(c, estado(), p); },
         fechasYFilas("GenerarReporte", 88), fechasYCeldas("GenerarReporte", 2, 88),
         QStringLiteral("<TH  width='4.64285714285714%'>mar-01-2024</TH>"), QStringLiteral("4.64285714285714")},
        {"ProduccionPorTiempo", 1, 3,
         [&](const Progreso& p) { return ProduccionLeche::CalcularPorTiempo(c, estado(), p); },
         fechasYFilas("ProduccionPorTiempo", 24), fechasYCeldas("ImprimirProduccionPorTiempo", 4, 23),
         QStringLiteral("<TABLE width='90%'>"), QStringLiteral("5")},
        {"ReproduccionPorTiempo", 1, 2,
         [&](const Progreso& p) { return ReproduccionPorTiempo::Calcular(c, estado(), p); },
         fechasYFilas("ReproduccionPorTiempo", 61), fechasYCeldas("ImprimirReproduccionPorTiempo", 4, 61),
         QStringLiteral("<TH  width='25%'>&nbsp;</TH>"), QStringLiteral("4.64285714285714")},
        {"ProduccionPorTiempo", 1, 4,
         [&](const Progreso& p) { return ProduccionCarnePorTiempo::Calcular(c, estado(), p); },
         fechasYFilas("ProduccionPorTiempo", 80), fechasYCeldas("ImprimirProduccionPorTiempo", 4, 80),
         QStringLiteral("<TABLE width='90%'>"), QStringLiteral("5")},
        {"ReproduccionPorTiempoTasaPrenez", 1, 5,
         [&](const Progreso& p) { return CelosPorTiempo::Calcular(c, estado(), p); },
         // Rows 91 to 111, the hour rows cleared then counted up per heat,
         // rows 136 to 152.
         fechasYFilas("ReproduccionPorTiempoTasaPrenez", 21 + 1 + 2 + 17),
         fechasYCeldas("ImprimirReproduccionPorTiempoTazaPrenez", 4, 62), QStringLiteral("</TABLE>"),
         QStringLiteral("4.64285714285714")},
        {"ProduccionPorTiempo", 6, 1, [&](const Progreso& p) { return MercadoLeche::Calcular(c, estado(), p); },
         fechasYFilas("ProduccionPorTiempo", 24), fechasYCeldas("ImprimirProduccionPorTiempoMercadoLeche", 4, 24),
         QStringLiteral("<TABLE width='90%'>"), QStringLiteral("5")},
    };
    // Two collar heats of the ewe in the thirteenth period: two counts more.
    for (const QDateTime& cuando :
         {QDateTime(QDate(2024, 4, 10), QTime(8, 0)), QDateTime(QDate(2024, 4, 20), QTime(14, 30))})
        sql(QStringLiteral("INSERT INTO GraviloCelos (FechaHora, IDHembra, TransmisorImei) VALUES (?, ?, 'T1')"),
            {cuando, oveja});
    const std::vector<int> pasos{8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 100, 100};
    for (const auto& caso : casos) {
        // Twelve months to 30 March are the thirteen to 30 April but April.
        periodoDeLaCorrida(12);
        estado().FechaFinalInforme = QDate(2024, 3, 30);
        const TablaIndicadores doce = caso.calcular({});
        periodoDeLaCorrida(13);
        {
            informes::ManejadorEscuchado manejador;
            manejador.responder(Dialogos::vbIgnore, cajas(caso.calculo));
            std::vector<int> vistos;
            const TablaIndicadores t = caso.calcular([&](const QString&, int v) {
                vistos.push_back(v);
                return true;
            });
            EXPECT_EQ(manejador.avisos, caso.calculo) << caso.procedimiento;
            EXPECT_TRUE(manejador.dialogos.colasVacias()) << caso.procedimiento;
            ASSERT_EQ(t.columnas(), 12) << caso.procedimiento;
            EXPECT_EQ(estado().FechasHasta[12], QDate(2024, 3, 30)) << caso.procedimiento;
            EXPECT_EQ(estado().FechasDesde[1], QDate(2023, 3, 31)) << caso.procedimiento;
            for (int f = t.primeraFila(); f <= t.ultimaFila(); ++f)
                for (int k = 1; k <= 12; ++k)
                    ASSERT_EQ(t.celda(f, k), doce.celda(f, k)) << caso.procedimiento << " " << f << " " << k;
            ASSERT_GE(vistos.size(), pasos.size()) << caso.procedimiento;
            EXPECT_EQ(std::vector<int>(vistos.end() - std::ptrdiff_t(pasos.size()), vistos.end()), pasos)
                << caso.procedimiento;
        }
        {
            // From the dispatcher the page follows, each of its twelve
            // columns headed by the period it holds.
            informes::ManejadorEscuchado manejador;
            manejador.responder(Dialogos::vbIgnore, cajas(caso.calculo + caso.pagina));
            const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
            EXPECT_TRUE(basInformes::GenerarReporte(c, estado(), caso.tipo, caso.subtipo, ruta)) << caso.procedimiento;
            EXPECT_EQ(manejador.avisos, caso.calculo + caso.pagina) << caso.procedimiento;
            EXPECT_TRUE(manejador.dialogos.colasVacias()) << caso.procedimiento;
            const QString pagina = informes::leerPagina(ruta);
            EXPECT_TRUE(pagina.contains(QStringLiteral("mar-30-2024"))) << caso.procedimiento;
            EXPECT_FALSE(pagina.contains(QStringLiteral("abr-30-2024"))) << caso.procedimiento;
            if (!caso.ancho.isEmpty()) {
                EXPECT_TRUE(pagina.contains(QStringLiteral("width='%1%'>mar-30-2024").arg(caso.ancho),
                                            Qt::CaseInsensitive))
                    << caso.procedimiento;
            }
        }
        if (!caso.ultimaLinea.isEmpty()) {
            // Left at the page's first ask, the page ends where it stood.
            informes::ManejadorEscuchado manejador;
            manejador.responder(Dialogos::vbIgnore, cajas(caso.calculo));
            manejador.responder(Dialogos::vbAbort);
            const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
            EXPECT_TRUE(basInformes::GenerarReporte(c, estado(), caso.tipo, caso.subtipo, ruta)) << caso.procedimiento;
            EXPECT_EQ(manejador.avisos, caso.calculo + caso.pagina.mid(0, 1)) << caso.procedimiento;
            EXPECT_TRUE(informes::leerPagina(ruta).endsWith(caso.ultimaLinea +
                                                            QStringLiteral("\r\n</BODY>\r\n</HTML>\r\n")))
                << caso.procedimiento;
        }
        informes::ManejadorEscuchado manejador;
        manejador.responder(Dialogos::vbAbort);
        EXPECT_THROW(caso.calcular({}), db::Error) << caso.procedimiento;
        EXPECT_EQ(manejador.avisos, caso.calculo.mid(0, 1)) << caso.procedimiento;
    }
}

}  // namespace
