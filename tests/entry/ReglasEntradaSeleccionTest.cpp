// Picking from a drop-down of the entry grid: each choice is checked against
// the animal's records at once, completes the row or is refused with its
// exact message and nothing changed.

#include "FilaPrueba.h"

#include "entry/ReglasEntradaSeleccion.h"
#include "entry/ReglasEntradaUtil.h"
#include "support/LecturaRechazada.h"

#include "core/ControlErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

#include <functional>

using namespace entradaprueba;

namespace {

// Key of the dam that SetUp inserts and fila() puts in column 1; the histories of the cases are
// written against her.
constexpr qint32 kHembra = 100;
// The row date that the expected day counts are worked from: 2022-01-10 lies 130 days before it,
// 2022-01-15 125, 2022-03-01 80, 2022-04-01 49 and 2022-04-20 30. Some expectations spell out the
// resulting dates, so moving this day means reworking them.
const QDate kDia = D("2022-05-20");

// Answers of the birth dialogs, and what they were asked.
class DialogosGuion : public IDialogosParto {
public:
    // Notes what it was asked as one text, "madre|numero|hijos", then hands back whatever the test
    // put in crias. An empty optional plays the user closing the dialog.
    std::optional<std::vector<CriaDetalle>> DetalleParto(const QString& madre, int numero, int hijos) override
    {
        pedidos << QStringLiteral("%1|%2|%3").arg(madre).arg(numero).arg(hijos);
        return crias;
    }
    // The age received is the one proposed to the user; the answer comes from aborto and may
    // differ from it, as when 75 is proposed and 70 is entered.
    Aborto DatosAborto(const QString& mensaje, int edad) override
    {
        pedidos << QStringLiteral("%1|%2").arg(mensaje).arg(edad);
        return aborto;
    }
    // Requests pile up in call order until a test clears them, so comparing the whole list also
    // proves how often a dialog was opened.
    QStringList pedidos;
    std::optional<std::vector<CriaDetalle>> crias;
    Aborto aborto;
};

// Fixture for one pick at a time. A test writes the animal's history to the tables, queues the
// answers to the coming questions, builds a row in memory and calls elegir(). It then reads the
// outcome from four places: the row's cells and locks, the messages shown, the written tables, and
// the shared state in vars, EstadoEntrada and basEntrada. Since one test makes several picks, the
// tables, messages and state a case depends on must be reset before it.
class SeleccionTest : public EntradaPrueba {
protected:
    void SetUp() override
    {
        EntradaPrueba::SetUp();
        animal(kHembra, true);
        // The service is given a pointer to a member of this fixture, which dies with the test;
        // TearDown therefore takes it back.
        ServiciosEntrada::instalarDialogosParto(&guion);
    }
    void TearDown() override
    {
        ServiciosEntrada::instalarDialogosParto(nullptr);
        EntradaPrueba::TearDown();
    }
    // Row with the date in column 0 and the dam in column 1, the other cells unset. A null
    // QVariant as fecha gives a row whose date has not been entered.
    FilaMemoria fila(const QString& tab, int columnas, const QVariant& fecha = kDia)
    {
        FilaMemoria f(tab, columnas);
        f.con(0, fecha).con(1, kHembra);
        return f;
    }
    // Runs the rules for a choice in column col. The chosen value must already be in the row,
    // which is changed in place.
    void elegir(FilaMemoria& f, int col) { ReglasEntradaSeleccion::ComboSelect(f, vars, col); }
    // Stores one milk record for the dam. The first-milking flag is written as -1 for true, not 1.
    void controlLechero(const QDate& fecha, double litros, bool primero = false)
    {
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
            {kHembra, fecha, litros, primero ? -1 : 0});
    }
    // Total of the two tables that a reabsorption writes to. It only means something as a
    // difference, because histories add rows to Palpaciones too.
    qint64 filasEscritas()
    {
        return cuenta(QStringLiteral("Curativa")) + cuenta(QStringLiteral("Palpaciones"));
    }

    DialogosGuion guion;
};

// ---- Pregnancy checks ------------------------------------------------------------------

struct CasoPalpacion {
    const char* nombre;
    // Writes the records the case starts from; empty when she needs none.
    std::function<void()> historia;
    QVariant fecha;
    // Queued in the order in which the questions will come up.
    std::vector<int> respuestas;
    QStringList mensajes;
    bool rechazo;
    // A null value says the cell was never filled, which differs from 0: a hembra without a
    // service since calving gets 0 days written.
    QVariant dias;       // column 3 afterwards
    QVariant metodo;     // column 2 afterwards
    // Expected date: the row's date plus 150 minus the days of column 3, where those days come
    // from a service.
    QVariant esperado;   // column 9 afterwards
    qint64 escritas;     // Curativa + Palpaciones rows added
};

TEST_F(SeleccionTest, PalpacionAlElegirLaHembra)
{
    // Marker date that no case computes. Finding it in column 9 afterwards shows the cell was left
    // alone.
    const QVariant previo9 = D("2022-01-01");
    const std::vector<CasoPalpacion> casos = {
        {"duplicate_first", [this] { palpacion(kHembra, kDia, 0); }, kDia, {},
         {"Ya existe una palpación registrada en esta fecha."}, true, {}, -1, previo9, 0},
        {"no_date", nullptr, QVariant(), {}, {"Debe capturar la fecha."}, true, {}, -1, previo9, 0},
        {"service_since_calving",
         [this] {
             // Services on both sides of the calving: only the one of 2022-03-01 counts. It lies
             // 80 days back, so column 9 becomes 20 May plus 70 days, 2022-07-29, and the method
             // turns from -1 to 0.
             parto(kHembra, 1, D("2022-01-10"));
             servicio(kHembra, D("2021-08-01"));
             servicio(kHembra, D("2022-03-01"));
         },
         kDia, {}, {"Han trascurrido 130 días desde el último parto y 80 días desde el último servicio"}, false, 80, 0,
         kDia.addDays(150 - 80), 0},
        {"calved_no_service_after",
         [this] {
             // Her only service is older than the calving, so it counts for nothing: the days
             // become 0, while method and date keep their values and no message appears.
             parto(kHembra, 1, D("2022-01-10"));
             servicio(kHembra, D("2021-08-01"));
         },
         kDia, {}, {}, false, 0, -1, previo9, 0},
        {"never_calved_counts_all_services", [this] { servicio(kHembra, D("2022-04-01")); }, kDia, {}, {},
         false, 49, 0, kDia.addDays(150 - 49), 0},
        {"pregnant_since_calving_no",
         [this] {
             // The check of 20 April found 45 days and 30 more have passed, hence the 75 in the
             // question. Answering No writes to neither table.
             parto(kHembra, 1, D("2022-01-10"));
             palpacion(kHembra, D("2022-04-20"), 45);
         },
         kDia, {Dialogos::vbNo},
         {"La Hembra debe tener 75 días de gestación. Desea registar una Reabsorción embrionaria?"}, false, 0, -1, previo9,
         0},
        {"pregnant_since_calving_yes",
         [this] {
             // The same history answered with Yes adds one row to each table, hence 2. This case
             // has to stay last: the checks after the loop look at the rows it leaves.
             parto(kHembra, 1, D("2022-01-10"));
             palpacion(kHembra, D("2022-04-20"), 45);
         },
         kDia, {Dialogos::vbYes},
         {"La Hembra debe tener 75 días de gestación. Desea registar una Reabsorción embrionaria?"}, false, 0, -1, previo9,
         2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Her calving numbered 0 stays; only the calvings added by the previous case go.
        sql(QStringLiteral("DELETE FROM Partos WHERE IDParto > 0"));
        sql(QStringLiteral("DELETE FROM CaloresServicios"));
        sql(QStringLiteral("DELETE FROM Palpaciones"));
        sql(QStringLiteral("DELETE FROM Curativa"));
        dialogos.limpiar();
        if (c.historia)
            c.historia();
        for (int r : c.respuestas)
            responder(r);
        // Taken after the history and before the pick, so that checks inserted by the history are
        // not counted as written by the rules.
        const qint64 antes = filasEscritas();
        FilaMemoria f = fila(QStringLiteral("Palpaciones"), 10, c.fecha);
        // Both cells start with values, so a case that must not touch them can be told from one
        // that does.
        f.con(2, -1).con(9, previo9);

        elegir(f, 1);

        EXPECT_EQ(mensajes(), c.mensajes);
        EXPECT_EQ(EstadoEntrada::bCancelar, c.rechazo);
        // Set after a refused choice as well as an accepted one.
        EXPECT_TRUE(basEntrada::ComboSeleccionado);
        EXPECT_EQ(f.valor(3), c.dias);
        EXPECT_EQ(f.valor(2), c.metodo);
        EXPECT_EQ(f.valor(9), c.esperado);
        EXPECT_EQ(filasEscritas() - antes, c.escritas);
        // The cursor's return to the animal's column is asserted for refusals on a dated row; the
        // case without a date is left out.
        if (c.rechazo && !c.fecha.isNull()) {
            EXPECT_EQ(f.columnaActual(), 1);
        }
    }
    // The reabsorption: the dam's treatment 23 and an empty check with finding 44.
    EXPECT_EQ(cuenta(QStringLiteral("Curativa"), QStringLiteral("IDAnimal = ? AND IDDiagnostico = 23 AND Tratamiento = '+'"),
                     {kHembra}),
              1);
    // Only the first ten characters of the stored date are compared, so a time part after the day
    // would not matter.
    EXPECT_EQ(cuenta(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = ? AND IDHallazgoUtero = 44 AND substr(Fecha, 1, 10) = ?"),
                     {kHembra, QStringLiteral("2022-05-20")}),
              1);
    // Keeps the 45 days found by the earlier check, not the 75 reached on the row's date.
    EXPECT_EQ(vars.DiasGestacion, 45);
}

// The reabsorption asked for on the check tab reports under that window.
TEST_F(SeleccionTest, LaReabsorcionQueNoSeGuardaVaAlManejadorDeLaVentana)
{
    // The history that leads to the reabsorption question: 45 days found on 20 April, 75 by the
    // row's date.
    parto(kHembra, 1, D("2022-01-10"));
    palpacion(kHembra, D("2022-04-20"), 45);
    // Makes inserts into Curativa fail while reads and the other tables go on working, so the pick
    // gets as far as storing the treatment before it breaks.
    sql(QStringLiteral("CREATE TRIGGER sinCurativa BEFORE INSERT ON Curativa BEGIN SELECT RAISE(ABORT, 'sin espacio'); END"));
    QStringList donde;
    // The observer writes into a local list by reference, so it has to be removed again before
    // this test ends.
    ControlErrores::setObservador(
        [&](long, const QString& procedimiento, const QString& modulo) { donde << modulo + u'.' + procedimiento; });
    // Yes answers the reabsorption question; the Abort queued after it answers the error handler's
    // box. The order of the two matters.
    responder(Dialogos::vbYes);
    responder(Dialogos::vbAbort);
    FilaMemoria f = fila(QStringLiteral("Palpaciones"), 10, kDia);
    f.con(2, -1).con(9, D("2022-01-01"));
    elegir(f, 1);
    ControlErrores::setObservador({});
    // Comparing the full list also shows that the failure is reported once only.
    EXPECT_EQ(donde, QStringList{QStringLiteral("frmDatos.CreaReabsorcionEmbrionaria")});
    // With the treatment refused, the empty check with finding 44 must not be stored either: both
    // rows or none.
    EXPECT_EQ(cuenta(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = ? AND IDHallazgoUtero = 44"), {kHembra}), 0);
}

TEST_F(SeleccionTest, PalpacionAlElegirElMetodo)
{
    // Column 2 decides where the days come from. Method 0 counts them from the service: 1 April to
    // 20 May is 49, giving 20 May plus 101 days. Method -1 takes what was typed in column 3: 60
    // gives 20 May plus 90 days, 18 August.
    struct Caso {
        const char* nombre;
        bool conServicio;
        QVariant metodo;
        QVariant dias;  // column 3 before
        QStringList mensajes;
        QVariant diasDespues, metodoDespues, esperado;
    };
    // Edge cases: 60.7 stays in column 3 as typed, but the date is worked with 61, so 89 days on,
    // 17 August. Zero days, typed or for want of a service, empty the date without a message.
    // Missing days do bring a message, and then method and date are expected as null strings, not
    // as null variants.
    const std::vector<Caso> casos = {
        {"service", true, 0, QVariant(), {}, 49, 0, kDia.addDays(150 - 49)},
        {"service_none", false, 0, QVariant(), {}, 0, 0, QVariant()},
        {"typed_days", false, -1, 60, {}, 60, -1, D("2022-08-18")},
        {"typed_fraction_rounds", false, -1, 60.7, {}, 60.7, -1, D("2022-08-17")},
        {"typed_zero", false, -1, 0, {}, 0, -1, QVariant()},
        {"typed_empty", false, -1, QVariant(), {"Debe capturar los dias estimados de gestación."}, QVariant(), QString(), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Services are the only records this test adds, so nothing else needs clearing between
        // cases.
        sql(QStringLiteral("DELETE FROM CaloresServicios"));
        dialogos.limpiar();
        if (c.conServicio)
            servicio(kHembra, D("2022-04-01"));
        FilaMemoria f = fila(QStringLiteral("Palpaciones"), 10);
        // No case expects this old date in column 9, so a pick that forgot to rewrite or empty the
        // cell would show.
        f.con(2, c.metodo).con(3, c.dias).con(9, D("2022-01-01"));

        elegir(f, 2);

        EXPECT_EQ(mensajes(), c.mensajes);
        EXPECT_FALSE(EstadoEntrada::bCancelar);  // undone, not refused
        EXPECT_EQ(f.valor(3), c.diasDespues);
        EXPECT_EQ(f.valor(2), c.metodoDespues);
        EXPECT_EQ(f.valor(9), c.esperado);
    }
}

// ---- Births ---------------------------------------------------------------------------------

TEST_F(SeleccionTest, PartoAlElegirLaMadre)
{
    struct Caso {
        const char* nombre;
        QDate ultimoParto;  // invalid: only the calving-0 row
        std::vector<int> respuestas;
        QStringList mensajes;
        bool rechazo;
        // One more than her highest calving number when the choice is accepted; the marker 7 when
        // it is refused.
        int numeroParto;  // iNumeroParto afterwards
        bool tipoDesbloqueado;
        int filaSinFecha = 0;  // number of her undated row: the calvings she came with
    };
    const QString intervalo = QStringLiteral("Intervalo entre partos menor a 240 días");
    // The limit lies between 239 and 240 days: at 240 nothing is asked, at 239 she is accepted
    // only on OK. A calving on the same day or later is refused outright. For the number, a dated
    // calving 2 gives 3, but with the undated row at 3 the highest is 3 and the next is 4.
    const std::vector<Caso> casos = {
        {"first_calving", {}, {}, {}, false, 1, false},
        {"bought_with_three_calvings", {}, {}, {}, false, 4, false, 3},
        {"240_days_passes", kDia.addDays(-240), {}, {}, false, 3, false},
        // The next number follows her highest, not her latest by date.
        {"highest_number_counts", kDia.addDays(-300), {}, {}, false, 4, false, 3},
        {"239_days_ok", kDia.addDays(-239), {Dialogos::vbOK}, {intervalo}, false, 3, true},
        {"239_days_cancel", kDia.addDays(-239), {Dialogos::vbCancel}, {intervalo}, true, 7, false},
        {"same_day", kDia, {}, {"Ya existe un parto registrado en esta fecha."}, true, 7, false},
        {"later_calving", kDia.addDays(1), {},
         {"Existe un parto registrado posterior a la fecha. Es recomendable verificar y/o redigitar."}, true, 7, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Partos WHERE Fecha IS NOT NULL"));
        // Must follow the delete: the update hits all of her remaining rows, and by now only the
        // undated one is left.
        sql(QStringLiteral("UPDATE Partos SET IDParto = ? WHERE IDAnimal = ?"), {c.filaSinFecha, kHembra});
        dialogos.limpiar();
        if (c.ultimoParto.isValid())
            parto(kHembra, 2, c.ultimoParto);
        for (int r : c.respuestas)
            responder(r);
        // A marker no accepted case can produce, so seeing 7 afterwards proves a refusal left the
        // number alone.
        EstadoEntrada::iNumeroParto = 7;
        FilaMemoria f = fila(QStringLiteral("Partos"), 24);
        // Locked beforehand so that an unlock can be seen. Among these cases only the confirmed
        // short interval opens the column.
        f.setBloqueada(2, true);

        elegir(f, 1);

        EXPECT_EQ(mensajes(), c.mensajes);
        EXPECT_EQ(EstadoEntrada::bCancelar, c.rechazo);
        EXPECT_EQ(EstadoEntrada::iNumeroParto, c.numeroParto);
        EXPECT_EQ(f.bloqueada(2), !c.tipoDesbloqueado);
        // Singles out the refusals made without a question; the one where the user pressed Cancel
        // is not held to the cursor position or the box title.
        if (c.rechazo && c.respuestas.empty()) {
            EXPECT_EQ(f.columnaActual(), 1);
            EXPECT_EQ(dialogos.mensajes().front().titulo, QStringLiteral("Partos"));
        }
    }
}

TEST_F(SeleccionTest, PartoPropusoLaCriaDeUnaTransferenciaDesdeElUltimoParto)
{
    // Divides the transfers below: the one of May 2021 comes before this calving, those of
    // September and October after it. At 353 days before the row's date it also keeps the interval
    // question away.
    parto(kHembra, 1, D("2021-06-01"));
    sql(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha, IDCria) VALUES (?, ?, 'TE-viejo'), (?, ?, 'TE-7'),"
                       " (?, ?, 'TE-8')"),
        {kHembra, D("2021-05-01"), kHembra, D("2021-09-01"), kHembra, D("2021-10-01")});
    FilaMemoria f = fila(QStringLiteral("Partos"), 24);
    elegir(f, 1);
    // Two transfers follow the calving and the later one wins, so TE-8 is proposed, not TE-7.
    EXPECT_EQ(f.valor(3).toString(), QStringLiteral("TE-8"));

    // A transfer before the latest calving belongs to an earlier pregnancy.
    sql(QStringLiteral("DELETE FROM TransferenciaEmbriones WHERE IDCria <> 'TE-viejo'"));
    // A fresh row is needed, since f already carries the name proposed by the first pick.
    FilaMemoria g = fila(QStringLiteral("Partos"), 24);
    elegir(g, 1);
    EXPECT_TRUE(g.valor(3).isNull());
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(SeleccionTest, PartoTipoAbreElDetalleDeCrias)
{
    // The calving number is not in the row: it travels from the pick of the dam to the dialog
    // through this shared value, and shows up as the 2 in the request.
    EstadoEntrada::iNumeroParto = 2;
    // Weights arrive as text. Surrounding blanks are dropped, so " 3.5 " becomes 3.5, and text of
    // blanks only counts as no weight.
    guion.crias = std::vector<CriaDetalle>{{QStringLiteral("Blanca.2.1"), -1, QStringLiteral(" 3.5 ")},
                                           {QStringLiteral("Blanca.2.2"), 0, QStringLiteral("  ")},
                                           {QStringLiteral("Blanca.2.3"), 3, QString()}};
    FilaMemoria f = fila(QStringLiteral("Partos"), 24);
    // Another animal comes first in the list, so the name has to be found by the key in column 1;
    // taking the first entry would ask about "Otra".
    f.agregarALista(1, 99, QStringLiteral("Otra"));
    f.agregarALista(1, kHembra, QStringLiteral("Blanca"));
    f.con(2, 8);  // three offspring

    elegir(f, 2);

    EXPECT_EQ(guion.pedidos, QStringList{QStringLiteral("Blanca|2|3")});
    // Each offspring takes four columns from column 3 on: 3 to 6 for the first, 7 to 10 for the
    // second, 11 to 14 for the third. Within a block the name comes first, the number second, the
    // state third and the weight last.
    EXPECT_EQ(f.valor(3).toString(), QStringLiteral("Blanca.2.1"));
    EXPECT_EQ(f.valor(5).toInt(), -1);
    EXPECT_DOUBLE_EQ(f.valor(6).toDouble(), 3.5);
    EXPECT_EQ(f.valor(7).toString(), QStringLiteral("Blanca.2.2"));
    EXPECT_EQ(f.valor(9).toInt(), 0);
    EXPECT_EQ(f.valor(10).toInt(), 0);  // no weight given
    EXPECT_EQ(f.valor(11).toString(), QStringLiteral("Blanca.2.3"));
    EXPECT_EQ(f.valor(13).toInt(), 3);
    EXPECT_TRUE(f.valor(4).isNull());  // offspring numbers come with the saving
    EXPECT_FALSE(EstadoEntrada::bCancelar);

    // Closing the dialog undoes the birth type.
    guion.crias.reset();
    // Picks again on the same row, which still holds type 8, now with a dialog that returns
    // nothing.
    elegir(f, 2);
    EXPECT_TRUE(f.valor(2).isNull());

    // A weight that is no whole number is refused, not read as its first
    // digits: nothing of the offspring is taken and the type is undone. Only
    // blanks make an empty weight: a tab or a no-break space is no number.
    for (const char* peso : {"3x5", "abc", "\t", "\u00A0"}) {
        SCOPED_TRACE(peso);
        FilaMemoria g = fila(QStringLiteral("Partos"), 24);
        g.agregarALista(1, kHembra, QStringLiteral("Blanca"));
        g.con(2, 1);
        // Name and state are of the kind accepted above, so the weight alone can cause the
        // refusal. A fraction as such is fine, as 3.5 showed.
        guion.crias = std::vector<CriaDetalle>{{QStringLiteral("Nieve"), -1, QString::fromUtf8(peso)}};
        elegir(g, 2);
        EXPECT_TRUE(g.valor(2).isNull());
        EXPECT_TRUE(g.valor(3).isNull());
        EXPECT_TRUE(g.valor(6).isNull());
        // The states are also carried outside the row, in vars, which all picks of a test share;
        // clean cells alone would not prove that nothing was taken.
        EXPECT_FALSE(vars.estadosCrias.has_value());
        // Messages pile up over this loop, so only the newest is compared. value() yields an empty
        // string when there is none, where an index would go out of range.
        EXPECT_EQ(mensajes().value(mensajes().size() - 1), QStringLiteral("Debe capturar un dato numérico"));
    }
}

TEST_F(SeleccionTest, PartoAbortoProponeLaEdadDelFeto)
{
    // The dialog answers 70 whatever age is proposed, which lets the test tell the entered age
    // from the computed one.
    guion.aborto = {70, QStringLiteral("Feto pequeño")};
    FilaMemoria f = fila(QStringLiteral("Partos"), 24);
    f.con(2, 4);
    elegir(f, 2);
    // Without an earlier check there is nothing to compute from: the plain wording is used and 0
    // proposed.
    EXPECT_EQ(guion.pedidos, QStringList{QStringLiteral("Introduzca la edad del feto.|0")});

    // 45 days found 30 days before the row's date make 75, and the wording changes to name the
    // computed age.
    palpacion(kHembra, kDia.addDays(-30), 45);
    guion.pedidos.clear();
    elegir(f, 2);
    EXPECT_EQ(guion.pedidos, QStringList{QStringLiteral("La edad calculada del feto es 75. Introduzca la edad del feto.|75")});
    // What the user entered is kept, not the 75 that was proposed.
    EXPECT_EQ(vars.iEdadFeto, 70);
    EXPECT_EQ(vars.sObservacionesAborto, QStringLiteral("Feto pequeño"));
    EXPECT_EQ(f.valor(2).toInt(), 4);
    // The open-dialog flag has to be down again once the pick returns.
    EXPECT_FALSE(vars.bDialogoAbierto);
}

// ---- Production -----------------------------------------------------------------------------

TEST_F(SeleccionTest, DesteteAbreLasColumnasDeLaMadre)
{
    constexpr qint32 kCria = 300;
    animal(kCria, false, D("2022-01-01"));
    // Ties the calf to the dam; the pick finds her through this link, not through the row.
    sql(QStringLiteral("UPDATE Animales SET IDMadre = ? WHERE IDAnimal = ?"), {kHembra, kCria});
    // Column 1 holds the calf here, so fila(), which would put the dam there, is not used. The 1
    // in column 4 and the 5 in column 8 are old values that the pick must replace.
    FilaMemoria f(QStringLiteral("Destetes"), 9);
    f.con(0, kDia).con(1, kCria).con(4, 1).con(8, 5);
    for (int c : {4, 5, 6})
        f.setBloqueada(c, true);

    elegir(f, 1);
    // Picking the calf opens only the question in column 4 and resets it to 0. Columns 5 and 6
    // stay locked until it is answered with yes.
    EXPECT_FALSE(f.bloqueada(4));
    EXPECT_TRUE(f.bloqueada(5));
    EXPECT_TRUE(f.bloqueada(6));
    EXPECT_EQ(f.valor(4).toInt(), 0);
    EXPECT_EQ(f.valor(8).toLongLong(), kHembra);

    // "Sí" opens the dam's condition and production; "No" empties and locks them.
    f.con(4, 1).con(5, 3).con(6, 2.5);
    elegir(f, 4);
    EXPECT_FALSE(f.bloqueada(5));
    EXPECT_FALSE(f.bloqueada(6));
    // Unlocking keeps what the cells already held.
    EXPECT_EQ(f.valor(5).toInt(), 3);
    f.con(4, 0);
    elegir(f, 4);
    EXPECT_TRUE(f.bloqueada(5) && f.bloqueada(6));
    EXPECT_TRUE(f.valor(5).isNull() && f.valor(6).isNull());

    // Without a known dam nothing of hers can be entered.
    sql(QStringLiteral("UPDATE Animales SET IDMadre = 0 WHERE IDAnimal = ?"), {kCria});
    elegir(f, 1);
    EXPECT_TRUE(f.bloqueada(4) && f.bloqueada(5) && f.bloqueada(6));
    // The dam found by the first pick must not linger in column 8 once the calf has none.
    EXPECT_TRUE(f.valor(8).isNull());
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(SeleccionTest, PrimerOrdenoDeLaMismaLactancia)
{
    const QString posterior = QStringLiteral("Ya existe un registro de Primer ordeño en una fecha posterior. Desea continuar?");
    const QString misma = QStringLiteral(
        "¡Error al Digitar! El animal ya tiene registro de Primer ordeño para esta lactancia. Desea continuar?");
    struct Caso {
        const char* nombre;
        QVariant fecha;
        // Counted back from the row's date, so a negative number puts the stored milking after it:
        // -3 is 23 May.
        int diasAntes;  // of the stored first milking; -1000 none
        std::vector<int> respuestas;
        QStringList mensajes;
        bool rechazo;
    };
    // A first milking less than 150 days back counts as the same lactation: 149 asks, 150 does
    // not. One on the same day or later raises both questions, and the second answer alone
    // decides: No then Yes accepts, Yes then No refuses.
    const std::vector<Caso> casos = {
        {"no_date", QVariant(), -1000, {}, {"Debe capturar primero la fecha del Primer ordeño"}, true},
        {"150_days_before", kDia, 150, {}, {}, false},
        {"149_days_before_no", kDia, 149, {Dialogos::vbNo}, {misma}, true},
        {"149_days_before_yes", kDia, 149, {Dialogos::vbYes}, {misma}, false},
        {"same_day_last_answer_decides", kDia, 0, {Dialogos::vbNo, Dialogos::vbYes}, {posterior, misma}, false},
        {"later_yes_then_no", kDia, -3, {Dialogos::vbYes, Dialogos::vbNo}, {posterior, misma}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM ControlLechero"));
        dialogos.limpiar();
        // The value -1000 stands for no stored milking and is no offset, so it must stay below any
        // real one used in the cases.
        if (c.diasAntes > -1000)
            controlLechero(kDia.addDays(-c.diasAntes), 4, true);
        for (int r : c.respuestas)
            responder(r);
        FilaMemoria f = fila(QStringLiteral("Ordeno"), 4, c.fecha);
        elegir(f, 1);
        EXPECT_EQ(mensajes(), c.mensajes);
        EXPECT_EQ(EstadoEntrada::bCancelar, c.rechazo);
    }
}

TEST_F(SeleccionTest, ControlLecheroSegunLaLactancia)
{
    const QString sinPrimero =
        QStringLiteral("Esta hembra no tiene primer ordeño.\r\n¿Desea que éste sea el primer ordeño de esta hembra?");
    struct Caso {
        const char* nombre;
        std::function<void()> historia;
        QVariant fecha;
        std::vector<int> respuestas;
        QStringList mensajes;
        bool rechazo;
        // Becomes 1 when the row is dropped. That is a different end from a refusal: in those
        // cases bCancelar stays false.
        int reenlazados;
        QVariant lactancia, desdeUltimo;  // columns 3 and 4 afterwards
    };
    // Builds a history with a calving 130 days back, a first milking 125 days back and a further
    // control ultimoHace days back, or after the row's date when negative. The inner function runs
    // after the outer has returned, so it must hold ultimoHace by value.
    const auto lactancia = [this](int ultimoHace) {
        return [this, ultimoHace] {
            parto(kHembra, 1, D("2022-01-10"));
            controlLechero(D("2022-01-15"), 4, true);
            controlLechero(kDia.addDays(-ultimoHace), 3);
        };
    };
    // Three endings are covered: refused, dropped and kept. Column 3 counts from the first
    // milking, hence 125 and not the 130 since calving; column 4 counts from the last control, -5
    // when that lies ahead. 60 days pass silently, 61 raise the question, and a No drops the row
    // with both columns already filled.
    const std::vector<Caso> casos = {
        {"no_date", nullptr, QVariant(), {}, {"Debe capturar la fecha del control."}, true, 0, {}, {}},
        {"same_day_refused_first",
         [this] { controlLechero(kDia, 3); }, kDia, {},
         {"Ya existe un control lechero registrado en esta fecha."}, true, 0, {}, {}},
        {"60_days_no_question", lactancia(60), kDia, {}, {}, false, 0, 125, 60},
        {"61_days_no", lactancia(61), kDia, {Dialogos::vbNo},
         {"Han pasado más de 60 días desde el último control lechero (61). La producción de leche será subestimada. "
          "Desea continuar ?."},
         false, 1, 125, 61},
        {"61_days_yes", lactancia(61), kDia, {Dialogos::vbYes},
         {"Han pasado más de 60 días desde el último control lechero (61). La producción de leche será subestimada. "
          "Desea continuar ?."},
         false, 0, 125, 61},
        {"later_control", lactancia(-5), kDia, {Dialogos::vbYes},
         {QStringLiteral("Existe por lo menos un control posterior al que se captura, el ")
          + ReglasEntradaUtil::FormatoMedio(kDia.addDays(5)) + QStringLiteral(". Desea continuar ?.")},
         false, 0, 125, -5},
        {"first_milking_without_calving",
         [this] { controlLechero(D("2022-01-15"), 4, true); }, kDia, {},
         {" No existen partos registrados para este animal antes de la fecha dada."}, false, 1, 0, 125},
        {"no_first_milking_no", [this] { parto(kHembra, 1, D("2022-01-10")); }, kDia, {Dialogos::vbNo},
         {sinPrimero}, false, 1, {}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Partos WHERE IDParto > 0"));
        sql(QStringLiteral("DELETE FROM ControlLechero"));
        dialogos.limpiar();
        if (c.historia)
            c.historia();
        for (int r : c.respuestas)
            responder(r);
        FilaMemoria f = fila(QStringLiteral("Leche"), 9, c.fecha);
        elegir(f, 1);
        EXPECT_EQ(mensajes(), c.mensajes);
        EXPECT_EQ(EstadoEntrada::bCancelar, c.rechazo);
        EXPECT_EQ(f.reenlazados, c.reenlazados);
        EXPECT_EQ(f.valor(3), c.lactancia);
        EXPECT_EQ(f.valor(4), c.desdeUltimo);
        // A dropped row leaves no flag behind for the next cell.
        if (c.reenlazados > 0) {
            // This assertion covers the dropped rows only; refused ones are not held to it.
            EXPECT_FALSE(basEntrada::ComboSeleccionado);
        }
    }
}

TEST_F(SeleccionTest, ControlLecheroSinPrimerOrdenoLoMarcaComoPrimero)
{
    parto(kHembra, 1, D("2022-01-10"));
    // An earlier control that is not marked as first milking: it does not keep the question from
    // being asked.
    controlLechero(D("2022-04-01"), 3.5);
    responder(Dialogos::vbYes);
    FilaMemoria f = fila(QStringLiteral("Leche"), 9);
    elegir(f, 1);
    // On Yes the lactation starts with this row, so both day counts are 0 although a control of 1
    // April exists.
    EXPECT_EQ(f.valor(3).toInt(), 0);
    EXPECT_EQ(f.valor(4).toInt(), 0);
    EXPECT_EQ(f.valor(5).toString(), ReglasEntradaUtil::FormatoDiaMes(kDia));
    EXPECT_EQ(f.valor(6).toInt(), 0);
    // Column 8 carries the mark that makes this row the first milking.
    EXPECT_EQ(f.valor(8), QVariant(true));
    EXPECT_EQ(f.reenlazados, 0);
    EXPECT_FALSE(EstadoEntrada::bCancelar);
}

TEST_F(SeleccionTest, SecadoPesoYLana)
{
    // Drying-off: no date warns and keeps the choice; one on the day counts as later.
    FilaMemoria sinFecha = fila(QStringLiteral("Secado"), 5, QVariant());
    elegir(sinFecha, 1);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Debe capturar la fecha.")});
    // Unlike the check and milk tabs, this one only warns when the date is missing.
    EXPECT_FALSE(EstadoEntrada::bCancelar);

    dialogos.limpiar();
    parto(kHembra, 1, D("2022-01-10"));
    // Gives the drying-off its starting point: 15 January to 20 May is 125 days in milk.
    controlLechero(D("2022-01-15"), 4, true);
    FilaMemoria secado = fila(QStringLiteral("Secado"), 5);
    elegir(secado, 1);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(secado.valor(2).toInt(), 125);  // from the first milking

    // Stored on the row's own date, yet expected to bring the message about a later drying-off.
    sql(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)"), {kHembra, kDia});
    FilaMemoria otra = fila(QStringLiteral("Secado"), 5);
    elegir(otra, 1);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Existe un registro de secado posterior a la fecha capturada.")});
    EXPECT_TRUE(EstadoEntrada::bCancelar);
    // The refusal comes before the days in milk are filled in.
    EXPECT_TRUE(otra.valor(2).isNull());

    // One weighing and one shearing per animal and day.
    struct Caso {
        const char* tab;
        const char* tabla;
        const char* mensaje;
    };
    // Both tabs follow the same rule and differ only in table and text, so one body serves them.
    for (const Caso c : {Caso{"Peso", "Pesajes", "Ya existe un pesaje para el animal en la fecha seleccionada"},
                         Caso{"Lana", "Lana", "Ya se habia registrado la lana para el animal en la fecha seleccionada"}}) {
        SCOPED_TRACE(c.tab);
        dialogos.limpiar();
        // Picked before any record exists, to show that the refusal further down comes from the
        // inserted row alone.
        FilaMemoria libre = fila(QString::fromLatin1(c.tab), 3);
        elegir(libre, 1);
        EXPECT_FALSE(EstadoEntrada::bCancelar);
        sql(QStringLiteral("INSERT INTO %1 (IDAnimal, Fecha) VALUES (?, ?)").arg(QLatin1String(c.tabla)), {kHembra, kDia});
        FilaMemoria repetida = fila(QString::fromLatin1(c.tab), 3);
        elegir(repetida, 1);
        EXPECT_TRUE(EstadoEntrada::bCancelar);
        // Must be an ASSERT: the next lines index the first message, which would be out of range
        // if none had been shown.
        ASSERT_EQ(dialogos.mensajes().size(), 1u);
        EXPECT_EQ(dialogos.mensajes()[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogos.mensajes()[0].icono, Dialogos::vbCritical);
        // Any other column of these tabs is no check.
        dialogos.limpiar();
        // Reuses the row that was just refused, so it also shows that a pick starts by clearing
        // the refusal left by the previous one.
        elegir(repetida, 2);
        EXPECT_FALSE(EstadoEntrada::bCancelar);
        EXPECT_TRUE(mensajes().isEmpty());
    }
}

// A read that fails reaches the handler with the step of its case it came at.
TEST_F(SeleccionTest, UnaLecturaFallidaLlegaAlManejadorConSuPaso)
{
    parto(kHembra, 1, D("2022-01-10"));
    // Each entry names the table whose read is made to fail and the step number expected in the
    // log. The check tab appears twice: the duplicate look-up fails in step 1, the services in
    // step 3.
    const struct {
        const char* tab;
        int columna;
        const char* tabla;
        int paso;
    } casos[] = {
        {"Palpaciones", 1, "Palpaciones", 1}, {"Palpaciones", 1, "CaloresServicios", 3},
        {"Partos", 1, "Partos", 1},           {"Destetes", 1, "Animales", 1},
        {"Ordeno", 1, "ControlLechero", 2},   {"Leche", 1, "ControlLechero", 2},
        {"Secado", 1, "Secado", 2},           {"Peso", 1, "Pesajes", 1},
        {"Lana", 1, "Lana", 1},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.tab) + " " + k.tabla);
        // Emptied per case, so the single value read at the end can only come from this case's
        // failure.
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        dialogos.limpiar();
        // Leaving the pick at the first failure keeps it to one report and one logged step.
        responder(Dialogos::vbAbort);
        FilaMemoria f = fila(QString::fromLatin1(k.tab), 10);
        {
            // Refuses a read of the named table while it lives; the inner block ends it before the
            // log is queried. It also collects where the failure was reported.
            fincaprueba::LecturaRechazada rechazo(*basFunciones::ConexionFinca(), QString::fromLatin1(k.tabla));
            elegir(f, k.columna);
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmDatos.grdDatos_BeforeUpdate")});
        }
        EXPECT_EQ(uno(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), k.paso);
    }
}

// The handler's answer acts on the failed step alone: retry runs that step
// again, going on takes the next one, leaving ends the pick.
TEST_F(SeleccionTest, LaRespuestaDelManejadorObraSobreElPasoFallido)
{
    parto(kHembra, 1, D("2022-01-10"));  // 130 days before the row
    // One history serves all the cases without being rebuilt. That works because the reabsorption
    // question is answered with No where it comes up, so no case stores anything.
    palpacion(kHembra, D("2022-04-20"), 45);
    servicio(kHembra, D("2022-03-01"));
    // Ten days after the calving, so this transfer belongs to the current pregnancy and its name
    // can be proposed.
    sql(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha, IDCria) VALUES (?, ?, 'TE-1')"),
        {kHembra, D("2022-01-20")});
    const QString reabsorcion =
        QStringLiteral("La Hembra debe tener 75 días de gestación. Desea registar una Reabsorción embrionaria?");
    const QString intervalo = QStringLiteral("Intervalo entre partos menor a 240 días");
    const QString edad = QStringLiteral("La edad calculada del feto es 75. Introduzca la edad del feto.|75");
    struct Caso {
        const char* nombre;
        const char* tab;
        int columna;
        const char* tabla;  // the read that fails once
        // The order follows the course of the pick. On the check tab the read fails before the
        // reabsorption question, so the handler's answer comes first; for the dam the interval
        // question comes before the failing look-up, so OK comes first.
        std::vector<int> respuestas;
        // Gets the row after the pick and the messages shown.
        std::function<void(FilaMemoria&, const QStringList&)> comprobar;
    };
    const std::vector<Caso> casos = {
        // The services of step 3: retry reads them; going on leaves the days
        // as they were and still asks about a reabsorption.
        {"palpacion_reintentar", "Palpaciones", 1, "CaloresServicios", {Dialogos::vbRetry, Dialogos::vbNo},
         [&](FilaMemoria& f, const QStringList& m) {
             // Days from the service of 1 March, which only a second, successful read can have
             // delivered.
             EXPECT_EQ(f.valor(3).toInt(), 80);
             EXPECT_EQ(m.count(reabsorcion), 1);
         }},
        {"palpacion_seguir", "Palpaciones", 1, "CaloresServicios", {Dialogos::vbIgnore, Dialogos::vbNo},
         [&](FilaMemoria& f, const QStringList& m) {
             EXPECT_TRUE(f.valor(3).isNull());
             EXPECT_EQ(m.count(reabsorcion), 1);
             // The step after the failed one did run: it read the earlier check and kept its 45
             // days.
             EXPECT_EQ(vars.DiasGestacion, 45);
         }},
        {"palpacion_salir", "Palpaciones", 1, "CaloresServicios", {Dialogos::vbAbort},
         [&](FilaMemoria& f, const QStringList& m) {
             EXPECT_TRUE(f.valor(3).isNull());
             EXPECT_EQ(m.count(reabsorcion), 0);
         }},
        // The transfer look-up of step 2: its retry does not ask the interval
        // question again; going on leaves the name and unlocks the type.
        {"madre_reintentar", "Partos", 1, "TransferenciaEmbriones", {Dialogos::vbOK, Dialogos::vbRetry},
         [&](FilaMemoria& f, const QStringList& m) {
             EXPECT_EQ(m.count(intervalo), 1);
             EXPECT_EQ(f.valor(3).toString(), QStringLiteral("TE-1"));
             EXPECT_FALSE(f.bloqueada(2));
             EXPECT_EQ(EstadoEntrada::iNumeroParto, 2);
         }},
        {"madre_seguir", "Partos", 1, "TransferenciaEmbriones", {Dialogos::vbOK, Dialogos::vbIgnore},
         [&](FilaMemoria& f, const QStringList& m) {
             EXPECT_EQ(m.count(intervalo), 1);
             EXPECT_TRUE(f.valor(3).isNull());
             EXPECT_FALSE(f.bloqueada(2));
             EXPECT_EQ(EstadoEntrada::iNumeroParto, 2);
         }},
        {"madre_salir", "Partos", 1, "TransferenciaEmbriones", {Dialogos::vbOK, Dialogos::vbAbort},
         [&](FilaMemoria& f, const QStringList&) {
             EXPECT_TRUE(f.valor(3).isNull());
             EXPECT_TRUE(f.bloqueada(2));
             // Calving 1 makes the next number 2. It is set before the look-up that fails, so
             // leaving does not take it back, while name and lock stay as they were.
             EXPECT_EQ(EstadoEntrada::iNumeroParto, 2);
         }},
        // The abortion's check: going on still opens the dialog, with no age.
        {"aborto_reintentar", "Partos", 2, "Palpaciones", {Dialogos::vbRetry},
         [&](FilaMemoria&, const QStringList&) { EXPECT_EQ(guion.pedidos, QStringList{edad}); }},
        {"aborto_seguir", "Partos", 2, "Palpaciones", {Dialogos::vbIgnore},
         [&](FilaMemoria&, const QStringList&) {
             EXPECT_EQ(guion.pedidos, QStringList{QStringLiteral("Introduzca la edad del feto.|0")});
         }},
        {"aborto_salir", "Partos", 2, "Palpaciones", {Dialogos::vbAbort},
         [&](FilaMemoria&, const QStringList&) { EXPECT_TRUE(guion.pedidos.isEmpty()); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.limpiar();
        guion.pedidos.clear();
        // Number and days outlive a pick, so both are reset here; otherwise a case could pass on
        // what the one before it left.
        EstadoEntrada::iNumeroParto = 7;
        vars.DiasGestacion = 0;
        for (int r : c.respuestas)
            responder(r);
        FilaMemoria f = fila(QString::fromLatin1(c.tab), 24);
        f.setBloqueada(2, true);
        // Type 4, the abortion, is needed only by the picks of column 2.
        if (c.columna == 2)
            f.con(2, 4);
        {
            // The refusal strikes once, so a retry reads the table normally.
            fincaprueba::LecturaRechazada rechazo(*basFunciones::ConexionFinca(), QString::fromLatin1(c.tabla));
            elegir(f, c.columna);
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmDatos.grdDatos_BeforeUpdate")});
        }
        // The messages include the handler's own box, which is why the checks count given texts
        // and do not compare whole lists.
        c.comprobar(f, mensajes());
    }
}


// The production picks too: retry runs the failed look-up again, going on
// takes the next step as if it had found nothing, leaving ends the pick.
TEST_F(SeleccionTest, LaRespuestaDelManejadorObraSobreElPasoFallidoEnProduccion)
{
    constexpr qint32 kCria = 300;
    animal(kCria, false, D("2022-01-01"));
    sql(QStringLiteral("UPDATE Animales SET IDMadre = ? WHERE IDAnimal = ?"), {kHembra, kCria});
    // This and the records below serve all the tabs. The first milking, 125 days back, is under
    // 150 and so raises the same-lactation question; the control 61 days back raises the one about
    // 60 days.
    parto(kHembra, 1, D("2022-01-10"));
    controlLechero(D("2022-01-15"), 4, true);         // 125 days in milk on the row's date
    controlLechero(kDia.addDays(-61), 3);              // the last control, 61 days before
    // Weighed on the row's own date, so a working look-up must refuse the weight row.
    sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha) VALUES (?, ?)"), {kHembra, kDia});
    const QString misma = QStringLiteral(
        "¡Error al Digitar! El animal ya tiene registro de Primer ordeño para esta lactancia. Desea continuar?");
    const QString sesenta = QStringLiteral(
        "Han pasado más de 60 días desde el último control lechero (61). La producción de leche será subestimada. "
        "Desea continuar ?.");
    const QString pesaje = QStringLiteral("Ya existe un pesaje para el animal en la fecha seleccionada");
    struct Caso {
        const char* nombre;
        const char* tab;
        const char* tabla;  // the read that fails once
        std::vector<int> respuestas;
        // Messages expected besides the handler's box, which is removed before comparing.
        QStringList mensajes;
        // Leaving is no refusal: the cases that end with Abort expect false.
        bool rechazo;
        std::function<void(FilaMemoria&)> comprobar;
    };
    // What a successful retry must leave: the question column open and the dam in column 8 in
    // place of the old 5.
    const auto madreAbierta = [](FilaMemoria& f) {
        EXPECT_FALSE(f.bloqueada(4));
        EXPECT_EQ(f.valor(8).toLongLong(), kHembra);
    };
    // Each tab is tried with retry, going on and leaving. The weight tab shows the difference
    // best: retry finds the weighing and refuses, going on behaves as if there were none and
    // accepts, leaving stops without a message.
    const std::vector<Caso> casos = {
        // Weaning: going on past the dam's read counts as no dam known.
        {"destete_reintentar", "Destetes", "Animales", {Dialogos::vbRetry}, {}, false, madreAbierta},
        {"destete_seguir", "Destetes", "Animales", {Dialogos::vbIgnore}, {}, false,
         [](FilaMemoria& f) {
             EXPECT_TRUE(f.bloqueada(4) && f.bloqueada(5) && f.bloqueada(6));
             EXPECT_TRUE(f.valor(8).isNull());
         }},
        {"destete_salir", "Destetes", "Animales", {Dialogos::vbAbort}, {}, false,
         [](FilaMemoria& f) {
             EXPECT_TRUE(f.bloqueada(4));
             EXPECT_EQ(f.valor(8).toInt(), 5);
         }},
        // First milking: the later-milking look-up fails; going on still
        // asks about the same lactation.
        {"ordeno_reintentar", "Ordeno", "ControlLechero", {Dialogos::vbRetry, Dialogos::vbNo}, {misma}, true, nullptr},
        {"ordeno_seguir", "Ordeno", "ControlLechero", {Dialogos::vbIgnore, Dialogos::vbNo}, {misma}, true, nullptr},
        {"ordeno_salir", "Ordeno", "ControlLechero", {Dialogos::vbAbort}, {}, false, nullptr},
        // Milk recording: the same-day look-up fails; going on reads the lactation.
        {"leche_reintentar", "Leche", "ControlLechero", {Dialogos::vbRetry, Dialogos::vbYes}, {sesenta}, false,
         [](FilaMemoria& f) { EXPECT_EQ(f.valor(3).toInt(), 125); }},
        {"leche_seguir", "Leche", "ControlLechero", {Dialogos::vbIgnore, Dialogos::vbYes}, {sesenta}, false,
         [](FilaMemoria& f) { EXPECT_EQ(f.valor(3).toInt(), 125); }},
        {"leche_salir", "Leche", "ControlLechero", {Dialogos::vbAbort}, {}, false,
         [](FilaMemoria& f) { EXPECT_TRUE(f.valor(3).isNull()); }},
        // Drying-off: the later drying-off look-up fails; going on gives the days in milk.
        {"secado_reintentar", "Secado", "Secado", {Dialogos::vbRetry}, {}, false,
         [](FilaMemoria& f) { EXPECT_EQ(f.valor(2).toInt(), 125); }},
        {"secado_seguir", "Secado", "Secado", {Dialogos::vbIgnore}, {}, false,
         [](FilaMemoria& f) { EXPECT_EQ(f.valor(2).toInt(), 125); }},
        {"secado_salir", "Secado", "Secado", {Dialogos::vbAbort}, {}, false,
         [](FilaMemoria& f) { EXPECT_TRUE(f.valor(2).isNull()); }},
        // Weighing: only a weighing read refuses the choice.
        {"peso_reintentar", "Peso", "Pesajes", {Dialogos::vbRetry}, {pesaje}, true, nullptr},
        {"peso_seguir", "Peso", "Pesajes", {Dialogos::vbIgnore}, {}, false, nullptr},
        {"peso_salir", "Peso", "Pesajes", {Dialogos::vbAbort}, {}, false, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.limpiar();
        for (int r : c.respuestas)
            responder(r);
        const QString tab = QString::fromLatin1(c.tab);
        FilaMemoria f = fila(tab, 9);
        // Weaning is picked by calf, so column 1 is overwritten. The old 5 in column 8 and the
        // locks show whether the pick got as far as changing them.
        if (tab == QLatin1String("Destetes")) {
            f.con(1, kCria).con(8, 5);
            for (int col : {4, 5, 6})
                f.setBloqueada(col, true);
        }
        {
            fincaprueba::LecturaRechazada rechazo(*basFunciones::ConexionFinca(), QString::fromLatin1(c.tabla));
            elegir(f, 1);
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmDatos.grdDatos_BeforeUpdate")});
        }
        QStringList vistos = mensajes();
        vistos.removeAll(QStringLiteral("Error en los Datos Ingresados por el Usuario."));  // the handler's own box
        // Joined into one standard string per side, so a mismatch is printed as readable text.
        // Order and number of messages still count.
        EXPECT_EQ(vistos.join(u'|').toStdString(), c.mensajes.join(u'|').toStdString());
        EXPECT_EQ(EstadoEntrada::bCancelar, c.rechazo);
        // Empty for the cases that messages and refusal already describe in full.
        if (c.comprobar)
            c.comprobar(f);
    }
}

}  // namespace
