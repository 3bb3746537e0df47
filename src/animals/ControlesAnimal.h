/*
 * Inline helpers for building a form and moving values in and out of its controls. Combo boxes
 * carry a code as item data, with -1 meaning no selection both when reading and when selecting.
 * The builders give each control an object name, by which it can be found later.
 */
#pragma once

// What the animal window's files share: the open farm's connection, the
// hooks the shell gives and the small builders of its controls.

#include "animals/FichaAnimal.h"
#include "animals/frmAnimal.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/SelectorFecha.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

// Places captions and controls on the row given by fila. Neither method advances it, so several
// pairs can share a row and the caller moves to the next one.
struct frmAnimal::Rejilla {
    QWidget* p;
    QGridLayout* g;
    int fila = 0;

    // The caption in `col`, its control in the next column.
    QLabel* par(const QString& texto, QWidget* w, int col, const char* nombreRotulo = nullptr)
    {
        auto* l = new QLabel(texto, p);
        if (nombreRotulo)
            l->setObjectName(QString::fromLatin1(nombreRotulo));
        g->addWidget(l, fila, col);
        g->addWidget(w, fila, col + 1);
        return l;
    }
    void rotulo(const QString& texto, int col) { g->addWidget(new QLabel(texto, p), fila, col); }
};

namespace ControlesAnimal {

using namespace FichaAnimal;

// One instance for the whole program: a static local in an inline function is shared by every file
// that includes this header, so hooks set in one are seen in the others.
inline frmAnimal::Enlaces& enlaces()
{
    static frmAnimal::Enlaces e;
    return e;
}

inline std::shared_ptr<db::Connection> conexion()
{
    return FarmHandles::farmConnection();
}

inline void informar(const QString& texto, int estilo = Dialogos::vbInformation, const QString& titulo = {})
{
    Dialogos::MsgBox(texto, estilo, titulo);
}

inline void llenar(QComboBox* cbo, const Lista& l)
{
    // Refilling must not look like a choice by the user, so signals stay blocked until the end. Qt
    // selects the first item added to an empty combo, hence the final reset to -1.
    const QSignalBlocker b(cbo);
    cbo->clear();
    for (const Entrada& e : l)
        cbo->addItem(e.texto, e.codigo);
    cbo->setCurrentIndex(-1);
}

// Selects the first entry with the code; none when no entry has it.
inline void seleccionar(QComboBox* cbo, qint64 codigo, bool limpiarAntes = true)
{
    // A negative code means none and is not searched for. With limpiarAntes false, an unknown code
    // leaves the current selection as it was.
    const int i = codigo < 0 ? -1 : cbo->findData(codigo);
    if (i >= 0 || limpiarAntes)
        cbo->setCurrentIndex(i);
}

inline qint64 codigoDe(const QComboBox* cbo)
{
    return cbo->currentIndex() < 0 ? -1 : cbo->currentData().toLongLong();
}

inline QDate fechaDe(const SelectorFecha* s)
{
    return s->Value().toDate();
}

inline QLineEdit* caja(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromUtf8(nombre));
    return e;
}

inline QComboBox* lista(QWidget* padre, const char* nombre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

inline CajaFecha* cajaFecha(QWidget* padre, const char* nombre, const QString& campo)
{
    auto* e = new CajaFecha(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setPermiteVacio(true);
    e->vaciar();
    e->setCampo(campo);
    return e;
}

// A date in the text the record keeps ("" for none).
inline void ponerFecha(CajaFecha* caja, const QString& texto)
{
    caja->setDate(FechaDeTexto(texto));
}

inline SelectorFecha* selector(QWidget* padre, const char* nombre, bool vacio = false)
{
    auto* s = new SelectorFecha(padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setPermiteVacio(vacio);
    return s;
}

inline const QString kPanelNoDisponible = QStringLiteral("Esta pestaña aún no está disponible en esta versión.");

}  // namespace ControlesAnimal
