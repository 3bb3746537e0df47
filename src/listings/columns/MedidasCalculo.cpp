/*
 * Holds one measuring switch and one set of figures for the whole program; a row counter adds to
 * those figures from a statement-end callback, while the statement profile runs on its own
 * callback and ignores the switch.
 */
#include "listings/columns/MedidasCalculo.h"

#include <QHash>

#include <memory>

using namespace Qt::StringLiterals;

namespace basListados::inline columnas {

namespace {

bool g_activo = false;

// A benchmark's profile of the statements, while it lasts.
std::optional<db::TraceScope> g_perfil;

}  // namespace

void MedirCalculo(bool activo) { g_activo = activo; }
bool MidiendoCalculo() { return g_activo; }

MedidasCalculo& MedidasUltimoCalculo()
{
    static MedidasCalculo m;
    return m;
}

namespace medidas {

void PerfilarSentencias(db::Connection& c, AnotarSentencia anotar)
{
    // Dropped first because the new callback is registered before emplace would destroy the old
    // one.
    g_perfil.reset();
    if (anotar)
        g_perfil.emplace(c.onStatementEnd(
            [anotar = std::move(anotar)](const QString& sql, qint64 ns, qint64) { anotar(sql, ns); }));
}

ContadorFilas::ContadorFilas(db::Connection& c)
{
    // The switch is read only here, so turning it on later does not start this counter.
    if (!g_activo)
        return;
    MedidasCalculo* m = &MedidasUltimoCalculo();
    // Each statement's text once: its entry's place.
    auto porSql = std::make_shared<QHash<QString, std::size_t>>();
    // The callback keeps places in lecturas, so the figures must be emptied before a counter is
    // made, as Calcular does, and not while it lives.
    m_traza.emplace(c.onStatementEnd([m, porSql](const QString& sql, qint64, qint64 filas) {
        auto it = porSql->constFind(sql);
        if (it == porSql->cend()) {
            m->lecturas.push_back({sql, 0, 0});
            // An index stays good when push_back moves the entries; a pointer would not.
            it = porSql->insert(sql, m->lecturas.size() - 1);
        }
        MedidasCalculo::Lectura& l = m->lecturas[*it];
        ++l.veces;
        // Two runs giving 3 and 5 rows leave veces 2 and filas 8.
        l.filas += filas;
    }));
}

ContadorFilas::~ContadorFilas() { m_traza.reset(); }

}  // namespace medidas

}  // namespace basListados::columnas
