/*
 * Reads and writes rows of HistoricoDron, which hold feed and mineral figures for a paddock and a
 * date. The Crear functions each fill a fresh object with the figures they are given, leave the
 * others at their defaults and go through Guardar, which inserts or updates in one transaction.
 * Guardar's look-up and write both run inside Atrapar, under the operation names passed in.
 * Filas::Comprobar separately checks the date and the paddock of rows handled through Filas.
 */
#include "drones/CHistoricoDron.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "drones/basDrones.h"
#include "records/RegistroComun.h"

using registro::Atrapar;
using registro::ConexionFinca;
using registro::Lectura;

namespace {

const QString kModulo = QStringLiteral("CHISTORICODRON");
const QString kTabla = QStringLiteral("HistoricoDron");

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// NULL becomes -1, which keeps a missing figure apart from a measured zero.
double Numero(const QVariant& v) { return v.isNull() ? -1.0 : v.toDouble(); }

}  // namespace

double CHistoricoDron::Redondear(double valor) { return basDrones::RedondearDosDecimales(valor); }

bool CHistoricoDron::Init(qint32 id)
{
    // The callback runs only for a row, so an absent id leaves this false and Init fails even when
    // the query itself went well.
    bool hay = false;
    Lectura lectura;
    const bool ok = lectura.Fila(
        QStringLiteral("Init"), kModulo,
        QStringLiteral("SELECT IDHistoricoDron, IDPotrero, Fecha, Proteina, Energia, FDN, FDA, Aforo, Potasio, Fosforo,"
                       " Magnesio, Calcio, Cobre, Hierro, Zinc, Manganeso, Boro, Azufre, CAST(Modificado AS TEXT),"
                       " CAST(Creado AS TEXT), GuidHistoricoDron, length(CAST(Fecha AS TEXT)) > 10"
                       " FROM HistoricoDron WHERE IDHistoricoDron = ?"),
        {id}, [&](const db::Statement& st) {
            hay = true;
            IDHistoricoDron = st.value(0).isNull() ? -1 : st.value(0).toInt();
            IDPotrero = st.value(1).isNull() ? -1 : st.value(1).toInt();
            const QDateTime cuando = st.value(2).toDateTime();
            Fecha = cuando.isValid() ? cuando.date() : st.value(2).toDate();
            // Column 21 is the query's length test: ten characters are a date alone and leave Hora
            // invalid, while a longer text brings its time.
            Hora = st.value(21).toBool() && cuando.isValid() ? cuando.time() : QTime();
            // The order here must match the SELECT: columns 3 to 17 fill entries 0 to 14, so
            // Proteina comes from column 3 and Azufre from column 17. A new figure means changing
            // the query, this array, the bound of 15 and the fixed indexes 18 to 21 that follow.
            double* valores[] = {&Proteina, &Energia, &FDN, &FDA, &Aforo, &Potasio, &Fosforo, &Magnesio,
                                 &Calcio, &Cobre, &Hierro, &Zinc, &Manganeso, &Boro, &Azufre};
            for (int i = 0; i < 15; ++i)
                *valores[i] = Numero(st.value(3 + i));
            Modificado = Texto(st.value(18));
            Creado = Texto(st.value(19));
            GuidHistoricoDron = Texto(st.value(20));
        });
    return ok && hay;
}

bool CHistoricoDron::Guardar() { return Guardar(QStringLiteral("Guardar"), kModulo); }

bool CHistoricoDron::Guardar(const QString& procedimiento, const QString& modulo)
{
    // An invalid date ends the save before Atrapar is entered, so the caller gets false with no
    // report.
    if (!Fecha.isValid())
        return false;
    const EscritorTabla::Valores valores = {
        {QStringLiteral("IDPotrero"), IDPotrero},
        {QStringLiteral("Fecha"), Hora.isValid() ? QVariant(QDateTime(Fecha, Hora)) : QVariant(Fecha)},
        {QStringLiteral("Proteina"), Proteina},   {QStringLiteral("Energia"), Energia},
        {QStringLiteral("FDN"), FDN},             {QStringLiteral("FDA"), FDA},
        {QStringLiteral("Aforo"), Aforo},         {QStringLiteral("Potasio"), Potasio},
        {QStringLiteral("Fosforo"), Fosforo},     {QStringLiteral("Magnesio"), Magnesio},
        {QStringLiteral("Calcio"), Calcio},       {QStringLiteral("Cobre"), Cobre},
        {QStringLiteral("Hierro"), Hierro},       {QStringLiteral("Zinc"), Zinc},
        {QStringLiteral("Manganeso"), Manganeso}, {QStringLiteral("Boro"), Boro},
        {QStringLiteral("Azufre"), Azufre},
    };
    // The lambda works on this copy; the object's own key changes only after the commit, so a
    // failed insert does not leave a key behind.
    qint32 clave = IDHistoricoDron;
    const bool ok = Atrapar(procedimiento, modulo, [&] {
        auto c = ConexionFinca();
        // Look-up and write share this transaction. An exception from either one leaves it
        // uncommitted on the way out to Atrapar.
        db::Transaction t(c);
        // A key of 0 or less goes straight to the insert without a query. A positive key whose row
        // is gone is inserted as a new row and takes the key Insertar returns.
        const bool existe = clave > 0
            && c->scalar(QStringLiteral("SELECT count(*) FROM HistoricoDron WHERE IDHistoricoDron = ?"), {clave})
                    .toLongLong()
                > 0;
        if (existe) {
            // Throwing instead of returning makes a count other than one reach Atrapar as a
            // failure and skips the commit.
            if (EscritorTabla::Actualizar(*c, kTabla, valores, QStringLiteral("IDHistoricoDron = ?"), {clave}) != 1)
                throw db::Error(3167, QStringLiteral("No se encontró el registro del historial del dron."));
        } else {
            clave = static_cast<qint32>(EscritorTabla::Insertar(*c, kTabla, valores));
        }
        t.commit();
    });
    if (!ok)
        return false;
    IDHistoricoDron = clave;
    return true;
}

bool CHistoricoDron::CrearAforo(const QDate& fecha, qint32 idPotrero, double aforo)
{
    CHistoricoDron fila;
    fila.Fecha = fecha;
    fila.IDPotrero = idPotrero;
    fila.Aforo = Redondear(aforo);
    return fila.Guardar();
}

bool CHistoricoDron::CrearAforo(const QDateTime& fecha, qint32 idPotrero, double aforo)
{
    CHistoricoDron fila;
    fila.Fecha = fecha.date();
    // A time of exactly 00:00 is taken as no time, so Hora stays invalid and Guardar writes the
    // date alone.
    if (fecha.time() != QTime(0, 0))
        fila.Hora = fecha.time();
    fila.IDPotrero = idPotrero;
    fila.Aforo = Redondear(aforo);
    return fila.Guardar();
}

bool CHistoricoDron::CrearBromatologico(const QDate& fecha, qint32 idPotrero, double proteina, double energia,
                                        double fdn, double fda, double aforo)
{
    CHistoricoDron fila;
    fila.Fecha = fecha;
    fila.IDPotrero = idPotrero;
    fila.Proteina = Redondear(proteina);
    fila.Energia = Redondear(energia);
    fila.FDN = Redondear(fdn);
    fila.FDA = Redondear(fda);
    // Aforo is stored as given, unlike the four figures above, so a caller that wants two decimals
    // here must round it first.
    fila.Aforo = aforo;
    return fila.Guardar();
}

bool CHistoricoDron::CrearMinerales(const QDate& fecha, qint32 idPotrero, double proteina, double fdn, double fda,
                                    double potasio, double fosforo, double magnesio, double calcio, double cobre,
                                    double hierro, double zinc, double manganeso, double boro, double azufre,
                                    Cifras cifras, const QString& procedimiento, const QString& modulo)
{
    // Rounding is the caller's choice for all the figures at once: with Redondeadas 12.347 is
    // stored as 12.35, otherwise it stays 12.347.
    const auto cifra = [cifras](double v) { return cifras == Cifras::Redondeadas ? Redondear(v) : v; };
    CHistoricoDron fila;
    fila.Fecha = fecha;
    fila.IDPotrero = idPotrero;
    // Energia and Aforo are not among the parameters, so they keep the new object's defaults in
    // the saved row.
    fila.Proteina = cifra(proteina);
    fila.FDN = cifra(fdn);
    fila.FDA = cifra(fda);
    fila.Potasio = cifra(potasio);
    fila.Fosforo = cifra(fosforo);
    fila.Magnesio = cifra(magnesio);
    fila.Calcio = cifra(calcio);
    fila.Cobre = cifra(cobre);
    fila.Hierro = cifra(hierro);
    fila.Zinc = cifra(zinc);
    fila.Manganeso = cifra(manganeso);
    fila.Boro = cifra(boro);
    fila.Azufre = cifra(azufre);
    // An empty modulo selects Guardar's default names, and procedimiento is then ignored.
    return modulo.isEmpty() ? fila.Guardar() : fila.Guardar(procedimiento, modulo);
}

void CHistoricoDron::Filas::Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    // Both checks ask ValorFinal, which receives the row as well as the pending values, instead of
    // looking in valores alone. The date is tested before the paddock.
    if (ValorFinal(c, fila, valores, QStringLiteral("Fecha")).isNull())
        Rechazar(QStringLiteral("Debe ingresar la fecha."));
    if (ValorFinal(c, fila, valores, QStringLiteral("IDPotrero")).isNull())
        Rechazar(QStringLiteral("Debe seleccionar el potrero."));
}
