// The table writer on a farm file made from the template: stamps of the
// synchronised tables, names checked before any SQL, one row per key, and
// tombstones written with the delete inside the caller's transaction.

#include "FincaPrueba.h"

#include "core/EscritorTabla.h"
#include "core/Reloj.h"

#include <QRegularExpression>

namespace {

using EscritorTabla::Valores;
using fincaprueba::FincaAbierta;

// Whole seconds, so the value compares equal after a trip through the file. The SQL conditions
// below repeat it as '2025-03-14 09:30:00' and must change with it.
const QDateTime kAhora(QDate(2025, 3, 14), QTime(9, 30, 0));

// GoogleTest builds a new fixture for each test, so each starts with its own finca. The clock is
// shared by the whole process: TearDown releases it even after a failed assertion, so that a
// pinned moment does not reach later tests.
class EscritorTablaTest : public ::testing::Test {
protected:
    void SetUp() override { Reloj::Fijar(kAhora); }
    void TearDown() override { Reloj::Liberar(); }
    db::Connection& c() { return *finca.conexion(); }
    // Both arguments are pasted into the SQL as text, so pass only literals written in the tests.
    // The default condition "1" is true for every row and counts the whole table.
    qint64 contar(const QString& tabla, const QString& donde = QStringLiteral("1"))
    {
        return finca.escalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, donde)).toLongLong();
    }

    FincaAbierta finca;
};

TEST_F(EscritorTablaTest, InsertarSellaLaTablaSincronizadaYDevuelveLaClaveDelInsert)
{
    const qint64 a = EscritorTabla::Insertar(c(), QStringLiteral("Pesajes"),
                                             {{QStringLiteral("IDAnimal"), 7}, {QStringLiteral("Peso"), 31.5},
                                              {QStringLiteral("Fecha"), QDate(2025, 3, 1)}});
    // Table and column are written in lower case on purpose: names are matched without regard to
    // case, and the row still lands in Pesajes.
    const qint64 b = EscritorTabla::Insertar(c(), QStringLiteral("pesajes"), {{QStringLiteral("idanimal"), 8}});
    EXPECT_NE(a, b);
    // The returned key is the rowid, which is how the tests find a row again.
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT IDAnimal FROM Pesajes WHERE rowid = ?"), {b}).toInt(), 8);

    const QString guid = finca.escalar(QStringLiteral("SELECT GuidPesaje FROM Pesajes WHERE rowid = ?"), {a}).toString();
    // A version 4 GUID in braces and upper case: the third group starts with 4 and the fourth with
    // 8, 9, A or B.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$"))
                    .match(guid)
                    .hasMatch())
        << guid.toStdString();
    EXPECT_NE(guid, finca.escalar(QStringLiteral("SELECT GuidPesaje FROM Pesajes WHERE rowid = ?"), {b}).toString());
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Creado FROM Pesajes WHERE rowid = ?"), {a}).toDateTime(), kAhora);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Modificado FROM Pesajes WHERE rowid = ?"), {a}).toDateTime(), kAhora);
}

// The clock stands at 2025 while the caller gives stamps of 2020, so a writer that overwrote them
// would show at once.
TEST_F(EscritorTablaTest, LosSellosQueDaElLlamadorSeRespetan)
{
    const QDateTime antes(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QString guid = QStringLiteral("{11111111-2222-4333-8444-555555555555}");
    const qint64 k = EscritorTabla::Insertar(c(), QStringLiteral("Pesajes"),
                                             {{QStringLiteral("IDAnimal"), 7},
                                              {QStringLiteral("GuidPesaje"), guid},
                                              {QStringLiteral("Creado"), antes},
                                              {QStringLiteral("Modificado"), antes}});
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT GuidPesaje FROM Pesajes WHERE rowid = ?"), {k}).toString(), guid);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Creado FROM Pesajes WHERE rowid = ?"), {k}).toDateTime(), antes);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Modificado FROM Pesajes WHERE rowid = ?"), {k}).toDateTime(), antes);
}

// A stamp or GUID given as none (a row copied from an older file) is no
// value: the new row still gets them, a change its Modificado.
TEST_F(EscritorTablaTest, UnSelloOGuidDadoSinValorSeSella)
{
    // None comes in two forms: a QVariant without a type and one holding a null QString. The
    // second has a valid type, so testing isValid() alone would let it through as a value.
    for (const QVariant& sinGuid : {QVariant(), QVariant(QString())}) {
        const qint64 k = EscritorTabla::Insertar(c(), QStringLiteral("Pesajes"),
                                                 {{QStringLiteral("IDAnimal"), 7},
                                                  {QStringLiteral("GuidPesaje"), sinGuid},
                                                  {QStringLiteral("Creado"), QVariant()},
                                                  {QStringLiteral("Modificado"), QVariant()}});
        // 32 hexadecimal digits, 4 hyphens and 2 braces make 38.
        EXPECT_EQ(finca.escalar(QStringLiteral("SELECT length(GuidPesaje) FROM Pesajes WHERE rowid = ?"), {k}).toInt(), 38);
        EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Creado FROM Pesajes WHERE rowid = ?"), {k}).toDateTime(), kAhora);
        EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Modificado FROM Pesajes WHERE rowid = ?"), {k}).toDateTime(), kAhora);
    }
    // Plain SQL goes round the writer, which leaves an old Modificado in the row for the update to
    // replace.
    finca.ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Peso, Modificado) VALUES (9, 10, '2020-01-02 03:04:05')"));
    EscritorTabla::Actualizar(c(), QStringLiteral("Pesajes"), {{QStringLiteral("Peso"), 11}, {QStringLiteral("Modificado"), QVariant()}},
                              QStringLiteral("IDAnimal = ?"), {9});
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 9 AND Modificado = '2025-03-14 09:30:00'")), 1);
}

// Writers of many rows keep their stamps from row to row: each row still
// takes the clock of its own insert, however the writers take turns, the
// clock moves (back too) or the caller gives Creado itself.
TEST_F(EscritorTablaTest, CadaFilaDeUnaInsercionLlevaElMomentoDeSuAlta)
{
    const QDateTime antes(QDate(2020, 1, 2), QTime(3, 4, 5));
    // t2 is 09:30:01 and differs from t1 only in the second; t3 is 09:31:01 and differs in the
    // minute as well.
    const QDateTime t1 = kAhora, t2 = kAhora.addSecs(1), t3 = kAhora.addSecs(61);
    EscritorTabla::Insercion a(c(), QStringLiteral("Pesajes"), {QStringLiteral("IDAnimal")});
    EscritorTabla::Insercion b(c(), QStringLiteral("Pesajes"), {QStringLiteral("IDAnimal")});
    // Creado is among the columns named here, so its value comes from the caller with each row,
    // while Modificado still comes from the clock.
    EscritorTabla::Insercion conCreado(c(), QStringLiteral("Pesajes"), {QStringLiteral("IDAnimal"), QStringLiteral("Creado")});
    // One insert: the writer used, the clock pinned just before it and the two stamps the row must
    // then hold. The writer is held by reference, so the three writers have to outlive the steps.
    struct Paso {
        EscritorTabla::Insercion& escritor;
        QDateTime reloj, creado, modificado;
    };
    // The order matters. At t2 writer b goes first and a must notice the change too; after t3 the
    // clock goes back to t1 for a, so a stamp kept from t2 would be wrong; the last step repeats
    // t3 on conCreado after the clock has moved away and returned.
    const std::vector<Paso> pasos = {
        {a, t1, t1, t1},   {b, t1, t1, t1},      {conCreado, t1, antes, t1}, {a, t1, t1, t1},
        {b, t2, t2, t2},   {a, t2, t2, t2},      {conCreado, t3, antes, t3}, {a, t1, t1, t1},
        {conCreado, t3, antes, t3},
    };
    int animal = 100;
    for (const Paso& p : pasos) {
        Reloj::Fijar(p.reloj);
        // Values follow the order of the columns given to the constructor, so conCreado,
        // recognised by its address, needs a second one. Only the chosen branch runs, so animal
        // rises by one per step, from 101 to 109.
        const qint64 k = &p.escritor == &conCreado ? p.escritor.Insertar({++animal, antes}) : p.escritor.Insertar({++animal});
        SCOPED_TRACE(animal);
        // Stamps are compared as ISO text, which lets a failure print readable moments.
        const auto sello = [&](const char* columna) {
            return finca.escalar(QStringLiteral("SELECT %1 FROM Pesajes WHERE rowid = ?").arg(QLatin1String(columna)), {k})
                .toDateTime()
                .toString(Qt::ISODate)
                .toStdString();
        };
        EXPECT_EQ(sello("Creado"), p.creado.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(sello("Modificado"), p.modificado.toString(Qt::ISODate).toStdString());
    }
}

TEST_F(EscritorTablaTest, UnaTablaNoSincronizadaNoRecibeSellos)
{
    // FechasListados has neither stamps nor GUID; the writer adds no column.
    EXPECT_FALSE(EscritorTabla::EsSincronizada(QStringLiteral("FechasListados")));
    EXPECT_TRUE(EscritorTabla::EsSincronizada(QStringLiteral("Potreros")));
    // Emptied first, so that the count of one below can only be the row inserted next.
    finca.ejecutar(QStringLiteral("DELETE FROM FechasListados"));
    EscritorTabla::Insertar(c(), QStringLiteral("FechasListados"), {{QStringLiteral("Inicial"), QDate(2025, 1, 1)}});
    EXPECT_EQ(contar(QStringLiteral("FechasListados")), 1);
}

TEST_F(EscritorTablaTest, NombresQueNoSonDelArchivoSeRechazanSinEscribirNada)
{
    // The one row that every refused call must leave as it is; the checks in the loop look for
    // exactly these values.
    finca.ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Peso) VALUES (1, 10)"));
    struct Caso {
        const char* nombre;
        std::function<void()> escribir;
        long error;
    };
    // The lambdas only run in the loop below. A column or table name is looked up whole, so text
    // carrying extra SQL is simply a name that does not exist. A condition of blanks counts as no
    // condition and gives kSyntax, which keeps a forgotten condition from touching the whole
    // table. The last case asks for animal 99, which has no row, so the bad key name must be
    // refused even when there is nothing to update.
    const std::vector<Caso> casos = {
        {"columna desconocida",
         [&] { EscritorTabla::Insertar(c(), QStringLiteral("Pesajes"), {{QStringLiteral("IDAnimal"), 1}, {QStringLiteral("Nada"), 2}}); },
         db::err::kItemNotFound},
        {"columna con SQL",
         [&] { EscritorTabla::Actualizar(c(), QStringLiteral("Pesajes"), {{QStringLiteral("Peso = 0, IDAnimal"), 2}},
                                         QStringLiteral("IDAnimal = ?"), {1}); },
         db::err::kItemNotFound},
        {"tabla desconocida", [&] { EscritorTabla::Insertar(c(), QStringLiteral("NoExiste"), {}); }, db::err::kTableNotFound},
        {"una vista no es una tabla",
         [&] { EscritorTabla::Insertar(c(), QStringLiteral("sb_UltimoParto"), {{QStringLiteral("IDAnimal"), 1}}); },
         db::err::kTableNotFound},
        {"tabla del sistema",
         [&] { EscritorTabla::Borrar(c(), QStringLiteral("sqlite_master"), QStringLiteral("1"), {}); },
         db::err::kTableNotFound},
        {"tabla con SQL",
         [&] { EscritorTabla::Borrar(c(), QStringLiteral("Pesajes; DROP TABLE Animales"), QStringLiteral("1"), {}); },
         db::err::kTableNotFound},
        {"actualizar sin condición",
         [&] { EscritorTabla::Actualizar(c(), QStringLiteral("Pesajes"), {{QStringLiteral("Peso"), 0}}, QString(), {}); },
         db::err::kSyntax},
        {"borrar sin condición", [&] { EscritorTabla::Borrar(c(), QStringLiteral("Pesajes"), QStringLiteral("  "), {}); },
         db::err::kSyntax},
        {"clave desconocida al guardar",
         [&] { EscritorTabla::Guardar(c(), QStringLiteral("Pesajes"), {{QStringLiteral("Nada"), 1}}, {},
                                      QStringLiteral("IDAnimal = ?"), {99}); },
         db::err::kItemNotFound},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        try {
            caso.escribir();
            // Reached only when the call did not throw. The failure is recorded and the loop goes
            // on, so the row checks and the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, caso.error);
        }
        EXPECT_EQ(contar(QStringLiteral("Pesajes")), 1);
        // The count alone would miss an update that changed the row in place, such as Peso set to
        // 0.
        EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("Peso = 10 AND IDAnimal = 1")), 1);
        EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), 0);
        // Guards against the DROP TABLE carried in one of the table names.
        EXPECT_TRUE(finca.conexion()->hasTable(QStringLiteral("Animales")));
    }
}

TEST_F(EscritorTablaTest, ActualizarSellaModificadoYConservaIdentidad)
{
    const QDateTime antes(QDate(2020, 1, 2), QTime(3, 4, 5));
    // Inserted with plain SQL so that all three rows start with old stamps. Two share animal 1 and
    // will match the condition; the row of animal 2 is the control.
    finca.ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Peso, Creado, Modificado) VALUES (1, 10, ?, ?), "
                                  "(1, 11, ?, ?), (2, 12, ?, ?)"),
                   {antes, antes, antes, antes, antes, antes});
    const QString guid = finca.escalar(QStringLiteral("SELECT GuidPesaje FROM Pesajes WHERE IDAnimal = 1 AND Peso = 10"))
                             .toString();
    // The return value is the number of rows changed, here the weights 10 and 11.
    EXPECT_EQ(EscritorTabla::Actualizar(c(), QStringLiteral("Pesajes"), {{QStringLiteral("Condicion"), 3}},
                                        QStringLiteral("IDAnimal = ?"), {1}),
              2);
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("Condicion = 3 AND Modificado = '2025-03-14 09:30:00'")),
              2);
    // Creado stays old on all three rows, the updated ones included.
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("Creado = '2020-01-02 03:04:05'")), 3);
    // The row outside the condition keeps its old Modificado too.
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 2 AND Modificado = '2020-01-02 03:04:05'")),
              1);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT GuidPesaje FROM Pesajes WHERE IDAnimal = 1 AND Peso = 10")).toString(),
              guid);
}

TEST_F(EscritorTablaTest, GuardarEscribeUnaFilaPorClave)
{
    const QString tabla = QStringLiteral("CondicionCorporal");
    const QString donde = QStringLiteral("IDAnimal = ? AND Fecha = ?");
    const QDate dia(2025, 3, 1);
    // The key is given twice: as column values, used when a new row is inserted, and as a
    // condition with its arguments, used to find an existing one. Both must describe the same row,
    // or the next save would not find what this one wrote.
    auto guardar = [&](int animal, double condicion) {
        return EscritorTabla::Guardar(c(), tabla, {{QStringLiteral("IDAnimal"), animal}, {QStringLiteral("Fecha"), dia}},
                                      {{QStringLiteral("Condicion"), condicion}}, donde, {animal, dia});
    };
    const qint64 primera = guardar(5, 2.5);
    const QString guid = finca.escalar(QStringLiteral("SELECT GuidCondicionCorporal FROM CondicionCorporal WHERE rowid = ?"),
                                       {primera})
                             .toString();
    EXPECT_EQ(guardar(5, 3.0), primera);  // same key: updated in place
    EXPECT_NE(guardar(6, 3.5), primera);  // another animal: its own row
    EXPECT_EQ(contar(tabla), 2);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Condicion FROM CondicionCorporal WHERE rowid = ?"), {primera}).toDouble(),
              3.0);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT GuidCondicionCorporal FROM CondicionCorporal WHERE rowid = ?"),
                            {primera})
                  .toString(),
              guid);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), 0);  // an update is no delete and insert
}

TEST_F(EscritorTablaTest, BorrarEscribeLasLapidasAntesYSeDeshaceConLaTransaccionDelLlamador)
{
    finca.ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Peso) VALUES (1, 10), (1, 11), (2, 12)"));
    {
        // Going out of scope without a commit rolls the transaction back. Borrar and Insertar must
        // therefore work inside it and not commit on their own.
        db::Transaction t(finca.conexion());
        EXPECT_EQ(EscritorTabla::Borrar(c(), QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ?"), {1}), 2);
        EscritorTabla::Insertar(c(), QStringLiteral("Pesajes"), {{QStringLiteral("IDAnimal"), 3}});
        // no commit: the caller's failure takes every write back
    }
    // Both deleted rows are back and the one for animal 3 is gone, which gives three again; the
    // tombstones went with them.
    EXPECT_EQ(contar(QStringLiteral("Pesajes")), 3);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), 0);

    // The same delete outside the transaction stays. It finds two rows again, which also shows
    // that the rollback restored them.
    EXPECT_EQ(EscritorTabla::Borrar(c(), QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = ?"), {1}), 2);
    EXPECT_EQ(contar(QStringLiteral("Pesajes")), 1);
    // One tombstone per deleted row, with the table's name and the pinned moment of the delete.
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"),
                     QStringLiteral("NombreTabla = 'Pesajes' AND FechaModificacion = '2025-03-14 09:30:00'")),
              2);
    // No tombstone may carry the GUID of a row that is still there, here the one of animal 2.
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro IN (SELECT GuidPesaje FROM Pesajes)")),
              0);
}

TEST_F(EscritorTablaTest, BorrarDeUnaTablaNoSincronizadaNoDejaLapidas)
{
    finca.ejecutar(QStringLiteral("DELETE FROM FechasListados"));
    finca.ejecutar(QStringLiteral("INSERT INTO FechasListados (Inicial) VALUES ('2025-01-01')"));
    // A condition without placeholders takes an empty argument list. The row is deleted and
    // counted as usual; only the tombstone is left out, since FechasListados is not synchronised.
    EXPECT_EQ(EscritorTabla::Borrar(c(), QStringLiteral("FechasListados"), QStringLiteral("Inicial IS NOT NULL"), {}), 1);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), 0);
}

}  // namespace

namespace {

// The order is what makes this a test: the first insert makes the writer read the columns of
// Pesajes, and only then does the table change, through plain SQL that the writer does not see.
// The second insert names Nota, so it would be refused as an unknown column if the writer still
// relied on its first reading.
TEST_F(EscritorTablaTest, UnCambioDelEsquemaSeVeEnLaSiguienteEscritura)
{
    // The writer keeps what it read of a table; a new column must not be
    // refused because of it, nor a dropped one still accepted.
    EscritorTabla::Insertar(c(), QStringLiteral("Pesajes"), {{QStringLiteral("IDAnimal"), 1}});
    finca.ejecutar(QStringLiteral("ALTER TABLE Pesajes ADD COLUMN Nota TEXT"));
    const qint64 k = EscritorTabla::Insertar(c(), QStringLiteral("Pesajes"),
                                             {{QStringLiteral("IDAnimal"), 2}, {QStringLiteral("Nota"), QStringLiteral("báscula")}});
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT Nota FROM Pesajes WHERE rowid = ?"), {k}).toString(),
              QStringLiteral("báscula"));
}

}  // namespace
