// Look-ups of basFunciones and the ribbon's battery icons over a real farm
// file made from the template.
#include "support/FincaPrueba.h"

#include "core/DialogService.h"
#include "core/basFuncionesConsultas.h"

using fincaprueba::FincaAbierta;

namespace {

// Puts scripted dialogs in place of the real ones for each test. dialogos has to be declared
// before m_guard: members are built in that order and destroyed in reverse, so the service
// outlives the guard that points to it.
class Consultas : public ::testing::Test {
protected:
    Consultas() : m_guard(&dialogos) {}
    Dialogos::ScriptedDialogService dialogos;

private:
    Dialogos::ServicioInstalado m_guard;
};

TEST_F(Consultas, LookUpsByIdAndByTextBindTheTypedValue)
{
    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (7, 'Vacuna O''Brien'), "
                                  "(8, 'Ñame Ácido')"));
    using namespace basFunciones;
    EXPECT_EQ(HallarDescripcionPorId("Descripcion", "ListaElementos", "IDElemento", 7), QStringLiteral("Vacuna O'Brien"));
    EXPECT_EQ(HallarDescripcionPorId("Descripcion", "ListaElementos", "IDElemento", 99), QString());
    EXPECT_EQ(ObtenerDescripcion("ListaElementos", "Descripcion", "IDElemento", 8), QStringLiteral("Ñame Ácido"));

    struct Caso { const char* texto; long id; };
    // An id of -1 stands for not found. Case is ignored, also for Ñ and Á, but accents count, so
    // name acido does not match Ñame Ácido. The last text holds SQL quotes: bound as a value, it
    // is compared as it stands and matches no row, where pasted into the query it would match them
    // all.
    for (const Caso c : {Caso{"vacuna o'brien", 7}, Caso{"ÑAME ÁCIDO", 8}, Caso{"name acido", -1}, Caso{"x' OR '1'='1", -1}}) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(HallarIdTipoAdo("IDElemento", "ListaElementos", "Descripcion", t), c.id) << c.texto;
        EXPECT_EQ(HallarIdTipoDao("IDElemento", "ListaElementos", "Descripcion", t), c.id) << c.texto;
        // This look-up reports a miss as 0, not as -1.
        EXPECT_EQ(HallarIdPorTexto("ListaElementos", "IDElemento", "Descripcion", t, 0), c.id < 0 ? 0 : c.id) << c.texto;
    }
    EXPECT_EQ(HallarTextoPorId("ListaElementos", "IDElemento", "Descripcion", 8, 1), QStringLiteral("Ñame Ácido"));
    EXPECT_EQ(HallarTextoPorId("ListaElementos", "IDElemento", "Descripcion", 9, 0), QString());

    EXPECT_EQ(fnObtenerCampoTablaSeparado("ListaElementos", "Descripcion", "IDElemento > 6", "IDElemento DESC"),
              (QStringList{QStringLiteral("Ñame Ácido"), QStringLiteral("Vacuna O'Brien")}));
    // No matching row gives a list with one empty text, not an empty list, so code that takes the
    // first element still finds one.
    EXPECT_EQ(fnObtenerCampoTablaSeparado("ListaElementos", "Descripcion", "IDElemento > 100", ""), QStringList{QString()});
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(Consultas, SexAndColumnsSharedWithTheBackupTable)
{
    FincaAbierta finca;
    // Sexo 0 reads as true and -1 as false. NULL and an animal that does not exist also give
    // false, so false alone does not prove that the animal is there.
    finca.ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo) VALUES (1, 'Toro', 0), (2, 'Oveja', -1), (3, 'Nadie', NULL)"));
    EXPECT_TRUE(basFunciones::ObtenerSexoAnimal(1));
    EXPECT_FALSE(basFunciones::ObtenerSexoAnimal(2));
    EXPECT_FALSE(basFunciones::ObtenerSexoAnimal(3));
    EXPECT_FALSE(basFunciones::ObtenerSexoAnimal(404));

    // A and D are in both tables. B is missing from the backup, Z from the main table, and c
    // against C differs in case, which is enough to leave it out. The result follows the main
    // table's order and starts with a space.
    finca.ejecutar(QStringLiteral("CREATE TABLE Prueba (A INTEGER, B TEXT, c TEXT, D TEXT)"));
    finca.ejecutar(QStringLiteral("CREATE TABLE Prueba_bkp (D TEXT, C TEXT, A INTEGER, Z TEXT)"));
    EXPECT_EQ(basFunciones::ObtenerCamposTablaCoincidentesConBackup(QStringLiteral("Prueba")), QStringLiteral(" A, D"));
    finca.ejecutar(QStringLiteral("CREATE TABLE Sola (X TEXT)"));
    finca.ejecutar(QStringLiteral("CREATE TABLE Sola_bkp (Y TEXT)"));
    EXPECT_EQ(basFunciones::ObtenerCamposTablaCoincidentesConBackup(QStringLiteral("Sola")), QString());
}

// Animals: id, present, collar registered (type 1). Fixes and heat events by
// insertion order; the latest row of each animal is the one that counts.
struct CasoBateria {
    // Becomes the end of the test's name, so it must be made of letters, digits and underscores
    // and differ from the other cases.
    const char* nombre;
    const char* gps;      // "animal:level,..." in insertion order
    const char* celos;    // "male:text,..."
    int collar;
    int arnes;
    const char* iconoCollar;
    const char* iconoArnes;
};

class Baterias : public Consultas, public ::testing::WithParamInterface<CasoBateria> {};

TEST_P(Baterias, LowestLatestLevelOfPresentAnimalsWithARegisteredDevice)
{
    const CasoBateria c = GetParam();
    FincaAbierta finca;
    // 1 and 2 present with a collar; 3 gone; 4 present with a type-2 device.
    finca.ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Presente) VALUES "
                                  "(1, 'A', -1), (2, 'B', -1), (3, 'C', 0), (4, 'D', -1)"));
    finca.ejecutar(QStringLiteral("INSERT INTO GraviloImei (IDGraviloImei, IDAnimal, Imei, TipoDispositivo) VALUES "
                                  "(1, 1, '1', 1), (2, 2, '2', 1), (3, 3, '3', 1), (4, 4, '4', 2)"));
    // Turns "1:35,2:18" into (1, 35) and (2, 18). The level stays text, so the spaces in "1: 99.5
    // " reach GraviloCelos as written. An empty text gives no pairs and so no rows.
    auto pares = [](const char* texto) {
        QList<QPair<int, QString>> r;
        for (const QString& p : QString::fromLatin1(texto).split(u',', Qt::SkipEmptyParts))
            r.append({p.section(u':', 0, 0).toInt(), p.section(u':', 1)});
        return r;
    };
    // Each later fix gets an earlier minute, 10:59 and then 10:58, so a query that sorted by
    // FechaHora would pick the wrong row.
    int minuto = 0;
    for (const auto& [animal, nivel] : pares(c.gps))
        // Later fixes may carry an earlier time: the insertion order counts.
        finca.ejecutar(QStringLiteral("INSERT INTO GraviloGps (IDAnimal, Bateria, FechaHora) VALUES (?, ?, ?)"),
                       {animal, nivel.toDouble(), QStringLiteral("2024-05-01 10:%1:00").arg(59 - minuto++, 2, 10, QLatin1Char('0'))});
    for (const auto& [macho, nivel] : pares(c.celos))
        finca.ejecutar(QStringLiteral("INSERT INTO GraviloCelos (IDToro, IDHembra, TransmisorBateria) VALUES (?, 9, ?)"),
                       {macho, nivel});
    EXPECT_EQ(basFunciones::NivelBateriaCollarMasBajo(), c.collar);
    EXPECT_EQ(basFunciones::NivelBateriaArnesMasBajo(), c.arnes);
    EXPECT_EQ(basFunciones::ObtenerIconoBateriaCollar(), QString::fromLatin1(c.iconoCollar));
    EXPECT_EQ(basFunciones::ObtenerIconoBateriaArnes(), QString::fromLatin1(c.iconoArnes));
}

INSTANTIATE_TEST_SUITE_P(
    Consultas, Baterias,
    ::testing::Values(
        CasoBateria{"nada", "", "", 100, 240, "BateriaGpsGreen.png", "BateriaArnesGreen.png"},
        CasoBateria{"minimo", "1:35,2:18", "1:85,2:120", 18, 85, "BateriaGpsRed.png", "BateriaArnesRed.png"},
        CasoBateria{"solo_el_ultimo", "1:5,1:35,2:40", "1:20,1:150", 35, 150, "BateriaGpsGreen.png",
                    "BateriaArnesGreen.png"},
        CasoBateria{"ausente_y_otro_tipo", "3:1,4:2,1:60", "3:1,4:2", 60, 240, "BateriaGpsGreen.png",
                    "BateriaArnesGreen.png"},
        CasoBateria{"mitad_al_par", "1:19.5,2:80", "1: 99.5 ", 20, 100, "BateriaGpsGreen.png",
                    "BateriaArnesGreen.png"},
        CasoBateria{"umbral", "1:19.4", "2:98.5", 19, 98, "BateriaGpsRed.png", "BateriaArnesRed.png"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Baterias, NoFarmIsFullAndABadReadingIsTheRecordsToReport)
{
    // Read before FincaAbierta exists, so no farm is open: both icons come out as full, without an
    // error.
    EXPECT_EQ(basFunciones::ObtenerIconoBateriaCollar(), QStringLiteral("BateriaGpsGreen.png"));
    EXPECT_EQ(basFunciones::ObtenerIconoBateriaArnes(), QStringLiteral("BateriaArnesGreen.png"));

    FincaAbierta finca;
    finca.ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Presente) VALUES (1, 'A', -1)"));
    finca.ejecutar(QStringLiteral("INSERT INTO GraviloImei (IDAnimal, Imei, TipoDispositivo) VALUES (1, '1', 1)"));
    // A level that is no number is a type mismatch, which the handler passes
    // over silently: the read counts as none.
    finca.ejecutar(QStringLiteral("INSERT INTO GraviloCelos (IDToro, TransmisorBateria) VALUES (1, 'baja')"));
    EXPECT_EQ(basFunciones::NivelBateriaArnesMasBajo(), 240);
    EXPECT_EQ(basFunciones::ObtenerIconoBateriaArnes(), QStringLiteral("BateriaArnesGreen.png"));
    EXPECT_TRUE(dialogos.mensajes().empty());
    // A level beyond 16 bits overflows: recorded under the record's read and
    // asked; retrying reads again, leaving or going on counts as none.
    finca.ejecutar(QStringLiteral("INSERT INTO GraviloCelos (IDToro, TransmisorBateria) VALUES (1, '70000')"));
    finca.ejecutar(QStringLiteral("INSERT INTO GraviloGps (IDAnimal, Bateria) VALUES (1, 70000)"));
    // The first call uses both answers: retrying reads the same 70000 again, overflows again, and
    // the second box is answered with abort, which yields 240 like no reading at all.
    dialogos.encolarRespuesta(Dialogos::vbRetry);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_EQ(basFunciones::NivelBateriaArnesMasBajo(), 240);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_EQ(basFunciones::ObtenerIconoBateriaArnes(), QStringLiteral("BateriaArnesGreen.png"));
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_EQ(basFunciones::ObtenerIconoBateriaCollar(), QStringLiteral("BateriaGpsGreen.png"));
    EXPECT_EQ(dialogos.mensajes().size(), 4u);
    const auto registros = [&finca](const char* modulo) {
        return finca
            .escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'ObtenerNivelBateriaMasBajo' "
                                    "AND Objeto = ? AND Paso = 1"),
                     {QString::fromLatin1(modulo)})
            .toInt();
    };
    // One row per failed read: two from the retried call and one from the icon. With the single
    // collar read that makes the four boxes counted above.
    EXPECT_EQ(registros("CGRAVILOCELOS"), 3);
    EXPECT_EQ(registros("CGRAVILOGPS"), 1);
    // The failure is dealt with inside the read, so nothing is logged under this name.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'ObtenerIconoBateriaGPS'")).toInt(), 0);
}

TEST_F(Consultas, InsertarPreventivaStampsTheNewRow)
{
    FincaAbierta finca;
    ASSERT_TRUE(basDatos::InsertarPreventiva(QStringLiteral("Desparasitación 'otoño'")));
    // Exactly one row: the text is stored whole, quotes included, and both stamps are filled
    // although the caller passes neither.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = ? "
                                           "AND GuidListaTratamientoPreventivo IS NOT NULL AND Creado IS NOT NULL"),
                            {QStringLiteral("Desparasitación 'otoño'")})
                  .toInt(),
              1);
}

}  // namespace
