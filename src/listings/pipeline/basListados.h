#pragma once

#include "listings/pages/LibroListado.h"
#include "listings/pipeline/EstadoListado.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace db {
class Connection;
}

// The road of every coded listing: period, source rows into Personalizado,
// selection, totals, and the page in a new listing window (or a chart).
// Dialogs and windows come through IVentanasListado, so the whole road runs
// in tests without a screen; writers of the listing families register here.
namespace basListados::inline camino {

// What the road asks of the screen.
class IVentanasListado {
public:
    virtual ~IVentanasListado() = default;
    // frmPeriodoProyeccion, modal: stores the period and sets bVerFiltro,
    // sTituloListado and bUsarExcel on accept, bListadoCancelado on cancel.
    virtual void PeriodoProyeccion(EstadoListado& e) = 0;
    // The accounting period dialog of codes 85 and 88.
    virtual void PeriodoContable(EstadoListado& e) = 0;
    // The paddock filter of codes 96, 102-104: the chosen paddocks as
    // "'3', '7'" (empty: none chosen).
    virtual QString FiltroPotreros(EstadoListado& e) = 0;
    // The criteria wizard acting as the listing's filter (bVerFiltro): it
    // stores the criteria, selects and filters Personalizado itself.
    virtual void AsistenteCriterios(EstadoListado& e) = 0;
    // A new listing window into fListadoActual (not shown yet).
    virtual void NuevaVentana(EstadoListado& e) = 0;
    virtual void Titulo(EstadoListado& e, const QString& titulo) = 0;
    virtual void MostrarVentana(EstadoListado& e) = 0;
    // frmParametrosMuestreo, modal: the four sampling texts into
    // datosMuestreo, the period and bVerFiltro; bListadoCancelado on cancel.
    // Accepted, it stays loaded and hidden until DescargarParametrosMuestreo:
    // a run cancelled in the criteria wizard shows it again as it was left.
    virtual void ParametrosMuestreo(EstadoListado& e) = 0;
    virtual void DescargarParametrosMuestreo() {}
    // frmIncluidos, modal: the present animal of Incluidos whose history is
    // wanted into IDAnimalHistorial, or bListadoCancelado.
    virtual void ElegirAnimal(EstadoListado& e) = 0;
    // The custom listing's window offers "Enviar a grupo".
    virtual void MostrarEnviarAGrupo(EstadoListado& e) = 0;
    // Opens a written workbook with the program the system gives it.
    virtual void AbrirLibro(const QString& ruta) = 0;
    // The chart of a chart code (49, 50, 51, 53, 70, 75).
    virtual bool Grafico(int codigo) = 0;
    virtual void Espera(bool activa) = 0;
    // The labours filter of code 25: the chosen paddocks and labours, each
    // as "'3', '7'" (empty: none chosen); bListadoCancelado on cancel.
    virtual QPair<QString, QString> FiltroLabores(EstadoListado& e)
    {
        e.bListadoCancelado = true;
        return {};
    }
};

// The dialogs in use; tests install scripted ones. Null: no screen (every
// dialog is cancelled).
void instalarVentanas(IVentanasListado* v);
IVentanasListado* ventanas();

// A page writer of one or more listing codes: writes the page into
// RutaInforme() and answers whether it did (after telling the user why not).
using Escritor = std::function<bool(int codigo)>;
void RegistrarEscritor(int codigo, Escritor escritor);
// A writer whose page is the frame's (EscribirListado into the listing's
// page): the run leaves the totals to the frame, which reads Personalizado
// once for both.
void RegistrarEscritorConTotales(int codigo, Escritor escritor);
bool TieneEscritor(int codigo);
// Whether the code's writer was registered with the totals.
bool TotalesEnSuPagina(int codigo);
void QuitarEscritores();  // tests

// The caption of a listing window by code; empty for codes without one.
QString TituloListado(int codigo);

// The present animals of Incluidos, each once, by name: (IDAnimal, Nombre).
QList<QPair<qint32, QString>> AnimalesIncluidos(db::Connection& c);

// Keeps in Personalizado the rows of the chosen paddocks ("'5', '12'"),
// and those without a paddock; an empty list keeps every row. A failure is
// reported: going on keeps every row for the listing, false (leaving)
// stops the run.
bool FiltrarLabores(const std::shared_ptr<db::Connection>& c, const QString& potreros);

// Sets of codes of the road.
bool SinDialogoPeriodo(int codigo);
bool SinSeleccion(int codigo);
bool SinTotales(int codigo);
bool EsGrafico(int codigo);

// Result of a run, for callers and tests.
enum class Fin { Mostrado, Cancelado, Grafico, SinPagina, Fallo, Libro };

// The entry of every coded listing (PasosListados).
Fin PasosListados(int codigo);

// The entry with the criteria already in Filtro (GenerarListadoDirecto):
// no period dialog; a cancelled wizard still shows the listing.
Fin GenerarListadoDirecto(int codigo, bool verFiltro, bool mostrarAsistente);

// The sample-taking listing (code 64), with its own entry: the sampling
// data and date first, then the road of every listing (ListaTomaMuestras).
Fin ListaTomaMuestras();
// Its page, through the writer of code 64, captioned "Toma de muestras".
bool GenerarListadoTomaMuestra();

// The last step (GenerarListado): the writer of the code, then the caption.
// The custom listing (35) gets a window of its own with "Enviar a grupo",
// or goes to the workbook RutaLibroExcelDestino() when bExportarExcel.
enum class Salida { Ventana, SinVentana, Fallo };
Salida GenerarListado(int codigo);

// Personalizado's rows, grouped and ordered as the custom listing's, under
// the farm's heading and `titulo` (the custom listing's when empty), then
// `tablas`, into the workbook RutaLibroExcelDestino(), which is then opened.
// False after a failure, told to the user: with `alManejador` through the
// central handler under "ExcelPersonalizado" (the custom listing's export),
// else in a box of its own.
bool EscribirLibroListado(const QStringList& grupos, const QStringList& orden, const QString& titulo = {},
                          const QList<TablaLibro>& tablas = {}, bool alManejador = false);

}  // namespace basListados::camino
