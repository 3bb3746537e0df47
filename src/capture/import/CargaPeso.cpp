#include "capture/import/CargaPeso.h"

#include "capture/import/ValoresImportacion.h"
#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "records/CPesaje.h"

namespace importacion {

ResultadoCarga EjecutarCargaConFecha(const std::shared_ptr<db::Connection>& c, const ArchivoLeido& a,
                                     int filaEncabezado, std::vector<int> columnas, const QDate& fechaFija,
                                     const SalvarFila& salvar, const Progreso& progreso)
{
    const bool conColumna = !columnas.empty() && columnas.back() >= 1;
    const QString fija = fechaFija.toString(QStringLiteral("yyyy-MM-dd"));
    return EjecutarCarga(c, a, filaEncabezado, columnas,
                         [&](const QStringList& v, Bitacora& log) {
                             if (conColumna)
                                 return salvar(v, log);
                             QStringList conFecha = v;
                             conFecha.last() = fija;
                             return salvar(conFecha, log);
                         },
                         progreso);
}

CargaPeso::CargaPeso(std::shared_ptr<db::Connection> c) : m_c(std::move(c)), m_buscador(*m_c) {}

bool CargaPeso::SalvarPeso(const QString& nombre, const QString& chip, const QString& peso, const QString& fecha,
                           Bitacora& log)
{
    bool porChip = false;
    const AnimalBuscado* animal = AnimalDeLaFila(m_buscador, nombre, chip, porChip);
    const auto identificador = [&] { return IdentificadorDeFila(nombre, chip, porChip); };
    if (!animal) {
        log.agregar(QStringLiteral("No se encontró el animal con ") + identificador());
        return false;
    }
    const auto kilos = LeerNumero(peso);
    if (!kilos) {
        log.agregar(QStringLiteral("No se puede ingresar el pesaje del animal con ") + identificador() +
                    QStringLiteral(". Los kilos no son válidos."));
        return false;
    }
    const auto dia = LeerFechaTexto(fecha);
    if (!dia) {
        log.agregar(QStringLiteral("No se puede ingresar el pesaje del animal con ") + identificador() +
                    QStringLiteral(". La fecha no es válida."));
        return false;
    }
    // Any other refusal of the insert is the handler's, step 3: retry writes
    // it again; going on or leaving leaves the row unweighed, so it answers
    // false and the run does not end as a success. The run's writer is made
    // at its first row, inside the same trap: a table it cannot write is
    // that row's failure, not the run's.
    bool escrito = false;
    const ResultadoPaso paso = AtraparErrores(
        QStringLiteral("SalvarPeso"), QStringLiteral("frmCargaPeso"),
        [&] {
            // One weighing per animal and day: a second one is the repeated line.
            if (m_enCarga && !m_altas)
                m_altas = std::make_unique<CPesaje::AltasDelDia>(*m_c);
            escrito = m_altas ? m_altas->Guardar(qint32(animal->id), *dia, *kilos)
                              : CPesaje::GuardarDelDia(*m_c, qint32(animal->id), *dia, *kilos,
                                                       CPesaje::PesajeDelDia::Conservar);
        },
        3);
    if (!paso)
        return false;
    if (!escrito) {
        log.agregar((porChip ? QStringLiteral("Se intento registrar un pesaje repetido para el animal con microchip ") + chip
                             : QStringLiteral("Se intento registrar un pesaje repetido para el animal con nombre ") + nombre) +
                    QStringLiteral(" en la fecha ") + dia->toString(QStringLiteral("yyyy-MM-dd")));
        return false;
    }
    return true;
}

ResultadoCarga CargaPeso::Cargar(const ArchivoLeido& a, int filaEncabezado, int colNombre, int colChip, int colPeso,
                                 int colFecha, const QDate& fechaFija, const Progreso& progreso)
{
    // The run's writer lives for this run only, whatever way it ends.
    struct FinDeCarga {
        CargaPeso& c;
        ~FinDeCarga()
        {
            c.m_altas.reset();
            c.m_enCarga = false;
        }
    } fin{*this};
    m_enCarga = true;
    return EjecutarCargaConFecha(m_c, a, filaEncabezado, {colNombre, colChip, colPeso, colFecha}, fechaFija,
                                 [this](const QStringList& v, Bitacora& log) { return SalvarPeso(v[0], v[1], v[2], v[3], log); },
                                 progreso);
}

}  // namespace importacion
