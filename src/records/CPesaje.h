#pragma once

#include "core/EscritorTabla.h"
#include "records/FilasEvento.h"

#include "records/RegistroComun.h"

#include <QDate>
#include <QString>

#include <memory>

namespace db {
class Connection;
class Statement;
}

// One weighing of one animal on one day (Pesajes, keyed by animal and day),
// and the growth figures computed from the weighings, on the connection the
// object is built on (the default one is the open farm's).
//
// The body condition is written only when it was set or loaded: saving a
// weight on a day that already holds a scored weighing keeps the score.
class CPesaje {
public:
    // The rows of Pesajes a grid saves through this owner: an animal, a date up to today and a
    // weight above 0, up to 3000 kg as the entry tab takes it. The chute weighing takes any
    // weight above 0 (the scale's reading is what the animal weighed): it asks for SinTope.
    class Filas : public FilasEvento {
    public:
        enum class Tope { Hasta3000, SinTope };
        explicit Filas(Tope tope = Tope::Hasta3000) : FilasEvento(QStringLiteral("Pesajes")), m_tope(tope) {}

    protected:
        void Comprobar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;

    private:
        Tope m_tope;
    };

    // A row brought whole from another farm file (its columns as the
    // caller mapped them to this file's animals). Returns the row's key.
    static qint64 InsertarCopia(db::Connection& c, const EscritorTabla::Valores& columnas);
    CPesaje();
    explicit CPesaje(db::Connection& c);

    qint32 IDAnimal = 0;
    QString Fecha;
    double Peso = 0;
    double Condicion() const { return m_condicion; }
    void setCondicion(double v)
    {
        m_condicion = v;
        m_condicionConocida = true;
    }
    QString Modificado;
    QString Creado;
    QString GuidPesaje;
    QString Error;

    // The loaders: true when the read ran, whether or not it found a row
    // (a row not found leaves the properties as they were); false when it
    // failed, the handler told.
    bool Init(qint32 idAnimal, const QDate& fecha);
    // An invalid date means today, handed back in `fecha`.
    bool ObtenerUltimoPesaje(qint32 idAnimal, QDate& fecha);
    bool ObtenerPesoNacimiento(qint32 idAnimal);
    bool ObtenerPesoDestete(qint32 idAnimal, const QDate& fecha);
    bool PesoMasCercano(qint32 idAnimal, const QDate& fecha);
    std::unique_ptr<CPesaje> ObtenerPesajeMasCercano(qint32 idAnimal, const QDate& fecha);

    // True once a read of this object has failed.
    bool LecturaFallida() const { return m_lectura.Fallo(); }

    bool ValidarDatos();
    bool Guardar();
    void RegistraPesaje(qint32 idAnimal, const QString& fecha, double peso);

    // Growth figures; 0 (or "-") when the data is missing or a read failed
    // (LecturaFallida tells which).
    double ObtenerPesoEntore(qint32 idAnimal, const QDate& fecha);
    double ObtenerGananciaPesoNacDestete(qint32 idAnimal, const QDate& fecha);
    double ObtenerGananciaPesoNacUltimo(qint32 idAnimal, const QDate& fecha);
    double ObtenerGananciaPesoDesteteUltimo(qint32 idAnimal, const QDate& fecha);
    double ObtenerPesoPromedioCriasNacimiento(qint32 idAnimal, const QDate& fecha);
    double ObtenerPesoPromedioCriasDestete(qint32 idAnimal, const QDate& fecha);
    double ObtenerPesoAjustadoADias(qint32 idAnimal, const QDate& fecha, qint16 dias);
    QString GananciaPesoAcumulada(qint32 idAnimal, const QDate& fecha);

    // Writes of the entry rules
    // Which rule a caller gives the day's weighing: Actualizar sets the
    // weight of the animal's row of that day (the weighing record's save),
    // Conservar leaves an existing row alone (the entry rows' companions).
    enum class PesajeDelDia { Actualizar, Conservar };
    // The animal's weighing of the day, a new row when the day has none.
    // True when a row was written.
    static bool GuardarDelDia(db::Connection& c, qint32 idAnimal, const QDate& fecha, double peso, PesajeDelDia regla);
    // Many weighings of the day in one transaction (an import), with
    // GuardarDelDia's Conservar rule: a day that has a weighing keeps it.
    // The days already weighed are read once a day met and every row goes
    // through one prepared insert; nothing else may write Pesajes on the
    // connection while it lives.
    class AltasDelDia {
    public:
        explicit AltasDelDia(db::Connection& c);
        ~AltasDelDia();
        // True when a row was written.
        bool Guardar(qint32 idAnimal, const QDate& fecha, double peso);

    private:
        db::Connection& m_c;
        EscritorTabla::Insercion m_insercion;
        struct Dias;
        std::unique_ptr<Dias> m_dias;
    };
    // One weighing row by its key (rowid): a new one when `clave` is 0.
    // Returns the row's key.
    static qint64 Escribir(db::Connection& c, qint64 clave, qint32 idAnimal, const QDate& fecha, double peso);
    // One weighing row by its key goes, its tombstone first.
    static void BorrarFila(db::Connection& c, qint64 clave);
    // The animal's weighings of day `anterior` move to day `nueva`.
    static void MoverFecha(db::Connection& c, qint32 idAnimal, const QDate& anterior, const QDate& nueva);

    // One row by its key (rowid): the given columns corrected, stamped.
    static void Corregir(db::Connection& c, qint64 clave, const EscritorTabla::Valores& columnas);

private:
    void CargarPropiedades(const db::Statement& st);
    bool leer(const QString& procedimiento, const QString& donde, const QVariantList& params);
    double ganancia(CPesaje& inicio, CPesaje& fin, bool leidos);
    static double GananciaPesoEntrePesajes(const CPesaje& inicio, const CPesaje& fin);
    double promedioCrias(const char* procedimiento, const char* columnaFecha, qint32 idAnimal, const QDate& fecha);

    registro::Lectura m_lectura;
    double m_condicion = 0;
    bool m_condicionConocida = false;
};
