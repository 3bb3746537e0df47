#include "entry/ReglasPalpacion.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "entry/ReglasEntradaUtil.h"

namespace ReglasPalpacion {

using namespace ReglasEntradaUtil;

Revision Revisar(db::Connection& c, const Palpacion& p, std::optional<int> diasGestacion, const Opciones& opciones)
{
    Revision r;
    if (p.metodo && *p.metodo != -1 && *p.metodo != 0) {
        r.rechazo = Rechazo{opciones.metodoInvalido};
        return r;
    }
    // The conception comes first: a refused row asks nothing.
    const QDate concepcion = p.fecha.addDays(-p.dias);
    const auto ultimoParto = Fecha(c.scalar(QStringLiteral("SELECT MAX(Fecha) FROM Partos WHERE IDAnimal = ? AND Fecha IS NOT NULL"),
                                            {qlonglong(p.hembra)}));
    if (ultimoParto && *ultimoParto > concepcion) {
        r.rechazo = Rechazo{opciones.concepcionAntesDelParto, Dialogos::vbOKOnly};
        return r;
    }
    if (p.dias != 0 || !p.nueva)
        return r;
    db::Statement st = c.prepare(QStringLiteral("SELECT Fecha, DiasGestacion FROM Palpaciones WHERE IDAnimal = ? "
                                                "AND substr(Fecha, 1, 10) <= ? ORDER BY Fecha DESC"));
    st.bindAll({qlonglong(p.hembra), db::dateText(p.fecha)});
    if (!st.next())
        return r;
    const auto previa = Fecha(st.value(0));
    const double diasPrevia = Val(st.value(1));
    if (!previa || diasPrevia <= 0)
        return r;
    const double ahora = Dias(*previa, p.fecha) + diasPrevia;
    if (ahora <= opciones.diasMuerteEmbrionaria)
        r.aviso = Aviso::PreguntarMuerteEmbrionaria;
    else if (!diasGestacion || ahora < *diasGestacion)
        r.aviso = Aviso::PosibleAborto;
    return r;
}

void GuardarMuerteEmbrionaria(db::Connection& c, long hembra, const QDate& fecha)
{
    EscritorTabla::Insertar(c, QStringLiteral("Curativa"),
                            {{QStringLiteral("IDAnimal"), qlonglong(hembra)}, {QStringLiteral("IDDiagnostico"), 23},
                             {QStringLiteral("Fecha"), fecha}});
}

}  // namespace ReglasPalpacion
