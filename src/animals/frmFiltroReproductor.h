#pragma once

#include "animals/FiltroReproductor.h"

#include <QDialog>

#include <memory>

namespace db {
class Connection;
}
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QTabBar;

// "Filtro Informes": the criteria of a sire report, a thin window over
// FiltroReproductor. The command that shows it reads bInformes.
class frmFiltroReproductor : public QDialog {
    Q_OBJECT
public:
    explicit frmFiltroReproductor(QWidget* parent = nullptr);
    ~frmFiltroReproductor() override;

    // False when Filtro could not be recreated (already reported).
    bool cargado() const { return m_cargado; }
    bool bInformes() const { return m_filtro && m_filtro->bInformes; }

    QTabBar* tabSubSistema = nullptr;
    QTabBar* tabCualitativos = nullptr;
    QStackedWidget* picFiltro = nullptr;
    QListWidget* lstIncluir = nullptr;
    QWidget* PicReproduccion = nullptr;
    QLineEdit* txtNumeroParto[3] = {};
    QPushButton* cmdTerminar = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdTerminar_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    void tabSubSistema_Click(int indice);
    void tabCualitativos_Click(int indice);
    void lstIncluir_Click(QListWidgetItem* item);
    void txtNumeroParto_Change(int indice);
    void mostrarLista();

    std::shared_ptr<db::Connection> m_c;
    std::unique_ptr<FiltroReproductor> m_filtro;
    bool m_cargado = false;
    bool m_mostrando = false;
};
