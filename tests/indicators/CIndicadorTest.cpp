#include "indicators/CIndicador.h"
#include "indicators/IndicadoresTablero.h"
#include "utilities/basReportes.h"

#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using S = CIndicador::Seleccion;

QDate d(int m, int dia, int a = 2024) { return QDate(a, m, dia); }

class Indicador : public fincaprueba::FincaRegistros {
protected:
    db::Connection& c() { return *finca->conexion(); }
    CIndicador calc(S s = S::Todos) { return CIndicador(c(), s); }

    // An adult female: born 2018 on the farm, first calving on `parto`.
    void vaca(qint32 id, const QDate& parto = d(6, 1, 2023))
    {
        animal(id, true);
        sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha, IDMotivoEntrada) VALUES (?, ?, 1)"),
            {id, d(1, 1, 2018)});
        if (parto.isValid())
            FincaRegistros::parto(id, 1, parto);
    }
    void control(qint32 id, const QDate& fecha, double litros, bool primero)
    {
        sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (?, ?, ?, ?)"),
            {id, fecha, litros, primero ? -1 : 0});
    }
    void secado(qint32 id, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)"), {id, fecha});
    }
    void salida(qint32 id, const QDate& fecha, int motivo = 1)
    {
        sql(QStringLiteral("UPDATE Animales SET FechaDeSalida = ?, Presente = 0 WHERE IDAnimal = ?"), {fecha, id});
        sql(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (?, ?, ?)"),
            {id, fecha, motivo});
    }
    void destete(qint32 id, const QDate& fecha)
    {
        sql(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)"), {id, fecha});
        sql(QStringLiteral("UPDATE Animales SET FechaDestete = ? WHERE IDAnimal = ?"), {fecha, id});
    }
};

TEST_F(Indicador, InventarioCuentaLosDiasDeAdultaDentroDelPeriodo)
{
    vaca(1, d(1, 1, 2023));                 // adult all period: 10 days
    vaca(2, d(1, 1, 2023));                 // entered 5 Mar: 5
    sql(QStringLiteral("UPDATE Animales SET FechaIngresoGranja = ? WHERE IDAnimal = 2"), {d(3, 5)});
    vaca(3, d(3, 5));                       // first calving 5 Mar: 5
    vaca(4, d(1, 1, 2023));                 // left 7 Mar: 7
    salida(4, d(3, 7));
    vaca(5, QDate());                       // never calved: 0
    EXPECT_EQ(calc().ObtenerInventarioPromedioVacasPeriodo(d(3, 1), d(3, 10)), 3);  // 27 / 10
    EXPECT_EQ(calc(S::Presentes).ObtenerInventarioPromedioVacasPeriodo(d(3, 1), d(3, 10)), 2);  // 20 / 10
    EXPECT_EQ(calc().ObtenerInventarioPromedioVacasPeriodo(d(3, 10), d(3, 9)), 0);  // no days

    // The dated selection counts only the days of its intervals.
    sql(QStringLiteral("CREATE TABLE IncluidosDinamicos (IDAnimal INTEGER, FechaInicio DATETIME, FechaFin DATETIME)"));
    sql(QStringLiteral("INSERT INTO IncluidosDinamicos VALUES (1, ?, ?), (1, ?, ?)"), {d(3, 1), d(3, 4), d(3, 3), d(3, 6)});
    EXPECT_EQ(calc(S::IncluidosDinamicos).ObtenerInventarioPromedioVacasPeriodo(d(3, 1), d(3, 2)), 1);
}

// Each operation traps its failures under its own name: a period without
// days is a division by zero whose number reads 0; a result the handler
// leaves is none, which fails the caller; going on gives an empty one.
TEST_F(Indicador, CadaOperacionAtrapaSusFallasConSuNombre)
{
    vaca(1, d(1, 1, 2023));
    {
        TrampaEscuchada t({Dialogos::vbIgnore, Dialogos::vbAbort}, true);
        EXPECT_EQ(calc().ObtenerInventarioPromedioVacasPeriodo(d(3, 10), d(3, 9)), 0);
        EXPECT_EQ(calc().ObtenerVacasProduccion(d(3, 10), d(3, 9)), 0);
        EXPECT_EQ(t.atrapados, QStringList({"11 CIndicador.ObtenerInventarioPromedioVacasPeriodo",
                                            "11 CIndicador.ObtenerVacasProduccion"}));
    }
    secado(1, d(3, 5));
    sql(QStringLiteral("ALTER TABLE ControlLechero RENAME TO ControlLecheroAparte"));
    {
        TrampaEscuchada t({Dialogos::vbRetry, Dialogos::vbIgnore});
        const CDatoRepresentativoLact r = calc().ObtenerDatosRepresentativosLactanciaTerminadaEntreFechas(d(3, 1), d(3, 10));
        EXPECT_EQ(r.NumeroSecados, 1);  // counted before the failing step, kept past it
        EXPECT_EQ(r.DuracionPromedioLactancia, 0);
        EXPECT_EQ(t.atrapados, QStringList(2, "CIndicador.ObtenerDatosRepresentativosLactanciaTerminadaEntreFechas"));
    }
    {
        TrampaEscuchada t({Dialogos::vbAbort});
        try {
            calc().ObtenerDatosRepresentativosLactanciaTerminadaEntreFechas(d(3, 1), d(3, 10));
            ADD_FAILURE() << "a result left by the handler is none";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, 91);
        }
        EXPECT_EQ(t.atrapados, QStringList({"CIndicador.ObtenerDatosRepresentativosLactanciaTerminadaEntreFechas"}));
    }
}

// Going on past a failing step runs the operation's next steps: a failed
// read of the dry-offs leaves the female in milk over the whole period.
TEST_F(Indicador, PasadoUnPasoFallidoLaOperacionSigue)
{
    vaca(1, d(1, 1, 2023));
    control(1, d(2, 1), 5, true);
    secado(1, d(2, 20));
    EXPECT_EQ(calc().ObtenerVacasProduccion(d(3, 1), d(3, 10)), 0);
    sql(QStringLiteral("ALTER TABLE Secado RENAME TO SecadoAparte"));
    TrampaEscuchada t({Dialogos::vbIgnore});
    EXPECT_EQ(calc().ObtenerVacasProduccion(d(3, 1), d(3, 10)), 1);
    EXPECT_EQ(t.atrapados, QStringList({"CIndicador.ObtenerVacasProduccion"}));
    EXPECT_TRUE(t.dialogos.colasVacias());
}

// A female with no day to count her from (no farm entry, entry row or
// birth) goes to the handler and adds nothing; leaving gives no figure.
TEST_F(Indicador, UnaHembraSinFechaDeEntradaVaAlManejadorYNoCuenta)
{
    vaca(1, d(1, 1, 2023));
    vaca(2, d(1, 1, 2023));
    sql(QStringLiteral("UPDATE Animales SET Nacimiento = NULL WHERE IDAnimal = 2"));
    sql(QStringLiteral("DELETE FROM EntradaAnimales WHERE IDAnimal = 2"));
    {
        TrampaEscuchada t({Dialogos::vbIgnore}, true);
        EXPECT_EQ(calc().ObtenerInventarioPromedioVacasPeriodo(d(3, 1), d(3, 10)), 1);
        EXPECT_EQ(t.atrapados, QStringList({"94 CIndicador.ObtenerInventarioPromedioVacasPeriodo"}));
        EXPECT_TRUE(t.dialogos.colasVacias());
    }
    TrampaEscuchada t({Dialogos::vbAbort});
    EXPECT_EQ(calc().ObtenerInventarioPromedioVacasPeriodo(d(3, 1), d(3, 10)), 0);
}

// A lactation starts no earlier than the female's first entry; one whose
// female has no entry row goes to the handler, once per lactation: going on
// counts her from her stay's start, leaving gives no figure.
TEST_F(Indicador, UnaLactanciaSinEntradaVaAlManejadorPorCadaUna)
{
    vaca(1);
    vaca(2);
    sql(QStringLiteral("UPDATE EntradaAnimales SET Fecha = ? WHERE IDAnimal = 2"), {d(3, 10)});
    vaca(3);
    sql(QStringLiteral("DELETE FROM EntradaAnimales WHERE IDAnimal = 3"));
    control(1, d(3, 1), 5, true);
    control(2, d(3, 1), 5, true);  // entered on the period's last day: 1 day of 2
    control(3, d(3, 1), 5, true);
    control(3, d(3, 8), 5, true);
    {
        TrampaEscuchada t({Dialogos::vbIgnore, Dialogos::vbIgnore}, true);
        EXPECT_EQ(calc().ObtenerVacasProduccion(d(3, 9), d(3, 10)), 2);  // (2 + 1 + 2) / 2, halves to even
        EXPECT_EQ(t.atrapados, QStringList(2, "94 CIndicador.ObtenerVacasProduccion"));
        EXPECT_TRUE(t.dialogos.colasVacias());
    }
    TrampaEscuchada t({Dialogos::vbAbort});
    EXPECT_EQ(calc().ObtenerVacasProduccion(d(3, 9), d(3, 10)), 0);
    EXPECT_EQ(t.atrapados, QStringList({"CIndicador.ObtenerVacasProduccion"}));
}

TEST_F(Indicador, EnProduccionCadaDiaUnaVezYRendimientoDelUltimoControl)
{
    for (int id = 1; id <= 4; ++id)
        vaca(id);
    control(1, d(3, 1), 5, true);
    control(1, d(3, 8), 2, true);  // a second opening row: her days count once
    control(2, d(3, 2), 3, true);
    control(3, d(3, 3), 4, true);
    control(4, d(10, 1, 2023), 1, true);
    secado(4, d(2, 1));
    EXPECT_EQ(calc().ObtenerVacasProduccion(d(3, 9), d(3, 10)), 3);
    EXPECT_DOUBLE_EQ(calc().ObtenerPromedioUltimoControl(), 2.5);
    EXPECT_EQ(calc().ObtenerProduccionPromedioVacaDia(), 2);  // halves to even

    IndicadoresTablero::CalculoTablero t(c(), d(3, 10));
    EXPECT_EQ(t.Valor(QStringLiteral("INVVL")), 4.0);
    EXPECT_EQ(t.Valor(QStringLiteral("PVP")), 75.0);
    EXPECT_EQ(t.Valor(QStringLiteral("LTD")), 6.0);  // 3 in milk × 2 litres
    EXPECT_EQ(t.Valor(QStringLiteral("XX")), std::nullopt);
}

// A dry-off on the day a lactation opens ends it only when a calving comes
// after; with none to come her milking runs to a later dry-off, her exit or
// the period's end.
TEST_F(Indicador, UnSecadoDelDiaDeApertura)
{
    vaca(1);  // no later dry-off: 2 to 5 March
    control(1, d(3, 1), 5, true);
    secado(1, d(3, 1));
    vaca(2);  // calving to come: nothing
    control(2, d(3, 1), 5, true);
    secado(2, d(3, 1));
    parto(2, 2, d(3, 20));
    vaca(3);  // dried again on 3 March: 2 and 3 March
    control(3, d(3, 1), 5, true);
    secado(3, d(3, 1));
    secado(3, d(3, 3));
    EXPECT_EQ(calc().ObtenerVacasProduccion(d(3, 1), d(3, 5)), 1);  // (4 + 0 + 2) / 5
}

// The latest recording day takes every row of that day: two milkings
// stamped with their hours, or a bare date beside a stamped one.
TEST_F(Indicador, RendimientoDelUltimoControlTomaTodoElDia)
{
    vaca(1);
    vaca(2);
    control(1, d(3, 30), 20, true);
    sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (1, '2024-03-31 06:00:00', 10, 0), "
                       "(1, '2024-03-31 18:00:00', 6, 0), (2, '2024-03-31 10:00:00', 10, 0)"));
    control(2, d(3, 31), 4, false);
    EXPECT_DOUBLE_EQ(calc().ObtenerPromedioUltimoControl(), 7.5);  // (10 + 6 + 10 + 4) / 4
    EXPECT_EQ(calc().ObtenerProduccionPromedioVacaDia(), 8);
}

TEST_F(Indicador, LactanciaTerminadaPorTrapeciosYSecadosDelPeriodo)
{
    vaca(1, d(12, 20, 2023));
    control(1, d(1, 1), 2, true);
    control(1, d(1, 11), 4, false);
    control(1, d(1, 21), 6, false);
    secado(1, d(1, 21));
    vaca(2);
    secado(2, d(1, 15));  // no first recording: counted, no length
    const CDatoRepresentativoLact r = calc().ObtenerDatosRepresentativosLactanciaTerminadaEntreFechas(d(1, 1), d(1, 31));
    EXPECT_EQ(r.NumeroSecados, 2);
    EXPECT_DOUBLE_EQ(r.TotalPromedioLitros, 80.0);
    EXPECT_DOUBLE_EQ(r.TotalPromedioLitros305, 80.0);
    EXPECT_DOUBLE_EQ(r.DuracionPromedioLactancia, 20.0);
    EXPECT_DOUBLE_EQ(r.LitrosVacaDia, 4.0);
    // The first day bounds nothing: each female's latest dry-off up to the
    // last day counts, as the lactation it ends is the one measured.
    const CDatoRepresentativoLact despues =
        calc().ObtenerDatosRepresentativosLactanciaTerminadaEntreFechas(d(2, 1), d(2, 10));
    EXPECT_EQ(despues.NumeroSecados, 2);
    EXPECT_DOUBLE_EQ(despues.DuracionPromedioLactancia, 20.0);
    const CDatoRepresentativoLact antes =
        calc().ObtenerDatosRepresentativosLactanciaTerminadaEntreFechas(d(1, 1), d(1, 16));
    EXPECT_EQ(antes.NumeroSecados, 1);
}

TEST_F(Indicador, LitrosVacaDiaRedondeaLaMitadComoSeEscribe)
{
    // 57 litres over 200 days: 0.285 is held a hair below the half.
    vaca(1);
    control(1, d(1, 1), 0, true);
    control(1, d(1, 2), 57, false);
    control(1, d(1, 3), 0, false);
    secado(1, d(1, 1).addDays(200));
    const CDatoRepresentativoLact r = calc().ObtenerDatosRepresentativosLactanciaTerminadaEntreFechas(d(1, 1), d(12, 31));
    EXPECT_DOUBLE_EQ(r.TotalPromedioLitros, 57.0);
    EXPECT_DOUBLE_EQ(r.DuracionPromedioLactancia, 200.0);
    EXPECT_DOUBLE_EQ(r.LitrosVacaDia, 0.29);
}

// The dashboard's lactating females are those in milk alone, whatever
// lactation state a report's filter left in Filtro: a dry ewe is not one.
TEST_F(Indicador, LasLactantesDelTableroSinOtroEstadoDelFiltro)
{
    vaca(1, d(1, 1));
    vaca(2, d(1, 1));
    secado(2, d(2, 1));
    basReportes::AgregarCriterio(c(), QStringLiteral("Produccion"), QStringLiteral("Lactante/Seca"), QStringLiteral("Seca"), 1);
    IndicadoresTablero::CalculoTablero t(c(), d(3, 10));
    EXPECT_EQ(t.Valor(QStringLiteral("PVPA")), 0.5);
}

TEST_F(Indicador, PrenezDeLasAdultasPresentes)
{
    for (int id = 1; id <= 10; ++id)
        vaca(id);
    for (int id = 1; id <= 4; ++id)
        palpacion(id, d(2, 1), 60);
    for (int vez = 0; vez < 2; ++vez) {  // a second call does not double
        const CDatoRepresentativoPrenez p = calc(S::Presentes).ObtenerDatoRepresentativoPrenezVacas();
        EXPECT_EQ(p.NumeroVacasPrenadas, 4);
        EXPECT_EQ(p.NumeroVacasVacias, 6);
        EXPECT_DOUBLE_EQ(p.PorcentajeVacasPrenadas, 40.0);
    }
}

TEST_F(Indicador, EdadYPesoAlDesteteEnMediana)
{
    struct Caso {
        int mes;
        std::vector<int> edades;
        qint64 esperada;
    };
    const std::vector<Caso> casos = {{1, {90, 92, 95}, 92}, {2, {90, 95}, 92}, {3, {90, 97}, 94}};
    qint32 id = 1;
    for (const Caso& k : casos)
        for (int edad : k.edades) {
            animal(id, true, d(k.mes, 10).addDays(-edad));
            destete(id, d(k.mes, 10));
            ++id;
        }
    // Weighings within eight days of the weaning only.
    pesaje(1, d(1, 1), 30);
    pesaje(1, d(1, 18), 20);
    for (const Caso& k : casos) {
        const CDatoRepresentativoDestete r = calc().ObtenerDatosDestete(d(k.mes, 1), d(k.mes, 28), -1);
        EXPECT_EQ(r.EdadDestete, k.esperada) << k.mes;
    }
    EXPECT_DOUBLE_EQ(calc().ObtenerDatosDestete(d(1, 1), d(1, 31), -1).PesoDestete, 20.0);
    EXPECT_EQ(calc().ObtenerDatosDestete(d(1, 1), d(1, 31), 0).EdadDestete, 0);  // no males

    // A weaned lamb without a birth date: the handler is told; going on
    // leaves her age out and keeps her weight, leaving gives no result.
    sql(QStringLiteral("UPDATE Animales SET Nacimiento = NULL WHERE IDAnimal = 1"));
    {
        TrampaEscuchada t({Dialogos::vbIgnore}, true);
        const CDatoRepresentativoDestete r = calc().ObtenerDatosDestete(d(1, 1), d(1, 31), -1);
        EXPECT_EQ(r.EdadDestete, 94);  // the median of 92 and 95, halves to even
        EXPECT_DOUBLE_EQ(r.PesoDestete, 20.0);
        EXPECT_EQ(t.atrapados, QStringList({"94 CIndicador.ObtenerDatosDestete"}));
    }
    {
        TrampaEscuchada t({Dialogos::vbAbort});
        EXPECT_THROW(calc().ObtenerDatosDestete(d(1, 1), d(1, 31), -1), db::Error);
        EXPECT_EQ(t.atrapados.size(), 1);
    }
}

TEST_F(Indicador, ConcepcionPorClasesDeDiasDesdeElParto)
{
    const QDate parido = d(1, 1, 2023);
    const std::vector<std::pair<int, size_t>> casos = {{30, 0}, {31, 1}, {241, 8}};
    qint32 id = 1;
    for (const auto& [dias, clase] : casos) {
        vaca(id, parido);
        palpacion(id, parido.addDays(dias + 40), 40);
        ++id;
    }
    animal(9, true);  // never calved: not counted here
    palpacion(9, d(3, 1, 2023), 40);
    const CDatoRepresentativoConcep r = calc().ObtenerDatoRepresentativoConcepcion(parido, d(12, 31, 2023));
    EXPECT_EQ(r.TotalVacasPrenadas, 3);
    for (const auto& [dias, clase] : casos)
        EXPECT_EQ(r.VacasPrenadas[clase], 1) << dias;
    EXPECT_DOUBLE_EQ(r.IntervaloPartoConcepcion, 31.0);
    EXPECT_GT(calc().ObtenerEdadConcepcionNovillas(parido, d(12, 31, 2023)), 0.0);
}

TEST_F(Indicador, PorcentajesEnterosDePatologias)
{
    struct Caso {
        qint64 parte, todo;
        int decimales;
        qint64 esperado;
    };
    for (const Caso& k : std::vector<Caso>{{1, 3, 1, 33}, {1, 8, 1, 12}, {3, 8, 1, 38}, {1, 6, 2, 17},
                                           {400, 1, 1, 40000}, {1, 0, 1, 0}})
        EXPECT_EQ(CIndicador::PorcentajeEntero(k.parte, k.todo, k.decimales), k.esperado) << k.parte << "/" << k.todo;

    // Three maiden calvings and one maiden abortion; eight ewe calvings, one
    // ewe abortion and one stillbirth.
    for (int id = 1; id <= 3; ++id) {
        animal(id, true);
        parto(id, 1, d(3, 5));
    }
    animal(4, true);
    sql(QStringLiteral("INSERT INTO Abortos (IDAnimal, Fecha) VALUES (4, ?)"), {d(3, 6)});
    for (int id = 10; id < 18; ++id) {
        vaca(id, d(1, 1, 2023));
        parto(id, 2, d(3, 8));
    }
    sql(QStringLiteral("INSERT INTO Abortos (IDAnimal, Fecha) VALUES (10, ?)"), {d(3, 9)});
    sql(QStringLiteral("INSERT INTO Curativa (IDAnimal, Fecha, IDDiagnostico) VALUES (11, ?, 21)"), {d(3, 8)});
    const CDatoRepresentativoPatologia p = calc().ObtenerDatosRepresentativosPatologias(d(3, 1), d(3, 31));
    EXPECT_EQ(p.PorcentajeAbortosNovillas, 33);
    EXPECT_EQ(p.PorcentajeAbortosVacas, 12);
    EXPECT_EQ(p.PorcentajeTotalAbortos, 18);
    EXPECT_EQ(p.NumeroMortinatosVacas, 1);
    EXPECT_EQ(p.PorcentajeTotalMortinatos, 9);
}

TEST_F(Indicador, DescartePorSexoEtapaYMotivo)
{
    // Age limits of the template: 3, 6 and 12 months.
    using E = CDatoRepresentativoDescarte::Etapa;
    animal(1, true, d(1, 5));  // unweaned, two months, sold
    salida(1, d(3, 10));
    animal(2, true, d(1, 5));  // weaned, two months, sold
    destete(2, d(2, 20));
    salida(2, d(3, 10));
    animal(3, true, d(1, 5, 2023));  // fourteen months, dead
    destete(3, d(3, 1, 2023));
    salida(3, d(3, 10), 2);
    animal(4, false, d(3, 5, 2023));  // twelve months, not a breeder
    destete(4, d(5, 1, 2023));
    salida(4, d(3, 10));
    animal(5, false, d(3, 5, 2023));  // twelve months, a breeder
    destete(5, d(5, 1, 2023));
    sql(QStringLiteral("UPDATE Animales SET Rep = -1 WHERE IDAnimal = 5"));
    salida(5, d(3, 10));
    const CDatoRepresentativoDescarte r = calc().ObtenerDatoRepresentativoDescarte(d(3, 1), d(3, 31));
    EXPECT_EQ(r.de(true, false, E::Lactantes).numero, 1);
    EXPECT_EQ(r.de(true, false, E::Lactantes).totalEdad, 2);
    EXPECT_EQ(r.de(true, false, E::Crecimiento1).numero, 1);
    EXPECT_EQ(r.de(true, true, E::Finalizacion).numero, 1);
    EXPECT_EQ(r.de(true, true, E::Finalizacion).totalEdad, 14);
    EXPECT_EQ(r.de(false, false, E::Finalizacion).numero, 1);
    EXPECT_EQ(r.de(false, false, E::Adulto).numero, 1);
}

// The age counts months only (31 January to 1 March is two), and an exit of
// an animal whose sex is not -1 (female) or 0 (male) is in no group.
TEST_F(Indicador, DescarteCuentaMesesDeCalendarioYSinSexoNoCuenta)
{
    using E = CDatoRepresentativoDescarte::Etapa;
    animal(1, true, d(1, 31));
    salida(1, d(3, 1));
    qint32 id = 2;
    for (const QVariant& sexo : {QVariant(), QVariant(1), QVariant(5), QVariant(QStringLiteral(""))}) {
        animal(id, false, d(1, 31));
        sql(QStringLiteral("UPDATE Animales SET Sexo = ? WHERE IDAnimal = ?"), {sexo, id});
        salida(id++, d(3, 1));
    }
    const CDatoRepresentativoDescarte r = calc().ObtenerDatoRepresentativoDescarte(d(3, 1), d(3, 31));
    EXPECT_EQ(r.de(true, false, E::Lactantes).numero, 1);
    EXPECT_EQ(r.de(true, false, E::Lactantes).totalEdad, 2);
    qint64 total = 0;
    for (const auto& sexo : r.grupos)
        for (const auto& causa : sexo)
            for (const auto& g : causa)
                total += g.numero;
    EXPECT_EQ(total, 1);
}

// Without an exit reason named "Muerte" the death reason is 0: only the
// exits of reason 0 are deaths, an exit without a reason is an exit.
TEST_F(Indicador, DescarteSinMotivoMuerteLaMuerteEsElMotivoCero)
{
    using E = CDatoRepresentativoDescarte::Etapa;
    sql(QStringLiteral("UPDATE ListaMotivosSalida SET NombreMotivo = 'Fallecida' WHERE NombreMotivo = 'Muerte'"));
    const QVariantList motivos{0, QVariant(), 1};
    for (int i = 0; i < motivos.size(); ++i) {
        animal(i + 1, false, d(1, 5, 2020));
        salida(i + 1, d(3, 10));
        sql(QStringLiteral("UPDATE SalidaAnimales SET IDMotivoSalida = ? WHERE IDAnimal = ?"), {motivos[i], i + 1});
    }
    const CDatoRepresentativoDescarte r = calc().ObtenerDatoRepresentativoDescarte(d(3, 1), d(3, 31));
    EXPECT_EQ(r.de(false, true, E::Finalizacion).numero, 1);
    EXPECT_EQ(r.de(false, false, E::Finalizacion).numero, 2);
}

// An adult female is one with a calving number, dated or not; a row of
// calving number 0 stands for no calving, whatever date it carries.
TEST_F(Indicador, DescarteAdultaPorSuNumeroDeParto)
{
    using E = CDatoRepresentativoDescarte::Etapa;
    animal(1, true, d(1, 5, 2020));
    sql(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 2, NULL)"));
    salida(1, d(3, 10));
    animal(2, true, d(1, 5, 2020));
    sql(QStringLiteral("UPDATE Partos SET Fecha = ? WHERE IDAnimal = 2 AND IDParto = 0"), {d(1, 1, 2023)});
    salida(2, d(3, 10), 2);  // dead
    const CDatoRepresentativoDescarte r = calc().ObtenerDatoRepresentativoDescarte(d(3, 1), d(3, 31));
    EXPECT_EQ(r.de(true, false, E::Adulto).numero, 1);
    EXPECT_EQ(r.de(true, true, E::Finalizacion).numero, 1);
}

TEST_F(Indicador, MercadoDeLecheYAforoPorHectarea)
{
    const std::vector<std::pair<double, double>> ventas = {{10, 2}, {40, 3}, {20, 2}, {30, 3}};
    int dia = 1;
    for (const auto& [ufc, promedio] : ventas)
        sql(QStringLiteral("INSERT INTO Mercado (Fecha, UFC, PromedioTotal) VALUES (?, ?, ?)"), {d(3, dia++), ufc, promedio});
    const CDatoRepresentativoMercLeche m = calc().ObtenerDatosMercadoLeche(d(3, 1), d(3, 31));
    EXPECT_DOUBLE_EQ(m.UFC, 25.0);
    EXPECT_EQ(m.PromedioTotal, 2);  // 2.5, halves to even
    EXPECT_DOUBLE_EQ(m.CCSS, 0.0);  // empty in every sale

    sql(QStringLiteral("INSERT INTO AnalisisAforo (Fecha, AreaFinca, CapacidadCarga, Aforo) VALUES (?, 20000, 3, 7)"),
        {d(3, 5)});
    EXPECT_DOUBLE_EQ(calc().ObtenerDatosRepresentativosAnalisisAforoPromedio(d(3, 1), d(3, 31)).CapacidadCarga, 1.5);
    EXPECT_DOUBLE_EQ(calc().ObtenerDatosRepresentativosAnalisisAforoUltimo(d(3, 31)).CapacidadCarga, 1.5);
    EXPECT_DOUBLE_EQ(calc().ObtenerDatosRepresentativosAnalisisAforoUltimo(d(3, 1)).CapacidadCarga, 0.0);
}

// A code's pattern rounds the value as it is written: a half that the double
// holds a hair below still goes away from zero; a zero is never "-0".
TEST(PatronTablero, LaMitadEscritaSeRedondeaHaciaAfuera)
{
    struct Caso {
        double valor;
        int decimales;
        double esperado;
    };
    for (const Caso& k : {Caso{0.285, 2, 0.29}, Caso{1.005, 2, 1.01}, Caso{28.45, 1, 28.5}, Caso{-0.285, 2, -0.29},
                          Caso{57.0 / 200, 2, 0.29}, Caso{0.85, 2, 0.85}, Caso{0.004, 2, 0}, Caso{12.34, 1, 12.3}}) {
        EXPECT_DOUBLE_EQ(IndicadoresTablero::Redondear(k.valor, k.decimales), k.esperado) << k.valor;
    }
    EXPECT_FALSE(std::signbit(IndicadoresTablero::Redondear(-0.004, 2)));
}

TEST_F(Indicador, CatalogoDeLasTreintaYSeisSiglas)
{
    EXPECT_EQ(IndicadoresTablero::ObtenerIndicadoresDashboard(),
              QStringLiteral("23, 25, 28, 45, 47, 48, 76, 77, 106, 115, 134, 136, 149, 150, 153, 154, 156, 157, 158, "
                             "159, 161, 168, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185"));
    // The template holds each number with its code, and every code has a value rule.
    IndicadoresTablero::CalculoTablero t(c(), d(3, 10));
    for (const auto& i : IndicadoresTablero::Catalogo()) {
        EXPECT_EQ(uno(QStringLiteral("SELECT Sigla FROM ListaIndicadorMultifinca WHERE IDListaIndicadorMultifinca = ?"),
                      {i.id})
                      .toString(),
                  QLatin1String(i.sigla));
        const QString sigla = QLatin1String(i.sigla);
        if (sigla != u"PVPRC" && sigla != u"PVPA" && sigla != u"TD") {  // no herd: nothing stored
            EXPECT_TRUE(t.Valor(sigla).has_value()) << i.sigla;
        }
    }
}

}  // namespace

namespace {

// Each analysis record carries every column of its family; the latest is
// the analysis on the latest date, all 0 when that analysis has no feed row
// 1; the CO2 average takes every kind of analysis.
TEST_F(Indicador, LosAnalisisLlenanCadaPropiedadDeSuRegistro)
{
    struct Caso {
        const char* tabla;
        QStringList columnas;  // each stored as its position + 1.5
        std::function<std::vector<double>(CIndicador&, const QDate&)> ultimo;
    };
    const auto min = [](CIndicador& k, const QDate& f) {
        const auto r = k.ObtenerDatosRepresentativosAnalisisMineralUltimo(f);
        return std::vector<double>{r.MateriaSeca, r.Calcio, r.Fosforo, r.Magnesio, r.Potasio, r.Cobre,
                                   r.Hierro,      r.Zinc,   r.Manganeso, r.Boro,   r.Azufre,  r.KgAlimento};
    };
    const auto brom = [](CIndicador& k, const QDate& f) {
        const auto r = k.ObtenerDatosRepresentativosAnalisisBromatologicoUltimo(f);
        return std::vector<double>{r.MateriaSeca, r.Proteina, r.ProteinaPasante, r.FDN, r.FDA, r.Energia, r.KgAlimento};
    };
    const std::vector<Caso> casos = {
        {"AnalisisMineral",
         {"MateriaSecaPorcentaje", "CalcioPorcentaje", "FosforoPorcentaje", "MagnesioPorcentaje", "PotasioPorcentaje",
          "CobreMgKg", "HierroMgKg", "ZincMgKg", "ManganesoMgKg", "BoroMgKg", "AzufreMgKg", "KgAlimento"},
         min},
        {"AnalisisNutricional",
         {"MateriaSecaPorcentaje", "ProteinaPorcentaje", "ProteinaPasantePorcentaje", "FDNPorcentaje", "FDAPorcentaje",
          "Energia", "KgAlimento"},
         brom},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tabla);
        const QString tabla = QString::fromLatin1(k.tabla);
        const QString detalle = tabla + QStringLiteral("Detalle"), clave = QStringLiteral("ID") + tabla;
        QStringList marcas;
        QVariantList valores;
        for (int i = 0; i < k.columnas.size(); ++i) {
            marcas << QStringLiteral("?");
            valores << i + 1.5;
        }
        // 1 March with its row 1; 5 March with row 2 only.
        sql(QStringLiteral("INSERT INTO %1 (Fecha) VALUES (?)").arg(tabla), {d(3, 1)});
        const qint64 primero = uno(QStringLiteral("SELECT max(%1) FROM %2").arg(clave, tabla)).toLongLong();
        sql(QStringLiteral("INSERT INTO %1 (%2, Fila, %3) VALUES (?, 1, %4)")
                .arg(detalle, clave, k.columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
            QVariantList{primero} + valores);
        CIndicador calculador = calc();
        std::vector<double> esperados;
        for (const QVariant& v : valores)
            esperados.push_back(v.toDouble());
        EXPECT_EQ(k.ultimo(calculador, d(3, 4)), esperados);
        sql(QStringLiteral("INSERT INTO %1 (Fecha) VALUES (?)").arg(tabla), {d(3, 5)});
        const qint64 segundo = uno(QStringLiteral("SELECT max(%1) FROM %2").arg(clave, tabla)).toLongLong();
        sql(QStringLiteral("INSERT INTO %1 (%2, Fila, %3) VALUES (?, 2, %4)")
                .arg(detalle, clave, k.columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
            QVariantList{segundo} + valores);
        EXPECT_EQ(k.ultimo(calculador, d(3, 31)), std::vector<double>(esperados.size(), 0.0));
    }

    // The mineral and nutritional averages read every column too.
    const auto m = calc().ObtenerDatosRepresentativosAnalisisMineralPromedio(d(3, 1), d(3, 31));
    EXPECT_DOUBLE_EQ(m.MateriaSeca, 1.5);
    EXPECT_DOUBLE_EQ(m.KgAlimento, 12.5);
    const auto b = calc().ObtenerDatosRepresentativosAnalisisBromatologicoPromedio(d(3, 1), d(3, 31));
    EXPECT_DOUBLE_EQ(b.ProteinaPasante, 3.5);

    // Forage: its twelve columns, the capacity per hectare.
    sql(QStringLiteral("INSERT INTO AnalisisAforo (Fecha, Aforo, DiasPastoreo, DiasRecuperacion, AreaFinca, PesoAnimal, "
                       "ProduccionAnimal, PorcentajeMateriaSeca, PorcentajeSuplemento, PorcentajePerdidaPastoreo, "
                       "PorcentajePerdidaMalezas, PorcentajePerdidaClima, CapacidadCarga) "
                       "VALUES (?, 7, 2.5, 30, 20000, 450, 12, 18, 10, 5, 4, 3, 3)"),
        {d(3, 5)});
    for (const auto& a : {calc().ObtenerDatosRepresentativosAnalisisAforoUltimo(d(3, 31)),
                          calc().ObtenerDatosRepresentativosAnalisisAforoPromedio(d(3, 1), d(3, 31))}) {
        EXPECT_EQ((std::vector<double>{a.Aforo, a.DiasPastoreo, a.DiasRecuperacion, a.AreaFinca, a.PesoAnimal,
                                       a.ProduccionAnimal, a.PorcentajeMateriaSeca, a.PorcentajeSuplemento,
                                       a.PorcentajePerdidaPastoreo, a.PorcentajePerdidaMalezas,
                                       a.PorcentajePerdidaClima, a.CapacidadCarga}),
                  (std::vector<double>{7, 2.5, 30, 20000, 450, 12, 18, 10, 5, 4, 3, 1.5}));
    }

    // CO2: the eighteen, the days whole; the average over every kind.
    const auto co2 = [&](const char* tipo, double dias, double leche, double carne) {
        sql(QStringLiteral("INSERT INTO AnalisisCO2 (Fecha, Tipo, DiasPastoreo, DiasRecuperacion, KilosCO2Mt2, Metro2, "
                           "AreaHectareas, KilosCO2AnioArboles, PorcentajeSuplementacion, PorcentajeProteinaCruda, "
                           "PesoAnimal, ProduccionLeche, ProduccionCarne, PorcentajeVacasProduccion, PesoPromedioCria, "
                           "GananciaDiariaCriaKg, CriasHembraAnio, KilosCO2LitroLeche, KilosCO2KiloCarne) "
                           "VALUES (?, ?, ?, 20, 0.4, 10000, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, ?, ?)"),
            {d(3, 10), QString::fromLatin1(tipo), dias, leche, carne});
    };
    co2("CO2Praderas", 12, 0, 0);
    co2("CO2Leche", 13, 1.2, 0);
    co2("CO2Carne", 12, 0, 8);
    co2("CO2DobleProposito", 13, 1.8, 12);
    const auto p = calc().ObtenerDatosRepresentativosAnalisisCO2Promedio(d(3, 1), d(3, 31));
    EXPECT_DOUBLE_EQ(p.KilosCO2LitroLeche, 0.75);
    EXPECT_DOUBLE_EQ(p.KilosCO2KiloCarne, 5);
    EXPECT_EQ(p.DiasPastoreo, 12);  // 12.5, halves to even
    EXPECT_EQ(p.DiasRecuperacion, 20);
    EXPECT_EQ(p.Anio, 0);
    const auto u = calc().ObtenerDatosRepresentativosAnalisisCO2Ultimo(d(3, 31), QStringLiteral("CO2Leche"));
    EXPECT_EQ((std::vector<double>{u.KilosCO2Mt2, u.Metro2, u.AreaHectareas, u.KilosCO2AnioArboles,
                                   u.PorcentajeSuplementacion, u.PorcentajeProteinaCruda, u.PesoAnimal,
                                   u.ProduccionLeche, u.ProduccionCarne, u.PorcentajeVacasProduccion,
                                   u.PesoPromedioCria, u.GananciaDiariaCriaKg, u.CriasHembraAnio,
                                   u.KilosCO2LitroLeche, u.KilosCO2KiloCarne}),
              (std::vector<double>{0.4, 10000, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1.2, 0}));
    EXPECT_EQ(u.DiasPastoreo, 13);
}

// A CO2 day count beyond 16 bits is an overflow of the assignment for the
// handler: going on leaves it 0 and fills the rest, leaving keeps what was
// filled. A carrying capacity beyond a double stays 0, without a message.
TEST_F(Indicador, UnDiaDeCO2FueraDeDieciseisBitsDesbordaEnLaAsignacion)
{
    sql(QStringLiteral("INSERT INTO AnalisisCO2 (Fecha, Tipo, DiasPastoreo, DiasRecuperacion, KilosCO2LitroLeche) "
                       "VALUES (?, 'CO2Leche', 40000, 20, 1.2)"),
        {d(3, 10)});
    {
        TrampaEscuchada t({Dialogos::vbIgnore}, true);
        const auto u = calc().ObtenerDatosRepresentativosAnalisisCO2Ultimo(d(3, 31), QStringLiteral("CO2Leche"));
        EXPECT_EQ(u.DiasPastoreo, 0);
        EXPECT_EQ(u.DiasRecuperacion, 20);
        EXPECT_DOUBLE_EQ(u.KilosCO2LitroLeche, 1.2);
        EXPECT_EQ(t.atrapados, QStringList({"6 CIndicador.AsignarDatoRepresentativoCO2"}));
    }
    {
        TrampaEscuchada t({Dialogos::vbAbort});
        const auto p = calc().ObtenerDatosRepresentativosAnalisisCO2Promedio(d(3, 1), d(3, 31));
        EXPECT_EQ(p.DiasRecuperacion, 0);
        EXPECT_DOUBLE_EQ(p.KilosCO2LitroLeche, 0);
        EXPECT_EQ(t.atrapados, QStringList({"CIndicador.AsignarDatoRepresentativoCO2"}));
    }

    sql(QStringLiteral("INSERT INTO AnalisisAforo (Fecha, AreaFinca, CapacidadCarga, Aforo) VALUES (?, 1e-300, 1e300, 7)"),
        {d(3, 5)});
    TrampaEscuchada t({});
    const auto a = calc().ObtenerDatosRepresentativosAnalisisAforoUltimo(d(3, 31));
    EXPECT_DOUBLE_EQ(a.CapacidadCarga, 0.0);
    EXPECT_DOUBLE_EQ(a.Aforo, 7);
    EXPECT_TRUE(t.atrapados.isEmpty());
}

}  // namespace
