#include "core/CTransferenciaEmbriones.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "core/LectorFecha.h"

namespace {

const QString kModulo = QStringLiteral("CTRANSFERENCIAEMBRIONES");
const QString kTabla = QStringLiteral("TransferenciaEmbriones");
// A day's rows whatever time of day they were stored with.
const QString kDelDia = QStringLiteral("Fecha >= ? AND Fecha < ?");

QString Texto(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

}  // namespace

void CTransferenciaEmbriones::Init(qint64 idAnimal, const QDate& dia)
{
    // This record's own traps report step 1.
    AtraparErrores(QStringLiteral("Init"), kModulo, [&] {
        auto st = m_c.prepare(QStringLiteral("SELECT IDAnimal, Fecha, IDMadreGenetica, IDPadre, IDCria, EdadEmbrion, "
                                             "IDVitSesionOPU, IDCalidadEmbrion, IDOvarioIzquierdo, IDOvarioDerecho, "
                                             "NumeroAsociacionDenuncio, NumeroFormularioDenuncio, "
                                             "FechaRadicacionDenuncio, Modificado, Creado, GuidTransferenciaEmbrion "
                                             "FROM TransferenciaEmbriones WHERE IDAnimal = ? AND ") +
                              kDelDia + QStringLiteral(" LIMIT 1"));
        st.bindAll({idAnimal, dia, dia.addDays(1)});
        if (!st.next())
            return;
        auto n = [&](int i) {
            return st.value(i).isNull() ? qint64(-1) : st.value(i).toLongLong();
        };
        IDAnimal = n(0);
        Fecha = Texto(st.value(1));
        IDMadreGenetica = n(2);
        IdPadre = n(3);
        IDCria = Texto(st.value(4));
        EdadEmbrion = n(5);
        IDVitSesionOPU = n(6);
        IDCalidadEmbrion = n(7);
        IDOvarioIzquierdo = n(8);
        IDOvarioDerecho = n(9);
        NumeroAsociacionDenuncio = Texto(st.value(10));
        NumeroFormularioDenuncio = Texto(st.value(11));
        FechaRadicacionDenuncio = Texto(st.value(12));
        Modificado = st.value(13).toString();
        Creado = st.value(14).toString();
        GuidTransferenciaEmbrion = Texto(st.value(15));
    }, 1);
}

bool CTransferenciaEmbriones::Guardar()
{
    const auto dia = LectorFecha::Momento(Fecha);
    if (!dia) {
        Error = QStringLiteral("No se pudo guardar la transferencia de embriones: la fecha no es válida.");
        return false;
    }
    const QDate d = dia->date();
    const auto radicacion = LectorFecha::Momento(FechaRadicacionDenuncio);
    const bool ok = AtraparErrores(QStringLiteral("Guardar"), kModulo, [&] {
        EscritorTabla::Guardar(
            m_c, kTabla, {{QStringLiteral("IDAnimal"), IDAnimal}, {QStringLiteral("Fecha"), d}},
            {{QStringLiteral("IDMadreGenetica"), IDMadreGenetica},
             {QStringLiteral("IDPadre"), IdPadre},
             {QStringLiteral("IDCria"), IDCria},
             {QStringLiteral("EdadEmbrion"), EdadEmbrion},
             {QStringLiteral("IDVitSesionOPU"), IDVitSesionOPU},
             {QStringLiteral("IDCalidadEmbrion"), IDCalidadEmbrion},
             {QStringLiteral("IDOvarioIzquierdo"), IDOvarioIzquierdo},
             {QStringLiteral("IDOvarioDerecho"), IDOvarioDerecho},
             {QStringLiteral("NumeroAsociacionDenuncio"), NumeroAsociacionDenuncio},
             {QStringLiteral("NumeroFormularioDenuncio"), NumeroFormularioDenuncio},
             {QStringLiteral("FechaRadicacionDenuncio"), radicacion ? QVariant(radicacion->date()) : QVariant()}},
            QStringLiteral("IDAnimal = ? AND ") + kDelDia, {IDAnimal, d, d.addDays(1)});
    }, 1);
    if (!ok)
        Error = QStringLiteral("No se pudo guardar la transferencia de embriones.");
    return ok;
}

bool CTransferenciaEmbriones::Borrar(const QString& procedimiento, const QString& donde, const QVariantList& params,
                                     bool conError, int paso)
{
    const bool ok =
        AtraparErrores(procedimiento, kModulo, [&] { EscritorTabla::Borrar(m_c, kTabla, donde, params); }, paso);
    if (!ok && conError)
        Error = QStringLiteral("No se pudo eliminar la transferencia de embriones.");
    return ok;
}

bool CTransferenciaEmbriones::EliminarDesdeEmbrionFecha(const QString& nombreEmbrion, const QDate& dia)
{
    return Borrar(QStringLiteral("EliminarDesdeEmbrionFecha"), QStringLiteral("IDCria = ? AND ") + kDelDia,
                  {nombreEmbrion, dia, dia.addDays(1)}, false, 1);
}

bool CTransferenciaEmbriones::EliminarTransferenciaEnFecha(qint64 idAnimal, const QDate& dia)
{
    return Borrar(QStringLiteral("EliminarTransferenciaEnFecha"), QStringLiteral("IDAnimal = ? AND ") + kDelDia,
                  {idAnimal, dia, dia.addDays(1)}, false, 1);
}

bool CTransferenciaEmbriones::EliminarDeAnimal(qint64 idAnimal, bool comoMadreGenetica)
{
    return comoMadreGenetica ? Borrar(QStringLiteral("EliminarDeAnimal"),
                                      QStringLiteral("IDAnimal = ? OR IDMadreGenetica = ?"), {idAnimal, idAnimal})
                             : Borrar(QStringLiteral("EliminarDeAnimal"), QStringLiteral("IDAnimal = ?"), {idAnimal});
}

qint64 CTransferenciaEmbriones::BorrarDeReceptora(db::Connection& c, qint64 idAnimal)
{
    return EscritorTabla::Borrar(c, kTabla, QStringLiteral("IDAnimal = ?"), {idAnimal});
}

bool CTransferenciaEmbriones::EliminarFila(qint64 fila)
{
    return Borrar(QStringLiteral("EliminarFila"), QStringLiteral("rowid = ?"), {fila});
}

CTransferenciaEmbriones::Filas::Filas() : PropietarioFilas(kTabla) {}

void CTransferenciaEmbriones::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const QVariant receptora = ValorFinal(c, fila, valores, QStringLiteral("IDAnimal"));
    if (receptora.isNull() || receptora.toLongLong() <= 0)
        Rechazar(QStringLiteral("Debe seleccionar la hembra receptora."));
    const QDate dia = db::toDateTime(ValorFinal(c, fila, valores, QStringLiteral("Fecha"))).date();
    if (!dia.isValid())
        Rechazar(QStringLiteral("Debe ingresar la fecha de la transferencia."));
    if (!c.scalar(QStringLiteral("SELECT 1 FROM TransferenciaEmbriones WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ?"
                                 " AND _rowid_ <> ? LIMIT 1"),
                  {receptora.toLongLong(), dia.toString(Qt::ISODate), fila.value_or(-1)})
             .isNull())
        Rechazar(QStringLiteral("La hembra receptora ya tiene una transferencia de embriones el %1.")
                     .arg(dia.toString(QStringLiteral("dd/MM/yyyy"))));
}
