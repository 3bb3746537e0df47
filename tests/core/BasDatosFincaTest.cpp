// The database procedures of basDatos on a real farm file.

#include "support/FincaPrueba.h"
#include "QtPrinters.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
#include "core/basFuncionesDatos.h"
#include "core/AtraparErrores.h"
#include "core/db/Connection.h"

using fincaprueba::FincaAbierta;

namespace {

// Holds the program's clock at 9:00 on the given day for as long as the object lives. The
// destructor releases it even when a failed assertion leaves the test early, so later tests do not
// inherit the date.
class RelojFijo {
public:
    explicit RelojFijo(const QDate& d) { Reloj::Fijar(QDateTime(d, QTime(9, 0))); }
    ~RelojFijo() { Reloj::Liberar(); }
};

TEST(BasDatos, ExpectedCalvingUsesTheGestationSetting)
{
    FincaAbierta finca;
    Dialogos::ScriptedDialogService dialogos;
    // The missing setting is reported through the dialog service; the scripted one takes the
    // report, so no real box waits for a click.
    Dialogos::ServicioInstalado guard(&dialogos);
    finca.ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    // The row was changed by plain SQL, behind the back of the shared settings object. Releasing
    // that object makes the next call work from what the file holds now; the same goes for the
    // insert below.
    CParametrosVarios::LiberarInstancia();
    EXPECT_FALSE(basDatos::CalculaFechaParto(QDate(2024, 3, 1), 30).isValid());  // no setting: reported
    finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150')"));
    CParametrosVarios::LiberarInstancia();
    // The second argument is the days already gone: 150 - 30 leaves 120, so 1 March gives 29 June
    // 2024.
    EXPECT_EQ(basDatos::CalculaFechaParto(QDate(2024, 3, 1), 30), QDate(2024, 3, 1).addDays(120));
}

TEST(BasDatos, SpeedDefaultIsStoredInTheOneRowOfItsKey)
{
    FincaAbierta finca;
    // This call also leaves a row for the sensor behind, which the count of 2 and the UPDATE
    // statements further down rely on.
    EXPECT_EQ(basDatos::LeerVelocidadSensor(), 9600);
    // A stored 0 counts as not set: the call returns 9600 and overwrites the value in this row
    // instead of adding a second one.
    finca.ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('VelocidadBascula', '0')"));
    EXPECT_EQ(basDatos::LeerVelocidadBascula(), 9600);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ParametrosVarios WHERE Nombre LIKE 'Velocidad%'")).toInt(), 2);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'VelocidadBascula'")).toString(),
              QStringLiteral("9600"));
    finca.ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '4800' WHERE Nombre = 'VelocidadSensor'"));
    EXPECT_EQ(basDatos::LeerVelocidadSensor(), 4800);
    finca.ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = 'rápida' WHERE Nombre = 'VelocidadSensor'"));
    // Text that is no number raises an error, unlike a missing row or a 0, which get the default.
    EXPECT_THROW(basDatos::LeerVelocidadSensor(), db::Error);

    // A whole number as the port takes it (halves to even); blanks alone are
    // no number, under both rules.
    const struct {
        const char* guardada;
        long velocidad;  // 0: no number
    } casos[] = {{"9601.5", 9602}, {"9600.5", 9600}, {"4800.6", 4801}, {" 4800 ", 4800}, {"   ", 0}};
    // Both rules must agree on these values; they are neither missing nor zero, so the default
    // does not come into play, not even for the blanks.
    for (const auto regla : {basDatos::VelocidadFaltante::NoPositiva, basDatos::VelocidadFaltante::VaciaOCero})
        for (const auto& k : casos) {
            finca.ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = ? WHERE Nombre = 'VelocidadSensor'"),
                           {QString::fromLatin1(k.guardada)});
            if (k.velocidad == 0) {
                EXPECT_THROW(basDatos::LeerVelocidadSensor(regla), db::Error) << k.guardada;
            } else {
                EXPECT_EQ(basDatos::LeerVelocidadSensor(regla), k.velocidad) << k.guardada;
            }
            // Reading does not write the rounded number back: "9601.5" is used as 9602 but remains
            // "9601.5" in the row.
            EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'VelocidadSensor'"))
                          .toString(),
                      QString::fromLatin1(k.guardada))
                << "the setting stays as stored";
        }
}

TEST(BasDatos, AnimalsOnTheFarmToday)
{
    // The count depends on today's date, and the entries and exits below are laid out around 1
    // June.
    RelojFijo hoy(QDate(2024, 6, 1));
    FincaAbierta finca;
    // Animal 2 is left out for its EsPajilla of -1, whereas the NULL of animal 7 reads as not set
    // and is counted.
    finca.ejecutar(QStringLiteral(
        "INSERT INTO Animales (IDAnimal, Nombre, EsPajilla) VALUES (1, 'dentro', 0), (2, 'pajilla', -1), (3, 'salió', 0), "
        "(4, 'sale hoy', 0), (5, 'llega mañana', 0), (6, 'sin entrada', 0), (7, 'nula', NULL);"));
    // Animal 5 enters only tomorrow and 6 has no entry, so neither counts. Animal 7 came today
    // with a time of day, which must not push it past today.
    finca.ejecutar(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (1, '2024-01-01'), (2, '2024-01-01'), "
                                  "(3, '2024-01-01'), (4, '2024-01-01'), (5, '2024-06-02'), (7, '2024-06-01 08:00:00')"));
    // An exit takes effect the day after its date: 3 left yesterday and is out, 4 leaves today and
    // is still in.
    finca.ejecutar(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha) VALUES (3, '2024-05-31'), (4, '2024-06-01')"));
    EXPECT_EQ(basDatos::ContarAnimalesEnFinca(), QStringLiteral("3"));  // 1, 4 and 7
}


TEST(BasDatos, MultiFarmAddressComesFromTheTemplateOrTheDefault)
{
    QString error;
    // The template has to be in the program folder before it can be read here and written below.
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error));
    basDatos::CargarURLMultifinca();
    EXPECT_TRUE(basDatos::URLMultifinca().endsWith(QStringLiteral("/multifinca/carga")));
    {
        auto c = db::Connection::open(AppPaths::templateFarmFile(), ProgramSettings::farmDatabasePassword());
        c->execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('URLMultifinca', 'https://ejemplo.test/multifinca/carga')"));
        c->close();
    }
    // The address is held from the last load, so a change in the template needs a new load to
    // show.
    basDatos::CargarURLMultifinca();
    EXPECT_EQ(basDatos::URLMultifinca(), QStringLiteral("https://ejemplo.test/multifinca/carga"));
}

}  // namespace

namespace {

// A failure reported inside a save's transaction keeps its log row whether
// the save then commits or rolls back; the row goes in once the
// transaction has ended, never inside it.
TEST(BasDatos, TheErrorLogRowOutlivesTheRollbackOfTheSaveAroundIt)
{
    FincaAbierta finca;
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    const auto filas = [&finca](const char* procedimiento) {
        return finca.contar(QStringLiteral("RegistroErrores"), QStringLiteral("Procedimiento = ?"),
                            {QString::fromLatin1(procedimiento)});
    };
    // The rollback round goes first: it expects no 'Pardo' row, and a committed one from the other
    // round would still be there.
    for (const bool confirmar : {false, true}) {
        const char* procedimiento = confirmar ? "GuardarConfirmado" : "GuardarDeshecho";
        {
            // Without a commit, leaving the scope rolls the transaction back, which is how the
            // first round undoes the save.
            db::Transaction t(finca.conexion());
            finca.ejecutar(QStringLiteral("INSERT INTO Color (Nombre) VALUES ('Pardo')"));
            dialogos.encolarRespuesta(Dialogos::vbAbort);
            AtraparErrores(QString::fromLatin1(procedimiento), QStringLiteral("frmPrueba"),
                           [] { throw db::Error(3044, QStringLiteral("Ruta no válida")); }, 2);
            EXPECT_EQ(filas(procedimiento), 0) << "written inside the transaction";
            if (confirmar)
                t.commit();
        }
        // Checked after the closing brace because the log row is written only when the transaction
        // ends. The Color count then proves that the save itself was undone or kept.
        EXPECT_EQ(filas(procedimiento), 1) << procedimiento;
        EXPECT_EQ(finca.contar(QStringLiteral("Color"), QStringLiteral("Nombre = 'Pardo'")), confirmar ? 1 : 0);
    }
    // Outside a transaction the row goes in at once.
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    AtraparErrores(QStringLiteral("FueraDeTransaccion"), QStringLiteral("frmPrueba"),
                   [] { throw db::Error(3044, QStringLiteral("Ruta no válida")); });
    EXPECT_EQ(filas("FueraDeTransaccion"), 1);
}

}  // namespace
