#pragma once

#include "entry/IGrid.h"

#include <QDate>
#include <QMetaObject>
#include <QString>

#include <memory>

class CLoginInterno;
class DataGridColumn;
class PropietarioFilas;
namespace db {
class Connection;
}

// What the embryo ledger tabs share: the window's period (the last month
// up to today, half-open), the grid over one ledger table joined with the
// embryo it names, a GUID for each new row, the modification time of each
// edit, the ledger login kept while the tab lives, and the checks of a cell
// typed into a list. Rows are saved in the grid's row transaction: a refusal
// anywhere cancels the whole row.
class CGridEmbrionLibro : public IGrid {
public:
    ~CGridEmbrionLibro() override;

    frmDatos* Context() const override { return &m_w; }
    DataGrid* Grid() const override { return &m_g; }

    void BeforeColEdit(ColEditArgs& a) override;
    void Error(DataErrorArgs& a) override;

    // The window's period: today back one calendar month.
    void InicializarFechas();

protected:
    CGridEmbrionLibro(DataGrid& grid, frmDatos& contexto, const QString& clase);

    // Opens the query over [initial date, final date) with its base table
    // named, whose rows `filas` (the table's owner) writes; the caller lays
    // the columns out. A failure is reported under `procedimiento`, the
    // tab's own preparation; false after it.
    bool abrir(const QString& sql, const QString& tablaBase, std::shared_ptr<PropietarioFilas> filas,
               const QString& procedimiento = QStringLiteral("IGrid_AlistarRejilla"));
    void terminarDiseno();
    DataGridColumn& columna(int pos, const QString& caption, int ancho);
    void lista(int col, const QString& tabla, const QString& valor, const QString& texto, int ancho,
               const QString& condicion);

    int col(const QString& campo) const;
    QVariant valor(const QString& campo) const;
    qint64 id(const QString& campo) const;
    void setValor(const QString& campo, const QVariant& v);
    bool esLista(int col) const;
    // The date typed in column 0: checked and put in as a day.
    bool validarFecha();
    void nuevaGuid(const QString& campo);
    // The row check's heading and lines, shown when there are lines.
    static void mostrarErrores(const QString& encabezado, const QString& lineas);
    static void mostrarErrorDatos(const QString& lineas);

    db::Connection& c() const;

    DataGrid& m_g;
    frmDatos& m_w;
    QString m_clase;
    std::shared_ptr<CLoginInterno> m_login;
};
