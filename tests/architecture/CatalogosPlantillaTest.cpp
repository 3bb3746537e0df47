// Every table of the farm file is either the farmer's (a window, an owner or
// an import writes it) or the template's (its rows come with the farm file).
// A table with neither is a catalogue a new farm shows empty: a window lists
// nothing and refuses every value.

#include "ReglasPrograma.h"
#include "VerificadorArquitectura.h"

#include "core/FarmHandles.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "core/db/Statement.h"

#include "sync/ReglasDescarga.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using namespace arquitectura;

// Files that copy or level every table of a file: they write a table only
// because it exists, so they make no table the farmer's.
bool copiaTodas(const QString& archivo)
{
    return archivo.startsWith(u"farmfile/ActualizadorFinca"_s) || archivo.startsWith(u"farmfile/basTransferenciaAnimal"_s)
           || archivo.startsWith(u"farmfile/basTransferenciaHistoria"_s);
}

// Tables written only under a name the program computes (the grids bound
// through the owner-backed grid source, the generic writers of
// ReglasPrograma), with the window or class that fills them.
const QMap<QString, QString>& escritoresPorNombre()
{
    static const QMap<QString, QString> m = {
        {u"medicionultrasonido"_s, u"animals/SaludAnimal"_s},
        {u"fertilidad"_s, u"animals/SaludAnimal"_s},
        {u"controlmastitis"_s, u"entry/DisenosEntrada (the entry window's grid)"_s},
        {u"gravilodispositivo"_s, u"entry/DisenosEntrada (the entry window's grid)"_s},
        {u"graviloimei"_s, u"entry/DisenosEntrada (the entry window's grid)"_s},
        {u"programaciontoros"_s, u"entry/DisenosEntrada (the entry window's grid)"_s},
        {u"labores"_s, u"paddocks/RejillasPotrero (the paddock detail's grid)"_s},
        {u"anno"_s, u"settings/ParametrosRegistro (the year letters' grid)"_s},
        {u"prefijo"_s, u"settings/frmParametrosIdentificaciones (the prefixes' grid)"_s},
        {u"parampreventiva"_s, u"settings/ParametrosPreventiva (the preventive plan's grid)"_s},
        {u"potreropoligono"_s, u"paddocks/basPoligonoPotrero"_s},
        {u"asacro"_s, u"farmfile/basTransferenciaHistoria (an animal's rows from another farm)"_s},
        {u"animalacc"_s, u"farmfile/basTransferenciaHistoria (an animal's rows from another farm)"_s},
        {u"animalepd"_s, u"farmfile/basTransferenciaHistoria (an animal's rows from another farm)"_s},
    };
    return m;
}

// Farmer's tables that no window writes yet: a known gap, not a catalogue
// the template could fill.
const QMap<QString, QString>& sinEscritorTodavia()
{
    static const QMap<QString, QString> m = {};
    return m;
}

// Tables of the farm file that no part of the program reads or writes: they
// stay for the files of other programs that share the format.
const QStringList& sinUso()
{
    static const QStringList l = {u"PlantillaIntervalosFiltro"_s, u"TempInventarioSemen"_s};
    return l;
}

TEST(CatalogosPlantilla, CadaTablaTieneEscritorOFilasEnLaPlantilla)
{
    const QString plantilla = QDir(testenv::shareDir()).filePath(u"pFinca.bkp"_s);
    ASSERT_TRUE(QFileInfo::exists(plantilla)) << plantilla.toStdString();
    // Other tests copy the template while this one runs: nothing beside it.
    db::OpenOptions soloMirar;
    soloMirar.immutable = true;
    auto c = db::Connection::open(plantilla, FarmHandles::farmKey(), soloMirar);

    // Who writes each table: the writes the checker finds in the sources,
    // the owners and work tables the rules name.
    QMap<QString, QString> escritor;
    const VerificadorArquitectura v(QStringLiteral(VESKAROL_SOURCE_DIR), ReglasPrograma());
    for (const Escritura& e : v.escrituras())
        if (e.tabla != u"*"_s && !copiaTodas(e.archivo))
            escritor.insert(e.tabla.toLower(), e.archivo);
    const Reglas reglas = ReglasPrograma();
    for (const auto* lista : {&reglas.duenos, &reglas.tablasDeTrabajo})
        for (const Permiso& p : *lista)
            if (p.tabla != u"*"_s && !escritor.contains(p.tabla.toLower()))
                escritor.insert(p.tabla.toLower(), p.archivos.join(u", "_s));
    // The synchronisation download writes every table of its dispatch.
    for (int indice : ReglasDescarga::Despacho())
        if (const QString t = basSincronizador::TablaLocal(indice); !t.isEmpty() && !escritor.contains(t.toLower()))
            escritor.insert(t.toLower(), u"sync/ReglasDescarga ("_s + ReglasDescarga::Escritor(indice) + u')');
    for (auto it = escritoresPorNombre().begin(); it != escritoresPorNombre().end(); ++it) {
        // The writer named is a file of the program.
        const QString archivo = it.value().section(u' ', 0, 0);
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(VESKAROL_SOURCE_DIR "/") + archivo + u".cpp"_s)) << archivo.toStdString();
        if (!escritor.contains(it.key()))
            escritor.insert(it.key(), it.value());
    }

    QStringList tablas;
    {
        auto st = c->prepare(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                             "ORDER BY name"_s);
        while (st.next())
            tablas << st.value(0).toString();
    }
    ASSERT_GT(tablas.size(), 100);

    QStringList sinNada;
    int conFilas = 0;
    for (const QString& t : tablas) {
        if (db::isInternalTable(t) || escritor.contains(t.toLower()) || sinUso().contains(t)
            || sinEscritorTodavia().contains(t))
            continue;
        if (!c->scalar(u"SELECT 1 FROM %1 LIMIT 1"_s.arg(db::quoteIdentifier(t))).isNull()) {
            ++conFilas;
            continue;
        }
        sinNada << t;
    }
    EXPECT_TRUE(sinNada.isEmpty()) << "Tablas que nada escribe y que la plantilla deja vacías:\n"
                                   << sinNada.join(u'\n').toStdString();
    // A gap closed takes its row with it.
    for (auto it = sinEscritorTodavia().begin(); it != sinEscritorTodavia().end(); ++it)
        EXPECT_FALSE(escritor.contains(it.key().toLower())) << it.key().toStdString() << " ya tiene escritor";

    // A table said to be unused is named by no source file.
    QDirIterator fuentes(QStringLiteral(VESKAROL_SOURCE_DIR), {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (fuentes.hasNext()) {
        QFile f(fuentes.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QString texto = QString::fromUtf8(f.readAll());
        for (const QString& t : sinUso())
            EXPECT_FALSE(texto.contains(QRegularExpression(u"\\b"_s + t + u"\\b"_s)))
                << t.toStdString() << " en " << f.fileName().toStdString();
    }

    // The economy's concepts and the labour units are such catalogues.
    EXPECT_GT(conFilas, 5);
    EXPECT_FALSE(escritor.contains(u"listaconceptos"_s));
    EXPECT_FALSE(escritor.contains(u"listaunidad"_s));
}

}  // namespace
