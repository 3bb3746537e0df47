#include "climate/import/CargaITH.h"

#include "capture/import/CargaPeso.h"
#include "capture/import/ValoresImportacion.h"
#include "climate/CRegistroITH.h"
#include "core/basFunciones.h"
#include "core/AtraparErrores.h"
#include "core/LectorFecha.h"

#include <optional>

namespace importacion {

bool CargaITH::SalvarITH(const QString& dispositivo, const QString& temperatura, const QString& humedad,
                         const QString& fecha, Bitacora& log)
{
    // Whole numbers, halves to even, as the readings are kept.
    const auto entero = [](const QString& texto) -> std::optional<double> {
        const auto v = LeerNumero(texto);
        return v ? std::optional<double>(CRegistroITH::Redondear(*v)) : std::nullopt;
    };
    // Only an empty text is missing: a device that is no number (blanks
    // too) is stored as device 0, an empty temperature or humidity as 0,
    // the index then taken from it. Blanks are no number, so a temperature
    // or humidity of blanks is a fault of the row.
    const auto dispositivoLeido =
        dispositivo.isEmpty() ? std::nullopt : std::optional<double>(entero(dispositivo).value_or(0));
    const bool sinT = temperatura.isEmpty(), sinH = humedad.isEmpty();
    const auto t = sinT ? std::optional<double>(0) : entero(temperatura);
    const auto h = sinH ? std::optional<double>(0) : entero(humedad);
    const auto momento = LectorFecha::Momento(fecha.trimmed());

    // Every fault of the row before anything is written.
    QStringList faltas;
    if (!dispositivoLeido)
        faltas << kSinDispositivo;
    if (!sinT && !t)
        faltas << QStringLiteral("No se puede ingresar la temperatura. El valor no es válido.");
    if (!sinH && !h)
        faltas << QStringLiteral("No se puede ingresar la humedad. El valor no es válido.");
    if (!momento)
        faltas << QStringLiteral("No se puede ingresar el registro. La Fecha '%1' no es válida.").arg(fecha);
    if (!faltas.isEmpty()) {
        // Each fault on its own line, the row's lines closed by an empty one.
        for (const QString& falta : faltas)
            log.agregar(falta);
        log.agregar(QString());
        return false;
    }
    // A reading the farm refuses goes to the handler under this routine:
    // retry stores it again; going on or leaving leaves it unstored, so the
    // row answers false and the load does not end as a success.
    return AtraparErrores(QStringLiteral("SalvarITH"), QStringLiteral("frmCargaITHExcel"),
                          [&] { CRegistroITH::Guardar(*m_c, {int(*dispositivoLeido), *momento, t, h, {}}); });
}

ResultadoCarga CargaITH::Cargar(const ArchivoLeido& leido, int filaEncabezado, const Columnas& col,
                                const QDate& fechaFija, const Progreso& progreso)
{
    // Readings are hourly: a workbook date cell gives its time of day too.
    ArchivoLeido a = leido;
    for (const auto& [celda, momento] : leido.momentos)
        if (col.fecha >= 1 && celda.second == size_t(col.fecha - 1) && celda.first < a.filas.size() &&
            celda.second < a.filas[celda.first].size())
            a.filas[celda.first][celda.second].texto = momento;
    return EjecutarCargaConFecha(
        m_c, a, filaEncabezado, {col.dispositivo, col.temperatura, col.humedad, col.fecha}, fechaFija,
        [this](const QStringList& v, Bitacora& log) { return SalvarITH(v[0], v[1], v[2], v[3], log); }, progreso);
}

}  // namespace importacion
