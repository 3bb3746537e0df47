#include "reports/basInformes.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "listings/PaginaListado.h"
#include "reports/FormatoInforme.h"
#include "reports/CelosPorTiempo.h"
#include "reports/PoblacionPorTiempo.h"
#include "reports/ColumnasPorParto.h"
#include "reports/DatosPorParto.h"
#include "reports/PoblacionPorParto.h"
#include "reports/PoblacionPorProduc.h"
#include "reports/ProduccionCarne.h"
#include "reports/ReproduccionPorTiempo.h"
#include "reports/ProduccionLeche.h"
#include "reports/GeneticaPoblacion.h"
#include "reports/ProduccionPureza.h"
#include "reports/MercadoLeche.h"
#include "reports/PaginaPersonalizada.h"
#include "reports/ReproduccionPorGenetica.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace basInformes {

namespace {

const QString kModulo = u"basInformes"_s;

// The pairs of the dispatch table (tipo, subtipo).
constexpr std::pair<int, int> kPares[] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2}, {2, 3}, {3, 1},
                                          {3, 2}, {3, 3}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {6, 1}, {7, 1}, {7, 2},
                                          {7, 3}, {7, 4}, {8, 1}, {8, 2}, {8, 3}, {9, 1}, {10, 1}, {10, 2}};

QMap<std::pair<int, int>, Computador>& computadores()
{
    static QMap<std::pair<int, int>, Computador> m{
        {{1, 1}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { PoblacionPorTiempo::Generar(c, e, cuerpo, p); }},
        {{1, 5}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { CelosPorTiempo::Generar(c, e, cuerpo, p); }},
        // By calving number: the data step of the criteria wizard's family
        // (3), then the population page; the ribbon's family (7) goes
        // straight to the page.
        {{3, 1}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) {
             ColumnasPorParto::ComprobarRango(e);
             GenerarDatosPorParto(c, 1);
             PoblacionPorParto::Generar(c, e, cuerpo, p);
         }},
        {{7, 1}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { PoblacionPorParto::Generar(c, e, cuerpo, p); }},
        // By productivity (the criteria wizard): the data step, then the page
        // of the chapter.
        {{2, 1}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) {
             PoblacionPorProduc::Columnas(e);
             GenerarDatosPorProductividad(c, 1);
             PoblacionPorProduc::Generar(c, e, cuerpo, p);
         }},
        {{2, 2}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso&) {
             PoblacionPorProduc::Columnas(e);
             GenerarDatosPorProductividad(c, 2);
             cuerpo << ReproduccionPorProduc::Pagina(*c, e);
         }},
        // Meat: by time (1, 4), by calving number from the ribbon (7, 4) and
        // from the criteria wizard after its data step (3, 3), and the
        // productivity page (2, 3).
        {{1, 4}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { ProduccionCarnePorTiempo::Generar(c, e, cuerpo, p); }},
        {{7, 4}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { ProduccionCarnePorParto::Generar(c, e, cuerpo, p); }},
        {{3, 3}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) {
             ColumnasPorParto::ComprobarRango(e);
             GenerarDatosPorParto(c, 3);
             ProduccionCarnePorParto::Generar(c, e, cuerpo, p);
         }},
        {{2, 3}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso&) {
             PoblacionPorProduc::Columnas(e);
             GenerarDatosPorProductividad(c, 3);
             cuerpo << ProduccionPorProduc::Pagina(*c, e);
         }},
        // Reproduction by time (the ribbon's 935), by calving number from
        // the ribbon (7) and from the criteria wizard (3, after its data
        // step).
        {{1, 2}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { ReproduccionPorTiempo::Generar(c, e, cuerpo, p); }},
        {{7, 2}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { ReproduccionPorParto::Generar(c, e, cuerpo, p); }},
        {{3, 2}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) {
             ColumnasPorParto::ComprobarRango(e);
             GenerarDatosPorParto(c, 2);
             ReproduccionPorParto::Generar(c, e, cuerpo, p);
         }},
        {{1, 3}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { ProduccionLeche::GenerarPorTiempo(c, e, cuerpo, p); }},
        {{7, 3}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { ProduccionLeche::GenerarPorParto(c, e, cuerpo, p); }},
        // Population by breed purity (824, and 825 for the filtered sire).
        {{5, 1}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { GeneticaPoblacion::Generar(c, e, cuerpo, p); }},
        // The milk market by time and the user-defined report pages.
        {{6, 1}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { MercadoLeche::Generar(c, e, cuerpo, p); }},
        {{10, 1}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                     const Progreso&) { PaginaPersonalizada::ImprimirPersonalizadoPorTiempo(*c, e, cuerpo); }},
        {{10, 2}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme&, QStringList& cuerpo,
                     const Progreso&) { PaginaPersonalizada::ImprimirPersonalizadoCategorico(*c, cuerpo); }},
        // Reproduction by breed purity (938, and 940 for the filtered sire).
        {{5, 2}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { ReproduccionPorGenetica::Generar(c, e, cuerpo, p); }},
        // Milk and meat by breed purity (1455, 1453, and 1464, 1115 for the
        // filtered sire).
        {{5, 3}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { ProduccionPureza::GenerarLeche(c, e, cuerpo, p); }},
        {{5, 4}, [](const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, QStringList& cuerpo,
                    const Progreso& p) { ProduccionPureza::GenerarCarne(c, e, cuerpo, p); }},
    };
    return m;
}

bool enTabla(int tipo, int subtipo)
{
    for (const auto& [t, s] : kPares)
        if (t == tipo && s == subtipo)
            return true;
    return false;
}

QString escapar(const QString& t) { return basListados::EscaparHtml(t); }

}  // namespace

QString RutaReporte() { return AppPaths::programFolder() + u"/Reporte.htm"_s; }

void RegistrarComputador(int tipo, int subtipo, Computador computador)
{
    if (computador)
        computadores().insert({tipo, subtipo}, std::move(computador));
    else
        computadores().remove({tipo, subtipo});
}

bool Disponible(int tipo, int subtipo) { return computadores().contains({tipo, subtipo}); }

QStringList Cabecera(db::Connection& c, const ParametrosInforme& e, int tipo)
{
    QStringList l;
    l << u"<HTML>"_s << u"<HEAD>"_s << u"<TITLE>Reporte</TITLE>"_s
      << u"<META http-equiv='Content-Type' content='text/html; charset=utf-8'>"_s
      << u"<LINK rel='stylesheet' href='styles/EstilosJ.css' type='text/css'>"_s << u"</HEAD>"_s;

    QString imagen = CParametrosVarios::Imagen(c);
    QString textoTitulo = CParametrosVarios::TextoTitulo(c);
    {
        const QString ver = CParametrosVarios::VerEncabezados(c);
        if (ver == u"0") {
            imagen.clear();
            textoTitulo.clear();
        } else if (ver == u"1") {
            imagen.clear();
        } else if (ver == u"2") {
            textoTitulo.clear();
        }
    }
    const QString marcaImagen = imagen.isEmpty() ? QString() : u"<img src='"_s + escapar(imagen) + u"'>"_s;

    // Of two rows for one control the later wins; a null value has its text.
    QString finca, propietario;
    {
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
    }
    const QString titulo =
        e.TituloInforme.trimmed().isEmpty() ? u"<H1>Sin Titulo</H1>"_s : u"<H1>"_s + escapar(e.TituloInforme) + u"</H1>"_s;

    QString periodo;
    // The dialogs of the purity and sire reports (5) and of the reports by
    // calving number (3, 7) set an interval of their own; the span of
    // NumeroPeriodos months before its end would name the wrong months.
    if (tipo == 5 || tipo == 3 || tipo == 7)
        periodo = FormatoInforme::FechaDiaMes(e.FechaInicialInforme) + u" a "_s +
                  FormatoInforme::FechaDiaMes(e.FechaFinalInforme);
    else if (tipo == 10)
        periodo = FormatoInforme::FechaDiaMes(e.FechaFinalInforme);
    else if (tipo == 2)
        // The columns by productivity are one unit each, whatever the
        // periodicity: the span they cover.
        periodo = FormatoInforme::FechaDiaMes(
                      ParametrosInforme::MoverFecha(e.FechaFinalInforme, e.UnidadPeriodo, -qint64(e.NumeroPeriodos)).addDays(1)) +
                  u" a "_s + FormatoInforme::FechaDiaMes(e.FechaFinalInforme);
    else
        periodo = FormatoInforme::FechaDiaMes(e.InicioInforme()) + u" a "_s +
                  FormatoInforme::FechaDiaMes(e.FechaFinalInforme);
    const QString hoy = FormatoInforme::FechaDiaMes(Reloj::Hoy());

    l << u"<BODY>"_s << u"<table width='90%' border='0'>"_s << u"<tr>"_s << u"<td>"_s
      << u"<H1>Granja: "_s + escapar(finca) + u"</H1>"_s << u"<P>"_s + escapar(propietario) + u"</P>"_s << titulo
      << u"<TABLE border='1' width='100%'>"_s;
    const std::pair<QString, QString> fechas[] = {{u"Fecha de actualización :"_s, hoy},
                                                  {u"Fecha de impresión :"_s, hoy},
                                                  {u"Fecha de período :"_s, periodo}};
    for (const auto& [rotulo, valor] : fechas)
        l << u"<TR>"_s << u"<TH  width='50%' align='right'>"_s + rotulo + u"</TH>"_s
          << u"<TD width='50%' align='right'>"_s + valor + u"</TD>"_s << u"</TR>"_s;
    l << u"</TABLE>"_s << u"</td>"_s << u"<td width='50%'>"_s
      << u"<table border=0 align='center' height='100%' width='90%' >"_s << u"<tr>"_s
      << u"<td width='40%' height='100%' align='right' ><div align='right'>"_s << marcaImagen << u"</div></td>"_s
      << u"</tr>"_s << u"<tr>"_s << u"<td width='60%' height='100%' align='right'>"_s
      << u"<div align='right'><h3>"_s + escapar(textoTitulo) + u"</h3></div></td>"_s << u"</tr></table>"_s
      << u"</td>"_s << u"</tr>"_s << u"</TABLE>"_s;
    return l;
}

bool GenerarReporte(const std::shared_ptr<db::Connection>& c, ParametrosInforme& e, int tipo, int subtipo,
                    const QString& ruta, const Progreso& progreso)
{
    QStringList pagina;
    const bool calculado = AtraparErrores(u"GenerarReporte"_s, kModulo, [&] {
        pagina = Cabecera(*c, e, tipo);
        const auto it = computadores().constFind({tipo, subtipo});
        if (it != computadores().cend())
            (*it)(c, e, pagina, progreso);
        else if (enTabla(tipo, subtipo))
            pagina << u"<P>"_s + kNoDisponible + u"</P>"_s;
        pagina << u"</BODY>"_s << u"</HTML>"_s;
    });
    if (!calculado)
        return false;
    return AtraparErrores(u"GenerarReporte"_s, kModulo, [&] {
        QString error;
        if (!basListados::EscribirPagina(ruta, pagina.join(u"\r\n"_s) + u"\r\n"_s, &error))
            throw db::Error(ControlErrores::Err::ErrorAccesoRuta,
                            u"No se pudo escribir la página del informe %1: %2"_s.arg(ruta, error));
    }, 8);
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
