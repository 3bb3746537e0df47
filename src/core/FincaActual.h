#pragma once

#include <QString>

// The open farm's display name (m_sNomFinca: the chosen file's name without
// its extension) and full path (g_RutaGranja), set together by every
// successful opening. A closing leaves both as they were; they are only
// meaningful while FarmHandles::isFarmOpen().
namespace FincaActual {

QString m_sNomFinca();
QString g_RutaGranja();
void establecer(const QString& nombre, const QString& ruta);

}  // namespace FincaActual
