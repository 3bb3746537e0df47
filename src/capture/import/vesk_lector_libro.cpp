// vesk_lector_libro <workbook>: the workbook's first sheet read by the
// program's own readers, written to standard output in the form
// LecturaAislada decodes. The program runs it under limits, so a file that
// makes a reader library crash or run away ends this process, not the
// program.

#include "capture/import/ArchivoImportacion.h"
#include "capture/import/LecturaAislada.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // Only the answer goes to the pipe, whatever a library prints.
    const int salida = ::dup(STDOUT_FILENO);
    const int nulo = ::open("/dev/null", O_WRONLY);
    if (salida < 0 || nulo < 0 || ::dup2(nulo, STDOUT_FILENO) < 0)
        return 2;
    const QString ruta = QFile::decodeName(argv[1]);
    importacion::RespuestaLector respuesta(salida);
    try {
        if (ruta.endsWith(QLatin1String("xlsx"), Qt::CaseInsensitive)) {
            respuesta.hoja(importacion::LeerXlsx(ruta));
        } else {
            // Each row sent as it is read: the program decodes it meanwhile.
            qint64 filas = 0;
            importacion::LeerXlsPorFilas(ruta, [&](qint64 numero, std::vector<importacion::Celda>& celdas,
                                                   const importacion::MomentosFila& momentos) {
                respuesta.fila(numero, celdas, momentos);
                filas = numero;
            });
            respuesta.fin(true, filas);
        }
    } catch (const importacion::ErrorLectura& e) {
        respuesta.error(e.mensaje());
    }
    const bool escrito = respuesta.cerrar() && ::close(salida) == 0;
    // What the readers hold goes with the process: freeing it would only
    // keep the program waiting for the end of the answer.
    ::_exit(escrito ? 0 : 3);
}
