#pragma once

#include "farmfile/basTransferenciaAnimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The transfer window's logic: checks the destination file, runs one drop of
// animals (each refused with its reason or transferred whole), keeps what
// was transferred where, and undoes selected transfers. The window is a thin
// view over it.
namespace basTransferenciaAnimal {

// One dragged animal: its number and the day it entered its paddock.
struct AnimalArrastrado {
    qint32 idAnimal = 0;
    QDate entradaPotrero;
};

struct AnimalTransferido {
    qint32 idOrigen = 0;
    qint32 idDestino = 0;
    QString nombre;  // its name in the destination
    QString guid;
    bool salidaRegistrada = true;
};

// The animals transferred to each paddock or group, the places in the order
// they first took a drop: the root paddock lists them in that order.
class TransferidosPorUbicacion {
public:
    using Fila = std::pair<qint32, std::vector<AnimalTransferido>>;
    // The place's list, added at the end when it has none yet.
    std::vector<AnimalTransferido>& operator[](qint32 ubicacion);
    const std::vector<AnimalTransferido>& at(qint32 ubicacion) const;
    std::vector<Fila>::iterator begin() { return m_filas.begin(); }
    std::vector<Fila>::iterator end() { return m_filas.end(); }
    std::vector<Fila>::const_iterator begin() const { return m_filas.begin(); }
    std::vector<Fila>::const_iterator end() const { return m_filas.end(); }
    void clear() { m_filas.clear(); }

private:
    std::vector<Fila> m_filas;
};

// What a drop tells the window as it goes.
class VistaTransferencia {
public:
    virtual ~VistaTransferencia() = default;
    virtual void Advertir(const QString& texto, bool pitido) = 0;
    virtual void Progreso(int valor, int maximo) = 0;
};

class ControlTransferencia {
public:
    enum class Destino { Potrero, Grupo };

    ControlTransferencia(std::shared_ptr<db::Connection> origen, PreguntaNombres& pregunta);

    // Opens the destination; "" when it can be used, else why not. The open
    // farm's own file, a file that does not open and one lacking a table the
    // transfer writes are refused before any drop.
    QString AbrirDestino(const QString& ruta, const QString& clave);
    const std::shared_ptr<db::Connection>& destino() const { return m_destino; }
    // "Norte" for ".../Norte.fin".
    QString NombreDestino() const;
    // The destination's groups, by name.
    struct Grupo {
        qint32 id = 0;
        QString descripcion;
    };
    std::vector<Grupo> GruposDestino() const;

    // One drop onto a paddock or a group; the animals transferred.
    int Soltar(const std::vector<AnimalArrastrado>& animales, Destino destino, qint32 ubicacion, const QDate& fecha,
               const QString& guia, VistaTransferencia& vista);

    // Undoes the given transfers (by journal GUID); messages of those refused.
    QStringList Deshacer(const QStringList& guids);

    const TransferidosPorUbicacion& Potreros() const { return m_potreros; }
    const TransferidosPorUbicacion& Grupos() const { return m_grupos; }
    QString TextoTotales() const;
    // Forgets every transfer of this window (they stay done).
    void Vaciar();
    // The destination closed; no drop runs without one.
    void CerrarDestino() { m_destino.reset(); }

    // The number in a tree node's key: every digit after the "k".
    static qint32 NumeroDeClave(const QString& clave);

    void setCeder(std::function<void()> ceder) { m_ceder = std::move(ceder); }

private:
    std::shared_ptr<db::Connection> m_origen;
    std::shared_ptr<db::Connection> m_destino;
    PreguntaNombres& m_pregunta;
    std::function<void()> m_ceder;
    TransferidosPorUbicacion m_potreros;
    TransferidosPorUbicacion m_grupos;
};

}  // namespace basTransferenciaAnimal
