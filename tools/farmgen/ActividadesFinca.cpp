/*
 * Writes the economic activity of a generated farm and the four income and cost items that hang
 * from it. The random engine is seeded from the options and the rows go in a fixed order, so equal
 * options give equal guids and dates.
 */
#include "GeneradorFinca.h"

#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <QDateTime>
#include <QVariantList>

#include <random>

namespace farmgen {

namespace {

// Lays 32 hex digits out as a version 4 GUID. Digit 12 gives way to the 4, and digit 16 to one of
// 8, 9, A or B picked by the top two bits of b: a b starting with C gives 3, hence B.
QString guidDe(std::mt19937_64& rng)
{
    const quint64 a = rng(), b = rng();
    const QString h = QStringLiteral("%1%2").arg(a, 16, 16, QChar(u'0')).arg(b, 16, 16, QChar(u'0')).toUpper();
    static const char kVariante[] = "89AB";
    return u'{' + h.mid(0, 8) + u'-' + h.mid(8, 4) + QStringLiteral("-4") + h.mid(13, 3) + u'-'
        + QChar::fromLatin1(kVariante[b >> 62]) + h.mid(17, 3) + u'-' + h.mid(20, 12) + u'}';
}

}  // namespace

qint64 EscribirActividades(db::Connection& c, const Opciones& o)
{
    std::mt19937_64 rng(o.semilla ^ 0x41637469766964ULL);
    // Typed on the evening the history starts, as the other lists are.
    const QDateTime cuando(o.fin.addYears(-o.anios), QTime(20, 0), Qt::UTC);
    qint64 filas = 0;
    db::Statement actividad = c.prepare(QStringLiteral(
        "INSERT INTO ListaActividades (Activo, Descripcion, GuidListaActividadEconomia, Creado, Modificado) "
        "VALUES (-1, ?, ?, ?, ?)"));
    actividad.bindAll({QStringLiteral("Ovinos y caprinos"), guidDe(rng), cuando, cuando});
    actividad.run();
    ++filas;
    // Read before the items are inserted, as they would change the last row id.
    const qint64 id = c.lastInsertRowId();
    db::Statement rubro = c.prepare(QStringLiteral(
        "INSERT INTO ListaRubros (Descripcion, IDActividad, IDTipo, IDConcepto, GuidListaRubroEconomia, Creado, Modificado) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    struct Rubro {
        const char* nombre;
        int tipo, concepto;
    };
    const Rubro rubros[] = {{"Venta de lana", 1, kConceptoVentas},
                            {"Venta de animales de desecho", 1, kConceptoVentas},
                            {"Medicamentos", 2, kCostosVariables},
                            {"Arreglo de cercas", 2, kCostosFijos}};
    for (const auto& [nombre, tipo, concepto] : rubros) {
        rubro.bindAll({QString::fromUtf8(nombre), id, tipo, concepto, guidDe(rng), cuando, cuando});
        rubro.run();
        // Frees the statement to be bound and run again for the next item.
        rubro.reset();
        ++filas;
    }
    // Five: the activity and its four items.
    return filas;
}

}  // namespace farmgen
