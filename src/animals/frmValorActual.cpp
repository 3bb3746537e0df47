/*
 * Edits the purchase, current and sale values of one animal and the origin of its entry.
 * Form_Activate loads them at the end of construction, the event filter tidies each amount as its
 * box loses the focus, and cmdAceptar_Click hands the texts to ValorAnimal::Aceptar, closing only
 * when that succeeds. A new origin can be created in a panel that opens below. The value boxes
 * share one index order throughout: 0 purchase, 1 current, 2 sale. Changes to them are reported
 * through the global basAnimales::FichaAnimalModificada.
 */
#include "animals/frmValorActual.h"

#include "animals/ValorAnimal.h"
#include "records/basAnimales.h"

#include "core/basFunciones.h"
#include "core/grid/Twips.h"
#include "core/ui/TeclasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmValorActual::frmValorActual(const QString& numeroAnimal, const QDate& ingresoGranja, QWidget* parent)
    : QDialog(parent), m_numero(numeroAnimal), m_ingreso(ingresoGranja)
{
    setObjectName(QStringLiteral("frmValorActual"));
    setWindowTitle(QStringLiteral("Valor animal"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    static const char* const nombres[3] = {"txtValorCompra", "txtValorActual", "txtValorVenta"};
    for (int i = 0; i < 3; ++i) {
        m_valores[size_t(i)] = new QLineEdit(this);
        m_valores[size_t(i)]->setObjectName(QString::fromLatin1(nombres[i]));
        m_valores[size_t(i)]->setAlignment(Qt::AlignRight);
        m_valores[size_t(i)]->installEventFilter(this);
        // Any change of the text counts, also the dialog's own: the amount
        // rewritten on leaving a box, the purchase copied into the current value.
        connect(m_valores[size_t(i)], &QLineEdit::textChanged, this, [] { basAnimales::FichaAnimalModificada = true; });
    }
    m_origen = new QComboBox(this);
    m_origen->setObjectName(QStringLiteral("cboOrigen"));
    m_origen->setEditable(false);
    m_lblOrigen = new QLabel(QStringLiteral("Origen :"), this);
    m_lblOrigen->setObjectName(QStringLiteral("lblOrigen"));
    m_nuevo = new QCheckBox(QStringLiteral("Nuevo origen"), this);
    m_nuevo->setObjectName(QStringLiteral("chkNuevo"));
    m_panel = new QFrame(this);
    m_txtNuevo = new QLineEdit(m_panel);
    m_txtNuevo->setObjectName(QStringLiteral("txtNuevo"));
    auto* crear = new QPushButton(QStringLiteral("Crear"), m_panel);
    crear->setObjectName(QStringLiteral("cmdCrear"));
    crear->setAutoDefault(false);
    auto* lblNuevo = new QLabel(QStringLiteral("Origen :"), m_panel);
    lblNuevo->setObjectName(QStringLiteral("lblNuevo"));
    auto* panel = new QHBoxLayout(m_panel);
    panel->addWidget(lblNuevo);
    panel->addWidget(m_txtNuevo, 1);
    panel->addWidget(crear);
    // Hidden before the first fijarTamano, which picks the height by the panel's state.
    m_panel->setVisible(false);
    m_txtOrigen = new QLineEdit(this);
    m_txtOrigen->setObjectName(QStringLiteral("TxtOrigen"));
    m_txtDestino = new QLineEdit(this);
    m_txtDestino->setObjectName(QStringLiteral("TxtDestino"));
    for (QLineEdit* e : {m_txtOrigen, m_txtDestino}) {
        e->setReadOnly(true);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Button));
        e->setPalette(p);
    }
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setAutoDefault(false);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));

    auto* izquierda = new QFormLayout;
    izquierda->addRow(QStringLiteral("Valor de compra :"), m_valores[0]);
    izquierda->addRow(QStringLiteral("Valor actual :"), m_valores[1]);
    izquierda->addRow(QStringLiteral("Valor venta :"), m_valores[2]);
    izquierda->addRow(m_lblOrigen, m_origen);
    izquierda->addRow(m_nuevo);
    auto* divisor = new QFrame(this);
    divisor->setFrameShape(QFrame::VLine);
    auto* derecha = new QFormLayout;
    derecha->addRow(QStringLiteral("Origen"), m_txtOrigen);
    derecha->addRow(QStringLiteral("Destino"), m_txtDestino);
    auto* columnaDerecha = new QVBoxLayout;
    columnaDerecha->addLayout(derecha);
    columnaDerecha->addStretch();
    columnaDerecha->addWidget(aceptar, 0, Qt::AlignRight);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda);
    arriba->addWidget(divisor);
    arriba->addLayout(columnaDerecha);
    auto* l = new QVBoxLayout(this);
    l->addLayout(arriba);
    l->addWidget(m_panel);
    fijarTamano();

    // Each call places its second widget right after its first, so the pairs have to run in this
    // order to form one chain, beginning at Aceptar.
    setTabOrder(aceptar, m_valores[0]);
    setTabOrder(m_valores[0], m_valores[1]);
    setTabOrder(m_valores[1], m_valores[2]);
    setTabOrder(m_valores[2], m_origen);
    setTabOrder(m_origen, m_nuevo);
    setTabOrder(m_nuevo, m_txtNuevo);
    setTabOrder(m_txtNuevo, crear);
    setTabOrder(crear, m_txtOrigen);
    setTabOrder(m_txtOrigen, m_txtDestino);
    aceptar->setFocus();

    connect(m_nuevo, &QCheckBox::toggled, this, [this](bool marcado) {
        m_panel->setVisible(marcado);
        fijarTamano();
    });
    connect(crear, &QPushButton::clicked, this, &frmValorActual::cmdCrear_Click);
    connect(aceptar, &QPushButton::clicked, this, &frmValorActual::cmdAceptar_Click);
    // Comes last because it fills widgets built above, and because its final reset of the modified
    // flag must follow the textChanged signals connected there.
    Form_Activate();
}

void frmValorActual::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The button is no member, so it is found by its object name; renaming it would silently lose
    // this focus. Done after the base class has handled the event, so that Aceptar has the focus
    // at each showing.
    if (auto* b = findChild<QPushButton*>(QStringLiteral("cmdAceptar")))
        b->setFocus();
}

void frmValorActual::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}

void frmValorActual::CargarCombo(const QString& tabla, int columnaDato, int columnaTexto)
{
    m_origen->clear();
    for (const auto& [id, texto] : ValorAnimal::CargarCombo(tabla, columnaDato, columnaTexto))
        m_origen->addItem(texto, id);
    // Undoes Qt's automatic choice of the first entry; otherwise accepting without touching the
    // list would pass an origin nobody chose.
    m_origen->setCurrentIndex(-1);
}

void frmValorActual::Form_Activate()
{
    m_cargando = true;
    CargarCombo(QStringLiteral("ListaOrigen"), 0, 1);
    // A blank number reads nothing and leaves the boxes empty. " 12 " is read as animal 12, while
    // text that is no whole number converts to 0 and is looked up as such.
    const auto datos = m_numero.trimmed().isEmpty() ? std::nullopt : ValorAnimal::Cargar(m_numero.trimmed().toLongLong());
    if (datos) {
        for (int i = 0; i < 3; ++i) {
            // A null amount shows as an empty box, which keeps it apart from an amount of zero.
            const QVariant v = datos->valores[size_t(i)];
            m_valores[size_t(i)]->setText(v.isNull() ? QString() : ValorAnimal::FormatoMoneda(v.toDouble()));
        }
        // Has to follow the setText calls above, since each one that changes a text sets the flag
        // to true. Moved before them, merely opening the dialog would mark the animal as modified.
        basAnimales::FichaAnimalModificada = false;
        basAnimales::MicrochipCapturado = false;
        m_txtDestino->setText(datos->destino);
        m_txtOrigen->setText(datos->origen);
    }
    m_cargando = false;
}

// Only watches the events: the base class result is returned, so the box still handles its own
// focus changes.
bool frmValorActual::eventFilter(QObject* obj, QEvent* ev)
{
    for (int i = 0; i < 3; ++i) {
        if (obj != m_valores[size_t(i)])
            continue;
        // Selecting waits for the next turn of the event loop, because a mouse click that brings
        // the focus places the cursor afterwards and would drop the selection.
        if (ev->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_valores[size_t(i)], &QLineEdit::selectAll);
        else if (ev->type() == QEvent::FocusOut)
            alDejarValor(i);
    }
    return QDialog::eventFilter(obj, ev);
}

// A fixed border of 7695 x 2775 twips, 1000 twips taller while the
// new-origin panel shows; grown where the font needs more.
void frmValorActual::fijarTamano()
{
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
    // dialog is not yet on screen, as during construction.
    const int alto = m_panel->isHidden() ? 2775 : 3775;
    Twips::fixAtLeast(this, 7695, alto);
}

void frmValorActual::alDejarValor(int i)
{
    QLineEdit* caja = m_valores[size_t(i)];
    // Text that cannot be read as an amount stays as typed, for Aceptar to judge. The rewrite
    // comes before the copy below, so the current value receives the purchase amount already
    // formatted.
    if (const auto v = ValorAnimal::LeerMoneda(caja->text()))
        caja->setText(ValorAnimal::FormatoMoneda(*v));
    if (i == 0 && ValorAnimal::CopiarCompraAActual(m_valores[1]->text()))
        m_valores[1]->setText(caja->text());
}

void frmValorActual::cmdCrear_Click()
{
    const QString texto = m_txtNuevo->text();
    // Only blanks are no origin: a tab or a no-break space is typed text.
    if (!basFunciones::Trim(texto).isEmpty()) {
        // The text goes on as typed; the trimmed form serves only for the blank test. Without an
        // id the list and its selection stay as they were.
        if (const auto id = ValorAnimal::CrearOrigen(texto)) {
            m_origen->clear();
            for (const auto& [clave, descripcion] : ValorAnimal::CargarCombo(QStringLiteral("ListaOrigen"), 0, 1, true))
                m_origen->addItem(descripcion, clave);
            // Chosen by id, which stays unambiguous where two origins share a text. An id missing
            // from the reloaded list gives -1, so nothing is selected.
            m_origen->setCurrentIndex(m_origen->findData(*id));
        }
    }
    // Emits toggled, which hides the panel and shrinks the dialog. This also happens after a blank
    // text or a creation that gave no id.
    m_nuevo->setChecked(false);
}

void frmValorActual::cmdAceptar_Click()
{
    std::array<QString, 3> textos;
    for (int i = 0; i < 3; ++i)
        textos[size_t(i)] = m_valores[size_t(i)]->text();
    // Stays without a value when nothing is selected, which is different from an origin with an
    // empty text.
    std::optional<QString> origen;
    if (m_origen->currentIndex() >= 0)
        origen = m_origen->currentText();
    // Aceptar may set this to the index of the box at fault. With 2 the focus goes to the sale
    // value, where the event filter selects its text for retyping; with -1 the focus is left
    // alone. Either way the dialog stays open.
    int mala = -1;
    if (!ValorAnimal::Aceptar(m_numero, m_ingreso, textos, origen, &mala)) {
        if (mala >= 0)
            m_valores[size_t(mala)]->setFocus();
        return;
    }
    accept();
}
