#pragma once

#include "core/PropietarioFilas.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The OPU sessions and their recipient females: the owner of VitSesionOPU,
// VitSincronizacion, VitTecnico and VitProtocolo (none synchronised: no GUID,
// Creado or tombstone). The recipients it creates and the records a saved
// row implies (stay, pregnancy check, body condition) go through their own
// owners. Everything runs on the connection the object is built on; writes
// throw db::Error and leave the caller's transaction to roll back.
class CSesionOPU {
public:
    // One entry of a list: the row's number and the text shown.
    struct Item {
        qint64 id = 0;
        QString texto;
    };
    using Lista = std::vector<Item>;

    // A session as stored; empty values are null.
    struct Sesion {
        qint64 id = 0;
        QString codigo;
        QVariant tecnico, potrero, protocolo;
        QDate inicio;  // invalid when none
    };

    explicit CSesionOPU(db::Connection& c);

    // ---- Lists ------------------------------------------------------------
    Lista Sesiones() const;    // by code
    Lista Tecnicos() const;    // in creation order
    Lista Protocolos() const;  // by name
    Lista Potreros() const;    // every paddock but the root, active or not, by name
    Lista Hembras() const;     // present females, by name
    Lista Hallazgos() const;   // every finding, whatever its part, by description

    // The first entry whose text equals `texto`, both trimmed and upper-cased.
    static std::optional<qint64> Buscar(const Lista& lista, const QString& texto);

    // ---- Header -----------------------------------------------------------
    std::optional<Sesion> LeerSesion(qint64 id) const;
    // New rows of the name alone (trimmed); the number from the insert.
    qint64 CrearSesion(const QString& codigo);
    qint64 CrearTecnico(const QString& nombre);
    qint64 CrearProtocolo(const QString& nombre);
    // One field of the session, Modificado stamped every time.
    void PonerTecnico(qint64 sesion, qint64 tecnico);
    void PonerPotrero(qint64 sesion, qint64 potrero);
    void PonerProtocolo(qint64 sesion, qint64 protocolo);
    void PonerInicio(qint64 sesion, const QDate& inicio);

    // ---- Recipients and findings -----------------------------------------
    // A new recipient named as typed, in one transaction: a present female
    // born 24 calendar months before `inicio`, entered on it (reason 4,
    // "Receptora"), her breed ("Desconocido" or the farm's "??" breed)
    // whole, her entry, her calving-0 row and her stay in the paddock.
    // Returns her number.
    qint64 CrearReceptora(const QString& nombre, qint64 potrero, const QDate& inicio);
    // A finding of the ovaries (part 0), as typed; its number.
    qint64 CrearHallazgo(const QString& descripcion);

    // The day a recipient is born: 24 months before the start, the day cut
    // to that month's length.
    static QDate Nacimiento(const QDate& inicio);

    // Moves the female into the paddock on the day: nothing when her open
    // stay is there already, or when an open stay of hers began after the
    // day (a stay never ends before it began); else her open stays close and
    // one opens. True when she was moved.
    bool RegistrarPastoreo(qint64 animal, qint64 potrero, const QDate& dia);

    // The rows of VitSincronizacion a grid saves: before the row itself, in
    // the same transaction, the female is moved to the session's paddock and
    // her check (the two ovary findings) and, with a score, her body
    // condition of the start day are written; one check and one condition per
    // female and day. A row without a female or a paddock is refused.
    // Deleting a row keeps what its saves wrote.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("VitSincronizacion")) {}
        // The header the saves use; the window sets it as the user leaves it.
        QVariant Potrero;
        QDate Inicio;

        qint64 Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    static const QString kFaltaSesion;
    static const QString kFaltaUbicacion;
    static const QString kPreguntaAnimal;
    static const QString kPreguntaHallazgo;

private:
    Lista lista(const QString& sql) const;
    void poner(qint64 sesion, const QString& columna, const QVariant& valor);
    qint64 RazaDesconocida();

    db::Connection& m_c;
};
