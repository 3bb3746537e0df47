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

    // Two rows of one moment, the heavier entered first: by date as the file
    // returns them (the weighings through their index by animal, date and
    // weight, the lighter first; the wool as entered). The gain after that
    // day still counts from the one entered last.
    for (const Tipo t : {Tipo::Peso, Tipo::Lana, Tipo::Perimetro})
        c->execute(QStringLiteral("INSERT INTO %1 (IDAnimal, Fecha, %2) VALUES (7, '2024-05-01', 40), (7, '2024-05-01', 38)")
                       .arg(MedicionesAnimal::Tabla(t), MedicionesAnimal::Columna(t)));
    c->execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (7, '2024-05-11', 42)"));
    const struct {
        Tipo tipo;
        std::vector<double> valores;
    } empates[] = {{Tipo::Peso, {30, 36, 38, 40, 42}}, {Tipo::Lana, {30, 36, 40, 38}}, {Tipo::Perimetro, {36, 30, 40, 38}}};
    for (const auto& k : empates) {
        std::vector<double> vistos;
        for (const auto& f : MedicionesAnimal::Leer(*c, k.tipo, 7))
            vistos.push_back(f.valor);
        EXPECT_EQ(vistos, k.valores) << MedicionesAnimal::Tabla(k.tipo).toStdString();
        if (k.tipo == Tipo::Perimetro)
            continue;
        std::vector<double> delaFinca;
        db::Statement st = c->prepare(QStringLiteral("SELECT %2 FROM %1 WHERE IDAnimal = 7 ORDER BY Fecha")
                                          .arg(MedicionesAnimal::Tabla(k.tipo), MedicionesAnimal::Columna(k.tipo)));
        while (st.next())
            delaFinca.push_back(st.value(0).toDouble());
        EXPECT_EQ(delaFinca, k.valores) << MedicionesAnimal::Tabla(k.tipo).toStdString();
    }
    const auto pesos = MedicionesAnimal::Leer(*c, Tipo::Peso, 7);
    ASSERT_EQ(pesos.size(), 5u);
    ASSERT_TRUE(pesos[4].ganancia.has_value());
    EXPECT_DOUBLE_EQ(*pesos[4].ganancia, 0.4);
}
