#pragma once

// What the walks of the farmer's own listings and reports share: the open
// farm, a column of a query, and a grid's drop-down chosen with the keys.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/ui/frmBarra.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QTableWidget>

namespace paseopersonalizado {

inline db::Connection& finca() { return fincaprueba::conexion(); }

inline QStringList columna(const QString& sql)
{
    QStringList r;
    db::Statement st = finca().prepare(sql);
    while (st.next())
        r << st.value(0).toString();
    return r;
}

// The cell's drop-down opened by a click, the entry typed and taken; `caja`
// is the text of the box the choice is expected to bring, `otraCaja` that of
// a second box after it.
inline void elegir(paseo::Paseo& p, QTableWidget* grid, int fila, int col, const QString& texto,
                   const QString& caja = {}, const QString& otraCaja = {})
{
    auto* combo = qobject_cast<QComboBox*>(grid->cellWidget(fila, col));
    ASSERT_NE(combo, nullptr) << fila << "," << col;
    p.alAparecer(QStringLiteral("lista de ") + texto, [texto](QWidget*) {
        paseo::Paseo::escribir(texto);
        paseo::Paseo::tecla(Qt::Key_Return);
    });
    if (!caja.isEmpty())
        p.responder(caja);
    if (!otraCaja.isEmpty())
        p.responder(otraCaja);
    paseo::Paseo::clic(combo);
    ASSERT_TRUE(p.esperarRespuestas());
    paseo::Paseo::asentar();
}

// The message of each progress window shown while it lives, and whether
// the hourglass was up when it came.
struct BarrasMostradas : QObject {
    BarrasMostradas() { qApp->installEventFilter(this); }
    ~BarrasMostradas() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* b = qobject_cast<frmBarra*>(o)) {
                mensajes << b->lbMensaje->text();
                const QCursor* c = QApplication::overrideCursor();
                conReloj << (c && c->shape() == Qt::WaitCursor);
            }
        return false;
    }
    QStringList mensajes;
    QList<bool> conReloj;
};

}  // namespace paseopersonalizado
