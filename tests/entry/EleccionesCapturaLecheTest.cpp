// The milk-recording and drying-off capture windows' choices on the entry
// rules: what each changes against the entry grid, at the pick and at the
// row's save.

#include "FilaPrueba.h"

#include "entry/GuardarEntrada.h"
#include "entry/ReglasEntradaSeleccion.h"
#include "entry/ReglasEntradaUtil.h"
#include "support/LecturaRechazada.h"

using namespace entradaprueba;

namespace {

constexpr qint32 kHembra = 100;
// The day the rows carry unless a case changes it. From the first milking on 15 January it is 16 +
// 28 + 31 + 30 + 20 = 125 days away, the days in lactation expected below; they do not run from
// the calving, which would give 130.
const QDate kDia = D("2022-05-20");

// A row that can stand for a stored one, as the capture grid's rows can.
class FilaCaptura : public FilaMemoria {
public:
    using FilaMemoria::FilaMemoria;
    // Accepts any key and only notes it, so a test can tell which stored row the rules asked the
    // grid row to stand for. An empty tomada means they never asked.
    bool tomarGuardada(qint64 clave) override
    {
        tomada = clave;
        return true;
    }
    std::optional<qint64> tomada;
};

class EleccionesCapturaLecheTest : public EntradaPrueba {
protected:
    void SetUp() override
    {
        EntradaPrueba::SetUp();
        animal(kHembra, true);
        // The whole set is on for every test here, so the messages and sums below are the joint
        // effect of these choices and not what the plain entry grid does.
        vars.captura.sumarControlDelDia = true;
        vars.captura.descartarSinPrimerOrdeno = true;
        vars.captura.preguntarSoloAntes = true;
        vars.captura.faltaLitros = QStringLiteral("Debe capturar los litros para continuar.");
        vars.captura.avisarSinControles = true;
        vars.captura.exigirUltimaProduccion = true;
        vars.captura.unSecadoPorDia = true;
        vars.captura.secadoSinDias = true;
    }
    void control(const QDate& fecha, double litros, bool primero = false)
    {
        // A true mark is stored as -1 and a false one as 0; the sum test reads this mark back.
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero, Creado) VALUES (?, ?, ?, ?, '2022-01-01')"),
            {kHembra, fecha, litros, primero ? -1 : 0});
    }
    // Calving on 10 January, first milking on the 15th.
    void lactancia()
    {
        parto(kHembra, 1, D("2022-01-10"));
        control(D("2022-01-15"), 4, true);
    }
    FilaCaptura fila(const QString& tab, bool nueva = true)
    {
        // Columns 0 and 1 hold the date and the female on both tabs. Passing false for nueva makes
        // the row count as one already stored, which the same-day checks must then not take for a
        // second one.
        FilaCaptura f(tab, 9, nueva);
        f.con(0, kDia).con(1, kHembra);
        return f;
    }
    // AntesDeActualizar answers whether to cancel, so the negation gives true when the row may go
    // on. The grid's own insert is not part of this call: only what the rules write beside it
    // reaches the file.
    bool guardar(FilaEntrada& f) { return !GuardarEntrada::AntesDeActualizar(f, vars); }
};

TEST_F(EleccionesCapturaLecheTest, ElegirHembraEnControlLechero)
{
    // Each case builds a history, queues the answers and picks the female in column 1. The
    // expected cells are compared only when the row was not rebound, since a refused pick leaves
    // no figures to check. A control 30 days earlier passes without a question and shows 30 in
    // column 4.
    struct Caso {
        const char* nombre;
        std::function<void()> historia;
        std::vector<int> respuestas;
        QStringList mensajes;
        int reenlazados;
        QVariant lactancia, desdeUltimo;  // columns 3 and 4 afterwards
    };
    const std::vector<Caso> casos = {
        // Summed at the save, not refused at the pick; its own day asks nothing.
        {"control_del_dia", [this] { lactancia(); control(kDia, 3); }, {}, {}, 0, 125, 0},
        {"sin_primer_ordeno", [this] { parto(kHembra, 1, D("2022-01-10")); }, {},
         {"Debe registrar el primer ordeño para continuar."}, 1, {}, {}},
        {"control_posterior", [this] { lactancia(); control(kDia.addDays(1), 3); }, {Dialogos::vbNo},
         {QStringLiteral("Existe por lo menos un control posterior al que se captura, el ")
          + ReglasEntradaUtil::FormatoMedio(kDia.addDays(1)) + QStringLiteral(". Desea continuar ?.")},
         1, 125, -1},
        {"30_dias", [this] { lactancia(); control(kDia.addDays(-30), 3); }, {}, {}, 0, 125, 30},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one file, so births, controls and recorded messages are cleared before
        // each history is built.
        sql(QStringLiteral("DELETE FROM Partos WHERE IDParto > 0"));
        sql(QStringLiteral("DELETE FROM ControlLechero"));
        dialogos.limpiar();
        c.historia();
        // Answers must be queued before the pick, because the question is asked and answered
        // inside ComboSelect.
        for (int r : c.respuestas)
            responder(r);
        FilaCaptura f = fila(QStringLiteral("Leche"));
        ReglasEntradaSeleccion::ComboSelect(f, vars, 1);
        EXPECT_EQ(mensajes(), c.mensajes);
        EXPECT_EQ(f.reenlazados, c.reenlazados);
        if (c.reenlazados == 0) {
            EXPECT_EQ(f.valor(3), c.lactancia);
            EXPECT_EQ(f.valor(4), c.desdeUltimo);
        }
    }
}

TEST_F(EleccionesCapturaLecheTest, ElegirHembraEnSecadoSinPrimerOrdenoVaciaLosDias)
{
    parto(kHembra, 1, D("2022-01-10"));
    FilaCaptura f = fila(QStringLiteral("Secado"));
    f.con(2, 77);  // the previous female's days
    ReglasEntradaSeleccion::ComboSelect(f, vars, 1);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Este animal no tiene controles lecheros")});
    EXPECT_TRUE(f.valor(2).isNull());
    // The message only informs: the pick stands, and just the stale 77 days are emptied.
    EXPECT_FALSE(EstadoEntrada::bCancelar);
}

// The grid row takes the row the sum inserted, whatever else the day holds:
// here the drying-off's last production beside the milking, kept by the
// file through the replace, comes first by animal and day.
TEST_F(EleccionesCapturaLecheTest, LaFilaSumadaTomaLaFilaInsertadaAunqueElDiaTengaOtra)
{
    lactancia();
    control(kDia, 8, true);
    control(kDia, 2);
    // RAISE(IGNORE) makes SQLite skip the delete of the 2-litre row without an error, so the
    // replace goes on and the day ends with two rows.
    sql(QStringLiteral("CREATE TRIGGER retener BEFORE DELETE ON ControlLechero WHEN old.Litros = 2 "
                       "BEGIN SELECT RAISE(IGNORE); END"));
    FilaCaptura f = fila(QStringLiteral("Leche"));
    f.con(2, 5).con(3, 125);
    ASSERT_TRUE(guardar(f));
    sql(QStringLiteral("DROP TRIGGER retener"));
    ASSERT_TRUE(f.tomada);
    // The new row holds 8 + 2 + 5 = 15 litres. Searching by that amount names the inserted row
    // exactly, where a search by animal and day could return the 2-litre one.
    EXPECT_EQ(*f.tomada, uno(QStringLiteral("SELECT rowid FROM ControlLechero WHERE Litros = 15")).toLongLong());
}

TEST_F(EleccionesCapturaLecheTest, UnSegundoControlDelDiaSeSumaEnSuFila)
{
    lactancia();
    control(kDia, 8, true);
    // Read before the save, because the stored row is gone afterwards and its GUID is needed to
    // prove that it was replaced and not updated.
    const QVariantList antes = {uno(QStringLiteral("SELECT GuidControlLechero FROM ControlLechero WHERE Litros = 8")),
                                uno(QStringLiteral("SELECT rowid FROM ControlLechero WHERE Litros = 8"))};
    FilaCaptura f = fila(QStringLiteral("Leche"));
    f.con(2, 5).con(3, 125);
    ASSERT_TRUE(guardar(f));
    // The stored row tombstoned and replaced: a new row of the summed litres
    // with the old first-milking mark, which the grid row takes.
    const qint64 nueva = uno(QStringLiteral("SELECT rowid FROM ControlLechero WHERE substr(Fecha, 1, 10) = ?"), {db::dateText(kDia)})
                             .toLongLong();
    EXPECT_EQ(f.tomada, nueva);
    // The litres are 8 + 5 = 13, the mark is still -1, and the final 1 says the GUID is a new one.
    // A second row of that day would show as another group after a comma. The GUID is bound first
    // because its placeholder stands in the select list, ahead of the date.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(printf('%g', Litros) || '/' || EsPrimero || '/' || (GuidControlLechero <> ?)) "
                                 "FROM ControlLechero WHERE substr(Fecha, 1, 10) = ?"),
                  {antes[0], db::dateText(kDia)})
                  .toString(),
              QStringLiteral("13/-1/1"));
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = '%1'").arg(antes[0].toString())), 1);

    // A stored row committed again is its own row: no second sum.
    FilaCaptura guardada = fila(QStringLiteral("Leche"), false);
    // Were the stored row summed with itself, the day would hold 26 litres instead of 13.
    guardada.con(2, 13);
    ASSERT_TRUE(guardar(guardada));
    EXPECT_FALSE(guardada.tomada);
    EXPECT_EQ(uno(QStringLiteral("SELECT SUM(Litros) FROM ControlLechero WHERE substr(Fecha, 1, 10) = ?"), {db::dateText(kDia)}).toDouble(), 13);

    // A first control of the day is the grid's own insert.
    FilaCaptura otroDia = fila(QStringLiteral("Leche"));
    otroDia.con(0, kDia.addDays(-1)).con(2, 5);
    ASSERT_TRUE(guardar(otroDia));
    EXPECT_FALSE(otroDia.tomada);
}

TEST_F(EleccionesCapturaLecheTest, FilasRechazadasNoEscribenNada)
{
    lactancia();
    control(kDia, 8);
    // These rows give the drying-off cases a rival two days before kDia, and give the fingerprint
    // below a value from each table it reads.
    sql(QStringLiteral("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, ?, 2)"), {kHembra, kDia.addDays(-2)});
    sql(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)"), {kHembra, kDia.addDays(-2)});
    struct Caso {
        const char* tab;
        QDate fecha;
        std::vector<std::pair<int, QVariant>> celdas;
        const char* mensaje;
        const char* otro = nullptr;  // a second refusal told after the first
    };
    const char* kProduccion = "Debe capturar un dato diferente en la última producción";
    // The text "abc" is not an empty cell, so it passes the missing-litres check and meets the
    // amount check instead. The last case breaks two rules at once and must hear both, the
    // production first and the repeated drying-off second.
    const std::vector<Caso> casos = {
        {"Leche", kDia, {{2, QVariant()}}, "Debe capturar los litros para continuar."},
        {"Leche", kDia, {{2, QStringLiteral("abc")}}, "La cantidad de leche debe ser mayor a 0."},
        {"Secado", kDia, {{3, QVariant()}, {4, 3}}, kProduccion},
        {"Secado", kDia, {{3, QStringLiteral("0")}, {4, 3}}, kProduccion},
        {"Secado", kDia, {{3, QStringLiteral("-1")}, {4, 3}}, kProduccion},
        {"Secado", kDia.addDays(-2), {{3, 2}, {4, 3}}, "El animal tiene otro secado registrado en la fecha seleccionada."},
        {"Secado", kDia.addDays(-2), {{3, QStringLiteral("0")}, {4, 3}}, kProduccion,
         "El animal tiene otro secado registrado en la fecha seleccionada."},
    };
    // Reads the three tables a rejected row might have touched as one text. In SQL one null part
    // makes the whole text null, so the milk and condition tables must not be empty here.
    const auto huella = [this] {
        return uno(QStringLiteral("SELECT (SELECT group_concat(Litros) FROM ControlLechero) || '|' || "
                                  "(SELECT group_concat(Condicion) FROM CondicionCorporal) || '|' || "
                                  "(SELECT COUNT(*) FROM Secado)"))
            .toString();
    };
    const QString antes = huella();
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tab) + " " + c.mensaje);
        dialogos.limpiar();
        FilaCaptura f = fila(QString::fromLatin1(c.tab));
        f.con(0, c.fecha);
        for (const auto& [col, v] : c.celdas)
            f.con(col, v);
        EXPECT_FALSE(guardar(f));
        QStringList esperados{QString::fromUtf8(c.mensaje)};
        if (c.otro)
            esperados << QString::fromUtf8(c.otro);
        EXPECT_EQ(mensajes(), esperados);
        EXPECT_FALSE(f.tomada);
    }
    EXPECT_EQ(huella(), antes);
}

TEST_F(EleccionesCapturaLecheTest, UnSecadoGuardaSuProduccionYLaCondicionDelDia)
{
    lactancia();
    sql(QStringLiteral("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion, Modificado) VALUES (?, ?, 2, '2020-01-01')"),
        {kHembra, kDia});
    FilaCaptura f = fila(QStringLiteral("Secado"));
    // Column 2 holds the days in lactation, column 3 the last production and column 4 the body
    // condition. The save writes the production as a milk recording, and changes the condition
    // already stored that day from 2 to 3.25 with a new stamp instead of adding a second one.
    f.con(2, 125).con(3, QStringLiteral("2.5")).con(4, 3.25);
    ASSERT_TRUE(guardar(f));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Litros || '/' || DiasLactancia) FROM ControlLechero WHERE substr(Fecha, 1, 10) = ?"),
                  {db::dateText(kDia)})
                  .toString(),
              "2.5/125");
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Condicion || '/' || substr(Modificado, 1, 10)) FROM CondicionCorporal")).toString(),
              "3.25/2022-06-01");
    // The last production is a recording of its own beside the day's.
    sql(QStringLiteral("DELETE FROM Secado"));
    FilaCaptura otra = fila(QStringLiteral("Secado"));
    otra.con(3, 9);
    ASSERT_TRUE(guardar(otra));
    // On this tab the day's recordings are not summed: the 2.5 litres saved before and the 9 of
    // this row stay as two rows.
    EXPECT_EQ(cuenta(QStringLiteral("ControlLechero"), QStringLiteral("substr(Fecha, 1, 10) = ?"), {db::dateText(kDia)}), 2);
    // A stored row committed again is not refused by itself.
    sql(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)"), {kHembra, kDia});
    FilaCaptura guardada = fila(QStringLiteral("Secado"), false);
    guardada.con(3, 2.5);
    EXPECT_TRUE(guardar(guardada));
}

TEST_F(EleccionesCapturaLecheTest, UnaLecturaFallidaDelSecadoDelDiaVaAlPasoPrevioYLaFilaEspera)
{
    lactancia();
    // The module name becomes the first part of the place the error is reported from, as the check
    // on informados shows.
    vars.modulo = QStringLiteral("frmMicrochipSecado");
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    // The reading of Secado fails while this object lives. Even with Ignore as the answer the row
    // must be held back, and since the check comes before the writing, no production is stored.
    fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Secado"));
    FilaCaptura f = fila(QStringLiteral("Secado"));
    f.con(2, 125).con(3, QStringLiteral("2.5"));
    EXPECT_FALSE(guardar(f));
    EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmMicrochipSecado.grdDatos_BeforeUpdate")});
    EXPECT_EQ(cuenta(QStringLiteral("ControlLechero"), QStringLiteral("substr(Fecha, 1, 10) = ?"), {db::dateText(kDia)}), 0);
}

TEST_F(EleccionesCapturaLecheTest, UnSecadoConCeroPuntoCeroGuardaCeroLitrosSinDiasSiNoLosHay)
{
    // Only the text "0" is no production; "0.0" is a last milking of 0
    // litres. A row without days in lactation stores none (not 0 days).
    lactancia();
    FilaCaptura f = fila(QStringLiteral("Secado"));
    f.con(2, QVariant()).con(3, QStringLiteral("0.0"));
    ASSERT_TRUE(guardar(f));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
    // Joining text with a null gives null, and group_concat skips nulls, so without ifnull a row
    // lacking days would vanish from the result instead of showing as null.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Litros || '/' || ifnull(DiasLactancia, 'null')) FROM ControlLechero "
                                 "WHERE substr(Fecha, 1, 10) = ?"),
                  {db::dateText(kDia)})
                  .toString(),
              "0.0/null");
}

}  // namespace
