/*
 * Keeps capture rows from being taken for new events when saved again, and feeds scale readings
 * into the weight column. AfterUpdate records what a row was written with, and
 * FilaGuardadaSinCambios compares the current row against it. Readings that arrive at a bad moment
 * are held and retried on a timer.
 */
#include "capture/VentanaCapturaProduccion.h"

#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <utility>

bool VentanaCapturaProduccion::FilaGuardadaSinCambios()
{
    if (fila().esNueva())
        return false;
    const QVariant marca = grdDatos()->Bookmark();
    if (marca.isNull())
        return false;
    const auto it = m_guardadas.find(marca.toLongLong());
    // A row without a date never matches, since an empty optional differs from any QDate, even the
    // null one AfterUpdate stores.
    return it != m_guardadas.end() && it->second.first == AnimalDeLaFila() && FechaDeLaFila() == it->second.second;
}

void VentanaCapturaProduccion::AfterUpdate()
{
    const QVariant marca = grdDatos()->Bookmark();
    if (!marca.isNull())
        m_guardadas[marca.toLongLong()] = {AnimalDeLaFila(), FechaDeLaFila().value_or(QDate())};
}

VentanaCapturaPeso::VentanaCapturaPeso(const DisenosCaptura::Diseno& diseno, int colPeso, QWidget* parent)
    : VentanaCapturaProduccion(diseno, parent), m_colPeso(colPeso)
{
}

void VentanaCapturaPeso::IniciarBascula()
{
    // The scale is silent: a port that does not open, a lost scale or a
    // reading that is no number say nothing, and the weight is typed.
    m_bascula.setFallosCallados(true);
    connect(&m_bascula, &ConexionBascula::peso, this, [this](const QString& texto, double) { HandleInputBascula(texto); });
    m_bascula.InicializarCommBascula();
}

void VentanaCapturaPeso::HandleInputBascula(const QString& peso)
{
    if (conexion().retenida() || QApplication::activeModalWidget()) {
        // Only the first held reading starts a timer; later ones replace the text. If 41.0 and
        // then 41.5 arrive within the 50 ms, one retry delivers 41.5.
        const bool esperaba = !m_pesoRetenido.isEmpty();
        m_pesoRetenido = peso;
        if (!esperaba)
            QTimer::singleShot(50, this, [this] {
                // Emptied before the retry: if the window is still busy, the call must find it
                // empty to start the next timer.
                const QString p = std::exchange(m_pesoRetenido, QString());
                HandleInputBascula(p);
            });
        return;
    }
    if (peso.isEmpty() || AnimalDeLaFila() == 0)
        return;
    DataGrid* g = grdDatos();
    g->setCellValue(g->Row(), m_colPeso, peso);
}
