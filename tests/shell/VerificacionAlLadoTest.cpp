// The day's structure check beside the open farm, on real farm files: the
// farm reads at once, its writes and its automatic copy wait for the
// verdict, a damaged farm (pages of a copy overwritten) takes nothing and is
// closed once found, and a close in the middle of the check stops it.
#include "support/FincaPrueba.h"
#include "support/VeredictoRetenido.h"
#include "core/AppPaths.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/VerificacionFinca.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "shell/AperturaFinca.h"
#include "shell/CopiasSeguridad.h"
#include "records/CListaGrupo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace AperturaFinca;
using Estado = VerificacionFinca::Estado;

namespace {

QByteArray md5(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
}

QStringList carpeta(const QString& ruta)
{
    return QDir(QFileInfo(ruta).absolutePath()).entryList(QDir::Files | QDir::Hidden);
}

// A farm with `filas` notes of 300 characters, so its check reads some pages.
QString granja(const QString& nombre, int filas)
{
    const QString ruta = fincaprueba::copiarPlantilla(nombre);
    fincaprueba::abrir(ruta)->executeScript(
        QStringLiteral("INSERT INTO Anotacion (Descripcion) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                       "FROM n WHERE x < %1) SELECT printf('%0300d', x) FROM n;")
            .arg(filas));
    return ruta;
}

// Bytes overwritten inside the one page of a table that neither the opening
// nor these tests read, so only the check finds the damage.
void danar(const QString& ruta)
{
    const qint64 pagina = fincaprueba::abrir(ruta)
                              ->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' "
                                                      "AND name = 'PlantillaIntervalosFiltro'"))
                              .toLongLong();
    ASSERT_GT(pagina, 1);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((pagina - 1) * db::kFarmPageSize + 512));
    f.write(QByteArray(64, '\x5a'));
}

qint64 notas(db::Connection& c)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM Anotacion")).toLongLong();
}

class VerificacionAlLado : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
        setVerificarAlLadoDesde(0);  // these farms are small
    }
    void TearDown() override
    {
        setAlEncontrarDanada({});
        CerrarBaseDatos();
        setVerificarAlLadoDesde(32LL << 20);
    }
};

// A sound farm reads at once; a write started before the verdict goes in
// once it came, and the day's check is recorded: the next opening does not
// check again.
TEST_F(VerificacionAlLado, LaGranjaSanaSeLeeYEscribeTrasElVeredicto)
{
    const QString ruta = granja(QStringLiteral("Sana.fin"), 20000);
    ASSERT_TRUE(TocaVerificar(ruta));
    const Resultado r = AbrirBaseDatos(ruta);
    ASSERT_TRUE(r.ok) << r.descripcion.toStdString();
    ASSERT_TRUE(r.verificando);
    const auto v = FarmHandles::verificacion();
    ASSERT_TRUE(v);
    auto c = FarmHandles::farmConnection();
    EXPECT_EQ(notas(*c), 20000);

    c->execute(QStringLiteral("INSERT INTO Anotacion (Descripcion) VALUES ('tras el veredicto')"));
    // The write needed the lock the check holds until its verdict.
    EXPECT_EQ(v->estado(), Estado::Sana);
    const Resultado fin = EsperarVerificacion(r);
    EXPECT_TRUE(fin.ok);
    EXPECT_FALSE(fin.verificando);
    EXPECT_FALSE(FarmHandles::verificacion());
    EXPECT_FALSE(TocaVerificar(ruta));
    CerrarBaseDatos();

    const Resultado otra = AbrirBaseDatos(ruta);
    ASSERT_TRUE(otra.ok);
    EXPECT_FALSE(otra.verificando);
    EXPECT_EQ(notas(*FarmHandles::farmConnection()), 20001);
}

// A damaged farm opens, and once its verdict is in nothing goes into it: a
// write is refused when its wait ends, and the automatic copy is refused
// with the check's own words. The program hears it from the event loop; the
// farm is closed then, the file as it was, nothing left beside it, and the
// engine's findings are in the error log.
TEST_F(VerificacionAlLado, LaGranjaDanadaNoTomaNadaYSeCierra)
{
    const QString ruta = granja(QStringLiteral("Dañada.fin"), 3000);
    danar(ruta);
    const QByteArray antes = md5(ruta);
    const QStringList lado = carpeta(ruta);
    QFile::remove(ControlErrores::rutaErrCrit());
    QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
    int avisos = 0;
    setAlEncontrarDanada([&] { ++avisos; });

    const Resultado r = AbrirBaseDatos(ruta);
    ASSERT_TRUE(r.ok) << r.descripcion.toStdString();
    ASSERT_TRUE(r.verificando);
    const auto v = FarmHandles::verificacion();
    ASSERT_EQ(v->esperar(), Estado::Danada);
    auto c = FarmHandles::farmConnection();
    EXPECT_THROW(c->execute(QStringLiteral("INSERT INTO Anotacion (Descripcion) VALUES ('no entra')")), db::Error);
    // Refused at once, with the reason, not after a wait for the lock.
    try {
        c->execute(QStringLiteral("UPDATE Anotacion SET Descripcion = 'no cambia'"));
        ADD_FAILURE() << "written into a damaged farm";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, db::err::kLocked);
        EXPECT_EQ(e.description, VerificacionFinca::kTextoDanada);
    }
    QString error;
    EXPECT_FALSE(CopiasSeguridad::SacarCopiaSeguridad(ruta, &error));
    EXPECT_EQ(error, TextoDanada(ruta));
    EXPECT_FALSE(QFileInfo::exists(CopiasSeguridad::rutaCopiaAutomatica(ruta)));

    EXPECT_EQ(avisos, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(FarmHandles::isFarmOpen()) << "the program closes it when it can";
    const auto texto = CerrarDanada();
    ASSERT_TRUE(texto);
    EXPECT_EQ(*texto, TextoDanada(ruta));
    EXPECT_EQ(MensajeError(ruta, db::err::kCorrupt, *texto),
              QStringLiteral("No se pudo abrir la granja\n%1\n\nLa granja '%1' está dañada: no pasó la verificación "
                             "de su estructura.")
                  .arg(QDir::toNativeSeparators(ruta)));
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    EXPECT_EQ(md5(ruta), antes) << "nothing was written into the damaged farm";
    EXPECT_EQ(carpeta(ruta), lado);
    EXPECT_TRUE(TocaVerificar(ruta));
    QFile registro(ControlErrores::rutaErrCrit());
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(registro.readAll()).contains(QStringLiteral("3049;    ") + QDir::toNativeSeparators(ruta)));

    // Without anyone to hear it, the verdict closes the farm itself.
    setAlEncontrarDanada({});
    const Resultado otra = AbrirBaseDatos(ruta);
    ASSERT_TRUE(otra.verificando) << otra.descripcion.toStdString();
    FarmHandles::verificacion()->esperar();
    QCoreApplication::processEvents();
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    EXPECT_EQ(md5(ruta), antes);
}

// The automatic copy of a farm whose check is running waits for the verdict
// and copies the farm it passed.
TEST_F(VerificacionAlLado, LaCopiaAutomaticaEsperaElVeredicto)
{
    const QString ruta = granja(QStringLiteral("Copiada.fin"), 20000);
    QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
    const Resultado r = AbrirBaseDatos(ruta);
    ASSERT_TRUE(r.verificando);
    const auto v = FarmHandles::verificacion();
    QString error;
    ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta, &error)) << error.toStdString();
    EXPECT_EQ(v->estado(), Estado::Sana);
    EXPECT_EQ(notas(*fincaprueba::abrir(CopiasSeguridad::rutaCopiaAutomatica(ruta))), 20000);
}

// What the opening leaves for after the check (FarmHandles::trasVerificar)
// waits for the verdict, in the order given and once per procedure: a
// sound farm then gets it, a damaged one never does, the file as it was.
TEST_F(VerificacionAlLado, LoQueEsperaAlVeredictoSoloLoRecibeLaGranjaSana)
{
    for (const bool sana : {true, false}) {
        SCOPED_TRACE(sana ? "sana" : "dañada");
        const QString ruta = granja(sana ? QStringLiteral("Espera sana.fin") : QStringLiteral("Espera dañada.fin"), 3000);
        fincaprueba::abrir(ruta)->executeScript(QStringLiteral("DELETE FROM ListaGrupo WHERE Descripcion = 'Temporal'"));
        if (!sana)
            danar(ruta);
        const QByteArray antes = md5(ruta);
        setAlEncontrarDanada({});
        fincaprueba::VeredictoRetenido retenido;
        const Resultado r = AbrirBaseDatos(ruta);
        ASSERT_TRUE(r.verificando) << r.descripcion.toStdString();
        retenido.esperarLlegada();
        auto c = FarmHandles::farmConnection();
        EXPECT_TRUE(FarmHandles::escrituraRetenida(*c));
        QStringList escritas;
        const auto nota = [&](const QString& texto) {
            FarmHandles::trasVerificar(*c, QStringLiteral("nota"), QStringLiteral("prueba"), [c, texto, &escritas] {
                c->execute(QStringLiteral("INSERT INTO Anotacion (Descripcion) VALUES (?)"), {texto});
                escritas << texto;
            });
        };
        nota(QStringLiteral("primera"));
        CListaGrupo::CrearGrupoTemporal(*c);
        nota(QStringLiteral("segunda"));  // takes the first one's turn
        EXPECT_EQ(notas(*c), 3000);
        EXPECT_EQ(CListaGrupo::ObtenerIDGrupoTemporal(*c), 0);
        EXPECT_EQ(c->totalChanges(), 0);

        retenido.soltar();
        FarmHandles::verificacion()->esperar();
        QCoreApplication::processEvents();
        if (sana) {
            EXPECT_FALSE(FarmHandles::verificacion());
            EXPECT_EQ(escritas, QStringList{QStringLiteral("segunda")});
            EXPECT_EQ(notas(*c), 3001);
            EXPECT_NE(CListaGrupo::ObtenerIDGrupoTemporal(*c), 0);
            // Nothing is left waiting: the next one is written at once.
            nota(QStringLiteral("tercera"));
            EXPECT_EQ(notas(*c), 3002);
            CerrarBaseDatos();
        } else {
            EXPECT_FALSE(FarmHandles::isFarmOpen());
            EXPECT_TRUE(escritas.isEmpty());
            EXPECT_EQ(md5(ruta), antes);
        }
    }
}

// A close in the middle of the check stops it: the lock goes with it, the
// farm opens again at once and is checked again, since it never passed.
TEST_F(VerificacionAlLado, CerrarDuranteLaVerificacionLaDetiene)
{
    const QString ruta = granja(QStringLiteral("Cerrada.fin"), 60000);
    const Resultado r = AbrirBaseDatos(ruta);
    ASSERT_TRUE(r.verificando);
    const auto v = FarmHandles::verificacion();
    CerrarBaseDatos();
    EXPECT_NE(v->estado(), Estado::EnCurso);
    EXPECT_EQ(TocaVerificar(ruta), v->estado() == Estado::Detenida);
    // Nobody holds the file's write lock any more.
    db::OpenOptions sinEspera;
    sinEspera.busyTimeoutMs = 0;
    auto otra = db::Connection::open(ruta, FarmHandles::farmKey(), sinEspera);
    EXPECT_NO_THROW(otra->executeScript(QStringLiteral("BEGIN IMMEDIATE; ROLLBACK;")));
    otra->close();
    EXPECT_EQ(carpeta(ruta), QStringList{QStringLiteral("Cerrada.fin")});
}

}  // namespace
