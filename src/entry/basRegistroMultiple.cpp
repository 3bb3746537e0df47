#include "entry/basRegistroMultiple.h"

#include "core/LectorNumero.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "entry/ReglasEntradaConsultas.h"
#include "entry/ReglasEntradaUtil.h"
#include "core/basFuncionesConsultas.h"
#include "records/CAnimal.h"
#include "entry/ReglasPalpacion.h"
#include "entry/ReglasEntradaFila.h"
#include "core/CLoginInterno.h"
#include "core/basLoginInterno.h"
#include "records/CCalorServicio.h"
#include "records/CPalpacion.h"
#include "records/CParto.h"
#include "records/CControlLechero.h"
#include "records/CCurativa.h"
#include "records/CListaDiagnosticos.h"
#include "records/CPreventivaAplicada.h"
#include "records/CDestete.h"
#include "records/CGrupoAnimal.h"
#include "records/CPastoreo.h"
#include "records/CSalidaAnimal.h"
#include "records/CCondicionCorporal.h"
#include "records/CPesaje.h"
#include "records/CSecado.h"
#include "records/basDatosRegistros.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using registromultiple::Marco;
using registromultiple::MarcosRegistro;
using registromultiple::Precarga;
namespace util = ReglasEntradaUtil;

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

// A day as the event tables store it: the first ten characters of Fecha.
const QString kDia = QStringLiteral("substr(Fecha, 1, 10)");

}  // namespace

basRegistroMultiple::basRegistroMultiple(std::shared_ptr<db::Connection> conexion) : m_conexion(std::move(conexion)) {}

void basRegistroMultiple::agregar(const QString& linea)
{
    MensajesValidacion += linea + kFinLinea;
}

// ---- Save driver --------------------------------------------------------------------------

bool basRegistroMultiple::GrabarRegistro(MarcosRegistro& m)
{
    if (!ValidarRegistro(NombreAnimalActual, IDAnimalActual, m))
        return false;
    m_fallaAvisada = false;
    // A write that fails goes to the central handler under the write run's
    // trap. The reading's writes are one transaction and spend the records
    // the checks built (a retry would write it without its service), so any
    // answer leaves with nothing written and no saved line. A failure already
    // told in its own box (the service's) is not told again.
    Trampa trampa;
    trampa.unaVez = true;
    trampa.antes = [this, &trampa](const db::Error&) {
        if (m_fallaAvisada)
            throw;
        // The step told is how far the writes got.
        trampa.paso = PasoActual;
    };
    bool escrito = false;
    try {
        escrito = AtraparErrores(QStringLiteral("RegistrarLectura"), QStringLiteral("frmDatosGeneral"), [&] {
            db::Transaction t(m_conexion);
            RegistrarLectura(IDAnimalActual, NombreAnimalActual, m);
            t.commit();
        }, trampa);
    } catch (const std::exception&) {
        escrito = false;
    }
    m_fallaAvisada = false;
    if (!escrito) {
        lblGrabar.clear();
        return false;
    }
    lblGrabar = QStringLiteral("El animal ") + NombreAnimalActual + QStringLiteral(" fue grabado correctamente");
    RegistroPendiente = false;
    // The window selects "(Nuevo)" (no look-up) on the keyboard window.
    if (!ModoMicrochip)
        IDAnimalActual = 0;
    LimpiarTrasGrabar(m);
    return true;
}

bool basRegistroMultiple::ValidarRegistro(const QString& nombre, qint32 idAnimal, MarcosRegistro& m)
{
    bool resultado = true;
    m_loginRechazado.reset();
    if (idAnimal < 1) {
        agregar(QStringLiteral("Debe seleccionar un animal para poder grabar."));
        resultado = false;
    } else {
        if (m.fecha > Reloj::Hoy()) {
            agregar(QStringLiteral("La fecha no puede ser posterior a la fecha actual"));
            resultado = false;
        }
        for (int i = 0; i < registromultiple::kMarcos; ++i) {
            const auto marco = static_cast<Marco>(i);
            if (m.activo(marco) && !validarMarco(marco, nombre, idAnimal, m))
                resultado = false;
        }
    }
    if (MensajesValidacion.isEmpty())
        return resultado;
    const QString texto = QStringLiteral("Errores al grabar el animal ") + nombre.toUpper() + kFinLinea + kFinLinea
                          + MensajesValidacion;
    MensajesValidacion.clear();
    lblGrabar.clear();
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly);
    return false;
}

bool basRegistroMultiple::validarMarco(Marco marco, const QString& nombre, qint32 idAnimal, MarcosRegistro& m)
{
    static const std::map<Marco, const char*> kChequeos{
        {Marco::Potrero, "ValidarPotrero"},
        {Marco::CambioGrupo, "ValidarCambioGrupo"},
        {Marco::Salida, "ValidarSalida"},
        {Marco::CaloresServicios, "ValidarCaloresServicios"},
        {Marco::Palpacion, "ValidarPalpacion"},
        {Marco::Parto, "ValidarParto"},
        {Marco::ControlLechero, "ValidarControlLechero"},
        {Marco::Secado, "ValidarSecado"},
        {Marco::ControlPeso, "ValidarControlPeso"},
        {Marco::CondicionCorporal, "ValidarCondicionCorporal"},
        {Marco::Destete, "ValidarDestete"},
        {Marco::Preventiva, "ValidarPreventiva"},
        {Marco::Curativa, "ValidarCurativa"}};
    const auto nombreChequeo = kChequeos.find(marco);
    const QString proc =
        nombreChequeo == kChequeos.end() ? QStringLiteral("ValidarRegistro") : QString::fromLatin1(nombreChequeo->second);
    // A frame's check that fails goes to the central handler under the
    // check's own name; retry runs the check again (its lines anew). A check
    // that did not run refuses the save: past it the frame would be written
    // unchecked.
    const qsizetype lineas = MensajesValidacion.size();
    bool valido = false;
    // The service check reports the module's current mark; the others their own.
    const int numeroPaso = marco == Marco::CaloresServicios ? PasoActual : 0;
    const ResultadoPaso paso = AtraparErrores(proc, QStringLiteral("frmDatosGeneral"), [&] {
        MensajesValidacion.truncate(lineas);
        valido = chequearMarco(marco, nombre, idAnimal, m);
    }, numeroPaso);
    return paso && valido;
}

bool basRegistroMultiple::chequearMarco(Marco marco, const QString& nombre, qint32 idAnimal, MarcosRegistro& m)
{
    switch (marco) {
    case Marco::Potrero:
        return ValidarPotrero(nombre, idAnimal, m.fecha, m);
    case Marco::CambioGrupo:
        return ValidarCambioGrupo(nombre, idAnimal, m.fecha, m);
    case Marco::Salida:
        return ValidarSalida(nombre, idAnimal, m.fecha, m);
    case Marco::CaloresServicios:
        return ValidarCaloresServicios(nombre, idAnimal, m.fecha, m);
    case Marco::Palpacion:
        return ValidarPalpacion(nombre, idAnimal, m.fecha, m);
    case Marco::Parto:
        return ValidarParto(nombre, idAnimal, m.fecha, m);
    case Marco::Destete:
        return ValidarDestete(nombre, idAnimal, m.fecha, m);
    case Marco::ControlLechero:
        return ValidarControlLechero(nombre, idAnimal, m.fecha, m);
    case Marco::Secado:
        return ValidarSecado(nombre, idAnimal, m.fecha, m);
    case Marco::ControlPeso:
        return ValidarControlPeso(nombre, idAnimal, m.fecha, m);
    case Marco::CondicionCorporal:
        return ValidarCondicionCorporal(nombre, idAnimal, m.fecha, m);
    case Marco::Preventiva:
        return ValidarPreventiva(nombre, idAnimal, m.fecha, m);
    case Marco::Curativa:
        return ValidarCurativa(nombre, idAnimal, m.fecha, m);
    }
    return true;
}

void basRegistroMultiple::RegistrarLectura(qint32 idAnimal, const QString& nombre, const MarcosRegistro& m)
{
    for (int i = 0; i < registromultiple::kMarcos; ++i) {
        const auto marco = static_cast<Marco>(i);
        if (!m.activo(marco))
            continue;
        registrarMarco(marco, idAnimal, nombre, m);
        if (trasEscribirMarco)
            trasEscribirMarco(marco);
    }
}

void basRegistroMultiple::registrarMarco(Marco marco, qint32 idAnimal, const QString&, const MarcosRegistro& m)
{
    switch (marco) {
    case Marco::Potrero:
        RegistrarCambioPotrero(idAnimal, m);
        break;
    case Marco::CambioGrupo:
        if (m.ingresoGrupo)
            RegistrarIngresoGrupo(idAnimal, m);
        else
            RegistrarSalidaGrupo(idAnimal, m);
        break;
    case Marco::Salida:
        RegistrarSalida(idAnimal, m);
        break;
    case Marco::CaloresServicios:
        RegistrarServicio(m);
        break;
    case Marco::Palpacion:
        RegistrarPalpacion(idAnimal, m);
        break;
    case Marco::Parto:
        RegistrarParto(idAnimal, m);
        break;
    case Marco::Destete:
        RegistrarDestete(idAnimal, m);
        break;
    case Marco::ControlLechero:
        RegistrarControlLechero(idAnimal, m);
        break;
    case Marco::Secado:
        RegistrarSecado(idAnimal, m);
        break;
    case Marco::ControlPeso:
        RegistrarControlPeso(idAnimal, m);
        break;
    case Marco::CondicionCorporal:
        RegistrarCondicionCorporal(idAnimal, m);
        break;
    case Marco::Preventiva:
        RegistrarPreventiva(idAnimal, m);
        break;
    case Marco::Curativa:
        RegistrarCurativa(idAnimal, m);
        break;
    }
}

void basRegistroMultiple::LimpiarForm(MarcosRegistro& m)
{
    NombreAnimalActual.clear();
    IDAnimalActual = -1;
    RegistroPendiente = false;
    // The service frame too; the paddock, group and preventive frames and
    // the exit's reason, destination and permit stay.
    m.tipoServicio = m.toro = m.inseminador = 0;
    m.inseminadorTexto.clear();
    m.observaciones.clear();
    m.causaMuerte = 0;
    m.actaDefuncion.clear();
    m.factura.clear();
    m.observacionesSalida.clear();
    LimpiarTrasGrabar(m);
}

void basRegistroMultiple::LimpiarTrasGrabar(MarcosRegistro& m)
{
    m.valorSalida.clear();
    m.kgs.clear();
    m.condCorporal.clear();
    m.estimadoPor.reset();
    m.diasGestacion.clear();
    m.tratamientoPalpacion.clear();
    m.tipoDestete = 0;
    m.kgsDestete.clear();
    m.secarMadre.clear();
    m.pesoDesteteMadre.clear();
    m.condicionDesteteMadre.clear();
    m.tipoParto.reset();
    m.crias.clear();
    m.controlLechero.clear();
    m.litrosSecado.clear();
    m.condCorpSecado.clear();
    // The curative frame is emptied; the preventive one carries over.
    for (auto& l : m.curativas)
        l = {0, {}, 0, {}, 0};
}

Precarga basRegistroMultiple::PrecargarInformacion(qint32 idAnimal, const QDate& fecha)
{
    // The latest service counts even after the event date: the days are
    // then negative.
    const QVariant ultimoParto = m_conexion->scalar(
        QStringLiteral("SELECT MAX(%1) FROM Partos WHERE IDAnimal = ? AND IDParto > 0").arg(kDia), {idAnimal});
    QString sql = QStringLiteral("SELECT MAX(%1) FROM CaloresServicios WHERE IDAnimal = ? AND EsServicio <> 0").arg(kDia);
    QVariantList p{idAnimal};
    if (!ultimoParto.isNull()) {
        sql += QStringLiteral(" AND %1 > ?").arg(kDia);
        p << ultimoParto;
    }
    const bool conParto = !ultimoParto.isNull();
    PasoActual = conParto ? 50 : 54;
    const QVariant servicio = m_conexion->scalar(sql, p);
    Precarga r;
    if (!servicio.isNull()) {
        PasoActual = conParto ? 52 : 56;
        r.diasGestacion = util::Dias(QDate::fromString(servicio.toString(), Qt::ISODate), fecha);
        r.estimadoPorPrimero = true;
    } else {
        PasoActual = conParto ? 53 : 57;
        r.estimadoPorPrimero = !conParto;
    }
    return r;
}

// ---- Look-up and lists ------------------------------------------------------------------

std::vector<registromultiple::Entrada> basRegistroMultiple::LeeIdentificaciones()
{
    std::vector<registromultiple::Entrada> r{{0, QStringLiteral("       (Nuevo)")}};
    auto st = m_conexion->prepare(QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Presente = -1 ORDER BY Nombre"));
    while (st.next())
        r.push_back({st.value(0).toInt(), st.value(1).toString()});
    return r;
}

bool basRegistroMultiple::ObtenerAnimal(qint32 idAnimal, registromultiple::PanelAnimal& panel)
{
    CAnimal buscador;
    return cargarPanel(buscador.BuscarAnimal(idAnimal, true), panel);
}

bool basRegistroMultiple::ObtenerAnimalChip(const QString& bufferLector, registromultiple::PanelAnimal& panel)
{
    QString chip = bufferLector;
    chip.remove(u'\r').remove(u'\n');
    CAnimal buscador;
    auto animal = buscador.BuscarAnimalChip(chip, true);
    if (!animal || animal->IDAnimal() == -1) {
        const QString pregunta = QStringLiteral("El animal con microchip ") + bufferLector
                                 + QStringLiteral(" no se encuentra registrado. ¿Desea asignar este microchip a algún "
                                                  "animal de la finca?.");
        if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) == Dialogos::vbNo || !asignarMicrochip) {
            RegistroPendiente = false;
            return false;
        }
        if (asignarMicrochip(chip) <= 0) {
            Dialogos::MsgBox(QStringLiteral("No se pudo asignar el microchip. Intente leer de nuevo el microchip."));
            return false;
        }
        // The chip now belongs to the chosen animal: the same search again.
        animal = buscador.BuscarAnimalChip(chip, true);
    }
    return cargarPanel(animal, panel);
}

bool basRegistroMultiple::cargarPanel(const std::shared_ptr<CAnimal>& animal, registromultiple::PanelAnimal& panel)
{
    if (!animal || animal->IDAnimal() == -1) {
        RegistroPendiente = false;
        return false;
    }
    if (!animal->Presente()) {
        Dialogos::MsgBox(QStringLiteral("El animal ") + animal->NombreAnimal()
                         + QStringLiteral(" no se encuentra en la finca. Presione Aceptar para seleccionar otra orejera."));
        RegistroPendiente = false;
        return false;
    }
    const QDate hoy = Reloj::Hoy();
    const auto texto = [](const QStringList& l, int i) { return i < l.size() ? l[i] : QString(); };
    registromultiple::PanelAnimal p;
    p.nombre = animal->NombreAnimal();
    p.edad = QString::number(animal->EdadAnimal(hoy));
    p.categoria = animal->CategoriaAnimal(hoy);
    p.padre = animal->Padre();
    p.madre = animal->Madre();
    p.raza = animal->BuscarRazaCorta();
    NombreAnimalActual = p.nombre;
    IDAnimalActual = qint32(animal->IDAnimal());
    const QStringList potrero = animal->BuscarLocalizacionActual();
    p.potreroActual = texto(potrero, 0);
    p.fechaIngPotrero = texto(potrero, 1);
    const QStringList parto = animal->BuscarUltimoParto();
    IDPartoActual = texto(parto, 0).toInt();
    p.noParto = texto(parto, 0);
    p.fechaUltParto = texto(parto, 1);
    const QStringList servicio = animal->BuscarUltimoCalorServicio();
    p.toroUltServicio = texto(servicio, 0);
    p.fechaUltServicio = texto(servicio, 1);
    const QStringList palpacion = animal->BuscarUltimaPalpacion();
    p.hallazgoUltPalpacion = texto(palpacion, 0);
    p.fechaUltPalpacion = texto(palpacion, 1);
    const QStringList pesaje = animal->BuscarUltimoPesaje();
    p.ultPesaje = texto(pesaje, 0);
    p.fechaUltPesaje = texto(pesaje, 1);
    p.gananciaDiariaPeso = texto(pesaje, 2);
    p.diasAbiertos = QString::number(animal->BuscarDiasAbiertos());
    const QStringList leche = animal->BuscarUltimoControlLechero();
    p.litrosUltControl = texto(leche, 0);
    p.fechaUltCtrlLechero = texto(leche, 1);
    p.diasLactancia = texto(leche, 2);
    panel = p;
    RegistroPendiente = true;
    return true;
}

void basRegistroMultiple::ActualizarFechasListados(const QDate& fecha)
{
    basFunciones::GuardarFechasListados(fecha, QDate(1900, 1, 1), fecha);
}

// ---- Reader idle count ----------------------------------------------------------------

basRegistroMultiple::Espera basRegistroMultiple::tmrConexion_Timer(MarcosRegistro& m)
{
    if (TiempoEsperaLector <= 0)
        return Espera::Sigue;
    if (ContadorEspera != TiempoEsperaLector) {
        ++ContadorEspera;
        return Espera::Sigue;
    }
    ContadorEspera = 1;
    const int r = Dialogos::MsgBox(QStringLiteral("La conexión con el puerto se ha cerrado.\r\n¿Desea volver a conectar el lector?"),
                                   Dialogos::vbYesNo, QStringLiteral("Puerto cerrado"));
    if (r == Dialogos::vbYes) {
        ReconectarLector = true;
        return Espera::Reconectar;
    }
    if (RegistroPendiente)
        GrabarRegistro(m);
    if (!RegistroPendiente)
        return Espera::Cerrar;
    Dialogos::MsgBox(QStringLiteral("El registro actual no ha sido guardado. Guardelo y cierre el formulario."));
    return Espera::Pausada;
}

int basRegistroMultiple::BuscarTiempoEsperaLector()
{
    return CParametrosVarios::TiempoEsperaSensor(*m_conexion);
}

// ---- Weighing and body condition ----------------------------------------------------------

bool basRegistroMultiple::ValidarControlPeso(const QString&, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    bool resultado = true;
    const QString texto = m.kgs;
    if (texto.isEmpty()) {
        agregar(QStringLiteral("Debe capturar el peso para continuar."));
        resultado = false;
    } else if (!util::EsNumerico(texto)) {
        agregar(QStringLiteral("El valor del control de peso debe ser numérico"));
        resultado = false;
    } else if (texto == QLatin1String("0")) {
        agregar(QStringLiteral("Debe capturar un dato diferente en el control de peso"));
        resultado = false;
    } else {
        const double peso = util::Val(texto);
        if (!(peso > 0)) {
            agregar(QStringLiteral("El peso debe ser mayor a 0"));
            resultado = false;
        } else {
            auto st = m_conexion->prepare(
                QStringLiteral("SELECT %1, Peso FROM Pesajes WHERE IDAnimal = ? AND Peso > 0 AND %1 < ? "
                               "ORDER BY %1 DESC LIMIT 1")
                    .arg(kDia));
            st.bindAll({idAnimal, db::dateText(fecha)});
            if (st.next()) {
                const QDate ultima = QDate::fromString(st.value(0).toString(), Qt::ISODate);
                const double ultimoPeso = st.value(1).toDouble();
                const int dias = std::max(1, util::Dias(ultima, fecha));
                const double ganancia = (peso - ultimoPeso) / dias;
                if (ganancia > 1.5) {
                    const QString pregunta = QStringLiteral("El último pesaje fue de ") + util::Numero(ultimoPeso)
                                             + QStringLiteral(" Kg, el ") + util::FormatoMedio(ultima)
                                             + QStringLiteral(" y la ganancia de peso fue superior a 1.5, es correcto?");
                    if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) == Dialogos::vbNo)
                        resultado = false;
                }
            }
        }
    }
    if (!ValidarPesajeFecha(idAnimal, fecha))
        resultado = false;
    return resultado;
}

bool basRegistroMultiple::ValidarCondicionCorporal(const QString&, qint32 idAnimal, const QDate& fecha,
                                                   MarcosRegistro& m)
{
    bool resultado = true;
    const QString texto = m.condCorporal.trimmed();
    if (texto.isEmpty()) {
        agregar(QStringLiteral("Debe capturar la condición corporal para continuar."));
        resultado = false;
    } else if (!util::EsNumerico(texto)) {
        agregar(QStringLiteral("La condición corporal debe ser un valor numérico"));
        resultado = false;
    } else {
        const double valor = util::Val(texto);
        if (valor < 1 || valor > 5) {
            agregar(QStringLiteral("La Condición Corporal debe ser un valor entre 1 y 5."));
            resultado = false;
        } else if (std::fmod(valor, 0.25) != 0) {
            m.condCorporal = util::Numero(util::RedondeoCuarto(valor));
        }
    }
    if (!ValidarCondicionFecha(idAnimal, fecha))
        resultado = false;
    return resultado;
}

bool basRegistroMultiple::ValidarPesajeFecha(qint32 idAnimal, const QDate& fecha)
{
    const qint64 n = m_conexion
                         ->scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = ? AND %1 = ?").arg(kDia),
                                  {idAnimal, db::dateText(fecha)})
                         .toLongLong();
    if (n == 0)
        return true;
    agregar(QStringLiteral("El animal tiene otro pesaje registrado en la fecha seleccionada."));
    return false;
}

bool basRegistroMultiple::ValidarCondicionFecha(qint32 idAnimal, const QDate& fecha)
{
    const qint64 n =
        m_conexion
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM CondicionCorporal WHERE IDAnimal = ? AND %1 = ?").arg(kDia),
                     {idAnimal, db::dateText(fecha)})
            .toLongLong();
    if (n == 0)
        return true;
    agregar(QStringLiteral("El animal tiene otra condición corporal registrada en la fecha seleccionada."));
    return false;
}

void basRegistroMultiple::RegistrarControlPeso(qint32 idAnimal, const MarcosRegistro& m)
{
    if (idAnimal == -1)
        return;
    PasoActual = 70;
    const qint64 clave = CPesaje::Escribir(*m_conexion, 0, idAnimal, m.fecha, util::Val(m.kgs));
    // The score goes to its own table: the weighing row holds none.
    CPesaje::Corregir(*m_conexion, clave, {{QStringLiteral("Condicion"), 0}});
}

void basRegistroMultiple::RegistrarCondicionCorporal(qint32 idAnimal, const MarcosRegistro& m)
{
    if (idAnimal == -1)
        return;
    PasoActual = 70;
    CCondicionCorporal::GuardarDelDia(*m_conexion, idAnimal, m.fecha, util::Val(m.condCorporal),
                                      CCondicionCorporal::CondicionDelDia::Actualizar);
}

std::optional<QString> basRegistroMultiple::txtKgs_Change(const QString& kgs, const QString& ultPesaje,
                                                          const QDate& fechaUltPesaje, const QDate& fecha)
{
    if (kgs.isEmpty() || !util::EsNumerico(kgs) || ultPesaje.trimmed().isEmpty() || !fechaUltPesaje.isValid())
        return std::nullopt;
    const int dias = util::Dias(fechaUltPesaje, fecha);
    if (dias == 0)
        return std::nullopt;  // same day: no gain to show
    const double ganancia = (util::Val(kgs) - util::Val(ultPesaje)) / dias;
    return db::formatNumber(ganancia, u"##0.0#");
}

// ---- Milk recording and drying-off --------------------------------------------------------

std::optional<int> basRegistroMultiple::diasLactancia(qint32 idAnimal, const QDate& fecha)
{
    const QDate parto = basDatos::FechaUltimoParto(idAnimal, fecha);
    const QDate primero = ReglasEntradaConsultas::FechaControlLechero(idAnimal, parto, 1);
    if (util::EsFechaCero(primero) || !primero.isValid())
        return std::nullopt;
    return util::Dias(primero, fecha);
}

bool basRegistroMultiple::VerificarPrimerOrdeno(qint32 idAnimal, const QDate& fecha)
{
    if (diasLactancia(idAnimal, fecha))
        return true;
    Dialogos::MsgBox(QStringLiteral("Debe registrar el primer ordeño para continuar."), Dialogos::vbInformation);
    if (!registrarPrimerOrdeno || !registrarPrimerOrdeno(idAnimal, BufferLector, fecha))
        return false;
    return diasLactancia(idAnimal, fecha).has_value();
}

void basRegistroMultiple::ObtenerControlLecheroFecha(qint32 idAnimal, const QDate& fecha)
{
    LitrosControlExistente = 0;
    ExisteControlLechero = false;
    const QVariant litros = m_conexion->scalar(
        QStringLiteral("SELECT Litros FROM ControlLechero WHERE IDAnimal = ? AND %1 = ? LIMIT 1").arg(kDia),
        {idAnimal, db::dateText(fecha)});
    if (litros.isValid()) {
        ExisteControlLechero = true;
        LitrosControlExistente = litros.toDouble();
    }
}

bool basRegistroMultiple::ValidarControlLechero(const QString&, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    bool resultado = true;
    const QString texto = m.controlLechero.trimmed();
    if (texto.isEmpty()) {
        agregar(QStringLiteral("Debe capturar los litros para continuar."));
        if (!VerificarPrimerOrdeno(idAnimal, fecha))
            agregar(QStringLiteral("No se pudo ingresar un primer ordeño."));
        resultado = false;
    } else {
        ObtenerControlLecheroFecha(idAnimal, fecha);
        if (!VerificarPrimerOrdeno(idAnimal, fecha)) {
            agregar(QStringLiteral("No hay un primer control lechero registrado."));
            resultado = false;
        }
    }
    const double litros = util::Val(texto);
    if (!util::EsNumerico(texto)) {
        agregar(QStringLiteral("Debe ingresar un valor numérico para los litros del control lechero"));
        resultado = false;
    } else if (litros > 20) {
        if (Dialogos::MsgBox(QStringLiteral("Se obtuvieron mas de 20 litros en el control. ¿Es correcto?"), Dialogos::vbYesNo)
            == Dialogos::vbNo)
            resultado = false;
    } else if (litros <= 0) {
        agregar(QStringLiteral("La cantidad de leche debe ser mayor a 0."));
        resultado = false;
    }
    if (!resultado)
        return false;
    auto st = m_conexion->prepare(
        QStringLiteral("SELECT %1, Litros FROM ControlLechero WHERE IDAnimal = ? AND %1 < ? ORDER BY %1 DESC LIMIT 1").arg(kDia));
    st.bindAll({idAnimal, db::dateText(fecha)});
    if (st.next()) {
        const double anteriores = st.value(1).toDouble();
        if (litros > anteriores * 1.5) {
            const QString pregunta = QStringLiteral("El último Control fue de ") + util::Numero(anteriores)
                                     + QStringLiteral(" Litros, el ")
                                     + util::FormatoMedio(QDate::fromString(st.value(0).toString(), Qt::ISODate))
                                     + QStringLiteral(" y se incrementó en más del 50%, es correcto?");
            if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) == Dialogos::vbNo)
                return false;
        }
    }
    DiasLactanciaActual = diasLactancia(idAnimal, fecha).value_or(DiasLactanciaActual);
    return true;
}

void basRegistroMultiple::RegistrarControlLechero(qint32 idAnimal, const MarcosRegistro& m)
{
    // A second milking of the day replaces the day's row with the sum.
    CControlLechero::SumarDelDia(*m_conexion, idAnimal, m.fecha, util::Val(m.controlLechero), DiasLactanciaActual, true);
    LitrosControlExistente = 0;
    ExisteControlLechero = false;
}

bool basRegistroMultiple::ValidarSecado(const QString&, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    bool resultado = true;
    if (!util::EsNumerico(m.litrosSecado)) {
        agregar(QStringLiteral("Debe ingresar un valor numérico para los litros del secado"));
        resultado = false;
    } else if (m.litrosSecado == QLatin1String("0")) {
        agregar(QStringLiteral("Debe capturar un dato diferente en la última producción"));
        resultado = false;
    }
    if (!m.condCorpSecado.isEmpty()) {
        const double c = util::Val(m.condCorpSecado);
        if (!util::EsNumerico(m.condCorpSecado)) {
            agregar(QStringLiteral("Debe capturar un dato numérico para la condición corporal"));
            resultado = false;
        } else if (c < 0 || c > 5) {
            agregar(QStringLiteral("La Condición Corporal debe ser un valor entre 0 y 5."));
            resultado = false;
        } else if (std::fmod(c, 0.25) != 0) {
            m.condCorpSecado = util::Numero(util::RedondeoCuarto(c));
        }
    }
    CSecado secado(*m_conexion);
    secado.IDAnimal = idAnimal;
    secado.Fecha = db::dateText(fecha);
    if (!secado.ValidarSecado()) {
        MensajesValidacion += secado.Error;
        resultado = false;
    }
    DiasLactanciaSecado = secado.DiasLactancia;
    if (!m.activo(Marco::ControlLechero))
        DiasLactanciaActual = diasLactancia(idAnimal, fecha).value_or(0);
    return resultado;
}

void basRegistroMultiple::RegistrarSecado(qint32 idAnimal, const MarcosRegistro& m)
{
    // The last production is the day's recording unless the day has one.
    PasoActual = 70;
    CControlLechero::AgregarDelDia(*m_conexion, idAnimal, m.fecha, util::Val(m.litrosSecado), DiasLactanciaActual);
    CSecado::AgregarDelDia(*m_conexion, idAnimal, m.fecha, DiasLactanciaSecado);
    if (!m.condCorpSecado.isEmpty()) {
        // 73 the day's score is looked up, 74 it is replaced, 75 a new one.
        PasoActual = 73;
        const bool hay = m_conexion
                             ->scalar(QStringLiteral("SELECT COUNT(*) FROM CondicionCorporal WHERE IDAnimal = ? AND "
                                                     "substr(Fecha, 1, 10) = ?"),
                                      {idAnimal, db::dateText(m.fecha)})
                             .toLongLong()
                         > 0;
        PasoActual = hay ? 74 : 75;
        CCondicionCorporal::GuardarDelDia(*m_conexion, idAnimal, m.fecha, util::Val(m.condCorpSecado),
                                          CCondicionCorporal::CondicionDelDia::Actualizar);
    }
}

// ---- Heat and service ---------------------------------------------------------------------

std::vector<registromultiple::Entrada> basRegistroMultiple::CargarComboToro(qint32 tipoServicio, const QDate& fecha)
{
    QString condicion;
    QVariantList p;
    switch (tipoServicio) {
    case 2:
    case 5:
        condicion = QStringLiteral("Sexo = 0 AND Rep = -1 AND EsPajilla = -1");
        break;
    case 1:
        condicion = QStringLiteral("Sexo = 0 AND Rep = -1 AND Presente = -1 AND substr(FechaIngresoGranja, 1, 10) <= ? "
                                   "AND EsPajilla = 0");
        p << db::dateText(fecha);
        break;
    case 4:
        return {};
    default:
        condicion = QStringLiteral("Sexo = 0 AND Rep = -1");
    }
    std::vector<registromultiple::Entrada> r;
    auto st = m_conexion->prepare(QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE ") + condicion
                                  + QStringLiteral(" ORDER BY Nombre"));
    st.bindAll(p);
    while (st.next())
        r.push_back({st.value(0).toInt(), st.value(1).toString()});
    return r;
}

bool basRegistroMultiple::ValidarCaloresServicios(const QString&, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    m_servicioActual = std::make_shared<CCalorServicio>(*m_conexion);
    CCalorServicio& s = *m_servicioActual;
    s.EsServicio = m.toro > 0;
    s.Fecha = db::dateText(fecha);
    s.IDAnimal = idAnimal;
    s.IDTipoServicio = m.tipoServicio;
    s.IDEmpleado = m.inseminador;
    s.IDToro = m.toro;
    s.Observaciones = m.observaciones.trimmed();
    QString lineas = s.ValidarServicio(false);
    if (!SolicitarInfoKardex(m.tipoServicio))
        lineas += QStringLiteral("Debe seleccionar el motivo de salida y la cuenta de kárdex") + kFinLinea;
    if (lineas.isEmpty())
        return true;
    MensajesValidacion += lineas;
    return false;
}

bool basRegistroMultiple::SolicitarInfoKardex(qint32 tipoServicio)
{
    if (tipoServicio != 5 && tipoServicio != 2)
        return true;
    IDMotivoSalidaServicio = 0;
    IDCuentaKardexServicio = 0;
    KardexConfirmado = false;
    if (!kardex.semenEnKardex || !kardex.semenEnKardex()) {
        KardexConfirmado = true;
        return true;
    }
    qint32 motivo = 0, cuenta = 0;
    if (kardex.pedirDatos && kardex.pedirDatos(motivo, cuenta)) {
        IDMotivoSalidaServicio = motivo;
        IDCuentaKardexServicio = cuenta;
        KardexConfirmado = true;
    }
    return KardexConfirmado;
}

void basRegistroMultiple::RegistrarServicio(const MarcosRegistro& m)
{
    if (!m_servicioActual)
        return;
    CCalorServicio& s = *m_servicioActual;
    if (!s.Guardar(true, false)) {
        // Told in the service's words; the run's transaction then undoes
        // every event of this reading written before it.
        Dialogos::MsgBox(s.Error, Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Error guardando servicio"));
        m_fallaAvisada = true;
        throw db::Error(db::err::kAdoFailure, s.Error.trimmed());
    }
    if (kardex.registrarPajilla) {
        QString guid = s.GuidCalorServicio;
        if (!kardex.registrarPajilla(m.toro, m.fecha, m.inseminadorTexto, IDMotivoSalidaServicio, IDCuentaKardexServicio,
                                     guid))
            throw db::Error(db::err::kAdoFailure, QStringLiteral("No se pudo registrar la salida de la pajilla."));
    }
    m_servicioActual.reset();
}

bool basRegistroMultiple::ValidarEsMacho(qint32 idAnimal)
{
    if (!basFunciones::ObtenerSexoAnimal(idAnimal))
        return true;
    agregar(QStringLiteral("El animal ") + NombreAnimalActual + QStringLiteral(" es macho."));
    return false;
}

// ---- Pregnancy check ----------------------------------------------------------------------

bool basRegistroMultiple::ValidarPalpacion(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    MuerteEmbrionaria = false;
    FechaPartoEsperada = QDate();
    if (!ValidarEsMacho(idAnimal))
        return false;
    bool resultado = true;
    if (!m.estimadoPor) {
        agregar(QStringLiteral("Debe seleccionar el tipo de estimación para la palpación."));
        resultado = false;
    }
    const QString texto = m.diasGestacion.trimmed();
    const double dias = util::Val(texto);
    if (texto.isEmpty()) {
        agregar(QStringLiteral("Debe ingresar los días de gestación."));
        resultado = false;
    } else if (!util::EsNumerico(texto) || dias < 0) {
        // A negative count would put the conception after the check.
        agregar(QStringLiteral("El valor ingresado para los días de gestación no es válido."));
        resultado = false;
    }
    // Only the exact "0" is an empty check: it may follow a lost pregnancy.
    if (m.diasGestacion == QLatin1String("0")) {
        ReglasPalpacion::Palpacion p;
        p.fecha = fecha;
        p.hembra = idAnimal;
        p.dias = 0;
        const auto revision = ReglasPalpacion::Revisar(
            *m_conexion, p, CParametrosVarios::DiasGestacion(*m_conexion));
        if (revision.aviso == ReglasPalpacion::Aviso::PreguntarMuerteEmbrionaria)
            MuerteEmbrionaria = Dialogos::MsgBox(QStringLiteral("¿Desea registrar una muerte embrionaria?"), Dialogos::vbYesNo)
                                == Dialogos::vbYes;
        else if (revision.aviso == ReglasPalpacion::Aviso::PosibleAborto)
            agregar(QStringLiteral("Es posible que el animal ") + nombre + QStringLiteral(" haya abortado. Verificar."));
    }
    if (!resultado)
        return false;
    const QDate concepcion = fecha.addDays(-qint64(dias));
    const QVariant ultimoParto = m_conexion->scalar(
        QStringLiteral("SELECT MAX(%1) FROM Partos WHERE IDAnimal = ? AND Fecha IS NOT NULL").arg(kDia), {idAnimal});
    if (!ultimoParto.isNull() && QDate::fromString(ultimoParto.toString(), Qt::ISODate) > concepcion) {
        agregar(QStringLiteral("Hay un error en los días de control reproductivo. La concepcion calculada queda antes de la "
                               "fecha del último parto"));
        resultado = false;
    }
    if (m_conexion->scalar(QStringLiteral("SELECT COUNT(*) FROM Palpaciones WHERE IDAnimal = ? AND %1 = ?").arg(kDia),
                           {idAnimal, db::dateText(fecha)})
            .toLongLong()
        > 0) {
        agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" tiene otra palpación registrada en la fecha seleccionada."));
        resultado = false;
    }
    // The days rounded half to even, as every whole number of the entry.
    FechaPartoEsperada = ReglasEntradaConsultas::CalculaFechaParto(fecha, int(std::nearbyint(dias)));
    return resultado;
}

void basRegistroMultiple::RegistrarPalpacion(qint32 idAnimal, const MarcosRegistro& m)
{
    if (MuerteEmbrionaria)
        ReglasPalpacion::GuardarMuerteEmbrionaria(*m_conexion, idAnimal, m.fecha);
    const bool conEsperado =
        FechaPartoEsperada.isValid() && FechaPartoEsperada > m.fecha && m.diasGestacion != QLatin1String("0");
    CPalpacion::RegistrarControl(*m_conexion, idAnimal, m.fecha, qint32(util::Val(m.diasGestacion)),
                                 m.estimadoPor.value_or(0) == -1, m.tratamientoPalpacion,
                                 conEsperado ? FechaPartoEsperada : QDate());
    MuerteEmbrionaria = false;
}

// ---- Birth --------------------------------------------------------------------------------

QString basRegistroMultiple::TextoCrias(const std::vector<ReglasParto::Cria>& crias)
{
    QString r;
    for (const auto& c : crias)
        r += c.nombre + u' ' + (c.estado.value_or(-1) == 0 ? QStringLiteral("Macho") : QStringLiteral("Hembra")) + kFinLinea;
    return r;
}

basRegistroMultiple::PreguntaFeto basRegistroMultiple::EdadFeto(qint32 idAnimal, const QDate& fecha)
{
    PreguntaFeto p{QStringLiteral("Introduzca la edad del feto."), 0};
    auto st = m_conexion->prepare(
        QStringLiteral("SELECT %1, DiasGestacion FROM Palpaciones WHERE IDAnimal = ? ORDER BY %1 DESC LIMIT 1").arg(kDia));
    st.bindAll({idAnimal});
    if (st.next()) {
        p.edad = util::Dias(QDate::fromString(st.value(0).toString(), Qt::ISODate), fecha) + st.value(1).toInt();
        p.mensaje = QStringLiteral("La edad calculada del feto es ") + QString::number(p.edad) + QStringLiteral(". ") + p.mensaje;
    }
    return p;
}

bool basRegistroMultiple::ValidarParto(const QString&, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    RespuestasParto = {};
    if (!ValidarEsMacho(idAnimal))
        return false;
    bool resultado = true;
    const int tipo = m.tipoParto.value_or(0);
    if (const auto r = ReglasParto::RevisarTipo({fecha, idAnimal, m.tipoParto, {}}, ReglasParto::Opciones::RegistroMultiple())) {
        agregar(QStringLiteral("Debe seleccionar un tipo de parto"));
        resultado = false;
    } else if (ReglasParto::CriasDelTipo(tipo) > 0 && m.crias.empty()) {
        agregar(QStringLiteral("Debe ingresar al menos una cría"));
        resultado = false;
    }
    auto st = m_conexion->prepare(
        QStringLiteral("SELECT %1 FROM Partos WHERE IDAnimal = ? AND Fecha IS NOT NULL ORDER BY %1 DESC LIMIT 1").arg(kDia));
    st.bindAll({idAnimal});
    if (st.next()) {
        const QDate ultimo = QDate::fromString(st.value(0).toString(), Qt::ISODate);
        if (fecha > ultimo) {
            if (util::Dias(ultimo, fecha) < 240
                && Dialogos::MsgBox(QStringLiteral("Intervalo entre partos menor a 240 días"), Dialogos::vbOKCancel,
                                    QStringLiteral("Partos"))
                       == Dialogos::vbCancel) {
                agregar(QStringLiteral("Intervalo entre partos menor a 240 días."));
                resultado = false;
            }
        } else if (fecha == ultimo) {
            agregar(QStringLiteral("Ya existe un parto registrado en esta fecha."));
            resultado = false;
        } else {
            agregar(QStringLiteral("Existe un parto registrado posterior a la fecha. Es recomendable verificar y/o redigitar."));
            resultado = false;
        }
    }
    if (!resultado)
        return false;
    ReglasParto::Parto parto{fecha, idAnimal, m.tipoParto, m.crias};
    // The young's names: given, new in the birth and in the farm.
    if (const auto r = ReglasParto::RevisarNueva(*m_conexion, parto, ReglasParto::Opciones::RegistroMultiple())) {
        agregar(r->mensaje);
        return false;
    }
    if (const auto padre = ReglasParto::PadreDeServicios(*m_conexion, parto, ReglasParto::Opciones::RegistroMultiple())) {
        // The question once per young the birth writes.
        RespuestasParto.padres = ReglasParto::PadresPorCria(
            parto, ReglasParto::Opciones::RegistroMultiple(), *padre,
            [](const QString& pregunta) { return Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) == Dialogos::vbYes; });
    }
    if (tipo == 4) {
        const PreguntaFeto p = EdadFeto(idAnimal, fecha);
        RespuestasParto.aborto = pedirDatosAborto ? pedirDatosAborto(p) : std::nullopt;
        if (!RespuestasParto.aborto)
            RespuestasParto.aborto = ReglasParto::DatosAborto{p.edad, {}};
    }
    return true;
}

void basRegistroMultiple::RegistrarParto(qint32 idAnimal, const MarcosRegistro& m)
{
    const ReglasParto::Parto parto{m.fecha, idAnimal, m.tipoParto, m.crias};
    // The number is read at the save, from the dam's own calvings.
    IDPartoActual = ReglasParto::NumeroParto(*m_conexion, idAnimal, ReglasParto::Opciones::RegistroMultiple());
    const std::vector<long> ids = ReglasParto::Guardar(*m_conexion, parto, RespuestasParto, ReglasParto::Opciones::RegistroMultiple());
    std::vector<CParto::CriaDelParto> crias;
    for (size_t i = 0; i < m.crias.size(); ++i)
        crias.push_back({qint32(ids[i]), m.crias[i].estado.value_or(0), m.crias[i].peso.value_or(0)});
    CParto::RegistrarNacimiento(*m_conexion, idAnimal, IDPartoActual, m.tipoParto.value_or(0), m.fecha, crias);
}

// ---- Weaning ------------------------------------------------------------------------------

bool basRegistroMultiple::ValidarDestete(const QString&, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    bool resultado = true;
    const auto linea = [&](const char* texto) {
        agregar(QString::fromUtf8(texto));
        resultado = false;
    };
    if (m.kgsDestete.isEmpty())
        linea("Debe ingresar un valor válido para los Kgs. del destete.");
    else if (!util::EsNumerico(m.kgsDestete) || util::Val(m.kgsDestete) < 0 || util::Val(m.kgsDestete) > 150)
        linea("Debe ingresar un valor válido para el peso del destete.");
    m_madreDestete = m_conexion->scalar(QStringLiteral("SELECT IFNULL(IDMadre, 0) FROM Animales WHERE IDAnimal = ?"), {idAnimal}).toInt();
    if (m.secarMadre.isEmpty()) {
        linea("Debe seleccionar una opción de secar madre para el destete");
    } else if (m.secarMadre.toUpper() == QLatin1String("SI")) {
        CSecado secado(*m_conexion);
        secado.IDAnimal = m_madreDestete;
        secado.Fecha = db::dateText(fecha);
        if (!secado.ValidarSecado()) {
            MensajesValidacion += secado.Error;
            resultado = false;
        }
        m_diasLactanciaMadre = secado.DiasLactancia;
    }
    CDestete destete(*m_conexion);
    destete.IDAnimal = idAnimal;
    destete.Fecha = db::dateText(fecha);
    destete.idTipoDestete = m.tipoDestete;
    if (!destete.Validar()) {
        agregar(destete.Error.trimmed());
        resultado = false;
    }
    if (!m.pesoDesteteMadre.isEmpty()
        && (!util::EsNumerico(m.pesoDesteteMadre) || util::Val(m.pesoDesteteMadre) < 0 || util::Val(m.pesoDesteteMadre) > 3000))
        linea("Debe ingresar un valor válido para el peso de la madre al destete.");
    if (!m.condicionDesteteMadre.isEmpty()
        && (!util::EsNumerico(m.condicionDesteteMadre) || util::Val(m.condicionDesteteMadre) < 1
            || util::Val(m.condicionDesteteMadre) > 6))
        linea("Debe ingresar un valor válido para la condición corporal de la madre al destete.");
    // The dam's boxes need a recorded dam.
    if ((!m.pesoDesteteMadre.isEmpty() || !m.condicionDesteteMadre.isEmpty()) && m_madreDestete == 0)
        linea("Debe ingresar el animal.");
    return resultado;
}

void basRegistroMultiple::RegistrarDestete(qint32 idAnimal, const MarcosRegistro& m)
{
    CAnimal::RegistrarDestete(*m_conexion, idAnimal, m.fecha, std::nullopt);
    const double kgs = util::Val(m.kgsDestete);
    if (kgs > 0)
        CPesaje::GuardarDelDia(*m_conexion, idAnimal, m.fecha, kgs, CPesaje::PesajeDelDia::Conservar);
    if (m.secarMadre.toUpper() == QLatin1String("SI") && m_madreDestete != 0)
        CSecado::AgregarDelDia(*m_conexion, m_madreDestete, m.fecha, m_diasLactanciaMadre);
    // A dam's weighing needs a weight; a condition alone is not written.
    const double pesoMadre = util::Val(m.pesoDesteteMadre);
    if (m_madreDestete != 0 && pesoMadre > 0) {
        const QString delDia = QStringLiteral("SELECT rowid FROM Pesajes WHERE IDAnimal = ? AND %1 = ? LIMIT 1").arg(kDia);
        const QVariantList dia{m_madreDestete, db::dateText(m.fecha)};
        const bool nueva = m_conexion->scalar(delDia, dia).isNull();
        CPesaje::GuardarDelDia(*m_conexion, m_madreDestete, m.fecha, pesoMadre, CPesaje::PesajeDelDia::Actualizar);
        // An empty condition box leaves the condition of the day's weighing
        // as it stood, as the weighing's own save does.
        if (nueva || !m.condicionDesteteMadre.isEmpty())
            CPesaje::Corregir(*m_conexion, m_conexion->scalar(delDia, dia).toLongLong(),
                              {{QStringLiteral("Condicion"), util::Val(m.condicionDesteteMadre)}});
    }
    CDestete::GuardarFecha(*m_conexion, idAnimal, m.fecha);
    CDestete::PonerTipo(*m_conexion, idAnimal, m.tipoDestete);
}

// ---- Paddock and group --------------------------------------------------------------------

std::vector<registromultiple::Entrada> basRegistroMultiple::ListaPotreros()
{
    std::vector<registromultiple::Entrada> r;
    auto st = m_conexion->prepare(
        QStringLiteral("SELECT IDPotrero, Nombre FROM Potreros WHERE Activo = -1 AND IDPotrero <> 0 ORDER BY Nombre"));
    while (st.next())
        r.push_back({st.value(0).toInt(), st.value(1).toString()});
    return r;
}

std::vector<registromultiple::Entrada> basRegistroMultiple::ListaGrupos()
{
    std::vector<registromultiple::Entrada> r;
    auto st = m_conexion->prepare(QStringLiteral("SELECT IDGrupo, Descripcion FROM ListaGrupo ORDER BY Descripcion"));
    while (st.next())
        r.push_back({st.value(0).toInt(), st.value(1).toString()});
    return r;
}

bool basRegistroMultiple::ValidarPotrero(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    if (m.potreroDestino <= 0) {
        agregar(QStringLiteral("Debe seleccionar un potrero destino"));
        return false;
    }
    const QVariant origen = m_conexion->scalar(
        QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE IDAnimal = ? AND substr(FechaEntrada, 1, 10) <= ? "
                       "AND FechaSalida IS NULL ORDER BY FechaEntrada DESC, rowid DESC LIMIT 1"),
        {idAnimal, db::dateText(fecha)});
    if (origen.isNull()) {
        agregar(QStringLiteral("El animal ") + nombre
                + QStringLiteral(" ya fue trasladado antes de la fecha seleccionada. Por favor verifique la fecha."));
        return false;
    }
    IDPotreroOrigen = origen.toInt();
    if (IDPotreroOrigen == m.potreroDestino) {
        agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" ya se encuentra en el potrero ") + m.potreroDestinoTexto
                + QStringLiteral(". El potrero origen no puede ser igual al potrero destino."));
        return false;
    }
    if (m_conexion
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM Pastoreo WHERE IDAnimal = ? AND IDPotrero = ? AND substr(FechaEntrada, 1, 10) = ?"),
                     {idAnimal, m.potreroDestino, db::dateText(fecha)})
            .toLongLong()
        > 0) {
        agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" tuvo un ingreso al potrero ") + m.potreroDestinoTexto
                + QStringLiteral(" en la fecha seleccionada."));
        return false;
    }
    return true;
}

void basRegistroMultiple::RegistrarCambioPotrero(qint32 idAnimal, const MarcosRegistro& m)
{
    // The open stay the check found closes on the day and the destination's opens.
    CPastoreo::TrasladarDesde(*m_conexion, idAnimal, IDPotreroOrigen, m.potreroDestino, m.fecha);
}

bool basRegistroMultiple::ValidarCambioGrupo(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    if (m.grupo <= 0) {
        agregar(QStringLiteral("Debe seleccionar un grupo para el cambio de grupo "));
        return false;
    }
    auto st = m_conexion->prepare(QStringLiteral("SELECT substr(FechaEntrada, 1, 10) FROM Grupos WHERE IDAnimal = ? AND IDGrupo = ? "
                                                 "AND FechaSalida IS NULL ORDER BY FechaEntrada DESC LIMIT 1"));
    st.bindAll({idAnimal, m.grupo});
    const bool abierta = st.next();
    const QString entrada = abierta ? st.value(0).toString() : QString();
    if (m.ingresoGrupo) {
        if (abierta) {
            agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" ya se encuentra presente en el grupo ") + m.grupoTexto);
            return false;
        }
        if (m_conexion
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM Grupos WHERE IDAnimal = ? AND IDGrupo = ? AND substr(FechaEntrada, 1, 10) = ?"),
                         {idAnimal, m.grupo, db::dateText(fecha)})
                .toLongLong()
            > 0) {
            agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" tuvo un ingreso al grupo ") + m.grupoTexto
                    + QStringLiteral(" en la fecha seleccionada."));
            return false;
        }
        return true;
    }
    if (!abierta) {
        agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" no se encuentra presente en el grupo."));
        return false;
    }
    if (entrada > db::dateText(fecha)) {
        agregar(QStringLiteral("El animal ") + nombre + QStringLiteral(" ingreso al grupo ") + m.grupoTexto
                + QStringLiteral(" en la fecha ") + entrada);
        return false;
    }
    return true;
}

void basRegistroMultiple::RegistrarIngresoGrupo(qint32 idAnimal, const MarcosRegistro& m)
{
    CGrupoAnimal g(*m_conexion);
    g.IDGrupo = m.grupo;
    g.IDAnimal = idAnimal;
    g.FechaEntrada = db::dateText(m.fecha);
    if (!g.Guardar())
        throw db::Error(db::err::kAdoFailure, g.Error.trimmed().isEmpty() ? QStringLiteral("No se pudo grabar el ingreso al grupo.")
                                                                         : g.Error.trimmed());
}

void basRegistroMultiple::RegistrarSalidaGrupo(qint32 idAnimal, const MarcosRegistro& m)
{
    CGrupoAnimal::SacarDeGrupo(*m_conexion, idAnimal, m.grupo, m.fecha);
}

// ---- Exit ---------------------------------------------------------------------------------

namespace {

enum class Campo { Destino, Guia, Factura, Peso, Valor, Causa, Acta };
enum class Regla { Rechazado, Requerido };
struct ReglaSalida {
    Campo campo;
    Regla regla;
};

// Each reason class's fields, in the order its lines come.
const std::vector<ReglaSalida>& reglasDe(const QString& clase)
{
    using enum Campo;
    using enum Regla;
    static const std::vector<ReglaSalida> robo{{Destino, Rechazado}, {Guia, Rechazado}, {Peso, Rechazado},
                                               {Valor, Rechazado},   {Causa, Rechazado}, {Acta, Rechazado}};
    static const std::vector<ReglaSalida> donacion{{Valor, Rechazado}, {Destino, Requerido}, {Causa, Rechazado}, {Acta, Rechazado}};
    static const std::vector<ReglaSalida> venta{{Causa, Rechazado}, {Destino, Requerido}, {Acta, Rechazado}};
    static const std::vector<ReglaSalida> muerte{{Destino, Rechazado}, {Guia, Rechazado}, {Causa, Requerido}, {Acta, Requerido}};
    static const std::vector<ReglaSalida> otro{{Destino, Rechazado}, {Guia, Rechazado}, {Factura, Rechazado}, {Peso, Rechazado},
                                               {Valor, Rechazado},   {Causa, Rechazado}, {Acta, Rechazado}};
    if (clase == QLatin1String("ROBO"))
        return robo;
    if (clase == QLatin1String("DONACION"))
        return donacion;
    if (clase == QLatin1String("VENTA"))
        return venta;
    if (clase == QLatin1String("MUERTE"))
        return muerte;
    return otro;
}

QString claseDe(const QString& motivo)
{
    const QString t = motivo.toUpper();
    if (t == QLatin1String("ROBO"))
        return t;
    if (t == QStringLiteral("DONACIÓN") || t == QLatin1String("DONACION") || t == QLatin1String("TRANSFERENCIA"))
        return QStringLiteral("DONACION");
    if (t == QLatin1String("VENTA"))
        return t;
    if (t == QLatin1String("MUERTE") || t == QLatin1String("MUERTO"))
        return QStringLiteral("MUERTE");
    return QStringLiteral("OTRO");
}

}  // namespace

QStringList basRegistroMultiple::CamposSalidaInactivos(const QString& motivo)
{
    const QString clase = claseDe(motivo);
    if (clase == QLatin1String("ROBO"))
        return {QStringLiteral("txtGuiaMovilizacion"), QStringLiteral("cboDestino"), QStringLiteral("txtValorSalida"),
                QStringLiteral("cboCausaMuerte"), QStringLiteral("txtActaDefuncion"), QStringLiteral("txtFactura")};
    if (clase == QLatin1String("DONACION"))
        return {QStringLiteral("txtValorSalida"), QStringLiteral("cboCausaMuerte"), QStringLiteral("txtActaDefuncion"),
                QStringLiteral("txtFactura")};
    if (clase == QLatin1String("VENTA"))
        return {QStringLiteral("cboCausaMuerte"), QStringLiteral("txtActaDefuncion")};
    if (clase == QLatin1String("MUERTE"))
        return {QStringLiteral("cboDestino"), QStringLiteral("txtFactura"), QStringLiteral("txtValorSalida"),
                QStringLiteral("txtGuiaMovilizacion")};
    return {QStringLiteral("txtGuiaMovilizacion"), QStringLiteral("cboDestino"), QStringLiteral("txtValorSalida"),
            QStringLiteral("txtFactura"), QStringLiteral("cboCausaMuerte"), QStringLiteral("txtActaDefuncion")};
}

bool basRegistroMultiple::ValidarSalida(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    const qsizetype antes = MensajesValidacion.size();
    // A value that is no number is refused, never stored as 0.
    if (!m.valorSalida.trimmed().isEmpty() && !util::EsNumerico(m.valorSalida))
        agregar(LectorNumero::Mensaje(LectorNumero::Leer(m.valorSalida), m.valorSalida, QStringLiteral("Valor")));
    if (m.motivo <= 0) {
        agregar(QStringLiteral("Debe seleccionar un motivo de salida."));
    } else {
        const QString clase = claseDe(m.motivoTexto);
        const QString palabra = clase == QLatin1String("ROBO")     ? QStringLiteral("Robo")
                                : clase == QLatin1String("VENTA")  ? QStringLiteral("Venta")
                                : clase == QLatin1String("MUERTE") ? QStringLiteral("Muerte")
                                                                   : m.motivoTexto;
        const auto numero = [](const QString& t) { return !t.isEmpty() && util::Val(t) > 0; };
        const QString causa = m.causaMuerte > 0
                                  ? basFunciones::NombreDeCodigo(*m_conexion, QStringLiteral("ListaDiagnosticos"),
                                                                 QStringLiteral("IDDiagnostico"),
                                                                 QStringLiteral("Descripcion"), m.causaMuerte)
                                        .toString()
                                  : QString();
        QString lineas;
        const auto linea = [&](const QString& t) { lineas += t + kFinLinea; };
        const auto rechazo = [&](const char* antesDe) {
            linea(QString::fromUtf8(antesDe) + u'"' + palabra + QStringLiteral("\"."));
        };
        for (const ReglaSalida& r : reglasDe(clase)) {
            switch (r.campo) {
            case Campo::Destino:
                if (r.regla == Regla::Requerido) {
                    if (m.destino <= 0)
                        linea(QStringLiteral("Debe seleccionar un destino para la salida."));
                } else if (m.destino > 0) {
                    rechazo("No puede seleccionar un Destino, con el motivo de salida ");
                    m.destino = 0;
                }
                break;
            case Campo::Guia:
                if (!m.guiaMovilizacion.isEmpty())
                    rechazo("No puede ingresar una Guía de movilización, con el motivo de salida ");
                break;
            case Campo::Factura:
                if (!m.factura.isEmpty())
                    rechazo("No puede ingresar una Factura, con el motivo de salida ");
                break;
            case Campo::Peso:
                if (numero(m.kgs))
                    rechazo("No puede ingresar un Peso, con el motivo de salida ");
                break;
            case Campo::Valor:
                if (numero(m.valorSalida))
                    rechazo("No puede ingresar un Valor, con el motivo de salida ");
                break;
            case Campo::Causa:
                if (r.regla == Regla::Requerido) {
                    if (m.causaMuerte <= 0)
                        linea(QStringLiteral("Debe ingresar la causa de muerte del animal."));
                } else if (m.causaMuerte > 0 && !causa.trimmed().isEmpty()) {
                    rechazo("No puede ingresar una Causa de muerte, con el motivo de salida ");
                }
                break;
            case Campo::Acta:
                if (r.regla == Regla::Requerido) {
                    if (m.actaDefuncion.isEmpty())
                        linea(QStringLiteral("Debe ingresar el acta de defunción del animal."));
                } else if (!m.actaDefuncion.isEmpty()) {
                    rechazo("No puede ingresar una Acta de defunción, con el motivo de salida ");
                }
                break;
            }
        }
        if (clase == QLatin1String("OTRO") && !lineas.isEmpty())
            lineas = QStringLiteral("Intente ingresar la salida con los motivos Muerte, Venta, Robo, Donación o Transferencia.")
                     + kFinLinea + kFinLinea + lineas;
        MensajesValidacion += lineas;
    }
    const QVariant existente = m_conexion->scalar(
        QStringLiteral("SELECT MIN(%1) FROM SalidaAnimales WHERE IDAnimal = ? AND %1 >= ?").arg(kDia), {idAnimal, db::dateText(fecha)});
    if (!existente.isNull())
        agregar(QStringLiteral("Ya existe una salida en la fecha #") + existente.toString() + QStringLiteral("# para el animal . ")
                + nombre);
    return MensajesValidacion.size() == antes;
}

void basRegistroMultiple::RegistrarSalida(qint32 idAnimal, const MarcosRegistro& m)
{
    const double valor = util::EsNumerico(m.valorSalida) ? util::Val(m.valorSalida) : 0;
    CSalidaAnimal::GuardarDelAnimal(*m_conexion, idAnimal,
                                    {{QStringLiteral("Fecha"), m.fecha},
                                     {QStringLiteral("IDMotivoSalida"), m.motivo},
                                     {QStringLiteral("Destino"), m.destino},
                                     {QStringLiteral("IDDiagnostico"), m.causaMuerte},
                                     {QStringLiteral("Factura"), m.factura},
                                     {QStringLiteral("GuiaMovilizacion"), m.guiaMovilizacion},
                                     {QStringLiteral("ActaDefuncion"), m.actaDefuncion},
                                     {QStringLiteral("Observaciones"), m.observacionesSalida},
                                     {QStringLiteral("Peso"), util::Val(m.kgs)},
                                     {QStringLiteral("Valor"), valor}});
    CPastoreo::CerrarAbiertas(*m_conexion, idAnimal, m.fecha);
    CAnimal::RegistrarSalida(*m_conexion, idAnimal, m.fecha, valor, m.destino, m.motivo);
}

// ---- Preventive and curative treatments ---------------------------------------------------

namespace {

const QString kNoAutorizado = QStringLiteral("No está autorizado para registrar salidas de kárdex.");

// A line the stock no longer covers when its turn to be written comes (an
// earlier line of the save took the product), or whose month closed, is told
// and left out; the next line goes on. An exit that then fails to be written
// fails the save.
bool lineaCubierta(ISalidaKardex& kardex, long tratamiento, double cantidad, const QDate& fecha)
{
    const QStringList faltas = kardex.ValidarSalidasDesdePreventiva({{tratamiento, cantidad}}, {}, fecha);
    if (faltas.isEmpty())
        return true;
    Dialogos::MsgBox(faltas.join(QString()).trimmed(), Dialogos::vbOKOnly);
    return false;
}

}  // namespace

bool basRegistroMultiple::loginKardex()
{
    // A login window closed without a user refuses both treatment frames
    // of the run; it is not shown a second time for the second frame.
    if (!m_loginRechazado)
        m_loginRechazado = !basLoginInterno::ValidarLoginInterno(LoginInternoActual());
    return !*m_loginRechazado;
}

std::shared_ptr<CLoginInterno>& basRegistroMultiple::LoginInternoActual()
{
    static std::shared_ptr<CLoginInterno> login;
    return login;
}

bool basRegistroMultiple::ValidarPreventiva(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    bool resultado = true;
    if (std::any_of(m.preventivas.begin(), m.preventivas.end(), [](const auto& l) { return !util::EsNumerico(l.valor); })) {
        agregar(QStringLiteral("El valor asignado para el tratamiento no es válido."));
        resultado = false;
    }
    if (std::all_of(m.preventivas.begin(), m.preventivas.end(), [](const auto& l) { return l.tratamiento == 0; })) {
        agregar(QStringLiteral("Debe seleccionar al menos un tratamiento."));
        resultado = false;
    }
    // Each line's stock on its own, then its repeat: two lines of one product
    // may each pass, the write refusing the one the stock no longer covers.
    ISalidaKardex* kardex = ServiciosEntrada::salidaKardex();
    for (const auto& l : m.preventivas) {
        if (l.tratamiento == 0)
            continue;
        if (kardex && util::EsNumerico(l.valor)) {
            for (const QString& falta : kardex->ValidarSalidasDesdePreventiva({{l.tratamiento, util::Val(l.valor)}}, {}, fecha)) {
                agregar(falta);
                resultado = false;
            }
        }
        const QVariant hay = m_conexion->scalar(
            QStringLiteral("SELECT 1 FROM PreventivaAplicada WHERE IDAnimal = ? AND IDPreventiva = ? AND %1 = ? LIMIT 1").arg(kDia),
            {idAnimal, l.tratamiento, db::dateText(fecha)});
        if (!hay.isNull()) {
            agregar(QStringLiteral("El animal ") + nombre
                    + QStringLiteral(" ya tiene un registro de preventiva con el tratamiento seleccionado ") + l.tratamientoTexto
                    + QStringLiteral(" en la fecha."));
            resultado = false;
        }
    }
    if (!loginKardex()) {
        agregar(kNoAutorizado);
        resultado = false;
    }
    return resultado;
}

void basRegistroMultiple::RegistrarPreventiva(qint32 idAnimal, const MarcosRegistro& m)
{
    const QString usuario = LoginInternoActual() ? LoginInternoActual()->Usuario() : QString();
    ISalidaKardex* kardex = ServiciosEntrada::salidaKardex();
    for (const auto& l : m.preventivas) {
        if (l.tratamiento == 0 || !util::EsNumerico(l.valor))
            continue;
        const double valor = util::Val(l.valor);
        QString error;
        if (kardex && !lineaCubierta(*kardex, l.tratamiento, valor, m.fecha))
            continue;
        if (kardex && !kardex->CrearSalidaKardexDesdePreventiva(l.tratamiento, m.fecha, 3, valor, l.cuenta, idAnimal, usuario, error))
            throw db::Error(db::err::kAdoFailure, error);
        CPreventivaAplicada::Insertar(*m_conexion, idAnimal, l.tratamiento, m.fecha, valor, l.cuenta);
    }
}

qint32 basRegistroMultiple::AdicionaDatosCombo(const QString& texto)
{
    // Added as typed, a new entry even when the list has the text; the line
    // then takes the list's first entry of that text (any case), as the
    // reloaded list offers it.
    const qint64 nuevo = CListaDiagnosticos::Crear(*m_conexion, texto);
    const QVariant primero = m_conexion->scalar(
        QStringLiteral("SELECT IDDiagnostico FROM ListaDiagnosticos WHERE Descripcion = ? COLLATE NOCASE "
                       "ORDER BY Descripcion, IDDiagnostico LIMIT 1"),
        {texto});
    return qint32(primero.isNull() ? nuevo : primero.toLongLong());
}

bool basRegistroMultiple::ValidarCurativa(const QString& nombre, qint32 idAnimal, const QDate& fecha, MarcosRegistro& m)
{
    bool resultado = true;
    // A typed diagnosis counts as given: its amount is checked too.
    for (int i = 0; i < 2; ++i) {
        const auto& l = m.curativas[i];
        if ((l.diagnostico != 0 || !l.diagnosticoTexto.trimmed().isEmpty()) && !util::EsNumerico(l.valor)) {
            agregar(QStringLiteral("La cantidad asignada para el tratamiento curativo %1 no es válido.").arg(i + 1));
            resultado = false;
        }
    }
    for (int i = 0; i < 2; ++i) {
        auto& l = m.curativas[i];
        // Asked and added as typed; blanks alone are no diagnosis.
        const QString texto = l.diagnosticoTexto;
        if (l.diagnostico != 0 || texto.trimmed().isEmpty())
            continue;
        const QString pregunta = QStringLiteral("El diagnóstico ") + texto + QStringLiteral(" no existe. Desea crearlo?.");
        if (Dialogos::MsgBox(pregunta, Dialogos::vbYesNo) == Dialogos::vbYes) {
            l.diagnostico = AdicionaDatosCombo(texto);
        } else {
            if (i == 1)
                agregar(QStringLiteral("El diagnóstico seleccionado no es válido."));
            resultado = false;
        }
    }
    for (const auto& l : m.curativas) {
        if (l.diagnostico == 0)
            continue;
        const QVariant hay = m_conexion->scalar(
            QStringLiteral("SELECT 1 FROM Curativa WHERE IDAnimal = ? AND IDDiagnostico = ? AND %1 = ? LIMIT 1").arg(kDia),
            {idAnimal, l.diagnostico, db::dateText(fecha)});
        if (!hay.isNull()) {
            agregar(QStringLiteral("El animal ") + nombre
                    + QStringLiteral(" ya tiene un tratamiento de curativa con el diagnóstico seleccionado ")
                    + l.diagnosticoTexto.trimmed() + QStringLiteral(" en la fecha."));
            resultado = false;
        }
    }
    // Each line with a treatment, on its own (one without a diagnosis too).
    if (ISalidaKardex* kardex = ServiciosEntrada::salidaKardex()) {
        for (const auto& l : m.curativas) {
            if (l.tratamiento == 0 || !util::EsNumerico(l.valor))
                continue;
            for (const QString& falta : kardex->ValidarSalidasDesdePreventiva({{l.tratamiento, util::Val(l.valor)}}, {}, fecha)) {
                agregar(falta);
                resultado = false;
            }
        }
    }
    if (m.curativas[0].diagnostico == 0 && m.curativas[1].diagnostico == 0) {
        agregar(QStringLiteral("Debe seleccionar al menos un diagnóstico."));
        resultado = false;
    }
    if (!loginKardex()) {
        agregar(kNoAutorizado);
        resultado = false;
    }
    return resultado;
}

void basRegistroMultiple::RegistrarCurativa(qint32 idAnimal, const MarcosRegistro& m)
{
    const QString usuario = LoginInternoActual() ? LoginInternoActual()->Usuario() : QString();
    ISalidaKardex* kardex = ServiciosEntrada::salidaKardex();
    for (const auto& l : m.curativas) {
        if (l.diagnostico == 0 || !util::EsNumerico(l.valor))
            continue;
        const double valor = util::Val(l.valor);
        QString error;
        if (kardex && !lineaCubierta(*kardex, l.tratamiento, valor, m.fecha))
            continue;
        if (kardex && !kardex->CrearSalidaKardexDesdePreventiva(l.tratamiento, m.fecha, 2, valor, l.cuenta, idAnimal, usuario, error))
            throw db::Error(db::err::kAdoFailure, error);
        CCurativa::Insertar(*m_conexion, idAnimal, l.diagnostico, m.fecha, QStringLiteral("Entrada múltiple"), valor, l.tratamiento,
                            l.cuenta);
    }
}
