/*
 * Builds a frame of three treatment slots, fills their lists and reports what was chosen in them.
 * Cargar fills the combos after construction; from then on a choice in one slot resets its
 * quantity and opens the next slot. With Lista::Activos, leaving a treatment combo can also create
 * a treatment from the typed text and refill the slots after it. Tratamientos reads the widgets
 * afresh at each call, so they are the only store of the choices. Private handlers count slots
 * from 0, the public accessors and AbrirSlot from 1.
 */
#include "capture/MarcoTratamientosCaptura.h"

#include "core/AtraparErrores.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/basFuncionesCombos.h"
#include "inventory/CListasKardex.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

void llenar(QComboBox* c, const QString& sql)
{
    // Clearing first lets a retried read start from an empty list instead of doubling its entries.
    c->clear();
    db::Statement st = FarmHandles::farmConnection()->prepare(sql);
    while (st.next())
        c->addItem(st.value(1).toString(), st.value(0));
    // Qt makes the first item added to an empty combo current, so the selection is taken back
    // here.
    c->setCurrentIndex(-1);
}

// Calls `f` when the watched widget loses the focus.
class AlPerderFoco : public QObject {
public:
    AlPerderFoco(QObject* parent, std::function<void()> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            m_f();
        // False lets the event go on to the combo, which still does its own focus handling after
        // the callback.
        return false;
    }

private:
    std::function<void()> m_f;
};

} // namespace

MarcoTratamientosCaptura::MarcoTratamientosCaptura(const QString& titulo, const QString& etiquetaTratamiento, Lista lista,
                                                   Forma forma, QWidget* parent)
    : QGroupBox(titulo, parent), m_lista(lista), m_forma(forma)
{
    setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(etiquetaTratamiento, this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Cantidad"), this), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Cuenta"), this), 0, 2);
    g->setColumnStretch(0, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 2);
    for (int i = 0; i < 3; ++i) {
        auto* t = new QComboBox(this);
        t->setObjectName(QStringLiteral("cboTrata%1").arg(i + 1));
        t->setEditable(true);
        t->setInsertPolicy(QComboBox::NoInsert);
        // A typed name stays as typed: one that only begins like a listed
        // treatment is not completed into it.
        t->setCompleter(nullptr);
        auto* v = new QLineEdit(this);
        v->setObjectName(QStringLiteral("txtValor%1").arg(i + 1));
        auto* cu = new QComboBox(this);
        cu->setObjectName(QStringLiteral("cboCuenta%1").arg(i + 1));
        // Only the first slot can start open; the others wait for AbrirSlot whatever the form
        // says.
        const bool abierto = i == 0 && m_forma.primeroAbierto;
        t->setEnabled(abierto);
        v->setEnabled(abierto);
        cu->setEnabled(abierto || !m_forma.cuentaConSlot);
        // Row 0 holds the labels. The slots take rows 1 to 3, or 2 to 4 when row 1 is kept for the
        // window's own treatment.
        const int fila = i + (m_forma.filaPrincipal ? 2 : 1);
        g->addWidget(t, fila, 0);
        g->addWidget(v, fila, 1);
        g->addWidget(cu, fila, 2);
        m_cboTrata[size_t(i)] = t;
        m_txtValor[size_t(i)] = v;
        m_cboCuenta[size_t(i)] = cu;
        // Qt emits activated for a user's choice only, so the index resets made while loading open
        // no slot.
        connect(t, &QComboBox::activated, this, [this, i] { cboTrata_Click(i); });
        if (m_lista == Lista::Activos)
            t->installEventFilter(new AlPerderFoco(t, [this, i] { cboTrata_LostFocus(i); }));
    }
}

void MarcoTratamientosCaptura::PonerFilaPrincipal(QWidget* tratamiento, QWidget* cantidad, QWidget* cuenta)
{
    // Needs Forma::filaPrincipal; without it grid row 1 already holds the first slot.
    auto* g = qobject_cast<QGridLayout*>(layout());
    g->addWidget(tratamiento, 1, 0);
    g->addWidget(cantidad, 1, 1);
    g->addWidget(cuenta, 1, 2);
}

void MarcoTratamientosCaptura::Cargar()
{
    // Each list is the general list filler's: a failed read is told under
    // its name, and retry reads that list again.
    const auto general = [](const auto& f) { AtraparErrores(QStringLiteral("CargarComboGeneral"), QStringLiteral("basDatos"), f); };
    for (size_t i = 0; i < 3; ++i) {
        if (m_lista == Lista::Activos)
            basFunciones::CargarComboPreventivas(m_cboTrata[i]);
        else
            general([&] {
                llenar(m_cboTrata[i],
                       QStringLiteral("SELECT IDPreventiva, DescripcionTratamiento FROM ListaPreventiva ORDER BY DescripcionTratamiento"));
            });
        m_cboTrata[i]->setCurrentIndex(-1);
        general([&] {
            llenar(m_cboCuenta[i],
                   QStringLiteral("SELECT IDListaCuentasKardex, Descripcion FROM ListaCuentasKardex ORDER BY Descripcion"));
        });
    }
}

void MarcoTratamientosCaptura::AbrirSlot(int i)
{
    const size_t k = size_t(i - 1);
    m_cboTrata[k]->setEnabled(true);
    m_txtValor[k]->setEnabled(true);
    if (m_forma.cuentaConSlot)
        m_cboCuenta[k]->setEnabled(true);
}

qint64 MarcoTratamientosCaptura::Seleccion(const QComboBox* c)
{
    // Editing the text can leave the old index in place, so both must agree: picking "ABC" and
    // then typing "ABCD" gives 0.
    if (!c || c->currentIndex() < 0 || c->currentText() != c->itemText(c->currentIndex()))
        return 0;
    return c->currentData().toLongLong();
}

void MarcoTratamientosCaptura::cboTrata_Click(int i)
{
    m_txtValor[size_t(i)]->setText(QStringLiteral("0"));
    // Index 0 opens slot 2 and index 1 opens slot 3; the last slot has none to open.
    if (i < 2)
        AbrirSlot(i + 2);
}

void MarcoTratamientosCaptura::cboTrata_LostFocus(int i)
{
    QComboBox* c = m_cboTrata[size_t(i)];
    if (Seleccion(c) != 0)
        return;
    // Nothing picked: the typed text is a new treatment, created as typed,
    // blanks and all, even when the list holds that name.
    const QString texto = c->currentText();
    if (!texto.isEmpty()) {
        const int r = basDatos::CrearPreventiva(texto, c, CElementoKardex::Creador(CElementoKardex::Hallado::Renombrar),
                                              true);
        // A selection made from code emits no activated, so the click step is run by hand once the
        // new entry is selected.
        if (Seleccion(c) != 0 && r != 0)
            cboTrata_Click(i);
    }
    // The later slots offer a new treatment too; refilling clears their choice.
    for (size_t k = size_t(i) + 1; k < 3; ++k) {
        basFunciones::CargarComboPreventivasDBFinca(m_cboTrata[k]);
        m_cboTrata[k]->setCurrentIndex(-1);
    }
}

SlotsTratamiento MarcoTratamientosCaptura::Tratamientos() const
{
    SlotsTratamiento r;
    // All three slots are returned, closed or empty ones with treatment 0, and the quantity is the
    // raw text, not checked as a number.
    for (size_t i = 0; i < 3; ++i)
        r[i] = {Seleccion(m_cboTrata[i]), m_txtValor[i]->text(), Seleccion(m_cboCuenta[i])};
    return r;
}
