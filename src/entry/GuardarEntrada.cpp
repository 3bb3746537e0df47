#include "entry/GuardarEntrada.h"

#include "records/CAnimal.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/DialogService.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Values.h"
#include "records/CControlLechero.h"
#include "entry/DisenosEntrada.h"
#include "entry/EleccionesCaptura.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/ReglasPalpacion.h"
#include "entry/ReglasParto.h"
#include "entry/ReglasProduccion.h"
#include "entry/ReglasSanidad.h"

#include <cmath>
#include <exception>
#include <map>
#include <optional>

namespace GuardarEntrada {

using namespace ReglasEntradaUtil;
using EstadoEntrada::bCancelar;

namespace {

std::function<void(const QString&)>& gancho()
{
    static std::function<void(const QString&)> g;
    return g;
}

void marcar(const QString& paso)
{
    if (gancho())
        gancho()(paso);
}

void rechazar(const QString& mensaje, int estilo = Dialogos::vbOKOnly | Dialogos::vbInformation)
{
    Dialogos::MsgBox(mensaje, estilo);
    bCancelar = true;
}

// The step of the row's work in hand: a failure is told at it.
int g_pasoFila = 0;

void enPaso(int paso)
{
    g_pasoFila = paso;
}

// Runs one row's checks and writes in one transaction (a savepoint inside
// the grid's). A refusal rolls back whatever was written; a failure goes to
// the central handler, told at the step whose statement failed: retry runs
// the whole step again, anything else refuses the row, so nothing
// unchecked or half written is stored.
template <class Paso>
void ejecutar(const QString& procedimiento, const QString& modulo, Paso&& paso, int numeroPaso = 0)
{
    bool primera = true;
    const int exterior = g_pasoFila;
    Trampa trampa(numeroPaso);
    trampa.antes = [&trampa](const db::Error&) { trampa.paso = g_pasoFila; };
    const ResultadoPaso r = AtraparErrores(procedimiento, modulo, [&] {
        if (!primera)
            bCancelar = false;  // a retry starts the row afresh
        primera = false;
        g_pasoFila = numeroPaso;
        auto c = basFunciones::ConexionFinca();
        db::Transaction t(c);
        try {
            paso(*c);
        } catch (const ReglasParto::CriaRechazada&) {
            bCancelar = true;  // the newborn's trap has told the user
        }
        if (bCancelar)
            return;  // t rolls back
        t.commit();
    }, trampa);
    g_pasoFila = exterior;
    if (r)
        return;
    if (r.fin == FinPaso::Siguiente)
        Dialogos::MsgBox(QStringLiteral("No se guardó el registro: ") + r.descripcion, Dialogos::vbOKOnly | Dialogos::vbExclamation);
    bCancelar = true;
}

long entero(const QVariant& v)
{
    return long(std::llround(Val(v)));
}

QDate fechaFila(const FilaEntrada& f)
{
    return Fecha(f.valorCampo(QStringLiteral("Fecha"))).value_or(QDate());
}

std::optional<double> numero(const QVariant& v)
{
    return EsVacio(v) ? std::nullopt : std::optional<double>(Val(v));
}

std::optional<long> clave(const QVariant& v)
{
    return EsVacio(v) ? std::nullopt : std::optional<long>(entero(v));
}

void rechazar(const Rechazo& r)
{
    rechazar(r.mensaje, r.estilo);
}

// ---- Births (Partos) --------------------------------------------------------------------

using DisenosEntrada::CampoCria;
using DisenosEntrada::campoCria;

// The state of offspring k: as the birth-detail dialog gave it for this
// row, else as the row holds it.
QVariant estadoCria(const FilaEntrada& f, const VariablesVentanaEntrada& vars, int k)
{
    if (const auto& e = vars.estadosCrias; e && k >= 1 && k <= int(e->estados.size())
        && e->madre == entero(f.valorCampo(QStringLiteral("IDAnimal"))) && e->fecha == fechaFila(f)
        && e->tipo == int(Val(f.valorCampo(QStringLiteral("IDObservacion")))))
        return e->estados[size_t(k - 1)];
    return f.valorCampo(campoCria(CampoCria::Sexo, k));
}

ReglasParto::Parto partoDeFila(const FilaEntrada& f, const VariablesVentanaEntrada& vars)
{
    ReglasParto::Parto p;
    p.fecha = fechaFila(f);
    p.madre = entero(f.valorCampo(QStringLiteral("IDAnimal")));
    const QVariant tipo = f.valorCampo(QStringLiteral("IDObservacion"));
    if (!EsVacio(tipo) && EsNumerico(tipo))
        p.tipo = int(Val(tipo));
    const int crias = std::min(ReglasParto::CriasDelTipo(p.tipo.value_or(0)), DisenosEntrada::kMaxCrias);
    for (int k = 1; k <= crias; ++k) {
        ReglasParto::Cria c;
        c.nombre = f.textoCampo(campoCria(CampoCria::Nombre, k));  // stored as typed
        if (const QVariant e = estadoCria(f, vars, k); !EsVacio(e))
            c.estado = int(Val(e));
        const QString peso = f.textoCampo(campoCria(CampoCria::Peso, k)).trimmed();
        if (!peso.isEmpty() && peso != QStringLiteral("0"))
            c.peso = Val(f.valorCampo(campoCria(CampoCria::Peso, k)));
        p.crias.push_back(std::move(c));
    }
    return p;
}

// The checks of a birth row and, for a new one, its questions: asked
// before anything of the birth is written, the answers kept for the save.
void revisarParto(db::Connection& c, FilaEntrada& f, const VariablesVentanaEntrada& vars, ReglasParto::Respuestas& respuestas)
{
    const ReglasParto::Parto parto = partoDeFila(f, vars);
    if (const auto r = ReglasParto::RevisarTipo(parto, vars.opcionesParto))
        rechazar(*r);
    const QString sexo1 = campoCria(CampoCria::Sexo, 1);
    if (basFunciones::Trim(f.textoCampo(sexo1)).isEmpty())
        f.setValorCampo(sexo1, 0);
    // The dam's number shown while the row is typed; a new row takes its
    // own dam's at the save, a stored row keeps its number.
    const QString numero = QStringLiteral("IDParto");
    if (f.esNueva() || EsVacio(f.valorCampo(numero)))
        f.setValorCampo(numero, EstadoEntrada::iNumeroParto);
    if (bCancelar || !f.esNueva())
        return;
    if (const auto r = ReglasParto::RevisarNueva(c, parto, vars.opcionesParto)) {
        rechazar(*r);
        return;
    }
    // The newborns' sire comes of their records' step.
    enPaso(vars.pasosFila.guardado);
    if (const auto padre = ReglasParto::PadreDeServicios(c, parto, vars.opcionesParto)) {
        // The question once per young the birth writes.
        respuestas.padres = ReglasParto::PadresPorCria(parto, vars.opcionesParto, *padre, [](const QString& pregunta) {
            return Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) == Dialogos::vbYes;
        });
    }
    if (parto.tipo == 4)
        respuestas.aborto = ReglasParto::DatosAborto{vars.iEdadFeto, vars.sObservacionesAborto};
}

void guardarParto(db::Connection& c, FilaEntrada& f, const VariablesVentanaEntrada& vars,
                  const ReglasParto::Respuestas& respuestas)
{
    const ReglasParto::Parto parto = partoDeFila(f, vars);
    // Read from the row's own dam: another dam picked since (the shared
    // number follows the latest pick) cannot give this row her number.
    enPaso(vars.pasosFila.numeroParto);
    f.setValorCampo(QStringLiteral("IDParto"), ReglasParto::NumeroParto(c, parto.madre, vars.opcionesParto));
    enPaso(vars.pasosFila.guardado);
    ReglasParto::Respuestas r = respuestas;
    if (parto.tipo == 4) {
        // The abortion's sex is what its first number cell holds, 0 when blank.
        const QString id1 = campoCria(CampoCria::ID, 1);
        if (f.textoCampo(id1).trimmed().isEmpty())
            f.setValorCampo(id1, 0);
        r.sexoAborto = f.valorCampo(id1);
    }
    const std::vector<long> ids = ReglasParto::Guardar(c, parto, r, vars.opcionesParto, marcar);
    for (size_t i = 0; i < ids.size(); ++i)
        f.setValorCampo(campoCria(CampoCria::ID, int(i) + 1), qlonglong(ids[i]));
}

// ---- Pregnancy checks (Palpaciones) -------------------------------------------------------

void palpacion(db::Connection& c, FilaEntrada& f, const VariablesVentanaEntrada& vars)
{
    const ReglasPalpacion::Opciones& opciones = vars.opcionesPalpacion;
    const VariablesVentanaEntrada::PasosFila& pasos = vars.pasosFila;
    const QString metodo = QStringLiteral("EstimarPorPalpacion"), dias = QStringLiteral("DiasGestacion");
    ReglasPalpacion::Palpacion p;
    if (const QVariant m = f.valorCampo(metodo); !EsVacio(m)) {
        p.metodo = int(Val(m));
    } else {
        f.setValorCampo(metodo, -1);
        f.setValorCampo(dias, 0);
    }
    p.hembra = entero(f.valorCampo(QStringLiteral("IDAnimal")));
    p.fecha = fechaFila(f);
    p.dias = Val(f.valorCampo(dias));
    p.nueva = f.esNueva();
    enPaso(pasos.palpacionPrevia);  // the gestation length goes with her previous check
    const std::optional<double> gestacion = CParametrosVarios::DiasGestacion(c);
    const ReglasPalpacion::Revision r =
        ReglasPalpacion::Revisar(c, p, gestacion, opciones, [&pasos](ReglasPalpacion::Lectura l) {
            switch (l) {
            case ReglasPalpacion::Lectura::UltimoParto:
                enPaso(pasos.palpacionParto);
                break;
            case ReglasPalpacion::Lectura::MismoDia:
                enPaso(pasos.palpacionMismoDia);
                break;
            case ReglasPalpacion::Lectura::Previa:
                enPaso(pasos.palpacionPrevia);
                break;
            }
        });
    if (r.rechazo) {
        rechazar(*r.rechazo);
        return;
    }
    switch (r.aviso) {
    case ReglasPalpacion::Aviso::PreguntarMuerteEmbrionaria:
        if (Dialogos::MsgBox(opciones.preguntaMuerteEmbrionaria, Dialogos::vbOKCancel) == Dialogos::vbOK) {
            enPaso(pasos.palpacionPrevia);
            ReglasPalpacion::GuardarMuerteEmbrionaria(c, p.hembra, p.fecha);
        }
        break;
    case ReglasPalpacion::Aviso::PosibleAborto:
        Dialogos::MsgBox(opciones.posibleAborto, Dialogos::vbOKOnly | Dialogos::vbInformation);
        break;
    case ReglasPalpacion::Aviso::Ninguno:
        break;
    }
}

// ---- Production and health ------------------------------------------------------------------

// The drying-off capture's row: a last production above 0 and one
// drying-off a day besides the row's own stored one. A row without its
// production is still looked for on its day, so each refusal has its box,
// the production's first.
std::optional<Rechazo> revisarSecadoCaptura(db::Connection& c, const FilaEntrada& f, const EleccionesCaptura& captura,
                                            const QString& modulo)
{
    if (captura.exigirUltimaProduccion) {
        // Only an empty cell or the text "0" gives no production: "0.0" is a
        // last milking of 0 litres. A negative quantity is no production.
        const QVariant celda = f.valorCampo(QStringLiteral("UltimaProduccion"));
        const auto litros = numero(celda);
        if (EsVacio(celda) || celda.toString() == QLatin1String("0") || !litros || *litros < 0) {
            const Rechazo sinProduccion{QStringLiteral("Debe capturar un dato diferente en la última producción"),
                                        Dialogos::vbOKOnly};
            if (!captura.unSecadoPorDia)
                return sinProduccion;
            rechazar(sinProduccion);
        }
    }
    if (captura.unSecadoPorDia) {
        QString sql = QStringLiteral("SELECT COUNT(*) FROM Secado WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ?");
        QVariantList params{qlonglong(entero(f.valorCampo(QStringLiteral("IDAnimal")))), db::dateText(fechaFila(f))};
        // A stored row being edited is not another drying-off, wherever its
        // animal or date moved; without its key, the day's count stands in.
        qint64 tope = f.esNueva() ? 0 : 1;
        if (const auto propia = f.claveGuardada()) {
            sql += QStringLiteral(" AND rowid <> ?");
            params << *propia;
            tope = 0;
        }
        // The same-date read is the before-update's second step: its failure
        // goes there, and the row waits unless a retry reads it.
        qint64 delDia = 0;
        if (!AtraparErrores(QStringLiteral("grdDatos_BeforeUpdate"), modulo,
                            [&] { delDia = c.scalar(sql, params).toLongLong(); }, 2)) {
            bCancelar = true;
            return std::nullopt;
        }
        if (delDia > tope)
            rechazar(Rechazo{QStringLiteral("El animal tiene otro secado registrado en la fecha seleccionada."),
                             Dialogos::vbOKOnly});
    }
    return std::nullopt;
}

bool revisarProduccion(db::Connection& c, FilaEntrada& f, const EleccionesCaptura& captura, const QString& modulo)
{
    const QString tab = f.tab();
    const auto v = [&](const char* campo) { return f.valorCampo(QString::fromLatin1(campo)); };
    std::optional<Rechazo> r;
    if (tab == QLatin1String("Peso")) {
        r = ReglasProduccion::RevisarKilos(numero(v("Peso")), ReglasProduccion::opcionesPeso());
    } else if (tab == QLatin1String("Lana")) {
        r = ReglasProduccion::RevisarKilos(numero(v("LanaKilos")), ReglasProduccion::opcionesLana());
    } else if (tab == QLatin1String("CondicionCorporal")) {
        r = ReglasProduccion::RevisarCondicion(numero(v("Condicion")));
    } else if (tab == QLatin1String("Destetes")) {
        r = ReglasProduccion::RevisarDestete(c, clave(v("IDAnimal")));
    } else if (tab == QLatin1String("Leche")) {
        if (!captura.faltaLitros.isEmpty() && EsVacio(v("Litros")))
            r = Rechazo{captura.faltaLitros};
        else
            r = ReglasProduccion::RevisarLeche(Val(v("Litros")));
    } else if (tab == QLatin1String("Secado")) {
        r = revisarSecadoCaptura(c, f, captura, modulo);
        if (bCancelar)
            return false;
    } else if (tab == QLatin1String("MedicionUltrasonido")) {
        ReglasProduccion::Ultrasonido u;
        u.fecha = fechaFila(f);
        u.animal = clave(v("IDAnimal"));
        u.areaLomo = Val(v("AreaLomo"));
        u.peso = Val(v("Peso"));
        u.conMuestreador = !EsVacio(v("CodigoTecnicoMuestra"));
        u.conInterpretador = !EsVacio(v("CodigoTecnicoInterpreta"));
        u.nueva = f.esNueva();
        r = ReglasProduccion::RevisarUltrasonido(c, u);
    } else if (tab == QLatin1String("Mastitis")) {
        for (const QString& campo : {QStringLiteral("Izquierdo"), QStringLiteral("Derecho")})
            if (Val(f.valorCampo(campo)) == 0)
                f.setValorCampo(campo, 0);
    } else if (tab == QLatin1String("Ordeno")) {
        f.setValorCampo(QStringLiteral("EsPrimero"), true);
    }
    if (r) {
        rechazar(*r);
        return false;
    }
    return true;
}

void salidaKardex(db::Connection& c, FilaEntrada& f, bool curativa)
{
    // Its item, quantity, account and animal are converted as numbers: a
    // cell that is empty or no number fails there, which ends the save of
    // the row with no supplies exit and no word (the row is still written).
    const QString tratamiento = curativa ? QStringLiteral("IDTratamiento") : QStringLiteral("IDPreventiva");
    for (const QString& campo : {tratamiento, QStringLiteral("Valor"), QStringLiteral("IDListaCuentasKardex"),
                                 QStringLiteral("IDAnimal")})
        if (!EsNumerico(f.valorCampo(campo)))
            return;
    ReglasSanidad::Tratamiento t;
    t.fecha = fechaFila(f);
    t.curativa = curativa;
    t.tratamiento = clave(f.valorCampo(curativa ? QStringLiteral("IDTratamiento") : QStringLiteral("IDPreventiva")));
    t.cuenta = clave(f.valorCampo(QStringLiteral("IDListaCuentasKardex")));
    t.cantidad = Val(f.valorCampo(QStringLiteral("Valor")));
    t.animal = clave(f.valorCampo(QStringLiteral("IDAnimal")));
    // Its answer is not used: a refused exit leaves the treatment written.
    ReglasSanidad::CrearSalidaInsumos(t, CParametrosVarios::GrabarMovimientosKardex(c));
}

int pasoDestete(const VariablesVentanaEntrada::PasosFila& pasos, ReglasProduccion::LecturaDestete l)
{
    switch (l) {
    case ReglasProduccion::LecturaDestete::CondicionMadre:
        return pasos.condicionMadre;
    case ReglasProduccion::LecturaDestete::LecheMadre:
        return pasos.lecheMadre;
    case ReglasProduccion::LecturaDestete::SecadoMadre:
        return pasos.secadoMadre;
    case ReglasProduccion::LecturaDestete::Peso:
        return pasos.destetePeso;
    }
    return 0;
}

ReglasProduccion::Destete desteteDeFila(const FilaEntrada& f)
{
    ReglasProduccion::Destete d;
    d.fecha = fechaFila(f);
    d.animal = entero(f.valorCampo(QStringLiteral("IDAnimal")));
    d.tipo = clave(f.valorCampo(QStringLiteral("idTipoDestete")));
    d.peso = Val(f.valorCampo(QStringLiteral("PesoCria")));
    d.secarMadre = Val(f.valorCampo(QStringLiteral("SecarMadre"))) == 1;
    d.madre = entero(f.valorCampo(QStringLiteral("IDMadre")));
    d.condicionMadre = numero(f.valorCampo(QStringLiteral("CondicionMadre")));
    d.litrosMadre = numero(f.valorCampo(QStringLiteral("LitrosMadre")));
    return d;
}

// `pasos`: the steps the records' reads are told at (none: the caller's);
// `modulo`: the window a record's own trap is told under.
void guardarProduccion(db::Connection& c, FilaEntrada& f, const EleccionesCaptura& captura,
                       const VariablesVentanaEntrada::PasosFila* pasos = nullptr, const QString& modulo = {})
{
    const QString tab = f.tab();
    const QDate fecha = fechaFila(f);
    const long animal = entero(f.valorCampo(QStringLiteral("IDAnimal")));
    if (tab == QLatin1String("Leche") && captura.sumarControlDelDia) {
        // A second recording of the day (found by the step before) replaces
        // the day's row: its tombstone, then a new row with the summed litres
        // and the old first-milking mark, which the grid row takes as its own.
        // The row to take is the one the sum inserted, by its own key.
        const auto nueva = CControlLechero::SumarDelDia(c, qint32(animal), fecha, Val(f.valorCampo(QStringLiteral("Litros"))),
                                                        int(entero(f.valorCampo(QStringLiteral("DiasLactancia")))), true);
        if (!nueva || !f.tomarGuardada(*nueva))
            throw db::Error(3251, QStringLiteral("La fila no puede sumarse al control lechero del día."));
    } else if (tab == QLatin1String("Ordeno")) {
        ReglasProduccion::GuardarPrimerOrdeno(c, animal, fecha);
    } else if (tab == QLatin1String("Secado")) {
        ReglasProduccion::Secado s;
        s.fecha = fecha;
        s.hembra = animal;
        // The recording made from the last production takes 0 days when the
        // row has none; the capture's stores none.
        const QVariant d = f.valorCampo(QStringLiteral("DiasLactancia"));
        if (!EsVacio(d))
            s.diasLactancia = int(entero(d));
        else if (!captura.secadoSinDias)
            s.diasLactancia = 0;
        s.litros = numero(f.valorCampo(QStringLiteral("UltimaProduccion")));
        s.condicion = numero(f.valorCampo(QStringLiteral("CondicionCorporal")));
        if (s.litros && pasos && pasos->controlSecado) {
            // The chute's answer acts on the recording alone: a retry writes
            // it again, going on scores the condition without it, leaving
            // ends the check there. The drying-off is stored in each case.
            const ResultadoPaso r = AtraparErrores(QStringLiteral("ValidaFila"), modulo, [&] {
                db::Transaction t(c.shared_from_this());
                CControlLechero::Agregar(c, qint32(animal), fecha, *s.litros, s.diasLactancia);
                t.commit();
            }, pasos->controlSecado);
            if (r.fin == FinPaso::Salida)
                return;
            s.litros.reset();
        }
        // The chute's answer acts on the score's write alone: a retry writes
        // it again, going on or leaving ends the check without it. A read of
        // the day's score that fails still refuses the row: written unread,
        // it could be a second score of the day.
        ReglasProduccion::Escritura escritura;
        if (pasos && pasos->condicionSecadoEscrita)
            escritura = [&](const std::function<void()>& escribir) {
                AtraparErrores(QStringLiteral("ValidaFila"), modulo, [&] {
                    db::Transaction t(c.shared_from_this());
                    escribir();
                    t.commit();
                }, pasos->condicionSecadoEscrita);
            };
        ReglasProduccion::GuardarSecado(c, s, [pasos] {
            if (pasos)
                enPaso(pasos->condicionSecado);
        }, escritura);
    } else if (tab == QLatin1String("Destetes")) {
        ReglasProduccion::GuardarDesteteMadre(c, desteteDeFila(f), [pasos](ReglasProduccion::LecturaDestete l) {
            if (pasos)
                enPaso(pasoDestete(*pasos, l));
        });
    } else if (tab == QLatin1String("MedicionUltrasonido")) {
        if (const auto peso = numero(f.valorCampo(QStringLiteral("Peso"))))
            ReglasProduccion::GuardarPesoUltrasonido(c, animal, fecha, *peso);
    } else if (tab == QLatin1String("Curativa") || tab == QLatin1String("Preventiva")) {
        salidaKardex(c, f, tab == QLatin1String("Curativa"));
    }
}

}  // namespace

void setGanchoPrueba(std::function<void(const QString&)> g)
{
    gancho() = std::move(g);
}

int ColumnasDeTab(const QString& tab, const FilaEntrada& fila)
{
    // The last column of the tab's empty-cell pass.
    static const std::map<QString, QString> tabla{
        {QStringLiteral("Palpaciones"), QStringLiteral("EstimarPorPalpacion")},
        {QStringLiteral("Partos"), QStringLiteral("IDParto")},
        {QStringLiteral("Castraciones"), QStringLiteral("Nombre")},
        {QStringLiteral("Ordeno"), QStringLiteral("Litros")},
        {QStringLiteral("Leche"), QStringLiteral("Litros")},
        {QStringLiteral("Peso"), QStringLiteral("IDAnimal")},
        {QStringLiteral("Lana"), QStringLiteral("IDAnimal")},
        {QStringLiteral("CondicionCorporal"), QStringLiteral("IDAnimal")},
        {QStringLiteral("MedicionUltrasonido"), QStringLiteral("IDAnimal")},
        {QStringLiteral("Secado"), QStringLiteral("DiasLactancia")},
        {QStringLiteral("Preventiva"), QStringLiteral("IDPreventiva")},
        {QStringLiteral("Curativa"), QStringLiteral("IDTratamiento")},
        {QStringLiteral("Mastitis"), QStringLiteral("Derecho")}};
    if (tab == QLatin1String("Destetes"))
        return DisenosEntrada::columna(tab, Val(fila.valorCampo(QStringLiteral("SecarMadre"))) == 1 ? QStringLiteral("SecarMadre")
                                                                                                    : QStringLiteral("idTipoDestete"));
    const auto it = tabla.find(tab);
    return it == tabla.end() ? -1 : DisenosEntrada::columna(tab, it->second);
}

void ValidaFila(FilaEntrada& fila, VariablesVentanaEntrada& vars, int columnas)
{
    bCancelar = false;
    const QString tab = fila.tab();
    ejecutar(QStringLiteral("ValidaFila"), vars.modulo, [&](db::Connection& c) {
        bool seguir = true;
        ReglasParto::Respuestas respuestas;
        enPaso(vars.pasosFila.revision);
        if (tab == QLatin1String("Partos"))
            revisarParto(c, fila, vars, respuestas);
        else if (tab == QLatin1String("Palpaciones"))
            palpacion(c, fila, vars);
        else if (tab != QLatin1String("Castraciones"))
            seguir = revisarProduccion(c, fila, vars.captura, vars.modulo);
        if (!seguir || bCancelar)
            return;
        if (tab != QLatin1String("Partos"))
            for (int col = 0; col <= columnas && col < fila.columnas(); ++col)
                if (EsVacio(fila.valor(col)) && fila.titulo(col) == QLatin1String("Observaciones"))
                    fila.setValor(col, QStringLiteral("Ninguna"));
        if (!fila.esNueva())
            return;  // a saved row committed again: its companions exist already
        enPaso(vars.pasosFila.guardado);
        if (tab == QLatin1String("Partos")) {
            guardarParto(c, fila, vars, respuestas);
        } else if (tab != QLatin1String("Palpaciones") && tab != QLatin1String("Castraciones")
                   && !(tab == QLatin1String("Leche") && vars.captura.sumarControlDelDia)) {
            guardarProduccion(c, fila, vars.captura, &vars.pasosFila, vars.modulo);
        }
    });
}

void SumarControlDelDia(FilaEntrada& fila, VariablesVentanaEntrada& vars)
{
    if (bCancelar || fila.tab() != QLatin1String("Leche") || !vars.captura.sumarControlDelDia || !fila.esNueva())
        return;
    const QString proc = QStringLiteral("grdDatos_BeforeUpdate");
    // Step 3 looks for the day's stored recording, step 4 sums into it. A
    // look-up that cannot read refuses the row unless a retry reads it:
    // written unmerged, it would be a second recording of the day.
    bool existe = false;
    const qint32 animal = qint32(entero(fila.valorCampo(QStringLiteral("IDAnimal"))));
    const QDate fecha = fechaFila(fila);
    const ResultadoPaso r = AtraparErrores(proc, vars.modulo, [&] {
        existe = CControlLechero::ClaveDelDia(*basFunciones::ConexionFinca(), animal, fecha).has_value();
    }, 3);
    if (!r) {
        if (r.fin == FinPaso::Siguiente)
            Dialogos::MsgBox(QStringLiteral("No se guardó el registro: ") + r.descripcion, Dialogos::vbOKOnly | Dialogos::vbExclamation);
        bCancelar = true;
        return;
    }
    if (existe)
        ejecutar(proc, vars.modulo, [&](db::Connection& c) { guardarProduccion(c, fila, vars.captura); }, 4);
}

bool AntesDeActualizar(FilaEntrada& fila, VariablesVentanaEntrada& vars)
{
    return AntesDeActualizar(fila, vars, OpcionesFila{});
}

bool AntesDeActualizar(FilaEntrada& fila, VariablesVentanaEntrada& vars, const OpcionesFila& opciones)
{
    const QString tab = fila.tab();
    if (tab == QLatin1String("Destetes")) {
        ejecutar(QStringLiteral("grdDatos_BeforeUpdate"), vars.modulo, [&](db::Connection& c) {
            ValidaFila(fila, vars, ColumnasDeTab(tab, fila));
            if (!bCancelar) {
                ReglasProduccion::Destete d = desteteDeFila(fila);
                d.tipoEnFicha = opciones.tipoDesteteEnFicha;
                ReglasProduccion::GuardarDestete(c, d, [&vars](ReglasProduccion::LecturaDestete l) {
                    enPaso(pasoDestete(vars.pasosFila, l));
                });
            }
        }, vars.pasosFila.desteteAnimal);  // the entry grid's weaning steps are its second
    } else {
        const int columnas = ColumnasDeTab(tab, fila);
        if (columnas >= 0)
            ValidaFila(fila, vars, columnas);
        SumarControlDelDia(fila, vars);
    }
    if (bCancelar) {
        bCancelar = false;
        return true;
    }
    // The date offered to the next row, from the tabs whose rows have one.
    const QString fecha = QStringLiteral("Fecha");
    if (fila.columnaDeNombre(fecha) >= 0 || fila.columnaDeCampo(fecha) >= 0)
        if (auto d = Fecha(fila.valorCampo(fecha)))
            vars.dFechaAnterior = *d;
    if (tab == QLatin1String("Destetes") && EsNumerico(fila.valorCampo(QStringLiteral("idTipoDestete"))))
        vars.iTipoDesteteAnterior = int(Val(fila.valorCampo(QStringLiteral("idTipoDestete"))));
    if (tab == QLatin1String("MedicionUltrasonido")) {
        vars.sCodigoTecnicoMuestra = fila.valorCampo(QStringLiteral("CodigoTecnicoMuestra")).toString();
        vars.sCodigoTecnicoInterpreta = fila.valorCampo(QStringLiteral("CodigoTecnicoInterpreta")).toString();
    }
    fila.darFoco();
    return false;
}

}  // namespace GuardarEntrada
