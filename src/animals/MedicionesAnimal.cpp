/*
 * Reads, checks and writes the rows of an animal's measurement grid and of its paddock stays.
 * Tabla and Columna turn the kind of measurement into the SQL names that Leer queries, while
 * Guardar and Borrar pass each change to the record class of that kind. In both namespaces
 * ValidarCelda turns a typed cell into an error text or the value to store. The writers here don't
 * call those checks, so a caller has to run them first.
 */
#include "animals/MedicionesAnimal.h"

#include "animals/FichaAnimal.h"
#include "core/LectorNumero.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/CLana.h"
#include "records/CPastoreo.h"
#include "records/CPerimetroEscrotal.h"
#include "records/CPesaje.h"


namespace MedicionesAnimal {

QString Tabla(Tipo t)
{
    switch (t) {
    case Tipo::Peso: return QStringLiteral("Pesajes");
    case Tipo::Lana: return QStringLiteral("Lana");
    case Tipo::Perimetro: return QStringLiteral("PEscrotal");
    }
    return {};
}

QString Columna(Tipo t)
{
    switch (t) {
    case Tipo::Peso: return QStringLiteral("Peso");
    case Tipo::Lana: return QStringLiteral("LanaKilos");
    case Tipo::Perimetro: return QStringLiteral("PEscrotal");
    }
    return {};
}

std::vector<Fila> Leer(db::Connection& c, Tipo t, qint64 idAnimal)
{
    // Weighings and wool by date, one moment's rows as the file's index by
    // animal and date returns them (the weighings' holds the weight next);
    // the perimeters as the table holds them.
    const QString orden = t == Tipo::Perimetro ? QStringLiteral("rowid")
                          : t == Tipo::Peso    ? QStringLiteral("Fecha, Peso, rowid")
                                               : QStringLiteral("Fecha, rowid");
    // Table, column and order are put into the text because a placeholder can bind only a value;
    // they come from the fixed names above, and the animal's number is bound.
    db::Statement st =
        c.prepare(QStringLiteral("SELECT rowid, Fecha, %1 FROM %2 WHERE IDAnimal = ? ORDER BY %3").arg(Columna(t), Tabla(t), orden));
    st.bindAll({idAnimal});
    std::vector<Fila> filas;
    while (st.next()) {
        Fila f;
        f.clave = st.value(0).toLongLong();
        // The time of day is dropped, so the gain below is counted in whole days.
        f.fecha = db::toDateTime(st.value(1)).date();
        f.valor = st.value(2).toDouble();
        filas.push_back(f);
    }
    if (t == Tipo::Peso) {
        // The gain since the latest weighing of an earlier day, of that
        // day's the one entered last: two weighings of one day give none.
        for (size_t i = 1; i < filas.size(); ++i) {
            // Walks back from row i to the nearest row of an earlier day, passing over rows of the
            // same day and rows without a valid date. When there is none, as for the first
            // weighing, `ganancia` stays empty, which is not the same as a gain of 0.
            for (size_t j = i; j-- > 0;) {
                if (filas[j].fecha.isValid() && filas[i].fecha.isValid() && filas[j].fecha < filas[i].fecha) {
                    size_t previa = j;
                    // The rows are sorted by date, so those of one day stand together and the walk
                    // can stop at the first other day. The highest key counts as the last entered:
                    // with 30 kg under key 8 and 31 kg under key 5 at the same date, j lands on
                    // the 31 and `previa` moves to the 30.
                    for (size_t k = j; k-- > 0 && filas[k].fecha == filas[j].fecha;)
                        if (filas[k].clave > filas[previa].clave)
                            previa = k;
                    // From 30 kg on 1 March to 32 kg on 11 March is 2 / 10 = 0.2 a day; a loss
                    // comes out negative. The divisor is at least 1, as the earlier row is of an
                    // earlier day.
                    filas[i].ganancia =
                        (filas[i].valor - filas[previa].valor) / double(filas[previa].fecha.daysTo(filas[i].fecha));
                    break;
                }
            }
        }
    }
    return filas;
}

qint64 Guardar(db::Connection& c, Tipo t, qint64 idAnimal, qint64 clave, const QDate& fecha, double valor)
{
    if (t == Tipo::Peso)
        return CPesaje::Escribir(c, clave, qint32(idAnimal), fecha, valor);
    if (t == Tipo::Perimetro)
        return CPerimetroEscrotal::Escribir(c, clave, qint32(idAnimal), fecha, valor);
    return CLana::Escribir(c, clave, qint32(idAnimal), fecha, valor);
}

void Borrar(db::Connection& c, Tipo t, qint64 clave)
{
    if (t == Tipo::Peso)
        CPesaje::BorrarFila(c, clave);
    else if (t == Tipo::Perimetro)
        CPerimetroEscrotal::BorrarFila(c, clave);
    else
        CLana::BorrarFila(c, clave);
}

std::optional<double> Numero(const QString& texto)
{
    return LectorNumero::Numero(texto);
}

QString ValidarFecha(const QString& texto)
{
    return FichaAnimal::FechaDeTexto(texto).isValid() ? QString() : QStringLiteral("Debe capturar una fecha válida");
}

QString ValidarNumero(const QString& texto)
{
    // The test is whether a number was read, not its value, so a 0 passes.
    return Numero(texto) ? QString() : QStringLiteral("Debe digitar un número");
}

Celda ValidarCelda(int columna, const QVariant& v)
{
    // The cell may arrive as a date or as typed text; a date is turned into text first so that
    // both go through the same check.
    const QString t = v.typeId() == QMetaType::QDate ? FichaAnimal::TextoFecha(v.toDate()) : v.toString();
    if (columna == 1) {
        if (const QString error = ValidarFecha(t); !error.isEmpty())
            return {error, {}};
        return {{}, FichaAnimal::FechaDeTexto(t)};
    }
    if (columna == 2) {
        if (const QString error = ValidarNumero(t); !error.isEmpty())
            return {error, {}};
        // The optional can be read without a test because ValidarNumero has just found a number in
        // the same text.
        return {{}, *Numero(t)};
    }
    return {{}, v};
}

}  // namespace MedicionesAnimal

namespace EstanciasAnimal {

std::vector<Estancia> Leer(db::Connection& c, qint64 idAnimal)
{
    db::Statement st = c.prepare(QStringLiteral("SELECT rowid, IDPotrero, FechaEntrada, FechaSalida FROM Pastoreo WHERE IDAnimal = ? "
                                                "ORDER BY FechaEntrada, rowid"));
    st.bindAll({idAnimal});
    std::vector<Estancia> r;
    while (st.next())
        r.push_back({st.value(0).toLongLong(), st.value(1).toLongLong(), db::toDateTime(st.value(2)).date(),
                     db::toDateTime(st.value(3)).date()});
    return r;
}

std::vector<std::pair<qint64, QString>> Potreros(db::Connection& c)
{
    std::vector<std::pair<qint64, QString>> r;
    db::Statement st = c.prepare(QStringLiteral("SELECT IDPotrero, Nombre FROM Potreros ORDER BY Nombre"));
    while (st.next())
        r.emplace_back(st.value(0).toLongLong(), st.value(1).toString());
    return r;
}

QString Validar(const Estancia& e)
{
    if (e.potrero <= 0)
        return QStringLiteral("Debe seleccionar el potrero.");
    if (!e.entrada.isValid())
        return QStringLiteral("Debe capturar la fecha de entrada al potrero.");
    // An open stay has no exit to compare, and leaving on the day of entry passes.
    if (e.salida.isValid() && e.salida < e.entrada)
        return QStringLiteral("La fecha de salida del potrero no puede ser anterior a la de entrada.");
    return {};
}

MedicionesAnimal::Celda ValidarCelda(int columna, const QVariant& v)
{
    if (columna != 1 && columna != 2)
        return {{}, v};
    const bool esFecha = v.typeId() == QMetaType::QDate;
    const QString t = esFecha ? FichaAnimal::TextoFecha(v.toDate()) : v.toString();
    // Only the exit may be left blank, and it is stored as an empty value; a blank entry goes on
    // to the date check.
    if (t.trimmed().isEmpty() && columna == 2)
        return {{}, QVariant()};
    // A cell that already holds a date is taken as it is, without a trip through its text.
    const QDate d = esFecha ? v.toDate() : FichaAnimal::FechaDeTexto(t);
    // Any day is taken: the grid holds no rule against a date after today.
    if (!d.isValid())
        return {QStringLiteral("No es fecha ni hora"), {}};
    return {{}, d};
}

qint64 Guardar(db::Connection& c, qint64 idAnimal, const Estancia& e)
{
    return CPastoreo::EscribirEstancia(c, e.clave, qint32(e.potrero), qint32(idAnimal), e.entrada, e.salida);
}

// The stay is found by paddock, animal and entry day; `clave` and `salida` of `e` are not used,
// unlike in Guardar.
void Reabrir(db::Connection& c, qint64 idAnimal, const Estancia& e)
{
    CPastoreo::ReabrirEstancia(c, qint32(e.potrero), qint32(idAnimal), e.entrada);
}

void Borrar(db::Connection& c, qint64 clave)
{
    CPastoreo::BorrarEstancia(c, clave);
}

}  // namespace EstanciasAnimal
