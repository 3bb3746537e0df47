// CAnimal: breed composition (checks, the pending composition, loading and
// the composition texts).

#include "animals/CAnimal.h"

#include "animals/CAnimalPaso.h"
#include "core/DialogService.h"

#include <cmath>

namespace {

// Checks the four breed slots of an animal, holds the accepted composition as pending, loads
// stored ones and turns them into text. GenerarRaza works on the members m_idRaza, m_num and
// m_den, which BuscarRaza fills from cns_Razas, with -1 marking an empty slot. The text lookups
// leave those members alone: they read a row, and textoDeFila hands its columns to
// TextoComposicion. Database reads run inside paso, whose Salida is caught here, so a failed read
// ends the lookup quietly.
void informar(const QString& texto)
{
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbInformation);
}

const QString kRelacion = QStringLiteral("La relación entre el numerador y el denominador no puede ser mayor a 1.");

}  // namespace

// Returns nullopt at the first check that fails, after telling the user or the central handler.
// Slots are normalised along the way, so even a refused call can change the members.
std::optional<ComposicionRaza> CAnimal::GenerarRaza()
{
    if (m_nombre.trimmed().isEmpty() || m_idAnimal == 0) {
        informar(QStringLiteral("Debe capturar el nombre y número de animal para continuar"));
        return std::nullopt;
    }
    bool hayRaza = false;
    double sumaNum = 0;
    for (int k = 0; k < 4; ++k) {
        // An id of 0 also means no breed; it becomes -1 so that the later tests need to know only
        // one empty mark.
        if (m_idRaza[k] == 0) {
            m_num[k] = 0;
            m_den[k] = 0;
            m_idRaza[k] = -1;
        }
        if (m_idRaza[k] == -1)
            continue;
        // Slots skipped before k are compared too: an empty slot 1 with denominator 0 ahead of a
        // breed in slot 2 over 8 is refused.
        for (int j = 1; j <= k; ++j) {
            if (m_den[j] != m_den[0]) {
                informar(QStringLiteral("Todos los denominadores deben ser iguales."));
                return std::nullopt;
            }
        }
        if (k > 0 && m_idRaza[k] > 0) {
            for (int j = 0; j < k; ++j) {
                if (m_idRaza[j] == m_idRaza[k]) {
                    informar(QStringLiteral("Debe seleccionar una raza diferente a las ya seleccionadas"));
                    // The later duplicate is emptied and the earlier slot keeps the breed, so the
                    // next call skips this one.
                    m_idRaza[k] = -1;
                    return std::nullopt;
                }
            }
        }
        // Must come before the division below. The handler's answer decides only whether the ratio
        // message is shown; the composition is refused either way.
        if (m_den[k] == 0) {
            const int r = ControlErrores::ManejoErrores(ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"),
                                                        QStringLiteral("GenerarRaza"), QStringLiteral("CAnimal"), 0, 0);
            if (r == ControlErrores::Continuar)
                informar(kRelacion);
            return std::nullopt;
        }
        if (m_num[k] / m_den[k] > 1) {
            informar(kRelacion);
            return std::nullopt;
        }
        // With no breed at all the sum check is skipped, and an empty composition is accepted.
        hayRaza = true;
        sumaNum += m_num[k];
    }
    // The shares add up to 1 exactly when the numerators add up to the
    // common denominator; no floating sum of fractions (1/6 + 2/6 + 3/6).
    if (hayRaza && std::fabs(sumaNum - m_den[0]) > 1e-9 * std::max(1.0, std::fabs(m_den[0]))) {
        // For example, 3/8 and 4/8 add up to 7 against 8 and end here, while 3/8 and 5/8 pass.
        informar(QStringLiteral("La suma de los porcentajes debe ser igual a 1"));
        return std::nullopt;
    }
    ComposicionRaza c;
    c.IDAnimal = m_idAnimal;
    c.NombreAnimal = m_nombre;
    for (int k = 0; k < 4; ++k) {
        if (m_idRaza[k] != -1) {
            c.IDRaza[k] = m_idRaza[k];
            c.Num[k] = m_num[k];
            c.Den[k] = m_den[k];
        }
    }
    // Set only once every check has passed; a refused call leaves the previous pending composition
    // in place.
    basAnimales::SentenciaRazaPendiente = c;
    return c;
}

void CAnimal::BuscarRaza()
{
    // Loading must not count as an edit, so the flag is put back at the end, also after a failed
    // read.
    const bool tocada = m_razaTocada;
    try {
        paso(QStringLiteral("BuscarRaza"), 0, [&] {
            const auto f = fila(QStringLiteral("SELECT * FROM cns_Razas WHERE IDAnimal = ?"), {qlonglong(m_idAnimal)});
            // Leaves only the step: without a row the slots keep their current values.
            if (!f)
                return;
            // NULL becomes -1, the empty mark that GenerarRaza skips.
            auto valor = [&](const QString& c) { const QVariant v = (*f)[c]; return v.isNull() ? -1.0 : v.toDouble(); };
            for (int k = 0; k < 4; ++k)
                m_idRaza[k] = valor(QStringLiteral("IDRaza%1").arg(k + 1));
            for (int k = 0; k < 4; ++k) {
                m_num[k] = valor(QStringLiteral("Num%1").arg(k + 1));
                m_den[k] = valor(QStringLiteral("Den%1").arg(k + 1));
            }
        });
    } catch (const Salida&) {
    }
    m_razaTocada = tocada;
}

QString CAnimal::TextoComposicion(const std::array<QVariant, 4>& num, const std::array<QVariant, 4>& den,
                                  const std::array<QVariant, 4>& nombres, const QString& procedimiento)
{
    QString r;
    for (int k = 0; k < 4; ++k) {
        const double n = num[k].isNull() ? 0 : num[k].toDouble();
        // Written as a negation so that NaN is skipped along with zero and negative numerators.
        if (!(n > 0))
            continue;
        // Each share has its own trap: a failing one is left out if the handler goes on, otherwise
        // the text built so far is returned.
        const ResultadoPaso hecho = AtraparErrores(procedimiento, QStringLiteral("CAnimal"), [&] {
            if (den[k].isNull())
                throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
            // Computed before anything is appended, so a failure here leaves no half-written share
            // in the text.
            const int p = basAnimales::PorcentajeEntero(n, den[k].toDouble());
            if (k > 0)
                r += u' ';
            r += QString::number(p) + QStringLiteral("% ") + (nombres[k].isNull() ? QString() : nombres[k].toString());
        });
        if (!hecho.siguio())
            return r;
    }
    return r;
}

namespace {

QString textoDeFila(const CAnimal::Fila& f, bool cortos, const QString& proc)
{
    static const char* const tablas[4] = {"razas", "razas_1", "razas_2", "razas_3"};
    std::array<QVariant, 4> num, den, nombres;
    for (int k = 0; k < 4; ++k) {
        num[k] = f[QStringLiteral("Num%1").arg(k + 1)];
        den[k] = f[QStringLiteral("Den%1").arg(k + 1)];
        // Names are read by qualified column: slot 1 with short names reads razas_1.nombrecorto.
        nombres[k] = f[QString::fromLatin1(tablas[k]) + (cortos ? QStringLiteral(".nombrecorto") : QStringLiteral(".nombre"))];
    }
    return CAnimal::TextoComposicion(num, den, nombres, proc);
}

}  // namespace

QString CAnimal::BuscarRazaCorta()
{
    QString r;
    try {
        paso(QStringLiteral("BuscarRazaCorta"), 0, [&] {
            const auto f = fila(QStringLiteral("SELECT * FROM cns_Razas WHERE IDAnimal = ?"), {qlonglong(m_idAnimal)});
            // Assigned, not appended, because paso may run the step a second time after renewing
            // the handle.
            r = f ? textoDeFila(*f, true, QStringLiteral("BuscarRazaCorta")) : QString();
        });
    } catch (const Salida&) {
    }
    return r;
}

// Takes the id as an argument, leaving the loaded animal untouched; the join yields text only for
// an id still present in Animales.
QString CAnimal::BuscarRazaCortaId(long idAnimal)
{
    QString r;
    try {
        paso(QStringLiteral("BuscarRazaCortaId"), 0, [&] {
            const auto f = fila(QStringLiteral("SELECT a.* FROM cns_Razas AS a INNER JOIN Animales AS b ON a.IDAnimal = b.IDAnimal "
                                               "WHERE a.IDAnimal = ?"),
                                {qlonglong(idAnimal)});
            r = f ? textoDeFila(*f, true, QStringLiteral("BuscarRazaCortaId")) : QString();
        });
    } catch (const Salida&) {
    }
    return r;
}

QString CAnimal::BuscarRazaLarga(double idAnimal)
{
    QString r;
    try {
        paso(QStringLiteral("BuscarRazaLarga"), 0, [&] {
            // The id arrives as a double, and the cast drops any fraction.
            const auto f = fila(QStringLiteral("SELECT * FROM cns_Razas WHERE IDAnimal = ?"), {qlonglong(idAnimal)});
            r = f ? textoDeFila(*f, false, QStringLiteral("BuscarRazaLarga")) : QString();
        });
    } catch (const Salida&) {
    }
    return r;
}
