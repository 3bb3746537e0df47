// The template farm file: encrypted with the farm key, every catalogue table
// and column with its declared type, GUID defaults and the seeded rows.

#include "support/TestEnv.h"
#include "core/ProgramSettings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QUrl>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/db/Connection.h"
#include "core/db/SchemaObjects.h"
#include "core/db/SqlFunctions.h"

namespace {

// Opens the installed template farm file with the farm key and compares its encryption, tables,
// defaults and seeded rows with checked-in TSV lists and literal values. Tests that only read open
// templatePath(), which Db recognises and opens immutable; tests that insert must work on
// templateCopy(), because the installed file accepts no writes. Db gives results as text, so
// expected values are strings, and a query that fails looks like an empty result unless its code
// is asked for.
QString templatePath() { return QDir(testenv::shareDir()).filePath(QStringLiteral("pFinca.bkp")); }

// A keyed connection to a file; closed on scope exit.
class Db {
public:
    // The order is fixed: the key must be set before anything reads the file, and the page size
    // after the key but before the first read. Each step runs only if the one before succeeded, so
    // rc_ keeps the first failure.
    Db(const QString& path, const QByteArray& key, int pageSize = db::kFarmPageSize)
    {
        // The installed template read only and immutable: other tests copy
        // it meanwhile, and a log left beside it would go with the copy.
        if (path == templatePath()) {
            // toEncoded() escapes characters such as "?" or "#" in the path, which would otherwise
            // end the file name inside the URI. With immutable=1 SQLite takes no locks and looks
            // for no changes, so the file must not be written while it is open.
            const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
            // Without SQLITE_OPEN_URI the text could be taken as a plain file name and the
            // parameter would not be read.
            rc_ = sqlite3_open_v2(uri.constData(), &h_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        } else {
            // There is no CREATE flag, so a missing file is an error and not a new, empty
            // database.
            rc_ = sqlite3_open_v2(path.toUtf8().constData(), &h_, SQLITE_OPEN_READWRITE, nullptr);
        }
        if (rc_ == SQLITE_OK)
            rc_ = sqlite3_key(h_, key.constData(), key.size());
        if (rc_ == SQLITE_OK)
            rc_ = exec(QStringLiteral("PRAGMA cipher_page_size = %1").arg(pageSize));
        // SQLite keeps application functions per connection, so each connection registers them for
        // itself.
        if (rc_ == SQLITE_OK)
            db::registerSqlFunctions(h_);
    }
    // Needed after a failed open too, since SQLite usually hands back a handle even then. Closing
    // a null handle does nothing.
    ~Db() { sqlite3_close_v2(h_); }
    // The object owns its handle; a copy would close the same one twice.
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // SQLITE_OK does not prove that the key or the page size fits. Setting them reads nothing from
    // the file, so a wrong one first shows when a query runs.
    int openCode() const { return rc_; }

    // Rows of a query as text; the first failing code goes to *rc.
    QList<QStringList> rows(const QString& sql, int* rc = nullptr) const
    {
        QList<QStringList> out;
        sqlite3_stmt* st = nullptr;
        // If preparing fails, st stays null, the loop is not entered and finalizing the null
        // statement does nothing.
        int code = sqlite3_prepare_v2(h_, sql.toUtf8().constData(), -1, &st, nullptr);
        // SQLITE_OK lets the first step run after preparing, and SQLITE_ROW keeps the loop going.
        // Rows read before a failure stay in the result.
        while (code == SQLITE_OK || code == SQLITE_ROW) {
            code = sqlite3_step(st);
            if (code != SQLITE_ROW)
                break;
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                // NULL becomes a null QString, which isEmpty() does not tell from an empty text.
                row << (t ? QString::fromUtf8(t) : QString());
            }
            out << row;
        }
        sqlite3_finalize(st);
        // A finished query ends with SQLITE_DONE, which is reported as SQLITE_OK so that callers
        // compare with one success code.
        if (rc)
            *rc = code == SQLITE_DONE ? SQLITE_OK : code;
        return out;
    }
    // No row, a NULL and a failed query all give an empty string. A check for "0" therefore still
    // fails when the query itself is broken.
    QString scalar(const QString& sql) const
    {
        const auto r = rows(sql);
        return r.isEmpty() || r.first().isEmpty() ? QString() : r.first().first();
    }
    // Only the code is returned; the message can be read from handle() with sqlite3_errmsg until
    // the next call on the connection.
    int exec(const QString& sql) const { return sqlite3_exec(h_, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    sqlite3* handle() const { return h_; }

private:
    sqlite3* h_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Taken from the program's own settings, so the tests open the template with the key that the
// program uses.
QByteArray farmKey() { return ProgramSettings::farmDatabasePassword().toUtf8(); }

// Makes any name usable as an SQL identifier by doubling the quotes inside it: a"b becomes "a""b".
// Names cannot be bound as parameters, so they have to be put into the statement text.
QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace('"', "\"\"") + QLatin1Char('"'); }

// table -> [(column, type)] in file order, from a checked-in TSV with a header.
QList<QStringList> readTsv(const QString& name)
{
    QFile f(QDir(QStringLiteral(VESK_TEMPLATE_EXPECTED_DIR)).filePath(name));
    // ASSERT cannot be used in a function that returns a value. If the file does not open, the
    // result is empty and the callers' checks on the size stop the test.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(f.fileName());
    QList<QStringList> out;
    // Skipping empty parts drops the piece after the last line break. The split at tabs keeps
    // empty fields, so a row with an empty type still has all its fields.
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // Starts at 1 to pass over the header line.
    for (int i = 1; i < lines.size(); ++i)
        out << lines[i].split('\t');
    return out;
}

// A private copy of the template, so tests that write leave the built one intact.
QString templateCopy()
{
    // The directory is new for each call, because QFile::copy does not overwrite an existing file.
    // The path differs from templatePath(), so Db opens the copy for writing.
    const QString copy = QDir(testenv::newTempDir()).filePath(QStringLiteral("finca.fin"));
    EXPECT_TRUE(QFile::copy(templatePath(), copy));
    return copy;
}

TEST(Template, IsEncryptedWithTheFarmKey)
{
    ASSERT_TRUE(QFile::exists(templatePath())) << qPrintable(templatePath());
    ASSERT_FALSE(farmKey().isEmpty());

    QFile f(templatePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An unencrypted SQLite file begins with this text in its first 16 bytes.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));

    Db good(templatePath(), farmKey());
    ASSERT_EQ(good.openCode(), SQLITE_OK);
    EXPECT_FALSE(good.scalar(QStringLiteral("PRAGMA cipher_version")).isEmpty());
    EXPECT_EQ(good.scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_GT(good.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).toInt(), 100);

    // A key one character too long is still accepted on opening. The first query fails, because
    // the decrypted pages do not form a database.
    Db wrong(templatePath(), farmKey() + "x");
    int rc = SQLITE_OK;
    wrong.rows(QStringLiteral("SELECT count(*) FROM sqlite_master"), &rc);
    EXPECT_EQ(rc, SQLITE_NOTADB);
}

// The engine keeps no page size in the file: the template reads with the
// farm files' 4 KiB pages and with no other.
TEST(Template, HasFourKibPages)
{
    // 4096 is written out instead of taking the default argument, so the test would notice a
    // change of that constant.
    Db good(templatePath(), farmKey(), 4096);
    EXPECT_EQ(good.scalar(QStringLiteral("PRAGMA page_size")), QStringLiteral("4096"));
    EXPECT_EQ(good.scalar(QStringLiteral("SELECT count(*) > 100 FROM sqlite_master")), QStringLiteral("1"));

    // As with a wrong key, opening reports nothing and the first read fails.
    Db old(templatePath(), farmKey(), 1024);
    int rc = SQLITE_OK;
    old.rows(QStringLiteral("SELECT count(*) FROM sqlite_master"), &rc);
    EXPECT_EQ(rc, SQLITE_NOTADB);
}

// Every catalogue table and column exists with its declared type, and the
// template holds nothing the expected list does not name.
TEST(Template, TablesAreStampedForTheDataLayer)
{
    Db db(templatePath(), farmKey());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Animales'")),
              QStringLiteral("1"));
    // The data layer keeps its own list of objects, and a table must be entered there with a
    // creation stamp as well as exist in the schema.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Nombre = 'Animales' AND Creado IS NOT NULL")
                            .arg(QLatin1String(db::kObjectsTable))),
              QStringLiteral("1"));
}

TEST(Template, TablesAndColumnsMatchTheCatalogue)
{
    // Table name to its columns, each as a pair of name and declared type.
    QMap<QString, QList<QPair<QString, QString>>> expected;
    for (const QStringList& r : readTsv(QStringLiteral("template-columns.tsv"))) {
        // Checked before r[0] to r[2] are used.
        ASSERT_EQ(r.size(), 3) << qPrintable(r.join('|'));
        expected[r[0]].append({r[1], r[2]});
    }
    // Without this an empty list would let the loop over the expected tables pass without
    // comparing anything.
    ASSERT_GT(expected.size(), 100);

    Db db(templatePath(), farmKey());
    QSet<QString> actualTables;
    // SQLite's own tables are left out by name and those of the data layer by isInternalTable,
    // since the catalogue names neither.
    for (const QStringList& r : db.rows(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")))
        if (!db::isInternalTable(r[0]))
            actualTables.insert(r[0]);

    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString& table = it.key();
        // Reported once and skipped; otherwise each column of the missing table would be reported
        // as well.
        if (!actualTables.contains(table)) {
            ADD_FAILURE() << "falta la tabla " << qPrintable(table);
            continue;
        }
        QMap<QString, QString> actual;  // exact spelling -> declared type
        // In a row of table_info, field 1 is the column name and field 2 its declared type.
        for (const QStringList& r : db.rows(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
            actual.insert(r[1], r[2]);
        for (const auto& [column, type] : it.value()) {
            if (!actual.contains(column))
                ADD_FAILURE() << "falta la columna " << qPrintable(table) << "." << qPrintable(column);
            else
                EXPECT_EQ(actual.value(column), type) << qPrintable(table) << "." << qPrintable(column);
        }
        // The loop above finds columns that are missing, and the comparison of sizes finds those
        // that are too many.
        EXPECT_EQ(actual.size(), it.value().size()) << "columnas de más en " << qPrintable(table);
    }
    // The opposite direction: a table that exists but is not listed also fails.
    for (const QString& table : actualTables)
        EXPECT_TRUE(expected.contains(table)) << "tabla no catalogada " << qPrintable(table);
}

TEST(Template, TextColumnsCompareWithTheSpanishCollation)
{
    Db db(templateCopy(), farmKey());
    // The search below differs from this name in the case of every letter, including Ñ and Ú.
    // SQLite's built-in NOCASE folds only ASCII letters and would not find it.
    ASSERT_EQ(db.exec(QStringLiteral("INSERT INTO Razas (Nombre) VALUES ('Ñandú')")), SQLITE_OK);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Razas WHERE Nombre = 'ñANDÚ'")), QStringLiteral("1"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Razas WHERE Nombre = 'desconocido'")), QStringLiteral("1"));
}

// A row inserted without its GUID gets a braced one and its stamps; GUIDs are
// unique per table.
TEST(Template, SynchronisedTablesFillGuidAndStamps)
{
    // The 4 at the start of the third group and the 8, 9, A or B at the start of the fourth mark a
    // random (version 4) GUID. Hex digits must be upper case.
    const QRegularExpression guid(QStringLiteral(
        "^\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$"));
    const auto sync = readTsv(QStringLiteral("template-sync.tsv"));
    ASSERT_GE(sync.size(), 100);

    Db db(templateCopy(), farmKey());
    for (const QStringList& r : sync) {
        // The fields are the table and the name of its GUID column.
        ASSERT_EQ(r.size(), 2);
        const QString table = quoted(r[0]);
        const QString column = quoted(r[1]);
        // Sets no column at all, so each value comes from a default or a trigger, and no column
        // may require one from the caller.
        ASSERT_EQ(db.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)), SQLITE_OK)
            << qPrintable(r[0]) << ": " << sqlite3_errmsg(db.handle());
        // Read before any other insert on this connection, which would replace it.
        const qint64 rowid = sqlite3_last_insert_rowid(db.handle());
        const auto row = db.rows(QStringLiteral("SELECT %1, Creado, Modificado FROM %2 WHERE rowid = %3")
                                     .arg(column, table)
                                     .arg(rowid));
        // Stops before row[0] is used if the new row cannot be found.
        ASSERT_EQ(row.size(), 1) << qPrintable(r[0]);
        EXPECT_TRUE(guid.match(row[0][0]).hasMatch()) << qPrintable(r[0]) << ": " << qPrintable(row[0][0]);
        EXPECT_FALSE(row[0][1].isEmpty()) << qPrintable(r[0]) << ".Creado";
        EXPECT_FALSE(row[0][2].isEmpty()) << qPrintable(r[0]) << ".Modificado";

        // Repeats the GUID just generated, giving no other column. The refusal must come from
        // uniqueness, as an insert without any values was accepted above.
        const QString again = QStringLiteral("INSERT INTO %1 (%2) VALUES ('%3')").arg(table, column, row[0][0]);
        EXPECT_EQ(db.exec(again), SQLITE_CONSTRAINT) << "GUID repetido aceptado en " << qPrintable(r[0]);
    }
}

TEST(Template, CarriesTheCatalogueRows)
{
    Db db(templatePath(), farmKey());
    const auto categories = db.rows(QStringLiteral("SELECT IDCategoria, Etiqueta, Sexo, Maxima FROM Categorias ORDER BY IDCategoria"));
    // The loop below indexes ten rows.
    ASSERT_EQ(categories.size(), 10);
    const QStringList labels = {"Hembra Lactante", "Macho Lactante", "Hembra Crecimiento I", "Macho Crecimiento I",
                                "Hembra Crecimiento II", "Macho Crecimiento II", "Novilla Vientre", "Macho Ceba",
                                "Vaca", "Toro"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(categories[i][0].toInt(), i + 1);
        EXPECT_EQ(categories[i][1], labels[i]);
        // Female categories alternate with male ones, starting with a female: -1 stands at even
        // positions and 0 at odd ones.
        EXPECT_EQ(categories[i][2].toInt(), i % 2 == 0 ? -1 : 0) << "sexo de la categoría " << i + 1;
        // Adult categories must never be chosen by the age search (< 240).
        EXPECT_EQ(categories[i][3].toDouble() >= 240, i >= 6) << "edad máxima de la categoría " << i + 1;
    }

    // Indicator tables: every row number present, once, without gaps.
    struct Rows { const char* table; const char* key; int last; };
    // The last member is the highest row number expected, and so also the number of rows.
    for (const Rows& t : {Rows{"InformePorTiempo", "\"Número\"", 254}, Rows{"InformeProductividad", "numero", 179},
                          Rows{"InformePorParto", "numero", 65}, Rows{"InformePorTiempoPersonalizado", "\"Número\"", 100}}) {
        // If the count and the count of distinct numbers both equal the highest number and the
        // lowest is 1, whole row numbers can have neither gaps nor repeats. For 65 the row reads
        // 65, 1, 65, 65.
        const auto r = db.rows(QStringLiteral("SELECT count(*), min(%1), max(%1), count(DISTINCT %1) FROM %2")
                                   .arg(QString::fromUtf8(t.key), QString::fromUtf8(t.table)));
        EXPECT_EQ(r[0], (QStringList{QString::number(t.last), "1", QString::number(t.last), QString::number(t.last)}))
            << t.table;
    }

    // Pairs of a query and its single expected value. Where group_concat is used on several rows,
    // an ordered subquery feeds it, so that the joined text follows the ids and can be compared as
    // a whole.
    const QList<QPair<QString, QString>> single = {
        {"SELECT count(*) FROM FechasListados", "1"},
        {"SELECT count(*) FROM PlantillaIntervalosFiltro", "0"},
        {"SELECT count(*) FROM ListaHallazgos WHERE IDHallazgo = 44", "1"},
        {"SELECT count(*) FROM ListaDiagnosticos WHERE IDDiagnostico IN (19, 20, 21, 22, 23)", "5"},
        {"SELECT count(*) FROM ListaObsParto WHERE IDObservacion IN (1, 2, 4, 5, 6, 7, 8, 9, 10)", "9"},
        {"SELECT count(*) FROM TipoServicio WHERE IDTipoServicio BETWEEN 1 AND 6", "6"},
        {"SELECT NombreTipoIdentificacion FROM TipoIdentificacion WHERE IDTipoIdentificacion = 1", "Nombre"},
        {"SELECT count(*) FROM Razas WHERE Nombre = 'Desconocido'", "1"},
        {"SELECT count(*) FROM Potreros WHERE IDPotrero = 1", "1"},
        {"SELECT NombreMotivo FROM ListaMotivosEntrada WHERE IDMotivoEntrada = 1", "Nacimiento"},
        {"SELECT NombreMotivo FROM ListaMotivosEntrada WHERE IDMotivoEntrada = 6", "Carga electrónica"},
        {"SELECT descripcion FROM ListaObsParto WHERE IDObservacion = 1", "Parto Normal"},
        {"SELECT NombreMotivo FROM ListaMotivosSalida WHERE IDMotivoSalida = 2", "Muerte"},
        {"SELECT group_concat(TipoConcepcion) FROM (SELECT TipoConcepcion FROM TipoConcepcion ORDER BY idTipoConcepcion)",
         "MN,IA,TE,FIV,ND"},
        {"SELECT count(*) FROM ParametrosVarios WHERE Nombre IN ('PDefectoMachos', 'PDefectoHembras')", "2"},
        {"SELECT group_concat(IDListaMotivosSalidaKardex) FROM (SELECT IDListaMotivosSalidaKardex "
         "FROM ListaMotivosSalidaKardex ORDER BY 1)", "2,3,4,8,9"},
        {"SELECT group_concat(IDListaCuentasKardex) FROM (SELECT IDListaCuentasKardex FROM ListaCuentasKardex ORDER BY 1)",
         "1,2"},
        // Seeded rows carry fixed GUIDs, the same in every farm file.
        {"SELECT GuidListaMotivosSalidaKardex FROM ListaMotivosSalidaKardex WHERE IDListaMotivosSalidaKardex = 3",
         "{6F1C2A03-5B7E-5D31-9A40-0000000000A3}"},
        // The catalogues no window writes: the economy's concepts under their
        // types (3, 4 and 5 are the report's three cost classes), the labour
        // units, the calving types of the animal record, the grazing types,
        // the findings' parts, the kinds of production and the entry reasons
        // the loaders and the transfer name.
        {"SELECT group_concat(IDConcepto || ':' || IDTipo) FROM (SELECT * FROM ListaConceptos ORDER BY IDConcepto)",
         "1:1,2:1,3:2,4:2,5:2,6:2"},
        {"SELECT group_concat(Descripcion, '|') FROM (SELECT * FROM ListaConceptos WHERE IDConcepto BETWEEN 3 AND 5 "
         "ORDER BY IDConcepto)", "Costos variables|Costos fijos asignables|Costos fijos"},
        {"SELECT Unidad FROM ListaUnidad WHERE IDUnidad = 1", "Horas"},
        {"SELECT group_concat(descripcion, '|') FROM (SELECT * FROM ListaTipoParto WHERE IDTipoParto <= 5 "
         "ORDER BY IDTipoParto)", "Sencillo|Gemelo|Trillizo|Tetrallizo|Pentallizo"},
        {"SELECT count(*) FROM ListaPastoreo", "5"},
        {"SELECT group_concat(IDParte) FROM (SELECT IDParte FROM ListaPartes ORDER BY 1)", "0,1,2"},
        {"SELECT group_concat(Descripcion, '|') FROM (SELECT * FROM ListaExplotacion WHERE IDListaExplotacion <= 2 "
         "ORDER BY 1)", "Carne|Leche"},
        {"SELECT group_concat(IDMotivoEntrada || ':' || NombreMotivo, '|') FROM (SELECT * FROM ListaMotivosEntrada "
         "ORDER BY 1)", "1:Nacimiento|2:Compra|3:Transferencia|4:Otros|6:Carga electrónica"},
        // Every indicator has its name, description, normal values and
        // factors, one row per page element id.
        {"SELECT count(*) FROM ProductividadIndicadores WHERE ifnull(NomIndicador, '') = '' OR ifnull(Descripcion, '') = '' "
         "OR ifnull(ValoresNormales, '') = '' OR NOT EXISTS (SELECT 1 FROM ProductividadFactores f "
         "WHERE f.IDIndicador = ProductividadIndicadores.IDIndicador)", "0"},
        {"SELECT count(*) - count(DISTINCT CodIndicador) FROM ProductividadIndicadores", "0"},
        {"SELECT count(*) FROM ProductividadFactores f WHERE NOT EXISTS (SELECT 1 FROM ProductividadIndicadores i "
         "WHERE i.IDIndicador = f.IDIndicador)", "0"},
        {"SELECT NomIndicador FROM ProductividadIndicadores WHERE CodIndicador = 'lblMortalidadPredestete'",
         "Porcentaje de mortalidad predestete"},
    };
    // No expected value is empty, so a query that fails, and thus gives an empty string, cannot
    // pass.
    for (const auto& [sql, value] : single)
        EXPECT_EQ(db.scalar(sql), value) << qPrintable(sql);
}

// The seeded catalogues carry name-based GUIDs (a "5" opens the third
// group): every build, and so every farm file, names each row alike.
TEST(Template, SeededCataloguesCarryNameBasedGuids)
{
    Db db(templatePath(), farmKey());
    struct Catalogo { const char* tabla; const char* guid; };
    for (const Catalogo& t : {Catalogo{"ListaConceptos", "GuidListaConceptoEconomia"}, Catalogo{"ListaUnidad", "GuidListaUnidad"},
                              Catalogo{"ListaTipoParto", "GuidTipoParto"}, Catalogo{"ListaPastoreo", "GuidTipoPastoreo"},
                              Catalogo{"ListaPartes", "GuidListaParteUtero"},
                              Catalogo{"ListaMotivosEntrada", "GuidListaMotivoEntrada"}}) {
        // A braced GUID has 38 characters, and its third group starts at character 16, after the
        // brace, 8 digits, a hyphen, 4 digits and another hyphen. The comparison gives 1 or 0 per
        // row, so the sum counts the rows of the right form.
        const auto r = db.rows(QStringLiteral("SELECT count(*), count(DISTINCT %1), "
                                              "sum(length(%1) = 38 AND substr(%1, 16, 1) = '5') FROM %2")
                                   .arg(QString::fromUtf8(t.guid), QString::fromUtf8(t.tabla)));
        ASSERT_EQ(r.size(), 1);
        EXPECT_GT(r[0][0].toInt(), 0) << t.tabla;
        // count(DISTINCT) leaves out NULL, so a row without a GUID fails here just as a repeated
        // one does.
        EXPECT_EQ(r[0][1], r[0][0]) << t.tabla;
        EXPECT_EQ(r[0][2], r[0][0]) << t.tabla;
    }
}

// Fields that readers take by position keep their place.
TEST(Template, PositionalTablesKeepTheirFieldOrder)
{
    Db db(templatePath(), farmKey());
    // table_info lists the columns in their order in the table, so an index into the result is the
    // field's position.
    auto names = [&](const char* table) {
        QStringList out;
        for (const QStringList& r : db.rows(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table))))
            out << r[1];
        return out;
    };
    // Some columns are named by numbers. Here "1" must be the third field and "12" the last, since
    // readers count from a fixed position.
    EXPECT_EQ(names("InformePorTiempo").mid(0, 3), (QStringList{"Año", "Número", "1"}));
    EXPECT_EQ(names("InformePorTiempo").last(), QStringLiteral("12"));
    EXPECT_EQ(names("InformeProductividad").at(2), QStringLiteral("1"));
    // In this table one field precedes the numbered ones, so the column named "1" sits at index 1
    // and the name equals the index up to 10.
    const QStringList parto = names("InformePorParto");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(parto.at(i), QString::number(i));
    EXPECT_EQ(names("FechasListados"), (QStringList{"Proyeccion", "Inicial", "Final"}));
    EXPECT_EQ(names("Pastoreo").mid(0, 4), (QStringList{"IDPotrero", "IDAnimal", "FechaEntrada", "FechaSalida"}));
}

TEST(Template, OneSettingRowPerName)
{
    Db db(templateCopy(), farmKey());
    // The template already holds PDefectoMachos. This name differs only in case and must still
    // count as the same setting.
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('pdefectomachos', '5')")),
              SQLITE_CONSTRAINT);
    // The first row has to go in; only the repeated control name is refused.
    ASSERT_EQ(db.exec(QStringLiteral("INSERT INTO DatosFinca (Control) VALUES ('txtNomFinca')")), SQLITE_OK);
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO DatosFinca (Control) VALUES ('txtNomFinca')")), SQLITE_CONSTRAINT);
}

}  // namespace

// Readers rely on these defaults: a new paddock is in use (its number is read
// back among the active ones) and a new activity, left empty, counts as enabled.
TEST(Template, NewRowsTakeTheDefaultsReadersRelyOn)
{
    // The cases share one copy and do not disturb each other, as each writes to a different table.
    Db db(templateCopy(), farmKey());
    // One statement inserts a row without the column of interest, the other reads what that column
    // then holds.
    const struct {
        const char* insert;
        const char* read;
        const char* expected;
    } cases[] = {
        {"INSERT INTO Potreros (Nombre, IDPotreroPadre) VALUES ('Nuevo', 0)",
         "SELECT Activo FROM Potreros WHERE Nombre = 'Nuevo'", "-1"},
        {"INSERT INTO ListaActividades (Descripcion) VALUES ('Queso')",
         "SELECT ifnull(Activo, 'vacio') FROM ListaActividades WHERE Descripcion = 'Queso'", "vacio"},
        // A treatment made from typed text shows where lists read Activo = -1.
        {"INSERT INTO ListaPreventiva (DescripcionTratamiento) VALUES ('Ivermectina')",
         "SELECT Activo FROM ListaPreventiva WHERE DescripcionTratamiento = 'Ivermectina'", "-1"},
    };
    // The second case expects NULL. Its query turns NULL into 'vacio', because scalar() would give
    // an empty string for a NULL and for a failed query alike.
    for (const auto& c : cases) {
        ASSERT_EQ(db.exec(QString::fromUtf8(c.insert)), SQLITE_OK) << c.insert;
        EXPECT_EQ(db.scalar(QString::fromUtf8(c.read)), QString::fromUtf8(c.expected)) << c.read;
    }
}

// The ledger's closing month is the first row of this query: latest year and
// month holding a stock count, each month once.
TEST(Template, InventoryMonthsComeLatestFirst)
{
    Db db(templateCopy(), farmKey());
    // Two counts in March 2024, on different days and for different items, must give one row. The
    // December of 2023 tells an order by year and month from one by month alone.
    ASSERT_EQ(db.exec(QStringLiteral("INSERT INTO InventarioKardex (Fecha, IDElemento, Cantidad) VALUES "
                                     "('2023-12-31', 1, 1), ('2024-03-15', 1, 1), ('2024-03-01', 2, 1), "
                                     "('2024-02-10', 1, 1)")),
              SQLITE_OK);
    // The query has no ORDER BY, as its readers take the first row as it comes, so the order has
    // to come from the view itself. Months are plain numbers, 3 and not 03.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT Anio, Mes FROM cns_InventarioKardexAnioMes")),
              (QList<QStringList>{{"2024", "3"}, {"2024", "2"}, {"2023", "12"}}));
}

// Stock on a date reads each movement table by item and day through an index.
TEST(Template, LedgerMovementsAreReadByItemAndDay)
{
    Db db(templatePath(), farmKey());
    for (const char* t : {"InventarioKardex", "EntradasKardex", "SalidasKardex", "InventarioSemen", "EntradasSemen",
                          "SalidasSemen"}) {
        // EXPLAIN QUERY PLAN does not run the query, so the empty movement tables of the template
        // are enough. The condition is an exact item with an upper limit on the date, which an
        // index on item and then date can serve in one range.
        const auto plan = db.rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT sum(Cantidad) FROM %1 "
                                                 "WHERE IDElemento = 1 AND Fecha <= '2024-03-01'")
                                      .arg(QLatin1String(t)));
        QString detalle;
        // The last field of a plan row is its description, which names the index used. The rows
        // are joined because a plan may have several.
        for (const QStringList& r : plan)
            detalle += r.last() + QLatin1Char(' ');
        // Looks for part of the index name only, so the index of each table may carry its own
        // prefix.
        EXPECT_TRUE(detalle.contains(QStringLiteral("IDElemento_Fecha"))) << t << ": " << qPrintable(detalle);
    }
}
