/*
 * Keeps custom listings as stored queries in the ConexionFinca database, with their grouping
 * fields as rows of GruposPersonalizado. The two halves are tied only by the listing's name, so
 * renaming and full deletion change both inside one transaction. To show a listing,
 * LeerPropiedades fetches the query text and hands it to ClasificarCampos, which takes it apart
 * through SiguientePalabra. GuardarListado leaves a failure to AtraparErrores, whereas
 * AlmacenarListado throws, so that a caller with a transaction of its own can give it up.
 */
#include "listings/custom/ListadosGuardados.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/EscritorTabla.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SavedQueries.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace basListados::inline personalizados {

namespace {

const QString kModulo = u"frmPropListados"_s;
constexpr int kTablaGruposPersonalizado = 94;

// Stored queries carry the prefix while the Listado column holds the bare name, so only the
// saved-query calls go through here; a prefixed name bound to Listado would match no row written
// under the bare one.
QString consulta(const QString& nombre) { return QString::fromUtf16(kPrefijoListado) + nombre; }

bool separador(QChar ch) { return ch == u' ' || ch == u',' || ch == u';' || ch == u'\r' || ch == u'\n'; }

}  // namespace

bool GuardarListado(const QString& nombre, const QString& sql)
{
    return AtraparErrores(u"GuardarListado"_s, kModulo,
                          [&] { db::saveQueryText(basFunciones::ConexionFinca(), consulta(nombre), sql); });
}

// The 2 characters cut from each name are the length of kPrefijoListado, so both must change
// together: "p_Partos" comes back as "Partos", which consulta() turns into "p_Partos" again.
QStringList ListadosGuardados()
{
    QStringList r;
    for (const QString& n : db::savedQueryNames(*basFunciones::ConexionFinca())) {
        // The wizard's listings begin "p_" as it writes them; "P_..." is none.
        if (n.startsWith(QString::fromUtf16(kPrefijoListado), Qt::CaseSensitive))
            r << n.mid(2);
    }
    return r;
}

// Reads on past the word asked for, because `total` needs the whole text. In "SELECT [A B], [C]
// FROM T;" word 3 is "[C]" and the total is 5. Two blanks in a row give an empty word, which
// callers must expect. A number beyond the last word returns an empty string.
QString SiguientePalabra(int numero, const QString& texto, int& total)
{
    const qsizetype largo = texto.size();
    qsizetype p = 0;  // from 0 here; the text's last character always ends a word
    int c = 0;
    bool corchetes = false;
    QString w, r;
    // Reading the last character as a blank closes a final word without a separate case after the
    // loop.
    auto en = [&](qsizetype i) { return i < largo - 1 ? texto.at(i) : QChar(u' '); };
    for (;;) {
        if (p >= largo - 1) {
            total = c;
            return r;
        }
        // A pass that continues a bracketed name is still the same word, so it must not be counted
        // again.
        if (!corchetes)
            total = ++c;
        QChar ch = en(p);
        while (!separador(ch) && p < largo - 1) {
            if (ch == u'[')
                corchetes = true;
            else if (ch == u']')
                corchetes = false;
            w += ch;
            ch = en(++p);
        }
        if (c == numero && !corchetes) {
            r = w;
            w.clear();
            ++p;
        } else if (corchetes) {
            // A separator inside brackets belongs to the name: for "[A B]" the loop above stops at
            // the blank, which is kept here, and the next pass adds "B]".
            w += ch;
            ++p;
        } else {
            w.clear();
            if (ch == u',') {
                p += 2;
            } else if (ch == u'\r' || ch == u'\n') {
                const QChar siguiente = en(p + 1);
                p += (p + 1 < largo - 1 && (siguiente == u'\r' || siguiente == u'\n')) ? 2 : 1;
            } else if (ch == u';') {
                return r;
            } else {
                ++p;
            }
        }
    }
}

void ClasificarCampos(const QString& sql, QStringList& campos, QStringList& orden)
{
    enum { Ninguna, Campos, Otra, Orden } parte = Ninguna;
    int total = 0;
    // Called for `total` alone. Each later call starts again from the beginning of the text, so
    // words are fetched purely by number.
    SiguientePalabra(1, sql, total);
    for (int i = 1; i <= total; ++i) {
        int t = 0;
        QString palabra = SiguientePalabra(i, sql, t);
        // Keywords are compared before the brackets come off, so a field stored as [ORDER] is
        // taken as a field and not as the start of a clause.
        if (palabra == u"SELECT") {
            parte = Campos;
            continue;
        }
        if (palabra == u"FROM" || palabra == u"INTO") {
            parte = Otra;
            continue;
        }
        // BY alone is enough to switch, so the levels of a GROUP BY enter `orden` ahead of the
        // ORDER BY fields: "GROUP BY [G] ORDER BY [F]" gives G, F.
        if (palabra == u"ORDER" || palabra == u"BY") {
            parte = Orden;
            continue;
        }
        // "[Peso vivo]" has its closing bracket at 10, so 9 characters from position 1 are kept.
        // Without a closing bracket the whole rest is taken.
        if (palabra.startsWith(u'[')) {
            const qsizetype fin = palabra.indexOf(u']');
            palabra = palabra.mid(1, fin < 0 ? -1 : fin - 1);
        }
        if (palabra.isEmpty() || palabra == u"IDAnimal")
            continue;
        if (parte == Campos)
            campos << palabra;
        else if (parte == Orden)
            orden << palabra;
    }
}

PropiedadesListado LeerPropiedades(const QString& nombre)
{
    PropiedadesListado p;
    p.nombre = nombre;
    // The stored query and the grouping rows are two steps: gone on past a
    // query that cannot be read, the grouping fields are still listed.
    const bool seguir = AtraparErrores(u"Form_Load"_s, kModulo, [&] {
        const auto q = db::findSavedQuery(*basFunciones::ConexionFinca(), consulta(nombre));
        // A missing query is raised as an error so that it takes the same path through the handler
        // as one that cannot be read.
        if (!q)
            throw db::makeError(db::err::kItemNotFound, consulta(nombre));
        p.creado = q->created;
        ClasificarCampos(q->sql, p.campos, p.orden);
    }).siguio();
    if (!seguir)
        return p;
    AtraparErrores(u"Form_Load"_s, kModulo, [&] {
        // Without the ORDER BY the engine could return the grouping fields in any order.
        db::Statement st = basFunciones::ConexionFinca()->prepare(
            u"SELECT Campo FROM GruposPersonalizado WHERE Listado = ? ORDER BY rowid"_s);
        st.bind(1, nombre);
        while (st.next())
            p.grupos << st.value(0).toString();
    });
    return p;
}

bool RenombrarListado(const QString& actual, const QString& nuevo, bool* tomado)
{
    // The name is not checked: an empty one leaves the stored query "p_".
    if (nuevo == actual)
        return true;
    bool repetido = false;
    // Runs at every return from here on, so a failed lookup reports false and a taken name true.
    // The early return for an unchanged name comes before it and leaves `*tomado` untouched.
    const auto avisar = qScopeGuard([&] {
        if (tomado)
            *tomado = repetido;
    });
    // A change of letter case only, such as "lote" to "Lote", skips the lookup, so that the
    // listing is not refused on account of its own entry.
    if (actual.compare(nuevo, Qt::CaseInsensitive) != 0
        && !AtraparErrores(u"cmdAceptar_Click"_s, kModulo, [&] {
               repetido = db::findSavedQuery(*basFunciones::ConexionFinca(), consulta(nuevo)).has_value();
           }))
        return false;
    if (repetido) {
        Dialogos::MsgBox(u"Ya existe un listado con el nombre \"%1\",\r\nseleccione un nombre diferente o elimine\r\n"
                         "el listado %1 para poder usar dicho nombre"_s.arg(nuevo),
                         Dialogos::vbOKOnly | Dialogos::vbCritical, u"Ya existe el listado"_s);
        return false;
    }
    return AtraparErrores(u"cmdAceptar_Click"_s, kModulo, [&] {
        auto c = basFunciones::ConexionFinca();
        // Rows and query must change name together: with only one renamed, LeerPropiedades would
        // find the text without its grouping fields.
        db::Transaction t(c);
        EscritorTabla::Actualizar(*c, u"GruposPersonalizado"_s, {{u"Listado"_s, nuevo}}, u"Listado = ?"_s, {actual});
        db::renameSavedQuery(c, consulta(actual), consulta(nuevo));
        t.commit();
    });
}

// Leaves the stored query in place; EliminarListado is the one that removes both.
bool EliminaListado(const QString& nombre)
{
    return AtraparErrores(u"EliminaListado"_s, kModulo, [&] {
        basFunciones::EliminarConRegistro(basFunciones::ConexionFinca(), kTablaGruposPersonalizado, u"Listado = ?"_s,
                                          {nombre});
    });
}

void AlmacenarListado(const QString& nombre, const QString& sql)
{
    // The database's rule refuses everything but a leading blank of the
    // name the user typed, which would hide behind the prefix.
    if (nombre.isEmpty() || nombre.front().isSpace())
        throw db::Error(db::err::kInvalidName, u"'%1' no es un nombre válido."_s.arg(nombre));
    db::saveQueryText(basFunciones::ConexionFinca(), consulta(nombre), sql);
}

// Commits only after both deletions, so an error in the second does not leave a listing stripped
// of its grouping fields. The final 3 is the step number given to the handler.
ResultadoPaso EliminarListado(const QString& nombre)
{
    return AtraparErrores(u"mnuLiElimina_Click"_s, u"frmPopup"_s, [&] {
        auto c = basFunciones::ConexionFinca();
        db::Transaction t(c);
        basFunciones::EliminarConRegistro(c, kTablaGruposPersonalizado, u"Listado = ?"_s, {nombre});
        db::deleteSavedQuery(c, consulta(nombre));
        t.commit();
    }, 3);
}

}  // namespace basListados::personalizados
