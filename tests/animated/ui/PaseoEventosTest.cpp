// The farm's events from the ribbon: typed in the grid, refused without a
// date or a name, and deleted with their tombstone.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "animated/frmEventos.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QTest>

namespace {

using paseo::Paseo;

qint64 contar(const QString& tabla, const QString& donde = QStringLiteral("1"))
{
    return fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, donde)).toLongLong();
}

void celda(DataGrid* g, int fila, int col, const QString& texto)
{
    Paseo::clicCelda(g, fila, col);
    Paseo::escribir(texto);
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
}

TEST(PaseoEventos, SeTecleanSeRechazanIncompletosYSeBorran)
{
    Paseo p;
    EXPECT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Eventos.fin"))));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    p.pulsar(508);
    frmEventos* w = nullptr;
    Paseo::esperar([&] {
        auto& wm = WindowManager::instancia();
        w = wm.estaCargada(frmEventos::kNombre) ? qobject_cast<frmEventos*>(wm.ventana(frmEventos::kNombre)) : nullptr;
        return w && w->isVisible();
    });
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdEventos;
    EXPECT_EQ(g->ApproxCount(), 0);
    const QString hace5 = QDate::currentDate().addDays(-5).toString(QStringLiteral("dd/MM/yyyy"));

    // A name without a date, then a date without a name: each refused.
    celda(g, 0, 1, QStringLiteral("Esquila"));
    p.responder(QStringLiteral("Debe registrar la fecha"));
    Paseo::clicCelda(g, 1, 0);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(contar(QStringLiteral("Evento")), 0);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();

    celda(g, 0, 0, hace5);
    p.responder(QStringLiteral("Debe registrar el nombre del evento"));
    Paseo::clicCelda(g, 1, 0);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(contar(QStringLiteral("Evento")), 0);

    // A 21st character does not go in.
    celda(g, 0, 1, QString(21, u'a'));
    Paseo::clicCelda(g, 1, 0);
    Paseo::asentar();
    ASSERT_EQ(contar(QStringLiteral("Evento")), 1);
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT Nombre FROM Evento")).toString(), QString(20, u'a'));
    EXPECT_EQ(contar(QStringLiteral("Evento"), QStringLiteral("GuidEvento IS NULL OR Creado IS NULL OR Modificado IS NULL")), 0);
    Paseo::captura(QStringLiteral("eventos"), w);

    // Deleted from the grid: one tombstone, the row gone.
    const QString guid = fincaprueba::conexion().scalar(QStringLiteral("SELECT GuidEvento FROM Evento")).toString();
    Paseo::clicCelda(g, 0, 1);
    Paseo::tecla(Qt::Key_Delete);
    Paseo::asentar();
    EXPECT_EQ(contar(QStringLiteral("Evento")), 0);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = '%1'").arg(guid)), 1);
}

}  // namespace
