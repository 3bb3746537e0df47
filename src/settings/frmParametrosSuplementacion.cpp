/*
 * Edits the supplementation tables: postpartum day limits, litres of milk per kilo of concentrate,
 * and feed and salt by production level. The model m_sup holds the values and the boxes only
 * mirror it: each keystroke goes to the model, and mostrarSuplementacion then redraws the whole
 * page from it. Loading fills the model before showing it, and saving writes the model without
 * reading the boxes.
 */
#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirSuplementacion()
{
    using M = ModeloSuplementacion;
    auto* w = new QWidget;
    // Makes one box and ties it to its model field. Ratio boxes get the plain leave check; the
    // others ask the model, which may alter the value.
    auto campo = [&](const QString& nombre, M::Campo c) {
        QLineEdit* e = caja(w, nombre, c.tipo == M::Ratio ? AlSalir() : AlSalir([this, c] {
            // The leave check may empty the box ("0"): show what the page holds afterwards.
            const bool ok = m_sup.salir(c);
            mostrarSuplementacion();
            return ok;
        }));
        m_camposSup.insert(e, c);
        // textEdited fires for the user's typing but not for setText, so the redraw does not feed
        // back into the model.
        connect(e, &QLineEdit::textEdited, this, [this, c](const QString& t) {
            m_sup.cambiar(c, t);
            mostrarSuplementacion();
        });
        return e;
    };
    auto* dias = new QGroupBox(QStringLiteral("Días postparto"), w);
    auto* gd = new QGridLayout(dias);
    const char* const kTercios[] = {"1er tercio hasta", "2o tercio hasta", "3er tercio hasta"};
    for (int i = 0; i < 3; ++i) {
        gd->addWidget(rotulo(QString::fromUtf8(kTercios[i])), i, 0);
        gd->addWidget(campo(QStringLiteral("txtDiasPosparto%1").arg(i), {M::Limite, i}), i, 1);
        gd->addWidget(rotulo(QStringLiteral("días")), i, 2);
    }
    auto* ratios = new QGroupBox(QStringLiteral("Lts. Leche / Kg.Concentrado"), w);
    auto* gr = new QGridLayout(ratios);
    for (int i = 0; i < 4; ++i) {
        // The label's text comes from the model and is fetched again at each redraw, so it can
        // follow the limits typed.
        m_rotulos[i] = rotulo(m_sup.rotulo(i));
        m_rotulos[i]->setObjectName(QStringLiteral("Label%1").arg(4 + i));
        gr->addWidget(m_rotulos[i], i, 0);
        gr->addWidget(campo(QStringLiteral("txtLtsKg%1").arg(i), {M::Ratio, i}), i, 1);
        // The unit goes on and off with its interval.
        m_unidades[i] = rotulo(QStringLiteral("Lts./Kg."));
        m_unidades[i]->setObjectName(QStringLiteral("Label%1").arg(27 + i));
        gr->addWidget(m_unidades[i], i, 2);
    }
    auto* alimento = new QGroupBox(QStringLiteral("Alimento por producción"), w);
    auto* ga = new QGridLayout(alimento);
    ga->addWidget(rotulo(QStringLiteral("Hasta (Lts.)")), 0, 0);
    ga->addWidget(rotulo(QStringLiteral("Alimento")), 0, 1);
    auto* sal = new QGroupBox(QStringLiteral("Sal por nivel de producción"), w);
    auto* gs = new QGridLayout(sal);
    gs->addWidget(rotulo(QStringLiteral("Hasta (Lts.)")), 0, 0);
    // Made in keyboard order: the feed table line by line, then the salt table.
    for (int i = 0; i < 5; ++i) {
        // Row 0 holds the headings, so line i goes in row i + 1.
        ga->addWidget(campo(QStringLiteral("txtAlimentoLts%1").arg(i), {M::UmbralAlimento, i}), i + 1, 0);
        ga->addWidget(campo(QStringLiteral("txtAlimento%1").arg(i), {M::Alimento, i}), i + 1, 1);
    }
    for (int i = 0; i < 5; ++i) {
        gs->addWidget(campo(QStringLiteral("txtLtsSal%1").arg(i), {M::UmbralSal, i}), i + 1, 0);
        gs->addWidget(campo(QStringLiteral("txtSal%1").arg(i), {M::Sal, i}), i + 1, 1);
        gs->addWidget(rotulo(QStringLiteral("gr./día")), i + 1, 2);
    }
    auto* g = new QGridLayout(w);
    g->addWidget(dias, 0, 0);
    g->addWidget(ratios, 0, 1);
    g->addWidget(alimento, 1, 0);
    g->addWidget(sal, 1, 1);
    g->setRowStretch(2, 1);
    return w;
}

// Refreshes every field, not just the edited one, since a change in one can alter the text or
// enabled state of others.
void frmParametros::mostrarSuplementacion()
{
    for (auto it = m_camposSup.cbegin(); it != m_camposSup.cend(); ++it) {
        QLineEdit* e = it.key();
        // setText moves the cursor to the end, so a box that already matches is left alone;
        // otherwise typing in the middle of a number would jump.
        if (e->text() != m_sup.texto(it.value())) {
            QSignalBlocker b(e);
            e->setText(m_sup.texto(it.value()));
        }
        e->setEnabled(m_sup.habilitado(it.value()));
    }
    for (int i = 0; i < 4; ++i) {
        m_rotulos[i]->setText(m_sup.rotulo(i));
        m_rotulos[i]->setEnabled(m_sup.intervaloHabilitado(i));
        m_unidades[i]->setEnabled(m_sup.intervaloHabilitado(i));
    }
}

void frmParametros::CargarSuplementacion()
{
    m_sup.cargar(*basFunciones::ConexionFinca());
    mostrarSuplementacion();
}

// Saves under the caller's procedure name and returns how the trap ended, so the caller can decide
// whether to go on.
ResultadoPaso frmParametros::GrabarSuplementacion(const QString& procedimiento)
{
    return AtraparErrores(procedimiento, kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        // Commit is reached only if guardar finishes without throwing. Being declared after c, the
        // transaction is also destroyed before it.
        db::Transaction t(c);
        m_sup.guardar(*c);
        t.commit();
    });
}
