// The comparison pages by time over the group's results of a real farm file.

#include "support/FincaPrueba.h"
#include "support/PaginaDorada.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "multifarm/PaginasComparacion.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace {

using PaginasComparacion::Familia;

const QDate kHoy(2024, 4, 10);

class PaginasComparacionTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        sql("DELETE FROM MultifincaUltimo");  // only the rows each test writes
        sql("DELETE FROM DatosFinca WHERE Control = 'txtNomFinca'");
        sql("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', 'La <Esperanza>')");
        fila("dfdfFechaCorte", "2024-3-31", 0, 0);
        fila("dfdfNumFincas", "25", 0, 0);
    }
    void sql(const QString& s) { finca->ejecutar(s); }
    void fila(const QString& n, const QVariant& valor, const QVariant& suma, int orden, const QString& d = {})
    {
        finca->ejecutar("INSERT INTO MultifincaUltimo (NomCampo, Valor, Sumatoria, Orden, Descripcion) "
                        "VALUES (?, ?, ?, ?, ?)",
                        {n, valor, suma, orden, d});
    }
    // An indicator with a value and a sum per period (the "_0" row too,
    // which no page shows).
    void indicador(const QString& i, int orden, const QStringList& valores, const QString& d)
    {
        for (int p = 0; p < valores.size(); ++p)
            fila(i + u'_' + QString::number(p + 1), valores[p], (p + 1) * 100, orden, d);
        fila(i + "_0", "777", 777, orden, d);
    }
    QString pagina(Familia f, bool medianas)
    {
        return PaginasComparacion::Pagina(*FarmHandles::farmConnection(), f, medianas, kHoy);
    }
    // The cells of the row with that id.
    static QStringList celdas(const QString& pagina, const QString& id)
    {
        const QRegularExpression fila("<TR class='Normal' id='" + id + "'[^>]*>(.*)</TR>");
        const auto m = fila.match(pagina);
        QStringList r;
        auto it = QRegularExpression("<TD[^>]*>([^<]*)</TD>").globalMatch(m.captured(1));
        while (it.hasNext())
            r << it.next().captured(1);
        return r;
    }
};

TEST_F(PaginasComparacionTest, LaCeldaEnElPatronDeUnDecimal)
{
    const std::pair<const char*, const char*> casos[] = {
        {"12", "12."}, {"0", "."}, {"0.5", ".5"}, {"12.34", "12.3"}, {"12.35", "12.4"},
        {"-0.46", "-.5"}, {"", "-"}, {"n/a", "-"}, {"1e3", "1000."}};
    for (const auto& [valor, celda] : casos)
        EXPECT_EQ(PaginasComparacion::Celda(valor), celda) << valor;
}

TEST_F(PaginasComparacionTest, MedianasOSumasConLasRazonesSiempreEnMedianas)
{
    indicador("dfpobtTotAnimales", 1, {"12", "0", "0.5", "12.34", "", "1", "1", "1", "1", "1", "1"}, "Total <animales>");
    indicador("dfpobtRelVientreToro", 2, {"3.25", "4", "4", "4", "4", "4", "4", "4", "4", "4", "4", "4"},
              "Vientres por toro");
    const QString medianas = pagina(Familia::Poblacion, true);
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/ComparacionPoblacion.htm"), medianas));
    EXPECT_TRUE(medianas.contains("<H2>Medianas</H2>"));
    EXPECT_TRUE(medianas.contains("<H1>La &lt;Esperanza&gt;</H1>"));
    // Period 5 empty and period 12 missing both show "-"; the label escaped.
    EXPECT_EQ(celdas(medianas, "Fila12"),
              (QStringList{"&nbsp;&nbsp;Total &lt;animales&gt;", "12.", ".", ".5", "12.3", "-", "1.", "1.", "1.", "1.",
                           "1.", "1.", "-"}));
    // The counter of rows read names the rows of both indicators.
    EXPECT_EQ(celdas(medianas, "Fila23").value(1), "3.3");

    const QString sumas = pagina(Familia::Poblacion, false);
    EXPECT_TRUE(sumas.contains("<H2>Sumatoria</H2>"));
    EXPECT_EQ(celdas(sumas, "Fila12").value(2), "200.");
    EXPECT_EQ(celdas(sumas, "Fila23").value(1), "3.3");  // a ratio stays a median
}

TEST_F(PaginasComparacionTest, ElEncabezadoConLasFincasYLosMesesDelCorte)
{
    struct Caso {
        QVariant numFincas;  // null: no row
        const char* celda;
        const char* h2;
    };
    const Caso casos[] = {
        {"25", "25", "Población - Comparación vía Web de contra 25 Granjas a nivel Nacional"},
        {"1", "1", "Población - Comparación vía Web de contra 1 Granja a nivel Nacional"},
        {"0", "0", "Población - Comparación vía Web de contra 0 Granjas a nivel Nacional"},
        {QVariant(), "1", "Población - Comparación vía Web de contra  Granjas a nivel Nacional"},
        // Taken as a whole number: a half goes to the even neighbour.
        {"2.5", "2", "Población - Comparación vía Web de contra 2.5 Granjas a nivel Nacional"},
        {"3.5", "4", "Población - Comparación vía Web de contra 3.5 Granjas a nivel Nacional"},
    };
    for (const Caso& k : casos) {
        sql("DELETE FROM MultifincaUltimo WHERE NomCampo = 'dfdfNumFincas'");
        if (!k.numFincas.isNull())
            fila("dfdfNumFincas", k.numFincas, 0, 0);
        const QString h = pagina(Familia::Poblacion, true);
        EXPECT_TRUE(h.contains(QString("Comparadas :</TH><TD align='right' width='50%'>") + k.celda + "</TD>")) << k.celda;
        EXPECT_TRUE(h.contains(QString("<H2>") + k.h2 + "</H2>")) << k.h2;
    }
    const QString h = pagina(Familia::Poblacion, true);
    EXPECT_TRUE(h.contains("<TD align='right' width='50%'>31-mar-2024</TD>"));
    EXPECT_TRUE(h.contains("<TH width='40%'><NOBR>Nombre Indicador</NOBR></TH><TH width='5%'>abr/2023</TH>"));
    EXPECT_TRUE(h.contains("<TH width='5%'>dic/2023</TH><TH width='5%'>ene/2024</TH>"));
    EXPECT_TRUE(h.contains("<TH width='5%'>mar/2024</TH></TR>"));
    // A family without rows: the head and its title row only.
    EXPECT_FALSE(h.contains("id='Fila"));
    EXPECT_TRUE(h.endsWith("<TD>&nbsp;</TD></TR>\r\n</BODY>\r\n</HTML>\r\n"));

    // The months carry the cut-off's years, not today's: a comparison
    // looked at a year later, or on the last day of a December cut-off,
    // still names the months it holds.
    for (const QDate& hoy : {QDate(2025, 1, 15), QDate(2024, 12, 31)}) {
        const QString tarde =
            PaginasComparacion::Pagina(*FarmHandles::farmConnection(), Familia::Poblacion, true, hoy);
        EXPECT_TRUE(tarde.contains("<TH width='5%'>abr/2023</TH>")) << hoy.toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(tarde.contains("<TH width='5%'>mar/2024</TH></TR>")) << hoy.toString(Qt::ISODate).toStdString();
    }
    sql("UPDATE MultifincaUltimo SET Valor = '2024-12-31' WHERE NomCampo = 'dfdfFechaCorte'");
    const QString diciembre =
        PaginasComparacion::Pagina(*FarmHandles::farmConnection(), Familia::Poblacion, true, QDate(2024, 12, 31));
    EXPECT_TRUE(diciembre.contains("<NOBR>Nombre Indicador</NOBR></TH><TH width='5%'>ene/2024</TH>"));
    EXPECT_TRUE(diciembre.contains("<TH width='5%'>dic/2024</TH></TR>"));

    sql("UPDATE MultifincaUltimo SET Valor = 'nunca' WHERE NomCampo = 'dfdfFechaCorte'");
    EXPECT_TRUE(pagina(Familia::Poblacion, true).contains("10-abr-2024"));
}

// The cut-off and the farm count are each the first row of its name,
// whichever comes first and whatever repeats after it; a missing one is
// the page's default.
TEST_F(PaginasComparacionTest, ElEncabezadoTomaLaPrimeraFilaDeCadaNombre)
{
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, const char*>> filas;  // in rowid order
        const char* corte;
        const char* fincas;
    };
    const Caso casos[] = {
        {"las fincas primero, repetidas",
         {{"dfdfNumFincas", "3"},
          {"dfdfFechaCorte", "2024-1-31"},
          {"dfdfNumFincas", "9"},
          {"dfdfFechaCorte", "2023-6-30"}},
         "31-ene-2024",
         "3"},
        {"el corte repetido, sin fincas",
         {{"dfdfFechaCorte", "2023-6-30"}, {"dfdfFechaCorte", "2024-1-31"}},
         "30-jun-2023",
         "1"},
        {"sin corte", {{"dfdfNumFincas", "7"}}, "10-abr-2024", "7"},
        {"ninguna", {}, "10-abr-2024", "1"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        sql("DELETE FROM MultifincaUltimo");
        for (const auto& [nombre, valor] : k.filas)
            fila(nombre, valor, 0, 0);
        const QString h = pagina(Familia::Poblacion, true);
        EXPECT_TRUE(h.contains(QString("Corte :</TH><TD align='right' width='50%'>") + k.corte + "</TD>"));
        EXPECT_TRUE(h.contains(QString("Comparadas :</TH><TD align='right' width='50%'>") + k.fincas + "</TD>"));
    }
}

// A family's rows are the names in which substr() finds its prefix, as the
// engine reads them: names of another case or accent, the prefix alone or
// cut short, a blob, a number and none among them.
TEST_F(PaginasComparacionTest, LasFilasDeCadaFamiliaSonLasDeSuPrefijo)
{
    struct Caso {
        Familia familia;
        const char* prefijo;
        int orden;
        const char* condicion;  // the family's own, on Orden
    };
    const Caso casos[] = {{Familia::Poblacion, "dfpobt", 30, ""},
                          {Familia::Reproduccion, "dfreprodt", 30, ""},
                          {Familia::Leche, "dfprodt", 10, " AND Orden < 25"},
                          {Familia::Carne, "dfprodt", 30, " AND Orden >= 25"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.prefijo);
        const QString p = QString::fromLatin1(k.prefijo);
        QString siguiente = p;
        siguiente.back() = QChar(siguiente.back().unicode() + 1);
        const QVariant nombres[] = {p + "A_1", p.toUpper() + "B_1", p.left(3) + u'\u00f3' + p.mid(4) + "C_1", p,
                                    p.chopped(1) + "_1", siguiente + "_1", p + "D_0", "x" + p + "E_1",
                                    (p + "F_1").toUtf8(), 1234, QVariant(), p + u'\u00e9' + "G_1"};
        sql("DELETE FROM MultifincaUltimo");
        QStringList etiquetas;
        for (const QVariant& n : nombres) {
            etiquetas << QString("fila%1").arg(etiquetas.size());
            finca->ejecutar("INSERT INTO MultifincaUltimo (NomCampo, Valor, Sumatoria, Orden, Descripcion) "
                            "VALUES (?, '1', 1, ?, ?)",
                            {n, k.orden, etiquetas.back()});
        }
        db::Statement st = FarmHandles::farmConnection()->prepare(
            QString("SELECT Descripcion FROM MultifincaUltimo WHERE substr(NomCampo, 1, %1) = '%2' "
                    "AND substr(NomCampo, -2) <> '_0'%3")
                .arg(p.size())
                .arg(p, QString::fromLatin1(k.condicion)));
        QStringList esperadas;
        while (st.next())
            esperadas << st.text(0);
        EXPECT_EQ(esperadas.size(), 3);
        // Each name is an indicator of its own: its row shows its label.
        const QString h = pagina(k.familia, false);
        for (const QString& e : etiquetas)
            EXPECT_EQ(h.contains("&nbsp;&nbsp;" + e + "</TD>"), esperadas.contains(e)) << qPrintable(e);
    }
}

TEST_F(PaginasComparacionTest, LecheYCarneNumeranSusFilasParaLosGraficos)
{
    for (int i = 1; i <= 9; ++i)
        indicador(QString("dfprodtLeche%1").arg(i), i, {"1"}, QString("Leche %1").arg(i));
    indicador("dfprodtPesoA", 25, {"30"}, "Peso A");
    indicador("dfprodtPesoB", 26, {"31"}, "Peso B");
    indicador("dfprodtPesoC", 27, {"32"}, "Peso C");
    indicador("dfprodtPesoD", 28, {"33"}, "Peso D");

    const QString leche = pagina(Familia::Leche, false);
    const int titulo = leche.indexOf("<B>Prod. por días de lactancia (lts.)</B></TD><TD name='LecheMes' id='LecheMes1'>");
    ASSERT_GT(titulo, 0);
    EXPECT_LT(leche.indexOf("id='Fila7'"), titulo);
    EXPECT_GT(leche.indexOf("id='Fila8'"), titulo);
    EXPECT_TRUE(leche.contains("id='LecheMes12'"));
    EXPECT_FALSE(leche.contains("Peso A"));

    const QString carne = pagina(Familia::Carne, true);
    EXPECT_EQ(celdas(carne, "Fila25").value(0), "&nbsp;&nbsp;Peso A");
    EXPECT_LT(carne.indexOf("<B>Peso hembra (kgs)</B>"), carne.indexOf("id='Fila25'"));
    EXPECT_LT(carne.indexOf("id='PesoMesHembra1'"), carne.indexOf("id='Fila27'"));
    EXPECT_FALSE(carne.contains("Leche 1"));
}

// A read that fails goes to the central handler under the head's and the
// family's own names; after leaving, the page is still written.
TEST_F(PaginasComparacionTest, UnaLecturaFallidaVaAlManejadorYLaPaginaQuedaEscrita)
{
    sql("DROP TABLE MultifincaUltimo");
    const std::vector<std::pair<Familia, QString>> casos = {{Familia::Poblacion, "GeneraWebTiempoPob"},
                                                            {Familia::Reproduccion, "GeneraWebTiempoRep"},
                                                            {Familia::Leche, "GeneraWebTiempoProdLeche"},
                                                            {Familia::Carne, "GeneraWebTiempoProd"}};
    QTemporaryDir carpeta;
    for (const auto& [familia, nombre] : casos) {
        QStringList atrapados;
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            atrapados << modulo + u'.' + procedimiento;
        });
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        const QString ruta = carpeta.filePath("Multifinca.htm");
        QFile::remove(ruta);
        QString error;
        EXPECT_TRUE(PaginasComparacion::Generar(*FarmHandles::farmConnection(), familia, false, kHoy, ruta, &error))
            << nombre.toStdString();
        ControlErrores::setObservador({});
        EXPECT_EQ(atrapados, (QStringList{"EncabezaWebMultifin.EncabezaWebMultifin", nombre + u'.' + nombre}));
        EXPECT_TRUE(QFile::exists(ruta));
        EXPECT_TRUE(error.isEmpty());
    }
}

// Going on past the head's failed read writes the head with today's
// cut-off and one farm; leaving the rows then ends the page after it.
TEST_F(PaginasComparacionTest, SinLaTablaLaCabezaSaleConSusValoresPorOmision)
{
    sql("DROP TABLE MultifincaUltimo");
    QStringList atrapados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString&) { atrapados << procedimiento; });
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("Multifinca.htm");
    ASSERT_TRUE(PaginasComparacion::Generar(*FarmHandles::farmConnection(), Familia::Poblacion, true, kHoy, ruta));
    ControlErrores::setObservador({});
    EXPECT_EQ(atrapados, (QStringList{"EncabezaWebMultifin", "GeneraWebTiempoPob"}));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString p = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(p.contains("<H1>La &lt;Esperanza&gt;</H1>"));
    EXPECT_TRUE(p.contains("Fecha de Corte :</TH><TD align='right' width='50%'>10-abr-2024</TD>"));
    EXPECT_TRUE(p.contains("Comparadas :</TH><TD align='right' width='50%'>1</TD>"));
    EXPECT_TRUE(p.endsWith("<TD>&nbsp;</TD></TR>\r\n"));
    EXPECT_TRUE(dialogos.colasVacias());
}

// A period outside the year has no column: a subscript error for the
// central handler under the page's own name; going on drops that value,
// leaving ends the page where it was.
TEST_F(PaginasComparacionTest, UnPeriodoFueraDelAnoVaAlManejador)
{
    indicador("dfpobtTotAnimales", 1, {"12", "7"}, "Total animales");
    fila("dfpobtTotAnimales_13", "99", 9900, 1, "Total animales");
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("Multifinca.htm");
    for (const int respuesta : {Dialogos::vbIgnore, Dialogos::vbAbort}) {
        QStringList atrapados;
        ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString& modulo) {
            atrapados << QString::number(numero) + u' ' + modulo + u'.' + procedimiento;
        });
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(respuesta);
        QFile::remove(ruta);
        ASSERT_TRUE(PaginasComparacion::Generar(*FarmHandles::farmConnection(), Familia::Poblacion, true, kHoy, ruta));
        ControlErrores::setObservador({});
        EXPECT_EQ(atrapados, QStringList{"9 GeneraWebTiempoPob.GeneraWebTiempoPob"}) << respuesta;
        EXPECT_TRUE(dialogos.colasVacias()) << respuesta;
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString h = QString::fromLatin1(f.readAll());
        if (respuesta == Dialogos::vbIgnore) {
            EXPECT_EQ(celdas(h, "Fila3"), (QStringList{"&nbsp;&nbsp;Total animales", "12.", "7.", "-", "-", "-", "-",
                                                        "-", "-", "-", "-", "-", "-"}));
            EXPECT_TRUE(h.endsWith("</HTML>\r\n"));
        } else {
            EXPECT_FALSE(h.contains("Total animales"));
            EXPECT_FALSE(h.contains("</HTML>"));
        }
    }
}

// The page is written in Latin-1, as it declares: "Población" takes one
// byte for its accent, and a character outside Latin-1 goes as its entity.
TEST_F(PaginasComparacionTest, LaPaginaSeEscribeEnLatin1)
{
    sql("UPDATE DatosFinca SET Valor = 'Año \u20ac' WHERE Control = 'txtNomFinca'");
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("Multifinca.htm");
    ASSERT_TRUE(PaginasComparacion::Generar(*FarmHandles::farmConnection(), Familia::Poblacion, true, kHoy, ruta));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("charset=iso-8859-1"));
    EXPECT_TRUE(bytes.contains("Poblaci\xf3n"));
    EXPECT_TRUE(bytes.contains("<H1>A\xf1o &#8364;</H1>"));
}

}  // namespace
