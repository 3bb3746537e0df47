#include "ObjetosDescarga.h"

ObjetosDescarga::ObjetosDescarga(Fuente primera, std::function<Fuente()> otraVez, int objetosPorLote,
                                 qint64 bytesPorLectura)
    : m_otraVez(std::move(otraVez)), m_porLote(std::max(objetosPorLote, 1)), m_bytesPorLectura(bytesPorLectura)
{
    abrir(std::move(primera));
}

ObjetosDescarga::ObjetosDescarga(const JSON::JsonColeccion& objetos, int objetosPorLote)
    : m_objetos(&objetos), m_porLote(std::max(objetosPorLote, 1)), m_bytesPorLectura(0)
{
}

void ObjetosDescarga::abrir(Fuente fuente)
{
    m_lector = std::make_unique<JSON::LectorArreglo>(std::move(fuente), m_bytesPorLectura);
    m_leidos = 0;
    m_terminada = false;
}

bool ObjetosDescarga::Lote(JSON::JsonColeccion& lote)
{
    lote = JSON::JsonColeccion();
    if (m_terminada)
        return false;
    if (m_objetos) {
        for (; lote.count() < m_porLote && m_leidos < m_objetos->count(); ++m_leidos)
            lote.agregar(m_objetos->item(m_leidos + 1));
    } else {
        JSON::JsonValue o;
        while (lote.count() < m_porLote && m_lector->Siguiente(o))
            lote.agregar(std::move(o));
        // A batch before the error is never handed on: the table fails whole.
        if (!m_lector->Error().isEmpty())
            throw RespuestaIlegible(m_lector->Error());
        m_leidos = int(m_lector->Leidos());
    }
    m_terminada = lote.count() < m_porLote;
    return lote.count() > 0;
}

void ObjetosDescarga::DesdeElPrincipio()
{
    // Nothing handed on yet, or an answer without objects: the same again.
    if (m_leidos == 0)
        return;
    if (m_objetos) {
        m_leidos = 0;
        m_terminada = false;
        return;
    }
    // The answer being read goes before the new read of it starts.
    m_lector.reset();
    abrir(m_otraVez());
}

int ObjetosDescarga::Total()
{
    JSON::JsonColeccion lote;
    while (Lote(lote)) {
    }
    return m_leidos;
}
