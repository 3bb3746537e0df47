#pragma once

#include <QDate>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace db {
class Connection;
}

// The milk recordings and dryings-off the milk tree and the self-diagnosis'
// lactation rows both need, read once inside a SeleccionInformes::
// LecturaCompartida (else on each call). Rows without a readable date are
// left out.
namespace LecturasLeche {

struct Primero {
    qint32 id = 0;
    QDate fecha;
};

struct Control {
    qint32 id = 0;
    QDate fecha;
    std::optional<double> litros;
    bool primero = false;
    int segundos = 0;  // its time of day
};

// Every first milking, in the order read.
std::shared_ptr<const std::vector<Primero>> Primeros(const std::shared_ptr<db::Connection>& c);

// Each animal's drying-offs, in date order.
std::shared_ptr<const std::unordered_map<qint32, std::vector<QDate>>> Secados(const std::shared_ptr<db::Connection>& c);

// The recordings from `desde` to the day before `hasta`, in the order of the
// date index (by date, then as stored).
std::shared_ptr<const std::vector<Control>> Controles(const std::shared_ptr<db::Connection>& c, const QDate& desde,
                                                      const QDate& hasta);

}  // namespace LecturasLeche
