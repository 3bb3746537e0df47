#include "FincaListados.h"

#include "core/basFuncionesDatos.h"
#include "listings/SeleccionListado.h"
#include "listings/TablasListado.h"

#include <gtest/gtest.h>

using namespace basListados;
using namespace basFunciones;

namespace {

class SeleccionListado : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        GuardarFechasListados(QDate(2024, 6, 1), QDate(2024, 1, 1), QDate(2024, 6, 1));
        vista("vw_Prueba", "SELECT IDAnimal AS Animal, Nombre FROM Animales ORDER BY IDAnimal");
    }
    // Animals named by weight ("sin" never weighed); the listing's names kept.
    QStringList pesosQuePasan(const QStringList& valores, const QList<QPair<QString, QVariant>>& animales)
    {
        for (const auto& [nombre, peso] : animales) {
            const qint32 id = animal(nombre);
            if (peso.isValid())
                pesaje(id, QDate(2024, 5, 1), peso);
            pesaje(id, QDate(2024, 6, 2), 1000);  // after the projection date: never read
        }
        for (const QString& v : valores)
            criterio(kProduccion, "Peso", 2, v);
        EXPECT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
        EXPECT_TRUE(GenerarSeleccionados(finca->conexion(), true));
        EXPECT_TRUE(FiltrarPersonalizado(finca->conexion()));
        return columna("Personalizado", "Nombre");
    }
};

TEST_F(SeleccionListado, PesoMenorQue)
{
    EXPECT_EQ(pesosQuePasan({"<300"}, {{"a", 299.9}, {"b", 300}, {"sin", {}}}), QStringList({"a", "sin"}));
}

TEST_F(SeleccionListado, PesoMayorQueDejaFueraLosNoPesados)
{
    EXPECT_EQ(pesosQuePasan({">250"}, {{"a", 250}, {"b", 250.5}, {"sin", {}}}), QStringList({"b"}));
}

TEST_F(SeleccionListado, PesoConTresFilasEsUnRangoDesdeElIgual)
{
    EXPECT_EQ(pesosQuePasan({">250", "=270", "<300"}, {{"a", 260}, {"b", 270}, {"c", 280}, {"d", 300}, {"sin", {}}}),
              QStringList({"c"}));
}

TEST_F(SeleccionListado, PesoIgual)
{
    EXPECT_EQ(pesosQuePasan({"=250"}, {{"a", 250}, {"b", 250.1}, {"sin", {}}}), QStringList({"a"}));
}

TEST_F(SeleccionListado, SinVerFiltroEntranTodosLosAnimalesDeLaFinca)
{
    animal("a");
    animal("b", false, QDate(2019, 1, 1), QDate(2023, 1, 1));
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
    criterio(kProduccion, "Peso", 2, ">5000");
    ASSERT_TRUE(GenerarSeleccionados(finca->conexion(), false));
    EXPECT_EQ(finca->contar("Incluidos"), finca->contar("Animales"));
    ASSERT_TRUE(FiltrarPersonalizado(finca->conexion()));
    EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({"a", "b"}));
}

TEST_F(SeleccionListado, FilasRepetidasDeUnAnimalQuedanOSeVanJuntas)
{
    const qint32 a = animal("a");
    animal("b");
    pesaje(a, QDate(2024, 1, 1), 10);
    vista("vw_Prueba", "SELECT a.IDAnimal AS Animal, a.Nombre FROM Animales a, (SELECT 1 UNION ALL SELECT 2) ORDER BY 1");
    criterio(kProduccion, "Peso", 2, "=10");
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
    ASSERT_TRUE(GenerarSeleccionados(finca->conexion(), true));
    EXPECT_EQ(columna("Incluidos", "IDAnimal"), QStringList({QString::number(a), QString::number(a)}));
    ASSERT_TRUE(FiltrarPersonalizado(finca->conexion()));
    EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({"a", "a"}));
}

TEST_F(SeleccionListado, CategoriaSinDistinguirMayusculasYCombinadaConPeso)
{
    // Ages at the projection date 1 June 2024.
    finca->ejecutar("UPDATE Categorias SET Maxima = 3 WHERE Etiqueta IN ('Hembra Lactante', 'Macho Lactante')");
    finca->ejecutar("UPDATE Categorias SET Maxima = 6 WHERE Etiqueta IN ('Hembra Crecimiento I', 'Macho Crecimiento I')");
    finca->ejecutar("UPDATE Categorias SET Maxima = 12 WHERE Etiqueta IN ('Hembra Crecimiento II', 'Macho Crecimiento II')");
    const QString vaca = finca->escalar("SELECT Nombre FROM Categorias WHERE Etiqueta = 'Vaca'").toString();
    const qint32 madre = animal("madre", true, QDate(2020, 1, 1));
    const qint32 novilla = animal("novilla", true, QDate(2021, 1, 1));
    const qint32 tarde = animal("tarde", true, QDate(2021, 1, 1));
    animal("macho", false, QDate(2020, 1, 1));
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2023-01-01', 1)", {madre});
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-07-01', 1)", {tarde});
    pesaje(madre, QDate(2024, 1, 1), 60);
    pesaje(novilla, QDate(2024, 1, 1), 60);
    criterio(kPoblacion, "Categoría", 1, vaca.toUpper());
    ASSERT_TRUE(GeneraTabla(finca->conexion(), "vw_Prueba"));
    ASSERT_TRUE(GenerarSeleccionados(finca->conexion(), true));
    ASSERT_TRUE(FiltrarPersonalizado(finca->conexion()));
    EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({"madre"}));
    Q_UNUSED(novilla);
}

TEST(PruebaCuantitativa, LecturaDeLasFilasDelFiltro)
{
    EXPECT_EQ(LeerPrueba({"250"}).variante, PruebaCuantitativa::Mayor);
    EXPECT_EQ(LeerPrueba({"250"}).a, 50);
    EXPECT_FALSE(LeerPrueba({"<abc"}).pasa(1.0, true));
    EXPECT_EQ(LeerPrueba({"<300", ">250"}).variante, PruebaCuantitativa::Rango);
}

}  // namespace
