/*
 * Supplies the fixture for tests that drive a capture grid from the window down to the database.
 * SetUp ties the simulated reader to port 7, writes the reader's parameters and four animals, and
 * installs the scripted birth dialogs. A test then opens a window with abrir, works it through
 * elegir, filas and celda, and checks the outcome with the SQL helpers and the recorded dialog
 * calls. TearDown deletes the windows first, then takes back the services and resets the global
 * flags, so nothing passes to the next test.
 */
#pragma once

// The chute capture grids on a real farm file from the template, the reader
// on a pseudo-terminal mapped to port 7, boxes and birth dialogs scripted.

#include "support/FincaPrueba.h"

#include "SimuladorLector.h"

#include "capture/MarcoCapturaGrid.h"
#include "core/PuertosSerie.h"
#include "core/Reloj.h"
#include "core/grid/DataGrid.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/VariablesEntrada.h"

#include <QLabel>
#include <QPointer>

#include <deque>

namespace capturagrid {

using simulador::SimuladorLector;

// The birth dialogs answered from queues; an empty queue closes the dialog.
class DialogosPartoGuion : public IDialogosParto {
public:
    // Records the call before looking at the queue, so a dialog that was closed still counts. A
    // nullopt placed in the queue closes one dialog and leaves the later answers for the next
    // ones.
    std::optional<std::vector<CriaDetalle>> DetalleParto(const QString&, int numeroParto, int) override
    {
        ++pedidos;
        numeros.push_back(numeroParto);
        if (detalles.empty())
            return std::nullopt;
        // Copied before pop_front, which destroys the front element.
        auto r = detalles.front();
        detalles.pop_front();
        return r;
    }
    // With no answer queued it gives back the age it was offered and an empty second value, since
    // Aborto has no "closed" state of its own here.
    Aborto DatosAborto(const QString& mensaje, int edadFeto) override
    {
        mensajes.push_back(mensaje);
        edades.push_back(edadFeto);
        if (abortos.empty())
            return {edadFeto, {}};
        auto r = abortos.front();
        abortos.pop_front();
        return r;
    }
    std::deque<std::optional<std::vector<CriaDetalle>>> detalles;
    std::deque<Aborto> abortos;
    std::vector<int> numeros;
    QStringList mensajes;
    std::vector<int> edades;
    int pedidos = 0;
};

// Lucera (30, chip ...001) calved her second on 2024-01-10; Rosa (31,
// ...002) never calved; Moro (50, ...005) is a male; Ida (60, ...006) left.
class CapturaGridTest : public fincaprueba::FincaTest {
protected:
    // The moment given to the base is 200 days after Lucera's calving of 2024-01-10, more than the
    // 150 days SetUp stores in DiasGestacion.
    CapturaGridTest() : FincaTest({QDateTime(QDate(2024, 7, 28), QTime(10, 0)), fincaprueba::limpiarEstadoAnimales}) {}

    void SetUp() override
    {
        // Must come first: the parameters and the SQL below need the farm file the base prepares.
        FincaTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // reader.
        ASSERT_FALSE(sim.ruta().isEmpty());
        ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));
        parametro(QStringLiteral("PuertoSensor"), QStringLiteral("7"));
        parametro(QStringLiteral("VelocidadSensor"), QStringLiteral("9600"));
        parametro(QStringLiteral("DiasGestacion"), QStringLiteral("150"));
        animal(30, "Lucera", true, "982 000000000001");
        animal(31, "Rosa", true, "982 000000000002");
        animal(50, "Moro", false, "982 000000000005");
        animal(60, "Ida", true, "982 000000000006");
        // Runs after animal(), which inserts every animal as present.
        sql("UPDATE Animales SET Presente = 0, FechaDeSalida = '2024-05-01' WHERE IDAnimal = 60");
        // animal() has already given Lucera a row with IDParto 0, so she now has rows 0 and 2.
        // SetUp inserts four Partos rows in all: one for each of the three females and this one.
        sql("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, 2, '2024-01-10', 0)");
        ServiciosEntrada::instalarDialogosParto(&partos);
        m_dialogos.limpiar();
    }
    void TearDown() override
    {
        // A window already destroyed leaves a null QPointer, and deleting null does nothing. The
        // windows go while the dialogs, the port and the farm file are still there for their
        // destructors.
        for (auto& v : ventanas)
            delete v.data();
        ventanas.clear();
        ServiciosEntrada::instalarDialogosParto(nullptr);
        PuertosSerie::AsignarRuta(7, QString());
        // These flags are static and outlive the fixture, so a cancelled entry would otherwise
        // reach the next test.
        EstadoEntrada::bCancelar = false;
        basEntrada::ComboSeleccionado = false;
        FincaTest::TearDown();
    }

    qint64 sql(const QString& s, const QVariantList& p = {}) { return finca->ejecutar(s, p); }
    qint64 sql(const char* s) { return finca->ejecutar(QString::fromUtf8(s)); }
    QVariant uno(const QString& s, const QVariantList& p = {}) { return finca->escalar(s, p); }
    QVariant uno(const char* s) { return finca->escalar(QString::fromUtf8(s)); }
    qint64 cuenta(const char* tabla, const char* donde = "1") { return finca->contar(QString::fromUtf8(tabla), QString::fromUtf8(donde)); }

    // Sexo is stored as -1 for a female and 0 for a male. Only females get the starting Partos
    // row, number 0.
    void animal(qint32 id, const char* nombre, bool hembra, const char* chip)
    {
        sql(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla, Presente, Rep, Nacimiento, MotivoDeIngreso,"
                           " FechaIngresoGranja, NumeroMicrochip) VALUES (?, ?, ?, 0, -1, 0, '2020-01-01', 1, '2020-01-01', ?)"),
            {id, QString::fromUtf8(nombre), hembra ? -1 : 0, QString::fromUtf8(chip)});
        if (hembra)
            sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (?, 0, 0)"), {id});
    }

    // Every row the capture could write, summed: a check that nothing was.
    qint64 escritos()
    {
        // Compare the sum before and after an action: it shows rows added or removed, not rows
        // changed in place.
        return uno("SELECT (SELECT COUNT(*) FROM Partos) + (SELECT COUNT(*) FROM Palpaciones) + (SELECT COUNT(*) FROM Animales)"
                   " + (SELECT COUNT(*) FROM Curativa) + (SELECT COUNT(*) FROM Abortos) + (SELECT COUNT(*) FROM Pastoreo)"
                   " + (SELECT COUNT(*) FROM PreventivaAplicada) + (SELECT COUNT(*) FROM Pesajes)")
            .toLongLong();
    }

    template <class V>
    V* abrir()
    {
        auto* w = new V;
        // Kept before show(), so TearDown deletes the window even when the test stops early.
        ventanas.push_back(w);
        w->show();
        SimuladorLector::Esperar(30);
        return w;
    }

    // Rows the grid holds, the one being typed included.
    static int filas(MarcoCapturaGrid* w) { return w->grdDatos()->ApproxCount(); }
    static QVariant celda(MarcoCapturaGrid* w, int fila, int col) { return w->grdDatos()->cellValue(fila, col); }

    // Picks the item of `valor` from the list of column `col` of the current row.
    static bool elegir(MarcoCapturaGrid* w, int col, const QVariant& valor)
    {
        // pickFromList takes a position in the list as presented, not the item's index. With a
        // presented order of 2, 0, 1, the item of index 0 is picked at position 1. Values are
        // compared as whole numbers, so text that is not a number counts as 0. Returns false when
        // no item matches.
        DataGrid& g = *w->grdDatos();
        const auto& items = g.Columns()[col].ValueItems();
        const std::vector<int> orden = items.presentedOrder();
        for (size_t i = 0; i < orden.size(); ++i)
            if (items.Item(orden[i]).Value.toLongLong() == valor.toLongLong())
                return g.pickFromList(g.Row(), col, int(i));
        return false;
    }

    QStringList mostrados() const { return m_dialogos.textosMostrados(); }

    SimuladorLector sim;
    DialogosPartoGuion partos;
    Dialogos::ScriptedDialogService m_dialogos;
    // Declared after m_dialogos, whose address it holds: members are destroyed in reverse order,
    // so this one goes first.
    Dialogos::ServicioInstalado m_instalado{&m_dialogos};
    std::vector<QPointer<QWidget>> ventanas;
};

} // namespace capturagrid
