#include "listings/FincaListados.h"

#include "core/ControlErrores.h"
#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"
#include "support/LecturaRechazada.h"
#include "support/PaginaDorada.h"
#include "userlistings/CPersonalizado.h"
#include "userlistings/ImprimirPersonalizado.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class PaginaPersonalizada : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        motor = std::make_unique<personalizado::CPersonalizado>(finca->conexion());
    }
    // The page from its title on: the head is the pipeline's.
    QString cuerpo(const QStringList& grupos, const QStringList& orden, int filas = 54)
    {
        const QString p = personalizado::PaginaPersonalizada(*finca->conexion(), grupos, orden, filas);
        return p.mid(p.indexOf("<H2>Listado personalizado</H2>"));
    }
    void comparar(const QString& nombre, const QString& pagina)
    {
        EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/") + nombre, pagina));
    }
    void tabla(const QString& sql)
    {
        QString s = sql;
        ASSERT_TRUE(motor->CrearTablaPersonalizadoDeSql(s));
        ASSERT_TRUE(motor->GeneraTablaTotales());
        ASSERT_TRUE(motor->LlenarTotales());
    }
    std::unique_ptr<personalizado::CPersonalizado> motor;
};

// Six columns: the animal, four that may group, a value; the groups change
// at different rows, one value is Null, one carries markup.
const char* kSeis =
    "SELECT '1' AS Animal, 'A' AS Raza, 'H' AS Sexo, 'x' AS Lote, 'p' AS Potrero, '10' AS Peso "
    "UNION ALL SELECT '2', 'A', 'H', 'x', 'p', '<b>&' "
    "UNION ALL SELECT '3', 'A', 'H', 'y', 'p', '12' "
    "UNION ALL SELECT '4', NULL, 'M', 'y', 'q', '13' "
    "UNION ALL SELECT '5', 'B', 'M', 'y', 'q', '&nbsp;'";

TEST_F(PaginaPersonalizada, LosNivelesDeAgrupamiento)
{
    tabla(kSeis);
    const QStringList niveles = {"Raza", "Sexo", "Lote", "Potrero"};
    for (int k = 0; k <= 4; ++k)
        comparar(QStringLiteral("personalizado-k%1.htm").arg(k), cuerpo(niveles.mid(0, k), {"Peso"}));
}

TEST_F(PaginaPersonalizada, UnaTablaVaciaSoloLoDice)
{
    tabla("SELECT '1' AS Animal, 'x' AS Peso WHERE 0");
    comparar("personalizado-vacio.htm", cuerpo({}, {}));
}

TEST_F(PaginaPersonalizada, LasFilasPorPaginaYLosAnchos)
{
    struct Caso {
        int columnas;
        QString ancho, etiqueta, cabezaTotal;
    };
    for (const Caso& c : {Caso{8, "12", "3.6", "8.4"}, Caso{6, "17", "5.1", "11.9"}}) {
        QStringList cols{"n AS Animal"};
        for (int i = 1; i < c.columnas; ++i)
            cols << QStringLiteral("'v%1' AS C%1").arg(i);
        tabla(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 100) "
                             "SELECT %1 FROM s").arg(cols.join(", ")));
        const QString p = cuerpo({}, {});
        // Rows of each data table: 41 under the head, then 54 a page.
        QList<int> porTabla;
        for (const QString& t : p.split("<HR class='Salto'>"))
            porTabla << int(t.count("<TR id='Animal"));
        EXPECT_EQ(porTabla, QList<int>({41, 54, 5})) << c.columnas;
        EXPECT_TRUE(p.contains(QStringLiteral("width='%1%'>C1</TH>").arg(c.ancho))) << c.columnas;
        EXPECT_TRUE(p.contains(QStringLiteral("<TH width='%1%'>&nbsp;</TH>").arg(c.etiqueta))) << c.columnas;
        EXPECT_TRUE(p.contains(QStringLiteral("<TH  width='%1%' id='totalColumna0'").arg(c.cabezaTotal))) << c.columnas;
        EXPECT_TRUE(p.contains("<TR id='Animal000000000100'")) << c.columnas;
    }
}

TEST_F(PaginaPersonalizada, UnAjusteDeFilasQueNoSirveDaElLargoDeSiempre)
{
    tabla("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 60) SELECT n AS Animal, 'v' AS C FROM s");
    for (const char* ajuste : {"0", "-3", "mucho"}) {
        parametro("FilasPorListado", ajuste);
        const QString p = personalizado::PaginaPersonalizada(*finca->conexion(), {}, {},
                                                             basListados::LongitudPagina(*finca->conexion()));
        EXPECT_EQ(p.count("<HR class='Salto'>"), 1) << ajuste;
    }
}

// The cells are text, and a farmer's texts sort as the farm sorts them:
// small letters among capitals, accented letters with their plain ones,
// ñ after n; neither groups nor the rows within them in byte order.
TEST_F(PaginaPersonalizada, LosGruposYLasFilasSiguenElOrdenDeLosTextos)
{
    tabla("SELECT '1' AS Animal, 'Merino' AS Raza, 'b' AS Nombre UNION ALL SELECT '2', 'Ñuble', 'x' "
          "UNION ALL SELECT '3', 'dorper', 'y' UNION ALL SELECT '4', 'Île', 'z' UNION ALL SELECT '5', 'Nube', 'w' "
          "UNION ALL SELECT '6', 'Merino', 'Ávila' UNION ALL SELECT '7', 'Merino', 'Zorro' "
          "UNION ALL SELECT '8', 'Merino', 'ñandú'");
    const QString p = cuerpo({"Raza"}, {"Nombre"});
    QStringList grupos, filas;
    static const QRegularExpression h3("<H3>Raza= (.*)</H3>"), celda("<TD><NOBR>([^<]*)</NOBR></TD>");
    for (auto m = h3.globalMatch(p); m.hasNext();)
        grupos << m.next().captured(1);
    const qsizetype merino = p.indexOf("Raza= Merino");
    for (auto m = celda.globalMatch(p.mid(merino, p.indexOf("Raza= Nube") - merino)); m.hasNext();)
        filas << m.next().captured(1);
    EXPECT_EQ(grupos, QStringList({"dorper", "Île", "Merino", "Nube", "Ñuble"}));
    EXPECT_EQ(filas, QStringList({"Ávila", "b", "ñandú", "Zorro"}));
}

TEST_F(PaginaPersonalizada, LosCamposSinAgrupamiento)
{
    tabla(kSeis);
    EXPECT_EQ(personalizado::ObtenerCamposSinAgrupamiento(*finca->conexion(), "Personalizado", {"Raza", "Sexo"}),
              "[Animal], [Lote], [Potrero], [Peso]");
    EXPECT_EQ(personalizado::ObtenerCamposSinAgrupamiento(*finca->conexion(), "Personalizado",
                                                          {"Animal", "Raza", "Sexo", "Lote", "Potrero", "Peso"}),
              "");
}

// Listing 35 run through the pipeline, with no screen: the farmer's own
// page at the report path, grouped on two levels and ordered as the run
// left it.
TEST_F(PaginaPersonalizada, ElListadoPropioEscribeSuPaginaSinPantalla)
{
    tabla(kSeis);
    personalizado::InstalarPaginaListado();
    basListados::estadoListado().gruposExcel = {"Raza", "Sexo"};
    basListados::estadoListado().ordenExcel = {"Peso"};
    ASSERT_NE(basListados::GenerarListado(35), basListados::Salida::Fallo);
    basListados::estadoListado().gruposExcel.clear();
    basListados::estadoListado().ordenExcel.clear();
    QFile f(basListados::RutaInforme());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString p = QString::fromUtf8(f.readAll());
    comparar("personalizado-35.htm", p.mid(p.indexOf("<H2>Listado personalizado</H2>")));
    f.close();

    // A page that cannot be written is the handler's, under "Imprimir".
    const QString ruta = basListados::RutaInforme();
    ASSERT_TRUE(QFile::remove(ruta));
    ASSERT_TRUE(QDir().mkpath(ruta));
    EXPECT_EQ(basListados::GenerarListado(35), basListados::Salida::Fallo);
    EXPECT_EQ(registrados(ControlErrores::Err::ErrorAccesoRuta, "Imprimir", "CPersonalizado"), 1);
    QDir().rmdir(ruta);
    basListados::QuitarEscritores();
}

// The totals rows are the page's step 17: going on past a failed read
// writes the page with the totals table empty; leaving writes the page as
// far as it got, its totals head last, for the listing window.
TEST_F(PaginaPersonalizada, UnosTotalesQueNoSeLeenSonElPasoDiecisiete)
{
    tabla(kSeis);
    const QString entera = cuerpo({}, {});
    ASSERT_TRUE(entera.contains("<TH  width='6%'>"));
    const auto paso = [&] {
        return finca->escalar(QStringLiteral("SELECT Procedimiento || '/' || Objeto || '/' || Paso FROM RegistroErrores "
                                             "ORDER BY rowid DESC LIMIT 1"))
            .toString();
    };
    {
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Totales"));
        bool dejada = true;
        const QString p = personalizado::PaginaPersonalizada(*finca->conexion(), {}, {}, 54, &dejada);
        EXPECT_FALSE(dejada);
        EXPECT_EQ(paso(), QStringLiteral("Imprimir/CPersonalizado/17"));
        EXPECT_FALSE(p.contains("<TH  width='6%'>"));
        EXPECT_TRUE(p.trimmed().endsWith("</TABLE>"));
        // Everything before the totals as on the whole page.
        const QString antes = p.mid(p.indexOf("<H2>Listado personalizado</H2>"));
        EXPECT_EQ(antes.left(antes.indexOf("<H2>Totales</H2>")), entera.left(entera.indexOf("<H2>Totales</H2>")));
    }
    {
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Totales"));
        bool dejada = false;
        QString error;
        EXPECT_TRUE(personalizado::Imprimir(*finca->conexion(), {}, {}, &error, &dejada));
        EXPECT_TRUE(dejada);
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("CPersonalizado.Imprimir")});
        const QString p = leer(basListados::RutaInforme());
        const QString cuerpoDejado = p.mid(p.indexOf("<H2>Listado personalizado</H2>"));
        // The whole page up to its totals rows, the totals heads included.
        EXPECT_TRUE(entera.startsWith(cuerpoDejado));
        EXPECT_TRUE(cuerpoDejado.contains("<H2>Totales</H2>"));
        EXPECT_TRUE(cuerpoDejado.trimmed().endsWith("</TR>"));
        EXPECT_FALSE(cuerpoDejado.contains("<TH  width='6%'>"));
    }
}

// Listings 35 and 110 left at the handler (or gone on past there before
// their rows) still get their window, over the page as far as written: at the totals rows (step 17), the head, tables
// and totals heads; before the rows are read (step 0), the head and titles.
TEST_F(PaginaPersonalizada, UnListadoDejadoEnElManejadorAbreSuVentanaSobreLoEscrito)
{
    personalizado::Instalar();
    personalizado::InstalarPaginaListado();
    const struct {
        int codigo;
        const char* tabla;  // its read refused
        const char* procedimiento;
        bool tablas;        // the data tables written
        int respuesta = Dialogos::vbAbort;
    } casos[] = {
        {35, "Totales", "CPersonalizado.Imprimir", true},
        {110, "Totales", "CPersonalizado.Imprimir", true},
        {35, "Personalizado", "CPersonalizado.Imprimir", false},
        {110, "Personalizado", "CPersonalizado.Imprimir", false},
        // Gone on past before the rows, the page stops there all the same.
        {35, "Personalizado", "CPersonalizado.Imprimir", false, Dialogos::vbIgnore},
        {110, "Personalizado", "CPersonalizado.Imprimir", false, Dialogos::vbIgnore},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::to_string(k.codigo) + ' ' + k.tabla + ' ' + std::to_string(k.respuesta));
        tabla(kSeis);
        const QString entera = personalizado::PaginaPersonalizada(*finca->conexion(), {}, {},
                                                                  basListados::LongitudPagina(*finca->conexion()));
        ASSERT_TRUE(basListados::EscribirPagina(basListados::RutaInforme(), QStringLiteral("vieja")));
        dialogos.limpiar();
        dialogos.encolarRespuesta(k.respuesta);
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromLatin1(k.tabla));
            EXPECT_EQ(basListados::GenerarListado(k.codigo), basListados::Salida::Ventana);
            EXPECT_EQ(rechazo.informados, QStringList{QString::fromLatin1(k.procedimiento)});
        }
        EXPECT_EQ(mensajes().size(), 1);  // the handler's box alone
        const QString p = leer(basListados::RutaInforme());
        EXPECT_TRUE(p.contains("<H2>Listado personalizado</H2>"));
        EXPECT_TRUE(entera.startsWith(p));
        EXPECT_LT(p.size(), entera.size());
        EXPECT_EQ(p.contains("<TR id='Animal000000000005'"), k.tablas);
        EXPECT_EQ(p.contains("<H2>Totales</H2>"), k.tablas);
        EXPECT_FALSE(basListados::estadoListado().bGenerandoListado);
    }
    basListados::QuitarEscritores();
}

}  // namespace
