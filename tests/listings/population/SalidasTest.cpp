// The exits and entries listings build their rows from weighings picked
// for every animal that moved at once; the rows must be those of the
// template's vw_ListSalidas and vw_ListEntradas, which other readers keep
// using.
#include "FincaPoblacion.h"

#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/population/ListadosPoblacion.h"
#include "listings/fast/FormasListado.h"
#include "listings/population/Salidas.h"

using namespace basListados;
using namespace basListados::poblacion;

namespace {

class Salidas : public FincaPoblacionTest {
protected:
    void pesada(qint32 id, const QVariant& fecha, const QVariant& peso)
    {
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {id, fecha, peso});
    }
    void salida(const QVariant& id, const QString& fecha)
    {
        finca->ejecutar("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida, Valor, Destino) "
                        "VALUES (?, ?, 1, 80, 'Feria')",
                        {id, fecha});
    }
    // Moves of odd animals a farm file holds too, each entered and left on
    // one day, with their weighings, breeds and moves of no animal; the
    // animals in the cases' order.
    std::vector<qint32> movimientosVariados()
    {
        const qint32 sinNombre = alta("SinNombre", -1, "2019-01-01");
        finca->ejecutar("UPDATE Animales SET Nombre = NULL WHERE IDAnimal = ?", {sinNombre});
        const qint32 cero = alta("0", 0, "2019-01-01");
        const qint32 idaBorrada = alta("Borrada", -1, "2019-01-01");
        finca->ejecutar("DELETE FROM Animales WHERE IDAnimal = ?", {idaBorrada});

        // Name, birth, day of the move, mother, father, the move's reason and
        // origin or destination. Days as a file may hold them (with an hour,
        // slashes, a day past the month's end, a number), births the engine
        // alone reads, ages on a rounding edge of the second decimal (669 and
        // 1232 days), parents missing, unnamed or named "0", namesakes
        // under the collation and unnamed animals moving on one day, entered
        // against their names' order.
        struct Caso {
            const char* nombre;
            QVariant nacimiento, fecha, madre, padre, motivo, lugar;
        };
        const QVariant nulo;
        const std::vector<Caso> casos = {
            {"Plana", "2022-01-01", "2024-03-01", oveja, carnero, 1, "Feria"},
            {"ConHora", "2022-01-01 08:30", "2024-03-01 10:00", sinNombre, cero, 2, ""},
            {"Barras", "2022/01/01", "2023/03/05", idaBorrada, 0, nulo, nulo},
            {"Numero", 20220101, "2024-03-01", nulo, nulo, 999, "Feria"},
            {"SinNacer", nulo, "2024-03-01", "x", oveja, 1, "Vecina"},
            {"DiaMalo", "2022-02-30", "2024-02-31", oveja, carnero, 1, "Vecina"},
            {"Borde1", "2020-01-01", "2021-10-31", oveja, carnero, 1, "Feria"},
            {"Borde2", "2020-01-01", "2023-05-17", oveja, carnero, 1, "Feria"},
            {"gemelo", "2023-01-01", "2024-05-05", oveja, carnero, 1, "Feria"},
            {"Gemelo", "2023-01-01", "2024-05-05", oveja, carnero, 1, "Feria"},
            {"Ñandú", "2023-01-01", "2024-05-05", cabra, nulo, 1, "Feria"},
            {"nandu", "2023-01-01", "2024-05-05", cabra, nulo, 1, "Feria"},
            {"Ándres", "2023-01-01", "2024-05-05 00:00", cabra, nulo, 1, "Feria"},
            {"andres", "2023-01-01", "2024-05-05", cabra, nulo, 1, "Feria"},
            {"", "2023-01-01", "2024-05-05", nulo, nulo, 1, "Feria"},
            {"", "2023-01-01", "2024-05-05", nulo, nulo, 1, "Feria"},
            {"Hora24", "2023-01-01", "2024-04-30 24:00:00", oveja, carnero, 1, "Feria"},
        };
        std::vector<qint32> ids;
        for (const Caso& k : casos) {
            const qint32 id = alta(QString::fromUtf8(k.nombre), -1, "2000-01-01");
            const QVariant valor = ids.size() % 3 == 0 ? QVariant() : QVariant(double(ids.size()) * 1.5);
            finca->ejecutar(
                "UPDATE Animales SET Nacimiento = ?, IDMadre = ?, IDPadre = ?, ValorIngreso = ? WHERE IDAnimal = ?",
                {k.nacimiento, k.madre, k.padre, valor, id});
            if (QString::fromUtf8(k.nombre).isEmpty())
                finca->ejecutar("UPDATE Animales SET Nombre = NULL WHERE IDAnimal = ?", {id});
            ids.push_back(id);
        }
        // Moves entered from the last case to the first: the entry's number
        // breaks ties of day and name.
        for (size_t i = casos.size(); i-- > 0;) {
            const Caso& k = casos[i];
            finca->ejecutar("INSERT INTO EntradaAnimales (IDAnimal, Fecha, IDMotivoEntrada, Origen) VALUES (?, ?, ?, ?)",
                            {ids[i], k.fecha, k.motivo, k.lugar});
            finca->ejecutar("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida, Valor, Destino) "
                            "VALUES (?, ?, ?, ?, ?)",
                            {ids[i], k.fecha, k.motivo, i % 2 ? QVariant(80) : QVariant(), i % 3 ? QVariant(2) : k.lugar});
        }
        // Weighings for the gains, one dated by a number, one weight a text;
        // moves of no animal.
        pesada(ids[4], "2023-06-01", "n/a");
        pesada(ids[4], "2024-02-01", "30");
        pesada(ids[0], "2023-01-01", 20);
        pesada(ids[0], "2024-02-01", 31.5);
        pesada(ids[1], 20230101, 7);
        pesada(ids[1], "2024-03-01 09:00", 12);
        pesada(ids[6], "2021-10-31", 25);
        pesada(ids[8], "2024-05-05", 18);
        pesada(ids[9], "2024-05-06", 19);
        // A gain on a rounding half of its place (0.25) and a loss.
        pesada(ids[7], "2023-01-01", 10);
        pesada(ids[7], "2023-01-02", 10.25);
        pesada(ids[10], "2024-01-01", 30);
        pesada(ids[10], "2024-03-01", 28.5);
        // Breeds of accented names, mixed and whole; an animal of no sex, whose
        // category the engine leaves to itself, and the rest without a breed.
        finca->ejecutar("INSERT INTO Razas (IDRaza, NombreCorto) VALUES (901, 'Ñ'), (902, 'Bé')");
        finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) "
                        "VALUES (?, 901, 1, 2, 902, 1, 2), (?, 902, 1, 1, NULL, NULL, NULL)",
                        {ids[0], ids[3]});
        finca->ejecutar("UPDATE Animales SET Sexo = NULL WHERE IDAnimal = ?", {ids[11]});
        finca->ejecutar(
            "INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (999999, '2024-03-01'), (NULL, '2024-03-01')");
        finca->ejecutar("INSERT INTO SalidaAnimales (IDAnimal, Fecha) VALUES (999999, '2024-03-01'), (NULL, '2024-03-01')");
        return ids;
    }
    // The listing's value of one column for the animal, '<null>' for none.
    QString valor(const char* columna, qint32 id)
    {
        return finca->conexion()
            ->scalar(QStringLiteral("SELECT IFNULL(%1, '<null>') FROM vw_ListSalidasListado WHERE Animal = ?")
                         .arg(QString::fromLatin1(columna)),
                     {id})
            .toString();
    }
};

TEST_F(Salidas, LaPaginaYLasFilasSonLasDeLaVista)
{
    rebano();
    ASSERT_TRUE(TablaSalidas(finca->conexion()));
    ASSERT_TRUE(LlenarTotales(finca->conexion()));
    ASSERT_TRUE(EscribirListado(*finca->conexion(), *DescriptorPoblacion(7), ruta, {}));
    compararConReferencia(QStringLiteral("listado-7.htm"), leer(ruta));

    // The cases the picks decide: weighings of one day entered against
    // their weights' order (the heavier is the last, the first entered the
    // first), one on the day it left with its hour (taken), one the day
    // after (left out), a last one without a weight, ones without a date
    // (never taken), a weighing dated by a number (before any day), an exit
    // without weighings, one with every weighing after it; two animals of
    // one name and two without a name leaving the same day (their order is
    // the sorter's), an exit of no animal and one before the period.
    const qint32 mismoDia = alta("MismoDia", -1, "2022-01-01", 0, 0, false);
    const qint32 conHora = alta("ConHora", 0, "2022-01-01", 0, 0, false);
    const qint32 sinPeso = alta("SinPeso", -1, "2022-01-01", 0, 0, false);
    const qint32 numero = alta("Numero", -1, "2022-01-01", 0, 0, false);
    const qint32 sinPesadas = alta("SinPesadas", -1, "2022-01-01", 0, 0, false);
    const qint32 despues = alta("Despues", -1, "2022-01-01", 0, 0, false);
    const qint32 gemelo1 = alta("Gemelo", 0, "2022-01-01", 0, 0, false);
    const qint32 gemelo2 = alta("gemelo", 0, "2022-01-01", 0, 0, false);
    const qint32 anonimo1 = alta("", -1, "2022-01-01", 0, 0, false);
    const qint32 anonimo2 = alta("", -1, "2022-01-01", 0, 0, false);
    finca->ejecutar("UPDATE Animales SET Nombre = NULL WHERE IDAnimal IN (?, ?)", {anonimo1, anonimo2});
    const qint32 antes = alta("Antes", -1, "2022-01-01", 0, 0, false);
    pesada(mismoDia, QVariant(), 99);
    pesada(mismoDia, "2023-05-01", 20);
    pesada(mismoDia, "2023-05-01", 18);
    pesada(mismoDia, "2024-02-01", 31);
    pesada(mismoDia, "2024-02-01", 29);
    pesada(mismoDia, "2024-02-01", 30);
    pesada(conHora, "2024-01-01", 10);
    pesada(conHora, "2024-04-10 18:00", 14);
    pesada(conHora, "2024-04-11", 15);
    pesada(sinPeso, "2024-01-01", 12);
    pesada(sinPeso, "2024-03-01", QVariant());
    pesada(sinPeso, QVariant(), 50);
    pesada(numero, 20240101, 7);
    pesada(numero, "2024-02-01", 9);
    pesada(despues, "2024-06-01", 40);
    pesada(despues, "2024-05-01 08:00", 38);
    pesada(gemelo1, "2024-01-10", 20);
    pesada(gemelo2, "2024-01-10", 21);
    pesada(gemelo2, "2024-01-20", 22);
    salida(mismoDia, "2024-03-01");
    salida(conHora, "2024-04-10");
    salida(sinPeso, "2024-04-01");
    salida(numero, "2024-04-01");
    salida(sinPesadas, "2024-04-01");
    salida(despues, "2024-04-01 10:00");
    for (const qint32 id : {gemelo2, anonimo2, gemelo1, anonimo1})
        salida(id, "2024-05-05");
    salida(antes, "2023-12-31");
    salida(999999, "2024-04-01");

    const QStringList vista = filas("vw_ListSalidas");
    PrepararSalidas(finca->conexion());
    EXPECT_EQ(filas(QString::fromLatin1(kVistaSalidas)).join("\n").toStdString(), vista.join("\n").toStdString());
    // Not a vacuous agreement: what the cases stand for.
    QStringList pesos;
    for (const qint32 id : {mismoDia, conHora, sinPeso, numero, sinPesadas, despues})
        pesos << valor("UltimoPeso", id) + u'/' + valor("GananciaAcumulada", id);
    EXPECT_EQ(pesos, QStringList({"31/11", "14/4", "<null>/<null>", "9/2", "<null>/<null>", "<null>/<null>"}));
    EXPECT_EQ(valor("UltPesaje", conHora), "2024-04-10 18:00");
    EXPECT_EQ(finca->conexion()->scalar("SELECT COUNT(*) FROM vw_ListSalidasListado WHERE Animal IN (?, ?)", {antes, 999999}),
              0);

    // The listing's work tables are those the view's copy gives.
    mismasTablasQueLaVista("vw_ListSalidas", TablaSalidas);

    // A second build starts from the rows as they are then, over the whole history.
    pesada(sinPesadas, "2024-03-31", 44);
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1900, 1, 1), QDate(2024, 6, 15));
    ASSERT_TRUE(TablaSalidas(finca->conexion()));
    EXPECT_EQ(filas(QString::fromLatin1(kVistaSalidas)).join("\n").toStdString(),
              filas("vw_ListSalidas").join("\n").toStdString());
    EXPECT_EQ(valor("UltimoPeso", sinPesadas), "44");
    EXPECT_EQ(valor("UltimoPeso", antes), "<null>");
}

// Without the template's view the listing says it is not available.
TEST_F(Salidas, SinLaVistaNoHayListado)
{
    rebano();
    finca->ejecutar("DROP VIEW vw_ListSalidas");
    EXPECT_FALSE(TablaSalidas(finca->conexion()));
    finca->ejecutar("DROP VIEW vw_ListEntradas");
    EXPECT_FALSE(TablaEntradas(finca->conexion()));
}

// The entries listing picks each animal's last weighing up to the day it
// entered the same way; its rows are those of vw_ListEntradas.
TEST_F(Salidas, LasEntradasSonLasDeLaVista)
{
    rebano();
    ASSERT_TRUE(TablaEntradas(finca->conexion()));
    ASSERT_TRUE(LlenarTotales(finca->conexion()));
    ASSERT_TRUE(EscribirListado(*finca->conexion(), *DescriptorPoblacion(6), ruta, {}));
    compararConReferencia(QStringLiteral("listado-6.htm"), leer(ruta));

    auto entrada = [this](const QVariant& id, const QString& fecha) {
        finca->ejecutar("INSERT INTO EntradaAnimales (IDAnimal, Fecha, IDMotivoEntrada, Origen) VALUES (?, ?, 1, 'Feria')",
                        {id, fecha});
    };
    // A day's weighings entered against their weights' order (the heavier
    // is the last), one on the
    // day of entry with its hour (taken) and one the day after (left out),
    // a last one without a weight, ones without a date, one dated by a
    // number, an entry without weighings, one with a date that is no day,
    // namesakes entering the same day, an entry of no animal and one
    // before the period.
    const qint32 mismoDia = alta("MismoDia", -1, "2022-01-01");
    const qint32 conHora = alta("ConHora", 0, "2022-01-01");
    const qint32 sinPeso = alta("SinPeso", -1, "2022-01-01");
    const qint32 numero = alta("Numero", -1, "2022-01-01");
    const qint32 sinPesadas = alta("SinPesadas", -1, "2022-01-01");
    const qint32 sinDia = alta("SinDia", -1, "2022-01-01");
    const qint32 gemelo1 = alta("Gemelo", 0, "2022-01-01");
    const qint32 gemelo2 = alta("gemelo", 0, "2022-01-01");
    const qint32 antes = alta("Antes", -1, "2022-01-01");
    pesada(mismoDia, QVariant(), 99);
    pesada(mismoDia, "2024-02-01", 31);
    pesada(mismoDia, "2024-02-01", 29);
    pesada(mismoDia, "2024-02-01", 30);
    pesada(conHora, "2024-01-01", 10);
    pesada(conHora, "2024-04-10 18:00", 14);
    pesada(conHora, "2024-04-11", 15);
    pesada(sinPeso, "2024-01-01", 12);
    pesada(sinPeso, "2024-03-01", QVariant());
    pesada(numero, 20240101, 7);
    pesada(sinDia, "2024-01-01", 5);
    pesada(gemelo1, "2024-01-10", 20);
    pesada(gemelo2, "2024-01-20", 22);
    pesada(antes, "2023-01-10", 3);
    entrada(mismoDia, "2024-03-01");
    entrada(conHora, "2024-04-10");
    entrada(sinPeso, "2024-04-01");
    entrada(numero, "2024-04-01");
    entrada(sinPesadas, "2024-04-01");
    entrada(sinDia, "2024-02-32");
    entrada(gemelo2, "2024-05-05");
    entrada(gemelo1, "2024-05-05");
    entrada(antes, "2023-12-31");
    entrada(999999, "2024-04-01");

    const QStringList vista = filas("vw_ListEntradas");
    PrepararEntradas(finca->conexion());
    EXPECT_EQ(filas(QString::fromLatin1(kVistaEntradas)).join("\n").toStdString(), vista.join("\n").toStdString());
    auto peso = [this](qint32 id) {
        return finca->conexion()
            ->scalar("SELECT IFNULL(Peso, '<null>') FROM vw_ListEntradasListado WHERE Animal = ?", {id})
            .toString();
    };
    QStringList pesos;
    for (const qint32 id : {mismoDia, conHora, sinPeso, numero, sinPesadas, sinDia, gemelo1, gemelo2})
        pesos << peso(id);
    EXPECT_EQ(pesos, QStringList({"31", "14", "<null>", "7", "<null>", "<null>", "20", "22"}));

    // The listing's work tables are those the template view's copy gives.
    mismasTablasQueLaVista("vw_ListEntradas", TablaEntradas);

    // A second build, over the whole history, reads the rows as they are then.
    pesada(sinPesadas, "2024-03-31", 44);
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1900, 1, 1), QDate(2024, 6, 15));
    ASSERT_TRUE(TablaEntradas(finca->conexion()));
    EXPECT_EQ(filas(QString::fromLatin1(kVistaEntradas)).join("\n").toStdString(),
              filas("vw_ListEntradas").join("\n").toStdString());
    EXPECT_EQ(peso(sinPesadas), "44");
    EXPECT_EQ(peso(antes), "3");

    // When few of the flock moved the weighings are read by seeks per animal
    // instead of in one pass: the same picks.
    for (int i = 0; i < 40; ++i)
        pesada(alta(QStringLiteral("Quieta %1").arg(i), -1, "2022-01-01"), "2024-01-01", 9);
    ASSERT_TRUE(TablaEntradas(finca->conexion()));
    EXPECT_EQ(filas(QString::fromLatin1(kVistaEntradas)).join("\n").toStdString(),
              filas("vw_ListEntradas").join("\n").toStdString());
    EXPECT_EQ(peso(mismoDia), "31");

    // More moves than one statement writes at once: the picks go in full
    // batches and a shorter last one, each animal's own.
    qint32 ultimo = 0;
    for (int i = 0; i < 230; ++i) {
        ultimo = alta(QStringLiteral("Lote %1").arg(i), -1, "2022-01-01");
        pesada(ultimo, "2024-01-01", 100 + i);
        entrada(ultimo, "2024-02-01");
    }
    ASSERT_TRUE(TablaEntradas(finca->conexion()));
    EXPECT_EQ(filas(QString::fromLatin1(kVistaEntradas)).join("\n").toStdString(),
              filas("vw_ListEntradas").join("\n").toStdString());
    EXPECT_EQ(peso(ultimo), "329");
}

// Over a whole history most of the flock entered and left, and the rows are
// read and sorted in memory: they are still those of the template views'
// copies, for the odd rows a farm file holds too.
TEST_F(Salidas, UnaHistoriaEnteraDaLasFilasDeLasVistas)
{
    rebano();
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1900, 1, 1), QDate(2024, 6, 15));
    const std::vector<qint32> ids = movimientosVariados();

    mismasTablasQueLaVista("vw_ListEntradas", TablaEntradas);
    mismasTablasQueLaVista("vw_ListSalidas", TablaSalidas);
    // Not a vacuous agreement: the rows the cases stand for.
    ASSERT_TRUE(TablaSalidas(finca->conexion()));
    auto celdas = [this](qint32 id) {
        return finca->conexion()
            ->scalar("SELECT Raza || '|' || Categoria || '|' || IFNULL(GananciaDiaria, '-') || '|' || "
                     "IFNULL(GananciaAcumulada, '-') FROM Personalizado WHERE Animal = ?",
                     {id})
            .toString();
    };
    // The breeds as the engine writes them, a gain's half to the even
    // place, a loss, and an animal of no sex or breed.
    EXPECT_EQ(celdas(ids[0]), "50Ñ_50Bé|Hembra apta|0.029|11.5");
    EXPECT_EQ(celdas(ids[3]), "100Bé|  -|-|-");
    EXPECT_EQ(celdas(ids[7]), "-|Hembra apta|0.25|0.2");
    EXPECT_EQ(celdas(ids[10]), "-|Hembra apta|-0.025|-1.5");
    EXPECT_EQ(celdas(ids[11]), "-|  -|-|-");
    ASSERT_TRUE(TablaEntradas(finca->conexion()));
    EXPECT_EQ(finca->conexion()->scalar("SELECT COUNT(*) FROM Personalizado").toInt(), int(ids.size()) + 1);

    // A name that is one of the engine's placeholders leaves the cells to the
    // copy, which counts it: the same tables still.
    finca->ejecutar("UPDATE Animales SET Nombre = 'Calculado' WHERE IDAnimal = ?", {ids[0]});
    mismasTablasQueLaVista("vw_ListEntradas", TablaEntradas);
    mismasTablasQueLaVista("vw_ListSalidas", TablaSalidas);
}

// The builder picks its form by how many of the flock moved in the period;
// either form, asked for, gives the template views' tables for both
// listings, over a year and over the whole history. Not a vacuous
// agreement: only the rows made in memory are read from their own table.
TEST_F(Salidas, CadaFormaDaLasTablasDeLasVistas)
{
    rebano();
    movimientosVariados();
    struct Vuelta {
        ~Vuelta() { PedirForma(ConForma::Salidas, Forma::Elegida); }
    } vuelta;
    const struct {
        const char* vista;
        const char* filas;  // the rows' own table, read by the form in memory alone
        bool (*construir)(const std::shared_ptr<db::Connection>&);
    } listados[] = {{"vw_ListEntradas", "FilasEntradas", TablaEntradas}, {"vw_ListSalidas", "FilasSalidas", TablaSalidas}};
    sqlite3* h = finca->conexion()->handle();
    for (const QDate inicio : {QDate(2024, 1, 1), QDate(1900, 1, 1)})
        for (const Forma forma : {Forma::Sencilla, Forma::Rapida})
            for (const auto& l : listados) {
                SCOPED_TRACE(std::string(l.vista) + (forma == Forma::Rapida ? " en memoria " : " por su vista ")
                             + inicio.toString(Qt::ISODate).toStdString());
                basFunciones::GuardarFechasListados(QDate(2024, 6, 15), inicio, QDate(2024, 6, 15));
                PedirForma(ConForma::Salidas, forma);
                struct Lectura {
                    const char* tabla;
                    bool leida = false;
                } lectura{l.filas};
                sqlite3_trace_v2(h, SQLITE_TRACE_STMT, [](unsigned, void* p, void* st, void*) {
                    auto* x = static_cast<Lectura*>(p);
                    if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(st))).contains(x->tabla))
                        x->leida = true;
                    return 0;
                }, &lectura);
                mismasTablasQueLaVista(QString::fromLatin1(l.vista), l.construir);
                sqlite3_trace_v2(h, 0, nullptr, nullptr);
                EXPECT_EQ(lectura.leida, forma == Forma::Rapida);
            }
}

// The builders put each column where their row does: a row of another
// order, in either form, gives the row's copy from the template view; a row
// that leaves a column out is that copy too.
TEST_F(Salidas, OtraFilaDaLaCopiaDeSusColumnas)
{
    rebano();
    movimientosVariados();
    struct Vuelta {
        ~Vuelta() { PedirForma(ConForma::Salidas, Forma::Elegida); }
    } vuelta;
    const struct {
        int codigo;
        bool (*construir)(const std::shared_ptr<db::Connection>&, const DeclaracionListado&);
    } listados[] = {{6, TablaEntradasDe}, {7, TablaSalidasDe}};
    for (const auto& l : listados) {
        DeclaracionListado alReves = *DeclaracionDe(l.codigo);
        std::reverse(alReves.columnas.begin(), alReves.columnas.end());
        DeclaracionListado sinMadre = *DeclaracionDe(l.codigo);
        std::erase_if(sinMadre.columnas, [](const ColumnaDeclarada& c) { return c.fuente == "Madre"; });
        for (const DeclaracionListado* fila : {&alReves, &sinMadre})
            for (const QDate inicio : {QDate(2024, 1, 1), QDate(1900, 1, 1)})
                for (const Forma forma : {Forma::Sencilla, Forma::Rapida}) {
                    SCOPED_TRACE(std::to_string(l.codigo) + (fila == &alReves ? " al revés" : " sin madre")
                                 + (forma == Forma::Rapida ? " en memoria " : " por su vista ")
                                 + inicio.toString(Qt::ISODate).toStdString());
                    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), inicio, QDate(2024, 6, 15));
                    PedirForma(ConForma::Salidas, forma);
                    mismasTablasQueLaFila(*fila, l.construir);
                    EXPECT_EQ(ColumnasDeFuente(*finca->conexion(), "Personalizado"), ColumnasDeclaradas(*fila));
                }
    }
}

}  // namespace
