#include "EnviarMultifinca.h"

#include "core/AtraparErrores.h"
#include "core/CDatosFinca.h"
#include "core/ControlErrores.h"
#include "core/db/DbError.h"
#include "multifarm/EnvioMultifinca.h"
#include "multifarm/IndicadoresFinca.h"
#include "multifarm/basMultifinca.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace basMultifinca {

namespace {

QString Html(const QString& s)
{
    return s.toHtmlEscaped().replace(u'\'', u"&#39;"_s);
}

}  // namespace

QString NombreDatosFinca()
{
    return u"datos de la finca"_s;
}

QString NombreListado()
{
    return u"listado de animales"_s;
}

QString NombreIndicadores()
{
    return u"resumen de indicadores"_s;
}

QString NombreCapitulo(int capitulo)
{
    switch (capitulo) {
    case 1: return u"capítulo 1 (población)"_s;
    case 2: return u"capítulo 2 (reproducción)"_s;
    case 3: return u"capítulo 3 (producción)"_s;
    case 5: return u"capítulo 5 (praderas)"_s;
    default: return u"capítulo "_s + QString::number(capitulo);
    }
}

bool ResultadoEnvio::completo() const
{
    if (!aceptada() || sinCodigo || !enviados.contains(NombreDatosFinca()))
        return false;
    for (int capitulo : {1, 2, 3, 5})
        if (!enviados.contains(NombreCapitulo(capitulo)))
            return false;
    return true;
}

QString ResultadoEnvio::Mensaje(bool rechazoDicho) const
{
    if (completo())
        return {};
    if (!aceptada())
        return rechazoDicho ? u"Error sincronizado a multifinca"_s : QString();
    if (sinCodigo)
        return u"El servicio multifinca no devolvió el código de la finca."_s;
    QStringList lineas{u"No se pudo completar el envío multifinca: "_s + fallidos.join(u", "_s)};
    if (!errorCorrida.isEmpty())
        lineas << errorCorrida;
    lineas << motivos;
    return lineas.join(u"\n\n"_s);
}

void CargarCredenciales(TransporteMultifinca& t, const std::shared_ptr<db::Connection>& c)
{
    const CDatosFinca datos(c);
    t.setCredenciales(datos.CodigoWeb(), datos.AliasFinca(), datos.Password());
}

ResultadoEnvio EnviarMultifinca(TransporteMultifinca& t, const std::shared_ptr<db::Connection>& c, const QDate& hoy,
                                const AvanceEnvio& avance, FuenteIndicadoresFinca* indicadores)
{
    ResultadoEnvio r;
    if (!t.ErrorDireccion().isEmpty())
        return r;
    CargarCredenciales(t, c);
    r.estadoComprobacion = t.ValidarCodigoWeb();
    if (!r.aceptada())
        return r;

    auto anotar = [&r](const QString& nombre, bool enviado) { (enviado ? r.enviados : r.fallidos) << nombre; };
    // Each upload traps its failures under its own name and step: retry runs
    // it again, any other answer leaves it unsent.
    auto atrapar = [&r](const QString& nombre, const QString& procedimiento, int numeroPaso,
                        const std::function<void()>& paso) {
        Trampa trampa(numeroPaso);
        trampa.antes = [&r, nombre](const db::Error& e) { r.motivos << nombre + u": "_s + e.description; };
        return bool(AtraparErrores(procedimiento, u"basMultifinca"_s, paso, trampa));
    };
    {
        const bool existente = r.estadoComprobacion == 200;
        EnvioDatosFinca datos;
        if (!atrapar(NombreDatosFinca(), u"EnviarAServidor"_s, 0,
                     [&] { datos = EnviarAServidor(t, c, existente, hoy); }))
            // A new farm without its code sends nothing more.
            datos.sinCodigo = !existente;
        anotar(NombreDatosFinca(), datos.resultado.enviado());
        if (datos.sinCodigo) {
            // Nothing more may go under a code the farm does not have.
            r.sinCodigo = true;
            return r;
        }
    }

    // A failed run has been through the central handler, which logs it.
    const bool corrida = GenerarMultifinca(c, &r.errorCorrida, avance.corrida);

    struct Paso {
        QString nombre;
        QString procedimiento;
        int numeroPaso = 0;
        std::function<bool()> enviar;
        bool requiereCorrida = false;
    };
    std::vector<Paso> pasos;
    for (int capitulo : {1, 2, 3, 5})
        pasos.push_back({NombreCapitulo(capitulo), u"EnviarMultifincaCapitulo"_s, 0,
                         [&, capitulo] { return EnviarMultifincaCapitulo(t, *c, capitulo, hoy).enviado(); }, true});
    pasos.push_back({NombreListado(), u"EnviarMultifincaDatosListados"_s, 1,
                     [&] { return EnviarMultifincaDatosListados(t, c, hoy).enviado(); }});
    pasos.push_back({NombreIndicadores(), u"EnviarMultifincaIndicadoresFinca"_s, 0,
                     [&] { return EnviarMultifincaIndicadoresFinca(t, c, hoy, indicadores).enviado(); }});
    pasos.push_back({u"recordatorios"_s, u"EnviarMultifincaMensajesEmail"_s, 1,
                     [&] { return EnviarMultifincaMensajesEmail(t, c, hoy).enviado(); }});
    pasos.push_back({u"datos adicionales"_s, u"EnviarMultifincaDatosAdicionales"_s, 1,
                     [&] { return EnviarMultifincaDatosAdicionales(t, *c).enviado(); }});
    pasos.push_back({u"contacto de correo"_s, u"EnviarMultifincaDatosEmail"_s, 1,
                     [&] { return EnviarMultifincaDatosEmail(t, *c).enviado(); }});

    if (avance.alEmpezarEnvios)
        avance.alEmpezarEnvios();
    for (const Paso& paso : pasos) {
        bool enviado = false;
        // A failed indicator run sends no chapter: its values would be the
        // previous run's.
        if (corrida || !paso.requiereCorrida)
            atrapar(paso.nombre, paso.procedimiento, paso.numeroPaso, [&] { enviado = paso.enviar(); });
        anotar(paso.nombre, enviado);
        if (avance.alAvanzar)
            avance.alAvanzar(11);
    }
    return r;
}

QString PaginaMultifincaRest(const QString& sitio, const QString& codigoWeb, const QDate& corte)
{
    const QString s = Html(sitio);
    QStringList l;
    l << u"<HTML>"_s << u"<HEAD>"_s << u"<TITLE>Datos cargados</TITLE>"_s
      << u"<META http-equiv='Content-Type' content='text/html; charset=iso-8859-1' />"_s
      << u"<LINK href='"_s + s + u"/Styles.css' rel='styleSheet' type='Text/css' />"_s << u"</HEAD>"_s
      << u"<BODY background='imagenes/fondo.gif'>"_s
      << u"<table width='498' border='0' align='Center' cellpadding='1' cellspacing='0'>"_s
      << u"<tr><td bgcolor='#DAE6C8'>"_s << u"<table width='498' border='0' cellspacing='0' cellpadding='0'>"_s
      << u"<tr><td bgcolor='#FFFFFF'>&nbsp;</td></tr>"_s << u"<tr align='center'>"_s
      << u"<td bgcolor='#FFFFFF' align='center'>"_s << u"<br /><br />"_s << u"</td></tr>"_s
      << u"<tr><td bgcolor='#FFFFFF'>"_s
      << u"<p><span class='Texto'>La información de su finca ha sido recibida exitosamente.</span></p><br/><br/>"_s
      << u"<form name='frmCarga' method='post' action='"_s + s + u"/lista_grupos.php'>"_s
      << u"<input type='hidden' name='dfdftxtCodigoWeb' value='"_s + Html(codigoWeb) + u"' />"_s
      << u"<input type='hidden' name='dfdfFechaCorte' value='"_s + corte.toString(u"yyyy-MM-dd"_s) + u"' />"_s
      << u"<input type='hidden' name='hdnExisteFinca' value='0' />"_s
      << u"<input type='button' OnClick='document.frmCarga.submit();' VALUE='Continuar'>"_s << u"</form>"_s
      << u"</td></tr></table></td></tr></table>"_s << u"</FORM>"_s << u"</BODY>"_s << u"</HTML>"_s;
    return l.join(u'\n') + u'\n';
}

}  // namespace basMultifinca
