#pragma once

#include <QDate>
#include <QString>

#include <functional>

// Writes a farm file from the template: founders with breeds, parents and
// identifications, then year by year the females' services, pregnancy
// checks, calvings (the newborns become animals until the flock reaches its
// size), milk recordings, drying-off, weaning, weighings, body condition,
// groups, entries and exits. Every event falls within the history, on or
// after the animal's birth and not after its exit; an animal has one
// weighing a day, one open group at most, and a sire old enough on the
// service day. The same seed gives the same farm. Everything goes in one
// transaction through prepared statements.
namespace farmgen {

struct Opciones {
    int animales = 1000;            // animals in the flock at the end
    quint64 semilla = 1;
    int anios = 8;                  // years of history
    QDate fin = QDate(2024, 12, 31);  // last day of the history
};

struct Resumen {
    qint64 animales = 0;
    qint64 eventos = 0;  // event rows of every table
    double segundos = 0;
};

// `plantilla` is the template farm file; `salida` must not exist yet. The
// file is keyed with the program's farm key. Throws db::Error on failure
// (the output is then removed). `progreso` gets the fraction done.
Resumen Generar(const QString& plantilla, const QString& salida, const Opciones& opciones,
                const std::function<void(double)>& progreso = {});

}  // namespace farmgen
