#include "entry/ReglasSanidad.h"

#include "entry/ReglasEntradaFila.h"

#include "core/EscritorTabla.h"

namespace ReglasSanidad {

std::optional<QString> CrearSalidaInsumos(const Tratamiento& t, bool grabarMovimientos)
{
    if (!grabarMovimientos)
        return std::nullopt;
    ISalidaKardex* kardex = ServiciosEntrada::salidaKardex();
    if (!kardex || !t.tratamiento || !t.cuenta || !t.animal)
        return std::nullopt;
    QString error;
    if (kardex->CrearSalidaKardexDesdePreventiva(*t.tratamiento, t.fecha, t.curativa ? 2 : 3, t.cantidad, *t.cuenta, *t.animal,
                                                 QString(), error))
        return std::nullopt;
    return error;
}

qint64 InsertarPreventivaAplicada(db::Connection& c, qint64 animal, qint64 tratamiento, const QDate& fecha, double valor,
                                  qint64 cuenta)
{
    return EscritorTabla::Insertar(c, QStringLiteral("PreventivaAplicada"),
                                   {{QStringLiteral("IDAnimal"), animal},
                                    {QStringLiteral("IDPreventiva"), tratamiento},
                                    {QStringLiteral("Fecha"), fecha},
                                    {QStringLiteral("Valor"), valor},
                                    {QStringLiteral("IDListaCuentasKardex"), cuenta}});
}

qint64 InsertarCurativa(db::Connection& c, qint64 animal, qint64 diagnostico, const QDate& fecha, const QString& detalle,
                        double valor, qint64 tratamiento, qint64 cuenta)
{
    return EscritorTabla::Insertar(c, QStringLiteral("Curativa"),
                                   {{QStringLiteral("IDAnimal"), animal},
                                    {QStringLiteral("IDDiagnostico"), diagnostico},
                                    {QStringLiteral("Fecha"), fecha},
                                    {QStringLiteral("Tratamiento"), detalle},
                                    {QStringLiteral("Valor"), valor},
                                    {QStringLiteral("IDTratamiento"), tratamiento},
                                    {QStringLiteral("IDListaCuentasKardex"), cuenta}});
}

qint64 CrearDiagnostico(db::Connection& c, const QString& descripcion)
{
    return EscritorTabla::Insertar(c, QStringLiteral("ListaDiagnosticos"), {{QStringLiteral("Descripcion"), descripcion}});
}

}  // namespace ReglasSanidad
