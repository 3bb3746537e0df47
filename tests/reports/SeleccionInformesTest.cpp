// Which animals and windows a report speaks of: the criteria of Filtro, the
// calving-number windows and the windows of groups per period.

#include "FincaInformes.h"

#include "core/QtPrinters.h"

#include "core/ControlErrores.h"
#include "reports/LecturaInforme.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/FiltroInformes.h"
#include "reports/SeleccionInformes.h"
#include "reports/basInformes.h"
#include "support/TestEnv.h"

#include <QFile>

#include <QRegularExpression>
#include <QStringList>

namespace {

using informes::Animal;
using namespace SeleccionInformes;

class SeleccionInformesTest : public informes::FincaInformes {
protected:
    QStringList tabla(const QString& sql)
    {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(sql);
        while (st.next()) {
            QStringList fila;
            for (int i = 0; i < st.columnCount(); ++i)
                fila << st.value(i).toString().left(10);
            r << fila.join(u' ');
        }
        return r;
    }
    QStringList incluidos() { return tabla(QStringLiteral("SELECT a.Nombre FROM Incluidos i JOIN Animales a USING (IDAnimal) ORDER BY a.Nombre")); }
    QStringList tempParto()
    {
        return tabla(QStringLiteral("SELECT a.Nombre, t.FechaInicial, t.FechaFinal FROM TempParto t "
                                    "JOIN Animales a USING (IDAnimal) ORDER BY a.Nombre"));
    }
};

TEST_F(SeleccionInformesTest, VentanasPorNumeroDeParto)
{
    const QVariant H = -1, M = 0;
    const qint32 tres = animal({"Tres", H, QDate(2019, 1, 1)});
    parto(tres, 1, QDate(2021, 5, 10));
    parto(tres, 2, QDate(2022, 6, 1));
    parto(tres, 3, QDate(2023, 7, 15));
    const qint32 dos = animal({"Dos", H, QDate(2020, 1, 1)});
    parto(dos, 1, QDate(2021, 6, 1));
    parto(dos, 2, QDate(2022, 6, 1));
    const qint32 saltada = animal({"Saltada", H, QDate(2019, 1, 1)});
    parto(saltada, 1, QDate(2021, 1, 1));
    parto(saltada, 3, QDate(2023, 1, 1));
    animal({"Virgen", H, QDate(2020, 1, 1)});
    animal({"Joven", H, QDate(2024, 1, 1)});
    animal({"Macho", M, QDate(2020, 1, 1)});
    const qint32 sinFecha = animal({"SinFecha", H, QDate(2019, 1, 1)});
    parto(sinFecha, 1, QVariant());
    periodo(QDate(2024, 3, 31), 12);

    struct Caso {
        QStringList valores;
        bool filtro;
        QStringList ventanas;
    };
    const Caso casos[] = {
        {{}, false, {"Dos 2023-04-01 2024-03-31", "Joven 2023-04-01 2024-03-31", "Macho 2023-04-01 2024-03-31",
                     "Saltada 2023-04-01 2024-03-31", "SinFecha 2023-04-01 2024-03-31", "Tres 2023-04-01 2024-03-31",
                     "Virgen 2023-04-01 2024-03-31"}},
        {{"=2"}, true, {"Dos 2022-06-01 2024-03-31", "Tres 2022-06-01 2023-07-14"}},
        // Below 2: from the breeding age (birth + 12 × 30.416 days) to the day before calving 2;
        // the criterion keeps the adult females only.
        {{"<2"}, true, {"Dos 2020-12-31 2022-05-31", "SinFecha 2020-01-01 2024-03-31",
                        "Tres 2020-01-01 2022-05-31", "Virgen 2020-12-31 2024-03-31"}},
        // "<3" with "=2" reads as above 2 and below 3: no window for anyone.
        {{"<3", "=2"}, true, {}},
        {{">1", "<3"}, true, {"Dos 2022-06-01 2024-03-31", "Tres 2022-06-01 2023-07-14"}},
        // Above 0 with an undated first calving: from the breeding age.
        {{">0"}, true, {"Dos 2021-06-01 2024-03-31", "Saltada 2021-01-01 2024-03-31", "SinFecha 2020-01-01 2024-03-31",
                        "Tres 2021-05-10 2024-03-31"}},
        // Two "=" rows: the first in text order counts ("=10" before "=2").
        {{"=2", "=10"}, true, {}},
    };
    for (const Caso& c : casos) {
        sql(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
        for (const QString& v : c.valores)
            criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), v, 2);
        EXPECT_EQ(CalcularIntervaloPorParto(finca->conexion(), estado()), c.filtro) << c.valores.join(u',').toStdString();
        EXPECT_EQ(tempParto(), c.ventanas) << c.valores.join(u',').toStdString();
    }
}

// Each date a window needs and the farm lacks goes to the handler under the
// windows' routine: going on leaves that animal without a window, leaving
// ends the report on a page with its header and no table.
TEST_F(SeleccionInformesTest, UnaFechaQueFaltaVaAlManejadorPorCadaVentana)
{
    const qint32 a = animal({"SinFecha", -1, QDate(2019, 1, 1)});
    parto(a, 1, QDate(2021, 1, 1));
    parto(a, 2, QVariant());
    const qint32 b = animal({"SinSiguiente", -1, QDate(2019, 1, 1)});
    parto(b, 2, QDate(2022, 1, 1));
    parto(b, 3, QVariant());
    periodo(QDate(2024, 3, 31), 3);
    criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral("=2"), 2);
    const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
    const QString pregunta = QStringLiteral("94 CalcularIntervaloPorParto");
    const struct {
        int respuesta;
        QStringList avisos;
        bool tabla;
    } casos[] = {
        {Dialogos::vbIgnore, {pregunta, pregunta}, true},
        {Dialogos::vbAbort, {pregunta}, false},
    };
    for (const auto& caso : casos) {
        informes::ManejadorEscuchado manejador;
        manejador.responder(caso.respuesta, int(caso.avisos.size()));
        QFile::remove(ruta);
        EXPECT_TRUE(basInformes::GenerarReporte(finca->conexion(), estado(), 1, 1, ruta)) << caso.respuesta;
        EXPECT_EQ(manejador.avisos, caso.avisos) << caso.respuesta;
        EXPECT_TRUE(manejador.dialogos.colasVacias()) << caso.respuesta;
        EXPECT_EQ(informes::esPaginaSinTabla(informes::leerPagina(ruta)), !caso.tabla) << caso.respuesta;
    }
}

TEST_F(SeleccionInformesTest, CriteriosDeAnimales)
{
    const QVariant H = -1, M = 0;
    const qint32 toro = animal({"Toro", M, QDate(2018, 1, 1)});
    const qint32 vaca = animal({"Vaca", H, QDate(2018, 1, 1)});
    const qint32 h1 = animal({"Hija1", H, QDate(2022, 1, 1)});
    const qint32 m1 = animal({"Hijo1", M, QDate(2022, 1, 1)});
    animal({"Suelta", H, QDate(2022, 1, 1)});
    animal({"SinSexo", QVariant(), QDate(2022, 1, 1)});
    sql(QStringLiteral("UPDATE Animales SET IDPadre = ?, IDMadre = ? WHERE IDAnimal IN (?, ?)"), {toro, vaca, h1, m1});
    sql(QStringLiteral("UPDATE Animales SET Familia = 'Roja' WHERE IDAnimal = ?"), {h1});
    // A straw is no animal of the flock.
    sql(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, EsPajilla) VALUES ('Pajilla', 0, -1)"));
    periodo(QDate(2024, 3, 31), 12);

    struct Caso {
        std::vector<std::tuple<const char*, const char*, int>> filtro;  // item, value, tipo
        QStringList quedan;
    };
    const Caso casos[] = {
        {{}, {"Hija1", "Hijo1", "SinSexo", "Suelta", "Toro", "Vaca"}},
        {{{"Sexo", "Hembras", 1}, {"Padre", "Toro", 1}}, {"Hija1"}},
        {{{"Sexo", "Machos", 1}}, {"Hijo1", "SinSexo", "Toro"}},  // no sex recorded: a male
        {{{"Sexo", "Hembras", 1}}, {"Hija1", "Suelta", "Vaca"}},
        {{{"Sexo", "Machos", 1}, {"Sexo", "Hembras", 1}}, {"Hija1", "Hijo1", "SinSexo", "Suelta", "Toro", "Vaca"}},
        {{{"Toro Padre", "Toro", 1}}, {"Hija1", "Hijo1"}},
        {{{"Vaca Madre", "Vaca", 1}, {"Sexo", "Machos", 1}}, {"Hijo1"}},
        {{{"Sexo", "hembras", 1}}, {}},                       // exact case
        {{{"Familia", "Roja", 1}}, {"Hija1"}},
        {{{"Identificación", "hija1", 1}}, {"Hija1"}},       // as the database compares names
        {{{"Identificación", "Nadie", 1}}, {}},               // a name of no animal selects none
        {{{"Padre", "Nadie", 1}}, {}},
        {{{"NumeroParto", "=1", 2}}, {"Hija1", "Suelta", "Vaca"}},  // the adult females
    };
    for (const Caso& c : casos) {
        sql(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
        QStringList texto;
        for (const auto& [item, valor, tipo] : c.filtro) {
            criterio(QStringLiteral("Poblacion"), QString::fromUtf8(item), QString::fromUtf8(valor), tipo);
            texto << QString::fromUtf8(item) + u'=' + QString::fromUtf8(valor);
        }
        GenerarSeleccionadosInformes(finca->conexion(), estado());
        EXPECT_EQ(incluidos(), c.quedan) << texto.join(u", ").toStdString();
    }

    // Read as the report criteria table reads it, an animal of no recorded
    // sex is of neither.
    sql(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Machos"), 1);
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Hembras"), 1);
    SeleccionInformes::Reglas reglas;
    reglas.sinSexoEsMacho = false;
    MotorSeleccion(finca->conexion(), estado(), Criterios::DelFiltro, reglas).GuardarIncluidos();
    EXPECT_EQ(incluidos(), QStringList({"Hija1", "Hijo1", "Suelta", "Toro", "Vaca"}));
}

// A calving-number criterion keeps a female without calvings once her birth
// plus the growth II limit × 30.416 days has come by the report's last day,
// a fraction of a month counted in days; her calving window ("<2": from the
// breeding age) takes the limit in whole months.
TEST_F(SeleccionInformesTest, LaEdadAptaCuentaLaFraccionDelLimite)
{
    animal({"Novilla", -1, QDate(2023, 3, 25)});
    periodo(QDate(2024, 3, 31), 12);
    criterio(QStringLiteral("Poblacion"), QStringLiteral("NumeroParto"), QStringLiteral("<2"), 2);
    const struct {
        const char* maxima;
        QStringList quedan, ventanas;
    } casos[] = {
        {"12", {"Novilla"}, {"Novilla 2024-03-24 2024-03-31"}},    // 365 days
        {"12.5", {}, {}},                                          // 380 days: 8 April
        {"11.6", {"Novilla"}, {"Novilla 2024-03-24 2024-03-31"}},  // 353 days; the window 12 months
    };
    for (const auto& k : casos) {
        sql(QStringLiteral("UPDATE Categorias SET Maxima = ? WHERE Etiqueta = 'Hembra Crecimiento II'"),
            {QString::fromLatin1(k.maxima).toDouble()});
        GenerarSeleccionadosInformes(finca->conexion(), estado());
        EXPECT_EQ(incluidos(), k.quedan) << k.maxima;
        CalcularIntervaloPorParto(finca->conexion(), estado());
        EXPECT_EQ(tempParto(), k.ventanas) << k.maxima;
    }
}

// A shared read serves the engines of its scope from the first one's read:
// an animal added meanwhile is seen only after the scope ends, and each
// engine still applies its own calving criterion.
TEST_F(SeleccionInformesTest, LecturaCompartidaSirveLaPrimeraLecturaHastaQueTermina)
{
    const QVariant H = -1;
    const qint32 a = animal({"A", H, QDate(2019, 1, 1)});
    parto(a, 1, QDate(2021, 1, 1));
    parto(a, 2, QDate(2022, 1, 1));
    periodo(QDate(2024, 3, 31), 12);
    auto nombres = [&](const MotorSeleccion& m) {
        QStringList r;
        for (qint32 id : m.incluidos())
            r << finca->conexion()->scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {id}).toString();
        return r;
    };
    {
        const LecturaCompartida lectura(finca->conexion());
        const MotorSeleccion primero(finca->conexion(), estado());
        animal({"B", H, QDate(2019, 1, 1)});
        MotorSeleccion segundo(finca->conexion(), estado());
        EXPECT_EQ(nombres(primero), QStringList{"A"});
        EXPECT_EQ(nombres(segundo), QStringList{"A"});
        EXPECT_EQ(&segundo.partos(), &primero.partos());
        segundo.CambiarCriterioParto(QStringLiteral("=2"));
        EXPECT_EQ(segundo.ventanasParto().at(a), (std::vector<Intervalo>{{QDate(2022, 1, 1), QDate(2024, 3, 31)}}));
        EXPECT_TRUE(primero.filtroPorParto() == false);
        // A table is written again whenever its rows change, also back.
        primero.GuardarTempParto();
        segundo.GuardarTempParto();
        EXPECT_EQ(tempParto(), QStringList{"A 2022-01-01 2024-03-31"});
        primero.GuardarTempParto();
        EXPECT_EQ(tempParto(), QStringList{"A 2023-04-01 2024-03-31"});
        primero.GuardarTempParto();
        EXPECT_EQ(tempParto(), QStringList{"A 2023-04-01 2024-03-31"});
    }
    const MotorSeleccion despues(finca->conexion(), estado());
    EXPECT_EQ(nombres(despues), (QStringList{"A", "B"}));
}

// The stays the engine reads are vw_InformePorTiempo's rows, as the view
// gives them, whatever the entry and exit rows and the stored forms hold.
TEST_F(SeleccionInformesTest, LasEstanciasSonLasFilasDeLaVista)
{
    auto vista = [&] {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(QStringLiteral(
            "SELECT IDAnimal, FechaEntrada, FechaSalida, sexo, nacimiento, FechaDestete, rep, IDMotivoSalida "
            "FROM vw_InformePorTiempo ORDER BY IDAnimal"));
        while (st.next())
            r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(st.int32(0))
                     .arg(LecturaInforme::Fecha(st, 1).toString(Qt::ISODate), LecturaInforme::Fecha(st, 2).toString(Qt::ISODate))
                     .arg(LecturaInforme::SiNo(st, 3))
                     .arg(LecturaInforme::Fecha(st, 4).toString(Qt::ISODate), LecturaInforme::Fecha(st, 5).toString(Qt::ISODate))
                     .arg(LecturaInforme::SiNo(st, 6))
                     .arg(st.isNull(7) ? -1 : st.int32(7));
        return r;
    };
    auto motor = [&] {
        QStringList r;
        const MotorSeleccion m(finca->conexion(), estado());
        for (const Estancia& e : m.estancias())
            r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(e.id)
                     .arg(e.entrada.toString(Qt::ISODate), e.salida.toString(Qt::ISODate))
                     .arg(e.sexo)
                     .arg(e.nacimiento.toString(Qt::ISODate), e.destete.toString(Qt::ISODate))
                     .arg(e.rep)
                     .arg(e.motivoSalida);
        return r;
    };
    periodo(QDate(2024, 3, 31), 1);
    const QDate nacio(2020, 1, 1);
    auto nuevo = [&](const char* nombre, const QString& cambios, const QVariantList& valores) {
        const qint32 id = animal({nombre, -1, nacio});
        QVariantList v = valores;
        v << id;
        sql(QStringLiteral("UPDATE Animales SET %1 WHERE IDAnimal = ?").arg(cambios), v);
        return id;
    };
    const QVariant nulo;
    nuevo("Pajilla", QStringLiteral("EsPajilla = -1"), {});
    nuevo("PajillaNula", QStringLiteral("EsPajilla = ?, Sexo = ?, Rep = ?"), {nulo, nulo, nulo});
    nuevo("PajillaTexto", QStringLiteral("EsPajilla = 'no'"), {});
    nuevo("PajillaReal", QStringLiteral("EsPajilla = 0.0, Rep = 1"), {});
    const qint32 conEntrada = nuevo("ConEntrada", QStringLiteral("FechaIngresoGranja = NULL"), {});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, '2021-02-03 10:00:00')"), {conEntrada});
    const qint32 entradaSinFecha = nuevo("EntradaSinFecha", QStringLiteral("FechaIngresoGranja = NULL"), {});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, NULL)"), {entradaSinFecha});
    const qint32 sinEntrada = nuevo("SinEntrada", QStringLiteral("FechaIngresoGranja = NULL, Nacimiento = '2019/05/06'"), {});
    const qint32 ingreso = nuevo("IngresoIlegible", QStringLiteral("FechaIngresoGranja = 'pronto'"), {});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, '2021-02-03')"), {ingreso});
    const qint32 muerta = nuevo("Muerta", QStringLiteral("FechaDestete = ' 2020-04-01'"), {});
    salida(muerta, QDate(2023, 8, 9), 2);
    const qint32 sinMotivo = nuevo("SinMotivo", QStringLiteral("FechaDeSalida = 45000"), {});
    sql(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, NULL, NULL)"), {sinMotivo});
    // Entry rows of no animal: a text key and a key past 32 bits.
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES ('%1x', '2000-01-01')").arg(sinEntrada));
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, '2000-01-01')"),
        {(qint64(1) << 32) + sinEntrada});
    EXPECT_EQ(motor(), vista());
    EXPECT_EQ(motor().size(), 8);

    // Without the unique indexes an animal can have two entry rows and two
    // exit rows: still one stay, from its latest dated entry row, with the
    // reason of its latest exit row.
    sql(QStringLiteral("DROP INDEX ix_EntradaAnimales_IDAnimal"));
    sql(QStringLiteral("DROP INDEX ix_SalidaAnimales_IDAnimal"));
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, '2022-02-02')"), {conEntrada});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, NULL)"), {conEntrada});
    sql(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, '2023-09-09', 4)"), {muerta});
    EXPECT_EQ(motor(), vista());
    EXPECT_EQ(motor().size(), 8);
    const QStringList filas = vista();
    EXPECT_EQ(filas.filter(QRegularExpression(QStringLiteral("^%1 2022-02-02 ").arg(conEntrada))).size(), 1)
        << filas.join(u'|').toStdString();
    EXPECT_EQ(filas.filter(QRegularExpression(QStringLiteral("^%1 .* 4$").arg(muerta))).size(), 1)
        << filas.join(u'|').toStdString();
}

// The exit reasons are matched by position for small ids and through a map
// otherwise: an id past the positions (or below 0) takes the map, and every
// stay keeps the view's reason either way.
TEST_F(SeleccionInformesTest, ElMotivoDeSalidaDeCadaEstanciaConIdsDeCualquierTamano)
{
    auto motivos = [&](bool vista) {
        QStringList r;
        if (vista) {
            db::Statement st = finca->conexion()->prepare(
                QStringLiteral("SELECT IDAnimal, IDMotivoSalida FROM vw_InformePorTiempo ORDER BY IDAnimal"));
            while (st.next())
                r << QStringLiteral("%1 %2").arg(st.int64(0)).arg(st.value(1).isNull() ? -1 : st.value(1).toInt());
        } else {
            const MotorSeleccion m(finca->conexion(), estado());
            for (const Estancia& e : m.estancias())
                r << QStringLiteral("%1 %2").arg(e.id).arg(e.motivoSalida);
        }
        return r;
    };
    periodo(QDate(2024, 3, 31), 1);
    const qint32 sale = animal({"Sale", -1, QDate(2020, 1, 1)});
    salida(sale, QDate(2023, 8, 9), 3);
    animal({"Queda", -1, QDate(2020, 1, 1)});
    const qint32 sinMotivo = animal({"SinMotivo", -1, QDate(2020, 1, 1)});
    sql(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, '2023-01-01', NULL)"),
        {sinMotivo});
    // An exit row of no animal, under the positions.
    sql(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, '2023-01-01', 4)"),
        {sinMotivo + 50});
    EXPECT_EQ(motivos(false), motivos(true));
    EXPECT_EQ(motivos(false).size(), 3);

    for (const qint64 id : {qint64(1) << 27, qint64(-7)}) {
        sql(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento, Presente, Vivo) "
                           "VALUES (?, 'Lejos', -1, '2020-01-01', 0, 0)"),
            {id});
        sql(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, '2023-02-02', 5)"),
            {id});
        EXPECT_EQ(motivos(false), motivos(true)) << id;
    }
    EXPECT_TRUE(motivos(false).contains(QStringLiteral("-7 5")));
}

// The conception day the reproduction reports take from a check is the
// engine's date(Fecha, '-' || DiasGestacion || ' days'), whatever is stored.
TEST_F(SeleccionInformesTest, ElDiaDeConcepcionEsElDelMotor)
{
    const qint32 a = animal({"A", -1, QDate(2020, 1, 1)});
    const QVariant casos[][2] = {
        {QStringLiteral("2024-03-10"), 280},          {QStringLiteral("2024-03-01"), 1},  // to a leap day
        {QStringLiteral("2024-01-01"), 1},            {QStringLiteral("2024-03-10 10:30:00"), 150},
        {QStringLiteral("2024-03-10 23:59:59"), 1},   {QStringLiteral("2024-03-10T10:30:00"), 10},
        {QStringLiteral("2024-03-10 24:00:00"), 10},  {QStringLiteral("2024-03-10 10:30"), 10},
        {QStringLiteral("2023-02-30"), 5},            {QStringLiteral("2023-04-31"), 1},  // overflowing days
        {QStringLiteral("2024-13-01"), 5},            {QStringLiteral("0001-01-10"), 20},  // to year 0
        {QStringLiteral("0001-03-10"), 20},           {QStringLiteral("0000-03-10"), 20},
        {QStringLiteral("9999-12-31"), 3650000},      {QStringLiteral(" 2024-03-10"), 10},
        {QStringLiteral("2024-03-10"), 280.5},        {QStringLiteral("2024-03-10"), 9e18},
        {2460000.5, 10},                              {QStringLiteral("now"), 1},
        {QStringLiteral("2024/03/10"), 3},            {QByteArray("2024-03-10"), 3},
    };
    for (const auto& c : casos)
        sql(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, ?)"), {a, c[0], c[1]});
    db::Statement st = finca->conexion()->prepare(
        QStringLiteral("SELECT Fecha, DiasGestacion, date(Fecha, '-' || DiasGestacion || ' days') FROM Palpaciones "
                       "ORDER BY rowid"));
    LecturaInforme::DiasAntes concepcion(*finca->conexion());
    int n = 0, conDia = 0;
    while (st.next()) {
        ++n;
        const QDate motor = LecturaInforme::Fecha(st, 2);
        conDia += motor.isValid();
        EXPECT_EQ(concepcion(st, 0, 1), motor) << st.value(0).toString().toStdString() << " - "
                                               << st.value(1).toString().toStdString();
    }
    EXPECT_EQ(n, int(std::size(casos)));
    EXPECT_GT(conDia, 10);
}

// The weighings put in the engine's order by animal, date text, weight and
// row in memory: the same sequence as the engine's sort, over the forms a
// day or weight can take; a key of another kind leaves the sort to it.
TEST_F(SeleccionInformesTest, LosPesajesEnOrdenSonLosDelMotor)
{
    const qint32 a = animal({"A", -1, QDate(2020, 1, 1)});
    const qint32 b = animal({"B", -1, QDate(2020, 1, 1)});
    const QVariant nulo;
    const QVariant casos[][3] = {
        {b, QStringLiteral("2024-01-12"), 3},
        {a, QStringLiteral("2024-01-12 08:00:00"), -5},  // after the plain day, whatever its weight
        {a, QStringLiteral("2024-01-12"), 7.5},
        {a, QStringLiteral("2024-01-12"), nulo},         // a null weight first
        {a, QStringLiteral("2024-01-12"), 7.5},          // a tie: by row
        {a, QStringLiteral("2024-01-12"), 9007199254740992LL},
        {a, QStringLiteral("2024-01-12"), -0.0},
        {a, QStringLiteral("2024-01-12"), 0},
        {a, QStringLiteral("2024-01-11"), 100},
        {a, QStringLiteral("2024/01/11"), 1},            // '/' after '-'
        {a, QStringLiteral("2024-01-1"), 2},             // a prefix before the longer text
        {a, QStringLiteral("2024-01-12 ñ"), 4},          // bytes past ASCII
        {qint64(a) + (qint64(1) << 32), QStringLiteral("2024-01-10"), 6},  // after a, though the same 32 bits
        {-3, QStringLiteral("2024-01-13"), 8},
    };
    for (const auto& c : casos)
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)"), {c[0], c[1], c[2]});
    const QString donde = QStringLiteral("WHERE Fecha >= ?");
    const QVariantList valores{QStringLiteral("2000")};
    auto delMotor = [&] {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(
            QStringLiteral("SELECT IDAnimal, Fecha, Peso FROM Pesajes %1 ORDER BY IDAnimal, Fecha, Peso, rowid").arg(donde));
        st.bindAll(valores);
        while (st.next())
            r << QStringLiteral("%1 %2 %3")
                     .arg(st.int64(0))
                     .arg(LecturaInforme::Fecha(st, 1).toString(Qt::ISODate),
                          st.value(2).isNull() ? QStringLiteral("-") : QString::number(st.value(2).toDouble(), 'g', 17));
        return r;
    };
    const auto enOrden = LecturaInforme::PesajesEnOrden(*finca->conexion(), donde, valores);
    ASSERT_TRUE(enOrden.has_value());
    QStringList r;
    for (const LecturaInforme::PesajeLeido& x : *enOrden)
        r << QStringLiteral("%1 %2 %3")
                 .arg(x.animal)
                 .arg(x.dia.toString(Qt::ISODate), x.peso ? QString::number(*x.peso, 'g', 17) : QStringLiteral("-"));
    EXPECT_EQ(r, delMotor());
    EXPECT_EQ(r.size(), int(std::size(casos)));

    // A key of another kind: the engine sorts.
    for (const QVariant& otro : {QVariant(QStringLiteral("sin numero")), QVariant(2.5)}) {
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-02-01', 1)"), {otro});
        EXPECT_FALSE(LecturaInforme::PesajesEnOrden(*finca->conexion(), donde, valores).has_value());
        sql(QStringLiteral("DELETE FROM Pesajes WHERE IDAnimal = ?"), {otro});
    }
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-02-01', 'mucho')"), {a});
    EXPECT_FALSE(LecturaInforme::PesajesEnOrden(*finca->conexion(), donde, valores).has_value());
}

// The selection tables take many rows per insert: a flock of any size, one
// more than a statement's rows or less, is written whole, in its order, with
// the dates as texts.
TEST_F(SeleccionInformesTest, LasTablasDeTodoElRebanoSeEscribenEnterasYEnOrden)
{
    periodo(QDate(2024, 3, 31), 1);
    const QDate inicio(2024, 3, 1), fin(2024, 3, 31);
    std::vector<qint32> ids;
    for (const int n : {1, 99, 100, 101, 250}) {
        while (int(ids.size()) < n) {
            const QByteArray nombre = "A" + QByteArray::number(qsizetype(ids.size()));
            ids.push_back(animal({nombre.constData(), -1, QDate(2020, 1, 1).addDays(qint64(ids.size()))}));
        }
        GenerarSeleccionadosInformes(finca->conexion(), estado());
        EXPECT_FALSE(CalcularIntervaloPorParto(finca->conexion(), estado()));
        EXPECT_FALSE(GenerarSeleccionadosDinamicos(finca->conexion(), estado(), inicio, fin));
        QStringList incluidos, parto, dinamicos;
        for (size_t i = 0; i < ids.size(); ++i) {
            incluidos << QStringLiteral("%1 integer -1").arg(ids[i]);
            parto << QStringLiteral("%1 text 2024-03-01 2024-03-31").arg(ids[i]);
            dinamicos << QStringLiteral("%1 text %2 2024-03-31").arg(ids[i]).arg(QDate(2020, 1, 1).addDays(qint64(i)).toString(Qt::ISODate));
        }
        EXPECT_EQ(tabla(QStringLiteral("SELECT IDAnimal, typeof(Confirmado), Confirmado * 1 FROM Incluidos ORDER BY rowid")),
                  incluidos) << n;
        EXPECT_EQ(tabla(QStringLiteral("SELECT IDAnimal, typeof(FechaInicial), FechaInicial, FechaFinal FROM TempParto ORDER BY rowid")),
                  parto) << n;
        EXPECT_EQ(tabla(QStringLiteral("SELECT IDAnimal, typeof(FechaInicio), FechaInicio, FechaFin FROM IncluidosDinamicos ORDER BY rowid")),
                  dinamicos) << n;
    }
}

TEST_F(SeleccionInformesTest, VentanasDeGruposPorPeriodo)
{
    const qint32 a = animal({"A", -1, QDate(2020, 1, 1)});
    const qint32 b = animal({"B", -1, QDate(2020, 1, 1)});
    const qint32 c = animal({"C", -1, QDate(2020, 1, 1), QDate(2024, 3, 31)});  // joined on the period's last day
    const qint32 uno = grupo(QStringLiteral("Uno"));
    const qint32 dos = grupo(QStringLiteral("Dos"));
    enGrupo(a, uno, QDate(2024, 1, 1));
    enGrupo(a, dos, QDate(2024, 3, 10), QDate(2024, 3, 20));
    enGrupo(b, uno, QDate(2024, 1, 1), QDate(2024, 3, 5));  // moved from one to the other without a common day
    enGrupo(b, dos, QDate(2024, 3, 6));
    enGrupo(c, uno, QDate(2024, 3, 31));
    periodo(QDate(2024, 3, 31), 1);
    const QDate inicio(2024, 3, 1), fin(2024, 3, 31);

    // Without criteria: the farm stays (not cut to the period), none that begins on its last day.
    EXPECT_FALSE(GenerarSeleccionadosDinamicos(finca->conexion(), estado(), inicio, fin));
    EXPECT_EQ(tabla(QStringLiteral("SELECT IDAnimal, FechaInicio, FechaFin FROM IncluidosDinamicos ORDER BY IDAnimal")),
              (QStringList{QStringLiteral("%1 2020-01-01 2024-03-31").arg(a), QStringLiteral("%1 2020-01-01 2024-03-31").arg(b)}));

    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Uno"));
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Dos"));
    EXPECT_TRUE(GenerarSeleccionadosDinamicos(finca->conexion(), estado(), inicio, fin));
    EXPECT_EQ(tabla(QStringLiteral("SELECT IDAnimal, FechaInicio, FechaFin FROM IncluidosDinamicos ORDER BY IDAnimal")),
              QStringList{QStringLiteral("%1 2024-03-10 2024-03-20").arg(a)});

    // A group that does not exist adds no stay: nobody.
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Ninguno"));
    MotorSeleccion m(finca->conexion(), estado());
    const SeleccionPeriodo s = m.Dinamica(inicio, fin);
    EXPECT_TRUE(s.enVigor);
    EXPECT_TRUE(s.ventanas.empty());
}

// Without criteria the windows are each selected animal's farm stay from
// Animales: FechaIngresoGranja to FechaDeSalida; an animal without a farm
// entry date gets none, whatever its entry row or birth say.
TEST_F(SeleccionInformesTest, SinCriteriosLasVentanasSonLasEstanciasDeAnimales)
{
    const qint32 a = animal({"A", -1, QDate(2020, 1, 1), QDate(2021, 6, 1)});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha, IDMotivoEntrada) VALUES (?, ?, 2)"), {a, QDate(2019, 5, 5)});
    const qint32 b = animal({"B", -1, QDate(2020, 1, 1)});
    sql(QStringLiteral("UPDATE Animales SET FechaIngresoGranja = NULL WHERE IDAnimal = ?"), {b});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha, IDMotivoEntrada) VALUES (?, ?, 2)"), {b, QDate(2020, 2, 2)});
    const qint32 c = animal({"C", 0, QDate(2020, 1, 1)});
    salida(c, QDate(2024, 3, 15), 1);
    periodo(QDate(2024, 3, 31), 1);
    const QDate inicio(2024, 3, 1), fin(2024, 3, 31);
    GenerarSeleccionadosInformes(finca->conexion(), estado());
    EXPECT_FALSE(GenerarSeleccionadosDinamicos(finca->conexion(), estado(), inicio, fin));
    const QStringList esperadas{QStringLiteral("%1 2021-06-01 2024-03-31").arg(a), QStringLiteral("%1 2020-01-01 2024-03-15").arg(c)};
    EXPECT_EQ(tabla(QStringLiteral("SELECT IDAnimal, FechaInicio, FechaFin FROM IncluidosDinamicos ORDER BY IDAnimal")), esperadas);
    // The reports that count in memory take the same windows.
    MotorSeleccion m(finca->conexion(), estado());
    QStringList enMemoria;
    const Ventanas granja = m.EstanciasGranja(inicio, fin);
    for (qint32 id : {a, b, c}) {
        const auto it = granja.find(id);
        if (it != granja.end())
            for (const Intervalo& v : it->second)
                enMemoria << QStringLiteral("%1 %2 %3").arg(id).arg(v.inicio.toString(Qt::ISODate), v.fin.toString(Qt::ISODate));
    }
    EXPECT_EQ(enMemoria, esperadas);
}

// Given the run's trap, a read the selection routines make first goes to
// that routine's trap, and the run goes on whatever the answer: the
// criteria to the report selection's (a Filtro without its values: none),
// the listing period to the calving windows' (gone on past, an open start;
// left, no window). Without it a failed read throws to the caller; an
// engine inside a shared read given the run's trap takes that trap.
TEST_F(SeleccionInformesTest, CadaLecturaVaALaTrampaDeLaRutinaQueLaHacePrimero)
{
    const qint32 a = animal({"A", -1, QDate(2020, 1, 1)});
    const qint32 m = animal({"M", 0, QDate(2021, 1, 1)});
    periodo(QDate(2024, 3, 31), 0);
    const QString corrida = QStringLiteral("GenerarReporte");
    {
        sql(QStringLiteral("CREATE TABLE Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER)"));
        sql(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1)"));
        informes::ManejadorEscuchado manejador;
        const MotorSeleccion motor(finca->conexion(), estado(), Criterios::DelFiltro, {}, corrida);
        EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("3061 GenerarSeleccionadosInformes")});
        EXPECT_EQ(motor.incluidos(), (std::vector<qint32>{a, m}));
        sql(QStringLiteral("DROP TABLE Filtro"));
    }
    sql(QStringLiteral("ALTER TABLE FechasListados RENAME TO Guardada"));
    EXPECT_THROW(MotorSeleccion(finca->conexion(), estado()), db::Error);
    for (const int respuesta : {Dialogos::vbIgnore, Dialogos::vbAbort}) {
        informes::ManejadorEscuchado manejador;
        manejador.responder(respuesta);
        const MotorSeleccion motor(finca->conexion(), estado(), Criterios::DelFiltro, {}, corrida);
        EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("3078 CalcularIntervaloPorParto")}) << respuesta;
        EXPECT_TRUE(manejador.dialogos.colasVacias()) << respuesta;
        EXPECT_FALSE(motor.filtroPorParto());
        if (respuesta == Dialogos::vbIgnore) {
            const std::vector<Intervalo> abierta{{QDate(), QDate(2024, 3, 31)}};
            EXPECT_EQ(motor.ventanasParto().at(a), abierta);
            EXPECT_EQ(motor.ventanasParto().at(m), abierta);
        } else {
            EXPECT_TRUE(motor.ventanasParto().empty());
        }
    }
    {
        // An engine naming no trap takes its shared read's.
        informes::ManejadorEscuchado manejador;
        manejador.responder(Dialogos::vbAbort);
        const LecturaCompartida lectura(finca->conexion(), corrida);
        const MotorSeleccion motor(finca->conexion(), estado());
        EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("3078 CalcularIntervaloPorParto")});
        EXPECT_TRUE(motor.ventanasParto().empty());
    }
    sql(QStringLiteral("ALTER TABLE Guardada RENAME TO FechasListados"));
}

// A group or paddock criterion whose first value names nothing goes to the
// central handler under the dynamic selection's name, once per period; a
// later value that names nothing only adds no stay.
TEST_F(SeleccionInformesTest, UnPrimerGrupoOPraderaQueNoExisteVaAlManejador)
{
    const qint32 a = animal({"A", -1, QDate(2020, 1, 1)});
    enGrupo(a, grupo(QStringLiteral("Uno")), QDate(2024, 1, 1));
    periodo(QDate(2024, 3, 31), 1);
    const QDate inicio(2024, 3, 1), fin(2024, 3, 31);
    struct Caso {
        QStringList grupos;
        const char* pradera;
        int avisos, filas;
    };
    const Caso casos[] = {
        {{QStringLiteral("Uno")}, nullptr, 0, 1},
        {{QStringLiteral("Ninguno")}, nullptr, 1, 0},
        {{QStringLiteral("Uno"), QStringLiteral("Ninguno")}, nullptr, 0, 0},
        {{}, "Ninguna", 1, 0},
        {{QStringLiteral("Ninguno")}, "Ninguna", 2, 0},
    };
    for (const Caso& k : casos) {
        sql(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
        for (const QString& g : k.grupos)
            criterio(QStringLiteral("Poblacion"), QStringLiteral("Grupo"), g);
        if (k.pradera)
            criterio(QStringLiteral("Praderas"), QStringLiteral("Pradera"), QString::fromUtf8(k.pradera));
        QStringList vistos;
        ControlErrores::setObservador([&](long, const QString& p, const QString& mod) { vistos << p + u'/' + mod; });
        EXPECT_TRUE(GenerarSeleccionadosDinamicos(finca->conexion(), estado(), inicio, fin));
        ControlErrores::setObservador(nullptr);
        EXPECT_EQ(vistos, QStringList(k.avisos, QStringLiteral("GenerarSeleccionadosDinamicos/basInformes")))
            << k.grupos.join(u',').toStdString();
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM IncluidosDinamicos")).toInt(), k.filas);
    }
}

// The report filter lists every family stored, one of blanks too; none
// for an empty or missing one.
TEST_F(SeleccionInformesTest, LasFamiliasDelFiltroSonLasGuardadas)
{
    for (const QVariant& familia : {QVariant(QStringLiteral("Roja")), QVariant(QStringLiteral("  ")),
                                    QVariant(QString()), QVariant()})
        sql(QStringLiteral("UPDATE Animales SET Familia = ? WHERE IDAnimal = ?"),
            {familia, animal({"X", -1, QDate(2022, 1, 1)})});
    const FiltroInformes::Pestana familia{QStringLiteral("Poblacion"), QStringLiteral("Familia"),
                                          QStringLiteral("Familia"), QStringLiteral("(Todos)")};
    EXPECT_EQ(FiltroInformes::Entradas(*finca->conexion(), estado(), familia),
              QStringList({QStringLiteral("  "), QStringLiteral("Roja")}));
}

// A group or a sire whose text is blanks is listed as stored too; a name
// given twice is one entry.
TEST_F(SeleccionInformesTest, GruposYPadresDelFiltroComoGuardados)
{
    sql(QStringLiteral("DELETE FROM ListaGrupo"));
    for (const char* g : {"Lote 1", " ", "Lote 1"})
        sql(QStringLiteral("INSERT INTO ListaGrupo (Descripcion) VALUES (?)"), {QString::fromUtf8(g)});
    const FiltroInformes::Pestana grupo{QStringLiteral("Poblacion"), QStringLiteral("Grupo"), QStringLiteral("Grupo"),
                                        QStringLiteral("(Todos)")};
    EXPECT_EQ(FiltroInformes::Entradas(*finca->conexion(), estado(), grupo),
              QStringList({QStringLiteral(" "), QStringLiteral("Lote 1")}));
    sql(QStringLiteral("DELETE FROM Animales WHERE Sexo = 0"));
    animal({"  ", 0, QDate(2020, 1, 1)});
    animal({"Toro", 0, QDate(2020, 1, 1)});
    const FiltroInformes::Pestana padre{QStringLiteral("Poblacion"), QStringLiteral("Padre"), QStringLiteral("Padre"),
                                        QStringLiteral("(Todos)")};
    EXPECT_EQ(FiltroInformes::Entradas(*finca->conexion(), estado(), padre),
              QStringList({QStringLiteral("  "), QStringLiteral("Toro")}));
}

}  // namespace
