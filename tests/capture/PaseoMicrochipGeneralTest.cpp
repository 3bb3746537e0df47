// Walk: "Entrada Múltiple" from the ribbon's reader group: a tag read loads
// the ewe, the weighing box clicked opens the scale, whose reading fills the
// weight; "Grabar" writes it. The next tag loads another ewe, and closing
// with her weighing empty shows the reasons and asks before leaving.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "capture/frmMicrochipGeneral.h"
#include "core/CParametrosVarios.h"
#include "core/PuertosSerie.h"
#include "core/Reloj.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

// Ribbon command number handed to pulsar; both tests open the reader window through it.
constexpr int kEntradaMultipleLector = 1415;

// Asks whether the window is loaded before fetching it, and gives null when it is not. The tests
// below rely on that null as the sign that a close went through. Being loaded does not mean being
// shown, so the waits for opening check isVisible as well.
frmMicrochipGeneral* ventanaLector()
{
    auto& wm = WindowManager::instancia();
    const QString nombre = QString::fromLatin1(frmMicrochipGeneral::kNombre);
    return wm.estaCargada(nombre) ? qobject_cast<frmMicrochipGeneral*>(wm.ventana(nombre)) : nullptr;
}

// The steps form one chain on one farm: Oveja1 is read, weighed and saved, then Oveja2 is refused
// twice and finally saved on closing. Each step starts from the state the previous one left, so
// moving or removing one changes what the later checks see.
TEST(PaseoMicrochipGeneral, LaEtiquetaCargaLaOvejaLaBasculaPesaYGrabarLoEscribe)
{
    // One simulator for each serial device. Both are declared before the Paseo, so they are
    // destroyed after it and their ports outlast the program's windows.
    SimuladorLector lector;
    SimuladorLector bascula;
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("MultipleLector.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = Reloj::Hoy();
    // Deleted first, so that whatever the template holds, each setting ends with just the row
    // inserted next: port 7 for the tag reader, port 8 for the scale.
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre IN ('PuertoSensor', 'PuertoBascula')"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7'), ('PuertoBascula', '8')"));
    // The chips are stored with a blank after the first three digits, while the reader sends
    // fifteen digits in a row. The four dates bound are birth and entry for each of the two ewes.
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, "
                             "NumeroMicrochip) VALUES (1, 'Oveja1', -1, -1, 0, 0, ?, ?, '982 000000000001'), "
                             "(2, 'Oveja2', -1, -1, 0, 0, ?, ?, '982 000000000002')"),
              {hoy.addYears(-2), hoy.addYears(-2), hoy.addYears(-2), hoy.addYears(-2)});
    // The earlier weighing from which the last weight and the daily gain are checked below.
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (1, ?, 40)"), {hoy.addDays(-10)});
    // The settings were changed by direct SQL, so the shared settings object is dropped before the
    // window needs them.
    CParametrosVarios::LiberarInstancia();
    // The routes have to be in place before the ribbon button is pressed, because the window is
    // expected to have its reader open as soon as it shows.
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, lector.ruta()));
    ASSERT_TRUE(PuertosSerie::AsignarRuta(8, bascula.ruta()));

    p.pulsar(kEntradaMultipleLector);
    ASSERT_TRUE(Paseo::esperar([] { return ventanaLector() && ventanaLector()->isVisible(); }));
    frmMicrochipGeneral* w = ventanaLector();
    ASSERT_TRUE(w->lector().abierto());

    // One tag sent in two pieces: "982000" has no line end, so nothing is complete until
    // "000000001" and its CR LF arrive. The joined 982000000000001 is shown as "982 000000000001".
    lector.Enviar("982000", 30);
    lector.Enviar("000000001\r\n", 200);
    EXPECT_EQ(w->txtMicrochip->text(), QStringLiteral("982 000000000001"));
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));
    EXPECT_EQ(w->lblUltPesaje->text(), QStringLiteral("40.0"));

    Paseo::clic(w->chkActivarControlPeso);
    ASSERT_TRUE(w->bascula().abierta());
    bascula.Enviar("45\r\n", 200);
    EXPECT_EQ(w->txtKgs->text(), QStringLiteral("45"));
    // Gain per day since the last weighing: (45 - 40) kg / 10 days = 0.5.
    EXPECT_EQ(w->lblGDPActual->text(), QStringLiteral("0.5"));
    Paseo::captura(QStringLiteral("frmMicrochipGeneral"), w);

    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    Paseo::asentar();
    EXPECT_EQ(w->lblGrabar->text(), QStringLiteral("El animal Oveja1 fue grabado correctamente"));
    // Only the first ten characters of the stored date are compared, so a time part would not
    // matter. The date also keeps the 40 kg row of ten days ago out of the result.
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = ?"),
                              {db::dateText(hoy)})
                         .toDouble(),
                     45.0);
    EXPECT_TRUE(w->txtMicrochip->text().isEmpty()) << "cleared for the next tag";
    EXPECT_TRUE(w->lblNombre->text().isEmpty());

    // The next ewe, her weight missing: "Grabar" shows why. A tag read while
    // that box waits is held until it closes, then tries the save again.
    lector.Enviar("982000000000002\r\n", 200);
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Oveja2"));
    const QString sinPeso = QStringLiteral("Errores al grabar el animal OVEJA2\r\n\r\nDebe capturar el peso para continuar.");
    // Set up before "Grabar" is clicked, since it has to act while the box is open. It sends a
    // tag, checks that neither the messages nor the ewe changed, and only then closes the box.
    p.alAparecer(QStringLiteral("why Oveja2 was not saved"), [&](QWidget* caja) {
        EXPECT_TRUE(paseo::textoDe(caja).startsWith(sinPeso));
        const qsizetype vistos = p.mensajes().size();
        lector.Enviar("982000000000001\r\n", 300);
        EXPECT_EQ(p.mensajes().size(), vistos) << "no second box over the first";
        EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Oveja2"));
        Paseo::clicBoton(QStringLiteral("Aceptar"), caja);
    });
    // Answers the second box. The first is closed by the callback above; the held tag then tries
    // the save again and is refused for the same reason.
    p.responder(sinPeso);
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Oveja2")) << "the held tag was dropped by the refused save";

    // Closing tries the save, then asks.
    p.responder(QStringLiteral("Errores al grabar el animal OVEJA2\r\n\r\nDebe capturar el peso para continuar."));
    p.responder(QStringLiteral("¿Desea salir de todos modos?"), QStringLiteral("No"));
    w->parentWidget()->close();
    ASSERT_TRUE(p.esperarRespuestas());
    // The same pointer shows that "No" kept this very window, not a new one.
    ASSERT_EQ(ventanaLector(), w);
    EXPECT_TRUE(w->lector().abierto()) << "a window kept open keeps its reader";

    // Typed by keys, the weight saves on closing without a question.
    Paseo::clic(w->txtKgs);
    Paseo::escribir(QStringLiteral("52"));
    w->parentWidget()->close();
    // From here the window is gone and w must not be used; the check that follows goes to the
    // database.
    EXPECT_TRUE(Paseo::esperar([] { return ventanaLector() == nullptr; }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = 2")).toDouble(), 52.0);

    // The routes are not tied to any object of this test, so they are cleared before the
    // simulators behind them go away.
    PuertosSerie::AsignarRuta(7, QString());
    PuertosSerie::AsignarRuta(8, QString());
}

// The reader window has no handlers on the service type, the exit reason
// and the chip box: a type chosen leaves the sire list as it was filled
// (every breeding male, straws too), a reason leaves every exit field
// enabled and the destination as it stood, a chip typed stays in its box.
TEST(PaseoMicrochipGeneral, TipoDeServicioYMotivoDeSalidaNoCambianNada)
{
    SimuladorLector lector;
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("MultipleLectorListas.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = Reloj::Hoy();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
    // ?1 is one numbered parameter used six times, so a single date is bound for all three
    // animals. Carnero and the straw Pajilla1 are breeding males; Oveja1 is female and stays out
    // of the sire list.
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, "
                             "NumeroMicrochip) VALUES (1, 'Oveja1', -1, -1, 0, 0, ?1, ?1, '982 000000000001'), "
                             "(2, 'Carnero', 0, -1, 0, -1, ?1, ?1, NULL), (3, 'Pajilla1', 0, -1, -1, -1, ?1, ?1, NULL)"),
              {hoy.addYears(-2)});
    c.execute(QStringLiteral("INSERT INTO ListaDestino (Descripcion) VALUES ('Feria')"));
    CParametrosVarios::LiberarInstancia();
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, lector.ruta()));

    p.pulsar(kEntradaMultipleLector);
    ASSERT_TRUE(Paseo::esperar([] { return ventanaLector() && ventanaLector()->isVisible(); }));
    frmMicrochipGeneral* w = ventanaLector();
    lector.Enviar("982000000000001\r\n", 200);
    ASSERT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));
    // Reads the list afresh on each call, so the same check can be made before and after a service
    // type is chosen.
    const auto toros = [w] {
        QStringList r;
        for (int i = 0; i < w->cboToro->count(); ++i)
            r << w->cboToro->itemText(i);
        return r;
    };
    ASSERT_EQ(toros(), (QStringList{QStringLiteral("Carnero"), QStringLiteral("Pajilla1")}));

    Paseo::clic(w->chkActivarCaloresServicios);
    w->cboTipoServicio->setFocus();
    Paseo::escribir(QStringLiteral("M"));
    // Proves that the key really chose a type; without it the next check would also pass with
    // nothing chosen.
    ASSERT_EQ(w->cboTipoServicio->currentText(), QStringLiteral("Monta natural"));
    EXPECT_EQ(toros(), (QStringList{QStringLiteral("Carnero"), QStringLiteral("Pajilla1")})) << "the straw stays";

    Paseo::clic(w->chkActivarSalida);
    ASSERT_EQ(w->cboDestino->currentText(), QStringLiteral("Feria"));
    w->cboMotivo->setFocus();
    Paseo::escribir(QStringLiteral("M"));
    ASSERT_EQ(w->cboMotivo->currentText(), QStringLiteral("Muerte"));
    EXPECT_EQ(w->cboDestino->currentText(), QStringLiteral("Feria"));
    // The list type is spelled out because combo boxes and text boxes have different pointer
    // types, from which no common one would be deduced.
    for (QWidget* campo : std::initializer_list<QWidget*>{w->cboDestino, w->txtValorSalida, w->txtFactura, w->txtGuiaMovilizacion,
                                                          w->cboCausaMuerte, w->txtActaDefuncion})
        EXPECT_TRUE(campo->isEnabled()) << campo->objectName().toStdString();

    // The chip box takes what is typed into it, and nothing follows: the
    // animal stays the one read, nothing is asked or written.
    const qsizetype vistos = p.mensajes().size();
    const qint64 servicios = c.scalar(QStringLiteral("SELECT COUNT(*) FROM CaloresServicios")).toLongLong();
    Paseo::clic(w->txtMicrochip);
    // Selects the chip that was read, so the typed digits replace it instead of being added to it.
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(QStringLiteral("982000000000009"));
    EXPECT_EQ(w->txtMicrochip->text(), QStringLiteral("982000000000009"));
    EXPECT_EQ(w->lblNombre->text(), QStringLiteral("Oveja1"));
    EXPECT_EQ(p.mensajes().size(), vistos);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM CaloresServicios")).toLongLong(), servicios);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = 1")).toString(),
              QStringLiteral("982 000000000001"));

    // Emptied before closing, because closing with an animal loaded tries to save it and can ask
    // questions, and no answer is queued here.
    Paseo::clic(w->cmdLimpiar);
    w->parentWidget()->close();
    EXPECT_TRUE(Paseo::esperar([] { return ventanaLector() == nullptr; }));
    PuertosSerie::AsignarRuta(7, QString());
}

}  // namespace
