/*
 * Runs the event editor's functions against a farm database holding one female with three
 * calvings, and checks what they list, accept, save and delete. PeriodoParto turns an animal and a
 * calving number into a period, and Leer lists the rows of one event type inside it as Fila
 * values. A test copies a Fila, alters a cell by its column position and gives Guardar both the
 * old and the new one, or gives the old one to Borrar. Direct SQL prepares the rows and checks the
 * results, so the editor's own reading is not trusted to prove its writing.
 */
#include "support/FincaPrueba.h"
#include "core/QtPrinters.h"

#include "animals/EditorEventos.h"

#include <map>

using fincaprueba::FincaAnimales;
using namespace EditorEventos;

namespace {

// The three calving days. The expected lists below spell these same days out as text, so a change
// here has to be made there too.
const QDate kP1(2022, 2, 1), kP2(2023, 2, 1), kP3(2024, 2, 1);

// A female (30) with three calvings and services, checks and milk
// recordings on each calving day, between them and before the first.
class EditorTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        animal(10, QStringLiteral("Trueno"), false, QDate(2018, 1, 1));
        // The males differ in one condition each: 10 is a present breeder, 11 has a castration
        // date and 12 has left the farm. The sires' list is judged by which of them it keeps.
        // Flags are stored as -1 for yes and 0 for no.
        ejecutar(QStringLiteral("UPDATE Animales SET Rep = -1 WHERE IDAnimal = 10"));
        animal(11, QStringLiteral("Capón"), false, QDate(2018, 1, 1));
        ejecutar(QStringLiteral("UPDATE Animales SET Rep = -1, FechaCastracion = '2019-01-01' WHERE IDAnimal = 11"));
        animal(12, QStringLiteral("Viejo"), false, QDate(2015, 1, 1));
        ejecutar(QStringLiteral("UPDATE Animales SET Rep = -1, Presente = 0 WHERE IDAnimal = 12"));
        animal(30, QStringLiteral("Blanca"), true, QDate(2020, 1, 1));
        const QDate partos[] = {kP1, kP2, kP3};
        for (int n = 1; n <= 3; ++n)
            ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, ?, ?, 0)"), {n, partos[n - 1]});
        // No event falls after the third calving's day, which is why the lists for calving 3 come
        // out empty for the types bounded by a calving.
        for (const QDate& d : {QDate(2021, 6, 1), kP1, QDate(2022, 6, 1), kP2, kP3}) {
            ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES (30, ?, 10, -1)"), {d});
            ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (30, ?, 0)"), {d});
            ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (30, ?, 2, 0)"), {d});
        }
        ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2021-01-01', 40), (30, '2023-05-01', 55)"));
        // An old fixed stamp on both weighings: a row that still has it after a save was not
        // written.
        ejecutar(QStringLiteral("UPDATE Pesajes SET Modificado = '2000-01-01'"));
    }

    // Gives the dates of the listed rows as ISO text, in the order Leer returns them, so a
    // comparison checks the order as well as the rows. Column 0 is the event's date in each type
    // used here.
    QStringList fechas(const QString& tipo, int parto)
    {
        QStringList r;
        for (const Fila& f : Leer(*con(), tipo, 30, PeriodoParto(*con(), 30, parto)))
            r << f.valores.value(0).toDate().toString(Qt::ISODate);
        return r;
    }
};

}  // namespace

TEST_F(EditorTest, CadaTipoListaSuPeriodoConSusAsimetrias)
{
    struct Caso {
        const char* tipo;
        int parto;
        QStringList esperadas;  // newest first
    };
    // A calving day can belong to two periods. The service of 2023-02-01 is listed under calving 1
    // and again under calving 2, while the one of 2022-02-01 shows under calving 1 but not under
    // 0. Checks and milk recordings do count that first day in period 0.
    const Caso casos[] = {
        {"Servicios", 0, {"2021-06-01"}},
        {"Servicios", 1, {"2023-02-01", "2022-06-01", "2022-02-01"}},
        {"Servicios", 2, {"2024-02-01", "2023-02-01"}},
        {"Servicios", 3, {}},  // the latest calving's own day belongs to the one before
        {"Palpaciones", 0, {"2022-02-01", "2021-06-01"}},  // up to the first calving's day
        {"Palpaciones", 3, {}},
        {"Leche", 0, {"2022-02-01", "2021-06-01"}},
        {"Leche", 2, {"2024-02-01", "2023-02-01"}},
        {"Peso", 0, {"2023-05-01", "2021-01-01"}},  // every row, whatever the calving
        {"Peso", 3, {"2023-05-01", "2021-01-01"}},
        {"Secado", 1, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fechas(QString::fromLatin1(c.tipo), c.parto), c.esperadas) << c.tipo << " parto " << c.parto;
}

// A female without calvings: every service, but only the milk recordings
// dated after the zero date, as when a calving bounds them.
TEST_F(EditorTest, SinPartosLaLecheListaSoloLasFechadas)
{
    animal(31, QStringLiteral("Nueva"), true, QDate(2022, 1, 1));
    // Three rows for each table: a real day, the zero date 1899-12-30 and no date at all.
    for (const QVariant& d : {QVariant(QDate(2023, 6, 1)), QVariant(QStringLiteral("1899-12-30")), QVariant()}) {
        ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (31, ?, 2, 0)"), {d});
        ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES (31, ?, 10, -1)"), {d});
    }
    const Periodo p = PeriodoParto(*con(), 31, 0);
    // With no calving on record both ends of the period stay open; the counts below depend on
    // that.
    ASSERT_FALSE(p.inicio.isValid() || p.fin.isValid());
    const auto leche = Leer(*con(), QStringLiteral("Leche"), 31, p);
    ASSERT_EQ(leche.size(), 1u);
    EXPECT_EQ(leche[0].valores.value(0).toDate(), QDate(2023, 6, 1));
    EXPECT_EQ(Leer(*con(), QStringLiteral("Servicios"), 31, p).size(), 3u);
}

TEST_F(EditorTest, DisenosListasYCeldas)
{
    // Cells and columns are addressed by position all through the editor, so a column moved in a
    // design changes what the indexes in these tests mean.
    const Diseno p = DisenoDe(QStringLiteral("Palpaciones"));
    ASSERT_EQ(p.columnas.size(), 11u);
    EXPECT_EQ(p.columnas[4].titulo, QStringLiteral("Ovario Derecho"));
    EXPECT_EQ(p.columnas[4].campo, QStringLiteral("IDHallazgoOvarico"));
    EXPECT_EQ(p.columnas[7].titulo, QStringLiteral("Secreción"));
    EXPECT_FALSE(p.columnas[10].visible);
    EXPECT_TRUE(DisenoDe(QStringLiteral("Servicios")).columnas[5].visible);  // services show their stamp
    EXPECT_FALSE(DisenoDe(QStringLiteral("Peso")).columnas[2].visible);     // weighings hide it
    // An unknown type yields a design without a table instead of an error.
    EXPECT_TRUE(DisenoDe(QStringLiteral("Otro")).tabla.isEmpty());

    // Sires: "Calor no servido" first, then uncastrated breeders by name, gone or not.
    const auto toros = Toros(*con());
    ASSERT_EQ(toros.size(), 3u);
    EXPECT_EQ(toros[0].second, QStringLiteral("Calor no servido"));
    EXPECT_EQ(toros[1].second, QStringLiteral("Trueno"));
    EXPECT_EQ(toros[2].second, QStringLiteral("Viejo"));

    QVariant v;
    EXPECT_EQ(Validar(QStringLiteral("Peso"), 0, QStringLiteral("ayer"), v), QStringLiteral("Debe capturar una fecha válida"));
    // A later day is an event like any other: the editor holds no rule against it.
    EXPECT_TRUE(Validar(QStringLiteral("Peso"), 0, QStringLiteral("01/03/2025"), v).isEmpty());
    // Day comes before month: 01/03/2025 is read as 1 March.
    EXPECT_EQ(v.toDate(), QDate(2025, 3, 1));
    EXPECT_EQ(Validar(QStringLiteral("Peso"), 1, QStringLiteral("4x"), v), QStringLiteral("Debe digitar un número"));
    // The text is a valid date, so the refusal comes from the column, which holds the stamp.
    EXPECT_EQ(Validar(QStringLiteral("Peso"), 2, QStringLiteral("2024-01-01"), v), QStringLiteral("Esta columna no se puede modificar."));
    // The decimal comma is accepted and the value comes back as a number, 41.5.
    EXPECT_TRUE(Validar(QStringLiteral("Peso"), 1, QStringLiteral("41,5"), v).isEmpty());
    EXPECT_EQ(v.toDouble(), 41.5);
}

TEST_F(EditorTest, CorregirSellaSoloSuFilaYBorrarDejaLapida)
{
    auto filas = Leer(*con(), QStringLiteral("Peso"), 30, {});
    ASSERT_EQ(filas.size(), 2u);
    // Rows come newest first, so this is the 55 of 2023-05-01; the 40 of 2021 must keep its old
    // stamp.
    Fila nueva = filas[0];
    nueva.valores[1] = 56.0;
    Guardar(*con(), QStringLiteral("Peso"), 30, filas[0], nueva);
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("Peso = 56 AND Modificado <> '2000-01-01'")), 1);
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("Peso = 40 AND Modificado = '2000-01-01'")), 1);

    // A service's deletion: its tombstone, then the row. A failing tombstone deletes nothing.
    const auto servicios = Leer(*con(), QStringLiteral("Servicios"), 30, PeriodoParto(*con(), 30, 0));
    ASSERT_EQ(servicios.size(), 1u);
    // Makes the tombstone's insert fail. All five services must still be there afterwards, so a
    // row cannot vanish without its trace.
    ejecutar(QStringLiteral("CREATE TRIGGER sin_lapidas BEFORE INSERT ON RegistroEliminado BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_THROW(Borrar(*con(), QStringLiteral("Servicios"), 30, servicios[0]), db::Error);
    EXPECT_EQ(contar(QStringLiteral("CaloresServicios"), QStringLiteral("IDAnimal = 30")), 5);
    ejecutar(QStringLiteral("DROP TRIGGER sin_lapidas"));
    // Cell 6 of a service is its GUID, taken from the row in memory because the stored row is gone
    // once Borrar returns.
    const QString guid = servicios[0].valores.value(6).toString();
    Borrar(*con(), QStringLiteral("Servicios"), 30, servicios[0]);
    EXPECT_EQ(contar(QStringLiteral("CaloresServicios"), QStringLiteral("IDAnimal = 30")), 4);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'CaloresServicios' AND GuidRegistro = ?"), {guid}), 1);
}

TEST_F(EditorTest, LaPrimeraOrdenaYLaFechaDePrimerControlVanJuntas)
{
    // Marking the calving-3 recording as the first milking dates calving 3's first control.
    auto leche = Leer(*con(), QStringLiteral("Leche"), 30, PeriodoParto(*con(), 30, 2));
    ASSERT_EQ(leche.size(), 2u);
    // Newest first, this is the recording of 2024-02-01. It is listed in calving 2's period but
    // lies on calving 3's day, and the date goes to calving 3.
    Fila marcada = leche[0];
    marcada.valores[2] = -1;
    Guardar(*con(), QStringLiteral("Leche"), 30, leche[0], marcada);
    EXPECT_EQ(db::toDateTime(escalar(QStringLiteral("SELECT FechaPrimerControl FROM Partos WHERE IDAnimal = 30 AND IDParto = 3"))).date(), kP3);

    // Deleting it clears the date (stamped) and removes the row once.
    ejecutar(QStringLiteral("UPDATE Partos SET Modificado = '2000-01-01'"));
    // Read again so that the row handed to Borrar has the first-milking mark just saved, not the
    // cells from before it.
    leche = Leer(*con(), QStringLiteral("Leche"), 30, PeriodoParto(*con(), 30, 2));
    Borrar(*con(), QStringLiteral("Leche"), 30, leche[0]);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT FechaPrimerControl FROM Partos WHERE IDAnimal = 30 AND IDParto = 3")).isNull());
    // One calving alone loses its old stamp: the date is cleared on calving 3 and the female's
    // other calvings are not rewritten.
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 30 AND Modificado <> '2000-01-01'")), 1);
    EXPECT_EQ(contar(QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = 30")), 4);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'ControlLechero'")), 1);
}
