#pragma once

#include "core/PropietarioFilas.h"

// The farm's income and expense rows (table Economia, synchronised as
// catalogue 31): each tied to an activity and an item of that activity and
// of its kind (ListaRubros.IDTipo 1 income, 2 expense).
class CEconomia {
public:
    // The rows of the income and expense grids.
    class Filas : public PropietarioFilas {
    public:
        Filas();

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };
};
