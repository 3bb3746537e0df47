// The run under the progress window on a real farm file: the window is
// gone, with the pointer given back, when the run ends, whether it
// succeeded or failed.

#include "support/FincaPrueba.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/frmBarra.h"
#include "multifarm/CorridaMultifinca.h"
#include "multifarm/MultifincaAciento.h"

#include <QApplication>
#include <QWidget>

namespace {

class CorridaMultifincaTest : public fincaprueba::FincaTest {
protected:
    CorridaMultifincaTest() : FincaTest({QDateTime(QDate(2024, 5, 10), QTime(9, 0)), {}}) {}

    static bool hayBarraVisible()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<frmBarra*>(w) && w->isVisible())
                return true;
        return false;
    }
};

TEST_F(CorridaMultifincaTest, LaBarraAcompanaLaCorridaYSeCierraAlTerminar)
{
    QWidget principal;
    principal.show();
    QString error;
    ASSERT_TRUE(CorridaMultifinca::Correr(&principal, &error)) << error.toStdString();
    EXPECT_FALSE(hayBarraVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(MultifincaAciento::Leer(*FarmHandles::farmConnection()).empty());

    // A failing run says why, leaves the rows and closes the bar too.
    const auto antes = MultifincaAciento::Leer(*FarmHandles::farmConnection());
    finca->ejecutar("ALTER TABLE ControlLechero RENAME TO ControlAparte");
    EXPECT_FALSE(CorridaMultifinca::Correr(&principal, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("multifinca"))) << error.toStdString();
    EXPECT_FALSE(hayBarraVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(MultifincaAciento::Leer(*FarmHandles::farmConnection()), antes);
}

}  // namespace
