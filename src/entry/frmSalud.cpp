/*
 * Collects one preventive or curative treatment for a selection of animals, has it validated and
 * saved, and then lays the written rows out in the entry window's grid. The tab decides what the
 * first list holds, which fields show and which values datos() passes on. Text typed into a list
 * that matches no entry can become a new row when the focus leaves it. On accept the order is
 * ValidarCampos, reading the selection, SaludMultiple::Registrar and MostrarResultado, with one
 * set of values serving both the save and the view.
 */
#include "entry/frmSalud.h"

#include "core/ui/CajaFecha.h"
#include "entry/frmDatos.h"

#include "core/AtraparErrores.h"
#include "core/CLoginInterno.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesConsultas.h"
#include "core/basFuncionesDatos.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/DaoDatabase.h"
#include "core/db/KeyTable.h"
#include "core/db/Statement.h"
#include "core/grid/DataGrid.h"
#include "core/grid/DataGridColumn.h"
#include "core/grid/GridValueItems.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesCombos.h"
#include "core/ui/basFuncionesVentanas.h"
#include "inventory/CListasKardex.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QString kModulo = QStringLiteral("frmSalud");

db::Connection& conexion() { return *FarmHandles::database()->connection(); }

// The id of the chosen entry, 0 when the text typed chose none.
qint64 idElegido(const QComboBox* combo)
{
    // The index survives while the user types over the entry, so it counts only while the entry's
    // text is still the one shown. Callers take 0 as "nothing chosen".
    const int i = combo->currentIndex();
    if (i < 0 || combo->itemText(i) != combo->currentText())
        return 0;
    return combo->itemData(i).toLongLong();
}

QComboBox* nuevaLista(QWidget* padre, const char* nombre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);  // a typed text stays as typed
    return c;
}

}  // namespace

frmSalud::frmSalud(std::function<QList<qint64>()> seleccion, QWidget* parent)
    : QDialog(parent), m_seleccion(std::move(seleccion)), m_login(std::make_unique<CLoginInterno>())
{
    setObjectName(kModulo);
    setWindowTitle(QStringLiteral("Salud Múltiple"));
    setModal(true);

    m_tab = new QTabBar(this);
    m_tab->setObjectName(QStringLiteral("tabSalud"));
    m_tab->addTab(QStringLiteral("Preventiva"));
    m_tab->setTabToolTip(0, QStringLiteral("Salud Preventiva"));
    m_tab->addTab(QStringLiteral("Curativa"));
    m_tab->setTabToolTip(1, QStringLiteral("Salud Curativa"));
    m_label1 = new QLabel(QStringLiteral("Tratamiento de salud preventiva"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_fecha = new CajaFecha(this);
    m_fecha->setObjectName(QStringLiteral("dpFecha"));
    m_fecha->setCalendarPopup(true);
    m_cboTratDiag = nuevaLista(this, "cboTratamientoDiagnostico");
    m_cboCuenta = nuevaLista(this, "cboCuenta");
    m_txtValor = new QLineEdit(QStringLiteral("0"), this);
    m_txtValor->setObjectName(QStringLiteral("txtValor"));
    m_cboTratamiento = nuevaLista(this, "cboTratamiento");
    m_txtDetalle = new QLineEdit(this);
    m_txtDetalle->setObjectName(QStringLiteral("txtDetalle"));
    m_txtUsuario = new QLineEdit(this);
    m_txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    basFunciones::CajaDeClave(m_txtPassword);
    m_cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    // With neither button a default one, Enter in a field does not accept or cancel the dialog.
    m_cmdAceptar->setAutoDefault(false);
    m_cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    m_cmdCancelar->setAutoDefault(false);

    m_lblTrat = new QLabel(QStringLiteral("Tratamiento"), this);
    m_lblTrat->setObjectName(QStringLiteral("lblTrat"));
    m_lblTratCurativa = new QLabel(QStringLiteral("Tratamiento"), this);
    m_lblTratCurativa->setObjectName(QStringLiteral("lblTratCurativa"));
    m_lblDetalle = new QLabel(QStringLiteral("Detalle"), this);
    m_lblDetalle->setObjectName(QStringLiteral("lblDetalle"));

    auto* rejilla = new QGridLayout;
    int fila = 0;
    // The row counter moves on after the control is placed, so label and control share a row and
    // the order of the calls below is the order on screen.
    auto agregar = [&](QLabel* etiqueta, QWidget* control) {
        rejilla->addWidget(etiqueta, fila, 0);
        rejilla->addWidget(control, fila++, 1);
    };
    agregar(new QLabel(QStringLiteral("Fecha"), this), m_fecha);
    agregar(m_lblTrat, m_cboTratDiag);
    agregar(new QLabel(QStringLiteral("Cuenta"), this), m_cboCuenta);
    agregar(new QLabel(QStringLiteral("Cantidad"), this), m_txtValor);
    agregar(m_lblTratCurativa, m_cboTratamiento);
    agregar(m_lblDetalle, m_txtDetalle);
    agregar(new QLabel(QStringLiteral("Usuario"), this), m_txtUsuario);
    agregar(new QLabel(QStringLiteral("Contraseña"), this), m_txtPassword);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_cmdAceptar);
    botones->addWidget(m_cmdCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(m_tab);
    todo->addWidget(m_label1);
    todo->addLayout(rejilla);
    todo->addLayout(botones);

    // Connected only now, when the tabs and all the fields exist: adding the first tab already
    // makes it current, and tabSalud_Click works on the labels and both lists.
    connect(m_tab, &QTabBar::currentChanged, this, [this] { tabSalud_Click(); });
    // textEdited fires for the user's typing but not for text set by code, so filling or clearing
    // the list does not count as typing. Once set, the flag stays set for the life of the dialog.
    connect(m_cboTratDiag->lineEdit(), &QLineEdit::textEdited, this, [this] { m_textoEscrito = true; });
    m_cboTratDiag->installEventFilter(this);
    m_cboTratamiento->installEventFilter(this);
    connect(m_cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(m_cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Opening.
    AtraparErrores(QStringLiteral("Form_Load"), kModulo, [&] {
        m_txtUsuario->setText(m_login->UsuarioUltimo());
        basFunciones::CrearElementosFaltantes();
        basFunciones::CargarComboGralTipoConexion(m_cboCuenta, QStringLiteral("ListaCuentasKardex"),
                                                  QStringLiteral("Descripcion"), QStringLiteral("IDListaCuentasKardex"),
                                                  QStringLiteral("Descripcion"), false, QStringLiteral("1"));
        // No account is proposed: until the user picks one, idElegido gives 0 for it.
        m_cboCuenta->setCurrentIndex(-1);
        cargarCboTratamiento(1);
    });
    // The dialog opens on tab 0 without tabSalud_Click having run, so the curative fields are
    // hidden here.
    m_lblTratCurativa->hide();
    m_cboTratamiento->hide();
    m_lblDetalle->hide();
    m_txtDetalle->hide();
    m_fecha->setDate(Reloj::Hoy());
    m_textoEscrito = false;
    basFunciones::CentrarFormulario(this);
}

// Defined here, where CLoginInterno is a complete type; the header only declares it, and the
// unique_ptr member could not delete it there.
frmSalud::~frmSalud() = default;

// The first list serves both tabs, as treatments on tab 0 and as diagnoses on tab 1, so a change
// of tab renames its label and fills it again, which drops what was chosen in it. The detail text
// keeps its content while hidden; datos() leaves it out on the preventive tab.
void frmSalud::tabSalud_Click()
{
    const bool curativa = m_tab->currentIndex() == 1;
    m_label1->setText(curativa ? QStringLiteral("Tratamiento de salud curativa")
                               : QStringLiteral("Tratamiento de salud preventiva"));
    m_lblTrat->setText(curativa ? QStringLiteral("Diagnóstico") : QStringLiteral("Tratamiento"));
    m_lblTratCurativa->setVisible(curativa);
    m_cboTratamiento->setVisible(curativa);
    m_lblDetalle->setVisible(curativa);
    m_txtDetalle->setVisible(curativa);
    cargarCboTratamiento(curativa ? 2 : 1);
}

// Type 1 fills the first list with treatments; type 2 fills it with diagnoses and the second list
// with treatments, so it also drops a choice made in the second. Any other number leaves both
// lists as they are.
void frmSalud::cargarCboTratamiento(int tipo)
{
    AtraparErrores(QStringLiteral("cargarCboTratamiento"), kModulo, [&] {
        if (tipo == 1) {
            basFunciones::CargarComboPreventivasDBFinca(m_cboTratDiag);
        } else if (tipo == 2) {
            basFunciones::CargarComboGralDBFinca(m_cboTratDiag, QStringLiteral("ListaDiagnosticos"),
                                                 QStringLiteral("Descripcion"), QStringLiteral("IDDiagnostico"),
                                                 QStringLiteral("Descripcion"), false, QStringLiteral("1"));
            basFunciones::CargarComboPreventivasDBFinca(m_cboTratamiento);
            m_cboTratamiento->setCurrentIndex(-1);
            m_cboTratamiento->setEditText(QString());
        } else {
            return;
        }
        // Filling a list may leave an entry chosen. Index and text are cleared so that the user
        // has to choose, and callers that want an entry chosen must do so after this call.
        m_cboTratDiag->setCurrentIndex(-1);
        m_cboTratDiag->setEditText(QString());
    });
}

// Reacts before the list itself handles the focus loss and passes the event on afterwards. Only
// the two lists carrying this filter can gain new rows; the account list has none.
bool frmSalud::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut) {
        if (objeto == m_cboTratDiag)
            cboTratamientoDiagnostico_LostFocus();
        else if (objeto == m_cboTratamiento)
            cboTratamiento_LostFocus();
    }
    return QDialog::eventFilter(objeto, evento);
}

// Settles the text of the first list in three ways: a row that exists is chosen, a new treatment
// goes through CrearEventoInsumo, and a new diagnosis is added after a yes or no question. It does
// nothing until the user has typed at least once, so passing through the list with the keyboard
// asks nothing.
void frmSalud::cboTratamientoDiagnostico_LostFocus()
{
    const QString texto = m_cboTratDiag->currentText();
    if (texto.isEmpty() || !m_textoEscrito)
        return;
    // The tab picks the table and its text column. Only these fixed names are put into the SQL
    // text; what the user typed is bound as a parameter.
    const bool curativa = m_tab->currentIndex() == 1;
    const QString proc = QStringLiteral("cboTratamientoDiagnostico_LostFocus");
    // Each statement is its own step of the handler's trap: a retry runs
    // again only the statement that failed, never a question before it.
    const QString tabla = curativa ? QStringLiteral("ListaDiagnosticos") : QStringLiteral("ListaPreventiva");
    const QString columna = curativa ? QStringLiteral("Descripcion") : QStringLiteral("DescripcionTratamiento");
    bool existe = false;
    if (!AtraparErrores(proc, kModulo, [&] {
            // The column's own comparison ignores the case of every letter
            // (upper() would fold only the unaccented ones).
            existe = !conexion()
                          .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(tabla, columna), {texto})
                          .isNull();
        }))
        return;
    if (existe) {
        // The index is cleared first so that the test below tells whether fncSelLista found the
        // entry, not whether an older choice was left. Clearing also empties the field, so a text
        // without an entry is written back.
        m_cboTratDiag->setCurrentIndex(-1);
        basFunciones::fncSelLista(m_cboTratDiag, texto);
        if (m_cboTratDiag->currentIndex() < 0)
            m_cboTratDiag->setEditText(texto);
        return;
    }
    // Gone on past a statement that failed, the list is filled again with
    // nothing chosen.
    qint64 nuevo = 0;
    if (!curativa) {
        // After a cancel nothing has been written and the typed text stays in the field.
        if (CrearEventoInsumo(texto, m_cboTratDiag, 1) == Dialogos::vbCancel)
            return;
        // CrearEventoInsumo answers with the button, not with the new id, so the id is read back
        // by the text. Of several rows with the same text the highest id wins: with 4 and 19 it is
        // 19, the row just added.
        if (!AtraparErrores(proc, kModulo, [&] {
                nuevo = conexion()
                            .scalar(QStringLiteral("SELECT IDPreventiva FROM ListaPreventiva WHERE "
                                                   "upper(DescripcionTratamiento) = upper(?) ORDER BY IDPreventiva DESC LIMIT 1"),
                                    {texto})
                            .toLongLong();
            }).siguio())
            return;
    } else {
        if (Dialogos::MsgBox(QStringLiteral("¿Desea agregar el nuevo diagnóstico?"),
                             Dialogos::vbYesNo | Dialogos::vbInformation, QStringLiteral("Nuevos Datos"))
            != Dialogos::vbYes)
            return;
        if (!AtraparErrores(proc, kModulo, [&] { nuevo = SaludMultiple::CrearDiagnostico(conexion(), texto); }).siguio())
            return;
    }
    // The reload leaves the list without a choice, so the new entry is chosen after it, by id.
    cargarCboTratamiento(curativa ? 2 : 1);
    basFunciones::SeleccionarComboPorId(m_cboTratDiag, nuevo);
}

// Asks only when the text is not exactly that of the chosen entry. The whole creation runs in one
// trap, and the answer of the box is not needed here.
void frmSalud::cboTratamiento_LostFocus()
{
    const QString texto = m_cboTratamiento->currentText();
    if (idElegido(m_cboTratamiento) != 0 || texto.isEmpty())
        return;
    AtraparErrores(QStringLiteral("cboTratamiento_LostFocus"), kModulo,
                   [&] { CrearEventoInsumo(texto, m_cboTratamiento, 2); });
}

// The caller says which list gets the new entry chosen and which type of reload fits: 1 from the
// preventive tab, 2 from the curative treatment list. The return value lets the caller tell a
// cancel from a created row.
int frmSalud::CrearEventoInsumo(const QString& descripcion, QComboBox* lista, int tipo)
{
    const int r = Dialogos::MsgBox(QStringLiteral("Si desea crear un evento, oprima SI.\r\n"
                                                  "Si desea crear un insumo, oprima NO.\r\n"
                                                  "Cancelar para Salir."),
                                   Dialogos::vbYesNoCancel, QStringLiteral("Tipo de tratamiento"));
    // Any answer other than Yes or No goes back before the first write.
    if (r != Dialogos::vbYes && r != Dialogos::vbNo)
        return r;
    // A new row as typed: the text is not looked up first, so a name the
    // list holds gives a second entry.
    basDatos::InsertarPreventiva(descripcion, true);
    if (r == Dialogos::vbNo)
        AtraparErrores(QStringLiteral("CrearEventoInsumo"), kModulo,
                       [&] { CElementoKardex::ObtenerCrear(*basFunciones::ConexionFinca(), descripcion,
                                                                CElementoKardex::Hallado::Renombrar); });
    // The tab's lists are filled anew, both of the curative tab: the
    // diagnosis chosen there is chosen again from the list.
    cargarCboTratamiento(tipo);
    basFunciones::fncSelLista(lista, descripcion);
    return r;
}

// Reads the widgets anew at each call. A list whose text matches no entry gives 0, and the amount
// goes on as text, for the validation to judge.
SaludMultiple::Datos frmSalud::datos() const
{
    SaludMultiple::Datos d;
    d.pestana = m_tab->currentIndex() == 1 ? SaludMultiple::Pestana::Curativa : SaludMultiple::Pestana::Preventiva;
    d.fecha = m_fecha->date();
    d.tratamientoDiagnostico = idElegido(m_cboTratDiag);
    d.cuenta = idElegido(m_cboCuenta);
    d.valor = m_txtValor->text();
    // Only the curative tab fills these two, so a treatment or detail left over in the hidden
    // fields is not saved with a preventive treatment.
    if (d.pestana == SaludMultiple::Pestana::Curativa) {
        d.tratamiento = idElegido(m_cboTratamiento);
        d.detalle = m_txtDetalle->text();
    }
    d.usuario = m_txtUsuario->text();
    d.password = m_txtPassword->text();
    return d;
}

// Returns the text of the errors found, empty when there are none. The same m_login that is
// checked here later supplies the user for Registrar, so this has to run before the save.
QString frmSalud::ValidarCampos()
{
    SaludMultiple::Validacion v;
    AtraparErrores(QStringLiteral("ValidarCampos"), kModulo,
                   [&] { v = SaludMultiple::ValidarCampos(datos(), *m_login, Reloj::Hoy()); });
    // The check works on a copy of the values and cannot touch the field, so it asks for the
    // clearing through this flag.
    if (v.vaciarValor)
        m_txtValor->clear();
    return v.texto;
}

void frmSalud::cmdAceptar_Click()
{
    const QString errores = ValidarCampos();
    if (!errores.isEmpty()) {
        Dialogos::MsgBox(errores, Dialogos::vbOKOnly | Dialogos::vbInformation, QStringLiteral("Error en Datos"));
        return;
    }
    // One copy of the values is used for the save and for the result view, so both speak of the
    // same treatment whatever happens to the fields in between.
    const SaludMultiple::Datos d = datos();
    const QList<qint64> animales = m_seleccion ? m_seleccion() : QList<qint64>();
    // With no animals there is nothing to save: the dialog closes as accepted and no result is
    // shown.
    if (animales.isEmpty()) {
        accept();
        return;
    }
    // No progress window: the save runs as one step.
    // A failed save goes to the central handler: retry saves again; any
    // other answer keeps the window open with nothing written (the rows and
    // exits are one transaction) and no result view.
    SaludMultiple::Resultado r;
    const ResultadoPaso paso = AtraparErrores(QStringLiteral("cmdAceptar_Click"), kModulo, [&] {
        r = SaludMultiple::Registrar(conexion(), d, animales, m_login->Usuario());
        // A failure reported in the result is thrown on, so the handler can offer its retry. Each
        // retry assigns r afresh, and the code below sees the result of the last attempt.
        if (!r.error.isEmpty())
            throw db::Error(r.numero, r.error);
    });
    if (!paso || !r.escrito)
        return;
    // One plain box per animal whose supplies exit was refused; its row stands.
    for (const QString& rechazo : std::as_const(r.rechazos))
        Dialogos::MsgBox(rechazo, Dialogos::vbOKOnly);
    // The modal dialog would block the entry window that is about to open, so it goes out of sight
    // first. accept() comes last and gives the caller its result.
    hide();
    MostrarResultado(d, animales);
    accept();
}

void frmSalud::MostrarResultado(const SaludMultiple::Datos& d, const QList<qint64>& animales)
{
    const bool curativa = d.pestana == SaludMultiple::Pestana::Curativa;
    if (!frmDatos::AbrirDesdeComando(curativa ? 1203 : 1202))
        return;
    // Lets the events of the opening window run before it is looked up and its grid is changed.
    QApplication::processEvents();
    auto* ventana = WindowManager::instancia().ventana<frmDatos>(frmDatos::kNombreVentana);
    if (!ventana)
        return;
    AtraparErrores(QStringLiteral("cmdAceptar_Click"), kModulo, [&] {
        const auto consulta = SaludMultiple::ConsultaResultado(conexion(), d, animales);
        auto rs = FarmHandles::connection()->OpenRecordset(consulta.sql, consulta.parametros);
        DataGrid& g = ventana->grdDatos();
        // The columns of the earlier layout are taken off from the front, as the indexes move down
        // with each removal. The titles below are then laid by position over the columns of this
        // result.
        g.ClearFields();
        while (g.Columns().Count() > 0)
            g.Columns().Remove(0);
        g.setDataSource(rs);
        const QStringList titulos = curativa
            ? QStringList{QString(), QStringLiteral("ID Animal"), QStringLiteral("Diagnóstico"), QStringLiteral("Tratamiento"),
                          QStringLiteral("Cantidad"), QStringLiteral("Cuenta kardex"), QStringLiteral("Detalle")}
            : QStringList{QString(), QStringLiteral("ID Animal"), QStringLiteral("Tratamiento"), QStringLiteral("Cantidad"),
                          QStringLiteral("Cuenta kardex")};
        // Stops at the shorter of the two counts, seven titles for curative and five for
        // preventive. A column whose title is empty here, the first one, keeps its own caption.
        for (int i = 0; i < g.Columns().Count() && i < titulos.size(); ++i) {
            DataGridColumn& col = g.Columns()[i];
            if (!titulos[i].isEmpty())
                col.setCaption(titulos[i]);
            col.setWidth(1500);
            // As the entry window's own layouts show their columns.
            col.setHeadAlignment(dbgCenter);
            col.setAlignment(dbgLeft);
        }
        g.Columns()[0].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
        // Names instead of numbers: the treated animals, and the treatment or diagnosis lists.
        auto lista = [&](int columna, const QString& sql, const QVariantList& p) {
            // The cells keep the id; the value items only make the grid show the name for it. The
            // query must give the id first and the name second, and items left from another layout
            // are cleared before.
            GridValueItems& items = g.Columns()[columna].ValueItems();
            items.Clear();
            items.setTranslate(true);
            db::Statement st = conexion().prepare(sql);
            st.bindAll(p);
            while (st.next())
                items.Add(st.value(0), st.value(1).toString());
        };
        // The chosen ids go into a table that the next query joins by subselect, so the SQL text
        // does not grow with the number of animals.
        const QString tabla = db::fillKeyTable(conexion(), QStringLiteral("SeleccionSalud"), animales);
        lista(1, QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE IDAnimal IN (SELECT id FROM %1) ORDER BY Nombre").arg(tabla), {});
        lista(2, curativa ? QStringLiteral("SELECT IDDiagnostico, Descripcion FROM ListaDiagnosticos ORDER BY Descripcion")
                          : QStringLiteral("SELECT IDPreventiva, DescripcionTratamiento FROM ListaPreventiva ORDER BY DescripcionTratamiento"),
             {});
        // This grid is for looking only: rows are neither added, changed nor deleted through it.
        g.setAllowAddNew(false);
        g.setAllowUpdate(false);
        g.setAllowDelete(false);
        g.Refresh();
    });
}

// Keys taken by TeclasDialogo::SinCancelar stop here; the rest go to QDialog, whose own handling
// would close the dialog on Esc.
void frmSalud::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
