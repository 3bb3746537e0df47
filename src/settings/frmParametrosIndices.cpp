/*
 * Builds the page of farm indices from one table and loads the values by the same keys. m_indices
 * maps each setting's key to its box, and both the save callbacks and CargarIndices go through it,
 * so a row added to the table gets its box, its saving and its loading together.
 */
#include "settings/frmParametrosComun.h"
#include "core/CatalogoAjustes.h"

QWidget* frmParametros::construirIndices()
{
    struct Fila {
        const char* clave;
        const char* caja;
        const char* etiqueta;
    };
    static const Fila kFilas[] = {
        {ajustes::finca::DiasGestacion.clave, "txtDiasGestacion", "Dias de Gestación"},
        {ajustes::finca::PesoNacimientoMachos.clave, "txtPesoNacimientoMachos", "Peso predeterminado para crias macho al nacimiento"},
        {ajustes::finca::PesoNacimientoHembras.clave, "txtPesoNacimientoHembras", "Peso predeterminado crias hembra al nacimiento"},
        {ajustes::finca::DiasPrimerPeso.clave, "TxtEdadPredeterminada", "Edad para peso predeterminado Crías"},
        {ajustes::finca::EdadDestete.clave, "TxtEdadDestete", "Edad Destete (Meses)"},
    };
    auto* w = new QWidget;
    auto* f = new QFormLayout(w);
    for (const Fila& k : kFilas) {
        const QString clave = QString::fromLatin1(k.clave);
        const QString etiqueta = QString::fromUtf8(k.etiqueta);
        // The callback outlives the loop, so it holds its own copies of key and label. It looks
        // the box up when it runs, because e has no value yet while the lambda is being made.
        QLineEdit* e = caja(w, QString::fromLatin1(k.caja), [this, clave, etiqueta] {
            return ParametrosIndices::Guardar(clave, m_indices.value(clave)->text(), etiqueta);
        });
        m_indices.insert(clave, e);
        f->addRow(QString::fromUtf8(k.etiqueta), e);
    }
    return w;
}

void frmParametros::CargarIndices()
{
    // The map's order need not be that of the rows on the page; each box is filled by its own key.
    for (auto it = m_indices.cbegin(); it != m_indices.cend(); ++it)
        it.value()->setText(ParametrosIndices::Cargar(it.key()));
}
