#include "listings/FincaListados.h"

#include "core/basFuncionesDatos.h"
#include "core/db/Statement.h"
#include "listings/fast/FilasEnMemoria.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/population/ListadosPoblacion.h"
#include "support/PaginaDorada.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <numeric>

#include <gtest/gtest.h>

using namespace basListados;
using namespace basListados::poblacion;

namespace {

// Compares a page with its stored file under golden/poblacion.
void compararConReferencia(const QString& nombre, const QByteArray& pagina)
{
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/poblacion/") + nombre, pagina));
}

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MarcoListado : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(1950, 1, 1), QDate(2024, 6, 15));
        finca->ejecutar("DELETE FROM DatosFinca WHERE Control IN ('txtNomFinca', 'txtNomProp0')");
        finca->ejecutar("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', 'La Esperanza')");
        sinParametro("FilasPorListado");
        ruta = testenv::newTempDir() + QStringLiteral("/Informe.htm");
    }

    // An inventory work table of n rows: the first animal is number 1234
    // named "<&'", the second has no dam.
    void inventario(int n)
    {
        finca->ejecutar("DROP TABLE IF EXISTS FilasPrueba");
        finca->ejecutar("CREATE TABLE FilasPrueba (Animal TEXT, Nombre TEXT, Madre TEXT, Padre TEXT, Raza TEXT, "
                        "TipoParto TEXT, Edad TEXT, Sexo TEXT, Color TEXT, FechaPesaje TEXT, Peso TEXT, Categoria TEXT)");
        for (int i = 1; i <= n; ++i) {
            const QString madre = QStringLiteral("M%1").arg(i % 7);
            finca->ejecutar("INSERT INTO FilasPrueba VALUES (?, ?, ?, 'P1', '100Ras', 'Sencillo', ?, -1, "
                            "'Blanco', '3-may-2024', ?, 'Categoría Vaca')",
                            {QString::number(i == 1 ? 1234 : i), i == 1 ? QStringLiteral("<&'") : QStringLiteral("A%1").arg(i, 3, 10, QChar('0')),
                             madre, QStringLiteral("%1.0%2").arg(i % 6).arg(i % 10), QString::number(30 + i % 20)});
        }
        vista("vw_ListInventario", "SELECT * FROM FilasPrueba ORDER BY rowid");
        ASSERT_TRUE(GenerarTabla(finca->conexion(), 1));
        finca->ejecutar("UPDATE Personalizado SET Madre = NULL WHERE Animal = '2'");
        ASSERT_TRUE(LlenarTotales(finca->conexion()));
        finca->ejecutar("UPDATE VeskObjetos SET Modificado = '2024-05-20 08:00:00' WHERE Nombre = 'Animales'");
        finca->ejecutar("UPDATE VeskObjetos SET Modificado = '2024-05-21 08:00:00' WHERE Nombre = 'Partos'");
    }

    QByteArray escribir(const DescriptorListado& d)
    {
        EXPECT_TRUE(EscribirListado(*finca->conexion(), d, ruta, {}));
        return leer(ruta);
    }

    // FilasPrueba's rows copied from memory into Personalizado, the copy's
    // cells kept; `empezar` as CopiarFilasEnMemoria takes it.
    bool copiarInventario(const EmpezarConCopia& empezar = {})
    {
        FilasEnMemoria f(12);
        return CopiarFilasEnMemoria(finca->conexion(), f, QStringLiteral("FilasPaginaPrueba"),
                                    QStringLiteral("vw_FilasPaginaPrueba"), [&] {
                                        DeclararComoVista(*finca->conexion(), QStringLiteral("vw_ListInventario"), f);
                                        db::Statement st = finca->conexion()->prepare(
                                            QStringLiteral("SELECT * FROM FilasPrueba ORDER BY rowid"));
                                        while (st.next())
                                            for (int i = 0; i < f.columnas; ++i)
                                                f.celdas.push_back(guardar(f, st, i));
                                        f.orden.resize(f.filas());
                                        std::iota(f.orden.begin(), f.orden.end(), 0);
                                    }, empezar);
    }

    QString ruta;
};

// The inventory is the frame in its plainest form: tables of 41 rows first
// and 54 after, breaks only between tables, totals after the last one.
TEST_F(MarcoListado, InventarioPorNumeroDeFilas)
{
    for (int n : {0, 41, 42, 100}) {
        inventario(n);
        const QByteArray pagina = escribir(*DescriptorPoblacion(1));
        compararConReferencia(QStringLiteral("inventario-%1.htm").arg(n), pagina);
        const QString t = QString::fromUtf8(pagina);
        const int tablas = int(t.count(QStringLiteral("id='tablaDatos")));
        EXPECT_EQ(int(t.count(QStringLiteral("<HR Class='salto'>"))), std::max(tablas - 1, 0)) << n;
        if (n == 0) {
            EXPECT_TRUE(t.endsWith(kSinDatos + QStringLiteral("\r\n")));
        }
    }
    // Listing 80 is the same page.
    EXPECT_EQ(escribir(*DescriptorPoblacion(80)), escribir(*DescriptorPoblacion(1)));
}

TEST_F(MarcoListado, FilasYCeldas)
{
    inventario(3);
    const QString t = QString::fromUtf8(escribir(*DescriptorPoblacion(1)));
    EXPECT_TRUE(t.contains(QStringLiteral("<TR id='Animal000000001234' onmouseover=")));
    EXPECT_TRUE(t.contains(QStringLiteral("<TD><NOBR>&lt;&amp;&#39;</NOBR></TD>\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("<TD><NOBR>A002</NOBR></TD>\r\n<TD><NOBR></NOBR></TD>\r\n<TD><NOBR>P1</NOBR></TD>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<TD><NOBR>Categoría Vaca</NOBR></TD>")));
    EXPECT_FALSE(t.contains(QStringLiteral("\n\n")));
    EXPECT_EQ(t.count(QStringLiteral("\n")), t.count(QStringLiteral("\r\n")));
}

// Ids and cells of plain text are written without the general road; each
// must come out as that road writes it (IdFila, EscaparHtml), plain or not.
TEST_F(MarcoListado, LasFilasSimplesSalenComoPorElCaminoGeneral)
{
    const std::pair<const char*, const char*> casos[] = {
        {"0", "A"},           {"007", "A&nbsp;B"}, {"0001234567890123", "café"}, {" 12", "x\"y"},
        {"12a", ""},          {"-5", "<b>"},       {"1234567890123456789", "a'b"},
    };
    inventario(int(std::size(casos)));
    int fila = 1;
    for (const auto& [animal, nombre] : casos)
        finca->ejecutar("UPDATE Personalizado SET Animal = ?, Nombre = ? WHERE rowid = ?",
                        {QString::fromUtf8(animal), QString::fromUtf8(nombre), fila++});
    const QString t = QString::fromUtf8(escribir(*DescriptorPoblacion(1)));
    for (const auto& [animal, nombre] : casos) {
        const QString id = IdFila(QStringLiteral("Animal"), QString::fromUtf8(animal), true);
        EXPECT_TRUE(t.contains(QStringLiteral("<TR id='") + id + QStringLiteral("' onmouseover="))) << animal;
        EXPECT_TRUE(t.contains(QStringLiteral("\">\r\n<TD><NOBR>") + EscaparHtml(QString::fromUtf8(nombre)) +
                               QStringLiteral("</NOBR></TD>\r\n")))
            << nombre;
    }
    EXPECT_TRUE(t.contains(QStringLiteral("<TR id='Animal1234567890123'")));
}

// A text past ASCII is escaped on its bytes when QString would give them
// back unchanged; any other (bytes that are no UTF-8, a leading byte-order
// mark) is written as the general road writes it. Either way the cell is
// EscaparHtml's of the text QString reads.
TEST_F(MarcoListado, LosTextosNoAsciiSalenComoPorElCaminoGeneral)
{
    const char* const casos[] = {
        "caf\xC3\xA9 & <b>",       // well-formed, with marks to escape
        "&nbsp;\xC3\xB1'",          // the mark that passes, then a quote
        "\xF0\x9F\x98\x80\"x",        // four bytes
        "\xEF\xBF\xBF\xF4\x8F\xBF\xBF", // a noncharacter and the last code point
        "a\xEF\xBB\xBF",            // a byte-order mark inside stays
        "\xEF\xBB\xBF" "abc",       // at the start QString drops it
        "\xC3",                     // cut short
        "ab\xE0\xA0",               // cut short after ASCII
        "\xC0\x80",                 // overlong
        "\xE0\x80\xAF",             // overlong in three
        "\xED\xA0\x80<",            // a surrogate
        "\xF4\x90\x80\x80",         // past U+10FFFF
        "x\xFFy&",                  // a byte no UTF-8 has
        "\xC3\xA9\x80",              // a stray continuation byte
    };
    inventario(int(std::size(casos)));
    int fila = 1;
    for (const char* nombre : casos)
        finca->ejecutar(QStringLiteral("UPDATE Personalizado SET Nombre = CAST(X'%1' AS TEXT) WHERE rowid = ?")
                            .arg(QString::fromLatin1(QByteArray(nombre).toHex())),
                        {fila++});
    const QByteArray pagina = escribir(*DescriptorPoblacion(1));
    for (const char* nombre : casos) {
        const QByteArray celda = "\">\r\n<TD><NOBR>" + EscaparHtml(QString::fromUtf8(nombre)).toUtf8() + "</NOBR></TD>\r\n";
        EXPECT_TRUE(pagina.contains(celda)) << QByteArray(nombre).toHex().toStdString();
    }
}

// A page many times the writer's buffer, with cells longer than the buffer
// itself (plain and accented): every row and cell whole and in its order.
TEST_F(MarcoListado, UnaPaginaLargaSaleEnteraYEnOrden)
{
    const int n = 8000;
    inventario(n);
    const QString plana(1200000, u'x');
    const QString acentuada = QString(700000, u'\u00f1') + QStringLiteral("<fin>");
    finca->ejecutar("UPDATE Personalizado SET Nombre = ? WHERE rowid = 3", {plana});
    finca->ejecutar("UPDATE Personalizado SET Color = ? WHERE rowid = 700", {acentuada});
    const QString t = QString::fromUtf8(escribir(*DescriptorPoblacion(1)));
    EXPECT_EQ(int(t.count(QStringLiteral("<TR id='Animal"))), n);
    EXPECT_EQ(int(t.count(QStringLiteral("<TD><NOBR>") + plana + QStringLiteral("</NOBR></TD>\r\n"))), 1);
    EXPECT_EQ(int(t.count(QStringLiteral("<TD><NOBR>") + EscaparHtml(acentuada) + QStringLiteral("</NOBR></TD>\r\n"))), 1);
    qsizetype desde = 0;
    for (int i = 2; i <= n; ++i) {
        const QString fila = QStringLiteral("<TR id='Animal%1'").arg(i, 12, 10, QChar('0'));
        const qsizetype en = t.indexOf(fila, desde);
        ASSERT_GT(en, desde) << i;
        if (i != 3) {
            const QString nombre = QStringLiteral(">\r\n<TD><NOBR>A%1</NOBR></TD>\r\n").arg(i, 3, 10, QChar('0'));
            EXPECT_EQ(t.indexOf(nombre, en), t.indexOf(QStringLiteral(">\r\n"), en)) << i;
        }
        desde = en;
    }
    EXPECT_FALSE(t.contains(QStringLiteral("\n\n")));
    EXPECT_EQ(t.count(QStringLiteral("\n")), t.count(QStringLiteral("\r\n")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("\r\n")));
}

// A long page from the kept copy is made in batches of rows on threads:
// byte for byte the page the read of Personalizado gives, with its totals,
// wherever the tables' breaks fall against the batches (4096 rows each),
// with a running number, a cell longer than a stretch of the file, a null
// and a text that is no UTF-8 among them.
TEST_F(MarcoListado, LaPaginaDeLaCopiaEnLotesEsLaDeLaLectura)
{
    const int n = 3 * 4096 + 7;
    inventario(n);
    finca->ejecutar("UPDATE FilasPrueba SET Nombre = ? WHERE rowid = 4097", {QString(1200000, u'x')});
    finca->ejecutar("UPDATE FilasPrueba SET Madre = NULL WHERE rowid = 4096");
    finca->ejecutar("UPDATE FilasPrueba SET Color = CAST(X'78FF793C' AS TEXT) WHERE rowid = 8193");
    const auto copiar = [&] { return copiarInventario(); };
    // Rows by table: the first empty (13 or fewer), breaks inside a batch,
    // the first table ending where the second batch starts.
    const struct {
        const char* filas;
        bool numerada;
    } casos[] = {{"5", false}, {"13", true}, {"54", false}, {"4109", true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.filas) + (caso.numerada ? " numerada" : ""));
        parametro("FilasPorListado", caso.filas);
        DescriptorListado d = *DescriptorPoblacion(1);
        d.consecutivo = caso.numerada;
        QByteArray paginas[2];
        QStringList totales[2];
        paginasSinYConCopia(copiar, [&] { return EscribirListado(*finca->conexion(), d); }, paginas, totales);
        EXPECT_EQ(int(paginas[0].count("<TR id='Animal")), n);
        EXPECT_TRUE(paginas[1] == paginas[0]);
        EXPECT_EQ(totales[1], totales[0]);
    }
}

// A page begun from the copy while its rows commit is the page written
// after (the very file) only when nothing it shows changed in between;
// otherwise it goes with its file and the page is made as ever. Either way
// the page and its totals are those the read of Personalizado gives.
TEST_F(MarcoListado, LaPaginaEmpezadaConLaCopiaSoloQuedaSiNadaCambio)
{
    const int n = 2 * 4096 + 5;
    inventario(n);
    auto c = finca->conexion();
    const DescriptorListado d = *DescriptorPoblacion(1);
    const QString carpeta = QFileInfo(RutaInforme()).absolutePath();
    enum class Caso { Nada, FilaBorrada, OtraFinca, OtrasFilasPorTabla, SinArchivo };
    const struct {
        const char* nombre;
        Caso caso;
        bool queda;
    } casos[] = {
        {"nada cambia", Caso::Nada, true},
        {"la seleccion borra una fila", Caso::FilaBorrada, false},
        {"otro nombre de finca en la cabeza", Caso::OtraFinca, false},
        {"otras filas por tabla", Caso::OtrasFilasPorTabla, false},
        {"sin archivo para empezarla", Caso::SinArchivo, false},
    };
    const QByteArray casa = qgetenv("VESKAROL_HOME");
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        parametro("FilasPorListado", "54");
        finca->ejecutar("UPDATE DatosFinca SET Valor = 'La Esperanza' WHERE Control = 'txtNomFinca'");
        // The page's folder is gone while the copy commits.
        if (k.caso == Caso::SinArchivo)
            qputenv("VESKAROL_HOME", QFile::encodeName(carpeta + QStringLiteral("/no-esta")));
        const bool copiada = copiarInventario(
            [&d](db::Connection& conexion, const CopiaEnMemoria& copia) { return EmpezarListado(conexion, d, copia); });
        qputenv("VESKAROL_HOME", casa);
        ASSERT_TRUE(copiada);
        const std::vector<ino_t> abiertas = paginasAbiertas();
        ASSERT_EQ(abiertas.size(), k.caso == Caso::SinArchivo ? 0 : 1);
        const ino_t empezada = abiertas.empty() ? 0 : abiertas.front();
        switch (k.caso) {
        case Caso::FilaBorrada: finca->ejecutar("DELETE FROM Personalizado WHERE rowid = 3"); break;
        case Caso::OtraFinca:
            finca->ejecutar("UPDATE DatosFinca SET Valor = 'Otra Finca' WHERE Control = 'txtNomFinca'");
            break;
        case Caso::OtrasFilasPorTabla: parametro("FilasPorListado", "20"); break;
        default: break;
        }
        finca->ejecutar("DELETE FROM Totales");
        estadoListado().bTotalesEnPagina = true;
        ASSERT_TRUE(EscribirListado(*c, d));
        const QByteArray pagina = leer(RutaInforme());
        const QStringList totales = filas("Totales");
        EXPECT_EQ(empezada != 0 && inodo(RutaInforme()) == empezada, k.queda);
        EXPECT_TRUE(sinPaginasAbiertas());
        EXPECT_EQ(int(pagina.count("<TR id='Animal")), k.caso == Caso::FilaBorrada ? n - 1 : n);
        EXPECT_EQ(pagina.contains("Otra Finca"), k.caso == Caso::OtraFinca);
        // The copy went with that page: this one reads Personalizado.
        finca->ejecutar("DELETE FROM Totales");
        estadoListado().bTotalesEnPagina = true;
        ASSERT_TRUE(EscribirListado(*c, d));
        EXPECT_TRUE(leer(RutaInforme()) == pagina);
        EXPECT_EQ(filas("Totales"), totales);
    }
}

// A run that leaves the totals to the page (bTotalesEnPagina) gets from the
// page's one read the rows LlenarTotales appends, and the same page: every
// column counted (the id and a hidden one too), a number's own text taken as
// the engine gives it (0.1 + 0.2 reads "0.3" there, not as the page shows
// it). A page that reads otherwise has LlenarTotales run first.
TEST_F(MarcoListado, LosTotalesDeLaPaginaSonLosDeSuLectura)
{
    inventario(60);
    // Columns without a type keep every value as stored.
    finca->ejecutar("CREATE TABLE SinTipos (Animal, Nombre, Madre, Padre, Raza, TipoParto, Edad, Sexo, Color, "
                    "FechaPesaje, Peso, Categoria)");
    finca->ejecutar("INSERT INTO SinTipos SELECT * FROM Personalizado ORDER BY rowid");
    finca->ejecutar("DROP TABLE Personalizado");
    finca->ejecutar("ALTER TABLE SinTipos RENAME TO Personalizado");
    finca->ejecutar("UPDATE Personalizado SET Peso = 0.1 + 0.2, Animal = 17 WHERE rowid = 4");
    finca->ejecutar("UPDATE Personalizado SET Peso = '0.3', Edad = 25 WHERE rowid = 5");
    finca->ejecutar("UPDATE Personalizado SET Peso = 1e20, FechaPesaje = NULL, Color = 'Ñu' WHERE rowid = 6");
    finca->ejecutar("UPDATE Personalizado SET Peso = NULL, Color = 'ñU', Sexo = 0 WHERE rowid = 7");

    DescriptorListado oculta = *DescriptorPoblacion(1);
    oculta.columnasOcultas = {QStringLiteral("COLOR")};
    DescriptorListado ordenada = *DescriptorPoblacion(1);
    ordenada.consulta = QStringLiteral("SELECT * FROM Personalizado ORDER BY Nombre DESC");
    const DescriptorListado descriptores[] = {*DescriptorPoblacion(1), *DescriptorPoblacion(39), oculta, ordenada};
    for (const DescriptorListado& d : descriptores) {
        SCOPED_TRACE(d.titulo.toStdString() + " " + d.consulta.toStdString());
        finca->ejecutar("DELETE FROM Totales");
        ASSERT_TRUE(LlenarTotales(finca->conexion()));
        const QStringList totales = filas("Totales");
        ASSERT_EQ(totales.size(), 7);
        const QByteArray pagina = escribir(d);

        finca->ejecutar("DELETE FROM Totales");
        estadoListado().bTotalesEnPagina = true;
        ASSERT_TRUE(EscribirListado(*finca->conexion(), d));
        EXPECT_FALSE(estadoListado().bTotalesEnPagina);
        EXPECT_EQ(filas("Totales"), totales);
        EXPECT_EQ(leer(RutaInforme()), pagina);
    }
}

// The page's totals over rows deleted or numbered far apart (the room
// foreseen from the last rowid far more than the rows), with runs of a text,
// of an empty text beside a null and of a case apart, are those LlenarTotales
// appends.
TEST_F(MarcoListado, LosTotalesDeLaPaginaConCeldasRepetidasYFilasApartadas)
{
    inventario(60);
    finca->ejecutar("UPDATE Personalizado SET Madre = CASE rowid % 4 WHEN 0 THEN NULL WHEN 1 THEN '' "
                    "WHEN 2 THEN '' ELSE NULL END WHERE rowid BETWEEN 10 AND 25");
    finca->ejecutar("UPDATE Personalizado SET Color = CASE WHEN rowid % 3 = 0 THEN 'BLANCO' ELSE 'blanco' END "
                    "WHERE rowid BETWEEN 30 AND 40");
    finca->ejecutar("UPDATE Personalizado SET Peso = '0' WHERE rowid BETWEEN 41 AND 44");
    finca->ejecutar("DELETE FROM Personalizado WHERE rowid BETWEEN 2 AND 6");
    finca->ejecutar("INSERT INTO Personalizado (rowid, Animal, Nombre, Peso) SELECT 100000, Animal, Nombre, Peso "
                    "FROM Personalizado WHERE rowid = 50");
    for (const int codigo : {1, 39}) {
        SCOPED_TRACE(codigo);
        finca->ejecutar("DELETE FROM Totales");
        ASSERT_TRUE(LlenarTotales(finca->conexion()));
        const QStringList totales = filas("Totales");
        ASSERT_EQ(totales.size(), 7);

        finca->ejecutar("DELETE FROM Totales");
        estadoListado().bTotalesEnPagina = true;
        ASSERT_TRUE(EscribirListado(*finca->conexion(), *DescriptorPoblacion(codigo)));
        EXPECT_EQ(filas("Totales"), totales);
    }
}

TEST(LongitudPagina, NumeroInicialRedondeadoAlPar)
{
    const struct {
        std::optional<QString> valor;
        int filas;
    } casos[] = {{std::nullopt, 54}, {QStringLiteral("40"), 40},  {QStringLiteral("40 word"), 40},
                 {QStringLiteral(" 7"), 7}, {QStringLiteral("12.5"), 12}, {QStringLiteral("13.5"), 14},
                 {QStringLiteral("0"), 54}, {QStringLiteral("abc"), 54},  {QStringLiteral(""), 54},
                 {QStringLiteral("-3"), 54}, {QStringLiteral("0.4"), 54}, {QStringLiteral("99999"), 54}};
    for (const auto& c : casos)
        EXPECT_EQ(LongitudPagina(c.valor), c.filas) << (c.valor ? c.valor->toStdString() : "sin fila");
}

// A page length of 13 or less leaves the first table with its heads only.
TEST_F(MarcoListado, PaginaCortaDejaLaPrimeraTablaSinFilas)
{
    parametro("FilasPorListado", "5");
    inventario(12);
    const QString t = QString::fromUtf8(escribir(*DescriptorPoblacion(1)));
    QList<int> filas;
    for (const QString& tabla : t.split(QStringLiteral("id='tablaDatos")).mid(1))
        filas << int(tabla.count(QStringLiteral("<TR id='Animal")));
    EXPECT_EQ(filas, (QList<int>{0, 5, 5, 2}));
    EXPECT_TRUE(t.contains(QStringLiteral("id='tablaDatos4'>")));
}

// The farm's page length is the number its text begins with, as the
// writers read it: a word after the number leaves the number.
TEST_F(MarcoListado, LaLongitudDeLaFincaEsElNumeroConQueEmpieza)
{
    const struct {
        const char* valor;
        QList<int> filas;
    } casos[] = {{"20 filas", {7, 5}}, {"18.5", {5, 7}}};
    inventario(12);
    for (const auto& k : casos) {
        parametro("FilasPorListado", k.valor);
        const QString t = QString::fromUtf8(escribir(*DescriptorPoblacion(1)));
        QList<int> filas;
        for (const QString& tabla : t.split(QStringLiteral("id='tablaDatos")).mid(1))
            filas << int(tabla.count(QStringLiteral("<TR id='Animal")));
        EXPECT_EQ(filas, k.filas) << k.valor;
    }
}

TEST_F(MarcoListado, UnFalloDejaLaPaginaAnteriorYLoDice)
{
    inventario(2);
    const QString larga = testenv::newTempDir() + u'/' + QString(251, u'p') + QStringLiteral(".htm");
    {
        QFile vieja(larga);
        ASSERT_TRUE(vieja.open(QIODevice::WriteOnly));
        vieja.write("vieja");
    }
    const qint64 antes = finca->contar("RegistroErrores");
    EXPECT_FALSE(EscribirListado(*finca->conexion(), *DescriptorPoblacion(1), larga, {}));
    EXPECT_EQ(leer(larga), QByteArray("vieja"));
    // The file is the handler's, under the writer's name, as any failure.
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
    EXPECT_EQ(finca->conexion()->scalar("SELECT Procedimiento || '|' || Objeto FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")
                  .toString(),
              "ListInventario|basListados");
    EXPECT_TRUE(finca->conexion()->scalar("SELECT Descripcion FROM RegistroErrores ORDER BY rowid DESC LIMIT 1").toString()
                    .startsWith(QStringLiteral("No se pudo escribir el listado")));

    // A work table that cannot be read is reported the same way.
    finca->ejecutar("DROP TABLE Personalizado");
    EXPECT_FALSE(EscribirListado(*finca->conexion(), *DescriptorPoblacion(1), larga, {}));
    EXPECT_EQ(leer(larga), QByteArray("vieja"));
}

}  // namespace

// Left at the central handler or gone on past there, the page stops at the
// failed statement and is kept for its window: the head and title line first, then the rows read
// before the failure, nothing after (no closing tags, no totals). A file that
// cannot be written keeps the old page even then.
TEST_F(MarcoListado, UnListadoDejadoEnElManejadorQuedaComoIbaEscrito)
{
    // Reads the row at that offset of Personalizado's and fails there; past
    // the last row it never fails.
    const auto fallaEnFila = [](int k) {
        return QStringLiteral("SELECT *, CASE WHEN rowid = (SELECT min(rowid) FROM Personalizado) + %1 "
                              "THEN abs(-9223372036854775807 - 1) END AS Falla FROM Personalizado").arg(k);
    };
    const struct {
        const char* caso;
        int codigo;
        const char* romper;   // run on the farm first
        const char* reparar;  // and after
        int filaQueFalla;     // -1: the listing's own query
        bool cabeza;          // the head and title line written
        int filasEscritas;
    } casos[] = {
        // The head is one text, written once made: nothing is on the page.
        {"sin ajustes de la cabeza", 1, "ALTER TABLE ParametrosVarios RENAME TO Apartada",
         "ALTER TABLE Apartada RENAME TO ParametrosVarios", -1, false, 0},
        {"sin tabla de trabajo", 7, "ALTER TABLE Personalizado RENAME TO Apartada",
         "ALTER TABLE Apartada RENAME TO Personalizado", -1, true, 0},
        {"al probar la tabla", 3, nullptr, nullptr, 0, true, 0},
        {"en el bucle", 1, nullptr, nullptr, 2, true, 2},
        {"en el bucle", 5, nullptr, nullptr, 1, true, 1},
    };
    for (const auto& k : casos)
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(std::string(k.caso) + ' ' + std::to_string(k.codigo) + ' ' + std::to_string(respuesta));
        inventario(3);
        std::optional<DescriptorListado> d = DescriptorPoblacion(k.codigo);
        if (k.filaQueFalla >= 0)
            d->consulta = fallaEnFila(99);
        const QByteArray entera = escribir(*d);
        if (k.filaQueFalla >= 0)
            d->consulta = fallaEnFila(k.filaQueFalla);
        if (k.romper)
            finca->ejecutar(k.romper);
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        bool dejada = false;
        EXPECT_TRUE(EscribirListado(*finca->conexion(), *d, ruta, {}, &dejada));
        EXPECT_EQ(dejada, respuesta == Dialogos::vbAbort);
        EXPECT_EQ(mensajes().size(), 1);  // the handler's box alone
        if (k.reparar)
            finca->ejecutar(k.reparar);
        const QByteArray parcial = leer(ruta);
        EXPECT_TRUE(entera.startsWith(parcial));
        EXPECT_LT(parcial.size(), entera.size());
        EXPECT_EQ(parcial.contains(d->titulo.toUtf8() + "\r\n"), k.cabeza);
        EXPECT_EQ(parcial.isEmpty(), !k.cabeza);
        EXPECT_EQ(parcial.count("<TR id='Animal"), k.filasEscritas);
        EXPECT_FALSE(parcial.contains("<H2>Totales</H2>"));
        EXPECT_FALSE(parcial.contains("</HTML>"));
    }

    // The file that cannot be opened is no page to show.
    const QString larga = testenv::newTempDir() + u'/' + QString(251, u'p') + QStringLiteral(".htm");
    {
        QFile vieja(larga);
        ASSERT_TRUE(vieja.open(QIODevice::WriteOnly));
        vieja.write("vieja");
    }
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    bool dejada = true;
    EXPECT_FALSE(EscribirListado(*finca->conexion(), *DescriptorPoblacion(1), larga, {}, &dejada));
    EXPECT_FALSE(dejada);
    EXPECT_EQ(leer(larga), QByteArray("vieja"));
}

// A failure reaches the handler under the writer's name and the step its
// listing numbers that phase: each writer counts its own.
TEST_F(MarcoListado, UnFalloLlegaConElPasoDeSuListado)
{
    // Fails reading the row at that offset of Personalizado's.
    const auto fallaEnFila = [](int k) {
        return QStringLiteral("SELECT *, CASE WHEN rowid = (SELECT min(rowid) FROM Personalizado) + %1 "
                              "THEN abs(-9223372036854775807 - 1) END AS Falla FROM Personalizado").arg(k);
    };
    const char* const apartar = "ALTER TABLE ParametrosVarios RENAME TO Apartada";
    const char* const devolver = "ALTER TABLE Apartada RENAME TO ParametrosVarios";
    const struct {
        const char* caso;
        int codigo;
        const char* romper;   // run on the farm first
        const char* reparar;  // and after
        int filaQueFalla;     // -1: the listing's own query
        const char* procedimiento;
        int paso;
    } casos[] = {
        {"sin tabla de trabajo", 1, "DROP TABLE Personalizado", nullptr, -1, "ListInventario", 3},
        {"sin tabla de trabajo", 5, "DROP TABLE Personalizado", nullptr, -1, "ListVigenteMachos", 24},
        {"al probar la tabla", 3, nullptr, nullptr, 0, "ListVigenteVacas", 4},
        {"al probar la tabla", 5, nullptr, nullptr, 0, "ListVigenteMachos", 25},
        {"en el bucle", 1, nullptr, nullptr, 1, "ListInventario", 7},
        {"en el bucle", 4, nullptr, nullptr, 1, "ListVigenteNovillas", 7},
        {"en el bucle", 5, nullptr, nullptr, 1, "ListVigenteMachos", 28},
        {"sin longitud de página", 4, apartar, devolver, -1, "ListVigenteNovillas", 2},
        {"sin longitud de página", 5, apartar, devolver, -1, "ListVigenteMachos", 23},
        {"sin tabla de trabajo", 7, "DROP TABLE Personalizado", nullptr, -1, "ListSalidas", 3},
    };
    const ControlErrores::RegistroWriter anterior = ControlErrores::registroWriter();
    std::vector<ControlErrores::RegistroError> filas;
    ControlErrores::setRegistroWriter([&filas](const ControlErrores::RegistroError& r) {
        filas.push_back(r);
        return true;
    });
    for (const auto& k : casos) {
        inventario(3);
        if (k.romper)
            finca->ejecutar(k.romper);
        std::optional<DescriptorListado> d = DescriptorPoblacion(k.codigo);
        if (k.filaQueFalla >= 0)
            d->consulta = fallaEnFila(k.filaQueFalla);
        filas.clear();
        // Gone on past, the page is kept as far as written.
        EXPECT_TRUE(EscribirListado(*finca->conexion(), *d, ruta, {})) << k.caso << ' ' << k.codigo;
        if (k.reparar)
            finca->ejecutar(k.reparar);
        EXPECT_EQ(filas.size(), 1u) << k.caso << ' ' << k.codigo;
        if (filas.size() != 1)
            continue;
        EXPECT_EQ(filas[0].Procedimiento, QString::fromLatin1(k.procedimiento)) << k.caso;
        EXPECT_EQ(filas[0].Objeto, QStringLiteral("basListados")) << k.caso;
        EXPECT_EQ(filas[0].Paso, k.paso) << k.caso << ' ' << k.codigo;
        EXPECT_EQ(filas[0].IDAnimal, 0) << k.caso;
    }
    ControlErrores::setRegistroWriter(anterior);
}
