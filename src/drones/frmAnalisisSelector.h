#pragma once

#include "drones/SelectorAnalisis.h"

#include <QDialog>

#include <optional>
#include <vector>

class QKeyEvent;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Seleccione el tipo de análisis": the saved analyses of one kind, newest
// first, per sub-kind; "Aceptar" tells the opener the sub-kind chosen, a
// double-click opens an analysis and the right-click menu deletes one.
class frmAnalisisSelector : public QDialog {
    Q_OBJECT
public:
    explicit frmAnalisisSelector(SelectorAnalisis::Tipo tipo, QWidget* parent = nullptr);

    void ElegirOpcion(int indice);
    void HabilitarOpcion(int indice, bool habilitada);
    int OpcionElegida() const;
    QTreeWidget* Lista() const { return m_lista; }

    void CargarAnalisis();
    void cmdAceptar_Click();
    // The remembered row's analysis, after its question.
    void EliminarRecordado();

signals:
    void Aceptar(int indice);

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    SelectorAnalisis::Tipo m_tipo;
    const SelectorAnalisis::Miembro& m_miembro;
    std::vector<QRadioButton*> m_opciones;
    QTreeWidget* m_lista = nullptr;
    QTreeWidgetItem* m_recordada = nullptr;
};

class frmAnalisisMineralSelector : public frmAnalisisSelector {
public:
    explicit frmAnalisisMineralSelector(QWidget* p = nullptr) : frmAnalisisSelector(SelectorAnalisis::Mineral, p) {}
};
class frmAnalisisHuellaCO2Selector : public frmAnalisisSelector {
public:
    explicit frmAnalisisHuellaCO2Selector(QWidget* p = nullptr) : frmAnalisisSelector(SelectorAnalisis::HuellaCO2, p) {}
};
class frmAnalisisNutricionalSelector : public frmAnalisisSelector {
public:
    explicit frmAnalisisNutricionalSelector(QWidget* p = nullptr) : frmAnalisisSelector(SelectorAnalisis::Nutricional, p) {}
};
class frmAnalisisCapacidadCargaSelector : public frmAnalisisSelector {
public:
    explicit frmAnalisisCapacidadCargaSelector(QWidget* p = nullptr)
        : frmAnalisisSelector(SelectorAnalisis::CapacidadCarga, p)
    {
    }
};
