#pragma once

#include "core/PropietarioFilas.h"

#include <QString>

// The owner of Evento, the farm's own events (a shearing, a storm, a sale)
// that the animated chart marks: a date, a name of at most 20 characters
// and comments of at most 255, as the editor lets them be typed.
// Synchronised: GUID and stamps by the table writer, the tombstone before
// the delete, one transaction per row.
class CEvento {
public:
    static inline const QString kTabla = QStringLiteral("Evento");
    static constexpr int kLargoNombre = 20;
    static constexpr int kLargoComentarios = 255;
    static inline const QString kSinFecha = QStringLiteral("Debe registrar la fecha");
    static inline const QString kSinNombre = QStringLiteral("Debe registrar el nombre del evento");

    // The editor's rows, in the table's own order.
    static QString Consulta();

    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(kTabla) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };
};
