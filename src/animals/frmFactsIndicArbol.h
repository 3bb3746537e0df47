#pragma once

#include "core/ui/IHTMLDocument.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "Factores Asociados al Indicador": an indicator of the current page
// explained from the template (description, normal values, factors); a
// double-click on a factor searches the literature for it. On a simulator
// tree page the lower frame offers the page's figures for a sensitivity
// analysis.
class frmFactsIndicArbol : public QWidget {
    Q_OBJECT
public:
    explicit frmFactsIndicArbol(QWidget* parent = nullptr);

    // The indicator's code: the id of the clicked page element.
    QString m_strFactor;

    QPlainTextEdit* txDescripcion = nullptr;
    QListWidget* lvwFactores = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cboVariable = nullptr;
    QLineEdit* txtIntervalo = nullptr;
    QLineEdit* txtPorcentaje = nullptr;
    QPushButton* cmdGraficar = nullptr;

    // A new window for the element `id` (named `nombre`) of `pagina`, shown.
    static frmFactsIndicArbol* Abrir(const HTMLDocumentPtr& pagina, const QString& id, const QString& nombre);
    // Closes the window the last Abrir opened, when it is still open.
    static void CerrarAbierta();
    // Where the window of size `propia` opens beside the window showing the
    // page (`activa`), all in twips: near its lower right corner, and never
    // above a third nor below six tenths of the screen's height.
    static QPoint PosicionJunto(const QRect& activa, const QSize& propia, const QRect& pantalla);

    // Fills the caption, description and factors again.
    void Form_Activate();
    void lvwFactores_DblClick();
    // The sensitivity analysis of the chosen figure; the chart opens in a
    // new chart window.
    void cmdGraficar_Click();

protected:
    bool event(QEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;

private:
    HTMLDocumentPtr m_pagina;
    bool m_corriendo = false;
};
