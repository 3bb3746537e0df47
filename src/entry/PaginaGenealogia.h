#pragma once

#include <QString>

#include <array>
#include <optional>

namespace db {
class Connection;
}

// An animal's pedigree over four generations as the page "Genealogía"
// shows it: fifteen boxes (the animal, its parents, grandparents and
// great-grandparents), each with its name, association number and breed
// composition, read live from Animales. Every value is HTML-escaped; the
// page is UTF-8 and written whole through a temporary file.
namespace PaginaGenealogia {

struct Ancestro {
    bool registrado = false;  // a recorded animal found in Animales
    qint64 id = 0;
    QString nombre;
    QString numAsoc;
    QString raza;
};

// The fifteen boxes in page order: animal, father, paternal grandfather and
// his parents, paternal grandmother and her parents, mother, maternal
// grandfather and his parents, maternal grandmother and her parents.
// nullopt when no animal has that number.
std::optional<std::array<Ancestro, 15>> Cargar(db::Connection& c, qint64 idAnimal);

// The breed text: the composition's percentages and short names, or
// "100% Desconocida" when it has none.
QString ArmaRaza(db::Connection& c, qint64 idAnimal);

// The whole page; nullopt when no animal has that number.
std::optional<QString> ArmaHTML(db::Connection& c, qint64 idAnimal);

// Writes the page to `ruta` through a temporary file renamed over it, so a
// failed write leaves the previous page. False with the reason in `error`.
bool Escribir(const QString& ruta, const QString& html, QString* error = nullptr);

}  // namespace PaginaGenealogia
