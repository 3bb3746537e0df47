// The entry rules address cells by the names the layouts give: every name
// must find exactly one column, and a name the layout lacks must read empty.

#include "FilaPrueba.h"

#include "entry/DisenosEntrada.h"

#include <gtest/gtest.h>

using namespace entradaprueba;

namespace {

TEST(DisenosEntradaNombres, EveryColumnHasOneNameInItsLayout)
{
    for (const DisenosEntrada::Diseno& d : DisenosEntrada::todos()) {
        QSet<QString> vistos;
        for (const DisenosEntrada::ColumnaDiseno& c : d.columnas) {
            const QString nombre = c.nombreCampo();
            EXPECT_FALSE(nombre.isEmpty()) << d.clave.toStdString() << " " << c.pos;
            EXPECT_FALSE(vistos.contains(nombre)) << d.clave.toStdString() << " " << nombre.toStdString();
            vistos.insert(nombre);
            EXPECT_EQ(DisenosEntrada::columna(d.clave, nombre), c.pos) << d.clave.toStdString() << " " << nombre.toStdString();
        }
    }
}

TEST(DisenosEntradaNombres, OffspringSlotsFollowOneAnother)
{
    using DisenosEntrada::CampoCria;
    const QString partos = QStringLiteral("Partos");
    for (int k = 1; k <= DisenosEntrada::kMaxCrias; ++k) {
        const int nombre = DisenosEntrada::columna(partos, DisenosEntrada::campoCria(CampoCria::Nombre, k));
        ASSERT_GE(nombre, 0) << k;
        EXPECT_EQ(DisenosEntrada::columna(partos, DisenosEntrada::campoCria(CampoCria::ID, k)), nombre + 1) << k;
        EXPECT_EQ(DisenosEntrada::columna(partos, DisenosEntrada::campoCria(CampoCria::Sexo, k)), nombre + 2) << k;
        EXPECT_EQ(DisenosEntrada::columna(partos, DisenosEntrada::campoCria(CampoCria::Peso, k)), nombre + 3) << k;
    }
    // The first slot's stored fields keep the table's own names.
    EXPECT_EQ(DisenosEntrada::campoCria(CampoCria::ID, 1), QStringLiteral("IDCria"));
    EXPECT_EQ(DisenosEntrada::campoCria(CampoCria::Peso, 2), QStringLiteral("PesoCria2"));
}

TEST(DisenosEntradaNombres, ARowByNameGoesThroughItsTabsLayout)
{
    FilaMemoria f(QStringLiteral("Destetes"), 9);
    f.setValorCampo(QStringLiteral("SecarMadre"), 1);
    EXPECT_EQ(f.valor(4).toInt(), 1);
    // A name the layout lacks reads empty and writes nothing.
    f.setValorCampo(QStringLiteral("NoExiste"), 7);
    EXPECT_FALSE(f.valorCampo(QStringLiteral("NoExiste")).isValid());
    for (int col = 0; col < f.columnas(); ++col)
        EXPECT_NE(f.valor(col), QVariant(7)) << col;
    // A tab without a layout goes by the grid's bound fields.
    FilaMemoria otra(QStringLiteral("SinDiseno"), 3);
    otra.campo(QStringLiteral("Imei"), 2);
    otra.setValorCampo(QStringLiteral("Imei"), QStringLiteral("123"));
    EXPECT_EQ(otra.valor(2).toString(), QStringLiteral("123"));
}

}  // namespace
