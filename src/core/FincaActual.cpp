/*
 * Keeps two strings for the whole process in function-local statics, empty until establecer
 * replaces both; the getters return copies.
 */
#include "core/FincaActual.h"

namespace FincaActual {

namespace {
QString& nombre()
{
    static QString n;
    return n;
}
QString& ruta()
{
    static QString r;
    return r;
}
}  // namespace

QString m_sNomFinca() { return nombre(); }
QString g_RutaGranja() { return ruta(); }

void establecer(const QString& n, const QString& r)
{
    nombre() = n;
    ruta() = r;
}

}  // namespace FincaActual
