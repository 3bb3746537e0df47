#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>


class CCalorServicio;
namespace db {
class Connection;
}

// One heat or service for every female of a selection, as the workspace's
// "Servicios" records it: checked once; per female not yet served that day,
// an empty pregnancy check first when she was expected to give birth after
// the day, then the service, then its semen straw through the semen ledger;
// males and served females are passed over. The accepted selection is one
// transaction: a failure leaves nothing of it.
namespace ServiciosPotreros {

struct Salida {
    qint32 motivoSalida = 0;
    qint32 cuentaKardex = 0;
    QString empleado;
};

struct Resultado {
    QString error;          // the check's text or the failure's; nothing written when set
    bool avisado = false;   // the failure was told already (the service's trap, the semen ledger)
    QList<qint32> animales; // every animal of the selection, in order (for the grid)
    int servicios = 0;      // services written
    int vacias = 0;         // empty checks written
};

// The sires a service of type `tipo` on `dia` may name, by name: straws for
// the inseminations (2 and 5); the breeding males present and entered on or
// before the day, not straws, for the natural and seasonal matings (1 and
// 6); every breeding male, straws included, for any other type (0: none
// chosen). Each as (IDAnimal, Nombre). Throws db::Error.
QList<QPair<qint64, QString>> Reproductores(db::Connection& c, int tipo, const QDate& dia);

// `servicio` holds the dialog's values without an animal. A failure that
// nothing has reported yet is thrown (db::Error) with nothing written.
Resultado Registrar(db::Connection& c, const CCalorServicio& servicio, const QList<qint32>& animales, const Salida& salida);

}  // namespace ServiciosPotreros
