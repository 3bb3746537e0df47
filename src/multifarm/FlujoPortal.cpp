/*
 * Answers the portal's pages by writing a local page and sending the browser to it. PaginaCompleta
 * queues a loaded page, atender turns its address into a state and runs that state's steps, and
 * terminar signals the result and takes the next page from the queue. Registrada and Validada
 * leave atender early and finish in a timer callback, so they need a running event loop. m_ocupado
 * stays set meanwhile, so every path through a state must end in terminar exactly once, or the
 * queued pages would wait forever.
 */
#include "multifarm/FlujoPortal.h"

#include "core/AtraparErrores.h"
#include "core/CDatosFinca.h"
#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "multifarm/MultifincaAciento.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

FlujoPortal::FlujoPortal(Entorno entorno, QObject* parent) : QObject(parent), m_entorno(std::move(entorno)) {}

FlujoPortal::Estado FlujoPortal::Reconocer(const QString& portal, const QString& direccion, QString* grupo)
{
    const QString hacer = portal + u"/HacerMultifinca"_s;
    // The group's choice, whatever follows the page's name.
    if (direccion.startsWith(hacer)) {
        // With "?codigoGrupo=12" after the page's name the group is "12"; with anything else
        // there, such as ".php?codigoGrupo=12", it is empty, yet the state is still GrupoElegido.
        const QString resto = direccion.mid(hacer.size());
        const QString consulta = u"?codigoGrupo="_s;
        if (grupo)
            *grupo = resto.startsWith(consulta) ? resto.mid(consulta.size()) : QString();
        return Estado::GrupoElegido;
    }
    if (direccion == portal + u"/carga_basica.php"_s)
        return Estado::Registrada;
    if (direccion == portal + u"/validar_grupos.php"_s)
        return Estado::Validada;
    // The comparison is exact, so the same page with an empty fragment ("#") has to be listed as
    // an address of its own.
    if (direccion == portal + u"/lista_grupos.php"_s || direccion == portal + u"/lista_grupos.php#"_s)
        return Estado::ListaGrupos;
    if (direccion == portal + u"/calculo_medianas.php"_s)
        return Estado::Resultados;
    return Estado::Ninguno;
}

QString FlujoPortal::RutaPagina() const { return QDir(m_entorno.carpeta).filePath(u"Multifinca.htm"_s); }

void FlujoPortal::PaginaCompleta(const QString& direccion, const ResultadosMultifinca::Elemento& elemento)
{
    // The answer page posts itself as soon as it has loaded: it is not kept.
    if (QUrl(direccion).isLocalFile() &&
        QDir::cleanPath(QUrl(direccion).toLocalFile()) == QDir::cleanPath(RutaPagina())) {
        // Loading the answer reports its own address here, so this return also keeps it out of the
        // queue. Both paths are cleaned first, so that different spellings of one path still
        // match.
        QFile::remove(RutaPagina());
        return;
    }
    m_cola.push_back({direccion, elemento});
    if (!m_ocupado) {
        // Copied out before the pop, because atender takes a reference and may, through terminar,
        // change the queue while it runs.
        Pendiente p = m_cola.front();
        m_cola.pop_front();
        atender(p);
    }
}

void FlujoPortal::terminar(Estado e, bool ok)
{
    // Cleared before the signal, so a slot may call PaginaCompleta and have the oldest waiting
    // page handled at once. That may set the flag again, hence the second test after the signal:
    // without it two pages could be in hand together.
    m_ocupado = false;
    emit Atendida(e, ok);
    if (!m_ocupado && !m_cola.empty()) {
        Pendiente p = m_cola.front();
        m_cola.pop_front();
        atender(p);
    }
}

void FlujoPortal::despues(int pausas, std::function<void()> seguir)
{
    // With the default pausaMs of 1000, three pauses make 3000 ms. Passing this object as the
    // context drops the callback if the object is destroyed first.
    QTimer::singleShot(pausas * m_entorno.pausaMs, this, std::move(seguir));
}

ResultadoPaso FlujoPortal::paso(int numero, const std::function<void()>& hacer)
{
    return AtraparErrores(u"webInforme_DocumentComplete"_s, u"frmMultifinca"_s, hacer, numero);
}

// The page file under its writer's own trap: a retry writes it again;
// going on or leaving returns to the window with no page written.
bool FlujoPortal::escribir(const QString& escritor, const QString& pagina)
{
    // Escribir reports failure by its return value; the throw turns that into an error the trap
    // can handle.
    return bool(AtraparErrores(escritor, u"basInformes"_s, [&] {
        QString error;
        if (!PaginasPortal::Escribir(RutaPagina(), pagina, &error))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta, error);
    }, 1));
}

void FlujoPortal::navegar()
{
    // The address is a local file URL, the form PaginaCompleta looks for when the page has loaded.
    if (m_entorno.navegar)
        m_entorno.navegar(QUrl::fromLocalFile(RutaPagina()).toString());
}

// Each step under the window's trap: a retry runs it again, going on passes
// it, leaving ends the page's handling. Past a page that was not written
// nothing is loaded: whatever file is there is not this answer.
void FlujoPortal::atender(const Pendiente& p)
{
    QString grupo;
    const Estado e = Reconocer(m_entorno.contexto.sitio, p.direccion, &grupo);
    // Set before any step runs, so a page that completes while a step is still open is queued
    // instead of handled inside it.
    m_ocupado = true;
    switch (e) {
    case Estado::Ninguno:
        terminar(e, true);
        return;
    case Estado::ListaGrupos:
        if (m_entorno.liberarDocumento)
            m_entorno.liberarDocumento();
        terminar(e, true);
        return;
    case Estado::Registrada: {
        const auto codigo = p.elemento(u"dfdftxtCodigoWeb"_s);
        if (!codigo || codigo->trimmed().isEmpty()) {
            terminar(e, true);
            return;
        }
        // Both copies of the code are written in one transaction, with the commit last.
        const ResultadoPaso guardado = paso(2, [&] {
            auto c = m_entorno.conexion();
            db::Transaction t(c);
            // Stored as the page holds it.
            CDatosFinca::Escribir(*c, u"txtCodigoWeb"_s, *codigo);
            MultifincaAciento::DatoMultifinca(*c, u"dftxtCodigoWeb"_s, *codigo);
            t.commit();
        });
        // Called before the result is tested, so it also happens when the step was left.
        CDatosFinca::LiberarInstancia();
        if (!guardado.siguio()) {
            terminar(e, false);
            return;
        }
        // Only values are captured: p refers to a local of the caller, which is gone when the
        // timer fires. A step that was passed over still lets the page be sent, but ok keeps its
        // failure for the final signal.
        despues(3, [this, e, ok = bool(guardado)] {
            std::optional<QString> texto;
            const ResultadoPaso pagina =
                paso(6, [&] { texto = PaginasPortal::PaginaDatos(m_entorno.conexion(), m_entorno.contexto); });
            if (!pagina.siguio()) {
                terminar(e, false);
                return;
            }
            // texto stays empty if the step was passed over, and then nothing is written or
            // loaded.
            const bool escrita = pagina && texto && escribir(u"EnviarDatosMultifinca"_s, *texto);
            if (escrita)
                navegar();
            if (m_entorno.cursorNormal)
                m_entorno.cursorNormal();
            terminar(e, ok && escrita);
        });
        return;
    }
    case Estado::Validada: {
        // A missing element counts as an empty text, not "1", so the stored code is kept.
        if (p.elemento(u"hdnExisteFinca"_s).value_or(QString()) != u"1"_s) {
            terminar(e, true);
            return;
        }
        // The portal no longer knows the farm: it registers again. Only the
        // farm's own code is forgotten; the run's value rows still carry the
        // old one, which the registration page posts.
        const ResultadoPaso olvidado = paso(3, [&] {
            auto c = m_entorno.conexion();
            CDatosFinca::Escribir(*c, u"txtCodigoWeb"_s, QVariant());
        });
        CDatosFinca::LiberarInstancia();
        if (!olvidado.siguio()) {
            terminar(e, false);
            return;
        }
        despues(3, [this, e, ok = bool(olvidado)] {
            std::optional<QString> texto;
            const ResultadoPaso pagina =
                paso(4, [&] { texto = PaginasPortal::PaginaDatos(m_entorno.conexion(), m_entorno.contexto); });
            const bool escrita = pagina && texto && escribir(u"EnviarDatosMultifinca"_s, *texto);
            if (escrita)
                navegar();
            terminar(e, ok && escrita);
        });
        return;
    }
    case Estado::GrupoElegido: {
        std::optional<QString> texto;
        const ResultadoPaso pagina =
            paso(1, [&] { texto = PaginasPortal::PaginaGrupo(*m_entorno.conexion(), grupo, m_entorno.contexto); });
        if (!pagina.siguio()) {
            terminar(e, false);
            return;
        }
        const bool escrita = pagina && texto && escribir(u"GenerarMultifinca"_s, *texto);
        if (escrita)
            navegar();
        if (m_entorno.cursorNormal)
            m_entorno.cursorNormal();
        terminar(e, escrita);
        return;
    }
    case Estado::Resultados: {
        // The results are stored before the portal page is written. Passing over a storing error
        // still writes and opens that page, but the state is then reported as not ok.
        const ResultadoPaso guardados =
            paso(1, [&] { ResultadosMultifinca::GuardarResultados(m_entorno.conexion(), p.elemento); });
        if (!guardados.siguio()) {
            terminar(e, false);
            return;
        }
        const bool escrita = escribir(u"GenerarPortalMultifinca"_s, PaginasPortal::PaginaPortal(m_entorno.contexto));
        if (escrita)
            navegar();
        if (m_entorno.liberarDocumento)
            m_entorno.liberarDocumento();
        terminar(e, guardados && escrita);
        return;
    }
    }
}
