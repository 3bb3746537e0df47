#pragma once

#include <QString>

#include <vector>

// Every catch of a database failure tells it: it rethrows, goes through the
// central handler (ManejoErrores, AtraparErrores, Atrapar), or hands the
// failure itself on (its variable is used: its text in a message, the error
// passed to a window's report, kept for the caller). A catch that does none
// of these swallows the failure, and stands on the list with its reason.
namespace arquitectura {

struct CapturaSilenciosa {
    QString archivo;  // path under src/
    int cuantas = 0;  // silent catches allowed in it
    QString motivo;
};

struct CapturaSinAviso {
    QString archivo;
    int linea = 0;
    QString cuerpo;  // the start of the catch's body
};

// The silent catches of the files under `raiz` beyond what `lista` allows.
std::vector<CapturaSinAviso> capturasSinAviso(const QString& raiz, const std::vector<CapturaSilenciosa>& lista);

// Entries of `lista` that allow more silent catches than the tree holds.
QStringList listaSobrante(const QString& raiz, const std::vector<CapturaSilenciosa>& lista);

// The program's own list.
const std::vector<CapturaSilenciosa>& CapturasSilenciosasPrograma();

}  // namespace arquitectura
