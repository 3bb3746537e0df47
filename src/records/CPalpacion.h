#pragma once

#include "core/EscritorTabla.h"
#include "records/FilasEvento.h"

#include "records/RegistroComun.h"
#include "records/UltimoEvento.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace db {
class Connection;
}

// One pregnancy check of one female on one day (Palpaciones, keyed by
// female and day), its checks against her history and the gestation and
// findings questions, on the connection the object is built on (the default
// one is the open farm's).
class CPalpacion {
public:
    // The rows of Palpaciones a grid saves through this owner: an animal, a date up to today and no
    // negative days of gestation.
    class Filas : public FilasEvento {
    public:
        Filas() : FilasEvento(QStringLiteral("Palpaciones")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    // A row brought whole from another farm file (its columns as the
    // caller mapped them to this file's animals). Returns the row's key.
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
    CPalpacion();
    explicit CPalpacion(db::Connection& c);

    qint32 IDAnimal = 0;
    qint32 IDHallazgoOvarico = 0;
    qint32 IDHallazgoUtero = 0;
    qint32 IDHallazgoCervix = 0;
    qint32 IDHallazgoSecrecion = 0;
    QString Fecha;
    qint32 DiasGestacion = 0;
    bool EstimarPorPalpacion = false;
    QString Tratamiento;
    QString FechaPartoEsperado;
    QString Modificado;
    qint32 IDVitTecnico = 0;
    QString Creado;
    QString GuidPalpacion;
    QString Error;

    // Finding and technician names through their lists.
    QString HallazgoOvarico() const;
    void setHallazgoOvarico(const QString& t);
    QString HallazgoUtero() const;
    void setHallazgoUtero(const QString& t);
    QString HallazgoCervix() const;
    void setHallazgoCervix(const QString& t);
    QString HallazgoSecrecion() const;
    void setHallazgoSecrecion(const QString& t);
    QString VitTecnico() const;
    void setVitTecnico(const QString& t);

    // The loaders: true when the read ran, whether or not it found a row;
    // false when it failed (the handler told). A check whose reads failed
    // refuses the pregnancy check.
    bool Init(qint32 idAnimal, const QString& fecha);
    bool ObtenerUltimaPalpacion(qint32 idAnimal, const QString& fecha);
    bool BuscarPalpacionEntreFechas(qint32 idAnimal, const QString& fechaInicial, const QString& fechaFinal);
    // True once a read of this object has failed.
    bool LecturaFallida() const { return m_lectura.Fallo(); }
    QString ValidarDatos();
    QString ValidarPalpacion(bool omitirDuplicado);
    QString ObtenerFechaPartoEsperado();
    bool Guardar(bool omitirDuplicado);

    qint32 ObtenerDiasGestacion();
    qint32 ObtenerDiasGestacionPorUltimaPalpacionFecha(qint32 idAnimal, const QString& fecha);
    QDate ObtenerFechaConcepcionPorUltimaPalpacionFecha(qint32 idAnimal, const QDate& fecha);
    QString ObtenerHallazgoOvarico(qint32 idAnimal, const QDate& fecha);

    // An embryonic reabsorption on the day: a treatment row (diagnosis 23,
    // treatment "+") and an empty check with uterus finding 44, in one
    // savepoint on the caller's connection. Throws db::Error.
    static void RegistrarReabsorcion(db::Connection& c, qint32 idAnimal, const QDate& fecha);
    // The same two rows, each insert run through `paso(1 or 2, insert)`, in
    // one transaction: a step that answers false ends it with neither row.
    static bool RegistrarReabsorcion(db::Connection& c, qint32 idAnimal, const QDate& fecha,
                                     const std::function<bool(int, const std::function<void()>&)>& paso);
    // An abortion found at a service: the day's check (one per female and
    // day, updated when there is one) with no gestation and uterus finding
    // 44. Throws db::Error.
    static void RegistrarAborto(db::Connection& c, qint32 idAnimal, const QDate& fecha);

    // The animal's rows dated on `desde` or later go, each tombstone first.
    // On the caller's connection; throws db::Error.
    static void BorrarDesde(db::Connection& c, qint32 idAnimal, const QDate& desde);
    // Every row of the animal, whatever its date, goes, each tombstone
    // first. On the caller's connection; throws db::Error.
    static void BorrarTodas(db::Connection& c, qint32 idAnimal);

    // One row by its key (rowid): the given columns corrected, stamped.
    static void Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas);
    // One row by its key goes, its tombstone first.
    static void BorrarFila(db::Connection& c, qint64 clave);

    // An empty check (0 days, no ovary finding, no treatment) on the day,
    // unless `unaPorDia` and the female has a check that day already (the
    // service import's rule; a service from the paddock workspace always
    // adds it). True when written. Throws db::Error.
    static bool RegistrarVacia(db::Connection& c, qint32 idAnimal, const QDate& fecha, bool unaPorDia = true);
    // A check of `dias` days of gestation on the day (with the birth it
    // expects when given), unless the female has a check that day already.
    // True when written. Throws db::Error.
    static bool RegistrarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, qint64 dias,
                                const QDate& partoEsperado);

    // The ovary findings a recipient synchronisation notes on the day: the
    // female's check of that day (one per female and day) takes them, its
    // other columns kept; a new check when the day has none. Null: no
    // finding. Returns the row's key. Throws db::Error.
    static qint64 RegistrarOvarios(db::Connection& c, qint32 idAnimal, const QDate& fecha, const QVariant& derecho,
                                   const QVariant& izquierdo);

    // A check as the multi-event entry records it (no findings), after that
    // window's own checks: a new row of the day. `esperado` invalid: none.
    // Returns the row's key. Throws db::Error.
    static qint64 RegistrarControl(db::Connection& c, qint32 idAnimal, const QDate& fecha, qint32 dias,
                                   bool estimarPorPalpacion, const QString& tratamiento, const QDate& esperado);

private:
    bool cargarUltima(const QString& procedimiento, qint32 idAnimal, const UltimoEvento::Periodo& periodo);
    void CargarPropiedades(const db::Statement& st);
    bool leer(const QString& procedimiento, const QString& donde, const QVariantList& params);

    registro::Lectura m_lectura;
};
