#include "records/CambiosIdentificacion.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <QVariant>

namespace {

const QString kCambios = QStringLiteral("temp.IdentificacionCambios");
// Beyond this many animals the pass over all of them is as cheap.
constexpr qint64 kMaximoParcial = 10000;
constexpr int kDisparadores = 5;

// A number as the temporary key takes it (an odd value then only adds an
// animal to look at again).
const QString kAnota = QStringLiteral("INSERT OR IGNORE INTO IdentificacionCambios SELECT CAST(%1 AS INTEGER) WHERE %1 IS NOT NULL;");

const char* const kNombresDisparadores[kDisparadores] = {"AnimalNuevo", "Animal", "FilaNueva", "Fila", "FilaBorrada"};

QStringList vigilancia()
{
    const QString disparador = QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS IdentificacionCambios%1 %2 BEGIN %3 END");
    return {
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS IdentificacionCambios (id INTEGER PRIMARY KEY)"),
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS IdentificacionAlineada "
                       "(Anterior TEXT, Nueva TEXT, Alterna TEXT, Esquema INTEGER, Version INTEGER)"),
        disparador.arg(QLatin1String(kNombresDisparadores[0]), QStringLiteral("AFTER INSERT ON main.Animales"),
                       kAnota.arg(QStringLiteral("NEW.IDAnimal"))),
        // Values compare as stored: a change of case is a change of name.
        disparador.arg(QLatin1String(kNombresDisparadores[1]),
                       QStringLiteral("AFTER UPDATE OF IDAnimal, Nombre, NombreAlterno, NumAsoc ON main.Animales "
                                      "WHEN NEW.IDAnimal IS NOT OLD.IDAnimal OR NEW.Nombre IS NOT OLD.Nombre COLLATE BINARY "
                                      "OR NEW.NombreAlterno IS NOT OLD.NombreAlterno COLLATE BINARY "
                                      "OR NEW.NumAsoc IS NOT OLD.NumAsoc COLLATE BINARY"),
                       kAnota.arg(QStringLiteral("NEW.IDAnimal")) + kAnota.arg(QStringLiteral("OLD.IDAnimal"))),
        disparador.arg(QLatin1String(kNombresDisparadores[2]), QStringLiteral("AFTER INSERT ON main.Identificacion"),
                       kAnota.arg(QStringLiteral("NEW.IDAnimal"))),
        disparador.arg(QLatin1String(kNombresDisparadores[3]), QStringLiteral("AFTER UPDATE ON main.Identificacion"),
                       kAnota.arg(QStringLiteral("NEW.IDAnimal")) + kAnota.arg(QStringLiteral("OLD.IDAnimal"))),
        disparador.arg(QLatin1String(kNombresDisparadores[4]), QStringLiteral("AFTER DELETE ON main.Identificacion"),
                       kAnota.arg(QStringLiteral("OLD.IDAnimal"))),
    };
}

qint64 esquema(db::Connection& c)
{
    return c.scalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong();
}

// Moves when another connection commits to the file.
qint64 version(db::Connection& c)
{
    return c.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
}

}  // namespace

AlcanceAnimales CambiosIdentificacion::Pendientes(db::Connection& c, const Columnas& columnas)
{
    const qint64 vigilantes =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE (type = 'trigger' AND name LIKE 'IdentificacionCambios%') "
                                "OR (type = 'table' AND name IN ('IdentificacionCambios', 'IdentificacionAlineada'))"))
            .toLongLong();
    if (vigilantes != kDisparadores + 2) 
        return {};
    auto st = c.prepare(QStringLiteral("SELECT Anterior, Nueva, Alterna, Esquema, Version FROM temp.IdentificacionAlineada"));
    if (!st.next()) 
        return {};
    const QString anterior = st.text(0), nueva = st.text(1), alterna = st.text(2);
    const qint64 esquemaAntes = st.int64(3), versionAntes = st.int64(4);
    st = db::Statement();
    // The columns the last pass left filled in every row: both main ones,
    // and the names taken from the new one (and from its alternate).
    const bool mismasColumnas = columnas.nueva == nueva && (columnas.alterna.isEmpty() || columnas.alterna == alterna) &&
                                (columnas.anterior.isEmpty() || columnas.anterior == anterior || columnas.anterior == nueva);
    if (!mismasColumnas || esquema(c) != esquemaAntes || version(c) != versionAntes) 
        return {};
    const qint64 cambiados =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM temp.IdentificacionCambios LIMIT %1)").arg(kMaximoParcial + 1))
            .toLongLong();
    if (cambiados > kMaximoParcial)
        return {};
    return AlcanceAnimales::DeTabla(kCambios);
}

void CambiosIdentificacion::Alineada(db::Connection& c, const Columnas& columnas)
{
    try {
        for (const QString& sql : vigilancia())
            c.execute(sql);
        // The old state goes first: should the rest fail, it still holds.
        c.execute(QStringLiteral("DELETE FROM temp.IdentificacionAlineada"));
        c.execute(QStringLiteral("DELETE FROM temp.IdentificacionCambios"));
        c.execute(QStringLiteral("INSERT INTO temp.IdentificacionAlineada (Anterior, Nueva, Alterna, Esquema, Version) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {columnas.anterior, columnas.nueva, columnas.alterna, esquema(c), version(c)});
    } catch (const db::Error&) {
        // Either the old state still holds (nothing after it was written) or
        // it is gone and the next pass covers the whole farm.
    }
}

void CambiosIdentificacion::Olvidar(db::Connection& c)
{
    // The state goes first: while it stands, so do the triggers that keep it true.
    try {
        c.execute(QStringLiteral("DROP TABLE IF EXISTS temp.IdentificacionAlineada"));
        for (const char* nombre : kNombresDisparadores)
            c.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.IdentificacionCambios%1").arg(QLatin1String(nombre)));
        c.execute(QStringLiteral("DROP TABLE IF EXISTS temp.IdentificacionCambios"));
    } catch (const db::Error&) {
        // Whatever stays keeps noting what changes: only slower.
    }
}
