// The milk analysis tree over a small flock worked out by hand: two ewes in
// milk in 2023 (one dried off in August, one milking since November 2022
// with no end), and a young ewe that never calved.

#include "FincaInformes.h"
#include "FuentesArbol.h"

#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/ArbolesAnalisis.h"
#include "support/TestEnv.h"
#include "support/TrampaEscuchada.h"

#include <QFile>
#include <QRegularExpression>

namespace {

class ArbolLeche : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        FincaInformes::SetUp();
        const QVariant H = -1;
        m1 = animal({"M1", H, QDate(2019, 1, 1)});
        parto(m1, 1, QDate(2020, 3, 1));
        parto(m1, 2, QDate(2023, 3, 1));
        control(m1, QDate(2023, 3, 5), 2, true);
        control(m1, QDate(2023, 6, 1), QVariant());  // no litres: left out
        control(m1, QDate(2023, 7, 14), 3);          // 135 days after calving
        control(m1, QDate(2023, 8, 12), 5);          // 164
        control(m1, QDate(2023, 8, 13), 10);         // 165: outside the band
        sql(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)"), {m1, QDate(2023, 8, 31)});
        m3 = animal({"M3", H, QDate(2018, 1, 1)});
        parto(m3, 1, QDate(2022, 11, 1));
        control(m3, QDate(2022, 11, 5), 6, true);
        control(m3, QDate(2023, 1, 10), 1);
        control(m3, QDate(2024, 1, 5), 9);  // after the period
        animal({"G", H, QDate(2022, 1, 1)});
        periodo(QDate(2023, 1, 1), QDate(2023, 12, 31));
    }
    void control(qint32 id, const QDate& dia, const QVariant& litros, bool primero = false)
    {
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
            {id, dia, litros, primero ? -1 : 0});
    }
    void periodo(const QDate& inicial, const QDate& final)
    {
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {inicial, final});
    }
    double celda(int fila)
    {
        return uno(QStringLiteral("SELECT \"1\" FROM InformePorTiempo WHERE \"Número\" = ?"), {fila}).toDouble();
    }
    qint32 m1 = 0, m3 = 0;
};

// Adult days: 365 + 365 → inventory 2. Days in milk: M1 5 Mar – 31 Aug
// (179) and M3 all year (365) → 544, 1 in milk, 50 %. Days in production:
// (179 + 421) / 2. Litres: (2 + 3 + 5 + 10 + 1) / 5 = 4.2 per recording.
TEST_F(ArbolLeche, CadaFilaEsLaCalculadaAMano)
{
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 77 WHERE \"Número\" IN (158, 150)"));
    ArbolesAnalisis::ArbolProduccion(finca->conexion(), estado(), ruta);
    EXPECT_EQ(celda(151), 2);
    EXPECT_EQ(celda(152), 1);
    EXPECT_EQ(celda(153), 50);
    EXPECT_EQ(celda(154), 300);
    EXPECT_DOUBLE_EQ(celda(155), 4.2);
    EXPECT_DOUBLE_EQ(celda(157), 4.2 * 544);
    EXPECT_DOUBLE_EQ(celda(156), 4.2 * 544 / 364);
    EXPECT_EQ(celda(163), 4);  // median of 3 and 5
    EXPECT_EQ(celda(158), 77);  // rows of no tree keep their value
    EXPECT_EQ(celda(150), 77);
    EXPECT_FALSE(estado().SeleccionDinamica);

    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral("id=lblPeriodo ")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("id=lblPeriodo [^>]*>364</SPAN>")).match(pagina).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("id=lblArbolFechaInicial [^>]*>1-ene-2023</SPAN>")).match(pagina).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("id=lblArbolFechaFinal [^>]*>31-dic-2023</SPAN>")).match(pagina).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("id=lblNoVacasSecas [^>]*>1</SPAN>")).match(pagina).hasMatch());
}

// A one-day period has no length for the litres per day: the tree's trap
// hears of the division by zero; gone on from, the row reads 0 (not what an
// earlier report left) and the page is drawn; told to leave, the run is
// abandoned without a page. A first day the day after the last is taken as
// given and has no days at all: both averages are divisions by zero too.
TEST_F(ArbolLeche, UnDiaEsDivisionPorCeroParaLaTrampaYUnPeriodoSinDiasTambien)
{
    periodo(QDate(2023, 7, 14), QDate(2023, 7, 14));
    sql(QStringLiteral("UPDATE InformePorTiempo SET \"1\" = 77 WHERE \"Número\" = 156"));
    {
        TrampaEscuchada trampa({ControlErrores::Continuar}, true);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        ArbolesAnalisis::ArbolProduccion(finca->conexion(), estado(), ruta);
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("11 basInformes.ArbolProduccion")});
        EXPECT_EQ(celda(151), 2);
        EXPECT_EQ(celda(152), 2);  // both milking that day
        EXPECT_EQ(celda(155), 3);
        EXPECT_EQ(celda(157), 6);
        EXPECT_EQ(celda(156), 0);
        EXPECT_TRUE(QFile::exists(ruta));
    }
    {
        TrampaEscuchada trampa({ControlErrores::Salir}, true);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        EXPECT_THROW(ArbolesAnalisis::ArbolProduccion(finca->conexion(), estado(), ruta), db::Error);
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("11 basInformes.ArbolProduccion")});
        EXPECT_FALSE(QFile::exists(ruta));
    }
    // Without a trap of its own (the expert system's use) the row reads 0.
    EXPECT_EQ(ArbolesAnalisis::CalcularLeche(finca->conexion(), estado()).valor(156, 1), 0);

    periodo(QDate(2023, 7, 15), QDate(2023, 7, 14));
    {
        TrampaEscuchada trampa({ControlErrores::Continuar, ControlErrores::Continuar}, true);
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        ArbolesAnalisis::ArbolProduccion(finca->conexion(), estado(), ruta);
        EXPECT_EQ(trampa.atrapados, QStringList(2, QStringLiteral("11 basInformes.ArbolProduccion")));
        EXPECT_EQ(celda(151), 0);
        EXPECT_EQ(celda(152), 0);
        EXPECT_TRUE(QFile::exists(ruta));
    }
    EXPECT_EQ(ArbolesAnalisis::CalcularLeche(finca->conexion(), estado()).valor(151, 1), 0);
}

// With a group criterion only the recordings and lactation days inside the
// group stay count: M1 in the group from 1 Aug.
TEST_F(ArbolLeche, ConGrupoCuentaSoloLoQueCaeEnLaVentana)
{
    const qint32 g = grupo(QStringLiteral("Ordeño"));
    enGrupo(m1, g, QDate(2023, 8, 1));
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Ordeño"));
    const TablaIndicadores t = ArbolesAnalisis::CalcularLeche(finca->conexion(), estado());
    // Adult days 1 Aug – 31 Dec (153), in milk 1 Aug – 31 Aug (31).
    EXPECT_EQ(t.valor(151, 1), 0);
    EXPECT_EQ(t.valor(152, 1), 0);
    EXPECT_EQ(t.valor(153, 1), 0);
    EXPECT_EQ(t.valor(155, 1), 7.5);  // 5 and 10
    EXPECT_DOUBLE_EQ(t.valor(157, 1), 7.5 * 31);
    EXPECT_EQ(t.valor(163, 1), 5);
    // Her entry rows bound no lactation with the criteria's windows: the
    // run does not read them, so they cannot stop it.
    sql(QStringLiteral("ALTER TABLE EntradaAnimales RENAME TO Guardada"));
    finca->conexion()->executeScript(QString::fromUtf8(informes::kEntradasSinFecha));
    TrampaEscuchada trampa({}, true);
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    ArbolesAnalisis::ArbolProduccion(finca->conexion(), estado(), ruta);
    EXPECT_TRUE(trampa.atrapados.isEmpty()) << trampa.atrapados.join(u' ').toStdString();
    EXPECT_EQ(celda(155), 7.5);
}

// Each read of the run and the store of its cells is a statement of the
// tree's trap, asked alone: the drying-offs end M1's lactation, the entry
// rows bound the lactations' start (each ewe's entry moved past her first
// milking here).
TEST_F(ArbolLeche, UnaFuenteQueFallaSePreguntaSola)
{
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) SELECT IDAnimal, '2023-04-01' FROM Animales"));
    const auto c = finca->conexion();
    const std::vector<int> filas(std::begin(ArbolesAnalisis::kFilasLeche), std::end(ArbolesAnalisis::kFilasLeche));
    informes::FuentesQueFallan(
        c, QStringLiteral("ArbolProduccion"), filas,
        [&](const QString& ruta) { ArbolesAnalisis::ArbolProduccion(c, estado(), ruta); },
        [&] { return informes::columnaUno(ArbolesAnalisis::CalcularLeche(c, estado()), filas); },
        {{"Secado", Dialogos::vbRetry},
         {"Secado", Dialogos::vbIgnore},
         {"EntradaAnimales", Dialogos::vbIgnore, informes::kEntradasSinFecha},
         {"InformePorTiempo", Dialogos::vbRetry},
         {"InformePorTiempo", Dialogos::vbIgnore},
         {"Secado", Dialogos::vbAbort}});
}

}  // namespace
