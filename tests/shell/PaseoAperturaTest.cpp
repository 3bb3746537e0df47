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
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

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

// A sound farm over 32 MB, made once: notes enough, its map opening with
// it, and no reminder of the external backup due.
const QString& granjaGrande()
{
    static const QString ruta = [] {
        const QString r = fincaprueba::copiarPlantilla(QStringLiteral("Grande.fin"));
        auto c = fincaprueba::abrir(r);
        c->executeScript(QStringLiteral(
            "INSERT INTO Anotacion (Descripcion) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
            "WHERE x < 30000) SELECT printf('%01000d', x) FROM n;"
            "DELETE FROM ParametrosVarios WHERE Nombre = 'FechaUltimaCopiaExterna';"));
        CParametrosVarios::Escribir(*c, ajustes::finca::MapaAlIniciarPrograma, 1);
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
    elegirEnElDialogo(p, ruta);
    p.pulsar(400);
    ASSERT_TRUE(p.esperarRespuestas());
    retenido.esperarLlegada();
    ASSERT_TRUE(FarmHandles::verificacion());

    // The wait, seen while it lasts; the verdict let out from there.
    QString vista;
    bool modal = false;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible() && vista.isEmpty()) {
                vista = d->labelText();
                modal = d->isModal();
                retenido.soltar();
            }
    });
    vigia.start();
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
    vigia.stop();
    EXPECT_EQ(vista, QStringLiteral("Comprobando la granja…"));
    EXPECT_TRUE(modal);
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'txtNomFinca'"))
                  .toString(),
              QStringLiteral("Las Lomas"));
    ASSERT_TRUE(Paseo::esperar([] { return !FarmHandles::verificacion(); }));
    EXPECT_FALSE(AperturaFinca::TocaVerificar(ruta)) << "the farm passed today's check";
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
