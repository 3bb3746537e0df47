// The database procedures of basDatos on a real farm file.

#include "support/FincaPrueba.h"
#include "QtPrinters.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
#include "core/basFuncionesDatos.h"

using fincaprueba::FincaAbierta;

namespace {

class RelojFijo {
public:
    explicit RelojFijo(const QDate& d) { Reloj::Fijar(QDateTime(d, QTime(9, 0))); }
    ~RelojFijo() { Reloj::Liberar(); }
};

struct CasoRaza {
    const char* nombre;
    long padre;
    long madre;
    const char* esperado;
};

class RazaCria : public ::testing::TestWithParam<CasoRaza> {};

TEST_P(RazaCria, CompositionTextAndRowFollowSireAndDam)
{
    const CasoRaza c = GetParam();
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (2, 'Lacaune'), (3, 'Manchega')"));
    finca.ejecutar(QStringLiteral(
        "INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, Num3, Den3, IDRaza4, Num4, Den4) VALUES "
        "(10, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0),"   // pure Lacaune
        "(11, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0),"   // pure Manchega
        "(12, 2, 1, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0)"));  // half and half
    EXPECT_EQ(basDatos::CalcularRazaCria(50, c.padre, c.madre), QString::fromUtf8(c.esperado));
    EXPECT_EQ(basDatos::strRazaAnimal, QString::fromUtf8(c.esperado));
    const int filas = finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RazaAnimales WHERE IDAnimal = 50")).toInt();
    EXPECT_EQ(filas, c.padre == -1 || c.madre == -1 ? 0 : 1);
    // Again: the row is updated, never doubled.
    basDatos::CalcularRazaCria(50, c.padre, c.madre);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RazaAnimales WHERE IDAnimal = 50")).toInt(), filas);
}

INSTANTIATE_TEST_SUITE_P(BasDatos, RazaCria,
                         ::testing::Values(CasoRaza{"cruce", 10, 11, "50% Lacaune 50% Manchega "},
                                           CasoRaza{"retrocruce", 10, 12, "75% Lacaune 25% Manchega "},
                                           CasoRaza{"padreSinRaza", 99, 11, "100% Manchega "},
                                           CasoRaza{"padreDesconocido", -1, 11, ""},
                                           CasoRaza{"madreDesconocida", 10, -1, ""}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(BasDatos, LastCalvingOnOrBeforeTheDateAndItsNumber)
{
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("INSERT INTO Partos (IDParto, IDAnimal, Fecha) VALUES (0, 5, NULL), (1, 5, '2022-03-01'), "
                                  "(2, 5, '2023-04-10 07:30:00'), (3, 5, '2024-05-20'), (1, 6, '2023-01-01')"));
    struct Caso { QDate fecha; QDate esperado; int numero; };
    for (const Caso& c : {Caso{QDate(2023, 4, 10), QDate(2023, 4, 10), 2}, Caso{QDate(2024, 1, 1), QDate(2023, 4, 10), 2},
                          Caso{QDate(2024, 5, 20), QDate(2024, 5, 20), 3}, Caso{QDate(2021, 1, 1), basFunciones::FechaCero(), 0}}) {
        EXPECT_EQ(basDatos::FechaUltimoParto(5, c.fecha), c.esperado) << c.fecha.toString().toStdString();
        EXPECT_EQ(basDatos::IDUltimoParto, c.numero);
    }
}

TEST(BasDatos, ExpectedCalvingUsesTheGestationSetting)
{
    FincaAbierta finca;
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    EXPECT_FALSE(basDatos::CalculaFechaParto(QDate(2024, 3, 1), 30).isValid());  // no setting: reported
    finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150')"));
    CParametrosVarios::LiberarInstancia();
    EXPECT_EQ(basDatos::CalculaFechaParto(QDate(2024, 3, 1), 30), QDate(2024, 3, 1).addDays(120));
}

TEST(BasDatos, SpeedDefaultIsStoredInTheOneRowOfItsKey)
{
    FincaAbierta finca;
    EXPECT_EQ(basDatos::LeerVelocidadSensor(), 9600);
    finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('VelocidadBascula', '0')"));
    EXPECT_EQ(basDatos::LeerVelocidadBascula(), 9600);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ParametrosVarios WHERE Nombre LIKE 'Velocidad%'")).toInt(), 2);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'VelocidadBascula'")).toString(),
              QStringLiteral("9600"));
    finca.ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '4800' WHERE Nombre = 'VelocidadSensor'"));
    EXPECT_EQ(basDatos::LeerVelocidadSensor(), 4800);
    finca.ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = 'rápida' WHERE Nombre = 'VelocidadSensor'"));
    EXPECT_THROW(basDatos::LeerVelocidadSensor(), db::Error);
}

TEST(BasDatos, AnimalsOnTheFarmToday)
{
    RelojFijo hoy(QDate(2024, 6, 1));
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral(
        "INSERT INTO Animales (IDAnimal, Nombre, EsPajilla) VALUES (1, 'dentro', 0), (2, 'pajilla', -1), (3, 'salió', 0), "
        "(4, 'sale hoy', 0), (5, 'llega mañana', 0), (6, 'sin entrada', 0), (7, 'nula', NULL);"));
    finca.ejecutar(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (1, '2024-01-01'), (2, '2024-01-01'), "
                                  "(3, '2024-01-01'), (4, '2024-01-01'), (5, '2024-06-02'), (7, '2024-06-01 08:00:00')"));
    finca.ejecutar(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha) VALUES (3, '2024-05-31'), (4, '2024-06-01')"));
    EXPECT_EQ(basDatos::ContarAnimalesEnFinca(), QStringLiteral("3"));  // 1, 4 and 7
}

TEST(BasDatos, EmbryonicLossWritesBothRowsAndTransferDeletionLeavesTombstones)
{
    FincaAbierta finca;
    ASSERT_TRUE(basDatos::CreaReabsorcionEmbrionaria(8, 40, QDate(2024, 2, 2)));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM Curativa WHERE IDAnimal = 8 AND IDDiagnostico = 23 AND Tratamiento = '+'")).toInt(), 1);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT IDHallazgoUtero FROM Palpaciones WHERE IDAnimal = 8 AND DiasGestacion = 0")).toInt(), 44);

    finca.ejecutar(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha) VALUES (8, '2024-01-01'), (8, '2024-01-15'), (9, '2024-01-01')"));
    ASSERT_TRUE(basDatos::EliminarTransferenciaEmbrion(8));
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM TransferenciaEmbriones")).toInt(), 1);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla = 'TransferenciaEmbriones'")).toInt(), 2);
}

TEST(BasDatos, MultiFarmAddressComesFromTheTemplateOrTheDefault)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error));
    basDatos::CargarURLMultifinca();
    EXPECT_TRUE(basDatos::URLMultifinca().endsWith(QStringLiteral("/multifinca/carga")));
    {
        auto c = db::Connection::open(AppPaths::templateFarmFile(), ProgramSettings::farmDatabasePassword());
        c->execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('URLMultifinca', 'https://ejemplo.test/multifinca/carga')"));
        c->close();
    }
    basDatos::CargarURLMultifinca();
    EXPECT_EQ(basDatos::URLMultifinca(), QStringLiteral("https://ejemplo.test/multifinca/carga"));
}

}  // namespace
