#pragma once

#include "entry/Rechazo.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The pregnancy check's rules: what a check row must hold, and what its
// gestation days say against the dam's previous check. The check asks
// nothing; it tells the caller which question or warning is due, and the
// caller hands the answer to the write.
namespace ReglasPalpacion {

struct Palpacion {
    QDate fecha;
    long hembra = 0;
    std::optional<int> metodo;  // -1 by check, 0 by service; empty: none chosen
    double dias = 0;            // gestation days found, as typed
    bool nueva = true;          // a row being added
};

// Each window's texts and thresholds; the defaults are the entry grid's.
struct Opciones {
    QString metodoInvalido = QStringLiteral("Debe seleccionar el método para estimar los días de gestación.");
    QString concepcionAntesDelParto = QStringLiteral(
        "Hay un error en los días de control reproductivo, la concepcion calculada queda antes de la fecha del ultimo "
        "parto");
    QString preguntaMuerteEmbrionaria = QStringLiteral("Desea registrar una muerte embrionaria?");
    QString posibleAborto = QStringLiteral("Es posible que el animal haya abortado. Verificar.");
    // An empty check this many days or fewer after a pregnancy is an embryonic death.
    int diasMuerteEmbrionaria = 100;
    // Where a second check of the female on the row's day is refused: at the
    // pick of the female (the entry grid, its text) or, when this is set, by
    // the row check with this text (the chute, where the pick lets it by).
    QString palpacionEnLaFecha;
    // Whether a service later on the calving day, with a time of day, counts
    // as after the calving (the chute) or only those of the next days on.
    bool servicioConHoraDelDiaDelParto = false;
    // Whether the previous check of an empty one is taken up to the start
    // of its day, so one stamped later that day is none (the multi-event
    // window), or any of that day.
    bool previaHastaElComienzoDelDia = false;

    // The chute's pregnancy-check window.
    static Opciones Captura();
};

enum class Aviso {
    Ninguno,
    PreguntarMuerteEmbrionaria,  // ask; "yes" writes GuardarMuerteEmbrionaria
    PosibleAborto,               // tell only
};

struct Revision {
    std::optional<Rechazo> rechazo;
    Aviso aviso = Aviso::Ninguno;
};

// The reads of a check, told to the caller before each (a failure is told
// at the step of the read that failed).
enum class Lectura { UltimoParto, MismoDia, Previa };
using AntesDeLeer = std::function<void(Lectura)>;

// `diasGestacion`: the farm's gestation length, empty when unset (then the
// abortion warning shows for any pregnancy past the embryonic threshold).
Revision Revisar(db::Connection& c, const Palpacion& p, std::optional<double> diasGestacion, const Opciones& opciones = {},
                 const AntesDeLeer& antesDeLeer = {});

// What an empty check says against her previous check on or before its
// day, whatever the row's other checks find: the question, the warning or
// nothing. `Revisar` asks it only of a row its checks let by.
Aviso AvisoTrasVacia(db::Connection& c, const Palpacion& p, std::optional<double> diasGestacion,
                     const Opciones& opciones = {}, const AntesDeLeer& antesDeLeer = {});

// The dam's treatment row for an embryonic death found at the check.
void GuardarMuerteEmbrionaria(db::Connection& c, long hembra, const QDate& fecha);

}  // namespace ReglasPalpacion
