/*
 * Turns numbers, dates and text into display strings, following either a format name or a custom
 * pattern. Numbers and dates take two steps: a parser turns the pattern into tokens, then a
 * renderer walks the tokens with the value. fnFormat, the SQL entry, classifies the pattern, reads
 * the value as number, date or text, and picks the renderer. Parsed patterns are reused in two
 * places: a per-thread cache inside formatCustomNumber, and SQLite auxiliary data that fnFormat
 * ties to its pattern argument. Number patterns are split at ';' before parsing, so both steps
 * have to agree on quotes and backslashes.
 */
#include "core/db/SqlFunctionsInternal.h"

namespace db::sqlfn {

// ===========================================================================
// Format
// ===========================================================================

QString utf8Text(const char* s)
{
    // The literals passed in hold UTF-8 bytes, as in "Sí"; a Latin-1 conversion would show the
    // accented letter as two characters.
    return QString::fromUtf8(s);
}

// ---- numbers --------------------------------------------------------------

QStringList splitSections(QStringView pattern)
{
    // Quotes and backslashes stay in the sections, because the parser that reads a section next
    // needs them to tell fixed text from placeholders. An empty pattern still gives one empty
    // section, and "0;;" gives three, the last two empty.
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            // A ';' between quotes belongs to the section. After an unclosed quote nothing more is
            // split off.
            quoted = !quoted;
        } else if (c == u'\\' && !quoted && i + 1 < pattern.size()) {
            // The escaped character is copied along with its backslash, so an escaped ';' does not
            // split and an escaped quote does not open a quoted part.
            current += c;
            current += pattern[++i];
            continue;
        } else if (c == u';' && !quoted) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

struct NumberToken {
    enum Kind { Literal, Digit, Point, Exponent } kind;
    QString text;      // Literal: the text; Exponent: "+" or "-"
    bool zero = false;  // Digit: '0' (else '#'); Exponent: digits that follow
    int expDigits = 0;
};

// One parsed section. The tokens keep the pattern's order; the other fields hold what applies to
// the section as a whole, so formatCustomNumber can scale the value before any token is written.
struct NumberPattern {
    QList<NumberToken> tokens;
    // Set by a comma between two placeholders, whatever its position: "#,##0" and "0,000" both
    // group by three.
    bool grouping = false;
    // Two dividers, as in "0,,", print 5000000 as 5.
    int scale = 0;     // thousands dividers
    // Counts the '%' signs, each worth a factor of 100. The sign is also kept as literal text, so
    // 0.5 under "0%" prints 50%.
    int percent = 0;
    bool hasPoint = false;
    bool scientific = false;
};

NumberPattern parseNumberPattern(QStringView p)
{
    // Parsing has no failure result: a character that fits no rule below becomes literal text, and
    // so does a second '.'.
    NumberPattern np;
    bool inFraction = false;
    auto addLiteral = [&](const QString& s) {
        // Neighbouring literals are merged, so a unit such as " kg" ends up as one token.
        if (!np.tokens.isEmpty() && np.tokens.back().kind == NumberToken::Literal)
            np.tokens.back().text += s;
        else
            np.tokens.append({NumberToken::Literal, s});
    };
    auto isPlaceholder = [&](qsizetype i) { return i < p.size() && (p[i] == u'0' || p[i] == u'#'); };
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            // An unclosed quote runs to the end of the section. Leaving i on the closing quote
            // lets the loop's own increment step over it.
            const qsizetype stop = end < 0 ? p.size() : end;
            addLiteral(p.mid(i + 1, stop - i - 1).toString());
            i = stop;
        } else if (c == u'\\' && i + 1 < p.size()) {
            addLiteral(QString(p[++i]));
        } else if (c == u'0' || c == u'#') {
            NumberToken t{NumberToken::Digit, QString()};
            t.zero = c == u'0';
            np.tokens.append(t);
        } else if (c == u'.' && !np.hasPoint && !np.scientific) {
            np.hasPoint = true;
            inFraction = true;
            np.tokens.append({NumberToken::Point, QString()});
        } else if (c == u',' && !inFraction) {
            qsizetype j = i;
            // A run of commas is judged as a whole by what stands on each side. In "#,##0," the
            // first comma lies between placeholders and turns grouping on, while the last one
            // follows a digit with no placeholder after it and adds one divider. Commas after the
            // point do not get here and print as themselves.
            while (j < p.size() && p[j] == u',')
                ++j;
            const bool afterDigit = i > 0 && (p[i - 1] == u'0' || p[i - 1] == u'#');
            if (isPlaceholder(j) && afterDigit)
                np.grouping = true;
            else if (afterDigit)
                np.scale += int(j - i);
            i = j - 1;
        } else if (c == u'%') {
            ++np.percent;
            addLiteral(QStringLiteral("%"));
        } else if ((c == u'E' || c == u'e') && i + 1 < p.size() && (p[i + 1] == u'+' || p[i + 1] == u'-')
                   && isPlaceholder(i + 2) && !np.scientific) {
            // An 'E' counts as an exponent when a sign and at least one placeholder follow it;
            // otherwise it is plain text. "0.00E+00" stores "+" and expDigits 2.
            NumberToken t{NumberToken::Exponent, QString(p[i + 1])};
            qsizetype j = i + 2;
            while (isPlaceholder(j)) {
                ++t.expDigits;
                ++j;
            }
            t.zero = true;
            np.scientific = true;
            np.tokens.append(t);
            i = j - 1;  // the exponent's placeholders are its own, not the mantissa's
        } else {
            addLiteral(QString(c));
        }
    }
    return np;
}

QString groupThousands(const QString& digits)
{
    // A comma goes in wherever the digits still to be written are a multiple of three: for
    // "1234567" that is at i = 1 and i = 4, giving "1,234,567". The input has to be bare digits,
    // without sign or point.
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// Renders |v| (already scaled) through one section of a custom pattern.
QString renderNumberSection(double v, const NumberPattern& np, bool& roundedToZero)
{
    // The slots are counted before anything is written, because rounding needs the number of
    // fraction places. Placeholders past an exponent are left out. The value must come without its
    // sign, which formatCustomNumber handles.
    int intSlots = 0, fracSlots = 0;
    bool seenPoint = false;
    for (const auto& t : np.tokens) {
        if (t.kind == NumberToken::Point)
            seenPoint = true;
        else if (t.kind == NumberToken::Exponent)
            break;
        else if (t.kind == NumberToken::Digit)
            (seenPoint ? fracSlots : intSlots)++;
    }

    std::string whole, fraction;
    int exponent = 0;
    if (np.scientific) {
        const Digits d = decompose(v);
        // The mantissa shows as many whole digits as the pattern has whole slots, and at least one
        // even when there are none.
        const int lead = std::max(intSlots, 1);
        // Zero has no digits to place, so its exponent stays 0.
        if (!d.digits.empty())
            exponent = d.exponent - lead;
        double mantissa = v / std::pow(10.0, exponent);
        Fixed f = toFixed(mantissa, fracSlots, Rounding::HalfAwayFromZero);
        // Under "0.00E+00", 9.996 rounds to 10.00, one whole digit too many. Dividing by one more
        // power of ten and rounding again gives 1.00 with exponent 1.
        if (int(f.whole.size()) > lead) {  // 9.99 became 10.0
            ++exponent;
            mantissa = v / std::pow(10.0, exponent);
            f = toFixed(mantissa, fracSlots, Rounding::HalfAwayFromZero);
        }
        whole = f.whole;
        fraction = f.fraction;
    } else {
        const Fixed f = toFixed(v, fracSlots, Rounding::HalfAwayFromZero);
        whole = f.whole;
        fraction = f.fraction;
    }
    // Reports that only zeros are left after rounding, so the caller can drop the minus: -0.004
    // under "0.00" prints 0.00. A whole part of zero is an empty string here.
    roundedToZero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;

    // Fraction: trailing zeros disappear where the placeholders are '#'.
    {
        int minFrac = 0, idx = 0;
        bool pointSeen = false;
        for (const auto& t : np.tokens) {
            if (t.kind == NumberToken::Point)
                pointSeen = true;
            else if (t.kind == NumberToken::Exponent)
                break;
            else if (t.kind == NumberToken::Digit && pointSeen) {
                // minFrac ends up as the position of the last '0' after the point. "0.0#" gives 1,
                // so 1.50 is cut to 1.5, while 2.00 keeps one zero and prints 2.0.
                ++idx;
                if (t.zero)
                    minFrac = idx;
            }
        }
        while (int(fraction.size()) > minFrac && fraction.back() == '0')
            fraction.pop_back();
    }

    // Whole part: digits fill the placeholders from the right; extra digits
    // go with the leftmost one; empty '#' places print nothing.
    QList<QString> slotText(intSlots);
    {
        int minWhole = 0;
        int pos = 0;
        for (const auto& t : np.tokens) {
            if (t.kind == NumberToken::Point || t.kind == NumberToken::Exponent)
                break;
            if (t.kind == NumberToken::Digit) {
                // The leftmost '0' sets the least number of whole digits: "#00" gives 2, so 7
                // prints as 07. Without any '0' it stays at 0, and 0.5 under "#.00" prints .50.
                if (t.zero && minWhole == 0)
                    minWhole = intSlots - pos;
                ++pos;
            }
        }
        std::string padded = whole;
        if (int(padded.size()) < minWhole)
            padded.insert(0, size_t(minWhole - int(padded.size())), '0');
        if (np.grouping) {
            // The grouped number goes into the first slot in one piece and the other slots stay
            // empty, so text between the placeholders comes after the number instead of cutting
            // into it.
            if (intSlots > 0)
                slotText[0] = groupThousands(QString::fromLatin1(padded.c_str()));
        } else {
            // Digits are dealt out from the right, so "000-0000" writes 5551234 as 555-1234.
            int di = int(padded.size()) - 1;
            for (int s = intSlots - 1; s >= 0 && di >= 0; --s, --di)
                slotText[s] = QString(QChar(padded[size_t(di)]));
            // Digits beyond the slots are not lost but join the first one: 12345678 under the same
            // pattern prints 1234-5678.
            if (di >= 0 && intSlots > 0)
                slotText[0] = QString::fromLatin1(padded.substr(0, size_t(di) + 1).c_str()) + slotText[0];
        }
        // A pattern such as ".00" has no slot for the whole digits. They are kept in an extra
        // entry, written later just before the point, so 12.5 prints 12.50.
        if (intSlots == 0 && !padded.empty())
            slotText.append(QString::fromLatin1(padded.c_str()));
    }

    QString out;
    int slot = 0, fracIndex = 0;
    bool pointSeen = false;
    bool wholeWritten = false;
    for (const auto& t : np.tokens) {
        switch (t.kind) {
        case NumberToken::Literal:
            out += t.text;
            break;
        case NumberToken::Digit:
            if (!pointSeen) {
                out += slotText.value(slot++);
                wholeWritten = true;
            } else {
                // A digit trimmed above prints nothing, yet its placeholder is still counted.
                if (fracIndex < int(fraction.size()))
                    out += QChar(fraction[size_t(fracIndex)]);
                ++fracIndex;
            }
            break;
        case NumberToken::Point:
            if (intSlots == 0 && !wholeWritten && !slotText.isEmpty()) {
                out += slotText.last();
                wholeWritten = true;
            }
            pointSeen = true;
            // The point is written even if trimming left no fraction digits: "0.##" shows 2 as
            // "2.".
            out += u'.';
            break;
        case NumberToken::Exponent: {
            // A negative exponent shows its sign under either form. The '+' form also marks the
            // others, while the '-' form leaves them with a bare E.
            const bool negExp = exponent < 0;
            if (negExp)
                out += u"E-";
            else
                out += t.text == u"+" ? u"E+" : u"E";
            QString e = QString::number(std::abs(exponent));
            // expDigits is a minimum width: with 2, an exponent of 5 becomes 05 and one of 123 is
            // written in full.
            if (e.size() < t.expDigits)
                e.prepend(QString(t.expDigits - e.size(), u'0'));
            out += e;
            pointSeen = true;  // placeholders after the exponent are its own
            break;
        }
        }
    }
    // With neither a whole slot nor a point, no token has written the whole digits, so they go in
    // front: 0.5 under "%" is scaled to 50 and prints 50%.
    if (intSlots == 0 && !wholeWritten && !slotText.isEmpty() && !np.hasPoint)
        out.prepend(slotText.last());
    return out;
}

QString formatCustomNumber(double v, QStringView pattern)
{
    // Listings format many cells with a few patterns: each pattern is split
    // and its sections parsed once per thread.
    struct Partes {
        QStringList sections;
        // Three entries are enough, as the index chosen below does not go past 2; a fourth section
        // is ignored.
        std::array<std::optional<NumberPattern>, 3> parsed;
    };
    thread_local QHash<QString, Partes> cache;
    // The cache is emptied before the lookup, not after, so the iterator and the references taken
    // from it hold until the function returns. Being per thread, it needs no lock.
    if (cache.size() > 256)
        cache.clear();
    const QString key = pattern.toString();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, Partes{splitSections(pattern), {}});
    const QStringList& sections = it->sections;
    int index = 0;
    bool sign = v < 0;
    // A negative value uses the second section if that has text, and then the section itself must
    // show the sign: -1234.5 under "0.0;(0.0)" prints (1234.5). If it is missing or empty, the
    // first section is used and a minus is added at the end.
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        index = 1;
        sign = false;
    } else if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
        index = 2;
    }
    std::optional<NumberPattern>& parsed = it->parsed[size_t(index)];
    if (!parsed)
        parsed = parseNumberPattern(sections.value(index));
    const NumberPattern& np = *parsed;
    // The renderer works on the absolute value. Scaling comes before rounding, so 0.256 under "0%"
    // becomes 25.6 and prints 26%.
    double x = std::fabs(v);
    for (int i = 0; i < np.percent; ++i)
        x *= 100.0;
    for (int i = 0; i < np.scale; ++i)
        x /= 1000.0;
    bool zero = false;
    QString body = renderNumberSection(x, np, zero);
    // The minus goes ahead of any literal, so -5 under "$0" prints -$5.
    if (sign && !zero)
        body.prepend(u'-');
    return body;
}

std::optional<QString> formatNamedNumber(double v, QStringView name)
{
    // Every name starts with a letter: a pattern that starts with an ASCII
    // digit or sign ("0.00", "#,##0") is none of them, and is not lowered
    // for every number a listing formats.
    if (name.isEmpty() || (name.front().unicode() < 0x80 && !name.front().isLetter()))
        return std::nullopt;
    // The names tested here have to match the list in isNamedNumberFormat: fnFormat relies on that
    // list and dereferences this result without checking it.
    const QString n = name.toString().toLower();
    if (n == u"general number")
        return numberText(v);
    if (n == u"currency")
        return formatCustomNumber(v, u"$#,##0.00;-$#,##0.00");
    if (n == u"fixed")
        return formatCustomNumber(v, u"0.00");
    if (n == u"standard")
        return formatCustomNumber(v, u"#,##0.00");
    // The '%' in the pattern does the scaling, so 0.256 prints 25.60%.
    if (n == u"percent")
        return formatCustomNumber(v, u"0.00%");
    if (n == u"scientific")
        return formatCustomNumber(v, u"0.00E+00");
    if (n == u"yes/no")
        return v != 0 ? utf8Text("Sí") : utf8Text("No");
    if (n == u"true/false")
        return v != 0 ? utf8Text("Verdadero") : utf8Text("Falso");
    if (n == u"on/off")
        return v != 0 ? utf8Text("Activado") : utf8Text("Desactivado");
    return std::nullopt;
}

// ---- dates ----------------------------------------------------------------

struct DateToken {
    // Where a kind has a plain and a '2' form, as Day and Day2, the second is padded to two
    // digits.
    enum Kind {
        Literal, Day, Day2, DayAbbrev, DayName, ShortDate, LongDate, Month, Month2, MonthAbbrev,
        MonthName, DayOfYear, Year2, Year4, Quarter, Weekday, Week, Hour, Hour2, Minute, Minute2,
        Second, Second2, AmPm, GeneralDate, LongTime
    } kind;
    QString text;  // Literal: the text; AmPm: the two markers joined by '/'
};

bool isDateLetter(QChar c)
{
    // Both parseDatePattern and traitsOf use this set, so they agree on which letters make a date
    // pattern. 'a' is not in it, because the AM/PM markers are matched as whole words.
    switch (c.toLower().unicode()) {
    case 'd': case 'm': case 'y': case 'q': case 'w': case 'h': case 'n': case 's': case 'c': case 't':
        return true;
    default:
        return false;
    }
}

QList<DateToken> parseDatePattern(QStringView p)
{
    // Quotes, escapes and AM/PM markers are tried before the date letters; what is left is grouped
    // into runs of one letter, whose length selects the kind. As with numbers, anything unknown is
    // literal text.
    QList<DateToken> tokens;
    auto literal = [&](const QString& s) {
        if (!tokens.isEmpty() && tokens.back().kind == DateToken::Literal)
            tokens.back().text += s;
        else
            tokens.append({DateToken::Literal, s});
    };
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? p.size() : end;
            literal(p.mid(i + 1, stop - i - 1).toString());
            i = stop + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < p.size()) {
            literal(QString(p[i + 1]));
            i += 2;
            continue;
        }
        // This has to come before the letter test, which would take the two 'm' of "am/pm" for
        // months. The markers are copied as written, so the pattern's case decides the case of the
        // output.
        if (p.mid(i).startsWith(u"am/pm", Qt::CaseInsensitive)) {
            tokens.append({DateToken::AmPm, p.mid(i, 2).toString() + u'/' + p.mid(i + 3, 2).toString()});
            i += 5;
            continue;
        }
        if (p.mid(i).startsWith(u"a/p", Qt::CaseInsensitive)) {
            tokens.append({DateToken::AmPm, p.mid(i, 1).toString() + u'/' + p.mid(i + 2, 1).toString()});
            i += 3;
            continue;
        }
        if (p.mid(i).startsWith(u"ampm", Qt::CaseInsensitive)) {
            tokens.append({DateToken::AmPm, QStringLiteral("AM/PM")});
            i += 4;
            continue;
        }
        if (!isDateLetter(c)) {
            literal(QString(c));
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < p.size() && p[j].toLower() == lc)
            ++j;
        int run = int(j - i);
        // i moves past the run before the switch, so a case that needs the run's own text has to
        // step back by its length.
        i = j;
        switch (lc.unicode()) {
        case 'd': {
            static const DateToken::Kind kinds[] = {DateToken::Day, DateToken::Day2, DateToken::DayAbbrev,
                                                    DateToken::DayName, DateToken::ShortDate, DateToken::LongDate};
            // Runs longer than six letters count as six.
            tokens.append({kinds[std::min(run, 6) - 1], QString()});
            break;
        }
        case 'm':
            tokens.append({run == 1 ? DateToken::Month : run == 2 ? DateToken::Month2
                                   : run == 3                   ? DateToken::MonthAbbrev
                                                                : DateToken::MonthName,
                           QString()});
            break;
        case 'y':
            if (run == 1) {
                tokens.append({DateToken::DayOfYear, QString()});
            } else if (run < 4) {
                // Three letters stand for two fields, the two-digit year followed by the day of
                // the year.
                tokens.append({DateToken::Year2, QString()});
                if (run == 3)
                    tokens.append({DateToken::DayOfYear, QString()});
            } else {
                tokens.append({DateToken::Year4, QString()});
            }
            break;
        case 'q':
            for (int k = 0; k < run; ++k)
                tokens.append({DateToken::Quarter, QString()});
            break;
        case 'w':
            tokens.append({run == 1 ? DateToken::Weekday : DateToken::Week, QString()});
            break;
        case 'h':
            tokens.append({run == 1 ? DateToken::Hour : DateToken::Hour2, QString()});
            break;
        case 'n':
            tokens.append({run == 1 ? DateToken::Minute : DateToken::Minute2, QString()});
            break;
        case 's':
            tokens.append({run == 1 ? DateToken::Second : DateToken::Second2, QString()});
            break;
        case 'c':
            tokens.append({DateToken::GeneralDate, QString()});
            break;
        case 't':
            // Fewer than five 't' have no meaning as a field and are printed as they are.
            if (run >= 5)
                tokens.append({DateToken::LongTime, QString()});
            else
                literal(p.mid(i - run, run).toString());
            break;
        }
    }
    // "m" and "mm" right after an hour, or right before a second, are minutes.
    auto isField = [](DateToken::Kind k) { return k != DateToken::Literal; };
    // This second pass needs the complete token list, since the decision depends on what follows.
    // In "dd/mm/yyyy hh:mm" the first "mm" lies between day and year and stays a month, while the
    // second has an hour before it and becomes minutes. Three or more 'm' are not affected.
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        auto& t = tokens[k];
        if (t.kind != DateToken::Month && t.kind != DateToken::Month2)
            continue;
        // The neighbours are the nearest tokens that are not literal, so separators such as ':' do
        // not matter.
        qsizetype before = k - 1;
        while (before >= 0 && !isField(tokens[before].kind))
            --before;
        qsizetype after = k + 1;
        while (after < tokens.size() && !isField(tokens[after].kind))
            ++after;
        const bool afterHour = before >= 0 && (tokens[before].kind == DateToken::Hour || tokens[before].kind == DateToken::Hour2);
        const bool beforeSecond = after < tokens.size()
                                  && (tokens[after].kind == DateToken::Second || tokens[after].kind == DateToken::Second2);
        if (afterHour || beforeSecond)
            t.kind = t.kind == DateToken::Month ? DateToken::Minute : DateToken::Minute2;
    }
    return tokens;
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

QString renderDate(const Moment& m, const QList<DateToken>& tokens, int firstDay, int firstWeek);

QString renderDate(const Moment& m, QStringView pattern, int firstDay, int firstWeek)
{
    // Parses the pattern on each call. fnFormat uses the token overload instead, with the tokens
    // it keeps between rows.
    return renderDate(m, parseDatePattern(pattern), firstDay, firstWeek);
}

QString shortDateText(const Moment& m)
{
    // Day first, with a four-digit year: 5 March 2024 gives 05/03/2024.
    return twoDigits(m.date.day()) + u'/' + twoDigits(m.date.month()) + u'/'
           + QString::number(m.date.year()).rightJustified(4, u'0');
}

QString generalDateText(const Moment& m)
{
    // A time of day without a date is held on the day of serial zero, so that day is left out. At
    // midnight on the same day the date is shown instead, since there would be nothing else to
    // print.
    if (m.julian() == kSerialZero && m.secs != 0)
        return timeText(m.secs);
    if (m.secs == 0)
        return shortDateText(m);
    return shortDateText(m) + u' ' + timeText(m.secs);
}

QString renderDate(const Moment& m, const QList<DateToken>& tokens, int firstDay, int firstWeek)
{
    // An AM/PM marker usually stands after the hour, so all tokens are searched for one before the
    // first hour is written.
    bool twelveHour = false;
    for (const auto& t : tokens)
        if (t.kind == DateToken::AmPm)
            twelveHour = true;
    // Seconds since midnight are split up: 45296 gives hour 12, minute 34 and second 56.
    const int hour = m.secs / 3600, minute = (m.secs / 60) % 60, second = m.secs % 60;
    // On the twelve-hour clock both 0 and 12 show as 12, and 15 shows as 3.
    const int shownHour = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
    // A zero-based index into the day name tables. It is counted with a fixed first day of 1, so
    // the caller's firstDay changes the weekday number but not the name.
    const int weekdaySunday = weekdayOf(m.julian(), 1) - 1;
    QString out;
    for (const auto& t : tokens) {
        switch (t.kind) {
        case DateToken::Literal: out += t.text; break;
        case DateToken::Day: out += QString::number(m.date.day()); break;
        case DateToken::Day2: out += twoDigits(m.date.day()); break;
        case DateToken::DayAbbrev: out += utf8Text(kDayAbbrev[weekdaySunday]); break;
        case DateToken::DayName: out += utf8Text(kDayNames[weekdaySunday]); break;
        case DateToken::ShortDate: out += shortDateText(m); break;
        case DateToken::LongDate:
            out += utf8Text(kDayNames[weekdaySunday]) + QStringLiteral(", ") + QString::number(m.date.day()) + QStringLiteral(" de ")
                   + utf8Text(kMonthNames[m.date.month() - 1]) + QStringLiteral(" de ") + QString::number(m.date.year());
            break;
        case DateToken::Month: out += QString::number(m.date.month()); break;
        case DateToken::Month2: out += twoDigits(m.date.month()); break;
        case DateToken::MonthAbbrev: out += utf8Text(kMonthAbbrev[m.date.month() - 1]); break;
        case DateToken::MonthName: out += utf8Text(kMonthNames[m.date.month() - 1]); break;
        case DateToken::DayOfYear: out += QString::number(m.date.dayOfYear()); break;
        case DateToken::Year2: out += twoDigits(m.date.year() % 100); break;
        case DateToken::Year4: out += QString::number(m.date.year()).rightJustified(4, u'0'); break;
        // Integer division puts three months in each quarter: May gives (5 - 1) / 3 + 1 = 2.
        case DateToken::Quarter: out += QString::number((m.date.month() - 1) / 3 + 1); break;
        case DateToken::Weekday: out += QString::number(weekdayOf(m.julian(), firstDay)); break;
        case DateToken::Week: out += QString::number(weekOfYear(m, firstDay, firstWeek)); break;
        case DateToken::Hour: out += QString::number(shownHour); break;
        case DateToken::Hour2: out += twoDigits(shownHour); break;
        case DateToken::Minute: out += QString::number(minute); break;
        case DateToken::Minute2: out += twoDigits(minute); break;
        case DateToken::Second: out += QString::number(second); break;
        case DateToken::Second2: out += twoDigits(second); break;
        case DateToken::AmPm: {
            // The parser joined the two markers with '/'. The choice between them uses the 24-hour
            // value, because shownHour no longer tells morning from afternoon.
            const qsizetype slash = t.text.indexOf(u'/');
            out += hour < 12 ? t.text.left(slash) : t.text.mid(slash + 1);
            break;
        }
        case DateToken::GeneralDate: out += generalDateText(m); break;
        case DateToken::LongTime: out += timeText(m.secs); break;
        }
    }
    return out;
}

std::optional<QString> formatNamedDate(const Moment& m, QStringView name)
{
    // As with the number names, this list and the one in isNamedDateFormat have to stay the same,
    // because fnFormat dereferences the result.
    const QString n = name.toString().toLower();
    if (n == u"general date")
        return generalDateText(m);
    if (n == u"long date")
        return renderDate(m, u"dddddd", 1, 1);
    if (n == u"medium date")
        return renderDate(m, u"dd-mmm-yy", 1, 1);
    if (n == u"short date")
        return shortDateText(m);
    if (n == u"long time")
        return timeText(m.secs);
    // The marker switches the hour to twelve-hour form: 15:05 prints 03:05 PM.
    if (n == u"medium time")
        return renderDate(m, u"hh:nn AM/PM", 1, 1);
    if (n == u"short time")
        return renderDate(m, u"hh:nn", 1, 1);
    return std::nullopt;
}

bool isNamedNumberFormat(QStringView n)
{
    // A name added here without a matching branch in formatNamedNumber would make fnFormat
    // dereference an empty optional.
    static const char* const names[] = {"general number", "currency", "fixed", "standard", "percent",
                                        "scientific", "yes/no", "true/false", "on/off"};
    for (const char* name : names)
        if (n.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isNamedDateFormat(QStringView n)
{
    static const char* const names[] = {"general date", "long date", "medium date", "short date",
                                        "long time", "medium time", "short time"};
    for (const char* name : names)
        if (n.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The kinds of placeholder a pattern contains outside quotes and escapes. Several can be set at
// once: "0 m" has both digits and dates, and fnFormat lets the digits win, so the 'm' prints as a
// unit.
struct PatternTraits {
    bool digits = false;  // '0' or '#'
    bool dates = false;   // date letters
    bool text = false;    // '@', '&', '<', '>'
};

PatternTraits traitsOf(QStringView p)
{
    PatternTraits t;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            // Quoted text is skipped so that its letters do not make a number pattern look like a
            // date.
            i = end < 0 ? p.size() : end;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'0' || c == u'#') {
            t.digits = true;
        } else if (c == u'@' || c == u'&' || c == u'<' || c == u'>') {
            t.text = true;
        } else if (isDateLetter(c)) {
            t.dates = true;
        }
    }
    return t;
}

// Text patterns: '@' a character or a blank, '&' a character or nothing,
// filled from the right ('!' fills from the left); '<' lower case, '>' upper.
QString formatText(const QString& value, QStringView pattern)
{
    // Text patterns use the first section and ignore the rest.
    QString section = splitSections(pattern).value(0);
    QString v = value;
    bool leftToRight = false;
    // A null character in the first member marks a literal; otherwise it holds the placeholder and
    // the text stays empty.
    QList<QPair<QChar, QString>> items;  // placeholder or literal
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            items.append({QChar(), section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\' && i + 1 < section.size()) {
            items.append({QChar(), QString(section[++i])});
        } else if (c == u'<') {
            // The case change applies to the whole value, wherever the sign stands in the pattern.
            v = v.toLower();
        } else if (c == u'>') {
            v = v.toUpper();
        } else if (c == u'!') {
            leftToRight = true;
        } else if (c == u'@' || c == u'&') {
            items.append({c, QString()});
        } else {
            items.append({QChar(), QString(c)});
        }
    }
    int placeCount = 0;
    for (const auto& it : items)
        if (!it.first.isNull())
            ++placeCount;
    // Without placeholders there is nothing to fill, so a pattern like ">" returns the value in
    // upper case.
    if (placeCount == 0)
        return v;
    QList<QString> fill(placeCount);
    if (leftToRight) {
        for (int s = 0; s < placeCount; ++s)
            fill[s] = s < v.size() ? QString(v[s]) : QString();
        // Characters that do not fit are added to the last placeholder, so the value is not cut
        // short.
        if (v.size() > placeCount)
            fill[placeCount - 1] += v.mid(placeCount);
    } else {
        // Filling from the right puts the gaps on the left: "12345" under "@@@-@@@" prints "
        // 12-345".
        qsizetype ci = v.size() - 1;
        for (int s = placeCount - 1; s >= 0 && ci >= 0; --s, --ci)
            fill[s] = QString(v[ci]);
        // The surplus goes to the first placeholder here: "abcd" under "@@" still prints abcd.
        if (ci >= 0)
            fill[0] = v.left(ci + 1) + fill[0];
    }
    QString out;
    int s = 0;
    for (const auto& it : items) {
        if (it.first.isNull()) {
            out += it.second;
        } else {
            const QString& f = fill[s++];
            out += f.isEmpty() && it.first == u'@' ? QStringLiteral(" ") : f;
        }
    }
    return out;
}

// ---- Format -------------------------------------------------------------------

// What Format() learns from its pattern, kept with the statement while the
// pattern stays the same (it nearly always is a constant).
struct CompiledFormat {
    QString pattern;
    bool namedNumber = false;
    bool namedDate = false;
    PatternTraits traits;
    // Left empty for named formats and for patterns with digits. fnFormat also takes that as the
    // sign to try text as a number before trying it as a date.
    QList<DateToken> dateTokens;
};

void deleteCompiledFormat(void* p)
{
    // SQLite calls this when it drops the auxiliary data, so the cast has to name the type
    // fnFormat stores.
    delete static_cast<CompiledFormat*>(p);
}

void fnFormat(Call& c)
{
    // NULL arguments do not get this far, as dispatch answers them itself. A missing or empty
    // pattern returns the value as text.
    const QString pattern = c.argc > 1 ? c.text(1) : QString();
    if (pattern.isEmpty()) {
        c.result(c.text(0));
        return;
    }
    const int firstDay = c.firstDay(2);
    const int firstWeek = c.firstWeek(3);

    // SQLite may drop this data at any time, so a null result is normal and leads to a new
    // analysis. The stored pattern is compared as well, because the data fits no other.
    const auto* compiled = static_cast<const CompiledFormat*>(sqlite3_get_auxdata(c.ctx, 1));
    std::unique_ptr<CompiledFormat> fresh;
    if (!compiled || compiled->pattern != pattern) {
        fresh = std::make_unique<CompiledFormat>();
        fresh->pattern = pattern;
        fresh->namedNumber = isNamedNumberFormat(pattern);
        fresh->namedDate = !fresh->namedNumber && isNamedDateFormat(pattern);
        fresh->traits = traitsOf(pattern);
        if (!fresh->namedNumber && !fresh->namedDate && !fresh->traits.digits)
            fresh->dateTokens = parseDatePattern(pattern);
        compiled = fresh.get();
    }

    std::optional<double> number;
    std::optional<Moment> moment;
    QString text;
    // Stored numbers are taken as they are. For text, the pattern decides which reading is tried
    // first, which matters when both parsers would accept it: date patterns try a date first, the
    // others a number.
    if (c.type(0) == SQLITE_INTEGER || c.type(0) == SQLITE_FLOAT) {
        number = c.number(0);
    } else {
        text = c.text(0);
        if (compiled->dateTokens.isEmpty() || !(moment = parseMoment(text))) {
            number = parseNumberText(text);
            if (!number && !moment)
                moment = parseMoment(text);
        }
    }
    // These two convert between the readings through the date serial, so a date can go through a
    // number pattern and a number through a date pattern. Either one is empty if the value could
    // not be read.
    auto asMoment = [&]() -> std::optional<Moment> { return moment ? moment : number ? fromSerial(*number) : std::nullopt; };
    auto asNumber = [&]() -> std::optional<double> { return number ? number : moment ? std::optional<double>(toSerial(*moment)) : std::nullopt; };

    QString out;
    if (compiled->namedNumber) {
        const auto v = asNumber();
        out = v ? *formatNamedNumber(*v, pattern) : c.text(0);
    } else if (compiled->namedDate) {
        const auto m = asMoment();
        out = m ? *formatNamedDate(*m, pattern) : c.text(0);
    } else if (compiled->traits.text && !compiled->traits.digits) {
        out = formatText(c.text(0), pattern);
    } else {
        // Digits in the pattern rule out a date. If a date is wanted but the number gives none,
        // the number branch below is tried, and a value that is neither comes back as its own
        // text.
        const bool dateFirst = !compiled->traits.digits && (moment.has_value() || compiled->traits.dates);
        std::optional<Moment> m = dateFirst ? asMoment() : std::nullopt;
        if (m) {
            out = renderDate(*m, compiled->dateTokens, firstDay, firstWeek);
        } else if (const auto v = asNumber()) {
            out = formatCustomNumber(*v, pattern);
        } else {
            out = c.text(0);
        }
    }
    c.result(out);
    // Ownership passes to SQLite last, because sqlite3_set_auxdata may free the object at once,
    // and compiled still points to it until the result is ready.
    if (fresh)
        sqlite3_set_auxdata(c.ctx, 1, fresh.release(), deleteCompiledFormat);
}

}  // namespace db::sqlfn
