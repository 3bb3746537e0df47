/*
 * Holds the state of a supplementation form: limits in days that split a period into up to four
 * intervals, each with a ratio, and two five-line tables of thresholds with feed and salt amounts.
 * An edit enters through cambiar, is stored by poner and triggers the field's rule, which may
 * empty, enable or disable other fields and so set off further rules. salir judges a field's text
 * when it is left. cargar fills the state from the first ParamSup row without running the rules,
 * and guardar writes it back to that row.
 */
#include "settings/ModeloSuplementacion.h"

#include "core/DialogService.h"
#include "core/EscritorTabla.h"
#include "core/LectorNumero.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"

#include <QRegularExpression>

namespace {

// Blank is spaces alone: a tab or a no-break space is typed text.
bool enBlanco(const QString& t)
{
    return basFunciones::Trim(t).isEmpty();
}

// A plain box under the program's title.
void avisar(const QString& texto)
{
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly);
}

// A stored number as the page shows it: empty for 0 or NULL.
QString textoNumero(const QVariant& v)
{
    if (v.isNull() || v.toDouble() == 0)
        return {};
    // Fifteen significant digits show a stored 0.1 as "0.1", without binary rounding noise.
    return QString::number(v.toDouble(), 'g', 15);
}

const QStringList kRotulosDiseno{QStringLiteral("0 a  _  días"), QStringLiteral("_  a _  días"), QStringLiteral("_  a  _  días"),
                                 QStringLiteral("Más de  _")};

}  // namespace

// These captions stay in place if cargar finds no row, because it then returns before touching
// anything.
ModeloSuplementacion::ModeloSuplementacion()
{
    for (int i = 0; i < 4; ++i)
        m_rotulos[i] = kRotulosDiseno[i];
}

// When LectorNumero yields no number, the spaces are removed and a number is taken from the start
// of the text. A text with none, including an empty one, counts as 0, which salir and guardar rely
// on for blank fields.
double ModeloSuplementacion::valor(const QString& texto)
{
    if (const auto n = LectorNumero::Numero(texto))
        return *n;
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const auto m = numero.match(QString(texto).remove(u' '));
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

bool ModeloSuplementacion::esNumero(const QString& texto)
{
    return LectorNumero::Leer(texto).valida();
}

// The index must fit the field's kind: 0 to 2 for limits, 0 to 3 for ratios, 0 to 4 for the rest.
// It is not checked here.
ModeloSuplementacion::Estado& ModeloSuplementacion::ref(Campo c)
{
    switch (c.tipo) {
    case Limite: return m_limites[c.indice];
    case Ratio: return m_ratios[c.indice];
    case UmbralAlimento: return m_umbralAlimento[c.indice];
    case Alimento: return m_alimento[c.indice];
    case UmbralSal: return m_umbralSal[c.indice];
    case Sal: break;
    }
    return m_sal[c.indice];
}

void ModeloSuplementacion::cambiar(Campo c, const QString& texto)
{
    poner(c, texto);
}

void ModeloSuplementacion::poner(Campo c, const QString& texto)
{
    Estado& e = ref(c);
    // Stopping on an unchanged text is what ends the chains of rules: emptying a field that is
    // already empty triggers nothing more.
    if (e.texto == texto)
        return;
    // The text is stored before the rule runs, since the rules read the field's new value from the
    // model.
    e.texto = texto;
    switch (c.tipo) {
    case Limite: reglaLimite(c.indice); break;
    case UmbralAlimento: reglaUmbral(UmbralAlimento, Alimento, c.indice); break;
    case Alimento: reglaCantidad(UmbralAlimento, Alimento, c.indice); break;
    case UmbralSal: reglaUmbral(UmbralSal, Sal, c.indice); break;
    case Sal: reglaCantidad(UmbralSal, Sal, c.indice); break;
    case Ratio: break;
    }
}

void ModeloSuplementacion::vaciarYDeshabilitar(Campo c)
{
    // Emptying goes through poner so that the field's own rule runs too. The flag is dropped
    // afterwards in either case, even if the text was already empty and no rule ran.
    poner(c, QString());
    ref(c).habilitado = false;
}

// Each limit's rule writes only the captions it names: the next interval's
// range is the next limit's rule to write.
void ModeloSuplementacion::reglaLimite(int i)
{
    const QString t = m_limites[i].texto;
    // A limit typed while the one before it is blank only brings up the message: captions and
    // intervals stay as they were, and the typed text is kept.
    if (i > 0 && enBlanco(m_limites[i - 1].texto) && !enBlanco(t)) {
        avisar(i == 1 ? QStringLiteral("Debe ingresar primero el límite para el primer tercio")
                      : QStringLiteral("Debe ingresar primero el límite para el segundo tercio"));
        return;
    }
    // Only the exact text "0" is caught while typing. Emptying the field calls this rule again
    // through poner, and that inner call does the work for a blank limit.
    if (!enBlanco(t) && t == QLatin1String("0")) {
        poner({Limite, i}, QString());
        return;
    }
    // An interval and its ratio field are switched together, so a ratio can be typed only for an
    // interval in use.
    auto intervalo = [this](int r, bool on) {
        m_intervalos[r] = on;
        m_ratios[r].habilitado = on;
    };
    const QString anterior = i > 0 ? m_limites[i - 1].texto : QString();
    if (enBlanco(t)) {
        if (i == 0) {
            m_rotulos[0] = kRotulosDiseno[0];
            poner({Limite, 1}, QString());
            // This call is needed when the second limit was already empty: its rule then did not
            // run, and nothing else would have emptied the third.
            poner({Limite, 2}, QString());
            for (int r = 0; r < 4; ++r) {
                intervalo(r, false);
                m_ratios[r].texto.clear();
            }
        } else {
            if (i == 1)
                poner({Limite, 2}, QString());
            // Interval i+1 runs on past the last limit; those after it go.
            m_rotulos[i] = QStringLiteral("Mas de ") + anterior + QStringLiteral(" días");
            m_ratios[i].texto.clear();
            // With limits 30, 60 and 90, emptying the second (i = 1) also empties the third,
            // captions interval 1 "Mas de 30 días" and switches off intervals 2 and 3. The ratio
            // of interval 1 is emptied but stays enabled.
            for (int r = i + 1; r < 4; ++r) {
                intervalo(r, false);
                m_ratios[r].texto.clear();
            }
        }
        return;
    }
    if (i == 0) {
        m_rotulos[0] = QStringLiteral("0 a  ") + t + QStringLiteral(" días");
        // The second interval is open-ended only while there is no second limit; otherwise its
        // caption is left to that limit's rule.
        if (enBlanco(m_limites[1].texto))
            m_rotulos[1] = QStringLiteral("Mas de ") + t + QStringLiteral(" días");
        intervalo(0, true);
        intervalo(1, true);
        return;
    }
    m_rotulos[i] = anterior + QStringLiteral("  a ") + t + QStringLiteral("  días");
    // With 30 before it, a second limit of 60 captions interval 1 as "30  a 60  días" and interval
    // 2 as "Mas de 60 días". Testing `i == 2` first keeps the index within the three limits.
    if (i == 2 || enBlanco(m_limites[i + 1].texto))
        m_rotulos[i + 1] = QStringLiteral("Mas de ") + t + QStringLiteral(" días");
    intervalo(i + 1, true);
}

// The lines of a table open one after another: a threshold enables its own amount, and an amount
// enables the next line's threshold. Blanking the second threshold (i = 1) empties and disables
// amounts 1 to 4 and thresholds 2 to 4, while the threshold itself stays open for typing.
void ModeloSuplementacion::reglaUmbral(Tipo umbral, Tipo cantidad, int i)
{
    if (enBlanco(ref({umbral, i}).texto)) {
        // The fifth line keeps its amount: there is nothing below it to clear.
        if (i == 4)
            return;
        // The loops visit all the later lines instead of relying on the chained rules, because a
        // field that is already empty triggers no rule but must still be disabled.
        for (int j = i; j < 5; ++j)
            vaciarYDeshabilitar({cantidad, j});
        for (int j = i + 1; j < 5; ++j)
            vaciarYDeshabilitar({umbral, j});
    } else {
        ref({cantidad, i}).habilitado = true;
    }
}

void ModeloSuplementacion::reglaCantidad(Tipo umbral, Tipo cantidad, int i)
{
    // The last line has no next threshold to open or close, and `i + 1` below would pass the end
    // of the five.
    if (i == 4)
        return;
    if (enBlanco(ref({cantidad, i}).texto)) {
        for (int j = i + 1; j < 5; ++j) {
            vaciarYDeshabilitar({cantidad, j});
            vaciarYDeshabilitar({umbral, j});
        }
    } else {
        ref({umbral, i + 1}).habilitado = true;
    }
}

// Answers whether the text is acceptable. A ratio passes with any text, a feed amount must not be
// blank, and a salt amount must be a number. Limits and thresholds may be blank; otherwise they
// must be numbers greater than the one before them in their own series.
bool ModeloSuplementacion::salir(Campo c)
{
    const QString t = ref(c).texto;
    switch (c.tipo) {
    case Ratio:
        return true;
    case Alimento:
        return !enBlanco(t);
    case Sal:
        return !enBlanco(t) && esNumero(t);
    case Limite:
    case UmbralAlimento:
    case UmbralSal:
        break;
    }
    if (enBlanco(t))
        return true;
    if (!esNumero(t))
        return false;
    const double v = valor(t);
    if (c.indice > 0) {
        // A blank predecessor counts as 0, so the value must then be positive. Equal values fail
        // too: after 30, 30 is refused and 31 passes.
        const double anterior = valor(ref({c.tipo, c.indice - 1}).texto);
        if (v <= anterior) {
            if (c.tipo == Limite)
                avisar(c.indice == 1 ? QStringLiteral("El límite del segundo tercio debe ser mayor que el del primero")
                                     : QStringLiteral("El límite del tercer tercio debe ser mayor que el del segundo"));
            else
                avisar(QStringLiteral("El límite de producción de leche debe ser superior al anterior"));
            return false;
        }
    }
    // A zero means no value, so a first limit or threshold of 0 is emptied here. Going through
    // poner also closes the fields that depend on it.
    if (v == 0)
        poner(c, QString());
    return true;
}

void ModeloSuplementacion::cargar(db::Connection& c)
{
    db::Statement st = c.prepare(QStringLiteral("SELECT * FROM ParamSup ORDER BY rowid LIMIT 1"));
    if (!st.next())
        return;
    // Columns are looked up by lower-cased name, so neither their order nor their case in the
    // table matters. A name that is not there gives a null value, which loads as empty text.
    QHash<QString, QVariant> f;
    for (int i = 0; i < st.columnCount(); ++i)
        f.insert(st.columnName(i).toLower(), st.value(i));
    auto v = [&](const QString& n) { return f.value(n.toLower()); };
    // The load sets texts and states directly: no field rule runs.
    QString lim[3];
    for (int i = 0; i < 3; ++i) {
        lim[i] = textoNumero(v(QStringLiteral("DiasPostParto%1").arg(i + 1)));
        m_limites[i].texto = lim[i];
        m_limites[i].habilitado = true;
    }
    auto intervalo = [&](int r, const QString& rotulo, bool on) {
        m_rotulos[r] = rotulo;
        m_intervalos[r] = on;
        m_ratios[r].habilitado = on;
    };
    if (!lim[0].isEmpty()) {
        intervalo(0, QStringLiteral("0 a  ") + lim[0] + QStringLiteral(" días"), true);
        intervalo(1, QStringLiteral("Más de ") + lim[0] + QStringLiteral(" días"), true);
    } else {
        intervalo(0, QString(), false);
        intervalo(1, QString(), false);
    }
    // Each further limit replaces the open-ended caption of the interval before it. With 30, 60
    // and no third, interval 1 goes from "Más de 30 días" to "30 a  60 días", interval 2 becomes
    // "Más de 60 días" and interval 3 stays off.
    if (!lim[1].isEmpty()) {
        m_rotulos[1] = lim[0] + QStringLiteral(" a  ") + lim[1] + QStringLiteral(" días");
        intervalo(2, QStringLiteral("Más de ") + lim[1] + QStringLiteral(" días"), true);
    } else {
        intervalo(2, QString(), false);
    }
    if (!lim[2].isEmpty()) {
        m_rotulos[2] = lim[1] + QStringLiteral(" a  ") + lim[2] + QStringLiteral(" días");
        intervalo(3, QStringLiteral("Más de ") + lim[2] + QStringLiteral(" días"), true);
    } else {
        intervalo(3, QString(), false);
    }
    for (int i = 0; i < 4; ++i)
        m_ratios[i].texto = textoNumero(v(QStringLiteral("LtsXKg%1").arg(i + 1)));
    for (int i = 0; i < 5; ++i) {
        m_umbralAlimento[i].texto = textoNumero(v(QStringLiteral("LtsAlim%1").arg(i + 1)));
        // The enabled flags are derived from the stored values, following the same chain as the
        // typing rules: threshold to its amount, amount to the next threshold.
        m_alimento[i].habilitado = !m_umbralAlimento[i].texto.isEmpty();
        const QVariant alim = v(QStringLiteral("Alim%1").arg(i + 1));
        // Feed is text rather than a number, so it is tested for blankness; NULL and spaces alone
        // both load as empty.
        const bool conAlimento = !alim.isNull() && !enBlanco(alim.toString());
        m_alimento[i].texto = conAlimento ? alim.toString() : QString();
        if (i < 4)
            m_umbralAlimento[i + 1].habilitado = conAlimento;
        m_umbralSal[i].texto = textoNumero(v(QStringLiteral("LtsSal%1").arg(i + 1)));
        m_sal[i].habilitado = !m_umbralSal[i].texto.isEmpty();
        m_sal[i].texto = textoNumero(v(QStringLiteral("GramosSal%1").arg(i + 1)));
        // textoNumero turns a stored 0 into empty text, so a salt amount of 0 leaves the next
        // line's threshold disabled.
        if (i < 4)
            m_umbralSal[i + 1].habilitado = !m_sal[i].texto.isEmpty();
    }
    // The loop sets only the thresholds after the first, and these two have no earlier amount to
    // open them.
    m_umbralAlimento[0].habilitado = true;
    m_umbralSal[0].habilitado = true;
}

void ModeloSuplementacion::guardar(db::Connection& c)
{
    EscritorTabla::Valores valores;
    // Blank numeric fields are stored as 0, which cargar shows as empty again.
    for (int i = 0; i < 3; ++i)
        valores.emplace_back(QStringLiteral("DiasPostParto%1").arg(i + 1), valor(m_limites[i].texto));
    for (int i = 0; i < 4; ++i)
        valores.emplace_back(QStringLiteral("LtsXKg%1").arg(i + 1), valor(m_ratios[i].texto));
    for (int i = 0; i < 5; ++i) {
        valores.emplace_back(QStringLiteral("LtsAlim%1").arg(i + 1), valor(m_umbralAlimento[i].texto));
        // Feed is the one value stored as typed text, with NULL for an empty field.
        valores.emplace_back(QStringLiteral("Alim%1").arg(i + 1),
                             m_alimento[i].texto.isEmpty() ? QVariant() : QVariant(m_alimento[i].texto));
        valores.emplace_back(QStringLiteral("LtsSal%1").arg(i + 1), valor(m_umbralSal[i].texto));
        valores.emplace_back(QStringLiteral("GramosSal%1").arg(i + 1), valor(m_sal[i].texto));
    }
    // The same ordering as in cargar selects the row that was read, so saving updates it; an empty
    // table gets its first row instead.
    const QVariant fila = c.scalar(QStringLiteral("SELECT rowid FROM ParamSup ORDER BY rowid LIMIT 1"));
    if (fila.isNull())
        EscritorTabla::Insertar(c, QStringLiteral("ParamSup"), valores);
    else
        EscritorTabla::Actualizar(c, QStringLiteral("ParamSup"), valores, QStringLiteral("rowid = ?"), {fila});
}
