/*
 * Judges typed production values and writes the records they imply in other tables. A check
 * returns its first broken rule as a Rechazo, or nullopt when the values pass, so the order of its
 * tests decides which message the user sees. The writes do not repeat the checks, so a caller runs
 * those first. They open no transaction here: several records of one row stand or fall together
 * only inside the caller's.
 */
#include "entry/ReglasProduccion.h"

#include "records/CAnimal.h"
#include "core/db/Connection.h"
#include "core/db/Values.h"
#include "entry/ReglasEntradaUtil.h"
#include "records/CCondicionCorporal.h"
#include "records/CControlLechero.h"
#include "records/CParto.h"
#include "records/CPesaje.h"
#include "records/CSecado.h"

namespace ReglasProduccion {

std::optional<Rechazo> RevisarKilos(const std::optional<double>& kilos, const OpcionesKilos& opciones)
{
    // Emptiness is tested first because reading an empty optional is undefined. An empty value
    // gives falta, 0 gives noPositivo, and 0.5 passes.
    if (!kilos)
        return Rechazo{opciones.falta};
    if (*kilos <= 0)
        return Rechazo{opciones.noPositivo};
    return std::nullopt;
}

std::optional<Rechazo> RevisarCondicion(const std::optional<double>& condicion, const OpcionesCondicion& opciones)
{
    if (!condicion)
        return Rechazo{opciones.falta};
    return std::nullopt;
}

std::optional<Rechazo> RevisarLeche(double litros, const OpcionesLeche& opciones)
{
    // With ceroAdmitido, 0 passes and -0.5 is refused; without it both are refused.
    if (litros < 0 || (litros == 0 && !opciones.ceroAdmitido))
        return Rechazo{opciones.noPositivo};
    return std::nullopt;
}

std::optional<Rechazo> RevisarDestete(db::Connection& c, const std::optional<long>& animal, const OpcionesDestete& opciones)
{
    if (!animal)
        return Rechazo{opciones.faltaAnimal};
    // Counts weanings of any date, so an earlier one blocks a second.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Destetes WHERE IDAnimal = ?"), {qlonglong(*animal)}).toLongLong() > 0)
        return Rechazo{opciones.yaDestetado};
    return std::nullopt;
}

std::optional<Rechazo> RevisarUltrasonido(db::Connection& c, const Ultrasonido& u, const OpcionesUltrasonido& opciones)
{
    if (!u.animal)
        return Rechazo{opciones.faltaAnimal};
    // Only a new row is looked up, since an edited one would find itself and be refused. Comparing
    // the first ten characters of Fecha matches a stored value that also carries a time of day.
    if (u.nueva
        && c.scalar(QStringLiteral("SELECT COUNT(*) FROM MedicionUltrasonido WHERE IDAnimal = ? AND substr(Fecha, 1, 10) = ?"),
                    {qlonglong(*u.animal), db::dateText(u.fecha)})
                   .toLongLong()
            > 0)
        return Rechazo{opciones.medicionDelDia.arg(ReglasEntradaUtil::FormatoAnioMes(u.fecha))};
    if (u.areaLomo <= 0)
        return Rechazo{opciones.areaNoPositiva};
    // Unlike the area, a weight of 0 passes; it is also the field's default.
    if (u.peso < 0)
        return Rechazo{opciones.pesoNegativo};
    if (!u.conMuestreador)
        return Rechazo{opciones.faltaMuestreador};
    if (!u.conInterpretador)
        return Rechazo{opciones.faltaInterpretador};
    return std::nullopt;
}

void GuardarPrimerOrdeno(db::Connection& c, long hembra, const QDate& fecha)
{
    CParto::MarcarPrimerControl(c, qint32(hembra), fecha);
}

void GuardarSecado(db::Connection& c, const Secado& s, const std::function<void()>& antesDeCondicion,
                   const Escritura& escrituraCondicion)
{
    // A last production given is written, 0 included, beside any recording
    // the day already has.
    if (s.litros)
        CControlLechero::Agregar(c, qint32(s.hembra), s.fecha, *s.litros, s.diasLactancia);
    if (s.condicion) {
        if (antesDeCondicion)
            antesDeCondicion();
        // Without a wrapper the read and the write go through one call; with one they are split
        // below.
        if (!escrituraCondicion) {
            CCondicionCorporal::GuardarDelDia(c, qint32(s.hembra), s.fecha, *s.condicion,
                                              CCondicionCorporal::CondicionDelDia::Actualizar);
            return;
        }
        // Read outside the wrapper, so a failure here is not taken for a failed write. The answer
        // tells EscribirDelDia whether the day already has a row.
        const bool delDia = CCondicionCorporal::HayDelDia(c, qint32(s.hembra), s.fecha);
        // The inner function captures locals by reference, so the wrapper must run it before
        // returning and must not store it.
        escrituraCondicion([&] {
            CCondicionCorporal::EscribirDelDia(c, qint32(s.hembra), s.fecha, *s.condicion, delDia);
        });
    }
}

void GuardarDesteteMadre(db::Connection& c, const Destete& d, const AntesDeDestete& antes)
{
    // Calling an empty std::function throws, hence the guard around the optional callback.
    const auto leer = [&](LecturaDestete l) {
        if (antes)
            antes(l);
    };
    if (d.madre <= 0)
        return;
    if (d.condicionMadre) {
        leer(LecturaDestete::CondicionMadre);
        // Conservar leaves a score already taken that day, whereas GuardarSecado replaces it with
        // Actualizar.
        CCondicionCorporal::GuardarDelDia(c, qint32(d.madre), d.fecha, *d.condicionMadre,
                                          CCondicionCorporal::CondicionDelDia::Conservar);
    }
    if (d.litrosMadre) {
        leer(LecturaDestete::LecheMadre);
        CControlLechero::AgregarDelDia(c, qint32(d.madre), d.fecha, *d.litrosMadre, std::nullopt);
    }
    if (d.secarMadre) {
        leer(LecturaDestete::SecadoMadre);
        CSecado::AgregarDelDia(c, qint32(d.madre), d.fecha, 0);
    }
}

// The type argument has three states: nullopt leaves the stored type alone, a null QVariant
// records that none was chosen, and a filled one carries the id. With tipo 4 and tipoEnFicha set,
// 4 is passed, but nullopt if secarMadre is also set.
void GuardarDestete(db::Connection& c, const Destete& d, const AntesDeDestete& antes)
{
    // A dried dam's row keeps the weaning type the animal has.
    CAnimal::RegistrarDestete(c, qint32(d.animal), d.fecha,
                              d.secarMadre || !d.tipoEnFicha ? std::nullopt
                                           : std::optional<QVariant>(d.tipo ? QVariant(qlonglong(*d.tipo)) : QVariant()));
    if (d.peso > 0) {
        if (antes)
            antes(LecturaDestete::Peso);
        CPesaje::GuardarDelDia(c, qint32(d.animal), d.fecha, d.peso, CPesaje::PesajeDelDia::Conservar);
    }
}

void GuardarPesoUltrasonido(db::Connection& c, long animal, const QDate& fecha, double peso)
{
    CPesaje::GuardarDelDia(c, qint32(animal), fecha, peso, CPesaje::PesajeDelDia::Conservar);
}

}  // namespace ReglasProduccion
