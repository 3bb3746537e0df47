#pragma once

#include <QDate>
#include <QString>

#include <array>

namespace db {
class Connection;
}

// The procedures of the basDatos module that read or write event records
// (births, checks, breed compositions). They sit above the core because
// they write through the records' owners: Palpaciones through CPalpacion,
// RazaAnimales through CAnimalRaza, births read through UltimoEvento.
namespace basDatos {

// The IDParto of the calving FechaUltimoParto found last; 0 when none.
extern qint16 IDUltimoParto;
// The composition text CalcularRazaCria produced last.
extern QString strRazaAnimal;

// Fecha of the animal's latest Partos row dated on or before `fecha`; the
// zero date (30 December 1899) when there is none. Leaves its IDParto in
// IDUltimoParto. Errors go to the handler as "FechaUltimoParto".
QDate FechaUltimoParto(long idAnimal, const QDate& fecha);

// Records an embryonic loss of the animal on `fecha`: a Curativa row
// (diagnosis 23, treatment "+") and a Palpaciones row (uterus finding 44),
// both in one transaction. `dias` is not used. False after a failure
// (handler: "CreaReabsorcionEmbrionaria" under `modulo`: the entry grid's
// copy reports as its own window).
bool CreaReabsorcionEmbrionaria(long idAnimal, int dias, const QDate& fecha,
                                const QString& modulo = QStringLiteral("basDatos"));

// The breed composition of a young animal from its sire's and dam's
// RazaAnimales rows (up to four breeds each): writes the animal's
// RazaAnimales row and answers "<percent>% <breed name> " per breed; ""
// (nothing written) when the sire or the dam is -1.
QString CalcularRazaCria(long idAnimal, long idPadre, long idMadre);

// The same composition, computed only: the four breed slots (0: empty) and
// the text. Nothing is written. Throws db::Error.
struct ComposicionCria {
    std::array<double, 4> raza{0, 0, 0, 0};
    std::array<double, 4> num{0, 0, 0, 0};
    std::array<double, 4> den{0, 0, 0, 0};
    QString texto;
};
ComposicionCria CalcularComposicionCria(db::Connection& c, long idPadre, long idMadre);

}  // namespace basDatos
