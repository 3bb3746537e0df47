#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

// The supplies exit a treatment row makes, installed by the supplies
// register. Asked only when the farm records supplies movements
// (GrabarMovimientosKardex "SI"); with none installed no exit is made.
class ISalidaKardex {
public:
    virtual ~ISalidaKardex() = default;
    // False with `error` set when the exit is refused (short stock, closed month).
    virtual bool CrearSalidaKardexDesdePreventiva(long tratamiento, const QDate& fecha, int motivo, double cantidad,
                                                  long cuenta, long animal, const QString& usuario, QString& error) = 0;
    virtual bool EliminarSalidaKardexDesdePreventiva(long tratamiento, const QDate& fecha, int motivo, double cantidad,
                                                     long cuenta) = 0;

    // One treatment line of a save: the treatment and the quantity it takes.
    struct Linea {
        long tratamiento = 0;
        double cantidad = 0;
    };
    // Whether a closed month refuses the lines: the stock test a save runs
    // beforehand leaves the closing to the exit itself.
    enum class MesCerrado { Rechaza, NoSeMira };
    // The refusals of a save's treatment lines on one day: each product's
    // quantities are summed over `previas` and `lineas` before its stock is
    // tested, so the lines pass whole or not at all; a product `previas`
    // alone already runs short of is not told again. With
    // MesCerrado::Rechaza, lines the stock covers are refused by a closed
    // month, as the exit would be. Empty: every line can go out (also when
    // the farm records no movements).
    virtual QStringList ValidarSalidasDesdePreventiva(const std::vector<Linea>& lineas, const std::vector<Linea>& previas,
                                                      const QDate& fecha, MesCerrado cierre) = 0;
};

// The slot the ledger's exit is installed in. It sits here, below the entry
// rules that ask it, so the ledger needs nothing of the entry.
namespace ServiciosEntrada {
// The installed exit (nullptr: none). The caller keeps it alive.
void instalarSalidaKardex(ISalidaKardex* s);
ISalidaKardex* salidaKardex();
}  // namespace ServiciosEntrada
