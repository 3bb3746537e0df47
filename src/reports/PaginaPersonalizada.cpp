#include "reports/PaginaPersonalizada.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/pages/PaginaListado.h"
#include "reports/FormatoInforme.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace PaginaPersonalizada {

namespace {

constexpr int kMaxCategorias = 50;

QString esc(const QString& t) { return basListados::EscaparHtml(t); }

void espaciadores(QStringList& l)
{
    l << u"</TR>"_s << u"<TR>"_s << u"<TD><BR><BR></TD>"_s << u"</TR>"_s << u"<TR>"_s << u"<TD><BR></TD>"_s
      << u"</TR>"_s;
}

// One page row per report line with `columnas` value cells wrapped in
// `elemento`.
void filas(db::Connection& c, QStringList& l, int columnas, const QString& elemento)
{
    QString valores;
    for (int k = 1; k <= columnas; ++k)
        valores += u", i.[%1]"_s.arg(k);
    db::Statement st = c.prepare(
        u"SELECT i.IDFiltro, f.Nombre, v.Nombre, o.Operacion"_s + valores +
        u" FROM InformePorTiempoPersonalizado AS i"
        u" JOIN FiltroPersonalizado AS f ON f.IDFiltroPersonalizado = i.IDFiltro"
        u" JOIN CampoPersonalizado AS v ON v.IDCampoPersonalizado = i.IDVariable"
        u" JOIN TotalesOperaciones AS o ON o.IDTotalesOperaciones = i.IDOperacion"
        u" ORDER BY i.[Número], i.rowid"_s);
    int m = 0;
    while (st.next()) {
        ++m;
        l << u"<TR class='Normal' id='Fila%1' idfiltro='%2' onmouseover=\"style.cursor='hand'; style.color='brown'\""
             u" onmouseout=\"style.color='black'\">"_s.arg(m).arg(esc(st.value(0).toString()));
        for (int i = 1; i <= 3; ++i)
            l << u"<TD>"_s + esc(st.value(i).toString()) + u"</TD>"_s;
        for (int k = 1; k <= columnas; ++k)
            l << u"<TD idmes='%1'><%2>%3</%2></TD>"_s.arg(k + 2).arg(elemento,
                                                               FormatoInforme::Patron(st.value(3 + k), 1));
        l << u"</TR>"_s;
    }
    l << u"</TABLE>"_s;
}

// One trap for both writers, under one procedure name. The writer appends
// to the page as it goes: left, the page keeps what it wrote; run again, it
// starts over.
template <typename Escritor>
void imprimir(QStringList& cuerpo, Escritor escribir)
{
    const qsizetype inicio = cuerpo.size();
    if (!AtraparErrores(u"ImprimirPersonalizadoPorTiempo"_s, u"basInformes"_s, [&] {
            cuerpo.resize(inicio);
            escribir();
        }))
        throw db::Error(ControlErrores::Err::SinRegistroActual, u"Informe personalizado no generado."_s);
}

}  // namespace

void PorTiempo(db::Connection& c, ParametrosInforme& e, QStringList& l)
{
    const int n = e.NumeroPeriodos;
    if (n < 1 || n > 12)
        throw db::Error(9, u"El número de columnas debe estar entre 1 y 12."_s);
    l << u"<H2>Personalizado por tiempo</H2>"_s << u"<TABLE width='100%'>"_s << u"<TR ID='Desde'>"_s;
    for (int k = 0; k < n; ++k) {
        e.FechasHasta[size_t(n - k)] = e.FinPeriodo(k);
        e.FechasDesde[size_t(n - k)] = e.InicioPeriodo(k);
    }
    const QString ancho = FormatoInforme::TextoNumero(70.0 / n);
    l << u"<TH rowspan='2' width='10%'>Filtro</TH>"_s << u"<TH rowspan='2' width='10%'>Variable</TH>"_s
      << u"<TH rowspan='2' width='10%'>Operación</TH>"_s;
    for (int col = 1; col <= n; ++col)
        l << u"<TH rowspan='2' width='%1%'>%2</TH>"_s.arg(ancho,
                                                          FormatoInforme::FechaMesDia(e.FechasHasta[size_t(col)]));
    espaciadores(l);
    filas(c, l, n, u"SUBRPT"_s);
}

void Categorico(db::Connection& c, QStringList& l)
{
    QStringList categorias;
    const bool existe = c.prepare(u"SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND "
                                  u"name = 'CategoriasPersonalizado' COLLATE NOCASE"_s)
                            .next();
    if (existe) {
        db::Statement st = c.prepare(u"SELECT * FROM CategoriasPersonalizado"_s);
        while (categorias.size() < kMaxCategorias && st.next())
            categorias << st.value(0).toString();
    }
    const int k = int(categorias.size());
    l << u"<H2>Personalizado categórico</H2>"_s << u"<TABLE width='100%'>"_s
      << u"<TR ID='Desde' Tipo='Categorico'>"_s;
    const QString ancho = FormatoInforme::TextoNumero(65.0 / (k + 1));
    for (const QString& nombre : {u"Filtro"_s, u"Variable"_s, u"Operación"_s})
        l << u"<TH rowspan='2' width='%1%'>%2</TH>"_s.arg(ancho, nombre);
    for (const QString& categoria : std::as_const(categorias))
        l << u"<TH rowspan='2' width='%1%'>%2</TH>"_s.arg(ancho, esc(categoria));
    espaciadores(l);
    filas(c, l, k, u"SUBRPTCAT"_s);
}

void ImprimirPersonalizadoPorTiempo(db::Connection& c, ParametrosInforme& e, QStringList& cuerpo)
{
    imprimir(cuerpo, [&] { PorTiempo(c, e, cuerpo); });
}

void ImprimirPersonalizadoCategorico(db::Connection& c, QStringList& cuerpo)
{
    imprimir(cuerpo, [&] { Categorico(c, cuerpo); });
}

}  // namespace PaginaPersonalizada
