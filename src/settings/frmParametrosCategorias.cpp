/*
 * Lays out ten categories, one per grid row, and fills them from ParametrosCategorias::Cargar. The
 * category id holds the page together: it is the grid row, the key for saving and, less one, the
 * index into the labels and the box arrays.
 */
#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirCategorias()
{
    static const char* const kEtiquetas[] = {"Hembra Lactante", "Macho Lactante", "Hembra Crecimiento I", "Macho Crecimiento I",
                                             "Hembra Crecimiento II", "Macho Crecimiento II", "Hembra apta", "Macho Ceba",
                                             "Hembra adulta", "Reproductor"};
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    g->addWidget(rotulo(QStringLiteral("Nombre")), 0, 1);
    g->addWidget(rotulo(QStringLiteral("Edad Límite")), 0, 2);
    for (int id = 1; id <= 10; ++id) {
        // Odd ids are the female rows and even ids the male ones, numbered in pairs: id 5 gives n
        // = 3 and the box txtH3, id 6 gives txtM3.
        const bool hembra = id % 2 == 1;
        const int n = (id + 1) / 2;
        g->addWidget(rotulo(QString::fromUtf8(kEtiquetas[id - 1])), id, 0);
        QLineEdit* nombre = caja(w, QStringLiteral("txt%1%2").arg(QChar(hembra ? u'H' : u'M')).arg(n),
                                 [this, id] { return ParametrosCategorias::GuardarNombre(id, m_nombres[id - 1]->text()); });
        m_nombres[id - 1] = nombre;
        g->addWidget(nombre, id, 1);
        // Only the first six categories have an age limit; rows 7 to 10 leave column 2 empty and
        // set no entry in m_edades.
        if (id <= 6) {
            QLineEdit* edad = caja(w, QStringLiteral("txtEdad%1%2").arg(QChar(hembra ? u'H' : u'M')).arg(n),
                                   [this, id] { return ParametrosCategorias::GuardarEdad(id, m_edades[id - 1]->text()); });
            m_edades[id - 1] = edad;
            g->addWidget(edad, id, 2);
        }
    }
    g->setRowStretch(11, 1);
    return w;
}

void frmParametros::CargarCategorias()
{
    for (const auto& f : ParametrosCategorias::Cargar()) {
        m_nombres[f.id - 1]->setText(f.nombre);
        // The same bound as in the builder: beyond id 6 there is no age box to write to.
        if (f.id <= 6)
            m_edades[f.id - 1]->setText(f.maxima);
    }
}
