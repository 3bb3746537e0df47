/*
 * Checks the value entered in one grid cell and fills the cells that depend on it.
 * ValidaReproduccion, ValidaProduccion and ValidaSalud clear the shared bCancelar and then run
 * their rules as a step of AtraparErrores; since they return nothing, a refusal reaches the caller
 * through bCancelar. Reads of earlier records and inserts of new list entries are nested steps
 * with numbers of their own, so a retry repeats the read or insert without asking the user again.
 * Text in a dropdown column is refused, except for findings, treatments and diagnoses, where it
 * can become a new entry of the list.
 */
#include "entry/ReglasEntradaCeldas.h"

#include "core/AtraparErrores.h"
#include "core/CListaPreventiva.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Values.h"
#include "entry/DisenosEntrada.h"
#include "entry/ListasEntrada.h"
#include "entry/ReglasEntradaConsultas.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/ReglasParto.h"
#include "entry/TextoTecleado.h"
#include "records/CListaDiagnosticos.h"
#include "records/CListaHallazgos.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ReglasEntradaCeldas {

using namespace ReglasEntradaUtil;
using EstadoEntrada::bCancelar;

namespace {

// The module name the entry grid's checks give the error handler. reproduccion also compares
// against it to choose how the expected calving is worked out, so it is more than a label.
const QString kModulo = QStringLiteral("frmDatos");
constexpr long kDesbordamiento = 6;  // the program's "overflow" error

// Shows the message and raises the flag, but does not leave the calling check: the caller must
// return by itself, or later rules would still run on the refused value.
void rechazar(const QString& mensaje, int estilo = Dialogos::vbOKOnly | Dialogos::vbInformation)
{
    Dialogos::MsgBox(mensaje, estilo);
    bCancelar = true;
}

// An answer other than Yes counts as No. The flag is not touched here; the caller sets bCancelar
// on a No.
bool pregunta(const QString& texto)
{
    return Dialogos::MsgBox(texto, Dialogos::vbYesNo) == Dialogos::vbYes;
}

long animalDe(const FilaEntrada& f)
{
    return long(std::llround(Val(f.valorCampo(QStringLiteral("IDAnimal")))));
}

// List keys are 32-bit, the type of the fields that hold them.
qint32 claveLista(qint64 id)
{
    // 2147483647 still passes; 0 and 2147483648 throw. insertarEntrada calls this before its
    // commit, so a key the row's field could not hold is never committed.
    if (id <= 0 || id > std::numeric_limits<qint32>::max())
        throw db::Error(kDesbordamiento, QStringLiteral("Desbordamiento: la clave %1 de la lista no es válida.").arg(id));
    return qint32(id);
}

void insertarEntrada(FilaEntrada& f, int col, const QString& tabla, const QVariantMap& filtro, const QString& texto);

// A typed entry of a list (TextoTecleado::NuevaEntrada): the text is taken
// as a new entry, the list is not searched; on Yes it becomes a new row of
// the table and the cell takes its key.
void nuevaEntrada(FilaEntrada& f, int col, const QString& tabla, const QVariantMap& filtro, const QString& texto,
                  const QString& procedimiento, const QString& modulo, int paso)
{
    // Asked outside the insert's step, so a retry after a failed insert does not bring the
    // question back. On No the cell is refused and no row is written.
    if (!TextoTecleado::PreguntarCrear()) {
        bCancelar = true;
        return;
    }
    // Refused until the entry stands: a cell whose insert failed must not
    // keep its typed text where the row stores a list key. The insert is a
    // step of its own: a retry inserts again without asking again.
    bCancelar = true;
    AtraparErrores(procedimiento, modulo, [&] { insertarEntrada(f, col, tabla, filtro, texto); }, paso);
}

// Inserts the entry and hands its key to the cell. An exception or an early return leaves before
// the commit and before bCancelar is cleared, so the refusal set by nuevaEntrada stands.
void insertarEntrada(FilaEntrada& f, int col, const QString& tabla, const QVariantMap& filtro, const QString& texto)
{
    auto c = basFunciones::ConexionFinca();
    db::Transaction t(c);
    // Diagnoses and treatments are added by their lists' owners.
    qint64 nuevo = 0;
    // The branch is chosen by table and filter together: diagnoses and treatments need an empty
    // filter, findings exactly one entry, "Parte". Other combinations throw, so a further list
    // that accepts typed entries needs its own branch here.
    if (tabla == QLatin1String("ListaDiagnosticos") && filtro.isEmpty()) {
        nuevo = CListaDiagnosticos::Crear(*c, texto);
    } else if (tabla == QLatin1String("ListaPreventiva") && filtro.isEmpty()) {
        CListaPreventiva tratamiento(*c);
        tratamiento.DescripcionTratamiento = texto;
        // Guardar tells failure by its result, not by an exception. Returning here ends the step
        // as a normal one, so the handler does not report the same failure a second time.
        if (!tratamiento.Guardar(CListaPreventiva::Alta::ComoEscrito)) {
            // The owner has reported the failure; the cell keeps nothing.
            bCancelar = true;
            return;
        }
        nuevo = tratamiento.IDPreventiva;
    } else if (tabla == QLatin1String("ListaHallazgos") && filtro.size() == 1 && filtro.contains(QStringLiteral("Parte"))) {
        nuevo = CListaHallazgos::Crear(*c, texto, filtro.value(QStringLiteral("Parte")).toInt());
    } else {
        throw db::Error(db::err::kInvalidObject,
                        QStringLiteral("La lista %1 no admite entradas nuevas desde la grilla.").arg(tabla));
    }
    const qint32 id = claveLista(nuevo);
    // Committed before the list and the cell change, so the grid does not show a key whose row was
    // not stored.
    t.commit();
    // The list gets the entry before the cell takes its key, so the key already has its text when
    // the cell is set.
    f.agregarALista(col, id, texto);
    f.setValor(col, id);
    // Last on purpose: the cell is accepted once the insert, the commit and both grid changes have
    // gone through.
    bCancelar = false;
}

// The columns of the typed offspring names a birth type offers (the first
// one for types without young).
std::vector<int> columnasCria(const FilaEntrada& f, int tipo)
{
    std::vector<int> cols;
    // Held between 1 and kMaxCrias: a type with 0 offspring still gives the first name column, one
    // with 2 gives the first two, and a larger count cannot ask for a column that does not exist.
    const int crias = std::clamp(ReglasParto::CriasDelTipo(tipo), 1, DisenosEntrada::kMaxCrias);
    for (int k = 1; k <= crias; ++k)
        cols.push_back(f.columna(DisenosEntrada::campoCria(DisenosEntrada::CampoCria::Nombre, k)));
    return cols;
}

// The finding a column of the check holds (0..3), -1 for other columns.
int hallazgoDe(const FilaEntrada& f, int col)
{
    // The order matters: reproduccion turns the position into the part number of the findings
    // list. Positions 0 and 1 give part 0, position 2 gives part 1 and position 3 gives part 2.
    static const QStringList campos{QStringLiteral("IDHallazgoOvarico"), QStringLiteral("IDHallazgoUtero"),
                                    QStringLiteral("IDHallazgoCervix"), QStringLiteral("IDHallazgoSecrecion")};
    for (int i = 0; i < campos.size(); ++i)
        if (f.esColumna(col, campos[i]))
            return i;
    return -1;
}

// Rules for checks, births and castrations, tried in order; the first that fits the column decides
// and returns. A column that fits none is accepted, as bCancelar was cleared by the caller.
void reproduccion(FilaEntrada& f, int col, const QString& modulo, int pasoNombreCria, int pasoHallazgoNuevo)
{
    const QString tab = f.tab();
    const bool palp = tab == QLatin1String("Palpaciones");
    const bool partos = tab == QLatin1String("Partos");
    const int hallazgo = palp ? hallazgoDe(f, col) : -1;
    // The finding columns are let through here because their typed text is offered as a new list
    // entry further down.
    if (f.esListaDesplegable(col) && hallazgo < 0) {
        rechazar(TextoTecleado::kDebeSeleccionar);
        return;
    }
    if (((palp || partos) && f.esColumna(col, QStringLiteral("Fecha")))
        || (tab == QLatin1String("Castraciones") && f.esColumna(col, QStringLiteral("FechaCastracion")))) {
        const auto d = Fecha(f.valor(col));
        if (!d) {
            rechazar(palp || partos ? QStringLiteral("El valor capturado no es una fecha. Formato de fecha dia/mes/año.")
                                    : QStringLiteral("El valor capturado no es una fecha. Formato de fecha día/mes/año."));
            return;
        }
        if (*d > Reloj::Hoy()) {
            rechazar(QStringLiteral("La fecha no puede ser mayor a hoy"));
            return;
        }
        // The parsed date replaces what was typed, so the cell holds a date value and not text in
        // one of the accepted spellings.
        f.setValor(col, *d);
        // Which females can be picked depends on the day, so their list is loaded again for the
        // new date. Castrations keep their list.
        if (palp || partos)
            f.cargarHembras(f.columna(QStringLiteral("IDAnimal")), *d, false);
        return;
    }
    if ((palp || partos) && f.esColumna(col, QStringLiteral("IDAnimal"))) {
        rechazar(QStringLiteral("Debe seleccionar un animal de la lista desplegable."));
        return;
    }
    const QString fechaParto = QStringLiteral("FechaPartoEsperado");
    if (palp && f.esColumna(col, QStringLiteral("DiasGestacion"))) {
        const QVariant v = f.valor(col);
        if (!EsNumerico(v)) {
            rechazar(QStringLiteral("El valor capturado debe ser numérico"));
            return;
        }
        const double dias = Val(v);
        // Zero days means not pregnant: the expected calving is cleared and the value accepted,
        // with no look-up.
        if (dias == 0) {
            f.setValorCampo(fechaParto, QVariant());
            return;
        }
        if (dias < 0) {
            rechazar(QStringLiteral("Los Días de Gestación no pueden ser negativos "));
            return;
        }
        // The days go to the lambing date as a 16-bit whole number, halves to the even one.
        const double enteros = std::nearbyint(dias);
        // 44.5 becomes 44 and 45.5 becomes 46; 32767 is the last value that fits. Negative days
        // have already been refused, so the upper limit is enough.
        if (enteros > std::numeric_limits<qint16>::max())
            throw db::Error(kDesbordamiento, QStringLiteral("Desbordamiento"));
        // A row whose date is blank or unreadable counts the gestation from today.
        const QDate fecha = Fecha(f.valorCampo(QStringLiteral("Fecha"))).value_or(Reloj::Hoy());
        const QDate esperada = modulo == kModulo
                                   ? ReglasEntradaConsultas::CalculaFechaParto(fecha, int(enteros))
                                   : ReglasEntradaConsultas::CalculaFechaParto(fecha, int(enteros), modulo);
        // Without a gestation length there is no expected calving: the zero
        // date would be stored as a lambing in 1899, as at the pick.
        f.setValorCampo(fechaParto, EsFechaCero(esperada) ? QVariant() : QVariant(esperada));
        return;
    }
    if (hallazgo >= 0) {
        // Both ovaries pick from the ovary findings; uterus and discharge from their own.
        const int parte = hallazgo <= 1 ? 0 : hallazgo - 1;
        // The filter carries the part, so insertarEntrada creates the finding under the part its
        // column picks from.
        nuevaEntrada(f, col, QStringLiteral("ListaHallazgos"), {{QStringLiteral("Parte"), parte}}, f.texto(col),
                     QStringLiteral("ValidaReproduccion"), modulo, pasoHallazgoNuevo);
        return;
    }
    if (partos) {
        const int tipo = int(Val(f.valorCampo(QStringLiteral("IDObservacion"))));
        // Name columns beyond those the birth type offers are not checked: with a type of one
        // offspring, a name in the second column passes without a query.
        const std::vector<int> cols = columnasCria(f, tipo);
        if (std::find(cols.begin(), cols.end(), col) == cols.end())
            return;
        // As typed: the save stores the name so. The row's other names are
        // left to the save, which refuses two offspring of one name.
        const QString nombre = f.texto(col);
        if (nombre.isEmpty())
            return;
        // The read is a step of its own: retry reads again, going on takes
        // the name as new.
        bool repetido = false;
        // When the handler says to leave the check, it ends here with bCancelar still false, so
        // the name is not refused.
        if (!AtraparErrores(QStringLiteral("ValidaReproduccion"), modulo, [&] {
                 repetido = basFunciones::ConexionFinca()
                                ->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = ?"), {nombre})
                                .toLongLong() > 0;
             }, pasoNombreCria).siguio())
            return;
        if (repetido)
            rechazar(QStringLiteral("Nombre de cría repetido (") + nombre + QStringLiteral(")"),
                     Dialogos::vbOKOnly | Dialogos::vbExclamation);
    }
}

// The previous record of the row's animal before the row's date: date and value.
struct Previo {
    QDate fecha;
    double valor = 0;
};
// The query must select the date first and the value second, take the animal and the day as its
// two parameters in that order, and sort the latest first, because one row is read. A row with an
// unreadable date counts as no previous record, and a Null value as 0.
std::optional<Previo> previo(const QString& sql, long animal, const QDate& fecha)
{
    db::Statement st = basFunciones::ConexionFinca()->prepare(sql);
    st.bindAll({qlonglong(animal), db::dateText(fecha)});
    if (!st.next())
        return std::nullopt;
    const auto d = Fecha(st.value(0));
    if (!d)
        return std::nullopt;
    return Previo{*d, st.value(1).toDouble()};
}

// The animal's last weighing with a weight before the day.
std::optional<Previo> pesajePrevio(long animal, const QDate& fecha)
{
    // The same look-up the grid's computed days and gain columns use, so the question asked here
    // and those cells refer to the same weighing.
    const auto p = ReglasEntradaConsultas::UltimoPesajeAntes(animal, fecha);
    if (!p)
        return std::nullopt;
    const auto d = Fecha(p->fecha);
    if (!d)
        return std::nullopt;
    return Previo{*d, p->peso.toDouble()};
}

// A read of the production check as a step of its own: retry reads again
// (no question already answered is asked again), going on takes it as
// nothing found; false when the handler said to leave the check.
template <class R, class F>
bool leer(const QString& modulo, int paso, R& r, F&& f)
{
    // r is assigned after f has finished, so a failed read leaves the caller's initial value, an
    // empty optional, and going on means no comparison.
    return AtraparErrores(QStringLiteral("ValidaProduccion"), modulo, [&] { r = f(); }, paso).siguio();
}

// Rules for the milk, weight, wool, body condition, drying-off and weaning tabs, matched by tab
// and column name. Each rule returns when done, and a column without a rule is accepted.
void produccion(FilaEntrada& f, int col, const OpcionesPeso& opcionesPeso, const QString& modulo)
{
    const QString tab = f.tab();
    if (f.esListaDesplegable(col)) {
        rechazar(TextoTecleado::kDebeSeleccionar);
        return;
    }
    const QVariant v = f.valor(col);
    const double n = Val(v);
    // An unreadable row date becomes an invalid one. The rules that compare with an earlier record
    // then stop before their read and accept the value on its own limits.
    const QDate fecha = Fecha(f.valorCampo(QStringLiteral("Fecha"))).value_or(QDate());
    const auto es = [&](const char* campo) { return f.esColumna(col, QString::fromLatin1(campo)); };
    if (es("Fecha")) {
        const auto d = Fecha(v);
        if (!d) {
            rechazar(QStringLiteral("No es fecha"));
            return;
        }
        if (*d > Reloj::Hoy()) {
            rechazar(QStringLiteral("La fecha no puede ser mayor a hoy."));
            return;
        }
        // Milk and drying-off load the females again on any row. Ordeno does so on the first row
        // only, and the other tabs load the general animal list there; on later rows these keep
        // the list they have.
        const bool primera = f.filaActual() < 1;
        if (tab == QLatin1String("Leche") || tab == QLatin1String("Secado") || (tab == QLatin1String("Ordeno") && primera)) {
            f.cargarHembras(f.columna(QStringLiteral("IDAnimal")), *d, false);
        } else if (primera) {
            f.cargarAnimales(QStringLiteral("Animales"), f.columna(QStringLiteral("IDAnimal")), *d);
            if (tab == QLatin1String("Destetes"))
                f.cargarAnimales(QStringLiteral("TipoDestete"), f.columna(QStringLiteral("idTipoDestete")), *d);
        }
        return;
    }
    if (tab == QLatin1String("Leche") && es("Litros")) {
        if (!EsNumerico(v)) {
            rechazar(QStringLiteral("No es numérico"));
            return;
        }
        // Exactly 60 litres passes without a question. More than 60 is asked about and, once
        // confirmed, still goes on to the comparison with the previous recording, so one value can
        // raise two questions.
        if (n > 60) {
            if (!pregunta(QStringLiteral("Se obtuvieron mas de 60 litros en el control. Es correcto?"))) {
                bCancelar = true;
                return;
            }
        } else if (n <= 0) {
            rechazar(QStringLiteral("La cantidad de leche debe ser mayor a 0."));
            return;
        }
        if (!fecha.isValid())
            return;
        std::optional<Previo> p;
        if (!leer(modulo, opcionesPeso.pasoControlPrevio, p, [&] {
                // The day part is compared with a strict "less than", so a recording of the same
                // day is not taken as the previous one.
                return previo(QStringLiteral("SELECT Fecha, Litros FROM ControlLechero WHERE IDAnimal = ? AND substr(Fecha, 1, 10) < ? "
                                             "ORDER BY Fecha DESC"),
                              animalDe(f), fecha);
            }))
            return;
        // With 20 litres before, the limit is 30: 30 passes and 30.1 is asked about. After a
        // recording of 0 litres, any accepted amount is asked about.
        if (p && n > 1.5 * p->valor
            && !pregunta(QStringLiteral("El último Control fue de ") + Numero(p->valor) + QStringLiteral(" Litros, el ")
                         + FormatoMedio(p->fecha) + QStringLiteral(" y se incrementó en más del 50%, es correcto?")))
            bCancelar = true;
        return;
    }
    if (tab == QLatin1String("Peso") && es("Peso")) {
        if (!EsNumerico(v)) {
            rechazar(QStringLiteral("Debe capturar un dato numérico"));
            return;
        }
        // With positivoSiempre a weight of 0 or less is refused at once. Without it, that refusal
        // waits until an earlier weighing has been found, so an animal's first weighing is not
        // held to it.
        if (opcionesPeso.positivoSiempre && n <= 0) {
            rechazar(QStringLiteral("El peso debe ser mayor a 0"));
            return;
        }
        if (!fecha.isValid())
            return;
        std::optional<Previo> p;
        // Keeps the whole result where leer would reduce it to yes or no, because the next test
        // must tell going on after a failed read from a read that worked.
        const ResultadoPaso r =
            AtraparErrores(QStringLiteral("ValidaProduccion"), modulo, [&] { p = pesajePrevio(animalDe(f), fecha); },
                           opcionesPeso.pasoPrevio);
        // With seguirRechaza, going on after a failed read refuses the weight without a further
        // message. Without it, going on finds no earlier weighing and the weight is accepted.
        if (r.fin == FinPaso::Siguiente && opcionesPeso.seguirRechaza) {
            bCancelar = true;
            return;
        }
        if (!r.siguio() || !p)
            return;
        if (n <= 0) {
            rechazar(QStringLiteral("El peso debe ser mayor a 0"));
            return;
        }
        // At least one day, so the division below never meets a zero or negative gap.
        const int dias = std::max(1, Dias(p->fecha, fecha));
        const double ganancia = (n - p->valor) / dias;
        // From 100 to 115 in 10 days is a gain of exactly 1.5 and passes; 118 gives 1.8 and is
        // asked about.
        if (ganancia > 1.5
            && !pregunta(QStringLiteral("El último pesaje fue de ") + Numero(p->valor) + QStringLiteral(" Kgr, el ")
                         + FormatoMedio(p->fecha) + QStringLiteral(" y la ") + opcionesPeso.ganancia
                         + QStringLiteral(" de peso fue superior a 1.5, es correcto?"))) {
            bCancelar = true;
            return;
        }
        // Written after the question has been answered, so a refused weight leaves the row's
        // earlier days and gain untouched.
        f.setValorCampo(QStringLiteral("DiasUltimoPesaje"), dias);
        f.setValorCampo(QStringLiteral("Ganancia"), FormatoNumeral(ganancia));
        return;
    }
    if (tab == QLatin1String("Lana") && es("LanaKilos")) {
        if (!EsNumerico(v)) {
            rechazar(QStringLiteral("Debe capturar un dato numérico"));
            return;
        }
        if (!fecha.isValid())
            return;
        std::optional<Previo> p;
        // Only the entry grid has a shearing tab: its check reads at step 2.
        if (!leer(modulo, 2, p, [&] {
                return previo(QStringLiteral("SELECT Fecha, LanaKilos FROM Lana WHERE IDAnimal = ? AND LanaKilos > 0 "
                                             "AND substr(Fecha, 1, 10) < ? ORDER BY Fecha DESC"),
                              animalDe(f), fecha);
            }))
            return;
        // The kilos must be above 0 once the animal has an earlier shearing with wool recorded;
        // for a first shearing the number is taken as typed.
        if (p && n <= 0)
            rechazar(QStringLiteral("El peso debe ser mayor a 0"));
        return;
    }
    if (tab == QLatin1String("CondicionCorporal") && es("Condicion")) {
        if (!EsNumerico(v)) {
            rechazar(QStringLiteral("No es numérico"));
            return;
        }
        if (n < 1 || n > 5) {
            rechazar(QStringLiteral("La Condición Corporal debe ser un valor entre 1 y 5."));
            return;
        }
        // Scores go in quarter steps. 3.25 / 0.25 is 13, a whole number, and stays; 3.3 / 0.25 is
        // 13.2, so the cell is rounded. Dividing by 0.25 is exact in binary, so a true quarter is
        // not taken for an odd value.
        if (std::floor(n / 0.25) != n / 0.25) {
            f.setValor(col, RedondeoCuarto(n));
            f.refrescar();
        }
        return;
    }
    if (tab == QLatin1String("Secado") && es("UltimaProduccion")) {
        if (!EsNumerico(v))
            rechazar(QStringLiteral("El valor de la última producción debe ser numérico"), Dialogos::vbOKOnly);
        return;
    }
    if (tab == QLatin1String("Secado") && es("CondicionCorporal")) {
        if (!EsNumerico(v)) {
            rechazar(QStringLiteral("Debe capturar un dato numérico"));
            return;
        }
        // At drying-off the score may be 0, while the body condition tab starts at 1.
        if (n < 0 || n > 5) {
            rechazar(QStringLiteral("La Condición Corporal debe ser un valor entre 0 y 5."));
            return;
        }
        if (std::floor(n / 0.25) != n / 0.25)
            f.setValor(col, RedondeoCuarto(n));
        return;
    }
    if (tab == QLatin1String("Destetes") && (es("CondicionMadre") || es("LitrosMadre"))) {
        if (!EsNumerico(v)) {
            rechazar(QStringLiteral("El valor del dato debe ser numérico"), Dialogos::vbOKOnly);
            return;
        }
        // Both columns accept 0; the condition has an upper limit of 5, the litres have none.
        if (es("CondicionMadre") && (n < 0 || n > 5))
            rechazar(QStringLiteral("Condición corporal no válida."), Dialogos::vbOKOnly);
        else if (es("LitrosMadre") && n < 0)
            rechazar(QStringLiteral("Producción de leche no válida."), Dialogos::vbOKOnly);
    }
}

// Left score rounded half to even before the right is added.
void totalMastitis(FilaEntrada& f)
{
    double total = 0;
    // Traced with 2.5 and 3: the first turn gives 0 + 2.5, the second rounds that to 2 and adds 3,
    // so the total is 5. With 3 on the left and 2.5 on the right the fraction stays: 5.5.
    for (const QString& campo : {QStringLiteral("Izquierdo"), QStringLiteral("Derecho")})
        total = std::nearbyint(total) + Val(f.valorCampo(campo));
    f.setValorCampo(QStringLiteral("Total"), total);
}

// Rules for the health tabs: mastitis, preventive and curative. The date decides which animals can
// be picked, the two udder scores feed the total, and a typed treatment or diagnosis is offered as
// a new list entry.
void salud(FilaEntrada& f, int col)
{
    const QString tab = f.tab();
    const auto es = [&](const char* campo) { return f.esColumna(col, QString::fromLatin1(campo)); };
    const bool preventiva = tab == QLatin1String("Preventiva");
    // The treatment column of a preventive row, the diagnosis of a curative one.
    const bool tratamiento = (preventiva && es("IDPreventiva")) || (tab == QLatin1String("Curativa") && es("IDDiagnostico"));
    if (f.esListaDesplegable(col) && !tratamiento) {
        rechazar(TextoTecleado::kDebeSeleccionar);
        return;
    }
    const QVariant v = f.valor(col);
    if (es("Fecha")) {
        const auto d = Fecha(v);
        if (!d) {
            rechazar(QStringLiteral("Debe capturar una fecha válida. Formato de fecha yyyy/mm/dd"));
            return;
        }
        if (*d > Reloj::Hoy()) {
            rechazar(QStringLiteral("La fecha no puede ser mayor a hoy."));
            return;
        }
        f.setValor(col, *d);
        const int animal = f.columna(QStringLiteral("IDAnimal"));
        // Mastitis rows pick from the females of that day, the other health tabs from the general
        // animal list.
        if (tab == QLatin1String("Mastitis"))
            f.cargarHembras(animal, *d, false);
        else
            f.cargarAnimales(QStringLiteral("Animales"), animal, *d);
        return;
    }
    const bool mastitis = tab == QLatin1String("Mastitis");
    if (mastitis && (es("Izquierdo") || es("Derecho"))) {
        if (!EsNumerico(v)) {
            rechazar(es("Izquierdo") ? QStringLiteral("El resultado de la prueba debe ser numérico") : QStringLiteral("No es numérico"));
            return;
        }
        if (Val(v) < 0 || Val(v) > 10) {
            rechazar(QStringLiteral("Debe capturar un valor entre 0 y 10."));
            return;
        }
        // Runs after the limits have passed, so a refused score does not change the total. Both
        // sides are read from the row again, whichever of them was edited.
        totalMastitis(f);
        return;
    }
    if (tratamiento) {
        const QString texto = f.texto(col);
        // The empty filter is what insertarEntrada expects for these two lists; with any filter it
        // would throw.
        nuevaEntrada(f, col, preventiva ? QStringLiteral("ListaPreventiva") : QStringLiteral("ListaDiagnosticos"), {},
                     texto, QStringLiteral("ValidaSalud"), kModulo, 1);  // the new entry's insert, its list's step 1
        return;
    }
    // The value must be a number, with no limits on its size or sign.
    if ((preventiva || tab == QLatin1String("Curativa")) && es("Valor")) {
        if (!EsNumerico(v))
            rechazar(QStringLiteral("No es numérico"));
    }
}

// A check the handler leaves keeps the refusal as it stood.
template <class F>
void atrapar(const QString& procedimiento, F&& f, const QString& modulo = kModulo)
{
    AtraparErrores(procedimiento, modulo, std::forward<F>(f));
}

}  // namespace

void ValidaReproduccion(FilaEntrada& fila, int columna)
{
    // The grid's check applies an offspring name's rule at its step 3, and
    // inserts a new finding at its step 3.
    ValidaReproduccion(fila, columna, kModulo, 3, 3);
}

void ValidaReproduccion(FilaEntrada& fila, int columna, const QString& modulo, int pasoNombreCria, int pasoHallazgoNuevo)
{
    // Cleared before the step because the flag is shared by the checks and may still hold the
    // refusal of the previous cell.
    bCancelar = false;
    atrapar(QStringLiteral("ValidaReproduccion"),
            [&] { reproduccion(fila, columna, modulo, pasoNombreCria, pasoHallazgoNuevo); }, modulo);
}

void ValidaProduccion(FilaEntrada& fila, int columna)
{
    // The short forms chain: this one adds the default weight options, the next adds the grid's
    // module name, and the last does the work.
    ValidaProduccion(fila, columna, OpcionesPeso{});
}

void ValidaProduccion(FilaEntrada& fila, int columna, const OpcionesPeso& peso)
{
    ValidaProduccion(fila, columna, peso, kModulo);
}

void ValidaProduccion(FilaEntrada& fila, int columna, const OpcionesPeso& peso, const QString& modulo)
{
    bCancelar = false;
    // The same module name goes to the outer step and to the reads inside, so the handler reports
    // them under the window that called.
    atrapar(QStringLiteral("ValidaProduccion"), [&] { produccion(fila, columna, peso, modulo); }, modulo);
}

// Takes no module name: its errors, and those of the inserts it starts, are reported under the
// entry grid.
void ValidaSalud(FilaEntrada& fila, int columna)
{
    bCancelar = false;
    atrapar(QStringLiteral("ValidaSalud"), [&] { salud(fila, columna); });
}

// Refuses text typed in the dropdown at column 4 of the DispositivoGravilo tab and accepts the
// rest. It reads no records and runs without AtraparErrores, so an exception from the row would go
// straight to the caller.
void ValidarGraviloImei(FilaEntrada& fila, int columna)
{
    bCancelar = false;
    if (fila.esListaDesplegable(columna) && fila.tab() == QLatin1String("DispositivoGravilo") && columna == 4)
        rechazar(TextoTecleado::kDebeSeleccionar);
}

}  // namespace ReglasEntradaCeldas
