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

namespace {

bool escribir(int fd, const QByteArray& b)
{
    qsizetype hecho = 0;
    while (hecho < b.size()) {
        const ssize_t n = ::write(fd, b.constData() + hecho, size_t(b.size() - hecho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        hecho += n;
    }
    return true;
}

}  // namespace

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
    importacion::ArchivoLeido hoja;
    QByteArray respuesta;
    try {
        hoja = importacion::LeerLibroEnProceso(ruta);
        respuesta = importacion::CodificarLectura(hoja);
    } catch (const importacion::ErrorLectura& e) {
        respuesta = importacion::CodificarError(e.mensaje());
    }
    const bool escrito = escribir(salida, respuesta) && ::close(salida) == 0;
    // The sheet's memory goes with the process: freed cell by cell, it
    // would only keep the program waiting for the end of the answer.
    ::_exit(escrito ? 0 : 3);
}
