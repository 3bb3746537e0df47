/*
 * Gives existing animals, found by name, the microchip of their row. SalvarMicrochip refuses a
 * blank chip, an unknown name or a tag held by another animal, then writes the new number and
 * tells the lookup about it. Because m_buscador lives through the run, later rows are checked
 * against chips stored by earlier ones.
 */
#include "capture/import/CargaMicrochip.h"

#include "capture/import/ValoresImportacion.h"

#include "core/db/Connection.h"
#include "records/CAnimal.h"

namespace importacion {

CargaMicrochip::CargaMicrochip(std::shared_ptr<db::Connection> c) : m_c(std::move(c)), m_buscador(*m_c) {}

bool CargaMicrochip::ValidarOpciones(const QString& nombreMostrado, const QString& chipMostrado)
{
    return nombreMostrado != kMarcador && chipMostrado != kMarcador && nombreMostrado != chipMostrado;
}

bool CargaMicrochip::SalvarMicrochip(const QString& nombre, const QString& chip, Bitacora& log)
{
    // Checked before the name, so a row with a blank chip logs this line even if the animal does
    // not exist.
    if (chip.trimmed().isEmpty()) {
        log.agregar(QStringLiteral("Se intentó un ingresar un Microchip con valor nulo para el animal ") + nombre);
        return false;
    }
    const auto animal = m_buscador.PorNombre(nombre);
    if (!animal) {
        log.agregar(QStringLiteral("No se encontró el animal con nombre ") + nombre);
        return false;
    }
    // The same normalized form is used for the duplicate check, the stored value and the lookup.
    const QString nuevo = NormalizarChip(chip);
    // One chip, one animal: a tag another animal carries is refused.
    if (const auto otro = m_buscador.OtroConChip(nuevo, animal->id)) {
        log.agregar(QStringLiteral("El microchip %1 ya está asociado al animal %2.").arg(nuevo, otro->nombre));
        return false;
    }
    bool ok = true;
    // Replacing a chip is a warning, not a refusal: the row returns false, yet the update below
    // still goes ahead.
    if (!animal->chip.isNull()) {
        log.agregar(QStringLiteral("ADVERTENCIA : Se cambio el número de Microchip del animal ") + nombre +
                    QStringLiteral(". Microchip anterior:") + animal->chip.toString() +
                    QStringLiteral(", Microchip nuevo:") + nuevo);
        ok = false;
    }
    // The update goes to the routine's trap at its step; a row passed over
    // after a failure is not stored, so the run cannot end as a success.
    bool escrito = false;
    PasoDeFila(QStringLiteral("SalvarMicrochip"), QStringLiteral("frmCargaMicrochip"), 6, ok, [&] {
        escrito = CAnimal::EscribirFicha(*m_c, animal->id, {{QStringLiteral("NumeroMicrochip"), nuevo}});
    });
    // Only a stored chip goes into the lookup; otherwise later rows could be refused over a tag
    // that no animal received.
    if (escrito)
        m_buscador.CambiarChip(animal->id, nuevo);
    return ok && escrito;
}

ResultadoCarga CargaMicrochip::Cargar(const ArchivoLeido& a, int filaEncabezado, int colNombre, int colChip,
                                      const Progreso& progreso)
{
    // The order of this list sets v[0] as the name and v[1] as the chip.
    return EjecutarCarga(m_c, a, filaEncabezado, {colNombre, colChip},
                         [this](const QStringList& v, Bitacora& log) { return SalvarMicrochip(v[0], v[1], log); },
                         progreso);
}

}  // namespace importacion
