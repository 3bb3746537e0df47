#pragma once

#include "reports/FiltroInformes.h"

#include <QDialog>

#include <array>

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTabBar;
struct ParametrosInforme;

namespace db {
class Connection;
}

// "Filtro Informes": the report criteria. It opens on an empty Filtro; each
// entry ticked or unticked is a row added or removed at once (basReportes,
// the one writer of Filtro), the calving-number bounds go in on Aceptar.
// bInformes is true after Aceptar only.
class frmFiltroInformes : public QDialog {
    Q_OBJECT
public:
    frmFiltroInformes(db::Connection& c, const ParametrosInforme& estado, QWidget* parent = nullptr);

    bool bInformes = false;

    QTabBar* tabSubSistema = nullptr;
    QTabBar* tabCualitativos = nullptr;
    QStackedWidget* frmCualitativos = nullptr;
    QListWidget* lstIncluir = nullptr;
    QWidget* PicReproduccion = nullptr;
    std::array<QLineEdit*, 3> txtNumeroParto{};  // "Mayor que", "Menor que", "Igual a"
    QPushButton* cmdTerminar = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdTerminar_Click();
    void cmdCancel_Click();

public slots:
    void reject() override;

protected:
    // No cancel button: Esc leaves the dialog open.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void tabSubSistema_Click(int indice);
    void tabCualitativos_Click(int indice);
    void lstIncluir_Click(QListWidgetItem* item);
    void txtNumeroParto_Change(int indice);
    void SeleccionadosLista();
    const FiltroInformes::Pestana* pestanaActual() const;

    db::Connection& m_c;
    const ParametrosInforme& m_estado;
    std::vector<FiltroInformes::Pestana> m_pestanas;
    bool bListaActiva = false;
};
