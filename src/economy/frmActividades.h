#pragma once

#include "economy/InformeEconomico.h"

#include <QDialog>

#include <vector>

class CajaFecha;
class QLabel;
class QListWidget;
class QPushButton;

namespace db {
class Connection;
}

// "Informe por actividad": the active activities to tick and the projection
// date of the economic report by activity. Aceptar refuses a date after
// today and an empty choice, each leaving the dialog open; otherwise it
// writes Economia.htm and opens it in a new economy page window, one per run.
class frmActividades : public QDialog {
    Q_OBJECT
public:
    explicit frmActividades(db::Connection& c, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QListWidget* ListActividades = nullptr;  // line k is activity k of m_actividades
    QLabel* Label2 = nullptr;
    CajaFecha* dtpProyeccion = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The ticked activities, in list order.
    std::vector<InformeEconomico::Actividad> Elegidas() const;

    void cmdOK_Click();

private:
    db::Connection& m_c;
    std::vector<InformeEconomico::Actividad> m_actividades;
};

namespace ComandosEconomia {
// Command 1315, after the economy gate: the dialog, modally.
void AbrirInformeActividades(db::Connection& c, QWidget* parent);
}  // namespace ComandosEconomia
