// The day's weighing and body condition: one row per animal and day, and
// which rule each caller gives it (the row is updated, or kept as it is).

#include "FilaPrueba.h"

#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "entry/GuardarEntrada.h"
#include "records/CCondicionCorporal.h"
#include "records/CPesaje.h"

#include <functional>

using namespace entradaprueba;

namespace {

constexpr qint32 kAnimal = 20, kMadre = 10;
// The same day is written as '2022-05-20' in delDia and in the INSERTs, and as 20/05/2022 in the
// weighing form, so a change here has to be made there too.
const QDate kDia = D("2022-05-20");

// Fixture with a dam and her young: SetUp links kAnimal to kMadre, guardar passes a row through
// the entry rules, and delDia reads back what the day's table then holds.
class DelDiaTest : public EntradaPrueba {
protected:
    void SetUp() override
    {
        EntradaPrueba::SetUp();
        animal(kMadre, true);
        animal(kAnimal, false);
        sql(QStringLiteral("UPDATE Animales SET IDMadre = ? WHERE IDAnimal = ?"), {kMadre, kAnimal});
    }
    // AntesDeActualizar returns false when the row may go on, so the result is negated and the
    // tests can assert success as true.
    bool guardar(FilaEntrada& f) { return !GuardarEntrada::AntesDeActualizar(f, vars); }
    // The day's single row: its value, GUID and stamp.
    struct Fila {
        // The other three members come from whichever row the query yields first, so they speak
        // for the day only when filas is 1.
        qint64 filas;
        double valor;
        QString guid;
        QString modificado;
    };
    Fila delDia(const QString& tabla, const QString& columna, const QString& guid, qint32 animal)
    {
        // Dates are compared on their first ten characters, so a stored '2022-05-20 00:00:00' also
        // counts as that day.
        const QString donde = QStringLiteral("IDAnimal = ? AND substr(Fecha, 1, 10) = '2022-05-20'");
        // Table and column names are spliced in with arg() because SQL parameters can stand only
        // for values; the animal is bound. The order of the four results must follow the members
        // of Fila.
        return {cuenta(tabla, donde, {animal}),
                uno(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columna, tabla, donde), {animal}).toDouble(),
                uno(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(guid, tabla, donde), {animal}).toString(),
                uno(QStringLiteral("SELECT Modificado FROM %1 WHERE %2").arg(tabla, donde), {animal}).toString()};
    }
};

TEST_F(DelDiaTest, TheDaysWeighingPerCaller)
{
    struct Caso {
        const char* llamador;
        std::function<void()> guardar;
        bool actualiza;
    };
    // Every case offers 45 against a stored 40, so the value left in the row shows which rule the
    // caller applied.
    const std::vector<Caso> casos{
        {"ficha de pesaje",
         [] {
             CPesaje p;
             p.IDAnimal = kAnimal;
             p.Fecha = QStringLiteral("20/05/2022");
             p.Peso = 45;
             // When this ASSERT_TRUE fails it leaves only the lambda; the loop still goes on to
             // the checks on the row.
             ASSERT_TRUE(p.Guardar());
         },
         true},
        {"dueño, regla Actualizar",
         [] {
             CPesaje::GuardarDelDia(*basFunciones::ConexionFinca(), kAnimal, kDia, 45, CPesaje::PesajeDelDia::Actualizar);
         },
         true},
        {"destete en la entrada",
         [this] {
             FilaMemoria f(QStringLiteral("Destetes"), 9);
             f.setValorCampo(QStringLiteral("Fecha"), kDia);
             f.setValorCampo(QStringLiteral("IDAnimal"), kAnimal);
             f.setValorCampo(QStringLiteral("PesoCria"), 45);
             ASSERT_TRUE(guardar(f)) << mensajes().join(u'|').toStdString();
         },
         false},
        {"ultrasonido en la entrada",
         [this] {
             FilaMemoria f(QStringLiteral("MedicionUltrasonido"), 7);
             f.setValorCampo(QStringLiteral("Fecha"), kDia);
             f.setValorCampo(QStringLiteral("IDAnimal"), kAnimal);
             f.setValorCampo(QStringLiteral("AreaLomo"), 40);
             f.setValorCampo(QStringLiteral("Peso"), 45);
             f.setValorCampo(QStringLiteral("CodigoTecnicoMuestra"), QStringLiteral("A"));
             f.setValorCampo(QStringLiteral("CodigoTecnicoInterpreta"), QStringLiteral("B"));
             ASSERT_TRUE(guardar(f)) << mensajes().join(u'|').toStdString();
         },
         false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.llamador);
        // All cases run on the one farm that SetUp prepared, so the rows of the previous case are
        // removed first.
        sql(QStringLiteral("DELETE FROM Pesajes"));
        sql(QStringLiteral("DELETE FROM Destetes"));
        sql(QStringLiteral("DELETE FROM MedicionUltrasonido"));
        // A stamp from the year 2000 cannot equal one written during the run, so any restamping
        // shows as a difference.
        sql(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, GuidPesaje, Modificado) "
                           "VALUES (?, '2022-05-20', 40, 'G1', '2000-01-01 00:00:00')"),
            {kAnimal});
        const QString antes = delDia(QStringLiteral("Pesajes"), QStringLiteral("Peso"), QStringLiteral("GuidPesaje"), kAnimal).modificado;
        caso.guardar();
        const Fila f = delDia(QStringLiteral("Pesajes"), QStringLiteral("Peso"), QStringLiteral("GuidPesaje"), kAnimal);
        EXPECT_EQ(f.filas, 1);
        EXPECT_DOUBLE_EQ(f.valor, caso.actualiza ? 45 : 40);
        // The GUID has to survive an update too: replacing the row by a delete and an insert with
        // a new GUID would fail here.
        EXPECT_EQ(f.guid, QStringLiteral("G1"));
        // This works both ways: an update that leaves the old stamp fails, and so does a kept row
        // that gets a new one.
        EXPECT_EQ(f.modificado != antes, caso.actualiza);
    }
    // A day without a weighing gets one from every caller.
    sql(QStringLiteral("DELETE FROM Pesajes"));
    // With no row for the day, Conservar inserts 41 and returns true; the next call finds that row
    // and returns false, so the 42 is not used.
    EXPECT_TRUE(CPesaje::GuardarDelDia(*basFunciones::ConexionFinca(), kAnimal, kDia, 41, CPesaje::PesajeDelDia::Conservar));
    EXPECT_FALSE(CPesaje::GuardarDelDia(*basFunciones::ConexionFinca(), kAnimal, kDia, 42, CPesaje::PesajeDelDia::Conservar));
    EXPECT_FALSE(uno(QStringLiteral("SELECT GuidPesaje FROM Pesajes WHERE IDAnimal = ?"), {kAnimal}).toString().isEmpty());
}

TEST_F(DelDiaTest, TheDaysBodyConditionPerCaller)
{
    struct Caso {
        const char* llamador;
        std::function<void()> guardar;
        bool actualiza;
    };
    const std::vector<Caso> casos{
        {"secado en la entrada",
         [this] {
             FilaMemoria f(QStringLiteral("Secado"), 5);
             f.setValorCampo(QStringLiteral("Fecha"), kDia);
             f.setValorCampo(QStringLiteral("IDAnimal"), kMadre);
             f.setValorCampo(QStringLiteral("CondicionCorporal"), 3.25);
             ASSERT_TRUE(guardar(f)) << mensajes().join(u'|').toStdString();
         },
         true},
        {"destete en la entrada, la madre",
         [this] {
             FilaMemoria f(QStringLiteral("Destetes"), 9);
             f.setValorCampo(QStringLiteral("Fecha"), kDia);
             f.setValorCampo(QStringLiteral("IDAnimal"), kAnimal);
             f.setValorCampo(QStringLiteral("SecarMadre"), 1);
             f.setValorCampo(QStringLiteral("CondicionMadre"), 3.25);
             f.setValorCampo(QStringLiteral("IDMadre"), kMadre);
             ASSERT_TRUE(guardar(f)) << mensajes().join(u'|').toStdString();
         },
         false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.llamador);
        sql(QStringLiteral("DELETE FROM CondicionCorporal"));
        sql(QStringLiteral("DELETE FROM Destetes"));
        // The seeded row belongs to kMadre in both cases: the drying-off is her own row, and the
        // weaning, a row of kAnimal, reaches her through IDMadre.
        sql(QStringLiteral("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion, GuidCondicionCorporal, Modificado) "
                           "VALUES (?, '2022-05-20', 2, 'G2', '2000-01-01 00:00:00')"),
            {kMadre});
        const QString antes = delDia(QStringLiteral("CondicionCorporal"), QStringLiteral("Condicion"),
                                     QStringLiteral("GuidCondicionCorporal"), kMadre)
                                  .modificado;
        caso.guardar();
        const Fila f = delDia(QStringLiteral("CondicionCorporal"), QStringLiteral("Condicion"),
                              QStringLiteral("GuidCondicionCorporal"), kMadre);
        EXPECT_EQ(f.filas, 1);
        // Both callers offer 3.25 over a stored 2: drying off replaces it, weaning leaves the 2.
        EXPECT_DOUBLE_EQ(f.valor, caso.actualiza ? 3.25 : 2);
        EXPECT_EQ(f.guid, QStringLiteral("G2"));
        EXPECT_EQ(f.modificado != antes, caso.actualiza);
    }
}

}  // namespace
