/*
 * Scans a source tree as plain text for uses of the SQLite C API outside core/db. Each file is
 * read, its comments are blanked without moving a character, and regular expressions then collect
 * the uses by relative path. The two public queries run that same scan and compare its paths with
 * the caller's list of pending files, one from each side: uses in files not listed, and listed
 * files without uses. Nothing is kept between calls except constant tables and patterns.
 */
#include "ApiMotor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace arquitectura {

namespace {

// The text with its comments blanked, lines kept in place; with
// `cadenas`, what strings and characters hold too.
QString sinComentarios(const QString& t, bool cadenas = false)
{
    // Characters are overwritten, never removed, so an offset or line number found in the result
    // also holds for the original text.
    QString r = t;
    enum { Codigo, Linea, Bloque, Cadena, Caracter } estado = Codigo;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r[i], n = i + 1 < r.size() ? r[i + 1] : QChar();
        switch (estado) {
        case Codigo:
            if (c == u'/' && n == u'/') {
                estado = Linea;
                r[i] = u' ';
            } else if (c == u'/' && n == u'*') {
                estado = Bloque;
                r[i] = u' ';
            } else if (c == u'"') {
                estado = Cadena;
            } else if (c == u'\'') {
                estado = Caracter;
            }
            break;
        case Linea:
            if (c == u'\n')
                estado = Codigo;
            else
                r[i] = u' ';
            break;
        case Bloque:
            if (c == u'*' && n == u'/') {
                r[i] = r[i + 1] = u' ';
                ++i;
                estado = Codigo;
            } else if (c != u'\n') {
                r[i] = u' ';
            }
            break;
        case Cadena:
        case Caracter:
            // The character after a backslash is skipped, so \" does not close the string. An
            // escaped newline is stepped over but not blanked, which keeps the line count right.
            if (c == u'\\') {
                if (cadenas && i + 1 < r.size() && r[i + 1] != u'\n')
                    r[i] = r[i + 1] = u' ';
                // A literal also ends at a newline, so an unpaired quote affects only the rest of
                // its own line.
                ++i;
            } else if (c == (estado == Cadena ? u'"' : u'\'') || c == u'\n') {
                estado = Codigo;
            } else if (cadenas) {
                r[i] = u' ';
            }
            break;
        }
    }
    return r;
}

// Every use of each file outside core/db.
std::map<QString, std::vector<UsoDelMotor>> usos(const QString& raiz, const std::vector<OtroHandle>& otros)
{
    // One capture group is filled per match, and that tells the kinds of use apart below. Strings
    // must still be readable here, since the header's name may stand in quotes.
    static const QRegularExpression uso(QStringLiteral(
        R"((#\s*include\s*[<"]sqlite3\.h[>"])|(?:\.|->)\s*(raw|handle)\s*\(\s*\)|\b(sqlite3_\w+))"));
    // The engine's handle named as a type (a pointer, a reference, a
    // template's argument); a word in a string is none.
    static const QRegularExpression tipo(QStringLiteral(R"(\bsqlite3\s*[*&]|<\s*sqlite3\s*[,>])"));
    std::map<QString, std::vector<UsoDelMotor>> r;
    const QDir base(raiz);
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString relativo = base.relativeFilePath(ruta);
        if (relativo.startsWith(u"core/db/"))
            continue;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString original = QString::fromUtf8(f.readAll());
        const QString texto = sinComentarios(original);
        const QStringList lineas = original.split(u'\n');
        for (auto m = uso.globalMatch(texto); m.hasNext();) {
            const auto x = m.next();
            const int linea = int(texto.left(x.capturedStart()).count(u'\n')) + 1;
            const QString que = !x.captured(1).isEmpty() ? QStringLiteral("#include <sqlite3.h>")
                                : !x.captured(2).isEmpty() ? x.captured(2) + QStringLiteral("()")
                                                           : x.captured(3);
            if (que == u"handle()") {
                // The exemption is looked up in the original line, comments included, and drops
                // every handle() on that line; raw() has no exemption.
                const QString& l = lineas.at(linea - 1);
                const bool otro = std::any_of(otros.begin(), otros.end(), [&](const OtroHandle& o) {
                    return o.archivo == relativo && l.contains(o.texto);
                });
                if (otro)
                    continue;
            }
            r[relativo].push_back({relativo, linea, que});
        }
        // Second pass with literals blanked too. These entries follow the first pass's, so a
        // file's uses are not in overall line order.
        const QString codigo = sinComentarios(original, true);
        for (auto m = tipo.globalMatch(codigo); m.hasNext();) {
            const auto x = m.next();
            const int linea = int(codigo.left(x.capturedStart()).count(u'\n')) + 1;
            r[relativo].push_back({relativo, linea, QStringLiteral("sqlite3*")});
        }
    }
    return r;
}

}  // namespace

std::vector<UsoDelMotor> usosDelMotor(const QString& raiz, const QStringList& pendientes,
                                      const std::vector<OtroHandle>& otros)
{
    std::vector<UsoDelMotor> r;
    // The map is sorted by path, so the result comes grouped by file in a stable order.
    for (const auto& [archivo, lista] : usos(raiz, otros))
        if (!pendientes.contains(archivo))
            r.insert(r.end(), lista.begin(), lista.end());
    return r;
}

QStringList pendientesSobrantes(const QString& raiz, const QStringList& pendientes, const std::vector<OtroHandle>& otros)
{
    // A path gets a map entry only when a use is stored, so absence means no use was found.
    const auto hallados = usos(raiz, otros);
    QStringList r;
    for (const QString& p : pendientes)
        if (!hallados.count(p))
            r << p;
    return r;
}

const std::vector<OtroHandle>& OtrosHandlesPrograma()
{
    static const std::vector<OtroHandle> l = {
        {QStringLiteral("capture/import/ArchivoImportacionXls.cpp"), QStringLiteral("QByteArray::number(copia->handle())"),
         QStringLiteral("QFile::handle(): the descriptor of the copy read through /proc")},
    };
    return l;
}

}  // namespace arquitectura
