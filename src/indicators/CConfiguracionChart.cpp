/*
 * Reads and writes the ConfiguracionChart row that belongs to an indicator. The three public
 * loaders differ in their condition and share cargar, which fills the fields from the first match.
 * Guardar wraps Escribir in the error trap, whereas a caller of Escribir brings its own connection
 * and receives the exception. ActivarIndicadores works on the whole table and touches no object.
 */
#include "CConfiguracionChart.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kTabla = u"ConfiguracionChart"_s;
const QString kModulo = u"CCONFIGURACIONCHART"_s;
// Every trap of the class tells the handler step 1.
constexpr int kPaso = 1;

}  // namespace

// `donde` is pasted into the SQL as text, so it must be a fixed condition with ? marks, and the
// values travel in `params`. The left join keeps rows whose indicator is not in the list, which a
// search by key still finds. When several rows match, the lowest key wins.
bool CConfiguracionChart::cargar(const QString& procedimiento, const QString& donde, const QVariantList& params)
{
    // Opening the row is the caller's statement; copying its fields is
    // CargarPropiedades'. A failed opening loads nothing.
    std::optional<db::Statement> st;
    bool encontrada = false;
    // Trapped under the caller's name, so the handler hears of Init or ObtenerBySiglaIndicador and
    // not of cargar.
    const bool abierta = AtraparErrores(procedimiento, kModulo, [&] {
        st.emplace(FarmHandles::farmConnection()->prepare(
            u"SELECT c.IDConfiguracionChart, c.IDListaIndicadorMultifinca, c.LimiteInferior, c.LimiteSuperior, "
            "c.MostrarValor, c.SufijoNumero, c.Tema, c.Valor, c.MostrarToolTip, c.Activo, "
            "CAST(c.Modificado AS TEXT), CAST(c.Creado AS TEXT), c.GuidConfiguracionChart "
            "FROM ConfiguracionChart c LEFT JOIN ListaIndicadorMultifinca l "
            "ON l.IDListaIndicadorMultifinca = c.IDListaIndicadorMultifinca WHERE "_s
            + donde + u" ORDER BY c.IDConfiguracionChart LIMIT 1"_s));
        st->bindAll(params);
        encontrada = st->next();
    }, kPaso);
    if (!abierta || !encontrada)
        return false;
    return AtraparErrores(u"CargarPropiedades"_s, kModulo, [&] {
        // A null number loads as -1, as every owner loads it.
        const auto numero = [&](int i) { return st->isNull(i) ? qint64(-1) : st->int64(i); };
        IDConfiguracionChart = numero(0);
        IDListaIndicadorMultifinca = numero(1);
        LimiteInferior = numero(2);
        LimiteSuperior = numero(3);
        MostrarValor = st->int64(4) != 0;
        SufijoNumero = st->text(5);
        Tema = st->text(6);
        Valor = st->isNull(7) ? -1.0 : st->real(7);
        MostrarToolTip = st->int64(8) != 0;
        Activo = st->int64(9) != 0;
        Modificado = st->text(10);
        Creado = st->text(11);
        GuidConfiguracionChart = st->text(12);
    }, kPaso);
}

bool CConfiguracionChart::Init(qint64 id)
{
    return cargar(u"Init"_s, u"c.IDConfiguracionChart = ?"_s, {id});
}

bool CConfiguracionChart::ObtenerByIdIndicador(qint64 idIndicador)
{
    return cargar(u"ObtenerByIdIndicador"_s, u"c.IDListaIndicadorMultifinca = ?"_s, {idIndicador});
}

bool CConfiguracionChart::ObtenerBySiglaIndicador(const QString& sigla)
{
    return cargar(u"ObtenerBySiglaIndicador"_s, u"l.Sigla = ?"_s, {sigla});
}

// The row is found by IDListaIndicadorMultifinca, not by the object's own key, so an object that
// was never loaded still updates the indicator's existing row.
void CConfiguracionChart::Escribir(db::Connection& c, bool conValor)
{
    EscritorTabla::Valores v = {
        {u"LimiteInferior"_s, LimiteInferior},
        {u"LimiteSuperior"_s, LimiteSuperior},
        {u"MostrarValor"_s, MostrarValor ? 1 : 0},
        {u"SufijoNumero"_s, SufijoNumero},
        {u"Tema"_s, Tema},
        {u"MostrarToolTip"_s, MostrarToolTip ? 1 : 0},
        {u"Activo"_s, Activo ? 1 : 0},
    };
    if (conValor)
        v.push_back({u"Valor"_s, Valor});
    const qint64 id = EscritorTabla::Guardar(c, kTabla, {{u"IDListaIndicadorMultifinca"_s, IDListaIndicadorMultifinca}},
                                             v, u"IDListaIndicadorMultifinca = ?"_s, {IDListaIndicadorMultifinca});
    // No key means nothing was saved. Throwing makes Guardar return false through its trap, and
    // IDConfiguracionChart keeps its old value because it is assigned afterwards.
    if (id <= 0)
        throw db::Error(db::err::kEngine, u"No se guardó la configuración del indicador %1."_s.arg(IDListaIndicadorMultifinca));
    IDConfiguracionChart = id;
}

bool CConfiguracionChart::Guardar(bool conValor)
{
    return AtraparErrores(u"Guardar"_s, kModulo, [&] { Escribir(*FarmHandles::farmConnection(), conValor); }, kPaso);
}

bool CConfiguracionChart::ActivarIndicadores(const std::vector<qint64>& idsIndicador)
{
    return AtraparErrores(u"ActivarIndicadores"_s, kModulo, [&] {
        auto c = FarmHandles::farmConnection();
        db::Transaction t(c);
        // First all rows go inactive, then the listed ones active again, both before the one
        // commit, so the state in between is not committed on its own.
        EscritorTabla::Actualizar(*c, kTabla, {{u"Activo"_s, 0}}, u"IDConfiguracionChart IS NOT NULL"_s, {});
        // An empty list skips the second update and leaves all indicators inactive. Otherwise
        // there is one mark for each id: {3, 8} gives IN (?, ?) with 3 and 8 bound in that order.
        if (!idsIndicador.empty()) {
            QStringList marcas;
            QVariantList ids;
            for (qint64 id : idsIndicador) {
                marcas << u"?"_s;
                ids << id;
            }
            EscritorTabla::Actualizar(*c, kTabla, {{u"Activo"_s, 1}},
                                      u"IDListaIndicadorMultifinca IN ("_s + marcas.join(u", "_s) + u")"_s, ids);
        }
        t.commit();
    }, kPaso);
}
