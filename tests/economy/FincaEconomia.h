/*
 * Fills an open farm with a small fixed set of activities, items, movements, age values and
 * animals whose totals can be worked out by hand. The rows refer to one another by ids written out
 * here, so tests can add their own rows beside them. The overload for a test farm only passes its
 * connection on.
 */
#pragma once

// The example farm of the economy's tests, from the template.

#include "support/FincaPrueba.h"

namespace fincaeconomia {

// Activities Leche (active), Carne (empty: active) and Vieja (inactive); the
// flock of E1, L1 and R1, who leaves on 10 February 2024.
inline void sembrar(db::Connection& c)
{
    const auto ejecutar = [&c](const QString& sql) { c.execute(sql); };
    ejecutar(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion, Activo) VALUES"
                              " (1, 'Leche', -1), (2, 'Carne', NULL), (3, 'Vieja', 0)"));
    // OR REPLACE lets these rows take the place of concepts already stored under the same key,
    // where a plain insert would fail.
    ejecutar(QStringLiteral("INSERT OR REPLACE INTO ListaConceptos (IDConcepto, Descripcion) VALUES (1, 'Ventas'),"
                              " (3, 'Costos variables'), (4, 'Costos fijos asignables'), (5, 'Costos fijos')"));
    ejecutar(QStringLiteral("INSERT INTO ListaRubros (IDRubro, Descripcion, IDTipo, IDConcepto, IDActividad) VALUES"
                              " (1, 'Venta leche', 1, 1, 1), (2, 'Concentrado', 2, 3, 1), (3, 'Mano de obra', 2, 4, 1),"
                              " (4, 'Arriendo', 2, 5, 2), (5, 'Otro', 2, 3, 3)"));
    ejecutar(QStringLiteral(
        "INSERT INTO Economia (IDRubro, IDActividad, Fecha, Valor, Ingreso) VALUES"
        " (1, 1, '2023-03-31', 700, -1), (1, 1, '2023-04-05', 800, -1), (1, 1, '2024-01-10', 1000, -1),"
        " (1, 1, '2024-03-14', 500, -1), (1, 1, '2024-03-20', 300, -1), (2, 1, '2024-01-20', 400, 0),"
        " (3, 1, '2024-02-01', 200, 0), (4, 2, '2024-03-01', 100, 0), (5, 3, '2024-01-05', 999, 0)"));
    ejecutar(QStringLiteral(
        "INSERT INTO ParamValor (Fecha, Edad, Sexo, Valor, PorKilo) VALUES"
        " ('2023-01-01', 12, -1, 100, 0), ('2023-01-01', 24, -1, 150, 0), ('2023-01-01', 12, 0, 80, 0)"));
    // While all three are present the herd is worth 150 + 100 + 80 = 330; once R1 leaves it is
    // 250.
    ejecutar(QStringLiteral(
        "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Rep, EsPajilla, Nacimiento, FechaDeSalida) VALUES"
        " (1, 'E1', -1, -1, -1, 0, '2020-06-01', NULL), (2, 'L1', -1, -1, 0, 0, '2023-11-15', NULL),"
        " (3, 'R1', 0, 0, -1, 0, '2021-01-01', '2024-02-10')"));
}

inline void sembrar(const fincaprueba::FincaAbierta& f)
{
    sembrar(*f.conexion());
}

}  // namespace fincaeconomia
