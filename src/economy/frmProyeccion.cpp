/*
 * Asks for a cut-off date and turns it into the general economic report. An accepted date hides
 * the dialog, then the herd valuation is read, the report is calculated from it, the page is
 * written and a window opens on it. An inner handler covers the report and an outer one the whole
 * run; the dialog closes whether or not the page was written.
 */
#include "economy/frmProyeccion.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/db/DbError.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/CajaFecha.h"
#include "economy/InformeEconomico.h"
#include "economy/PaginaEconomia.h"
#include "economy/ValoracionHato.h"
#include "economy/frmEconoWeb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace Dialogos;

frmProyeccion::frmProyeccion(db::Connection& c, QWidget* parent) : QDialog(parent), m_c(c)
{
    setWindowTitle(u"Fecha de proyección"_s);
    Label1 = new QLabel(u"Introduzca la fecha de proyección"_s, this);
    Label1->setAlignment(Qt::AlignCenter);
    dtpProyeccion = new CajaFecha(Reloj::Hoy(), this);
    cmdOK = new QPushButton(u"&Aceptar"_s, this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(u"&Cancelar"_s, this);

    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdOK);
    botones->addWidget(cmdCancel);
    auto* l = new QGridLayout(this);
    l->addWidget(Label1, 0, 0);
    l->addWidget(dtpProyeccion, 1, 0, Qt::AlignCenter);
    l->addLayout(botones, 2, 0);
    // 4410 x 2220 twips, grown where the font needs more.
    resize(sizeHint().expandedTo(QSize(294, 148)));

    connect(cmdOK, &QPushButton::clicked, this, &frmProyeccion::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmProyeccion::cmdOK_Click()
{
    const QDate fecha = dtpProyeccion->date();
    // Today itself passes: on 10 May, 10 May is accepted and 11 May refused. The dialog stays open
    // for another date.
    if (!fecha.isValid() || fecha > Reloj::Hoy()) {
        MsgBox(u"La fecha de proyección debe ser anterior a la fecha actual"_s, vbOKOnly | vbExclamation,
               u"Economía"_s);
        return;
    }
    // Hiding a dialog ends its exec() loop in Qt, but exec() returns only once this slot has
    // finished, so the dialog still exists for the work below.
    hide();
    AtraparErrores(u"cmdOK_Click"_s, u"frmProyeccion"_s, [&] {
        const QString ruta = PaginaEconomia::RutaEconomia();
        // The report's failure goes to the central handler under the report's
        // own name; a page that could not be written opens no window, never
        // the old page.
        const bool escrita = AtraparErrores(u"InformeEconomia"_s, u"frmEconomia"_s, [&] {
            const auto valoracion = ValoracionHato::Valoracion::LeerEnInforme(
                m_c, ValoracionHato::Valoracion::Lectura::Edad, u"ValorizaPorEdad"_s);
            const InformeEconomico::Informe inf =
                InformeEconomico::Calcular(m_c, InformeEconomico::Periodo::General(fecha), valoracion);
            QString error;
            // EscribirGeneral reports failure by its return value; throwing turns that into an
            // error the handler sees, which leaves escrita false.
            if (!PaginaEconomia::EscribirGeneral(inf, ruta, &error))
                throw db::Error(ControlErrores::Err::ErrorAccesoRuta, u"No se pudo escribir "_s + ruta + u": "_s + error);
        });
        if (escrita)
            frmEconoWeb::Abrir(parentWidget(), u"Economia"_s, ruta);
    });
    accept();
}

namespace ComandosEconomia {

void AbrirInformeGeneral(db::Connection& c, QWidget* parent)
{
    frmProyeccion dialogo(c, parent);
    dialogo.exec();
}

}  // namespace ComandosEconomia
