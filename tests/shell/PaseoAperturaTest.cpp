// Walks: a large farm opened while its day's check runs beside it.
//
// A damaged farm over 32 MB comes in by each door (Abrir Granja, the recent
// file, a file named when the program starts, a file dropped on the window)
// and the check's verdict reaches the opening at each of its steps (the
// start page, the paddock workspace, its map, the automatic copy, or once it
// is over): the opening goes no further than that step, the farm closes and
// the farmer hears it is damaged, never that his input was wrong. A page of
// it read before the verdict says the farm is being checked. A save made
// while the check of a sound farm runs shows the wait and goes in once the
// farm passed. A farm open for reading says nothing of the opening's writes.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/VeredictoRetenido.h"

#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
#include "core/ControlErrores.h"
#include "core/ControlErroresVerificacion.h"
#include "core/FarmHandles.h"
#include "core/FincaActual.h"
#include "core/RegTool.h"
#include "core/VerificacionFinca.h"
#include "core/db/Connection.h"
#include "core/ui/WindowManager.h"
#include "paddocks/frmGranja.h"
#include "paddocks/frmPotreros.h"
#include "shell/AperturaFinca.h"
#include "shell/CommandDispatcher.h"
#include "shell/CopiasSeguridad.h"
#include "shell/Ribbon.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

using paseo::Paseo;

// The program's doors to a farm: the open command and the recent file.
enum class Puerta { Abrir, Reciente };
// Where the opening stands when the verdict reaches it.
// The start page is no step of an opening: it is made at start and by
// "Pantalla Inicial" alone.
enum class Etapa { Potreros, Mapa, CopiaAutomatica, Fin };

const char* nombre(Puerta p)
{
    switch (p) {
    case Puerta::Abrir: return "Abrir";
    case Puerta::Reciente: return "Reciente";
    }
    return "";
}

const char* nombre(Etapa e)
{
    switch (e) {
    case Etapa::Potreros: return "Potreros";
    case Etapa::Mapa: return "Mapa";
    case Etapa::CopiaAutomatica: return "CopiaAutomatica";
    case Etapa::Fin: return "Fin";
    }
    return "";
}

QByteArray md5(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
}

QByteArray bytes(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// How many bytes of two files' contents differ (a different length counts
// its difference too).
qsizetype distintos(const QByteArray& a, const QByteArray& b)
{
    qsizetype n = std::abs(a.size() - b.size());
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        n += a[i] != b[i];
    return n;
}

// The box whose text holds `texto`: `mientras` runs while it is up, then its
// button `boton` is clicked.
void responderViendo(Paseo& p, const QString& texto, const QString& boton, std::function<void()> mientras)
{
    p.alAparecer(QStringLiteral("box \"%1\" → %2").arg(texto, boton), [=](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        if (!caja || !caja->text().contains(texto)) {
            ADD_FAILURE() << "expected the box \"" << texto.toStdString() << "\", shown: "
                          << paseo::textoDe(w).toStdString();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            return;
        }
        mientras();
        for (QAbstractButton* b : caja->buttons())
            if (b->text() == boton) {
                Paseo::clic(b);
                return;
            }
        ADD_FAILURE() << "no button " << boton.toStdString();
        caja->reject();
    });
}

// A sound farm over 32 MB, made once: notes enough, its map opening with
// it, and no reminder of the external backup due.
const QString& granjaGrande()
{
    static const QString ruta = [] {
        const QString r = fincaprueba::copiarPlantilla(QStringLiteral("Grande.fin"));
        auto c = fincaprueba::abrir(r);
        // The GUIDs are random: their index, grown with the rows, would put
        // its pages among the notes' and now and then at the middle of the
        // file, which no read of the notes meets. Made after them, it goes
        // to the end.
        c->executeScript(QStringLiteral(
            "DROP INDEX ix_Anotacion_GuidAnotacion;"
            "INSERT INTO Anotacion (Descripcion) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
            "WHERE x < 30000) SELECT printf('%01000d', x) FROM n;"
            "CREATE UNIQUE INDEX ix_Anotacion_GuidAnotacion ON Anotacion (GuidAnotacion);"));
        CParametrosVarios::Escribir(*c, ajustes::finca::MapaAlIniciarPrograma, 1);
        CParametrosVarios::Escribir(*c, ajustes::finca::FechaUltimaCopiaExterna,
                                    QDate::currentDate().toString(Qt::ISODate));
        c->checkpoint();
        c->close();
        return r;
    }();
    EXPECT_GT(QFileInfo(ruta).size(), 32LL << 20);
    return ruta;
}

// The large farm as `nombre` in a folder of its own, with its automatic copy
// when asked (the opening then takes none), then damaged: bytes written
// inside a page of the notes (`pagina` 0), or inside that page of the file.
QString granjaDanada(const QString& nombre, bool conCopia, qint64 pagina = 0)
{
    const QString ruta = fincaprueba::nuevaRuta(nombre);
    EXPECT_TRUE(QFile::copy(granjaGrande(), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
    if (conCopia) {
        EXPECT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta));
    }
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 en = pagina > 0 ? (pagina - 1) * db::kFarmPageSize : f.size() / 2 / db::kFarmPageSize * db::kFarmPageSize;
    f.seek(en + 512);
    f.write(QByteArray(64, '\x5a'));
    return ruta;
}

// The steps of an opening as the farmer sees them, in the order they came;
// the verdict held by the day's check is let out at `etapa` and heard
// before the opening goes on.
class Etapas : public QObject {
public:
    Etapas(fincaprueba::VeredictoRetenido& retenido, Etapa etapa) : m_retenido(retenido), m_etapa(etapa)
    {
        qApp->installEventFilter(this);
    }
    ~Etapas() override { qApp->removeEventFilter(this); }

    QList<Etapa> vistas;

    void soltar()
    {
        const auto v = FarmHandles::verificacion();
        m_retenido.soltar();
        if (v)
            v->esperar();
        m_suelto = true;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!o->isWidgetType() || !FarmHandles::verificacion())
            return false;
        std::optional<Etapa> vista;
        if (e->type() == QEvent::Show && o->inherits("frmPotreros"))
            vista = Etapa::Potreros;
        else if (e->type() == QEvent::Show && o->inherits("frmCoordenadasPotrero"))
            vista = Etapa::Mapa;
        else if (auto* d = qobject_cast<QProgressDialog*>(o);
                 d && e->type() == QEvent::WindowTitleChange && d->windowTitle() == QStringLiteral("Copia automática"))
            vista = Etapa::CopiaAutomatica;  // the copy's window, made as the copy begins
        if (!vista || vistas.contains(*vista))
            return false;
        vistas << *vista;
        if (*vista == m_etapa && !m_suelto)
            soltar();
        return false;
    }

private:
    fincaprueba::VeredictoRetenido& m_retenido;
    Etapa m_etapa;
    bool m_suelto = false;
};

// The file typed into the open dialog, Return.
void elegirEnElDialogo(Paseo& p, const QString& ruta)
{
    p.alAparecer(QStringLiteral("open dialog for %1").arg(ruta), [ruta](QWidget*) {
        Paseo::escribir(ruta);
        Paseo::tecla(Qt::Key_Return);
    });
}

// "Abrir Granja" with `ruta`, its check held before its verdict.
void abrirRetenida(Paseo& p, fincaprueba::VeredictoRetenido& retenido, const QString& ruta)
{
    elegirEnElDialogo(p, ruta);
    p.pulsar(400);
    ASSERT_TRUE(p.esperarRespuestas());
    retenido.esperarLlegada();
}

// Hands the window of a save waiting for the check to `alVerla`, once, as
// soon as it shows.
class VigiaEspera {
public:
    explicit VigiaEspera(std::function<void(QProgressDialog*)> alVerla)
    {
        m_vigia.setInterval(20);
        QObject::connect(&m_vigia, &QTimer::timeout, [this, alVerla] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible() && !m_vista) {
                    m_vista = true;
                    alVerla(d);
                }
        });
        m_vigia.start();
    }

private:
    QTimer m_vigia;
    bool m_vista = false;
};

// Knocks at a door with the farm (the open dialog's answer queued first);
// the opening may still run when it returns.
void llamar(Paseo& p, Puerta puerta, const QString& ruta)
{
    switch (puerta) {
    case Puerta::Abrir:
        p.pulsar(400);
        break;
    case Puerta::Reciente:
        p.principal().ribbon()->setArchivoReciente(ruta);
        p.pulsarArchivoReciente();
        break;
    }
}

struct Caso {
    Puerta puerta;
    Etapa etapa;
};

class AperturaDanada : public ::testing::TestWithParam<Caso> {};

}  // namespace

TEST_P(AperturaDanada, NoPasaDeLaEtapaDelVeredictoYDiceQueEstaDanada)
{
    const Caso k = GetParam();
    // The opening that reaches its automatic copy makes it (a first
    // opening); every other finds the copy made, which is then offered.
    const bool conCopia = k.etapa != Etapa::CopiaAutomatica;
    const QString ruta = granjaDanada(QStringLiteral("Dañada %1 %2.fin").arg(nombre(k.puerta), nombre(k.etapa)), conCopia);
    const QByteArray danada = md5(ruta);
    ASSERT_TRUE(AperturaFinca::TocaVerificar(ruta));

    Paseo p;
    fincaprueba::VeredictoRetenido retenido;
    Etapas etapas(retenido, k.etapa);
    if (k.puerta == Puerta::Abrir)
        elegirEnElDialogo(p, ruta);
    if (conCopia)
        p.responder(QStringLiteral("¿Restaurar la copia del "), QStringLiteral("No"));
    p.responder(QStringLiteral("'%1' está dañada").arg(QDir::toNativeSeparators(ruta)));
    llamar(p, k.puerta, ruta);
    if (k.etapa == Etapa::Fin) {
        // The whole opening, then the verdict.
        ASSERT_TRUE(Paseo::esperar([&] {
            return WindowManager::instancia().estaCargada(QStringLiteral("frmPotreros"))
                   && !p.principal().dispatcher()->ocupado();
        }));
        EXPECT_TRUE(FarmHandles::isFarmOpen());
        etapas.soltar();
    }
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return !FarmHandles::isFarmOpen() && !p.principal().dispatcher()->ocupado(); }));
    Paseo::asentar();

    QList<Etapa> esperadas = {Etapa::Potreros, Etapa::Mapa};
    if (k.etapa == Etapa::CopiaAutomatica)
        esperadas << Etapa::CopiaAutomatica;
    if (k.etapa < Etapa::CopiaAutomatica)
        esperadas = esperadas.mid(0, int(k.etapa) + 1);
    EXPECT_EQ(etapas.vistas, esperadas) << "the opening went on past its verdict";
    EXPECT_EQ(p.principal().estadoMenus(), QStringLiteral("Inicial"));
    EXPECT_FALSE(WindowManager::instancia().estaCargada(QStringLiteral("frmPotreros")));
    EXPECT_FALSE(p.mensajes().contains(QString::fromUtf8(ControlErrores::kTextoCaja)));
    // The opening's own message comes first, and no refused save speaks:
    // nothing was being saved.
    ASSERT_FALSE(p.mensajes().isEmpty());
    EXPECT_FALSE(p.mensajes().first().contains(QStringLiteral("no se guardó ningún cambio"))) << p.mensajes().first().toStdString();
    for (const QString& m : p.mensajes())
        EXPECT_FALSE(VerificacionFinca::esRechazoDanada(m)) << m.toStdString();
    EXPECT_EQ(md5(ruta), danada) << "nothing was written into the damaged farm";
}

INSTANTIATE_TEST_SUITE_P(
    PaseoApertura, AperturaDanada,
    ::testing::ValuesIn([] {
        std::vector<Caso> casos;
        for (Puerta p : {Puerta::Abrir, Puerta::Reciente})
            for (Etapa e : {Etapa::Potreros, Etapa::Mapa, Etapa::CopiaAutomatica, Etapa::Fin})
                casos.push_back({p, e});
        return casos;
    }()),
    [](const auto& info) { return std::string(nombre(info.param.puerta)) + "_" + nombre(info.param.etapa); });

// A damaged farm over 32 MB opened from the recent-files list, as the
// program leaves a farm (on its log) and as a restored copy comes (on a
// rollback journal): its file keeps every byte while "¿Restaurar…?" is up,
// and after "No"; after "Sí" the file set aside is that same file.
struct CasoPregunta {
    const char* nombre;
    bool diarioDeRetroceso;
    bool restaurar;
};

class PreguntaDanada : public ::testing::TestWithParam<CasoPregunta> {};

TEST_P(PreguntaDanada, LaGranjaNoCambiaNiUnByteMientrasSePreguntaNiTrasLaRespuesta)
{
    const CasoPregunta k = GetParam();
    const QString ruta = granjaDanada(QStringLiteral("Pregunta %1.fin").arg(QString::fromUtf8(k.nombre)), true);
    if (k.diarioDeRetroceso) {
        db::OpenOptions retroceso;
        retroceso.journal = db::Journal::Rollback;
        db::Connection::open(ruta, FarmHandles::farmKey(), retroceso)->close();
    }
    const QByteArray antes = bytes(ruta);
    ASSERT_TRUE(AperturaFinca::TocaVerificar(ruta));

    Paseo p;
    qsizetype enLaPregunta = -1;
    responderViendo(p, QStringLiteral("¿Restaurar la copia del "), k.restaurar ? QStringLiteral("Sí") : QStringLiteral("No"),
                    [&] { enLaPregunta = distintos(bytes(ruta), antes); });
    if (k.restaurar)
        p.responder(QStringLiteral("Se restauró la copia."));
    else
        p.responder(QStringLiteral("'%1' está dañada").arg(QDir::toNativeSeparators(ruta)));
    p.principal().ribbon()->setArchivoReciente(ruta);
    p.pulsarArchivoReciente();
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] {
        return !p.principal().dispatcher()->ocupado() && FarmHandles::isFarmOpen() == k.restaurar
               && !FarmHandles::verificacion();
    }));
    EXPECT_EQ(enLaPregunta, 0) << "bytes of the damaged farm changed while it was asked";
    if (!k.restaurar) {
        EXPECT_EQ(distintos(bytes(ruta), antes), 0) << "bytes of the damaged farm changed after No";
        return;
    }
    const QFileInfo info(ruta);
    const QStringList apartadas =
        info.absoluteDir().entryList({info.fileName() + QStringLiteral(".dañada-*")}, QDir::Files);
    ASSERT_EQ(apartadas.size(), 1) << apartadas.join(u' ').toStdString();
    EXPECT_EQ(distintos(bytes(info.absoluteDir().filePath(apartadas.first())), antes), 0)
        << "the damaged farm set aside is not the file that was opened";
    EXPECT_EQ(FincaActual::g_RutaGranja(), info.absoluteFilePath()) << "the copy put in its place is open";
}

INSTANTIATE_TEST_SUITE_P(PaseoApertura, PreguntaDanada,
                         ::testing::Values(CasoPregunta{"registro_no", false, false},
                                           CasoPregunta{"retroceso_no", true, false},
                                           CasoPregunta{"registro_si", false, true},
                                           CasoPregunta{"retroceso_si", true, true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A farm that passed its check at the day's first opening and is damaged
// before the next (not checked again that day): the first read that meets
// the damaged page (the notes' topics) closes it as the check would and
// offers its copy, and nothing goes into the file meanwhile, that read's
// error log neither: the file and its log are as they were while the
// question is up and after "No".
TEST(PaseoApertura, UnaGranjaDanadaTrasPasarLaVerificacionSeCierraSinEscribirse)
{
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Dañada de día.fin"));
    ASSERT_TRUE(QFile::copy(granjaGrande(), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(CopiasSeguridad::rutaCopiaAutomatica(ruta));
    ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta));
    QFile::remove(ControlErrores::rutaErrCrit());

    Paseo p;
    const auto abierta = [&] {
        return FarmHandles::isFarmOpen() && !FarmHandles::verificacion() && !p.principal().dispatcher()->ocupado()
               && WindowManager::instancia().estaCargada(QStringLiteral("frmPotreros"));
    };
    elegirEnElDialogo(p, ruta);
    p.pulsar(400);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar(abierta));
    EXPECT_FALSE(AperturaFinca::TocaVerificar(ruta)) << "the farm passed the day's check";
    p.responder(QStringLiteral("Está seguro de que desea cerrar la finca actual ?"));
    p.pulsar(401);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return !FarmHandles::isFarmOpen(); }));

    // Damaged between the two openings.
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(f.size() / 2 / db::kFarmPageSize * db::kFarmPageSize + 512));
        f.write(QByteArray(64, '\x5a'));
    }
    elegirEnElDialogo(p, ruta);
    p.pulsar(400);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar(abierta));
    const QString log = ruta + QStringLiteral("-wal");
    const QByteArray antes = bytes(ruta);
    const QByteArray logAntes = bytes(log);

    // The topics' failed read goes to the central handler, which finds the
    // farm damaged and asks about the copy at once.
    qsizetype enLaPregunta = -1, logEnLaPregunta = -1;
    responderViendo(p, QStringLiteral("¿Restaurar la copia del "), QStringLiteral("No"), [&] {
        enLaPregunta = distintos(bytes(ruta), antes);
        logEnLaPregunta = distintos(bytes(log), logAntes);
    });
    p.responder(QStringLiteral("'%1' está dañada y no se puede usar").arg(QDir::toNativeSeparators(ruta)));
    p.pulsar(1447);  // Anotaciones: the topics and their notes
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return !FarmHandles::isFarmOpen() && !p.principal().dispatcher()->ocupado(); }));
    EXPECT_EQ(enLaPregunta, 0) << "the damaged farm was written while it was asked";
    EXPECT_EQ(logEnLaPregunta, 0) << "its log was written while it was asked";
    EXPECT_EQ(distintos(bytes(ruta), antes), 0) << "the damaged farm was written after No";
    EXPECT_EQ(distintos(bytes(log), logAntes), 0);
    EXPECT_EQ(p.principal().estadoMenus(), QStringLiteral("Inicial"));
    EXPECT_FALSE(p.mensajes().contains(QString::fromUtf8(ControlErrores::kTextoCaja)));
    // The read's row went beside the farm.
    QFile registro(ControlErrores::rutaErrCrit());
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(registro.readAll()).contains(QStringLiteral("3049;    ")));
}

// The paddocks' page damaged: the workspace reads it before the verdict,
// and the farmer hears that the farm is being checked, once; the verdict
// then closes it as damaged.
TEST(PaseoApertura, UnaPaginaDanadaLeidaAntesDelVeredictoDiceQueSeComprueba)
{
    qint64 raiz = 0;
    {
        auto c = fincaprueba::abrir(granjaGrande());
        raiz = c->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Potreros'")).toLongLong();
    }
    ASSERT_GT(raiz, 1);
    const QString ruta = granjaDanada(QStringLiteral("Potreros dañados.fin"), true, raiz);

    Paseo p;
    fincaprueba::VeredictoRetenido retenido;
    elegirEnElDialogo(p, ruta);
    p.responder(QString::fromUtf8(ControlErrores::kTextoLecturaVerificando));
    p.pulsar(400);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(FarmHandles::isFarmOpen());
    p.responder(QStringLiteral("¿Restaurar la copia del "), QStringLiteral("No"));
    p.responder(QStringLiteral("'%1' está dañada").arg(QDir::toNativeSeparators(ruta)));
    retenido.soltar();
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return !FarmHandles::isFarmOpen(); }));
    EXPECT_EQ(p.mensajes().count(QString::fromUtf8(ControlErrores::kTextoLecturaVerificando)), 1);
    EXPECT_FALSE(p.mensajes().contains(QString::fromUtf8(ControlErrores::kTextoCaja)));
}

// A save made while the check of a sound large farm runs: "Comprobando la
// granja…" with the check's progress, the window drawn meanwhile, and the
// save goes in once the farm passed.
TEST(PaseoApertura, GuardarMientrasSeCompruebaMuestraLaEsperaYGuarda)
{
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("Sana.fin"));
    ASSERT_TRUE(QFile::copy(granjaGrande(), ruta));
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    fincaprueba::abrir(ruta)->execute(
        QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', 'Lomas')"));
    ASSERT_TRUE(CopiasSeguridad::SacarCopiaSeguridad(ruta));  // no copy due: nothing waits in the opening

    Paseo p;
    fincaprueba::VeredictoRetenido retenido;
    ASSERT_NO_FATAL_FAILURE(abrirRetenida(p, retenido, ruta));
    ASSERT_TRUE(FarmHandles::verificacion());

    // The wait, seen while it lasts; the verdict let out from there.
    QString vista;
    bool modal = false;
    int valor = -1;
    VigiaEspera vigia([&](QProgressDialog* d) {
        vista = d->labelText();
        modal = d->isModal();
        valor = d->value();
        retenido.soltar();
    });
    p.alAparecer(QStringLiteral("Propiedades de la granja"), [](QWidget* w) {
        auto* granja = qobject_cast<frmGranja*>(w);
        ASSERT_NE(granja, nullptr);
        auto* nombreFinca = granja->findChild<QLineEdit*>(QStringLiteral("txtNomFinca"));
        ASSERT_NE(nombreFinca, nullptr);
        Paseo::clic(nombreFinca);
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("Las Lomas"));
        Paseo::clic(granja->findChild<QPushButton*>(QStringLiteral("cmdAceptar")));
    });
    p.principal().mnuArPropiedades_Click();
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(vista, QStringLiteral("Comprobando la granja…"));
    EXPECT_TRUE(modal);
    EXPECT_GT(valor, 0) << "the bar shows how far the check has read the file, which it has read";
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'txtNomFinca'"))
                  .toString(),
              QStringLiteral("Las Lomas"));
    ASSERT_TRUE(Paseo::esperar([] { return !FarmHandles::verificacion(); }));
    EXPECT_FALSE(AperturaFinca::TocaVerificar(ruta)) << "the farm passed today's check";
}

// A save that waits behind "Comprobando la granja…" (the traceability's
// refresh) on a farm its check finds damaged: refused, it says so in a box
// of its own, "no se guardó ningún cambio", besides the damaged farm's
// message; the refresh never says it was done.
TEST(PaseoApertura, UnGuardadoQueLaGranjaDanadaRechazaLoDiceEnSuCaja)
{
    const QString ruta = granjaDanada(QStringLiteral("Guardado rechazado.fin"), true);
    const QByteArray danada = md5(ruta);

    Paseo p;
    fincaprueba::VeredictoRetenido retenido;
    ASSERT_NO_FATAL_FAILURE(abrirRetenida(p, retenido, ruta));
    // The verdict let out once the save shows its wait.
    VigiaEspera vigia([&](QProgressDialog*) { retenido.soltar(); });
    p.responder(VerificacionFinca::kTextoDanada);
    p.responder(QStringLiteral("¿Restaurar la copia del "), QStringLiteral("No"));
    p.responder(QStringLiteral("'%1' está dañada").arg(QDir::toNativeSeparators(ruta)));
    p.pulsar(407);  // Actualizar trazabilidad
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return !FarmHandles::isFarmOpen() && !p.principal().dispatcher()->ocupado(); }));
    const QStringList m = p.mensajes();
    ASSERT_EQ(m.size(), 3) << m.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(m[0], VerificacionFinca::kTextoDanada);
    EXPECT_TRUE(m[1].contains(QStringLiteral("¿Restaurar la copia del ")));
    EXPECT_FALSE(m.contains(QString::fromUtf8(ControlErrores::kTextoCaja)));
    EXPECT_EQ(md5(ruta), danada);
}

// A farm open for reading only: the workspace shows it as it is, and the
// root's stamp and the temporary group its opening would write are no
// failed saves of the farmer's.
TEST(PaseoApertura, SoloLecturaNoDiceNadaDeLasEscriturasDeLaApertura)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Solo lectura.fin"));
    fincaprueba::abrir(ruta)->executeScript(QStringLiteral(
        "DELETE FROM Grupos WHERE IDGrupo IN (SELECT IDGrupo FROM ListaGrupo WHERE Descripcion = 'Temporal');"
        "DELETE FROM ListaGrupo WHERE Descripcion = 'Temporal';"));
    const QByteArray antes = md5(ruta);
    {
        Paseo p;
        FarmHandles::openFarmReadOnly(ruta);
        FincaActual::establecer(QStringLiteral("Solo lectura"), ruta);
        auto* w = qobject_cast<frmPotreros*>(WindowManager::instancia().mostrar(QStringLiteral("frmPotreros")));
        ASSERT_NE(w, nullptr);
        Paseo::asentar();
        EXPECT_GT(w->tvwGalpones()->topLevelItemCount(), 0);
        EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'\n').toStdString();
    }
    EXPECT_EQ(md5(ruta), antes);
}

// "Abrir Granja" takes a typed name of a file that is not there: the
// opening's box names it and the name is remembered as the last file.
TEST(PaseoApertura, UnNombreQueNoExisteSeAceptaYLaAperturaLoDice)
{
    Paseo p;
    const QString ruta = fincaprueba::nuevaRuta(QStringLiteral("No está.fin"));
    // The hourglass over the main window while the dialog is up, the default
    // pointer back at the end.
    Qt::CursorShape puntero = Qt::ArrowCursor;
    p.alAparecer(QStringLiteral("open dialog for %1").arg(ruta), [&](QWidget*) {
        puntero = p.principal().cursor().shape();
        Paseo::escribir(ruta);
        Paseo::tecla(Qt::Key_Return);
    });
    p.responder(QStringLiteral("No se pudo abrir la granja"));
    p.pulsar(400);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(puntero, Qt::WaitCursor);
    EXPECT_EQ(p.principal().cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_FALSE(FarmHandles::isFarmOpen());
    EXPECT_EQ(RegTool::GetSetting(QStringLiteral("Settings"), QStringLiteral("UltimoArchivo")), ruta);
}

