#pragma once

#include <QString>
#include <QStringList>

#include <QVariant>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The rules of the identifications manager: which column of Identificacion
// is the farm's main identification (the animal's name mirrors it), which
// orders the grid may take, and the rename of the animal that follows an
// edit of that column. Works on the open farm.
class AdministradorIdentificaciones {
public:
    // Reads the setting TipoIdentificacion (adding it with 1 when missing)
    // and the column its type names; empty when the type names no column
    // of Identificacion.
    void Cargar();
    // Cargar's steps, each a step of the window's load: the stored setting
    // (null when missing); the type it holds, the setting added with 1 when
    // missing (a value that is no 16-bit whole number throws 13 or 6); then
    // the column that type stands for.
    QVariant LeerTipoPrincipal();
    int FijarTipoPrincipal(const QVariant& valor);
    void TomarColumnaPrincipal(int tipo);
    QString ColumnaPrincipal() const { return m_columnaPrincipal; }

    // The grid's query, ordered by `campo` when given. Only a real column of
    // Identificacion can order it: nullopt for anything else.
    std::optional<QString> Consulta(const QString& campo = {}) const;

    // True when an edit of `campo` renames the animal (same text, case included).
    bool EsColumnaPrincipal(const QString& campo) const;

    // Why `nombre` cannot become the name of animal `idAnimal` ("" when it can):
    // another animal already bears it. An empty name renames nothing.
    QString ValidarNombre(qint64 idAnimal, const QString& nombre) const;

    // Renames the animal (Nombre and Modificado) with bound values. Throws
    // db::Error; false when no row of Animales has that number.
    bool Renombrar(qint64 idAnimal, const QString& nombre) const;

    // ---- The whole-farm pass after a new animal ----
    // The main and alternate identification types chosen but not yet applied
    // (the parameters window, while it is open, answers its combos); an empty
    // value means "the stored setting".
    struct Eleccion {
        QVariant principal;
        QVariant alterna;
    };
    using ProveedorEleccion = std::function<Eleccion()>;
    // Installs the source of unapplied choices; nullptr removes it.
    static void setProveedorEleccion(ProveedorEleccion proveedor);

    // Brings every animal's identification row and names in line with the
    // main identification, after each new animal: registry numbers into
    // IdentificacionSanitaria, a row for every animal without one, the old
    // main column filled where null, the choices of the lists stored at
    // every pass (the stored ones when the window is not open), the new
    // main column filled with "$$_" + name where null or empty, then every
    // animal's Nombre (and NombreAlterno when an alternate is set) from its
    // row, in one set-based pass. An animal whose names already stand is
    // not rewritten: its stamp would send it to the web service as changed.
    // The first pass on a connection covers the whole farm; once it stands
    // in line, a pass with the same columns covers only the animals written
    // since (CambiosIdentificacion), with the same result. On the caller's
    // connection, inside its transaction; throws db::Error.
    static void GrabarTipoIdentificacionDBFinca(db::Connection& c);

private:

    QString m_columnaPrincipal;
};
