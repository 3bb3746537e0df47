/*
 * Keeps the exit of an animal: loading it, checking it and writing it together with what it
 * changes elsewhere. The instance methods work on the object's fields and report through a bool
 * and the Error text, and neither Guardar nor GuardarSalidaPastoreo calls Validar, so a caller
 * that wants those checks runs it first. The static methods work on the caller's connection and
 * report failures by throwing. GuardarDelAnimal is where the single save and the bulk exit meet,
 * so both clear the columns they are not given.
 */
#include "records/CAnimal.h"
#include "core/EscritorTabla.h"
#include "records/CSalidaAnimal.h"

#include "core/LectorFecha.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/DbError.h"
#include "core/db/KeyTable.h"
#include "records/CPastoreo.h"
#include "records/CPesaje.h"
#include "records/ListasTexto.h"
#include "records/RegistroComun.h"

#include <algorithm>

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CSalidaAnimal");
}  // namespace

// The four text properties store no text: each getter looks its id up in a list table and each
// setter replaces the id with the one found for the text. A text the list lacks therefore leaves
// 0, not the former id.
QString CSalidaAnimal::MotivoSalida() const
{
    return HallarTextoPorId(QStringLiteral("ListaMotivosSalida"), QStringLiteral("IDMotivoSalida"),
                            QStringLiteral("NombreMotivo"), IDMotivoSalida);
}
void CSalidaAnimal::setMotivoSalida(const QString& t)
{
    IDMotivoSalida = HallarIdPorTexto(QStringLiteral("ListaMotivosSalida"), QStringLiteral("IDMotivoSalida"),
                                      QStringLiteral("NombreMotivo"), t);
}
QString CSalidaAnimal::MotivoVenta() const
{
    return HallarTextoPorId(QStringLiteral("ListaMotivosVenta"), QStringLiteral("IDMotivoVenta"),
                            QStringLiteral("Descripcion"), IDMotivoVenta);
}
void CSalidaAnimal::setMotivoVenta(const QString& t)
{
    IDMotivoVenta = HallarIdPorTexto(QStringLiteral("ListaMotivosVenta"), QStringLiteral("IDMotivoVenta"),
                                     QStringLiteral("Descripcion"), t);
}
QString CSalidaAnimal::Diagnostico() const
{
    return HallarTextoPorId(QStringLiteral("ListaDiagnosticos"), QStringLiteral("IDDiagnostico"),
                            QStringLiteral("Descripcion"), IDDiagnostico);
}
void CSalidaAnimal::setDiagnostico(const QString& t)
{
    IDDiagnostico = HallarIdPorTexto(QStringLiteral("ListaDiagnosticos"), QStringLiteral("IDDiagnostico"),
                                     QStringLiteral("Descripcion"), t);
}
QString CSalidaAnimal::DestinoDescripcion() const
{
    return HallarTextoPorId(QStringLiteral("ListaDestino"), QStringLiteral("IDDestino"), QStringLiteral("Descripcion"),
                            Destino);
}
void CSalidaAnimal::setDestinoDescripcion(const QString& t)
{
    Destino = HallarIdPorTexto(QStringLiteral("ListaDestino"), QStringLiteral("IDDestino"),
                               QStringLiteral("Descripcion"), t);
}

CSalidaAnimal::CSalidaAnimal(db::Connection& c) : m_lectura(c) {}

// Writes use the same connection as the reads, the one m_lectura holds.
std::shared_ptr<db::Connection> CSalidaAnimal::conexion() const
{
    return m_lectura.compartida();
}

bool CSalidaAnimal::Init(qint32 idAnimal)
{
    // Set before the read, so the object names this animal even when no exit is found.
    IDAnimal = idAnimal;
    const QString proc = QStringLiteral("Init");
    // Fila also answers true when no row matched, so this flag is what tells an animal without an
    // exit row from one whose row was loaded.
    bool hallada = false;
    if (!m_lectura.Fila(proc, kModulo,
                        QStringLiteral("SELECT IDSalidaAnimales, Fecha, Factura, IDAnimal, IDMotivoSalida, IDMotivoVenta, "
                                       "IDDiagnostico, IDTransaccion, Destino, GuiaMovilizacion, ActaDefuncion, Observaciones, "
                                       "Peso, Valor, Modificado, Creado, GuidAnimalSalida FROM SalidaAnimales WHERE IDAnimal = ?"),
                        {idAnimal}, [&](const db::Statement& st) {
                            hallada = true;
                            // The numbers are positions in the SELECT above; a column added or
                            // moved there must be renumbered here.
                            Cargar(st, 0, IDSalidaAnimales);
                            Cargar(st, 1, Fecha);
                            Cargar(st, 2, Factura);
                            Cargar(st, 3, IDAnimal);
                            Cargar(st, 4, IDMotivoSalida);
                            Cargar(st, 5, IDMotivoVenta);
                            Cargar(st, 6, IDDiagnostico);
                            Cargar(st, 7, IDTransaccion);
                            Cargar(st, 8, Destino);
                            Cargar(st, 9, GuiaMovilizacion);
                            Cargar(st, 10, ActaDefuncion);
                            Cargar(st, 11, Observaciones);
                            Cargar(st, 12, Peso);
                            Cargar(st, 13, Valor);
                            Cargar(st, 14, Modificado);
                            Cargar(st, 15, Creado);
                            Cargar(st, 16, GuidAnimalSalida);
                        }))
        return false;
    // The exit row wins; the animal's own columns are read only when there is none.
    if (hallada)
        return true;
    // An exit that only the animal's own row records.
    return m_lectura.Fila(proc, kModulo,
                          QStringLiteral("SELECT IDAnimal, FechaDeSalida, MotivoSalida FROM Animales "
                                         "WHERE IDAnimal = ? AND FechaDeSalida IS NOT NULL"),
                          {idAnimal}, [&](const db::Statement& st) {
                              // Only these three fields are filled from the animal's row. The
                              // others, IDSalidaAnimales among them, keep what they held, so a
                              // reused object may still carry values of an earlier animal.
                              Cargar(st, 1, Fecha);
                              Cargar(st, 0, IDAnimal);
                              Cargar(st, 2, IDMotivoSalida);
                          });
}

qint32 CSalidaAnimal::ObtenerIdMotivoSalidaMuerte()
{
    // NOCASE_ES folds accented capitals too, so any mix of case matches.
    const QVariant v = m_lectura.Escalar(QStringLiteral("SELECT IDMotivoSalida FROM ListaMotivosSalida "
                                                        "WHERE NombreMotivo IN ('MUERTE', 'MUERTO', 'MUERTA') LIMIT 1"),
                                         {}, QStringLiteral("ObtenerIdMotivoSalidaMuerte"), kModulo);
    // 0 when the list has none of the three words; since valid reasons are above 0, it cannot be
    // mistaken for one.
    return v.isNull() ? 0 : v.toInt();
}

qint16 CSalidaAnimal::BuscarMotivoSalida(const QString& nombre)
{
    const QVariant v =
        m_lectura.Escalar(QStringLiteral("SELECT IDMotivoSalida FROM ListaMotivosSalida WHERE NombreMotivo = ? LIMIT 1"),
                          {nombre}, QStringLiteral("BuscarMotivoSalida"), kModulo);
    // A null answer converts to 0, so an unknown name gives 0.
    return static_cast<qint16>(v.toInt());
}

qint16 CSalidaAnimal::BuscarMotivoVenta(const QString& descripcion)
{
    const QVariant v =
        m_lectura.Escalar(QStringLiteral("SELECT IDMotivoVenta FROM ListaMotivosVenta WHERE Descripcion = ? LIMIT 1"),
                          {descripcion}, QStringLiteral("BuscarMotivoVenta"), kModulo);
    return static_cast<qint16>(v.toInt());
}

bool CSalidaAnimal::Validar()
{
    // The association's rules are checked only once the basic ones pass, so their messages never
    // appear beside a basic failure.
    return ValidarDatosBasicos() && ValidarAsociacion();
}

bool CSalidaAnimal::ValidarDatosBasicos()
{
    bool ok = true;
    // Adds a message and lets the checks go on, so one call gathers every basic fault at once.
    auto falla = [&](const char* m) {
        Error += QString::fromUtf8(m) + kCrLf;
        ok = false;
    };
    if (IDAnimal <= 0)
        falla("Animal inválido.");
    // The limit is today at 00:00, so today's plain date passes and tomorrow's does not.
    const auto f = LectorFecha::Momento(Fecha);
    if (!f)
        falla("Fecha inválida.");
    else if (*f > QDateTime(Reloj::Hoy(), QTime(0, 0)))
        falla("La fecha no puede ser superior a la fecha actual.");
    // Both limits are valid weights. 0 passes because it stands for an exit that was not weighed;
    // GuardarSalidaPastoreo then records no weighing.
    if (Peso < 0 || Peso > 2000)
        falla("Peso inválido.");
    if (IDMotivoSalida <= 0)
        falla("Motivo de salida inválido.");
    return ok;
}

bool CSalidaAnimal::ValidarAsociacion()
{
    return ValidarAsociacionQuorvania();
}

bool CSalidaAnimal::ValidarAsociacionQuorvania()
{
    // Only reason 2 asks for a diagnosis and a death certificate; any other exit passes untouched.
    if (IDMotivoSalida != 2)
        return true;
    bool ok = true;
    if (IDDiagnostico == 0) {
        Error += QStringLiteral("Debe seleccionar la causa de muerte del animal.") + kCrLf;
        ok = false;
    }
    // Not an else: when both are lacking, both messages are given.
    if (ActaDefuncion.isEmpty()) {
        Error += QStringLiteral("Debe ingresar el acta de defunción del animal.") + kCrLf;
        ok = false;
    }
    return ok;
}

// Writes every editable field to the animal's exit row. The result is always true, as a failure
// leaves by exception; call it inside Atrapar, as both callers do.
bool CSalidaAnimal::guardarFila()
{
    const QVariant fecha = ParamFecha(Fecha);
    auto c = conexion();
    db::Transaction t(c);
    // The row is found by IDAnimal, not by IDSalidaAnimales, so a save works without Init having
    // run. The key that comes back is not kept in the object.
    GuardarDelAnimal(*c, IDAnimal,
                     {{QStringLiteral("Fecha"), fecha},
                      {QStringLiteral("IDMotivoSalida"), IDMotivoSalida},
                      {QStringLiteral("IDMotivoVenta"), IDMotivoVenta},
                      {QStringLiteral("IDDiagnostico"), IDDiagnostico},
                      {QStringLiteral("IDTransaccion"), IDTransaccion},
                      {QStringLiteral("Destino"), Destino},
                      {QStringLiteral("GuiaMovilizacion"), GuiaMovilizacion},
                      {QStringLiteral("Factura"), Factura},
                      {QStringLiteral("ActaDefuncion"), ActaDefuncion},
                      {QStringLiteral("Observaciones"), Observaciones},
                      {QStringLiteral("Peso"), Peso},
                      {QStringLiteral("Valor"), Valor}});
    t.commit();
    return true;
}

bool CSalidaAnimal::Guardar()
{
    // An exit row without its day is no exit: nothing is written, as for the
    // full registration.
    if (!LeerFecha(Fecha)) {
        Error += QStringLiteral("Fecha inválida.") + kCrLf;
        return false;
    }
    // Writes the exit row alone: the animal's own columns, its grazing and its weighings stay as
    // they are. GuardarSalidaPastoreo covers those.
    return Atrapar(QStringLiteral("Guardar"), kModulo, [&] { guardarFila(); });
}

bool CSalidaAnimal::GuardarSalidaPastoreo()
{
    // Read before anything is opened, since the grazing and animal steps below need a real date,
    // not the text.
    const auto fecha = LeerFecha(Fecha);
    if (!fecha) {
        Error += QStringLiteral("Fecha inválida.") + kCrLf;
        return false;
    }
    // Row, grazing, animal and weighing stand or fall together.
    return Atrapar(QStringLiteral("GuardarSalidaPastoreo"), kModulo, [&] {
        auto c = conexion();
        // guardarFila opens a transaction of its own within this one; the steps after it count on
        // this outer one to hold them together.
        db::Transaction t(c);
        guardarFila();
        // Moves recorded on or after the exit go (with their tombstones); the
        // latest remaining one is reopened and then closed on the exit day.
        CPastoreo::RegistrarSalida(*c, IDAnimal, *fecha);
        // Copies the day, value, destination and reason to the animal's own row, where Init looks
        // when there is no exit row.
        CAnimal::RegistrarSalida(*c, IDAnimal, *fecha, Valor, Destino, IDMotivoSalida);
        // An unweighed exit (0) must not leave a weighing of 0 in the animal's history.
        if (Peso > 0) {
            CPesaje pesaje(*c);
            pesaje.IDAnimal = IDAnimal;
            pesaje.Peso = Peso;
            pesaje.Fecha = Fecha;
            // CPesaje reports failure by returning false. Throwing turns that into an error that
            // skips the commit, so the exit is not kept without its weight; the weighing's own
            // message is passed on when it has one.
            if (!pesaje.Guardar())
                throw db::Error(3000, pesaje.Error.isEmpty() ? QStringLiteral("No se pudo registrar el peso de salida.")
                                                             : pesaje.Error.trimmed());
        }
        t.commit();
    });
}

void CSalidaAnimal::BorrarDelDia(db::Connection& c, qint32 idAnimal, const QVariant& dia)
{
    // Without a day every exit of the animal goes. With one, only the first ten characters of
    // Fecha are compared, so a stored time of day does not hide a match.
    if (dia.isNull())
        EscritorTabla::Borrar(c, QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = ?"), {idAnimal});
    else
        EscritorTabla::Borrar(c, QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = ? AND substr(Fecha, 1, 10) = ?"),
                              {idAnimal, dia});
}

// Unlike GuardarDelAnimal, this writes just the columns given and clears nothing. An update goes
// by the exit's own key, so IDAnimal may be among the columns.
qint64 CSalidaAnimal::Escribir(db::Connection& c, qint64 idSalida, const EscritorTabla::Valores& columnas)
{
    if (idSalida == 0)
        return EscritorTabla::Insertar(c, QStringLiteral("SalidaAnimales"), columnas);
    EscritorTabla::Actualizar(c, QStringLiteral("SalidaAnimales"), columnas, QStringLiteral("IDSalidaAnimales = ?"), {idSalida});
    return idSalida;
}

qint64 CSalidaAnimal::GuardarDelAnimal(db::Connection& c, qint32 idAnimal, const EscritorTabla::Valores& columnas)
{
    // Any IDAnimal among the columns is dropped, so the row can only belong to the animal named by
    // the parameter.
    EscritorTabla::Valores v;
    for (const auto& col : columnas)
        if (col.first != QLatin1String("IDAnimal"))
            v.push_back(col);
    // A new exit of an animal that came back carries nothing of the earlier
    // one: what the caller does not give is cleared.
    for (const char* dato : {"ActaDefuncion", "Destino", "Factura", "GuiaMovilizacion", "IDDiagnostico", "IDMotivoSalida",
                             "IDMotivoVenta", "IDTransaccion", "Observaciones", "Peso", "Valor"}) {
        // Fecha is not in the list: a caller that leaves it out does not have it cleared.
        // RegistrarSalidas gives Fecha, IDMotivoSalida and Destino, so the other nine names of the
        // list are written as NULL.
        const QString nombre = QString::fromLatin1(dato);
        if (std::none_of(v.begin(), v.end(), [&](const auto& col) { return col.first == nombre; }))
            v.emplace_back(nombre, QVariant());
    }
    return EscritorTabla::Guardar(c, QStringLiteral("SalidaAnimales"), {{QStringLiteral("IDAnimal"), idAnimal}}, v,
                                  QStringLiteral("IDAnimal = ?"), {idAnimal});
}

bool CSalidaAnimal::InsertarSiFalta(db::Connection& c, qint32 idAnimal, const EscritorTabla::Valores& columnas)
{
    // Any exit row counts, whatever its date or reason, and it is left exactly as it is.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM SalidaAnimales WHERE IDAnimal = ?"), {idAnimal}).isNull())
        return false;
    EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), idAnimal}};
    v.insert(v.end(), columnas.begin(), columnas.end());
    EscritorTabla::Insertar(c, QStringLiteral("SalidaAnimales"), v);
    return true;
}

void CSalidaAnimal::MoverFecha(db::Connection& c, qint32 idAnimal, const QVariant& anterior, const QDate& nueva)
{
    // The old day is part of the condition, so an exit recorded on another day is not moved; with
    // no match nothing changes and the caller is not told.
    EscritorTabla::Actualizar(c, QStringLiteral("SalidaAnimales"), {{QStringLiteral("Fecha"), nueva}},
                              QStringLiteral("IDAnimal = ? AND substr(Fecha, 1, 10) = ?"), {idAnimal, anterior});
}

// Writes the exit rows one by one, then closes the stays and updates the animals for the whole
// selection at once. Everything lies in one transaction, so a cancel or an error at any point
// before the commit keeps none of it.
void CSalidaAnimal::RegistrarSalidas(db::Connection& c, const QList<qint64>& animales, const QDate& fecha,
                                     const QVariant& motivo, const QVariant& destino,
                                     const std::function<bool(int hechos)>& progreso)
{
    // An empty selection opens no transaction and never calls `progreso`.
    if (animales.isEmpty())
        return;
    constexpr int kTramo = 500;
    db::Transaction t(c.shared_from_this());
    // The selection goes into a key table so that the two set-wide steps below can name it, rather
    // than pass a list of ids.
    const QString tabla = db::fillKeyTable(c, QStringLiteral("SeleccionSalidas"), animales);
    int hechos = 0;
    for (const qint64 a : animales) {
        GuardarDelAnimal(c, qint32(a),
                         {{QStringLiteral("Fecha"), fecha},
                          {QStringLiteral("IDMotivoSalida"), motivo},
                          {QStringLiteral("Destino"), destino}});
        // For 1200 animals `progreso` hears 500 and 1000 here and 1200 after the last step. The
        // count must stay first in the condition, as it has to advance even when no callback is
        // given.
        if (++hechos % kTramo == 0 && progreso && !progreso(hechos))
            throw db::Error(db::err::kCancelled, QStringLiteral("Se canceló el registro de las salidas."));
    }
    // Runs after the loop but inside the same transaction, so no animal is left with an exit row
    // and an open stay.
    CPastoreo::CerrarAbiertasDe(c, tabla, fecha);
    CAnimal::RegistrarSalidas(c, tabla, fecha, motivo);
    // The last chance to cancel, with all the work done but not committed. A selection of exactly
    // 500 is told 500 twice, once in the loop and once here.
    if (progreso && !progreso(hechos))
        throw db::Error(db::err::kCancelled, QStringLiteral("Se canceló el registro de las salidas."));
    t.commit();
}

void CSalidaAnimal::PonerMotivo(db::Connection& c, qint32 idAnimal, const QDate& fecha, qint64 motivo)
{
    // Changes the reason alone, and only on the exit of that day; the animal's own copy of the
    // reason is not touched here.
    EscritorTabla::Actualizar(c, QStringLiteral("SalidaAnimales"), {{QStringLiteral("IDMotivoSalida"), motivo}},
                              QStringLiteral("IDAnimal = ? AND substr(Fecha, 1, 10) = ?"), {idAnimal, fecha});
}
