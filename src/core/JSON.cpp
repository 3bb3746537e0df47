/*
 * Reads JSON text into a tree of JsonValue nodes and writes such a tree back as text. ParsearJson
 * and ParsearObjetoJson run a Lector over a whole text and leave their error in t_error for
 * UltimoError. LectorArreglo takes one array piece by piece from a byte source and hands out an
 * item per Siguiente call, reading it with Lector but keeping the error in its own field. What was
 * read before a failure is still returned, so a caller has to check the error as well as the
 * result.
 */
#include "JSON.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace JSON {

namespace {

// Cleared at the start of both whole-text parsers, so it describes the latest parse on the calling
// thread.
thread_local QString t_error;

// The one shared answer to a failed lookup. Returning a reference to it lets lookups be chained
// through missing members without a test at each step.
const JsonValue& vacio()
{
    static const JsonValue v;
    return v;
}

QString enPosicion(const char* que, qint64 pos0)
{
    return QStringLiteral("Invalid %1 at position %2").arg(QLatin1String(que)).arg(pos0 + 1);
}

// Recursive-descent reader over one text. Positions are 0-based inside and
// reported 1-based. Each parse* either consumes a whole value or sets the
// error and answers false; nothing throws.
class Lector {
public:
    explicit Lector(const QString& t) : m_t(t) {}

    int pos = 0;
    qint64 base = 0;  // where m_t starts in the whole text, for the errors
    QString error;

    void blancos()
    {
        while (pos < m_t.size() && m_t.at(pos).isSpace())
            ++pos;
    }
    bool fin() const { return pos >= m_t.size(); }
    // The null character at the end matches no bracket, quote or comma, so callers can compare
    // without testing fin() first.
    QChar actual() const { return fin() ? QChar() : m_t.at(pos); }

    // `profundidad` is the depth of the container that holds this value; a nested one gets one
    // more. `out` is written only on success, so a nested container that fails halfway is
    // discarded whole.
    bool valor(JsonValue& out, int profundidad)
    {
        blancos();
        if (fin())
            return fallar("Value");
        const QChar c = actual();
        if (c == QLatin1Char('{')) {
            auto o = std::make_shared<JsonDict>();
            if (!objeto(*o, profundidad + 1))
                return false;
            out = JsonValue(o);
            return true;
        }
        if (c == QLatin1Char('[')) {
            auto a = std::make_shared<JsonColeccion>();
            if (!arreglo(*a, profundidad + 1))
                return false;
            out = JsonValue(a);
            return true;
        }
        if (c == QLatin1Char('"')) {
            QString s;
            if (!texto(s))
                return false;
            out = JsonValue(s);
            return true;
        }
        // Only the prefix is compared: in [truex] the value reads as true, and the x is then
        // refused by the enclosing array as "Invalid Array at position 6".
        if (literal("true")) {
            out = JsonValue(true);
            return true;
        }
        if (literal("false")) {
            out = JsonValue(false);
            return true;
        }
        if (literal("null")) {
            out = JsonValue::null();
            return true;
        }
        if (QStringLiteral("+-0123456789.eE").contains(c))
            return numero(out);
        return fallar("Value");
    }

    // At "{"; leaves pos after "}". Members read before a failure stay in o.
    bool objeto(JsonDict& o, int profundidad)
    {
        // Bounds the recursion, and with it the stack a hostile or broken text can use. The
        // outermost container counts as 1, and one exactly at the limit is still read.
        if (profundidad > kProfundidadMaxima)
            return fallarCon(QStringLiteral("Nesting too deep at position %1").arg(base + pos + 1));
        if (actual() != QLatin1Char('{'))
            return fallar("Object");
        ++pos;
        blancos();
        // The empty object is settled before the loop because the loop demands a member. After a
        // comma another member is therefore required: {"a":1,} fails at position 8, on the closing
        // brace.
        if (actual() == QLatin1Char('}')) {
            ++pos;
            return true;
        }
        for (;;) {
            blancos();
            if (actual() != QLatin1Char('"'))
                return fallar("Object");
            QString clave;
            if (!texto(clave))
                return false;
            blancos();
            if (actual() != QLatin1Char(':'))
                return fallar("Object");
            ++pos;
            JsonValue v;
            if (!valor(v, profundidad))
                return false;
            // A repeated key keeps its first place and takes the last value: {"a":1,"b":2,"a":3}
            // gives a=3, then b=2.
            o.asignar(clave, std::move(v));
            blancos();
            if (actual() == QLatin1Char(',')) {
                ++pos;
                continue;
            }
            if (actual() == QLatin1Char('}')) {
                ++pos;
                return true;
            }
            return fallar("Object");
        }
    }

    // At "["; leaves pos after "]". Items read before a failure stay in a.
    bool arreglo(JsonColeccion& a, int profundidad)
    {
        if (profundidad > kProfundidadMaxima)
            return fallarCon(QStringLiteral("Nesting too deep at position %1").arg(base + pos + 1));
        if (actual() != QLatin1Char('['))
            return fallar("Array");
        ++pos;
        blancos();
        // As in objeto, an empty array is accepted only here; in [1,] the bracket after the comma
        // is read as a value and gives "Invalid Value at position 4".
        if (actual() == QLatin1Char(']')) {
            ++pos;
            return true;
        }
        for (;;) {
            JsonValue v;
            if (!valor(v, profundidad))
                return false;
            a.agregar(std::move(v));
            blancos();
            if (actual() == QLatin1Char(',')) {
                ++pos;
                continue;
            }
            if (actual() == QLatin1Char(']')) {
                ++pos;
                return true;
            }
            return fallar("Array");
        }
    }

private:
    // A reference: the text must outlive the reader and stay unchanged while it reads.
    const QString& m_t;

    bool fallar(const char* que) { return fallarCon(enPosicion(que, base + pos)); }
    // The first error stays, and the answer is false so that a caller can return it directly.
    bool fallarCon(const QString& e)
    {
        if (error.isEmpty())
            error = e;
        return false;
    }

    // Moves pos only on a full match, so the words can be tried one after another from the same
    // place. Near the end of the text the slice is shorter and simply does not match.
    bool literal(const char* palabra)
    {
        const QLatin1String p(palabra);
        if (QStringView(m_t).mid(pos, p.size()) != p)
            return false;
        pos += int(p.size());
        return true;
    }

    bool numero(JsonValue& out)
    {
        const int inicio = pos;
        static const QString kCaracteres = QStringLiteral("+-0123456789.eE");
        while (!fin() && kCaracteres.contains(actual()))
            ++pos;
        bool ok = false;
        const double d = QStringView(m_t).mid(inicio, pos - inicio).toDouble(&ok);
        if (!ok || !std::isfinite(d)) {
            // Back to the first character, so that the error points at the start of the number:
            // position 2 for [1-2].
            pos = inicio;
            return fallar("Number");
        }
        out = JsonValue(d);
        return true;
    }

    static int hex(QChar c)
    {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    }

    // At the opening quote; leaves pos after the closing one.
    bool texto(QString& out)
    {
        // Kept for the error of a text that is never closed, which points at its opening quote and
        // not at the end of the input.
        const int inicio = pos;
        ++pos;
        out.clear();
        while (!fin()) {
            const QChar c = m_t.at(pos);
            if (c == QLatin1Char('"')) {
                ++pos;
                return true;
            }
            if (c != QLatin1Char('\\')) {
                // A run of plain characters goes in at once.
                const int desde = pos;
                while (pos < m_t.size() && m_t.at(pos) != QLatin1Char('"') && m_t.at(pos) != QLatin1Char('\\'))
                    ++pos;
                out.append(QStringView(m_t).mid(desde, pos - desde));
                continue;
            }
            ++pos;
            // A backslash as the very last character leaves the loop and counts as an unclosed
            // text.
            if (fin())
                break;
            const QChar e = m_t.at(pos);
            switch (e.unicode()) {
            case '"': out.append(QLatin1Char('"')); break;
            case '\\': out.append(QLatin1Char('\\')); break;
            case '/': out.append(QLatin1Char('/')); break;
            case 'b': out.append(QChar(0x08)); break;
            case 'f': out.append(QChar(0x0C)); break;
            case 'n': out.append(QLatin1Char('\n')); break;
            case 'r': out.append(QLatin1Char('\r')); break;
            case 't': out.append(QLatin1Char('\t')); break;
            case 'u': {
                // pos is on the u and its four digits end at pos + 4, which must exist. Errors in
                // an escape point at its backslash, one place before.
                if (pos + 4 >= m_t.size())
                    return fallarCon(enPosicion("String", base + pos - 1));
                int code = 0;
                for (int i = 1; i <= 4; ++i) {
                    const int h = hex(m_t.at(pos + i));
                    if (h < 0)
                        return fallarCon(enPosicion("String", base + pos - 1));
                    code = code * 16 + h;
                }
                // UTF-16 code units: a surrogate pair written as two escapes
                // joins into one character by itself.
                out.append(QChar(ushort(code)));
                // Stops on the last digit; the increment after the switch steps past it, as it
                // does for the one-letter escapes.
                pos += 4;
                break;
            }
            default:
                return fallarCon(enPosicion("String", base + pos - 1));
            }
            ++pos;
        }
        return fallarCon(enPosicion("String", base + inicio));
    }
};

}  // namespace

// --- JsonValue -------------------------------------------------------------

JsonValue JsonValue::null()
{
    JsonValue v;
    v.m_tipo = Tipo::Null;
    return v;
}

JsonValue::JsonValue(bool b) : m_tipo(Tipo::Booleano), m_bool(b) {}
JsonValue::JsonValue(double d) : m_tipo(Tipo::Numero), m_numero(d) {}
JsonValue::JsonValue(const QString& s) : m_tipo(Tipo::Texto), m_texto(s) {}
// A null pointer becomes a JSON null, so the type Objeto guarantees a dictionary that aVariant,
// clonar and serializar dereference untested; the array constructor does the same. m_tipo has to
// be declared before the pointer in the class, since its initializer tests the argument that the
// other one moves from.
JsonValue::JsonValue(std::shared_ptr<JsonDict> o) : m_tipo(o ? Tipo::Objeto : Tipo::Null), m_objeto(std::move(o)) {}
JsonValue::JsonValue(std::shared_ptr<JsonColeccion> a)
    : m_tipo(a ? Tipo::Arreglo : Tipo::Null), m_arreglo(std::move(a))
{
}

// A text gives false whatever it says, "true" included; only booleans and nonzero numbers can give
// true.
bool JsonValue::aBool() const
{
    switch (m_tipo) {
    case Tipo::Booleano: return m_bool;
    case Tipo::Numero: return m_numero != 0.0;
    default: return false;
    }
}

// True converts to -1, not 1. A text is trimmed and converted, so " 12.5 " gives 12.5; one that is
// no number gives `siNo`, as do nulls and containers.
double JsonValue::aDouble(double siNo) const
{
    switch (m_tipo) {
    case Tipo::Numero: return m_numero;
    case Tipo::Booleano: return m_bool ? -1.0 : 0.0;
    case Tipo::Texto: {
        bool ok = false;
        const double d = m_texto.trimmed().toDouble(&ok);
        return ok ? d : siNo;
    }
    default: return siNo;
    }
}

// Numbers take the shortest digits that read back as the same double, so 0.1 stays "0.1". Nulls
// and containers give an empty string.
QString JsonValue::aTexto() const
{
    switch (m_tipo) {
    case Tipo::Texto: return m_texto;
    case Tipo::Numero: return QString::number(m_numero, 'g', QLocale::FloatingPointShortest);
    case Tipo::Booleano: return m_bool ? QStringLiteral("True") : QStringLiteral("False");
    default: return {};
    }
}

// Anything but an object answers with the shared empty value, as a missing key does.
const JsonValue& JsonValue::operator[](const QString& clave) const
{
    return m_objeto ? m_objeto->item(clave) : vacio();
}

const JsonValue& JsonValue::item(int indice1) const
{
    return m_arreglo ? m_arreglo->item(indice1) : vacio();
}

// QVariantMap sorts by key, so the order of an object's members is lost here; serializar keeps it.
// A null and a missing value both become an invalid QVariant.
QVariant JsonValue::aVariant() const
{
    switch (m_tipo) {
    case Tipo::Vacio:
    case Tipo::Null: return {};
    case Tipo::Booleano: return m_bool;
    case Tipo::Numero: return m_numero;
    case Tipo::Texto: return m_texto;
    case Tipo::Objeto: {
        QVariantMap m;
        for (const auto& [k, v] : m_objeto->miembros())
            m.insert(k, v.aVariant());
        return m;
    }
    case Tipo::Arreglo: {
        QVariantList l;
        for (const JsonValue& v : *m_arreglo)
            l << v.aVariant();
        return l;
    }
    }
    return {};
}

// Copying a JsonValue copies the pointer to its container, and a change made through one copy
// shows in the other. Here containers are rebuilt at every level, so the result shares none with
// the source.
JsonValue JsonValue::clonar() const
{
    if (m_tipo == Tipo::Objeto) {
        auto o = std::make_shared<JsonDict>();
        for (const auto& [k, v] : m_objeto->miembros())
            o->asignar(k, v.clonar());
        return JsonValue(o);
    }
    if (m_tipo == Tipo::Arreglo) {
        auto a = std::make_shared<JsonColeccion>();
        for (const JsonValue& v : *m_arreglo)
            a->agregar(v.clonar());
        return JsonValue(a);
    }
    return *this;
}

QString JsonValue::serializar() const
{
    switch (m_tipo) {
    case Tipo::Vacio:
    case Tipo::Null: return QStringLiteral("null");
    case Tipo::Booleano: return m_bool ? QStringLiteral("true") : QStringLiteral("false");
    case Tipo::Numero:
        // JSON has no notation for infinity or NaN, so they are written as null.
        return std::isfinite(m_numero) ? QString::number(m_numero, 'g', QLocale::FloatingPointShortest)
                                       : QStringLiteral("null");
    case Tipo::Texto: return EscaparTexto(m_texto);
    case Tipo::Objeto: {
        QStringList partes;
        for (const auto& [k, v] : m_objeto->miembros())
            partes << EscaparTexto(k) + QLatin1Char(':') + v.serializar();
        return QLatin1Char('{') + partes.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    case Tipo::Arreglo: {
        QStringList partes;
        for (const JsonValue& v : *m_arreglo)
            partes << v.serializar();
        return QLatin1Char('[') + partes.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    }
    return {};
}

// --- JsonDict / JsonColeccion -------------------------------------------------

int JsonDict::indice(const QString& clave) const
{
    return m_indice.value(clave, -1);
}

// The reference points into the dictionary or to the shared empty value. It should not be kept
// across asignar or quitar, which may move the members.
const JsonValue& JsonDict::item(const QString& clave) const
{
    const int i = indice(clave);
    return i < 0 ? vacio() : m_miembros[size_t(i)].second;
}

// m_miembros holds the members in the order of insertion and m_indice maps each key to its place
// there; the two must change together. An existing key keeps its place.
void JsonDict::asignar(const QString& clave, JsonValue valor)
{
    const int i = indice(clave);
    if (i >= 0) {
        m_miembros[size_t(i)].second = std::move(valor);
        return;
    }
    // The size is read before the member is added, which makes it the new member's index.
    m_indice.insert(clave, int(m_miembros.size()));
    m_miembros.emplace_back(clave, std::move(valor));
}

bool JsonDict::quitar(const QString& clave)
{
    const int i = indice(clave);
    if (i < 0)
        return false;
    m_miembros.erase(m_miembros.begin() + i);
    m_indice.remove(clave);
    // Members behind the removed one moved down by one. With a, b, c at 0, 1, 2, removing b turns
    // c's 2 into 1 and leaves a at 0.
    for (auto it = m_indice.begin(); it != m_indice.end(); ++it)
        if (it.value() > i)
            --it.value();
    return true;
}

QStringList JsonDict::claves() const
{
    QStringList c;
    for (const auto& m : m_miembros)
        c << m.first;
    return c;
}

// Indices run from 1 to count(); outside that range the answer is the shared empty value.
const JsonValue& JsonColeccion::item(int indice1) const
{
    if (indice1 < 1 || indice1 > count())
        return vacio();
    return m_items[size_t(indice1 - 1)];
}

// --- entry points ------------------------------------------------------------------

std::optional<JsonColeccion> ParsearJson(const QString& texto)
{
    // Empty only when the text does not begin with an array. A later failure still returns the
    // items read before it, so a result with a value is complete only if UltimoError() is empty.
    t_error.clear();
    Lector l(texto);
    l.blancos();
    if (l.actual() != QLatin1Char('[')) {
        t_error = QStringLiteral("Invalid JSON");
        return std::nullopt;
    }
    JsonColeccion c;
    if (l.arreglo(c, 1)) {
        l.blancos();
        // The array itself was good, so l.error is still empty here. For "[1] x" it becomes
        // "Invalid JSON at position 5".
        if (!l.fin())
            l.error = enPosicion("JSON", l.pos);
    }
    t_error = l.error;
    return c;
}

// `posicion` counts from 1 both in and out, which lets a caller read objects standing one after
// another: in {"a":1}{"b":2} it goes from 1 to 8, the second brace. Without an object at that
// place it is left unchanged; after a failure inside the object it tells where the reading
// stopped.
JsonDict ParsearObjetoJson(const QString& texto, int& posicion)
{
    t_error.clear();
    Lector l(texto);
    l.pos = qMax(0, posicion - 1);
    l.blancos();
    JsonDict d;
    if (l.actual() != QLatin1Char('{')) {
        t_error = QStringLiteral("Invalid Object at position %1").arg(l.pos + 1);
        return d;
    }
    l.objeto(d, 1);
    t_error = l.error;
    posicion = l.pos + 1;
    return d;
}

QString UltimoError() { return t_error; }

// --- LectorArreglo -------------------------------------------------------------

LectorArreglo::LectorArreglo(Fuente fuente, qint64 bytesPorLectura)
    : m_fuente(std::move(fuente)), m_bytesPorLectura(std::max<qint64>(bytesPorLectura, 1))
{
}

// Appends one more decoded piece to m_texto; false once the source has ended or failed. True does
// not promise new characters, since the piece may hold just part of one, so callers loop.
bool LectorArreglo::leerMas()
{
    if (m_finFuente)
        return false;
    // What was consumed goes: the text held is the item being read.
    if (m_pos > 0) {
        // Dropping the front shifts every offset into m_texto. m_base grows by the same amount, so
        // m_base plus an offset remains the position in the whole text, counted in UTF-16 units
        // and not in bytes.
        m_texto.remove(0, m_pos);
        m_explorado -= m_pos;
        m_base += m_pos;
        m_pos = 0;
    }
    // The bytes of a cut character wait at the front of the buffer, and the new piece is read in
    // right behind them.
    m_bytes.resize(m_incompletos + m_bytesPorLectura);
    const qint64 n = m_fuente(m_bytes.data() + m_incompletos, m_bytesPorLectura);
    if (n <= 0) {
        // The last character unfinished reads as the whole text's would.
        m_finFuente = true;
        // The source answers a negative count for a failure and 0 for its end. The difference
        // matters later: a broken source turns whatever error follows into "Incomplete JSON".
        m_rota = n < 0;
        m_texto += QString::fromUtf8(m_bytes.constData(), m_incompletos);
        m_incompletos = 0;
        return false;
    }
    qsizetype fin = m_incompletos + qsizetype(n);
    // A character cut at the end of the piece waits for the rest: the text
    // is cut before a leading byte whose sequence goes past the end.
    qsizetype corte = fin;
    // Looks back three bytes at most for the last leading byte, as a UTF-8 sequence has up to
    // four. If a piece ends in E2 82, the first two bytes of a three-byte character, 82 is skipped
    // as a continuation, E2 needs one byte more than there is, and both wait.
    for (qsizetype i = fin - 1; i >= 0 && i >= fin - 3; --i) {
        const auto b = static_cast<unsigned char>(m_bytes[i]);
        if ((b & 0xC0) == 0x80)
            continue;
        const qsizetype largo = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (i + largo > fin)
            corte = i;
        break;
    }
    m_texto += QString::fromUtf8(m_bytes.constData(), corte);
    m_incompletos = fin - corte;
    // memmove because the two ranges may overlap.
    std::memmove(m_bytes.data(), m_bytes.constData() + corte, size_t(m_incompletos));
    return true;
}

bool LectorArreglo::hastaNoBlanco()
{
    // The text is looked at once more after leerMas answers false, since that last call may still
    // have added an unfinished character.
    for (bool mas = true;; mas = leerMas()) {
        while (m_pos < m_texto.size() && m_texto.at(m_pos).isSpace())
            ++m_pos;
        if (m_pos < m_texto.size())
            return true;
        if (!mas)
            return false;
    }
}

bool LectorArreglo::hastaDelimitador()
{
    // The item ends at the first comma or closing bracket outside its own
    // texts and brackets; the reader then reads it whole.
    for (bool mas = true;; mas = leerMas()) {
        // The scan goes on from m_explorado with its depth and quote state, so a long item
        // arriving in many pieces is not scanned again from its start. In {"a":[1,2]},3 the comma
        // inside is passed at depth 2 and the one after the brace stops it. Kinds of brackets are
        // not matched here; Lector does that.
        for (; m_explorado < m_texto.size(); ++m_explorado) {
            const char16_t c = m_texto.at(m_explorado).unicode();
            if (m_enTexto) {
                // The character after a backslash is passed over whatever it is, so an escaped
                // quote does not close the text.
                if (m_escape)
                    m_escape = false;
                else if (c == u'\\')
                    m_escape = true;
                else if (c == u'"')
                    m_enTexto = false;
                continue;
            }
            switch (c) {
            case u'"': m_enTexto = true; break;
            case u'{':
            case u'[': ++m_profundidad; break;
            case u'}':
            case u']':
                if (m_profundidad == 0)
                    return true;
                --m_profundidad;
                break;
            case u',':
                if (m_profundidad == 0)
                    return true;
                break;
            default: break;
            }
        }
        if (!mas)
            return false;
    }
}

// A broken source takes precedence over the given error, which may be a mere effect of the cut;
// the position is then one past the last character received. Setting Fin makes later calls answer
// false too.
bool LectorArreglo::fallar(const QString& error)
{
    m_error = m_rota ? QStringLiteral("Incomplete JSON at position %1").arg(m_base + m_texto.size() + 1) : error;
    m_paso = Paso::Fin;
    return false;
}

// Hands out the next item, writing `item` only when it answers true. False means either the proper
// end or a failure, and m_error tells them apart.
bool LectorArreglo::Siguiente(JsonValue& item)
{
    // The item before the fault was good and has been handed out already; its error comes one call
    // later. [1 2] gives 1 first, then "Invalid Array at position 4", as ParsearJson would report.
    if (!m_errorPendiente.isEmpty())
        return fallar(m_errorPendiente);
    switch (m_paso) {
    case Paso::Fin: return false;
    case Paso::Inicio:
        if (!hastaNoBlanco() || m_texto.at(m_pos) != QLatin1Char('['))
            return fallar(QStringLiteral("Invalid JSON"));
        ++m_pos;
        // An empty array; anything else, even the text's end, is read as
        // an item and says what is wrong.
        if (hastaNoBlanco() && m_texto.at(m_pos) == QLatin1Char(']')) {
            ++m_pos;
            m_paso = Paso::Cierre;
            // Goes straight on to the closing step, so an empty array also has what follows it
            // checked within this call.
            return Siguiente(item);
        }
        m_paso = Paso::Item;
        // The opening step moved m_pos alone; the scan has to start at the first item.
        m_explorado = m_pos;
        [[fallthrough]];
    case Paso::Item: {
        hastaDelimitador();
        // Tested before parsing, because a cut item can look whole: if the source broke in [123]
        // after [12, the number 12 would be handed out.
        if (m_rota)
            return fallar({});
        // The reader refers to m_texto directly, so it must be done before leerMas changes that
        // text again. Its base makes the errors count from the start of the whole text.
        Lector l(m_texto);
        l.base = m_base;
        l.pos = m_pos;
        JsonValue v;
        // Depth 1 stands for the array around the item, which gives the same nesting limit as
        // ParsearJson.
        if (!l.valor(v, 1))
            return fallar(l.error);
        l.blancos();
        const QChar c = l.actual();
        if (c == QLatin1Char(',')) {
            m_pos = l.pos + 1;
        } else if (c == QLatin1Char(']')) {
            m_pos = l.pos + 1;
            m_paso = Paso::Cierre;
        } else {
            m_errorPendiente = enPosicion("Array", m_base + l.pos);
        }
        m_explorado = m_pos;
        // The scan state belongs to one item and starts afresh for the next.
        m_profundidad = 0;
        m_enTexto = m_escape = false;
        item = std::move(v);
        ++m_leidos;
        return true;
    }
    case Paso::Cierre:
        // Nothing but blanks may follow the array.
        if (hastaNoBlanco())
            return fallar(enPosicion("JSON", m_base + m_pos));
        // Even with the closing bracket read, a source that failed before its end is an error:
        // what followed the array is unknown.
        if (m_rota)
            return fallar({});
        m_paso = Paso::Fin;
        return false;
    }
    return false;
}

QString EscaparTexto(const QString& s)
{
    QString r;
    r.reserve(s.size() + 2);
    AnexarEscapado(r, s);
    return r;
}

// Appends to `r`, so a long output can grow in one string. `s` must not be a view into `r`, whose
// buffer may move as it grows.
void AnexarEscapado(QString& r, QStringView s)
{
    r.append(QLatin1Char('"'));
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': r.append(QLatin1String("\\\"")); break;
        case '\\': r.append(QLatin1String("\\\\")); break;
        case '\b': r.append(QLatin1String("\\b")); break;
        case '\f': r.append(QLatin1String("\\f")); break;
        case '\n': r.append(QLatin1String("\\n")); break;
        case '\r': r.append(QLatin1String("\\r")); break;
        case '\t': r.append(QLatin1String("\\t")); break;
        default:
            if (c.unicode() < 0x20)
                r.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
            else
                r.append(c);
        }
    }
    r.append(QLatin1Char('"'));
}

}  // namespace JSON
