/*
 * Plays the server side of a synchronisation over HTTP: a GET returns the objects of a resource
 * within a range of versions, a write stores its array or marks it deleted, and an accepted write
 * raises the one version counter. A request meets anticipar first, which resets the thread's
 * splitter and may answer at once; its body then goes through the receptor, if one is set, and
 * atender gives the answer. Objects live in a map, in a database after setEnDisco, or nowhere
 * after setSinGuardar. m_mutex guards counter, store and programmed answers; terminarEnDisco and
 * leerDeDisco expect it already held.
 */
#include "ServicioSincronizacionPrueba.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"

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

// The server, declared last, stops its sessions before the store goes.
ServicioSincronizacionPrueba::~ServicioSincronizacionPrueba() = default;

namespace {

using Falla = ServidorHttpPrueba::Falla;

// Adds the time its scope took, in nanoseconds, to `total`, whichever return ends the scope. Where
// a lock is taken after it, the wait for that lock counts too. The total is atomic because several
// session threads add to it.
struct Cronometro {
    std::atomic<qint64>& total;
    QElapsedTimer t;
    explicit Cronometro(std::atomic<qint64>& x) : total(x) { t.start(); }
    ~Cronometro() { total += t.nsecsElapsed(); }
};

// The state of the body being read, one per session thread: anticipar resets it, the receptor
// feeds it and atender asks it whether the array came whole. All three must run on the same thread
// for one request.
thread_local ServicioSincronizacionPrueba::Partidor t_partidor;

}  // namespace

// Splits a JSON array into its objects as the bytes come, holding one object at a time, so a piece
// may end anywhere, even inside a text. With [{"a":"}"},{"b":[1]}] the first object ends at its
// second brace, since the first lies in a text, and alObjeto gets two objects. After the first
// error the rest is ignored.
void ServicioSincronizacionPrueba::Partidor::agregar(QByteArrayView trozo)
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
            // Once the array is closed, anything but blanks makes the body invalid; before that, a
            // comma only separates objects and is dropped.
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
            // Braces and brackets share one count: {"b":[1]} goes 1, 2, 1, 0, and the object is
            // complete at 0.
            ++profundidad;
        } else if ((c == '}' || c == ']') && --profundidad == 0) {
            const QJsonDocument d = QJsonDocument::fromJson(objeto);
            // The count does not tell a brace from a bracket, so a mismatched pair is caught here,
            // by the parser.
            valido = d.isObject();
            if (valido && alObjeto)
                alObjeto(d.object());
            objeto.clear();
        }
    }
}

// Writes are read and checked but their objects dropped, so only the version advances and a later
// GET does not show them. With false the receptor goes and atender parses the whole body from
// p.cuerpo.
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

// Moves the store to a database file. Objects already put in the map are not copied, so call it
// before poner. On a database error it returns false and the map stays in use.
bool ServicioSincronizacionPrueba::setEnDisco(const QString& archivo)
{
    db::OpenOptions o;
    o.journal = db::Journal::Rollback;
    o.cacheKiB = 8 * 1024;
    try {
        m_disco = db::Connection::openUnencrypted(archivo, o);
        // SQLite does not wait for the data to reach the disk: faster, at the price of a file that
        // may be damaged if the machine goes down.
        m_disco->execute(QStringLiteral("PRAGMA synchronous = OFF"));
        m_disco->execute(QStringLiteral("PRAGMA temp_store = FILE"));
        m_disco->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS objetos (recurso TEXT NOT NULL, guid TEXT NOT NULL, "
                                        "version INTEGER NOT NULL, eliminado INTEGER NOT NULL, texto TEXT NOT NULL, "
                                        "PRIMARY KEY (recurso, guid)) WITHOUT ROWID"));
    } catch (const db::Error&) {
        m_disco.reset();
        return false;
    }
    m_servidor.setReceptor([this](const ServidorHttpPrueba::Peticion&, QByteArrayView trozo, bool fin) {
        Cronometro cronometro(m_nsAtendiendo);
        if (!fin)
            t_partidor.agregar(trozo);
    });
    // A request cut halfway never reaches the commit in atender, so the rows its body already
    // wrote are rolled back here.
    m_servidor.setAlCortar([this](const ServidorHttpPrueba::Peticion&) {
        std::lock_guard<std::mutex> l(m_mutex);
        terminarEnDisco(false);
    });
    return true;
}

// Takes m_mutex itself, once per object, so whoever feeds the splitter must not hold it: a
// std::mutex cannot be locked twice by one thread.
void ServicioSincronizacionPrueba::guardarEnDisco(const QString& recurso, const QByteArray& metodo, const QJsonObject& o)
{
    // Timed as part of the receptor that reads the body.
    std::lock_guard<std::mutex> l(m_mutex);
    // The first object of a body opens the transaction; terminarEnDisco closes it once the fate of
    // the whole request is known.
    if (!m_escritura)
        m_escritura = std::make_unique<db::Transaction>(m_disco);
    const QString guid = guidDe(o, recurso);
    QJsonObject guardado = o;
    bool eliminado = false;
    if (metodo == "PATCH") {
        // Marked deleted: the object as it was, or none when it never came.
        const QVariant antes = m_disco->scalar(QStringLiteral("SELECT texto FROM objetos WHERE recurso = ? AND guid = ?"),
                                               {recurso, guid});
        guardado = antes.isNull() ? QJsonObject() : QJsonDocument::fromJson(antes.toString().toUtf8()).object();
        eliminado = true;
    }
    guardado[QStringLiteral("eliminado")] = eliminado;
    m_disco->execute(QStringLiteral("INSERT OR REPLACE INTO objetos (recurso, guid, version, eliminado, texto) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {recurso, guid, m_version + 1, eliminado ? 1 : 0,
                      QString::fromUtf8(QJsonDocument(guardado).toJson(QJsonDocument::Compact))});
}

// Does nothing when no object was written, as with a GET or an empty array, so every way out of a
// request may call it.
void ServicioSincronizacionPrueba::terminarEnDisco(bool guardar)
{
    if (!m_escritura)
        return;
    if (guardar)
        m_escritura->commit();
    else
        m_escritura->rollback();
    m_escritura.reset();
}

ServidorHttpPrueba::Respuesta ServicioSincronizacionPrueba::leerDeDisco(const QString& recurso, int desde, int hasta)
{
    // The answer a piece at a time, each under the lock; the statement goes
    // with its last piece.
    struct Lectura {
        std::unique_ptr<db::Statement> st;
        int enviados = 0;
        bool empezada = false;
    };
    auto lectura = std::make_shared<Lectura>();
    lectura->st = std::make_unique<db::Statement>(m_disco->prepare(
        QStringLiteral("SELECT texto FROM objetos WHERE recurso = ? AND version > ? AND version <= ? ORDER BY guid")));
    lectura->st->bind(1, recurso);
    lectura->st->bind(2, desde);
    lectura->st->bind(3, hasta);
    ServidorHttpPrueba::Respuesta r{200, {}};
    r.productor = [this, lectura]() -> QByteArray {
        Cronometro cronometro(m_nsAtendiendo);
        std::lock_guard<std::mutex> l(m_mutex);
        QByteArray trozo;
        if (!lectura->st)
            return trozo;
        if (!lectura->empezada) {
            lectura->empezada = true;
            trozo += '[';
        }
        // The size is checked between rows, so a piece may pass 64 KiB by part of one object. With
        // no rows the first piece is the whole answer, "[]".
        while (trozo.size() < 65536) {
            if (!lectura->st->next()) {
                trozo += ']';
                // Without a statement the next call returns an empty piece.
                lectura->st.reset();
                break;
            }
            if (lectura->enviados++ > 0)
                trozo += ',';
            // The stored text already carries "eliminado", so it goes out as it is, without being
            // parsed again.
            trozo += lectura->st->utf8(0);
        }
        return trozo;
    };
    return r;
}

// The last part of the path without its query: /rest/pesajes?versionDesde=3 gives "pesajes".
QString ServicioSincronizacionPrueba::recursoDe(const ServidorHttpPrueba::Peticion& p)
{
    const QByteArray ruta = p.rutaSinConsulta();
    return QString::fromUtf8(ruta.mid(ruta.lastIndexOf('/') + 1));
}

std::optional<ServidorHttpPrueba::Respuesta> ServicioSincronizacionPrueba::anticipar(const ServidorHttpPrueba::Peticion& p)
{
    // A body cut short leaves a half-read object behind; a new splitter keeps it out of the next
    // request on this thread.
    t_partidor = Partidor{};
    if (m_disco && p.metodo != "GET")
        t_partidor.alObjeto = [this, recurso = recursoDe(p), metodo = p.metodo](const QJsonObject& o) {
            guardarEnDisco(recurso, metodo, o);
        };
    std::lock_guard<std::mutex> l(m_mutex);
    auto programada = m_programadas.find({p.metodo, recursoDe(p)});
    if (programada == m_programadas.end() || programada->second.empty())
        return std::nullopt;
    const Falla f = programada->second.front().falla;
    // Only these two act before the body is read. Any other programmed answer stays in the queue
    // for atender.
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

// Leaves m_version alone: an object put with a higher version appears in a GET only when its
// versionActual reaches that far. An object with the same GUID is replaced.
void ServicioSincronizacionPrueba::poner(const QString& recurso, const QJsonObject& objeto, int version, bool eliminado)
{
    std::lock_guard<std::mutex> l(m_mutex);
    if (m_disco) {
        QJsonObject o = objeto;
        o[QStringLiteral("eliminado")] = eliminado;
        m_disco->execute(QStringLiteral("INSERT OR REPLACE INTO objetos (recurso, guid, version, eliminado, texto) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {recurso, guidDe(objeto, recurso), version, eliminado ? 1 : 0,
                          QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))});
        return;
    }
    m_datos[recurso][guidDe(objeto, recurso)] = {objeto, version, eliminado};
}

// Returns copies of the objects not deleted, usable after the lock is released. From disk, the
// "eliminado" member added on storing is taken out again.
std::map<QString, QJsonObject> ServicioSincronizacionPrueba::objetos(const QString& recurso) const
{
    std::lock_guard<std::mutex> l(m_mutex);
    std::map<QString, QJsonObject> r;
    if (m_disco) {
        db::Statement st =
            m_disco->prepare(QStringLiteral("SELECT guid, texto FROM objetos WHERE recurso = ? AND eliminado = 0"));
        st.bind(1, recurso);
        while (st.next()) {
            QJsonObject o = QJsonDocument::fromJson(st.utf8(1).toByteArray()).object();
            o.remove(QStringLiteral("eliminado"));
            r[st.text(0)] = o;
        }
        return r;
    }
    const auto it = m_datos.find(recurso);
    if (it != m_datos.end())
        for (const auto& [guid, g] : it->second)
            if (!g.eliminado)
                r[guid] = g.objeto;
    return r;
}

// Answers for the same method and resource queue up, and each matching request uses one, in the
// order given.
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
        // A programmed answer comes before the credentials are looked at and stands for the whole
        // request, so what its body wrote to disk is undone.
        terminarEnDisco(false);
        return r;
    }
    const QByteArray esperada =
        "Basic " + (m_usuario.toLatin1() + ':' + m_clave.toLatin1()).toBase64();
    if (p.cabecera("authorization") != esperada) {
        terminarEnDisco(false);
        return R{401, "{\"mensaje\":\"Credenciales no validas\"}"};
    }
    if (p.metodo == "GET" && recurso == QLatin1String("autenticacion"))
        return R{200, "{\"versionActual\": " + QByteArray::number(m_version) + "}"};
    if (p.metodo == "GET") {
        const QUrlQuery q(QString::fromUtf8(p.ruta.mid(p.ruta.indexOf('?') + 1)));
        // The range leaves out versionDesde and includes versionActual: 3 and 5 give versions 4
        // and 5. A missing value reads as 0.
        const int desde = q.queryItemValue(QStringLiteral("versionDesde")).toInt();
        const int hasta = q.queryItemValue(QStringLiteral("versionActual")).toInt();
        if (m_disco)
            return leerDeDisco(recurso, desde, hasta);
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
    if (m_disco) {
        // The objects went in as they came: kept only with the whole array.
        const bool entero = t_partidor.entero();
        terminarEnDisco(entero);
        if (!entero)
            return R{400, "{\"mensaje\":\"cuerpo no valido\"}"};
        // Raised only after the commit, so a rejected body uses up no version.
        ++m_version;
        return R{p.metodo == "PATCH" ? 200 : 201, {}};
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
    // One version for the whole array, even an empty one.
    ++m_version;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        const QString guid = guidDe(o, recurso);
        if (p.metodo == "PATCH") {
            // The object keeps its contents and only its mark and version change, so clients learn
            // of the deletion. A GUID never seen gets an entry with an empty object.
            Guardado& g = m_datos[recurso][guid];
            g.eliminado = true;
            g.version = m_version;
        } else {
            m_datos[recurso][guid] = {o, m_version, false};
        }
    }
    return R{p.metodo == "PATCH" ? 200 : 201, {}};
}
