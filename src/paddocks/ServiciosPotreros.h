#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class CCalorServicio;
namespace db {
class Connection;
}

// One heat or service for every female of a selection, as the workspace's
// "Servicios" records it: checked once; per female not yet served that day,
// an empty pregnancy check first when she was expected to give birth after
// the day, then the service, then the semen straw, the three in one
// transaction; males and served females are passed over.
namespace ServiciosPotreros {

struct Salida {
    qint32 motivoSalida = 0;
    qint32 cuentaKardex = 0;
    QString empleado;
};

// The straw a service uses leaves the stock (the semen inventory's exit,
// on the caller's connection). Unset while that inventory is not part of
// the program: then no straw is booked.
using SalidaSemen = std::function<void(db::Connection& c, qint32 toro, const QDate& dia, const Salida& salida,
                                       const QString& guidServicio)>;
SalidaSemen& SalidaDeSemen();

struct Resultado {
    QString error;          // the check's text; nothing written when set
    QList<qint32> animales; // every animal of the selection, in order (for the grid)
    int servicios = 0;      // services written
    int vacias = 0;         // empty checks written
    QStringList fallos;     // females whose writes failed (nothing of theirs kept)
};

// `servicio` holds the dialog's values without an animal.
Resultado Registrar(db::Connection& c, const CCalorServicio& servicio, const QList<qint32>& animales, const Salida& salida);

}  // namespace ServiciosPotreros
