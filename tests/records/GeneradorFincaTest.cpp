// The farm generator run in-process on a small flock: the farm it writes
// must hold together, and the same seed must give the same farm.
#include "GeneradorFinca.h"

#include "support/FincaPrueba.h"

#include <utility>

namespace {

const QDate kFin(2024, 12, 31);

QString generar(quint64 semilla)
{
    QString error;
    EXPECT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/generada.fin");
    farmgen::Opciones o;
    o.animales = 60;
    o.semilla = semilla;
    o.fin = kFin;
    const auto r = farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    EXPECT_EQ(r.animales, 60);
    EXPECT_GT(r.eventos, 0);
    return ruta;
}

qint64 cuenta(const fincaprueba::FincaAbierta& f, const QString& sql)
{
    return f.escalar(sql).toLongLong();
}

// Each dated event table with its date column.
const std::pair<const char*, const char*> kEventos[] = {
    {"Pesajes", "Fecha"},          {"ControlLechero", "Fecha"},     {"CaloresServicios", "Fecha"},
    {"Palpaciones", "Fecha"},      {"Abortos", "Fecha"},            {"Partos", "Fecha"},
    {"Secado", "Fecha"},           {"Destetes", "Fecha"},           {"CondicionCorporal", "Fecha"},
    {"Grupos", "FechaEntrada"},    {"Grupos", "FechaSalida"},       {"EntradaAnimales", "Fecha"},
    {"SalidaAnimales", "Fecha"},
};

TEST(GeneradorFinca, CadaEventoCaeEnLaVidaDelAnimalYLosParentescosCuadran)
{
    fincaprueba::FincaAbierta f(generar(14));
    for (const auto& [tabla, fecha] : kEventos) {
        SCOPED_TRACE(tabla + std::string(".") + fecha);
        const QString t = QString::fromLatin1(tabla);
        const QString dia = QStringLiteral("substr(e.%1, 1, 10)").arg(QString::fromLatin1(fecha));
        const QString filas = QStringLiteral("SELECT COUNT(*) FROM %1 e LEFT JOIN Animales a ON a.IDAnimal = e.IDAnimal "
                                             "WHERE e.%2 IS NOT NULL AND ")
                                  .arg(t, QString::fromLatin1(fecha));
        EXPECT_GT(cuenta(f, filas + QStringLiteral("1")), 0);
        EXPECT_EQ(cuenta(f, filas + QStringLiteral("a.IDAnimal IS NULL")), 0);
        EXPECT_EQ(cuenta(f, filas + dia + QStringLiteral(" < substr(a.Nacimiento, 1, 10)")), 0);
        EXPECT_EQ(cuenta(f, filas + QStringLiteral("a.FechaDeSalida IS NOT NULL AND ") + dia +
                                QStringLiteral(" > substr(a.FechaDeSalida, 1, 10)")),
                  0);
        EXPECT_EQ(cuenta(f, filas + dia + QStringLiteral(" > '2024-12-31'")), 0);
        // One row per animal and day: weighings above all, but no table
        // of the generator writes two.
        EXPECT_EQ(cuenta(f, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 e WHERE e.%2 IS NOT NULL "
                                           "GROUP BY e.IDAnimal, %3 HAVING COUNT(*) > 1)")
                                .arg(t, QString::fromLatin1(fecha), dia)),
                  0);
    }
    // Whoever left is in no group any more; the others in one at most.
    EXPECT_EQ(cuenta(f, "SELECT COUNT(*) FROM Grupos g JOIN Animales a ON a.IDAnimal = g.IDAnimal "
                        "WHERE a.FechaDeSalida IS NOT NULL AND g.FechaSalida IS NULL"),
              0);
    EXPECT_EQ(cuenta(f, "SELECT COUNT(*) FROM (SELECT 1 FROM Grupos WHERE FechaSalida IS NULL GROUP BY IDAnimal "
                        "HAVING COUNT(*) > 1)"),
              0);
    EXPECT_GT(cuenta(f, "SELECT COUNT(*) FROM Animales WHERE FechaDeSalida IS NOT NULL"), 0);

    // Parents exist, have the right sex and were born before the offspring
    // (a sire at least by the service).
    const struct {
        const char* columna;
        int sexo;
    } padres[] = {{"IDPadre", 0}, {"IDMadre", 1}};
    for (const auto& p : padres) {
        SCOPED_TRACE(p.columna);
        const QString c = QString::fromLatin1(p.columna);
        EXPECT_GT(cuenta(f, QStringLiteral("SELECT COUNT(*) FROM Animales WHERE %1 > 0").arg(c)), 0);
        EXPECT_EQ(cuenta(f, QStringLiteral("SELECT COUNT(*) FROM Animales h LEFT JOIN Animales p ON p.IDAnimal = h.%1 "
                                           "WHERE h.%1 > 0 AND (p.IDAnimal IS NULL OR (p.Sexo <> 0) <> %2 "
                                           "OR p.Nacimiento >= h.Nacimiento)")
                                .arg(c)
                                .arg(p.sexo)),
                  0);
    }
    EXPECT_EQ(cuenta(f, "SELECT COUNT(*) FROM CaloresServicios s LEFT JOIN Animales t ON t.IDAnimal = s.IDToro "
                        "WHERE s.IDToro > 0 AND (t.IDAnimal IS NULL OR t.Sexo <> 0 OR t.Nacimiento >= s.Fecha)"),
              0);

    // Every calving's offspring exists, is the dam's and was born that day;
    // and every newborn of the farm comes from one calving.
    for (const char* cria : {"IDCria", "IDCria2"}) {
        SCOPED_TRACE(cria);
        const QString c = QString::fromLatin1(cria);
        EXPECT_GT(cuenta(f, QStringLiteral("SELECT COUNT(*) FROM Partos WHERE %1 > 0").arg(c)), 0);
        EXPECT_EQ(cuenta(f, QStringLiteral("SELECT COUNT(*) FROM Partos p LEFT JOIN Animales a ON a.IDAnimal = p.%1 "
                                           "WHERE p.%1 > 0 AND (a.IDAnimal IS NULL OR a.IDMadre <> p.IDAnimal "
                                           "OR substr(a.Nacimiento, 1, 10) <> substr(p.Fecha, 1, 10))")
                                .arg(c)),
                  0);
    }
    EXPECT_EQ(cuenta(f, "SELECT COUNT(*) FROM Animales a WHERE a.IDMadre > 0 AND (SELECT COUNT(*) FROM Partos p "
                        "WHERE a.IDAnimal IN (p.IDCria, p.IDCria2)) <> 1"),
              0);
}

TEST(GeneradorFinca, LaMismaSemillaDaLaMismaFinca)
{
    // Counts and every row of the animals, calvings and weighings.
    const auto huella = [](quint64 semilla) {
        fincaprueba::FincaAbierta f(generar(semilla));
        QStringList h;
        for (const char* sql :
             {"SELECT COUNT(*) || ':' || group_concat(r, ';') FROM (SELECT IDAnimal || '|' || Nombre || '|' || Sexo || '|' || "
              "Nacimiento || '|' || IDPadre || '|' || IDMadre || '|' || ifnull(FechaDeSalida, '') AS r FROM Animales "
              "ORDER BY IDAnimal)",
              "SELECT COUNT(*) || ':' || group_concat(r, ';') FROM (SELECT IDAnimal || '|' || IDParto || '|' || "
              "ifnull(Fecha, '') || '|' || IDCria || '|' || IDCria2 || '|' || ifnull(Peso, '') AS r FROM Partos "
              "ORDER BY IDAnimal, IDParto)",
              "SELECT COUNT(*) || ':' || group_concat(r, ';') FROM (SELECT IDAnimal || '|' || Fecha || '|' || Peso AS r "
              "FROM Pesajes ORDER BY IDAnimal, Fecha)",
              "SELECT (SELECT COUNT(*) FROM ControlLechero) || ':' || (SELECT COUNT(*) FROM CaloresServicios) || ':' || "
              "(SELECT COUNT(*) FROM Grupos) || ':' || (SELECT total(Litros) FROM ControlLechero)"})
            h << f.escalar(QString::fromLatin1(sql)).toString();
        return h;
    };
    const QStringList a = huella(21);
    EXPECT_FALSE(a.contains(QString()));
    EXPECT_EQ(a, huella(21));
    const QStringList otra = huella(22);
    for (int i = 0; i < a.size(); ++i)
        EXPECT_NE(a[i], otra[i]) << i;
}

}  // namespace
