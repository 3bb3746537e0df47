// Walk through the multi-event window: the animal picked by typing its
// name in the list, the weighing and body-condition frames ticked with
// clicks and filled with keys, "Grabar" pressed; then a refused save with
// every line in one box, and closing with an animal still pending.

#include "PaseoEntrada.h"

#include "core/Reloj.h"
#include "animals/frmDetalleParto.h"
#include "entry/frmDatosGeneral.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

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

TEST(PaseoRegistroMultiple, PesoYCondicionDeUnAnimalGrabados)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Multiple.fin"));
    const QDate hoy = Reloj::Hoy();
    conexion().execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, FechaIngresoGranja, "
                                      "Nacimiento) VALUES (1, 'Oveja1', -1, -1, 0, ?, ?), (2, 'Carnero', 0, -1, 0, ?, ?)"),
                       {hoy.addYears(-2), hoy.addYears(-2), hoy.addYears(-2), hoy.addYears(-2)});
    conexion().execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (1, ?, 40)"), {hoy.addDays(-10)});

    p.pulsar(521);
    ASSERT_TRUE(Paseo::esperar([] { return ventanaRegistro() != nullptr; }));
    frmDatosGeneral* w = ventanaRegistro();
    ASSERT_EQ(w->cboIdentifica->itemText(0), QStringLiteral("       (Nuevo)"));

    // The animal typed into the list.
    Paseo::clic(w->chkActivarControlPeso);
    w->cboIdentifica->setFocus();
    Paseo::asentar();
    Paseo::escribir(QStringLiteral("O"));
    Paseo::asentar();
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

// Ticking the birth opens the birth detail on a normal birth; the young
// typed there become an animal with the save.
TEST(PaseoRegistroMultiple, PartoConSuCria)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("PartoMultiple.fin"));
    const QDate hoy = Reloj::Hoy();
    conexion().execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, FechaIngresoGranja, "
                                      "Nacimiento) VALUES (1, 'Oveja1', -1, -1, 0, ?, ?)"),
                       {hoy.addYears(-2), hoy.addYears(-2)});
    conexion().execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (1, 0, 0)"));
    p.pulsar(521);
    ASSERT_TRUE(Paseo::esperar([] { return ventanaRegistro() != nullptr; }));
    frmDatosGeneral* w = ventanaRegistro();
    w->cboIdentifica->setFocus();
    Paseo::asentar();
    Paseo::escribir(QStringLiteral("O"));
    Paseo::asentar();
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
}

}  // namespace
