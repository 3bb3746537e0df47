#include "paddocks/ConversorRtf.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <vector>

namespace ConversorRtf {

namespace {

QString escapar(const QString& t)
{
    QString r;
    for (const QChar ch : t) {
        const ushort u = ch.unicode();
        if (ch == u'\\' || ch == u'{' || ch == u'}')
            r += u'\\' + QString(ch);
        else if (u == 0x2028 || u == 0x2029)
            r += QStringLiteral("\\line ");
        else if (ch == u'\t')
            r += QStringLiteral("\\tab ");
        else if (u < 0x80)
            r += ch;
        else
            r += QStringLiteral("\\u%1?").arg(qint16(u));  // RTF's signed 16-bit form
    }
    return r;
}

struct Estado {
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    int fuente = -1;
    int medioPuntos = 0;  // \fs: half points
};

}  // namespace

bool EsRtf(const QString& texto)
{
    return texto.startsWith(QStringLiteral("{\\rtf"));
}

QString EscribirRtf(const QTextDocument& d)
{
    QStringList fuentes;
    QString cuerpo;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        cuerpo += QStringLiteral("\\pard");
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid())
                continue;
            const QTextCharFormat fmt = f.charFormat();
            const QStringList familias = fmt.fontFamilies().toStringList();
            const QString familia = familias.isEmpty() ? d.defaultFont().family() : familias.first();
            if (!fuentes.contains(familia))
                fuentes << familia;
            const double puntos = fmt.fontPointSize() > 0 ? fmt.fontPointSize() : d.defaultFont().pointSizeF();
            cuerpo += QStringLiteral("\\plain\\f%1\\fs%2").arg(fuentes.indexOf(familia)).arg(qRound(puntos * 2));
            if (fmt.fontWeight() >= QFont::Bold)
                cuerpo += QStringLiteral("\\b");
            if (fmt.fontItalic())
                cuerpo += QStringLiteral("\\i");
            if (fmt.fontUnderline())
                cuerpo += QStringLiteral("\\ul");
            cuerpo += u' ' + escapar(f.text());
        }
        cuerpo += QStringLiteral("\\par\n");
    }
    QString tabla;
    for (int i = 0; i < fuentes.size(); ++i)
        tabla += QStringLiteral("{\\f%1 %2;}").arg(i).arg(escapar(fuentes[i]));
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl%1}\n%2}").arg(tabla, cuerpo);
}

void LeerRtf(const QString& texto, QTextDocument& d)
{
    d.clear();
    QTextCursor cur(&d);
    if (!EsRtf(texto)) {
        cur.insertText(texto);
        return;
    }
    std::vector<Estado> pila{Estado{}};
    std::vector<int> saltar;  // depth of groups skipped (destinations)
    QStringList fuentes;
    int profundidad = 0;
    int enTablaFuentes = -1;
    int fuenteLeida = -1;
    QString nombreFuente;
    int omitir = 0;  // characters after \uN

    auto escribir = [&](const QString& t) {
        if (t.isEmpty())
            return;
        if (enTablaFuentes >= 0) {
            nombreFuente += t;
            return;
        }
        if (!saltar.empty())
            return;
        const Estado& e = pila.back();
        QTextCharFormat f;
        f.setFontWeight(e.negrita ? QFont::Bold : QFont::Normal);
        f.setFontItalic(e.cursiva);
        f.setFontUnderline(e.subrayado);
        if (e.fuente >= 0 && e.fuente < fuentes.size())
            f.setFontFamilies({fuentes[e.fuente]});
        if (e.medioPuntos > 0)
            f.setFontPointSize(e.medioPuntos / 2.0);
        cur.insertText(t, f);
    };

    const int n = int(texto.size());
    QString pendiente;
    auto soltar = [&] {
        escribir(pendiente);
        pendiente.clear();
    };
    for (int i = 0; i < n; ++i) {
        const QChar ch = texto[i];
        if (ch == u'{') {
            soltar();
            ++profundidad;
            pila.push_back(pila.back());
            // A "\*" destination is skipped whole.
            if (i + 2 < n && texto[i + 1] == u'\\' && texto[i + 2] == u'*')
                saltar.push_back(profundidad);
        } else if (ch == u'}') {
            soltar();
            if (enTablaFuentes >= 0 && fuenteLeida >= 0 && profundidad > enTablaFuentes) {
                QString nombre = nombreFuente.trimmed();
                if (nombre.endsWith(u';'))
                    nombre.chop(1);
                while (fuentes.size() <= fuenteLeida)
                    fuentes << QString();
                fuentes[fuenteLeida] = nombre;
                fuenteLeida = -1;
                nombreFuente.clear();
            }
            if (!saltar.empty() && saltar.back() == profundidad)
                saltar.pop_back();
            if (enTablaFuentes == profundidad)
                enTablaFuentes = -1;
            --profundidad;
            if (pila.size() > 1)
                pila.pop_back();
        } else if (ch == u'\\' && i + 1 < n) {
            const QChar s = texto[i + 1];
            if (s == u'\\' || s == u'{' || s == u'}') {
                pendiente += s;
                ++i;
                continue;
            }
            if (s == u'\'' && i + 3 < n) {  // \'hh, a byte of the Windows code page
                bool ok = false;
                const int b = texto.mid(i + 2, 2).toInt(&ok, 16);
                if (ok && omitir == 0)
                    pendiente += QString::fromLatin1(QByteArray(1, char(b)));
                else if (omitir > 0)
                    --omitir;
                i += 3;
                continue;
            }
            int j = i + 1;
            while (j < n && texto[j].isLetter())
                ++j;
            const QString palabra = texto.mid(i + 1, j - i - 1);
            int k = j;
            if (k < n && (texto[k] == u'-' || texto[k].isDigit())) {
                ++k;
                while (k < n && texto[k].isDigit())
                    ++k;
            }
            const bool conNumero = k > j;
            const int numero = conNumero ? texto.mid(j, k - j).toInt() : 0;
            if (k < n && texto[k] == u' ')
                ++k;
            i = k - 1;
            if (palabra.isEmpty()) {
                // A control symbol ("\~", "\-", "\*"): nothing to show.
                if (j < n && texto[j] == u'~')
                    pendiente += QChar(0xA0);
                i = j;
                continue;
            }
            soltar();
            Estado& e = pila.back();
            if (palabra == u"fonttbl")
                enTablaFuentes = profundidad;
            else if (palabra == u"colortbl" || palabra == u"stylesheet" || palabra == u"info" || palabra == u"pict")
                saltar.push_back(profundidad);
            else if (palabra == u"f") {
                if (enTablaFuentes >= 0 && profundidad > enTablaFuentes)
                    fuenteLeida = numero;
                else
                    e.fuente = numero;
            } else if (palabra == u"b")
                e.negrita = !conNumero || numero != 0;
            else if (palabra == u"i")
                e.cursiva = !conNumero || numero != 0;
            else if (palabra == u"ul")
                e.subrayado = !conNumero || numero != 0;
            else if (palabra == u"ulnone")
                e.subrayado = false;
            else if (palabra == u"fs")
                e.medioPuntos = numero;
            else if (palabra == u"plain")
                e = Estado{};
            else if (palabra == u"par") {
                if (saltar.empty() && enTablaFuentes < 0) {
                    cur.insertBlock();
                }
            } else if (palabra == u"line")
                pendiente += QChar(0x2028);
            else if (palabra == u"tab")
                pendiente += u'\t';
            else if (palabra == u"u") {
                pendiente += QChar(ushort(qint16(numero)));
                omitir = 1;
            }
            // Other control words are dropped.
        } else if (ch == u'\r' || ch == u'\n') {
            continue;
        } else if (omitir > 0) {
            --omitir;
        } else {
            pendiente += ch;
        }
    }
    soltar();
    // The writer ends every paragraph with \par: the last one leaves an empty block.
    QTextBlock ultimo = d.lastBlock();
    if (ultimo.isValid() && ultimo.text().isEmpty() && d.blockCount() > 1) {
        QTextCursor c(&d);
        c.movePosition(QTextCursor::End);
        c.deletePreviousChar();
    }
}

}  // namespace ConversorRtf
