#include "userlistings/calculo/DatosPaso.h"

#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "records/RegistroComun.h"

using namespace Qt::StringLiterals;

namespace personalizado::calculo {

// Breeds and the animal's value.

QHash<qint32, QString> RazasPorAnimal(db::Connection& c, const QString& claves)
{
    QHash<qint32, QString> r;
    // `claves`: a key table, or a parenthesised set of numbers.
    const QString donde = claves.isEmpty()          ? QString()
                          : claves.startsWith(u'(') ? u" WHERE r.IDAnimal IN %1"_s.arg(claves)
                                                    : u" WHERE r.IDAnimal IN (SELECT id FROM %1)"_s.arg(claves);
    db::Statement st = c.prepare(u"SELECT r.IDAnimal, r.Num1, r.Den1, r.Num2, r.Den2, r.Num3, r.Den3, r.Num4, r.Den4, "
                                 "r.\"Razas.NombreCorto\", r.\"Razas_1.NombreCorto\", r.\"Razas_2.NombreCorto\", "
                                 "r.\"Razas_3.NombreCorto\" FROM cns_Razas r JOIN Animales a ON a.IDAnimal = r.IDAnimal"_s +
                                 donde);
    while (st.next()) {
        const qint32 id = qint32(st.int64(0));
        if (r.contains(id))
            continue;  // the animal's first row, as the single look-up reads it
        QString texto;
        for (int i = 0; i < 4; ++i) {
            const double num = st.real(1 + 2 * i);
            const double den = st.real(2 + 2 * i);
            if (!(num > 0) || den == 0)
                continue;
            if (i > 0)
                texto += u' ';
            texto += QString::number(registro::RedondearPar(num / den * 100)) + u"% "_s + st.text(9 + i);
        }
        r.insert(id, texto);
    }
    return r;
}

void DatosPaso::leerPadres()
{
    if (padresLeidos)
        return;
    padresLeidos = true;
    Carga carga(*this);
    db::Statement st = c.prepare(
        u"SELECT IDAnimal, IDPadre, IDMadre FROM Animales WHERE IDAnimal IN (SELECT id FROM %1)"_s.arg(claves()));
    while (st.next())
        padres.insert(qint32(st.int64(0)), {st.int64(1), st.int64(2)});
}

std::optional<QString> DatosPaso::celdaRaza(int codigo, qint32 id)
{
    // The listed animals' own, or their parents' (each read when a column asks).
    auto& mapa = codigo == 0 ? razas : razasPadres;
    if (!mapa) {
        Carga carga(*this);
        mapa = codigo == 0 ? RazasPorAnimal(c, claves())
                           : RazasPorAnimal(c, u"(SELECT IDPadre FROM Animales WHERE IDAnimal IN (SELECT id FROM %1) "
                                               "UNION SELECT IDMadre FROM Animales WHERE IDAnimal IN "
                                               "(SELECT id FROM %1))"_s.arg(claves()));
    }
    auto de = [&](qint64 animal) {
        const QString t = mapa->value(qint32(animal));
        return t.isEmpty() ? kGuion : t;
    };
    if (codigo == 0)
        return de(id);
    leerPadres();
    const auto it = padres.constFind(id);
    const qint64 padre = it == padres.cend() ? 0 : (codigo == 1 ? it->first : it->second);
    return padre > 0 ? de(padre) : kGuion;
}

std::optional<QString> DatosPaso::celdaValor(qint32 id)
{
    if (!valorLeido) {
        valorLeido = true;
        Carga carga(*this);
        tablaValor = basListados::CargarTablaValorPorEdad(c, periodo.proyeccion);
        // A Null sex is valued as a male.
        for (const auto& [id, a] : fichas())
            if (a.existe)
                nacimientos.insert(id, {a.nacimiento, a.hembra()});
    }
    const auto it = nacimientos.constFind(id);
    if (it == nacimientos.cend() || !it->first.isValid())
        return std::nullopt;  // no birth date: no age to value
    return db::formatNumber(basListados::ValorPorEdad(it->first, periodo.proyeccion, it->second, tablaValor),
                            u"General Number");
}

}  // namespace personalizado::calculo
