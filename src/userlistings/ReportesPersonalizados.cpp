/*
 * Keeps the definition of a custom report, one header row and its detail lines, and copies reports
 * by name into another farm's database. The object's fields mirror the header: Init fills them,
 * Guardar writes them back, and the line methods attach lines to whatever report number the object
 * holds, so a report has to be loaded or saved before lines are added. Writes run inside a
 * transaction whose errors go to the central handler, and callers see only a flag or a number.
 * Exporting works on two connections, reading from one and writing to the other, with a nested
 * transaction for each report.
 */
#include "userlistings/ReportesPersonalizados.h"
#include "userlistings/TransaccionAtrapada.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFuncionesArchivos.h"
#include "core/basFuncionesCarga.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "userlistings/FiltrosPersonalizados.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {

const QString kModulo = u"CPERSONALIZADODATOS"_s;
// A report line is its own record for the handler.
const QString kModuloDetalle = u"CPERSONALIZADODETALLE"_s;
// The table numbers EliminarConRegistro takes for headers and for lines. Its condition names
// columns of that same table, so number and condition have to change together.
constexpr int kTablaDatos = 95;
constexpr int kTablaDetalle = 96;

// For the steps reported under the header's module. The line methods that report under another
// module call EnTransaccion directly.
template <class Paso>
bool enTransaccion(const std::shared_ptr<db::Connection>& c, const QString& procedimiento, Paso&& paso)
{
    return EnTransaccion(c, procedimiento, kModulo, std::forward<Paso>(paso), 1);
}

// As a QVariant, so it can stand in a bind list beside numbers and texts.
QVariant ahora() { return Reloj::Ahora(); }

}  // namespace

CPersonalizadoDatos::CPersonalizadoDatos(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

// Gives true when the row was found. Without a row only the number changes: the other fields keep
// what they held before the call.
bool CPersonalizadoDatos::Init(qint32 id)
{
    // The number is taken even without its row: the next save then stores
    // a report of its own rather than over the one loaded before.
    IDPersonalizadoDatos = id;
    bool hallado = false;
    AtraparErrores(u"Init"_s, kModulo, [&] {
        db::Statement st = m_c->prepare(u"SELECT IDPersonalizadoDatos, Nombre, Tipo, IDCampoCategorico, Periodos, "
                                        "Periodicidad, TipoPeriodo, Fecha, IFNULL(Temporal, 0) FROM PersonalizadoDatos "
                                        "WHERE IDPersonalizadoDatos = ?"_s);
        st.bindAll({id});
        // The assignment inside the condition is meant: the result of next() is also what Init
        // returns.
        if ((hallado = st.next())) {
            // A Null number loads as -1, a Null text as empty (the wizard
            // refuses -1 periods). A Null flag is no working copy: keeping the
            // object's previous flag would let a later save mark a named
            // report as one, which the clean-up deletes.
            basFunciones::CargarPropiedad(st, 0, IDPersonalizadoDatos);
            basFunciones::CargarPropiedad(st, 1, Nombre);
            basFunciones::CargarPropiedad(st, 2, Tipo);
            basFunciones::CargarPropiedad(st, 3, IDCampoCategorico);
            basFunciones::CargarPropiedad(st, 4, Periodos);
            basFunciones::CargarPropiedad(st, 5, Periodicidad);
            basFunciones::CargarPropiedad(st, 6, TipoPeriodo);
            // A Null date loads as an invalid QDate, which Guardar turns back into Null.
            Fecha = st.value(7).toDate();
            Temporal = st.value(8).toInt() != 0;
        }
    }, 1);
    return hallado;
}

bool CPersonalizadoDatos::Guardar()
{
    // Worked on as a local copy, and given to the object only once the transaction has succeeded:
    // a failed insert leaves the object with the number it had. With number 7 and its row present,
    // row 7 is updated; with 7 but no such row, or with 0, a row is inserted and the object takes
    // its new number.
    qint32 id = IDPersonalizadoDatos;
    const bool ok = enTransaccion(m_c, u"Guardar"_s, [&] {
        // No category field (a report over time) is stored as Null.
        const QVariant categoria = IDCampoCategorico > 0 ? QVariant(IDCampoCategorico) : QVariant();
        // The nine values both statements share, in the order of their columns. The update adds
        // the row's number at the end, the insert its creation time; a new column must go into
        // this list and both statements at the same position.
        const QVariantList valores{Nombre,       Tipo,        categoria,
                                   Periodos,     Periodicidad, TipoPeriodo,
                                   Fecha.isValid() ? QVariant(Fecha) : QVariant(), Temporal ? -1 : 0, ahora()};
        const bool existe =
            id > 0 && !m_c->scalar(u"SELECT 1 FROM PersonalizadoDatos WHERE IDPersonalizadoDatos = ?"_s, {id}).isNull();
        if (existe) {
            QVariantList p = valores;
            p << id;
            m_c->execute(u"UPDATE PersonalizadoDatos SET Nombre = ?, Tipo = ?, IDCampoCategorico = ?, Periodos = ?, "
                         "Periodicidad = ?, TipoPeriodo = ?, Fecha = ?, Temporal = ?, Modificado = ? "
                         "WHERE IDPersonalizadoDatos = ?"_s,
                         p);
        } else {
            QVariantList p = valores;
            p << ahora();
            m_c->execute(u"INSERT INTO PersonalizadoDatos (Nombre, Tipo, IDCampoCategorico, Periodos, Periodicidad, "
                         "TipoPeriodo, Fecha, Temporal, Modificado, Creado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                         p);
            id = qint32(m_c->lastInsertRowId());
        }
    });
    if (ok)
        IDPersonalizadoDatos = id;
    return ok;
}

namespace {

// A repeated line is refused in both wizards; only the one by category says so.
void avisarRepetida(const QString& tipo)
{
    if (tipo == u"C"_s)
        Dialogos::MsgBox(kLineaRepetida, Dialogos::vbOKOnly);
}

}  // namespace

// Gives the new line's number, or 0 both when the line is already there and when the write failed.
// A line is repeated when report, filter, field and operation all match.
qint32 CPersonalizadoDatos::AgregarLinea(qint32 idFiltro, qint32 idCampo, qint32 idOperacion)
{
    qint32 nuevo = 0;
    bool repetido = false;
    const bool ok = EnTransaccion(m_c, u"Guardar"_s, kModuloDetalle, [&] {
        repetido = !m_c->scalar(u"SELECT 1 FROM PersonalizadoDetalle WHERE IDPersonalizadoDatos = ? AND "
                                "IDFiltroPersonalizado = ? AND IDCampoPersonalizado = ? AND IDTotalesOperaciones = ?"_s,
                                {IDPersonalizadoDatos, idFiltro, idCampo, idOperacion})
                        .isNull();
        // Leaves only the step, which counts as done with nothing written; `repetido` tells this
        // apart from a failure afterwards.
        if (repetido)
            return;
        m_c->execute(u"INSERT INTO PersonalizadoDetalle (IDPersonalizadoDatos, IDFiltroPersonalizado, "
                     "IDCampoPersonalizado, IDTotalesOperaciones, Creado, Modificado) VALUES (?, ?, ?, ?, ?, ?)"_s,
                     {IDPersonalizadoDatos, idFiltro, idCampo, idOperacion, ahora(), ahora()});
        nuevo = qint32(m_c->lastInsertRowId());
    }, 1);
    // Said after the transaction has ended, so no message box waits while it is open.
    if (ok && repetido)
        avisarRepetida(Tipo);
    return ok ? nuevo : 0;
}

bool CPersonalizadoDatos::CambiarLinea(qint32 idLinea, qint32 idFiltro, qint32 idCampo, qint32 idOperacion)
{
    bool repetido = false;
    const bool ok = EnTransaccion(m_c, u"Guardar"_s, kModuloDetalle, [&] {
        repetido = !m_c->scalar(u"SELECT 1 FROM PersonalizadoDetalle WHERE IDPersonalizadoDatos = ? AND "
                                "IDFiltroPersonalizado = ? AND IDCampoPersonalizado = ? AND IDTotalesOperaciones = ? "
                                "AND IDPersonalizadoDetalle <> ?"_s,
                                {IDPersonalizadoDatos, idFiltro, idCampo, idOperacion, idLinea})
                        .isNull();
        if (!repetido)
            m_c->execute(u"UPDATE PersonalizadoDetalle SET IDFiltroPersonalizado = ?, IDCampoPersonalizado = ?, "
                         "IDTotalesOperaciones = ?, Modificado = ? WHERE IDPersonalizadoDetalle = ?"_s,
                         {idFiltro, idCampo, idOperacion, ahora(), idLinea});
    }, 1);
    if (ok && repetido)
        avisarRepetida(Tipo);
    return ok && !repetido;
}

// The line's own number is enough to find it; the report loaded in the object plays no part.
bool CPersonalizadoDatos::QuitarLinea(qint32 idLinea)
{
    return enTransaccion(m_c, u"QuitarLinea"_s, [&] {
        basFunciones::EliminarConRegistro(m_c, kTablaDetalle, u"IDPersonalizadoDetalle = ?"_s, {idLinea});
    });
}

// Lines and header go together or not at all. The object's own fields are not touched, even when
// `id` is the report it holds.
bool CPersonalizadoDatos::EliminarReporte(qint32 id)
{
    return enTransaccion(m_c, u"Eliminar"_s, [&] {
        basFunciones::EliminarConRegistro(m_c, kTablaDetalle, u"IDPersonalizadoDatos = ?"_s, {id});
        basFunciones::EliminarConRegistro(m_c, kTablaDatos, u"IDPersonalizadoDatos = ?"_s, {id});
    });
}

bool CPersonalizadoDatos::EliminarCategoricosTemporales()
{
    // Only working copies of type 'C' are chosen; a Null flag counts as a named report and is
    // kept.
    const QString copias = u"SELECT IDPersonalizadoDatos FROM PersonalizadoDatos WHERE Tipo = 'C' AND IFNULL(Temporal, 0) <> 0"_s;
    return enTransaccion(m_c, u"EliminarCategoricosTemporales"_s, [&] {
        // The lines have to go first: they are found through their headers, and once those are
        // deleted the select gives no numbers and the lines would stay behind.
        basFunciones::EliminarConRegistro(m_c, kTablaDetalle, u"IDPersonalizadoDatos IN (%1)"_s.arg(copias), {});
        basFunciones::EliminarConRegistro(m_c, kTablaDatos, u"IDPersonalizadoDatos IN (%1)"_s.arg(copias), {});
    });
}

// Empties the report but keeps its header. With several unnamed reports only the lowest number is
// emptied; with none the subselect is Null, which equals no number, and nothing is deleted.
bool CPersonalizadoDatos::EliminarDetalleTemporal()
{
    return EnTransaccion(
        m_c, u"EliminarPersonalizadoDetalleTemporal"_s, u"CPersonalizado"_s,
        [&] {
            // The wizard's unnamed report is named by the empty text; a Null
            // name is another report's, whose lines stay.
            basFunciones::EliminarConRegistro(m_c, kTablaDetalle,
                                              u"IDPersonalizadoDatos = (SELECT IDPersonalizadoDatos FROM "
                                              "PersonalizadoDatos WHERE Nombre = '' "
                                              "ORDER BY IDPersonalizadoDatos LIMIT 1)"_s,
                                              {});
        },
        1);
}

namespace {

// Resolves links and relative parts so that two spellings of one file compare equal. Qt gives an
// empty canonical path for a file that does not exist, hence the absolute path as a second choice.
QString canonica(const QString& ruta)
{
    const QFileInfo f(ruta);
    const QString c = f.canonicalFilePath();
    return c.isEmpty() ? f.absoluteFilePath() : c;
}

// The report of that name (the first the name finds) into the other farm:
// its header onto the first report of the name there, else a new one; its
// lines replaced, the catalogue numbers (field, operation, category field)
// as they are, both farms carrying the template's catalogue.
void exportarUno(const std::shared_ptr<db::Connection>& origen, const std::shared_ptr<db::Connection>& otra,
                 const QString& nombre)
{
    db::Connection& o = *origen;
    db::Connection& d = *otra;
    db::Statement h = o.prepare(u"SELECT IDPersonalizadoDatos, Tipo, IDCampoCategorico, Periodos, Periodicidad, "
                                "TipoPeriodo, Fecha, Temporal FROM PersonalizadoDatos WHERE Nombre = ? "
                                "ORDER BY IDPersonalizadoDatos LIMIT 1"_s);
    h.bindAll({nombre});
    // The error ends this report alone: ExportarReportes traps it, and the name joins the failed
    // ones.
    if (!h.next())
        throw db::Error(db::err::kEngine, u"El reporte ya no existe."_s);
    const qint32 id = h.value(0).toInt();
    const QVariant hay = d.scalar(
        u"SELECT IDPersonalizadoDatos FROM PersonalizadoDatos WHERE Nombre = ? ORDER BY IDPersonalizadoDatos LIMIT 1"_s,
        {nombre});
    qint32 destino = hay.toInt();
    if (hay.isNull()) {
        // Only the name and the times are set here; the update below fills the rest for a new
        // header and an existing one alike.
        d.execute(u"INSERT INTO PersonalizadoDatos (Nombre, Creado, Modificado) VALUES (?, ?, ?)"_s, {nombre, ahora(), ahora()});
        destino = qint32(d.lastInsertRowId());
    }
    // Zero, a negative number or Null all go over as Null, the form Guardar stores.
    const QVariant categoria = h.value(2).toInt() > 0 ? h.value(2) : QVariant();
    d.execute(u"UPDATE PersonalizadoDatos SET Tipo = ?, IDCampoCategorico = ?, Periodos = ?, Periodicidad = ?, "
              "TipoPeriodo = ?, Fecha = ?, Temporal = ?, Modificado = ? WHERE IDPersonalizadoDatos = ?"_s,
              {h.value(1), categoria, h.value(3), h.value(4), h.value(5), h.value(6), h.value(7), ahora(), destino});
    basFunciones::EliminarConRegistro(otra, kTablaDetalle, u"IDPersonalizadoDatos = ?"_s, {destino});
    // The left join keeps a line whose filter has no row here: its filter name comes as Null and
    // the line is copied with filter 0. The order gives the copies rising numbers in the same
    // sequence as the originals.
    db::Statement l = o.prepare(u"SELECT l.IDFiltroPersonalizado, f.Nombre, l.IDCampoPersonalizado, l.IDTotalesOperaciones "
                                "FROM PersonalizadoDetalle l LEFT JOIN FiltroPersonalizado f "
                                "ON f.IDFiltroPersonalizado = l.IDFiltroPersonalizado "
                                "WHERE l.IDPersonalizadoDatos = ? ORDER BY l.IDPersonalizadoDetalle"_s);
    l.bindAll({id});
    // The other farm's numbers of the filters whose detail was already cloned. When three lines
    // share one filter, its detail is cloned for the first and the other two only take the number.
    QList<qint32> copiados;
    while (l.next()) {
        // Unlike the catalogue numbers, a filter's number belongs to its farm: filter 5 here may
        // be 12 there. The line therefore stores the number the filter holds after being saved in
        // the other farm.
        qint32 filtro = 0;
        if (!l.value(1).isNull()) {
            CFiltroPersonalizado enOtra(otra);
            enOtra.Nombre = l.value(1).toString();
            // Guardar reports failure by its result, so it is turned into an error here; otherwise
            // the report would go over with a line lacking its filter.
            if (!enOtra.Guardar())
                throw db::Error(db::err::kEngine, u"No se pudo guardar el filtro "_s + enOtra.Nombre + u'.');
            filtro = enOtra.IDFiltroPersonalizado;
            if (!copiados.contains(filtro)) {
                // Stands for the source filter by its number alone, which is set without loading
                // the filter's other fields.
                CFiltroPersonalizado f(origen);
                f.IDFiltroPersonalizado = l.value(0).toInt();
                f.ClonarDetalle(d, filtro);
                copiados << filtro;
            }
        }
        d.execute(u"INSERT INTO PersonalizadoDetalle (IDPersonalizadoDatos, IDFiltroPersonalizado, IDCampoPersonalizado, "
                  "IDTotalesOperaciones, Creado, Modificado) VALUES (?, ?, ?, ?, ?, ?)"_s,
                  {destino, filtro, l.value(2), l.value(3), ahora(), ahora()});
    }
}

}  // namespace

// False when no farm is open, as there is nothing to compare with.
bool EsLaFincaAbierta(const std::shared_ptr<db::Connection>& abierta, const QString& ruta)
{
    return abierta && canonica(ruta) == canonica(abierta->path());
}

bool ExportarReportes(const std::shared_ptr<db::Connection>& origen, const QStringList& reportes, const QString& ruta,
                      QStringList* fallidos)
{
    // Checked before opening, so the open farm's file is not opened a second time as its own
    // destination. On this and the next refusal `fallidos` is left as the caller passed it.
    if (EsLaFincaAbierta(origen, ruta)) {
        Dialogos::MsgBox(kMismaFinca, Dialogos::vbOKOnly);
        return false;
    }
    std::shared_ptr<db::Connection> otra = basFunciones::AbrirBaseDatosAccess(ruta);
    if (!otra) {
        Dialogos::MsgBox(kSinFincaDestino, Dialogos::vbOKOnly);
        return false;
    }
    return ExportarReportes(origen, reportes, otra, fallidos);
}

// `otra` must be an open connection, as its path is read at once. True means that every report
// went over and the whole was committed. If the second of three reports fails, the first and third
// are still written, `fallidos` holds the second's name and the result is false.
bool ExportarReportes(const std::shared_ptr<db::Connection>& origen, const QStringList& reportes,
                      const std::shared_ptr<db::Connection>& otra, QStringList* fallidos)
{
    if (EsLaFincaAbierta(origen, otra->path())) {
        Dialogos::MsgBox(kMismaFinca, Dialogos::vbOKOnly);
        return false;
    }
    QStringList malos;
    int escritos = 0;
    // The export's own module: the dialog's acceptance, then each report.
    const QString modulo = u"basPersonalizado"_s;
    const bool ok = AtraparErrores(u"fPesonalizado_Aceptar"_s, modulo, [&] {
        // Reset inside the step, so that running it again does not list a report twice.
        malos.clear();
        escritos = 0;
        // Only the destination needs a transaction: the source farm is just read.
        db::Transaction t(otra);
        for (const QString& nombre : reportes) {
            // Each report in its own savepoint: one that fails leaves nothing,
            // whatever the handler answers. The copy traps its own failures,
            // under the header record's name.
            const bool hecho = AtraparErrores(u"ClonarReporteEnFincaDestino"_s, kModulo, [&] {
                db::Transaction uno(otra);
                exportarUno(origen, otra, nombre);
                uno.commit();
            }, 1);
            if (hecho)
                ++escritos;
            else
                malos << nombre;
        }
        t.commit();
    }, 1);
    // Filled on success too, then with an empty list. If the outer commit itself fails the list
    // may also be empty, and only the result tells.
    if (fallidos)
        *fallidos = malos;
    return ok && malos.isEmpty();
}

}  // namespace personalizado
