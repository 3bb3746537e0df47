#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

// The logic behind the exits and re-entries window (frmEntradas): its
// drop-down lists, the growing lists, the farm-entry date rule, the computed
// cells and the save of one row. Needs no screen; works on the open farm.
//
// One row is one event and is written whole or not at all, in one
// transaction:
//   exits       the animal's one SalidaAnimales row, Animales (gone),
//               grazing (later stays deleted with tombstones, the latest one
//               reopened and closed on the exit day), the day's weighing;
//   re-entries  Animales (present again), the animal's EntradaAnimales row,
//               a stay in paddock 1 from the day, the day's weighing.
// Every row written is stamped (Creado on insert, Modificado always); new
// rows take their GUID from the column default. The exit and entry rows are
// one per animal while the file's unique index on IDAnimal says so, and one
// per animal and day otherwise. A weighing is one per animal and day.
class CEntradasSalidas {
public:
    enum Modo : int { Salidas = 1, Reingresos = 2 };

    // Grid columns of each mode.
    enum ColSalida : int { sFecha = 0, sAnimal = 1, sMotivo = 2, sDestino = 3, sPeso = 4, sValor = 5 };
    enum ColReingreso : int { rFecha = 0, rAnimal = 1, rOrigen = 2, rPeso = 3, rValor = 4 };

    // Paddock every re-entered animal goes to.
    static constexpr int kPotreroReingreso = 1;
    // Animales.MotivodeIngreso of a re-entry.
    static constexpr int kMotivoIngresoReingreso = 5;

    explicit CEntradasSalidas(int modo);

    int modo() const { return m_modo; }
    bool esValido() const { return m_modo == Salidas || m_modo == Reingresos; }

    int colPeso() const { return m_modo == Salidas ? int(sPeso) : int(rPeso); }
    int colValor() const { return m_modo == Salidas ? int(sValor) : int(rValor); }
    // The last column a row needs filled (date, animal, reason or origin).
    static constexpr int kUltimaRequerida = 2;

    // ---- lists --------------------------------------------------------------
    using Filas = QList<QPair<qint64, QString>>;
    // The (value, text) rows of a list column, in the order of the text;
    // empty for a column without a list.
    Filas filasLista(int col) const;
    bool tieneLista(int col) const;
    // Lists that grow when the user types a new text (exits: reason and
    // destination; re-entries: origin).
    bool esListaCreciente(int col) const;
    // Adds the text to the growing list through the list's owner (stamped,
    // with its GUID) and returns the new row's id. Throws db::Error.
    qint64 agregarALista(int col, const QString& texto);

    // ---- checks ---------------------------------------------------------------
    // The animal's farm entry date; nullopt when it has none.
    std::optional<QDate> fechaIngresoGranja(qint64 idAnimal) const;
    // The date the rule puts in place of `fecha`: the entry date when `fecha`
    // is earlier, nullopt when `fecha` passes (or there is no entry date).
    std::optional<QDate> reglaFechaIngreso(qint64 idAnimal, const QDate& fecha) const;

    // ---- computed cells -------------------------------------------------------
    // The animal's weight of that day; null when there is no weighing.
    QVariant pesoDelDia(qint64 idAnimal, const QDate& fecha) const;
    // ValorSalida (exits) or ValorIngreso (re-entries) of the animal; null
    // when the animal is missing.
    QVariant valorAnimal(qint64 idAnimal) const;

    // ---- saving -------------------------------------------------------------
    struct Fila {
        QDate fecha;
        qint64 idAnimal = 0;
        qint64 idLista = 0;   // exit reason or origin
        qint64 destino = 0;   // exits only
        std::optional<double> peso;
        std::optional<double> valor;
    };
    // What a saved grid row wrote, so that saving it again changes the same
    // rows instead of adding others.
    struct Guardado {
        qint64 idAnimal = 0;
        qint64 idRegistro = 0;   // IDSalidaAnimales / IDEntradaAnimales
        qint64 rowidPastoreo = 0;
    };
    // Writes the row in one transaction. On a refusal that is the farm's
    // (the animal is missing, paddock 1 is missing) answers false with a
    // Spanish message in `error` and writes nothing. Throws db::Error on a
    // database failure (nothing written). `previo` is updated on success.
    bool guardar(const Fila& fila, Guardado& previo, QString* error);

    // Whether SalidaAnimales / EntradaAnimales keep one row per animal.
    bool unaFilaPorAnimal() const;

private:
    struct Lista {
        const char* tabla;
        const char* id;
        const char* texto;
        qint64 (*crear)(db::Connection&, const QString&);  // the list's owner adds an entry
    };
    const Lista* lista(int col) const;
    std::shared_ptr<db::Connection> conexion() const;

    qint64 filaRegistro(db::Connection& c, const char* tabla, const char* clave, const Fila& f,
                        const Guardado& previo) const;
    void guardarSalida(db::Connection& c, const Fila& f, Guardado& previo);
    void guardarReingreso(db::Connection& c, const Fila& f, Guardado& previo);
    void guardarPeso(db::Connection& c, const Fila& f);

    int m_modo;
};

// Case- and accent-blind key of a list text (ñ kept apart from n).
QString claveTextoLista(const QString& texto);
