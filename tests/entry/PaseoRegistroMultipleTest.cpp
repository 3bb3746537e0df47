// Walk through the multi-event window: the animal picked by typing its
// name in the list, the weighing and body-condition frames ticked with
// clicks and filled with keys, "Grabar" pressed; then a refused save with
// every line in one box, and closing with an animal still pending.

#include "PaseoEntrada.h"

#include "core/Reloj.h"
#include "animals/frmAnimal.h"
#include "animals/frmDetalleParto.h"
#include "entry/frmDatos.h"
#include "entry/frmDatosGeneral.h"
#include "core/ControlErrores.h"
#include "core/VariablesGlobales.h"
#include "core/ui/CajaFecha.h"
#include "support/LecturaRechazada.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace paseoentrada;
using fincaprueba::conexion;

namespace {

QVariant uno(const QString& sql, const QVariantList& p = {})
{
    return conexion().scalar(sql, p);
}

frmDatosGeneral* ventanaRegistro()
{
    for (QMdiSubWindow* m : WindowManager::instancia().mdiArea()->subWindowList())
        if (auto* w = qobject_cast<frmDatosGeneral*>(m->widget()))
            return w;
    return nullptr;
}

// The window opened from its command, once it is there.
frmDatosGeneral* abrirRegistro(Paseo& p)
{
    p.pulsar(521);
    return Paseo::esperar([] { return ventanaRegistro() != nullptr; }) ? ventanaRegistro() : nullptr;
}

// An animal chosen as a farmer does: the selector focused, a letter typed.
void teclearEnSelector(frmDatosGeneral* w, const QString& texto)
{
    w->cboIdentifica->setFocus();
    Paseo::asentar();
    Paseo::escribir(texto);
    Paseo::asentar();
}

// A present female two years old, born and entered that day.
void hembraPresente(qint32 id, const QString& nombre, const QDate& hoy)
{
    conexion().execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, FechaIngresoGranja, "
                                      "Nacimiento) VALUES (?, ?, -1, -1, 0, ?, ?)"),
                       {id, nombre, hoy.addYears(-2), hoy.addYears(-2)});
}

TEST(PaseoRegistroMultiple, PesoYCondicionDeUnAnimalGrabados)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Multiple.fin"));
    const QDate hoy = Reloj::Hoy();
    conexion().execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, FechaIngresoGranja, "
                                      "Nacimiento) VALUES (1, 'Oveja1', -1, -1, 0, ?, ?), (2, 'Carnero', 0, -1, 0, ?, ?)"),
                       {hoy.addYears(-2), hoy.addYears(-2), hoy.addYears(-2), hoy.addYears(-2)});
    conexion().execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (1, ?, 40)"), {hoy.addDays(-10)});

    frmDatosGeneral* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->cboIdentifica->itemText(0), QStringLiteral("       (Nuevo)"));

    // The weighing box opens the scale here too: without its port set, it
    // is asked for.
    p.responder(QStringLiteral("Es necesario que defina el puerto asociado a la bascula."), QStringLiteral("Aceptar"));
    Paseo::clic(w->chkActivarControlPeso);
    ASSERT_TRUE(p.esperarRespuestas());

    // The animal typed into the list.
    teclearEnSelector(w, QStringLiteral("O"));
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));
    EXPECT_EQ(w->lblUltPesaje->text(), QStringLiteral("40.0"));

    Paseo::clic(w->txtKgs);
    Paseo::escribir(QStringLiteral("45"));
    EXPECT_EQ(w->lblGDPActual->text(), QStringLiteral("0.5"));
    Paseo::clic(w->chkActivarCondicionCorporal);
    Paseo::clic(w->txtCondCorporal);
    Paseo::escribir(QStringLiteral("3.3"));
    Paseo::captura(QStringLiteral("frmDatosGeneral"), w);
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    Paseo::asentar();
    EXPECT_EQ(w->lblGrabar->text(), QStringLiteral("El animal Oveja1 fue grabado correctamente"));
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = ?"),
                         {db::dateText(hoy)})
                         .toDouble(),
                     45.0);
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Condicion FROM CondicionCorporal WHERE IDAnimal = 1")).toDouble(), 3.25);
    // Cleared for the next animal; the frames stay ticked.
    EXPECT_TRUE(w->lblNombre->text().isEmpty());
    EXPECT_TRUE(w->txtKgs->text().isEmpty());
    EXPECT_TRUE(w->chkActivarControlPeso->isChecked());

    // The same animal and day again, the weight mistyped: one box, nothing written.
    w->cboIdentifica->setFocus();
    QTest::qWait(QApplication::keyboardInputInterval() + 100);  // a new search in the list, not "OO"
    Paseo::escribir(QStringLiteral("O"));
    Paseo::asentar();
    Paseo::clic(w->txtKgs);
    Paseo::escribir(QStringLiteral("4x"));
    Paseo::clic(w->txtCondCorporal);
    Paseo::escribir(QStringLiteral("3"));
    p.responder(QStringLiteral("Errores al grabar el animal OVEJA1\r\n\r\nEl valor del control de peso debe ser numérico\r\n"
                               "El animal tiene otro pesaje registrado en la fecha seleccionada.\r\n"
                               "El animal tiene otra condición corporal registrada en la fecha seleccionada."));
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->txtKgs->text(), QStringLiteral("4x")) << "a refused save keeps the window as typed";
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = 1")).toInt(), 2);

    // Closing with the animal pending tries the save, then asks; No keeps it open.
    p.responder(QStringLiteral("Errores al grabar el animal OVEJA1"));
    p.responder(QStringLiteral("¿Desea salir de todos modos?"), QStringLiteral("No"));
    w->parentWidget()->close();
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_NE(ventanaRegistro(), nullptr);
    p.responder(QStringLiteral("Errores al grabar el animal OVEJA1"));
    p.responder(QStringLiteral("¿Desea salir de todos modos?"), QStringLiteral("Sí"));
    ventanaRegistro()->parentWidget()->close();
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(Paseo::esperar([] { return ventanaRegistro() == nullptr; }));
}

// An empty check typed for a ewe checked 30 days ago at 90 days and again
// this morning at 60: the morning's check is this day's other one, not the
// previous one, so she is warned of an abortion (120 days reached) and
// asked nothing of an embryonic death; the save is refused whole.
TEST(PaseoRegistroMultiple, UnaRevisionVaciaTrasOtraDeEstaMananaMiraLaAnterior)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("MultiplePalpacion.fin"));
    const QDate hoy = Reloj::Hoy();
    hembraPresente(1, QStringLiteral("Oveja1"), hoy);
    conexion().execute(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (1, ?, 90), (1, ?, 60)"),
                       {hoy.addDays(-30), db::dateText(hoy) + QStringLiteral(" 10:00:00")});
    conexion().execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    conexion().execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150')"));
    CParametrosVarios::LiberarInstancia();

    frmDatosGeneral* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    teclearEnSelector(w, QStringLiteral("O"));
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));
    Paseo::clic(w->chkActivarPalpacion);
    ASSERT_TRUE(w->chkActivarPalpacion->isChecked());
    Paseo::clic(w->txtDiasGestacion);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(QStringLiteral("0"));
    ASSERT_EQ(w->txtDiasGestacion->text(), QStringLiteral("0"));
    p.responder(QStringLiteral("Errores al grabar el animal OVEJA1\r\n\r\n"
                               "Es posible que el animal Oveja1 haya abortado. Verificar.\r\n"
                               "El animal Oveja1 tiene otra palpación registrada en la fecha seleccionada."));
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Palpaciones WHERE IDAnimal = 1")).toInt(), 2);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Curativa WHERE IDAnimal = 1")).toInt(), 0);

    p.responder(QStringLiteral("Errores al grabar el animal OVEJA1"));
    p.responder(QStringLiteral("¿Desea salir de todos modos?"), QStringLiteral("Sí"));
    w->parentWidget()->close();
    ASSERT_TRUE(p.esperarRespuestas());
}

// Ticking the birth opens the birth detail on a normal birth; the young
// typed there become an animal with the save.
TEST(PaseoRegistroMultiple, PartoConSuCria)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("PartoMultiple.fin"));
    const QDate hoy = Reloj::Hoy();
    hembraPresente(1, QStringLiteral("Oveja1"), hoy);
    conexion().execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (1, 0, 0)"));
    frmDatosGeneral* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    // The window opens with the birth types listed and none chosen.
    EXPECT_GT(w->cboTipoParto->count(), 0);
    EXPECT_EQ(w->cboTipoParto->currentIndex(), -1);
    teclearEnSelector(w, QStringLiteral("O"));
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));

    p.alAparecer(QStringLiteral("detalle del parto"), [](QWidget* d) {
        auto* detalle = qobject_cast<frmDetalleParto*>(d);
        ASSERT_NE(detalle, nullptr);
        Paseo::clicCelda(detalle->grdPartos(), 0, 1);
        Paseo::escribir(QStringLiteral("Hembra"));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::escribir(QStringLiteral("3.5"));
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
        Paseo::clicBoton(QStringLiteral("Aceptar"), detalle);
    });
    Paseo::clic(w->chkActivarParto);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->cboTipoParto->currentData().toInt(), 1);
    EXPECT_EQ(w->lblIdsCrias->text(), QStringLiteral("Oveja1.1.1 Hembra\r\n"));
    // The breed of a young without a recorded service cannot be told.
    p.responder(QStringLiteral("No se puede definir la raza de la cría"));
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->lblGrabar->text(), QStringLiteral("El animal Oveja1 fue grabado correctamente"));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = 'Oveja1.1.1' AND IDMadre = 1")).toInt(), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = 1 AND IDParto = 1 AND Peso = 3.5")).toInt(), 1);
    EXPECT_TRUE(w->lblIdsCrias->text().isEmpty());
    Paseo::captura(QStringLiteral("frmDatosGeneral-parto"), w);

    // Every click of the birth box selects "Parto Normal", and its young are
    // asked for again.
    w->cboTipoParto->setCurrentIndex(w->cboTipoParto->findData(6));
    bool pedido = false;
    p.alAparecer(QStringLiteral("detalle del parto, de nuevo"), [&pedido](QWidget* d) {
        pedido = qobject_cast<frmDetalleParto*>(d) != nullptr;
        d->close();  // its close box: no young given
    });
    Paseo::clic(w->chkActivarParto);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(pedido);
    EXPECT_EQ(w->cboTipoParto->currentText(), QStringLiteral("Parto Normal"));
}

// A young's name typed with a blank at its end becomes the new animal's
// name as typed, in the list of young and in the farm.
TEST(PaseoRegistroMultiple, LaCriaSeLlamaComoSeTecleo)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("PartoNombre.fin"));
    const QDate hoy = Reloj::Hoy();
    hembraPresente(1, QStringLiteral("Oveja1"), hoy);
    conexion().execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (1, 0, 0)"));
    frmDatosGeneral* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    // The window opens with the birth types listed and none chosen.
    EXPECT_GT(w->cboTipoParto->count(), 0);
    EXPECT_EQ(w->cboTipoParto->currentIndex(), -1);
    teclearEnSelector(w, QStringLiteral("O"));
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));

    p.alAparecer(QStringLiteral("detalle del parto"), [](QWidget* d) {
        auto* detalle = qobject_cast<frmDetalleParto*>(d);
        ASSERT_NE(detalle, nullptr);
        Paseo::clicCelda(detalle->grdPartos(), 0, 0);
        for (const char* texto : {"Copo ", "Macho", "3.5"}) {
            Paseo::escribir(QString::fromUtf8(texto));
            Paseo::tecla(Qt::Key_Tab);
        }
        Paseo::asentar();
        Paseo::clicBoton(QStringLiteral("Aceptar"), detalle);
    });
    Paseo::clic(w->chkActivarParto);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->lblIdsCrias->text(), QStringLiteral("Copo  Macho\r\n"));
    p.responder(QStringLiteral("No se puede definir la raza de la cría"));
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Nombre, '|') FROM Animales WHERE IDMadre = 1")).toString(),
              QStringLiteral("Copo "));
}

// The birth detail asks for no name: the proposed one emptied with the
// keys, the young is stored with an empty name.
TEST(PaseoRegistroMultiple, UnaCriaSinNombreSeGuardaSinNombre)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("PartoSinNombre.fin"));
    const QDate hoy = Reloj::Hoy();
    hembraPresente(1, QStringLiteral("Oveja1"), hoy);
    conexion().execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (1, 0, 0)"));
    frmDatosGeneral* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    teclearEnSelector(w, QStringLiteral("O"));
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));

    bool aceptado = false;
    p.alAparecer(QStringLiteral("detalle del parto"), [&p, &aceptado](QWidget* d) {
        auto* detalle = qobject_cast<frmDetalleParto*>(d);
        ASSERT_NE(detalle, nullptr);
        Paseo::clicCelda(detalle->grdPartos(), 0, 0);
        Paseo::escribir(QStringLiteral("x"));
        Paseo::tecla(Qt::Key_Backspace);
        Paseo::tecla(Qt::Key_Tab);
        for (const char* texto : {"Hembra", "3.5"}) {
            Paseo::escribir(QString::fromUtf8(texto));
            Paseo::tecla(Qt::Key_Tab);
        }
        Paseo::asentar();
        // A refusal's box is closed, and then the dialog, so the walk fails
        // on the assertion below instead of waiting on them.
        p.aCualquierOtra([](QWidget* caja) { Paseo::cerrar(caja); });
        Paseo::clicBoton(QStringLiteral("Aceptar"), detalle);
        Paseo::asentar();
        p.aCualquierOtra({});
        aceptado = !detalle->isVisible() && detalle->DialogResult == 1;
        if (!aceptado)
            Paseo::cerrar(detalle);
    });
    Paseo::clic(w->chkActivarParto);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(aceptado) << "the dialog took the emptied name";
    EXPECT_EQ(w->lblIdsCrias->text(), QStringLiteral(" Hembra\r\n"));
    p.responder(QStringLiteral("No se puede definir la raza de la cría"));
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->lblGrabar->text(), QStringLiteral("El animal Oveja1 fue grabado correctamente"));
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat('[' || Nombre || ']', '|') FROM Animales WHERE IDMadre = 1")).toString(),
              QStringLiteral("[]"));
}

// The treatment frames filled from the keyboard: a supply chosen by
// typing its name, a new treatment created on leaving its list, a new
// diagnosis created at the save; leaving an earlier list fills the later
// ones anew, their entries gone.
TEST(PaseoRegistroMultiple, TratamientosPreventivoYCurativo)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("SaludMultiple.fin"));
    const QDate hoy = Reloj::Hoy();
    hembraPresente(1, QStringLiteral("Oveja1"), hoy);
    // A supply with no treatment yet: the window's opening gives it one.
    conexion().execute(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (40, 'Vacuna')"));
    conexion().execute(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (40, ?, 3, 30)"),
                       {hoy.addMonths(-1)});
    conexion().execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'GrabarMovimientosKardex'"));
    conexion().execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('GrabarMovimientosKardex', 'SI')"));
    CParametrosVarios::LiberarInstancia();

    frmDatosGeneral* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    teclearEnSelector(w, QStringLiteral("O"));
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));
    EXPECT_FALSE(w->cboTrata1->isEnabled()) << "the later lines are closed until the frame is ticked";
    // The preventive lists open as wide as their entries; the curative ones keep their width.
    EXPECT_GT(w->cboTratamiento->view()->minimumWidth(), 0);
    EXPECT_EQ(w->cboTratamientoCurativa->view()->minimumWidth(), 0);
    EXPECT_EQ(w->cboTratamientoCurativa1->view()->minimumWidth(), 0);

    Paseo::clic(w->chkActivarPreventiva);
    Paseo::clic(w->cboTratamiento);
    Paseo::escribir(QStringLiteral("vacuna"));
    Paseo::tecla(Qt::Key_Tab);  // to its amount, every character selected
    Paseo::escribir(QStringLiteral("2"));
    EXPECT_EQ(w->cboTratamiento->currentText(), QStringLiteral("Vacuna"));
    ASSERT_TRUE(w->cboTrata1->isEnabled());
    // A treatment the list lacks, created as an event treatment, as typed
    // (its trailing blank too).
    p.responder(QStringLiteral("Si desea crear un evento, oprima SI."), QStringLiteral("Sí"));
    Paseo::clic(w->cboTrata1);
    Paseo::escribir(QStringLiteral("Suero oral "));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::escribir(QStringLiteral("1"));
    EXPECT_EQ(w->cboTrata1->currentText(), QStringLiteral("Suero oral "));
    EXPECT_EQ(w->txtValor1->text(), QStringLiteral("1")) << "typed over after the question, as after Tab";
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = 'Suero oral '")).toInt(), 1);
    EXPECT_GE(w->cboTratamientoCurativa->findText(QStringLiteral("Suero oral ")), 0) << "the later lists learn of it";

    Paseo::clic(w->chkActivarCurativa);
    Paseo::clic(w->cboDiagnostico);
    Paseo::escribir(QStringLiteral("Cojera "));  // asked and stored as typed
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("Vacuna"));
    Paseo::tecla(Qt::Key_Tab);  // its account, then its amount
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("1"));
    EXPECT_EQ(w->txtValorCurativa0->text(), QStringLiteral("1"));

    // Back through the first list: the later lists are filled anew and
    // lose their entries, which are chosen again.
    Paseo::clic(w->cboTratamiento);
    Paseo::tecla(Qt::Key_Tab);
    for (QComboBox* c : {w->cboTrata1, w->cboTratamientoCurativa}) {
        EXPECT_EQ(c->currentIndex(), -1) << c->objectName().toStdString();
        EXPECT_TRUE(c->currentText().isEmpty()) << c->objectName().toStdString();
        EXPECT_GE(c->findText(QStringLiteral("Suero oral ")), 0) << c->objectName().toStdString();
    }
    Paseo::clic(w->cboTrata1);
    Paseo::escribir(QStringLiteral("Suero oral "));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::clic(w->cboTratamientoCurativa);
    Paseo::escribir(QStringLiteral("Vacuna"));
    Paseo::tecla(Qt::Key_Tab);
    EXPECT_EQ(w->cboTrata1->currentText(), QStringLiteral("Suero oral "));
    EXPECT_EQ(w->cboTratamientoCurativa->currentText(), QStringLiteral("Vacuna"));
    Paseo::captura(QStringLiteral("frmDatosGeneral-salud"), w);

    p.responder(QStringLiteral("El diagnóstico Cojera  no existe. Desea crearlo?."), QStringLiteral("Sí"));
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->lblGrabar->text(), QStringLiteral("El animal Oveja1 fue grabado correctamente"));
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(p.DescripcionTratamiento || ' ' || a.Valor, ', ') FROM PreventivaAplicada a "
                                 "JOIN ListaPreventiva p ON p.IDPreventiva = a.IDPreventiva WHERE a.IDAnimal = 1"))
                  .toString(),
              QStringLiteral("Vacuna 2, Suero oral  1"));
    EXPECT_EQ(uno(QStringLiteral("SELECT d.Descripcion FROM Curativa c JOIN ListaDiagnosticos d ON d.IDDiagnostico = c.IDDiagnostico "
                                 "WHERE c.IDAnimal = 1 AND c.Tratamiento = 'Entrada múltiple'"))
                  .toString(),
              QStringLiteral("Cojera "));
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT SUM(Cantidad) FROM SalidasKardex WHERE IDElemento = 40")).toDouble(), 3.0);
    // The curative frame emptied, the preventive one kept for the next animal.
    EXPECT_TRUE(w->cboDiagnostico->currentText().isEmpty());
    // Only the list the diagnosis was created in is filled again.
    EXPECT_GE(w->cboDiagnostico->findText(QStringLiteral("Cojera ")), 0);
    EXPECT_LT(w->cboDiagnostico1->findText(QStringLiteral("Cojera ")), 0);
    EXPECT_EQ(w->cboTratamiento->currentText(), QStringLiteral("Vacuna"));
    EXPECT_EQ(w->txtValor->text(), QStringLiteral("2"));
    // Cleared for the next animal with a normal birth chosen.
    EXPECT_EQ(w->cboTipoParto->currentData().toInt(), 1);
    EXPECT_EQ(w->cboTipoParto->currentText(), QStringLiteral("Parto Normal"));

    // Blanks alone are a typed text too: offered and created as typed.
    p.responder(QStringLiteral("Si desea crear un evento, oprima SI."), QStringLiteral("Sí"));
    ASSERT_TRUE(w->cboTrata2->currentText().isEmpty());
    Paseo::clic(w->cboTrata2);
    Paseo::escribir(QStringLiteral("  "));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = '  '")).toInt(), 1);

    // A treatment typed as one withdrawn from the lists is a new one: a row
    // of its own beside the withdrawn one.
    conexion().execute(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento, Activo) VALUES ('Retirada', 0)"));
    p.responder(QStringLiteral("Si desea crear un evento, oprima SI."), QStringLiteral("Sí"));
    ASSERT_TRUE(w->cboTrata3->isEnabled());
    Paseo::clic(w->cboTrata3);
    Paseo::escribir(QStringLiteral("Retirada"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = 'Retirada'")).toInt(), 2);
}

// A curative line that passes its own stock check but finds the product
// taken by the preventive line of the same save: its box, and it is left
// out; the preventive line and the save stand.
TEST(PaseoRegistroMultiple, UnaLineaQueElInventarioYaNoCubreSeDiceYSeDeja)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("SaludSinExistencia.fin"));
    const QDate hoy = Reloj::Hoy();
    hembraPresente(1, QStringLiteral("Oveja1"), hoy);
    conexion().execute(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (40, 'Vacuna')"));
    conexion().execute(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (40, ?, 3, 30)"),
                       {hoy.addMonths(-1)});
    conexion().execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'GrabarMovimientosKardex'"));
    conexion().execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('GrabarMovimientosKardex', 'SI')"));
    CParametrosVarios::LiberarInstancia();

    frmDatosGeneral* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    teclearEnSelector(w, QStringLiteral("O"));
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));

    Paseo::clic(w->chkActivarPreventiva);
    Paseo::clic(w->cboTratamiento);
    Paseo::escribir(QStringLiteral("vacuna"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("2"));
    Paseo::clic(w->chkActivarCurativa);
    Paseo::clic(w->cboDiagnostico);
    Paseo::escribir(QStringLiteral("Cojera"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("Vacuna"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("2"));
    ASSERT_EQ(w->txtValorCurativa0->text(), QStringLiteral("2"));

    p.responder(QStringLiteral("El diagnóstico Cojera no existe. Desea crearlo?."), QStringLiteral("Sí"));
    p.responder(QStringLiteral("No puede sacar 2 unidad(es) de Vacuna, pues hay 1 unidad(es) disponible(s) en la fecha ")
                + hoy.toString(QStringLiteral("yyyy-MM-dd")) + u'.');
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->lblGrabar->text(), QStringLiteral("El animal Oveja1 fue grabado correctamente"));
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Valor) FROM PreventivaAplicada WHERE IDAnimal = 1")).toString(), "2");
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Curativa WHERE IDAnimal = 1")).toInt(), 0);
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT SUM(Cantidad) FROM SalidasKardex WHERE IDElemento = 40")).toDouble(), 2.0);
}

// A refused save keeps the curative line as typed: a diagnosis of a
// no-break space, declined at the question, and a treatment the list lacks.
TEST(PaseoRegistroMultiple, UnaGrabacionRechazadaDejaLaCurativaComoSeTecleo)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("CurativaRechazada.fin"));
    const QDate hoy = Reloj::Hoy();
    hembraPresente(1, QStringLiteral("Oveja1"), hoy);
    frmDatosGeneral* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    teclearEnSelector(w, QStringLiteral("O"));
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));

    const QString duro(QChar(0xA0));
    Paseo::clic(w->chkActivarCurativa);
    // The tick opens the frame whole, its second line too.
    for (QWidget* c : std::initializer_list<QWidget*>{w->cboDiagnostico1, w->cboTratamientoCurativa1, w->txtValorCurativa1})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    Paseo::clic(w->cboDiagnostico);
    Paseo::escribir(duro);
    Paseo::tecla(Qt::Key_Tab);
    Paseo::escribir(QStringLiteral("Yodo"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_EQ(w->cboDiagnostico->currentText(), duro);

    p.responder(QStringLiteral("El diagnóstico ") + duro + QStringLiteral(" no existe. Desea crearlo?."), QStringLiteral("No"));
    p.responder(QStringLiteral("Errores al grabar el animal OVEJA1\r\n\r\nDebe seleccionar al menos un diagnóstico.\r\n"));
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM ListaDiagnosticos WHERE Descripcion = ?"), {duro}).toInt(), 0);
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));
    EXPECT_EQ(w->cboDiagnostico->currentText(), duro);
    EXPECT_EQ(w->cboTratamientoCurativa->currentText(), QStringLiteral("Yodo"));
    EXPECT_EQ(w->txtValorCurativa0->text(), QStringLiteral("0"));
}

// An exit to a destination typed in its list: Yes creates it, selects it
// and opens the destinations tab, and the sale is saved to it; No keeps
// the text, creates nothing and leaves the sale without a destination.
TEST(PaseoRegistroMultiple, DestinoEscritoEnLaSalida)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("SalidaMultiple.fin"));
    const QDate hoy = Reloj::Hoy();
    conexion().execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, FechaIngresoGranja, "
                                      "Nacimiento) VALUES (1, 'Oveja1', -1, -1, 0, ?, ?), (2, 'Cabra2', -1, -1, 0, ?, ?)"),
                       {hoy.addYears(-2), hoy.addYears(-2), hoy.addYears(-2), hoy.addYears(-2)});
    conexion().execute(QStringLiteral("INSERT INTO ListaDestino (Descripcion) VALUES ('Feria')"));
    frmDatosGeneral* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    // The animal typed into its list, a sale.
    const auto elegirVenta = [w](const QString& animal) {
        w->cboIdentifica->setFocus();
        QTest::qWait(QApplication::keyboardInputInterval() + 100);  // a new search in the list
        Paseo::escribir(animal.left(1));
        Paseo::asentar();
        ASSERT_EQ(w->lblNombre->text(), animal);
        if (!w->chkActivarSalida->isChecked())
            Paseo::clic(w->chkActivarSalida);
        w->cboMotivo->setFocus();
        Paseo::escribir(QStringLiteral("V"));
        ASSERT_EQ(w->cboMotivo->currentText(), QStringLiteral("Venta"));
        Paseo::tecla(Qt::Key_Tab);
        ASSERT_EQ(Paseo::foco(), w->cboDestino);
    };

    // No: the name stays typed, blanks and all, nothing is created, the sale
    // has no destination.
    elegirVenta(QStringLiteral("Oveja1"));
    Paseo::escribir(QStringLiteral("Otro Cliente "));
    p.responder(QStringLiteral("No seleccionó un elemento de la lista. ¿Desea crear el Destino/Cliente Otro Cliente ?"),
                QStringLiteral("No"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->cboDestino->currentText(), QStringLiteral("Otro Cliente "));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM ListaDestino")).toInt(), 1);
    p.responder(QStringLiteral("Debe seleccionar un destino para la salida."));
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM SalidaAnimales")).toInt(), 0);
    // The refused save leaves the typed name where it was.
    EXPECT_EQ(w->cboDestino->currentText(), QStringLiteral("Otro Cliente "));

    // Yes: created through its owner, selected, its tab open; the sale goes to it.
    Paseo::clic(w->cmdLimpiar);
    elegirVenta(QStringLiteral("Cabra2"));
    Paseo::escribir(QStringLiteral("Comprador Nuevo"));
    p.responder(QStringLiteral("No seleccionó un elemento de la lista. ¿Desea crear el Destino/Cliente Comprador Nuevo?"),
                QStringLiteral("Sí"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    const qint64 nuevo = uno(QStringLiteral("SELECT IDDestino FROM ListaDestino WHERE Descripcion = 'Comprador Nuevo'")).toLongLong();
    EXPECT_GT(nuevo, 0);
    EXPECT_FALSE(uno(QStringLiteral("SELECT GuidListaDestino FROM ListaDestino WHERE IDDestino = ?"), {nuevo}).toString().isEmpty());
    EXPECT_EQ(w->cboDestino->currentText(), QStringLiteral("Comprador Nuevo"));
    EXPECT_EQ(w->cboDestino->currentData().toLongLong(), nuevo);
    auto* datos = WindowManager::instancia().ventana<frmDatos>(frmDatos::kNombreVentana);
    ASSERT_NE(datos, nullptr);
    EXPECT_TRUE(datos->isVisible());
    EXPECT_EQ(datos->TabActual(), QStringLiteral("Destinos"));
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    Paseo::asentar();
    EXPECT_EQ(w->lblGrabar->text(), QStringLiteral("El animal Cabra2 fue grabado correctamente"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Destino FROM SalidaAnimales WHERE IDAnimal = 2")).toLongLong(), nuevo);

    // A name typed that a destination already has is still a text typed:
    // asked, and Yes creates nothing but picks the one there is.
    WindowManager::instancia().mdiArea()->setActiveSubWindow(WindowManager::marco(w));
    Paseo::clic(w->cmdLimpiar);
    elegirVenta(QStringLiteral("Oveja1"));
    Paseo::escribir(QStringLiteral("Feria"));
    p.responder(QStringLiteral("No seleccionó un elemento de la lista. ¿Desea crear el Destino/Cliente Feria?"),
                QStringLiteral("Sí"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    const qint64 feria = uno(QStringLiteral("SELECT IDDestino FROM ListaDestino WHERE Descripcion = 'Feria'")).toLongLong();
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM ListaDestino")).toInt(), 2);
    EXPECT_EQ(w->cboDestino->currentData().toLongLong(), feria);
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    Paseo::asentar();
    EXPECT_EQ(uno(QStringLiteral("SELECT Destino FROM SalidaAnimales WHERE IDAnimal = 1")).toLongLong(), feria);
}

// The event's date moved back to the day of the last weighing shown: the
// gain over no days is a division the central handler hears under the gain
// display; gone on from, the gain shown before stays.
TEST(PaseoRegistroMultiple, UnaGananciaSinDiasVaAlManejador)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("GananciaSinDias.fin"));
    const QDate hoy = Reloj::Hoy();
    hembraPresente(1, QStringLiteral("Oveja1"), hoy);
    conexion().execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (1, ?, 40)"), {hoy.addDays(-10)});
    frmDatosGeneral* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    p.responder(QStringLiteral("Es necesario que defina el puerto asociado a la bascula."), QStringLiteral("Aceptar"));
    Paseo::clic(w->chkActivarControlPeso);
    ASSERT_TRUE(p.esperarRespuestas());
    teclearEnSelector(w, QStringLiteral("O"));
    ASSERT_EQ(w->lblUltPesaje->text(), QStringLiteral("40.0"));
    Paseo::clic(w->txtKgs);
    Paseo::escribir(QStringLiteral("45"));
    ASSERT_EQ(w->lblGDPActual->text(), QStringLiteral("0.5"));
    conexion().execute(QStringLiteral("DELETE FROM RegistroErrores"));

    Paseo::clic(w->dpFecha);
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    Paseo::escribir(hoy.addDays(-10).toString(QStringLiteral("ddMMyyyy")));
    Paseo::clic(w->txtKgs);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->dpFecha->date(), hoy.addDays(-10));
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Objeto || '.' || Procedimiento || ' ' || Numero) FROM RegistroErrores"))
                  .toString(),
              QStringLiteral("frmDatosGeneral.txtKgs_Change 11"));
    EXPECT_EQ(w->lblGDPActual->text(), QStringLiteral("0.5"));
}

// A list the file will not give is told under its filler; going on opens
// the window with that list empty and the others filled.
TEST(PaseoRegistroMultiple, UnaListaQueNoSeLeeSeDiceYLaVentanaAbre)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("ListaFallida.fin"));
    conexion().execute(QStringLiteral("INSERT INTO ListaEmpleados (Nombre) VALUES ('Pedro')"));
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(conexion(), QStringLiteral("ListaEmpleados"));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        p.pulsar(521);
        ASSERT_TRUE(Paseo::esperar([] { return ventanaRegistro() != nullptr; }));
        ASSERT_TRUE(p.esperarRespuestas());
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmDatosGeneral.CargarComboGeneral")});
    frmDatosGeneral* w = ventanaRegistro();
    EXPECT_EQ(w->cboInseminador->count(), 0);
    EXPECT_GT(w->cboTipoParto->count(), 0);
    EXPECT_EQ(w->cboIdentifica->itemText(0), QStringLiteral("       (Nuevo)"));
}

// A double click on the animal's name opens its record, as "..." does.
TEST(PaseoRegistroMultiple, DobleClicEnElNombreAbreLaFicha)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("FichaMultiple.fin"));
    const QDate hoy = Reloj::Hoy();
    hembraPresente(7, QStringLiteral("Oveja7"), hoy);
    frmDatosGeneral* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);
    teclearEnSelector(w, QStringLiteral("O"));
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Oveja7"));

    const QString ficha = QStringLiteral("frmAnimal");
    WindowManager::instancia().descargar(ficha);
    basDatos::lIDAnimalFicha = 0;
    QTest::mouseDClick(w->lblNombre, Qt::LeftButton, {}, w->lblNombre->rect().center());
    ASSERT_TRUE(Paseo::esperar([&] { return WindowManager::instancia().estaCargada(ficha); }));
    EXPECT_EQ(basDatos::lIDAnimalFicha, 7);
    WindowManager::instancia().descargar(ficha);
}


// With no animal on the window, "..." opens the record on a new animal.
TEST(PaseoRegistroMultiple, SinAnimalLosPuntosAbrenLaFichaDeUnAnimalNuevo)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("FichaNueva.fin"));
    hembraPresente(7, QStringLiteral("Oveja7"), Reloj::Hoy());
    frmDatosGeneral* w = abrirRegistro(p);
    ASSERT_NE(w, nullptr);

    const QString ficha = QString::fromLatin1(frmAnimal::kNombre);
    auto abrirConPuntos = [&] {
        WindowManager::instancia().descargar(ficha);
        QTest::mouseClick(w->cmdVerAnimal, Qt::LeftButton, {}, w->cmdVerAnimal->rect().center());
        frmAnimal* f = nullptr;
        const bool abierta = Paseo::esperar([&] {
            f = qobject_cast<frmAnimal*>(WindowManager::instancia().ventana(ficha));
            return f && f->isVisible();
        });
        return abierta ? f : nullptr;
    };

    frmAnimal* f = abrirConPuntos();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cboIdentifica()->currentIndex(), 0);
    WindowManager::instancia().descargar(ficha);
}

}  // namespace
