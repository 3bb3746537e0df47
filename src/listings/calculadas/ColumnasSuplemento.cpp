#include "listings/calculadas/DatosCalculo.h"

namespace basListados::calculadas {

// Supplement feeding.

const std::optional<QHash<QString, QVariant>>& Datos::suplementacion()
{
    if (!paramSupLeido) {
        paramSupLeido = true;
        Carga carga(*this);
        leerEntera(
            [&] {
                paramSup.reset();
                db::Statement st = c.prepare(u"SELECT * FROM ParamSup ORDER BY rowid LIMIT 1"_s);
                if (st.next()) {
                    paramSup.emplace();
                    for (int i = 0; i < st.columnCount(); ++i)
                        paramSup->insert(st.columnName(i).toLower(), st.value(i));
                }
            },
            [&] { paramSup.reset(); },
            [this] {
                paramSup.reset();
                paramSupLeido = false;
                tablaSup.reset();
            });
    }
    return paramSup;
}

auto Datos::tablaSuplemento() -> const std::optional<Suplemento>&
{
    if (tablaSup)
        return *tablaSup;
    const auto& ps = suplementacion();
    tablaSup.emplace();
    if (!ps)
        return *tablaSup;
    Suplemento& t = tablaSup->emplace();
    auto valor = [&](const QString& nombre) { return ps->value(nombre.toLower()); };
    auto texto = [&](const QString& nombre) {
        const QVariant v = valor(nombre);
        if (v.isNull())
            return QString();
        return v.typeId() == QMetaType::Double ? db::formatNumber(v.toDouble(), u"General Number") : v.toString();
    };
    if (const QVariant l = valor(u"LimiteSuplementacionKg"_s); !l.isNull())
        t.limiteKg = l.toDouble();
    auto limite = [&](const QString& nombre) {
        const QVariant v = valor(nombre);
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    };
    for (int k = 1; k <= 5; ++k) {
        t.diasPostParto[size_t(k)] = limite(u"DiasPostParto%1"_s.arg(k));
        t.ltsXKg[size_t(k)] = limite(u"LtsXKg%1"_s.arg(k));
        t.ltsAlim[size_t(k)] = limite(u"LtsAlim%1"_s.arg(k));
        t.ltsSal[size_t(k)] = limite(u"LtsSal%1"_s.arg(k));
        t.alim[size_t(k)] = texto(u"Alim%1"_s.arg(k));
        t.gramosSal[size_t(k)] = texto(u"GramosSal%1"_s.arg(k));
    }
    return *tablaSup;
}

std::optional<QString> Datos::celdaSuplemento(int numero, FilaCalculo& fila, qint32 id)
{
    const QDate& p = periodo.proyeccion;
    switch (numero) {
    case kKgAlimento: case kAlimento: case kKgSal: {
        // A listing without the litres' column fails its look-up: the
        // handler's, and going on finds no figure.
        if (!fila.tieneColumna(u"LitrosUltimoCl"_s)) {
            ElementoNoEncontrado(u"LitrosUltimoCl"_s);
            return kGuion;
        }
        // Only a Null cell is no figure: any text reads as its leading number,
        // "-" (a cell the walk met empty) and "Calculado" as 0.
        const auto celdaLitros = fila.celda(u"LitrosUltimoCl"_s);
        if (!celdaLitros)
            return kGuion;
        const double litros = numeroInicial(*celdaLitros);
        const auto& ps = tablaSuplemento();
        if (numero == kKgAlimento) {
            const Parto* parto = partoAntes(id, p, true);
            if (!parto)
                return kGuion;
            if (!fila.tieneColumna(u"DiasLactancia"_s)) {
                ElementoNoEncontrado(u"DiasLactancia"_s);
                return kGuion;
            }
            const auto celdaDias = fila.celda(u"DiasLactancia"_s);
            if (!celdaDias || !ps)
                return kGuion;
            const double dias = numeroInicial(*celdaDias);
            std::optional<double> ratio;
            // A stage takes the days when its limit is 0 (not set) or above
            // them; a Null limit takes none.
            auto toma = [&](int k) {
                const std::optional<double>& l = ps->diasPostParto[size_t(k)];
                return l && (*l > dias || *l == 0);
            };
            auto lts = [&](int k) { return ps->ltsXKg[size_t(k)]; };
            // An empty ratio is no 0: it takes no fall-back and fails.
            auto oAnterior = [&](int k) { return lts(k) && *lts(k) == 0 ? lts(k - 1) : lts(k); };
            const bool sinPrimera = ps->diasPostParto[1] && *ps->diasPostParto[1] == 0;
            if (toma(1))
                ratio = lts(1);
            else if (toma(2))
                ratio = oAnterior(2);
            else if (toma(3))
                ratio = oAnterior(3);
            else
                ratio = lts(4);
            if (sinPrimera && toma(1))
                return kGuion;  // no allowance without a first limit
            if (!ratio) {
                UsoNoValidoDeNull();  // no ratio to divide by
                return kGuion;
            }
            if (*ratio == 0) {
                DivisionPorCero();  // no ratio to divide by
                return kGuion;
            }
            double kilos = litros / *ratio;
            // The coded listings carry no allowance as -1; the user-defined
            // listings write any quotient.
            if (!reglas.limiteSuplemento && kilos == -1)
                return kGuion;
            if (reglas.limiteSuplemento && ps->limiteKg && kilos > *ps->limiteKg)
                kilos = *ps->limiteKg;
            if (parto->numero && *parto->numero == 1)
                kilos *= 1.2;  // a first calver, after the cap
            // A half to the even one, as the figure reads (1.2 L at 0.8 L/kg is 1.5).
            return QString::number(qint64(db::redondeoPar(kilos)));
        }
        if (!ps)
            return kGuion;
        const auto& topes = numero == kAlimento ? ps->ltsAlim : ps->ltsSal;
        auto texto = [&](int k) { return numero == kAlimento ? ps->alim[size_t(k)] : ps->gramosSal[size_t(k)]; };
        for (int k = 1; k <= 5; ++k) {
            const std::optional<double>& tope = topes[size_t(k)];
            if (tope && (*tope > litros || *tope == 0))
                return *tope != 0 ? texto(k) : k == 1 ? kGuion : texto(k - 1);
        }
        return texto(5);
    }
    default:
        return kGuion;
    }
}

}  // namespace basListados::calculadas
