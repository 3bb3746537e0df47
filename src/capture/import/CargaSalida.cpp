#include "capture/import/CargaSalida.h"

#include "capture/import/CargaPeso.h"
#include "capture/import/ValoresImportacion.h"
#include "core/basFunciones.h"
#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "entry/ReglasEntradaUtil.h"
#include "records/CAnimal.h"
#include "records/CListaDestino.h"
#include "records/CPastoreo.h"
#include "records/CPesaje.h"
#include "records/CSalidaAnimal.h"

#include <cmath>
#include <limits>

namespace importacion {

std::optional<qint64> EnteroDeTexto(const QString& texto, qint64 limite)
{
    const double r = std::nearbyint(ReglasEntradaUtil::Val(texto));  // half to even
    if (std::fabs(r) > double(limite))
        return std::nullopt;
    return qint64(r);
}

namespace {

// A weight or value past its field's range is an overflow for the central
// handler: going on reads it as 0; leaving ends the row unsaved (nothing
// of it was stored, so it is no success).
std::optional<qint64> enteroDeFila(const QString& texto, qint64 limite)
{
    for (;;) {
        if (const auto v = EnteroDeTexto(texto, limite))
            return v;
        const int r = ControlErrores::ManejoErrores(ControlErrores::Err::Desbordamiento, QStringLiteral("Desbordamiento"),
                                                    QStringLiteral("SalvarSalida"), QStringLiteral("frmCargaSalida"), 5, 0);
        switch (ControlErrores::Interpretar(r)) {
        case ControlErrores::Accion::Reintentar:
            continue;
        case ControlErrores::Accion::Continuar:
            return 0;
        case ControlErrores::Accion::Salir:
            return std::nullopt;
        }
    }
}

}  // namespace

CargaSalida::CargaSalida(std::shared_ptr<db::Connection> c) : m_c(std::move(c)), m_buscador(*m_c) {}

bool CargaSalida::SalvarSalida(const QString& nombre, const QString& chip, const QString& fecha, int motivo,
                               const QString& destino, const QString& peso, const QString& valor, Bitacora& log)
{
    const AnimalDeFila fila = BuscarAnimalDeFila(m_buscador, nombre, chip);
    if (!fila.animal) {
        log.agregar(QStringLiteral("No se encontró el animal con ") + fila.identificador);
        return false;
    }
    const auto dia = LeerFechaTexto(fecha);
    if (!dia) {
        log.agregar(QStringLiteral("No se puede registrar la salida del animal con ") + fila.identificador +
                    QStringLiteral(". La fecha no es válida."));
        return false;
    }
    const qint32 id = qint32(fila.animal->id);
    const QString enFecha = QStringLiteral(" en la fecha ") + dia->toString(QStringLiteral("yyyy-MM-dd"));

    // A statement the engine refuses for another reason than a repeated
    // event is the handler's, at the step reached: retry runs it again,
    // going on moves to the next statement, leaving ends the row; either
    // way the row is not wholly stored.
    const QString proc = QStringLiteral("SalvarSalida");
    const QString modulo = QStringLiteral("frmCargaSalida");
    bool limpia = true;

    // Only trailing blanks go: a tab or a no-break space is part of the text.
    const QString textoDestino = basFunciones::RTrim(destino);
    QVariant idDestino;
    if (!textoDestino.isEmpty() &&
        !PasoDeFila(proc, modulo, 4, limpia, [&] { idDestino = CListaDestino::ObtenerCrear(*m_c, textoDestino); }))
        return false;
    const auto leidoKilos = enteroDeFila(peso, std::numeric_limits<qint16>::max());
    if (!leidoKilos)
        return false;
    const auto leidoMonto = enteroDeFila(valor, std::numeric_limits<qint32>::max());
    if (!leidoMonto)
        return false;
    const qint64 kilos = *leidoKilos, monto = *leidoMonto;

    bool insertada = true;
    if (!PasoDeFila(proc, modulo, 6, limpia, [&] {
            insertada = CSalidaAnimal::InsertarSiFalta(*m_c, id,
                                                       {{QStringLiteral("Fecha"), *dia},
                                                        {QStringLiteral("IDMotivoSalida"), motivo},
                                                        {QStringLiteral("Destino"), idDestino}});
        }))
        return false;
    if (!insertada) {
        // An animal leaves once: its first exit stays as it was.
        log.agregar(QStringLiteral("Ya existía una salida para el animal con ") + fila.identificador + enFecha);
        return false;
    }
    if (!PasoDeFila(proc, modulo, 7, limpia, [&] { CAnimal::RegistrarSalida(*m_c, id, *dia, monto, idDestino, motivo); }))
        return false;
    if (!PasoDeFila(proc, modulo, 7, limpia, [&] { CPastoreo::CerrarAbiertas(*m_c, id, *dia); }))
        return false;
    if (kilos != 0) {
        bool pesada = true;
        if (!PasoDeFila(proc, modulo, 7, limpia, [&] {
                pesada = CPesaje::GuardarDelDia(*m_c, id, *dia, double(kilos), CPesaje::PesajeDelDia::Conservar);
            }))
            return false;
        if (!pesada) {
            log.agregar(QStringLiteral("Ya existía un pesaje para el animal con ") + fila.identificador + enFecha);
            return false;
        }
    }
    return limpia;
}

ResultadoCarga CargaSalida::Cargar(const ArchivoLeido& a, int filaEncabezado, const Columnas& col, int motivo,
                                   const QDate& fechaFija, const Progreso& progreso)
{
    // The date last, as the run with a picker date wants it.
    return EjecutarCargaConFecha(
        m_c, a, filaEncabezado, {col.nombre, col.chip, col.destino, col.peso, col.valor, col.fecha}, fechaFija,
        [this, motivo](const QStringList& v, Bitacora& log) {
            // No reason to read ends the run at its first row, under the
            // window's trap; a file without rows still ends as done.
            if (motivo == 0)
                throw db::Error(ControlErrores::Err::ValorPropiedadNoValido,
                                QStringLiteral("El valor de la propiedad no es válido"));
            return SalvarSalida(v[0], v[1], v[5], motivo, v[2], v[3], v[4], log);
        },
        progreso);
}

}  // namespace importacion
