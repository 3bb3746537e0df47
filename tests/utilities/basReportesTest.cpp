/*
 * Checks how report criteria reach the Filtro table, either added one at a time or written from
 * the predefined list together with its period. The list, the two period dates and the
 * saved-filter hooks are global state of basReportes, so tests must put them back. Filtro does not
 * exist at first: adding a criterion or configuring a report creates it. Failures are followed
 * through the ControlErrores observer, and the scripted dialog service shows whether the user was
 * told anything.
 */
#include "support/FincaPrueba.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "utilities/basReportes.h"

#include <gtest/gtest.h>

using namespace basReportes;

namespace {

// Clears the globals that would otherwise carry criteria, an open filter or a period from one test
// into the next.
void limpiar()
{
    LimpiarFiltros();  // without a farm only the list empties
    CerrarFiltro();
    FechaInicialFiltro = {};
    FechaFinalFiltro = {};
}

class CriteriosFiltro : public fincaprueba::FincaTest {
protected:
    CriteriosFiltro() : fincaprueba::FincaTest(fincaprueba::Opciones{{}, limpiar}) {}

    // The rows of Filtro in table order, "Subsistema|Item|Tipo|Valor".
    QStringList filas()
    {
        // A missing table and an empty one both give an empty list, so tests that care about the
        // difference also call hasTable.
        QStringList r;
        if (!finca->conexion()->hasTable(QStringLiteral("Filtro")))
            return r;
        db::Statement st = finca->conexion()->prepare(
            QStringLiteral("SELECT Subsistema, Item, Tipo, Valor FROM Filtro ORDER BY rowid"));
        while (st.next())
            r << QStringLiteral("%1|%2|%3|%4").arg(st.value(0).toString(), st.value(1).toString(),
                                                   st.value(2).toString(), st.value(3).toString());
        return r;
    }

    // Must be declared before instalado, which holds its address: members are destroyed in reverse
    // order, so the service outlives its installation.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
};

}  // namespace

TEST_F(CriteriosFiltro, UnCriterioSeGuardaUnaVezYSeQuitaSoloSiExiste)
{
    // The first add of a run, before any wizard opened the set, is stored.
    ASSERT_FALSE(finca->conexion()->hasTable(QStringLiteral("Filtro")));
    // Both kinds of quote in one value, to show that adding, finding and removing it do not depend
    // on how SQL text is quoted.
    const QString comillas = QStringLiteral("O'Neil \"el Gordo\"");
    EXPECT_TRUE(AgregarCriterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Machos"), 1));
    // Adding an existing criterion succeeds without a second row, so the five adds leave three
    // rows.
    EXPECT_TRUE(AgregarCriterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Machos"), 1));
    EXPECT_TRUE(AgregarCriterio(QStringLiteral("Poblacion"), QStringLiteral("Toro Padre"), comillas, 1));
    EXPECT_TRUE(AgregarCriterio(QStringLiteral("Poblacion"), QStringLiteral("Toro Padre"), comillas, 1));
    // Same values with another type, or another case, are other criteria.
    EXPECT_TRUE(AgregarCriterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("machos"), 1));
    EXPECT_EQ(filas(), QStringList({"Poblacion|Sexo|1|Machos", "Poblacion|Toro Padre|1|" + comillas,
                                    "Poblacion|Sexo|1|machos"}));

    // Removing a criterion that is not there also succeeds and changes nothing; a different type
    // is enough for no match.
    EXPECT_TRUE(QuitarCriterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Hembras"), 1));
    EXPECT_TRUE(QuitarCriterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Machos"), 2));
    EXPECT_EQ(filas().size(), 3);
    EXPECT_TRUE(QuitarCriterio(QStringLiteral("Poblacion"), QStringLiteral("Toro Padre"), comillas, 1));
    EXPECT_EQ(filas(), QStringList({"Poblacion|Sexo|1|Machos", "Poblacion|Sexo|1|machos"}));
    EXPECT_EQ(dialogos.textosMostrados(), QStringList());
}

TEST_F(CriteriosFiltro, UnValorMasLargoQueLaColumnaSeInformaYNoSeGuarda)
{
    QStringList informes;
    ControlErrores::setObservador([&](long numero, const QString& proc, const QString& modulo) {
        informes << QStringLiteral("%1 %2.%3").arg(numero).arg(modulo, proc);
    });
    // One '>' and 255 nines make 256 characters, more than the column takes.
    EXPECT_FALSE(AgregarCriterio(QStringLiteral("Produccion"), QStringLiteral("Peso"), ">" + QString(255, u'9'), 2));
    // The observer refers to the local list, so it has to be removed before the test returns.
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, QStringList({"3163 basReportes.AgregarCriterio"}));
    EXPECT_TRUE(filas().isEmpty());
}

TEST_F(CriteriosFiltro, LosPredefinidosYSuPeriodoSeEscribenHastaLimpiarlos)
{
    // An empty list writes nothing, not even the period.
    ASSERT_TRUE(basFunciones::GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30)));
    EXPECT_TRUE(CrearFiltrosPredefinidos());
    EXPECT_FALSE(finca->conexion()->hasTable(QStringLiteral("Filtro")));
    // Still the date saved above, which shows that the period was left alone.
    EXPECT_EQ(basFunciones::ObtenerFechasListados().Inicial, QDate(2024, 1, 1));

    FechaInicialFiltro = QDate(1900, 1, 1);
    FechaFinalFiltro = QDate(2024, 5, 31);
    AgregarFiltro({QStringLiteral("Praderas"), QStringLiteral("Identificación Pradera"), QStringLiteral("Loma"), 1});
    ASSERT_TRUE(CrearFiltrosPredefinidos());
    // The second call finds the criterion already stored and must not duplicate it.
    ASSERT_TRUE(CrearFiltrosPredefinidos());
    EXPECT_EQ(filas(), QStringList({"Praderas|Identificación Pradera|1|Loma"}));
    const auto f = basFunciones::ObtenerFechasListados();
    EXPECT_EQ(f.Inicial, QDate(1900, 1, 1));
    EXPECT_EQ(f.Final, QDate(2024, 5, 31));
    // The projection date follows the final date of the predefined period, replacing the 30 June
    // saved earlier.
    EXPECT_EQ(f.Proyeccion, QDate(2024, 5, 31));

    // A wizard load recreates Filtro and writes the list again.
    AgregarCriterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Machos"), 1);
    // The criterion added just before is not in the list, so it disappears when the table is
    // recreated.
    ASSERT_TRUE(ConfigurarFiltroInforme(false, false, -1));
    EXPECT_TRUE(FiltroAbierto());
    EXPECT_EQ(filas(), QStringList({"Praderas|Identificación Pradera|1|Loma"}));

    // Emptied with the set open: the table is there and empty, the list too.
    ASSERT_TRUE(LimpiarFiltros());
    EXPECT_TRUE(finca->conexion()->hasTable(QStringLiteral("Filtro")));
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_TRUE(FiltrosPredefinidos().isEmpty());
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
}

// A period that cannot be written is told once, by the period writer; the
// criteria are written all the same.
TEST_F(CriteriosFiltro, UnPeriodoPredefinidoQueNoSeEscribeSeInformaUnaVez)
{
    // With its table renamed the period cannot be written, while Filtro remains usable.
    finca->conexion()->execute(QStringLiteral("ALTER TABLE FechasListados RENAME TO FechasListadosAparte"));
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) {
        informes << modulo + u'.' + proc;
    });
    FechaInicialFiltro = QDate(1900, 1, 1);
    FechaFinalFiltro = QDate(2024, 5, 31);
    AgregarFiltro({QStringLiteral("Praderas"), QStringLiteral("Identificación Pradera"), QStringLiteral("Loma"), 1});
    // The result is false because of the period alone; the criterion is stored, as the last check
    // shows.
    EXPECT_FALSE(CrearFiltrosPredefinidos());
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, QStringList({"basFunciones.GuardarFechasListados"}));
    EXPECT_EQ(filas(), QStringList({"Praderas|Identificación Pradera|1|Loma"}));
}

TEST_F(CriteriosFiltro, UnFiltroGuardadoSeCargaYSeGuardaPorQuienLoManeja)
{
    QList<qint32> cargados, guardados;
    // The loader inserts straight into Filtro, so the table must already exist when
    // ConfigurarFiltroInforme calls it.
    CargadorFiltroGuardado() = [&](db::Connection& c, qint32 id) {
        cargados << id;
        c.execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Hembras')"));
        return true;
    };
    GuardadorFiltroGuardado() = [&](db::Connection&, qint32 id) {
        guardados << id;
        return true;
    };
    FechaFinalFiltro = FechaInicialFiltro = QDate(2024, 1, 1);
    AgregarFiltro({QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Hembras"), 1});
    AgregarFiltro({QStringLiteral("Praderas"), QStringLiteral("Identificación Pradera"), QStringLiteral("Loma"), 1});
    // Hembras comes from both the loader and the predefined list but appears once; Loma is only in
    // the list and is added after it.
    ASSERT_TRUE(ConfigurarFiltroInforme(true, true, 7));
    // The saved rows, then each predefined one not among them.
    EXPECT_EQ(filas(), QStringList({"Poblacion|Sexo|1|Hembras", "Praderas|Identificación Pradera|1|Loma"}));
    // Configuring has already used up the pending load, so this returns false and the loader is
    // not called again.
    EXPECT_FALSE(CargarFiltro());
    EXPECT_TRUE(GuardarFiltro());
    // A repeated save still returns true, but the saver has run only once, with id 7.
    EXPECT_TRUE(GuardarFiltro());  // the flag is consumed
    EXPECT_EQ(cargados, QList<qint32>({7}));
    EXPECT_EQ(guardados, QList<qint32>({7}));
    // The hooks are global and their lambdas refer to local lists, so they must not stay set after
    // the test.
    CargadorFiltroGuardado() = nullptr;
    GuardadorFiltroGuardado() = nullptr;
}
