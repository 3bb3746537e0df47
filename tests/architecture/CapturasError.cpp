/*
 * Finds the catch blocks for db::Error that neither rethrow, call the error handler nor mention
 * the caught variable, and compares them with a list of catches allowed to stay silent.
 * silenciosas walks the tree and groups them by file; both public checks start from its map and
 * read the tree anew on each call. capturasSinAviso reports files with more silent catches than
 * listed, listaSobrante entries that list more than the file has, so when both come back empty the
 * listed counts match the code. The list is a parameter, which lets a test pass its own instead of
 * CapturasSilenciosasPrograma().
 */
#include "CapturasError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <map>

namespace arquitectura {

namespace {

// The silent catches of each file, in order.
std::map<QString, std::vector<CapturaSinAviso>> silenciosas(const QString& raiz)
{
    // Matches up to and including the opening brace of the body, with or without const and the
    // reference. Group 1 is the variable's name, empty when the catch does not name one; catches
    // of other types are not looked at.
    static const QRegularExpression captura(
        QStringLiteral(R"(catch\s*\(\s*(?:const\s+)?db::Error\s*&?\s*(\w*)\s*\)\s*\{)"));
    static const QRegularExpression avisa(QStringLiteral(R"(\bthrow\b|\bManejoErrores\b|\bAtraparErrores\b|\bAtrapar\s*\()"));
    std::map<QString, std::vector<CapturaSinAviso>> r;
    const QDir base(raiz);
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        // Relative to the root and with forward slashes, the form in which the list writes its
        // paths; the two are compared as exact text.
        const QString relativo = base.relativeFilePath(ruta);
        if (relativo == u"core/AtraparErrores.h")  // the trap itself
            continue;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = captura.globalMatch(texto); m.hasNext();) {
            const auto c = m.next();
            // Starts just after the opening brace at depth 1 and stops one past the brace that
            // brings it back to 0, so nested blocks stay part of the body.
            qsizetype i = c.capturedEnd(), profundidad = 1;
            while (i < texto.size() && profundidad > 0) {
                if (texto[i] == u'{')
                    ++profundidad;
                else if (texto[i] == u'}')
                    --profundidad;
                ++i;
            }
            // The closing brace is left out by the - 1. With the body starting at 10 and "throw;"
            // in it, the brace is at 16, i ends at 17 and the length is 17 - 1 - 10 = 6.
            const QString cuerpo = texto.mid(c.capturedEnd(), i - 1 - c.capturedEnd());
            const QString variable = c.captured(1);
            if (avisa.match(cuerpo).hasMatch())
                continue;
            // Any mention of the caught variable as a whole word counts as handing the failure on,
            // as in reportar(e). An unnamed catch skips this test, since an empty name would leave
            // a pattern of bare word boundaries. The name consists of word characters only, so it
            // needs no escaping.
            if (!variable.isEmpty()
                && QRegularExpression(QStringLiteral("\\b%1\\b").arg(variable)).match(cuerpo).hasMatch())
                continue;
            r[relativo].push_back({relativo, int(texto.left(c.capturedStart()).count(u'\n')) + 1,
                                   cuerpo.simplified().left(100)});
        }
    }
    return r;
}

}  // namespace

std::vector<CapturaSinAviso> capturasSinAviso(const QString& raiz, const std::vector<CapturaSilenciosa>& lista)
{
    std::vector<CapturaSinAviso> r;
    for (const auto& [archivo, capturas] : silenciosas(raiz)) {
        // A file that is not on the list is allowed none; several entries for one file add up.
        int permitidas = 0;
        for (const CapturaSilenciosa& l : lista)
            if (l.archivo == archivo)
                permitidas += l.cuantas;
        // Past the allowance all of the file's silent catches are returned, not just the surplus,
        // because a count cannot tell which of them is new. With 3 allowed and 4 found, all 4 are
        // shown.
        if (int(capturas.size()) > permitidas)
            r.insert(r.end(), capturas.begin(), capturas.end());
    }
    return r;
}

QStringList listaSobrante(const QString& raiz, const std::vector<CapturaSilenciosa>& lista)
{
    const auto halladas = silenciosas(raiz);
    QStringList r;
    for (const CapturaSilenciosa& l : lista) {
        const auto it = halladas.find(l.archivo);
        // A listed file with no silent catch left, or one that no longer exists, is not in the map
        // and counts as 0, so its entry is reported as stale.
        const int hay = it == halladas.end() ? 0 : int(it->second.size());
        if (hay < l.cuantas)
            r << QStringLiteral("%1: %2 en la lista, %3 en el código").arg(l.archivo).arg(l.cuantas).arg(hay);
    }
    return r;
}

const std::vector<CapturaSilenciosa>& CapturasSilenciosasPrograma()
{
    // Each row holds a path from the source root, the exact number of silent catches in that file
    // and the reason they may stay silent. Moving a file or adding or removing such a catch means
    // updating its row in the same change, since the tests fail on a count that is too low or too
    // high. The reason is for the reader; the checks here use only the path and the number.
    static const std::vector<CapturaSilenciosa> lista = {
        {QStringLiteral("animals/frmAnimalRejillas.cpp"), 1,
         QStringLiteral("a stay that cannot be deleted cancels its grid row's deletion, which the farmer sees; "
                        "nothing was deleted")},
        {QStringLiteral("animals/frmFactsIndicArbol.cpp"), 2,
         QStringLiteral("the template that cannot be opened is named in its own message; the farm's country only "
                        "narrows a search")},
        {QStringLiteral("capture/BusquedaChip.cpp"), 1,
         QStringLiteral("a chip whose free check cannot run is taken as free; the tag read stays in the box")},
        {QStringLiteral("capture/VentanaLector.cpp"), 1,
         QStringLiteral("a read the reader windows fail on ends unsaid; what it wrote stays and the window waits for "
                        "the next tag")},
        {QStringLiteral("capture/ConexionLector.cpp"), 1, QStringLiteral("an idle limit that cannot be read is the default")},
        {QStringLiteral("capture/MarcoCapturaGrid.cpp"), 1,
         QStringLiteral("a chip the chip step fails on is dropped; the farmer reads the tag again and the grid "
                        "keeps what was written")},
        {QStringLiteral("climate/frmCargaITH.cpp"), 1,
         QStringLiteral("the logger is answered \"x\" and sends the record again")},
        {QStringLiteral("core/FarmHandles.cpp"), 3,
         QStringLiteral("a checkpoint at close: the engine's own close copies the log all the same; unread change "
                        "counts make the windows that follow the farm read it again, whose own reads report; a farm "
                        "found damaged that refuses the read-only mark still has its gate refuse every write")},
        {QStringLiteral("entry/CGridCalorServicio.cpp"), 1, QStringLiteral("a look-up for a cell of a row already gone")},
        {QStringLiteral("records/CambiosIdentificacion.cpp"), 2,
         QStringLiteral("the watch of what changed is only a shortcut: one that cannot start or stop leaves the next "
                        "identification pass over the whole farm")},
        {QStringLiteral("entry/EventosEntrada.cpp"), 2, QStringLiteral("cells of a grid row already gone")},
        {QStringLiteral("farmfile/ActualizadorFinca.cpp"), 1,
         QStringLiteral("detaching the template before the close that drops it anyway")},
        {QStringLiteral("farmfile/PlantillaPrograma.cpp"), 1,
         QStringLiteral("-1 is the caller's \"unreadable\", which it reports")},
        {QStringLiteral("farmfile/basTransferenciaAnimal.cpp"), 2,
         QStringLiteral("the next opening's check removes the journal row; an unopened destination is said below")},
        {QStringLiteral("listings/pipeline/MarcasSql.cpp"), 1,
         QStringLiteral("MarcasDe answers null when Marcado cannot be defined, and its callers cut by a list instead")},
        {QStringLiteral("listings/pipeline/TablasListado.cpp"), 2,
         QStringLiteral("the listings' functions left undefined are defined by the next build; a statement that "
                        "needs one fails with the engine's words. A builder's source that cannot be read is the "
                        "builder's to report, as it reads it")},
        {QStringLiteral("listings/population/TrasladosPotrero.cpp"), 1,
         QStringLiteral("a read to warm the cache; the remake reports its own")},
        {QStringLiteral("settings/TiposIdentificacion.cpp"), 2,
         QStringLiteral("a refused name falls back to a unique one, one animal at a time")},
        {QStringLiteral("multifarm/ProcesoMultifinca.cpp"), 1,
         QStringLiteral("a comparison whose preparation fails ends without a word, as its run does; only building "
                        "the missing comparison table asks the handler")},
        {QStringLiteral("drones/CCarbono.cpp"), 1,
         QStringLiteral("a carbon row the database refuses answers false; the caller shows its own failure")},
        {QStringLiteral("drones/RegistroAnalisis.cpp"), 1,
         QStringLiteral("a write the database refuses answers false; the caller shows its own failure")},
        {QStringLiteral("shell/CopiasSeguridad.cpp"), 1,
         QStringLiteral("a page that cannot be read counts as damage, which the caller reports")},
        {QStringLiteral("shell/frmPrincipal.cpp"), 1,
         QStringLiteral("an animal count that cannot be read now is read again at the next window brought to the "
                        "front")},
        {QStringLiteral("simulators/AnalisisSimulador.cpp"), 1,
         QStringLiteral("a failed save is reported by the lines that follow")},
        {QStringLiteral("sync/EscritorDescarga.cpp"), 1, QStringLiteral("counted and reported in the download's summary")},
        {QStringLiteral("sync/SincronizadorTablas.cpp"), 1,
         QStringLiteral("an older farm file: the run's log says a newer program is needed")},
        {QStringLiteral("userlistings/CPersonalizado.cpp"), 1,
         QStringLiteral("no stamp: the listing is rebuilt instead of reused")},
    };
    return lista;
}

}  // namespace arquitectura
