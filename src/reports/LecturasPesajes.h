#pragma once

#include <QByteArray>
#include <QDate>

#include <memory>
#include <vector>

namespace db {
class Connection;
}

// The weighings of a period the meat tree (weanings and birth weights) and
// the reproduction rows both read, in one read inside a SeleccionInformes::
// LecturaCompartida (else on each call). Each row says which of the two
// reads, as each states its bounds, takes it.
namespace LecturasPesajes {

struct Pesaje {
    qint32 id = 0;
    QDate fecha;  // invalid when the stored text is no date
    double peso = 0;
    bool carne = false;         // stored date from 8 days before `inicio` to before 9 days after `fin`
    bool reproduccion = false;  // its day from 15 days before `inicio` to 15 days after `fin`
    QByteArray texto;           // the stored date
    qint64 fila = 0;            // rowid
};

// The weighings with a weight, in the order of the date index.
std::shared_ptr<const std::vector<Pesaje>> DelPeriodo(const std::shared_ptr<db::Connection>& c, const QDate& inicio,
                                                      const QDate& fin);

}  // namespace LecturasPesajes
