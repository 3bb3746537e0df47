#include "userlistings/InformesPersonalizados.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "listings/pipeline/EstadoListado.h"
#include "userlistings/CPersonalizado.h"
#include "userlistings/TransaccionAtrapada.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {

const QString kModulo = u"frmPersonalizadoAsistente"_s;
const QString kModuloCategoria = u"frmPersonalizadoAsistenteCategoria"_s;
// The records that read a report's lines and their catalogue fields.
const QString kDetalleListado = u"ObtenerDetalleListado"_s;
const QString kModuloDetalle = u"CPERSONALIZADODETALLE"_s;
const QString kModuloCampo = u"CCAMPOPERSONALIZADO"_s;
constexpr int kColumnas = 50;

QDate desplazar(const QDate& d, int n, Unidad u)
{
    switch (u) {
    case Unidad::Dias: return d.addDays(n);
    case Unidad::Semanas: return d.addDays(7LL * n);
    case Unidad::Meses: return d.addMonths(n);
    case Unidad::Anios: return d.addYears(n);
    }
    return d;
}

struct Linea {
    qint32 filtro = 0;
    qint32 campo = 0;
    qint32 operacion = 0;
};

struct Campo {
    QString nombre;
    QString consulta;
    QString tipo;
};

QList<Linea> lineas(db::Connection& c, qint32 id)
{
    QList<Linea> r;
    db::Statement st = c.prepare(u"SELECT IFNULL(IDFiltroPersonalizado, 0), IFNULL(IDCampoPersonalizado, 0), "
                                 "IFNULL(IDTotalesOperaciones, 0) FROM PersonalizadoDetalle "
                                 "WHERE IDPersonalizadoDatos = ? ORDER BY IDPersonalizadoDetalle"_s);
    st.bindAll({id});
    while (st.next())
        r.push_back({st.value(0).toInt(), st.value(1).toInt(), st.value(2).toInt()});
    return r;
}

std::optional<Campo> campo(db::Connection& c, qint32 id)
{
    db::Statement st = c.prepare(u"SELECT IFNULL(Nombre, ''), IFNULL(Consulta, ''), IFNULL(Tipo, '') "
                                 "FROM CampoPersonalizado WHERE IDCampoPersonalizado = ?"_s);
    st.bindAll({id});
    if (!st.next())
        return std::nullopt;
    return Campo{st.value(0).toString(), st.value(1).toString(), st.value(2).toString()};
}

// The column an operation runs over: the animal itself stands as its name.
QString columnaDe(const Campo& k)
{
    return k.consulta.trimmed().compare(u"a.idanimal"_s, Qt::CaseInsensitive) == 0 ? u"Animal ID"_s : k.nombre;
}

// The category field comes first: a value's drill-down finds it as the
// stored block's first column.
QVariantList camposDe(const QList<Linea>& ls, qint32 categoria = 0)
{
    QVariantList r;
    if (categoria)
        r << categoria;
    for (const Linea& l : ls)
        if (!r.contains(l.campo))
            r << l.campo;
    return r;
}

double valor(db::Connection& c, const ConsultaCalculo& q)
{
    if (q.sql.isEmpty())
        throw db::Error(db::err::kEngine, u"La operación del reporte no existe."_s);
    const QVariant v = c.scalar(q.sql, q.parametros);
    return v.isNull() ? 0.0 : v.toDouble();
}

// A line's value over its filter's block of the period.
double valorDelBloque(CPersonalizado& motor, const Linea& l, const QString& columna)
{
    const std::optional<double> v = motor.ValorPeriodo(l.operacion, columna, l.filtro);
    if (!v)
        throw db::Error(db::err::kEngine, u"La operación del reporte no existe."_s);
    return *v;
}

// Row k of the report table holds line k; a missing row is added.
void escribir(db::Connection& c, int fila, const Linea& l, int columna, double v)
{
    if (columna < 1 || columna > kColumnas)
        throw db::Error(db::err::kEngine, u"El reporte tiene más columnas de las que admite la página."_s);
    c.execute(u"INSERT OR IGNORE INTO InformePorTiempoPersonalizado (\"Número\", IDFiltro, IDVariable, IDOperacion) "
              "VALUES (?, 0, 0, 0)"_s,
              {fila});
    c.execute(u"UPDATE InformePorTiempoPersonalizado SET IDFiltro = ?, IDVariable = ?, IDOperacion = ?, %1 = ? "
              "WHERE \"Número\" = ?"_s.arg(db::quoteIdentifier(QString::number(columna))),
              {l.filtro, l.campo, l.operacion, v, fila});
}

// The periods over one build of the table (CPersonalizado::CrearPeriodos):
// each filter judged once per period end into its block, each value over
// its block. False after a failure; nullopt when the report must build
// every period (which then writes over what this left).
std::optional<bool> periodosEnUnaConstruccion(CPersonalizado& motor, db::Connection& c, const QList<Linea>& ls,
                                              const QList<QString>& columnas, const QVariantList& campos,
                                              const QList<Periodo>& ps, const std::function<void(int)>& avance)
{
    for (int i = 0; i < ps.size(); ++i) {
        basFunciones::GuardarFechasListados(ps[i].fin, ps[i].inicio, ps[i].fin);
        // The period noted is a step of the run (its dates stored).
        if (!motor.AnotarPeriodo(i, u"MostrarReporte"_s, kModulo, 1))
            return false;
    }
    basFunciones::GuardarFechasListados(ps[0].fin, ps[0].inicio, ps[0].fin);
    QList<qint32> filtros;
    for (const Linea& l : ls)
        filtros << l.filtro;
    if (!motor.EliminarTablasPersonalizado())
        return false;
    const std::optional<bool> creado = motor.CrearPeriodos(campos, filtros);
    if (!creado || !*creado)
        return creado;
    const auto fallo = [&]() -> std::optional<bool> {
        if (motor.PeriodosPorRehacer())
            return std::nullopt;
        return false;
    };
    int progreso = 0;
    for (int i = 0; i < ps.size(); ++i) {
        progreso = int(std::nearbyint(100.0 / ps.size() + progreso));
        if (avance && progreso < 90)
            avance(progreso);
        basFunciones::GuardarFechasListados(ps[i].fin, ps[i].inicio, ps[i].fin);
        basListados::estadoListado().bVerFiltro = true;
        for (int k = 0; k < ls.size(); ++k) {
            if (!motor.GuardarSeleccionPeriodo(ls[k].filtro, i, ps[i].fin))
                return fallo();
            const bool ok = AtraparErrores(u"MostrarReporte"_s, kModulo, [&] {
                db::Transaction t(c.shared_from_this(), db::Durability::WorkTables);
                escribir(c, k + 1, ls[k], i + 1, valorDelBloque(motor, ls[k], columnas[k]));
                t.commit();
            }, 1);
            if (!ok)
                return false;
        }
    }
    if (!motor.TerminarPeriodos(int(ps.size()) - 1))
        return fallo();
    return true;
}

// Every period builds its own table: each filter judged over it, each value
// over what the judging leaves. False after a failure.
bool periodosPorTabla(CPersonalizado& motor, db::Connection& c, const QList<Linea>& ls, const QList<QString>& columnas,
                      const QVariantList& campos, const QList<Periodo>& ps, const std::function<void(int)>& avance,
                      bool compartida)
{
    int progreso = 0;
    // The previous period's table left cut: the drop before the next build
    // replaces it, so it comes back only when that drop fails.
    bool cortada = false;
    // Whether the copy holds the previous period's whole table, which the
    // next period's cells are worked out over.
    bool previa = false;
    for (int i = 0; i < ps.size(); ++i) {
        progreso = int(std::nearbyint(100.0 / ps.size() + progreso));
        if (avance && progreso < 90)
            avance(progreso);
        basFunciones::GuardarFechasListados(ps[i].fin, ps[i].inicio, ps[i].fin);
        // Over the previous table, the rows go to the copy alone when a
        // filter is judged next: its judging over the copy fills the table.
        const bool conLineas = !ls.isEmpty();
        const std::optional<bool> sobrePrevia = previa ? motor.CrearTablaDelPeriodo(campos, conLineas) : std::nullopt;
        previa = false;
        if (sobrePrevia != true) {
            if (!motor.EliminarTablasPersonalizado()) {
                if (cortada && !motor.RecargarPersonalizado())
                    return false;
                cortada = false;
                continue;
            }
            cortada = false;
            if (!motor.CrearTablaPersonalizadoTemporal(campos))
                continue;
        }
        cortada = false;
        previa = true;
        basListados::estadoListado().bVerFiltro = true;
        // A filter still to be judged judges the period's whole table, which
        // its copy holds once a judging has cut the table (or the build over
        // the previous one has written the copy alone): a stored selection
        // is served from its block, which replaces every row, and the next
        // period drops the table before its build.
        bool entera = !(sobrePrevia == true && conLineas);
        for (int k = 0; k < ls.size(); ++k) {
            // Over the copy a line's rows matter only to its value, and the
            // run reloads the last period's table: the filter's block is
            // stored (once) and the value read where it is kept.
            ConsultaCalculo q;
            if (!entera) {
                if (!motor.GuardarBloqueDeLaCopia(ls[k].filtro, ps[i].fin))
                    return false;
                q = motor.ObtenerConsultaCalculoDelBloque(ls[k].operacion, columnas[k], ls[k].filtro, ps[i].fin);
            }
            if (q.sql.isEmpty()) {
                if (!(entera ? motor.ObtenerSeleccionados(ls[k].filtro, ps[i].fin)
                             : motor.ObtenerSeleccionadosDeLaCopia(ls[k].filtro, ps[i].fin)))
                    return false;
                q = motor.ObtenerConsultaCalculo(ls[k].operacion, columnas[k]);
            }
            entera = false;
            const bool ok = AtraparErrores(u"MostrarReporte"_s, kModulo, [&] {
                db::Transaction t(c.shared_from_this(), db::Durability::WorkTables);
                escribir(c, k + 1, ls[k], i + 1, valor(c, q));
                t.commit();
            }, 1);
            if (!ok)
                return false;
        }
        // The last period's whole table is what the run leaves.
        if (!entera && i + 1 == ps.size() && !motor.RecargarPersonalizado())
            return false;
        cortada = !entera && !compartida;
    }
    return true;
}

}  // namespace

QList<Periodo> PeriodosInforme(const QDate& fin, int periodos, int periodicidad, Unidad unidad)
{
    QList<Periodo> r;
    for (int i = 0; i < periodos; ++i)
        r.push_back({desplazar(fin, -(periodos - i) * periodicidad, unidad).addDays(1),
                     desplazar(fin, -(periodos - 1 - i) * periodicidad, unidad)});
    return r;
}

QList<int> AvanceInforme(int periodos)
{
    QList<int> r;
    int avance = 0;
    for (int i = 0; i < periodos; ++i) {
        avance = int(std::nearbyint(100.0 / periodos + avance));
        if (avance < 90)
            r << avance;
    }
    r << 100;
    return r;
}

QString ValidarPeriodos(int periodos, int periodicidad)
{
    if (periodos < 1 || periodos > 12)
        return u"El número de períodos debe estar entre 1 y 12."_s;
    if (periodicidad < 1)
        return u"La periodicidad debe ser un número entero mayor que cero."_s;
    return {};
}

bool CalcularInformePorTiempo(CPersonalizado& motor, qint32 id, const QDate& fin, Unidad unidad,
                              const std::function<void(int)>& avance, LecturaPeriodos lectura)
{
    auto c = motor.conexion();
    int periodos = 0, periodicidad = 0;
    QList<Linea> ls;
    QList<QString> columnas;
    // The header's settings are the run's; the lines and their catalogue
    // fields are read by their own records, under their own names. A run
    // without all of them would compute the wrong figures: it stops.
    const bool leido = AtraparErrores(u"MostrarReporte"_s, kModulo, [&] {
        periodos = c->scalar(u"SELECT IFNULL(Periodos, 1) FROM PersonalizadoDatos WHERE IDPersonalizadoDatos = ?"_s, {id}).toInt();
        periodicidad =
            c->scalar(u"SELECT IFNULL(Periodicidad, 1) FROM PersonalizadoDatos WHERE IDPersonalizadoDatos = ?"_s, {id}).toInt();
    }, 1) && AtraparErrores(kDetalleListado, kModuloDetalle, [&] { ls = lineas(*c, id); }, 1)
        && AtraparErrores(u"Init"_s, kModuloCampo, [&] {
               columnas.clear();
               for (const Linea& l : ls) {
                   const auto k = campo(*c, l.campo);
                   columnas << (k ? columnaDe(*k) : QString());
               }
           }, 1);
    if (!leido)
        return false;
    if (const QString m = ValidarPeriodos(periodos, periodicidad); !m.isEmpty()) {
        Dialogos::MsgBox(m, Dialogos::vbOKOnly);
        return false;
    }
    const QVariantList campos = camposDe(ls);
    const QList<Periodo> ps = PeriodosInforme(fin, periodos, periodicidad, unidad);
    // The periods' builds share one reading of the latest calvings and
    // weighings, and their judgings one reading at every period's end of
    // what the costly criteria need: the run writes only its work tables.
    const bool compartida = lectura == LecturaPeriodos::Compartida;
    QList<QDate> fechas;
    for (const Periodo& p : ps)
        if (compartida)
            fechas << p.fin;
    struct Mantenidos {
        CPersonalizado& m;
        Mantenidos(CPersonalizado& motor, const QList<QDate>& fechas) : m(motor)
        {
            m.MantenerUltimos(true);
            m.CompartirLecturas(fechas);
        }
        ~Mantenidos()
        {
            m.MantenerUltimos(false);
            m.CompartirLecturas({});
        }
    } mantenidos(motor, fechas);
    const auto totales = [&] {
        if (!motor.GeneraTablaTotales())
            return false;
        // A fill that fails has told the handler; the report is written all
        // the same.
        motor.LlenarTotales();
        if (avance)
            avance(100);
        return true;
    };
    // The whole run in one transaction, the drop of the last run's store
    // and the totals too: the store's freed pages take the new blocks and
    // reach the file once, and the drop no longer syncs on its own.
    return EnTransaccionDeLaFinca(*c, u"MostrarReporte"_s, kModulo, [&] {
        if (!motor.IniciarInformePorTiempoPersonalizado() || !motor.EliminarTablaPersonalizadoFiltradoTmp())
            return false;
        if (compartida) {
            std::optional<bool> hecho;
            {
                struct Dejar {
                    CPersonalizado& m;
                    ~Dejar() { m.DejarPeriodos(); }
                } dejar{motor};
                hecho = periodosEnUnaConstruccion(motor, *c, ls, columnas, campos, ps, avance);
                // Every period builds its table: the shared run leaves nothing.
                if (!hecho)
                    motor.DejarPeriodos(true);
            }
            if (hecho)
                return *hecho && totales();
            if (!motor.IniciarInformePorTiempoPersonalizado() || !motor.EliminarTablaPersonalizadoFiltradoTmp())
                return false;
        }
        return periodosPorTabla(motor, *c, ls, columnas, campos, ps, avance, compartida) && totales();
    });
}

bool CalcularInformePorCategoria(CPersonalizado& motor, qint32 id, QStringList* categorias,
                                 const std::function<void(int)>& avance)
{
    auto c = motor.conexion();
    QList<Linea> ls;
    QList<QString> columnas;
    qint32 idCategoria = 0;
    std::optional<Campo> categoria;
    const bool leido = AtraparErrores(u"MostrarReporte"_s, kModuloCategoria, [&] {
        idCategoria = c->scalar(u"SELECT IFNULL(IDCampoCategorico, 0) FROM PersonalizadoDatos WHERE IDPersonalizadoDatos = ?"_s, {id})
                          .toInt();
    }, 1) && AtraparErrores(kDetalleListado, kModuloDetalle, [&] { ls = lineas(*c, id); }, 1)
        && AtraparErrores(u"Init"_s, kModuloCampo, [&] {
               categoria = campo(*c, idCategoria);
               columnas.clear();
               for (const Linea& l : ls) {
                   const auto k = campo(*c, l.campo);
                   columnas << (k ? k->nombre : QString());
               }
           }, 1);
    if (!leido)
        return false;
    if (!categoria) {
        Dialogos::MsgBox(u"El campo de categoría del reporte no está en el catálogo."_s, Dialogos::vbOKOnly);
        return false;
    }
    // The work table is built from 1 January 1800 to the report's date, and
    // its computed columns and criteria look at the animals on that date.
    const bool fechado = AtraparErrores(u"MostrarReporte"_s, kModuloCategoria, [&] {
        const QDate dia =
            c->scalar(u"SELECT date(Fecha) FROM PersonalizadoDatos WHERE IDPersonalizadoDatos = ?"_s, {id}).toDate();
        if (dia.isValid())
            basFunciones::GuardarFechasListados(*c, dia, QDate(1800, 1, 1), dia);
    }, 1);
    if (!fechado)
        return false;
    // The bar: 5 once the tables are cleared, 5 more once the work table is
    // built, then three steps of 90 / lines / 3 for each line and category,
    // held at its full 100.
    int barra = 0;
    const auto avanzar = [&](int paso) {
        barra += paso;
        if (avance)
            avance(std::min(barra, 100));
    };
    if (!motor.IniciarInformePorTiempoPersonalizado() || !motor.EliminarTablaPersonalizadoFiltradoTmp() ||
        !motor.EliminarTablasPersonalizado())
        return false;
    avanzar(5);
    if (!motor.CrearTablaPersonalizadoTemporal(camposDe(ls, idCategoria)))
        return false;
    avanzar(5);
    const QString columnaCategoria = categoria->nombre;
    // The categories the page heads its columns with, in the order the
    // values are written.
    qint32 idTabla = idCategoria;
    if (!motor.ObtenerCategoriasPersonalizado(idTabla))
        return false;
    QStringList valores;
    if (!motor.ObtenerCategoriasPersonalizadoTabla(valores))
        return false;
    if (categorias)
        *categorias = valores;
    const QDate fecha = c->scalar(u"SELECT date(Final) FROM FechasListados LIMIT 1"_s).toDate();
    basListados::estadoListado().bVerFiltro = true;
    for (int k = 0; k < ls.size(); ++k) {
        if (!motor.ObtenerSeleccionados(ls[k].filtro, fecha))
            return false;
        bool salir = false;
        const bool escrito = AtraparErrores(u"MostrarReporte"_s, kModuloCategoria, [&] {
            db::Transaction t(c, db::Durability::WorkTables);
            // The table and the page hold the first categories only. Each
            // category's figure is its own step: gone on past one that
            // failed, its cell stays unwritten and the next one is worked.
            for (int j = 0; j < std::min<qsizetype>(valores.size(), kColumnas) && !salir; ++j)
                salir = !AtraparErrores(u"MostrarReporte"_s, kModuloCategoria, [&] {
                            escribir(*c, k + 1, ls[k], j + 1,
                                     valor(*c, motor.ObtenerConsultaCalculoCategoria(ls[k].operacion, columnas[k],
                                                                                     columnaCategoria, valores[j])));
                        }, 1).siguio();
            t.commit();
        }, 1);
        if (!escrito || salir || !motor.RecargarPersonalizado())
            return false;
        // The query, the update and the next category each move it a step.
        const int paso = int(std::nearbyint(90.0 / double(ls.size()) / 3));
        for (qsizetype j = 0; j < 3 * valores.size(); ++j)
            avanzar(paso);
    }
    if (!motor.GeneraTablaTotales())
        return false;
    motor.LlenarTotales();  // its failure told, the report is written all the same
    return true;
}

}  // namespace personalizado
