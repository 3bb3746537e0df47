// The updater over a generated farm made older by hand: what the template has
// reaches the file, nothing of the farm's is lost, a failed step leaves the
// file as it was.
#include "GeneradorFinca.h"

#include "farmfile/ActualizadorFinca.h"
#include "farmfile/ReporteActualizacion.h"
#include "support/FincaPrueba.h"
#include "core/QtPrinters.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>

#include <map>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using fincaprueba::abrir;

// The run itself writes to these tables, or SQLite does, so their content may differ before and
// after a run that lost nothing. volcar leaves them out, and the tests that care about them query
// them directly.
const QStringList kTablasDeLaCorrida = {"ReporteActualizador", "EliminadosActualizador", "RegistroEliminado",
                                        "DatosCentralizacion", "VeskObjetos", "ParametrosVarios", "sqlite_sequence"};

// sqlite_sequence comes back here too, since SQLite lists it in sqlite_master as an ordinary table
// once an AUTOINCREMENT table exists. Views and indexes do not.
QStringList tablas(db::Connection& c)
{
    QStringList r;
    auto st = c.prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (st.next())
        r << st.value(0).toString();
    return r;
}

// Each table's rows as sorted text lines over the given columns.
using Volcado = std::map<QString, std::pair<QStringList, QStringList>>;  // table -> (columns, rows)

// Reads the file through a connection of its own that goes away on return, so a dump can be taken
// between runs without holding the farm. Rows stay in the order the SELECT gave them; compartidas
// and compartidasDesde do the sorting. Comparing two dumps with == therefore also compares column
// order and row order, which suits a file expected to be untouched or copied.
Volcado volcar(const QString& ruta)
{
    auto c = abrir(ruta);
    Volcado v;
    for (const QString& t : tablas(*c)) {
        if (kTablasDeLaCorrida.contains(t))
            continue;
        QStringList cols = c->columnNames(t);
        QStringList quoted;
        // Names are quoted one by one so that a column or table named like an SQL keyword still
        // reads.
        for (const QString& col : cols)
            quoted << db::quoteIdentifier(col);
        auto st = c->prepare(QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(','), db::quoteIdentifier(t)));
        QStringList filas;
        while (st.next()) {
            QStringList f;
            // Null gets a mark of its own because toString() would turn it into an empty text, and
            // a Null replaced by '' would then go unnoticed.
            for (int i = 0; i < cols.size(); ++i)
                f << (st.value(i).isNull() ? QStringLiteral("<nulo>") : st.value(i).toString());
            filas << f.join('|');
        }
        v[t] = {cols, filas};
    }
    return v;
}

// The rows of `t` over the columns both dumps share, sorted.
QStringList compartidas(const Volcado& a, const Volcado& b, const QString& t)
{
    // Walks a's rows and a's column order; b only decides which columns take part.
    // compartidasDesde is the counterpart that walks b's rows, and the two results are meant to be
    // compared with each other.
    const auto& [ca, fa] = a.at(t);
    const auto& cb = b.at(t).first;
    // Positions within a's rows of the columns b also has. With a = (Condicion, Fecha, Notas) and
    // b = (Fecha, Condicion), idx is 0, 1 and Notas is left out.
    QList<int> idx;
    for (int i = 0; i < ca.size(); ++i)
        if (cb.contains(ca[i]))
            idx << i;
    QStringList r;
    for (const QString& f : fa) {
        const QStringList partes = f.split('|');
        QStringList s;
        for (int i : idx)
            s << partes.value(i);
        r << s.join('|');
    }
    // Sorted because a table that was rebuilt may return the same rows in another order, which is
    // not a loss.
    r.sort();
    return r;
}

QStringList compartidasDesde(const Volcado& a, const Volcado& b, const QString& t)
{
    // b's rows over a's columns.
    const auto& ca = a.at(t).first;
    // The loop below runs over a's columns but stores b's positions, so the values come out in a's
    // order. With a = (Condicion, Fecha) and b = (Fecha, Condicion), idx is 1, 0 and the lines
    // match those of compartidas.
    const auto& [cb, fb] = b.at(t);
    QList<int> idx;
    for (const QString& col : ca)
        if (cb.contains(col))
            idx << cb.indexOf(col);
    QStringList r;
    for (const QString& f : fb) {
        const QStringList partes = f.split('|');
        QStringList s;
        for (int i : idx)
            s << partes.value(i);
        r << s.join('|');
    }
    r.sort();
    return r;
}

// Hashes the raw bytes of the file, a stricter test than volcar: even a change of user_version or
// of a page that holds no row shows. Use it where the run must not have written at all.
QByteArray huella(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// What a test needs to know of the farm that fincaAntigua prepared: the file, the animal given a
// second entry row, and the key of that extra row, which the updater is expected to delete.
struct Escenario {
    QString ruta;
    qint64 animalDuplicado = 0;
    qint64 idEntradaVieja = 0;
};

// A generated farm made as an earlier build left it.
Escenario fincaAntigua()
{
    // An EXPECT and not an ASSERT, because the ASSERT macros return without a value and this
    // function returns an Escenario.
    QString error;
    EXPECT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    // The farm is generated once per process and copied for each scenario. The fixed seed and size
    // keep the data the same between runs, and a test that alters its copy does not reach the
    // others.
    static QString generada;
    if (generada.isEmpty()) {
        generada = testenv::newTempDir() + QStringLiteral("/generada.fin");
        farmgen::Opciones o;
        o.animales = 1000;
        o.semilla = 7;
        farmgen::Generar(AppPaths::templateFarmFile(), generada, o);
    }
    Escenario e;
    e.ruta = testenv::newTempDir() + QStringLiteral("/antigua.fin");
    EXPECT_TRUE(QFile::copy(generada, e.ruta));
    // QFile::copy carries the source's permissions over, so the owner's write permission is set
    // before the script below changes the copy.
    QFile::setPermissions(e.ruta, QFile::ReadOwner | QFile::WriteOwner);
    auto c = abrir(e.ruta);
    // Rebuilding Pesajes by hand leaves it without GuidPesaje, Creado and Modificado and gives it
    // a Notas text such as 'nota 12', which must survive the update. Dropping the original table
    // also drops its indexes, so the run has those to create again.
    c->executeScript(
        "PRAGMA user_version = 0;"
        "DROP VIEW sb_UltimoPesaje; DROP TABLE LimousinTipoServicio;"
        "CREATE TABLE PesajesV (Condicion REAL, Fecha DATETIME, IDAnimal INTEGER, Peso REAL, Notas TEXT);"
        "INSERT INTO PesajesV SELECT Condicion, Fecha, IDAnimal, Peso, 'nota ' || rowid FROM Pesajes;"
        "DROP TABLE Pesajes; ALTER TABLE PesajesV RENAME TO Pesajes;"
        "DROP INDEX IF EXISTS ix_EntradaAnimales_IDAnimal;"
        // An index the template now words otherwise, on a table kept as it is.
        "DROP INDEX ix_Partos_Fecha; CREATE INDEX ix_Partos_Fecha ON Partos (IDAnimal);"
        "CREATE TABLE _bkpPartos (x INTEGER);");
    // Potreros.Activo without its default.
    QString sql = c->scalar("SELECT sql FROM sqlite_master WHERE name = 'Potreros'").toString();
    // Keeps the captured column name and type and drops the rest: "Activo BOOLEAN DEFAULT -1"
    // becomes "Activo BOOLEAN". This is the difference later expected in the report as Potreros,
    // Campo, Activo, Modificado.
    sql.replace(QRegularExpression(QStringLiteral("(Activo\\s+BOOLEAN)\\s+DEFAULT\\s+[-0-9]+")), QStringLiteral("\\1"));
    // Anchored at the start so that only the table's own name changes, not a column or constraint
    // that contains the same word.
    sql.replace(QRegularExpression(QStringLiteral("^CREATE TABLE Potreros")), QStringLiteral("CREATE TABLE PotrerosV"));
    c->executeScript(sql);
    // SELECT * works here because PotrerosV was created from the same text, with the same columns
    // in the same order.
    c->executeScript("INSERT INTO PotrerosV SELECT * FROM Potreros; DROP TABLE Potreros;"
                     "ALTER TABLE PotrerosV RENAME TO Potreros;");
    // The lowest animal with an entry gets a second one. This has to come after the script, which
    // drops ix_EntradaAnimales_IDAnimal, the index on the column being repeated. The 2001 date
    // makes the new row the older of the two, so it is the one expected to go.
    e.animalDuplicado = c->scalar("SELECT MIN(IDAnimal) FROM EntradaAnimales").toLongLong();
    c->execute("INSERT INTO EntradaAnimales (IDAnimal, Fecha, Modificado) VALUES (?, '2001-01-01', '2001-01-01 00:00:00')",
               {e.animalDuplicado});
    // Read straight after the insert, before another insert on this connection can move it.
    e.idEntradaVieja = c->lastInsertRowId();
    // Takes away one row that the template has, so the run has exactly one TipoServicio row to put
    // back and report.
    c->execute("DELETE FROM TipoServicio WHERE IDTipoServicio = (SELECT MIN(IDTipoServicio) FROM TipoServicio)");
    c->close();
    return e;
}

// Options for a run against the real template. The backup folder is a path inside a new temporary
// directory and is not created here, so a test can tell from its existence whether the run got as
// far as the backup. The probe, when given, receives a step's name before that step runs; it may
// record, throw or kill the process.
ActualizadorFinca::Opciones opciones(std::function<void(const QString&)> sonda = {})
{
    ActualizadorFinca::Opciones o;
    o.plantilla = AppPaths::templateFarmFile();
    o.clave = FarmHandles::farmKey();
    o.carpetaCopias = testenv::newTempDir() + QStringLiteral("/BackupVesk");
    o.antesDePaso = std::move(sonda);
    return o;
}

// Read from the template file each time, so the tests keep working when the template's version
// goes up.
int versionPlantilla()
{
    auto p = abrir(AppPaths::templateFarmFile());
    return ActualizadorFinca::VersionArchivo(*p);
}

// The broad case: one run over the farm of fincaAntigua, then the schema, the data, the counters
// and the report are checked against the template and against a dump taken before. A second run
// over the result checks that updating an updated farm does nothing more.
TEST(ActualizadorFinca, LaFincaAntiguaQuedaComoLaPlantillaSinPerderFilas)
{
    const Escenario e = fincaAntigua();
    const Volcado antes = volcar(e.ruta);
    // The AUTOINCREMENT counters before the run. volcar skips sqlite_sequence, so they are kept
    // apart. The inner block ends the connection before the updater opens the file.
    std::map<QString, qint64> secuencias;
    {
        auto c = abrir(e.ruta);
        auto st = c->prepare("SELECT name, seq FROM sqlite_sequence");
        while (st.next())
            secuencias[st.value(0).toString()] = st.value(1).toLongLong();
    }

    const auto r = ActualizadorFinca(opciones()).Actualizar(e.ruta);
    ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
    EXPECT_EQ(r.versionAntes, 0);
    EXPECT_EQ(r.versionDespues, versionPlantilla());
    // Guards the two checks above: with a template at version 0 the farm would seem updated
    // without anything having been raised.
    EXPECT_GE(r.versionDespues, 1);

    // The backup is the old file.
    EXPECT_EQ(volcar(r.copia), antes);

    auto c = abrir(e.ruta);
    // The schema comparison works within one connection, so the template has to be attached to the
    // farm's before the differences are asked for. An empty list means the farm matches the
    // template.
    ActualizadorFinca::AdjuntarPlantilla(*c, AppPaths::templateFarmFile(), FarmHandles::farmKey());
    EXPECT_EQ(ActualizadorFinca::DiferenciasEsquema(*c), QStringList());
    EXPECT_EQ(c->scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(ActualizadorFinca::VersionArchivo(*c), versionPlantilla());
    // scalar gives Null when no row is found, so this checks that the run left a ConstruccionBase
    // parameter with a value.
    EXPECT_FALSE(c->scalar("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'ConstruccionBase'").isNull());
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM ParametrosVarios WHERE Nombre = 'TipoIdentificacion'").toInt(), 1);
    EXPECT_FALSE(c->hasTable("_bkpPartos"));
    EXPECT_TRUE(c->hasTable("LimousinTipoServicio"));
    EXPECT_TRUE(c->hasView("sb_UltimoPesaje"));

    // Pesajes: new distinct GUIDs and stamps, the farm's own Notas kept.
    const qint64 pesajes = c->scalar("SELECT COUNT(*) FROM Pesajes").toLongLong();
    // Without rows the comparisons below would hold as 0 = 0 and prove nothing.
    EXPECT_GT(pesajes, 0);
    // COUNT(DISTINCT) leaves Nulls out, so reaching the row count shows at once that no GUID is
    // missing and none is repeated.
    EXPECT_EQ(c->scalar("SELECT COUNT(DISTINCT GuidPesaje) FROM Pesajes").toLongLong(), pesajes);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM Pesajes WHERE Creado IS NULL OR Modificado IS NULL").toLongLong(), 0);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM Pesajes WHERE Notas LIKE 'nota %'").toLongLong(), pesajes);

    // The older entry row is deleted with its tombstone, copied nowhere and
    // not reported.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM EntradaAnimales WHERE IDAnimal = ?", {e.animalDuplicado}).toInt(), 1);
    // The count of 1 above does not say which of the two entries stayed; this shows that the one
    // dated 2001 is gone.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM EntradaAnimales WHERE IDEntradaAnimales = ?", {e.idEntradaVieja}).toInt(), 0);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM EliminadosActualizador").toInt(), 0);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM ReporteActualizador WHERE TipoElemento = 'Registro' AND Accion <> 'Insertar'")
                  .toInt(),
              0);
    // One tombstone in the whole table, for the one entry row deleted. More would mean that the
    // run deleted rows elsewhere.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM RegistroEliminado").toInt(), 1);

    // Counters are not reused.
    {
        auto st = c->prepare("SELECT name, seq FROM sqlite_sequence");
        std::map<QString, qint64> despues;
        while (st.next())
            despues[st.value(0).toString()] = st.value(1).toLongLong();
        // operator[] gives 0 for a table that no longer has a counter, so a counter lost when its
        // table was rebuilt fails here as well as one that changed. A lower counter would let a
        // new row take the key of a deleted one.
        for (const auto& [t, s] : secuencias)
            if (t != "EntradaAnimales") {
                EXPECT_EQ(despues[t], s) << t.toStdString();
            }
    }

    // Report rows as the vocabulary lists them.
    const auto fila = [&](const char* tabla, const char* tipo, const char* elemento, const char* accion) {
        // Counts report rows by their four identifying texts, so the checks below tell a missing
        // row (0) from a repeated one (2).
        return c->scalar("SELECT COUNT(*) FROM ReporteActualizador WHERE NombreTabla = ? AND TipoElemento = ? "
                         "AND NombreElemento = ? AND Accion = ?",
                         {tabla, tipo, elemento, accion})
            .toInt();
    };
    EXPECT_EQ(fila("_bkpPartos", "Tabla Backup", "Tabla", "Eliminada"), 1);
    EXPECT_EQ(fila("LimousinTipoServicio", "Tabla", "LimousinTipoServicio", "Agregada"), 1);
    EXPECT_EQ(fila("Pesajes", "Campo", "GuidPesaje", "Agregado"), 1);
    EXPECT_EQ(fila("Potreros", "Campo", "Activo", "Modificado"), 1);
    // Indexes created without trouble are not reported.
    EXPECT_EQ(fila("Pesajes", "Indice", "ix_Pesajes_Fecha", "Creado"), 0);
    EXPECT_EQ(fila("EntradaAnimales", "Indice", "ix_EntradaAnimales_IDAnimal", "Creado"), 0);
    EXPECT_EQ(fila("Partos", "Indice", "ix_Partos_Fecha", "Creado"), 0);
    // Covers the index checks above and any index they do not name.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM ReporteActualizador WHERE TipoElemento = 'Indice'").toInt(), 0);
    EXPECT_EQ(fila("-Consulta-", "Consulta", "sb_UltimoPesaje", "Actualizada"), 1);
    // Counts the inserted TipoServicio rows whatever their text; the next check then ties that
    // single row to its values.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM ReporteActualizador WHERE NombreTabla = 'TipoServicio' "
                        "AND Accion = 'Insertar'").toInt(), 1);
    // The inserted row as its values read: texts between single quotes.
    EXPECT_EQ(fila("TipoServicio", "Registro", "1, 'Monta natural'", "Insertar"), 1);
    c->close();

    // Every row is still there on the shared columns.
    const Volcado despues = volcar(e.ruta);
    // These tables cannot match row by row or are left out on purpose: EntradaAnimales loses its
    // older entry, TipoServicio gains the row taken away, and the _bkp tables are dropped by the
    // run.
    for (const auto& [t, v] : antes) {
        if (t == "EntradaAnimales" || t == "TipoServicio" || t.startsWith("_bkp") || t == "TipoIdentificacion"
            || t == "Identificacion")
            continue;
        // Has to stop the test, because the two functions below use at(), which throws on a table
        // the dump does not hold.
        ASSERT_TRUE(despues.count(t)) << t.toStdString();
        // Both sides follow the column order of the old file, so columns added by the run or
        // placed elsewhere do not count as a difference, while a lost, added or altered row does.
        EXPECT_EQ(compartidas(antes, despues, t), compartidasDesde(antes, despues, t)) << t.toStdString();
    }

    // A second run changes nothing else.
    const auto r2 = ActualizadorFinca(opciones()).Actualizar(e.ruta);
    // This run starts from a file already at the template's version and must still succeed.
    ASSERT_TRUE(r2.ok) << r2.error.toStdString();
    EXPECT_EQ(r2.apartados, 0);
    const Volcado otraVez = volcar(e.ruta);
    // Compares row counts per table. at() also makes a table that vanished in the second run fail
    // the test by exception.
    for (const auto& [t, v] : despues)
        EXPECT_EQ(v.second.size(), otraVez.at(t).second.size()) << t.toStdString();
    auto c2 = abrir(e.ruta);
    // Reads what the report holds after the second run. Had the first run's rows stayed in it,
    // they would be counted here, so this also shows that the report starts over. The one row
    // tolerated is the update of ej_Categorias.
    EXPECT_EQ(c2->scalar("SELECT COUNT(*) FROM ReporteActualizador WHERE Accion <> 'Actualizada' OR "
                         "NombreElemento <> 'ej_Categorias'").toInt(),
              0);
}

// The run works on its own connection: the farm the program has open stays
// the program's farm at every step, and the bookkeeping row of a table the
// run adds goes into the file it updates, not into the open one.
TEST(ActualizadorFinca, LaFincaAbiertaSigueSiendoLaDelProgramaDuranteLaCorrida)
{
    // Opened before the run so that the program has a farm of its own to lose. delPrograma is the
    // connection that must still be the program's when the run ends.
    fincaprueba::FincaAbierta abierta;
    const auto delPrograma = FarmHandles::farmConnection();
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM DatosCentralizacion WHERE NombreTabla = 'LimousinTipoServicio'");
    // The count in the open farm before the run, whatever it is; the last check compares against
    // it instead of assuming a number.
    const int enLaAbierta = abierta.escalar(cuenta).toInt();
    const Escenario e = fincaAntigua();
    // fincaAntigua drops LimousinTipoServicio, so the run adds the table again. With its
    // bookkeeping row gone too, the 1 counted afterwards can only have been written by the run.
    abrir(e.ruta)->execute(QStringLiteral("DELETE FROM DatosCentralizacion WHERE NombreTabla = 'LimousinTipoServicio'"));
    QStringList ajenos;
    // The probe looks at the program's connection before each step and notes the steps where it
    // was another. Checking only at the end would miss a connection swapped and put back during
    // the run.
    const auto r = ActualizadorFinca(opciones([&](const QString& paso) {
                       if (FarmHandles::farmConnection() != delPrograma)
                           ajenos << paso;
                   })).Actualizar(e.ruta);
    ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
    EXPECT_TRUE(ajenos.isEmpty()) << ajenos.join(u' ').toStdString();
    EXPECT_EQ(FarmHandles::farmConnection(), delPrograma);
    // The two counts go together: the row is in the updated file, and the open farm's count has
    // not moved.
    EXPECT_EQ(abrir(e.ruta)->scalar(cuenta).toInt(), 1);
    EXPECT_EQ(abierta.escalar(cuenta).toInt(), enLaAbierta);
}

// Without a template that opens nothing runs: the file keeps every byte and
// the run says the template is not valid.
TEST(ActualizadorFinca, SinPlantillaValidaNadaCorre)
{
    const QString ruta = fincaprueba::copiarPlantilla();
    // Version 0 leaves the farm older than the template, so there is work to do and the bad
    // template is what stops the run.
    abrir(ruta)->executeScript(QStringLiteral("PRAGMA user_version = 0"));
    // Taken after the version is written, as that already changes the file's bytes.
    const QByteArray antes = huella(ruta);
    const QString dir = testenv::newTempDir();
    QFile rota(dir + QStringLiteral("/pFinca.bkp"));
    ASSERT_TRUE(rota.open(QIODevice::WriteOnly));
    rota.write("no es una base de datos");
    rota.close();
    // Two ways for a template to be unusable: a path where no file exists, and a file that exists
    // but holds plain text. Both must give the same answer.
    for (const QString& plantilla : {dir + QStringLiteral("/falta.bkp"), rota.fileName()}) {
        SCOPED_TRACE(plantilla.toStdString());
        // New options for each case, so that the backup folder checked at the end cannot come from
        // the case before.
        auto o = opciones();
        o.plantilla = plantilla;
        const auto r = ActualizadorFinca(o).Actualizar(ruta);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.plantillaInvalida);
        EXPECT_EQ(r.error, QString::fromUtf8(ActualizadorFinca::kTextoPlantilla));
        EXPECT_EQ(huella(ruta), antes);
        // The template is checked before the backup is made, so a run refused for this reason
        // leaves no folder behind either.
        EXPECT_FALSE(QDir(o.carpetaCopias).exists());
    }
}

// A farm one version ahead of the template is refused, flagged in rechazado and told apart by its
// text. Neither the farm nor the backup folder is touched, so the refusal has to come before both.
TEST(ActualizadorFinca, UnaFincaMasNuevaSeRechazaSinCambios)
{
    const QString ruta = fincaprueba::copiarPlantilla();
    abrir(ruta)->executeScript(QStringLiteral("PRAGMA user_version = %1").arg(versionPlantilla() + 1));
    const QByteArray antes = huella(ruta);
    const auto o = opciones();
    const auto r = ActualizadorFinca(o).Actualizar(ruta);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.rechazado);
    EXPECT_EQ(r.error, QString::fromUtf8(ActualizadorFinca::kTextoNueva));
    EXPECT_EQ(huella(ruta), antes);
    EXPECT_FALSE(QDir(o.carpetaCopias).exists());
}

// A farm of the version before each covering index gains it, worded as the
// template's, not reported (it was created without trouble), and holding
// every row (its term drops none that the reads it serves could find).
TEST(ActualizadorFinca, LaFincaAnteriorGanaCadaIndiceCubierto)
{
    // One case per index. filas are the rows inserted, termino is the condition the index is
    // queried with, and esperadas is how many rows must be found through it. The counts assume
    // that the template ships these tables without rows.
    const struct {
        // The user_version the farm is set back to, which makes the run see it as older than the
        // index.
        int version;
        const char* tabla;
        const char* indice;
        const char* filas;
        const char* termino;  // the index's own
        // For ix_Animales_Presentes, of A, B, C and D only C has Presente = 0, which gives 3. For
        // ix_Pastoreo_Abiertas the closed stay counts as well, and so does the animal written as
        // '3', which the column stores as an integer.
        int esperadas;
    } casos[] = {
        {27, "Animales", "ix_Animales_Listado",
         "INSERT INTO Animales (Nombre, Sexo, Nacimiento, Presente) VALUES ('A', -1, '2022-01-01', -1), "
         "(NULL, 'x', 20220101, NULL), (7, 1.5, X'00', 'si');",
         "typeof(IDAnimal) = 'integer'", 3},
        {28, "Animales", "ix_Animales_Presentes",
         "INSERT INTO Animales (Nombre, Sexo, Presente, EsPajilla) VALUES ('A', -1, -1, 0), ('B', 0, -1, NULL), "
         "('C', 0, 0, 0), ('D', 0, -1, -1);",
         "Presente <> 0 AND typeof(IDAnimal) = 'integer'", 3},
        {28, "Pastoreo", "ix_Pastoreo_Abiertas",
         "INSERT INTO Animales (IDAnimal, Nombre) VALUES (1, 'A'), (2, 'B'), (3, 'C');"
         "INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (1, 1, '2022-01-01', NULL), "
         "(1, 2, '2022-01-01', '2022-02-01'), (1, '3', '2022-01-01', NULL);",
         "typeof(IDAnimal) = 'integer'", 3},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.indice);
        const QString ruta = fincaprueba::copiarPlantilla();
        // filas has to end in a semicolon, because the DROP INDEX is appended to it. The arg calls
        // apply to the second literal alone, so the text of the rows is not searched for
        // placeholders.
        abrir(ruta)->executeScript(QString::fromUtf8(k.filas)
                                   + QStringLiteral("DROP INDEX %1; PRAGMA user_version = %2;").arg(k.indice).arg(k.version));
        const auto r = ActualizadorFinca(opciones()).Actualizar(ruta);
        ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
        EXPECT_EQ(r.versionAntes, k.version);
        EXPECT_EQ(r.versionDespues, versionPlantilla());
        auto c = abrir(ruta);
        auto p = abrir(AppPaths::templateFarmFile());
        const QString sql = QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(k.indice);
        // Without this, an index missing from the template and from the farm would pass the next
        // check as Null equal to Null.
        EXPECT_FALSE(p->scalar(sql).isNull());
        EXPECT_EQ(c->scalar(sql), p->scalar(sql));
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM ReporteActualizador WHERE NombreTabla = '%1' "
                                           "AND TipoElemento = 'Indice' AND NombreElemento = '%2' AND Accion = 'Creado'")
                                .arg(k.tabla, k.indice))
                      .toInt(),
                  0);
        // INDEXED BY makes SQLite raise an error instead of choosing another plan, so the count
        // comes from this index. The WHERE has to repeat the index's own term, since SQLite uses a
        // partial index only when the query implies its condition.
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 INDEXED BY %2 WHERE %3")
                                .arg(k.tabla, k.indice, QString::fromUtf8(k.termino)))
                      .toInt(),
                  k.esperadas);
    }
}

// A farm file made before the template fixed its seeded rows' GUIDs drew its
// own: the seeded rows of tables never synchronised take the template's,
// stamping nothing; a table with a bookkeeping row keeps the GUIDs the
// service knows.
TEST(ActualizadorFinca, LasFilasSembradasTomanLosGuidDeLaPlantilla)
{
    const QString ruta = fincaprueba::copiarPlantilla();
    auto c = abrir(ruta);
    const QString desconocido = c->scalar("SELECT GuidListaRaza FROM Razas WHERE Nombre = 'Desconocido'").toString();
    const QString general = c->scalar("SELECT GuidListaPotrero FROM Potreros WHERE IDPotrero = 1").toString();
    // Position 15 of a GUID in braces is its version digit: the brace, 8 digits, a dash, 4 digits
    // and a dash come before it. A 5 means a GUID derived from a name, which is the same each
    // time, whereas a random one has a 4.
    ASSERT_EQ(desconocido.mid(15, 1), "5") << desconocido.toStdString();
    // Razas ends without a bookkeeping row, so it counts as never synchronised, and Potreros gets
    // one with version 12. Both seeded rows carry a GUID that is not the template's, so the
    // bookkeeping row decides which of them changes.
    c->executeScript(
        "PRAGMA user_version = 18;"
        "UPDATE Razas SET GuidListaRaza = '{11111111-2222-4333-8444-555555555555}', Modificado = '2024-01-02 03:04:05' "
        "WHERE Nombre = 'Desconocido';"
        "UPDATE Potreros SET GuidListaPotrero = '{66666666-7777-4888-9999-AAAAAAAAAAAA}' WHERE IDPotrero = 1;"
        "DELETE FROM DatosCentralizacion WHERE NombreTabla IN ('Razas', 'Potreros');"
        "INSERT INTO DatosCentralizacion (NombreTabla, VersionUltimaDescarga) VALUES ('Potreros', 12);");
    // Releases the farm before the updater opens it; c is opened again on the result.
    c.reset();
    const auto r = ActualizadorFinca(opciones()).Actualizar(ruta);
    ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
    c = abrir(ruta);
    EXPECT_EQ(c->scalar("SELECT GuidListaRaza FROM Razas WHERE Nombre = 'Desconocido'").toString(), desconocido);
    // The GUID was replaced but the stamp set above is intact, so taking the template's GUID does
    // not count as an edit of the row.
    EXPECT_EQ(c->scalar("SELECT Modificado FROM Razas WHERE Nombre = 'Desconocido'").toDateTime(),
              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(c->scalar("SELECT GuidListaPotrero FROM Potreros WHERE IDPotrero = 1").toString(),
              "{66666666-7777-4888-9999-AAAAAAAAAAAA}");
    // Shows that the template's GUID differs from the one written by hand; if they were equal, the
    // check above could not tell keeping from replacing.
    EXPECT_NE(general, "{66666666-7777-4888-9999-AAAAAAAAAAAA}");
}

// A farm made before the template shipped its catalogues gains the rows it
// lacks, with the template's GUIDs, keeps every row of its own as it is, and
// the report names each row added.
TEST(ActualizadorFinca, LosCatalogosDeLaPlantillaLleganSinTocarLosDeLaFinca)
{
    const QString ruta = fincaprueba::copiarPlantilla();
    auto plantilla = abrir(AppPaths::templateFarmFile());
    // Returns the first value of a query as text. The checks below use it for names and joined
    // lists as well as for GUIDs.
    const auto guid = [](db::Connection& c, const char* sql) { return c.scalar(QString::fromUtf8(sql)).toString(); };
    const QString guidConcepto1 = guid(*plantilla, "SELECT GuidListaConceptoEconomia FROM ListaConceptos WHERE IDConcepto = 1");
    const QString guidUnidad3 = guid(*plantilla, "SELECT GuidListaUnidad FROM ListaUnidad WHERE IDUnidad = 3");
    const int unidades = plantilla->scalar("SELECT COUNT(*) FROM ListaUnidad").toInt();
    // The indicator is found by its code, so the test does not depend on the number the template
    // gives it.
    const qint64 indicador = plantilla->scalar("SELECT IDIndicador FROM ProductividadIndicadores "
                                               "WHERE CodIndicador = 'lblMortalidadPredestete'").toLongLong();
    const int factores = plantilla->scalar("SELECT COUNT(*) FROM ProductividadFactores WHERE IDIndicador = ?", {indicador}).toInt();
    plantilla.reset();

    auto c = abrir(ruta);
    // The farm's own concept 3 under its own name and GUID, a concept of its
    // own, no units, one factor of its own; concepts were once synchronised,
    // so only the insert can give a new row the template's GUID.
    c->executeScript(
        "PRAGMA user_version = 18;"
        "DELETE FROM ListaConceptos WHERE IDConcepto <> 3;"
        "UPDATE ListaConceptos SET Descripcion = 'Insumos', GuidListaConceptoEconomia = "
        "'{11111111-2222-4333-8444-555555555555}' WHERE IDConcepto = 3;"
        "INSERT INTO ListaConceptos (IDConcepto, IDTipo, Descripcion) VALUES (15, 2, 'Animales');"
        "DELETE FROM ListaUnidad; DELETE FROM ListaTipoParto; DELETE FROM ListaMotivosEntrada WHERE IDMotivoEntrada = 2;"
        "INSERT INTO DatosCentralizacion (NombreTabla, VersionUltimaDescarga) VALUES ('ListaConceptos', 3);");
    // Run apart from the script because they need the indicator's key as a bound value. The
    // template's factors for it all go, and one that the template does not have takes their place.
    c->execute("DELETE FROM ProductividadFactores WHERE IDIndicador = ?", {indicador});
    c->execute("INSERT INTO ProductividadFactores (IDIndicador, NomFactor) VALUES (?, 'Zorros')", {indicador});
    c.reset();

    const auto r = ActualizadorFinca(opciones()).Actualizar(ruta);
    ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
    c = abrir(ruta);
    // The subquery fixes the order in which the rows are joined. Concepts 1, 2, 4, 5 and 6 come
    // from the template, 3 keeps the farm's name although the template has its own 3, and 15
    // stays.
    EXPECT_EQ(guid(*c, "SELECT group_concat(IDConcepto || ' ' || Descripcion, '|') FROM "
                       "(SELECT * FROM ListaConceptos ORDER BY IDConcepto)"),
              "1 Ventas de la producción|2 Otros ingresos|3 Insumos|4 Costos fijos asignables|5 Costos fijos|"
              "6 Otros egresos|15 Animales");
    EXPECT_EQ(guid(*c, "SELECT GuidListaConceptoEconomia FROM ListaConceptos WHERE IDConcepto = 3"),
              "{11111111-2222-4333-8444-555555555555}");
    EXPECT_EQ(guid(*c, "SELECT GuidListaConceptoEconomia FROM ListaConceptos WHERE IDConcepto = 1"), guidConcepto1);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM ListaUnidad").toInt(), unidades);
    EXPECT_EQ(guid(*c, "SELECT GuidListaUnidad FROM ListaUnidad WHERE IDUnidad = 3"), guidUnidad3);
    EXPECT_EQ(guid(*c, "SELECT descripcion FROM ListaTipoParto WHERE IDTipoParto = 3"), "Trillizo");
    EXPECT_EQ(guid(*c, "SELECT NombreMotivo FROM ListaMotivosEntrada WHERE IDMotivoEntrada = 2"), "Compra");
    // The template's factors all return, and the farm's own 'Zorros' is the one more.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM ProductividadFactores WHERE IDIndicador = ?", {indicador}).toInt(), factores + 1);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM ProductividadFactores WHERE NomFactor = 'Zorros'").toInt(), 1);

    // The report lists each row added, and nothing for the farm's own.
    const auto insertadas = [&](const char* tabla) {
        return c->scalar("SELECT COUNT(*) FROM ReporteActualizador WHERE NombreTabla = ? AND TipoElemento = 'Registro' "
                         "AND Accion = 'Insertar'", {tabla}).toInt();
    };
    // Seven concepts at the end less the two the farm already had, 3 and 15.
    EXPECT_EQ(insertadas("ListaConceptos"), 5);
    EXPECT_EQ(insertadas("ListaUnidad"), unidades);
    EXPECT_EQ(insertadas("ListaMotivosEntrada"), 1);
    EXPECT_EQ(insertadas("ProductividadFactores"), factores);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM ReporteActualizador WHERE NombreTabla = 'ListaConceptos' "
                        "AND NombreElemento LIKE '%Insumos%'").toInt(), 0);
    // The result groups its actions under "TipoElemento / Accion". The total it gives must agree
    // with the rows written in the report table.
    EXPECT_EQ(r.acciones.value(QStringLiteral("Registro / Insertar")),
              c->scalar("SELECT COUNT(*) FROM ReporteActualizador WHERE TipoElemento = 'Registro' AND Accion = 'Insertar'")
                  .toInt());
}

// An older farm never synchronised, its rows compared one by one: a table
// without a key gets the template's rows it lacks, matched by their whole
// content; a row of the farm's own under a seeded key keeps its GUID, and
// the template's row of that key waits, its GUID on no row of the farm; a
// seeded row as the template has it, under a GUID of its own, takes the
// template's.
TEST(ActualizadorFinca, LasFilasPropiasGuardanSuGuidYLasDeUnaTablaSinClaveLlegan)
{
    // Describes a catalogue table and the row the farm made its own in it: the key column, the
    // text column and the GUID column, the key of the altered row, and the farm's text for it.
    struct Propia {
        const char* tabla;
        const char* clave;
        const char* texto;
        const char* guid;
        int id;
        const char* suyo;
    };
    const Propia propias[] = {
        {"ListaConceptos", "IDConcepto", "Descripcion", "GuidListaConceptoEconomia", 3, "Alimentación del rebaño"},
        {"ListaMotivosEntrada", "IDMotivoEntrada", "NombreMotivo", "GuidListaMotivoEntrada", 2, "Donación"},
        {"ListaUnidad", "IDUnidad", "Unidad", "GuidListaUnidad", 3, "Sacos de 50 kg"},
    };
    const auto filas = [](db::Connection& c, const Propia& k) {
        return fincaprueba::filasDeTabla(c, QString::fromUtf8(k.tabla), QString::fromUtf8(k.clave));
    };
    // Filled in two stages: the inner arg puts the key, text and GUID columns into the list of
    // columns, and the outer one places that list in the query. Ordering by the key makes the
    // first line the row with the lowest key.
    const auto consulta = [](const Propia& k, const char* columnas) {
        return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
            .arg(QString::fromUtf8(columnas).arg(k.clave, k.texto, k.guid), k.tabla, k.clave);
    };
    // Gives each row as "key|text|GUID", for queries built by consulta with three columns.
    const auto lista = [](db::Connection& c, const QString& sql) {
        QStringList r;
        auto st = c.prepare(sql);
        while (st.next())
            r << QStringLiteral("%1|%2|%3").arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString());
        return r;
    };

    const QString ruta = fincaprueba::copiarPlantilla();
    auto c = abrir(ruta);
    c->executeScript("PRAGMA user_version = 18; DELETE FROM TipoIdentificacionDescripcion;");
    std::map<std::string, QStringList> esperadas;
    QStringList guidsPlantilla;
    int n = 0;
    for (const Propia& k : propias) {
        // Without its bookkeeping row the table counts as never synchronised, the condition under
        // which seeded rows may take the template's GUID.
        c->execute(QStringLiteral("DELETE FROM DatosCentralizacion WHERE NombreTabla = ?"), {k.tabla});
        // Must be read before the update below writes over it: this is the template's GUID for the
        // key the farm has taken as its own.
        guidsPlantilla << c->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(k.guid, k.tabla, k.clave), {k.id})
                              .toString();
        // n is a single digit and completes the last group of 12, so the three tables get GUIDs
        // ending in 1, 2 and 3.
        const QString propio = QStringLiteral("{11111111-2222-4333-8444-55555555555%1}").arg(++n);
        c->execute(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?").arg(k.tabla, k.texto, k.guid, k.clave),
                   {QString::fromUtf8(k.suyo), propio, k.id});
        // The first seeded row, as the template has it, under a GUID drawn by the farm.
        c->execute(QStringLiteral("UPDATE %1 SET %2 = '{99999999-2222-4333-8444-55555555555%3}' WHERE %4 = "
                                  "(SELECT MIN(%4) FROM %1)")
                       .arg(k.tabla, k.guid)
                       .arg(n)
                       .arg(k.clave));
        // Taken after both updates, so it holds the farm as the run will find it. Later only its
        // first line is replaced by the template's.
        esperadas[k.tabla] = lista(*c, consulta(k, "%1, %2, %3"));
    }
    c.reset();

    const auto r = ActualizadorFinca(opciones()).Actualizar(ruta);
    ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
    c = abrir(ruta);
    auto plantilla = abrir(AppPaths::templateFarmFile());
    EXPECT_EQ(fincaprueba::filasDeTabla(*c, "TipoIdentificacionDescripcion", "IDTipoIdentificacion"),
              fincaprueba::filasDeTabla(*plantilla, "TipoIdentificacionDescripcion", "IDTipoIdentificacion"));
    // The four rows of the emptied table were each reported as inserted.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM ReporteActualizador WHERE NombreTabla = 'TipoIdentificacionDescripcion' "
                        "AND Accion = 'Insertar'").toInt(),
              4);
    // Goes back to 0 to serve as the index into guidsPlantilla, filled above in the same order of
    // propias.
    n = 0;
    for (const Propia& k : propias) {
        SCOPED_TRACE(k.tabla);
        QStringList esperado = esperadas[k.tabla];
        // The first row takes the template's GUID; every other row is as the farm had it.
        const QStringList primera = lista(*plantilla, consulta(k, "%1, %2, %3")).first().split(u'|');
        // The first row has the template's key and text, so putting the template's line here
        // changes nothing but its GUID. The row with the farm's own text keeps its line as it was.
        esperado[0] = primera.join(u'|');
        EXPECT_EQ(lista(*c, consulta(k, "%1, %2, %3")), esperado);
        // Searches the whole table, not just the altered key: the template's row must not have
        // come in under another key with that GUID.
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(k.tabla, k.guid),
                            {guidsPlantilla[n++]}).toInt(),
                  0)
            << "another row's identity";
        // The same number of rows as the template: none was added beside the row the farm altered.
        EXPECT_EQ(filas(*c, k).size(), filas(*plantilla, k).size());
    }
    // The farm that shows the identification type reads its name.
    EXPECT_EQ(c->scalar("SELECT d.Descripcion FROM TipoIdentificacionDescripcion d JOIN ParametrosVarios p "
                        "ON p.Nombre = 'TipoIdentificacion' AND CAST(p.Valor AS INTEGER) = d.IDTipoIdentificacion")
                  .toString(),
              "Nombre");
}

// Older files kept the supplies entry's unit value in ValorUnitario: it
// reaches Valor before the tables are compared, and the old column goes.
TEST(ActualizadorFinca, ElValorUnitarioDeLasEntradasPasaAValor)
{
    const QString ruta = fincaprueba::copiarPlantilla();
    // Row 1 has a value to move and row 2 has none, so the move of a Null is covered too.
    abrir(ruta)->executeScript(
        "PRAGMA user_version = 0; DROP TABLE EntradasKardex;"
        "CREATE TABLE EntradasKardex (IDEntradaKardex INTEGER PRIMARY KEY, Cantidad REAL, ValorUnitario CURRENCY);"
        "INSERT INTO EntradasKardex VALUES (1, 2, 1500.5), (2, 1, NULL);");
    QStringList pasos;
    const auto r = ActualizadorFinca(opciones([&](const QString& paso) { pasos << paso; })).Actualizar(ruta);
    ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
    // Needed before the next check, since indexOf gives -1 for a missing step and -1 + 1 is 0, a
    // valid position.
    ASSERT_GE(pasos.indexOf(QStringLiteral("Cambiar nombres de campo")), 0);
    // The renaming has to be the step right before the comparison. Compared first, the table would
    // have a ValorUnitario unknown to the template and an empty Valor, and the amounts would not
    // reach the new column.
    EXPECT_EQ(pasos.indexOf(QStringLiteral("Cambiar nombres de campo")) + 1, pasos.indexOf(QStringLiteral("Comparar tablas")));
    auto c = abrir(ruta);
    EXPECT_EQ(c->scalar("SELECT Valor FROM EntradasKardex WHERE IDEntradaKardex = 1").toDouble(), 1500.5);
    EXPECT_TRUE(c->scalar("SELECT Valor FROM EntradasKardex WHERE IDEntradaKardex = 2").isNull());
    EXPECT_FALSE(c->columnNames("EntradasKardex").contains("ValorUnitario"));
    // The old table had no GUID column, so both rows got theirs during the run.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM EntradasKardex WHERE GuidKardexEntrada IS NOT NULL").toInt(), 2);
}

// Rows that break a unique index of the template: of each repeated key the
// first row stays, the others go with their tombstones, copied nowhere; the
// table is reported once, under that index. A saved query whose text differs
// from the template's only in spacing takes the template's text, reported.
TEST(ActualizadorFinca, UnIndiceUnicoGuardaLaPrimeraFilaYLaConsultaSeComparaComoSeEscribio)
{
    const QString ruta = fincaprueba::copiarPlantilla();
    {
        auto c = abrir(ruta);
        QString vista = c->scalar("SELECT sql FROM sqlite_master WHERE name = 'sb_UltimoPesaje'").toString();
        ASSERT_TRUE(vista.contains(" AS")) << vista.toStdString();
        // Changes the first " AS" to "  AS", one more space between the name and the query. The
        // view works the same and only its stored text differs.
        vista.replace(vista.indexOf(" AS"), 3, "  AS");
        // The index must go before the repeated '{A}' rows are inserted, and the view before it is
        // created again with the altered text.
        c->executeScript("PRAGMA user_version = 0; DROP INDEX ix_Aforos_GuidAforo; DROP VIEW sb_UltimoPesaje;");
        c->executeScript(vista);
        c->executeScript("INSERT INTO Aforos (Aforo, IDPotrero, Unidades, GuidAforo) VALUES "
                         "(1, 1, 'primera', '{A}'), (2, 1, 'segunda', '{A}'), (3, 1, 'tercera', '{A}'), "
                         "(4, 1, 'otra', '{B}');"
                         // Stamps back-filled only in the tables that had rows before stamps.
                         "INSERT INTO Lluvias (Fecha, Cantidad, Creado, Modificado) VALUES ('2020-01-01', 3, NULL, NULL);"
                         "INSERT INTO AnalisisAforo (IDPotrero, Fecha, Creado, Modificado) VALUES (1, '2020-01-01', NULL, NULL);");
    }
    const auto r = ActualizadorFinca(opciones()).Actualizar(ruta);
    ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
    auto c = abrir(ruta);
    auto p = abrir(AppPaths::templateFarmFile());
    EXPECT_EQ(c->scalar("SELECT group_concat(Unidades, ' ') FROM (SELECT Unidades FROM Aforos ORDER BY Aforo)").toString(),
              "primera otra");
    EXPECT_FALSE(c->scalar("SELECT sql FROM sqlite_master WHERE name = 'ix_Aforos_GuidAforo'").isNull());
    // Rows 2 and 3 repeat the '{A}' of row 1, hence two tombstones; '{B}' appears once and stays.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla = 'Aforos'").toInt(), 2);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM EliminadosActualizador").toInt(), 0);
    // Lluvias and AnalisisAforo received the same kind of row without stamps. This one is filled
    // in, and the next check expects the other to keep its Nulls.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM Lluvias WHERE Creado IS NULL OR Modificado IS NULL").toInt(), 0);
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM AnalisisAforo WHERE Creado IS NULL AND Modificado IS NULL").toInt(), 1);
    const QString vistas = "SELECT sql FROM sqlite_master WHERE name = 'sb_UltimoPesaje'";
    EXPECT_EQ(c->scalar(vistas), p->scalar(vistas));
    QStringList filas;
    // The inserted rows and ej_Categorias are left out, so the list holds just what this test
    // caused. Ordering by the report's key gives the order of writing: the index first, then the
    // query.
    auto st = c->prepare("SELECT NombreTabla, TipoElemento, NombreElemento, Accion, NumeroRegistros FROM ReporteActualizador "
                         "WHERE TipoElemento IN ('Indice', 'Consulta', 'Registro') AND Accion <> 'Insertar' "
                         "AND NombreElemento <> 'ej_Categorias' ORDER BY IDReporteActualizador");
    while (st.next())
        filas << QStringLiteral("%1|%2|%3|%4|%5").arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                                                       st.value(3).toString(), st.value(4).toString());
    // Aforos has a single report row with NumeroRegistros 1, although two of its rows were
    // deleted.
    EXPECT_EQ(filas, QStringList({"Aforos|Indice|ix_Aforos_GuidAforo|Creado|1",
                                  "-Consulta-|Consulta|sb_UltimoPesaje|Actualizada|0"}));
}

// A parent or entry reason stored as Null, as older files hold "none",
// becomes 0; a value stays.
TEST(ActualizadorFinca, LosPadresYElMotivoDeIngresoNulosQuedanEnCero)
{
    const QString ruta = fincaprueba::copiarPlantilla();
    // Animal 701 has the three columns in Null and animal 702 has the three filled in, so one run
    // covers both the change and the value left alone.
    abrir(ruta)->executeScript(
        "PRAGMA user_version = 0;"
        "INSERT INTO Animales (IDAnimal, Nombre, Sexo, IDPadre, IDMadre, MotivoDeIngreso) VALUES "
        "(701, 'Sin padres', -1, NULL, NULL, NULL), (702, 'Con padres', 0, 701, 703, 2);");
    const auto r = ActualizadorFinca(opciones()).Actualizar(ruta);
    ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
    auto c = abrir(ruta);
    // Joining with || gives Null as soon as one part is Null, and group_concat skips Nulls, so a
    // column left in Null would drop its animal from the text. The CAST makes the reason read as 2
    // whether it is stored as a number or as text.
    EXPECT_EQ(c->scalar("SELECT group_concat(IDPadre || '/' || IDMadre || '/' || CAST(MotivoDeIngreso AS INTEGER), ' ') FROM "
                        "(SELECT * FROM Animales WHERE IDAnimal IN (701, 702) ORDER BY IDAnimal)")
                  .toString(),
              QStringLiteral("0/0/0 701/703/2"));
}

// A farm made before the template carried the gestation length gains it;
// a farm that set its own keeps it.
TEST(ActualizadorFinca, LaDuracionDeLaGestacionLlegaSinPisarLaDeLaFinca)
{
    // preparar is a single statement without its final semicolon, as the script that receives it
    // adds one.
    struct Caso {
        const char* nombre;
        const char* preparar;
        QString esperado;
    };
    const std::vector<Caso> casos{
        {"sin el parámetro", "DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'", QStringLiteral("150")},
        {"con el suyo", "UPDATE ParametrosVarios SET Valor = '147' WHERE Nombre = 'DiasGestacion'", QStringLiteral("147")},
    };
    for (const Caso& caso : casos) {
        const QString ruta = fincaprueba::copiarPlantilla();
        abrir(ruta)->executeScript(QStringLiteral("PRAGMA user_version = 4; %1;").arg(QString::fromLatin1(caso.preparar)));
        const auto r = ActualizadorFinca(opciones()).Actualizar(ruta);
        ASSERT_TRUE(r.ok) << caso.nombre << ": " << r.paso.toStdString() << ": " << r.error.toStdString();
        auto c = abrir(ruta);
        // group_concat joins every row of that name, so a template row added beside the farm's own
        // would read as two values and fail.
        EXPECT_EQ(c->scalar("SELECT group_concat(Valor) FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'").toString(),
                  caso.esperado) << caso.nombre;
        EXPECT_FALSE(c->scalar("SELECT GuidFincaParametro FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'").isNull())
            << caso.nombre;
    }
}

// A file held by another program, one with another key, and a backup that
// cannot be written: nothing runs and the file keeps every byte.
TEST(ActualizadorFinca, SinAccesoOSinCopiaNoSeTocaLaFinca)
{
    // numero is the error code expected from the run. A 0 means that no code is checked and the
    // name of the failed step is looked at instead.
    struct Caso {
        const char* nombre;
        long numero;
        bool rechazado;
    };
    const Caso casos[] = {{"abierta en otro programa", db::err::kOpenedExclusively, true},
                          {"otra clave", db::err::kBadPassword, true},
                          {"copia imposible", 0, false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString ruta = fincaprueba::copiarPlantilla();
        abrir(ruta)->executeScript("PRAGMA user_version = 0");
        auto o = opciones();
        std::shared_ptr<db::Connection> otra;
        // Another connection opens the farm in exclusive mode. The UPDATE has WHERE 0 and matches
        // no row, yet it is a write statement, so the connection takes its lock without changing
        // any data.
        if (caso.numero == db::err::kOpenedExclusively) {
            db::OpenOptions exclusivo;
            exclusivo.mode = db::OpenMode::Exclusive;
            otra = db::Connection::open(ruta, FarmHandles::farmKey(), exclusivo);
            otra->execute("UPDATE ParametrosVarios SET Valor = Valor WHERE 0");
        } else if (caso.numero == db::err::kBadPassword) {
            o.clave = QStringLiteral("otra clave");
        } else {
            // A regular file at the path of the backup folder keeps the folder from being created,
            // so the run fails in its backup step.
            QFile archivo(o.carpetaCopias);  // a file where the folder should go
            ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        }
        // Taken once the case is set up, so that it covers what the run does and not the
        // preparation.
        const QByteArray antes = huella(ruta);
        const auto r = ActualizadorFinca(o).Actualizar(ruta);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.rechazado, caso.rechazado);
        if (caso.numero)
            EXPECT_EQ(r.numero, caso.numero) << r.error.toStdString();
        else
            EXPECT_EQ(r.paso, QStringLiteral("Copia de seguridad"));
        // The exclusive connection has to be closed before the file is opened again below.
        if (otra)
            otra->close();
        EXPECT_EQ(huella(ruta), antes);
        EXPECT_EQ(abrir(ruta)->scalar("PRAGMA user_version").toInt(), 0);
    }
}

// A failure at any step, the check before COMMIT included, leaves the file as
// it was and the page says so.
TEST(ActualizadorFinca, UnPasoQueFallaDejaLaFincaComoEstaba)
{
    const Escenario e = fincaAntigua();
    const Volcado antes = volcar(e.ruta);
    // The same farm serves every step: each pass must leave it as it was, or the comparison fails
    // and the following passes start from a changed file. Going through Pasos() covers a step
    // added later without touching the test.
    for (const QString& paso : ActualizadorFinca::Pasos()) {
        SCOPED_TRACE(paso.toStdString());
        // The error is thrown from the probe, just before the step runs. Actualizar is expected to
        // turn it into a result that names the step, not to let it out.
        const auto r = ActualizadorFinca(opciones([&](const QString& p) {
                           if (p == paso)
                               throw db::Error(db::err::kEngine, QStringLiteral("falla provocada"));
                       })).Actualizar(e.ruta);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.paso, paso);
        EXPECT_EQ(volcar(e.ruta), antes);
        const QString pagina = ReporteActualizacion::Pagina(e.ruta, r);
        // The page shows the step's name escaped, so the name is escaped here before it is
        // searched for.
        EXPECT_TRUE(pagina.contains(paso.toHtmlEscaped()));
        EXPECT_TRUE(pagina.contains(QStringLiteral("La granja no se modificó.")));
        EXPECT_FALSE(pagina.contains(QStringLiteral("con éxito")));
    }
}

// A process killed after the backup, in the middle of the levelling or just
// before COMMIT leaves the file whole and as it was; a new run succeeds.
TEST(ActualizadorFinca, UnProcesoMatadoDejaLaFincaComoEstaba)
{
    const Escenario e = fincaAntigua();
    const Volcado antes = volcar(e.ruta);
    for (const QString& paso : {QStringLiteral("Borrar reporte anterior"), QStringLiteral("Igualar índices"),
                                QStringLiteral("Confirmación")}) {
        SCOPED_TRACE(paso.toStdString());
        // The lambda takes the step's name by value. SIGKILL cannot be handled, so no destructor
        // and no rollback runs in the process, unlike the failure by exception.
        const auto o = opciones([paso](const QString& p) {
            if (p == paso)
                ::kill(::getpid(), SIGKILL);
        });
        // The updater runs in a child process so that the kill does not end the tests. The parent
        // has no connection of its own open on the farm here, since volcar has already released
        // it.
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            ActualizadorFinca(o).Actualizar(e.ruta);
            ::_exit(3);  // the step was never reached
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        // Tells a child killed at the step from one that ended with 3 because the step's name
        // never came up; the checks below would otherwise pass without having tested the kill.
        ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << estado;
        // Opening the file lets SQLite undo whatever transaction the killed process left
        // unfinished, so this check and the dump look at the recovered farm.
        EXPECT_EQ(abrir(e.ruta)->scalar("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(volcar(e.ruta), antes);
    }
    // Runs on the very file that went through the three kills, so nothing left behind by them may
    // stand in the way of an update.
    const auto r = ActualizadorFinca(opciones()).Actualizar(e.ruta);
    EXPECT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
}

// Builds the result by hand, without a farm or a run. The farm's path, the backup's path and the
// action names each carry characters with a meaning in HTML, and the page must show them as text.
TEST(ActualizadorFinca, LaPaginaEscapaLoQueMuestra)
{
    ActualizadorFinca::Resultado r;
    r.ok = true;
    r.copia = QStringLiteral("/tmp/<b>.fin");
    r.acciones[QStringLiteral("Tabla / <Agregada>")] = 2;
    const QString p = ReporteActualizacion::Pagina(QStringLiteral("a&b.fin"), r);
    EXPECT_TRUE(p.contains("a&amp;b.fin"));
    EXPECT_TRUE(p.contains("/tmp/&lt;b&gt;.fin"));
    EXPECT_TRUE(p.contains("&lt;Agregada&gt;"));
    EXPECT_TRUE(p.contains("La comparación ha terminado con éxito"));
}

}  // namespace

// A saved query named as the template's but in other capitals keeps its
// name and its creation, and takes the template's text, reported under the
// template's name.
TEST(ActualizadorFinca, UnaConsultaGuardadaConservaSuNombreYTomaElTextoDeLaPlantilla)
{
    const QString ruta = fincaprueba::copiarPlantilla();
    // The stored name changes only in its capitals, while the text and the creation date are set
    // to values the template does not have. That lets the checks tell which of the three were
    // kept.
    abrir(ruta)->executeScript("PRAGMA user_version = 0;"
                               "UPDATE VeskObjetos SET Nombre = 'CS_VALORPOREDAD', SQL = 'SELECT 1', "
                               "Creado = '2001-01-01 00:00:00' WHERE Nombre = 'cs_ValorPorEdad';");
    const auto r = ActualizadorFinca(opciones()).Actualizar(ruta);
    ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
    auto c = abrir(ruta);
    auto p = abrir(AppPaths::templateFarmFile());
    // The lookup uses the template's capitals and still finds the farm's row, because the
    // comparison on this column ignores them. The value returned shows how the name is really
    // stored.
    const QString consulta = "SELECT Nombre || '|' || Creado FROM VeskObjetos WHERE Nombre = 'cs_ValorPorEdad'";
    EXPECT_EQ(c->scalar(consulta).toString(), "CS_VALORPOREDAD|2001-01-01 00:00:00");
    const QString texto = "SELECT SQL FROM VeskObjetos WHERE Nombre = 'cs_ValorPorEdad'";
    EXPECT_EQ(c->scalar(texto), p->scalar(texto));
    // COLLATE BINARY demands the template's exact capitals, so a report under 'CS_VALORPOREDAD'
    // would count 0.
    EXPECT_EQ(c->scalar("SELECT COUNT(*) FROM ReporteActualizador WHERE NombreTabla = '-Consulta-' "
                        "AND NombreElemento = 'cs_ValorPorEdad' COLLATE BINARY AND Accion = 'Actualizada'")
                  .toInt(),
              1);
}

// A view named as the template's but in other capitals keeps its name: with
// the template's text it is left alone and unreported; with another text it
// takes the template's, reported once under the template's name.
TEST(ActualizadorFinca, UnaVistaConservaSuNombreYTomaElTextoDeLaPlantilla)
{
    const QString ruta = fincaprueba::copiarPlantilla();
    {
        auto c = abrir(ruta);
        // Creates the view again under the other capitals, with one more space before AS when
        // cambiarTexto asks for a different text. The ASSERT leaves this lambda and not the whole
        // test.
        const auto renombrar = [&](const QString& nombre, const QString& otro, bool cambiarTexto) {
            QString vista = c->scalar("SELECT sql FROM sqlite_master WHERE name = ?", {nombre}).toString();
            ASSERT_TRUE(vista.contains(nombre + " AS")) << vista.toStdString();
            // Searching for the name together with " AS" limits the change to the heading:
            // "sb_UltimoPesaje AS" becomes "SB_ULTIMOPESAJE AS".
            vista.replace(nombre + " AS", otro + (cambiarTexto ? "  AS" : " AS"));
            // SQLite ignores capitals in names, so the old view has to go before the new one can
            // be created.
            c->execute(QStringLiteral("DROP VIEW %1").arg(nombre));
            c->executeScript(vista);
        };
        c->executeScript("PRAGMA user_version = 0;");
        renombrar("sb_UltimoPesaje", "SB_ULTIMOPESAJE", false);
        renombrar("vw_Palpaciones", "VW_PALPACIONES", true);
    }
    const auto r = ActualizadorFinca(opciones()).Actualizar(ruta);
    ASSERT_TRUE(r.ok) << r.paso.toStdString() << ": " << r.error.toStdString();
    auto c = abrir(ruta);
    auto p = abrir(AppPaths::templateFarmFile());
    // Finds the view under any capitals and returns its stored name together with its text, so
    // that one comparison covers both.
    const auto vista = [](db::Connection& con, const char* nombre) {
        return con.scalar("SELECT name || '|' || sql FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE",
                          {nombre})
            .toString();
    };
    // Distinguishes capitals, unlike vista, to see under which spelling the change was reported.
    const auto informe = [&](const char* nombre) {
        return c->scalar("SELECT COUNT(*) FROM ReporteActualizador WHERE NombreTabla = '-Consulta-' "
                         "AND NombreElemento = ? COLLATE BINARY AND Accion = 'Actualizada'",
                         {nombre})
            .toInt();
    };
    // replace changes every occurrence, both the name before the bar and the one in the CREATE
    // VIEW text. The result is the template's view as it reads under the farm's capitals.
    const QString ultimo = vista(*p, "sb_UltimoPesaje").replace("sb_UltimoPesaje", "SB_ULTIMOPESAJE");
    EXPECT_EQ(vista(*c, "sb_UltimoPesaje"), ultimo);
    // Adds up both spellings, so a report under either one would fail.
    EXPECT_EQ(informe("sb_UltimoPesaje") + informe("SB_ULTIMOPESAJE"), 0);
    const QString palpaciones = vista(*p, "vw_Palpaciones").replace("vw_Palpaciones", "VW_PALPACIONES");
    // The expected text comes from the template and has a single space before AS, so this shows
    // that the space added by renombrar is gone while the farm's capitals remain.
    EXPECT_EQ(vista(*c, "vw_Palpaciones"), palpaciones);
    EXPECT_EQ(informe("vw_Palpaciones"), 1);
}
