/*
 * Feeds a SHA-256 first with the text of the schema, ordered by type and name, then with the rows
 * of the tables that the first pass collected, and returns it in hex. The same content must reach
 * the hash in the same order, so both passes sort what they read.
 */
#include "HuellaEsquema.h"

#include "core/db/Connection.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>

namespace HuellaEsquema {

QString Calcular(db::Connection& c)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QStringList tablas;
    {
        auto st = c.prepare(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> 'VeskObjetos' "
                                           "ORDER BY type, name"));
        while (st.next()) {
            // Runs of white space are collapsed, so indenting a CREATE statement differently keeps
            // the digest.
            h.addData(QStringLiteral("%1\t%2\t%3\n").arg(st.value(0).toString(), st.value(1).toString(),
                                                          st.value(2).toString().simplified()).toUtf8());
            if (st.value(0).toString() == QLatin1String("table"))
                tablas << st.value(1).toString();
        }
    }
    // Matches plain defaults such as 0, -1.5, NULL, 'abc' or (0); a call such as date('now') does
    // not match.
    static const QRegularExpression literal(
        QStringLiteral("^\\(?\\s*(NULL|[-+]?[0-9.]+|'([^']|'')*')\\s*\\)?$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& t : tablas) {
        // The listing period row holds the day the template was built.
        if (t == QLatin1String("FechasListados"))
            continue;
        QStringList cols;
        auto info = c.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteIdentifier(t)));
        while (info.next())
            // Seeded rows' GUIDs are fixed by the template; other expression
            // defaults (the day of the build) are not.
            if (info.value(4).isNull() || literal.match(info.value(4).toString().trimmed()).hasMatch()
                || info.value(4).toString().contains(QLatin1String("randomblob(")))
                cols << db::quoteIdentifier(info.value(1).toString());
        info = db::Statement{};
        if (cols.isEmpty())
            continue;
        QStringList filas;
        auto st = c.prepare(QStringLiteral("SELECT %1 FROM %2").arg(cols.join(u','), db::quoteIdentifier(t)));
        while (st.next()) {
            QStringList f;
            // A Null is written as \N so that it differs from an empty text.
            for (int i = 0; i < cols.size(); ++i)
                f << (st.value(i).isNull() ? QStringLiteral("\\N") : st.value(i).toString());
            filas << f.join(u'\t');
        }
        // The query sets no order, so sorting the texts keeps the engine's row order out of the
        // digest.
        filas.sort();
        h.addData(QStringLiteral("%1\n%2\n").arg(t, filas.join(u'\n')).toUtf8());
    }
    return QString::fromLatin1(h.result().toHex());
}

}  // namespace HuellaEsquema
