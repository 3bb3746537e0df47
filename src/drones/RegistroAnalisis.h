#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// A saved simulator analysis (carrying capacity, CO2, mineral, nutritional)
// and its feed rows. The four kinds differ only in their table and columns,
// so one record carries the columns by name over the table's definition;
// the kind classes give the names and the kind's own look-ups.
struct DefinicionAnalisis {
    QString tabla;
    QString clave;
    QStringList columnas;  // written by the record: neither key, GUID nor stamps
    QString padre;         // feed rows: the header's key column; empty for a header
};

class RegistroAnalisis {
public:
    explicit RegistroAnalisis(const DefinicionAnalisis& definicion);
    virtual ~RegistroAnalisis() = default;

    const DefinicionAnalisis& Definicion() const { return *m_def; }

    qint32 Id() const { return m_id; }
    void PonerId(qint32 id) { m_id = id; }
    QVariant Valor(const QString& columna) const;
    double Numero(const QString& columna) const { return Valor(columna).toDouble(); }
    QString Texto(const QString& columna) const { return Valor(columna).toString(); }
    // Refuses (false) a column the table's definition does not name.
    bool Poner(const QString& columna, const QVariant& valor);

    QString Modificado, Creado, Guid;

    // Loads the row; false when it is absent or the read failed, the
    // record then as it was.
    bool Init(qint32 id);
    // Inserts (key from the insert) or updates, in one transaction.
    bool Guardar();
    // Deletes the row of that number, with its feed rows when it is a
    // header, each tombstone first, in one transaction; false for a missing
    // number or a refused write, nothing written then.
    bool Eliminar(qint32 id);

    // The same inside the caller's transaction; throw db::Error.
    void GuardarEn(db::Connection& c);
    void EliminarEn(db::Connection& c, qint32 id);

protected:
    // The average of a column over the analyses dated from `desde` to
    // `hasta`, both days whole; optionally of one paddock and of some kinds.
    // 0 when there is none. A failed read goes to the central handler and
    // answers 0; PromedioLeido raises it instead, for a caller that must not
    // take a failure for an average.
    // `procedimiento`: the name the failure is reported under.
    double Promedio(const QString& procedimiento, const QString& columna, const QDate& desde, const QDate& hasta,
                    std::optional<qint32> potrero, const QStringList& tipos = {}) const;
    double PromedioLeido(const QString& columna, const QDate& desde, const QDate& hasta,
                         std::optional<qint32> potrero, const QStringList& tipos = {}) const;

private:
    const DefinicionAnalisis* m_def;
    qint32 m_id = 0;
    std::map<QString, QVariant> m_valores;
};

// Feed rows of one analysis: row k of a page is `Fila` k (from 1).
class FilasAnalisis {
public:
    // The page's save: the header, then each feed row (updated in place
    // when its number is stored, else inserted), then the stored rows beyond
    // the last one given removed, tombstones first; all in one transaction.
    // The header's and the rows' keys are set on success.
    static bool GuardarPagina(RegistroAnalisis& cabecera, std::vector<RegistroAnalisis>& filas);

    // Loads the feed row `fila` of the analysis; false when there is none.
    static bool ObtenerPorFila(RegistroAnalisis& destino, qint32 idAnalisis, qint32 fila);
    // The analysis's feed rows in their order.
    static std::vector<RegistroAnalisis> Detalle(const DefinicionAnalisis& definicion, qint32 idAnalisis);
    // Deletes the feed rows above `fila`, tombstones first.
    static bool EliminarFilasPosterioresA(const DefinicionAnalisis& definicion, qint32 idAnalisis, qint32 fila);
};

// The four kinds. Their columns are the template's.
const DefinicionAnalisis& DefinicionAforo();
const DefinicionAnalisis& DefinicionCO2();
const DefinicionAnalisis& DefinicionMineral();
const DefinicionAnalisis& DefinicionMineralDetalle();
const DefinicionAnalisis& DefinicionNutricional();
const DefinicionAnalisis& DefinicionNutricionalDetalle();

class CAnalisisAforo : public RegistroAnalisis {
public:
    CAnalisisAforo() : RegistroAnalisis(DefinicionAforo()) {}
    double ObtenerPromedioCapacidadCarga(const QDate& desde, const QDate& hasta,
                                         std::optional<qint32> potrero = std::nullopt) const;
    // The same over the whole farm; raises db::Error when it cannot be read.
    double LeerPromedioCapacidadCarga(const QDate& desde, const QDate& hasta) const;
};

class CAnalisisCO2 : public RegistroAnalisis {
public:
    CAnalisisCO2() : RegistroAnalisis(DefinicionCO2()) {}
    // Over every analysis of the period, whatever its kind: one whose page
    // does not fill the column holds 0 there and counts as 0.
    double ObtenerPromedioKilosCO2KiloLeche(const QDate& desde, const QDate& hasta,
                                            std::optional<qint32> potrero = std::nullopt) const;
    double ObtenerPromedioKilosCO2KiloCarne(const QDate& desde, const QDate& hasta,
                                            std::optional<qint32> potrero = std::nullopt) const;
    // The same over the whole farm; raise db::Error when they cannot be read.
    double LeerPromedioKilosCO2KiloLeche(const QDate& desde, const QDate& hasta) const;
    double LeerPromedioKilosCO2KiloCarne(const QDate& desde, const QDate& hasta) const;
};

class CAnalisisMineral : public RegistroAnalisis {
public:
    CAnalisisMineral() : RegistroAnalisis(DefinicionMineral()) {}
};
class CAnalisisMineralDetalle : public RegistroAnalisis {
public:
    CAnalisisMineralDetalle() : RegistroAnalisis(DefinicionMineralDetalle()) {}
};
class CAnalisisNutricional : public RegistroAnalisis {
public:
    CAnalisisNutricional() : RegistroAnalisis(DefinicionNutricional()) {}
    // The first header dated that day.
    bool ObtenerPorFecha(const QDate& fecha);
};
class CAnalisisNutricionalDetalle : public RegistroAnalisis {
public:
    CAnalisisNutricionalDetalle() : RegistroAnalisis(DefinicionNutricionalDetalle()) {}
};
