// The mineral and ration pages as shipped in the program folder: every id the
// recalculation and the save use is there once, the six feed rows are
// numbered, the kind and the save button are the page's own, and the page
// model read from the file recalculates.

#include "simulators/RacionSimulador.h"
#include "simulators/SimuladorMineral.h"
#include "simulators/basSimuladores.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Reads each shipped HTML page with regular expressions instead of a browser document, and holds
// it against the id lists that the simulator code itself returns. Leer turns a page into a Leido,
// three maps under the same id keys, and the tests compare those maps with the expected ids, kinds
// and row numbers. The mineral test goes on to load the values read into a PaginaModelo and
// recalculates it. An id added to the simulator's list therefore has to be added to the matching
// pages too.
struct Leido {
    std::map<QString, int> veces;
    std::map<QString, QString> valor;
    std::map<QString, bool> entrada;
};

Leido Leer(const QString& archivo)
{
    QFile f(QStringLiteral(VESKAROL_TEST_SHARE_DIR) + u'/' + archivo);
    // This is EXPECT and not ASSERT because ASSERT cannot be used in a function that returns a
    // value. A file that does not open leaves the maps empty, and the checks on them fail in turn.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
    const QString html = QString::fromUtf8(f.readAll());
    Leido r;
    // Only lower-case input and span tags are seen, and only ids in double quotes. A tag may run
    // over several lines, since [^>] also matches line breaks.
    static const QRegularExpression etiqueta(u"<(input|span)\\b([^>]*)>"_s);
    static const QRegularExpression id(u"\\bid=\"([^\"]*)\""_s), valor(u"\\bvalue=\"([^\"]*)\""_s);
    for (auto it = etiqueta.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const auto i = id.match(m.captured(2));
        if (!i.hasMatch())
            continue;
        const QString clave = i.captured(1);
        // The count goes up with each appearance, while the value and the tag kind below keep
        // those of the last one. A count of 1 is what makes them reliable.
        ++r.veces[clave];
        // A tag with no value attribute gives an empty string here, the same as value="".
        r.valor[clave] = valor.match(m.captured(2)).captured(1);
        r.entrada[clave] = m.captured(1) == u"input"_s;
    }
    return r;
}

TEST(PaginasMinerales, LlevanElContratoDeIds)
{
    struct Caso {
        bool carne;
        QString archivo, tipo, boton;
    };
    const Caso casos[] = {
        {false, u"NutricionalMineralesLeche.html"_s, u"NutricionMineralesLeche"_s, u"btnGuardarMineralVacaLecha"_s},
        {true, u"NutricionalMineralesCarne.html"_s, u"NutricionMineralesCarne"_s, u"btnGuardarMineralCarne"_s},
    };
    for (const Caso& c : casos) {
        const Leido p = Leer(c.archivo);
        // The ids come from the simulator and not from a copy in the test, so the page and the
        // code cannot drift apart unnoticed.
        QStringList contrato = SimuladorMineral::Ids(c.carne);
        contrato << u"TipoArbol"_s << u"hdnIdAnalisis"_s << c.boton;
        for (int n = 0; n < 6; ++n)
            contrato << u"lblId[%1]"_s.arg(n);
        // The count is asked first because at() throws on a missing key; a missing id is then
        // reported as 0 by name.
        for (const QString& id : contrato)
            EXPECT_EQ(p.veces.count(id) ? p.veces.at(id) : 0, 1) << c.archivo.toStdString() << ": " << id.toStdString();
        for (const auto& [id, veces] : p.veces)
            EXPECT_EQ(veces, 1) << c.archivo.toStdString() << ": " << id.toStdString();
        // Every field a recalculation writes is an INPUT, so it has a value.
        for (const QString& id : SimuladorMineral::Ids(c.carne))
            EXPECT_TRUE(p.entrada.count(id) && p.entrada.at(id)) << id.toStdString();
        EXPECT_EQ(p.valor.at(u"TipoArbol"_s), c.tipo);
        EXPECT_EQ(p.valor.at(u"hdnIdAnalisis"_s), u""_s);
        // Row indexes run from 0 to 5 but the labels show 1 to 6, so lblId[0] reads "1".
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(p.valor.at(u"lblId[%1]"_s.arg(n)), QString::number(n + 1));
        // A seventh row, index 6, must not exist.
        EXPECT_EQ(p.veces.count(u"txtAlimento[6]"_s), 0u);

        // The shipped page recalculates with its own coefficients.
        PaginaModelo m;
        // The model starts from the page's own values, so the figures below depend on the
        // coefficients in the file as well as on the code.
        for (const QString& id : SimuladorMineral::Ids(c.carne))
            m.poner(id, true, p.valor.at(id));
        // Only the animal's weight and the first feed row are filled in; the id of the weight box
        // differs between the two pages.
        m.poner(c.carne ? u"txtPesoAnimal"_s : u"txtPesoVaca"_s, true, u"40"_s);
        m.poner(u"txtAlimento[0]"_s, true, u"Pasto"_s);
        m.poner(u"txtMs[0]"_s, true, u"20"_s);
        m.poner(u"txtCa[0]"_s, true, u"1"_s);
        // A run that did not take place ends the whole test here, since the texts below would mean
        // nothing.
        ASSERT_TRUE(basSimuladores::Recalcular(c.tipo, m, QString()).corrido);
        EXPECT_EQ(m.texto(u"lblMsGr[0]"_s), u"1000"_s) << c.archivo.toStdString();
        // The results agree with the 20 typed as dry matter: 1000 is 20 percent of 5000, shown as
        // "5." in thousands. The bare point belongs to the text, and "5" would not match.
        EXPECT_EQ(m.texto(u"txtKgAlimento[0]"_s), u"5."_s) << c.archivo.toStdString();
        EXPECT_EQ(m.texto(u"txtDisponibleMineralCa"_s), u"5."_s) << c.archivo.toStdString();
    }
}

TEST(PaginasRacion, LlevanElContratoDeIds)
{
    struct Caso {
        QString archivo, tipo, boton;
    };
    const Caso casos[] = {
        {u"NutricionalCarnePastoreo.html"_s, u"NutricionCarnePastoreo"_s, u"btnGuardarBromatologicoCarnePastoreo"_s},
        {u"NutricionalCarneEstabulado.html"_s, u"NutricionCarneEstabulado"_s,
         u"btnGuardarBromatologicoCarneEstabulado"_s},
        {u"NutricionalLechePastoreo.html"_s, u"NutricionLechePastoreo"_s, u"btnGuardarBromatologicoLechePastoreo"_s},
        {u"NutricionalLecheEstabulado.html"_s, u"NutricionLecheEstabulado"_s,
         u"btnGuardarBromatologicoLecheEstabulado"_s},
    };
    for (const Caso& c : casos) {
        const Leido p = Leer(c.archivo);
        // This list is kept apart from contrato because the check for INPUT tags further down
        // covers only these ids, not the labels or the other additions.
        const QStringList ids = RacionSimulador::IdsDelTipo(c.tipo);
        QStringList contrato = ids;
        contrato << u"TipoArbol"_s << u"hdnIdAnalisis"_s << c.boton;
        // Written by no step: a save of a page that did not come from a drone
        // analysis adds no drone history.
        for (const QString& h : {u"hdnPc"_s, u"hdnEnergia"_s, u"hdnFDN"_s, u"hdnFDA"_s})
            contrato << h;
        for (int n = 0; n < 6; ++n)
            contrato << u"lblId[%1]"_s.arg(n);
        for (const QString& id : contrato)
            EXPECT_EQ(p.veces.count(id) ? p.veces.at(id) : 0, 1) << c.archivo.toStdString() << ": " << id.toStdString();
        for (const auto& [id, veces] : p.veces)
            EXPECT_EQ(veces, 1) << c.archivo.toStdString() << ": " << id.toStdString();
        for (const QString& id : ids)
            EXPECT_TRUE(p.entrada.count(id) && p.entrada.at(id)) << id.toStdString();
        EXPECT_EQ(p.valor.at(u"TipoArbol"_s), c.tipo);
        // These must arrive empty from the file; a leftover value would look like data of an
        // existing analysis.
        for (const QString& h : {u"hdnIdAnalisis"_s, u"hdnPc"_s, u"hdnEnergia"_s, u"hdnFDN"_s, u"hdnFDA"_s})
            EXPECT_EQ(p.valor.at(h), u""_s) << h.toStdString();
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(p.valor.at(u"lblId[%1]"_s.arg(n)), QString::number(n + 1));
        EXPECT_EQ(p.veces.count(u"txtAlimento[6]"_s), 0u);
    }
}

}  // namespace
