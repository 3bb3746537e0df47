// Walk: the animals' tracks, from the ribbon's "Recorridos": the collared
// animals ticked in the check list, their fixes drawn in their colours.

#include "core/ControlErrores.h"
#include "support/FincaPrueba.h"
#include "support/LugaresTwips.h"
#include "support/Paseo.h"

#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/grid/Twips.h"
#include "core/ui/WindowManager.h"
#include "paddocks/LienzoMapa.h"
#include "paddocks/basPoligonoAnimal.h"
#include "paddocks/frmCoordenadasAnimal.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using paseo::Paseo;

constexpr int kRecorridos = 951;

// The program's clock held at one moment, far from the machine's day.
struct RelojFijo {
    explicit RelojFijo(const QDateTime& momento) { Reloj::Fijar(momento); }
    ~RelojFijo() { Reloj::Liberar(); }
};

TEST(PaseoRecorridos, LosAnimalesElegidosDibujanSusFijosDelIntervalo)
{
    const QDateTime ahora(QDate(2021, 6, 10), QTime(15, 30, 0));
    const RelojFijo reloj(ahora);
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Recorridos.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (3, 'Loma', 0, -1)"));
        for (const auto& [lon, lat] : {std::pair{-74.001, 4.001}, {-74.000, 4.001}, {-74.000, 4.000}, {-74.001, 4.000}, {-74.001, 4.001}})
            c->execute(QStringLiteral("INSERT INTO PotreroPoligono (IDPotrero, Longitud, Latitud) VALUES (3, ?, ?)"), {lon, lat});
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (1, 'Brisa', -1, -1), "
                                  "(2, 'Canela', -1, -1), (3, 'Sin collar', -1, -1)"));
        c->execute(QStringLiteral("INSERT INTO GraviloImei (IDAnimal, Imei, TipoDispositivo) VALUES (1, 'a', 1), (2, 'b', 1)"));
        const QDateTime ayer(ahora.date().addDays(-1), QTime(10, 0));
        c->execute(QStringLiteral("INSERT INTO GraviloGps (IDAnimal, FechaHora, Latitud, Longitud, Procesado) VALUES "
                                  "(1, ?, 4.0005, -74.0005, 0), (1, ?, 4.0002, -74.0008, 0), (2, ?, 4.0008, -74.0002, 0), "
                                  "(1, ?, 4.0005, -74.0005, 0)"),
                   {ayer, ayer.addSecs(600), ayer, QDateTime(ahora.date().addDays(-30), QTime(10, 0))});
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    p.pulsar(kRecorridos);
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmCoordenadasAnimal>(QStringLiteral("frmCoordenadasAnimal"));
    ASSERT_NE(w, nullptr);
    // The pickers start at midnight a week before the program's now, and at now.
    EXPECT_EQ(w->Inicio(), QDateTime(QDate(2021, 6, 3), QTime(0, 0)));
    EXPECT_EQ(w->Fin(), ahora);
    EXPECT_EQ(w->PuntosDibujados(), 0);
    QStringList rotulos;
    for (const QLabel* l : w->findChildren<QLabel*>())
        rotulos << l->text();
    for (const char* r : {"Animal", "Fecha inicio período", "Fecha fin período", "Polígono de Geo-posición", "Zoom"})
        EXPECT_TRUE(rotulos.contains(QString::fromUtf8(r))) << r;
    // Zoom and panning sit on the map itself.
    for (const char* b : {"cmdZoomMas", "cmdZoomMenos", "cmdArriba", "cmdCentrar", "cmdAbajo"})
        EXPECT_NE(w->picMapaPotrero()->findChild<QPushButton*>(QString::fromLatin1(b)), nullptr) << b;

    auto* elegir = w->findChild<QPushButton*>(QStringLiteral("cmdSeleccionAnimales"));
    ASSERT_NE(elegir, nullptr);
    Paseo::clic(elegir);
    Paseo::asentar();
    frmSeleccionAnimales* lista = w->seleccion();
    ASSERT_NE(lista, nullptr);
    EsperarTamanoFijoTwips(lista, 4590, 4605);  // a fixed dialog
    ASSERT_EQ(lista->lstAnimalGps()->count(), 2);  // only the collared ones, by name
    EXPECT_TRUE(lista->lstAnimalGps()->item(0)->text().startsWith(QStringLiteral("Brisa")));
    EXPECT_EQ(lista->lstAnimalGps()->item(0)->foreground().color(),
              LienzoMapa::ColorEmpaquetado(basPoligonoAnimal::ObtenerColorAnimal(1)));
    Paseo::clic(lista->chkTodos());
    EXPECT_EQ(lista->ObtenerCadenaIds(), QStringLiteral("1,2"));
    // No cancel or default button: Esc and Enter leave the list as it is.
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    EXPECT_TRUE(lista->isVisible());
    EXPECT_TRUE(w->IdsAnimales.isEmpty());
    Paseo::clic(lista->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    Paseo::asentar();
    EXPECT_EQ(w->IdsAnimales, QStringLiteral("1,2"));
    EXPECT_EQ(w->PuntosDibujados(), 3);  // the fix of a month ago is outside the week
    // The paddock under the pointer is named; a name that cannot be read
    // goes to the central handler, and going on leaves the label as it was.
    QWidget* plano = w->picMapaPotrero();
    QTest::mouseMove(plano, plano->rect().center());
    auto* nombre = w->findChild<QLabel*>(QStringLiteral("lblNombrePotrero"));
    ASSERT_NE(nombre, nullptr);
    EXPECT_EQ(nombre->text(), QStringLiteral("Loma"));
    {
        auto& c = fincaprueba::conexion();
        c.execute(QStringLiteral("ALTER TABLE Potreros RENAME TO PotrerosApartados"));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        QTest::mouseMove(plano, plano->rect().center() + QPoint(1, 1));
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(nombre->text(), QStringLiteral("Loma"));
        c.execute(QStringLiteral("ALTER TABLE PotrerosApartados RENAME TO Potreros"));
    }
    // Closed, the check list is loaded again: no ticks, and the animals
    // collared since are in it.
    Paseo::clic(lista->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
    Paseo::asentar();
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO GraviloImei (IDAnimal, Imei, TipoDispositivo) VALUES (3, 'c', 1)"));
    Paseo::clic(elegir);
    Paseo::asentar();
    lista = w->seleccion();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->lstAnimalGps()->count(), 3);
    EXPECT_EQ(lista->ObtenerCadenaIds(), QString());
    EXPECT_FALSE(lista->chkTodos()->isChecked());
    Paseo::clic(lista->chkTodos());
    // Left open, it outlives the track window and serves the next one with
    // its ticks.
    Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    EXPECT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QStringLiteral("frmCoordenadasAnimal")); }));
    p.pulsar(kRecorridos);
    Paseo::asentar();
    auto* segunda = WindowManager::instancia().ventana<frmCoordenadasAnimal>(QStringLiteral("frmCoordenadasAnimal"));
    ASSERT_NE(segunda, nullptr);
    Paseo::clic(segunda->findChild<QPushButton*>(QStringLiteral("cmdSeleccionAnimales")));
    Paseo::asentar();
    EXPECT_EQ(segunda->seleccion(), lista);
    ASSERT_NE(segunda->seleccion(), nullptr);
    EXPECT_EQ(segunda->seleccion()->ObtenerCadenaIds(), QStringLiteral("1,2,3"));
    Paseo::clic(segunda->seleccion()->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    Paseo::asentar();
    EXPECT_EQ(segunda->IdsAnimales, QStringLiteral("1,2,3"));
    Paseo::clic(segunda->seleccion()->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
    Paseo::clic(segunda->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    EXPECT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QStringLiteral("frmCoordenadasAnimal")); }));
    EXPECT_EQ(basPoligonoAnimal::ObtenerColorAnimal(1), basPoligonoAnimal::ObtenerColorAnimal(1));
    {
        // Made at its designed inner size, 14655 x 7680 twips.
        frmCoordenadasAnimal nueva;
        EXPECT_EQ(nueva.size(), QSize(Twips::toPixels(14655), Twips::toPixels(7680)));
    }

    // A check list whose animals cannot be read goes to the handler under its
    // load; going on leaves it empty.
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("ALTER TABLE GraviloImei RENAME TO GraviloImeiApartada"));
    p.pulsar(kRecorridos);
    Paseo::asentar();
    auto* otra = WindowManager::instancia().ventana<frmCoordenadasAnimal>(QStringLiteral("frmCoordenadasAnimal"));
    ASSERT_NE(otra, nullptr);
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    Paseo::clic(otra->findChild<QPushButton*>(QStringLiteral("cmdSeleccionAnimales")));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Procedimiento || '/' || Objeto || '/' || Paso FROM RegistroErrores "
                                      "ORDER BY rowid DESC LIMIT 1"))
                  .toString(),
              QStringLiteral("Form_Load/frmSeleccionAnimales/1"));
    ASSERT_NE(otra->seleccion(), nullptr);
    EXPECT_EQ(otra->seleccion()->lstAnimalGps()->count(), 0);
    c.execute(QStringLiteral("ALTER TABLE GraviloImeiApartada RENAME TO GraviloImei"));
}

}  // namespace
