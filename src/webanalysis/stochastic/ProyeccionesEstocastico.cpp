#include "webanalysis/stochastic/ProyeccionesEstocastico.h"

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

void avisar(const QString& texto, int icono = Dialogos::vbExclamation)
{
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::Icono(icono), Mensajes::Titulo());
}

bool preguntar(const QString& texto)
{
    return Dialogos::MsgBox(texto, Dialogos::vbYesNo | Dialogos::vbQuestion, Mensajes::Titulo()) == Dialogos::vbYes;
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
    try {
        const auto [inicio, fin] = periodo(*c);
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
        s.finca = LeerIdentidad(c, cfg.dominioCorreo);
        if (!CodigoWebValido(s.finca.codigoWeb)) {
            avisar(Mensajes::SinCodigoWeb());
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
        const Intercambio registro =
            RegistrarFinca(cfg, cfg.direccionServicio + u"/api/Account/Register"_s, CuerpoRegistro(s.finca, inicio, fin),
                           errorTexto);
        if (registro.recibido && registro.estado != 200) {
            if (errorTexto.contains(u"AW01"_s) || errorTexto.contains(u"AW02"_s)) {
                avisar(Mensajes::AliasAsociado(s.finca.alias));
                return terminar(ResultadoEstocastico::RegistroRechazado);
            }
            if (errorTexto.contains(u"CE01"_s) || errorTexto.contains(u"CE02"_s)) {
                avisar(Mensajes::CorreoAsociado(s.finca.correo));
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
            avisar(Mensajes::CredencialesRechazadas());
        } else {
            // Only earlier uploads ask; a query that failed leads to the upload.
            const std::optional<int> anteriores = EnviarSelect(
                cfg, cfg.direccionServicio + u"/api/FincaIndicador/IndicadoresFincaRest/?id="_s + s.finca.codigoWeb, token);
            if (anteriores && *anteriores > 0)
                subir = preguntar(Mensajes::YaSubidos());
        }

        if (subir) {
            progreso.mostrar();
            QString conjunto;
            try {
                conjunto = GenerarIndicadoresEstocastico(c, e, s, inicio, fin, [&](const QString&, int p) {
                    progreso.avanzar(p);
                    return true;
                });
            } catch (const db::Error& x) {
                progreso.cerrar();
                // A run the central handler was told to leave says nothing more.
                if (x.number != ControlErrores::Err::SinRegistroActual)
                    avisar(u"No se pudieron calcular los indicadores de la finca: "_s + x.description,
                           Dialogos::vbCritical);
                r.conErrores = true;
                return terminar(ResultadoEstocastico::SinCalculo);
            }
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
        if (s.conErrores)
            avisar(Mensajes::ConErrores());
        ventanas.AbrirInforme(u"Damur Estocástico"_s, DireccionIngreso(cfg.direccionAplicacion, s.finca));
        return terminar(r.subido || !subir ? ResultadoEstocastico::Abierto : ResultadoEstocastico::SubidaFallida);
    } catch (const db::Error& x) {
        progreso.cerrar();
        avisar(u"No se pudieron leer los datos de la finca: "_s + x.description, Dialogos::vbCritical);
        r.conErrores = true;
        return terminar(ResultadoEstocastico::SinCalculo);
    }
}

}  // namespace basEstocastico
