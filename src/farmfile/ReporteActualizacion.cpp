/*
 * Builds the page as one HTML string from the result of a run. A failure returns early with its
 * step, its error and the backup when there is one; a success goes on to the versions, the backup
 * and a table with one row per action.
 */
#include "ReporteActualizacion.h"

namespace ReporteActualizacion {

QString Pagina(const QString& ruta, const ActualizadorFinca::Resultado& r)
{
    const auto e = [](const QString& s) { return s.toHtmlEscaped(); };
    QString h = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>"
                               "<h2>Actualización de la granja</h2><p>%1</p>")
                    .arg(e(ruta));
    if (!r.ok) {
        h += QStringLiteral("<p><b>No se pudo actualizar la granja.</b></p><p>Paso: %1</p><p>Error: %2</p>"
                            "<p>La granja no se modificó.</p>")
                 .arg(e(r.paso), e(r.error));
        if (!r.copia.isEmpty())
            h += QStringLiteral("<p>Copia de seguridad: %1</p>").arg(e(r.copia));
        return h + QStringLiteral("</body></html>");
    }
    // The numbers are filled in first and the path last, so a percent sign followed by a digit in
    // the path is not taken for a placeholder.
    h += QStringLiteral("<p>La comparación ha terminado con éxito</p>"
                        "<p>Versión del archivo: %1 &rarr; %2</p><p>Copia de seguridad: %3</p>")
             .arg(r.versionAntes)
             .arg(r.versionDespues)
             .arg(e(r.copia));
    h += QStringLiteral("<table border=\"1\"><tr><th>Acción</th><th>Cantidad</th></tr>");
    for (auto it = r.acciones.cbegin(); it != r.acciones.cend(); ++it)
        h += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(e(it.key())).arg(it.value());
    h += QStringLiteral("</table><p>Registros apartados: %1</p></body></html>").arg(r.apartados);
    return h;
}

}  // namespace ReporteActualizacion
