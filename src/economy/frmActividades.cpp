/*
 * Asks for activities and a projection date, then writes the economic report by activity to a page
 * and opens it. The constructor fills the list from the active activities, and Elegidas maps the
 * ticked rows back to them by position. On Aceptar the inputs are checked first; the valuation,
 * the calculation and the writing then run in that order under nested traps, and the page opens
 * only if they got through.
 */
#include "economy/frmActividades.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/db/DbError.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "economy/PaginaEconomia.h"
#include "economy/ValoracionHato.h"
#include "economy/frmEconoWeb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace Dialogos;

frmActividades::frmActividades(db::Connection& c, QWidget* parent) : QDialog(parent), m_c(c)
{
    setWindowTitle(u"Informe por actividad"_s);
    Label1 = new QLabel(u"Seleccione las actividades con las que deseé generar el informe"_s, this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    ListActividades = new QListWidget(this);
    ListActividades->setObjectName(u"ListActividades"_s);
    Label2 = new QLabel(u"Fecha de proyección:"_s, this);
    dtpProyeccion = new CajaFecha(Reloj::Hoy(), this);
    Label2->setBuddy(dtpProyeccion);
    CmdOK = new QPushButton(u"&Aceptar"_s, this);
    CmdOK->setDefault(true);
    cmdCancel = new QPushButton(u"&Cancelar"_s, this);

    // A failed read is handled here and the dialog is still built, with whatever rows were added
    // before the failure.
    AtraparErrores(u"Form_Load"_s, u"frmActividades"_s, [&] {
        // The list rows are added in this vector's order and must stay so, since Elegidas pairs
        // them by index.
        m_actividades = InformeEconomico::ActividadesActivas(m_c);
        for (const auto& a : m_actividades) {
            // Passing the list as parent both adds the item and gives the list its ownership.
            auto* linea = new QListWidgetItem(a.nombre, ListActividades);
            linea->setFlags(linea->flags() | Qt::ItemIsUserCheckable);
            // An item shows a check box only once it has a check state.
            linea->setCheckState(Qt::Unchecked);
        }
    });

    auto* fecha = new QHBoxLayout;
    fecha->addWidget(Label2);
    fecha->addWidget(dtpProyeccion);
    auto* botones = new QHBoxLayout;
    botones->addWidget(CmdOK);
    botones->addWidget(cmdCancel);
    auto* l = new QGridLayout(this);
    l->addWidget(Label1, 0, 0);
    l->addWidget(ListActividades, 1, 0);
    l->addLayout(fecha, 2, 0);
    l->addLayout(botones, 3, 0);
    // 4680 x 4365 twips.
    resize(312, 291);

    connect(CmdOK, &QPushButton::clicked, this, &frmActividades::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<InformeEconomico::Actividad> frmActividades::Elegidas() const
{
    std::vector<InformeEconomico::Actividad> r;
    // Bounded by both sizes, so a list filled only in part cannot lead to a missing row.
    for (int k = 0; k < ListActividades->count() && k < int(m_actividades.size()); ++k)
        if (ListActividades->item(k)->checkState() == Qt::Checked)
            r.push_back(m_actividades[size_t(k)]);
    return r;
}

void frmActividades::cmdOK_Click()
{
    const QDate fecha = dtpProyeccion->date();
    // Today itself is accepted; later days are refused. The dialog stays open for a correction.
    if (!fecha.isValid() || fecha > Reloj::Hoy()) {
        MsgBox(u"La fecha de proyección debe ser anterior a la fecha actual"_s, vbOKOnly | vbExclamation,
               u"Economía"_s);
        return;
    }
    const auto elegidas = Elegidas();
    if (elegidas.empty()) {
        MsgBox(u"Debe seleccionar alguna actividad"_s, vbOKOnly | vbExclamation, u"Economía"_s);
        return;
    }
    hide();
    AtraparErrores(u"cmdOK_Click"_s, u"frmActividades"_s, [&] {
        const QString ruta = PaginaEconomia::RutaEconomia();
        // The report's failure goes to the central handler under the report's
        // own name; a page that could not be written opens no window, never
        // the old page.
        const bool escrita = AtraparErrores(u"InformeEconomiaAct"_s, u"frmEconomia"_s, [&] {
            // This read has its own trap: if it fails, the report still goes on, with animals
            // valued at 0. Categorias is needed to value by category.
            const auto valoracion = ValoracionHato::Valoracion::LeerEnInforme(
                m_c, ValoracionHato::Valoracion::Lectura::Categorias, u"Valoriza_Actividad_Edad"_s);
            const auto periodo = InformeEconomico::Periodo::DelAnno(fecha);
            const auto bloques = InformeEconomico::CalcularPorActividad(m_c, periodo, elegidas, valoracion);
            QString error;
            // The writer reports failure by its result, so it is turned into an exception to reach
            // the handler and leave escrita false.
            if (!PaginaEconomia::EscribirPorActividad(periodo, bloques, ruta, &error))
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir "_s + ruta + u": "_s + error);
        });
        // The window gets this dialog's parent, because the dialog itself is a local of
        // AbrirInformeActividades and is destroyed soon after.
        if (escrita)
            frmEconoWeb::Abrir(parentWidget(), u"Economia"_s, ruta);
    });
    // Reached after a handled failure too, so the hidden dialog closes either way.
    accept();
}

namespace ComandosEconomia {

void AbrirInformeActividades(db::Connection& c, QWidget* parent)
{
    frmActividades dialogo(c, parent);
    dialogo.exec();
}

}  // namespace ComandosEconomia
