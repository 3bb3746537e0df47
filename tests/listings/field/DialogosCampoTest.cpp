// The accounting period dialog and the paddock and labour filters, driven
// offscreen with keys and clicks on their own widgets.
#include "../FincaListados.h"

#include "support/LecturaRechazada.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/ui/basFuncionesVentanas.h"
#include "listings/field/frmBromatologicoFiltro.h"
#include "listings/field/frmPeriodoProyContab.h"
#include "listings/pipeline/FiltrosCampo.h"

#include <QApplication>
#include <QCheckBox>
#include "core/ui/CajaFecha.h"
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace basListados;
using namespace basListados::campo;
using namespace basFunciones;

namespace {

class DialogosCampo : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        Reloj::Fijar(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        GuardarFechasListados(QDate(2023, 7, 7), QDate(2023, 1, 1), QDate(2023, 7, 7));
        for (const auto& [id, nombre, activo] : std::initializer_list<std::tuple<int, const char*, int>>{
                 {15, "Quince", -1}, {12, "Doce", -1}, {20, "Viejo", 0}})
            finca->ejecutar("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (?, ?, ?)", {id, nombre, activo});
        finca->ejecutar("INSERT INTO ListaLabores (IDLabor, Descripcion) VALUES (3, 'Siembra'), (1, 'Riego')");
        filtroAnalisis() = FiltroAnalisis{};
    }
    FechasListados fechas() { return ObtenerFechasListados(); }
    static void teclearFecha(CajaFecha* f, const QString& texto)
    {
        f->setFocus();
        QTest::keyClick(f, Qt::Key_Home);
        QTest::keyClicks(f, texto);
    }
    static void marcar(QListWidget* l, int fila)
    {
        l->setFocus();
        l->setCurrentRow(fila);
        QTest::keyClick(l, Qt::Key_Space);
    }
};

TEST_F(DialogosCampo, PeriodoContableAlPrimerDiaDelMesSiguiente)
{
    const struct {
        const char* tecleada;  // nullptr: the proposed date
        QDate fin;
    } casos[] = {{nullptr, {2024, 4, 1}}, {"31/01/2024", {2024, 2, 1}}, {"15/12/2024", {2025, 1, 1}},
                 {"01/03/2024", {2024, 4, 1}}};
    for (const auto& c : casos) {
        EstadoListado e;
        frmPeriodoProyContab d(e);
        d.show();
        // Never smaller than its designed inner area of 8025 x 3120 twips.
        EXPECT_GE(d.width(), twipsAPixeles(8025));
        EXPECT_GE(d.height(), twipsAPixeles(3120));
        EXPECT_EQ(d.Fecha3->date(), QDate(2024, 3, 31));
        if (c.tecleada)
            teclearFecha(d.Fecha3, QString::fromLatin1(c.tecleada));
        QTest::mouseClick(d.chkIdentAlterna, Qt::LeftButton);
        QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
        EXPECT_FALSE(e.bListadoCancelado);
        EXPECT_TRUE(e.MostrarIdentAlterna);
        EXPECT_FALSE(e.bVerFiltro);
        const FechasListados f = fechas();
        EXPECT_EQ(f.Proyeccion, c.fin) << (c.tecleada ? c.tecleada : "propuesta");
        EXPECT_EQ(f.Inicial, QDate(1950, 1, 1));
        EXPECT_EQ(f.Final, c.fin);
    }
}

// A save that fails goes to the central handler under the dialog's own
// trap, and no "Fechas Inconsistentes" box follows it: leaving keeps the
// dialog open; going on keeps the period held before and closes it with
// the choices taken.
TEST_F(DialogosCampo, PeriodoContableQueNoSeGuardaNoDiceFechasInconsistentes)
{
    finca->ejecutar("CREATE TRIGGER falla BEFORE UPDATE ON FechasListados BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    for (const int respuesta : {Dialogos::vbAbort, Dialogos::vbIgnore}) {
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        QStringList informes;
        ControlErrores::setObservador(
            [&](long, const QString& proc, const QString& modulo) { informes << modulo + u'.' + proc; });
        EstadoListado e;
        e.bVerFiltro = true;
        frmPeriodoProyContab d(e);
        d.show();
        QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
        ControlErrores::setObservador(nullptr);
        EXPECT_EQ(informes, QStringList{"frmPeriodoProyContab.cmdAceptar_Click"}) << respuesta;
        ASSERT_EQ(dialogos.mensajes().size(), 1u);  // the handler's
        EXPECT_NE(dialogos.mensajes()[0].titulo, "Fechas Inconsistentes");
        EXPECT_EQ(d.isVisible(), respuesta == Dialogos::vbAbort) << respuesta;
        EXPECT_EQ(e.bVerFiltro, respuesta == Dialogos::vbAbort) << respuesta;
        EXPECT_EQ(fechas().Proyeccion, QDate(2023, 7, 7));
    }
}

// Aceptar pressed with its key (Alt+A) while the cursor is still in the
// date box: an emptied box is refused in the critical "Fechas
// Inconsistentes" box, a text that is no date in the date box's own
// refusal; nothing is stored and the dialog stays open.
TEST_F(DialogosCampo, PeriodoContableVacioOMalEscritoNoSeGuardaConAltA)
{
    const QString vacia = QStringLiteral("Ingrese fechas válidas para los\r\nlímites del intervalo de proyección");
    for (const char* tecleado : {"", "45/13/2024"}) {
        SCOPED_TRACE(tecleado);
        dialogos.limpiar();
        EstadoListado e;
        frmPeriodoProyContab d(e);
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.Fecha3->setFocus();
        d.Fecha3->selectAll();
        QTest::keyClick(d.Fecha3, Qt::Key_Backspace);
        QTest::keyClicks(d.Fecha3, QString::fromLatin1(tecleado));
        QTest::keyClick(d.Fecha3, Qt::Key_A, Qt::AltModifier);
        // The access key presses the button and lets it go a moment later.
        (void)QTest::qWaitFor([&] { return !dialogos.mensajes().empty() || !d.isVisible(); }, 10000);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(dialogos.mensajes().size(), 1u);
        const Dialogos::Mensaje& m = dialogos.mensajes().front();
        if (*tecleado == 0) {
            EXPECT_EQ(m.texto, vacia);
            EXPECT_EQ(m.icono, Dialogos::vbCritical);
            EXPECT_EQ(m.titulo, QStringLiteral("Fechas Inconsistentes"));
        } else {
            EXPECT_NE(m.texto, vacia);
        }
        EXPECT_FALSE(e.bListadoCancelado);
        EXPECT_EQ(fechas().Proyeccion, QDate(2023, 7, 7));
    }
}

TEST_F(DialogosCampo, CancelarOCerrarDejanElPeriodo)
{
    for (bool cerrar : {false, true}) {
        GuardarFechasListados(QDate(2023, 7, 7), QDate(2023, 1, 1), QDate(2023, 7, 7));
        EstadoListado e;
        e.MostrarIdentAlterna = true;
        frmPeriodoProyContab d(e);
        d.show();
        if (cerrar)
            d.close();
        else
            QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(e.bListadoCancelado);
        EXPECT_TRUE(e.MostrarIdentAlterna);  // kept from the last accepted run
        EXPECT_EQ(fechas().Proyeccion, QDate(2023, 7, 7));
    }
}

TEST_F(DialogosCampo, FiltroDePotrerosDevuelveLosMarcados)
{
    EstadoListado e;
    FiltroAnalisis& f = filtroAnalisis();
    {
        frmBromatologicoFiltro d(e, f);
        d.show();
        EXPECT_GE(d.width(), twipsAPixeles(4545));
        EXPECT_GE(d.height(), twipsAPixeles(4125));
        // The active ones by name (the template's "General" and its root
        // "Todos los potreros" among them).
        ASSERT_EQ(d.lstPotreros->count(), 4);
        EXPECT_EQ(d.lstPotreros->item(0)->text(), "Doce");
        EXPECT_EQ(d.lstPotreros->item(2)->text(), "Quince");
        EXPECT_EQ(d.lstPotreros->item(3)->text(), "Todos los potreros");
        EXPECT_EQ(d.lstPotreros->item(3)->data(Qt::UserRole).toInt(), 0);
        EXPECT_EQ(d.DPInicial->date(), QDate(2024, 2, 15));
        EXPECT_EQ(d.DPProyeccion->date(), QDate(2024, 3, 15));
        QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(f.idPotreros, "");
        EXPECT_EQ(fechas().Inicial, QDate(2024, 2, 15));
        EXPECT_EQ(fechas().Final, QDate(2024, 3, 15));
    }
    {
        frmBromatologicoFiltro d(e, f);
        d.show();
        marcar(d.lstPotreros, 0);
        marcar(d.lstPotreros, 2);
        QTest::keyClick(d.lstPotreros, Qt::Key_Return);
        EXPECT_EQ(f.idPotreros, "'12', '15'");
    }
    {
        // The next run from the listings starts with nothing ticked.
        frmBromatologicoFiltro d(e, f);
        d.show();
        for (int i = 0; i < d.lstPotreros->count(); ++i)
            EXPECT_EQ(d.lstPotreros->item(i)->checkState(), Qt::Unchecked) << i;
        QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(f.idPotreros, "");
    }
    {
        // A text of bare numbers ticks them; a piece that is no whole
        // number ticks nothing, silently.
        f.idPotreros = "12, x,'15',15";
        frmBromatologicoFiltro d(e, f);
        d.show();
        QStringList marcados;
        for (int i = 0; i < d.lstPotreros->count(); ++i)
            if (d.lstPotreros->item(i)->checkState() == Qt::Checked)
                marcados << d.lstPotreros->item(i)->text();
        EXPECT_EQ(marcados, (QStringList{"Doce", "Quince"}));
        QTest::mouseClick(d.cmdCancelar, Qt::LeftButton);
        EXPECT_EQ(f.idPotreros, "12, x,'15',15");
        e.bListadoCancelado = false;
    }
    {
        // The paddock map's path ticks its paddock and shows the dates only.
        f.soloPotrero = 15;
        frmBromatologicoFiltro d(e, f);
        d.show();
        EXPECT_FALSE(d.lstPotreros->isVisible());
        // The window made 2520 twips high, not left at the list's height.
        EXPECT_GE(d.height(), twipsAPixeles(2520));
        EXPECT_LT(d.height(), twipsAPixeles(4125));
        EXPECT_TRUE(d.DPInicial->isVisible());
        QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(f.idPotreros, "'15'");
    }
    EXPECT_FALSE(e.bListadoCancelado);
}

// A paddock or labour list that cannot be read is told under the general
// list filler; going on opens the dialog with that list empty and the other
// filled.
TEST_F(DialogosCampo, UnaListaQueNoSeLeeSeDiceConSuCargador)
{
    EstadoListado e;
    const struct {
        const char* tabla;
        bool labores;
        int potreros, eventos;
    } casos[] = {{"Potreros", false, 0, 0}, {"Potreros", true, 0, 2}, {"ListaLabores", true, 4, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + (c.labores ? " labores" : " potreros"));
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromLatin1(c.tabla));
        std::unique_ptr<QDialog> d;
        QListWidget* potreros = nullptr;
        QListWidget* eventos = nullptr;
        if (c.labores) {
            auto* l = new frmLaboresFiltro(e);
            d.reset(l);
            potreros = l->lstPotreros;
            eventos = l->lstEventos;
        } else {
            auto* b = new frmBromatologicoFiltro(e, filtroAnalisis());
            d.reset(b);
            potreros = b->lstPotreros;
        }
        d->show();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basFunciones.CargarComboGral")});
        EXPECT_EQ(potreros->count(), c.potreros);
        if (eventos) {
            EXPECT_EQ(eventos->count(), c.eventos);
        }
    }
}

TEST_F(DialogosCampo, FiltroDeLabores)
{
    EstadoListado e;
    {
        frmLaboresFiltro d(e);
        d.show();
        EXPECT_GE(d.width(), twipsAPixeles(5355));
        EXPECT_GE(d.height(), twipsAPixeles(3960));
        EXPECT_EQ(d.DPInicial->date(), QDate(2024, 3, 15));
        EXPECT_EQ(d.DPProyeccion->date(), QDate(2024, 4, 15));
        ASSERT_EQ(d.lstEventos->count(), 2);
        EXPECT_EQ(d.lstEventos->item(0)->text(), "Riego");
        QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(d.sIdPotreros, "");
        EXPECT_EQ(d.sIdLabores, "");
    }
    {
        frmLaboresFiltro d(e);
        d.show();
        marcar(d.lstPotreros, 2);
        marcar(d.lstEventos, 1);
        QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
        EXPECT_EQ(d.sIdPotreros, "'15'");
        EXPECT_EQ(d.sIdLabores, "'3'");
        EXPECT_EQ(fechas().Proyeccion, QDate(2024, 4, 15));
    }
    {
        GuardarFechasListados(QDate(2023, 7, 7), QDate(2023, 1, 1), QDate(2023, 7, 7));
        frmLaboresFiltro d(e);
        d.show();
        QTest::mouseClick(d.cmdCancelar, Qt::LeftButton);
        EXPECT_TRUE(e.bListadoCancelado);
        EXPECT_EQ(fechas().Proyeccion, QDate(2023, 7, 7));
    }
}

}  // namespace
