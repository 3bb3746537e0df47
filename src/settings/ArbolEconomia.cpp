/*
 * Builds the economy tree as a flat list of nodes and translates between node keys and the numbers
 * they carry. Keys are composed by extending the parent's key, so each one spells the whole path
 * to its node. Construir uses the same key functions for a node and for its parent, which lets a
 * set of keys already added settle both uniqueness and parentage. MenuPara goes the other way,
 * parsing a key to find the level of the clicked node.
 */
#include "settings/ArbolEconomia.h"

#include "core/db/Connection.h"

#include <QSet>

QString ArbolEconomia::ClaveActividad(qint64 actividad)
{
    return QStringLiteral("A%1").arg(actividad);
}

QString ArbolEconomia::ClaveTipo(qint64 actividad, qint64 tipo)
{
    return ClaveActividad(actividad) + QStringLiteral("T%1").arg(tipo);
}

QString ArbolEconomia::ClaveConcepto(qint64 actividad, qint64 tipo, qint64 concepto)
{
    return ClaveTipo(actividad, tipo) + QStringLiteral("D%1").arg(concepto);
}

QString ArbolEconomia::ClaveRubro(qint64 actividad, qint64 tipo, qint64 concepto, const QString& descripcion)
{
    return ClaveConcepto(actividad, tipo, concepto) + u'I' + descripcion;
}

// For "A3T2D15IToros" the part before "I" is "A3T2D15", with "T" at 2 and "D" at 4, giving
// activity 3, type 2, concept 15 and the rest as the item. Levels cannot be skipped: "A3D15" and
// "A3T2IToros" both give nullopt.
std::optional<ArbolEconomia::Clave> ArbolEconomia::Leer(const QString& clave)
{
    if (!clave.startsWith(u'A'))
        return std::nullopt;
    // The description comes last: the markers are looked for before it only.
    const qsizetype i = clave.indexOf(u'I');
    const QString numeros = i < 0 ? clave : clave.left(i);
    const qsizetype t = numeros.indexOf(u'T');
    const qsizetype d = numeros.indexOf(u'D');
    // A negative `hasta` reads to the end. An empty or non-numeric stretch fails the conversion,
    // so "A" and "AT2" are rejected.
    auto numero = [&](qsizetype desde, qsizetype hasta, qint64* n) {
        bool ok = false;
        *n = numeros.mid(desde, hasta < 0 ? -1 : hasta - desde).toLongLong(&ok);
        return ok;
    };
    Clave k;
    // The activity's number ends at the first marker present. With "D" before "T", as in "A3D5T2",
    // the stretch is "3D5", which is no number, and the key is refused.
    const qsizetype finActividad = t >= 0 ? t : (d >= 0 ? d : -1);
    if (!numero(1, finActividad, &k.actividad))
        return std::nullopt;
    if (t < 0) {
        if (d >= 0 || i >= 0)
            return std::nullopt;
        return k;
    }
    k.nivel = Nivel::Tipo;
    if (!numero(t + 1, d, &k.tipo))
        return std::nullopt;
    if (d < 0)
        return i >= 0 ? std::nullopt : std::optional<Clave>(k);
    k.nivel = Nivel::Concepto;
    if (!numero(d + 1, -1, &k.concepto))
        return std::nullopt;
    if (i >= 0) {
        k.nivel = Nivel::Rubro;
        k.rubro = clave.mid(i + 1);
    }
    return k;
}

QList<ArbolEconomia::Nodo> ArbolEconomia::Construir(db::Connection& c, const Fallo& fallo)
{
    // `tipo` depends on the query that filled the row: 1 or 0 for a disabled or enabled activity,
    // the type's own number for a type, and the owning type for a concept.
    struct Fila {
        qint64 id;
        qint64 tipo;
        QString texto;
    };
    auto leer = [&](const QString& sql) {
        QList<Fila> filas;
        db::Statement st = c.prepare(sql);
        while (st.next())
            filas.append({st.value(0).toLongLong(), st.value(1).toLongLong(), st.value(2).toString()});
        return filas;
    };
    QList<Nodo> nodos;
    QSet<QString> claves;
    bool detenido = false;
    // False once the build stops.
    auto agregar = [&](Nodo n) {
        if (detenido)
            return false;
        // Two items with the same description under one activity, type and concept produce the
        // same key, so the second is reported as repeated. A node refused here does not enter
        // `claves`.
        const bool repetida = claves.contains(n.clave);
        if (repetida || (!n.padre.isEmpty() && !claves.contains(n.padre))) {
            // Without a handler the node is simply left out and the build goes on. Once the
            // handler answers false, `detenido` turns the remaining calls into no-ops while the
            // loops run out.
            if (fallo && !fallo(repetida ? kClaveRepetida : kSinElemento,
                                repetida ? QStringLiteral("La clave no es única en la colección: %1").arg(n.clave)
                                         : QStringLiteral("No se encontró el elemento: %1").arg(n.padre)))
                detenido = true;
            return !detenido;
        }
        claves.insert(n.clave);
        nodos.append(std::move(n));
        return true;
    };
    const QList<Fila> actividades =
        leer(QStringLiteral("SELECT IDActividad, CASE WHEN Activo IS NOT NULL AND Activo = 0 THEN 1 ELSE 0 END, Descripcion "
                            "FROM ListaActividades ORDER BY IDActividad"));
    const QList<Fila> tipos = leer(QStringLiteral("SELECT IDTipo, IDTipo, Descripcion FROM ListaTipos ORDER BY IDTipo"));
    const QList<Fila> conceptos = leer(QStringLiteral("SELECT IDConcepto, IDTipo, Descripcion FROM ListaConceptos ORDER BY IDConcepto"));
    for (const Fila& a : actividades) {
        // Parents must be added before their children, because the parent check looks only at keys
        // already in the set.
        agregar({ClaveActividad(a.id), QString(), a.texto, Nivel::Actividad, a.tipo != 0});
        for (const Fila& t : tipos) {
            agregar({ClaveTipo(a.id, t.id), ClaveActividad(a.id), t.texto, Nivel::Tipo, false});
            for (const Fila& d : conceptos)
                if (d.tipo == t.id)
                    agregar({ClaveConcepto(a.id, t.id, d.id), ClaveTipo(a.id, t.id), d.texto, Nivel::Concepto, false});
        }
    }
    // Items come last, when all activity, type and concept keys are in place; an item whose
    // combination is not among them is reported against the missing concept key.
    db::Statement st = c.prepare(QStringLiteral("SELECT IDActividad, IDTipo, IDConcepto, Descripcion FROM ListaRubros ORDER BY IDConcepto, IDRubro"));
    while (st.next()) {
        const qint64 a = st.value(0).toLongLong(), t = st.value(1).toLongLong(), d = st.value(2).toLongLong();
        const QString texto = st.value(3).toString();
        agregar({ClaveRubro(a, t, d, texto), ClaveConcepto(a, t, d), texto, Nivel::Rubro, false});
    }
    return nodos;
}

// `desactivada` matters only for an activity. A key that Leer rejects opens no menu, unlike an
// empty key, which means a click outside the nodes.
ArbolEconomia::Menu ArbolEconomia::MenuPara(const QString& clave, bool desactivada)
{
    if (clave.isEmpty())
        return Menu::NuevaActividad;
    const auto k = Leer(clave);
    if (!k)
        return Menu::Ninguno;
    switch (k->nivel) {
    case Nivel::Rubro: return Menu::EliminarRubro;
    case Nivel::Concepto: return Menu::AgregarRubro;
    case Nivel::Actividad: return desactivada ? Menu::HabilitarActividad : Menu::DeshabilitarActividad;
    case Nivel::Tipo: break;
    }
    return Menu::Ninguno;
}
