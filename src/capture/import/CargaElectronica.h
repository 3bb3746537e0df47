#pragma once

// One import run: the file already read whole, the header row and the
// column of each field chosen, every data row handed to the window's save
// routine inside one transaction. Refused rows are lines of the log; any
// other failure rolls the whole file back.

#include "capture/import/ArchivoImportacion.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace db {
class Connection;
}

namespace importacion {

inline const QString kMarcador = QStringLiteral("-------");
inline const QString kMensajeExito = QStringLiteral("El proceso finalizo con éxito");
inline const QString kMensajeConErrores =
    QStringLiteral("Se presentaron algunos errores en la carga, por favor revisar el log.");
inline const QString kMensajeComboRepetido = QStringLiteral("Se ha seleccionado el mismo valor en más de un combo");
inline const QString kNombreLog = QStringLiteral("LogCargaElectronica.txt");

// The log lines of a run: each line its message alone (the row's animal
// names it).
class Bitacora {
public:
    void agregar(const QString& texto) { m_lineas << texto; }
    const QStringList& lineas() const { return m_lineas; }

private:
    QStringList m_lineas;
};

// The column names of the header: a workbook's row `filaEncabezado` (from
// 1) from column A up to the first cell blank after trailing blanks are
// removed (column A taken even when blank, at most 52 names); a text
// file's record `filaEncabezado` (from 0), every field. A text header
// with ";" and no "," throws ErrorLectura("El archivo debe estar separado
// por comas.").
QStringList NombresEncabezado(const ArchivoLeido& a, int filaEncabezado);

// The mapping check the event windows share: two combos showing the same
// text other than the marker.
bool CombosRepetidos(const QStringList& textosMostrados);

// Column of a combo: its position (0 = the marker or a typed text).
struct ResultadoCarga {
    bool completa = false;     // committed
    bool conRechazos = false;  // some row got a log line
    QString mensaje;           // what the farmer is told at the end
    long numeroError = 0;      // the failure that ended the run, when not complete
    QString descripcionError;
    QString rutaLog;           // "" when the log could not be written
    QStringList lineas;
    qint64 filasLeidas = 0;
};

// Stores one row; true when it wrote no line to the log.
using SalvarFila = std::function<bool(const QStringList& valores, Bitacora& log)>;
// Rows done and rows in all; repaint only.
using Progreso = std::function<void(qint64 hechas, qint64 total)>;

// `columnas` holds the column (from 1; 0 = not carried) of each field in
// the order the save routine takes them. A text line shorter than a mapped
// column is refused with its log line, unless `anchoTexto` widens every
// line to that many fields: the missing ones read as empty, and a column
// beyond them fails the run. A workbook's data ends at the first row whose
// column A is blank once its trailing blanks go, or, with `finSoloVacia`,
// only where column A is empty as stored (a cell of blanks is a row).
// The log is opened before the first row and written before the rows are
// committed: one that cannot be fails the run (error 75), nothing stored.
ResultadoCarga EjecutarCarga(const std::shared_ptr<db::Connection>& c, const ArchivoLeido& a, int filaEncabezado,
                             const std::vector<int>& columnas, const SalvarFila& salvar,
                             const Progreso& progreso = {}, int anchoTexto = 0, bool finSoloVacia = false);

// The log file: in the desktop folder (made when missing), rewritten per
// run, UTF-8, CR LF. Returns its path, "" when it could not be written.
QString EscribirLog(const QStringList& lineas);

// What opens the log for the farmer after a run with refused rows; the
// window layer sets the desktop's text viewer, tests their own.
std::function<void(const QString& ruta)>& VisorLog();

}  // namespace importacion
