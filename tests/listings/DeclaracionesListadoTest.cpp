// Every coded listing is declared once: a registered builder has the row of
// its code naming it and the test that holds it to its source, a page an
// area writes has a row, and a declared column is one its source has on a
// farm made from the template.
#include "FincaListados.h"

#include "listings/field/ListadosCampo.h"
#include "listings/genetics/PaginasGeneticas.h"
#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/basListados.h"
#include "listings/population/ListadosPoblacion.h"
#include "listings/reproduction/ListadosReproduccion.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace basListados;

namespace {

class Declaraciones : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        poblacion::RegistrarEscritoresPoblacion();
        reproduccion::RegistrarEscritoresReproduccion();
        campo::RegistrarEscritoresCampo();
        genetica::RegistrarEscritoresGeneticos();
    }
    void TearDown() override
    {
        QuitarEscritores();
        FincaListadosTest::TearDown();
    }
};

TEST_F(Declaraciones, CadaConstructorYCadaPaginaTienenSuFila)
{
    const QList<int> conConstructor = CodigosConConstructor();
    ASSERT_FALSE(conConstructor.isEmpty());
    for (int codigo : conConstructor) {
        const auto* d = DeclaracionDe(codigo);
        ASSERT_NE(d, nullptr) << codigo;
        EXPECT_FALSE(d->constructor.nombre.isEmpty()) << codigo;
    }
    for (const DeclaracionListado& d : DeclaracionesListado()) {
        if (!d.constructor.nombre.isEmpty()) {
            EXPECT_TRUE(conConstructor.contains(d.codigo)) << d.codigo << " names a builder no area registers";
        }
    }
    for (int codigo = 0; codigo < 1000; ++codigo) {
        if (TieneEscritor(codigo)) {
            EXPECT_NE(DeclaracionDe(codigo), nullptr) << codigo;
        }
    }
    // A family's frame writes the page of each of its rows, and of no other.
    for (const DeclaracionListado& d : DeclaracionesListado()) {
        SCOPED_TRACE(d.codigo);
        EXPECT_EQ(poblacion::DescriptorPoblacion(d.codigo).has_value(), d.familia == Familia::Poblacion);
        EXPECT_EQ(reproduccion::DescriptorReproduccion(d.codigo).has_value(), d.familia == Familia::Reproduccion);
        EXPECT_EQ(campo::DescriptorCampo(*finca->conexion(), d.codigo).has_value(), d.familia == Familia::Campo);
        EXPECT_EQ(genetica::TienePaginaGenetica(d.codigo), d.familia == Familia::Genetica);
        if (d.familia != Familia::Otra) {
            EXPECT_TRUE(TieneEscritor(d.codigo));
        }
    }
}

// Every builder names the test that holds it to its source (or, with no
// source, to the rows the farm's events give), and that test is one the
// suite runs.
TEST_F(Declaraciones, LaPruebaDeCadaConstructorExiste)
{
    QString pruebas;
    QDirIterator it(QStringLiteral(VESKAROL_TESTS_DIR), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        pruebas += QString::fromUtf8(f.readAll());
    }
    for (const DeclaracionListado& d : DeclaracionesListado()) {
        if (d.constructor.nombre.isEmpty())
            continue;
        const QStringList partes = d.constructor.prueba.split(QLatin1Char('.'));
        ASSERT_EQ(partes.size(), 2) << d.codigo;
        const QRegularExpression caso(QStringLiteral("TEST(_F|_P)?\\(\\s*%1\\s*,\\s*%2\\s*\\)")
                                          .arg(QRegularExpression::escape(partes[0]), QRegularExpression::escape(partes[1])));
        EXPECT_TRUE(caso.match(pruebas).hasMatch()) << d.codigo << " " << d.constructor.prueba.toStdString();
    }
}

// A declared column is one of its source, and the work table the road
// builds (the registered builder, or the copy) has the declared columns: a
// name its source lacks would fail the listing only when a farmer runs it.
TEST_F(Declaraciones, LasColumnasDeclaradasSonDeSuFuente)
{
    for (const DeclaracionListado& d : DeclaracionesListado()) {
        if (d.columnas.empty())
            continue;
        // A builder without a source makes its own table: the work table
        // below holds it to its row.
        if (!d.fuente.isEmpty()) {
            const QStringList propias = ColumnasDeFuente(*finca->conexion(), d.fuente);
            ASSERT_FALSE(propias.isEmpty()) << d.codigo;
            if (!d.clave.isEmpty()) {
                EXPECT_TRUE(propias.contains(d.clave)) << d.codigo;
            }
            for (const ColumnaDeclarada& c : d.columnas)
                EXPECT_TRUE(propias.contains(c.fuente)) << d.codigo << " " << c.fuente.toStdString();
        }
        EXPECT_FALSE(d.titulo.isEmpty()) << d.codigo;
        // A group head whose name no column gives would span nothing.
        for (const GrupoListado& g : GruposDePagina(d))
            EXPECT_FALSE(g.html.contains(QStringLiteral("colspan='0'"))) << d.codigo << " " << g.html.toStdString();
        ASSERT_TRUE(GenerarTabla(finca->conexion(), d.codigo)) << d.codigo;
        // A column the page never shows may be kept beside the rows by the
        // builder (the labours' kind, which the labour filter reads).
        const QStringList hechas = ColumnasDeFuente(*finca->conexion(), QStringLiteral("Personalizado"));
        QStringList esperadas = ColumnasDeclaradas(d);
        for (const ColumnaDeclarada& c : d.columnas)
            if (c.mostrada == Mostrada::Nunca && !hechas.contains(c.nombre()))
                esperadas.removeAll(c.nombre());
        EXPECT_EQ(hechas, esperadas) << d.codigo;
    }
}

// A row without a key (the income page, every column shown) that asks for
// other columns is copied from its view as a keyed one is: the declared
// columns alone, each cell as the view's whole copy makes it.
TEST_F(Declaraciones, UnaFilaSinClaveCopiaSusColumnasDeLaVista)
{
    finca->ejecutar(QStringLiteral("INSERT INTO Economia (Fecha, Ingreso, Soporte, Valor) VALUES "
                                   "('2024-03-05', -1, 'F-1', 1500.5), ('2024-03-09', -1, NULL, 20)"));
    finca->ejecutar(QStringLiteral("UPDATE FechasListados SET Inicial = '2024-03-01', Final = '2024-03-31'"));
    auto c = finca->conexion();
    DeclaracionListado d = *DeclaracionDe(28);
    ASSERT_TRUE(d.clave.isEmpty());
    ASSERT_TRUE(GeneraTabla(c, d.fuente));
    const QString todas = QStringLiteral("SELECT * FROM Personalizado ORDER BY rowid");
    const QStringList entera = fincaprueba::filasConTipos(*c, todas);
    ASSERT_EQ(entera.size(), 2);
    ASSERT_TRUE(GenerarTabla(c, 28));
    EXPECT_EQ(fincaprueba::filasConTipos(*c, todas), entera) << "the row's own columns: the view's copy";

    const QStringList esperadas =
        fincaprueba::filasConTipos(*c, QStringLiteral("SELECT Fecha, Concepto, Valor FROM Personalizado ORDER BY rowid"));
    d.columnas.erase(d.columnas.begin() + 4);  // Saldo
    d.columnas.erase(d.columnas.begin() + 2);  // Soporte
    EXPECT_TRUE(PideOtrasColumnas(*c, d));
    ASSERT_TRUE(GeneraTablaDeclarada(c, d));
    EXPECT_EQ(ColumnasDeFuente(*c, QStringLiteral("Personalizado")),
              (QStringList{QStringLiteral("Fecha"), QStringLiteral("Concepto"), QStringLiteral("Valor")}));
    EXPECT_EQ(fincaprueba::filasConTipos(*c, todas), esperadas);
}

}  // namespace
