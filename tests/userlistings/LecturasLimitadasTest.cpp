// The criteria's readings limited to the animals still in play, and the
// builders' own latest calving and weighing, give what the whole-flock forms
// and the views give, on a generated farm.
#include "GeneradorFinca.h"
#include "support/FincaPrueba.h"

#include "core/AppPaths.h"
#include "core/basFuncionesDatos.h"
#include "core/db/KeyTable.h"
#include "core/db/Statement.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/SeleccionListado.h"
#include "support/TestEnv.h"
#include "userlistings/CPersonalizado.h"
#include "userlistings/FiltrosPersonalizados.h"
#include "userlistings/InformesPersonalizados.h"
#include "userlistings/ReportesPersonalizados.h"
#include "userlistings/SeleccionPersonalizado.h"
#include "utilities/basReportes.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

template <typename V>
QHash<qint32, V> soloDe(const QHash<qint32, V>& todos, const QList<qint64>& claves)
{
    QHash<qint32, V> r;
    for (qint64 id : claves)
        if (const auto it = todos.constFind(qint32(id)); it != todos.cend())
            r.insert(qint32(id), *it);
    return r;
}

// Every row of a statement, its cells joined, sorted.
QStringList filas(db::Connection& c, const QString& sql)
{
    QStringList r;
    db::Statement st = c.prepare(sql);
    while (st.next()) {
        QStringList celdas;
        for (int i = 0; i < st.columnCount(); ++i)
            celdas << (st.value(i).isNull() ? QStringLiteral("<null>") : st.value(i).toString());
        r << celdas.join(u'|');
    }
    r.sort();
    return r;
}

QStringList tabla(db::Connection& c, const QString& nombre, const QString& orden = QStringLiteral("rowid"))
{
    return fincaprueba::filasDeTabla(c, nombre, orden);
}

// A saved filter of the given criteria (subsystem, item, kind, value), as
// the filter window stores it.
using Criterio = std::tuple<QString, QString, int, QString>;
qint32 guardarFiltro(const std::shared_ptr<db::Connection>& c, const QString& nombre, const QList<Criterio>& criterios)
{
    personalizado::CFiltroPersonalizado k(c);
    k.Nombre = nombre;
    EXPECT_TRUE(k.Guardar());
    EXPECT_TRUE(basReportes::BorrarFiltro(*c));
    for (const auto& [s, i, t, v] : criterios)
        basReportes::AgregarCriterio(*c, s, i, v, t);
    EXPECT_TRUE(personalizado::CFiltroPersonalizadoDetalle(c).InsertarFiltros(k.IDFiltroPersonalizado));
    return k.IDFiltroPersonalizado;
}

QString generada()
{
    QString error;
    EXPECT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/generada.fin");
    farmgen::Opciones o;
    o.animales = 400;
    o.semilla = 7;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    return ruta;
}

// The group stays of the present females, to complete with a condition.
const QString kPresentesEnGrupo = QStringLiteral("FROM Grupos g JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo JOIN Animales a "
                                                 "ON a.IDAnimal = g.IDAnimal WHERE a.Presente <> 0 AND a.Sexo <> 0 ");

// The group with most present females, and the day its latest one came in.
std::pair<QString, QDate> grupoMayor(db::Connection& c)
{
    const QString& presentes = kPresentesEnGrupo;
    const QString grupo =
        c.scalar(QStringLiteral("SELECT l.Descripcion %1 GROUP BY l.IDGrupo ORDER BY COUNT(*) DESC LIMIT 1").arg(presentes))
            .toString();
    return {grupo,
            c.scalar(QStringLiteral("SELECT date(MAX(g.FechaEntrada)) %1 AND l.Descripcion = ?").arg(presentes), {grupo})
                .toDate()};
}

// The group with most closed stays.
QString grupoConSalidas(db::Connection& c)
{
    return c.scalar(QStringLiteral("SELECT l.Descripcion FROM Grupos g JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo "
                                   "WHERE g.FechaSalida IS NOT NULL GROUP BY l.IDGrupo ORDER BY COUNT(*) DESC LIMIT 1"))
        .toString();
}

TEST(LecturasLimitadas, IgualesALasDelRebanoEnUnaFincaGenerada)
{
    fincaprueba::FincaAbierta f(generada());
    db::Connection& c = *f.conexion();
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) SELECT 'EdadAptaNovillas', '15' "
                             "WHERE NOT EXISTS (SELECT 1 FROM ParametrosVarios WHERE Nombre = 'EdadAptaNovillas')"));
    // Every other animal, and one number no animal has.
    QList<qint64> claves;
    {
        db::Statement st = c.prepare(QStringLiteral("SELECT IDAnimal FROM Animales ORDER BY IDAnimal"));
        for (int i = 0; st.next(); ++i)
            if (i % 2 == 0)
                claves << st.value(0).toLongLong();
    }
    ASSERT_GT(claves.size(), 150);
    claves << 987654;
    const QString tabla = db::fillKeyTable(c, QStringLiteral("LecturasLimitadas"), claves);
    const QDate ultimo = c.scalar(QStringLiteral("SELECT date(MAX(Fecha)) FROM Partos")).toDate();
    ASSERT_TRUE(ultimo.isValid());
    int conParto = 0;
    for (const QDate fecha : {ultimo, ultimo.addMonths(-7), ultimo.addYears(-2)}) {
        const std::string dia = fecha.toString(Qt::ISODate).toStdString();
        for (const char* item : {"Sexo", "Toro Padre", "Vaca Madre", "Microchip", "Familia"})
            EXPECT_EQ(personalizado::TextosIdentidad(c, item, tabla), soloDe(basListados::TextosIdentidad(c, item), claves))
                << item << ' ' << dia;
        EXPECT_EQ(personalizado::EstadosReproductivos(c, fecha, tabla),
                  soloDe(basListados::EstadosReproductivos(c, fecha), claves))
            << dia;
        // The whole-flock form leaves out the animals without calving; the
        // limited one says "-" for each of them.
        QHash<qint32, QString> lactantes = soloDe(basListados::LactantesSecas(c, fecha), claves);
        for (qint64 id : claves)
            if (id != 987654 && !lactantes.contains(qint32(id)))
                lactantes.insert(qint32(id), QStringLiteral("-"));
        const QHash<qint32, QString> limitadas = personalizado::LactantesSecas(c, fecha, tabla);
        EXPECT_EQ(limitadas, lactantes) << dia;
        conParto += int(std::count_if(limitadas.cbegin(), limitadas.cend(),
                                      [](const QString& e) { return e == QStringLiteral("Lactante") || e == QStringLiteral("Seca"); }));
        EXPECT_EQ(personalizado::UltimosPesos(c, fecha, tabla), soloDe(basListados::UltimosPesos(c, fecha), claves)) << dia;
        EXPECT_EQ(personalizado::EdadesMeses(c, fecha, tabla), soloDe(basListados::EdadesMeses(c, fecha), claves)) << dia;
        EXPECT_EQ(personalizado::DiasAbiertosAnimales(c, fecha, tabla),
                  soloDe(basListados::DiasAbiertosAnimales(c, fecha), claves))
            << dia;
    }
    EXPECT_GT(conParto, 20);  // the farm has lactations to tell apart

    // The builders' latest calving and weighing are the views' rows.
    // The cells as the build reads them, before any computed-column pass.
    struct SinPaso : personalizado::IPasoCalculado {
        void Calcular(db::Connection&, const QString&) override {}
    } sinPaso;
    personalizado::CPersonalizado motor(f.conexion(), &sinPaso);
    for (bool todos : {false, true}) {
        ASSERT_TRUE(motor.CrearTablaPersonalizadoDeCampos({{"Parto", "upart.FechaUltimoParto", -1},
                                                           {"NumParto", "upart.NumUltimoParto", -1},
                                                           {"Cria", "upart.IDCria", -1},
                                                           {"Peso", "upe.UltimoPeso", -1},
                                                           {"Pesaje", "upe.FechaUltimoPesaje", -1}},
                                                          todos));
        const QString presentes = todos ? QString() : QStringLiteral("WHERE a.Presente <> 0");
        const QStringList esperadas = filas(
            c, QStringLiteral("SELECT CAST(a.IDAnimal AS TEXT), CAST(a.Nombre AS TEXT), %1 FROM Animales a "
                              "LEFT JOIN sb_UltimoParto upart ON upart.IDAnimal = a.IDAnimal "
                              "LEFT JOIN sb_UltimoPesaje upe ON upe.IDAnimal = a.IDAnimal %2")
                   .arg(QStringLiteral("CAST(upart.FechaUltimoParto AS TEXT), CAST(upart.NumUltimoParto AS TEXT), "
                                       "CAST(upart.IDCria AS TEXT), CAST(upe.UltimoPeso AS TEXT), "
                                       "CAST(upe.FechaUltimoPesaje AS TEXT)"),
                        presentes));
        const QStringList obtenidas = filas(c, QStringLiteral("SELECT * FROM Personalizado"));
        EXPECT_EQ(obtenidas.size(), esperadas.size()) << todos;
        for (qsizetype i = 0; i < std::min(obtenidas.size(), esperadas.size()); ++i)
            ASSERT_EQ(obtenidas.at(i).toStdString(), esperadas.at(i).toStdString()) << todos;
        EXPECT_GT(esperadas.size(), 50);
    }
    // A build whose fields name neither joins neither and gives the same
    // rows; a bare column of theirs still reads them.
    const struct {
        QList<personalizado::CampoListado> campos;
        QString celdas;
        bool todos;
    } casos[] = {
        {{{"Sexo", "a.Sexo", -1}, {"Nacio", "a.Nacimiento", -1}},
         QStringLiteral("CAST(a.Sexo AS TEXT), CAST(a.Nacimiento AS TEXT)"), false},
        {{{"Sexo", "a.Sexo", -1}, {"Nacio", "a.Nacimiento", -1}},
         QStringLiteral("CAST(a.Sexo AS TEXT), CAST(a.Nacimiento AS TEXT)"), true},
        {{{"Kilos", "UltimoPeso", -1}, {"Nacio", "a.Nacimiento", -1}},
         QStringLiteral("CAST(upe.UltimoPeso AS TEXT), CAST(a.Nacimiento AS TEXT)"), false},
    };
    for (const auto& caso : casos) {
        ASSERT_TRUE(motor.CrearTablaPersonalizadoDeCampos(caso.campos, caso.todos)) << caso.celdas.toStdString();
        const QStringList esperadas = filas(
            c, QStringLiteral("SELECT CAST(a.IDAnimal AS TEXT), CAST(a.Nombre AS TEXT), %1 FROM Animales a "
                              "LEFT JOIN sb_UltimoPesaje upe ON upe.IDAnimal = a.IDAnimal %2")
                   .arg(caso.celdas, caso.todos ? QString() : QStringLiteral("WHERE a.Presente <> 0")));
        EXPECT_EQ(filas(c, QStringLiteral("SELECT * FROM Personalizado")), esperadas) << caso.celdas.toStdString();
    }
}

// The readings at several dates give, date by date, what the one-date forms
// give: on the days a group stay begins and ends, a pregnancy check, a
// service and a calving, and the days before them.
TEST(LecturasLimitadas, VariasFechasComoUnaACadaFecha)
{
    fincaprueba::FincaAbierta f(generada());
    db::Connection& c = *f.conexion();
    const QString grupo = grupoConSalidas(c);
    ASSERT_FALSE(grupo.isEmpty());
    QList<QDate> fechas;
    for (const char* sql : {"SELECT date(MAX(g.FechaSalida)) FROM Grupos g JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo "
                            "WHERE l.Descripcion = ?",
                            "SELECT date(MAX(g.FechaEntrada)) FROM Grupos g JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo "
                            "WHERE l.Descripcion = ?",
                            "SELECT date(MAX(Fecha)) FROM Palpaciones WHERE FechaPartoEsperado IS NOT NULL OR ? IS NULL",
                            "SELECT date(MAX(Fecha)) FROM CaloresServicios WHERE EsServicio <> 0 OR ? IS NULL",
                            "SELECT date(MAX(Fecha)) FROM Partos WHERE ? IS NOT NULL"}) {
        const QDate d = c.scalar(QString::fromLatin1(sql), {grupo}).toDate();
        ASSERT_TRUE(d.isValid()) << sql;
        fechas << d << d.addDays(-1);
    }
    QList<qint64> claves;
    {
        db::Statement st = c.prepare(QStringLiteral("SELECT IDAnimal FROM Animales ORDER BY IDAnimal"));
        while (st.next())
            claves << st.value(0).toLongLong();
    }
    claves << 987654;
    const QString tabla = db::fillKeyTable(c, QStringLiteral("LecturasFechasPrueba"), claves);
    const auto grupos = personalizado::AnimalesEnGrupoFechas(c, grupo, fechas);
    const auto estados = personalizado::EstadosReproductivosFechas(c, fechas, tabla);
    const auto edades = personalizado::EdadesMesesFechas(c, fechas, tabla);
    int enGrupo = 0;
    for (const QDate& d : fechas) {
        const std::string dia = d.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(grupos.value(d), basListados::AnimalesEnGrupo(c, grupo, d)) << dia;
        EXPECT_EQ(estados.value(d), personalizado::EstadosReproductivos(c, d, tabla)) << dia;
        EXPECT_EQ(edades.value(d), personalizado::EdadesMeses(c, d, tabla)) << dia;
        enGrupo += int(grupos.value(d).size());
    }
    EXPECT_GT(enGrupo, 0);
}

// What a run whose periods judge on their own keeps of each animal (its
// identity texts, its birth, the group stays) gives at each period end what
// the one-day statements give: first for half the animals at a late end,
// then for all of them and one that is no animal at earlier ends, on the
// days a stay of the group begins or ends and the days before.
TEST(LecturasLimitadas, LasDeCadaPeriodoComoLasDeUnDia)
{
    fincaprueba::FincaAbierta f(generada());
    db::Connection& c = *f.conexion();
    const QString grupo = grupoConSalidas(c);
    ASSERT_FALSE(grupo.isEmpty());
    QList<QDate> fechas;
    for (const char* sql : {"SELECT date(MAX(g.FechaSalida)) FROM Grupos g JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo "
                            "WHERE l.Descripcion = ?",
                            "SELECT date(MAX(g.FechaEntrada)) FROM Grupos g JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo "
                            "WHERE l.Descripcion = ?",
                            "SELECT date(MIN(g.FechaEntrada)) FROM Grupos g JOIN ListaGrupo l ON l.IDGrupo = g.IDGrupo "
                            "WHERE l.Descripcion = ?"}) {
        const QDate d = c.scalar(QString::fromLatin1(sql), {grupo}).toDate();
        ASSERT_TRUE(d.isValid()) << sql;
        fechas << d << d.addDays(-1);
    }
    std::sort(fechas.begin(), fechas.end(), [](const QDate& a, const QDate& b) { return a > b; });
    std::vector<qint32> todos;
    {
        db::Statement st = c.prepare(QStringLiteral("SELECT IDAnimal FROM Animales ORDER BY IDAnimal"));
        while (st.next())
            todos.push_back(st.value(0).toInt());
    }
    const std::vector<qint32> mitad(todos.begin(), todos.begin() + qsizetype(todos.size() / 2));
    todos.push_back(987654);
    personalizado::EventosReproductivos run;
    int enGrupo = 0;
    for (int i = 0; i < fechas.size(); ++i) {
        const QDate& d = fechas.at(i);
        const std::vector<qint32>& animales = i == 0 ? mitad : todos;
        const QString claves =
            db::fillKeyTable(c, QStringLiteral("LecturasPeriodoPrueba"), QList<qint64>(animales.begin(), animales.end()));
        const QList<qint64> deLasClaves(animales.begin(), animales.end());
        const std::string dia = d.toString(Qt::ISODate).toStdString();
        for (const QString& item : {QStringLiteral("Sexo"), QStringLiteral("Toro Padre")})
            EXPECT_EQ(soloDe(run.Identidad(c, item, animales), deLasClaves), personalizado::TextosIdentidad(c, item, claves))
                << dia << " " << item.toStdString();
        EXPECT_EQ(run.Edades(c, d, animales), personalizado::EdadesMeses(c, d, claves)) << dia;
        const std::optional<QSet<qint32>> en = run.EnGrupo(c, grupo, d);
        ASSERT_TRUE(en) << dia;
        EXPECT_EQ(*en, basListados::AnimalesEnGrupo(c, grupo, d)) << dia;
        enGrupo += int(en->size());
    }
    EXPECT_GT(enGrupo, 0);
}

// The weights, lactation states, open days and ages a report run reads once
// per animal give, at each period end, what the one-day forms give: on the days
// of a weighing, a drying-off and a calving and the days before, for the
// animals a judging asks about, more of them at a later end (read then),
// one that is no animal among them.
TEST(LecturasLimitadas, LasDelInformeComoLasDeUnDia)
{
    fincaprueba::FincaAbierta f(generada());
    db::Connection& c = *f.conexion();
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) SELECT 'EdadAptaNovillas', '15' "
                             "WHERE NOT EXISTS (SELECT 1 FROM ParametrosVarios WHERE Nombre = 'EdadAptaNovillas')"));
    QList<QDate> fechas;
    for (const char* sql : {"SELECT date(MAX(Fecha)) FROM Pesajes", "SELECT date(MAX(Fecha)) FROM Secado",
                            "SELECT date(MAX(Fecha)) FROM Partos",
                            "SELECT date(Fecha) FROM Secado ORDER BY Fecha LIMIT 1 OFFSET 10"}) {
        const QDate d = c.scalar(QString::fromLatin1(sql)).toDate();
        ASSERT_TRUE(d.isValid()) << sql;
        fechas << d << d.addDays(-1);
    }
    std::vector<qint32> todos;
    {
        db::Statement st = c.prepare(QStringLiteral("SELECT IDAnimal FROM Animales ORDER BY IDAnimal"));
        while (st.next())
            todos.push_back(st.value(0).toInt());
    }
    todos.push_back(987654);
    std::vector<qint32> mitad;
    for (size_t i = 0; i < todos.size(); i += 2)
        mitad.push_back(todos[i]);
    personalizado::LecturasInforme l(fechas);
    ASSERT_TRUE(l.Cubre(c, fechas.first(), todos));
    int lactantes = 0, pesadas = 0;
    for (qsizetype i = 0; i < fechas.size(); ++i) {
        const QDate& d = fechas.at(i);
        const std::vector<qint32>& animales = i < 3 ? mitad : todos;
        const QString claves =
            db::fillKeyTable(c, QStringLiteral("LecturasDelInforme"), QList<qint64>(animales.begin(), animales.end()));
        const std::string dia = d.toString(Qt::ISODate).toStdString();
        const auto pesos = l.Pesos(c, d, animales);
        ASSERT_TRUE(pesos) << dia;
        EXPECT_EQ(*pesos, personalizado::UltimosPesos(c, d, claves)) << dia;
        const auto estados = l.Lactancias(c, d, animales);
        ASSERT_TRUE(estados) << dia;
        EXPECT_EQ(*estados, personalizado::LactantesSecas(c, d, claves)) << dia;
        EXPECT_EQ(l.DiasAbiertos(c, d, animales), personalizado::DiasAbiertosAnimales(c, d, claves)) << dia;
        EXPECT_EQ(l.Edades(c, d, animales), personalizado::EdadesMeses(c, d, claves)) << dia;
        lactantes += int(std::count(estados->cbegin(), estados->cend(), QStringLiteral("Seca")));
        pesadas += int(pesos->size());
    }
    EXPECT_GT(lactantes, 0);  // the days tell dry from lactating
    EXPECT_GT(pesadas, 100);
}

// A run's periods judging on their own keep each animal's weighings,
// calvings and drying-offs: at every period end the weight and lactation
// criteria keep what their one-day statements keep, more animals asked
// about at a later end (read then). A weighing or drying-off whose day is
// not stored as a day takes the statements again, with the same animals.
TEST(LecturasLimitadas, PesosYLactanciasDeCadaPeriodoComoLasSentencias)
{
    fincaprueba::FincaAbierta f(generada());
    auto c = f.conexion();
    QList<QDate> fechas;
    for (const char* sql : {"SELECT date(Fecha) FROM Pesajes GROUP BY date(Fecha) ORDER BY COUNT(*) DESC, 1 LIMIT 1",
                            "SELECT date(MAX(Fecha)) FROM Secado",
                            "SELECT date(Fecha) FROM Secado ORDER BY Fecha LIMIT 1 OFFSET 10"}) {
        const QDate d = c->scalar(QString::fromLatin1(sql)).toDate();
        ASSERT_TRUE(d.isValid()) << sql;
        fechas << d << d.addDays(-1);
    }
    std::vector<qint32> todos;
    {
        db::Statement st = c->prepare(QStringLiteral("SELECT IDAnimal FROM Animales ORDER BY IDAnimal"));
        while (st.next())
            todos.push_back(st.value(0).toInt());
    }
    std::vector<qint32> mitad;
    for (size_t i = 0; i < todos.size(); i += 2)
        mitad.push_back(todos[i]);
    // Around the weights of the day most weighed: a weighing on the day
    // moves animals across.
    const QString medio = QString::number(
        std::round(c->scalar(QStringLiteral("SELECT AVG(Peso) FROM Pesajes WHERE date(Fecha) = ?"), {fechas.first()}).toDouble()));
    const QString produccion = QStringLiteral("Produccion");
    const QList<QList<std::tuple<QString, int, QString>>> filtros = {
        {{QStringLiteral("Peso"), 2, u'>' + medio}},
        {{QStringLiteral("Lactante/Seca"), 1, QStringLiteral("Seca")}},
        {{QStringLiteral("Lactante/Seca"), 1, QStringLiteral("Lactante")}, {QStringLiteral("Peso"), 2, u'<' + medio}},
    };
    struct Caso {
        const char* nombre;
        const char* cambio;  // the stored day made otherwise; none for the farm as generated
        bool pesosEnMemoria, lactanciasEnMemoria;
    };
    const Caso casos[] = {
        {"como se generaron", nullptr, true, true},
        {"un pesaje sin el dia", "UPDATE Pesajes SET Fecha = '2024-3-5' WHERE rowid = (SELECT MIN(rowid) FROM Pesajes)", false,
         true},
        {"un secado como numero", "UPDATE Secado SET Fecha = 20240105 WHERE rowid = (SELECT MIN(rowid) FROM Secado)", false,
         false},
    };
    for (const Caso& caso : casos) {
        if (caso.cambio)
            c->execute(QString::fromLatin1(caso.cambio));
        {
            personalizado::EventosReproductivos eventos;
            EXPECT_EQ(eventos.Pesos(*c, fechas.first(), todos).has_value(), caso.pesosEnMemoria) << caso.nombre;
            EXPECT_EQ(eventos.Lactancias(*c, fechas.first(), todos).has_value(), caso.lactanciasEnMemoria) << caso.nombre;
        }
        for (const auto& criterios : filtros) {
            ASSERT_TRUE(basReportes::BorrarFiltro(*c));
            for (const auto& [item, tipo, valor] : criterios)
                basReportes::AgregarCriterio(*c, produccion, item, valor, tipo);
            personalizado::EventosReproductivos eventos;
            qsizetype quedan = 0;
            for (qsizetype i = 0; i < fechas.size(); ++i) {
                const QDate& d = fechas.at(i);
                basFunciones::GuardarFechasListados(d, d.addMonths(-1), d);
                const std::vector<qint32>& animales = i < 2 ? mitad : todos;
                std::vector<qint32> leidos, porSentencia;
                personalizado::OpcionesSeleccion o;
                o.animales = &animales;
                o.seleccion = &porSentencia;
                ASSERT_TRUE(personalizado::GenerarSeleccionados(c, o));
                o.eventos = &eventos;
                o.seleccion = &leidos;
                ASSERT_TRUE(personalizado::GenerarSeleccionados(c, o));
                EXPECT_EQ(leidos, porSentencia) << caso.nombre << " " << d.toString(Qt::ISODate).toStdString() << " "
                                                << std::get<0>(criterios.first()).toStdString();
                quedan += qsizetype(leidos.size());
            }
            EXPECT_GT(quedan, 0) << caso.nombre;
        }
    }
}

// The report's one reading of the animals gives the sex, the ages and the
// males' states as each one-date statement gives them: no sex, a sex stored
// as text, no birth day, a birth day with a time or no day at all, gone
// with a leaving day, with none or with one that is no day, and a number
// no animal has.
TEST(LecturasLimitadas, LaLecturaDeLosAnimalesComoSusSentencias)
{
    fincaprueba::FincaAbierta f;
    db::Connection& c = *f.conexion();
    const std::tuple<int, QVariant, QVariant, QVariant, int> filas[] = {
        {801, 1, QStringLiteral("2022-03-15"), QVariant(), 1},
        {802, 0, QStringLiteral("2021-07-01"), QVariant(), 1},
        {803, QVariant(), QStringLiteral("2023-01-20"), QVariant(), 1},
        {804, QStringLiteral("1"), QStringLiteral("2020-05-05 10:30:00"), QVariant(), 1},
        {805, 1, QVariant(), QVariant(), 1},
        {806, 1, QStringLiteral("2019-02-02"), QStringLiteral("2023-11-30"), 0},
        {807, 0, QStringLiteral("2019-02-02"), QVariant(), 0},
        {808, QStringLiteral("0"), QStringLiteral("no es un día"), QVariant(), 1},
        {809, 2, 2459000.5, QStringLiteral("2024-02-10 18:00:00"), 0},
        {810, 1, QStringLiteral("2018-01-01"), QStringLiteral("pendiente"), 0},
    };
    for (const auto& [id, sexo, nacimiento, salida, presente] : filas)
        c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento, FechaDeSalida, Presente) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {id, QStringLiteral("L%1").arg(id), sexo, nacimiento, salida, presente});
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (801, 1, '2024-01-10'), (807, 1, '2024-01-10')"));
    c.execute(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (801, '2024-02-01', 1), "
                             "(803, '2024-02-01', 1), (802, '2024-02-01', 1)"));
    c.execute(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES "
                             "(804, '2024-03-01', 40, '2024-08-01'), (806, '2023-10-01', 30, NULL)"));
    std::vector<qint32> animales;
    for (const auto& fila : filas)
        animales.push_back(std::get<0>(fila));
    animales.push_back(987654);
    const QString claves = db::fillKeyTable(c, QStringLiteral("LecturaAnimales"), QList<qint64>(animales.begin(), animales.end()));
    const QList<QDate> fechas{QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 31)};
    personalizado::LecturasInforme l(fechas);
    ASSERT_TRUE(l.Cubre(c, fechas.first(), animales));
    const QHash<qint32, QString> sexos = l.Identidad(c, QStringLiteral("Sexo"));
    EXPECT_EQ(sexos, personalizado::TextosIdentidad(c, QStringLiteral("Sexo"), claves));
    EXPECT_EQ(sexos.value(803), QStringLiteral("Machos"));  // no sex reads as no female
    ASSERT_TRUE(l.EstadosEnMemoria(c));
    for (const QDate& d : fechas) {
        const std::string dia = d.toString(Qt::ISODate).toStdString();
        const QHash<qint32, double> edades = l.Edades(c, d, animales);
        EXPECT_EQ(edades, personalizado::EdadesMeses(c, d, claves)) << dia;
        EXPECT_FALSE(edades.contains(805)) << dia;
        const QHash<qint32, QString> sentencia = personalizado::EstadosReproductivos(c, d, claves);
        QHash<qint32, QString> enMemoria;
        for (qint32 id : animales)
            if (const QString* e = l.Estado(l.Dia(d), id))
                enMemoria.insert(id, *e);
        EXPECT_EQ(enMemoria, sentencia) << dia;
        EXPECT_EQ(enMemoria.value(802), QStringLiteral("&nbsp;")) << dia;  // a male, served or not
        // No sex is judged as a female: served once the service is before the day.
        EXPECT_EQ(enMemoria.value(803), d > QDate(2024, 2, 1) ? QStringLiteral("S") : QStringLiteral("V")) << dia;
    }
}

// A report over time whose periods share their readings gives what each
// period read on its own gives: the numbers, the blocks behind them, the
// tables it leaves. Its periods end on the day a group stay begins, its
// filters judge the group, sex, age, pregnancy and weight, and some of its
// fields change from one period to the next (one with empty cells, one the
// computed-column pass writes in its form).
TEST(LecturasLimitadas, InformePorTiempoCompartidoComoElDeCadaPeriodo)
{
    fincaprueba::FincaAbierta f(generada());
    auto c = f.conexion();
    const auto [grupo, fin] = grupoMayor(*c);
    ASSERT_TRUE(fin.isValid());
    const auto filtro = [&](const QString& nombre, const QList<Criterio>& criterios) {
        return guardarFiltro(c, nombre, criterios);
    };
    const qint32 a = filtro(QStringLiteral("Grupo"), {{QStringLiteral("Poblacion"), QStringLiteral("Grupo"), 1, grupo},
                                                      {QStringLiteral("Poblacion"), QStringLiteral("Sexo"), 1, QStringLiteral("Hembras")},
                                                      {QStringLiteral("Poblacion"), QStringLiteral("EdadMeses"), 2, QStringLiteral(">12")}});
    const qint32 b = filtro(QStringLiteral("Preñadas"),
                            {{QStringLiteral("Reproduccion"), QStringLiteral("Vacia/Preñada"), 1, QStringLiteral("Preñada")},
                             {QStringLiteral("Produccion"), QStringLiteral("Peso"), 2, QStringLiteral(">20")}});
    const qint32 todos = filtro(QStringLiteral("Todos"), {});
    const auto campo = [&](const char* nombre) {
        return c->scalar(QStringLiteral("SELECT IDCampoPersonalizado FROM CampoPersonalizado WHERE Nombre = ?"),
                         {QString::fromUtf8(nombre)})
            .toInt();
    };
    // A field of the period the pass writes in its own form.
    c->execute(QStringLiteral("INSERT INTO CampoPersonalizado (Nombre, Tipo, Consulta, Activo) VALUES ('Edad', 'N', "
                              "'CAST(julianday(fl.Final) - julianday(a.Nacimiento) AS INTEGER)', -1)"));
    personalizado::CPersonalizadoDatos r(c);
    r.Nombre = QStringLiteral("Doce meses");
    r.Tipo = QStringLiteral("T");
    r.Periodos = 12;
    ASSERT_TRUE(r.Guardar());
    for (const auto& [k, nombre, operacion] :
         {std::tuple{a, "Peso", personalizado::kPromediar}, {b, "Animal", personalizado::kContar},
          {a, "Edad en meses", personalizado::kPromediar}, {b, "Peso", personalizado::kMediana},
          {todos, "Peso", personalizado::kSumar}, {a, "Animal", personalizado::kContar},
          {todos, "Días desde el último parto", personalizado::kPromediar}, {todos, "Edad", personalizado::kDistintos}})
        ASSERT_NE(r.AgregarLinea(k, campo(nombre), operacion), 0) << nombre;

    struct Salida {
        QStringList informe, bloques, personalizado, totales, incluidos, filtro;
    };
    const auto correr = [&](personalizado::LecturaPeriodos lectura) {
        personalizado::CPersonalizado motor(c);
        EXPECT_TRUE(personalizado::CalcularInformePorTiempo(motor, r.IDPersonalizadoDatos, fin,
                                                            personalizado::Unidad::Meses, {}, lectura));
        EXPECT_EQ(motor.Evaluaciones(), 12 * 3);
        return Salida{tabla(*c, QStringLiteral("InformePorTiempoPersonalizado"), QStringLiteral("\"Número\"")),
                      tabla(*c, QStringLiteral("PersonalizadoFiltradoTmp")),
                      tabla(*c, QStringLiteral("Personalizado")),
                      tabla(*c, QStringLiteral("Totales")),
                      tabla(*c, QStringLiteral("Incluidos")),
                      tabla(*c, QStringLiteral("Filtro"))};
    };
    const Salida cada = correr(personalizado::LecturaPeriodos::PorPeriodo);
    const Salida compartida = correr(personalizado::LecturaPeriodos::Compartida);
    EXPECT_EQ(compartida.informe, cada.informe);
    EXPECT_EQ(compartida.bloques.size(), cada.bloques.size());
    EXPECT_TRUE(compartida.bloques == cada.bloques);
    EXPECT_TRUE(compartida.personalizado == cada.personalizado);
    EXPECT_EQ(compartida.totales, cada.totales);
    EXPECT_TRUE(compartida.incluidos == cada.incluidos);
    EXPECT_EQ(compartida.filtro, cada.filtro);
    // The group line counts its members period by period, not one figure.
    const QStringList numeros = cada.informe.value(5).split(u'|');
    ASSERT_GT(numeros.size(), 16);
    QSet<QString> conteos;
    for (int i = 4; i < 16; ++i)  // after the number, filter, field and operation
        conteos.insert(numeros.at(i));
    EXPECT_GT(conteos.size(), 1) << cada.informe.value(5).toStdString();
    EXPECT_GT(cada.personalizado.size(), 50);
}

// Periods that judge on their own keep the events they read for the run: a
// later period whose group takes an animal no earlier judging read reads
// hers, and judges her state as a run sharing its readings does.
TEST(LecturasLimitadas, UnPeriodoLeeLosEventosDeQuienEntraEnElGrupo)
{
    fincaprueba::FincaAbierta f(generada());
    auto c = f.conexion();
    const auto [grupo, fin] = grupoMayor(*c);
    ASSERT_TRUE(fin.isValid());
    const auto campo = [&](const char* nombre) {
        return c->scalar(QStringLiteral("SELECT IDCampoPersonalizado FROM CampoPersonalizado WHERE Nombre = ?"),
                         {QString::fromUtf8(nombre)})
            .toInt();
    };
    personalizado::CPersonalizadoDatos r(c);
    r.Nombre = QStringLiteral("Estados del grupo");
    r.Tipo = QStringLiteral("T");
    r.Periodos = 6;
    ASSERT_TRUE(r.Guardar());
    for (const char* estado : {"Vacia", "Preñada"}) {
        const qint32 k = guardarFiltro(c, QString::fromUtf8(estado),
                                       {{QStringLiteral("Poblacion"), QStringLiteral("Grupo"), 1, grupo},
                                        {QStringLiteral("Reproduccion"), QStringLiteral("Vacia/Preñada"), 1,
                                         QString::fromUtf8(estado)}});
        ASSERT_NE(r.AgregarLinea(k, campo("Animal"), personalizado::kContar), 0) << estado;
    }
    const auto correr = [&](personalizado::LecturaPeriodos lectura) {
        personalizado::CPersonalizado motor(c);
        EXPECT_TRUE(personalizado::CalcularInformePorTiempo(motor, r.IDPersonalizadoDatos, fin,
                                                            personalizado::Unidad::Meses, {}, lectura));
        return std::pair{tabla(*c, QStringLiteral("InformePorTiempoPersonalizado"), QStringLiteral("\"Número\"")),
                         tabla(*c, QStringLiteral("PersonalizadoFiltradoTmp"))};
    };
    const auto cada = correr(personalizado::LecturaPeriodos::PorPeriodo);
    const auto compartida = correr(personalizado::LecturaPeriodos::Compartida);
    EXPECT_EQ(cada.first, compartida.first);
    EXPECT_TRUE(cada.second == compartida.second);
    // The latest of the group is in the last period's blocks.
    const QString ultima = c->scalar(QStringLiteral("SELECT g.IDAnimal %1 AND l.Descripcion = ? AND date(g.FechaEntrada) = ? "
                                                    "LIMIT 1").arg(kPresentesEnGrupo),
                                     {grupo, fin})
                               .toString();
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM PersonalizadoFiltradoTmp WHERE Animal = ? AND Fecha = ?"),
                        {ultima, fin})
                  .toInt(),
              1);
}

// The shared periods' values, worked out from the blocks' cells, are the
// statements' over each period's table for every operation, on awkward
// cells: none, "-", texts that are no number, an empty one, spaces, a
// comma, a day, repeated values, tenths whose sum depends on its order,
// and a filter that keeps no animal.
TEST(LecturasLimitadas, LosValoresDeLosBloquesComoLosDeLaSentencia)
{
    fincaprueba::FincaAbierta f;
    auto c = f.conexion();
    const QVariant textos[] = {QVariant(), QStringLiteral("-"), QStringLiteral("abc"), QStringLiteral("12"),
                               QStringLiteral("12.5"), QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.3"),
                               QStringLiteral("1e3"), QStringLiteral(" 7 "), QString(""), QStringLiteral("3,5"),
                               QStringLiteral("12"), QStringLiteral("-4"), QStringLiteral("2024-01-15"),
                               QStringLiteral("0.7"), QStringLiteral("1e-3"), QStringLiteral("0.1")};
    int id = 950;
    for (const QVariant& t : textos) {
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento, Color, Presente) "
                                  "VALUES (?, ?, ?, '2020-05-01', ?, 1)"),
                   {id, QStringLiteral("R%1").arg(id), id % 3 ? 1 : 0, t});
        ++id;
    }
    c->execute(QStringLiteral("INSERT INTO CampoPersonalizado (Nombre, Tipo, Consulta, Activo) VALUES ('Rareza', 'T', "
                              "'a.Color', -1)"));
    const qint32 rareza =
        c->scalar(QStringLiteral("SELECT IDCampoPersonalizado FROM CampoPersonalizado WHERE Nombre = 'Rareza'")).toInt();
    const auto filtro = [&](const QString& nombre, const QList<Criterio>& criterios) {
        return guardarFiltro(c, nombre, criterios);
    };
    const qint32 todos = filtro(QStringLiteral("Todos"), {});
    const qint32 hembras =
        filtro(QStringLiteral("Hembras"), {{QStringLiteral("Poblacion"), QStringLiteral("Sexo"), 1, QStringLiteral("Hembras")}});
    const qint32 nadie =
        filtro(QStringLiteral("Nadie"), {{QStringLiteral("Poblacion"), QStringLiteral("EdadMeses"), 2, QStringLiteral(">1000")}});
    personalizado::CPersonalizadoDatos r(c);
    r.Nombre = QStringLiteral("Rarezas");
    r.Tipo = QStringLiteral("T");
    r.Periodos = 3;
    ASSERT_TRUE(r.Guardar());
    const int operaciones[] = {personalizado::kContar,  personalizado::kSumar,   personalizado::kPromediar,
                               personalizado::kMaximo,  personalizado::kMinimo,  personalizado::kMediana,
                               personalizado::kDistintos};
    for (qint32 k : {todos, hembras, nadie})
        for (int operacion : operaciones)
            ASSERT_NE(r.AgregarLinea(k, rareza, operacion), 0);
    const auto correr = [&](personalizado::LecturaPeriodos lectura) {
        personalizado::CPersonalizado motor(c);
        EXPECT_TRUE(personalizado::CalcularInformePorTiempo(motor, r.IDPersonalizadoDatos, QDate(2024, 3, 31),
                                                            personalizado::Unidad::Meses, {}, lectura));
        return std::pair{tabla(*c, QStringLiteral("InformePorTiempoPersonalizado"), QStringLiteral("\"Número\"")),
                         tabla(*c, QStringLiteral("PersonalizadoFiltradoTmp"))};
    };
    const auto cada = correr(personalizado::LecturaPeriodos::PorPeriodo);
    const auto compartida = correr(personalizado::LecturaPeriodos::Compartida);
    ASSERT_EQ(compartida.first.size(), cada.first.size());
    ASSERT_GE(compartida.first.size(), qsizetype(std::size(operaciones)) * 3);
    for (qsizetype i = 0; i < compartida.first.size(); ++i)
        EXPECT_EQ(compartida.first.at(i).toStdString(), cada.first.at(i).toStdString()) << "linea " << i + 1;
    EXPECT_TRUE(compartida.second == cada.second);
    // Each period's blocks: every animal, the twelve females, none; the
    // average of all is no whole number.
    EXPECT_EQ(cada.second.size(), 3 * (qsizetype(std::size(textos)) + 12));
    EXPECT_TRUE(compartida.first.at(2).contains(u'.')) << compartida.first.at(2).toStdString();

    // Each operation over a stored block where it is kept gives what it
    // gives over the block put back in the table, whatever the table holds
    // meanwhile; a block not stored gives no statement.
    personalizado::CPersonalizado motor(c);
    const QDate dia(2024, 3, 31);
    ASSERT_TRUE(motor.EliminarTablaPersonalizadoFiltradoTmp() && motor.EliminarTablasPersonalizado()
                && motor.CrearTablaPersonalizadoTemporal({rareza}));
    basListados::estadoListado().bVerFiltro = true;
    for (qint32 k : {todos, hembras, nadie})
        ASSERT_TRUE(motor.ObtenerSeleccionados(k, dia) && motor.RecargarPersonalizado());
    for (qint32 k : {nadie, hembras, todos})
        for (int operacion : operaciones) {
            const personalizado::ConsultaCalculo guardado =
                motor.ObtenerConsultaCalculoDelBloque(operacion, QStringLiteral("Rareza"), k, dia);
            ASSERT_FALSE(guardado.sql.isEmpty());
            const QVariant donde = c->scalar(guardado.sql, guardado.parametros);
            ASSERT_TRUE(motor.ObtenerSeleccionados(k, dia));
            const personalizado::ConsultaCalculo q = motor.ObtenerConsultaCalculo(operacion, QStringLiteral("Rareza"));
            const QVariant enLaTabla = c->scalar(q.sql, q.parametros);
            EXPECT_TRUE(donde == enLaTabla && donde.typeId() == enLaTabla.typeId())
                << k << ' ' << operacion << ": " << donde.toString().toStdString() << " / "
                << enLaTabla.toString().toStdString();
        }
    EXPECT_TRUE(motor.ObtenerConsultaCalculoDelBloque(personalizado::kContar, QStringLiteral("Rareza"), todos,
                                                      dia.addDays(-1))
                    .sql.isEmpty());

    // A block stored straight from the copy is the one the judging over the
    // copy stores, and the table is left as it was.
    const auto bloques = [&](bool directo) {
        personalizado::CPersonalizado m(c);
        EXPECT_TRUE(m.EliminarTablaPersonalizadoFiltradoTmp() && m.EliminarTablasPersonalizado()
                    && m.CrearTablaPersonalizadoTemporal({rareza}));
        const QStringList antes = tabla(*c, QStringLiteral("Personalizado"));
        for (qint32 k : {hembras, todos, nadie, hembras}) {
            EXPECT_TRUE(directo ? m.GuardarBloqueDeLaCopia(k, dia) : m.ObtenerSeleccionadosDeLaCopia(k, dia));
            if (directo) {
                EXPECT_TRUE(tabla(*c, QStringLiteral("Personalizado")) == antes) << k;
            }
        }
        return tabla(*c, QStringLiteral("PersonalizadoFiltradoTmp"));
    };
    const QStringList guardados = bloques(false);
    EXPECT_EQ(guardados.size(), 12 + qsizetype(std::size(textos)));
    EXPECT_TRUE(bloques(true) == guardados);
}

// The period cells read once for each set of the animal's values they read
// are each animal's own: birth days alike, with a time, as text that is no
// day, empty, Null, as numbers of each type, colours that differ only in
// case (the column compares without it), and fields that read another
// table or the animal's number (read per animal as before).
TEST(LecturasLimitadas, LasCeldasDelPeriodoPorValoresComoLasDeCadaAnimal)
{
    fincaprueba::FincaAbierta f;
    auto c = f.conexion();
    const QVariant nacimientos[] = {QStringLiteral("2020-05-01"), QStringLiteral("2020-05-01 13:45:00"),
                                    QStringLiteral("2020-05-01 23:59:59"), QVariant(), QStringLiteral("no es fecha"),
                                    QString(""), 2459000.5, qint64(2459000), QStringLiteral("2459000.5"),
                                    QStringLiteral("2020-5-1"), QStringLiteral("2020-05-01T06:00"), QStringLiteral("2023-12-31")};
    const char* colores[] = {"Roja", "ROJA", "roja", nullptr};
    int id = 900;
    // Each birth day sixteen times, over four colours and both sexes.
    for (int vuelta = 0; vuelta < 16; ++vuelta)
        for (const QVariant& n : nacimientos) {
            const char* color = colores[vuelta % 4];
            c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento, Color, Presente) "
                                      "VALUES (?, ?, ?, ?, ?, 1)"),
                       {id, QStringLiteral("N%1").arg(id), (vuelta / 2) % 2, n,
                        color ? QVariant(QString::fromUtf8(color)) : QVariant()});
            if (id % 3 == 0)
                c->execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-02-10', 30)"), {id});
            ++id;
        }
    c->execute(QStringLiteral(
        "INSERT INTO CampoPersonalizado (Nombre, Tipo, Consulta, Activo) VALUES "
        "('Marca y color', 'N', 'CASE WHEN a.Sexo THEN CAST(julianday(fl.Final) - julianday(a.Nacimiento) AS INTEGER) "
        "ELSE a.Color || fl.Final END', -1), "
        "('Pesajes al final', 'N', '(SELECT COUNT(*) FROM Pesajes p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha <= fl.Final)', -1), "
        "('Fila y final', 'N', 'a.IDAnimal || ''/'' || fl.Final', -1)"));
    const auto campo = [&](const char* nombre) {
        return c->scalar(QStringLiteral("SELECT IDCampoPersonalizado FROM CampoPersonalizado WHERE Nombre = ?"),
                         {QString::fromUtf8(nombre)})
            .toInt();
    };
    const qint32 todos = guardarFiltro(c, QStringLiteral("Todos"), {});
    const qint32 hembras =
        guardarFiltro(c, QStringLiteral("Hembras"), {{QStringLiteral("Poblacion"), QStringLiteral("Sexo"), 1, QStringLiteral("Hembras")}});
    for (const char* nombre : {"Edad en meses", "Marca y color", "Pesajes al final", "Fila y final"}) {
        personalizado::CPersonalizadoDatos r(c);
        r.Nombre = QString::fromUtf8(nombre);
        r.Tipo = QStringLiteral("T");
        r.Periodos = 3;
        ASSERT_TRUE(r.Guardar());
        ASSERT_NE(r.AgregarLinea(todos, campo(nombre), personalizado::kDistintos), 0);
        ASSERT_NE(r.AgregarLinea(hembras, campo(nombre), personalizado::kPromediar), 0);
        const auto correr = [&](personalizado::LecturaPeriodos lectura) {
            personalizado::CPersonalizado motor(c);
            EXPECT_TRUE(personalizado::CalcularInformePorTiempo(motor, r.IDPersonalizadoDatos, QDate(2024, 3, 31),
                                                                personalizado::Unidad::Meses, {}, lectura))
                << nombre;
            return std::tuple{tabla(*c, QStringLiteral("InformePorTiempoPersonalizado"), QStringLiteral("\"Número\"")),
                              tabla(*c, QStringLiteral("PersonalizadoFiltradoTmp")), tabla(*c, QStringLiteral("Personalizado"))};
        };
        const auto cada = correr(personalizado::LecturaPeriodos::PorPeriodo);
        const auto compartida = correr(personalizado::LecturaPeriodos::Compartida);
        EXPECT_EQ(std::get<0>(compartida), std::get<0>(cada)) << nombre;
        EXPECT_EQ(std::get<1>(compartida), std::get<1>(cada)) << nombre;
        EXPECT_EQ(std::get<2>(compartida), std::get<2>(cada)) << nombre;
        EXPECT_GE(std::get<1>(cada).size(), 3 * qsizetype(16 * std::size(nacimientos))) << nombre;
    }
}

// The shared periods find each animal's row and set by its number: small
// numbers, numbers past a million, the period cells alike and not.
TEST(LecturasLimitadas, LasCeldasDelPeriodoConNumerosDeAnimalGrandes)
{
    fincaprueba::FincaAbierta f;
    auto c = f.conexion();
    const qint32 ids[] = {7, 8, 9, 40, 41, 1 << 20, (1 << 20) + 1, (1 << 20) + 5, 3000000, 3000001, 2000000000, 2000000001};
    int i = 0;
    for (qint32 id : ids) {
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento, Presente) VALUES (?, ?, ?, ?, 1)"),
                   {id, QStringLiteral("G%1").arg(id), i % 2, i % 4 ? QStringLiteral("2021-06-01") : QStringLiteral("2022-01-15")});
        ++i;
    }
    const qint32 todos = guardarFiltro(c, QStringLiteral("Todos"), {});
    const qint32 hembras =
        guardarFiltro(c, QStringLiteral("Hembras"), {{QStringLiteral("Poblacion"), QStringLiteral("Sexo"), 1, QStringLiteral("Hembras")}});
    const qint32 edad =
        c->scalar(QStringLiteral("SELECT IDCampoPersonalizado FROM CampoPersonalizado WHERE Nombre = 'Edad en meses'")).toInt();
    ASSERT_NE(edad, 0);
    personalizado::CPersonalizadoDatos r(c);
    r.Nombre = QStringLiteral("Grandes");
    r.Tipo = QStringLiteral("T");
    r.Periodos = 3;
    ASSERT_TRUE(r.Guardar());
    ASSERT_NE(r.AgregarLinea(todos, edad, personalizado::kDistintos), 0);
    ASSERT_NE(r.AgregarLinea(hembras, edad, personalizado::kPromediar), 0);
    const auto correr = [&](personalizado::LecturaPeriodos lectura) {
        personalizado::CPersonalizado motor(c);
        EXPECT_TRUE(personalizado::CalcularInformePorTiempo(motor, r.IDPersonalizadoDatos, QDate(2024, 3, 31),
                                                            personalizado::Unidad::Meses, {}, lectura));
        return std::tuple{tabla(*c, QStringLiteral("InformePorTiempoPersonalizado"), QStringLiteral("\"Número\"")),
                          tabla(*c, QStringLiteral("PersonalizadoFiltradoTmp")), tabla(*c, QStringLiteral("Personalizado")),
                          motor.Evaluaciones()};
    };
    const auto cada = correr(personalizado::LecturaPeriodos::PorPeriodo);
    const auto compartida = correr(personalizado::LecturaPeriodos::Compartida);
    EXPECT_EQ(std::get<0>(compartida), std::get<0>(cada));
    EXPECT_EQ(std::get<1>(compartida), std::get<1>(cada));
    EXPECT_EQ(std::get<2>(compartida), std::get<2>(cada));
    // Each filter judged once a period: the shared run found every row and
    // did not build the periods over again.
    EXPECT_EQ(std::get<3>(compartida), std::get<3>(cada));
    EXPECT_GE(std::get<1>(cada).size(), 3 * 18);  // every animal, then the six females, in each period
}

}  // namespace

// The builders' latest calving and weighing break ties as the views do: of
// two weighings on the last day the heavier (entered first), of two calvings the
// higher number; the placeholder calving, undated rows and a weighing
// entered later for an earlier day do not count; absent animals only when
// asked.
TEST(LecturasLimitadas, LosUltimosDeUnDiaComoLasVistas)
{
    fincaprueba::FincaAbierta f;
    db::Connection& c = *f.conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES "
                             "(501, 'E1', 1, 1), (502, 'E2', 1, 1), (503, 'E3', 1, 0), (504, 'E4', 0, 1)"));
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES "
                             "(501, '2024-03-01', 40), (501, '2024-05-01', 47), (501, '2024-05-01', 46), "
                             "(501, '2024-04-01', 60), (501, NULL, 90), "
                             "(502, '2024-05-01 08:00:00', 30), (502, '2024-05-01', 31), "
                             "(503, '2024-06-01', 52), (504, NULL, 70)"));
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES "
                             "(501, 1, '2023-02-01', 11), (501, 3, '2024-02-01', 13), (501, 2, '2024-02-01', 12), "
                             "(501, 0, '2024-06-01', 10), (501, 4, NULL, 14), "
                             "(502, 1, '2024-01-01', 21), (503, 2, '2024-03-01', 32), (503, 1, '2024-03-01', 31)"));
    struct SinPaso : personalizado::IPasoCalculado {
        void Calcular(db::Connection&, const QString&) override {}
    } sinPaso;
    personalizado::CPersonalizado motor(f.conexion(), &sinPaso);
    for (bool todos : {false, true}) {
        ASSERT_TRUE(motor.CrearTablaPersonalizadoDeCampos({{"Parto", "upart.FechaUltimoParto", -1},
                                                           {"NumParto", "upart.NumUltimoParto", -1},
                                                           {"Cria", "upart.IDCria", -1},
                                                           {"Peso", "upe.UltimoPeso", -1},
                                                           {"Pesaje", "upe.FechaUltimoPesaje", -1}},
                                                          todos));
        const QStringList esperadas = filas(
            c, QStringLiteral("SELECT CAST(a.IDAnimal AS TEXT), CAST(a.Nombre AS TEXT), CAST(upart.FechaUltimoParto AS TEXT), "
                              "CAST(upart.NumUltimoParto AS TEXT), CAST(upart.IDCria AS TEXT), CAST(upe.UltimoPeso AS TEXT), "
                              "CAST(upe.FechaUltimoPesaje AS TEXT) FROM Animales a "
                              "LEFT JOIN sb_UltimoParto upart ON upart.IDAnimal = a.IDAnimal "
                              "LEFT JOIN sb_UltimoPesaje upe ON upe.IDAnimal = a.IDAnimal %1")
                   .arg(todos ? QString() : QStringLiteral("WHERE a.Presente <> 0")));
        EXPECT_EQ(filas(c, QStringLiteral("SELECT * FROM Personalizado")), esperadas) << todos;
        EXPECT_EQ(filas(c, QStringLiteral("SELECT Animal, NumParto, Cria, Peso FROM Personalizado WHERE Animal IN ('501', '502')")),
                  (QStringList{QStringLiteral("501|3|13|47.0"), QStringLiteral("502|1|21|30.0")}))
            << todos;
    }
}

// The reproductive states worked out from each animal's rows read once give
// what the template's statement gives, on the cases its conception date
// turns on: of the latest check day only the checks with days count, the
// last entered first; a check on the calving day is not after it; a
// placeholder calving does not count; a time of day on the latest check; an
// undated check; the days before and on each event. A date stored as a
// number sends the reading back to the statement.
TEST(LecturasLimitadas, LosEstadosDeLasPalpacionesComoLaSentencia)
{
    fincaprueba::FincaAbierta f;
    db::Connection& c = *f.conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES "
                             "(601, 'P1', 1, 1), (602, 'P2', 1, 1), (603, 'P3', 1, 1), (604, 'P4', 1, 1), "
                             "(605, 'P5', 1, 1), (606, 'P6', 1, 1), (607, 'M7', 0, 1), (608, 'N8', NULL, 1), "
                             "(609, 'P9', 1, 1), (610, 'P10', 1, 1)"));
    c.execute(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES "
                             "(601, '2024-04-10', 60, '2024-09-10'), (601, '2024-04-10', 0, NULL), "
                             "(602, '2024-02-01', 45, NULL), "
                             "(603, '2024-01-10', 60, '2024-06-10'), (603, '2024-04-10', 0, NULL), "
                             "(604, '2024-03-01', 30, NULL), "
                             "(605, '2024-04-10', 20, NULL), "
                             "(606, '2024-04-10', 100000000, NULL), "
                             "(607, '2024-04-10', 60, '2024-09-10'), (608, '2024-04-10', 60, NULL), "
                             "(609, '2024-04-10', 0, NULL), (609, '2024-04-10 08:00:00', 50, NULL), "
                             "(610, NULL, 60, '2024-01-01')"));
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES "
                             "(602, 1, '2024-02-01'), (604, 1, '2023-05-01'), (604, 0, '2024-04-01'), "
                             "(605, 1, '2023-06-01'), (606, 1, '2023-06-01'), (609, 1, '2023-06-01')"));
    c.execute(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES "
                             "(602, '2024-03-01', 1), (605, '2024-02-01', 1), (606, '2024-02-01', 1), "
                             "(610, '2024-02-01', 1), (610, '2024-01-15', 0)"));
    QList<qint64> animales;
    for (qint64 id = 601; id <= 610; ++id)
        animales << id;
    const QString claves = db::fillKeyTable(c, QStringLiteral("EstadosPalpaciones"), animales);
    const QList<QDate> fechas{QDate(2024, 1, 9),  QDate(2024, 1, 10), QDate(2024, 2, 1), QDate(2024, 3, 1),
                              QDate(2024, 4, 9),  QDate(2024, 4, 10), QDate(2024, 6, 30)};
    // The cases pinned: conceived, served after the calving, an expected
    // calving, a placeholder calving, a male, no sex, only served.
    QStringList vistos;
    const QHash<qint32, QString> alFinal = personalizado::EstadosReproductivos(c, QDate(2024, 6, 30), claves);
    for (qint32 id = 601; id <= 610; ++id)
        vistos << alFinal.value(id);
    EXPECT_EQ(vistos.join(u' '), QStringLiteral("P S P P P P &nbsp; V P S"));
    for (bool numero : {false, true}) {
        if (numero)  // a stored day the rows cannot compare as text
            c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (610, 1, 2460000.5)"));
        const auto varias = personalizado::EstadosReproductivosFechas(c, fechas, claves);
        for (const QDate& d : fechas) {
            const QHash<qint32, QString> sentencia = basListados::EstadosReproductivos(c, d);
            QHash<qint32, QString> esperados;
            for (qint64 id : animales)
                esperados.insert(qint32(id), sentencia.value(qint32(id)));
            const std::string dia = d.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(personalizado::EstadosReproductivos(c, d, claves), esperados) << dia << ' ' << numero;
            EXPECT_EQ(varias.value(d), esperados) << dia << ' ' << numero;
        }
        // A run's kept events, asked date after date: first for some of the
        // animals, then for all of them (the rest read then), repeated, and
        // one the farm lacks (no state); a day stored as a number (610's)
        // needs the statement once it is read.
        personalizado::EventosReproductivos eventos;
        const std::vector<qint32> algunos{603, 601, 603, 999}, todos{610, 601, 602, 603, 604, 605, 606, 607,
                                                                    608, 609, 601, 999};
        for (int i = 0; i < fechas.size(); ++i) {
            const QDate& d = fechas.at(i);
            const std::vector<qint32>& pedidos = i < 2 ? algunos : todos;
            const std::optional<QHash<qint32, QString>> kept = eventos.Estados(c, d, pedidos);
            if (numero && i >= 2) {
                EXPECT_FALSE(kept) << d.toString(Qt::ISODate).toStdString();
                continue;
            }
            ASSERT_TRUE(kept);
            const QHash<qint32, QString> sentencia = basListados::EstadosReproductivos(c, d);
            QHash<qint32, QString> esperados;
            for (qint32 id : pedidos)
                if (id != 999)
                    esperados.insert(id, sentencia.value(id));
            EXPECT_EQ(*kept, esperados) << d.toString(Qt::ISODate).toStdString();
        }
    }
}

// A build fills only the latest calving or weighing its fields name, and a
// later build that names the other one reads it even while the latest ones
// are kept for a report run.
TEST(LecturasLimitadas, CadaConstruccionLeeLosUltimosQueNombra)
{
    fincaprueba::FincaAbierta f;
    db::Connection& c = *f.conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (701, 'U1', 1, 1), (702, 'U2', 1, 1)"));
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (701, '2024-03-01', 40), (702, '2024-04-01', 52)"));
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (701, 2, '2024-02-01'), (702, 1, '2023-12-01')"));
    struct SinPaso : personalizado::IPasoCalculado {
        void Calcular(db::Connection&, const QString&) override {}
    } sinPaso;
    personalizado::CPersonalizado motor(f.conexion(), &sinPaso);
    motor.MantenerUltimos(true);
    const QList<personalizado::CampoListado> parto{{"NumParto", "upart.NumUltimoParto", -1}};
    const QList<personalizado::CampoListado> peso{{"Kilos", "UltimoPeso", -1}};
    const QList<personalizado::CampoListado> ambos{{"Kilos", "upe.UltimoPeso", -1}, {"NumParto", "upart.NumUltimoParto", -1}};
    const QString leer = QStringLiteral("SELECT * FROM Personalizado");
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        ASSERT_TRUE(motor.CrearTablaPersonalizadoDeCampos(parto, false));
        EXPECT_EQ(filas(c, leer), (QStringList{QStringLiteral("701|U1|2"), QStringLiteral("702|U2|1")})) << vuelta;
        ASSERT_TRUE(motor.CrearTablaPersonalizadoDeCampos(peso, false));
        EXPECT_EQ(filas(c, leer), (QStringList{QStringLiteral("701|U1|40.0"), QStringLiteral("702|U2|52.0")})) << vuelta;
        ASSERT_TRUE(motor.CrearTablaPersonalizadoDeCampos(ambos, false));
        EXPECT_EQ(filas(c, leer), (QStringList{QStringLiteral("701|U1|40.0|2"), QStringLiteral("702|U2|52.0|1")})) << vuelta;
    }
    motor.MantenerUltimos(false);
}
