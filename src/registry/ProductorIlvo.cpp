/*
 * Fills one shared producer record from DatosFinca and has the user complete it when a value is
 * null. Cargar reads, runs the callback on a gap and reads again, while living UnaPregunta objects
 * share a counter and a flag that limit the asking to one time.
 */
#include "registry/ProductorIlvo.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"

using namespace Qt::StringLiterals;

bool ProductorIlvo::leer(db::Connection& c)
{
    const std::pair<QString, QString ProductorIlvo::*> claves[] = {
        {u"txtFolioProd"_s, &ProductorIlvo::strFolProd},       {u"txtProductor"_s, &ProductorIlvo::strProductor},
        {u"txtFolioCentroProd"_s, &ProductorIlvo::strFolCenProd}, {u"txtCentroProd"_s, &ProductorIlvo::strCenProd},
        {u"txtFolioTecnico"_s, &ProductorIlvo::strFolTecn},    {u"txtTecnico"_s, &ProductorIlvo::strTecnico},
        {u"txtAsociacion"_s, &ProductorIlvo::strAsociac},      {u"cboDepto"_s, &ProductorIlvo::strEstado}};
    bool falta = false;
    // The keys are exact: the farm data's text comparison ignores case.
    auto st = c.prepare(u"SELECT Control, Valor FROM DatosFinca WHERE Control IN "
                        "('txtFolioProd', 'txtProductor', 'txtFolioCentroProd', 'txtCentroProd', "
                        "'txtFolioTecnico', 'txtTecnico', 'txtAsociacion', 'cboDepto')"_s);
    while (st.next()) {
        const QString control = st.value(0).toString();
        for (const auto& [clave, miembro] : claves) {
            if (control != clave)
                continue;
            // Only a null counts as missing; an empty text is stored like other values. On null
            // the field keeps what an earlier load left.
            if (st.value(1).isNull())
                falta = true;
            else
                this->*miembro = st.value(1).toString();
        }
    }
    return falta;
}

namespace {
int g_preguntaUnica = 0;
bool g_preguntado = false;
}  // namespace

ProductorIlvo::UnaPregunta::UnaPregunta()
{
    // Only the step from 0 to 1 clears the flag, so a nested object does not allow a second
    // question.
    if (g_preguntaUnica++ == 0)
        g_preguntado = false;
}

ProductorIlvo::UnaPregunta::~UnaPregunta() { --g_preguntaUnica; }

void ProductorIlvo::Cargar(db::Connection& c, const std::function<void()>& completar)
{
    if (!leer(c))
        return;
    if (g_preguntaUnica > 0) {
        if (g_preguntado)
            return;
        // Set before the callback runs, since the callback may wait on a window and a load made
        // meanwhile must not ask again.
        g_preguntado = true;
    }
    if (completar)
        completar();
    leer(c);
}

ProductorIlvo& ProductorIlvo::Compartido()
{
    static ProductorIlvo p;
    return p;
}
