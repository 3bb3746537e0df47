/*
 * Keeps the straw exits of SalidasSemen, both those entered directly and those that follow a
 * service. A service is tied to its exit by GuidServicio: the guid is normalised, the exit is
 * looked up by it, and the row found is then refilled or deleted. Lookups use a second object on
 * the same connection, so the caller's object keeps its fields and receives only the outcome and
 * the error text. Exits that carry a service guid are guarded against deletion from the grid.
 */
#include "inventory/CSemenSalida.h"

#include "inventory/CKardexSalida.h"
#include "inventory/FilaLibro.h"
#include "inventory/basKardexSemen.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <cmath>

namespace {

// kFila is built from kModulo and kTabla at start-up, in the order written here, so both have to
// stay above it.
const QString kModulo = QStringLiteral("CSemenSalida");
const QString kTabla = QStringLiteral("SalidasSemen");
const QString kCrLf = QStringLiteral("\r\n");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDSalidaSemen"), kModulo, QStringLiteral("la salida de semen")};

}  // namespace

CSemenSalida::CSemenSalida(db::Connection& c) : Registro(c) {}

const LibroSemen::Columnas<CSemenSalida>& CSemenSalida::Columnas()
{
    using U = LibroSemen::Uso;
    static const LibroSemen::Columnas<CSemenSalida> k{
        {"IDSalidaSemen", &CSemenSalida::IDSalidaSemen, U::Clave},
        {"IDElemento", &CSemenSalida::IDElemento},
        {"IDMotivoSalida", &CSemenSalida::IDMotivoSalida},
        {"IDCuentaKardex", &CSemenSalida::IDCuentaKardex},
        {"Fecha", &CSemenSalida::Fecha, U::Fecha},
        {"Motivo", &CSemenSalida::Motivo, U::ConBlanco},
        {"Valor", &CSemenSalida::m_valor},
        {"Cantidad", &CSemenSalida::Cantidad},
        {"Modificado", &CSemenSalida::Modificado, U::Sello},
        {"Creado", &CSemenSalida::Creado, U::Sello},
        {"GuidSemenSalida", &CSemenSalida::GuidSemenSalida, U::Sello},
        {"GuidServicio", &CSemenSalida::GuidServicio},
    };
    return k;
}

const FilaLibro::Tabla& CSemenSalida::Fila()
{
    return kFila;
}

qint64 CSemenSalida::Valor() const
{
    // Halves go to the even neighbour under the default rounding mode: 4.5 reads as 4, 5.5 as 6.
    // m_valor itself keeps the fraction.
    return qint64(std::nearbyint(m_valor));
}

void CSemenSalida::Init(qint64 idSalidaSemen)
{
    Cargar(QStringLiteral("Init"), QStringLiteral("IDSalidaSemen = ?"), idSalidaSemen);
}

void CSemenSalida::InitByGuidServicio(const QString& guidServicio)
{
    // Exits without a service may hold an empty guid, so searching for one could load an unrelated
    // row. The object is left untouched instead.
    if (guidServicio.isEmpty())
        return;
    Cargar(QStringLiteral("InitByGuidServicio"), QStringLiteral("GuidServicio = ?"), guidServicio);
}

// Books the one straw a service uses. It answers true without writing when semen is not active in
// the ledger or the sire is not marked as straw. guidServicio is also an output: once the ledger
// check passes, the caller gets the normalised guid back, even for a sire that is not straw.
bool CSemenSalida::ActualizarInsumoSemen(qint64 idToro, const QDate& fecha, const QString& motivo,
                                         qint64 idMotivoSalida, qint64 idCuentaKardex, QString& guidServicio)
{
    if (!basKardexSemen::SemenEnKardexActivo(m_c))
        return true;
    guidServicio = basFunciones::NormalizarGuid(guidServicio);
    bool pajilla = false;
    Atrapar(QStringLiteral("ActualizarInsumoSemen"), [&] {
        // The query gives null when the animal is missing or its EsPajilla is 0 or null; a row
        // that matches makes the sire a straw sire.
        pajilla = !m_c.scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ? AND EsPajilla <> 0"), {idToro})
                       .isNull();
    });
    if (!pajilla)
        return true;
    CSemenSalida salida(m_c);
    // When the service already has an exit, salida starts from that row, number included;
    // otherwise it stays a new record with number 0. The assignments below then overwrite the
    // service's data either way.
    salida.InitByGuidServicio(guidServicio);
    salida.Cantidad = 1;
    salida.Fecha = fecha.toString(Qt::ISODate);
    salida.Motivo = motivo;
    salida.IDElemento = idToro;
    salida.IDMotivoSalida = idMotivoSalida;
    salida.IDCuentaKardex = idCuentaKardex;
    salida.GuidServicio = guidServicio;
    bool rechazada = false;
    const bool ok = basKardexSemen::CrearSalidaSemenDeServicio(salida, &rechazada);
    m_error = salida.Error();
    // A refusal still answers true, with its reason copied into m_error, so a caller that wants to
    // show it has to read Error() as well as the result.
    return ok || rechazada;
}

// Removes at most one exit of the sire on that day, the one with the lowest number: with exits 7
// and 9 on the same date, 7 goes and 9 stays. An invalid date or a day without exits answers true,
// while a failed lookup answers false before any deletion is tried.
bool CSemenSalida::EliminarSalidaSemen(qint64 idElemento, const QDate& fecha)
{
    if (!fecha.isValid())
        return true;
    QVariant id;
    if (!Atrapar(QStringLiteral("EliminarSalidaSemen"), [&] {
            id = m_c.scalar(QStringLiteral("SELECT IDSalidaSemen FROM SalidasSemen WHERE IDElemento = ? "
                                           "AND Fecha >= ? AND Fecha < ? ORDER BY IDSalidaSemen LIMIT 1"),
                            {idElemento, fecha, fecha.addDays(1)});
        }))
        return false;
    return id.isNull() || BorrarFila(QStringLiteral("EliminarSalidaSemen"), id.toLongLong());
}

bool CSemenSalida::EliminarSalidaSemenDeServicio(const QString& guidServicio)
{
    m_error.clear();
    CSemenSalida s(m_c);
    // The guid is normalised the same way as when the exit was booked, otherwise the comparison
    // could miss the row. An empty result loads nothing, so the number stays 0 and the answer is
    // true.
    s.InitByGuidServicio(basFunciones::NormalizarGuid(guidServicio));
    if (s.IDSalidaSemen <= 0)
        return true;
    if (BorrarFila(QStringLiteral("EliminarSalidaSemenDeServicio"), s.IDSalidaSemen))
        return true;
    m_error = QStringLiteral("Error eliminando salida de semen");
    return false;
}

bool CSemenSalida::EliminarDesdeSalidaKardex(const CKardexSalida& salida)
{
    m_error.clear();
    // A supplies exit that has no number, or points to no semen exit, has nothing to remove here,
    // which counts as success.
    if (salida.IDSalidaKardex == 0 || salida.IDSalidaSemen <= 0)
        return true;
    CSemenSalida s(m_c);
    s.Init(salida.IDSalidaSemen);
    if (s.IDSalidaSemen <= 0)
        return true;
    if (BorrarFila(QStringLiteral("EliminarDesdeSalidaKardex"), s.IDSalidaSemen))
        return true;
    m_error = QStringLiteral("Error eliminando salida de semen");
    return false;
}

bool CSemenSalida::Validar()
{
    // ValidarFila's text replaces the previous reasons, and the motive and account lines are added
    // only while semen is active in the ledger. An exit with motive 0 and account 0 gets both
    // lines at once.
    m_error = basKardexSemen::ValidarFila(Fecha, IDElemento, Cantidad, m_valor);
    if (basKardexSemen::SemenEnKardexActivo(m_c)) {
        if (IDMotivoSalida == 0)
            m_error += QStringLiteral("Debe ingresar el motivo de salida del semen") + kCrLf;
        if (IDCuentaKardex == 0)
            m_error += QStringLiteral("Debe ingresar la cuenta de kárdex") + kCrLf;
    }
    return m_error.isEmpty();
}

CSemenSalida::Filas::Filas() : FilasSemen(QStringLiteral("SalidasSemen")) {}

void CSemenSalida::Filas::ComprobarEliminar(db::Connection& c, qint64 fila)
{
    // A null, empty or blank guid lets the deletion go on; any other text ties the exit to a
    // service and is refused, so that the service and its exit are removed together.
    const QVariant guid = c.scalar(QStringLiteral("SELECT GuidServicio FROM SalidasSemen WHERE _rowid_ = ?"), {fila});
    if (!guid.toString().trimmed().isEmpty())
        Rechazar(QStringLiteral("Esta salida corresponde a un servicio; elimínela desde el servicio."));
}
