#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QObject;

namespace basListados::inline camino {

// The state of the listing run under way: one value each for the whole
// program, set and read on the window thread. The period dialog, the
// pipeline, the dispatcher and the criteria wizard talk through it.
struct EstadoListado {
    int iCodigoListado = 0;
    bool bListadoCancelado = false;
    bool bVerFiltro = false;          // never reset by the pipeline
    bool bGenerandoListado = false;
    bool bUsarExcel = false;
    bool bExportarExcel = false;
    bool bListadoAnova = false;
    // The period dialog offers its Excel box, unticked (the ANOVA listing's
    // run only); its other users find it hidden.
    bool bOfrecerExcel = false;
    bool bInvertirSeleccion = false;  // the criteria wizard's box: keep the animals that fail
    // The run left the totals to its page: the frame fills them from the
    // rows it reads for the page (see RegistrarEscritorConTotales).
    bool bTotalesEnPagina = false;
    QString sTituloListado;
    qint32 IDAnimalHistorial = 0;
    QObject* fListadoActual = nullptr;  // the listing window of the run (frmListado)
    // The sampling data of the sample-taking listing (type, test, who took
    // the samples, destination), for its writer.
    QStringList datosMuestreo;
    // The custom listing's grouping and ordering columns, for the workbook.
    QStringList gruposExcel;
    QStringList ordenExcel;
    // The ANOVA wizard's choices: the grouping and the response column.
    QString strColumnaAgrupamiento;
    QString strColumnaResultado;
    // The alternate identification column of the listings: set by the
    // accounting period dialog and kept for the runs that follow.
    bool MostrarIdentAlterna = false;
};

// The program's one run state.
EstadoListado& estadoListado();

}  // namespace basListados::camino
