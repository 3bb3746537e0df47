#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

// The record tab of the animal window ("Reseña") without a screen: the lists
// it offers, an animal's record as the tab shows it, the checks before a
// save, the save itself and the deletion. frmAnimal is a thin window over
// these; tests drive them on a farm file.
//
// Every write goes through the table's owner (CAnimal, CAnimalEntrada,
// CDestete, CSalidaAnimal, CParto, CIdentificacion...) on the caller's
// connection, and a save is one transaction: it either commits whole or
// leaves the file as it was.
namespace FichaAnimal {

// The selector's first entry: a new animal (17 blanks sort it first).
QString TextoNuevo();

struct Entrada {
    QString texto;
    qint64 codigo = 0;
};
using Lista = std::vector<Entrada>;

// The selector: "(Nuevo)" with code 0, then every animal by name ("[name  NP]"
// for one no longer present), sorted as the list shows them (letter case
// ignored). `modo` is the identification display mode: 2 by name, any other
// by number.
Lista Identificaciones(db::Connection& c, int modo = 2);
// Every female (hembras) or male of the farm, present or not, by name.
// `ordenada`: sorted by the shown text as the parent lists keep it; the
// recipient list keeps the query's order. With `pasoSinNombre` above 0 an
// animal listed by name without one is that failed step of the record
// tab's preparation for the central handler: Ignore leaves it out, Retry
// reads it again, any other answer throws CargaDetenida.
Lista Padres(db::Connection& c, bool hembras, int modo = 2, bool ordenada = true, int pasoSinNombre = 0);
// Sorted as a sorted list shows its entries (letter case ignored, ties in
// the order read).
void OrdenarLista(Lista& l);

// The record tab's lists, each with its table's keys as codes.
struct Listas {
    Lista motivosIngreso;   // first entry selected after filling
    Lista tiposConcepcion;  // third entry selected after filling
    Lista tiposDestete;     // first entry selected after filling
    Lista posiciones;       // the three tattoo-position lists
    Lista motivosSalida;    // a blank entry (code 0) first when the table has rows
    Lista tiposParto;       // the fixed birth types, Sencillo 1 ... Heptallizo 7
};
// With `paso`, each table is read through it with the preparation's step
// for that list (1 the entry reasons, 4 the lists after it, 5 the exit
// reasons), so one list that cannot be read need not keep the others empty.
using PasoLista = std::function<void(int paso, const std::function<void()>& leer)>;
Listas ListasResena(db::Connection& c, const PasoLista& paso = {});

// The breed composition of an animal as text ("50% AB 25% CD 25% EF") and its
// registry number; `hay` false when it has no composition row.
struct Raza {
    QString texto;
    QString asociacion;
    bool hay = false;
};
Raza DatosRaza(db::Connection& c, qint64 idAnimal);

// What the record tab holds, as typed. Codes are -1 when a list has no
// selection; dates are invalid when empty.
struct Resena {
    QString numero;  // txtNumero
    QString nombre, asociacion, microchip, familia, color, puntaje, comentarios;
    int sexo = 0;  // 0 none chosen, 1 Macho, 2 Hembra
    bool pajilla = false, reproductor = false, castrado = false, embrion = false, presente = true;
    QDate nacimiento, ingresoSistema, ingresoGranja, castracion;
    QString fechaDestete;  // text as typed
    QString fechaSalida;   // text as typed
    qint64 tipoDestete = -1, padre = -1, madre = -1, receptora = -1;
    QString asociacionPadre, asociacionMadre, edadEmbrion;
    qint64 motivoIngreso = -1, motivoSalida = -1, tipoParto = -1, tipoConcepcion = -1;
    qint64 posicionPrefijo = -1, posicionLetra = -1, posicionIdentificacion = -1;
    QString numeroParto = QStringLiteral("0");
    QDate fechaParto;
    bool fechaPartoVisible = false;
};

// The number proposed for a new animal: the highest number + 1000, 1 in an
// empty farm.
qint64 NumeroPropuesto(db::Connection& c);

// The animal's number as the number box gives it: its leading whole number,
// 0 when there is none.
qint64 NumeroDe(const QString& texto);
// A date typed in a text box ("dd-MMM-yyyy", "dd/MM/yyyy", "yyyy-MM-dd"...);
// invalid when it is none.
QDate FechaDeTexto(const QString& texto);
// The text the tab shows for a date ("05-mar-2024").
QString TextoFecha(const QDate& d);

// Whole years and months beyond them of an age in days.
struct Edad {
    int anios = 0;
    int meses = 0;
};
Edad EdadEnDias(qint64 dias);
// The age the record shows: from the birth to the exit date, or to today
// while the animal has none.
Edad EdadDeAnimal(const QDate& nacimiento, const QDate& salida);

// The category of a breeding male or a straw.
constexpr int kCategoriaReproductor = 10;

// An animal's record as the tab shows it.
struct Cargada {
    Resena resena;
    Edad edad;
    std::optional<int> categoria;  // none: the category box keeps its text
    QString nombreCategoria;
    std::vector<int> partos;       // calving numbers, ascending (a female's tabs)
    QDate fechaSalidaCargada;      // the stored exit date (invalid: none)
    QString raza, razaPadre, razaMadre;
    bool interrumpida = false;     // left at the handler's word: read as far as it got
};
// The category of an animal (the entry window's rule), given by the caller
// so that this layer needs no window above it: birth, sex (-1 female, 0
// male), number; 0 when none.
using CalculoCategoria = std::function<int(const QDate&, int, qint64)>;
// A step of the record tab's reads: false leaves.
using PasoLectura = std::function<bool(int paso, const std::function<void()>& leer)>;
struct CargaDetenida {};

// Reads the animal's row; none when there is no such animal. A missing birth
// type is derived from the calving in which the animal is an offspring and
// stored (through CAnimal). The name, and the embryo's age of a transferred
// embryo, are read without a test for an unset value: a Null is a failed
// step of the tab's preparation for the central handler (its step 24 and
// 52); Ignore goes on with an empty text, Retry reads it again, and any
// other answer throws CargaDetenida.
// With `paso`, each read after the animal's row runs through it with the
// preparation's step (26 the sire, 30 the dam, 34 the category, 53 the
// calvings, 57 the birth type, the weaning row and the breed): false leaves,
// and the animal comes back as far as it was read, marked `interrumpida`;
// going on past one passes over what it reads.
std::optional<Cargada> Cargar(const std::shared_ptr<db::Connection>& c, qint64 idAnimal,
                              const CalculoCategoria& categoria = {}, const PasoLectura& paso = {});

// The window's state the save reads and changes.
struct Estado {
    qint64 seleccionado = 0;  // the selector's code (0: "(Nuevo)")
    bool animalNuevo = true;
    bool cambioNumero = false;
    bool cambioMicrochip = false;
    bool cambioFechaParto = false;
    QDate fechaSalidaCargada;  // vFechaSalida
};

// The first failed check: its message and the control that takes the focus.
struct Rechazo {
    QString mensaje;
    QString campo;  // txtNumero, txtNombre, txtAsociacion, txtFechaDestete, optSex, txtRaza, txtFechaSalida, cboMotivoSalida
    bool abrirRazas = false;  // the breed window opens after the message
};
// The checks of the record tab, in order; none when the record may be saved.
std::optional<Rechazo> Validar(db::Connection& c, const Resena& r, bool animalNuevo, const QString& textoRaza);

struct Resultado {
    enum Tipo { Grabado, Rechazado, Fallo };
    Tipo tipo = Fallo;
    QString mensaje;          // refusal or failure, in Spanish
    qint64 numero = 0;        // the animal saved
    bool valorActual = false; // entry reason 2 or 3: the value dialog follows
    bool entregarSalida = false;  // a first exit: the exits window records it
    bool motivoSalidaCambiado = false;  // only the exit's reason changed, its day kept
    std::vector<int> partos;  // a female's calving numbers after the save
    QString aviso;            // a warning to show after the save (first grazing stay)
    bool pastoreoCambiado = false;  // a stay was added or its start moved
};
// Saves the record tab (a straw or any other animal, with its main
// identification) in one transaction. Clears the state's flags only when it
// committed. `r` must have passed Validar.
Resultado Grabar(const std::shared_ptr<db::Connection>& c, const Resena& r, Estado& e);

// Deletes the animal with its rows (tombstones first) in one transaction;
// refuses numbers <= 0. The message says why it failed.
Resultado Borrar(const std::shared_ptr<db::Connection>& c, qint64 idAnimal);

// Deletes calving `parto` of the dam with what hangs on it: its offspring
// (whole animals), her services, pregnancy checks, milk recordings and
// drying-offs from the calving's day on (none for a calving without a
// date), and the calving row; one transaction, tombstones first. Refused
// when the next calving has a date.
Resultado BorrarParto(const std::shared_ptr<db::Connection>& c, qint64 idMadre, int parto);

// BorrarInfoParto: for the animal and one of its calving dates, the heats
// and services from the previous calving's day to that date (both days)
// and all its pregnancy checks, when a previous calving exists; then the
// animal's own row and its identification, each tombstone first, in one
// transaction. Refuses numbers <= 0. No command of the window runs it.
Resultado BorrarInfoParto(const std::shared_ptr<db::Connection>& c, qint64 idAnimal, const QDate& fechaParto);

// Chart rounding and the age text of chart points.
qint32 Techo(double x);
double ModuloReal(double x, double y);
QString TextoEdad(qint32 dias);

// The name a captured chip gives a purebred animal when the farm prefixes
// names ("ponerPrefijos" 1): its breed's prefix, "-", the name, "-" and the
// letter of its stored birth year. A name holding "-" already carries them.
// `nombre` is none when the name stays; `mensajes` are the notices to show,
// in order. Reads the stored rows of the animal. Throws db::Error.
struct NombrePrefijado {
    std::optional<QString> nombre;
    QStringList mensajes;
};
NombrePrefijado PrefijarNombre(db::Connection& c, qint64 idAnimal, const QString& nombre);

}  // namespace FichaAnimal
