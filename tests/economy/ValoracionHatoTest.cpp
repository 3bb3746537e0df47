// The flock's value at a date, read once and valued per date in memory, on
// a real farm file made from the template.

#include "support/FincaPrueba.h"

#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "economy/ValoracionHato.h"
#include "farmfile/ActualizadorFinca.h"
#include "listings/columns/ValorPorEdad.h"
#include "support/TestEnv.h"

#include <map>

#include <gtest/gtest.h>

namespace {

using ValoracionHato::Valoracion;

QDate d(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Ewe E1, ewe lamb L1 and ram R1, who leaves on 10 February 2024; a straw
// and an animal with no dates are never counted.
void sembrar(const fincaprueba::FincaAbierta& f)
{
    f.ejecutar(QStringLiteral(
        "INSERT INTO ParamValor (Fecha, Edad, Sexo, Valor, PorKilo) VALUES"
        " ('2023-01-01', 12, -1, 100, 0), ('2023-01-01', 24, -1, 150, 0), ('2023-01-01', 12, 0, 80, 0),"
        " ('2023-01-01', 12, 0, 9999, -1)"));
    f.ejecutar(QStringLiteral(
        "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Rep, EsPajilla, Nacimiento, FechaDeSalida) VALUES"
        " (1, 'E1', -1, -1, -1, 0, '2020-06-01', NULL), (2, 'L1', -1, -1, 0, 0, '2023-11-15', NULL),"
        " (3, 'R1', 0, 0, -1, 0, '2021-01-01', '2024-02-10'), (4, 'Pajilla', 0, -1, -1, -1, '2019-01-01', NULL),"
        " (5, 'SinFechas', -1, -1, 0, 0, NULL, NULL)"));
}

TEST(ValoracionHato, CadaFechaValeLoQueHabiaEseDia)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    const Valoracion v(*f.conexion());
    ASSERT_TRUE(v.HayValores());
    const struct {
        const char* fecha;
        double valor;
    } casos[] = {
        {"2022-12-31", 0},    // before the first table
        {"2023-03-31", 230},  // E1 150 + R1 80
        {"2023-11-14", 230},  // L1 not born yet
        {"2023-11-30", 330},
        {"2024-01-31", 330},
        {"2024-02-09", 330},
        {"2024-02-10", 250},  // R1 goes on his exit day
        {"2024-02-29", 250},
        {"2024-03-15", 250},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fecha);
        EXPECT_DOUBLE_EQ(v.ValorAl(d(c.fecha)), c.valor);
    }
}

TEST(ValoracionHato, LaEdadTomaLaPrimeraBandaQueLaAlcanzaYLaTablaVigenteDeEseDia)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    // A second table from 2024-01-01 with bands 6, 12 and 24 for females.
    f.ejecutar(QStringLiteral(
        "INSERT INTO ParamValor (Fecha, Edad, Sexo, Valor) VALUES"
        " ('2024-01-01 00:00:00', 6, -1, 10), ('2024-01-01 00:00:00', 12, -1, 20), ('2024-01-01 00:00:00', 24, -1, 30),"
        " ('2024-01-01 00:00:00', 36, 0, NULL)"));
    const Valoracion v(*f.conexion());
    const QDate dia = d("2024-06-01");
    const struct {
        int dias;  // age at the day; months are days / 30.416
        bool hembra;
        double valor;
    } casos[] = {
        {364, true, 20},   // 12 months: band 12
        {380, true, 30},   // 12.5 months: band 24
        {912, true, 30},   // 30 months: past the last band, the highest
        {100, false, 0},   // an empty value counts 0
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dias);
        ValoracionHato::Cabeza a{9, dia.addDays(-c.dias), {}, dia.addDays(-c.dias), c.hembra, false, {}, {}};
        EXPECT_DOUBLE_EQ(v.ValorDe(a, dia), c.valor);
    }
    // The older table still values the days before the new one.
    EXPECT_DOUBLE_EQ(v.ValorAl(d("2023-12-31")), 330);
    // E1 past the last band 30, L1 (2.5 months) band 6 10, R1 the new
    // table's empty value.
    EXPECT_DOUBLE_EQ(v.ValorAl(d("2024-01-31")), 40);
}

// One day's table whose rows were stamped at different times (the higher
// band first) is still walked band by band.
TEST(ValoracionHato, LaTablaDeUnDiaSeRecorrePorBandaAunqueSusFilasTenganHora)
{
    fincaprueba::FincaAbierta f;
    f.ejecutar(QStringLiteral(
        "INSERT INTO ParamValor (Fecha, Edad, Sexo, Valor, PorKilo) VALUES"
        " ('2024-01-01 08:00:00', 24, -1, 300, 0), ('2024-01-01 09:00:00', 6, -1, 100, 0),"
        " ('2024-01-01 10:00:00', 12, -1, 200, 0)"));
    const Valoracion v(*f.conexion());
    const QDate dia = d("2024-06-01");
    const struct {
        int dias;
        double valor;
    } casos[] = {{90, 100}, {300, 200}, {500, 300}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dias);
        ValoracionHato::Cabeza a{9, dia.addDays(-c.dias), {}, dia.addDays(-c.dias), true, false, {}, {}};
        EXPECT_DOUBLE_EQ(v.ValorDe(a, dia), c.valor);
    }
}

TEST(ValoracionHato, SinValoresNoHayTablaYTodoVale0)
{
    fincaprueba::FincaAbierta f;
    f.ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Rep, EsPajilla, Nacimiento)"
                              " VALUES (1, 'E1', -1, -1, -1, 0, '2020-06-01')"));
    const Valoracion v(*f.conexion());
    EXPECT_FALSE(v.HayValores());
    EXPECT_DOUBLE_EQ(v.ValorAl(d("2024-03-15")), 0);
}

// The animals a saved query gives at a date, by IDAnimal.
std::map<qint32, std::map<QString, QVariant>> consultaGuardada(const fincaprueba::FincaAbierta& f, const char* nombre,
                                                               const QDate& fecha)
{
    adodb::Command cmd;
    cmd.setActiveConnection(std::make_shared<adodb::Connection>(f.conexion()));
    cmd.CommandText = QString::fromLatin1(nombre);
    cmd.CommandType = adodb::adCmdStoredProc;
    cmd.appendParameter(fecha);
    const auto rs = cmd.Execute();
    std::map<qint32, std::map<QString, QVariant>> filas;
    for (; !rs->Eof(); rs->MoveNext()) {
        auto& fila = filas[rs->value(u"IDAnimal"_qs).toInt()];
        for (const char* campo : {"Sexo", "Edad", "Categoria", "Reproductor", "Partos"})
            if (nombre != std::string("cs_ValorPorEdad") || campo == std::string("Sexo") || campo == std::string("Edad"))
                fila[QString::fromLatin1(campo)] = rs->value(QString::fromLatin1(campo));
    }
    return filas;
}

// The band rule on a row's months.
double valorDeFila(const basListados::TablaValor& t, bool hembra, const QVariant& edad)
{
    if (edad.isNull())
        return 0;
    const basListados::BandaValor* candidata = nullptr;
    for (const auto& b : t) {
        if (b.hembra != hembra)
            continue;
        candidata = &b;
        if (b.edad >= edad.toDouble())
            break;
    }
    return candidata ? candidata->valor : 0;
}

// The valuation in memory gives, date by date, what the saved queries give:
// the same animals, ages, categories and values per activity.
TEST(ValoracionHato, CadaFechaCoincideConLasConsultasGuardadas)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    // A lamb weaned in March 2024, a young ram, a ewe that calved, one that
    // came in late and a straw.
    f.ejecutar(u"INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Rep, EsPajilla, Nacimiento, FechaDestete,"
               " FechaIngresoGranja, FechaDeSalida) VALUES"
               " (6, 'C1', 0, -1, 0, 0, '2023-12-20', '2024-03-01', NULL, NULL),"
               " (7, 'M1', 0, -1, -1, 0, '2023-06-01', '2023-09-01', NULL, NULL),"
               " (8, 'P1', -1, -1, 0, 0, '2021-03-01', NULL, NULL, NULL),"
               " (9, 'I1', -1, -1, 0, 0, '2022-01-01', NULL, '2023-12-01', '2024-03-05')"_qs);
    f.ejecutar(u"INSERT INTO Partos (IDParto, IDAnimal, Fecha) VALUES (1, 8, '2023-11-10')"_qs);
    const Valoracion v(*f.conexion(), Valoracion::Lectura::Categorias);
    const std::vector<std::vector<int>> actividades = {{1, 3, 5, 7, 9}, {2, 4, 6, 8, 10}, {9}, {}};

    for (const char* iso : {"2022-12-31", "2023-06-30", "2023-11-10", "2023-12-31", "2024-01-31", "2024-02-10",
                            "2024-03-01", "2024-03-05", "2024-03-15", "2025-12-20"}) {
        SCOPED_TRACE(iso);
        const QDate fecha = d(iso);
        const basListados::TablaValor tabla = basListados::CargarTablaValorPorEdad(*f.conexion(), fecha);
        const auto porEdad = consultaGuardada(f, "cs_ValorPorEdad", fecha);
        const auto porActividad = consultaGuardada(f, "cs_ValorPorEdadActividad", fecha);

        std::map<qint32, const ValoracionHato::Cabeza*> presentes;
        for (const auto& a : v.cabezas())
            if (Valoracion::Presente(a, fecha))
                presentes[a.id] = &a;
        ASSERT_EQ(porEdad.size(), presentes.size());
        ASSERT_EQ(porActividad.size(), presentes.size());

        double total = 0;
        std::vector<double> valores(actividades.size());
        for (const auto& [id, a] : presentes) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(porEdad.count(id));
            const auto& fila = porEdad.at(id);
            const bool hembra = fila.at(u"Sexo"_qs).toInt() != 0;
            EXPECT_EQ(hembra, a->hembra);
            const double valor = valorDeFila(tabla, hembra, fila.at(u"Edad"_qs));
            EXPECT_DOUBLE_EQ(valor, v.ValorDe(*a, fecha));
            total += valor;

            // The query's category, else the adult's by its calvings or as a sire.
            const auto& act = porActividad.at(id);
            int categoria = act.at(u"Categoria"_qs).toInt();
            EXPECT_EQ(categoria, v.CategoriaPorEdad(*a, fecha));
            if (act.at(u"Categoria"_qs).isNull())
                categoria = hembra ? (act.at(u"Partos"_qs).toInt() > 0 ? 9 : 7)
                                   : (act.at(u"Reproductor"_qs).toInt() != 0 ? 10 : 8);
            EXPECT_EQ(categoria, v.CategoriaAl(*a, fecha));
            for (size_t k = 0; k < actividades.size(); ++k)
                if (std::count(actividades[k].begin(), actividades[k].end(), categoria))
                    valores[k] += valorDeFila(tabla, hembra, act.at(u"Edad"_qs));
        }
        EXPECT_DOUBLE_EQ(v.ValorAl(fecha), total);
        for (size_t k = 0; k < actividades.size(); ++k)
            EXPECT_DOUBLE_EQ(v.ValorAl(fecha, actividades[k]), valores[k]) << "actividad " << k;
    }
    // The fixture reaches every path: a weaned young, a sire, a calved ewe.
    const auto cabeza = [&](qint32 id) {
        for (const auto& a : v.cabezas())
            if (a.id == id)
                return a;
        ADD_FAILURE() << id;
        return ValoracionHato::Cabeza{};
    };
    const QDate marzo = d("2024-03-15");
    EXPECT_EQ(v.CategoriaAl(cabeza(6), d("2024-01-31")), 2);  // C1 unweaned
    EXPECT_EQ(v.CategoriaAl(cabeza(6), marzo), 4);            // weaned on 1 March
    EXPECT_EQ(v.CategoriaAl(cabeza(7), marzo), 6);            // M1 at 9.5 months
    EXPECT_EQ(v.CategoriaAl(cabeza(7), d("2025-12-20")), 10); // a sire
    EXPECT_EQ(v.CategoriaAl(cabeza(3), d("2023-12-31")), 10); // R1
    EXPECT_EQ(v.CategoriaAl(cabeza(8), d("2023-11-09")), 7);  // P1 before her calving
    EXPECT_EQ(v.CategoriaAl(cabeza(8), d("2023-11-10")), 9);  // and on its day
    EXPECT_EQ(v.CategoriaAl(cabeza(1), marzo), 7);            // E1 never calved
}

// A farm file of an earlier build, without the two queries, gets the
// template's from the updater.
TEST(ValoracionHato, ElActualizadorLlevaLasConsultasGuardadasALasFincasAntiguas)
{
    const QString ruta = fincaprueba::copiarPlantilla(u"Antigua.fin"_qs);
    const auto sql = [](db::Connection& c, const char* nombre) {
        return c.scalar(u"SELECT SQL FROM VeskObjetos WHERE Nombre = ? AND Tipo = 'Consulta'"_qs,
                        {QString::fromLatin1(nombre)});
    };
    QVariant plantilla;
    {
        auto c = fincaprueba::abrir(ruta);
        plantilla = sql(*c, "cs_ValorPorEdadActividad");
        ASSERT_FALSE(plantilla.isNull());
        c->execute(u"DELETE FROM VeskObjetos WHERE Nombre IN ('cs_ValorPorEdad', 'cs_ValorPorEdadActividad')"_qs);
        c->close();
    }
    ActualizadorFinca::Opciones o;
    o.plantilla = AppPaths::templateFarmFile();
    o.clave = FarmHandles::farmKey();
    o.carpetaCopias = testenv::newTempDir() + u"/BackupVesk"_qs;
    const auto r = ActualizadorFinca(o).Actualizar(ruta);
    ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
    auto c = fincaprueba::abrir(ruta);
    EXPECT_FALSE(sql(*c, "cs_ValorPorEdad").isNull());
    EXPECT_EQ(sql(*c, "cs_ValorPorEdadActividad"), plantilla);
}

}  // namespace
