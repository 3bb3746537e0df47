// The population report by productivity on six animals whose animal-days
// are known, its page, the reproduction page of the same family, and runs
// without a period.

#include "FincaInformes.h"
#include "FuenteApartada.h"

#include "core/ControlErrores.h"
#include "core/ControlErroresPaso.h"
#include "core/DialogService.h"
#include "core/QtPrinters.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "reports/PoblacionPorProduc.h"
#include "reports/basInformes.h"
#include "support/PaginaDorada.h"
#include "support/TestEnv.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

using informes::FuenteApartada;

class PoblacionPorProducTest : public informes::FincaInformes {
protected:
    PoblacionPorProducTest() : FincaInformes(QDateTime(QDate(2024, 12, 31), QTime(9, 0))) {}

    void SetUp() override
    {
        FincaInformes::SetUp();
        const QVariant H = -1, M = 0;
        const qint32 v1 = animal({"V1", H, QDate(2020, 1, 1)});
        parto(v1, 1, QDate(2021, 6, 1));
        animal({"V2", H, QDate(2023, 9, 1), {}, QDate(2023, 11, 20)});
        const qint32 v3 = animal({"V3", H, QDate(2023, 3, 10)});
        parto(v3, 1, QDate(2024, 6, 10));
        animal({"M1", M, QDate(2022, 1, 1), {}, {}, -1});
        animal({"M2", M, QDate(2024, 4, 1)});
        const qint32 h7 = animal({"H7", H, QDate(2021, 1, 1)});
        salida(h7, QDate(2024, 6, 15), 1);
        periodo(QDate(2024, 6, 30), 1);
        estado().Periodicidad = 3;  // not read: a column is one unit
    }
    QString pagina(int tipo, int subtipo, bool* hecho = nullptr)
    {
        const QString ruta = testenv::newTempDir() + QStringLiteral("/Reporte.htm");
        const bool ok = basInformes::GenerarReporte(finca->conexion(), estado(), tipo, subtipo, ruta);
        if (hecho)
            *hecho = ok;
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(PoblacionPorProducTest, LosPromediosDeCadaCategoria)
{
    const TablaIndicadores t = PoblacionPorProduc::Calcular(finca->conexion(), estado());
    EXPECT_EQ(estado().FechasDesde[1], QDate(2024, 5, 31));
    EXPECT_EQ(estado().FechasHasta[1], QDate(2024, 6, 30));
    std::map<int, double> esperado{{2, 1}, {3, 1}, {7, 1}, {9, 1}, {14, 1}, {18, 1}, {10, 10.0 / 30},
                                   {12, 10.0 / 30}, {13, 50.0 / 30}, {15, 80.0 / 30}, {16, 5}, {17, 40.0 / 30},
                                   {19, 0.8}, {20, 0.6}, {21, 2}, {22, 2}};
    for (int fila = 1; fila <= 22; ++fila) {
        const auto it = esperado.find(fila);
        EXPECT_DOUBLE_EQ(t.valor(fila, 1), it == esperado.end() ? 0.0 : it->second) << "fila " << fila;
    }

    // A female that calved before her breeding age (12 months) is a cow
    // the whole column and of that age none of it: her 30 cow days are taken
    // from the females of breeding age, which go negative. A column of one
    // day (no days between its ends): each row divided by its days fails for
    // the central handler and, gone on from, is not written; rows 19, 20 and
    // 22 divide by the cows and sires.
    const qint32 joven = animal({"Joven", -1, QDate(2023, 10, 1)});
    parto(joven, 1, QDate(2024, 5, 1));
    const TablaIndicadores t2 = PoblacionPorProduc::Calcular(finca->conexion(), estado());
    EXPECT_DOUBLE_EQ(t2.valor(10, 1), -20.0 / 30);
    EXPECT_DOUBLE_EQ(t2.valor(13, 1), 80.0 / 30);
    EXPECT_DOUBLE_EQ(t2.valor(21, 1), 2);
    periodo(QDate(2024, 6, 30), 2, QStringLiteral("d"));
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 2 * 19);
    const TablaIndicadores t3 = PoblacionPorProduc::Calcular(finca->conexion(), estado());
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    EXPECT_EQ(manejador.avisos, QStringList(2 * 19, QStringLiteral("11 PoblacionPorProduc")));
    EXPECT_EQ(estado().FechasDesde[1], QDate(2024, 6, 29));
    for (int fila : {1, 13, 16, 21})
        EXPECT_TRUE(t3.celda(fila, 2).isNull()) << fila;
    for (int fila : {19, 20, 22})
        EXPECT_FALSE(t3.celda(fila, 2).isNull()) << fila;
}

// An animal without birth date: each of its four age counts fails for the
// central handler and, gone on from, adds nothing; its cow days need no age.
TEST_F(PoblacionPorProducTest, SinNacimientoCadaCuentaDeEdadVaAlManejador)
{
    const qint32 vaca = animal({"SinFechaH", -1, {}, QDate(2022, 1, 1)});
    parto(vaca, 1, QDate(2023, 1, 1));
    animal({"SinFechaM", 0, {}, QDate(2022, 1, 1)});
    informes::ManejadorEscuchado manejador;
    manejador.responder(Dialogos::vbIgnore, 8);
    const TablaIndicadores t = PoblacionPorProduc::Calcular(finca->conexion(), estado());
    EXPECT_TRUE(manejador.dialogos.colasVacias());
    EXPECT_EQ(manejador.avisos, QStringList(8, QStringLiteral("94 PoblacionPorProduc")));
    EXPECT_DOUBLE_EQ(t.valor(10, 1), 10.0 / 30);
    EXPECT_DOUBLE_EQ(t.valor(11, 1), 0);
    EXPECT_DOUBLE_EQ(t.valor(13, 1), 80.0 / 30);
    EXPECT_DOUBLE_EQ(t.valor(16, 1), 6);
}

TEST_F(PoblacionPorProducTest, LaPaginaEsLaEsperada)
{
    sql(QStringLiteral("UPDATE InformeProductividad SET \"1\" = 3.14159 WHERE numero = 69"));
    const QString p = pagina(2, 1);
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/PoblacionPorProduc.htm"), p));
    for (const char* trozo : {"<TR><TH  width='35%'>Desde</TH><TH  WIDTH='65%'>may-31-2024</TH></TR>",
                              "<TD width='50%' align='right'>31-may-2024 a 30-jun-2024</TD>",
                              "<TR><TH  width='35%'>Hasta</TH><TH  WIDTH='65%'>jun-30-2024</TH></TR>",
                              "VACA</TD></TD><TD>0.80\r\n", "Inv. total</TD></TD><TD>5\r\n",
                              "Tasa de reposición</TD></TD><TD>\r\n", "toros</TD></TD><TD>3.14159\r\n"})
        EXPECT_TRUE(p.contains(QString::fromUtf8(trozo))) << trozo;
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformeProductividad WHERE numero = 19")).toDouble(), 0.8);
}

TEST_F(PoblacionPorProducTest, LaPaginaDeReproduccionMuestraLasFilasComoEstan)
{
    periodo(QDate(2024, 3, 31), 3);
    sql(QStringLiteral("UPDATE InformeProductividad SET \"2\" = 12 WHERE numero = 70"));
    const QString p = pagina(2, 2);
    const QString desde = QStringLiteral("<TR><TH  width='35%'>&nbsp;</TH><TH  WIDTH='21.6666666666667%'>ene-01-2024</TH>"
                                         "<TH  WIDTH='21.6666666666667%'>feb-01-2024</TH>"
                                         "<TH  WIDTH='21.6666666666667%'>mar-01-2024</TH></TR>");
    EXPECT_TRUE(p.contains(desde));
    EXPECT_TRUE(p.contains(QStringLiteral("mar-31-2024</TH></TR>")));
    EXPECT_TRUE(p.contains(QStringLiteral("<TR><TD class='Elem'>&nbsp;&nbsp;Intervalo apta-1er servicio</TD>"
                                          "</TD><TD></TD><TD>12</TD><TD>\r\n")));
    EXPECT_TRUE(p.contains(QStringLiteral("<TR><TD class='Elem'>&nbsp;&nbsp;Inv. prom. hembras</TD></TD><TD></TD><TD></TD><TD>\r\n")));
    EXPECT_EQ(p.count(QStringLiteral("<TR><TD class='Elem'>")), 27);
}

// Before any period dialog there is no column: none is computed, no row
// written; the header's width divides by zero for the central handler and,
// gone on from, the pages come with their labels and no value cells.
// A period that cannot be laid out (more than 12 columns, or no unit) is
// each page's failure for the handler, under the page's own name.
TEST_F(PoblacionPorProducTest, SinPeriodoLaPaginaSaleSinColumnas)
{
    informes::ManejadorEscuchado manejador;
    Dialogos::ScriptedDialogService& dialogos = manejador.dialogos;
    sql(QStringLiteral("UPDATE InformeProductividad SET \"1\" = 7 WHERE numero = 1"));
    estado() = ParametrosInforme{};  // no period dialog since the program started
    const struct {
        int subtipo;
        const char* etiqueta;
        const char* procedimiento;
    } casos[] = {{1, "<TR><TD class='Elem'>&nbsp;&nbsp;Inv. promedio de hembras lactantes</TD>\r\n", "PoblacionPorProduc"},
                 {2, "<TR><TD class='Elem'>&nbsp;&nbsp;Intervalo apta-1er servicio</TD>\r\n", "ReproduccionPorProduc"},
                 {3, "<TR><TD class='Elem'>&nbsp;&nbsp;", "ProduccionPorProduc"}};
    for (const auto& c : casos) {
        dialogos.limpiar();
        manejador.avisos.clear();
        manejador.responder(Dialogos::vbIgnore);
        bool hecho = false;
        const QString p = pagina(2, c.subtipo, &hecho);
        EXPECT_TRUE(hecho) << c.subtipo;
        EXPECT_TRUE(p.contains(QString::fromUtf8(c.etiqueta))) << c.subtipo;
        EXPECT_TRUE(p.contains(QStringLiteral("<TR><TH  width='35%'>")) && !p.contains(QStringLiteral("<TH  WIDTH=")))
            << c.subtipo;
        EXPECT_EQ(manejador.avisos, QStringList{QStringLiteral("11 ") + QString::fromUtf8(c.procedimiento)}) << c.subtipo;
        EXPECT_TRUE(dialogos.colasVacias()) << c.subtipo;
    }
    EXPECT_EQ(uno(QStringLiteral("SELECT \"1\" FROM InformeProductividad WHERE numero = 1")).toInt(), 7);

    // Thirteen columns: the population chapter's thirteenth fails each
    // statement that names it, in the run's order: its two date stores, then
    // each of its 22 row writes, the engine's refusal of a column the table
    // lacks; then the page's two dates of it and its cell of each of the 69
    // value lines (leaving at the first, the page has its header and no
    // table; going on, twelve columns sharing the width of thirteen).
    const long sinColumna = [&] {
        try {
            finca->conexion()->prepare(QStringLiteral("UPDATE InformeProductividad SET \"13\" = 0 WHERE numero = 1"));
        } catch (const db::Error& e) {
            return e.number;
        }
        return 0L;
    }();
    ASSERT_NE(sinColumna, 0);
    periodo(QDate(2024, 6, 30), 13);
    QStringList& avisos = manejador.avisos;
    avisos.clear();
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    bool hecho = false;
    EXPECT_TRUE(informes::esPaginaSinTabla(pagina(2, 1, &hecho)));
    EXPECT_TRUE(hecho);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("9 PoblacionPorProduc")});
    avisos.clear();
    manejador.responder(Dialogos::vbIgnore, 2 + 2 + 69);
    const QString doce = pagina(2, 1, &hecho);
    EXPECT_TRUE(hecho);
    EXPECT_EQ(doce.count(QStringLiteral("<TH  WIDTH='5%'>")), 24);
    EXPECT_EQ(avisos, QStringList(2, QStringLiteral("9 PoblacionPorProduc")) +
                          QStringList(22, QStringLiteral("%1 PoblacionPorProduc").arg(sinColumna)) +
                          QStringList(2, QStringLiteral("9 PoblacionPorProduc")) +
                          QStringList(69, QStringLiteral("3265 PoblacionPorProduc")));
    EXPECT_TRUE(dialogos.colasVacias());

    // The reproduction and production pages the same way, each under its
    // own name and with no box of its own: the thirteenth's two date
    // stores, its two header dates, then its cell of each value line (27
    // and 83). Leaving, the page keeps its title and the table's opening,
    // written before the dates; going on, twelve columns.
    for (const auto& [subtipo, nombre, titulo, lineas] :
         {std::tuple{2, "ReproduccionPorProduc", "Reproducción", 27},
          std::tuple{3, "ProduccionPorProduc", "Producción", 83}}) {
        const QString nueve = QStringLiteral("9 ") + QString::fromUtf8(nombre);
        const QStringList todos =
            QStringList(4, nueve) + QStringList(lineas, QStringLiteral("3265 ") + QString::fromUtf8(nombre));
        avisos.clear();
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        EXPECT_TRUE(pagina(2, subtipo, &hecho)
                        .endsWith(QStringLiteral("</TABLE>\r\n<H2>%1 por productividad</H2>\r\n<TABLE width='100%'>\r\n"
                                                 "</BODY>\r\n</HTML>\r\n")
                                      .arg(QString::fromUtf8(titulo))))
            << subtipo;
        EXPECT_TRUE(hecho) << subtipo;
        EXPECT_EQ(avisos, QStringList{nueve}) << subtipo;
        EXPECT_FALSE(dialogos.textosMostrados().contains(PoblacionPorProduc::kSinPeriodo)) << subtipo;
        avisos.clear();
        manejador.responder(Dialogos::vbIgnore, 4 + lineas);
        EXPECT_EQ(pagina(2, subtipo, &hecho).count(QStringLiteral("<TH  WIDTH='5%'>")), 24) << subtipo;
        EXPECT_TRUE(hecho) << subtipo;
        EXPECT_EQ(avisos, todos) << subtipo;
        EXPECT_TRUE(dialogos.colasVacias()) << subtipo;
    }

    // Columns without a unit (a calving-number or purity dialog left the
    // count, none the unit): each column's date arithmetic fails for the
    // handler under the page's name; gone on from, the page comes without
    // dates.
    periodo(QDate(2024, 6, 30), 2, QString());
    for (const auto& [subtipo, nombre] : {std::pair{2, "ReproduccionPorProduc"}, std::pair{3, "ProduccionPorProduc"}}) {
        const QString cinco = QStringLiteral("5 ") + QString::fromUtf8(nombre);
        avisos.clear();
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        const QString p = pagina(2, subtipo, &hecho);
        EXPECT_TRUE(hecho) << subtipo;
        EXPECT_EQ(avisos, QStringList({cinco, cinco})) << subtipo;
        EXPECT_EQ(p.count(QStringLiteral("<TH  WIDTH=")), 4) << subtipo;
        EXPECT_FALSE(dialogos.textosMostrados().contains(PoblacionPorProduc::kSinPeriodo)) << subtipo;
        EXPECT_TRUE(dialogos.colasVacias()) << subtipo;
    }
}

// Each source of the run (the animals, their first calvings) and the
// table's store is one statement under the run's trap, step 0, read once for
// every column: a retry runs it again (the run as a clean one); going on
// passes over it alone (the columns counted without it and stored, the page
// written; an unstored table shows as it stood, the page's own read of it
// passed over shows the labels alone); leaving ends the run with no table
// and a page without it.
TEST_F(PoblacionPorProducTest, CadaLecturaQueFallaSeRepiteSeSaltaOTerminaLaCorrida)
{
    periodo(QDate(2024, 6, 30), 2);
    const auto guardadas = [&] {
        QStringList l;
        for (int fila = 1; fila <= 22; ++fila)
            for (int col = 1; col <= 2; ++col)
                l << uno(QStringLiteral("SELECT \"%1\" FROM InformeProductividad WHERE numero = ?").arg(col), {fila})
                         .toString();
        return l;
    };
    QStringList avisos;
    const auto correr = [&](const char* fuente, int respuesta, const char* procedimiento = "PoblacionPorProduc") {
        sql(QStringLiteral("UPDATE InformeProductividad SET \"1\" = 77, \"2\" = 77 WHERE numero <= 22"));
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        std::optional<FuenteApartada> apartada;
        if (fuente)
            apartada.emplace(finca->conexion(), dialogos, QString::fromUtf8(fuente), QString::fromUtf8(procedimiento),
                             respuesta);
        const QString p = pagina(2, 1);
        avisos = apartada ? apartada->avisos : QStringList();
        EXPECT_TRUE(dialogos.colasVacias());
        return p;
    };
    const QString paginaLimpia = correr(nullptr, 0);
    const QStringList limpia = guardadas();
    ASSERT_TRUE(paginaLimpia.contains(QStringLiteral("<H2>Población por productividad</H2>")));
    // Without first calvings, as a farm without calvings gives it.
    sql(QStringLiteral("CREATE TEMP TABLE PartosGuardados AS SELECT * FROM Partos"));
    sql(QStringLiteral("DELETE FROM Partos"));
    correr(nullptr, 0);
    const QStringList sinPartos = guardadas();
    sql(QStringLiteral("INSERT INTO Partos SELECT * FROM temp.PartosGuardados"));
    ASSERT_NE(sinPartos, limpia);
    const QStringList ceros(44, QStringLiteral("0")), previas(44, QStringLiteral("77"));

    enum class Pagina { Limpia, ConTabla, SoloEtiquetas, SinTabla };
    const struct {
        const char* fuente;
        int respuesta;
        QStringList guardadas;
        Pagina pagina;
        int avisos;
        const char* procedimiento = "PoblacionPorProduc";
    } casos[] = {
        {"vw_InformePorTiempo", Dialogos::vbRetry, limpia, Pagina::Limpia, 1},
        {"vw_InformePorTiempo", Dialogos::vbIgnore, ceros, Pagina::ConTabla, 1},
        // The first calvings are the adult day counter's: left there as gone
        // on past, the run goes on with no female adult.
        {"Partos", Dialogos::vbIgnore, sinPartos, Pagina::ConTabla, 1, "NumeroDiasVaca"},
        {"Partos", Dialogos::vbAbort, sinPartos, Pagina::ConTabla, 1, "NumeroDiasVaca"},
        {"InformeProductividad", Dialogos::vbRetry, limpia, Pagina::Limpia, 1},
        // The store, then the page's read of the table.
        {"InformeProductividad", Dialogos::vbIgnore, previas, Pagina::SoloEtiquetas, 2},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.fuente) + " " + std::to_string(k.respuesta));
        const QString p = correr(k.fuente, k.respuesta, k.procedimiento);
        EXPECT_EQ(avisos, QStringList(k.avisos, QStringLiteral("%1 %2 0").arg(db::err::kInputTableNotFound).arg(QString::fromUtf8(k.procedimiento))));
        EXPECT_EQ(guardadas(), k.guardadas);
        switch (k.pagina) {
        case Pagina::Limpia:
            EXPECT_EQ(p, paginaLimpia);
            break;
        case Pagina::ConTabla:
            EXPECT_NE(p, paginaLimpia);
            EXPECT_TRUE(p.contains(QStringLiteral("Inv. total</TD></TD><TD>")) &&
                        p.endsWith(QStringLiteral("</TABLE><hr color='White'>\r\n</BODY>\r\n</HTML>\r\n")));
            break;
        case Pagina::SoloEtiquetas:
            EXPECT_TRUE(p.contains(QStringLiteral("Inv. total</TD>\r\n")) && !p.contains(QStringLiteral("</TD><TD>")) &&
                        p.endsWith(QStringLiteral("</TABLE><hr color='White'>\r\n</BODY>\r\n</HTML>\r\n")));
            break;
        case Pagina::SinTabla:
            EXPECT_TRUE(informes::esPaginaSinTabla(p));
            break;
        }
    }
}

// The reproduction and production pages' read of the productivity table is
// one statement of each page's trap: retried, the page as a clean one; gone
// on past, every line its label alone and the page closed; left, the page
// ends after its header rows.
TEST_F(PoblacionPorProducTest, LaLecturaDeLasPaginasSeRepiteSeSaltaOTermina)
{
    periodo(QDate(2024, 3, 31), 2);
    sql(QStringLiteral("UPDATE InformeProductividad SET \"2\" = 12 WHERE numero IN (70, 97)"));
    for (const auto& [subtipo, nombre] : {std::pair{2, "ReproduccionPorProduc"}, std::pair{3, "ProduccionPorProduc"}}) {
        const QString procedimiento = QString::fromUtf8(nombre);
        QStringList avisos;
        const auto correr = [&](int respuesta) {
            Dialogos::ScriptedDialogService dialogos;
            Dialogos::ServicioInstalado instalado(&dialogos);
            std::optional<FuenteApartada> apartada;
            if (respuesta)
                apartada.emplace(finca->conexion(), dialogos, QStringLiteral("InformeProductividad"), procedimiento,
                                 respuesta);
            const QString p = pagina(2, subtipo);
            avisos = apartada ? apartada->avisos : QStringList();
            EXPECT_TRUE(dialogos.colasVacias()) << subtipo;
            return p;
        };
        const QString limpia = correr(0);
        ASSERT_TRUE(limpia.contains(QStringLiteral("</TD><TD>12"))) << subtipo;
        const QStringList uno{QStringLiteral("%1 %2 0").arg(db::err::kInputTableNotFound).arg(procedimiento)};
        const QString fin = QStringLiteral("</TABLE><hr color='White'>\r\n</BODY>\r\n</HTML>\r\n");

        EXPECT_EQ(correr(Dialogos::vbRetry), limpia) << subtipo;
        EXPECT_EQ(avisos, uno) << subtipo;

        const QString seguida = correr(Dialogos::vbIgnore);
        EXPECT_EQ(avisos, uno) << subtipo;
        EXPECT_TRUE(seguida.endsWith(fin)) << subtipo;
        EXPECT_FALSE(seguida.contains(QStringLiteral("</TD><TD>"))) << subtipo;
        EXPECT_EQ(seguida.count(QStringLiteral("<TR><TD class='Elem'>")), limpia.count(QStringLiteral("<TR><TD class='Elem'>")))
            << subtipo;

        const QString dejada = correr(Dialogos::vbAbort);
        EXPECT_EQ(avisos, uno) << subtipo;
        EXPECT_TRUE(dejada.endsWith(QStringLiteral("-2024</TH></TR>\r\n</BODY>\r\n</HTML>\r\n"))) << subtipo;
        EXPECT_FALSE(dejada.contains(QStringLiteral("<TR><TD class="))) << subtipo;
    }
}

// The data step by productivity: each figure's read (its view's, the
// females' table built within the first), each heat count, the read of the
// cells and their store is one statement under the step's trap, step 0: a
// retry runs it again (the cells as a clean run leaves them); going on
// passes over it alone (its row left as it stood, the rates worked out from
// the cells as they stand); leaving ends the step with the cells so far.
// Whatever the answer, the page follows.
TEST_F(PoblacionPorProducTest, CadaLecturaDelPasoDeDatosSeRepiteSeSaltaOLoTermina)
{
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {QDate(2024, 1, 1), QDate(2024, 12, 31)});
    std::vector<int> filas{65};
    for (int fila = 1; fila <= 35; ++fila)
        filas.push_back(fila);
    const auto celdas = [&] {
        QStringList l;
        for (int fila : filas)
            for (int col = 0; col <= 10; ++col)
                l << uno(QStringLiteral("SELECT \"%1\" FROM InformePorParto WHERE numero = ?").arg(col), {fila})
                         .toString();
        return l;
    };
    // The cells with rows `cambios` (from row, to row, value) in columns 1 to 10.
    const auto con = [&](QStringList l, std::initializer_list<std::tuple<int, int, const char*>> cambios) {
        for (const auto& [desde, hasta, valor] : cambios)
            for (size_t i = 0; i < filas.size(); ++i)
                if (filas[i] >= desde && filas[i] <= hasta)
                    for (int col = 1; col <= 10; ++col)
                        l[qsizetype(i) * 11 + col] = QString::fromUtf8(valor);
        return l;
    };
    QStringList avisos;
    const auto correr = [&](int subtipo, const char* fuente, int respuesta) {
        sql(QStringLiteral("UPDATE InformePorParto SET \"0\" = 77, \"1\" = 77, \"2\" = 77, \"3\" = 77, \"4\" = 77, "
                           "\"5\" = 77, \"6\" = 77, \"7\" = 77, \"8\" = 77, \"9\" = 77, \"10\" = 77"));
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        std::optional<FuenteApartada> apartada;
        if (fuente)
            apartada.emplace(finca->conexion(), dialogos, QString::fromUtf8(fuente),
                             QStringLiteral("GenerarDatosPorProductividad"), respuesta);
        const QString p = pagina(2, subtipo);
        avisos = apartada ? apartada->avisos : QStringList();
        apartada.reset();
        EXPECT_TRUE(dialogos.colasVacias());
        EXPECT_TRUE(p.contains(subtipo == 1 ? QStringLiteral("<H2>Población por productividad</H2>")
                                            : QStringLiteral("<H2>Reproducción por productividad</H2>")));
        return celdas();
    };
    const QStringList previas(qsizetype(filas.size()) * 11, QStringLiteral("77"));
    const QStringList limpia1 = correr(1, nullptr, 0), limpia2 = correr(2, nullptr, 0);
    ASSERT_NE(limpia1, previas);
    ASSERT_NE(limpia2, previas);
    QStringList sinCaloresVacas = limpia2;
    sinCaloresVacas[qsizetype(std::find(filas.begin(), filas.end(), 25) - filas.begin()) * 11 + 1] = QStringLiteral("77");

    const struct {
        int subtipo;
        const char* fuente;
        int respuesta;
        QStringList celdas;
        int avisos;
    } casos[] = {
        {1, "vw_PartosHembraListados", Dialogos::vbRetry, limpia1, 1},
        // Each of the seven figures asks; the rates and shares come from the
        // cells as they stood.
        {1, "vw_PartosHembraListados", Dialogos::vbIgnore, con(previas, {{7, 9, "1"}, {10, 10, "0.1"}}), 7},
        {1, "vw_PartosHembraListados", Dialogos::vbAbort, previas, 1},
        {2, "vw_calores_vacas", Dialogos::vbIgnore, sinCaloresVacas, 1},
        {1, "InformePorParto", Dialogos::vbRetry, limpia1, 1},
        // The read of the cells, then their store.
        {1, "InformePorParto", Dialogos::vbIgnore, previas, 2},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.fuente) + " " + std::to_string(k.respuesta));
        const QStringList guardadas = correr(k.subtipo, k.fuente, k.respuesta);
        EXPECT_EQ(avisos, QStringList(k.avisos, QStringLiteral("%1 GenerarDatosPorProductividad 0")
                                                    .arg(db::err::kInputTableNotFound)));
        EXPECT_EQ(guardadas, k.celdas);
    }
}

}  // namespace
