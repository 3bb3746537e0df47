#pragma once

#include "entry/ReglasParto.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// Multi-event entry for one animal and one date: the checks and writes of
// the thirteen event frames, run on a snapshot of what the window holds, so
// the rules run without widgets. One save run checks every ticked frame,
// shows every problem in one box, then writes the ticked frames in frame
// order inside one transaction: all of them or none.
namespace registromultiple {

// The frames in the order of the window's columns, which is also the order
// of the checks and of the writes.
enum class Marco : int {
    Potrero,
    CambioGrupo,
    Salida,
    CaloresServicios,
    Palpacion,
    Parto,
    ControlLechero,
    Secado,
    ControlPeso,
    CondicionCorporal,
    Destete,
    Preventiva,
    Curativa,
};
inline constexpr int kMarcos = 13;

// What the window's frames hold at the moment of a save. The checks may
// write corrections back (a body condition rounded to a quarter), and the
// clearings empty the frames they clear.
struct MarcosRegistro {
    QDate fecha;
    std::array<bool, kMarcos> activos{};

    // Potrero Destino
    qint32 potreroDestino = 0;
    QString potreroDestinoTexto;
    // Cambio de Grupo
    qint32 grupo = 0;
    QString grupoTexto;
    bool ingresoGrupo = true;  // optIngresoGrupo; false: optSalidaGrupo
    // Salida (ids 0 when nothing is chosen); its weight is the weighing's `kgs`.
    qint32 motivo = 0;
    QString motivoTexto;
    qint32 destino = 0;
    QString valorSalida;
    QString factura;
    QString guiaMovilizacion;
    qint32 causaMuerte = 0;
    QString actaDefuncion;
    QString observacionesSalida;
    // Control de Peso
    QString kgs;
    // Condición Corporal
    QString condCorporal;
    // Calores y Servicios (ids 0 when nothing is chosen)
    qint32 tipoServicio = 0;
    qint32 toro = 0;
    qint32 inseminador = 0;
    QString inseminadorTexto;
    QString observaciones;
    // Control reproductivo
    std::optional<int> estimadoPor;  // 0 "Servicio", -1 "Palpación"; none chosen
    QString diasGestacion;
    QString tratamientoPalpacion;
    // Parto: the type's key (none chosen: empty) and the young the birth
    // detail gave (name, state, weight).
    std::optional<int> tipoParto;
    std::vector<ReglasParto::Cria> crias;
    // Destete
    qint32 tipoDestete = 0;
    QString kgsDestete;
    QString secarMadre;  // "Si", "No" or empty
    QString pesoDesteteMadre;
    QString condicionDesteteMadre;
    // Control Lechero
    QString controlLechero;
    // Secado
    QString litrosSecado;
    QString condCorpSecado;
    // Tratamientos de salud preventiva: four lines, amounts starting at "0".
    struct LineaPreventiva {
        qint32 tratamiento = 0;
        QString tratamientoTexto;
        QString valor = QStringLiteral("0");
        qint32 cuenta = 0;
    };
    std::array<LineaPreventiva, 4> preventivas;
    // Tratamientos de salud curativa: two lines; a diagnosis typed and not
    // in the list has id 0 and its text.
    struct LineaCurativa {
        qint32 diagnostico = 0;
        QString diagnosticoTexto;
        qint32 tratamiento = 0;
        QString valor = QStringLiteral("0");
        qint32 cuenta = 0;
        bool diagnosticoCreado = false;  // added by the check: its own list is filled again
    };
    std::array<LineaCurativa, 2> curativas;

    bool activo(Marco m) const { return activos[static_cast<int>(m)]; }
    void activar(Marco m, bool si = true) { activos[static_cast<int>(m)] = si; }
};

// The pregnancy-check frame's preload for an animal and date.
struct Precarga {
    int diasGestacion = 0;
    bool estimadoPorPrimero = false;  // select the first "estimated by" entry
};

// The "Información del animal" panel as the look-up fills it (texts as the
// animal's look-ups give them, figures up to today).
struct PanelAnimal {
    QString nombre, edad, categoria, padre, madre, raza;
    QString potreroActual, fechaIngPotrero;
    QString noParto, fechaUltParto;
    QString toroUltServicio, fechaUltServicio;
    QString hallazgoUltPalpacion, fechaUltPalpacion;
    QString ultPesaje, fechaUltPesaje, gananciaDiariaPeso;
    QString diasAbiertos;
    QString litrosUltControl, fechaUltCtrlLechero, diasLactancia;
};

// One entry of a list: the shown text and its key.
struct Entrada {
    qint32 id = 0;
    QString texto;
};

}  // namespace registromultiple

// The module the two multi-event windows drive: the animal on the window,
// the save run and the rules of each frame.
class basRegistroMultiple {
public:
    using Marco = registromultiple::Marco;
    using MarcosRegistro = registromultiple::MarcosRegistro;

    explicit basRegistroMultiple(std::shared_ptr<db::Connection> conexion);

    bool ModoMicrochip = false;
    qint32 IDAnimalActual = -1;  // -1 none, 0 the "(Nuevo)" entry
    QString NombreAnimalActual;
    bool RegistroPendiente = false;
    QString MensajesValidacion;
    QString lblGrabar;  // result line of the last save run
    // Module-wide mark of how far the last marking procedure got (the
    // pregnancy preload 50-57, the weighing, condition and drying-off writes
    // 70-75); the service check and the write run report it as their step.
    qint16 PasoActual = 0;
    // The step of a frame's check that is reading: a failure of the check
    // is told at it (the paddock, group, exit, weighing, condition, milk,
    // drying-off and treatment checks).
    int m_pasoChequeo = 0;

    // ---- Save driver ----------------------------------------------------------------------

    // Validate, write in one transaction, show the saved line, clear the
    // frames a saved animal does not carry over. True when written.
    bool GrabarRegistro(MarcosRegistro& m);
    bool ValidarRegistro(const QString& nombre, qint32 idAnimal, MarcosRegistro& m);
    // The ticked frames' writes, in frame order, on the module's connection
    // (the caller's transaction covers them). Throws on a failed write.
    void RegistrarLectura(qint32 idAnimal, const QString& nombre, const MarcosRegistro& m);
    // "Limpiar": no animal, the animal's frames emptied.
    void LimpiarForm(MarcosRegistro& m);
    // The frames a save run empties (the paddock, group, service and
    // preventive frames and the exit but its value carry over).
    static void LimpiarTrasGrabar(MarcosRegistro& m);
    // Gestation days from the last service on or before the date (after
    // the last calving when there is one).
    registromultiple::Precarga PrecargarInformacion(qint32 idAnimal, const QDate& fecha);

    // ---- Look-up and lists ----------------------------------------------------------------

    // The keyboard window's animals: "       (Nuevo)" (0), then the present
    // animals by name.
    std::vector<registromultiple::Entrada> LeeIdentificaciones();
    // Loads the animal by its key (keyboard) or by the chip read (reader).
    // True when a present animal was loaded into `panel`; otherwise the
    // animal is no longer pending and the panel is left as it was.
    bool ObtenerAnimal(qint32 idAnimal, registromultiple::PanelAnimal& panel);
    bool ObtenerAnimalChip(const QString& bufferLector, registromultiple::PanelAnimal& panel);
    // The chip-assignment offer for a chip no animal carries: the key of
    // the animal it was given to, 0 when not assigned. Unset: not offered.
    std::function<qint32(const QString& chip)> asignarMicrochip;
    // The loaded animal's last calving number (0 none); the module's own.
    qint32 IDPartoActual = 0;
    // The event date becomes the listings' period.
    void ActualizarFechasListados(const QDate& fecha);

    // ---- Reader ------------------------------------------------------------------------
    // The reader window's shared reader link assembles the codes; the module
    // keeps the idle count and leads the idle question.

    void ResetearTimer() { ContadorEspera = 1; }

    enum class Espera {
        Sigue,       // keep counting
        Reconectar,  // Yes to the idle question
        Cerrar,      // No, and the pending animal saved: close the window
        Pausada,     // No, and the save refused: the timer stops until the next text
    };
    Espera tmrConexion_Timer(MarcosRegistro& m);
    // Stops the reader window's idle timer; the idle question stops it
    // before it asks, so no tick waits behind the question's boxes.
    std::function<void()> detenerTimer;
    // "TiempoEsperaSensor", in ticks; 2 when missing or not a number.
    int BuscarTiempoEsperaLector();

    QString BufferLector;
    int ContadorEspera = 1;
    int TiempoEsperaLector = 2;
    bool ReconectarLector = false;

    // ---- Weighing and body condition ------------------------------------------------------

    bool ValidarControlPeso(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    bool ValidarCondicionCorporal(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    bool ValidarPesajeFecha(qint32 idAnimal, const QDate& fecha);
    bool ValidarCondicionFecha(qint32 idAnimal, const QDate& fecha);
    void RegistrarControlPeso(qint32 idAnimal, const MarcosRegistro& m);
    void RegistrarCondicionCorporal(qint32 idAnimal, const MarcosRegistro& m);
    // The daily gain shown beside the weight, from the panel's last
    // weighing; nullopt leaves the shown gain as it was (no number, no
    // last weighing, or a same-day weighing the central handler was told of).
    static std::optional<QString> txtKgs_Change(const QString& kgs, const QString& ultPesaje,
                                                const QDate& fechaUltPesaje, const QDate& fecha);

    // ---- Paddock and group ------------------------------------------------------------------

    bool ValidarPotrero(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    void RegistrarCambioPotrero(qint32 idAnimal, const MarcosRegistro& m);
    bool ValidarCambioGrupo(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    void RegistrarIngresoGrupo(qint32 idAnimal, const MarcosRegistro& m);
    void RegistrarSalidaGrupo(qint32 idAnimal, const MarcosRegistro& m);
    // Active paddocks but the root of all paddocks (0), which is no destination.
    std::vector<registromultiple::Entrada> ListaPotreros();
    std::vector<registromultiple::Entrada> ListaGrupos();
    qint32 IDPotreroOrigen = 0;

    // ---- Exit ------------------------------------------------------------------------------

    bool ValidarSalida(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    // The exit fields a reason leaves disabled on the keyboard window, by
    // their control names.
    static QStringList CamposSalidaInactivos(const QString& motivo);
    // The animal's one exit row (updated when it has one), every open stay
    // closed, the animal no longer present with the exit's value.
    void RegistrarSalida(qint32 idAnimal, const MarcosRegistro& m);

    // ---- Heat and service -----------------------------------------------------------------

    // The sires offered for a service type on the event date.
    std::vector<registromultiple::Entrada> CargarComboToro(qint32 tipoServicio, const QDate& fecha);
    bool ValidarCaloresServicios(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    // Straws (types 2 and 5) with semen mirrored in the ledger ask the
    // exit reason and account; true when none is needed or they were given.
    bool SolicitarInfoKardex(qint32 tipoServicio);
    void RegistrarServicio(const MarcosRegistro& m);
    // False for a male, with its line.
    bool ValidarEsMacho(qint32 idAnimal);

    // The ledger's part of a straw service, installed by the window layer
    // (the ledger sits above the entry rules). Unset: semen not mirrored.
    struct EnlaceKardex {
        std::function<bool()> semenEnKardex;
        // The kardex data window: true with the reason and account chosen.
        std::function<bool(qint32& idMotivo, qint32& idCuenta)> pedirDatos;
        // The straw's exit of a saved service; false after a refusal.
        std::function<bool(qint32 idToro, const QDate& fecha, const QString& motivo, qint32 idMotivo, qint32 idCuenta,
                           QString& guidServicio)>
            registrarPajilla;
    };
    EnlaceKardex kardex;
    qint32 IDMotivoSalidaServicio = 0;
    qint32 IDCuentaKardexServicio = 0;
    bool KardexConfirmado = false;

    // ---- Pregnancy check --------------------------------------------------------------------

    bool ValidarPalpacion(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    void RegistrarPalpacion(qint32 idAnimal, const MarcosRegistro& m);
    QDate FechaPartoEsperada;
    // Yes to the embryonic-death question: written with the save.
    bool MuerteEmbrionaria = false;

    // ---- Birth ----------------------------------------------------------------------------

    bool ValidarParto(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    void RegistrarParto(qint32 idAnimal, const MarcosRegistro& m);
    // The foetal-age question's text and proposal (from the last check).
    struct PreguntaFeto {
        QString mensaje;
        int edad = 0;
    };
    PreguntaFeto EdadFeto(qint32 idAnimal, const QDate& fecha);
    // The abortion data window (foetal age and remarks); nullopt: closed.
    std::function<std::optional<ReglasParto::DatosAborto>(const PreguntaFeto&)> pedirDatosAborto;
    // The label listing the young: "name Macho|Hembra" per line.
    static QString TextoCrias(const std::vector<ReglasParto::Cria>& crias);
    ReglasParto::Respuestas RespuestasParto;

    // ---- Weaning --------------------------------------------------------------------------

    bool ValidarDestete(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    void RegistrarDestete(qint32 idAnimal, const MarcosRegistro& m);

    // ---- Milk recording and drying-off ----------------------------------------------------

    bool ValidarControlLechero(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    // The lactation of the date has its first milking, after offering to
    // record it when missing.
    bool VerificarPrimerOrdeno(qint32 idAnimal, const QDate& fecha);
    void ObtenerControlLecheroFecha(qint32 idAnimal, const QDate& fecha);
    void RegistrarControlLechero(qint32 idAnimal, const MarcosRegistro& m);
    bool ValidarSecado(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    void RegistrarSecado(qint32 idAnimal, const MarcosRegistro& m);
    // The first-milking window: records the lactation's first milking of
    // the animal (key, chip read, date) with its own save; true when saved.
    // Unset: the recording is refused.
    std::function<bool(qint32 idAnimal, const QString& chip, const QDate& fecha)> registrarPrimerOrdeno;

    // ---- Preventive and curative treatments ------------------------------------------------

    bool ValidarPreventiva(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    // Each line's supplies exit first, then its row; a refused exit fails the save.
    void RegistrarPreventiva(qint32 idAnimal, const MarcosRegistro& m);
    bool ValidarCurativa(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m);
    void RegistrarCurativa(qint32 idAnimal, const MarcosRegistro& m);
    // A typed diagnosis: the key of the entry of that text, created when
    // the list has none (its own save, whatever the save run does).
    qint32 AdicionaDatosCombo(const QString& texto);
    // The kardex user accepted once is kept for the rest of the program run.
    static std::shared_ptr<class CLoginInterno>& LoginInternoActual();

    // Called after each ticked frame's write, inside the save's transaction.
    std::function<void(Marco)> trasEscribirMarco;

    bool ExisteControlLechero = false;
    double LitrosControlExistente = 0;
    int DiasLactanciaActual = 0;
    int DiasLactanciaSecado = 0;  // the drying-off record's lactation length

private:
    std::shared_ptr<class CCalorServicio> m_servicioActual;
    // The kardex login's outcome in this save run (asked once per run).
    std::optional<bool> m_loginRechazado;
    // The failure of the run was told already (the service's own box).
    bool m_fallaAvisada = false;
    // The write under way: a failure is told under its name and object, at
    // the module's mark or, for a write with no marks, step 0.
    struct EscrituraEnCurso {
        QString nombre = QStringLiteral("RegistrarLectura");
        QString objeto = QStringLiteral("frmDatosGeneral");
        bool conMarca = true;
    } m_escritura;
    bool loginKardex();
    qint32 m_madreDestete = 0;
    int m_diasLactanciaMadre = 0;
    // Days in milk on `fecha` from the first milking of the lactation the
    // date falls in; nullopt without one.
    std::optional<int> diasLactancia(qint32 idAnimal, const QDate& fecha);
    void agregar(const QString& linea);
    bool cargarPanel(const std::shared_ptr<class CAnimal>& animal, registromultiple::PanelAnimal& panel);
    bool validarMarco(Marco marco, const QString& nombre, qint32 idAnimal, MarcosRegistro& m);
    bool chequearMarco(Marco marco, const QString& nombre, qint32 idAnimal, MarcosRegistro& m);
    void registrarMarco(Marco marco, qint32 idAnimal, const QString& nombre, const MarcosRegistro& m);

    std::shared_ptr<db::Connection> m_conexion;
};
