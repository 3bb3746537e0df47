/*
 * Cuts each batch into lines and feeds them one by one to tomar, which joins them to the text
 * still held and adds a read once that text formats to a full code. The code just handed on stays
 * as the held text, so the flags kept about it decide whether a late line end counts as a read.
 */
#include "capture/EnsambladorChip.h"

#include "core/basDatos.h"

namespace {

const QString kFinDeLinea = QStringLiteral("\r\n");
constexpr int kLargoCodigo = 16;

qsizetype largoSinFines(const QString& t)
{
    return t.size() - 2 * t.count(kFinDeLinea);
}

bool soloFinesDeLinea(const QString& t)
{
    for (QChar c : t)
        if (c != u'\r' && c != u'\n')
            return false;
    return true;
}

} // namespace

void EnsambladorChip::Reiniciar()
{
    m_texto.clear();
    m_ultimo.clear();
    m_ultimoSinFin = false;
    m_soloFinDeLinea = false;
}

void EnsambladorChip::tomar(const QString& pieza, std::vector<Suceso>& sucesos)
{
    const qsizetype fin = m_texto.lastIndexOf(kFinDeLinea);
    m_texto = (fin < 0 ? m_texto : m_texto.mid(fin + 2)) + pieza;
    // 33 characters shrink to 17, then to 1; exactly 16 stay, and CR LF pairs are not counted.
    while (largoSinFines(m_texto) > kLargoCodigo)
        m_texto = m_texto.mid(kLargoCodigo);
    // Stays true only while the pieces since the last code are bare line ends; anything else lets
    // the same code count as a new read.
    m_soloFinDeLinea = m_soloFinDeLinea && soloFinesDeLinea(pieza);
    const QString codigo = basDatos::FormatearCodigoChip(m_texto);
    if (codigo.size() != kLargoCodigo)
        return;
    // The line end of a code already handed on is no second read.
    const bool conFin = pieza.endsWith(kFinDeLinea);
    if (m_soloFinDeLinea && codigo == m_ultimo && !(m_repetirAlFinDeLinea && m_ultimoSinFin && conFin))
        return;
    sucesos.push_back({Suceso::Codigo, codigo});
    m_texto = codigo;
    m_ultimo = codigo;
    // A repeat clears this as well, since it needs a line end, so a code is repeated at most once.
    m_ultimoSinFin = !conFin;
    m_soloFinDeLinea = true;
}

std::vector<EnsambladorChip::Suceso> EnsambladorChip::Agregar(const QByteArray& datos)
{
    QString texto;
    texto.reserve(datos.size());
    for (char c : datos)
        if (c != '\0') // the port drops NULs
            texto.append(QChar::fromLatin1(c));
    if (texto.isEmpty())
        return {};
    if (texto.contains(QLatin1String("inac"), Qt::CaseInsensitive))
        return {{Suceso::Apagado, {}}};
    std::vector<Suceso> sucesos;
    for (qsizetype desde = 0; desde < texto.size();) {
        const qsizetype fin = texto.indexOf(kFinDeLinea, desde);
        // The line end stays in the piece, as tomar tests for it.
        const qsizetype hasta = fin < 0 ? texto.size() : fin + 2;
        tomar(texto.mid(desde, hasta - desde), sucesos);
        desde = hasta;
    }
    return sucesos;
}
