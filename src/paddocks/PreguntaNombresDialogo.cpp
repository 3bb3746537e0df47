/*
 * Puts each name clash to the user through a single dialog, built at the first question and reused
 * so that its state carries over to the next.
 */
#include "paddocks/PreguntaNombresDialogo.h"

#include "animals/frmTransferenciaNombres.h"
#include "core/db/Connection.h"

PreguntaNombresDialogo::PreguntaNombresDialogo(QWidget* padre) : m_padre(padre) {}

PreguntaNombresDialogo::~PreguntaNombresDialogo() = default;

basTransferenciaAnimal::RespuestaNombre PreguntaNombresDialogo::Preguntar(const QString& texto, const QString& nombre,
                                                                          db::Connection& finca)
{
    if (!m_dialogo)
        m_dialogo = std::make_unique<frmTransferenciaNombres>(m_padre.data());
    // A new name is checked against the destination farm.
    m_dialogo->setBaseFinca(finca.shared_from_this());
    m_dialogo->Preparar(texto, nombre);
    if (m_dialogo->exec() != QDialog::Accepted)
        return {};
    // Choosing the same animal and leaving the dialog unaccepted both give the default answer,
    // without a new name.
    if (m_dialogo->MismoAnimal())
        return {};
    return {false, m_dialogo->NombreDestino()};
}

// False until a first clash has created the dialog.
bool PreguntaNombresDialogo::AceptarPosteriores() const
{
    return m_dialogo && m_dialogo->AceptarPosteriores();
}
