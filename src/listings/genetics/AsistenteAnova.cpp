/*
 * Drives the ANOVA wizard from candidate columns to finished listing. Cargar fills two tick lists
 * from database views, Siguiente and Anterior move `paso` between 0 and 2, and the ticks and name
 * stay in EleccionAnova, the only state the steps share. TerminarAsistenteAnova calls
 * GenerarListadoAnova first, which rebuilds the work tables and puts the two chosen columns in the
 * run state, where listing 69 reads them for its analysis. A refusal or failure at any stage
 * returns false and skips what follows.
 */
#include "listings/genetics/AsistenteAnova.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/custom/ComposicionPersonalizado.h"
#include "listings/genetics/PaginasGeneticas.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/basListados.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace basListados::inline genetica {

namespace {

// A message with its OK button alone.
void avisar(const QString& titulo, const QString& texto, int icono) { Dialogos::MsgBox(texto, icono, titulo); }

int marcadas(const QList<EntradaMarcada>& lista)
{
    return int(std::count_if(lista.begin(), lista.end(), [](const EntradaMarcada& e) { return e.marcada; }));
}

// Several ticks are no error here: the earliest in list order wins. That matters for the response
// list, since finishing at step 1 never passes through the single-tick check in Siguiente.
QString primera(const QList<EntradaMarcada>& lista)
{
    for (const EntradaMarcada& e : lista)
        if (e.marcada)
            return e.nombre;
    return {};
}

QList<EntradaMarcada> entradas(const QStringList& nombres)
{
    QList<EntradaMarcada> r;
    for (const QString& n : nombres)
        r.append({n, false});
    return r;
}

}  // namespace

QStringList CandidatosAnova(const QString& vista)
{
    QStringList r;
    // Without a connection or the view, the list stays empty and the wizard simply has nothing to
    // tick.
    AtraparErrores(u"Form_Load"_s, u"frmListadosAnova"_s, [&] {
        auto c = basFunciones::ConexionFinca();
        if (!c || !c->hasView(vista))
            return;
        // One candidate per column of the view.
        db::Statement st = c->prepare(u"SELECT * FROM %1 LIMIT 0"_s.arg(vista));
        for (int i = 0; i < st.columnCount(); ++i)
            if (!r.contains(st.columnName(i)))
                r << st.columnName(i);
    });
    QStringList ordenada;
    for (const QString& n : std::as_const(r))
        InsertarOrdenado(ordenada, n);
    return ordenada;
}

void EleccionAnova::Cargar()
{
    paso = 0;
    guardar = false;
    nombre.clear();
    agrupamiento = entradas(CandidatosAnova(kVistaAgrupamiento));
    resultado = entradas(CandidatosAnova(kVistaResultado));
}

// Only the current step's list is checked, and exactly one tick passes: at step 0, no tick shows
// kNingunAgrupamiento and three show kSoloUnAgrupamiento. Step 2 is the last, so it returns false
// without a message.
bool EleccionAnova::Siguiente()
{
    if (paso >= 2)
        return false;
    const QList<EntradaMarcada>& lista = paso == 0 ? agrupamiento : resultado;
    const int n = marcadas(lista);
    if (n != 1) {
        const QString texto = n > 1 ? (paso == 0 ? kSoloUnAgrupamiento : kSoloUnResultado)
                                    : (paso == 0 ? kNingunAgrupamiento : kNingunResultado);
        avisar(kTituloOpcionInvalida, texto, Dialogos::vbInformation);
        return false;
    }
    ++paso;
    return true;
}

void EleccionAnova::Anterior()
{
    if (paso > 0)
        --paso;
}

QString EleccionAnova::Agrupamiento() const { return primera(agrupamiento); }
QString EleccionAnova::Resultado() const { return primera(resultado); }

bool GenerarListadoAnova(const EleccionAnova& e)
{
    // The old work tables go at every attempt, before the checks.
    if (!AtraparErrores(u"GenerarPersonalizadoAlmacenado"_s, u"frmListadosAnova"_s, [] {
            auto c = basFunciones::ConexionFinca();
            for (const QString& tabla : {u"Personalizado"_s, u"PersonalizadoTemp"_s}) {
                // Reads end before the drop, because a statement still open on a table can block
                // its removal.
                TerminarLecturas(*c, tabla);
                db::dropWorkTable(*c, tabla);
                db::forgetSchemaObject(*c, tabla);
            }
        }, 4))
        return false;
    // Step 0 is refused even if both lists carry ticks; the name below is required only at step 2.
    if (e.paso == 0) {
        avisar(u"Seleccionar datos"_s, kSeleccionarDatos, Dialogos::vbExclamation);
        return false;
    }
    if (e.guardar && e.paso == 2 && e.nombre.isEmpty()) {
        avisar(u"Debe indicar un nombre"_s, u"Indique un nombre para \r\nalmacenar el listado"_s, Dialogos::vbExclamation);
        return false;
    }
    const QString g = e.Agrupamiento(), r = e.Resultado();
    // The response is tested before the grouping, so with both missing only the response message
    // appears.
    if (r.isEmpty()) {
        avisar(kTituloOpcionInvalida, kTerminarSinResultado, Dialogos::vbInformation);
        return false;
    }
    if (g.isEmpty()) {
        avisar(kTituloOpcionInvalida, kNingunAgrupamiento, Dialogos::vbInformation);
        return false;
    }
    // Nombre leads, and a repeated choice is added once: grouping and response both "Raza" give
    // Nombre, Raza.
    QStringList columnas{u"Nombre"_s};
    for (const QString& col : {g, r})
        if (!columnas.contains(col))
            columnas << col;
    QString nombreGuardar, textoGuardar;
    if (e.guardar && e.paso == 2) {
        nombreGuardar = e.nombre;
        // Both names go in with one arg call, so a percent sign in the first is not taken for a
        // placeholder; %1 fills the select list and the GROUP BY alike.
        textoGuardar = u"SELECT [Animal], [Nombre], [%1], [%2] FROM PersonalizadoTemp GROUP BY [%1];"_s.arg(g, r);
    }
    if (!ConstruirListadoPersonalizado(columnas, u"frmListadosAnova"_s, nombreGuardar, textoGuardar))
        return false;
    EstadoListado& estado = estadoListado();
    // Set only after a successful build, so a failed one leaves the previous choice in the run
    // state.
    estado.strColumnaAgrupamiento = g;
    estado.strColumnaResultado = r;
    return true;
}

bool TerminarAsistenteAnova(const EleccionAnova& e)
{
    if (!GenerarListadoAnova(e))
        return false;
    EstadoListado& estado = estadoListado();
    estado.iCodigoListado = 69;
    estado.bListadoCancelado = false;
    // The window is created before the run but shown only after the listing and any workbook
    // succeed; with no window interface the run goes on without one.
    if (IVentanasListado* v = ventanas())
        v->NuevaVentana(estado);
    if (GenerarListado(69) != Salida::Ventana)
        return false;
    // The workbook chosen before the wizard gets the listing as well.
    if (estado.bExportarExcel) {
        // The tables come from ANOVA, which listing 69 has just filled, so this must follow
        // GenerarListado.
        QList<TablaLibro> tablas;
        if (!AtraparErrores(u"TerminarAsistenteAnova"_s, u"frmListadosAnova"_s,
                            [&] { tablas = TablasAnova(*basFunciones::ConexionFinca()); }))
            return false;
        if (!EscribirLibroListado({}, {}, kTituloLibroAnova, tablas))
            return false;
    }
    if (IVentanasListado* v = ventanas())
        v->MostrarVentana(estado);
    Dialogos::Mensaje m;
    m.titulo = u"Veskarol"_s;
    m.texto = kListadoGenerado;
    m.botones = Dialogos::vbOKOnly;
    Dialogos::servicio().MsgBox(m);
    return true;
}

}  // namespace basListados::genetica
