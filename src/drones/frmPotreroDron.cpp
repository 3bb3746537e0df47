#include "drones/frmPotreroDron.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/basFuncionesVentanas.h"
#include "records/RegistroComun.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

frmPotreroDron::frmPotreroDron(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPotreroDron"));
    setWindowTitle(QStringLiteral("Seleccione el potrero y la fecha"));
    setModal(true);
    auto* caja = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Fecha"), this);
    m_fecha = new CajaFecha(Reloj::Hoy(), this);
    m_fecha->setObjectName(QStringLiteral("dtpFecha"));
    etiqueta->setBuddy(m_fecha);
    fila->addWidget(etiqueta);
    fila->addWidget(m_fecha);
    fila->addStretch();
    caja->addLayout(fila);
    m_arbol = new QTreeWidget(this);
    m_arbol->setObjectName(QStringLiteral("tvwPotreros"));
    m_arbol->setHeaderHidden(true);
    caja->addWidget(m_arbol);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    caja->addLayout(botones);
    connect(aceptar, &QPushButton::clicked, this, &frmPotreroDron::cmdAceptar_Click);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 460);
    Cargar();
}

void frmPotreroDron::Cargar()
{
    struct Nodo {
        qint32 id;
        QString nombre;
        QVariant padre;
    };
    std::vector<Nodo> nodos;
    registro::Atrapar(QStringLiteral("Cargar"), QStringLiteral("frmPotreroDron"), [&] {
        db::Statement st = registro::ConexionFinca()->prepare(
            QStringLiteral("SELECT IDPotrero, Nombre, IDPotreroPadre FROM Potreros ORDER BY IDPotrero"));
        while (st.next())
            nodos.push_back({st.value(0).toInt(), st.value(1).toString(), st.value(2)});
    });
    // The whole tree at once: a preset paddock at any depth is found.
    std::map<qint32, QTreeWidgetItem*> items;
    std::vector<const Nodo*> pendientes;
    for (const Nodo& n : nodos)
        pendientes.push_back(&n);
    bool avanzo = true;
    while (!pendientes.empty() && avanzo) {
        avanzo = false;
        std::vector<const Nodo*> quedan;
        for (const Nodo* n : pendientes) {
            QTreeWidgetItem* padre = nullptr;
            const bool raiz = n->padre.isNull() || n->padre.toInt() == n->id;
            if (!raiz) {
                const auto it = items.find(n->padre.toInt());
                if (it == items.end()) {
                    quedan.push_back(n);
                    continue;
                }
                padre = it->second;
            }
            items[n->id] = basFunciones::AgregarNodo(m_arbol, padre, QStringLiteral("k%1").arg(n->id), n->nombre);
            avanzo = true;
        }
        pendientes = std::move(quedan);
    }
    // A paddock whose parent is gone still shows, at the top.
    for (const Nodo* n : pendientes)
        items[n->id] = basFunciones::AgregarNodo(m_arbol, nullptr, QStringLiteral("k%1").arg(n->id), n->nombre);
    m_arbol->expandAll();
}

void frmPotreroDron::ConfigurarAnalisis(const QDate& fecha, qint32 idPotrero)
{
    if (fecha.isValid())
        m_fecha->setDate(fecha);
    basFunciones::fncSetTreeViewSelectedNode(m_arbol, idPotrero);
}

void frmPotreroDron::cmdAceptar_Click()
{
    QTreeWidgetItem* item = m_arbol->currentItem();
    if (!item || !item->isSelected()) {
        Dialogos::MsgBox(QStringLiteral("Debe seleccionar un potrero."), Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return;
    }
    const QDate fecha = m_fecha->date();
    if (!fecha.isValid()) {
        Dialogos::MsgBox(QStringLiteral("Debe ingresar la fecha."), Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return;
    }
    if (fecha > Reloj::Hoy()) {
        Dialogos::MsgBox(QStringLiteral("La fecha no puede ser superior a la actual."),
                         Dialogos::vbOKOnly | Dialogos::vbExclamation);
        return;
    }
    QString clave = basFunciones::claveItem(item);
    clave.remove(u'k');
    emit Aceptar(fecha, clave.toInt());
    accept();
}
