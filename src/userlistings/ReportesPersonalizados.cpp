#include "userlistings/ReportesPersonalizados.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {

const QString kModulo = u"CPERSONALIZADODATOS"_s;
constexpr int kTablaDatos = 95;
constexpr int kTablaDetalle = 96;

template <class Paso>
bool enTransaccion(const std::shared_ptr<db::Connection>& c, const QString& procedimiento, Paso&& paso)
{
    return bool(AtraparErrores(procedimiento, kModulo, [&] {
        db::Transaction t(c);
        paso();
        t.commit();
    }));
}

QVariant ahora() { return Reloj::Ahora(); }

}  // namespace

CPersonalizadoDatos::CPersonalizadoDatos(std::shared_ptr<db::Connection> c) : m_c(std::move(c)) {}

bool CPersonalizadoDatos::Init(qint32 id)
{
    bool hallado = false;
    AtraparErrores(u"Init"_s, kModulo, [&] {
        db::Statement st = m_c->prepare(u"SELECT IDPersonalizadoDatos, IFNULL(Nombre, ''), IFNULL(Tipo, ''), "
                                        "IFNULL(IDCampoCategorico, 0), IFNULL(Periodos, 1), IFNULL(Periodicidad, 1), "
                                        "IFNULL(TipoPeriodo, 0), Fecha, IFNULL(Temporal, 0) FROM PersonalizadoDatos "
                                        "WHERE IDPersonalizadoDatos = ?"_s);
        st.bindAll({id});
        if ((hallado = st.next())) {
            IDPersonalizadoDatos = st.value(0).toInt();
            Nombre = st.value(1).toString();
            Tipo = st.value(2).toString();
            IDCampoCategorico = st.value(3).toInt();
            Periodos = st.value(4).toInt();
            Periodicidad = st.value(5).toInt();
            TipoPeriodo = st.value(6).toInt();
            Fecha = st.value(7).toDate();
            Temporal = st.value(8).toInt() != 0;
        }
    });
    return hallado;
}

bool CPersonalizadoDatos::Guardar()
{
    qint32 id = IDPersonalizadoDatos;
    const bool ok = enTransaccion(m_c, u"Guardar"_s, [&] {
        const QVariantList valores{Nombre,       Tipo,        IDCampoCategorico,
                                   Periodos,     Periodicidad, TipoPeriodo,
                                   Fecha.isValid() ? QVariant(Fecha) : QVariant(), Temporal ? -1 : 0, ahora()};
        const bool existe =
            id > 0 && !m_c->scalar(u"SELECT 1 FROM PersonalizadoDatos WHERE IDPersonalizadoDatos = ?"_s, {id}).isNull();
        if (existe) {
            QVariantList p = valores;
            p << id;
            m_c->execute(u"UPDATE PersonalizadoDatos SET Nombre = ?, Tipo = ?, IDCampoCategorico = ?, Periodos = ?, "
                         "Periodicidad = ?, TipoPeriodo = ?, Fecha = ?, Temporal = ?, Modificado = ? "
                         "WHERE IDPersonalizadoDatos = ?"_s,
                         p);
        } else {
            QVariantList p = valores;
            p << ahora();
            m_c->execute(u"INSERT INTO PersonalizadoDatos (Nombre, Tipo, IDCampoCategorico, Periodos, Periodicidad, "
                         "TipoPeriodo, Fecha, Temporal, Modificado, Creado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                         p);
            id = qint32(m_c->lastInsertRowId());
        }
    });
    if (ok)
        IDPersonalizadoDatos = id;
    return ok;
}

qint32 CPersonalizadoDatos::AgregarLinea(qint32 idFiltro, qint32 idCampo, qint32 idOperacion)
{
    qint32 nuevo = 0;
    bool repetido = false;
    const bool ok = enTransaccion(m_c, u"AgregarLinea"_s, [&] {
        repetido = !m_c->scalar(u"SELECT 1 FROM PersonalizadoDetalle WHERE IDPersonalizadoDatos = ? AND "
                                "IDFiltroPersonalizado = ? AND IDCampoPersonalizado = ? AND IDTotalesOperaciones = ?"_s,
                                {IDPersonalizadoDatos, idFiltro, idCampo, idOperacion})
                        .isNull();
        if (repetido)
            return;
        m_c->execute(u"INSERT INTO PersonalizadoDetalle (IDPersonalizadoDatos, IDFiltroPersonalizado, "
                     "IDCampoPersonalizado, IDTotalesOperaciones, Creado, Modificado) VALUES (?, ?, ?, ?, ?, ?)"_s,
                     {IDPersonalizadoDatos, idFiltro, idCampo, idOperacion, ahora(), ahora()});
        nuevo = qint32(m_c->lastInsertRowId());
    });
    if (ok && repetido)
        Dialogos::MsgBox(kLineaRepetida, Dialogos::vbOKOnly);
    return ok ? nuevo : 0;
}

bool CPersonalizadoDatos::EliminarReporte(qint32 id)
{
    return enTransaccion(m_c, u"EliminarReporte"_s, [&] {
        basFunciones::EliminarConRegistro(m_c, kTablaDetalle, u"IDPersonalizadoDatos = ?"_s, {id});
        basFunciones::EliminarConRegistro(m_c, kTablaDatos, u"IDPersonalizadoDatos = ?"_s, {id});
    });
}

}  // namespace personalizado
