#include "settings/ParametrosValorizacion.h"

#include "settings/AjustesFinca.h"

#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "records/RegistroComun.h"

namespace {

const QString kMetodo = QStringLiteral("Valorizacion");
// Jet stored booleans as -1; any non-zero is true.
const QString kDelGrupo = QStringLiteral("(IFNULL(Sexo, 0) <> 0) = ? AND (IFNULL(PorKilo, 0) <> 0) = ?");

bool vacio(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

bool numero(const QVariant& v)
{
    if (vacio(v))
        return false;
    bool ok = false;
    QString(v.toString()).trimmed().replace(u',', u'.').toDouble(&ok);
    return ok;
}

bool fecha(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return v.toDate().isValid();
    return !vacio(v) && registro::LeerFecha(v.toString().trimmed()).has_value();
}

}  // namespace

bool ParametrosValorizacion::PorKilo()
{
    return CParametrosVarios::Texto(*basFunciones::ConexionFinca(), kMetodo).trimmed().compare(u"Kilo", Qt::CaseInsensitive) == 0;
}

bool ParametrosValorizacion::GuardarMetodo(bool porKilo)
{
    return CParametrosVarios::Instancia().GuardarParametro(kMetodo, porKilo ? QStringLiteral("Kilo") : QStringLiteral("Animal"));
}

QDate ParametrosValorizacion::FechaEnVigor(bool hembra, bool porKilo, const QDate& dia)
{
    const QVariant f = basFunciones::ConexionFinca()->scalar(
        QStringLiteral("SELECT MAX(substr(Fecha, 1, 10)) FROM ParamValor WHERE %1 AND substr(Fecha, 1, 10) <= ?").arg(kDelGrupo),
        {hembra ? 1 : 0, porKilo ? 1 : 0, dia.toString(Qt::ISODate)});
    return f.isNull() ? QDate() : QDate::fromString(f.toString(), Qt::ISODate);
}

std::shared_ptr<adodb::Recordset> ParametrosValorizacion::AbrirTabla(bool hembra, bool porKilo, const QDate& dia)
{
    const QDate vigente = FechaEnVigor(hembra, porKilo, dia);
    // No table yet: an empty set the farmer starts one in.
    const QString enVigor = vigente.isValid() ? vigente.toString(Qt::ISODate) : QStringLiteral("0000-00-00");
    return FarmHandles::connection()->OpenRecordset(
        QStringLiteral("SELECT Fecha, Edad, Valor, Sexo, PorKilo, Modificado, GuidValorizacionParametro FROM ParamValor "
                       "WHERE substr(Fecha, 1, 10) = ? AND %1 ORDER BY Edad").arg(kDelGrupo),
        {enVigor, hembra ? 1 : 0, porKilo ? 1 : 0});
}

bool ParametrosValorizacion::ValidarFecha(const QDate& dia)
{
    if (dia <= Reloj::Hoy())
        return true;
    Dialogos::MsgBox(QStringLiteral("La fecha no debe ser mayor a la fecha actual"), Dialogos::vbOKOnly, QStringLiteral("Economia"));
    return false;
}

int ParametrosValorizacion::ValidarFila(const QVariant& f, const QVariant& edad, const QVariant& valor)
{
    auto falla = [](int col, const char* texto) {
        Dialogos::MsgBox(QString::fromUtf8(texto), Dialogos::vbOKOnly, QStringLiteral("Valorización"));
        return col;
    };
    if (!fecha(f))
        return falla(0, "Fecha no válida.");
    if (!numero(edad))
        return falla(1, "Edad no válida.");
    if (!numero(valor))
        return falla(2, "Cantidad no válida.");
    return -1;
}

QString ParametrosValorizacion::EdadSalvamento()
{
    return CParametrosVarios::Texto(*basFunciones::ConexionFinca(),
                                    CParametrosVarios::NombrePorCodigo(CParametrosVarios::kEdadDeSalvamento));
}

QString ParametrosValorizacion::ValorSalvamento()
{
    return CParametrosVarios::Texto(*basFunciones::ConexionFinca(),
                                    CParametrosVarios::NombrePorCodigo(CParametrosVarios::kValorDeSalvamento));
}

bool ParametrosValorizacion::GuardarSalvamento(const QString& edad, const QString& valor)
{
    return AjustesFinca::Guardar(QStringLiteral("Form_Unload"),
                                 {{CParametrosVarios::NombrePorCodigo(CParametrosVarios::kEdadDeSalvamento), edad},
                                  {CParametrosVarios::NombrePorCodigo(CParametrosVarios::kValorDeSalvamento), valor}});
}

QList<ParametrosValorizacion::Punto> ParametrosValorizacion::Serie(adodb::Recordset& rs, const QString& columnaEje)
{
    QList<Punto> puntos;
    int eje = -1, valor = -1;
    for (int c = 0; c < rs.columnCount(); ++c) {
        if (rs.columnName(c).compare(columnaEje, Qt::CaseInsensitive) == 0)
            eje = c;
        if (rs.columnName(c).compare(u"Valor", Qt::CaseInsensitive) == 0)
            valor = c;
    }
    if (eje < 0 || valor < 0)
        return puntos;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QVariant x = rs.value(r, eje), v = rs.value(r, valor);
        if (x.isNull() || v.isNull())
            continue;
        puntos.append({x.toDouble(), v.toDouble()});
    }
    return puntos;
}
