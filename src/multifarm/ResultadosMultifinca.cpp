#include "multifarm/ResultadosMultifinca.h"

#include "core/AtraparErrores.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "reports/FormatoInforme.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

using namespace Qt::StringLiterals;

namespace ResultadosMultifinca {

namespace {

enum class Columna { Valor, Sumatoria };

// The rows of each name as the table's collation groups them, so an update
// reaches the rows an UPDATE ... WHERE NomCampo = ? would, by their rowids
// (the column has no index: a scan per name costs the square of the table).
struct MenorTexto {
    bool operator()(const QString& a, const QString& b) const { return db::compareTextNoCase(a, b) < 0; }
};
using FilasPorNombre = std::map<QString, std::vector<qint64>, MenorTexto>;

void actualizarFilas(db::Statement& actualizar, const std::vector<qint64>& filas, const QVariant& a,
                     const QVariant& b = {})
{
    for (const qint64 fila : filas) {
        actualizar.reset();
        actualizar.bind(1, a);
        if (b.isValid()) {
            actualizar.bind(2, b);
            actualizar.bind(3, fila);
        } else {
            actualizar.bind(2, fila);
        }
        while (actualizar.next()) {
        }
    }
}

// Counts of events: their whole range is the total of the periods.
bool esTotal(const QString& indicador, Columna col)
{
    static const QStringList kValor{u"dfreprodtNumPartosVacas"_s, u"dfreprodtNumPartosNovillas"_s};
    static const QStringList kSumatoria{u"dfreprodtNumPartosVacas"_s, u"dfreprodtNumPartosNovillas"_s,
                                        u"dfreprodtSalidasLactantes"_s, u"dfreprodtMuertesLactantes"_s,
                                        u"dfreprodtEntradasLactantes"_s};
    const QStringList& lista = col == Columna::Valor ? kValor : kSumatoria;
    return lista.contains(indicador, Qt::CaseInsensitive);
}

// A period without events reports "0"; in reproduction and production that
// means "not measured" and stays out, except for the two herd counts.
bool sinCeros(const QString& indicador)
{
    const auto empieza = [&](const QString& p) { return indicador.startsWith(p, Qt::CaseInsensitive); };
    return (empieza(u"dfrep"_s) || empieza(u"dfpro"_s)) && !empieza(u"dfprodtInventarioVacas"_s) &&
           !empieza(u"dfprodtVacasOrdeno"_s);
}

// A figure as the table holds it: text, or the number of a REAL column.
QString textoDe(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return FormatoInforme::TextoNumero(v.toDouble());
    return v.toString();
}

double numero(const QString& texto)
{
    bool ok = false;
    const double x = texto.trimmed().toDouble(&ok);
    return ok ? x : 0.0;
}

// Step 1 reads every row once; each indicator's store is step 2, so going
// on past one that fails stores the next; leaving keeps what was stored.
void sacar(const std::shared_ptr<db::Connection>& c, Columna col, const QString& nombre)
{
    const QString modulo = u"basInformes"_s;
    struct Dato {
        QString nombre;
        QString figura;
    };
    std::vector<Dato> datos;
    FilasPorNombre filas;
    std::optional<db::Transaction> t;
    if (!AtraparErrores(nombre, modulo, [&] {
            datos.clear();
            filas.clear();
            db::Statement st = c->prepare(col == Columna::Valor
                                              ? u"SELECT NomCampo, Valor, rowid FROM MultifincaUltimo"_s
                                              : u"SELECT NomCampo, Sumatoria, rowid FROM MultifincaUltimo"_s);
            while (st.next()) {
                datos.push_back({st.value(0).toString(), textoDe(st.value(1))});
                if (!st.isNull(0))
                    filas[datos.back().nombre].push_back(st.value(2).toLongLong());
            }
            t.emplace(c);
        }, 1))
        return;  // without every row no median can be told
    // Indicators are names without their last two characters; a name of a
    // two-digit period gives one ending "_", which its one-digit rows cover.
    std::vector<QString> indicadores;
    std::set<QString> vistos;
    for (const Dato& d : datos) {
        if (d.nombre.startsWith(u"dfdf"_s, Qt::CaseInsensitive) || d.nombre.size() < 2)
            continue;
        const QString i = d.nombre.left(d.nombre.size() - 2);
        if (i.endsWith(u'_') || !vistos.insert(i.toLower()).second)
            continue;
        indicadores.push_back(i);
    }

    const QString sentencia = col == Columna::Valor ? u"UPDATE MultifincaUltimo SET Valor = ? WHERE rowid = ?"_s
                                                    : u"UPDATE MultifincaUltimo SET Sumatoria = ? WHERE rowid = ?"_s;
    for (const QString& i : indicadores) {
        const bool total = esTotal(i, col);
        const bool filtro = sinCeros(i);
        std::vector<double> figuras;
        double suma = 0;
        for (const Dato& d : datos) {
            if (d.nombre.size() <= i.size() || !d.nombre.startsWith(i, Qt::CaseInsensitive) ||
                d.nombre.at(i.size()) != u'_' || d.nombre.endsWith(u"_0"_s))
                continue;
            if (total) {
                if (!d.figura.isEmpty())
                    suma += numero(d.figura);
            } else if (!(filtro && d.figura == u"0"_s)) {
                figuras.push_back(numero(d.figura));
            }
        }
        const double resultado = total ? suma : Mediana(std::move(figuras));
        const auto destino = filas.find(i + u"_0"_s);
        if (destino == filas.end())
            continue;
        const QVariant guardado =
            col == Columna::Valor ? QVariant(FormatoInforme::TextoNumero(resultado)) : QVariant(resultado);
        const ResultadoPaso r = AtraparErrores(nombre, modulo, [&] {
            db::Statement actualizar = c->prepare(sentencia);
            actualizarFilas(actualizar, destino->second, guardado);
        }, 2);
        if (!r.siguio())
            break;
    }
    AtraparErrores(nombre, modulo, [&] { t->commit(); }, 3);
}

}  // namespace

double Mediana(std::vector<double> figuras)
{
    if (figuras.empty())
        return 0.0;
    std::sort(figuras.begin(), figuras.end());
    const size_t n = figuras.size();
    return n % 2 ? figuras[(n - 1) / 2] : (figuras[n / 2 - 1] + figuras[n / 2]) / 2.0;
}

void SacarMediana(const std::shared_ptr<db::Connection>& c) { sacar(c, Columna::Valor, u"SacarMediana"_s); }

void SacarSumatoria(const std::shared_ptr<db::Connection>& c) { sacar(c, Columna::Sumatoria, u"SacarSumatoria"_s); }

void GuardarResultados(const std::shared_ptr<db::Connection>& c, const Elemento& elemento,
                       const std::function<void()>& alAvanzar)
{
    QStringList nombres;
    FilasPorNombre filas;
    {
        db::Statement st = c->prepare(u"SELECT NomCampo, rowid FROM MultifincaUltimo ORDER BY rowid"_s);
        while (st.next()) {
            nombres << st.value(0).toString();
            if (!st.isNull(0))
                filas[nombres.back()].push_back(st.value(1).toLongLong());
        }
    }
    // Every name is asked for in the table's order; where two rows share a
    // name, the later one's elements are what both keep.
    std::map<QString, std::pair<QString, QString>, MenorTexto> figuras;
    for (const QString& n : nombres) {
        if (alAvanzar)
            alAvanzar();
        std::pair<QString, QString> f{elemento(n).value_or(QString()), elemento(n + u"sum"_s).value_or(QString())};
        if (filas.count(n))
            figuras[n] = std::move(f);
    }
    db::Transaction t(c);
    {
        db::Statement actualizar = c->prepare(u"UPDATE MultifincaUltimo SET Valor = ?, Sumatoria = ? WHERE rowid = ?"_s);
        for (const auto& [nombre, f] : figuras)
            actualizarFilas(actualizar, filas.at(nombre), f.first, f.second.isEmpty() ? QVariant(0) : QVariant(f.second));
    }
    SacarMediana(c);
    SacarSumatoria(c);
    t.commit();
}

std::vector<Fila> Leer(db::Connection& c)
{
    std::vector<Fila> filas;
    db::Statement st =
        c.prepare(u"SELECT NomCampo, Valor, Sumatoria, Orden, Descripcion FROM MultifincaUltimo ORDER BY rowid"_s);
    while (st.next())
        filas.push_back({st.value(0).toString(), st.value(1).toString(), st.value(2), st.value(3).toInt(),
                         st.value(4).toString()});
    return filas;
}

std::optional<QString> Valor(db::Connection& c, const QString& nombre)
{
    db::Statement st = c.prepare(u"SELECT Valor FROM MultifincaUltimo WHERE NomCampo = ? ORDER BY rowid LIMIT 1"_s);
    st.bind(1, nombre);
    if (!st.next())
        return std::nullopt;
    return st.value(0).toString();
}

}  // namespace ResultadosMultifinca
