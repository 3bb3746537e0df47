// Walks: an older farm opened from the menu asks to be updated; the update
// command run on a chosen file; the report window of the open farm.
#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/AppPaths.h"
#include "core/CDataBaseTools.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/frmInforme.h"
#include "core/grid/Twips.h"
#include "farmfile/ActualizadorFinca.h"
#include "farmfile/frmReporteActualizador.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString kPregunta = QStringLiteral("La granja fue creada con una versión anterior del programa.");

// A farm made as an earlier build made it: no version, a view missing.
QString fincaAntigua(const QString& nombre)
{
    const QString ruta = fincaprueba::copiarPlantilla(nombre);
    fincaprueba::abrir(ruta)->executeScript(QStringLiteral("PRAGMA user_version = 0; DROP VIEW sb_UltimoPesaje;"));
    return ruta;
}

int version(const QString& ruta)
{
    return ActualizadorFinca::VersionArchivo(*fincaprueba::abrir(ruta));
}

void abrirDesdeElMenu(paseo::Paseo& p, const QString& ruta)
{
    p.alAparecer(QStringLiteral("open dialog for %1").arg(ruta), [ruta](QWidget* w) {
        // Neither command titles the dialog: it shows its standard title.
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Abrir"));
        paseo::Paseo::escribir(ruta);
        paseo::Paseo::tecla(Qt::Key_Return);
    });
}

frmReporteActualizador* ventanaReporte()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<frmReporteActualizador*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// An older farm opened from the menu opens as it is, asking nothing; the
// update is command 405's, on the file once no farm is open, and the farm
// opened again shows what it did through 406.
TEST(PaseoActualizador, LaAperturaNoPreguntaYElComandoActualizaYElReporteLoMuestra)
{
    paseo::Paseo p;
    const QString ruta = fincaAntigua(QStringLiteral("Vieja.fin"));
    const int actual = version(AppPaths::templateFarmFile());
    abrirDesdeElMenu(p, ruta);
    p.pulsar(400);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(paseo::Paseo::esperar([] { return FarmHandles::isFarmOpen(); }));
    paseo::Paseo::asentar();
    EXPECT_FALSE(p.mensajes().join(u'|').contains(kPregunta)) << p.mensajes().join(u'|').toStdString();
    EXPECT_EQ(version(ruta), 0);
    EXPECT_FALSE(fincaprueba::abrir(ruta)->hasView(QStringLiteral("sb_UltimoPesaje")));

    p.responder(QStringLiteral("Está seguro de que desea cerrar la finca actual ?"));
    p.pulsar(401);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(paseo::Paseo::esperar([] { return !FarmHandles::isFarmOpen(); }));
    p.responder(QStringLiteral("Indique el archivo de granja"));
    abrirDesdeElMenu(p, ruta);
    p.responder(QStringLiteral("La comparación ha terminado con éxito"));
    p.pulsar(405);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(version(ruta), actual);
    EXPECT_TRUE(fincaprueba::abrir(ruta)->hasView(QStringLiteral("sb_UltimoPesaje")));

    abrirDesdeElMenu(p, ruta);
    p.pulsar(400);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(paseo::Paseo::esperar([] { return FarmHandles::isFarmOpen(); }));
    paseo::Paseo::asentar();
    p.pulsar(406);
    ASSERT_TRUE(paseo::Paseo::esperar([] { return ventanaReporte() != nullptr; }));
    frmReporteActualizador* f = ventanaReporte();
    paseo::Paseo::captura(QStringLiteral("frmReporteActualizador"), f->window());
    EXPECT_FALSE(f->grdActualizador()->Columns().Item(QStringLiteral("IDReporteActualizador")).Visible());
    EXPECT_TRUE(f->grdActualizador()->Columns().Item(QStringLiteral("NombreElemento")).Visible());
    EXPECT_FALSE(f->cmdDetalles()->isEnabled());
    EXPECT_FALSE(f->cmdIngresoDatos()->isEnabled());
    f->Disponer(12000, 8000);
    EXPECT_NEAR(f->grdActualizador()->width(), Twips::toPixels(11655), 1);
    EXPECT_NEAR(f->grdActualizador()->height(), Twips::toPixels(6485), 1);
    EXPECT_NEAR(f->cmdCerrar()->x(), Twips::toPixels(10575), 1);
    EXPECT_NEAR(f->cmdCerrar()->y(), Twips::toPixels(7145), 1);
    EXPECT_NEAR(f->cmdDetalles()->y(), Twips::toPixels(7115), 1);
    // A row selected by a click; moving to another cell leaves none selected.
    DataGrid* g = f->grdActualizador();
    ASSERT_GE(g->model()->rowCount(), 1);
    paseo::Paseo::clicCelda(g, 0, 0);
    g->selectionModel()->select(g->model()->index(0, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_FALSE(g->selectionModel()->selectedIndexes().isEmpty());
    paseo::Paseo::tecla(Qt::Key_Right);
    paseo::Paseo::asentar();
    EXPECT_EQ(g->currentIndex().column(), 1);
    EXPECT_TRUE(g->selectionModel()->selectedIndexes().isEmpty());
    paseo::Paseo::clic(f->cmdCerrar());
    EXPECT_TRUE(paseo::Paseo::esperar([] { return ventanaReporte() == nullptr; }));
}

// The opening leaves an older farm's file as it is: no update, no copy.
TEST(PaseoActualizador, LaGranjaAntiguaAbreComoEstaSinPregunta)
{
    paseo::Paseo p;
    const QString ruta = fincaAntigua(QStringLiteral("Antigua.fin"));
    abrirDesdeElMenu(p, ruta);
    p.pulsar(400);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(paseo::Paseo::esperar([] { return FarmHandles::isFarmOpen(); }));
    paseo::Paseo::asentar();
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
    EXPECT_EQ(version(ruta), 0);
    EXPECT_FALSE(fincaprueba::abrir(ruta)->hasView(QStringLiteral("sb_UltimoPesaje")));
    EXPECT_TRUE(QDir(AppPaths::backupFolder()).entryList({QStringLiteral("Antigua-v0-*.fin")}).isEmpty());
}

// The run ends with its message alone: the report of what it did is the
// report command's, not a page of its own.
TEST(PaseoActualizador, ElComandoActualizaUnArchivoElegidoYSoloLoDice)
{
    paseo::Paseo p;
    const QString ruta = fincaAntigua(QStringLiteral("Elegida.fin"));
    const QString pagina = QDir(AppPaths::programFolder()).filePath(QStringLiteral("ActualizacionGranja.htm"));
    QFile::remove(pagina);
    const auto paginas = [] {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
        return n;
    };
    const int antes = paginas();
    // The hourglass over the main window from the prompt on, the default
    // pointer back at the end.
    Qt::CursorShape puntero = Qt::ArrowCursor;
    p.alAparecer(QStringLiteral("prompt for the file"), [&](QWidget* w) {
        puntero = p.principal().cursor().shape();
        paseo::Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    abrirDesdeElMenu(p, ruta);
    p.responder(QStringLiteral("La comparación ha terminado con éxito"));
    p.pulsar(405);
    ASSERT_TRUE(p.esperarRespuestas());
    paseo::Paseo::asentar();
    EXPECT_EQ(puntero, Qt::WaitCursor);
    EXPECT_EQ(p.principal().cursor().shape(), Qt::ArrowCursor);
    paseo::Paseo::captura(QStringLiteral("actualizacionTerminada"), &p.principal());
    EXPECT_FALSE(QFile::exists(pagina));
    EXPECT_EQ(paginas(), antes) << "a page window opened";
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    EXPECT_EQ(version(ruta), version(AppPaths::templateFarmFile()));
    EXPECT_EQ(QDir(AppPaths::backupFolder()).entryList({QStringLiteral("Elegida-v0-*.fin")}).size(), 1);
}

// The file dialog takes a typed name of a file that is not there; the
// update's opening says it failed, and no file is made under that name.
TEST(PaseoActualizador, UnNombreQueNoExisteSeAceptaYLaAperturaLoDice)
{
    paseo::Paseo p;
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("No está.fin"));
    p.responder(QStringLiteral("Indique el archivo de granja"));
    bool comoAbrir = false;
    p.alAparecer(QStringLiteral("open dialog for %1").arg(ruta), [&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        comoAbrir = d->acceptMode() == QFileDialog::AcceptOpen;
        paseo::Paseo::escribir(ruta);
        paseo::Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("No se pudo abrir la granja"));
    p.pulsar(405);
    ASSERT_TRUE(p.esperarRespuestas());
    paseo::Paseo::asentar();
    EXPECT_TRUE(comoAbrir);
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_FALSE(FarmHandles::isFarmOpen());
}

// The restore's open dialog takes a typed name of a backup that is not
// there; the copy's failure is the central handler's, and leaving it
// makes nothing at either name.
TEST(PaseoActualizador, RestaurarUnNombreQueNoExisteLoDiceYNoCreaNada)
{
    paseo::Paseo p;
    const QString falta = fincaprueba::nuevaRuta(QStringLiteral("Copia que no está.fin"));
    const QString destino = fincaprueba::nuevaRuta(QStringLiteral("Restaurada.fin"));
    p.responder(QStringLiteral("Seleccione el archivo a restaurar"));
    p.alAparecer(QStringLiteral("open dialog for %1").arg(falta), [&](QWidget*) {
        paseo::Paseo::escribir(falta);
        paseo::Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("Seleccione la carpeta destino."));
    p.alAparecer(QStringLiteral("save dialog for %1").arg(destino), [&](QWidget*) {
        paseo::Paseo::escribir(destino);
        paseo::Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    p.pulsar(410);
    ASSERT_TRUE(p.esperarRespuestas());
    paseo::Paseo::asentar();
    EXPECT_FALSE(QFileInfo::exists(falta));
    EXPECT_FALSE(QFileInfo::exists(destino));
}

// The compacting command's open dialog takes a typed name of a file that is
// not there; the compaction's failure is the central handler's, and nothing
// is made at that name or beside it.
TEST(PaseoActualizador, CompactarUnNombreQueNoExisteLoDiceYNoCreaNada)
{
    paseo::Paseo p;
    const QString falta = fincaprueba::nuevaRuta(QStringLiteral("Finca que no está.fin"));
    p.alAparecer(QStringLiteral("open dialog for %1").arg(falta), [&](QWidget*) {
        paseo::Paseo::escribir(falta);
        paseo::Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    p.pulsar(413);
    ASSERT_TRUE(p.esperarRespuestas());
    paseo::Paseo::asentar();
    EXPECT_FALSE(QFileInfo::exists(falta));
    EXPECT_FALSE(QFileInfo::exists(CDataBaseTools::rutaCopia(falta)));
}

// A program template that cannot be read stops the update before it
// starts: the box says so under its own title and the file stays as it was.
TEST(PaseoActualizador, ConLaPlantillaIlegibleElAvisoLlevaSuTitulo)
{
    paseo::Paseo p;
    const QString ruta = fincaAntigua(QStringLiteral("SinPlantilla.fin"));
    QFile plantilla(AppPaths::templateFarmFile());
    ASSERT_TRUE(plantilla.open(QIODevice::ReadOnly));
    const QByteArray buena = plantilla.readAll();
    plantilla.close();
    struct Restaurar {
        QFile& f;
        const QByteArray& bytes;
        ~Restaurar()
        {
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(bytes);
            f.close();
        }
    } restaurar{plantilla, buena};
    ASSERT_TRUE(plantilla.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plantilla.write("no es una base de datos");
    plantilla.close();

    p.responder(QStringLiteral("Indique el archivo de granja"));
    abrirDesdeElMenu(p, ruta);
    QString titulo, texto;
    p.alAparecer(QStringLiteral("aviso de la plantilla"), [&](QWidget* w) {
        titulo = w->windowTitle();
        if (auto* m = qobject_cast<QMessageBox*>(w))
            texto = m->text();
        paseo::Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    p.pulsar(405);
    ASSERT_TRUE(p.esperarRespuestas());
    paseo::Paseo::asentar();
    EXPECT_EQ(titulo, QStringLiteral("El Formato de la Plantilla no es Válido"));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("La plantilla de su programa no puede ser"))) << texto.toStdString();
    EXPECT_EQ(version(ruta), 0);
}

// A farm whose file has no report table: the report command's window gives
// the failed read to the central handler as its loading's step 2 and, gone
// on past it, opens with an empty grid.
TEST(PaseoActualizador, SinTablaDeReporteLaLecturaVaAlManejadorComoPasoDos)
{
    paseo::Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("SinReporte.fin"));
    fincaprueba::abrir(ruta)->executeScript(QStringLiteral("DROP TABLE IF EXISTS ReporteActualizador;"));
    abrirDesdeElMenu(p, ruta);
    p.pulsar(400);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(paseo::Paseo::esperar([] { return FarmHandles::isFarmOpen(); }));
    paseo::Paseo::asentar();
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + u'.' + proc; });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Omitir"));
    p.pulsar(406);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(paseo::Paseo::esperar([] { return ventanaReporte() != nullptr; }));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, QStringList{QStringLiteral("frmReporteActualizador.Form_Load")});
    EXPECT_EQ(FarmHandles::farmConnection()
                  ->scalar(QStringLiteral("SELECT Procedimiento || ' ' || Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1"))
                  .toString(),
              QStringLiteral("Form_Load 2"));
    frmReporteActualizador* f = ventanaReporte();
    EXPECT_EQ(f->grdActualizador()->model() ? f->grdActualizador()->model()->rowCount() : 0, 0);
    EXPECT_FALSE(f->cmdDetalles()->isEnabled());
    paseo::Paseo::clic(f->cmdCerrar());
    EXPECT_TRUE(paseo::Paseo::esperar([] { return ventanaReporte() == nullptr; }));
}

}  // namespace
