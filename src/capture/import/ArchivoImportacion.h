#pragma once

// Reading an import file whole, before anything is written: a workbook's
// first sheet (.xlsx, .xls) or a comma-separated text, as cell texts.

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace importacion {

struct Celda {
    QString texto;
    // An error value, or a formula with no value kept: it has no text.
    bool ilegible = false;
};

struct ArchivoLeido {
    bool esLibro = false;
    // Workbook: sheet row r at index r - 1 (rows without cells are empty).
    // Text: the records in order, blank lines left out.
    std::vector<std::vector<Celda>> filas;
    // Text only: the line each record starts on (from 1).
    std::vector<qint32> lineas;
    // Workbook date cells with a time of day, by (row index, cell index):
    // "yyyy-MM-dd HH:mm:ss". Their text is the day alone, in the short date
    // form, as the event imports take it.
    std::map<std::pair<size_t, size_t>, QString> momentos;
};

// "No se pudo leer el archivo X: <motivo>."
class ErrorLectura : public std::runtime_error {
public:
    explicit ErrorLectura(const QString& mensaje);
    QString mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

// Workbook when the name ends in "xls" or "xlsx", in any case.
bool EsLibro(const QString& ruta);

// The whole file; throws ErrorLectura.
ArchivoLeido LeerArchivo(const QString& ruta);

// The parts, for the preview and the tests. `ruta` names the file in messages.
// An .xls workbook is read in a child process under limits (LecturaAislada);
// LeerLibroAislado does the same for an .xlsx one.
ArchivoLeido LeerXlsx(const QString& ruta);
// The same with the sheet always through the general XML reader: what the
// quick reading of a plain sheet must agree with.
ArchivoLeido LeerXlsxConLectorGeneral(const QString& ruta);
ArchivoLeido LeerXls(const QString& ruta);

// The readers inside this process, for the reader program the child runs:
// a malformed .xls file can crash or exhaust the process that calls these.
ArchivoLeido LeerXlsEnProceso(const QString& ruta);
// The same with the date cells always the library's own: what the quicker
// reading of them must agree with.
ArchivoLeido LeerXlsConLectorGeneral(const QString& ruta);
// LeerXlsEnProceso's rows handed on as they are read, in order, each with
// its number (from 1), its cells and the moments of its date cells with a
// time of day (cell index, as in ArchivoLeido::momentos); rows without
// cells are left out. The cells may be taken: the vector is cleared after
// the call.
using MomentosFila = std::vector<std::pair<size_t, QString>>;
using FilaLeida = std::function<void(qint64 numero, std::vector<Celda>& celdas, const MomentosFila& momentos)>;
void LeerXlsPorFilas(const QString& ruta, const FilaLeida& entregar);
ArchivoLeido LeerTexto(const QByteArray& bytes, const QString& ruta);

// Column letters of column k (from 1): 1 → "A", 28 → "AB".
QString LetrasColumna(int k);

// Limits no real sheet passes.
inline constexpr qint32 kMaxFilas = 1048576;
inline constexpr int kMaxColumnas = 16384;  // XFD
inline constexpr qint64 kMaxBytes = 200LL * 1024 * 1024;
inline constexpr int kMaxCaracteresCelda = 32767;

}  // namespace importacion
