#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

// The farmer's saved listing designs: the header ListadoPersonalizado, its
// columns CampoListadoPersonalizado and its saved filters
// FiltroListadoPersonalizado. A design not yet saved keeps its rows under
// listing number 0. Every operation answers false after a failure (reported,
// nothing half written); deletions leave their tombstones.
namespace personalizado {

class CListadoPersonalizado {
public:
    explicit CListadoPersonalizado(std::shared_ptr<db::Connection> c);

    qint32 IDListadoPersonalizado = 0;
    QString Nombre;
    bool IncluirNoPresentes = false;
    QList<qint32> Filtros;  // saved filter numbers, in row order
    QList<qint32> campos;   // catalogue numbers of the columns, in row order

    // Loads the header, its filters and its columns; false when no row has it.
    bool Init(qint32 id);
    // The header: inserted when it has no row yet (the key from the insert),
    // else updated; Modificado stamped either way.
    bool Guardar();
    // Guardar, then the rows of number 0 become this listing's, in one
    // transaction.
    bool FormalizarTemporal();
    // Drops the rows of a design never saved (number 0), tombstones first.
    bool EliminarTemporales();
    // The listing, its filters and its columns, tombstones first, in one
    // transaction; an unknown number deletes nothing.
    bool EliminarListado(qint32 id);
    // Positions 1, 2, ... by the current position (empty last), then key.
    bool AsignarOrdenCampos();
    // The column at `orden` moves by `movimiento` places; those between
    // shift by one. Nothing changes when no column is at `orden`.
    bool MoverOrdenCampos(int orden, int movimiento);

    // The grid's writes of the listing on screen (number 0 until saved). A
    // catalogue field or a saved filter already in the listing is refused
    // with the window's message; the new row's key, 0 when refused or failed.
    qint32 AgregarCampo(qint32 idCampoPersonalizado);
    qint32 AgregarFiltro(qint32 idFiltroPersonalizado);
    // A row of the grid takes another choice, refused the same way.
    bool CambiarCampo(qint32 idCampoListadoPersonalizado, qint32 idCampoPersonalizado);
    bool CambiarFiltro(qint32 idFiltroListadoPersonalizado, qint32 idFiltroPersonalizado);
    bool QuitarCampo(qint32 idCampoListadoPersonalizado);
    bool QuitarFiltro(qint32 idFiltroListadoPersonalizado);

private:
    std::shared_ptr<db::Connection> m_c;
};

// One column of a saved listing, and the switches of its levels.
class CCampoListadoPersonalizado {
public:
    explicit CCampoListadoPersonalizado(std::shared_ptr<db::Connection> c);

    // The highest position of the listing's columns; 0 without columns.
    int ObtenerUltimoOrden(qint32 idListado);
    // The column of that catalogue field becomes the last grouping (or sort)
    // level: the highest other level plus 1, 1 when no other column has one,
    // 0 when the listing has no other column.
    bool ActivarAgrupamiento(qint32 idListado, qint32 idCampoPersonalizado);
    bool ActivarOrdenamiento(qint32 idListado, qint32 idCampoPersonalizado);
    bool DesactivarAgrupamiento(qint32 idListado, qint32 idCampoPersonalizado);
    bool DesactivarOrdenamiento(qint32 idListado, qint32 idCampoPersonalizado);

private:
    bool activar(const QString& procedimiento, const QString& columna, qint32 idListado, qint32 idCampo);
    bool desactivar(const QString& procedimiento, const QString& columna, qint32 idListado, qint32 idCampo);
    std::shared_ptr<db::Connection> m_c;
};

// The grids' messages of a field or filter given twice.
inline const QString kCampoRepetido = QStringLiteral("El dato ya existe en la grid, no se pueden repetir los campos.");
inline const QString kFiltroRepetido = QStringLiteral("El dato ya existe en la grid, no se pueden repetir los filtros.");

}  // namespace personalizado
