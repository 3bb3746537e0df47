#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Connection;
}
struct ParametrosInforme;

// The parameters of the sire reports: the dates, the main breed and the
// number of monthly intervals, checked and written into the report
// parameters.
namespace ParametrosReproductor {

struct Entrada {
    QDate inicial;
    QDate proyeccion;
    bool conRaza = false;
    qint32 idRaza = 0;
    QString intervalos;
};

struct Validacion {
    QString errores;                   // one line each, CR LF after each
    bool reiniciarIntervalos = false;  // the intervals box goes back to "11"
    bool valida() const { return errores.isEmpty(); }
};

Validacion Validar(const Entrada& e, const QDate& hoy);

// "(RazaAnimales.IDRaza1 = n OR … IDRaza4 = n)".
QString CondicionRaza(qint32 idRaza);

// Writes an accepted entry; a count below the 16-bit range throws an
// overflow and writes nothing.
void Guardar(const Entrada& e, ParametrosInforme& p);

// The breeds offered: IDRaza and Nombre.
QList<QPair<qint32, QString>> Razas(db::Connection& c);

}  // namespace ParametrosReproductor
