#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <type_traits>
#include <vector>

// Every message box and common dialog of the program goes through the
// installed IDialogService. The window layer installs its on-screen service at
// start-up; until then (and in every test without a screen) a scripted
// service answers, so logic code never blocks waiting for a click.
namespace Dialogos {

enum Botones {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
};

enum Icono {
    SinIcono = 0,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

// Default-button flags of the combined style word.
enum BotonPorDefecto {
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum Respuesta {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// Style words combine one value of each kind: vbYesNo | vbQuestion | vbDefaultButton2.
template <class T>
concept ParteDeEstilo = std::is_same_v<T, Botones> || std::is_same_v<T, Icono> || std::is_same_v<T, BotonPorDefecto>;

template <ParteDeEstilo A, ParteDeEstilo B>
    requires(!std::is_same_v<A, B>)
constexpr int operator|(A a, B b)
{
    return int(a) | int(b);
}

struct Mensaje {
    QString texto;
    QString titulo;          // empty: the program's name
    int botones = vbOKOnly;  // a Botones value
    int icono = SinIcono;    // an Icono value
    int botonPorDefecto = 1; // 1..3, position among the buttons
};

// The answers a box of the given buttons can give, left to right.
std::vector<int> respuestasPosibles(int botones);

// The answer of the default button (what Enter gives).
int respuestaPorDefecto(const Mensaje& m);

// Splits a combined style word (buttons | icon | default-button flag).
Mensaje mensajeDesdeEstilo(const QString& texto, int botonesEIcono, const QString& titulo);

// How a save dialog takes the name the user gives. A command that asks
// its own question about a file that exists (or replaces it without one,
// as its rule says) turns the dialog's own question off; a command that
// uses the name as typed takes no extension from the filter.
struct OpcionesGuardar {
    // A name typed without extension gets the filter's first one
    // ("Granja" becomes "Granja.fin").
    bool extensionDelFiltro = true;
    // The dialog asks before a file that exists is chosen.
    bool preguntarReemplazo = true;
};
// The name exactly as typed, and no question of the dialog's own.
inline constexpr OpcionesGuardar kNombreComoSeEscribe{false, false};

class IDialogService {
public:
    virtual ~IDialogService() = default;
    virtual int MsgBox(const Mensaje& m) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& titulo,
                                            const QString& porDefecto) = 0;
    // The chosen path, or "" when the user cancels.
    virtual QString AbrirArchivo(const QString& titulo, const QString& carpeta, const QString& filtro) = 0;
    // `carpeta` is where the dialog starts (its nearest folder that exists).
    virtual QString GuardarArchivo(const QString& titulo, const QString& carpeta, const QString& filtro,
                                   const QString& nombre, const OpcionesGuardar& opciones = {}) = 0;
    // An open-file dialog that also takes the name of a file that does not
    // exist yet, used as typed: no extension added, no question of its own.
    virtual QString AbrirArchivoNuevo(const QString& titulo, const QString& carpeta, const QString& filtro)
    {
        return AbrirArchivo(titulo, carpeta, filtro);
    }
};

// The installed service (never null).
IDialogService& servicio();

// Installs a service the caller keeps alive; nullptr restores the default
// scripted one.
void instalar(IDialogService* s);

// Style-word convenience: MsgBox("¿Desea salir?", vbYesNo | vbQuestion | vbDefaultButton2).
int MsgBox(const QString& texto, int botonesEIcono = vbOKOnly, const QString& titulo = {});

// A dialog request other than a message box, as the scripted service saw it.
struct Solicitud {
    enum Tipo { Entrada, Abrir, Guardar };
    Tipo tipo;
    QString titulo;
    QString texto;    // prompt (Entrada) or filter (Abrir/Guardar)
    QString carpeta;
    QString nombre;   // default text (Entrada) or proposed file name (Guardar)
    OpcionesGuardar opciones;  // Guardar
};

// Answers from queues and records what was asked, in order. An empty queue
// answers like a user who presses Enter: the default button, the proposed
// text of an input box, and cancel for a file dialog.
class ScriptedDialogService : public IDialogService {
public:
    void encolarRespuesta(int respuesta) { m_respuestas.push_back(respuesta); }
    void encolarEntrada(std::optional<QString> texto) { m_entradas.push_back(std::move(texto)); }
    void encolarRuta(const QString& ruta) { m_rutas.push_back(ruta); }

    const std::vector<Mensaje>& mensajes() const { return m_mensajes; }
    QStringList textosMostrados() const;
    const std::vector<Solicitud>& solicitudes() const { return m_solicitudes; }
    bool colasVacias() const { return m_respuestas.empty() && m_entradas.empty() && m_rutas.empty(); }
    void limpiar();

    int MsgBox(const Mensaje& m) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& titulo,
                                    const QString& porDefecto) override;
    QString AbrirArchivo(const QString& titulo, const QString& carpeta, const QString& filtro) override;
    QString GuardarArchivo(const QString& titulo, const QString& carpeta, const QString& filtro,
                           const QString& nombre, const OpcionesGuardar& opciones = {}) override;

private:
    std::deque<int> m_respuestas;
    std::deque<std::optional<QString>> m_entradas;
    std::deque<QString> m_rutas;
    std::vector<Mensaje> m_mensajes;
    std::vector<Solicitud> m_solicitudes;
};

// Installs a service for the lifetime of the guard and restores the previous
// one afterwards (tests, modal sub-flows).
class ServicioInstalado {
public:
    explicit ServicioInstalado(IDialogService* s);
    ~ServicioInstalado();
    ServicioInstalado(const ServicioInstalado&) = delete;
    ServicioInstalado& operator=(const ServicioInstalado&) = delete;

private:
    IDialogService* m_anterior;
};

}  // namespace Dialogos
