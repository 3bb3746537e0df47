#pragma once

// Reading a workbook in a child process. A malformed workbook can make a
// reader library crash, loop or take all memory; read in the program's own
// process that would end the program. Here the small reader program
// vesk_lector_libro, installed beside the program, reads the file under a
// memory, a processor-time and a wall-clock limit and hands the cells back
// through a pipe. A crash, a limit or a stall of the child becomes the
// ErrorLectura "no es un libro .xls o está dañado" (".xlsx" for those).

#include "capture/import/ArchivoImportacion.h"

#include <QByteArray>

namespace importacion {

struct LimitesLector {
    qint64 memoriaBytes = 1LL << 30;  // address space of the child (see kLimitaEspacio)
    int segundosCpu = 60;
    int esperaMs = 120000;           // the whole read, wall clock
};

// AddressSanitizer reserves terabytes of shadow address space at start, so a
// child under an address-space limit cannot even load; such builds leave
// that one limit off (time and wall clock still hold).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kLimitaEspacio = false;
#else
inline constexpr bool kLimitaEspacio = true;
#endif

// The limits in force (tests make them small).
LimitesLector limitesLector();
void setLimitesLector(const LimitesLector& limites);

// The reader program: $VESKAROL_LECTOR_LIBRO when set, else
// vesk_lector_libro in the program's folder.
QString rutaLector();

// Reads `ruta` (.xls or .xlsx by its name) in the child; throws ErrorLectura.
ArchivoLeido LeerLibroAislado(const QString& ruta);

// The child's side: the answer written to the pipe as the rows come, so
// the program decodes a row while the next one is read. Rows go in order;
// the answer ends with the sheet's end or with the ErrorLectura message of
// a read that failed (rows sent before it count for nothing). After a
// failed write nothing more is written and cerrar() says false.
class RespuestaLector {
public:
    explicit RespuestaLector(int fd);
    // numero from 1; the row's moments follow it as records of their own.
    void fila(qint64 numero, const std::vector<Celda>& celdas, const MomentosFila& momentos = {});
    void fin(bool esLibro, qint64 filas);
    void hoja(const ArchivoLeido& a);  // its rows, then its end
    void error(const QString& mensaje);
    bool cerrar();

private:
    qsizetype abrir(char tipo);
    void cerrarRegistro(qsizetype desde);
    void vaciar();

    int m_fd;
    bool m_ok = true;
    QByteArray m_b;
};

}  // namespace importacion
