/*
 * Moves animals between two farm databases and reads both of them back to check what each was left
 * holding. The tests share a fixture with an open source farm, reached through con(), and a
 * destination copied from the template; scripted dialogs answer the questions a user would get,
 * and a hook called at named points of a transfer can throw to imitate a failure there. The order
 * the tests pin down is that the destination commits first and the source's exit second, so a stop
 * between the two leaves a finished copy and an open journal row. Deshacer and
 * RevisarTransferencias are then run on such states. The last fixtures give the source a column
 * the destination lacks and check how each routine obeys the answer to its error box.
 */
#include "farmfile/basTransferenciaAnimal.h"
#include "support/TrampaEscuchada.h"

#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include "support/FincaPrueba.h"
#include "VolcadoFinca.h"

#include <QFileInfo>

using namespace basTransferenciaAnimal;
using fincaprueba::D;

namespace {

// The name-clash dialog, scripted: answers in order, the questions kept.
class PreguntaGuion : public PreguntaNombres {
public:
    // Taken from the front, one per question, so a test lists its answers in the order the clashes
    // are met. Questions beyond the list get the default answer of the close box, which means that
    // a test expecting "same animal" can leave it empty.
    std::vector<RespuestaNombre> respuestas;
    QStringList preguntas;
    // Stands for the choice to accept later clashes too. With true, a clash is settled as the same
    // animal and Preguntar is not called at all, as the "LOLA" row of ChoqueDeNombres shows with
    // its 0 questions.
    bool posteriores = false;
    // Borrowed pointers, kept so that a test can compare addresses; the connections belong to the
    // fixture or the test.
    std::vector<db::Connection*> fincas;  // where each typed name would be looked up

    // The question is recorded before the answer is looked up, so preguntas also counts those that
    // fall through to the close box. Tests rely on this to tell "not asked" from "asked and
    // closed".
    RespuestaNombre Preguntar(const QString& texto, const QString&, db::Connection& finca) override
    {
        preguntas << texto;
        fincas.push_back(&finca);
        if (respuestas.empty())
            return {};  // the close box: same animal
        // Copied out before the erase, since a reference to the front element would no longer be
        // valid after it.
        RespuestaNombre r = respuestas.front();
        respuestas.erase(respuestas.begin());
        return r;
    }
    bool AceptarPosteriores() const override { return posteriores; }
};

// Scripted answers for RevisarTransferencias, which asks whether to record a pending exit and
// reports what it could not settle. An empty list answers false, that is "No", so a test that
// scripts nothing also consents to nothing. Questions and notices are kept apart because a notice
// expects no answer.
class AvisosGuion : public AvisosTransferencia {
public:
    std::vector<bool> respuestas;
    QStringList preguntas, avisos;
    bool Preguntar(const QString& texto) override
    {
        preguntas << texto;
        if (respuestas.empty())
            return false;
        const bool r = respuestas.front();
        respuestas.erase(respuestas.begin());
        return r;
    }
    void Avisar(const QString& texto) override { avisos << texto; }
};

// Two farm files per test: the source comes from the base fixture, the destination is a fresh
// template copy. The destination's file name, Norte.fin, matters: the source lists the farm under
// it in ListaDestino, the traceability row stores it, and the review's question quotes it.
class TransferenciaTest : public fincaprueba::FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        m_rutaDestino = fincaprueba::copiarPlantilla(QStringLiteral("Norte.fin"));
        destino = fincaprueba::abrir(m_rutaDestino);
    }
    // Reverse of SetUp: the fixture's hold on the destination connection is let go before the base
    // fixture tears down its own part.
    void TearDown() override
    {
        destino.reset();
        FincaAnimales::TearDown();
    }

    // Writes an animal straight into the given farm, bypassing the transfer, with a number chosen
    // by the test; one test needs the number 0. Yes and no are stored as -1 and 0, so a female has
    // Sexo -1 and a present animal Presente -1. ValorActual is a fixed 75.
    void animalEn(db::Connection& c, qlonglong id, const QString& nombre, bool hembra, const QDate& nacimiento)
    {
        c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Nacimiento, ValorActual) "
                                 "VALUES (?, ?, ?, -1, ?, 75)"),
                  {id, nombre, hembra ? -1 : 0, nacimiento});
    }
    // Female values 6 m 100, 12 m 150, 24 m 200, in force before 2024-01-01.
    void tablaValor()
    {
        // The row used is the one whose age reaches the animal's, not the one last passed. At 180
        // days the 6-month row gives 100; at 365 days the animal is already beyond the 12-month
        // row, so it gets 200 from the 24-month row and not 150; at 1461 days it is past the last
        // row and keeps that row's 200.
        for (auto [edad, valor] : {std::pair{6, 100}, {12, 150}, {24, 200}})
            ejecutar(QStringLiteral("INSERT INTO ParamValor (Edad, Fecha, PorKilo, Sexo, Valor) VALUES (?, '2023-12-01', 0, -1, ?)"),
                     {edad, valor});
    }
    // The usual transfer: onto pasture 3, with -1 for no group and a movement guide number. A new
    // TransferenciaAnimal is built per call, so nothing remembered from one animal reaches the
    // next. Tests that need one object for several steps, such as a transfer and its undoing,
    // build their own.
    ResultadoAnimal transferir(qint32 id, PreguntaNombres& p, const QDate& fecha = D("2024-01-01"), Gancho g = {})
    {
        TransferenciaAnimal t(con(), destino, p);
        t.setGancho(std::move(g));
        return t.Transferencia(id, fecha, 3, -1, QStringLiteral("G-77"));
    }
    // First value of the first row in the destination. A query that finds no row gives an invalid
    // QVariant, which tests use to show that an animal is absent; converted with toInt() it would
    // read as 0, so absence is checked through isValid().
    QVariant enDestino(const QString& sql, const QVariantList& p = {}) { return destino->scalar(sql, p); }

    QString m_rutaDestino;
    // Shared with the TransferenciaAnimal objects built in the tests, so checks read the
    // destination through the very connection the transfer wrote with.
    std::shared_ptr<db::Connection> destino;
};

// Three females of different ages leave on the same date, which lets one test cover numbering,
// valuation and marking. The date is fixed by transferir's default, so the ages do not drift with
// the day the test is run.
TEST_F(TransferenciaTest, NuevoAnimalNumeradoValoradoYMarcadoEnOrigen)
{
    tablaValor();
    animal(10, QStringLiteral("Lola"), true, D("2023-07-05"));
    animal(11, QStringLiteral("Rosa"), true, D("2023-01-01"));
    animal(12, QStringLiteral("Vieja"), true, D("2020-01-01"));
    PreguntaGuion p;

    const ResultadoAnimal r = transferir(10, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
    EXPECT_EQ(r.idDestino, 1) << "una finca vacía empieza en 1";
    EXPECT_EQ(r.desenlace, Desenlace::Nuevo);
    EXPECT_TRUE(r.salidaRegistrada);

    // Once the destination holds animals, the next number is the highest one plus 1000: with 5123
    // present, Rosa arrives as 6123. The empty farm above is the special case that starts at 1.
    animalEn(*destino, 5123, QStringLiteral("Otra"), true, D("2019-01-01"));
    EXPECT_EQ(transferir(11, p).idDestino, 6123);
    transferir(12, p);

    // Exit value by age on the transfer date: 180 d → 100, 365 d → 200, 1461 d → 200.
    for (auto [id, valor] : {std::pair{10, 100.0}, {11, 200.0}, {12, 200.0}})
        EXPECT_DOUBLE_EQ(escalar(QStringLiteral("SELECT ValorSalida FROM Animales WHERE IDAnimal = ?"), {id}).toDouble(), valor)
            << id;
    // In the source the row stays as history: not present, dated, valued, and renamed with a
    // hyphen so that "Lola" is free for another animal there.
    EXPECT_FALSE(escalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = 10")).toBool());
    EXPECT_EQ(escalar(QStringLiteral("SELECT date(FechaDeSalida) FROM Animales WHERE IDAnimal = 10")).toString(), "2024-01-01");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 10")).toString(), "Lola-");
    // Three transfers went to the same farm, yet there is one row: the destination is looked up by
    // its file name and added just the first time.
    EXPECT_EQ(contar(QStringLiteral("ListaDestino"), QStringLiteral("Descripcion = 'Norte.fin'")), 1);

    // The copy: present, entered on the date, valued at the source's current value.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 1")).toString(), "Lola");
    // Presence, entry date and exit date belong to the animal's stay in one farm, so the copy must
    // not inherit them from the source row, which by now says the animal has left.
    EXPECT_TRUE(enDestino(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = 1")).toBool());
    EXPECT_EQ(enDestino(QStringLiteral("SELECT date(FechaIngresoGranja) FROM Animales WHERE IDAnimal = 1")).toString(), "2024-01-01");
    EXPECT_TRUE(enDestino(QStringLiteral("SELECT FechaDeSalida FROM Animales WHERE IDAnimal = 1")).isNull());
    const QString guidOrigen = escalar(QStringLiteral("SELECT GuidAnimal FROM Animales WHERE IDAnimal = 10")).toString();
    const QString guidCopia = enDestino(QStringLiteral("SELECT GuidAnimalOrigen FROM Animales WHERE IDAnimal = 1")).toString();
    // The link back to the source is stored as the bare 36 characters, while the source's own GUID
    // contains that text in a longer form. Hence the test for containment, ignoring case, instead
    // of equality. The copy's GuidAnimal must differ from the source's, because it is a record of
    // its own.
    EXPECT_EQ(guidCopia.size(), 36);
    EXPECT_TRUE(guidOrigen.contains(guidCopia, Qt::CaseInsensitive));
    EXPECT_NE(enDestino(QStringLiteral("SELECT GuidAnimal FROM Animales WHERE IDAnimal = 1")).toString(), guidOrigen);

    // Both journals say done, the source's with the copy's number.
    EXPECT_EQ(contar(QStringLiteral("TransferenciaFinca"), QStringLiteral("Estado = 'Hecha' AND IDAnimalDestino = 1 AND Resultado = 'A'")), 1);
    // Each farm keeps its own journal row for the transfer; the destination's has the role
    // 'Entrada' and names the source animal by its number there, 10.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM TransferenciaFinca WHERE Rol = 'Entrada' AND IDAnimalOrigen = 10")).toInt(), 1);
}

// The exit would rename animal 10 to "Lola-", but animal 20 already has that name, so another
// hyphen is added and the result is "Lola--".
TEST_F(TransferenciaTest, UnGuionMasPorCadaHomonimoEnOrigen)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    animal(20, QStringLiteral("Lola-"), true, D("2022-01-01"));
    PreguntaGuion p;
    ASSERT_TRUE(transferir(10, p).hecho());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 10")).toString(), "Lola--");
}

// The name clash: how each answer ends and what the destination holds.
TEST_F(TransferenciaTest, ChoqueDeNombres)
{
    // One clash: who arrives, who is already there, what the user answers, and what must come out
    // of it. nombreFinal is read from the row the transfer reports as its destination, be it a new
    // row or the matched one.
    struct Caso {
        const char* nombre;           // arriving animal
        const char* enDestino;        // the destination's animal
        std::optional<RespuestaNombre> respuesta;  // none: the close box
        bool posteriores;
        Desenlace desenlace;
        const char* nombreFinal;      // of the destination row written
        int preguntas;
    };
    // The rows cover four ways out. Without a clash nothing is asked. "Same animal", said or
    // implied by the close box, writes into the existing row and gives it the arriving spelling,
    // so "José" becomes "JOSÉ". A typed name is stripped of outer blanks and prefixed, so "  Lola2
    // " becomes "@@Lola2". With later clashes accepted, nothing is asked either. Names match
    // regardless of case, accented letters included, and quotes inside a name must not break the
    // lookup.
    const std::vector<Caso> casos{
        {"Lola", "Pepa", std::nullopt, false, Desenlace::Nuevo, "Lola", 0},
        {"Lola", "Lola", RespuestaNombre{true, {}}, false, Desenlace::Mismo, "Lola", 1},
        {"Lola", "Lola", std::nullopt, false, Desenlace::Mismo, "Lola", 1},
        {"Lola", "Lola", RespuestaNombre{false, QStringLiteral("  Lola2 ")}, false, Desenlace::NuevoNombre, "@@Lola2", 1},
        // Only blanks come off the typed name: a tab stays in it.
        {"Lola", "Lola", RespuestaNombre{false, QStringLiteral(" \tLola3 ")}, false, Desenlace::NuevoNombre, "@@\tLola3", 1},
        {"Lola", "LOLA", std::nullopt, true, Desenlace::Mismo, "Lola", 0},
        {"JOSÉ", "José", std::nullopt, false, Desenlace::Mismo, "JOSÉ", 1},
        {"O'Neil \"Bravo\"", "o'neil \"bravo\"", std::nullopt, false, Desenlace::Mismo, "O'Neil \"Bravo\"", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases run on the same two files and reuse the numbers 10 and 500, so the animals of
        // the case before are removed first.
        ejecutar(QStringLiteral("DELETE FROM Animales"));
        ejecutar(QStringLiteral("DELETE FROM Identificacion"));
        destino->execute(QStringLiteral("DELETE FROM Animales"));
        animal(10, QString::fromUtf8(c.nombre), true, D("2022-01-01"));
        animalEn(*destino, 500, QString::fromUtf8(c.enDestino), true, D("2021-01-01"));
        PreguntaGuion p;
        p.posteriores = c.posteriores;
        // No answer in the case means an empty script, which PreguntaGuion turns into the close
        // box.
        if (c.respuesta)
            p.respuestas.push_back(*c.respuesta);
        const ResultadoAnimal r = transferir(10, p);
        ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
        EXPECT_EQ(r.desenlace, c.desenlace);
        EXPECT_EQ(p.preguntas.size(), c.preguntas);
        EXPECT_EQ(enDestino(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {r.idDestino}).toString(),
                  QString::fromUtf8(c.nombreFinal));
        // A match must reuse the destination's own row, so the reported number is the existing 500
        // and no new one is given out.
        if (c.desenlace == Desenlace::Mismo) {
            EXPECT_EQ(r.idDestino, 500);
        }
    }
}

// The arriving animal is "Lola" and the one in the destination "LOLA"; the question must quote the
// latter, since that is the record the user has to recognise.
TEST_F(TransferenciaTest, PreguntaConElNombreDelDestino)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    animalEn(*destino, 500, QStringLiteral("LOLA"), true, D("2021-01-01"));
    PreguntaGuion p;
    transferir(10, p);
    // Checked with ASSERT because the next line reads element 0, which would be out of range if
    // nothing had been asked.
    ASSERT_EQ(p.preguntas.size(), 1);
    EXPECT_EQ(p.preguntas[0], QStringLiteral("Se esta intentando transferir el animal LOLA. Ya hay informacion de un animal con "
                                             "este nombre en la finca. Es el mismo?"));
}

// A typed name cannot cause a second clash: the prefix grows until the name is free. "Nube" would
// become "@@Nube", animal 501 already has that, so the copy is stored as "@@@Nube".
TEST_F(TransferenciaTest, NuevoNombreSiempreLibreAunVacio)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    animalEn(*destino, 500, QStringLiteral("Lola"), true, D("2021-01-01"));
    animalEn(*destino, 501, QStringLiteral("@@Nube"), true, D("2021-01-01"));
    PreguntaGuion p;
    p.respuestas.push_back({false, QStringLiteral("Nube")});
    const ResultadoAnimal r = transferir(10, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {r.idDestino}).toString(), "@@@Nube");
    // The typed name is checked against the destination, the farm the
    // dialog's message speaks of.
    ASSERT_EQ(p.fincas.size(), 1u);
    EXPECT_EQ(p.fincas[0], destino.get());

    // A name left empty is no refusal: the new row bears the "@" prefix alone.
    animal(11, QStringLiteral("Lola"), true, D("2022-01-01"));
    // The destination still has its own "Lola" as number 500, so animal 11 clashes again and
    // reaches the second script. Its three blanks are stripped to nothing, which leaves the prefix
    // by itself as the name.
    PreguntaGuion vacio;
    vacio.respuestas.push_back({false, QStringLiteral("   ")});
    const ResultadoAnimal r2 = transferir(11, vacio);
    ASSERT_TRUE(r2.hecho()) << qPrintable(r2.error);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {r2.idDestino}).toString(), "@@");
}

// Matching an existing animal merges histories instead of adding a second one. It must also be
// repeatable: sending the same animal again may not double events that already arrived.
TEST_F(TransferenciaTest, MismoAnimalSellaSusCriasYNoDuplicaEventos)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    // Two weighings on 2023-05-01 at different hours and one on 2023-06-01. The first of a day is
    // copied and later ones of that day are dropped, so 40 arrives and 41 does not; 45 is dropped
    // because the destination already has 99 on 2023-06-01. The result is "40,99".
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (10, '2023-05-01', 40), (10, '2023-05-01 18:00:00', 41), "
                            "(10, '2023-06-01', 45)"));
    animalEn(*destino, 500, QStringLiteral("Lola"), true, D("2021-01-01"));
    animalEn(*destino, 501, QStringLiteral("Cría"), false, D("2023-02-01"));
    // The old modification date is set by hand so that a new stamp shows: the check below looks
    // for a year other than 2020. The link to dam 500 has to survive the stamping.
    destino->execute(QStringLiteral("UPDATE Animales SET IDMadre = 500, Modificado = '2020-01-01' WHERE IDAnimal = 501"));
    destino->execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (500, '2023-06-01', 99)"));
    PreguntaGuion p;
    ASSERT_TRUE(transferir(10, p).hecho());

    // One event per day; the destination's own day keeps its row.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT group_concat(p) FROM (SELECT CAST(Peso AS INTEGER) AS p FROM Pesajes WHERE IDAnimal = 500 ORDER BY Fecha)"))
                  .toString(),
              "40,99");
    EXPECT_NE(enDestino(QStringLiteral("SELECT Modificado FROM Animales WHERE IDAnimal = 501")).toString().left(4), "2020");
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = 501")).toInt(), 500);

    // Back in the source and transferred again: nothing added.
    ejecutar(QStringLiteral("UPDATE Animales SET Presente = -1, Nombre = 'Lola' WHERE IDAnimal = 10"));
    ejecutar(QStringLiteral("DELETE FROM Identificacion WHERE IDAnimal = 10"));
    const qint64 antes = enDestino(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toLongLong();
    ASSERT_TRUE(transferir(10, p, D("2024-02-01")).hecho());
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toLongLong(), antes);
}

// Rows are copied by column name, except for values that must be unique in the destination. Those
// are kept when free and replaced when taken, so the copy does not collide with rows of unrelated
// animals.
TEST_F(TransferenciaTest, CopiaDatosPorNombreDeColumnaConGuidPropioSiYaExiste)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    // Number 77 is already used in the destination, so the copied weaning must get another number
    // while its idTipoDestete, 2, arrives unchanged.
    ejecutar(QStringLiteral("INSERT INTO Destetes (IDDestete, IDAnimal, Fecha, idTipoDestete) VALUES (77, 10, '2022-04-01', 2)"));
    ejecutar(QStringLiteral("INSERT INTO ASacro (IDAnimal, Fecha, Altura) VALUES (10, '2023-01-01', 61.5)"));
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, GuidPesaje) VALUES (10, '2023-05-01', 40, '{AAAA}'), "
                            "(10, '2023-06-01', 45, '{BBBB}')"));
    // Rows of an older file that never got a GUID: their copies get one.
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, GuidPesaje) VALUES (10, '2023-07-01', 50, NULL), "
                            "(10, '2023-08-01', 55, '')"));
    // These two rows belong to another animal and are there to occupy weaning number 77 and GUID
    // {AAAA} before the transfer begins.
    destino->execute(QStringLiteral("INSERT INTO Destetes (IDDestete, IDAnimal, Fecha) VALUES (77, 9, '2020-01-01')"));
    destino->execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, GuidPesaje) VALUES (9, '2020-01-01', 1, '{AAAA}')"));
    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);

    EXPECT_EQ(enDestino(QStringLiteral("SELECT idTipoDestete FROM Destetes WHERE IDAnimal = ?"), {r.idDestino}).toInt(), 2);
    EXPECT_NE(enDestino(QStringLiteral("SELECT IDDestete FROM Destetes WHERE IDAnimal = ?"), {r.idDestino}).toInt(), 77);
    EXPECT_DOUBLE_EQ(enDestino(QStringLiteral("SELECT Altura FROM ASacro WHERE IDAnimal = ?"), {r.idDestino}).toDouble(), 61.5);
    // A count of 1 means that the arriving weighing gave up {AAAA} and the row already there kept
    // it. {BBBB} was free, so the next check expects it to be carried over as it is.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE GuidPesaje = '{AAAA}'")).toInt(), 1);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT GuidPesaje FROM Pesajes WHERE IDAnimal = ? AND Peso = 45"), {r.idDestino}).toString(),
              "{BBBB}");
    // The weights 50 and 55 pick out the two rows inserted with a null and with an empty GUID.
    // Both must come out with a new one of 38 characters, which is the 36 of a GUID plus its
    // braces.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = ? AND Peso >= 50 AND length(GuidPesaje) = 38"),
                        {r.idDestino})
                  .toInt(),
              2);
}

// A failure at any point up to the destination's commit leaves both files
// exactly as they were; after it, the copy stays and the exit is missing.
TEST_F(TransferenciaTest, FallosEnCadaPasoNoDejanNadaAMedias)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (10, '2023-05-01', 40)"));
    // Names of the hook's points that lie before the destination's commit, in the order of the
    // work: journal begun, animal copied, its events copied, about to commit. The hook is called
    // with the name of the point reached and throws at the one under test.
    for (const char* punto : {"iniciada", "copia-animal", "copia-datos", "antes-commits"}) {
        SCOPED_TRACE(punto);
        // Taken anew for each point, right before the transfer, so every comparison covers a
        // single failed attempt.
        const QString origenAntes = volcado(*con());
        const QString destinoAntes = volcado(*destino);
        PreguntaGuion p;
        const ResultadoAnimal r = transferir(10, p, D("2024-01-01"), [&](const char* aqui) {
            if (qstrcmp(aqui, punto) == 0)
                throw db::Error(3022, QStringLiteral("fallo provocado"));
        });
        // A failed transfer reports number 0, so a caller cannot mistake a rolled-back copy for a
        // real one, and the thrown text comes back as its error.
        EXPECT_FALSE(r.hecho());
        EXPECT_EQ(r.idDestino, 0);
        EXPECT_EQ(r.error, QStringLiteral("fallo provocado"));
        EXPECT_EQ(volcado(*con()), origenAntes);
        EXPECT_EQ(volcado(*destino), destinoAntes);
    }

    PreguntaGuion p;
    // Here the destination has committed and the source has not. The result is therefore mixed: a
    // real destination number together with salidaRegistrada false, and an error text that says
    // which half is lacking.
    const ResultadoAnimal r = transferir(10, p, D("2024-01-01"), [](const char* aqui) {
        if (qstrcmp(aqui, "entre-commits") == 0)
            throw db::Error(3022, QStringLiteral("fallo provocado"));
    });
    EXPECT_GT(r.idDestino, 0);
    EXPECT_FALSE(r.salidaRegistrada);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("salida no registrada")));
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 10")).toString(), "Lola");
    EXPECT_TRUE(escalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = 10")).toBool());
    // The source's journal row stays at 'Iniciada' while the destination's says 'Hecha'. That
    // difference is what the later review works from. The count of 1 also shows that the four
    // failures above left no open row behind.
    EXPECT_EQ(contar(QStringLiteral("TransferenciaFinca"), QStringLiteral("Estado = 'Iniciada'")), 1);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = ?"), {r.idDestino}).toInt(), 1);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM TransferenciaFinca WHERE Estado = 'Hecha'")).toInt(), 1);
}

// The exit in the source, the entry and grazing in the destination, and the
// membership only for a drop on a group.
TEST_F(TransferenciaTest, MovimientosEnAmbasFincas)
{
    // The valuation table is needed because the exit row stores a value: Lola is 180 days old on
    // the transfer date, which gives the 100 expected in both SalidaAnimales and Animales.
    tablaValor();
    // The reason is found by its name in each farm's own list, so the numbers may differ: 7 in
    // this source and 3 in the destination's template.
    ejecutar(QStringLiteral("INSERT INTO ListaMotivosSalida (IDMotivoSalida, NombreMotivo) VALUES (7, 'Transferencia')"));
    destino->execute(QStringLiteral("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (4, 'Ordeño')"));
    animal(10, QStringLiteral("Lola"), true, D("2023-07-05"));
    animal(11, QStringLiteral("Rosa"), true, D("2023-07-05"));
    // One stay begins before the transfer date and one after it. The later one is removed, as the
    // animal will no longer be there, and the earlier one is closed on 2024-01-01.
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (2, 10, '2023-08-01'), "
                            "(5, 10, '2024-02-01')"));

    PreguntaGuion p;
    // One object serves both transfers, so state kept inside it must not leak from the pasture
    // case into the group case.
    TransferenciaAnimal t(con(), destino, p);
    const ResultadoAnimal enPotrero = t.Transferencia(10, D("2024-01-01"), 3, -1, QStringLiteral("G-77"));
    ASSERT_TRUE(enPotrero.hecho()) << qPrintable(enPotrero.error);
    // A drop on a group still needs a pasture: the third argument, 1, goes to Pastoreo and the
    // fourth, 4, to Grupos. In the call above, -1 leaves Grupos untouched.
    const ResultadoAnimal enGrupo = t.Transferencia(11, D("2024-01-01"), 1, 4, QString());
    ASSERT_TRUE(enGrupo.hecho()) << qPrintable(enGrupo.error);

    const qint64 norte = escalar(QStringLiteral("SELECT IDDestino FROM ListaDestino WHERE Descripcion = 'Norte.fin'")).toLongLong();
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"),
                     QStringLiteral("IDAnimal = 10 AND IDMotivoSalida = 7 AND Destino = ? AND GuiaMovilizacion = 'G-77' "
                                    "AND Valor = 100 AND date(Fecha) = '2024-01-01'"),
                     {norte}),
              1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT MotivoSalida FROM Animales WHERE IDAnimal = 10")).toInt(), 7);
    EXPECT_DOUBLE_EQ(escalar(QStringLiteral("SELECT ValorSalida FROM Animales WHERE IDAnimal = 10")).toDouble(), 100);
    // Grazing: the later move gone, the stay closed on the date.
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 10")), 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT date(FechaSalida) FROM Pastoreo WHERE IDAnimal = 10")).toString(), "2024-01-01");

    // The destination's entry reason "Transferencia" is the template's.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDMotivoEntrada FROM EntradaAnimales WHERE IDAnimal = ?"), {enPotrero.idDestino}).toInt(), 3);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE IDAnimal = ? AND FechaSalida IS NULL"),
                        {enPotrero.idDestino}).toInt(),
              3);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDPotrero FROM Pastoreo WHERE IDAnimal = ?"), {enGrupo.idDestino}).toInt(), 1);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Grupos WHERE IDAnimal = ?"), {enPotrero.idDestino}).toInt(), 0);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Grupos WHERE IDAnimal = ? AND IDGrupo = 4"), {enGrupo.idDestino}).toInt(), 1);
    EXPECT_EQ(contar(QStringLiteral("ListaDestino"), QStringLiteral("Descripcion = 'Norte.fin'")), 1);
}

TEST_F(TransferenciaTest, TrazabilidadEnAmbasFincas)
{
    // The farm's data are stored as control names with text values. ' Norte ' must be carried over
    // with its blanks, whereas a value made of nothing but blanks becomes NULL, as the check on
    // Vereda expects.
    destino->execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', ' Norte '), ('cboDepto', '5'), "
                                    "('txtVereda', '  ')"));
    // The department is stored as its number, '5', but the municipality as its name, so it has to
    // be looked up in Municipios: 'Ríonegro' of department 5 gives 12.
    destino->execute(QStringLiteral("INSERT INTO Municipios (IDMunicipio, IDDepartamento, NombreMunicipio) VALUES (12, 5, 'Ríonegro')"));
    destino->execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('cboMpio', 'Ríonegro')"));
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    // The entry from Finca X and the traceability row 'Aquí' fall on the same day, one at midnight
    // and the other at 08:00. They are compared by day, so the destination gets one of them, the
    // entry from Finca X.
    ejecutar(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha, IDMotivoEntrada, Origen) VALUES "
                            "(10, '2023-02-01', 2, 'Finca X')"));
    ejecutar(QStringLiteral("INSERT INTO Trazabilidad (IDAnimal, NombreFinca, FechaEntrada) VALUES (10, 'Aquí', '2023-02-01 08:00:00')"));

    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);

    // Source: the stay closed on the date, one open row naming the destination.
    EXPECT_EQ(escalar(QStringLiteral("SELECT date(FechaSalida) FROM Trazabilidad WHERE IDAnimal = 10 AND NombreFinca = 'Aquí'")).toString(),
              "2024-01-01");
    // The open row is the animal's present whereabouts: it begins on the transfer date, has no
    // exit date and identifies the destination by farm name and by file name.
    EXPECT_EQ(contar(QStringLiteral("Trazabilidad"),
                     QStringLiteral("IDAnimal = 10 AND FechaSalida IS NULL AND NombreFinca = ' Norte ' AND NombreBaseDatos = 'Norte.fin' "
                                    "AND Departamento = 5 AND Municipio = 12 AND Vereda IS NULL AND date(FechaEntrada) = '2024-01-01'")),
              1);
    // Destination: the entry from Finca X wins its day; the open stay is copied.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT group_concat(NombreFinca, '|') FROM (SELECT NombreFinca FROM Trazabilidad "
                                       "WHERE IDAnimal = ? ORDER BY FechaEntrada)"),
                        {r.idDestino})
                  .toString(),
              "Finca X| Norte ");
    // An entry names its origin as plain text, so no department is known for Finca X and the
    // column holds 0.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT Departamento FROM Trazabilidad WHERE NombreFinca = 'Finca X'")).toInt(), 0);

    // Only blanks make no value: a tab is one.
    destino->execute(QStringLiteral("UPDATE DatosFinca SET Valor = char(9) WHERE Control = 'txtVereda'"));
    animal(11, QStringLiteral("Mora"), true, D("2022-01-01"));
    ASSERT_TRUE(transferir(11, p).hecho());
    EXPECT_EQ(contar(QStringLiteral("Trazabilidad"), QStringLiteral("IDAnimal = 11 AND FechaSalida IS NULL AND Vereda = char(9)")), 1);
}

// Breed numbers mean something just within one file, so breeds are translated by name.
// Identification tags must stay unique in the destination, and there the arriving animal wins.
TEST_F(TransferenciaTest, RazasPorNombreEIdentificacionesUnicas)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    // Lacaune does not exist in the destination and is created; Assaf matches its "ASSAF", number
    // 7, regardless of case; breed 99 of the animal has no row in the source and becomes 0. The
    // translated trio is therefore the new number, then 7, then 0.
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (40, 'Lacaune', 'LC'), (41, 'Assaf', 'AS')"));
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, Num3, Den3) "
                            "VALUES (10, 40, 1, 2, 41, 1, 4, 99, 1, 4)"));
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera, IdentificacionNacional) VALUES (10, 'Lola', 'A12', 'ES1')"));
    destino->execute(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (7, 'ASSAF')"));
    animalEn(*destino, 800, QStringLiteral("Otra"), true, D("2020-01-01"));
    animalEn(*destino, 801, QStringLiteral("Otra2"), true, D("2020-01-01"));
    // Animal 800 has the arriving tag in lower case and must give it up. "@A12" would be next, but
    // animal 801 has it, so 800 ends with "@@A12", in the arriving spelling, while 801 keeps its
    // own.
    destino->execute(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Orejera) VALUES (800, 'a12'), (801, '@A12')"));

    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);

    const qint64 lacaune = enDestino(QStringLiteral("SELECT IDRaza FROM Razas WHERE Nombre = 'Lacaune'")).toLongLong();
    EXPECT_GT(lacaune, 0);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Razas WHERE Nombre IN ('Lacaune', 'Assaf')")).toInt(), 2);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDRaza1 || '/' || IDRaza2 || '/' || IDRaza3 FROM RazaAnimales WHERE IDAnimal = ?"),
                        {r.idDestino})
                  .toString(),
              QStringLiteral("%1/7/0").arg(lacaune));
    // The third breed could not be translated, but its fraction stays, so the shares of the animal
    // still add up as they did in the source.
    EXPECT_DOUBLE_EQ(enDestino(QStringLiteral("SELECT Den3 FROM RazaAnimales WHERE IDAnimal = ?"), {r.idDestino}).toDouble(), 4);
    // The fractions copied unchanged: the empty fourth stays empty.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT (Num4 IS NULL) || (Den4 IS NULL) FROM RazaAnimales WHERE IDAnimal = ?"), {r.idDestino})
                  .toString(),
              QStringLiteral("11"));

    EXPECT_EQ(enDestino(QStringLiteral("SELECT Orejera FROM Identificacion WHERE IDAnimal = 800")).toString(), "@@A12");
    EXPECT_EQ(enDestino(QStringLiteral("SELECT Orejera FROM Identificacion WHERE IDAnimal = 801")).toString(), "@A12");
    EXPECT_EQ(enDestino(QStringLiteral("SELECT Orejera || '/' || IdentificacionNacional FROM Identificacion WHERE IDAnimal = ?"),
                        {r.idDestino})
                  .toString(),
              "A12/ES1");
}

// Four generations in the source; three reach the destination, each linked
// to its parents' copies.
TEST_F(TransferenciaTest, PedigriHastaBisabuelos)
{
    // Animal i has sire 2i and dam 2i+1, so even numbers are males and odd ones females. Counting
    // down puts parents in before their offspring. Animal 1 has parents 2-3, grandparents 4-7,
    // great-grandparents 8-15 and one more generation, 16-31, that must stay behind.
    for (int i = 31; i >= 1; --i)
        animal(i, QStringLiteral("P%1").arg(i), i % 2 == 1, D("2015-01-01").addDays(i), i < 16 ? 2 * i : 0, i < 16 ? 2 * i + 1 : 0);
    PreguntaGuion p;
    const ResultadoAnimal r = transferir(1, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
    // 1 + 2 + 4 + 8 = 15 rows; the sixteen of the last generation are not copied.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Animales")).toInt(), 15);
    // The 14 ancestors come as records, not as stock: not present, with the birth date as exit
    // date. The transferred animal itself is the fifteenth row and is present.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Presente = 0 AND date(FechaDeSalida) = date(Nacimiento)")).toInt(),
              14);
    // Every copied ancestor below the great-grandparents points at its parents' copies.
    const QString sinEnlace = enDestino(QStringLiteral(
        "SELECT group_concat(h.Nombre) FROM Animales h LEFT JOIN Animales s ON s.IDAnimal = h.IDPadre "
        "LEFT JOIN Animales d ON d.IDAnimal = h.IDMadre WHERE CAST(substr(h.Nombre, 2) AS INTEGER) < 8 "
        "AND (s.Nombre IS NOT ('P' || (2 * CAST(substr(h.Nombre, 2) AS INTEGER))) "
        "OR d.Nombre IS NOT ('P' || (2 * CAST(substr(h.Nombre, 2) AS INTEGER) + 1)))")).toString();
    // The query lists animals below number 8 whose parents are not P(2n) and P(2n+1). It uses IS
    // NOT, so a parent that was not found, NULL after the left join, counts as wrong too. With no
    // such animal group_concat gives NULL, which reads as an empty string.
    EXPECT_TRUE(sinEnlace.isEmpty()) << qPrintable(sinEnlace);
    // P8 and P15 are the first and last of the great-grandparents. Their parents were not copied,
    // so the links must be 0 instead of the source's numbers, which could belong to other animals
    // here.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre IN ('P8', 'P15') AND IDPadre = 0 AND IDMadre = 0")).toInt(),
              2);
}

// Tronco is the sire of both parents, so he is reached along two paths and must still be copied
// once. Madre exists in the destination and is matched by name.
TEST_F(TransferenciaTest, CarneroPadreDeAmbosYAntepasadoReconocido)
{
    animal(50, QStringLiteral("Tronco"), false, D("2012-01-01"));
    animal(2, QStringLiteral("Padre"), false, D("2016-01-01"), 50, 0);
    animal(3, QStringLiteral("Madre"), true, D("2016-01-01"), 50, 0);
    animal(1, QStringLiteral("Lola"), true, D("2020-01-01"), 2, 3);
    // The destination knows the dam, with parents of its own the source lacks.
    animalEn(*destino, 700, QStringLiteral("Madre"), true, D("2016-01-01"));
    animalEn(*destino, 701, QStringLiteral("SuMadre"), true, D("2010-01-01"));
    destino->execute(QStringLiteral("UPDATE Animales SET IDMadre = 701 WHERE IDAnimal = 700"));

    PreguntaGuion p;
    const ResultadoAnimal r = transferir(1, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
    // The single question is the one about Madre; meeting Tronco the second time reuses his copy
    // without asking.
    EXPECT_EQ(p.preguntas.size(), 1);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = 'Tronco'")).toInt(), 1);
    const qint64 tronco = enDestino(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Tronco'")).toLongLong();
    // A matched ancestor is filled in, not overwritten: the sire was unknown and gets Tronco's new
    // number, while dam 701 stays because the source has 0 in that place.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDPadre || '/' || IDMadre FROM Animales WHERE IDAnimal = 700")).toString(),
              QStringLiteral("%1/701").arg(tronco));
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"), {r.idDestino}).toInt(), 700);
}

// An ancestor recognised as a destination animal numbered 0 holds no
// number yet: met again it is asked about once more, and once copied under
// a new name that copy is taken from then on (not copied a third time).
TEST_F(TransferenciaTest, UnAntepasadoSinNumeroSeCopiaUnaSolaVez)
{
    // Tronco sires the father, the mother and the mother's dam, so three paths lead to him in a
    // single transfer.
    animal(50, QStringLiteral("Tronco"), false, D("2012-01-01"));
    animal(4, QStringLiteral("Abuela"), true, D("2014-01-01"), 50, 0);
    animal(2, QStringLiteral("Padre"), false, D("2016-01-01"), 50, 0);
    animal(3, QStringLiteral("Madre"), true, D("2016-01-01"), 50, 4);
    animal(1, QStringLiteral("Lola"), true, D("2020-01-01"), 2, 3);
    // Number 0 is also what an absent parent link holds, so a match with this animal cannot be
    // told from "not yet resolved".
    animalEn(*destino, 0, QStringLiteral("Tronco"), false, D("2012-01-01"));

    PreguntaGuion p;
    // First meeting: the same animal, which yields 0 and so settles nothing. Second: a new animal
    // called Tronco B, which gets a real number. Third: that number is reused, so "Tronco C" stays
    // in the script and two questions are counted.
    p.respuestas = {RespuestaNombre{true, {}}, RespuestaNombre{false, QStringLiteral("Tronco B")},
                    RespuestaNombre{false, QStringLiteral("Tronco C")}};
    const ResultadoAnimal r = transferir(1, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
    EXPECT_EQ(p.preguntas.size(), 2);
    // The original numbered 0 and the one copy. The copy is found as plain "Tronco B": for an
    // ancestor the typed name is taken without the "@@" that the transferred animal's own new name
    // gets.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre LIKE 'Tronco%'")).toInt(), 2);
    const qint64 copia = enDestino(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Tronco B'")).toLongLong();
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDPadre FROM Animales WHERE Nombre = 'Madre'")).toLongLong(), copia);
}

TEST_F(TransferenciaTest, ValoresGeneticosDelAnimalYSusPadres)
{
    // The genetic tables get the trait column in both farms, because a value can be copied just
    // where both sides have the column.
    for (auto* c : {con().get(), destino.get()}) {
        c->execute(QStringLiteral("ALTER TABLE AnimalEPD ADD COLUMN Leche REAL"));
        c->execute(QStringLiteral("ALTER TABLE AnimalACC ADD COLUMN Leche REAL"));
    }
    animal(2, QStringLiteral("Padre"), false, D("2016-01-01"));
    animal(4, QStringLiteral("Abuelo"), false, D("2012-01-01"));
    animal(1, QStringLiteral("Lola"), true, D("2020-01-01"), 2, 0);
    ejecutar(QStringLiteral("UPDATE Animales SET IDPadre = 4 WHERE IDAnimal = 2"));
    // Animal 1 has two rows in AnimalEPD, and the first, 1.5, is the one that travels; 9 does not.
    // The sire's 2.5 is offered as well, but 3.5 belongs to the grandsire, whose values are not
    // taken along.
    ejecutar(QStringLiteral("INSERT INTO AnimalEPD (IDAnimalEPD, IDAnimal, Leche) VALUES (5, 1, 1.5), (6, 1, 9), (7, 2, 2.5), (8, 4, 3.5)"));
    ejecutar(QStringLiteral("INSERT INTO AnimalACC (IDAnimal, Leche) VALUES (1, 0.8)"));
    animalEn(*destino, 300, QStringLiteral("Padre"), false, D("2016-01-01"));
    // The matched sire already has a value of his own, so his row must stay single and keep the 7.
    // It also occupies row number 5, which the source uses for animal 1.
    destino->execute(QStringLiteral("INSERT INTO AnimalEPD (IDAnimalEPD, IDAnimal, Leche) VALUES (5, 300, 7)"));

    PreguntaGuion p;
    const ResultadoAnimal r = transferir(1, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT group_concat(Leche) FROM AnimalEPD WHERE IDAnimal = ?"), {r.idDestino}).toString(), "1.5");
    EXPECT_EQ(enDestino(QStringLiteral("SELECT Leche FROM AnimalACC WHERE IDAnimal = ?"), {r.idDestino}).toString(), "0.8");
    // "1/1" reads as one row in all, and that row with Leche 7: neither replaced by 2.5 nor joined
    // by it.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) || '/' || SUM(Leche = 7) FROM AnimalEPD WHERE IDAnimal = 300")).toString(), "1/1");
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM AnimalEPD WHERE Leche = 3.5")).toInt(), 0) << "los abuelos no";
}

TEST_F(TransferenciaTest, PartosConSusCriasYElCarneroUnaVez)
{
    animal(10, QStringLiteral("Lola"), true, D("2019-01-01"));
    animal(30, QStringLiteral("Ram"), false, D("2016-01-01"));
    animal(20, QStringLiteral("Cría1"), false, D("2023-03-01"), 30, 10);
    animal(21, QStringLiteral("Cría2"), true, D("2023-03-01"), 30, 10);
    // Calving 1 names offspring 20 and 21 and a third, 999, that does not exist in the source.
    // Calving 2 has none and shares its number with a calving the destination already has.
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria, IDCria2, IDCria3, GuidParto) "
                            "VALUES (10, 1, '2023-03-01', 20, 21, 999, '{PARTO1}'), (10, 2, '2024-03-01', 0, NULL, NULL, '{PARTO2}')"));
    animalEn(*destino, 900, QStringLiteral("Lola"), true, D("2019-01-01"));
    // Same calving number as in the source but another date, 2024-02-20 against 2024-03-01. The
    // number decides that it is already there, so this date has to remain.
    destino->execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (900, 2, '2024-02-20', 0)"));

    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
    ASSERT_EQ(r.idDestino, 900);

    const qint64 ram = enDestino(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Ram'")).toLongLong();
    // Ram sired both lambs and is reached once through each, yet one copy is made and both lambs
    // point to it.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = 'Ram'")).toInt(), 1);
    // The lambs' dam is the matched 900, not the source's 10, and they arrive as not present, like
    // the ancestors.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre IN ('Cría1', 'Cría2') AND IDMadre = 900 AND IDPadre = ? "
                                       "AND Presente = 0"),
                        {ram})
                  .toInt(),
              2);
    // Calving 1 written with the copies' numbers (the missing offspring 0);
    // calving 2 was already there and stays as it was.
    const qint64 c1 = enDestino(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Cría1'")).toLongLong();
    const qint64 c2 = enDestino(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Cría2'")).toLongLong();
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDCria || '/' || IDCria2 || '/' || IDCria3 || '/' || GuidParto FROM Partos "
                                       "WHERE IDAnimal = 900 AND IDParto = 1"))
                  .toString(),
              QStringLiteral("%1/%2/0/{PARTO1}").arg(c1).arg(c2));
    EXPECT_EQ(enDestino(QStringLiteral("SELECT date(Fecha) FROM Partos WHERE IDAnimal = 900 AND IDParto = 2")).toString(), "2024-02-20");
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = 900")).toInt(), 2);
}

TEST_F(TransferenciaTest, ServiciosUnoPorDiaYElToroResueltoUnaVez)
{
    animal(10, QStringLiteral("Lola"), true, D("2019-01-01"));
    animal(40, QStringLiteral("Sansón"), false, D("2016-01-01"));
    // On 2023-04-01 there are a heat without a bull and, later that day, a service; the first row
    // of the day is kept, hence the leading 0. The next two services use bull 40, who becomes 300.
    // Bull 555 has no row in the source, so the last one ends with 0. Read by date this gives
    // "0,300,300,0".
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro, IDEmpleado) VALUES "
                            "(10, '2023-04-01', 0, 0, 3), (10, '2023-04-01 16:00:00', -1, 40, 3), (10, '2023-05-01', -1, 40, 3), "
                            "(10, '2023-06-01', -1, 40, 3), (10, '2023-07-01', -1, 555, 3)"));
    animalEn(*destino, 300, QStringLiteral("SANSÓN"), false, D("2016-01-01"));

    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
    // Several services name the same bull, but the answer is remembered after the first, so the
    // user is asked once. The wording differs from that for the animal itself: it says whose
    // service brought the bull up.
    ASSERT_EQ(p.preguntas.size(), 1);
    EXPECT_TRUE(p.preguntas[0].contains(QStringLiteral("Sansón, el cual tiene un reporte de servicio al animal Lola.")));
    EXPECT_EQ(enDestino(QStringLiteral("SELECT group_concat(IDToro) FROM (SELECT IDToro FROM CaloresServicios WHERE IDAnimal = ? "
                                       "ORDER BY Fecha)"),
                        {r.idDestino})
                  .toString(),
              "0,300,300,0");
    // Employee numbers belong to the source farm's staff, so the copies leave the column empty.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM CaloresServicios WHERE IDEmpleado IS NOT NULL")).toInt(), 0);

    // Again into the same animal: nothing added, whatever the hour of the rows.
    ejecutar(QStringLiteral("UPDATE Animales SET Presente = -1, Nombre = 'Lola' WHERE IDAnimal = 10"));
    ejecutar(QStringLiteral("DELETE FROM Identificacion WHERE IDAnimal = 10"));
    ASSERT_TRUE(transferir(10, p, D("2024-02-01")).hecho());
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM CaloresServicios")).toInt(), 4);
}

TEST_F(TransferenciaTest, SanidadConCatalogosPorTexto)
{
    animal(10, QStringLiteral("Lola"), true, D("2019-01-01"));
    // 'MASTITIS' has a counterpart spelled 'Mastitis' in the destination and takes its number, 5.
    // 'Cojera' has none and is added, which accounts for the one extra row in the catalogue.
    // Neither keeps the source's number.
    ejecutar(QStringLiteral("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (60, 'MASTITIS'), (61, 'Cojera')"));
    ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (70, 'Ivermectina')"));
    // The third treatment refers to diagnosis 99, which is in no catalogue; that row is left out,
    // so two of the three arrive. The account number 12 has meaning in the source alone and is
    // written as 0.
    ejecutar(QStringLiteral("INSERT INTO Curativa (IDAnimal, IDDiagnostico, Fecha, Tratamiento, Valor, IDTratamiento, IDListaCuentasKardex) VALUES "
                            "(10, 60, '2023-03-01', NULL, 5, 70, 12), (10, 61, '2023-03-02 10:00:00', 'Antibiótico', 6, 0, 12), "
                            "(10, 99, '2023-03-03', 'x', 1, 0, 0)"));
    ejecutar(QStringLiteral("INSERT INTO PreventivaAplicada (IDAnimal, IDPreventiva, Fecha, Valor) VALUES (10, 70, '2023-04-01 09:00:00', 2)"));
    ejecutar(QStringLiteral("INSERT INTO ControlMastitis (IDAnimal, Fecha, Izquierdo, Derecho, GuidControlMastitis) VALUES "
                            "(10, '2023-05-01 07:00:00', '+', '-', '{MAST}')"));
    destino->execute(QStringLiteral("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (5, 'Mastitis')"));
    const int diagnosticosAntes = enDestino(QStringLiteral("SELECT COUNT(*) FROM ListaDiagnosticos")).toInt();

    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
    const qint64 iver = enDestino(QStringLiteral("SELECT IDPreventiva FROM ListaPreventiva WHERE DescripcionTratamiento = 'Ivermectina'")).toLongLong();
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM ListaDiagnosticos")).toInt(), diagnosticosAntes + 1) << "Cojera";
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDTratamiento || '/' || IDListaCuentasKardex FROM Curativa WHERE IDDiagnostico = 5")).toString(),
              QStringLiteral("%1/0").arg(iver));
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM Curativa WHERE IDAnimal = ?"), {r.idDestino}).toInt(), 2);
    // The preventive treatment resolves to the same new number as the curative row's
    // IDTratamiento, so Ivermectina was added to the catalogue once for both uses.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDPreventiva FROM PreventivaAplicada WHERE IDAnimal = ?"), {r.idDestino}).toLongLong(), iver);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT Izquierdo || GuidControlMastitis FROM ControlMastitis WHERE IDAnimal = ?"), {r.idDestino})
                  .toString(),
              "+{MAST}");

    // Again into the same animal: the time-bearing rows are not doubled; the
    // curative row without treatment text matches none and arrives again.
    ejecutar(QStringLiteral("UPDATE Animales SET Presente = -1, Nombre = 'Lola' WHERE IDAnimal = 10"));
    ejecutar(QStringLiteral("DELETE FROM Identificacion WHERE IDAnimal = 10"));
    ASSERT_TRUE(transferir(10, p, D("2024-02-01")).hecho());
    // After the first transfer the counts were 2, 1 and 1. The second adds just the curative row
    // with a null Tratamiento, which gives 3/1/1.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT (SELECT COUNT(*) FROM Curativa) || '/' || (SELECT COUNT(*) FROM PreventivaAplicada) || '/' || "
                                       "(SELECT COUNT(*) FROM ControlMastitis)"))
                  .toString(),
              "3/1/1");
}

// Undoing is allowed when the transfer itself created the destination animal, since that copy can
// be deleted whole. It then has to reverse each trace in the source: name, presence, grazing,
// traceability and exit row.
TEST_F(TransferenciaTest, DeshacerDevuelveElAnimalYBorraSoloLaCopia)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (2, 10, '2023-08-01')"));
    ejecutar(QStringLiteral("INSERT INTO Trazabilidad (IDAnimal, NombreFinca, FechaEntrada) VALUES (10, 'Aquí', '2023-02-01')"));
    animalEn(*destino, 500, QStringLiteral("Rosa"), true, D("2021-01-01"));
    animal(11, QStringLiteral("Rosa"), true, D("2022-01-01"));
    PreguntaGuion p;
    TransferenciaAnimal t(con(), destino, p);
    const ResultadoAnimal creada = t.Transferencia(10, D("2024-01-01"), 3, -1, {});
    // Rosa exists in the destination and the empty script takes her as the same animal, so this
    // transfer created no animal of its own.
    const ResultadoAnimal emparejada = t.Transferencia(11, D("2024-01-01"), 3, -1, {});
    ASSERT_TRUE(creada.hecho() && emparejada.hecho());

    // Deshacer answers with an error text; an empty one means that the transfer was undone.
    EXPECT_EQ(t.Deshacer(creada.guid), QString());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 10")).toString(), "Lola");
    EXPECT_TRUE(escalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = 10")).toBool());
    // The stay that the transfer closed is open again, instead of a second one being started.
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 10 AND FechaSalida IS NULL")), 1);
    EXPECT_EQ(contar(QStringLiteral("Trazabilidad"), QStringLiteral("IDAnimal = 10 AND FechaSalida IS NULL AND NombreFinca = 'Aquí'")), 1);
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = 10")), 0);
    EXPECT_FALSE(enDestino(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {creada.idDestino}).isValid());
    // The journal row is kept and marked 'Deshecha', so the record of the transfer outlasts the
    // transfer.
    EXPECT_EQ(contar(QStringLiteral("TransferenciaFinca"), QStringLiteral("GuidTransferencia = ? AND Estado = 'Deshecha'"), {creada.guid}), 1);

    // A matched animal had its own history: refused, nothing changes.
    const QString antes = volcado(*destino);
    EXPECT_TRUE(t.Deshacer(emparejada.guid).startsWith(QStringLiteral("No se puede deshacer")));
    EXPECT_EQ(volcado(*destino), antes);

    // The exit never recorded: only the copy goes.
    animal(12, QStringLiteral("Nube"), true, D("2022-01-01"));
    // The hook stays in the object until it is replaced, so it is set here for one transfer and
    // cleared before the undo that follows.
    t.setGancho([](const char* aqui) {
        if (qstrcmp(aqui, "entre-commits") == 0)
            throw db::Error(3000, QStringLiteral("veto"));
    });
    const ResultadoAnimal sinSalida = t.Transferencia(12, D("2024-01-01"), 3, -1, {});
    ASSERT_FALSE(sinSalida.salidaRegistrada);
    t.setGancho({});
    // The source was never changed for this animal, so there is no exit to reverse; the undo has
    // to cope with that and still delete the copy and close the journal row.
    EXPECT_EQ(t.Deshacer(sinSalida.guid), QString());
    EXPECT_FALSE(enDestino(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {sinSalida.idDestino}).isValid());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 12")).toString(), "Nube");
    EXPECT_EQ(contar(QStringLiteral("TransferenciaFinca"), QStringLiteral("GuidTransferencia = ? AND Estado = 'Deshecha'"), {sinSalida.guid}), 1);
}

// What a stop between two commits leaves is settled by the transfer window's check as it loads.
TEST_F(TransferenciaTest, RevisionAlAbrirLaFinca)
{
    // Three unfinished states are prepared: Lola copied but with no exit recorded, Rosa half
    // undone, and a journal row whose transfer did not reach the destination. The review has to
    // tell them apart by comparing the journals of both farms.
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    animal(11, QStringLiteral("Rosa"), true, D("2022-01-01"));
    ejecutar(QStringLiteral("INSERT INTO ListaMotivosSalida (IDMotivoSalida, NombreMotivo) VALUES (7, 'Transferencia')"));
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (2, 10, '2023-08-01')"));
    PreguntaGuion p;
    TransferenciaAnimal t(con(), destino, p);
    t.setGancho([](const char* aqui) {
        if (qstrcmp(aqui, "entre-commits") == 0 || qstrcmp(aqui, "deshacer-origen") == 0)
            throw db::Error(3000, QStringLiteral("parada"));
    });
    const ResultadoAnimal incompleta = t.Transferencia(10, D("2024-01-01"), 3, -1, {});
    ASSERT_FALSE(incompleta.salidaRegistrada);
    t.setGancho({});
    const ResultadoAnimal hecha = t.Transferencia(11, D("2024-01-01"), 3, -1, {});
    t.setGancho([](const char* aqui) {
        if (qstrcmp(aqui, "deshacer-origen") == 0)
            throw db::Error(3000, QStringLiteral("parada"));
    });
    // The undo works in the opposite order to the transfer: the source gets the animal back first
    // and the copy is deleted afterwards. Stopped in between, Rosa is in both farms, which can be
    // repaired, and at no moment in neither.
    EXPECT_FALSE(t.Deshacer(hecha.guid).isEmpty());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 11")).toString(), "Rosa");
    // A row whose transfer never reached the other file.
    ejecutar(QStringLiteral("INSERT INTO TransferenciaFinca (GuidTransferencia, Rol, Archivo, IDAnimalOrigen, NombreAntes, Estado) "
                            "VALUES ('huerfana', 'Salida', ?, 10, 'Lola', 'Iniciada')"),
             {QFileInfo(m_rutaDestino).canonicalFilePath()});
    // The review is given a way to open farms instead of a connection, since the journal rows name
    // their destinations by path.
    const auto abrir = [](const QString& ruta) { return fincaprueba::abrir(ruta); };

    // No: nothing changes and the question comes back next time.
    AvisosGuion no;
    // Just the missing exit needs consent. The interrupted undo is finished without asking, which
    // removes Rosa from the destination, and the orphan row is deleted, because nothing exists on
    // the other side that it could refer to.
    RevisarTransferencias(con(), abrir, no);
    EXPECT_EQ(no.preguntas, QStringList{QStringLiteral("La transferencia de Lola a Norte.fin quedó incompleta: ya está en la finca destino, "
                                                       "pero su salida no se registró aquí. ¿Registrar la salida ahora?")});
    ASSERT_EQ(no.avisos.size(), 1);
    EXPECT_FALSE(enDestino(QStringLiteral("SELECT 1 FROM Animales WHERE Nombre = 'Rosa'")).isValid());
    EXPECT_EQ(contar(QStringLiteral("TransferenciaFinca"), QStringLiteral("GuidTransferencia = 'huerfana'")), 0);

    // Sí: as after a normal transfer.
    AvisosGuion si;
    // The earlier "No" left Lola's row open, so the same question is asked once more and this time
    // gets its yes.
    si.respuestas = {true};
    RevisarTransferencias(con(), abrir, si);
    EXPECT_EQ(si.preguntas.size(), 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 10")).toString(), "Lola-");
    // Recording the exit late must give the same result as doing it in the transfer: the exit row
    // with reason 7, the hyphen on the name and the stay closed.
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = 10 AND IDMotivoSalida = 7")), 1);
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 10 AND FechaSalida IS NULL")), 0);
    EXPECT_EQ(contar(QStringLiteral("TransferenciaFinca"), QStringLiteral("Estado IN ('Iniciada', 'Deshaciendo')")), 0);

    // With no row left in an intermediate state, a further review has nothing to ask or report, so
    // running it at each opening is harmless to the user.
    AvisosGuion otraVez;
    RevisarTransferencias(con(), abrir, otraVez);
    EXPECT_TRUE(otraVez.preguntas.isEmpty() && otraVez.avisos.isEmpty());
}

// A row the handler records mid-transfer outlives the rollback: it is
// written once both transactions have ended, never inside them.
TEST_F(TransferenciaTest, RegistroDeErroresTrasLasTransacciones)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    destino->execute(QStringLiteral("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (4, 'Ordeño')"));
    // The trigger makes the destination refuse the group membership. This happens late in the
    // transfer and inside the class that saves it, which records the error under its own name.
    destino->execute(QStringLiteral("CREATE TRIGGER veto BEFORE INSERT ON Grupos BEGIN SELECT RAISE(ABORT, 'grupo vetado'); END"));
    const auto registros = [&] {
        return contar(QStringLiteral("RegistroErrores"), QStringLiteral("Procedimiento = 'Guardar' AND Objeto = 'CGRUPOS'"));
    };
    // Compared as a difference, so rows that the farm's error log may already hold do not matter.
    const qint64 antes = registros();
    PreguntaGuion p;
    TransferenciaAnimal t(con(), destino, p);
    // The group, 4, is essential: with -1 no membership would be written and the trigger would not
    // fire.
    const ResultadoAnimal r = t.Transferencia(10, D("2024-01-01"), 1, 4, QString());
    EXPECT_FALSE(r.hecho());
    EXPECT_EQ(registros(), antes + 1);
}

// The source animal gives its name away in the source's own transaction: a
// refused rename fails that animal like any other step, and both files stay
// as they were.
TEST_F(TransferenciaTest, UnCambioDeNombreRechazadoFallaElAnimal)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (10, '2023-05-01', 40)"));
    // Refuses names that end in a hyphen, which is exactly what the exit writes ("Lola-"), while
    // the test's other updates pass. The weighing above gives the copy something that has to be
    // rolled back as well.
    ejecutar(QStringLiteral("CREATE TRIGGER veto BEFORE UPDATE OF Nombre ON Animales WHEN NEW.Nombre LIKE '%-' "
                            "BEGIN SELECT RAISE(ABORT, 'nombre vetado'); END"));
    const QString origenAntes = volcado(*con());
    const QString destinoAntes = volcado(*destino);
    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p);
    EXPECT_FALSE(r.hecho());
    EXPECT_FALSE(r.salidaRegistrada);
    EXPECT_FALSE(r.error.isEmpty());
    // The failure went to the central handler (its box's default leaves the
    // animal out); beside its record both files are as they were.
    EXPECT_EQ(contar(QStringLiteral("RegistroErrores"),
                     QStringLiteral("Procedimiento = 'Transferencia' AND Objeto = 'basTransferenciaAnimal'")),
              1);
    // The handler's record was written after the rollback and is the one expected difference, so
    // it is removed before the dumps are compared.
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores WHERE Procedimiento = 'Transferencia'"));
    EXPECT_EQ(volcado(*con()), origenAntes);
    EXPECT_EQ(volcado(*destino), destinoAntes);
}

// The handler's retry runs the failed animal again from the start: the
// copy then stands once in the destination.
TEST_F(TransferenciaTest, ReintentarUnAnimalFallidoLoTransfiereUnaVez)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (10, '2023-05-01', 40)"));
    // Scripts the handler's box with one answer, Retry, and collects the routines whose errors it
    // caught.
    TrampaEscuchada t({Dialogos::vbRetry});
    int fallos = 0;
    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p, D("2024-01-01"), [&](const char* aqui) {
        // The counter goes up just when this point is reached, because && skips it elsewhere. The
        // first arrival throws and the one after the retry passes.
        if (qstrcmp(aqui, "copia-datos") == 0 && fallos++ == 0)
            throw db::Error(3000, QStringLiteral("fallo provocado"));
    });
    EXPECT_TRUE(r.hecho()) << qPrintable(r.error);
    EXPECT_EQ(t.atrapados, QStringList{QStringLiteral("basTransferenciaAnimal.Transferencia")});
    // One weighing and one Lola: what the first attempt had copied was rolled back before the
    // second began.
    EXPECT_EQ(destino->scalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toInt(), 1);
    EXPECT_EQ(destino->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = 'Lola'")).toInt(), 1);
}

// A valuation row without its value cannot be read: the animal goes to the
// handler under "Transferencia", and leaving there transfers nothing.
TEST_F(TransferenciaTest, UnValorSinImporteLoOyeLaTrampaYSalirNoTransfiere)
{
    tablaValor();
    // At 180 days the animal would be valued by the 6-month row, so this 36-month row is not the
    // one it needs. It still stops the valuation, because reading the table runs into its null
    // value.
    ejecutar(QStringLiteral("INSERT INTO ParamValor (Edad, Fecha, PorKilo, Sexo, Valor) VALUES (36, '2023-12-01', 0, -1, NULL)"));
    animal(10, QStringLiteral("Lola"), true, D("2023-07-05"));
    TrampaEscuchada t({Dialogos::vbAbort});
    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p);
    EXPECT_FALSE(r.hecho());
    EXPECT_EQ(t.atrapados, QStringList{QStringLiteral("basTransferenciaAnimal.Transferencia")});
    EXPECT_EQ(destino->scalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = 'Lola'")).toInt(), 0);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = 10")).toBool());
    // No exit value was stored either, so a failed valuation does not leave the source half
    // marked.
    EXPECT_TRUE(escalar(QStringLiteral("SELECT ValorSalida FROM Animales WHERE IDAnimal = 10")).isNull());
}

// A destination on a drive that is not connected or in a moved folder is not an error of the
// transfer. The user is told which farm and animal are concerned, by file name without the folder,
// and the row remains 'Iniciada' so that a later review can settle it.
TEST_F(TransferenciaTest, RevisionConLaOtraFincaAusente)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    ejecutar(QStringLiteral("INSERT INTO TransferenciaFinca (GuidTransferencia, Rol, Archivo, IDAnimalOrigen, NombreAntes, Estado) "
                            "VALUES ('g', 'Salida', '/no/existe/Sur.fin', 10, 'Lola', 'Iniciada')"));
    AvisosGuion a;
    RevisarTransferencias(con(), [](const QString& ruta) { return fincaprueba::abrir(ruta); }, a);
    EXPECT_EQ(a.avisos, QStringList{QStringLiteral("No se pudo abrir la finca Sur.fin para revisar la transferencia de Lola.")});
    EXPECT_EQ(contar(QStringLiteral("TransferenciaFinca"), QStringLiteral("Estado = 'Iniciada'")), 1);
}

// Both refusals come before the journal is begun, which is why the source's dump must be identical
// afterwards: not even an 'Iniciada' row may appear.
TEST_F(TransferenciaTest, RechazosAntesDeEscribir)
{
    animal(10, QStringLiteral("Lola"), true, D("2022-01-01"));
    PreguntaGuion p;
    const QString antes = volcado(*con());
    EXPECT_EQ(transferir(99, p).error, QStringLiteral("El animal no existe en la finca origen."));
    // This is a second connection to the source's own file. The refusal therefore has to come from
    // comparing the files, since the two connection objects differ.
    TransferenciaAnimal misma(con(), fincaprueba::abrir(m_ruta), p);
    EXPECT_EQ(misma.Transferencia(10, D("2024-01-01"), 3, -1, {}).error,
              QStringLiteral("La finca destino es la misma finca abierta."));
    EXPECT_EQ(volcado(*con()), antes);
}

}  // namespace

// A source column the destination table lacks fails its write under the
// copying routine's own trap, once per column and row: going on copies the
// rest of the row.
class ColumnaAusenteTest : public TransferenciaTest {
protected:
    void SetUp() override
    {
        TransferenciaTest::SetUp();
        // The engine here drops no column: the source gains one instead.
        ejecutar(QStringLiteral("ALTER TABLE Animales ADD COLUMN Pelaje TEXT"));
        // Notas and Leche do the same for the services and for one of the two genetic tables.
        // AnimalACC gets no extra column, so an error in that pair of tables comes from AnimalEPD.
        ejecutar(QStringLiteral("ALTER TABLE CaloresServicios ADD COLUMN Notas TEXT"));
        ejecutar(QStringLiteral("ALTER TABLE AnimalEPD ADD COLUMN Leche REAL"));
        // The family makes each copying routine meet the extra column: Toro and Mama as parents,
        // Lola herself, Cordero as her offspring by Ram, and Sansón as the bull of two services.
        animal(20, QStringLiteral("Toro"), false, D("2016-01-01"));
        animal(21, QStringLiteral("Mama"), true, D("2016-01-01"));
        animal(10, QStringLiteral("Lola"), true, D("2019-01-01"), 20, 21);
        animal(40, QStringLiteral("Ram"), false, D("2016-01-01"));
        animal(30, QStringLiteral("Cordero"), false, D("2023-03-01"), 40, 10);
        animal(50, QStringLiteral("Sansón"), false, D("2015-01-01"));
        // Pelaje needs a value to be copied and will fail; Comentarios exists on both sides, so
        // "ok" in a copy proves that the rest of its row went through.
        ejecutar(QStringLiteral("UPDATE Animales SET Pelaje = 'Negro', Comentarios = 'ok'"));
        ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (10, 1, '2023-03-01', 30)"));
        ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro, Notas) VALUES "
                                "(10, '2023-05-01', -1, 50, 'monta'), (10, '2023-06-01', -1, 50, 'monta')"));
        ejecutar(QStringLiteral("INSERT INTO AnimalEPD (IDAnimal, Leche) VALUES (10, 1.5)"));
        ejecutar(QStringLiteral("INSERT INTO AnimalACC (IDAnimal) VALUES (10)"));
    }
    // The column name is put into the text because SQL cannot bind an identifier; the animal's
    // name is bound as a value.
    QVariant deDestino(const QString& columna, const QString& nombre)
    {
        return enDestino(QStringLiteral("SELECT %1 FROM Animales WHERE Nombre = ?").arg(columna), {nombre});
    }
};

TEST_F(ColumnaAusenteTest, SeguirDejaFueraLaColumnaYCopiaElResto)
{
    // With true as second argument the collected entries begin with the error number, so the
    // expected texts start with "3265".
    TrampaEscuchada t({}, true);
    // Twelve answers for the nine boxes expected below; the surplus keeps a wrong count visible in
    // the comparison instead of running the script dry.
    for (int i = 0; i < 12; ++i)
        t.dialogos.encolarRespuesta(Dialogos::vbIgnore);
    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
    const QString m = QStringLiteral("3265 basTransferenciaAnimal.");
    // The list also fixes the order of work: parents, the animal, services, offspring, genetic
    // values. CopiaCalores appears three times, for Sansón's Pelaje and the Notas of two services;
    // CopiaCria twice, for Ram and Cordero; CopiaEPDACC once, for Leche.
    EXPECT_EQ(t.atrapados, (QStringList{m + "CopiaPadre", m + "CopiaMadre", m + "CopiaAnimal", m + "CopiaCalores",
                                        m + "CopiaCalores", m + "CopiaCalores", m + "CopiaCria", m + "CopiaCria", m + "CopiaEPDACC"}));
    for (const QString& n : QStringList{QStringLiteral("Lola"), QStringLiteral("Toro"), QStringLiteral("Mama"), QStringLiteral("Ram"),
                                        QStringLiteral("Cordero"), QStringLiteral("Sansón")})
        EXPECT_EQ(deDestino(QStringLiteral("Comentarios"), n).toString(), "ok") << qPrintable(n);
    // Leaving out a column must not disturb the links, which are written with the copies' numbers.
    EXPECT_EQ(deDestino(QStringLiteral("IDPadre"), QStringLiteral("Lola")), deDestino(QStringLiteral("IDAnimal"), QStringLiteral("Toro")));
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM CaloresServicios WHERE IDAnimal = ? AND IDToro = ?"),
                        {r.idDestino, deDestino(QStringLiteral("IDAnimal"), QStringLiteral("Sansón"))})
                  .toInt(),
              2);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDCria FROM Partos WHERE IDAnimal = ?"), {r.idDestino}),
              deDestino(QStringLiteral("IDAnimal"), QStringLiteral("Cordero")));
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM AnimalEPD WHERE IDAnimal = ?"), {r.idDestino}).toInt(), 1);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM AnimalACC WHERE IDAnimal = ?"), {r.idDestino}).toInt(), 1);
}

// Retry finds the column still missing and asks again; leaving ends only
// that routine: an ancestor, an offspring or a sire not copied, the service
// begun dropped with the rest, the second genetic table not copied.
TEST_F(ColumnaAusenteTest, ReintentarPreguntaOtraVezYSalirTerminaLaRutina)
{
    // In order: leave the sire, go on with the dam, retry and then go on with the animal, leave
    // the services, leave the offspring, leave the genetic values. Retry uses up an answer of its
    // own, so CopiaAnimal is listed twice.
    TrampaEscuchada t({Dialogos::vbAbort, Dialogos::vbIgnore, Dialogos::vbRetry, Dialogos::vbIgnore, Dialogos::vbAbort,
                       Dialogos::vbAbort, Dialogos::vbAbort},
                      true);
    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
    const QString m = QStringLiteral("3265 basTransferenciaAnimal.");
    EXPECT_EQ(t.atrapados, (QStringList{m + "CopiaPadre", m + "CopiaMadre", m + "CopiaAnimal", m + "CopiaAnimal", m + "CopiaCalores",
                                        m + "CopiaCria", m + "CopiaEPDACC"}));
    // Seven answers for seven boxes: had a routine asked once more or once less, the script would
    // not come out even.
    EXPECT_TRUE(t.dialogos.colasVacias());
    EXPECT_FALSE(deDestino(QStringLiteral("IDAnimal"), QStringLiteral("Toro")).isValid());
    // The sire was not copied, so Lola's link has to be 0 and not Toro's number from the source.
    EXPECT_EQ(deDestino(QStringLiteral("IDPadre"), QStringLiteral("Lola")).toInt(), 0);
    EXPECT_EQ(deDestino(QStringLiteral("IDMadre"), QStringLiteral("Lola")), deDestino(QStringLiteral("IDAnimal"), QStringLiteral("Mama")));
    EXPECT_EQ(deDestino(QStringLiteral("Comentarios"), QStringLiteral("Lola")).toString(), "ok");
    EXPECT_FALSE(deDestino(QStringLiteral("IDAnimal"), QStringLiteral("Sansón")).isValid());
    EXPECT_FALSE(deDestino(QStringLiteral("IDAnimal"), QStringLiteral("Ram")).isValid());
    EXPECT_FALSE(deDestino(QStringLiteral("IDAnimal"), QStringLiteral("Cordero")).isValid());
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM CaloresServicios")).toInt(), 0);
    // The calving itself is still written, with 0 for the offspring that was not copied.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT IDCria FROM Partos WHERE IDAnimal = ?"), {r.idDestino}).toInt(), 0);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM AnimalEPD")).toInt(), 0);
    // AnimalACC has no column in excess; it stays empty because the same routine copies both
    // tables and was left at the first.
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM AnimalACC")).toInt(), 0);
}

// Leaving the copy of the animal's own row gives no animal: the transfer
// fails it and both files stay as they were.
TEST_F(ColumnaAusenteTest, SalirDeLaCopiaDelAnimalNoTransfiere)
{
    // Without parents the first box is the one for the animal's own row. Otherwise the single
    // Abort would be spent on the sire in CopiaPadre, which does not stop a transfer.
    ejecutar(QStringLiteral("UPDATE Animales SET IDPadre = 0, IDMadre = 0 WHERE IDAnimal = 10"));
    const QString destinoAntes = volcado(*destino);
    TrampaEscuchada t({Dialogos::vbAbort}, true);
    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p);
    EXPECT_FALSE(r.hecho());
    ASSERT_FALSE(t.atrapados.isEmpty());
    // Just the first entry is compared, as the failed copy may lead to further errors being caught
    // after it.
    EXPECT_EQ(t.atrapados.front(), QStringLiteral("3265 basTransferenciaAnimal.CopiaAnimal"));
    EXPECT_EQ(volcado(*destino), destinoAntes);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = 10")).toBool());
}

// The mastitis checks copy their columns by name too: a column the
// destination lacks is asked under their own routine; going on copies each
// check without it, leaving copies none of them.
class MastitisColumnaAusenteTest : public ColumnaAusenteTest,
                                   public ::testing::WithParamInterface<int> {};

// Runs once with Ignore and once with Abort as the answer to the first mastitis box. The transfer
// itself has to succeed in both cases, since leaving ends that routine and nothing more.
TEST_P(MastitisColumnaAusenteTest, PreguntaPorSuColumnaYObedece)
{
    ejecutar(QStringLiteral("ALTER TABLE ControlMastitis ADD COLUMN Cuarto TEXT"));
    ejecutar(QStringLiteral("INSERT INTO ControlMastitis (IDAnimal, Fecha, Derecho, Izquierdo, Cuarto) VALUES "
                            "(10, '2023-07-01', '1', '0', 'AD'), (10, '2023-08-01', '0', '2', 'PI')"));
    const bool seguir = GetParam() == Dialogos::vbIgnore;
    TrampaEscuchada t({}, true);
    // Everything before the checks goes on: the ancestors, the animal and
    // the three services ask first.
    for (int i = 0; i < 6; ++i)
        t.dialogos.encolarRespuesta(Dialogos::vbIgnore);
    // Seventh in the queue, after the six boxes that come before the checks, so it reaches
    // CopiaMastitis. A change in the order of the copying routines would hand this answer to
    // another one.
    t.dialogos.encolarRespuesta(GetParam());
    // For what follows: the second check when going on, two boxes for the offspring and one for
    // the genetic values, four at the most. The others are spare.
    for (int i = 0; i < 8; ++i)
        t.dialogos.encolarRespuesta(Dialogos::vbIgnore);
    PreguntaGuion p;
    const ResultadoAnimal r = transferir(10, p);
    ASSERT_TRUE(r.hecho()) << qPrintable(r.error);
    // Two checks carry the column, so going on is asked twice; leaving at the first never gets to
    // the second, and neither row is copied.
    EXPECT_EQ(t.atrapados.count(QStringLiteral("3265 basTransferenciaAnimal.CopiaMastitis")), seguir ? 2 : 1);
    EXPECT_EQ(enDestino(QStringLiteral("SELECT COUNT(*) FROM ControlMastitis WHERE IDAnimal = ?"), {r.idDestino}).toInt(),
              seguir ? 2 : 0);
    if (seguir) {
        // Newest first, so this reads the check of 2023-08-01, whose left side is '2'. It shows
        // that the columns both farms share arrived although Cuarto did not.
        EXPECT_EQ(enDestino(QStringLiteral("SELECT Izquierdo FROM ControlMastitis WHERE IDAnimal = ? ORDER BY Fecha DESC"),
                            {r.idDestino})
                      .toString(),
                  QStringLiteral("2"));
    }
}

// The names make the two runs readable in the test report, as "seguir" and "salir" instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Respuestas, MastitisColumnaAusenteTest, ::testing::Values(Dialogos::vbIgnore, Dialogos::vbAbort),
                         [](const auto& info) { return std::string(info.param == Dialogos::vbIgnore ? "seguir" : "salir"); });
