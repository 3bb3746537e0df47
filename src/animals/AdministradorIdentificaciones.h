#pragma once

#include <QString>
#include <QStringList>

#include <optional>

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

private:
    QString m_columnaPrincipal;
};
