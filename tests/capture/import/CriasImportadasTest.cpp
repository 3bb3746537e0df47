// The newborns of an imported birth on a farm made from the template: the
// import's sire rule and what one offspring writes.

#include "capture/import/CriasImportadas.h"

#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

using namespace importacion;

namespace {

// Checks how the import finds a newborn's sire and writes its rows, against the tables of a test
// farm. SetUp adds mother 10, the males 20 and 21, and animal 30, Copo, which is not present. The
// tests call BuscarPadre and CreaFichaAnimal on the connection and read the result back through
// finca. Several tests make SQLite refuse inserts with a TEMP trigger, which works only because
// finca and the connection under test are the same one.
class CriasTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first: the insert below needs the farm it prepares.
        fincaprueba::FincaTest::SetUp();
        // Only the mother has a Familia, so an offspring that shows 'Fam' took it from her. Copo
        // has Presente 0, yet its name still counts as taken.
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Presente, Sexo, Familia) VALUES "
                                       "(10, 'Madre', -1, -1, 'Fam'), (20, 'Toro', -1, 0, NULL), (21, 'Otro', -1, 0, NULL), "
                                       "(30, 'Copo', 0, -1, NULL)"));
    }

public:
    // Public because the case lambdas call it through a CriasTest&, and the class that TEST_F
    // derives could not reach a protected member that way.
    void servicio(long toro, const QDate& d, bool esServicio = true)
    {
        // The flag is stored as -1 for a service and 0 for a mere heat.
        finca->ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, IDToro, Fecha, EsServicio) VALUES (10, ?, ?, ?)"),
                        {qlonglong(toro), d, esServicio ? -1 : 0});
    }
    void partoAnterior(const QDate& d)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (10, 1, ?)"), {d});
    }
    const QDate parto{2024, 6, 1};
};

}  // namespace

// BuscarPadre answers 0 when no service qualifies. A service 100 days before the birth counts; one
// 165 days before, or on the day itself, does not.
TEST_F(CriasTest, PadreDeLosServiciosDeLaMadre)
{
    struct Caso {
        const char* que;
        std::function<void(CriasTest&)> preparar;
        long padre;
    };
    const std::vector<Caso> casos = {
        {"servicio a 100 días", [](CriasTest& t) { t.servicio(20, t.parto.addDays(-100)); }, 20},
        {"servicio a 165 días", [](CriasTest& t) { t.servicio(20, t.parto.addDays(-165)); }, 0},
        {"servicio el mismo día", [](CriasTest& t) { t.servicio(20, t.parto); }, 0},
        {"a 40 y a 120 días: el de 40",
         [](CriasTest& t) {
             // For the birth of 1 June these fall on 2 February (male 20) and 22 April (male 21);
             // the later service gives the sire.
             t.servicio(20, t.parto.addDays(-120));
             t.servicio(21, t.parto.addDays(-40));
         },
         21},
        {"un celo no es servicio", [](CriasTest& t) { t.servicio(21, t.parto.addDays(-50), false); }, 0},
        {"un parto entre el servicio y este",
         [](CriasTest& t) {
             // The service of 3 January is followed by a birth on 22 May, so it gives no sire to
             // the birth of 1 June.
             t.servicio(20, t.parto.addDays(-150));
             t.partoAnterior(t.parto.addDays(-10));
         },
         0},
    };
    for (const Caso& c : casos) {
        // All cases share one farm. Without emptying both tables, the first case's service at 100
        // days would still give sire 20 where the next expects 0.
        finca->ejecutar(QStringLiteral("DELETE FROM CaloresServicios"));
        finca->ejecutar(QStringLiteral("DELETE FROM Partos"));
        c.preparar(*this);
        EXPECT_EQ(BuscarPadre(fincaprueba::conexion(), 10, parto), c.padre) << c.que;
    }
}

// Names clash whatever their case: COPO meets the stored Copo. The new name keeps the letters as
// given and adds the crosses.
TEST_F(CriasTest, UnNombreTomadoEnOtraLetraLlevaSusCruces)
{
    Bitacora log;
    db::Connection& c = fincaprueba::conexion();
    const long id = CreaFichaAnimal(c, QStringLiteral("COPO"), false, 0, parto, 10, 0, log);
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {qlonglong(id)}).toString(),
              QStringLiteral("COPO++"));
    // The whole list is compared, so an extra line in the log fails too.
    EXPECT_EQ(log.lineas(), QStringList{QStringLiteral("Identificacion repetida. El animal COPO se creó con el nombre COPO++")});
}

TEST_F(CriasTest, CadaCriaConSusRegistros)
{
    // A newborn of the file gets its animal row, not an identification row:
    // a table that refuses one changes nothing.
    finca->ejecutar(QStringLiteral("CREATE TEMP TRIGGER Falla BEFORE INSERT ON main.Identificacion "
                                   "BEGIN SELECT RAISE(FAIL, 'fallo inyectado'); END"));
    // Set up before the first call, so that an insert refused by the trigger would show in
    // atrapados, which must be empty at the end.
    TrampaEscuchada trampa;
    Bitacora log;
    db::Connection& c = fincaprueba::conexion();
    // A female with a weight of 3.5 and both parents: the fullest set of rows. The male below has
    // weight 0 and sire 0, for the rows that must be left out.
    const long hembra = CreaFichaAnimal(c, QStringLiteral("Nube"), true, 3.5, parto, 10, 20, log);
    const long macho = CreaFichaAnimal(c, QStringLiteral("Copo"), false, 0, parto, 10, 0, log);  // name taken
    EXPECT_EQ(CreaFichaAnimal(c, QStringLiteral("   "), false, 2, parto, 10, 20, log), 0);      // stillborn
    // Only blanks are taken off for the test: a tab or a no-break space names a newborn.
    for (const QString& nombre : {QStringLiteral("\t"), QStringLiteral("\u00A0 ")}) {
        // The second name ends in an ordinary blank, and the row must still hold it unchanged: the
        // stored name is not trimmed.
        const long id = CreaFichaAnimal(c, nombre, true, 0, parto, 10, 20, log);
        EXPECT_GT(id, 0) << nombre.toStdString();
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {qlonglong(id)}), nombre);
    }
    // Neither parent has a breed: nothing said of it, no box.
    EXPECT_EQ(log.lineas(), QStringList{QStringLiteral("Identificacion repetida. El animal Copo se creó con el nombre Copo++")});

    // A column name cannot be bound as a parameter, so it is spliced into the text; the id is
    // bound.
    auto fila = [&](long id, const char* columna) {
        return finca->escalar(QStringLiteral("SELECT %1 FROM Animales WHERE IDAnimal = ?").arg(QLatin1String(columna)),
                              {qlonglong(id)});
    };
    EXPECT_EQ(fila(hembra, "Nombre").toString(), QStringLiteral("Nube"));
    EXPECT_EQ(fila(hembra, "IDMadre").toInt(), 10);
    EXPECT_EQ(fila(hembra, "IDPadre").toInt(), 20);
    EXPECT_EQ(fila(hembra, "Familia").toString(), QStringLiteral("Fam"));
    EXPECT_EQ(fila(macho, "Nombre").toString(), QStringLiteral("Copo++"));
    // Compared as text because toInt would give 0 for a NULL as well, while a NULL turns into an
    // empty string here.
    EXPECT_EQ(fila(macho, "IDPadre").toString(), QStringLiteral("0"));  // not set: the column's "no sire"
    // A weighing is written for 3.5 and none for 0.
    EXPECT_EQ(finca->contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ?"), {qlonglong(hembra)}), 1);
    EXPECT_EQ(finca->contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ?"), {qlonglong(macho)}), 0);
    // The female gets a row numbered 0 in Partos; the male gets none.
    EXPECT_EQ(finca->contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ? AND IDParto = 0"), {qlonglong(hembra)}), 1);
    EXPECT_EQ(finca->contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ?"), {qlonglong(macho)}), 0);
    for (long id : {hembra, macho}) {
        EXPECT_EQ(finca->contar(QStringLiteral("EntradaAnimales"), QStringLiteral("IDAnimal = ? AND IDMotivoEntrada = 1"),
                                {qlonglong(id)}),
                  1);
        EXPECT_EQ(finca->contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND IDPotrero = 1"), {qlonglong(id)}), 1);
    }
    // Exactly one such row for the mother after five calls with the same birth. Only the first ten
    // characters of Fecha are compared, so a time of day after the date does not matter.
    EXPECT_EQ(finca->contar(QStringLiteral("Curativa"),
                            QStringLiteral("IDAnimal = 10 AND IDDiagnostico = 21 AND Tratamiento = '+' AND substr(Fecha, 1, 10) = ?"),
                            {QStringLiteral("2024-06-01")}),
              1);
    finca->ejecutar(QStringLiteral("DROP TRIGGER temp.Falla"));
    EXPECT_TRUE(trampa.atrapados.isEmpty()) << trampa.atrapados.join(u' ').toStdString();
    EXPECT_EQ(finca->contar(QStringLiteral("Identificacion")), 0);
}

// Each statement of an offspring is heard under the routine that writes it;
// going on past it gives the offspring up whole: no animal, 0, and the row
// not clean.
TEST_F(CriasTest, UnaSentenciaDeLaCriaVaAlManejadorDeSuRutina)
{
    struct Caso {
        const char* tabla;  // whose insert the engine refuses
        const char* rutina;
    };
    const Caso casos[] = {{"Animales", "frmCargaParto.CreaCria"},
                          {"Pastoreo", "frmCargaParto.RegistraEntrada"},
                          {"EntradaAnimales", "frmCargaParto.RegistraEntrada"},
                          {"Partos", "frmCargaParto.CreaParto0"}};
    db::Connection& c = fincaprueba::conexion();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tabla);
        // The four tables are counted together, before and after, so a row left in one of them by
        // a refused offspring shows.
        const auto filas = [&] {
            return finca->contar(QStringLiteral("Animales")) + finca->contar(QStringLiteral("EntradaAnimales")) +
                   finca->contar(QStringLiteral("Pastoreo")) + finca->contar(QStringLiteral("Partos"));
        };
        const qint64 antes = filas();
        // RAISE(FAIL) stops the statement but does not roll back the transaction, so equal counts
        // afterwards mean that rows already written were taken back by the code under test.
        finca->ejecutar(QStringLiteral("CREATE TEMP TRIGGER Falla BEFORE INSERT ON main.%1 "
                                       "BEGIN SELECT RAISE(FAIL, 'fallo inyectado'); END")
                            .arg(QLatin1String(caso.tabla)));
        TrampaEscuchada trampa{int(ControlErrores::Continuar)};
        Bitacora log;
        // Starts as true, so that finding it false proves the call cleared it.
        bool limpia = true;
        // The offspring must be female: a male writes nothing to Partos, and the last case would
        // never reach its trigger.
        EXPECT_EQ(CreaFichaAnimal(c, QStringLiteral("Nube"), true, 0, parto, 10, 20, log, &limpia), 0);
        // Dropped in each round because the next one creates a trigger with the same name.
        finca->ejecutar(QStringLiteral("DROP TRIGGER temp.Falla"));
        // One entry exactly: after the first refusal no other routine reports an error.
        EXPECT_EQ(trampa.atrapados, QStringList{QString::fromLatin1(caso.rutina)});
        EXPECT_FALSE(limpia);
        EXPECT_EQ(filas(), antes);
    }
}
