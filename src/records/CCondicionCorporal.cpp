/*
 * Reads, checks and writes the body-condition scores of the CondicionCorporal table. The instance
 * methods work on the object's fields through m_lectura, which holds the connection and remembers
 * a failed read, while the static writes work on the connection the caller passes. Guardar checks
 * the date but neither the animal nor the score, so a caller runs ValidarDatos before it. Two ways
 * of matching a day are used, a date range and the first ten characters of the stored text, and
 * both accept a row that carries a time.
 */
#include "records/CCondicionCorporal.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/CParto.h"
#include "core/basFuncionesDatos.h"
#include "records/RegistroComun.h"

using namespace registro;

namespace {
const QString kModulo = QStringLiteral("CCONDICIONCORPORAL");
// The animal's rows of one day, whatever their time.
const QString kDelDia = QStringLiteral("IDAnimal = ? AND substr(Fecha, 1, 10) = ?");
}

CCondicionCorporal::CCondicionCorporal(db::Connection& c) : m_lectura(c) {}

// The connection m_lectura reads on, so that Guardar writes where the object's reads look.
std::shared_ptr<db::Connection> CCondicionCorporal::conexion() const
{
    return m_lectura.compartida();
}

CCondicionCorporal& CCondicionCorporal::Compartido()
{
    // Built on the first call with the default constructor. Its fields and its read-failure mark
    // are shared by whoever asks it.
    static CCondicionCorporal instancia;
    return instancia;
}

bool CCondicionCorporal::Init(qint32 idAnimal)
{
    // Set before the read, so the object names the asked animal even when she has no score; the
    // other fields then keep what they held.
    IDAnimal = idAnimal;
    return m_lectura.Fila(QStringLiteral("Init"), kModulo,
                          QStringLiteral("SELECT IDAnimal, Fecha, Condicion, Modificado, Creado, GuidCondicionCorporal "
                                         "FROM CondicionCorporal WHERE IDAnimal = ? ORDER BY Fecha DESC LIMIT 1"),
                          {idAnimal}, [this](const db::Statement& st) {
                              // The indexes follow the order of the SELECT list: a column added in
                              // the middle shifts those after it.
                              Cargar(st, 0, IDAnimal);
                              Cargar(st, 1, Fecha);
                              Cargar(st, 2, Condicion);
                              Cargar(st, 3, Modificado);
                              Cargar(st, 4, Creado);
                              Cargar(st, 5, GuidCondicionCorporal);
                          });
}

bool CCondicionCorporal::Guardar()
{
    const auto f = LeerFecha(Fecha);
    if (!f) {
        Error = QStringLiteral("Debe ingresar una fecha válida.") + kCrLf;
        return false;
    }
    return Atrapar(QStringLiteral("Guardar"), kModulo, [&] {
        // The look-up and the write share one transaction, so the row found is still the one to
        // update.
        auto c = conexion();
        db::Transaction t(c);
        // The range runs from the day to just before the next: for the 5th, a row stamped 14:30 on
        // the 5th matches and one of the 6th does not.
        const QVariant fila = c->scalar(
            QStringLiteral("SELECT rowid FROM CondicionCorporal WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
            {IDAnimal, *f, DiaSiguiente(*f)});
        if (fila.isNull())
            EscritorTabla::Insertar(*c, QStringLiteral("CondicionCorporal"),
                                    {{QStringLiteral("IDAnimal"), IDAnimal},
                                     {QStringLiteral("Fecha"), *f},
                                     {QStringLiteral("Condicion"), Condicion}});
        else
            EscritorTabla::Actualizar(*c, QStringLiteral("CondicionCorporal"), {{QStringLiteral("Condicion"), Condicion}},
                                      QStringLiteral("rowid = ?"), {fila});
        t.commit();
    });
}

double CCondicionCorporal::ObtenerCondicionCorporalPorFecha(qint32 idAnimal, const QDate& fecha)
{
    CParto p(m_lectura.conexion());
    // Scores from before the last calving belong to an earlier cycle. With a calving on the 10th
    // and scores on the 8th and the 20th, asking for the 25th gives the 20th's score and asking
    // for the 15th gives 0.
    const QDate parto = p.ObtenerFechaUltimoParto(idAnimal, fecha.toString(Qt::ISODate));
    if (p.LecturaFallida()) {
        // CParto keeps its own failure mark; it is copied here so that LecturaFallida can tell
        // this 0 from "no score".
        m_lectura.MarcarFallo();
        return 0;
    }
    const QVariant v = m_lectura.Escalar(QStringLiteral("SELECT Condicion FROM CondicionCorporal WHERE IDAnimal = ? AND Fecha >= ? "
                                                        "AND Fecha < ? ORDER BY Fecha DESC LIMIT 1"),
                                         {idAnimal, EsFechaCero(parto) ? QVariant(QStringLiteral("0001-01-01")) : QVariant(parto),
                                          DiaSiguiente(fecha)},
                                         QStringLiteral("ObtenerCondicionCorporalPorFecha"), kModulo);
    return v.isNull() ? 0 : v.toDouble();
}

bool CCondicionCorporal::ValidarDatos()
{
    Error.clear();
    if (IDAnimal == 0)
        Error += QStringLiteral("Debe ingresar el animal.") + kCrLf;
    // An empty date and an unreadable one are told apart, so a single date message is added.
    if (Fecha.isEmpty())
        Error += QStringLiteral("Debe ingresar la fecha.") + kCrLf;
    else if (!LeerFecha(Fecha))
        Error += QStringLiteral("Debe ingresar una fecha válida.") + kCrLf;
    // Both limits pass, and so does a fraction such as 3.5. The initial 0 is refused, which
    // catches a score never entered.
    if (Condicion < 1 || Condicion > 6)
        Error += QStringLiteral("Condición corporal inválida. Solo valores entre 1 y 6.") + kCrLf;
    return Error.isEmpty();
}

// Writes of the entry rules

bool CCondicionCorporal::GuardarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, double condicion,
                                       CondicionDelDia regla)
{
    if (regla == CondicionDelDia::Actualizar) {
        EscritorTabla::Guardar(c, QStringLiteral("CondicionCorporal"),
                               {{QStringLiteral("IDAnimal"), idAnimal}, {QStringLiteral("Fecha"), fecha}},
                               {{QStringLiteral("Condicion"), condicion}}, kDelDia, {idAnimal, db::dateText(fecha)});
        return true;
    }
    // The Conservar rule: a score already there wins, and false tells the caller that nothing was
    // written.
    if (HayDelDia(c, idAnimal, fecha))
        return false;
    EscribirDelDia(c, idAnimal, fecha, condicion, false);
    return true;
}

bool CCondicionCorporal::HayDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM CondicionCorporal WHERE ") + kDelDia, {idAnimal, db::dateText(fecha)})
               .toLongLong()
        > 0;
}

void CCondicionCorporal::EscribirDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, double condicion,
                                        bool hayDelDia)
{
    const QString tabla = QStringLiteral("CondicionCorporal");
    // The caller's flag is taken as it comes, with no look-up here: it must be HayDelDia's answer
    // for the same animal and day, or a second row of the day could be inserted. The update
    // matches by day, not by key, so it reaches each row the animal has that day.
    if (hayDelDia)
        EscritorTabla::Actualizar(c, tabla, {{QStringLiteral("Condicion"), condicion}}, kDelDia,
                                  {idAnimal, db::dateText(fecha)});
    else
        EscritorTabla::Insertar(c, tabla,
                                {{QStringLiteral("IDAnimal"), idAnimal},
                                 {QStringLiteral("Fecha"), fecha},
                                 {QStringLiteral("Condicion"), condicion}});
}

void CCondicionCorporal::Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas)
{
    // The columns go in as given; the 1 to 6 range is not checked on this path.
    EscritorTabla::Actualizar(c, QStringLiteral("CondicionCorporal"), columnas, QStringLiteral("rowid = ?"), {clave});
}

void CCondicionCorporal::BorrarFila(db::Connection& c, qint64 clave)
{
    EscritorTabla::Borrar(c, QStringLiteral("CondicionCorporal"), QStringLiteral("rowid = ?"), {clave});
}

qint64 CCondicionCorporal::InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas)
{
    return EscritorTabla::Insertar(c, QStringLiteral("CondicionCorporal"), columnas);
}

void CCondicionCorporal::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The base class's checks come first, then the same range that ValidarDatos applies.
    FilasEvento::Comprobar(c, fila, valores);
    const double condicion = Numero(c, fila, valores, QStringLiteral("Condicion"));
    if (condicion < 1 || condicion > 6)
        Rechazar(QStringLiteral("Condición corporal inválida. Solo valores entre 1 y 6."));
}
