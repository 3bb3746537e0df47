#pragma once

#include "capture/BusquedaChip.h"
#include "capture/MarcoTratamientosCaptura.h"
#include "capture/TratamientosLector.h"
#include "capture/VentanaLector.h"

#include <functional>

class QComboBox;
class CajaFecha;
class QLabel;
class QLineEdit;
class QTableWidget;
class QVBoxLayout;

// What the batch reader windows share: the date, the list of read animals
// ("Nombre", "Microchip", one row per recorded event) and, where the window
// has them, the three treatment slots, each enabled once the one before has
// a treatment.
class VentanaLoteLector : public VentanaLector {
    Q_OBJECT
public:
    explicit VentanaLoteLector(QWidget* parent = nullptr);

    CajaFecha* dpFecha() const { return m_dpFecha; }
    QTableWidget* grdDatos() const { return m_grdDatos; }
    QComboBox* cboTrata(int i) const { return m_tratamientos ? m_tratamientos->cboTrata(i) : nullptr; }
    QLineEdit* txtValor(int i) const { return m_tratamientos ? m_tratamientos->txtValor(i) : nullptr; }
    QComboBox* cboCuenta(int i) const { return m_tratamientos ? m_tratamientos->cboCuenta(i) : nullptr; }

    // The slots as the user left them: a typed text that is no entry selects nothing.
    SlotsTratamiento Tratamientos() const;
    // Appends a recorded animal to the list.
    void AgregarLeido(const AnimalLeido& a, const QString& codigo);

protected:
    // The window's own controls go here, above the list.
    QVBoxLayout* cuerpo() const { return m_cuerpo; }
    // The caption over the list, as each window writes it; empty: none.
    void rotularLista(const QString& texto);
    // Adds the treatment frame under its caption; without `primeroActivo`
    // every slot waits for `habilitarSlot(1)`.
    // `encabezado`: the heading over the treatment column. With
    // `filaPrincipal` the frame's first row is left for the window's own
    // treatment (tratamientosMarco()->PonerFilaPrincipal).
    void crearTratamientos(const QString& titulo, bool primeroActivo = true,
                           const QString& encabezado = QStringLiteral("Tratamientos"), bool filaPrincipal = false);
    MarcoTratamientosCaptura* tratamientosMarco() const { return m_tratamientos; }
    void habilitarSlot(int i);
    // The item data of the selected entry whose text is the combo's text; 0 otherwise.
    static qint64 seleccion(const QComboBox* c);
    // Fills a list combo from (key, text) rows, the first entry selected.
    // With a loader's name a failed read is the handler's under it and the
    // window's module: retry fills it again, otherwise it keeps what it read.
    static void llenarLista(QComboBox* c, const QString& sql, const QString& cargador = {}, const QString& modulo = {});
    // The add-if-missing rule of a list combo whose text can be typed: a
    // typed text that is no entry is offered for adding ("Nuevos Datos");
    // on Yes `agregar` writes it through the list's owner and answers its
    // key (0 after a failure), the list is refilled and the new entry selected.
    // With `tabla` and `columna` the text is looked for in the table itself
    // (under `manejador`): a row that has it selects the entry of its stored
    // text, or leaves the selection when the list has none, and asks nothing.
    void agregarSiFalta(QComboBox* c, const QString& pregunta, const QString& sql,
                        const std::function<qint64(const QString&)>& agregar, const QString& cargador = {},
                        const QString& tabla = {}, const QString& columna = {}, const QString& manejador = {});

private:
    QVBoxLayout* m_cuerpo = nullptr;
    CajaFecha* m_dpFecha = nullptr;
    QTableWidget* m_grdDatos = nullptr;
    QLabel* m_lblDatos = nullptr;
    MarcoTratamientosCaptura* m_tratamientos = nullptr;
};
