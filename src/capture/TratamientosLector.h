#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <memory>

class CLoginInterno;
namespace db {
class Connection;
}

// One of the three optional treatment tratamientos of a batch reader window.
struct SlotTratamiento {
    qint64 idPreventiva = 0; // 0: no entry of the list selected (the slot does not count)
    QString cantidad;        // the quantity box as typed
    qint64 cuenta = 0;       // the supply account (0: none chosen)
};
using SlotsTratamiento = std::array<SlotTratamiento, 3>;

// The treatments recorded with each read of the paddock-move and group
// windows, and the quantity check the batch windows share.
class TratamientosLector {
public:
    // "El valor del tratamiento uno/dos/tres no es válido" for each counting
    // slot whose quantity is no number; false after any.
    static bool ValidarCantidades(const SlotsTratamiento& tratamientos);

    // Per counting slot with a numeric quantity, in order, each in its own
    // transaction: the supply exit, then (only when it was accepted) the
    // PreventivaAplicada row. The in-system login is asked once per window,
    // before the first slot of a read counts; refused: "No está autorizado
    // para registrar salidas de kárdex." and nothing of this read. Answers the
    // number of treatment rows written. The supply exits take fechaSalida
    // when given (a window whose picker dates them), else fecha.
    int GrabarTratamientos(const std::shared_ptr<db::Connection>& c, qint32 idAnimal, const QDate& fecha,
                           const SlotsTratamiento& tratamientos, const QDate& fechaSalida = {});

    // One slot in its own transaction: the supply exit, then (only when it
    // was accepted) the PreventivaAplicada row. Answers the failure's text,
    // empty when both were written.
    static QString GrabarSalidaYTratamiento(const std::shared_ptr<db::Connection>& c, qint32 idAnimal, const QDate& fecha,
                                            const SlotTratamiento& s, const QString& usuario,
                                            const QDate& fechaSalida = {});

    // The service and pregnancy-check windows' order: per counting slot, the
    // stock check (its refusals gathered into one box after the three
    // slots), the treatment row, then the supply exit (a refusal shown, the
    // row kept).
    int GrabarTratamientosServicio(const std::shared_ptr<db::Connection>& c, qint32 idAnimal, const QDate& fecha,
                                   const SlotsTratamiento& tratamientos);

    // The preventive window's additional slots, the login already asked: per
    // counting slot the stock check (a refusal shown, the next slot goes on),
    // then the treatment row and the supply exit in one transaction (an exit
    // refused is shown, the row kept).
    int GrabarTratamientosAdicionales(const std::shared_ptr<db::Connection>& c, qint32 idAnimal, const QDate& fecha,
                                      const SlotsTratamiento& tratamientos);

    // The in-system login, asked once per window when the farm requires it;
    // refused: "No está autorizado para registrar salidas de kárdex.".
    bool ValidarLogin() { return login(); }
    // The same login without a message of its own (a window that gathers its
    // refusals into one box says it).
    bool Autorizado();
    // The login's user, the user name of the supply exits.
    QString Usuario() const;

private:
    bool login();

    std::shared_ptr<CLoginInterno> m_login;
};
