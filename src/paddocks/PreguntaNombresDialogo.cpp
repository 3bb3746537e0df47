#include "paddocks/PreguntaNombresDialogo.h"

#include "animals/frmTransferenciaNombres.h"
#include "core/db/Connection.h"

PreguntaNombresDialogo::PreguntaNombresDialogo(QWidget* padre) : m_padre(padre) {}

PreguntaNombresDialogo::~PreguntaNombresDialogo() = default;

basTransferenciaAnimal::RespuestaNombre PreguntaNombresDialogo::Preguntar(const QString& texto, const QString& nombre,
                                                                          db::Connection& destino)
{
    if (!m_dialogo)
        m_dialogo = std::make_unique<frmTransferenciaNombres>(m_padre.data());
    // A new name is checked inside the transfer's open transaction, where
    // the copies of this drop already are.
    m_dialogo->setBaseDestino(destino.shared_from_this());
    m_dialogo->Preparar(texto, nombre);
    if (m_dialogo->exec() != QDialog::Accepted)
        return {};
    if (m_dialogo->MismoAnimal())
        return {};
    return {false, m_dialogo->NombreDestino()};
}

bool PreguntaNombresDialogo::AceptarPosteriores() const
{
    return m_dialogo && m_dialogo->AceptarPosteriores();
}
