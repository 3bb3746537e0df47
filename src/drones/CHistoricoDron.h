#pragma once

#include "core/PropietarioFilas.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// The owner of HistoricoDron: what is left of a drone photo once saved, one
// row per paddock and date with the values of the save that made it (the
// pasture estimate, the forage or the foliar minerals) and 0 in the rest.
class CHistoricoDron {
public:
    qint32 IDHistoricoDron = 0;
    qint32 IDPotrero = 0;
    QDate Fecha;
    QTime Hora;  // invalid: the date alone
    double Proteina = 0, Energia = 0, FDN = 0, FDA = 0, Aforo = 0;
    double Potasio = 0, Fosforo = 0, Magnesio = 0, Calcio = 0, Cobre = 0, Hierro = 0, Zinc = 0, Manganeso = 0,
           Boro = 0, Azufre = 0;
    QString Modificado, Creado, GuidHistoricoDron;

    // Loads the row; false when it is absent or the read failed (the
    // properties then stay as they were).
    bool Init(qint32 id);
    // Inserts (the key from the insert) or updates the row, in one
    // transaction; false when the write failed, nothing written then.
    bool Guardar();
    // The same, its failure reported under another operation's names.
    bool Guardar(const QString& procedimiento, const QString& modulo);

    // A new row from one save. The values are kept to two decimals (the
    // forage of a pasture estimate as given).
    bool CrearAforo(const QDate& fecha, qint32 idPotrero, double aforo);
    bool CrearAforo(const QDateTime& fecha, qint32 idPotrero, double aforo);
    bool CrearBromatologico(const QDate& fecha, qint32 idPotrero, double proteina, double energia, double fdn,
                            double fda, double aforo);
    // Kept to two decimals, or as given (the version-3 foliar chart writes
    // its protein and fibres as plain decimals, its minerals as its labels).
    // A refused write is reported under `procedimiento` and `modulo` when
    // given (a window writing the row as its own statement), else under
    // this record's save.
    enum class Cifras { Redondeadas, ComoVienen };
    bool CrearMinerales(const QDate& fecha, qint32 idPotrero, double proteina, double fdn, double fda, double potasio,
                        double fosforo, double magnesio, double calcio, double cobre, double hierro, double zinc,
                        double manganeso, double boro, double azufre, Cifras cifras = Cifras::Redondeadas,
                        const QString& procedimiento = {}, const QString& modulo = {});

    // "###.##" read back: two decimals, halves away from zero.
    static double Redondear(double valor);

    // The rows of HistoricoDron a grid saves (the entry window's drone
    // tabs): each names its date and its paddock.
    class Filas : public PropietarioFilas {
    public:
        Filas() : PropietarioFilas(QStringLiteral("HistoricoDron")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };
};
