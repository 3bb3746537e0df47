#include "animals/FiltroReproductor.h"

#include "core/AtraparErrores.h"
#include "core/basFunciones.h"
#include "core/LectorNumero.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "utilities/basReportes.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The dialog's own routines write and remove the rows, and report under it.
const QString kVentana = u"frmFiltroReproductor"_s;

struct Subsistema {
    const char16_t* caption;
    const char16_t* clave;
    QStringList criterios;
};

const QList<Subsistema>& subsistemas()
{
    static const QList<Subsistema> s{
        {u"Población", u"Poblacion", {u"Padre"_s, u"Grupo"_s, u"Identificación"_s, u"Sexo"_s, u"Madre"_s}},
        {u"Reproducción", u"Reproduccion", {u"Número de Parto"_s}},
        {u"Praderas", u"Praderas", {u"Pradera"_s}},
    };
    return s;
}

// The start of the report window: the projection date moved back by the
// whole layout of intervals.
QDate inicioVentana(const ParametrosInforme& p)
{
    const int n = -int(p.Periodicidad) * int(p.NumeroPeriodos);
    const QString u = p.UnidadPeriodo.toLower();
    if (u == u"d" || u == u"y" || u == u"w")
        return p.FechaFinalInforme.addDays(n);
    if (u == u"ww")
        return p.FechaFinalInforme.addDays(7 * n);
    if (u == u"q")
        return p.FechaFinalInforme.addMonths(3 * n);
    if (u == u"yyyy")
        return p.FechaFinalInforme.addYears(n);
    return p.FechaFinalInforme.addMonths(n);
}

}  // namespace

FiltroReproductor::FiltroReproductor(db::Connection& c, const ParametrosInforme& p) : m_c(c), m_p(p) {}

bool FiltroReproductor::Abrir()
{
    if (!basReportes::BorrarFiltro(m_c))
        return false;
    SeleccionarSubsistema(0);
    return true;
}

QStringList FiltroReproductor::Subsistemas()
{
    QStringList r;
    for (const Subsistema& s : subsistemas())
        r << QString::fromUtf16(s.caption);
    return r;
}

QString FiltroReproductor::ClaveSubsistema(int indice)
{
    return QString::fromUtf16(subsistemas().at(indice).clave);
}

QStringList FiltroReproductor::Criterios() const { return subsistemas().at(m_subsistema).criterios; }

QString FiltroReproductor::ClaveCriterio() const
{
    // The sires under their tab's name; the dams under the name the report
    // selection reads them by (under "Madre" they would select nothing).
    const QString c = Criterios().value(m_criterio);
    if (c == u"Madre")
        return u"Vaca Madre"_s;
    return c;
}

void FiltroReproductor::SeleccionarSubsistema(int indice)
{
    m_subsistema = std::clamp(indice, 0, int(subsistemas().size()) - 1);
    SeleccionarCriterio(0);
}

void FiltroReproductor::SeleccionarCriterio(int indice)
{
    m_criterio = std::clamp(indice, 0, int(Criterios().size()) - 1);
    // Checks count only once the list has been checked from Filtro; a
    // failed fill left at the handler's word leaves them ignored.
    m_listaCargada = false;
    if (!AtraparErrores(u"tabCualitativos_Click"_s, kVentana, [&] { cargarLista(); }).siguio())
        return;
    AtraparErrores(u"SeleccionadosLista"_s, kVentana, [&] { seleccionadosLista(); });
}

void FiltroReproductor::cargarLista()
{
    m_lista.clear();
    const QString c = Criterios().value(m_criterio);
    QString todos = u"(Todos)"_s;
    QString sql;
    QVariantList par;
    if (c == u"Padre") {
        sql = u"SELECT 0, Nombre FROM Animales WHERE Sexo = 0 AND Nombre IS NOT NULL"_s;
    } else if (c == u"Madre") {
        todos = u"(Todas)"_s;
        sql = u"SELECT 0, Nombre FROM Animales WHERE Sexo <> 0 AND Nombre IS NOT NULL"_s;
    } else if (c == u"Grupo") {
        sql = u"SELECT 0, Descripcion FROM ListaGrupo WHERE Descripcion IS NOT NULL"_s;
    } else if (c == u"Pradera") {
        sql = u"SELECT 0, Nombre FROM Potreros WHERE Nombre IS NOT NULL"_s;
    } else if (c == u"Identificación") {
        // Animals on the farm at some time in the report window, as the
        // report's own view dates them (straws left out), each by its name.
        // By calendar day, as the report counts them: a time of day stored
        // with an entry or exit moves neither across a bound.
        sql = u"SELECT DISTINCT v.IDAnimal, IFNULL(a.Nombre, '') FROM vw_InformePorTiempo v "
              u"LEFT JOIN Animales a ON a.IDAnimal = v.IDAnimal "
              u"WHERE substr(v.FechaEntrada, 1, 10) <= ? "
              u"AND (v.FechaSalida IS NULL OR substr(v.FechaSalida, 1, 10) > ?)"_s;
        par = {m_p.FechaFinalInforme, inicioVentana(m_p)};
    } else if (c == u"Sexo") {
        todos = u"(Ambos)"_s;
        m_lista = {{todos, 0, true}, {u"Hembras"_s, 0, false}, {u"Machos"_s, 0, false}};
        return;
    } else {
        return;  // the calving-number boxes stand in front
    }
    // The all-entry goes in first; the rows read stay in alphabetical order
    // after it, also when a read fails half-way.
    m_lista.append({todos, 0, true});
    struct Orden {
        QList<Entrada>& l;
        ~Orden()
        {
            std::stable_sort(l.begin() + 1, l.end(), [](const Entrada& a, const Entrada& b) {
                return db::compareTextNoCase(a.texto, b.texto) < 0;
            });
        }
    } orden{m_lista};
    db::Statement st = m_c.prepare(sql);
    st.bindAll(par);
    while (st.next())
        m_lista.append({st.value(1).toString(), st.value(0).toInt(), false});
}

void FiltroReproductor::seleccionadosLista()
{
    m_listaCargada = false;
    if (m_lista.isEmpty())
        return;
    db::Statement st = m_c.prepare(u"SELECT Valor FROM Filtro WHERE Subsistema = ? AND Item = ? AND Tipo = ?"_s);
    st.bindAll({ClaveSubsistema(m_subsistema), item(), basReportes::kCualitativo});
    bool alguna = false;
    while (st.next()) {
        const QString v = st.value(0).toString();
        for (int i = 1; i < m_lista.size(); ++i)
            if (m_lista[i].texto == v) {
                m_lista[i].marcada = true;
                alguna = true;
            }
    }
    m_lista[0].marcada = !alguna;
    m_listaCargada = true;
}

bool FiltroReproductor::Marcar(int fila, bool marcada)
{
    if (!m_listaCargada || fila < 0 || fila >= m_lista.size() || m_lista[fila].marcada == marcada)
        return true;
    const QString sub = ClaveSubsistema(m_subsistema);
    bool ok = true;
    if (fila == 0) {
        if (marcada) {
            for (int i = 1; i < m_lista.size(); ++i)
                if (m_lista[i].marcada) {
                    const bool quitada =
                        basReportes::QuitarCriterio(sub, item(), m_lista[i].texto, basReportes::kCualitativo, kVentana);
                    m_lista[i].marcada = !quitada;
                    ok = quitada && ok;
                }
        }
    } else if (marcada) {
        ok = basReportes::AgregarCriterio(sub, item(), m_lista[fila].texto, basReportes::kCualitativo, kVentana);
        m_lista[fila].marcada = ok;
    } else {
        ok = basReportes::QuitarCriterio(sub, item(), m_lista[fila].texto, basReportes::kCualitativo, kVentana);
        m_lista[fila].marcada = !ok;
    }
    // The all-entry stands for "no row": checked exactly when no other is.
    m_lista[0].marcada = std::none_of(m_lista.begin() + 1, m_lista.end(), [](const Entrada& e) { return e.marcada; });
    return ok;
}

bool FiltroReproductor::CambiarNumeroParto(int caja, const QString& texto)
{
    m_parto[caja] = texto;
    if (basFunciones::Trim(texto).isEmpty())
        return true;
    const auto numero = LectorNumero::Numero(texto);
    if (!numero)
        return false;
    // The criterion is stored as the reports read it back, "." for decimals.
    m_parto[caja] = QString::number(*numero, 'g', 15);
    if (caja == kIgual) {
        m_parto[kMayor].clear();
        m_parto[kMenor].clear();
    } else {
        m_parto[kIgual].clear();
    }
    return true;
}

bool FiltroReproductor::Aceptar()
{
    bool ok = true;
    for (const QString& v : basReportes::ValoresCuantitativos(m_parto[kIgual], m_parto[kMayor], m_parto[kMenor]))
        ok = basReportes::AgregarCriterio(u"Poblacion"_s, u"NumeroParto"_s, v, basReportes::kCuantitativo, kVentana) && ok;
    bInformes = ok;
    return ok;
}
