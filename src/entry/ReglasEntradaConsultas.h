#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

// Read-only look-ups of the entry rules: the latest service, the milk
// recording of a lactation (first milking, latest, before or on a date) and
// the milking females without a recording on a day. The milk look-ups leave
// the litres they found in EstadoEntrada::numLitrosControl (0 when none).
// Dates found nowhere come back as the zero date (30-Dec-1899).
namespace ReglasEntradaConsultas {

QDate FechaUltimoServicio(long idAnimal);

// Orden 1: the first milking (EsPrimero) of the lactation that began with
// `fechaParto` (bounded by the next calving, earliest first); otherwise the
// variant's own rule: latest since the calving / latest before
// `fechaOrdeno` / the one on `fechaOrdeno`.
// The names a failed look-up is told under: the entry window's unless a
// caller gives its own.
struct NombreConsulta {
    QString procedimiento = QStringLiteral("FechaControlLechero");
    QString modulo = QStringLiteral("frmDatos");
};
QDate FechaControlLechero(long idAnimal, const QDate& fechaParto, int orden, const NombreConsulta& n = {});
QDate FechaControlLechero2(long idAnimal, const QDate& fechaParto, const QDate& fechaOrdeno, int orden,
                           const NombreConsulta& n = {});
QDate FechaControlLechero3(long idAnimal, const QDate& fechaParto, const QDate& fechaOrdeno, int orden,
                           const NombreConsulta& n = {});

// Shows which milking females (category 9 with a calving) have no milk
// recording on the day; nothing when all have one. `porNombre` identifies
// them by name instead of number. Returns the text shown ("" when none).
QString ValidaControlLechero(const QDate& fechaControl, bool porNombre);

// The expected calving of a female `dias` pregnant on `fecha`; the zero date
// when the farm has no gestation length. Its failure goes to the handler
// under `modulo` (the entry grid's spelling by default).
QDate CalculaFechaParto(const QDate& fecha, int dias, const QString& modulo = QStringLiteral("frmDAtos"));

// The animal's last weighing with a weight before the day: the first row of
// the look-up by date, newest first, as the file returns it (of one moment's
// weighings, through its index by animal, date and weight, the heaviest).
// Its date and weight as stored; none before the animal's first weighing.
struct PesajeAnterior {
    QVariant fecha;
    QVariant peso;
};
std::optional<PesajeAnterior> UltimoPesajeAntes(long idAnimal, const QDate& fecha);

}  // namespace ReglasEntradaConsultas
