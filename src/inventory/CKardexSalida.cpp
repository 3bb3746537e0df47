/*
 * Records supplies going out, each valued at the item's weighted unit value and refused when stock
 * is short or the month is closed. The creating methods go in a fixed order: is the ledger active,
 * which item, is there stock, what value, is the day open, save, then the low-stock notice. They
 * share the item, its description, the available stock and the error text as members, so the item
 * must be set before a check or a save. Treatments in bulk use a prepared batch that is tested and
 * priced once. The rest transfers stock to another farm's file, mails low-stock notices and keeps
 * semen exits in step.
 */
#include "inventory/CKardexSalida.h"

#include "inventory/AvisoExistencias.h"
#include "inventory/CCorreoEnviado.h"
#include "inventory/CLimiteElemento.h"
#include "inventory/CListaCorreo.h"
#include "inventory/CKardexEntrada.h"
#include "inventory/CListasKardex.h"
#include "inventory/CSemenSalida.h"
#include "inventory/FilaLibro.h"
#include "inventory/basKardexEmbrion.h"
#include "inventory/basKardexSemen.h"
#include "inventory/clsCDOmail.h"

#include "core/basFuncionesConsultas.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/CatalogoAjustes.h"
#include "core/CDatosFinca.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/RegistroErroresDiferido.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/basFuncionesDatos.h"
#include "core/basLoginInterno.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kModulo = QStringLiteral("CSALIDASKARDEX");
const QString kTabla = QStringLiteral("SalidasKardex");
const QString kCrLf = QStringLiteral("\r\n");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDSalidaKardex"), kModulo, QStringLiteral("la salida de kárdex")};

QString DescripcionDe(db::Connection& c, const QString& tabla, const QString& campoId, const QString& campo, qint64 id)
{
    return basFunciones::NombreDeCodigo(c, tabla, campoId, campo, id).toString();
}

}  // namespace

CKardexSalida::CKardexSalida(db::Connection& c) : Registro(c) {}

// Unit value is the month's counts plus entries, value over quantity, rounded to two decimals: 10
// units worth 100 and 5 worth 60 give 160 / 15 = 10.67, so an exit of 3 is valued 32.01. Items
// with neither count nor entry in the month are not in the list, and their exits keep the value
// they had. No transaction is opened here; the caller holds it.
void CKardexSalida::CostearSalidasDelMes(db::Connection& c, const QDate& primerDia)
{
    const QVariantList mes{primerDia, primerDia.addMonths(1)};
    std::vector<std::pair<qint64, double>> unitarios;
    auto st = c.prepare(QStringLiteral(
        "SELECT IDElemento, sum(Valor), sum(Cantidad) FROM (SELECT IDElemento, Valor, Cantidad FROM InventarioKardex "
        "WHERE Fecha >= ? AND Fecha < ? UNION ALL SELECT IDElemento, Valor, Cantidad FROM EntradasKardex "
        "WHERE Fecha >= ? AND Fecha < ?) WHERE IDElemento IS NOT NULL GROUP BY IDElemento"));
    // The two dates are bound twice, once for the counts and once for the entries. The end is the
    // first of the next month, excluded.
    st.bindAll(mes + mes);
    while (st.next()) {
        // A total quantity of 0 would divide by zero, so the unit value is taken as 0 and the
        // item's exits are valued 0.
        const double q = st.value(2).toDouble();
        unitarios.emplace_back(st.value(0).toLongLong(),
                               q == 0 ? 0.0 : ReglasKardex::Redondear(st.value(1).toDouble() / q, 2));
    }
    for (const auto& [elemento, unitario] : unitarios) {
        std::vector<std::pair<qint64, double>> salidas;
        auto s = c.prepare(QStringLiteral("SELECT IDSalidaKardex, Cantidad FROM SalidasKardex WHERE IDElemento = ? "
                                          "AND Fecha >= ? AND Fecha < ?"));
        s.bindAll({elemento, mes[0], mes[1]});
        // The exits are collected before the updates, so no row of SalidasKardex is rewritten
        // while a query is still walking that table.
        while (s.next())
            salidas.emplace_back(s.value(0).toLongLong(), s.value(1).toDouble());
        for (const auto& [id, cantidad] : salidas)
            EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("Valor"), unitario * cantidad}},
                                      QStringLiteral("IDSalidaKardex = ?"), {id});
    }
}

// Defined here, where CCorreoEnviado is a complete type, as destroying the mail record that
// m_correo owns requires.
CKardexSalida::~CKardexSalida() = default;

// The id is set outside the error trap, so it holds even when the description cannot be read; the
// description then keeps its earlier text.
void CKardexSalida::setIDElemento(qint64 id)
{
    m_idElemento = id;
    AtraparErrores(QStringLiteral("IDElemento"), kModulo, [&] {
        m_descripcion =
            DescripcionDe(m_c, QStringLiteral("ListaElementos"), QStringLiteral("IDElemento"),
                          QStringLiteral("Descripcion"), id);
    });
}

// A treatment and its supplies item are tied by text, not by id: case and outer blanks are
// ignored, and of several items with the same text the lowest id is taken.
void CKardexSalida::setIDElementoPreventiva(qint64 idPreventiva)
{
    AtraparErrores(QStringLiteral("IDElementoPreventiva"), kModulo, [&] {
        m_descripcion = DescripcionDe(m_c, QStringLiteral("ListaPreventiva"), QStringLiteral("IDPreventiva"),
                                      QStringLiteral("DescripcionTratamiento"), idPreventiva);
        const QVariant id = m_c.scalar(QStringLiteral("SELECT IDElemento FROM ListaElementos "
                                                      "WHERE trim(Descripcion) = trim(?) COLLATE NOCASE_ES "
                                                      "ORDER BY IDElemento LIMIT 1"),
                                       {m_descripcion});
        // A blank description gives 0 even if a blank item matched. Item 0 means no supplies item,
        // which ValidarSalidaEnFecha lets through without a stock test.
        m_idElemento = m_descripcion.trimmed().isEmpty() || id.isNull() ? 0 : id.toLongLong();
    });
}

const LibroInsumos::Columnas<CKardexSalida>& CKardexSalida::Columnas()
{
    using U = LibroInsumos::Uso;
    // The item's column is tied straight to m_idElemento, so loading a row does not go through
    // setIDElemento and leaves m_descripcion unfilled. Code that needs the name after Init has to
    // call the setter, as Filas::Eliminar does.
    static const LibroInsumos::Columnas<CKardexSalida> k{
        {"IDSalidaKardex", &CKardexSalida::IDSalidaKardex, U::Clave},
        {"IDElemento", &CKardexSalida::m_idElemento},
        {"IDMotivoSalidaKardex", &CKardexSalida::IDMotivoSalidaKardex},
        {"IDListaCuentasKardex", &CKardexSalida::IDListaCuentasKardex},
        {"IDAnimal", &CKardexSalida::IDAnimal},
        {"Fecha", &CKardexSalida::Fecha, U::Fecha},
        {"Motivo", &CKardexSalida::Motivo},
        {"Cantidad", &CKardexSalida::Cantidad},
        {"Valor", &CKardexSalida::Valor},
        {"Usuario", &CKardexSalida::Usuario},
        {"Modificado", &CKardexSalida::Modificado, U::Sello},
        {"Creado", &CKardexSalida::Creado, U::Sello},
        {"GuidKardexSalida", &CKardexSalida::GuidKardexSalida, U::Sello},
        {"IDSalidaSemen", &CKardexSalida::IDSalidaSemen},
    };
    return k;
}

const FilaLibro::Tabla& CKardexSalida::Fila()
{
    return kFila;
}

// The key is set before loading, so a record whose row is not found still carries the id that was
// asked for, unlike a stock count, which keeps its old one.
void CKardexSalida::Init(qint64 idSalidaKardex)
{
    IDSalidaKardex = idSalidaKardex;
    Cargar(QStringLiteral("Init"), QStringLiteral("IDSalidaKardex = ?"), idSalidaKardex);
}

void CKardexSalida::InitByIDSalidaSemen(qint64 idSalidaSemen)
{
    Cargar(QStringLiteral("InitByIDSalidaSemen"), QStringLiteral("IDSalidaSemen = ?"), idSalidaSemen);
}

// With 5 left in stock and a stored exit of 3, editing that exit may take up to 8. A new exit, or
// one moved to another item, has nothing to give back and yields 0.
double CKardexSalida::CantidadGuardada(qint64 idElemento, const QDate& fecha) const
{
    // An exit saved again (a service edited) already counts in the stock:
    // what it may take is the stock with its own stored quantity given back.
    if (IDSalidaKardex <= 0)
        return 0;
    auto st = m_c.prepare(QStringLiteral("SELECT Fecha, Cantidad FROM SalidasKardex WHERE IDSalidaKardex = ? "
                                         "AND IDElemento = ?"));
    st.bindAll({IDSalidaKardex, idElemento});
    if (!st.next())
        return 0;
    const auto guardada = ReglasKardex::Dia(ReglasKardex::TextoFecha(st.value(0)));
    // An exit stored for a later day has not yet lowered the stock on this one, so adding it back
    // would invent stock.
    if (!guardada || *guardada > fecha)
        return 0;
    const auto conteo = LibroInsumos::FechaInventario(m_c, idElemento, fecha);
    // A count made after the stored exit already reflects it: with an exit on 20 February and a
    // count on 1 March, the stock in March starts from the count. An exit on the count's own day
    // is still given back.
    if (conteo && *guardada < *conteo)
        return 0;
    return st.value(1).toDouble();
}

// True means the exit may go on, which includes an inactive ledger and item 0, neither of which is
// tested or updates m_disponible. A stock that cannot be read refuses the exit instead of letting
// it pass. The refusal names m_descripcion, so the item has to be set beforehand.
bool CKardexSalida::ValidarSalidaEnFecha(double cantidad, qint64 idElemento, const QDate& fecha)
{
    bool activos = false;
    const QString sinLectura = QStringLiteral("No se pudo calcular la existencia del insumo.");
    if (!AtraparErrores(QStringLiteral("ValidarSalidaEnFecha"), kModulo,
                        [&] { activos = ReglasKardex::MovimientosKardexActivos(m_c); })) {
        m_error = sinLectura;
        return false;
    }
    if (!activos || idElemento == 0)
        return true;
    if (!AtraparErrores(QStringLiteral("ValidarSalidaEnFecha"), kModulo,
                        [&] {
                            m_disponible = LibroInsumos::Disponible(m_c, idElemento, fecha) +
                                           CantidadGuardada(idElemento, fecha);
                        })) {
        m_error = sinLectura;
        return false;
    }
    // Down to exactly 0 is allowed; the tolerance keeps 0.1 + 0.2 from short-changing 0.3.
    if (m_disponible - cantidad >= -1e-9)
        return true;
    m_error = ReglasKardex::MensajeNoDisponible(cantidad, m_descripcion, m_disponible, fecha);
    return false;
}

bool CKardexSalida::Validar(std::shared_ptr<CLoginInterno>& login)
{
    return ValidarMovimiento(
        login, m_idElemento, Cantidad, [] { return QStringLiteral("La fecha de salida ingresada ya fue cerrada."); },
        [&] {
            // ValidarSalidaEnFecha assigns m_error instead of adding to it, so it runs only while
            // there is no earlier message to overwrite. A date that cannot be parsed skips the
            // stock test.
            if (m_error.isEmpty()) {
                const auto dia = ReglasKardex::Dia(Fecha);
                if (dia && !ValidarSalidaEnFecha(Cantidad, m_idElemento, *dia))
                    m_error += kCrLf;
            }
        },
        QStringLiteral("salidas"));
}

// The member pointer tells the shared delete how to find this record from the semen exit's id; the
// text is its refusal for a closed date.
bool CKardexSalida::EliminarDesdeSalidaSemen(qint64 idSalidaSemen)
{
    return EliminarEspejo(&CKardexSalida::InitByIDSalidaSemen, idSalidaSemen,
                          QStringLiteral("No puede eliminar la salida de kárdex porque la fecha ya esta cerrada"));
}

// Returns an empty text on success and the reason otherwise. The target is opened and its month
// checked first, then the exit is written here, the entry there, and the exit is committed last.
// The entry is worth the unit value times the quantity: 4 units at 2.50 arrive as 10.
QString CKardexSalida::TransferirElemento(qint64 idElemento, const QDate& fecha, double cantidad, const QString& ruta,
                                         qint64 cuenta, const QString& usuario)
{
    const QString kFallo = QStringLiteral(
        "Hubo errores al realizar la transferencia. Verifique los datos en la base de datos origen y destino.");
    const QString kCrLf = QStringLiteral("\r\n");
    m_error.clear();
    // Two files: the handler's rows wait until neither holds a write lock.
    RegistroErroresDiferido registro;
    // Canonical paths make a link or a relative path to this same file compare equal. The open
    // connection is then reused, because a second one could not write while the first holds the
    // write lock.
    const bool mismoArchivo = QFileInfo(ruta).canonicalFilePath() == QFileInfo(m_c.path()).canonicalFilePath();
    std::shared_ptr<db::Connection> destino;
    bool abierto = false;
    if (mismoArchivo) {
        destino = m_c.shared_from_this();
        abierto = true;
    } else {
        abierto = AtraparErrores(QStringLiteral("TransferirElemento"), kModulo, [&] {
            if (!QFileInfo(ruta).isFile())
                throw db::Error(db::err::kEngine, QStringLiteral("No existe el archivo ") + ruta);
            destino = db::Connection::open(ruta, FarmHandles::farmKey());
            // A file lacking one of these tables is refused before anything is written to either
            // side.
            for (const char* tabla : {"ListaElementos", "Proveedores", "EntradasKardex", "InventarioKardex"})
                if (destino->scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                    {QString::fromLatin1(tabla)})
                        .isNull())
                    throw db::Error(db::err::kEngine, QStringLiteral("No es un archivo de finca: ") + ruta);
        });
    }
    if (!abierto || !destino)
        return kFallo;
    bool abiertaAlli = true;
    // Asking about the target's month before the exit is made turns down a closed one without
    // having to undo anything here.
    if (!AtraparErrores(QStringLiteral("TransferirElemento"), kModulo,
                        [&] { abiertaAlli = LibroInsumos::EsModificable(*destino, fecha.toString(Qt::ISODate)); }))
        return kFallo;
    if (!abiertaAlli)
        return QStringLiteral("No se pudo registrar la entrada de kardex.") + kCrLf +
               QStringLiteral("La fecha de entrada ingresada ya fue cerrada.");

    CElementoKardex item(m_c);
    item.ObtenerElemento(idElemento);
    // Taken before the exit is written, so the price comes from the stock as it stood before the
    // transfer.
    const double unitario = ObtenerValorPonderadoEnFecha(idElemento, fecha);
    const QString finca = CDatosFinca::Instancia().NombreFinca();
    QString respuesta;
    // A refusal leaves by a plain return, with its reason in respuesta and ok still true; an
    // exception makes ok false. Either way aqui ends uncommitted and the exit is undone.
    const bool ok = AtraparErrores(QStringLiteral("TransferirElemento"), kModulo, [&] {
        db::Transaction aqui(m_c.shared_from_this());
        if (!CrearSalidaKardexDesdeElementos(idElemento, fecha, 4, cantidad, cuenta, usuario)) {
            respuesta = QStringLiteral("No se pudo registrar la salida de kardex.") + kCrLf + m_error;
            return;
        }
        CKardexEntrada entrada(*destino);
        if (!entrada.CrearEntradaKardexDesdeElementosPorDescripcion(
                item.Descripcion, fecha.toString(basFunciones::kFormatoFechaCorta), finca, unitario * cantidad,
                QStringLiteral("Traslado"), cantidad, usuario)) {
            respuesta = QStringLiteral("No se pudo registrar la entrada de kardex.") + kCrLf + entrada.Error();
            return;
        }
        // In one file the entry was written on this same connection, so this commit covers both
        // sides.
        if (mismoArchivo) {
            aqui.commit();
            return;
        }
        // With two files the entry is already committed there when this commit runs, and no
        // transaction spans both. If the commit fails, the entry is deleted by its key, and the
        // rethrow makes ok false so the caller gets the failure text.
        try {
            aqui.commit();
        } catch (const db::Error&) {
            // The entry there stood on an exit here that never was.
            CKardexEntrada deshacer(*destino);
            if (!deshacer.Eliminar(entrada.IDEntradaKardex))
                respuesta = kFallo;
            throw;
        }
    });
    if (!ok && respuesta.isEmpty())
        respuesta = kFallo;
    // By now the transaction held in the block above has ended, so the delayed error rows can be
    // written without meeting its lock.
    registro.Liberar();
    return respuesta;
}

// The shared last part of an exit. It relies on the caller having set the item with its
// description and tested the stock; it does neither. The description is stored as the exit's
// Motivo, so the row keeps the name as it read that day.
bool CKardexSalida::CrearSalida(const QDate& fecha, qint64 motivo, double cantidad, qint64 cuenta, qint64 idAnimal,
                                const QString& usuario, const QString& mensajeCerrado)
{
    Cantidad = cantidad;
    Valor = ReglasKardex::Moneda(ObtenerValorPonderadoEnFecha(m_idElemento, fecha) * cantidad);
    Fecha = fecha.toString(Qt::ISODate);
    IDMotivoSalidaKardex = motivo;
    IDListaCuentasKardex = cuenta;
    IDAnimal = idAnimal;
    Motivo = m_descripcion;
    Usuario = usuario;
    // The closing test takes no argument and works on the record, so the date has to be assigned
    // before it.
    if (!EsModificable()) {
        m_error = mensajeCerrado;
        return false;
    }
    // A failed save is a failure: the caller must not record its own row as if
    // the supply had gone out.
    if (!Guardar())
        return false;
    AvisoExistencias::TrasConfirmar(m_c, m_idElemento, fecha);
    return true;
}

// True means the exit was recorded or the ledger is inactive and nothing was to be written, so
// callers can go on in both cases. A treatment without a supplies item passes the stock test and
// is recorded as item 0.
bool CKardexSalida::CrearSalidaKardexDesdePreventiva(qint64 idPreventiva, const QDate& fecha, qint64 motivo,
                                                     double cantidad, qint64 cuenta, qint64 idAnimal,
                                                     const QString& usuario)
{
    bool activos = false;
    if (!AtraparErrores(QStringLiteral("CrearSalidaKardexDesdePreventiva"), kModulo,
                        [&] { activos = ReglasKardex::MovimientosKardexActivos(m_c); })) {
        m_error = QStringLiteral("No se pudo leer la configuración de kárdex.");
        return false;
    }
    if (!activos)
        return true;
    setIDElementoPreventiva(idPreventiva);
    if (!ValidarSalidaEnFecha(cantidad, m_idElemento, fecha))
        return false;
    return CrearSalida(fecha, motivo, cantidad, cuenta, idAnimal, usuario,
                       QStringLiteral("No se puede registrar la salida de kardex "
                                      "del tratamiento, pues la fecha de "
                                      "ingreso ya fue cerrada."));
}

// The same path for an item given by id, with no animal on the exit. The error text is cleared
// first, since a transfer shows it to the user after a refusal.
bool CKardexSalida::CrearSalidaKardexDesdeElementos(qint64 idElemento, const QDate& fecha, qint64 motivo,
                                                    double cantidad, qint64 cuenta, const QString& usuario)
{
    m_error.clear();
    bool activos = false;
    if (!AtraparErrores(QStringLiteral("CrearSalidaKardexDesdeElementos"), kModulo,
                        [&] { activos = ReglasKardex::MovimientosKardexActivos(m_c); })) {
        m_error = QStringLiteral("No se pudo leer la configuración de kárdex.");
        return false;
    }
    if (!activos)
        return true;
    setIDElemento(idElemento);
    if (!ValidarSalidaEnFecha(cantidad, idElemento, fecha))
        return false;
    return CrearSalida(fecha, motivo, cantidad, cuenta, 0, usuario,
                       QStringLiteral("No se puede registrar la salida de kardex "
                                      "del elemento, pues la fecha de "
                                      "ingreso ya fue cerrada."));
}

// Finds an exit by its contents when its key is not known. Of several equal ones the newest id
// wins, and none gives 0. The day range matches dates stored with a time, and an exit without an
// account also matches. Errors are not caught here and reach the caller.
qint64 CKardexSalida::BuscarSalidaDesdeElementos(qint64 idElemento, const QDate& fecha, qint64 motivo, double cantidad,
                                                qint64 cuenta) const
{
    return m_c
        .scalar(QStringLiteral("SELECT IDSalidaKardex FROM SalidasKardex WHERE IDElemento = ? AND Fecha >= ? AND Fecha < ? "
                               "AND IDMotivoSalidaKardex = ? AND (IDListaCuentasKardex = ? OR IDListaCuentasKardex IS NULL) "
                               "AND Cantidad = ? ORDER BY IDSalidaKardex DESC LIMIT 1"),
                {idElemento, fecha, fecha.addDays(1), motivo, cuenta, cantidad})
        .toLongLong();
}

// Deletes a single exit per call, the newest of those that match, so undoing one of three equal
// treatments leaves the other two. No match counts as success.
bool CKardexSalida::EliminarSalidaKardexDesdePreventiva(qint64 idPreventiva, const QDate& fecha, qint64 motivo,
                                                        double cantidad, qint64 cuenta)
{
    setIDElementoPreventiva(idPreventiva);
    return AtraparErrores(QStringLiteral("EliminarSalidaKardexDesdePreventiva"), kModulo, [&] {
        const QVariant id = m_c.scalar(QStringLiteral("SELECT IDSalidaKardex FROM SalidasKardex WHERE IDElemento = ? "
                                                      "AND Fecha >= ? AND Fecha < ? "
                                                      "AND IDMotivoSalidaKardex = ? AND (IDListaCuentasKardex = ? OR "
                                                      "IDListaCuentasKardex IS NULL) "
                                                      "AND Cantidad = ? ORDER BY IDSalidaKardex DESC LIMIT 1"),
                                       {m_idElemento, fecha, fecha.addDays(1), motivo, cuenta, cantidad});
        if (!id.isNull())
            EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("IDSalidaKardex = ?"), {id});
    });
}

// The caller fills the record beforehand (item, date, quantity and links); only the value is
// worked out here. The date is text at this point, so it must parse before the stock can be tested
// for that day.
bool CKardexSalida::CrearSalidaKardexDesdeSemen()
{
    m_error.clear();
    bool activos = false;
    if (!AtraparErrores(QStringLiteral("CrearSalidaKardexDesdeSemen"), kModulo,
                        [&] { activos = ReglasKardex::MovimientosKardexActivos(m_c); })) {
        m_error = QStringLiteral("No se pudo leer la configuración de kárdex.");
        return false;
    }
    if (!activos)
        return true;
    const auto dia = ReglasKardex::Dia(Fecha);
    if (!dia) {
        m_error = basFunciones::ValidarFechaCompleta(Fecha);
        return false;
    }
    if (!ValidarSalidaEnFecha(Cantidad, m_idElemento, *dia))
        return false;
    Valor = ReglasKardex::Moneda(ObtenerValorPonderadoEnFecha(m_idElemento, *dia) * Cantidad);
    if (!EsModificable()) {
        m_error = QStringLiteral("No se puede registrar la salida de kardex de semen, pues la fecha de ingreso ya "
                                 "fue cerrada.");
        return false;
    }
    if (!Guardar())
        return false;
    AvisoExistencias::TrasConfirmar(m_c, m_idElemento, *dia);
    return true;
}

// Goes from the service's Guid to its semen exit and from there to the supply exit. It therefore
// has to run while the semen exit still exists; without one there is nothing to delete and the
// result is true.
bool CKardexSalida::EliminarSalidaKardexDeServicio(const QString& guidServicio)
{
    m_error.clear();
    const bool ok = AtraparErrores(QStringLiteral("EliminarSalidaKardexDeServicio"), kModulo, [&] {
        const QVariant semen = m_c.scalar(QStringLiteral("SELECT IDSalidaSemen FROM SalidasSemen WHERE GuidServicio = ? "
                                                         "ORDER BY IDSalidaSemen LIMIT 1"),
                                          {basFunciones::NormalizarGuid(guidServicio)});
        if (semen.isNull())
            return;
        EscritorTabla::Borrar(m_c, kTabla,
                              QStringLiteral("IDSalidaKardex = (SELECT IDSalidaKardex FROM SalidasKardex "
                                             "WHERE IDSalidaSemen = ? ORDER BY IDSalidaKardex LIMIT 1)"),
                              {semen});
    });
    if (!ok)
        m_error = QStringLiteral("Error eliminando la salida de kárdex del servicio");
    return ok;
}

// A test without a save, but not without effect: the item and its description stay set on this
// record, as the shortage message needs them.
bool CKardexSalida::ValidarSalidaEnFechaDesdePreventiva(double cantidad, qint64 idPreventiva, const QDate& fecha)
{
    setIDElementoPreventiva(idPreventiva);
    return ValidarSalidaEnFecha(cantidad, m_idElemento, fecha);
}

bool CKardexSalida::ValidarSalidaEnFechaDesdeCurativa(double cantidad, qint64 idElemento, const QDate& fecha)
{
    setIDElemento(idElemento);
    return ValidarSalidaEnFecha(cantidad, idElemento, fecha);
}

// ---- Low-stock notice -----------------------------------------------------

void CKardexSalida::ProcesarLimiteMinimoInsumoMensaje(qint64 idElemento)
{
    // Three outcomes: a notice sent is recorded and announced, an error text is recorded as a
    // failed try, and neither of them (no limit reached, or still within the waiting period) ends
    // in silence. Clearing both members first keeps an earlier call from deciding this one.
    m_error.clear();
    m_correoEnviado = false;
    const bool ok = ProcesarLimiteMinimoInsumo(idElemento);
    if (ok && m_correoEnviado)
        RegistrarIntento(true);
    if (!m_error.isEmpty())
        RegistrarIntento(false);
}

bool CKardexSalida::ProcesarLimiteMinimoInsumo(qint64 idElemento)
{
    double disponible = 0;
    if (!AtraparErrores(QStringLiteral("ProcesarLimiteMinimoInsumo"), kModulo,
                        [&] { disponible = LibroInsumos::Disponible(m_c, idElemento, Reloj::Hoy()); }))
        return false;
    CLimiteElemento limite(m_c);
    limite.ObtenerLimiteMayorOIgual(idElemento, disponible);
    // No limit that applies is a success with nothing sent; m_correoEnviado is what tells it from
    // a real notice.
    if (limite.IDLimiteElemento <= 0)
        return true;
    return EnviarCorreoLimiteMinimo(idElemento, limite, disponible);
}

// False with an empty m_error means the notice is not due yet or the settings could not be read; a
// failed send leaves its reason there. The mail record stays in m_correo for RegistrarIntento to
// complete.
bool CKardexSalida::EnviarCorreoLimiteMinimo(qint64 idElemento, const CLimiteElemento& limite, double disponible)
{
    m_error.clear();
    m_correoEnviado = false;
    m_correo = std::make_unique<CCorreoEnviado>(m_c);
    CElementoKardex item(m_c);
    item.ObtenerElemento(idElemento);
    m_correo->ObtenerEnviadoPorLimiteElemento(limite.IDLimiteElemento);

    clsCDOmail correo;
    QString servidor, usuario, clave;
    int espera = 3;
    if (!AtraparErrores(QStringLiteral("EnviarCorreoLimiteMinimo"), kModulo, [&] {
            servidor = CParametrosVarios::ServidorCorreoInsumo(m_c);
            usuario = CParametrosVarios::UsuarioCorreoInsumo(m_c);
            clave = CParametrosVarios::PasswordCorreoInsumo(m_c);
            // The waiting period counts only from a notice already sent; then
            // a period that is no number is no period: no notice on a guess.
            if (m_correo->IDCorreoEnviado <= 0)
                return;
            const QString dias = CParametrosVarios::Texto(m_c, ajustes::finca::DiasCorreoLimiteInsumo).trimmed();
            if (!dias.isEmpty() && !CParametrosVarios::Numero(m_c, ajustes::finca::DiasCorreoLimiteInsumo.nombre()))
                throw db::Error(ControlErrores::Err::TiposNoCoinciden,
                                QStringLiteral("No coinciden los tipos de datos: los días entre avisos \"%1\" no son un número.")
                                    .arg(dias));
            espera = CParametrosVarios::DiasCorreoLimiteInsumo(m_c);
        }))
        return false;
    if (m_correo->IDCorreoEnviado > 0) {
        const auto ultimo = ReglasKardex::Dia(m_correo->Fecha);
        // With a wait of 3 days and the last notice on 10 May, 12 May is 2 days later and sends
        // nothing, while 13 May sends again. A last date that cannot be parsed does not hold the
        // notice back.
        if (ultimo && ultimo->daysTo(Reloj::Hoy()) < espera)
            return false;
    }
    // The notice always goes to port 465, over implicit TLS.
    correo.servidor = servidor;
    correo.puerto = 465;
    correo.UseAuntentificacion = correo.UseSecureConnection = correo.ssl = correo.tls = true;
    correo.Usuario = usuario;
    correo.Password = clave;
    correo.de = usuario;
    CListaCorreo lista(m_c);
    correo.para = lista.ObtenerCorreosEnCadena();
    correo.Asunto = QStringLiteral("Insumo por debajo del límite mínimo (") + item.Descripcion + QLatin1Char(')');
    const QString crLf = QStringLiteral("\r\n");
    correo.Mensaje = QStringLiteral("El insumo '") + item.Descripcion +
                     QStringLiteral("' está por debajo del límite mínimo de ") +
                     ReglasKardex::Numero(limite.CantidadMinima) + QLatin1Char('.') + crLf + crLf +
                     QStringLiteral("La cantidad disponible actual es: ") + ReglasKardex::Numero(disponible) +
                     QLatin1Char('.') + crLf + crLf + crLf +
                     QStringLiteral("Este correo es informativo, y fue enviado automáticamente por el software "
                                    "Veskarol, a todos los interesados. ") +
                     crLf;
    if (correo.Enviar_Backup()) {
        m_correoEnviado = true;
        return true;
    }
    m_error = correo.Error;
    return false;
}

// Retries the notices marked as not sent. The list is read to the end first, since the sending and
// marking below work on the same mail table.
void CKardexSalida::EnviarCorreosNoEnviados()
{
    struct Pendiente {
        qint64 limite;
        QDate dia;
        qint64 elemento;
    };
    std::vector<Pendiente> pendientes;
    if (!AtraparErrores(QStringLiteral("EnviarCorreosNoEnviados"), kModulo, [&] {
            auto st = m_c.prepare(QStringLiteral("SELECT DISTINCT c.IDLimiteElemento, c.Fecha, l.IDElemento "
                                                 "FROM CorreoEnviado c INNER JOIN LimiteElemento l "
                                                 "ON l.IDLimiteElemento = c.IDLimiteElemento "
                                                 "WHERE c.Enviado = 0 AND c.TipoCorreo = 0"));
            while (st.next()) {
                const auto dia = ReglasKardex::Dia(ReglasKardex::TextoFecha(st.value(1)));
                if (dia)
                    pendientes.push_back({st.value(0).toLongLong(), *dia, st.value(2).toLongLong()});
            }
        }))
        return;
    for (const Pendiente& p : pendientes) {
        // True also comes back when no limit applies any longer, so such a notice is marked as
        // well and is not tried again.
        if (ProcesarLimiteMinimoInsumo(p.elemento))
            CCorreoEnviado(m_c).MarcarEnviados(p.limite, p.dia);
    }
}

void CKardexSalida::RegistrarIntento(bool enviado)
{
    // The mail record exists only once EnviarCorreoLimiteMinimo has run; without it the message is
    // shown and nothing is stored.
    if (m_correo) {
        m_correo->Fecha = Reloj::Hoy().toString(Qt::ISODate);
        m_correo->Enviado = enviado;
        m_correo->TipoCorreo = 0;
        m_correo->Guardar();
    }
    Dialogos::MsgBox(enviado ? QStringLiteral("Correo de insumo por debajo del límite enviado satisfactoriamente")
                             : QStringLiteral("Hubo un error al intentar enviar el correo de insumo por debajo de "
                                              "límite.\r\n\r\n") +
                                   m_error);
}

// Tests and prices n equal exits at once and returns how many the stock covers: with 10 in stock,
// 3 per exit and n = 5, the answer is 3. An inactive ledger returns n but leaves the batch
// inactive, so the caller proceeds and GuardarSalidaPreparada writes nothing. A closed month
// returns 0.
int CKardexSalida::PrepararSalidasDesdePreventiva(qint64 idPreventiva, const QDate& fecha, double cantidad, int n)
{
    m_error.clear();
    m_lote = {};
    if (n <= 0 || !ReglasKardex::MovimientosKardexActivos(m_c))
        return n;
    setIDElementoPreventiva(idPreventiva);
    // As one exit each would go: the stock first (none to test for item 0),
    // then the closing, so a short stock in a closed month says the shortage.
    m_disponible = m_idElemento == 0 ? 0 : LibroInsumos::Disponible(m_c, m_idElemento, fecha);
    if (!LibroInsumos::EsModificable(m_c, fecha.toString(Qt::ISODate))) {
        m_error = m_idElemento != 0 && m_disponible - cantidad < -1e-9
                      ? ReglasKardex::MensajeNoDisponible(cantidad, m_descripcion, m_disponible, fecha)
                      : QStringLiteral("No se puede registrar la salida de kardex del tratamiento, pues la fecha de "
                                       "ingreso ya fue cerrada.");
        return 0;
    }
    int cubiertas = n;
    // A treatment that is no supplies item still goes out, as item 0 of value 0.
    if (m_idElemento != 0 && cantidad > 0) {
        // The same tolerance as one exit's test: 0.1 + 0.2 covers 0.3.
        const double alcanza = std::floor((m_disponible + 1e-9) / cantidad);
        // The comparison is made in double before converting, because a tiny quantity can give a
        // quotient too large for an int. A negative stock gives a negative quotient, raised to 0.
        cubiertas = alcanza < n ? std::max(0, int(alcanza)) : n;
    }
    // The message shows what is left for the first exit not covered: 10 - 3 * 3 = 1 in that
    // example.
    if (cubiertas < n)
        m_error = ReglasKardex::MensajeNoDisponible(cantidad, m_descripcion, m_disponible - cantidad * cubiertas, fecha);
    // Filled last, so the early returns above leave the batch inactive. The value is that of one
    // exit, not of the whole batch.
    m_lote = {true, fecha, cantidad,
              ReglasKardex::Moneda(LibroInsumos::ValorPonderado(m_c, m_idElemento, fecha) * cantidad)};
    return cubiertas;
}

// Writes one exit of the batch per call, without testing stock or closing again, so it must not be
// called more times than the count PrepararSalidasDesdePreventiva returned. The item and
// description are read from the record, which must not be given another item in between.
void CKardexSalida::GuardarSalidaPreparada(qint64 motivo, qint64 cuenta, qint64 idAnimal, const QString& usuario)
{
    if (!m_lote.activo)
        return;
    EscritorTabla::Insertar(m_c, kTabla,
                            {{QStringLiteral("IDElemento"), m_idElemento},
                             {QStringLiteral("Fecha"), m_lote.fecha},
                             {QStringLiteral("Motivo"), m_descripcion},
                             {QStringLiteral("Cantidad"), m_lote.cantidad},
                             {QStringLiteral("Valor"), m_lote.valor},
                             {QStringLiteral("IDMotivoSalidaKardex"), motivo},
                             {QStringLiteral("IDListaCuentasKardex"), cuenta},
                             {QStringLiteral("IDAnimal"), idAnimal},
                             {QStringLiteral("IDSalidaSemen"), 0},
                             {QStringLiteral("Usuario"), usuario}});
}

// Called once after the last exit, so a batch asks for one low-stock check instead of one per
// animal.
void CKardexSalida::TerminarSalidasPreparadas()
{
    if (m_lote.activo)
        AvisoExistencias::TrasConfirmar(m_c, m_idElemento, m_lote.fecha);
}

// ---- The exits window's rows ---------------------------------------------------

CKardexSalida::Filas::Filas() : PropietarioFilas(kTabla) {}

// The row is saved and read back first, so the semen exit and the stock notice work from stored
// values even when the grid passed only some columns.
qint64 CKardexSalida::Filas::Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const qint64 id = PropietarioFilas::Guardar(c, fila, valores);
    CKardexSalida s(c);
    s.Init(id);
    if (basKardexSemen::SemenEnKardexActivo(c)) {
        CSemenSalida semen(c);
        semen.Init(s.IDSalidaSemen);
        semen.Fecha = s.Fecha;
        // Straws and their value are whole numbers, halves to even.
        semen.Cantidad = qint64(std::nearbyint(s.Cantidad));
        semen.setValor(qint64(std::nearbyint(s.Valor)));
        semen.IDMotivoSalida = s.IDMotivoSalidaKardex;
        semen.IDCuentaKardex = s.IDListaCuentasKardex;
        const qint64 espejo = basKardexSemen::CrearSalidaSemen(semen, s.IDElemento());
        // The link is written only when it changed, which spares the row a second update on
        // ordinary saves.
        if (espejo > 0 && espejo != s.IDSalidaSemen)
            EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("IDSalidaSemen"), espejo}},
                                      QStringLiteral("IDSalidaKardex = ?"), {id});
    }
    // Only a new exit tells of low stock, once it is on disk.
    if (!fila)
        if (const auto dia = ReglasKardex::Dia(s.Fecha))
            AvisoExistencias::TrasConfirmar(c, s.IDElemento(), *dia);
    return id;
}

// The exit is read before anything goes, because the semen and embryo steps need its links. Its
// own row is deleted last, after neither step was cancelled.
void CKardexSalida::Filas::Eliminar(db::Connection& c, qint64 fila)
{
    CKardexSalida s(c);
    s.Init(fila);
    s.setIDElemento(s.IDElemento());  // its description, which the questions name
    bool cancelar = false;
    // Takes the date shown in the window and empties the member in one step, so it serves this
    // delete and does not carry over to the next.
    const QString fecha = std::exchange(m_fechaMostrada, QString());
    basKardexSemen::EliminarSalidaSemenDeKardex(s, s.DescripcionElemento(), cancelar, fecha);
    if (!cancelar)
        basKardexEmbrion::EliminarSalidaEmbrionDeKardex(s, s.DescripcionElemento(), cancelar, fecha);
    if (cancelar)
        Rechazar(QStringLiteral("La salida de kárdex no se eliminó."));
    PropietarioFilas::Eliminar(c, fila);
}
