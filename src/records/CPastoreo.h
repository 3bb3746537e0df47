#pragma once

#include "records/CPuntoEnPoligono.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// The grazing record: one Pastoreo row per stay of an animal in a paddock,
// the open one (FechaSalida null) being where the animal is now. This class is
// the one writer of the table: entries, exits, re-entries, births, undoing an
// exit, the workspace's drops, the model and GPS moves all come through it.
//
// Rules the rest of the program relies on:
//  - A stay covers day D when FechaEntrada <= D and (FechaSalida is null or
//    FechaSalida > D): the exit day belongs to the next stay.
//  - Days carry no time of day. A stay is one row per (IDPotrero, IDAnimal,
//    FechaEntrada); writing a stay that exists updates it.
//  - Rows are deleted with their tombstones first, in the same transaction.
//  - The static writers run on the caller's connection, so the caller's
//    transaction covers them; they throw db::Error. The object methods trap
//    their errors through the central handler and answer false.
class CPastoreo {
public:
    explicit CPastoreo(std::shared_ptr<db::Connection> conexion = {});

    // The properties of one stay (dates in the short form, as read).
    qint32 IDPotrero = 0;
    qint32 IDAnimal = 0;
    QString FechaEntrada;
    QString FechaSalida;
    QString Modificado;
    QString Creado;
    QString GuidPastoreo;

    void setConexion(std::shared_ptr<db::Connection> c) { m_conexion = std::move(c); }

    // Loads the first stay of the animal; without one the arguments stay.
    void Init(qint32 idPotrero, qint32 idAnimal, const QString& fechaEntrada);
    // Deletes the animal's stays that begin on or after the day.
    bool EliminarPastoreosPosterioresA(qint32 idAnimal, const QDate& dia);
    // Deletes the animal's open stays.
    bool EliminarPastoreosActual(qint32 idAnimal);
    // Writes the stay of the properties (inserted when missing); an empty
    // FechaSalida never clears a stored exit day.
    bool Guardar();

    // Paddocks with an open stay, in the order read.
    std::vector<qint32> ObtenerPotrerosConAnimales();
    // Paddocks with a stay covering the day; {0} when there is none.
    std::vector<qint32> ObtenerPotrerosConAnimalesEnFecha(const QDate& dia);
    // Name of the paddock where the animal was on the listings' projection
    // date; an animal with no stay that day is in "Todos los potreros".
    QString LocalizacionFechaProyeccion(qint32 idAnimal);
    // Closes the animal's open stays on the day.
    void SacarAnimalPotreroActual(qint32 idAnimal, const QDate& dia);
    // Reopens every stay of the animal's latest entry day.
    QString RevivirPastoreo(qint32 idAnimal);

    // Moves the animal (and, when it carries a group device, every animal at
    // or under its paddock that day) to `idPotrero` on `dia` (cut to the
    // date). Returns the log of refusals and in-place corrections.
    QString MoverAnimalPotrero(qint32 idAnimal, qint32 idPotrero, QDate& dia);
    bool BuscarSiGrupal(qint32 idAnimal);

    // Every animal-day of unused collar fixes moves the animal to the paddock
    // holding most of them; the fixes are marked used whatever happened.
    QString MoverAnimalesGPS();
    // The paddock holding most of the animal's unused fixes of that day
    // ("yyyy-MM-dd"); -1 mostly outside every outline, 0 no fix left.
    qint32 ObtenerIdPotreroMayorFrecuenciaFecha(qint32 idAnimal, const QString& dia);
    // The first active paddock (stored order, root skipped) whose outline of
    // two vertices or more holds the point, border included; -1 when none.
    qint32 PotreroPosicion(double longitud, double latitud);
    // Where an animal has several open stays, each but the latest day's ends
    // on the next later entry day.
    QString CorregirPastoreos();

    qint32 LocalizacionEnFecha(qint32 idAnimal, const QDate& dia);
    qint32 localizacionActual(qint32 idAnimal);

    // ---- Writers on the caller's connection (throw db::Error) ----
    // Opens a stay (one row per paddock, animal and day: an existing one is
    // reopened). Returns its rowid.
    static qint64 AbrirEstancia(db::Connection& c, qint32 idPotrero, qint32 idAnimal, const QDate& dia);
    static qint64 BorrarPosterioresA(db::Connection& c, qint32 idAnimal, const QDate& dia);
    static qint64 BorrarAbiertas(db::Connection& c, qint32 idAnimal);
    static qint64 Revivir(db::Connection& c, qint32 idAnimal);
    static qint64 CerrarAbiertas(db::Connection& c, qint32 idAnimal, const QDate& dia);
    // The same for every animal of a key table (db::fillKeyTable's name).
    static qint64 CerrarAbiertasDe(db::Connection& c, const QString& tablaClaves, const QDate& dia);
    // A recorded entry: later and open stays go, then the new stay opens.
    static void RegistrarEntrada(db::Connection& c, qint32 idAnimal, qint32 idPotrero, const QDate& dia);
    // A recorded exit: stays from the day on go, the latest left is reopened
    // and closed on the day.
    static void RegistrarSalida(db::Connection& c, qint32 idAnimal, const QDate& dia);
    // A plain move: every open stay closes on the day and the new one opens.
    static void Trasladar(db::Connection& c, qint32 idAnimal, qint32 idPotrero, const QDate& dia);
    // The move of a window that found the stay it moves from: only the open
    // stays in `origen` that began by the day close on it (one begun later
    // would end before it begins), stays elsewhere are left as they are, and
    // the stay in `destino` opens, the same paddock too.
    static void TrasladarDesde(db::Connection& c, qint32 idAnimal, qint32 origen, qint32 destino, const QDate& dia);
    // Moves the stay `rowid` to the paddock and day and reopens it (a grid row
    // corrected in place).
    static void CorregirEstancia(db::Connection& c, qint64 rowid, qint32 idPotrero, const QDate& dia);
    // One stay as the location grid shows it: a new row when `rowid` is 0,
    // else that row rewritten whole (an invalid `salida` leaves it open).
    // Returns the row's rowid.
    static qint64 EscribirEstancia(db::Connection& c, qint64 rowid, qint32 idPotrero, qint32 idAnimal,
                                   const QDate& entrada, const QDate& salida);
    // One stay by its rowid goes, its tombstone first.
    static void BorrarEstancia(db::Connection& c, qint64 rowid);
    // The stay of that paddock that began on `entrada` open again (its exit
    // cleared, stamped). Returns rows changed.
    static qint64 ReabrirEstancia(db::Connection& c, qint32 idPotrero, qint32 idAnimal, const QDate& entrada);
    // Changes the entry day of the stay that began on `anterior` (the stay
    // without an entry day when `anterior` is invalid). Returns rows changed.
    static qint64 CambiarEntrada(db::Connection& c, qint32 idAnimal, const QDate& anterior, const QDate& nueva);
    // The same for the stays that began on `anterior` itself, with no hour:
    // one that began at an hour of that day keeps its start.
    static qint64 CambiarEntradaDelDia(db::Connection& c, qint32 idAnimal, const QDate& anterior, const QDate& nueva);
    // The same for the stays that began at the moment `anterior` holds as
    // stored (a day, or a day and hour); a Null one, the stays without an
    // entry day.
    static qint64 CambiarEntradaDelMomento(db::Connection& c, qint32 idAnimal, const QVariant& anterior, const QDate& nueva);
    // Reopens / re-closes the stays closed on `anterior` (undoing or moving an
    // exit date kept on the animal).
    static void CambiarSalida(db::Connection& c, qint32 idAnimal, const QDate& anterior, const QDate& nueva);
    // The animal's latest entry day (invalid without stays).
    static QDate UltimoTraslado(db::Connection& c, qint32 idAnimal);
    static qint32 PotreroEnFecha(db::Connection& c, qint32 idAnimal, const QDate& dia);

private:
    std::shared_ptr<db::Connection> conexion() const;
    struct Contorno {
        qint32 idPotrero = 0;
        std::vector<PuntoXY> vertices;
    };
    std::vector<Contorno> leerContornos(db::Connection& c);
    qint32 potreroPosicion(const std::vector<Contorno>& contornos, double longitud, double latitud) const;
    qint32 mayorFrecuencia(db::Connection& c, const std::vector<Contorno>& contornos, qint32 idAnimal,
                           const QString& dia) const;

    std::shared_ptr<db::Connection> m_conexion;
};
