/*
 * Builds and runs the window that records several events of one animal on one date in a single
 * save. The constructor creates the controls, connects them and then fills the lists; choosing an
 * animal puts its id in m_modulo, which holds the rules and the pending flag, and shows its panel.
 * To save or clear, leerMarcos copies the controls into a MarcosRegistro, the module works on that
 * copy, and escribirMarcos puts the outcome back on screen. Two things live outside the controls:
 * m_crias, the calves of the chosen birth, and m_destinoEscrito, which tells a typed destination
 * from a picked one. The animal is identified by a list or a microchip box, and the code tells the
 * two variants apart by which of those pointers is set.
 */
#include "entry/frmDatosGeneral.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/ui/AjusteVentanas.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "core/basFunciones.h"
#include "core/db/Statement.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/basFuncionesCombos.h"
#include "core/basFuncionesDatos.h"
#include "entry/DialogosPartoVentana.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/frmDatos.h"
#include "entry/frmKardexDatos.h"
#include "inventory/CListasKardex.h"
#include "inventory/CSemenSalida.h"
#include "inventory/basKardexSemen.h"
#include "records/CListaDestino.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using registromultiple::Marco;
using registromultiple::MarcosRegistro;

namespace {

// Makes an empty label for a value filled in later; the minimum width holds its place while it has
// no text. The object name matters as well: LimpiarForm empties the labels of Frame1 whose name
// begins with "lbl", so a label added there under another prefix would keep the previous animal's
// value.
QLabel* etiqueta(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setMinimumWidth(80);
    return l;
}

// Copies the font the label already has and changes just its weight, so the family and size stay
// as they were.
QLabel* encabezado(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// The static flag makes the registration happen once per run, while the window itself may be
// opened many times. What is registered is a factory, not an instance, because a window closed by
// the user deletes itself. The factory uses the default constructor, so this way in gives the
// variant with the animal list.
void frmDatosGeneral::Abrir()
{
    auto& wm = WindowManager::instancia();
    static bool registrada = false;
    if (!registrada) {
        registrada = true;
        wm.registrar(kNombreVentana, [] { return new frmDatosGeneral; });
    }
    wm.mostrar(kNombreVentana);
}

// The frames: only the columns whose rules this window runs, each frame
// beside its "Activar" box.
struct frmDatosGeneral::Tablero {
    // Parent given to the headings, "Activar" boxes and frames when they are created.
    QWidget* ventana;
    // Created without a parent; the constructor later adds it to the body layout, which takes
    // ownership of it.
    QHBoxLayout* fila = new QHBoxLayout;
    QVBoxLayout* columnas = nullptr;

    // Starts a new column, and must be called before marco, which adds to the column opened last.
    // The stretch that pushes frames to the top goes into the previous column at this moment,
    // because only now is that column known to be finished. The last column gets its own stretch
    // in construirSalud, above the result line and buttons.
    void columna(const QString& titulo)
    {
        if (columnas)
            columnas->addStretch();
        columnas = new QVBoxLayout;
        fila->addLayout(columnas, 1);
        columnas->addWidget(encabezado(titulo, ventana));
    }
    // Adds one frame with its box to the current column and returns the form layout for the
    // frame's rows. The two pointers are passed by reference and set before the return, because
    // callers create the frame's controls right afterwards with the frame as parent. The box is a
    // sibling of the frame, not its child, so it does not belong to the controls it switches.
    QFormLayout* marco(QCheckBox*& chk, const char* nombreChk, QGroupBox*& fra, const char* nombreFra,
                       const QString& titulo)
    {
        auto* h = new QHBoxLayout;
        chk = new QCheckBox(QStringLiteral("Activar"), ventana);
        chk->setObjectName(QString::fromLatin1(nombreChk));
        fra = new QGroupBox(titulo, ventana);
        fra->setObjectName(QString::fromLatin1(nombreFra));
        h->addWidget(fra, 1);
        h->addWidget(chk, 0, Qt::AlignTop);
        columnas->addLayout(h);
        return new QFormLayout(fra);
    }
    static QLineEdit* caja(QGroupBox* fra, const char* nombre)
    {
        auto* t = new QLineEdit(fra);
        t->setObjectName(QString::fromLatin1(nombre));
        return t;
    }
    static QComboBox* lista(QGroupBox* fra, const char* nombre)
    {
        auto* c = new QComboBox(fra);
        c->setObjectName(QString::fromLatin1(nombre));
        return c;
    }
};

// Without an explicit header the window takes the variant with the animal list.
frmDatosGeneral::frmDatosGeneral(QWidget* parent) : frmDatosGeneral(Cabecera::Lista, parent) {}

frmDatosGeneral::frmDatosGeneral(Cabecera cabecera, QWidget* parent)
    : QWidget(parent), m_modulo(std::make_unique<basRegistroMultiple>(FarmHandles::farmConnection()))
{
    // The module is created in the initializer list, from the farm's connection, because conectar
    // and IniciarForma both use it before this constructor ends.
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Registrar eventos generales del animal"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Four columns of frames and the animal's panel are wider than a small
    // screen: the window scrolls them.
    auto* interior = new QWidget(this);
    auto* raiz = new QVBoxLayout(interior);

    // The controls are created with this window as parent, but they end up inside `interior`: when
    // a layout joins one that is installed on a widget, Qt makes its widgets children of that
    // widget. That is what lets them scroll together.
    raiz->addLayout(construirIdentificacion(cabecera));
    raiz->addLayout(construirPanelSuperior());
    auto* cuerpo = new QHBoxLayout;
    // Four columns of frames under their headings, in the order of the checks.
    Tablero tab{this};
    // The four calls set the order of the columns from left to right. construirSalud must stay
    // last, since it closes its column with the result line and the buttons instead of leaving
    // that to a following columna call.
    construirPoblacion(tab);
    construirReproduccion(tab);
    construirProduccion(tab);
    construirSalud(tab);
    cuerpo->addLayout(tab.fila, 1);
    cuerpo->addLayout(construirPanelAnimal());
    raiz->addLayout(cuerpo);
    AjusteVentanas::Desplazable(this, interior);
    // Needs every control to exist already, because it connects the member pointers set by the
    // construir methods. IniciarForma comes after it, so the module already has its callbacks when
    // the lists are filled.
    conectar(cabecera);
    IniciarForma();
}

// Identification line: the animal picked from the list, or its chip read.
QHBoxLayout* frmDatosGeneral::construirIdentificacion(Cabecera cabecera)
{
    auto* id = new QHBoxLayout;
    // Only one of cboIdentifica and txtMicrochip is created. Later code tests these pointers
    // before using them, and IniciarForma derives the module's microchip mode from txtMicrochip,
    // so creating both would mix the two variants.
    if (cabecera == Cabecera::Lista) {
        id->addWidget(new QLabel(QStringLiteral("ID ANIMAL"), this));
        cboIdentifica = new QComboBox(this);
        cboIdentifica->setObjectName(QStringLiteral("cboIdentifica"));
        cboIdentifica->setMinimumWidth(160);
        id->addWidget(cboIdentifica);
    } else {
        id->addWidget(new QLabel(QStringLiteral("MICROCHIP"), this));
        txtMicrochip = new QLineEdit(this);
        txtMicrochip->setObjectName(QStringLiteral("txtMicrochip"));
        // An ordinary box: the reader fills it; what is typed stays there
        // and looks nothing up.
        txtMicrochip->setMinimumWidth(160);
        txtMicrochip->setMaximumWidth(220);
        id->addWidget(txtMicrochip);
    }
    id->addWidget(new QLabel(QStringLiteral("ID"), this));
    lblNombre = etiqueta(this, "lblNombre");
    // A QLabel has no signal for a double click, so eventFilter watches for it and opens the
    // animal's record.
    lblNombre->installEventFilter(this);
    id->addWidget(lblNombre);
    cmdVerAnimal = new QPushButton(QStringLiteral("..."), this);
    cmdVerAnimal->setObjectName(QStringLiteral("cmdVerAnimal"));
    cmdVerAnimal->setFixedWidth(30);
    id->addWidget(cmdVerAnimal);
    id->addStretch();
    id->addWidget(new QLabel(QStringLiteral("FECHA"), this));
    dpFecha = new CajaFecha(this);
    dpFecha->setObjectName(QStringLiteral("dpFecha"));
    dpFecha->setCalendarPopup(true);
    id->addWidget(dpFecha);
    return id;
}

QHBoxLayout* frmDatosGeneral::construirPanelSuperior()
{
    auto* fila = new QHBoxLayout;
    // Each caption is paired with the address of a member pointer, so the loop both creates the
    // label and stores it where mostrarPanel will find it.
    const std::pair<const char*, QLabel**> primeras[] = {{"Edad:", &lblEdadAnimal}, {"Categoría:", &lblCategoria},
                                                        {"Padre:", &lblPadre},      {"Madre:", &lblMadre},
                                                        {"Raza:", &lblRaza}};
    // Runs parallel to `primeras`, with `i` advancing once per pass: the third pass joins "Padre:"
    // with "lblPadre". An entry added to one array must be added to the other at the same
    // position.
    const char* nombres1[] = {"lblEdadAnimal", "lblCategoria", "lblPadre", "lblMadre", "lblRaza"};
    int i = 0;
    for (const auto& [texto, destino] : primeras) {
        fila->addWidget(new QLabel(QString::fromUtf8(texto), this));
        *destino = etiqueta(this, nombres1[i++]);
        fila->addWidget(*destino);
    }
    fila->addStretch();
    return fila;
}

// The object names of the exit fields are part of the logic: cboMotivo_Click compares them with
// the names the module returns for a reason. Renaming one of these controls would leave it enabled
// for reasons that should close it.
void frmDatosGeneral::construirPoblacion(Tablero& tab)
{
    tab.columna(QStringLiteral("POBLACIÓN"));
    auto* potrero = tab.marco(chkActivarPotrero, "chkActivarPotrero", fraPotreros, "fraPotreros", QStringLiteral("Potrero Destino"));
    cboPotreroDestino = Tablero::lista(fraPotreros, "cboPotreroDestino");
    potrero->addRow(QStringLiteral("Potrero"), cboPotreroDestino);
    auto* grupo = tab.marco(chkActivarCambioGrupo, "chkActivarCambioGrupo", fraCambioGrupo, "fraCambioGrupo",
                        QStringLiteral("Cambio de Grupo"));
    optIngresoGrupo = new QRadioButton(QStringLiteral("Ingreso a Grupo"), fraCambioGrupo);
    optIngresoGrupo->setObjectName(QStringLiteral("optIngresoGrupo"));
    // Entry is the initial choice. Both buttons share a parent and so exclude each other, which is
    // why leerMarcos reads this one alone and takes unchecked to mean leaving the group.
    optIngresoGrupo->setChecked(true);
    optSalidaGrupo = new QRadioButton(QStringLiteral("Salida de Grupo"), fraCambioGrupo);
    optSalidaGrupo->setObjectName(QStringLiteral("optSalidaGrupo"));
    grupo->addRow(optIngresoGrupo, optSalidaGrupo);
    cboGrupo = Tablero::lista(fraCambioGrupo, "cboGrupo");
    grupo->addRow(QStringLiteral("Grupo"), cboGrupo);
    auto* salida = tab.marco(chkActivarSalida, "chkActivarSalida", fraSalidas, "fraSalidas", QStringLiteral("Salida"));
    cboMotivo = Tablero::lista(fraSalidas, "cboMotivo");
    salida->addRow(QStringLiteral("Motivo"), cboMotivo);
    cboDestino = Tablero::lista(fraSalidas, "cboDestino");
    // A new destination or customer is typed here.
    cboDestino->setEditable(true);
    // NoInsert keeps Enter from adding the typed text to the list as an entry without an id, and
    // removing the completer keeps typed text from being turned into an existing entry. Both
    // depend on the list having been made editable first, since that is what gives it a line edit.
    cboDestino->setInsertPolicy(QComboBox::NoInsert);
    cboDestino->setCompleter(nullptr);
    salida->addRow(QStringLiteral("Dest./Cliente"), cboDestino);
    txtValorSalida = Tablero::caja(fraSalidas, "txtValorSalida");
    salida->addRow(QStringLiteral("Valor"), txtValorSalida);
    txtFactura = Tablero::caja(fraSalidas, "txtFactura");
    salida->addRow(QStringLiteral("Factura"), txtFactura);
    txtGuiaMovilizacion = Tablero::caja(fraSalidas, "txtGuiaMovilizacion");
    salida->addRow(QStringLiteral("Guía Mov."), txtGuiaMovilizacion);
    cboCausaMuerte = Tablero::lista(fraSalidas, "cboCausaMuerte");
    salida->addRow(QStringLiteral("Causa Muer."), cboCausaMuerte);
    txtActaDefuncion = Tablero::caja(fraSalidas, "txtActaDefuncion");
    salida->addRow(QStringLiteral("Acta defun."), txtActaDefuncion);
    txtObservacionesSalida = Tablero::caja(fraSalidas, "txtObservacionesSalida");
    salida->addRow(QStringLiteral("Observ."), txtObservacionesSalida);
}

void frmDatosGeneral::construirReproduccion(Tablero& tab)
{
    tab.columna(QStringLiteral("REPRODUCCIÓN"));
    auto* servicio = tab.marco(chkActivarCaloresServicios, "chkActivarCaloresServicios", fraCaloresServicios,
                           "fraCaloresServicios", QStringLiteral("Calores y Servicios"));
    cboTipoServicio = Tablero::lista(fraCaloresServicios, "cboTipoServicio");
    servicio->addRow(QStringLiteral("Tipo servicio"), cboTipoServicio);
    cboToro = Tablero::lista(fraCaloresServicios, "cboToro");
    servicio->addRow(QStringLiteral("Reproductor"), cboToro);
    cboInseminador = Tablero::lista(fraCaloresServicios, "cboInseminador");
    servicio->addRow(QStringLiteral("Inseminador"), cboInseminador);
    txtObservaciones = Tablero::caja(fraCaloresServicios, "txtObservaciones");
    servicio->addRow(QStringLiteral("Observaciones"), txtObservaciones);
    auto* palpacion = tab.marco(chkActivarPalpacion, "chkActivarPalpacion", fraPalpacion, "fraPalpacion",
                            QStringLiteral("Control reproductivo"));
    cboEstimadoPor = Tablero::lista(fraPalpacion, "cboEstimadoPor");
    // The data are the values leerMarcos sends, and 0 is one of them, so "nothing chosen" has to
    // be told by the index and not by the value. The position counts too: PrecargarInformacion
    // selects "Servicio" as index 0.
    cboEstimadoPor->addItem(QStringLiteral("Servicio"), 0);
    cboEstimadoPor->addItem(QStringLiteral("Palpación"), -1);
    cboEstimadoPor->setCurrentIndex(-1);
    palpacion->addRow(QStringLiteral("Estimar Por"), cboEstimadoPor);
    txtDiasGestacion = Tablero::caja(fraPalpacion, "txtDiasGestacion");
    palpacion->addRow(QStringLiteral("Días Gestación"), txtDiasGestacion);
    txtTratamientoPalpacion = Tablero::caja(fraPalpacion, "txtTratamientoPalpacion");
    palpacion->addRow(QStringLiteral("Tratamiento"), txtTratamientoPalpacion);
    auto* parto = tab.marco(chkActivarParto, "chkActivarParto", fraParto, "fraParto", QStringLiteral("Parto"));
    cboTipoParto = Tablero::lista(fraParto, "cboTipoParto");
    parto->addRow(QStringLiteral("Tipo Parto"), cboTipoParto);
    // Shows the calves held in m_crias. cboTipoParto_Click writes it, and it is not read back when
    // saving.
    lblIdsCrias = etiqueta(fraParto, "lblIdsCrias");
    parto->addRow(QStringLiteral("IDs Crías"), lblIdsCrias);
}

void frmDatosGeneral::construirProduccion(Tablero& tab)
{
    tab.columna(QStringLiteral("PRODUCCIÓN"));
    auto* leche = tab.marco(chkActivarControlLechero, "chkActivarControlLechero", fraControlLechero, "fraControlLechero",
                        QStringLiteral("Control Lechero"));
    txtControlLechero = Tablero::caja(fraControlLechero, "txtControlLechero");
    leche->addRow(QStringLiteral("Litros"), txtControlLechero);
    auto* secado = tab.marco(chkActivarSecado, "chkActivarSecado", fraSecado, "fraSecado", QStringLiteral("Secado"));
    txtLitrosSecado = Tablero::caja(fraSecado, "txtLitrosSecado");
    secado->addRow(QStringLiteral("Litros"), txtLitrosSecado);
    txtCondCorpSecado = Tablero::caja(fraSecado, "txtCondCorpSecado");
    secado->addRow(QStringLiteral("Cond. Corp."), txtCondCorpSecado);
    auto* peso = tab.marco(chkActivarControlPeso, "chkActivarControlPeso", fraControlPeso, "fraControlPeso",
                       QStringLiteral("Control de Peso"));
    txtKgs = new QLineEdit(fraControlPeso);
    txtKgs->setObjectName(QStringLiteral("txtKgs"));
    peso->addRow(QStringLiteral("Kgs."), txtKgs);
    lblGDPActual = etiqueta(fraControlPeso, "lblGDPActual");
    peso->addRow(QStringLiteral("G.D.P. Actual"), lblGDPActual);
    auto* condicion = tab.marco(chkActivarCondicionCorporal, "chkActivarCondicionCorporal", fraCondicionCorporal,
                            "fraCondicionCorporal", QStringLiteral("Condición Corporal"));
    txtCondCorporal = new QLineEdit(fraCondicionCorporal);
    txtCondCorporal->setObjectName(QStringLiteral("txtCondCorporal"));
    condicion->addRow(QStringLiteral("Condición"), txtCondCorporal);
    auto* destete = tab.marco(chkActivarDestete, "chkActivarDestete", fraDestete, "fraDestete", QStringLiteral("Destete"));
    cboTipoDestete = Tablero::lista(fraDestete, "cboTipoDestete");
    destete->addRow(QStringLiteral("Tipo de destete"), cboTipoDestete);
    txtKgsDestete = Tablero::caja(fraDestete, "txtKgsDestete");
    destete->addRow(QStringLiteral("Peso al destete"), txtKgsDestete);
    cboSecarMadre = Tablero::lista(fraDestete, "cboSecarMadre");
    // leerMarcos passes on the text of this list, not its data, and an empty text when nothing is
    // chosen. Changing the captions therefore changes what the module receives.
    cboSecarMadre->addItem(QStringLiteral("Si"), -1);
    cboSecarMadre->addItem(QStringLiteral("No"), 0);
    cboSecarMadre->setCurrentIndex(-1);
    destete->addRow(QStringLiteral("Secar Madre"), cboSecarMadre);
    txtPesoDesteteMadre = Tablero::caja(fraDestete, "txtPesoDesteteMadre");
    destete->addRow(QStringLiteral("Peso Madre"), txtPesoDesteteMadre);
    txtCondicionDesteteMadre = Tablero::caja(fraDestete, "txtCondicionDesteteMadre");
    destete->addRow(QStringLiteral("Condición Madre"), txtCondicionDesteteMadre);
}

// The result line and the buttons stand under the health column.
void frmDatosGeneral::construirSalud(Tablero& tab)
{
    tab.columna(QStringLiteral("SALUD"));
    // Treatment and diagnosis lists take typed text: a new treatment is
    // offered on leaving its list, a new diagnosis at the save's check.
    const auto listaEscrita = [&](QGroupBox* fra, const char* nombre) {
        auto* c = Tablero::lista(fra, nombre);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        c->setMinimumWidth(130);
        // Never narrower than its longest entry, as the lists fill.
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The width is worked out again whenever entries arrive, with 130 as the floor: a list
        // whose longest entry needs 90 stays at 130, and one that needs 210 grows to 210. The list
        // is also the connection's context object, so the connection ends with it.
        connect(c->model(), &QAbstractItemModel::rowsInserted, c,
                [c] { c->setMinimumWidth(std::max(130, c->sizeHint().width())); });
        return c;
    };
    const auto cantidad = [&](QGroupBox* fra, const char* nombre) {
        auto* t = Tablero::caja(fra, nombre);
        t->setText(QStringLiteral("0"));
        t->setMaximumWidth(60);
        return t;
    };
    auto* preventiva = tab.marco(chkActivarPreventiva, "chkActivarPreventiva", fraPreventiva, "fraPreventiva",
                             QStringLiteral("Tratamientos de salud preventiva"));
    // Four lines under one row of headings.
    auto* rejilla = new QGridLayout;
    // A layout added without a caption spans both columns of the form, which gives the four lines
    // the full width of the frame.
    preventiva->addRow(rejilla);
    const QString titulos[] = {QStringLiteral("Tratamientos"), QStringLiteral("Cantidad"), QStringLiteral("Cuenta")};
    for (int col = 0; col < 3; ++col)
        rejilla->addWidget(new QLabel(titulos[col], fraPreventiva), 0, col);
    // One entry per treatment line, holding the addresses of the member pointers with the names of
    // their controls. The order must match that of tratamientosPreventivos, because leerMarcos
    // joins treatment, quantity and account by their index.
    const std::tuple<QComboBox**, const char*, QLineEdit**, const char*, QComboBox**, const char*> prev[] = {
        {&cboTratamiento, "cboTratamiento", &txtValor, "txtValor", &cboCuentaPreventiva, "cboCuentaPreventiva"},
        {&cboTrata1, "cboTrata1", &txtValor1, "txtValor1", &cboCuentaPreventiva1, "cboCuentaPreventiva1"},
        {&cboTrata2, "cboTrata2", &txtValor2, "txtValor2", &cboCuentaPreventiva2, "cboCuentaPreventiva2"},
        {&cboTrata3, "cboTrata3", &txtValor3, "txtValor3", &cboCuentaPreventiva3, "cboCuentaPreventiva3"},
    };
    int n = 0;
    for (const auto& [trata, nTrata, valor, nValor, cuenta, nCuenta] : prev) {
        *trata = listaEscrita(fraPreventiva, nTrata);
        *valor = cantidad(fraPreventiva, nValor);
        *cuenta = Tablero::lista(fraPreventiva, nCuenta);
        // Raised before the controls are placed because row 0 holds the headings: the first line
        // goes to row 1 and the fourth to row 4.
        ++n;
        rejilla->addWidget(*trata, n, 0);
        rejilla->addWidget(*valor, n, 1);
        rejilla->addWidget(*cuenta, n, 2);
    }
    auto* curativa = tab.marco(chkActivarCurativa, "chkActivarCurativa", fraCurativa, "fraCurativa",
                           QStringLiteral("Tratamientos de salud curativa"));
    const std::tuple<QComboBox**, const char*, QComboBox**, const char*, QLineEdit**, const char*, QComboBox**, const char*> cur[] = {
        {&cboDiagnostico, "cboDiagnostico", &cboTratamientoCurativa, "cboTratamientoCurativa", &txtValorCurativa0,
         "txtValorCurativa0", &cboCuentaCurativa, "cboCuentaCurativa"},
        {&cboDiagnostico1, "cboDiagnostico1", &cboTratamientoCurativa1, "cboTratamientoCurativa1", &txtValorCurativa1,
         "txtValorCurativa1", &cboCuentaCurativa1, "cboCuentaCurativa1"},
    };
    // The second line's captions carry a trailing blank of their own.
    QString marca;
    for (const auto& [diag, nDiag, trata, nTrata, valor, nValor, cuenta, nCuenta] : cur) {
        *diag = listaEscrita(fraCurativa, nDiag);
        curativa->addRow(QStringLiteral("Diagnóstico") + marca, *diag);
        *trata = listaEscrita(fraCurativa, nTrata);
        curativa->addRow(QStringLiteral("Tratamiento") + marca, *trata);
        *cuenta = Tablero::lista(fraCurativa, nCuenta);
        curativa->addRow(QStringLiteral("Cuenta"), *cuenta);
        *valor = cantidad(fraCurativa, nValor);
        curativa->addRow(QStringLiteral("Cantidad"), *valor);
        marca = QStringLiteral(" ");
    }
    // Pushes what follows to the bottom of the column, so the result line and the buttons stay
    // below the frames however tall the window is.
    tab.columnas->addStretch();
    lblGrabar = etiqueta(this, "lblGrabar");
    tab.columnas->addWidget(lblGrabar);
    auto* botones = new QHBoxLayout;
    cmdGrabar = new QPushButton(QStringLiteral("Grabar"), this);
    cmdGrabar->setObjectName(QStringLiteral("cmdGrabar"));
    cmdLimpiar = new QPushButton(QStringLiteral("Limpiar"), this);
    cmdLimpiar->setObjectName(QStringLiteral("cmdLimpiar"));
    botones->addWidget(cmdGrabar);
    botones->addWidget(cmdLimpiar);
    tab.columnas->addLayout(botones);
}

// The animal's panel, second part.
QVBoxLayout* frmDatosGeneral::construirPanelAnimal()
{
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(encabezado(QStringLiteral("INFORMACIÓN DEL ANIMAL"), this));
    Frame1 = new QGroupBox(QStringLiteral("Información del animal"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* info = new QFormLayout(Frame1);
    // The captions and the values are both labels inside Frame1, but the captions that addRow
    // creates have no object name. LimpiarForm relies on that difference to empty the values and
    // keep the captions.
    const std::tuple<const char*, const char*, QLabel**> panel[] = {
        {"Potrero actual:", "lblPotreroActual", &lblPotreroActual},
        {"Fecha Ing. Potrero:", "lblFechaIngPotrero", &lblFechaIngPotrero},
        {"N° Parto:", "lblNoParto", &lblNoParto},
        {"Fecha Ult. Parto:", "lblFechaUltParto", &lblFechaUltParto},
        {"Fecha Ult. Servicio:", "lblFechaUltServicio", &lblFechaUltServicio},
        {"Toro Ult. Servicio:", "lblToroUltServicio", &lblToroUltServicio},
        {"Fecha Ult. Palpac.:", "lblFechaUltPalpacion", &lblFechaUltPalpacion},
        {"Hallaz. Ult. Palpac.:", "lblHallazgoUltPalpacion", &lblHallazgoUltPalpacion},
        {"Días Abiertos:", "lblDiasAbiertos", &lblDiasAbiertos},
        {"Fecha Ult. Pesaje:", "lblFechaUltPesaje", &lblFechaUltPesaje},
        {"Ult. Pesaje:", "lblUltPesaje", &lblUltPesaje},
        {"Gan. Diaria Peso:", "lblGananciaDiariaPeso", &lblGananciaDiariaPeso},
        {"Fec. Ult. Ctrl. Lec.:", "lblFechaUltCtrlLechero", &lblFechaUltCtrlLechero},
        {"Litros Ult. Ctrl.:", "lblLitrosUltControl", &lblLitrosUltControl},
        {"Días Lactancia:", "lblDiasLactancia", &lblDiasLactancia},
    };
    for (const auto& [texto, nombre, destino] : panel) {
        *destino = etiqueta(Frame1, nombre);
        info->addRow(QString::fromUtf8(texto), *destino);
    }
    derecha->addWidget(Frame1);
    derecha->addStretch();
    return derecha;
}

void frmDatosGeneral::conectar(Cabecera cabecera)
{
    // `activated` is sent for the user's choices and not for setCurrentIndex. The code can
    // therefore move this list, as IniciarForma, GrabarRegistro and LimpiarForm do, without
    // loading an animal.
    if (cboIdentifica)
        connect(cboIdentifica, &QComboBox::activated, this, &frmDatosGeneral::cboIdentifica_Click);
    connect(dpFecha, &CajaFecha::dateChanged, this, &frmDatosGeneral::dpFecha_Change);
    // textChanged also fires when code writes the box, so the gain follows the weight that
    // escribirMarcos puts back after a save as well as what the user types.
    connect(txtKgs, &QLineEdit::textChanged, this, &frmDatosGeneral::txtKgs_Change);
    connect(cmdGrabar, &QPushButton::clicked, this, &frmDatosGeneral::cmdGrabar_Click);
    connect(cmdLimpiar, &QPushButton::clicked, this, &frmDatosGeneral::cmdLimpiar_Click);
    connect(cmdVerAnimal, &QPushButton::clicked, this, &frmDatosGeneral::cmdVerAnimal_Click);
    connect(cboTipoParto, &QComboBox::activated, this, &frmDatosGeneral::cboTipoParto_Click);
    // The reader window has no handlers on these two: there a service type
    // leaves the sire list as it was filled (every breeding male, straws
    // too) and an exit reason leaves every exit field as it stands.
    if (cabecera == Cabecera::Lista) {
        connect(cboTipoServicio, &QComboBox::activated, this, &frmDatosGeneral::cboTipoServicio_Click);
        connect(cboMotivo, &QComboBox::activated, this, &frmDatosGeneral::cboMotivo_Click);
        // The weighing box opens the scale here too (its port asked for when
        // none is set); this window reads no weight from it.
        connect(chkActivarControlPeso, &QCheckBox::clicked, this, [this] {
            // The hook may be empty, and then the click does nothing beyond the tick itself. As
            // the connection is to `clicked`, the scale is asked for when the user works the box,
            // on unticking too, and not when code changes it.
            if (aperturaBascula())
                aperturaBascula()(this);
        });
    }
    // Each click of the birth box, ticking or not, selects a normal birth,
    // as a choice in the list.
    connect(chkActivarParto, &QCheckBox::clicked, this, [this] {
        // Selecting by code sends no `activated`, so the handler has to be called explicitly for
        // the calves' dialog to open. If the list holds no normal birth, the index is -1 and the
        // handler returns without asking.
        seleccionarPartoNormal();
        cboTipoParto_Click();
    });
    // Lets the module ask for an abortion's data through a dialog that belongs to this window. The
    // optional it returns is always filled, so the module gets whatever the dialog gave and no
    // sign of a cancelled question.
    m_modulo->pedirDatosAborto = [this](const basRegistroMultiple::PreguntaFeto& p) {
        DialogosPartoVentana dialogos(this, [](bool) {});
        const auto a = dialogos.DatosAborto(p.mensaje, p.edad);
        return std::optional<ReglasParto::DatosAborto>(ReglasParto::DatosAborto{a.edadFeto, a.observaciones});
    };
    // Ties each box to its frame, so the frame's controls follow the tick. `fra` is captured by
    // copy because the pair of the loop is gone by the time the signal arrives. A new frame needs
    // an entry here and its own `activar` call in leerMarcos, or it would not be switched or would
    // not be saved.
    for (auto [chk, fra] : {std::pair{chkActivarPotrero, fraPotreros}, std::pair{chkActivarCambioGrupo, fraCambioGrupo},
                            std::pair{chkActivarSalida, fraSalidas},
                            std::pair{chkActivarCaloresServicios, fraCaloresServicios}, std::pair{chkActivarPalpacion, fraPalpacion},
                            std::pair{chkActivarParto, fraParto}, std::pair{chkActivarDestete, fraDestete},
                            std::pair{chkActivarControlLechero, fraControlLechero}, std::pair{chkActivarSecado, fraSecado},
                            std::pair{chkActivarControlPeso, fraControlPeso},
                            std::pair{chkActivarCondicionCorporal, fraCondicionCorporal},
                            std::pair{chkActivarPreventiva, fraPreventiva}, std::pair{chkActivarCurativa, fraCurativa}}) {
        connect(chk, &QCheckBox::toggled, this,
                [fra](bool si) { basFunciones::InactivarControles(fra, si, true); });
    }
    // The filter goes on the combo boxes themselves: the line edit of an editable combo box hands
    // its focus to the combo box, which is where the focus events arrive.
    for (QComboBox* c : tratamientosPreventivos())
        c->installEventFilter(this);
    cboDestino->installEventFilter(this);
    // A destination typed is not one picked, even when it reads as one: the
    // list's entry is chosen from the list.
    connect(cboDestino->lineEdit(), &QLineEdit::textEdited, this, [this] { m_destinoEscrito = true; });
    // The counterpart of the line above. textEdited reports typing and not text set by code, so
    // reselecting an entry from the code does not raise the flag; picking an entry from the list
    // lowers it.
    connect(cboDestino, &QComboBox::activated, this, [this] { m_destinoEscrito = false; });
    // The ledger's part of a straw service.
    m_modulo->kardex.semenEnKardex = [] { return basKardexSemen::SemenEnKardexActivo(*FarmHandles::farmConnection()); };
    // Returns true only when the dialog sent its accepted signal; closed in any other way, it
    // leaves motivo and cuenta as the caller had them. The signal gives the account first and the
    // reason second, the reverse of this function's parameters. Capturing locals by reference
    // works because exec does not return until the dialog is done.
    m_modulo->kardex.pedirDatos = [this](qint32& motivo, qint32& cuenta) {
        frmKardexDatos d(this);
        bool aceptado = false;
        connect(&d, &frmKardexDatos::DatosKardexAceptados, &d, [&](long c, long m) {
            cuenta = qint32(c);
            motivo = qint32(m);
            aceptado = true;
        });
        d.exec();
        return aceptado;
    };
    // Captures nothing and looks up the farm's connection on each call. `guid` is passed on by
    // reference, so a value set by the stock exit gets back to the module.
    m_modulo->kardex.registrarPajilla = [](qint32 toro, const QDate& fecha, const QString& motivo, qint32 idMotivo,
                                           qint32 idCuenta, QString& guid) {
        CSemenSalida semen(*FarmHandles::farmConnection());
        return semen.ActualizarInsumoSemen(toro, fecha, motivo, idMotivo, idCuenta, guid);
    };
}

frmDatosGeneral::~frmDatosGeneral() = default;

void frmDatosGeneral::IniciarForma()
{
    m_modulo->ModoMicrochip = txtMicrochip != nullptr;
    // -1 means that no animal has been chosen, while 0 is the id of the "(Nuevo)" entry.
    m_modulo->IDAnimalActual = -1;
    // Nothing is pending in a window just opened, so closing it at once neither saves nor asks.
    m_modulo->RegistroPendiente = false;
    {
        // Setting the date would otherwise run dpFecha_Change, which preloads data for an animal
        // that has not been chosen yet. The braces end the block right after the date is set, and
        // the one step needed from that handler, giving the module its date, is made by hand below
        // before the lists are read.
        const QSignalBlocker b(dpFecha);
        dpFecha->setDate(Reloj::Hoy());
    }
    m_modulo->ActualizarFechasListados(dpFecha->date());
    if (cboIdentifica) {
        cboIdentifica->clear();
        AtraparErrores(QStringLiteral("LeeIdentificaciones"), kModuloLista, [&] {
            for (const auto& e : m_modulo->LeeIdentificaciones())
                cboIdentifica->addItem(e.texto, e.id);
        });
        cboIdentifica->setCurrentIndex(-1);
    }
    // Each list has its own error guard, so a failure while filling the paddocks is reported and
    // the groups are still read.
    for (QComboBox* combo : {cboPotreroDestino, cboGrupo}) {
        combo->clear();
        AtraparErrores(QStringLiteral("CargarComboGeneral"), kModuloLista, [&] {
            for (const auto& e : combo == cboGrupo ? m_modulo->ListaGrupos() : m_modulo->ListaPotreros())
                combo->addItem(e.texto, e.id);
        });
        combo->setCurrentIndex(-1);
    }
    // The reasons are filtered by name, with two spellings for death and for donation, so a farm's
    // list that uses either one still offers it. The name goes on mattering afterwards:
    // cboMotivo_Click hands the module the chosen text, not the id, to learn which fields to
    // close.
    llenar(cboMotivo,
           QStringLiteral("SELECT DISTINCT IDMotivoSalida, NombreMotivo FROM ListaMotivosSalida WHERE NombreMotivo IN "
                          "('Venta', 'Muerte', 'Muerto', 'Robo', 'Donación', 'Donacion', 'Transferencia', 'Otro') "
                          "ORDER BY NombreMotivo"),
           false, QStringLiteral("CargarComboGralDBFinca"), QStringLiteral("basFunciones"));
    RecargarDestinos();
    // RecargarDestinos leaves nothing selected, so the first destination is chosen here; an empty
    // list stays at -1.
    if (cboDestino->count() > 0)
        cboDestino->setCurrentIndex(0);
    llenar(cboCausaMuerte, QStringLiteral("SELECT IDDiagnostico, Descripcion FROM ListaDiagnosticos ORDER BY Descripcion"));
    llenar(cboTipoServicio,
           QStringLiteral("SELECT DISTINCT IDTipoServicio, Descripcion FROM TipoServicio WHERE IDTipoServicio IN (1, 2, 4, 5) "
                          "ORDER BY Descripcion"),
           true, QStringLiteral("CargarComboGral"), QStringLiteral("basFunciones"));
    // Filling the type list sends no `activated`, so the sires are loaded by this direct call,
    // with type 0 because nothing is selected. In the microchip variant, where the handler is not
    // connected, this is the fill that stays.
    cboTipoServicio_Click();
    llenar(cboInseminador, QStringLiteral("SELECT IDEmpleado, Nombre FROM ListaEmpleados ORDER BY Nombre"));
    // No birth type chosen until the birth box is ticked.
    llenar(cboTipoParto, QStringLiteral("SELECT IDObservacion, Descripcion FROM ListaObsParto ORDER BY Descripcion"));
    llenar(cboTipoDestete, QStringLiteral("SELECT DISTINCT IDTipoDestete, TipoDestete FROM TipoDestete ORDER BY IDTipoDestete"), true,
           QStringLiteral("CargarComboGral"), QStringLiteral("basFunciones"));
    cargarListasSalud();
}

// Fills the health lists and leaves them unselected. The filling step may leave a choice in a
// treatment list, hence the explicit -1 after each one; for accounts and diagnoses llenar already
// ends that way.
void frmDatosGeneral::cargarListasSalud()
{
    // Every supply item can be chosen as a treatment, before the lists are read.
    basFunciones::CrearElementosFaltantes();
    // The preventive lists are widened to their longest entry, the curative ones not.
    for (QComboBox* c : {cboTratamiento, cboTrata1, cboTrata2, cboTrata3, cboTratamientoCurativa, cboTratamientoCurativa1}) {
        basFunciones::CargarComboPreventivasDBFinca(c);
        c->setCurrentIndex(-1);
        if (c != cboTratamientoCurativa && c != cboTratamientoCurativa1)
            basFunciones::AjustarAnchoListaCombo(c);
    }
    for (QComboBox* c : {cboCuentaPreventiva, cboCuentaPreventiva1, cboCuentaPreventiva2, cboCuentaPreventiva3, cboCuentaCurativa,
                         cboCuentaCurativa1})
        llenar(c, QStringLiteral("SELECT IDListaCuentasKardex, Descripcion FROM ListaCuentasKardex ORDER BY Descripcion"));
    for (QComboBox* c : {cboDiagnostico, cboDiagnostico1})
        llenar(c, QStringLiteral("SELECT IDDiagnostico, Descripcion FROM ListaDiagnosticos ORDER BY Descripcion"));
    // The later lines open as the earlier ones are filled.
    for (QWidget* w : std::initializer_list<QWidget*>{cboTrata1, txtValor1, cboCuentaPreventiva1, cboTrata2, txtValor2,
                                                      cboCuentaPreventiva2, cboTrata3, txtValor3, cboCuentaPreventiva3,
                                                      cboDiagnostico1, cboTratamientoCurativa1, txtValorCurativa1})
        w->setEnabled(false);
}

// Gives the id of the entry whose whole text equals what the box shows, ignoring case, or 0 when
// the box is empty or no entry matches. The index alone is not enough, since typing can change the
// text while an old index remains. The current entry is tried first, so that of two entries with
// the same text the one picked wins. With "Vacuna" under id 7, "vacuna" gives 7 and "Vacuna "
// gives 0.
qint32 frmDatosGeneral::entradaElegida(const QComboBox* c)
{
    // The entry of the text as typed: "Vacuna " is not "Vacuna".
    const QString texto = c->currentText();
    if (texto.isEmpty())
        return 0;
    if (c->currentIndex() >= 0 && c->itemText(c->currentIndex()).compare(texto, Qt::CaseInsensitive) == 0)
        return c->currentData().toInt();
    const int i = c->findText(texto, Qt::MatchFixedString);
    return i < 0 ? 0 : c->itemData(i).toInt();
}

// Runs when the focus leaves preventive line `linea`, 0 to 3. A typed treatment missing from the
// list is offered for creation, and a known one is selected by its id. Then the lists after it are
// filled again and, if the line now holds a treatment, the next line opens.
void frmDatosGeneral::cboTratamiento_LostFocus(int linea)
{
    const auto listas = tratamientosPreventivos();
    QComboBox* dejada = listas[linea];
    // A typed treatment the list lacks may be created on the spot.
    if (entradaElegida(dejada) == 0 && !dejada->currentText().isEmpty()) {
        // The control the focus is going to: the question takes the focus
        // first, so a box reached with Tab would not have its text selected.
        QWidget* destino = QApplication::focusWidget();
        // Created as typed, blanks and all.
        basDatos::CrearPreventiva(dejada->currentText(), dejada,
                                  CElementoKardex::Creador(CElementoKardex::Hallado::Renombrar), true);
        // Text is selected only when the focus was going to a plain text box. The cast gives null
        // for any other control, and for no control at all, and then nothing is done.
        if (auto* caja = qobject_cast<QLineEdit*>(destino))
            caja->selectAll();
    } else if (const qint32 id = entradaElegida(dejada))
        dejada->setCurrentIndex(dejada->findData(id));
    // The later lists learn of it; filled anew, they lose their choice and
    // their text.
    std::vector<QComboBox*> despues(listas.begin() + linea + 1, listas.end());
    despues.push_back(cboTratamientoCurativa);
    despues.push_back(cboTratamientoCurativa1);
    for (QComboBox* c : despues)
        basFunciones::CargarComboPreventivasDBFinca(c);
    if (linea < 3 && entradaElegida(dejada) != 0) {
        const std::array<std::array<QWidget*, 3>, 3> siguientes{{{cboTrata1, txtValor1, cboCuentaPreventiva1},
                                                                 {cboTrata2, txtValor2, cboCuentaPreventiva2},
                                                                 {cboTrata3, txtValor3, cboCuentaPreventiva3}}};
        for (QWidget* w : siguientes[linea])
            w->setEnabled(true);
    }
}

// Filling leaves no destination selected and the text empty, so each caller selects again
// afterwards: IniciarForma the first entry, cboDestino_LostFocus the one just created.
void frmDatosGeneral::RecargarDestinos()
{
    llenar(cboDestino, QStringLiteral("SELECT IDDestino, Descripcion FROM ListaDestino ORDER BY Descripcion"));
}

// Offers to create a destination that was typed. If the user declines or the save fails, the text
// stays on screen and m_destinoEscrito stays true, so leerMarcos sends 0 as destination. Once
// created, it is selected and the flag drops.
void frmDatosGeneral::cboDestino_LostFocus()
{
    // Only a text typed, and not picked from the list, is offered, as typed.
    const QString texto = cboDestino->currentText();
    if (texto.isEmpty() || !m_destinoEscrito)
        return;
    {
        const QSignalBlocker b(cboDestino);
        // Drops any entry still selected from before, so that its id cannot pass for the typed
        // text. Index -1 also empties the box, which is why the text was kept and is written back
        // next.
        cboDestino->setCurrentIndex(-1);
        cboDestino->setEditText(texto);
    }
    AtraparErrores(QStringLiteral("cboDestino_LostFocus"), kNombreVentana, [&] {
        if (Dialogos::MsgBox(QStringLiteral("No seleccionó un elemento de la lista. ¿Desea crear el Destino/Cliente ") + texto
                                 + QStringLiteral("?"),
                             Dialogos::vbYesNo)
            != Dialogos::vbYes)
            return;
        CListaDestino destino;
        destino.Descripcion = texto;
        if (!destino.Guardar())
            return;
        // Its other data are completed on the destinations tab.
        frmDatos::registrarVentana();
        // The lookup can give no window, and then this step is skipped; the new destination is
        // already saved and is still selected here.
        if (auto* datos = WindowManager::instancia().ventana<frmDatos>(frmDatos::kNombreVentana))
            datos->CargarDestinosClientes();
        RecargarDestinos();
        basFunciones::fncSelLista(cboDestino, texto);
        // The flag is lowered only if the reloaded list really has an entry selected. Otherwise
        // the text still counts as typed, and no destination is saved.
        m_destinoEscrito = cboDestino->currentIndex() < 0;
    });
}

// When the list has no entry with key 1, findData gives -1 and nothing is selected. No signal
// follows the change: the birth box calls the handler itself, while escribirMarcos does not, so
// resetting the form opens no dialog.
void frmDatosGeneral::seleccionarPartoNormal()
{
    // By key: the normal birth, whatever the farm calls it.
    cboTipoParto->setCurrentIndex(cboTipoParto->findData(1));
}

// Starts the exit fields afresh for the reason chosen. All of them are emptied and enabled first
// and only then are the ones the reason excludes disabled; without that first pass, fields closed
// by the previous reason would stay closed. The typed flag is lowered because the destination's
// text has just gone.
void frmDatosGeneral::cboMotivo_Click()
{
    cboDestino->setCurrentIndex(-1);
    m_destinoEscrito = false;
    cboCausaMuerte->setCurrentIndex(-1);
    const QList<QWidget*> campos{cboDestino, txtValorSalida, txtGuiaMovilizacion, cboCausaMuerte,
                                 txtActaDefuncion, txtObservacionesSalida, txtFactura};
    for (QWidget* w : campos) {
        if (auto* t = qobject_cast<QLineEdit*>(w))
            t->clear();
        w->setEnabled(true);
    }
    const QStringList inactivos = basRegistroMultiple::CamposSalidaInactivos(cboMotivo->currentText());
    for (QWidget* w : campos)
        if (inactivos.contains(w->objectName()))
            w->setEnabled(false);
}

// Asks for the details that the chosen birth type needs. Type 4 asks for an abortion's data and
// returns before the calves are touched; other types ask for as many calves as CriasDelTipo gives,
// and a type with none asks nothing.
void frmDatosGeneral::cboTipoParto_Click()
{
    const int i = cboTipoParto->currentIndex();
    if (i < 0)
        return;
    const int tipo = cboTipoParto->itemData(i).toInt();
    DialogosPartoVentana dialogos(this, [](bool) {});
    if (tipo == 4) {
        const auto p = m_modulo->EdadFeto(m_modulo->IDAnimalActual, dpFecha->date());
        dialogos.DatosAborto(p.mensaje, p.edad);
        return;
    }
    const int n = ReglasParto::CriasDelTipo(tipo);
    if (n == 0)
        return;
    // The previous calves are discarded before the dialog opens, so cancelling it leaves the birth
    // with no calves and not with those of an earlier choice.
    lblIdsCrias->clear();
    m_crias.clear();
    // The dialog is given the number after the module's current one: with IDPartoActual at 2 it
    // receives 3.
    const auto detalle = dialogos.DetalleParto(lblNombre->text(), m_modulo->IDPartoActual + 1, n);
    if (!detalle)
        return;
    for (const auto& d : *detalle) {
        ReglasParto::Cria c;
        c.nombre = d.nombre;  // as typed, blanks and all
        c.estado = d.estado;
        // A weight that comes out as 0 is not assigned, so an empty box leaves the calf's weight
        // unset and does not record a weighing of zero.
        const double peso = ReglasEntradaUtil::Val(d.peso);
        if (peso != 0)
            c.peso = peso;
        m_crias.push_back(c);
    }
    lblIdsCrias->setText(basRegistroMultiple::TextoCrias(m_crias));
}

// Fills a list from a query whose first column is the id and whose second is the text shown. With
// `vacia` a blank entry with id 0 comes first, which leerMarcos reads just like no selection.
// Nothing is selected at the end, since the last step stands outside the error guard and runs even
// when the query fails.
void frmDatosGeneral::llenar(QComboBox* combo, const QString& sql, bool vacia, const QString& procedimiento,
                             const QString& modulo)
{
    combo->clear();
    if (vacia)
        combo->addItem(QString(), 0);
    // A list the file refuses is told under its filler; going on leaves it
    // empty and the other lists are filled.
    AtraparErrores(procedimiento, modulo, [&] {
        auto st = FarmHandles::farmConnection()->prepare(sql);
        while (st.next())
            combo->addItem(st.value(1).toString(), st.value(0).toInt());
    });
    combo->setCurrentIndex(-1);
}

// Holds one callable for the whole program, returned by reference so that it can be assigned from
// outside. Being local to the function, it is created on first use and does not depend on the
// order in which other static objects start.
frmDatosGeneral::AperturaBascula& frmDatosGeneral::aperturaBascula()
{
    static AperturaBascula apertura;
    return apertura;
}

// Refills the sires for the selected service type and the window's date; with no type selected the
// module is asked for type 0. The sire chosen before is dropped, as it may not be in the new list.
void frmDatosGeneral::cboTipoServicio_Click()
{
    const int i = cboTipoServicio->currentIndex();
    cboToro->clear();
    for (const auto& e : m_modulo->CargarComboToro(i < 0 ? 0 : cboTipoServicio->itemData(i).toInt(), dpFecha->date()))
        cboToro->addItem(e.texto, e.id);
    cboToro->setCurrentIndex(-1);
}

// The id goes to the module before the early return, so "(Nuevo)" or no selection replaces the
// previous animal with 0. It must also be there before PrecargarInformacion, which reads the
// animal from the module. The panel changes only if the animal was found.
void frmDatosGeneral::cboIdentifica_Click()
{
    const int i = cboIdentifica->currentIndex();
    const qint32 id = i < 0 ? 0 : cboIdentifica->itemData(i).toInt();
    m_modulo->IDAnimalActual = id;
    if (id == 0)
        return;
    registromultiple::PanelAnimal p;
    if (m_modulo->ObtenerAnimal(id, p))
        mostrarPanel(p);
    PrecargarInformacion();
}

// Runs for a new animal and for a new date, and each time overwrites the days of gestation, even
// those typed by hand. "Estimar Por" is set to its first entry only when the module says so;
// otherwise the choice is kept.
void frmDatosGeneral::PrecargarInformacion()
{
    const auto p = m_modulo->PrecargarInformacion(m_modulo->IDAnimalActual, dpFecha->date());
    txtDiasGestacion->setText(QString::number(p.diasGestacion));
    if (p.estimadoPorPrimero)
        cboEstimadoPor->setCurrentIndex(0);
}

// These labels are more than display: txtKgs_Change reads the last weighing and its date back from
// lblUltPesaje and lblFechaUltPesaje. The date must keep the form dd/MM/yyyy, or it will not be
// understood there.
void frmDatosGeneral::mostrarPanel(const registromultiple::PanelAnimal& p)
{
    lblNombre->setText(p.nombre);
    lblEdadAnimal->setText(p.edad);
    lblCategoria->setText(p.categoria);
    lblPadre->setText(p.padre);
    lblMadre->setText(p.madre);
    lblRaza->setText(p.raza);
    lblPotreroActual->setText(p.potreroActual);
    lblFechaIngPotrero->setText(p.fechaIngPotrero);
    lblNoParto->setText(p.noParto);
    lblFechaUltParto->setText(p.fechaUltParto);
    lblFechaUltServicio->setText(p.fechaUltServicio);
    lblToroUltServicio->setText(p.toroUltServicio);
    lblFechaUltPalpacion->setText(p.fechaUltPalpacion);
    lblHallazgoUltPalpacion->setText(p.hallazgoUltPalpacion);
    lblDiasAbiertos->setText(p.diasAbiertos);
    lblFechaUltPesaje->setText(p.fechaUltPesaje);
    lblUltPesaje->setText(p.ultPesaje);
    lblGananciaDiariaPeso->setText(p.gananciaDiariaPeso);
    lblFechaUltCtrlLechero->setText(p.fechaUltCtrlLechero);
    lblLitrosUltControl->setText(p.litrosUltControl);
    lblDiasLactancia->setText(p.diasLactancia);
}

// Everything that depends on the date is renewed here: the daily gain, which counts from the last
// weighing to this date, the date the module uses for its lists, and the gestation data of the
// current animal.
void frmDatosGeneral::dpFecha_Change()
{
    txtKgs_Change();
    m_modulo->ActualizarFechasListados(dpFecha->date());
    PrecargarInformacion();
}

// Works out the gain from the typed weight and the last weighing shown in the panel. With no
// animal loaded the date label is empty and gives an invalid date, which is passed on for the
// module to deal with. When the module returns no value, the label keeps its previous text.
void frmDatosGeneral::txtKgs_Change()
{
    const QDate ultima = QDate::fromString(lblFechaUltPesaje->text(), QStringLiteral("dd/MM/yyyy"));
    if (const auto g = basRegistroMultiple::txtKgs_Change(txtKgs->text(), lblUltPesaje->text(), ultima, dpFecha->date()))
        lblGDPActual->setText(*g);
}

// Takes a snapshot of every frame, ticked or not; the `activar` calls tell the module which ones
// count. Nothing is checked here and the controls are not changed.
MarcosRegistro frmDatosGeneral::leerMarcos() const
{
    MarcosRegistro m;
    m.fecha = dpFecha->date();
    // Turns "nothing selected" into 0, the value that means none for ids throughout this
    // structure. It suits lists that can only be picked from; those that accept typed text go
    // through entradaElegida instead, because their index may not match their text.
    const auto id = [](const QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); };
    m.activar(Marco::Potrero, chkActivarPotrero->isChecked());
    m.potreroDestino = id(cboPotreroDestino);
    m.potreroDestinoTexto = cboPotreroDestino->currentText();
    m.activar(Marco::CambioGrupo, chkActivarCambioGrupo->isChecked());
    m.grupo = id(cboGrupo);
    m.grupoTexto = cboGrupo->currentText();
    m.ingresoGrupo = optIngresoGrupo->isChecked();
    m.activar(Marco::Salida, chkActivarSalida->isChecked());
    m.motivo = id(cboMotivo);
    m.motivoTexto = cboMotivo->currentText();
    // A typed destination not taken into the list is none.
    m.destino = m_destinoEscrito ? 0 : id(cboDestino);
    m.valorSalida = txtValorSalida->text();
    m.factura = txtFactura->text();
    m.guiaMovilizacion = txtGuiaMovilizacion->text();
    m.causaMuerte = id(cboCausaMuerte);
    m.actaDefuncion = txtActaDefuncion->text();
    m.observacionesSalida = txtObservacionesSalida->text();
    m.activar(Marco::CaloresServicios, chkActivarCaloresServicios->isChecked());
    m.tipoServicio = id(cboTipoServicio);
    m.toro = id(cboToro);
    m.inseminador = id(cboInseminador);
    m.inseminadorTexto = cboInseminador->currentText();
    m.observaciones = txtObservaciones->text();
    m.activar(Marco::Palpacion, chkActivarPalpacion->isChecked());
    // Assigned only when something is chosen, because 0 is a real answer here, "Servicio", and
    // cannot also mean no answer.
    if (cboEstimadoPor->currentIndex() >= 0)
        m.estimadoPor = cboEstimadoPor->currentData().toInt();
    m.diasGestacion = txtDiasGestacion->text();
    m.tratamientoPalpacion = txtTratamientoPalpacion->text();
    m.activar(Marco::Parto, chkActivarParto->isChecked());
    if (cboTipoParto->currentIndex() >= 0)
        m.tipoParto = cboTipoParto->currentData().toInt();
    m.crias = m_crias;
    m.activar(Marco::Destete, chkActivarDestete->isChecked());
    m.tipoDestete = id(cboTipoDestete);
    m.kgsDestete = txtKgsDestete->text();
    m.secarMadre = cboSecarMadre->currentIndex() < 0 ? QString() : cboSecarMadre->currentText();
    m.pesoDesteteMadre = txtPesoDesteteMadre->text();
    m.condicionDesteteMadre = txtCondicionDesteteMadre->text();
    m.activar(Marco::ControlLechero, chkActivarControlLechero->isChecked());
    m.controlLechero = txtControlLechero->text();
    m.activar(Marco::Secado, chkActivarSecado->isChecked());
    m.litrosSecado = txtLitrosSecado->text();
    m.condCorpSecado = txtCondCorpSecado->text();
    m.activar(Marco::ControlPeso, chkActivarControlPeso->isChecked());
    m.kgs = txtKgs->text();
    m.activar(Marco::CondicionCorporal, chkActivarCondicionCorporal->isChecked());
    m.condCorporal = txtCondCorporal->text();
    m.activar(Marco::Preventiva, chkActivarPreventiva->isChecked());
    // These arrays and tratamientosPreventivos share one index per line, so position 2 is
    // txtValor2, cboCuentaPreventiva2 and cboTrata2. The order must be the same in all three.
    const QLineEdit* valores[] = {txtValor, txtValor1, txtValor2, txtValor3};
    const QComboBox* cuentas[] = {cboCuentaPreventiva, cboCuentaPreventiva1, cboCuentaPreventiva2, cboCuentaPreventiva3};
    const auto tratas = tratamientosPreventivos();
    for (int i = 0; i < 4; ++i) {
        auto& l = m.preventivas[i];
        l.tratamiento = entradaElegida(tratas[i]);
        // Sent along with the id, so that an id of 0 with some text can be told from an empty
        // line.
        l.tratamientoTexto = tratas[i]->currentText();
        l.valor = valores[i]->text();
        l.cuenta = id(cuentas[i]);
    }
    m.activar(Marco::Curativa, chkActivarCurativa->isChecked());
    const std::array<std::tuple<QComboBox*, QComboBox*, QLineEdit*, QComboBox*>, 2> curativas{
        {{cboDiagnostico, cboTratamientoCurativa, txtValorCurativa0, cboCuentaCurativa},
         {cboDiagnostico1, cboTratamientoCurativa1, txtValorCurativa1, cboCuentaCurativa1}}};
    for (int i = 0; i < 2; ++i) {
        const auto& [diag, trata, valor, cuenta] = curativas[i];
        auto& l = m.curativas[i];
        l.diagnostico = entradaElegida(diag);
        l.diagnosticoTexto = diag->currentText();
        l.tratamiento = entradaElegida(trata);
        l.valor = valor->text();
        l.cuenta = id(cuenta);
    }
    return m;
}

// Puts on screen what the module left in the structure after a save or a clearing. Text boxes take
// the text they are given; for a list such as cboCausaMuerte, 0 removes the selection and any
// other value leaves the user's choice alone. A field the module does not change is thus written
// back as it was.
void frmDatosGeneral::escribirMarcos(const MarcosRegistro& m)
{
    // Writing this box runs txtKgs_Change, so it is written only when the text differs.
    if (txtKgs->text() != m.kgs)
        txtKgs->setText(m.kgs);
    txtCondCorporal->setText(m.condCorporal);
    // A refused destination is unselected by the exit's check; a name typed
    // and not taken into the list was no destination, and stays typed.
    if (m.destino == 0 && !m_destinoEscrito) {
        cboDestino->setCurrentIndex(-1);
        m_destinoEscrito = false;
    }
    if (m.causaMuerte == 0)
        cboCausaMuerte->setCurrentIndex(-1);
    txtValorSalida->setText(m.valorSalida);
    txtFactura->setText(m.factura);
    txtActaDefuncion->setText(m.actaDefuncion);
    txtObservacionesSalida->setText(m.observacionesSalida);
    // The three lists are emptied together, and only when all three ids are 0. A service with type
    // 2 and no sire yet keeps its type on screen, so a refused save does not lose what was already
    // chosen.
    if (m.tipoServicio == 0 && m.toro == 0 && m.inseminador == 0) {
        cboTipoServicio->setCurrentIndex(-1);
        cboToro->setCurrentIndex(-1);
        cboInseminador->setCurrentIndex(-1);
    }
    txtObservaciones->setText(m.observaciones);
    if (!m.estimadoPor)
        cboEstimadoPor->setCurrentIndex(-1);
    txtDiasGestacion->setText(m.diasGestacion);
    if (!m.tipoParto)
        seleccionarPartoNormal();
    // The module's calves replace the window's own, so calves it has emptied are not sent again
    // with the next save.
    m_crias = m.crias;
    if (m.tipoDestete == 0)
        cboTipoDestete->setCurrentIndex(-1);
    txtKgsDestete->setText(m.kgsDestete);
    if (m.secarMadre.isEmpty())
        cboSecarMadre->setCurrentIndex(-1);
    txtPesoDesteteMadre->setText(m.pesoDesteteMadre);
    txtCondicionDesteteMadre->setText(m.condicionDesteteMadre);
    if (m_crias.empty())
        lblIdsCrias->clear();
    txtTratamientoPalpacion->setText(m.tratamientoPalpacion);
    txtControlLechero->setText(m.controlLechero);
    txtLitrosSecado->setText(m.litrosSecado);
    txtCondCorpSecado->setText(m.condCorpSecado);
    // The curative lines: emptied after a save, or a diagnosis created by
    // the check now in its line's list (the other line's list is not filled
    // again); a refused save leaves them as typed.
    const std::array<std::tuple<QComboBox*, QComboBox*, QLineEdit*, QComboBox*>, 2> curativas{
        {{cboDiagnostico, cboTratamientoCurativa, txtValorCurativa0, cboCuentaCurativa},
         {cboDiagnostico1, cboTratamientoCurativa1, txtValorCurativa1, cboCuentaCurativa1}}};
    // Each line ends in one of three ways: a diagnosis with an id is selected and the rest of the
    // line left alone; with no id but a record still pending, the line stays as typed; otherwise
    // it is emptied.
    for (int i = 0; i < 2; ++i) {
        const auto& [diag, trata, valor, cuenta] = curativas[i];
        const auto& l = m.curativas[i];
        if (l.diagnosticoCreado) {
            // Filling the list again clears the text, so it is kept here and written back. The
            // selection by id that follows can then find the new diagnosis in the list.
            const QString texto = diag->currentText();
            llenar(diag, QStringLiteral("SELECT IDDiagnostico, Descripcion FROM ListaDiagnosticos ORDER BY Descripcion"));
            diag->setEditText(texto);
        }
        if (l.diagnostico != 0) {
            diag->setCurrentIndex(diag->findData(l.diagnostico));
            continue;
        }
        if (m_modulo->RegistroPendiente)
            continue;
        diag->setCurrentIndex(-1);
        // Clears typed text explicitly, since the list accepts words that belong to no entry.
        diag->clearEditText();
        if (l.tratamiento == 0) {
            trata->setCurrentIndex(-1);
            trata->clearEditText();
        }
        valor->setText(l.valor);
        if (l.cuenta == 0)
            cuenta->setCurrentIndex(-1);
    }
}

// The module changes `m` while checking and saving, and the result is written back even when the
// save was refused, so that its corrections are seen. The return value is not `grabado`: it says
// whether nothing is left pending, which is what closeEvent needs to know.
bool frmDatosGeneral::GrabarRegistro()
{
    MarcosRegistro m = leerMarcos();
    const bool grabado = m_modulo->GrabarRegistro(m);
    escribirMarcos(m);
    lblGrabar->setText(m_modulo->lblGrabar);
    if (grabado && cboIdentifica)
        cboIdentifica->setCurrentIndex(0);  // "(Nuevo)": no animal, nothing looked up
    return !m_modulo->RegistroPendiente;
}

void frmDatosGeneral::cmdGrabar_Click()
{
    GrabarRegistro();
    // The form is cleared only when nothing is pending; after a refused save the entries stay for
    // the user to correct.
    if (!m_modulo->RegistroPendiente)
        LimpiarForm();
}

void frmDatosGeneral::cmdLimpiar_Click()
{
    LimpiarForm();
}

// The module empties the structure and escribirMarcos carries that to the controls. The animal's
// labels and the identification controls are not part of the structure, so they are cleared
// separately here.
void frmDatosGeneral::LimpiarForm()
{
    MarcosRegistro m = leerMarcos();
    m_modulo->LimpiarForm(m);
    escribirMarcos(m);
    for (QLabel* l : {lblNombre, lblEdadAnimal, lblCategoria, lblPadre, lblMadre, lblRaza})
        l->clear();
    // Takes only the labels directly inside Frame1 that were given a name; the captions have none
    // and keep their text.
    for (QLabel* l : Frame1->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->objectName().startsWith(QLatin1String("lbl")))
            l->clear();
    if (cboIdentifica)
        cboIdentifica->setCurrentIndex(-1);
    if (txtMicrochip)
        txtMicrochip->clear();
}

void frmDatosGeneral::cmdVerAnimal_Click()
{
    // With no animal chosen (-1, or 0 for "(Nuevo)") the record opens on a
    // new animal.
    basFunciones::CargarFichaAnimal(QString::number(m_modulo->IDAnimalActual));
}

// Observes events without consuming them: each one goes on to the base class, so the watched
// controls behave as usual. The cast to QFocusEvent comes after the check of the type, which is
// what makes it valid.
bool frmDatosGeneral::eventFilter(QObject* o, QEvent* e)
{
    if (o == lblNombre && e->type() == QEvent::MouseButtonDblClick)
        cmdVerAnimal_Click();
    // Leaving a list for another control (not for its own drop-down).
    if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
        const auto listas = tratamientosPreventivos();
        for (int i = 0; i < 4; ++i)
            if (o == listas[i])
                cboTratamiento_LostFocus(i);
        // Losing the focus because the whole window became inactive does not count as leaving the
        // destination, so switching to another window does not raise the question about creating
        // it.
        if (o == cboDestino && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
            cboDestino_LostFocus();
    }
    return QWidget::eventFilter(o, e);
}

// The conditions are tried in order: with nothing pending no save is attempted, and after a
// successful save no question is asked. Only a refused save followed by "No" keeps the window
// open. Ignoring the event also keeps the object alive, since deletion on close applies to a close
// that is accepted.
void frmDatosGeneral::closeEvent(QCloseEvent* e)
{
    // A loaded animal is saved on closing; a refused save asks.
    if (m_modulo->RegistroPendiente && !GrabarRegistro()
        && Dialogos::MsgBox(QStringLiteral("El registro no ha sido guardado adecuadamente. ¿Desea salir de todos modos?"),
                            Dialogos::vbYesNo)
               == Dialogos::vbNo) {
        e->ignore();
        return;
    }
    e->accept();
}
