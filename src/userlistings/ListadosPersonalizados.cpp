/*
 * Stores saved listing designs through SQL: a header row plus column and filter rows that refer to
 * it by listing number. Writes run inside EnTransaccion and plain reads inside AtraparErrores,
 * both given the procedure and module names, and their result decides what each method answers.
 * CListadoPersonalizado keeps the current listing number, which selects the rows its editing
 * methods work on; 0 selects those of an unsaved design until FormalizarTemporal renumbers them.
 * CCampoListadoPersonalizado holds no listing state and takes the listing as an argument, for the
 * highest position and the grouping and sorting levels.
 */
#include "userlistings/ListadosPersonalizados.h"
#include "userlistings/TransaccionAtrapada.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {

const QString kModuloListado = u"CLISTADOPERSONALIZADO"_s;
const QString kModuloCampo = u"CCAMPOLISTADOPERSONALIZADO"_s;

// Synchronised-table numbers of the tombstones.
constexpr int kTablaCampoListado = 16;
// EliminarConRegistro receives one of these numbers and a condition but no table name, so the
// number alone says which table loses rows.
constexpr int kTablaFiltroListado = 39;
constexpr int kTablaListado = 87;

// Wrapped as a QVariant so that it can stand among numbers and texts in the parameter lists.
QVariant ahora() { return Reloj::Ahora(); }

// A repeated field is told twice, as its grid tells every refused row: the
// listing's words, then the grid's own. A repeated filter only once.
void avisarCampoRepetido()
{
    Dialogos::MsgBox(kCampoRepetido, Dialogos::vbOKOnly);
    // The engine's duplicate-key text is borrowed here: the repeat was found by a SELECT, so no
    // database error was raised.
    Dialogos::MsgBox(db::messageFor(db::err::kDuplicateKey), Dialogos::vbOKOnly | Dialogos::vbExclamation);
}

}  // namespace

CListadoPersonalizado::CListadoPersonalizado(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

// Overwrites the members as it reads, so a false answer does not mean they are unchanged. The
// caller must not go on using the object as the earlier listing after a failure.
bool CListadoPersonalizado::Init(qint32 id)
{
    bool hallado = false;
    const bool ok = AtraparErrores(u"Init"_s, kModuloListado, [&] {
        db::Statement st = m_c->prepare(
            u"SELECT IDListadoPersonalizado, Nombre, IncluirNoPresentes FROM ListadoPersonalizado "
            "WHERE IDListadoPersonalizado = ?"_s);
        st.bindAll({id});
        if (st.next()) {
            hallado = true;
            IDListadoPersonalizado = st.value(0).toInt();
            Nombre = st.value(1).toString();
            IncluirNoPresentes = st.value(2).toInt() != 0;
        }
        // Both lists are emptied and read again even when no header was found. A number that has
        // rows but no header, as 0 does for an unsaved design, therefore answers false with its
        // lists filled.
        Filtros.clear();
        campos.clear();
        db::Statement f = m_c->prepare(u"SELECT IDFiltroPersonalizado FROM FiltroListadoPersonalizado "
                                       "WHERE IDListadoPersonalizado = ? ORDER BY IDFiltroListadoPersonalizado"_s);
        f.bindAll({id});
        while (f.next())
            Filtros << f.value(0).toInt();
        // Sorted by row key and not by Orden, so moving a column with MoverOrdenCampos does not
        // change its place in this list.
        db::Statement k = m_c->prepare(u"SELECT IDCampoPersonalizado FROM CampoListadoPersonalizado "
                                       "WHERE IDListadoPersonalizado = ? ORDER BY IDCampoListadoPersonalizado"_s);
        k.bindAll({id});
        while (k.next())
            campos << k.value(0).toInt();
    }, 1);
    return ok && hallado;
}

// Writes the header alone; column and filter rows are untouched. The two lists in memory are not
// written either, since the grid methods store their rows directly.
bool CListadoPersonalizado::Guardar()
{
    // Works on a copy, so a failed insert leaves the member at its former number.
    qint32 id = IDListadoPersonalizado;
    const bool ok = EnTransaccion(m_c, u"Guardar"_s, kModuloListado, [&] {
        // A positive number is not enough to update: if its row is gone, the header is inserted
        // again and takes a new key, not the old number.
        const bool existe =
            id > 0 && !m_c->scalar(u"SELECT 1 FROM ListadoPersonalizado WHERE IDListadoPersonalizado = ?"_s, {id}).isNull();
        if (existe) {
            m_c->execute(u"UPDATE ListadoPersonalizado SET Nombre = ?, IncluirNoPresentes = ?, Modificado = ? "
                         "WHERE IDListadoPersonalizado = ?"_s,
                         {Nombre, IncluirNoPresentes ? 1 : 0, ahora(), id});
        } else {
            m_c->execute(u"INSERT INTO ListadoPersonalizado (Nombre, IncluirNoPresentes, Creado, Modificado) "
                         "VALUES (?, ?, ?, ?)"_s,
                         {Nombre, IncluirNoPresentes ? 1 : 0, ahora(), ahora()});
            id = qint32(m_c->lastInsertRowId());
        }
    }, 1);
    if (ok)
        IDListadoPersonalizado = id;
    return ok;
}

bool CListadoPersonalizado::FormalizarTemporal()
{
    // Guardar changes the member as soon as it succeeds, but a later step may still undo its
    // insert. The former number is kept so that the object does not end up pointing at a row that
    // was rolled back.
    const qint32 antes = IDListadoPersonalizado;
    const bool ok = EnTransaccion(m_c, u"FormalizarTemporal"_s, kModuloListado, [&] {
        // Guardar reports failure by its result, which would let the outer work continue. Throwing
        // turns it into a failure of the whole operation, so the temporary rows are not moved to a
        // listing that was not saved.
        if (!Guardar())
            throw db::Error(db::err::kEngine, u"No se pudo guardar el listado."_s);
        // Must follow Guardar, which for a new design is what sets the number bound here.
        m_c->execute(u"UPDATE FiltroListadoPersonalizado SET IDListadoPersonalizado = ?, Modificado = ? "
                     "WHERE IDListadoPersonalizado = 0"_s,
                     {IDListadoPersonalizado, ahora()});
        m_c->execute(u"UPDATE CampoListadoPersonalizado SET IDListadoPersonalizado = ?, Modificado = ? "
                     "WHERE IDListadoPersonalizado = 0"_s,
                     {IDListadoPersonalizado, ahora()});
    }, 1);
    if (!ok)
        IDListadoPersonalizado = antes;
    return ok;
}

bool CListadoPersonalizado::EliminarTemporales()
{
    // No header is deleted, because an unsaved design has only filter and column rows under 0; its
    // header is first inserted by Guardar.
    return EnTransaccion(m_c, u"EliminarTemporales"_s, kModuloListado, [&] {
        basFunciones::EliminarConRegistro(m_c, kTablaFiltroListado, u"IDListadoPersonalizado = 0"_s);
        basFunciones::EliminarConRegistro(m_c, kTablaCampoListado, u"IDListadoPersonalizado = 0"_s);
    }, 1);
}

bool CListadoPersonalizado::EliminarListado(qint32 id)
{
    return EnTransaccion(m_c, u"EliminarListado"_s, kModuloListado, [&] {
        // One condition serves the three deletes because the three tables share this column name.
        // Filters and columns go before the header, so no step leaves them referring to a listing
        // already deleted.
        const QString donde = u"IDListadoPersonalizado = ?"_s;
        basFunciones::EliminarConRegistro(m_c, kTablaFiltroListado, donde, {id});
        basFunciones::EliminarConRegistro(m_c, kTablaCampoListado, donde, {id});
        basFunciones::EliminarConRegistro(m_c, kTablaListado, donde, {id});
    }, 1);
}

bool CListadoPersonalizado::AsignarOrdenCampos()
{
    return EnTransaccion(m_c, u"AsignarOrdenCampos"_s, kModuloListado, [&] {
        // The keys are gathered before any update, because the updates change Orden, the very
        // column the query sorts by.
        QList<qint32> claves;
        // An empty position counts as 10000 for sorting. Rows with Orden 5, NULL and 2 come out as
        // 2, 5, NULL and are renumbered 1, 2, 3.
        db::Statement st = m_c->prepare(u"SELECT IDCampoListadoPersonalizado FROM CampoListadoPersonalizado "
                                        "WHERE IDListadoPersonalizado = ? "
                                        "ORDER BY IFNULL(Orden, 10000), IDCampoListadoPersonalizado"_s);
        st.bindAll({IDListadoPersonalizado});
        while (st.next())
            claves << st.value(0).toInt();
        int orden = 1;
        for (qint32 k : claves)
            m_c->execute(u"UPDATE CampoListadoPersonalizado SET Orden = ?, Modificado = ? WHERE IDCampoListadoPersonalizado = ?"_s,
                         {orden++, ahora(), k});
    }, 1);
}

bool CListadoPersonalizado::MoverOrdenCampos(int orden, int movimiento)
{
    return EnTransaccion(m_c, u"MoverOrdenCampos"_s, kModuloListado, [&] {
        // The row's key is taken before the shift, because afterwards its old position may also
        // belong to a neighbour and would no longer identify it.
        const QVariant clave = m_c->scalar(u"SELECT IDCampoListadoPersonalizado FROM CampoListadoPersonalizado "
                                           "WHERE IDListadoPersonalizado = ? AND Orden = ? "
                                           "ORDER BY IDCampoListadoPersonalizado"_s,
                                           {IDListadoPersonalizado, orden});
        if (clave.isNull() || movimiento == 0)
            return;
        // Moving up: with orden 4 and movimiento -2, the rows at 2 and 3 become 3 and 4, and the
        // moved row then takes 2. The range stops at orden - 1, leaving the moved row out. Moving
        // down mirrors it: from 2 by +2, rows 3 and 4 become 2 and 3.
        if (movimiento < 0)
            m_c->execute(u"UPDATE CampoListadoPersonalizado SET Orden = Orden + 1, Modificado = ? "
                         "WHERE IDListadoPersonalizado = ? AND Orden >= ? AND Orden <= ?"_s,
                         {ahora(), IDListadoPersonalizado, orden + movimiento, orden - 1});
        else
            m_c->execute(u"UPDATE CampoListadoPersonalizado SET Orden = Orden - 1, Modificado = ? "
                         "WHERE IDListadoPersonalizado = ? AND Orden >= ? AND Orden <= ?"_s,
                         {ahora(), IDListadoPersonalizado, orden + 1, orden + movimiento});
        // Addressed by key, since at this moment the moved row still carries its old position
        // alongside the neighbour shifted onto it.
        m_c->execute(u"UPDATE CampoListadoPersonalizado SET Orden = ?, Modificado = ? WHERE IDCampoListadoPersonalizado = ?"_s,
                     {orden + movimiento, ahora(), clave});
    }, 1);
}

qint32 CListadoPersonalizado::AgregarCampo(qint32 idCampoPersonalizado)
{
    // Both results are set inside the lambda and read after it, because its own return only ends
    // the work and carries no value.
    qint32 nuevo = 0;
    bool repetido = false;
    const bool ok = EnTransaccion(m_c, u"AgregarCampo"_s, kModuloListado, [&] {
        repetido = !m_c->scalar(u"SELECT 1 FROM CampoListadoPersonalizado WHERE IDListadoPersonalizado = ? "
                                "AND IDCampoPersonalizado = ?"_s,
                                {IDListadoPersonalizado, idCampoPersonalizado})
                        .isNull();
        // Leaving early is a normal end, not an error: ok stays true, and that is how a refusal is
        // told from a failure below.
        if (repetido)
            return;
        // The new column goes last: with positions 1, 2 and 5 it gets 6, and in an empty listing
        // it gets 1. The helper shares this connection, so it reads within the same transaction.
        const int orden = CCampoListadoPersonalizado(m_c).ObtenerUltimoOrden(IDListadoPersonalizado) + 1;
        m_c->execute(u"INSERT INTO CampoListadoPersonalizado (IDListadoPersonalizado, IDCampoPersonalizado, Orden, "
                     "Creado, Modificado) VALUES (?, ?, ?, ?, ?)"_s,
                     {IDListadoPersonalizado, idCampoPersonalizado, orden, ahora(), ahora()});
        nuevo = qint32(m_c->lastInsertRowId());
    }, 1);
    // The message waits until the transaction has ended, so no open transaction hangs on the user
    // closing a dialog.
    if (ok && repetido)
        avisarCampoRepetido();
    // The key may already be set when the transaction fails at its end, so it is handed out only
    // if ok holds.
    return ok ? nuevo : 0;
}

qint32 CListadoPersonalizado::AgregarFiltro(qint32 idFiltroPersonalizado)
{
    qint32 nuevo = 0;
    bool repetido = false;
    const bool ok = EnTransaccion(m_c, u"AgregarFiltro"_s, kModuloListado, [&] {
        repetido = !m_c->scalar(u"SELECT 1 FROM FiltroListadoPersonalizado WHERE IDListadoPersonalizado = ? "
                                "AND IDFiltroPersonalizado = ?"_s,
                                {IDListadoPersonalizado, idFiltroPersonalizado})
                        .isNull();
        if (repetido)
            return;
        // Filters have no position column; Init lists them by key, which is what gives them their
        // order.
        m_c->execute(u"INSERT INTO FiltroListadoPersonalizado (IDListadoPersonalizado, IDFiltroPersonalizado, "
                     "Creado, Modificado) VALUES (?, ?, ?, ?)"_s,
                     {IDListadoPersonalizado, idFiltroPersonalizado, ahora(), ahora()});
        nuevo = qint32(m_c->lastInsertRowId());
    }, 1);
    if (ok && repetido)
        Dialogos::MsgBox(kFiltroRepetido, Dialogos::vbOKOnly);
    return ok ? nuevo : 0;
}

bool CListadoPersonalizado::CambiarCampo(qint32 idCampoListadoPersonalizado, qint32 idCampoPersonalizado)
{
    bool repetido = false;
    const bool ok = EnTransaccion(m_c, u"CambiarCampo"_s, kModuloListado, [&] {
        // The row being edited is left out of the search, so choosing the field it already has is
        // accepted and does not count as a repeat.
        repetido = !m_c->scalar(u"SELECT 1 FROM CampoListadoPersonalizado WHERE IDListadoPersonalizado = ? "
                                "AND IDCampoPersonalizado = ? AND IDCampoListadoPersonalizado <> ?"_s,
                                {IDListadoPersonalizado, idCampoPersonalizado, idCampoListadoPersonalizado})
                        .isNull();
        if (!repetido)
            m_c->execute(u"UPDATE CampoListadoPersonalizado SET IDCampoPersonalizado = ?, Modificado = ? "
                         "WHERE IDCampoListadoPersonalizado = ?"_s,
                         {idCampoPersonalizado, ahora(), idCampoListadoPersonalizado});
    }, 1);
    if (ok && repetido)
        avisarCampoRepetido();
    // False covers both a refusal and a failure; in either case the row keeps its former field.
    return ok && !repetido;
}

bool CListadoPersonalizado::CambiarFiltro(qint32 idFiltroListadoPersonalizado, qint32 idFiltroPersonalizado)
{
    bool repetido = false;
    const bool ok = EnTransaccion(m_c, u"CambiarFiltro"_s, kModuloListado, [&] {
        // Same test as in CambiarCampo: only another row of this listing holding the filter counts
        // as a repeat.
        repetido = !m_c->scalar(u"SELECT 1 FROM FiltroListadoPersonalizado WHERE IDListadoPersonalizado = ? "
                                "AND IDFiltroPersonalizado = ? AND IDFiltroListadoPersonalizado <> ?"_s,
                                {IDListadoPersonalizado, idFiltroPersonalizado, idFiltroListadoPersonalizado})
                        .isNull();
        if (!repetido)
            m_c->execute(u"UPDATE FiltroListadoPersonalizado SET IDFiltroPersonalizado = ?, Modificado = ? "
                         "WHERE IDFiltroListadoPersonalizado = ?"_s,
                         {idFiltroPersonalizado, ahora(), idFiltroListadoPersonalizado});
    }, 1);
    if (ok && repetido)
        Dialogos::MsgBox(kFiltroRepetido, Dialogos::vbOKOnly);
    return ok && !repetido;
}

// Takes the key of the listing's row, not the catalogue field number. The remaining positions are
// not closed up: removing 2 from 1, 2, 3 leaves 1 and 3, and the next added column gets 4 unless
// AsignarOrdenCampos runs first.
bool CListadoPersonalizado::QuitarCampo(qint32 idCampoListadoPersonalizado)
{
    return EnTransaccion(m_c, u"QuitarCampo"_s, kModuloListado, [&] {
        basFunciones::EliminarConRegistro(m_c, kTablaCampoListado, u"IDCampoListadoPersonalizado = ?"_s,
                                          {idCampoListadoPersonalizado});
    }, 1);
}

// Takes the key of the listing's row, not the saved filter's number.
bool CListadoPersonalizado::QuitarFiltro(qint32 idFiltroListadoPersonalizado)
{
    return EnTransaccion(m_c, u"QuitarFiltro"_s, kModuloListado, [&] {
        basFunciones::EliminarConRegistro(m_c, kTablaFiltroListado, u"IDFiltroListadoPersonalizado = ?"_s,
                                          {idFiltroListadoPersonalizado});
    }, 1);
}

CCampoListadoPersonalizado::CCampoListadoPersonalizado(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

int CCampoListadoPersonalizado::ObtenerUltimoOrden(qint32 idListado)
{
    int r = 0;
    AtraparErrores(u"ObtenerUltimoOrden"_s, kModuloCampo, [&] {
        // MAX over no rows, or over empty positions only, gives NULL, which toInt turns into 0. A
        // failed query also leaves 0, so the caller cannot tell it from a listing without columns.
        r = m_c->scalar(u"SELECT MAX(Orden) FROM CampoListadoPersonalizado WHERE IDListadoPersonalizado = ?"_s, {idListado})
                .toInt();
    }, 1);
    return r;
}

// Shared by grouping and sorting, which differ only in the column written. That name is put into
// the SQL text because a column name cannot be bound as a parameter, so it must remain one of the
// fixed names passed by the public methods below.
bool CCampoListadoPersonalizado::activar(const QString& procedimiento, const QString& columna, qint32 idListado,
                                         qint32 idCampo)
{
    return EnTransaccion(m_c, procedimiento, kModuloCampo, [&] {
        // The field itself is excluded, so activating it again moves it to the end: with levels 1
        // and 2, repeating the first gives it 3. The count is needed because MAX is NULL both
        // without other columns and when none of them has a level.
        db::Statement st = m_c->prepare(u"SELECT COUNT(*), MAX(%1) FROM CampoListadoPersonalizado "
                                        "WHERE IDListadoPersonalizado = ? AND IDCampoPersonalizado <> ?"_s.arg(columna));
        st.bindAll({idListado, idCampo});
        int nivel = 0;
        // Others at 1, 3 and NULL give 4, since MAX skips NULL; others all NULL give 1. A lone
        // column keeps 0, and a second one activated after it gets 1.
        if (st.next() && st.value(0).toInt() > 0)
            nivel = st.value(1).isNull() ? 1 : st.value(1).toInt() + 1;
        m_c->execute(u"UPDATE CampoListadoPersonalizado SET %1 = ?, Modificado = ? WHERE IDListadoPersonalizado = ? "
                     "AND IDCampoPersonalizado = ?"_s.arg(columna),
                     {nivel, ahora(), idListado, idCampo});
    }, 1);
}

// Stores NULL rather than 0, because 0 is a real level that activar can assign. Other levels are
// not renumbered: turning off 2 among 1, 2, 3 leaves 1 and 3, and activating it again gives 4.
bool CCampoListadoPersonalizado::desactivar(const QString& procedimiento, const QString& columna, qint32 idListado,
                                            qint32 idCampo)
{
    return EnTransaccion(m_c, procedimiento, kModuloCampo, [&] {
        m_c->execute(u"UPDATE CampoListadoPersonalizado SET %1 = NULL, Modificado = ? WHERE IDListadoPersonalizado = ? "
                     "AND IDCampoPersonalizado = ?"_s.arg(columna),
                     {ahora(), idListado, idCampo});
    }, 1);
}

// Each switch reports under its own name.
bool CCampoListadoPersonalizado::ActivarAgrupamiento(qint32 l, qint32 c)
{
    return activar(u"ActivarAgrupamiento"_s, u"Agrupado"_s, l, c);
}
bool CCampoListadoPersonalizado::ActivarOrdenamiento(qint32 l, qint32 c)
{
    // Ordenado is numbered apart from Agrupado, so one field can hold a different level in each.
    return activar(u"ActivarOrdenamiento"_s, u"Ordenado"_s, l, c);
}
bool CCampoListadoPersonalizado::DesactivarAgrupamiento(qint32 l, qint32 c)
{
    return desactivar(u"DesactivarAgrupamiento"_s, u"Agrupado"_s, l, c);
}
bool CCampoListadoPersonalizado::DesactivarOrdenamiento(qint32 l, qint32 c)
{
    return desactivar(u"DesactivarOrdenamiento"_s, u"Ordenado"_s, l, c);
}

}  // namespace personalizado
