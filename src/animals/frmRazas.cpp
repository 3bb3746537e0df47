/*
 * Edits an animal's breed make-up as four rows of breed, numerator and denominator, and can add a
 * new breed on the way. The data and the rules belong to m_editor; the dialog copies the boxes
 * into it with leerFilas, asks it to act, and writes the outcome back with mostrarFilas. Changes
 * the code makes to the combos are bracketed by m_sincronizando, so they are not mistaken for a
 * choice by the user. Each showing loads afresh, and each closing through done empties the dialog.
 */
#include "animals/frmRazas.h"

#include "records/basAnimales.h"
#include "core/DialogService.h"
#include "core/grid/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRazas::frmRazas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRazas"));
    setWindowTitle(QStringLiteral("Razas"));
    auto* filas = new QGridLayout;
    filas->addWidget(new QLabel(QStringLiteral("Raza"), this), 0, 0);
    filas->addWidget(new QLabel(QStringLiteral("Numer."), this), 0, 1);
    filas->addWidget(new QLabel(QStringLiteral("Denom."), this), 0, 3);
    QWidget* anterior = nullptr;
    // Rows are numbered 1 to 4 in object names, in the grid and in m_editor, but 0 to 3 in the
    // arrays: row 2 is cboRaza2 and m_razas[1].
    for (int k = 1; k <= 4; ++k) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cboRaza%1").arg(k));
        combo->setEditable(false);
        auto* num = new QLineEdit(this);
        num->setObjectName(QStringLiteral("txtNum%1").arg(k));
        auto* den = new QLineEdit(this);
        den->setObjectName(QStringLiteral("txtDen%1").arg(k));
        num->installEventFilter(this);
        den->installEventFilter(this);
        m_razas[size_t(k - 1)] = combo;
        m_num[size_t(k - 1)] = num;
        m_den[size_t(k - 1)] = den;
        filas->addWidget(combo, k, 0);
        filas->addWidget(num, k, 1);
        filas->addWidget(new QLabel(QStringLiteral("/"), this), k, 2);
        filas->addWidget(den, k, 3);
        // Tab runs along each row and then down: cboRaza1, txtNum1, txtDen1, cboRaza2 and so on.
        // The casts give the braced list a single type. After the loop anterior is the last
        // denominator, from which the order goes on to the buttons.
        for (QWidget* w : {static_cast<QWidget*>(combo), static_cast<QWidget*>(num), static_cast<QWidget*>(den)}) {
            if (anterior)
                setTabOrder(anterior, w);
            anterior = w;
        }
        connect(combo, &QComboBox::currentIndexChanged, this, [this, k](int posicion) {
            if (m_sincronizando)
                return;
            // The typed numbers must reach the editor before the choice does: mostrarFilas
            // rewrites all the boxes from the editor, and anything not yet read would be lost.
            leerFilas();
            m_editor.Seleccionar(k, posicion);
            mostrarFilas();
        });
    }
    m_titulo = new QLabel(QStringLiteral("Nombre :"), this);
    m_titulo->setObjectName(QStringLiteral("lblTitulo"));
    m_nombre = new QLineEdit(this);
    m_nombre->setObjectName(QStringLiteral("txtNombre"));
    m_numero = new QLineEdit(this);
    m_numero->setObjectName(QStringLiteral("txtNumero"));
    // Never shown to the user, yet its text is passed to the editor as txtNumero.
    m_numero->setVisible(false);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    aceptar->setAutoDefault(false);
    auto* volver = new QPushButton(QStringLiteral("&Cancelar"), this);
    volver->setObjectName(QStringLiteral("cmdVolver"));
    volver->setAutoDefault(false);
    m_nuevaRaza = new QCheckBox(QStringLiteral("Nueva Raza"), this);
    m_nuevaRaza->setObjectName(QStringLiteral("chkNuevaRaza"));

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("fraRazas"));
    m_txtRaza = new QLineEdit(m_panel);
    m_txtRaza->setObjectName(QStringLiteral("txtRaza"));
    m_txtAbreviacion = new QLineEdit(m_panel);
    m_txtAbreviacion->setObjectName(QStringLiteral("txtAbreviacion"));
    auto* crear = new QPushButton(QStringLiteral("Crear"), m_panel);
    crear->setObjectName(QStringLiteral("cmdCrear"));
    crear->setAutoDefault(false);
    auto* panel = new QGridLayout(m_panel);
    panel->addWidget(new QLabel(QStringLiteral("Raza :"), m_panel), 0, 0);
    panel->addWidget(m_txtRaza, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("Nombre corto :"), m_panel), 1, 0);
    panel->addWidget(m_txtAbreviacion, 1, 1);
    panel->addWidget(crear, 1, 2);

    auto* nombre = new QHBoxLayout;
    nombre->addWidget(m_titulo);
    nombre->addWidget(m_nombre);
    nombre->addWidget(m_numero);
    auto* botones = new QHBoxLayout;
    botones->addWidget(m_nuevaRaza);
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(volver);
    auto* l = new QVBoxLayout(this);
    l->addLayout(nombre);
    l->addLayout(filas);
    l->addLayout(botones);
    l->addWidget(m_panel);
    setTabOrder(anterior, aceptar);
    setTabOrder(aceptar, volver);
    setTabOrder(volver, m_nombre);
    setTabOrder(m_nombre, m_nuevaRaza);
    setTabOrder(m_nuevaRaza, m_txtRaza);
    setTabOrder(m_txtRaza, m_txtAbreviacion);
    setTabOrder(m_txtAbreviacion, crear);
    // Hidden before the size is fixed, so the dialog starts in its short form.
    m_panel->setVisible(false);
    fijarTamano();

    connect(aceptar, &QPushButton::clicked, this, &frmRazas::cmdAceptar_Click);
    connect(volver, &QPushButton::clicked, this, &frmRazas::cmdVolver_Click);
    connect(crear, &QPushButton::clicked, this, &frmRazas::cmdCrear_Click);
    connect(m_nuevaRaza, &QCheckBox::toggled, this, &frmRazas::nuevaRaza);
}

// Loading happens here and not in the constructor, so name and number can be filled in before the
// dialog is shown, and an object used again loads again.
void frmRazas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    cargar();
    m_razas[0]->setFocus();
}

// The order matters: the editor needs name and number before Cargar, and the combos need their
// items before mostrarFilas can select one by position.
void frmRazas::cargar()
{
    m_editor.txtNombre = m_nombre->text();
    m_editor.txtNumero = m_numero->text();
    m_editor.Cargar();
    llenarListas();
    mostrarFilas();
}

void frmRazas::llenarListas()
{
    // Adding the first item to an empty combo makes it current and signals it; without the flag
    // that would count as choosing the first breed in every row.
    m_sincronizando = true;
    for (QComboBox* c : m_razas) {
        c->clear();
        for (const auto& [id, nombre] : m_editor.Razas())
            c->addItem(nombre, id);
    }
    m_sincronizando = false;
}

void frmRazas::mostrarFilas()
{
    m_sincronizando = true;
    for (int k = 1; k <= 4; ++k) {
        const EditorRazas::Fila& f = m_editor.fila(k);
        m_razas[size_t(k - 1)]->setCurrentIndex(f.seleccion);
        m_num[size_t(k - 1)]->setText(f.num);
        m_den[size_t(k - 1)]->setText(f.den);
    }
    m_sincronizando = false;
}

// Reads only the texts. The breeds are not read here, because each choice went to the editor
// through Seleccionar when it was made.
void frmRazas::leerFilas()
{
    m_editor.txtNombre = m_nombre->text();
    m_editor.txtNumero = m_numero->text();
    for (int k = 1; k <= 4; ++k) {
        m_editor.setNumerador(k, m_num[size_t(k - 1)]->text());
        m_editor.setDenominador(k, m_den[size_t(k - 1)]->text());
    }
}

void frmRazas::cmdAceptar_Click()
{
    leerFilas();
    const bool ok = m_editor.Aceptar();
    // Shown again whether accepted or not, so the boxes match what the editor holds after Aceptar.
    mostrarFilas();
    if (!ok) {
        // FilaFoco counts from 1, and 0 means no row to point at: 3 puts the focus on m_num[2].
        if (m_editor.FilaFoco() > 0)
            m_num[size_t(m_editor.FilaFoco() - 1)]->setFocus();
        return;
    }
    // Leads to done, which empties the boxes, so their texts are gone by the time a modal call
    // returns.
    accept();
}

void frmRazas::cmdCrear_Click()
{
    int foco = 0;
    leerFilas();
    // On refusal foco tells which box to return to: 1 the breed's name, 2 its short name, 0
    // neither. The panel stays open with what was typed.
    if (!m_editor.CrearRaza(m_txtRaza->text(), m_txtAbreviacion->text(), &foco)) {
        if (foco == 1)
            m_txtRaza->setFocus();
        else if (foco == 2)
            m_txtAbreviacion->setFocus();
        return;
    }
    // Unticking also hides the panel and shrinks the dialog, through nuevaRaza.
    m_nuevaRaza->setChecked(false);
    m_sincronizando = true;
    // The new breed is appended to each combo instead of refilling them, which keeps the rows'
    // current choices. This relies on CrearRaza leaving it last in Razas(), so that combo
    // positions and editor positions still agree.
    const auto& ultima = m_editor.Razas().constLast();
    for (QComboBox* c : m_razas)
        c->addItem(ultima.second, ultima.first);
    m_sincronizando = false;
}

void frmRazas::cmdVolver_Click()
{
    reject();
}

void frmRazas::done(int r)
{
    // The base class goes first: it hides the dialog and emits finished, accepted or rejected, so
    // slots called directly by those signals still find the boxes filled.
    QDialog::done(r);
    descartar();
}

// Every way of closing discards what the dialog showed: a caller that keeps
// the object opens it again as new, with only the animal's number kept.
void frmRazas::descartar()
{
    setWindowTitle(QStringLiteral("Razas"));
    m_titulo->setText(QStringLiteral("Nombre :"));
    for (QLineEdit* t : {m_nombre, m_numero, m_txtRaza, m_txtAbreviacion}) {
        t->clear();
        t->setEnabled(true);
    }
    // Clearing a combo signals position -1; unguarded, that would run leerFilas and Seleccionar
    // and overwrite the editor's rows with the emptied boxes.
    m_sincronizando = true;
    for (int k = 0; k < 4; ++k) {
        m_razas[size_t(k)]->clear();
        m_num[size_t(k)]->clear();
        m_den[size_t(k)]->clear();
    }
    m_sincronizando = false;
    // If the box was ticked this also folds the new-breed panel away, so the next showing starts
    // in the short form.
    m_nuevaRaza->setChecked(false);
}


void frmRazas::nuevaRaza(bool marcada)
{
    m_panel->setVisible(marcada);
    fijarTamano();
    if (marcada)
        m_txtRaza->setFocus();
}

// A fixed border, 3360 twips high in its short form and 4665 with the
// new-breed panel; grown where the font needs more.
void frmRazas::fijarTamano()
{
    // isHidden looks at the panel's own state. isVisible would also be false while the dialog
    // itself is not on screen, and the size would then come out short even with the panel open.
    const int alto = m_panel->isHidden() ? 3360 : 4665;
    // The 0 leaves the width to the layout, and the larger height wins. At 15 twips to the pixel
    // 3360 is 224 pixels: a hint of 400 x 200 gives 400 x 224, one of 400 x 250 stays as it is.
    setFixedSize(sizeHint().expandedTo(QSize(0, Twips::toPixels(alto))));
}

bool frmRazas::eventFilter(QObject* obj, QEvent* ev)
{
    // Numerators and denominators take digits; any other key that types a
    // character (Enter, Backspace and control keys too) is told off but still
    // reaches the box (acceptance refuses what is no number). Tab moves on,
    // Esc cancels and Delete types nothing.
    if (ev->type() == QEvent::KeyPress) {
        auto* caja = qobject_cast<QLineEdit*>(obj);
        const auto* k = static_cast<QKeyEvent*>(ev);
        const QString t = k->text();
        // Tab, Esc and Delete carry a control character as their text, so an empty text is not
        // enough to leave them out; arrow keys have none and drop out by themselves.
        const bool caracter = !t.isEmpty() && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab
                              && k->key() != Qt::Key_Escape && k->key() != Qt::Key_Delete;
        // "7" passes in silence; "a" brings up the message and is then still typed, since the
        // event goes on to the base class.
        if (caja && caracter && !(t.at(0) >= u'0' && t.at(0) <= u'9')) {
            Dialogos::MsgBox(QStringLiteral("El dato debe ser numérico."), Dialogos::vbOKOnly | Dialogos::vbInformation);
            caja->setFocus();
        }
    }
    return QDialog::eventFilter(obj, ev);
}
