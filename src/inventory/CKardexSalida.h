#pragma once

#include "inventory/LibroKardex.h"

#include "core/PropietarioFilas.h"

#include <QDate>
#include <QString>

#include <memory>

class CCorreoEnviado;
class CLimiteElemento;
class CLoginInterno;

namespace db {
class Connection;
}

// One supply exit (SalidasKardex) on the caller's connection, and the exits
// other records make: a treatment's supply, a paddock labour's, a transfer's.
// Every write nests in a db::Transaction, so the caller's row transaction
// covers the exit. Refusals answer false with their text in Error. The
// supplies ledger's exit (LibroInsumos).
class CKardexSalida : public LibroInsumos::Registro<CKardexSalida> {
public:
    explicit CKardexSalida(db::Connection& c);
    ~CKardexSalida();

    // The month's exits of every item with a count or entry in it valued at
    // the month's unit value (their values over their quantities, two
    // decimals), inside the caller's transaction. Throws db::Error.
    static void CostearSalidasDelMes(db::Connection& c, const QDate& primerDia);

    // Hands `cantidad` of the item over to the farm file at `ruta`: an exit
    // here (reason 4) and a "Traslado" entry there from this farm, at this
    // farm's unit value. The destination is checked first, each file writes
    // in its own transaction and the destination commits first; should this
    // file's commit fail, the entry there goes again. Empty when both rows
    // stand, else the message for the user; with nothing left written.
    QString TransferirElemento(qint64 idElemento, const QDate& fecha, double cantidad, const QString& ruta,
                               qint64 cuenta, const QString& usuario);

    qint64 IDSalidaKardex = 0;
    qint64 IDMotivoSalidaKardex = 0;
    qint64 IDListaCuentasKardex = 0;
    qint64 IDAnimal = 0;
    qint64 IDSalidaSemen = 0;
    QString Fecha;
    QString Motivo;
    double Cantidad = 0;
    double Valor = 0;
    QString Usuario;
    QString Modificado;
    QString Creado;
    QString GuidKardexSalida;

    qint64 IDElemento() const { return m_idElemento; }
    // Sets the item and holds its description.
    void setIDElemento(qint64 id);
    // The supply item of a treatment: same text, trimmed, any case; 0 when the
    // treatment has none. Holds the treatment's text as the description.
    void setIDElementoPreventiva(qint64 idPreventiva);
    const QString& DescripcionElemento() const { return m_descripcion; }
    // Stock found by the last shortage check.
    double Disponible() const { return m_disponible; }

    void Init(qint64 idSalidaKardex);
    void InitByIDSalidaSemen(qint64 idSalidaSemen);

    // Checks in order: the date, closed month, item, quantity, stock on the
    // day, then the kardex login (always asked when required). On success
    // Usuario takes the login's user.
    bool Validar(std::shared_ptr<CLoginInterno>& login);
    // Guardar and Eliminar are the ledger's; Eliminar makes no closing test
    // (callers make it).
    // Deletes the exit mirroring a semen exit; refused in a closed month.
    bool EliminarDesdeSalidaSemen(qint64 idSalidaSemen);

    // Exits made on behalf of other records (kardex switch "SI" only).
    bool CrearSalidaKardexDesdePreventiva(qint64 idPreventiva, const QDate& fecha, qint64 motivo, double cantidad,
                                          qint64 cuenta, qint64 idAnimal, const QString& usuario);
    bool CrearSalidaKardexDesdeElementos(qint64 idElemento, const QDate& fecha, qint64 motivo, double cantidad,
                                         qint64 cuenta, const QString& usuario);
    // The exit a paddock labour made through CrearSalidaKardexDesdeElementos:
    // of the item's exits on that day with that reason, account (or none)
    // and quantity, the newest; 0 when none. Throws db::Error.
    qint64 BuscarSalidaDesdeElementos(qint64 idElemento, const QDate& fecha, qint64 motivo, double cantidad,
                                      qint64 cuenta) const;
    // Undoes a treatment's exit: of the exits of its item on that day with that
    // reason, account (or none) and quantity, the newest goes. True when none
    // matched; false only when the delete failed.
    bool EliminarSalidaKardexDesdePreventiva(qint64 idPreventiva, const QDate& fecha, qint64 motivo, double cantidad,
                                             qint64 cuenta);
    // The supply exit of a semen exit (fields set by the caller): with
    // GrabarMovimientosKardex "SI" the stock is checked, the exit valued at
    // the item's weighted value and saved, and the low-stock notice runs once
    // the saving transaction has committed; otherwise nothing, true.
    bool CrearSalidaKardexDesdeSemen();
    // Deletes the supply exit mirroring a service's semen exit, tombstone
    // first; true when there is none.
    bool EliminarSalidaKardexDeServicio(const QString& guidServicio);
    // The low-stock notice of an item after a new exit: the lowest limit its
    // stock of today has reached is mailed (unless that limit was told fewer
    // than DiasCorreoLimiteInsumo days ago), the attempt is recorded and the
    // outcome shown in a box. Never touches the exit.
    void ProcesarLimiteMinimoInsumoMensaje(qint64 idElemento);
    // True when no notice was due or it went out.
    bool ProcesarLimiteMinimoInsumo(qint64 idElemento);
    bool EnviarCorreoLimiteMinimo(qint64 idElemento, const CLimiteElemento& limite, double disponible);
    // Tries again the notices recorded as not sent; one that goes out (or
    // whose item is no longer low) is marked sent. Shows nothing.
    void EnviarCorreosNoEnviados();

    bool ValidarSalidaEnFechaDesdePreventiva(double cantidad, qint64 idPreventiva, const QDate& fecha);
    bool ValidarSalidaEnFechaDesdeCurativa(double cantidad, qint64 idElemento, const QDate& fecha);

    // A treatment's exits for a selection of animals, one per animal: the
    // switch, the item, the closing, its stock and its weighted value are read
    // once for the day. Answers how many of `n` exits of `cantidad` the stock
    // covers, in list order: `n` when the farm keeps no movements (then
    // nothing is written) or the treatment is no supplies item (item 0, value
    // 0, unchecked), 0 in a closed month. When fewer than `n`, Error is what
    // each refused exit is told, as one exit made after the covered ones
    // would be (the stock left then; in a closed month, the shortage when the
    // stock is short, else the closing). Throws db::Error.
    int PrepararSalidasDesdePreventiva(qint64 idPreventiva, const QDate& fecha, double cantidad, int n);
    // Whether the prepared exits write anything at all.
    bool SalidasPreparadasActivas() const { return m_lote.activo; }
    // One prepared exit for `idAnimal`, in the caller's transaction. Throws db::Error.
    void GuardarSalidaPreparada(qint64 motivo, qint64 cuenta, qint64 idAnimal, const QString& usuario);
    // The low-stock notice of the prepared item, once the caller's transaction commits.
    void TerminarSalidasPreparadas();

    // The rows of the exits window: stamped by the table writer; a sire's
    // semen exit mirrored; a new exit's low-stock notice queued for after the
    // commit; a row that goes takes its service, semen exit, embryo transfer
    // and embryo exit first, and a "No" at any question refuses the whole
    // delete.
    class Filas : public PropietarioFilas {
    public:
        Filas();
        qint64 Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores) override;
        void Eliminar(db::Connection& c, qint64 fila) override;
        // The day the next deletion's questions name, as the window's date
        // cell shows it; empty: the stored day.
        void setFechaMostrada(const QString& texto) { m_fechaMostrada = texto; }

    private:
        QString m_fechaMostrada;
    };

private:
    friend LibroInsumos::Registro<CKardexSalida>;
    static const LibroInsumos::Columnas<CKardexSalida>& Columnas();
    static const FilaLibro::Tabla& Fila();

    void RegistrarIntento(bool enviado);
    bool ValidarSalidaEnFecha(double cantidad, qint64 idElemento, const QDate& fecha);
    double CantidadGuardada(qint64 idElemento, const QDate& fecha) const;
    bool CrearSalida(const QDate& fecha, qint64 motivo, double cantidad, qint64 cuenta, qint64 idAnimal,
                     const QString& usuario, const QString& mensajeCerrado);

    qint64 m_idElemento = 0;
    QString m_descripcion;
    double m_disponible = 0;
    bool m_correoEnviado = false;
    struct Lote {
        bool activo = false;
        QDate fecha;
        double cantidad = 0;
        double valor = 0;
    } m_lote;
    std::unique_ptr<CCorreoEnviado> m_correo;
};
