// The reader of typed dates: each text a farmer may type into a date box,
// and the day it reads as, or the words that refuse it. Today is pinned to
// 19 December 2026 for the two-digit years.

#include "core/LectorFecha.h"

#include <gtest/gtest.h>

#include <ostream>

using LectorFecha::Motivo;
using LectorFecha::Opciones;

namespace {

// Handed to the reader through Opciones::hoy, so the results do not depend on the day the tests
// run.
const QDate kHoy(2026, 12, 19);

struct Caso {
    const char* nombre;
    const char* texto;
    Motivo motivo;
    // Left as a null QDate in the refused rows, which also requires that a refused reading carries
    // no date.
    QDate fecha;          // when read
    // Empty in the rows that are read: Mensaje must have nothing to say about a good date.
    const char* mensaje;  // when refused, said of the box "Nacimiento"
    // The limits come last and have defaults, so a row names them only when it tests the range.
    QDate minimo{1900, 1, 1};
    QDate maximo{9999, 12, 31};
};

const QDate k10Ene2023(2023, 1, 10);

// Two-digit years reach twenty years ahead of today: with 2026 pinned, 46 is 2046 and 47 falls
// back to 1947. Seven digits are refused because they can be split in two ways: 1012023 could be
// 1/01/2023 or 10/1/2023. A text with the shape of a date gets a narrower reason than NoEsFecha:
// first the month, then the day, with that month's length in that year. In the range rows the
// message names the limit that was broken, or both when minimo and maximo are each set apart from
// their defaults.
const Caso kCasos[] = {
    {"barras", "10/01/2023", Motivo::Ninguno, k10Ene2023, ""},
    {"guiones", "10-01-2023", Motivo::Ninguno, k10Ene2023, ""},
    {"puntos", "10.01.2023", Motivo::Ninguno, k10Ene2023, ""},
    {"blancos", " 10 01 2023 ", Motivo::Ninguno, k10Ene2023, ""},
    {"solo_cifras", "10012023", Motivo::Ninguno, k10Ene2023, ""},
    {"seis_cifras", "100123", Motivo::Ninguno, k10Ene2023, ""},
    {"mes_de_una_cifra_y_anio_corto", "10/1/23", Motivo::Ninguno, k10Ene2023, ""},
    {"dia_de_una_cifra", "5/9/2024", Motivo::Ninguno, QDate(2024, 9, 5), ""},
    {"mes_abreviado", "18/dic/2026", Motivo::Ninguno, QDate(2026, 12, 18), ""},
    {"mes_con_punto_y_mayusculas", "5/Sept./2024", Motivo::Ninguno, QDate(2024, 9, 5), ""},
    {"mes_entero", "10 enero 2023", Motivo::Ninguno, k10Ene2023, ""},
    {"setiembre", "1-setiembre-2024", Motivo::Ninguno, QDate(2024, 9, 1), ""},
    {"anio_primero", "2023-01-10", Motivo::Ninguno, k10Ene2023, ""},
    {"mes_en_ingles", "15-Aug-2024", Motivo::Ninguno, QDate(2024, 8, 15), ""},
    {"separadores_mezclados", "10/01-2023", Motivo::Ninguno, k10Ene2023, ""},
    {"bisiesto", "29/02/2024", Motivo::Ninguno, QDate(2024, 2, 29), ""},
    {"anio_corto_hasta_veinte_adelante", "01/01/46", Motivo::Ninguno, QDate(2046, 1, 1), ""},
    {"anio_corto_del_siglo_pasado", "01/01/47", Motivo::Ninguno, QDate(1947, 1, 1), ""},
    {"vacio", "   ", Motivo::Vacio, {}, "Falta la fecha de Nacimiento."},
    {"letras", "abc", Motivo::NoEsFecha, {}, "El valor «abc» de Nacimiento no es una fecha: escríbala como día/mes/año, por ejemplo 10/01/2023."},
    {"a_medio_teclear", "10/01/2", Motivo::NoEsFecha, {}, "El valor «10/01/2» de Nacimiento no es una fecha: escríbala como día/mes/año, por ejemplo 10/01/2023."},
    {"sin_anio", "10/01", Motivo::NoEsFecha, {}, "El valor «10/01» de Nacimiento no es una fecha: escríbala como día/mes/año, por ejemplo 10/01/2023."},
    {"siete_cifras", "1012023", Motivo::NoEsFecha, {}, "El valor «1012023» de Nacimiento no es una fecha: escríbala como día/mes/año, por ejemplo 10/01/2023."},
    {"mes_desconocido", "10/xyz/2023", Motivo::NoEsFecha, {}, "El valor «10/xyz/2023» de Nacimiento no es una fecha: escríbala como día/mes/año, por ejemplo 10/01/2023."},
    {"otro_signo", "10/01/2023!", Motivo::NoEsFecha, {}, "El valor «10/01/2023!» de Nacimiento no es una fecha: escríbala como día/mes/año, por ejemplo 10/01/2023."},
    {"mes_trece", "10/13/2023", Motivo::MesInexistente, {}, "La fecha «10/13/2023» de Nacimiento no existe: el mes va de 1 a 12."},
    {"dia_treinta_y_uno_de_febrero", "31/02/2023", Motivo::DiaInexistente, {}, "La fecha «31/02/2023» de Nacimiento no existe: febrero de 2023 tiene 28 días."},
    {"no_bisiesto", "29022023", Motivo::DiaInexistente, {}, "La fecha «29022023» de Nacimiento no existe: febrero de 2023 tiene 28 días."},
    {"dia_cero", "00/01/2023", Motivo::DiaInexistente, {}, "La fecha «00/01/2023» de Nacimiento no existe: enero de 2023 tiene 31 días."},
    {"antes_del_minimo", "31/12/1899", Motivo::FueraDeRango, {}, "La fecha «31/12/1899» de Nacimiento no puede ser anterior al 01/01/1900."},
    {"despues_del_maximo", "20/12/2026", Motivo::FueraDeRango, {}, "La fecha «20/12/2026» de Nacimiento no puede ser posterior al 19/12/2026.", QDate(1900, 1, 1), kHoy},
    {"fuera_del_intervalo", "01/01/2020", Motivo::FueraDeRango, {}, "La fecha «01/01/2020» de Nacimiento debe estar entre el 01/06/2024 y el 19/12/2026.", QDate(2024, 6, 1), kHoy},
};

// gtest finds this by the type of its argument, so it must stay in the namespace of Caso. Without
// it a failing row is printed as raw bytes.
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.texto;
}

class LecturaDeFecha : public ::testing::TestWithParam<Caso> {};

TEST_P(LecturaDeFecha, LeeONombraElRechazo)
{
    const Caso& c = GetParam();
    const QString texto = QString::fromUtf8(c.texto);
    const Opciones o{c.minimo, c.maximo, kHoy};
    const LectorFecha::Lectura l = LectorFecha::Leer(texto, o);
    EXPECT_EQ(l.motivo, c.motivo);
    EXPECT_EQ(l.fecha, c.fecha);
    // Mensaje gets the same text and options as Leer, because it quotes what was typed and the
    // limits in force.
    EXPECT_EQ(LectorFecha::Mensaje(l, texto, QStringLiteral("Nacimiento"), o), QString::fromUtf8(c.mensaje));
}

INSTANTIATE_TEST_SUITE_P(LectorFecha, LecturaDeFecha, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nombre); });

// A date as stored or written by a file: the typed forms, then maybe a
// time of day.
struct CasoMomento {
    const char* nombre;
    const char* texto;
    // Rows that must be refused hold a default QDateTime, whose isValid is false, and the test
    // branches on that.
    QDateTime esperado;  // invalid: refused
};

// A day without a time reads as midnight, and the fraction .5 is half a second, 500 ms. An
// impossible time refuses the whole text: "01/02/2024 25:00" does not fall back to the day alone.
// A time needs a day before it, and five bare digits match none of the digit forms.
const CasoMomento kMomentos[] = {
    {"solo_dia", "15/03/2024", QDateTime(QDate(2024, 3, 15), QTime(0, 0))},
    {"cifras_solas", "20082025", QDateTime(QDate(2025, 8, 20), QTime(0, 0))},
    {"iso_con_hora", "2024-03-15T08:05:09", QDateTime(QDate(2024, 3, 15), QTime(8, 5, 9))},
    {"iso_con_milesimas", "2024-03-15 08:05:09.5", QDateTime(QDate(2024, 3, 15), QTime(8, 5, 9, 500))},
    {"dia_y_hora", "15/03/2024 17:45", QDateTime(QDate(2024, 3, 15), QTime(17, 45))},
    {"mes_por_nombre_y_hora", "15-dic.-2024 6:30", QDateTime(QDate(2024, 12, 15), QTime(6, 30))},
    {"hora_imposible", "01/02/2024 25:00", QDateTime()},
    {"dia_imposible_con_hora", "31/04/2024 10:00", QDateTime()},
    {"hora_sola", "10:30", QDateTime()},
    {"numero_de_hoja", "45000", QDateTime()},
    {"vacio", "", QDateTime()},
};

void PrintTo(const CasoMomento& c, std::ostream* os)
{
    *os << c.texto;
}

class MomentoGuardado : public ::testing::TestWithParam<CasoMomento> {};

TEST_P(MomentoGuardado, LeeElDiaYLaHora)
{
    // Only hoy is given; the limits keep the defaults of Opciones.
    const auto m = LectorFecha::Momento(QString::fromUtf8(GetParam().texto), {.hoy = kHoy});
    if (GetParam().esperado.isValid()) {
        // ASSERT and not EXPECT, so that the test stops here and an empty optional is not
        // dereferenced on the next line.
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(*m, GetParam().esperado);
    } else {
        EXPECT_FALSE(m.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(LectorFecha, MomentoGuardado, ::testing::ValuesIn(kMomentos),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(LectorFecha, MuestraDiaMesAnio)
{
    EXPECT_EQ(LectorFecha::Texto(QDate(2023, 1, 10)), QStringLiteral("10/01/2023"));
    // A null date shows as an empty box and not as a made-up day.
    EXPECT_TRUE(LectorFecha::Texto(QDate()).isEmpty());
    // What the box shows reads back as the same day.
    EXPECT_EQ(LectorFecha::Fecha(LectorFecha::Texto(QDate(1999, 7, 4))), QDate(1999, 7, 4));
}

}  // namespace
