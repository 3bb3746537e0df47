/*
 * Shows the stochastic analysis parameters as labels and boxes at positions given by
 * ParametrosEstocasticos. The builder leaves an empty panel and a save button, AlistarEstocastico
 * fills the panel, and guardarEstocastico collects the boxes into pairs of key and text. The
 * object name links the last two: the sigla goes in behind "txt" and is cut out again for saving.
 */
#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirEstocastico()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(rotulo(QStringLiteral("Ingrese los siguientes parámetros para análisis estocástico.")));
    m_panelEstocastico = new QWidget(w);
    m_panelEstocastico->setObjectName(QStringLiteral("panelEstocastico"));
    v->addWidget(m_panelEstocastico, 1);
    auto* guardar = new QPushButton(QStringLiteral("Guardar"), w);
    guardar->setObjectName(QStringLiteral("cmdGuardarEstocastico"));
    connect(guardar, &QPushButton::clicked, this, &frmParametros::guardarEstocastico);
    v->addWidget(guardar, 0, Qt::AlignRight);
    return w;
}

void frmParametros::AlistarEstocastico()
{
    // Built once per opening: a second visit keeps what was typed.
    if (m_panelEstocastico->findChild<QLineEdit*>())
        return;
    // The parameters' read is the tab's own step: a failure is told under
    // its name, going on leaves the page empty.
    QList<ParametrosEstocasticos::Control> controles;
    // A failed read leaves no box in the panel, so the next call tries the read again.
    if (!AtraparErrores(QStringLiteral("AlistarEstocastico"), kModulo,
                        [&] { controles = ParametrosEstocasticos::Disposicion(); }, 1)
             .siguio())
        return;
    for (const auto& k : controles) {
        auto* l = new QLabel(k.nombre, m_panelEstocastico);
        l->setObjectName(QStringLiteral("lbl") + k.sigla);
        // On white, as the page lays its rows out.
        l->setAutoFillBackground(true);
        QPalette fondo = l->palette();
        fondo.setColor(QPalette::Window, Qt::white);
        l->setPalette(fondo);
        // px divides twips by 15 and drops the remainder: 300 gives 20 pixels, 310 also 20. The 2
        // is added after that, in pixels.
        l->setGeometry(px(k.x), px(k.y), px(ParametrosEstocasticos::kAnchoEtiqueta), px(ParametrosEstocasticos::kAlto) + 2);
        // Qt keeps a child added to an already visible parent hidden until it is shown, hence this
        // call and the one for the box.
        l->show();
        auto* e = new QLineEdit(k.valor, m_panelEstocastico);
        e->setObjectName(QStringLiteral("txt") + k.sigla);
        e->setGeometry(px(k.x + ParametrosEstocasticos::kDesplazamientoCaja), px(k.y), px(ParametrosEstocasticos::kAnchoCaja),
                       px(ParametrosEstocasticos::kAlto) + 4);
        e->show();
    }
}

void frmParametros::guardarEstocastico()
{
    QList<std::pair<QString, QString>> valores;
    // mid(3) drops the "txt" prefix, so a box named txtAB is saved under AB. If the panel was not
    // filled, Guardar receives an empty list.
    for (QLineEdit* e : m_panelEstocastico->findChildren<QLineEdit*>())
        valores.append({e->objectName().mid(3), e->text()});
    ParametrosEstocasticos::Guardar(valores);
}
