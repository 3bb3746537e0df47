#pragma once

#include "core/JSON.h"

#include <functional>
#include <memory>
#include <stdexcept>

// A table's downloaded objects, read from the service's answer as it
// arrives and handed to the writer in batches: at no time is more held than
// a batch and a piece of the answer, whatever the table's size. A writer
// that goes over the objects twice asks for them again, and they come from
// the service again.
class ObjetosDescarga {
public:
    using Fuente = JSON::LectorArreglo::Fuente;
    static constexpr int kObjetosPorLote = 1000;

    // `primera`: the answer's bytes as they come; `otraVez`: a new read of
    // the same answer from its start.
    ObjetosDescarga(Fuente primera, std::function<Fuente()> otraVez, int objetosPorLote = kObjetosPorLote,
                    qint64 bytesPorLectura = 65536);
    // Objects already read, in batches of `objetosPorLote` (the writers'
    // tests).
    explicit ObjetosDescarga(const JSON::JsonColeccion& objetos, int objetosPorLote = kObjetosPorLote);

    // The next objects, up to a batch, in place of `lote`'s; false after
    // the last. Throws RespuestaIlegible when the answer is no whole array
    // (cut, or malformed at any point), and ServicioInalcanzable when the
    // service stopped answering.
    bool Lote(JSON::JsonColeccion& lote);
    // From the first object again: the service is asked once more, unless
    // no object was handed on yet or the answer held none.
    void DesdeElPrincipio();
    // Reads what the writer left to the end of the answer and says how many
    // objects it held (throws as Lote does).
    int Total();

private:
    void abrir(Fuente fuente);

    std::function<Fuente()> m_otraVez;
    const JSON::JsonColeccion* m_objetos = nullptr;  // already read
    std::unique_ptr<JSON::LectorArreglo> m_lector;
    int m_porLote;
    qint64 m_bytesPorLectura;
    int m_leidos = 0;  // this pass
    bool m_terminada = false;
};

// The answer of a download was no whole JSON array: the table fails.
class RespuestaIlegible : public std::runtime_error {
public:
    explicit RespuestaIlegible(const QString& motivo) : std::runtime_error(motivo.toStdString()) {}
};
