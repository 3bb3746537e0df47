#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The subsystem map of docs/subsystems.md, read as data and held against the
// tree: a row names folders under src/, the libraries built there, the
// classes to open first, its test folders and its ribbon commands.
namespace arquitectura {

struct FilaSubsistema {
    int linea = 0;  // in the page
    int numero = 0;
    QString nombre;
    QStringList carpetas;     // "src/capture/import"
    QStringList bibliotecas;  // "vesk_import"
    QStringList clases;       // a header's name, or a class, struct or namespace
    QStringList pruebas;      // "tests/capture/import"
    QList<int> comandos;      // numbers of the ribbon's command table
};

// The table's rows: lines that start with "| <number> |". Names are read
// from between backquotes; commands are the numbers of their column.
std::vector<FilaSubsistema> LeerMapa(const QString& pagina);

// What the page says that the tree under `raiz` (holding src/, tests/ and
// the command table src/shell/RibbonComandos.cpp) does not bear out, one
// text per mismatch ("línea 12: ..."), and the library folders of src/ and
// the commands of the table that run something that no row names. Empty
// when the map holds.
QStringList FaltasDelMapa(const QString& raiz, const QString& pagina);

}  // namespace arquitectura
