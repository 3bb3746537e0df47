/*
 * Turns the rows of Personalizado, or of RegistroITH for code 70, into the titles, axes and point
 * series of one chart, drawing nothing itself. PrepararMonitor changes the table and has to run
 * before DatosMonitor for code 49; for other codes it does nothing. DatosMonitor then picks a
 * query by code and reads cells as text, since a "-" can stand where a number is expected. Rows
 * lacking a usable coordinate are dropped, or put at 0 where the chart asks for it.
 */
#include "listings/reproduction/GraficosMonitor.h"

#include "core/db/Connection.h"
#include "listings/columns/ValoresAnimal.h"

#include <QHash>
#include <QMap>

#include <optional>

using namespace Qt::StringLiterals;

namespace basListados::reproduccion {

namespace {

// A cell as a number; nothing for "-", empty or text.
std::optional<double> numero(const QVariant& v)
{
    bool ok = false;
    // The text must be a number as a whole: " 12.5 " gives 12.5, while "12.5 kg" sets ok to false
    // and gives nothing.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// An age cell ("2.06": two years and six months) in years.
std::optional<double> anios(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    if (t.isEmpty() || t == u"-")
        return std::nullopt;
    // "2.06" is 30 months, so 2.5 years; read as a plain decimal it would land at 2.06.
    return MesesDeEdad(t) / 12.0;
}

// Relies on each query that uses it selecting Animal and Nombre as its first two columns.
QString etiqueta(const db::Statement& st) { return st.value(0).toString() + u" "_s + st.value(1).toString(); }

// The females and the males by age in years against a column of the work
// table, the chart's title and that axis given; a row without a number
// there stands at 0 with `enCero`, else is left out.
void porEdadYSexo(db::Connection& c, GraficoMonitor& g, const QString& titulo, const QString& ejeY,
                  const QString& columna, bool enCero)
{
    g.titulo = titulo;
    g.ejeX = u"Edad (años)"_s;
    g.ejeY = ejeY;
    // The order matters: the loop below picks the series by index, 0 for females and 1 for males.
    g.series = {{u"Hembras"_s}, {u"Machos"_s}};
    // A column name cannot be a bound parameter, so it is put into the text; the callers here pass
    // fixed names.
    db::Statement st = c.prepare(u"SELECT Animal, Nombre, Edad, %1, Sexo FROM Personalizado"_s.arg(columna));
    while (st.next()) {
        const auto x = anios(st.value(2));
        std::optional<double> y = numero(st.value(3));
        // Only the vertical value falls back to 0; a row without an age is still left out.
        if (!y && enCero)
            y = 0;
        if (x && y)
            g.series[st.value(4).toString() == u"H" ? 0 : 1].puntos.push_back({*x, *y, etiqueta(st)});
    }
}

}  // namespace

bool GraficoMonitor::vacio() const
{
    // The series are set up before any row is read, so a chart without data can still hold named
    // series; the points decide.
    for (const SerieMonitor& s : series)
        if (!s.puntos.empty())
            return false;
    return true;
}

int TipoVentanaMonitor(int codigo)
{
    // Codes 49 and 75 both give 1, so the number alone does not tell which chart is meant.
    switch (codigo) {
    case 49: return 1;
    case 50: return 2;
    case 51: return 3;
    case 53: return 4;
    case 75: return 1;
    default: return 0;
    }
}

QString TituloVentanaMonitor(int codigo)
{
    switch (codigo) {
    case 49: return u"Monitor Gráfico Vacía/Preñada"_s;
    case 50: return u"Monitor Gráfico Producción de Leche"_s;
    case 51: return u"Monitor Gráfico Población"_s;
    case 53: return u"Monitor Gráfico Peso"_s;
    default: return {};
    }
}

void PrepararMonitor(const std::shared_ptr<db::Connection>& c, int codigo)
{
    if (codigo != 49)
        return;
    db::Transaction t(c, db::Durability::WorkTables);
    c->execute(u"DELETE FROM Personalizado WHERE DiasAbiertos = '-' OR DiasAbiertos IS NULL"_s);
    // Without this, DatosMonitor would find no number in "-" and drop the animal; with '0' it is
    // drawn at calving 0.
    c->execute(u"UPDATE Personalizado SET NumUltimoParto = '0' WHERE NumUltimoParto = '-' OR NumUltimoParto IS NULL"_s);
    t.commit();
}

GraficoMonitor DatosMonitor(db::Connection& c, int codigo, int dispositivoITH)
{
    // An unknown code returns this as it is, without series, and vacio() is then true.
    GraficoMonitor g;
    switch (codigo) {
    case 49: {
        g.titulo = u"Monitor Reproductivo"_s;
        g.ejeX = u"Número de parto"_s;
        g.ejeY = u"Días abiertos"_s;
        g.series = {{u"Preñadas"_s}, {u"Vacías"_s}};
        db::Statement st = c.prepare(u"SELECT Animal, Nombre, NumUltimoParto, DiasAbiertos, PartoEsperado FROM Personalizado"_s);
        while (st.next()) {
            const auto x = numero(st.value(2)), y = numero(st.value(3));
            if (!x || !y)
                continue;
            // Only a "-" as expected calving puts the animal in the second series, Vacías.
            const bool prenada = st.value(4).toString().trimmed() != u"-";
            g.series[prenada ? 0 : 1].puntos.push_back({*x, *y, etiqueta(st)});
        }
        break;
    }
    case 50: {
        g.titulo = u"Monitor de Producción"_s;
        g.ejeX = u"Días de lactancia"_s;
        g.ejeY = u"Litros último control"_s;
        g.series = {{u"Hembras en lactancia"_s, TrazoMonitor::Puntos, true}};
        db::Statement st = c.prepare(u"SELECT Animal, Nombre, DiasLactancia, [Leche Lts Ultimo Control] FROM Personalizado"_s);
        while (st.next())
            if (const auto x = numero(st.value(2)), y = numero(st.value(3)); x && y)
                g.series[0].puntos.push_back({*x, *y, etiqueta(st)});
        break;
    }
    case 51:
        // PrepararMonitor leaves this code's "-" calving numbers alone, so the true puts those
        // animals at 0 here.
        porEdadYSexo(c, g, u"Monitor de Población"_s, u"Número de parto"_s, u"NumUltimoParto"_s, true);
        break;
    // With false an animal without a weight is left out, not drawn as weighing 0 kg.
    case 53:
        porEdadYSexo(c, g, u"Monitor de Peso"_s, u"Último peso (kg)"_s, u"UltimoPeso"_s, false);
        break;
    case 75: {
        // Animals per total score of their latest test.
        g.titulo = u"Monitor de Mastitis"_s;
        g.ejeX = u"Mastitis (izquierdo + derecho)"_s;
        g.ejeY = u"Animales"_s;
        g.series = {{u"Animales"_s, TrazoMonitor::Barras}};
        // Ordered by the numeric score, so the bars rise from left to right: scores 2, 10 and 2
        // give a bar "2" of height 2, then "10" of height 1. Sorted as text, "10" would come
        // first.
        QMap<double, int> cuenta;
        db::Statement st = c.prepare(u"SELECT Animal, Nombre, Mastitis FROM Personalizado"_s);
        while (st.next())
            if (const auto m = numero(st.value(2)))
                ++cuenta[*m];
        for (auto it = cuenta.cbegin(); it != cuenta.cend(); ++it)
            g.series[0].puntos.push_back({QString::number(it.key()), double(it.value()), {}});
        break;
    }
    case 70: {
        // The mean index per logger and clock hour of the listing period.
        g.titulo = u"Índice de Temperatura y Humedad (ITH)"_s;
        g.ejeX = u"Hora"_s;
        g.ejeY = u"ITH promedio"_s;
        db::Statement st = c.prepare(
            u"SELECT r.NumeroDispositivo, CAST(strftime('%H', r.Fecha) AS INTEGER) AS Hora, AVG(r.ITH) "
            "FROM RegistroITH r, sb_FechasListado k "
            "WHERE r.Fecha >= k.I AND r.Fecha < k.F1 AND r.ITH IS NOT NULL "
            "AND (? = 0 OR r.NumeroDispositivo = ?) "
            "GROUP BY r.NumeroDispositivo, Hora ORDER BY r.NumeroDispositivo, Hora"_s);
        // The same value fills both placeholders: 0 makes the first test true for every row,
        // another number keeps that logger alone.
        st.bindAll({dispositivoITH, dispositivoITH});
        // Holds positions in g.series, not pointers, because adding a series can move the ones
        // already there.
        QHash<QString, size_t> serie;
        while (st.next()) {
            const QString nombre = u"Dispositivo "_s + st.value(0).toString();
            auto it = serie.find(nombre);
            if (it == serie.end()) {
                it = serie.insert(nombre, g.series.size());
                g.series.push_back({nombre, TrazoMonitor::Lineas});
            }
            g.series[*it].puntos.push_back({st.value(1).toInt(), st.value(2).toDouble(), nombre});
        }
        break;
    }
    default:
        break;
    }
    return g;
}

}  // namespace basListados::reproduccion
