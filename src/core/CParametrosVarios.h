#pragma once

#include "core/CTablaNombreValor.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// The farm's settings: the rows of ParametrosVarios (Nombre -> Valor), read
// into the object when it is created. A missing row or an empty value reads
// as the empty text unless the getter names a default.
//
// Instancia() is the open farm's shared object, read once: rows written to
// the table directly afterwards do not change it, while a new object sees
// them. It is made again when another farm file is opened.
//
// ParametrosVarios is synchronised (catalogue 47): every write stamps
// Modificado, and a new row gets its GUID and Creado. There is one row per
// Nombre; saving updates it, or adds it when missing.
//
// The typed getters read a text as follows, the same on a connection and on
// the loaded values: a setting with no row, a NULL or an empty value is
// missing and gives the getter's default (or nullopt). Numbers take a
// decimal point or comma and surrounding blanks; a whole number is digits
// with an optional sign; dates are "yyyy-MM-dd" (with or without a time) or "dd/MM/yyyy";
// booleans are SI/NO, 1/-1/0, True/False or Verdadero/Falso in any case.
// Anything else reads as the default.
//
// The section passwords (codes 11 and 12) are stored as PasswordHash texts:
// GuardarParametro hashes a plain value on its way in, and
// VerificarPassword compares through the stored form.
class CParametrosVarios : public CTablaNombreValor {
public:
    // The setting codes of GuardarParametro.
    enum Codigo : int {
        kGrabarMovimientosKardex = 8,
        kEdadDeSalvamento = 9,
        kValorDeSalvamento = 10,
        kPasswordContabilidad = 11,
        kPasswordEconomia = 12,
        kZoomPotrero = 17,
        kPeriodoCostoPromedio = 19,
        kMapaAlIniciarPrograma = 20,
        kUsuarioKardex = 23,
        kSemenEnKardex = 27,
        kEmbrionesEnKardex = 28,
    };

    // Reads every row of the open farm (nothing when no farm is open).
    CParametrosVarios();
    // Reads every row of the given file.
    explicit CParametrosVarios(std::shared_ptr<db::Connection> conexion);

    static CParametrosVarios& Instancia();
    // Drops the shared object (the next Instancia() reads the table again).
    static void LiberarInstancia();

    // The setting name of a code, "" for a code that names none.
    static QString NombrePorCodigo(int codigo);

    // Stores the value under the code's name (row added when missing,
    // Valor and Modificado set), then refreshes this object. Failures go to
    // the handler as "GuardarParametro"/"CParametrosVarios"; false after one
    // (and for an unknown code, error 5).
    bool GuardarParametro(int codigo, const QString& valor);
    // The same for a setting that has no code.
    bool GuardarParametro(const QString& nombre, const QString& valor);

    // ---- On a caller's connection ----
    // These read and write the file as it stands on `c`: inside the caller's
    // transaction they see its uncommitted rows, and a rollback undoes their
    // writes. They neither use nor change any object's loaded values.

    static bool Existe(db::Connection& c, const QString& nombre);
    // The value as stored: null when the row is missing or holds NULL.
    static QVariant Leer(db::Connection& c, const QString& nombre);
    static QString Texto(db::Connection& c, const QString& nombre, const QString& porDefecto = {});
    static std::optional<double> Numero(db::Connection& c, const QString& nombre);
    static double Numero(db::Connection& c, const QString& nombre, double porDefecto);
    static std::optional<qint64> Entero(db::Connection& c, const QString& nombre);
    static qint64 Entero(db::Connection& c, const QString& nombre, qint64 porDefecto);
    static std::optional<QDate> Fecha(db::Connection& c, const QString& nombre);
    static bool Booleano(db::Connection& c, const QString& nombre, bool porDefecto);
    // Stores the value (NULL when null) under the name: the row updated, or
    // added with its GUID and Creado; Modificado stamped. Runs in a
    // savepoint of the caller's transaction (its own transaction when there
    // is none) and raises db::Error on failure.
    static void Escribir(db::Connection& c, const QString& nombre, const QVariant& valor);

    // ---- On the loaded values (Instancia() is the open farm's) ----
    QString Texto(const QString& nombre, const QString& porDefecto = {}) const;
    std::optional<double> Numero(const QString& nombre) const;
    double Numero(const QString& nombre, double porDefecto) const;
    std::optional<qint64> Entero(const QString& nombre) const;
    qint64 Entero(const QString& nombre, qint64 porDefecto) const;
    std::optional<QDate> Fecha(const QString& nombre) const;
    bool Booleano(const QString& nombre, bool porDefecto) const;

    // Takes a value written on a caller's connection (Escribir, committed)
    // into this object, so its readers see it at once.
    void Refrescar(const QString& nombre, const QString& valor) { recordar(nombre, valor); }

    // The loaded value of any setting ("" when missing).
    QString Valor(const QString& nombre) const { return valor(nombre); }
    bool Existe(const QString& nombre) const { return existe(nombre); }

    // Whether the typed text is the section password of code 11 or 12; an
    // unset password never matches. A value still stored in the clear that
    // matches is stored again as a hash.
    bool VerificarPassword(int codigo, const QString& escrito);

    // Getters, named after their settings.
    QString DiasGestacion() const { return Valor(QStringLiteral("DiasGestacion")); }
    QString TipoIdentificacion() const { return Valor(QStringLiteral("TipoIdentificacion")); }
    QString IdentificacionAlterna() const { return Valor(QStringLiteral("IdentificacionAlterna")); }
    QString MargenPesoAjustado() const { return Valor(QStringLiteral("MargenPesoAjustado")); }
    QString PesoNacimientoMachos() const { return Valor(QStringLiteral("PesoNacimientoMachos")); }
    QString PesoNacimientoHembras() const { return Valor(QStringLiteral("PesoNacimientoHembras")); }
    QString DiasPrimerPeso() const { return Valor(QStringLiteral("DiasPrimerPeso")); }
    QString PDefectoMachos() const { return Valor(QStringLiteral("PDefectoMachos")); }
    QString PDefectoHembras() const { return Valor(QStringLiteral("PDefectoHembras")); }
    QString Valorizacion() const { return Valor(QStringLiteral("Valorizacion")); }
    QString EdadDestete() const { return Valor(QStringLiteral("EdadDestete")); }
    QString EdadAptaNovillas() const { return Valor(QStringLiteral("EdadAptaNovillas")); }
    QString CostoProdLitro() const { return Valor(QStringLiteral("CostoProdLitro")); }
    QString PrecioVentaLitro() const { return Valor(QStringLiteral("PrecioVentaLitro")); }
    QString CostoProdKgCarne() const { return Valor(QStringLiteral("CostoProdKgCarne")); }
    QString PrecioVentaKgCarne() const { return Valor(QStringLiteral("PrecioVentaKgCarne")); }
    QString EdadAjustePeso() const { return Valor(QStringLiteral("EdadAjustePeso")); }
    QString EdadDeSalvamento() const { return Valor(QStringLiteral("EdadDeSalvamento")); }
    QString ValorDeSalvamento() const { return Valor(QStringLiteral("ValorDeSalvamento")); }
    QString GrabarMovimientosKardex() const { return Valor(QStringLiteral("GrabarMovimientosKardex")); }
    QString UsuarioKardex() const { return Valor(QStringLiteral("UsuarioKardex")); }
    QString SemenEnKardex() const { return Valor(QStringLiteral("SemenEnKardex")); }
    QString EmbrionesEnKardex() const { return Valor(QStringLiteral("EmbrionesEnKardex")); }
    QString ZoomPotrero() const { return Valor(QStringLiteral("ZoomPotrero")); }
    QString MapaAlIniciarPrograma() const { return Valor(QStringLiteral("MapaAlIniciarPrograma")); }
    QString PasswordContabilidad() const { return Valor(QStringLiteral("PasswordContabilidad")); }
    QString PasswordEconomia() const { return Valor(QStringLiteral("PasswordEconomia")); }
    QString RegistrarReabsorcionAutomatico() const { return Valor(QStringLiteral("RegistrarReabsorcionAutomatico")); }
    QString RegistrarAbortoAutomatico() const { return Valor(QStringLiteral("RegistrarAbortoAutomatico")); }
    QString Imagen() const { return Valor(QStringLiteral("Imagen")); }
    QString TextoTitulo() const { return Valor(QStringLiteral("TextoTitulo")); }
    QString verEncabezados() const { return Valor(QStringLiteral("verEncabezados")); }
    QString FechaUltimaCopiaExterna() const { return Valor(QStringLiteral("FechaUltimaCopiaExterna")); }
    QString VelocidadSensor() const { return Valor(QStringLiteral("VelocidadSensor")); }
    QString VelocidadBascula() const { return Valor(QStringLiteral("VelocidadBascula")); }
    QString PuertoSensor() const { return Valor(QStringLiteral("PuertoSensor")); }
    QString PuertoBascula() const { return Valor(QStringLiteral("PuertoBascula")); }
    QString TiempoEsperaSensor() const { return Valor(QStringLiteral("TiempoEsperaSensor")); }
    QString ConstruccionBase() const { return Valor(QStringLiteral("ConstruccionBase")); }

    // Empty: stores "6" (code 19) and answers "6".
    QString PeriodoCostoPromedio();
    // Empty: "54" for this object only; nothing is written.
    QString FilasPorListado();
    // Empty: "3" for this object only.
    QString DiasCorreoLimiteInsumo();
};
