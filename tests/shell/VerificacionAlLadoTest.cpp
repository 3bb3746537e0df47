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

#include <chrono>
#include <condition_variable>
#include <mutex>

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

// The check of a farm over 32 MB held in the middle of its file, as the
// farm's closing meets it there: it has shown how far it read, it reads no
// further once stopped and gives no verdict, and the farm is checked again
// at its next opening, which gives the verdict of a check run through (the
// damage found on the same page). On a sound farm and on a damaged one.
TEST_F(VerificacionAlLado, UnaVerificacionDetenidaAMitadNoDaVeredictoYLaSiguienteDaElMismo)
{
    setVerificarAlLadoDesde(32LL << 20);
    const QString sana = granja(QStringLiteral("Grande sana.fin"), 120000);
    ASSERT_GT(QFileInfo(sana).size(), 32LL << 20);
    const QString danada = QFileInfo(sana).absoluteDir().filePath(QStringLiteral("Grande dañada.fin"));
    ASSERT_TRUE(QFile::copy(sana, danada));
    {
        // Inside a page of the notes the check reads past a fifth of the file.
        QFile f(danada);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(f.size() * 3 / 4 / db::kFarmPageSize * db::kFarmPageSize + 512));
        f.write(QByteArray(64, '\x5a'));
    }
    setAlEncontrarDanada([] {});

    for (const QString& ruta : {sana, danada}) {
        SCOPED_TRACE(QFileInfo(ruta).fileName().toStdString());
        // What a check run through says, read on a connection of the test's.
        QString esperado;
        {
            db::OpenOptions lectura;
            lectura.lookOnly = true;
            auto c = db::Connection::open(ruta, FarmHandles::farmKey(), lectura);
            QStringList filas;
            try {
                auto st = c->prepare(QStringLiteral("PRAGMA quick_check"));
                while (st.next() && filas.size() < 5)
                    filas << st.text(0);
            } catch (const db::Error& e) {
                filas = QStringList{e.description};
            }
            esperado = filas.join(u'\n');
        }
        ASSERT_EQ(esperado == QLatin1String("ok"), ruta == sana) << esperado.toStdString();

        // Held once a tenth of the file is read (before the damage).
        std::mutex m;
        std::condition_variable cambio;
        int enEspera = -1;
        bool suelta = false;
        VerificacionFinca::setAlAvanzar([&](int avance) {
            std::unique_lock<std::mutex> l(m);
            if (avance < 10 || enEspera >= 0)
                return;
            enEspera = avance;
            cambio.notify_all();
            cambio.wait(l, [&] { return suelta; });
        });
        const Resultado r = AbrirBaseDatos(ruta);
        ASSERT_TRUE(r.ok) << r.descripcion.toStdString();
        ASSERT_TRUE(r.verificando);
        const auto v = FarmHandles::verificacion();
        {
            std::unique_lock<std::mutex> l(m);
            ASSERT_TRUE(cambio.wait_for(l, std::chrono::minutes(2), [&] { return enEspera >= 0; }))
                << "the check never said how far it read";
        }
        EXPECT_EQ(v->estado(), Estado::EnCurso);
        EXPECT_EQ(v->avance(), enEspera);
        EXPECT_LT(enEspera, 50);
        v->parar();
        {
            std::lock_guard<std::mutex> l(m);
            suelta = true;
        }
        cambio.notify_all();
        CerrarBaseDatos();
        VerificacionFinca::setAlAvanzar({});
        EXPECT_EQ(v->estado(), Estado::Detenida);
        EXPECT_EQ(v->avance(), enEspera) << "read on after its stop";
        EXPECT_TRUE(TocaVerificar(ruta));

        // The next opening checks it through.
        const Resultado otra = AbrirBaseDatos(ruta);
        ASSERT_TRUE(otra.ok) << otra.descripcion.toStdString();
        ASSERT_TRUE(otra.verificando);
        const auto w = FarmHandles::verificacion();
        EXPECT_EQ(w->esperar(), ruta == sana ? Estado::Sana : Estado::Danada);
        EXPECT_EQ(ruta == sana ? QStringLiteral("ok") : w->hallazgos(), esperado);
        CerrarBaseDatos();
        QCoreApplication::processEvents();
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
