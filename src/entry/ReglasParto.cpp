/*
 * Checks a birth and writes the records that go with it. A caller runs RevisarTipo and
 * RevisarNueva first, then gets the sire from PadreDeServicios and settles it for each young with
 * PadresPorCria, and at last hands those answers to Guardar. SeRegistra decides which slots become
 * animals in all of these steps, so they must be given the same Opciones. Guardar repeats none of
 * the checks.
 */
#include "entry/ReglasParto.h"

#include "core/AtraparErrores.h"
#include "core/CTransferenciaEmbriones.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "entry/GuardarEntradaCria.h"
#include "records/CAborto.h"
#include "records/CCurativa.h"
#include "records/CPesaje.h"
#include "records/UltimoEvento.h"

#include <algorithm>

#include <map>
#include <set>

namespace ReglasParto {

namespace {

void marcar(const std::function<void(const QString&)>& paso, const QString& nombre)
{
    // Calling an empty std::function throws, and callers may leave the step callback out.
    if (paso)
        paso(nombre);
}

// Only the birth's companions the reports read: a diagnosis of the dam on
// the birth day.
void curativaMadre(db::Connection& c, long madre, int diagnostico, const QDate& fecha)
{
    CCurativa::Fila f(madre, diagnostico, fecha);
    f.tratamiento = QStringLiteral("+");
    CCurativa::Insertar(c, f);
}

}  // namespace

int CriasDelTipo(int tipo)
{
    // Birth type to number of young, so type 8 has 3 slots. A type not listed gives 0, which makes
    // Guardar skip the whole offspring part.
    static const std::map<int, int> n{{1, 1}, {2, 2}, {8, 3}, {9, 4}, {10, 5}};
    const auto it = n.find(tipo);
    return it == n.end() ? 0 : it->second;
}

bool EsViva(const std::optional<int>& estado)
{
    return estado && (*estado == 0 || *estado == -1);
}

bool SeRegistra(const Cria& cria, const Opciones& opciones)
{
    // Without a state the slot is never registered, whatever the options; Guardar relies on this
    // when it reads the state unchecked.
    return EsViva(cria.estado) || (opciones.criasNoVivas && cria.estado);
}

Opciones Opciones::Captura()
{
    Opciones o;
    o.sinTipo = QStringLiteral("Por favor seleccione el tipo de parto");
    o.intervaloMinimo = 200;
    o.intervaloCorto = QStringLiteral("Intervalo entre partos menor a 200 días");
    o.cria.identificacion = false;
    o.cria.familia = CAnimal::FamiliaCria::Ninguna;
    // Goes after the remarks as it stands, so an abortion without remarks is stored with a single
    // blank.
    o.finObservacionesAborto = QStringLiteral(" ");
    o.numeroPorElMayor = false;
    o.trampasDeVentana = QStringLiteral("frmMicrochipPartos");
    // The chute's dam checks read her calvings at step 1 and judge the date
    // at step 3; the transfer look-up is a routine of its own steps.
    o.pasos.intervalo = 3;
    o.pasos.numero = 3;
    o.pasos.transferencias = 1;
    o.pasos.mismoDia = 3;
    o.pasos.posterior = 3;
    o.pasos.revision = 2;
    o.pasos.edad = 3;
    o.pasos.sinAceptar = 6;
    return o;
}

Opciones Opciones::RegistroMultiple()
{
    Opciones o;
    o.diagnosticoAborto = 0;
    o.diagnosticoTipo5 = 20;
    o.cria.identificacion = false;
    o.cria.familia = CAnimal::FamiliaCria::DeLaMadreOVacia;
    o.criasNoVivas = true;
    o.registrarAborto = false;
    o.numeroPorElMayor = false;
    // With no window name Guardar sets no traps of its own, and a failure goes straight up to the
    // caller.
    o.trampasDeVentana.clear();
    return o;
}

std::optional<Rechazo> RevisarTipo(const Parto& parto, const Opciones& opciones)
{
    // Type 5 passes only where the window gives it a diagnosis: refused with the default 0,
    // accepted with the 20 of RegistroMultiple.
    if (!parto.tipo || (*parto.tipo == 5 && opciones.diagnosticoTipo5 == 0))
        return Rechazo{opciones.sinTipo, opciones.estiloSinTipo};
    return std::nullopt;
}

std::optional<Rechazo> RevisarNueva(db::Connection& c, const Parto& parto, const Opciones& opciones)
{
    // Meant for a row not yet stored, since a stored birth would find itself here. Without a dam
    // or a valid date the day cannot be compared, and only the names are checked.
    if (parto.madre > 0 && parto.fecha.isValid()
        && c.scalar(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ?"),
                    {qlonglong(parto.madre), db::dateText(parto.fecha)})
                   .toLongLong()
            > 0)
        return Rechazo{opciones.partoEnLaFecha, Dialogos::vbOKOnly | Dialogos::vbExclamation};
    std::set<QString> vistos;
    for (size_t i = 0; i < parto.crias.size(); ++i) {
        const Cria& cria = parto.crias[i];
        if (!SeRegistra(cria, opciones))
            continue;
        // The name is entered in the set first, so a repeat within the birth is caught without a
        // query. Case is folded there: "Luna" and "LUNA" in two slots count as repeated. Against
        // the farm, the database's own comparison decides.
        const bool repetido = !vistos.insert(cria.nombre.toCaseFolded()).second
            || c.scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = ?"), {cria.nombre}).toLongLong() > 0;
        if (repetido)
            return Rechazo{opciones.nombreRepetido.arg(cria.nombre), opciones.estiloNombreRepetido};
    }
    return std::nullopt;
}

int NumeroParto(db::Connection& c, long madre, const Opciones& opciones)
{
    // The two ways differ when numbers and dates disagree: if the latest calving by date is number
    // 5 but an older one is number 7, this branch gives 8 and the other gives 6.
    if (opciones.numeroPorElMayor) {
        const QVariant mayor = c.scalar(QStringLiteral("SELECT MAX(IDParto) FROM Partos WHERE IDAnimal = ?"), {qlonglong(madre)});
        return mayor.isNull() ? 1 : std::max(1, mayor.toInt() + 1);
    }
    // The latest calving by date, of one moment's the higher number (the
    // first the file returns newest first). Without a dated one, her undated
    // row: the calving-0 row of a female born here, or the calvings a bought
    // female came with when their dates are not known.
    const auto ultimo = UltimoEvento::UltimoParto(c, qint32(madre), UltimoEvento::Periodo::Todo(),
                                                  UltimoEvento::Partos::Todos, UltimoEvento::UltimoPor::FechaYNumero);
    if (ultimo)
        return std::max(1, ultimo.numero + 1);
    const QVariant sinFecha =
        c.scalar(QStringLiteral("SELECT MAX(IDParto) FROM Partos WHERE IDAnimal = ? AND Fecha IS NULL"), {qlonglong(madre)});
    // A calving-0 row leads to 1, and the lower bound keeps a negative stored number from giving
    // anything below 1.
    return sinFecha.isNull() ? 1 : std::max(1, sinFecha.toInt() + 1);
}

std::optional<PadrePropuesto> PadreDeServicios(db::Connection& c, const Parto& parto, const Opciones& opciones)
{
    // The slots are judged before the transfer look-up, so a birth with no young to register costs
    // no query.
    if (CriasDelTipo(parto.tipo.value_or(0)) == 0
        || std::none_of(parto.crias.begin(), parto.crias.end(),
                        [&](const Cria& cria) { return SeRegistra(cria, opciones); })
        || GuardarEntradaCria::TieneTransferencia(c, parto.madre, opciones.cria.transferenciaConMadre))
        return std::nullopt;
    const auto p = GuardarEntradaCria::BuscarPadreDeServicios(c, parto.madre, parto.fecha);
    // An empty result means there is nothing to settle; a result whose sire is -1 means the
    // services were searched and gave none.
    PadrePropuesto r{p.padre, std::nullopt};
    if (p.fueraDeFecha)
        r.pregunta = GuardarEntradaCria::kPreguntaPadre;
    return r;
}

std::vector<long> PadresPorCria(const Parto& parto, const Opciones& opciones, const PadrePropuesto& propuesto,
                                const std::function<bool(const QString& pregunta)>& acepta)
{
    // Holds one entry per registered young, not per slot. For slots alive, dead, alive, where only
    // the live are registered, it has two entries, and the third slot's sire is the second.
    std::vector<long> padres;
    for (const Cria& cria : parto.crias)
        if (SeRegistra(cria, opciones))
            padres.push_back(propuesto.pregunta && !acepta(*propuesto.pregunta) ? -1 : propuesto.padre);
    return padres;
}

std::vector<long> Guardar(db::Connection& c, const Parto& parto, const Respuestas& respuestas, const Opciones& opciones,
                          const std::function<void(const QString&)>& paso)
{
    // A missing type becomes 0, which has neither young nor a diagnosis, so nothing would be
    // written for it.
    const int tipo = parto.tipo.value_or(0);
    // Sized by slot and filled with 0, so a slot that gives no animal keeps its 0 and the
    // positions match parto.crias.
    std::vector<long> ids(parto.crias.size(), 0);
    // Each step of a newborn under the window's trap: retry runs it again;
    // going on passes only the breed composition (step 14), anything else
    // refuses the row, so no newborn is left half made.
    CAnimal::PasoCria pasos;
    const QString ventana = opciones.trampasDeVentana;
    if (!ventana.isEmpty())
        pasos = [ventana](int numero, const std::function<void()>& f) {
            // Trampa(numero) carries the step's number into the trap, so a failure is told at the
            // step where it happened.
            const ResultadoPaso r = AtraparErrores(QStringLiteral("CrearFichaAnimal"), ventana, f, Trampa(numero));
            if (!r && !(r.fin == FinPaso::Siguiente && numero == 14))
                throw CriaRechazada{};
        };
    if (CriasDelTipo(tipo) > 0) {
        size_t registradas = 0;
        for (size_t i = 0; i < parto.crias.size(); ++i) {
            const Cria& cria = parto.crias[i];
            if (SeRegistra(cria, opciones)) {
                // Set afresh for each young, so nothing the call may leave in them passes on to
                // the next one.
                long madre = parto.madre, padre = 0;
                // Counts registered young only, in step with the list PadresPorCria builds; using
                // i instead would give a young the sire of another after a slot that was passed
                // over.
                const size_t k = registradas++;
                // Past the end of the list the answer is empty, meaning no sire was asked about;
                // this is not the same as -1, which stands for none accepted.
                const std::optional<long> aceptado =
                    k < respuestas.padres.size() ? std::optional<long>(respuestas.padres[k]) : std::nullopt;
                ids[i] = GuardarEntradaCria::CrearFichaAnimal(c, cria.nombre, *cria.estado, parto.fecha, madre, padre,
                                                              opciones.motivoIngreso, aceptado, {}, opciones.cria, pasos);
                // Comes after the record because the weighing is stored under the new animal's
                // number.
                if (cria.peso)
                    CPesaje::GuardarDelDia(c, qint32(ids[i]), parto.fecha, *cria.peso, CPesaje::PesajeDelDia::Conservar);
                marcar(paso, QStringLiteral("cria%1").arg(i + 1));
            } else {
                // An empty state counts as none given: no treatment. Gone
                // past, the birth goes on without the dam's treatment.
                const auto curativa = [&] {
                    GuardarEntradaCria::CrearCurativaParto(c, cria.estado.value_or(-1), parto.madre, parto.fecha);
                };
                // The trap's result is not looked at, so the loop goes on to the next slot after a
                // failure here, unlike a newborn's failed step, which throws CriaRechazada.
                if (!ventana.isEmpty())
                    AtraparErrores(QStringLiteral("CrearCurativaParto"), ventana, curativa);
                else
                    curativa();
            }
        }
        // After every offspring: each newborn reads the transfer row.
        CTransferenciaEmbriones::BorrarDeReceptora(c, parto.madre);
        marcar(paso, QStringLiteral("transferencias"));
    }
    int diagnostico = 0;
    if (tipo == 4) {
        // Without data from the user the abortion is still written, with a fetal age of 0 and no
        // remarks beyond the window's ending.
        const DatosAborto datos = respuestas.aborto.value_or(DatosAborto{});
        if (opciones.registrarAborto)
            CAborto::Registrar(c, parto.madre, parto.fecha, datos.edadFeto, datos.observaciones + opciones.finObservacionesAborto,
                              respuestas.sexoAborto);
        // Chosen apart from the Abortos row: the options of RegistroMultiple leave an abortion
        // with neither the row nor a diagnosis.
        diagnostico = opciones.diagnosticoAborto;
    } else if (tipo == 5) {
        diagnostico = opciones.diagnosticoTipo5;
    } else if (tipo == 6) {
        // Types 6 and 7 have fixed diagnoses in every window; only those of types 4 and 5 come
        // from the options.
        diagnostico = 21;
    } else if (tipo == 7) {
        diagnostico = 22;
    }
    if (diagnostico != 0)
        curativaMadre(c, parto.madre, diagnostico, parto.fecha);
    return ids;
}

}  // namespace ReglasParto
