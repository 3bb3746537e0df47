#pragma once

#include "core/EscritorTabla.h"
#include "records/FilasEvento.h"

#include "records/RegistroComun.h"

#include <QString>

#include <memory>

// The weaning of one animal (Destetes, at most one row per animal).
class CDestete {
public:
    // The rows of Destetes a grid saves through this owner: an animal weaned once, on a date up to
    // today.
    class Filas : public FilasEvento {
    public:
        Filas() : FilasEvento(QStringLiteral("Destetes")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    // A row brought whole from another farm file (its columns as the
    // caller mapped them to this file's animals). Returns the row's key.
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
    CDestete();
    explicit CDestete(db::Connection& c);

    QString Error;
    qint32 IDDestete = 0;
    qint32 IDAnimal = 0;
    QString Fecha;
    QString Modificado;
    qint32 idTipoDestete = 0;
    QString Creado;
    QString GuidDestete;

    // True when the read ran, whether or not the animal has a weaning;
    // false when it failed (the handler told).
    bool Init(qint32 idAnimal);
    // True once a read of this object has failed.
    bool LecturaFallida() const { return m_lectura.Fallo(); }
    // A stored weaning counts as the animal's weaning: validating it again
    // answers "El animal ya fué destetado.", as the farm code always did.
    bool Validar();
    // A new weaning takes its number from its own insert.
    bool Guardar();
    // One weaning per animal: the date of the animal's weaning row, added
    // when it has none. On the caller's connection; throws db::Error.
    static void GuardarFecha(db::Connection& c, qint32 idAnimal, const QVariant& fecha);
    // The weaning type of the animal's weaning row.
    static void PonerTipo(db::Connection& c, qint32 idAnimal, qint64 tipo);
    // The animal's weaning rows go, each tombstone first.
    static void BorrarDeAnimal(db::Connection& c, qint32 idAnimal);

private:
    registro::Lectura m_lectura;
};
