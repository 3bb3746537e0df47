// The projection date dialog of the general economic report: a date after
// today is refused and writes nothing.

#include "support/FincaPrueba.h"

#include "core/AppPaths.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "economy/PaginaEconomia.h"
#include "economy/frmProyeccion.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(frmProyeccion, UnaFechaPosteriorAHoySeRechazaYNoEscribeNada)
{
    fincaprueba::FincaAbierta f;
    Reloj::Fijar(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::instalar(&dialogos);
    QFile::remove(PaginaEconomia::RutaEconomia());

    frmProyeccion dlg(*f.conexion());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Fecha de proyección"));
    EXPECT_EQ(dlg.dtpProyeccion->date(), QDate(2024, 3, 15));  // it opens on today
    dlg.dtpProyeccion->setDate(QDate(2024, 3, 16));
    dlg.show();
    dlg.cmdOK_Click();

    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].texto, QStringLiteral("La fecha de proyección debe ser anterior a la fecha actual"));
    EXPECT_EQ(dialogos.mensajes()[0].titulo, QStringLiteral("Economía"));
    EXPECT_TRUE(dlg.isVisible());  // left open for a correction
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_FALSE(QFile::exists(PaginaEconomia::RutaEconomia()));

    Dialogos::instalar(nullptr);
    Reloj::Liberar();
}

}  // namespace
