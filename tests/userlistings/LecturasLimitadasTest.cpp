// The criteria's readings limited to the animals still in play, and the
// builders' own latest calving and weighing, give what the whole-flock forms
// and the views give, on a generated farm.
#include "GeneradorFinca.h"
#include "support/FincaPrueba.h"

#include "core/AppPaths.h"
#include "core/db/KeyTable.h"
#include "core/db/Statement.h"
#include "listings/SeleccionListado.h"
#include "listings/ValoresAnimal.h"
#include "support/TestEnv.h"
#include "userlistings/CPersonalizado.h"
#include "userlistings/SeleccionPersonalizado.h"

#include <algorithm>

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

TEST(LecturasLimitadas, IgualesALasDelRebanoEnUnaFincaGenerada)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/generada.fin");
    farmgen::Opciones o;
    o.animales = 400;
    o.semilla = 7;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    fincaprueba::FincaAbierta f(ruta);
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

}  // namespace
