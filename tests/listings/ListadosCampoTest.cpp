// The field, economic and asset listings run end to end on small farms
// (template plus rows), each page against its stored file byte for byte;
// the figures in the files were worked out by hand.
#include "FincaListados.h"

#include "core/ControlErrores.h"
#include "core/basFuncionesDatos.h"
#include "listings/field/ListadosCampo.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/FiltrosCampo.h"
#include "listings/pipeline/TablasCampo.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/basListados.h"
#include "support/PaginaDorada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>

#include <gtest/gtest.h>

using namespace basListados;
using namespace basListados::campo;
using namespace basFunciones;

namespace {

// The dialogs of a run, scripted: each stores the case's dates and hands
// back its choices.
struct VentanasCampo : IVentanasListado {
    // These defaults hold for a case that sets no dates of its own. A preparation function may
    // overwrite them, but it has to do so before the run, since the dialogs read the fields only
    // when the listing calls them. GoogleTest builds a new fixture for each test, so a change does
    // not carry over to the next one.
    QDate proyeccion{2024, 6, 15}, inicio{2024, 1, 1}, fin{2024, 6, 15};
    QDate contable{2024, 3, 10};
    QString potreros, labores;

    void PeriodoProyeccion(EstadoListado&) override { GuardarFechasListados(proyeccion, inicio, fin); }
    // The run gets a day of the accounting month, not a range. With 10 March 2024 the period
    // stored after listing 85 is projection and end on 1 April 2024 and start on 1 January 1950,
    // as ValoresDeActivosYSaldos checks. The identification flag is passed back as the state
    // already holds it, so that a case which set it beforehand keeps its choice.
    void PeriodoContable(EstadoListado& e) override
    {
        AceptarPeriodoContable(e, contable, false, e.MostrarIdentAlterna);
    }
    // The end date is stored as the projection too, so the field proyeccion has no effect on
    // listings that ask through this dialog. That is why analisisPotreros sets just inicio and
    // fin. The returned text is a list of quoted ids such as '12'; the labours' cases show that an
    // empty one leaves the rows unnarrowed.
    QString FiltroPotreros(EstadoListado&) override
    {
        GuardarFechasListados(fin, inicio, fin);
        return potreros;
    }
    QPair<QString, QString> FiltroLabores(EstadoListado&) override
    {
        GuardarFechasListados(fin, inicio, fin);
        return {potreros, labores};
    }
    void AsistenteCriterios(EstadoListado&) override {}
    void NuevaVentana(EstadoListado&) override {}
    void Titulo(EstadoListado&, const QString&) override {}
    void MostrarVentana(EstadoListado&) override {}
    // This dialog and the next have no scripted answer, so they mark the run as cancelled instead
    // of going on with choices that no case made.
    void ParametrosMuestreo(EstadoListado& e) override { e.bListadoCancelado = true; }
    void ElegirAnimal(EstadoListado& e) override { e.bListadoCancelado = true; }
    void MostrarEnviarAGrupo(EstadoListado&) override {}
    void AbrirLibro(const QString&) override {}
    bool Grafico(int) override { return false; }
    void Espera(bool) override {}
};

class ListadosCampo : public FincaListadosTest {
public:
    // The copy's rows, cell by cell (with each value's type, or nulls
    // marked), then the columns of Totales: what a builder and its template
    // view must leave alike.
    static QStringList copiaConTotales(db::Connection& c, bool conTipos)
    {
        QStringList filas;
        // Ordering by rowid makes the stored order part of the comparison: two tables with equal
        // rows in another order give different lists.
        db::Statement st = c.prepare("SELECT * FROM Personalizado ORDER BY rowid");
        while (st.next()) {
            QStringList celdas;
            for (int k = 0; k < st.columnCount(); ++k) {
                const QVariant v = st.value(k);
                // Without types, a number 3 and a text 3 compare equal, and a null would read like
                // an empty text if it were not marked. With types, the name of the value's type
                // goes in front, so a number that became text in one of the two copies shows up.
                celdas << (conTipos    ? QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString()
                           : v.isNull() ? QStringLiteral("<null>")
                                        : v.toString());
            }
            filas << celdas.join('|');
        }
        db::Statement t = c.prepare("PRAGMA table_info(Totales)");
        while (t.next())
            filas << t.value(1).toString() + ' ' + t.value(2).toString();
        return filas;
    }

    // The cases' farms are written by free functions.
    using FincaListadosTest::animal;
    using FincaListadosTest::finca;
    using FincaListadosTest::parametro;
    using FincaListadosTest::pesaje;

protected:
    // The base fixture goes first because the statements below need the farm it prepares. The
    // writers are cleared before the field ones are registered, so nothing registered earlier
    // takes part in these runs.
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        instalarVentanas(&ventanas);
        QuitarEscritores();
        RegistrarEscritoresCampo();
        // The farm's name is pinned and the other entry removed, because the stored pages are
        // compared byte for byte and must not depend on what the template holds for these two
        // controls.
        finca->ejecutar("DELETE FROM DatosFinca WHERE Control IN ('txtNomFinca', 'txtNomProp0')");
        finca->ejecutar("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', 'La Esperanza')");
        // With no setting the page length is the default one, which PaginasPorLongitud shows to be
        // 41 rows in the first table and 54 in the next.
        sinParametro("FilasPorListado");
    }
    // The pointer to the scripted dialogs has to be withdrawn here: they are a member of this
    // fixture and are destroyed with it, so a pointer left installed would dangle.
    void TearDown() override
    {
        QuitarEscritores();
        instalarVentanas(nullptr);
        FincaListadosTest::TearDown();
    }

    // Runs the whole listing and hands back the page it left on disk. The modification time of
    // Animales is set here, after the case's inserts, so that it is the same fixed moment in each
    // run. A file that cannot be opened gives an empty text, which then fails the page checks.
    QString correr(int codigo)
    {
        finca->ejecutar("UPDATE VeskObjetos SET Modificado = '2024-05-20 08:00:00' WHERE Nombre = 'Animales'");
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and so cannot
        // stand in a function that returns a QString.
        EXPECT_EQ(PasosListados(codigo), Fin::Mostrado) << codigo;
        QFile f(RutaInforme());
        // The file is opened without the text flag, which on some platforms would turn CRLF into
        // LF and defeat the line-ending checks in PaginaComoLaReferencia.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

public:
    qint32 potrero(qint32 id, const QString& nombre, QVariant area = 2)
    {
        finca->ejecutar("INSERT INTO Potreros (IDPotrero, Nombre, Area, Activo) VALUES (?, ?, ?, -1)", {id, nombre, area});
        return id;
    }
    // Takes the id from the caller, so that a case can fix the numbers that appear in a page or in
    // an expected list. Flags are stored as -1 for true and 0 for false. An empty alternate name
    // is written as NULL, not as an empty text.
    qint32 animalId(qint32 id, const QString& nombre, bool hembra, QDate nacimiento, const QString& alterno = {})
    {
        finca->ejecutar("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Nacimiento, NombreAlterno, Color, Presente) "
                        "VALUES (?, ?, ?, ?, ?, 'Blanco', -1)",
                        {id, nombre, hembra ? -1 : 0, nacimiento, alterno.isEmpty() ? QVariant() : QVariant(alterno)});
        return id;
    }
    // Writes one month's change of value. The process is D for the depreciation rows and C for the
    // capitalisation row of activos; the amount of the change is not stored but follows from the
    // two values, as 180 and 170 for a depreciation of 10.
    void valoracion(qint32 animal, const char* proceso, int anio, int mes, double antes, double despues)
    {
        finca->ejecutar("INSERT INTO AnimalValorizacion (IDAnimal, Proceso, Anio, Mes, ValorAnterior, Valor, IDCategoria) "
                        "VALUES (?, ?, ?, ?, ?, ?, NULL)",
                        {animal, proceso, anio, mes, antes, despues});
    }

    // The ewe E1 (depreciated Jan-Mar 2024, sold 10 April for 250) and the
    // lamb L1 (capitalised in March).
    void activos()
    {
        // The mother comes first because the ewe's record needs her id. Her name carries angle
        // brackets, characters that have a meaning of their own in HTML.
        const qint32 m = animalId(1, "Madre <1>", true, QDate(2018, 5, 1));
        const qint32 e1 = animalId(1001, "E1", true, QDate(2020, 2, 1), "Alt-E1");
        finca->ejecutar("UPDATE Animales SET IDMadre = ? WHERE IDAnimal = ?", {m, e1});
        const qint32 l1 = animalId(1002, "L1", false, QDate(2024, 1, 15), "Alt-L1");
        // The three months form a chain in which each month starts from the value the last one
        // ended with: 200 to 190, 190 to 180, 180 to 170. The total of 30, and the margin of 80 on
        // the sale at 250, rest on this chain, so changing one figure means changing its
        // neighbours, the expected values and the stored pages.
        valoracion(e1, "D", 2024, 1, 200, 190);
        valoracion(e1, "D", 2024, 2, 190, 180);
        valoracion(e1, "D", 2024, 3, 180, 170);
        valoracion(l1, "C", 2024, 3, 50, 60);
        pesaje(e1, QDate(2024, 2, 20), 61.5);
        finca->ejecutar("INSERT INTO SalidaAnimales (IDAnimal, Fecha, Valor) VALUES (?, '2024-04-10', 250)", {e1});
    }

protected:
    // The directory is a text macro joined to the folder name when compiling, so it must be
    // defined as a string literal by the build. A mismatch is recorded without stopping the test.
    void comparar(const QString& nombre, const QString& pagina)
    {
        EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/campo/") + nombre, pagina));
    }

    VentanasCampo ventanas;
};

// One page per case: what the farm holds, the code, the stored file.
struct Caso {
    // The file name serves twice: it picks the stored page and, with its ending cut off, becomes
    // the name of the test.
    const char* archivo;
    int codigo;
    std::function<void(ListadosCampo&, VentanasCampo&)> preparar;
};

// The parameter interface is added beside the existing fixture, so that the page cases share its
// set-up and helpers with the plain TEST_F tests.
class PaginasCampo : public ListadosCampo, public ::testing::WithParamInterface<Caso> {};

TEST_P(PaginasCampo, PaginaComoLaReferencia)
{
    const Caso& caso = GetParam();
    // The preparation must come before the run: it fills the farm and also sets the answers that
    // the dialogs give while the listing is running.
    caso.preparar(*this, ventanas);
    const QString pagina = correr(caso.codigo);
    EXPECT_TRUE(pagina.contains("\r\n"));
    // With the CRLF pairs taken out, a line feed that is still there had no carriage return before
    // it. The check before this one is needed as well, since an empty page would pass here.
    EXPECT_FALSE(QString(pagina).replace("\r\n", "").contains('\n'));
    comparar(QString::fromLatin1(caso.archivo), pagina);
}

// A farm for the paddock production page over March and April 2024. Three animals stay in paddock
// 3 for stretches that partly overlap, 1 to 10 March and 5 to 20 March, with a third on its own
// from 1 to 11 April. The page's figures depend on these dates together with the milk and the
// weights below.
void alto(ListadosCampo& t, VentanasCampo& v)
{
    v.proyeccion = v.fin = QDate(2024, 4, 30);
    v.inicio = QDate(2024, 3, 1);
    t.finca->ejecutar("INSERT INTO Potreros (IDPotrero, Nombre, Area, Activo) VALUES (3, 'Alto', 2, -1)");
    const QList<QPair<QString, QDate>> animales = {{"A1", {2022, 1, 10}}, {"A2", {2022, 2, 10}}, {"A3", {2023, 12, 20}}};
    QList<qint32> ids;
    for (const auto& [n, d] : animales)
        ids << t.animal(n, true, d);
    // The first number is a position in the list of ids just filled, not an id itself, as the ids
    // are whatever the helper handed back. The milk rows below use the same positions.
    const QList<std::tuple<int, QDate, QDate>> estancias = {
        {0, {2024, 3, 1}, {2024, 3, 10}}, {1, {2024, 3, 5}, {2024, 3, 20}}, {2, {2024, 4, 1}, {2024, 4, 11}}};
    for (const auto& [i, e, s] : estancias)
        t.finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (3, ?, ?, ?)",
                          {ids[i], e, s});
    // Each recording falls inside its animal's own stay: 4 and 8 March for the first, and 10, 12
    // and 16 March for the second. The third animal has no milk at all.
    const QList<std::tuple<int, QDate, double>> leche = {{0, {2024, 3, 4}, 2}, {0, {2024, 3, 8}, 4}, {1, {2024, 3, 10}, 5},
                                                          {1, {2024, 3, 12}, 5}, {1, {2024, 3, 16}, 9}};
    for (const auto& [i, d, l] : leche)
        t.finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {ids[i], d, l});
    // Makes two groups of three young animals by age at weighing. Those born on 1 February are
    // weighed on 2 to 4 April, at 61 to 63 days, with 20; those born on 1 December on 5 to 7
    // April, at 126 to 128 days, with 26.
    for (int i = 0; i < 3; ++i) {
        t.pesaje(t.animal(QStringLiteral("C2%1").arg(i), false, QDate(2024, 2, 1)), QDate(2024, 4, 2 + i), 20);
        t.pesaje(t.animal(QStringLiteral("C4%1").arg(i), false, QDate(2023, 12, 1)), QDate(2024, 4, 5 + i), 26);
    }
}

void analisisPotreros(ListadosCampo& t, VentanasCampo& v)
{
    v.inicio = QDate(2024, 3, 1);
    v.fin = QDate(2024, 3, 31);
    t.potrero(12, "Doce");
    t.potrero(15, "Quince");
    // The records are entered out of paddock order (12, 15, 12), so the order on the page cannot
    // come from the insertion alone. The last one is dated 2 April, after the period, and carries
    // 99 and 9 throughout, figures that would stand out if it were let in.
    t.finca->ejecutar("INSERT INTO HistoricoDron (IDPotrero, Fecha, Proteina, Energia, FDN, FDA, Aforo, Potasio, Fosforo, "
                      "Magnesio, Calcio, Cobre, Hierro, Zinc, Manganeso, Boro, Azufre) VALUES "
                      "(12, '2024-03-05', 18.5, 6.2, 45, 30, 2.4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), "
                      "(15, '2024-03-06', 16, 5.9, 50, 33, 1.8, 1.5, 2, 3, 4, 5, 6, 7, 8, 9, 10), "
                      "(12, '2024-03-20', 20, 6.5, 44, 29, 2.6, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10), "
                      "(12, '2024-04-02', 99, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9)");
    t.finca->ejecutar("INSERT INTO Carbono (IDPotrero, Fecha, Carbono) VALUES (12, '2024-03-05', 1.25), "
                      "(15, '2024-03-07', 0.75)");
}

void economiaFinca(ListadosCampo& t, VentanasCampo& v)
{
    v.proyeccion = v.fin = QDate(2024, 3, 31);
    v.inicio = QDate(2024, 3, 1);
    t.finca->ejecutar("INSERT INTO ListaRubros (IDRubro, Descripcion, IDTipo) VALUES (1, 'Venta de leche', 1), "
                      "(2, 'Concentrado', 2)");
    // Income is marked -1 and expense 0. The February row lies before the period: if it were
    // counted, the running balance would start from 7 and not give the 1000 and 1500 that
    // ValoresDeActivosYSaldos expects.
    t.finca->ejecutar("INSERT INTO Economia (Fecha, IDRubro, Ingreso, Soporte, Valor) VALUES "
                      "('2024-03-02', 1, -1, 'F-1', 1000), ('2024-03-09', 1, -1, 'F-2', 500), "
                      "('2024-03-05', 2, 0, 'R-9', 300), ('2024-02-05', 1, -1, 'F-0', 7)");
    t.finca->ejecutar("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (4, 'Sal mineral')");
    // Two entries of the same item, 2500 and then 1500, so the running balance of the entries
    // listing goes 2500, 4000. The single withdrawal below belongs to a separate listing and does
    // not lower it.
    t.finca->ejecutar("INSERT INTO EntradasKardex (IDEntradaKardex, Fecha, IDElemento, Cantidad, Valor) VALUES "
                      "(1, '2024-03-03', 4, 10, 2500), (2, '2024-03-20', 4, 5, 1500)");
    t.finca->ejecutar("INSERT INTO SalidasKardex (IDSalidaKardex, Fecha, IDElemento, Cantidad, Valor, IDAnimal) VALUES "
                      "(1, '2024-03-10', 4, 2, 560, 0)");
}

// A new page needs a row here and its stored file under the same name. Cases that leave the dates
// alone run on the defaults of VentanasCampo; the others must set them in their function, because
// the dates written to the farm come from the dialogs during the run.
const Caso kCasos[] = {
    {"produccion-potreros.htm", 26, alto},
    {"depreciacion-85.htm", 85, [](ListadosCampo& t, VentanasCampo&) { t.activos(); }},
    {"capitalizacion-88.htm", 88, [](ListadosCampo& t, VentanasCampo&) { t.activos(); }},
    {"salidas-86.htm", 86,
     [](ListadosCampo& t, VentanasCampo& v) {
         t.activos();
         v.inicio = QDate(2024, 4, 1);
         v.proyeccion = v.fin = QDate(2024, 4, 30);
     }},
    // With the alternate identification the heads after it count it.
    {"salidas-86-alterna.htm", 86,
     [](ListadosCampo& t, VentanasCampo& v) {
         t.activos();
         // The choice is put straight into the run's shared state, as the scripted dialogs have no
         // field for it. It has to be there before the run starts.
         estadoListado().MostrarIdentAlterna = true;
         v.inicio = QDate(2024, 4, 1);
         v.proyeccion = v.fin = QDate(2024, 4, 30);
     }},
    {"entradas-87.htm", 87,
     [](ListadosCampo& t, VentanasCampo& v) {
         t.activos();
         // January holds the birth of L1, on the 15th, and the first depreciation of E1; the sale
         // and the capitalisation fall after it.
         v.inicio = QDate(2024, 1, 1);
         v.proyeccion = v.fin = QDate(2024, 1, 31);
     }},
    {"entradas-90.htm", 90,
     [](ListadosCampo& t, VentanasCampo& v) {
         t.activos();
         v.inicio = QDate(2024, 3, 1);
         v.proyeccion = v.fin = QDate(2024, 3, 31);
     }},
    {"depreciacion-97.htm", 97,
     [](ListadosCampo& t, VentanasCampo& v) {
         t.activos();
         v.inicio = QDate(2024, 1, 1);
         v.proyeccion = v.fin = QDate(2024, 3, 31);
     }},
    {"depreciacion-98.htm", 98, [](ListadosCampo& t, VentanasCampo&) { t.activos(); }},
    {"valor-inventario-30.htm", 30,
     [](ListadosCampo& t, VentanasCampo& v) {
         // The template's price rows are removed so that the three below are the whole scale: two
         // ages for females and one for males. Otherwise the values shown would depend on prices
         // this case does not set.
         t.finca->ejecutar("DELETE FROM ParamValor");
         t.finca->ejecutar("INSERT INTO ParamValor (Fecha, Edad, Sexo, Valor, PorKilo) VALUES "
                           "('2024-01-01', 12, -1, 100, 0), ('2024-01-01', 24, -1, 150, 0), "
                           "('2024-01-01', 12, 0, 80, 0)");
         t.parametro("Valorizacion", "Animal");
         // The births sit around an age limit. On 1 January 2025, O-1 is 364 days old and O-2 is
         // 365, although neither has yet reached its first birthday. O-3, at four and a half
         // years, and the male, at nineteen months, are older than that limit.
         t.animalId(11, "O-1", true, QDate(2024, 1, 3));
         t.animalId(12, "O-2", true, QDate(2024, 1, 2));
         t.animalId(13, "O-3", true, QDate(2020, 6, 1));
         t.animalId(14, "Carnero", false, QDate(2023, 6, 1));
         v.proyeccion = v.fin = QDate(2025, 1, 1);
     }},
    {"ingresos-28.htm", 28, economiaFinca},
    {"egresos-29.htm", 29, economiaFinca},
    {"entradas-kardex-31.htm", 31, economiaFinca},
    {"salidas-kardex-32.htm", 32, economiaFinca},
    {"bromatologico-96.htm", 96, analisisPotreros},
    {"bromatologico-96-doce.htm", 96,
     [](ListadosCampo& t, VentanasCampo& v) {
         analisisPotreros(t, v);
         // The same farm and dates as the case before, narrowed by the dialog's answer, so the two
         // stored pages differ through the paddock filter alone.
         v.potreros = "'12'";
     }},
    {"minerales-102.htm", 102, analisisPotreros},
    {"aforo-103.htm", 103, analisisPotreros},
    {"carbono-104.htm", 104, analisisPotreros},
    {"geoposicion-101.htm", 101,
     [](ListadosCampo& t, VentanasCampo& v) {
         v.inicio = QDate(2024, 3, 1);
         v.proyeccion = v.fin = QDate(2024, 3, 31);
         t.animalId(1234, "Collar", true, QDate(2021, 1, 1));
         t.finca->ejecutar("INSERT INTO GraviloGps (IDAnimal, FechaHora, Latitud, Longitud, Bateria) VALUES "
                           "(1234, '2024-03-02 06:00:00', -33.45, -70.66, 90), "
                           "(1234, '2024-03-02 12:00:00', -33.46, -70.65, 88), "
                           "(1234, '2024-03-03 06:00:00', -33.47, -70.64, 87)");
     }},
    {"lluvias-77.htm", 77,
     [](ListadosCampo& t, VentanasCampo& v) {
         v.inicio = QDate(2024, 3, 1);
         v.proyeccion = v.fin = QDate(2024, 3, 31);
         t.finca->ejecutar("INSERT INTO Lluvias (Fecha, Cantidad) VALUES ('2024-03-01', 12.5), ('2024-03-15', 3)");
     }},
    {"videodata-78.htm", 78,
     [](ListadosCampo& t, VentanasCampo&) {
         // The listing takes the stored period as it stands; the template's
         // row carries the day the template was built.
         t.finca->ejecutar("UPDATE FechasListados SET Proyeccion = '2024-06-15', Final = '2024-06-15'");
         // The template lists code 3 already: renamed, not listed twice.
         t.finca->ejecutar("UPDATE ListaIndicador SET Nombre = 'Partos' WHERE CodigoIndicador = '3'");
         // The two rows share one indicator and differ in period, so it has two values to show,
         // one of them with decimals.
         t.finca->ejecutar("INSERT INTO InformacionVideoData (Periodo, CodigoIndicador, FechaInicial, FechaFinal, "
                           "ValorCalculado) VALUES (1, 3, '2024-01-01', '2024-01-31', 12), "
                           "(2, 3, '2024-02-01', '2024-02-29', 7.5)");
     }},
    {"labores-25.htm", 25,
     [](ListadosCampo& t, VentanasCampo& v) {
         v.inicio = QDate(2024, 3, 1);
         v.fin = QDate(2024, 3, 31);
         t.potrero(12, "Doce");
         t.potrero(15, "Quince");
         t.finca->ejecutar("INSERT INTO ListaLabores (IDLabor, Descripcion) VALUES (1, 'Riego'), (2, 'Siembra')");
         // The unit's row is replaced if the template already has one with this id, where a plain
         // insert would break on the duplicate key.
         t.finca->ejecutar("INSERT OR REPLACE INTO ListaUnidad (IDUnidad, Unidad) VALUES (1, 'Horas')");
         t.finca->ejecutar("INSERT INTO Labores (IDPotrero, Detalle, Fecha, Cantidad, Unidades, Valor) VALUES "
                           "(12, 1, '2024-03-04', 3, 1, 45), (12, 2, '2024-03-05', 1, 1, 90), "
                           "(15, 1, '2024-03-06', 2, 1, 30)");
         // Both filters apply at once. Of the three labours, the second fails on the labour and
         // the third on the paddock, which leaves the first, with its value of 45.
         v.potreros = "'12'";
         v.labores = "'1'";
     }},
    {"suplementacion-27.htm", 27,
     [](ListadosCampo& t, VentanasCampo& v) {
         v.proyeccion = v.fin = QDate(2024, 6, 15);
         // The scale is reduced to the one row below, so the template's own settings cannot take
         // part. Its zeros stand inside the steps as well as at their end: the feed limits run 10,
         // 20, 0, 30, 40.
         t.finca->ejecutar("DELETE FROM ParamSup");
         t.finca->ejecutar("INSERT INTO ParamSup (DiasPostParto1, DiasPostParto2, DiasPostParto3, LtsXKg1, LtsXKg2, "
                           "LtsXKg3, LtsXKg4, LtsAlim1, LtsAlim2, LtsAlim3, LtsAlim4, LtsAlim5, Alim1, Alim2, Alim3, "
                           "Alim4, Alim5, LtsSal1, LtsSal2, LtsSal3, LtsSal4, LtsSal5, GramosSal1, GramosSal2, "
                           "GramosSal3, GramosSal4, GramosSal5) VALUES (100, 200, 0, 2.5, 2, 0, 0, 10, 20, 0, 30, 40, "
                           "'Inicio', 'Media', 'Alta', 'x', 'y', 5, 10, 15, 20, 25, 50, 60, 70, 80, 90)");
         const qint32 a = t.animalId(21, "Lechera", true, QDate(2021, 1, 1));
         const qint32 b = t.animalId(22, "Sin control", true, QDate(2021, 1, 1));
         // At the projection of 15 June the first animal is 45 days from calving and has two
         // recordings, 10 and then 12 litres. The second is 14 days from calving and has none, so
         // the listing also meets an animal without milk data.
         t.finca->ejecutar("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (?, 2, '2024-05-01'), "
                           "(?, 1, '2024-06-01')", {a, b});
         t.finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-05-20', 10), "
                           "(?, '2024-06-10', 12)", {a, a});
     }},
};

INSTANTIATE_TEST_SUITE_P(Referencias, PaginasCampo, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             // GoogleTest accepts just letters, digits and underscores in these
                             // names, so the four characters of ".htm" are cut and hyphens
                             // replaced: salidas-86.htm becomes salidas_86. Names must stay
                             // distinct after this, so two files may not differ in a hyphen
                             // against an underscore alone.
                             QString n = QString::fromLatin1(i.param.archivo);
                             n.chop(4);
                             return n.replace('-', '_').toStdString();
                         });

// The figures the pages show, read back from the work tables.
// The supplementation rows worked out for the present animals alone are the
// template view's: the last calving, drying and recording up to the
// projection, a day shared by two calvings or two recordings bringing the
// row the view brings, the animals that left and the dried ones left out.
TEST_F(ListadosCampo, SuplementacionComoLaVista)
{
    const QDate p(2024, 6, 15);
    GuardarFechasListados(p, QDate(2024, 1, 1), p);
    const qint32 a = animalId(31, "Empate", true, QDate(2020, 1, 1));
    const qint32 b = animalId(32, "Secada", true, QDate(2020, 1, 1));
    const qint32 d = animalId(33, "Seca antes", true, QDate(2020, 1, 1));
    const qint32 e = animalId(34, "Vendida", true, QDate(2020, 1, 1));
    const qint32 g = animalId(35, "Sin control reciente", true, QDate(2020, 1, 1));
    finca->ejecutar("UPDATE Animales SET Presente = 0 WHERE IDAnimal = ?", {e});
    // Animal 31 has two calvings on 1 April, one numbered 0 on 1 May and one after the projection.
    // The ids are bound in the order of the rows, so adding a row means adding its id at the same
    // place in the list.
    finca->ejecutar("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (?, 3, '2024-04-01'), (?, 2, '2024-04-01'), "
                    "(?, 0, '2024-05-01'), (?, 4, '2024-07-01'), (?, 1, '2024-03-01'), (?, 1, '2024-02-01'), "
                    "(?, 1, '2024-02-01'), (?, 2, '2024-05-01 09:00:00')",
                    {a, a, a, a, b, d, e, g});
    // The drying counts against the last calving. Animal 32 was dried on 1 April, after calving on
    // 1 March, and drops out; animal 33 was dried on 10 January, before calving on 1 February, and
    // stays.
    finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2024-04-01'), (?, '2024-01-10')", {b, d});
    // Animal 31 has three recordings on one day, one of them null, and a later one past the
    // projection. The recording of animal 35, on 20 April, is older than its calving on 1 May, yet
    // the animal still belongs in the list.
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-06-01', 14), "
                    "(?, '2024-06-01', 9), (?, '2024-06-01', NULL), (?, '2024-06-20', 30), (?, '2024-05-01', 7), "
                    "(?, '2024-03-01', 8), (?, '2024-03-01', 6), (?, '2024-04-20', 5)",
                    {a, a, a, a, b, d, e, g});
    auto c = finca->conexion();
    const auto copia = [&] { return copiaConTotales(*c, false); };
    ASSERT_TRUE(GenerarTabla(c, 27));
    const QStringList listado = copia();
    // GenerarTabla takes the listing's code, while GeneraTabla copies the named view into the same
    // tables. The first result therefore had to be saved before this call; comparing afterwards
    // would set the view against itself.
    ASSERT_TRUE(GeneraTabla(c, "vw_ListSuplementacion"));
    EXPECT_EQ(listado, copia());
    // The comparison alone would also pass if both ways gave the same wrong rows, so the animals
    // are named: 32 is out as dried and 34 as no longer present.
    EXPECT_EQ(columna("Personalizado", "Animal"), QStringList({"31", "33", "35"}));
}

// The pasture analyses' and the rain's copies, which read the period once,
// are their template views' over dates in every stored form, a record
// without a paddock and records sharing paddock and day, the period's ends
// kept.
TEST_F(ListadosCampo, AnalisisComoLaVista)
{
    potrero(12, "Doce");
    potrero(15, "Quince");
    const char* const fechas[] = {"2024-03-05", "2024-03-05", "2024-03-01", "2024-03-31 23:30:00", " 2024-03-10",
                                  "2024/03/11", "2024-02-29", "2024-04-01", "", "2460390.5"};
    int i = 0;
    for (const char* f : fechas) {
        // The last date is bound as a number, not as text. SQLite reads a bare number as a Julian
        // day, and 2460390.5 is 21 March 2024.
        const QVariant fecha = QString::fromLatin1(f) == "2460390.5" ? QVariant(2460390.5) : QVariant(f);
        // The first two share paddock and day; 99 is no paddock.
        const QVariant idPotrero = i % 4 == 3 ? QVariant(99) : QVariant(i % 2 && i > 1 ? 15 : 12);
        // Some values are awkward on purpose: a decimal comma in a text at the third record, a
        // number stored as text, and a null. The copy has to carry them as the view does.
        finca->ejecutar("INSERT INTO HistoricoDron (IDPotrero, Fecha, Proteina, Energia, FDN, FDA, Aforo, Potasio, "
                        "Zinc, Azufre) VALUES (?, ?, ?, 6.2, 45, 30, ?, 1, '7', NULL)",
                        {idPotrero, fecha, 10 + i, i == 2 ? QVariant("2,5") : QVariant(i * 0.5)});
        finca->ejecutar("INSERT INTO Carbono (IDPotrero, Fecha, Carbono) VALUES (?, ?, ?)", {idPotrero, fecha, i * 0.25});
        // The registration keys run from {G9} down to {G0}, against the order of insertion, so an
        // order by key and an order by entry give different lists.
        finca->ejecutar("INSERT INTO Lluvias (GuidLluviaRegistro, Fecha, Cantidad) VALUES (?, ?, ?)",
                        {QStringLiteral("{G%1}").arg(9 - i), fecha, i % 3});
        ++i;
    }
    auto c = finca->conexion();
    const auto copia = [&] { return copiaConTotales(*c, false); };
    const std::pair<int, const char*> vistas[] = {
        {96, "vw_ListBromatologico"}, {102, "vw_ListMinerales"}, {103, "vw_ListAforo"}, {104, "vw_ListCarbono"},
        {77, "vw_ListLluvias"}};
    // The second period has a time in its start and slashes in its end, and the third has no
    // start. For these two nothing is asked but that the listing and the view agree.
    const std::pair<QVariant, QVariant> periodos[] = {
        {"2024-03-01", "2024-03-31"}, {"2024-03-05 08:00:00", "2024/04/30"}, {QVariant(), "2024-12-31"}};
    for (const auto& [inicial, final] : periodos)
        for (const auto& [codigo, vista] : vistas) {
            finca->ejecutar("UPDATE FechasListados SET Inicial = ?, Final = ?", {inicial, final});
            ASSERT_TRUE(GenerarTabla(c, codigo)) << codigo;
            const QStringList listado = copia();
            const qint64 filas = c->scalar("SELECT count(*) FROM Personalizado").toLongLong();
            ASSERT_TRUE(GeneraTabla(c, vista)) << vista;
            EXPECT_EQ(listado, copia()) << vista << ' ' << inicial.toString().toStdString();
            if (inicial == QVariant("2024-03-01")) {
                // Of the ten dates, 29 February and 1 April lie outside and the empty one is no
                // date. SQLite's date functions read neither the leading space nor the slashes.
                // That leaves the two of 5 March, 1 March, the 31st at 23:30 and the Julian day.
                EXPECT_EQ(filas, 5) << vista;  // the dates the engine reads, in the period
            }
        }
}

// Long lists of analyses, sorted apart from the engine, are their template
// views' too: paddock names equal but for case (one rank) or apart by an
// accent, records without a name or a paddock, a paddock's number as text,
// dates in every stored form, runs of repeated and empty values, numbers
// stored as text, and a column of too many values to make once each.
TEST_F(ListadosCampo, AnalisisLargosComoLaVista)
{
    potrero(12, "Doce");
    potrero(15, "doce");
    potrero(16, "Dóce");
    potrero(17, "Alto");
    finca->ejecutar("INSERT INTO Potreros (IDPotrero, Nombre) VALUES (18, NULL)");
    // Row numbers 0 to 1199 drive the columns through remainders. The paddock changes on each row
    // and repeats after 9; the date changes every 3 rows and repeats after 36. Protein stays the
    // same for 40 rows at a time, the yield is null for the first 60 of each 100, and the value i
    // * 0.001 is different in all 1200. Negative and positive zero alternate in the last column.
    finca->ejecutar(R"(WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1199),
fechas(k, f) AS (VALUES (0, '2024-03-05'), (1, '2024-03-01'), (2, '2024-03-31 23:30:00'), (3, ' 2024-03-10'),
                        (4, '2024/03/11'), (5, '2024-02-29'), (6, '2024-04-01'), (7, ''), (8, 2460390.5),
                        (9, '2024-03-05'), (10, NULL), (11, '2024-03-20'))
INSERT INTO HistoricoDron (IDPotrero, Fecha, Proteina, Energia, FDN, FDA, Aforo, Potasio, Fosforo, Zinc, Azufre, Boro)
SELECT CASE i % 9 WHEN 0 THEN 12 WHEN 1 THEN 15 WHEN 2 THEN 16 WHEN 3 THEN 17 WHEN 4 THEN 18 WHEN 5 THEN 99
                  WHEN 6 THEN 'x' WHEN 7 THEN '12' ELSE NULL END,
       (SELECT f FROM fechas WHERE k = (i / 3) % 12),
       10 + (i / 40) % 5, CASE WHEN i % 50 = 0 THEN '2,5' ELSE 6.2 END, 45, NULL,
       CASE WHEN i % 100 < 60 THEN NULL ELSE i % 4 * 0.5 END, 1, i * 0.001, '7', NULL,
       CASE WHEN i % 7 = 0 THEN -0.0 ELSE 0.0 END
FROM n)");
    // Copying paddock, date and yield gives the carbon listing the same awkward ids, dates and
    // runs of nulls, without a second generator to keep in step.
    finca->ejecutar("INSERT INTO Carbono (IDPotrero, Fecha, Carbono) SELECT IDPotrero, Fecha, Aforo FROM HistoricoDron");
    auto c = finca->conexion();
    // Types are compared here, unlike in the short lists, so a number handed over as text, or the
    // reverse, is a difference even when both print the same.
    const auto copia = [&] { return copiaConTotales(*c, true); };
    const std::pair<int, const char*> vistas[] = {
        {96, "vw_ListBromatologico"}, {102, "vw_ListMinerales"}, {103, "vw_ListAforo"}, {104, "vw_ListCarbono"}};
    const std::pair<QVariant, QVariant> periodos[] = {
        {"2024-03-01", "2024-03-31"}, {"2024-01-01", "2024-12-31 23:00:00"}, {QVariant(), "2024-12-31"}};
    for (const auto& [inicial, final] : periodos)
        for (const auto& [codigo, vista] : vistas) {
            finca->ejecutar("UPDATE FechasListados SET Inicial = ?, Final = ?", {inicial, final});
            ASSERT_TRUE(GenerarTabla(c, codigo)) << codigo;
            const QStringList listado = copia();
            ASSERT_TRUE(GeneraTabla(c, vista)) << vista;
            EXPECT_EQ(listado, copia()) << vista << ' ' << inicial.toString().toStdString();
            if (!inicial.isNull()) {
                // Six of the twelve stored dates fall in March as SQLite reads them, which gives
                // about 600 of the 1200 rows. The size also counts the columns of Totales, a
                // handful beside the limit. The period without a start is left out of this check.
                EXPECT_GT(listado.size(), 500) << vista;  // long enough to be sorted apart
            }
        }
}

// A source table without its value column: a short list fails in the
// copy, which reports it, and the last tables stay.
TEST_F(ListadosCampo, AnalisisSinColumnaFallanYDejanLasTablas)
{
    potrero(12, "Doce");
    finca->ejecutar("INSERT INTO Carbono (IDPotrero, Fecha, Carbono) VALUES (12, '2024-03-05', 1.5)");
    finca->ejecutar("INSERT INTO Lluvias (Fecha, Cantidad) VALUES ('2024-03-05', 4)");
    finca->ejecutar("UPDATE FechasListados SET Inicial = '2024-03-01', Final = '2024-03-31'");
    auto c = finca->conexion();
    const struct {
        int codigo;
        const char* tabla;
        const char* columnas;
    } casos[] = {
        {104, "Carbono", "IDCarbono INTEGER PRIMARY KEY, IDPotrero INTEGER, Fecha DATETIME"},
        {77, "Lluvias", "IDLluvia INTEGER PRIMARY KEY, GuidLluviaRegistro TEXT, Fecha DATETIME"}};
    QStringList informes;
    // The observer notes each failure as module and procedure, so the test can tell where it was
    // reported and how many times.
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    for (const auto& k : casos) {
        // A good run comes first, so that there are tables whose survival can be checked after the
        // failure.
        ASSERT_TRUE(GenerarTabla(c, k.codigo)) << k.codigo;
        const QStringList antes = copiaConTotales(*c, true);
        ASSERT_EQ(antes.size(), k.codigo == 104 ? 5 : 4) << k.codigo;  // one row and the totals' columns
        // The source is recreated without its value column instead of just dropped, so the failure
        // comes from the missing column and not from a missing table.
        finca->ejecutar(QStringLiteral("DROP TABLE %1").arg(k.tabla));
        finca->ejecutar(QStringLiteral("CREATE TABLE %1 (%2)").arg(k.tabla, k.columnas));
        informes.clear();
        EXPECT_FALSE(GenerarTabla(c, k.codigo)) << k.codigo;
        EXPECT_EQ(informes, QStringList{"basListados.GeneraTabla"}) << k.codigo;
        EXPECT_EQ(copiaConTotales(*c, true), antes) << k.codigo;
    }
    // The observer holds a reference to the local list above, so it must be taken off before that
    // list goes out of scope.
    ControlErrores::setObservador(nullptr);
}

TEST_F(ListadosCampo, ValoresDeActivosYSaldos)
{
    activos();
    // The page itself is not used; the run is made for the work table it leaves behind. For the
    // accounting month of March, E1 goes from 180 by 10 to 170.
    correr(85);
    EXPECT_EQ(columna("Personalizado", "ValorAnterior"), QStringList({"180"}));
    EXPECT_EQ(columna("Personalizado", "Depreciacion"), QStringList({"10"}));
    EXPECT_EQ(columna("Personalizado", "ValorFinal"), QStringList({"170"}));
    const FechasListados f = ObtenerFechasListados();
    EXPECT_EQ(f.Proyeccion, QDate(2024, 4, 1));
    EXPECT_EQ(f.Final, QDate(2024, 4, 1));
    EXPECT_EQ(f.Inicial, QDate(1950, 1, 1));
    correr(88);
    EXPECT_EQ(columna("Personalizado", "Capitalizacion"), QStringList({"10"}));
    EXPECT_EQ(columna("Personalizado", "ValorFinal"), QStringList({"60"}));
    ventanas.inicio = QDate(2024, 4, 1);
    ventanas.proyeccion = ventanas.fin = QDate(2024, 4, 30);
    correr(86);
    // The sale's figures hang together: 200 less the depreciation of 30 leaves 170, and the price
    // of 250 over that gives the margin of 80.
    for (const auto& [c, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ValorSalida", "250"}, {"ValorFinal", "170"}, {"ValorInicial", "200"}, {"Depreciacion", "30"}, {"Margen", "80"}})
        EXPECT_EQ(columna("Personalizado", c), QStringList({v})) << c;
    ventanas.inicio = QDate(2024, 1, 1);
    ventanas.proyeccion = ventanas.fin = QDate(2024, 3, 31);
    correr(97);
    EXPECT_EQ(columna("Personalizado", "ValorInicial"), QStringList({"200"}));
    EXPECT_EQ(columna("Personalizado", "ValorFinal"), QStringList({"170"}));
    // With no sale in the period, the margin is the change in value: 170 less 200.
    EXPECT_EQ(columna("Personalizado", "Margen"), QStringList({"-30"}));
    correr(98);
    EXPECT_EQ(columna("Personalizado", "FechaSalida"), QStringList({"10/04/2024"}));

    economiaFinca(*this, ventanas);
    correr(28);
    EXPECT_EQ(columna("Personalizado", "Saldo"), QStringList({"1000", "1500"}));
    correr(31);
    EXPECT_EQ(columna("Personalizado", "Saldo"), QStringList({"2500", "4000"}));
    // Listing 28 is run again because the work table holds the rows of the last listing that ran,
    // here the stock entries of 31.
    correr(28);
    // The value is stored as formatted text, with currency sign and thousands separator, while the
    // balance stays a plain number.
    EXPECT_EQ(columna("Personalizado", "Valor"), QStringList({"$1,000", "$500"}));
    EXPECT_EQ(columna("Personalizado", "Saldo"), QStringList({"1000", "1500"}));
}

// Pages of FilasPorListado rows, 13 fewer on the first: the number of
// tables and the rows of each, on the collar listing.
TEST_F(ListadosCampo, PaginasPorLongitud)
{
    animalId(1234, "Collar", true, QDate(2021, 1, 1));
    ventanas.inicio = QDate(2024, 1, 1);
    ventanas.proyeccion = ventanas.fin = QDate(2024, 12, 31);
    // Replaces the animal's positions with n new ones, an hour apart from 1 March. The largest
    // case, 95, ends on 4 March, well inside the period, so the rows listed are as many as those
    // inserted.
    auto fijos = [&](int n) {
        finca->ejecutar("DELETE FROM GraviloGps");
        for (int i = 0; i < n; ++i)
            finca->ejecutar("INSERT INTO GraviloGps (IDAnimal, FechaHora, Latitud, Longitud, Bateria) VALUES "
                            "(1234, ?, -33, -70, 90)",
                            {QDateTime(QDate(2024, 3, 1), QTime(0, 0)).addSecs(3600 * i).toString("yyyy-MM-dd HH:mm:ss")});
    };
    auto tablas = [&] {
        const QString p = correr(101);
        QList<int> filas;
        // Splitting at the table's opening tag leaves one piece per table after the first, which
        // is the page's head and is dropped. Rows are counted by their id, the animal's number
        // padded to twelve digits. The tag and the id are matched as literal text, so a change of
        // attributes in the page must be repeated here.
        for (const QString& t : p.split("<TABLE border='1' cellspacing='0' width='90%' class='tablaListado'").mid(1))
            filas << int(t.count("<TR id='Animal000000001234'"));
        return std::make_pair(filas, int(p.count("<HR Class='salto'>")));
    };
    const struct {
        int filas;
        const char* longitud;  // nullptr: no setting
        QList<int> tablas;
    } casos[] = {{0, nullptr, {}},          {41, nullptr, {41}},      {42, nullptr, {41, 1}},
                 {95, nullptr, {41, 54}},   {60, "60", {47, 13}},     {25, "10", {0, 10, 10, 5}}};
    for (const auto& c : casos) {
        // The cases share one farm, so a length set by one of them would still apply to the next
        // if it were not removed.
        if (c.longitud)
            parametro("FilasPorListado", c.longitud);
        else
            sinParametro("FilasPorListado");
        fijos(c.filas);
        const auto [filas, saltos] = tablas();
        EXPECT_EQ(filas, c.tablas) << c.filas << " " << (c.longitud ? c.longitud : "-");
        EXPECT_EQ(saltos, std::max(0, int(c.tablas.size()) - 1)) << c.filas;
    }
}

// The labours' work tables lose idlabor, the totals too, once the chosen
// labours have narrowed the rows.
TEST_F(ListadosCampo, LaboresSinIdLabor)
{
    ventanas.inicio = QDate(2024, 3, 1);
    ventanas.fin = QDate(2024, 3, 31);
    potrero(12, "Doce");
    finca->ejecutar("INSERT INTO ListaLabores (IDLabor, Descripcion) VALUES (1, 'Riego'), (2, 'Siembra')");
    finca->ejecutar("INSERT INTO Labores (IDPotrero, Detalle, Fecha, Cantidad, Valor) VALUES "
                    "(12, 1, '2024-03-04', 3, 45), (12, 2, '2024-03-05', 1, 90), (12, 2, '2024-03-06', 1, 90)");
    ventanas.labores = "'2'";
    const QString pagina = correr(25);
    for (const char* tabla : {"Personalizado", "Totales"}) {
        // The names are compared without regard to case, as SQLite treats column names, so the
        // column cannot hide behind another spelling.
        EXPECT_FALSE(finca->conexion()->columnNames(tabla).contains("idlabor", Qt::CaseInsensitive)) << tabla;
        EXPECT_EQ(finca->conexion()->columnNames(tabla).size(), 7) << tabla;
    }
    EXPECT_EQ(columna("Personalizado", "Evento"), QStringList({"Siembra", "Siembra"}));
    // The labours filter leaves the two rows of labour 2, and the page must repeat the paddock's
    // name in both.
    EXPECT_EQ(pagina.count("<TR>\r\n<TD><NOBR>Doce</NOBR></TD>"), 2);
}

// A page that cannot be completed: each writer's trap gives its own step
// (the labours' 17 after their totals, 0 on an empty page; the rainfall,
// chart-data and supplementation writers 0 always).
TEST_F(ListadosCampo, UnaPaginaQueNoSeCompletaDaElPasoDeSuEscritor)
{
    ventanas.inicio = QDate(2024, 3, 1);
    ventanas.fin = QDate(2024, 3, 31);
    potrero(12, "Doce");
    finca->ejecutar("INSERT INTO ListaLabores (IDLabor, Descripcion) VALUES (1, 'Riego')");
    finca->ejecutar("INSERT INTO Labores (IDPotrero, Detalle, Fecha, Cantidad, Valor) VALUES (12, 1, '2024-03-04', 3, 45)");
    finca->ejecutar("INSERT INTO Lluvias (Fecha, Cantidad) VALUES ('2024-03-05', 4)");
    const struct {
        int codigo;
        const char* esperado;
    } casos[] = {{25, "LaboresPotreros|17"}, {77, "ListLluvias|0"}, {78, "ListVideodata|0"},
                 {27, "Suplementacion|0"}, {28, "Ingresos|0"}, {29, "Egresos|0"}, {30, "ValorInventario|0"},
                 {31, "EntradasKardex|0"}, {32, "SalidasKardex|0"}};
    for (const auto& k : casos) {
        ASSERT_TRUE(!QFileInfo::exists(RutaInforme()) || QFile::remove(RutaInforme()));
        // A directory standing at the report's path is what keeps the page from being written,
        // since a directory cannot be opened as a file. The file of an earlier run has to go
        // first, or the directory could not be made.
        ASSERT_TRUE(QDir().mkdir(RutaInforme()));
        PasosListados(k.codigo);
        // The failure is read from the last row of the error log, by rowid, so each case sees its
        // own entry and not those of the cases before it.
        EXPECT_EQ(finca->conexion()
                      ->scalar("SELECT Procedimiento || '|' || Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")
                      .toString(),
                  k.esperado);
        // The directory must go before the next case, whose clean-up removes a file and would fail
        // on a directory.
        EXPECT_TRUE(QDir(RutaInforme()).removeRecursively());
    }
}

// Left at the handler where its page opens the work table, or gone on past
// there, each listing of the family still ends shown, over the head and
// title line written before.
TEST_F(ListadosCampo, UnListadoDejadoEnElManejadorMuestraLoEscrito)
{
    potrero(12, "Doce");
    finca->ejecutar("INSERT INTO ListaLabores (IDLabor, Descripcion) VALUES (1, 'Riego')");
    finca->ejecutar("INSERT INTO Labores (IDPotrero, Detalle, Fecha, Cantidad, Valor) VALUES (12, 1, '2024-03-04', 3, 45)");
    finca->ejecutar("INSERT INTO Lluvias (Fecha, Cantidad) VALUES ('2024-03-05', 4)");
    activos();
    for (int codigo : CodigosDeFamilia(Familia::Campo)) {
        // 26 has a writer of its own; 25's first takes the labour's column
        // off the work table, a step of the run before its page.
        if (codigo == 26 || codigo == 25)
            continue;
        // The title comes from the listing's own description, so the check follows the table of
        // listings and a code added to the family is covered without a change here.
        const auto d = DescriptorCampo(*finca->conexion(), codigo);
        ASSERT_TRUE(d.has_value()) << codigo;
        // The two answers stand for the two ways out of the handler: abort leaves the listing at
        // the failing step, ignore goes on past it.
        for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
            SCOPED_TRACE(respuesta);
            // The named work table is the one whose opening is made to fail, with the answer to
            // give at the handler. The result is then checked for the head and title that were
            // already written.
            const CorridaDejada r = correrDejada(codigo, [](int c) { return ListadoCampo(c); },
                                                 QStringLiteral("Personalizado"), respuesta);
            dejadaTrasSuCabeza(r, d->titulo, codigo);
        }
    }
}

// The chosen paddocks and labours narrow the labours' rows: those kept in
// their order, numbered 1..n as a copy of the table numbers them, the page
// the same; a labour written as the engine's placeholder alike.
TEST_F(ListadosCampo, LaboresFiltradasEnOrden)
{
    ventanas.inicio = QDate(2024, 3, 1);
    ventanas.fin = QDate(2024, 3, 31);
    potrero(12, "Doce");
    potrero(15, "Quince");
    finca->ejecutar("INSERT INTO ListaLabores (IDLabor, Descripcion) VALUES (1, 'Riego'), (2, 'Siembra'), "
                    "(3, 'Calculado')");
    // The rows are entered out of order. The list comes out by paddock and then by date, so Doce
    // runs from 4 to 7 March before Quince starts with 2 March. One labour has no type, and one
    // has type 3, named Calculado; both appear as "-".
    finca->ejecutar("INSERT INTO Labores (IDPotrero, Detalle, Fecha, Cantidad, Valor) VALUES "
                    "(15, 1, '2024-03-02', 2, 30), (12, 2, '2024-03-05', 1, 90), (12, 1, '2024-03-04', 3, 45), "
                    "(15, 2, '2024-03-03', 4, 10), (12, NULL, '2024-03-06', 5, 5), (12, 3, '2024-03-07', 6, 6)");
    const struct {
        const char* potreros;
        const char* labores;
        QStringList filas;  // paddock:labour:quantity, in the table's order
    } casos[] = {
        {"", "", {"Doce:Riego:3", "Doce:Siembra:1", "Doce:-:5", "Doce:-:6", "Quince:Riego:2", "Quince:Siembra:4"}},
        {"", "'2'", {"Doce:Siembra:1", "Quince:Siembra:4"}},
        {"'15'", "", {"Quince:Riego:2", "Quince:Siembra:4"}},
        {"'12'", "'1', '3'", {"Doce:Riego:3", "Doce:-:6"}},
        {"'12'", "'3'", {"Doce:-:6"}},
    };
    auto c = finca->conexion();
    for (const auto& k : casos) {
        ventanas.potreros = k.potreros;
        ventanas.labores = k.labores;
        const QString pagina = correr(25);
        QStringList filas;
        // Joining with || gives NULL if one part is null, and the row would then read as empty.
        // The "-" in the expected rows is therefore text that the work table really holds.
        db::Statement st = c->prepare("SELECT rowid, Potrero || ':' || Evento || ':' || Cant FROM Personalizado ORDER BY rowid");
        for (qint64 n = 1; st.next(); ++n) {
            EXPECT_EQ(st.value(0).toLongLong(), n) << k.potreros << k.labores;
            filas << st.value(1).toString();
        }
        EXPECT_EQ(filas, k.filas) << k.potreros << k.labores;
        for (const char* tabla : {"Personalizado", "Totales"})
            EXPECT_EQ(c->columnNames(tabla),
                      QStringList({"idpotrero", "Potrero", "Fecha", "Evento", "Cant", "Unidad", "ValorLabor"}))
                << tabla;
        // Whatever the narrowing needs along the way must be gone by the end: no temporary table
        // may stay on the connection, which the next case uses again.
        EXPECT_EQ(c->scalar("SELECT count(*) FROM sqlite_temp_master WHERE type = 'table'").toLongLong(), 0);
        EXPECT_EQ(int(pagina.count("<TR>\r\n<TD><NOBR>")), int(k.filas.size())) << k.potreros << k.labores;
    }
}

// A column dropped from a work table: the other columns keep their
// declared types, the rows their values as stored and their order (the
// keys numbered again, as a copy numbers them), the table its own name in
// the catalogue; an empty table alike. A table without the column is the
// failure the statement's would be: it goes to the central handler under
// the writer's name, and the table stays.
TEST_F(ListadosCampo, QuitarColumnaGuardaFilasYTipos)
{
    auto c = finca->conexion();
    // Shows each value with its storage class and as an SQL literal, so that the number 7, the
    // text '7' and a blob stay apart in the comparison.
    auto filas = [&](const char* tabla) {
        QStringList r;
        db::Statement st = c->prepare(QStringLiteral("SELECT rowid, typeof(a) || ':' || quote(a), "
                                                     "typeof(d) || ':' || quote(d) FROM %1 ORDER BY rowid").arg(tabla));
        while (st.next())
            r << st.value(0).toString() + '|' + st.value(1).toString() + '|' + st.value(2).toString();
        return r;
    };
    auto esquema = [&](const char* tabla) {
        return c->scalar("SELECT sql FROM sqlite_master WHERE name = ?", {QString::fromLatin1(tabla)}).toString();
    };
    finca->ejecutar("CREATE TABLE Datos (a, idlabor INTEGER, d TEXT (255))");
    // The keys are entered as 4, 9, 2, 7. In key order the rows are those of 2, 4, 7 and 9, which
    // become 1 to 4. Column a has no declared type and keeps an integer, a real, a text and a blob
    // as they are; d is declared TEXT, so the 5 is already stored as '5' here.
    finca->ejecutar("INSERT INTO Datos (rowid, a, idlabor, d) VALUES (4, 2.5, 1, 'x'), (9, x'00ff', 2, NULL), "
                    "(2, 7, 3, '01'), (7, 'texto', 4, 5)");
    // The column is spelled IDLabor here and asked for as idlabor below, so the match must not
    // depend on case.
    finca->ejecutar("CREATE TABLE Vacia (a DOUBLE, IDLabor INTEGER, d TEXT (50))");
    finca->ejecutar("CREATE TABLE Otra (a, d)");
    finca->ejecutar("INSERT INTO Otra (rowid, a, d) VALUES (5, 1, 'y')");
    ASSERT_TRUE(QuitarColumna(c, "Datos", "idlabor", "LaboresPotreros"));
    ASSERT_TRUE(QuitarColumna(c, "Vacia", "idlabor", "LaboresPotreros"));
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    // The result is left unchecked on purpose of the test's subject: what matters is the report
    // collected by the observer and the table left behind.
    QuitarColumna(c, "Otra", "idlabor", "LaboresPotreros");
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, QStringList({"basListados.LaboresPotreros"}));
    EXPECT_EQ(filas("Datos"), QStringList({"1|integer:7|text:'01'", "2|real:2.5|text:'x'", "3|text:'texto'|text:'5'",
                                           "4|blob:X'00FF'|null:NULL"}));
    // The rebuilt table has its names in quotes, and its types are written as they were declared,
    // TEXT (255) with the length; a column declared without a type stays without one.
    EXPECT_EQ(esquema("Datos"), "CREATE TABLE \"Datos\" (\"a\", \"d\" TEXT (255))");
    EXPECT_EQ(esquema("Vacia"), "CREATE TABLE \"Vacia\" (\"a\" DOUBLE, \"d\" TEXT (50))");
    EXPECT_TRUE(filas("Vacia").isEmpty());
    // The definition is still the text it was created with, without quotes, and the row keeps its
    // key 5. Both show that the table was not rebuilt when the column could not be found.
    EXPECT_EQ(esquema("Otra"), "CREATE TABLE Otra (a, d)");
    EXPECT_EQ(filas("Otra"), QStringList({"5|integer:1|text:'y'"}));
    EXPECT_EQ(c->scalar("SELECT count(*) FROM sqlite_temp_master WHERE name = 'FilasSinColumna'").toLongLong(), 0);
}

}  // namespace
