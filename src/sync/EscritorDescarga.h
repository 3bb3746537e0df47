#pragma once

#include "core/EscritorTabla.h"
#include "core/JSON.h"
#include "sync/ObjetosDescarga.h"
#include "sync/ReglasDescarga.h"
#include "sync/TablasSincronizacion.h"

#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <set>

namespace db {
class Connection;
}

// The generic download writer: applies a table's downloaded objects through
// the table writer's download mode, reading each member back into the
// column its upload expression names. Own columns, GUID references through
// the FROM clause's joins, and the IIF flags and letters go back; any other
// expression is left to the table's own rules. Runs inside the caller's
// transaction, each object one statement that the engine undoes whole when
// it fails; a row a unique index refuses is counted and passed over, any
// other failure (a date that reads as none among them) throws db::Error and
// the caller rolls the table back. A table's rule (ReglasDescarga) adds its
// match by name, its kind of deletion, its guard and its numbering.
class EscritorDescarga {
public:
    struct Cuenta {
        int guardados = 0;
        int eliminados = 0;
        int omitidos = 0;  // no GUID, or an "eliminado" that is no flag
        int rechazados = 0;  // refused by the guard or a unique index
        // Held back for want of a parent whose table failed or waits in this
        // run: the table's version must stay where it was.
        int sinPadre = 0;
        int clavesOmitidas = 0;  // values the column cannot hold
        int lugaresFallidos = 0;  // places named but not resolved: none written
    };

    // A reference to a row of a table the run brings down later, stored as
    // 0 for now: the row it is written into, and the row it names.
    struct EnlacePendiente {
        QString tabla, columnaGuid, guidFila, columna;
        QString tablaRef, idRef, guidRef, guidNombrado;
    };

    // `atrasadas`: the table numbers whose download failed or left rows
    // waiting earlier in this run (none when not given). `pendientes`: where
    // the rule's late references that found no row go (none when not given).
    EscritorDescarga(db::Connection& c, const TablasSincronizacion::Tabla& tabla,
                     const ReglasDescarga::Regla* regla = nullptr, const std::set<int>* atrasadas = nullptr,
                     std::vector<EnlacePendiente>* pendientes = nullptr);
    ~EscritorDescarga();

    // Every object of a download, batch by batch as it is read; the rows
    // that name others of the table get them once all are in.
    Cuenta Aplicar(ObjetosDescarga& objetos);
    // Objects at hand, as one download.
    Cuenta Aplicar(const JSON::JsonColeccion& objetos);

    // A key the writer reads back, and where it goes: its own column, or a
    // reference found by GUID in another table.
    struct Columna {
        QString clave, columna;
        QString tablaRef, idRef, guidRef;  // a reference
        bool bandera = false;              // an IIF letter or word
        QString unoSi;                     // the bandera's text for true
    };
    // What the writer makes of a description's keys; the GUID key and the
    // keys left to the table's rules are not in it.
    static std::vector<Columna> Mapa(const TablasSincronizacion::Tabla& tabla);

    // The service's values, for the writers of later work too.
    // The service's dates: the day and clock time as written, whatever zone
    // follows them (none, "Z", any "±hhmm"), which is never applied; Null
    // when the text reads as no date (the empty one among them).
    static QVariant FechaHora(const JSON::JsonValue& v);
    // The day alone; the zero date 30/12/1899 reads 1/1/1900.
    static QVariant FechaCorta(const JSON::JsonValue& v);
    static bool Booleano(const JSON::JsonValue& v);             // "true"/"verdadero"
    // "eliminado": 1 delete, 0 keep, -1 neither (skipped).
    static int Eliminado(const JSON::JsonValue& v);

private:
    struct Destino;
    QVariant convertir(const Destino& d, const JSON::JsonValue& v);
    qint64 buscarId(const Destino& d, const QString& guid);
    // The objects of one batch, added to `cuenta`.
    void aplicarLote(const JSON::JsonColeccion& objetos, Cuenta& cuenta);
    // One object, written by one statement: 1 written, 0 refused.
    bool aplicarUno(const JSON::JsonValue& o, const QString& guid, Cuenta& cuenta);
    // Its steps: the object's values (false: a parent has not come yet);
    // the local row it lands on, by GUID, name, the only row or the rule's
    // other columns (false: a local row the rule keeps); whether the rule
    // takes it; the columns the rule fills; the rule's own hook.
    bool valoresDe(const JSON::JsonValue& o, EscritorTabla::Valores& valores, std::optional<qint64>& animal,
                   Cuenta& cuenta);
    // A null date where the rule makes it an error: through the central
    // handler; throws db::Error when the answer leaves.
    void fechaNula() const;
    bool buscarDestino(const JSON::JsonValue& o, EscritorTabla::Valores& valores, QString& destino, bool& existe);
    bool porAlternas(EscritorTabla::Valores& valores, QString& destino, bool& existe);
    bool admitido(const EscritorTabla::Valores& valores, std::optional<qint64> animal, bool existe,
                  const QString& destino) const;
    void completarColumnas(const JSON::JsonValue& o, EscritorTabla::Valores& valores, const QString& destino,
                           bool existe);
    // A row the object replaces whole: the columns it did not fill, Null.
    void vaciarLoQueFalta(EscritorTabla::Valores& valores) const;
    void aplicarGanchos(const JSON::JsonValue& o, EscritorTabla::Valores& valores, const QString& destino,
                        bool existe, Cuenta& cuenta);
    void borrar(const JSON::JsonValue& o, const QString& guid);
    QString nombreDe(const JSON::JsonValue& o) const;
    // The place the object names, as local numbers in the rule's columns;
    // nothing when a name is missing or a resolution fails.
    void lugar(const JSON::JsonValue& o, EscritorTabla::Valores& valores, Cuenta& cuenta);

    db::Connection& m_c;
    const TablasSincronizacion::Tabla& m_tabla;
    const ReglasDescarga::Regla* m_regla;
    const std::set<int>* m_atrasadas;
    std::vector<EnlacePendiente>* m_pendientes;
    // The rule's late references the object names that found no row.
    void anotarPendientes(const JSON::JsonValue& o, const EscritorTabla::Valores& valores, const QString& destino);
    QString m_columnaGuid;
    QString m_local;
    QString m_claveGuid;
    std::vector<Destino> m_destinos;
    QHash<QString, qint64> m_ids;  // look-ups of this run: "table|guid" -> id
    QHash<QString, std::array<qint64, 3>> m_lugares;  // "country|department|municipality" -> numbers
    // The rows this run inserted that name a row by the rule's alInsertar
    // key: their GUID and the GUID they name.
    std::vector<std::pair<QString, QString>> m_nuevosConReferencia;
    void referenciasDeLosNuevos();
};
