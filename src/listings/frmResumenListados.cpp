/*
 * Lays out a modal dialog with one row of check boxes above an accept and a cancel button, which
 * do no more than close it with the matching result.
 */
#include "listings/frmResumenListados.h"

#include "listings/BotonesDialogo.h"

#include "core/ui/TeclasDialogo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace basListados {

frmResumenListados::frmResumenListados(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmResumenListados"_s);
    setWindowTitle(u"Resumen de listados"_s);
    setModal(true);
    auto* marco = new QGroupBox(u"Campos para calcular resumen"_s, this);
    auto* g = new QGridLayout(marco);
    g->addWidget(new QLabel(u"Campo"_s, marco), 0, 0);
    // Column 0 holds the label, so the boxes take columns 1 (Min) to 4 (Suma).
    int col = 1;
    for (const QString& t : {u"Min"_s, u"Max"_s, u"Med"_s, u"Suma"_s}) {
        auto* c = new QCheckBox(t, marco);
        // The name follows the caption, as in chkMin, so rewording a caption renames its box.
        c->setObjectName(u"chk"_s + t);
        g->addWidget(c, 0, col++);
    }
    const BotonesDialogo botones = BotonesAceptarCancelar(this, u"Aceptar"_s, u"Cancelar"_s);
    // Neither is the default button: Enter presses only the button in focus.
    for (QPushButton* b : {botones.aceptar, botones.cancelar}) {
        b->setDefault(false);
        // Qt turns autoDefault on for buttons in a dialog, so clearing the default flag alone
        // would still let Enter press one.
        b->setAutoDefault(false);
    }
    connect(botones.aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(botones.cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->addWidget(marco);
    l->addLayout(botones.fila);
}

void frmResumenListados::keyPressEvent(QKeyEvent* e)
{
    // Keys the helper does not take go on to QDialog, which turns Escape into reject().
    if (!TeclasDialogo::SinPredeterminado(*this, e))
        QDialog::keyPressEvent(e);
}

}  // namespace basListados
