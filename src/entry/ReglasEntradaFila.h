#pragma once

#include "inventory/ISalidaKardex.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

class IDialogosParto;

// The current row of the entry grid as the rules see it: cells by column
// index or by name (stored value and shown text), column captions and lists, and the
// few grid operations the checks ask for. The window adapts its grid to
// this; tests use a row held in memory. The rules never touch a widget.
class FilaEntrada {
public:
    virtual ~FilaEntrada() = default;

    // The key of the tab on show ("Partos", "Peso", ...), compared exactly.
    virtual QString tab() const = 0;

    virtual QVariant valor(int col) const = 0;       // stored value (list columns: the key)
    virtual QString texto(int col) const = 0;        // shown text
    virtual void setValor(int col, const QVariant& v) = 0;
    virtual QString titulo(int col) const = 0;       // caption
    virtual int columnas() const = 0;
    // The column bound to the field, -1 when none.
    virtual int columnaDeCampo(const QString& campo) const = 0;
    // The column offers a sorted drop-down list (typed text is refused there).
    virtual bool esListaDesplegable(int col) const = 0;
    // The row is not stored yet (a row being added).
    virtual bool esNueva() const = 0;
    // The stored row this row edits (its rowid); nullopt for a row being
    // added, or when the grid cannot tell.
    virtual std::optional<qint64> claveGuardada() const { return std::nullopt; }

    // Drop-down lists of the row's columns.
    virtual void agregarALista(int col, const QVariant& valor, const QString& texto) = 0;
    virtual QString textoDeLista(int col, const QVariant& valor) const = 0;
    virtual void cargarHembras(int /*col*/, const QDate& /*fecha*/, bool /*incluirNoPresentes*/) {}
    virtual void cargarAnimales(const QString& /*tabla*/, int /*col*/, const QDate& /*fecha*/) {}

    // Grid state.
    virtual void setBloqueada(int col, bool bloqueada) = 0;
    virtual bool bloqueada(int col) const = 0;
    virtual void setColumnaActual(int col) = 0;
    virtual int columnaActual() const = 0;
    virtual int filaActual() const = 0;   // position among the displayed rows
    virtual void reenlazar() = 0;         // re-reads the source: the typed row is dropped
    virtual void refrescar() {}
    virtual void darFoco() {}
    // A row being added whose record the save summed into the stored row
    // `clave` (rowid): the row stands for that stored row and is not
    // inserted. False when the row cannot (the save then fails).
    virtual bool tomarGuardada(qint64 /*clave*/) { return false; }

    // The birth dialogs the row's choices open: the installed ones
    // (ServiciosEntrada), else the window's own; nullptr when there are none.
    virtual IDialogosParto* dialogosParto() const;

    // The column a name addresses in this row's layout: the entry tab's
    // layout (DisenosEntrada) by default; a grid with a layout of its own
    // under the same tab key (the chute capture grids) answers from that.
    virtual int columnaDeNombre(const QString& nombre) const;

    // Cells by name, as the tab's layout (DisenosEntrada) names its columns;
    // tabs without a layout of their own go by the grid's bound fields. An
    // unknown name reads empty and takes no value.
    int columna(const QString& nombre) const;
    QVariant valorCampo(const QString& nombre) const;
    QString textoCampo(const QString& nombre) const;
    void setValorCampo(const QString& nombre, const QVariant& v);
    void setBloqueadaCampo(const QString& nombre, bool bloqueada);
    // Asked of any tab: one without such a column answers no, unwarned.
    bool esColumna(int col, const QString& nombre) const
    {
        if (col < 0)
            return false;
        const int c = columnaDeNombre(nombre);
        return col == (c >= 0 ? c : columnaDeCampo(nombre));
    }
};

// One offspring as the birth-detail dialog leaves it.
struct CriaDetalle {
    QString nombre;
    int estado = 0;   // 0 Macho, -1 Hembra, 3 Momia, 4 Mortinato, 5 No Presente
    QString peso;     // as typed
};

// The two modal dialogs of the birth tab. The entry window opens the animal
// dialogs; tests install answers of their own. With none at all the
// choices that need them do nothing.
class IDialogosParto {
public:
    virtual ~IDialogosParto() = default;
    // nullopt when the user closed the dialog without accepting.
    virtual std::optional<std::vector<CriaDetalle>> DetalleParto(const QString& nombreMadre, int numeroParto,
                                                                 int numeroHijos) = 0;
    struct Aborto {
        int edadFeto = 0;
        QString observaciones;
    };
    virtual Aborto DatosAborto(const QString& mensaje, int edadFeto) = 0;
};

// The supplies exit (ISalidaKardex, ServiciosEntrada::salidaKardex) is the
// ledger's, below the rules: inventory/ISalidaKardex.h.
namespace ServiciosEntrada {
// The installed services (nullptr: none). The caller keeps them alive.
void instalarDialogosParto(IDialogosParto* d);
IDialogosParto* dialogosParto();
}  // namespace ServiciosEntrada
