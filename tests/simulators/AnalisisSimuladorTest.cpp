#include "simulators/AnalisisSimulador.h"

#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using AnalisisSimulador::Familia;

namespace {

class AnalisisGuardado : public fincaprueba::FincaRegistros {
protected:
    // A page as the browser gives it: every id of the family, empty, and
    // the texts of the case over them.
    static PaginaModelo pagina(Familia f, const std::vector<std::pair<QString, QString>>& textos)
    {
        PaginaModelo p;
        for (const QString& id : AnalisisSimulador::IdsDe(f))
            p.poner(id, !id.startsWith(u"lbl"_s), QString());
        for (const auto& [id, texto] : textos)
            p.poner(id, !id.startsWith(u"lbl"_s), texto);
        return p;
    }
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
    qint64 tumbas(const QString& tabla)
    {
        return cuenta(u"RegistroEliminado"_s, u"NombreTabla = ?"_s, {tabla});
    }
    QString alimentos(const QString& tabla, const QString& padre, qint32 id)
    {
        return uno(u"SELECT group_concat(Fila || ':' || Alimento || ':' || MateriaSecaPorcentaje, ' ') FROM "
                   u"(SELECT * FROM %1 WHERE %2 = ? ORDER BY Fila)"_s.arg(tabla, padre),
                   {id})
            .toString();
    }
};

TEST_F(AnalisisGuardado, LaRacionGuardaSusFilasYUnSegundoGuardadoActualiza)
{
    PaginaModelo p = pagina(Familia::Nutricional, filas(3));
    p.poner(u"txtPesoAnimal"_s, true, u"1,234.5"_s);
    auto d = AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"BromatologicoCarnePastoreo"_s);
    ASSERT_TRUE(d.guardado);
    EXPECT_EQ(d.mensaje, u"Análisis nutricional de leche en pastoreo guardado satisfactoriamente"_s);
    const qint32 id = p.texto(u"hdnIdAnalisis"_s).toInt();
    EXPECT_EQ(uno(u"SELECT IDAnalisisNutricional FROM AnalisisNutricional"_s).toInt(), id);
    EXPECT_EQ(uno(u"SELECT PesoAnimal || ' ' || IDPotrero || ' ' || Tipo || ' ' || date(Fecha) FROM AnalisisNutricional"_s)
                  .toString(),
              u"1234.5 7 BromatologicoCarnePastoreo 2022-05-03"_s);
    EXPECT_EQ(alimentos(u"AnalisisNutricionalDetalle"_s, u"IDAnalisisNutricional"_s, id),
              u"1:Pasto 1:20.0 2:Pasto 2:21.0 3:Pasto 3:22.0"_s);
    // The nutrition pages carry no drone reading.
    EXPECT_EQ(cuenta(u"HistoricoDron"_s), 0);

    d = AnalisisSimulador::Guardar(p, QDate(2022, 6, 1), 9, u"BromatologicoLechePastoreo"_s);
    ASSERT_TRUE(d.guardado);
    EXPECT_EQ(p.texto(u"hdnIdAnalisis"_s).toInt(), id);
    EXPECT_EQ(cuenta(u"AnalisisNutricional"_s), 1);
    EXPECT_EQ(uno(u"SELECT IDPotrero || ' ' || date(Fecha) FROM AnalisisNutricional"_s).toString(), u"9 2022-06-01"_s);
    EXPECT_EQ(cuenta(u"AnalisisNutricionalDetalle"_s), 3);
}

TEST_F(AnalisisGuardado, LasFilasTrasElPrimerNombreVacioSeQuitanConSusTumbas)
{
    PaginaModelo p = pagina(Familia::Mineral, filas(4));
    ASSERT_TRUE(AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"MineralVacaLecha"_s).guardado);
    const qint32 id = p.texto(u"hdnIdAnalisis"_s).toInt();
    const QString antes = uno(u"SELECT group_concat(IDAnalisisMineralDetalle) FROM "
                              u"(SELECT * FROM AnalisisMineralDetalle WHERE Fila <= 2 ORDER BY Fila)"_s)
                              .toString();

    // Row 2's name cleared; row 3 keeps a name but lies past the gap; a cell
    // of row 1 emptied is stored as the 0 the page computes with.
    p.escribir(u"txtAlimento[2]"_s, QString());
    p.escribir(u"txtMs[1]"_s, QString());
    ASSERT_TRUE(AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"MineralVacaLecha"_s).guardado);
    EXPECT_EQ(alimentos(u"AnalisisMineralDetalle"_s, u"IDAnalisisMineral"_s, id), u"1:Pasto 1:20.0 2:Pasto 2:0.0"_s);
    EXPECT_EQ(uno(u"SELECT group_concat(IDAnalisisMineralDetalle) FROM (SELECT * FROM AnalisisMineralDetalle ORDER BY Fila)"_s)
                  .toString(),
              antes);
    EXPECT_EQ(tumbas(u"AnalisisMineralDetalle"_s), 2);
}

TEST_F(AnalisisGuardado, UnaCifraQueNoEsNumeroNoGuardaNada)
{
    struct Caso {
        QString id, mensaje;
    };
    const std::vector<Caso> casos = {
        {u"txtPesoVaca"_s, u"El valor de peso vivo no es un número."_s},
        {u"txtCa[1]"_s, u"El valor de calcio de la fila 2 no es un número."_s},
    };
    for (const Caso& c : casos) {
        PaginaModelo p = pagina(Familia::Mineral, filas(2));
        p.poner(c.id, true, u"12a"_s);
        const auto d = AnalisisSimulador::Guardar(p, QDate(2022, 5, 3), 7, u"MineralVacaLecha"_s);
        EXPECT_FALSE(d.guardado) << c.id.toStdString();
        EXPECT_EQ(d.mensaje, c.mensaje);
        EXPECT_TRUE(p.texto(u"hdnIdAnalisis"_s).isEmpty());
    }
    EXPECT_EQ(cuenta(u"AnalisisMineral"_s) + cuenta(u"AnalisisMineralDetalle"_s), 0);

    // Without a first feed there is nothing to keep, and nothing is said.
    PaginaModelo vacia = pagina(Familia::Nutricional, {{u"txtAlimento[1]"_s, u"Heno"_s}});
    const auto d = AnalisisSimulador::Guardar(vacia, QDate(2022, 5, 3), 7, u"BromatologicoLechePastoreo"_s);
    EXPECT_FALSE(d.guardado);
    EXPECT_TRUE(d.mensaje.isEmpty());
    EXPECT_EQ(cuenta(u"AnalisisNutricional"_s), 0);
}

TEST_F(AnalisisGuardado, LaLecturaDelDronSeGuardaSoloEnElPrimerGuardadoYCompleta)
{
    // Empty hidden fields: the analysis alone.
    PaginaModelo sin = pagina(Familia::Mineral, filas(1));
    auto d = AnalisisSimulador::Guardar(sin, QDate(2022, 5, 3), 7, u"MineralGanadoCarne"_s);
    ASSERT_TRUE(d.guardado);
    EXPECT_EQ(d.mensaje, u"Análisis minerales ovinos carne guardado satisfactoriamente"_s);
    EXPECT_EQ(cuenta(u"HistoricoDron"_s), 0);

    auto textos = filas(1);
    const QStringList ocultos = {u"hdnPc"_s, u"hdnFDN"_s, u"hdnFDA"_s, u"hdnK"_s, u"hdnP"_s, u"hdnMg"_s, u"hdnCa"_s,
                                 u"hdnCu"_s, u"hdnFe"_s,  u"hdnZn"_s,  u"hdnMn"_s, u"hdnBo"_s, u"hdnS"_s};
    for (int i = 0; i < ocultos.size(); ++i)
        textos.emplace_back(ocultos[i], QString::number(i + 1) + u".25"_s);
    PaginaModelo con = pagina(Familia::Mineral, textos);
    d = AnalisisSimulador::Guardar(con, QDate(2022, 5, 4), 8, u"MineralVacaLecha"_s);
    ASSERT_TRUE(d.guardado);
    EXPECT_EQ(d.mensaje, u"Análisis minerales caprinos leche guardado satisfactoriamente"_s);
    EXPECT_EQ(uno(u"SELECT IDPotrero || ' ' || date(Fecha) || ' ' || Proteina || ' ' || Potasio || ' ' || Azufre || ' ' || "
                  u"Energia FROM HistoricoDron"_s)
                  .toString(),
              u"8 2022-05-04 1.25 4.25 13.25 0.0"_s);
    ASSERT_TRUE(AnalisisSimulador::Guardar(con, QDate(2022, 5, 4), 8, u"MineralVacaLecha"_s).guardado);
    EXPECT_EQ(cuenta(u"HistoricoDron"_s), 1);

    // One hidden value that is no number: no drone row, the analysis kept.
    textos.back().second = u"x"_s;
    PaginaModelo parcial = pagina(Familia::Mineral, textos);
    ASSERT_TRUE(AnalisisSimulador::Guardar(parcial, QDate(2022, 5, 4), 8, u"MineralVacaLecha"_s).guardado);
    EXPECT_EQ(cuenta(u"HistoricoDron"_s), 1);
    EXPECT_EQ(cuenta(u"AnalisisMineral"_s), 3);
}

}  // namespace
