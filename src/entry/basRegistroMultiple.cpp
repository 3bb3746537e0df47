// The multi-event window's save driver, look-ups and reader idle count; each event's checks and writes live in the files beside this one.

#include "entry/basRegistroMultipleComun.h"

#include "core/LectorNumero.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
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
using namespace registromultiple::comun;
namespace util = ReglasEntradaUtil;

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
    QString procedimiento;
    QString objeto;
    trampa.antes = [this, &trampa, &procedimiento, &objeto](const db::Error&) {
        if (m_fallaAvisada)
            throw;
        // Told under the write that failed, at how far the writes got.
        procedimiento = m_escritura.nombre;
        objeto = m_escritura.objeto;
        trampa.paso = m_escritura.conMarca ? PasoActual : 0;
    };
    m_escritura = {};
    procedimiento = m_escritura.nombre;
    objeto = m_escritura.objeto;
    bool escrito = false;
    try {
        escrito = AtraparErrores(procedimiento, objeto, [&] {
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
    // The service check reports the module's current mark; the others the
    // step of their own whose read failed.
    Trampa trampa;
    trampa.antes = [this, marco, &trampa](const db::Error&) {
        trampa.paso = marco == Marco::CaloresServicios ? PasoActual : m_pasoChequeo;
    };
    const ResultadoPaso paso = AtraparErrores(proc, QStringLiteral("frmDatosGeneral"), [&] {
        MensajesValidacion.truncate(lineas);
        m_pasoChequeo = 0;
        valido = chequearMarco(marco, nombre, idAnimal, m);
    }, trampa);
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
        m_escritura = {};
        if (trasEscribirMarco)
            trasEscribirMarco(marco);
    }
}

void basRegistroMultiple::registrarMarco(Marco marco, qint32 idAnimal, const QString&, const MarcosRegistro& m)
{
    static const std::map<Marco, const char*> kEscrituras{
        {Marco::Potrero, "RegistrarCambioPotrero"},
        {Marco::Salida, "RegistrarSalida"},
        {Marco::CaloresServicios, "RegistrarServicio"},
        {Marco::Palpacion, "RegistrarPalpacion"},
        {Marco::Parto, "RegistrarParto"},
        {Marco::Destete, "RegistrarDestete"},
        {Marco::ControlLechero, "RegistrarControlLechero"},
        {Marco::Secado, "RegistrarSecado"},
        {Marco::ControlPeso, "RegistrarControlPeso"},
        {Marco::CondicionCorporal, "RegistrarCondicionCorporal"},
        {Marco::Preventiva, "RegistrarPreventiva"},
        {Marco::Curativa, "RegistrarCurativa"}};
    const auto e = kEscrituras.find(marco);
    m_escritura.nombre = marco == Marco::CambioGrupo
                             ? QString::fromLatin1(m.ingresoGrupo ? "RegistrarIngresoGrupo" : "RegistrarSalidaGrupo")
                             : QString::fromLatin1(e->second);
    m_escritura.objeto = QString::fromLatin1(marco == Marco::CondicionCorporal ? "basRegistroMultiple" : "frmDatosGeneral");
    // The treatment writes number no steps of the module's.
    m_escritura.conMarca = marco != Marco::Preventiva && marco != Marco::Curativa;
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
    // The curative frame is emptied; the preventive one carries over. A
    // line whose diagnosis the check created still has its list filled again.
    for (auto& l : m.curativas)
        l = {0, {}, 0, {}, 0, l.diagnosticoCreado};
}

Precarga basRegistroMultiple::PrecargarInformacion(qint32 idAnimal, const QDate& fecha)
{
    // A read that fails goes to the handler; unless retried, the frame shows
    // 0 days, never the previous female's or days from before her calving.
    Precarga r;
    AtraparErrores(QStringLiteral("PrecargarInformacion"), QStringLiteral("frmDatosGeneral"), [&] {
        r = Precarga{};
        // The latest service counts even after the event date: the days are
        // then negative.
        const QVariant ultimoParto = m_conexion->scalar(
            QStringLiteral("SELECT MAX(%1) FROM Partos WHERE IDAnimal = ? AND IDParto > 0").arg(kDia), {idAnimal});
        QString sql =
            QStringLiteral("SELECT MAX(%1) FROM CaloresServicios WHERE IDAnimal = ? AND EsServicio <> 0").arg(kDia);
        QVariantList p{idAnimal};
        if (!ultimoParto.isNull()) {
            // After the calving's day; a service stored with a time of day
            // later on that day lies after its start, and counts too.
            sql += QStringLiteral(" AND (%1 > ?2 OR (%1 = ?2 AND time(Fecha) > '00:00:00'))").arg(kDia);
            p << ultimoParto;
        }
        const bool conParto = !ultimoParto.isNull();
        PasoActual = conParto ? 50 : 54;
        const QVariant servicio = m_conexion->scalar(sql, p);
        if (!servicio.isNull()) {
            PasoActual = conParto ? 52 : 56;
            r.diasGestacion = util::Dias(QDate::fromString(servicio.toString(), Qt::ISODate), fecha);
            r.estimadoPorPrimero = true;
        } else {
            PasoActual = conParto ? 53 : 57;
            r.estimadoPorPrimero = !conParto;
        }
    }, 1);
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
    // A search that failed has told the handler and ends the look-up: its
    // chip may well be some animal's, so it is never offered to another.
    if (!animal || animal->LecturaFallida()) {
        RegistroPendiente = false;
        return false;
    }
    if (animal->IDAnimal() == -1) {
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
    if (detenerTimer)
        detenerTimer();
    const int r = Dialogos::MsgBox(QStringLiteral("La conexión con el puerto se ha cerrado.\r\n¿Desea volver a conectar el lector?"),
                                   Dialogos::vbYesNo, QStringLiteral("Puerto cerrado"));
    if (r == Dialogos::vbYes) {
        ReconectarLector = true;
        return Espera::Reconectar;
    }
    // The save runs unless the animal read was saved already: its kept
    // frames (paddock, group, service, treatment) would be written twice.
    if (RegistroPendiente || IDAnimalActual < 1)
        GrabarRegistro(m);
    if (!RegistroPendiente)
        return Espera::Cerrar;
    Dialogos::MsgBox(QStringLiteral("El registro actual no ha sido guardado. Guardelo y cierre el formulario."));
    return Espera::Pausada;
}

int basRegistroMultiple::BuscarTiempoEsperaLector()
{
    // A read that fails is the handler's; past it the limit is the default.
    int limite = ajustes::finca::TiempoEsperaSensor.defecto().toInt();
    AtraparErrores(QStringLiteral("BuscarTiempoEsperaLector"), QStringLiteral("frmDatosGeneral"),
                   [&] { limite = CParametrosVarios::TiempoEsperaSensor(*m_conexion); });
    return limite;
}
