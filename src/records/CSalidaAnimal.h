#pragma once

#include "core/EscritorTabla.h"
#include "records/RegistroComun.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The exit of one animal from the farm: its one row of SalidaAnimales, on the
// connection the object is built on (the default one is the open farm's).
// GuardarSalidaPastoreo registers the exit in full (row, grazing, the
// animal's own columns and the exit weight) in one transaction.
class CSalidaAnimal {
public:
    CSalidaAnimal() = default;
    explicit CSalidaAnimal(db::Connection& c);

    qint32 IDSalidaAnimales = 0;
    QString Fecha;
    qint32 IDAnimal = 0;
    qint32 IDMotivoSalida = 0;
    qint32 IDMotivoVenta = 0;
    qint32 IDDiagnostico = 0;
    qint32 IDTransaccion = 0;
    qint32 Destino = 0;
    QString GuiaMovilizacion;
    QString Factura;
    QString ActaDefuncion;
    QString Observaciones;
    double Peso = 0;
    double Valor = 0;
    QString Modificado;
    QString Creado;
    QString GuidAnimalSalida;
    // Validation messages; Validar appends and never clears.
    QString Error;

    // The list texts behind the ids ("" / 0 when there is none).
    QString MotivoSalida() const;
    void setMotivoSalida(const QString& texto);
    QString MotivoVenta() const;
    void setMotivoVenta(const QString& texto);
    QString Diagnostico() const;
    void setDiagnostico(const QString& texto);
    QString DestinoDescripcion() const;
    void setDestinoDescripcion(const QString& texto);

    // True when the read ran, whether or not the animal has an exit; false
    // when it failed (the handler told).
    bool Init(qint32 idAnimal);
    // True once a read of this object has failed.
    bool LecturaFallida() const { return m_lectura.Fallo(); }
    qint32 ObtenerIdMotivoSalidaMuerte();
    bool Guardar();
    bool GuardarSalidaPastoreo();
    // On the caller's connection; throw db::Error. The exits of the animal
    // dated on `dia` (every exit when `dia` is null) go, tombstones first.
    static void BorrarDelDia(db::Connection& c, qint32 idAnimal, const QVariant& dia);
    // The exit dated on `anterior` moves to `nueva`.
    static void MoverFecha(db::Connection& c, qint32 idAnimal, const QVariant& anterior, const QDate& nueva);
    // The exit of that day takes reason `motivo`.
    static void PonerMotivo(db::Connection& c, qint32 idAnimal, const QDate& fecha, qint64 motivo);
    // Writes one exit row: a new one when `idSalida` is 0, else that row.
    // Returns the row's key.
    static qint64 Escribir(db::Connection& c, qint64 idSalida, const EscritorTabla::Valores& columnas);
    // The animal's one exit row (unique per animal), whichever window
    // records it: a new row, or, for an animal that left before and came
    // back, that row rewritten with `columnas`; what a window does not write
    // (an invoice, a weight, a value) is cleared, nothing of the earlier
    // exit carried over.
    // Returns the row's key; throws db::Error.
    static qint64 GuardarDelAnimal(db::Connection& c, qint32 idAnimal, const EscritorTabla::Valores& columnas);
    // The exit of a selection (the workspace's "Salida Animal"), on the
    // caller's connection and transaction: each animal's one exit row gets
    // the day, reason and destination (NULL for none; an animal that left
    // before has its row updated), every open stay closes on the day and the
    // animals are no longer present. Group memberships stay as they are.
    // `progreso` is told after each chunk; false cancels (db::Error 3059).
    static void RegistrarSalidas(db::Connection& c, const QList<qint64>& animales, const QDate& fecha,
                                 const QVariant& motivo, const QVariant& destino,
                                 const std::function<bool(int hechos)>& progreso = {});
    // A new exit of the animal unless it has one (an animal leaves once):
    // false, writing nothing, then.
    static bool InsertarSiFalta(db::Connection& c, qint32 idAnimal, const EscritorTabla::Valores& columnas);
    qint16 BuscarMotivoSalida(const QString& nombre);
    qint16 BuscarMotivoVenta(const QString& descripcion);
    bool Validar();
    // The checks of every exit (animal, date, weight, reason), without the
    // registry association's; appends to Error like Validar.
    bool ValidarDatosBasicos();

private:
    std::shared_ptr<db::Connection> conexion() const;
    bool guardarFila();
    bool ValidarAsociacion();
    bool ValidarAsociacionQuorvania();

    registro::Lectura m_lectura;
};
