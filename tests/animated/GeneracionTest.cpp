#include "reports/FincaInformes.h"

#include "animated/CalculadorSerie.h"
#include "animated/basVideodata.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/db/DbError.h"

namespace {

using basVideodata::Periodo;
using fincaprueba::D;

TEST(PeriodosVideodata, VentanasDeUnaUnidadDesdeLaFechaFinal)
{
    struct Caso {
        const char* nombre;
        QDate fin;
        int n, largo;
        QString unidad;
        std::vector<Periodo> esperado;
    };
    const std::vector<Caso> casos{
        {"meses", D("2024-06-30"), 3, 1, "m",
         {{3, D("2024-05-31"), D("2024-06-30")}, {2, D("2024-05-01"), D("2024-05-30")},
          {1, D("2024-03-31"), D("2024-04-30")}}},
        {"largo 0: una sola ventana", D("2024-06-30"), 2, 0, "m",
         {{2, D("2024-05-31"), D("2024-06-30")}, {1, D("2024-05-31"), D("2024-06-30")}}},
        {"31 de marzo menos un mes", D("2024-03-31"), 2, 1, "m",
         {{2, D("2024-03-01"), D("2024-03-31")}, {1, D("2024-01-30"), D("2024-02-29")}}},
        {"largo 2: huecos entre ventanas", D("2024-01-14"), 2, 2, "ww",
         {{2, D("2024-01-08"), D("2024-01-14")}, {1, D("2023-12-25"), D("2023-12-31")}}},
        {"días", D("2024-01-02"), 2, 1, "d", {{2, D("2024-01-02"), D("2024-01-02")}, {1, D("2024-01-01"), D("2024-01-01")}}},
        {"años", D("2024-02-29"), 1, 1, "yyyy", {{1, D("2023-03-01"), D("2024-02-29")}}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(basVideodata::Periodos(c.fin, c.n, c.largo, c.unidad), c.esperado) << c.nombre;
    EXPECT_EQ(basVideodata::CodigoUnidad(QStringLiteral("semanas")), QStringLiteral("ww"));
    EXPECT_EQ(basVideodata::CodigoUnidad(QStringLiteral("años")), QStringLiteral("yyyy"));
    EXPECT_EQ(basVideodata::CodigoUnidad(QStringLiteral("dias")), QStringLiteral("d"));
}

class Generacion : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        FincaInformes::SetUp();
        const QVariant H = -1;
        // Entries spread over 2024: the inventory differs window by window.
        for (int m = 1; m <= 9; ++m)
            animal({qPrintable(QStringLiteral("H%1").arg(m)), H, QDate(2020, 1, 1), QDate(2024, m, 15)});
        sql(QStringLiteral("INSERT INTO FechasListados (Inicial, Final) VALUES (?, ?)"), {D("2023-01-01"), D("2023-12-31")});
    }
    // "periodo código inicio fin valor" of every row.
    QStringList filas()
    {
        QStringList r;
        auto st = finca->conexion()->prepare(QStringLiteral(
            "SELECT Periodo, CodigoIndicador, FechaInicial, FechaFinal, ValorCalculado FROM InformacionVideoData "
            "ORDER BY CodigoIndicador, Periodo"));
        while (st.next())
            r << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(st.value(0).toInt())
                     .arg(st.value(1).toInt())
                     .arg(st.value(2).toDate().toString(Qt::ISODate), st.value(3).toDate().toString(Qt::ISODate),
                          st.value(4).isNull() ? QStringLiteral("-") : st.value(4).toString());
        return r;
    }
    QString fechasListados()
    {
        return uno(QStringLiteral("SELECT Inicial || '|' || Final FROM FechasListados")).toString();
    }
    basVideodata::Peticion peticion(int familia = 1)
    {
        basVideodata::Peticion p;
        p.fin = D("2024-06-30");
        p.periodos = 3;
        p.unidad = QStringLiteral("m");
        p.principal = 16;
        p.otros = {{13, 2}};
        p.familia = familia;
        return p;
    }
};

// The delayed indicator is computed over windows two months later and shown
// under the main indicator's dates.
TEST_F(Generacion, UnIndicadorRetrasadoTomaElValorDeSuPropiaVentana)
{
    const QString antes = fechasListados();
    std::vector<int> avances;
    const auto r = basVideodata::GenerarVideodata(finca->conexion(), peticion(), [&](const QString&, int p) {
        avances.push_back(p);
        return true;
    });
    EXPECT_EQ(r.fechasFinales, 5);
    EXPECT_EQ(r.maximoBarra, 100);
    EXPECT_EQ(r.calculadores, 1);
    EXPECT_EQ(avances.back(), 100);
    // Inventories: 16 = entered up to the window's end; 13 = adult females
    // (none calved: 0) at the moved windows' ends.
    EXPECT_EQ(filas(), (QStringList{"1 13 2024-03-31 2024-04-30 0", "2 13 2024-05-01 2024-05-30 0",
                                    "3 13 2024-05-31 2024-06-30 0", "1 16 2024-03-31 2024-04-30 4",
                                    "2 16 2024-05-01 2024-05-30 5", "3 16 2024-05-31 2024-06-30 6"}));
    EXPECT_EQ(fechasListados(), antes);
}

TEST_F(Generacion, ElValorDelRetrasadoEsElDeLaVentanaMovida)
{
    auto p = peticion();
    p.otros = {{16, 2}};
    p.principal = 1;
    basVideodata::GenerarVideodata(finca->conexion(), p);
    // B's period 3 shows 31 July – 30 August: 8 females entered by then.
    EXPECT_EQ(uno(QStringLiteral("SELECT ValorCalculado FROM InformacionVideoData WHERE CodigoIndicador = 16 "
                                 "AND Periodo = 3")).toDouble(),
              8);
    EXPECT_EQ(uno(QStringLiteral("SELECT FechaFinal FROM InformacionVideoData WHERE CodigoIndicador = 16 "
                                 "AND Periodo = 3")).toDate(),
              D("2024-06-30"));
}

// Month-end clamping: two windows share an end date; each row keeps its own.
TEST_F(Generacion, DosVentanasConElMismoFinTienenCadaUnaSuValor)
{
    auto p = peticion();
    p.fin = D("2024-05-30");
    p.periodos = 1;
    p.principal = 16;
    p.otros = {{13, 0}};
    basVideodata::GenerarVideodata(finca->conexion(), p);
    EXPECT_EQ(basVideodata::FechasFinales(), 1);
    EXPECT_EQ(finca->contar(QStringLiteral("InformacionVideoData")), 2);
}

// A calculator that fails goes to the central handler under its own name;
// left, its codes keep no value and the generation ends with the rest.
TEST_F(Generacion, UnCalculadorQueFallaVaAlManejadorConSuNombre)
{
    const QString listados = fechasListados();
    // The exits table gone: the selection's read fails.
    sql(QStringLiteral("ALTER TABLE SalidaAnimales RENAME TO SalidaAnimalesAparte"));
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    auto p = peticion();
    p.periodos = 2;
    EXPECT_TRUE(basVideodata::Generar(finca->conexion(), p).has_value());
    ControlErrores::setObservador(nullptr);
    sql(QStringLiteral("ALTER TABLE SalidaAnimalesAparte RENAME TO SalidaAnimales"));
    EXPECT_EQ(informes, QStringList{"basVideodata.CalcularSeriePoblacion"});
    EXPECT_TRUE(dialogos.colasVacias());
    EXPECT_EQ(filas(), (QStringList{"1 13 2024-05-01 2024-05-30 -", "2 13 2024-05-31 2024-06-30 -",
                                    "1 16 2024-05-01 2024-05-30 -", "2 16 2024-05-31 2024-06-30 -"}));
    EXPECT_EQ(fechasListados(), listados);
}

// An entry without a birth date has no age: the population series' trap
// hears of it, and past it the entry is still counted.
TEST_F(Generacion, UnaEntradaSinNacimientoVaAlManejadorDeLaSerie)
{
    const qint32 id = animal({"SinFecha", -1, QDate(), D("2024-06-10")});
    sql(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (?, ?)"), {id, D("2024-06-10")});
    QStringList informes;
    ControlErrores::setObservador([&](long n, const QString& proc, const QString& modulo) {
        informes << QStringLiteral("%1 %2.%3").arg(n).arg(modulo, proc);
    });
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    for (int i = 0; i < 8; ++i)
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
    auto p = peticion();
    p.otros = {};
    EXPECT_TRUE(basVideodata::Generar(finca->conexion(), p).has_value());
    ControlErrores::setObservador(nullptr);
    sql(QStringLiteral("DELETE FROM EntradaAnimales WHERE IDAnimal = ?"), {id});
    sql(QStringLiteral("DELETE FROM Animales WHERE IDAnimal = ?"), {id});
    ASSERT_FALSE(informes.isEmpty());
    EXPECT_EQ(informes.front(), QStringLiteral("94 basVideodata.CalcularSeriePoblacion"));
}

// The bar: 100 / 12 rounded per window, full from 90 on.
TEST_F(Generacion, LaBarraAvanzaPorVentana)
{
    for (int familia : {1, 2}) {
        auto p = peticion(familia);
        p.periodos = 12;
        p.principal = familia == 1 ? 16 : 110;
        p.otros = {};
        QList<int> avances;
        basVideodata::GenerarVideodata(finca->conexion(), p, [&](const QString&, int v) {
            if (avances.isEmpty() || avances.back() != v)
                avances << v;
            return true;
        });
        EXPECT_EQ(avances, (QList<int>{8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 100})) << familia;
    }
}

// The step is 100 over the distinct end dates, taken once per window; each
// calculator starts where the one before left the bar, also short of 100.
TEST_F(Generacion, LaBarraSeDivideEntreLasFechasFinalesYSigueDondeQuedo)
{
    struct Caso {
        const char* nombre;
        int familia, periodos;
        QDate fin;
        std::vector<CIndicadorVideoData> otros;
        QList<int> esperado;
    };
    QList<int> cadaTres;
    for (int v = 3; v <= 5 * 87; v += 3)
        cadaTres << v;
    const std::vector<Caso> casos{
        // 30 April back three months, B a month later: its 1 April – 30 April
        // shares the end of the main 31 March – 30 April; six windows, five
        // ends.
        {"dos ventanas con un mismo fin", 1, 3, D("2024-04-30"), {{13, 1}}, {20, 40, 60, 80, 100}},
        // 29 windows: steps of 3 stop at 87, where the next family starts.
        {"las cinco familias", 6, 29, D("2024-06-30"), {}, cadaTres},
    };
    for (const Caso& c : casos) {
        auto p = peticion(c.familia);
        p.fin = c.fin;
        p.periodos = c.periodos;
        p.otros = c.otros;
        QList<int> avances;
        const auto r = basVideodata::GenerarVideodata(finca->conexion(), p, [&](const QString&, int v) {
            if (avances.isEmpty() || avances.back() != v)
                avances << v;
            return true;
        });
        EXPECT_EQ(avances, c.esperado) << c.nombre << " (" << r.fechasFinales << " fechas finales)";
    }
}

TEST_F(Generacion, UnaFamiliaSinCalculadorNoSeGenera)
{
    EXPECT_THROW(basVideodata::GenerarVideodata(finca->conexion(), peticion(7)), db::Error);
    EXPECT_EQ(finca->contar(QStringLiteral("InformacionVideoData")), 0);
}

}  // namespace

namespace {

// 48 periods and a delay: far more windows than a report's twelve columns.
TEST_F(Generacion, CuarentaYOchoPeriodosConRetardo)
{
    for (const auto& [familia, principal, otro] : {std::tuple{1, 16, 13}, std::tuple{2, 91, 110}}) {
        auto p = peticion(familia);
        p.periodos = 48;
        p.principal = principal;
        p.otros = {{otro, 3}};
        const auto r = basVideodata::GenerarVideodata(finca->conexion(), p);
        // 48 ends, three past the newest, and four February ends moved to the
        // 28th or 29th of May.
        EXPECT_EQ(r.fechasFinales, 55) << familia;
        EXPECT_EQ(finca->contar(QStringLiteral("InformacionVideoData"), QStringLiteral("ValorCalculado IS NULL")), 0);
    }
    EXPECT_EQ(uno(QStringLiteral("SELECT ValorCalculado FROM InformacionVideoData WHERE CodigoIndicador = 91 AND Periodo = 48"))
                  .toDouble(),
              0);
}

}  // namespace
