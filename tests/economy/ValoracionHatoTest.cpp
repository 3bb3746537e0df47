// The flock's value at a date, read once and valued per date in memory, on
// a real farm file made from the template.

#include "support/FincaPrueba.h"

#include "economy/ValoracionHato.h"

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
        ValoracionHato::Cabeza a{9, dia.addDays(-c.dias), {}, dia.addDays(-c.dias), c.hembra};
        EXPECT_DOUBLE_EQ(v.ValorDe(a, dia), c.valor);
    }
    // The older table still values the days before the new one.
    EXPECT_DOUBLE_EQ(v.ValorAl(d("2023-12-31")), 330);
    // E1 past the last band 30, L1 (2.5 months) band 6 10, R1 the new
    // table's empty value.
    EXPECT_DOUBLE_EQ(v.ValorAl(d("2024-01-31")), 40);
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

}  // namespace
