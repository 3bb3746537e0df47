// The farm's events from the ribbon: the columns Fecha, Nombre and
// Comentarios typed in the grid, refused with the critical icon without a
// date or a name, closed with "Cerrar", and deleted with their tombstone.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"

#include "animated/frmEventos.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <tuple>

namespace {

using paseo::Paseo;

qint64 contar(const QString& tabla, const QString& donde = QStringLiteral("1"))
{
    return fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, donde)).toLongLong();
}

// The refusal's box: its text and the critical icon, then "Aceptar".
void rechazo(Paseo& p, const QString& texto)
{
    p.alAparecer(texto, [texto](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->text(), texto);
        EXPECT_EQ(caja->icon(), QMessageBox::Critical);
        for (QAbstractButton* b : caja->buttons())
            if (b->text() == QStringLiteral("Aceptar"))
                return Paseo::clic(b);
        ADD_FAILURE() << "no Aceptar button";
        caja->reject();
    });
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
    // The key and the stamp hidden; the three columns by their captions and widths.
    auto& cols = g->Columns();
    EXPECT_FALSE(cols[0].Visible());
    EXPECT_FALSE(cols[4].Visible());
    EXPECT_EQ(cols[4].Caption(), QStringLiteral("Modificado"));
    for (const auto& [col, titulo, ancho] : {std::tuple{1, "Fecha", 2000}, std::tuple{2, "Nombre", 2000},
                                             std::tuple{3, "Comentarios", 5000}}) {
        EXPECT_EQ(cols[col].Caption(), QString::fromUtf8(titulo));
        EXPECT_EQ(cols[col].Width(), ancho) << titulo;
    }
    const QString hace5 = QDate::currentDate().addDays(-5).toString(QStringLiteral("dd/MM/yyyy"));

    // A name without a date, then a date without a name: each refused.
    celda(g, 0, 2, QStringLiteral("Esquila"));
    rechazo(p, QStringLiteral("Debe registrar la fecha"));
    Paseo::clicCelda(g, 1, 1);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(contar(QStringLiteral("Evento")), 0);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();

    celda(g, 0, 1, hace5);
    rechazo(p, QStringLiteral("Debe registrar el nombre del evento"));
    Paseo::clicCelda(g, 1, 1);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(contar(QStringLiteral("Evento")), 0);

    // A 21st character of the name and a 256th of the comments do not go in.
    celda(g, 0, 2, QString(21, u'a'));
    celda(g, 0, 3, QString(256, u'c'));
    Paseo::clicCelda(g, 1, 1);
    Paseo::asentar();
    ASSERT_EQ(contar(QStringLiteral("Evento")), 1);
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT Nombre FROM Evento")).toString(), QString(20, u'a'));
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT Comentarios FROM Evento")).toString(),
              QString(255, u'c'));
    EXPECT_EQ(contar(QStringLiteral("Evento"), QStringLiteral("GuidEvento IS NULL OR Creado IS NULL OR Modificado IS NULL")), 0);
    Paseo::captura(QStringLiteral("eventos"), w);

    // Changing the comments alone stamps the row again.
    fincaprueba::conexion().execute(QStringLiteral("UPDATE Evento SET Modificado = '2020-01-01'"));
    celda(g, 0, 3, QStringLiteral("Lluvia"));
    Paseo::clicCelda(g, 1, 1);
    Paseo::asentar();
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT Comentarios FROM Evento")).toString(),
              QStringLiteral("Lluvia"));
    EXPECT_EQ(contar(QStringLiteral("Evento"), QStringLiteral("Modificado > '2020-01-01'")), 1);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();

    // Deleted from the grid: one tombstone, the row gone.
    const QString guid = fincaprueba::conexion().scalar(QStringLiteral("SELECT GuidEvento FROM Evento")).toString();
    Paseo::clicCelda(g, 0, 2);
    Paseo::tecla(Qt::Key_Delete);
    Paseo::asentar();
    EXPECT_EQ(contar(QStringLiteral("Evento")), 0);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = '%1'").arg(guid)), 1);

    // "Cerrar" closes the editor.
    const QPointer<frmEventos> abierta(w);
    Paseo::clic(w->cmdCerrar);
    Paseo::asentar();
    EXPECT_TRUE(abierta.isNull() || !abierta->isVisible());
}

// Events that cannot be read are told under the window's load, not under
// the grid's layout.
TEST(PaseoEventos, UnaLecturaFallidaSeDiceBajoLaCarga)
{
    Paseo p;
    EXPECT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("EventosIlegibles.fin"))));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    p.responder(QStringLiteral("Error"), QStringLiteral("Omitir"));
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("Evento"));
        p.pulsar(508);
        ASSERT_TRUE(p.esperarRespuestas());
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmEventos.Form_Load")}) << informados.join(u'|').toStdString();
    auto& wm = WindowManager::instancia();
    if (wm.estaCargada(frmEventos::kNombre))
        wm.descargar(frmEventos::kNombre);
}

}  // namespace
