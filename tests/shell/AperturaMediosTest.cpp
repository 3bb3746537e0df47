// Opening farms where they cannot all be written, as a farmer meets them: a
// farm file the user may not write, a folder or a medium that takes no
// writing, a disk with no room; and files that are only looked at. Nothing is
// left beside a file the opening refused, a farm that can be read opens for
// reading, and a stopped restore is finished by the next opening.
#include "support/FincaPrueba.h"
#include "ProcesoAparte.h"

#include "core/AppPaths.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/db/DbError.h"
#include "farmfile/ActualizadorFinca.h"
#include "shell/AperturaFinca.h"
#include "shell/CopiasSeguridad.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <csignal>
#include <functional>
#include <sys/stat.h>

using namespace AperturaFinca;

namespace {

// Every entry of a folder: name -> digest of its bytes ("carpeta" for a folder).
QMap<QString, QByteArray> instantanea(const QString& carpeta)
{
    QMap<QString, QByteArray> m;
    for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (f.isDir()) {
            m.insert(f.fileName(), "carpeta");
            continue;
        }
        QFile a(f.absoluteFilePath());
        a.open(QIODevice::ReadOnly);
        m.insert(f.fileName(), QCryptographicHash::hash(a.readAll(), QCryptographicHash::Md5).toHex());
    }
    return m;
}

QString nombres(const QMap<QString, QByteArray>& m)
{
    return m.keys().join(u',');
}

unsigned modo(const QString& ruta)
{
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// A farm in a folder of its own; the folder is passable by everybody, so
// `nobody` reaches it (a test folder is otherwise its owner's alone).
QString granjaEnCarpeta(const QString& nombre)
{
    const QString ruta = fincaprueba::copiarPlantilla(nombre);
    ::chmod(QFile::encodeName(QFileInfo(ruta).absolutePath()).constData(), 0755);
    return ruta;
}

void darA(const QString& ruta, const aparte::Usuario& u)
{
    ASSERT_EQ(::chown(QFile::encodeName(ruta).constData(), u.uid, u.gid), 0) << ruta.toStdString();
}

// In the child, before dropping to `u`: a program folder of its own that `u`
// owns, holding the farm key the defaults would give.
QString carpetaProgramaPara(const aparte::Usuario& u)
{
    const QString clave = FarmHandles::farmKey();
    const QString carpeta = testenv::newTempDir();
    qputenv("VESKAROL_HOME", carpeta.toUtf8());
    ProgramSettings::setValue(QStringLiteral("Seguridad/ClaveBaseDatos"), clave);
    for (const QString& r : {carpeta, AppPaths::settingsFile()})
        if (::chown(QFile::encodeName(r).constData(), u.uid, u.gid) != 0)
            return aparte::kOmitir + QStringLiteral("no se pudo dar la carpeta del programa a nobody");
    return {};
}

QString resumen(const Resultado& r)
{
    return QStringLiteral("ok=%1 numero=%2 soloLectura=%3").arg(r.ok).arg(r.numero).arg(r.soloLectura);
}

// The child's preparation: `carpeta` seen read-only at `vista`, in a mount
// namespace of its own.
std::function<QString()> soloLecturaEn(const QString& carpeta, const QString& vista)
{
    return [carpeta, vista] {
        const QString omitir = aparte::espacioDeMontajePropio();
        return omitir.isEmpty() ? aparte::montarSoloLectura(carpeta, vista) : omitir;
    };
}

class AperturaMedios : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    }
    void TearDown() override { CerrarBaseDatos(); }

    // Compares the child's answer, or skips with its reason.
    void comparar(const QString& respuesta, const QString& esperada)
    {
        if (respuesta.startsWith(aparte::kOmitir))
            GTEST_SKIP() << respuesta.mid(aparte::kOmitir.size()).toStdString();
        EXPECT_EQ(respuesta.toStdString(), esperada.toStdString());
    }
};

// As a normal user: a 0400 farm is refused and leaves every file beside it
// as it was; made writable, it opens for writing with nothing else done.
TEST_F(AperturaMedios, GranjaSinPermisoSeRechazaYAbreTrasDarlo)
{
    const aparte::Usuario u = aparte::sinPrivilegios();
    if (!u.omitir.isEmpty())
        GTEST_SKIP() << u.omitir.toStdString();
    const QString ruta = granjaEnCarpeta(QStringLiteral("Bloqueada.fin"));
    const QString carpeta = QFileInfo(ruta).absolutePath();
    darA(carpeta, u);
    darA(ruta, u);
    ASSERT_TRUE(QFile::setPermissions(ruta, QFile::ReadOwner));

    const QString respuesta = aparte::enHijo(
        [&] {
            const QString omitir = carpetaProgramaPara(u);
            return omitir.isEmpty() ? aparte::bajarA(u) : omitir;
        },
        [&] {
            QStringList r;
            const auto antes = instantanea(carpeta);
            const Resultado rechazo = AbrirBaseDatos(ruta);
            r << resumen(rechazo);
            r << QStringLiteral("permiso=%1").arg(rechazo.descripcion.contains(QStringLiteral("No tiene permiso para escribir")));
            r << QStringLiteral("igual=%1 [%2]").arg(instantanea(carpeta) == antes).arg(nombres(instantanea(carpeta)));
            ::chmod(QFile::encodeName(ruta).constData(), 0600);
            const Resultado abierta = AbrirBaseDatos(ruta);
            r << resumen(abierta) + u' ' + abierta.descripcion;
            if (abierta.ok)
                r << QStringLiteral("guarda=%1").arg(CParametrosVarios::Instancia().GuardarParametro(
                    QStringLiteral("Prueba"), QStringLiteral("sí")));
            CerrarBaseDatos();
            r << QStringLiteral("quedan [%1] modo=%2").arg(nombres(instantanea(carpeta))).arg(modo(ruta), 0, 8);
            return r.join(u'\n');
        });
    comparar(respuesta, QStringLiteral("ok=0 numero=3051 soloLectura=0\npermiso=1\nigual=1 [Bloqueada.fin]\n"
                                       "ok=1 numero=0 soloLectura=0 \nguarda=1\nquedan [Bloqueada.fin] modo=600"));
}

// A farm in a folder the user cannot write (as on a medium that takes no
// writing): it opens for reading, says so, refuses every write with one
// notice per window, and leaves the folder byte for byte as it was.
TEST_F(AperturaMedios, CarpetaSinEscrituraAbreSoloParaLeer)
{
    const aparte::Usuario u = aparte::sinPrivilegios();
    if (!u.omitir.isEmpty())
        GTEST_SKIP() << u.omitir.toStdString();
    const QString ruta = granjaEnCarpeta(QStringLiteral("Ajena.fin"));
    const QString carpeta = QFileInfo(ruta).absolutePath();
    darA(ruta, u);  // the farm is the user's; the folder is not

    const QString respuesta = aparte::enHijo(
        [&] {
            const QString omitir = carpetaProgramaPara(u);
            return omitir.isEmpty() ? aparte::bajarA(u) : omitir;
        },
        [&] {
            Dialogos::ScriptedDialogService dialogos;
            Dialogos::ServicioInstalado instalado(&dialogos);
            QStringList r;
            const auto antes = instantanea(carpeta);
            const Resultado abierta = AbrirBaseDatos(ruta);
            r << resumen(abierta);
            r << abierta.aviso;
            // Two saves through the settings' owner and one from another window.
            auto& parametros = CParametrosVarios::Instancia();
            r << QStringLiteral("guardan=%1%2").arg(parametros.GuardarParametro(QStringLiteral("A"), QStringLiteral("1")))
                     .arg(parametros.GuardarParametro(QStringLiteral("B"), QStringLiteral("2")));
            ControlErrores::ManejoErrores(db::err::kReadOnly, db::readOnlyFarmText(), QStringLiteral("Guardar"),
                                          QStringLiteral("frmOtraVentana"));
            r << dialogos.textosMostrados();
            r << QStringLiteral("filas=%1").arg(fincaprueba::conexionAbierta()
                                                    ->scalar(QStringLiteral("SELECT count(*) FROM ParametrosVarios "
                                                                            "WHERE Nombre IN ('A', 'B')"))
                                                    .toInt());
            CerrarBaseDatos();
            r << QStringLiteral("igual=%1").arg(instantanea(carpeta) == antes);
            return r.join(u'\n');
        });
    comparar(respuesta,
             QStringLiteral("ok=1 numero=0 soloLectura=1\n"
                            "No tiene permiso para escribir en la carpeta de la granja: se abre solo para lectura y no "
                            "se guardará ningún cambio.\n"
                            "guardan=00\n%1\n%1\nfilas=0\nigual=1")
                 .arg(db::readOnlyFarmText()));
}

// A read-only mount: a farm of 4 KiB pages and one of the older 1 KiB pages
// both open for reading (the older one as it is), and nothing on the medium
// changes.
TEST_F(AperturaMedios, MedioDeSoloLecturaAbreLasGranjasParaLeer)
{
    const QString actual = fincaprueba::copiarPlantilla(QStringLiteral("Actual.fin"));
    const QString carpeta = QFileInfo(actual).absolutePath();
    fincaprueba::copiaConPaginasDe1KiB(actual, QStringLiteral("Antigua.fin"));
    const QString vista = testenv::newTempDir();
    const auto antes = instantanea(carpeta);

    const QString respuesta = aparte::enHijo(
        soloLecturaEn(carpeta, vista),
        [&] {
            QStringList r;
            for (const QString& nombre : {QStringLiteral("Actual.fin"), QStringLiteral("Antigua.fin")}) {
                const Resultado a = AbrirBaseDatos(vista + u'/' + nombre);
                r << nombre + u' ' + resumen(a) + u' ' + a.descripcion;
                r << a.aviso;
                if (a.ok)
                    r << QStringLiteral("animales=%1").arg(
                        fincaprueba::conexionAbierta()->scalar(QStringLiteral("SELECT count(*) FROM Animales")).toInt());
                try {
                    if (a.ok)
                        fincaprueba::conexionAbierta()->execute(QStringLiteral("DELETE FROM Animales"));
                } catch (const db::Error& e) {
                    r << QStringLiteral("%1 %2").arg(e.number).arg(e.description);
                }
                CerrarBaseDatos();
            }
            QString porque;
            r << QStringLiteral("nueva=%1 %2").arg(CopiarPlantilla(vista + QStringLiteral("/Nueva.fin"), &porque)).arg(porque);
            r << QStringLiteral("igual=%1").arg(instantanea(vista) == antes);
            return r.join(u'\n');
        });
    const QString soloLectura =
        QStringLiteral("La granja está en un medio de solo lectura: se abre solo para lectura y no se guardará ningún "
                       "cambio.");
    comparar(respuesta,
             QStringLiteral("Actual.fin ok=1 numero=0 soloLectura=1 \n%1\nanimales=0\n3027 %2\n"
                            "Antigua.fin ok=1 numero=0 soloLectura=1 \n"
                            "La granja tiene el formato anterior y no se pudo pasar al actual: El archivo está en un "
                            "medio de solo lectura. Se abre como está.\n\n%1\nanimales=0\n3027 %2\n"
                            "nueva=0 La carpeta '%3' está en un medio de solo lectura: elija otra carpeta para la "
                            "granja.\nigual=1")
                 .arg(soloLectura, db::readOnlyFarmText(), vista));
    EXPECT_EQ(instantanea(carpeta), antes);
}

// A farm whose last changes are still in its log (it was not closed, as
// after a crash), on a read-only mount: it opens for reading, says that its
// last changes cannot be shown there, and its older view never renews the
// automatic copy.
TEST_F(AperturaMedios, MedioDeSoloLecturaConRegistroSinLeerLoDiceYNoRenuevaLaCopia)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Registro.fin"));
    const QString carpeta = QFileInfo(ruta).absolutePath();
    QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
    // A process that commits and ends without closing leaves its rows in the log.
    const QString escrita = aparte::enHijo({}, [&] {
        auto* c = new std::shared_ptr<db::Connection>(fincaprueba::abrir(ruta));
        (*c)->execute(QStringLiteral("INSERT INTO Animales (Nombre, Presente) VALUES ('Reciente', -1)"));
        return QStringLiteral("ok");  // left open: the process ends without closing it
    });
    ASSERT_EQ(escrita, QStringLiteral("ok"));
    ASSERT_GT(QFileInfo(ruta + QStringLiteral("-wal")).size(), 0);
    const QString vista = testenv::newTempDir();

    const QString respuesta = aparte::enHijo(
        soloLecturaEn(carpeta, vista),
        [&] {
            QStringList r;
            const QString enVista = vista + QStringLiteral("/Registro.fin");
            const Resultado a = AbrirBaseDatos(enVista);
            r << resumen(a);
            r << a.aviso;
            QString error;
            r << QStringLiteral("copia=%1 %2 hay=%3")
                     .arg(CopiasSeguridad::SacarCopiaSeguridad(enVista, &error))
                     .arg(error)
                     .arg(QFileInfo::exists(CopiasSeguridad::rutaCopiaAutomatica(enVista)));
            CerrarBaseDatos();
            return r.join(u'\n');
        });
    comparar(respuesta,
             QStringLiteral("ok=1 numero=0 soloLectura=1\n"
                            "La granja está en un medio de solo lectura: se abre solo para lectura y no se guardará "
                            "ningún cambio.\n\n%1\ncopia=1  hay=0")
                 .arg(kCambiosSinLeer));
    // Where it can be written, the farm shows them.
    auto c = fincaprueba::abrir(ruta);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Animales WHERE Nombre = 'Reciente'")).toInt(), 1);
}

// A disk with no room left: the farm opens for reading the same way, and
// no empty log or shared memory file is left beside it.
TEST_F(AperturaMedios, DiscoSinEspacioAbreSoloParaLeer)
{
    const QString origen = fincaprueba::copiarPlantilla(QStringLiteral("Llena.fin"));
    const QString disco = testenv::newTempDir();
    const qint64 tamano = QFileInfo(origen).size();

    const QString respuesta = aparte::enHijo(
        [&] {
            const QString omitir = aparte::espacioDeMontajePropio();
            return omitir.isEmpty() ? aparte::montarDiscoPequeno(disco, tamano + 256 * 1024) : omitir;
        },
        [&] {
            const QString ruta = disco + QStringLiteral("/Llena.fin");
            if (!QFile::copy(origen, ruta))
                return QStringLiteral("no se pudo copiar la granja al disco");
            {
                // Whatever room is left goes to a filler file.
                QFile relleno(disco + QStringLiteral("/relleno"));
                relleno.open(QIODevice::WriteOnly);
                const QByteArray bloque(4096, 'x');
                while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
                }
            }
            QStringList r;
            const auto antes = instantanea(disco);
            const Resultado a = AbrirBaseDatos(ruta);
            r << resumen(a) + u' ' + a.descripcion;
            r << a.aviso;
            CerrarBaseDatos();
            r << QStringLiteral("igual=%1 [%2]").arg(instantanea(disco) == antes).arg(nombres(instantanea(disco)));
            return r.join(u'\n');
        });
    comparar(respuesta, QStringLiteral("ok=1 numero=0 soloLectura=1 \n"
                                       "No queda espacio libre en el disco de la granja: se abre solo para lectura y "
                                       "no se guardará ningún cambio.\nigual=1 [Llena.fin,relleno]"));
}

// The folder of the automatic copies on a disk too small for the copy: the
// message names the copy and its disk, never the farm as the file at fault.
TEST_F(AperturaMedios, CopiaAutomaticaSinEspacioNombraLaCopia)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Grande.fin"));
    const QString carpetaCopias = AppPaths::backupFolder();
    QDir().mkpath(carpetaCopias);
    const QString respuesta = aparte::enHijo(
        [&] {
            const QString omitir = aparte::espacioDeMontajePropio();
            return omitir.isEmpty() ? aparte::montarDiscoPequeno(carpetaCopias, 64 * 1024) : omitir;
        },
        [&] {
            QString error;
            const bool hecha = CopiasSeguridad::SacarCopiaSeguridad(ruta, &error);
            return QStringLiteral("hecha=%1\n%2").arg(hecha).arg(error);
        });
    comparar(respuesta,
             QStringLiteral("hecha=0\nNo queda espacio en el disco de la copia '%1': la copia no se hizo y la granja "
                            "'%2' sigue como estaba.")
                 .arg(QDir::toNativeSeparators(CopiasSeguridad::rutaCopiaAutomatica(ruta)),
                      QDir::toNativeSeparators(ruta)));
}

// A 24 MB disk with no room left, reached by each door that writes a file
// there: "Crear Granja", "Restaurar" and the updater whose copies folder is
// on it. Each says that disk is full, naming the file it could not write,
// and leaves nothing there.
TEST_F(AperturaMedios, CadaPuertaNombraElDiscoLleno)
{
    const QString disco = testenv::newTempDir();
    const QString copia = fincaprueba::copiarPlantilla(QStringLiteral("Copia.fin"));
    const QString antigua = fincaprueba::copiarPlantilla(QStringLiteral("Antigua.fin"));
    fincaprueba::abrir(antigua)->executeScript(QStringLiteral("PRAGMA user_version = 0"));

    const QString respuesta = aparte::enHijo(
        [&] {
            const QString omitir = aparte::espacioDeMontajePropio();
            return omitir.isEmpty() ? aparte::montarDiscoPequeno(disco, 24LL << 20) : omitir;
        },
        [&] {
            const QString copias = disco + QStringLiteral("/BackupVesk");
            QDir().mkpath(copias);
            {
                QFile relleno(disco + QStringLiteral("/relleno"));
                relleno.open(QIODevice::WriteOnly);
                const QByteArray bloque(1 << 16, 'x');
                while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
                }
            }
            const auto antes = instantanea(disco);
            QStringList r;

            const QString nueva = disco + QStringLiteral("/Nueva.fin");
            QString error;
            r << QStringLiteral("Crear Granja: %1 %2").arg(CopiarPlantilla(nueva, &error)).arg(error);

            Dialogos::ScriptedDialogService dialogos;
            Dialogos::ServicioInstalado instalado(&dialogos);
            const QString restaurada = disco + QStringLiteral("/Restaurada.fin");
            dialogos.encolarRespuesta(Dialogos::vbOK);
            dialogos.encolarRuta(copia);
            dialogos.encolarRespuesta(Dialogos::vbOK);
            dialogos.encolarRuta(restaurada);
            r << QStringLiteral("Restaurar: %1 %2")
                     .arg(CopiasSeguridad::RestaurarCopiaExterna())
                     .arg(dialogos.textosMostrados().value(2));

            ActualizadorFinca::Opciones o;
            o.plantilla = AppPaths::templateFarmFile();
            o.clave = FarmHandles::farmKey();
            o.carpetaCopias = copias;
            const auto actualizada = ActualizadorFinca(o).Actualizar(antigua);
            r << QStringLiteral("Actualizar: %1 %2").arg(actualizada.ok).arg(actualizada.error);
            r << QStringLiteral("copia %1").arg(QFileInfo(actualizada.copia).fileName());
            r << QStringLiteral("igual=%1 [%2]").arg(instantanea(disco) == antes).arg(nombres(instantanea(disco)));
            return r.join(u'\n');
        });
    QString sinCopia;  // the backup's name: the run dates it
    for (const QString& linea : respuesta.split(u'\n'))
        if (linea.startsWith(QStringLiteral("copia ")))
            sinCopia = linea.mid(6);
    const auto nativa = [](const QString& ruta) { return QDir::toNativeSeparators(ruta); };
    comparar(respuesta,
             QStringLiteral("Crear Granja: 0 No queda espacio en el disco de la granja '%1': la granja no se creó.\n"
                            "Restaurar: 0 No se pudo restaurar la base de datos en\n%2\n\nNo queda espacio en el disco "
                            "de la copia '%2': no se copió nada y lo que había allí sigue como estaba.\n"
                            "Actualizar: 0 No queda espacio en el disco de la copia de seguridad '%3': la granja '%4' no "
                            "se actualizó y sigue como estaba.\n"
                            "copia %5\nigual=1 [BackupVesk,relleno]")
                 .arg(nativa(disco + QStringLiteral("/Nueva.fin")), nativa(disco + QStringLiteral("/Restaurada.fin")),
                      nativa(disco + QStringLiteral("/BackupVesk/") + sinCopia), nativa(antigua), sinCopia));
    EXPECT_TRUE(sinCopia.startsWith(QStringLiteral("Antigua-v0-"))) << respuesta.toStdString();
}

// What a copy stopped half way leaves (the automatic copy killed while it
// copies, a restore's and a backup's partial files) is gone after the next
// opening, and the farm opens as it was.
TEST_F(AperturaMedios, LasCopiasAMediasSeQuitanAlAbrir)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("AMedias.fin"));
    const QString copia = CopiasSeguridad::rutaCopiaAutomatica(ruta);
    QFile::remove(copia);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        CopiasSeguridad::SacarCopiaSeguridad(ruta, nullptr, [](const QString&, int porcentaje) {
            if (porcentaje >= 5)
                ::raise(SIGKILL);
            return true;
        });
        ::_exit(3);  // the copy never got going
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << estado;
    QStringList aMedias = {copia + QStringLiteral(".copiando")};
    for (const QString& plantada : {ruta + QStringLiteral(".copiando"), ruta + QStringLiteral(".restaurando.copiando")}) {
        QFile f(plantada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a medias");
        aMedias << plantada;
    }
    for (const QString& a : aMedias)
        ASSERT_TRUE(QFileInfo::exists(a)) << a.toStdString();

    const Resultado r = AbrirBaseDatos(ruta);
    EXPECT_TRUE(r.ok) << r.descripcion.toStdString();
    CerrarBaseDatos();
    for (const QString& a : aMedias)
        EXPECT_FALSE(QFileInfo::exists(a)) << a.toStdString();
    EXPECT_FALSE(QFileInfo::exists(copia)) << "nothing but the partial files goes";
}

// Files that are only looked at and refused: each gives its reason in a few
// Spanish words, and the folder keeps every name and byte (no log, no shared
// memory file, no copy).
TEST_F(AperturaMedios, LoQueSoloSeMiraNoDejaNadaAlLado)
{
    auto escribir = [](const QString& ruta, const QByteArray& bytes) {
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto danar = [](const QString& ruta) {
        fincaprueba::abrir(ruta)->executeScript(QStringLiteral(
            "INSERT INTO Anotacion (Descripcion) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
            "WHERE x < 2000) SELECT printf('%0300d', x) FROM n;"));
        QFile f(ruta);
        f.open(QIODevice::ReadWrite);
        const qint64 pagina = f.size() / 2 / db::kFarmPageSize * db::kFarmPageSize;
        f.seek(pagina + 512);
        f.write(QByteArray(64, '\x5a'));
    };
    struct Caso {
        QString nombre;
        std::function<void(const QString&)> hacer;
        long numero;
        QString texto;
    };
    const Caso casos[] = {
        {QStringLiteral("Vacia.fin"), [&](const QString& r) { escribir(r, {}); }, db::err::kUnrecognizedFormat,
         QStringLiteral("está vacío: no es una granja de Veskarol.")},
        {QStringLiteral("Carpeta.fin"), [](const QString& r) { QDir().mkpath(r); }, db::err::kFileNotFound,
         QStringLiteral("es una carpeta, no un archivo de granja.")},
        {QStringLiteral("Dañada.fin"),
         [&](const QString& r) {
             QFile::copy(AppPaths::templateFarmFile(), r);
             QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner);
             danar(r);
         },
         db::err::kCorrupt, QStringLiteral("está dañada: no pasó la verificación de su estructura.")},
        {QStringLiteral("Cortada.fin"),
         [&](const QString& r) {
             QFile::copy(AppPaths::templateFarmFile(), r);
             QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner);
             QFile f(r);
             f.resize(f.size() / 2);
         },
         db::err::kCorrupt, QStringLiteral("está dañada: no pasó la verificación de su estructura.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        const QString ruta = fincaprueba::nuevaRuta(c.nombre);
        c.hacer(ruta);
        QFile::remove(ControlErrores::rutaErrCrit());
        QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
        const QString carpeta = QFileInfo(ruta).absolutePath();
        const auto antes = instantanea(carpeta);

        const Resultado r = AbrirBaseDatos(ruta);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.numero, c.numero) << r.descripcion.toStdString();
        EXPECT_TRUE(r.descripcion.endsWith(c.texto)) << r.descripcion.toStdString();
        EXPECT_TRUE(r.descripcion.contains(QDir::toNativeSeparators(ruta))) << r.descripcion.toStdString();
        EXPECT_LE(MensajeError(ruta, r.numero, r.descripcion).count(u'\n'), 4) << r.descripcion.toStdString();
        QString porque;
        EXPECT_FALSE(CopiasSeguridad::SacarCopiaSeguridad(ruta, &porque));
        if (c.numero == db::err::kCorrupt) {
            EXPECT_TRUE(porque.contains(QStringLiteral("está dañada"))) << porque.toStdString();
        }
        EXPECT_EQ(instantanea(carpeta), antes) << nombres(instantanea(carpeta)).toStdString();
        if (c.numero == db::err::kCorrupt) {
            // The engine's findings are kept for whoever looks into it.
            QFile registro(ControlErrores::rutaErrCrit());
            ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
            const QString lineas = QString::fromUtf8(registro.readAll());
            EXPECT_TRUE(lineas.contains(QStringLiteral("3049;    ") + QDir::toNativeSeparators(ruta)))
                << lineas.toStdString();
        }
    }
}

// A restore stopped at each of its steps: the next opening finds where it
// stopped. Stopped between the renames, the opening finishes it and says so;
// before them, the farm is still the damaged one; after them, it is done.
TEST_F(AperturaMedios, RestauracionInterrumpidaLaTerminaLaApertura)
{
    struct Caso {
        const char* paso;
        bool danada;      // the next opening still finds the damaged farm
        bool terminada;   // the next opening finishes the restore
    };
    for (const Caso& c : {Caso{"apartar", true, false}, Caso{"reemplazar", false, true}, Caso{"hecho", false, false}}) {
        SCOPED_TRACE(c.paso);
        const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Restaurada.fin"));
        fincaprueba::abrir(ruta)->executeScript(QStringLiteral(
            "INSERT INTO Anotacion (Descripcion) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
            "WHERE x < 3000) SELECT printf('%0300d', x) FROM n;"));
        QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
        ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta));
        {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2 / db::kFarmPageSize * db::kFarmPageSize + 512);
            f.write(QByteArray(64, '\x5a'));
        }
        ASSERT_TRUE(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            const std::string donde = c.paso;
            CopiasSeguridad::setGanchoPrueba([donde](const QString& paso) {
                if (paso.toStdString() == donde)
                    ::raise(SIGKILL);
            });
            CopiasSeguridad::RestaurarCopiaAutomatica(ruta);
            ::_exit(3);  // the step was never reached
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << estado;
        EXPECT_EQ(QFileInfo::exists(ruta), !c.terminada);

        const Resultado r = AbrirBaseDatos(ruta);
        EXPECT_EQ(r.danada, c.danada) << r.descripcion.toStdString();
        EXPECT_EQ(r.ok, !c.danada) << r.descripcion.toStdString();
        EXPECT_EQ(r.aviso.startsWith(QStringLiteral("Se terminó de restaurar la copia automática")), c.terminada)
            << r.aviso.toStdString();
        if (r.ok) {
            EXPECT_EQ(fincaprueba::conexionAbierta()->scalar(QStringLiteral("SELECT count(*) FROM Anotacion")).toInt(),
                      3000);
        }
        CerrarBaseDatos();
        EXPECT_FALSE(QFileInfo::exists(ruta + QStringLiteral(".restaurando")));
        const QStringList apartadas =
            QDir(QFileInfo(ruta).absolutePath()).entryList({QStringLiteral("Restaurada.fin.dañada-*")}, QDir::Files);
        EXPECT_EQ(apartadas.size(), c.danada ? 0 : 1) << apartadas.join(u',').toStdString();
        for (const QString& a : apartadas)
            EXPECT_EQ(modo(QFileInfo(ruta).absoluteDir().filePath(a)), 0600u) << "the damaged farm set aside";
    }
}

}  // namespace

namespace {

// A farm left by a stopped process with rows only in its log: a look (the
// automatic copy of a farm that is not open) reads those rows too, and takes
// away the shared memory file it had to make, leaving the log as it was.
TEST_F(AperturaMedios, UnaMiradaLeeElRegistroYNoDejaLoQueHizo)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("ConRegistro.fin"));
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        auto c = fincaprueba::abrir(ruta);
        c->executeScript(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        for (int i = 1; i <= 20; ++i)
            c->execute(QStringLiteral("INSERT INTO Anotacion (Descripcion) VALUES (?)"), {QStringLiteral("fila %1").arg(i)});
        ::_exit(0);  // stopped with the rows in the log
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_GT(QFileInfo(ruta + QStringLiteral("-wal")).size(), 0);
    QFile::remove(ruta + QStringLiteral("-shm"));
    const auto antes = instantanea(QFileInfo(ruta).absolutePath());

    QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
    QString error;
    ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta, &error)) << error.toStdString();
    EXPECT_EQ(instantanea(QFileInfo(ruta).absolutePath()), antes);
    EXPECT_EQ(fincaprueba::abrir(CopiasSeguridad::rutaCopiaAutomatica(ruta))
                  ->scalar(QStringLiteral("SELECT count(*) FROM Anotacion WHERE Descripcion LIKE 'fila %'"))
                  .toInt(),
              20);
}

}  // namespace
