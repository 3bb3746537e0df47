/*
 * Keeps one process-wide pointer to the service that answers dialogs, with a scripted service
 * standing in while it is null. The free MsgBox unpacks a style word into a Mensaje and passes it
 * to whatever servicio() returns. The scripted service records each request before it takes the
 * next queued answer or a default. The mutex covers the pointer alone: dialog calls and the
 * scripted queues run outside it.
 */
#include "DialogService.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace Dialogos {

namespace {

QMutex g_mutex;
IDialogService* g_instalado = nullptr;

// Built on first use and shared by all callers, so queued answers and records stay until
// limpiar().
ScriptedDialogService& porDefecto()
{
    static ScriptedDialogService s;
    return s;
}

}  // namespace

std::vector<int> respuestasPosibles(int botones)
{
    switch (botones) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    case vbOKOnly:
    default: return {vbOK};
    }
}

int respuestaPorDefecto(const Mensaje& m)
{
    const std::vector<int> r = respuestasPosibles(m.botones);
    // A button past the last counts as the last: 3 with vbYesNo becomes 2, vbNo.
    const int i = std::clamp(m.botonPorDefecto, 1, int(r.size()));
    return r[size_t(i - 1)];
}

Mensaje mensajeDesdeEstilo(const QString& texto, int estilo, const QString& titulo)
{
    Mensaje m;
    m.texto = texto;
    m.titulo = titulo;
    // Worked example: 4 | 32 | 256 is 0x124, giving buttons 4, icon 0x20 and default button 1 + 1
    // = 2.
    m.botones = estilo & 0x0F;
    m.icono = estilo & 0x70;
    m.botonPorDefecto = ((estilo & 0x300) >> 8) + 1;
    return m;
}

IDialogService& servicio()
{
    QMutexLocker lock(&g_mutex);
    // The reference outlives the lock, so a replaced service must stay alive until calls on it
    // end.
    return g_instalado ? *g_instalado : porDefecto();
}

void instalar(IDialogService* s)
{
    QMutexLocker lock(&g_mutex);
    g_instalado = s;
}

int MsgBox(const QString& texto, int botonesEIcono, const QString& titulo)
{
    return servicio().MsgBox(mensajeDesdeEstilo(texto, botonesEIcono, titulo));
}

QStringList ScriptedDialogService::textosMostrados() const
{
    QStringList t;
    for (const Mensaje& m : m_mensajes)
        t << m.texto;
    return t;
}

void ScriptedDialogService::limpiar()
{
    m_respuestas.clear();
    m_entradas.clear();
    m_rutas.clear();
    m_mensajes.clear();
    m_solicitudes.clear();
}

int ScriptedDialogService::MsgBox(const Mensaje& m)
{
    m_mensajes.push_back(m);
    if (m_respuestas.empty())
        return respuestaPorDefecto(m);
    const int r = m_respuestas.front();
    m_respuestas.pop_front();
    return r;
}

std::optional<QString> ScriptedDialogService::InputBox(const QString& prompt, const QString& titulo,
                                                       const QString& porDefecto)
{
    m_solicitudes.push_back({Solicitud::Entrada, titulo, prompt, {}, porDefecto, {}});
    if (m_entradas.empty())
        return porDefecto;
    // A queued nullopt plays a cancel, unlike an empty queue, which accepts the proposed text.
    if (!m_entradas.front()) {
        m_entradas.pop_front();
        return std::nullopt;
    }
    const QString r = *m_entradas.front();
    m_entradas.pop_front();
    return r;
}

QString ScriptedDialogService::AbrirArchivo(const QString& titulo, const QString& carpeta,
                                            const QString& filtro)
{
    m_solicitudes.push_back({Solicitud::Abrir, titulo, filtro, carpeta, {}, {}});
    // Open and save dialogs draw on this same queue, so paths must be queued in the order the
    // dialogs appear.
    if (m_rutas.empty())
        return {};
    const QString r = m_rutas.front();
    m_rutas.pop_front();
    return r;
}

QString ScriptedDialogService::GuardarArchivo(const QString& titulo, const QString& carpeta,
                                              const QString& filtro, const QString& nombre,
                                              const OpcionesGuardar& opciones)
{
    m_solicitudes.push_back({Solicitud::Guardar, titulo, filtro, carpeta, nombre, opciones});
    if (m_rutas.empty())
        return {};
    const QString r = m_rutas.front();
    m_rutas.pop_front();
    return r;
}

ServicioInstalado::ServicioInstalado(IDialogService* s)
{
    QMutexLocker lock(&g_mutex);
    m_anterior = g_instalado;
    g_instalado = s;
}

ServicioInstalado::~ServicioInstalado()
{
    QMutexLocker lock(&g_mutex);
    // Puts back the saved pointer, null included, over any later instalar(); nested guards must
    // therefore end in reverse order.
    g_instalado = m_anterior;
}

}  // namespace Dialogos
