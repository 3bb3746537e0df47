/*
 * Compares a page's table of subsystems with the source tree, in both directions. The tree is read
 * once into libraries, headers and ribbon commands, and the page is parsed into one record per
 * row. Each row is then checked for names that do not exist, while the folders and commands it
 * names are collected. Only after the last row can the tree be searched for what no row names.
 */
#include "MapaSubsistemas.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>

namespace arquitectura {

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as empty text. If the command table is the one missing, no
// command is known and each number on the page is reported.
QString Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Only what stands between backquotes counts, so a cell may carry other words: "`a`, with `b`"
// gives a and b.
QStringList EntreComillas(const QString& celda)
{
    QStringList r;
    static const QRegularExpression nombre(u"`([^`]+)`"_s);
    for (auto m = nombre.globalMatch(celda); m.hasNext();)
        r << m.next().captured(1).trimmed();
    return r;
}

// The tree as the map needs it: its libraries by the folder that declares
// them, its headers by folder, the ribbon's command numbers.
struct Arbol {
    // Holds one folder per library name; a second declaration of the same name replaces the first.
    std::map<QString, QString> carpetaDeBiblioteca;  // library -> "src/..."
    QStringList carpetasConCMake;                    // "src/..." holding a CMakeLists.txt
    // Only the headers directly in the folder; those of a subfolder are stored under the
    // subfolder's path.
    std::map<QString, QStringList> cabeceras;        // "src/..." -> header files
    QSet<int> comandos;
    QList<int> comandosConAccion;  // rows whose route runs something: va("...")
};

Arbol LeerArbol(const QString& raiz)
{
    Arbol a;
    const QDir base(raiz);
    static const QRegularExpression declaracion(
        uR"(\b(?:vesk_add_library|add_library|add_executable)\s*\(\s*([A-Za-z0-9_]+))"_s);
    QDirIterator it(base.filePath(u"src"_s), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = base.relativeFilePath(it.next());
        const QString carpeta = rel.section(u'/', 0, -2);
        if (rel.endsWith(u"/CMakeLists.txt")) {
            // The top folder's own CMake file needs no row in the map, but the libraries it
            // declares are still recorded below.
            if (carpeta != u"src")
                a.carpetasConCMake << carpeta;
            QString texto;
            // Each line is cut at its first #, so a declaration that is commented out does not
            // count as a library.
            for (const QString& l : Leer(base.filePath(rel)).split(u'\n'))
                texto += l.section(u'#', 0, 0) + u'\n';
            for (auto m = declaracion.globalMatch(texto); m.hasNext();)
                a.carpetaDeBiblioteca[m.next().captured(1)] = carpeta;
        } else if (rel.endsWith(u".h")) {
            a.cabeceras[carpeta] << rel;
        }
    }
    a.carpetasConCMake.sort();
    // The command table's rows: {500, "&Granja", ...} and it(405, "...", ...);
    // a row runs something when its text up to the next row names a route.
    static const QRegularExpression fila(uR"((?:\{|\bit\()\s*(\d+)\s*,\s*")"_s);
    const QString tabla = Leer(base.filePath(u"src/shell/RibbonComandos.cpp"_s));
    // The positions are collected first because a row's text ends where the next one is found, or
    // at the end of the file for the last row.
    std::vector<std::pair<int, qsizetype>> filas;
    for (auto m = fila.globalMatch(tabla); m.hasNext();) {
        const auto x = m.next();
        filas.emplace_back(x.captured(1).toInt(), x.capturedEnd(0));
    }
    for (size_t i = 0; i < filas.size(); ++i) {
        a.comandos.insert(filas[i].first);
        // Given rows 500 and 501, the text searched for 500 runs from behind its own opening quote
        // to behind that of 501, so a route named in 501 is not credited to 500.
        const qsizetype fin = i + 1 < filas.size() ? filas[i + 1].second : tabla.size();
        if (QStringView(tabla).mid(filas[i].second, fin - filas[i].second).contains(u"va(\""))
            a.comandosConAccion << filas[i].first;
    }
    return a;
}

bool Declara(const QString& texto, const QString& nombre)
{
    // The look-ahead refuses a name followed by a semicolon, so a forward declaration does not
    // place a class in a folder. The name is escaped because it comes from the page and could hold
    // characters special to a pattern.
    const QRegularExpression d(uR"(\b(?:class|struct|namespace)\s+)"_s + QRegularExpression::escape(nombre)
                               + uR"(\b(?!\s*;))"_s);
    return d.match(texto).hasMatch();
}

}  // namespace

std::vector<FilaSubsistema> LeerMapa(const QString& pagina)
{
    std::vector<FilaSubsistema> filas;
    // Only lines whose first cell is a number are rows, which leaves out the table's heading, its
    // rule and the prose around it.
    static const QRegularExpression inicio(uR"(^\|\s*(\d+)\s*\|)"_s);
    static const QRegularExpression numero(uR"(\d+)"_s);
    const QStringList lineas = pagina.split(u'\n');
    for (int i = 0; i < lineas.size(); ++i) {
        const auto m = inicio.match(lineas[i]);
        if (!m.hasMatch())
            continue;
        QStringList celdas = lineas[i].trimmed().split(u'|');
        // The leading and trailing bars leave an empty cell at each end.
        if (!celdas.isEmpty() && celdas.front().trimmed().isEmpty())
            celdas.removeFirst();
        if (!celdas.isEmpty() && celdas.back().trimmed().isEmpty())
            celdas.removeLast();
        // A short row is filled with empty cells, so the fixed positions 1 to 6 below can be read;
        // cells beyond the seventh are dropped.
        celdas.resize(7);
        FilaSubsistema f;
        f.linea = i + 1;
        f.numero = m.captured(1).toInt();
        f.nombre = celdas[1].trimmed();
        f.carpetas = EntreComillas(celdas[2]);
        f.bibliotecas = EntreComillas(celdas[3]);
        f.clases = EntreComillas(celdas[4]);
        f.pruebas = EntreComillas(celdas[5]);
        // Takes each run of digits by itself, with no backquotes needed. A range such as 500-510
        // yields just 500 and 510, so commands have to be written one by one.
        for (auto n = numero.globalMatch(celdas[6]); n.hasNext();)
            f.comandos << n.next().captured(0).toInt();
        filas.push_back(std::move(f));
    }
    return filas;
}

QStringList FaltasDelMapa(const QString& raiz, const QString& pagina)
{
    const Arbol arbol = LeerArbol(raiz);
    const QDir base(raiz);
    const std::vector<FilaSubsistema> filas = LeerMapa(pagina);
    QStringList faltas;
    const auto falta = [&faltas](const FilaSubsistema& f, const QString& texto) {
        faltas << u"línea %1 (subsistema %2): %3"_s.arg(f.linea).arg(f.numero).arg(texto);
    };

    QSet<QString> nombradas;
    QSet<int> comandosNombrados;
    int esperado = 1;
    for (const FilaSubsistema& f : filas) {
        // One row per subsystem, in order.
        if (f.numero != esperado)
            falta(f, u"se esperaba el subsistema %1"_s.arg(esperado));
        // Continues from the number found, not the one expected, so a gap is told once: with 1, 2,
        // 4, 5 only row 4 is reported.
        esperado = f.numero + 1;
        if (f.carpetas.isEmpty())
            falta(f, u"no nombra ninguna carpeta"_s);
        if (f.pruebas.isEmpty())
            falta(f, u"no nombra ninguna carpeta de pruebas"_s);

        for (const QString& c : f.carpetas) {
            // Noted even when the folder turns out not to exist; the set is only used later to see
            // which CMake folders have a row.
            nombradas.insert(c);
            if (!c.startsWith(u"src/") || !QFileInfo(base.filePath(c)).isDir())
                falta(f, u"la carpeta %1 no existe"_s.arg(c));
        }
        // A library is declared in one of the row's folders, or in the
        // folder above one that has no CMake file of its own.
        for (const QString& b : f.bibliotecas) {
            const auto donde = arbol.carpetaDeBiblioteca.find(b);
            if (donde == arbol.carpetaDeBiblioteca.end()) {
                falta(f, u"la biblioteca %1 no existe"_s.arg(b));
                continue;
            }
            const bool enSuCarpeta = std::any_of(f.carpetas.begin(), f.carpetas.end(), [&](const QString& c) {
                // The slash keeps the test to whole folder names: a library of src/a fits a row
                // naming src/a/b, but not one naming src/ab.
                return c == donde->second || c.startsWith(donde->second + u'/');
            });
            if (!enSuCarpeta)
                falta(f, u"la biblioteca %1 es de %2, que la fila no nombra"_s.arg(b, donde->second));
        }
        for (const QString& clase : f.clases) {
            bool hallada = false;
            for (const QString& c : f.carpetas) {
                const auto h = arbol.cabeceras.find(c);
                if (h == arbol.cabeceras.end())
                    continue;
                for (const QString& cabecera : h->second)
                    if (QFileInfo(cabecera).completeBaseName() == clase
                        || Declara(Leer(base.filePath(cabecera)), clase)) {
                        hallada = true;
                        break;
                    }
                if (hallada)
                    break;
            }
            if (!hallada)
                falta(f, u"la clase %1 no está en sus carpetas"_s.arg(clase));
        }
        for (const QString& p : f.pruebas)
            if (!p.startsWith(u"tests/") || !QFileInfo(base.filePath(p)).isDir())
                falta(f, u"la carpeta de pruebas %1 no existe"_s.arg(p));
        for (int n : f.comandos) {
            comandosNombrados.insert(n);
            if (!arbol.comandos.contains(n))
                falta(f, u"el comando %1 no está en la cinta"_s.arg(n));
        }
    }
    // The opposite check: each folder below src with a CMake file must be named exactly by some
    // row; naming its parent is not enough.
    for (const QString& c : arbol.carpetasConCMake)
        if (!nombradas.contains(c))
            faltas << u"la carpeta %1 no tiene fila en el mapa"_s.arg(c);
    // Commands without a route may be left out of the map, yet a row may still name them, since
    // the check above accepts any number in the table.
    for (int n : arbol.comandosConAccion)
        if (!comandosNombrados.contains(n))
            faltas << u"el comando %1 de la cinta no tiene fila en el mapa"_s.arg(n);
    return faltas;
}

}  // namespace arquitectura
