/*
 * Checks the field catalogue and operation list of a template farm against the C++ code that
 * depends on them. The catalogue rows are read straight from SQL and then handed to the name
 * lookup, to the builder of table Personalizado or to the entry class. A row with a blank Consulta
 * needs a calculated name the code knows, and one with an expression has to run as SQL. The last
 * two tests load and save single entries, including one whose columns are Null. The farm, the
 * builder and the collected messages come from the base fixture.
 */
#include "FincaPersonalizado.h"

#include "core/basFuncionesDatos.h"
#include "userlistings/CCampoPersonalizado.h"
#include "userlistings/NombresCalculados.h"

#include <gtest/gtest.h>

// The field catalogue and the operations that ship in the template.
class CatalogoCamposTest : public FincaPersonalizadoTest {
protected:
    // One catalogue row. A blank consulta marks a calculated field, which is how the tests below
    // split the catalogue in two.
    struct Campo {
        qint32 id;
        QString nombre;
        QString tipo;
        QString consulta;
    };
    QList<Campo> catalogo()
    {
        QList<Campo> r;
        // IFNULL turns a missing expression into empty text, so Null and blank rows both count as
        // calculated.
        db::Statement st = finca->conexion()->prepare(
            "SELECT IDCampoPersonalizado, Nombre, Tipo, IFNULL(Consulta, '') FROM CampoPersonalizado ORDER BY 1");
        while (st.next())
            r.push_back({st.value(0).toInt(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString()});
        return r;
    }
    QStringList columnas() { return finca->conexion()->columnNames("Personalizado"); }
    // One cell of the built table as text. A column name cannot be a bound parameter, so it goes
    // into the SQL quoted, which names with spaces and accents such as "Fecha último parto" need;
    // the animal is bound.
    QString valor(const QString& animal, const QString& col)
    {
        return finca->conexion()
            ->scalar(QStringLiteral("SELECT %1 FROM Personalizado WHERE \"Animal ID\" = ?").arg(db::quoteIdentifier(col)),
                     {animal})
            .toString();
    }
};

TEST_F(CatalogoCamposTest, LasOperacionesSonLasDelMotor)
{
    QStringList nombres;
    db::Statement st = finca->conexion()->prepare("SELECT IDTotalesOperaciones, Operacion FROM TotalesOperaciones ORDER BY 1");
    // Counts up from kContar with each row, so a gap or a changed number in the table fails at
    // that row.
    int esperado = personalizado::kContar;
    while (st.next()) {
        EXPECT_EQ(st.value(0).toInt(), esperado++);
        nombres << st.value(1).toString();
    }
    // The counter has moved one past the last row, hence the + 1. This also catches a table that
    // ends early or is empty, which the loop alone would accept.
    EXPECT_EQ(esperado, personalizado::kDistintos + 1);
    EXPECT_EQ(nombres, QStringList({"Cantidad", "Suma", "Promedio", "Máximo", "Mínimo", "Mediana", "Valores distintos"}));
}

TEST_F(CatalogoCamposTest, CadaCampoCalculadoLlevaUnNombreQueElPasoConoce)
{
    int calculados = 0;
    QStringList nombres;
    for (const Campo& c : catalogo()) {
        // Field names become column names of one table, and SQLite compares those without regard
        // to case for ASCII letters, so two names that differ only in case would clash.
        EXPECT_FALSE(nombres.contains(c.nombre, Qt::CaseInsensitive)) << c.nombre.toStdString();
        nombres << c.nombre;
        if (!c.consulta.trimmed().isEmpty())
            continue;
        ++calculados;
        EXPECT_NE(personalizado::BuscarNombreCalculado(c.nombre), nullptr) << c.nombre.toStdString();
    }
    // Without a calculated field in the catalogue the lookup above would never run and the test
    // would pass for nothing.
    EXPECT_GT(calculados, 0);
    for (const char* categorico : {"Sexo", "Raza", "Categoría", "Grupos nombres"})
        EXPECT_EQ(finca->conexion()
                      ->scalar("SELECT Tipo FROM CampoPersonalizado WHERE Nombre = ?", {QString::fromUtf8(categorico)})
                      .toString(),
                  "C")
            << categorico;
    EXPECT_EQ(finca->contar("CampoPersonalizado", "Tipo = 'C' AND Nombre IN ('Peso', 'Nombre', 'Edad en meses')"), 0);
}

// Every stored expression runs over the builders' row sources, all at once.
TEST_F(CatalogoCamposTest, CadaExpresionGuardadaSeEvaluaSobreLaFinca)
{
    QVariantList ids;
    QStringList guardados;
    for (const Campo& c : catalogo())
        if (!c.consulta.trimmed().isEmpty() && c.consulta != "a.IDAnimal") {
            ids << c.id;
            guardados << c.nombre;
        }
    ASSERT_TRUE(motor->CrearTablaPersonalizado(ids)) << mensajes().join("\n").toStdString();
    // Each field has to appear as a column under its exact catalogue name, since valor() finds it
    // by that name.
    for (const QString& g : guardados)
        EXPECT_TRUE(columnas().contains(g)) << g.toStdString();

    struct Caso {
        const char* animal;
        const char* campo;
        const char* valor;
    };
    // Values are compared as text, so their format counts: a weight keeps its decimal ("48.0"), a
    // date is year first, and H2 shows "-" in place of a weight.
    const Caso casos[] = {
        {"H1", "Sexo", "H"},
        {"M1", "Sexo", "M"},
        {"H1", "Peso", "48.0"},
        {"H3", "Peso", "35.0"},
        {"H2", "Peso", "-"},
        {"H1", "Fecha último parto", "2023-12-01"},
        {"H1", "Número de partos", "1"},
        {"H1", "Fecha de nacimiento", "2022-06-30"},
        {"M1", "Edad en meses", "53"},
        {"H1", "Presente", "P"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(valor(c.animal, QString::fromUtf8(c.campo)), QString::fromUtf8(c.valor)) << c.animal << " " << c.campo;
}

TEST_F(CatalogoCamposTest, UnaEntradaSeCargaPorNumeroOPorNombreYSeGuarda)
{
    personalizado::CCampoPersonalizado sexo(finca->conexion());
    ASSERT_TRUE(sexo.BuscarPorNombre(QStringLiteral("Sexo")));
    EXPECT_TRUE(sexo.EsCategorico());
    EXPECT_EQ(sexo.Consulta, QStringLiteral("a.Sexo"));
    EXPECT_TRUE(sexo.Activo);

    personalizado::CCampoPersonalizado peso(finca->conexion());
    ASSERT_TRUE(peso.BuscarPorNombre(QStringLiteral("Peso")));
    EXPECT_FALSE(peso.EsCategorico());
    // An unknown number leaves the entry as it was.
    EXPECT_FALSE(peso.Init(999999));
    EXPECT_EQ(peso.Nombre, QStringLiteral("Peso"));

    // A new entry gets its number from the insert; a name with a quote round-trips.
    personalizado::CCampoPersonalizado nueva(finca->conexion());
    nueva.Nombre = QStringLiteral("Peso d'entore");
    nueva.Consulta = QStringLiteral("upe.UltimoPeso");
    ASSERT_TRUE(nueva.Guardar());
    ASSERT_GT(nueva.IDCampoPersonalizado, peso.IDCampoPersonalizado);
    // Saving the same object again must update its row: the count of 1 at the end fails if the
    // second Guardar inserts another, and the entry read back must carry the changed flag.
    nueva.Activo = true;
    ASSERT_TRUE(nueva.Guardar());
    personalizado::CCampoPersonalizado leida(finca->conexion());
    ASSERT_TRUE(leida.BuscarPorNombre(QStringLiteral("Peso d'entore")));
    EXPECT_EQ(leida.IDCampoPersonalizado, nueva.IDCampoPersonalizado);
    EXPECT_TRUE(leida.Activo);
    EXPECT_EQ(finca->contar("CampoPersonalizado", "Nombre = ?", {QStringLiteral("Peso d'entore")}), 1);
}

// A Null number loads as -1 (a Null Activo reads as active), a Null text as "".
TEST_F(CatalogoCamposTest, UnaEntradaConValoresNulosLosCargaComoMenosUnoYTextoVacio)
{
    finca->conexion()->execute(
        "INSERT INTO CampoPersonalizado (Nombre, Tipo, Consulta, Activo) VALUES ('Sin datos', NULL, NULL, NULL)");
    personalizado::CCampoPersonalizado c(finca->conexion());
    // Set beforehand to show that loading replaces it: if a Null were skipped, "C" would survive.
    c.Tipo = QStringLiteral("C");
    ASSERT_TRUE(c.BuscarPorNombre(QStringLiteral("Sin datos")));
    EXPECT_TRUE(c.Activo);
    EXPECT_EQ(c.Tipo, QString());
    EXPECT_EQ(c.Consulta, QString());
}
