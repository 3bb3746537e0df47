// The chute windows that weigh, score and wean over a large farm, the
// reader and the scale on pseudo-terminals as at the chute:
//  - a tag line sent → its animal's row filled and picked, cold (a new
//    window, an empty grid) and warm (each tag first writing the row in
//    hand: a weighing, a score, a weaning that dries the dam with her rows);
//  - a scale line sent → the weight shown in the row;
//  - opening each window (its animal list read from the whole farm).
// Goals: 100 ms per line, 1 s per opening.
//
// The farm is --finca=PATH, else $VESKAROL_BENCH_FINCA, else the generated
// one (bench/support). It is copied first. Each run reads on a day of its
// own after the farm's history and checks the rows it wrote.
#include "capture/frmMicrochipCondicionCorporal.h"
#include "capture/frmMicrochipDestetes.h"
#include "capture/frmMicrochipPesajes.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/PuertosSerie.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "core/grid/DataGrid.h"
#include "support/EntornoBench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <functional>

namespace {

// A device on a pseudo-terminal: the program opens `ruta`, the bench writes the master.
class Pty {
public:
    Pty()
    {
        m_maestro = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_maestro < 0 || grantpt(m_maestro) != 0 || unlockpt(m_maestro) != 0) {
            std::fprintf(stderr, "No hay pseudo-terminales.\n");
            std::exit(1);
        }
        m_ruta = QString::fromLocal8Bit(ptsname(m_maestro));
        termios t{};
        if (tcgetattr(m_maestro, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(m_maestro, TCSANOW, &t);
        }
    }
    ~Pty() { ::close(m_maestro); }
    const QString& ruta() const { return m_ruta; }
    void enviar(const QByteArray& b) const
    {
        if (::write(m_maestro, b.constData(), size_t(b.size())) != b.size())
            std::abort();
    }

private:
    int m_maestro = -1;
    QString m_ruta;
};

Pty* g_lector = nullptr;
Pty* g_bascula = nullptr;
QDate g_dia;

std::shared_ptr<db::Connection> conexion()
{
    return FarmHandles::connection()->connection();
}

bool esperar(const std::function<bool()>& cond, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Chips of present animals meeting `condicion`, as the reader sends them.
QList<QByteArray> chips(const QString& condicion, int n)
{
    QList<QByteArray> r;
    db::Statement st = conexion()->prepare(QStringLiteral("SELECT NumeroMicrochip FROM Animales a WHERE Presente <> 0 AND EsPajilla = 0 "
                                                          "AND FechaDeSalida IS NULL AND length(NumeroMicrochip) = 16 AND %1 "
                                                          "ORDER BY IDAnimal LIMIT ?")
                                               .arg(condicion));
    st.bindAll({n});
    while (st.next())
        r << st.value(0).toString().remove(u' ').toLatin1() + "\r\n";
    return r;
}

template <class V>
void BM_Abrir(benchmark::State& state)
{
    for (auto _ : state) {
        auto* w = new V;
        w->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        delete w;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

struct Lectura {
    QString condicion;                               // animals read
    std::function<void(DataGrid&, int fila)> llenar; // what the farmer gives the row before the next tag
    const char* tabla;                               // where a filled row is written
};

// Each run reads on a day of its own after the farm's history, so every
// animal read is new that day whatever ran before.
QDate diaDeVuelta(const std::string& clave)
{
    const QDate dia = g_dia.addDays(vuelta(clave));
    Reloj::Fijar(QDateTime(dia, QTime(9, 0)));
    return dia;
}

qint64 filasDelDia(const char* tabla, const QDate& dia)
{
    return conexion()
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE substr(Fecha, 1, 10) = ?").arg(QString::fromLatin1(tabla)),
                 {db::dateText(dia)})
        .toLongLong();
}

// One tag line → its row. Cold: a new window each time; warm: one window,
// each tag writing the row in hand first.
template <class V>
void BM_Lectura(benchmark::State& state, const Lectura& l, bool caliente, const std::string& nombre)
{
    const QDate dia = diaDeVuelta(nombre);
    const qint64 antes = filasDelDia(l.tabla, dia);
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    const QList<QByteArray> lista = chips(l.condicion, int(state.max_iterations) + 1);
    if (lista.size() <= int(state.max_iterations)) {
        state.SkipWithError("No hay animales suficientes en la finca.");
        return;
    }
    V* w = caliente ? new V : nullptr;
    if (w)
        w->show();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!caliente) {
            delete w;
            w = new V;
            w->show();
            QCoreApplication::processEvents();
        }
        DataGrid& g = *w->grdDatos();
        const int antes = g.ApproxCount();
        if (caliente && antes > 0)
            l.llenar(g, g.Row());
        state.ResumeTiming();
        g_lector->enviar(lista[i]);
        if (!esperar([&] { return g.ApproxCount() == antes + 1 && !g.isCellEmpty(g.Row(), 0); })) {
            state.SkipWithError(qPrintable(QStringLiteral("La lectura %1 no dio su fila: %2").arg(i).arg(dialogos.textosMostrados().join(u'|'))));
            break;
        }
        ++i;
    }
    state.counters["lecturas"] = double(i);
    state.counters["mensajes"] = double(dialogos.textosMostrados().size());
    state.counters["secados_del_dia"] = double(filasDelDia("Secado", dia));
    state.counters["ms_por_lectura"] = msPorFila(size_t(i));
    delete w;
    // Warm, each tag after the first wrote the row in hand; cold, nothing
    // is written.
    if (!state.error_occurred())
        comprobarFilas(state, filasDelDia(l.tabla, dia) - antes, caliente ? std::max(0, i - 1) : 0);
}

void BM_Bascula(benchmark::State& state)
{
    const QDate dia = diaDeVuelta("Bascula");
    // An animal not weighed that day.
    const QList<QByteArray> lista = chips(QStringLiteral("NOT EXISTS (SELECT 1 FROM Pesajes p WHERE p.IDAnimal = a.IDAnimal "
                                                         "AND substr(p.Fecha, 1, 10) = '%1')")
                                              .arg(db::dateText(dia)),
                                          1);
    if (lista.isEmpty()) {
        state.SkipWithError("No hay animales presentes en la finca.");
        return;
    }
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    auto* w = new frmMicrochipPesajes;
    w->show();
    DataGrid& g = *w->grdDatos();
    g_lector->enviar(lista.first());
    if (!esperar([&] { return g.ApproxCount() == 1; })) {
        state.SkipWithError("La lectura no dio su fila.");
        delete w;
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const QString peso = QString::number(30 + (i % 2) * 0.5);
        g_bascula->enviar(peso.toLatin1() + "\r\n");
        if (!esperar([&] { return g.cellValue(g.Row(), frmMicrochipPesajes::colPeso).toString() == peso; })) {
            state.SkipWithError("El peso no llegó a la fila.");
            break;
        }
        ++i;
    }
    state.counters["ms_por_lectura"] = msPorFila(size_t(i));
    delete w;
}

const Lectura kPesaje{QStringLiteral("1"), [](DataGrid& g, int f) { g.setCellValue(f, frmMicrochipPesajes::colPeso, 35.5); },
                     "Pesajes"};
const Lectura kCondicion{QStringLiteral("1"),
                         [](DataGrid& g, int f) { g.setCellValue(f, frmMicrochipCondicionCorporal::colCondicion, 3); },
                         "CondicionCorporal"};
// Lambs with a dam on the farm: each written row dries her with her score and yield.
const Lectura kDestete{QStringLiteral("IFNULL(a.IDMadre, 0) > 0 AND NOT EXISTS (SELECT 1 FROM Destetes d WHERE d.IDAnimal = a.IDAnimal)"),
                       [](DataGrid& g, int f) {
                           if (!g.Columns()[frmMicrochipDestetes::colSecarMadre].Locked()) {
                               g.setCellValue(f, frmMicrochipDestetes::colSecarMadre, 1);
                               g.setCellValue(f, frmMicrochipDestetes::colCondicionMadre, 3);
                               g.setCellValue(f, frmMicrochipDestetes::colLitrosMadre, 1.5);
                           }
                           g.setCellValue(f, frmMicrochipDestetes::colPeso, 14);
                       },
                       "Destetes"};

void registrar()
{
    benchmark::RegisterBenchmark("Abrir/Pesajes", BM_Abrir<frmMicrochipPesajes>)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Abrir/CondicionCorporal", BM_Abrir<frmMicrochipCondicionCorporal>)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Abrir/Destetes", BM_Abrir<frmMicrochipDestetes>)->Iterations(5)->Unit(benchmark::kMillisecond);
    const struct {
        const char* nombre;
        void (*f)(benchmark::State&, const Lectura&, bool, const std::string&);
        const Lectura* l;
    } ventanas[] = {{"Pesajes", BM_Lectura<frmMicrochipPesajes>, &kPesaje},
                    {"CondicionCorporal", BM_Lectura<frmMicrochipCondicionCorporal>, &kCondicion},
                    {"Destetes", BM_Lectura<frmMicrochipDestetes>, &kDestete}};
    for (const auto& v : ventanas) {
        const std::string fria = std::string("Lectura/Fria/") + v.nombre;
        benchmark::RegisterBenchmark(fria.c_str(), [v, fria](benchmark::State& s) { v.f(s, *v.l, false, fria); })
            ->Iterations(3)->Unit(benchmark::kMillisecond);
        // A weaning is once in a lamb's life: on a farm of few unweaned
        // lambs each run reads fewer, so that three runs find new ones.
        const qint64 lecturas = v.l == &kDestete ? std::clamp<qint64>(chips(v.l->condicion, 404).size() / 4 - 1, 1, 100) : 100;
        const std::string caliente = std::string("Lectura/Caliente/") + v.nombre;
        benchmark::RegisterBenchmark(caliente.c_str(), [v, caliente](benchmark::State& s) { v.f(s, *v.l, true, caliente); })
            ->Iterations(lecturas)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Bascula/Pesajes", BM_Bascula)->Iterations(100)->Unit(benchmark::kMillisecond);
}

void prepararFinca(const QTemporaryDir& dir, int argc, char** argv)
{
    abrirCopiaFinca(dir, argc, argv);
    auto c = conexion();
    // The day after the farm's history: every animal read is new that day.
    g_dia = ultimoDiaFinca(*c).addDays(1);
    if (!g_dia.isValid())
        g_dia = QDate::currentDate();
    Reloj::Fijar(QDateTime(g_dia, QTime(9, 0)));
    CParametrosVarios::Escribir(*c, QStringLiteral("PuertoSensor"), QStringLiteral("7"));
    CParametrosVarios::Escribir(*c, QStringLiteral("PuertoBascula"), QStringLiteral("8"));
    CParametrosVarios::Escribir(*c, QStringLiteral("UsuarioKardex"), QStringLiteral("NO"));
    CParametrosVarios::LiberarInstancia();
    PuertosSerie::AsignarRuta(7, g_lector->ruta());
    PuertosSerie::AsignarRuta(8, g_bascula->ruta());
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Pty lector, bascula;
    g_lector = &lector;
    g_bascula = &bascula;
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/veskarol-bench-captura-peso-XXXXXX"));
    prepararFinca(dir, argc, argv);
    registrar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PuertosSerie::AsignarRuta(7, QString());
    PuertosSerie::AsignarRuta(8, QString());
    FarmHandles::closeFarm();
    return 0;
}
