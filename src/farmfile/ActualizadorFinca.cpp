/*
 * Brings a farm database to the structure of a template database and adds the template rows it
 * lacks. Actualizar opens the farm for itself alone, makes a checked backup, attaches the template
 * as a second schema and lets Corrida run its steps inside one transaction. Corrida cleans the
 * data, then levels tables, indexes and views in that order, since each relies on the one before.
 * It keeps, per table, the rows counted at the start, those set aside and those inserted, and
 * Verificar balances them at the end. A failure comes back in Resultado with the step it happened
 * in.
 */
#include "ActualizadorFinca.h"
#include "records/CIdentificacion.h"
#include "records/CAnimal.h"
#include "records/CParto.h"

#include "core/CatalogoAjustes.h"
#include "core/CParametrosVarios.h"
#include "core/EscritorTabla.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/FileMode.h"
#include "core/db/SchemaObjects.h"


#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

using ConnPtr = std::shared_ptr<db::Connection>;

// The schema name the template is attached under. AdjuntarPlantilla and the DETACH in Actualizar
// write the same word out in their SQL, so the three must change together.
const QString kPlantilla = QStringLiteral("plantilla");
const QString kReporte = QStringLiteral("ReporteActualizador");
const QString kEliminados = QStringLiteral("EliminadosActualizador");
const QString kCentralizacion = QStringLiteral("DatosCentralizacion");

// Tables whose row counts the run itself changes (its report, tombstones,
// bookkeeping rows); the other tables must end with before - set aside +
// inserted rows.
const QStringList kTablasDeLaCorrida = {kReporte, kEliminados, QStringLiteral("RegistroEliminado"),
                                        QStringLiteral("DatosCentralizacion"), QStringLiteral("VeskObjetos"),
                                        QStringLiteral("VeskRelaciones")};

QString q(const QString& nombre) { return db::quoteIdentifier(nombre); }

// One column as its table declares it, in a form that can be compared between farm and template
// and written back as SQL.
struct Columna {
    QString nombre;
    QString tipo;
    QString colacion;
    QString porDefecto;  // SQL text; empty when none
    bool tienePorDefecto = false;
    bool noNulo = false;
    // Place in the primary key counted from 1, or 0 for a column outside it.
    int pk = 0;

    // GUID and stamp defaults are expressions: SQLite cannot add such a
    // column to a table that has rows.
    bool defectoEsExpresion() const
    {
        // Matches a plain value, with or without brackets: NULL, a number, a quoted text or one of
        // the CURRENT words. So 0 and 'abc' are plain, while a call such as
        // lower(hex(randomblob(16))) counts as an expression.
        static const QRegularExpression literal(
            QStringLiteral("^\\(?\\s*(NULL|[-+]?[0-9.]+|'([^']|'')*'|CURRENT_TIME|CURRENT_DATE|CURRENT_TIMESTAMP)\\s*\\)?$"),
            QRegularExpression::CaseInsensitiveOption);
        return tienePorDefecto && !literal.match(porDefecto.trimmed()).hasMatch();
    }
    // The default as SQL that stands anywhere (an expression in brackets).
    QString defectoSql() const { return defectoEsExpresion() ? u'(' + porDefecto + u')' : porDefecto; }
    // Names are compared with their capitals and defaults letter by letter, but types and
    // collations without regard to case. INTEGER and integer are the same declaration; a default
    // of 0 and one of 0.0 are not, and lead to a rebuild.
    bool mismaDeclaracion(const Columna& o) const
    {
        return nombre == o.nombre && tipo.compare(o.tipo, Qt::CaseInsensitive) == 0
            && colacion.compare(o.colacion, Qt::CaseInsensitive) == 0 && porDefecto == o.porDefecto
            && tienePorDefecto == o.tienePorDefecto && noNulo == o.noNulo && pk == o.pk;
    }
    // With constraints this is the full declaration. Without them NOT NULL and expression defaults
    // are left out, for a farm column carried over into a rebuilt table: "Peso" REAL NOT NULL
    // DEFAULT 0 becomes "Peso" REAL DEFAULT 0. The primary key is not part of the text in either
    // form.
    QString definicion(bool conRestricciones) const
    {
        QString d = q(nombre);
        if (!tipo.isEmpty())
            d += u' ' + tipo;
        // BINARY is SQLite's own default collation, so naming it would add nothing.
        if (!colacion.isEmpty() && colacion.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) != 0)
            d += QStringLiteral(" COLLATE ") + colacion;
        if (conRestricciones && noNulo)
            d += QStringLiteral(" NOT NULL");
        if (tienePorDefecto && (conRestricciones || !defectoEsExpresion()))
            d += QStringLiteral(" DEFAULT ") + defectoSql();
        return d;
    }
};

// Lists the columns in table order; a table that does not exist gives an empty list, not an error.
// table_info does not tell the collation, so that is asked for column by column.
QList<Columna> columnas(db::Connection& c, const QString& esquema, const QString& tabla)
{
    QList<Columna> r;
    auto st = c.prepare(QStringLiteral("PRAGMA %1.table_info(%2)").arg(esquema, q(tabla)));
    while (st.next()) {
        Columna col;
        col.nombre = st.value(1).toString();
        col.tipo = st.value(2).toString();
        col.noNulo = st.value(3).toInt() != 0;
        // Kept apart from the text: a column without a default and one with an empty text for it
        // would otherwise look alike.
        col.tienePorDefecto = !st.value(4).isNull();
        col.porDefecto = st.value(4).toString();
        col.pk = st.value(5).toInt();
        if (const auto info = c.columnInfo(tabla, col.nombre, esquema))
            col.colacion = info->collation;
        r.append(col);
    }
    return r;
}

// The pointer leads into the list passed in and is good only while that list lives unchanged. The
// search ignores case unless told otherwise; callers ask for exact case when a difference in
// capitals alone must count.
const Columna* buscar(const QList<Columna>& cols, const QString& nombre, Qt::CaseSensitivity cs = Qt::CaseInsensitive)
{
    for (const Columna& c : cols)
        if (c.nombre.compare(nombre, cs) == 0)
            return &c;
    return nullptr;
}

// One table, index or view as sqlite_master holds it. For an index, tabla is the table it belongs
// to.
struct Objeto {
    QString nombre;
    QString tabla;
    QString sql;
};

// Entries without SQL text are the indexes SQLite makes by itself for keys and UNIQUE columns;
// they come with their table and are left out. The underscore is escaped because LIKE would take
// it for any character. The order is that of the catalogue's rows.
QList<Objeto> objetos(db::Connection& c, const QString& esquema, const QString& tipo)
{
    QList<Objeto> r;
    auto st = c.prepare(QStringLiteral("SELECT name, tbl_name, sql FROM %1.sqlite_master WHERE type = ? "
                                       "AND sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")
                            .arg(esquema));
    st.bind(1, tipo);
    while (st.next())
        r.append({st.value(0).toString(), st.value(1).toString(), st.value(2).toString()});
    return r;
}

std::optional<Objeto> buscarObjeto(const QList<Objeto>& lista, const QString& nombre)
{
    for (const Objeto& o : lista)
        if (o.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return o;
    return std::nullopt;
}

// SQL texts compared without regard to spacing.
QString normalizar(const QString& sql) { return sql.simplified(); }

// Where a view's name stands in its CREATE text: what follows it is the
// view's own text, the same whatever capitals the name carries.
struct NombreVista {
    // Stays at -1 when the text is not recognised as a CREATE VIEW.
    qsizetype inicio = -1;
    qsizetype largo = 0;
};

// Finds the name with its optional schema prefix, in any of SQLite's quoting styles. For CREATE
// VIEW [Vacas] AS SELECT 1 the name starts at 12 and is 7 long, brackets included, and cuerpoVista
// gives what follows it.
NombreVista nombreVista(const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*CREATE\s+(?:TEMP(?:ORARY)?\s+)?VIEW\s+(?:IF\s+NOT\s+EXISTS\s+)?)"
                       R"(((?:(?:"(?:[^"]|"")*"|\[[^\]]*\]|`(?:[^`]|``)*`|[^\s(."\[`]+)\s*\.\s*)?)"
                       R"((?:"(?:[^"]|"")*"|\[[^\]]*\]|`(?:[^`]|``)*`|[^\s(."\[`]+)))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    if (!m.hasMatch())
        return {};
    return {m.capturedStart(1), m.capturedLength(1)};
}

// A text whose name cannot be found comes back whole, so a comparison then covers everything
// rather than nothing.
QString cuerpoVista(const QString& sql)
{
    const NombreVista n = nombreVista(sql);
    return n.inicio < 0 ? sql : sql.mid(n.inicio + n.largo);
}

// True for IDAnimal and idPosicion, but also for Identificacion, which only begins with the same
// two letters; InsertarFilasPlantilla makes an exception for that one.
bool prefijoId(const QString& nombre) { return nombre.left(2).compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0; }

// Tables levelled with their rows kept and matched by one key column.
const QHash<QString, QString>& tablasNivelar()
{
    // The names are looked up with exact case, in the template's spelling. Matching by a name
    // column means that a template row is not added when the farm already has that text under
    // another id; with IDAnimal it is added only for an animal that has no row there at all.
    static const QHash<QString, QString> t = {
        {"Abortos", "IDAnimal"}, {"Aforos", "IDPotrero"}, {"Animales", "IDAnimal"},
        {"CaloresServicios", "IDAnimal"}, {"Categorias", "IDCategoria"}, {"CategoriasActividad", "IDCategoria"},
        {"CondicionCorporal", "IDAnimal"}, {"ControlLechero", "IDAnimal"}, {"ControlMastitis", "IDAnimal"},
        {"Curativa", "IDAnimal"}, {"DatosEmail", "Control"}, {"DatosFinca", "Control"},
        {"DatosFincaAdicionales", "CodParametro"}, {"DatosFincaEquipos", "Nombre"},
        {"DatosFincaTopografia", "Nombre"}, {"DatosFincaUsos", "Nombre"}, {"Destetes", "IDAnimal"},
        {"Economia", "IDTransaccion"}, {"EntradaAnimales", "IDEntradaAnimales"}, {"EntradasKardex", "IDEntrada"},
        {"EntradasSemen", "IDEntrada"}, {"Evento", "IDEvento"}, {"Fertilidad", "IDAnimal"}, {"Grupos", "IDGrupo"},
        {"GruposPersonalizado", "Listado"}, {"Identificacion", "IDIdentificacion"},
        {"InventarioKardex", "IDInventarioKardex"}, {"InventarioSemen", "IDInventarioSemen"},
        {"Labores", "IDPotrero"}, {"Lana", "IDAnimal"}, {"ListaActividades", "Descripcion"},
        {"ListaDestino", "Descripcion"}, {"ListaDiagnosticos", "Descripcion"}, {"ListaElementos", "Descripcion"},
        {"ListaEmpleados", "Nombre"}, {"ListaGrupo", "Descripcion"}, {"ListaLabores", "Descripcion"},
        {"ListaMotivosSalida", "NombreMotivo"}, {"ListaOrigen", "Descripcion"},
        {"ListaPreventiva", "DescripcionTratamiento"}, {"ListaSemen", "IDElemento"}, {"Lluvias", "Fecha"},
        {"MedicionUltrasonido", "IDAnimal"}, {"MensajesEmail", "idMensajeTexto"}, {"Palpaciones", "IDAnimal"},
        {"ParamAnalisisAutomatico", "IDParamAnalisisAutomatico"}, {"ParametrosVarios", "Nombre"},
        {"ParamPreventiva", "IDTratamiento"}, {"ParamSup", "DiasPostParto1"}, {"ParamValor", "Fecha"},
        {"Partos", "IDAnimal"}, {"Pastoreo", "IDAnimal"}, {"Pesajes", "IDAnimal"}, {"PEscrotal", "IDAnimal"},
        {"PosicionTatuaje", "idPosicion"}, {"Potreros", "IDPotrero"}, {"Prefijo", "idRaza"},
        {"PreventivaAplicada", "IDAnimal"}, {"RazaAnimales", "IDAnimal"}, {"RegistroITH", "IDRegistroITH"},
        {"SalidaAnimales", "IDSalidaAnimales"}, {"SalidasKardex", "IDSalida"}, {"SalidasSemen", "IDSalida"},
        {"Secado", "IDAnimal"}, {"TipoIdentificacion", "IDTipoIdentificacion"},
        {"TransferenciaEmbriones", "IDAnimal"}, {"Trazabilidad", "IDAnimal"}, {"Razas", "Nombre"},
        {"Proveedores", "GuidProveedores"}, {"PersonalizadoDetalle", "GuidPersonalizadoDetalle"},
        {"ListaMotivosSalidaKardex", "GuidListaMotivosSalidaKardex"},
        {"ListaMotivosCompraKardex", "GuidListaMotivosCompraKardex"}, {"ListaCuentasKardex", "GuidListaCuentasKardex"},
    };
    return t;
}

// Tables without a key whose rows are the farm's own figures, kept by their
// owner: the one row of the listings' dates, the multi-farm names with the
// farm's values. A template row there is no row the farm lacks.
const QSet<QString>& tablasSinClavePropias()
{
    static const QSet<QString> t = {QStringLiteral("FechasListados"), QStringLiteral("MultifincaUltimo")};
    return t;
}

// Catalogue tables: template rows matched by their key columns.
const QHash<QString, QStringList>& tablasCatalogo()
{
    // A row counts as present only when all its key columns match: in ProductividadFactores the
    // same IDIndicador with another NomFactor is a new row. Unlike the levelled tables, rows
    // inserted here keep the template's ids.
    static const QHash<QString, QStringList> t = {
        {"Departamentos", {"IDDepartamento"}}, {"ListaConceptos", {"IDConcepto"}},
        {"ListaExplotacion", {"IDListaExplotacion"}}, {"ListaMotivosEntrada", {"IDMotivoEntrada"}},
        {"ListaObsParto", {"IDObservacion"}}, {"ListaPartes", {"IDParte"}}, {"ListaPastoreo", {"IDPastoreo"}},
        {"ListaTipoParto", {"IDTipoParto"}}, {"ListaTipos", {"IDTipo"}}, {"ListaUnidad", {"IDUnidad"}},
        {"Municipios", {"IDMunicipio"}}, {"Paises", {"IDPais"}}, {"ProductividadFactores", {"IDIndicador", "NomFactor"}},
        {"ProductividadIndicadores", {"IDIndicador"}}, {"TipoConcepcion", {"idTipoConcepcion"}},
        {"TipoDestete", {"idTipoDestete"}}, {"ListaIndicador", {"CodigoIndicador"}},
        {"CampoPersonalizado", {"Nombre", "Tipo", "Consulta", "Activo"}}, {"ChartTema", {"Nombre"}},
        {"Color", {"Color", "Nombre"}},
    };
    return t;
}

// One run over an open farm with the template attached. It opens no transaction itself: the caller
// must hold one around ejecutar, since the steps leave the file half changed between them.
class Corrida {
public:
    Corrida(ConnPtr c, ActualizadorFinca::Resultado& r, std::function<void(const QString&)> sonda)
        : m_c(std::move(c)), m_r(r), m_sonda(std::move(sonda))
    {
    }

    // The name is stored before the probe is called, so if the probe throws, the result already
    // names the step that was stopped.
    void paso(const QString& nombre)
    {
        m_r.paso = nombre;
        if (m_sonda)
            m_sonda(nombre);
    }

    // The order matters. Leftover tables and bad rows go before the tables are compared, and
    // renamed fields get their new column before it too. Indexes follow the tables because a
    // rebuild drops them, and views come once the tables stand. The check is last, after every
    // step that adds rows.
    void ejecutar(int versionPlantilla)
    {
        db::Connection& c = *m_c;
        // Counted before the first deletion, as Verificar starts its sum from these figures.
        contarAntes();
        paso(QStringLiteral("Borrar reporte anterior"));
        BorrarReporteAnterior();
        paso(QStringLiteral("Eliminar tablas de respaldo"));
        EliminarTablasBackup();
        paso(QStringLiteral("Eliminar datos inconsistentes"));
        EliminarDatosInconsistentes();
        paso(QStringLiteral("Cambiar nombres de campo"));
        CambiarNombresCampo();
        paso(QStringLiteral("Comparar tablas"));
        CompararTablas();
        paso(QStringLiteral("Igualar índices"));
        IgualarIndices();
        paso(QStringLiteral("Igualar relaciones"));
        IgualarRelaciones();
        paso(QStringLiteral("Igualar consultas"));
        IgualarConsultas();
        paso(QStringLiteral("Registrar número de versión"));
        // Takes what follows the last dot of the version: 3.2.145 gives 145.
        CParametrosVarios::Escribir(c, ajustes::finca::ConstruccionBase,
                                    QCoreApplication::applicationVersion().section(u'.', -1));
        paso(QStringLiteral("Actualizar identificación"));
        ActualizarIdentificacion();
        paso(QStringLiteral("Actualizar modificado"));
        ActualizarModificado();
        QString error;
        if (!db::stampSchemaObjects(c, &error))
            throw db::Error(db::err::kEngine, error);
        c.executeScript(QStringLiteral("PRAGMA main.user_version = %1").arg(versionPlantilla));
        paso(QStringLiteral("Verificación"));
        Verificar();
    }

private:
    db::Connection& c() { return *m_c; }

    // Adds up the report by kind, under keys such as "Campo / Agregado".
    void accion(const QString& tipo, const QString& accion, int n = 1)
    {
        m_r.acciones[tipo + QStringLiteral(" / ") + accion] += n;
    }

    // Writes one row of the report and counts it in the result. The element's text is cut to 100
    // characters, which matters for inserted rows, where it lists the values. Returns the id of
    // the report row.
    qint64 RegistrarDiferencia(const QString& tabla, const QString& tipo, const QString& elemento,
                               const QString& acc, qint64 registros)
    {
        c().execute(QStringLiteral("INSERT INTO ReporteActualizador (NombreTabla, TipoElemento, NombreElemento, "
                                   "Accion, NumeroRegistros) VALUES (?, ?, ?, ?, ?)"),
                    {tabla, tipo, elemento.left(100), acc, registros});
        accion(tipo, acc);
        return c().lastInsertRowId();
    }

    // Read from the catalogue at each call, because the run itself drops, renames and creates
    // tables. The list is complete before it is returned, so callers may change tables while they
    // walk through it.
    QStringList tablasFinca()
    {
        QStringList r;
        auto st = c().prepare(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
        while (st.next())
            r.append(st.value(0).toString());
        return r;
    }
    // Gives the farm's own spelling of the name, or an empty text when it has no such table. Most
    // steps ask here first, as an older file may lack the table.
    QString tablaFinca(const QString& nombre)
    {
        for (const QString& t : tablasFinca())
            if (t.compare(nombre, Qt::CaseInsensitive) == 0)
                return t;
        return {};
    }
    qint64 contar(const QString& tabla) { return c().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(q(tabla))).toLongLong(); }

    // Tables beginning with _bkp are passed over because a later step drops them. The keys are in
    // lower case so that farm and template spellings meet.
    void contarAntes()
    {
        for (const QString& t : tablasFinca())
            if (!t.startsWith(QLatin1String("_bkp")))
                m_antes[t.toLower()] = contar(t);
    }

    // ---- Setting rows aside -------------------------------------------------

    // Deletes the rows of `tabla` that match `donde` through the table
    // writer, which leaves their tombstones; the rows are not copied and the
    // report gets no row for them. Returns the rows deleted.
    qint64 Apartar(const QString& tabla, const QString& donde, const QVariantList& params = {})
    {
        // The number deleted is kept per table: Verificar takes it off the count made at the
        // start, so a step that deleted rows by another way would make that check fail.
        const qint64 n = EscritorTabla::Borrar(c(), tabla, donde, params);
        m_apartados[tabla.toLower()] += n;
        m_r.apartados += int(n);
        return n;
    }

    // Rows of a group past the first in `orden` (descending = kept first).
    void ApartarDuplicados(const QString& tabla, const QStringList& grupo, const QStringList& orden)
    {
        // A table or group column the file does not have means there is nothing to compare, and
        // the method ends without a change.
        const QString t = tablaFinca(tabla);
        if (t.isEmpty())
            return;
        const QList<Columna> cols = columnas(c(), QStringLiteral("main"), t);
        for (const QString& g : grupo)
            if (!buscar(cols, g))
                return;
        // Keep the latest row by `orden` (rowid last); the others go. Only
        // the rows of real duplicates are compared, in a scratch table with
        // its own index: an older file may come without the indexes a
        // comparison over the whole table would need.
        QStringList columnasGrupo, uneGrupo, mismoGrupo, ka, kb, copia;
        // These lists are pieces of the SQL below: the grouped columns, the join to the repeated
        // groups, the match between two rows of a group and the columns copied. Rows with NULL in
        // a group column never satisfy the equals sign and so are not taken for duplicates.
        for (const QString& g : grupo) {
            columnasGrupo << q(g);
            uneGrupo << QStringLiteral("d.%1 = a.%1").arg(q(g));
            mismoGrupo << QStringLiteral("y.%1 = x.%1").arg(q(g));
            copia << QStringLiteral("a.%1").arg(q(g));
        }
        // Order columns the file lacks are skipped. NULL becomes an empty text, since a comparison
        // with NULL is neither true nor false and would keep both rows; an empty stamp thus ranks
        // below any written one. The rowid added last makes all rows differ, so exactly one of
        // each group stays.
        int k = 0;
        for (const QString& o : orden)
            if (buscar(cols, o)) {
                copia << QStringLiteral("ifnull(a.%1, '') AS k%2").arg(q(o)).arg(k);
                ka << QStringLiteral("x.k%1").arg(k);
                kb << QStringLiteral("y.k%1").arg(k);
                ++k;
            }
        ka << QStringLiteral("x.r");
        kb << QStringLiteral("y.r");
        // Dropped first because a scratch table left on this connection would make the CREATE
        // fail.
        c().execute(QStringLiteral("DROP TABLE IF EXISTS temp.ActualizadorDuplicados"));
        c().execute(QStringLiteral("CREATE TEMP TABLE ActualizadorDuplicados AS SELECT a.rowid AS r, %2 FROM %1 a "
                                   "JOIN (SELECT %3 FROM %1 GROUP BY %3 HAVING COUNT(*) > 1) d ON %4")
                        .arg(q(t), copia.join(u','), columnasGrupo.join(u','), uneGrupo.join(QStringLiteral(" AND "))));
        c().execute(QStringLiteral("CREATE INDEX temp.ix_ActualizadorDuplicados ON ActualizadorDuplicados (%1)")
                        .arg(columnasGrupo.join(u',')));
        // A row goes when another of its group has a greater tuple, compared from left to right.
        // With rowid 5 stamped 2001 and rowid 3 stamped 2002, row 5 goes; with equal stamps row 3
        // goes, as the higher rowid wins.
        const QString donde =
            QStringLiteral("rowid IN (SELECT x.r FROM temp.ActualizadorDuplicados x WHERE EXISTS (SELECT 1 FROM "
                           "temp.ActualizadorDuplicados y WHERE %1 AND (%2) > (%3)))")
                .arg(mismoGrupo.join(QStringLiteral(" AND ")), kb.join(u','), ka.join(u','));
        Apartar(t, donde);
        c().execute(QStringLiteral("DROP TABLE temp.ActualizadorDuplicados"));
    }

    // ---- Steps ---------------------------------------------------------------

    void BorrarReporteAnterior()
    {
        // Created when missing and then emptied, before any step writes to it, so the report tells
        // of this run alone. As this is part of the transaction, a run that is not committed
        // leaves the earlier report in place.
        c().executeScript(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS ReporteActualizador (IDReporteActualizador INTEGER PRIMARY KEY AUTOINCREMENT, "
            "NombreTabla TEXT COLLATE NOCASE_ES, TipoElemento TEXT COLLATE NOCASE_ES, NombreElemento TEXT COLLATE NOCASE_ES, "
            "Accion TEXT COLLATE NOCASE_ES, NumeroRegistros INTEGER);"
            "CREATE TABLE IF NOT EXISTS EliminadosActualizador (IDReporteActualizador INTEGER, Registro TEXT);"
            "DELETE FROM ReporteActualizador; DELETE FROM EliminadosActualizador;"));
    }

    void EliminarTablasBackup()
    {
        // NivelarTabla gives the same prefix to the table it sets aside, so one left over with
        // that name would stand in the way of its rename.
        for (const QString& t : tablasFinca()) {
            if (!t.startsWith(QLatin1String("_bkp")))  // exact case
                continue;
            c().execute(QStringLiteral("DROP TABLE %1").arg(q(t)));
            RegistrarDiferencia(t, QStringLiteral("Tabla Backup"), QStringLiteral("Tabla"), QStringLiteral("Eliminada"), 0);
        }
    }

    // True only when the table exists with all the columns named. The steps ask this before SQL
    // that names them, which would fail on an older file.
    bool tiene(const QString& tabla, const QStringList& cols)
    {
        const QString t = tablaFinca(tabla);
        if (t.isEmpty())
            return false;
        const QList<Columna> cs = columnas(c(), QStringLiteral("main"), t);
        for (const QString& col : cols)
            if (!buscar(cs, col))
                return false;
        return true;
    }

    // Removes rows the later steps could not level or that stand for no animal. Each part first
    // asks whether its table and columns exist. The rows of animal 0 go before the duplicates are
    // compared, so they do not form a group of their own.
    void EliminarDatosInconsistentes()
    {
        for (const char* t : {"Animales", "Partos", "Pastoreo"})
            if (tiene(t, {"IDAnimal"}))
                Apartar(tablaFinca(t), QStringLiteral("IDAnimal = 0"));
        // Comes after the rows of animal 0 are gone from Animales, so what pointed to them is seen
        // as orphaned as well.
        if (tiene("Pastoreo", {"IDAnimal"}) && tiene("Animales", {"IDAnimal"}))
            Apartar(tablaFinca("Pastoreo"),
                    QStringLiteral("NOT EXISTS (SELECT 1 FROM Animales b WHERE b.IDAnimal = Pastoreo.IDAnimal)"));
        for (const char* t : {"EntradaAnimales", "SalidaAnimales"})
            if (tiene(t, {"IDAnimal"}))
                Apartar(tablaFinca(t), QStringLiteral("IDAnimal = 0"));
        if (tiene("Partos", {"IDParto", "Fecha"}))
            CParto::QuitarFechaPartoCero(c());
        // One row stays per animal and birth number, and below one per animal for entries, exits
        // and identification. The most recently changed row is kept; entries and exits with equal
        // stamps are told apart by the higher id.
        ApartarDuplicados(QStringLiteral("Partos"), {QStringLiteral("IDAnimal"), QStringLiteral("IDParto")},
                          {QStringLiteral("Modificado")});
        ApartarDuplicados(QStringLiteral("EntradaAnimales"), {QStringLiteral("IDAnimal")},
                          {QStringLiteral("Modificado"), QStringLiteral("IDEntradaAnimales")});
        ApartarDuplicados(QStringLiteral("SalidaAnimales"), {QStringLiteral("IDAnimal")},
                          {QStringLiteral("Modificado"), QStringLiteral("IDSalidaAnimales")});
        // No stamp is used here: the row with the highest IDIdentificacion stays.
        ApartarDuplicados(QStringLiteral("Identificacion"), {QStringLiteral("IDAnimal")},
                          {QStringLiteral("IDIdentificacion")});
        // The row of paddock 0 is set active when it is found inactive; -1 is the stored form of
        // true.
        if (tiene("Potreros", {"IDPotrero", "Activo"}))
            EscritorTabla::Actualizar(c(), QStringLiteral("Potreros"), {{QStringLiteral("Activo"), -1}},
                                      QStringLiteral("IDPotrero = 0 AND Activo = 0"), {});
        // Older files hold Null for "no parent" and "no entry reason", which
        // loading the animal reports as a failed step.
        if (tiene("Animales", {"IDAnimal"}))
            CAnimal::CeroEnVezDeNulo(c());
    }

    void CambiarNombresCampo()
    {
        // Older files kept the supplies entry's unit value in ValorUnitario;
        // one that has Valor was converted before and is left as it is. The
        // column takes the template's declaration, so the comparison that
        // follows finds it in place; the old column goes when the comparison
        // rebuilds the table (the engine drops no column in place).
        if (!tiene("EntradasKardex", {"ValorUnitario"}) || tiene("EntradasKardex", {"Valor"}))
            return;
        // The pointer is null when the template has no such column; a plain declaration is then
        // used so that the values are still carried over.
        const QList<Columna> cp = columnas(c(), kPlantilla, QStringLiteral("EntradasKardex"));
        const Columna* valor = buscar(cp, QStringLiteral("Valor"));
        c().execute(QStringLiteral("ALTER TABLE EntradasKardex ADD COLUMN %1")
                        .arg(valor ? valor->definicion(true) : QStringLiteral("Valor CURRENCY")));
        c().execute(QStringLiteral("UPDATE EntradasKardex SET Valor = ValorUnitario"));
        // Makes CompararTablas rebuild this table and NivelarTabla leave the column out of the
        // copy. The values are already in Valor by then.
        m_quitar[QStringLiteral("entradaskardex")] << QStringLiteral("ValorUnitario");
    }

    // Walks through the template's tables, so a table only the farm has is left as it is. A
    // missing table is created with its rows. For the others the differing columns decide between
    // adding in place, which is cheap, and a full rebuild, and the template's rows follow once the
    // columns are there.
    void CompararTablas()
    {
        const QList<Objeto> tablas = objetos(c(), kPlantilla, QStringLiteral("table"));
        for (const Objeto& t : tablas) {
            const QString farm = tablaFinca(t.nombre);
            if (farm.isEmpty()) {
                AgregarTabla(t);
                continue;
            }
            const QList<Columna> cp = columnas(c(), kPlantilla, t.nombre);
            const QList<Columna> cf = columnas(c(), QStringLiteral("main"), farm);
            // A column marked for removal forces the rebuild even when everything else agrees.
            bool reconstruir = false;
            for (const QString& col : m_quitar.value(farm.toLower()))
                reconstruir |= buscar(cf, col) != nullptr;
            QList<const Columna*> agregar;
            const qint64 filas = contar(farm);
            for (const Columna& col : cp) {
                // Searched with exact case: a column that differs from the template only in
                // capitals is taken as not found.
                const Columna* f = buscar(cf, col.nombre, Qt::CaseSensitive);
                if (!f) {
                    RegistrarDiferencia(t.nombre, QStringLiteral("Campo"), col.nombre, QStringLiteral("Agregado"), filas);
                    // These cannot be added in place: a name the table already has in other
                    // capitals, since SQLite ignores case there, a key column, a default that is
                    // an expression, or a required value without a default for the rows that
                    // exist. A single one of them sends the whole table to the rebuild.
                    if (buscar(cf, col.nombre) || col.pk || col.defectoEsExpresion() || (col.noNulo && !col.tienePorDefecto))
                        reconstruir = true;
                    else
                        agregar << &col;
                } else if (!f->mismaDeclaracion(col)) {
                    RegistrarDiferencia(t.nombre, QStringLiteral("Campo"), col.nombre, QStringLiteral("Modificado"), filas);
                    reconstruir = true;
                }
            }
            // A rebuild brings in the missing columns too, so the list of additions is used only
            // when there is none. Its pointers lead into cp, which lives until the end of this
            // pass.
            if (reconstruir)
                NivelarTabla(t, farm, cp, cf);
            else
                for (const Columna* col : agregar)
                    c().execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(q(farm), col->definicion(true)));
            // Rows come after the columns, since they are written with all the template's fields.
            // The GUIDs are aligned last; rows just inserted with the template's GUID are then
            // already equal and are not touched.
            InsertarFilasPlantilla(t.nombre, cp);
            AlinearGuidsSembrados(t.nombre, cp);
        }
    }

    // The stored CREATE text names no schema, so the table is made in the farm's main schema. The
    // template's rows are copied whole, ids, GUIDs and stamps included, with no matching needed in
    // an empty table.
    void AgregarTabla(const Objeto& t)
    {
        c().executeScript(t.sql);
        const QList<Columna> cp = columnas(c(), kPlantilla, t.nombre);
        QStringList lista;
        for (const Columna& col : cp)
            lista << q(col.nombre);
        const qint64 n = c().execute(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1")
                                         .arg(q(t.nombre), lista.join(u','), kPlantilla));
        m_insertadas[t.nombre.toLower()] += n;
        RegistrarDiferencia(t.nombre, QStringLiteral("Tabla"), t.nombre, QStringLiteral("Agregada"), n);
        // A new table also needs its bookkeeping row for the synchronisation. Without it the run
        // stops, so no table is left that the synchronisation does not know.
        if (!db::isInternalTable(t.nombre) && !basFunciones::CrearRegistroCentralizacion(c(), t.nombre))
            throw db::Error(db::err::kEngine, QStringLiteral("No se pudo registrar la tabla %1 para la sincronización.").arg(t.nombre));
    }

    // The farm table rebuilt with the template's text: shared columns and the
    // farm's own columns copied in one statement, the counter mark carried.
    void NivelarTabla(const Objeto& t, const QString& farm, const QList<Columna>& cp, const QList<Columna>& cf)
    {
        // Rows the new declaration refuses (a value required by the template
        // and absent) are set aside first.
        QStringList nulos;
        // Only columns without a default are looked at; a NULL in a required column that has one
        // is replaced by the default while copying.
        for (const Columna& col : cp)
            if (col.noNulo && !col.tienePorDefecto && buscar(cf, col.nombre))
                nulos << QStringLiteral("%1 IS NULL").arg(q(buscar(cf, col.nombre)->nombre));
        if (!nulos.isEmpty())
            Apartar(farm, nulos.join(QStringLiteral(" OR ")));

        // SQLite makes sqlite_sequence only once a table with AUTOINCREMENT exists, so its
        // presence is asked first. The mark is read before the rename and the drop, which would
        // change or remove the row under the farm's name.
        QVariant secuencia;
        if (!c().scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).isNull())
            secuencia = c().scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {farm});

        // An index follows its table through a rename and keeps its name, which is unique in the
        // file. The template's indexes are made again by IgualarIndices; others on this table do
        // not come back.
        for (const Objeto& ix : objetos(c(), QStringLiteral("main"), QStringLiteral("index")))
            if (ix.tabla.compare(farm, Qt::CaseInsensitive) == 0)
                c().execute(QStringLiteral("DROP INDEX %1").arg(q(ix.nombre)));
        const QString bkp = QStringLiteral("_bkp") + t.nombre;
        // The old table steps aside so that the template's text can create the new one under the
        // proper name. Its rows stay there until they have been copied.
        c().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(farm), q(bkp)));
        c().executeScript(t.sql);
        QStringList destino, origen;
        // Pairs each template column with the farm's, ignoring case, so a column renamed only in
        // its capitals keeps its values. Columns the farm lacks are left out of the INSERT and get
        // their default.
        for (const Columna& col : cp) {
            const Columna* f = buscar(cf, col.nombre);
            if (!f)
                continue;
            destino << q(col.nombre);
            // A farm NULL in a column now declared NOT NULL DEFAULT 0 is copied as 0, where the
            // plain value would make the whole INSERT fail.
            origen << (col.noNulo && col.tienePorDefecto
                           ? QStringLiteral("ifnull(%1, %2)").arg(q(f->nombre), col.defectoSql())
                           : q(f->nombre));
        }
        const QStringList quitar = m_quitar.value(farm.toLower());
        // Columns only the farm has are added at the end and copied, without NOT NULL or an
        // expression default. The ones marked for removal are lost here on purpose, with their
        // values.
        for (const Columna& f : cf) {
            if (buscar(cp, f.nombre) || quitar.contains(f.nombre, Qt::CaseInsensitive))
                continue;
            c().execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(q(t.nombre), f.definicion(false)));
            destino << q(f.nombre);
            origen << q(f.nombre);
        }
        // With no column in common there is nothing to select, and an INSERT with an empty column
        // list would not parse.
        if (!destino.isEmpty())
            c().execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                            .arg(q(t.nombre), destino.join(u','), origen.join(u','), q(bkp)));
        c().execute(QStringLiteral("DROP TABLE %1").arg(q(bkp)));
        // Copying rows sets the mark to the highest id copied, which may be lower than before.
        // With a mark of 120 and 95 as the highest id left, restoring it makes the next id 121, so
        // ids of deleted rows are not given out again. An empty table has no mark yet, hence the
        // INSERT.
        if (!secuencia.isNull()) {
            if (c().execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"), {secuencia, t.nombre}) == 0)
                c().execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {t.nombre, secuencia});
        }
        if (farm != t.nombre) {
            m_antes[t.nombre.toLower()] = m_antes.value(farm.toLower());
        }
    }

    // A value of an inserted row as the report lists it: a text (dates are
    // stored as texts) between single quotes, a flag -1 or 0, a number as is.
    static QString comoTexto(const QVariant& v)
    {
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        if (v.typeId() == QMetaType::QString)
            return u'\'' + v.toString() + u'\'';
        return v.toString();
    }

    // The columns a template row is matched by in the farm: the key column of
    // a levelled table, a catalogue's key columns, else the primary key; a
    // table without any key, by its whole content (every column but the
    // GUIDs and stamps, which each file draws for itself). None when the
    // farm's table lacks one of them, or for a keyless table of the farm's
    // own figures.
    QStringList clavesPlantilla(const QString& tabla, const QList<Columna>& cp)
    {
        // The two named lists go before the primary key because ids may differ between farms: a
        // row is recognised by what identifies it there, such as its text, and not by its number.
        QStringList claves;
        if (tablasNivelar().contains(tabla)) {
            claves << tablasNivelar().value(tabla);
        } else if (tablasCatalogo().contains(tabla)) {
            claves = tablasCatalogo().value(tabla);
        } else {
            for (const Columna& col : cp)
                if (col.pk)
                    claves << col.nombre;
            if (claves.isEmpty() && !tablasSinClavePropias().contains(tabla))
                claves = contenido(cp);
        }
        const QList<Columna> cf = columnas(c(), QStringLiteral("main"), tabla);
        // Half a key would match unrelated rows, so one missing column gives an empty list. Both
        // callers take that as leaving the table alone.
        for (const QString& k : claves)
            if (!buscar(cf, k) || !buscar(cp, k))
                return {};
        return claves;
    }

    // A row's own content: its columns but those a file fills for itself.
    static QStringList contenido(const QList<Columna>& cp)
    {
        QStringList r;
        for (const Columna& col : cp)
            if (!col.defectoEsExpresion())
                r << col.nombre;
        return r;
    }

    // The template's seeded rows carry fixed GUIDs; an older farm file drew
    // its own at random. In a table never synchronised (no bookkeeping row:
    // the service knows none of its GUIDs), the seeded rows take the
    // template's, stamping nothing: a downloaded reference to them then
    // resolves by GUID in every farm. A seeded row is one matched as above
    // that also holds the template row's whole content: a row of the farm's
    // own under a seeded key keeps its GUID, or two farms' different rows
    // would share one.
    void AlinearGuidsSembrados(const QString& tabla, const QList<Columna>& cp)
    {
        if (db::isInternalTable(tabla) || tabla == kReporte || tabla == kEliminados || tablaFinca(kCentralizacion).isEmpty())
            return;
        QStringList guids;
        // A column is known as a GUID by its default, which draws random bytes. Tables without
        // such a column have nothing to align.
        for (const Columna& col : cp)
            if (col.porDefecto.contains(QLatin1String("randomblob(")))
                guids << col.nombre;
        if (guids.isEmpty())
            return;
        if (!c().scalar(QStringLiteral("SELECT 1 FROM main.%1 WHERE NombreTabla = ?").arg(q(kCentralizacion)), {tabla}).isNull())
            return;
        const QStringList claves = clavesPlantilla(tabla, cp);
        if (claves.isEmpty())
            return;
        const QList<Columna> cf = columnas(c(), QStringLiteral("main"), tabla);
        QStringList condicion;
        // Both sides are compared as text, so a 5 stored as a number equals one stored as text,
        // and with IS, so two NULLs count as equal. The farm's row is named by its table, as the
        // UPDATE below gives it no alias.
        for (const QString& k : claves)
            condicion << QStringLiteral("CAST(p.%1 AS TEXT) IS CAST(%2.%1 AS TEXT)").arg(q(k), q(tabla));
        // The remaining content must agree too. Take a seeded row 3 "Venta" that the farm has
        // changed to "Subasta": it matches by id but not by text, so it keeps its own GUID.
        for (const QString& k : contenido(cp))
            if (!claves.contains(k) && buscar(cf, k, Qt::CaseSensitive))
                condicion << QStringLiteral("CAST(p.%1 AS TEXT) IS CAST(%2.%1 AS TEXT)").arg(q(k), q(tabla));
        for (const QString& g : guids) {
            if (!buscar(cf, g, Qt::CaseSensitive))
                continue;
            const QString donde = condicion.join(QStringLiteral(" AND "));
            // Touches only rows whose GUID differs from a template GUID that is not NULL. It is a
            // plain UPDATE and not a call to the table writer, so the stamps stay as they were.
            c().execute(QStringLiteral("UPDATE main.%1 SET %2 = (SELECT p.%2 FROM %3.%1 p WHERE %4) "
                                       "WHERE EXISTS (SELECT 1 FROM %3.%1 p WHERE %4 AND p.%2 IS NOT NULL AND p.%2 IS NOT %1.%2)")
                            .arg(q(tabla), q(g), kPlantilla, donde));
        }
    }

    // A template row's GUID a new farm row may take: no row of the farm
    // holds it, and no tombstone says the farm deleted it.
    bool guidLibre(const QString& tabla, const QString& columna, const QVariant& guid)
    {
        if (!c().scalar(QStringLiteral("SELECT 1 FROM main.%1 WHERE %2 = ?").arg(q(tabla), q(columna)), {guid}).isNull())
            return false;
        // A file without the table of tombstones has recorded no deletions, so there the first
        // test alone decides.
        return tablaFinca(QStringLiteral("RegistroEliminado")).isEmpty()
            || c().scalar(QStringLiteral("SELECT 1 FROM main.RegistroEliminado WHERE GuidRegistro = ?"), {guid}).isNull();
    }

    // Template rows the farm lacks: by key column (levelled tables), by key
    // columns (catalogues), else by primary key. A new row takes the
    // template's GUID, the same in every farm file, unless the farm already
    // uses it; stamps are the farm's own (the table writer gives them).
    void InsertarFilasPlantilla(const QString& tabla, const QList<Columna>& cp)
    {
        // The relations are replaced as a whole, not matched row by row. SELECT * relies on both
        // tables having the same columns in the same order. Verificar leaves this table out of its
        // row count.
        if (tabla == QLatin1String(db::kRelationsTable)) {
            c().execute(QStringLiteral("DELETE FROM main.%1").arg(q(tabla)));
            c().execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%1").arg(q(tabla), kPlantilla));
            return;
        }
        if (db::isInternalTable(tabla) || tabla == kReporte || tabla == kEliminados)
            return;
        // Decides below whether a new row brings its ids along.
        const bool nivelar = tablasNivelar().contains(tabla);
        const QStringList claves = clavesPlantilla(tabla, cp);
        if (claves.isEmpty())
            return;
        QStringList condicion;
        // Compared as text and with IS, as in AlinearGuidsSembrados, so differences in storage
        // type or NULL keys do not make a row look missing.
        for (const QString& k : claves)
            condicion << QStringLiteral("CAST(f.%1 AS TEXT) IS CAST(p.%1 AS TEXT)").arg(q(k));
        QStringList lista;
        for (const Columna& col : cp)
            lista << QStringLiteral("p.%1").arg(q(col.nombre));
        // All missing rows are read into memory before the first insert, because the query looks
        // at the same farm table that the inserts change.
        auto st = c().prepare(QStringLiteral("SELECT %1 FROM %2.%3 p WHERE NOT EXISTS (SELECT 1 FROM main.%3 f WHERE %4)")
                                  .arg(lista.join(u','), kPlantilla, q(tabla), condicion.join(QStringLiteral(" AND "))));
        QList<QVariantList> filas;
        while (st.next()) {
            QVariantList fila;
            for (int i = 0; i < cp.size(); ++i)
                fila << st.value(i);
            filas << fila;
        }
        // Lets go of the query before the table is written to.
        st = db::Statement{};
        for (const QVariantList& fila : filas) {
            EscritorTabla::Valores valores;
            QStringList texto;
            for (int i = 0; i < cp.size(); ++i) {
                const Columna& col = cp[i];
                // A column left out gets whatever the farm's table or its writer gives it, which a
                // written NULL would prevent.
                if (fila[i].isNull())
                    continue;
                // Among the columns with an expression as default only a free GUID is taken over.
                // The others, such as stamps, are left for the farm to fill.
                if (col.defectoEsExpresion()) {
                    if (col.porDefecto.contains(QLatin1String("randomblob(")) && guidLibre(tabla, col.nombre, fila[i]))
                        valores.emplace_back(col.nombre, fila[i]);
                    continue;
                }
                // In a levelled table the template's number may already belong to another row of
                // the farm, so columns beginning with ID are left out and the farm gives its own:
                // destination 7 of the template may arrive as 23. Identificacion is no id despite
                // its first letters, and CategoriasActividad keeps its ids.
                if (nivelar && prefijoId(col.nombre) && col.nombre.compare(QLatin1String("IDENTIFICACION"), Qt::CaseInsensitive) != 0
                    && tabla != QLatin1String("CategoriasActividad"))
                    continue;
                valores.emplace_back(col.nombre, fila[i]);
                texto << comoTexto(fila[i]);
            }
            // Only ids, GUIDs or NULLs were found in the template's row, so there is no content
            // worth a new row.
            if (texto.isEmpty())
                continue;
            EscritorTabla::Insertar(c(), tabla, valores);
            m_insertadas[tabla.toLower()] += 1;
            RegistrarDiferencia(tabla, QStringLiteral("Registro"), texto.join(QStringLiteral(", ")), QStringLiteral("Insertar"), 1);
        }
    }

    void IgualarIndices()
    {
        const QList<Objeto> plantilla = objetos(c(), kPlantilla, QStringLiteral("index"));
        // Used to leave alone the indexes on tables that only the farm has.
        QSet<QString> tablasPlantilla;
        for (const Objeto& t : objetos(c(), kPlantilla, QStringLiteral("table")))
            tablasPlantilla.insert(t.nombre.toLower());
        // Farm indexes on template tables that the template lacks or words otherwise.
        for (const Objeto& ix : objetos(c(), QStringLiteral("main"), QStringLiteral("index"))) {
            if (!tablasPlantilla.contains(ix.tabla.toLower()))
                continue;
            // An index worded otherwise is dropped here and made again below with the template's
            // text. Spacing does not count as a difference.
            const auto p = buscarObjeto(plantilla, ix.nombre);
            if (!p || normalizar(p->sql) != normalizar(ix.sql))
                c().execute(QStringLiteral("DROP INDEX %1").arg(q(ix.nombre)));
        }
        // Read again after the drops, so the loop below sees the dropped ones as missing.
        const QList<Objeto> finca = objetos(c(), QStringLiteral("main"), QStringLiteral("index"));
        // A table whose rows break a unique index is reported once, under
        // that index; an index created without trouble is not reported.
        QSet<QString> reconstruidas;
        for (const Objeto& ix : plantilla) {
            if (buscarObjeto(finca, ix.nombre))
                continue;
            // Rows are set aside before the index is created, which would fail on repeated keys.
            // The call stands first in the condition so that it also runs for a table already
            // reported.
            if (ApartarParaIndice(ix) > 0 && !reconstruidas.contains(ix.tabla.toLower())) {
                reconstruidas.insert(ix.tabla.toLower());
                RegistrarDiferencia(ix.tabla, QStringLiteral("Indice"), ix.nombre, QStringLiteral("Creado"), 1);
            }
            c().executeScript(ix.sql);
        }
    }

    // Rows a new unique index would refuse: of each group of equal keys the
    // first row, in the order the table holds them, stays. Returns the rows
    // deleted.
    qint64 ApartarParaIndice(const Objeto& ix)
    {
        // An index that allows repeated keys refuses no rows.
        if (!ix.sql.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            return 0;
        QStringList cols;
        // The columns are read from the template's index, as the farm does not have it at this
        // point.
        auto st = c().prepare(QStringLiteral("PRAGMA %1.index_info(%2)").arg(kPlantilla, q(ix.nombre)));
        while (st.next())
            cols << st.value(2).toString();
        st = db::Statement{};
        if (cols.isEmpty())
            return 0;
        QStringList igual, noNulo, lista, une;
        for (const QString& col : cols) {
            igual << QStringLiteral("b.%1 = a.%1").arg(q(col));
            // A unique index takes any number of rows with NULL in a key column, so those are not
            // counted as repeated.
            noNulo << QStringLiteral("%1 IS NOT NULL").arg(q(col));
            lista << q(col);
            une << QStringLiteral("d.%1 = a.%1").arg(q(col));
        }
        // One grouped pass finds the repeated keys; of each, the first row stays.
        const QString repetidas = QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %1 HAVING COUNT(*) > 1")
                                      .arg(lista.join(u','), q(ix.tabla), noNulo.join(QStringLiteral(" AND ")));
        // Most files should end here: without a repeated key the join below is not run. The LIMIT
        // lets the query stop at the first group found.
        if (c().scalar(QStringLiteral("SELECT 1 FROM (%1) LIMIT 1").arg(repetidas)).isNull())
            return 0;
        // A row goes when one with the same key and a lower rowid exists: of rowids 4, 9 and 12,
        // only 4 stays. This is the reverse of ApartarDuplicados, which keeps the latest.
        const QString donde = QStringLiteral("rowid IN (SELECT a.rowid FROM %1 a JOIN (%2) d ON %3 WHERE EXISTS "
                                             "(SELECT 1 FROM %1 b WHERE %4 AND b.rowid < a.rowid))")
                                  .arg(q(ix.tabla), repetidas, une.join(QStringLiteral(" AND ")), igual.join(QStringLiteral(" AND ")));
        return Apartar(ix.tabla, donde);
    }

    // By the time this step runs, CompararTablas has already replaced the rows through
    // InsertarFilasPlantilla.
    void IgualarRelaciones()
    {
        // VeskRelaciones is levelled as a table (its rows are the template's).
    }

    void IgualarConsultas()
    {
        // Levels the views first and then the queries stored as text in the objects table. Views
        // that only the farm has are not touched. The list is read once, which is enough as each
        // view is handled a single time.
        const QList<Objeto> finca = objetos(c(), QStringLiteral("main"), QStringLiteral("view"));
        for (const Objeto& v : objetos(c(), kPlantilla, QStringLiteral("view"))) {
            // This view is created when it is missing, but a farm that has one keeps its own text.
            // DiferenciasEsquema makes the same exception and asks only that it exists.
            if (v.nombre == QLatin1String("ej_Categorias") && buscarObjeto(finca, v.nombre))
                continue;
            // Texts compared as written: spaces, line breaks and capitals
            // count. The farm's view keeps its own name, capitals too.
            const auto f = buscarObjeto(finca, v.nombre);
            if (f && cuerpoVista(f->sql) == cuerpoVista(v.sql))
                continue;
            QString texto = v.sql;
            if (f) {
                // The new text is the template's with the farm's name set in its place: for a farm
                // view named vacas and a template view Vacas, the result reads CREATE VIEW vacas
                // and goes on with the template's body. If the farm's name cannot be cut out of
                // its text, the catalogue's name is quoted instead.
                const NombreVista propio = nombreVista(f->sql);
                const NombreVista plantilla = nombreVista(v.sql);
                const QString nombre = propio.inicio < 0 ? q(f->nombre) : f->sql.mid(propio.inicio, propio.largo);
                if (plantilla.inicio >= 0)
                    texto = v.sql.left(plantilla.inicio) + nombre + cuerpoVista(v.sql);
                c().execute(QStringLiteral("DROP VIEW %1").arg(q(f->nombre)));
            }
            c().executeScript(texto);
            RegistrarDiferencia(QStringLiteral("-Consulta-"), QStringLiteral("Consulta"), v.nombre, QStringLiteral("Actualizada"), 0);
        }
        // Saved queries that are not views.
        const QString objetosT = QLatin1String(db::kObjectsTable);
        if (!c().hasTable(objetosT))
            return;
        // IS in the comparison lets a farm row whose SQL is NULL count as different, where an
        // equals sign would give no answer.
        auto st = c().prepare(QStringLiteral("SELECT p.Nombre, p.SQL FROM %1.%2 p WHERE p.Tipo = 'Consulta' AND p.SQL IS NOT NULL "
                                             "AND NOT EXISTS (SELECT 1 FROM main.%2 f WHERE f.Nombre = p.Nombre AND f.SQL IS p.SQL)")
                                  .arg(kPlantilla, q(objetosT)));
        QList<QPair<QString, QString>> faltan;
        while (st.next())
            faltan << qMakePair(st.value(0).toString(), st.value(1).toString());
        // The names and texts are in memory by now; the query is let go before the loop writes to
        // the table it read.
        st = db::Statement{};
        for (const auto& [nombre, sql] : faltan) {
            if (nombre == QLatin1String("ej_Categorias"))
                continue;
            // A query with a text keeps its own name (capitals too) and takes
            // the template's text; one without a text is made anew.
            const QVariant propia =
                c().scalar(QStringLiteral("SELECT SQL FROM %1 WHERE Nombre = ?").arg(q(objetosT)), {nombre});
            // A row that exists but has no text goes the other way: it is deleted and inserted
            // again, so it also gets a new creation stamp. For a missing row that delete finds
            // nothing.
            if (propia.isValid() && !propia.toString().isEmpty()) {
                c().execute(QStringLiteral("UPDATE %1 SET SQL = ?, Modificado = datetime('now', 'localtime') "
                                           "WHERE Nombre = ?")
                                .arg(q(objetosT)),
                            {sql, nombre});
            } else {
                c().execute(QStringLiteral("DELETE FROM %1 WHERE Nombre = ?").arg(q(objetosT)), {nombre});
                c().execute(QStringLiteral("INSERT INTO %1 (Nombre, Tipo, SQL, Creado, Modificado) "
                                           "VALUES (?, 'Consulta', ?, datetime('now', 'localtime'), "
                                           "datetime('now', 'localtime'))")
                                .arg(q(objetosT)),
                            {nombre, sql});
            }
            RegistrarDiferencia(QStringLiteral("-Consulta-"), QStringLiteral("Consulta"), nombre, QStringLiteral("Actualizada"), 0);
        }
    }

    void ActualizarIdentificacion()
    {
        // Runs only for a file whose list of identification types is still empty after the
        // template's rows came in. A single row there is enough to leave everything below undone.
        if (!tiene("TipoIdentificacion", {"NombreTipoIdentificacion"}) || contar(QStringLiteral("TipoIdentificacion")) > 0)
            return;
        qint64 nombre = 0;
        for (const char* t : {"Nombre", "Orejera", "IdentificacionNacional", "IdentificacionSanitaria"}) {
            const qint64 id = EscritorTabla::Insertar(c(), QStringLiteral("TipoIdentificacion"),
                                                      {{QStringLiteral("NombreTipoIdentificacion"), QString::fromLatin1(t)}});
            // Keeps the id of the first type inserted, "Nombre", which is then stored as the
            // farm's setting.
            if (!nombre)
                nombre = id;
            m_insertadas[QStringLiteral("tipoidentificacion")] += 1;
        }
        // One row per setting.
        const bool habia = CParametrosVarios::Existe(c(), ajustes::finca::TipoIdentificacion);
        CParametrosVarios::Escribir(c(), ajustes::finca::TipoIdentificacion, QString::number(nombre));
        if (!habia)
            m_insertadas[QStringLiteral("parametrosvarios")] += 1;
        // Each animal without an identification row gets one that carries its name. The animals
        // are read into a list first, because the query looks at the table the loop writes to; the
        // rows added are counted for Verificar.
        if (tiene("Identificacion", {"IDAnimal", "Nombre"})) {
            auto st = c().prepare(QStringLiteral("SELECT IDAnimal, Nombre FROM Animales a WHERE NOT EXISTS "
                                                 "(SELECT 1 FROM Identificacion i WHERE i.IDAnimal = a.IDAnimal)"));
            QList<QPair<QVariant, QVariant>> faltan;
            while (st.next())
                faltan << qMakePair(st.value(0), st.value(1));
            st = db::Statement{};
            for (const auto& [id, n] : faltan)
                CIdentificacion::Escribir(c(), id.toInt(), {{QStringLiteral("Nombre"), n}});
            m_insertadas[QStringLiteral("identificacion")] += faltan.size();
        }
    }

    // The stamps back-filled in the tables that had rows before they had
    // stamps, in this order; a table the file lacks is passed over.
    void ActualizarModificado()
    {
        static const char* const kTablas[] = {
            "Abortos", "Aforos", "Animales", "Anotacion", "CaloresServicios", "Categorias", "CategoriasActividad",
            "CondicionCorporal", "ControlLechero", "ControlMastitis", "Curativa", "DatosEmail", "DatosFinca",
            "DatosFincaAdicionales", "DatosFincaEquipos", "DatosFincaTopografia", "DatosFincaUsos", "Destetes",
            "Economia", "EntradaAnimales", "EntradasKardex", "EntradasSemen", "Evento", "Fertilidad", "Grupos",
            "GruposPersonalizado", "Identificacion", "InventarioKardex", "InventarioSemen", "Labores", "Lana",
            "ListaActividades", "ListaCompradores", "ListaDestino", "ListaDiagnosticos", "ListaElementos",
            "ListaEmpleados", "ListaGrupo", "ListaHallazgos", "ListaLabores", "ListaMotivosSalida", "ListaOrigen",
            "ListaPreventiva", "ListaRubros", "ListaSemen", "ListaTemas", "Lluvias", "MedicionUltrasonido",
            "MensajesEmail", "Palpaciones", "ParametrosVarios", "ParamPreventiva", "ParamSup", "ParamValor", "Partos",
            "Pastoreo", "Pesajes", "PEscrotal", "PosicionTatuaje", "Potreros", "Prefijo", "PreventivaAplicada",
            "RazaAnimales", "Razas", "RegistroITH", "SalidaAnimales", "SalidasKardex", "SalidasSemen", "Secado",
            "TipoIdentificacion", "TransferenciaEmbriones", "Trazabilidad"};
        for (const char* nombre : kTablas) {
            const QString t = tablaFinca(QString::fromLatin1(nombre));
            if (t.isEmpty())
                continue;
            const QList<Columna> cs = columnas(c(), QStringLiteral("main"), t);
            // Only empty stamps are filled, with the local time of the run, so rows that have one
            // keep it. The column name is checked with exact case, and a table with just one of
            // the two columns gets that one.
            for (const char* col : {"Modificado", "Creado"})
                if (buscar(cs, QString::fromLatin1(col), Qt::CaseSensitive))
                    c().execute(QStringLiteral("UPDATE %1 SET %2 = datetime('now', 'localtime') WHERE %2 IS NULL")
                                    .arg(q(t), QString::fromLatin1(col)));
        }
    }

    // The last word before the commit: structure, row counts and file integrity are checked in
    // turn, and the first thing that does not agree throws, which keeps Actualizar from reaching
    // the commit.
    void Verificar()
    {
        const QStringList dif = ActualizadorFinca::DiferenciasEsquema(c(), kPlantilla);
        if (!dif.isEmpty())
            throw db::Error(db::err::kEngine, QStringLiteral("La estructura no quedó como la de la plantilla: %1").arg(dif.join(QStringLiteral("; "))));
        // Goes through the tables counted at the start, so one created during the run is not in
        // it. Those whose count the run changes outside the three tallies are passed over.
        for (auto it = m_antes.cbegin(); it != m_antes.cend(); ++it) {
            bool excluida = false;
            for (const QString& t : kTablasDeLaCorrida)
                excluida |= t.toLower() == it.key();
            // ParametrosVarios may gain the build stamp's row.
            if (excluida || it.key() == QLatin1String("parametrosvarios") || tablaFinca(it.key()).isEmpty())
                continue;
            // With 200 rows at the start, 3 set aside and 5 inserted there must be 202. A step
            // that adds or deletes rows without entering it in the tallies makes the whole run
            // fail here.
            const qint64 esperado = it.value() - m_apartados.value(it.key()) + m_insertadas.value(it.key());
            const qint64 hay = contar(tablaFinca(it.key()));
            if (hay != esperado)
                throw db::Error(db::err::kEngine, QStringLiteral("La tabla %1 tiene %2 filas y debía tener %3.")
                                                      .arg(tablaFinca(it.key())).arg(hay).arg(esperado));
        }
        // SQLite answers with the single text "ok" when it finds nothing wrong, and otherwise with
        // descriptions of the damage; the first of them goes into the error.
        const QString integridad = c().scalar(QStringLiteral("PRAGMA main.integrity_check")).toString();
        if (integridad != QLatin1String("ok"))
            throw db::Error(db::err::kCorrupt, QStringLiteral("La verificación de integridad falló: %1").arg(integridad));
    }

    ConnPtr m_c;
    // The caller's own result, so the step and the tallies reached so far are still there after an
    // exception has ended the run.
    ActualizadorFinca::Resultado& m_r;
    std::function<void(const QString&)> m_sonda;
    QHash<QString, qint64> m_antes, m_apartados, m_insertadas;  // lower-case table names
    QHash<QString, QStringList> m_quitar;  // farm columns the rebuild leaves out, by lower-case table
};

// Version 12 of Norte.fin gives Norte-v12, then date and time, then .fin; a second copy within the
// same second ends in -2.fin, the next in -3.fin. QuitarCopiasInterrumpidas recognises its files
// by this pattern, so the two must change together.
QString nombreCopia(const QString& carpeta, const QString& ruta, int version)
{
    const QString base = QStringLiteral("%1-v%2-%3").arg(QFileInfo(ruta).completeBaseName()).arg(version)
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString destino = QDir(carpeta).filePath(base + QStringLiteral(".fin"));
    for (int n = 2; QFileInfo::exists(destino); ++n)
        destino = QDir(carpeta).filePath(QStringLiteral("%1-%2.fin").arg(base).arg(n));
    return destino;
}

// The backup is written under a name that carries the writing process, so a
// later opening can tell a copy a killed run left from one being written.
QString temporalDe(const QString& destino)
{
    // For process 4321 the name ends in .fin.4321.tmp. The process number is what
    // QuitarCopiasInterrumpidas reads back.
    return destino + QStringLiteral(".%1.tmp").arg(::getpid());
}

// The online backup of the open connection into a keyed file, checked, then
// renamed into place.
void copiar(const ConnPtr& origen, const QString& destino, const QString& clave)
{
    // The copy takes shape under the temporary name and gets its final one only after it has
    // passed its check, so an interrupted run leaves no half-written file that looks like a
    // backup. A file of that name from an earlier try is removed first.
    const QString temporal = temporalDe(destino);
    QFile::remove(temporal);
    try {
        db::OpenOptions op;
        // With a rollback journal the closed copy is a single file, which the rename can move
        // whole.
        op.journal = db::Journal::Rollback;
        // The copy takes the farm's page size; the constant steps in only when the connection
        // reports 0.
        op.pageSize = origen->pageSize() ? origen->pageSize() : db::kFarmPageSize;
        try {
            auto copia = db::Connection::create(temporal, clave, op);
            origen->copyTo(*copia);
            copia->close();
        } catch (const db::Error& e) {
            // The copies' disk, not the farm's, when it has no room left for it.
            if (e.number == db::err::kDiskError && db::noRoomFor(temporal, QFileInfo(origen->path()).size()))
                throw db::Error(db::err::kDiskError,
                                db::noRoomText(QStringLiteral("la copia de seguridad"), destino,
                                               QStringLiteral("la granja '%1' no se actualizó y sigue como estaba.")
                                                   .arg(QDir::toNativeSeparators(origen->path()))),
                                e.sqliteCode);
            // Any other failure is passed on as a disk error too, with the engine's text in the
            // message and its code kept.
            throw db::Error(db::err::kDiskError, QStringLiteral("No se pudo copiar la granja: %1").arg(e.description),
                            e.sqliteCode);
        }
        // Opened a second time, read-only and with the same key, so the check covers the file as
        // it was written and shows that the key opens it.
        db::OpenOptions lectura;
        lectura.access = db::Access::ReadOnly;
        lectura.pageSize = op.pageSize;
        auto copia = db::Connection::open(temporal, clave, lectura);
        const QString ok = copia->scalar(QStringLiteral("PRAGMA quick_check")).toString();
        copia->close();
        if (ok != QLatin1String("ok"))
            throw db::Error(db::err::kCorrupt, QStringLiteral("La copia de seguridad no pasó la verificación."));
        // The rights are narrowed to the owner before the rename, so the file does not appear
        // under its final name with wider ones.
        QFile::setPermissions(temporal, QFile::ReadOwner | QFile::WriteOwner);
        if (!db::renameDurably(temporal, destino))
            throw db::Error(db::err::kDiskError, QStringLiteral("No se pudo guardar la copia de seguridad en %1.").arg(destino));
    } catch (...) {
        // Whatever failed, the unfinished file and its journal go and the error travels on. After
        // a successful rename this part is not reached.
        QFile::remove(temporal);
        QFile::remove(temporal + QStringLiteral("-journal"));
        throw;
    }
}

}  // namespace

// Deletes the temporary files that interrupted backups of this farm left in the folder, and
// returns how many were really removed. Finished copies end in .fin and do not match the pattern.
// It must not run while this same process is writing a copy, since files with its own number are
// deleted too.
int ActualizadorFinca::QuitarCopiasInterrumpidas(const QString& carpetaCopias, const QString& ruta)
{
    // <farm>-v<version>-<date>-<time>[-n].fin[.<pid>].tmp, and its journal.
    static const QRegularExpression resto(
        QStringLiteral("^-v\\d+-\\d{8}-\\d{6}(?:-\\d+)?\\.fin(?:\\.(\\d+))?\\.tmp(?:-journal)?$"));
    const QString base = QFileInfo(ruta).completeBaseName();
    int quitadas = 0;
    for (const QFileInfo& f : QDir(carpetaCopias).entryInfoList(QDir::Files | QDir::Hidden)) {
        // The match reads the name it was given: it must outlive the match.
        const QString nombre = f.fileName();
        // The farm's name is compared as plain text and only the rest by pattern, so characters
        // with a meaning in patterns need no care. For a farm Norte, a copy of Norte2 passes this
        // test but fails the pattern, which wants -v next.
        if (!nombre.startsWith(base))
            continue;
        const auto m = resto.match(QStringView(nombre).mid(base.size()));
        if (!m.hasMatch())
            continue;
        // A run of another process still writing its copy keeps it.
        const qint64 pid = m.captured(1).toLongLong();
        // Signal 0 delivers nothing and only asks whether the process exists. Any error but ESRCH,
        // such as a lack of permission, still means that it does, so the file is kept. A name
        // without a number gives 0 and is removed.
        if (pid > 0 && pid != ::getpid() && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH))
            continue;
        quitadas += QFile::remove(f.absoluteFilePath()) ? 1 : 0;
    }
    return quitadas;
}

void ActualizadorFinca::AdjuntarPlantilla(db::Connection& c, const QString& plantilla, const QString& clave)
{
    // The engine keeps no page size in a keyed file: an attached file is read
    // with the default one, so state the template's.
    c.executeScript(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(db::kFarmPageSize));
    // The default page size outlasts the attach and would apply to keyed files opened later, so it
    // is set back both after success and on the way out with an error.
    try {
        c.execute(QStringLiteral("ATTACH DATABASE ? AS plantilla KEY ?"), {plantilla, clave});
    } catch (...) {
        c.executeScript(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(db::kOldFarmPageSize));
        throw;
    }
    c.executeScript(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(db::kOldFarmPageSize));
}

ActualizadorFinca::ActualizadorFinca(Opciones opciones) : m_op(std::move(opciones)) {}

// The step names in the order of a run. They are written out again where Actualizar and
// Corrida::ejecutar announce each step, so a renamed or added step has to be changed in both
// places.
const QStringList& ActualizadorFinca::Pasos()
{
    static const QStringList p = {
        QStringLiteral("Apertura"), QStringLiteral("Copia de seguridad"), QStringLiteral("Borrar reporte anterior"),
        QStringLiteral("Eliminar tablas de respaldo"), QStringLiteral("Eliminar datos inconsistentes"),
        QStringLiteral("Cambiar nombres de campo"), QStringLiteral("Comparar tablas"), QStringLiteral("Igualar índices"),
        QStringLiteral("Igualar relaciones"), QStringLiteral("Igualar consultas"),
        QStringLiteral("Registrar número de versión"), QStringLiteral("Actualizar identificación"),
        QStringLiteral("Actualizar modificado"), QStringLiteral("Verificación"), QStringLiteral("Confirmación"),
    };
    return p;
}

// Names the main schema, so the answer is the farm's also while the template is attached.
int ActualizadorFinca::VersionArchivo(db::Connection& c)
{
    return c.scalar(QStringLiteral("PRAGMA main.user_version")).toInt();
}

// Lists what the farm lacks or declares otherwise, measured against the given schema, and changes
// nothing. It looks in one direction only: tables, columns, indexes and views that just the farm
// has are not mentioned. An empty list means that the structure agrees.
QStringList ActualizadorFinca::DiferenciasEsquema(db::Connection& finca, const QString& esquema)
{
    QStringList dif;
    const QList<Objeto> tf = objetos(finca, QStringLiteral("main"), QStringLiteral("table"));
    for (const Objeto& t : objetos(finca, esquema, QStringLiteral("table"))) {
        if (!buscarObjeto(tf, t.nombre)) {
            dif << QStringLiteral("falta la tabla %1").arg(t.nombre);
            continue;
        }
        const QList<Columna> cf = columnas(finca, QStringLiteral("main"), t.nombre);
        for (const Columna& col : columnas(finca, esquema, t.nombre)) {
            // Exact case, as in CompararTablas, so a column that differs in its capitals is
            // reported as missing.
            const Columna* f = buscar(cf, col.nombre, Qt::CaseSensitive);
            if (!f)
                dif << QStringLiteral("falta %1.%2").arg(t.nombre, col.nombre);
            else if (!f->mismaDeclaracion(col))
                dif << QStringLiteral("%1.%2 difiere").arg(t.nombre, col.nombre);
        }
    }
    const QList<Objeto> ixf = objetos(finca, QStringLiteral("main"), QStringLiteral("index"));
    for (const Objeto& ix : objetos(finca, esquema, QStringLiteral("index"))) {
        const auto f = buscarObjeto(ixf, ix.nombre);
        // Compared without regard to spacing, as IgualarIndices does when it decides what to drop.
        if (!f || normalizar(f->sql) != normalizar(ix.sql))
            dif << QStringLiteral("índice %1").arg(ix.nombre);
    }
    const QList<Objeto> vf = objetos(finca, QStringLiteral("main"), QStringLiteral("view"));
    for (const Objeto& v : objetos(finca, esquema, QStringLiteral("view"))) {
        const auto f = buscarObjeto(vf, v.nombre);
        // Views are compared without their names, since the farm may keep its own capitals.
        // Spacing is ignored here although IgualarConsultas counts it, so this check is the milder
        // of the two.
        if (!f
            || (v.nombre != QLatin1String("ej_Categorias")
                && normalizar(cuerpoVista(f->sql)) != normalizar(cuerpoVista(v.sql))))
            dif << QStringLiteral("vista %1").arg(v.nombre);
    }
    return dif;
}

// Errors of the database and other standard exceptions do not leave this method: they come back as
// text in the result, with ok left false and paso naming the step. The flags tell a farm that was
// refused from a template that could not be used.
ActualizadorFinca::Resultado ActualizadorFinca::Actualizar(const QString& ruta)
{
    Resultado r;
    const QString archivo = QFileInfo(ruta).absoluteFilePath();
    ConnPtr c;
    try {
        r.paso = QStringLiteral("Apertura");
        if (m_op.antesDePaso)
            m_op.antesDePaso(r.paso);
        // Without a template that opens nothing runs.
        if (!QFileInfo::exists(m_op.plantilla)) {
            r.plantillaInvalida = true;
            throw db::Error(db::err::kFileNotFound, QString::fromUtf8(kTextoPlantilla));
        }
        {
            // An unencrypted SQLite file begins with this readable text, which an encrypted one
            // does not. Such a farm is encrypted first, when the options bring a function for it,
            // as the opening below uses the key. The file is closed before it is handed over.
            QFile f(archivo);
            if (f.open(QIODevice::ReadOnly) && f.read(16).startsWith("SQLite format 3") && m_op.cifrar) {
                f.close();
                m_op.cifrar(archivo);
            }
        }
        // Nobody else may have the farm open while its tables are rebuilt. A failure to open,
        // whatever its cause, is reported as a refusal.
        db::OpenOptions exclusivo;
        exclusivo.mode = db::OpenMode::Exclusive;
        try {
            c = db::Connection::open(archivo, m_op.clave, exclusivo);
        } catch (const db::Error&) {
            r.rechazado = true;
            throw;
        }
        int versionPlantilla = 0;
        try {
            db::OpenOptions lectura;
            lectura.access = db::Access::ReadOnly;
            // The template is opened on its own just to read its version, and closed again when
            // the statement ends. This also shows, before any backup is made, that the key fits
            // it.
            versionPlantilla = VersionArchivo(*db::Connection::open(m_op.plantilla, m_op.clave, lectura));
        } catch (const db::Error& e) {
            r.plantillaInvalida = true;
            throw db::Error(e.number, QString::fromUtf8(kTextoPlantilla));
        }
        r.versionAntes = VersionArchivo(*c);
        // Raised only after the commit, so a failed run reports the farm's version as unchanged.
        r.versionDespues = r.versionAntes;
        // A farm of version 14 is refused by a template of version 12, which would take its
        // structure back. Equal versions go through and the run levels the farm again.
        if (r.versionAntes > versionPlantilla) {
            r.rechazado = true;
            throw db::Error(db::err::kUnrecognizedFormat, QString::fromUtf8(kTextoNueva));
        }

        r.paso = QStringLiteral("Copia de seguridad");
        if (m_op.antesDePaso)
            m_op.antesDePaso(r.paso);
        if (!db::makePrivateFolder(m_op.carpetaCopias, true))
            throw db::Error(db::err::kDiskError, QStringLiteral("No se pudo crear la carpeta %1.").arg(m_op.carpetaCopias));
        r.copia = nombreCopia(m_op.carpetaCopias, archivo, r.versionAntes);
        c->checkpoint();
        // The copy is made before the template is attached and before the first step, so it holds
        // the farm's rows as the run found them. If it fails, the run ends here.
        copiar(c, r.copia, m_op.clave);

        // Goes back to the name of the first step, so a template that cannot be attached is not
        // reported as a failed backup. The probe is not called a second time for it.
        r.paso = QStringLiteral("Apertura");
        AdjuntarPlantilla(*c, m_op.plantilla, m_op.clave);
        {
            // The inner block bounds the life of the transaction: it is over before the error
            // handling and the DETACH below run.
            db::Transaction tx(c);
            Corrida corrida(c, r, m_op.antesDePaso);
            corrida.ejecutar(versionPlantilla);
            // Announced through corrida so that the probe is called once more; by throwing it can
            // still stop the run before the commit.
            corrida.paso(QStringLiteral("Confirmación"));
            tx.commit();
        }
        r.versionDespues = versionPlantilla;
        r.ok = true;
        r.paso.clear();
    } catch (const db::Error& e) {
        r.error = e.description;
        r.numero = e.number;
    } catch (const std::exception& e) {
        r.error = QString::fromUtf8(e.what());
    }
    // The tallies describe changes that were not kept, so a failed run returns none.
    if (!r.ok)
        r.acciones.clear();
    // The pointer is still null when the farm could not be opened. A run that failed before the
    // attach has nothing to detach; that error is swallowed so that the connection is closed in
    // either case and the result keeps the first error.
    if (c && c->isOpen()) {
        try {
            c->execute(QStringLiteral("DETACH DATABASE plantilla"));
        } catch (const db::Error&) {
        }
        c->close();
    }
    return r;
}
