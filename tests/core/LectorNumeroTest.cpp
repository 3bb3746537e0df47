// The reader of typed numbers: each text a farmer may type, and what it
// reads as, or the words that refuse it.

#include "core/LectorNumero.h"

#include <gtest/gtest.h>

#include <ostream>

using LectorNumero::Motivo;
using LectorNumero::Opciones;

namespace {

// One row drives one test. `motivo` decides which of the last two fields matters, yet `mensaje` is
// compared for accepted rows too, so those must carry "". In refused rows `valor` is not looked
// at.
struct Caso {
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // ASCII letters, digits and underscores; GoogleTest stops on anything else.
    const char* nombre;
    const char* texto;
    Opciones opciones;
    Motivo motivo;
    double valor;       // when read
    const char* mensaje;  // when refused, said of the cell "Peso"
};

// With the default options a lone comma is the decimal mark ("1,234" reads as 1.234), a minus sign
// is accepted and an exponent is refused.
constexpr Opciones kComun{};
constexpr Opciones kSinNegativos{.negativos = false};
constexpr Opciones kEntero{.entero = true};
constexpr Opciones kExponente{.exponente = true};
// Here a comma can only group thousands and the groups are checked: "1,500.25" reads as 1500.25,
// while "1,50" is refused because two digits make no group.
constexpr Opciones kMoneda{.coma = LectorNumero::Coma::Miles};
// Commas are dropped without looking at where they stand, so "12,5" reads as 125, not 12.5.
constexpr Opciones kBascula{.coma = LectorNumero::Coma::Ignorada};
// The digits after a comma settle its meaning: one or two make it decimal ("180,50" is 180.5),
// three make it a thousands mark ("1,500" is 1500). The currency sign and parentheses for a
// negative are accepted as well.
constexpr Opciones kImporte{.coma = LectorNumero::Coma::Moneda};

// A separator that appears once may be decimal, but a repeated one can only group. That is why
// kEntero refuses "1.234" as not whole and still reads "1.234.000" as 1234000. The twenty-digit
// row is refused as no number: doubles of that size are 2048 apart, so none holds it exactly.
const Caso kCasos[] = {
    {"coma_decimal", "12,5", kComun, Motivo::Ninguno, 12.5, ""},
    {"punto_decimal", "12.5", kComun, Motivo::Ninguno, 12.5, ""},
    {"blancos_alrededor", " \t12.5 ", kComun, Motivo::Ninguno, 12.5, ""},
    {"entero", "42", kComun, Motivo::Ninguno, 42, ""},
    {"sin_parte_entera", ",5", kComun, Motivo::Ninguno, 0.5, ""},
    {"miles_con_punto_y_coma_decimal", "1.234,5", kComun, Motivo::Ninguno, 1234.5, ""},
    {"miles_con_coma_y_punto_decimal", "1,234.5", kComun, Motivo::Ninguno, 1234.5, ""},
    {"millones_agrupados", "1.234.567,25", kComun, Motivo::Ninguno, 1234567.25, ""},
    {"solo_miles_repetidos", "1.234.567", kComun, Motivo::Ninguno, 1234567, ""},
    {"una_coma_es_decimal", "1,234", kComun, Motivo::Ninguno, 1.234, ""},
    {"signo_menos", "-3,5", kComun, Motivo::Ninguno, -3.5, ""},
    {"signo_mas", "+3", kSinNegativos, Motivo::Ninguno, 3, ""},
    {"vacio", "  ", kComun, Motivo::Vacio, 0, "Falta el valor de Peso."},
    {"letras", "abc", kComun, Motivo::NoEsNumero, 0, "El valor «abc» de Peso no es un número."},
    {"dos_comas", "12,5,3", kComun, Motivo::NoEsNumero, 0, "El valor «12,5,3» de Peso no es un número."},
    {"miles_mal_agrupados", "1.23,5", kComun, Motivo::NoEsNumero, 0, "El valor «1.23,5» de Peso no es un número."},
    {"dos_decimales", "1,234.5.6", kComun, Motivo::NoEsNumero, 0, "El valor «1,234.5.6» de Peso no es un número."},
    {"decimal_antes_de_miles", "1,5.000", kComun, Motivo::NoEsNumero, 0, "El valor «1,5.000» de Peso no es un número."},
    {"blanco_dentro", "12 5", kComun, Motivo::NoEsNumero, 0, "El valor «12 5» de Peso no es un número."},
    {"unidad", "12 kg", kComun, Motivo::NoEsNumero, 0, "El valor «12 kg» de Peso no es un número."},
    {"exponente_no_pedido", "1e5", kComun, Motivo::NoEsNumero, 0, "El valor «1e5» de Peso no es un número."},
    {"solo_signo", "-", kComun, Motivo::NoEsNumero, 0, "El valor «-» de Peso no es un número."},
    {"solo_separador", ",", kComun, Motivo::NoEsNumero, 0, "El valor «,» de Peso no es un número."},
    {"cifras_de_otra_escritura", "١٢", kComun, Motivo::NoEsNumero, 0, "El valor «١٢» de Peso no es un número."},
    {"negativo_no_permitido", " -3", kSinNegativos, Motivo::Negativo, 0, "El valor «-3» de Peso no puede ser negativo."},
    {"entero_con_coma", "12,5", kEntero, Motivo::NoEsEntero, 0, "El valor «12,5» de Peso debe ser un número entero."},
    {"entero_agrupado", "1.234", kEntero, Motivo::NoEsEntero, 0, "El valor «1.234» de Peso debe ser un número entero."},
    {"entero_con_miles", "1.234.000", kEntero, Motivo::Ninguno, 1234000, ""},
    {"entero_inexacto", "12345678901234567890", kEntero, Motivo::NoEsNumero, 0,
     "El valor «12345678901234567890» de Peso no es un número."},
    {"exponente_de_hoja", "1.5e-05", kExponente, Motivo::Ninguno, 1.5e-05, ""},
    {"exponente_sin_cifras", "1e", kExponente, Motivo::NoEsNumero, 0, "El valor «1e» de Peso no es un número."},
    {"moneda_miles_agrupados", "1,500.25", kMoneda, Motivo::Ninguno, 1500.25, ""},
    {"moneda_coma_no_es_decimal", "1,50", kMoneda, Motivo::NoEsNumero, 0, "El valor «1,50» de Peso no es un número."},
    {"moneda_coma_tras_el_punto", "1.500,00", kMoneda, Motivo::NoEsNumero, 0, "El valor «1.500,00» de Peso no es un número."},
    // An amount: as a money box shows it, and as the farmer types it.
    {"importe_como_se_muestra", "$1,500.00", kImporte, Motivo::Ninguno, 1500, ""},
    {"importe_negativo_entre_parentesis", "($1,500.00)", kImporte, Motivo::Ninguno, -1500, ""},
    {"importe_negativo_con_signo", "-$1,234,567.25", kImporte, Motivo::Ninguno, -1234567.25, ""},
    {"importe_coma_y_dos_cifras", "180,50", kImporte, Motivo::Ninguno, 180.5, ""},
    {"importe_coma_y_una_cifra", "35,5", kImporte, Motivo::Ninguno, 35.5, ""},
    {"importe_coma_tras_el_punto", "1.250,75", kImporte, Motivo::Ninguno, 1250.75, ""},
    {"importe_punto_decimal", "180.50", kImporte, Motivo::Ninguno, 180.5, ""},
    {"importe_coma_de_miles", "1,500", kImporte, Motivo::Ninguno, 1500, ""},
    {"importe_puntos_de_miles", "1.500.000", kImporte, Motivo::Ninguno, 1500000, ""},
    {"importe_con_simbolo_y_coma", "$ 180,50", kImporte, Motivo::Ninguno, 180.5, ""},
    {"importe_miles_mal_agrupados", "1,50,00", kImporte, Motivo::NoEsNumero, 0, "El valor «1,50,00» de Peso no es un número."},
    {"importe_punto_tras_la_coma", "1,25.5", kImporte, Motivo::NoEsNumero, 0, "El valor «1,25.5» de Peso no es un número."},
    {"importe_solo_simbolo", "$", kImporte, Motivo::NoEsNumero, 0, "El valor «$» de Peso no es un número."},
    {"importe_dos_signos", "--5", kImporte, Motivo::NoEsNumero, 0, "El valor «--5» de Peso no es un número."},
    {"importe_letras", "ciento", kImporte, Motivo::NoEsNumero, 0, "El valor «ciento» de Peso no es un número."},
    {"bascula_coma_de_miles", "1,234.5", kBascula, Motivo::Ninguno, 1234.5, ""},
    {"bascula_coma_sola", "12,5", kBascula, Motivo::Ninguno, 125, ""},
    {"bascula_dos_puntos", "1.2.3", kBascula, Motivo::NoEsNumero, 0, "El valor «1.2.3» de Peso no es un número."},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of `Caso`.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.texto;
}

class LecturaDeNumero : public ::testing::TestWithParam<Caso> {};

TEST_P(LecturaDeNumero, LeeONombraElRechazo)
{
    const Caso& c = GetParam();
    // The table holds UTF-8 bytes. Another decoding would garble the row with non-Latin digits and
    // test a different text.
    const QString texto = QString::fromUtf8(c.texto);
    const LectorNumero::Lectura l = LectorNumero::Leer(texto, c.opciones);
    EXPECT_EQ(l.motivo, c.motivo);
    // The untrimmed text is passed in, and the message must quote it without its outer blanks: "
    // -3" comes back as «-3». An accepted reading must give an empty message.
    EXPECT_EQ(LectorNumero::Mensaje(l, texto, QStringLiteral("Peso")), QString::fromUtf8(c.mensaje));
    if (c.motivo == Motivo::Ninguno) {
        EXPECT_DOUBLE_EQ(l.valor, c.valor);
        // The optional equals a double only when it holds a value, so this also proves that one
        // was returned. It is stricter than the line above, which tolerates a few units in the
        // last place.
        EXPECT_EQ(LectorNumero::Numero(texto, c.opciones), c.valor);
    } else {
        // A refusal has to be an empty optional; a 0 could not be told from a typed zero.
        EXPECT_FALSE(LectorNumero::Numero(texto, c.opciones).has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(LectorNumero, LecturaDeNumero, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace
