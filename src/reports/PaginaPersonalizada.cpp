#include "reports/PaginaPersonalizada.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/pages/PaginaListado.h"
#include "reports/FormatoInforme.h"

#include <array>

using namespace Qt::StringLiterals;

namespace PaginaPersonalizada {

namespace {

constexpr int kMaxCategorias = 50;
// The value columns each page reads, whatever it shows.
constexpr int kLeidasPorTiempo = 12;
constexpr int kLeidasCategorico = 50;

QString esc(const QString& t) { return basListados::EscaparHtml(t); }

// Both writers answer to one trap name. Each statement asks the handler on
// its own: a retry runs that statement again, going on runs the next one,
// leaving ends the writer with the page as written (the dispatcher still
// closes it).
[[noreturn]] void dejar()
{
    throw db::Error(ControlErrores::Err::SinRegistroActual, u"Informe personalizado no generado."_s);
}

template <class Sentencia>
bool sentencia(int paso, Sentencia&& s, bool unaVez = false)
{
    Trampa t(paso);
    t.unaVez = unaVez;
    const ResultadoPaso r = AtraparErrores(u"ImprimirPersonalizadoPorTiempo"_s, u"basInformes"_s, s, t);
    if (r.fin == FinPaso::Salida)
        dejar();
    return r;
}

// The column date tables hold columns 0 to 12.
QDate& fecha(std::array<QDate, 13>& tabla, int columna)
{
    if (columna < 0 || columna >= int(tabla.size()))
        throw db::Error(ControlErrores::Err::SubindiceFueraDeRango, u"Subíndice fuera del intervalo"_s);
    return tabla[size_t(columna)];
}

void espaciadores(QStringList& l)
{
    l << u"</TR>"_s << u"<TR>"_s << u"<TD><BR><BR></TD>"_s << u"</TR>"_s << u"<TR>"_s << u"<TD><BR></TD>"_s
      << u"</TR>"_s;
}

// Step 7 and 8: one page row per report line with `columnas` value cells
// wrapped in `elemento`, of the `leidas` value columns read.
void filas(db::Connection& c, QStringList& l, int columnas, int leidas, const QString& elemento)
{
    QString valores;
    for (int k = 1; k <= leidas; ++k)
        valores += u", i.[%1]"_s.arg(k);
    const QString sql = u"SELECT i.IDFiltro, f.Nombre, v.Nombre, o.Operacion"_s + valores +
                        u" FROM InformePorTiempoPersonalizado AS i"
                        u" JOIN FiltroPersonalizado AS f ON f.IDFiltroPersonalizado = i.IDFiltro"
                        u" JOIN CampoPersonalizado AS v ON v.IDCampoPersonalizado = i.IDVariable"
                        u" JOIN TotalesOperaciones AS o ON o.IDTotalesOperaciones = i.IDOperacion"
                        u" ORDER BY i.[Número], i.rowid"_s;
    // Opening the rows stands on the first; gone on from, there are none.
    db::Statement st;
    bool hay = false;
    sentencia(7, [&] {
        st = c.prepare(sql);
        hay = st.next();
    });
    int m = 0;
    while (hay) {
        ++m;
        l << u"<TR class='Normal' id='Fila%1' idfiltro='%2' onmouseover=\"style.cursor='hand'; style.color='brown'\""
             u" onmouseout=\"style.color='black'\">"_s.arg(m).arg(esc(st.value(0).toString()));
        for (int i = 1; i <= 3; ++i)
            l << u"<TD>"_s + esc(st.value(i).toString()) + u"</TD>"_s;
        for (int k = 1; k <= columnas; ++k)
            sentencia(7, [&] {
                if (k > leidas)
                    throw db::makeError(db::err::kItemNotFound, QString::number(k));
                l << u"<TD idmes='%1'><%2>%3</%2></TD>"_s.arg(k + 2).arg(elemento,
                                                                   FormatoInforme::Patron(st.value(3 + k), 1));
            });
        l << u"</TR>"_s;
        // A failed fetch drops the engine's place in the rows: run again or
        // gone past, it would start them over on the page. Any answer leaves.
        sentencia(7, [&] { hay = st.next(); }, true);
    }
    l << u"</TABLE>"_s;
}

}  // namespace

void PorTiempo(db::Connection& c, ParametrosInforme& e, QStringList& l)
{
    const int n = e.NumeroPeriodos;
    l << u"<H2>Personalizado por tiempo</H2>"_s << u"<TABLE width='100%'>"_s << u"<TR ID='Desde'>"_s;
    for (int k = 0; k < n; ++k) {
        sentencia(2, [&] { fecha(e.FechasHasta, n - k) = e.FinPeriodo(k); });
        sentencia(2, [&] { fecha(e.FechasDesde, n - k) = e.InicioPeriodo(k); });
    }
    QString ancho;
    sentencia(3, [&] {
        if (n == 0)
            throw db::Error(ControlErrores::Err::DivisionPorCero, u"División por cero"_s);
        ancho = FormatoInforme::TextoNumero(70.0 / n);
    });
    l << u"<TH rowspan='2' width='10%'>Filtro</TH>"_s << u"<TH rowspan='2' width='10%'>Variable</TH>"_s
      << u"<TH rowspan='2' width='10%'>Operación</TH>"_s;
    for (int col = 1; col <= n; ++col)
        sentencia(5, [&] {
            l << u"<TH rowspan='2' width='%1%'>%2</TH>"_s.arg(ancho,
                                                              FormatoInforme::FechaMesDia(fecha(e.FechasHasta, col)));
        });
    espaciadores(l);
    filas(c, l, n, kLeidasPorTiempo, u"SUBRPT"_s);
}

void Categorico(db::Connection& c, QStringList& l)
{
    // Step 1: the category values, counted up to 50; gone on past a failed
    // open (a missing table among them), there are none. A fetch that fails
    // later leaves, as the rows' does.
    QStringList categorias;
    db::Statement st;
    bool hay = false;
    if (sentencia(1, [&] {
            st = c.prepare(u"SELECT * FROM CategoriasPersonalizado"_s);
            hay = st.next();
        }))
        while (hay && categorias.size() < kMaxCategorias) {
            categorias << st.value(0).toString();
            if (categorias.size() < kMaxCategorias)
                sentencia(1, [&] { hay = st.next(); }, true);
        }
    st = db::Statement();
    const int k = int(categorias.size());
    l << u"<H2>Personalizado categórico</H2>"_s << u"<TABLE width='100%'>"_s
      << u"<TR ID='Desde' Tipo='Categorico'>"_s;
    const QString ancho = FormatoInforme::TextoNumero(65.0 / (k + 1));
    for (const QString& nombre : {u"Filtro"_s, u"Variable"_s, u"Operación"_s})
        l << u"<TH rowspan='2' width='%1%'>%2</TH>"_s.arg(ancho, nombre);
    for (const QString& categoria : std::as_const(categorias))
        l << u"<TH rowspan='2' width='%1%'>%2</TH>"_s.arg(ancho, esc(categoria));
    espaciadores(l);
    filas(c, l, k, kLeidasCategorico, u"SUBRPTCAT"_s);
}

void ImprimirPersonalizadoPorTiempo(db::Connection& c, ParametrosInforme& e, QStringList& cuerpo)
{
    PorTiempo(c, e, cuerpo);
}

void ImprimirPersonalizadoCategorico(db::Connection& c, QStringList& cuerpo)
{
    Categorico(c, cuerpo);
}

}  // namespace PaginaPersonalizada
