#include "entry/FilaPrueba.h"

#include "entry/ReglasEntradaCeldas.h"

using namespace entradaprueba;

namespace {

// The chute weighing's cell check is the entry grid's with two choices: the
// gain question reads "ganancia", and no weight at or below zero passes, not
// even an animal's first.
const ReglasEntradaCeldas::OpcionesPeso kManga{QStringLiteral("ganancia"), true};

class ReglasCapturaPesoTest : public EntradaPrueba {};

TEST_F(ReglasCapturaPesoTest, DiasGananciaYPreguntaComoEnLaEntrada)
{
    struct Caso {
        const char* nombre;
        QDate anterior;       // invalid: no earlier weighing
        double pesoAnterior;
        QVariant peso;
        int respuesta;        // 0: no question expected
        QString dias, ganancia, mensaje;
        bool cancela;
    };
    const std::vector<Caso> casos = {
        {"20 dias, de 30 a 35", D("2022-05-12"), 30, 35, 0, "20", ".25", {}, false},
        {"perdida", D("2022-05-28"), 35, 34, 0, "4", "-.25", {}, false},
        {"entero con punto", D("2022-05-17"), 30, 60, Dialogos::vbYes, "15", "2.", {}, false},
        {"45 a los diez dias de 30: sin pregunta", D("2022-05-22"), 30, 45, 0, "10", "1.5", {}, false},
        {"46 pregunta y No", D("2022-05-22"), 30, 46, Dialogos::vbNo, {}, {},
         QStringLiteral("El último pesaje fue de 30 Kgr, el "), true},
        {"primer pesaje en cero", {}, 0, 0, 0, {}, {}, QStringLiteral("El peso debe ser mayor a 0"), true},
        {"primer pesaje negativo", {}, 0, -1, 0, {}, {}, QStringLiteral("El peso debe ser mayor a 0"), true},
        {"primer pesaje", {}, 0, 0.5, 0, {}, {}, {}, false},
        {"texto", {}, 0, QStringLiteral("x"), 0, {}, {}, QStringLiteral("Debe capturar un dato numérico"), true},
    };
    qint32 id = 100;
    for (const Caso& c : casos) {
        ++id;
        animal(id, true);
        if (c.anterior.isValid())
            pesaje(id, c.anterior, c.pesoAnterior);
        dialogos.limpiar();
        if (c.respuesta)
            responder(c.respuesta);
        FilaMemoria f(QStringLiteral("Peso"), 5);
        f.con(0, D("2022-06-01")).con(1, id).con(2, c.peso);
        ReglasEntradaCeldas::ValidaProduccion(f, 2, kManga);
        EXPECT_EQ(EstadoEntrada::bCancelar, c.cancela) << c.nombre;
        EXPECT_EQ(f.valor(3).toString(), c.dias) << c.nombre;
        EXPECT_EQ(f.valor(4).toString(), c.ganancia) << c.nombre;
        if (c.mensaje.isEmpty() && !c.respuesta) {
            EXPECT_TRUE(mensajes().isEmpty()) << c.nombre << mensajes().join(u'|').toStdString();
        } else if (!c.mensaje.isEmpty()) {
            EXPECT_TRUE(!mensajes().isEmpty() && mensajes().last().startsWith(c.mensaje)) << c.nombre
                                                                                            << mensajes().join(u'|').toStdString();
        }
        if (c.respuesta) {
            EXPECT_TRUE(mensajes().last().endsWith(QStringLiteral(" y la ganancia de peso fue superior a 1.5, es correcto?")))
                << c.nombre;
        }
    }

    // Two weighings of one moment before the day: the previous one is the
    // first row the file returns to the look-up by date, newest first
    // (through its index by animal, date and weight, the heavier), not the
    // last one entered.
    animal(300, true);
    pesaje(300, D("2022-05-22"), 40);
    pesaje(300, D("2022-05-22"), 30);
    ASSERT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = 300 AND Peso > 0 "
                                         "AND Fecha < ? ORDER BY Fecha DESC"),
                          {QStringLiteral("2022-06-01")})
                  .toDouble(),
              40);
    for (const auto& [opciones, nombre] : {std::pair{kManga, "manga"}, std::pair{ReglasEntradaCeldas::OpcionesPeso{}, "rejilla"}}) {
        dialogos.limpiar();
        FilaMemoria g(QStringLiteral("Peso"), 5);
        g.con(0, D("2022-06-01")).con(1, 300).con(2, 46);
        ReglasEntradaCeldas::ValidaProduccion(g, 2, opciones);
        EXPECT_FALSE(EstadoEntrada::bCancelar) << nombre;
        EXPECT_TRUE(mensajes().isEmpty()) << nombre << mensajes().join(u'|').toStdString();
        EXPECT_EQ(g.valor(4).toString(), QStringLiteral(".6")) << nombre;
    }

    // The entry grid itself still takes a first weighing of 0 and keeps its own word.
    animal(200, true);
    dialogos.limpiar();
    FilaMemoria f(QStringLiteral("Peso"), 5);
    f.con(0, D("2022-06-01")).con(1, 200).con(2, 0);
    ReglasEntradaCeldas::ValidaProduccion(f, 2);
    EXPECT_FALSE(EstadoEntrada::bCancelar);
}

}  // namespace
