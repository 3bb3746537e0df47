#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

// One entry of a simple look-up list, chosen by its list code:
//   1 ListaElementos, 2 ListaPreventiva, 3 ListaEmpleados, 4 ListaCuentasKardex,
//   5 ListaMotivosCompraKardex, 6 ListaMotivosSalidaKardex, 8 ListaDestino.
// Works on the open farm unless bound to a connection. Typed texts are
// matched trimmed and without regard to case (accents count), and are
// always passed to the database as values. Every list is synchronised:
// writes stamp Modificado, new rows get their GUID and Creado, deletions
// leave tombstones. Lists 1 and 2 are only read here: supply items and
// treatments keep each other's twin, so their own owners (CElementoKardex,
// CListaPreventiva) write them, and a write through this class fails.
class CListaGenerica {
public:
    CListaGenerica() = default;

    int ListaActual() const { return m_lista; }
    void setListaActual(int codigo) { m_lista = codigo; }
    // Binds the data access to the open farm through that kind of handle
    // (0 the grid windows', else the global database's), taken at each use.
    void setTipoConexion(int tipo) { m_tipo = tipo; }
    // Reads and writes on the caller's connection (its transaction covers them).
    void setConexion(std::shared_ptr<db::Connection> c) { m_conexion = std::move(c); }
    // Reports this entry's failures under the caller's routine and module (a
    // window's handler that adds a typed entry) instead of the list's own.
    void setTrampa(const QString& procedimiento, const QString& modulo)
    {
        m_procedimientoTrampa = procedimiento;
        m_moduloTrampa = modulo;
    }
    // The connection the list works on; 91 when it is the open farm's and
    // none is open.
    std::shared_ptr<db::Connection> Conexion() const;

    // Loads the first entry whose text equals `texto` (trimmed, case
    // ignored); with none the fields stay as they are (IDLista 0 on a new
    // object). Never creates a row. Errors go to the handler as "Init";
    // false when the list could not be read, true when it was, entry or not.
    bool Init(const QString& texto, int tipoConexion = 1);
    bool InitById(long id);

    // Makes sure the list holds the text, adding it when missing; IDLista is
    // then that entry's number. False after a failure, and when the list
    // could not be read (nothing is added then).
    bool VerificarListaGenericaExiste(const QString& texto);

    // How an entry without a row of its own is written: PorTexto takes the
    // entry of the same text (trimmed, case ignored) when there is one;
    // ComoEscrito adds a row with the text as it stands, even when another
    // entry reads the same (a name the user typed and agreed to create).
    enum class Alta { PorTexto, ComoEscrito };

    // Writes the entry: updates the row of IDLista, else (PorTexto) the entry
    // of the same text, else adds a row and takes its number from the insert.
    // False after a failure (errors go to the handler as "Guardar").
    bool Guardar(Alta alta = Alta::PorTexto);

    // Deletes the entries whose text is exactly `texto` (case counting),
    // each with its tombstone, in one transaction. False after a failure.
    bool Eliminar(const QString& texto, int tipoConexion = 1);

    long IDLista() const { return m_id; }
    void setIDLista(long id) { m_id = id; }
    QString Descripcion() const { return m_descripcion; }
    void setDescripcion(const QString& d) { m_descripcion = d; }
    QDateTime Modificado() const { return m_modificado; }
    QDateTime Creado() const { return m_creado; }
    QString Guid() const { return m_guid; }

    struct Definicion {
        int codigo;
        const char* tabla;
        const char* id;
        const char* texto;
        const char* guid;
        int catalogo;  // basSincronizador number
        const char* dueno;  // the class that writes the list when it is not this one
    };
    // The list of a code; nullptr for an unknown code.
    static const Definicion* definicion(int codigo);
    // The list kept in a table; nullptr when no coded list uses it.
    static const Definicion* definicionDeTabla(const QString& tabla);

private:
    const Definicion& lista() const;  // 5 (invalid argument) for an unknown code
    const Definicion& listaEscribible() const;  // also fails for a list with an owner of its own
    enum class Carga { Fallida, SinEntrada, Encontrada };
    Carga cargar(const QString& donde, const QVariantList& p, const char* procedimiento);

    int m_lista = 0;
    int m_tipo = -1;  // no kind chosen: the global database's
    std::shared_ptr<db::Connection> m_conexion;
    long m_id = 0;
    QString m_descripcion;
    QDateTime m_modificado;
    QDateTime m_creado;
    QString m_guid;
    QString m_procedimientoTrampa;
    QString m_moduloTrampa;
    QString procedimientoTrampa(const QString& propio) const
    {
        return m_procedimientoTrampa.isEmpty() ? propio : m_procedimientoTrampa;
    }
    QString moduloTrampa() const;
};
