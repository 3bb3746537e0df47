#include "VerificacionFinca.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/ReadWatch.h"
#include "core/db/WriteGate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>

#include <algorithm>
#include <chrono>

namespace {

// The check reads every page once: a small cache is enough.
constexpr int kCacheCheckKiB = 2 * 1024;

std::mutex& mutexPrueba()
{
    static std::mutex m;
    return m;
}

std::function<void()>& antesDelVeredicto()
{
    static std::function<void()> f;
    return f;
}

std::function<void(int)>& alAvanzar()
{
    static std::function<void(int)> f;
    return f;
}

VerificacionFinca::Espera& espera()
{
    static VerificacionFinca::Espera e;
    return e;
}

}  // namespace

const QString VerificacionFinca::kTextoVerificando = QStringLiteral(
    "La granja se está verificando: no se guardó ningún cambio. Vuelva a intentarlo cuando termine la verificación.");
const QString VerificacionFinca::kTextoDanada = QStringLiteral(
    "La granja está dañada: no pasó la verificación de su estructura y no se guardó ningún cambio.");
const QString VerificacionFinca::kTextoDanadaLectura = QStringLiteral(
    "La granja está dañada: una parte de ella no se pudo leer y no se guardó ningún cambio.");

bool VerificacionFinca::esRechazoDanada(const QString& texto)
{
    return texto == kTextoDanada || texto == kTextoDanadaLectura;
}

int VerificacionFinca::esperaEscritura(qint64 bytes)
{
    // The check reads some hundreds of MB a second from a warm disk; this
    // allows it 100 MB a second. A write still waiting then is refused, as
    // is one on a farm found damaged once this has passed.
    const qint64 ms = 2000 + bytes / (100LL << 20) * 1000;
    return int(std::min<qint64>(ms, 10 * 60'000));
}

void VerificacionFinca::setEspera(Espera e)
{
    espera() = std::move(e);
}

void VerificacionFinca::setAntesDelVeredicto(std::function<void()> f)
{
    std::lock_guard<std::mutex> l(mutexPrueba());
    antesDelVeredicto() = std::move(f);
}

void VerificacionFinca::setAlAvanzar(std::function<void(int)> f)
{
    std::lock_guard<std::mutex> l(mutexPrueba());
    alAvanzar() = std::move(f);
}

VerificacionFinca::VerificacionFinca(const QString& ruta, std::function<void(Estado)> alTerminar)
    : m_ruta(ruta), m_alTerminar(std::move(alTerminar))
{
}

std::shared_ptr<VerificacionFinca> VerificacionFinca::Hallada(const QString& ruta, const QString& hallazgos,
                                                              std::function<void(Estado)> alTerminar)
{
    std::shared_ptr<VerificacionFinca> v(new VerificacionFinca(ruta, std::move(alTerminar)));
    v->m_puerta = std::make_shared<db::WriteGate>(kTextoDanadaLectura);
    v->m_puerta->refuse(kTextoDanadaLectura);
    v->m_avance = 99;
    v->fijar(Estado::Danada, hallazgos);
    return v;
}

VerificacionFinca::VerificacionFinca(const QString& ruta, bool conCerrojo, std::function<void(Estado)> alTerminar)
    : m_ruta(ruta), m_alTerminar(std::move(alTerminar))
{
    db::OpenOptions opciones;
    opciones.cacheKiB = kCacheCheckKiB;
    opciones.lookOnly = !conCerrojo;
    // Nothing of the file is changed before its verdict, its journal mode
    // neither.
    opciones.journal = db::Journal::Keep;
    m_lecturas = std::make_shared<db::ReadWatch>();
    m_lecturas->onRead = [this](qint64 bytes) { leido(bytes); };
    opciones.readWatch = m_lecturas;
    auto c = db::Connection::open(ruta, FarmHandles::farmKey(), opciones);
    // Taken here, on the opening's thread, so no write of the program comes
    // before it; from here on the connection is the check thread's alone.
    if (conCerrojo) {
        c->executeScript(QStringLiteral("BEGIN IMMEDIATE"));
        m_puerta = std::make_shared<db::WriteGate>(kTextoVerificando);
        m_puerta->setWaiter(espera());
    }
    m_hilo = std::thread([this, c = std::move(c)]() mutable { correr(std::move(c)); });
}

VerificacionFinca::~VerificacionFinca()
{
    detener();
}

VerificacionFinca::Estado VerificacionFinca::estado() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_estado;
}

QString VerificacionFinca::hallazgos() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_hallazgos;
}

VerificacionFinca::Estado VerificacionFinca::esperar(const Progreso& progreso)
{
    std::unique_lock<std::mutex> l(m_mutex);
    while (m_estado == Estado::EnCurso) {
        m_cambio.wait_for(l, std::chrono::milliseconds(100), [&] { return m_estado != Estado::EnCurso; });
        if (m_estado != Estado::EnCurso || !progreso)
            continue;
        l.unlock();
        const bool seguir = progreso(QStringLiteral("Verificando la granja"), m_avance.load());
        l.lock();
        if (!seguir)
            break;
    }
    return m_estado;
}

void VerificacionFinca::parar()
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_parar = true;
    }
    // The check's next read of the file fails, and the check with it.
    if (m_lecturas)
        m_lecturas->stop();
    m_cambio.notify_all();
}

void VerificacionFinca::detener()
{
    parar();
    if (m_hilo.joinable())
        m_hilo.join();
}

void VerificacionFinca::leido(qint64 bytes)
{
    // What the opening read before the check began is none of it.
    if (!m_midiendo.load())
        return;
    const int avance = int(std::min<qint64>(99, (bytes - m_desde) * 100 / m_total));
    if (avance == m_avance.load())
        return;
    m_avance = avance;
    std::function<void(int)> f;
    {
        std::lock_guard<std::mutex> l(mutexPrueba());
        f = alAvanzar();
    }
    if (f)
        f(avance);
}

void VerificacionFinca::fijar(Estado e, const QString& hallazgos)
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        if (m_estado != Estado::EnCurso)
            return;
        m_estado = e;
        m_hallazgos = hallazgos;
        // Posted before anyone waiting sees the verdict, so an event loop
        // run after the wait hears it. A stop is asked by the farm's own
        // thread, which needs no word of it.
        auto* app = QCoreApplication::instance();
        if (m_alTerminar && e != Estado::Detenida && app) {
            const std::weak_ptr<int> vivo = m_vivo;
            QMetaObject::invokeMethod(
                app,
                [this, vivo, e] {
                    if (!vivo.lock())
                        return;
                    // The call may close the farm, and this object with it.
                    const auto alTerminar = m_alTerminar;
                    alTerminar(e);
                },
                Qt::QueuedConnection);
        }
    }
    m_cambio.notify_all();
}

void VerificacionFinca::correr(std::shared_ptr<db::Connection> c)
{
    auto parar = [this] {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_parar;
    };
    Estado veredicto = Estado::Detenida;
    QString detalle;
    try {
        // The pages in use, read once each (those the log holds, from it).
        const qint64 paginas = c->scalar(QStringLiteral("PRAGMA page_count")).toLongLong()
                               - c->scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
        m_total = std::max<qint64>(1, paginas * std::max(1, c->pageSize()));
        m_desde = m_lecturas->bytes();
        m_midiendo = true;
        auto st = c->prepare(QStringLiteral("PRAGMA quick_check"));
        QStringList problemas;
        while (st.next() && problemas.size() < 5)
            problemas << st.text(0);
        veredicto = problemas == QStringList{QStringLiteral("ok")} ? Estado::Sana : Estado::Danada;
        detalle = problemas.join(u'\n');
    } catch (const db::Error& e) {
        // A page the engine cannot read is damage as well.
        veredicto = Estado::Danada;
        detalle = e.description;
    }
    // A stop makes every read fail: what the check said then is no verdict.
    if (parar())
        veredicto = Estado::Detenida;
    std::function<void()> antes;
    {
        std::lock_guard<std::mutex> l(mutexPrueba());
        antes = antesDelVeredicto();
    }
    if (antes && veredicto != Estado::Detenida)
        antes();
    if (veredicto == Estado::Danada) {
        if (m_puerta)
            m_puerta->refuse(kTextoDanada);
        fijar(veredicto, detalle);
        {
            // The lock stays until the farm closes.
            std::unique_lock<std::mutex> l(m_mutex);
            m_cambio.wait(l, [this] { return m_parar; });
        }
        c->close();
        return;
    }
    // The lock goes before the word, so a write that waited finds it free.
    c->close();  // a check writes nothing: its transaction ends undone
    if (m_puerta) {
        if (veredicto == Estado::Sana)
            m_puerta->open();
        else
            m_puerta->refuse(kTextoVerificando);
    }
    fijar(veredicto, detalle);
}
