/*
 * Reads the rows of ParamEstocastico into positioned controls and writes edited values back by
 * Sigla. Disposicion places the rows as it reads them, while Guardar works in two passes: it
 * parses all the texts first and opens the transaction only once they have all passed.
 */
#include "settings/ParametrosEstocasticos.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/EscritorTabla.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"

QList<ParametrosEstocasticos::Control> ParametrosEstocasticos::Disposicion()
{
    QList<Control> controles;
    auto c = basFunciones::ConexionFinca();
    db::Statement st = c->prepare(QStringLiteral("SELECT Sigla, Nombre, Valor FROM ParamEstocastico ORDER BY Nombre"));
    int y = 470;
    bool izquierda = true;
    while (st.next()) {
        Control k;
        k.sigla = st.value(0).toString();
        k.nombre = st.value(1).toString().left(38);
        // NULL shows as an empty text; 15 significant digits keep 0.1 from showing as
        // 0.10000000000000001.
        k.valor = st.value(2).isNull() ? QString() : QString::number(st.value(2).toDouble(), 'g', 15);
        // The line moves down only before a left control that is not the first: rows 1 and 2 stand
        // at y 470, rows 3 and 4 at 780.
        if (izquierda && !controles.isEmpty())
            y += 310;
        k.x = izquierda ? 220 : 4735;
        k.y = y;
        controles.append(k);
        izquierda = !izquierda;
    }
    return controles;
}

bool ParametrosEstocasticos::Guardar(const QList<std::pair<QString, QString>>& valores)
{
    QList<std::pair<QString, double>> numeros;
    auto c = basFunciones::ConexionFinca();
    for (const auto& [sigla, texto] : valores) {
        const auto v = LectorNumero::Numero(texto);
        if (!v) {
            const QString nombre =
                c->scalar(QStringLiteral("SELECT Nombre FROM ParamEstocastico WHERE Sigla = ?"), {sigla}).toString();
            Dialogos::MsgBox(QStringLiteral("El valor de \"%1\" debe ser numérico. No se guardó ningún parámetro.").arg(nombre.isEmpty() ? sigla : nombre),
                             Dialogos::vbOKOnly | Dialogos::vbExclamation, QStringLiteral("Búsqueda de Patrones"));
            return false;
        }
        numeros.append({sigla, *v});
    }
    return AtraparErrores(QStringLiteral("cmdGuardarEstocastico_Click"), QStringLiteral("frmParametros"), [&] {
        // An error in one update skips the commit, so the earlier updates of the loop do not stay
        // either.
        db::Transaction t(c);
        for (const auto& [sigla, v] : numeros)
            EscritorTabla::Actualizar(*c, QStringLiteral("ParamEstocastico"),
                                      {{QStringLiteral("Valor"), v}, {QStringLiteral("Modificado"), Reloj::Ahora()}},
                                      QStringLiteral("Sigla = ?"), {sigla});
        t.commit();
    });
}
