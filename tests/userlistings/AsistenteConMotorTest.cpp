/*
 * Each case fills in a new wizard, finishes it and compares the names left in the Personalizado
 * table with the expected ones. SetUp installs the engine and marks the shared listing state as
 * generating; TearDown clears the selection and the filters before the base fixture goes. The
 * helpers turn visible texts into the indexes the wizard takes, so the cases do not depend on list
 * order.
 */
#include "FincaPersonalizado.h"

#include "listings/custom/AsistenteReportes.h"

#include <gtest/gtest.h>

namespace {

using A = basListados::AsistenteReportes;

// The criteria wizard of the coded listings finishing through the engine.
class AsistenteConMotor : public FincaPersonalizadoTest {
protected:
    void SetUp() override
    {
        FincaPersonalizadoTest::SetUp();
        personalizado::Instalar();
        basListados::estadoListado().bGenerandoListado = true;
    }
    void TearDown() override
    {
        A::instalarSeleccion(nullptr);
        basReportes::LimpiarFiltros();
        FincaPersonalizadoTest::TearDown();
    }
    static int cualitativo(const A& a, const QString& caption)
    {
        for (int i = 0; i < a.Cualitativos().size(); ++i)
            if (a.Cualitativos()[i].caption == caption)
                return i;
        return -1;
    }
    // Searches the wizard's current list, so the cases call it after ElegirCualitativo; -1 means
    // the text is not there.
    static int entrada(const A& a, const QString& texto)
    {
        for (int i = 0; i < a.Lista().size(); ++i)
            if (a.Lista()[i].texto == texto)
                return i;
        return -1;
    }
    static int parametro(const QString& item)
    {
        for (int i = 0; i < A::Parametros().size(); ++i)
            if (A::Parametros()[i].item == item)
                return i;
        return -1;
    }
    QStringList nombres()
    {
        QStringList r = columna("Personalizado", "Nombre");
        // Sorted because a table promises no row order; the expected lists are written in the same
        // order.
        r.sort();
        return r;
    }
};

TEST_F(AsistenteConMotor, LosTresControlesQueEsperabanAlMotorFuncionan)
{
    EXPECT_TRUE(A::SubsistemaDisponible(5));
    EXPECT_TRUE(A::ParametroDisponible(parametro("DiasUltServ")));
    EXPECT_TRUE(A::InversionDisponible());

    struct Caso {
        const char* nombre;
        std::function<void(A&)> elegir;
        QStringList quedan;
    };
    // Without this name the element case would find no "Ivermectina" entry to mark.
    finca->ejecutar("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (1, 'Ivermectina')");
    finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1)", {h2, QDate(2024, 6, 10)});
    const QList<Caso> casos = {
        {"hembras invertido",
         [](A& a) {
             a.ElegirCualitativo(cualitativo(a, "Sexo"));
             a.Marcar(entrada(a, "Hembras"), true);
             // Marking the females and inverting leaves the animals that lack the mark: M1, M2 and
             // N.
             a.InvertirSeleccion();
         },
         {"M1", "M2", "N"}},
        {"machos de 12 a 24 meses",
         [](A& a) {
             a.ElegirCualitativo(cualitativo(a, "Sexo"));
             a.Marcar(entrada(a, "Machos"), true);
             // Sex and age narrow together: M1 passed the case above but drops out between 12 and
             // 24 months.
             a.setCaja(parametro("EdadMeses"), A::kMayor, "12");
             a.setCaja(parametro("EdadMeses"), A::kMenor, "24");
         },
         {"M2", "N"}},
        {"un elemento curativo del kardex",
         [](A& a) {
             a.ElegirSubsistema(5);
             a.tratamiento = A::Tratamiento::Curativa;
             a.ElegirCualitativo(cualitativo(a, "Elemento"));
             a.Marcar(entrada(a, "Ivermectina"), true);
         },
         {"H1"}},
        {"dias del ultimo servicio",
         [](A& a) { a.setCaja(parametro("DiasUltServ"), A::kMayor, "10"); },
         {"H2"}},
    };
    for (const Caso& c : casos) {
        // The cases share the listing state, so listado() runs again before each wizard is built
        // on it.
        listado();
        A a(basListados::estadoListado());
        c.elegir(a);
        EXPECT_EQ(a.Terminar(), A::Fin::Terminado) << c.nombre;
        EXPECT_EQ(nombres(), c.quedan) << c.nombre;
    }
}

}  // namespace
