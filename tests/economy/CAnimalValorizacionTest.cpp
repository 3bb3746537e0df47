// The monthly valuation of the flock on real farm files made from the
// template: a hand-computed quarter of five animals, a month run again, the
// latest month undone, and a generated farm valued set-based as the
// per-animal look-ups value it.

#include "support/FincaPrueba.h"

#include "GeneradorFinca.h"
#include "animals/CAnimalValorizacion.h"
#include "animals/CCategoria.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "records/CAnimal.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// 2024 with salvage age 60 months and value 100: January capitalises 300
// among all growing animals, February 300 among them and 100 in category 3,
// March nothing. C1 and X1 are ewe lambs (category 3), C2 a ram lamb (2),
// X1 leaves on 15 February, E1 is a ewe that calved in 2020 (9), R1 a
// breeding ram (10).
void sembrar(const fincaprueba::FincaAbierta& f)
{
    f.ejecutar(QStringLiteral(
        "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Rep, Presente, EsPajilla, Nacimiento, FechaDeSalida, ValorIngreso) VALUES"
        " (1, 'C1', -1, 0, -1, 0, '2023-10-15', NULL, 200), (2, 'C2', 0, 0, -1, 0, '2023-12-20', NULL, 150),"
        " (3, 'X1', -1, 0, 0, 0, '2023-09-01', '2024-02-15', 180), (4, 'E1', -1, -1, -1, 0, '2019-04-10', NULL, 400),"
        " (5, 'R1', 0, -1, -1, 0, '2018-01-05', NULL, 150)"));
    f.ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (4, 1, '2020-05-02')"));
    f.ejecutar(QStringLiteral("INSERT INTO Capitalizacion (IDCategoria, Anio, Mes, Valor) VALUES"
                              " (0, 2024, 1, 300), (0, 2024, 2, 300), (3, 2024, 2, 100)"));
    CParametrosVarios::Escribir(*f.conexion(), QStringLiteral("EdadDeSalvamento"), QStringLiteral("60"));
    CParametrosVarios::Escribir(*f.conexion(), QStringLiteral("ValorDeSalvamento"), QStringLiteral("100"));
}

struct Valorado {
    QString proceso;
    double anterior = 0, valor = 0;
};

std::map<QString, Valorado> mes(const fincaprueba::FincaAbierta& f, int m)
{
    std::map<QString, Valorado> r;
    db::Statement st = f.conexion()->prepare(QStringLiteral(
        "SELECT a.Nombre, v.Proceso, v.ValorAnterior, v.Valor FROM AnimalValorizacion v JOIN Animales a ON a.IDAnimal = v.IDAnimal "
        "WHERE v.Anio = 2024 AND v.Mes = ?"));
    st.bindAll({m});
    while (st.next())
        r[st.value(0).toString()] = {st.value(1).toString(), st.value(2).toDouble(), st.value(3).toDouble()};
    return r;
}

TEST(CAnimalValorizacion, UnTrimestreCapitalizaLasCriasYDeprecaLosAdultos)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    CAnimalValorizacion v(*f.conexion());
    const struct {
        int mes;
        std::map<QString, Valorado> filas;
    } casos[] = {
        {1, {{"C1", {"C", 200, 300}}, {"C2", {"C", 150, 250}}, {"X1", {"C", 180, 280}},
             {"E1", {"D", 400, 325}}, {"R1", {"D", 150, 100}}}},
        // C1 is reached by both February shares, 150 of all growing and 100 of
        // category 3: the later row stands, so only the 100.
        {2, {{"C1", {"C", 300, 400}}, {"C2", {"C", 250, 400}}, {"E1", {"D", 325, 250}}, {"R1", {"D", 100, 100}}}},
        // No amount in March: only the adults get rows.
        {3, {{"E1", {"D", 250, 175}}, {"R1", {"D", 100, 100}}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        ASSERT_TRUE(v.GenerarValorizacion(2024, c.mes)) << v.Error().toStdString();
        const auto filas = mes(f, c.mes);
        ASSERT_EQ(filas.size(), c.filas.size());
        for (const auto& [nombre, esperado] : c.filas) {
            SCOPED_TRACE(nombre.toStdString());
            ASSERT_TRUE(filas.count(nombre));
            EXPECT_EQ(filas.at(nombre).proceso, esperado.proceso);
            EXPECT_DOUBLE_EQ(filas.at(nombre).anterior, esperado.anterior);
            EXPECT_DOUBLE_EQ(filas.at(nombre).valor, esperado.valor);
        }
    }
    // Every row stamped, closed and with its identity; E1's ages 57 to 59.
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM AnimalValorizacion WHERE GuidAnimalValorizacion IS NULL "
                                       "OR Creado IS NULL OR Modificado IS NULL OR Cerrado = 0")).toInt(), 0);
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT group_concat(Edad) FROM (SELECT Edad FROM AnimalValorizacion "
                                       "WHERE IDAnimal = 4 ORDER BY Mes)")).toString(), QStringLiteral("57,58,59"));
    EXPECT_EQ(v.ObtenerUltimaValorizacion(), std::make_pair(2024, 3));
    // The listing period is the year that ends with the month, projected to its last day.
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT date(Inicial) || ' ' || date(Final) || ' ' || date(Proyeccion) "
                                       "FROM FechasListados")).toString(),
              QStringLiteral("2023-03-31 2024-03-31 2024-03-31"));
}

// The salvage age is taken as a whole number of months, a half to the even
// one: 60.5 depreciates E1 as 60 does (400 less 300 over 4 months).
TEST(CAnimalValorizacion, UnaEdadDeSalvamentoConMedioMesVaAlPar)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    CParametrosVarios::Escribir(*f.conexion(), QStringLiteral("EdadDeSalvamento"), QStringLiteral("60.5"));
    CAnimalValorizacion v(*f.conexion());
    ASSERT_TRUE(v.GenerarValorizacion(2024, 1)) << v.Error().toStdString();
    const auto filas = mes(f, 1);
    ASSERT_TRUE(filas.count(QStringLiteral("E1")));
    EXPECT_DOUBLE_EQ(filas.at(QStringLiteral("E1")).valor, 325);
}

TEST(CAnimalValorizacion, UnMesCorridoOtraVezConservaSusFilas)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    CAnimalValorizacion v(*f.conexion());
    ASSERT_TRUE(v.GenerarValorizacion(2024, 1));
    ASSERT_TRUE(v.GenerarValorizacion(2024, 2));
    const QString filas = QStringLiteral("SELECT group_concat(IDAnimalValorizacion || GuidAnimalValorizacion || Creado) "
                                         "FROM (SELECT * FROM AnimalValorizacion WHERE Mes = 2 ORDER BY IDAnimal)");
    const QString antes = f.escalar(filas).toString();
    f.ejecutar(QStringLiteral("UPDATE Capitalizacion SET Valor = 500 WHERE Anio = 2024 AND Mes = 2 AND IDCategoria = 0"));
    ASSERT_TRUE(v.GenerarValorizacion(2024, 2));
    EXPECT_EQ(v.FilasEscritas(), 4);
    EXPECT_EQ(f.escalar(filas).toString(), antes);
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM AnimalValorizacion")).toInt(), 9);
    EXPECT_DOUBLE_EQ(mes(f, 2).at(QStringLiteral("C2")).valor, 500);  // 250 + 500 / 2
}

// The flock at the month's end is taken by calendar day: a ram that came in
// hours into the last day is valued, one sold hours into it is not.
TEST(CAnimalValorizacion, LaHoraDeUnaEntradaOSalidaDelUltimoDiaNoCambiaElRebano)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    f.ejecutar(QStringLiteral(
        "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Rep, Presente, EsPajilla, Nacimiento, FechaIngresoGranja, "
        "FechaDeSalida, ValorIngreso) VALUES"
        " (6, 'Entra tarde', 0, -1, -1, 0, '2018-01-05', '2024-01-31 10:00:00', NULL, 150),"
        " (7, 'Sale tarde', 0, -1, 0, 0, '2018-01-05', '2020-01-01', '2024-01-31 10:00:00', 150)"));
    CAnimalValorizacion v(*f.conexion());
    ASSERT_TRUE(v.GenerarValorizacion(2024, 1)) << v.Error().toStdString();
    const auto filas = mes(f, 1);
    EXPECT_TRUE(filas.count(QStringLiteral("Entra tarde")));
    EXPECT_FALSE(filas.count(QStringLiteral("Sale tarde")));
    EXPECT_TRUE(filas.count(QStringLiteral("R1")));
}

// The latest month's read and its deletion trap their failures under their
// own names: a retry runs the step again, and past a second refusal nothing
// is deleted.
TEST(CAnimalValorizacion, LaUltimaQueNoSeLeeONoSeBorraVaAlManejador)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    CAnimalValorizacion v(*f.conexion());
    ASSERT_TRUE(v.GenerarValorizacion(2024, 1));
    const int enero = f.escalar(QStringLiteral("SELECT COUNT(*) FROM AnimalValorizacion WHERE Mes = 1")).toInt();
    ASSERT_GT(enero, 0);
    f.ejecutar(QStringLiteral("CREATE TRIGGER noSeBorra BEFORE DELETE ON AnimalValorizacion BEGIN SELECT RAISE(ABORT, 'no'); END"));
    {
        TrampaEscuchada trampa({Dialogos::vbRetry, Dialogos::vbAbort});
        EXPECT_FALSE(v.EliminarUltimaValorizacion());
        EXPECT_EQ(trampa.atrapados, (QStringList{QStringLiteral("CAnimalValorizacion.EliminarUltimaValorizacion"),
                                                 QStringLiteral("CAnimalValorizacion.EliminarUltimaValorizacion")}));
    }
    EXPECT_FALSE(v.Error().isEmpty());
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM AnimalValorizacion WHERE Mes = 1")).toInt(), enero);
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla = 'AnimalValorizacion'"))
                  .toInt(),
              0);

    f.ejecutar(QStringLiteral("ALTER TABLE AnimalValorizacion RENAME TO AnimalValorizacionAparte"));
    TrampaEscuchada trampa({Dialogos::vbIgnore});
    EXPECT_EQ(v.ObtenerUltimaValorizacion(), std::make_pair(0, 0));
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("CAnimalValorizacion.ObtenerUltimaValorizacion")});
    EXPECT_FALSE(v.Error().isEmpty());

    // The latest valuation's date of one animal (the farm transfer's copy):
    // told under its own name at step 1; left, it gives no date.
    TrampaEscuchada fecha({Dialogos::vbAbort});
    EXPECT_TRUE(v.ObtenerFechaUltimaValorizacion(4).isNull());
    EXPECT_EQ(fecha.atrapados, QStringList{QStringLiteral("CANIMALVALORIZACION.ObtenerFechaUltimaValorizacion")});
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT Paso FROM RegistroErrores WHERE Procedimiento = "
                                       "'ObtenerFechaUltimaValorizacion'")).toInt(),
              1);
}

TEST(CAnimalValorizacion, EliminarLaUltimaQuitaSuMesConSusLapidas)
{
    fincaprueba::FincaAbierta f;
    sembrar(f);
    CAnimalValorizacion v(*f.conexion());
    EXPECT_EQ(v.ObtenerUltimaValorizacion(), std::make_pair(0, 0));
    EXPECT_FALSE(v.EliminarUltimaValorizacion());
    for (int m = 1; m <= 3; ++m)
        ASSERT_TRUE(v.GenerarValorizacion(2024, m));
    const QString guids = f.escalar(QStringLiteral("SELECT group_concat(GuidAnimalValorizacion) FROM AnimalValorizacion "
                                                   "WHERE Mes = 3")).toString();
    ASSERT_TRUE(v.EliminarUltimaValorizacion());
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM AnimalValorizacion WHERE Mes = 3")).toInt(), 0);
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT group_concat(GuidRegistro) FROM RegistroEliminado "
                                       "WHERE NombreTabla = 'AnimalValorizacion'")).toString().split(u',').size(), 2);
    EXPECT_TRUE(guids.contains(f.escalar(QStringLiteral("SELECT GuidRegistro FROM RegistroEliminado LIMIT 1")).toString()));
    EXPECT_EQ(v.ObtenerUltimaValorizacion(), std::make_pair(2024, 2));

    // The latest creation time is the table's latest year's: none for an
    // animal valued only before it.
    f.ejecutar(QStringLiteral("INSERT INTO AnimalValorizacion (IDAnimal, Anio, Mes, Valor) VALUES (9, 2023, 5, 1)"));
    EXPECT_TRUE(v.ObtenerFechaUltimaValorizacion(9).isNull());
    EXPECT_FALSE(v.ObtenerFechaUltimaValorizacion(4).isNull());
}

TEST(CAnimalValorizacion, SinSalvamentoNoEscribeNadaYUnaCategoriaDesconocidaVaAlManejador)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::instalar(&dialogos);
    fincaprueba::FincaAbierta f;
    sembrar(f);
    CAnimalValorizacion v(*f.conexion());
    f.ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '' WHERE Nombre = 'ValorDeSalvamento'"));
    // The refusal is the central handler's to tell, whatever its answer.
    QStringList razones;
    ControlErrores::setObservador([&](long, const QString& proc, const QString&) { razones << proc; });
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_FALSE(v.GenerarValorizacion(2024, 1));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(razones, QStringList{QStringLiteral("GenerarValorizacion")});
    EXPECT_EQ(v.Error(), QStringLiteral("Defina la edad y el valor de salvamento en los parámetros de valorización."));
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM AnimalValorizacion")).toInt(), 0);

    // An animal whose category is none of the ten goes to the central
    // handler under the run's name: leaving writes nothing, going on keeps it
    // among the growing animals, under its own category; the run fails
    // either way.
    f.ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '100' WHERE Nombre = 'ValorDeSalvamento'"));
    f.ejecutar(QStringLiteral("UPDATE Categorias SET IDCategoria = 11 WHERE IDCategoria = 2"));
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_FALSE(v.GenerarValorizacion(2024, 1));
    EXPECT_TRUE(v.Error().contains(QStringLiteral("C2"))) << v.Error().toStdString();
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM AnimalValorizacion")).toInt(), 0);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_FALSE(v.GenerarValorizacion(2024, 1));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, (QStringList{QStringLiteral("CAnimalValorizacion.GenerarValorizacion"),
                                     QStringLiteral("CAnimalValorizacion.GenerarValorizacion")}));
    // The 300 of all growing animals goes to the three, C2 too.
    const auto enero = mes(f, 1);
    ASSERT_EQ(enero.size(), 5u);
    EXPECT_DOUBLE_EQ(enero.at(QStringLiteral("C1")).valor, 300);
    EXPECT_EQ(enero.at(QStringLiteral("C2")).proceso, QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(enero.at(QStringLiteral("C2")).valor, 250);
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT IDCategoria FROM AnimalValorizacion WHERE IDAnimal = 2")).toInt(), 11);

    // A month's amount without its value: told, passed over on going on.
    f.ejecutar(QStringLiteral("UPDATE Categorias SET IDCategoria = 2 WHERE IDCategoria = 11"));
    // It is the capitalising step's, under its own name.
    f.ejecutar(QStringLiteral("INSERT INTO Capitalizacion (IDCategoria, Anio, Mes, Valor) VALUES (3, 2024, 1, NULL)"));
    informes.clear();
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_FALSE(v.GenerarValorizacion(2024, 1));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, QStringList{QStringLiteral("CAnimalValorizacion.GenerarCapitalizacion")});
    EXPECT_EQ(dialogos.mensajes().size(), 4u);  // the salvage refusal, two categories, this amount
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM AnimalValorizacion v JOIN Animales a "
                                       "ON a.IDAnimal = v.IDAnimal WHERE a.Nombre = 'C2'")).toInt(),
              1);
    Dialogos::instalar(nullptr);
}

// On a generated farm, the month's rows carry what the per-animal look-ups
// give each animal: its category, its age and its value before the month.
TEST(CAnimalValorizacion, ElCalculoDeConjuntoIgualaAlDeCadaAnimal)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/generada.fin");
    farmgen::Opciones o;
    o.animales = 1000;
    o.semilla = 7;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    fincaprueba::FincaAbierta f(ruta);
    f.ejecutar(QStringLiteral("INSERT INTO Capitalizacion (IDCategoria, Anio, Mes, Valor) VALUES"
                              " (0, 2024, 6, 5000), (3, 2024, 6, 700)"));
    CParametrosVarios::Escribir(*f.conexion(), QStringLiteral("EdadDeSalvamento"), QStringLiteral("72"));
    CParametrosVarios::Escribir(*f.conexion(), QStringLiteral("ValorDeSalvamento"), QStringLiteral("120"));
    // Parameter rows stamped hours into the day a year before the previous
    // month's end, and into the day after: both ways take them by day.
    f.ejecutar(QStringLiteral("INSERT INTO ParamValor (Fecha, Edad, Valor, PorKilo, Sexo) VALUES"
                              " ('2023-05-31 10:00:00', 0, 4321, 0, -1), ('2023-05-31 10:00:00', 0, 4321, 0, 0),"
                              " ('2023-06-01 09:00:00', 0, 1234, 0, -1)"));
    CAnimalValorizacion v(*f.conexion());
    std::vector<CAnimalValorizacion::Fila> filas;
    ASSERT_TRUE(v.Calcular(2024, 6, filas)) << v.Error().toStdString();
    ASSERT_GT(filas.size(), 100u);
    const QDate fin(2024, 6, 30), anterior(2024, 5, 31);
    int depreciados = 0;
    for (const auto& fila : filas) {
        SCOPED_TRACE(fila.idAnimal);
        const bool hembra = f.escalar(QStringLiteral("SELECT Sexo FROM Animales WHERE IDAnimal = ?"), {fila.idAnimal}).toInt() != 0;
        CAnimal a;
        EXPECT_DOUBLE_EQ(a.BuscarValorAnimalPorIdAnimal(fila.idAnimal, hembra, anterior), fila.valorAnterior);
        EXPECT_EQ(a.EdadAnimal(fin), fila.edad);
        CCategoria c;
        EXPECT_EQ(c.CalculaCategoriaAnimal(fin, fila.idAnimal, hembra), fila.idCategoria);
        depreciados += fila.proceso == QLatin1String("D") ? 1 : 0;
    }
    EXPECT_GT(depreciados, 0);
}

}  // namespace
