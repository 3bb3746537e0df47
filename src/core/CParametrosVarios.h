#pragma once

#include "core/CTablaNombreValor.h"
#include "core/Ajuste.h"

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
    bool GuardarParametro(const ajustes::Ajuste& a, const QString& valor) { return GuardarParametro(a.nombre(), valor); }
    // The same, a failure going to the handler under the caller's trap.
    bool GuardarParametro(const QString& procedimiento, const QString& modulo, const QString& nombre, const QString& valor)
    {
        return guardar(procedimiento, nombre, valor, false, modulo);
    }

    // ---- On a caller's connection ----
    // These read and write the file as it stands on `c`: inside the caller's
    // transaction they see its uncommitted rows, and a rollback undoes their
    // writes. They neither use nor change any object's loaded values.

    static bool Existe(db::Connection& c, const QString& nombre);
    // The value as stored: null when the row is missing or holds NULL.
    static QVariant Leer(db::Connection& c, const QString& nombre);
    // The value of every row of the name, as stored, in the table's order:
    // a file may hold the same name twice, and a set-based read that joins
    // the setting repeats its rows as the views' joins do.
    static QVariantList Valores(db::Connection& c, const QString& nombre);
    static QString Texto(db::Connection& c, const QString& nombre, const QString& porDefecto = {});
    static std::optional<double> Numero(db::Connection& c, const QString& nombre);
    static double Numero(db::Connection& c, const QString& nombre, double porDefecto);
    static std::optional<qint64> Entero(db::Connection& c, const QString& nombre);
    static qint64 Entero(db::Connection& c, const QString& nombre, qint64 porDefecto);
    static std::optional<QDate> Fecha(db::Connection& c, const QString& nombre);
    static bool Booleano(db::Connection& c, const QString& nombre, bool porDefecto);
    // The day the row was added (its Creado); invalid when it is missing.
    static QDate Creado(db::Connection& c, const QString& nombre);
    // Stores the value (NULL when null) under the name: the row updated, or
    // added with its GUID and Creado; Modificado stamped. Runs in a
    // savepoint of the caller's transaction (its own transaction when there
    // is none) and raises db::Error on failure.
    static void Escribir(db::Connection& c, const QString& nombre, const QVariant& valor);
    // Takes the setting's row out, its tombstone first, in a savepoint of
    // the caller's transaction. Raises db::Error on failure.
    static void Quitar(db::Connection& c, const QString& nombre);
    // Stores the value as a new row of the name: the rows it had go first,
    // each with its tombstone, then the row is added (GUID, Creado); in one
    // savepoint of the caller's transaction. For the settings whose rows are
    // replaced, never updated in place. Raises db::Error on failure.
    static void Reemplazar(db::Connection& c, const QString& nombre, const QVariant& valor);

    // The same by the setting's entry in the catalogue, as the settings
    // windows and the farm-file keepers name the rows they edit.
    static bool Existe(db::Connection& c, const ajustes::Ajuste& a) { return Existe(c, a.nombre()); }
    static QVariant Leer(db::Connection& c, const ajustes::Ajuste& a) { return Leer(c, a.nombre()); }
    static QVariantList Valores(db::Connection& c, const ajustes::Ajuste& a) { return Valores(c, a.nombre()); }
    static QString Texto(db::Connection& c, const ajustes::Ajuste& a, const QString& porDefecto = {})
    {
        return Texto(c, a.nombre(), porDefecto);
    }
    static std::optional<double> Numero(db::Connection& c, const ajustes::Ajuste& a) { return Numero(c, a.nombre()); }
    static QDate Creado(db::Connection& c, const ajustes::Ajuste& a) { return Creado(c, a.nombre()); }
    static void Escribir(db::Connection& c, const ajustes::Ajuste& a, const QVariant& valor)
    {
        Escribir(c, a.nombre(), valor);
    }
    static void Quitar(db::Connection& c, const ajustes::Ajuste& a) { Quitar(c, a.nombre()); }
    static void Reemplazar(db::Connection& c, const ajustes::Ajuste& a, const QVariant& valor)
    {
        Reemplazar(c, a.nombre(), valor);
    }
    // The same on this object's file, the value kept as loaded; a failure
    // goes to the handler under `procedimiento` of `modulo` (this class's
    // own when empty): a window's store is its own procedure.
    bool ReemplazarParametro(const QString& procedimiento, const ajustes::Ajuste& a, const QString& valor,
                             const QString& modulo = {});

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
    void Refrescar(const ajustes::Ajuste& a, const QString& valor) { recordar(a.nombre(), valor); }

    // The loaded value of any setting ("" when missing).
    QString Valor(const QString& nombre) const { return valor(nombre); }
    bool Existe(const QString& nombre) const { return existe(nombre); }

    // Whether the typed text is the section password of code 11 or 12; an
    // unset password never matches. A value still stored in the clear that
    // matches is stored again as a hash.
    bool VerificarPassword(int codigo, const QString& escrito);

    // ---- The settings, one typed getter each ----
    // Code reads a setting only through its getter, on the caller's
    // connection (inside a transaction they see its uncommitted rows); the
    // settings windows edit the rows by name (Texto, Escribir,
    // GuardarParametro). A number takes a decimal point or comma; an empty,
    // missing or unreadable value gives the default named here, or nullopt
    // where the setting has none.

    // Reproduction and growth (numbers).
    static std::optional<double> DiasGestacion(db::Connection& c);  // gestation length, days
    static std::optional<double> MargenPesoAjustado(db::Connection& c);  // days either side of an adjusted weight
    static std::optional<double> PesoNacimientoMachos(db::Connection& c);  // kg
    static std::optional<double> PesoNacimientoHembras(db::Connection& c);
    static std::optional<double> DiasPrimerPeso(db::Connection& c);
    static std::optional<double> PDefectoMachos(db::Connection& c);  // kg at birth when unweighed
    static std::optional<double> PDefectoHembras(db::Connection& c);
    static std::optional<double> EdadAjustePeso(db::Connection& c);  // days
    static std::optional<double> EdadAptaNovillas(db::Connection& c);
    static std::optional<double> CostoProdLitro(db::Connection& c);
    static std::optional<double> PrecioVentaLitro(db::Connection& c);
    static std::optional<double> CostoProdKgCarne(db::Connection& c);
    static std::optional<double> PrecioVentaKgCarne(db::Connection& c);
    // The two switches of automatic recording, as stored (-1 on, "0" or
    // nothing off): the pregnancy check and the service test the text each
    // their own way.
    static QString RegistrarReabsorcionAutomatico(db::Connection& c);
    static QString RegistrarAbortoAutomatico(db::Connection& c);

    // Identification (IDTipoIdentificacion numbers).
    static std::optional<qint64> TipoIdentificacion(db::Connection& c);
    static std::optional<qint64> IdentificacionAlterna(db::Connection& c);
    // "1": new animals take the year and letter prefixes.
    static bool PonerPrefijos(db::Connection& c);

    // Supplies ledger switches ("SI" is on).
    static bool GrabarMovimientosKardex(db::Connection& c);
    static bool UsuarioKardex(db::Connection& c);
    static bool SemenEnKardex(db::Connection& c);
    static bool EmbrionesEnKardex(db::Connection& c);
    // The low-stock mail.
    static QString ServidorCorreoInsumo(db::Connection& c);
    static QString UsuarioCorreoInsumo(db::Connection& c);
    static QString PasswordCorreoInsumo(db::Connection& c);
    static int DiasCorreoLimiteInsumo(db::Connection& c);  // 3

    // Pages and listings.
    static QString Imagen(db::Connection& c);  // the logo's path
    static QString TextoTitulo(db::Connection& c);
    // "0" hides logo and title, "1" the logo, "2" the title; "3" shows both.
    static QString VerEncabezados(db::Connection& c);
    static int FilasPorListado(db::Connection& c);  // 54
    static QString Valorizacion(db::Connection& c);  // "Kilo" or "Animal"

    // Devices and maps.
    static int TiempoEsperaSensor(db::Connection& c);  // minutes, 2 (also out of the short range)
    static QString PuertoSensor(db::Connection& c);
    static QString PuertoBascula(db::Connection& c);
    static bool MapaAlIniciarPrograma(db::Connection& c);  // exactly "1" opens the paddock map
    static std::optional<double> ZoomPotrero(db::Connection& c);

    // The farm file.
    static QString ConstruccionBase(db::Connection& c);
    static std::optional<QDate> FechaUltimaCopiaExterna(db::Connection& c);
    static QString URLMultifinca(db::Connection& c);

    // The section passwords as stored (hashes).
    QString PasswordContabilidad() const;
    QString PasswordEconomia() const;

    // Empty: stores "6" (code 19) and answers "6".
    QString PeriodoCostoPromedio();
};
