#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

// The first milking of a ewe's lactation, as the first-milking dialog takes
// it: its checks and its save. The milk-recording capture window and the
// multi-event entry ask for it when a ewe has none in her lactation.
namespace PrimerOrdeno {

struct Datos {
    std::optional<qint32> hembra;  // the ewe selected; empty: none
    QString litros;                // as typed
    std::optional<QDate> fecha;    // the picker's date; empty: none
};

// The females still on the farm, by name: (IDAnimal, Nombre).
QList<QPair<qint64, QString>> Hembras(db::Connection& c);

// A ewe, litres typed as a number and a date: what "Error en los datos"
// refuses.
bool ValidarDatos(const Datos& d);

// The checks, then one transaction: every calving of the ewe lacking a
// first-milking date takes the date, and the day's recording opens the
// lactation. Speaks through the dialog service; true only once committed.
bool Grabar(std::shared_ptr<db::Connection> c, const Datos& d);

}  // namespace PrimerOrdeno
