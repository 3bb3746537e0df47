/*
 * Reads and writes the named settings of a farm's ParametrosVarios table, either straight from a
 * caller's connection or from the values an object has loaded. Both paths fetch the stored text
 * and pass numbers, dates and booleans through the same conversion helpers, so a setting reads
 * alike on either side. Saves made by an object go through the base class's guardar, which traps
 * errors and refreshes the loaded value. The static writers let errors reach the caller and leave
 * loaded values alone, so an object that must show the change needs Refrescar after the commit.
 */
#include "CParametrosVarios.h"

#include "core/CatalogoAjustes.h"
#include "core/ControlErrores.h"
#include "core/EscritorTabla.h"
#include "core/PasswordHash.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Values.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

const QString kModulo = QStringLiteral("CParametrosVarios");

// The base class puts the table and key column names into the SQL it builds, so they must stay
// fixed identifiers. The static queries below spell out the same names by hand, and a rename has
// to touch both. The last text is the error raised when a save finds no connection.
const CTablaNombreValor::Tabla kTabla{"ParametrosVarios", "Nombre", "GuidFincaParametro", "CParametrosVarios",
                                     "No hay una finca abierta para guardar el parámetro."};

// Decides which codes are hashed on saving and accepted by VerificarPassword; a code added here
// changes both.
bool esCodigoPassword(int codigo)
{
    return codigo == CParametrosVarios::kPasswordContabilidad || codigo == CParametrosVarios::kPasswordEconomia;
}

// ---- Conversions shared by the file and the loaded values ----

std::optional<QString> presente(const QString& texto)
{
    // Text made only of blanks counts as missing, so "  " gives nullopt just as "" does, and the
    // converters that start here never see an empty text.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

std::optional<double> comoNumero(const QString& texto)
{
    const auto t = presente(texto);
    if (!t)
        return std::nullopt;
    QString s = *t;
    s.replace(u',', u'.');
    bool ok = false;
    const double d = s.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> comoEntero(const QString& texto)
{
    const auto t = presente(texto);
    if (!t)
        return std::nullopt;
    bool ok = false;
    // Nothing is rounded: "3.0" and "3,5" fail, as does a number too large for 64 bits. enteroDe
    // below is the reader that rounds.
    const qint64 n = t->toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<QDate> comoFecha(const QString& texto)
{
    const auto t = presente(texto);
    if (!t)
        return std::nullopt;
    // The day-first form is tried only when parseDateTime yields no valid date; a text that gets
    // that far, such as "05/03/2024", means 5 March. Any time of day is dropped.
    QDate d = db::parseDateTime(*t).date();
    if (!d.isValid())
        d = QDate::fromString(*t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<bool> comoBooleano(const QString& texto)
{
    const auto t = presente(texto);
    if (!t)
        return std::nullopt;
    // Text in neither list gives nullopt, not false, so a stored "2" leaves the choice to the
    // caller's default. fromUtf8 is needed for the accented "sí".
    static const char* const kSi[] = {"si", "sí", "1", "-1", "true", "verdadero"};
    static const char* const kNo[] = {"no", "0", "false", "falso"};
    for (const char* s : kSi)
        if (t->compare(QString::fromUtf8(s), Qt::CaseInsensitive) == 0)
            return true;
    for (const char* s : kNo)
        if (t->compare(QString::fromUtf8(s), Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

// A missing row and a NULL both come back as a null QVariant, and toString turns that into "".
// From here on, missing, NULL and empty are one case.
QString leerTexto(db::Connection& c, const QString& nombre)
{
    return CParametrosVarios::Leer(c, nombre).toString();
}

}  // namespace

CParametrosVarios::CParametrosVarios() : CTablaNombreValor(kTabla) {}

CParametrosVarios::CParametrosVarios(std::shared_ptr<db::Connection> conexion)
    : CTablaNombreValor(kTabla, std::move(conexion))
{
}

CParametrosVarios& CParametrosVarios::Instancia() { return InstanciaPorFinca<CParametrosVarios>::Instancia(); }

void CParametrosVarios::LiberarInstancia() { InstanciaPorFinca<CParametrosVarios>::Liberar(); }

QString CParametrosVarios::NombrePorCodigo(int codigo)
{
    // The table keeps the addresses of the catalogue entries and asks for nombre() at call time,
    // so each name is defined in one place. The array size must match the list: a larger one would
    // leave pairs of code 0 and a null pointer, and looking up code 0 would then dereference it.
    static const std::array<std::pair<int, const ajustes::Ajuste*>, 11> kNombres = {{
        {kGrabarMovimientosKardex, &ajustes::finca::GrabarMovimientosKardex},
        {kEdadDeSalvamento, &ajustes::finca::EdadDeSalvamento},
        {kValorDeSalvamento, &ajustes::finca::ValorDeSalvamento},
        {kPasswordContabilidad, &ajustes::finca::PasswordContabilidad},
        {kPasswordEconomia, &ajustes::finca::PasswordEconomia},
        {kZoomPotrero, &ajustes::finca::ZoomPotrero},
        {kPeriodoCostoPromedio, &ajustes::finca::PeriodoCostoPromedio},
        {kMapaAlIniciarPrograma, &ajustes::finca::MapaAlIniciarPrograma},
        {kUsuarioKardex, &ajustes::finca::UsuarioKardex},
        {kSemenEnKardex, &ajustes::finca::SemenEnKardex},
        {kEmbrionesEnKardex, &ajustes::finca::EmbrionesEnKardex},
    }};
    for (const auto& [c, a] : kNombres)
        if (c == codigo)
            return a->nombre();
    return {};
}

// Resolves the code to a name, hashes the value when the code is a section password, and hands
// over to the overload by name. Hashing happens only here; the overloads that take a name store
// the text as given.
bool CParametrosVarios::GuardarParametro(int codigo, const QString& valor)
{
    const QString nombre = NombrePorCodigo(codigo);
    // Reported by hand because an unknown code never gets as far as guardar, whose trap handles
    // the other failures.
    if (nombre.isEmpty()) {
        ControlErrores::ManejoErrores(ControlErrores::Err::SinDatos,
                                      QStringLiteral("Código de parámetro desconocido: %1").arg(codigo),
                                      QStringLiteral("GuardarParametro"), kModulo);
        return false;
    }
    // A text that is already a hash passes through unchanged, otherwise it would be hashed twice
    // and the password would stop matching. An empty text is stored empty, which unsets the
    // password.
    QString guardado = valor;
    // A section password never reaches the file in the clear.
    if (esCodigoPassword(codigo) && !valor.isEmpty() && !PasswordHash::esHash(valor)) {
        guardado = PasswordHash::Crear(valor);
        // An empty result means no hash could be made. Leaving now keeps both the row and the
        // loaded value as they were.
        if (guardado.isEmpty()) {
            ControlErrores::ManejoErrores(db::err::kEngine,
                                          QStringLiteral("No se pudo proteger la contraseña: el sistema no dio "
                                                         "datos aleatorios."),
                                          QStringLiteral("GuardarParametro"), kModulo);
            return false;
        }
    }
    // guardar remembers the text it wrote, so the loaded value of a password is the hash and not
    // what was typed.
    return GuardarParametro(nombre, guardado);
}

bool CParametrosVarios::GuardarParametro(const QString& nombre, const QString& valor)
{
    return guardar(QStringLiteral("GuardarParametro"), nombre, valor);
}

bool CParametrosVarios::Existe(db::Connection& c, const QString& nombre)
{
    // Selecting the constant 1 instead of Valor makes a row whose Valor is NULL count as existing;
    // Leer cannot tell that row from a missing one.
    return !c.scalar(QStringLiteral("SELECT 1 FROM ParametrosVarios WHERE Nombre = ?"), {nombre}).isNull();
}

QVariant CParametrosVarios::Leer(db::Connection& c, const QString& nombre)
{
    return c.scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = ?"), {nombre});
}

QVariantList CParametrosVarios::Valores(db::Connection& c, const QString& nombre)
{
    // Each row adds an entry even when its Valor is NULL, so the list's size is the number of rows
    // and an empty list means the name has none.
    QVariantList v;
    db::Statement st = c.prepare(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = ?"));
    st.bindAll({nombre});
    while (st.next())
        v << st.value(0);
    return v;
}

QString CParametrosVarios::Texto(db::Connection& c, const QString& nombre, const QString& porDefecto)
{
    const QString v = leerTexto(c, nombre);
    // Only an empty text takes the default. Blanks are kept as stored, so " " is returned as it
    // is, unlike in the number, date and boolean readers.
    return v.isEmpty() ? porDefecto : v;
}

std::optional<double> CParametrosVarios::Numero(db::Connection& c, const QString& nombre)
{
    return comoNumero(leerTexto(c, nombre));
}

double CParametrosVarios::Numero(db::Connection& c, const QString& nombre, double porDefecto)
{
    // A stored "0" is a value and gives 0; the default stands in only for a missing or unreadable
    // one.
    return Numero(c, nombre).value_or(porDefecto);
}

std::optional<qint64> CParametrosVarios::Entero(db::Connection& c, const QString& nombre)
{
    return comoEntero(leerTexto(c, nombre));
}

qint64 CParametrosVarios::Entero(db::Connection& c, const QString& nombre, qint64 porDefecto)
{
    return Entero(c, nombre).value_or(porDefecto);
}

std::optional<QDate> CParametrosVarios::Fecha(db::Connection& c, const QString& nombre)
{
    return comoFecha(leerTexto(c, nombre));
}

bool CParametrosVarios::Booleano(db::Connection& c, const QString& nombre, bool porDefecto)
{
    return comoBooleano(leerTexto(c, nombre)).value_or(porDefecto);
}

QDate CParametrosVarios::Creado(db::Connection& c, const QString& nombre)
{
    // date() cuts the time off Creado so that the text fits the strict format. A missing row gives
    // an empty text, which parses to an invalid QDate.
    return QDate::fromString(
        c.scalar(QStringLiteral("SELECT date(Creado) FROM ParametrosVarios WHERE Nombre = ?"), {nombre}).toString(),
        QStringLiteral("yyyy-MM-dd"));
}

void CParametrosVarios::Escribir(db::Connection& c, const QString& nombre, const QVariant& valor)
{
    escribir(c, kTabla, nombre, valor);
}

void CParametrosVarios::Quitar(db::Connection& c, const QString& nombre)
{
    // The filter is the name alone, so duplicate rows go too. An object that loaded the setting
    // keeps its old value.
    EscritorTabla::Borrar(c, QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = ?"), {nombre});
}

void CParametrosVarios::Reemplazar(db::Connection& c, const QString& nombre, const QVariant& valor)
{
    reemplazarFila(c, kTabla, nombre, valor);
}

bool CParametrosVarios::ReemplazarParametro(const QString& procedimiento, const ajustes::Ajuste& a, const QString& valor,
                                            const QString& modulo)
{
    // The true asks guardar to delete the name's rows and add a new one instead of updating in
    // place, so Creado becomes the day of this save.
    return guardar(procedimiento, a.nombre(), valor, true, modulo);
}

QString CParametrosVarios::Texto(const QString& nombre, const QString& porDefecto) const
{
    const QString v = Valor(nombre);
    return v.isEmpty() ? porDefecto : v;
}

std::optional<double> CParametrosVarios::Numero(const QString& nombre) const { return comoNumero(Valor(nombre)); }

double CParametrosVarios::Numero(const QString& nombre, double porDefecto) const
{
    return Numero(nombre).value_or(porDefecto);
}

std::optional<qint64> CParametrosVarios::Entero(const QString& nombre) const { return comoEntero(Valor(nombre)); }

qint64 CParametrosVarios::Entero(const QString& nombre, qint64 porDefecto) const
{
    return Entero(nombre).value_or(porDefecto);
}

std::optional<QDate> CParametrosVarios::Fecha(const QString& nombre) const { return comoFecha(Valor(nombre)); }

bool CParametrosVarios::Booleano(const QString& nombre, bool porDefecto) const
{
    return comoBooleano(Valor(nombre)).value_or(porDefecto);
}

bool CParametrosVarios::VerificarPassword(int codigo, const QString& escrito)
{
    const QString nombre = NombrePorCodigo(codigo);
    if (!esCodigoPassword(codigo))
        return false;
    const QString almacenado = Valor(nombre);
    // The empty test comes first so that an unset password refuses everything, even an empty typed
    // text.
    if (almacenado.isEmpty() || !PasswordHash::Verificar(escrito, almacenado))
        return false;
    // Done only after a match, when the typed text is known to be the password. The result of the
    // save is ignored on purpose: a failed write must not refuse a correct password, and the next
    // successful check tries again.
    if (PasswordHash::NecesitaActualizar(almacenado))
        GuardarParametro(codigo, escrito);  // a value in the clear becomes a hash
    return true;
}

QString CParametrosVarios::PasswordContabilidad() const { return Valor(ajustes::finca::PasswordContabilidad.nombre()); }

QString CParametrosVarios::PasswordEconomia() const { return Valor(ajustes::finca::PasswordEconomia.nombre()); }

// Not const, because the first read of an empty setting writes the catalogue default to the file.
QString CParametrosVarios::PeriodoCostoPromedio()
{
    const ajustes::Ajuste& a = ajustes::finca::PeriodoCostoPromedio;
    QString v = Valor(a.nombre());
    if (v.isEmpty()) {
        v = a.defecto();
        // A successful save has already updated the loaded value. After a failed one the default
        // is remembered by hand, so later calls on this object find it and do not repeat the write
        // and its error report.
        if (!GuardarParametro(kPeriodoCostoPromedio, v))
            recordar(a.nombre(), v);
    }
    return v;
}

// ---- The settings, one typed getter each ----

namespace {

// textoDe and numeroDe ignore the catalogue's default: a missing setting gives "" or nullopt. Only
// enteroDe falls back on defecto().
QString textoDe(db::Connection& c, const ajustes::Ajuste& a)
{
    return CParametrosVarios::Texto(c, a.nombre());
}
std::optional<double> numeroDe(db::Connection& c, const ajustes::Ajuste& a)
{
    return CParametrosVarios::Numero(c, a.nombre());
}
int enteroDe(db::Connection& c, const ajustes::Ajuste& a)
{
    const auto n = numeroDe(c, a);
    // Reading through a double accepts what Entero refuses: "53,6" gives 54, and "2.5" gives 2
    // where "3.5" gives 4.
    return n ? int(std::nearbyint(*n)) : a.defecto().toInt();  // halves to even
}
bool siDe(db::Connection& c, const ajustes::Ajuste& a)
{
    // Exact match, stricter than Booleano: "si", " SI" and "1" all read as off.
    return textoDe(c, a) == QLatin1String("SI");
}
// The switch is on for the stored value "1" alone.
bool unoDe(db::Connection& c, const ajustes::Ajuste& a)
{
    return textoDe(c, a) == QLatin1String("1");
}

}  // namespace

// The numeric getters from here on return nullopt for a missing or unreadable setting, which
// callers can tell apart from a stored 0.
std::optional<double> CParametrosVarios::DiasGestacion(db::Connection& c) { return numeroDe(c, ajustes::finca::DiasGestacion); }
std::optional<double> CParametrosVarios::MargenPesoAjustado(db::Connection& c) { return numeroDe(c, ajustes::finca::MargenPesoAjustado); }
std::optional<double> CParametrosVarios::PesoNacimientoMachos(db::Connection& c) { return numeroDe(c, ajustes::finca::PesoNacimientoMachos); }
std::optional<double> CParametrosVarios::PesoNacimientoHembras(db::Connection& c) { return numeroDe(c, ajustes::finca::PesoNacimientoHembras); }
std::optional<double> CParametrosVarios::DiasPrimerPeso(db::Connection& c) { return numeroDe(c, ajustes::finca::DiasPrimerPeso); }
std::optional<double> CParametrosVarios::PDefectoMachos(db::Connection& c) { return numeroDe(c, ajustes::finca::PDefectoMachos); }
std::optional<double> CParametrosVarios::PDefectoHembras(db::Connection& c) { return numeroDe(c, ajustes::finca::PDefectoHembras); }
std::optional<double> CParametrosVarios::EdadAjustePeso(db::Connection& c) { return numeroDe(c, ajustes::finca::EdadAjustePeso); }
std::optional<double> CParametrosVarios::EdadAptaNovillas(db::Connection& c) { return numeroDe(c, ajustes::finca::EdadAptaNovillas); }
std::optional<double> CParametrosVarios::CostoProdLitro(db::Connection& c) { return numeroDe(c, ajustes::finca::CostoProdLitro); }
std::optional<double> CParametrosVarios::PrecioVentaLitro(db::Connection& c) { return numeroDe(c, ajustes::finca::PrecioVentaLitro); }
std::optional<double> CParametrosVarios::CostoProdKgCarne(db::Connection& c) { return numeroDe(c, ajustes::finca::CostoProdKgCarne); }
std::optional<double> CParametrosVarios::PrecioVentaKgCarne(db::Connection& c) { return numeroDe(c, ajustes::finca::PrecioVentaKgCarne); }
QString CParametrosVarios::RegistrarReabsorcionAutomatico(db::Connection& c) { return textoDe(c, ajustes::finca::RegistrarReabsorcionAutomatico); }
QString CParametrosVarios::RegistrarAbortoAutomatico(db::Connection& c) { return textoDe(c, ajustes::finca::RegistrarAbortoAutomatico); }

std::optional<qint64> CParametrosVarios::TipoIdentificacion(db::Connection& c)
{
    // Read as a strict whole number, so an identifier is never rounded: "2.5" gives nullopt, not
    // 2.
    return Entero(c, ajustes::finca::TipoIdentificacion.nombre());
}
std::optional<qint64> CParametrosVarios::IdentificacionAlterna(db::Connection& c)
{
    return Entero(c, ajustes::finca::IdentificacionAlterna.nombre());
}
bool CParametrosVarios::PonerPrefijos(db::Connection& c) { return unoDe(c, ajustes::finca::PonerPrefijos); }

bool CParametrosVarios::GrabarMovimientosKardex(db::Connection& c) { return siDe(c, ajustes::finca::GrabarMovimientosKardex); }
bool CParametrosVarios::UsuarioKardex(db::Connection& c) { return siDe(c, ajustes::finca::UsuarioKardex); }
bool CParametrosVarios::SemenEnKardex(db::Connection& c) { return siDe(c, ajustes::finca::SemenEnKardex); }
bool CParametrosVarios::EmbrionesEnKardex(db::Connection& c) { return siDe(c, ajustes::finca::EmbrionesEnKardex); }
QString CParametrosVarios::ServidorCorreoInsumo(db::Connection& c) { return textoDe(c, ajustes::finca::ServidorCorreoInsumo).trimmed(); }
QString CParametrosVarios::UsuarioCorreoInsumo(db::Connection& c) { return textoDe(c, ajustes::finca::UsuarioCorreoInsumo).trimmed(); }
// Not trimmed, unlike the server and user above, since a leading or trailing blank may be part of
// a password.
QString CParametrosVarios::PasswordCorreoInsumo(db::Connection& c) { return textoDe(c, ajustes::finca::PasswordCorreoInsumo); }
int CParametrosVarios::DiasCorreoLimiteInsumo(db::Connection& c) { return enteroDe(c, ajustes::finca::DiasCorreoLimiteInsumo); }

QString CParametrosVarios::Imagen(db::Connection& c) { return textoDe(c, ajustes::finca::Imagen); }
QString CParametrosVarios::TextoTitulo(db::Connection& c) { return textoDe(c, ajustes::finca::TextoTitulo); }
QString CParametrosVarios::VerEncabezados(db::Connection& c)
{
    // Compared as stored: " 1" is no choice of the tab, so both are shown.
    const QString v = textoDe(c, ajustes::finca::VerEncabezados);
    // Only an empty text takes the default; any other text is returned as stored, and the caller
    // decides what an unknown one means.
    return v.isEmpty() ? ajustes::finca::VerEncabezados.defecto() : v;
}
int CParametrosVarios::FilasPorListado(db::Connection& c) { return enteroDe(c, ajustes::finca::FilasPorListado); }
QString CParametrosVarios::Valorizacion(db::Connection& c) { return textoDe(c, ajustes::finca::Valorizacion); }

int CParametrosVarios::TiempoEsperaSensor(db::Connection& c)
{
    // A short integer of minutes: a value out of its range is no limit read.
    const auto n = numeroDe(c, ajustes::finca::TiempoEsperaSensor);
    // The 0 is only a filler for a missing value; the test of n below keeps it from being
    // returned.
    const double r = n ? std::nearbyint(*n) : 0;
    // The range is tested on the rounded number and before the cast, since casting a double that
    // does not fit an int is undefined. 32767.4 rounds to 32767 and is taken; 32767.5 rounds to
    // 32768 and gives the default.
    return n && r >= -32768 && r <= 32767 ? int(r) : ajustes::finca::TiempoEsperaSensor.defecto().toInt();
}
QString CParametrosVarios::PuertoSensor(db::Connection& c) { return textoDe(c, ajustes::finca::PuertoSensor).trimmed(); }
QString CParametrosVarios::PuertoBascula(db::Connection& c) { return textoDe(c, ajustes::finca::PuertoBascula).trimmed(); }
bool CParametrosVarios::MapaAlIniciarPrograma(db::Connection& c)
{
    // Only the text "1" opens the map: "2", "-1" or " 1" do not.
    return leerTexto(c, ajustes::finca::MapaAlIniciarPrograma.nombre()) == QLatin1String("1");
}
std::optional<double> CParametrosVarios::ZoomPotrero(db::Connection& c) { return numeroDe(c, ajustes::finca::ZoomPotrero); }

QString CParametrosVarios::ConstruccionBase(db::Connection& c) { return textoDe(c, ajustes::finca::ConstruccionBase).trimmed(); }
std::optional<QDate> CParametrosVarios::FechaUltimaCopiaExterna(db::Connection& c)
{
    // Nullopt covers a missing row as well as a text that is no date.
    return Fecha(c, ajustes::finca::FechaUltimaCopiaExterna.nombre());
}
QString CParametrosVarios::URLMultifinca(db::Connection& c) { return textoDe(c, ajustes::finca::URLMultifinca).trimmed(); }
