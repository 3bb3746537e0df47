#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class SincronizadorTablas;

namespace TablasSincronizacion {
struct Tabla;
}

namespace db {
class Connection;
}

// What the generic download writer cannot read from a table's upload
// object, as data: how an object finds its row, what its deletion does,
// which rows are refused, and the values that only count when they hold
// something. Tables without a rule are written by GUID, deleted by GUID.
namespace ReglasDescarga {

enum class Borrado {
    Guid,         // the row of the object's GUID
    GuidYNombre,  // that row and every row of the object's name
    // Catalogues, settings and the tables the service never deletes from:
    // "eliminado" is not read, every object is inserted or updated.
    Nunca,
};

enum class Gancho {
    Ninguno,
    NumeroAnimal,  // a new animal's number: highest + 1000, 1 in an empty table
    SexoPlan,      // "sexo" of a plan: "" Null, "M" 0, "H" 1 unless a non-zero state is held
    Contrasena,    // "password": a stored form kept as sent, a plain text hashed first
    LecturaClima,  // an air reading: stored by its owner, one row per device and moment
};

struct Regla {
    int indice;
    // Match by GUID or, when the object names one, by this column (case
    // ignored); the GUID row first. nullptr: by GUID only.
    const char* claveNombre = nullptr;
    const char* columnaNombre = nullptr;
    Borrado borrado = Borrado::Guid;
    bool exigeAnimal = false;  // refused unless IDAnimal resolves to an animal
    std::vector<const char*> soloSiNoVacio;
    Gancho gancho = Gancho::Ninguno;
    // Without a GUID row, the row holding these columns' values (a date
    // column compared by day) is the object's; it keeps its own GUID.
    std::vector<const char*> alternas = {};
    // A table of one row: without a GUID row, that row is the object's.
    bool filaUnica = false;
    // A row found by its name keeps the name's local spelling.
    bool nombreLocal = false;
    // A row so found takes the service's GUID instead.
    bool alternaTomaGuid = false;
    // A row so found with this column set stands: the object is passed over.
    const char* noSiLocal = nullptr;
    // Refused when this column holds no value or one below `minimo`.
    const char* columnaMinima = nullptr;
    double minimo = 0;
    // Texts cut to the column's length in the farm: key -> characters.
    std::vector<std::pair<const char*, int>> recortes = {};
    // Numbers the upload sends as 0 for Null: stored Null again.
    std::vector<const char*> nulosSiCero = {};
    // Columns that hold 0, never Null, once the keys are written.
    std::vector<const char*> ceroSiNulo = {};
    // GUIDs stored as sent, in braces, with no look-up: key -> column.
    std::vector<std::pair<const char*, const char*>> guidsSinBuscar = {};
    // Letter flags the upload sends as "H" for every non-zero state: a held
    // non-zero state is kept, else the column takes this value.
    std::vector<std::pair<const char*, int>> letrasConservadas = {};
    // Columns set to Null before the keys: an object without them clears them.
    std::vector<const char*> nulosAntes = {};
    // A null under a date key cannot be read: an error for the central
    // handler; ignored, the column keeps its value; leave rolls the table
    // back (fetched again next run, never counted as done with the rest lost).
    bool fechaNulaEsError = false;
    // The object is the whole row: every column the download writes that
    // the object does not fill (a key it lacks, a value the column cannot
    // take, a place it does not name) is emptied; the row keeps its number
    // and its stamps.
    bool filaEntera = false;
    // A reference not found in its table is looked up in a second one:
    // table -> (table, its id column, its GUID column).
    struct Respaldo {
        const char* tabla;
        const char* respaldo;
        const char* id;
        const char* guid;
    };
    std::vector<Respaldo> respaldos = {};
    // Keys the download reads that the table's upload object does not send
    // from a column of its own: key -> column, as received or, with a table,
    // the local id of that table's row of the GUID sent.
    struct MasClave {
        const char* clave;
        const char* columna;
        const char* tabla = nullptr;
        const char* id = nullptr;
        const char* guid = nullptr;
        bool dia = false;  // a day, whatever the column's type
    };
    std::vector<MasClave> masClaves = {};
    // Keys the upload sends that the download never writes.
    std::vector<const char*> sinLeer = {};
    // A reference written only into the rows the download inserts, once all
    // the table's objects are in (the row it names may come after it): key
    // -> column, the local id of `tabla`'s row of the GUID sent. A row the
    // farm held keeps its own. No key: none.
    MasClave alInsertar = {};
    // References to a table the run brings down later (the supplies ledger
    // names the semen ledger's rows): one that finds no row is written 0 and
    // given its row once that table has come down in the same run.
    std::vector<const char*> enlacesTardios = {};
    // Date keys that keep their clock time; every other date column, the
    // two stamps aside, takes the day alone.
    std::vector<const char*> conHora = {};
    // A place sent by its names: country, department and municipality keys,
    // and the columns their local numbers go to (nullptr: not stored). Only
    // with a country and a department; `sinNumeros`: a name that reads as a
    // number counts as missing.
    struct Lugar {
        const char* pais = nullptr;
        const char* departamento = nullptr;
        const char* municipio = nullptr;
        const char* columnaPais = nullptr;
        const char* columnaDepartamento = nullptr;
        const char* columnaMunicipio = nullptr;
        bool sinNumeros = false;
    };
    Lugar lugar = {};
    // Runs after the table's objects, in its transaction; what it reports
    // goes to the run's log.
    void (*despues)(db::Connection&, const std::function<void(const QString&)>&) = nullptr;
};

// The table's writer name ("SalvarPesaje"), which its error-log rows carry.
QString Escritor(int indice);

// The indexes the dispatch writes: every one with a writer name.
const std::vector<int>& Despacho();

// nullptr when the table has no rule of its own.
const Regla* Buscar(int indice);
const std::vector<Regla>& Todas();

// Plugs the rule-driven writer into every table of the dispatch, once per
// download; what a table passed over goes to `registro`, one line per table.
// The writer holds back only the rows whose parent's table failed or waits
// in `s`'s run.
void Instalar(SincronizadorTablas& s, std::function<void(const QString&)> registro = {});

// Whether a table's downloaded rows name rows of the same table through a
// key its rule reads, which its download then writes twice.
bool NombraSusFilas(const TablasSincronizacion::Tabla& t, const Regla& r);

}  // namespace ReglasDescarga
