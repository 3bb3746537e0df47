#pragma once

#include "paddocks/basPoligonoPotrero.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <optional>

class LienzoMapa;
class QCheckBox;
class CajaFecha;
class QLabel;
class QListWidget;
class QTimeEdit;

// What the GPS check list calls back when the farmer accepts.
class ILlamadorSeleccion {
public:
    virtual ~ILlamadorSeleccion() = default;
    virtual void EjecutarAccionAceptar() = 0;
};

// "Seleccione animales GPS": the collared animals, each in its track colour,
// ticked one by one or all at once; it stays open after Aceptar, and
// closing it unloads it.
class frmSeleccionAnimales : public QDialog {
    Q_OBJECT
public:
    explicit frmSeleccionAnimales(QWidget* parent = nullptr);
    QString ObtenerCadenaIds() const;
    QString sIdAnimales;
    // The window to call back; ignored once it has closed.
    QPointer<QWidget> frmLlamador;

    QListWidget* lstAnimalGps() const { return m_lista; }
    QCheckBox* chkTodos() const { return m_todos; }

protected:
    // Neither button is the default or the cancel one: Enter presses only a
    // button in focus, Esc does nothing.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QListWidget* m_lista = nullptr;
    QCheckBox* m_todos = nullptr;
};

// "Polígono de Geo-posición de recorrido de animales": the paddock plan with
// the chosen animals' fixes of an interval as coloured dots.
class frmCoordenadasAnimal : public QWidget, public ILlamadorSeleccion {
    Q_OBJECT
public:
    explicit frmCoordenadasAnimal(QWidget* parent = nullptr);
    ~frmCoordenadasAnimal() override;

    void EjecutarAccionAceptar() override;
    void DibujarMapa();
    QString IdsAnimales;

    LienzoMapa* picMapaPotrero() const { return m_mapa; }
    frmSeleccionAnimales* seleccion() const;
    QDateTime Inicio() const;
    QDateTime Fin() const;
    int PuntosDibujados() const { return m_puntos; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PintarRecorrido();
    void MoverPlano(int codigo);

    LienzoMapa* m_mapa = nullptr;
    QWidget* m_cruz = nullptr;
    QLabel* m_lblNombre = nullptr;
    CajaFecha* m_fechaInicio = nullptr;
    QTimeEdit* m_horaInicio = nullptr;
    CajaFecha* m_fechaFin = nullptr;
    QTimeEdit* m_horaFin = nullptr;
    std::optional<basPoligonoPotrero::Plano> m_plano;
    int m_puntos = 0;
    bool m_cargado = false;
};
