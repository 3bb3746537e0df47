/*
 * Turns typed texts into stored settings, and back, for the small parameter pages. Where a text
 * has a rule, it is checked before the write, and a refusal shows a box. Names and ages go
 * straight to Categorias; the other values go through CParametrosVarios or AjustesFinca. Two pages
 * pass values by position, so the order of ParametrosProductividad::Claves and
 * ParametrosDispositivos::Velocidades is part of their contract with the caller.
 */
#include "settings/ParametrosPaginas.h"

#include "core/CatalogoAjustes.h"
#include "settings/AjustesFinca.h"

#include "core/basFunciones.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/EscritorTabla.h"
#include "core/LectorNumero.h"
#include "core/basDatos.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QString kModulo = QStringLiteral("frmParametros");

// A typed setting: empty, or a number the box allows; else the box says why.
bool numeroTecleado(const QString& texto, const QString& campo, const LectorNumero::Opciones& o, const QString& titulo)
{
    // Two results pass: a number the options allow, or nothing typed. Any other text gets the
    // reader's own message, built around `campo`.
    const LectorNumero::Lectura l = LectorNumero::Leer(texto, o);
    if (l || l.vacia())
        return true;
    Dialogos::MsgBox(LectorNumero::Mensaje(l, texto, campo), Dialogos::vbOKOnly | Dialogos::vbExclamation, titulo);
    return false;
}

bool enteroPositivo(const QString& texto)
{
    // The pattern takes digits with blanks around them, so "1.5" and "-3" fail here and "0" fails
    // the comparison. Digits too many for a 64-bit integer make toLongLong answer 0, so they are
    // refused as well.
    static const QRegularExpression entero(QStringLiteral("^\\s*\\d+\\s*$"));
    return entero.match(texto).hasMatch() && texto.trimmed().toLongLong() > 0;
}

}  // namespace

// ---- Categories -------------------------------------------------------------

QList<ParametrosCategorias::Fila> ParametrosCategorias::Cargar()
{
    QList<Fila> filas;
    auto c = basFunciones::ConexionFinca();
    db::Statement st = c->prepare(QStringLiteral("SELECT IDCategoria, Nombre, Maxima FROM Categorias WHERE IDCategoria BETWEEN 1 AND 10 "
                                                 "ORDER BY IDCategoria"));
    while (st.next()) {
        Fila f;
        f.id = st.value(0).toInt();
        f.nombre = st.value(1).toString();
        // Categories 7 to 10 come back with an empty maxima even when their row has one, and so
        // does a NULL limit.
        if (f.id <= 6 && !st.value(2).isNull())
            f.maxima = QString::number(st.value(2).toDouble(), 'g', 15);
        filas.append(f);
    }
    return filas;
}

namespace {

// Each box's leave is its own handler: categories alternate female (odd) and
// male (even), txtH1, txtM1, txtH2, … and txtEdadH1, txtEdadM1, ….
QString cajaCategoria(const char* prefijo, int idCategoria)
{
    // Each female and male pair shares a number: 3 gives H and (3 + 1) / 2 = 2, 4 gives M and 5 /
    // 2 = 2, so their ages report as txtEdadH2_Validate and txtEdadM2_Validate.
    return QStringLiteral("%1%2%3_Validate")
        .arg(QString::fromLatin1(prefijo), idCategoria % 2 ? QStringLiteral("H") : QStringLiteral("M"))
        .arg((idCategoria + 1) / 2);
}

}  // namespace

bool ParametrosCategorias::GuardarNombre(int idCategoria, const QString& texto)
{
    // Trim serves only the check for blanks; the update writes the name with its outer spaces.
    if (basFunciones::Trim(texto).isEmpty()) {
        Dialogos::MsgBox(QStringLiteral("Nombre no válido"), Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Categorías"));
        return false;
    }
    return AtraparErrores(cajaCategoria("txt", idCategoria), kModulo, [&] {
        EscritorTabla::Actualizar(*basFunciones::ConexionFinca(), QStringLiteral("Categorias"), {{QStringLiteral("Nombre"), texto}},
                                  QStringLiteral("IDCategoria = ?"), {idCategoria});
    });
}

bool ParametrosCategorias::GuardarEdad(int idCategoria, const QString& texto)
{
    const auto edad = LectorNumero::Numero(texto);
    if (!edad) {
        Dialogos::MsgBox(QStringLiteral("Edad no válida"), Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Categorías"));
        return false;
    }
    return AtraparErrores(cajaCategoria("txtEdad", idCategoria), kModulo, [&] {
        EscritorTabla::Actualizar(*basFunciones::ConexionFinca(), QStringLiteral("Categorias"), {{QStringLiteral("Maxima"), *edad}},
                                  QStringLiteral("IDCategoria = ?"), {idCategoria});
    });
}

// ---- Zootechnical constants -----------------------------------------------------

const QStringList& ParametrosIndices::Claves()
{
    // Guardar accepts only these keys, so a new constant needs an entry here and its box in kCajas
    // there.
    static const QStringList claves{ajustes::finca::DiasGestacion.nombre(), ajustes::finca::PesoNacimientoMachos.nombre(),
                                    ajustes::finca::PesoNacimientoHembras.nombre(), ajustes::finca::DiasPrimerPeso.nombre(),
                                    ajustes::finca::EdadDestete.nombre()};
    return claves;
}

QString ParametrosIndices::Cargar(const QString& clave)
{
    return CParametrosVarios::Texto(*basFunciones::ConexionFinca(), clave);
}

bool ParametrosIndices::Guardar(const QString& clave, const QString& texto, const QString& campo)
{
    if (!Claves().contains(clave))
        return false;
    // No range and no whole-number rule: any number, of either sign, is
    // stored as typed, and each reader takes it to whole days its own way.
    if (!numeroTecleado(texto, campo.isEmpty() ? clave : campo, {}, QStringLiteral("Índices")))
        return false;
    // Each box's leave is its own trap.
    static const QHash<QString, QString> kCajas{
        {ajustes::finca::DiasGestacion.nombre(), QStringLiteral("txtDiasGestacion")},
        {ajustes::finca::PesoNacimientoMachos.nombre(), QStringLiteral("txtPesoNacimientoMachos")},
        {ajustes::finca::PesoNacimientoHembras.nombre(), QStringLiteral("txtPesoNacimientoHembras")},
        {ajustes::finca::DiasPrimerPeso.nombre(), QStringLiteral("TxtEdadPredeterminada")},
        {ajustes::finca::EdadDestete.nombre(), QStringLiteral("TxtEdadDestete")}};
    // The hash covers the same five keys as Claves; a key left out of it would pass plain
    // "_Validate" as the routine's name.
    return CParametrosVarios::Instancia().GuardarParametro(kCajas.value(clave) + QStringLiteral("_Validate"), kModulo, clave, texto);
}

// ---- Productivity ----------------------------------------------------------------

const std::array<const ajustes::Ajuste*, 7>& ParametrosProductividad::Claves()
{
    namespace f = ajustes::finca;
    // The position links a setting to its box: Cargar and Grabar index their arrays with it, so a
    // change of order here must be matched by the page.
    static const std::array<const ajustes::Ajuste*, 7> claves{&f::EdadAjustePeso,     &f::CostoProdLitro,
                                                              &f::PrecioVentaLitro,   &f::CostoProdKgCarne,
                                                              &f::PrecioVentaKgCarne, &f::EdadAptaNovillas,
                                                              &f::MargenPesoAjustado};
    return claves;
}

// Works in two steps: it reads the seven rows, each under its own trap, and notes the missing
// ones, then adds those in a single save. A value that was not read comes back as an empty text,
// so the caller needs `leidos` to tell it from a setting stored empty.
std::array<QString, 7> ParametrosProductividad::Cargar(std::array<bool, 7>* leidos)
{
    const QString rutina = QStringLiteral("CargarProductividad");
    std::array<QString, 7> valores;
    std::array<bool, 7> hecho{};
    QList<std::pair<QString, QString>> faltan;
    QList<int> posFaltan;
    auto c = basFunciones::ConexionFinca();
    // Each row is a step of the load's trap: going on leaves that box as it
    // stands; leaving ends the load there, with no missing row added.
    for (int i = 0; i < 7; ++i) {
        const ajustes::Ajuste& k = *Claves()[i];
        bool existe = false;
        QString texto;
        const ResultadoPaso r = AtraparErrores(rutina, kModulo, [&] {
            // Existence is asked apart from the text because a row may hold an empty value, which
            // must be shown and not replaced by the default.
            existe = CParametrosVarios::Existe(*c, k);
            texto = existe ? CParametrosVarios::Texto(*c, k) : QString();
        });
        if (!r.siguio()) {
            if (leidos)
                *leidos = hecho;
            return valores;
        }
        if (!r)
            continue;
        if (existe) {
            valores[i] = texto;
            hecho[i] = true;
        } else {
            // The two lists grow together: with settings 2 and 5 missing, posFaltan is {2, 5}, and
            // the loop below puts faltan[0] in valores[2] and faltan[1] in valores[5].
            faltan.append({k.nombre(), ajustes::finca::AlAgregar(k)});
            posFaltan.append(i);
        }
    }
    // The added values count as read only once they are saved; after a failed save they stay
    // unmarked and empty.
    if (!faltan.isEmpty() && AjustesFinca::Guardar(rutina, faltan))
        for (qsizetype j = 0; j < posFaltan.size(); ++j) {
            valores[posFaltan[j]] = faltan[j].second;
            hecho[posFaltan[j]] = true;
        }
    if (leidos)
        *leidos = hecho;
    return valores;
}

bool ParametrosProductividad::Grabar(const std::array<QString, 7>& valores, const std::array<QString, 7>& campos,
                                     bool* rechazado)
{
    if (rechazado)
        *rechazado = false;
    // All seven are checked before the list is built, so a bad seventh value also keeps the first
    // six from being written.
    for (int i = 0; i < 7; ++i)
        if (!numeroTecleado(valores[i], campos[i].isEmpty() ? Claves()[i]->nombre() : campos[i], {},
                            QStringLiteral("Productividad"))) {
            if (rechazado)
                *rechazado = true;
            return false;
        }
    QList<std::pair<QString, QString>> ajustes;
    for (int i = 0; i < 7; ++i)
        ajustes.append({Claves()[i]->nombre(), valores[i]});
    return AjustesFinca::Guardar(QStringLiteral("GrabarProductividad"), ajustes);
}

// ---- Other parameters and accounting ---------------------------------------------------

std::array<QString, 2> ParametrosOtros::CargarOtros()
{
    // No trap of its own: a row that cannot be added is the tab's failure.
    const QStringList v = AjustesFinca::LeerOAgregar(QString(), {{ajustes::finca::CorreoPrincipalIlvo.nombre(), QString()},
                                                                       {ajustes::finca::CorreoSecundarioIlvo.nombre(), QString()}});
    return {v.value(0), v.value(1)};
}

bool ParametrosOtros::GrabarOtros(const QString& principal, const QString& secundario)
{
    return AjustesFinca::Guardar(QStringLiteral("GrabarOtros"), {{ajustes::finca::CorreoPrincipalIlvo.nombre(), principal},
                                                           {ajustes::finca::CorreoSecundarioIlvo.nombre(), secundario}});
}

QString ParametrosOtros::AlistarKardex()
{
    return CParametrosVarios::Instancia().PeriodoCostoPromedio();
}

bool ParametrosOtros::GuardarContabilidad(const QString& texto)
{
    // Blanks alone pass as empty, and the trimmed text is what gets stored: " 6 " becomes "6". "0"
    // and "1.5" are refused.
    if (!texto.trimmed().isEmpty() && !enteroPositivo(texto)) {
        Dialogos::MsgBox(QStringLiteral("El período para costo promedio insumos debe ser un número entero de meses mayor que cero."),
                         Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Contabilidad"));
        return false;
    }
    return CParametrosVarios::Instancia().GuardarParametro(CParametrosVarios::kPeriodoCostoPromedio, texto.trimmed());
}

// ---- Device ports ----------------------------------------------------------------------

const QStringList& ParametrosDispositivos::Velocidades()
{
    // Estado keeps a speed as a position in this list, and 3 is the fallback in Cargar, so a
    // change to the entries must keep "9600" at 3.
    static const QStringList v{QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("7200"),   QStringLiteral("9600"),
                               QStringLiteral("14400"), QStringLiteral("19200"), QStringLiteral("38400"),  QStringLiteral("57600"),
                               QStringLiteral("115200"), QStringLiteral("128000")};
    return v;
}

ParametrosDispositivos::Estado ParametrosDispositivos::Cargar(std::optional<db::Error>* fallo)
{
    Estado e;
    // The loader has no trap of its own: a row that cannot be added ends the
    // load through the tab's. Each setting is read, added when missing and
    // checked before the next: a port the list cannot show stops the load
    // before the later rows are added.
    const auto leer = [](const ajustes::Ajuste& clave, const QString& porDefecto) {
        return AjustesFinca::LeerOAgregar(QString(), {{clave.nombre(), porDefecto}}).value(0);
    };
    // An empty value is no port; any other must be a place of the list.
    auto puerto = [](const QString& t) {
        // For example, "7" and " 7 " give 7, "COM3" or a text of blanks fails as a type mismatch,
        // and "101" as an invalid property value. "0" is accepted and gives the same result as
        // empty.
        if (t.isEmpty())
            return 0;
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        if (!ok)
            throw db::Error(ControlErrores::Err::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
        if (n < 0 || n > 100)
            throw db::Error(ControlErrores::Err::ValorPropiedadNoValido, QStringLiteral("El valor de la propiedad no es válido"));
        return n;
    };
    try {
        // The sensor's port is assigned before the scale's is read, so when the scale's fails, `e`
        // returns with the sensor's port, an empty idle time and both speeds at 3.
        e.puertoSensor = puerto(leer(ajustes::finca::PuertoSensor, QString()));
        e.puertoBascula = puerto(leer(ajustes::finca::PuertoBascula, QString()));
    } catch (const db::Error& error) {
        // `fallo` is written only on failure and left alone on success, so the caller should pass
        // it empty. The reads after this block are outside the try: an error they throw goes to
        // the caller even with `fallo` given.
        if (!fallo)
            throw;
        *fallo = error;
        return e;
    }
    e.tiempoEspera = leer(ajustes::finca::TiempoEsperaSensor, ajustes::finca::TiempoEsperaSensor.defecto());
    // A speed the list lacks gives -1 from indexOf and falls back to 3.
    const int s = Velocidades().indexOf(QString::number(basDatos::LeerVelocidadSensor()));
    const int b = Velocidades().indexOf(QString::number(basDatos::LeerVelocidadBascula()));
    e.velocidadSensor = s >= 0 ? s : 3;
    e.velocidadBascula = b >= 0 ? b : 3;
    return e;
}

bool ParametrosDispositivos::Aplicar(const Estado& e)
{
    // Two ports at 0 are equal but pass, since 0 is no port: 4 and 4 are refused, while 4 and 0 go
    // on.
    if ((e.puertoSensor > 0 || e.puertoBascula > 0) && e.puertoSensor == e.puertoBascula) {
        Dialogos::MsgBox(QStringLiteral("No se puede configurar el mismo puerto para los dos sensores."), Dialogos::vbOKOnly);
        return false;
    }
    QList<std::pair<QString, QString>> ajustes;
    // A port of 0 adds no entry, so this save leaves the stored port as it was.
    if (e.puertoSensor > 0)
        ajustes.append({ajustes::finca::PuertoSensor.nombre(), QString::number(e.puertoSensor)});
    if (e.puertoBascula > 0)
        ajustes.append({ajustes::finca::PuertoBascula.nombre(), QString::number(e.puertoBascula)});
    // Any number: 0 or less is a reader that never asks to reconnect.
    if (LectorNumero::Leer(e.tiempoEspera))
        ajustes.append({ajustes::finca::TiempoEsperaSensor.nombre(), e.tiempoEspera});  // as typed
    else
        Dialogos::MsgBox(QStringLiteral("El tiempo de espera del lector de microchip configurado no es válido."), Dialogos::vbOKOnly);
    // A wait that is no number does not stop the save: after its box the ports and speeds are
    // still stored, and the earlier wait stays. value() takes the catalogue's default when a
    // speed's position is outside the list, such as -1.
    ajustes.append({ajustes::finca::VelocidadSensor.nombre(), Velocidades().value(e.velocidadSensor, ajustes::finca::VelocidadSensor.defecto())});
    ajustes.append({ajustes::finca::VelocidadBascula.nombre(), Velocidades().value(e.velocidadBascula, ajustes::finca::VelocidadBascula.defecto())});
    if (!AjustesFinca::Guardar(QStringLiteral("cmdAplicarPuertos_Click"), ajustes))
        return false;
    Dialogos::MsgBox(QStringLiteral("La configuración de puertos fue salvada correctamente."), Dialogos::vbOKOnly);
    return true;
}
