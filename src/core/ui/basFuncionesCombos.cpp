/*
 * Reads rows from the farm database, turns them into entries of combo boxes, lists and tree views,
 * and stores typed texts that have no entry yet. The database loaders build a SELECT, run it
 * through leerFilas inside the AtraparErrores trap and hand plain rows to the fillers, so a widget
 * is touched after the read has ended. The adding functions ask the user first, store the text
 * through the class that owns the list, then reload the control and select the entry. A connection
 * kind, 0 or 1 in the calls made here, picks the handle that is read.
 */
#include "core/ui/basFuncionesCombos.h"

#include "core/AtraparErrores.h"
#include "core/CListaGenerica.h"
#include "core/CListaPreventiva.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/VariablesGlobales.h"
#include "core/basFunciones.h"
#include "core/basFuncionesConsultas.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/ui/basFuncionesVentanas.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

const QString kModuloFunciones = QStringLiteral("basFunciones");

using Fila = QVariantList;

// Copies the whole result into memory, so the statement is finished before a caller touches a
// widget. Nothing is caught here: a database exception passes to the trap around the caller's
// lambda.
QList<Fila> leerFilas(int tipoConexion, const QString& sql, const QVariantList& parametros = {})
{
    db::Statement st = basFunciones::ConexionFincaTipo(tipoConexion)->prepare(sql);
    st.bindAll(parametros);
    QList<Fila> filas;
    while (st.next()) {
        Fila f;
        for (int c = 0; c < st.columnCount(); ++c)
            f << st.value(c);
        filas << f;
    }
    return filas;
}

// A blank condition becomes "1", which keeps the WHERE clause valid and lets each row through.
QString donde(const QString& condicion)
{
    return condicion.trimmed().isEmpty() ? QStringLiteral("1") : condicion;
}

// (item data, text) from rows of (id, text); a Null text shows as "", a key
// that is no number keeps its entry with data 0.
basFunciones::FilasLista aFilasLista(const QList<Fila>& filas, int colDato, int colTexto)
{
    basFunciones::FilasLista r;
    for (const Fila& f : filas) {
        // value() answers an invalid QVariant for a column the row does not have, which ends as
        // data 0 and an empty text. A key "12" gives 12, a key "A7" gives 0.
        const QVariant dato = f.value(colDato);
        bool ok = false;
        const qint64 n = dato.toLongLong(&ok);
        const QVariant texto = f.value(colTexto);
        r.append({ok ? n : 0, texto.isNull() ? QString() : texto.toString()});
    }
    return r;
}

// The key column comes first and the text second, the positions 0 and 1 that filasConManejo reads.
// Table T, text Nombre, key ID, with blank condition and order, give "SELECT DISTINCT ID, Nombre
// FROM T WHERE 1".
QString sqlDistinto(const QString& tabla, const QString& texto, const QString& campoId, const QString& orden,
                    const QString& condicion)
{
    // The four texts go into a single arg call, so a "%1" inside a condition, possible in a LIKE
    // pattern, is not taken for a place marker.
    QString sql = QStringLiteral("SELECT DISTINCT %1, %2 FROM %3 WHERE %4").arg(campoId, texto, tabla, donde(condicion));
    if (!orden.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orden;
    return sql;
}

// Reads with the trap; the rows stay empty after leave or go on.
basFunciones::FilasLista filasConManejo(const QString& procedimiento, int tipoConexion, const QString& sql)
{
    basFunciones::FilasLista filas;
    // The assignment replaces the whole list, so a retry cannot double the rows.
    AtraparErrores(procedimiento, kModuloFunciones, [&] { filas = aFilasLista(leerFilas(tipoConexion, sql), 0, 1); });
    return filas;
}

// Shared by the two loaders of active treatments, which differ in the connection kind and in the
// name they report.
const QString kSqlPreventivas = QStringLiteral(
    "SELECT DISTINCT IDPreventiva, DescripcionTratamiento FROM ListaPreventiva WHERE Activo = -1 "
    "ORDER BY DescripcionTratamiento");

}  // namespace

namespace basDatos {

void CargarComboGeneral(const QString& tabla, int posicionDato, int posicionTexto, const QString& orden,
                        const QString& condicion, QComboBox* combo)
{
    if (!combo)
        return;
    basFunciones::FilasLista filas;
    AtraparErrores(QStringLiteral("CargarComboGeneral"), QStringLiteral("basDatos"), [&] {
        // The condition is glued on after "1=1", so it must be empty or begin with its own
        // operator, as in "AND Activo = -1". The order text may not be empty, since ORDER BY is
        // written regardless.
        const QList<Fila> leidas = leerFilas(0, QStringLiteral("SELECT * FROM %1 WHERE 1=1 %2 ORDER BY %3")
                                                    .arg(tabla, condicion, orden));
        // A retry runs this lambda from the top, so rows gathered before the failure are dropped
        // first; otherwise they would appear twice.
        filas.clear();
        for (const Fila& f : leidas) {
            // With three columns, positions 0 to 2 are valid; 3 or -1 raises error 3265 for the
            // handler. The test sits inside the row loop, so an empty table raises nothing.
            if (posicionDato >= f.size() || posicionTexto >= f.size() || posicionDato < 0 || posicionTexto < 0)
                throw db::Error(3265, QStringLiteral("No se encontró el elemento en esta colección."));
            const QVariant texto = f.at(posicionTexto);
            // The key is narrowed to 32 bits here, unlike in aFilasLista: 4294967297 is stored as
            // 1. A key that is no number gives 0.
            filas.append({qint32(f.at(posicionDato).toLongLong()), texto.isNull() ? QString() : texto.toString()});
        }
    });
    // The two false arguments mean no blank entry and no clearing: the rows go after the entries
    // already there, and the combo is left with nothing selected.
    basFunciones::CargarComboFilas(combo, filas, false, false);
}

int CrearPreventiva(const QString& texto, QComboBox* combo, const CreadorInsumo& crearInsumo, bool comoEscrito)
{
    if (texto.isEmpty())
        return 0;
    const int respuesta = Dialogos::MsgBox(QStringLiteral("Si desea crear un evento, oprima SI.\r\n"
                                                          "Si desea crear un insumo, oprima NO.\r\n"
                                                          "Cancelar para Salir."),
                                           Dialogos::vbYesNoCancel, QStringLiteral("Tipo de tratamiento"));
    // An answer other than Yes or No stores nothing and leaves the combo's entries as they were.
    // The global flag is raised here and not lowered in this function.
    if (respuesta != Dialogos::vbYes && respuesta != Dialogos::vbNo) {
        ErrorValidacion = true;
        return respuesta;
    }
    // The treatment row is inserted for both answers, and the supply follows only when that insert
    // succeeded and the answer was No. The supply has a trap of its own, so an error absorbed
    // there still lets the combo be reloaded below.
    if (InsertarPreventiva(texto, comoEscrito) && respuesta == Dialogos::vbNo)
        AtraparErrores(QStringLiteral("CrearPreventiva"), QStringLiteral("basDatos"),
                       [&] { crearInsumo(*basFunciones::ConexionFinca(), texto); });
    // This query has no Activo filter, unlike kSqlPreventivas, so the typed treatment can be found
    // whatever its Activo value.
    basFunciones::CargarComboFilas(
        combo, filasConManejo(QStringLiteral("CrearPreventiva"), 1,
                              QStringLiteral("SELECT IDPreventiva, DescripcionTratamiento FROM ListaPreventiva "
                                             "ORDER BY DescripcionTratamiento")));
    // The reload left index -1, so when no entry has this text the combo stays without a
    // selection.
    basFunciones::fncSelLista(combo, texto);
    return respuesta;
}

}  // namespace basDatos

namespace basFunciones {

// Fixes the connection kind at 1. After a failed read the rows are empty, so the combo ends
// cleared, holding at most the blank entry, and does not keep its old content.
void CargarComboGralDBFinca(QComboBox* combo, const QString& tabla, const QString& texto, const QString& campoId,
                            const QString& orden, bool blancoPrimero, const QString& condicion)
{
    CargarComboFilas(combo,
                     filasConManejo(QStringLiteral("CargarComboGralDBFinca"), 1,
                                    sqlDistinto(tabla, texto, campoId, orden, condicion)),
                     blancoPrimero);
}

void CargarComboGralDBFinca(QListWidget* lista, const QString& tabla, const QString& texto,
                            const QString& campoId, const QString& orden, bool blancoPrimero,
                            const QString& condicion)
{
    CargarListaFilas(lista,
                     filasConManejo(QStringLiteral("CargarComboGralDBFinca"), 1,
                                    sqlDistinto(tabla, texto, campoId, orden, condicion)),
                     blancoPrimero);
}

// Also the reload step of BuscarRegCombo and ValidarCrearItemCombo. It drops the selection, so
// those two must select their entry after calling it, not before.
void CargarComboGralTipoConexion(QComboBox* combo, const QString& tabla, const QString& campoTexto,
                                 const QString& campoId, const QString& orden, bool blancoPrimero,
                                 const QString& condicion, int tipoConexion)
{
    CargarComboFilas(combo,
                     filasConManejo(QStringLiteral("CargarComboGral"), tipoConexion,
                                    sqlDistinto(tabla, campoTexto, campoId, orden, condicion)),
                     blancoPrimero);
}

void CargarComboGralTipoConexion(QListWidget* lista, const QString& tabla, const QString& campoTexto,
                                 const QString& campoId, const QString& orden, bool blancoPrimero,
                                 const QString& condicion, int tipoConexion, bool conCasillas)
{
    CargarListaFilas(lista,
                     filasConManejo(QStringLiteral("CargarComboGral"), tipoConexion,
                                    sqlDistinto(tabla, campoTexto, campoId, orden, condicion)),
                     blancoPrimero, conCasillas);
}

void CargarComboMeses(QComboBox* combo, const QString& tabla, const QString& campoTexto, const QString& campoId,
                      const QString& orden, bool blancoPrimero, const QString& condicion)
{
    FilasLista filas = filasConManejo(QStringLiteral("CargarComboGral"), 0,
                                      sqlDistinto(tabla, campoTexto, campoId, orden, condicion));
    // Names replace numbers after the database has sorted, so an order by month number survives:
    // 1, 2, 10 stay in that sequence and are not put in alphabetical order. A text that is no
    // number reaches DevolverMes as 0.
    for (auto& f : filas)
        f.second = DevolverMes(f.second.toInt());
    CargarComboFilas(combo, filas, blancoPrimero);
}

void CargarComboPreventivas(QComboBox* combo)
{
    CargarComboFilas(combo, filasConManejo(QStringLiteral("CargarComboPreventivas"), 0, kSqlPreventivas));
}

void CargarComboPreventivasDBFinca(QComboBox* combo)
{
    CargarComboFilas(combo, filasConManejo(QStringLiteral("CargarComboPreventivasDBFinca"), 1, kSqlPreventivas));
}

namespace {

// A typed text joins its list through the list's owner: the treatments'
// own class, or the coded list that keeps the table; false when the owner
// refused it (it has told the user). Any other table is refused with a
// db::Error, never written here.
bool agregarALista(const QString& tabla, const QString& texto)
{
    // Treatments are tested first because they are stored by a class of their own. Case is
    // ignored, so "listapreventiva" takes this branch too.
    if (tabla.compare(QLatin1String("ListaPreventiva"), Qt::CaseInsensitive) == 0) {
        CListaPreventiva tratamiento(*basFunciones::ConexionFincaTipo(0));
        tratamiento.DescripcionTratamiento = texto;
        return tratamiento.Guardar();
    }
    // A table without a generic definition, or one whose definition names an owner, raises an
    // error here; it travels up to the trap in BuscarRegCombo and nothing is written.
    const CListaGenerica::Definicion* d = CListaGenerica::definicionDeTabla(tabla);
    if (!d || d->dueno)
        throw db::Error(db::err::kNotUpdatable, QStringLiteral("La lista %1 no admite agregar desde aquí.").arg(tabla));
    CListaGenerica lista;
    lista.setListaActual(d->codigo);
    lista.setTipoConexion(0);
    return lista.VerificarListaGenericaExiste(texto);
}

}  // namespace

void BuscarRegCombo(QComboBox* combo, const QString& texto, const QString& tabla, const QString& campoTexto,
                    const QString& campoId, const std::function<qint64(const QString&)>& agregar,
                    const QString& procedimiento, const QString& modulo)
{
    if (!combo)
        return;
    // Lookup, question, storing and reload share one trap, so a retry starts again from the lookup
    // and does not repeat just the step that failed.
    AtraparErrores(procedimiento.isEmpty() ? QStringLiteral("BuscarRegCombo") : procedimiento,
                   modulo.isEmpty() ? kModuloFunciones : modulo, [&] {
        // Table and column names are joined into the SQL, while the typed text is bound, so quotes
        // in it need no escaping. The query selects the constant 1, so a null result can only mean
        // that no row matched.
        const bool existe = !basFunciones::ConexionFincaTipo(0)
                                 ->scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(tabla, campoTexto),
                                          {texto})
                                 .isNull();
        if (existe) {
            // Existence is checked in the table but the selection is made in the combo; when the
            // combo lacks the entry, its current selection stays.
            fncSelLista(combo, texto);
            return;
        }
        const int r = Dialogos::MsgBox(QStringLiteral("El registro no existe.\n¿Desea agregarlo?"),
                                       Dialogos::vbYesNo | Dialogos::vbInformation,
                                       QStringLiteral("Agregar Datos"));
        if (r != Dialogos::vbYes)
            return;
        if (agregar) {
            // The callback stores the text and answers the new key. A key of 0 or less ends here,
            // with the combo neither reloaded nor changed.
            const qint64 id = agregar(texto);
            if (id <= 0)
                return;
            // The text column serves as the order column too, and the condition "1" brings back
            // the whole table, whatever filter the combo was first filled with.
            CargarComboGralTipoConexion(combo, tabla, campoTexto, campoId, campoTexto, false, QStringLiteral("1"), 0);
            SeleccionarComboPorId(combo, id);
            return;
        }
        if (!agregarALista(tabla, texto))
            return;
        CargarComboGralTipoConexion(combo, tabla, campoTexto, campoId, campoTexto, false, QStringLiteral("1"), 0);
        // No key is known on this path, so the entry is looked up by its text.
        fncSelLista(combo, texto);
    });
}

bool ValidarCrearItemCombo(QComboBox* combo, int lista, const QString& campoTexto, const QString& campoId,
                           const QString& campoOrden, const QString& pregunta, bool /*bandera*/,
                           const QString& condicion, int tipoConexion)
{
    // An index of 0 or more means a listed entry is chosen, so there is nothing to create.
    if (!combo || combo->currentIndex() >= 0)
        return true;
    // Asked about and stored as typed: a new entry, even when another reads
    // the same.
    const QString texto = combo->currentText();
    if (texto.isEmpty())
        return true;
    // Each "{dato}" is replaced: "¿Crear {dato}?" with the text Maíz asks "¿Crear Maíz?".
    QString dato = pregunta;
    dato.replace(QStringLiteral("{dato}"), texto);
    if (Dialogos::MsgBox(dato, Dialogos::vbYesNo) != Dialogos::vbYes)
        return true;
    const CListaGenerica::Definicion* def = CListaGenerica::definicion(lista);
    CListaGenerica entrada;
    entrada.setListaActual(lista);
    entrada.setTipoConexion(tipoConexion);
    entrada.setDescripcion(texto);
    // The order of the tests matters: a list number without a definition is stopped before
    // anything is stored, and the key is read only after Guardar has run. A failure leaves the
    // typed text in the combo and still answers true.
    if (!def || !entrada.Guardar(CListaGenerica::Alta::ComoEscrito) || entrada.IDLista() <= 0)
        return true;
    CargarComboGralTipoConexion(combo, QString::fromLatin1(def->tabla), campoTexto, campoId, campoOrden, false,
                                condicion, tipoConexion);
    // Selected by key, because storing as typed can leave two entries with the same text, and a
    // search by text would stop at the first.
    SeleccionarComboPorId(combo, entrada.IDLista());
    return true;
}

void CargarListViewGral(QTreeWidget* vista, const QString& desde, const QString& campoTexto,
                        const QString& campoClave, const QString& orden, bool blancoPrimero,
                        const QString& condicion, bool vineta, const QStringList& extras, int tipoConexion)
{
    if (!vista)
        return;
    QList<FilaListView> filas;
    AtraparErrores(QStringLiteral("CargarListViewGral"), kModuloFunciones, [&] {
        // Key in column 0, text in column 1, extras from column 2 on: the loop below reads by
        // these positions, so a new column must go at the end.
        QStringList columnas{campoClave, campoTexto};
        columnas << extras;
        QString sql = QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3")
                          .arg(columnas.join(QStringLiteral(", ")), desde, donde(condicion));
        if (!orden.trimmed().isEmpty())
            sql += QStringLiteral(" ORDER BY ") + orden;
        filas.clear();
        for (const Fila& f : leerFilas(tipoConexion, sql)) {
            FilaListView fila;
            fila.clave = f.value(0).toString();
            fila.texto = f.value(1).toString();
            for (int c = 2; c < f.size(); ++c)
                fila.extras << f.at(c).toString();
            // The first extra column is both shown and used as the tick. Only the exact text "1"
            // ticks the item: 0 and -1 leave it unticked, and so does a view without extras.
            fila.marcado = f.size() > 2 && f.at(2).toString() == QLatin1String("1");
            filas << fila;
        }
    });
    // Filling happens outside the trap, so after a failed read the view is emptied and does not go
    // on showing old rows.
    CargarListViewFilas(vista, filas, blancoPrimero, vineta);
}

void CargarListViewGralArchivos(QTreeWidget* vista, const QString& carpeta, bool blancoPrimero,
                                const QString& patron, bool vineta)
{
    if (!vista)
        return;
    const QRegularExpression filtro(patron);
    QList<FilaListView> filas;
    // A folder that does not exist gives an empty list, and the view then holds at most the blank
    // item.
    const QStringList archivos = QDir(carpeta).entryList(QDir::Files, QDir::Name);
    for (const QString& nombre : archivos) {
        // An invalid pattern lets no file through. The match may fall anywhere in the name unless
        // the pattern is anchored: "\.htm" accepts "a.html" as well, "\.htm$" does not.
        if (!patron.isEmpty() && (!filtro.isValid() || !filtro.match(nombre).hasMatch()))
            continue;
        FilaListView fila;
        fila.clave = nombre;
        fila.texto = nombre;
        filas << fila;
    }
    CargarListViewFilas(vista, filas, blancoPrimero, vineta);
}

}  // namespace basFunciones
