#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace db {
class Connection;
}

// The farm made ready for the comparison before anything is sent: the rows
// the upload needs, the web code a number or empty, and the data it cannot
// go without.
namespace PreparacionMultifinca {

struct Revision {
    QStringList faltantes;     // the lines of the missing items, in order
    bool sinFilaCodigo = false;
    bool demostracion = false;
    // The message to show and whether the farm window then opens; empty
    // when the farm may be sent.
    QString mensaje;
    QString titulo;
    bool abrirGranja = false;
};

// Brings MultifincaUltimo up to the template's list of names, adds the
// alias row when missing, clears a web code that is not a number (both
// through the farm data's owner), then checks. Throws db::Error.
Revision Preparar(const std::shared_ptr<db::Connection>& c);

// Filtro recreated empty once the farm may be sent (a failure is reported
// and the run goes on, as the criteria are only the listings').
void VaciarCriterios(const std::shared_ptr<db::Connection>& c);

// Whether the host of the service's address answers one echo with the data
// "test" within 200 ms. A system that lets no echo out counts as reached:
// the upload then tells what it meets.
bool Alcanzable(const QString& direccion);

QString TituloSinConexion();
QString PreguntaSinConexion();

}  // namespace PreparacionMultifinca
