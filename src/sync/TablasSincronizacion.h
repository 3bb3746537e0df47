#pragma once

#include <QList>
#include <QString>

#include <vector>

// The synchronised tables as data: for each of the 84 tables the window runs,
// its place and caption in the list, its resource on the service, and the
// upload object (rows, filter alias, order, and each key with the expression
// that fills it). One assembler turns a descriptor into the upload SELECT.
namespace TablasSincronizacion {

struct Clave {
    const char* clave;      // the JSON member, letter case as the service reads it
    const char* expresion;  // the farm-dialect expression that fills it
};

struct Tabla {
    int indice;           // the synchronisation number (basSincronizador)
    int lugar;            // row of the window's list, from 1
    const char* titulo;   // the list's caption (UTF-8)
    const char* recurso;  // the service's resource
    const char* filas;    // FROM clause
    const char* alias;    // alias of the table's own rows, for the date filter
    const char* orden;    // ORDER BY expression, "" for none
    std::vector<Clave> claves;

    QString Titulo() const { return QString::fromUtf8(titulo); }
};

// Which rows an upload takes, with D the table's last upload start.
enum class Envio {
    Todas,      // a first run: every row
    Nuevas,     // POST: created after D (plus rows just given their GUID)
    Cambiadas,  // PUT: created up to D and changed after it
};

constexpr int kTablasEnLista = 84;

// The resource of any index 0..125 ("" outside).
QString Recurso(int indice);
// The descriptor of a listed table; nullptr for the 42 indexes never run.
const Tabla* Buscar(int indice);
// What a download reads of any table the dispatch writes: the listed
// table's descriptor, or the upload object a table the window never runs
// would have (`lugar` 0); nullptr for an index without a writer.
const Tabla* Descripcion(int indice);
// The 84 listed tables in the window's order.
const std::vector<const Tabla*>& EnLista();

// The upload statement: the keys in order, then the version. Nuevas binds
// D once, Cambiadas twice (?, ?), Todas nothing. `forzadas` are rowids of
// the table's own rows that go with the new rows whatever their dates (and
// never with the changed ones).
QString ConsultaEnvio(const Tabla& t, Envio envio, qint32 version, const QList<qint64>& forzadas = {});

// Long-text members whose braces and backslashes travel as entities (the
// notes and the farm parameters; their download reverses them).
bool EsMemoConEntidades(int indice, const QString& clave);

// The key carrying the row's own GUID ("guidEconomia"), and its column.
QString ClaveGuid(const Tabla& t);

}  // namespace TablasSincronizacion
