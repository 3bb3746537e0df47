#pragma once

#include <optional>

#include "core/EscritorTabla.h"
#include "core/PropietarioFilas.h"
#include "records/AlcanceAnimales.h"
#include "records/RegistroComun.h"

#include <QString>

#include <memory>


// The identifiers of one animal (its row of Identificacion), the look-ups by
// identifier and the copy of the farm's main identifier into the animal's
// name. Works on the caller's connection, or the open farm's (taken at each
// use) for the default object.
class CIdentificacion {
public:
    // The rows of Identificacion a grid saves through this owner (the
    // identifications window): one row per animal, holding its identifiers.
    // A new row names an animal that has no row yet; a stored row keeps its
    // key and its animal. Every other column written must be a real column
    // of the table: the fixed identifiers, the stamps, and the columns the
    // identification types added (a type's name is data, so it is looked up
    // among the table's columns, never trusted). Stamps and the tombstone of
    // a deleted row as every owner writes them.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("Identificacion")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    CIdentificacion();
    explicit CIdentificacion(db::Connection& c);

    qint32 IDIdentificacion = 0;
    qint32 IDAnimal = 0;
    QString Nombre;
    QString Orejera;
    QString IdentificacionNacional;
    QString IdentificacionSanitaria;
    QString CertificadoADN;
    QString Transponder;
    QString Otra;
    QString Modificado;
    QString Creado;
    QString GuidIdentificacion;
    QString Error;

    // Loads the animal's row; without one every identifier is emptied. True
    // when the read ran; false when it failed (the handler told).
    bool Init(qint32 idAnimal);
    // True once a read of this object has failed: a look-up then answered
    // "none".
    bool LecturaFallida() const { return m_lectura.Fallo(); }
    qint32 ObtenerIDAnimalPorTransponder(const QString& transponder);
    QString ObtenerOrejeraPorIdAnimal(qint32 idAnimal);
    QString ObtenerNombrePorIdAnimal(qint32 idAnimal);
    qint32 ObtenerIDAnimalPorNombre(const QString& nombre);
    qint32 ObtenerIDAnimalPorOrejera(const QString& orejera);
    QString ValidarDatos();
    bool Guardar();
    // One row per animal: writes the given columns of the animal's row, adding
    // the row when it has none. On the caller's connection; throws db::Error.
    static void Escribir(db::Connection& c, qint32 idAnimal, const EscritorTabla::Valores& columnas);
    // Writes the given columns of the animal's row only when it has one; an
    // animal without a row keeps none. On the caller's connection; throws
    // db::Error.
    static void Actualizar(db::Connection& c, qint32 idAnimal, const EscritorTabla::Valores& columnas);
    // The animal's rows go, each tombstone first. On the caller's
    // connection; throws db::Error.
    static void Borrar(db::Connection& c, qint32 idAnimal);
    // Every row holding `valor` in the identifier column `columna` takes
    // `nuevo` instead. On the caller's connection; throws db::Error for a
    // column that is no identifier.
    static void CederValor(db::Connection& c, const QString& columna, const QString& valor, const QString& nuevo);

    QString GrabarCertificadoADNSP();
    QString GrabarCertificadoADN(const QString& valor);
    QString GrabarCertificadoADNPorId(qint32 idAnimal, const QString& valor);
    QString GrabarSiniigaSP();
    QString GrabarSiniiga(const QString& valor);
    QString GrabarSiniigaPorId(qint32 idAnimal, const QString& valor);
    QString GrabarNombreSP();
    QString GrabarNombre(const QString& valor);
    QString GrabarNombrePorId(qint32 idAnimal, const QString& valor);
    QString GrabarTransponderSP();
    QString GrabarTransponder(const QString& valor);
    // Saves the row, then sets Animales.Nombre from the identifier column
    // the farm chose as its main identification.
    void GrabarIdentificacionCompleta();

    // The columns of Identificacion that hold identifiers: the only names a
    // setting may point the main or alternate identification at.
    static bool EsColumnaIdentificador(const QString& columna);

    // ---- Whole-farm passes of the identification settings ----
    // Set-based, on the caller's connection (its transaction covers them);
    // only rows whose value changes are written, with Modificado. Throw db::Error.

    // The column of Identificacion that type `idTipo` names, as the table
    // spells it; "" when the type is missing or names no real column.
    static QString ColumnaDeTipo(db::Connection& c, const QVariant& idTipo);
    // The column a type's name names: the name as stored, blanks and all;
    // else the one named without its edge blanks (columns made before names
    // were kept as typed, and a downloaded type's). "" for none.
    static QString ColumnaDeNombre(db::Connection& c, const QString& nombre);
    // Each pass covers the whole farm, or only the animals `animal` names.
    // A row (IDAnimal only) for every animal that has none. Rows added.
    static qint64 CrearFilasFaltantes(db::Connection& c, const AlcanceAnimales& animal = {});
    // IdentificacionSanitaria takes the animal's registry number (NumAsoc).
    static qint64 CopiarRegistroASanitaria(db::Connection& c, const AlcanceAnimales& animal = {});
    // `columna` takes the animal's name: in every row, or only where it is null.
    static qint64 CopiarNombreAnimal(db::Connection& c, const QString& columna, bool soloNulos,
                                     const AlcanceAnimales& animal = {});
    // `columna` takes "$$_" + the row's Nombre where it is null (and, when
    // asked, where it is empty).
    static qint64 CompletarConNombre(db::Connection& c, const QString& columna, bool tambienVacios,
                                     const AlcanceAnimales& animal = {});

    // ---- Columns of the identification types ----
    // Adds a text(50) column named `nombre`. The caller checks the name.
    static void AgregarColumna(db::Connection& c, const QString& nombre);
    // Renames a column added by AgregarColumna, keeping its data: the table is
    // rebuilt (the engine has no RENAME COLUMN) with its indexes, in a
    // savepoint of the caller's transaction.
    static void RenombrarColumna(db::Connection& c, const QString& viejo, const QString& nuevo);

private:
    QString grabar(QString CIdentificacion::*campo, const QString& valor);
    QVariant escalar(const QString& sql, const QVariantList& params, const QString& proc);
    std::shared_ptr<db::Connection> conexion();
    registro::Lectura m_lectura;
};
