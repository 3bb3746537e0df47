#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Settings are named only through the catalogue (core/CatalogoAjustes.h): a
// key written as a literal where a store is called (the farm's parameters,
// the program's settings file, the registry and session sections, the
// settings pages' lists, a QSettings of its own) fails, and so does a farm
// setting's name quoted in SQL outside the short list of set-based readers.
namespace arquitectura {

struct ClaveLiteral {
    QString archivo;  // path under src/
    int linea = 0;
    QString llamada;  // the call, as written
};

// SQL that reads a farm setting by its quoted name, allowed with a reason.
struct LectorSql {
    QString archivo;
    int cuantas = 0;
    QString motivo;
};

// The literal keys passed to the stores in the files under `raiz`, and the
// farm settings quoted in SQL beyond what `lectores` allows. `clavesFinca`
// are the farm store's names (the SQL check looks for them).
std::vector<ClaveLiteral> clavesLiterales(const QString& raiz, const QStringList& clavesFinca,
                                          const std::vector<LectorSql>& lectores);

// Entries of `lectores` that allow more quoted names than the tree holds.
QStringList lectoresSobrantes(const QString& raiz, const QStringList& clavesFinca,
                              const std::vector<LectorSql>& lectores);

// The program's own list of SQL readers.
const std::vector<LectorSql>& LectoresSqlPrograma();

// Statements under `raiz` that read or write the farm's settings table
// (ParametrosVarios) anywhere but in its owner, core/CParametrosVarios.
std::vector<ClaveLiteral> lecturasAjustesFinca(const QString& raiz);

}  // namespace arquitectura
