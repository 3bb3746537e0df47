/*
 * Loads, saves and bulk-changes rows of the ColorRango table. Init reads one row into the public
 * fields and Guardar writes them back, while the static methods change the bands whose
 * IDConfiguracionChart is null or open a chart's bands for the grid. Apart from AbrirRangos, whose
 * errors reach its caller, the methods do their database work under the error trap and answer with
 * a bool.
 */
#include "CColorRango.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kTabla = u"ColorRango"_s;
const QString kModulo = u"CCOLORRANGO"_s;
// Every trap of the class tells the handler step 1.
constexpr int kPaso = 1;

}  // namespace

bool CColorRango::Init(qint64 id)
{
    // Opening the band is Init's statement; copying its fields is
    // CargarPropiedades'. A failed opening loads nothing.
    std::optional<db::Statement> st;
    // Tells a missing row from a failed read: Init returns false for both, but a missing row
    // raises no error for the handler.
    bool encontrada = false;
    const bool abierta = AtraparErrores(u"Init"_s, kModulo, [&] {
        st.emplace(FarmHandles::farmConnection()->prepare(
            u"SELECT IDColorRango, IDColor, IDConfiguracionChart, MinValor, MaxValor, Orden FROM ColorRango "
            "WHERE IDColorRango = ?"_s));
        st->bindAll({id});
        encontrada = st->next();
    }, kPaso);
    if (!abierta || !encontrada)
        return false;
    // The fields are filled one after another, so a failure halfway leaves the earlier ones
    // already changed.
    return AtraparErrores(u"CargarPropiedades"_s, kModulo, [&] {
        IDColorRango = st->int64(0);
        // A null number loads as -1, as every owner loads it; a null chart
        // marks the band pending.
        const auto numero = [&](int i) { return st->isNull(i) ? qint64(-1) : st->int64(i); };
        IDColor = numero(1);
        IDConfiguracionChart = st->isNull(2) ? std::nullopt : std::optional<qint64>(st->int64(2));
        MinValor = numero(3);
        MaxValor = numero(4);
        Orden = numero(5);
    }, kPaso);
}

bool CColorRango::Guardar()
{
    qint64 id = 0;
    const bool ok = AtraparErrores(u"Guardar"_s, kModulo, [&] {
        auto c = FarmHandles::farmConnection();
        const EscritorTabla::Valores v = {
            {u"IDColor"_s, IDColor},
            {u"IDConfiguracionChart"_s, IDConfiguracionChart ? QVariant(*IDConfiguracionChart) : QVariant()},
            {u"MinValor"_s, MinValor},
            {u"MaxValor"_s, MaxValor},
            {u"Orden"_s, Orden},
        };
        // An update that touches no row falls through to the insert: with IDColorRango 7 and no
        // such row, Actualizar gives 0 and Insertar supplies a new key.
        if (IDColorRango > 0
            && EscritorTabla::Actualizar(*c, kTabla, v, u"IDColorRango = ?"_s, {IDColorRango}) > 0)
            id = IDColorRango;
        else
            id = EscritorTabla::Insertar(*c, kTabla, v);
    }, kPaso);
    // The key is taken over after the trap, so a failed save leaves the object's key as it was.
    if (ok && id > 0)
        IDColorRango = id;
    return ok && id > 0;
}

bool CColorRango::AsignarConfiguracionChartANulos(qint64 idConfiguracion)
{
    // Finding no pending band is still a success, since the number of updated rows is not looked
    // at.
    return AtraparErrores(u"AsignarConfiguracionChartANulos"_s, kModulo, [&] {
        EscritorTabla::Actualizar(*FarmHandles::farmConnection(), kTabla, {{u"IDConfiguracionChart"_s, idConfiguracion}},
                                  u"IDConfiguracionChart IS NULL"_s, {});
    }, kPaso);
}

bool CColorRango::EliminarNulos()
{
    return AtraparErrores(u"EliminarNulos"_s, kModulo, [&] {
        EscritorTabla::Borrar(*FarmHandles::farmConnection(), kTabla, u"IDConfiguracionChart IS NULL"_s, {});
    }, kPaso);
}

std::shared_ptr<adodb::Recordset> CColorRango::AbrirRangos(qint64 idConfiguracion)
{
    auto rs = FarmHandles::connection()->OpenRecordset(
        u"SELECT IDColor, MinValor, MaxValor, Orden, Modificado, IDConfiguracionChart, IDColorRango FROM ColorRango "
        "WHERE IDConfiguracionChart = ? ORDER BY IDColorRango"_s,
        {idConfiguracion});
    rs->setRowOwner(std::make_shared<Filas>());
    return rs;
}
