#include "webanalysis/expertsystem/CInteligenciaArtificialChat.h"

#include "core/AtraparErrores.h"
#include "core/CDatosFinca.h"
#include "core/CParamAnalisisAutomatico.h"
#include "core/DialogService.h"
#include "core/JSON.h"
#include "core/ParametrosInforme.h"
#include "core/basBase64Coder.h"
#include "core/basFuncionesDatos.h"
#include "core/cJSONScript.h"
#include "core/db/Connection.h"
#include "reports/ContadoresDias.h"
#include "reports/SeleccionInformes.h"
#include "webanalysis/IndicadoresSistemaExperto.h"
#include "webanalysis/basAnalisisAutomatico.h"
#include "webanalysis/expertsystem/CInformePorTiempo.h"
#include "webanalysis/expertsystem/basSistemaExperto.h"
#include "webanalysis/expertsystem/http/CHttpRequest.h"
#include "webanalysis/expertsystem/http/CHttpRequestBuilder.h"

#include <QLocale>

#include <cmath>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

const QString kModulo = u"CInteligenciaArtificialChat"_s;

// "###0.##" with the point always written.
QString F(double x)
{
    return basAnalisisAutomatico::FormatoIndicador(x);
}

// To the nearest whole number, halves to the even one (3.5 and 4.5 are 4).
double I(double x)
{
    return std::nearbyint(x);
}

double Leer(const QString& texto)
{
    QString t = texto;
    if (t.endsWith(u'.'))
        t.chop(1);
    return QLocale::c().toDouble(t);
}

// F read back, shortest: "14." is 14, "0.46" 0.46.
QString N(double x)
{
    const double v = Leer(F(x));
    return QString::number(v == 0.0 ? 0.0 : v, 'g', 15);
}

// I of F, in digits without a point.
QString Entero(double x)
{
    return QString::number(qint64(I(Leer(F(x)))));
}

double D(double a, double b)
{
    return basAnalisisAutomatico::DividirSeguro(a, b);
}

QString Par(const QString& clave, const QString& valor)
{
    return cJSONScript::instancia().GetItemValueJson(clave, valor) + u", "_s;
}

// A parsed answer's first element, when the whole text was readable.
std::optional<JSON::JsonValue> PrimerElemento(const QString& respuesta)
{
    auto coleccion = JSON::ParsearJson(u'[' + respuesta + u']');
    if (!coleccion || !JSON::UltimoError().isEmpty() || coleccion->count() < 1)
        return std::nullopt;
    return coleccion->item(1);
}

// Closes the progress window however the run ends.
class BarraAbierta {
public:
    explicit BarraAbierta(IBarraProgreso* barra) : m_barra(barra)
    {
        if (m_barra) {
            m_barra->AbrirBarraProgreso();
            m_barra->AsignarValorBarraProgreso(0);
        }
    }
    ~BarraAbierta() { cerrar(); }
    void valor(int v)
    {
        if (m_barra)
            m_barra->AsignarValorBarraProgreso(v);
    }
    void cerrar()
    {
        if (m_barra)
            m_barra->CerrarBarraProgreso();
        m_barra = nullptr;
    }

private:
    IBarraProgreso* m_barra;
};

}  // namespace

CInteligenciaArtificialChat& CInteligenciaArtificialChat::Instancia()
{
    static CInteligenciaArtificialChat instancia;
    return instancia;
}

QString CInteligenciaArtificialChat::TextoCredenciales()
{
    return u"Credenciales incorrectas. Revise el usuario y/o contraseña o sincronice la gandería a monofinca por "
           u"primera vez."_s;
}

QString CInteligenciaArtificialChat::TextoTerminado()
{
    return u"Operación de sincronización de datos de Autodiagnóstico terminada satisfactoriamente"_s;
}

QString CInteligenciaArtificialChat::TextoConErrores()
{
    return u"La sincronización con el sistema experto terminó con errores."_s;
}

std::shared_ptr<db::Connection> CInteligenciaArtificialChat::finca() const
{
    return m_conexion.finca ? m_conexion.finca() : basFunciones::ConexionFinca();
}

ParametrosInforme& CInteligenciaArtificialChat::estado() const
{
    return m_conexion.estado ? *m_conexion.estado : ParametrosInforme::actual();
}

void CInteligenciaArtificialChat::reiniciar()
{
    m_credenciales.clear();
    m_respuesta.clear();
    m_token.clear();
    m_idGranja = 0;
    m_tieneIdGranja = false;
    m_errores = false;
}

bool CInteligenciaArtificialChat::PrepararLlamadas(QString* error)
{
    reiniciar();
    m_urlBase = basSistemaExperto::DireccionApi(error);
    return !m_urlBase.isEmpty();
}

void CInteligenciaArtificialChat::MostrarChat()
{
    QString error;
    if (!PrepararLlamadas(&error)) {
        Dialogos::MsgBox(error, Dialogos::vbOKOnly | Dialogos::vbExclamation, TituloAviso());
        return;
    }
    if (!m_conexion.pedirPeriodo || !m_conexion.pedirPeriodo())
        return;
    if (!m_barraProgreso && m_conexion.crearBarra)
        m_barraProgreso = m_conexion.crearBarra();
    BarraAbierta barra(m_barraProgreso.get());
    // Told to leave past a failed read of the farm's data, the run ends
    // there: the bar closes and nothing is sent.
    if (!CodificarCredenciales())
        return;
    if (!ObtenerToken()) {
        barra.cerrar();
        Dialogos::MsgBox(TextoCredenciales(), Dialogos::vbOKOnly);
        m_errores = true;
        return;
    }
    barra.valor(10);
    CrearGranja();
    barra.valor(20);
    // Without this run's farm number the service would file the analysis
    // under another run's farm, or none.
    if (m_tieneIdGranja)
        CrearDatoAnalisis();
    barra.valor(30);
    if (m_tieneIdGranja)
        CrearGranjaArbol();
    barra.valor(65);
    if (m_tieneIdGranja)
        CrearIndicadoresCriticos();
    barra.valor(100);
    barra.cerrar();
    // The chat opens either way; the closing words say whether a step failed.
    Dialogos::MsgBox(m_errores ? TextoConErrores() : TextoTerminado(), Dialogos::vbOKOnly);
    basSistemaExperto::AbrirChat(m_credenciales);
}

bool CInteligenciaArtificialChat::CodificarCredenciales()
{
    // The farm's data read under the run's trap: going on past a failed read
    // leaves the credentials unset.
    const CDatosFinca datos(finca(), {u"MostrarChat"_s, kModulo, 0, {}});
    if (datos.LecturaFallida())
        return !datos.LecturaAbandonada();
    m_credenciales = basBase64Coder::CodificarBase64(datos.AliasFinca() + u':' + datos.Password());
    return true;
}

int CInteligenciaArtificialChat::llamar(bool post, const QString& recurso, const QString& cuerpo, bool conToken)
{
    CHttpRequest peticion;
    peticion.SetUrl(m_urlBase.isEmpty() ? QString() : m_urlBase + recurso);
    if (post)
        peticion.SetValue(cuerpo);
    if (conToken)
        peticion.SetAccessHeader(4).SetCredentials(m_token, QString());
    else
        peticion.SetCredentials(m_credenciales, u"Basic"_s);
    peticion.SetSeguridad(basSistemaExperto::ArchivoCertificados(), basSistemaExperto::PermitirHttpLocal());
    if (m_conexion.msConexion > 0 || m_conexion.msSilencio > 0) {
        const int conexion = m_conexion.msConexion > 0 ? m_conexion.msConexion : CHttpRequestBuilder::kMsPorFase;
        const int silencio = m_conexion.msSilencio > 0 ? m_conexion.msSilencio : CHttpRequestBuilder::kMsPorFase;
        peticion.SetTimeOuts(conexion, conexion, silencio, silencio);
    }
    m_respuesta.clear();
    return post ? peticion.SendPost(m_respuesta) : peticion.SendGet(m_respuesta, 200);
}

void CInteligenciaArtificialChat::aviso(const QString& encabezado)
{
    // The service's answer, or the client's own words, as they came.
    m_respuesta = encabezado + u"\r\n\r\n"_s + m_respuesta;
    m_errores = true;
    Dialogos::MsgBox(m_respuesta, Dialogos::vbOKOnly | Dialogos::vbExclamation, TituloAviso());
}

bool CInteligenciaArtificialChat::ObtenerToken()
{
    m_token.clear();
    const int estadoHttp = llamar(false, u"Token"_s, {}, false);
    if (estadoHttp == 200)
        if (const auto primero = PrimerElemento(m_respuesta))
            m_token = (*primero)[u"Token"_s].aTexto();
    return !m_token.isEmpty();
}

void CInteligenciaArtificialChat::CrearGranja()
{
    const QString cuerpo = ObtenerDatosGranja();
    const int estadoHttp = llamar(true, u"Granja"_s, cuerpo, true);
    if (estadoHttp == 200 || estadoHttp == 201) {
        if (const auto primero = PrimerElemento(m_respuesta)) {
            const JSON::JsonValue& id = (*primero)[u"idGranja"_s];
            bool numero = id.esNumero();
            if (id.esTexto())
                QLocale::c().toInt(id.aTexto().trimmed(), &numero);
            if (numero) {
                m_idGranja = int(id.aDouble());
                m_tieneIdGranja = true;
                return;
            }
        }
    }
    aviso(u"Hubo errores al enviar los datos de granja al sistema experto"_s);
}

void CInteligenciaArtificialChat::CrearDatoAnalisis()
{
    // The period's read is the step that can fail: leaving ends the record
    // unsent, going on sends it without its dates.
    // Either way the run's closing words say a step failed.
    QDate inicio, fin;
    const ResultadoPaso periodo = AtraparErrores(
        u"CrearDatoAnalisis"_s, kModulo, [&] { std::tie(inicio, fin) = basAnalisisAutomatico::PeriodoAnalisis(*finca()); });
    if (!periodo)
        m_errores = true;
    if (!periodo.siguio())
        return;
    // The farm's data read under this step's trap: leaving ends the record
    // unsent, going on sends it without the two members it gives.
    const CDatosFinca datos(finca(), {u"CrearDatoAnalisis"_s, kModulo, 0, {}});
    if (datos.LecturaFallida())
        m_errores = true;
    if (datos.LecturaAbandonada())
        return;
    QString cuerpo = u"{"_s;
    cuerpo += Par(u"IdGranja"_s, QString::number(m_idGranja));
    if (!datos.LecturaFallida()) {
        cuerpo += Par(u"IdFinca"_s, datos.CodigoWeb());
        cuerpo += Par(u"NombreFinca"_s, datos.AliasFinca());
    }
    cuerpo += Par(u"FechaInicio"_s, inicio.toString(u"yyyy-MM-dd"_s));
    cuerpo += Par(u"FechaFin"_s, fin.toString(u"yyyy-MM-dd"_s));
    cuerpo.chop(2);
    cuerpo += u'}';
    // An empty answer is the record taken; an error status is no success
    // however empty its body.
    const int estadoHttp = llamar(true, u"DatosAnalisis"_s, cuerpo, true);
    if ((estadoHttp == 200 || estadoHttp == 201 || estadoHttp == 204) && m_respuesta.isEmpty())
        return;
    aviso(u"Hubo errores al enviar los datos del sistema experto"_s);
}

void CInteligenciaArtificialChat::CrearGranjaArbol()
{
    const int estadoHttp = llamar(false, u"GranjaArbol/CreateGranjaArbol/"_s + QString::number(m_idGranja), {}, true);
    if (estadoHttp == 200 && m_respuesta.isEmpty())
        return;
    aviso(u"Hubo errores al crear el árbol de la granja en el sistema experto"_s);
}

void CInteligenciaArtificialChat::CrearIndicadoresCriticos()
{
    const int estadoHttp =
        llamar(false, u"IndicadorCritico/CreateIndicadoresCriticos/"_s + QString::number(m_idGranja), {}, true);
    if (estadoHttp == 200 && m_respuesta.isEmpty())
        return;
    aviso(u"Hubo errores al crear el árbol de la granja en el sistema experto"_s);
}

QString CInteligenciaArtificialChat::ObtenerDatosGranja()
{
    QString r;
    bool dejado = false;
    const ResultadoPaso paso = AtraparErrores(u"ObtenerDatosGranja"_s, kModulo, [&] {
        ParametrosInforme& e = estado();
        ContadoresDias::CargarEdadesCategorias(*finca(), e);
        // The farm's data read under this routine's trap: leaving ends the
        // record empty; going on leaves out the two members it gives.
        const CDatosFinca datos(finca(), {u"ObtenerDatosGranja"_s, kModulo, 0, {}});
        if (datos.LecturaAbandonada()) {
            dejado = true;
            return;
        }
        const CParamAnalisisAutomatico& p = CParamAnalisisAutomatico::Instancia();
        const QString explotacion = datos.Explotacion();
        r = u"{"_s;
        if (!datos.LecturaFallida()) {
            r += Par(u"NombreFinca"_s, datos.NombreFinca());
            r += Par(u"IdTipoObjetivoProduccion"_s, explotacion == u"Carne"_s   ? u"1"_s
                                                    : explotacion == u"Leche"_s ? u"2"_s
                                                                                : u"3"_s);
        }
        r += Par(u"CodigoVerificacion"_s, QString());
        r += Par(u"NumeroAutorizacion"_s, QString());
        r += Par(u"PorcentajeMateriaSecaCarne"_s, p.MateriaSecaCarnePorcentaje());
        r += Par(u"PorcentajeMateriaSecaLeche"_s, p.MateriaSecaLechePorcentaje());
        r += Par(u"EdadMercadoDias"_s, p.EdadMercado());
        r += Par(u"AreaParaVacas"_s, p.AreaParaVacas());
        r += Par(u"PesoAdultoPromedio"_s, p.PesoAdultoPromedio());
        r += Par(u"PesoEdadApta"_s, p.PesoEdadApta());
        r += Par(u"EdadAptaMeses"_s, F(e.EdadCrecimientoIIHembra));
        // The order is the calculators': population and meat set the period
        // milk and reproduction use, and meat rewrites rows 23, 26 and 29.
        // The four read the animals and calvings once.
        const SeleccionInformes::LecturaCompartida lectura(finca());
        r += CalcularIndicadoresPoblacion();
        r += CalcularIndicadoresProduccionCarne();
        r += CalcularIndicadoresProduccionLeche();
        r += CalcularIndicadoresReproduccion();
        r.chop(2);
        r += u'}';
        e.SeleccionDinamica = false;
    });
    if (!paso || dejado)
        r.clear();
    return r;
}

QString CInteligenciaArtificialChat::CalcularIndicadoresPoblacion()
{
    return Lector(u"CalcularIndicadoresPoblacion"_s, [this] {
        const auto c = finca();
        basAnalisisAutomatico::CalcularIndicadoresPoblacion(c, estado());
        CInformePorTiempo filas(c);
        return ParesPoblacion([&](int n) { return filas.ObtenerNumeroMes(n, 1); },
                              CParamAnalisisAutomatico::Instancia().AreaParaVacas());
    });
}

QString CInteligenciaArtificialChat::CalcularIndicadoresProduccionCarne()
{
    return Lector(u"CalcularIndicadoresProduccionCarne"_s, [this] {
        const auto c = finca();
        basAnalisisAutomatico::CalcularIndicadoresProduccionCarne(c, estado());
        CInformePorTiempo filas(c);
        return ParesCarne([&](int n) { return filas.ObtenerNumeroMes(n, 1); });
    });
}

QString CInteligenciaArtificialChat::CalcularIndicadoresProduccionLeche()
{
    return Lector(u"CalcularIndicadoresProduccionLeche"_s, [this] {
        const auto c = finca();
        // The milk calculator stores this period's stages and dry period
        // (rows 158 to 171), so the record carries them, not an earlier
        // report's.
        basAnalisisAutomatico::CalcularIndicadoresProduccionLeche(c, estado());
        CInformePorTiempo filas(c);
        return ParesLeche([&](int n) { return filas.ObtenerNumeroMes(n, 1); });
    });
}

QString CInteligenciaArtificialChat::CalcularIndicadoresReproduccion()
{
    return Lector(u"CalcularIndicadoresReproduccion"_s, [this] {
        const auto c = finca();
        basAnalisisAutomatico::CalcularIndicadoresReproduccion(c, estado());
        CInformePorTiempo filas(c);
        return ParesReproduccion([&](int n) { return filas.ObtenerNumeroMes(n, 1); });
    });
}

QString CInteligenciaArtificialChat::Lector(const QString& nombre, const std::function<QString()>& leer)
{
    QString pares;
    if (!AtraparErrores(nombre, kModulo, [&] { pares = leer(); }))
        // A record without a reader's pairs is never sent: the expert system
        // would judge the farm on figures that were not computed. The
        // handler has said it; the record ends empty without a second box.
        throw db::Error(ControlErrores::Err::SinRegistroActual, u"Registro de la granja incompleto."_s);
    return pares;
}

QString CInteligenciaArtificialChat::ParesPoblacion(const Fila& f, const QString& areaParaVacas)
{
    const double r1 = f(1), r4 = f(4), r7 = f(7), r10 = f(10), r13 = f(13), r39 = f(39), r48 = f(48), r57 = f(57),
                 r64 = f(64), r67 = f(67);
    QString t;
    // An area that is no number leaves the carrying capacity out; the area
    // itself travels as stored.
    bool area = false;
    const double hectareas = QLocale::c().toDouble(areaParaVacas.trimmed(), &area);
    if (area)
        t += Par(u"CapacidadDeCargaVacasHa"_s, F(D(r13, hectareas)));
    t += Par(u"PorcentajeMortalidadHembraReposicion"_s, F(D(r57, r10) * 100));
    t += Par(u"PorcentajeMortalidadHembraCrecimientoI"_s, F(D(r39, r4) * 100));
    t += Par(u"PorcentajeMortalidadHembraCrecimientoIi"_s, F(D(r48, r7) * 100));
    t += Par(u"PorcentajeHembrasLactantesVacas"_s, F(D(r1, r13) * 100));
    t += Par(u"PorcentajeHembrasCrecimientoIVacas"_s, F(D(r4, r13) * 100));
    t += Par(u"PorcentajeHembrasCrecimientoIiVacas"_s, F(D(r7, r13) * 100));
    t += Par(u"PorcentajeHembrasReposicionVacas"_s, F(D(r10, r13) * 100));
    t += Par(u"PorcentajeMortalidadVacas"_s, F(D(I(r67), r13) * 100));
    t += Par(u"PorcentajeTasaSalida"_s, F(D(r64, r13) * 100));
    return t;
}

QString CInteligenciaArtificialChat::ParesCarne(const Fila& f)
{
    const double r23 = f(23), r26 = f(26), r29 = f(29), r101 = f(101), r114 = f(114), r175 = f(175), r176 = f(176),
                 peso = I(f(177));
    QString t;
    t += Par(u"PesoNacimientoKilogramos"_s, F(peso));
    t += Par(u"GananciaDiaGramos"_s, F(D(r176 - peso, r175) * 1000));
    t += Par(u"NacidosVivosParto"_s, F(D(r23, r101 + r114)));
    t += Par(u"PorcentajeMortalidadPredestete"_s, N(D(r29, r23) * 100));
    t += Par(u"PorcentajeDescarteCrias"_s, F(D(r26, r23) * 100));
    return t;
}

QString CInteligenciaArtificialChat::ParesLeche(const Fila& f)
{
    QString t;
    t += Par(u"LecheInicio"_s, F(f(158)));
    t += Par(u"Leche60Dias"_s, F(f(160)));
    t += Par(u"Leche150Dias"_s, F(f(163)));
    t += Par(u"Leche240Dias"_s, F(f(166)));
    t += Par(u"Leche305Dias"_s, F(f(168)));
    t += Par(u"DiasSecos"_s, F(f(171)));
    t += Par(u"PromedioDiasLeche"_s, Entero(f(154)));
    return t;
}

QString CInteligenciaArtificialChat::ParesReproduccion(const Fila& f)
{
    QString t;
    t += Par(u"GestacionNovillas"_s, F(f(103)));
    t += Par(u"GestacionVacas"_s, F(f(116)));
    t += Par(u"IntervaloAptaConcepcion"_s, F(f(100)));
    t += Par(u"DiasPartoServicio"_s, F(f(106)));
    t += Par(u"DiasServicioConcepcion"_s, Entero(f(181)));
    return t;
}
