#include "listings/columns/EventosListados.h"

#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "listings/columns/TipoGuardado.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace basListados::inline columnas {

namespace {

// The type first: a later text reading converts the value in place.
EnteroLeido entero(const db::Statement& st, int col)
{
    EnteroLeido r;
    r.tipo = TipoDe(st, col);
    r.valor = st.int64(col);
    return r;
}

FechaLeida fecha(const db::Statement& st, int col)
{
    FechaLeida r;
    r.tipo = TipoDe(st, col);
    if (r.tipo == kTipoNulo)
        return r;
    const QByteArrayView t = st.utf8(col);
    if (t.data())
        r.texto = QString::fromUtf8(t);
    if (const auto d = db::diaIso(t.data(), int(t.size()))) {
        r.dia = *d;
        r.diaDatos = *d;
    } else {
        r.diaDatos = st.value(col).toDate();  // another stored form: the data layer's reading
    }
    return r;
}

// The dates of one read: a flock's events fall on few days, so each plain
// "yyyy-mm-dd" is read and its text made once, later rows sharing it
// rather than each building a string of its own.
class Fechas {
public:
    FechaLeida leer(const db::Statement& st, int col)
    {
        if (st.cellType(col) != db::CellType::Text)
            return fecha(st, col);
        const QByteArrayView t = st.utf8(col);
        const int clave = t.data() ? claveDe(t.data(), int(t.size())) : -1;
        if (clave < 0)
            return fecha(st, col);
        if (const auto it = m_vistas.constFind(clave); it != m_vistas.cend())
            return *it;
        return *m_vistas.insert(clave, fecha(st, col));  // its readings hang on the digits alone
    }

private:
    // The digits of exactly "dddd-dd-dd" as one number; -1 for any other text.
    static int claveDe(const char* t, int n)
    {
        if (n != 10 || t[4] != '-' || t[7] != '-')
            return -1;
        int k = 0;
        for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            k = k * 10 + (t[i] - '0');
        }
        return k;
    }
    QHash<int, FechaLeida> m_vistas;
};

// The term the covering indexes of the heats and of the checks are partial
// on: a read that states it is served from the index alone. It drops no row
// the keys match: only a whole number equals a key.
const QString kDelIndiceCubriente = u" AND typeof(IDAnimal) = 'integer'"_s;

template <typename Fila>
void ordenar(std::vector<Fila>& v)
{
    std::sort(v.begin(), v.end(),
              [](const Fila& a, const Fila& b) { return a.animal != b.animal ? a.animal < b.animal : a.fila < b.fila; });
}

}  // namespace

int OrdenBinario(QStringView a, QStringView b)
{
    // Code point order, which UTF-16 units keep but for the surrogates:
    // they stand for code points above every other unit's.
    const auto punto = [](char16_t u) { return u >= 0xE000 ? u - 0x800 : u >= 0xD800 ? u + 0x2000 : int(u); };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype k = 0; k < n; ++k)
        if (a[k] != b[k])
            return punto(a[k].unicode()) < punto(b[k].unicode()) ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool AntesDelDia(const FechaLeida& f, const QString& limite)
{
    switch (f.tipo) {
    case kTipoEntero:
    case kTipoReal:
        return true;
    case kTipoTexto:
        return OrdenBinario(f.texto, limite) < 0;
    default:
        return false;
    }
}

EventosListados::EventosListados(db::Connection& c, std::function<QString()> claves)
    : m_c(c), m_claves(std::move(claves))
{
}

QString EventosListados::condicion() { return u" WHERE IDAnimal IN (SELECT id FROM %1)"_s.arg(m_claves()); }

const std::vector<PartoListado>& EventosListados::Partos()
{
    if (!m_partos) {
        // Kept once whole: a read that fails is read again.
        decltype(m_partos)::value_type leidas;
        db::Statement st = m_c.prepare(u"SELECT IDAnimal, rowid, Fecha, IDParto FROM Partos"_s + condicion());
        Fechas fechas;
        while (st.next())
            leidas.push_back({qint32(st.int64(0)), st.int64(1), fechas.leer(st, 2), entero(st, 3)});
        ordenar(leidas);
        m_partos.emplace(std::move(leidas));
    }
    return *m_partos;
}

const QHash<qint64, EnteroLeido>& EventosListados::Crias()
{
    if (!m_crias) {
        // Kept once whole: a read that fails is read again.
        decltype(m_crias)::value_type leidas;
        db::Statement st = m_c.prepare(u"SELECT rowid, IDCria FROM Partos"_s + condicion());
        while (st.next())
            leidas.insert(st.int64(0), entero(st, 1));
        m_crias.emplace(std::move(leidas));
    }
    return *m_crias;
}

const std::vector<CeloListado>& EventosListados::Celos()
{
    if (!m_celos) {
        // Kept once whole: a read that fails is read again.
        decltype(m_celos)::value_type leidas;
        db::Statement st = m_c.prepare(u"SELECT IDAnimal, rowid, Fecha, IDToro, IDEmpleado, EsServicio, EsServicio <> 0, "
                                       "EsEstacional <> 0 FROM CaloresServicios"_s + condicion() + kDelIndiceCubriente);
        Fechas fechas;
        while (st.next())
            leidas.push_back({qint32(st.int64(0)), st.int64(1), fechas.leer(st, 2), entero(st, 3),
                                entero(st, 4), entero(st, 5), st.int64(6) != 0, st.int64(7) != 0});
        ordenar(leidas);
        m_celos.emplace(std::move(leidas));
    }
    return *m_celos;
}

const std::vector<PalpacionListada>& EventosListados::Palpaciones()
{
    if (!m_palpaciones) {
        // Kept once whole: a read that fails is read again.
        decltype(m_palpaciones)::value_type leidas;
        db::Statement st = m_c.prepare(
            u"SELECT IDAnimal, rowid, Fecha, DiasGestacion, FechaPartoEsperado"_s +
            (m_conHallazgos ? u", IDHallazgoOvarico, IDHallazgoUtero, IDHallazgoCervix, IDHallazgoSecrecion"_s
                            : QString()) +
            u" FROM Palpaciones"_s + condicion() + kDelIndiceCubriente);
        Fechas fechas;
        while (st.next()) {
            leidas.push_back(
                {qint32(st.int64(0)), st.int64(1), fechas.leer(st, 2), entero(st, 3), fechas.leer(st, 4), {}});
            if (m_conHallazgos)
                for (int i = 0; i < 4; ++i)
                    leidas.back().hallazgos[size_t(i)] = entero(st, 5 + i);
        }
        ordenar(leidas);
        m_palpaciones.emplace(std::move(leidas));
    }
    return *m_palpaciones;
}

void EventosListados::ConHallazgos()
{
    if (!m_palpaciones)
        m_conHallazgos = true;
}

const std::vector<SecadoListado>& EventosListados::Secados()
{
    if (!m_secados) {
        // Kept once whole: a read that fails is read again.
        decltype(m_secados)::value_type leidas;
        db::Statement st = m_c.prepare(u"SELECT IDAnimal, rowid, Fecha FROM Secado"_s + condicion());
        Fechas fechas;
        while (st.next())
            leidas.push_back({qint32(st.int64(0)), st.int64(1), fechas.leer(st, 2)});
        ordenar(leidas);
        m_secados.emplace(std::move(leidas));
    }
    return *m_secados;
}

const std::vector<AnimalListado>& EventosListados::Animales()
{
    if (!m_animales) {
        // Kept once whole: a read that fails is read again.
        decltype(m_animales)::value_type leidas;
        // The fit-for-service date by sb_FechaApta's own expression.
        db::Statement st = m_c.prepare(
            u"SELECT k.id, a.IDAnimal, a.Sexo, a.Nombre, a.IDPadre, a.Nacimiento, a.IDMadre, a.IDTipoParto, "
            "CASE WHEN (a.Sexo IS NULL OR a.Sexo <> 0) AND a.Nacimiento IS NOT NULL AND pv.m > 0 "
            "THEN strftime('%Y-%m-%d', substr(a.Nacimiento, 1, 10), '+' || pv.m || ' months') END, "
            "a.FechaDeSalida, a.Rep "
            "FROM %1 k LEFT JOIN Animales a ON a.IDAnimal = k.id "
            "JOIN (SELECT CAST(? AS INTEGER) AS m) pv "
            "ORDER BY k.id"_s.arg(m_claves()));
        // The setting's first row, as the view's own sub-query takes it.
        const QVariantList edad = CParametrosVarios::Valores(m_c, ajustes::finca::EdadAptaNovillas);
        st.bindAll({edad.isEmpty() ? QVariant() : edad.first()});
        Fechas fechas;
        while (st.next()) {
            AnimalListado a;
            a.id = qint32(st.int64(0));
            a.existe = !st.isNull(1);
            a.sexo = entero(st, 2);
            if (!st.isNull(3))
                a.nombre = st.text(3);
            a.padre = entero(st, 4);
            a.nacimiento = fechas.leer(st, 5);
            a.madre = entero(st, 6);
            a.tipoParto = entero(st, 7);
            a.apta = fechas.leer(st, 8);
            a.salida = fechas.leer(st, 9);
            a.rep = entero(st, 10);
            leidas.push_back(std::move(a));
        }
        m_animales.emplace(std::move(leidas));
    }
    return *m_animales;
}

bool EventosListados::AptasEnAnimales()
{
    if (!m_aptas)
        m_aptas = CParametrosVarios::Valores(m_c, ajustes::finca::EdadAptaNovillas).size() == 1;
    return *m_aptas;
}

}  // namespace basListados::columnas
