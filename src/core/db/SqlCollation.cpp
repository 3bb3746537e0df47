#include "core/db/SqlFunctionsInternal.h"

namespace db::sqlfn {

// ===========================================================================
// Text comparison: NOCASE_ES
//
// Each character gets a primary weight (its letter, case and accents
// removed; ñ is a letter of its own between n and o) and a secondary one
// (its accent, 0 for none). Two texts compare by their primary sequences and,
// only when those are equal, by their secondary sequences; case never counts.
// That is a total preorder, which indexes need. ASCII goes through a table
// built by the same rule, so the fast path cannot disagree with the slow one.
// ===========================================================================

struct CharKey {
    uint32_t primary;
    uint32_t secondary;
};

constexpr uint32_t kEnyePrimary = uint32_t(u'n') * 2 + 1;

CharKey computeKey(char32_t c)
{
    if (c < 0x80) {
        char32_t lower = (c >= 'A' && c <= 'Z') ? c + 32 : c;
        return {uint32_t(lower) * 2, 0};
    }
    const char32_t folded = QChar::toCaseFolded(c);
    if (folded == U'\u00F1')  // ñ
        return {kEnyePrimary, 0};
    char32_t base = folded;
    for (int depth = 0; depth < 4 && QChar::decompositionTag(base) == QChar::Canonical; ++depth) {
        const QString d = QChar::decomposition(base);
        if (d.isEmpty())
            break;
        const char32_t first = d.at(0).isHighSurrogate() && d.size() > 1
                                   ? QChar::surrogateToUcs4(d.at(0), d.at(1))
                                   : char32_t(d.at(0).unicode());
        if (first == base)
            break;
        base = first;
    }
    base = QChar::toCaseFolded(base);
    if (base == folded)
        return {uint32_t(folded) * 2, 0};
    return {uint32_t(base) * 2, uint32_t(folded)};
}

// Latin-1 and Latin Extended-A/B cover every Spanish text; their keys are
// computed once. Anything beyond is computed on the spot.
constexpr char32_t kKeyTableSize = 0x250;

const std::array<CharKey, kKeyTableSize>& keyTable()
{
    static const std::array<CharKey, kKeyTableSize> table = [] {
        std::array<CharKey, kKeyTableSize> t{};
        for (char32_t c = 0; c < kKeyTableSize; ++c)
            t[c] = computeKey(c);
        return t;
    }();
    return table;
}

inline CharKey keyOf(char32_t c)
{
    if (c < kKeyTableSize)
        return keyTable()[c];
    return computeKey(c);
}

// Reads code points from UTF-8 bytes. A malformed byte becomes a code point
// of its own (a lone surrogate value), so every input still has one ordering.
class Utf8Reader {
public:
    Utf8Reader(const unsigned char* p, size_t n) : m_p(p), m_end(p + n) {}
    bool atEnd() const { return m_p >= m_end; }
    char32_t next()
    {
        const unsigned char b = *m_p++;
        if (b < 0x80)
            return b;
        int extra = 0;
        char32_t cp = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return 0xDC00 + b;
        }
        if (m_end - m_p < extra)
            return 0xDC00 + b;
        for (int i = 0; i < extra; ++i) {
            if ((m_p[i] & 0xC0) != 0x80)
                return 0xDC00 + b;
            cp = (cp << 6) | (m_p[i] & 0x3F);
        }
        m_p += extra;
        return cp;
    }

private:
    const unsigned char* m_p;
    const unsigned char* m_end;
};

class Utf16Reader {
public:
    explicit Utf16Reader(QStringView s) : m_s(s) {}
    bool atEnd() const { return m_i >= m_s.size(); }
    char32_t next()
    {
        const QChar c = m_s[m_i++];
        if (c.isHighSurrogate() && m_i < m_s.size() && m_s[m_i].isLowSurrogate())
            return QChar::surrogateToUcs4(c, m_s[m_i++]);
        return c.unicode();
    }

private:
    QStringView m_s;
    qsizetype m_i = 0;
};

template <typename ReaderA, typename ReaderB>
int compareKeys(ReaderA a, ReaderB b)
{
    int secondary = 0;
    for (;;) {
        const bool endA = a.atEnd();
        const bool endB = b.atEnd();
        if (endA || endB) {
            if (endA && endB)
                return secondary;
            return endA ? -1 : 1;
        }
        const CharKey ka = keyOf(a.next());
        const CharKey kb = keyOf(b.next());
        if (ka.primary != kb.primary)
            return ka.primary < kb.primary ? -1 : 1;
        if (secondary == 0 && ka.secondary != kb.secondary)
            secondary = ka.secondary < kb.secondary ? -1 : 1;
    }
}

int collateNoCaseEs(void*, int lenA, const void* a, int lenB, const void* b)
{
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    if (lenA == lenB && std::memcmp(pa, pb, size_t(lenA)) == 0)
        return 0;
    // Leading ASCII: the same primary weights as keyOf(), no secondary ones,
    // so skipping it byte by byte cannot change the answer.
    const int common = std::min(lenA, lenB);
    const auto& table = keyTable();  // once: a call per byte cost more than the compare
    int i = 0;
    for (; i < common && pa[i] < 0x80 && pb[i] < 0x80; ++i) {
        const uint32_t wa = table[pa[i]].primary;
        const uint32_t wb = table[pb[i]].primary;
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return compareKeys(Utf8Reader(pa + i, size_t(lenA - i)), Utf8Reader(pb + i, size_t(lenB - i)));
}

// Case folding as LIKE and InStr see it: the collation's notion of "same
// letter, same accent".
inline char32_t foldChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

// Builds the key table before any statement can need it.
void buildKeyTable() { keyTable(); }

// ===========================================================================
// LIKE
// ===========================================================================

void decodeFolded(const unsigned char* p, int n, std::u32string& out)
{
    out.clear();
    Utf8Reader r(p, size_t(n));
    while (!r.atEnd())
        out.push_back(foldChar(r.next()));
}

bool likeMatch(const std::u32string& pat, const std::u32string& str, char32_t escape, bool hasEscape)
{
    size_t p = 0, s = 0;
    size_t starP = std::u32string::npos, starS = 0;
    while (s < str.size()) {
        if (p < pat.size()) {
            const char32_t c = pat[p];
            if (hasEscape && c == escape) {
                if (p + 1 < pat.size() && pat[p + 1] == str[s]) {
                    p += 2;
                    ++s;
                    continue;
                }
            } else if (c == U'%') {
                starP = ++p;
                starS = s;
                continue;
            } else if (c == U'_' || c == str[s]) {
                ++p;
                ++s;
                continue;
            }
        }
        if (starP == std::u32string::npos)
            return false;
        p = starP;
        s = ++starS;
    }
    while (p < pat.size() && pat[p] == U'%')
        ++p;
    return p == pat.size();
}

// like(pattern, text [, escape]): SQLite passes the pattern first.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    const unsigned char* pattern = sqlite3_value_text(argv[0]);
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    sqlite3* db = sqlite3_context_db_handle(ctx);
    if (patternBytes > sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    char32_t escape = 0;
    bool hasEscape = false;
    if (argc == 3) {
        std::u32string e;
        decodeFolded(sqlite3_value_text(argv[2]), sqlite3_value_bytes(argv[2]), e);
        if (e.size() != 1) {
            const QByteArray msg = (QString::fromUtf8(kInvalidArgumentMessage)
                                    + QStringLiteral(": la expresión ESCAPE debe ser un solo carácter."))
                                       .toUtf8();
            sqlite3_result_error(ctx, msg.constData(), -1);
            return;
        }
        escape = e[0];
        hasEscape = true;
    }
    thread_local std::u32string pat, str;
    try {
        decodeFolded(pattern, patternBytes, pat);
        const unsigned char* text = sqlite3_value_text(argv[1]);
        decodeFolded(text, sqlite3_value_bytes(argv[1]), str);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    sqlite3_result_int(ctx, likeMatch(pat, str, escape, hasEscape) ? 1 : 0);
}

// ===========================================================================
// The dialect's patterns: * any run, ? one character, # one digit, [a-c] one
// of a set, [!a-c] one outside it; case ignored as LIKE ignores it. Queries
// reach this through the MATCH operator the dialect rewrite puts in place of
// LIKE before a pattern literal.
// ===========================================================================

struct PatternItem {
    enum class Kind : uint8_t { Char, One, Digit, Run, Set } kind = Kind::Char;
    bool negated = false;
    char32_t c = 0;
    std::vector<std::pair<char32_t, char32_t>> ranges;  // inclusive, folded

    bool matches(char32_t x) const
    {
        switch (kind) {
        case Kind::Char: return x == c;
        case Kind::One: return true;
        case Kind::Digit: return x >= U'0' && x <= U'9';
        case Kind::Set: {
            bool in = false;
            for (const auto& [lo, hi] : ranges)
                in = in || (x >= lo && x <= hi);
            return in != negated;
        }
        case Kind::Run: break;
        }
        return false;
    }
};

using DialectPattern = std::vector<PatternItem>;

std::optional<DialectPattern> compileDialectPattern(const std::u32string& p)
{
    DialectPattern out;
    for (size_t i = 0; i < p.size(); ++i) {
        PatternItem item;
        const char32_t c = p[i];
        if (c == U'*') {
            item.kind = PatternItem::Kind::Run;
        } else if (c == U'?') {
            item.kind = PatternItem::Kind::One;
        } else if (c == U'#') {
            item.kind = PatternItem::Kind::Digit;
        } else if (c == U'[') {
            size_t j = i + 1;
            item.kind = PatternItem::Kind::Set;
            if (j < p.size() && p[j] == U'!') {
                item.negated = true;
                ++j;
            }
            for (; j < p.size() && p[j] != U']'; ++j) {
                // A dash between two characters makes a range; first or last it is itself.
                if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
                    if (p[j] > p[j + 2])
                        return std::nullopt;
                    item.ranges.emplace_back(p[j], p[j + 2]);
                    j += 2;
                } else {
                    item.ranges.emplace_back(p[j], p[j]);
                }
            }
            if (j >= p.size())
                return std::nullopt;
            i = j;
            if (item.ranges.empty() && !item.negated)
                continue;  // "[]" stands for nothing
        } else {
            item.c = c;
        }
        out.push_back(std::move(item));
    }
    return out;
}

bool dialectMatch(const DialectPattern& pat, const std::u32string& str)
{
    constexpr size_t none = size_t(-1);
    size_t p = 0, s = 0, runP = none, runS = 0;
    while (s < str.size()) {
        if (p < pat.size() && pat[p].kind == PatternItem::Kind::Run) {
            runP = ++p;
            runS = s;
            continue;
        }
        if (p < pat.size() && pat[p].matches(str[s])) {
            ++p;
            ++s;
            continue;
        }
        if (runP == none)
            return false;
        p = runP;
        s = ++runS;
    }
    while (p < pat.size() && pat[p].kind == PatternItem::Kind::Run)
        ++p;
    return p == pat.size();
}

void deleteDialectPattern(void* p) { delete static_cast<DialectPattern*>(p); }

// match(pattern, text): SQLite passes the pattern first, as for LIKE.
void fnMatch(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    if (patternBytes > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    try {
        std::unique_ptr<DialectPattern> fresh;
        auto* compiled = static_cast<DialectPattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!compiled) {
            std::u32string folded;
            decodeFolded(sqlite3_value_text(argv[0]), patternBytes, folded);
            auto made = compileDialectPattern(folded);
            if (!made) {
                const QByteArray msg = (QString::fromUtf8(kInvalidArgumentMessage)
                                        + QStringLiteral(": el patrón %1 no es válido.").arg(textOfValue(argv[0])))
                                           .toUtf8();
                sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
                return;
            }
            fresh = std::make_unique<DialectPattern>(std::move(*made));
            compiled = fresh.get();
        }
        thread_local std::u32string str;
        decodeFolded(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), str);
        sqlite3_result_int(ctx, dialectMatch(*compiled, str) ? 1 : 0);
        if (fresh)
            sqlite3_set_auxdata(ctx, 0, fresh.release(), deleteDialectPattern);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

}  // namespace db::sqlfn

namespace db {

using namespace sqlfn;

int compareTextNoCase(QStringView a, QStringView b)
{
    return compareKeys(Utf16Reader(a), Utf16Reader(b));
}

int compareUtf8NoCase(const unsigned char* a, int lenA, const unsigned char* b, int lenB)
{
    return collateNoCaseEs(nullptr, lenA, a, lenB, b);
}

// compareKeys decides by the first primary weight that differs, a text
// running out first counting less, and only then by the first secondary
// one: the two sequences compared in that order. A primary weight below
// 0xFF is one byte (every ASCII letter's: a short name's key stays within
// the string itself), any other 0xFF and its four bytes, highest first: the
// bytes compare as the weights. A zero secondary weight is the least, so
// the trailing ones are left out.
NoCaseKey noCaseKey(const unsigned char* text, int len)
{
    NoCaseKey k;
    k.primary.reserve(size_t(len));
    Utf8Reader r(text, size_t(len));
    for (qsizetype caracteres = 0; !r.atEnd(); ++caracteres) {
        const CharKey c = keyOf(r.next());
        if (c.primary < 0xFF) {
            k.primary.push_back(char(c.primary));
        } else {
            k.primary.push_back(char(0xFF));
            for (int s = 24; s >= 0; s -= 8)
                k.primary.push_back(char((c.primary >> s) & 0xFF));
        }
        if (c.secondary != 0) {
            k.secondary.resize(size_t(caracteres), U'\0');
            k.secondary.push_back(char32_t(c.secondary));
        }
    }
    return k;
}

int compareNoCaseKeys(const NoCaseKey& a, const NoCaseKey& b)
{
    if (const int d = a.primary.compare(b.primary); d != 0)
        return d < 0 ? -1 : 1;
    const int d = a.secondary.compare(b.secondary);
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

}  // namespace db
