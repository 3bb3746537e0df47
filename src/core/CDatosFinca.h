#pragma once

#include "core/CTablaNombreValor.h"

#include <QString>
#include <QVariant>

#include <memory>

// The farm's own data: the rows of DatosFinca (Control -> Valor), keyed by
// the name of the farm-properties control that edits each value. Read into
// the object when it is created; a missing key or a Null value reads as the
// empty text. DatosFinca is synchronised (catalogue 43): one row per key,
// writes stamp Modificado, new rows get their GUID and Creado.
//
// The web password (txtPassword) is kept recoverable: it is sent to the
// synchronisation service as a credential; the farm file itself is
// encrypted.
class CDatosFinca : public CTablaNombreValor {
public:
    CDatosFinca();  // the open farm
    explicit CDatosFinca(std::shared_ptr<db::Connection> conexion);
    // Read under the caller's trap (its procedure, module and step).
    CDatosFinca(std::shared_ptr<db::Connection> conexion, const TrampaLectura& trampa);

    // The open farm's shared object, loaded on first use (again after
    // another farm file was opened).
    static CDatosFinca& Instancia();
    static void LiberarInstancia();

    QString Valor(const QString& control) const { return valor(control); }
    bool Existe(const QString& control) const { return existe(control); }

    // Stores one value (row added when missing). Failures go to the handler
    // as "Guardar"/"CDatosFinca"; false after one.
    bool Guardar(const QString& control, const QString& valor);

    // The farm window's own rows, on the caller's connection (db::Error on
    // failure): a key's row added without a value when it is missing (a
    // stored value stays), and a key no control edits any more taken out,
    // its tombstone first.
    static void AgregarSiFalta(db::Connection& c, const QString& control);
    static void Quitar(db::Connection& c, const QString& control);
    // One value (NULL when null) on the caller's connection: the row
    // updated, or added with its GUID and Creado; Modificado stamped.
    static void Escribir(db::Connection& c, const QString& control, const QVariant& valor);

    QString NombreFinca() const { return Valor(QStringLiteral("txtNomFinca")); }
    QString PropietarioNombre() const { return Valor(QStringLiteral("txtNomProp0")); }
    QString TecnicoNombre() const { return Valor(QStringLiteral("txtNomProp1")); }
    QString PropietarioCorreo() const { return Valor(QStringLiteral("txtMailProp0")); }
    QString Pais() const { return Valor(QStringLiteral("cboPais")); }
    QString Departamento() const { return Valor(QStringLiteral("cboDepto")); }
    QString Municipio() const { return Valor(QStringLiteral("cboMpio")); }
    QString Vereda() const { return Valor(QStringLiteral("txtVereda")); }
    QString AliasFinca() const { return Valor(QStringLiteral("txtAliasFinca")); }
    QString CodigoWeb() const { return Valor(QStringLiteral("txtCodigoWeb")); }
    QString Password() const { return Valor(QStringLiteral("txtPassword")); }
    QString Latitud() const { return Valor(QStringLiteral("txtLatitud")); }
    QString Longitud() const { return Valor(QStringLiteral("txtLongitud")); }
    QString Hectareas() const { return Valor(QStringLiteral("txtHectareas")); }
    QString Altura() const { return Valor(QStringLiteral("txtAltura")); }
    QString TempMax() const { return Valor(QStringLiteral("txtTempMax")); }
    QString TempMin() const { return Valor(QStringLiteral("txtTempMin")); }
    // The farm's kind of production (key cboExplotacion).
    QString Explotacion() const { return Valor(QStringLiteral("cboExplotacion")); }

    // Water sources: "No" when the stored value is "0", "Si" otherwise.
    QString AguaPozo() const { return siNo(QStringLiteral("chkPozo")); }
    QString AguaRio() const { return siNo(QStringLiteral("chkRio")); }
    QString AguaSuperficial() const { return siNo(QStringLiteral("chkSuperficiales")); }
    QString AguaOtras() const { return siNo(QStringLiteral("chkOtras")); }

    // The farm's place as numbers, from the stored texts: the country from
    // "Nombre (Codigo)", each level looked for only under the one above it;
    // null where a level is not found. On the given farm's connection.
    struct Lugar {
        QVariant idPais, idDepartamento, idMunicipio;
    };
    Lugar LugarDeLaFinca(db::Connection& c) const;
    // The same look-up from given texts (country as "Nombre (Codigo)").
    static Lugar LugarDe(db::Connection& c, const QString& paisTexto, const QString& departamento,
                         const QString& municipio);

private:
    QString siNo(const QString& control) const { return Valor(control) == QLatin1String("0") ? QStringLiteral("No") : QStringLiteral("Si"); }
};
