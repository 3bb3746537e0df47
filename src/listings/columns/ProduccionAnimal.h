#pragma once

#include "listings/columns/TextosDeCifras.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace basListados::inline columnas { struct SecadoListado; }

// Production figures the listings print per animal, computed for the whole
// flock in one ordered read of each source.
namespace basListados::inline columnas {

// Daily weight gain in grams per day between each animal's last two
// weighings (GananciaDiariaPeso): the later weight rounded to a whole
// kilogram, "#,###"; "-" for an animal weighed once; every animal "0" when
// the farm holds fewer than two weighings; an empty text for a gain that
// rounds to 0 or two weighings on one day. Animals never weighed are absent.
QHash<qint32, QString> GananciasDiarias(db::Connection& c);
// The same for one animal from its last two weighings (date, weight), the
// earlier absent when it was weighed once.
QString GananciaDiaria(const std::optional<std::pair<QDate, double>>& previo, const std::pair<QDate, double>& ultimo);
// The same, each distinct gain written once through `textos` (a flock has
// many animals of one gain).
QString GananciaDiaria(const std::optional<std::pair<QDate, double>>& previo, const std::pair<QDate, double>& ultimo,
                       TextosDeCifras& textos);

// The milk of a female's latest lactation begun before the cut-off date,
// counted to the cut-off or to the lactation's end (ProduccionLechera).
struct Leche {
    QString total = QStringLiteral("-");     // litres, "0"
    QString promedio = QStringLiteral("-");  // litres per day in milk, "0.00"; "-" for no day
    QString total305 = QStringLiteral("-");  // litres of the first 305 days, "0"
    QString dias = QStringLiteral("-");      // days in milk
};
// Every female with a lactation; males and animals without one are absent
// (their four figures are "-").
QHash<qint32, Leche> ProduccionesLecheras(db::Connection& c, const QDate& corte);

// A milk recording as stored, for the figures of one run that share one
// read of the listed animals' recordings.
struct ControlLeido {
    qint32 animal = 0;
    qint64 fila = 0;  // rowid
    double litros = 0;
    bool sinLitros = false;  // no litres stored
    QDate dia;        // a stored "yyyy-mm-dd" (a time after it ignored); invalid for none or another form
    QDate diaDatos;   // the user listings' reading: the same by hand, else the data layer's
    QString otra;     // the stored text unless it is a valid plain "yyyy-mm-dd" (null then)
    bool nula = false;  // no date stored
    int tipo = 0;       // the stored date's kind (TipoGuardado)
    // The same stored date text.
    bool mismaFecha(const ControlLeido& o) const
    {
        if (nula || o.nula)
            return nula == o.nula;
        if (otra.isNull() != o.otra.isNull())
            return false;
        return otra.isNull() ? dia == o.dia : otra == o.otra;
    }
};
// The recordings of the animals of the key table `claves`, in the covering
// index's order (animal, stored date).
std::vector<ControlLeido> LeerControlesLeche(db::Connection& c, const QString& claves);

// A dated weighing as stored, for the weight figures of one run that share
// one read of the listed animals' weighings.
struct PesadaLeida {
    qint32 animal = 0;
    qint64 fila = 0;  // rowid
    double peso = 0;
    bool pesoNulo = false;
    std::string fecha;  // as stored
    QDate dia;          // the user listings' reading: "yyyy-mm-dd" by hand, else the data layer's
    bool formaIso = false;  // stored as "yyyy-mm-dd…" (read by hand)
};
// The dated weighings of the animals of the key table `claves`, by animal,
// stored date, weight and entry.
std::vector<PesadaLeida> LeerPesadasListadas(db::Connection& c, const QString& claves);
// The same over the animals of two key tables in one read, `claves` and
// `otras` (no animal in both): the weighings of the animals of `otras`
// (their sorted ids in `idsOtras`) go to `deOtras`, each with its animal's
// place in `idsOtras`.
std::vector<PesadaLeida> LeerPesadasListadas(db::Connection& c, const QString& claves, const QString& otras,
                                             const QList<qint64>& idsOtras,
                                             std::vector<std::pair<qsizetype, PesadaLeida>>& deOtras);

// Every female's lactations and milk recordings, read once (one ordered
// read of Partos, Secado and ControlLechero) and served for any cut-off.
class LecheRebano {
public:
    explicit LecheRebano(db::Connection& c);
    // The same from calvings the caller has read: each female's numbered
    // calvings in date and entry order (date, IDParto), and every animal with
    // a dated calving. Reads Secado and ControlLechero only, of the animals
    // of the key table `claves` when one is given.
    using PartosLactancia = QHash<qint32, std::vector<std::pair<QDate, qint64>>>;
    // `leidos`: the key table's recordings when the caller has read them;
    // `secados`: its drying-offs from the run's shared read.
    // `pasoControles`, when given, runs the read of the recordings under the
    // caller's trap: false when it went on past a failure, and the
    // lactations then keep their first milkings and have no recordings.
    using PasoLectura = std::function<bool(const std::function<void()>&)>;
    LecheRebano(db::Connection& c, PartosLactancia partos, QSet<qint32> conParto, const QString& claves = {},
                const std::vector<ControlLeido>* leidos = nullptr, const std::vector<SecadoListado>* secados = nullptr,
                const PasoLectura& pasoControles = {});
    // The figures of the latest lactation begun before the cut-off; nullopt
    // without one (a male, or no calving before it).
    std::optional<Leche> Figuras(qint32 animal, const QDate& corte) const;
    // The whole number Figuras' total shows; nullopt where it shows none.
    std::optional<double> Total(qint32 animal, const QDate& corte) const;

    // A lactation: its calving (date and number), its first milking, its end
    // by drying off and by the next calving (empty when none).
    struct Lactancia {
        QDate parto;
        qint64 numero = 0;
        QDate inicio, sinParto, conParto;
    };
    // A female's lactations by calving date.
    const std::vector<Lactancia>& Lactancias(qint32 animal) const;

    struct Control {
        QDate fecha;
        double litros = 0;
        int segundos = 0;  // the stored time of day; 0 for a day alone
        bool sinLitros = false;  // no litres stored (counted as 0 in the lactation)
    };
    // The recordings of an animal with a calving, by date and entry order.
    const std::vector<Control>& Controles(qint32 animal) const;
    // The drying-offs of a female with a lactation, by date.
    const std::vector<QDate>& Secados(qint32 animal) const;

    struct Fuentes {
        QHash<qint32, std::vector<Lactancia>> lactancias;
        QHash<qint32, std::vector<Control>> controles;  // of every animal with a dated calving
        QSet<qint32> conParto;
        QHash<qint32, std::vector<QDate>> secados;  // of the females with a lactation, by date
    };
    Fuentes f;
};

}  // namespace basListados::columnas
