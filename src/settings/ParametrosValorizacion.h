#pragma once

#include "core/PropietarioFilas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace adodb {
class Recordset;
}

// The valuation page: dated value tables (ParamValor) per sex and method,
// the method in use (setting Valorizacion: "Kilo", else by age) and the
// salvage age and value. The table in force on a date, for a sex and a
// method, is the one with the latest Fecha not after that date.
class ParametrosValorizacion {
public:
    // The method readers apply: per kilogram only when the setting says
    // "Kilo"; a missing row or any other value is by age.
    static bool PorKilo();
    // The method the parameters window opens on: the setting's, and per
    // kilogram on a farm that has no setting row.
    static bool PorKiloAlAbrir();
    // Stores the method ("Kilo" or "Animal"), adding the row when missing.
    static bool GuardarMetodo(bool porKilo);
    // The same, throwing db::Error: for the choice whose own trap tells it.
    static void EscribirMetodo(bool porKilo);

    // The date of the table in force (invalid when none).
    static QDate FechaEnVigor(bool hembra, bool porKilo, const QDate& fecha);
    // The rows of the table in force, ordered by Edad, as an updatable
    // recordset for the grid (Fecha, Edad, Valor, Sexo, PorKilo, Modificado,
    // GuidValorizacionParametro) whose rows Filas writes.
    static std::shared_ptr<adodb::Recordset> AbrirTabla(bool hembra, bool porKilo, const QDate& fecha);

    // The owner of ParamValor's rows: a row belongs to the table of one sex
    // and method (those it was made for, never the row's own), and is
    // refused without a date, an age and a value (RevisarFila).
    class Filas : public PropietarioFilas {
    public:
        Filas(bool hembra, bool porKilo);
        qint64 Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;

    private:
        bool m_hembra;
        bool m_porKilo;
    };

    // A picker date after today is refused: "La fecha no debe ser mayor a la
    // fecha actual" (title "Economia").
    static bool ValidarFecha(const QDate& fecha);
    // The row check: the first failing column (0 Fecha, 1 Edad, 2 Valor),
    // its message shown (title "Valorización"), or -1 when the row passes.
    // Fecha must be a date; Edad and Valor numbers.
    static int ValidarFila(const QVariant& fecha, const QVariant& edad, const QVariant& valor);
    // The same check without a box: the failing column and its message, or
    // column -1.
    struct Rechazo {
        int columna = -1;
        QString mensaje;
    };
    static Rechazo RevisarFila(const QVariant& fecha, const QVariant& edad, const QVariant& valor);

    static QString EdadSalvamento();
    static QString ValorSalvamento();
    static bool GuardarSalvamento(const QString& edad, const QString& valor);

    // The chart's points: (axis column, Valor) of every row, in row order.
    // A row lacking either goes to the central handler under the chart's
    // routine: going on skips it, leaving ends the series with the points
    // before it.
    struct Punto {
        double x = 0;
        double valor = 0;
    };
    // `dejado`: set when the handler was told to leave while the points were read.
    static QList<Punto> Serie(adodb::Recordset& rs, const QString& columnaEje, bool* dejado = nullptr);
};
