/*
 * Runs the animal record window: a selector picks the animal, a tab strip picks the section, and
 * tabHistoria_Click shows the matching panel and loads it. Loading hangs on
 * cboIdentifica_LostFocus, so code that changes the selection calls it afterwards or goes through
 * seleccionarPestana. Tabs are told apart by the key kept in their tab data, not by caption or
 * position. m_cargando is the shared guard: while it is true, changes made by code neither mark
 * the record as modified nor trigger a tab switch. Database reads mostly run inside
 * AtraparErrores, whose result decides whether a method goes on.
 */
#include "animals/frmAnimal.h"
#include "core/AtraparErrores.h"
#include "animals/ControlesAnimal.h"

#include "animals/GraficosAnimal.h"
#include "animals/ResumenParto.h"
#include "records/basAnimales.h"
#include "animals/frmAnimalRef.h"
#include "core/basFuncionesConsultas.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "core/ui/AjusteVentanas.h"
#include "core/ui/ChartControl.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/frmInforme.h"
#include "animals/frmTrazabilidad.h"
#include "animals/basDialogosAnimal.h"
#include "animals/frmRazas.h"
#include "animals/frmValorActual.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Values.h"
#include "core/grid/DataGrid.h"
#include "core/grid/DataGridColumn.h"
#include "core/grid/GridEvents.h"
#include "core/grid/GridValueItems.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "records/CParto.h"
#include "records/basDatosRegistros.h"
#include "records/frmCriasCandidatas.h"

#include <QApplication>
#include <QUrl>
#include <QMdiSubWindow>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace FichaAnimal;
using namespace ControlesAnimal;

// ---- opening -------------------------------------------------------------------------------

void frmAnimal::setEnlaces(Enlaces e)
{
    // The callbacks are optional: categoria and capturarMicrochip are each tested before being
    // called, so an unset one disables its own feature and nothing else.
    enlaces() = std::move(e);
}

// Abrir shows the window by the name registered here, so this has to run before it. It also hands
// basFunciones an opener, which lets other modules open the record without knowing this class.
void frmAnimal::registrarVentana()
{
    WindowManager::instancia().registrar(QString::fromLatin1(kNombre), [] { return new frmAnimal; });
    basFunciones::setAbridorFichaAnimal([] {
        auto& wm = WindowManager::instancia();
        // It starts afresh on the requested animal.
        if (wm.estaCargada(QString::fromLatin1(kNombre)))
            wm.descargar(QString::fromLatin1(kNombre));
        wm.mostrar(QString::fromLatin1(kNombre));
    });
}

// The qobject_cast gives null when the window shown under this name is not a frmAnimal, so callers
// must be ready for a null result.
frmAnimal* frmAnimal::Abrir()
{
    basAnimales::DesdeFichaAnimal = false;
    return qobject_cast<frmAnimal*>(WindowManager::instancia().mostrar(QString::fromLatin1(kNombre)));
}

frmAnimal::frmAnimal(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(QStringLiteral("Animales"));
    // Closing the window destroys the object, so a pointer kept from Abrir does not outlive the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Charts opened before this load are no longer found as open.
    GraficosAbiertos::Reiniciar();
    // The widgets must exist before anything else here: the change connections, the grid styling
    // and the list reads all use the member pointers that construir assigns.
    construir();
    conectarCambios();
    for (DataGrid* g : {m_grdAlturaSacro, m_grdDatos, m_grdEditar, m_grdLocaliza})
        basFunciones::ModificarDisenoGrid(*g);

    // Start: the selector, then the requested animal or "(Nuevo)".
    g_TipoIdentifica = 2;
    LeeIdentificaciones();
    // The first entry is chosen before the requested animal is looked up, so a request for an
    // animal that is not in the list ends on that entry.
    m_cboIdentifica->setCurrentIndex(0);
    if (basDatos::bAbrirFichaAnimal) {
        // The cast to qint64 gives the lookup value the same type the selector's codes are read
        // back with elsewhere, through toLongLong.
        const int i = m_cboIdentifica->findData(qint64(basDatos::lIDAnimalFicha));
        if (i >= 0)
            m_cboIdentifica->setCurrentIndex(i);
    }
    // The request is used up here. Left set, it would send the next opening of the window to the
    // same animal again.
    basDatos::bAbrirFichaAnimal = false;
    // Changing the index from code moves no focus, so the handler that loads the selected animal
    // has to be called by hand.
    cboIdentifica_LostFocus();
}

// Data members are destroyed as soon as this body ends, while the child widgets are deleted later,
// in ~QWidget. A grid still bound at that point would refer to arrays that no longer exist.
frmAnimal::~frmAnimal()
{
    // The grids edit the arrays; let them go before the arrays do.
    m_grdAlturaSacro->unbind();
    m_grdEditar->unbind();
    m_grdLocaliza->unbind();
}

// ---- layout --------------------------------------------------------------------------------

void frmAnimal::construir()
{
    // Taller than a small screen's area: the window scrolls its content.
    auto* interior = new QWidget(this);
    interior->setObjectName(QStringLiteral("fondo"));
    // A click on the window's own background brings the record tab back.
    interior->installEventFilter(this);
    auto* raiz = new QVBoxLayout(interior);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Animal:"), this));
    m_cboIdentifica = lista(this, "cboIdentifica");
    m_cboIdentifica->setMinimumWidth(220);
    m_cboIdentifica->installEventFilter(this);
    arriba->addWidget(m_cboIdentifica);
    arriba->addWidget(new QLabel(QStringLiteral("Categoría:"), this));
    m_txtCategoria = caja(this, "txtCategoria");
    m_txtCategoria->setReadOnly(true);
    arriba->addWidget(m_txtCategoria);
    m_frmEdad = new QWidget(this);
    m_frmEdad->setObjectName(QStringLiteral("frmEdad"));
    auto* edad = new QHBoxLayout(m_frmEdad);
    edad->setContentsMargins(0, 0, 0, 0);
    edad->addWidget(new QLabel(QStringLiteral("Edad:"), m_frmEdad));
    m_txtEdadAnios = caja(m_frmEdad, "txtEdadAnios");
    m_txtEdadMeses = caja(m_frmEdad, "txtEdadMeses");
    for (QLineEdit* e : {m_txtEdadAnios, m_txtEdadMeses}) {
        e->setReadOnly(true);
        e->setMaximumWidth(40);
    }
    edad->addWidget(m_txtEdadAnios);
    edad->addWidget(new QLabel(QStringLiteral("años"), m_frmEdad));
    edad->addWidget(m_txtEdadMeses);
    edad->addWidget(new QLabel(QStringLiteral("meses"), m_frmEdad));
    arriba->addWidget(m_frmEdad);
    arriba->addStretch();
    // The object name matters as well as the caption, because widgets of this window are also
    // found by name through findChild.
    auto boton = [this](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    m_cmdAceptar = boton("cmdAceptar", QStringLiteral("Aceptar"));
    m_cmdCancelar = boton("cmdCancelar", QStringLiteral("Cancelar"));
    m_cmdApply = boton("cmdApply", QStringLiteral("Grabar"));
    for (QPushButton* b : {m_cmdAceptar, m_cmdCancelar, m_cmdApply})
        arriba->addWidget(b);
    raiz->addLayout(arriba);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabHistoria"));
    // A click on a tab takes the focus, so the selector it leaves loads its
    // animal before the tab shows.
    m_tabs->setFocusPolicy(Qt::StrongFocus);
    m_tabs->setExpanding(false);
    // Each pair is the key stored as tab data and the caption shown. tabHistoria_Click compares
    // the key, so a caption can change freely while a key must match the strings tested there. The
    // captions go through fromUtf8 because some carry accents.
    const std::pair<const char*, const char*> fijas[] = {{"Resena", "Reseña"},
                                                         {"Localiza", "Localización"},
                                                         {"Preventiva", "Preventiva"},
                                                         {"Curativa", "Curativa"},
                                                         {"MedicionUltrasonido", "Medición Ultrasonido"}};
    for (const auto& [clave, titulo] : fijas)
        m_tabs->setTabData(m_tabs->addTab(QString::fromUtf8(titulo)), QString::fromLatin1(clave));
    raiz->addWidget(m_tabs);

    // The order of the first two pages is fixed: tabHistoria_Click reaches the record panel as
    // index 0 and the notice as index 1. The remaining panels are reached by pointer and may be
    // reordered.
    m_paneles = new QStackedWidget(this);
    m_paneles->addWidget(construirResena());
    m_aviso = new QLabel(kPanelNoDisponible, this);
    m_aviso->setObjectName(QStringLiteral("lblNoDisponible"));
    m_aviso->setAlignment(Qt::AlignCenter);
    m_paneles->addWidget(m_aviso);
    m_panelParto = construirParto();
    m_paneles->addWidget(m_panelParto);
    m_panelMediciones = construirMediciones();
    m_paneles->addWidget(m_panelMediciones);
    m_panelEditor = construirEditor();
    m_paneles->addWidget(m_panelEditor);
    m_panelLocaliza = construirLocaliza();
    m_paneles->addWidget(m_panelLocaliza);
    m_panelSalud = construirSalud();
    m_paneles->addWidget(m_panelSalud);
    raiz->addWidget(m_paneles, 1);
    AjusteVentanas::Desplazable(this, interior);

    connect(m_cmdAceptar, &QPushButton::clicked, this, &frmAnimal::cmdAceptar_Click);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &frmAnimal::cmdCancelar_Click);
    connect(m_cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    // A click on a different tab is left to currentChanged below, so one click runs the switch
    // once.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int i) {
        // A click on the tab already selected runs the switch too.
        if (i == m_tabs->currentIndex())
            tabHistoria_Click();
    });
    // Adding, removing or selecting tabs from code also emits currentChanged. The guard keeps
    // those changes from loading a panel halfway through an update.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] {
        if (!m_cargando)
            tabHistoria_Click();
    });
}

// Filling the boxes while an animal loads changes them just as typing does. The guard keeps that
// from counting as an edit by the user.
void frmAnimal::marcarCambio()
{
    if (!m_cargando)
        basAnimales::FichaAnimalModificada = true;
}

void frmAnimal::noDisponible()
{
    informar(QStringLiteral("Esta opción aún no está disponible en esta versión."));
}

// ---- lists ---------------------------------------------------------------------------------

void frmAnimal::LeeIdentificaciones()
{
    // The entries are read before llenar is entered, so a read that throws leaves the selector
    // with the entries it had.
    AtraparErrores(QStringLiteral("LeeIdentificaciones"), QStringLiteral("frmAnimal"),
                   [&] { llenar(m_cboIdentifica, Identificaciones(*conexion(), g_TipoIdentifica)); });
}

void frmAnimal::cargarCombosPadres(int pasoSinNombre)
{
    llenar(m_cboPadre, Padres(*conexion(), false, g_TipoIdentifica, true, pasoSinNombre));
    // The females are read once for two lists. The sort works on a copy, because the recipient
    // list needs the order of the read.
    const Lista hembras = Padres(*conexion(), true, g_TipoIdentifica, false, pasoSinNombre);
    Lista madres = hembras;
    OrdenarLista(madres);
    llenar(m_cboMadre, madres);
    // The recipient list keeps the order the animals are read in.
    llenar(m_cboMadreReceptora, hembras);
}

// Called after a parent is stored from another window: the read is trapped
// here, and a failed read leaves the list empty for the caller to select in.
void frmAnimal::cargarComboPadre()
{
    // Clearing before the read means a failure cannot leave the old males on offer; machos then
    // stays empty and llenar is given an empty list.
    m_cboPadre->clear();
    Lista machos;
    AtraparErrores(
        QStringLiteral("cargarComboPadre"), QStringLiteral("frmAnimal"),
        [&] { machos = Padres(*conexion(), false, g_TipoIdentifica, true); }, 2);
    llenar(m_cboPadre, machos);
}

void frmAnimal::cargarComboMadre()
{
    m_cboMadre->clear();
    m_cboMadreReceptora->clear();
    Lista hembras;
    AtraparErrores(
        QStringLiteral("cargarComboMadre"), QStringLiteral("frmAnimal"),
        [&] { hembras = Padres(*conexion(), true, g_TipoIdentifica, false); }, 2);
    // Copied before sorting, for the same reason as in cargarCombosPadres: the recipient list is
    // filled from the unsorted read.
    Lista madres = hembras;
    OrdenarLista(madres);
    llenar(m_cboMadre, madres);
    llenar(m_cboMadreReceptora, hembras);
}

void frmAnimal::llenarListas()
{
    // Each list is read as its own step of the preparation: going on past
    // one leaves that list empty and fills the others, leaving ends the
    // preparation there.
    const auto paso = [](int numero, const std::function<void()>& leer) {
        // The handler's answer becomes control flow here. Leaving is turned into a CargaDetenida
        // exception, which abandons this method and must be caught by whoever started the
        // preparation; any other outcome simply returns and the next list is read.
        if (AtraparErrores(QStringLiteral("AlistarReseñaAnimal"), QStringLiteral("frmAnimal"), leer, numero).fin
            == FinPaso::Salida)
            throw CargaDetenida{};
    };
    const Listas l = ListasResena(*conexion(), paso);
    llenar(m_cboMotivoIngreso, l.motivosIngreso);
    // An empty list needs -1, since it has no first entry to select. The same rule is applied to
    // the weaning types below.
    m_cboMotivoIngreso->setCurrentIndex(l.motivosIngreso.empty() ? -1 : 0);
    llenar(m_cmbTipoConcepcion, l.tiposConcepcion);
    // The default is the third entry, so at least three are needed: with three entries index 2 is
    // chosen, with two the box is left without a choice.
    m_cmbTipoConcepcion->setCurrentIndex(l.tiposConcepcion.size() > 2 ? 2 : -1);
    llenar(m_cmbTipoDestete, l.tiposDestete);
    m_cmbTipoDestete->setCurrentIndex(l.tiposDestete.empty() ? -1 : 0);
    // One set of positions serves the three boxes, each of which keeps its own selection.
    for (QComboBox* c : {m_cmbPosicionPrefijo, m_cmbPosicIdentif, m_cmbPosConsLetra})
        llenar(c, l.posiciones);
    llenar(m_cboMotivoSalida, l.motivosSalida);
    llenar(m_cboTipoParto, l.tiposParto);
    // Emptied first: past a failed read no other animal's parents stay listed.
    paso(10, [&] {
        for (QComboBox* c : {m_cboPadre, m_cboMadre, m_cboMadreReceptora})
            c->clear();
        // The same step number is passed down, so trouble reported from inside the parents' read
        // carries the number of the step that started it.
        cargarCombosPadres(10);
    });
}

// ---- the tab strip -------------------------------------------------------------------------

QStringList frmAnimal::clavesPestanas() const
{
    QStringList c;
    for (int i = 0; i < m_tabs->count(); ++i)
        c << m_tabs->tabData(i).toString();
    return c;
}

// Reads the calving number out of a tab key: "Parto03" gives 3 and "Parto12" gives 12. Any key
// that is not "Parto" followed by digits alone, such as "Resena", gives 0, which callers use as
// "not a calving".
int frmAnimal::NumeroParto(const QString& clave)
{
    static const QRegularExpression digitos(QStringLiteral("^Parto(\\d+)$"));
    const auto m = digitos.match(clave);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Removing the current tab makes the bar select another one and emit currentChanged, so the guard
// is up for the whole loop. The earlier value is put back rather than false, because this may run
// inside a load that is already guarded.
void frmAnimal::quitarPestanasParto()
{
    const bool antes = m_cargando;
    m_cargando = true;
    // The index advances only past tabs that are kept. After a removal the next tab slides into
    // position i, and stepping on would skip it, leaving one of two neighbouring calving tabs
    // behind.
    for (int i = 0; i < m_tabs->count();)
        if (m_tabs->tabData(i).toString().startsWith(QStringLiteral("Parto")))
            m_tabs->removeTab(i);
        else
            ++i;
    m_cargando = antes;
}

// The key pads the number to two digits, so calving 3 is stored as "Parto03" while the caption
// reads "Parto 3". Asking again for a calving that already has its tab changes nothing.
void frmAnimal::agregarPestanaParto(int numero)
{
    const QString clave = QStringLiteral("Parto%1").arg(numero, 2, 10, QLatin1Char('0'));
    if (clavesPestanas().contains(clave))
        return;
    const bool antes = m_cargando;
    m_cargando = true;
    m_tabs->setTabData(m_tabs->addTab(QStringLiteral("Parto %1").arg(numero)), clave);
    m_cargando = antes;
}

// Brings the strip back to its five common tabs and then adds the four that belong to a male. A
// male thus ends with nine tabs and a female with five. Everything past the fifth goes, calving
// tabs included, so those have to be added after this call.
void frmAnimal::ponerPestanasSexo(bool macho)
{
    const bool antes = m_cargando;
    m_cargando = true;
    // Fewer than five tabs is taken to mean that the record tab stands alone: the other four are
    // appended without checking which are present.
    if (m_tabs->count() < 5) {
        const std::pair<const char*, const char*> fijas[] = {
            {"Localiza", "Localización"}, {"Preventiva", "Preventiva"}, {"Curativa", "Curativa"},
            {"MedicionUltrasonido", "Medición Ultrasonido"}};
        for (const auto& [clave, titulo] : fijas)
            m_tabs->setTabData(m_tabs->addTab(QString::fromUtf8(titulo)), QString::fromLatin1(clave));
    } else {
        while (m_tabs->count() > 5)
            m_tabs->removeTab(m_tabs->count() - 1);
    }
    if (macho) {
        const std::pair<const char*, const char*> propias[] = {
            {"Perimetro", "P.Escrotal"}, {"Fertilidad", "Fertilidad"}, {"Peso", "Peso"}, {"Lana", "Lana"}};
        for (const auto& [clave, titulo] : propias)
            m_tabs->setTabData(m_tabs->addTab(QString::fromLatin1(titulo)), QString::fromLatin1(clave));
        m_tabs->setTabToolTip(m_tabs->count() - 1, QStringLiteral("Evaluación de fertilidad"));
    }
    m_cargando = antes;
}

// Selects a tab from code and runs the switch exactly once. The signal is silenced because it
// would not fire for a tab that is already current and would make a second run for one that is
// not; the direct call covers both cases.
void frmAnimal::seleccionarPestana(int indice)
{
    const bool antes = m_cargando;
    m_cargando = true;
    m_tabs->setCurrentIndex(indice);
    m_cargando = antes;
    tabHistoria_Click();
}

// Sends the current tab to its panel: the key picks the widget in the stack, and that panel's
// loader then reads the data for the selected animal. Each match returns, so what reaches the end
// is a key with no panel of its own.
void frmAnimal::tabHistoria_Click()
{
    // Leaving the editor by another tab closes it; a calving's summary puts
    // its own caption on the button.
    const QString clave = m_tabs->tabData(m_tabs->currentIndex()).toString();
    // The button's caption doubles as state: "C&errar" means that it currently closes something,
    // so the exact text, ampersand included, is what gets compared.
    if (m_cmdApply->text() == QLatin1String("C&errar") && !clave.startsWith(QLatin1String("Parto")))
        m_cmdApply->setText(QStringLiteral("&Aplicar"));
    // An index of 0 is the "(Nuevo)" entry and -1 is no choice at all. Neither has stored history
    // to show, so only the record tab is open to them.
    if (m_cboIdentifica->currentIndex() <= 0 && clave != QLatin1String("Resena")) {
        informar(QStringLiteral("Debe seleccionar un animal."));
        // This calls back into the present method with tab 0. Its key is "Resena", which the test
        // above lets through, so the recursion stops after one level.
        seleccionarPestana(0);
        return;
    }
    if (clave == QLatin1String("Resena")) {
        m_paneles->setCurrentIndex(0);
        AlistarResenaAnimal();
        return;
    }
    if (clave == QLatin1String("Localiza")) {
        m_paneles->setCurrentWidget(m_panelLocaliza);
        AlistaRejillaLocalizacion();
        return;
    }
    using MedicionesAnimal::Tipo;
    if (clave == QLatin1String("Peso") || clave == QLatin1String("Lana") || clave == QLatin1String("Perimetro")) {
        m_paneles->setCurrentWidget(m_panelMediciones);
        AlistaRejillaMediciones(clave == QLatin1String("Peso")   ? Tipo::Peso
                                : clave == QLatin1String("Lana") ? Tipo::Lana
                                                                 : Tipo::Perimetro);
        return;
    }
    const std::pair<const char*, SaludAnimal::Tipo> salud[] = {{"MedicionUltrasonido", SaludAnimal::Tipo::Ultrasonido},
                                                               {"Fertilidad", SaludAnimal::Tipo::Fertilidad},
                                                               {"Preventiva", SaludAnimal::Tipo::Preventiva},
                                                               {"Curativa", SaludAnimal::Tipo::Curativa}};
    for (const auto& [nombre, tipo] : salud) {
        if (clave == QLatin1String(nombre)) {
            m_paneles->setCurrentWidget(m_panelSalud);
            AlistaRejillaSalud(tipo);
            return;
        }
    }
    // The prefix decides the branch, not the number: a key that begins with "Parto" but yields 0
    // still opens the calving panel.
    if (const int parto = NumeroParto(clave); clave.startsWith(QLatin1String("Parto"))) {
        m_paneles->setCurrentWidget(m_panelParto);
        CargarDatosParto(parto);
        return;
    }
    // A key that matched nothing above gets the notice page instead of keeping the previous tab's
    // panel on view.
    m_paneles->setCurrentIndex(1);
}

// Index 1 is male and any other index is female. The tabs are rebuilt first, then the category,
// then the boxes that only make sense for one sex.
void frmAnimal::optSex_Click(int index)
{
    const bool macho = index == 1;
    ponerPestanasSexo(macho);
    // The step number, 2 for a male and 3 for a female, tells the error handler which of the two
    // paths was running.
    mostrarCategoria(macho, QStringLiteral("optSex_Click"), macho ? 2 : 3);
    for (QCheckBox* c : {m_chkCastrado, m_chkPajilla, m_chkReprod}) {
        // A female loses the three marks as well as access to them, so no male-only mark remains
        // ticked in a disabled box. For a male the marks stay as they are and merely become
        // editable.
        if (!macho)
            c->setChecked(false);
        c->setEnabled(macho);
    }
    // A female's castration date is locked where it stands; a male's is
    // hidden until "Castrado" shows it, and open again after a female.
    if (macho)
        m_dtFechaCastrado->setVisible(false);
    m_dtFechaCastrado->setEnabled(macho);
    m_lblParto->setEnabled(!macho);
    m_txtNumeroParto->setEnabled(!macho);
    if (macho)
        m_dtFechaParto->setVisible(false);
    // The calving count is reset for both sexes, so a count typed for a female does not survive a
    // change to male.
    m_txtNumeroParto->setText(QStringLiteral("0"));
    marcarCambio();
}

// The category of the birth date shown, the sex and the number; one not
// in the table leaves the box as it is. A straw or a breeding male is the
// breeding category, as the saved record shows it. A read that fails goes to
// the handler under the event's own name and step and leaves the box.
void frmAnimal::mostrarCategoria(bool macho, const QString& procedimiento, int paso)
{
    if (!fechaDe(m_dtpNacimiento).isValid())
        return;
    const bool reproductor = macho && (m_chkPajilla->isChecked() || m_chkReprod->isChecked());
    // A breeding male has a fixed category and needs no callback. For the others, without the
    // categoria callback there is nothing to work out, and the box keeps its text.
    if (!reproductor && !enlaces().categoria)
        return;
    AtraparErrores(procedimiento, QStringLiteral("frmAnimal"), [&] {
        const int cat = reproductor ? FichaAnimal::kCategoriaReproductor
                                    : enlaces().categoria(fechaDe(m_dtpNacimiento), macho ? 0 : -1, NumeroDe(m_txtNumero->text()));
        const QString nombre = basFunciones::NombreDeCodigo(*conexion(), QStringLiteral("Categorias"), QStringLiteral("IDCategoria"),
                                                            QStringLiteral("Nombre"), cat)
                                   .toString();
        if (!nombre.isEmpty())
            m_txtCategoria->setText(nombre);
    }, paso);
}

// ---- commands ------------------------------------------------------------------------------

void frmAnimal::cmdEliminar_Click()
{
    // The "(Nuevo)" entry and an empty selection both become 0, so the command ends quietly when
    // there is no stored animal to delete.
    const qint64 id = m_cboIdentifica->currentIndex() <= 0 ? 0 : m_cboIdentifica->currentData().toLongLong();
    if (id <= 0)
        return;
    if (Dialogos::MsgBox(QStringLiteral("Al eliminar un Animal se borra toda su información asociada y no se puede recuperar. "
                                        "Desea continuar?"),
                         Dialogos::vbOKCancel)
        != Dialogos::vbOK)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Resultado res = Borrar(conexion(), id);
    QApplication::restoreOverrideCursor();
    // A failed deletion was told by the central handler and left the animal
    // whole; the window still goes back to "(Nuevo)" with the list read again.
    if (res.tipo == Resultado::Rechazado || !res.mensaje.isEmpty()) {
        informar(res.mensaje, Dialogos::vbExclamation);
        return;
    }
    LeeIdentificaciones();
    m_cboIdentifica->setCurrentIndex(0);
    cboIdentifica_LostFocus();
}

void frmAnimal::cmdBorrar_Click()
{
    const int indice = m_tabs->currentIndex();
    const int parto = NumeroParto(m_tabs->tabData(indice).toString());
    // The mother's code is taken before anything changes, because the selector is refilled further
    // down and its current entry is lost.
    const qint64 madre = m_cboIdentifica->currentData().toLongLong();
    if (madre <= 0)
        return;
    if (Dialogos::MsgBox(QStringLiteral("Al borrar este parto se borra toda la información asociada. Desea continuar ?."),
                         Dialogos::vbYesNo)
        != Dialogos::vbYes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Resultado res = BorrarParto(conexion(), madre, parto);
    QApplication::restoreOverrideCursor();
    // Only a recorded deletion goes on to touch the tabs. On any other outcome the calving's tab
    // stays, since the calving may still be stored.
    if (res.tipo != Resultado::Grabado) {
        // A failure was told by the central handler already.
        if (!res.mensaje.isEmpty())
            informar(res.mensaje, Dialogos::vbExclamation);
        return;
    }
    // Removing the tab and refilling the selector both change the current selection. Unguarded,
    // the switch would run in between, against a half-built list.
    m_cargando = true;
    m_tabs->removeTab(indice);
    LeeIdentificaciones();
    // findData gives -1 for an animal that is not listed, and the maximum turns that into 0, the
    // first entry.
    m_cboIdentifica->setCurrentIndex(std::max(0, m_cboIdentifica->findData(madre)));
    m_cargando = false;
    // Moves to the neighbour on the left: deleting the tab at position 6 selects position 5. The
    // lower bound keeps the result from going under 0.
    seleccionarPestana(std::max(0, indice - 1));
}

// Loads another animal into this window and tells whether it could be found. The selector is read
// again at most once, which covers an animal stored after the list was filled.
bool frmAnimal::irAAnimal(qint64 idAnimal)
{
    if (idAnimal <= 0)
        return false;
    if (m_cboIdentifica->findData(idAnimal) < 0)
        LeeIdentificaciones();
    const int i = m_cboIdentifica->findData(idAnimal);
    if (i < 0)
        return false;
    m_cboIdentifica->setCurrentIndex(i);
    m_tabs->setFocus();
    // Called explicitly because the focus may have been somewhere other than the selector, in
    // which case moving it to the tabs gives no focus loss to react to.
    cboIdentifica_LostFocus();
    return true;
}

// A parent chosen in the record, from the selector as it stands: a parent
// not listed there leaves the animal shown, loaded again.
void frmAnimal::irAPadre(QComboBox* padre)
{
    if (padre->currentIndex() < 0)
        return;
    if (const int i = m_cboIdentifica->findData(codigoDe(padre)); i >= 0)
        m_cboIdentifica->setCurrentIndex(i);
    m_tabs->setFocus();
    cboIdentifica_LostFocus();
}

void frmAnimal::lblMadre_Click()
{
    irAPadre(m_cboMadre);
}

void frmAnimal::lblPadre_DblClick()
{
    irAPadre(m_cboPadre);
}

void frmAnimal::MostrarCriasCandidatas(const QDate& fecha)
{
    frmCriasCandidatas candidatas(this);
    // The dialog takes its input from these fields, so both must be set before exec, which blocks
    // until it is closed.
    candidatas.pIdMadre = qint32(m_cboIdentifica->currentData().toLongLong());
    candidatas.pNacimiento = fecha;
    candidatas.exec();
    // The summary is loaded again however the dialog ended, so that an offspring linked there
    // appears at once.
    CargarDatosParto(NumeroParto(m_tabs->tabData(m_tabs->currentIndex()).toString()));
}

void frmAnimal::cmdVincularCria_Click()
{
    // The date comes from the text shown in the summary, not from the database. The box is found
    // by object name, so that name has to match the one given when the calving panel is built.
    const QDate fecha = FechaDeTexto(m_panelParto->findChild<QLineEdit*>(QStringLiteral("txtFechaParto"))->text());
    if (!fecha.isValid()) {
        informar(QStringLiteral("Este parto no tiene fecha registrada: no hay crías que vincular."));
        return;
    }
    MostrarCriasCandidatas(fecha);
}

void frmAnimal::cmdGrafLecheActual_Click()
{
    // This sentence is what the list shows for a calving without milk controls. It is compared as
    // a whole, so the text here and the text placed in the list have to change together.
    if (m_panelParto->findChild<QComboBox*>(QStringLiteral("cboLeche"))->currentText()
        == QLatin1String("No hay controles registrados para este parto")) {
        informar(QStringLiteral("Es imposible generar el gráfico ya que no hay controles registrados en este parto"),
                 Dialogos::vbExclamation);
        return;
    }
    GraficaLecheParto(partoActual());
}

void frmAnimal::lblCria_Click()
{
    auto* crias = m_panelParto->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    if (crias->count() == 0 || crias->currentText().isEmpty()) {
        // No offspring: the animals born that day can be linked to the calving.
        const QDate fecha = FechaDeTexto(m_panelParto->findChild<QLineEdit*>(QStringLiteral("txtFechaParto"))->text());
        if (!fecha.isValid())
            return;
        MostrarCriasCandidatas(fecha);
        return;
    }
    // Only an offspring whose name an animal still carries is loaded. A
    // look-up that fails is the handler's, never an end of the program;
    // past it nothing is loaded.
    if (crias->currentIndex() < 0)
        return;
    bool existe = false;
    if (!AtraparErrores(QStringLiteral("lblCria_Click"), QStringLiteral("frmAnimal"), [&] {
            // The query asks by the name on display, while irAAnimal below goes by the code behind
            // the entry. An empty answer leaves existe false and nothing is loaded.
            existe = !conexion()->scalar(QStringLiteral("SELECT 1 FROM Animales WHERE Nombre = ?"), {crias->currentText()}).isNull();
        }))
        return;
    if (existe)
        irAAnimal(crias->currentData().toLongLong());
}

void frmAnimal::cboCriaParto_Click()
{
    auto* crias = m_panelParto->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    const qint64 id = crias->currentData().toLongLong();
    // The sex and the weighings are read as steps 0 and 93 for the central
    // handler: going on passes the failed read, leaving stops there.
    const QString nombre = QStringLiteral("cboCriaParto_Click");
    QVariant sexo;
    const ResultadoPaso leido = AtraparErrores(nombre, QStringLiteral("frmAnimal"), [&] {
        sexo = conexion()->scalar(QStringLiteral("SELECT Sexo FROM Animales WHERE IDAnimal = ?"), {id});
    }, 0);
    if (!leido.siguio())
        return;
    m_panelParto->findChild<QLineEdit*>(QStringLiteral("txtSexoParto"))
        ->setText(sexo.isNull() ? QString() : sexo.toBool() ? QStringLiteral("Hembra") : QStringLiteral("Macho"));
    // Another offspring's weighings never stay shown after a failed read.
    auto* pesos = m_panelParto->findChild<QComboBox*>(QStringLiteral("cboCriaPeso"));
    // Emptied before the read, since a failure returns further down without adding any lines.
    pesos->clear();
    ResumenParto::Lineas lineas;
    // Two weighings of one day divide by no days: step 95 for the handler,
    // whose retry computes the gain again and whose go-on keeps the line.
    const auto sinDias = [&] {
        return AtraparErrores(nombre, QStringLiteral("frmAnimal"), [] {
                   throw db::Error(ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"));
               }, 95).siguio();
    };
    if (!AtraparErrores(nombre, QStringLiteral("frmAnimal"), [&] {
            lineas = ResumenParto::ListaPesajes(*conexion(), id, QStringLiteral("No hay pesajes registrados para la cria"), sinDias);
        }, 93))
        return;
    for (const auto& l : lineas)
        pesos->addItem(l.texto, l.dato);
    pesos->setCurrentIndex(0);
}

// Opens the window that creates a reference parent and listens for PadreCreado while it runs. One
// connection refreshes the lists, the other remembers what was created so that the focus can be
// placed once exec returns.
void frmAnimal::cmdPadreReferencia_Click(bool hembra)
{
    frmAnimalRef ref(hembra, this);
    ref.setNacimientoHijo(fechaDe(m_dtpNacimiento));
    connect(&ref, &frmAnimalRef::PadreCreado, this, [this](qint64 id, bool esHembra) {
        // The lists are read again and the new parent chosen.
        const bool antes = m_cargando;
        // Refilling the lists changes their selections. The guard keeps this from marking the
        // record as modified or switching tabs.
        m_cargando = true;
        // Only the new parent's list is read again; the other keeps its choice.
        if (esHembra)
            cargarComboMadre();
        else
            cargarComboPadre();
        LeeIdentificaciones();
        // Refilling loses the selection, so the selector is put back on the animal the record
        // holds, or on the first entry when that one is not listed.
        m_cboIdentifica->setCurrentIndex(std::max(0, m_cboIdentifica->findData(m_estado.seleccionado)));
        m_cargando = antes;
        // Chosen after the guard is restored, because picking the new parent is a real change to
        // the record and not part of the refill.
        seleccionar(esHembra ? m_cboMadre : m_cboPadre, id);
    });
    bool creadaHembra = false;
    bool creado = false;
    // This lambda captures locals by reference. That holds because ref is declared in this method
    // too: its destruction ends the connection, so no call can arrive after the locals are gone.
    connect(&ref, &frmAnimalRef::PadreCreado, this, [&](qint64, bool esHembra) {
        creado = true;
        creadaHembra = esHembra;
    });
    ref.exec();
    // After a sire the dam comes next; after a dam, the breed.
    if (creado) {
        QWidget* siguiente = creadaHembra ? static_cast<QWidget*>(m_cmdRaza)
                                          : findChild<QPushButton*>(QStringLiteral("cmdMadre"));
        if (siguiente)
            siguiente->setFocus();
    }
}

void frmAnimal::cboCriaParto_Enter()
{
    auto* crias = m_panelParto->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    if (crias->currentText().isEmpty() || crias->currentIndex() < 0)
        return;
    // The offspring and the calving number are fixed before the question is asked, so the answer
    // applies to what was on screen at that moment.
    const qint64 cria = crias->currentData().toLongLong();
    const int parto = NumeroParto(m_tabs->tabData(m_tabs->currentIndex()).toString());
    if (Dialogos::MsgBox(QStringLiteral("¿Desea quitar esta cría de este parto?"), Dialogos::vbYesNo)
        != Dialogos::vbYes)
        return;
    try {
        // The commit is reached only if QuitarCriaDeParto did not throw. On an error the message
        // is shown and the panel is left as it was, without a reload.
        db::Transaction t(conexion());
        CParto::QuitarCriaDeParto(*conexion(), qint32(m_cboIdentifica->currentData().toLongLong()), qint32(parto), qint32(cria));
        t.commit();
    } catch (const db::Error& e) {
        informar(QStringLiteral("No se pudo quitar la cría del parto: ") + e.description, Dialogos::vbExclamation);
        return;
    }
    CargarDatosParto(parto);
}

// Settles the breed in one of three ways. With both parents chosen it is computed from them; with
// both parents' breeds present as text the current breed is kept; otherwise the breed window asks
// for it. TextoRazaActual ends up matching the box on the paths that settle a breed.
void frmAnimal::cmdRaza_Click()
{
    basAnimales::FichaAnimalModificada = true;
    const qint64 numero = NumeroDe(m_txtNumero->text());
    if (m_cboMadre->currentIndex() >= 0 && m_cboPadre->currentIndex() >= 0) {
        // From the parents: shown now, written by the save.
        basAnimales::TextoRazaActual.clear();
        const ResultadoPaso paso = AtraparErrores(QStringLiteral("cmdRaza_Click"), QStringLiteral("frmAnimal"), [&] {
            const basDatos::ComposicionCria cria =
                basDatos::CalcularComposicionCria(*conexion(), long(codigoDe(m_cboPadre)), long(codigoDe(m_cboMadre)));
            ComposicionRaza pendiente;
            // -1 stands for an animal that has no number yet; the name stored next to it is then
            // what identifies the animal.
            pendiente.IDAnimal = numero > 0 ? double(numero) : -1;
            // The save finds it by the name it stores, as typed.
            pendiente.NombreAnimal = m_txtNombre->text();
            pendiente.IDRaza = cria.raza;
            pendiente.Num = cria.num;
            pendiente.Den = cria.den;
            // Assigned after the calculation has succeeded, so a failure leaves the earlier
            // pending composition untouched. Nothing is written to the database here.
            basAnimales::SentenciaRazaPendiente = pendiente;
            m_txtRaza->setText(cria.texto);
        });
        // Leaving after a failure ends the command with TextoRazaActual already cleared. Going on
        // carries through to the lines at the end, which take whatever text the box still holds.
        if (!paso.siguio())
            return;
    } else {
        if (!m_txtRazaMadre->text().isEmpty() && !m_txtRazaPadre->text().isEmpty()) {
            basAnimales::TextoRazaActual = m_txtRaza->text();
            return;
        }
        // A parent without a breed text is deselected before the window opens, so a choice that
        // could not supply a breed does not stay in the record.
        if (m_txtRazaMadre->text().isEmpty())
            m_cboMadre->setCurrentIndex(-1);
        if (m_txtRazaPadre->text().isEmpty())
            m_cboPadre->setCurrentIndex(-1);
        frmRazas razas(this);
        razas.lblTitulo()->setText(QStringLiteral("Animal : "));
        razas.setAnimal(numero > 0 ? double(numero) : -1);
        // Only a name of blanks is left to the breed window to type.
        const QString nombre = basFunciones::Trim(m_txtNombre->text());
        razas.txtNombre()->setText(m_txtNombre->text());
        razas.txtNombre()->setEnabled(nombre.isEmpty());
        razas.txtNumero()->setText(numero > 0 ? m_txtNumero->text() : QString());
        // The number can be typed in the breed window only when the record has none; an existing
        // one is shown but locked.
        razas.txtNumero()->setEnabled(numero == 0);
        razas.setWindowTitle(QStringLiteral("Raza Animal ") + m_txtNombre->text());
        // The box changes only when the breed window is accepted; the keys
        // go on to the colour either way.
        if (razas.exec() != QDialog::Accepted) {
            m_txtColor->setFocus();
            return;
        }
        // The breed window leaves its result in this global, which is why it is read only after
        // the dialog was accepted.
        m_txtRaza->setText(basAnimales::strRazaN);
    }
    basAnimales::TextoRazaActual = m_txtRaza->text();
    m_txtColor->setFocus();
}

// Places the frmDatos window relative to this one, if it is loaded. Measures arrive in twips and
// are divided by 15, so an izquierda of 300 puts it 20 pixels to the right of this window's left
// edge. Integer division drops any remainder.
void frmAnimal::DimensionarFrmDatos(int arriba, int izquierda, int ancho, int alto)
{
    constexpr int kTwipsPorPixel = 15;
    QWidget* datos = WindowManager::instancia().estaCargada(QStringLiteral("frmDatos"))
                         ? WindowManager::instancia().ventana(QStringLiteral("frmDatos"))
                         : nullptr;
    if (!datos)
        return;
    // Inside the MDI area it is the surrounding frame that has a position, so the frame is moved
    // when there is one and the bare window otherwise. The same choice is made for this window, so
    // that both are measured alike.
    QWidget* suyo = WindowManager::marco(datos) ? static_cast<QWidget*>(WindowManager::marco(datos)) : datos;
    QWidget* mio = WindowManager::marco(this) ? static_cast<QWidget*>(WindowManager::marco(this)) : this;
    suyo->setGeometry(mio->x() + izquierda / kTwipsPorPixel, mio->y() + arriba / kTwipsPorPixel, ancho / kTwipsPorPixel,
                      alto / kTwipsPorPixel);
}

void frmAnimal::cmdIdentifica_Click()
{
    // The entry's text as listed: the photo was linked under that name.
    const QString texto = m_cboIdentifica->currentText();
    // The page is written as step 2 of the command's trap; a page not written
    // is not shown, since the one on disk may be another animal's.
    QString pagina;
    if (!AtraparErrores(QStringLiteral("cmdIdentifica_Click"), QStringLiteral("frmAnimal"), [&] {
            pagina = basDialogosAnimal::EscribirPaginaFoto(basDialogosAnimal::NombreFincaAbierta(), texto);
            // An empty path is turned into an error so that it reaches the user through the same
            // trap as a failed write, and the method stops before showing anything.
            if (pagina.isEmpty())
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta, QStringLiteral("Error de acceso a la ruta o el archivo"));
        }, 2))
        return;
    // One page window for the photos: a second photo replaces the first.
    auto& wm = WindowManager::instancia();
    const QString nombre = QStringLiteral("frmInformeFoto");
    // The name is registered on first use. Later calls find the existing window and reuse it.
    if (!wm.ventana(nombre))
        wm.registrar(nombre, [] { return new frmInforme; });
    auto* ventana = wm.ventana<frmInforme>(nombre);
    if (!ventana)
        return;
    ventana->setWindowTitle(QStringLiteral("Foto Animal: ") + texto);
    // The sizes are twips again: 7000 / 15 gives 466 pixels and 3500 / 15 gives 233. The frame,
    // when there is one, gets the same size after the window is shown.
    ventana->resize(7000 / 15, 3500 / 15);
    wm.mostrar(nombre);
    if (QMdiSubWindow* marco = WindowManager::marco(ventana))
        marco->resize(7000 / 15, 3500 / 15);
    // fromLocalFile builds a proper file URL, which matters for paths with spaces or drive
    // letters.
    ventana->webInforme->Navigate(QUrl::fromLocalFile(pagina).toString());
}

void frmAnimal::cmdTrazabilidad_Click()
{
    auto& wm = WindowManager::instancia();
    const QString nombre = QStringLiteral("frmTrazabilidad");
    if (!wm.ventana(nombre))
        wm.registrar(nombre, [] { return new frmTrazabilidad; });
    auto* ventana = wm.ventana<frmTrazabilidad>(nombre);
    if (!ventana)
        return;
    // No entry with the selector's text: the window opens with none chosen.
    ventana->SeleccionarAnimal(m_cboIdentifica->currentText());
    wm.mostrar(nombre);
}

// The capture has three outcomes. No value at all leaves the record alone, a code is stored
// trimmed, and a blank one clears the microchip only after the user confirms.
void frmAnimal::cmdCapturarMicrochip_Click()
{
    if (!enlaces().capturarMicrochip) {
        noDisponible();
        return;
    }
    const std::optional<QString> codigo = enlaces().capturarMicrochip(this);
    if (!codigo)
        return;
    if (!codigo->trimmed().isEmpty()) {
        m_txtMicrochip->setText(codigo->trimmed());
        // The flag is set directly rather than through marcarCambio, so the capture counts as a
        // change whatever the state of m_cargando.
        basAnimales::FichaAnimalModificada = true;
        basAnimales::MicrochipCapturado = true;
        m_estado.cambioMicrochip = true;
        // A new chip can bring a new prefix to the name. Clearing the chip does not come this way,
        // so the name then stays as it is.
        ErrCambiarIdAnimal();
        return;
    }
    if (Dialogos::MsgBox(QStringLiteral("¿Desea dejar en blanco el microchip de animal?"), Dialogos::vbYesNo)
        == Dialogos::vbYes) {
        m_txtMicrochip->clear();
        basAnimales::FichaAnimalModificada = true;
        basAnimales::MicrochipCapturado = true;
        m_estado.cambioMicrochip = true;
    }
}

// Asks PrefijarNombre for the name that goes with the number and name on screen. The result
// carries notices and an optional name, and the two are independent: notices can appear without
// the name changing.
void frmAnimal::ErrCambiarIdAnimal()
{
    FichaAnimal::NombrePrefijado r;
    const ResultadoPaso paso = AtraparErrores(QStringLiteral("ErrCambiarIdAnimal"), QStringLiteral("frmAnimal"), [&] {
        r = FichaAnimal::PrefijarNombre(*conexion(), NumeroDe(m_txtNumero->text()), m_txtNombre->text());
    });
    if (!paso)
        return;
    // Plain OK boxes: a missing prefix or year letter is a notice.
    for (const QString& m : r.mensajes)
        informar(m, Dialogos::vbOKOnly);
    // Without a proposed name the typed one stays. A null text is not written over it.
    if (r.nombre)
        m_txtNombre->setText(*r.nombre);
}
