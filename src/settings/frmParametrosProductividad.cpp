/*
 * Shows, loads and stores seven productivity settings, each kept in one text box. The index from 0
 * to 6 ties together the label, the key from ParametrosProductividad::Claves, the box and the
 * value, so a change of order in one must be made in all. Checking and storing are left to
 * ParametrosProductividad.
 */
#include "settings/frmParametrosComun.h"

QWidget* frmParametros::construirProductividad()
{
    static const char* const kEtiquetas[] = {
        "Edad de Ajuste Peso (Listados de Productividad)",
        "Costo de Producción Litro de Leche",
        "Precio de Venta Litro de Leche",
        "Costo de Producción Kg. de Carne",
        "Precio de Venta Kg. de Carne",
        "Edad de Apta Hembras (en Meses)",
        "Días de margen para el Cálculo del Peso Ajustado. Afecta la presición de los datos de registro para la Ilvo.",
    };
    auto* w = new QWidget;
    auto* g1 = new QGroupBox(QStringLiteral("Listado de Valor Relativo Hembra"), w);
    auto* f1 = new QFormLayout(g1);
    auto* g2 = new QGroupBox(QStringLiteral("Listado de Pesos Ajustados"), w);
    auto* f2 = new QFormLayout(g2);
    for (int i = 0; i < 7; ++i) {
        m_productividad[i] = caja(w, QStringLiteral("Txt") + ParametrosProductividad::Claves()[i]->nombre());
        // Not only for accessibility: GrabarProductividad reads this name back as the field's
        // label.
        m_productividad[i]->setAccessibleName(QString::fromUtf8(kEtiquetas[i]));
        auto* etiqueta = rotulo(QString::fromUtf8(kEtiquetas[i]));
        etiqueta->setWordWrap(true);
        (i == 0 || i == 6 ? f2 : f1)->addRow(etiqueta, m_productividad[i]);
    }
    auto* v = new QVBoxLayout(w);
    v->addWidget(g1);
    v->addWidget(g2);
    v->addStretch();
    return w;
}

// A value not flagged as read leaves its box untouched, so a partial read does not blank what is
// on the page.
void frmParametros::CargarProductividad()
{
    std::array<bool, 7> leidos{};
    const auto valores = ParametrosProductividad::Cargar(&leidos);
    for (int i = 0; i < 7; ++i)
        if (leidos[i])
            m_productividad[i]->setText(valores[i]);
}

// Hands over the raw texts with their labels; the result and rechazado both come from Grabar.
bool frmParametros::GrabarProductividad(bool* rechazado)
{
    std::array<QString, 7> valores, campos;
    for (int i = 0; i < 7; ++i) {
        valores[i] = m_productividad[i]->text();
        campos[i] = m_productividad[i]->accessibleName();
    }
    return ParametrosProductividad::Grabar(valores, campos, rechazado);
}
