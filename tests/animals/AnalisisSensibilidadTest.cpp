// The sensitivity analysis on a tree page held in memory, with a stand-in
// recomputation that sets the indicator to twice the figure's box.
#include "animals/AnalisisSensibilidad.h"
#include "core/ui/MemoryHTMLDocument.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace AnalisisSensibilidad;

namespace {

// Puts the two arguments into one fixed page: the tree type goes into the hidden field and the
// caller's input boxes go in as markup. The three result spans keep fixed ids, and their name
// attributes are the wording that the title and the messages are checked against.
HTMLDocumentPtr pagina(const QString& tipo, const QString& cajas)
{
    return MemoryHTMLDocument::desdeTexto(QStringLiteral("<html><body><input type='hidden' id='TipoArbol' value='%1'>%2"
                                                         "<span id='lblPesoDestete' name='Peso destete'>0</span>"
                                                         "<span id='lblPartosEnElPeriodo' name='Partos periodo'>0</span>"
                                                         "<span id='lblEdadDestete' name='Edad destete'>7</span></body></html>")
                                              .arg(tipo, cajas));
}

// Holds the page and the ids it works on, so one type serves the runs with one box and with two.
// The tests pass it through std::ref, because a copy would keep its own count and llamadas would
// stay at 0 here.
struct Doble {
    HTMLDocumentPtr p;
    QString caja, indicador;
    int llamadas = 0;
    int fallarEn = -1;
    HTMLElementPtr operator()(const QString&, const QString&)
    {
        // The old count is compared and then raised, so fallarEn is a zero-based call index and
        // the failing call is counted too. With -1 no call matches; with 2 the third call throws.
        if (llamadas++ == fallarEn)
            throw std::runtime_error("fallo");
        double suma = 0;
        // The ids come as a comma list and their boxes are added up, so with two boxes the
        // indicator shows whether both were moved for the same sample.
        for (const QString& c : caja.split(QLatin1Char(',')))
            suma += NumeroInicial(p->getElementById(c)->value());
        HTMLElementPtr e = p->getElementById(indicador);
        e->setInnerText(QString::number(suma * 2));
        return e;
    }
};

}  // namespace

TEST(AnalisisSensibilidadTest, BandaMuestrasYPaginaDevuelta)
{
    auto p = pagina(QStringLiteral("ProdCarne"), QStringLiteral("<input id='txtEdadDestete' value='100'>"));
    Doble d{p, QStringLiteral("txtEdadDestete"), QStringLiteral("lblPesoDestete")};
    const Resultado r = Ejecutar(p, QStringLiteral("lblPesoDestete"), QStringLiteral("lblEdadDestete"), QStringLiteral("Edad destete"), 20,
                                 20, std::ref(d));
    ASSERT_EQ(r.estado, Resultado::Hecho);
    ASSERT_EQ(r.cifras.size(), 20u);
    // A width of 20 % around 100 runs from 90 to 110, and 20 samples make the step 20 / 20 = 1.
    // The samples are therefore 90 to 109: the low end is taken, the high end is not.
    for (int k = 0; k < 20; ++k) {
        EXPECT_DOUBLE_EQ(r.cifras[size_t(k)], 90 + k);
        EXPECT_DOUBLE_EQ(r.indicadores[size_t(k)], 2 * (90 + k));
    }
    // Forty calls for twenty samples: two recomputations for each sample.
    EXPECT_EQ(d.llamadas, 40);
    EXPECT_EQ(p->getElementById(QStringLiteral("txtEdadDestete"))->value(), QStringLiteral("100"));
    EXPECT_EQ(r.titulo, QStringLiteral("Comportamiento de 'Peso destete' respecto a 'Edad destete'"));

    // "00" goes back as "0": every sample 0.
    auto q = pagina(QStringLiteral("ProdCarne"), QStringLiteral("<input id='txtEdadDestete' value='00'>"));
    Doble e{q, QStringLiteral("txtEdadDestete"), QStringLiteral("lblPesoDestete")};
    const Resultado cero = Ejecutar(q, QStringLiteral("lblPesoDestete"), QStringLiteral("lblEdadDestete"), {}, 5, 20, std::ref(e));
    EXPECT_EQ(cero.cifras, std::vector<double>(5, 0.0));
    EXPECT_EQ(q->getElementById(QStringLiteral("txtEdadDestete"))->value(), QStringLiteral("0"));

    // A box typed with a decimal comma: the band is around 10.5, not 10.
    auto c = pagina(QStringLiteral("ProdCarne"), QStringLiteral("<input id='txtEdadDestete' value='10,5'>"));
    Doble f{c, QStringLiteral("txtEdadDestete"), QStringLiteral("lblPesoDestete")};
    const Resultado coma = Ejecutar(c, QStringLiteral("lblPesoDestete"), QStringLiteral("lblEdadDestete"), {}, 20, 20, std::ref(f));
    ASSERT_EQ(coma.cifras.size(), 20u);
    // For 10.5 the low end is 10.5 * 0.9 = 9.45 and the step 2.1 / 20 = 0.105, so the last sample
    // is 9.45 + 19 * 0.105 = 11.445. Reading the box as 10 would start the band at 9.
    EXPECT_NEAR(coma.cifras[0], 9.45, 1e-9);
    EXPECT_NEAR(coma.cifras[19], 11.45, 1e-9);  // 11.445 to the cent
}

// A sample's figure goes to the cent as its pattern writes it: 1.275 (low of
// 1.5 at 30 %), held just below its half, shows 1.28.
TEST(AnalisisSensibilidadTest, LaCifraDeLaMuestraRedondeaLaMitadComoSeLee)
{
    auto p = pagina(QStringLiteral("ProdCarne"), QStringLiteral("<input id='txtEdadDestete' value='1.5'>"));
    Doble d{p, QStringLiteral("txtEdadDestete"), QStringLiteral("lblPesoDestete")};
    const Resultado r = Ejecutar(p, QStringLiteral("lblPesoDestete"), QStringLiteral("lblEdadDestete"), {}, 4, 30, std::ref(d));
    ASSERT_EQ(r.cifras.size(), 4u);
    EXPECT_DOUBLE_EQ(r.cifras[0], 1.28);
}

TEST(AnalisisSensibilidadTest, DosCamposSeMuevenJuntos)
{
    auto p = pagina(QStringLiteral("Reproduccion"), QStringLiteral("<input id='txtAnosVaca' value='10'><input id='txtAnosNovilla' value='4'>"));
    Doble d{p, QStringLiteral("txtAnosVaca,txtAnosNovilla"), QStringLiteral("lblPartosEnElPeriodo")};
    // The figure's span is not on this page, so the two boxes must be found from its id alone, and
    // the run must not need the span itself.
    const Resultado r = Ejecutar(p, QStringLiteral("lblPartosEnElPeriodo"), QStringLiteral("lblAnosHembraAcumulado"), {}, 10, 20, std::ref(d));
    ASSERT_EQ(r.cifras.size(), 10u);
    // Bands 9..11 and 3.6..4.4, steps 0.2 and 0.08.
    EXPECT_NEAR(r.cifras[0], 12.6, 1e-9);
    // Second sample: 9.2 + 3.68 = 12.88. If one box stayed at its typed value, the sum would be
    // off by that box's share.
    EXPECT_NEAR(r.cifras[1], 12.88, 1e-9);
    EXPECT_NEAR(r.indicadores[1], 2 * 12.88, 1e-9);
    EXPECT_EQ(p->getElementById(QStringLiteral("txtAnosVaca"))->value(), QStringLiteral("10"));
    EXPECT_EQ(p->getElementById(QStringLiteral("txtAnosNovilla"))->value(), QStringLiteral("4"));
}

TEST(AnalisisSensibilidadTest, SinDependenciaFueraDeArbolYFallo)
{
    auto p = pagina(QStringLiteral("ProdCarne"), QStringLiteral("<input id='txtEdadDestete' value='100'>"));
    Doble d{p, QStringLiteral("txtEdadDestete"), QStringLiteral("lblPesoDestete")};
    // Asking an indicator about itself ends before any recomputation, as the count of 0 shows. The
    // name passed is empty, yet the message still names the indicator.
    const Resultado r = Ejecutar(p, QStringLiteral("lblEdadDestete"), QStringLiteral("lblEdadDestete"), {}, 20, 20, std::ref(d));
    EXPECT_EQ(r.estado, Resultado::NoDepende);
    EXPECT_EQ(r.mensaje, QStringLiteral("Edad destete no depende de otras variables para su comportamiento"));
    EXPECT_EQ(d.llamadas, 0);

    auto otra = pagina(QStringLiteral("Poblacion"), QStringLiteral("<input id='txtEdadDestete' value='100'>"));
    // The box and both spans are there, so the tree type alone decides this answer. The final
    // count of 4 also shows that this run called nothing.
    EXPECT_EQ(Ejecutar(otra, QStringLiteral("lblPesoDestete"), QStringLiteral("lblEdadDestete"), {}, 20, 20, std::ref(d)).estado,
              Resultado::SinArbol);

    // A recomputation that fails mid-run still leaves the page as it was.
    d.fallarEn = 2;
    EXPECT_THROW(Ejecutar(p, QStringLiteral("lblPesoDestete"), QStringLiteral("lblEdadDestete"), {}, 20, 20, std::ref(d)),
                 std::runtime_error);
    EXPECT_EQ(p->getElementById(QStringLiteral("txtEdadDestete"))->value(), QStringLiteral("100"));
    EXPECT_EQ(d.llamadas, 4);  // the failing one and the page's recomputation
}

TEST(AnalisisSensibilidadTest, ValidacionDeLasCajas)
{
    QString p = QStringLiteral("20"), n = QStringLiteral("20");
    EXPECT_EQ(Validar(true, p, n), QString());
    p = QStringLiteral("abc");
    n = QStringLiteral("");
    // The faults are gathered into one text, in the order variable, percentage, count. Both boxes
    // are passed by reference and a refused one is reset to 20, so the caller shows a usable value
    // again.
    EXPECT_EQ(Validar(false, p, n), QStringLiteral("En los siguientes criterios hubo errores:\r\n- Debe seleccionar una variable "
                                                   "aleatorizable\r\n- El porcentaje debe ser numérico\r\n- El intervalo debe ser numérico"));
    EXPECT_EQ(p, QStringLiteral("20"));
    EXPECT_EQ(n, QStringLiteral("20"));
    // The count has no limit: any number the box reads passes, 0 and a
    // fraction too; a blank box or a negative one is refused.
    for (const char* t : {"201", "5000", "2.5", "0"}) {
        n = QString::fromLatin1(t);
        EXPECT_EQ(Validar(true, p, n), QString()) << t;
        // An accepted text stays as typed, fraction included; turning it into a whole count is
        // left to LeerIntervalo, which reads 2.5 as 2.
        EXPECT_EQ(n, QString::fromLatin1(t));
    }
    EXPECT_EQ(LeerIntervalo(QStringLiteral("2.5")), 2);
    EXPECT_EQ(LeerIntervalo(QStringLiteral("5000")), 5000);
    for (const char* t : {"", "-3", "abc"}) {
        n = QString::fromLatin1(t);
        EXPECT_FALSE(Validar(true, p, n).isEmpty()) << t;
        EXPECT_EQ(n, QStringLiteral("20"));
    }
    EXPECT_EQ(NumeroInicial(QStringLiteral("12.5kg")), 12.5);
    // In an indicator the comma separates thousands, while in a box it is the decimal mark, so the
    // two readers cannot be swapped. A text with no number counts as 0.
    EXPECT_EQ(NumeroIndicador(QStringLiteral("1,234.5")), 1234.5);
    EXPECT_EQ(NumeroIndicador(QStringLiteral("n/d")), 0);
}
