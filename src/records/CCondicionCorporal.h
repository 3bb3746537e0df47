#pragma once

#include "core/EscritorTabla.h"
#include "records/FilasEvento.h"
#include "records/RegistroComun.h"

#include <QDate>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

// One body-condition score of one animal on one day (CondicionCorporal), and
// the score in force on a date, on the connection the object is built on
// (the default one is the open farm's). Compartido() is the instance
// listings ask.
class CCondicionCorporal {
public:
    // The rows of CondicionCorporal a grid saves through this owner: an animal, a date up to today
    // and a score from 1 to 6.
    class Filas : public FilasEvento {
    public:
        Filas() : FilasEvento(QStringLiteral("CondicionCorporal")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    CCondicionCorporal() = default;
    explicit CCondicionCorporal(db::Connection& c);

    // A row brought whole from another farm file (its columns as the
    // caller mapped them to this file's animals). Returns the row's key.
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
    static CCondicionCorporal& Compartido();

    qint32 IDAnimal = 0;
    QString Fecha;
    double Condicion = 0;
    QString Modificado;
    QString Creado;
    QString GuidCondicionCorporal;
    QString Error;

    // True when the read ran, whether or not the animal has a score; false
    // when it failed (the handler told).
    bool Init(qint32 idAnimal);
    // True once a read of this object has failed.
    bool LecturaFallida() const { return m_lectura.Fallo(); }
    bool Guardar();
    // The latest score from the last calving (that day included) to the date; 0 when none.
    double ObtenerCondicionCorporalPorFecha(qint32 idAnimal, const QDate& fecha);
    bool ValidarDatos();

    // Writes of the entry rules
    // Which rule a caller gives the day's score: Actualizar replaces the
    // score of the animal's row of that day (the drying-off), Conservar
    // leaves an existing row alone (the dam's score at a weaning).
    enum class CondicionDelDia { Actualizar, Conservar };
    // The animal's score of the day, a new row when the day has none. True
    // when a row was written.
    static bool GuardarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, double condicion,
                              CondicionDelDia regla);
    // The Actualizar rule in its two statements, for a caller that tells a
    // failed look-up from a failed write: whether the animal has a row of
    // the day, then that row's score replaced (stamped) or the day's new row.
    static bool HayDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha);
    static void EscribirDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, double condicion, bool hayDelDia);
    // One row by its key (rowid): the given columns corrected, stamped.
    static void Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas);
    // One row by its key goes, its tombstone first.
    static void BorrarFila(db::Connection& c, qint64 clave);

private:
    std::shared_ptr<db::Connection> conexion() const;
    registro::Lectura m_lectura;
};


