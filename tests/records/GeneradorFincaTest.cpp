// The farm generator run in-process on a small flock: the farm it writes
// must hold together, and the same seed must give the same farm.
#include "GeneradorFinca.h"

#include "records/CAnimal.h"
#include "core/basDatos.h"
#include "support/FincaPrueba.h"

#include <QBuffer>
#include <QCryptographicHash>

#include <algorithm>
#include <utility>
#include <vector>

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
                        "WHERE a.IDAnimal IN (p.IDCria, p.IDCria2, p.IDCria3)) <> 1"),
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

// ---- The 300-animal farm: a steady flock with every event table ----------------------------

class GranjaGenerada : public ::testing::Test {
protected:
    static constexpr int kAnimales = 300;
    static constexpr quint64 kSemilla = 5;

    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
        s_ruta = testenv::newTempDir() + QStringLiteral("/rebanio.fin");
        farmgen::Opciones o;
        o.animales = kAnimales;
        o.semilla = kSemilla;
        o.fin = kFin;
        s_resumen = farmgen::Generar(AppPaths::templateFarmFile(), s_ruta, o);
    }

    void SetUp() override { m_finca = std::make_unique<fincaprueba::FincaAbierta>(s_ruta); }
    void TearDown() override { m_finca.reset(); }

    qint64 n(const QString& sql) const { return m_finca->escalar(sql).toLongLong(); }
    qint64 n(const char* sql) const { return n(QString::fromUtf8(sql)); }

    static inline QString s_ruta;
    static inline farmgen::Resumen s_resumen;
    std::unique_ptr<fincaprueba::FincaAbierta> m_finca;
};

// Rows each part of the farm must have; the last year's births, entries
// and exits are what listings of recent periods read.
TEST_F(GranjaGenerada, CadaTablaTieneFilasYElUltimoAnioSigueVivo)
{
    EXPECT_EQ(s_resumen.animales, kAnimales);
    // The flock; straw sires are the semen ledger's, not animals of the flock.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Animales WHERE EsPajilla = 0"), kAnimales);
    const char* const casos[] = {
        "Partos WHERE IDParto > 0 AND IDObservacion <> 4",
        "Partos WHERE IDObservacion = 4",
        "Abortos",
        "Curativa WHERE IDDiagnostico IN (20, 21)",
        "Curativa WHERE IDDiagnostico = 19",
        "Curativa WHERE IDDiagnostico > 23",
        "CaloresServicios WHERE EsServicio = -1",
        "Palpaciones",
        "Pesajes",
        "CondicionCorporal",
        "ControlLechero",
        "Secado",
        "Destetes",
        "Grupos",
        "PreventivaAplicada",
        "ParamPreventiva",
        "ParamSup",
        "ParamValor WHERE Sexo = -1 AND PorKilo = 0",
        "ParamValor WHERE Sexo = 0 AND PorKilo = 0",
        "ParametrosVarios WHERE Nombre = 'PrecioVentaKgCarne'",
        "Pastoreo WHERE IDPotrero <> 1",
        "Trazabilidad",
        "Lana",
        "ControlMastitis",
        "MedicionUltrasonido",
        "PEscrotal",
        "Fertilidad",
        "RegistroITH",
        "EntradaAnimales WHERE IDMotivoEntrada = 1",
        "EntradaAnimales WHERE IDMotivoEntrada <> 1",
        "Animales WHERE Sexo = 0 AND Rep = -1",
        // Sales and deaths of both sexes.
        "SalidaAnimales s JOIN Animales a USING (IDAnimal) WHERE a.Sexo = -1 AND s.IDMotivoSalida = 1",
        "SalidaAnimales s JOIN Animales a USING (IDAnimal) WHERE a.Sexo = -1 AND s.IDMotivoSalida = 2",
        "SalidaAnimales s JOIN Animales a USING (IDAnimal) WHERE a.Sexo = 0 AND s.IDMotivoSalida = 1",
        "SalidaAnimales s JOIN Animales a USING (IDAnimal) WHERE a.Sexo = 0 AND s.IDMotivoSalida = 2",
        // The last year of the history.
        "Partos WHERE IDParto > 0 AND IDObservacion <> 4 AND Fecha > '2023-12-31'",
        "EntradaAnimales WHERE Fecha > '2023-12-31'",
        "SalidaAnimales WHERE Fecha > '2023-12-31'",
        "Animales WHERE Presente = -1",
    };
    for (const char* c : casos)
        EXPECT_GT(n(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(c)), 0) << c;
    // A steady flock: each year of the history, the last one too, has at
    // least half the births of the busiest year.
    std::vector<qint64> partos;
    for (int anio = 2017; anio <= 2024; ++anio)
        partos.push_back(
            n(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDParto > 0 AND IDObservacion <> 4 AND substr(Fecha, 1, 4) = '%1'")
                  .arg(anio)));
    const qint64 mayor = *std::max_element(partos.begin(), partos.end());
    for (size_t k = 0; k < partos.size(); ++k)
        EXPECT_GE(2 * partos[k], mayor) << 2017 + k;
    // Every animal came in on a known day; the bought ones say from where.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Animales WHERE EsPajilla = 0 AND (FechaIngresoGranja IS NULL OR MotivoDeIngreso IS NULL)"), 0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM Animales a LEFT JOIN EntradaAnimales e USING (IDAnimal) WHERE a.EsPajilla = 0 AND "
                "(e.IDAnimal IS NULL OR substr(e.Fecha, 1, 10) <> substr(a.FechaIngresoGranja, 1, 10) "
                "OR e.IDMotivoEntrada <> a.MotivoDeIngreso)"),
              0);
}

// Each dated event lies within its animal's stay on the farm and within the
// history; where the program keeps one row per animal and day, so does the
// generator.
TEST_F(GranjaGenerada, CadaEventoCaeDentroDeLaEstanciaDelAnimal)
{
    const struct {
        const char* tabla;
        const char* fecha;
        bool unaPorDia;
    } casos[] = {
        {"Pesajes", "Fecha", true},          {"ControlLechero", "Fecha", true},      {"CaloresServicios", "Fecha", true},
        {"Palpaciones", "Fecha", true},      {"Abortos", "Fecha", true},             {"Partos", "Fecha", true},
        {"Secado", "Fecha", true},           {"Destetes", "Fecha", true},            {"CondicionCorporal", "Fecha", true},
        {"Grupos", "FechaEntrada", true},    {"Grupos", "FechaSalida", true},        {"EntradaAnimales", "Fecha", true},
        {"SalidaAnimales", "Fecha", true},   {"Curativa", "Fecha", false},           {"PreventivaAplicada", "Fecha", false},
        {"Pastoreo", "FechaEntrada", true},  {"Pastoreo", "FechaSalida", true},      {"Lana", "Fecha", true},
        {"ControlMastitis", "Fecha", true},  {"MedicionUltrasonido", "Fecha", true},   {"PEscrotal", "Fecha", true},
        {"Fertilidad", "Fecha", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.fecha);
        const QString t = QString::fromLatin1(c.tabla), f = QString::fromLatin1(c.fecha);
        const QString dia = QStringLiteral("substr(e.%1, 1, 10)").arg(f);
        const QString filas = QStringLiteral("SELECT COUNT(*) FROM %1 e LEFT JOIN Animales a ON a.IDAnimal = e.IDAnimal "
                                             "WHERE e.%2 IS NOT NULL AND ")
                                  .arg(t, f);
        EXPECT_GT(n(filas + QStringLiteral("1")), 0);
        EXPECT_EQ(n(filas + QStringLiteral("(a.IDAnimal IS NULL OR %1 < substr(a.FechaIngresoGranja, 1, 10) "
                                           "OR %1 > substr(ifnull(a.FechaDeSalida, '2024-12-31'), 1, 10))")
                                .arg(dia)),
                  0);
        if (c.unaPorDia) {
            EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 e WHERE e.%2 IS NOT NULL "
                                       "GROUP BY e.IDAnimal, %3 HAVING COUNT(*) > 1)")
                            .arg(t, f, dia)),
                      0);
        }
    }
    // Our own traceability row spans the stay exactly.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Animales a LEFT JOIN Trazabilidad t ON t.IDAnimal = a.IDAnimal AND t.NombreBaseDatos IS NOT NULL "
                "WHERE a.EsPajilla = 0 AND (t.IDAnimal IS NULL OR t.FechaEntrada <> a.FechaIngresoGranja "
                "OR ifnull(t.FechaSalida, '') <> ifnull(a.FechaDeSalida, ''))"),
              0);
    // Present means no exit; an exit has its row with the same day and reason.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Animales a LEFT JOIN SalidaAnimales s USING (IDAnimal) WHERE a.EsPajilla = 0 AND "
                "((a.Presente = -1) <> (a.FechaDeSalida IS NULL) OR (a.FechaDeSalida IS NULL) <> (s.IDAnimal IS NULL) "
                "OR s.Fecha <> a.FechaDeSalida OR s.IDMotivoSalida <> a.MotivoSalida OR (a.Vivo = 0) <> (s.IDMotivoSalida = 2))"),
              0);
}

// The paddocks form three levels under the root, every stay lies in one of
// them, each paddock animals use has a closed rectangular outline, and the
// collars have a day of fixes not yet used, some outside every outline.
TEST_F(GranjaGenerada, PotrerosEnTresNivelesConContornosYCollares)
{
    EXPECT_EQ(n("SELECT COUNT(*) FROM Potreros p3 JOIN Potreros p2 ON p2.IDPotrero = p3.IDPotreroPadre "
                "JOIN Potreros p1 ON p1.IDPotrero = p2.IDPotreroPadre WHERE p1.IDPotreroPadre = 0"),
              4);
    EXPECT_EQ(n("SELECT COUNT(*) FROM Pastoreo s LEFT JOIN Potreros p ON p.IDPotrero = s.IDPotrero "
                "WHERE p.IDPotrero IS NULL OR p.Activo = 0"),
              0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM (SELECT DISTINCT IDPotrero FROM Pastoreo) u WHERE "
                "(SELECT COUNT(*) FROM PotreroPoligono v WHERE v.IDPotrero = u.IDPotrero) <> 5"),
              0);
    // The root lists every present animal through the paddock view (straw
    // sires are no animals of the flock and graze nowhere).
    EXPECT_EQ(n("SELECT COUNT(DISTINCT IDAnimal) FROM cns_PastoreoGalpon WHERE FechaSalida IS NULL "
                "AND (IDJaula = 0 OR IDCorral = 0 OR IDGalpon = 0 OR IDGranja = 0)"),
              n("SELECT COUNT(*) FROM Animales WHERE FechaDeSalida IS NULL AND EsPajilla = 0"));
    const qint64 collares = n("SELECT COUNT(*) FROM GraviloImei WHERE TipoDispositivo = 1");
    EXPECT_GT(collares, 0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM GraviloGps WHERE Procesado = 0 AND substr(FechaHora, 1, 10) = '2024-12-31'"),
              collares * 12);
    EXPECT_GT(n("SELECT COUNT(*) FROM GraviloGps WHERE Latitud > 4.4"), 0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM GraviloGps g JOIN Animales a USING (IDAnimal) WHERE a.FechaDeSalida IS NOT NULL"), 0);
}

// One paddock stay and one group at a time; the first stay is paddock 1
// from the day the animal came; whoever left has nothing open.
TEST_F(GranjaGenerada, UnaEstanciaYUnGrupoALaVez)
{
    for (const char* tabla : {"Pastoreo", "Grupos"}) {
        SCOPED_TRACE(tabla);
        const QString t = QString::fromLatin1(tabla);
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM %1 x JOIN %1 y ON y.IDAnimal = x.IDAnimal AND y.rowid <> x.rowid "
                                   "WHERE x.FechaEntrada < ifnull(y.FechaSalida, '9999-12-31') AND y.FechaEntrada < ifnull(x.FechaSalida, '9999-12-31')")
                        .arg(t)),
                  0);
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FechaSalida < FechaEntrada").arg(t)), 0);
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM %1 g JOIN Animales a USING (IDAnimal) "
                                   "WHERE g.FechaSalida IS NULL AND a.FechaDeSalida IS NOT NULL")
                        .arg(t)),
                  0);
    }
    EXPECT_EQ(n("SELECT COUNT(*) FROM Animales a WHERE a.EsPajilla = 0 AND a.FechaDeSalida IS NULL AND "
                "(SELECT COUNT(*) FROM Pastoreo p WHERE p.IDAnimal = a.IDAnimal AND p.FechaSalida IS NULL) <> 1"),
              0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM Animales a WHERE a.EsPajilla = 0 AND NOT EXISTS (SELECT 1 FROM Pastoreo p WHERE p.IDAnimal = a.IDAnimal "
                "AND p.IDPotrero = 1 AND p.FechaEntrada = a.FechaIngresoGranja)"),
              0);
}

// Births as the entry window writes them: after the dam's last service by
// the gestation length, the sire that service's ram; live young with their
// record, entry, paddock, weighing and breed; dead young as the dam's
// treatment rows; abortions with their three rows; calving numbers in turn.
TEST_F(GranjaGenerada, LosPartosSeEscribenComoLaVentanaDeEntrada)
{
    const QString ultimoServicio = QStringLiteral(
        "(SELECT s.%1 FROM CaloresServicios s WHERE s.IDAnimal = p.IDAnimal AND s.EsServicio = -1 AND s.Fecha < p.Fecha "
        "ORDER BY s.Fecha DESC LIMIT 1)");
    const QString nacidos = QStringLiteral("Partos p WHERE p.IDParto > 0 AND p.IDObservacion <> 4");
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM %1 AND NOT (julianday(p.Fecha) - julianday(%2) BETWEEN 147 AND 153)")
                    .arg(nacidos, ultimoServicio.arg(QStringLiteral("Fecha")))),
              0);
    const struct {
        const char* id;
        const char* sexo;
        const char* peso;
    } huecos[] = {{"IDCria", "Sexo", "Peso"}, {"IDCria2", "SexoCria2", "PesoCria2"}, {"IDCria3", "SexoCria3", "PesoCria3"}};
    QStringList muertas20, muertas21;
    for (const auto& h : huecos) {
        SCOPED_TRACE(h.id);
        const QString id = QString::fromLatin1(h.id), sexo = QString::fromLatin1(h.sexo), peso = QString::fromLatin1(h.peso);
        muertas20 << QStringLiteral("(ifnull(p.%1, 0) = 3)").arg(sexo);
        muertas21 << QStringLiteral("(ifnull(p.%1, 0) = 4)").arg(sexo);
        EXPECT_GT(n(QStringLiteral("SELECT COUNT(*) FROM %1 AND p.%2 > 0").arg(nacidos, id)), 0);
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM %1 AND p.%2 > 0 AND NOT EXISTS (SELECT 1 FROM Animales a "
                                   "JOIN EntradaAnimales e ON e.IDAnimal = a.IDAnimal JOIN RazaAnimales r ON r.IDAnimal = a.IDAnimal "
                                   "JOIN Pesajes w ON w.IDAnimal = a.IDAnimal AND w.Fecha = p.Fecha AND w.Peso = p.%4 "
                                   "WHERE a.IDAnimal = p.%2 AND a.IDMadre = p.IDAnimal AND a.Nacimiento = p.Fecha "
                                   "AND a.FechaIngresoGranja = p.Fecha AND a.MotivoDeIngreso = 1 AND a.Sexo = p.%3 "
                                   "AND a.IDPadre = %5 AND e.IDMotivoEntrada = 1 AND e.Origen = 'Nacimiento' "
                                   "AND e.Fecha = p.Fecha AND r.Den1 > 0 "
                                   "AND (a.Sexo = 0) = NOT EXISTS (SELECT 1 FROM Partos z WHERE z.IDAnimal = a.IDAnimal AND z.IDParto = 0))")
                        .arg(nacidos, id, sexo, peso, ultimoServicio.arg(QStringLiteral("IDToro")))),
                  0);
        // A dead young leaves its slot at 0.
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM Partos p WHERE p.%1 IN (3, 4) AND p.%2 <> 0").arg(sexo, id)), 0);
    }
    const QString curativas = QStringLiteral(
        "(SELECT COUNT(*) FROM Curativa c WHERE c.IDAnimal = p.IDAnimal AND c.Fecha = p.Fecha AND c.IDDiagnostico = %1)");
    EXPECT_GT(n(QStringLiteral("SELECT SUM(%1 + %2) FROM %3").arg(muertas20.join(u'+'), muertas21.join(u'+'), nacidos)), 0);
    EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM %1 AND (%2 <> %3 OR %4 <> %5)")
                    .arg(nacidos, muertas20.join(u'+'), curativas.arg(20), muertas21.join(u'+'), curativas.arg(21))),
              0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM Curativa c WHERE c.IDDiagnostico IN (19, 20, 21) AND (c.Tratamiento <> '+' OR NOT EXISTS "
                "(SELECT 1 FROM Partos p WHERE p.IDAnimal = c.IDAnimal AND p.Fecha = c.Fecha))"),
              0);
    // Abortions: the type-4 birth row, the numbered abortion with no sex and
    // diagnosis 19, all on one day.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Partos p WHERE p.IDObservacion = 4 AND (p.IDCria <> 0 OR NOT EXISTS (SELECT 1 FROM Abortos b "
                "WHERE b.IDAnimal = p.IDAnimal AND b.Fecha = p.Fecha AND b.Sexo IS NULL AND b.EdadFeto > 0 AND b.Aborto = (SELECT "
                "COUNT(*) FROM Abortos x WHERE x.IDAnimal = b.IDAnimal AND x.Fecha <= b.Fecha)) OR NOT EXISTS (SELECT 1 FROM "
                "Curativa c WHERE c.IDAnimal = p.IDAnimal AND c.Fecha = p.Fecha AND c.IDDiagnostico = 19))"),
              0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM Abortos b WHERE NOT EXISTS (SELECT 1 FROM Partos p WHERE p.IDAnimal = b.IDAnimal "
                "AND p.Fecha = b.Fecha AND p.IDObservacion = 4)"),
              0);
    // Calving numbers follow each other in time, from the calving-0 row.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Partos p WHERE p.IDParto > 0 AND NOT EXISTS (SELECT 1 FROM Partos q WHERE q.IDAnimal = "
                "p.IDAnimal AND q.IDParto = p.IDParto - 1 AND (q.IDParto = 0 OR q.Fecha < p.Fecha))"),
              0);
    // The dam's type matches her litter.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Partos p WHERE p.IDParto > 0 AND p.IDObservacion <> CASE WHEN p.IDObservacion = 4 THEN 4 "
                "WHEN p.Sexo IS NULL THEN -1 WHEN p.SexoCria2 IS NULL THEN 1 WHEN p.SexoCria3 IS NULL THEN 2 ELSE 8 END"),
              0);
}

// The sires: breeding males, marked, on the farm and old enough on the day
// of the service, never the ewe's own sire.
TEST_F(GranjaGenerada, LosMoruecosEstanMarcadosYEnLaGranja)
{
    EXPECT_EQ(n("SELECT COUNT(*) FROM CaloresServicios s LEFT JOIN Animales t ON t.IDAnimal = s.IDToro "
                "JOIN Animales h ON h.IDAnimal = s.IDAnimal WHERE s.EsServicio = -1 AND (t.IDAnimal IS NULL OR t.Sexo <> 0 "
                "OR t.Rep <> -1 OR s.Fecha < t.FechaIngresoGranja OR s.Fecha > ifnull(t.FechaDeSalida, '9999-12-31') "
                "OR julianday(s.Fecha) - julianday(t.Nacimiento) < 240 OR t.IDAnimal = h.IDPadre)"),
              0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM Animales WHERE Rep = -1 AND Sexo <> 0"), 0);
    // Only breeding rams have their check.
    EXPECT_EQ(n("SELECT COUNT(*) FROM PEscrotal p JOIN Animales a USING (IDAnimal) WHERE a.Rep <> -1"), 0);
}

// Every animal has its own chip, stored as the program formats it, and the
// program finds each animal by it.
TEST_F(GranjaGenerada, CadaAnimalTieneSuChip)
{
    EXPECT_EQ(n("SELECT COUNT(DISTINCT NumeroMicrochip) FROM Animales WHERE EsPajilla = 0"), kAnimales);
    db::Statement st = m_finca->conexion()->prepare(QStringLiteral("SELECT IDAnimal, NumeroMicrochip FROM Animales WHERE EsPajilla = 0"));
    CAnimal buscador;
    int vistos = 0;
    while (st.next()) {
        const QString chip = st.value(1).toString();
        ASSERT_EQ(chip, basDatos::FormatearCodigoChip(chip.simplified().remove(u' ')));
        ASSERT_EQ(chip.size(), 16) << chip.toStdString();
        const auto a = buscador.BuscarAnimalChip(chip, false);
        ASSERT_TRUE(a) << chip.toStdString();
        EXPECT_EQ(a->IDAnimal(), st.value(0).toDouble()) << chip.toStdString();
        ++vistos;
    }
    EXPECT_EQ(vistos, kAnimales);
}

// Pedigrees from the founders: some animal has five generations of
// ancestors, and some ram stands on both the sire's and the dam's side.
TEST_F(GranjaGenerada, GenealogiasProfundasConMoruecosEnAmbasLineas)
{
    const QString ancestros = QStringLiteral(
        "WITH RECURSIVE enlace(hijo, padre) AS (SELECT IDAnimal, IDPadre FROM Animales WHERE IDPadre > 0 "
        "UNION ALL SELECT IDAnimal, IDMadre FROM Animales WHERE IDMadre > 0), "
        "anc(animal, ancestro, lado, nivel) AS (SELECT IDAnimal, IDPadre, 'P', 1 FROM Animales WHERE IDPadre > 0 "
        "UNION ALL SELECT IDAnimal, IDMadre, 'M', 1 FROM Animales WHERE IDMadre > 0 "
        "UNION ALL SELECT anc.animal, enlace.padre, anc.lado, anc.nivel + 1 FROM anc JOIN enlace ON enlace.hijo = anc.ancestro) ");
    EXPECT_GE(n(ancestros + QStringLiteral("SELECT MAX(nivel) FROM anc")), 5);
    EXPECT_GT(n(ancestros + QStringLiteral("SELECT COUNT(*) FROM (SELECT animal FROM anc JOIN Animales t ON t.IDAnimal = anc.ancestro "
                                           "WHERE t.Sexo = 0 GROUP BY animal, ancestro HAVING COUNT(DISTINCT lado) = 2)")),
              0);
    // Parents were born before their young and are of the right sex.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Animales h JOIN Animales p ON p.IDAnimal IN (h.IDPadre, h.IDMadre) "
                "WHERE p.Nacimiento >= h.Nacimiento OR (p.Sexo = -1) <> (p.IDAnimal = h.IDMadre)"),
              0);
}

// Rows of synchronised tables carry their GUID and both stamps.
TEST_F(GranjaGenerada, LasFilasSincronizadasLlevanGuidYSellos)
{
    const std::pair<const char*, const char*> casos[] = {
        {"Animales", "GuidAnimal"},          {"Identificacion", "GuidIdentificacion"},   {"RazaAnimales", "GuidAnimalRaza"},
        {"Partos", "GuidParto"},             {"Abortos", "GuidAborto"},                  {"CaloresServicios", "GuidCalorServicio"},
        {"Palpaciones", "GuidPalpacion"},    {"Pesajes", "GuidPesaje"},                  {"ControlLechero", "GuidControlLechero"},
        {"Secado", "GuidSecado"},            {"Destetes", "GuidDestete"},                {"CondicionCorporal", "GuidCondicionCorporal"},
        {"Grupos", "GuidGrupoAnimal"},       {"SalidaAnimales", "GuidAnimalSalida"},     {"EntradaAnimales", "GuidAnimalEntrada"},
        {"Curativa", "GuidCurativa"},        {"PreventivaAplicada", "GuidPreventivaAplicada"}, {"Pastoreo", "GuidPastoreo"},
        {"Trazabilidad", "GuidTrazabilidad"}, {"Lana", "GuidLana"},                      {"ControlMastitis", "GuidControlMastitis"},
        {"MedicionUltrasonido", "GuidMedicionUltrasonido"}, {"RegistroITH", "GuidRegistroITH"},
        {"ParamPreventiva", "GuidPreventivaParametros"}, {"ListaPreventiva", "GuidListaTratamientoPreventivo"},
        {"Potreros", "GuidListaPotrero"},    {"ListaGrupo", "GuidListaGrupo"},           {"Razas", "GuidListaRaza"},
        {"PEscrotal", "GuidPerimetroEscrotal"}, {"Fertilidad", "GuidMachoFertilidad"},   {"ParametrosVarios", "GuidFincaParametro"},
    };
    for (const auto& [tabla, guid] : casos) {
        SCOPED_TRACE(tabla);
        // Random GUIDs carry a "4" in their third group; the template's
        // seeded rows carry fixed ones with a "5".
        EXPECT_EQ(n(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL OR (%2 NOT LIKE '{________-____-4___-____-____________}' "
                                   "AND %2 NOT LIKE '{________-____-5___-____-____________}') "
                                   "OR Creado IS NULL OR Modificado IS NULL OR Modificado < Creado")
                        .arg(QString::fromLatin1(tabla), QString::fromLatin1(guid))),
                  0);
    }
    // A row that changed after its day says so.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Animales WHERE FechaDeSalida IS NOT NULL AND substr(Modificado, 1, 10) < FechaDeSalida"), 0);
}

// Options the generator cannot honour and an existing file are refused
// before anything is written: a file already there is left as it was.
TEST(GeneradorFinca, RechazaOpcionesNoValidasSinTocarNada)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString dir = testenv::newTempDir();
    const QString existente = dir + QStringLiteral("/existente.fin");
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("de otro");
    }
    const struct {
        const char* como;
        int animales;
        int anios;
        QString ruta;
        long numero;
    } casos[] = {
        {"pocos animales", 9, 8, dir + QStringLiteral("/a.fin"), db::err::kEngine},
        {"sin historia", 100, 0, dir + QStringLiteral("/b.fin"), db::err::kEngine},
        {"archivo existente", 100, 8, existente, db::err::kFileExists},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        farmgen::Opciones o;
        o.animales = c.animales;
        o.anios = c.anios;
        try {
            farmgen::Generar(AppPaths::templateFarmFile(), c.ruta, o);
            ADD_FAILURE() << "no se rechazó";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, c.numero);
        }
    }
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/a.fin")));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/b.fin")));
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("de otro"));
}

// The same seed writes the same rows in every table, keys, GUIDs and stamps
// included; another seed another farm.
TEST(GeneradorFinca, LaMismaSemillaDaElMismoContenido)
{
    const auto huella = [](quint64 semilla) {
        QString error;
        EXPECT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
        const QString ruta = testenv::newTempDir() + QStringLiteral("/generada.fin");
        farmgen::Opciones o;
        o.animales = 150;
        o.semilla = semilla;
        o.fin = kFin;
        farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
        db::OpenOptions lectura;
        lectura.access = db::Access::ReadOnly;
        auto c = db::Connection::open(ruta, ProgramSettings::farmDatabasePassword(), lectura);
        QStringList tablas;
        db::Statement t = c->prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (t.next())
            tablas << t.value(0).toString();
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const QString& tabla : tablas) {
            h.addData(tabla.toUtf8());
            db::Statement st = c->prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteIdentifier(tabla)));
            while (st.next())
                for (int i = 0; i < st.columnCount(); ++i)
                    h.addData((st.value(i).toString() + u'\x1f').toUtf8());
        }
        return h.result().toHex();
    };
    const QByteArray a = huella(33);
    EXPECT_EQ(a, huella(33));
    EXPECT_NE(a, huella(34));
}

// A flock sized by its present animals: that many on the farm on the last
// day, within a few percent, with the records a steady flock of that size
// leaves over the history; the same seed writes the same tables byte for
// byte (the file's name goes into its rows, so both copies share it).
TEST(GeneradorFinca, UnRebanioPorPresentesTieneEsosPresentesYLaMismaSemillaLoRepite)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    constexpr int kPresentes = 300;
    const auto generar = [](farmgen::Resumen& r) {
        const QString ruta = testenv::newTempDir() + QStringLiteral("/rebanio.fin");
        farmgen::Opciones o;
        o.presentes = kPresentes;
        o.animales = 20;  // ignored when sized by present animals
        o.semilla = 9;
        o.fin = kFin;
        r = farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
        QBuffer volcado;
        volcado.open(QIODevice::WriteOnly);
        farmgen::Volcar(ruta, volcado);
        return std::pair{ruta, volcado.data()};
    };
    farmgen::Resumen r;
    const auto [ruta, volcado] = generar(r);
    EXPECT_NEAR(double(r.presentes), kPresentes, 0.03 * kPresentes);
    // Eight years of a steady flock: about five records per present animal.
    EXPECT_GT(r.animales, 3 * kPresentes);
    EXPECT_LT(r.animales, 8 * kPresentes);
    {
        fincaprueba::FincaAbierta f(ruta);
        EXPECT_EQ(cuenta(f, "SELECT COUNT(*) FROM Animales WHERE Presente <> 0 AND EsPajilla = 0"), r.presentes);
        EXPECT_EQ(cuenta(f, "SELECT COUNT(*) FROM Animales WHERE EsPajilla = 0"), r.animales);
        EXPECT_GT(cuenta(f, "SELECT COUNT(*) FROM Partos WHERE Fecha > '2024-06-30'"), 0);
    }
    EXPECT_TRUE(volcado.contains("## Animales\n"));
    farmgen::Resumen otro;
    const QByteArray otroVolcado = generar(otro).second;
    EXPECT_EQ(otro.presentes, r.presentes);
    EXPECT_TRUE(otroVolcado == volcado) << "los volcados difieren";

    farmgen::Opciones pocos;
    pocos.presentes = 9;
    EXPECT_THROW(farmgen::Generar(AppPaths::templateFarmFile(), testenv::newTempDir() + QStringLiteral("/pocos.fin"), pocos),
                 db::Error);
}

}  // namespace
