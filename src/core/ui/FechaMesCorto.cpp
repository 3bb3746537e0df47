/*
 * Gives the date box its text form and reads text back through LectorFecha.
 */
#include "core/ui/FechaMesCorto.h"

#include "core/db/SqlFunctions.h"

FechaMesCorto::FechaMesCorto(QWidget* parent) : CajaFecha(parent)
{
    // Virtual calls during the base constructor cannot reach this class's textoDe().
    mostrar();
}

QString FechaMesCorto::Texto(const QDate& fecha)
{
    return db::formatDateTime(fecha, QTime(), u"dd/mmm/yyyy");
}

QDate FechaMesCorto::Leer(const QString& texto)
{
    return LectorFecha::Fecha(texto);
}

QString FechaMesCorto::textoDe(const QDate& fecha) const
{
    return fecha.isValid() ? Texto(fecha) : QString();
}
