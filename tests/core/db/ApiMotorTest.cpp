// The calls that keep the engine's own API inside the data layer: typed
// binds and cells, the column and error questions, and the callbacks a
// connection holds, on a keyed farm file.
#include "core/db/Cell.h"
#include "core/db/SchemaObjects.h"
#include "core/db/Statement.h"

#include "DbTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// SetUp runs before each test, so a test may change tables freely. Statements and callback scopes
// are locals of the test body and go away before the connection held here.
class ApiMotor : public ::testing::Test {
protected:
    void SetUp() override { c = dbtest::openFarm(dbtest::makeFarm()); }
    std::shared_ptr<db::Connection> c;
};

// What a row holds, cell by cell, whatever its column declares.
TEST_F(ApiMotor, LasCeldasSeLeenConElTipoQueGuardan)
{
    // The picture starts with a zero byte, so a read that stopped at zero would lose it. The
    // letter cannot be turned into a number, so SQLite keeps it as text in the INTEGER column.
    c->execute(u"UPDATE Animales SET Foto = x'00FF10', Sexo = 'H' WHERE IDAnimal = 1"_s);
    // entero is what int32 gives whatever the cell holds: 55.5 is cut to 55, and a text without
    // digits, a blob or a null gives 0. bytes is the length of the cell's content, for a number
    // that of its text form.
    struct Caso {
        const char* columna;
        db::CellType tipo;
        qint64 entero;
        int bytes;
    };
    const Caso casos[] = {
        {"IDAnimal", db::CellType::Integer, 1, 1},
        {"Nombre", db::CellType::Text, 0, 6},
        {"Peso", db::CellType::Real, 55, 4},  // "55.5"
        {"Sexo", db::CellType::Text, 0, 1},   // a text in an INTEGER column stays a text
        {"Foto", db::CellType::Blob, 0, 3},
        {"NULL", db::CellType::Null, 0, 0},
    };
    for (const Caso& k : casos) {
        // A column name cannot be a bound parameter, so it is put into the SQL. The last case puts
        // the word NULL there, which selects a null cell.
        auto st = c->prepare(u"SELECT %1 FROM Animales WHERE IDAnimal = 1"_s.arg(QLatin1String(k.columna)));
        ASSERT_TRUE(st.next());
        SCOPED_TRACE(k.columna);
        // The type is asked before the bytes: in SQLite, counting the bytes of a number turns it
        // into text, and its type is undefined afterwards.
        EXPECT_EQ(st.cellType(0), k.tipo);
        EXPECT_EQ(st.int32(0), int(k.entero));
        EXPECT_EQ(st.cell(0).type(), k.tipo);
        EXPECT_EQ(st.bytes(0), k.bytes);
    }
    auto st = c->prepare(u"SELECT Foto FROM Animales WHERE IDAnimal = 1"_s);
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.blob(0).toByteArray(), QByteArray::fromHex("00FF10"));
}

// Each typed bind gives the engine the value and type it says.
TEST_F(ApiMotor, CadaEnlaceTipadoLlegaConSuTipo)
{
    // Both uses of ?1 take the same bind. typeof names the type the engine received and quote
    // writes the value as an SQL literal, so the pair tells apart values that would print alike.
    auto st = c->prepare(u"SELECT typeof(?1), quote(?1)"_s);
    // Runs the statement, joins both columns and rewinds it, because SQLite refuses a new bind on
    // a statement that is still on a row. EXPECT is used since ASSERT cannot return from a lambda
    // that gives a value.
    const auto leer = [&] {
        EXPECT_TRUE(st.next());
        const QString r = st.text(0) + u'|' + st.text(1);
        st.rewind();
        return r;
    };
    st.bindNull(1);
    EXPECT_EQ(leer(), u"null|NULL"_s);
    // This is 2 to the power 53 plus 1, which a double cannot hold: passing through one would
    // change the last digit.
    st.bindInt64(1, Q_INT64_C(9007199254740993));
    EXPECT_EQ(leer(), u"integer|9007199254740993"_s);
    st.bindReal(1, 2.5);
    EXPECT_EQ(leer(), u"real|2.5"_s);
    st.bindText(1, u"Ñandú 'x'");
    EXPECT_EQ(leer(), u"text|'Ñandú ''x'''"_s);
    // A null string view is bound as an empty text and not as NULL. Blobs follow the same rule
    // below; NULL has its own call, bindNull.
    st.bindText(1, QStringView());
    EXPECT_EQ(leer(), u"text|''"_s);
    st.bindUtf8(1, "Ñu");
    EXPECT_EQ(leer(), u"text|'Ñu'"_s);
    st.bindBlob(1, QByteArray::fromHex("CAFE"));
    EXPECT_EQ(leer(), u"blob|X'CAFE'"_s);
    st.bindBlob(1, QByteArrayView());
    EXPECT_EQ(leer(), u"blob|X''"_s);
    // Lent bytes are the caller's, read where they lie when the statement runs.
    const QByteArray texto = "Ñu", blob = QByteArray::fromHex("CAFE");
    // texto and blob are named variables because they must stay alive and unchanged until the
    // statement has run. A temporary would be gone by then.
    st.lendUtf8(1, texto);
    EXPECT_EQ(leer(), u"text|'Ñu'"_s);
    st.lendBlob(1, blob);
    EXPECT_EQ(leer(), u"blob|X'CAFE'"_s);
    st.lendBlob(1, QByteArrayView());
    EXPECT_EQ(leer(), u"blob|X''"_s);
    // The query has a single parameter, so index 2 is refused.
    EXPECT_THROW(st.lendUtf8(2, texto), db::Error);
    // A cleared parameter reads as NULL, and the lent bytes are no longer referred to.
    st.clearBindings();
    EXPECT_EQ(leer(), u"null|NULL"_s);
}

// A row copied through bindCell and through an owned Cell keeps each
// stored value as it was: a text in an INTEGER column stays a text.
TEST_F(ApiMotor, UnaCeldaCopiadaConservaTipoYBytes)
{
    // Only the second animal is changed, so the three rows give both a null and a blob, and both a
    // number and a text, for the INTEGER columns of Copia.
    c->executeScript(u"CREATE TABLE Copia (A INTEGER, B INTEGER);"
                     "UPDATE Animales SET Sexo = 'H7', Foto = x'0102' WHERE IDAnimal = 2;"_s);
    std::vector<db::Cell> guardadas;
    {
        auto de = c->prepare(u"SELECT Sexo, Foto FROM Animales ORDER BY IDAnimal"_s);
        auto a = c->prepare(u"INSERT INTO Copia (A, B) VALUES (?, ?)"_s);
        while (de.next()) {
            // Parameters count from 1 and columns from 0. bindCell takes the cell of the row that
            // de is on now, so the insert has to run before de moves on.
            a.bindCell(1, de, 0);
            a.bindCell(2, de, 1);
            a.run();
            // The insert must be reset before it can be bound and run again for the next row.
            a.reset();
            // Two cells are kept per animal, so animal n, counting from 0, has its Sexo at 2n and
            // its Foto at 2n + 1.
            guardadas.push_back(de.cell(0));
            guardadas.push_back(de.cell(1));
        }
    }  // the reading statement is gone; the cells stay
    // The second pass inserts the same three rows from the kept cells, after the statement they
    // came from has been destroyed.
    auto a = c->prepare(u"INSERT INTO Copia (A, B) VALUES (?, ?)"_s);
    for (size_t i = 0; i < guardadas.size(); i += 2) {
        a.bind(1, guardadas[i]);
        a.bind(2, guardadas[i + 1]);
        a.run();
        a.reset();
    }
    // Index 2 is the Sexo of the second animal, the text H7; index 0 is the number -1 of the first
    // and index 1 its missing picture.
    EXPECT_EQ(guardadas[2].text(), u"H7"_s);
    EXPECT_EQ(guardadas[2].utf8(), "H7");
    EXPECT_EQ(guardadas[0].int64(), -1);
    EXPECT_TRUE(guardadas[1].isNull());
    // Moving a cell hands over its value and leaves the source reading as null, not in an
    // undefined state.
    db::Cell movida = std::move(guardadas[2]);
    EXPECT_TRUE(guardadas[2].isNull());
    EXPECT_EQ(movida.type(), db::CellType::Text);
    const QString filas = c->scalar(u"SELECT group_concat(typeof(A) || ':' || quote(A) || ',' || quote(B), ' ')"
                                    " FROM Copia"_s)
                              .toString();
    // One pass as it should look, with type and literal of A and the literal of B. The table must
    // hold it twice, once through bindCell and once through owned cells.
    const QString una = u"integer:-1,NULL text:'H7',X'0102' integer:-1,NULL"_s;
    EXPECT_EQ(filas, una + u' ' + una);
}

// columnInfo gives an empty result, not an error, when it finds no such column, so callers can use
// it as a question.
TEST_F(ApiMotor, ColumnasDeUnaTabla)
{
    const auto id = c->columnInfo(u"Animales"_s, u"IDAnimal"_s);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->declaredType, u"INTEGER"_s);
    EXPECT_EQ(id->collation, u"BINARY"_s);
    EXPECT_TRUE(id->primaryKey);
    EXPECT_TRUE(id->autoIncrement);
    // Names are matched without regard to case, as SQLite does.
    const auto nombre = c->columnInfo(u"animales"_s, u"NOMBRE"_s);
    ASSERT_TRUE(nombre);
    EXPECT_TRUE(nombre->notNull);
    EXPECT_FALSE(nombre->primaryKey);
    EXPECT_EQ(nombre->declaredType, u"TEXT"_s);
    EXPECT_FALSE(c->columnInfo(u"Animales"_s, u"NoExiste"_s));
    EXPECT_FALSE(c->columnInfo(u"NoExiste"_s, u"IDAnimal"_s));
    // An empty column name finds nothing, and neither does a third argument that does not match.
    EXPECT_FALSE(c->columnInfo(u"Animales"_s, QString()));
    EXPECT_FALSE(c->columnInfo(u"Animales"_s, u"IDAnimal"_s, u"otra"_s));
}

// Each failure raises db::Error with the number the program tests.
TEST_F(ApiMotor, LosFallosDelMotorLleganComoError)
{
    // The query has one parameter, numbered 1, so 0, 2 and 5 are all out of range. The typed binds
    // report it with the same number.
    auto st = c->prepare(u"SELECT ?"_s);
    EXPECT_DB_ERROR(st.bindInt64(2, 1), db::err::kTooFewParameters);
    EXPECT_DB_ERROR(st.bindText(0, u"x"), db::err::kTooFewParameters);
    EXPECT_DB_ERROR(st.bindBlob(5, "x"), db::err::kTooFewParameters);
    // An unknown name is a parameter the query lacks, as the program has always said.
    EXPECT_DB_ERROR(c->prepare(u"SELECT NoExiste FROM Animales"_s), db::err::kTooFewParameters);

    // An empty result means the SQL compiles; otherwise it holds the engine's message, which names
    // the unknown column.
    EXPECT_FALSE(c->syntaxError(u"SELECT Nombre FROM Animales"_s));
    const auto falta = c->syntaxError(u"SELECT NoExiste FROM Animales"_s);
    ASSERT_TRUE(falta);
    EXPECT_TRUE(falta->contains(u"NoExiste"_s)) << falta->toStdString();
    EXPECT_TRUE(c->syntaxError(u"SELEC 1"_s));
    // Nothing ran: the trial's insert left no row.
    EXPECT_FALSE(c->syntaxError(u"INSERT INTO Notas VALUES ('tres', NULL)"_s));
    EXPECT_EQ(c->scalar(u"SELECT count(*) FROM Notas"_s).toInt(), 2);

    // The handle's error read after the fact is the one the statement raised.
    long numero = 0;
    // If nothing were thrown, numero would stay 0 and the comparison after the block would fail.
    try {
        c->execute(u"INSERT INTO Animales (Nombre) VALUES (NULL)"_s);
    } catch (const db::Error& fallo) {
        numero = fallo.number;
    }
    EXPECT_EQ(numero, db::err::kRequiredField);
    // Builds the error from what the handle still remembers, so it comes right after the failed
    // insert: another statement on the connection could replace it.
    const db::Error e = c->error(19 /* constraint */, db::StatementKind::Insert);
    EXPECT_EQ(e.number, numero);
    // SQLite's extended codes keep the basic code in their low byte. A missing required value is
    // 1299, which is 5 * 256 + 19, so the mask gives 19.
    EXPECT_EQ(e.sqliteCode & 0xff, 19);
}

// A progress callback answers true to let the query go on and false to stop it. It lasts as long
// as the object onProgress returns, so that object has to be kept in a variable.
TEST_F(ApiMotor, UnaSentenciaInterrumpidaLanzaCancelada)
{
    // Counting 200000 generated rows takes long enough for the callback to be asked many times.
    const QString larga = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000)"
                          " SELECT count(*) FROM n"_s;
    int llamadas = 0;
    {
        // The first four calls answer true and the fifth false. The count of exactly 5 shows that
        // the engine does not ask again after being told to stop.
        auto sigue = c->onProgress(100, [&] { return ++llamadas < 5; });
        EXPECT_DB_ERROR(c->scalar(larga), db::err::kCancelled);
        EXPECT_EQ(llamadas, 5);
        {
            // The latest scope is the one asked; the one before comes back after it.
            int interior = 0;
            // This callback agrees every time, so the query finishes. Had the outer one been asked
            // as well, its count would already be past the limit and the query would stop.
            auto otra = c->onProgress(100, [&] { return ++interior > 0; });
            EXPECT_EQ(c->scalar(larga).toInt(), 200000);
            EXPECT_GT(interior, 0);
        }
        // Without this the count would start at 5 and the first call would already say stop,
        // instead of the fifth.
        llamadas = 0;
        EXPECT_DB_ERROR(c->scalar(larga), db::err::kCancelled);
    }
    EXPECT_EQ(c->scalar(larga).toInt(), 200000);
}

// Unlike progress callbacks, update listeners add up: an inner scope hears the changes and so does
// the outer one. Expected entries read operation, table and rowid, where 0 is an insert, 1 an
// update and 2 a delete.
TEST_F(ApiMotor, CambiosDeFilasYCuentaDeCambios)
{
    std::vector<QString> vistos, segundo;
    const qint64 antes = c->totalChanges();
    {
        auto uno = c->onUpdate([&](db::RowChange op, QStringView tabla, qint64 fila) {
            vistos.push_back(u"%1 %2 %3"_s.arg(int(op)).arg(tabla).arg(fila));
        });
        // The rowid is given so that the expected entry is known beforehand.
        c->execute(u"INSERT INTO Notas (rowid, Texto) VALUES (10, 'x')"_s);
        {
            auto dos = c->onUpdate([&](db::RowChange, QStringView tabla, qint64) { segundo.push_back(tabla.toString()); });
            c->execute(u"UPDATE Pesajes SET Peso = Peso + 1 WHERE IDAnimal = 1"_s);
        }
        c->execute(u"DELETE FROM Notas WHERE rowid = 10"_s);
        // Creating a table is not reported as a row change. The name has a letter outside ASCII to
        // show that it reaches the listener intact.
        c->execute(u"CREATE TABLE \"Años\" (x)"_s);
        c->execute(u"INSERT INTO \"Años\" (rowid, x) VALUES (3, 1)"_s);
    }
    c->execute(u"DELETE FROM Notas"_s);  // no scope alive: nothing seen
    EXPECT_EQ(vistos, (std::vector<QString>{u"0 Notas 10"_s, u"1 Pesajes 1"_s, u"1 Pesajes 2"_s, u"2 Notas 10"_s,
                                             u"0 Años 3"_s}));
    EXPECT_EQ(segundo, (std::vector<QString>{u"Pesajes"_s, u"Pesajes"_s}));
    // Counts rows whether or not a listener is alive: 1 insert, 2 updates, 1 delete, 1 insert and
    // the 2 notes deleted at the end make 7.
    EXPECT_EQ(c->totalChanges() - antes, 7);

    // A second connection to the same file has its own id, so the id tells connections apart and
    // not files. Closing turns it to null.
    auto otra = db::Connection::open(c->path(), dbtest::farmKey());
    EXPECT_NE(otra->id(), c->id());
    EXPECT_NE(c->id(), nullptr);
    otra->close();
    EXPECT_EQ(otra->id(), nullptr);
}

// The callback comes when a statement ends, either by running out of rows or by being reset
// halfway, and its last argument counts rows read, not rows changed.
TEST_F(ApiMotor, CadaSentenciaTerminadaDiceSusFilas)
{
    struct Fin {
        QString sql;
        qint64 filas;
    };
    std::vector<Fin> fines;
    int segundo = 0;
    {
        auto traza = c->onStatementEnd([&](const QString& sql, qint64 ns, qint64 filas) {
            EXPECT_GE(ns, 0);
            fines.push_back({sql, filas});
        });
        auto st = c->prepare(u"SELECT IDPesaje FROM Pesajes"_s);
        // Reading to the end already reports the statement with its 3 rows, before any reset.
        while (st.next()) {
        }
        {
            auto otra = c->onStatementEnd([&](const QString&, qint64, qint64) { ++segundo; });
            // The statement had finished, so this reset reports nothing more. The inner listener
            // therefore hears one end, that of the run cut short after a row.
            st.reset();
            ASSERT_TRUE(st.next());  // one row read, then reset: ends there
            st.reset();
        }
        c->execute(u"UPDATE Notas SET Texto = Texto"_s);
    }
    // The listener's scope is over, so this query leaves no fourth entry.
    c->scalar(u"SELECT 1"_s);
    ASSERT_EQ(fines.size(), 3u);
    EXPECT_EQ(fines[0].sql, u"SELECT IDPesaje FROM Pesajes"_s);
    EXPECT_EQ(fines[0].filas, 3);
    EXPECT_EQ(fines[1].filas, 1);
    EXPECT_EQ(fines[2].sql, u"UPDATE Notas SET Texto = Texto"_s);
    // The update touches both notes but returns no rows, hence 0.
    EXPECT_EQ(fines[2].filas, 0);
    EXPECT_EQ(segundo, 1);
}

TEST_F(ApiMotor, CopiaDeLaBaseEnOtroArchivo)
{
    // Makes an empty target for a copy. The copy goes by pages, so the target is created with the
    // page size of the source.
    const auto nueva = [&] {
        db::OpenOptions o;
        o.journal = db::Journal::Rollback;
        o.pageSize = c->pageSize();
        return db::Connection::create(dbtest::newPath(u"copia.fin"_s), dbtest::farmKey(), o);
    };
    // Several steps' worth of pages, so the copy is told its progress.
    c->execute(u"CREATE TABLE Relleno AS SELECT randomblob(6000000) AS b"_s);
    auto copia = nueva();
    int avisos = 0;
    // The callback gets the amount done and the total, and its true answer lets the copy continue.
    c->copyTo(*copia, [&](int hecho, int total) {
        EXPECT_LE(hecho, total);
        ++avisos;
        return true;
    });
    EXPECT_GT(avisos, 0);
    EXPECT_EQ(copia->scalar(u"SELECT group_concat(Nombre) FROM Animales"_s).toString(), u"Aurora,Bruno,Canela"_s);
    EXPECT_EQ(copia->scalar(u"SELECT length(b) FROM Relleno"_s).toInt(), 6000000);

    // The copy is refused at the first progress call, when part of it may already have been
    // written. The target must come out as it was before: its own table is there and none of the
    // source's.
    auto cancelada = nueva();
    cancelada->execute(u"CREATE TABLE Propia (x)"_s);
    EXPECT_DB_ERROR(c->copyTo(*cancelada, [](int, int) { return false; }), db::err::kCancelled);
    EXPECT_TRUE(cancelada->hasTable(u"Propia"_s));
    EXPECT_FALSE(cancelada->hasTable(u"Animales"_s));
}

// Follows one table's entry in VeskObjetos through being stamped, forgotten and touched, while the
// table itself stays in place.
TEST_F(ApiMotor, SellosDelEsquemaSobreLaConexion)
{
    c->execute(u"CREATE TABLE Nueva (x)"_s);
    ASSERT_TRUE(db::stampSchemaObjects(*c));
    // Counts the entries instead of asking whether there is one, so a duplicate left by touching
    // would show as 2.
    const auto filas = [&] {
        return c->scalar(u"SELECT count(*) FROM VeskObjetos WHERE Nombre = 'Nueva'"_s).toInt();
    };
    EXPECT_EQ(filas(), 1);
    db::forgetSchemaObject(*c, u"Nueva"_s);
    EXPECT_EQ(filas(), 0);
    db::touchSchemaObject(*c, u"Nueva"_s, u"Tabla"_s);
    EXPECT_EQ(filas(), 1);
}

}  // namespace
