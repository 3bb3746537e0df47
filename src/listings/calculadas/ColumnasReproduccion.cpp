/*
 * Tells a female's reproductive state and works out her expected calving and open days.
 * celdaReproduccion picks the case by column number; the expected dates add the gestation days to
 * a conception or to a confirmed service, while the state and the open days are judged at the
 * projection date. estadoReproductivo also watches two counters shared through Datos,
 * salidasRutina and lecturasSinFilas, to learn how its reads ended, so each test of them has to
 * follow the read it judges.
 */
#include "listings/calculadas/DatosCalculo.h"

namespace basListados::calculadas {

// Open days and expected calving.

QString Datos::estadoReproductivo(qint32 id)
{
    // VSP tells its own failures: leaving ends it with nothing decided (the
    // empty text); going on past a failed test of a conception or of an
    // expected calving takes her as pregnant.
    EnRutina en(*this, kEstadoVSP);
    // Taken before the first read: dejada() turns true once the counter has moved, and the state
    // is then left empty.
    const int salidas = salidasRutina;
    const auto dejada = [&] { return salidasRutina != salidas; };
    // Each read is told under its step: sex 1, calving 3, conception 4,
    // services since the calving 5, checks 6, every service 7.
    {
        EnPaso sexo(*this, 1);
        leerAnimales();
    }
    if (dejada())
        return QString();
    const auto sexo = hembras.constFind(id);
    if (sexo == hembras.cend())
        return u"&nbsp;"_s;  // not in the farm: no state
    // Only a stored false stops here; a null sex goes on as a female.
    if (*sexo && !**sexo)
        return u"&nbsp;"_s;
    // Without a stored period there is no date to tell the state at.
    if (periodo.sinFilaFechas)
        return QString();
    const QDate& p = periodo.proyeccion;
    // Looks for a service from desde up to the projection date, both days included. An invalid
    // desde sets no lower limit, and an empty result means the read was left, which is not the
    // same as no service.
    auto servida = [&](const QDate& desde) -> std::optional<bool> {
        {
            EnPaso servicios(*this, desde.isValid() ? 5 : 7);
            leerCelos();
        }
        if (dejada())
            return std::nullopt;
        for (const Celo& x : de(celos, id))
            if (x.servicio && x.fecha <= p && (!desde.isValid() || x.fecha >= desde))
                return true;
        return false;
    };
    auto estadoPorServicio = [&](const QDate& desde) {
        const std::optional<bool> s = servida(desde);
        return !s ? QString() : *s ? u"S"_s : u"V"_s;
    };
    const Parto* parto = [&] {
        EnPaso partos(*this, 3);
        return partoAntes(id, p, false);
    }();
    if (dejada())
        return QString();
    // Taken after the calvings are read, so that only a failed read of the conceptions or the
    // checks can move it and give "P".
    const int sinFilas = lecturasSinFilas;
    if (parto) {
        const bool concebida = [&] {
            EnPaso concep(*this, 4);
            return concepcion().contains(id);
        }();
        if (dejada())
            return QString();
        if (concebida || lecturasSinFilas != sinFilas)
            return u"P"_s;
        // Services before the latest calving don't count: calved on 1 March and served only on 20
        // February, she is "V"; served again on 1 March, she is "S".
        return estadoPorServicio(parto->fecha);
    }
    const std::vector<Palpacion>& chequeos = [&]() -> const std::vector<Palpacion>& {
        EnPaso palpaciones(*this, 6);
        return chequeosDe(id);
    }();
    if (dejada())
        return QString();
    if (lecturasSinFilas != sinFilas)
        return u"P"_s;
    for (const Palpacion& x : chequeos)
        if (x.fecha <= p && x.partoEsperado)
            return u"P"_s;
    return estadoPorServicio({});
}

// No conception gives the dash, but a missing gestation length gives no value at all.
std::optional<QString> Datos::partoEsperado(qint32 id)
{
    const auto it = concepcion().constFind(id);
    if (it == concepcion().cend())
        return kGuion;
    const auto g = diasGestacion();
    if (!g)
        return std::nullopt;
    return amd(it->addDays(*g));
}

std::optional<QString> Datos::celdaReproduccion(int numero, FilaCalculo& fila, qint32 id)
{
    const QDate& p = periodo.proyeccion;
    auto fechaCelda = [&](const QString& nombre) { return FechaDeCelda(fila.celda(nombre).value_or(QString())); };
    switch (numero) {
    // Expected calving from a confirmed service or the conception date.
    case kPartoEsperadoServicios: {
        const QDate palpacion = fechaCelda(u"fUltPalpacion"_s);
        if (!palpacion.isValid())
            return kGuion;
        leerDiasDePalpacion();
        // An unknown animal or a day without a check ends up empty or as 0, and the next test
        // refuses both.
        const std::optional<qint64> dias = palpaciones->value(id).value(palpacion);
        const QDate servicio = fechaCelda(u"fServicio"_s);
        // The check confirms the service only when its days lead back to that very date: 40 days
        // found on 10 June confirm a service of 1 May and no other.
        if (!dias || *dias <= 0 || !servicio.isValid() || palpacion.addDays(-*dias) != servicio)
            return kGuion;
        leerPartos();
        // -1 marks that no numbered calving precedes the service, and 0 is then written; after
        // calvings 1, 2 and 3 the cell gets 4. It is written before the gestation length is
        // tested, so it stays even when no date follows.
        qint64 maximo = -1;
        for (const Parto& x : de(partos, id))
            if (x.fecha < servicio && x.numero)
                maximo = std::max(maximo, *x.numero);
        fila.escribir(u"NumPartoEsperadoServicios"_s, QString::number(maximo < 0 ? 0 : maximo + 1));
        const auto g = diasGestacion();
        if (!g)
            return std::nullopt;
        return dma(servicio.addDays(*g));
    }
    case kFecha: case kPartoEsperadoFecha: {
        const auto it = concepcion().constFind(id);
        if (it == concepcion().cend())
            return numero == kFecha ? std::nullopt : std::optional(kGuion);
        const auto g = diasGestacion();
        if (!g)
            return numero == kFecha ? std::nullopt : std::optional(kGuion);
        // kFecha falls 60 days before the expected calving: with 280 days of gestation, 220 days
        // after conception.
        return numero == kFecha ? amd(it->addDays(*g - 60)) : dma(it->addDays(*g));
    }
    case kDiasAbiertos: {
        leerAnimales();
        const auto sexo = hembras.value(id);
        if (!hembras.contains(id) || !sexo)
            return std::nullopt;
        if (!*sexo)
            return kGuion;
        const QDate concep = concepcion().value(id);
        // Without a conception she is still open, so the days run on to the projection date.
        const QDate fin = concep.isValid() ? concep : p;
        if (partoAntes(id, p, false)) {
            const Parto* ultimo = ultimoParto(id);
            if (!ultimo)
                return std::nullopt;
            return QString::number(ultimo->fecha.daysTo(fin));
        }
        const auto a = apta().constFind(id);
        if (a == apta().cend())
            return kGuion;
        const qint64 dias = a->daysTo(fin);
        // An aptitude date later than the end would count below zero, so it shows the dash; the
        // calving branch above has no such test.
        return dias < 0 ? kGuion : QString::number(dias);
    }
    case kDiasAbiertosServicio: {
        const QDate servicio = fechaCelda(u"fServicio"_s);
        if (!servicio.isValid())
            return std::nullopt;
        // With no calving before the service, control falls through to the date in apta().
        if (partoAntes(id, p, true))
            if (const Parto* antes = partoAntes(id, servicio, false))
                return QString::number(antes->fecha.daysTo(servicio));
        const auto a = apta().constFind(id);
        if (a == apta().cend())
            return std::nullopt;
        return QString::number(a->daysTo(servicio));
    }
    case kPartoEsperado:
        return partoEsperado(id);
    case kVSP:
        return estadoReproductivo(id);
    default:
        return kGuion;
    }
}

}  // namespace basListados::calculadas
