#include "entry/ReglasEntradaConsultas.h"

#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "entry/CategoriaAnimal.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaUtil.h"
#include "records/UltimoEvento.h"

#include <cmath>

namespace ReglasEntradaConsultas {

using ReglasEntradaUtil::FechaCero;

namespace {

const QString kModulo = QStringLiteral("frmDatos");
const QString kDia = QStringLiteral("substr(Fecha, 1, 10)");

// The date and litres of the first row of the query (the look-up's step 2),
// or the zero date and 0. A failed read gives the zero date and 0 litres
// whatever the handler answers: litres kept from an earlier call would show
// another recording's figure beside this one.
QDate primerControl(const QString& sql, const QVariantList& p, const ReglasEntradaConsultas::NombreConsulta& n)
{
    QDate fecha = FechaCero();
    EstadoEntrada::numLitrosControl = 0;
    AtraparErrores(n.procedimiento, n.modulo, [&] {
        db::Statement st = basFunciones::ConexionFinca()->prepare(sql);
        st.bindAll(p);
        if (st.next()) {
            if (auto d = ReglasEntradaUtil::Fecha(st.value(0)))
                fecha = *d;
            EstadoEntrada::numLitrosControl = st.value(1).toDouble();
        }
    }, 2);
    return fecha;
}

// First milking of the lactation that began at `fechaParto`: bounded by the
// next calving after it, earliest first. Step 1 reads that calving; going on
// past its failure looks with no bound, leaving ends with no date.
QDate primerOrdeno(long idAnimal, const QDate& fechaParto, const ReglasEntradaConsultas::NombreConsulta& n)
{
    const QString desde = db::dateText(fechaParto);
    QVariant siguiente;
    const ResultadoPaso paso = AtraparErrores(n.procedimiento, n.modulo, [&] {
        siguiente = basFunciones::ConexionFinca()->scalar(
            QStringLiteral("SELECT MIN(substr(Fecha, 1, 10)) FROM Partos WHERE IDAnimal = ? AND substr(Fecha, 1, 10) > ?"),
            {qlonglong(idAnimal), desde});
    }, 1);
    if (paso.fin == FinPaso::Salida) {
        EstadoEntrada::numLitrosControl = 0;
        return FechaCero();
    }
    if (!siguiente.isNull())
        return primerControl(QStringLiteral("SELECT Fecha, Litros FROM ControlLechero WHERE IDAnimal = ? AND EsPrimero = -1 "
                                            "AND %1 >= ? AND %1 <= ? ORDER BY Fecha").arg(kDia),
                             {qlonglong(idAnimal), desde, siguiente}, n);
    return primerControl(QStringLiteral("SELECT Fecha, Litros FROM ControlLechero WHERE IDAnimal = ? AND EsPrimero = -1 "
                                        "AND %1 >= ? ORDER BY Fecha").arg(kDia),
                         {qlonglong(idAnimal), desde}, n);
}

}  // namespace

QDate FechaUltimoServicio(long idAnimal)
{
    QDate fecha = FechaCero();
    AtraparErrores(QStringLiteral("FechaUltimoServicio"), kModulo, [&] {
        const auto s = UltimoEvento::UltimoServicio(*basFunciones::ConexionFinca(), qint32(idAnimal),
                                                    UltimoEvento::Periodo::Todo(), UltimoEvento::Servicios::TambienCalores);
        if (s)
            fecha = s.fecha;
    });
    return fecha;
}

QDate FechaControlLechero(long idAnimal, const QDate& fechaParto, int orden, const NombreConsulta& n)
{
    if (orden == 1)
        return primerOrdeno(idAnimal, fechaParto, n);
    return primerControl(QStringLiteral("SELECT Fecha, Litros FROM ControlLechero WHERE IDAnimal = ? AND %1 >= ? "
                                        "ORDER BY Fecha DESC").arg(kDia),
                         {qlonglong(idAnimal), db::dateText(fechaParto)}, n);
}

QDate FechaControlLechero2(long idAnimal, const QDate& fechaParto, const QDate& fechaOrdeno, int orden,
                           const NombreConsulta& n)
{
    if (orden == 1)
        return primerOrdeno(idAnimal, fechaParto, n);
    return primerControl(QStringLiteral("SELECT Fecha, Litros FROM ControlLechero WHERE IDAnimal = ? AND %1 >= ? AND %1 < ? "
                                        "ORDER BY Fecha DESC").arg(kDia),
                         {qlonglong(idAnimal), db::dateText(fechaParto), db::dateText(fechaOrdeno)}, n);
}

QDate FechaControlLechero3(long idAnimal, const QDate& fechaParto, const QDate& fechaOrdeno, int orden,
                           const NombreConsulta& n)
{
    if (orden == 1)
        return primerOrdeno(idAnimal, fechaParto, n);
    return primerControl(QStringLiteral("SELECT Fecha, Litros FROM ControlLechero WHERE IDAnimal = ? AND %1 = ? "
                                        "ORDER BY Fecha DESC").arg(kDia),
                         {qlonglong(idAnimal), db::dateText(fechaOrdeno)}, n);
}

QString ValidaControlLechero(const QDate& fechaControl, bool porNombre)
{
    struct Hembra {
        long id;
        QDate nacimiento;
        QString nombre;
    };
    std::vector<Hembra> hembras;
    auto c = basFunciones::ConexionFinca();
    const QString proc = QStringLiteral("ValidaControlLechero");
    // The females, then each one, are steps of their own: retry runs the
    // step again, going on takes the next female, leaving ends without the
    // message (a list cut short would read as the whole of it).
    if (AtraparErrores(proc, kModulo, [&] {
            hembras.clear();
            db::Statement st =
                c->prepare(QStringLiteral("SELECT IDAnimal, Nacimiento, Nombre FROM Animales WHERE Sexo = -1 ORDER BY IDAnimal"));
            while (st.next())
                hembras.push_back({long(st.value(0).toLongLong()), ReglasEntradaUtil::Fecha(st.value(1)).value_or(QDate()),
                                   st.value(2).toString()});
        }, 1).fin == FinPaso::Salida)
        return {};
    QString lista;
    for (const Hembra& h : hembras) {
        const ResultadoPaso r = AtraparErrores(proc, kModulo, [&] {
            if (CategoriaAnimal::CalculaCategoria(h.nacimiento, -1, h.id) != 9)
                return;
            if (c->scalar(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = ? AND IDParto > 0"), {qlonglong(h.id)})
                    .toLongLong() == 0)
                return;
            if (c->scalar(QStringLiteral("SELECT COUNT(*) FROM ControlLechero WHERE IDAnimal = ? AND %1 = ?").arg(kDia),
                          {qlonglong(h.id), db::dateText(fechaControl)})
                    .toLongLong() > 0)
                return;
            lista += (porNombre ? h.nombre : QString::number(h.id)) + QStringLiteral(", ");
        }, 2);
        if (r.fin == FinPaso::Salida)
            return {};
    }
    if (lista.isEmpty())
        return {};
    const QString texto = QStringLiteral("Las hembras ") + lista + QStringLiteral(" no han tenido control lechero en esta fecha.");
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbInformation);
    return texto;
}

QDate CalculaFechaParto(const QDate& fecha, int dias, const QString& modulo)
{
    QDate resultado = FechaCero();
    AtraparErrores(QStringLiteral("CalculaFechaParto"), modulo, [&] {
        // An unset or unreadable length gives no expected date. The length is
        // added as typed, part of a day included, and the date keeps its day.
        const auto g = CParametrosVarios::DiasGestacion(*basFunciones::ConexionFinca());
        if (g)
            resultado = fecha.addDays(qint64(-dias) + qint64(std::floor(*g)));
    }, 1);  // the length's read is the one step that can fail
    return resultado;
}

std::optional<PesajeAnterior> UltimoPesajeAntes(long idAnimal, const QDate& fecha)
{
    db::Statement st = basFunciones::ConexionFinca()->prepare(
        QStringLiteral("SELECT Fecha, Peso FROM Pesajes WHERE IDAnimal = ? AND Peso > 0 AND Fecha < ? ORDER BY Fecha DESC"));
    st.bindAll({qlonglong(idAnimal), db::dateText(fecha)});
    if (!st.next())
        return std::nullopt;
    return PesajeAnterior{st.value(0), st.value(1)};
}

}  // namespace ReglasEntradaConsultas
