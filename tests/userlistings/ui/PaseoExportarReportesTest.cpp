// Walk: a saved report exported from the ribbon into a second farm, twice:
// the farm file asked first, then the list of reports; the open farm
// refused before anything opens; nothing ticked copies nothing.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/LugaresTwips.h"
#include "support/Paseo.h"

#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesArchivos.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/db/Connection.h"
#include "shell/frmPrincipal.h"
#include "userlistings/frmPersonalizados.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using paseo::Paseo;

namespace {

// The farm file typed into the real open dialog.
void elegirFinca(Paseo& p, const QString& ruta)
{
    p.alAparecer(QStringLiteral("Exportar Reportes Personalizados"), [ruta](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Exportar Reportes Personalizados"));
        EXPECT_TRUE(d->nameFilters().value(0).startsWith(QStringLiteral("Archivos de finca Veskarol")))
            << d->nameFilters().join(u'|').toStdString();
        Paseo::escribir(ruta);
        Paseo::tecla(Qt::Key_Return);
    });
}

// The list of reports: the first ticked with the keyboard when `marcar`.
void exportarA(Paseo& p, const QString& ruta, bool marcar, const QString& respuesta)
{
    elegirFinca(p, ruta);
    p.alAparecer(QStringLiteral("Reportes personalizados"), [marcar](QWidget* w) {
        auto* d = qobject_cast<personalizado::frmPersonalizados*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Reportes personalizados"));
        // A fixed 4560 × 3300 twips.
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        EXPECT_EQ(d->size(), QSize(basFunciones::twipsAPixeles(4560), basFunciones::twipsAPixeles(3300)));
        // The designed places in twips.
        EsperarLugaresTwips(d, {{"lblTitulo", 0, 120, 4455, 375},
                                 {"lstReportes", 120, 480, 4335, 2085},
                                 {"cmdAceptar", 600, 2760, 1215, 375},
                                 {"cmdCancelar", 2760, 2760, 1215, 375}});
        ASSERT_EQ(d->lstReportes->count(), 1);
        EXPECT_EQ(d->lstReportes->item(0)->text(), QStringLiteral("Pesos"));
        // No cancel button: Esc leaves it open.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        ASSERT_TRUE(d->isVisible());
        if (marcar) {
            Paseo::clicCelda(d->lstReportes, 0, 0);
            Paseo::tecla(Qt::Key_Space);
            EXPECT_EQ(d->lstReportes->item(0)->checkState(), Qt::Checked);
            // Enter presses no button: the reports go only by Aceptar.
            Paseo::tecla(Qt::Key_Return);
            Paseo::asentar();
            EXPECT_TRUE(d->isVisible());
        }
        Paseo::captura(QStringLiteral("exportar-reportes"), w);
        Paseo::clic(d->cmdAceptar);
    });
    p.responder(respuesta);
    p.pulsar(1349);
    ASSERT_TRUE(p.esperarRespuestas());
}

}  // namespace

TEST(PaseoExportarReportes, DosVecesUnaCopiaYLaMismaFincaNo)
{
    Paseo p;
    const QString origen = fincaprueba::copiarPlantilla(QStringLiteral("Origen.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(origen));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO FiltroPersonalizado (Nombre) VALUES ('Hembras')"));
    c.execute(QStringLiteral("INSERT INTO FiltroPersonalizadoDetalle (IDFiltroPersonalizado, Subsistema, Item, Tipo, Valor) "
                             "VALUES (last_insert_rowid(), 'Poblacion', 'Sexo', 1, 'Hembras')"));
    c.execute(QStringLiteral("INSERT INTO PersonalizadoDatos (Nombre, Tipo, Periodos, Periodicidad, Temporal) "
                             "VALUES ('Pesos', 'T', 1, 1, 0)"));
    c.execute(QStringLiteral("INSERT INTO PersonalizadoDetalle (IDPersonalizadoDatos, IDFiltroPersonalizado, "
                             "IDCampoPersonalizado, IDTotalesOperaciones) SELECT last_insert_rowid(), "
                             "(SELECT IDFiltroPersonalizado FROM FiltroPersonalizado), "
                             "(SELECT IDCampoPersonalizado FROM CampoPersonalizado WHERE Nombre = 'Peso'), 3"));

    const QString destino = fincaprueba::copiarPlantilla(QStringLiteral("Destino.fin"));
    // Nothing ticked: nothing copied, and it says so as a success.
    exportarA(p, destino, false, QStringLiteral("Exportado satisfactoriamente"));
    EXPECT_EQ(fincaprueba::abrir(destino)->scalar(QStringLiteral("SELECT COUNT(*) FROM PersonalizadoDatos")).toInt(), 0);
    exportarA(p, destino, true, QStringLiteral("Exportado satisfactoriamente"));
    exportarA(p, destino, true, QStringLiteral("Exportado satisfactoriamente"));
    {
        auto d = fincaprueba::abrir(destino);
        EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM PersonalizadoDatos")).toInt(), 1);
        EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM PersonalizadoDetalle")).toInt(), 1);
        EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM FiltroPersonalizado")).toInt(), 1);
        EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM FiltroPersonalizadoDetalle")).toInt(), 1);
    }
    // The open farm is refused before anything opens; a cancelled choice ends it.
    elegirFinca(p, origen);
    p.responder(QStringLiteral("No se puede transferir reportes personalizados a la misma finca."));
    p.pulsar(1349);
    ASSERT_TRUE(p.esperarRespuestas());
    p.alAparecer(QStringLiteral("Exportar Reportes Personalizados"), [](QWidget*) { Paseo::tecla(Qt::Key_Escape); });
    p.pulsar(1349);
    ASSERT_TRUE(p.esperarRespuestas());
    // The farm written to is let go: it opens writable afterwards.
    EXPECT_NE(basFunciones::AbrirBaseDatosAccess(destino), nullptr);

    // The program opens it in place of the farm still open: a Cancel to the
    // closing's question asks it again, and OK opens the farm written to.
    const QString cerrar = QStringLiteral("Está seguro de que desea cerrar la finca actual");
    p.olvidarMensajes();
    p.responder(cerrar, QStringLiteral("Cancelar"));
    p.responder(cerrar);
    ASSERT_TRUE(p.principal().AbrirArchivo(destino));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(QFileInfo(FarmHandles::farmConnection()->path()).canonicalFilePath(), QFileInfo(destino).canonicalFilePath());
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT Nombre FROM PersonalizadoDatos")).toString(),
              QStringLiteral("Pesos"));
    EXPECT_EQ(p.mensajes().size(), 2) << p.mensajes().join(u'|').toStdString();
}

// The open dialog takes a typed name of a farm that is not there; its
// opening says so and no file is made under that name.
TEST(PaseoExportarReportes, UnaFincaQueNoExisteSeAceptaYLaAperturaLoDice)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("OrigenFalta.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    const QString falta = fincaprueba::nuevaRuta(QStringLiteral("No está.fin"));
    elegirFinca(p, falta);
    p.responder(QStringLiteral("Debe seleccionar una base de datos existente para exportar los reportes"));
    p.pulsar(1349);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_FALSE(QFileInfo::exists(falta));
}

// The other farm is held from the moment the list shows: a file moved away
// meanwhile still receives the reports, and the success is said only then.
TEST(PaseoExportarReportes, LaOtraFincaQuedaAbiertaDesdeQueSeElige)
{
    Paseo p;
    const QString origen = fincaprueba::copiarPlantilla(QStringLiteral("Origen.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(origen));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO PersonalizadoDatos (Nombre, Tipo, Periodos, Periodicidad, "
                                                   "Temporal) VALUES ('Pesos', 'T', 1, 1, 0)"));
    const QString destino = fincaprueba::copiarPlantilla(QStringLiteral("Destino.fin"));
    const QString movida = destino + QStringLiteral(".movida");
    elegirFinca(p, destino);
    p.alAparecer(QStringLiteral("Reportes personalizados"), [&](QWidget* w) {
        auto* d = qobject_cast<personalizado::frmPersonalizados*>(w);
        ASSERT_NE(d, nullptr);
        Paseo::clicCelda(d->lstReportes, 0, 0);
        Paseo::tecla(Qt::Key_Space);
        ASSERT_TRUE(QFile::rename(destino, movida));
        Paseo::clic(d->cmdAceptar);
    });
    p.olvidarMensajes();
    p.responder(QStringLiteral("Exportado satisfactoriamente"));
    p.pulsar(1349);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(p.mensajes(), QStringList({QStringLiteral("Exportado satisfactoriamente")}));
    EXPECT_EQ(fincaprueba::abrir(movida)->scalar(QStringLiteral("SELECT Nombre FROM PersonalizadoDatos")).toString(),
              QStringLiteral("Pesos"));
}

// The reports offered in alphabetical order, case and accents aside; the
// working copies never.
TEST(PaseoExportarReportes, LosReportesSeOfrecenEnOrdenAlfabetico)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Orden.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO PersonalizadoDatos (Nombre, Tipo, Temporal) VALUES ('Zeta', 'T', 0), "
                       "('ovejas', 'C', 0), ('Árboles', 'T', 0), ('Copia', 'T', -1)"));
    const QString destino = fincaprueba::copiarPlantilla(QStringLiteral("OrdenDestino.fin"));
    elegirFinca(p, destino);
    QStringList textos;
    p.alAparecer(QStringLiteral("Reportes personalizados"), [&textos](QWidget* w) {
        auto* d = qobject_cast<personalizado::frmPersonalizados*>(w);
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < d->lstReportes->count(); ++i)
            textos << d->lstReportes->item(i)->text();
        Paseo::clic(d->cmdCancelar);
    });
    p.pulsar(1349);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(textos, QStringList({"Árboles", "ovejas", "Zeta"}));
}

// The report list that cannot be read is told under the general filler:
// going on opens the dialog with the list empty, retrying fills it.
TEST(PaseoExportarReportes, UnaListaDeReportesQueNoSeLeeSeDiceConSuCargador)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Rechazo.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO PersonalizadoDatos (Nombre, Tipo, Temporal) VALUES ('Pesos', 'T', 0)"));
    const struct {
        int respuesta;
        int filas;
    } casos[] = {{Dialogos::vbIgnore, 0}, {Dialogos::vbAbort, 0}, {Dialogos::vbRetry, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(c.respuesta);
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("PersonalizadoDatos"));
        personalizado::frmPersonalizados d(nullptr);
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basFunciones.CargarComboGralDBFinca")});
        EXPECT_EQ(d.lstReportes->count(), c.filas);
    }
}
