/*
 * Turns the text boxes of a milk sale into numbers, a price, a list of problems and a row of
 * Mercado, and back again. Numero is the one reader of typed figures: the price, the checks and
 * the save go through it, so they agree on what counts as a number. CalcularPrecioTotal runs its
 * arithmetic in trapped steps, whereas Validar, Guardar and Cargar let database errors reach the
 * caller. Guardar does not call Validar and stores unreadable figures as 0, so the checks have to
 * run first. Navegacion works apart from the database, on the keys it was given.
 */
#include "economy/VentaLeche.h"

#include "economy/CMercado.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/LectorNumero.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace VentaLeche {

std::optional<double> Numero(const QString& texto)
{
    // A comma only groups thousands, as the milk sales windows show amounts.
    LectorNumero::Opciones o;
    o.coma = LectorNumero::Coma::Miles;
    return LectorNumero::Numero(texto, o);
}

QString Texto(double valor)
{
    // Fifteen significant digits drop the binary tail of a sum: 0.1 + 0.2 gives "0.3", not
    // "0.30000000000000004".
    return QString::number(valor, 'g', 15);
}

QString FormatoPromedio(double valor)
{
    // Rounded as the figure reads: 1.2345 is held just below its half.
    QString t = db::formatNumber(std::abs(valor), u"0.000");
    // The point stops the loop, so zeros of the whole part survive: "10.000" becomes "10." and
    // "9.750" becomes "9.75".
    while (t.endsWith(u'0'))
        t.chop(1);
    // "0.5" ends as ".5", and a zero, by now "0.", ends as a lone point.
    if (t.startsWith(u"0."_s))
        t.remove(0, 1);
    // The sign was taken off by abs and comes back here, unless all digits were rounded away:
    // -0.0001 gives ".", not "-.".
    return (valor < 0 && t != u"."_s ? u"-"_s : QString()) + t;
}

namespace {

// A bonus per litre, paid on the litres up to the quota.
double bonificacion(const QString& bono, const QString& litros, const QString& cuota)
{
    const auto r = Numero(bono);
    const auto l = Numero(litros);
    if (!r || !l)
        return 0;
    // A bonus of 0.5 on 120 litres with a quota of 100 pays 0.5 * 100 = 50; without a readable
    // quota it pays on all 120, so 60. A quota typed as "0" still counts as one and brings the
    // bonus to 0.
    const auto q = Numero(cuota);
    if (q && *l - *q > 0)
        return *r * *q;
    return *r * *l;
}

bool dado(const QString& t)
{
    // Tells an empty box from one holding text, number or not; Validar treats the two differently.
    return !t.isEmpty();
}

const QString kModulo = u"frmMercadoLeche"_s;

// A figure beyond a double's range: the overflow of the arithmetic.
double enRango(double x)
{
    // Also refuses a NaN. The throw comes before the caller's assignment, so the total or the
    // bonus being worked out keeps the value it had.
    if (!std::isfinite(x))
        throw db::Error(6, u"Desbordamiento"_s);
    return x;
}

}  // namespace

double CalcularPrecioTotal(const Controles& v, QString& promedio, bool* sinValor)
{
    // Cleared first, so that the 0 returned for an unreadable price or litres differs from the 0
    // of an abandoned calculation, which sets it to true.
    if (sinValor)
        *sinValor = false;
    const auto b = Numero(v.precioBase);
    const auto l = Numero(v.litrosLeche);
    if (!b || !l)
        return 0;
    double total = 0;
    // Each step under the trap; leaving ends the calculation without a value.
    const auto paso = [&](const auto& calcular) {
        // When the handler goes on, the failed step is simply left out and the next one starts
        // from the total reached so far.
        if (AtraparErrores(u"CalcularPrecioTotal"_s, kModulo, calcular).siguio())
            return true;
        if (sinValor)
            *sinValor = true;
        return false;
    };
    // Both quota figures are needed, else all the litres go at the base price. With base 10, quota
    // 100 and quota price 6, 120 litres give 10 * 100 + 6 * 20 = 1120, and 80 litres give 800.
    const auto q = Numero(v.litrosCuota);
    const auto p = Numero(v.precioCuota);
    if (!paso([&] {
            total = enRango(q && p ? (*q - *l > 0 ? *l * *b : *b * *q + *p * (*l - *q)) : *b * *l);
        }))
        return 0;
    for (const QString* bono : {&v.bonVolumen, &v.bonCcss, &v.bonFrecRecol, &v.bonGrasa, &v.bonOtros, &v.bonProteinas,
                                &v.bonReductasa, &v.bonSolTot, &v.bonTemperatura, &v.bonUfc}) {
        if (!Numero(*bono))
            continue;
        // A bonus that cannot be worked out counts 0.
        double monto = 0;
        // The trap's answer is ignored on purpose of the 0 above: whether the handler goes on or
        // leaves, the loop continues with the next bonus.
        AtraparErrores(u"validarSuma"_s, kModulo,
                       [&] { monto = enRango(bonificacion(*bono, v.litrosLeche, v.litrosCuota)); });
        if (!paso([&] { total = enRango(total + monto); }))
            return 0;
    }
    // Zero litres must not reach the division. Following the example above with one bonus of 0.5,
    // (1120 + 50) / 120 gives "9.75". If this step fails, the caller's text stays in promedio.
    if (!paso([&] { promedio = *l == 0 ? u"0"_s : FormatoPromedio(enRango(total / *l)); }))
        return 0;
    return total;
}

QString Validar(db::Connection& c, const Controles& v, bool nuevo, const QDate& hoy)
{
    // Also serves as a flag: while it is empty, no check has failed yet.
    QString r;
    auto falla = [&r](bool condicion, const QString& mensaje) {
        if (condicion)
            r += u"\r\n"_s + mensaje;
    };
    auto numero = [](const QString& t) { return Numero(t).has_value(); };
    // A paired quality value and its bonus.
    auto par = [&](const QString& valor, const QString& bono, const QString& mValor, const QString& mBono) {
        // A bonus without its value is reported against the value, and a value without a numeric
        // bonus against the bonus. An empty pair passes; "abc" with an empty bonus gives both
        // messages.
        falla((dado(valor) && !numero(valor)) || (!dado(valor) && dado(bono)), mValor);
        falla(dado(valor) && !numero(bono), mBono);
    };
    // A percentage: a bonus other than "0" needs it.
    auto porcentaje = [&](const QString& valor, const QString& bono, bool sinNegativos, const QString& mValor,
                          const QString& mBono) {
        // The number is dereferenced only after the test that it exists. 100 passes and 100.5 does
        // not. The bonus is compared as text, so "0.0" without a percentage is reported while "0"
        // is not.
        const auto n = Numero(valor);
        falla((dado(valor) && (!n || *n > 100 || (sinNegativos && *n < 0))) || (dado(bono) && bono != u"0"_s && !dado(valor)),
              mValor);
        falla(dado(valor) && !numero(bono), mBono);
    };

    falla(!v.comprador, u"- Debe ingresar algún comprador"_s);
    falla(v.factura.isEmpty(), u"- Debe ingresar un número de factura"_s);
    falla(v.fecha > hoy, u"- No puede ingresar una fecha de factura mayor a la actual"_s);
    // Runs only when the three checks above passed, so the query has a buyer and a number. A
    // stored sale is left out because it would find its own row. date(Fecha) ignores a time of day
    // in the column.
    if (r.isEmpty() && nuevo && v.comprador
        && !c.scalar(u"SELECT 1 FROM Mercado WHERE Numero = ? AND IDComprador = ? AND date(Fecha) = ? LIMIT 1"_s,
                     {v.factura, *v.comprador, v.fecha})
                .isNull())
        r += u"\r\n- El número de factura ya existe con este comprador, en esta fecha"_s;
    // Equal days pass: a period may end on the day of the invoice.
    falla(v.fecha < v.fechaFinal || v.fecha < v.fechaInicio,
          u"- No puede ingresar una fecha de factura menor a las fechas de los períodos"_s);
    falla(v.fechaInicio > hoy || v.fechaFinal > hoy,
          u"- Las fechas de Inicio y final de período no deben ser superiores a la fecha actual"_s);
    falla(v.fechaInicio > v.fechaFinal, u"- La fecha de período inicial no debe ser mayor a la fecha final"_s);
    falla(!numero(v.precioBase), u"- Debe ingresar un Precio Base para la leche"_s);
    falla(!numero(v.litrosLeche), u"- Debe ingresar un número en Litros de Leche vendidos"_s);
    // Once litres are typed the volume bonus cannot stay empty; "0" is accepted.
    falla(dado(v.litrosLeche) && !numero(v.bonVolumen), u"- Debe ingresar un número en Bonificación por Volumen"_s);
    porcentaje(v.porGrasa, v.bonGrasa, true, u"- Debe ingresar un número en % de Grasa no mayor a 100"_s,
               u"- Debe ingresar un número en Bonificación por Grasa"_s);
    par(v.ufc, v.bonUfc, u"- Debe ingresar un número en UFC (Unidades Formadoras de Colonia)"_s,
        u"- Debe ingresar un número en Bonificación por UFC"_s);
    par(v.reductasa, v.bonReductasa, u"- Debe ingresar un número en MUN"_s, u"- Debe ingresar un número en Bonificación por MUN"_s);
    porcentaje(v.porProteinas, v.bonProteinas, false, u"- Debe ingresar un número en % de Proteinas no mayor a 100"_s,
               u"- Debe ingresar un número en Bonificación por Proteinas"_s);
    par(v.porSolidosTot, v.bonSolTot, u"- Debe ingresar un número en Sólidos Totales"_s,
        u"- Debe ingresar un número en Bonificación por Sólidos Totales"_s);
    par(v.ccss, v.bonCcss, u"- Debe ingresar un número en CCSS (Células Somáticas)"_s,
        u"- Debe ingresar un número en Bonificación por CCSS"_s);
    par(v.temperatura, v.bonTemperatura, u"- Debe ingresar un número en Temperatura"_s,
        u"- Debe ingresar un número en Bonificación por Temperatura"_s);
    // Any text in the bonus asks for a frequency, even "0". Cargar therefore leaves this box empty
    // when both stored figures are 0.
    falla(dado(v.bonFrecRecol) && v.frecRecoleccion == 0, u"- Debe seleccionar una Tipo de Frecuencia de Recoleccion"_s);
    falla(v.frecRecoleccion != 0 && !numero(v.bonFrecRecol), u"- Debe ingresar un número en Bon. por Frec. de Recolección"_s);
    falla(dado(v.bonOtros) && !v.otros, u"- Debe seleccionar un elemento de la lista Otros"_s);
    falla(v.otros && !numero(v.bonOtros), u"- Debe ingresar un número en Bonificación por Otros"_s);
    // Quota litres and quota price go together: with one typed and the other empty, the message
    // names the empty one.
    falla((dado(v.litrosCuota) && !numero(v.litrosCuota)) || (!dado(v.litrosCuota) && dado(v.precioCuota)),
          u"- Debe ingresar un número en Litros Cuota"_s);
    falla((dado(v.precioCuota) && !numero(v.precioCuota)) || (!dado(v.precioCuota) && dado(v.litrosCuota)),
          u"- Debe ingresar un número en Precio Cuota"_s);
    falla(!numero(v.precioTotal), u"- Debe ingresar un número en Precio Total"_s);
    return r;
}

namespace {

double n(const QString& t)
{
    // An empty box and a typed "0" are stored alike, so Cargar has to decide which of them to
    // show.
    return Numero(t).value_or(0);
}

EscritorTabla::Valores valores(const Controles& v)
{
    // The row leaves out compradorTexto and idMercado; the key travels separately to
    // CMercado::Guardar.
    return {{u"IDComprador"_s, v.comprador.value_or(0)},
            {u"Fecha"_s, v.fecha},
            {u"Numero"_s, v.factura.isEmpty() ? u"0"_s : v.factura},
            {u"FechaInicio"_s, v.fechaInicio},
            {u"FechaFinal"_s, v.fechaFinal},
            {u"LitrosCuota"_s, n(v.litrosCuota)},
            {u"PrecioCuota"_s, n(v.precioCuota)},
            {u"PrecioBase"_s, n(v.precioBase)},
            {u"LitrosLeche"_s, n(v.litrosLeche)},
            {u"BonifVolumen"_s, n(v.bonVolumen)},
            {u"PtgeProteina"_s, n(v.porProteinas)},
            {u"BonifProteina"_s, n(v.bonProteinas)},
            {u"PtgeGrasa"_s, n(v.porGrasa)},
            {u"BonifGrasa"_s, n(v.bonGrasa)},
            {u"SolidosTotale"_s, n(v.porSolidosTot)},
            {u"BonifSolidos"_s, n(v.bonSolTot)},
            {u"UFC"_s, n(v.ufc)},
            {u"BonifUFC"_s, n(v.bonUfc)},
            {u"CCSS"_s, n(v.ccss)},
            {u"BonifCCSS"_s, n(v.bonCcss)},
            {u"Reductasa"_s, n(v.reductasa)},
            {u"BonifReductasa"_s, n(v.bonReductasa)},
            {u"Temperatura"_s, n(v.temperatura)},
            {u"BonifTemperatura"_s, n(v.bonTemperatura)},
            {u"FrecRecoleccion"_s, v.frecRecoleccion},
            {u"BonifFrecRecol"_s, n(v.bonFrecRecol)},
            {u"Otros"_s, v.otros.value_or(0)},
            {u"BonifOtros"_s, n(v.bonOtros)},
            {u"PrecioTotal"_s, n(v.precioTotal)},
            {u"PromedioTotal"_s, n(v.precioPromedio)}};
}

}  // namespace

qint64 AgregarComprador(db::Connection& c, const QString& descripcion)
{
    return EscritorTabla::Insertar(c, u"ListaCompradores"_s, {{u"Descripcion"_s, descripcion}});
}

qint64 AgregarMotivoBonificacion(db::Connection& c, const QString& descripcion)
{
    return EscritorTabla::Insertar(c, u"ListaMotivosBonificacionLeche"_s, {{u"Descripcion"_s, descripcion}});
}

qint64 Guardar(db::Connection& c, const Controles& v)
{
    // The look-up and the write share one transaction, and an exception from either skips the
    // commit.
    db::Transaction t(c.shared_from_this());
    // A copy, so the caller's sale keeps its old key. If sale 7, number 100, is changed to number
    // 101 and its buyer has no sale 101, row 7 stays as it is and a new row is inserted; the
    // caller must take the returned key.
    std::optional<qint64> id = v.idMercado;
    // A stored sale whose number and buyer no sale carries any more is a new one.
    if (id && c.scalar(u"SELECT 1 FROM Mercado WHERE Numero = ? AND IDComprador = ? LIMIT 1"_s,
                       {v.factura, v.comprador.value_or(0)})
                  .isNull())
        id.reset();
    const qint64 clave = CMercado::Guardar(c, id, valores(v));
    t.commit();
    return clave;
}

std::optional<Controles> Cargar(db::Connection& c, qint64 idMercado)
{
    db::Statement st = c.prepare(
        u"SELECT IDComprador, Numero, Fecha, FechaInicio, FechaFinal, LitrosLeche, PrecioCuota, LitrosCuota, PrecioBase, "
        "BonifVolumen, PtgeProteina, BonifProteina, PtgeGrasa, BonifGrasa, SolidosTotale, BonifSolidos, UFC, BonifUFC, "
        "CCSS, BonifCCSS, Reductasa, BonifReductasa, Temperatura, BonifTemperatura, FrecRecoleccion, BonifFrecRecol, "
        "Otros, BonifOtros, PrecioTotal, PromedioTotal FROM Mercado WHERE IDMercado = ?"_s);
    st.bindAll({idMercado});
    if (!st.next())
        return std::nullopt;
    // A NULL figure converts to 0 and shows as "0".
    auto num = [&](int i) { return Texto(st.value(i).toDouble()); };
    // Used for the quota boxes, where a shown "0" would count as a real quota: CalcularPrecioTotal
    // would price the litres above 0 at the quota price and pay no bonuses.
    auto vacioSiCero = [&](int i) { return st.value(i).toDouble() == 0 ? QString() : num(i); };
    Controles v;
    v.comprador = st.value(0).toLongLong();
    v.factura = st.value(1).toString();
    v.fecha = db::toDateTime(st.value(2)).date();
    v.fechaInicio = db::toDateTime(st.value(3)).date();
    v.fechaFinal = db::toDateTime(st.value(4)).date();
    v.litrosLeche = num(5);
    v.precioCuota = vacioSiCero(6);
    v.litrosCuota = vacioSiCero(7);
    // The order must match columns 8 to 23 of the SELECT, from PrecioBase to BonifTemperatura;
    // moving one side alone puts figures in the wrong boxes.
    QString* cajas[] = {&v.precioBase, &v.bonVolumen, &v.porProteinas, &v.bonProteinas, &v.porGrasa, &v.bonGrasa,
                        &v.porSolidosTot, &v.bonSolTot, &v.ufc, &v.bonUfc, &v.ccss, &v.bonCcss,
                        &v.reductasa, &v.bonReductasa, &v.temperatura, &v.bonTemperatura};
    for (int i = 0; i < 16; ++i)
        *cajas[i] = num(8 + i);
    v.frecRecoleccion = st.value(24).toInt();
    // A bonus other than 0 stays visible even without a frequency, and Validar then reports it.
    v.bonFrecRecol = v.frecRecoleccion == 0 && st.value(25).toDouble() == 0 ? QString() : num(25);
    v.otros = st.value(26).toLongLong();
    v.bonOtros = *v.otros == 0 && st.value(27).toDouble() == 0 ? QString() : num(27);
    // Total and average are shown as stored, not worked out again from the other figures.
    v.precioTotal = num(28);
    v.precioPromedio = num(29);
    // With the key set, Guardar can update this row instead of inserting another.
    v.idMercado = idMercado;
    return v;
}

QList<qint64> Claves(db::Connection& c)
{
    QList<qint64> r;
    db::Statement st = c.prepare(u"SELECT IDMercado FROM Mercado ORDER BY IDMercado"_s);
    while (st.next())
        r << st.value(0).toLongLong();
    return r;
}

Navegacion::Paso Navegacion::Primero()
{
    // With no keys the step is empty: nothing to load and no blanking of the window.
    if (m_claves.isEmpty())
        return {};
    m_pos = 0;
    return {m_claves[m_pos], false};
}

Navegacion::Paso Navegacion::Ultimo()
{
    if (m_claves.isEmpty())
        return {};
    m_pos = int(m_claves.size()) - 1;
    return {m_claves[m_pos], false};
}

Navegacion::Paso Navegacion::Anterior(bool hayVentaCargada)
{
    if (m_claves.isEmpty())
        return {};
    // When the window shows no loaded sale, the pointer does not move, so going back from a new
    // sale lands on the one it rests on. On the first sale it stays there.
    if (hayVentaCargada)
        m_pos = std::max(0, m_pos - 1);
    m_pos = std::min(m_pos, int(m_claves.size()) - 1);
    return {m_claves[m_pos], false};
}

Navegacion::Paso Navegacion::Siguiente()
{
    // With no keys, position 0 is already past the end and the window is blanked.
    if (m_pos >= int(m_claves.size()))
        return {std::nullopt, true};
    ++m_pos;
    if (m_pos >= int(m_claves.size())) {
        // The pointer returns to the last sale, so a later Anterior(false) loads it. With three
        // keys, position 2 moves to 3, comes back to 2 and the answer is a new sale.
        m_pos = int(m_claves.size()) - 1;
        return {std::nullopt, true};
    }
    return {m_claves[m_pos], false};
}

Navegacion::Paso Navegacion::Nueva()
{
    // From the last sale, Siguiente runs off the end, which is what yields the blank window.
    if (!m_claves.isEmpty())
        m_pos = int(m_claves.size()) - 1;
    return Siguiente();
}

}  // namespace VentaLeche
