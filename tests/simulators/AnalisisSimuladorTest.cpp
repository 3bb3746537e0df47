/*
 * Saves simulator analyses to the test database and reads them back, checking both the stored rows
 * and the messages returned. A test fills a page model with ids and texts, passes it to Guardar
 * with a date, a paddock and a type, then queries the tables by SQL or reopens the record with
 * Abrir. The page carries the state between calls: a successful save writes the new id into
 * hdnIdAnalisis, so a second save of the same model updates that record, while a new model creates
 * another. Rejected saves must leave the tables and that hidden id empty.
 */
#include "simulators/AnalisisSimulador.h"

#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using AnalisisSimulador::Familia;

namespace {

// Fixture over the farm records. Its helpers build page models and condense detail tables into one
// string, so a test can compare rows, order and values in a single expectation.
class AnalisisGuardado : public fincaprueba::FincaRegistros {
protected:
    // A page as the browser gives it: the family's ids but those its page
    // lacks, empty, and the texts of the case over them.
    static PaginaModelo pagina(Familia f, const std::vector<std::pair<QString, QString>>& textos,
                               const QStringList& ajenos = {})
    {
        // The second argument of poner is false for ids starting with lbl and true for the rest,
        // so labels and fillable fields are told apart as on the page.
        PaginaModelo p;
        // The blanks go in first because an id that is present but empty is a different input from
        // an id the page lacks; the names in ajenos are left out altogether.
        for (const QString& id : AnalisisSimulador::IdsDe(f))
            if (!ajenos.contains(id))
                p.poner(id, !id.startsWith(u"lbl"_s), QString());
        // Written after the blanks so that these texts replace them. An id listed in ajenos, or
        // one foreign to the family, is still added if the case gives it a text.
        for (const auto& [id, texto] : textos)
            p.poner(id, !id.startsWith(u"lbl"_s), texto);
        return p;
    }
    // The capture pages have no herd sheet's square-metre fields.
    inline static const QStringList kCaptacion = {u"txtKgCO2M2"_s, u"txtM2"_s};

    // Builds n consecutive feed rows. The box index starts at 0 and the name at 1: i = 2 gives
    // txtAlimento[2] = "Pasto 3" with txtMs[2] = "22". The differing dry matter lets a test see
    // which row a value came from.
    static std::vector<std::pair<QString, QString>> filas(int n)
    {
        std::vector<std::pair<QString, QString>> v;
        for (int i = 0; i < n; ++i) {
            v.emplace_back(u"txtAlimento[%1]"_s.arg(i), u"Pasto %1"_s.arg(i + 1));
            v.emplace_back(u"txtMs[%1]"_s.arg(i), QString::number(20 + i));
            v.emplace_back(u"txtKgAlimento[%1]"_s.arg(i), u"1.5"_s);
        }
        return v;
    }
    // Counts the deletion records kept in RegistroEliminado for one table.
    qint64 tumbas(const QString& tabla)
    {
        return cuenta(u"RegistroEliminado"_s, u"NombreTabla = ?"_s, {tabla});
    }
    // Gives the feed rows of one analysis as "Fila:name:dry matter", parted by blanks.
    QString alimentos(const QString& tabla, const QString& padre, qint32 id)
    {
        // The subquery sorts by Fila before group_concat joins the rows. Table and column names
        // are put in by arg since SQL cannot bind identifiers; the id is bound. A NULL in one of
        // the three columns would make that row's text NULL, and group_concat would drop it.
        return uno(u"SELECT group_concat(Fila || ':' || Alimento || ':' || MateriaSecaPorcentaje, ' ') FROM "
                   u"(SELECT * FROM %1 WHERE %2 = ? ORDER BY Fila)"_s.arg(tabla, padre),
                   {id})
            .toString();
    }
};

// Creates an analysis with three feeds and saves the same page again with another date, paddock
// and type, to show that the record is updated in place.
TEST_F(AnalisisGuardado, LaRacionGuardaSusFilasYUnSegundoGuardadoActualiza)
{
    PaginaModelo p = pagina(Familia::Nutricional, filas(3));
    // The comma is a thousands separator: "1,234.5" must be stored as 1234.5.
    p.poner(u"txtPesoAnimal"_s, true, u"1,234.5"_s);
    auto d = AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"BromatologicoCarnePastoreo"_s);
    ASSERT_TRUE(d.guardado);
    EXPECT_EQ(d.mensaje, u"Análisis nutricional de leche en pastoreo guardado satisfactoriamente"_s);
    // Guardar has written the new key into the page; the next line compares it with the row in the
    // table.
    const qint32 id = p.texto(u"hdnIdAnalisis"_s).toInt();
    EXPECT_EQ(uno(u"SELECT IDAnalisisNutricional FROM AnalisisNutricional"_s).toInt(), id);
    EXPECT_EQ(uno(u"SELECT PesoAnimal || ' ' || IDPotrero || ' ' || Tipo || ' ' || date(Fecha) FROM AnalisisNutricional"_s)
                  .toString(),
              u"1234.5 7 BromatologicoCarnePastoreo 2022-05-03"_s);
    // Fila counts from 1, so box index 0 is stored as row 1 with its 20 and index 2 as row 3 with
    // its 22.
    EXPECT_EQ(alimentos(u"AnalisisNutricionalDetalle"_s, u"IDAnalisisNutricional"_s, id),
              u"1:Pasto 1:20.0 2:Pasto 2:21.0 3:Pasto 3:22.0"_s);
    // The nutrition pages carry no drone reading.
    EXPECT_EQ(cuenta(u"HistoricoDron"_s), 0);

    // The model still holds the id from the first save, which turns this call into an update.
    d = AnalisisSimulador::Guardar(p, QDate(2022, 6, 1), 9, u"BromatologicoLechePastoreo"_s);
    ASSERT_TRUE(d.guardado);
    EXPECT_EQ(p.texto(u"hdnIdAnalisis"_s).toInt(), id);
    EXPECT_EQ(cuenta(u"AnalisisNutricional"_s), 1);
    EXPECT_EQ(uno(u"SELECT IDPotrero || ' ' || date(Fecha) FROM AnalisisNutricional"_s).toString(), u"9 2022-06-01"_s);
    // Three, not six: the update reuses the detail rows instead of adding a second set.
    EXPECT_EQ(cuenta(u"AnalisisNutricionalDetalle"_s), 3);
}

// Shrinks a four-feed analysis by clearing a name in the middle, and checks which rows survive,
// that they keep their keys, and that the removed ones leave a deletion record.
TEST_F(AnalisisGuardado, LasFilasTrasElPrimerNombreVacioSeQuitanConSusTumbas)
{
    PaginaModelo p = pagina(Familia::Mineral, filas(4));
    ASSERT_TRUE(AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"MineralVacaLecha"_s).guardado);
    const qint32 id = p.texto(u"hdnIdAnalisis"_s).toInt();
    // Remembers the keys of the two rows that should survive. Comparing them after the second save
    // shows that the rows were updated, not deleted and inserted anew.
    const QString antes = uno(u"SELECT group_concat(IDAnalisisMineralDetalle) FROM "
                              u"(SELECT * FROM AnalisisMineralDetalle WHERE Fila <= 2 ORDER BY Fila)"_s)
                              .toString();

    // Row 2's name cleared; row 3 keeps a name but lies past the gap; a cell
    // of row 1 emptied keeps what the row stored.
    p.escribir(u"txtAlimento[2]"_s, QString());
    // Index 1 is the second feed, stored with 21; the expectation below still finds 21.0 there.
    p.escribir(u"txtMs[1]"_s, QString());
    ASSERT_TRUE(AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"MineralVacaLecha"_s).guardado);
    EXPECT_EQ(alimentos(u"AnalisisMineralDetalle"_s, u"IDAnalisisMineral"_s, id), u"1:Pasto 1:20.0 2:Pasto 2:21.0"_s);
    EXPECT_EQ(uno(u"SELECT group_concat(IDAnalisisMineralDetalle) FROM (SELECT * FROM AnalisisMineralDetalle ORDER BY Fila)"_s)
                  .toString(),
              antes);
    // The removed rows are Fila 3, whose name was cleared, and Fila 4, which came after the gap.
    EXPECT_EQ(tumbas(u"AnalisisMineralDetalle"_s), 2);
}

// An empty box stores 0 in a new analysis and keeps the stored value when
// the page updates one, in every family, in a header as in a feed row.
// A feed name is stored as typed: a name of blanks is a name, and the rows
// end only at an empty one.
TEST_F(AnalisisGuardado, UnNombreDeBlancosSeGuardaComoSeEscribio)
{
    PaginaModelo p = pagina(Familia::Mineral, filas(3));
    p.escribir(u"txtAlimento[0]"_s, u"  "_s);
    p.escribir(u"txtAlimento[1]"_s, u" Heno "_s);
    ASSERT_TRUE(AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"MineralVacaLecha"_s).guardado);
    const qint32 id = p.texto(u"hdnIdAnalisis"_s).toInt();
    // Nothing is trimmed: two blanks stand between the first pair of colons, and Heno keeps the
    // blank on either side. The row named with blanks does not end the list, so the third feed is
    // stored too.
    EXPECT_EQ(alimentos(u"AnalisisMineralDetalle"_s, u"IDAnalisisMineral"_s, id),
              u"1:  :20.0 2: Heno :21.0 3:Pasto 3:22.0"_s);
}

// Takes one numeric box per case through three saves of the same page: empty on creation, then 13,
// then blanks.
TEST_F(AnalisisGuardado, UnaCeldaVaciaEsCeroAlCrearYConservaLoGuardadoAlActualizar)
{
    // id is the box to change, columna and tabla say where its value is stored, and ajenos lists
    // the ids the page of that type lacks.
    struct Caso {
        Familia familia;
        QString tipo, id, columna, tabla;
        QStringList ajenos;
    };
    // The nutrition and mineral families appear twice, once with a header box and once with a box
    // of the first feed row, because the two are stored in different tables.
    const std::vector<Caso> casos = {
        {Familia::Nutricional, u"BromatologicoLechePastoreo"_s, u"txtPesoAnimal"_s, u"PesoAnimal"_s,
         u"AnalisisNutricional"_s, {}},
        {Familia::Nutricional, u"BromatologicoCarnePastoreo"_s, u"txtPc[0]"_s, u"ProteinaPorcentaje"_s,
         u"AnalisisNutricionalDetalle"_s, {}},
        {Familia::Mineral, u"MineralVacaLecha"_s, u"txtLitros"_s, u"Litros"_s, u"AnalisisMineral"_s, {}},
        {Familia::Mineral, u"MineralGanadoCarne"_s, u"txtCa[0]"_s, u"CalcioPorcentaje"_s, u"AnalisisMineralDetalle"_s, {}},
        {Familia::CO2, u"CO2Praderas"_s, u"txtDiasPastoreo"_s, u"DiasPastoreo"_s, u"AnalisisCO2"_s, kCaptacion},
        {Familia::CO2, u"CO2Leche"_s, u"txtPorcentajePC"_s, u"PorcentajeProteinaCruda"_s, u"AnalisisCO2"_s, {}},
        {Familia::Aforo, u"AforoCargaCarne"_s, u"txtArea"_s, u"AreaFinca"_s, u"AnalisisAforo"_s, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id.toStdString() + " " + c.tipo.toStdString());
        // Reads the newest row of the table. Earlier cases leave their rows behind, but each case
        // creates one analysis with at most one feed, so the highest rowid belongs to the current
        // case.
        const auto guardado = [&] {
            return uno(u"SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1"_s.arg(c.columna, c.tabla)).toDouble();
        };
        // One named feed is needed for a nutrition page to be saved at all. For the CO2 and Aforo
        // families these rows are just extra texts on the page.
        PaginaModelo p = pagina(c.familia, filas(1), c.ajenos);
        ASSERT_TRUE(AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, c.tipo).guardado);
        EXPECT_EQ(guardado(), 0.0);
        p.escribir(c.id, u"13"_s);
        ASSERT_TRUE(AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, c.tipo).guardado);
        EXPECT_EQ(guardado(), 13.0);
        // Blanks count as an empty box for a number, unlike a feed name, where they are kept. The
        // stored 13 therefore stays.
        p.escribir(c.id, u"  "_s);
        ASSERT_TRUE(AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, c.tipo).guardado);
        EXPECT_EQ(guardado(), 13.0);
    }
}

// A box that cannot be read as a number rejects the whole analysis, and the message names the
// field and, for a feed, its row.
TEST_F(AnalisisGuardado, UnaCifraQueNoEsNumeroNoGuardaNada)
{
    struct Caso {
        QString id, mensaje;
    };
    // Messages count rows from 1, so a bad figure in txtCa[1] is reported for "fila 2".
    const std::vector<Caso> casos = {
        {u"txtPesoVaca"_s, u"El valor de peso vivo no es un número."_s},
        {u"txtCa[1]"_s, u"El valor de calcio de la fila 2 no es un número."_s},
    };
    for (const Caso& c : casos) {
        PaginaModelo p = pagina(Familia::Mineral, filas(2));
        // "12a" must be refused as a whole, not read as 12 from its leading digits.
        p.poner(c.id, true, u"12a"_s);
        const auto d = AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"MineralVacaLecha"_s);
        EXPECT_FALSE(d.guardado) << c.id.toStdString();
        EXPECT_EQ(d.mensaje, c.mensaje);
        // The id stays empty after a refusal, so the page still stands for an analysis not yet
        // created.
        EXPECT_TRUE(p.texto(u"hdnIdAnalisis"_s).isEmpty());
    }
    // Checked after both cases: an error in the second feed must not leave the header or the first
    // feed behind.
    EXPECT_EQ(cuenta(u"AnalisisMineral"_s) + cuenta(u"AnalisisMineralDetalle"_s), 0);

    // Without a first feed there is nothing to keep, and nothing is said.
    PaginaModelo vacia = pagina(Familia::Nutricional, {{u"txtAlimento[1]"_s, u"Heno"_s}});
    // The sole name is at index 1 while index 0 is empty. Rows end at the first empty name, so
    // this page has no feeds. An empty message sets this result apart from a refused figure.
    const auto d = AnalisisSimulador::Guardar(vacia, QDate(2022, 5, 3), 7, u"BromatologicoLechePastoreo"_s);
    EXPECT_FALSE(d.guardado);
    EXPECT_TRUE(d.mensaje.isEmpty());
    EXPECT_EQ(cuenta(u"AnalisisNutricional"_s), 0);
}

// The hidden drone fields produce a HistoricoDron row when the analysis is created, provided their
// values are complete; later saves of the same page add none.
TEST_F(AnalisisGuardado, LaLecturaDelDronSeGuardaSoloEnElPrimerGuardadoYCompleta)
{
    // Empty hidden fields: the analysis alone.
    PaginaModelo sin = pagina(Familia::Mineral, filas(1));
    auto d = AnalisisSimulador::Guardar(sin, QDate(2022, 5, 3), 7, u"MineralGanadoCarne"_s);
    ASSERT_TRUE(d.guardado);
    EXPECT_EQ(d.mensaje, u"Análisis minerales ovinos carne guardado satisfactoriamente"_s);
    EXPECT_EQ(cuenta(u"HistoricoDron"_s), 0);

    auto textos = filas(1);
    // The order matters, since the loop below derives each value from its position and the last
    // entry is the one spoiled later.
    const QStringList ocultos = {u"hdnPc"_s, u"hdnFDN"_s, u"hdnFDA"_s, u"hdnK"_s, u"hdnP"_s, u"hdnMg"_s, u"hdnCa"_s,
                                 u"hdnCu"_s, u"hdnFe"_s,  u"hdnZn"_s,  u"hdnMn"_s, u"hdnBo"_s, u"hdnS"_s};
    // Position i gets i + 1 followed by .25: hdnPc becomes 1.25, hdnK at index 3 becomes 4.25 and
    // hdnS at index 12 becomes 13.25. Distinct values reveal two columns being swapped.
    for (int i = 0; i < ocultos.size(); ++i)
        textos.emplace_back(ocultos[i], QString::number(i + 1) + u".25"_s);
    PaginaModelo con = pagina(Familia::Mineral, textos);
    d = AnalisisSimulador::Guardar(con, QDate(2022, 5, 4), 8, u"MineralVacaLecha"_s);
    ASSERT_TRUE(d.guardado);
    EXPECT_EQ(d.mensaje, u"Análisis minerales caprinos leche guardado satisfactoriamente"_s);
    // Paddock and date come from the arguments of the save, the readings from the hidden fields.
    // Energia has no value among those fields and is stored as 0.
    EXPECT_EQ(uno(u"SELECT IDPotrero || ' ' || date(Fecha) || ' ' || Proteina || ' ' || Potasio || ' ' || Azufre || ' ' || "
                  u"Energia FROM HistoricoDron"_s)
                  .toString(),
              u"8 2022-05-04 1.25 4.25 13.25 0.0"_s);
    // The page now has its id, so this is an update and the drone count must stay at 1.
    ASSERT_TRUE(AnalisisSimulador::Guardar(con, QDate(2022, 5, 4), 8, u"MineralVacaLecha"_s).guardado);
    EXPECT_EQ(cuenta(u"HistoricoDron"_s), 1);

    // One hidden value that is no number: no drone row, the analysis kept.
    textos.back().second = u"x"_s;
    // The last entry, hdnS, now holds "x". A fresh model has no id, so what stops the drone row is
    // the bad value and not an update.
    PaginaModelo parcial = pagina(Familia::Mineral, textos);
    ASSERT_TRUE(AnalisisSimulador::Guardar(parcial, QDate(2022, 5, 4), 8, u"MineralVacaLecha"_s).guardado);
    EXPECT_EQ(cuenta(u"HistoricoDron"_s), 1);
    // Three pages were created: sin, con and parcial. The second save of con updated its own row.
    EXPECT_EQ(cuenta(u"AnalisisMineral"_s), 3);
}

// Saves a meadow capture page twice for each of two day counts, checking the rounding, the
// separate Carbono row and that the update adds no second one.
TEST_F(AnalisisGuardado, LaCaptacionDeCO2GuardaSuCarbonoUnaVezYRedondeaLosDias)
{
    struct Caso {
        QString dias, guardados;
    };
    // Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up
    // would give 3 in the first case.
    for (const Caso& c : std::vector<Caso>{{u"2.5"_s, u"2"_s}, {u"3.5"_s, u"4"_s}}) {
        // Both tables are emptied for each case because the counts at the end expect exactly one
        // row.
        sql(u"DELETE FROM AnalisisCO2"_s);
        sql(u"DELETE FROM Carbono"_s);
        // The typed 0.4 and the hidden 0.23 differ on purpose: the first belongs in AnalisisCO2
        // and the second in Carbono, so a mix-up would show.
        PaginaModelo p = pagina(Familia::CO2, {{u"txtKgCO2"_s, u"0.4"_s},
                                               {u"txtDiasPastoreo"_s, c.dias},
                                               {u"txtArea"_s, u"1,234.5"_s},
                                               {u"hdnKgCO2Mt2"_s, u"0.23"_s}},
                                kCaptacion);
        auto d = AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"CO2Praderas"_s);
        ASSERT_TRUE(d.guardado);
        EXPECT_EQ(d.mensaje, u"Análisis capacidad de captación de CO2 guardado satisfactoriamente"_s);
        EXPECT_EQ(uno(u"SELECT IDPotrero || ' ' || date(Fecha) || ' ' || Carbono FROM Carbono"_s).toString(),
                  u"7 2022-05-03 0.23"_s);
        EXPECT_EQ(uno(u"SELECT Tipo || ' ' || DiasPastoreo || ' ' || Metro2 || ' ' || KilosCO2Mt2 FROM AnalisisCO2"_s)
                      .toString(),
                  u"CO2Praderas %1 1234.5 0.4"_s.arg(c.guardados));
        // Guardado takes the id as the text held by the page and gives back the date and the
        // paddock of the record.
        const auto guardado = AnalisisSimulador::Guardado(Familia::CO2, p.texto(u"hdnIdAnalisis"_s));
        ASSERT_TRUE(guardado);
        EXPECT_EQ(guardado->first, QDate(2022, 5, 3));
        EXPECT_EQ(guardado->second, 7);
        ASSERT_TRUE(AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"CO2Praderas"_s).guardado);
        EXPECT_EQ(cuenta(u"Carbono"_s), 1);
        EXPECT_EQ(cuenta(u"AnalisisCO2"_s), 1);
    }
}

// Grazing days must fit a signed 16-bit whole number after rounding. A value outside goes to the
// error handler, whose answer decides whether the save continues.
TEST_F(AnalisisGuardado, UnosDiasFueraDeDieciseisBitsVanAlManejadorBajoSuGuardado)
{
    // respuesta is the handler's scripted answer, trampa the procedure expected to report the
    // error, empty for none, and guardados the stored day count as text.
    struct Caso {
        QString tipo, dias;
        int respuesta;
        bool guardado;
        QString trampa, guardados;
    };
    // The first two cases sit on the limits, -32768 and 32767. Their scripted answer is to leave,
    // so reaching the handler by mistake would also lose the save. 32767.5 rounds to 32768 and is
    // therefore just outside.
    const std::vector<Caso> casos = {
        {u"CO2Praderas"_s, u"32767"_s, ControlErrores::Salir, true, {}, u"32767"_s},
        {u"CO2Arboles"_s, u"-32768"_s, ControlErrores::Salir, true, {}, u"-32768"_s},
        // Going on keeps the new analysis's 0; the other fields are stored.
        {u"CO2Praderas"_s, u"40000"_s, ControlErrores::Continuar, true, u"basSimuladores.GuardarModeloCO2"_s, u"0"_s},
        {u"CO2Leche"_s, u"32767.5"_s, ControlErrores::Continuar, true, u"basSimuladores.GuardarModeloBalanceCO2"_s,
         u"0"_s},
        // Leaving stores nothing and shows nothing.
        {u"CO2Carne"_s, u"-40000"_s, ControlErrores::Salir, false, u"basSimuladores.GuardarModeloBalanceCO2"_s, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dias.toStdString());
        sql(u"DELETE FROM AnalisisCO2"_s);
        // Capture pages and herd sheets use different ids for the kilos and the area, so the type
        // decides which box gets 0.4 and which ids are absent.
        const bool captacion = c.tipo == u"CO2Praderas"_s || c.tipo == u"CO2Arboles"_s;
        PaginaModelo p = pagina(Familia::CO2,
                                {{captacion ? u"txtKgCO2"_s : u"txtKgCO2M2"_s, u"0.4"_s}, {u"txtDiasPastoreo"_s, c.dias}},
                                captacion ? kCaptacion : QStringList{u"txtKgCO2"_s, u"txtArea"_s});
        // Has to exist before the save, as it supplies the answer and collects the procedures that
        // report an error.
        TrampaEscuchada trampa{c.respuesta};
        const auto d = AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, c.tipo);
        EXPECT_EQ(d.guardado, c.guardado);
        // Joining the list also checks the count: a second report would add a comma and another
        // name.
        EXPECT_EQ(trampa.atrapados.join(u','), c.trampa);
        if (!c.guardado) {
            EXPECT_TRUE(d.mensaje.isEmpty());
            EXPECT_EQ(cuenta(u"AnalisisCO2"_s), 0);
            EXPECT_TRUE(p.texto(u"hdnIdAnalisis"_s).isEmpty());
            continue;
        }
        // The 0.4 is stored even when the days overflow, so the failure is confined to its own
        // field.
        EXPECT_EQ(uno(u"SELECT DiasPastoreo || ' ' || KilosCO2Mt2 FROM AnalisisCO2"_s).toString(),
                  c.guardados + u" 0.4"_s);
    }
}

// Makes the database refuse the analysis and checks that the drone reading does not remain without
// it, first for CO2 and then for Aforo.
TEST_F(AnalisisGuardado, UnAnalisisRechazadoNoDejaSuLecturaDelDron)
{
    // RAISE(ABORT) makes each insert into this table fail, which simulates a storage error after
    // the page's values have been read.
    sql(u"CREATE TEMP TRIGGER falla BEFORE INSERT ON AnalisisCO2 BEGIN SELECT RAISE(ABORT, 'falla'); END"_s);
    // The hidden 0.23 would normally produce a Carbono row, so there is a reading to be left
    // behind if the two writes were not kept together.
    PaginaModelo p = pagina(Familia::CO2, {{u"txtKgCO2"_s, u"0.4"_s}, {u"hdnKgCO2Mt2"_s, u"0.23"_s}});
    const auto d = AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"CO2Praderas"_s);
    EXPECT_FALSE(d.guardado);
    EXPECT_EQ(d.mensaje, u"Error al guardar el análisis de captacion de CO2"_s);
    // Counts cannot be negative, so a sum of 0 means both tables are empty.
    EXPECT_EQ(cuenta(u"Carbono"_s) + cuenta(u"AnalisisCO2"_s), 0);
    EXPECT_TRUE(p.texto(u"hdnIdAnalisis"_s).isEmpty());

    sql(u"CREATE TEMP TRIGGER fallaAforo BEFORE INSERT ON AnalisisAforo BEGIN SELECT RAISE(ABORT, 'falla'); END"_s);
    // An Aforo page keeps its drone reading in HistoricoDron instead of Carbono, hence the
    // separate check below.
    PaginaModelo aforo = pagina(Familia::Aforo, {{u"hdnAforo"_s, u"3.5"_s}});
    EXPECT_EQ(AnalisisSimulador::Guardar(aforo, QDate(2022, 5, 3), 7, u"AforoCargaCarne"_s).mensaje,
              u"Error al guardar el análisis Aforo de leche en pastoreo"_s);
    EXPECT_EQ(cuenta(u"HistoricoDron"_s), 0);
}

// Checks two pages whose stored columns differ from the usual pattern: a milk herd sheet lacking
// some fields, and an Aforo page that stores a label and a rounded drone value.
TEST_F(AnalisisGuardado, LasHojasDelRebanoYElAforoGuardanLoQueMuestran)
{
    // The milk sheet has no young-stock fields: they stay 0.
    const QStringList ajenos = {u"txtKgCO2"_s,          u"txtArea"_s,           u"txtGDPCria"_s,
                                u"txtPesoPromedioCria"_s, u"txtCriaHembrasAno"_s, u"txtKgCO2KgCarne"_s};
    PaginaModelo leche;
    // Absent ids are skipped rather than put as empty, so the save has to cope with fields that do
    // not exist on the page.
    for (const QString& id : AnalisisSimulador::IdsDe(Familia::CO2))
        if (!ajenos.contains(id))
            leche.poner(id, true, QString());
    leche.poner(u"txtKgCO2M2"_s, true, u"0.4"_s);
    leche.poner(u"txtKgCO2LtLeche"_s, true, u"1.50"_s);
    ASSERT_TRUE(AnalisisSimulador::Guardar(leche, QDate(2022, 5, 3), 7, u"CO2Leche"_s).guardado);
    EXPECT_EQ(uno(u"SELECT KilosCO2LitroLeche || ' ' || GananciaDiariaCriaKg || ' ' || PesoPromedioCria || ' ' || "
                  u"CriasHembraAnio || ' ' || KilosCO2KiloCarne FROM AnalisisCO2"_s)
                  .toString(),
              u"1.5 0.0 0.0 0.0 0.0"_s);

    // Here 2.5 grazing days are stored unrounded, unlike in the CO2 family, and the carrying
    // capacity is taken from a label, not from a box.
    PaginaModelo aforo = pagina(Familia::Aforo, {{u"txtDiasPastoreo"_s, u"2.5"_s},
                                                 {u"lblCapacidadCarga"_s, u"12.75"_s},
                                                 {u"hdnAforo"_s, u"3.456"_s}});
    const auto d = AnalisisSimulador::Guardar(aforo, QDate(2022, 5, 3), 7, u"AforoCargaCarne"_s);
    ASSERT_TRUE(d.guardado);
    EXPECT_EQ(d.mensaje, u"Análisis capacidad de carga de leche guardado satisfactoriamente"_s);
    EXPECT_EQ(uno(u"SELECT Tipo || ' ' || DiasPastoreo || ' ' || CapacidadCarga FROM AnalisisAforo"_s).toString(),
              u"AforoCargaCarne 2.5 12.75"_s);
    // The hidden 3.456 is stored with two decimals, as 3.46.
    EXPECT_EQ(uno(u"SELECT Aforo FROM HistoricoDron"_s).toDouble(), 3.46);
}

// Reopening must give texts keyed by page id, covering gaps in the feed rows, boxes with other ids
// than those saved from, and a NULL column.
TEST_F(AnalisisGuardado, LaReaperturaDaLosTextosDelAnalisisGuardado)
{
    PaginaModelo p = pagina(Familia::Nutricional, filas(2));
    p.poner(u"txtPesoAnimal"_s, true, u"12.5"_s);
    ASSERT_TRUE(AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"BromatologicoCarnePastoreo"_s).guardado);
    const qint32 id = p.texto(u"hdnIdAnalisis"_s).toInt();
    // Moves the second feed to row 4 to leave a gap. A row returns to box index Fila - 1, so it
    // must appear at index 3 while indexes 1 and 2 get nothing.
    sql(u"UPDATE AnalisisNutricionalDetalle SET Fila = 4 WHERE Fila = 2"_s);
    const auto a = AnalisisSimulador::Abrir(Familia::Nutricional, id);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tipo, u"BromatologicoCarnePastoreo"_s);
    std::map<QString, QString> t(a->textos.begin(), a->textos.end());
    EXPECT_EQ(t[u"hdnIdAnalisis"_s], QString::number(id));
    EXPECT_EQ(t[u"txtPesoAnimal"_s], u"12.5"_s);
    EXPECT_EQ(t[u"txtAlimento[0]"_s], u"Pasto 1"_s);
    EXPECT_EQ(t[u"txtAlimento[3]"_s], u"Pasto 2"_s);
    // Uses count because operator[] would insert an empty text and hide the difference between
    // absent and empty.
    EXPECT_EQ(t.count(u"txtAlimento[1]"_s), 0u);

    // The values are typed into txtKgCO2 and txtArea, but the type is CO2Leche; after reopening
    // they are expected under txtKgCO2M2 and txtM2.
    PaginaModelo co2 = pagina(Familia::CO2, {{u"txtKgCO2"_s, u"0.4"_s}, {u"txtArea"_s, u"900"_s}}, kCaptacion);
    ASSERT_TRUE(AnalisisSimulador::Guardar(co2, QDate(2022, 5, 3), 7, u"CO2Leche"_s).guardado);
    const auto b = AnalisisSimulador::Abrir(Familia::CO2, co2.texto(u"hdnIdAnalisis"_s).toInt());
    ASSERT_TRUE(b);
    std::map<QString, QString> u(b->textos.begin(), b->textos.end());
    EXPECT_EQ(u[u"txtKgCO2M2"_s], u"0.4"_s);
    EXPECT_EQ(u[u"txtM2"_s], u"900"_s);
    // A column stored empty comes back as the record reads it: -1.
    sql(u"UPDATE AnalisisCO2 SET Metro2 = NULL"_s);
    const auto nulo = AnalisisSimulador::Abrir(Familia::CO2, co2.texto(u"hdnIdAnalisis"_s).toInt());
    ASSERT_TRUE(nulo);
    std::map<QString, QString> v(nulo->textos.begin(), nulo->textos.end());
    EXPECT_EQ(v[u"txtM2"_s], u"-1"_s);

    // An id with no record yields an empty result.
    EXPECT_FALSE(AnalisisSimulador::Abrir(Familia::Aforo, 999));
}

// Without feed rows the mineral page is filled and left as filled; the
// nutrition page is recomputed all the same.
TEST_F(AnalisisGuardado, UnAnalisisMineralSinFilasNoSeRecalculaAlReabrir)
{
    // recalcula is the flag expected once the detail rows are gone; with feeds present it is true
    // for both families.
    const struct {
        Familia familia;
        QString tipo, detalle;
        bool recalcula;
    } casos[] = {
        {Familia::Mineral, u"MineralVacaLecha"_s, u"AnalisisMineralDetalle"_s, false},
        {Familia::Nutricional, u"BromatologicoLechePastoreo"_s, u"AnalisisNutricionalDetalle"_s, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        PaginaModelo p = pagina(c.familia, filas(2));
        ASSERT_TRUE(AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, c.tipo).guardado);
        const qint32 id = p.texto(u"hdnIdAnalisis"_s).toInt();
        const auto conFilas = AnalisisSimulador::Abrir(c.familia, id);
        ASSERT_TRUE(conFilas);
        EXPECT_TRUE(conFilas->recalcular);
        // Removes the feeds but leaves the header, so Abrir still finds the analysis.
        sql(u"DELETE FROM %1"_s.arg(c.detalle));
        const auto sinFilas = AnalisisSimulador::Abrir(c.familia, id);
        ASSERT_TRUE(sinFilas);
        EXPECT_EQ(sinFilas->recalcular, c.recalcula);
        std::map<QString, QString> t(sinFilas->textos.begin(), sinFilas->textos.end());
        EXPECT_EQ(t[u"hdnIdAnalisis"_s], QString::number(id));
    }
}

}  // namespace
