/*
 * Builds the controls that wizard steps are made of, as plain Qt widgets with fixed Spanish
 * captions. Each step function makes a container widget under the caller's parent, fills it from
 * top to bottom, and returns it. The controls the caller must reach later come back through
 * reference parameters or the returned struct. Qt's parent ownership frees them all, so callers
 * keep plain pointers and delete none. No signal is connected here.
 */
#include "userlistings/PanelesAsistente.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace personalizado::paneles {

QLabel* Texto(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setWordWrap(true);
    return l;
}

QWidget* Bienvenida(QWidget* padre, const QString& texto, QListWidget*& lista, const QString& nombreLista)
{
    auto* w = new QWidget(padre);
    auto* l = new QVBoxLayout(w);
    auto* b = Texto(u"Bienvenido"_s, w);
    QFont f = b->font();
    f.setBold(true);
    // Scaled from the label's own font, so the title follows the application's size: 10 points
    // become 14.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    b->setFont(f);
    l->addWidget(b);
    l->addWidget(Texto(texto, w));
    lista = new QListWidget(w);
    lista->setObjectName(nombreLista);
    // Stretch 1 gives the list the spare height; the two texts keep theirs.
    l->addWidget(lista, 1);
    return w;
}

QWidget* Guardar(QWidget* padre, const QString& pregunta, const QString& casilla, QCheckBox*& marcar,
                 QLineEdit*& nombre, const QString& nombreCaja)
{
    auto* w = new QWidget(padre);
    auto* l = new QVBoxLayout(w);
    l->addWidget(Texto(pregunta, w));
    marcar = new QCheckBox(casilla, w);
    marcar->setObjectName(u"chkGuardarInformePersonalizado"_s);
    nombre = new QLineEdit(w);
    nombre->setObjectName(nombreCaja);
    // At its own size: a click beside the caption is no tick.
    l->addWidget(marcar, 0, Qt::AlignLeft);
    l->addWidget(nombre);
    // Takes the height left over, so question, box and name stay together at the top.
    l->addStretch();
    return w;
}

Botones BotonesAsistente(QWidget* ventana, QBoxLayout* layout)
{
    Botones b;
    const auto boton = [ventana](const QString& texto, const QString& nombre) {
        auto* p = new QPushButton(texto, ventana);
        p->setObjectName(nombre);
        return p;
    };
    b.cancelar = boton(u"Cancelar"_s, u"cmdCancel"_s);
    b.anterior = boton(u"< Anterior"_s, u"cmdPrev"_s);
    b.siguiente = boton(u"Siguiente >"_s, u"cmdNext"_s);
    b.terminar = boton(u"Terminar"_s, u"cmdTerminar"_s);
    // Made without a parent: addLayout below hands the row to `layout`, which then owns it.
    auto* fila = new QHBoxLayout;
    fila->addWidget(b.cancelar);
    fila->addStretch();
    fila->addWidget(b.anterior);
    fila->addWidget(b.siguiente);
    fila->addWidget(b.terminar);
    layout->addLayout(fila);
    return b;
}

}  // namespace personalizado::paneles
