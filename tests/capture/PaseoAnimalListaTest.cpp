// Walk: "Lista Animales", shown for a tag no animal has: the farmer picks
// the animal from the list by keys and assigns the chip; without a pick the
// window says so and stays.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/TrampaEscuchada.h"

#include "capture/frmAnimalLista.h"
#include "records/CAnimal.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>

namespace {

using paseo::Paseo;

TEST(PaseoAnimalLista, ElChipLeidoQuedaEnElAnimalElegido)
{
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("AnimalLista.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja) VALUES "
                             "(20, 'Vieja', -1, 0, 0, 0, '2018-01-01', '2018-01-01'), "
                             "(30, 'Blanca', -1, -1, 0, 0, '2020-01-01', '2020-01-01'), "
                             "(40, '105', -1, -1, 0, 0, '2020-01-01', '2020-01-01'), "
                             "(50, 'Nula', -1, NULL, 0, 0, '2020-01-01', '2020-01-01')"));

    frmAnimalLista d(&p.principal());
    d.setMicrochip(QStringLiteral("982 000000000077"));
    d.show();
    ASSERT_TRUE(Paseo::esperar([&] { return d.isVisible(); }));
    // A fixed border of at least 3735 x 1635 twips.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_GE(d.width(), 249);
    EXPECT_GE(d.height(), 109);
    QStringList textos;
    for (int i = 0; i < d.cboIdentifica()->count(); ++i)
        textos << d.cboIdentifica()->itemText(i);
    ASSERT_GE(textos.size(), 3);
    EXPECT_EQ(textos.first(), "                 Seleccione");
    // As a sorted list: the bracket of a departed animal (a sign), then
    // digits, then letters.
    EXPECT_LT(textos.indexOf(QStringLiteral("[Vieja  NP]")), textos.indexOf(QStringLiteral("105")));
    EXPECT_LT(textos.indexOf(QStringLiteral("105")), textos.indexOf(QStringLiteral("Blanca")));
    // Only a stored 0 is "not present": an animal whose mark is empty shows its name alone.
    EXPECT_TRUE(textos.contains(QStringLiteral("Nula")));
    EXPECT_FALSE(textos.contains(QStringLiteral("[Nula  NP]")));

    p.responder(QStringLiteral("Debe seleccionar un animal de la lista."));
    Paseo::clicBoton(QStringLiteral("Asignar Microchip"), &d);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.Exito());

    d.activateWindow();
    ASSERT_TRUE(Paseo::esperar([&] { return d.isActiveWindow(); }));
    d.cboIdentifica()->setFocus();
    Paseo::escribir(QStringLiteral("Blanca"));
    ASSERT_EQ(d.cboIdentifica()->currentText(), "Blanca");
    // Enter presses no button: the chip is not given until the click; Esc
    // does not close it (no cancel button).
    Paseo::tecla(Qt::Key_Return);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.Exito());
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = 30")).toString().isEmpty());
    Paseo::clicBoton(QStringLiteral("Asignar Microchip"), &d);
    EXPECT_TRUE(d.Exito());
    EXPECT_FALSE(d.isVisible());
    ASSERT_TRUE(d.oAnimalMicro);
    EXPECT_EQ(d.oAnimalMicro->Microchip(), "982 000000000077");
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT NumeroMicrochip FROM Animales WHERE IDAnimal = 30")).toString(), "982 000000000077");
}

// The animals that cannot be read go to the handler under the list's own
// routine: told to leave, the list holds the prompt alone and still opens.
TEST(PaseoAnimalLista, UnaLecturaFallidaVaAlManejadorYDejaSoloElAviso)
{
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("AnimalListaFallida.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (30, 'Blanca', -1, -1)"));
    c.execute(QStringLiteral("ALTER TABLE Animales RENAME TO AnimalesAparte"));
    QStringList textos;
    {
        TrampaEscuchada trampa{ControlErrores::Salir};
        frmAnimalLista d(&p.principal());
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmAnimalLista.LeeIdentificaciones")});
        for (int i = 0; i < d.cboIdentifica()->count(); ++i)
            textos << d.cboIdentifica()->itemText(i);
    }
    c.execute(QStringLiteral("ALTER TABLE AnimalesAparte RENAME TO Animales"));
    EXPECT_EQ(textos, QStringList{QStringLiteral("                 Seleccione")});
}

} // namespace
