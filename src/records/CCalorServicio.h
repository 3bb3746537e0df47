#pragma once

#include "core/EscritorTabla.h"
#include "core/PropietarioFilas.h"

#include "records/CPalpacion.h"
#include "records/CParto.h"
#include "records/RegistroComun.h"

#include <QString>

#include <memory>

// One heat or service of one female on one day (CaloresServicios), its
// checks against her history, the automatic records a save may imply
// (reabsorption, abortion check, removal of embryo transfers), the service
// look-ups and the deletions.
//
// ValidarServicio leaves its day count, the transfer flag and the loaded
// calving and check in the object for the Guardar that follows: callers use
// a fresh object per female.
//
// The object reads and writes the file of the connection it is built on, so
// a caller's transaction covers its checks, its save and the records the
// save implies.
class CCalorServicio {
public:
    // A row brought whole from another farm file (its columns as the
    // caller mapped them to this file's animals). Returns the row's key.
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
    explicit CCalorServicio(db::Connection& c);

    qint32 IDAnimal = 0;
    qint32 IDToro = 0;
    qint32 IDEmpleado = 0;
    QString Fecha;
    QString FechaFinPeriodoMonta;
    QString Observaciones;
    bool EsServicio = false;
    bool EsEstacional = false;
    qint32 IDTipoServicio = 0;
    // A service read from a chip: a new row holds the animal, the date, the
    // sire, the inseminator (null for none), the remark (null when empty)
    // and the service flag, nothing else.
    bool SoloDatosDelServicio = false;
    QString Modificado;
    QString Creado;
    QString GuidCalorServicio;
    QString Error;

    // The loaders: true when the read ran, whether or not it found a row;
    // false when it failed (the handler told). A check whose reads failed
    // refuses the service.
    bool Init(qint32 idAnimal);
    bool InitByGuid(const QString& guid);
    QString ValidarDatos();
    QString ValidarServicio(bool omitir);
    bool ObtenerUltimoServicio(qint32 idAnimal, const QString& fecha);
    bool ObtenerServicioDeConcepcion(qint32 idAnimal, const QString& fechaParto);
    // True once a read of this object has failed.
    bool LecturaFallida() const { return m_lectura.Fallo(); }
    bool Guardar(bool omitir, bool validar);
    // Tombstone and delete in one transaction; true also when there is no such row.
    bool EliminarDesdeGuid(const QString& guid);
    bool EliminarDesdeIDSalidaSemen(qint32 idSalidaSemen);
    qint16 DiasUltimoServicio(qint32 idAnimal, const QDate& fecha);

    qint16 diasDesdeServicio() const { return m_diasDesdeServicio; }

    // The rows of the heats-and-services grid: a row names its female and
    // its day, and is the only record of hers that day (the heat-only
    // record a service replaces goes before the row is written).
    class Filas : public PropietarioFilas {
    public:
        Filas();

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    // The animal's rows dated on `desde` or later go, each tombstone first.
    // On the caller's connection; throws db::Error.
    static void BorrarDesde(db::Connection& c, qint32 idAnimal, const QDate& desde);
    // The animal's rows dated from `desde` to `hasta`, both days included,
    // go, each tombstone first. On the caller's connection; throws db::Error.
    static void BorrarEntre(db::Connection& c, qint32 idAnimal, const QDate& desde, const QDate& hasta);

    // One row by its key (rowid): the given columns corrected, stamped.
    static void Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas);
    // One row by its key goes, its tombstone first.
    static void BorrarFila(db::Connection& c, qint64 clave);
    // A service by `idToro` on the day, unless the female has a service
    // that day already (a heat seen that day does not stop it). True when written. Throws db::Error.
    static bool RegistrarServicioDelDia(db::Connection& c, qint32 idAnimal, qint32 idToro, const QDate& fecha);

private:
    void CargarPropiedades(const db::Statement& st);
    bool leer(const QString& procedimiento, const QString& donde, const QVariantList& params, bool* hallado = nullptr);
    CParto& parto();
    CPalpacion& palpacion();
    bool ultimoServicioPrevio(const QDate& desde, bool desdeIncluido, const QDate& fecha, QDate* fechaServicio,
                              bool* esTransferencia);

    std::shared_ptr<db::Connection> m_c;
    registro::Lectura m_lectura;
    qint16 m_diasDesdeServicio = 0;
    bool m_servicioPrevioEsTransferencia = false;
    std::unique_ptr<CParto> m_parto;
    std::unique_ptr<CPalpacion> m_palpacion;
};
