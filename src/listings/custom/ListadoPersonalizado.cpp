/*
 * Turns a choice of columns, grouping levels and sort order, or the text of a saved listing, into
 * the tables PersonalizadoTemp and Personalizado. EleccionPersonalizado keeps the choice in
 * memory; ComponerListado writes it out as a SELECT text and LeerListado takes such a text apart
 * again. A build runs in a fixed order: the earlier tables are dropped, componerConsulta composes
 * and compiles the work query, and construir stores and fills everything in one transaction. Only
 * after that succeeds does GenerarListadoPersonalizado publish the levels and order in the shared
 * EstadoListado. ConstruirListadoPersonalizado joins at the composing step with columns of its own
 * and leaves that state alone.
 */
#include "listings/custom/ListadoPersonalizado.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SavedQueries.h"
#include "core/db/SchemaObjects.h"
#include "core/db/SqlFunctions.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/columns/TiposColumna.h"
#include "listings/custom/ComposicionPersonalizado.h"
#include "listings/custom/ListadosGuardados.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TablasListado.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace basListados::inline personalizados {

namespace {

const QString kModulo = u"frmListados"_s;
const QString kProcedimiento = u"GenerarPersonalizadoAlmacenado"_s;
// LlenarUltimos creates both in SQLite's temp schema, so they are private to the connection.
const QString kUltimoParto = u"ListadoUltimoParto"_s;
const QString kUltimoPesaje = u"ListadoUltimoPesaje"_s;

// A sorted list's order: case ignored, accents and ñ in their place.
bool antes(const QString& a, const QString& b)
{
    // Names that tie without case fall back to QString's own comparison, so two different
    // spellings still have one fixed order.
    const int r = db::compareTextNoCase(a, b);
    return r != 0 ? r < 0 : a < b;
}

QString entre(const QString& nombre) { return u'[' + nombre + u']'; }

// A message with its OK button alone.
void avisar(const QString& titulo, const QString& texto, int icono) { Dialogos::MsgBox(texto, icono, titulo); }

void avisarNombreRepetido(const QString& nombre)
{
    avisar(u"El listado ya existe"_s,
           u"Ya existe un listado con el \r\nnombre \"%1\".\r\nElija un nombre diferente"_s.arg(nombre),
           Dialogos::vbExclamation);
}

void avisarNombreInvalido()
{
    avisar(u"El Nombre Especificado Incluye Caracteres No Válidos"_s,
           u"Ha especificado un nombre que incluye caracteres no permitidos\r\n"
           "para el listado personalizado.  Elija un nuevo nombre y evite\r\n"
           "usar caracteres diferentes a letras y números."_s,
           Dialogos::vbExclamation);
}

// The work query of the columns, each with the expression the catalogue
// gives it. A column it gives none (a stored listing naming one the
// catalogue no longer has), or no column at all, makes a query the engine
// refuses: its error goes to the central handler under the window's
// module, and nothing is built whatever it answers (built on, the listing
// would be an earlier one's).
bool componerConsulta(const QStringList& columnas, const QString& modulo, QString* consulta)
{
    return AtraparErrores(u"GenerarConsultaPersonalizado"_s, modulo, [&] {
        auto c = basFunciones::ConexionFinca();
        *consulta = ComponerConsulta(columnas, TextoVista(*c, kCatalogoPersonalizado));
        // Compiling makes SQLite refuse bad syntax or an unknown column. The statement is never
        // stepped, so no row is read, and a refusal comes before construir has changed anything.
        static_cast<void>(c->prepare(*consulta));
    });
}

// Builds the work query, PersonalizadoTemp and Personalizado with its
// computed cells, and stores the listing when asked, in one transaction.
bool construir(const QString& consulta, const QStringList& columnas, const QString& nombreGuardar,
               const QString& textoGuardar)
{
    // A refused name leaves the lambda by a plain return, which AtraparErrores does not see as a
    // failure; this flag carries the refusal to the result.
    bool nombreRefusado = false;
    const bool hecho = AtraparErrores(kProcedimiento, kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        // SQLite refuses to drop a table that an open statement is still reading, so reads on both
        // tables are ended before the transaction starts.
        TerminarLecturas(*c, u"Personalizado"_s);
        TerminarLecturas(*c, u"PersonalizadoTemp"_s);
        db::Transaction t(c);
        // Null means "do not store"; an empty but non-null name would still go to
        // AlmacenarListado.
        if (!nombreGuardar.isNull()) {
            try {
                // Storing comes first, so a name that is taken or invalid is found before the
                // tables are dropped and filled. Those two errors get their own message; any other
                // goes on to AtraparErrores.
                AlmacenarListado(nombreGuardar, textoGuardar);
            } catch (const db::Error& e) {
                if (e.number == db::err::kObjectExists)
                    avisarNombreRepetido(nombreGuardar);
                else if (e.number == db::err::kInvalidName)
                    avisarNombreInvalido();
                else
                    throw;
                nombreRefusado = true;
                return;  // rolled back: nothing changed
            }
        }
        // GenerarListadoPersonalizado has already dropped both tables, but
        // ConstruirListadoPersonalizado comes straight here, and the creates below need the names
        // free.
        for (const QString& tabla : {u"Personalizado"_s, u"PersonalizadoTemp"_s}) {
            db::dropWorkTable(*c, tabla);
            db::forgetSchemaObject(*c, tabla);
        }
        // Must precede the creation of PersonalizadoTemp, which selects from sb_Personalizado_tmp,
        // the view replaced here.
        GuardarConsultaTrabajo(c, consulta);
        // The saved query stays as the file keeps it and gives the table its
        // columns; the rows are its select list over the present animals'
        // own latest calving and weighing, not the views', which work them
        // out for every animal ever recorded.
        const QString cola = ColaConsultaPersonalizado();
        // ComponerConsulta ends its text with this very tail, so cutting its length off leaves the
        // bare select list, ready for the tail over the temporary tables. A query with another
        // ending is read through the view as it stands.
        if (consulta.endsWith(cola)) {
            const QString lista = consulta.left(consulta.size() - cola.size());
            // A list that reads only upe.UltimoPeso gives 2: the weighings are filled and the
            // calving table is made empty, yet it exists, so the LEFT JOIN on it still compiles.
            LlenarUltimos(*c, u"sb_Presentes"_s, UltimosUsados(lista), kUltimoParto, kUltimoPesaje);
            db::createTableFromSelect(c, u"PersonalizadoTemp"_s, u"SELECT * FROM sb_Personalizado_tmp"_s,
                                      lista + ColaConsultaUltimos(kUltimoParto, kUltimoPesaje));
            c->execute(u"DROP TABLE temp.%1"_s.arg(kUltimoParto));
            c->execute(u"DROP TABLE temp.%1"_s.arg(kUltimoPesaje));
        } else {
            db::createTableFromSelect(c, u"PersonalizadoTemp"_s, u"SELECT * FROM sb_Personalizado_tmp"_s);
        }
        c->execute(CrearPersonalizado(columnas));
        db::touchSchemaObject(*c, u"Personalizado"_s, u"Tabla"_s);
        // The copy converts as every listing's copy does; the declared
        // type of each work column says how its values read.
        QStringList destino{u"[Animal]"_s}, origen;
        {
            // LIMIT 0 gives the column names and declared types without reading rows. The braces
            // end the statement before the copy runs.
            db::Statement st = c->prepare(u"SELECT * FROM PersonalizadoTemp LIMIT 0"_s);
            for (int i = 0; i < st.columnCount(); ++i) {
                const int tipo = TipoDaoDeclarado(st.declaredType(i));
                origen << CeldaCopiada(st.columnName(i), tipo, i == 0);
            }
        }
        // destino and origen pair by position: ComponerConsulta wrote the animal first and then
        // the columns in this same order, so columns Raza and Peso give three entries on each
        // side.
        for (const QString& columna : columnas)
            destino << entre(columna);
        // Goes before the INSERT, while CopiaConMarcas is asked after it; when that answers false,
        // the calculation is skipped altogether.
        PrepararCopia(*c);
        c->execute(u"INSERT INTO Personalizado (%1) SELECT %2 FROM PersonalizadoTemp"_s.arg(destino.join(u", "_s),
                                                                                        origen.join(u", "_s)));
        // The rows are the present animals: the computed columns read theirs alone.
        if (CopiaConMarcas()) {
            // Nothing worked out ahead: a run of its own.
            EmpezarCorridaCalculo();
            Calcular(*c, true, true);
        }
        // Committing after Calcular means that an exception while computing cells also undoes the
        // new tables, the work query and the stored listing.
        t.commit();
    });
    return hecho && !nombreRefusado;
}

}  // namespace

bool EleccionPersonalizado::hayColumnas() const
{
    return std::any_of(columnas.cbegin(), columnas.cend(), [](const EntradaMarcada& m) { return m.marcada; });
}

void InsertarOrdenado(QStringList& lista, const QString& nombre)
{
    // The list must already be in the order of antes, since upper_bound searches by halves.
    // Duplicates are not looked for here: an equal name goes in after the existing one.
    lista.insert(std::upper_bound(lista.begin(), lista.end(), nombre, antes), nombre);
}

void InsertarOrdenado(QList<EntradaMarcada>& lista, const EntradaMarcada& entrada)
{
    const auto it = std::upper_bound(lista.begin(), lista.end(), entrada,
                                     [](const EntradaMarcada& a, const EntradaMarcada& b) { return antes(a.nombre, b.nombre); });
    lista.insert(it, entrada);
}

// Ticked columns are added only where absent, so the sequence and marks already set in orden
// survive a repeated call. New ones take their sorted place in agrupables but go to the end of
// orden. Unticked ones leave all three lists.
void EleccionPersonalizado::ActualizaListas2y3()
{
    for (const EntradaMarcada& c : std::as_const(columnas)) {
        if (!c.marcada)
            continue;
        // A column already used as a level stays out of agrupables, so it cannot be offered a
        // second time.
        if (!agrupables.contains(c.nombre) && !grupos.contains(c.nombre))
            InsertarOrdenado(agrupables, c.nombre);
        const bool enOrden = std::any_of(orden.cbegin(), orden.cend(), [&](const EntradaMarcada& o) { return o.nombre == c.nombre; });
        if (!enOrden)
            orden.append({c.nombre, false});
    }
    for (const EntradaMarcada& c : std::as_const(columnas)) {
        if (c.marcada)
            continue;
        agrupables.removeAll(c.nombre);
        grupos.removeAll(c.nombre);
        orden.removeIf([&](const EntradaMarcada& o) { return o.nombre == c.nombre; });
    }
}

// Names are taken one by one, and those moved before the limit is met stay moved. With a limit of
// three and two levels set, choosing two more adds the first, shows the message at the second and
// returns false.
bool EleccionPersonalizado::Agregar(const QStringList& elegidos)
{
    for (const QString& nombre : elegidos) {
        // Also passes over a name repeated in elegidos, because its first turn removed it from
        // agrupables.
        if (!agrupables.contains(nombre))
            continue;
        if (grupos.size() >= kMaximoNiveles) {
            Dialogos::Mensaje m;
            m.titulo = u"Error: No se pueden tener más niveles de agrupamiento"_s;
            m.texto = u"Como máximo puede definir trés niveles de agrupamiento"_s;
            m.icono = Dialogos::vbInformation;
            Dialogos::servicio().MsgBox(m);
            return false;
        }
        grupos.append(nombre);
        // ComponerListado lists the levels and then orden, so a level left in orden would become a
        // column twice.
        orden.removeIf([&](const EntradaMarcada& o) { return o.nombre == nombre; });
        agrupables.removeAll(nombre);
    }
    return true;
}

// The way back from Agregar, but not an exact undo: the column returns to the end of orden,
// unmarked, whatever place and mark it had before.
void EleccionPersonalizado::Quitar(const QStringList& elegidos)
{
    for (const QString& nombre : elegidos) {
        if (!grupos.contains(nombre))
            continue;
        InsertarOrdenado(agrupables, nombre);
        orden.append({nombre, false});
        grupos.removeAll(nombre);
    }
}

// Only the sign of direccion counts, and zero moves down. The result is the row where the entry
// now stands: moving row 0 up asks for row -1, so nothing is swapped and 0 comes back.
int EleccionPersonalizado::Mover(int fila, int direccion)
{
    const int otra = fila + (direccion < 0 ? -1 : 1);
    if (fila < 0 || fila >= orden.size() || otra < 0 || otra >= orden.size())
        return fila;
    orden.swapItemsAt(fila, otra);
    return otra;
}

// The columns are text whatever the catalogue's types, and SQLite does not enforce the 255. The
// name Animal is put in here, so columnas must not contain it.
QString CrearPersonalizado(const QStringList& columnas)
{
    QStringList definiciones{u"[Animal] TEXT (255)"_s};
    for (const QString& columna : columnas)
        definiciones << entre(columna) + u" TEXT (255)"_s;
    return u"CREATE TABLE Personalizado ("_s + definiciones.join(u", "_s) + u");"_s;
}

// With Raza as level and orden holding Peso marked and Sexo unmarked, guardado is SELECT [Animal],
// [Raza], [Peso], [Sexo] FROM PersonalizadoTemp GROUP BY [Raza] ORDER BY [Peso]; and columnas is
// Raza, Peso, Sexo. An unmarked entry is still a column; it only stays out of ORDER BY.
TextosListado ComponerListado(const QStringList& grupos, const QList<EntradaMarcada>& orden)
{
    TextosListado t;
    t.columnas = grupos;
    QStringList ordenadas;
    for (const EntradaMarcada& o : orden) {
        t.columnas << o.nombre;
        if (o.marcada)
            ordenadas << entre(o.nombre);
    }
    t.crear = CrearPersonalizado(t.columnas);
    QStringList lista{u"[Animal]"_s};
    for (const QString& columna : std::as_const(t.columnas))
        lista << entre(columna);
    t.guardado = u"SELECT "_s + lista.join(u", "_s) + u" FROM PersonalizadoTemp"_s;
    if (!grupos.isEmpty()) {
        QStringList niveles;
        for (const QString& g : grupos)
            niveles << entre(g);
        t.guardado += u" GROUP BY "_s + niveles.join(u", "_s);
    }
    if (!ordenadas.isEmpty())
        t.guardado += u" ORDER BY "_s + ordenadas.join(u", "_s);
    t.guardado += u';';
    return t;
}

// Walks the words, each keyword deciding which list the following names join. Keywords match in
// capitals only and are tested before brackets come off, so a column written [FROM] is taken as a
// name.
ListadoLeido LeerListado(const QString& texto)
{
    ListadoLeido r;
    enum { Ninguna, Columnas, Ignorada, Grupos, Orden } seccion = Ninguna;
    int total = 0;
    // Called only for total, the number of words; the loop then asks for each word by its position
    // from 1.
    SiguientePalabra(1, texto, total);
    for (int i = 1; i <= total; ++i) {
        int cuenta = 0;
        QString palabra = SiguientePalabra(i, texto, cuenta);
        if (palabra == u"SELECT") {
            seccion = Columnas;
        } else if (palabra == u"FROM") {
            // The table name after FROM falls in this section and is dropped.
            seccion = Ignorada;
        } else if (palabra == u"GROUP") {
            seccion = Grupos;
        } else if (palabra == u"ORDER") {
            seccion = Orden;
        } else if (palabra != u"BY") {
            if (palabra.startsWith(u'[')) {
                // For "[Peso];" the closing bracket is at 5, so four characters from 1 give Peso
                // and the semicolon goes too. Without a closing bracket, the length -1 takes all
                // the rest.
                const qsizetype fin = palabra.indexOf(u']');
                palabra = palabra.mid(1, fin < 0 ? -1 : fin - 1);
            }
            // The animal is added by ComponerConsulta and CrearPersonalizado themselves; kept
            // here, it would be a column twice.
            if (palabra.isEmpty() || palabra == u"Animal")
                continue;
            if (seccion == Columnas)
                r.columnas << palabra;
            else if (seccion == Grupos)
                r.grupos << palabra;
            else if (seccion == Orden)
                r.orden << palabra;
        }
    }
    return r;
}

// A failed read and an empty store both end in the placeholder entry, so the result always has at
// least one line.
QStringList ListadosAnteriores()
{
    QStringList r;
    AtraparErrores(u"LLenarAnteriores"_s, kModulo, [&] { r = ListadosGuardados(); });
    if (r.isEmpty())
        r << kSinListadosPersonalizados;
    return r;
}

// Step 0 rebuilds the saved listing named by nombreListado; any other step builds from the lists
// in e. Each false return leaves EstadoListado as it was.
bool GenerarListadoPersonalizado(EleccionPersonalizado& e, const QString& nombreListado)
{
    // The last build's work tables go at every attempt, before the checks:
    // a refused or failed attempt leaves none behind to be taken for its own.
    if (!AtraparErrores(kProcedimiento, kModulo, [] {
            // This runs outside the transaction construir opens, so a rollback there does not
            // bring the earlier tables back.
            auto c = basFunciones::ConexionFinca();
            for (const QString& tabla : {u"Personalizado"_s, u"PersonalizadoTemp"_s}) {
                TerminarLecturas(*c, tabla);
                db::dropWorkTable(*c, tabla);
                db::forgetSchemaObject(*c, tabla);
            }
        }, 3))
        return false;
    QStringList columnas;
    QString nombreGuardar, textoGuardar;
    QStringList grupos;
    QList<EntradaMarcada> orden;
    if (e.paso == 0) {
        // The stored query of the entry chosen must exist: none chosen, or
        // the list's placeholder, is a query that is not there.
        QString texto;
        if (!AtraparErrores(kProcedimiento, kModulo, [&] {
                const QString nombre = QString::fromUtf16(kPrefijoListado) + nombreListado;
                const auto q = db::findSavedQuery(*basFunciones::ConexionFinca(), nombre);
                if (!q)
                    throw db::makeError(db::err::kItemNotFound, nombre);
                texto = q->sql;
            }, 1))
            return false;
        const ListadoLeido leido = LeerListado(texto);
        columnas = leido.columnas;
        grupos = leido.grupos;
        // ORDER BY held only marked entries, so all of these return marked; the unmarked columns
        // come back through columnas alone.
        for (const QString& o : leido.orden)
            orden.append({o, true});
    } else {
        // The name matters only at step 4: at an earlier step the listing is built without being
        // stored, even with guardar set.
        if (e.guardar && e.paso == 4 && e.nombre.isEmpty()) {
            avisar(u"Debe indicar un nombre"_s, u"Indique un nombre para \r\nalmacenar el listado"_s,
                   Dialogos::vbExclamation);
            return false;
        }
        if (!e.hayColumnas()) {
            avisar(u"Opción inválida"_s,
                   u"Seleccione algún elemento de la lista \r\no \"Cancelar\" para abandonar este cuadro de diálogo"_s,
                   Dialogos::vbCritical);
            return false;
        }
        // At step 1 the ticks may be newer than orden, from which the columns are taken next;
        // without this, a newly ticked column would be missing from the listing.
        if (e.paso == 1)
            e.ActualizaListas2y3();
        const TextosListado textos = ComponerListado(e.grupos, e.orden);
        columnas = textos.columnas;
        if (e.guardar && e.paso == 4) {
            nombreGuardar = e.nombre;
            textoGuardar = textos.guardado;
        }
    }
    QString consulta;
    if (!componerConsulta(columnas, kModulo, &consulta))
        return false;
    if (!construir(consulta, columnas, nombreGuardar, textoGuardar))
        return false;
    // Replaced only once the build has succeeded, so a failure leaves the lists in e untouched.
    if (e.paso == 0) {
        // The saved listing's levels and order replace whatever the lists held.
        e.grupos = grupos;
        e.orden = orden;
    }
    EstadoListado& estado = estadoListado();
    estado.gruposExcel = e.grupos;
    // Cleared at each successful build, or the order of an earlier listing would stay in front of
    // this one's.
    estado.ordenExcel.clear();
    for (const EntradaMarcada& o : std::as_const(e.orden))
        if (o.marcada)
            estado.ordenExcel << o.nombre;
    return true;
}

// Pass a null nombreGuardar to build without storing. Composing errors are reported under modulo,
// building errors under this file's own module name. If composing fails, construir is not called
// and the earlier tables remain.
bool ConstruirListadoPersonalizado(const QStringList& columnas, const QString& modulo, const QString& nombreGuardar,
                                   const QString& textoGuardar)
{
    QString consulta;
    return componerConsulta(columnas, modulo, &consulta) && construir(consulta, columnas, nombreGuardar, textoGuardar);
}

}  // namespace basListados::personalizados
