#pragma once

#include "core/PropietarioFilas.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The breed registry's check-list table SeleccionIlvo (a work table, not
// synchronised): emptied and refilled from the registry's view at every
// load, then ticked and given chips row by row. Rows are addressed by rowid.
class CSeleccionIlvo {
public:
    // The grid's 35 columns: index -> field of SeleccionIlvo (5 and 9 both
    // show the name; 34, the animal's number, is hidden).
    static const QStringList& Campos();
    static const QStringList& Titulos();
    static constexpr int kColumnaChip = 1;
    static constexpr int kColumnaAnimal = 34;
    static constexpr int kDiasPeriodo = 1825;
    static constexpr const char* kChipRepetido = "El número de chip ya está asociado a otro animal";

    // The rows the check-list grid writes: a chip is stored as
    // FormatearCodigoChip gives it and refused when another row holds it.
    class FilasGrilla : public PropietarioFilas {
    public:
        FilasGrilla() : PropietarioFilas(QStringLiteral("SeleccionIlvo")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    explicit CSeleccionIlvo(std::shared_ptr<db::Connection> c);

    // Sets the listing period to the 1825 days up to `hoy` (left so) and
    // refills the table from cns_SeleccionIlvo, or cns_SeleccionCoc for the
    // second association (iAsociacion 2), in one transaction. db::Error on
    // failure, with the table as it was.
    void Llenar(int iAsociacion, const QDate& hoy);

    // The field a click on column `columna` sorts by, checked against the
    // table's real columns; nothing for a column outside the grid.
    std::optional<QString> CampoDeOrden(int columna) const;
    // "SELECT rowid, <35 columns> FROM SeleccionIlvo ORDER BY <campo>, rowid".
    QString ConsultaOrdenada(const QString& campo) const;

    struct Fila {
        qint64 clave = 0;                 // rowid
        std::vector<QVariant> valores;    // the 35 grid columns
        bool seleccionada() const { return !valores.empty() && valores[0].toBool(); }
    };
    // Every row in the order of `campo` (checked as CampoDeOrden does).
    std::vector<Fila> Filas(const QString& campo = QStringLiteral("nombre")) const;

    // The row whose chip is `chip` as FormatearCodigoChip gives both, other
    // than row `excepto`; 0 when none. An empty chip matches nothing.
    qint64 FilaConChip(const QString& chip, qint64 excepto) const;

    // Row writes; each checks its row was there.
    void GuardarSeleccion(qint64 clave, bool marcada);
    // Stored as FormatearCodigoChip gives it; empty text stores Null.
    void GuardarChip(qint64 clave, const QString& chip);
    // One cell of a column other than the chip and the animal.
    void GuardarValor(qint64 clave, int columna, const QVariant& valor);
    void SeleccionarTodo(bool marcada);
    // A tick without value counts as not ticked and becomes true.
    void InvertirSeleccion();

private:
    std::shared_ptr<db::Connection> m_c;
};
