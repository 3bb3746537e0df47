// The names of the last comparison: the template's list against the keys
// the indicator run writes, and a farm's list brought up to it.

#include "support/FincaPrueba.h"

#include "core/AppPaths.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "multifarm/EnvioMultifinca.h"
#include "multifarm/FamiliasMultifinca.h"
#include "multifarm/MultifincaUltimo.h"

#include <QSet>

namespace {

using namespace Qt::StringLiterals;
using FamiliasMultifinca::Familia;

class MultifincaUltimoTest : public fincaprueba::FincaTest {
protected:
    qint64 filas() { return finca->escalar(u"SELECT count(*) FROM MultifincaUltimo"_s).toLongLong(); }
};

TEST_F(MultifincaUltimoTest, LaPlantillaNombraCadaClaveDeLaCorridaConSuOrden)
{
    QHash<QString, std::pair<int, QString>> nombres;
    {
        db::Statement st = FarmHandles::farmConnection()->prepare(
            u"SELECT NomCampo, Orden, Descripcion FROM MultifincaUltimo"_s);
        while (st.next()) {
            EXPECT_FALSE(nombres.contains(st.text(0))) << st.text(0).toStdString();
            nombres.insert(st.text(0), {int(st.int64(1)), st.text(2)});
        }
    }
    EXPECT_GE(nombres.size(), MultifincaUltimo::kMinimoNombres);
    for (int f = int(Familia::Poblacion); f <= int(Familia::Praderas); ++f) {
        const bool praderas = Familia(f) == Familia::Praderas;
        for (const QString& clave : FamiliasMultifinca::Claves(Familia(f)))
            for (int p = praderas ? 1 : 0; p <= 12; ++p) {
                const QString nombre = u"df"_s + clave + u'_' + QString::number(p);
                ASSERT_TRUE(nombres.contains(nombre)) << nombre.toStdString();
                EXPECT_FALSE(nombres[nombre].second.isEmpty()) << nombre.toStdString();
            }
    }
    for (const char* n : {"dfdfFechaCorte", "dfdfNumFincas", "dfdftxtCodigoWeb"})
        EXPECT_TRUE(nombres.contains(QString::fromLatin1(n))) << n;

    // The milk page's rows come below 25 in chapter order (its chart icons
    // read rows 8 to 18), the meat page's from 25 (weights 27 to 53, 56 to 82).
    const QStringList produccion = basMultifinca::CamposCapitulo(3);
    for (int i = 0; i < produccion.size(); ++i)
        EXPECT_EQ(nombres[u"df"_s + produccion[i] + u"_3"_s].first, i + 1) << produccion[i].toStdString();
    EXPECT_EQ(nombres[u"dfprodtProdDiaLactancia1_5"_s].first, 8);
    EXPECT_EQ(nombres[u"dfprodtPesoNacimientoHembras_5"_s].first, 27);
    EXPECT_EQ(nombres[u"dfprodtPesoMachos40meses_5"_s].first, 82);
}

TEST_F(MultifincaUltimoTest, UnaListaCortaSeCompletaYUnaCompletaNoCambia)
{
    const auto c = FarmHandles::farmConnection();
    const qint64 plantilla = filas();
    EXPECT_EQ(MultifincaUltimo::Completar(c), 0);

    // 1416 rows, one holding a value: the names it lacks come, empty; its own row stays.
    finca->ejecutar(u"DELETE FROM MultifincaUltimo WHERE rowid > 1416"_s);
    finca->ejecutar(u"UPDATE MultifincaUltimo SET Valor = '7', Sumatoria = 70 WHERE NomCampo = 'dfpobtTotAnimales_3'"_s);
    ASSERT_EQ(filas(), 1416);
    EXPECT_EQ(MultifincaUltimo::Completar(c), plantilla - 1416);
    EXPECT_EQ(filas(), plantilla);
    EXPECT_EQ(finca->escalar(u"SELECT count(DISTINCT NomCampo) FROM MultifincaUltimo"_s).toLongLong(), plantilla);
    EXPECT_EQ(finca->escalar(u"SELECT Valor FROM MultifincaUltimo WHERE NomCampo = 'dfpobtTotAnimales_3'"_s).toString(),
              u"7"_s);
    EXPECT_EQ(finca->escalar(u"SELECT Valor FROM MultifincaUltimo WHERE NomCampo = 'dfdftxtCodigoWeb'"_s).toString(),
              QString());

    // A farm without the table gets the template's.
    finca->ejecutar(u"DROP TABLE MultifincaUltimo"_s);
    EXPECT_EQ(MultifincaUltimo::Completar(c), plantilla);
    EXPECT_EQ(filas(), plantilla);
    EXPECT_EQ(finca->escalar(u"SELECT Orden FROM MultifincaUltimo WHERE NomCampo = 'dfprodtPesoDesteteHembras_0'"_s)
                  .toInt(),
              26);
}

}  // namespace
