#pragma once

#include "core/EscritorTabla.h"
#include "records/FilasEvento.h"

#include "records/CDatoRepresentativoParto.h"
#include "records/RegistroComun.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace db {
class Connection;
class Statement;
}

// One birth of one female: a row of Partos, keyed by the dam and her calving
// number, with up to five offspring (slot n is index n-1 of the arrays).
// Also answers the calving-date and interval questions, which need no
// loaded row; Compartido() is the program-wide instance for those.
//
// A loader that finds nothing leaves every property as it was: callers test
// IDAnimal > 0 or NumParto() != 0. A loader answers false when its read
// failed (the handler told), so "no calving" is never a failed read.
//
// The object works on the connection it is built on; the default one is the
// open farm's, for the windows and listings that read it.
class CParto {
public:
    // The rows of Partos a grid saves through this owner: an animal and a date up to today.
    class Filas : public FilasEvento {
    public:
        Filas() : FilasEvento(QStringLiteral("Partos")) {}
    };

    CParto();
    explicit CParto(db::Connection& c);

    static CParto& Compartido();

    qint32 IDAnimal = 0;
    qint32 idParto = 0;
    qint32 NumParto() const { return idParto; }
    void setNumParto(qint32 v) { idParto = v; }
    qint32 IDObservacion = 0;
    // The date as held (short form); FechaComoFecha() reads it back as a
    // date, the zero date when it is empty.
    QString sFecha;
    QDate FechaComoFecha() const;
    void setFecha(const QDate& d);
    QString FechaPrimerControl;
    std::array<qint32, 5> IDCria{};
    std::array<bool, 5> SexoCria{};
    std::array<qint32, 5> PesoCria{};
    QString Modificado;
    QString Creado;
    QString GuidParto;
    // Why the last Guardar answered false.
    QString Error;

    bool Init(qint32 idMadre, qint32 idCria);
    bool ObtenerPartoPorFecha(qint32 idMadre, const QString& fecha);
    bool BuscarUltimoParto(qint32 idMadre, const QString& fechaEvaluacion);
    bool BuscarUltimoParto(qint32 idMadre, const QDate& fechaEvaluacion);
    // True once a read of this object has failed: the date and count answers
    // below then answered "none".
    bool LecturaFallida() const { return m_lectura.Fallo(); }
    // Inserts the row when missing, else updates it; one transaction. Refuses
    // a birth without a valid date.
    bool Guardar();
    // On the caller's connection; throw db::Error. Adds the dam's row of
    // that calving number (no offspring) unless she has one.
    static void InsertarSiFalta(db::Connection& c, qint32 idAnimal, qint32 numero, const QVariant& fecha);
    // The first milk recording of a lactation: the calving of the dam whose
    // period holds `fecha` (the latest dated on or before it) takes it, or
    // the calving that carries it drops it.
    static void PonerPrimerControl(db::Connection& c, qint32 idAnimal, const QDate& fecha);
    static void QuitarPrimerControl(db::Connection& c, qint32 idAnimal, const QDate& fecha);
    // A birth with its offspring (slot n is index n-1; `crias` 1 to 5), one
    // row keyed by the dam and `numero`. False, writing nothing, when the dam
    // already has that calving number.
    struct CriaNacida {
        qint32 id = 0;
        bool hembra = true;
        double peso = 0;
    };
    static bool InsertarNacimiento(db::Connection& c, qint32 idMadre, qint32 numero, const QDate& fecha,
                                   qint32 observacion, const std::vector<CriaNacida>& crias);
    // The dam's rows of calving `numero` go, each tombstone first.
    static void Borrar(db::Connection& c, qint32 idAnimal, qint32 numero);
    // The date of the dam's calving `numero`.
    static void PonerFecha(db::Connection& c, qint32 idAnimal, qint32 numero, const QDate& fecha);
    // The calving that produced the animal (in any offspring slot) takes its
    // birth date.
    static void FechaDeCria(db::Connection& c, qint32 idCria, const QDate& nacimiento);
    // Takes the animal out of every calving's offspring slots: the later
    // slots move up one place with their sex and weight, and slot 5 is
    // emptied (0, 0, 0), so the slots stay packed from slot 1. Refuses
    // animal 0 (db::Error), which would match every empty slot.
    static void QuitarCria(db::Connection& c, qint32 idCria);
    // The same for the dam's calving `numero` only: the offspring stays an
    // animal of the farm.
    static void QuitarCriaDeParto(db::Connection& c, qint32 idMadre, qint32 numero, qint32 idCria);

    // Calving dates: the zero date when there is none.
    QDate ObtenerFechaUltimoParto(qint32 idAnimal, const QString& fecha);
    QDate ObtenerFechaPartoSiguiente(qint32 idAnimal, const QString& fecha);
    QDate ObtenerFechaPartoPosteriorA(qint32 idAnimal, const QString& fecha);
    QDate ObtenerFechaPartoProyectado(qint32 idAnimal, const QString& fecha);
    qint16 ObtenerCantidadAbortosVida(qint32 idAnimal, const QDate& fecha);
    CDatoRepresentativoParto ObtenerDatosRepresentativosParto(qint32 idAnimal, const QDate& fechaParto,
                                                              const QDate& fechaProyeccion);
    qint16 ObtenerDiasAbiertos(qint32 idAnimal, const QDate& fechaProyeccion);
    qint16 ObtenerDiasALaConcepcion(qint32 idAnimal, const QDate& fechaProyeccion);

    // Writes of the entry rules
    // A first milking: the date opens the lactation of each calving of the
    // female that has no first recording yet. Returns the rows changed.
    static qint64 MarcarPrimerControl(db::Connection& c, qint32 idAnimal, const QDate& fecha);

    // A birth as the multi-event entry records it: the dam's row of calving
    // `numero` with up to five offspring slots (animal, sex code, weight; an
    // animal 0 for young not born alive). Returns the row's key.
    struct CriaDelParto {
        qint32 idCria = 0;
        int sexo = 0;
        double peso = 0;
    };
    static qint64 RegistrarNacimiento(db::Connection& c, qint32 idMadre, qint32 numero, qint32 idObservacion,
                                      const QDate& fecha, const std::vector<CriaDelParto>& crias);
    // A birth row brought whole from another farm file (its columns as the
    // caller mapped them to this file's animals). Returns the row's key.
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
    // Row 0 of a dam (her state before any calving) carries no date.
    static qint64 QuitarFechaPartoCero(db::Connection& c);

private:
    QDate fechaPorCondicion(const char* procedimiento, qint32 idAnimal, const QString& condicion,
                            const QVariantList& params, const char* orden);
    QDate fechaVista(const QString& procedimiento, const QString& sql, qint32 idAnimal);
    QDate ultimoPartoNumerado(const QString& procedimiento, qint32 idAnimal);
    bool leer(const QString& procedimiento, const QString& donde, const QVariantList& params);
    void CargarPropiedades(const db::Statement& st);

    registro::Lectura m_lectura;
};
