#include "webanalysis/stochastic/ProyeccionesEstocastico.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/ParametrosInforme.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "reports/LecturaInforme.h"
#include "webanalysis/stochastic/CalculadoresEstocasticos.h"

using namespace Qt::StringLiterals;

namespace basEstocastico {

namespace {

const QString kRun = u"GenerarIndicadoresEstocasticoService"_s;
const QString kModulo = u"basEstocastico"_s;

// The run's own messages: plain OK boxes under the program's title.
void decir(const QString& texto)
{
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly);
}

// What the program adds (settings, a refused upload): with its icon.
void avisar(const QString& texto, int icono = Dialogos::vbExclamation)
{
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::Icono(icono), Mensajes::Titulo());
}

bool preguntar(const QString& texto)
{
    return Dialogos::MsgBox(texto, Dialogos::vbYesNo, Mensajes::Titulo()) == Dialogos::vbYes;
}

QString sinBarraFinal(QString d)
{
    while (d.endsWith(u'/'))
        d.chop(1);
    return d;
}

// The period of FechasListados; without a row the year up to today.
std::pair<QDate, QDate> periodo(db::Connection& c)
{
    db::Statement st = c.prepare(u"SELECT Inicial, Final FROM FechasListados LIMIT 1"_s);
    if (st.next()) {
        const QDate inicio = LecturaInforme::Fecha(st, 0), fin = LecturaInforme::Fecha(st, 1);
        if (inicio.isValid() && fin.isValid())
            return {inicio, fin};
    }
    const QDate hoy = Reloj::Hoy();
    return {hoy.addYears(-1), hoy};
}

// The progress window from the first step that computes to the end.
class Progreso {
public:
    explicit Progreso(VentanasEstocastico& v) : m_v(v) {}
    ~Progreso() { cerrar(); }
    void mostrar()
    {
        if (m_visible)
            return;
        m_v.MostrarProgreso(u"Procesando datos..."_s);
        m_v.Avanzar(0);
        m_visible = true;
    }
    void avanzar(int valor)
    {
        if (m_visible)
            m_v.Avanzar(valor);
    }
    void cerrar()
    {
        if (!m_visible)
            return;
        m_v.Avanzar(100);
        m_v.CerrarProgreso();
        m_visible = false;
    }

private:
    VentanasEstocastico& m_v;
    bool m_visible = false;
};

}  // namespace

ResultadoEstocastico GenerarIndicadoresEstocasticoService(const std::shared_ptr<db::Connection>& c,
                                                          ParametrosInforme& e, Configuracion cfg,
                                                          VentanasEstocastico& ventanas)
{
    ResultadoEstocastico r;
    if (!ventanas.PedirPeriodo())
        return r;
    EstadoEstocastico s;
    Progreso progreso(ventanas);
    auto terminar = [&](ResultadoEstocastico::Fin fin) {
        progreso.cerrar();
        r.fin = fin;
        r.conErrores = r.conErrores || s.conErrores;
        return r;
    };
    // The run's own trap: a failure marks the run before the handler is
    // asked, so one it lets the run survive brings the closing message.
    Trampa trampa;
    trampa.antes = [&](const db::Error&) { s.conErrores = true; };
    const auto paso = [&](int numero, const auto& hacer) {
        trampa.paso = numero;
        return AtraparErrores(kRun, kModulo, hacer, trampa);
    };

    std::pair<QDate, QDate> p{Reloj::Hoy().addYears(-1), Reloj::Hoy()};
    if (!paso(3, [&] { p = periodo(*c); }).siguio())
        return terminar(ResultadoEstocastico::SinCalculo);
    const auto [inicio, fin] = p;
    cfg.direccionServicio = sinBarraFinal(cfg.direccionServicio);
    QString falta;
    if (cfg.direccionServicio.isEmpty())
        falta = Mensajes::SinDireccionServicio();
    else if (cfg.direccionAplicacion.isEmpty())
        falta = Mensajes::SinDireccionAplicacion();
    else if (QString m = ErrorDireccion(cfg.direccionServicio, cfg.permitirHttpLocal); !m.isEmpty())
        falta = m;
    // Checked as it will be used, its "service" taken out.
    else if (QString m2 = ErrorDireccion(QString(cfg.direccionAplicacion).remove(u"service"_s), cfg.permitirHttpLocal);
             !m2.isEmpty())
        falta = m2;
    if (!falta.isEmpty()) {
        avisar(falta);
        return terminar(ResultadoEstocastico::SinConfiguracion);
    }
    // Gone on past a failed read, the identity is empty: the web code's message.
    const std::optional<IdentidadFinca> identidad =
        LeerIdentidad(c, cfg.dominioCorreo, [&] { s.conErrores = true; });
    if (!identidad)
        return terminar(ResultadoEstocastico::SinCalculo);
    s.finca = *identidad;
    if (!CodigoWebValido(s.finca.codigoWeb)) {
        decir(Mensajes::SinCodigoWeb());
        return terminar(ResultadoEstocastico::SinCodigoWeb);
    }
    if (cfg.dominioCorreo.isEmpty() && s.finca.correo.endsWith(u'@')) {
        avisar(Mensajes::SinDominioCorreo());
        return terminar(ResultadoEstocastico::SinConfiguracion);
    }

    // Registration: a farm already registered, or any other refusal
    // without a code, goes on to sign in.
    // A registration never answered goes on too, to sign in.
    QString errorTexto;
    const Intercambio registro = RegistrarFinca(cfg, cfg.direccionServicio + u"/api/Account/Register"_s,
                                                CuerpoRegistro(s.finca, inicio, fin), errorTexto);
    if (registro.recibido && registro.estado != 200) {
        if (errorTexto.contains(u"AW01"_s) || errorTexto.contains(u"AW02"_s)) {
            decir(Mensajes::AliasAsociado(s.finca.alias));
            return terminar(ResultadoEstocastico::RegistroRechazado);
        }
        if (errorTexto.contains(u"CE01"_s) || errorTexto.contains(u"CE02"_s)) {
            decir(Mensajes::CorreoAsociado(s.finca.correo));
            return terminar(ResultadoEstocastico::RegistroRechazado);
        }
    }

    // No session, whether refused or never answered: said, and the
    // web application still opens.
    const QString token =
        GenerarToken(cfg, cfg.direccionServicio + u"/Token"_s, CuerpoToken(s.finca.alias, s.finca.password));
    bool subir = !token.isEmpty();
    if (!subir) {
        s.conErrores = true;
        decir(Mensajes::CredencialesRechazadas());
    } else {
        // Only earlier uploads ask; a query that failed leads to the upload.
        const std::optional<int> anteriores = EnviarSelect(
            cfg, cfg.direccionServicio + u"/api/FincaIndicador/IndicadoresFincaRest/?id="_s + s.finca.codigoWeb, token);
        if (anteriores && *anteriores > 0)
            subir = preguntar(Mensajes::YaSubidos());
    }

    bool calculado = false;
    if (subir) {
        progreso.mostrar();
        QString conjunto;
        // A set the calculation abandoned (the handler was asked there) is
        // not uploaded: the service would project the farm from figures that
        // were not computed. The run still ends as after a failed step.
        trampa.antes = [&](const db::Error& x) {
            s.conErrores = true;
            if (x.number == ControlErrores::Err::SinRegistroActual)
                throw;
        };
        try {
            const ResultadoPaso r = paso(12, [&] {
                conjunto = GenerarIndicadoresEstocastico(c, e, s, inicio, fin, [&](const QString&, int p) {
                    progreso.avanzar(p);
                    return true;
                });
            });
            if (!r.siguio())
                return terminar(ResultadoEstocastico::SinCalculo);
            calculado = r;
        } catch (const db::Error& x) {
            if (x.number != ControlErrores::Err::SinRegistroActual)
                throw;
            s.conErrores = true;  // abandoned inside: told already
        }
        if (calculado) {
            r.subido = EnviarIndicadores(cfg, cfg.direccionServicio + u"/api/FincaIndicador/IndicadoresRest"_s,
                                         conjunto.toUtf8(), token);
            // A refused upload is said: the web application may show the
            // figures of an earlier one.
            if (!r.subido) {
                progreso.cerrar();
                avisar(Mensajes::SubidaFallida(), Dialogos::vbCritical);
                s.conErrores = true;
            }
        }
    }
    if (s.conErrores)
        decir(Mensajes::ConErrores());
    ventanas.AbrirInforme(u"Damur Estocástico"_s, DireccionIngreso(cfg.direccionAplicacion, s.finca));
    if (subir && !calculado)
        return terminar(ResultadoEstocastico::SinCalculo);
    return terminar(r.subido || !subir ? ResultadoEstocastico::Abierto : ResultadoEstocastico::SubidaFallida);
}

}  // namespace basEstocastico
