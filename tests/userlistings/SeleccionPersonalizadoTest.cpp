#include "FincaPersonalizado.h"

#include "core/db/KeyTable.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/pipeline/SeleccionListado.h"
#include "records/CCalorServicio.h"
#include "records/CPalpacion.h"
#include "userlistings/SeleccionPersonalizado.h"

#include "support/LecturaRechazada.h"

#include <gtest/gtest.h>

namespace {

using Criterio = FincaPersonalizadoTest::Criterio;

class SeleccionPersonalizado : public FincaPersonalizadoTest {
protected:
    // The names of Incluidos' animals, sorted.
    QStringList incluidos()
    {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(
            "SELECT a.Nombre FROM Incluidos i JOIN Animales a ON a.IDAnimal = i.IDAnimal ORDER BY a.Nombre");
        while (st.next())
            r << st.value(0).toString();
        return r;
    }
};

struct Caso {
    const char* nombre;
    QList<Criterio> criterios;
    bool invertir;
    QStringList quedan;
};

TEST_F(SeleccionPersonalizado, CadaTipoJuzgadoSobreElRebano)
{
    const Criterio hembras{"Poblacion", "Sexo", 1, "Hembras"};
    const QList<Caso> casos = {
        {"hembras", {hembras}, false, {"H1", "H2", "H3"}},
        {"hembras invertido", {hembras}, true, {"M1", "M2", "N"}},
        {"grupo a la fecha", {{"Poblacion", "Grupo", 1, "Lote A"}}, false, {"H1", "M2"}},
        {"peso menor", {{"Produccion", "Peso", 2, "<30"}}, false, {"H2", "M2", "N"}},
        {"peso rango", {{"Produccion", "Peso", 2, "<30"}, {"Produccion", "Peso", 2, ">20"}}, false, {"M2"}},
        {"peso mayor", {{"Produccion", "Peso", 2, ">25"}}, false, {"H1", "H3", "M1"}},
        {"peso igual", {{"Produccion", "Peso", 2, "=30"}}, false, {"H3"}},
        {"edad rango", {{"Poblacion", "EdadMeses", 2, ">12"}, {"Poblacion", "EdadMeses", 2, "<24"}}, false, {"M2", "N"}},
        {"gestacion mayor", {{"Reproduccion", "DiasGestacion", 2, ">100"}}, false, {"H1"}},
        {"gestacion cero", {{"Reproduccion", "DiasGestacion", 2, "=0"}}, false, {"H2", "H3", "M1", "M2", "N"}},
        {"vacia", {{"Reproduccion", "Vacia/Preñada", 1, "Vacia"}}, false, {"H2", "H3", "N"}},
        {"preñada", {{"Reproduccion", "Vacia/Preñada", 1, "Preñada"}}, false, {"H1"}},
        {"vacia en minusculas", {{"Reproduccion", "Vacia/Preñada", 1, "vacia"}}, false, {}},
        {"lactante", {{"Produccion", "Lactante/Seca", 1, "Lactante"}}, false, {"H1"}},
        {"seca", {{"Produccion", "Lactante/Seca", 1, "Seca"}}, false, {"H2"}},
        {"elemento en el periodo", {{"Kardex", "Elemento", 1, "Ivermectina"}}, false, {"H1"}},
        {"dos tipos invertidos", {hembras, {"Produccion", "Peso", 2, ">25"}}, true, {"M2", "N"}},
        {"dos grupos, cualquiera", {{"Poblacion", "Grupo", 1, "Lote A"}, {"Poblacion", "Grupo", 1, "No existe"}},
         false, {"H1", "M2"}},
        {"cota que no es numero", {{"Produccion", "Peso", 2, "<abc"}}, false, {}},
        // An age or reproduction kind's upper bound that is no number keeps
        // the one last read in the run, 0 before any: -1 "does not apply"
        // passes it.
        {"parto bajo una cota que no es numero", {{"Poblacion", "NumeroParto", 2, "<abc"}}, false, {"H3", "M1", "M2", "N"}},
        {"abiertos bajo una cota que no es numero", {{"Reproduccion", "DiasAbiertos", 2, "<abc"}}, false,
         {"M1", "M2"}},
        {"abiertos bajo la cota del parto", {{"Poblacion", "NumeroParto", 2, "<5"}, {"Reproduccion", "DiasAbiertos", 2, "<abc"}},
         false, {"M1", "M2", "N"}},
        {"servicios en rango bajo la cota de la edad",
         {{"Poblacion", "EdadMeses", 2, "<100"}, {"Reproduccion", "NumeroServicios", 2, "<abc"},
          {"Reproduccion", "NumeroServicios", 2, ">-1"}},
         false, {"H1", "H2", "H3"}},
        {"sin criterios", {}, false, {"H1", "H2", "H3", "M1", "M2", "N"}},
        {"fila de tipo ajeno", {{"Produccion", "Peso", 1, "<30"}}, false, {"H1", "H2", "H3", "M1", "M2", "N"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(quedan(c.criterios, c.invertir), c.quedan) << c.nombre;
}

// Of two calvings of one female on one date, the remark and type are those
// of the lower calving number, whichever was entered first (the order the
// date's look-up returns them in).
TEST_F(SeleccionPersonalizado, DeDosPartosDeUnDiaCuentaElDeMenorNumero)
{
    finca->ejecutar("INSERT INTO ListaObsParto (IDObservacion, descripcion) VALUES (901, 'Uno'), (902, 'Dos')");
    finca->ejecutar("INSERT INTO ListaTipoParto (IDTipoParto, descripcion) VALUES (901, 'Uno'), (902, 'Dos')");
    const auto dos = [&](qint32 id, int primero, int obsPrimero, int segundo, int obsSegundo) {
        finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto, IDObservacion, IDTipoParto) "
                        "VALUES (?1, '2024-05-10', ?2, ?3, ?3), (?1, '2024-05-10', ?4, ?5, ?5)",
                        {id, primero, obsPrimero, segundo, obsSegundo});
    };
    dos(h3, 1, 901, 2, 902);
    dos(h2, 3, 902, 2, 901);
    EXPECT_EQ(quedan({{"Reproduccion", "ObservacionParto", 1, "Uno"}}), QStringList({"H2", "H3"}));
    EXPECT_EQ(quedan({{"Reproduccion", "TipoParto", 1, "Uno"}}), QStringList({"H2", "H3"}));
}

// The last calving is the latest stored up to the projection date as a
// day at midnight: one on that day with a time of day comes after it.
TEST_F(SeleccionPersonalizado, ElUltimoPartoEsElGuardadoHastaLaMedianocheDeLaProyeccion)
{
    finca->ejecutar("INSERT INTO ListaObsParto (IDObservacion, descripcion) VALUES (901, 'Uno'), (902, 'Dos')");
    finca->ejecutar("INSERT INTO ListaTipoParto (IDTipoParto, descripcion) VALUES (901, 'Uno'), (902, 'Dos')");
    const auto dos = [&](qint32 id, int obsAntes, const char* dia, int obsDia) {
        finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto, IDObservacion, IDTipoParto) "
                        "VALUES (?1, '2024-05-10', 7, ?2, ?2), (?1, ?3, 8, ?4, ?4)",
                        {id, obsAntes, QString::fromUtf8(dia), obsDia});
    };
    dos(h3, 901, "2024-06-30 10:00:00", 902);
    dos(h2, 902, "2024-06-30", 901);
    EXPECT_EQ(quedan({{"Reproduccion", "ObservacionParto", 1, "Uno"}}), QStringList({"H2", "H3"}));
    EXPECT_EQ(quedan({{"Reproduccion", "TipoParto", 1, "Uno"}}), QStringList({"H2", "H3"}));
}

// A service or embryo transfer after the latest calving's day counts from
// that day's midnight on: a later hour of the calving day is after it, an
// hour of the projection day is not before that day.
TEST_F(SeleccionPersonalizado, ServicioDespuesDelDiaDelParto)
{
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-02-10 08:00:00', 2)", {h2});
    parto(h3, QDate(2024, 1, 5));
    finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, EsTransferencia, IDToro) VALUES "
                    "(?1, '2023-12-01 10:00:00', -1, -1, ?4), "  // the calving's day, after its midnight
                    "(?2, '2024-02-10 07:00:00', -1, -1, ?4), "  // the calving's day, before its hour
                    "(?3, '2024-06-30 09:00:00', -1, -1, ?4)",  // the projection day
                    {h1, h2, h3, m1});
    EXPECT_EQ(quedan({{"Reproduccion", "ServidaEmbrion", 1, "Si"}}), QStringList({"H1", "H2"}));
    EXPECT_EQ(quedan({{"Reproduccion", "Toro Servicio", 1, "M1"}}), QStringList({"H1", "H2"}));
}

TEST_F(SeleccionPersonalizado, SinVerFiltroQuedanTodasLasFilas)
{
    criterio("Poblacion", "Sexo", 1, "Hembras");
    listado();
    basListados::estadoListado().bVerFiltro = false;
    ASSERT_TRUE(motor->GenerarSeleccionados());
    EXPECT_EQ(finca->contar("Incluidos"), 6);
}

TEST_F(SeleccionPersonalizado, CadaMotivoDeSalidaEstrecha)
{
    finca->ejecutar("INSERT INTO ListaMotivosSalida (NombreMotivo) VALUES ('Venta'), ('Muerte')");
    finca->ejecutar("INSERT INTO SalidaAnimales (IDAnimal, IDMotivoSalida, Fecha) VALUES (?, 1, ?), (?, 2, ?)",
                    {m1, QDate(2024, 2, 1), h2, QDate(2024, 2, 1)});
    const Criterio venta{"OrigenDestino", "Motivo_Salida", 1, "Venta"};
    const Criterio muerte{"OrigenDestino", "Motivo_Salida", 1, "Muerte"};
    EXPECT_EQ(quedan({venta}), QStringList({"M1"}));
    EXPECT_EQ(quedan({venta, muerte}), QStringList());
    EXPECT_EQ(quedan({venta, muerte}, true), QStringList({"H1", "H3", "M2", "N"}));
}

// The paddock rule of the transfer listings 39 and 40 (an entry or exit in
// the period) holds while one of them runs; a farmer's own filter run after
// one keeps the paddock's animals at the projection date.
TEST_F(SeleccionPersonalizado, LaPraderaDeUnListadoDeTrasladosSoloMientrasCorre)
{
    finca->ejecutar("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (901, 'Loma', -1)");
    finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES "
                    "(901, ?, '2023-01-01', NULL), (901, ?, '2024-03-01', '2024-04-01')",
                    {h1, h2});
    const Criterio loma{"Praderas", "Identificación Pradera", 1, "Loma"};
    basListados::EstadoListado& e = basListados::estadoListado();
    e.iCodigoListado = 39;
    e.bGenerandoListado = false;
    EXPECT_EQ(quedan({loma}), QStringList({"H1"}));
    e.bGenerandoListado = true;
    EXPECT_EQ(quedan({loma}), QStringList({"H2"}));
    e.bGenerandoListado = false;
}

TEST_F(SeleccionPersonalizado, UnNombreConApostrofoSeEncuentra)
{
    finca->ejecutar("INSERT INTO ListaGrupo (Descripcion) VALUES ('Lote d''Ana')");
    grupo(h2, qint32(finca->conexion()->lastInsertRowId()), QDate(2024, 1, 1), {});
    EXPECT_EQ(quedan({{"Poblacion", "Grupo", 1, "Lote d'Ana"}}), QStringList({"H2"}));
    finca->ejecutar("UPDATE Animales SET Nombre = 'O''Neil' WHERE IDAnimal = ?", {n});
    EXPECT_EQ(quedan({{"Poblacion", "Identificación", 1, "o'neil"}}), QStringList({"O'Neil"}));
}

TEST_F(SeleccionPersonalizado, LosTiposInVitroCortanPersonalizadoSinInvertir)
{
    for (bool invertir : {false, true}) {
        EXPECT_TRUE(basReportes::BorrarFiltro(*finca->conexion()));
        criterio("ProdInVitro", "Donadora", 1, "a");
        criterio("ProdInVitro", "Donadora", 1, "b");
        QString sql = "SELECT 1 AS Animal, 'a' AS donadora UNION ALL SELECT 2, 'b' UNION ALL SELECT 3, 'c' "
                      "UNION ALL SELECT 4, NULL UNION ALL SELECT 5, 'c';";
        ASSERT_TRUE(motor->CrearTablaPersonalizadoDeSql(sql));
        basListados::estadoListado().bVerFiltro = true;
        basListados::estadoListado().bInvertirSeleccion = invertir;
        ASSERT_TRUE(motor->GenerarSeleccionados());
        EXPECT_EQ(columna("Personalizado", "Animal"), QStringList({"1", "2", "4"})) << invertir;
    }
    // Without the column the listing loses every row.
    EXPECT_TRUE(basReportes::BorrarFiltro(*finca->conexion()));
    criterio("ProdInVitro", "Tecnico", 1, "x");
    listado();
    ASSERT_TRUE(motor->GenerarSeleccionados());
    EXPECT_EQ(finca->contar("Personalizado"), 0);
}

TEST_F(SeleccionPersonalizado, UnFiltroYFechaPedidosDosVecesSeJuzganUnaVez)
{
    finca->ejecutar("INSERT INTO FiltroPersonalizadoDetalle (IDFiltroPersonalizado, Subsistema, Item, Tipo, Valor) "
                    "VALUES (7, 'Poblacion', 'Sexo', 1, 'Machos')");
    const QDate fecha(2024, 6, 30);
    listado();
    ASSERT_TRUE(motor->ObtenerSeleccionados(7, fecha));
    QStringList primera = columna("Personalizado", "\"Animal ID\"");
    listado();
    ASSERT_TRUE(motor->ObtenerSeleccionados(7, fecha));
    EXPECT_EQ(columna("Personalizado", "\"Animal ID\""), primera);
    EXPECT_EQ(primera, QStringList({"M1", "M2", "N"}));
    EXPECT_EQ(motor->Evaluaciones(), 1);
    // Another date is another block.
    listado();
    ASSERT_TRUE(motor->ObtenerSeleccionados(7, fecha.addDays(-1)));
    EXPECT_EQ(motor->Evaluaciones(), 2);
    EXPECT_EQ(finca->contar("PersonalizadoFiltradoTmp"), 6);
    // Forgotten: judged again.
    ASSERT_TRUE(motor->EliminarTablaPersonalizadoFiltradoTmp());
    listado();
    ASSERT_TRUE(motor->ObtenerSeleccionados(7, fecha));
    EXPECT_EQ(motor->Evaluaciones(), 3);
}

// The batch forms give what the one-animal reads give.
TEST_F(SeleccionPersonalizado, LasFormasPorLoteIgualanALasDeUnAnimal)
{
    finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, -1), (?, ?, -1), (?, ?, -1)",
                    {h2, QDate(2024, 6, 1), h3, QDate(2024, 6, 30), h1, QDate(2023, 11, 1)});
    finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, 0)", {h2, QDate(2024, 6, 20)});
    CCalorServicio servicios(*finca->conexion());
    CPalpacion palpaciones(*finca->conexion());
    for (const QDate fecha : {QDate(2024, 6, 30), QDate(2024, 4, 10), QDate(2023, 12, 31)}) {
        const auto dus = personalizado::DiasUltimoServicio(*finca->conexion(), fecha);
        const auto dg = personalizado::DiasGestacionPorPalpacion(*finca->conexion(), fecha);
        for (qint32 id : {h1, h2, h3, m1, m2, n}) {
            EXPECT_EQ(dus.value(id, -99), servicios.DiasUltimoServicio(id, fecha)) << id << fecha.toString().toStdString();
            EXPECT_EQ(dg.value(id, -99), palpaciones.ObtenerDiasGestacionPorUltimaPalpacionFecha(
                                              id, fecha.toString("yyyy-MM-dd")))
                << id << fecha.toString().toStdString();
        }
    }
    // A served animal marked 1 is no female for either form.
    finca->ejecutar("UPDATE Animales SET Sexo = 1 WHERE IDAnimal = ?", {h3});
    EXPECT_EQ(personalizado::DiasUltimoServicio(*finca->conexion(), QDate(2024, 6, 30)).value(h3, -99), -1);
    EXPECT_EQ(servicios.DiasUltimoServicio(h3, QDate(2024, 6, 30)), -1);
}

// A group's members at several dates, as the one-date form gives them at
// each: stays stored with a time of day, open, without entry day, two of one
// animal; then one stored as a number, which the statement judges; and
// limited to some animals.
TEST_F(SeleccionPersonalizado, LosGruposAVariasFechasComoAUnaFecha)
{
    db::Connection& c = *finca->conexion();
    const QVariant lote = c.scalar("SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = 'Lote A'");
    finca->ejecutar("INSERT INTO Grupos (IDAnimal, IDGrupo, FechaEntrada, FechaSalida) VALUES "
                    "(?, ?, '2024-03-01 08:00:00', '2024-05-31 18:00:00'), (?, ?, NULL, NULL), "
                    "(?, ?, '2024-02-01', '2024-02-10'), (?, ?, '2024-02-05', NULL)",
                    {n, lote, m1, lote, h2, lote, h2, lote});
    QList<QDate> fechas;
    for (const QDate d : {QDate(2024, 1, 1), QDate(2024, 2, 5), QDate(2024, 2, 10), QDate(2024, 3, 1), QDate(2024, 5, 31),
                          QDate(2024, 6, 30)})
        fechas << d << d.addDays(-1);
    const QString claves = db::fillKeyTable(c, "GruposPrueba", {h1, h3, n, 987654});
    const QSet<qint32> limitados{h1, h3, n};
    for (const char* caso : {"dias en texto", "un dia guardado como numero"}) {
        if (caso[0] == 'u')
            finca->ejecutar("INSERT INTO Grupos (IDAnimal, IDGrupo, FechaEntrada) VALUES (?, ?, 2460000.5)", {m1, lote});
        const auto todos = personalizado::AnimalesEnGrupoFechas(c, "Lote A", fechas);
        const auto deClaves = personalizado::AnimalesEnGrupoFechas(c, "Lote A", fechas, claves);
        int miembros = 0;
        for (const QDate& d : fechas) {
            const QSet<qint32> esperados = basListados::AnimalesEnGrupo(c, "Lote A", d);
            EXPECT_EQ(todos.value(d), esperados) << caso << " " << d.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(deClaves.value(d), QSet<qint32>(esperados).intersect(limitados))
                << caso << " " << d.toString(Qt::ISODate).toStdString();
            miembros += int(esperados.size());
        }
        EXPECT_GT(miembros, 12) << caso;
    }
}

// The reproductive states at several dates, as the one-date statement gives
// them at each: a calving and a service of its day stored with times of day
// (the service earlier in the day still follows the calving), a service
// the day before, two checks of one day, a service without calving.
TEST_F(SeleccionPersonalizado, LosEstadosAVariasFechasComoAUnaFecha)
{
    db::Connection& c = *finca->conexion();
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-02-10 14:00:00', 2)", {h2});
    finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, '2024-02-10 08:00:00', -1), "
                    "(?, '2024-02-09', -1), (?, '2024-03-01', -1), (?, '2024-03-02', 0)",
                    {h2, h2, h3, n});
    finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES "
                    "(?, '2024-05-01 10:00:00', 30, '2024-09-01'), (?, '2024-05-01 09:00:00', 0, NULL)",
                    {n, n});
    QList<QDate> fechas;
    for (const QDate d : {QDate(2024, 2, 10), QDate(2024, 3, 1), QDate(2024, 4, 10), QDate(2024, 5, 1), QDate(2024, 6, 30)})
        fechas << d << d.addDays(-1);
    const QString claves = db::fillKeyTable(c, "EstadosPrueba", {h1, h2, h3, m1, m2, n, 987654});
    const auto estados = personalizado::EstadosReproductivosFechas(c, fechas, claves);
    QSet<QString> vistos;
    for (const QDate& d : fechas) {
        const auto esperados = personalizado::EstadosReproductivos(c, d, claves);
        EXPECT_EQ(estados.value(d), esperados) << d.toString(Qt::ISODate).toStdString();
        for (const QString& e : esperados)
            vistos.insert(e);
    }
    EXPECT_EQ(vistos, QSet<QString>({"&nbsp;", "P", "S", "V"}));
}

// One criterion narrows Incluidos by the value a named function gives each
// animal; it never inverts.
TEST_F(SeleccionPersonalizado, FiltrarIncluidosPorUnaFuncion)
{
    QStringList conEsa;
    const QHash<qint32, QString> categorias =
        basListados::Categorias(*finca->conexion(), QDate(2024, 6, 30), QDate(2024, 6, 30));
    for (const QPair<QString, qint32>& a : QList<QPair<QString, qint32>>{{"H1", h1}, {"H2", h2}, {"H3", h3}, {"M1", m1}, {"M2", m2}, {"N", n}})
        if (categorias.value(a.second) == categorias.value(h1))
            conEsa << a.first;
    struct CasoFuncion {
        const char* nombre;
        QString item, funcion;
        QStringList valores;
        bool invertir;
        QStringList quedan;
    };
    ASSERT_FALSE(categorias.value(h1).isEmpty());
    const QList<CasoFuncion> casos = {
        {"lactante", "Lactante/Seca", "Lactante/Seca", {"Lactante"}, false, {"H1"}},
        {"lactante invertido", "Lactante/Seca", "Lactante/Seca", {"Lactante"}, true, {"H1"}},
        {"seca o sin parto", "Lactante/Seca", "Lactante/Seca", {"Seca", "-"}, false, {"H2", "H3", "N"}},
        {"machos", "Lactante/Seca", "Lactante/Seca", {"&nbsp;"}, false, {"M1", "M2"}},
        {"categoria", "Categoría", "Categoria", {categorias.value(h1)}, false, conEsa},
        {"funcion desconocida", "Lactante/Seca", "Otra", {"Lactante"}, false, {}},
        {"sin valores", "Lactante/Seca", "Lactante/Seca", {}, true, {"H1", "H2", "H3", "M1", "M2", "N"}},
    };
    for (const CasoFuncion& c : casos) {
        ASSERT_TRUE(basReportes::BorrarFiltro(*finca->conexion()));
        for (const QString& v : c.valores)
            criterio("Produccion", c.item, 1, v);
        listado();
        ASSERT_TRUE(motor->CrearTablaIncluidos());
        basListados::estadoListado().bInvertirSeleccion = c.invertir;
        ASSERT_TRUE(motor->FiltrarIncluidos("Produccion", c.item, 1, c.funcion)) << c.nombre;
        EXPECT_EQ(incluidos(), c.quedan) << c.nombre;
        // The kept rows are confirmed as the inversion box is not.
        EXPECT_EQ(finca->conexion()->scalar("SELECT COUNT(*) FROM Incluidos WHERE Confirmado <> ?", {c.invertir ? 0 : -1})
                      .toInt(),
                  0)
            << c.nombre;
    }
}

// Incluidos from a derived table the program writes, or from a table by name.
TEST_F(SeleccionPersonalizado, IncluidosDeUnaTablaDerivada)
{
    finca->ejecutar("UPDATE Animales SET Presente = 0 WHERE IDAnimal IN (?, ?)", {m1, n});
    ASSERT_TRUE(motor->CrearTablaIncluidos(
        "(SELECT IDAnimal AS Animal FROM Animales WHERE Presente <> 0) AS a"));
    EXPECT_EQ(incluidos(), QStringList({"H1", "H2", "H3", "M2"}));
    EXPECT_EQ(finca->conexion()->scalar("SELECT COUNT(*) FROM Incluidos WHERE Confirmado = -1").toInt(), 4);
    listado();
    ASSERT_TRUE(motor->CrearTablaIncluidos("Personalizado"));
    EXPECT_EQ(finca->contar("Incluidos"), 6);
    // A source that is no table, or does not compile, keeps the old table.
    EXPECT_FALSE(motor->CrearTablaIncluidos("NoExiste"));
    EXPECT_FALSE(motor->CrearTablaIncluidos("(SELECT Nada AS Animal FROM Animales) AS a"));
    EXPECT_EQ(finca->contar("Incluidos"), 6);
}

}  // namespace

namespace {

// An empty birth date under the age criterion, and a parent without a name
// under the parent criteria, are an invalid use of Null for the handler, one
// report per animal: ignore leaves the animal without a match, retry asks
// again, abort ends the run with the kinds judged so far.
TEST_F(SeleccionPersonalizado, UnValorNuloQueElCriterioLeeVaAlManejadorPorAnimal)
{
    const auto informes = [&] { return registrados(94, "GenerarSeleccionados", "CPersonalizado"); };
    finca->ejecutar("UPDATE Animales SET Nacimiento = NULL WHERE IDAnimal IN (?, ?)", {h1, m2});
    const Criterio edad{"Poblacion", "EdadMeses", 2, ">1"};
    // Ignore (the box's default): both go, the others stay.
    EXPECT_EQ(quedan({edad}), QStringList({"H2", "H3", "M1", "N"}));
    EXPECT_EQ(informes(), 2);
    // Retry, then ignore: the same animal is asked about again.
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    EXPECT_EQ(quedan({edad}), QStringList({"H2", "H3", "M1", "N"}));
    EXPECT_EQ(informes(), 5);
    // Abort on the first: the run ends after the sex, the age unjudged.
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_EQ(quedan({{"Poblacion", "Sexo", 1, "Hembras"}, edad}), QStringList({"H1", "H2", "H3"}));
    EXPECT_EQ(informes(), 6);

    finca->ejecutar("UPDATE Animales SET IDMadre = ? WHERE IDAnimal = ?", {h2, h3});
    finca->ejecutar("UPDATE Animales SET Nombre = NULL WHERE IDAnimal = ?", {h2});
    EXPECT_EQ(quedan({{"Poblacion", "Vaca Madre", 1, "Nadie"}}), QStringList());
    EXPECT_EQ(informes(), 7);
    EXPECT_EQ(quedan({{"Poblacion", "Toro Padre", 1, "Nadie"}}), QStringList());
    EXPECT_EQ(informes(), 7);
}

}  // namespace

namespace {

// The latest weighing (or scoring) up to the date with its value empty is an
// invalid use of Null for the handler, not an earlier weight nor no weighing:
// ignore leaves the animal without a match even under a lone upper bound.
TEST_F(SeleccionPersonalizado, UnPesoOCondicionVaciaVaAlManejadorYNoCoincide)
{
    const auto informes = [&] { return registrados(94, "GenerarSeleccionados", "CPersonalizado"); };
    // M2 weighed 25 on 2024-05-01, then a weighing without weight.
    pesaje(m2, QDate(2024, 6, 1), QVariant());
    // N has no weighing: -1 passes the lone upper bound as before.
    EXPECT_EQ(quedan({{"Produccion", "Peso", 2, "<30"}}), QStringList({"H2", "N"}));
    EXPECT_EQ(informes(), 1);
    EXPECT_EQ(quedan({{"Produccion", "Peso", 2, ">20"}}), QStringList({"H1", "H3", "M1"}));
    EXPECT_EQ(informes(), 2);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_EQ(quedan({{"Poblacion", "Sexo", 1, "Machos"}, {"Produccion", "Peso", 2, "<30"}}), QStringList({"M1", "M2", "N"}));
    EXPECT_EQ(informes(), 3);

    finca->ejecutar("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, ?, 3), (?, ?, NULL)",
                    {h1, QDate(2024, 5, 1), h2, QDate(2024, 5, 1)});
    EXPECT_EQ(quedan({{"Produccion", "CondicionCorporal", 2, "<4"}}), QStringList({"H1", "H3", "M1", "M2", "N"}));
    EXPECT_EQ(informes(), 4);
}

}  // namespace

namespace {

// The sire of the latest service since the latest calving decides: a service
// without a sire, or naming no animal, leaves her matching nothing (not an
// earlier service's sire); a sire without a name goes to the handler.
TEST_F(SeleccionPersonalizado, ElToroDelUltimoServicioDecideYSinNombreVaAlManejador)
{
    const auto informes = [&] { return registrados(94, "GenerarSeleccionados", "CPersonalizado"); };
    const qint32 t1 = animal("T1", false, QDate(2019, 1, 1)), t2 = animal("T2", false, QDate(2019, 1, 1));
    const auto servicio = [&](QDate fecha, QVariant toro) {
        finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (?, ?, -1, ?)",
                        {h1, fecha, toro});
    };
    const Criterio t1Criterio{"Reproduccion", "Toro Servicio", 1, "T1"};
    servicio(QDate(2024, 2, 1), t1);
    servicio(QDate(2024, 6, 30), t2);  // on the date: not counted
    EXPECT_EQ(quedan({t1Criterio}), QStringList({"H1"}));
    servicio(QDate(2024, 3, 1), QVariant());
    EXPECT_EQ(quedan({t1Criterio}), QStringList());
    finca->ejecutar("UPDATE CaloresServicios SET IDToro = 99999 WHERE IDToro IS NULL");
    EXPECT_EQ(quedan({t1Criterio}), QStringList());
    EXPECT_EQ(informes(), 0);
    finca->ejecutar("UPDATE CaloresServicios SET IDToro = ? WHERE IDToro = 99999", {t2});
    finca->ejecutar("UPDATE Animales SET Nombre = NULL WHERE IDAnimal = ?", {t2});
    EXPECT_EQ(quedan({t1Criterio}), QStringList());
    EXPECT_EQ(informes(), 1);
}

// Of two services at the latest moment, the sire is the one of the first row
// the file returns to the look-up by date, newest first: through its index by
// animal and date read backwards, the one entered last.
TEST_F(SeleccionPersonalizado, DeDosServiciosDeUnMomentoDecideElUltimoAnotado)
{
    const qint32 t1 = animal("T1", false, QDate(2019, 1, 1)), t2 = animal("T2", false, QDate(2019, 1, 1));
    for (qint32 toro : {t1, t2})
        finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (?, ?, -1, ?)",
                        {h1, QDate(2024, 3, 1), toro});
    ASSERT_EQ(finca->conexion()
                  ->scalar("SELECT IDToro FROM CaloresServicios WHERE IDAnimal = ? AND EsServicio <> 0 "
                           "AND Fecha < ? AND Fecha > ? ORDER BY Fecha DESC",
                           {h1, QDate(2024, 6, 30), QDate(2023, 12, 1)})
                  .toInt(),
              t2);
    EXPECT_EQ(quedan({{"Reproduccion", "Toro Servicio", 1, "T2"}}), QStringList({"H1"}));
    EXPECT_EQ(quedan({{"Reproduccion", "Toro Servicio", 1, "T1"}}), QStringList());
}

}  // namespace

namespace {

// A maiden without the day she became fit for breeding (no birth date) has
// no open days: she matches no bound, where -1 would pass an upper one.
// Open days are 16-bit: a maiden fit for breeding some ninety years ago is
// an overflow for the handler and matches nothing.
TEST_F(SeleccionPersonalizado, UnosDiasAbiertosFueraDeDieciseisBitsDesbordan)
{
    const Criterio mas{"Reproduccion", "DiasAbiertos", 2, ">10"};
    finca->ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAptaNovillas', '12')");
    finca->ejecutar("UPDATE Animales SET Nacimiento = ? WHERE IDAnimal = ?", {QDate(1990, 1, 1), h3});
    EXPECT_TRUE(quedan({mas}).contains("H3"));
    finca->ejecutar("UPDATE Animales SET Nacimiento = ? WHERE IDAnimal = ?", {QDate(1900, 1, 1), h3});
    EXPECT_FALSE(quedan({mas}).contains("H3"));
    EXPECT_EQ(registrados(6, "GenerarSeleccionados", "CPersonalizado"), 1);
}

TEST_F(SeleccionPersonalizado, SinFechaAptaNoHayDiasAbiertosQueComparar)
{
    const Criterio menos{"Reproduccion", "DiasAbiertos", 2, "<10"};
    finca->ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAptaNovillas', '12')");
    EXPECT_TRUE(quedan({menos}).contains("H3"));  // fit after the date: -1
    finca->ejecutar("UPDATE Animales SET Nacimiento = NULL WHERE IDAnimal = ?", {h3});
    EXPECT_FALSE(quedan({menos}).contains("H3"));
}

}  // namespace

namespace {

// A criterion whose reads fail goes to the central handler under the run's
// name, once per animal still in play: ignore leaves that animal without a
// match and the next one is asked, retry reads again for the same animal,
// abort ends the run with the criteria judged so far.
// The services' and the gestation's look-ups trap their own failures under
// their own names, once per animal: past them that animal reads 0.
TEST_F(SeleccionPersonalizado, LasConsultasDeServiciosYGestacionAtrapanConSuNombre)
{
    finca->ejecutar("ALTER TABLE CaloresServicios RENAME TO CaloresServiciosAparte");
    finca->ejecutar("CREATE VIEW CaloresServicios AS SELECT falta(1) AS IDAnimal, NULL AS Fecha, -1 AS EsServicio");
    finca->ejecutar("ALTER TABLE Palpaciones RENAME TO PalpacionesAparte");
    finca->ejecutar("CREATE VIEW Palpaciones AS SELECT falta(1) AS IDAnimal, NULL AS Fecha, 0 AS DiasGestacion");
    const struct {
        Criterio criterio;
        const char* procedimiento;
        const char* modulo;
    } casos[] = {
        {{"Reproduccion", "DiasUltServ", 2, "<1"}, "DiasUltimoServicio", "CCalorServicio"},
        {{"Reproduccion", "NumeroServicios", 2, "<1"}, "NumeroServicios", "basListados"},
        {{"Reproduccion", "DiasGestacion", 2, "<1"}, "ObtenerDiasGestacionPorUltimaPalpacionFecha", "CPALPACIONES"},
    };
    for (const auto& c : casos) {
        const int antes = registrados(3085, c.procedimiento, c.modulo);
        const int todos = static_cast<int>(quedan({}).size());
        EXPECT_EQ(quedan({c.criterio}).size(), todos) << c.procedimiento;
        EXPECT_EQ(registrados(3085, c.procedimiento, c.modulo), antes + todos) << c.procedimiento;
        EXPECT_EQ(registrados(3085, "GenerarSeleccionados", "CPersonalizado"), 0) << c.procedimiento;
    }
    finca->ejecutar("DROP VIEW CaloresServicios");
    finca->ejecutar("ALTER TABLE CaloresServiciosAparte RENAME TO CaloresServicios");
    finca->ejecutar("DROP VIEW Palpaciones");
    finca->ejecutar("ALTER TABLE PalpacionesAparte RENAME TO Palpaciones");
}

TEST_F(SeleccionPersonalizado, UnCriterioQueNoSePuedeLeerVaAlManejador)
{
    const auto informes = [&] { return registrados(3085, "GenerarSeleccionados", "CPersonalizado"); };
    finca->ejecutar("ALTER TABLE CaloresServicios RENAME TO CaloresServiciosAparte");
    finca->ejecutar("CREATE VIEW CaloresServicios AS SELECT falta(1) AS IDAnimal, NULL AS Fecha, 0 AS EsTransferencia");
    const Criterio hembras{"Poblacion", "Sexo", 1, "Hembras"};
    const Criterio embrion{"Reproduccion", "ServidaEmbrion", 1, "No"};
    // Three females, one report each.
    EXPECT_EQ(quedan({hembras, embrion}), QStringList());
    EXPECT_EQ(informes(), 3);
    // Retry on the first reads again and asks about her again.
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    EXPECT_EQ(quedan({hembras, embrion}), QStringList());
    EXPECT_EQ(informes(), 7);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_EQ(quedan({hembras, embrion}), QStringList({"H1", "H2", "H3"}));
    EXPECT_EQ(informes(), 8);
    // Ignored for the first female, she does not match; the table is back
    // when the second is asked about, and retry judges her and the third on
    // the new read.
    {
        struct Arreglo : Dialogos::ScriptedDialogService {
            std::function<void()> alSegundo;
            int vistos = 0;
            int MsgBox(const Dialogos::Mensaje& m) override
            {
                ScriptedDialogService::MsgBox(m);
                if (++vistos == 2) {
                    alSegundo();
                    return Dialogos::vbRetry;
                }
                return Dialogos::vbIgnore;
            }
        } arreglo;
        arreglo.alSegundo = [&] {
            finca->ejecutar("DROP VIEW CaloresServicios");
            finca->ejecutar("ALTER TABLE CaloresServiciosAparte RENAME TO CaloresServicios");
        };
        Dialogos::ServicioInstalado instalado(&arreglo);
        EXPECT_EQ(quedan({hembras, embrion}), QStringList({"H2", "H3"}));
        EXPECT_EQ(arreglo.vistos, 2);
    }
    EXPECT_EQ(informes(), 10);
}

// The conception type, the last calving's remark and type and the lactation
// state are read by look-ups that trap their own failures, under their own
// names as their step 1: gone on past, every animal reads the empty text
// and the run goes on (a value of the criterion then matches no animal);
// retry reads again.
TEST_F(SeleccionPersonalizado, LosTextosConTrampaPropiaFallanConSuNombre)
{
    const struct {
        Criterio criterio;
        const char* tabla;
        const char* vista;
        const char* procedimiento;
        const char* modulo;
    } casos[] = {
        {{"Reproduccion", "TipoConcepcion", 1, "Natural"}, "TipoServicio",
         "SELECT falta(1) AS IDTipoServicio, '' AS Descripcion", "TipoServicio", "basListados"},
        {{"Reproduccion", "ObservacionParto", 1, "Normal"}, "ListaObsParto",
         "SELECT falta(1) AS IDObservacion, '' AS Descripcion", "ObservacionUltimoParto", "basListados"},
        {{"Reproduccion", "TipoParto", 1, "Normal"}, "ListaTipoParto",
         "SELECT falta(1) AS IDTipoParto, '' AS Descripcion", "TipoUltimoParto", "CPersonalizado"},
        {{"Produccion", "Lactante/Seca", 1, "Lactante"}, "Secado", "SELECT falta(1) AS IDAnimal, NULL AS Fecha",
         "CalculaLactanteSeca", "CPersonalizado"},
    };
    const Criterio hembras{"Poblacion", "Sexo", 1, "Hembras"};
    for (const auto& c : casos) {
        finca->ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO Aparte").arg(QString::fromLatin1(c.tabla)));
        finca->ejecutar(
            QStringLiteral("CREATE VIEW %1 AS %2").arg(QString::fromLatin1(c.tabla), QString::fromLatin1(c.vista)));
        const auto propios = [&] {
            return finca->contar("RegistroErrores", "Numero = 3085 AND Procedimiento = ? AND Objeto = ? AND Paso = 1",
                                 {QString::fromLatin1(c.procedimiento), QString::fromLatin1(c.modulo)});
        };
        // One report per female, retry asking again about the same one;
        // leaving a look-up ends that female's look-up alone.
        EXPECT_EQ(quedan({hembras, c.criterio}), QStringList()) << c.procedimiento;
        EXPECT_EQ(propios(), 3) << c.procedimiento;
        dialogos.encolarRespuesta(Dialogos::vbRetry);
        EXPECT_EQ(quedan({hembras, c.criterio}), QStringList()) << c.procedimiento;
        EXPECT_EQ(propios(), 7) << c.procedimiento;
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        EXPECT_EQ(quedan({hembras, c.criterio}), QStringList()) << c.procedimiento;
        EXPECT_EQ(propios(), 10) << c.procedimiento;
        EXPECT_EQ(registrados(3085, "GenerarSeleccionados", "CPersonalizado"), 0) << c.procedimiento;
        finca->ejecutar(QStringLiteral("DROP VIEW %1").arg(QString::fromLatin1(c.tabla)));
        finca->ejecutar(QStringLiteral("ALTER TABLE Aparte RENAME TO %1").arg(QString::fromLatin1(c.tabla)));
    }
}

// The colour and microchip look-ups trap a failed read of their column
// under their own names, as step 0; the run goes on past it. The read fails
// once: H1, the first animal, is gone past and matches nothing, and the next
// animal's look-up reads again.
TEST_F(SeleccionPersonalizado, ColorYMicrochipFallanConSuNombreComoPasoCero)
{
    finca->ejecutar("UPDATE Animales SET Color = 'Negro', NumeroMicrochip = '985' WHERE IDAnimal = ?", {h1});
    const struct {
        Criterio criterio;
        const char* columna;
        const char* procedimiento;
    } casos[] = {
        {{"Poblacion", "Color", 1, "Negro"}, "Color", "CargaColor"},
        {{"Poblacion", "Microchip", 1, "Tiene"}, "NumeroMicrochip", "TieneMicrochip"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(quedan({c.criterio}), QStringList({"H1"})) << c.procedimiento;
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Animales"),
                                                  QString::fromLatin1(c.columna));
            EXPECT_EQ(quedan({c.criterio}), QStringList()) << c.procedimiento;
        }
        EXPECT_EQ(finca->contar("RegistroErrores", "Procedimiento = ? AND Objeto = 'basListados' AND Paso = 0",
                                {QString::fromLatin1(c.procedimiento)}),
                  1)
            << c.procedimiento;
        EXPECT_EQ(finca->contar("RegistroErrores", "Procedimiento = 'GenerarSeleccionados'"), 0) << c.procedimiento;
    }
}

}  // namespace

namespace {

// Of the weighings of the latest moment the one the date's look-up returns
// first counts: through the index by animal, date and weight, the heaviest,
// whatever order they were keyed in; an empty one among them is no failure.
// Of two scorings of one moment, the last entered (the index by animal and
// date read backwards).
TEST_F(SeleccionPersonalizado, DeUnMomentoCuentaLaFilaQueLaFincaDevuelvePrimero)
{
    const char* const ultimoPeso = "SELECT p.IDAnimal, p.Peso FROM Pesajes AS p WHERE Fecha <= '2024-06-30' "
                                   "AND p.IDAnimal = ? ORDER BY Fecha DESC";
    pesaje(m2, QDate(2024, 6, 1), QVariant());
    pesaje(m2, QDate(2024, 6, 1), 10);
    pesaje(m2, QDate(2024, 6, 1), 35);
    {
        db::Statement st = finca->conexion()->prepare(ultimoPeso);
        st.bind(1, m2);
        ASSERT_TRUE(st.next());
        ASSERT_EQ(st.real(1), 35.0);
    }
    EXPECT_TRUE(quedan({{"Produccion", "Peso", 2, ">30"}}).contains("M2"));
    EXPECT_FALSE(quedan({{"Produccion", "Peso", 2, "<30"}}).contains("M2"));

    finca->ejecutar("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?1, '2024-06-01', NULL), "
                    "(?1, '2024-06-01', 2), (?2, '2024-06-01', 4), (?2, '2024-06-01', NULL)",
                    {h2, h3});
    // H3: its last entered is empty; the unscored pass the lone upper bound.
    EXPECT_EQ(quedan({{"Produccion", "CondicionCorporal", 2, "<3"}}), QStringList({"H1", "H2", "M1", "M2", "N"}));
}

}  // namespace

namespace {

// A reproductive state that cannot be read is the state's own failure, told
// at the step the reading fails at for the female in hand; retry reads again,
// going on leaves her without a match and the next female reads again.
TEST_F(SeleccionPersonalizado, UnEstadoReproductivoQueNoSeLeeSeDiceBajoSuNombreYPaso)
{
    const Criterio prenada{"Reproduccion", "Vacia/Preñada", 1, "Preñada"};
    const struct {
        const char* tabla;
        int paso;
    } casos[] = {{"Partos", 3}, {"Palpaciones", 4}};
    for (const auto& k : casos) {
        for (const int respuesta : {int(Dialogos::vbRetry), int(Dialogos::vbIgnore)}) {
            SCOPED_TRACE(std::string(k.tabla) + " " + std::to_string(respuesta));
            finca->ejecutar("DELETE FROM RegistroErrores");
            dialogos.encolarRespuesta(respuesta);
            QStringList r;
            {
                fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromLatin1(k.tabla));
                r = quedan({prenada});
                EXPECT_EQ(rechazo.informados, QStringList{"basListados.VSP"});
            }
            EXPECT_EQ(r, respuesta == Dialogos::vbRetry ? QStringList{"H1"} : QStringList{});
            EXPECT_EQ(finca->conexion()->scalar("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores")
                          .toString(),
                      QString("VSP|basListados|%1").arg(k.paso));
        }
    }
}

}  // namespace
