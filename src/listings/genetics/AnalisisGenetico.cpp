#include "listings/genetics/AnalisisGenetico.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/VeskcalcLoader.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "listings/pipeline/TablasListado.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace basListados::inline genetica {

namespace {

const QString kModulo = u"basListados"_s;

// A group of the analysis: its text as first met and its numeric values in
// the order of Personalizado.
struct Grupo {
    QString texto;
    std::vector<double> valores;
};

// The figures of one Ejecutar2 call the listings use.
struct Resultado {
    double Media = 0, SCT = 0, SS = 0, SR = 0, MS = 0, MR = 0, FRatio = 0, P = 0;
    int gl = 0, glT = 0, glR = 0;
};

double redondear(double x, int decimales)
{
    const double f = std::pow(10.0, decimales);
    return std::round(x * f) / f;  // halves away from zero
}

// As the table's patterns ("##0", "##0.00", "#0.0#", "##0.##") store a
// figure: a half as the figure reads goes away from zero (a mean of 1 and
// 1.01, held just below 1.005, gives 1.01). Most lie clear of a half.
double patron(double x, int decimales) { return db::redondeoComoSeLee(x, decimales); }

QString corchetes(const QString& nombre) { return u"["_s + QString(nombre).replace(u']', u"]]"_s) + u"]"_s; }

// The column as Personalizado spells it, or empty when it has none by that
// name (letter case aside).
QString columnaReal(db::Connection& c, const QString& nombre)
{
    if (!c.hasTable(u"Personalizado"_s))
        return {};
    for (const QString& col : c.columnNames(u"Personalizado"_s))
        if (col.compare(nombre, Qt::CaseInsensitive) == 0)
            return col;
    return {};
}

// Rows of two columns of Personalizado, grouped by the first as stored
// (compared without regard to case, groups in order of the text), keeping
// the numeric values of the second. A Null grouping groups nothing. With
// `guionAgrupa` (a chosen grouping) every other value is a group, empty
// text and "-" too; a sire that is blank or "-" is no sire (the daughters
// of unknown sires are no family).
// `enLista` gets the groups' positions in the order their list reads them:
// each where a DISTINCT over the table first meets it, among every row (the
// groupings) or the rows whose value is not "-" (the sires).
std::vector<Grupo> leerGrupos(db::Connection& c, const QString& colGrupo, const QString& colValor, int* filas,
                              std::vector<size_t>* enLista, bool guionAgrupa = false)
{
    std::vector<Grupo> grupos;
    QHash<QString, size_t> indice;
    db::Statement st =
        c.prepare(u"SELECT %1, %2 FROM Personalizado"_s.arg(corchetes(colGrupo), corchetes(colValor)));
    // A flock repeats a few sires and weights: each stored text is read once
    // and its reading kept by its bytes, where every row converted its cells.
    struct LecturaGrupo {
        bool nada = false;
        bool enLista = false;  // its first row of the list is counted
        QString texto, clave;
        std::optional<size_t> grupo;  // once a row with a value opened it
    };
    QHash<QString, int> primera;  // a group's first row of its list
    std::unordered_map<std::string, LecturaGrupo> lecturasGrupo;
    std::unordered_map<std::string, std::optional<double>> lecturasValor;
    std::string bytes;
    auto textoDe = [&](int i) -> const std::string* {
        if (st.cellType(i) != db::CellType::Text)
            return nullptr;
        const QByteArrayView t = st.utf8(i);
        bytes.assign(t.data() ? t.data() : "", size_t(t.size()));
        return &bytes;
    };
    auto leerGrupo = [&](LecturaGrupo& l) {
        l.texto = st.value(0).toString();
        const QString limpio = l.texto.trimmed();
        l.nada = guionAgrupa ? st.cellType(0) == db::CellType::Null : limpio.isEmpty() || limpio == u"-"_s;
        if (!l.nada)
            l.clave = l.texto.toCaseFolded();
    };
    int n = 0;
    while (st.next()) {
        ++n;
        LecturaGrupo otro;
        LecturaGrupo* g = &otro;
        if (const std::string* t = textoDe(0)) {
            const auto [it, nuevo] = lecturasGrupo.try_emplace(*t);
            g = &it->second;
            if (nuevo)
                leerGrupo(*g);
        } else {
            leerGrupo(otro);
        }
        if (g->nada)
            continue;
        if (!g->enLista) {
            const db::CellType tipo = st.cellType(1);
            const bool cuenta = guionAgrupa
                                || (tipo == db::CellType::Text ? st.utf8(1) != QByteArrayView("-")
                                                               : tipo != db::CellType::Null);
            if (cuenta) {
                if (!primera.contains(g->clave))
                    primera.insert(g->clave, n);
                g->enLista = true;  // a text read once is counted once
            }
        }
        std::optional<double> valor;
        if (const std::string* t = textoDe(1)) {
            const auto [it, nuevo] = lecturasValor.try_emplace(*t);
            if (nuevo)
                it->second = NumeroCelda(st.value(1).toString());
            valor = it->second;
        } else {
            valor = NumeroCelda(st.value(1).toString());
        }
        if (!valor)
            continue;
        if (!g->grupo) {
            auto it = indice.constFind(g->clave);
            if (it == indice.cend()) {
                it = indice.insert(g->clave, grupos.size());
                grupos.push_back({g->texto, {}});
            }
            g->grupo = *it;
        }
        grupos[*g->grupo].valores.push_back(*valor);
    }
    if (filas)
        *filas = n;
    // The farm's order of texts, as an ORDER BY on a text column gives it:
    // case ignored, accents and ñ in their place.
    std::sort(grupos.begin(), grupos.end(), [](const Grupo& a, const Grupo& b) {
        const int r = db::compareTextNoCase(a.texto, b.texto);
        return r != 0 ? r < 0 : a.texto < b.texto;
    });
    if (enLista) {
        enLista->resize(grupos.size());
        std::vector<int> orden(grupos.size());
        for (size_t i = 0; i < grupos.size(); ++i) {
            (*enLista)[i] = i;
            orden[i] = primera.value(grupos[i].texto.toCaseFolded(), n + 1);
        }
        std::stable_sort(enLista->begin(), enLista->end(), [&](size_t a, size_t b) { return orden[a] < orden[b]; });
    }
    return grupos;
}

double media(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / double(v.size());
}

// The groups' series into `series` and the component run on them; false
// and `mensaje` set when the component answers that the data allow none.
bool ejecutar(veskcalc::IAnova& anova, const std::vector<const Grupo*>& grupos, veskcalc::Coleccion& series,
              QString* mensaje)
{
    try {
        for (const Grupo* g : grupos) {
            veskcalc::Coleccion serie;
            for (double v : g->valores)
                serie.Add(v);
            series.Add(veskcalc::Elemento(std::move(serie)), (g->texto + u"Serie"_s).toStdString());
        }
    } catch (const std::exception& e) {
        *mensaje = QString::fromStdString(e.what());
        return false;
    }
    const veskcalc::Estado estado = anova.Ejecutar2(series);
    if (!estado.ok()) {
        *mensaje = QString::fromStdString(estado.mensaje);
        return false;
    }
    return true;
}

// One analysis through the component. Nothing and `mensaje` set when the
// component answers that the data allow none.
std::optional<Resultado> analizar(veskcalc::IAnova& anova, const std::vector<const Grupo*>& grupos, QString* mensaje)
{
    veskcalc::Coleccion series;
    if (!ejecutar(anova, grupos, series, mensaje))
        return std::nullopt;
    Resultado r;
    try {
        r.Media = series.Numero("Media");
        r.SCT = series.Numero("SCT");
        r.SS = series.Numero("SS");
        r.SR = series.Numero("SR");
        r.MS = series.Numero("MS");
        r.MR = series.Numero("MR");
        r.FRatio = series.Numero("FRatio");
        r.P = series.Numero("P");
        r.gl = series.Item("gl").entero();
        r.glT = series.Item("glT").entero();
        r.glR = series.Item("glR").entero();
    } catch (const std::exception& e) {
        *mensaje = QString::fromStdString(e.what());
        return std::nullopt;
    }
    return r;
}

// The heritability from a pass's figures (k sires, N values, Σn², the
// residual and total sums of squares): nothing when the pass leaves no
// degrees of freedom between or within sires. A negative sire component is
// no detectable sire variance: heritability 0.
std::optional<double> heredabilidadDe(int k, double n, double sumaN2, double sr, double sct, double glT, QString* mensaje)
{
    if (k < 2 || glT - k <= 0) {
        *mensaje = u"No quedan grados de libertad para estimar la varianza entre reproductores."_s;
        return std::nullopt;
    }
    const double n0 = (n - sumaN2 / n) / double(k - 1);
    const double msw = sr / (glT - double(k - 1));
    const double mss = (sct - sr) / double(k - 1);
    if (n0 <= 0 || msw <= 0) {
        *mensaje = u"Los datos no permiten estimar la varianza entre reproductores."_s;
        return std::nullopt;
    }
    const double s2 = (mss - msw) / n0;
    if (s2 <= 0)
        return 0.0;
    return 4.0 * s2 / (s2 + msw);
}

// The population pass through the component: its heritability and each
// sire's series as the component summed it, for the passes without him.
std::optional<double> heredabilidadPoblacion(veskcalc::IAnova& anova, const std::vector<const Grupo*>& grupos,
                                            std::vector<SerieReproductor>* series, QString* mensaje)
{
    veskcalc::Coleccion c;
    if (!ejecutar(anova, grupos, c, mensaje))
        return std::nullopt;
    double n = 0, sumaN2 = 0, sr = 0, sct = 0, glT = 0;
    try {
        series->clear();
        for (int i = 1; i <= int(grupos.size()); ++i) {
            const veskcalc::Coleccion& serie = c.Item(i).coleccion();
            const double ni = double(grupos[size_t(i - 1)]->valores.size());
            series->push_back({ni, serie.Numero("Media"), serie.Numero("SC")});
            n += ni;
            sumaN2 += ni * ni;
        }
        sr = c.Numero("SR");
        sct = c.Numero("SCT");
        glT = c.Item("glT").numero();
    } catch (const std::exception& e) {
        *mensaje = QString::fromStdString(e.what());
        return std::nullopt;
    }
    return heredabilidadDe(int(grupos.size()), n, sumaN2, sr, sct, glT, mensaje);
}

}  // namespace

// The pass without sire `fuera`, for every sire: the same sums the
// component forms (the residual is the sum of the series' own, the total
// adds each series' spread about the pass's mean), from the population
// pass's series. A few passes go through the series together, each adding
// in the same order as it would alone, so their sums are the same; one pass
// at a time waited on each addition, and a flock's thousands of sires made
// that slow. The counts and their squares are whole numbers, summed
// exactly in any order: each pass's are the population's less its sire's.
std::vector<std::optional<double>> HeredabilidadesSinCadaUno(const std::vector<SerieReproductor>& series)
{
    constexpr size_t kJuntas = 4;
    const size_t total = series.size();
    double n = 0, sumaN2 = 0;
    for (const SerieReproductor& x : series) {
        n += x.n;
        sumaN2 += x.n * x.n;
    }
    std::vector<std::optional<double>> r(total);
    for (size_t desde = 0; desde < total; desde += kJuntas) {
        const size_t hasta = std::min(total, desde + kJuntas);
        double suma[kJuntas] = {}, sr[kJuntas] = {}, sct[kJuntas] = {}, m[kJuntas] = {};
        // The passes' own sires are left out one each, in their place.
        auto sumar = [&](size_t i, size_t fuera) {
            const SerieReproductor& x = series[i];
            const double p = x.n * x.media;
            for (size_t j = 0; j < kJuntas; ++j)
                if (j != fuera) {
                    suma[j] += p;
                    sr[j] += x.sc;
                }
        };
        auto dispersion = [&](size_t i, size_t fuera) {
            const SerieReproductor& x = series[i];
            for (size_t j = 0; j < kJuntas; ++j)
                if (j != fuera)
                    sct[j] += x.sc + x.n * (x.media - m[j]) * (x.media - m[j]);
        };
        // Every series once, in order, with the pass of this group it is
        // left out of (kJuntas: none); the group's own stretch apart, so the
        // others need no test of their place.
        auto recorrer = [&](auto&& paso) {
            for (size_t i = 0; i < desde; ++i)
                paso(i, kJuntas);
            for (size_t i = desde; i < hasta; ++i)
                paso(i, i - desde);
            for (size_t i = hasta; i < total; ++i)
                paso(i, kJuntas);
        };
        recorrer(sumar);
        for (size_t j = 0; j < kJuntas; ++j) {
            const double nj = desde + j < total ? n - series[desde + j].n : n;
            m[j] = suma[j] / nj;
        }
        recorrer(dispersion);
        for (size_t j = 0; desde + j < hasta; ++j) {
            const SerieReproductor& fuera = series[desde + j];
            const int k = int(total) - 1;
            if (k < 2)
                continue;  // no analysis of variance with one group
            const double nj = n - fuera.n;
            QString mensaje;
            r[desde + j] = heredabilidadDe(k, nj, sumaN2 - fuera.n * fuera.n, redondear(sr[j], 6),
                                           redondear(sct[j], 6), nj - 1, &mensaje);
        }
    }
    return r;
}

namespace {

// The steps both analyses report: the table emptied, the list of sires or
// groups read, a pass (the component, a sire's or group's row), the
// population row and the no-data row.
constexpr int kPasoVaciar = 1, kPasoLista = 2, kPasoPasada = 3, kPasoPoblacion = 5, kPasoSinDatos = 6;

// The component for one run, had at the first pass; reported when it cannot be.
VeskcalcLoader::AnovaPtr crearAnova(const QString& procedimiento)
{
    VeskcalcLoader cargador;
    VeskcalcLoader::AnovaPtr anova = cargador.crearAnova();
    if (!anova)
        ControlErrores::ManejoErrores(429, cargador.error(), procedimiento, kModulo, kPasoPasada);
    return anova;
}

void registrar(const QString& mensaje, const QString& procedimiento)
{
    ControlErrores::ManejoErrores(ControlErrores::Err::Registro, mensaje, procedimiento, kModulo);
}

QVariant nulo() { return QVariant(); }

void vaciar(const std::shared_ptr<db::Connection>& c, const QString& tabla)
{
    TerminarLecturas(*c, tabla);
    db::Transaction t(c);
    c->execute(u"DELETE FROM "_s + tabla);
    t.commit();
}

}  // namespace

std::optional<double> NumeroCelda(const QString& texto)
{
    QString t = texto.trimmed();
    t.remove(u',');
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);  // QString::toDouble reads the C locale: "." as the point
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool GenerarAnova(const std::shared_ptr<db::Connection>& c, const QString& variable)
{
    const QString proc = u"GenerarAnova"_s;
    QString colPadre, colVariable;
    std::vector<Grupo> sires;
    std::vector<size_t> enLista;  // the sire list's order
    bool sinReproductores = false;
    if (!AtraparErrores(proc, kModulo, [&] {
            colPadre = columnaReal(*c, u"Padre"_s);
            colVariable = columnaReal(*c, variable);
            if (colPadre.isEmpty() || colVariable.isEmpty())
                throw db::Error(ControlErrores::Err::ValorPropiedadNoValido,
                                u"La tabla del listado no tiene la columna %1."_s.arg(colPadre.isEmpty() ? u"Padre"_s : variable));
            sires = leerGrupos(*c, colPadre, colVariable, nullptr, &enLista);
            // The sire list: known sires of three rows or more, one of them
            // with a value. None at all is a population of zeros, not "no data".
            const QString p = corchetes(colPadre), v = corchetes(colVariable);
            sinReproductores = c->scalar(u"SELECT 1 FROM Personalizado WHERE trim(IFNULL(%1, '')) NOT IN ('', '-') "
                                         "AND IFNULL(%2, '-') <> '-' AND %1 IN (SELECT %1 FROM Personalizado GROUP BY %1 "
                                         "HAVING count(%1) > 2) LIMIT 1"_s.arg(p, v))
                                   .isNull();
        }, kPasoLista)) {
        AtraparErrores(proc, kModulo, [&] { vaciar(c, u"HEREDABILIDAD"_s); }, kPasoVaciar);
        return false;
    }
    {
        // Sires of fewer than three values leave the analysis and the list.
        std::vector<size_t> nuevo(sires.size(), 0);
        size_t quedan = 0;
        for (size_t i = 0; i < sires.size(); ++i)
            nuevo[i] = sires[i].valores.size() < 3 ? sires.size() : quedan++;
        std::erase_if(enLista, [&](size_t i) { return nuevo[i] == sires.size(); });
        for (size_t& i : enLista)
            i = nuevo[i];
        std::erase_if(sires, [](const Grupo& g) { return g.valores.size() < 3; });
    }

    struct Fila {
        QString animal;
        QVariant variable, heredabilidad, aporte;
        int paso = kPasoPasada;  // the step that writes it
    };
    std::vector<Fila> filas;
    // A pass without data ends the run: the rows before it stay, with no
    // population row and no VariablePromedio.
    bool sinDatos = false;

    VeskcalcLoader::AnovaPtr anova;
    if (!sires.empty()) {
        anova = crearAnova(proc);
        if (!anova) {
            AtraparErrores(proc, kModulo, [&] { vaciar(c, u"HEREDABILIDAD"_s); }, kPasoVaciar);
            return false;
        }
    }
    std::vector<const Grupo*> todos;
    std::vector<double> valores;
    for (const Grupo& g : sires) {
        todos.push_back(&g);
        valores.insert(valores.end(), g.valores.begin(), g.valores.end());
    }
    QString mensaje;
    std::vector<SerieReproductor> series;
    const std::optional<double> hPop =
        sires.empty() ? std::nullopt : heredabilidadPoblacion(*anova, todos, &series, &mensaje);
    if (sinReproductores) {
        filas.push_back({kPoblacionHeredabilidad, 0.0, 0.0, 0.0, kPasoPoblacion});
    } else if (!hPop) {
        if (!mensaje.isEmpty())
            registrar(mensaje, proc);
        filas.push_back({kSinDatosSuficientes, nulo(), nulo(), nulo(), kPasoSinDatos});
    } else {
        const std::vector<std::optional<double>> sin = HeredabilidadesSinCadaUno(series);
        // With two sires every pass without one holds a single sire: their
        // rows stand without heritability.
        const bool dosReproductores = sires.size() == 2;
        // The passes run on the sires in the order of their pass query; the
        // rows go in the order of the sire list.
        for (size_t j = 0; j < enLista.size() && !sinDatos; ++j) {
            const size_t i = enLista[j];
            const std::optional<double>& h = sin[i];
            Fila f{sires[i].texto, patron(media(sires[i].valores), 0), nulo(), nulo(), kPasoPasada};
            if (h) {
                f.heredabilidad = patron(*h, 2);
                f.aporte = patron(*hPop - *h, 2);
            } else if (!dosReproductores) {
                f = {kSinDatosSuficientes, nulo(), nulo(), nulo(), kPasoSinDatos};
                sinDatos = true;
            }
            filas.push_back(f);
        }
        if (!sinDatos)
            filas.push_back(
                {kPoblacionHeredabilidad, patron(media(valores), 0), patron(*hPop, 2), 0.0, kPasoPoblacion});
    }
    // Each statement is a step of its own: a retry runs that one again,
    // going on passes to the next row, and VariablePromedio is taken against
    // the mean of the rows the table holds.
    auto paso = [&](int n, auto&& sentencia) { return AtraparErrores(proc, kModulo, sentencia, n).fin; };
    std::optional<db::Transaction> t;
    if (paso(kPasoVaciar, [&] {
            TerminarLecturas(*c, u"HEREDABILIDAD"_s);
            // Rebuilt from the listing's copy on every run, as the copy is:
            // its commit need not wait for the disk either.
            t.emplace(c, db::Durability::WorkTables);
        }) == FinPaso::Salida)
        return false;
    if (paso(kPasoVaciar, [&] { c->execute(u"DELETE FROM HEREDABILIDAD"_s); }) == FinPaso::Salida)
        return false;
    std::vector<std::pair<qint64, double>> escritas;  // rowid and Variable of the rows with one
    double suma = 0;
    for (const Fila& f : filas) {
        qint64 fila = 0;
        const FinPaso fin = paso(f.paso, [&] {
            c->execute(u"INSERT INTO HEREDABILIDAD (Animal, Variable, Heredabilidad, AporteGenetico) VALUES (?, ?, ?, ?)"_s,
                       {f.animal, f.variable, f.heredabilidad, f.aporte});
            fila = c->lastInsertRowId();
        });
        if (fin == FinPaso::Salida)
            return false;
        if (fin == FinPaso::Hecho && !f.variable.isNull()) {
            escritas.emplace_back(fila, f.variable.toDouble());
            suma += f.variable.toDouble();
        }
    }
    if (!sinDatos && !escritas.empty()) {
        const double promedio = suma / double(escritas.size());
        if (paso(kPasoPoblacion, [&] {
                db::Statement upd = c->prepare(u"UPDATE HEREDABILIDAD SET VariablePromedio = ? WHERE rowid = ?"_s);
                for (const auto& [fila, variable] : escritas) {
                    upd.reset();
                    upd.bindAll({patron(variable - promedio, 2), fila});
                    upd.run();
                }
            }) == FinPaso::Salida)
            return false;
    }
    return !t || paso(kPasoPoblacion, [&] { t->commit(); }) != FinPaso::Salida;
}

bool GenerarAnovaPersonalizado(const std::shared_ptr<db::Connection>& c, const QString& agrupamiento,
                               const QString& respuesta)
{
    const QString proc = u"GenerarAnovaPersonalizado"_s;
    std::vector<Grupo> grupos;
    std::vector<size_t> enLista;  // the group list's order
    int filas = 0;
    if (!AtraparErrores(proc, kModulo, [&] {
            const QString g = columnaReal(*c, agrupamiento), r = columnaReal(*c, respuesta);
            if (g.isEmpty() || r.isEmpty())
                throw db::Error(ControlErrores::Err::ValorPropiedadNoValido,
                                u"La tabla del listado no tiene la columna %1."_s.arg(g.isEmpty() ? agrupamiento : respuesta));
            // Every value of the chosen grouping is a group, "-" included.
            grupos = leerGrupos(*c, g, r, &filas, &enLista, true);
        }, kPasoLista)) {
        AtraparErrores(proc, kModulo, [&] { vaciar(c, u"ANOVA"_s); }, kPasoVaciar);
        return false;
    }
    std::optional<Resultado> r;
    std::vector<double> valores;
    if (filas > 0 && grupos.size() >= 2) {
        VeskcalcLoader::AnovaPtr anova = crearAnova(proc);
        if (!anova) {
            AtraparErrores(proc, kModulo, [&] { vaciar(c, u"ANOVA"_s); }, kPasoVaciar);
            return false;
        }
        std::vector<const Grupo*> punteros;
        for (const Grupo& g : grupos) {
            punteros.push_back(&g);
            valores.insert(valores.end(), g.valores.begin(), g.valores.end());
        }
        // No more total degrees of freedom than groups, or values all alike
        // (an undefined 0/0 in the analysis): no data, and nothing to report.
        const bool pocos = qint64(valores.size()) - 1 - qint64(grupos.size()) <= 0;
        const bool iguales = std::all_of(valores.begin(), valores.end(), [&](double v) { return v == valores.front(); });
        if (!pocos && !iguales) {
            QString mensaje;
            r = analizar(*anova, punteros, &mensaje);
            if (!r)
                registrar(mensaje, proc);
        }
    }

    // The rows are written in the first pass (the population's, or no
    // data) and the later ones (a group's each), each row a step of its own:
    // a retry runs that insert again, going on passes to the next row.
    auto paso = [&](int n, auto&& sentencia) { return AtraparErrores(proc, kModulo, sentencia, n).fin; };
    std::optional<db::Transaction> t;
    if (paso(kPasoVaciar, [&] {
            TerminarLecturas(*c, u"ANOVA"_s);
            t.emplace(c);
        }) == FinPaso::Salida)
        return false;
    if (paso(kPasoVaciar, [&] { c->execute(u"DELETE FROM ANOVA"_s); }) == FinPaso::Salida)
        return false;
    if (filas > 0 && !r) {
        if (paso(kPasoPasada, [&] { c->execute(u"INSERT INTO ANOVA (Animal) VALUES (?)"_s, {kSinDatosSuficientes}); })
            == FinPaso::Salida)
            return false;
    } else if (r) {
        // The statistics are stored as "##0.##" writes them (the
        // probability too); the degrees of freedom are whole.
        auto dos = [](double x) { return patron(x, 2); };
        if (paso(kPasoPasada, [&] {
                c->execute(
                    u"INSERT INTO ANOVA (Animal, Variable, Heredabilidad, AporteGenetico, Frecuencia, SumaCuadradosGrupo, "
                    "SumaCuadradosResidual, SumaCuadradosTotal, GradosLibertad, GradosLibertadMuestra, GradosLibertadTotal, "
                    "MedianaCuadratica, MedianaCuadraticaResidual, MedianaCuadraticaTotal, FRatio, PAcumulado) "
                    "VALUES (?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {kPoblacionAnova, dos(media(valores)), qint64(valores.size()), dos(r->SS), dos(r->SR), dos(r->SCT),
                     r->gl, r->glR, r->glT, dos(r->MS), dos(r->MR), dos(r->Media), dos(r->FRatio), dos(r->P)});
            }) == FinPaso::Salida)
            return false;
        for (const size_t i : enLista) {
            const Grupo& g = grupos[i];
            if (paso(kPasoPasada, [&] {
                    c->execute(u"INSERT INTO ANOVA (Animal, Variable, Heredabilidad, AporteGenetico, Frecuencia) "
                               "VALUES (?, ?, 0, 0, ?)"_s,
                               {g.texto, patron(media(g.valores), 2), qint64(g.valores.size())});
                }) == FinPaso::Salida)
                return false;
        }
    }
    return !t || paso(kPasoPasada, [&] { t->commit(); }) != FinPaso::Salida;
}

namespace {

// A cell's text: none for no value, a value that is no number as it
// stands, a number as `numero` writes it.
template <class Numero>
QString textoDeCelda(const QVariant& valor, Numero&& numero)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    bool ok = false;
    const double v = valor.toDouble(&ok);
    return ok ? numero(v) : valor.toString();
}

}  // namespace

QString TextoHeredabilidad(const QString& columna, const QVariant& valor)
{
    return textoDeCelda(valor, [&](double v) {
        if (columna.compare(u"Variable"_s, Qt::CaseInsensitive) == 0)
            return db::formatNumber(v, u"##0");
        if (columna.compare(u"VariablePromedio"_s, Qt::CaseInsensitive) == 0)
            return db::formatNumber(v, u"##0.00");
        if (columna.compare(u"Heredabilidad"_s, Qt::CaseInsensitive) == 0 ||
            columna.compare(u"AporteGenetico"_s, Qt::CaseInsensitive) == 0)
            return db::formatNumber(v, u"#0.0#");
        return valor.toString();
    });
}

QString TextoAnova(const QString& columna, const QVariant& valor)
{
    return textoDeCelda(valor, [&](double v) {
        if (columna.startsWith(u"GradosLibertad"_s, Qt::CaseInsensitive) ||
            columna.compare(u"Frecuencia"_s, Qt::CaseInsensitive) == 0)
            return db::formatNumber(v, u"##0");
        if (columna.compare(u"PAcumulado"_s, Qt::CaseInsensitive) == 0)
            return db::formatNumber(v, u"##0.000#");
        return db::formatNumber(v, u"##0.##");
    });
}

bool AnalisisDelListado(const std::shared_ptr<db::Connection>& c, int codigo)
{
    switch (codigo) {
    case 67:
        return GenerarAnova(c, u"PesoAjustado"_s);
    case 68:
        return GenerarAnova(c, u"Acumulado305T"_s);
    case 71:
        return GenerarAnova(c, u"Prolificidad"_s);
    default:
        return true;
    }
}

}  // namespace basListados::genetica
