// The meat and population-dynamics trees over one small flock worked out by
// hand for 2023: seven ewes (one bought, two sold, one dead, two calving in
// the year, one never calved) and three lambs of the year.

#include "FincaInformes.h"
#include "FuentesArbol.h"

#include "core/DialogService.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "reports/ArbolReproduccion.h"
#include "reports/ArbolesAnalisis.h"
#include "reports/PaginasArbol.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

class ArbolesFinca : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        FincaInformes::SetUp();
        const QVariant H = -1, M = 0;
        a = oveja({"A", H, QDate(2019, 5, 1), QDate(2019, 6, 1)});
        parto(a, 1, QDate(2020, 6, 1));
        parto(a, 2, QDate(2021, 6, 1));
        parto(a, 3, QDate(2023, 4, 1));
        b = oveja({"B", H, QDate(2021, 8, 1)});
        parto(b, 1, QDate(2023, 3, 1));
        const qint32 c = oveja({"C", H, QDate(2018, 1, 1), QDate(2018, 2, 1)});
        parto(c, 1, QDate(2019, 3, 1));
        salida(c, QDate(2023, 7, 1), 1);
        const qint32 d = oveja({"D", H, QDate(2018, 1, 1), QDate(2023, 5, 1)});
        parto(d, 1, QDate(2021, 2, 1));
        salida(d, QDate(2023, 10, 1), 2);
        e = oveja({"E", H, QDate(2018, 3, 1), QDate(2018, 4, 1)});
        parto(e, 1, QDate(2019, 5, 1));
        const qint32 f = oveja({"F", H, QDate(2017, 1, 1), QDate(2017, 2, 1)});
        parto(f, 1, QDate(2018, 3, 1));
        salida(f, QDate(2023, 2, 1), 1);
        oveja({"G", H, QDate(2021, 6, 1)});
        const qint32 l1 = oveja({"L1", H, QDate(2023, 4, 1), {}, QDate(2023, 6, 15)});
        sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {l1, QDate(2023, 6, 15)});
        pesaje(l1, QDate(2023, 4, 1), 4.0);
        pesaje(l1, QDate(2023, 6, 10), 20);
        pesaje(l1, QDate(2023, 6, 20), 22);
        const qint32 l2 = oveja({"L2", M, QDate(2023, 4, 1)});
        salida(l2, QDate(2023, 5, 1), 2);
        pesaje(l2, QDate(2023, 4, 1), 4.4);
        const qint32 l3 = oveja({"L3", M, QDate(2023, 3, 1)});
        salida(l3, QDate(2023, 5, 15), 1);
        pesaje(l3, QDate(2023, 3, 1), 3.6);
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {QDate(2023, 1, 1), QDate(2023, 12, 31)});
    }
    // An animal and its one entry row on its farm-entry day.
    qint32 oveja(const informes::Animal& x)
    {
        const qint32 id = animal(x);
        sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"),
            {id, x.ingreso.isValid() ? x.ingreso : x.nacimiento});
        return id;
    }
    void pesaje(qint32 id, const QDate& dia, double peso)
    {
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)"), {id, dia, peso});
    }
    // A, B and E in one group from 1 July, the report filtered on it.
    void grupoDesdeJulio()
    {
        const qint32 g = grupo(QStringLiteral("Lote julio"));
        for (qint32 id : {a, b, e})
            enGrupo(id, g, QDate(2023, 7, 1));
        criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Lote julio"));
    }
    qint32 a = 0, b = 0, e = 0;
};

TEST_F(ArbolesFinca, CarneCadaFilaEsLaCalculadaAMano)
{
    ArbolesAnalisis::DiasHembras dias;
    const TablaIndicadores t = ArbolesAnalisis::CalcularCarne(finca->conexion(), estado(), {}, nullptr, &dias);
    const std::pair<int, double> esperado[] = {{23, 3},   {26, 1},   {29, 1},  {101, 1}, {114, 1}, {151, 3},
                                               {152, 1},  {175, 75}, {176, 21}, {177, 4}};
    for (const auto& [fila, valor] : esperado)
        EXPECT_EQ(t.valor(fila, 1), valor) << "fila " << fila;
    EXPECT_DOUBLE_EQ(t.valor(180, 1), 0.493150684931507);  // 180 / 365: L1 75, L2 30, L3 75 days
    // A span that reaches 31 December counts that day.
    EXPECT_EQ(dias.adultas, 1401);
    EXPECT_EQ(dias.crecimiento, 424);
    EXPECT_FALSE(estado().SeleccionDinamica);
}

// A lamb bought without a birth date: its entry, its weaning and its
// weighing each need its age, and each goes to the handler under the tree's
// name; gone on from, they are passed over (the weaning's weight counts).
TEST_F(ArbolesFinca, CarneSinNacimientoVaAlManejador)
{
    const qint32 x = oveja({"X", -1, QDate(), QDate(2023, 5, 1)});
    sql(QStringLiteral("UPDATE Animales SET Nacimiento = NULL WHERE IDAnimal = ?"), {x});
    sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {x, QDate(2023, 6, 1)});
    pesaje(x, QDate(2023, 6, 1), 30);
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 3);
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ArbolesAnalisis::ArbolProduccionCarne(finca->conexion(), estado(), ruta);
    EXPECT_EQ(manejador.avisos, QStringList(3, QStringLiteral("94 ArbolProduccionCarne")));
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    EXPECT_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = 23")).toInt(), 3);
    // Its weaning weight joins L1's: the median of 21 and 30, rounded.
    EXPECT_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = 176")).toInt(), 26);
    // Computed for another reader, the same rows pass over in silence.
    manejador.avisos.clear();
    ArbolesAnalisis::CalcularCarne(finca->conexion(), estado());
    EXPECT_TRUE(manejador.avisos.isEmpty());
}

TEST_F(ArbolesFinca, CarneGuardaSusFilasYDibujaLaPagina)
{
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 77 WHERE \"Número\" IN (24, 178)"));
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ArbolesAnalisis::ArbolProduccionCarne(finca->conexion(), estado(), ruta);
    EXPECT_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = 180")).toString(),
              QStringLiteral("0.493150684931507"));
    EXPECT_EQ(uno(QStringLiteral("SELECT SUM(\"1\") FROM InformePorTiempo WHERE \"Número\" IN (24, 178)")).toInt(), 154);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList cajas;
    auto it = QRegularExpression(QStringLiteral("onmouseout=[^>]*>([^<]*)</SPAN>")).globalMatch(QString::fromUtf8(f.readAll()));
    while (it.hasNext())
        cajas << it.next().captured(1);
    EXPECT_EQ(cajas, (QStringList{"1.5", "33.33", "33.33", "0.5", "0.5", "0.25", "4", "1", "75", "21", "4", "17",
                                  "0.227", "21"}));
}

// Each female's days inside her group stay, each day once: 3 × 184 days.
TEST_F(ArbolesFinca, CarneConGrupoCuentaLosDiasDeLaVentana)
{
    grupoDesdeJulio();
    ArbolesAnalisis::DiasHembras dias;
    const TablaIndicadores t = ArbolesAnalisis::CalcularCarne(finca->conexion(), estado(), {}, nullptr, &dias);
    EXPECT_EQ(dias.adultas, 3 * 184);
    EXPECT_EQ(t.valor(151, 1), 1);
    EXPECT_EQ(t.valor(23, 1), 0);   // the lambs are in no group
    EXPECT_EQ(t.valor(114, 1), 0);  // A's April calving lies before the stay
}

TEST_F(ArbolesFinca, UnaOvejaPresenteYParidaTodoElAnioEsUnAnio)
{
    sql(QStringLiteral("DELETE FROM Animales WHERE Nombre <> 'E'"));
    const TablaIndicadores t = ArbolesAnalisis::CalcularCarne(finca->conexion(), estado());
    EXPECT_EQ(t.valor(151, 1), 1);
}

}  // namespace

namespace {

TEST_F(ArbolesFinca, PoblacionCadaFilaEsLaCalculadaAMano)
{
    ArbolesAnalisis::DiasHembras dias;
    const TablaIndicadores t = ArbolesAnalisis::CalcularPoblacion(finca->conexion(), estado(), {}, nullptr, &dias);
    const std::pair<int, double> esperado[] = {{12, 4}, {13, 3}, {61, 1}, {64, 2}, {67, 1}, {101, 1}, {151, 3}, {152, 1}};
    for (const auto& [fila, valor] : esperado)
        EXPECT_EQ(t.valor(fila, 1), valor) << "fila " << fila;
    EXPECT_EQ(dias.adultas, 1401);
    EXPECT_EQ(dias.crecimiento, 424);
    EXPECT_FALSE(estado().SeleccionDinamica);
}

TEST_F(ArbolesFinca, PoblacionGuardaSusFilasYDibujaLasTasas)
{
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ArbolesAnalisis::DinamicaPoblacional(finca->conexion(), estado(), ruta);
    EXPECT_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = 61")).toInt(), 1);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString p = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("id=lblTasaReposicion [^>]*>66.67%</SPAN>")).match(p).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("id=lblTasaDescarte [^>]*>100.00%</SPAN>")).match(p).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("id=lbInventarioInicialVacas [^>]*>4</SPAN>")).match(p).hasMatch());
    EXPECT_TRUE(p.endsWith(QStringLiteral("</DIV>\r\n</BODY>\r\n</HTML>\r\n")));
}

TEST_F(ArbolesFinca, PoblacionConGrupoCuentaLosDiasDeLaVentana)
{
    grupoDesdeJulio();
    const TablaIndicadores t = ArbolesAnalisis::CalcularPoblacion(finca->conexion(), estado());
    EXPECT_EQ(t.valor(151, 1), 1);  // 3 × 184 days, not the whole year once per window
    EXPECT_EQ(t.valor(13, 1), 3);   // present at the end of their stay in the group
    EXPECT_EQ(t.valor(12, 1), 2);   // at the start of their stay: A and E, calved by the first day
    EXPECT_EQ(t.valor(61, 1), 0);
}

// With criteria the inventories also ask for presence on the period's own
// first or last day: C, in the group until 1 June and gone on 1 July, is in
// the opening inventory and not in the closing one.
TEST_F(ArbolesFinca, PoblacionConGrupoPideLaPresenciaEnElDiaDelPeriodo)
{
    const qint32 g = grupo(QStringLiteral("Lote primavera"));
    enGrupo(uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'C'")).toInt(), g, QDate(2023, 1, 1),
            QDate(2023, 6, 1));
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Lote primavera"));
    const TablaIndicadores t = ArbolesAnalisis::CalcularPoblacion(finca->conexion(), estado());
    EXPECT_EQ(t.valor(12, 1), 1);
    EXPECT_EQ(t.valor(13, 1), 0);
}

// In a file that keeps several entry rows per animal each entry counts: D,
// calved in 2021, came in on 1 February and again on 1 May.
TEST_F(ArbolesFinca, PoblacionCuentaCadaEntrada)
{
    sql(QStringLiteral("DROP INDEX ix_EntradaAnimales_IDAnimal"));
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) SELECT IDAnimal, '2023-02-01' FROM Animales "
                       "WHERE Nombre = 'D'"));
    const TablaIndicadores t = ArbolesAnalisis::CalcularPoblacion(finca->conexion(), estado());
    EXPECT_EQ(t.valor(61, 1), 2);
}

// In a file made from the template, one entry row per animal: an animal
// whose farm entry falls on another day came in twice, and both trees count
// each entry the view gives. L4, born here on 10 March, came in again
// unweaned by its row on 10 April; D, calved in 2021, came in by her row on
// 1 February and again on 1 May.
TEST_F(ArbolesFinca, CadaEntradaDeLaVistaCuentaEnLosDosArboles)
{
    const qint32 l4 = animal({"L4", 0, QDate(2023, 3, 10)});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"), {l4, QDate(2023, 4, 10)});
    const qint32 d = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'D'")).toInt();
    sql(QStringLiteral("UPDATE EntradaAnimales SET Fecha = ? WHERE IDAnimal = ?"), {QDate(2023, 2, 1), d});
    for (const qint32 id : {l4, d})
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM vw_InfEntrada WHERE IDAnimal = ? "
                                     "AND FechaEntrada BETWEEN '2023-01-01' AND '2023-12-31'"),
                      {id})
                      .toInt(),
                  2)
            << id;
    EXPECT_EQ(ArbolesAnalisis::CalcularCarne(finca->conexion(), estado()).valor(23, 1), 5);
    EXPECT_EQ(ArbolesAnalisis::CalcularPoblacion(finca->conexion(), estado()).valor(61, 1), 2);
}

}  // namespace

namespace {

// A computation that fails goes to the central handler under its tree's
// name; left there, no page is written, and "retry" runs it again.
TEST_F(ArbolesFinca, UnCalculoQueFallaVaALaTrampaDeSuArbol)
{
    using Arbol = void (*)(const std::shared_ptr<db::Connection>&, ParametrosInforme&, const QString&, const Progreso&,
                           PoblacionPorTiempo::Medidas*);
    const Arbol reproduccion = [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, const QString&,
                                  const Progreso& p, PoblacionPorTiempo::Medidas* m) {
        ArbolReproduccion::Generar(c, e, p, m);
    };
    const std::pair<Arbol, const char*> arboles[] = {{&ArbolesAnalisis::ArbolProduccion, "ArbolProduccion"},
                                                     {&ArbolesAnalisis::ArbolProduccionCarne, "ArbolProduccionCarne"},
                                                     {&ArbolesAnalisis::DinamicaPoblacional, "DinamicaPoblacional"},
                                                     {reproduccion, "ArbolReproduccion"}};
    sql(QStringLiteral("ALTER TABLE Partos RENAME TO PartosAparte"));
    for (const auto& [arbol, nombre] : arboles) {
        informes::ManejadorEscuchado manejador;
        manejador.responder(Dialogos::vbRetry);
        manejador.responder(Dialogos::vbAbort);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        EXPECT_THROW(arbol(finca->conexion(), estado(), ruta, {}, nullptr), db::Error) << nombre;
        ASSERT_EQ(manejador.avisos.size(), 2) << nombre << ": " << manejador.avisos.join(u' ').toStdString();
        for (const QString& aviso : manejador.avisos)
            EXPECT_TRUE(aviso.endsWith(u' ' + QString::fromLatin1(nombre))) << aviso.toStdString();
        EXPECT_FALSE(QFile::exists(ruta)) << nombre;
    }
}

// A first day after the last is taken as given: every tree runs over it and
// draws its page, each cell a figure. A first day the day after the last
// leaves the milk tree's averages no days: two divisions by zero for its
// trap, gone on from as 0.
TEST_F(ArbolesFinca, UnPeriodoInvertidoSeCalculaYDibuja)
{
    sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, 2.5, -1)"),
        {a, QDate(2023, 5, 1)});
    auto conexion = finca->conexion();
    const std::pair<std::function<void(const QString&)>, QString> arboles[] = {
        {[&](const QString& r) { ArbolesAnalisis::ArbolProduccion(conexion, estado(), r); }, "ArbolProduccion"},
        {[&](const QString& r) { ArbolesAnalisis::ArbolProduccionCarne(conexion, estado(), r); }, "ArbolProduccionCarne"},
        {[&](const QString& r) { ArbolesAnalisis::DinamicaPoblacional(conexion, estado(), r); }, "DinamicaPoblacional"},
        {[&](const QString& r) {
             ArbolReproduccion::Generar(conexion, estado());
             PaginasArbol::ImprimirArbolReproduccion(*conexion, r);
         },
         "ArbolReproduccion"}};
    for (const QDate& inicial : {QDate(2023, 12, 31), QDate(2023, 7, 2)}) {
        for (const auto& [arbol, nombre] : arboles) {
            const std::string caso = nombre.toStdString() + " desde " + inicial.toString(Qt::ISODate).toStdString();
            sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {inicial, QDate(2023, 7, 1)});
            sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 77"));
            informes::ManejadorEscuchado manejador;
            manejador.responder(Dialogos::vbIgnore, 2);
            const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
            arbol(ruta);
            const bool sinDias = inicial == QDate(2023, 7, 2) && nombre == QStringLiteral("ArbolProduccion");
            EXPECT_EQ(manejador.avisos, sinDias ? QStringList(2, QStringLiteral("11 ArbolProduccion")) : QStringList())
                << caso;
            EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM InformePorTiempo WHERE \"1\" IS NULL")).toInt(), 0) << caso;
            if (sinDias) {
                EXPECT_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = 151")).toInt(), 0);
            }
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caso;
            auto it = QRegularExpression(QStringLiteral("onmouseout=[^>]*>([^<]*)</SPAN>"))
                          .globalMatch(QString::fromUtf8(f.readAll()));
            QStringList cajas;
            while (it.hasNext())
                cajas << it.next().captured(1);
            EXPECT_FALSE(cajas.isEmpty()) << caso;
            for (const QString& caja : cajas)
                EXPECT_FALSE(caja.contains(QRegularExpression(QStringLiteral("nan|inf|^-0$"),
                                                              QRegularExpression::CaseInsensitiveOption)))
                    << caso << ": " << caja.toStdString();
        }
    }
}

}  // namespace

namespace {

// Each read of a tree's run and the store of its cells is a statement of
// the tree's trap, asked alone: tried again it reads again, gone on past the
// run goes on without that source's rows, left the run ends without a page.
// The weanings give rows 175 and 176, the weighings 176 and 177.
TEST_F(ArbolesFinca, CarneUnaFuenteQueFallaSePreguntaSola)
{
    const auto c = finca->conexion();
    const std::vector<int> filas(std::begin(ArbolesAnalisis::kFilasCarne), std::end(ArbolesAnalisis::kFilasCarne));
    informes::FuentesQueFallan(
        c, QStringLiteral("ArbolProduccionCarne"), filas,
        [&](const QString& ruta) { ArbolesAnalisis::ArbolProduccionCarne(c, estado(), ruta); },
        [&] { return informes::columnaUno(ArbolesAnalisis::CalcularCarne(c, estado()), filas); },
        {{"Destetes", Dialogos::vbRetry},
         {"Destetes", Dialogos::vbIgnore},
         {"Pesajes", Dialogos::vbIgnore},
         {"InformePorTiempo", Dialogos::vbRetry},
         {"InformePorTiempo", Dialogos::vbIgnore},
         {"Destetes", Dialogos::vbAbort}});
}

// The entries give row 101 its dams' latest entry and row 61 its entries:
// gone on past their read, neither has any. Gone on past the store, the
// page is drawn from the cells as they were.
TEST_F(ArbolesFinca, PoblacionUnaFuenteQueFallaSePreguntaSola)
{
    const auto c = finca->conexion();
    const std::vector<int> filas(std::begin(ArbolesAnalisis::kFilasPoblacion),
                                 std::end(ArbolesAnalisis::kFilasPoblacion));
    informes::FuentesQueFallan(
        c, QStringLiteral("DinamicaPoblacional"), filas,
        [&](const QString& ruta) { ArbolesAnalisis::DinamicaPoblacional(c, estado(), ruta); },
        [&] { return informes::columnaUno(ArbolesAnalisis::CalcularPoblacion(c, estado()), filas); },
        {{"EntradaAnimales", Dialogos::vbIgnore, informes::kEntradasSinFecha, {{61, 0}, {101, 0}}},
         {"InformePorTiempo", Dialogos::vbRetry},
         {"InformePorTiempo", Dialogos::vbIgnore},
         {"InformePorTiempo", Dialogos::vbAbort}});
}

// A's service two months after her April calving gives row 106.
TEST_F(ArbolesFinca, ReproduccionUnaFuenteQueFallaSePreguntaSola)
{
    sql(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1)"),
        {a, QDate(2023, 6, 1)});
    const auto c = finca->conexion();
    const std::vector<int> filas(std::begin(ArbolReproduccion::kFilas), std::end(ArbolReproduccion::kFilas));
    informes::FuentesQueFallan(
        c, QStringLiteral("ArbolReproduccion"), filas,
        [&](const QString& ruta) {
            ArbolReproduccion::Generar(c, estado());
            PaginasArbol::ImprimirArbolReproduccion(*c, ruta);
        },
        [&] { return informes::columnaUno(ArbolReproduccion::Calcular(c, estado()), filas); },
        {{"CaloresServicios", Dialogos::vbRetry},
         {"CaloresServicios", Dialogos::vbIgnore},
         {"InformePorTiempo", Dialogos::vbRetry},
         {"InformePorTiempo", Dialogos::vbIgnore},
         {"CaloresServicios", Dialogos::vbAbort}});
    // The weighings and the calvings' abortions and stillbirths make none of
    // its rows: the tree does not read them, so they cannot stop it.
    const std::vector<double> limpia = informes::columnaUno(ArbolReproduccion::Calcular(c, estado()), filas);
    sql(QStringLiteral("ALTER TABLE Pesajes RENAME TO PesajesAparte"));
    sql(QStringLiteral("ALTER TABLE Abortos RENAME TO AbortosAparte"));
    informes::ManejadorEscuchado manejador;
    EXPECT_EQ(informes::columnaUno(ArbolReproduccion::Generar(c, estado()), filas), limpia);
    EXPECT_TRUE(manejador.avisos.isEmpty()) << manejador.avisos.join(u' ').toStdString();
}

}  // namespace
