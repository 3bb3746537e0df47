#include "FincaListados.h"

#include "core/basFuncionesDatos.h"
#include "core/db/KeyTable.h"
#include "core/db/Statement.h"
#include "listings/calculadas/DatosCalculo.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/MedidasCalculo.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/pipeline/SeleccionListado.h"
#include "support/LecturaRechazada.h"

#include <algorithm>
#include <tuple>

#include <gtest/gtest.h>

using namespace basListados;
using namespace basListados::calculadas;
using namespace Qt::StringLiterals;

namespace {

// A dated fixture farm: a listing table is written by hand, the engine run
// over it, and its columns read back.
class ColumnasCalculadasTest : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        parametro("DiasGestacion", "150");
        parametro("EdadAptaNovillas", "12");
        proyeccion(QDate(2024, 6, 30));
    }
    void parametro(const QString& nombre, const QString& valor)
    {
        finca->ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = ?", {nombre});
        finca->ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES (?, ?)", {nombre, valor});
    }
    void proyeccion(const QDate& p) { basFunciones::GuardarFechasListados(p, QDate(2024, 1, 1), p); }
    void parto(qint32 madre, const QString& fecha, int numero, QVariant cria = {}, QVariant cria2 = {})
    {
        finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto, IDCria, IDCria2) VALUES (?, ?, ?, ?, ?)",
                        {madre, fecha, numero, cria, cria2});
    }
    void palpacion(qint32 id, const QString& fecha, int dias)
    {
        finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, ?)", {id, fecha, dias});
    }
    void servicio(qint32 id, const QString& fecha, QVariant toro, QVariant empleado = {}, bool esServicio = true)
    {
        finca->ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, IDEmpleado, EsServicio) VALUES (?, ?, ?, ?, ?)",
                        {id, fecha, toro, empleado, esServicio ? -1 : 0});
    }
    // Personalizado with the animal and the given columns, one row per list
    // (the animal first; every other cell "Calculado" unless given).
    // `soloFilas`: a run of the rows' own animals, as the user listings make.
    void tabla(const QStringList& columnas, const QList<QStringList>& filas, bool soloFilas = false)
    {
        finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
        QStringList defs{"Animal TEXT (255)"};
        for (const QString& c : columnas)
            defs << "[" + c + "] TEXT (255)";
        finca->ejecutar("CREATE TABLE Personalizado (" + defs.join(", ") + ")");
        for (const QStringList& f : filas) {
            QVariantList valores;
            for (int i = 0; i <= columnas.size(); ++i)
                valores << (i < f.size() ? QVariant(f.at(i)) : QVariant(kCalculado));
            finca->ejecutar("INSERT INTO Personalizado VALUES (" + QStringList(valores.size(), "?").join(", ") + ")",
                            valores);
        }
        Calcular(*finca->conexion(), false, soloFilas);
    }
    QString id(qint32 n) const { return QString::number(n); }
    QStringList col(const QString& nombre) { return columna("Personalizado", "[" + nombre + "]"); }
};

TEST_F(ColumnasCalculadasTest, DiasAbiertosPartoEsperadoYEstadoReproductivo)
{
    // Fit for service at twelve months; projection 30 June 2024, gestation 150.
    const qint32 novilla = animal("novilla", true, QDate(2023, 2, 15));
    const qint32 tardia = animal("tardia", true, QDate(2023, 8, 1));
    const qint32 prenada = animal("prenada", true, QDate(2020, 1, 1));
    const qint32 macho = animal("macho", false);
    const qint32 hoyPario = animal("hoyPario", true, QDate(2023, 2, 15));
    const qint32 antesDeApta = animal("antesDeApta", true, QDate(2023, 2, 15));
    parto(prenada, "2023-10-01", 1);
    palpacion(prenada, "2024-03-10", 60);  // conceived 10 January 2024
    parto(hoyPario, "2024-06-30", 1);
    palpacion(antesDeApta, "2024-03-01", 30);  // conceived before she was fit
    tabla({"fServicio", "DiasAbiertos", "DiasAbiertosServicio", "PartoEsperado", "VSP"},
          {{id(novilla), "1/05/2024"}, {id(tardia), "-"}, {id(prenada), "10/01/2024"}, {id(macho), "1/05/2024"},
           {id(hoyPario), "1/05/2024"}, {id(antesDeApta), "-"}});
    EXPECT_EQ(col("DiasAbiertos"), QStringList({"136", "-", "101", "-", "136", "-"}));
    // At the service: from the latest calving before it, else from fitness;
    // no service date, no value: the numeric cell stays empty.
    EXPECT_EQ(col("DiasAbiertosServicio"), QStringList({"76", "<null>", "101", "<null>", "76", "<null>"}));
    EXPECT_EQ(col("PartoEsperado"), QStringList({"-", "-", "2024/06/08", "-", "-", "2024/06/29"}));
    EXPECT_EQ(col("VSP"), QStringList({"V", "V", "P", "&nbsp;", "V", "V"}));
}

// The engine works the reproductive state out from its own reads; the
// selection asks EstadosReproductivos. Both must agree on every branch.
TEST_F(ColumnasCalculadasTest, EstadoReproductivoComoLoDaLaSeleccion)
{
    const QDate p(2024, 6, 30);
    const qint32 macho = animal("macho", false), sinSexo = animal("sinSexo");
    finca->ejecutar("UPDATE Animales SET Sexo = NULL WHERE IDAnimal = ?", {sinSexo});
    const qint32 prenada = animal("prenada"), servida = animal("servida"), servidaAntes = animal("servidaAntes");
    const qint32 servidaDespues = animal("servidaDespues"), paridaHoy = animal("paridaHoy");
    const qint32 palpadaNovilla = animal("palpadaNovilla"), palpadaTarde = animal("palpadaTarde");
    const qint32 novillaServida = animal("novillaServida"), vacia = animal("vacia"), soloCelo = animal("soloCelo");
    for (const qint32 v : {prenada, servida, servidaAntes, servidaDespues})
        parto(v, "2023-10-01", 1);
    parto(paridaHoy, "2024-06-30", 1);
    palpacion(prenada, "2024-03-10", 60);
    servicio(servida, "2024-06-30", {});
    servicio(servidaAntes, "2023-09-01", {});
    servicio(servidaDespues, "2024-07-01", {});
    servicio(paridaHoy, "2024-05-01", {});
    finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES (?, ?, 0, ?)",
                    {palpadaNovilla, "2024-06-30", "2024-11-30"});
    finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES (?, ?, 0, ?)",
                    {palpadaTarde, "2024-07-01", "2024-12-01"});
    servicio(novillaServida, "2024-01-01", {});
    servicio(sinSexo, "2024-01-01", {});
    servicio(soloCelo, "2024-01-01", {}, {}, false);
    const QList<std::pair<qint32, QString>> casos = {
        {macho, "&nbsp;"}, {sinSexo, "S"},      {prenada, "P"},        {servida, "S"},
        {servidaAntes, "V"}, {servidaDespues, "V"}, {paridaHoy, "S"}, {palpadaNovilla, "P"},
        {palpadaTarde, "V"}, {novillaServida, "S"}, {vacia, "V"},      {soloCelo, "V"}, {999999, "&nbsp;"}};
    QList<QStringList> filas;
    QStringList esperados;
    for (const auto& [a, e] : casos) {
        filas << QStringList{id(a)};
        esperados << e;
    }
    tabla({"VSP"}, filas);
    EXPECT_EQ(col("VSP"), esperados);
    const QHash<qint32, QString> seleccion = EstadosReproductivos(*finca->conexion(), p);
    for (const auto& [a, e] : casos)
        EXPECT_EQ(seleccion.value(a, "&nbsp;"), e) << a;

    // With no stored period a female has no state to show; a male is still "&nbsp;".
    finca->ejecutar("DELETE FROM FechasListados");
    tabla({"VSP"}, {{id(macho)}, {id(prenada)}, {id(vacia)}});
    EXPECT_EQ(col("VSP"), QStringList({"&nbsp;", "", ""}));
}

// A limited run's conception dates, worked out from the checks and calvings
// it has read, are sb_FechaConcepcion's for the same animals: a stored form
// that rule does not take leaves the whole read to the view.
TEST_F(ColumnasCalculadasTest, LasConcepcionesDeUnaCorridaLimitadaSonLasDeLaVista)
{
    struct Evento {
        const char* tabla;  // "P" a check, "C" a calving
        QVariant fecha, numero;  // DiasGestacion or IDParto
    };
    struct Caso {
        const char* nombre;
        QList<Evento> eventos;
    };
    const QList<Caso> comunes = {
        {"chequeo tras el parto", {{"C", "2023-10-01", 1}, {"P", "2024-03-10", 60}}},
        {"el dia del ultimo chequeo, el que hallo dias", {{"P", "2024-03-10", 60}, {"P", "2024-03-10", 0}}},
        {"el dia del ultimo chequeo, el ultimo anotado", {{"P", "2024-03-10", 50}, {"P", "2024-03-10", 70}}},
        {"el ultimo chequeo sin dias", {{"P", "2024-02-01", 60}, {"P", "2024-03-10", 0}}},
        {"ultimo chequeo sin dato de dias", {{"P", "2024-02-01", 60}, {"P", "2024-03-10", {}}}},
        {"chequeo el dia del parto", {{"P", "2024-03-10", 60}, {"C", "2024-03-10", 2}}},
        {"chequeo con hora el dia del parto", {{"P", "2024-03-10 08:00", 60}, {"C", "2024-03-10", 2}}},
        {"parto sin numero despues", {{"P", "2024-03-10", 60}, {"C", "2024-04-01", 0}}},
        {"parto sin fecha", {{"P", "2024-03-10", 60}, {"C", {}, 3}}},
        {"chequeo sin fecha y otro con fecha", {{"P", {}, 90}, {"P", "2024-01-05", 30}}},
        {"solo un chequeo sin fecha", {{"P", {}, 90}}},
        {"chequeo antes del parto", {{"P", "2023-09-01", 60}, {"C", "2023-10-01", 1}}},
        {"solo partos", {{"C", "2023-10-01", 1}}},
        {"chequeo a fin de mes", {{"P", "2024-03-31", 31}}},
    };
    const QList<Caso> raros = {
        {"fecha con barras", {{"P", "2024/03/10", 60}}},
        {"dias con decimales", {{"P", "2024-03-10", 60.5}}},
    };
    finca->ejecutar("CREATE TEMP TABLE ClavesConcepcion (id INTEGER PRIMARY KEY)");
    const auto agregar = [&](const QList<Caso>& casos) {
        for (const Caso& c : casos) {
            const qint32 a = animal(QString::fromUtf8(c.nombre));
            finca->ejecutar("INSERT INTO temp.ClavesConcepcion (id) VALUES (?)", {a});
            for (const Evento& e : c.eventos)
                finca->ejecutar(QString::fromUtf8(e.tabla) == "P"
                                    ? "INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, ?)"
                                    : "INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, ?, ?)",
                                {a, e.fecha, e.numero});
        }
    };
    const auto comparar = [&](const char* nombre) {
        QHash<qint32, QDate> vista;
        auto st = finca->conexion()->prepare(
            "SELECT IDAnimal, FechaConcepcion FROM sb_FechaConcepcion WHERE IDAnimal IN (SELECT id FROM temp.ClavesConcepcion)");
        while (st.next())
            if (const QDate d = fechaIso(st, 1); d.isValid())
                vista.insert(st.value(0).toInt(), d);
        ColumnasCalculadas::Datos datos(*finca->conexion(), {QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30)});
        datos.tablaAnimales = [] { return QStringLiteral("temp.ClavesConcepcion"); };
        EXPECT_EQ(datos.concepcion(), vista) << nombre;
        return vista.size();
    };
    agregar(comunes);
    EXPECT_EQ(comparar("formas comunes"), 8);
    agregar(raros);
    EXPECT_EQ(comparar("con formas raras"), 9);
}

// Whatever the number of rows, every family reads its sources once per run:
// no statement runs per row but the write of the row itself, and the
// settings are looked up once each.
TEST_F(ColumnasCalculadasTest, CadaFuenteSeLeeUnaVezPorCorrida)
{
    QList<qint32> animales;
    for (int i = 0; i < 25; ++i) {
        const qint32 a = animal(QStringLiteral("h%1").arg(i), i % 3 != 0);
        parto(a, "2023-01-01", 1);
        servicio(a, "2023-04-01", {});
        palpacion(a, "2023-06-01", 60);
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2023-01-10', 3), (?, '2023-02-10', 2)",
                        {a, a});
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2020-02-01', 9), (?, '2020-06-01', 30)", {a, a});
        animales << a;
    }
    const QStringList columnas = {
        "fServicio", "fUltServicio", "fUltPalpacion", "fParto", "FUltParto", "Toro", "Peso", "Fecha", "UltimoPeso",
        "FechaUltimoPesaje", "PesoAjustado", "LitrosUltimoCl", "DiasLactancia", "Edad", "PartoEsperado",
        "NumServ", "ToroUltServicio", "EmpleadoServicio", "Servicio Posparto Macho", "Servicio macho raza", "RazaToro",
        "DiasAbiertos", "DiasAbiertosServicio", "VSP", "PartoEsperadoServicios", "Parto esperado Fecha",
        "Interparto promedio", "PromInterp", "CriaParto", "Parto actual Id padre", "TipoParto",
        "Lactancia Total Lts", "Leche Lactancia", "Leche Ult Prod Posparto", "AcumuladoLecheT", "PromedioLactancia",
        "FechaSecar", "Ganancia Diaria Peso", "GanPesoAcum", "Ganacia acumulada", "Grupos fechas", "Grupos nombres",
        "ValorRelativo", "PartoVacaAño", "PesoAjustadoCrias", "MargenLeche", "MargenCarne", "MargenVaca",
        "ValorRelativoVaca", "KgAlimento", "Alimento", "KgSal", "Categoria", "Raza"};
    QList<QStringList> filas;
    for (const qint32 a : animales)
        filas << QStringList{id(a), "1/04/2023", "1/04/2023", "1/06/2023", "1/01/2023", "1/01/2023", "-", "30",
                             "1/06/2020", "30", "1/06/2020", "30", "2", "100", "3.02"};
    MedirCalculo(true);
    tabla(columnas, filas);
    MedirCalculo(false);
    const MedidasCalculo& m = MedidasUltimoCalculo();
    std::int64_t ajustes = 0, escrituras = 0;
    for (const auto& l : m.lecturas) {
        if (l.sql.startsWith("UPDATE Personalizado"))
            escrituras += l.veces;
        else if (l.sql.contains("ParametrosVarios WHERE Nombre = ?"))
            ajustes += l.veces;
        else if (l.sql.startsWith("INSERT INTO RegistroErrores"))
            continue;  // the handler's record of a cell's division by zero (no ratio set)
        else
            EXPECT_EQ(l.veces, 1) << l.sql.toStdString();
    }
    EXPECT_EQ(escrituras, animales.size());
    EXPECT_LE(ajustes, 12);  // one per setting the columns read
    std::int64_t celdas = 0;
    for (const auto& f : m.familias)
        celdas += f.celdas;
    EXPECT_GT(celdas, 25 * 30);
}

TEST_F(ColumnasCalculadasTest, IntervalosEntrePartosCriasYTipoDeParto)
{
    const qint32 vaca = animal("vaca"), dos = animal("dos"), toro = animal("Toro Y", false);
    const qint32 c1 = animal("c1"), c2 = animal("c2"), c3 = animal("c3");
    const qint32 madre = animal("madre"), t1 = animal("t1"), t2 = animal("t2"), guardado = animal("guardado");
    finca->ejecutar("UPDATE Animales SET IDPadre = ? WHERE IDAnimal = ?", {toro, c3});
    finca->ejecutar("UPDATE Animales SET IDTipoParto = 1 WHERE IDAnimal = ?", {guardado});
    finca->ejecutar("UPDATE Animales SET IDTipoParto = 0 WHERE IDAnimal = ?", {t2});  // stored 0 is a type too
    parto(vaca, "2020-01-10", 1, c1);
    parto(vaca, "2021-01-05", 2, c2);
    parto(vaca, "2022-01-21", 3, c3);
    parto(dos, "2021-01-05", 1);
    parto(dos, "2022-01-21", 2);
    parto(madre, "2023-01-01", 1, t1, t2);
    tabla({"fParto", "FUltParto", "Interparto promedio", "PromInterp", "CriaParto", "Parto actual Id padre", "TipoParto"},
          {{id(vaca), "21/01/2022", "21/01/2022"}, {id(vaca), "5/01/2021", "5/01/2021"}, {id(dos), "-", "-"},
           {id(t1), "-", "-"}, {id(guardado), "-", "-"}, {id(t2), "-", "-"}});
    EXPECT_EQ(col("Interparto promedio"), QStringList({"371", "371", "-", "-", "-", "-"}));
    EXPECT_EQ(col("PromInterp"), QStringList({"371", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(col("CriaParto"), QStringList({"c3", "c2", "-", "-", "-", "-"}));
    EXPECT_EQ(col("Parto actual Id padre"), QStringList({"Toro Y", "Toro Y", "-", "-", "-", "-"}));
    EXPECT_EQ(col("TipoParto"), QStringList({"-", "-", "-", "2", "1", "0"}));
}

TEST_F(ColumnasCalculadasTest, ServiciosTorosYEmpleados)
{
    finca->ejecutar("INSERT INTO Razas (IDRaza, NombreCorto) VALUES (101, 'A'), (102, 'B')");
    const qint32 doce = animal("doce"), cuarenta = animal("cuarenta");
    const qint32 x = animal("X", false), y = animal("Y", false);
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, 101, 1, 1), (?, 102, 1, 1)", {x, y});
    finca->ejecutar("INSERT INTO ListaEmpleados (IDEmpleado, Nombre) VALUES (7, 'Ana')");
    parto(doce, "2023-11-02", 1);
    servicio(doce, "2023-12-20", x, 7);
    servicio(doce, "2024-01-15", y, 8);  // an employee no longer listed
    servicio(cuarenta, "2024-01-20", 0, 0);
    auto correr = [&] {
        tabla({"Toro", "fUltServicio", "NumServ", "RazaToro", "ToroUltServicio", "EmpleadoServicio",
               "Servicio Posparto Macho", "Servicio macho raza"},
              {{id(doce), "X", "20/12/2023"}, {id(doce), "-", "15/01/2024"}, {id(doce), "Nadie", "-"},
               {id(cuarenta), "-", "20/01/2024"}, {id(cuarenta), "Y", "1/01/2024"}});
    };
    proyeccion(QDate(2024, 2, 1));
    correr();
    EXPECT_EQ(col("NumServ"), QStringList({"1", "2", "3", "1", "2"}));
    EXPECT_EQ(col("RazaToro"), QStringList({"100A", "-", "-", "-", "100B"}));
    EXPECT_EQ(col("ToroUltServicio"), QStringList({"X", "Y", "-", "-", "-"}));
    EXPECT_EQ(col("EmpleadoServicio"), QStringList({"Ana", "-", "-", "-", "-"}));
    EXPECT_EQ(col("Servicio Posparto Macho"), QStringList({"Y", "Y", "Y", "-", "-"}));
    EXPECT_EQ(col("Servicio macho raza"), QStringList({"100B", "100B", "100B", "-", "-"}));
    // A new run counts afresh; the service in reach moves with the projection date.
    proyeccion(QDate(2024, 1, 10));
    correr();
    EXPECT_EQ(col("NumServ"), QStringList({"1", "2", "3", "1", "2"}));
    EXPECT_EQ(col("Servicio Posparto Macho"), QStringList({"X", "X", "X", "-", "-"}));
}

// A computed column whose read of the farm's rows fails, refused once: the
// handler is told under the routine that makes the read, step 0. Retrying
// reads again; going on leaves that cell as with no rows, and the next
// cell reads again; leaving ends the run with every cell as it stood,
// except in a routine that traps its own failures, which returns what it
// reached and lets the run go on.
TEST_F(ColumnasCalculadasTest, UnaLecturaQueFallaSeDiceBajoSuRutinaYSeObedece)
{
    finca->ejecutar("INSERT INTO Razas (IDRaza, NombreCorto) VALUES (101, 'A'), (102, 'B')");
    const qint32 doce = animal("doce"), cuarenta = animal("cuarenta");
    const qint32 x = animal("X", false), y = animal("Y", false);
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, 101, 1, 1), (?, 102, 1, 1)", {x, y});
    finca->ejecutar("INSERT INTO ListaEmpleados (IDEmpleado, Nombre) VALUES (7, 'Ana')");
    parto(doce, "2023-11-02", 1);
    servicio(doce, "2023-12-20", x, 7);
    servicio(doce, "2024-01-15", y, 8);
    servicio(cuarenta, "2024-01-20", 0, 0);
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2023-11-05', 10), (?, '2023-11-15', 12)",
                    {doce, doce});
    proyeccion(QDate(2024, 2, 1));
    const QStringList quieto(5, kCalculado);
    const QString leche = u"Dias= 89, Total= 120, Prom.= 1.35, En305= 120"_s, sinLeche = u"Dias= -, Total= -, Prom.= -, En305= -"_s;
    const QString adulta = u"Hembra adulta"_s, apta = u"Hembra apta"_s;
    const struct {
        const char* columna;
        const char* tabla;
        const char* rutina;
        int paso;  // the routine's step the failure is told under
        QStringList entera, sinFilas, dejada;
        bool sinPartoPrimero = false;  // the rows of the female without a calving first
        // A larger flock: 1 the rows' animals read alone, 2 a run limited to them.
        int parte = 0;
    } casos[] = {
        {"ToroUltServicio", "CaloresServicios", "Calcular", 0, {"X", "Y", "-", "-", "-"}, {"-", "Y", "-", "-", "-"}, quieto},
        {"EmpleadoServicio", "ListaEmpleados", "Calcular", 0, {"Ana", "-", "-", "-", "-"}, {"-", "-", "-", "-", "-"}, quieto},
        {"Servicio Posparto Macho", "Partos", "Calcular", 0, {"Y", "Y", "Y", "-", "-"}, {"-", "Y", "Y", "-", "-"}, quieto},
        {"RazaToro", "Animales", "IdentificacionAnimal", 0, {"100A", "-", "-", "-", "100B"}, {"-", "-", "-", "-", "100B"},
         {"-", "-", "-", "-", "100B"}},
        {"Servicio macho raza", "RazaAnimales", "RazaAnimal", 1, {"100B", "100B", "100B", "-", "-"},
         {"-", "100B", "100B", "-", "-"}, {"-", "100B", "100B", "-", "-"}},
        {"Servicio macho raza", "Razas", "RazaAnimal", 4, {"100B", "100B", "100B", "-", "-"},
         {"-", "100B", "100B", "-", "-"}, {"-", "100B", "100B", "-", "-"}},
        // The state: going on past a failed sex test gives "&nbsp;", past a
        // failed conception test "P" (its view reads the checks), past a
        // failed services test "V"; leaving gives the empty text.
        {"VSP", "Animales", "VSP", 1, {"S", "S", "S", "S", "S"}, {"&nbsp;", "S", "S", "S", "S"}, {"", "S", "S", "S", "S"}},
        {"VSP", "Palpaciones", "VSP", 4, {"S", "S", "S", "S", "S"}, {"P", "S", "S", "S", "S"}, {"", "S", "S", "S", "S"}},
        {"VSP", "Partos", "VSP", 3, {"S", "S", "S", "S", "S"}, {"S", "S", "S", "S", "S"}, {"", "S", "S", "S", "S"}},
        {"VSP", "sb_FechaConcepcion", "VSP", 4, {"S", "S", "S", "S", "S"}, {"P", "S", "S", "S", "S"},
         {"", "S", "S", "S", "S"}},
        {"VSP", "CaloresServicios", "VSP", 5, {"S", "S", "S", "S", "S"}, {"V", "S", "S", "S", "S"},
         {"", "S", "S", "S", "S"}},
        // Her services without a calving are the last test, past the checks.
        {"VSP", "CaloresServicios", "VSP", 7, {"S", "S", "S", "S", "S"}, {"V", "S", "S", "S", "S"},
         {"", "S", "S", "S", "S"}, true},
        // Of the checks, only the test of an expected calving reads its date.
        {"VSP", "Palpaciones.FechaPartoEsperado", "VSP", 6, {"S", "S", "S", "S", "S"}, {"S", "S", "S", "P", "S"},
         {"S", "S", "S", "", "S"}},
        {"Categoria", "Animales", "Categoria", 1, {adulta, adulta, adulta, apta, apta}, {"  -", adulta, adulta, apta, apta},
         {"  -", adulta, adulta, apta, apta}},
        // Without its labels no category holds, and without their names
        // the name read finds none: either way the empty text.
        {"Categoria", "Categorias", "Categoria", 5, {adulta, adulta, adulta, apta, apta},
         {"", adulta, adulta, apta, apta}, {"", adulta, adulta, apta, apta}},
        {"Categoria", "Categorias.Nombre", "Categoria", 6, {adulta, adulta, adulta, apta, apta},
         {"", adulta, adulta, apta, apta}, {"", adulta, adulta, apta, apta}},
        // Without her sex or her calvings she has no lactation.
        {"Leche Lactancia", "Animales", "ProduccionLechera", 1, {leche, leche, leche, sinLeche, sinLeche},
         {sinLeche, leche, leche, sinLeche, sinLeche}, {sinLeche, leche, leche, sinLeche, sinLeche}},
        {"Leche Lactancia", "Partos", "ProduccionLechera", 2, {leche, leche, leche, sinLeche, sinLeche},
         {sinLeche, leche, leche, sinLeche, sinLeche}, {sinLeche, leche, leche, sinLeche, sinLeche}},
        // The litres of the recordings: gone on past, the lactation has none;
        // left, no figure is set.
        {"Leche Lactancia", "ControlLechero.Litros", "ProduccionLechera", 6, {leche, leche, leche, sinLeche, sinLeche},
         {u"Dias= 89, Total= 0, Prom.= 0.00, En305= 0"_s, leche, leche, sinLeche, sinLeche},
         {sinLeche, leche, leche, sinLeche, sinLeche}},
        {"Leche Lactancia", "ControlLechero.Litros", "ProduccionLechera", 6, {leche, leche, leche, sinLeche, sinLeche},
         {u"Dias= 89, Total= 0, Prom.= 0.00, En305= 0"_s, leche, leche, sinLeche, sinLeche},
         {sinLeche, leche, leche, sinLeche, sinLeche}, false, 2},
        {"Leche Lactancia", "ControlLechero.Litros", "ProduccionLechera", 6, {leche, leche, leche, sinLeche, sinLeche},
         {u"Dias= 89, Total= 0, Prom.= 0.00, En305= 0"_s, leche, leche, sinLeche, sinLeche},
         {sinLeche, leche, leche, sinLeche, sinLeche}, false, 1},
        {"Leche Lactancia", "Animales", "ProduccionLechera", 1, {leche, leche, leche, sinLeche, sinLeche},
         {sinLeche, leche, leche, sinLeche, sinLeche}, {sinLeche, leche, leche, sinLeche, sinLeche}, false, 1},
    };
    for (const auto& k : casos) {
        for (const int respuesta : {int(Dialogos::vbRetry), int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
            SCOPED_TRACE(std::string(k.columna) + " " + k.tabla + " " + std::to_string(k.parte) + " " + std::to_string(respuesta));
            dialogos.limpiar();
            dialogos.encolarRespuesta(respuesta);
            const qint64 antes = finca->contar("RegistroErrores");
            QStringList informados;
            {
                const QStringList tablaColumna = QString::fromUtf8(k.tabla).split(u'.');
                fincaprueba::LecturaRechazada rechazo(*finca->conexion(), tablaColumna.at(0), tablaColumna.value(1));
                QList<QStringList> filas{{id(doce), "X", "20/12/2023"}, {id(doce), "-", "15/01/2024"},
                                         {id(doce), "Nadie", "-"}, {id(cuarenta), "-", "20/01/2024"},
                                         {id(cuarenta), "Y", "1/01/2024"}};
                if (k.sinPartoPrimero)
                    std::rotate(filas.begin(), filas.begin() + 3, filas.end());
                if (k.parte)
                    for (int i = 0; i < 14; ++i)
                        animal(u"otra"_s + QString::number(i));
                tabla({"Toro", "fUltServicio", QString::fromUtf8(k.columna)}, filas, k.parte == 2);
                if (k.parte)
                    finca->ejecutar("DELETE FROM Animales WHERE Nombre LIKE 'otra%'");
                informados = rechazo.informados;
            }
            EXPECT_EQ(informados, QStringList{u"basListados."_s + QString::fromUtf8(k.rutina)});
            EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
            EXPECT_EQ(finca->conexion()->scalar("SELECT Procedimiento || '|' || Paso FROM RegistroErrores "
                                                "ORDER BY rowid DESC LIMIT 1").toString().toStdString(),
                      std::string(k.rutina) + '|' + std::to_string(k.paso));
            const QStringList& esperada =
                respuesta == Dialogos::vbRetry ? k.entera : respuesta == Dialogos::vbIgnore ? k.sinFilas : k.dejada;
            EXPECT_EQ(col(QString::fromUtf8(k.columna)).join(u'|').toStdString(), esperada.join(u'|').toStdString());
        }
    }
}

TEST_F(ColumnasCalculadasTest, PartoEsperadoDelServicioYDeLaConcepcion)
{
    const qint32 vaca = animal("vaca"), corta = animal("corta"), vacia = animal("vacia");
    parto(vaca, "2022-01-01", 1);
    parto(vaca, "2023-01-01", 2);
    parto(vaca, "2024-01-10", 3);  // on the service day: not before it
    palpacion(vaca, "2024-03-10", 60);
    palpacion(corta, "2024-03-10", 59);
    tabla({"fServicio", "fUltPalpacion", "PartoEsperadoServicios", "NumPartoEsperadoServicios", "Fecha",
           "Parto esperado Fecha"},
          {{id(vaca), "10/01/2024", "10/03/2024", kCalculado, "x"}, {id(corta), "10/01/2024", "10/03/2024", kCalculado, "x"},
           {id(vacia), "10/01/2024", "-", kCalculado, "x"}});
    EXPECT_EQ(col("PartoEsperadoServicios"), QStringList({"8/06/2024", "-", "-"}));
    // Filled by the column to its left only for a confirmed service.
    EXPECT_EQ(col("NumPartoEsperadoServicios"), QStringList({"3", "x", "x"}));
    EXPECT_EQ(col("Fecha"), QStringList({"2024/04/09", "2024/04/10", "-"}));
    EXPECT_EQ(col("Parto esperado Fecha"), QStringList({"8/06/2024", "9/06/2024", "-"}));
}

TEST_F(ColumnasCalculadasTest, GruposAbiertosPorFechaDeEntrada)
{
    const qint32 dosGrupos = animal("dosGrupos"), sinLista = animal("sinLista"), ninguno = animal("ninguno");
    const qint32 sinFecha = animal("sinFecha");
    finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (1, 'Lote A'), (2, 'Lote B')");
    finca->ejecutar("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada, FechaSalida) VALUES "
                    "(2, ?, '2024-03-05', NULL), (1, ?, '2024-02-01', NULL), (1, ?, '2023-01-01', '2023-06-01'), "
                    "(99, ?, '2024-04-01', NULL), (1, ?, '2023-01-01', '2023-02-01'), "
                    "(2, ?, '2024-01-01', NULL), (1, ?, NULL, NULL)",
                    {dosGrupos, dosGrupos, dosGrupos, sinLista, ninguno, sinFecha, sinFecha});
    tabla({"Grupos fechas", "Grupos nombres"},
          {{id(dosGrupos)}, {id(sinLista)}, {id(ninguno)}, {id(sinFecha)}});
    EXPECT_EQ(col("Grupos fechas"), QStringList({"1/02/2024, 5/03/2024", "1/04/2024", "-", "-"}));
    EXPECT_EQ(col("Grupos nombres"), QStringList({"Lote A, Lote B", "-", "-", "Lote A, Lote B"}));
}

// Names shared by many members, a null or empty name first or later, an
// unlisted group between listed ones and entries of one day in entry order.
TEST_F(ColumnasCalculadasTest, GruposConNombresNulosVaciosYEmpates)
{
    finca->ejecutar("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (1, 'Lote A'), (2, NULL), (3, '')");
    struct Caso {
        const char* nombre;
        std::vector<std::pair<int, const char*>> grupos;  // group, entry, in entry order
        const char* fechas;
        const char* nombres;
    };
    const Caso casos[] = {
        {"nuloPrimero", {{2, "2024-01-01"}, {1, "2024-02-01"}}, "1/01/2024, 1/02/2024", "-"},
        {"nuloDespues", {{1, "2024-01-01"}, {2, "2024-02-01"}}, "1/01/2024, 1/02/2024", "Lote A, "},
        {"vacio", {{3, "2024-01-01"}}, "1/01/2024", ""},
        {"vacioPrimero", {{3, "2024-01-01"}, {1, "2024-01-02"}}, "1/01/2024, 2/01/2024", ", Lote A"},
        {"empate", {{1, "2024-03-01"}, {3, "2024-03-01"}}, "1/03/2024, 1/03/2024", "Lote A, "},
        {"empateAlReves", {{3, "2024-03-01"}, {1, "2024-03-01"}}, "1/03/2024, 1/03/2024", ", Lote A"},
        // A time of day sorts after the plain day.
        {"conHora", {{1, "2024-03-01 08:00"}, {3, "2024-03-01"}}, "1/03/2024, 1/03/2024", ", Lote A"},
        {"sinListaEnMedio", {{1, "2024-01-01"}, {99, "2024-01-15"}, {1, "2024-02-01"}},
         "1/01/2024, 15/01/2024, 1/02/2024", "Lote A, Lote A"},
        {"otroLoteA", {{1, "2023-12-31"}}, "31/12/2023", "Lote A"},
    };
    QList<QStringList> filas;
    for (const Caso& caso : casos) {
        const qint32 a = animal(caso.nombre);
        for (const auto& [grupo, entrada] : caso.grupos)
            finca->ejecutar("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada) VALUES (?, ?, ?)", {grupo, a, entrada});
        filas << QStringList{id(a)};
    }
    tabla({"Grupos fechas", "Grupos nombres"}, filas);
    for (size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(col("Grupos fechas").at(qsizetype(i)).toStdString(), casos[i].fechas) << casos[i].nombre;
        EXPECT_EQ(col("Grupos nombres").at(qsizetype(i)).toStdString(), casos[i].nombres) << casos[i].nombre;
    }
}

// Each category's own name, by sex, age at the exit or projection date,
// weaning and numbered calving by the period's end and the breeding mark.
TEST_F(ColumnasCalculadasTest, CategoriaDeCadaEtiqueta)
{
    finca->ejecutar("UPDATE Categorias SET Nombre = 'N-' || Etiqueta");
    struct Caso {
        const char* nombre;
        std::optional<bool> hembra;
        QDate nacimiento, salida;
        const char* destete;  // weaning date, or null
        int parto;            // IDParto of a calving in 2023 (-1: none)
        bool reproductor;
        const char* categoria;
    };
    const QDate cria(2024, 5, 15), seisMeses(2024, 2, 1), nueveMeses(2023, 10, 1), adulta(2020, 1, 1);
    const Caso casos[] = {
        {"hLactante", true, cria, {}, nullptr, -1, false, "N-Hembra Lactante"},
        {"hDestetada", true, cria, {}, "2024-06-01", -1, false, "N-Hembra Crecimiento I"},
        {"hDesteteTarde", true, cria, {}, "2024-07-05", -1, false, "N-Hembra Lactante"},
        {"hC1", true, seisMeses, {}, nullptr, -1, false, "N-Hembra Crecimiento I"},
        {"hC2", true, nueveMeses, {}, nullptr, -1, false, "N-Hembra Crecimiento II"},
        {"novilla", true, adulta, {}, nullptr, -1, false, "N-Novilla Vientre"},
        {"partoCero", true, adulta, {}, nullptr, 0, false, "N-Novilla Vientre"},
        {"vaca", true, adulta, {}, nullptr, 1, false, "N-Vaca"},
        {"salioJoven", true, adulta, QDate(2020, 6, 1), nullptr, -1, false, "N-Hembra Crecimiento I"},
        {"mLactante", false, cria, {}, nullptr, -1, false, "N-Macho Lactante"},
        {"mDestetado", false, cria, {}, "2024-06-01", -1, false, "N-Macho Crecimiento I"},
        {"mC1", false, seisMeses, {}, nullptr, -1, false, "N-Macho Crecimiento I"},
        {"mC2", false, nueveMeses, {}, nullptr, -1, false, "N-Macho Crecimiento II"},
        {"ceba", false, adulta, {}, nullptr, -1, false, "N-Macho Ceba"},
        {"toro", false, adulta, {}, nullptr, -1, true, "N-Toro"},
        {"sinSexo", std::nullopt, adulta, {}, nullptr, -1, false, "  -"},
        {"sinNacimiento", true, {}, {}, nullptr, -1, false, "  -"},
    };
    QList<QStringList> filas;
    for (const Caso& caso : casos) {
        const qint32 a = animal(caso.nombre, caso.hembra, caso.nacimiento, caso.salida);
        finca->ejecutar("UPDATE Animales SET Rep = ? WHERE IDAnimal = ?", {caso.reproductor ? -1 : 0, a});
        if (caso.destete)
            finca->ejecutar("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, ?)", {a, caso.destete});
        if (caso.parto >= 0)
            parto(a, "2023-01-01", caso.parto);
        filas << QStringList{id(a)};
    }
    tabla({"Categoria"}, filas);
    const QStringList categorias = col("Categoria");
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(categorias.at(qsizetype(i)).toStdString(), casos[i].categoria) << casos[i].nombre;
}

// The category's weaning and calving tests under its own trap, each read
// refused once: going on counts the test as passed (weaned, calved) for the
// cell in hand; the next cell reads again.
TEST_F(ColumnasCalculadasTest, UnaPruebaDeLaCategoriaQueFallaCuentaComoCumplida)
{
    finca->ejecutar("UPDATE Categorias SET Nombre = 'N-' || Etiqueta");
    const QString cria = id(animal("cria", true, QDate(2024, 5, 15)));
    const QString adulta = id(animal("adulta", true, QDate(2020, 1, 1)));
    const struct {
        const char* tabla;
        int respuesta;
        QStringList filas, categorias;
    } casos[] = {
        {"Destetes", Dialogos::vbRetry, {cria, adulta}, {"N-Hembra Lactante", "N-Novilla Vientre"}},
        {"Destetes", Dialogos::vbIgnore, {cria, adulta}, {"N-Hembra Crecimiento I", "N-Novilla Vientre"}},
        {"Destetes", Dialogos::vbAbort, {cria, adulta}, {"  -", "N-Novilla Vientre"}},
        {"Partos", Dialogos::vbRetry, {adulta, cria}, {"N-Novilla Vientre", "N-Hembra Lactante"}},
        {"Partos", Dialogos::vbIgnore, {adulta, cria}, {"N-Vaca", "N-Hembra Lactante"}},
        {"Partos", Dialogos::vbAbort, {adulta, cria}, {"  -", "N-Hembra Lactante"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.tabla) + " " + std::to_string(k.respuesta));
        dialogos.limpiar();
        dialogos.encolarRespuesta(k.respuesta);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromUtf8(k.tabla));
            tabla({"Categoria"}, {{k.filas.at(0)}, {k.filas.at(1)}});
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{"basListados.Categoria"});
        // The weaning and calving tests are the routine's step 4.
        EXPECT_EQ(finca->conexion()->scalar("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1").toInt(), 4);
        EXPECT_EQ(col("Categoria"), k.categorias);
    }
}

// A listing of a small part of the flock reads category and breed of its own
// animals alone, and each cell is what the whole flock's read gives: an
// animal listed twice, one the farm lacks, two composition rows of one animal
// (the first entered counts), null shares and breeds, dates with a time.
TEST_F(ColumnasCalculadasTest, CategoriaYRazaDeParteDelRebano)
{
    finca->ejecutar("UPDATE Categorias SET Nombre = 'N-' || Etiqueta");
    finca->ejecutar("INSERT INTO Razas (IDRaza, NombreCorto) VALUES (101, 'A'), (102, 'B')");
    auto composicion = [&](qint32 a, QVariant raza1, QVariant num1, QVariant raza2 = {}, QVariant num2 = {}) {
        finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) "
                        "VALUES (?, ?, ?, 2, ?, ?, 2)",
                        {a, raza1, num1, raza2, num2});
    };
    const qint32 vaca = animal("vaca"), cria = animal("cria"), novilla = animal("novilla");
    const qint32 toro = animal("toro", false), sinSexo = animal("sinSexo", std::nullopt);
    finca->ejecutar("UPDATE Animales SET Nacimiento = '2024-05-15 08:30:00' WHERE IDAnimal = ?", {cria});
    finca->ejecutar("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, '2024-06-30 18:00:00')", {cria});
    finca->ejecutar("UPDATE Animales SET Rep = -1 WHERE IDAnimal = ?", {toro});
    parto(vaca, "2023-01-01 06:00:00", 1);
    parto(novilla, "2023-01-01", 0);
    composicion(vaca, 101, 2);
    // The rest of the flock, each with its own composition and events.
    for (int i = 0; i < 30; ++i) {
        const qint32 otro = animal(QStringLiteral("otro%1").arg(i), i % 2 == 0, QDate(2024, 5, 1));
        composicion(otro, 102, 1, 101, 1);
        finca->ejecutar("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, '2024-06-01')", {otro});
    }
    composicion(vaca, 102, 2);
    composicion(cria, 101, 1, 102, QVariant());
    composicion(toro, 999, 2);
    composicion(sinSexo, QVariant(), 1, 102, 1);
    composicion(sinSexo, 102, 2);

    const QList<qint32> filas = {vaca, cria, novilla, toro, sinSexo, vaca, 999999};
    QList<QStringList> tablaFilas;
    for (const qint32 a : filas)
        tablaFilas << QStringList{id(a)};
    tablaFilas << QStringList{"zz"};
    tabla({"Raza", "Categoria"}, tablaFilas);
    // An animal that is no number keeps the placeholder.
    EXPECT_EQ(col("Raza"), QStringList({"100A", "50A", "-", "-", "-", "100A", "-", "Calculado"}));
    EXPECT_EQ(col("Categoria"), QStringList({"N-Vaca", "N-Hembra Crecimiento I", "N-Novilla Vientre", "N-Toro", "  -",
                                             "N-Vaca", "  -", "Calculado"}));

    // The same as the whole flock's reads give them.
    const QHash<qint32, QString> razas = RazasAnimales(*finca->conexion());
    const QHash<qint32, QString> categorias = Categorias(*finca->conexion(), QDate(2024, 6, 30), QDate(2024, 6, 30));
    QStringList comoRazas, comoCategorias;
    for (const qint32 a : filas) {
        comoRazas << razas.value(a, "-");
        comoCategorias << categorias.value(a, "  -");
    }
    EXPECT_EQ(col("Raza").mid(0, filas.size()), comoRazas);
    EXPECT_EQ(col("Categoria").mid(0, filas.size()), comoCategorias);
    // The reads in key order hold the same, each animal once.
    for (const auto& [enOrden, mapa] :
         {std::pair{RazasAnimalesEnOrden(*finca->conexion()), razas},
          std::pair{CategoriasEnOrden(*finca->conexion(), QDate(2024, 6, 30), QDate(2024, 6, 30)), categorias}}) {
        QHash<qint32, QString> comoMapa;
        for (size_t i = 0; i < enOrden.size(); ++i) {
            EXPECT_TRUE(i == 0 || enOrden[i - 1].first < enOrden[i].first) << i;
            comoMapa.insert(enOrden[i].first, enOrden[i].second);
        }
        EXPECT_EQ(comoMapa, mapa);
    }
}

// A builder that reads Animales anyway hands its rows to the categories: they
// are those of the categories' own read, over the whole flock and over a key
// table, with values stored in odd forms (a text sex, a birth that is no
// date, an exit, a breeder flag as text) and an animal read twice.
TEST_F(ColumnasCalculadasTest, LasCategoriasDeAnimalesYaLeidosSonLasDeSuPropiaLectura)
{
    finca->ejecutar("UPDATE Categorias SET Nombre = 'N-' || Etiqueta");
    const QDate cria(2024, 5, 15), adulta(2020, 1, 1);
    const qint32 destetada = animal("destetada", true, cria), vaca = animal("vaca", true, adulta);
    const qint32 toro = animal("toro", false, adulta), salio = animal("salio", true, adulta, QDate(2020, 6, 1));
    const qint32 sinSexo = animal("sinSexo", std::nullopt, adulta);
    animal("sinNacimiento", true, {});
    const qint32 sexoTexto = animal("sexoTexto", true, adulta), nacimientoTexto = animal("nacimientoTexto");
    const qint32 repTexto = animal("repTexto", false, adulta), machoJoven = animal("machoJoven", false, cria);
    finca->ejecutar("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, '2024-06-01')", {destetada});
    parto(vaca, "2023-01-01", 1);
    finca->ejecutar("UPDATE Animales SET Rep = -1 WHERE IDAnimal = ?", {toro});
    finca->ejecutar("UPDATE Animales SET Sexo = 'x' WHERE IDAnimal = ?", {sexoTexto});
    finca->ejecutar("UPDATE Animales SET Nacimiento = 'hace tiempo' WHERE IDAnimal = ?", {nacimientoTexto});
    finca->ejecutar("UPDATE Animales SET Rep = '1' WHERE IDAnimal = ?", {repTexto});

    db::Connection& c = *finca->conexion();
    const QDate dia(2024, 6, 30);
    auto leidos = [&](const QString& sql) {
        std::vector<AnimalCategoria> r;
        db::Statement st = c.prepare(sql);
        while (st.next())
            r.push_back(LeerAnimalCategoria(st, 1));
        return r;
    };
    const QString columnas = "SELECT 0, a.IDAnimal, a.Sexo, a.Nacimiento, a.FechaDeSalida, a.Rep FROM ";
    const auto todas = CategoriasEnOrden(c, dia, dia, leidos(columnas + "Animales a"));
    EXPECT_EQ(todas, CategoriasEnOrden(c, dia, dia));
    QStringList nombres;
    for (const auto& [animal, categoria] : todas)
        nombres << categoria;
    // A text sex reads as 0 (a male), a breeder flag "1" as set, the exit
    // day dates the age.
    EXPECT_EQ(nombres, QStringList({"N-Hembra Crecimiento I", "N-Vaca", "N-Toro", "N-Hembra Crecimiento I", "  -",
                                    "  -", "N-Macho Ceba", "  -", "N-Toro", "N-Macho Lactante"}));

    finca->ejecutar("CREATE TEMP TABLE Claves (id INTEGER PRIMARY KEY)");
    for (const qint32 a : {destetada, vaca, salio, sexoTexto, repTexto, machoJoven, sinSexo})
        finca->ejecutar("INSERT INTO temp.Claves (id) VALUES (?)", {a});
    const auto propias = CategoriasEnOrden(c, dia, dia, QStringLiteral("temp.Claves"));
    EXPECT_EQ(propias.size(), 7u);
    // The rows of the keys as a join gives them, one animal twice.
    const auto deLaUnion = leidos(columnas + "temp.Claves q CROSS JOIN Animales a ON a.IDAnimal = q.id "
                                             "UNION ALL " + columnas + "Animales a WHERE a.IDAnimal = " +
                                  id(vaca) + " ORDER BY 2 DESC");
    EXPECT_EQ(CategoriasEnOrden(c, dia, dia, deLaUnion, QStringLiteral("temp.Claves")), propias);
}

// The flock's rows handed in by a builder that read Animales give each
// animal the category the engine's own read gives, over the values a file
// may hold (no sex, a sex or breeding mark as text, births with an hour, as
// a number or a day past the month's end, an exit that ages the animal).
// The engine takes them for a run over the whole flock; a run over a few
// animals reads its own, whatever is handed in.
TEST_F(ColumnasCalculadasTest, CategoriaDeLasFilasDelRebanoLeidasAntes)
{
    finca->ejecutar("UPDATE Categorias SET Nombre = 'N-' || Etiqueta");
    const QDate adulta(2020, 1, 1);
    const qint32 vaca = animal("vaca"), novilla = animal("novilla"), toro = animal("toro", false);
    const qint32 ceba = animal("ceba", false), sinSexo = animal("sinSexo", std::nullopt);
    const qint32 cria = animal("cria", true, QDate(2024, 5, 15)), salida = animal("salida", true, adulta, QDate(2020, 6, 1));
    const qint32 conHora = animal("conHora"), numero = animal("numero"), diaMalo = animal("diaMalo");
    const qint32 sexoTexto = animal("sexoTexto"), repTexto = animal("repTexto", false);
    finca->ejecutar("UPDATE Animales SET Rep = -1 WHERE IDAnimal IN (?, ?)", {toro, vaca});
    finca->ejecutar("UPDATE Animales SET Nacimiento = '2024-05-15 08:30:00' WHERE IDAnimal = ?", {conHora});
    finca->ejecutar("UPDATE Animales SET Nacimiento = 20200101 WHERE IDAnimal = ?", {numero});
    finca->ejecutar("UPDATE Animales SET Nacimiento = '2020-02-30' WHERE IDAnimal = ?", {diaMalo});
    finca->ejecutar("UPDATE Animales SET Sexo = 'h' WHERE IDAnimal = ?", {sexoTexto});
    finca->ejecutar("UPDATE Animales SET Rep = 'si' WHERE IDAnimal = ?", {repTexto});
    finca->ejecutar("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (?, '2024-06-01'), (?, '2024-06-01')", {cria, conHora});
    parto(vaca, "2023-01-01", 1);

    auto leidas = [&](const QString& sql) {
        std::vector<AnimalCategoria> r;
        db::Statement st = finca->conexion()->prepare(sql);
        while (st.next())
            r.push_back(LeerAnimalCategoria(st, 2));
        return r;
    };
    // Read as a builder reads them, other columns between.
    const std::vector<AnimalCategoria> rebano =
        leidas(u"SELECT IDAnimal, Nombre, IDAnimal, Sexo, Nacimiento, FechaDeSalida, Rep FROM Animales ORDER BY IDAnimal"_s);
    const QDate final(2024, 6, 30);
    db::Connection& c = *finca->conexion();
    const auto propia = CategoriasEnOrden(c, final, final);
    EXPECT_EQ(CategoriasEnOrden(c, final, final, rebano), propia);
    QHash<qint32, QString> porAnimal;
    for (const auto& [id, categoria] : propia)
        porAnimal.insert(id, categoria);
    EXPECT_EQ(porAnimal.value(vaca), "N-Vaca");
    EXPECT_EQ(porAnimal.value(novilla), "N-Novilla Vientre");
    EXPECT_EQ(porAnimal.value(toro), "N-Toro");
    EXPECT_EQ(porAnimal.value(ceba), "N-Macho Ceba");
    EXPECT_EQ(porAnimal.value(sinSexo), "  -");
    EXPECT_EQ(porAnimal.value(cria), "N-Hembra Crecimiento I");
    EXPECT_EQ(porAnimal.value(salida), "N-Hembra Crecimiento I");
    EXPECT_EQ(porAnimal.value(numero), "  -");

    // Through the engine, rows all of the wrong sex handed in: taken for
    // the whole flock, not for two animals of it.
    std::vector<AnimalCategoria> otroSexo = rebano;
    for (AnimalCategoria& a : otroSexo)
        a.sexo = a.sexo == 0 ? -1 : 0;
    const std::vector<std::pair<qint32, QString>> cambiada = CategoriasEnOrden(c, final, final, otroSexo);
    ASSERT_NE(cambiada, propia);
    basFunciones::GuardarFechasListados(final, final.addYears(-1), final);
    auto porElMotor = [&](const QList<qint64>& animales) {
        std::vector<std::pair<qint32, QString>> r;
        CeldasPorAnimal(
            c, animales, animales, {NumeroColumnaCalculada(u"Categoria"_s)},
            [&](qint64 id, qsizetype, const QString* celda) { r.emplace_back(qint32(id), celda ? *celda : QString()); },
            [&](ColumnasCalculadas& calculo) { calculo.TomarAnimalesCategoria(otroSexo); });
        return r;
    };
    QList<qint64> todos;
    for (const auto& [id, categoria] : propia)
        todos << id;
    EXPECT_EQ(porElMotor(todos), cambiada);
    EXPECT_EQ(porElMotor({vaca, toro}), (std::vector<std::pair<qint32, QString>>{{vaca, "N-Vaca"}, {toro, "N-Toro"}}));
}

TEST(ColumnasCalculadas, NombresDeLaTablaDeDespacho)
{
    EXPECT_EQ(NumeroColumnaCalculada("promedio acumulado leche"), 6);  // never 24's
    EXPECT_EQ(NumeroColumnaCalculada("NUMSERV"), 25);
    EXPECT_EQ(NumeroColumnaCalculada("Numero de Servicios"), 0);
    EXPECT_EQ(NumeroColumnaCalculada("Días Abiertos"), 32);
    EXPECT_EQ(NumeroColumnaCalculada("Dias Abiertos"), 0);
    EXPECT_EQ(FechaDeCelda("8/06/2024"), QDate(2024, 6, 8));
    EXPECT_EQ(FechaDeCelda("2024-06-08 10:00:00"), QDate(2024, 6, 8));
    EXPECT_EQ(FechaDeCelda("2024/06/08"), QDate(2024, 6, 8));
    EXPECT_EQ(FechaDeCelda("8/06/24"), QDate(2024, 6, 8));
    EXPECT_FALSE(FechaDeCelda("-").isValid());
    EXPECT_FALSE(FechaDeCelda("8-06/2024").isValid());
    EXPECT_FALSE(FechaDeCelda("31/02/2024").isValid());
    EXPECT_FALSE(FechaDeCelda("Calculado").isValid());
}

// The day/month/year text built by hand is the date format's, every day of
// years a farm holds and at the edges of four digits.
// The entries by animal the weight figures keep: appended in key order,
// a key met again or out of order placed where it sorts, and found in any
// order of asking (a row's next column, a listing out of key order).
TEST(ColumnasCalculadas, EntradasPorAnimalEnOrden)
{
    EnOrden<int> e;
    std::map<qint32, int> esperado;
    int n = 0;
    for (const qint32 id : {2, 5, 9, 1, 7, 5, -3, 9, 12}) {
        e[id] += ++n;
        esperado[id] += n;
    }
    QList<qint32> claves;
    for (auto it = e.cbegin(); it != e.cend(); ++it) {
        claves << it.key();
        EXPECT_EQ(*it, esperado.at(it.key()));
    }
    EXPECT_EQ(claves, QList<qint32>({-3, 1, 2, 5, 7, 9, 12}));
    for (const qint32 id : {5, 5, 7, 9, 12, 13, 1, 3, 2, 2, -3, 12, 0, 9, 8, 1}) {
        const auto it = esperado.find(id);
        EXPECT_EQ(e.value(id, -1), it == esperado.end() ? -1 : it->second) << id;
        EXPECT_EQ(e.contains(id), it != esperado.end()) << id;
    }
}

TEST(ColumnasCalculadas, FechaDiaMesAnioComoElFormato)
{
    EXPECT_TRUE(calculadas::dmaRapido(QDate()).isEmpty());
    for (const int anio : {1, 999, 1000, 1999, 2000, 2024, 2028, 9999})
        for (QDate d(anio, 1, 1); d.isValid() && d.year() == anio; d = d.addDays(1))
            ASSERT_EQ(calculadas::dmaRapido(d).toStdString(), calculadas::dma(d).toStdString());
}

}  // namespace

namespace {

TEST_F(ColumnasCalculadasTest, LecheDeLaLactanciaALaProyeccionYFechaDeSecado)
{
    const qint32 vaca = animal("vaca"), toro = animal("toro", false);
    const QDate d0(2023, 1, 10);
    parto(vaca, d0.addDays(-5).toString(Qt::ISODate), 1);
    for (const auto& [dias, litros] : {std::pair{0, 10.0}, {300, 10.0}, {310, 20.0}, {400, 99.0}})
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)",
                        {vaca, d0.addDays(dias), litros});
    proyeccion(d0.addDays(320));
    tabla({"PartoEsperado", "Lactancia Total Lts", "PromAcum", "Acumulado305", "DiasLactancia", "Leche Lactancia",
           "Leche Ult Prod Posparto", "FechaSecar"},
          {{id(vaca), "2024/03/15"}, {id(toro), "-"}});
    EXPECT_EQ(col("Lactancia Total Lts"), QStringList({"3160", "-"}));
    EXPECT_EQ(col("PromAcum"), QStringList({"9.84", "-"}));
    EXPECT_EQ(col("Acumulado305"), QStringList({"3085", "-"}));
    EXPECT_EQ(col("DiasLactancia"), QStringList({"321", "-"}));
    EXPECT_EQ(col("Leche Lactancia"), QStringList({"Dias= 321, Total= 3160, Prom.= 9.84, En305= 3085",
                                                   "Dias= -, Total= -, Prom.= -, En305= -"}));
    EXPECT_EQ(col("Leche Ult Prod Posparto"), QStringList({"20", "&nbsp;"}));
    EXPECT_EQ(col("FechaSecar"), QStringList({"15/01/2024", "-"}));
}

// The evening service entered after the morning one is the latest.
TEST_F(ColumnasCalculadasTest, ElServicioPospartoPorSuHora)
{
    const qint32 vaca = animal("vaca"), a = animal("A", false), b = animal("B", false);
    parto(vaca, "2024-01-10", 1);
    servicio(vaca, "2024-03-10 06:00:00", a);
    servicio(vaca, "2024-03-10 18:00:00", b);
    proyeccion(QDate(2024, 3, 20));
    tabla({"Servicio Posparto Macho"}, {{id(vaca)}});
    EXPECT_EQ(col("Servicio Posparto Macho"), QStringList({"B"}));
}

// The row of the last service's day is the one stored as the day alone
// (a heat of that morning entered before it is not); a day whose rows all
// carry a time gives its first row. The sire's breed is of the latest
// service by its time, the first row of that moment.
TEST_F(ColumnasCalculadasTest, ElServicioDelDiaYSuMomento)
{
    finca->ejecutar("INSERT INTO Razas (IDRaza, NombreCorto) VALUES (101, 'A'), (102, 'B')");
    const qint32 dia = animal("dia"), hora = animal("hora");
    const qint32 a = animal("A", false), b = animal("B", false);
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, 101, 1, 1), (?, 102, 1, 1)", {a, b});
    finca->ejecutar("INSERT INTO ListaEmpleados (IDEmpleado, Nombre) VALUES (7, 'Ana'), (8, 'Luis')");
    servicio(dia, "2024-03-10 07:00:00", {}, 8, false);
    servicio(dia, "2024-03-10", a, 7);
    servicio(hora, "2024-03-12 06:00:00", a, 7);
    servicio(hora, "2024-03-12 18:00:00", b, 8);
    tabla({"fUltServicio", "ToroUltServicio", "EmpleadoServicio", "Servicio macho raza"},
          {{id(dia), "10/03/2024"}, {id(hora), "12/03/2024"}});
    EXPECT_EQ(col("ToroUltServicio"), QStringList({"A", "A"}));
    EXPECT_EQ(col("EmpleadoServicio"), QStringList({"Ana", "Ana"}));
    EXPECT_EQ(col("Servicio macho raza"), QStringList({"100A", "100B"}));
}

// The evening milking entered before the morning one is still the latest.
TEST_F(ColumnasCalculadasTest, LaUltimaLecheDelDiaPorSuHora)
{
    const qint32 vaca = animal("vaca");
    parto(vaca, "2024-01-10", 1);
    for (const auto& [f, l] : {std::pair{"2024-03-10 18:00:00", 7.5}, {"2024-03-10 06:00:00", 4.0}})
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {vaca, f, l});
    proyeccion(QDate(2024, 3, 20));
    tabla({"Leche Ult Prod Posparto"}, {{id(vaca)}});
    EXPECT_EQ(col("Leche Ult Prod Posparto"), QStringList({"7.5"}));
}

// A latest recording without litres gives no figure; of one moment the one
// with litres is the latest, as the read latest first returns it.
TEST_F(ColumnasCalculadasTest, LaUltimaLecheSinLitrosEsUnGuion)
{
    const qint32 sola = animal("sola"), par = animal("par");
    for (const qint32 v : {sola, par})
        parto(v, "2024-01-10", 1);
    const QVariant nada;
    for (const auto& [v, f, l] : {std::tuple{sola, "2024-03-01", QVariant(5.0)}, {sola, "2024-03-10", nada},
                                  {par, "2024-03-10", nada}, {par, "2024-03-10", QVariant(6.0)}})
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {v, f, l});
    proyeccion(QDate(2024, 3, 20));
    tabla({"Leche Ult Prod Posparto"}, {{id(sola)}, {id(par)}});
    EXPECT_EQ(col("Leche Ult Prod Posparto"), QStringList({"-", "6"}));
}

TEST_F(ColumnasCalculadasTest, GananciasDePesoDesdeElNacimiento)
{
    parametro("DiasPrimerPeso", "15");
    parametro("PDefectoHembras", "4");
    parametro("PDefectoMachos", "3");
    const QDate n(2024, 1, 1);
    const qint32 temprana = animal("temprana", true, n), tardia = animal("tardia", true, n);
    const qint32 medio = animal("medio", true, n), medioArriba = animal("medioArriba", true, n);
    const qint32 gana = animal("gana", true, n), sinPesar = animal("sinPesar", true, n);
    pesaje(temprana, n.addDays(14), 4);     // stands for the birth weight
    pesaje(temprana, n.addDays(99), 34);
    pesaje(tardia, n.addDays(15), 10);      // too late: the default does
    pesaje(tardia, n.addDays(100), 34);
    pesaje(medio, n.addDays(100), 34.5);    // 34
    pesaje(medioArriba, n.addDays(100), 35.5);  // 36
    pesaje(gana, n.addDays(60), 30);
    pesaje(gana, n.addDays(80), 33);
    // 2 kg over 4 days: 0.5 a day, held just below its half in binary.
    const qint32 mitad = animal("mitad", true, n);
    pesaje(mitad, n.addDays(1), 3.1);
    pesaje(mitad, n.addDays(4), 5.1);
    tabla({"UltimoPeso", "FechaUltimoPesaje", "Peso", "Fecha", "Ganancia Diaria Peso", "GanPesoAcum", "Ganacia acumulada"},
          {{id(mitad), "5.1", "2024-01-05", "5.1", "2024-01-05"},
           {id(temprana), "34", "2024-04-09", "34", "2024-04-09"},
           {id(tardia), "34", "2024-04-10", "34", "2024-04-10"},
           {id(medio), "34.5", "2024-04-10", "34.5", "2024-04-10"},
           {id(medioArriba), "35.5", "2024-04-10", "35.5", "2024-04-10"},
           {id(gana), "33", "2024-03-21", "33", "2024-03-21"},
           {id(sinPesar), "-", "-", "-", "-"}});
    EXPECT_EQ(col("Ganancia Diaria Peso"), QStringList({"633", "353", "282", "-", "-", "150", "-"}));
    EXPECT_EQ(col("GanPesoAcum"), QStringList({"1", "0", "0.300", "0.305", "0.315", "0.363", "-"}));
    EXPECT_EQ(col("Ganacia acumulada"), QStringList({"0.380", "0.300", "0.300", "0.300", "0.320", "0.363", "-"}));
}

// Weighings of one moment come as the weighings index gives them: the
// lighter first, so the daily gain counts from the heavier, the first
// weight is the lighter and the last weighing the heavier, whichever was
// entered first.
TEST_F(ColumnasCalculadasTest, LosPesajesDeUnMomentoVanComoLosDaLaFinca)
{
    parametro("DiasPrimerPeso", "15");
    parametro("PDefectoHembras", "4");
    const QDate n(2024, 1, 1);
    const qint32 antes = animal("antes", true, n), alFinal = animal("alFinal", true, n);
    const qint32 alPrincipio = animal("alPrincipio", true, n);
    pesaje(antes, n.addDays(14), 4);
    pesaje(antes, n.addDays(50), 40);
    pesaje(antes, n.addDays(50), 30);
    pesaje(antes, n.addDays(60), 50);
    pesaje(alFinal, n.addDays(14), 4);
    pesaje(alFinal, n.addDays(99), 34);
    pesaje(alFinal, n.addDays(99), 30);
    pesaje(alPrincipio, n.addDays(14), 6);
    pesaje(alPrincipio, n.addDays(14), 4);  // the birth weight
    pesaje(alPrincipio, n.addDays(99), 34);
    tabla({"Ganancia Diaria Peso"}, {{id(antes)}});
    EXPECT_EQ(col("Ganancia Diaria Peso"), QStringList({"1,000"}));
    tabla({"Ganacia acumulada"}, {{id(alFinal)}, {id(alPrincipio)}});
    EXPECT_EQ(col("Ganacia acumulada"), QStringList({"0.300", "0.300"}));
}

// With fewer than two weighings in the farm the daily gain is "0" for every
// animal, the unweighed one too.
TEST_F(ColumnasCalculadasTest, GananciaDiariaConMenosDeDosPesajesEnLaFincaEsCero)
{
    const qint32 pesada = animal("pesada", true, QDate(2024, 1, 1)), sinPesar = animal("sinPesar", true, QDate(2024, 1, 1));
    tabla({"Ganancia Diaria Peso"}, {{id(pesada)}, {id(sinPesar)}});
    EXPECT_EQ(col("Ganancia Diaria Peso"), QStringList({"0", "0"}));
    pesaje(pesada, QDate(2024, 2, 1), 20);
    tabla({"Ganancia Diaria Peso"}, {{id(pesada)}, {id(sinPesar)}});
    EXPECT_EQ(col("Ganancia Diaria Peso"), QStringList({"0", "0"}));
}

// A valuation column whose row lacks a cell it reads or writes tells the
// handler (3265) once per row; going on, each takes the outcome its step
// gives past the failure.
TEST_F(ColumnasCalculadasTest, ValoracionSinLasCeldasQueLeeVaAlManejador)
{
    const qint32 vaca = animal("vaca", true, QDate(2019, 3, 1));
    parto(vaca, "2022-06-01", 1);
    basFunciones::GuardarFechasListados(QDate(2024, 3, 1), QDate(2020, 1, 1), QDate(2024, 3, 1));
    const struct {
        QStringList columnas;
        QString esperado;  // the last column's cell after going on
    } casos[] = {
        {{"ValorRelativo"}, "-"},
        {{"MargenLeche"}, "0"},
        {{"PartoVacaAño", "MargenCarne"}, "0"},
        {{"MargenCarne", "MargenVaca"}, "<null>"},
        {{"MargenVaca", "ValorRelativoVaca"}, "<null>"},
        // The sire's breed without the sire's name: no name, no sire.
        {{"RazaToro"}, "-"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columnas.join(',').toStdString());
        dialogos.limpiar();
        for (int i = 0; i < 3; ++i)
            dialogos.encolarRespuesta(Dialogos::vbIgnore);
        const int antes = registrados(3265, "Calcular", "basListados");
        tabla(c.columnas, {{id(vaca)}});
        EXPECT_GE(registrados(3265, "Calcular", "basListados") - antes, 1);
        EXPECT_EQ(col(c.columnas.last()).value(0), c.esperado);
    }
    // PartoVacaAño without the offspring's cell still gives its rate.
    dialogos.limpiar();
    const int antes = registrados(3265, "Calcular", "basListados");
    tabla({"PartoVacaAño"}, {{id(vaca)}});
    EXPECT_EQ(registrados(3265, "Calcular", "basListados") - antes, 1);
}

// A listing without the weighing cells GanPesoAcum reads fails their reads
// for the handler (3265), one question per cell; going on, the first
// weighing's day test counts as passed ("-"), the default weight's division
// leaves no figure.
TEST_F(ColumnasCalculadasTest, GanPesoAcumSinSusCeldasVaAlManejador)
{
    parametro("DiasPrimerPeso", "15");
    parametro("PDefectoHembras", "4");
    const QDate n(2024, 1, 1);
    const qint32 temprana = animal("temprana", true, n), tardia = animal("tardia", true, n);
    pesaje(temprana, n.addDays(14), 4);
    pesaje(temprana, n.addDays(99), 34);
    pesaje(tardia, n.addDays(100), 34);
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    tabla({"GanPesoAcum"}, {{id(temprana)}, {id(tardia)}});
    EXPECT_EQ(dialogos.mensajes().size(), 2u);
    EXPECT_EQ(registrados(3265, "Calcular", "basListados"), 2);
    EXPECT_EQ(col("GanPesoAcum"), QStringList({"-", "<null>"}));
    // With the cells there, nobody is asked.
    dialogos.limpiar();
    tabla({"UltimoPeso", "FechaUltimoPesaje", "Peso", "Fecha", "GanPesoAcum"},
          {{id(temprana), "34", "2024-04-09", "34", "2024-04-09"}, {id(tardia), "34", "2024-04-10", "34", "2024-04-10"}});
    EXPECT_TRUE(dialogos.mensajes().empty());
    EXPECT_EQ(col("GanPesoAcum"), QStringList({"0", "0.300"}));
}

// With no first weighing early enough (a setting of 0 days), a lamb weighed
// only on the day it was born leaves no days to divide the gain from the
// default birth weight by: both gains tell the handler, neither shows a figure.
TEST_F(ColumnasCalculadasTest, GananciaAcumuladaDeUnaPesadaElDiaDeNacer)
{
    parametro("DiasPrimerPeso", "0");
    parametro("PDefectoHembras", "4");
    parametro("PDefectoMachos", "3");
    const QDate n(2024, 1, 1);
    const qint32 recien = animal("recien", true, n), luego = animal("luego", true, n);
    pesaje(recien, n, 4.5);
    pesaje(luego, n.addDays(10), 7);
    tabla({"UltimoPeso", "FechaUltimoPesaje", "GanPesoAcum", "Ganacia acumulada"},
          {{id(recien), "4.5", "2024-01-01"}, {id(luego), "7", "2024-01-11"}});
    EXPECT_EQ(registrados(11, "Calcular", "basListados"), 2);
    EXPECT_NE(col("Ganacia acumulada").at(0), "0");
    EXPECT_EQ(col("Ganacia acumulada").at(1), "0.300");
    EXPECT_EQ(col("GanPesoAcum"), QStringList({"<null>", "0.300"}));  // going on leaves no figure

    // With the first weighing as birth weight, that lamb has gained 0.
    parametro("DiasPrimerPeso", "1");
    tabla({"UltimoPeso", "FechaUltimoPesaje", "GanPesoAcum", "Ganacia acumulada"}, {{id(recien), "4.5", "2024-01-01"}});
    EXPECT_EQ(col("Ganacia acumulada"), QStringList({"0"}));
    EXPECT_EQ(registrados(11, "Calcular", "basListados"), 2);

    // Without a birth date there are no days to count: each cell tells the
    // handler, and going on leaves it without a figure.
    finca->ejecutar("UPDATE Animales SET Nacimiento = NULL WHERE IDAnimal = ?", {luego});
    tabla({"UltimoPeso", "FechaUltimoPesaje", "GanPesoAcum", "Ganacia acumulada"}, {{id(luego), "7", "2024-01-11"}});
    EXPECT_EQ(registrados(94, "Calcular", "basListados"), 2);
    EXPECT_NE(col("GanPesoAcum").at(0), "0.300");
}

}  // namespace

namespace {

TEST_F(ColumnasCalculadasTest, LecheAlSecadoYPromedioDeLasLactanciasCadaUnaASuFecha)
{
    const qint32 vaca = animal("vaca"), otra = animal("otra");
    auto control = [&](const char* fecha, double litros) {
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {vaca, fecha, litros});
    };
    parto(vaca, "2022-01-01", 12);  // 900 L, dried off 1 May 2022
    control("2022-01-02", 0);
    control("2022-04-02", 20);
    finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2022-05-01')", {vaca});
    parto(vaca, "2022-06-01", 15);  // never milked: "-"
    parto(vaca, "2023-01-01", 19);  // 1,200 L, still open
    control("2023-01-02", 0);
    control("2023-05-02", 20);
    parto(otra, "2021-01-01", 1);
    basFunciones::GuardarFechasListados(QDate(2024, 6, 30), QDate(2022, 1, 1), QDate(2024, 6, 30));
    tabla({"AcumuladoLecheT", "Lactancia Total Lts", "PromAcumT", "PromedioLactancia", "NumLactEval", "Acumulado305"},
          {{id(vaca), kCalculado, kCalculado, kCalculado, kCalculado, "x"},
           {id(otra), kCalculado, kCalculado, kCalculado, kCalculado, "x"}});
    // Each column at its own date, whatever stands to its left.
    EXPECT_EQ(col("AcumuladoLecheT"), QStringList({"900", "-"}));
    EXPECT_EQ(col("Lactancia Total Lts"), QStringList({"1200", "-"}));
    EXPECT_EQ(col("PromAcumT"), QStringList({"7.50", "-"}));
    EXPECT_EQ(col("PromedioLactancia"), QStringList({"700", "-"}));
    EXPECT_EQ(col("NumLactEval"), QStringList({"12, 15, 19", "x"}));
    EXPECT_EQ(col("Acumulado305"), QStringList({"1200", "-"}));
}

// Listing 68's order: the days in milk stand left of the drying-off
// columns. A female that lambed again after her drying-off keeps the
// finished lactation's figures in them (the trait of the heritability),
// not those of the lactation she is in at the projection date.
TEST_F(ColumnasCalculadasTest, LecheAlSecadoTrasLosDiasDeLaLactanciaEnCurso)
{
    const qint32 vaca = animal("vaca");
    auto control = [&](const char* fecha, double litros) {
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {vaca, fecha, litros});
    };
    parto(vaca, "2022-01-01", 1);  // 900 L, dried off 1 May 2022
    control("2022-01-02", 0);
    control("2022-04-02", 20);
    finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2022-05-01')", {vaca});
    parto(vaca, "2022-09-01", 2);  // 1,200 L so far
    control("2022-09-02", 0);
    control("2022-12-31", 20);
    basFunciones::GuardarFechasListados(QDate(2022, 12, 31), QDate(2022, 1, 1), QDate(2022, 12, 31));
    tabla({"DiasLactancia", "AcumuladoLecheT", "PromAcumT", "Acumulado305T"},
          {{id(vaca), kCalculado, kCalculado, kCalculado, kCalculado}});
    EXPECT_EQ(col("DiasLactancia"), QStringList({"121"}));
    EXPECT_EQ(col("AcumuladoLecheT"), QStringList({"900"}));
    EXPECT_EQ(col("Acumulado305T"), QStringList({"900"}));
}

}  // namespace

namespace {

// A listing of part of the flock reads only its rows' milk: their figures
// are those of a run over the whole flock's reads. The listed: calvings
// entered out of date order and one unnumbered, two recordings of one day,
// a drying-off, a male and a female of no sex with calvings and recordings,
// one listed twice and one the farm lacks; the rest of the flock milks too.
TEST_F(ColumnasCalculadasTest, LecheDeParteDelRebanoComoLaDelRebanoEntero)
{
    auto control = [&](qint32 a, const char* fecha, double litros) {
        finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)", {a, fecha, litros});
    };
    const qint32 vaca = animal("vaca"), macho = animal("macho", false), sinSexo = animal("sinSexo", std::nullopt);
    parto(vaca, "2023-01-01", 2);
    parto(vaca, "2022-01-01", 1);
    parto(vaca, "2023-06-01", 0);
    for (const qint32 a : {vaca, macho, sinSexo}) {
        control(a, "2022-01-05", 4);
        control(a, "2022-03-05", 3);
        control(a, "2023-01-10", 5);
        control(a, "2023-03-10", 2);
        control(a, "2023-03-10", 6);
        control(a, "2024-04-01", 1);
    }
    parto(macho, "2023-01-01", 1);
    parto(sinSexo, "2023-01-01", 1);
    finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2024-05-01')", {vaca});
    QList<qint32> resto;
    for (int i = 0; i < 30; ++i) {
        const qint32 otra = animal(QStringLiteral("otra%1").arg(i));
        parto(otra, "2023-02-01", 1);
        control(otra, "2023-02-10", 3 + i % 4);
        control(otra, "2023-05-10", 2);
        resto << otra;
    }
    basFunciones::GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30));
    const QStringList columnas = {"AcumuladoLecheT", "PromAcumT", "Acumulado305T", "Lactancia Total Lts", "DiasLactancia",
                                  "PromedioLactancia", "NumLactEval", "Leche Ult Prod Posparto"};
    const QList<qint32> listados = {vaca, macho, sinSexo, vaca, 999999};
    QList<QStringList> filas;
    for (const qint32 a : listados)
        filas << QStringList{id(a)};
    auto celdas = [&](int n) {
        QStringList r;
        for (const QString& c : columnas)
            r << col(c).mid(0, n).join(u',');
        return r;
    };
    tabla(columnas, filas);
    const QStringList parte = celdas(listados.size());
    EXPECT_EQ(col("AcumuladoLecheT").mid(0, 1), QStringList({"1570"}));  // not a vacuous agreement
    // Its key table goes with the reads: the run leaves the tables it found.
    EXPECT_EQ(finca->conexion()->scalar("SELECT COUNT(*) FROM sqlite_temp_master WHERE type = 'table'").toInt(), 0);
    for (const qint32 a : resto)
        filas << QStringList{id(a)};
    tabla(columnas, filas);
    EXPECT_EQ(parte, celdas(listados.size()));
}

TEST_F(ColumnasCalculadasTest, PartosPorAnoMargenesYMargenPorEdad)
{
    parametro("PrecioVentaLitro", "3");
    parametro("CostoProdLitro", "2");
    parametro("PrecioVentaKgCarne", "1000");
    parametro("CostoProdKgCarne", "700");
    parametro("CostoProdKgCarne", "700");
    const qint32 abierta = animal("abierta", true, QDate(2019, 3, 1));
    const qint32 prenada = animal("prenada", true, QDate(2019, 3, 1)), macho = animal("macho", false);
    for (const qint32 v : {abierta, prenada}) {
        parto(v, "2020-06-01", 1);
        parto(v, "2021-06-01", 2);
        parto(v, "2022-06-01", 3);
    }
    palpacion(prenada, "2024-01-01", 31);  // conceived 1 December 2023
    basFunciones::GuardarFechasListados(QDate(2024, 3, 1), QDate(2020, 1, 1), QDate(2024, 3, 1));
    tabla({"PartoVacaAño"}, {{id(abierta)}, {id(prenada)}, {id(macho)}});
    EXPECT_EQ(col("PartoVacaAño"), QStringList({"0.75", "1.00", "-"}));
    // The fit-for-breeding age is the number the text begins with, a comma
    // ending it: "18,5" is 18, so (60 - 18) / 12 = 3.5 gives 4 years; an
    // empty text is 0 months, no rate.
    for (const auto& [apta, esperada] : {std::pair{"18,5", "0.75"}, {"12 meses", "0.75"}, {"", "-"}}) {
        parametro("EdadAptaNovillas", QString::fromUtf8(apta));
        tabla({"PartoVacaAño"}, {{id(abierta)}});
        EXPECT_EQ(col("PartoVacaAño"), QStringList({QString::fromLatin1(esperada)})) << apta;
    }
    parametro("EdadAptaNovillas", "12");

    // Margins from the cells to their left, summed by age group.
    tabla({"Edad", "PartoVacaAño", "PromedioLactancia", "PesoAjustadoCrias", "MargenLeche", "MargenCarne", "MargenVaca",
           "ValorRelativoVaca"},
          {{id(abierta), "41", "1.20", "1,250", "350"}, {id(prenada), "11", "-", "1,250", "350"},
           {id(macho), "41", "1.20", "-", "-"}});
    EXPECT_EQ(col("MargenLeche"), QStringList({"1,500", "0", "0"}));
    EXPECT_EQ(col("MargenCarne"), QStringList({"126,000", "0", "0"}));
    EXPECT_EQ(col("MargenVaca"), QStringList({"127,500", "0", "0"}));
    EXPECT_EQ(MargenPorEdad()[3].suma, 127500);
    EXPECT_EQ(MargenPorEdad()[3].cuenta, 1);
    EXPECT_EQ(MargenPorEdad()[0].cuenta, 0);
    // A second run starts the table afresh.
    tabla({"Edad", "MargenVaca", "ValorRelativoVaca"}, {{id(abierta), "41", "500"}});
    EXPECT_EQ(MargenPorEdad()[3].suma, 500);
    EXPECT_EQ(MargenPorEdad()[3].cuenta, 1);
    EXPECT_EQ(IdentificacionAnimal(*finca->conexion(), "prenada"), prenada);
    EXPECT_EQ(IdentificacionAnimal(*finca->conexion(), "nadie"), 0);
}

}  // namespace

namespace {

TEST_F(ColumnasCalculadasTest, SuplementoPorEtapaYBandasDeLitros)
{
    finca->ejecutar("DELETE FROM ParamSup");
    finca->ejecutar("INSERT INTO ParamSup (DiasPostParto1, DiasPostParto2, DiasPostParto3, LtsXKg1, LtsXKg2, LtsXKg3, "
                    "LtsXKg4, LtsAlim1, LtsAlim2, LtsAlim3, LtsAlim4, LtsAlim5, Alim1, Alim2, Alim3, Alim4, Alim5, "
                    "LtsSal1, LtsSal2, LtsSal3, LtsSal4, LtsSal5, GramosSal1, GramosSal2, GramosSal3, GramosSal4, "
                    "GramosSal5) VALUES (100, 200, 0, 2.5, 2, 0, 0, 10, 20, 0, 30, 40, 'Inicio', 'Media', 'Alta', 'x', 'y', "
                    "5, 10, 15, 20, 25, 50, 60, 70, 80, 90)");
    const qint32 vaca = animal("vaca"), primeriza = animal("primeriza"), macho = animal("macho", false);
    parto(vaca, "2023-01-01", 1);
    parto(vaca, "2024-03-01", 2);
    parto(vaca, "2024-07-01", 3);  // after the projection date: not read
    parto(primeriza, "2024-06-30", 1);
    // Litres, days in milk.
    tabla({"LitrosUltimoCl", "DiasLactancia", "KgAlimento", "Alimento", "KgSal"},
          {{id(vaca), "12", "50"}, {id(primeriza), "12", "50"}, {id(vaca), "5", "150"}, {id(vaca), "7", "150"},
           {id(vaca), "25", "300"}, {id(macho), "10", "10"}, {id(vaca), "12,5", "0"}, {id(vaca), "\t1\n2", " 15\t0"}});
    // Stage 1 at 2.5 L/kg (a first calver 1.2 times); stage 2 at 2; stage 3
    // falls back to stage 2's ratio. Tabs and line feeds inside a number are
    // passed over like blanks: 12 litres on day 150.
    EXPECT_EQ(col("KgAlimento"), QStringList({"5", "6", "2", "4", "12", "-", "5", "6"}));
    // Bands stop at the first limit above the litres or at a 0 limit.
    EXPECT_EQ(col("Alimento"), QStringList({"Media", "Media", "Inicio", "Inicio", "Media", "Media", "Media", "Media"}));
    EXPECT_EQ(col("KgSal"), QStringList({"70", "70", "60", "60", "90", "70", "70", "70"}));
    // 1.2 litres at 0.8 L/kg: 1.5 as the figure reads (held just below it),
    // to the even 2.
    finca->ejecutar("UPDATE ParamSup SET LtsXKg1 = 0.8");
    tabla({"LitrosUltimoCl", "DiasLactancia", "KgAlimento"}, {{id(vaca), "1.2", "50"}});
    EXPECT_EQ(col("KgAlimento"), QStringList({"2"}));
    finca->ejecutar("UPDATE ParamSup SET LtsXKg1 = 2.5");
    // A "-" the walk left in a cell to the left reads as 0: 0 litres, day 0.
    tabla({"LitrosUltimoCl", "DiasLactancia", "KgAlimento", "Alimento", "KgSal"},
          {{id(vaca), "-", "50"}, {id(vaca), "12", "-"}});
    EXPECT_EQ(col("KgAlimento"), QStringList({"0", "5"}));
    EXPECT_EQ(col("Alimento"), QStringList({"Inicio", "Media"}));
    EXPECT_EQ(col("KgSal"), QStringList({"50", "70"}));
    // No first stage limit: no allowance for anyone.
    finca->ejecutar("UPDATE ParamSup SET DiasPostParto1 = 0, LtsSal1 = 0");
    tabla({"LitrosUltimoCl", "DiasLactancia", "KgAlimento", "KgSal"}, {{id(vaca), "12", "50"}});
    EXPECT_EQ(col("KgAlimento"), QStringList({"-"}));
    EXPECT_EQ(col("KgSal"), QStringList({"-"}));
    // A quantity of exactly -1 (a negative yield) is no allowance either.
    finca->ejecutar("UPDATE ParamSup SET DiasPostParto1 = 100, LtsXKg1 = 5");
    tabla({"LitrosUltimoCl", "DiasLactancia", "KgAlimento"}, {{id(vaca), "-5", "50"}, {id(vaca), "-10", "50"}});
    EXPECT_EQ(col("KgAlimento"), QStringList({"-", "-2"}));
}

// A cell's division by zero is the handler's ("Calcular", error 11): going
// on leaves the cell without a figure, leaving ends the run at that row.
TEST_F(ColumnasCalculadasTest, UnaDivisionPorCeroDeUnaCeldaVaAlManejador)
{
    finca->ejecutar("DELETE FROM ParamSup");
    finca->ejecutar("INSERT INTO ParamSup (DiasPostParto1, LtsXKg1) VALUES (100, 0)");
    parametro("EdadAjustePeso", "100");
    const qint32 vaca = animal("vaca"), oveja = animal("oveja");
    parto(vaca, "2024-03-01", 1);
    pesaje(oveja, QDate(2024, 3, 1), 30);
    pesaje(oveja, QDate(2024, 3, 1), 31);  // the last two on one day
    struct Caso {
        const char* caso;
        QStringList columnas;
        QStringList fila;  // after the animal
        QString esperado;
    };
    const Caso casos[] = {
        {"sin litros por kilo", {"LitrosUltimoCl", "DiasLactancia", "KgAlimento"}, {"12", "50"}, "-"},
        {"sin mediana de pesos", {"PesoAjustado", "ValorRelativo"}, {"35"}, "<null>"},
        {"dos pesajes un dia", {"Ganancia Diaria Peso"}, {}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const qint32 a = QString(c.caso) == "dos pesajes un dia" ? oveja : vaca;
        for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
            SCOPED_TRACE(respuesta);
            if (QString(c.caso) == "sin mediana de pesos")
                finca->ejecutar("DELETE FROM Pesajes");
            dialogos.limpiar();
            dialogos.encolarRespuesta(respuesta);
            const qint64 antes = finca->contar("RegistroErrores");
            tabla(c.columnas, {QStringList{id(a)} + c.fila});
            EXPECT_EQ(dialogos.mensajes().size(), 1u);
            EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
            EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento || '|' || Objeto FROM RegistroErrores "
                                                "ORDER BY rowid DESC LIMIT 1").toString(),
                      "11|Calcular|basListados");
            EXPECT_EQ(col(c.columnas.last()).value(0), respuesta == Dialogos::vbIgnore ? c.esperado : QString(kCalculado));
            if (QString(c.caso) == "sin mediana de pesos") {
                pesaje(oveja, QDate(2024, 3, 1), 30);
                pesaje(oveja, QDate(2024, 3, 1), 31);
            }
        }
    }
}

// A cut-off the day before the first milking gives 0 days in milk: the
// average is a division by zero for the handler (going on: no text); a day
// earlier still it averages no litres, 0.00, and asks nothing. The cut-off
// is the projection for the plain columns and the drying-off for the
// drying-off ones.
TEST_F(ColumnasCalculadasTest, CeroDiasEnLecheVanAlManejador)
{
    const qint32 vaca = animal("vaca");
    const QDate d0(2023, 1, 10);
    parto(vaca, d0.addDays(-5).toString(Qt::ISODate), 1);
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, 10)", {vaca, d0});
    const struct {
        const char* columna;
        bool alSecado;
        const char* sinDias;      // the cell after going on past the handler
        const char* antesDelOrdeno;  // two days before it
    } casos[] = {
        {"PromAcum", false, "", "0.00"},
        {"PromAcumT", true, "", "0.00"},
        {"Leche Lactancia", false, "Dias= 0, Total= 10, Prom.= , En305= 10", "Dias= -2, Total= 0, Prom.= 0.00, En305= 0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        // The cut-off `antes` days before the first milking.
        auto cortar = [&](int antes) {
            finca->ejecutar("DELETE FROM Secado");
            if (c.alSecado) {
                finca->ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)", {vaca, d0.addDays(-antes)});
                basFunciones::GuardarFechasListados(d0.addDays(30), d0.addDays(-5), d0.addDays(30));
            } else {
                basFunciones::GuardarFechasListados(d0.addDays(-antes), d0.addDays(-30), d0.addDays(-antes));
            }
        };
        for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
            SCOPED_TRACE(respuesta);
            cortar(1);
            dialogos.limpiar();
            dialogos.encolarRespuesta(respuesta);
            const qint64 antes = finca->contar("RegistroErrores");
            tabla({"DiasLactancia", c.columna}, {{id(vaca)}});
            EXPECT_EQ(dialogos.mensajes().size(), 1u);
            EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
            EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento || '|' || Objeto FROM RegistroErrores "
                                                "ORDER BY rowid DESC LIMIT 1").toString(),
                      "11|Calcular|basListados");
            EXPECT_EQ(col(c.columna).value(0),
                      respuesta == Dialogos::vbIgnore ? QString::fromUtf8(c.sinDias) : QString(kCalculado));
        }
        cortar(3);
        dialogos.limpiar();
        tabla({"DiasLactancia", c.columna}, {{id(vaca)}});
        EXPECT_TRUE(dialogos.mensajes().empty());
        if (!c.alSecado) {
            EXPECT_EQ(col("DiasLactancia"), QStringList({"-2"}));
        }
        EXPECT_EQ(col(c.columna), QStringList({QString::fromUtf8(c.antesDelOrdeno)}));
    }
}

// A listing without the litres' column (or, for the kilograms, the days'):
// the look-up by name is the handler's ("Calcular", error 3265); going on
// leaves "-", leaving ends the run with the placeholder.
TEST_F(ColumnasCalculadasTest, SuplementoSinLaColumnaQueLeeVaAlManejador)
{
    finca->ejecutar("DELETE FROM ParamSup");
    finca->ejecutar("INSERT INTO ParamSup (DiasPostParto1, LtsXKg1, LtsAlim1, Alim1, LtsSal1, GramosSal1) "
                    "VALUES (100, 2.5, 10, 'Inicio', 10, 50)");
    const qint32 vaca = animal("vaca");
    parto(vaca, "2024-03-01", 2);
    const struct {
        QStringList columnas;
        QStringList fila;  // after the animal
    } casos[] = {
        {{"DiasLactancia", "KgAlimento"}, {"50"}},
        {{"Alimento"}, {}},
        {{"KgSal"}, {}},
        {{"LitrosUltimoCl", "KgAlimento"}, {"12"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columnas.join(',').toStdString());
        for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
            SCOPED_TRACE(respuesta);
            dialogos.limpiar();
            dialogos.encolarRespuesta(respuesta);
            const qint64 antes = finca->contar("RegistroErrores");
            tabla(c.columnas, {QStringList{id(vaca)} + c.fila});
            EXPECT_EQ(dialogos.mensajes().size(), 1u);
            EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
            EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento || '|' || Objeto FROM RegistroErrores "
                                                "ORDER BY rowid DESC LIMIT 1").toString(),
                      "3265|Calcular|basListados");
            EXPECT_EQ(col(c.columnas.last()).value(0), respuesta == Dialogos::vbIgnore ? QString("-") : QString(kCalculado));
        }
    }
}

// The lactation average is held in 16 bits: past 32,767 litres it overflows
// for the handler; going on, the cell has no value and the list of calvings
// is still written.
TEST_F(ColumnasCalculadasTest, PromedioLactanciaPasadoDeDieciseisBitsDesborda)
{
    const qint32 vaca = animal("vaca");
    parto(vaca, "2023-01-01", 19);
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2023-01-02', 300), (?, '2023-05-02', 300)",
                    {vaca, vaca});
    basFunciones::GuardarFechasListados(QDate(2024, 6, 30), QDate(2022, 1, 1), QDate(2024, 6, 30));
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const qint64 antes = finca->contar("RegistroErrores");
    tabla({"PromedioLactancia", "NumLactEval"}, {{id(vaca)}});
    EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
    EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento || '|' || Objeto FROM RegistroErrores "
                                        "ORDER BY rowid DESC LIMIT 1").toString(),
              "6|Calcular|basListados");
    EXPECT_EQ(col("PromedioLactancia"), QStringList({"<null>"}));
    EXPECT_EQ(col("NumLactEval"), QStringList({"19"}));
}

// A listing without "NumLactEval" cannot take the list of calvings: that
// failed write is the handler's, once per ewe with calvings in the period;
// going on keeps the average, leaving ends the run before the row is written.
TEST_F(ColumnasCalculadasTest, PromedioLactanciaSinSuListaVaAlManejador)
{
    const qint32 vaca = animal("vaca"), seca = animal("seca");
    parto(vaca, "2023-01-01", 19);
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2023-01-02', 0), (?, '2023-05-02', 20)",
                    {vaca, vaca});
    parto(seca, "2019-01-01", 3);  // no calving in the period: "-" and nothing to list
    basFunciones::GuardarFechasListados(QDate(2024, 6, 30), QDate(2022, 1, 1), QDate(2024, 6, 30));
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        const qint64 antes = finca->contar("RegistroErrores");
        tabla({"PromedioLactancia"}, {{id(seca)}, {id(vaca)}});
        EXPECT_EQ(dialogos.mensajes().size(), 1u);
        EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
        EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento || '|' || Objeto FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1").toString(),
                  "3265|Calcular|basListados");
        EXPECT_EQ(col("PromedioLactancia"),
                  QStringList({"-", respuesta == Dialogos::vbIgnore ? QString("1200") : QString(kCalculado)}));
    }
}

TEST_F(ColumnasCalculadasTest, FechasDelPlanPreventivoPorElParto)
{
    finca->ejecutar("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (901, 'Vacuna'), (902, 'Vitamina')");
    finca->ejecutar("INSERT INTO ParamPreventiva (IDTratamiento, Dias) VALUES (901, -30), (902, 15)");
    const qint32 prenada = animal("prenada"), dudosa = animal("dudosa"), parida = animal("parida");
    palpacion(prenada, "2024-03-01", 40);
    palpacion(dudosa, "2024-03-01", 40);
    palpacion(dudosa, "2024-01-25", 0);  // a later conception estimate above the positive one
    const qint32 sinDias = animal("sinDias");
    palpacion(sinDias, "2024-03-01", 40);
    finca->ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, '2024-01-25', NULL)",
                    {sinDias});  // no gestation days: it dates no conception
    parto(parida, "2024-05-10", 1);
    auto correr = [&](const QDate& inicial, const QDate& final) {
        basFunciones::GuardarFechasListados(final, inicial, final);
        tabla({"Por", "DescripcionTratamiento", "Dias", "PartoEsperadoPalpacion", "FechaAplica"},
              {{id(prenada), "Dias", "Vacuna", "-30"}, {id(dudosa), "Dias", "Vacuna", "-30"},
               {id(parida), "Dias", "Vitamina", "15"}, {id(parida), "Dias", "Sin plan", "15"},
               {id(prenada), "Edad", "Vacuna", "-30"}, {id(sinDias), "Dias", "Vacuna", "-30"}});
    };
    correr(QDate(2024, 6, 1), QDate(2024, 6, 30));
    EXPECT_EQ(col("PartoEsperadoPalpacion"), QStringList({"2024/06/19", "-", "-", "-", "2024/06/19", "2024/06/19"}));
    EXPECT_EQ(col("FechaAplica"), QStringList({"2024/05/20", "-", "-", "-", "-", "2024/05/20"}));
    correr(QDate(2024, 5, 1), QDate(2024, 6, 30));
    EXPECT_EQ(col("PartoEsperadoPalpacion").at(2), "2024/05/10");
    EXPECT_EQ(col("FechaAplica").at(2), "2024/05/25");
    // A length typed with a half: the plan's dates take it as the run read it
    // at its start, a whole number with the half to the even one (150); the
    // other rows add it to the conception date and keep the day (149).
    parametro("DiasGestacion", "149,5");
    correr(QDate(2024, 6, 1), QDate(2024, 6, 30));
    EXPECT_EQ(col("PartoEsperadoPalpacion").at(0), "2024/06/19");
    EXPECT_EQ(col("FechaAplica").at(0), "2024/05/20");
    EXPECT_EQ(col("PartoEsperadoPalpacion").at(4), "2024/06/18");
}

}  // namespace

namespace {

TEST_F(ColumnasCalculadasTest, PesosAjustadosValorRelativoYPesoDeLasCrias)
{
    parametro("EdadAjustePeso", "100");
    const QDate n(2024, 1, 1);
    const qint32 madre = animal("madre", true, QDate(2018, 1, 1));
    const qint32 entre = animal("entre", true, n), antes = animal("antes", true, n), despues = animal("despues", false, n);
    const qint32 una = animal("una", true, n);
    finca->ejecutar("UPDATE Animales SET IDMadre = ? WHERE IDAnimal IN (?, ?)", {madre, entre, antes});
    pesaje(entre, n.addDays(90), 30);
    pesaje(entre, n.addDays(110), 40);   // 35 at 100 days
    pesaje(antes, n.addDays(50), 20);
    pesaje(antes, n.addDays(80), 32);    // 40, carried on
    pesaje(despues, n.addDays(120), 40);
    pesaje(despues, n.addDays(140), 50); // 30, carried back
    pesaje(una, n.addDays(100), 33);     // one weighing: none
    EXPECT_EQ(columna("vw_PesosAjustados", "PesoAjustado"), QStringList({"35", "40", "30", "<null>"}));
    tabla({"PesoAjustado", "ValorRelativo", "PartoVacaAño", "PesoAjustadoCrias"},
          {{id(entre), "35"}, {id(antes), "36.2"}, {id(una), "-"}, {id(madre), "-"}});
    EXPECT_EQ(col("ValorRelativo"), QStringList({"100.", "103.4", "-", "-"}));
    // The mean of her offspring's adjusted weights, halves to even.
    EXPECT_EQ(col("PesoAjustadoCrias"), QStringList({"-", "-", "-", "38"}));
}

// The median the relative value divides by, over flocks of odd and even
// size whose adjusted weights come in no order: the middle one, or the mean
// of the middle two.
TEST_F(ColumnasCalculadasTest, LaMedianaDelValorRelativoEsLaDelMedio)
{
    parametro("EdadAjustePeso", "100");
    const QDate n(2024, 1, 1);
    struct Caso {
        std::vector<int> pesos;  // each animal's adjusted weight
        const char* relativo;    // of a 35 kg cell
    };
    const Caso casos[] = {
        {{35}, "100."},
        {{40, 30}, "100."},
        {{50, 20, 40}, "87.5"},
        {{30, 50, 40, 20}, "100."},
        {{20, 60, 25, 45, 30, 50}, "93.3"},
    };
    int k = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pesos.size());
        finca->ejecutar("DELETE FROM Pesajes");
        qint32 primero = 0;
        for (const int peso : c.pesos) {
            const qint32 a = animal("m" + QString::number(++k), true, n);
            primero = primero ? primero : a;
            pesaje(a, n.addDays(90), peso);  // the same on both sides of day 100
            pesaje(a, n.addDays(110), peso);
        }
        tabla({"PesoAjustado", "ValorRelativo"}, {{id(primero), "35"}});
        EXPECT_EQ(col("ValorRelativo"), QStringList({c.relativo}));
    }
}

TEST_F(ColumnasCalculadasTest, ElPesoDeLasCriasNoDependeDelOrdenEnQueSeSuman)
{
    // Ten offspring whose weights at the adjustment age average exactly
    // 30.5: added as doubles, some orders land a hair above and round to 31.
    parametro("EdadAjustePeso", "100");
    const QDate n(2024, 1, 1);
    const qint32 madre = animal("madre", true, QDate(2018, 1, 1));
    const double pesos[] = {30.1, 30.7, 30.3, 30.9, 30.5, 30.1, 30.7, 30.3, 30.9, 30.5};
    for (int i = 0; i < 10; ++i) {
        const qint32 cria = animal(QStringLiteral("cria%1").arg(i), i % 2 == 0, n);
        finca->ejecutar("UPDATE Animales SET IDMadre = ? WHERE IDAnimal = ?", {madre, cria});
        pesaje(cria, n.addDays(100), pesos[i]);
        pesaje(cria, n.addDays(120), 45);
    }
    tabla({"PartoVacaAño", "PesoAjustadoCrias"}, {{id(madre)}});
    EXPECT_EQ(col("PesoAjustadoCrias"), QStringList({"30"}));
}

}  // namespace
