#pragma once

#include "core/AtraparErrores.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The custom listings the user saved: stored query texts named "p_" and
// the listing's name, with their grouping fields in GruposPersonalizado.
namespace basListados::inline personalizados {

inline constexpr const char16_t* kPrefijoListado = u"p_";

// Saves a listing's query text under "p_" + name. False after a failure
// (reported), among them a name in use.
bool GuardarListado(const QString& nombre, const QString& sql);

// The saved listings' names, without the prefix, in name order: the
// stored texts whose name begins with "p_", letter case aside.
QStringList ListadosGuardados();

// Word `numero` (from 1) of a query text and, in `total`, the number of
// words (SiguientePalabra): blanks, ",", ";", CR and LF separate words, a
// comma takes the blank after it along, a CR LF pair counts once, ";" ends
// the text, and a bracketed name is one word whatever it holds.
QString SiguientePalabra(int numero, const QString& texto, int& total);

// A saved listing as its properties window shows it.
struct PropiedadesListado {
    QString nombre;
    QDateTime creado;
    QStringList campos;  // the listed fields, brackets removed, IDAnimal left out
    QStringList grupos;  // the grouping fields of GruposPersonalizado
    QStringList orden;   // the fields after BY
};
PropiedadesListado LeerPropiedades(const QString& nombre);
// The listed and ordering fields of a query text.
void ClasificarCampos(const QString& sql, QStringList& campos, QStringList& orden);

// Renames a saved listing and its grouping rows in one transaction. An
// empty name or one another listing has is refused with its message and
// changes nothing. True when renamed or unchanged; `repetido`, when given,
// tells a taken name from a failure the handler has answered.
bool RenombrarListado(const QString& actual, const QString& nuevo, bool* repetido = nullptr);

// Deletes a listing's grouping rows, their tombstones first (EliminaListado).
bool EliminaListado(const QString& nombre);

// Stores a listing's text as it stands under "p_" + name, in the caller's
// transaction. Throws db::Error: 3012 when the name is in use (letter case
// aside), 3125 when it is no valid name (over 64 characters with the
// prefix, a leading blank, ". ! ` [ ] \"" or a control character).
void AlmacenarListado(const QString& nombre, const QString& sql);

// Deletes a saved listing: its grouping rows (tombstones first) and its
// text, in one transaction: step 3 of the delete command. False after a
// failure (reported), nothing deleted; the result says whether the
// handler's answer went on past it.
ResultadoPaso EliminarListado(const QString& nombre);

}  // namespace basListados::personalizados
