/*
 * Manages the herd valuation tables, the choice between valuing by kilo or by animal, the salvage
 * settings and the points of the value chart. ParamValor holds several dated tables for each sex
 * and method; FechaEnVigor finds the date in force and AbrirTabla opens the rows of that date. The
 * Filas owner attached there fixes sex and method on each save and checks rows through
 * RevisarFila, the test ValidarFila also uses with a message box. Serie turns an open recordset
 * into chart points.
 */
#include "settings/ParametrosValorizacion.h"

#include "core/CatalogoAjustes.h"
#include "settings/AjustesFinca.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "records/RegistroComun.h"

namespace {

// Jet stored booleans as -1; any non-zero is true.
const QString kDelGrupo = QStringLiteral("(IFNULL(Sexo, 0) <> 0) = ? AND (IFNULL(PorKilo, 0) <> 0) = ?");

bool vacio(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

// Text must be readable by LectorNumero, while values of other types only have to convert to
// double. An empty value is not a number, so a blank age or amount is refused.
bool numero(const QVariant& v)
{
    if (vacio(v))
        return false;
    if (v.typeId() == QMetaType::QString)
        return LectorNumero::Leer(v.toString()).valida();
    bool ok = false;
    v.toDouble(&ok);
    return ok;
}

// A value with a date type is judged by its own validity; anything else is read as trimmed text by
// LeerFecha.
bool fecha(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return v.toDate().isValid();
    return !vacio(v) && registro::LeerFecha(v.toString().trimmed()).has_value();
}

}  // namespace

bool ParametrosValorizacion::PorKilo()
{
    // Exactly as this window writes it: any other text is the age method.
    return CParametrosVarios::Texto(*basFunciones::ConexionFinca(), ajustes::finca::Valorizacion) == QLatin1String("Kilo");
}

bool ParametrosValorizacion::PorKiloAlAbrir()
{
    // With no row stored the window opens on the kilo method without consulting PorKilo; once a
    // row exists, its text decides.
    return !CParametrosVarios::Existe(*basFunciones::ConexionFinca(), ajustes::finca::Valorizacion) || PorKilo();
}

bool ParametrosValorizacion::GuardarMetodo(bool porKilo)
{
    return CParametrosVarios::Instancia().GuardarParametro(ajustes::finca::Valorizacion, porKilo ? QStringLiteral("Kilo") : QStringLiteral("Animal"));
}

void ParametrosValorizacion::EscribirMetodo(bool porKilo)
{
    // These two words are the stored form of the method, and PorKilo compares with "Kilo" exactly,
    // so a change of spelling must be made in both savers and in PorKilo.
    const QString valor = porKilo ? QStringLiteral("Kilo") : QStringLiteral("Animal");
    CParametrosVarios::Escribir(*basFunciones::ConexionFinca(), ajustes::finca::Valorizacion, valor);
    // Follows the write, so the shared instance is given the new value only after Escribir has
    // returned.
    CParametrosVarios::Instancia().Refrescar(ajustes::finca::Valorizacion, valor);
}

QDate ParametrosValorizacion::FechaEnVigor(bool hembra, bool porKilo, const QDate& dia)
{
    // Dates are compared as their first ten characters, since yyyy-MM-dd text sorts in date order
    // and any time part drops out. With tables of 2023-01-01 and 2024-01-01, the day 2023-06-15
    // gives 2023-01-01. The bound values follow the placeholders: sex, method, then day.
    const QVariant f = basFunciones::ConexionFinca()->scalar(
        QStringLiteral("SELECT MAX(substr(Fecha, 1, 10)) FROM ParamValor WHERE %1 AND substr(Fecha, 1, 10) <= ?").arg(kDelGrupo),
        {hembra ? 1 : 0, porKilo ? 1 : 0, dia.toString(Qt::ISODate)});
    // MAX over no rows gives null, which becomes an invalid QDate: no table has started by that
    // day for this group.
    return f.isNull() ? QDate() : QDate::fromString(f.toString(), Qt::ISODate);
}

std::shared_ptr<adodb::Recordset> ParametrosValorizacion::AbrirTabla(bool hembra, bool porKilo, const QDate& dia)
{
    // The table in force is a whole set of rows sharing one date, so a newer date replaces the
    // older table entirely and ages from the two are not mixed.
    const QDate vigente = FechaEnVigor(hembra, porKilo, dia);
    // No table yet: an empty set the farmer starts one in.
    const QString enVigor = vigente.isValid() ? vigente.toString(Qt::ISODate) : QStringLiteral("0000-00-00");
    // The date placeholder comes first here, before the two inside kDelGrupo, so the bound values
    // are in a different order from FechaEnVigor.
    auto rs = FarmHandles::connection()->OpenRecordset(
        QStringLiteral("SELECT Fecha, Edad, Valor, Sexo, PorKilo, Modificado, GuidValorizacionParametro FROM ParamValor "
                       "WHERE substr(Fecha, 1, 10) = ? AND %1 ORDER BY Edad").arg(kDelGrupo),
        {enVigor, hembra ? 1 : 0, porKilo ? 1 : 0});
    // Built with the same sex and method as the query, so rows added in this grid belong to the
    // group it shows.
    rs->setRowOwner(std::make_shared<Filas>(hembra, porKilo));
    return rs;
}

ParametrosValorizacion::Filas::Filas(bool hembra, bool porKilo)
    : PropietarioFilas(QStringLiteral("ParamValor")), m_hembra(hembra), m_porKilo(porKilo)
{
}

qint64 ParametrosValorizacion::Filas::Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // Jet's booleans: -1 for true.
    Valores fijados;
    // Any Sexo or PorKilo sent by the grid is dropped, in whatever letter case, so the owner's own
    // values prevail and neither column is given twice.
    for (const auto& par : valores)
        if (par.first.compare(u"Sexo", Qt::CaseInsensitive) != 0 && par.first.compare(u"PorKilo", Qt::CaseInsensitive) != 0)
            fijados.push_back(par);
    // The -1 written here meets the query's 1 because kDelGrupo compares "is not zero" rather than
    // the stored number itself.
    fijados.emplace_back(QStringLiteral("Sexo"), m_hembra ? -1 : 0);
    fijados.emplace_back(QStringLiteral("PorKilo"), m_porKilo ? -1 : 0);
    return PropietarioFilas::Guardar(c, fila, fijados);
}

void ParametrosValorizacion::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The final values are checked in the order RevisarFila expects: date, age, amount.
    const Rechazo r = RevisarFila(ValorFinal(c, fila, valores, QStringLiteral("Fecha")),
                                  ValorFinal(c, fila, valores, QStringLiteral("Edad")),
                                  ValorFinal(c, fila, valores, QStringLiteral("Valor")));
    if (r.columna >= 0)
        Rechazar(r.mensaje);
}

bool ParametrosValorizacion::ValidarFecha(const QDate& dia)
{
    // Today itself is accepted; only a later day brings the message and false.
    if (dia <= Reloj::Hoy())
        return true;
    Dialogos::MsgBox(QStringLiteral("La fecha no debe ser mayor a la fecha actual"), Dialogos::vbOKOnly, QStringLiteral("Economia"));
    return false;
}

ParametrosValorizacion::Rechazo ParametrosValorizacion::RevisarFila(const QVariant& f, const QVariant& edad,
                                                                   const QVariant& valor)
{
    // The checks stop at the first failure, so a row with a bad date and a bad age reports only
    // the date. The numbers 0, 1 and 2 are the positions of Fecha, Edad and Valor in AbrirTabla's
    // SELECT and must move with it.
    if (!fecha(f))
        return {0, QStringLiteral("Fecha no válida.")};
    if (!numero(edad))
        return {1, QStringLiteral("Edad no válida.")};
    if (!numero(valor))
        return {2, QStringLiteral("Cantidad no válida.")};
    return {};
}

int ParametrosValorizacion::ValidarFila(const QVariant& f, const QVariant& edad, const QVariant& valor)
{
    const Rechazo r = RevisarFila(f, edad, valor);
    if (r.columna >= 0)
        Dialogos::MsgBox(r.mensaje, Dialogos::vbOKOnly, QStringLiteral("Valorización"));
    // Returns -1 for a good row, with no box shown; otherwise the failing column, after its
    // message has been closed.
    return r.columna;
}

QString ParametrosValorizacion::EdadSalvamento()
{
    return CParametrosVarios::Texto(*basFunciones::ConexionFinca(), ajustes::finca::EdadDeSalvamento);
}

QString ParametrosValorizacion::ValorSalvamento()
{
    return CParametrosVarios::Texto(*basFunciones::ConexionFinca(), ajustes::finca::ValorDeSalvamento);
}

// Both texts are passed on as typed, with no number check at this point.
bool ParametrosValorizacion::GuardarSalvamento(const QString& edad, const QString& valor)
{
    // Both in one go; a failure is the settings store's own to tell.
    return AjustesFinca::Guardar(QStringLiteral("GuardarParametro"),
                                 {{ajustes::finca::EdadDeSalvamento.nombre(), edad},
                                  {ajustes::finca::ValorDeSalvamento.nombre(), valor}},
                                 QStringLiteral("CParametrosVarios"));
}

QList<ParametrosValorizacion::Punto> ParametrosValorizacion::Serie(adodb::Recordset& rs, const QString& columnaEje,
                                                                  bool* dejado)
{
    // Cleared at the start so that an early return does not leave the caller's old value in place;
    // the pointer may be null when the caller has no use for it.
    if (dejado)
        *dejado = false;
    QList<Punto> puntos;
    int eje = -1, valor = -1;
    // Columns are found by name in any letter case, so the SELECT's order does not matter here. If
    // either is missing, the result is an empty series and dejado stays false.
    for (int c = 0; c < rs.columnCount(); ++c) {
        if (rs.columnName(c).compare(columnaEje, Qt::CaseInsensitive) == 0)
            eje = c;
        if (rs.columnName(c).compare(u"Valor", Qt::CaseInsensitive) == 0)
            valor = c;
    }
    if (eje < 0 || valor < 0)
        return puntos;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QVariant x = rs.value(r, eje), v = rs.value(r, valor);
        // A row without age or value is no point: the chart's routine hands
        // it to the handler, whose answer skips it or ends the series there.
        const ResultadoPaso paso = AtraparErrores(QStringLiteral("GraficaValor"), QStringLiteral("frmParametros"), [&] {
            // Thrown inside the guarded step so that the handler decides what happens to this row.
            // The append comes last, so a row that fails adds no point.
            if (x.isNull() || v.isNull())
                throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
            puntos.append({x.toDouble(), v.toDouble()});
        });
        // The points gathered so far are kept. With ages 1, 2, null and 4, all with values,
        // skipping the third row gives three points; stopping there gives two and sets dejado.
        if (!paso.siguio()) {
            if (dejado)
                *dejado = true;
            break;
        }
    }
    return puntos;
}
