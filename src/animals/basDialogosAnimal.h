#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

namespace db {
class Connection;
}

// The data side of the small animal dialogs (births, calvings, abortion,
// traceability, photo names, transfer name clashes). Everything works on the
// open farm unless a connection is given; texts and dates are bound.
namespace basDialogosAnimal {

// (IDAnimal, list text) in the order the list shows them.
using FilasAnimal = QList<QPair<qint64, QString>>;

// The list text of an animal: its name while present, "[name  NP]" (two
// blanks) once it is gone. Photo file names are built from this text.
QString TextoAnimalLista(const QString& nombre, bool presente);

// Every animal of the farm as list entries, in Spanish order of their text.
FilasAnimal AnimalesLista();

// Present animals with at least one EntradaAnimales row, once each, by name.
FilasAnimal AnimalesConEntrada();

// True when an animal of that name is stored (the database's own text
// comparison: case and accents as the farm file compares them).
bool ExisteNombre(db::Connection& conexion, const QString& nombre);
bool ExisteNombre(const QString& nombre);

// ---- frmPartoNumero
// The animal's calving numbers above 0, ascending.
QList<qint64> PartosDeAnimal(qint64 idAnimal);

// ---- frmDatosAborto
// Keys the age box lets through: "/" and the digits.
bool TeclaEdadAborto(QChar c);
// Accept closes only on a whole number; the age it gives (0 when none).
bool EdadAbortoValida(const QString& texto);
qint16 EdadAborto(const QString& texto);

// ---- frmDetalleParto
struct Cria {
    QString nombre;
    QVariant codigo;  // 0 Macho, -1 Hembra, 3 Momia, 4 Mortinato, 5 No Presente; Null until chosen
    QString peso;     // may stay blank
};
// The codes of the sex/outcome column with their texts, in list order.
QList<QPair<int, QString>> CodigosCria();
// Proposed name of offspring i (from 1): "<dam>.<calving>.<i>".
QString NombrePropuesto(const QString& madre, int numeroParto, int i);
// Numeric value of the leading number of the text ("." decimal point), 0 when none.
double ValorInicial(const QString& texto);

struct FalloValidacion {
    int fila = -1;      // the row that failed
    int columna = 0;    // the cell to fix
    QString mensaje;
    int icono = 0;      // Dialogos::Icono
};
// Checks the rows in order; the first failure, or nullopt when all pass.
// Each name must be non-empty, unique within the birth and new to the farm.
std::optional<FalloValidacion> ValidarCrias(const QList<Cria>& crias);

// ---- frmTrazabilidad
// The stays of an animal: IDAnimal, NombreFinca, NombreBaseDatos,
// Departamento, Municipio, Vereda, FechaEntrada, FechaSalida, oldest first.
QString ConsultaTrazabilidad();

// ---- frmVincuFoto
// <program folder>/Fotos/<farm>__<animal>.jpg with both parts cleaned.
QString RutaFoto(const QString& nombreFinca, const QString& textoAnimal);
// The open farm's name as photo names use it: the file name up to its first
// full stop.
QString NombreFincaAbierta();

// The animal window's photo page: the animal's linked photo (RutaFoto), or
// the words that say none is linked. The texts are escaped for the page.
QString PaginaFoto(const QString& nombreFinca, const QString& textoAnimal);
// Rewrites Foto.htm in the program folder with that page; its path, or
// empty when it could not be written.
QString EscribirPaginaFoto(const QString& nombreFinca, const QString& textoAnimal);
// Copies the chosen picture to the animal's photo file, with the window's
// messages (placeholder chosen, folder, overwrite question). `idAnimal` 0 is
// the placeholder. True when the photo was linked.
bool VincularFoto(const QString& origen, qint64 idAnimal, const QString& textoAnimal, const QString& nombreFinca);

// ---- frmTransferenciaNombres
// True when no animal of that farm bears the name (trimmed).
bool NombreLibre(db::Connection& finca, const QString& nombre);

}  // namespace basDialogosAnimal
