#include "multifarm/CorridaMultifinca.h"

#include "core/FarmHandles.h"
#include "core/ui/frmBarra.h"
#include "multifarm/basMultifinca.h"

#include <QApplication>
#include <QPointer>

namespace CorridaMultifinca {

namespace {

// The bar and the busy pointer, undone however the run ends.
class Espera {
public:
    explicit Espera(QWidget* principal) : m_barra(new frmBarra(principal))
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_barra->setAttribute(Qt::WA_DeleteOnClose);
        m_barra->setMaximo(100);
        m_barra->show();
    }
    ~Espera()
    {
        if (m_barra)
            m_barra->close();
        QApplication::restoreOverrideCursor();
    }
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;

    bool avance(const QString& mensaje, int porcentaje)
    {
        if (m_barra) {
            m_barra->setMensaje(mensaje);
            m_barra->setValor(porcentaje);
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }

private:
    QPointer<frmBarra> m_barra;
};

}  // namespace

bool Correr(QWidget* principal, QString* error)
{
    Espera espera(principal);
    return basMultifinca::GenerarMultifinca(FarmHandles::farmConnection(), error,
                                            [&](const QString& m, int p) { return espera.avance(m, p); });
}

}  // namespace CorridaMultifinca
