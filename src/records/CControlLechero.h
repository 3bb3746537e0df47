#pragma once

#include "core/EscritorTabla.h"
#include "records/FilasEvento.h"

#include "records/CDatoRepresentativoParto.h"
#include "records/RegistroComun.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace db {
class Connection;
}

// One milk recording of one female on one day (ControlLechero, keyed by
// female and day), its checks, the last-recording answers and the
// lactation figures. Compartido() is the instance listings ask.
class CControlLechero {
public:
    // The rows of ControlLechero a grid saves through this owner: an animal, a date up to today and
    // litres other than zero.
    class Filas : public FilasEvento {
    public:
        Filas() : FilasEvento(QStringLiteral("ControlLechero")) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
    };

    // A row brought whole from another farm file (its columns as the
    // caller mapped them to this file's animals). Returns the row's key.
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
    CControlLechero();
    explicit CControlLechero(db::Connection& c);
    static CControlLechero& Compartido();

    qint32 IDAnimal = 0;
    QString Fecha;
    double Litros = 0;
    bool EsPrimero = false;
    double Grasa = 0;
    double Proteina = 0;
    double Reductasa = 0;
    double CS = 0;
    double UFC = 0;
    qint16 DiasLactancia = 0;
    double DuracionOrdeno = 0;
    double CantidadComida = 0;
    QString Modificado;
    QString Creado;
    QString GuidControlLechero;
    QString Error;

    // True when the read ran, whether or not the day had a recording; false
    // when it failed (the handler told).
    bool Init(qint32 idAnimal, const QString& fecha);
    // True once a read of this object has failed: the date and figure
    // answers then answered "none", and a check whose reads failed refuses
    // the recording.
    bool LecturaFallida() const { return m_lectura.Fallo(); }
    QString ValidarDatos();
    QString ValidarControlLechero(bool omitirDuplicado);
    // Kind 1: the first-milking recording of the lactation that began at the
    // calving; any other kind: the latest recording since it.
    QDate FechaControlLechero(qint32 idAnimal, const QDate& fechaParto, qint16 tipo);
    double ObtenerCantidadComidaUltimoControlLechero(qint32 idAnimal);
    double ObtenerDuracionOrdenoUltimoControlLechero(qint32 idAnimal);
    double ObtenerLitrosUltimoControlLechero(qint32 idAnimal);
    QDate ObtenerFechaUltimoControlLechero(qint32 idAnimal, const QString& fecha);
    bool Guardar(bool omitirDuplicado);

    // Litres, litres per day, litres in 305 days and lactation days of the
    // lactation in progress or last ended before the cut-off; all "-" when
    // none applies.
    struct Produccion {
        QString Litros = QStringLiteral("-");
        QString LitrosDia = QStringLiteral("-");
        QString Litros305 = QStringLiteral("-");
        QString Dias = QStringLiteral("-");
    };
    Produccion ProduccionLechera(qint32 idAnimal, const QDate& corte);
    void ProduccionLechera(qint32 idAnimal, const QDate& corte, QString& r1, QString& r2, QString& r3, QString& r4);
    double ObtenerDuracionLactanciaVida(qint32 idAnimal, const QDate& proyeccion);
    double ObtenerLecheLactanciaVida(qint32 idAnimal, const QDate& proyeccion);
    double ObtenerDuracionLactancia(const CDatoRepresentativoParto& dato, const QDate& corte);
    double ObtenerLitrosLactancia(qint32 idAnimal, const CDatoRepresentativoParto& dato, const QDate& corte);

    // Writes of the entry rules
    // The female's milk recording of the day when the day has none; an
    // existing one is kept. True when a row was written.
    // `esPrimero`, when given, marks whether it opens its lactation's
    // recordings.
    static bool AgregarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, double litros,
                              std::optional<int> diasLactancia, std::optional<bool> esPrimero = std::nullopt);
    // A recording added whatever the day holds: the drying-off's last
    // production is a milking of its own.
    static void Agregar(db::Connection& c, qint32 idAnimal, const QDate& fecha, double litros,
                        std::optional<int> diasLactancia);

    // The female's recording of the day with `litros` added: the day's row
    // keeps its GUID and first-milking mark and takes the sum, or a new row
    // (not a first milking) when the day has none. One row per animal and
    // day: the multi-event entry's rule for a second milking of the day.
    // The key (rowid) of the female's recording of the day, when there is one.
    static std::optional<qint64> ClaveDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha);
    // `reemplazar`: the day's rows are tombstoned and deleted and the sum of
    // all their litres and `litros` written as a new row that keeps the
    // first one's first-milking mark (the chute's and the multi-event
    // window's rule), instead of updated in place.
    // Returns the key (rowid) of the row it inserted; none when it summed in place.
    static std::optional<qint64> SumarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, double litros, int diasLactancia,
                            bool reemplazar = false);

    // The first milking of a lactation on its day: the day's recording, when
    // there is one, takes the mark and the litres are added to it (one row
    // per animal and day); else a new marked row, without days in lactation.
    static void AgregarPrimerOrdeno(db::Connection& c, qint32 idAnimal, const QDate& fecha, double litros);

    // The animal's rows dated on `desde` or later go, each tombstone first.
    // On the caller's connection; throws db::Error.
    static void BorrarDesde(db::Connection& c, qint32 idAnimal, const QDate& desde);

    // One row by its key (rowid): the given columns corrected, stamped.
    static void Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas);
    // One row by its key goes, its tombstone first.
    static void BorrarFila(db::Connection& c, qint64 clave);

private:
    double ultimoValor(const char* procedimiento, const char* columna, qint32 idAnimal);
    double medianaVida(qint32 idAnimal, const QDate& proyeccion, bool litros);

    registro::Lectura m_lectura;
};
