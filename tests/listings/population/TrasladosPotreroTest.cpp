// The moves between paddocks build their rows from each animal's values
// picked once; the listing's work tables must be those the template's views
// give through the copy and the computed-column pass, rows in order.
#include "FincaPoblacion.h"

#include "core/ControlErrores.h"
#include "core/db/SideReads.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/SeleccionListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/population/ListadosPoblacion.h"
#include "listings/population/TrasladosPotrero.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <vector>

using namespace basListados;
using namespace basListados::poblacion;

namespace {

class TrasladosPotrero : public FincaPoblacionTest {
protected:
    // Every row of a table in its order, each value with its storage class.
    QStringList filas(const QString& tabla)
    {
        return fincaprueba::filasConTipos(*finca->conexion(), "SELECT * FROM " + tabla + " ORDER BY rowid");
    }
    QString esquema(const QString& tabla) { return fincaprueba::esquemaDe(*finca->conexion(), tabla); }
    void estancia(const QVariant& potrero, const QVariant& animal, const QVariant& entrada, const QVariant& salida)
    {
        finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)",
                        {potrero, animal, entrada, salida});
    }
    // The listing's work tables as its declaration gives them: its builder
    // while the declared columns are the view's own, else the view's copy.
    bool construir(const DeclaracionListado& d)
    {
        return ConstruirTabla(finca->conexion(), d, [&d](const std::shared_ptr<db::Connection>& c) {
            return TablaTraslados(c, d.codigo, DescriptorPoblacion);
        });
    }
    // Whether the declaration asks for columns the builder does not make:
    // the rows are then the view's copy, never the builder's.
    bool deLaVista(int codigo) { return PideOtrasColumnas(*finca->conexion(), *DeclaracionDe(codigo)); }
    // The listing's work tables from the template's view, then from the
    // builder: the same rows in the same order, the same declarations.
    void comparar(int codigo)
    {
        const DeclaracionListado& d = *DeclaracionDe(codigo);
        ASSERT_TRUE(GeneraTablaDeclarada(finca->conexion(), d)) << codigo;
        const QStringList personalizado = filas("Personalizado"), totales = filas("Totales");
        const QString esquemaPersonalizado = esquema("Personalizado"), esquemaTotales = esquema("Totales");
        ASSERT_TRUE(construir(d)) << codigo;
        EXPECT_EQ(filas("Personalizado"), personalizado) << codigo;
        EXPECT_EQ(filas("Totales"), totales) << codigo;
        EXPECT_EQ(esquema("Personalizado"), esquemaPersonalizado) << codigo;
        EXPECT_EQ(esquema("Totales"), esquemaTotales) << codigo;
    }
    // The animals' ids down the listing, for the order of tied rows.
    QStringList animales(const QString& nombre)
    {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(
            "SELECT Animal || ':' || FechaTraslado FROM Personalizado WHERE Nombre = ? COLLATE NOCASE ORDER BY rowid");
        st.bindAll({nombre});
        while (st.next())
            r << st.value(0).toString();
        return r;
    }
};

TEST_F(TrasladosPotrero, LasPaginasSonLasDeReferencia)
{
    rebano();
    for (int codigo : {39, 40}) {
        ASSERT_TRUE(construir(*DeclaracionDe(codigo))) << codigo;
        ASSERT_TRUE(LlenarTotales(finca->conexion())) << codigo;
        ASSERT_TRUE(EscribirListado(*finca->conexion(), *DescriptorPoblacion(codigo), ruta, {})) << codigo;
        compararConReferencia(QStringLiteral("listado-%1.htm").arg(codigo), leer(ruta));
    }
}

TEST_F(TrasladosPotrero, LasFilasYSuOrdenSonLosDeLaVista)
{
    rebano();
    // Ties the sort leaves to the order the stays are read in: two animals
    // named alike (their stays written in the opposite order of their ids)
    // moving the same day, one of them twice; an animal without birth or
    // sex, one with a breed, a mother of id 0 and a missing father; stays
    // with a time of day, open, of no animal, of an animal not in the file.
    const qint32 segunda = alta("gemela", -1, "2022-03-01");
    const qint32 primera = alta("Gemela", -1, "2022-03-01", oveja, 999);
    const qint32 sinDatos = alta("SinDatos", QVariant(), QString());
    const qint32 cruzada = alta("Cruzada", 0, "2023-07-01", 0, carnero);
    finca->ejecutar("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (71, 'Lacha', 'LAC'), (72, 'Churra', 'CHU')");
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, Num1, Den1, IDRaza1, Num2, Den2, IDRaza2) "
                    "VALUES (?, 1, 2, 71, 1, 2, 72)", {cruzada});
    for (const qint32 id : {primera, segunda})
        estancia(norte, id, "2024-01-10", "2024-02-01");
    for (const qint32 id : {primera, segunda})
        estancia(sur, id, "2024-02-01", "2024-03-01 08:30:00");
    estancia(norte, segunda, "2024-03-01", "2024-04-01");
    estancia(sur, segunda, "2024-03-01", QVariant());
    estancia(sur, primera, "2024-03-01 08:30:00", QVariant());
    estancia(norte, sinDatos, "2023-12-01", "2024-02-01");
    estancia(sur, sinDatos, "2024-02-01", QVariant());
    estancia(norte, cruzada, "2023-12-01", "2024-05-01");
    estancia(sur, cruzada, "2024-05-01", QVariant());
    estancia(norte, QVariant(), "2024-01-01", "2024-02-01");
    estancia(sur, QVariant(), "2024-02-01", QVariant());
    estancia(norte, 5000, "2024-01-01", "2024-02-01");
    estancia(sur, 5000, "2024-02-01", QVariant());
    // A category the farm names like the pass's placeholder, and one it
    // leaves without a name: both still as the pass writes them.
    finca->ejecutar("UPDATE Categorias SET Nombre = 'calculado' WHERE Etiqueta = 'Novilla Vientre'");
    finca->ejecutar("UPDATE Categorias SET Nombre = '' WHERE Etiqueta = 'Macho Crecimiento II'");

    for (int codigo : {39, 40})
        comparar(codigo);
    // A month lists a few of the animals, which are then read alone.
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2024, 2, 1), QDate(2024, 2, 29));
    for (int codigo : {39, 40})
        comparar(codigo);
    EXPECT_EQ(finca->conexion()->scalar("SELECT count(*) FROM temp.AnimalesTraslado"), 3);
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2024, 1, 1), QDate(2024, 6, 15));

    // Not a vacuous agreement: the ties and the values the cases stand for.
    ASSERT_TRUE(TablaTraslados(finca->conexion(), 39, DescriptorPoblacion));
    const QString a = QString::number(primera), b = QString::number(segunda);
    // Incoming ties by animal, whatever the order the stays were written in.
    EXPECT_EQ(animales("Gemela"),
              QStringList({b + ":1/02/2024", a + ":1/02/2024", b + ":1/03/2024", b + ":1/03/2024", a + ":1/03/2024"}));
    EXPECT_EQ(finca->conexion()->scalar("SELECT Raza || '|' || Categoria || '|' || Padre FROM Personalizado "
                                        "WHERE Animal = ?", {cruzada}),
              "50LAC_50CHU||Carnero 1");
    EXPECT_EQ(finca->conexion()->scalar("SELECT Categoria || '|' || Edad FROM Personalizado WHERE Animal = ?",
                                        {sinDatos}),
              "  -|-");
    EXPECT_EQ(finca->conexion()->scalar("SELECT Categoria FROM Personalizado WHERE Animal = ?", {primera}), "calculado");
    ASSERT_TRUE(TablaTraslados(finca->conexion(), 40, DescriptorPoblacion));
    // Outgoing ties in the order the stays were written.
    EXPECT_EQ(animales("Gemela"), QStringList({a + ":1/02/2024", b + ":1/02/2024", a + ":1/03/2024"}));

    // A second build starts from the rows as they are then.
    finca->ejecutar("UPDATE Animales SET Nombre = 'Renombrada' WHERE IDAnimal = ?", {cruzada});
    estancia(norte, cruzada, "2024-06-01", QVariant());
    for (int codigo : {39, 40})
        comparar(codigo);
    EXPECT_EQ(finca->conexion()->scalar("SELECT count(*) FROM Personalizado WHERE Nombre = 'Renombrada'"), 1);
}

// Animals named like the pass's placeholder, one of them a mother: their
// cells are the copy's to count, and the pass then runs as over the view.
// A declaration that asks for columns the builder does not make (one more,
// under a name of its own; one fewer, a computed one; two swapped) is
// copied from the view: the declared columns, each cell as the view's own
// copy makes it, the rows in the view's order.
TEST_F(TrasladosPotrero, OtrasColumnasDeclaradasSeCopianDeLaVista)
{
    rebano();
    struct Caso {
        int codigo;
        std::function<void(std::vector<ColumnaDeclarada>&)> cambiar;
    };
    const Caso casos[] = {
        {39, [](auto& c) { c.push_back(c.at(4).bajoNombre("NacidoEl")); }},
        {40, [](auto& c) { c.erase(c.begin() + 3); }},
        {40, [](auto& c) { std::swap(c.at(0), c.at(8)); }},
    };
    for (const Caso& caso : casos) {
        DeclaracionListado d = *DeclaracionDe(caso.codigo);
        caso.cambiar(d.columnas);
        // The view's whole copy, its columns picked as declared.
        ASSERT_TRUE(GeneraTabla(finca->conexion(), d.fuente)) << caso.codigo;
        QStringList fuentes{d.clave};
        for (const ColumnaDeclarada& c : d.columnas)
            fuentes << "\"" + c.fuente + "\"";
        const QStringList esperadas = fincaprueba::filasConTipos(
            *finca->conexion(), "SELECT " + fuentes.join(", ") + " FROM Personalizado ORDER BY rowid");
        ASSERT_FALSE(esperadas.isEmpty()) << caso.codigo;

        EXPECT_TRUE(PideOtrasColumnas(*finca->conexion(), d)) << caso.codigo;
        ASSERT_TRUE(construir(d)) << caso.codigo;
        EXPECT_FALSE(TomarCopiaEnMemoria(*finca->conexion())) << caso.codigo << " the builder's rows";
        EXPECT_EQ(ColumnasDeFuente(*finca->conexion(), "Personalizado"), ColumnasDeclaradas(d)) << caso.codigo;
        EXPECT_EQ(filas("Personalizado"), esperadas) << caso.codigo;
        EXPECT_EQ(ColumnasDeFuente(*finca->conexion(), "Totales"), ColumnasDeclaradas(d)) << caso.codigo;
    }
}

TEST_F(TrasladosPotrero, LosNombresComoMarcaSalenComoEnLaVista)
{
    rebano();
    const qint32 madre = alta("Calculado", 0, "2020-03-01");
    const qint32 hija = alta("Hija", 0, "2023-03-01", madre);
    const qint32 otra = alta("CALCULADO", -1, "2021-03-01");
    // Stays enough for the builder to make each animal's cells.
    for (const qint32 id : {madre, hija, otra})
        for (int mes = 1; mes <= 12; ++mes)
            estancia(mes % 2 ? norte : sur, id, QDate(2023, mes, 5).toString(Qt::ISODate),
                     QDate(2023, mes + 1 > 12 ? 12 : mes + 1, mes == 12 ? 20 : 5).toString(Qt::ISODate));
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2023, 1, 1), QDate(2024, 6, 15));
    for (int codigo : {39, 40}) {
        comparar(codigo);
        EXPECT_TRUE(CopiaConMarcas()) << codigo;
    }
}

// A history of more stays than the builder writes at once, some of them
// left over: every row, its days and its paddocks still as the view gives.
TEST_F(TrasladosPotrero, UnaHistoriaLargaSaleComoLaVista)
{
    rebano();
    const qint32 animales[] = {oveja, cabra, cordera, comprada};
    QDate dia(2022, 1, 3);
    for (int i = 0; i < 150; ++i) {
        const QDate sale = dia.addDays(3 + i % 11);
        estancia(i % 2 ? norte : sur, animales[i % 4], dia.toString(Qt::ISODate),
                 i >= 146 ? QVariant() : QVariant(sale.toString(Qt::ISODate)));
        if (i % 4 == 3)
            dia = sale;
    }
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1950, 1, 1), QDate(2024, 6, 15));
    for (int codigo : {39, 40})
        comparar(codigo);
    EXPECT_GT(finca->conexion()->scalar("SELECT count(*) FROM Personalizado").toInt(), 130);
}

// The builder puts each column where its row does: a row of another order
// is joined in memory into the row's copy from the template view; a row
// that leaves a column out is that copy.
TEST_F(TrasladosPotrero, OtraFilaDaLaCopiaDeSusColumnas)
{
    rebano();
    const qint32 animales[] = {oveja, cabra, cordera, comprada};
    QDate dia(2022, 1, 3);
    for (int i = 0; i < 60; ++i) {
        const QDate sale = dia.addDays(3 + i % 11);
        estancia(i % 2 ? norte : sur, animales[i % 4], dia.toString(Qt::ISODate),
                 i >= 56 ? QVariant() : QVariant(sale.toString(Qt::ISODate)));
        if (i % 4 == 3)
            dia = sale;
    }
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1950, 1, 1), QDate(2024, 6, 15));
    for (int codigo : {39, 40}) {
        DeclaracionListado alReves = *DeclaracionDe(codigo);
        std::reverse(alReves.columnas.begin(), alReves.columnas.end());
        DeclaracionListado sinMadre = *DeclaracionDe(codigo);
        std::erase_if(sinMadre.columnas, [](const ColumnaDeclarada& c) { return c.fuente == "Madre"; });
        for (const DeclaracionListado* fila : {&alReves, &sinMadre}) {
            SCOPED_TRACE(std::to_string(codigo) + (fila == &alReves ? " al revés" : " sin madre"));
            ASSERT_TRUE(GeneraTablaDeclarada(finca->conexion(), *fila));
            const QStringList personalizado = filas("Personalizado"), totales = filas("Totales");
            const QString esquemaPersonalizado = esquema("Personalizado");
            ASSERT_TRUE(TablaTrasladosDe(finca->conexion(), *fila, DescriptorPoblacion));
            EXPECT_EQ(TomarCopiaEnMemoria(*finca->conexion()) != nullptr, fila == &alReves) << "the builder's rows";
            EXPECT_EQ(filas("Personalizado"), personalizado);
            EXPECT_EQ(filas("Totales"), totales);
            EXPECT_EQ(esquema("Personalizado"), esquemaPersonalizado);
            EXPECT_EQ(ColumnasDeFuente(*finca->conexion(), "Personalizado"), ColumnasDeclaradas(*fila));
        }
    }
}

// A long history's page is begun while its rows commit and is the page
// written after: the same bytes and totals as the read of its table.
TEST_F(TrasladosPotrero, LaPaginaDeUnaHistoriaLargaSeEmpiezaConLaCopia)
{
    rebano();
    const qint32 animales[] = {oveja, cabra, cordera, comprada};
    QDate dia(2022, 1, 3);
    for (int i = 0; i < 150; ++i, dia = dia.addDays(i % 4 == 0 ? 5 : 0))
        estancia(i % 2 ? norte : sur, animales[i % 4], dia.toString(Qt::ISODate),
                 i >= 146 ? QVariant() : QVariant(dia.addDays(5).toString(Qt::ISODate)));
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1950, 1, 1), QDate(2024, 6, 15));
    auto c = finca->conexion();
    for (int codigo : {39, 40}) {
        SCOPED_TRACE(codigo);
        ASSERT_TRUE(TablaTraslados(c, codigo, DescriptorPoblacion));
        QByteArray paginas[2];
        QStringList totales[2];
        ASSERT_NO_FATAL_FAILURE(paginaEmpezadaYLeida(*DescriptorPoblacion(codigo), paginas, totales));
        EXPECT_GT(int(paginas[0].count("<TR id='Animal")), 130);
        EXPECT_TRUE(paginas[0] == paginas[1]);
        EXPECT_EQ(totales[0], totales[1]);
    }
}

// A long history's stays and animals are read beside the listing's
// connection, which holds nothing uncommitted that they read: the period it
// holds uncommitted is the one listed; a stay it holds among the farm's
// rows keeps the reads on it; a handle that cannot open leaves them to it.
TEST_F(TrasladosPotrero, UnaHistoriaLeidaAlLadoSaleComoLaVista)
{
    rebano();
    const qint32 animales[] = {oveja, cabra, cordera, comprada};
    QDate dia(2020, 1, 3);
    for (int i = 0; i < 120; ++i) {
        estancia(i % 2 ? norte : sur, animales[i % 4], dia.toString(Qt::ISODate),
                 dia.addDays(4).toString(Qt::ISODate));
        if (i % 4 == 3)
            dia = dia.addDays(4);
    }
    auto c = finca->conexion();
    const QString archivo = c->path(), movido = archivo + ".movido";
    auto historia = [] { basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1900, 1, 1), QDate(2030, 12, 31)); };
    enum class Caso { PeriodoSinConfirmar, EstanciaSinConfirmar, SinAbrirAlLado };
    const struct {
        const char* nombre;
        Caso caso;
    } casos[] = {
        {"el periodo sin confirmar", Caso::PeriodoSinConfirmar},
        {"una estancia sin confirmar", Caso::EstanciaSinConfirmar},
        {"sin abrir al lado", Caso::SinAbrirAlLado},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        std::optional<db::Transaction> fuera;
        switch (k.caso) {
        case Caso::PeriodoSinConfirmar:
            fuera.emplace(c, db::Durability::WorkTables);
            historia();
            break;
        case Caso::EstanciaSinConfirmar:
            historia();
            fuera.emplace(c);
            estancia(norte, cordero, "2021-05-01", "2021-05-09");
            estancia(sur, cordero, "2021-05-09", "2021-05-20");
            break;
        case Caso::SinAbrirAlLado:
            ASSERT_TRUE(QFile::rename(archivo, movido));
            break;
        }
        for (int codigo : {39, 40}) {
            comparar(codigo);
            EXPECT_GT(c->scalar("SELECT count(*) FROM Personalizado").toInt(), 100) << codigo;
            EXPECT_EQ(c->scalar("SELECT count(*) FROM Personalizado WHERE Animal = ?", {cordero}).toInt(),
                      k.caso == Caso::EstanciaSinConfirmar ? 1 : 0)
                << codigo;
        }
        if (fuera)
            fuera->rollback();
        if (k.caso == Caso::SinAbrirAlLado) {
            ASSERT_TRUE(QFile::rename(movido, archivo));
        }
    }
}

// A statement the listing's connection runs while the handles beside it
// still read fails: the failure is the farmer's, the reads beside are
// joined before what they fill goes, and the previous listing stays.
TEST_F(TrasladosPotrero, UnFalloEnLaConexionMientrasSeLeeAlLadoSeInforma)
{
    rebano();
    QDate dia(2020, 1, 3);
    for (int i = 0; i < 200; ++i, dia = dia.addDays(3))
        estancia(i % 2 ? norte : sur, i % 3 ? oveja : cabra, dia.toString(Qt::ISODate),
                 dia.addDays(3).toString(Qt::ISODate));
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1900, 1, 1), QDate(2030, 12, 31));
    auto c = finca->conexion();
    ASSERT_TRUE(TablaTraslados(c, 39, DescriptorPoblacion));
    const QStringList anteriores = filas("Personalizado");
    ASSERT_FALSE(anteriores.isEmpty());
    QStringList informados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informados << modulo + u'.' + procedimiento;
    });
    // The rows' columns are declared from the template's view on the
    // connection while the farm is read beside it.
    std::atomic<int> alLado = 0;
    db::SideReads::setOnOpen([&](db::Connection&) { ++alLado; });
    sqlite3_set_authorizer(
        c->handle(),
        [](void*, int accion, const char* tabla, const char*, const char*, const char* vista) {
            return accion == SQLITE_READ && tabla && qstricmp(tabla, "Pastoreo") == 0 && vista
                           && qstrnicmp(vista, "vw_ListTransf", 13) == 0
                       ? SQLITE_DENY
                       : SQLITE_OK;
        },
        nullptr);
    for (int codigo : {39, 40})
        EXPECT_FALSE(TablaTraslados(c, codigo, DescriptorPoblacion)) << codigo;
    sqlite3_set_authorizer(c->handle(), nullptr, nullptr);
    db::SideReads::setOnOpen(nullptr);
    ControlErrores::setObservador(nullptr);
    EXPECT_GT(alLado, 0);
    EXPECT_EQ(informados.size(), 2);
    EXPECT_EQ(c->transactionDepth(), 0);
    EXPECT_EQ(filas("Personalizado"), anteriores);
    comparar(39);
}

// A long history's rows are joined in memory, each cell made once per value;
// a cell the copy must count as a placeholder sends the build back to the
// template's view. Either way the tables are the view's copy.
TEST_F(TrasladosPotrero, UnaHistoriaLargaEnMemoriaSaleComoLaVista)
{
    rebano();
    finca->ejecutar("INSERT INTO Potreros (Nombre) VALUES ('Este')");
    const qint32 este = qint32(finca->conexion()->lastInsertRowId());
    const qint32 sinFecha = alta("Sin fecha", -1, QString());
    const qint32 barras = alta("Barras", 0, "2021/03/01");
    const QVariant nulo;
    // Stored forms of a day the reader takes and some it does not (a day
    // number with a fraction of a day among them); paddocks that are no key
    // (unknown, none, a text).
    const QVariant dias[] = {"2023-01-05", "2023-01-05 08:30:00", "2023/01/07", " 2023-01-09", 20230111,
                             "2023-01-12", "pendiente", 2459957.25};
    const QVariant potreros[] = {norte, sur, este, 9999, nulo, "x", norte, sur};
    const qint32 animales[] = {oveja, cabra, cordera, comprada, sinFecha, barras};
    QDate dia(2022, 1, 3);
    for (int i = 0; i < 240; ++i) {
        const qint32 animal = animales[i % 6];
        const QVariant entra = i % 17 == 5 ? dias[(i / 17) % 8] : QVariant(dia.toString(Qt::ISODate));
        // Every seventh stay is left the day it began; the last ones are
        // still open.
        const QDate sale = dia.addDays(i % 7 == 0 ? 0 : 2 + i % 9);
        // A stay of a paddock, animal and day already written is left out.
        finca->ejecutar("INSERT OR IGNORE INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) "
                        "VALUES (?, ?, ?, ?)",
                        {potreros[i % 8], animal, entra, i >= 228 ? nulo : QVariant(sale.toString(Qt::ISODate))});
        if (i % 6 == 5)
            dia = std::max(sale, dia.addDays(1));
    }
    // Each animal's second stay of its first day, in another paddock.
    for (int i = 0; i < 6; ++i)
        estancia(i == 2 ? norte : este, animales[i], "2022-01-03", "2022-01-04");
    // Two animals moved on the same days, one born on 2021-04-01, the other
    // a quarter of a day sooner by its stored day number: its age at a move
    // is no whole difference of days.
    for (const char* nacido : {"2021-04-01", "2459305.25"}) {
        const qint32 id = alta(QStringLiteral("Par %1").arg(QString::fromLatin1(nacido)), -1, nacido);
        estancia(norte, id, "2023-01-20", "2023-02-01");
        estancia(sur, id, "2023-02-01", "2023-03-01");
    }
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1900, 1, 1), QDate(2030, 12, 31));
    // The rows copied from memory leave their cells kept for the page.
    auto fuente = [this] {
        return TomarCopiaEnMemoria(*finca->conexion()) ? QStringLiteral("memoria") : QStringLiteral("vista");
    };
    const struct {
        const char* caso;
        QString antes, despues;  // written before the builds, and to undo it
        QString fuente;
    } casos[] = {
        {"filas raras", {}, {}, "memoria"},
        {"un potrero llamado como la marca",
         QStringLiteral("UPDATE Potreros SET Nombre = 'Calculado' WHERE IDPotrero = %1").arg(este),
         QStringLiteral("UPDATE Potreros SET Nombre = 'Este' WHERE IDPotrero = %1").arg(este), "vista"},
        {"un animal llamado como la marca",
         QStringLiteral("UPDATE Animales SET Nombre = 'calculado' WHERE IDAnimal = %1").arg(cabra),
         QStringLiteral("UPDATE Animales SET Nombre = 'Cabra' WHERE IDAnimal = %1").arg(cabra), "vista"},
        // A parent's column shows the name 0 otherwise than the name's own.
        {"padres llamados 0",
         QStringLiteral("UPDATE Animales SET Nombre = '0' WHERE IDAnimal IN (%1, %2)").arg(oveja).arg(carnero),
         QStringLiteral("UPDATE Animales SET Nombre = CASE IDAnimal WHEN %1 THEN 'Oveja <&''' ELSE 'Carnero 1' END "
                        "WHERE IDAnimal IN (%1, %2)")
             .arg(oveja)
             .arg(carnero),
         "memoria"},
        // Keys far apart: the builder looks its animals up otherwise.
        {"un animal de numero lejano",
         QStringLiteral("UPDATE Animales SET IDAnimal = IDAnimal + 900000000 WHERE IDAnimal = %1").arg(comprada),
         QStringLiteral("UPDATE Animales SET IDAnimal = %1 WHERE IDAnimal = %2").arg(comprada).arg(comprada + 900000000),
         "memoria"},
        {"categorias sin nombre", QStringLiteral("UPDATE Categorias SET Nombre = ''"), {}, "vista"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        if (!caso.antes.isEmpty())
            finca->ejecutar(caso.antes);
        for (int codigo : {39, 40}) {
            comparar(codigo);
            EXPECT_EQ(fuente(), deLaVista(codigo) ? QStringLiteral("vista") : caso.fuente) << codigo;
        }
        if (!caso.despues.isEmpty())
            finca->ejecutar(caso.despues);
    }
}

// A history long enough to be made in stretches on several threads: the
// rows are those of one pass, and an animal whose cells are left to the
// engine, listed only in the last stretch, sends the whole build back to
// the template's view.
TEST_F(TrasladosPotrero, UnaHistoriaEnTramosSaleComoLaVista)
{
    rebano();
    // Six animals moved every day for thirty years, every third stay left
    // open at the end; the youngest lamb moved in the last weeks alone.
    finca->ejecutar(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 65999) "
        "INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) "
        "SELECT CASE i % 3 WHEN 0 THEN %1 WHEN 1 THEN %2 ELSE 9999 END, "
        "CASE i % 6 WHEN 0 THEN %3 WHEN 1 THEN %4 WHEN 2 THEN %5 WHEN 3 THEN %6 WHEN 4 THEN %7 ELSE %8 END, "
        "date('1993-01-01', '+' || (i / 6) || ' days'), "
        "CASE WHEN i > 65980 AND i % 3 = 0 THEN NULL ELSE date('1993-01-01', '+' || (i / 6 + 1 + i % 5) || ' days') END "
        "FROM n")
                        .arg(norte).arg(sur).arg(oveja).arg(cabra).arg(cordera).arg(cordero).arg(comprada).arg(carnero));
    for (int i = 0; i < 20; ++i)
        estancia(i % 2 ? norte : sur, cordera3, QDate(2024, 1, 10).addDays(i).toString(Qt::ISODate),
                 QDate(2024, 1, 11).addDays(i).toString(Qt::ISODate));
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1900, 1, 1), QDate(2030, 12, 31));
    auto c = finca->conexion();
    for (int codigo : {39, 40}) {
        comparar(codigo);
        EXPECT_EQ(TomarCopiaEnMemoria(*c) != nullptr, !deLaVista(codigo)) << codigo;
    }
    ASSERT_GT(c->scalar("SELECT count(*) FROM Personalizado").toInt(), 2 * 32768);
    const QString categoria = c->scalar("SELECT Categoria FROM Personalizado WHERE Animal = ?", {cordera3}).toString();
    // The lamb's category is its own.
    ASSERT_EQ(c->scalar("SELECT count(*) FROM Personalizado WHERE Categoria = ?", {categoria}).toInt(),
              c->scalar("SELECT count(*) FROM Personalizado WHERE Animal = ?", {cordera3}).toInt());
    finca->ejecutar("UPDATE Categorias SET Nombre = '' WHERE Nombre = ?", {categoria});
    for (int codigo : {39, 40}) {
        comparar(codigo);
        EXPECT_FALSE(TomarCopiaEnMemoria(*c)) << codigo;
    }
}

// After the copy, whose rows are all of the farm's animals, the cut of
// every animal keeps the rows it would keep when run: all of them when
// nothing is written in between; else it runs and drops the rows of an
// animal that went.
TEST_F(TrasladosPotrero, ElCorteDeTodosLosAnimalesTrasLaCopia)
{
    rebano();
    QDate dia(2022, 1, 3);
    for (int i = 0; i < 60; ++i) {
        const QVariant animal = i % 10 == 9 ? QVariant(999999) : QVariant(i % 2 ? oveja : cabra);
        estancia(i % 2 ? norte : sur, animal, dia.toString(Qt::ISODate), dia.addDays(5).toString(Qt::ISODate));
        dia = dia.addDays(5);
    }
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1900, 1, 1), QDate(2030, 12, 31));
    auto c = finca->conexion();
    const struct {
        const char* caso;
        QString entre;  // written between the copy and the cut
        bool menos;     // whether the cut drops rows of the copy
    } casos[] = {
        {"nada escrito", {}, false},
        {"una fila de otro animal", QStringLiteral("INSERT INTO Personalizado (Animal) VALUES ('999999')"), false},
        {"un animal que se fue", QStringLiteral("DELETE FROM Animales WHERE IDAnimal = %1"), true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        for (int codigo : {39, 40}) {
            ASSERT_TRUE(TablaTraslados(c, codigo, DescriptorPoblacion));
            const qsizetype copiadas = filas("Personalizado").size();
            // Each listing's own animal goes.
            if (!caso.entre.isEmpty())
                c->execute(caso.entre.contains(u"%1") ? caso.entre.arg(codigo == 39 ? oveja : cabra) : caso.entre);
            const QStringList quedan = fincaprueba::filasConTipos(
                *c, "SELECT * FROM Personalizado WHERE CAST(Animal AS INTEGER) IN (SELECT IDAnimal FROM Animales) "
                    "ORDER BY rowid");
            ASSERT_TRUE(GenerarSeleccionados(c, false) && FiltrarPersonalizado(c));
            EXPECT_EQ(filas("Personalizado"), quedan) << codigo;
            EXPECT_EQ(quedan.size() < copiadas, caso.menos) << codigo;
        }
    }
}

TEST_F(TrasladosPotrero, LasEstanciasDudosasSeListanComoEnLaVista)
{
    rebano();
    // Stays the other stay and the order of tied rows are picked from: names
    // equal but for case (outgoing ties then go by stay), two animals
    // without a name, two stays of one animal entered the same day, a stay
    // left the day it began, an entry with no date and one stored as a
    // number (a number ranks before every text), a day with a time, a stay
    // still open when the period ends, an entry and an exit whose text
    // reads as no day.
    const qint32 ju = alta(QString::fromUtf8("ñu"), -1, "2022-03-01");
    const qint32 jU = alta(QString::fromUtf8("Ñu"), -1, "2022-03-01");
    const qint32 sinNombre1 = alta(QString(), -1, "2022-03-01");
    const qint32 sinNombre2 = alta(QString(), 0, "2022-03-01");
    for (const qint32 id : {jU, ju, sinNombre2, sinNombre1}) {
        estancia(norte, id, "2024-01-10", "2024-02-10");
        estancia(sur, id, "2024-02-10", QVariant());
    }
    estancia(QVariant(), ju, "2024-02-10", "2024-02-10");
    estancia(norte, ju, "2024-02-10", "2024-03-05 07:00:00");
    estancia(sur, ju, "2024-03-05", "2024-03-05 07:00:00");
    estancia(norte, jU, QVariant(), "2024-01-10");
    estancia(sur, jU, 20240101, "2024-01-10");
    estancia(norte, sinNombre1, "2024-03-05 07:00:00", QVariant());
    estancia(sur, sinNombre1, "2024-1-5", "2024-1-9");
    estancia(norte, sinNombre1, "2024-03-09", "pendiente");
    // Entries and exits a few seconds apart, their first sixteen bytes
    // alike: the later time goes second though its animal's name ranks first.
    estancia(sur, ju, "2024-03-05 07:00:20", "2024-03-06 07:00:20");
    estancia(sur, sinNombre2, "2024-03-05 07:00:40", "2024-03-06 07:00:40");
    for (const qint32 id : {ju, sinNombre2})
        estancia(norte, id, "2024-03-07", QVariant());

    const std::pair<QDate, QDate> periodos[] = {
        {QDate(1900, 1, 1), QDate(2030, 12, 31)},  // the whole history
        {QDate(2024, 2, 10), QDate(2024, 2, 10)},  // one day of ties
        {QDate(2024, 1, 1), QDate(2024, 3, 4)},    // open stays at its end
    };
    for (const auto& [inicio, fin] : periodos) {
        basFunciones::GuardarFechasListados(QDate(2024, 6, 15), inicio, fin);
        for (int codigo : {39, 40})
            comparar(codigo);
    }
    // Not a vacuous agreement: the day's outgoing ties by stay, whatever
    // the animals' ids; the incoming ones by animal.
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2024, 2, 10), QDate(2024, 2, 10));
    // Each animal's id as the listing's text column declares it.
    const QString a = QString::number(ju) + "/4", b = QString::number(jU) + "/4";
    const QString filas = "SELECT Animal FROM Personalizado WHERE Animal IN (" + QString::number(ju) + ", " +
                          QString::number(jU) + ") ORDER BY rowid";
    ASSERT_TRUE(TablaTraslados(finca->conexion(), 40, DescriptorPoblacion));
    EXPECT_EQ(fincaprueba::filasConTipos(*finca->conexion(), filas), QStringList({b, a, a}));
    ASSERT_TRUE(TablaTraslados(finca->conexion(), 39, DescriptorPoblacion));
    EXPECT_EQ(fincaprueba::filasConTipos(*finca->conexion(), filas), QStringList({a, a, a, b}));
}

TEST_F(TrasladosPotrero, LaEstanciaAnteriorYLaSiguienteSonLasDeLaVista)
{
    rebano();
    finca->ejecutar("INSERT INTO Potreros (Nombre) VALUES ('Este')");
    const QVariant este = finca->conexion()->lastInsertRowId();
    const QVariant n = norte, s = sur, nulo;
    struct Estancia {
        QVariant potrero, entrada, salida;
    };
    // One animal's stays each, written in this order, and the paddocks
    // (origin>destination) the incoming and outgoing listings give it.
    const struct {
        const char* nombre;
        std::vector<Estancia> estancias;
        QStringList entradas, salidas;
    } casos[] = {
        {"dos el mismo dia",
         {{n, "2024-01-01", "2024-02-01"}, {s, "2024-02-01", "2024-03-01"}, {este, "2024-02-01", "2024-03-01"},
          {n, "2024-03-01", nulo}},
         {"Norte>Sur", "Norte>Este", "Este>Norte"},
         {"Norte>Sur", "Sur>Norte", "Este>Norte"}},
        {"con hora y como numero",
         {{s, 20240101, "2024-01-05"}, {n, "2024-01-05 08:00:00", "2024-02-01"}, {este, "2024-01-05", nulo}},
         {"Sur>Este", "Este>Norte"},
         {"Sur>Este"}},
        {"sale el dia que entra, la primera sin fecha",
         {{n, nulo, "2024-01-10"}, {s, "2024-01-10", "2024-01-10"}, {este, "2024-01-10", nulo}},
         {},
         {"Norte>Sur", "Sur>Este"}},
    };
    std::vector<qint32> ids;
    for (const auto& caso : casos) {
        ids.push_back(alta(caso.nombre, -1, "2022-03-01"));
        for (const Estancia& e : caso.estancias)
            estancia(e.potrero, ids.back(), e.entrada, e.salida);
    }
    estancia(n, nulo, "2024-01-01", "2024-02-01");

    const std::pair<QDate, QDate> periodos[] = {
        {QDate(2024, 1, 5), QDate(2024, 2, 1)},
        {QDate(1900, 1, 1), QDate(2030, 12, 31)},
    };
    for (const auto& [inicio, fin] : periodos) {
        basFunciones::GuardarFechasListados(QDate(2024, 6, 15), inicio, fin);
        for (int codigo : {39, 40})
            comparar(codigo);
    }
    auto corrales = [this](qint32 animal) {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(
            "SELECT CorralOrigen || '>' || CorralDestino FROM Personalizado WHERE Animal = ? ORDER BY rowid");
        st.bindAll({animal});
        while (st.next())
            r << st.value(0).toString();
        return r;
    };
    for (int codigo : {39, 40}) {
        ASSERT_TRUE(TablaTraslados(finca->conexion(), codigo, DescriptorPoblacion));
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(corrales(ids[i]), codigo == 39 ? casos[i].entradas : casos[i].salidas)
                << casos[i].nombre << " " << codigo;
    }
}

TEST_F(TrasladosPotrero, UnaEstanciaDeAnimalQueNoEsClaveNoSeLista)
{
    rebano();
    // Animals stored as what no key can be (a text that is no number, one
    // that begins with a herd animal's number, a fraction, a blob), each
    // moved twice in the period beside the herd's own moves: the view
    // matches them to no animal, and the builder lists them nowhere.
    const QVariant animales[] = {QString("sin numero"), QString::number(oveja) + "x", 2.5,
                                 QByteArray("\x01\x02", 2)};
    for (const QVariant& animal : animales) {
        estancia(norte, animal, "2024-01-10", "2024-02-10");
        estancia(sur, animal, "2024-02-10", "2024-03-10");
        estancia(norte, animal, "2024-03-10", QVariant());
    }
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2024, 1, 1), QDate(2024, 6, 15));
    for (int codigo : {39, 40}) {
        comparar(codigo);
        EXPECT_GT(finca->conexion()->scalar("SELECT count(*) FROM Personalizado").toInt(), 0) << codigo;
    }
    // The whole history's pass over the stays goes in stretches of the
    // animals' numbers: every number from the herd's least to its greatest
    // moved, and a fraction on each half step, lie on both sides of each cut
    // and next to it.
    finca->ejecutar("DELETE FROM Pastoreo");
    for (qint32 k = carnero; k <= comprada; ++k) {
        QVariantList movidos = {k};
        if (k < comprada)
            movidos << k + 0.5;
        for (const QVariant& animal : movidos) {
            estancia(norte, animal, "2023-05-01", "2023-06-01");
            estancia(sur, animal, "2023-06-01", QVariant());
        }
    }
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1900, 1, 1), QDate(2030, 12, 31));
    for (int codigo : {39, 40}) {
        comparar(codigo);
        EXPECT_EQ(finca->conexion()->scalar("SELECT count(*) FROM Personalizado").toInt(), comprada - carnero + 1)
            << codigo;
    }
}

TEST_F(TrasladosPotrero, LasRazasSonLasDeLaVistaConPocosYConMuchosListados)
{
    rebano();
    finca->ejecutar("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (71, 'Lacha', 'LAC'), (72, 'Churra', 'CHU')");
    // The ewe's compositions twice (its first counts), a goat of two breeds
    // and the ram, moved nowhere.
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) VALUES "
                    "(?, 71, 1, 1, NULL, NULL, NULL), (?, 72, 1, 1, NULL, NULL, NULL), (?, 71, 1, 2, 72, 1, 2), "
                    "(?, 72, 1, 1, NULL, NULL, NULL)",
                    {oveja, oveja, cabra, carnero});
    for (const qint32 id : {cabra, cordera}) {
        estancia(norte, id, "2023-06-01", "2024-02-01");
        estancia(sur, id, "2024-02-01", QVariant());
    }
    // January moves the ewe alone, a few of the herd's animals; the whole
    // history most of them.
    const std::pair<QDate, QDate> periodos[] = {
        {QDate(2024, 1, 1), QDate(2024, 1, 31)},
        {QDate(1900, 1, 1), QDate(2030, 12, 31)},
    };
    for (const auto& [inicio, fin] : periodos) {
        basFunciones::GuardarFechasListados(QDate(2024, 6, 15), inicio, fin);
        for (int codigo : {39, 40}) {
            comparar(codigo);
            EXPECT_EQ(finca->conexion()->scalar("SELECT Raza FROM Personalizado WHERE Animal = ?", {oveja}).toString(),
                      "100LAC")
                << codigo << " " << inicio.year();
        }
    }
}

TEST_F(TrasladosPotrero, LosNombresIgualesSeOrdenanComoEnLaVista)
{
    rebano();
    // Names next to each other in the order of names, told equal or not
    // as the collation tells them: case aside in plain ASCII and beyond; an
    // accent, an ñ, a trailing blank or an empty text against none keep
    // them apart.
    const QStringList casos[] = {
        {"lola", "LOLA"},  {QString::fromUtf8("Mía"), QString::fromUtf8("MÍA")},
        {QString::fromUtf8("Nía"), "Nia"}, {QString::fromUtf8("Toño"), "Tono"},
        {"Uva ", "Uva"},   {QString(""), QString()},
        {QString(), QString()},
    };
    std::vector<qint32> ids;
    for (const QStringList& nombres : casos)
        for (const QString& nombre : nombres)
            ids.push_back(alta(nombre, -1, "2022-03-01"));
    // Later animals' stays first: equal names then go by stay in the
    // outgoing listing, by animal in the incoming one, and a wrong tie
    // shows either way.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        estancia(norte, *it, "2024-02-01", "2024-03-01");
        estancia(sur, *it, "2024-03-01", QVariant());
    }
    basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2024, 3, 1), QDate(2024, 3, 1));
    // Most of the herd listed, the names ranked over the whole table; then
    // a few of it, once animals never moved (some named as the listed ones)
    // outnumber them, ranked among the listed alone.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (int codigo : {39, 40})
            comparar(codigo);
        // Not a vacuous agreement: the two spellings of one name by stay.
        ASSERT_TRUE(TablaTraslados(finca->conexion(), 40, DescriptorPoblacion));
        EXPECT_EQ(animales("lola"), QStringList({QString::number(ids[1]) + ":1/03/2024",
                                                  QString::number(ids[0]) + ":1/03/2024"}))
            << vuelta;
        for (const QStringList& nombres : casos)
            for (const QString& nombre : nombres)
                alta(nombre, 0, "2021-03-01");
        for (int i = 0; i < 10; ++i)
            alta(QStringLiteral("Quieta %1").arg(i), 0, "2021-03-01");
    }
}

}  // namespace
