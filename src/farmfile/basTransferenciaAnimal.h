#pragma once

#include "listings/columns/ValorPorEdad.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// Moving one animal with its history from the open farm (the source) into
// another farm file (the destination).
//
// Each animal goes whole or not at all. A journal row in the source's
// TransferenciaFinca is committed first ("Iniciada"); then one transaction
// per file, both begun with the write lock before the first step and held
// for the whole animal, so each step reads the writes of the earlier ones.
// The destination commits first, then the source (its row "Hecha"): between
// the two commits the animal is in both files, never in neither, and the
// journal row tells the next opening which half is missing.
namespace basTransferenciaAnimal {

// The answer to a name clash (frmTransferenciaNombres behind it).
struct RespuestaNombre {
    bool mismoAnimal = true;   // the close box answers "same animal" too
    QString nombreDestino;     // the typed name, when not the same animal
};

// How the transfer asks about a name that the destination already has.
class PreguntaNombres {
public:
    virtual ~PreguntaNombres() = default;
    // `texto` is the whole question; `nombre` the destination animal's name;
    // `finca` the destination farm's connection, where the dialog checks
    // that a typed name is free (the farm its message speaks of).
    virtual RespuestaNombre Preguntar(const QString& texto, const QString& nombre, db::Connection& finca) = 0;
    // "Sobreescribir…" was ticked earlier in this drop.
    virtual bool AceptarPosteriores() const = 0;
};

// How the copy of the animal's row ended.
enum class Desenlace { Ninguno, Nuevo, Mismo, NuevoNombre, YaCopiado };
QString TextoDesenlace(Desenlace d);

// The questions and notices of the undo and of the check at opening.
class AvisosTransferencia {
public:
    virtual ~AvisosTransferencia() = default;
    virtual bool Preguntar(const QString& texto) = 0;  // Sí / No
    virtual void Avisar(const QString& texto) = 0;
};

struct ResultadoAnimal {
    qint32 idDestino = 0;       // 0 when nothing was recorded
    Desenlace desenlace = Desenlace::Ninguno;
    bool salidaRegistrada = false;  // false after a vetoed source commit: the copy alone
    QString error;              // why the animal was not transferred
    bool avisado = false;       // the error already went to the central handler
    QString guid;               // the journal rows' GUID, for the undo
    bool hecho() const { return idDestino > 0 && error.isEmpty(); }
};

// Hooks for tests: called by name at the points where a failure or a kill
// matters ("iniciada", "entre-commits", ...). A hook that throws fails the
// animal there.
using Gancho = std::function<void(const char* punto)>;

class TransferenciaAnimal {
public:
    TransferenciaAnimal(std::shared_ptr<db::Connection> origen, std::shared_ptr<db::Connection> destino,
                        PreguntaNombres& pregunta);

    // Repaints the window at the six yields; nothing else of the transfer
    // runs meanwhile.
    void setCeder(std::function<void()> ceder) { m_ceder = std::move(ceder); }
    void setGancho(Gancho gancho) { m_gancho = std::move(gancho); }

    // One dropped animal: `potrero` 1 for a drop on a group, `grupo` -1 for
    // a drop on a paddock.
    ResultadoAnimal Transferencia(qint32 idOrigen, const QDate& fecha, qint32 potrero, qint32 grupo, const QString& guia);

    // The transfer recorded under `guid` (a source journal row) undone:
    // source first (the animal back with its name and ear tag of before),
    // then the copy deleted from the destination. "" when done, else why not.
    QString Deshacer(const QString& guid);

    // The source's half of a transfer whose destination committed alone:
    // close-out, exit, traceability and dashes, in one transaction.
    void CompletarSalida(const QString& guid);

    // ---- the steps, inside the transactions Transferencia opens ----
    // The destination number; 0 when the source has no such animal.
    qint32 CopiaAnimal(qint32 idOrigen);
    // An ancestor (generation 1 to 3) with its own parents; its destination
    // number, 0 when the source has no such animal.
    qint32 CopiaPadre(qint32 idOrigen, int generacion);
    qint32 CopiaMadre(qint32 idOrigen, int generacion);
    // The exit in the source; the entry and grazing, and the membership of a
    // group drop, in the destination. A failed save fails the animal.
    void RegistraSalida(qint32 idOrigen, const QString& guia);
    void RegistraEntrada(qint32 idDestino, qint32 potrero);
    void RegistraGrupo(qint32 idDestino, qint32 grupo);
    // The source's stay closed and a stay naming the destination opened;
    // the copy's history from the source's entries and stays.
    void RegistraTrazabilidad(qint32 idOrigen);
    void CompletaTrazabilidad(qint32 idOrigen, qint32 idDestino);
    // The breed composition, breeds carried by name; never replaces one.
    void RegistraRaza(qint32 idOrigen, qint32 idDestino);
    // Name, ear tag and national and sanitary numbers, kept unique.
    void CopiaIdentificaciones(qint32 idOrigen, qint32 idDestino);
    // An offspring of the dam and its sire, as reference animals; -1 when
    // the source has no such animal.
    qint32 CopiaCria(qint32 idCria, qint32 idMadreOrigen, qint32 idMadreDestino);
    // The dam's births by calving number, offspring copied first.
    void CopiaPartos(qint32 idOrigen, qint32 idDestino);
    // Heats and services, one per day, the sire resolved once per transfer.
    void CopiaCalores(qint32 idOrigen, qint32 idDestino);
    // Treatments (catalogues carried by text) and mastitis checks, one per
    // record and calendar day.
    void CopiaCurativa(qint32 idOrigen, qint32 idDestino);
    void CopiaPreventiva(qint32 idOrigen, qint32 idDestino);
    void CopiaMastitis(qint32 idOrigen, qint32 idDestino);
    // The first AnimalEPD and AnimalACC row, by column name, when the
    // destination animal has none.
    void CopiaEPDACC(qint32 idOrigen, qint32 idDestino);
    // One per-animal event table, by column name, one event per day.
    void CopiaDatos(qint32 idOrigen, qint32 idDestino, const QString& tabla);

    // The exit reason of that name in `c`, 0 when none.
    static qint16 BuscarMotivoSalida(const QString& nombre, db::Connection& c);
    // The entry reason "Transferencia", else "Otros", else 0.
    static qint32 MotivoEntradaTransferencia(db::Connection& c);
    // Largest IDAnimal + 1000, or 1 in an empty farm.
    static qint32 SiguienteIdAnimal(db::Connection& c);
    // The latest Creado of the animal's valuation rows in the table's latest year.
    static QVariant FechaUltimaValorizacion(db::Connection& c, qint32 idAnimal);
    // Identification name when not empty, else Animales.Nombre; "" for no animal.
    static QString ObtenerNombre(db::Connection& c, qint32 idAnimal);

    // The per-animal tables copied by CopiaDatos, in order.
    static const QStringList& TablasDatos();

    const std::vector<std::pair<qint32, qint32>>& AnimalesCopiados() const { return m_copiados; }
    Desenlace UltimoDesenlace() const { return m_desenlace; }

private:
    void ceder();
    void gancho(const char* punto);
    qint32 buscarCopiado(qint32 idOrigen) const;
    // The destination animal of that name (asking when there is one), or
    // the one `copiar` makes under the name given.
    qint32 ResolverNombre(const QString& nombre, const QString& pregunta, const std::vector<std::pair<QString, QVariant>>& fuente,
                          const std::function<qint32(const QString&)>& copiar);
    qint32 entradaCatalogo(const QString& tabla, const QString& columnaId, const QString& columnaTexto, qint32 id, bool conSellos);
    // `salir` set when the handler left the copy of the sire.
    qint32 resolverToro(qint32 idToro, const QString& nombreHembra, bool& salir);
    qint32 copiaAncestro(qint32 idOrigen, int generacion, bool esPadre);
    // A reference animal: arrived and left on its birth day, not present; 0
    // when the handler, under `procedimiento`, left it at a missing column.
    qint32 InsertarReferencia(const std::vector<std::pair<QString, QVariant>>& fuente, const QString& nombre, qint32 padre,
                              qint32 madre, bool conservarGuid, const QString& procedimiento);
    void cerrarOrigen(qint32 idOrigen, const std::vector<std::pair<QString, QVariant>>& fila, bool conValor);

    std::shared_ptr<db::Connection> m_origen;
    std::shared_ptr<db::Connection> m_destino;
    PreguntaNombres& m_pregunta;
    std::function<void()> m_ceder;
    Gancho m_gancho;

    // State of the animal under way.
    QDate m_fecha;
    qint32 m_idListaDestino = 0;
    basListados::TablaValor m_tablaValor;
    std::vector<std::pair<qint32, qint32>> m_copiados;
    Desenlace m_desenlace = Desenlace::Ninguno;
};

// The check the transfer window makes as it loads: every
// source journal row left "Iniciada" or "Deshaciendo" settled against the
// other file (`abrir` opens it; null when it does not open).
void RevisarTransferencias(const std::shared_ptr<db::Connection>& origen,
                           const std::function<std::shared_ptr<db::Connection>(const QString&)>& abrir, AvisosTransferencia& avisos);

}  // namespace basTransferenciaAnimal
