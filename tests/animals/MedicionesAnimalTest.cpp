// The cell checks of the animal window's measurement and location grids,
// without a screen: what a typed cell stores, or the words that refuse it.

#include "animals/MedicionesAnimal.h"
#include "support/FincaPrueba.h"

#include "core/db/Connection.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QVariant>

namespace {

const QDate kHoy(2024, 3, 1);

struct Caso {
    const char* nombre;
    int columna;
    QVariant tecleado;
    QVariant esperado;  // what the cell stores when it passes
    const char* error;  // the refusal; "" when it passes
};

void comprobar(const Caso& c, const MedicionesAnimal::Celda& r)
{
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(r.error.toStdString(), c.error);
    if (!*c.error) {
        EXPECT_EQ(r.valor, c.esperado);
    }
}

}  // namespace

TEST(CeldasMediciones, UnaFechaCualquieraYUnNumeroConComaOPunto)
{
    const Caso casos[] = {
        {"fecha tecleada", 1, QStringLiteral("10/02/2024"), QDate(2024, 2, 10), ""},
        {"fecha del calendario", 1, kHoy, kHoy, ""},
        {"fecha de mañana", 1, QStringLiteral("02/03/2024"), QDate(2024, 3, 2), ""},
        {"texto por fecha", 1, QStringLiteral("ayer"), {}, "Debe capturar una fecha válida"},
        {"coma decimal", 2, QStringLiteral("3,5"), 3.5, ""},
        {"punto decimal", 2, QStringLiteral("3.5"), 3.5, ""},
        {"letras por número", 2, QStringLiteral("tres"), {}, "Debe digitar un número"},
        {"otra columna", 0, QStringLiteral("x"), QStringLiteral("x"), ""},
    };
    for (const Caso& c : casos)
        comprobar(c, MedicionesAnimal::ValidarCelda(c.columna, c.tecleado));
}

TEST(CeldasEstancias, EntradaObligatoriaSalidaVaciaAbiertaYCualquierDia)
{
    const Caso casos[] = {
        {"entrada tecleada", 1, QStringLiteral("10/02/2024"), QDate(2024, 2, 10), ""},
        {"entrada vacía", 1, QString(), {}, "No es fecha ni hora"},
        {"salida vacía: sigue en el potrero", 2, QStringLiteral("  "), QVariant(), ""},
        {"salida del calendario", 2, kHoy, kHoy, ""},
        {"salida de mañana", 2, QDate(2024, 3, 2), QDate(2024, 3, 2), ""},
        {"entrada de mañana", 1, QStringLiteral("02/03/2024"), QDate(2024, 3, 2), ""},
        {"día que no existe", 2, QStringLiteral("31/02/2024"), {}, "No es fecha ni hora"},
        {"otra columna", 3, QStringLiteral("5"), QStringLiteral("5"), ""},
    };
    for (const Caso& c : casos)
        comprobar(c, EstanciasAnimal::ValidarCelda(c.columna, c.tecleado));
}

// The weighings and the wool come by date; the perimeters as stored.
TEST(FilasMediciones, PesoYLanaPorFechaElPerimetroComoEstaGuardado)
{
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    using MedicionesAnimal::Tipo;
    for (const Tipo t : {Tipo::Peso, Tipo::Lana, Tipo::Perimetro})
        c->execute(QStringLiteral("INSERT INTO %1 (IDAnimal, Fecha, %2) VALUES (7, '2024-03-15', 36), (7, '2024-01-02', 30)")
                       .arg(MedicionesAnimal::Tabla(t), MedicionesAnimal::Columna(t)));
    const struct {
        Tipo tipo;
        std::vector<double> valores;
    } casos[] = {{Tipo::Peso, {30, 36}}, {Tipo::Lana, {30, 36}}, {Tipo::Perimetro, {36, 30}}};
    for (const auto& k : casos) {
        std::vector<double> vistos;
        for (const auto& f : MedicionesAnimal::Leer(*c, k.tipo, 7))
            vistos.push_back(f.valor);
        EXPECT_EQ(vistos, k.valores) << MedicionesAnimal::Tabla(k.tipo).toStdString();
    }
}
