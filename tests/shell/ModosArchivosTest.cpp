// Every file and folder the program makes is its user's alone (files 0600,
// folders 0700), on a machine whose umask would give others reading: one
// table, one row per operation, the modes right after it.
#include "support/FincaPrueba.h"

#include "capture/import/CargaElectronica.h"
#include "core/ControlErrores.h"
#include "core/RegTool.h"
#include "farmfile/ActualizadorFinca.h"
#include "shell/AperturaFinca.h"
#include "shell/CopiasSeguridad.h"
#include "shell/ExportarRegistroErrores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Returns the permission bits alone: the mask strips the file type, so a regular file's 0100600
// reads as 0600. A path that cannot be read gives 0, which equals no mode in the table, so a file
// that was never made fails its row instead of passing unseen.
unsigned modo(const QString& ruta)
{
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A path and the mode it must have.
using Esperado = std::vector<std::pair<QString, unsigned>>;

// An environment variable set for one row only.
class Variable {
public:
    // The old value is taken in the initialiser list, before the body overwrites it. Only the
    // pointer to the name is kept, so the name must outlive the object, as a literal does.
    Variable(const char* nombre, const QString& valor) : m_nombre(nombre), m_antes(qgetenv(nombre))
    {
        qputenv(nombre, valor.toUtf8());
    }
    ~Variable() { qputenv(m_nombre, m_antes); }

private:
    const char* m_nombre;
    QByteArray m_antes;
};

// A farm made by others' rules: readable by everybody, as a copy from a
// stick or an older build leaves it.
QString granjaAbierta(const QString& nombre)
{
    const QString ruta = fincaprueba::copiarPlantilla(nombre);
    // 0644 set by hand, so a 0600 found later on this file can only come from the operation under
    // test.
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return ruta;
}

// `hacer` runs the operation and returns what to check; the modes are read after it has returned,
// when its locals are already gone.
struct Operacion {
    const char* nombre;
    std::function<Esperado()> hacer;
};

// Found by GoogleTest through the argument's namespace; a failing row then prints its name rather
// than the raw bytes of the struct.
void PrintTo(const Operacion& o, std::ostream* os) { *os << o.nombre; }

// The lambdas run inside the test body, after SetUp has seeded the folder and set the umask, not
// when the table is built. They return a value, so they use EXPECT: a failing ASSERT would need a
// plain `return;`.
const Operacion kOperaciones[] = {
    {"carpeta_del_programa",
     [] {
         const QString carpeta = testenv::newTempDir() + QStringLiteral("/veskarol");
         Variable home("VESKAROL_HOME", carpeta);
         QString error;
         EXPECT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
         // The paths are worked out while `home` is still in force; the strings stay good after
         // the variable is put back.
         return Esperado{{carpeta, 0700}, {AppPaths::backupFolder(), 0700}, {AppPaths::templateFarmFile(), 0600}};
     }},
    {"crear",
     [] {
         const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Nueva.fin"));
         EXPECT_TRUE(AperturaFinca::CopiarPlantilla(ruta));
         return Esperado{{ruta, 0600}};
     }},
    {"abrir",
     [] {
         const QString ruta = granjaAbierta(QStringLiteral("Abierta.fin"));
         // The farm is left open on return: its side files must still be there when the modes are
         // read. TearDown closes it.
         const auto r = AperturaFinca::AbrirBaseDatos(ruta);
         EXPECT_TRUE(r.ok) << r.descripcion.toStdString();
         // The engine's files beside it, as they are while the farm is open.
         return Esperado{{ruta, 0600}, {ruta + QStringLiteral("-wal"), 0600}, {ruta + QStringLiteral("-shm"), 0600}};
     }},
    {"copias",
     [] {
         const QString ruta = granjaAbierta(QStringLiteral("Copiada.fin"));
         QDir().mkpath(AppPaths::backupFolder());
         // An existing folder loosened to 0755, so this row asks for tightening and not just for
         // careful creation.
         QFile::setPermissions(AppPaths::backupFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                              | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                              | QFile::ExeOther);
         const auto r = AperturaFinca::AbrirBaseDatos(ruta);
         EXPECT_TRUE(r.ok) << r.descripcion.toStdString();
         // Clears any automatic copy already there, so that the one measured comes from the next
         // call.
         QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
         EXPECT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta));
         const QString externa = fincaprueba::nuevaRuta(QStringLiteral("Externa.fin"));
         CopiasSeguridad::CopiarFincaAbierta(externa);
         return Esperado{{AppPaths::backupFolder(), 0700}, {CopiasSeguridad::rutaCopiaAutomatica(ruta), 0600},
                         {externa, 0600}};
     }},
    {"exportar_registro_de_errores",
     [] {
         const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Errores.fin"));
         auto c = fincaprueba::abrir(ruta);
         c->execute(QStringLiteral("INSERT INTO RegistroErrores (Numero, Descripcion) VALUES (3049, 'prueba')"));
         const QString archivo = fincaprueba::nuevaRuta(QStringLiteral("errores.txt"));
         ExportarRegistroErrores::Exportar(c, archivo, QDate(2024, 5, 2));
         return Esperado{{archivo, 0600}};
     }},
    {"log_de_importacion",
     [] {
         // A desktop that does not exist yet is made for the log.
         Variable home("HOME", testenv::newTempDir());
         const QString ruta = importacion::EscribirLog({QStringLiteral("Fila 2: el animal no existe.")});
         EXPECT_FALSE(ruta.isEmpty());
         // The folder is taken from the returned path, so the row need not know where the log
         // goes.
         return Esperado{{ruta, 0600}, {QFileInfo(ruta).absolutePath(), 0700}};
     }},
    {"registro_de_errores_criticos",
     [] {
         QFile::remove(ControlErrores::rutaErrCrit());
         ControlErrores::RegistroError fila;
         fila.Numero = 3043;
         fila.Descripcion = QStringLiteral("disco lleno");
         EXPECT_TRUE(ControlErrores::EscribirErrCrit(fila));
         return Esperado{{ControlErrores::rutaErrCrit(), 0600}};
     }},
    {"ajustes",
     [] {
         QFile::remove(AppPaths::settingsFile());
         EXPECT_TRUE(RegTool::SaveSetting(QStringLiteral("Settings"), QStringLiteral("UltimoArchivo"), QStringLiteral("x")));
         // Read here because the second writer below touches the same file before the test body
         // looks at it.
         const unsigned trasRegTool = modo(AppPaths::settingsFile());
         // 0604 now, so the second writer has to tighten an existing file where the first had to
         // create one.
         QFile::setPermissions(AppPaths::settingsFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
         EXPECT_TRUE(ProgramSettings::setValue(QStringLiteral("Prueba/Valor"), 1));
         EXPECT_EQ(trasRegTool, 0600u);
         return Esperado{{AppPaths::settingsFile(), 0600}};
     }},
    {"actualizacion",
     [] {
         const QString ruta = granjaAbierta(QStringLiteral("Actualizada.fin"));
         ActualizadorFinca::Opciones o;
         o.plantilla = AppPaths::templateFarmFile();
         o.clave = FarmHandles::farmKey();
         // A subfolder not made yet, which the update must create itself.
         o.carpetaCopias = testenv::newTempDir() + QStringLiteral("/BackupVesk");
         const auto r = ActualizadorFinca(o).Actualizar(ruta);
         EXPECT_TRUE(r.ok) << r.error.toStdString();
         return Esperado{{o.carpetaCopias, 0700}, {r.copia, 0600}};
     }},
    {"granja_danada_apartada",
     [] {
         const QString ruta = granjaAbierta(QStringLiteral("Apartada.fin"));
         QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
         EXPECT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta));
         QString apartada;
         // The farm is sound here; what counts is that the file set aside began as 0644 and must
         // not keep that.
         EXPECT_TRUE(CopiasSeguridad::RestaurarCopiaAutomatica(ruta, nullptr, &apartada));
         return Esperado{{apartada, 0600}, {ruta, 0600}};
     }},
};

class ModosArchivos : public ::testing::TestWithParam<Operacion> {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
        // With 022 a file asked for as 0666 comes out 0644 and a folder asked for as 0777 comes
        // out 0755, so an operation that leaves modes to the umask fails. The mask belongs to the
        // whole process, hence the old one is kept for TearDown.
        m_umask = ::umask(022);
    }
    void TearDown() override
    {
        AperturaFinca::CerrarBaseDatos();
        ::umask(m_umask);
    }
    mode_t m_umask = 0;
};

TEST_P(ModosArchivos, QuedanParaSuUsuarioSolo)
{
    // The returned list lives until the loop ends, and EXPECT lets every path of a row be
    // reported, not just the first wrong one.
    for (const auto& [ruta, esperado] : GetParam().hacer())
        EXPECT_EQ(modo(ruta), esperado) << ruta.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Operaciones, ModosArchivos, ::testing::ValuesIn(kOperaciones),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
