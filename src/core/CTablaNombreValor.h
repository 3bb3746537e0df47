#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace db {
class Connection;
}

// What the farm's settings (ParametrosVarios) and farm data (DatosFinca)
// share: a synchronised table of one row per key, read whole into the
// object when it is made, and saved key by key (update, or insert with its
// GUID and Creado when missing; Modificado stamped). Keys compare without
// regard to case, as the file does.
class CTablaNombreValor {
public:
    struct Tabla {
        const char* nombre;     // table
        const char* clave;      // key column
        const char* guid;       // GUID column
        const char* modulo;     // module name errors are logged under
        const char* sinFinca;   // message when no farm is open to save into
    };

    // The connection of the open farm, or none.
    static std::shared_ptr<db::Connection> conexionFincaAbierta();

    // True when the table could not be read as the object was made (the
    // handler was told): every value it answers is then a default, not the
    // file's.
    bool LecturaFallida() const { return m_lecturaFallida; }
    // True when, on that failure, the handler said to leave: the caller's
    // routine ends there.
    bool LecturaAbandonada() const { return m_lecturaAbandonada; }

    // A read reported under the caller's procedure, module and step, where
    // the caller's own trap owns that read.
    struct TrampaLectura {
        QString procedimiento;
        QString modulo;
        int paso = 0;
        std::function<void()> alFallar;  // before the handler is asked
    };

protected:
    // The open farm (and again the open farm after a reopen), or a given file.
    explicit CTablaNombreValor(const Tabla& tabla);
    CTablaNombreValor(const Tabla& tabla, std::shared_ptr<db::Connection> conexion);
    CTablaNombreValor(const Tabla& tabla, std::shared_ptr<db::Connection> conexion, const TrampaLectura& trampa);

    QString valor(const QString& clave) const { return m_valores.value(clave.toLower()); }
    bool existe(const QString& clave) const { return m_valores.contains(clave.toLower()); }
    // Keeps a value in this object only (defaults some getters give).
    void recordar(const QString& clave, const QString& v) { m_valores.insert(clave.toLower(), v); }
    // Writes one row (replaced as a new row when `nuevaFila`); failures go
    // to the handler under `procedimiento` (and `moduloTrampa` when given,
    // else the table's module).
    bool guardar(const QString& procedimiento, const QString& clave, const QString& v, bool nuevaFila = false,
                 const QString& moduloTrampa = {});
    // Writes one row on `c` in a savepoint of the caller's transaction
    // (update, else insert with GUID and Creado; Modificado stamped).
    // Raises db::Error on failure; no object's loaded values change.
    static void escribir(db::Connection& c, const Tabla& tabla, const QString& clave, const QVariant& v);
    // The name's rows deleted, each with its tombstone, then the row added
    // anew, in one savepoint; raises db::Error on failure.
    static void reemplazarFila(db::Connection& c, const Tabla& tabla, const QString& clave, const QVariant& v);

    QString modulo() const { return QString::fromLatin1(m_tabla.modulo); }

private:
    void cargar(const TrampaLectura* trampa = nullptr);
    std::shared_ptr<db::Connection> conexion() const;

    Tabla m_tabla;
    std::weak_ptr<db::Connection> m_conexion;
    bool m_deFincaAbierta = false;
    bool m_lecturaFallida = false;
    bool m_lecturaAbandonada = false;
    QHash<QString, QString> m_valores;  // keyed by the lower-case key
};

// The shared object of the open farm for T, made again when another farm
// (or none) is open since it was made, or when its table could not be read.
template <class T>
class InstanciaPorFinca {
public:
    static T& Instancia()
    {
        auto actual = T::conexionFincaAbierta();
        if (!objeto() || conexion().lock() != actual || objeto()->LecturaFallida()) {
            objeto() = std::make_unique<T>();
            conexion() = actual;
        }
        return *objeto();
    }
    static void Liberar()
    {
        objeto().reset();
        conexion().reset();
    }

private:
    static std::unique_ptr<T>& objeto()
    {
        static std::unique_ptr<T> p;
        return p;
    }
    static std::weak_ptr<db::Connection>& conexion()
    {
        static std::weak_ptr<db::Connection> c;
        return c;
    }
};
