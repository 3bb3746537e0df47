/*
 * Keeps two texts for each element, the one read and the latest one written, so that a
 * recalculation runs in memory and only real changes go back to the page.
 */
#include "simulators/PaginaModelo.h"

#include "simulators/LecturaSimulador.h"

void PaginaModelo::poner(const QString& id, bool entrada, const QString& texto)
{
    m_elementos[id] = Elemento{entrada, texto, texto};
}

bool PaginaModelo::esEntrada(const QString& id) const
{
    const auto it = m_elementos.find(id);
    return it != m_elementos.end() && it->second.entrada;
}

QString PaginaModelo::texto(const QString& id) const
{
    const auto it = m_elementos.find(id);
    return it == m_elementos.end() ? QString() : it->second.texto;
}

double PaginaModelo::numero(const QString& id) const { return LecturaSimulador::Numero(texto(id)); }

bool PaginaModelo::escribir(const QString& id, const QString& texto)
{
    const auto it = m_elementos.find(id);
    if (it == m_elementos.end())
        return false;
    it->second.texto = texto;
    // An id is listed once, at its first write; later writes change only its text.
    if (!m_orden.contains(id))
        m_orden << id;
    return true;
}

std::vector<std::pair<QString, QString>> PaginaModelo::cambios() const
{
    std::vector<std::pair<QString, QString>> r;
    for (const QString& id : m_orden) {
        const Elemento& e = m_elementos.at(id);
        // Compared with the text first read, so a step that writes the same text again, or puts it
        // back, gives no change.
        if (e.texto != e.leido)
            r.emplace_back(id, e.texto);
    }
    return r;
}
