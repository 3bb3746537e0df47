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

namespace {

// One reading of a text in the subset the writer writes: groups, fonts,
// bold, italic, underline, size, paragraphs, escapes; the rest is dropped.
class LectorRtf {
public:
    LectorRtf(const QString& texto, QTextDocument& d) : texto_(texto), n_(int(texto.size())), cur_(&d) {}

    void leer()
    {
        for (int i = 0; i < n_; ++i) {
            const QChar ch = texto_[i];
            if (ch == u'{')
                abrirGrupo(i);
            else if (ch == u'}')
                cerrarGrupo();
            else if (ch == u'\\' && i + 1 < n_)
                i = control(i);
            else if (ch == u'\r' || ch == u'\n')
                continue;
            else if (omitir_ > 0)
                --omitir_;
            else
                pendiente_ += ch;
        }
        soltar();
    }

private:
    void escribir(const QString& t)
    {
        if (t.isEmpty())
            return;
        if (enTablaFuentes_ >= 0) {
            nombreFuente_ += t;
            return;
        }
        if (!saltar_.empty())
            return;
        const Estado& e = pila_.back();
        QTextCharFormat f;
        f.setFontWeight(e.negrita ? QFont::Bold : QFont::Normal);
        f.setFontItalic(e.cursiva);
        f.setFontUnderline(e.subrayado);
        if (e.fuente >= 0 && e.fuente < fuentes_.size())
            f.setFontFamilies({fuentes_[e.fuente]});
        if (e.medioPuntos > 0)
            f.setFontPointSize(e.medioPuntos / 2.0);
        cur_.insertText(t, f);
    }

    void soltar()
    {
        escribir(pendiente_);
        pendiente_.clear();
    }

    void abrirGrupo(int i)
    {
        soltar();
        ++profundidad_;
        pila_.push_back(pila_.back());
        // A "\*" destination is skipped whole.
        if (i + 2 < n_ && texto_[i + 1] == u'\\' && texto_[i + 2] == u'*')
            saltar_.push_back(profundidad_);
    }

    void cerrarGrupo()
    {
        soltar();
        if (enTablaFuentes_ >= 0 && fuenteLeida_ >= 0 && profundidad_ > enTablaFuentes_) {
            QString nombre = nombreFuente_.trimmed();
            if (nombre.endsWith(u';'))
                nombre.chop(1);
            while (fuentes_.size() <= fuenteLeida_)
                fuentes_ << QString();
            fuentes_[fuenteLeida_] = nombre;
            fuenteLeida_ = -1;
            nombreFuente_.clear();
        }
        if (!saltar_.empty() && saltar_.back() == profundidad_)
            saltar_.pop_back();
        if (enTablaFuentes_ == profundidad_)
            enTablaFuentes_ = -1;
        --profundidad_;
        if (pila_.size() > 1)
            pila_.pop_back();
    }

    // The escape or control word at `i`; the place of its last character.
    int control(int i)
    {
        const QChar s = texto_[i + 1];
        if (s == u'\\' || s == u'{' || s == u'}') {
            pendiente_ += s;
            return i + 1;
        }
        if (s == u'\'' && i + 3 < n_) {  // \'hh, a byte of the Windows code page
            bool ok = false;
            const int b = texto_.mid(i + 2, 2).toInt(&ok, 16);
            if (ok && omitir_ == 0)
                pendiente_ += QString::fromLatin1(QByteArray(1, char(b)));
            else if (omitir_ > 0)
                --omitir_;
            return i + 3;
        }
        int j = i + 1;
        while (j < n_ && texto_[j].isLetter())
            ++j;
        const QString palabra = texto_.mid(i + 1, j - i - 1);
        int k = j;
        if (k < n_ && (texto_[k] == u'-' || texto_[k].isDigit())) {
            ++k;
            while (k < n_ && texto_[k].isDigit())
                ++k;
        }
        const bool conNumero = k > j;
        const int numero = conNumero ? texto_.mid(j, k - j).toInt() : 0;
        if (k < n_ && texto_[k] == u' ')
            ++k;
        if (palabra.isEmpty()) {
            // A control symbol ("\~", "\-", "\*"): nothing to show.
            if (j < n_ && texto_[j] == u'~')
                pendiente_ += QChar(0xA0);
            return j;
        }
        soltar();
        palabraDeControl(palabra, conNumero, numero);
        return k - 1;
    }

    void palabraDeControl(const QString& palabra, bool conNumero, int numero)
    {
        Estado& e = pila_.back();
        if (palabra == u"fonttbl")
            enTablaFuentes_ = profundidad_;
        else if (palabra == u"colortbl" || palabra == u"stylesheet" || palabra == u"info" || palabra == u"pict")
            saltar_.push_back(profundidad_);
        else if (palabra == u"f") {
            if (enTablaFuentes_ >= 0 && profundidad_ > enTablaFuentes_)
                fuenteLeida_ = numero;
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
            if (saltar_.empty() && enTablaFuentes_ < 0)
                cur_.insertBlock();
        } else if (palabra == u"line")
            pendiente_ += QChar(0x2028);
        else if (palabra == u"tab")
            pendiente_ += u'\t';
        else if (palabra == u"u") {
            pendiente_ += QChar(ushort(qint16(numero)));
            omitir_ = 1;
        }
        // Other control words are dropped.
    }

    const QString& texto_;
    const int n_;
    QTextCursor cur_;
    std::vector<Estado> pila_{Estado{}};
    std::vector<int> saltar_;  // depth of groups skipped (destinations)
    QStringList fuentes_;
    int profundidad_ = 0;
    int enTablaFuentes_ = -1;
    int fuenteLeida_ = -1;
    QString nombreFuente_;
    int omitir_ = 0;  // characters after \uN
    QString pendiente_;
};

}  // namespace

void LeerRtf(const QString& texto, QTextDocument& d)
{
    d.clear();
    if (!EsRtf(texto)) {
        QTextCursor(&d).insertText(texto);
        return;
    }
    LectorRtf(texto, d).leer();
    // The writer ends every paragraph with \par: the last one leaves an empty block.
    QTextBlock ultimo = d.lastBlock();
    if (ultimo.isValid() && ultimo.text().isEmpty() && d.blockCount() > 1) {
        QTextCursor c(&d);
        c.movePosition(QTextCursor::End);
        c.deletePreviousChar();
    }
}

}  // namespace ConversorRtf
