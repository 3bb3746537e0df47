#pragma once

#include <QList>
#include <QString>

namespace db {
class Connection;
}

// Which economic activity each animal category belongs to
// (CategoriasActividad: one row per category, IDActividad -1 for none).
class CategoriasActividad {
public:
    struct Asignacion {
        qint64 actividad = -1;
        qint64 categoria = 0;
        QString nombre;
        bool sinNombre = false;  // its category is no longer in Categorias
        bool sinActividad = false;  // IDActividad is Null: no -1, so no node of its own
    };
    struct Actividad {
        qint64 id = 0;
        QString descripcion;
    };

    // Adds the row (-1) of every category that has none; rows added.
    static qint64 Completar(db::Connection& c);
    // Every row by category, with the category's name.
    static QList<Asignacion> Asignaciones(db::Connection& c);
    // Every activity, enabled or not, by number.
    static QList<Actividad> Actividades(db::Connection& c);
    // Moves the category to the activity (-1: none), stamping Modificado.
    // Rows changed: 0 when the category has no row.
    static qint64 Asignar(db::Connection& c, qint64 categoria, qint64 actividad);

    // Node keys: "A<n>" for an activity, "A<n>C<m>" or "C<m>" for a category.
    static QString ClaveActividad(qint64 actividad);
    static QString ClaveCategoria(qint64 actividad, qint64 categoria);
    // The number after the first "C" (category) or after "A" (activity); -1 when none.
    static qint64 CategoriaDeClave(const QString& clave);
    static qint64 ActividadDeClave(const QString& clave);
};
