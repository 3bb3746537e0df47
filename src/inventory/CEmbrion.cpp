/*
 * Loads, validates, saves and deletes embryo records. An embryo is tied to a stock item in two
 * ways: by IDElemento, and by the item's description, which carries the embryo's name after a
 * fixed prefix. The deletions by description go through that prefix to find the record, while
 * EliminarUnico removes the embryo and its item together. Validar and ValidarEliminar leave their
 * reasons in m_error.
 */
#include "inventory/CEmbrion.h"

#include "inventory/CListasKardex.h"
#include "inventory/FilaLibro.h"
#include "inventory/basKardexEmbrion.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

namespace {

const QString kModulo = QStringLiteral("CEmbrion");
const QString kTabla = QStringLiteral("Embrion");
const QString kPrefijo = QStringLiteral("Embrion_");
const QString kCrLf = QStringLiteral("\r\n");
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDEmbrion"), QStringLiteral("CEMBRION"),
                             QStringLiteral("el embrión"), 1};

}  // namespace

// The text in donde becomes part of the SQL and must hold one placeholder, to which valor is
// bound. If several rows match, the lowest id wins. The result starts false and stays so when the
// read fails.
bool CEmbrion::Cargar(const QString& procedimiento, const QString& donde, const QVariant& valor)
{
    bool hay = false;
    AtraparErrores(procedimiento, QStringLiteral("CEMBRION"), [&] {
        hay = FilaLibro::Leer(m_c,
                              QStringLiteral("SELECT IDEmbrion, Nombre, IDPadre, IDMadre, IDProveedor, IDElemento, "
                                             "Modificado, Creado, GuidEmbrion FROM Embrion WHERE %1 "
                                             "ORDER BY IDEmbrion LIMIT 1")
                                  .arg(donde),
                              valor, [&](const FilaLibro::Columnas& f) {
                                  IDEmbrion = f.n(0);
                                  Nombre = f.t(1);
                                  IdPadre = f.n(2);
                                  IdMadre = f.n(3);
                                  IDProveedor = f.n(4);
                                  IDElemento = f.n(5);
                                  Modificado = f.t(6);
                                  Creado = f.t(7);
                                  GuidEmbrion = f.t(8);
                              });
    }, 1);
    return hay;
}

void CEmbrion::Init(qint64 idEmbrion)
{
    Cargar(QStringLiteral("Init"), QStringLiteral("IDEmbrion = ?"), idEmbrion);
}

void CEmbrion::InitByNombre(const QString& nombre)
{
    Cargar(QStringLiteral("InitByNombre"), QStringLiteral("Nombre = ? COLLATE NOCASE_ES"), nombre);
}

bool CEmbrion::Guardar()
{
    // Validar is not called here, so a caller that wants the rules applied must run it first.
    return FilaLibro::Guardar(m_c, kFila, IDEmbrion,
                              {{QStringLiteral("Nombre"), Nombre},
                               {QStringLiteral("IDPadre"), IdPadre},
                               {QStringLiteral("IDMadre"), IdMadre},
                               {QStringLiteral("IDProveedor"), IDProveedor},
                               {QStringLiteral("IDElemento"), IDElemento}},
                              m_error);
}

// Gathers every failed rule instead of stopping at the first, one line each: a new record with
// only its name filled in gets three lines, for father, mother and supplier. The repeated-name
// query runs only when there is a name.
bool CEmbrion::Validar()
{
    m_error.clear();
    if (Nombre.isEmpty()) {
        m_error += QStringLiteral("Debe ingresar la identificación del embrión") + kCrLf;
    } else {
        bool repetido = false;
        AtraparErrores(QStringLiteral("Validar"), kModulo, [&] {
            // Uses the same collation as InitByNombre, so both agree on which names are equal. The
            // id condition leaves out the record itself, or saving an existing embryo unchanged
            // would count as a repeat.
            repetido = !m_c.scalar(QStringLiteral("SELECT 1 FROM Embrion WHERE Nombre = ? COLLATE NOCASE_ES "
                                                  "AND IDEmbrion <> ?"),
                                   {Nombre, IDEmbrion})
                            .isNull();
        }, 1);
        if (repetido)
            m_error += QStringLiteral("Ya existe un embrión con el nombre ") + Nombre + kCrLf;
    }
    if (IdPadre <= 0)
        m_error += QStringLiteral("Debe ingresar el padre del embrión") + kCrLf;
    if (IdMadre <= 0)
        m_error += QStringLiteral("Debe ingresar la madre del embrión") + kCrLf;
    if (IDProveedor <= 0)
        m_error += QStringLiteral("Debe ingresar el proveedor del embrión") + kCrLf;
    return m_error.isEmpty();
}

bool CEmbrion::TieneMovimientos(db::Connection& c, qint64 idEmbrion)
{
    // The single bound value serves all three ?1 marks. When no table has a movement the outer
    // SELECT gives no row, and the null scalar becomes false.
    return !c.scalar(
                 QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM EmbrionKardexInventario WHERE IDEmbrion = ?1) "
                                "OR EXISTS (SELECT 1 FROM EmbrionKardexEntrada WHERE IDEmbrion = ?1) "
                                "OR EXISTS (SELECT 1 FROM EmbrionKardexSalida WHERE IDEmbrion = ?1)"),
                 {idEmbrion})
                .isNull();
}

QString CEmbrion::NombreDeElemento(const QString& descripcionElemento)
{
    // The prefix may stand anywhere; every occurrence goes.
    return descripcionElemento.contains(kPrefijo) ? QString(descripcionElemento).remove(kPrefijo) : QString();
}

// True means nothing stands against the deletion: the item is not an embryo's, no embryo has that
// name, or it has no movements.
bool CEmbrion::ValidarEliminar(const QString& descripcionElemento)
{
    m_error.clear();
    const QString nombre = NombreDeElemento(descripcionElemento);
    if (nombre.isEmpty())
        return true;
    // A separate object does the lookup, so the fields of this one are not overwritten.
    CEmbrion e(m_c);
    e.InitByNombre(nombre);
    if (e.IDEmbrion <= 0)
        return true;
    bool usado = false;
    AtraparErrores(QStringLiteral("ValidarEliminar"), kModulo, [&] { usado = TieneMovimientos(m_c, e.IDEmbrion); }, 1);
    if (!usado)
        return true;
    m_error = QStringLiteral("Existen registros asociados en las tablas de kárdex de embriones para el embrión ") +
              nombre + QStringLiteral(" y no se puede eliminar.");
    return false;
}

bool CEmbrion::EliminarUnico(qint64 idEmbrion)
{
    return AtraparErrores(QStringLiteral("EliminarUnico"), kModulo, [&] {
        // An embryo with movements ends the block here, with both rows untouched and no error
        // raised.
        if (TieneMovimientos(m_c, idEmbrion))
            return;
        db::Transaction t(m_c.shared_from_this());
        // Read before the delete, because the item is looked up through the embryo's id.
        const qint64 elemento = basKardexEmbrion::ObtenerIDElementoDeIDEmbrion(m_c, idEmbrion);
        EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("IDEmbrion = ?"), {idEmbrion});
        // Throwing skips the commit, so the embryo is not deleted without its item. An embryo with
        // no item, id 0, is deleted alone.
        if (elemento > 0 && !CListaElementos(m_c).Eliminar(elemento))
            throw db::Error(db::err::kEngine, QStringLiteral("No se pudo eliminar el insumo del embrión."));
        t.commit();
    }, 1);
}

// Removes only the embryo's own row, with neither the movement check nor the item deletion of
// EliminarUnico. Having nothing to delete counts as success.
bool CEmbrion::EliminarByNombre(const QString& descripcionElemento)
{
    const QString nombre = NombreDeElemento(descripcionElemento);
    if (nombre.isEmpty())
        return true;
    CEmbrion e(m_c);
    e.InitByNombre(nombre);
    if (e.IDEmbrion <= 0)
        return true;
    // Its own delete, told under its own name.
    return borrar(QStringLiteral("EliminarByNombre"), e.IDEmbrion);
}

bool CEmbrion::Eliminar(qint64 idEmbrion)
{
    return borrar(QStringLiteral("Eliminar"), idEmbrion);
}

// The procedure name serves only the error report; the delete is the same for both callers.
bool CEmbrion::borrar(const QString& procedimiento, qint64 idEmbrion)
{
    return AtraparErrores(procedimiento, kModulo,
                          [&] { EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("IDEmbrion = ?"), {idEmbrion}); }, 1);
}

qint64 CEmbrion::ObtenerIDEmbrion(const QString& nombre)
{
    CEmbrion e(m_c);
    e.InitByNombre(nombre);
    // When the name is not found this is the id of a freshly built object, which the other methods
    // here test with <= 0.
    return e.IDEmbrion;
}
