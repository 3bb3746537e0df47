/*
 * Runs one import from a file already read and keeps its log. EjecutarCarga opens the log, finds
 * where the data ends, then takes each row's mapped cells as texts and passes them to the window's
 * save routine inside one transaction. The log is committed first and the rows after it, so stored
 * rows have their log on disk. An exception ends the run, rolls the rows back and becomes the
 * error number and message of the result. The header helpers serve the choice of columns before a
 * run.
 */
#include "capture/import/CargaElectronica.h"

#include "core/ControlErrores.h"
#include "core/basFunciones.h"
#include "core/RegTool.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/FileMode.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace importacion {

namespace {

// Maps a column counted from 1 to its cell, or null for column 0 and for columns past the row's
// end. In a row of 3 cells, column 3 is index 2 and column 4 is null. The pointer looks into the
// row and lasts no longer than it.
const Celda* celda(const std::vector<Celda>& fila, int col)
{
    return col >= 1 && col <= int(fila.size()) ? &fila[size_t(col - 1)] : nullptr;
}

bool filaConDatos(const std::vector<Celda>& fila)
{
    // An unreadable cell counts as data even with no text, so its row is not taken for an empty
    // one.
    for (const Celda& c : fila)
        if (c.ilegible || !c.texto.trimmed().isEmpty())
            return true;
    return false;
}

}  // namespace

QStringList NombresEncabezado(const ArchivoLeido& a, int filaEncabezado)
{
    QStringList nombres;
    if (a.esLibro) {
        if (filaEncabezado < 1)
            return nombres;
        // Static, so the reference below has something lasting to bind to when the header row lies
        // past the sheet's end. The result is then a single blank name.
        static const std::vector<Celda> vacia;
        const auto& fila = size_t(filaEncabezado) <= a.filas.size() ? a.filas[size_t(filaEncabezado - 1)] : vacia;
        const Celda* primera = celda(fila, 1);
        nombres << (primera ? primera->texto : QString());
        for (int k = 2; k <= 52; ++k) {
            const Celda* c = celda(fila, k);
            // The trimming is only for the test; the name itself is kept with its trailing blanks.
            if (!c || basFunciones::RTrim(c->texto).isEmpty())
                break;
            nombres << c->texto;
        }
        return nombres;
    }
    if (filaEncabezado < 0 || size_t(filaEncabezado) >= a.filas.size())
        return nombres;
    const auto& fila = a.filas[size_t(filaEncabezado)];
    for (const Celda& c : fila)
        nombres << c.texto;
    // A header such as "Nombre;Chip" arrives as one field because nothing split it at a comma.
    if (nombres.size() == 1 && nombres[0].contains(u';'))
        throw ErrorLectura(QStringLiteral("El archivo debe estar separado por comas."));
    return nombres;
}

bool CombosRepetidos(const QStringList& textos)
{
    // Compares each pair once. The marker is exempt because several fields may be left unmapped at
    // the same time.
    for (int i = 0; i < textos.size(); ++i)
        for (int j = i + 1; j < textos.size(); ++j)
            if (textos[i] != kMarcador && textos[i] == textos[j])
                return true;
    return false;
}

std::function<void(const QString&)>& VisorLog()
{
    // One viewer for the whole program, returned by reference so that callers can replace it. It
    // starts empty, and calling an empty std::function throws, so test it first.
    static std::function<void(const QString&)> visor;
    return visor;
}

namespace {

// The log file opened anew (emptied) in the desktop folder, made when
// missing; false with `error` when it cannot be.
bool AbrirLog(QSaveFile& f, QString& error)
{
    QString carpeta = RegTool::mostrar_escritorio();
    if (carpeta.isEmpty())
        carpeta = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    // The name is set before the folder is made, so a failure there can still report the full
    // path.
    f.setFileName(carpeta + u'/' + kNombreLog);
    // A desktop folder made here is the user's alone, and so is the log.
    if (!db::makePrivateFolder(carpeta)) {
        error = QStringLiteral("no se pudo crear la carpeta");
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the old log only on commit. The error text
    // is taken before cancelWriting gives the file up.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        error = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}

bool CerrarLog(QSaveFile& f, const QStringList& lineas, QString& error)
{
    // Write results need no check here: QSaveFile remembers a failed write and commit then returns
    // false.
    for (const QString& l : lineas)
        f.write((l + QStringLiteral("\r\n")).toUtf8());
    if (f.commit())
        return true;
    error = f.errorString();
    return false;
}

}  // namespace

QString EscribirLog(const QStringList& lineas)
{
    QSaveFile f;
    QString error;
    return AbrirLog(f, error) && CerrarLog(f, lineas, error) ? f.fileName() : QString();
}

ResultadoCarga EjecutarCarga(const std::shared_ptr<db::Connection>& c, const ArchivoLeido& a, int filaEncabezado,
                             const std::vector<int>& columnas, const SalvarFila& salvar, const Progreso& progreso,
                             int anchoTexto, bool finSoloVacia)
{
    ResultadoCarga r;
    Bitacora log;
    // The log is made before the first row: a run that cannot keep its
    // lines stores nothing.
    QSaveFile archivoLog;
    QString errorLog;
    const bool logAbierto = AbrirLog(archivoLog, errorLog);
    bool logIntentado = false, logEscrito = false;
    // Data rows: a workbook's from the row below the header to the first
    // row whose column A is blank; a text file's every record below it.
    qint64 desde = a.esLibro ? qint64(filaEncabezado) : qint64(filaEncabezado) + 1;
    // One past the last row to read. For a workbook of 10 rows with its header in row 3, desde is
    // 3 and the indexes 3 to 9 are rows 4 to 10.
    qint64 hasta = qint64(a.filas.size());
    if (a.esLibro) {
        for (qint64 i = desde; i < hasta; ++i) {
            const Celda* colA = celda(a.filas[size_t(i)], 1);
            // A row too short to have column A ends the data, but an unreadable cell there does
            // not.
            const bool vacia =
                !colA || (!colA->ilegible && (finSoloVacia ? colA->texto.isEmpty() : basFunciones::RTrim(colA->texto).isEmpty()));
            if (vacia) {
                // The warning is logged only if some later row holds data; blank rows at the end
                // pass in silence. With i = 5, it says that rows from 7 on were not loaded because
                // column A of row 6 is empty.
                for (qint64 j = i + 1; j < hasta; ++j)
                    if (filaConDatos(a.filas[size_t(j)])) {
                        log.agregar(QStringLiteral("Las filas a partir de la %1 no se cargaron: la columna A de la fila %2 está vacía.")
                                        .arg(i + 2)
                                        .arg(i + 1));
                        break;
                    }
                hasta = i;
                break;
            }
        }
    }
    // A header at or past the last row would give a negative count, so it is held at 0.
    const qint64 total = std::max<qint64>(0, hasta - desde);

    try {
        // Thrown inside the try so that an unopened log takes the same failure path as any other
        // error, before a transaction begins.
        if (!logAbierto)
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta,
                            QStringLiteral("No se pudo escribir %1: %2").arg(archivoLog.fileName(), errorLog));
        db::Transaction t(c);
        QStringList valores;
        for (qint64 i = desde; i < hasta; ++i) {
            const auto& fila = a.filas[size_t(i)];
            valores.clear();
            QString motivo;
            for (int col : columnas) {
                const Celda* cel = celda(fila, col);
                // With anchoTexto at 20 and a line of 6 fields, column 8 reads as empty and column
                // 21 ends the run. With anchoTexto at 0, column 8 refuses just that line.
                if (col >= 1 && !a.esLibro && anchoTexto > 0) {
                    if (col > anchoTexto)
                        throw std::runtime_error(
                            QStringLiteral("la columna %1 pasa de los %2 campos de la línea").arg(col).arg(anchoTexto).toStdString());
                } else if (col >= 1 && !a.esLibro && !cel) {
                    motivo = QStringLiteral("La línea tiene menos campos que la columna %1; no se cargó.").arg(col);
                    break;
                }
                if (cel && cel->ilegible) {
                    motivo = QStringLiteral("La celda %1%2 tiene un error o una fórmula sin valor; la fila no se cargó.")
                                 .arg(LetrasColumna(col))
                                 .arg(i + 1);
                    break;
                }
                // An unmapped column still adds an empty text, so valores has one entry per field
                // and the save routines can index it by position.
                const QString v = cel ? cel->texto : QString();
                if (v.size() > 255) {
                    motivo = QStringLiteral("El valor de la columna %1 pasa de 255 caracteres; no se cargó.").arg(col);
                    break;
                }
                valores << v;
            }
            // These rows never reach the save routine and are not counted in filasLeidas, so the
            // final progress call can stay below the total.
            if (!motivo.isEmpty()) {
                log.agregar(motivo);
                continue;
            }
            // No savepoint of its own: a refused row keeps what its window
            // says it writes, and any failure rolls the whole file back, so
            // a row is never undone alone (a savepoint a row would cost more
            // than the row's own writes).
            if (!salvar(valores, log))
                r.conRechazos = true;
            ++r.filasLeidas;
            if (progreso && (r.filasLeidas % 1000 == 0))
                progreso(r.filasLeidas, total);
        }
        // The log is written before the rows are kept: one that fails keeps none.
        logIntentado = true;
        // logIntentado is already set, so a log that fails here is not tried a second time after
        // the catch.
        logEscrito = CerrarLog(archivoLog, log.lineas(), errorLog);
        if (!logEscrito)
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta,
                            QStringLiteral("No se pudo escribir %1: %2").arg(archivoLog.fileName(), errorLog));
        t.commit();
        r.completa = true;
    } catch (const db::Error& e) {
        // A database error keeps its own number. Other standard exceptions, such as the one for a
        // column beyond the width, get kEngine, with their text read back as UTF-8.
        r.numeroError = e.number;
        r.descripcionError = e.description;
    } catch (const std::exception& e) {
        r.numeroError = db::err::kEngine;
        r.descripcionError = QString::fromUtf8(e.what());
    }
    if (!r.completa)
        r.mensaje = QStringLiteral("La carga no se completó y no se guardó ningún dato del archivo: %1").arg(r.descripcionError);
    // Reports the final count, on failure too. With 2350 rows saved, the calls come at 1000, 2000
    // and 2350.
    if (progreso)
        progreso(r.filasLeidas, total);
    r.lineas = log.lineas();
    if (!r.completa)
        r.lineas << r.mensaje;
    // Any line marks the run, even when each row was saved: the blank column A warning is enough.
    r.conRechazos = r.conRechazos || !r.lineas.isEmpty();
    // A run that failed before its log was written gets it now, with the reason as the last line.
    if (logAbierto && !logIntentado)
        logEscrito = CerrarLog(archivoLog, r.lineas, errorLog);
    r.rutaLog = logEscrito ? archivoLog.fileName() : QString();
    if (r.completa)
        r.mensaje = r.conRechazos ? kMensajeConErrores : kMensajeExito;
    return r;
}

}  // namespace importacion
