#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

namespace db {
class Connection;
}

// Actualizar trazabilidad: every animal present in the farm gets its open
// Trazabilidad row (the stay in this farm) when it has none, and every open
// row of a present animal takes the farm's current name, file and place
// (department and municipality by their numbers, as every reader joins them).
// Both statements run in one transaction: either the whole refresh is
// stored or nothing is. New rows get their GUID and Creado; every written
// row gets Modificado.
//
// Trazabilidad holds one row per stay: an animal that left and came back has
// closed rows and gets a new open one here.
namespace RefrescoTrazabilidad {

// A farm value of DatosFinca as the refresh writes it: null when the row is
// missing, null or blank; otherwise the stored text unchanged.
QVariant ValorFinca(const std::shared_ptr<db::Connection>& c, const QString& control);

struct Resultado {
    qint64 insertadas = 0;
    qint64 actualizadas = 0;
};

// Throws db::Error (nothing written) on failure.
Resultado Ejecutar(const std::shared_ptr<db::Connection>& c, const QString& nombreArchivoFinca,
                   const QDateTime& ahora);

// The ribbon's command: each farm value read (steps 1, 3, 4 and 5) and each
// statement (7 and 9) under its own step of the central handler, which may
// retry it or go on past it (a value not read is then null). False when the
// handler said to leave: nothing is then written.
bool Actualizar(const std::shared_ptr<db::Connection>& c, const QString& nombreArchivoFinca, const QDateTime& ahora);

inline const QString kMensajeFin = QStringLiteral("Actualizacion de la trazabilidad terminada");

}  // namespace RefrescoTrazabilidad
