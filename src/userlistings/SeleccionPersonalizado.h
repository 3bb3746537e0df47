#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

#include <QList>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The criteria of Filtro judged for the whole flock at once. Each kind, in
// the fixed order, reads what it needs for every animal in one or two
// statements and keeps the rows of Incluidos whose animal's result differs
// from the inversion box; a failed read fails the animals of that kind.
namespace personalizado {

// An animal's julian days of birth and, gone from the farm, of leaving.
struct Nacido {
    bool enFinca = true;
    double salida = 0;
    double nacimiento = 0;
};

// Readings shared by the judgings of one report run over time: what the
// costly kinds need (group stays, reproductive states, ages, identity
// texts) read once for every period's date and the animals of the run's
// table, each in one statement. A judging at another date or with an
// animal the run did not start with reads as before.
class LecturasInforme {
public:
    // `porLeer`: the key table of the animals a reading adds.
    explicit LecturasInforme(QList<QDate> fechas, QString porLeer = QStringLiteral("LecturasPorLeer"))
        : m_fechas(std::move(fechas)), m_porLeer(std::move(porLeer))
    {
    }

    // Whether the readings serve a judging at the date over these animals;
    // the first judging's animals become the run's.
    bool Cubre(db::Connection& c, const QDate& fecha, const std::vector<qint32>& animales);

    const QSet<qint32>& EnGrupo(db::Connection& c, const QString& descripcion, const QDate& fecha);
    const QHash<qint32, QString>& Identidad(db::Connection& c, const QString& item);
    const QHash<qint32, QString>& Estados(db::Connection& c, const QDate& fecha);
    // The same kept by animal and period end, read the first time; false
    // when a stored date needs the statement (then Estados serves).
    bool EstadosEnMemoria(db::Connection& c);
    // An animal's state at the period end numbered `dia` (Dia), null for
    // one not read.
    const QString* Estado(int dia, qint32 id) const;
    int Dia(const QDate& fecha) const;
    // EdadesMeses at the date for these animals, from each animal's days
    // read the first time.
    QHash<qint32, double> Edades(db::Connection& c, const QDate& fecha, const std::vector<qint32>& animales);

    // UltimosPesos, LactantesSecas and DiasAbiertosAnimales at the date for
    // these animals, from what each animal needs read the first time a
    // judging asks for it (the later periods ask for nearly the same
    // animals); nullopt when a stored date needs the statement.
    std::optional<QHash<qint32, double>> Pesos(db::Connection& c, const QDate& fecha, const std::vector<qint32>& animales);
    std::optional<QHash<qint32, QString>> Lactancias(db::Connection& c, const QDate& fecha,
                                                     const std::vector<qint32>& animales);
    QHash<qint32, double> DiasAbiertos(db::Connection& c, const QDate& fecha, const std::vector<qint32>& animales);

private:
    struct Pesaje {
        QByteArray fecha;
        qint64 fila = 0;
        double peso = 0;
    };
    struct Lactancia {
        bool macho = false;
        std::vector<QByteArray> partos, secados;  // as stored, oldest first
    };
    // A key table of the animals not in `leidos` (then marked read); empty
    // when there is none.
    QString porLeer(db::Connection& c, QSet<qint32>& leidos, const std::vector<qint32>& animales);
    // Each animal of the run's keys in their order, with its sex (a female,
    // a male, or neither without one) and, born on a day, its days: the
    // sex, age and state kinds share this one reading of the animals.
    struct DelAnimal {
        qint32 id = 0;
        bool hembra = false;
        bool macho = false;
        std::optional<Nacido> nacido;
    };
    const std::vector<DelAnimal>& delAnimal(db::Connection& c);

    QList<QDate> m_fechas;
    QString m_porLeer;
    QSet<qint32> m_animales;
    std::vector<qint32> m_primeros;  // the first judging's rows, in their order
    QString m_claves;
    QHash<QString, QHash<QDate, QSet<qint32>>> m_grupos;
    QHash<QString, QHash<qint32, QString>> m_identidad;
    std::optional<QHash<QDate, QHash<qint32, QString>>> m_estados;
    bool m_edadesLeidas = false;
    std::vector<std::optional<double>> m_finEdades;  // the dates' julian days
    QHash<qint32, Nacido> m_nacidos;
    std::optional<std::vector<DelAnimal>> m_delAnimal;
    QSet<qint32> m_conPesos, m_conLactancia, m_conAbiertos;
    QHash<qint32, std::vector<Pesaje>> m_pesajes;
    QHash<qint32, Lactancia> m_lactancias;
    bool m_pesosPorSentencia = false, m_lactanciaPorSentencia = false;
    bool m_estadosLeidos = false, m_enMemoria = false;
    QHash<qint32, int> m_posEstado;
    std::vector<const QString*> m_letras;  // by animal, then period end
};

// Each animal's calvings, services and pregnancy checks, identity texts and
// birth days, weighings and drying-offs, and the group stays, as one report
// run over time reads them,
// kept for the run: a period that judges on its own reads them only of the
// animals no earlier judging read (the run writes work tables alone, so
// what was read stays true), and judges its own date from them.
class EventosReproductivos {
public:
    EventosReproductivos();
    ~EventosReproductivos();
    // EstadosReproductivos at the date for these animals; nullopt when a
    // stored date needs the statement.
    std::optional<QHash<qint32, QString>> Estados(db::Connection& c, const QDate& fecha,
                                                  const std::vector<qint32>& animales);
    // TextosIdentidad of the item, holding at least these animals.
    const QHash<qint32, QString>& Identidad(db::Connection& c, const QString& item, const std::vector<qint32>& animales);
    // EdadesMeses at the date for these animals.
    QHash<qint32, double> Edades(db::Connection& c, const QDate& fecha, const std::vector<qint32>& animales);
    // basListados::AnimalesEnGrupo at the date; nullopt when a stored day
    // needs the statement.
    std::optional<QSet<qint32>> EnGrupo(db::Connection& c, const QString& descripcion, const QDate& fecha);
    // UltimosPesos and LactantesSecas at the date for these animals, as the
    // shared readings work them out; nullopt when a stored date needs the
    // statement.
    std::optional<QHash<qint32, double>> Pesos(db::Connection& c, const QDate& fecha, const std::vector<qint32>& animales);
    std::optional<QHash<qint32, QString>> Lactancias(db::Connection& c, const QDate& fecha,
                                                     const std::vector<qint32>& animales);

private:
    struct Datos;
    std::unique_ptr<Datos> m_d;
};

struct OpcionesSeleccion {
    bool verFiltro = true;
    bool invertir = false;
    // The coded listing being run (its paddock rule); 0 for the farmer's
    // own listings and reports.
    int codigoListado = 0;
    // The report run's shared readings, if any.
    LecturasInforme* lecturas = nullptr;
    // The report run's events read so far, if any (when no shared reading serves).
    EventosReproductivos* eventos = nullptr;
    // When set, the animals kept go here and Incluidos stays as it was.
    std::vector<qint32>* seleccion = nullptr;
    // When set, the animals of Personalizado's rows in their order (read
    // from the table otherwise).
    const std::vector<qint32>* animales = nullptr;
};

// Whether a criterion of Filtro cuts Personalizado's rows itself (in vitro,
// treatment, paddock kinds) besides narrowing Incluidos.
bool CortaPersonalizado(const QString& subsistema, const QString& item, int tipo);

// Incluidos rebuilt from Personalizado's rows and narrowed by Filtro; the
// in-vitro, treatment and paddock kinds cut Personalizado in the same
// transaction. False after a failure (reported): the tables then stay as
// they were.
bool GenerarSeleccionados(const std::shared_ptr<db::Connection>& c, const OpcionesSeleccion& o);

// Days of gestation at the date for every animal, by its latest pregnancy
// check since its latest calving (the check's days plus the days since it);
// 0 without one.
QHash<qint32, double> DiasGestacionPorPalpacion(db::Connection& c, const QDate& fecha);
// Days from the latest service up to the date: -1 males and animals without
// sex, 0 without a service or with a calving after it.
QHash<qint32, double> DiasUltimoServicio(db::Connection& c, const QDate& fecha);

// The whole-flock readings of the listings' selection (basListados'
// TextosIdentidad, EstadosReproductivos, LactantesSecas) for the animals of
// a key table (column id) only, each looked up by its own rows; the
// lactation state reads "-" for an animal without calving.
QHash<qint32, QString> TextosIdentidad(db::Connection& c, const QString& item, const QString& claves);
QHash<qint32, QString> EstadosReproductivos(db::Connection& c, const QDate& proyeccion, const QString& claves);
QHash<qint32, QString> LactantesSecas(db::Connection& c, const QDate& proyeccion, const QString& claves);
// The same for basListados' UltimosPesos, EdadesMeses, DiasAbiertosAnimales.
QHash<qint32, double> UltimosPesos(db::Connection& c, const QDate& fecha, const QString& claves);
QHash<qint32, double> EdadesMeses(db::Connection& c, const QDate& proyeccion, const QString& claves);
QHash<qint32, double> DiasAbiertosAnimales(db::Connection& c, const QDate& fecha, const QString& claves);

// AnimalesEnGrupo, EstadosReproductivos and EdadesMeses (the limited
// forms above) at several dates at once: by date, what the one-date form
// gives at it (the group's members among the animals of a key table when
// one is given). The states read each animal's calvings, services and
// checks once and judge every date from them.
QHash<QDate, QSet<qint32>> AnimalesEnGrupoFechas(db::Connection& c, const QString& descripcion, const QList<QDate>& fechas,
                                                 const QString& claves = {});
QHash<QDate, QHash<qint32, QString>> EstadosReproductivosFechas(db::Connection& c, const QList<QDate>& proyecciones,
                                                                const QString& claves);
QHash<QDate, QHash<qint32, double>> EdadesMesesFechas(db::Connection& c, const QList<QDate>& proyecciones,
                                                      const QString& claves);

}  // namespace personalizado
