/*
 * Builds the tree of active paddocks from the Potreros table and runs the two modal dialogs that
 * pick from it. Cargar fills the roots and their children, AlClic adds one level below a node, and
 * Seleccionar finds a paddock among the nodes, reading its branch first when asked. The paddock
 * number travels in the node's key, written by Agregar and read back by Numero. One dialog loads
 * its tree once in the constructor and answers by signal; the other reloads on each exec and
 * leaves its answer in public members.
 */
#include "drones/frmPotreroDron.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/grid/Twips.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/ImagenesArbol.h"
#include "core/ui/TeclasDialogo.h"
#include "core/ui/basFuncionesVentanas.h"
#include "records/RegistroComun.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace ArbolPotrerosDron {

namespace {

struct Potrero {
    qint32 id;
    QString nombre;
};

// The window the tree stands in names the failure's module.
QString Ventana(const QTreeWidget* arbol)
{
    // The fixed name stands in for a null tree or an unnamed window, so a dialog has to set its
    // objectName before it loads the tree.
    const QWidget* w = arbol ? arbol->window() : nullptr;
    return w && !w->objectName().isEmpty() ? w->objectName() : QStringLiteral("frmPotreroDron");
}

// `donde` is pasted into the SQL, so callers pass fixed text there and bind the values through
// `params`, in the order of the question marks. The list lives outside the lambda, so rows added
// before a failure stay in it.
std::vector<Potrero> Leer(const QTreeWidget* arbol, const QString& procedimiento, const QString& donde,
                          const QVariantList& params)
{
    std::vector<Potrero> filas;
    registro::Atrapar(procedimiento, Ventana(arbol), [&] {
        db::Statement st = registro::ConexionFinca()->prepare(
            QStringLiteral("SELECT IDPotrero, Nombre FROM Potreros WHERE %1 ORDER BY Nombre").arg(donde));
        st.bindAll(params);
        while (st.next())
            filas.push_back({st.value(0).toInt(), st.value(1).toString()});
    }, 0);  // the pickers number no steps
    return filas;
}

// The key pads the number to three digits: paddock 7 becomes "k007" and 1234 becomes "k1234".
QTreeWidgetItem* Agregar(QTreeWidget* arbol, QTreeWidgetItem* padre, const Potrero& p)
{
    QTreeWidgetItem* n =
        basFunciones::AgregarNodo(arbol, padre, QStringLiteral("k%1").arg(p.id, 3, 10, QLatin1Char('0')), p.nombre);
    // Every node shows the paddock picture.
    if (n)
        n->setIcon(0, ImagenesArbol::Imagen(QStringLiteral("Potrero32")));
    return n;
}

// Depth first, the node itself before its children; `nodo` must not be null. A level not read yet
// has no nodes, so its paddocks are not found.
QTreeWidgetItem* Buscar(QTreeWidgetItem* nodo, qint32 id)
{
    if (Numero(nodo) == id)
        return nodo;
    for (int i = 0; i < nodo->childCount(); ++i)
        if (QTreeWidgetItem* n = Buscar(nodo->child(i), id))
            return n;
    return nullptr;
}

QTreeWidgetItem* Buscar(QTreeWidget* arbol, qint32 id)
{
    for (int i = 0; i < arbol->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* n = Buscar(arbol->topLevelItem(i), id))
            return n;
    return nullptr;
}

}  // namespace

qint32 Numero(const QTreeWidgetItem* nodo)
{
    // "k007" loses its k, and toInt reads 007 in base ten as 7. A key that leaves no number gives
    // 0.
    QString clave = basFunciones::claveItem(nodo);
    clave.remove(u'k');
    return clave.toInt();
}

void Cargar(QTreeWidget* arbol, const QString& procedimiento)
{
    arbol->clear();
    for (const Potrero& p : Leer(arbol, procedimiento, QStringLiteral("Activo = -1 AND IDPotreroPadre IS NULL"), {})) {
        QTreeWidgetItem* raiz = Agregar(arbol, nullptr, p);
        // The children are read before the root is expanded, so the tree opens with two levels in
        // view.
        AlClic(arbol, raiz);
        raiz->setExpanded(true);
    }
    // In the tree's default selection mode this also selects the item, so a dialog starts with the
    // first root already chosen.
    if (arbol->topLevelItemCount() > 0)
        arbol->setCurrentItem(arbol->topLevelItem(0));
}

void AlClic(QTreeWidget* arbol, QTreeWidgetItem* nodo)
{
    // Each level is read once.
    if (!nodo || nodo->childCount() > 0)
        return;
    // The second number keeps out a paddock stored as its own parent, which would otherwise appear
    // again below itself. A node that got no children is queried again at its next click.
    for (const Potrero& p : Leer(arbol, QStringLiteral("tvwPotreros_NodeClick"),
                                 QStringLiteral("Activo <> 0 AND IDPotreroPadre = ? AND IDPotrero <> ?"),
                                 {Numero(nodo), Numero(nodo)}))
        Agregar(arbol, nodo, p);
}

bool Seleccionar(QTreeWidget* arbol, qint32 idPotrero, bool cargarRama)
{
    if (!cargarRama) {
        QTreeWidgetItem* n = Buscar(arbol, idPotrero);
        if (n)
            arbol->setCurrentItem(n);
        return n != nullptr;
    }
    // The branch from the root down to the paddock, read from the table.
    std::vector<qint32> camino{idPotrero};
    registro::Atrapar(QStringLiteral("ConfigurarAnalisis"), Ventana(arbol), [&] {
        auto c = registro::ConexionFinca();
        // The climb ends at a NULL parent or at a paddock that is its own parent. A longer loop,
        // such as 5 under 8 under 5, is cut by the limit of 64 turns.
        for (int vuelta = 0; vuelta < 64; ++vuelta) {
            const QVariant padre =
                c->scalar(QStringLiteral("SELECT IDPotreroPadre FROM Potreros WHERE IDPotrero = ?"), {camino.back()});
            if (padre.isNull() || padre.toInt() == camino.back())
                break;
            camino.push_back(padre.toInt());
        }
    }, 0);
    // `camino` runs from the paddock upwards, so it is walked backwards: for 12 under 7 under 3 it
    // holds {12, 7, 3} and the visits go 3, 7, 12. Each AlClic creates the nodes the next Buscar
    // needs. An id without a node, such as an inactive paddock, is skipped; when that is the one
    // asked for, the result is false and the selection stays.
    for (auto it = camino.rbegin(); it != camino.rend(); ++it)
        if (QTreeWidgetItem* n = Buscar(arbol, *it)) {
            AlClic(arbol, n);
            if (*it == idPotrero) {
                for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
                    p->setExpanded(true);
                arbol->setCurrentItem(n);
                return true;
            }
        }
    return false;
}

}  // namespace ArbolPotrerosDron

namespace {

QTreeWidget* NuevoArbol(QWidget* dueno)
{
    auto* arbol = new QTreeWidget(dueno);
    arbol->setObjectName(QStringLiteral("tvwPotreros"));
    arbol->setHeaderHidden(true);
    // The signal comes from clicks: moving through the tree by keyboard or calling setCurrentItem
    // reads no further level.
    QObject::connect(arbol, &QTreeWidget::itemClicked, arbol,
                     [arbol](QTreeWidgetItem* n) { ArbolPotrerosDron::AlClic(arbol, n); });
    return arbol;
}

bool HayPotreroElegido(QTreeWidget* arbol)
{
    QTreeWidgetItem* item = arbol->currentItem();
    // Qt keeps current and selected apart: a Ctrl+click can clear the selection while the item
    // stays current, so a current item alone does not count as a choice.
    if (item && item->isSelected())
        return true;
    Dialogos::MsgBox(QStringLiteral("Debe seleccionar un potrero."), Dialogos::vbOKOnly);
    return false;
}

}  // namespace

frmPotreroDron::frmPotreroDron(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPotreroDron"));
    setWindowTitle(QStringLiteral("Salvar Escenario Dron"));
    setModal(true);
    m_titulo = new QLabel(QStringLiteral("Seleccione el potrero al que pertenece la imagen"), this);
    m_titulo->setObjectName(QStringLiteral("lblTitulo"));
    m_titulo->setAlignment(Qt::AlignCenter);
    m_titulo->setWordWrap(true);
    m_arbol = NuevoArbol(this);
    m_etiquetaFecha = new QLabel(QStringLiteral("Fecha foto"), this);
    m_etiquetaFecha->setObjectName(QStringLiteral("lblFecha"));
    m_fecha = new CajaFecha(Reloj::Hoy(), this);
    m_fecha->setObjectName(QStringLiteral("dtpFecha"));
    m_etiquetaFecha->setBuddy(m_fecha);
    auto* guardar = new QPushButton(QStringLiteral("Guardar"), this);
    guardar->setObjectName(QStringLiteral("cmdGuardar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // No button answers Enter: the choice is stored only by a press of Guardar.
    guardar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    connect(guardar, &QPushButton::clicked, this, &frmPotreroDron::cmdGuardar_Click);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The designed places in twips, on a fixed client area of 3195 × 5910.
    Twips::place(m_titulo, 240, 0, 2655, 495);
    Twips::place(m_arbol, 120, 480, 2895, 4335);
    Twips::place(m_etiquetaFecha, 120, 4920, 1095, 255);
    Twips::place(m_fecha, 1440, 4920, 1575, 315);
    Twips::place(guardar, 240, 5400, 1215, 375);
    Twips::place(cancelar, 1560, 5400, 1335, 375);
    // At 96 dpi, 15 twips to the pixel, this is 213 × 394 pixels.
    setFixedSize(basFunciones::twipsAPixeles(3195), basFunciones::twipsAPixeles(5910));
    ArbolPotrerosDron::Cargar(m_arbol);
}

void frmPotreroDron::ConfigurarAnalisis(const QDate& fecha, qint32 idPotrero)
{
    m_etiquetaFecha->setText(QStringLiteral("Fecha"));
    m_titulo->setText(QStringLiteral("Seleccione el potrero al que pertenece el análisis"));
    // An invalid date leaves the constructor's, which is today.
    if (fecha.isValid())
        m_fecha->setDate(fecha);
    // Only a loaded node (a root or its child) takes the preset.
    ArbolPotrerosDron::Seleccionar(m_arbol, idPotrero, false);
}

void frmPotreroDron::cmdGuardar_Click()
{
    if (!HayPotreroElegido(m_arbol))
        return;
    const QDate fecha = m_fecha->date();
    if (!fecha.isValid()) {
        Dialogos::MsgBox(QStringLiteral("Debe ingresar la fecha."), Dialogos::vbOKOnly);
        return;
    }
    // Today itself passes; only a later date is refused.
    if (fecha > Reloj::Hoy()) {
        Dialogos::MsgBox(QStringLiteral("La fecha no puede ser superior a la actual."), Dialogos::vbOKOnly);
        return;
    }
    // The opener's messages appear over the picker, which closes after.
    emit Aceptar(fecha, ArbolPotrerosDron::Numero(m_arbol->currentItem()));
    accept();
}

frmInformeDron::frmInformeDron(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInformeDron"));
    setWindowTitle(QStringLiteral("Salvar Escenario Dron"));
    auto* titulo = new QLabel(QStringLiteral("Seleccione el potrero"), this);
    titulo->setObjectName(QStringLiteral("lblEtiqueta"));
    titulo->setAlignment(Qt::AlignCenter);
    m_arbol = NuevoArbol(this);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // No button answers Enter: the paddock is taken only by a press of Aceptar.
    aceptar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    connect(aceptar, &QPushButton::clicked, this, &frmInformeDron::cmdAceptar_Click);
    connect(cancelar, &QPushButton::clicked, this, &frmInformeDron::cmdCancelar_Click);
    // The designed places in twips, on a fixed client area of 3195 × 5430.
    Twips::place(titulo, 360, 0, 2295, 375);
    Twips::place(m_arbol, 120, 480, 2895, 4215);
    Twips::place(aceptar, 240, 4920, 1215, 375);
    Twips::place(cancelar, 1560, 4920, 1335, 375);
    setFixedSize(basFunciones::twipsAPixeles(3195), basFunciones::twipsAPixeles(5430));
}

// Cargar clears the tree and makes the first root current again, while iSeleccionado still holds
// the number accepted in an earlier run.
int frmInformeDron::exec()
{
    // The report dialog reads its tree in its own load, not through the
    // picker's routine.
    ArbolPotrerosDron::Cargar(m_arbol, QStringLiteral("Form_Load"));
    return QDialog::exec();
}

void frmInformeDron::cmdAceptar_Click()
{
    if (!HayPotreroElegido(m_arbol))
        return;
    iSeleccionado = ArbolPotrerosDron::Numero(m_arbol->currentItem());
    // Reset here because the same dialog object can run again after a cancelled round.
    bCancelar = false;
    accept();
}

void frmInformeDron::cmdCancelar_Click()
{
    bCancelar = true;
    reject();
}

void frmPotreroDron::keyPressEvent(QKeyEvent* e)
{
    // QDialog's own handler rejects the dialog on Esc, so it gets only the keys SinCancelar did
    // not take.
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}

void frmInformeDron::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::SinCancelar(e))
        QDialog::keyPressEvent(e);
}
