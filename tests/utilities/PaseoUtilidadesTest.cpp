// Walks: the small tools from the ribbon, driven with keys and clicks.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/LugaresTwips.h"
#include "support/Paseo.h"
#include "support/TrampaEscuchada.h"

#include "climate/CLluvias.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "listings/frmFiltroLeche.h"
#include "listings/frmListado.h"
#include "listings/pages/PaginaListado.h"
#include "shell/CommandDispatcher.h"
#include "shell/frmPrincipal.h"
#include "utilities/frmFechas.h"
#include "utilities/frmLluviasRegistro.h"
#include "utilities/frmMensajesEmail.h"

#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using paseo::Paseo;

void abrirFinca(Paseo& p, const QString& nombre)
{
    EXPECT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

template <class T>
T* ventana(const QString& nombre)
{
    T* v = nullptr;
    Paseo::esperar([&] {
        v = qobject_cast<T*>(WindowManager::instancia().estaCargada(nombre) ? WindowManager::instancia().ventana(nombre)
                                                                            : nullptr);
        return v && v->isVisible();
    });
    return v;
}

// Clicks a box and types over all it holds.
void teclear(QWidget* caja, const QString& texto)
{
    Paseo::clic(caja);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
}

TEST(PaseoUtilidades, CalculadoraDeFechas)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Fechas.fin"));
    p.pulsar(1446);
    auto* f = ventana<frmFechas>(frmFechas::kNombre);
    ASSERT_NE(f, nullptr);
    // The template carries no gestation setting: the flock's 150 days.
    EXPECT_EQ(f->txtDiasGest->text(), QStringLiteral("150"));
    EXPECT_EQ(f->txtDiasGest2->text(), QStringLiteral("150"));

    Paseo::clic(f->dpFechaServ);
    Paseo::escribir(QStringLiteral("01032024"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::clic(f->dpPartoEsp2);
    Paseo::escribir(QStringLiteral("29072024"));
    Paseo::tecla(Qt::Key_Tab);
    teclear(f->txtSumar, QStringLiteral("10"));
    teclear(f->txtRestar, QStringLiteral("abc"));
    Paseo::tecla(Qt::Key_Tab);
    EXPECT_TRUE(f->txtRestar->text().isEmpty());  // letters do not stay
    Paseo::clic(f->cmdCalcular);

    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(f->dpPartoEsp->date(), QDate(2024, 7, 29));
    EXPECT_EQ(f->dpFechaServ2->date(), QDate(2024, 3, 1));
    EXPECT_EQ(f->dpFechaAnt->date(), hoy);
    EXPECT_EQ(f->dpFechaPos->date(), hoy.addDays(10));
    EXPECT_EQ(f->txtDias->text(), QStringLiteral("0"));
    Paseo::captura(QStringLiteral("calculadora-fechas"), f);

    // A second use brings the open window forward as it stands.
    p.pulsar(1446);
    EXPECT_EQ(ventana<frmFechas>(frmFechas::kNombre), f);
    EXPECT_EQ(f->txtSumar->text(), QStringLiteral("10"));
}

// Types a cell and takes it with Enter.
void celda(DataGrid* g, int fila, int col, const QString& texto)
{
    Paseo::clicCelda(g, fila, col);
    Paseo::escribir(texto);
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
}

qint64 contar(const QString& tabla, const QString& donde = QStringLiteral("1"))
{
    return fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, donde)).toLongLong();
}

TEST(PaseoUtilidades, LluviasSeTecleanSeConsultanYSeBorran)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Lluvias.fin"));
    p.pulsar(501);
    auto* w = ventana<frmLluviasRegistro>(frmLluviasRegistro::kNombre);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdLluvias;
    EXPECT_TRUE(w->optAdicionar->isChecked());
    EXPECT_FALSE(w->dtpInicio->isVisible());
    EXPECT_EQ(g->ApproxCount(), 0);

    const QDate hoy = QDate::currentDate();
    const QString hace10 = hoy.addDays(-10).toString(QStringLiteral("dd/MM/yyyy"));
    const QString hace3 = hoy.addDays(-3).toString(QStringLiteral("dd/MM/yyyy"));
    celda(g, 0, 0, hace10);
    celda(g, 0, 1, QStringLiteral("12,5"));
    celda(g, 1, 0, hace3);  // leaving the first row writes it
    celda(g, 1, 1, QStringLiteral("4"));
    Paseo::clicCelda(g, 2, 0);
    Paseo::asentar();
    EXPECT_EQ(contar(QStringLiteral("Lluvias")), 2);
    EXPECT_EQ(contar(QStringLiteral("Lluvias"), QStringLiteral("GuidLluviaRegistro IS NULL OR Creado IS NULL")), 0);

    // The same day again: the owner's message, the stored row unchanged.
    celda(g, 2, 0, hace10);
    celda(g, 2, 1, QStringLiteral("40"));
    p.responder(QStringLiteral("Ya existe un registro para esa fecha."));
    Paseo::clicCelda(g, 0, 0);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
    EXPECT_EQ(contar(QStringLiteral("Lluvias")), 2);
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT Cantidad FROM Lluvias WHERE date(Fecha) = ?"), {hoy.addDays(-10)})
                  .toDouble(),
              12.5);
    Paseo::captura(QStringLiteral("lluvias-adicionar"), w);

    // The year to today, newest first; the period boxes show.
    Paseo::clic(w->optConsultar);
    Paseo::asentar();
    EXPECT_TRUE(w->dtpInicio->isVisible());
    ASSERT_EQ(g->ApproxCount(), 2);
    EXPECT_EQ(g->cellText(0, 1), QStringLiteral("4"));
    EXPECT_EQ(g->cellText(1, 1), QStringLiteral("12.5"));
    Paseo::captura(QStringLiteral("lluvias-consultar"), w);

    // A start after the end lists nothing.
    Paseo::clic(w->dtpInicio);
    Paseo::escribir(hoy.addDays(1).toString(QStringLiteral("ddMMyyyy")));
    Paseo::clicCelda(g, 0, 0);
    Paseo::asentar();
    EXPECT_EQ(g->ApproxCount(), 0);
    Paseo::clic(w->dtpInicio);
    Paseo::escribir(hoy.addYears(-1).toString(QStringLiteral("ddMMyyyy")));
    Paseo::clicCelda(g, 0, 0);
    Paseo::asentar();
    ASSERT_EQ(g->ApproxCount(), 2);

    // Delete with the grid's key: the tombstone, then the row gone.
    const QString guid = fincaprueba::conexion()
                             .scalar(QStringLiteral("SELECT GuidLluviaRegistro FROM Lluvias WHERE Cantidad = 4"))
                             .toString();
    Paseo::clicCelda(g, 0, 1);
    Paseo::tecla(Qt::Key_Delete);
    Paseo::asentar();
    EXPECT_EQ(contar(QStringLiteral("Lluvias")), 1);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"),
                     QStringLiteral("NombreTabla = 'Lluvias' AND GuidRegistro = '%1'").arg(guid)),
              1);
}

// Leaving a period box reloads the period even when its date stays: a rain
// stored meanwhile by the synchronisation shows at the next focus loss.
TEST(PaseoUtilidades, LluviasSalirDeUnaFechaRecargaElPeriodo)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("LluviasFoco.fin"));
    p.pulsar(501);
    auto* w = ventana<frmLluviasRegistro>(frmLluviasRegistro::kNombre);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdLluvias;
    Paseo::clic(w->optConsultar);
    Paseo::asentar();
    ASSERT_EQ(g->ApproxCount(), 0);
    const QDate ayer = QDate::currentDate().addDays(-1);
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO Lluvias (Fecha, Cantidad) VALUES (?, 7)"), {ayer});
    Paseo::clic(w->dtpFin);
    Paseo::asentar();
    EXPECT_EQ(g->ApproxCount(), 0);  // nothing reloads while the box has the focus
    Paseo::clicCelda(g, 0, 0);
    Paseo::asentar();
    ASSERT_EQ(g->ApproxCount(), 1);
    EXPECT_EQ(g->cellText(0, 1), QStringLiteral("7"));
}

// A rain the file refuses for any reason but a date already taken (a rule
// the farm file carries from an older version, no date at all) stays in the
// grid as typed, with no message, and nothing is written.
TEST(PaseoUtilidades, LluviaRechazadaPorOtroMotivoQuedaSinMensaje)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Regla.fin"));
    fincaprueba::abrir(ruta)->execute(QStringLiteral(
        "CREATE TRIGGER reglaVieja BEFORE INSERT ON Lluvias WHEN NEW.Cantidad > 500 BEGIN SELECT RAISE(ABORT, 'regla'); END"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    p.pulsar(501);
    auto* w = ventana<frmLluviasRegistro>(frmLluviasRegistro::kNombre);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdLluvias;
    p.olvidarMensajes();
    const QString anteayer = QDate::currentDate().addDays(-2).toString(QStringLiteral("dd/MM/yyyy"));
    for (const bool conFecha : {true, false}) {
        SCOPED_TRACE(conFecha);
        if (conFecha)
            celda(g, 0, 0, anteayer);
        celda(g, 0, 1, QStringLiteral("600"));
        for (int intento = 0; intento < 2; ++intento) {
            Paseo::clicCelda(g, 1, 0);
            Paseo::asentar();
            EXPECT_EQ(g->Row(), 0);  // the row is kept, not written
        }
        EXPECT_TRUE(p.mensajes().isEmpty());
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        EXPECT_EQ(contar(QStringLiteral("Lluvias")), 0);
    }
}

TEST(PaseoUtilidades, RecordatoriosPorCorreo)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Correo.fin"));
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO MensajesEmail (Dia, Mes, \"Año\", Comentario) VALUES (4, 3, 2030, 'Esquilar')"));
    p.pulsar(507);
    auto* w = ventana<frmMensajesEmail>(frmMensajesEmail::kNombre);
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdDatos;
    ASSERT_EQ(g->ApproxCount(), 1);
    EXPECT_EQ(g->cellText(0, 1), QStringLiteral("Marzo"));

    // Only a comment: written with the rest empty.
    celda(g, 1, 3, QStringLiteral("Vacunar el lote"));
    Paseo::clicCelda(g, 0, 0);
    Paseo::asentar();
    EXPECT_EQ(contar(QStringLiteral("MensajesEmail"), QStringLiteral("Comentario = 'Vacunar el lote' AND Dia IS NULL")), 1);

    // No comment: told, nothing written.
    celda(g, 2, 4, QStringLiteral("Oveja 12"));
    p.responder(QStringLiteral("- Debe ingresar un comentario"));
    Paseo::clicCelda(g, 0, 0);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
    EXPECT_EQ(contar(QStringLiteral("MensajesEmail")), 2);

    // The day, month and year cells take only their lists' values: a day of
    // 45 and the year 1989 are refused with no message, the text kept in the
    // cell, the day mended there; a month typed by its number is taken.
    celda(g, 2, 0, QStringLiteral("45"));
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(2, 0));
    EXPECT_TRUE(g->EditActive());
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(QStringLiteral("31"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    celda(g, 2, 1, QStringLiteral("2"));
    EXPECT_EQ(g->cellText(2, 1), QStringLiteral("Febrero"));
    celda(g, 2, 2, QStringLiteral("1989"));
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(2, 2));
    EXPECT_TRUE(g->EditActive());
    Paseo::tecla(Qt::Key_Escape);
    celda(g, 2, 3, QStringLiteral("Esquilar el lote"));
    Paseo::clicCelda(g, 0, 3);
    Paseo::asentar();
    EXPECT_EQ(contar(QStringLiteral("MensajesEmail"),
                     QStringLiteral("Comentario = 'Esquilar el lote' AND Dia = 31 AND Mes = 2 AND \"Año\" IS NULL")),
              1);
    EXPECT_EQ(p.mensajes().filter(QStringLiteral("no está en la lista")).size(), 0) << p.mensajes().join(u'|').toStdString();

    teclear(w->cajas.at(0), QStringLiteral("finca@campo.test"));
    teclear(w->cajas.at(1), QStringLiteral("O'Brien"));
    Paseo::captura(QStringLiteral("mensajes-email"), w);
    p.responder(QStringLiteral("Guardado exitoso"));
    Paseo::clic(w->cmdGuardar);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT Valor FROM DatosEmail WHERE Control = 'txtRemitente'"))
                  .toString(),
              QStringLiteral("O'Brien"));
    EXPECT_EQ(contar(QStringLiteral("DatosEmail")), 2);
}

// Reminders whose table cannot be read: the load goes to the handler; told
// to go on, the addressing boxes are still filled, told to leave, the load
// ends there and they stay empty.
TEST(PaseoUtilidades, RecordatoriosIlegiblesAlCargarSiguenOTerminan)
{
    const struct {
        int respuesta;
        QString remitente;
    } casos[] = {{Dialogos::vbIgnore, QStringLiteral("O'Brien")}, {Dialogos::vbAbort, QString()}};
    for (const auto& caso : casos) {
        Paseo p;
        abrirFinca(p, QStringLiteral("CorreoIlegible%1.fin").arg(caso.respuesta));
        fincaprueba::conexion().execute(QStringLiteral("ALTER TABLE MensajesEmail RENAME TO MensajesEmailAparte"));
        fincaprueba::conexion().execute(
            QStringLiteral("INSERT INTO DatosEmail (Control, Valor) VALUES ('txtRemitente', 'O''Brien')"));
        TrampaEscuchada trampa({caso.respuesta});
        p.pulsar(507);
        auto* w = ventana<frmMensajesEmail>(frmMensajesEmail::kNombre);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmMensajesEmail.Form_Load")});
        EXPECT_EQ(w->cajas.at(1)->text(), caso.remitente) << caso.respuesta;
        w->close();
        Paseo::asentar();
    }
}

TEST(PaseoUtilidades, IdentificacionesFotoYPantallaInicial)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Ventanas.fin"));
    // Identifications: modal, closed with its own button.
    p.alAparecer(QStringLiteral("Administrador de Identificaciones"), [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Administrador de Identificaciones"));
        EXPECT_NE(qobject_cast<QDialog*>(w), nullptr);
        Paseo::captura(QStringLiteral("identificaciones"), w);
        Paseo::clicBoton(QStringLiteral("Cerrar"), w);
    });
    p.pulsar(805);
    ASSERT_TRUE(p.esperarRespuestas());

    // The photo window: modeless, one instance.
    p.pulsar(1431);
    QWidget* foto = nullptr;
    Paseo::esperar([&] {
        foto = WindowManager::instancia().estaCargada(QStringLiteral("frmVincuFoto"))
                   ? WindowManager::instancia().ventana(QStringLiteral("frmVincuFoto"))
                   : nullptr;
        return foto && foto->isVisible();
    });
    ASSERT_NE(foto, nullptr);
    Paseo::captura(QStringLiteral("vincular-foto"), foto);
    p.pulsar(1431);
    Paseo::asentar();
    EXPECT_EQ(WindowManager::instancia().ventana(QStringLiteral("frmVincuFoto")), foto);

    // 1442 opens the start page as 1444 does: a new page window in place of the old.
    QMdiArea* area = p.principal().mdiArea();
    const auto paginas = [&] {
        QSet<QWidget*> r;
        for (QMdiSubWindow* sub : area->subWindowList())
            if (sub->widget() && sub->widget()->inherits("frmInforme"))
                r.insert(sub->widget());
        return r;
    };
    const QSet<QWidget*> antes = paginas();
    EXPECT_TRUE(p.principal().dispatcher()->execute(CommandDispatcher::kIdPantallaInicialAlterno));
    EXPECT_TRUE(Paseo::esperar([&] { return !(paginas() - antes).isEmpty(); }));
}

TEST(PaseoUtilidades, MercadoDeLecheFiltradoHastaSuListado)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Leche.fin"));
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    c.execute(QStringLiteral("INSERT INTO ListaCompradores (IDComprador, Descripcion) VALUES (1, 'Alfa'), (2, 'Beta')"));
    c.execute(QStringLiteral("INSERT INTO Mercado (IDMercado, IDComprador, Fecha, Numero, BonifProteina, BonifGrasa) VALUES "
                             "(11, 2, ?, 'B-11', 5, 5), (12, 2, ?, 'B-12', 9, 5), (13, 1, ?, 'A-13', 5, 5)"),
              {hoy.addDays(-3), hoy.addDays(-4), hoy.addDays(-5)});
    p.pulsar(1318);
    auto* w = ventana<basListados::frmFiltroLeche>(basListados::frmFiltroLeche::kNombre);
    ASSERT_NE(w, nullptr);
    // No control box on its frame.
    ASSERT_NE(WindowManager::marco(w), nullptr);
    EXPECT_FALSE(WindowManager::marco(w)->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(WindowManager::marco(w)->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    EsperarTamanoFijoTwips(w, 6360, 3735);  // a fixed single border
    // Asked again while it is open: the same window, in front.
    EXPECT_TRUE(p.principal().dispatcher()->execute(1318));
    Paseo::asentar();
    EXPECT_EQ(ventana<basListados::frmFiltroLeche>(basListados::frmFiltroLeche::kNombre), w);
    EXPECT_EQ(w->dpFechaInicio->date(), hoy.addDays(-365));
    EXPECT_EQ(w->cboCliente->currentIndex(), -1);

    // The buyer from the keyboard: "(Seleccione)", Alfa, Beta.
    Paseo::clic(w->dpFechaFinal);
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_EQ(Paseo::foco(), w->cboCliente);
    for (int i = 0; i < 3; ++i)
        Paseo::tecla(Qt::Key_Down);
    EXPECT_EQ(w->cboCliente->currentText(), QStringLiteral("Beta"));
    const int grasa = w->lstBonificaciones->row(w->lstBonificaciones->findItems(QStringLiteral("Grasa"), Qt::MatchExactly).value(0));
    const int proteina =
        w->lstBonificaciones->row(w->lstBonificaciones->findItems(QStringLiteral("Proteina"), Qt::MatchExactly).value(0));
    Paseo::clicCelda(w->lstBonificaciones, grasa, 0);
    Paseo::clicCelda(w->lstBonificaciones, proteina, 0);
    teclear(w->txtMayorQue, QStringLiteral("2"));
    teclear(w->txtMenorQue, QStringLiteral("8"));
    Paseo::captura(QStringLiteral("filtro-leche"), w);

    QPointer<basListados::frmFiltroLeche> filtro(w);
    // Aceptar is the default button: Enter in the last box runs the listing.
    ASSERT_EQ(Paseo::foco(), w->txtMenorQue);
    Paseo::tecla(Qt::Key_Return);
    basListados::frmListado* l = nullptr;
    Paseo::esperar([&] {
        for (QWidget* v : WindowManager::instancia().cargadas())
            if (auto* x = qobject_cast<basListados::frmListado*>(v); x && x->isVisible())
                l = x;
        return l != nullptr;
    });
    ASSERT_NE(l, nullptr);
    // The page the window shows, as written.
    QFile pagina(basListados::RutaInforme());
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(pagina.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("B-11")));
    EXPECT_FALSE(texto.contains(QStringLiteral("B-12")));  // protein 9 is above the range
    EXPECT_FALSE(texto.contains(QStringLiteral("A-13")));  // another buyer
    EXPECT_TRUE(!filtro || !filtro->isVisible());  // the filter closes behind its listing
}

}  // namespace

namespace {

// The chosen sales' statement refused and gone on past at the handler: the
// listing still opens, over the view's copy that came before the statement
// (every sale of a listed buyer), not over whatever the last run left.
TEST(PaseoUtilidades, MercadoDeLecheConSuSentenciaFallidaListaLaCopia)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("LecheSentencia.fin"));
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    c.execute(QStringLiteral("INSERT INTO ListaCompradores (IDComprador, Descripcion) VALUES (1, 'Alfa'), (2, 'Beta')"));
    c.execute(QStringLiteral("INSERT INTO Mercado (IDMercado, IDComprador, Fecha, Numero) VALUES "
                             "(11, 2, ?, 'B-11'), (13, 1, ?, 'A-13')"),
              {hoy.addDays(-3), hoy.addDays(-5)});
    p.pulsar(1318);
    auto* w = ventana<basListados::frmFiltroLeche>(basListados::frmFiltroLeche::kNombre);
    ASSERT_NE(w, nullptr);
    Paseo::clic(w->dpFechaFinal);
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_EQ(Paseo::foco(), w->cboCliente);
    for (int i = 0; i < 2; ++i)
        Paseo::tecla(Qt::Key_Down);
    EXPECT_EQ(w->cboCliente->currentText(), QStringLiteral("Alfa"));
    TrampaEscuchada trampa({Dialogos::vbIgnore});
    fincaprueba::InsercionRechazada rechazo(c, QStringLiteral("FacturasFiltroLeche"));
    Paseo::tecla(Qt::Key_Return);
    basListados::frmListado* l = nullptr;
    Paseo::esperar([&] {
        for (QWidget* v : WindowManager::instancia().cargadas())
            if (auto* x = qobject_cast<basListados::frmListado*>(v); x && x->isVisible())
                l = x;
        return l != nullptr;
    });
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmFiltroLeche.cmdAceptar_Click")});
    QFile pagina(basListados::RutaInforme());
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(pagina.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("A-13")));
    EXPECT_TRUE(texto.contains(QStringLiteral("B-11")));  // the statement's choice of Alfa never ran
}

// A buyer list that cannot be read goes to the handler under the general
// list filler;
// told to go on, the window still opens with its period and its bonus list.
TEST(PaseoUtilidades, FiltroLecheSinListaDeCompradoresSigueConFechasYBonificaciones)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("LecheSinCompradores.fin"));
    fincaprueba::conexion().execute(QStringLiteral("ALTER TABLE ListaCompradores RENAME TO ListaCompradoresAparte"));
    TrampaEscuchada trampa({Dialogos::vbIgnore});
    p.pulsar(1318);
    auto* w = ventana<basListados::frmFiltroLeche>(basListados::frmFiltroLeche::kNombre);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("basFunciones.CargarComboGral")});
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(w->dpFechaFinal->date(), hoy);
    EXPECT_EQ(w->dpFechaInicio->date(), hoy.addDays(-365));
    EXPECT_EQ(w->cboCliente->currentIndex(), -1);
    EXPECT_FALSE(w->lstBonificaciones->findItems(QStringLiteral("Grasa"), Qt::MatchExactly).isEmpty());
    Paseo::clic(w->cmdCancelar);
}

}  // namespace
