/*
 * Brings a farm's MultifincaUltimo table up to the template's list of names. The template's rows
 * are read into memory first; then one transaction on the farm creates the table if needed and
 * inserts the rows whose names it lacks. The second overload only opens the template file and
 * hands it to the first.
 */
#include "multifarm/MultifincaUltimo.h"

#include "core/AppPaths.h"
#include "core/EscritorTabla.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include <QSet>
#include <QVariantList>

#include <vector>

using namespace Qt::StringLiterals;

namespace MultifincaUltimo {

namespace {

const QString kTabla = u"MultifincaUltimo"_s;

}  // namespace

int Completar(const std::shared_ptr<db::Connection>& finca, db::Connection& plantilla)
{
    const bool existe = finca->hasTable(kTabla);
    // Only the number of rows is checked: 1417 or more returns at once without comparing names,
    // while 1416 goes on to the merge.
    if (existe && finca->scalar(u"SELECT count(*) FROM MultifincaUltimo"_s).toLongLong() >= kMinimoNombres)
        return 0;

    const QString definicion =
        plantilla.scalar(u"SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"_s, {kTabla}).toString();
    if (definicion.isEmpty())
        throw db::Error(db::err::kEngine, u"La plantilla no tiene la tabla MultifincaUltimo."_s);
    std::vector<QVariantList> filas;
    {
        db::Statement st = plantilla.prepare(
            u"SELECT NomCampo, Valor, Sumatoria, Orden, Descripcion FROM MultifincaUltimo ORDER BY rowid"_s);
        while (st.next())
            filas.push_back({st.value(0), st.value(1), st.value(2), st.value(3), st.value(4)});
    }

    db::Transaction t(finca);
    QSet<QString> presentes;
    if (existe) {
        db::Statement st = finca->prepare(u"SELECT NomCampo FROM MultifincaUltimo"_s);
        while (st.next())
            presentes.insert(st.text(0));
    } else {
        // The stored CREATE TABLE text is run as it stands, so the new table has the same columns
        // as the template's.
        finca->executeScript(definicion);
    }
    EscritorTabla::Insercion insercion(*finca, kTabla,
                                       {u"NomCampo"_s, u"Valor"_s, u"Sumatoria"_s, u"Orden"_s, u"Descripcion"_s});
    int agregadas = 0;
    for (QVariantList& fila : filas) {
        if (presentes.contains(fila[0].toString()))
            continue;
        // A copied table keeps the template's values; a list brought up to
        // date gets its new names empty.
        if (existe) {
            fila[1] = QString();
            fila[2] = QVariant();
        }
        // Recording the name at once keeps a name repeated in the template from being inserted
        // twice; its first row wins.
        presentes.insert(fila[0].toString());
        insercion.Insertar(fila);
        ++agregadas;
    }
    t.commit();
    return agregadas;
}

// The template is opened read-only, so completing a farm cannot alter the file that others are
// completed from.
int Completar(const std::shared_ptr<db::Connection>& finca)
{
    db::OpenOptions lectura;
    lectura.access = db::Access::ReadOnly;
    auto plantilla = db::Connection::open(AppPaths::templateFarmFile(), FarmHandles::farmKey(), lectura);
    const int n = Completar(finca, *plantilla);
    plantilla->close();
    return n;
}

}  // namespace MultifincaUltimo
