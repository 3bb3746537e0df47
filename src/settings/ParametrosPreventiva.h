#pragma once

#include "core/PropietarioFilas.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace adodb {
class Recordset;
}

// The preventive health plan (ParamPreventiva): a row is due by age when
// Sexo is set (0 "Macho", 1 "Hembra", 2 "Ambos"), by date when Fecha is set,
// by days from calving when Dias is set and not 0. The page shows three
// grids over the same table; a row may show in two. Also the treatment list
// (ListaPreventiva) and the switch that posts supply movements.
class ParametrosPreventiva {
public:
    enum Plan { PorEdad = 0, PorFecha = 1, PorParto = 2 };

    struct Tratamiento {
        qint64 id = 0;
        QString nombre;
    };
    // Every treatment, in table order (no Activo filter).
    static QList<Tratamiento> Tratamientos();

    // The plan's rows: Edad, Sexo, Fecha, IDTratamiento, Frecuencia, Dias,
    // Modificado; Filas writes them.
    static std::shared_ptr<adodb::Recordset> AbrirPlan(Plan plan);

    // The owner of ParamPreventiva's rows as one plan's grid saves them: a
    // row is refused without its plan's column (RevisarFila), since it
    // would vanish from every grid.
    class Filas : public PropietarioFilas {
    public:
        explicit Filas(Plan plan);

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;

    private:
        Plan m_plan;
    };

    // A row needs its plan's column (Sexo, Fecha, Dias other than 0); else
    // it would vanish from every grid. A treatment not chosen is no
    // refusal: the grid still shows the row. The failing column (1 Sexo,
    // 2 Fecha, 5 Dias) with its message shown, or -1.
    static int ValidarFila(Plan plan, const QVariant& sexo, const QVariant& fecha, const QVariant& tratamiento,
                           const QVariant& dias);
    // The same check without a box: the failing column and its message, or
    // column -1.
    struct Rechazo {
        int columna = -1;
        QString mensaje;
    };
    static Rechazo RevisarFila(Plan plan, const QVariant& sexo, const QVariant& fecha, const QVariant& tratamiento,
                               const QVariant& dias);

    static bool GrabarMovimientosKardex();
    static bool GuardarGrabarMovimientosKardex(bool grabar);

    // "Nuevo Tratamiento": an event adds a treatment; a supply adds the
    // treatment and then its ledger item (an item of the same name, trimmed
    // and in any case, is renamed as typed). A name already on the list (any
    // case) is refused with "Ese tratamiento ya está registrado". The new
    // treatment's number, 0 when nothing was added.
    static qint64 NuevoTratamiento(bool evento, const QString& nombre);
};
