#include "entry/ReglasEntradaSeleccion.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/basDatos.h"
#include "core/basFunciones.h"
#include "records/basDatosRegistros.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Values.h"
#include "entry/DisenosEntrada.h"
#include "entry/ReglasEntradaConsultas.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/ReglasParto.h"
#include "entry/VariablesEntrada.h"
#include "records/UltimoEvento.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ReglasEntradaSeleccion {

using namespace ReglasEntradaUtil;
using EstadoEntrada::bCancelar;
using DisenosEntrada::CampoCria;
using DisenosEntrada::campoCria;

namespace {

const QString kDia = QStringLiteral("substr(Fecha, 1, 10)");

bool en(const QString& tab, const char* clave)
{
    return tab == QLatin1String(clave);
}

// The row being typed was dropped by a re-bind during this pick.
bool g_reenlazada = false;

// The step of the pick's case reached, told to the handler with a failure.
int g_paso = 0;

void paso(int n)
{
    g_paso = n;
}

// The steps of a pick, each under the trap with its number: retry runs
// the failed step again, go on goes to the next step, leave ends the pick.
class Pasos {
public:
    explicit Pasos(const VariablesVentanaEntrada& vars)
        : m_procedimiento(vars.procedimientoSeleccion), m_modulo(vars.modulo)
    {
    }
    // Runs step `n` unless the pick has ended; `f` returns false to end it
    // (a refusal). False once the pick has ended.
    template <class F>
    bool operator()(int n, F&& f)
    {
        if (m_fin)
            return false;
        paso(n);
        bool sigue = true;
        const ResultadoPaso r = AtraparErrores(m_procedimiento, m_modulo, [&] { sigue = f(); }, Trampa(n));
        if (r.fin == FinPaso::Salida || (r && !sigue))
            m_fin = true;
        return !m_fin;
    }
    bool terminada() const { return m_fin; }

private:
    QString m_procedimiento;
    QString m_modulo;
    bool m_fin = false;
};

void reenlazar(FilaEntrada& f)
{
    f.reenlazar();
    g_reenlazada = true;
}

long animalDe(const FilaEntrada& f)
{
    return long(std::llround(Val(f.valorCampo(QStringLiteral("IDAnimal")))));
}

std::optional<QDate> fechaDe(const FilaEntrada& f)
{
    return Fecha(f.valorCampo(QStringLiteral("Fecha")));
}

// The first row of a query, its first `n` fields; nullopt when none.
std::optional<QVariantList> primera(const QString& sql, const QVariantList& p, int n)
{
    db::Statement st = basFunciones::ConexionFinca()->prepare(sql);
    st.bindAll(p);
    if (!st.next())
        return std::nullopt;
    QVariantList fila;
    for (int i = 0; i < n; ++i)
        fila << st.value(i);
    return fila;
}

bool existe(const QString& sql, const QVariantList& p)
{
    return primera(sql, p, 1).has_value();
}

void aviso(const QString& texto, int estilo = Dialogos::vbOKOnly | Dialogos::vbInformation, const QString& titulo = {})
{
    Dialogos::MsgBox(texto, estilo, titulo);
}

bool si(const QString& pregunta)
{
    return Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) == Dialogos::vbYes;
}

QString n(qint64 v)
{
    return QString::number(v);
}

// The female's latest service after `desde` (all of them when it is the
// zero date); the zero date when none.
QDate ultimoServicio(long animal, const QDate& desde, bool conHoraDelDia = false)
{
    UltimoEvento::Periodo periodo = UltimoEvento::Periodo::Todo();
    if (!EsFechaCero(desde))
        periodo.DespuesDelDia(desde);
    const auto s = UltimoEvento::UltimoServicio(*basFunciones::ConexionFinca(), qint32(animal), periodo);
    if (s)
        return s.fecha;
    // A service stored with a time of day lies after the start of its day:
    // on the calving day itself it comes after the calving.
    if (conHoraDelDia && !EsFechaCero(desde)
        && existe(QStringLiteral("SELECT 1 FROM CaloresServicios WHERE IDAnimal = ? AND EsServicio <> 0 AND Fecha >= ? "
                                 "AND Fecha < ? AND time(Fecha) > '00:00:00'"),
                  {qlonglong(animal), db::dateText(desde), db::dateText(desde.addDays(1))}))
        return desde;
    return FechaCero();
}

// The date and number of the animal's latest dated calving row; nullopt
// when she has none.
std::optional<std::pair<QDate, int>> ultimoParto(long animal)
{
    const auto p = UltimoEvento::UltimoParto(*basFunciones::ConexionFinca(), qint32(animal), UltimoEvento::Periodo::Todo());
    if (!p)
        return std::nullopt;
    return std::make_pair(p.fecha, int(p.numero));
}

// The latest pregnancy check in the period: its day and gestation days.
std::optional<std::pair<QDate, int>> ultimaRevision(long animal, const UltimoEvento::Periodo& periodo)
{
    auto c = basFunciones::ConexionFinca();
    const auto r = UltimoEvento::UltimaRevision(*c, qint32(animal), periodo);
    if (!r)
        return std::nullopt;
    const QVariant dias = c->scalar(QStringLiteral("SELECT DiasGestacion FROM Palpaciones WHERE rowid = ?"), {r.fila});
    return std::make_pair(r.fecha, int(Val(dias)));
}

// ---- Palpaciones ---------------------------------------------------------------------------

// The expected calving of a female `dias` pregnant on `fecha`: none for 0
// days or when the farm has no gestation length (never the zero date).
QVariant fechaEsperada(const QDate& fecha, int dias, const VariablesVentanaEntrada& vars)
{
    if (dias <= 0)
        return {};
    // A capture window's failure is told under its own name; the entry
    // grid's under the look-up's own spelling.
    const QDate d = vars.modulo == QLatin1String("frmDatos")
                        ? ReglasEntradaConsultas::CalculaFechaParto(fecha, dias)
                        : ReglasEntradaConsultas::CalculaFechaParto(fecha, dias, vars.modulo);
    return EsFechaCero(d) ? QVariant() : QVariant(d);
}

void palpacionHembra(FilaEntrada& f, VariablesVentanaEntrada& vars)
{
    const long a = animalDe(f);
    const auto d = fechaDe(f);
    Pasos pasos(vars);
    // Where the row check refuses a second check of the day, the pick lets it
    // by: without that first test its steps count from the date's.
    const bool conDuplicado = vars.opcionesPalpacion.palpacionEnLaFecha.isEmpty();
    const int menos = conDuplicado ? 0 : 1;
    pasos(1, [&] {
        if (d && conDuplicado
            && existe(QStringLiteral("SELECT 1 FROM Palpaciones WHERE IDAnimal = ? AND %1 = ?").arg(kDia),
                      {qlonglong(a), db::dateText(*d)})) {
            aviso(QStringLiteral("Ya existe una palpación registrada en esta fecha."),
                  Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Palpaciones"));
            f.setColumnaActual(f.columna(QStringLiteral("IDAnimal")));
            bCancelar = true;
            return false;
        }
        return true;
    });
    pasos(2 - menos, [&] {
        if (d)
            return true;
        aviso(QStringLiteral("Debe capturar la fecha."));
        bCancelar = true;
        return false;
    });
    pasos(3 - menos, [&] {
        // Gestation counted from the latest service since her last dated calving.
        const auto parto = UltimoEvento::UltimoParto(*basFunciones::ConexionFinca(), qint32(a), UltimoEvento::Periodo::Todo(),
                                                     UltimoEvento::Partos::Numerados);
        const QDate servicio = ultimoServicio(a, parto ? parto.fecha : FechaCero(),
                                              vars.opcionesPalpacion.servicioConHoraDelDiaDelParto);
        if (!EsFechaCero(servicio)) {
            const int dias = Dias(servicio, *d);
            f.setValorCampo(QStringLiteral("DiasGestacion"), dias);
            f.setValorCampo(QStringLiteral("EstimarPorPalpacion"), 0);
            f.setValorCampo(QStringLiteral("FechaPartoEsperado"), fechaEsperada(*d, dias, vars));
        } else {
            f.setValorCampo(QStringLiteral("DiasGestacion"), 0);
        }
        return true;
    });
    if (pasos.terminada())
        return;

    // Was she found pregnant since her latest calving? A read that failed
    // counts as none found: another female's days must not stand.
    QDate fechaParto = FechaCero();
    pasos(4 - menos, [&] {
        const auto ultimo = ultimoParto(a);
        fechaParto = ultimo ? ultimo->first : FechaCero();
        return true;
    });
    if (pasos.terminada())
        return;
    const bool conParto = !EsFechaCero(fechaParto);
    std::optional<std::pair<QDate, int>> revision;
    vars.DiasGestacion = 0;
    pasos(5 - menos, [&] {
        UltimoEvento::Periodo desdeElParto = UltimoEvento::Periodo::Todo();
        if (conParto)
            desdeElParto.DesdeElDia(fechaParto);
        revision = ultimaRevision(a, desdeElParto);
        vars.DiasGestacion = revision ? revision->second : 0;
        return true;
    });
    if (pasos.terminada())
        return;
    if (vars.DiasGestacion == 0) {
        pasos(6 - menos, [&] {
            const QDate servido = ultimoServicio(a, fechaParto, vars.opcionesPalpacion.servicioConHoraDelDiaDelParto);
            if (!EsFechaCero(servido) && conParto) {
                aviso(QStringLiteral("Han trascurrido ") + n(Dias(fechaParto, *d)) + QStringLiteral(" días desde el último parto y ")
                      + n(Dias(servido, *d)) + QStringLiteral(" días desde el último servicio"));
                f.darFoco();
            }
            return true;
        });
        return;
    }
    pasos(7 - menos, [&] {
        const int gestacion = Dias(revision->first, *d) + vars.DiasGestacion;
        if (si(QStringLiteral("La Hembra debe tener ") + n(gestacion)
               + QStringLiteral(" días de gestación. Desea registar una Reabsorción embrionaria?"))) {
            basDatos::CreaReabsorcionEmbrionaria(a, vars.DiasGestacion, *d, vars.modulo);
            f.darFoco();
        }
        return true;
    });
}

void palpacionMetodo(FilaEntrada& f, const VariablesVentanaEntrada& vars)
{
    const auto d = fechaDe(f);
    const long a = animalDe(f);
    const QVariant metodo = f.valorCampo(QStringLiteral("EstimarPorPalpacion"));
    Pasos pasos(vars);
    pasos(1, [&] {
        f.setValorCampo(QStringLiteral("FechaPartoEsperado"), QVariant());
        return !EsVacio(metodo);
    });
    if (Val(metodo) == 0) {
        pasos(2, [&] {
            const QDate servicio = ultimoServicio(a, FechaCero());
            if (EsFechaCero(servicio) || !d) {
                f.setValorCampo(QStringLiteral("DiasGestacion"), 0);
                return true;
            }
            const int dias = Dias(servicio, *d);
            f.setValorCampo(QStringLiteral("DiasGestacion"), dias);
            f.setValorCampo(QStringLiteral("FechaPartoEsperado"), fechaEsperada(*d, dias, vars));
            return true;
        });
    } else if (Val(metodo) == -1) {
        pasos(3, [&] {
            if (EsVacio(f.valorCampo(QStringLiteral("DiasGestacion")))) {
                aviso(QStringLiteral("Debe capturar los dias estimados de gestación."));
                f.setValorCampo(QStringLiteral("FechaPartoEsperado"), QString());
                f.setValorCampo(QStringLiteral("EstimarPorPalpacion"), QString());
                return false;
            }
            const double dias = Val(f.valorCampo(QStringLiteral("DiasGestacion")));
            // The days reach the lambing date as a 16-bit whole number, halves to the even one.
            const double enteros = std::nearbyint(dias);
            if (enteros > std::numeric_limits<qint16>::max())
                throw db::Error(ControlErrores::Err::Desbordamiento, QStringLiteral("Desbordamiento"));
            if (dias > 0 && d)
                f.setValorCampo(QStringLiteral("FechaPartoEsperado"), fechaEsperada(*d, int(enteros), vars));
            else
                f.setValorCampo(QStringLiteral("FechaPartoEsperado"), QVariant());
            return true;
        });
    }
}

// ---- Partos ----------------------------------------------------------------------------------

void partoMadre(FilaEntrada& f, const VariablesVentanaEntrada& vars)
{
    const long a = animalDe(f);
    const auto d = fechaDe(f);
    if (!d) {
        // Every check below counts from the birth's date.
        aviso(QStringLiteral("Debe capturar la fecha."));
        bCancelar = true;
        return;
    }
    Pasos pasos(vars);
    const ReglasParto::Opciones::Pasos& numeros = vars.opcionesParto.pasos;
    QDate fechaParto = FechaCero();
    pasos(numeros.partos, [&] {
        const auto ultimo = ultimoParto(a);
        fechaParto = ultimo ? ultimo->first : FechaCero();
        return true;
    });
    if (pasos.terminada())
        return;
    const bool conParto = !EsFechaCero(fechaParto);
    if (conParto && *d == fechaParto) {
        pasos(numeros.mismoDia, [&] {
            aviso(QStringLiteral("Ya existe un parto registrado en esta fecha."), Dialogos::vbOKOnly | Dialogos::vbExclamation,
                  QStringLiteral("Partos"));
            f.setColumnaActual(1);  // column 1 in either layout: the dam in the grid, the chip at the chute
            bCancelar = true;
            return false;
        });
        return;
    }
    if (conParto && *d < fechaParto) {
        pasos(numeros.posterior, [&] {
            aviso(QStringLiteral("Existe un parto registrado posterior a la fecha. Es recomendable verificar y/o redigitar."),
                  Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Partos"));
            f.setColumnaActual(1);
            bCancelar = true;
            return false;
        });
        return;
    }
    // The later date's parts are trapped one by one: a retry of a failed
    // look-up does not ask the interval question again.
    bool desbloquearTipo = false;
    pasos(numeros.intervalo, [&] {
        if (conParto && Dias(fechaParto, *d) < vars.opcionesParto.intervaloMinimo) {
            if (Dialogos::MsgBox(vars.opcionesParto.intervaloCorto, Dialogos::vbOKCancel, QStringLiteral("Partos"))
                == Dialogos::vbCancel) {
                bCancelar = true;
                return false;
            }
            desbloquearTipo = true;
        }
        return true;
    });
    pasos(numeros.numero, [&] {
        // The number the save gives the row (a mother without any calving
        // row gets her first calving).
        EstadoEntrada::iNumeroParto = qint16(ReglasParto::NumeroParto(*basFunciones::ConexionFinca(), a, vars.opcionesParto));
        return true;
    });
    std::optional<QVariantList> transferencia;
    pasos(numeros.transferencias, [&] {
        // An embryo carried since her last calving names the first offspring.
        // Its text never goes to the offspring's number cell: a birth that
        // makes no animal (an abortion, a kind without young) would keep it
        // as the calving's offspring number.
        transferencia = primera(
            QStringLiteral("SELECT IDCria FROM TransferenciaEmbriones WHERE IDAnimal = ?%1 ORDER BY Fecha DESC")
                .arg(conParto ? QStringLiteral(" AND %1 >= ?").arg(kDia) : QString()),
            conParto ? QVariantList{qlonglong(a), db::dateText(fechaParto)} : QVariantList{qlonglong(a)}, 1);
        return true;
    });
    pasos(numeros.cria, [&] {
        if (transferencia)
            f.setValorCampo(campoCria(CampoCria::Nombre, 1), transferencia->at(0).toString());
        if (desbloquearTipo)
            f.setBloqueadaCampo(QStringLiteral("IDObservacion"), false);
        return true;
    });
}

void partoTipo(FilaEntrada& f, VariablesVentanaEntrada& vars)
{
    const QVariant valorTipo = f.valorCampo(QStringLiteral("IDObservacion"));
    if (EsVacio(valorTipo))
        return;
    const int tipo = int(Val(valorTipo));
    const long a = animalDe(f);
    const QDate d = fechaDe(f).value_or(FechaCero());
    IDialogosParto* dialogos = f.dialogosParto();
    Pasos pasos(vars);
    const ReglasParto::Opciones::Pasos& numeros = vars.opcionesParto.pasos;

    if (tipo == 4) {
        // A check that cannot be read and is gone past proposes no age.
        vars.iEdadFeto = 0;
        std::optional<std::pair<QDate, int>> revision;
        pasos(numeros.revision, [&] {
            revision = ultimaRevision(a, UltimoEvento::Periodo::Todo());
            return true;
        });
        QString mensaje = QStringLiteral("Introduzca la edad del feto.");
        pasos(numeros.edad, [&] {
            if (revision) {
                vars.iEdadFeto = Dias(revision->first, d) + revision->second;
                mensaje = QStringLiteral("La edad calculada del feto es ") + n(vars.iEdadFeto) + QStringLiteral(". ") + mensaje;
            }
            return true;
        });
        if (pasos.terminada() || !dialogos)
            return;
        IDialogosParto::Aborto datos{vars.iEdadFeto, QString()};
        bool mostrado = false;
        pasos(4, [&] {
            vars.bDialogoAbierto = true;
            datos = dialogos->DatosAborto(mensaje, vars.iEdadFeto);
            mostrado = true;
            return true;
        });
        pasos(5, [&] {
            if (mostrado) {
                vars.iEdadFeto = datos.edadFeto;
                vars.sObservacionesAborto = datos.observaciones;
            }
            return true;
        });
        vars.bDialogoAbierto = false;
        return;
    }

    const int hijos = std::min(ReglasParto::CriasDelTipo(tipo), DisenosEntrada::kMaxCrias);
    if (hijos == 0 || !dialogos)
        return;
    QString nombreMadre;
    pasos(2, [&] {
        nombreMadre = f.textoDeLista(f.columna(QStringLiteral("IDAnimal")), f.valorCampo(QStringLiteral("IDAnimal")));
        return true;
    });
    std::optional<std::vector<CriaDetalle>> crias;
    bool mostrado = false;
    pasos(5, [&] {
        vars.bDialogoAbierto = true;
        crias = dialogos->DetalleParto(nombreMadre, EstadoEntrada::iNumeroParto, hijos);
        vars.bDialogoAbierto = false;
        mostrado = true;
        return true;
    });
    if (!mostrado)
        return;
    if (!crias) {
        pasos(numeros.sinAceptar, [&] {
            vars.estadosCrias.reset();
            f.setValorCampo(QStringLiteral("IDObservacion"), QVariant());  // closed without accepting: the type is undone
            return true;
        });
        return;
    }
    pasos(6, [&] {
        // A weight is read whole: "3x5" is no weight of 3, "abc" none of 0.
        for (int i = 0; i < hijos && i < int(crias->size()); ++i) {
            // Blanks around go; a tab or a no-break space is typed text.
            const QString peso = basFunciones::Trim((*crias)[size_t(i)].peso);
            if (!peso.isEmpty() && !EsNumerico(peso)) {
                aviso(QStringLiteral("Debe capturar un dato numérico"));
                vars.estadosCrias.reset();
                f.setValorCampo(QStringLiteral("IDObservacion"), QVariant());
                return false;
            }
        }
        VariablesVentanaEntrada::EstadosCrias estados{a, d, tipo, {}};
        for (int i = 0; i < hijos && i < int(crias->size()); ++i) {
            const CriaDetalle& c = (*crias)[size_t(i)];
            estados.estados.push_back(c.estado);
            f.setValorCampo(campoCria(CampoCria::Nombre, i + 1), c.nombre);
            f.setValorCampo(campoCria(CampoCria::Sexo, i + 1), c.estado);
            const QString peso = basFunciones::Trim(c.peso);
            f.setValorCampo(campoCria(CampoCria::Peso, i + 1), peso.isEmpty() ? QVariant(0) : QVariant(Val(peso)));
        }
        vars.estadosCrias = estados;
        return true;
    });
}

// ---- Production --------------------------------------------------------------------------

void destete(FilaEntrada& f, int columna, const VariablesVentanaEntrada& vars)
{
    const QString secar = QStringLiteral("SecarMadre"), condicion = QStringLiteral("CondicionMadre"),
                  litros = QStringLiteral("LitrosMadre"), idMadre = QStringLiteral("IDMadre");
    Pasos pasos(vars);
    if (f.esColumna(columna, QStringLiteral("IDAnimal"))) {
        // A mother that cannot be read and is gone past counts as none.
        std::optional<QVariantList> madre;
        pasos(1, [&] {
            madre = primera(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"), {qlonglong(animalDe(f))}, 1);
            return true;
        });
        pasos(2, [&] {
            if (madre && !EsVacio(madre->at(0)) && Val(madre->at(0)) != 0)
                return true;
            for (const QString& c : {secar, condicion, litros})
                f.setBloqueadaCampo(c, true);
            f.setValorCampo(idMadre, QVariant());
            return false;
        });
        pasos(3, [&] {
            f.setBloqueadaCampo(secar, false);
            f.setBloqueadaCampo(condicion, true);
            f.setBloqueadaCampo(litros, true);
            f.setValorCampo(secar, 0);
            f.setValorCampo(idMadre, qlonglong(std::llround(Val(madre->at(0)))));
            return true;
        });
    } else if (f.esColumna(columna, secar)) {
        pasos(1, [&] {
            if (Val(f.valorCampo(secar)) != 0)
                return true;
            for (const QString& c : {condicion, litros}) {
                f.setValorCampo(c, QVariant());
                f.setBloqueadaCampo(c, true);
            }
            return false;
        });
        pasos(2, [&] {
            f.setBloqueadaCampo(condicion, false);
            f.setBloqueadaCampo(litros, false);
            return true;
        });
    }
}

// The row's date, step 1 of the milk picks: none warns and, when `cancelar`,
// refuses the choice.
std::optional<QDate> fechaPedida(Pasos& pasos, const FilaEntrada& f, const QString& mensaje, bool cancelar)
{
    std::optional<QDate> d;
    pasos(1, [&] {
        d = fechaDe(f);
        if (d)
            return true;
        aviso(mensaje);
        if (cancelar)
            bCancelar = true;
        return false;
    });
    return pasos.terminada() ? std::nullopt : d;
}

// A failed lactation look-up is told under the window that asked.
ReglasEntradaConsultas::NombreConsulta consultaDe(const VariablesVentanaEntrada& vars)
{
    return {QStringLiteral("FechaControlLechero"), vars.modulo};
}

void primerOrdeno(FilaEntrada& f, const VariablesVentanaEntrada& vars)
{
    Pasos pasos(vars);
    const auto d = fechaPedida(pasos, f, QStringLiteral("Debe capturar primero la fecha del Primer ordeño"), true);
    if (!d)
        return;
    const long a = animalDe(f);
    pasos(2, [&] {
        if (existe(QStringLiteral("SELECT 1 FROM ControlLechero WHERE IDAnimal = ? AND IFNULL(EsPrimero, 0) <> 0 AND %1 >= ?")
                       .arg(kDia),
                   {qlonglong(a), db::dateText(*d)}))
            bCancelar = !si(QStringLiteral("Ya existe un registro de Primer ordeño en una fecha posterior. Desea continuar?"));
        return true;
    });
    // Same lactation: a first milking less than 150 days before the row's
    // date, or after it. One that cannot be read counts as none.
    bool mismaLactancia = false;
    pasos(3, [&] {
        mismaLactancia = existe(QStringLiteral("SELECT 1 FROM ControlLechero WHERE IDAnimal = ? AND IFNULL(EsPrimero, 0) <> 0 "
                                               "AND %1 > ?")
                                    .arg(kDia),
                                {qlonglong(a), db::dateText(d->addDays(-150))});
        return true;
    });
    if (!mismaLactancia)
        return;
    pasos(4, [&] {
        bCancelar = !si(QStringLiteral("¡Error al Digitar! El animal ya tiene registro de Primer ordeño para esta lactancia. "
                                       "Desea continuar?"));
        return true;
    });
}

void controlLechero(FilaEntrada& f, VariablesVentanaEntrada& vars)
{
    Pasos pasos(vars);
    const auto d = fechaPedida(pasos, f, QStringLiteral("Debe capturar la fecha del control."), true);
    if (!d)
        return;
    const long a = animalDe(f);
    const EleccionesCaptura& captura = vars.captura;
    pasos(2, [&] {
        if (captura.sumarControlDelDia
            || !existe(QStringLiteral("SELECT 1 FROM ControlLechero WHERE IDAnimal = ? AND %1 = ?").arg(kDia),
                       {qlonglong(a), db::dateText(*d)}))
            return true;
        aviso(QStringLiteral("Ya existe un control lechero registrado en esta fecha."),
              Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Control Lechero"));
        f.setColumnaActual(f.columna(QStringLiteral("IDAnimal")));
        bCancelar = true;
        return false;
    });
    QString avisoTexto;
    QDate parto = FechaCero();
    pasos(3, [&] {
        parto = basDatos::FechaUltimoParto(a, *d);
        return true;
    });
    pasos(4, [&] {
        const QDate ultimo = ReglasEntradaConsultas::FechaControlLechero(a, parto, 2, consultaDe(vars));
        // No recording since the calving: nothing to show rather than the zero date.
        f.setValorCampo(QStringLiteral("FechaUltimoOrdeno"), EsFechaCero(ultimo) ? QVariant() : QVariant(FormatoDiaMes(ultimo)));
        f.setValorCampo(QStringLiteral("LitrosUltimoOrdeno"), EstadoEntrada::numLitrosControl);
        return true;
    });

    // Kept in locals: drawing the row's computed cells reuses the window's
    // copies, and a failed read must not leave another female's dates.
    QDate primerOrdeno = FechaCero(), ultimoControl = FechaCero();
    pasos(5, [&] {
        primerOrdeno = ReglasEntradaConsultas::FechaControlLechero(a, parto, 1, consultaDe(vars));
        ultimoControl = ReglasEntradaConsultas::FechaControlLechero(a, parto, 2, consultaDe(vars));
        vars.FechaOrdeno = primerOrdeno;
        vars.FechaUltimoControl = ultimoControl;
        return true;
    });
    if (pasos.terminada())
        return;

    if (EsFechaCero(primerOrdeno)) {
        const int campoPrimero = f.columnaDeCampo(QStringLiteral("EsPrimero"));
        const int colPrimero = campoPrimero >= 0 ? campoPrimero : 8;
        pasos(7, [&] {
            if (captura.descartarSinPrimerOrdeno) {
                aviso(QStringLiteral("Debe registrar el primer ordeño para continuar."));
                reenlazar(f);
                f.darFoco();
                return false;
            }
            if (si(QStringLiteral("Esta hembra no tiene primer ordeño.\r\n¿Desea que éste sea el primer ordeño de esta hembra?"))) {
                f.setValorCampo(QStringLiteral("DiasLactancia"), 0);
                f.setValorCampo(QStringLiteral("DiasUltimoControl"), 0);
                f.setValorCampo(QStringLiteral("FechaUltimoOrdeno"), FormatoDiaMes(*d));
                f.setValorCampo(QStringLiteral("LitrosUltimoOrdeno"), 0);
                f.setValor(colPrimero, true);
            } else {
                reenlazar(f);
            }
            return false;
        });
        return;
    }
    pasos(6, [&] {
        if (!EsFechaCero(ultimoControl))
            f.setValorCampo(QStringLiteral("DiasUltimoControl"), Dias(ultimoControl, *d));
        if (EsFechaCero(parto)) {
            avisoTexto += QStringLiteral(" No existen partos registrados para este animal antes de la fecha dada.");
            bCancelar = true;
            f.setValorCampo(QStringLiteral("DiasLactancia"), 0);
            return true;
        }
        // Days in milk count from the first milking, not from the calving.
        f.setValorCampo(QStringLiteral("DiasLactancia"), Dias(primerOrdeno, *d));
        if (EsFechaCero(ultimoControl))
            return true;
        QString pregunta;
        if (captura.preguntarSoloAntes ? *d < ultimoControl : *d <= ultimoControl)
            pregunta = QStringLiteral("Existe por lo menos un control posterior al que se captura, el ")
                + FormatoMedio(ultimoControl) + QStringLiteral(". Desea continuar ?.");
        else if (Dias(ultimoControl, *d) > 60)
            pregunta = QStringLiteral("Han pasado más de 60 días desde el último control lechero (")
                + n(Dias(ultimoControl, *d)) + QStringLiteral("). La producción de leche será subestimada. Desea continuar ?.");
        if (pregunta.isEmpty())
            return true;
        const bool seguir = si(pregunta);
        if (!seguir)
            reenlazar(f);
        f.darFoco();
        return seguir;
    });
    pasos(8, [&] {
        if (!avisoTexto.isEmpty()) {
            aviso(avisoTexto);
            f.darFoco();
            reenlazar(f);
        }
        return true;
    });
}

void secado(FilaEntrada& f, VariablesVentanaEntrada& vars)
{
    Pasos pasos(vars);
    const auto d = fechaPedida(pasos, f, QStringLiteral("Debe capturar la fecha."), false);  // the choice stands
    if (!d)
        return;
    const long a = animalDe(f);
    pasos(vars.captura.pasoSecadoPosterior, [&] {
        if (!existe(QStringLiteral("SELECT 1 FROM Secado WHERE IDAnimal = ? AND %1 >= ?").arg(kDia),
                    {qlonglong(a), db::dateText(*d)}))
            return true;
        aviso(QStringLiteral("Existe un registro de secado posterior a la fecha capturada."));
        bCancelar = true;
        f.darFoco();
        return false;
    });
    // A first milking that cannot be read counts as none, not as the last female's.
    QDate ordeno = FechaCero();
    pasos(vars.captura.pasoLactanciaSecado, [&] {
        const QDate parto = basDatos::FechaUltimoParto(a, *d);
        ordeno = ReglasEntradaConsultas::FechaControlLechero(a, parto, 1, consultaDe(vars));
        vars.FechaOrdeno = ordeno;
        return true;
    });
    pasos(4, [&] {
        if (!EsFechaCero(ordeno)) {
            f.setValorCampo(QStringLiteral("DiasLactancia"), Dias(ordeno, *d));
        } else if (vars.captura.avisarSinControles) {
            // A re-pick must not keep the previous female's days.
            f.setValorCampo(QStringLiteral("DiasLactancia"), QVariant());
            aviso(QStringLiteral("Este animal no tiene controles lecheros"), Dialogos::vbOKOnly);
        }
        return true;
    });
}

// One weighing or one wool record per animal and day.
void unoPorDia(FilaEntrada& f, const VariablesVentanaEntrada& vars, const QString& tabla, const QString& mensaje)
{
    const auto d = fechaDe(f);
    if (!d)
        return;  // no date, nothing to compare with; the row check asks for it
    Pasos pasos(vars);
    bool hay = false;  // one that cannot be read counts as none
    pasos(1, [&] {
        hay = existe(QStringLiteral("SELECT 1 FROM %1 WHERE IDAnimal = ? AND %2 = ?").arg(tabla, kDia),
                     {qlonglong(animalDe(f)), db::dateText(*d)});
        return true;
    });
    if (!hay)
        return;
    pasos(2, [&] {
        aviso(mensaje, Dialogos::vbOKOnly | Dialogos::vbCritical);
        bCancelar = true;
        return true;
    });
}

void seleccion(FilaEntrada& f, VariablesVentanaEntrada& vars, int col)
{
    const QString tab = f.tab();
    const bool animal = f.esColumna(col, QStringLiteral("IDAnimal"));
    if (en(tab, "Palpaciones")) {
        if (animal)
            palpacionHembra(f, vars);
        else if (f.esColumna(col, QStringLiteral("EstimarPorPalpacion")))
            palpacionMetodo(f, vars);
    } else if (en(tab, "Partos")) {
        if (animal)
            partoMadre(f, vars);
        else if (f.esColumna(col, QStringLiteral("IDObservacion")))
            partoTipo(f, vars);
    } else if (en(tab, "Destetes")) {
        destete(f, col, vars);
    } else if (!animal) {
        return;
    } else if (en(tab, "Ordeno")) {
        primerOrdeno(f, vars);
    } else if (en(tab, "Leche")) {
        controlLechero(f, vars);
    } else if (en(tab, "Secado")) {
        secado(f, vars);
    } else if (en(tab, "Peso")) {
        unoPorDia(f, vars, QStringLiteral("Pesajes"), QStringLiteral("Ya existe un pesaje para el animal en la fecha seleccionada"));
    } else if (en(tab, "Lana")) {
        unoPorDia(f, vars, QStringLiteral("Lana"),
                  QStringLiteral("Ya se habia registrado la lana para el animal en la fecha seleccionada"));
    }
}

}  // namespace

void ComboSelect(FilaEntrada& fila, VariablesVentanaEntrada& vars, int columna)
{
    bCancelar = false;
    basEntrada::ComboSeleccionado = true;
    g_reenlazada = false;
    g_paso = 0;
    // The handler hears the step the failure came at.
    Trampa trampa;
    trampa.antes = [&trampa](const db::Error&) { trampa.paso = g_paso; };
    AtraparErrores(vars.procedimientoSeleccion, vars.modulo, [&] { seleccion(fila, vars, columna); }, trampa);
    vars.bDialogoAbierto = false;
    if (g_reenlazada) {
        // No cell update follows a dropped row: nothing may linger for the next one.
        bCancelar = false;
        basEntrada::ComboSeleccionado = false;
    }
}

}  // namespace ReglasEntradaSeleccion
