#include "capture/import/CargaAnimales.h"

#include "capture/import/BuscadorAnimales.h"
#include "capture/import/ValoresImportacion.h"
#include "core/AtraparErrores.h"
#include "core/basFunciones.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/RegistroErroresDiferido.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "records/CAnimal.h"
#include "records/CAnimalRaza.h"
#include "records/CIdentificacion.h"
#include "records/RegistroComun.h"

#include <stdexcept>
#include <utility>

namespace importacion {

namespace {

constexpr int kMotivoNacimiento = 1;
constexpr int kMotivoCargaElectronica = 6;

// The boxes the owners show during a run, all shown as they come: their
// notices (the breed checks of the save), and the central handler's box of
// a step that failed, whose answer the step obeys: retry runs it again, go
// on goes to the row's next step, leave ends the run (and the file's one
// transaction with it).
class MensajesDeCarga : public Dialogos::IDialogService {
public:
    explicit MensajesDeCarga(Dialogos::IDialogService& pantalla) : m_pantalla(pantalla) {}
    bool fallo = false;
    bool seguido = false;  // a failed step the user let go

    int MsgBox(const Dialogos::Mensaje& m) override
    {
        const int r = m_pantalla.MsgBox(m);
        if (m.botones == Dialogos::vbAbortRetryIgnore) {
            if (r == Dialogos::vbIgnore)
                seguido = true;
            else if (r != Dialogos::vbRetry)
                fallo = true;
        }
        return r;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString AbrirArchivo(const QString&, const QString&, const QString&) override { return {}; }
    QString GuardarArchivo(const QString&, const QString&, const QString&, const QString&,
                           const Dialogos::OpcionesGuardar&) override
    {
        return {};
    }

private:
    Dialogos::IDialogService& m_pantalla;
};

[[noreturn]] void falloDeArchivo(const QString& animal)
{
    throw std::runtime_error(QStringLiteral("no se pudo guardar el animal %1.").arg(animal).toStdString());
}

enum class Fila { Limpia, ConLineas, Rechazada };

MensajesDeCarga* g_mensajes = nullptr;  // the row's, while it is saved

// One row in a savepoint of the file's transaction: a refused row leaves
// nothing behind, a failure of the owners the user leaves fails the file.
template <class F>
bool enUnidad(const std::shared_ptr<db::Connection>& c, F&& guardar)
{
    MensajesDeCarga mensajes(Dialogos::servicio());
    Dialogos::ServicioInstalado instalado(&mensajes);
    MensajesDeCarga* const anteriores = std::exchange(g_mensajes, &mensajes);
    struct Restaurar {
        MensajesDeCarga* m;
        ~Restaurar() { g_mensajes = m; }
    } restaurar{anteriores};
    db::Transaction t(c);
    QString animal;
    const Fila r = guardar(animal);
    if (mensajes.fallo)
        falloDeArchivo(animal);
    if (r == Fila::Rechazada)
        t.rollback();
    else
        t.commit();
    return r == Fila::Limpia;
}

// An owner's trap has answered a failure: let go by the user, the row's
// line and the run goes on (false); otherwise the file fails.
bool sueltoPorElUsuario(const QString& animal, Bitacora& log)
{
    if (g_mensajes && g_mensajes->seguido && !g_mensajes->fallo) {
        log.agregar(LineaErrorAnimal(animal));
        return false;
    }
    falloDeArchivo(animal);
}

// The owner's save: its refusal is the row's line; any other failure the
// file's.
bool grabar(CAnimal& a, Bitacora& log)
{
    if (a.GrabarAnimal(true))
        return true;
    if (a.ErrorGrabacion().isEmpty())
        return sueltoPorElUsuario(a.NombreAnimal(), log);
    log.agregar(a.ErrorGrabacion());
    return false;
}

// The animal other than `id` that holds the chip; "" when none.
QString duenoDelChip(db::Connection& c, const QString& chip, qint64 id)
{
    return c.scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE NumeroMicrochip = ? AND IDAnimal <> ? "
                                   "ORDER BY IDAnimal LIMIT 1"),
                    {NormalizarChip(chip), id})
        .toString();
}

// The breed composition through its owner's save, whose own trap asks the
// handler: let go by the user, the row's line and the run goes on.
bool guardarRaza(CAnimalRaza& r, const QString& animal, Bitacora& log)
{
    return r.Guardar() || sueltoPorElUsuario(animal, log);
}

// The DNA certificate under the identification record's own trap, as its
// save would write it; let go, the row's line.
bool guardarCertificado(db::Connection& c, qint32 id, const QString& certificado, const QString& animal, Bitacora& log)
{
    return registro::Atrapar(QStringLiteral("Guardar"), QStringLiteral("CIdentificacion"),
                             [&] { CIdentificacion::Escribir(c, id, {{QStringLiteral("CertificadoADN"), certificado}}); })
           || sueltoPorElUsuario(animal, log);
}

QString guiones(long n) { return QString(qsizetype(std::max(0L, n)), u'-'); }

}  // namespace

bool EsMachoTexto(const QString& sexo)
{
    const QString u = sexo.toUpper();
    return u == QLatin1String("MACHO") || u == QLatin1String("M");
}

long ObtenerIDRaza(db::Connection& c, const QString& texto)
{
    if (texto.isEmpty())
        return -1;
    // Both columns compare without case (their collation).
    const QVariant id = c.scalar(
        QStringLiteral("SELECT IDRaza FROM Razas WHERE NombreCorto = ? OR Nombre = ? ORDER BY IDRaza LIMIT 1"),
        {texto, texto});
    return id.isNull() ? -1 : long(id.toLongLong());
}

double PorcentajeDeRaza(double valor)
{
    return valor > 1 ? valor : valor * 100;
}

QString LineaErrorAnimal(const QString& nombre)
{
    return QStringLiteral("Error cargando el animal ") + nombre + QStringLiteral(". Revíselo, la información es erronea.");
}

// ---- the plain animal import ---------------------------------------------

CargaAnimales::CargaAnimales(std::shared_ptr<db::Connection> c)
    : fechaEntrada(Reloj::Hoy()), fechaNacimiento(Reloj::Hoy()), m_c(std::move(c))
{
}

ResultadoCarga CargaAnimales::Cargar(const ArchivoLeido& a, int filaEncabezado, const ColumnasAnimal& columnas,
                                     const Progreso& progreso)
{
    m_columnas = columnas;
    // A failed step's error row is written after the file's transaction,
    // so a rollback does not take it away.
    RegistroErroresDiferido registro;
    // This window's reader ends only at a column-A cell that is empty as
    // stored: a cell of blanks is read as a row.
    return EjecutarCarga(m_c, a, filaEncabezado, std::vector<int>(columnas.begin(), columnas.end()),
                         [this](const QStringList& v, Bitacora& log) { return SalvarAnimal(v, log); }, progreso, 0,
                         true);
}

struct CeldasFila {
    const QStringList& v;
    Bitacora& log;
    Fila r = Fila::Limpia;
    QString nombre;  // the animal's, for the error lines

    QString t(int k) const { return basFunciones::Trim(v[k]); }
    void error()
    {
        log.agregar(LineaErrorAnimal(nombre));
        r = Fila::ConLineas;
    }
    void linea(const QString& texto)
    {
        log.agregar(texto);
        r = Fila::ConLineas;
    }
    // False when the cell is empty, which is an error when `vacioEsError`
    // (a date the row must give); a date that cannot be read is an error.
    template <typename Poner>
    bool fecha(int k, Poner&& poner, bool vacioEsError)
    {
        if (t(k).isEmpty()) {
            if (vacioEsError)
                error();
            return false;
        }
        if (const auto d = LeerFechaTexto(t(k)))
            poner(*d);
        else
            error();
        return true;
    }
};

// A read of the row's own runs under the load's trap at its row step,
// after the row's line: retry reads again, leaving ends the run.
ResultadoPaso lecturaDeFila(const QString& modulo, CeldasFila& f, const std::function<void()>& leer)
{
    Trampa trampa(3);
    trampa.antes = [&](const db::Error&) { f.error(); };
    return AtraparErrores(QStringLiteral("CargarExcel"), modulo, leer, trampa);
}

const QString kModuloAnimales = QStringLiteral("frmCargaAnimales");
const QString kModuloGenealogia = QStringLiteral("frmCargaAnimalesGenerica");

// The breed look-up has no trap of its own: a failure is the load's. Going
// on leaves the animal without the breed; leaving ends the run (nullopt).
std::optional<long> razaDeFila(db::Connection& c, const QString& texto, CeldasFila& f)
{
    long raza = -1;
    const ResultadoPaso r = lecturaDeFila(kModuloAnimales, f, [&] { raza = ObtenerIDRaza(c, texto); });
    if (!r.siguio())
        return std::nullopt;
    return r ? raza : -1;
}

// The chip's other holder, read under the load's trap; nullopt when the
// read failed, and the row is then refused: a chip taken as free there
// could be one another animal holds.
std::optional<QString> duenoDelChipDeFila(db::Connection& c, const QString& modulo, const QString& chip, qint64 id,
                                          CeldasFila& f)
{
    QString otro;
    if (!lecturaDeFila(modulo, f, [&] { otro = duenoDelChip(c, chip, id); }))
        return std::nullopt;
    return otro;
}

bool CargaAnimales::SalvarAnimal(const QStringList& v, Bitacora& log)
{
    return enUnidad(m_c, [&](QString& nombreFila) {
        CeldasFila f{v, log, Fila::Limpia, basFunciones::Trim(v[kaNombreAnimal])};
        const auto t = [&](int k) { return f.t(k); };
        const QString nombre = f.nombre;
        nombreFila = nombre;
        // The save updates the animal that bears the name (letter case
        // aside); that animal keeps its name as it is written.
        qint64 guardado = 0;
        QString nombreGuardado = nombre;
        // A failed look-up refuses the row: taken as "no such animal", the
        // save would add a second animal of that name.
        if (!nombre.isEmpty() && !lecturaDeFila(kModuloAnimales, f, [&] {
                auto st = m_c->prepare(
                    QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Nombre = ? ORDER BY IDAnimal LIMIT 1"));
                st.bindAll({nombre});
                guardado = 0;
                nombreGuardado = nombre;
                if (st.next()) {
                    guardado = st.value(0).toLongLong();
                    nombreGuardado = st.value(1).toString();
                }
            }))
            return Fila::Rechazada;
        const bool nuevo = guardado == 0;
        f.nombre = nombreGuardado;

        CAnimal a;
        if (!t(kaMicrochip).isEmpty()) {
            const auto otro = duenoDelChipDeFila(*m_c, kModuloAnimales, t(kaMicrochip), guardado, f);
            if (!otro)
                return Fila::Rechazada;
            if (otro->isEmpty()) {
                a.setMicrochip(t(kaMicrochip));
            } else {
                f.linea(QStringLiteral("El microchip %1 ya está asociado al animal %2.").arg(t(kaMicrochip), *otro));
            }
        }
        if (nuevo || !t(kaSexo).isEmpty())
            a.setSexo(!EsMachoTexto(t(kaSexo)));
        a.setNombreAnimal(nombreGuardado);
        if (!t(kaRegistro).isEmpty())
            a.setNumeroRegistro(t(kaRegistro));
        // A mapped date column's empty cell is a date that cannot be read.
        if (!f.fecha(kaFechaEntradaGranja, [&](const QDate& d) { a.setFechaIngresoGranja(d); },
                     mapeado(kaFechaEntradaGranja)) &&
            nuevo && !mapeado(kaFechaEntradaGranja) && fechaEntrada.isValid())
            a.setFechaIngresoGranja(fechaEntrada);
        long raza = -1;
        if (!t(kaRaza).isEmpty()) {
            const auto buscada = razaDeFila(*m_c, t(kaRaza), f);
            if (!buscada)
                return Fila::Rechazada;
            raza = *buscada;
        }
        const auto porcentaje = LeerNumero(t(kaPorcRaza));
        if (raza > 0) {
            // Without a percentage that reads, the breed is not stored
            // (no share is taken for granted) and the row's line says so.
            if (porcentaje) {
                a.setIDRaza(1, double(raza));
                a.setPorcentajeRaza(1, PorcentajeDeRaza(*porcentaje));
            } else {
                f.error();
            }
        } else if (!t(kaPorcRaza).isEmpty() && !porcentaje) {
            // Without a breed an empty share is none to give, but one
            // written that does not read is the file's error all the same.
            f.error();
        }
        if (!t(kaColor).isEmpty())
            a.setColor(t(kaColor));
        if (!f.fecha(kaFechaNacimiento, [&](const QDate& d) { a.setFechaNacimiento(d); }, mapeado(kaFechaNacimiento)) &&
            nuevo && !mapeado(kaFechaNacimiento) && fechaNacimiento.isValid())
            a.setFechaNacimiento(fechaNacimiento);
        if (!t(kaTipoParto).isEmpty())
            a.setTipoParto(t(kaTipoParto));
        if (!t(kaTipoConcepcion).isEmpty())
            a.setTipoConcepcion(t(kaTipoConcepcion));
        if (!t(kaNoParto).isEmpty())
            a.setNumeroParto(t(kaNoParto));
        else if (nuevo)
            a.setNumeroParto(QStringLiteral("0"));
        // No picker stands for the last calving: an empty cell, or the
        // column left unmapped, is a date that cannot be read, but for an
        // animal without calvings (a male, a young female), which has none
        // to give. A stored animal's count that cannot be read is the
        // load's; gone past, the date is asked for as of any animal.
        const auto partosFila = LeerNumero(t(kaNoParto));
        bool sinPartos = (!partosFila || *partosFila <= 0) && nuevo;
        if ((!partosFila || *partosFila <= 0) && !nuevo) {
            const ResultadoPaso r = lecturaDeFila(kModuloAnimales, f, [&] {
                sinPartos = m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = ? AND IDParto > 0"),
                                        {guardado})
                                .toLongLong()
                            == 0;
            });
            if (!r.siguio())
                return Fila::Rechazada;
        }
        f.fecha(kaFechaUltParto, [&](const QDate& d) { a.setFechaParto(d); }, !sinPartos);
        if (nuevo) {
            a.setidMotivoIngreso(kMotivoCargaElectronica);
            a.setFechaIngresoSistema(Reloj::Hoy());
        }
        if (!grabar(a, log))
            return Fila::Rechazada;
        return f.r;
    });
}

// ---- the animal and genealogy import -------------------------------------

CargaAnimalesGenealogia::CargaAnimalesGenealogia(std::shared_ptr<db::Connection> c)
    : fechaNacimiento(Reloj::Hoy()), fechaDestete(1900, 1, 1), m_c(std::move(c))
{
}

ResultadoCarga CargaAnimalesGenealogia::Cargar(const ArchivoLeido& a, int filaEncabezado,
                                               const ColumnasGenealogia& columnas, const Progreso& progreso)
{
    m_columnas = columnas;
    // A failed step's error row is written after the file's transaction,
    // so a rollback does not take it away.
    RegistroErroresDiferido registro;
    // As the plain animal import, the rows end only at a column-A cell that
    // is empty as stored.
    return EjecutarCarga(m_c, a, filaEncabezado, std::vector<int>(columnas.begin(), columnas.end()),
                         [this](const QStringList& v, Bitacora& log) { return SalvarAnimal(v, log); }, progreso, 0,
                         true);
}

qint64 CargaAnimalesGenealogia::progenitor(const QStringList& v, const Progenitor& p, QString& registroPadre,
                                           Bitacora& log)
{
    const auto t = [&](int k) { return basFunciones::Trim(v[k]); };
    const QString numero = t(p.numero), registro = t(p.registro), orejera = t(p.nombre), raza = t(p.raza);
    if (numero.isEmpty() && registro.isEmpty())
        return 0;  // an ear tag alone links nobody
    CAnimal buscador;
    const long cuenta = numero.isEmpty() ? 0 : buscador.BuscarAnimalNombreExisteCuenta(numero);
    const auto hallado = buscador.BuscarAnimalIdAnimalNombreYRegistroA(numero, orejera, registro);
    if (!hallado)
        falloDeArchivo(numero.isEmpty() ? registro : numero);
    CAnimal& pa = *hallado;
    const bool nuevo = pa.IDAnimal() == -1;
    if (nuevo) {
        if (numero.isEmpty()) {
            log.agregar(QStringLiteral("No se encontró el %1 con registro %2 y la fila no trae su ID; no se creó.")
                            .arg(QLatin1String(p.quien), registro));
            return 0;
        }
        pa.setSexo(p.hembra);
        if (!p.hembra)
            pa.setEsReproductor(true);
        pa.setPresente(false);
        if (!registro.isEmpty())
            pa.setNumeroRegistro(registro);
        pa.setNombreAnimal(numero + guiones(cuenta));
        if (!orejera.isEmpty())
            pa.setNombreFamiliar(orejera);
        pa.setidMotivoIngreso(kMotivoCargaElectronica);
        pa.setFechaNacimiento(Reloj::Hoy());
        pa.setFechaIngresoSistema(Reloj::Hoy());
        if (!grabar(pa, log))
            return 0;
    }
    const auto id = qint32(pa.IDAnimal());
    // A parent found keeps its breeds unless the file names one.
    if (nuevo || !raza.isEmpty()) {
        // A composition that could not be read is not written over.
        CAnimalRaza r(*m_c);
        if (!r.Init(id))
            falloDeArchivo(numero.isEmpty() ? registro : numero);
        r.setRaza(1, raza.isEmpty() ? QStringLiteral("Desconocido") : raza);
        r.Num[0] = 1;
        r.Den[0] = 1;
        guardarRaza(r, pa.NombreAnimal(), log);
    }
    registroPadre = pa.NumeroRegistro();
    return id;
}

namespace {

// Presence: a new animal takes the cell's; a stored one keeps its own,
// since coming and going are events with dates of their own.
void Presencia(CeldasFila& f, CAnimal& a, bool nuevo)
{
    if (nuevo) {
        a.setPresenteTexto(f.t(kgPresente));
    } else if (!f.t(kgPresente).isEmpty()) {
        CAnimal leido;
        leido.setPresenteTexto(f.t(kgPresente));
        if (leido.Presente() != a.Presente())
            f.linea(a.Presente() ? QStringLiteral("El animal %1 está en la finca; la carga no registra su salida.")
                                       .arg(a.NombreAnimal())
                                 : QStringLiteral("El animal %1 no está en la finca; la carga no registra su reingreso.")
                                       .arg(a.NombreAnimal()));
    }
}

// A new animal's entry follows the name of the farm's entry reason 1; its
// two entry dates come from the birth date, and without one each is a date
// that cannot be set.
void EntradaDeNuevo(CeldasFila& f, CAnimal& a)
{
    a.setidMotivoIngreso(kMotivoNacimiento);
    const QString motivo = a.MotivoIngreso().toUpper();
    const QDate nacimiento = a.sFechaNacimiento().isEmpty() ? QDate() : a.FechaNacimiento();
    a.setFechaIngresoSistema(Reloj::Hoy());
    if (motivo != QLatin1String("NACIMIENTO") && motivo != QLatin1String("COMPRA"))
        a.setidMotivoIngreso(kMotivoCargaElectronica);
    if (nacimiento.isValid()) {
        const QDate entrada = motivo == QLatin1String("NACIMIENTO") ? nacimiento : nacimiento.addDays(365);
        a.setFechaIngresoGranja(entrada);
        a.setFechaEntrada(entrada);
    } else {
        f.error();
        f.error();
    }
}

}  // namespace

bool CargaAnimalesGenealogia::datosPropios(CeldasFila& f, CAnimal& a, bool nuevo)
{
    Presencia(f, a, nuevo);
    if (!f.t(kgNombreAnimal).isEmpty())
        a.setNombreFamiliar(f.t(kgNombreAnimal));
    if (!f.t(kgColor).isEmpty())
        a.setColor(f.t(kgColor));
    if (!f.t(kgLocTatuaje).isEmpty())
        a.setPosicionPrefijo(f.t(kgLocTatuaje));
    if (!f.t(kgMicrochip).isEmpty()) {
        const auto otro =
            duenoDelChipDeFila(*m_c, kModuloGenealogia, f.t(kgMicrochip), nuevo ? 0 : qint64(a.IDAnimal()), f);
        if (!otro)
            return false;
        if (otro->isEmpty())
            a.setMicrochip(f.t(kgMicrochip));
        else
            f.linea(QStringLiteral("El microchip %1 ya está asociado al animal %2.").arg(f.t(kgMicrochip), *otro));
    }
    if (!f.t(kgRegistro).isEmpty())
        a.setNumeroRegistro(f.t(kgRegistro));

    if (nuevo || !f.t(kgSexo).isEmpty())
        a.setSexo(!EsMachoTexto(f.t(kgSexo)));
    if (nuevo) {
        if (a.Sexo())
            a.setNumeroParto(QStringLiteral("0"));
        else
            a.setEsReproductor(true);
    }

    if (!f.t(kgTipoServicio).isEmpty())
        a.setTipoConcepcion(f.t(kgTipoServicio));
    if (!f.t(kgTipoParto).isEmpty()) {
        if (const auto n = LeerNumero(f.t(kgTipoParto)))
            a.setIdTipoParto(*n);
        else
            f.error();
    }
    if (!f.fecha(kgFechaNacimiento, [&](const QDate& d) { a.setFechaNacimiento(d); }, mapeado(kgFechaNacimiento)) &&
        nuevo && !mapeado(kgFechaNacimiento) && fechaNacimiento.isValid())
        a.setFechaNacimiento(fechaNacimiento);
    // An empty weaning cell sets nothing.
    if (!f.fecha(kgFechaDestete, [&](const QDate& d) { a.setFechaDestete(d); }, false) && nuevo &&
        !mapeado(kgFechaDestete) && fechaDestete > QDate(1970, 1, 1))
        a.setFechaDestete(fechaDestete);
    if (!f.t(kgPuntaje).isEmpty())
        a.setPuntaje(f.t(kgPuntaje));

    if (nuevo)
        EntradaDeNuevo(f, a);
    if (!f.t(kgSiniiga).isEmpty())
        a.setNumeroSiniiga(f.t(kgSiniiga));
    return true;
}

void CargaAnimalesGenealogia::padres(const QStringList& v, CAnimal& a, Bitacora& log)
{
    QString registroPadre, registroMadre;
    const qint64 padre = progenitor(v, {kgIDPadre, kgRegistroPadre, kgNombrePadre, kgRazaPadre, false, "padre"},
                                    registroPadre, log);
    const qint64 madre = progenitor(v, {kgIDMadre, kgRegistroMadre, kgNombreMadre, kgRazaMadre, true, "madre"},
                                    registroMadre, log);
    if (padre > 0) {
        a.setIdPadre(double(padre));
        a.setNumeroAsociacionPadre(registroPadre);
    }
    if (madre > 0) {
        a.setIdMadre(double(madre));
        a.setNumeroAsociacionMadre(registroMadre);
    }
}

// Breeds: a new animal takes the row's composition ("Desconocido" when the
// first breed is not carried); a stored one changes only in the slots the
// row fills.
void CargaAnimalesGenealogia::razas(CeldasFila& f, qint32 id, bool nuevo)
{
    bool hayRaza = false;
    for (int k = kgRaza1; k <= kgDenRaza4; ++k)
        hayRaza = hayRaza || !f.t(k).isEmpty();
    if (!nuevo && !hayRaza)
        return;
    CAnimalRaza raza(*m_c);
    if (!raza.Init(id))
        falloDeArchivo(f.nombre);
    if (nuevo && !mapeado(kgRaza1))
        raza.setRaza(1, QStringLiteral("Desconocido"));
    for (int k = 0; k < 4; ++k) {
        if (!f.t(kgRaza1 + k).isEmpty())
            raza.setRaza(k + 1, f.t(kgRaza1 + k));
        for (auto [campo, destino] : {std::pair{kgNumRaza1 + k, &raza.Num}, std::pair{kgDenRaza1 + k, &raza.Den}}) {
            if (f.t(campo).isEmpty())
                continue;
            if (const auto n = LeerNumero(f.t(campo)))
                (*destino)[size_t(k)] = *n;
            else
                f.error();
        }
    }
    if (!guardarRaza(raza, f.nombre, f.log))
        f.r = Fila::ConLineas;
}

bool CargaAnimalesGenealogia::SalvarAnimal(const QStringList& v, Bitacora& log)
{
    return enUnidad(m_c, [&](QString& nombreFila) {
        CeldasFila f{v, log, Fila::Limpia, QString()};
        const QString numero = f.t(kgIdentificacion), orejera = f.t(kgNombreAnimal), registro = f.t(kgRegistro);
        nombreFila = numero;

        CAnimal buscador;
        const long cuenta = numero.isEmpty() ? 0 : buscador.BuscarAnimalNombreExisteCuenta(numero);
        const auto hallado = buscador.BuscarAnimalIdAnimalNombreYRegistroA(numero, orejera, registro);
        if (!hallado)
            falloDeArchivo(numero);
        CAnimal& a = *hallado;
        const bool nuevo = a.IDAnimal() == -1;
        if (nuevo && numero.isEmpty()) {
            log.agregar(QStringLiteral("La fila no trae el ID del animal y no corresponde a ningún animal de la finca; "
                                       "no se cargó."));
            return Fila::Rechazada;
        }
        if (nuevo)
            a.setNombreAnimal(numero + guiones(cuenta));
        nombreFila = a.NombreAnimal();
        f.nombre = a.NombreAnimal();

        if (!datosPropios(f, a, nuevo))
            return Fila::Rechazada;
        padres(v, a, log);
        if (!grabar(a, log))
            return Fila::Rechazada;
        const auto id = qint32(a.IDAnimal());
        if (!f.t(kgCertificadoADN).isEmpty() && !guardarCertificado(*m_c, id, f.t(kgCertificadoADN), f.nombre, log))
            f.r = Fila::ConLineas;
        razas(f, id, nuevo);
        return f.r;
    });
}

QString ValidarCombosRepetidos(const QStringList& textos)
{
    for (qsizetype i = 0; i < textos.size(); ++i) {
        if (textos[i] == kMarcador)
            continue;
        for (qsizetype j = 0; j < textos.size(); ++j)
            if (j != i && textos[j] == textos[i])
                return QStringLiteral("Se repite el dato ") + textos[i];
    }
    return {};
}

}  // namespace importacion
