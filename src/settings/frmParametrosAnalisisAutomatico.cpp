/*
 * Builds and fills the page of seven parameters for the automatic analysis. Each box gives caja a
 * callback that saves its text through the CParamAnalisisAutomatico instance under a zero-based
 * index, while the load reads the farm database directly by one-based id. The builder has to run
 * before the load, which writes into the boxes kept in m_paa.
 */
#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirAnalisisAutomatico()
{
    static const char* const kEtiquetas[] = {"% Materia Seca Carne",  "% Materia Seca Leche", "Edad a Mercado (Días)",
                                             "Capacidad de carga (Hembras Adultas/Ha)", "Area para hembras adultas",
                                             "Peso Adulto Promedio",  "Peso a Edad de Apta"};
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->addWidget(rotulo(QStringLiteral("Ingrese los siguientes parámetros para análisis automático.")));
    auto* f = new QFormLayout;
    for (int i = 0; i < 7; ++i) {
        m_paa[i] = caja(w, QStringLiteral("txtPAA%1").arg(i + 1), [this, i] {
            CParamAnalisisAutomatico& p = CParamAnalisisAutomatico::Instancia();
            if (p.GuardarParametro(i, m_paa[i]->text()))
                return true;
            // A save can be refused without an error text: no message is shown then, and only the
            // false goes back to caja.
            if (!p.Error().isEmpty())
                Dialogos::MsgBox(p.Error(), Dialogos::vbOKOnly | Dialogos::vbExclamation,
                                 QStringLiteral("Parámetros de Análisis Automático"));
            return false;
        });
        f->addRow(QString::fromUtf8(kEtiquetas[i]), m_paa[i]);
    }
    v->addLayout(f);
    v->addStretch();
    return w;
}

void frmParametros::CargarParametrosAnalisisAutomatico()
{
    auto c = basFunciones::ConexionFinca();
    db::Statement st = c->prepare(
        QStringLiteral("SELECT IDParamAnalisisAutomatico, Valor FROM ParamAnalisisAutomatico ORDER BY IDParamAnalisisAutomatico"));
    while (st.next()) {
        const int id = st.value(0).toInt();
        // Ids run from 1 to 7 and boxes from 0 to 6: id 3 fills m_paa[2], "Edad a Mercado (Días)".
        // Other ids are skipped, and a box without a row keeps its text.
        if (id >= 1 && id <= 7)
            m_paa[id - 1]->setText(st.value(1).toString());
    }
}
