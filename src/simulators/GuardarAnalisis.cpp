/*
 * Stores a simulator page as an analysis and brings a stored analysis back into its page. Saving
 * has two halves joined by the pending type in m_sTipoAnalisis(): the click sets it and runs the
 * picker, and the picker's accept signal reads it back to choose which ids to read and store. Both
 * roads work on a PaginaModelo: the page is read into it, changed in memory and written back in
 * one go, and a recalculation runs only after that write.
 */
#include "simulators/GuardarAnalisis.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"
#include "drones/frmPotreroDron.h"
#include "simulators/ComandosSimulador.h"
#include "simulators/RecalculoSimulador.h"

#include <QApplication>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using AnalisisSimulador::Familia;

namespace GuardarAnalisis {

namespace {

// A page is given a few seconds: a slower one is reported, not filled.
constexpr int kEsperaPagina = 10000;

// A null document and an id the page lacks both give the empty text, so the caller needs no check
// of its own.
QString Valor(const HTMLDocumentPtr& pagina, const QString& id)
{
    const HTMLElementPtr e = pagina ? pagina->allItem(id) : nullptr;
    return e ? e->value() : QString();
}

// The reopening's own name, for the error trap.
QString ProcedimientoApertura(Familia f)
{
    switch (f) {
    case Familia::Nutricional: return u"AbrirAnalisisBromatologico"_s;
    case Familia::Mineral: return u"AbrirAnalisisMineral"_s;
    case Familia::CO2: return u"AbrirAnalisisCO2"_s;
    // Leaves the switch for the final return, so the function also has an answer for a value
    // outside the enum.
    case Familia::Aforo: break;
    }
    return u"AbrirAnalisisAforo"_s;
}

// Types are matched by their exact text, and the last branch of each family is its default, so an
// unknown type still opens a page. A CO2 type that matches none of the four names goes to
// mnuSimCapCO2_Click.
void MostrarPagina(Familia f, const QString& tipo)
{
    QWidget* principal = QApplication::activeWindow();
    using namespace ComandosSimulador;
    switch (f) {
    case Familia::Nutricional:
        // Only the grazing meat ration has a page of its own; every other
        // type, a downloaded stall-fed one included, opens on the milk page.
        tipo == u"BromatologicoCarnePastoreo"_s ? InformeCarnePastoreo(principal) : InformeLechePastoreo(principal);
        return;
    case Familia::Mineral:
        tipo == u"MineralGanadoCarne"_s ? InformeMineralesCarne(principal) : InformeMineralesLeche(principal);
        return;
    case Familia::CO2:
        if (tipo == u"CO2Arboles"_s)
            mnuSimCapCO2Arboles_Click(principal);
        else if (tipo == u"CO2Carne"_s)
            mnuSimCO2Carne_Click(principal);
        else if (tipo == u"CO2Leche"_s)
            mnuSimCO2Leche_Click(principal);
        else if (tipo == u"CO2DobleProposito"_s)
            mnuSimCO2Dobleproposito_Click(principal);
        else
            mnuSimCapCO2_Click(principal);
        return;
    case Familia::Aforo:
        tipo == u"AforoCargaCarne"_s ? InformeCapacidadCargaCarne(principal) : InformeCapacidadCargaLeche(principal);
        return;
    }
}

}  // namespace

QString& m_sTipoAnalisis()
{
    static QString s;
    return s;
}

bool MostrarVentanaPotreroAnalisis(const HTMLDocumentPtr& pagina, const QString& idBoton)
{
    const QString tipo = AnalisisSimulador::TipoDeBoton(idBoton);
    const std::optional<Familia> f = AnalisisSimulador::FamiliaDe(tipo);
    // Tested before the shared type is set, so a button that stores nothing leaves the pending
    // type as it was.
    if (!f)
        return false;
    m_sTipoAnalisis() = tipo;
    frmPotreroDron picker(QApplication::activeWindow());
    const auto guardado = AnalisisSimulador::Guardado(*f, Valor(pagina, u"hdnIdAnalisis"_s));
    const std::optional<qint32> potrero =
        guardado ? std::optional(guardado->second) : AnalisisSimulador::PotreroSinGuardar(*f);
    // -1 goes in when no paddock is known; the block below then clears both the selection and the
    // current item of the tree.
    picker.ConfigurarAnalisis(guardado ? guardado->first : Reloj::Hoy(), potrero.value_or(-1));
    if (!potrero) {
        // Nothing marked: the farmer picks the paddock.
        picker.Arbol()->clearSelection();
        picker.Arbol()->setCurrentItem(nullptr);
    }
    // Connected before exec(), which blocks until the dialog closes. The lambda holds its own copy
    // of the document handle, and the picker as context object ends the connection with the
    // dialog.
    QObject::connect(&picker, &frmPotreroDron::Aceptar, &picker,
                     [pagina](const QDate& fecha, qint32 potrero) { fPotreroDron_Aceptar(pagina, fecha, potrero); });
    picker.exec();
    // True says that the button was recognised, also when the picker was cancelled or the save
    // failed.
    return true;
}

bool fPotreroDron_Aceptar(const HTMLDocumentPtr& pagina, const QDate& fecha, qint32 idPotrero)
{
    const std::optional<Familia> f = AnalisisSimulador::FamiliaDe(m_sTipoAnalisis());
    if (!f || !pagina)
        return false;
    PaginaModelo m = RecalculoSimulador::LeerPagina(pagina, AnalisisSimulador::IdsDe(*f));
    const AnalisisSimulador::Desenlace d = AnalisisSimulador::Guardar(m, fecha, idPotrero, m_sTipoAnalisis());
    // Only a successful save reaches the page; after a failed one the page keeps what the user had
    // in it.
    if (d.guardado)
        RecalculoSimulador::EscribirPagina(pagina, m);
    if (!d.mensaje.isEmpty())
        Dialogos::MsgBox(d.mensaje, Dialogos::vbOKOnly);
    if (d.guardado)
        RecalculoSimulador::RecalcularArbol(pagina, QString(), QString());
    return d.guardado;
}

void AbrirAnalisis(Familia f, qint32 id)
{
    const std::optional<AnalisisSimulador::Apertura> a = AnalisisSimulador::Abrir(f, id);
    if (!a)
        return;
    MostrarPagina(f, a->tipo);
    // Must follow MostrarPagina, because the page to fill is found as the last one opened.
    WebBrowser* web = ComandosSimulador::UltimaPagina();
    if (!web || !web->esperarCarga(kEsperaPagina)) {
        ControlErrores::ManejoErrores(ControlErrores::Err::SinDatos,
                                      u"La página del análisis no terminó de cargar."_s, ProcedimientoApertura(f),
                                      u"basSimuladores"_s, 1);
        return;
    }
    const HTMLDocumentPtr pagina = web->Document();
    QStringList ids;
    for (const auto& [idElemento, texto] : a->textos)
        ids << idElemento;
    // The model takes writes only for ids it holds, so the ids to be filled are read first;
    // otherwise the escribir calls below would be dropped.
    PaginaModelo m = RecalculoSimulador::LeerPagina(pagina, ids);
    for (const auto& [idElemento, texto] : a->textos)
        m.escribir(idElemento, texto);
    RecalculoSimulador::EscribirPagina(pagina, m);
    if (a->recalcular)
        RecalculoSimulador::RecalcularArbol(pagina, QString(), QString());
}

}  // namespace GuardarAnalisis
