#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The economy tree of the "PUC" page: activities (ListaActividades), under
// each every account type (ListaTipos), under each type its concepts
// (ListaConceptos), and under a concept the items (ListaRubros) of that
// activity, type and concept. Node keys are the contract with the tree's
// menu commands: "A" + activity, + "T" + type, + "D" + concept, + "I" + the
// item's description (A3, A3T2, A3T2D15, A3T2D15IHembras Adultas descarte).
class ArbolEconomia {
public:
    enum class Nivel { Actividad, Tipo, Concepto, Rubro };

    struct Nodo {
        QString clave;
        QString padre;  // "" for an activity
        QString texto;
        Nivel nivel = Nivel::Actividad;
        bool desactivada = false;  // an activity whose Activo is 0 (NULL is active)
    };

    struct Clave {
        Nivel nivel = Nivel::Actividad;
        qint64 actividad = 0;
        qint64 tipo = 0;
        qint64 concepto = 0;
        QString rubro;
    };

    static QString ClaveActividad(qint64 actividad);
    static QString ClaveTipo(qint64 actividad, qint64 tipo);
    static QString ClaveConcepto(qint64 actividad, qint64 tipo, qint64 concepto);
    static QString ClaveRubro(qint64 actividad, qint64 tipo, qint64 concepto, const QString& descripcion);
    // Reads a key back: the numbers up to the first "T", "D" and "I", the
    // item's description after the first "I". nullopt for anything else.
    static std::optional<Clave> Leer(const QString& clave);

    // Every node, parents before children: activities by number with every
    // type and that type's concepts, then the items under their concept. A
    // node whose parent is missing or whose key repeats cannot be added: it
    // is told to `fallo` (error number and text), which answers whether to
    // go on without it or to stop the build there; none leaves it out.
    using Fallo = std::function<bool(long numero, const QString& texto)>;
    static constexpr long kSinElemento = 35601;    // the parent node is not there
    static constexpr long kClaveRepetida = 35602;  // a node of that key is
    static QList<Nodo> Construir(db::Connection& c, const Fallo& fallo = {});

    // The menu a right click opens.
    enum class Menu { Ninguno, NuevaActividad, EliminarRubro, AgregarRubro, HabilitarActividad, DeshabilitarActividad };
    // On no node (`clave` empty): new activity; an item: delete it; a
    // concept: add an item; an activity: enable or disable it; a type: none.
    static Menu MenuPara(const QString& clave, bool desactivada);
};
