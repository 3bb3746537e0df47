/*
 * These helpers make throwaway farm files for tests, built and opened with one shared key, so what
 * makeFarm writes openFarm can read. Helpers that build a file hand back its path, and the test
 * then opens its own handle on it. The error macro expands googletest macros where it is used, so
 * the including file needs gtest by then.
 */
#pragma once

#include "core/ProgramSettings.h"
#include "core/db/Connection.h"

#include "support/TestEnv.h"

#include <QString>

namespace dbtest {

inline QString farmKey()
{
    return ProgramSettings::farmDatabasePassword();
}

// Builds the path only; no file is made. The default name repeats between calls, so callers that
// copy to it rely on a fresh directory per call: QFile::copy refuses an existing target.
inline QString newPath(const QString& name = QStringLiteral("finca.fin"))
{
    return testenv::newTempDir() + u'/' + name;
}

// A small keyed farm file: animals with every column type, weighings
// keyed by a counter, and notes without any key.
inline QString makeFarm()
{
    const QString path = newPath();
    auto c = db::Connection::create(path, farmKey());
    // The counter numbers the animals in insertion order: Aurora 1, Bruno 2, Canela 3. Aurora thus
    // has two weighings, Bruno one and Canela none; Canela also has null Peso and Valor.
    c->executeScript(QStringLiteral(
        "CREATE TABLE Animales (IDAnimal INTEGER PRIMARY KEY AUTOINCREMENT, Nombre TEXT NOT NULL,"
        " Sexo INTEGER, FechaNacimiento DATETIME, Activo BOOLEAN DEFAULT 0, Peso REAL, Valor CURRENCY,"
        " GuidAnimal TEXT UNIQUE, Foto BLOB);"
        "CREATE TABLE Pesajes (IDPesaje INTEGER PRIMARY KEY AUTOINCREMENT, IDAnimal INTEGER, Fecha DATETIME, Peso REAL);"
        "CREATE TABLE Notas (Texto TEXT, Fecha DATETIME);"
        "CREATE TABLE Razas (Codigo TEXT, Letra TEXT, Nombre TEXT, PRIMARY KEY (Codigo, Letra));"
        "INSERT INTO Animales (Nombre, Sexo, FechaNacimiento, Activo, Peso, Valor, GuidAnimal) VALUES"
        " ('Aurora', -1, '2020-03-01', -1, 55.5, 120.25, '{A1}'),"
        " ('Bruno', 0, '2021-07-15', 0, 80, 200, '{B2}'),"
        " ('Canela', -1, '2019-01-20 08:30:00', -1, NULL, NULL, '{C3}');"
        "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (1, '2024-01-10', 50), (1, '2024-02-10', 55.5), (2, '2024-01-10', 80);"
        "INSERT INTO Notas VALUES ('uno', '2024-01-01'), ('dos', '2024-01-02');"
        "INSERT INTO Razas VALUES ('LAC', 'A', 'Lacaune'), ('MAN', 'B', 'Manchega');"));
    return path;
}

// A synchronised table shaped as the farm template makes them: a GUID the
// column default generates, Creado and Modificado.
inline void addSyncedTable(db::Connection& c)
{
    // The remainder is taken before abs, since SQLite's abs fails on the smallest integer. A
    // random() of -7 gives -3, then 3, so position 4, 'B'. The row inserted here brings its own
    // GUID and old dates, so the defaults apply to later inserts.
    c.executeScript(QStringLiteral(
        "CREATE TABLE Partos (IDParto INTEGER PRIMARY KEY AUTOINCREMENT, IDAnimal INTEGER, Corderos INTEGER,"
        " GuidParto TEXT DEFAULT ('{' || upper(hex(randomblob(4))) || '-' || upper(hex(randomblob(2))) || '-4'"
        " || substr(upper(hex(randomblob(2))), 2) || '-' || substr('89AB', 1 + abs(random() % 4), 1)"
        " || substr(upper(hex(randomblob(2))), 2) || '-' || upper(hex(randomblob(6))) || '}'),"
        " Creado DATETIME DEFAULT (datetime('now', 'localtime')),"
        " Modificado DATETIME DEFAULT (datetime('now', 'localtime')));"
        "INSERT INTO Partos (IDAnimal, Corderos, GuidParto, Creado, Modificado)"
        " VALUES (1, 2, '{P1}', '2020-01-01', '2020-01-01');"));
}

inline std::shared_ptr<db::Connection> openFarm(const QString& path)
{
    return db::Connection::open(path, farmKey());
}

}  // namespace dbtest

// Only db::Error is caught; another exception leaves the macro. A mismatch is not fatal, so the
// test goes on. A comma in stmt outside parentheses would split the macro's arguments.
#define EXPECT_DB_ERROR(stmt, num)                                                   \
    do {                                                                             \
        try {                                                                        \
            stmt;                                                                    \
            ADD_FAILURE() << "expected error " << (num) << " from " #stmt;           \
        } catch (const db::Error& e_) {                                              \
            EXPECT_EQ(e_.number, (num)) << e_.description.toStdString();             \
        }                                                                            \
    } while (0)
