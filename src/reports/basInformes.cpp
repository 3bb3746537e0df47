#include "reports/basInformes.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/LargerCache.h"
#include "core/db/Statement.h"
#include "listings/pages/PaginaListado.h"
#include "reports/AvisoInforme.h"
#include "reports/CatalogoInformes.h"
#include "reports/ColumnasPorParto.h"
#include "reports/DatosPorParto.h"
#include "reports/FormatoInforme.h"
#include "reports/PoblacionPorProduc.h"

using namespace Qt::StringLiterals;

namespace basInformes {

namespace {

const QString kModulo = u"basInformes"_s;

// The pairs of the dispatch table that no family answers yet: their page
// says so.
constexpr std::pair<int, int> kPendientes[] = {{8, 1}, {8, 2}, {8, 3}};

bool pendiente(int tipo, int subtipo)
{
    for (const auto& [t, s] : kPendientes)
        if (t == tipo && s == subtipo)
            return true;
    return false;
}

// A data step has a trap of its own: whatever the handler answers, the
// page follows, since it reads another table than the step writes.
template <class Paso>
void pasoDeDatos(const QString& procedimiento, Paso&& paso)
{
    AtraparErrores(procedimiento, kModulo, std::forward<Paso>(paso));
}

// The wizard's data step: the chapter's stored table before its page.
void datosPrevios(const DescriptorInforme& d, const std::shared_ptr<db::Connection>& c, ParametrosInforme& e)
{
    switch (d.datos) {
    case DatosPrevios::Ninguno:
        return;
    case DatosPrevios::PorParto:
        // Meat tells a range past the columns as its run's failure;
        // reproduction refuses it with its box; population runs it.
        if (d.subtipo != 1)
            ColumnasPorParto::ComprobarRango(e, d.subtipo == 3 ? u"ProduccionCarnePorParto"_s : QString());
        pasoDeDatos(u"GenerarDatosPorParto"_s, [&] { GenerarDatosPorParto(c, d.subtipo); });
        return;
    case DatosPrevios::PorProductividad:
        // Each page lays out its own columns after the data step.
        pasoDeDatos(u"GenerarDatosPorProductividad"_s, [&] { GenerarDatosPorProductividad(c, d.subtipo); });
        return;
    }
}

QString escapar(const QString& t) { return basListados::EscaparHtml(t); }

}  // namespace

QString RutaReporte() { return AppPaths::programFolder() + u"/Reporte.htm"_s; }

bool Disponible(int tipo, int subtipo) { return CatalogoInformes::DelPar(tipo, subtipo) != nullptr; }

QStringList Cabecera(db::Connection& c, const ParametrosInforme& e, int tipo)
{
    return Cabecera(c, e, CatalogoInformes::PeriodoDelTipo(tipo));
}

namespace {

// Appends line by line, so a header the farmer leaves keeps what it wrote.
void EscribirCabecera(db::Connection& c, const ParametrosInforme& e, PeriodoInforme clase, QStringList& l)
{
    l << u"<HTML>"_s << u"<HEAD>"_s << u"<TITLE>Reporte</TITLE>"_s
      << u"<META http-equiv='Content-Type' content='text/html; charset=utf-8'>"_s
      << u"<LINK rel='stylesheet' href='styles/EstilosJ.css' type='text/css'>"_s << u"</HEAD>"_s;

    // The header's steps under the dispatcher's name: 0 the settings, 4 the
    // farm names to the dates table. Going on leaves a value empty; leaving
    // ends the report (nothing more is asked).
    auto paso = [](int numero, auto&& cuerpo) {
        if (!AtraparErrores(u"GenerarReporte"_s, kModulo, cuerpo, numero).siguio())
            AvisoInforme::Abandonar();
    };
    QString imagen, textoTitulo;
    paso(0, [&] {
        imagen = CParametrosVarios::Imagen(c);
        textoTitulo = CParametrosVarios::TextoTitulo(c);
        const QString ver = CParametrosVarios::VerEncabezados(c);
        if (ver == u"0") {
            imagen.clear();
            textoTitulo.clear();
        } else if (ver == u"1") {
            imagen.clear();
        } else if (ver == u"2") {
            textoTitulo.clear();
        }
    });
    const QString marcaImagen = imagen.isEmpty() ? QString() : u"<img src='"_s + escapar(imagen) + u"'>"_s;

    // Of two rows for one control the later wins; a null value has its text.
    QString finca, propietario;
    paso(4, [&] {
        db::Statement st = c.prepare(u"SELECT Control, Valor FROM DatosFinca WHERE Control IN (?, ?) ORDER BY rowid"_s);
        st.bindAll({u"txtNomFinca"_s, u"txtNomProp0"_s});
        while (st.next()) {
            const QString control = st.value(0).toString();
            const QVariant v = st.value(1);
            if (control == u"txtNomFinca")
                finca = v.isNull() ? u"Sin Nombre"_s : v.toString();
            else if (control == u"txtNomProp0")
                propietario = v.isNull() ? u"No especificado"_s : v.toString();
        }
    });
    const QString titulo =
        basFunciones::Trim(e.TituloInforme).isEmpty() ? u"<H1>Sin Titulo</H1>"_s : u"<H1>"_s + escapar(e.TituloInforme) + u"</H1>"_s;

    const QString hoy = FormatoInforme::FechaDiaMes(Reloj::Hoy());

    // The period text is computed when its row is written: a failure there
    // leaves the page at that row.
    QString periodo;
    bool sinPeriodo = false;
    auto calcularPeriodo = [&] {
        switch (clase) {
        case PeriodoInforme::Intervalo:
            periodo = FormatoInforme::FechaDiaMes(e.FechaInicialInforme) + u" a "_s +
                      FormatoInforme::FechaDiaMes(e.FechaFinalInforme);
            break;
        case PeriodoInforme::Fecha:
            periodo = FormatoInforme::FechaDiaMes(e.FechaFinalInforme);
            break;
        case PeriodoInforme::Productividad:
            // The columns by productivity are one unit each, whatever the
            // periodicity: the span they cover.
            periodo = FormatoInforme::FechaDiaMes(
                          ParametrosInforme::MoverFecha(e.FechaFinalInforme, e.UnidadPeriodo, -qint64(e.NumeroPeriodos)).addDays(1)) +
                      u" a "_s + FormatoInforme::FechaDiaMes(e.FechaFinalInforme);
            break;
        case PeriodoInforme::PorTiempo:
            // The span's length is a 16-bit product: past it the period's line
            // fails (step 4); gone on from, the row has its heading alone.
            paso(4, [&] {
                const qint64 unidades = qint64(e.NumeroPeriodos) * e.Periodicidad;
                if (unidades > 32767 || unidades < -32768)
                    throw db::Error(ControlErrores::Err::Desbordamiento, u"Desbordamiento"_s);
                periodo = FormatoInforme::FechaDiaMes(e.InicioInforme()) + u" a "_s +
                          FormatoInforme::FechaDiaMes(e.FechaFinalInforme);
            });
            sinPeriodo = periodo.isNull();
            break;
        }
    };

    l << u"<BODY>"_s << u"<table width='90%' border='0'>"_s << u"<tr>"_s << u"<td>"_s
      << u"<H1>Granja: "_s + escapar(finca) + u"</H1>"_s << u"<P>"_s + escapar(propietario) + u"</P>"_s << titulo
      << u"<TABLE border='1' width='100%'>"_s;
    const QString rotulos[] = {u"Fecha de actualización :"_s, u"Fecha de impresión :"_s, u"Fecha de período :"_s};
    for (int i = 0; i < 3; ++i) {
        l << u"<TR>"_s << u"<TH  width='50%' align='right'>"_s + rotulos[i] + u"</TH>"_s;
        if (i < 2) {
            l << u"<TD width='50%' align='right'>"_s + hoy + u"</TD>"_s;
        } else {
            calcularPeriodo();
            if (!sinPeriodo)
                l << u"<TD width='50%' align='right'>"_s + periodo + u"</TD>"_s;
        }
        l << u"</TR>"_s;
    }
    l << u"</TABLE>"_s << u"</td>"_s << u"<td width='50%'>"_s
      << u"<table border=0 align='center' height='100%' width='90%' >"_s << u"<tr>"_s
      << u"<td width='40%' height='100%' align='right' ><div align='right'>"_s << marcaImagen << u"</div></td>"_s
      << u"</tr>"_s << u"<tr>"_s << u"<td width='60%' height='100%' align='right'>"_s
      << u"<div align='right'><h3>"_s + escapar(textoTitulo) + u"</h3></div></td>"_s << u"</tr></table>"_s
      << u"</td>"_s << u"</tr>"_s << u"</TABLE>"_s;
}

}  // namespace

QStringList Cabecera(db::Connection& c, const ParametrosInforme& e, PeriodoInforme clase)
{
    QStringList l;
    EscribirCabecera(c, e, clase, l);
    return l;
}

bool GenerarReporte(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, int tipo, int subtipo,
                    const QString& ruta, const Progreso& progreso)
{
    const DescriptorInforme* d = CatalogoInformes::DelPar(tipo, subtipo);
    QStringList pagina;
    // Left in the header, the page stops where it was: no closing lines.
    bool cerrar = true;
    // A report refused with its box has no page; past the header the
    // dispatcher's steps are step 8.
    Trampa trampa(8);
    trampa.antes = [](const db::Error& err) {
        if (dynamic_cast<const AvisoInforme::Detenido*>(&err))
            throw;
    };
    ResultadoPaso r;
    try {
        r = AtraparErrores(u"GenerarReporte"_s, kModulo, [&] {
            pagina.clear();
            cerrar = false;
            // A family over a large flock and a long period reads more pages
            // than the connection's cache holds, many of them twice.
            db::LargerCache cache(*c);
            EscribirCabecera(*c, e, d ? d->periodo : CatalogoInformes::PeriodoDelTipo(tipo), pagina);
            cerrar = true;
            if (d) {
                try {
                    datosPrevios(*d, c, e);
                    d->computador(c, e, pagina, progreso);
                } catch (const AvisoInforme::Detenido&) {
                    throw;
                } catch (const db::Error& err) {
                    // A run the farmer left ends its part of the page there; the
                    // page is closed and shown all the same.
                    if (err.number != ControlErrores::Err::SinRegistroActual)
                        throw;
                }
            } else if (pendiente(tipo, subtipo)) {
                pagina << u"<P>"_s + kNoDisponible + u"</P>"_s;
            }
        }, trampa);
    } catch (const AvisoInforme::Detenido&) {
        return false;
    }
    // Left at a step of its own, the page is as far as written.
    if (cerrar && r.fin != FinPaso::Salida)
        pagina << u"</BODY>"_s << u"</HTML>"_s;
    return AtraparErrores(u"GenerarReporte"_s, kModulo, [&] {
        QString error;
        if (!basListados::EscribirPagina(ruta, pagina.join(u"\r\n"_s) + u"\r\n"_s, &error))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta,
                            u"No se pudo escribir la página del informe %1: %2"_s.arg(ruta, error));
    }, 8);
}

bool GenerarReporte(const std::shared_ptr<db::Connection>& c, ParametrosInforme& estado, Informe informe,
                    const QString& ruta, const Progreso& progreso)
{
    const DescriptorInforme& d = CatalogoInformes::De(informe);
    return GenerarReporte(c, estado, d.tipo, d.subtipo, ruta, progreso);
}

bool GenerarReporte(Informe informe, const Progreso& progreso)
{
    const DescriptorInforme& d = CatalogoInformes::De(informe);
    return GenerarReporte(d.tipo, d.subtipo, false, progreso);
}

bool GenerarReporte(int tipo, int subtipo, bool continuar, const Progreso& progreso)
{
    Q_UNUSED(continuar);
    const auto c = basFunciones::ConexionFinca();
    if (!c) {
        ControlErrores::ManejoErrores(db::err::kInvalidObject, u"No hay una granja abierta."_s, u"GenerarReporte"_s,
                                      kModulo, 0);
        return false;
    }
    return GenerarReporte(c, ParametrosInforme::actual(), tipo, subtipo, RutaReporte(), progreso);
}

}  // namespace basInformes
