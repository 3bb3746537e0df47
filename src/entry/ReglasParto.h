#pragma once

#include "entry/Rechazo.h"
#include "records/CAnimal.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The one birth, whichever window writes it: the checks of a birth and the
// records it implies besides its own Partos row (the live newborns with
// their weighings, the dam's treatment for young not born alive, the end of
// an embryo transfer, an abortion). They run on the caller's connection and
// transaction and throw db::Error on failure, so a birth stands or falls
// whole. Nothing here asks the user: the questions are handed out, the
// answers and the abortion's data come back in as values.
namespace ReglasParto {

// One offspring slot of the birth.
struct Cria {
    QString nombre;             // as the caller gives it
    std::optional<int> estado;  // 0 Macho, -1 Hembra, 3 Momia, 4 Mortinato, 5 No presente; empty: not given
    std::optional<double> peso; // empty: not weighed (a blank or "0" cell)
};

struct Parto {
    QDate fecha;
    long madre = 0;
    std::optional<int> tipo;  // ListaObsParto key; empty when missing or not a number
    std::vector<Cria> crias;  // the type's slots, in order
};

struct DatosAborto {
    int edadFeto = 0;
    QString observaciones;
};

// What the user answered before the birth was written.
struct Respuestas {
    std::optional<DatosAborto> aborto;  // type 4
    // The sire accepted from the dam's services for each young the birth
    // writes, in slot order (-1 none); empty: none was asked.
    std::vector<long> padres;
    // The abortion's sex as the row gives it (its first offspring-number
    // cell); empty where the row gives none.
    QVariant sexoAborto;
};

// Each window's texts and choices; the defaults are the entry grid's.
struct Opciones {
    // The chute's birth window: its texts and its shorter calving interval.
    static Opciones Captura();
    // The multi-event window: a type-5 birth gives the dam diagnosis 20, an
    // abortion no diagnosis.
    static Opciones RegistroMultiple();

    QString sinTipo = QStringLiteral("Por favor ingrese el tipo de parto");
    int estiloSinTipo = Dialogos::vbOKOnly;
    QString nombreRepetido = QStringLiteral("Nombre de cría repetido (%1)");             // %1 name
    int estiloNombreRepetido = Dialogos::vbOKOnly | Dialogos::vbExclamation;
    QString partoEnLaFecha = QStringLiteral("Ya existe un parto registrado en esta fecha.");
    // Picking a dam whose latest calving is fewer days back than this asks to go on.
    int intervaloMinimo = 240;
    QString intervaloCorto = QStringLiteral("Intervalo entre partos menor a 240 días");
    int motivoIngreso = 1;  // the newborns' entry reason (1: born in the farm)
    // The dam's diagnosis for an abortion (type 4) and for a type-5 birth; 0
    // writes none, and a type 5 without one is refused.
    int diagnosticoAborto = 19;
    int diagnosticoTipo5 = 0;
    // The newborn's record: its identification row and its family (the
    // entry grid's: none, and the dam's family as the family look-up gives
    // it, blanks kept, the empty text when she has none).
    CAnimal::ReglaCria cria{false, 0, false, CAnimal::FamiliaCria::DeLaMadreOVacia};
    // Young not born alive become animals too (absent, dead), with no
    // treatment of the dam for them.
    bool criasNoVivas = false;
    // An abortion (type 4) writes its Abortos row.
    bool registrarAborto = true;
    // Appended to the abortion's remarks.
    QString finObservacionesAborto;
    // The next calving number from the dam's highest one (the entry grid);
    // otherwise from her latest calving by date.
    bool numeroPorElMayor = true;
    // The window whose own routines ("CrearFichaAnimal", "CrearCurativaParto")
    // trap the grid's newborn and dam treatments; empty: none of their own.
    QString trampasDeVentana = QStringLiteral("frmDatos");
    // The steps a failure of the dam's or the kind's pick is told at: each
    // window numbers them by its own routine (the entry grid's here).
    struct Pasos {
        int partos = 1;          // her calving rows read
        int intervalo = 2;       // the interval question
        int numero = 2;          // the new calving's number
        int transferencias = 2;  // her embryo transfers read
        int cria = 2;            // the transfer's offspring into the row
        int mismoDia = 3;        // refused: a calving that day
        int posterior = 4;       // refused: a later calving
        int revision = 1;        // abortion: her latest check read
        int edad = 2;            // abortion: the age worked out
        int sinAceptar = 7;      // the young's dialog closed: the kind undone
    } pasos;
};

// A newborn's step the handler was not told to retry: the birth row is
// refused whole (the handler has spoken; no message of its own).
struct CriaRechazada {};

// Offspring slots a birth type has (0 for types without young).
int CriasDelTipo(int tipo);
// Only a male or a female born alive becomes an animal.
bool EsViva(const std::optional<int>& estado);
// Whether the slot becomes an animal in the window of `opciones`: one born
// alive, or any young given where those not born alive are written too.
bool SeRegistra(const Cria& cria, const Opciones& opciones);

// The type: missing or not a number is refused, and 5 where it gives no diagnosis.
std::optional<Rechazo> RevisarTipo(const Parto& parto, const Opciones& opciones = {});
// A new birth: no other birth of the dam that day, and every live young
// named, the name new in the row and in the farm (so the new record can
// never land on another animal).
std::optional<Rechazo> RevisarNueva(db::Connection& c, const Parto& parto, const Opciones& opciones = {});

// The sire the dam's services give the live young, with the question due
// when the service is off the expected date (a "no" means no sire). Empty
// when no question is due at all: no live young, or a transferred embryo
// (whose parents the transfer gives).
struct PadrePropuesto {
    long padre = -1;
    std::optional<QString> pregunta;
};
std::optional<PadrePropuesto> PadreDeServicios(db::Connection& c, const Parto& parto, const Opciones& opciones = {});
// The sire of each young the birth writes: the question, when one is due,
// is asked once per young (`acepta` answers it).
std::vector<long> PadresPorCria(const Parto& parto, const Opciones& opciones, const PadrePropuesto& propuesto,
                                const std::function<bool(const QString& pregunta)>& acepta);

// The number of the dam's next calving, read at the save: her latest
// calving's number + 1 (her highest where the window numbers so); 1 when
// she has none (never 0).
int NumeroParto(db::Connection& c, long madre, const Opciones& opciones = {});

// Writes a new birth's companions; returns the new animal's number per slot
// (0 for a slot with no animal). `paso` is called between the writes.
std::vector<long> Guardar(db::Connection& c, const Parto& parto, const Respuestas& respuestas = {},
                          const Opciones& opciones = {}, const std::function<void(const QString&)>& paso = {});

}  // namespace ReglasParto
