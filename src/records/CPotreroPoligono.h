#pragma once

#include "core/PropietarioFilas.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// One outline point of a paddock (PotreroPoligono). A paddock's outline is
// its points in the order they were entered (ascending number); the plan
// drawing and the GPS placement read outlines through this class.
class CPotreroPoligono {
public:
    explicit CPotreroPoligono(std::shared_ptr<db::Connection> conexion = {});

    qint32 IDPotreroPoligono = 0;  // 0: not stored yet
    qint32 IDPotrero = 0;
    double Latitud = 0;
    double Longitud = 0;
    QString Creado;
    QString Modificado;
    QString GuidPotreroPoligono;

    struct Vertice {
        qint32 idPotreroPoligono = 0;
        qint32 idPotrero = 0;
        std::optional<double> latitud;
        std::optional<double> longitud;
    };
    // The points of one paddock in entry order, or for 0 every point grouped
    // by paddock; nullopt when the read failed and the handler said to leave.
    std::optional<std::vector<Vertice>> InitByIdPotrero(qint32 idPotrero);
    // Loads the point; a number no row holds leaves the other fields as they were.
    void Init(qint32 idPotreroPoligono);
    // Inserts the point (its number from the insert) when no row holds its
    // number, else updates it; either way `Modificado` is stamped. False on failure.
    bool Guardar();

    // The owner of the rows the coordinates grid saves: a point belongs to a
    // paddock, never to the root or the initial one.
    class Filas : public PropietarioFilas {
    public:
        Filas();

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

private:
    std::shared_ptr<db::Connection> conexion() const;
    std::shared_ptr<db::Connection> m_conexion;
};
