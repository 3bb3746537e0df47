/*
 * Rewrites the SQL text in one pass, from left to right. Scanner cuts the statement into tokens
 * that are only byte offsets into it; rewriteDialect looks at each significant token with its
 * neighbours and notes replacements as Edits. Because the edits are collected in text order and do
 * not overlap, the result is put together by copying the stretches between them. What is not
 * recognised stays as written, and SQLite then judges it.
 */
#include "core/db/SqlDialect.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <QTime>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace db {
namespace {

// Comments count as Blank, so they can stand between two words without hiding one from the other.
enum class Kind { Blank, Word, String, QuotedName, Number, Parameter, DateLiteral, Symbol, End };

// A half-open byte range, begin included and end not. The text stays in the scanned statement.
struct Token {
    Kind kind = Kind::End;
    int begin = 0;
    int end = 0;
};

// Byte classes: 1 starts a word, 2 continues one, 4 is a blank.
constexpr auto kClasses = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        // Bytes from 0x80 up start words, so names with accented letters in UTF-8 stay in one
        // piece. A start byte gets 3, since it can also continue a word.
        const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
        t[size_t(c)] = (start ? 3 : 0) | ((c >= '0' && c <= '9') || c == '$' ? 2 : 0)
                       | (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ? 4 : 0);
    }
    return t;
}();

bool isWordStart(unsigned char c) { return kClasses[c] & 1; }
bool isWordChar(unsigned char c) { return kClasses[c] & 2; }
bool isBlank(unsigned char c) { return kClasses[c] & 4; }

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// SQLite's tokens, as far as the rewrite needs them. A '#' only opens a date
// literal when a closing '#' follows with nothing but date characters between.
class Scanner {
public:
    // Keeps a pointer into the text, so the QByteArray must outlive the scanner and stay
    // unchanged.
    explicit Scanner(const QByteArray& text) : m_s(text.constData()), m_n(int(text.size())) {}

    // Keeps no state, which lets the rewrite look ahead freely. Each token before the end covers
    // at least one byte, so a loop that goes on from t.end finishes.
    Token next(int at) const
    {
        if (at >= m_n)
            return {Kind::End, m_n, m_n};
        const unsigned char c = uc(at);
        int i = at + 1;
        if (isBlank(c)) {
            while (i < m_n && isBlank(uc(i)))
                ++i;
            return {Kind::Blank, at, i};
        }
        if (c == '-' && i < m_n && uc(i) == '-') {
            while (i < m_n && uc(i) != '\n')
                ++i;
            return {Kind::Blank, at, i};
        }
        if (c == '/' && i < m_n && uc(i) == '*') {
            const size_t close = all().find("*/", size_t(i) + 1);
            return {Kind::Blank, at, close == std::string_view::npos ? m_n : int(close) + 2};
        }
        if (c == '\'')
            return {Kind::String, at, quotedEnd(at, '\'')};
        if (c == '"' || c == '`')
            return {Kind::QuotedName, at, quotedEnd(at, char(c))};
        if (c == '[') {
            while (i < m_n && uc(i) != ']')
                ++i;
            return {Kind::QuotedName, at, i < m_n ? i + 1 : m_n};
        }
        if (isWordStart(c)) {
            while (i < m_n && isWordChar(uc(i)))
                ++i;
            return {Kind::Word, at, i};
        }
        if (isDigit(c) || (c == '.' && i < m_n && isDigit(uc(i)))) {
            while (i < m_n && (isWordChar(uc(i)) || uc(i) == '.'
                               || ((uc(i) == '+' || uc(i) == '-') && (uc(i - 1) == 'e' || uc(i - 1) == 'E'))))
                ++i;
            return {Kind::Number, at, i};
        }
        // The name is taken together with its sign; otherwise :left or @true would be seen as
        // words and rewritten.
        if (c == '?' || c == ':' || c == '@' || c == '$') {
            while (i < m_n && isWordChar(uc(i)))
                ++i;
            return {Kind::Parameter, at, i};
        }
        if (c == '#') {
            int j = i;
            constexpr std::string_view dateChars = "0123456789/-: .APMapm";
            // The length limit keeps a stray '#' from starting a long search. Without a closing
            // '#' only the sign itself is taken, as a symbol, and scanning goes on right behind
            // it.
            while (j < m_n && j - i <= 32 && dateChars.find(m_s[j]) != std::string_view::npos)
                ++j;
            if (j < m_n && uc(j) == '#' && j > i)
                return {Kind::DateLiteral, at, j + 1};
        }
        // Symbols are one byte each, so "||" arrives as two '|' tokens.
        return {Kind::Symbol, at, i};
    }

    // The next token that is not a blank or a comment.
    Token significant(int at) const
    {
        Token t = next(at);
        while (t.kind == Kind::Blank)
            t = next(t.end);
        return t;
    }

    std::string_view text(const Token& t) const { return {m_s + t.begin, size_t(t.end - t.begin)}; }

    // The word to compare must be given in lower case, as only the statement's letters are folded.
    // Quoted names have another kind and do not match.
    bool isWord(const Token& t, std::string_view word) const
    {
        if (t.kind != Kind::Word || t.end - t.begin != int(word.size()))
            return false;
        for (size_t k = 0; k < word.size(); ++k) {
            char a = m_s[t.begin + int(k)];
            if (a >= 'A' && a <= 'Z')
                a = char(a + 32);
            if (a != word[k])
                return false;
        }
        return true;
    }

    bool isSymbol(const Token& t, char c) const { return t.kind == Kind::Symbol && m_s[t.begin] == c; }

private:
    std::string_view all() const { return {m_s, size_t(m_n)}; }
    unsigned char uc(int i) const { return static_cast<unsigned char>(m_s[i]); }

    int quotedEnd(int at, char q) const
    {
        int i = at + 1;
        while (i < m_n) {
            if (m_s[i] == q) {
                // A doubled quote stands for one quote inside the text and does not end it:
                // 'it''s' is a single token.
                if (i + 1 < m_n && m_s[i + 1] == q) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return m_n;
    }

    const char* m_s;
    int m_n;
};

// Years written with two digits fall between 1930 and 2029.
int fullYear(int y, int digits)
{
    if (digits > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

// The text a date literal stands for, as dates are stored: "yyyy-MM-dd",
// "yyyy-MM-dd HH:mm:ss" when there is a time, "HH:mm:ss" for a time alone.
// Day and month written with slashes read month first, unless the first
// number cannot be a month.
std::optional<QByteArray> dateLiteralText(std::string_view body)
{
    // Groups 1 to 3 hold a date with the year first, 4 to 6 one with the year last, and 7 to 10
    // the time with its AM or PM. Both halves are optional, so a blank body matches too and is
    // refused at the end.
    thread_local const QRegularExpression form(QStringLiteral(
        "^\\s*(?:(?:(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})|(\\d{1,2})[-/](\\d{1,2})[-/](\\d{4}|\\d{2}))\\s*)?"
        "(?:(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(body.data(), qsizetype(body.size())));
    if (!m.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return m.captured(group).toInt(); };
    QDate date;
    if (m.hasCaptured(1)) {
        date = QDate(number(1), number(2), number(3));
    } else if (m.hasCaptured(4)) {
        const int year = fullYear(number(6), int(m.capturedLength(6)));
        // 3/4/2024 is 4 March, while 25/4/2024 can only be 25 April.
        date = number(4) <= 12 ? QDate(year, number(4), number(5)) : QDate(year, number(5), number(4));
    }
    std::optional<QTime> time;
    if (m.hasCaptured(7)) {
        int hour = number(7);
        const QString half = m.captured(10).toUpper();
        if (!half.isEmpty()) {
            if (hour < 1 || hour > 12)
                return std::nullopt;
            hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
        }
        time = QTime(hour, number(8), m.hasCaptured(9) ? number(9) : 0);
        if (!time->isValid())
            return std::nullopt;
    }
    if (m.hasCaptured(1) || m.hasCaptured(4)) {
        if (!date.isValid())
            return std::nullopt;
        // Midnight is left out, as in canonicalText, so #2024-01-31 00:00# equals a stored plain
        // date when compared as text.
        if (!time || *time == QTime(0, 0))
            return date.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        return (date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time->toString(QStringLiteral("HH:mm:ss"))).toLatin1();
    }
    if (time)
        return time->toString(QStringLiteral("HH:mm:ss")).toLatin1();
    return std::nullopt;
}

// Whether a string literal holds a wildcard of the dialect's patterns.
bool hasDialectWildcard(std::string_view literal)
{
    return literal.find_first_of("*?#[") != std::string_view::npos;
}

// The words the rewrite looks at: left, right, isnull, like, true, false.
// Checked by length and first letter before anything else, so other words
// cost next to nothing.
bool isCandidate(std::string_view w)
{
    // Setting bit 0x20 turns an ASCII capital into its small letter. A word added to the rewrite
    // must also pass here, by length and first letter, or it is never looked at.
    const char c = char(w[0] | 0x20);
    switch (w.size()) {
    case 4: return c == 'l' || c == 't';
    case 5: return c == 'r' || c == 'f';
    case 6: return c == 'i';
    default: return false;
    }
}

struct Edit {
    int begin;
    int end;
    QByteArray text;
};

}  // namespace

QByteArray rewriteDialect(const QByteArray& sql)
{
    const Scanner s(sql);
    Token first = s.significant(0);
    if (s.isWord(first, "pragma"))
        return sql;

    std::vector<Edit> edits;
    // Starts as an End token, so the tests on the word before are false for the first word.
    Token previous;  // the last significant token
    for (Token t = first; t.kind != Kind::End; t = s.significant(t.end)) {
        if (t.kind == Kind::Word && isCandidate(s.text(t))) {
            const Token after = s.significant(t.end);
            // The parenthesis tells the function from the keyword; blanks and comments before it
            // do not matter.
            if ((s.isWord(t, "left") || s.isWord(t, "right") || s.isWord(t, "isnull")) && s.isSymbol(after, '(')) {
                const char* name = s.isWord(t, "left") ? "\"Left\"" : s.isWord(t, "right") ? "\"Right\"" : "\"IsNull\"";
                edits.push_back({t.begin, t.end, QByteArray(name)});
            } else if (s.isWord(t, "like") && after.kind == Kind::String && hasDialectWildcard(s.text(after))) {
                // Only a pattern that is the literal alone: "LIKE 'a*' || x" or
                // an ESCAPE clause mean the pattern is SQL's.
                const Token following = s.significant(after.end);
                // One '|' is enough to recognise "||", since symbols come byte by byte.
                const bool alone = !s.isSymbol(following, '|') && !s.isSymbol(following, '&')
                                   && !s.isWord(following, "escape") && !s.isWord(following, "collate");
                if (alone)
                    edits.push_back({t.begin, t.end, QByteArrayLiteral("MATCH")});
            } else if ((s.isWord(t, "true") || s.isWord(t, "false")) && !s.isSymbol(previous, '.')
                       && !s.isWord(previous, "as") && !s.isSymbol(after, '(') && !s.isSymbol(after, '.')) {
                // The parentheses matter: 5-TRUE would otherwise become 5--1, where "--" starts a
                // comment.
                edits.push_back({t.begin, t.end, s.isWord(t, "true") ? QByteArrayLiteral("(-1)") : QByteArrayLiteral("0")});
            }
        } else if (t.kind == Kind::DateLiteral) {
            const std::string_view literal = s.text(t);
            // The '#' at both ends is cut off first. The result holds only digits, dashes, colons
            // and a space, so it needs no escaping between quotes. A body that is no real date,
            // such as #2024-02-30#, is left as it was.
            if (const auto text = dateLiteralText(literal.substr(1, literal.size() - 2)))
                edits.push_back({t.begin, t.end, '\'' + *text + '\''});
        }
        previous = t;
    }
    if (edits.empty())
        return sql;

    QByteArray out;
    // The 8 bytes per edit are only an estimate; the array grows if they fall short.
    out.reserve(sql.size() + qsizetype(edits.size()) * 8);
    int at = 0;
    for (const Edit& e : edits) {
        // Copies the untouched text since the last edit, then the replacement; at then skips the
        // original words.
        out.append(sql.constData() + at, e.begin - at);
        out.append(e.text);
        at = e.end;
    }
    out.append(sql.constData() + at, sql.size() - at);
    return out;
}

}  // namespace db
