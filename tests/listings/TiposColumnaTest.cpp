/*
 * Pins two lookups the listings rest on: column name to numeric type code, and type code to the
 * SQL type text of a totals column.
 */
#include "listings/columns/TiposColumna.h"

#include <gtest/gtest.h>

using namespace basListados;

// The whole name must match, accents and blanks included: "MáxDeFecha" gives 8 but "MaxDeFecha"
// 10, and "Fecha " with its trailing blank 10, as the empty name does. Case is ignored for
// accented letters too: "año" and "AÑO" both give 3.
TEST(TiposColumna, NombresPorTipoSinDistinguirMayusculas)
{
    const struct {
        const char* nombre;
        int tipo;
    } casos[] = {
        {"Fecha", 8}, {"fecha", 8}, {"FECHA", 8}, {"FParto", 8}, {"fParto", 8}, {"año", 3}, {"AÑO", 3},
        {"", 10}, {"Fecha ", 10}, {"MáxDeFecha", 8}, {"MaxDeFecha", 10}, {"Edad", 7}, {"EdadMeses", 4},
        {"EdadDestete", 3}, {"EdadParto", 4}, {"Lactante", 1}, {"Lactante (Si/No)", 10}, {"Vivo (Si/No)", 1},
        {"UltPalpacion", 10}, {"FechaUltPalpacion", 8}, {"fUltPalpacion", 8}, {"Saldo", 10},
        {"SaldoAnterior", 7}, {"Valor", 5}, {"ValorIngreso", 7}, {"Ganancia diaria de peso (gr)", 10},
        {"Ganancia acumulada de peso (Kg)", 7}, {"GDP", 7}, {"Contol lechero, Fecha último", 8},
        {"Control lechero, Fecha último", 10}, {"Control lechero, Litros último", 7},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TipoColumna(QString::fromUtf8(c.nombre)), c.tipo) << c.nombre;
}

TEST(TiposColumna, TiposSqlDeTotales)
{
    // The leading blank belongs to the expected text.
    EXPECT_EQ(TipoColumnaSQL(8), " TEXT (120)");
    EXPECT_EQ(TipoColumnaSQL(22), " TEXT (120)");
    EXPECT_EQ(TipoColumnaSQL(23), " TEXT (120)");
    EXPECT_EQ(TipoColumnaSQL(15), " LONG");
    EXPECT_EQ(TipoColumnaSQL(12), " TEXT (50)");
    EXPECT_EQ(TipoColumnaSQL(18), " TEXT (50)");
    EXPECT_EQ(TipoColumnaSQL(9), " DOUBLE");
    EXPECT_EQ(TipoColumnaSQL(11), " DOUBLE");
    // Codes 13, 0 and 101 give a single blank, not an empty string.
    EXPECT_EQ(TipoColumnaSQL(13), " ");
    EXPECT_EQ(TipoColumnaSQL(0), " ");
    EXPECT_EQ(TipoColumnaSQL(101), " ");
}
