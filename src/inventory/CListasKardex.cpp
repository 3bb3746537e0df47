/*
 * Maintains the supply items and the suppliers, and keeps each item made through CElementoKardex
 * paired with a treatment of the same text in CListaPreventiva. Items are found or created by
 * their text, and the item and its treatment are written in one transaction. CListaElementos works
 * on the bare item row and decides whether an item may go, by looking for kardex movements,
 * applied treatments and embryos under its text; basKardex runs that check before it deletes the
 * pair's other records. The Filas classes at the end refuse empty or repeated texts when a row is
 * saved.
 */
#include "inventory/CListasKardex.h"

#include "inventory/CEmbrion.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "inventory/ReglasKardex.h"

namespace {


// A NULL column reads as an empty text, so callers need no test of their own.
QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Looks a list entry up by its text, trimmed, any case; 0 when none.
qint64 idPorTexto(db::Connection& c, const char* tabla, const char* clave, const char* columna, const QString& t)
{
    // The table and column names are spliced into the SQL, so they have to be literals from the
    // code; the searched text is bound. When several rows match, the lowest key wins, which keeps
    // the answer the same from call to call.
    const QVariant v = c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE trim(%3) = trim(?) COLLATE NOCASE_ES "
                                               "ORDER BY %1 LIMIT 1")
                                    .arg(QLatin1String(clave), QLatin1String(tabla), QLatin1String(columna)),
                                {t});
    return v.isNull() ? 0 : v.toLongLong();
}

}  // namespace

// ---- CListaPreventiva --------------------------------------------------------

// ---- CElementoKardex -----------------------------------------------------------

bool CElementoKardex::Cargar(const QString& donde, const QVariant& valor)
{
    // `donde` must hold exactly one placeholder, which takes `valor`. With no row the fields keep
    // what they had, and the callers rely on that to tell a missing item by its ID of 0.
    auto st = m_c.prepare(QStringLiteral("SELECT IDElemento, Descripcion, Modificado, Creado, GuidListaElementoKardex "
                                         "FROM ListaElementos WHERE %1 ORDER BY IDElemento LIMIT 1")
                              .arg(donde));
    st.bindAll({valor});
    if (!st.next())
        return false;
    // A row with a NULL ID gives -1 and not 0, since 0 means that nothing was found.
    // VerificarElementoExiste then takes the item as existing, while Guardar, which asks for an ID
    // above 0, does not update it.
    IDElemento = st.value(0).isNull() ? -1 : st.value(0).toLongLong();
    Descripcion = texto(st.value(1));
    Modificado = texto(st.value(2));
    Creado = texto(st.value(3));
    GuidListaElementoKardex = texto(st.value(4));
    return true;
}

void CElementoKardex::Init(const QString& descripcion)
{
    // The text is compared untrimmed and under the column's own collation, so this match can be
    // narrower than the one in ObtenerCrear.
    AtraparErrores(QStringLiteral("Init"), QStringLiteral("CElementoKardex"),
                   [&] { Cargar(QStringLiteral("Descripcion = ?"), descripcion); });
}

void CElementoKardex::ObtenerElemento(qint64 idElemento)
{
    AtraparErrores(QStringLiteral("ObtenerElemento"), QStringLiteral("CElementoKardex"),
                   [&] { Cargar(QStringLiteral("IDElemento = ?"), idElemento); });
}

bool CElementoKardex::Guardar()
{
    bool ok = false;
    AtraparErrores(QStringLiteral("Guardar"), QStringLiteral("CElementoKardex"), [&] {
        // Holds the item and its treatment together: the commit comes after both, so neither is
        // kept without the other.
        db::Transaction t(m_c.shared_from_this());
        const QVariant existe = m_c.scalar(
            QStringLiteral("SELECT IDElemento FROM ListaElementos WHERE Descripcion = ? LIMIT 1"), {Descripcion});
        // The text decides before the ID does. A text that no row has is inserted; one that exists
        // is written again just when IDElemento is set; with an ID of 0 the item stays as it is
        // and the treatment alone is saved.
        if (existe.isNull())
            IDElemento = EscritorTabla::Insertar(m_c, QStringLiteral("ListaElementos"),
                                                 {{QStringLiteral("Descripcion"), Descripcion}});
        else if (IDElemento > 0)
            EscritorTabla::Actualizar(m_c, QStringLiteral("ListaElementos"),
                                      {{QStringLiteral("Descripcion"), Descripcion}}, QStringLiteral("IDElemento = ?"),
                                      {IDElemento});
        CListaPreventiva gemelo(m_c);
        gemelo.DescripcionTratamiento = Descripcion;
        // This return ends the lambda normally, without an error to catch, so the failure is told
        // through `ok` and not through the result of AtraparErrores.
        if (!gemelo.Guardar())
            return;
        t.commit();
        ok = true;
    });
    return ok;
}

QString CElementoKardex::VerificarElementoExiste(const QString& descripcion)
{
    // Needs a fresh object: an ID left from an earlier load would pass for a match. An empty
    // answer means the item was already there; otherwise the text tells the user what happened.
    Init(descripcion);
    if (IDElemento != 0)
        return {};
    Descripcion = descripcion;
    if (!Guardar()) {
        // Guardar may have taken an ID from the insert before the treatment failed, and that row
        // was not committed.
        IDElemento = 0;
        return QStringLiteral("El elemento ") + descripcion + QStringLiteral(" no existe y no se pudo crear.");
    }
    // Guardar sets no more than the ID, so the new row is read again to fill in its dates and
    // guid.
    Init(descripcion);
    return QStringLiteral("El elemento ") + descripcion + QStringLiteral(" no existía y se creó satisfactoriamente.");
}

qint64 CElementoKardex::ObtenerCrear(db::Connection& c, const QString& descripcion, Hallado hallado)
{
    if (const qint64 hay = idPorTexto(c, "ListaElementos", "IDElemento", "Descripcion", descripcion)) {
        // With "sal" stored and "Sal" given, the lookup matches and the binary comparison differs,
        // so the row takes the new spelling. With "Sal" already stored the condition is false and
        // no row is written.
        if (hallado == Hallado::Renombrar)
            EscritorTabla::Actualizar(c, QStringLiteral("ListaElementos"), {{QStringLiteral("Descripcion"), descripcion}},
                                      QStringLiteral("IDElemento = ? AND Descripcion IS NOT ? COLLATE BINARY"),
                                      {hay, descripcion});
        return hay;
    }
    return Crear(c, descripcion);
}

qint64 CElementoKardex::Crear(db::Connection& c, const QString& descripcion)
{
    // Unlike Guardar, this reports failure by throwing, so a caller with a transaction of its own
    // sees the error and cannot go on with an ID that was not kept.
    db::Transaction t(c.shared_from_this());
    // As given: the caller may have just made the treatment of this very text.
    const qint64 id =
        EscritorTabla::Insertar(c, QStringLiteral("ListaElementos"), {{QStringLiteral("Descripcion"), descripcion}});
    CListaPreventiva gemelo(c);
    gemelo.DescripcionTratamiento = descripcion;
    // The treatment's save answers false on failure; turning that into an exception skips the
    // commit below.
    if (!gemelo.Guardar())
        throw db::Error(db::err::kEngine, QStringLiteral("No se pudo guardar el tratamiento del insumo ") + descripcion);
    t.commit();
    return id;
}

qint64 CElementoKardex::Agregar(db::Connection& c, const QString& descripcion)
{
    // Inserts the item row alone, with no search for the same text and no treatment, so both are
    // up to the caller.
    return EscritorTabla::Insertar(c, QStringLiteral("ListaElementos"), {{QStringLiteral("Descripcion"), descripcion}});
}

CreadorInsumo CElementoKardex::Creador(Hallado hallado)
{
    // `hallado` is captured by value, so the function can be kept after this call; the connection
    // comes with each use.
    return [hallado](db::Connection& c, const QString& descripcion) { return ObtenerCrear(c, descripcion, hallado); };
}

double CElementoKardex::ObtenerExistenciaElemento(qint64 idElemento, const QDate& dia)
{
    double r = 0;
    AtraparErrores(QStringLiteral("ObtenerExistenciaElemento"), QStringLiteral("CElementoKardex"), [&] {
        // Stock is the count plus the entries less the exits: 10 counted, 5 in and 3 out give 12.
        // The result is assigned once all three reads are done, so a failed one leaves it at 0 and
        // not at a partial sum.
        r = ReglasKardex::ParInventario(m_c, idElemento, dia).Cantidad +
            ReglasKardex::ParEntradas(m_c, idElemento, dia).Cantidad -
            ReglasKardex::ParSalidas(m_c, idElemento, dia).Cantidad;
    });
    return r;
}

// ---- CListaElementos -----------------------------------------------------------

void CListaElementos::Init(qint64 idElemento)
{
    AtraparErrores(QStringLiteral("Init"), QStringLiteral("CListaElementos"), [&] {
        auto st =
            m_c.prepare(QStringLiteral("SELECT IDElemento, Descripcion FROM ListaElementos WHERE IDElemento = ?"));
        st.bindAll({idElemento});
        if (st.next()) {
            IDElemento = st.value(0).toLongLong();
            Descripcion = texto(st.value(1));
        }
    });
}

bool CListaElementos::Guardar()
{
    return AtraparErrores(QStringLiteral("Guardar"), QStringLiteral("CListaElementos"), [&] {
        // Here the ID decides, not the text as in CElementoKardex::Guardar, so a changed
        // description renames the row. No treatment is written along with it, and an ID without a
        // row leads to an insert under a new one.
        const bool existe =
            IDElemento > 0 &&
            !m_c.scalar(QStringLiteral("SELECT 1 FROM ListaElementos WHERE IDElemento = ?"), {IDElemento}).isNull();
        if (existe)
            EscritorTabla::Actualizar(m_c, QStringLiteral("ListaElementos"),
                                      {{QStringLiteral("Descripcion"), Descripcion}}, QStringLiteral("IDElemento = ?"),
                                      {IDElemento});
        else
            IDElemento = EscritorTabla::Insertar(m_c, QStringLiteral("ListaElementos"),
                                                 {{QStringLiteral("Descripcion"), Descripcion}});
    });
}

bool CListaElementos::Eliminar(qint64 idElemento)
{
    return AtraparErrores(QStringLiteral("Eliminar"), QStringLiteral("CListaElementos"), [&] {
        // Makes no check for records that use the item; ValidarEliminar is the one that looks for
        // them.
        EscritorTabla::Borrar(m_c, QStringLiteral("ListaElementos"), QStringLiteral("IDElemento = ?"), {idElemento});
    });
}

// Runs three checks in order and stops at the first that refuses, leaving its message in m_error.
// Permission is given at the very end, so leaving early by any path refuses.
bool CListaElementos::ValidarEliminar(const QString& elemento)
{
    bool permitido = false;
    const QString kardex = QStringLiteral("Existen registros en las tablas de kárdex asociadas al elemento ") + elemento +
                           QStringLiteral(" y no se puede eliminar");
    const QString tratamientos =
        QStringLiteral("Existen registros en las tablas de curativa o preventiva aplicada asociadas al elemento ") +
        elemento + QStringLiteral(" y no se puede eliminar");
    // The check running when a read fails: going on past it refuses with its message.
    const QString* enCurso = nullptr;
    // Declared outside the lambda because its message is still needed after a failed read.
    CEmbrion embrion(m_c);
    const ResultadoPaso r = AtraparErrores(QStringLiteral("ValidarEliminar"), QStringLiteral("CListaElementos"), [&] {
        enCurso = &kardex;
        const qint64 item = idPorTexto(m_c, "ListaElementos", "IDElemento", "Descripcion", elemento);
        // The one bound ID serves all three counts, and a single row in any of them refuses: 0 + 2
        // + 0 is above 0. A text without an item skips this check and goes on to the treatments,
        // which are searched by the same text.
        if (item > 0 &&
            m_c.scalar(QStringLiteral("SELECT (SELECT count(*) FROM InventarioKardex WHERE IDElemento = ?1) + "
                                      "(SELECT count(*) FROM EntradasKardex WHERE IDElemento = ?1) + "
                                      "(SELECT count(*) FROM SalidasKardex WHERE IDElemento = ?1)"),
                       {item})
                    .toLongLong() > 0) {
            m_error = kardex;
            return;
        }
        enCurso = &tratamientos;
        const qint64 tratamiento =
            idPorTexto(m_c, "ListaPreventiva", "IDPreventiva", "DescripcionTratamiento", elemento);
        if (tratamiento > 0 &&
            m_c.scalar(QStringLiteral("SELECT (SELECT count(*) FROM PreventivaAplicada WHERE IDPreventiva = ?1) + "
                                      "(SELECT count(*) FROM Curativa WHERE IDTratamiento = ?1)"),
                       {tratamiento})
                    .toLongLong() > 0) {
            m_error = tratamientos;
            return;
        }
        // Null marks the embryo check as the one running; its message comes from `embrion` itself.
        enCurso = nullptr;
        if (!embrion.ValidarEliminar(elemento)) {
            m_error = embrion.Error();
            return;
        }
        permitido = true;
    });
    // Fills in a message when the user or the handler went on past an error. A read that fails
    // while the applied treatments are counted, for example, refuses with the text about
    // treatments.
    if (r.fin == FinPaso::Siguiente && m_error.isEmpty())
        m_error = enCurso ? *enCurso : embrion.Error();
    // A check that did not finish allows nothing.
    return r && permitido;
}

// ---- CProveedor ----------------------------------------------------------------

bool CProveedor::Cargar(const QString& donde, const QVariant& valor)
{
    // Same contract as the item's Cargar: one placeholder in `donde`, the lowest ID when a name is
    // repeated, and untouched fields when there is no row.
    auto st = m_c.prepare(QStringLiteral("SELECT IDProveedores, Nombre, Telefono, Direccion, Mail, Contacto "
                                         "FROM Proveedores WHERE %1 ORDER BY IDProveedores LIMIT 1")
                              .arg(donde));
    st.bindAll({valor});
    if (!st.next())
        return false;
    IDProveedores = st.value(0).toLongLong();
    Nombre = texto(st.value(1));
    Telefono = texto(st.value(2));
    Direccion = texto(st.value(3));
    Mail = texto(st.value(4));
    Contacto = texto(st.value(5));
    return true;
}

void CProveedor::Init(qint64 idProveedores)
{
    AtraparErrores(QStringLiteral("Init"), QStringLiteral("CProveedor"),
                   [&] { Cargar(QStringLiteral("IDProveedores = ?"), idProveedores); });
}

void CProveedor::ObtenerProveedor(const QString& nombre)
{
    AtraparErrores(QStringLiteral("ObtenerProveedor"), QStringLiteral("CProveedor"),
                   [&] { Cargar(QStringLiteral("Nombre = ?"), nombre); });
}

bool CProveedor::Guardar()
{
    return AtraparErrores(QStringLiteral("Guardar"), QStringLiteral("CProveedor"), [&] {
        const QVariant existe =
            m_c.scalar(QStringLiteral("SELECT IDProveedores FROM Proveedores WHERE Nombre = ? LIMIT 1"), {Nombre});
        // All five columns go into an update, so the record has to be loaded first, or blank
        // fields would replace the stored details.
        const EscritorTabla::Valores v{{QStringLiteral("Nombre"), Nombre},
                                       {QStringLiteral("Telefono"), Telefono},
                                       {QStringLiteral("Direccion"), Direccion},
                                       {QStringLiteral("Mail"), Mail},
                                       {QStringLiteral("Contacto"), Contacto}};
        if (existe.isNull())
            IDProveedores = EscritorTabla::Insertar(m_c, QStringLiteral("Proveedores"), v);
        else if (IDProveedores > 0)  // a fresh record whose name exists writes nothing
            EscritorTabla::Actualizar(m_c, QStringLiteral("Proveedores"), v, QStringLiteral("IDProveedores = ?"),
                                      {IDProveedores});
    });
}

QString CProveedor::VerificarProveedorExiste(const QString& nombre)
{
    // Like the item's version, this needs a fresh object, since an ID of 0 after the search is
    // what tells a missing supplier.
    ObtenerProveedor(nombre);
    if (IDProveedores != 0)
        return {};
    Nombre = nombre;
    if (!Guardar()) {
        IDProveedores = 0;
        return QStringLiteral("El proveedor ") + nombre + QStringLiteral(" no existe y no se pudo crear.");
    }
    ObtenerProveedor(nombre);
    return QStringLiteral("El proveedor ") + nombre + QStringLiteral(" no existía y se creó satisfactoriamente.");
}

// ---- basKardex -----------------------------------------------------------------

namespace basKardex {

// Answers false both when the check refuses and when the deletion fails. The check runs first,
// outside the transaction, so its message box does not hold one open. What goes here is the
// treatment and the embryo of that text; no delete is issued here for the ListaElementos row
// itself.
bool EliminarInsumoDesdeElementos(db::Connection& c, const QString& elemento)
{
    CListaElementos lista(c);
    if (!lista.ValidarEliminar(elemento)) {
        if (!lista.Error().isEmpty())
            Dialogos::MsgBox(lista.Error(), Dialogos::vbOKOnly | Dialogos::vbExclamation,
                             QStringLiteral("Error al eliminar el registro"));
        return false;
    }
    return AtraparErrores(QStringLiteral("EliminarInsumoDesdeElementos"), QStringLiteral("basKardex"), [&] {
        db::Transaction t(c.shared_from_this());
        // Both deletions answer false on failure, and the throw skips the commit, so a failed
        // embryo deletion does not leave the treatment's deletion committed.
        if (CListaPreventiva tratamiento(c); !tratamiento.Eliminar(elemento))
            throw db::Error(db::err::kEngine, QStringLiteral("No se pudo eliminar el tratamiento del insumo."));
        if (CEmbrion embrion(c); !embrion.EliminarByNombre(elemento))
            throw db::Error(db::err::kEngine, QStringLiteral("No se pudo eliminar el embrión del insumo."));
        t.commit();
    });
}

}  // namespace basKardex

namespace {

// Refuses a row whose text, once saved, another row of the table already has.
void textoUnico(db::Connection& c, const QString& tabla, const QString& columna, std::optional<qint64> fila,
                const QString& texto, const QString& vacio, const QString& repetido)
{
    // No return follows, so this counts on Rechazar to leave by throwing.
    if (texto.isEmpty())
        PropietarioFilas::Rechazar(vacio);
    // A row being edited is left out of the search, so row 7 may change "Sal" to "SAL", while a
    // row 9 holding " sal " refuses it. A new row has no rowid yet, and -1 stands in so that the
    // existing rows are all compared.
    if (!c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE trim(%2) = ? COLLATE NOCASE_ES AND rowid <> ? LIMIT 1")
                      .arg(db::quoteIdentifier(tabla), db::quoteIdentifier(columna)),
                  {texto, fila.value_or(-1)})
             .isNull())
        PropietarioFilas::Rechazar(repetido.arg(texto));
}

}  // namespace

void CListaElementos::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The text is trimmed here because the query trims just the stored side; a description of
    // blanks alone becomes empty and is refused as missing.
    textoUnico(c, Tabla(), QStringLiteral("Descripcion"), fila,
               ValorFinal(c, fila, valores, QStringLiteral("Descripcion")).toString().trimmed(),
               QStringLiteral("Debe ingresar la descripción del insumo."),
               QStringLiteral("Ya existe un insumo con la descripción \"%1\"."));
}

void CProveedor::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // The name follows the same rule as the item's description. This is wider than the search in
    // CProveedor::Guardar, which does not trim: "Agro" and " Agro " count as one name here.
    textoUnico(c, Tabla(), QStringLiteral("Nombre"), fila,
               ValorFinal(c, fila, valores, QStringLiteral("Nombre")).toString().trimmed(),
               QStringLiteral("Debe ingresar el nombre del proveedor."),
               QStringLiteral("Ya existe un proveedor con el nombre \"%1\"."));
}
