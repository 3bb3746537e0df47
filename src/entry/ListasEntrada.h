#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace db {
class Connection;
}

// What the drop-down lists of the event-entry grid offer, read from the
// farm: value and text pairs that frmDatos puts into a column's value list.
// Fields are named by position, as the callers always have; each list table
// reads its fields in the order those positions mean (IDAnimal, Nombre, ...
// for Animales; the text fifth in ListaHallazgos), whatever the order of the
// file's columns. Table and order names are checked against the file before
// they reach SQL; dates are bound. Failures raise db::Error.
namespace ListasEntrada {

struct ItemLista {
    QVariant valor;
    QString texto;
};
using Items = std::vector<ItemLista>;

// The fields of a list table in the order the positions name them.
QStringList camposLista(db::Connection& c, const QString& tabla);

// The females that may take the event of tab `claveTab` on `fecha`
// (CargarComboIDhembra).
Items Hembras(db::Connection& c, const QString& claveTab, int columna1, int columna2, const QString& campoOrden,
              const QDate& fecha, bool incluirNoPresentes = false);
// Breeding males present and born by `fecha`, and every straw; on "Calores"
// "(Calor no servido)" = 0 first (CargarComboIDtoro).
Items Toros(db::Connection& c, const QString& claveTab, int columna1, int columna2, const QString& campoOrden,
            const QDate& fecha);
// The rows of a list table (CargarComboGeneral): ListaHallazgos gives the
// part of column `indice`; Animales the animals on the farm that are not
// straws; on "Destetes" only rows without a weaning date.
Items General(db::Connection& c, const QString& claveTab, const QString& tabla, int indice, int columna1,
              int columna2, const QString& campoOrden);
// A fixed list by name ("EstimarPor"); empty for any other name.
Items Fija(const QString& nombre);
// One list row by its number (the first field), for the row just added.
std::optional<ItemLista> FilaPorId(db::Connection& c, const QString& tabla, int columna1, int columna2,
                                   const QVariant& id);

// Text folded for look-ups: letter case and accents ignored, ñ kept apart
// from n, runs of blanks as one.
QString plegar(const QString& texto);
// The number of the list row whose text equals `texto` once folded; 0 none.
// `filtro` narrows the rows by equal columns (ListaHallazgos' Parte: a
// finding of the uterus is not the ovaries' one of the same name).
qint64 Buscar(db::Connection& c, const QString& tabla, const QString& campoId, const QString& campoTexto,
              const QString& texto, const QVariantMap& filtro = {});

}  // namespace ListasEntrada
