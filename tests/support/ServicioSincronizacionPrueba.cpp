#include "ServicioSincronizacionPrueba.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

ServicioSincronizacionPrueba::ServicioSincronizacionPrueba(QString usuario, QString clave, int version)
    : m_usuario(std::move(usuario)),
      m_clave(std::move(clave)),
      m_version(version),
      m_servidor([this](const ServidorHttpPrueba::Peticion& p) { return atender(p); })
{
    m_servidor.setAnticipo([this](const ServidorHttpPrueba::Peticion& p) { return anticipar(p); });
}

namespace {

using Falla = ServidorHttpPrueba::Falla;

struct Cronometro {
    std::atomic<qint64>& total;
    QElapsedTimer t;
    explicit Cronometro(std::atomic<qint64>& x) : total(x) { t.start(); }
    ~Cronometro() { total += t.nsecsElapsed(); }
};

// A JSON array that comes in pieces, cut into its objects, each parsed as
// it closes: whether all of it was one array of objects.
struct Partidor {
    QByteArray objeto;
    int profundidad = 0;
    bool enTexto = false, escape = false, empezado = false, terminado = false, valido = true;

    void agregar(QByteArrayView trozo)
    {
        for (const char c : trozo) {
            if (!valido)
                return;
            if (profundidad == 0 && !enTexto) {
                if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
                    continue;
                if (!empezado) {
                    empezado = true;
                    valido = c == '[';
                    continue;
                }
                if (terminado || c == ',')
                    valido = !terminado;
                else if (c == ']')
                    terminado = true;
                else
                    valido = c == '{';
                if (c != '{')
                    continue;
            }
            objeto += c;
            if (enTexto) {
                if (escape)
                    escape = false;
                else if (c == '\\')
                    escape = true;
                else if (c == '"')
                    enTexto = false;
            } else if (c == '"') {
                enTexto = true;
            } else if (c == '{' || c == '[') {
                ++profundidad;
            } else if ((c == '}' || c == ']') && --profundidad == 0) {
                valido = QJsonDocument::fromJson(objeto).isObject();
                objeto.clear();
            }
        }
    }
    bool entero() const { return valido && terminado; }
};

thread_local Partidor t_partidor;

}  // namespace

void ServicioSincronizacionPrueba::setSinGuardar(bool sinGuardar)
{
    m_sinGuardar = sinGuardar;
    if (!sinGuardar) {
        m_servidor.setReceptor({});
        return;
    }
    // Each session thread holds one request at a time.
    m_servidor.setReceptor([this](const ServidorHttpPrueba::Peticion&, QByteArrayView trozo, bool fin) {
        Cronometro cronometro(m_nsAtendiendo);
        if (!fin)
            t_partidor.agregar(trozo);
    });
}

QString ServicioSincronizacionPrueba::recursoDe(const ServidorHttpPrueba::Peticion& p)
{
    const QByteArray ruta = p.rutaSinConsulta();
    return QString::fromUtf8(ruta.mid(ruta.lastIndexOf('/') + 1));
}

std::optional<ServidorHttpPrueba::Respuesta> ServicioSincronizacionPrueba::anticipar(const ServidorHttpPrueba::Peticion& p)
{
    t_partidor = Partidor{};
    std::lock_guard<std::mutex> l(m_mutex);
    auto programada = m_programadas.find({p.metodo, recursoDe(p)});
    if (programada == m_programadas.end() || programada->second.empty())
        return std::nullopt;
    const Falla f = programada->second.front().falla;
    if (f != Falla::CortarPeticion && f != Falla::ResponderAntes)
        return std::nullopt;
    ServidorHttpPrueba::Respuesta r = programada->second.front();
    programada->second.pop_front();
    return r;
}

int ServicioSincronizacionPrueba::version() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_version;
}

void ServicioSincronizacionPrueba::setVersion(int v)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_version = v;
}

QString ServicioSincronizacionPrueba::guidDe(const QJsonObject& o, const QString& recurso)
{
    // The object's own GUID is named after its resource (guidPesaje), else
    // it comes first (guidEconomia, guidRegistro, ...); the members are
    // sorted, so a reference (guidAnimal) may come before it.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key().compare(QLatin1String("guid") + recurso, Qt::CaseInsensitive) == 0)
            return it.value().toString().toUpper();
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key().startsWith(QLatin1String("guid")))
            return it.value().toString().toUpper();
    return {};
}

void ServicioSincronizacionPrueba::poner(const QString& recurso, const QJsonObject& objeto, int version, bool eliminado)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_datos[recurso][guidDe(objeto, recurso)] = {objeto, version, eliminado};
}

std::map<QString, QJsonObject> ServicioSincronizacionPrueba::objetos(const QString& recurso) const
{
    std::lock_guard<std::mutex> l(m_mutex);
    std::map<QString, QJsonObject> r;
    const auto it = m_datos.find(recurso);
    if (it != m_datos.end())
        for (const auto& [guid, g] : it->second)
            if (!g.eliminado)
                r[guid] = g.objeto;
    return r;
}

void ServicioSincronizacionPrueba::programar(const QByteArray& metodo, const QString& recurso,
                                             ServidorHttpPrueba::Respuesta r)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_programadas[{metodo, recurso}].push_back(std::move(r));
}

QStringList ServicioSincronizacionPrueba::resumen() const
{
    QStringList r;
    for (const auto& p : peticiones())
        r << QString::fromLatin1(p.metodo + ' ' + p.ruta.mid(p.ruta.indexOf("/rest/") + 6));
    return r;
}

ServidorHttpPrueba::Respuesta ServicioSincronizacionPrueba::atender(const ServidorHttpPrueba::Peticion& p)
{
    using R = ServidorHttpPrueba::Respuesta;
    Cronometro cronometro(m_nsAtendiendo);
    const QString recurso = recursoDe(p);
    std::lock_guard<std::mutex> l(m_mutex);
    auto programada = m_programadas.find({p.metodo, recurso});
    if (programada != m_programadas.end() && !programada->second.empty()) {
        R r = programada->second.front();
        programada->second.pop_front();
        return r;
    }
    const QByteArray esperada =
        "Basic " + (m_usuario.toLatin1() + ':' + m_clave.toLatin1()).toBase64();
    if (p.cabecera("authorization") != esperada)
        return R{401, "{\"mensaje\":\"Credenciales no validas\"}"};
    if (p.metodo == "GET" && recurso == QLatin1String("autenticacion"))
        return R{200, "{\"versionActual\": " + QByteArray::number(m_version) + "}"};
    if (p.metodo == "GET") {
        const QUrlQuery q(QString::fromUtf8(p.ruta.mid(p.ruta.indexOf('?') + 1)));
        const int desde = q.queryItemValue(QStringLiteral("versionDesde")).toInt();
        const int hasta = q.queryItemValue(QStringLiteral("versionActual")).toInt();
        QJsonArray a;
        for (const auto& [guid, g] : m_datos[recurso]) {
            if (g.version <= desde || g.version > hasta)
                continue;
            QJsonObject o = g.objeto;
            o[QStringLiteral("eliminado")] = g.eliminado;
            a.append(o);
        }
        return R{200, QJsonDocument(a).toJson(QJsonDocument::Compact)};
    }
    if (m_sinGuardar) {
        if (!t_partidor.entero())
            return R{400, "{\"mensaje\":\"cuerpo no valido\"}"};
        ++m_version;
        return R{p.metodo == "PATCH" ? 200 : 201, {}};
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(p.cuerpo, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return R{400, "{\"mensaje\":\"cuerpo no valido\"}"};
    ++m_version;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        const QString guid = guidDe(o, recurso);
        if (p.metodo == "PATCH") {
            Guardado& g = m_datos[recurso][guid];
            g.eliminado = true;
            g.version = m_version;
        } else {
            m_datos[recurso][guid] = {o, m_version, false};
        }
    }
    return R{p.metodo == "PATCH" ? 200 : 201, {}};
}
