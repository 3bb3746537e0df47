#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace db {
class Connection;
}

// The history of one calving of a female as the animal window's calving tab
// shows it: the calving with its previous and next calving, its offspring,
// the services, pregnancy checks and abortions, her weighings, condition and
// wool, the lactation the calving opened and the open days. Read-only, a
// few indexed queries on the animal.
namespace ResumenParto {

// One line of a drop-down list: its text (columns laid out with blanks) and
// its number.
struct Linea {
    QString texto;
    qint64 dato = 0;
};
using Lineas = std::vector<Linea>;

struct Resumen {
    bool conParto = false;  // calving number above 0: the calving and milk frames show
    QDate fechaParto, fechaAnterior, fechaSiguiente;
    QString txtFechaParto, txtTipoParto, txtInterparto, txtFechaPartoAnterior;
    QString etiquetaAnterior;  // "Fecha parto anterior" / "Edad al primer parto"
    Lineas crias;              // the offspring (number = IDAnimal)
    bool criaUnoListada = false;  // the first slot's offspring is listed: the list selects it
    QString txtSexoParto, txtPesoNacimientoCria;
    Lineas pesosCria;
    bool borrarHabilitado = false;  // no dated calving follows: it can be deleted
    Lineas servicios, palpaciones, abortos, pesos, condicion, lana, leche;
    QString txtFechaEsperada, txtPalpServ;
    QDate fechaEsperada;  // the expected calving the text shows
    QString ordeno, litros, dias305, duracion, promedio, secado;
    QString diasAbiertos;
};

// Runs one read of the summary as step `paso`; false when the summary must
// stop there (the read failed and the handler said to leave). Without one
// every read runs as it is and a failure is thrown.
using Paso = std::function<bool(int paso, const std::function<void()>& leer)>;

// The summary of calving `parto` of the animal born on `nacimiento`. Each
// read is a step of `paso`: a read passed over leaves its part empty, a stop
// leaves the parts not read yet empty.
Resumen Cargar(db::Connection& c, qint64 idAnimal, int parto, const QDate& nacimiento, const Paso& paso = {});

// An animal's weighings, newest first, each with the daily gain since the
// one before it; `vacio` is the line of an animal without weighings. Two
// weighings of one day have no gain: without `sinDias` it is 0; with it,
// `sinDias` is asked (true: the line goes in with 0, false: the list stops
// with the lines so far).
Lineas ListaPesajes(db::Connection& c, qint64 idAnimal, const QString& vacio, const std::function<bool()>& sinDias = {});

// Days from calving `parto` to the last milk recording of the lactation it
// opened (recordings up to the next calving's day count); 0 when none.
int DiasHastaUltControlLecheroParto(db::Connection& c, qint64 idAnimal, int parto);

// "14 m 15 d": whole months from birth to the calving and the days left.
QString EdadAlParto(const QDate& nacimiento, const QDate& parto);

// A number with two decimals and no leading zero below 1 (".50", "12.00").
QString DosDecimales(double v);

// The text of a date on the calving tab.
QString TextoFecha(const QDate& d);

}  // namespace ResumenParto
