/*
 * Checks the animal record tab's logic, from lists and loading to validation, saving, renumbering,
 * deletion and the chart's arithmetic. Cargar gives a Resena with the boxes' contents; a test
 * edits it and passes it to Grabar with an Estado, which holds what the window remembers (selected
 * animal, new or not, loaded exit date, changed boxes) and is updated by a successful save.
 * Database triggers force failures, and an answer queued beforehand in m_dialogos decides how the
 * central error handler goes on. The tests then read the error log, the tombstones in
 * RegistroEliminado and the tables to see that a failed operation left nothing behind.
 */
#include "support/FincaPrueba.h"
#include "core/QtPrinters.h"
#include "core/db/SqlFunctions.h"

#include "records/CAnimal.h"
#include "animals/FichaAnimal.h"
#include "records/basAnimales.h"

#include <sqlite3.h>

using fincaprueba::FincaAnimales;
using namespace FichaAnimal;

namespace {

// A farm for the record tab: a sire (10) with a registry number but no
// breed, a dam (20) with a breed, a female (30, "Blanca") with three
// calvings and two offspring, a straw (40), and an animal that left (50).
class FichaTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        // The pending breed composition is a global that outlives a test; one left over would be
        // there for the next test's save.
        basAnimales::SentenciaRazaPendiente.reset();
        ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (11, 'Assaf', 'AB'), (12, 'Churra', 'CD'), "
                                "(13, 'Lacaune', 'EF')"));
        animal(10, QStringLiteral("Trueno"), false, QDate(2019, 1, 1));
        ejecutar(QStringLiteral("UPDATE Animales SET NumAsoc = 'R-10', Rep = -1 WHERE IDAnimal = 10"));
        animal(20, QStringLiteral("alba"), true, QDate(2018, 1, 1));
        // The fractions 1/2, 1/4 and 1/4 add up to one, and the short names AB, CD and EF are what
        // the breed text shows.
        ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, Num3, Den3) "
                                "VALUES (20, 11, 1, 2, 12, 1, 4, 13, 1, 4)"));
        // The last two arguments are the sire and the dam, 10 and 20.
        animal(30, QStringLiteral("Blanca"), true, QDate(2020, 1, 1), 10, 20);
        // Calvings 1 to 3 fall on 1 February of 2022, 2023 and 2024.
        for (int n = 1; n <= 3; ++n)
            ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, ?, ?, 0)"),
                     {n, QDate(2021 + n, 2, 1)});
        // Calving 0 has no date. It counts as a row of hers, so she has four rows in Partos though
        // she calved three times.
        ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (30, 0, 0)"));
        ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla, Presente, Rep) "
                                "VALUES (40, 'Pajilla Sol', 0, -1, 0, -1)"));
        animal(50, QStringLiteral("Zarza"), true, QDate(2021, 5, 1));
        ejecutar(QStringLiteral("UPDATE Animales SET Presente = 0, FechaDeSalida = '2024-01-10', MotivoSalida = 1 "
                                "WHERE IDAnimal = 50"));
        // An exit is held in three places on the same day: the animal's row, SalidaAnimales and
        // the end of the last stay in Pastoreo. The exit tests need the three to agree.
        ejecutar(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (50, '2024-01-10', 1)"));
        ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) "
                                "VALUES (1, 50, '2021-05-01', '2024-01-10')"));
    }

    // The record of a new animal as the tab holds it after "(Nuevo)" and typing.
    Resena nueva(const QString& numero, const QString& nombre = QStringLiteral("Nube"))
    {
        Resena r;
        r.numero = numero;
        r.nombre = nombre;
        // The tab has its own codes for sex: 2 female, 1 male, 0 not chosen. The table stores -1
        // for female and 0 for male, and saving and loading convert between them.
        r.sexo = 2;
        // One day for the birth and both entries, so the entry row and the first stay of a saved
        // animal are looked up on 2024-02-01.
        r.nacimiento = r.ingresoSistema = r.ingresoGranja = QDate(2024, 2, 1);
        r.motivoIngreso = 1;
        r.tipoConcepcion = 1;
        return r;
    }

    // The state goes in by reference: after a save that succeeds it names the saved animal, is no
    // longer new and has the change flags it used cleared. A second save with the same state is
    // therefore an update.
    Resultado grabar(const Resena& r, Estado& e) { return Grabar(con(), r, e); }

    // The state the window has after choosing a stored animal. The loaded exit date matters
    // because Grabar tells an undone, moved or first exit apart by it. The animal must exist,
    // since Cargar's result is read without a check.
    Estado existente(qint64 id)
    {
        Estado e;
        e.seleccionado = id;
        e.animalNuevo = false;
        e.fechaSalidaCargada = Cargar(con(), id)->fechaSalidaCargada;
        return e;
    }
};

}  // namespace

// ----- lists and the breed text -----------------------------------------------------------

TEST_F(FichaTest, ElSelectorEmpiezaPorNuevoYMarcaLosQueSalieron)
{
    // 'blanca' differs from 'Blanca' by case alone and '7 Cabritas' starts with a digit, two names
    // that put the sorting and the pairing of text and number to the test.
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (60, 'blanca', -1, -1), "
                            "(61, '7 Cabritas', 0, -1)"));
    const Lista l = Identificaciones(*con());
    ASSERT_GE(l.size(), 3u);
    // The first entry's leading blanks are part of its text, and its code 0 matches no animal.
    EXPECT_EQ(l[0].texto, QStringLiteral("                 (Nuevo)"));
    EXPECT_EQ(l[0].codigo, 0);
    QStringList textos;
    for (const Entrada& e : l)
        textos << e.texto;
    EXPECT_TRUE(textos.contains(QStringLiteral("[Zarza  NP]")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Pajilla Sol")) == false);  // a straw is not present
    EXPECT_TRUE(textos.contains(QStringLiteral("[Pajilla Sol  NP]")));
    // Every entry carries the number of the animal it shows, whatever the order.
    for (const Entrada& e : l)
        if (e.codigo != 0) {
            // The name is looked up by the entry's code and searched for inside the text, because
            // an animal that left is shown in brackets with a mark after its name.
            EXPECT_EQ(e.texto.contains(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {e.codigo}).toString()),
                      true)
                << e.texto.toStdString();
        }
    // Sorted with letter case ignored, accents and ñ in their place.
    for (size_t i = 2; i < l.size(); ++i)
        EXPECT_LE(db::compareTextNoCase(l[i - 1].texto, l[i].texto), 0);

    const Lista madres = Padres(*con(), true);
    const Lista padres = Padres(*con(), false);
    EXPECT_EQ(madres.size(), 4u);  // alba, Blanca, blanca, Zarza: present or not
    EXPECT_EQ(padres.size(), 3u);  // Trueno, the straw, 7 Cabritas
    // Lower-case 'alba' comes before 'Blanca'; a plain comparison of character codes would put the
    // capitals first.
    EXPECT_EQ(madres.front().texto, QStringLiteral("alba"));
}

TEST_F(FichaTest, ElTextoDeRazaRedondeaLasMitadesAlPar)
{
    EXPECT_EQ(DatosRaza(*con(), 20).texto, QStringLiteral("50% AB 25% CD 25% EF"));
    // Both shares end in a half: 1/8 is 12.5 and goes down to 12, 3/8 is 37.5 and goes up to 38.
    // Rounding halves upwards would give 13 for the first.
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) VALUES (30, 11, 1, 8, 12, 3, 8)"));
    EXPECT_EQ(DatosRaza(*con(), 30).texto, QStringLiteral("12% AB 38% CD"));
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza2, Num2, Den2) VALUES (10, 12, 1, 1)"));
    EXPECT_EQ(DatosRaza(*con(), 10).texto, QStringLiteral(" 100% CD"));  // breed 2 only: a leading blank
    // The registry number comes from the animal's own row, not from its breed row.
    EXPECT_EQ(DatosRaza(*con(), 10).asociacion, QStringLiteral("R-10"));
    EXPECT_FALSE(DatosRaza(*con(), 50).hay);
}

// A zero denominator is a division for the central handler: going on skips
// that breed's piece, leaving ends the text there.
TEST_F(FichaTest, UnDenominadorCeroVaAlManejadorDeErrores)
{
    // The zero stands in the second of three breeds, so the text shows whether the third is still
    // reached.
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, Num3, Den3) "
                            "VALUES (30, 11, 1, 2, 12, 1, 0, 13, 1, 2)"));
    const struct {
        int respuesta;
        const char* texto;
    } casos[] = {{Dialogos::vbIgnore, "50% AB 50% EF"}, {Dialogos::vbAbort, "50% AB"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        // The log is emptied for each answer because the query below reads a single value and
        // would otherwise find the earlier error.
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        // The answer has to be queued before the call, as the handler asks for it while DatosRaza
        // is still running.
        m_dialogos.encolarRespuesta(c.respuesta);
        EXPECT_EQ(DatosRaza(*con(), 30).texto, QString::fromLatin1(c.texto));
        EXPECT_EQ(escalar(QStringLiteral("SELECT Numero || '/' || Procedimiento || '/' || Objeto FROM RegistroErrores")).toString(),
                  QStringLiteral("11/CargarDatosRaza/frmAnimal"));
    }
}

// The dams' list sorts its entries as the list shows them (case ignored,
// accents and ñ in their place); the recipients' keeps the order they are
// read in, by name, which shows when the entries are numbers.
TEST_F(FichaTest, LasReceptorasVanEnElOrdenDeLaConsulta)
{
    // The numbers do not follow the names' order: Ábaca is 900, Ñandú 1100, oveja 1200 and Zorra
    // 1000. That keeps the order by name and the order by number apart.
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (1000, 'Zorra', -1, -1), "
                            "(900, 'Ábaca', -1, -1), (1100, 'Ñandú', -1, -1), (1200, 'oveja', -1, -1)"));
    // Keeps just the entries from 900 on, leaving out the females the fixture adds.
    auto entradas = [&](int modo, bool ordenada) {
        QStringList r;
        for (const auto& e : Padres(*con(), true, modo, ordenada))
            if (e.codigo >= 900)
                r << e.texto;
        return r.join(u'|');
    };
    // Mode 2 shows names, so reading order and sorted order agree and the flag makes no
    // difference.
    EXPECT_EQ(entradas(2, false), QStringLiteral("Ábaca|Ñandú|oveja|Zorra"));
    EXPECT_EQ(entradas(2, true), QStringLiteral("Ábaca|Ñandú|oveja|Zorra"));
    // Mode 1 shows numbers, still in the order of the names behind them.
    EXPECT_EQ(entradas(1, false), QStringLiteral("900|1100|1200|1000"));
    // Sorted, the numbers are compared as text, which puts 900 last because '9' comes after '1'.
    EXPECT_EQ(entradas(1, true), QStringLiteral("1000|1100|1200|900"));
}

TEST_F(FichaTest, LasListasDeLaResenaTraenSusClaves)
{
    const Listas l = ListasResena(*con());
    ASSERT_EQ(l.tiposConcepcion.size(), 5u);
    EXPECT_EQ(l.tiposConcepcion[2].texto, QStringLiteral("MN"));  // the third: natural mating
    ASSERT_FALSE(l.motivosSalida.empty());
    // The exit reasons open with an empty entry of code 0, the value a record has when no exit is
    // given.
    EXPECT_EQ(l.motivosSalida[0].codigo, 0);
    EXPECT_TRUE(l.motivosSalida[0].texto.isEmpty());
    EXPECT_EQ(l.tiposParto[2].texto, QStringLiteral("Trillizo"));
    // The code is stored and the position is what the box uses; here position 2 holds code 3, so
    // the two must not be exchanged.
    EXPECT_EQ(l.tiposParto[2].codigo, 3);
}

// ----- loading -----------------------------------------------------------------------------

TEST_F(FichaTest, UnaHembraMuestraSusPartosPadresYEdad)
{
    // The category comes from a function passed by the caller. It gets the stored sex, where -1 is
    // female; with the tab's code 2 this one would answer 10 instead of 9.
    const auto k = Cargar(con(), 30, [](const QDate&, int sexo, qint64) { return sexo == -1 ? 9 : 10; });
    ASSERT_TRUE(k);
    // Her calving-0 row (the time before the first calving) has its tab too.
    EXPECT_EQ(k->partos, (std::vector<int>{0, 1, 2, 3}));
    // The highest calving number, not the count of rows, which is four with calving 0.
    EXPECT_EQ(k->resena.numeroParto, QStringLiteral("3"));
    EXPECT_EQ(k->resena.sexo, 2);
    EXPECT_EQ(k->resena.padre, 10);
    EXPECT_EQ(k->resena.madre, 20);
    // A parent's box shows its own registry number, with or without a breed.
    EXPECT_EQ(k->resena.asociacionPadre, QStringLiteral("R-10"));
    EXPECT_EQ(k->razaMadre, QStringLiteral("50% AB 25% CD 25% EF"));
    EXPECT_EQ(k->categoria, 9);
    EXPECT_EQ(k->nombreCategoria, escalar(QStringLiteral("SELECT Nombre FROM Categorias WHERE IDCategoria = 9")).toString());
    EXPECT_FALSE(k->fechaSalidaCargada.isValid());

    // 400 days: one year and one month; counted to the exit date when there is one.
    ejecutar(QStringLiteral("UPDATE Animales SET Nacimiento = ? WHERE IDAnimal = 50"), {QDate(2024, 1, 10).addDays(-400)});
    const auto z = Cargar(con(), 50);
    // 400 days are 365 and 35, one year and one month. Counted up to 2024-03-01, the day these
    // tests stamp their saves with, it would be 451 days and two months, so the result shows that
    // the exit date ends the count.
    EXPECT_EQ(z->edad.anios, 1);
    EXPECT_EQ(z->edad.meses, 1);
    EXPECT_EQ(z->fechaSalidaCargada, QDate(2024, 1, 10));
    // The box holds the exit date as text, while fechaSalidaCargada keeps it as a date for the
    // save to compare with.
    EXPECT_EQ(z->resena.fechaSalida, TextoFecha(QDate(2024, 1, 10)));
    // An unknown number gives an empty result, not an error.
    EXPECT_FALSE(Cargar(con(), 999));

    const auto p = Cargar(con(), 40);
    EXPECT_TRUE(p->resena.pajilla);
    // A stored sex of 0 is shown as the tab's 1.
    EXPECT_EQ(p->resena.sexo, 1);
}

TEST_F(FichaTest, ElTipoDeNacimientoSeDeduceDelPartoYSeGuarda)
{
    animal(70, QStringLiteral("Trilla"), true, QDate(2023, 2, 1), 10, 30);
    // The animal is in the second offspring slot and the calving's IDObservacion is 8, from which
    // type 3 is worked out. The first slot is not the only one searched.
    ejecutar(QStringLiteral("UPDATE Partos SET IDCria2 = 70, IDObservacion = 8 WHERE IDAnimal = 30 AND IDParto = 2"));
    const auto k = Cargar(con(), 70);
    EXPECT_EQ(k->resena.tipoParto, 3);
    // Loading is not a pure read here: the deduced type is written to the animal's row and the row
    // is stamped.
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDTipoParto FROM Animales WHERE IDAnimal = 70")).toInt(), 3);
    EXPECT_FALSE(escalar(QStringLiteral("SELECT Modificado FROM Animales WHERE IDAnimal = 70")).isNull());

    // A type the list does not hold is not stored; code 5 maps to 0, stored
    // only when the list holds a type 0.
    ejecutar(QStringLiteral("UPDATE Animales SET IDTipoParto = NULL, Modificado = '2000-01-01 00:00:00' WHERE IDAnimal = 70"));
    // Without type 3 in the list the deduced value cannot be stored or shown: the box gets -1, no
    // choice, and the column stays NULL.
    ejecutar(QStringLiteral("DELETE FROM ListaTipoParto WHERE IDTipoParto = 3"));
    EXPECT_EQ(Cargar(con(), 70)->resena.tipoParto, -1);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT IDTipoParto FROM Animales WHERE IDAnimal = 70")).isNull());
    ejecutar(QStringLiteral("UPDATE Partos SET IDObservacion = 5 WHERE IDAnimal = 30 AND IDParto = 2"));
    // Checks that the column is still empty before the next load, so what follows is the effect of
    // that load alone.
    EXPECT_TRUE(escalar(QStringLiteral("SELECT IDTipoParto FROM Animales WHERE IDAnimal = 70")).isNull());
    Cargar(con(), 70);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT IDTipoParto FROM Animales WHERE IDAnimal = 70")).isNull());
    // Once the list holds a type 0, the same load that wrote nothing before stores 0.
    ejecutar(QStringLiteral("INSERT INTO ListaTipoParto (IDTipoParto, descripcion) VALUES (0, 'Sin dato')"));
    Cargar(con(), 70);
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDTipoParto FROM Animales WHERE IDAnimal = 70")).toString(), QStringLiteral("0"));

    // A stored type, 0 too (the save's "none"), is the animal's: it is not
    // worked out again, and showing the record writes nothing.
    ejecutar(QStringLiteral("INSERT OR REPLACE INTO ListaTipoParto (IDTipoParto, descripcion) VALUES (3, 'Trillizo')"));
    // With observation 8 the calving would give type 3 again. The stored 0 keeps that from
    // happening, and the unchanged stamp proves that nothing was written.
    ejecutar(QStringLiteral("UPDATE Partos SET IDObservacion = 8 WHERE IDAnimal = 30 AND IDParto = 2"));
    ejecutar(QStringLiteral("UPDATE Animales SET IDTipoParto = 0, Modificado = '2000-01-01 00:00:00' WHERE IDAnimal = 70"));
    EXPECT_EQ(Cargar(con(), 70)->resena.tipoParto, -1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDTipoParto || '/' || Modificado FROM Animales WHERE IDAnimal = 70")).toString(),
              QStringLiteral("0/2000-01-01 00:00:00"));
}

// ----- checks ------------------------------------------------------------------------------

TEST_F(FichaTest, LaValidacionParaEnLaPrimeraFalla)
{
    // Each case starts from a record that passes and changes one thing; raza is the breed text,
    // which is handed to Validar apart from the record. campo names the box at fault.
    struct Caso {
        const char* que;
        std::function<void(Resena&)> cambiar;
        bool nuevo;
        const char* raza;
        const char* mensaje;  // "" passes
        const char* campo;
    };
    // Names are compared without case and without the ordinary blanks around them, so "  BLANCA "
    // repeats Blanca, but a tab or a no-break space makes another name. For a stored animal its
    // own name and number are no repetition. A straw passes without a sex and with an unreadable
    // weaning date, yet still needs a breed and gets a shorter message for it.
    const Caso casos[] = {
        {"sin número", [](Resena& r) { r.numero.clear(); }, true, "x", "Debe asignar un número al animal", "txtNumero"},
        {"nombre repetido, otra letra y blancos", [](Resena& r) { r.nombre = QStringLiteral("  BLANCA "); },
         true, "x", "Ya Existe un animal con este nombre en la finca.", "txtNombre"},
        {"un tabulador hace otro nombre", [](Resena& r) { r.nombre = QStringLiteral("Blanca\t"); }, true, "x", "", ""},
        {"un espacio duro hace otro nombre", [](Resena& r) { r.nombre = QStringLiteral("\u00A0Blanca"); }, true, "x", "", ""},
        {"número repetido", [](Resena& r) { r.numero = QStringLiteral("30"); }, true, "x",
         "Ya Existe un animal con este número en la finca.", "txtNumero"},
        {"registro repetido", [](Resena& r) { r.asociacion = QStringLiteral("R-10"); }, true, "x",
         "Ya Existe un animal con este número número de asociación.", "txtAsociacion"},
        {"un animal guardado puede tomar otro nombre", [](Resena& r) { r.nombre = QStringLiteral("Blanca"); r.numero = QStringLiteral("30"); },
         false, "x", "", ""},
        {"destete que no es fecha", [](Resena& r) { r.fechaDestete = QStringLiteral("ayer"); }, true, "x", "No es fecha", "txtFechaDestete"},
        {"sin sexo", [](Resena& r) { r.sexo = 0; }, true, "x", "Debe especificar el sexo del animal.", "optSex"},
        {"parto con letras", [](Resena& r) { r.numeroParto = QStringLiteral("abc"); }, true, "x",
         "El valor «abc» de Número Parto no es un número.", "txtNumeroParto"},
        {"parto con fracción", [](Resena& r) { r.numeroParto = QStringLiteral("1,5"); }, true, "x",
         "El valor «1,5» de Número Parto debe ser un número entero.", "txtNumeroParto"},
        {"un macho no lleva partos", [](Resena& r) { r.sexo = 1; r.numeroParto = QStringLiteral("abc"); }, true, "x", "", ""},
        {"puntaje con letras", [](Resena& r) { r.puntaje = QStringLiteral("xyz"); }, true, "x",
         "El valor «xyz» de Puntaje no es un número.", "txtPuntaje"},
        {"puntaje con coma decimal", [](Resena& r) { r.puntaje = QStringLiteral("8,5"); }, true, "x", "", ""},
        {"motivo de salida sin fecha", [](Resena& r) { r.motivoSalida = 1; }, true, "x",
         "Debe indicar la fecha de salida del animal.", "txtFechaSalida"},
        {"fecha de salida sin motivo", [](Resena& r) { r.fechaSalida = QStringLiteral("01/02/2024"); }, true, "x",
         "Debe indicar el motivo de salida del animal.", "cboMotivoSalida"},
        {"sin raza", [](Resena&) {}, true, "", "Debe especificar la raza del animal para poderlo crear o modificar.", "txtRaza"},
        {"pajilla sin raza", [](Resena& r) { r.pajilla = true; }, true, "", "Debe especificar la raza del animal.", "txtRaza"},
        {"pajilla sin sexo ni destete válido", [](Resena& r) { r.pajilla = true; r.sexo = 0; r.fechaDestete = QStringLiteral("no"); },
         true, "x", "", ""},
        {"todo en orden", [](Resena&) {}, true, "x", "", ""},
    };
    // A blank name is looked up too: it meets a stored blank one.
    animal(71, QString(), true, QDate(2023, 2, 1));
    // The name is set to empty text explicitly, because in SQL a NULL equals nothing and would not
    // be met by the look-up.
    ejecutar(QStringLiteral("UPDATE Animales SET Nombre = '' WHERE IDAnimal = 71"));
    const Caso enBlanco{"nombre en blanco como otro guardado en blanco", [](Resena& r) { r.nombre = QStringLiteral("  "); },
                        true, "x", "Ya Existe un animal con este nombre en la finca.", "txtNombre"};
    std::vector<Caso> todos(std::begin(casos), std::end(casos));
    todos.push_back(enBlanco);
    for (const Caso& caso : todos) {
        // A fresh record for each case keeps one case's change out of the next; number 500 belongs
        // to no animal.
        Resena r = nueva(QStringLiteral("500"));
        caso.cambiar(r);
        const auto rechazo = Validar(*con(), r, caso.nuevo, QString::fromUtf8(caso.raza));
        if (*caso.mensaje == 0) {
            // The message is read only when there is a refusal, since the result is empty for a
            // record that passes.
            EXPECT_FALSE(rechazo) << caso.que << ": " << (rechazo ? rechazo->mensaje.toStdString() : "");
            continue;
        }
        // The refusal is read just below, so its absence has to end the test here.
        ASSERT_TRUE(rechazo) << caso.que;
        EXPECT_EQ(rechazo->mensaje, QString::fromUtf8(caso.mensaje)) << caso.que;
        EXPECT_EQ(rechazo->campo, QString::fromUtf8(caso.campo)) << caso.que;
    }
}

// ----- saving ------------------------------------------------------------------------------

TEST_F(FichaTest, UnAnimalNuevoSeGuardaConSuEntradaYSuPotrero)
{
    // A default state stands for a new animal, the one the tab has after "(Nuevo)".
    Estado e;
    Resena r = nueva(QStringLiteral("500"), QStringLiteral("   "));
    const Resultado res = grabar(r, e);
    ASSERT_EQ(res.tipo, Resultado::Grabado) << res.mensaje.toStdString();
    // The name was three blanks, so the number took its place.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 500")).toString(), QStringLiteral("500"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT CAST(Presente AS INTEGER) FROM Animales WHERE IDAnimal = 500")).toInt(), -1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT CAST(Sexo AS INTEGER) FROM Animales WHERE IDAnimal = 500")).toInt(), -1);
    EXPECT_FALSE(escalar(QStringLiteral("SELECT GuidAnimal FROM Animales WHERE IDAnimal = 500")).isNull());
    // The save also writes the animal's first entry and its first stay, in paddock 1, both on
    // 2024-02-01.
    EXPECT_EQ(contar(QStringLiteral("EntradaAnimales"), QStringLiteral("IDAnimal = 500 AND date(Fecha) = '2024-02-01' AND IDMotivoEntrada = 1")), 1);
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 500 AND IDPotrero = 1 AND date(FechaEntrada) = '2024-02-01'")), 1);
    // A new female gets the undated calving 0 at once, the row that loading shows as her first
    // tab.
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 500 AND IDParto = 0")), 1);
    EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = 500")), 1);
    // The state now describes a stored animal. Without this the next save would take 500 for a
    // repeated number.
    EXPECT_FALSE(e.animalNuevo);
    EXPECT_EQ(e.seleccionado, 500);
    EXPECT_FALSE(res.valorActual);

    // A second save of the heifer adds no second calving row nor entry.
    const Resultado otra = grabar(r, e);
    ASSERT_EQ(otra.tipo, Resultado::Grabado);
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 500")), 1);
    EXPECT_EQ(contar(QStringLiteral("EntradaAnimales"), QStringLiteral("IDAnimal = 500")), 1);

    // Entry reason 2 asks for the values after the save.
    r.motivoIngreso = 2;
    // Adds or replaces reason 2, whichever the list needs, so that the record can carry it.
    ejecutar(QStringLiteral("INSERT OR REPLACE INTO ListaMotivosEntrada (IDMotivoEntrada, NombreMotivo) VALUES (2, 'Compra')"));
    EXPECT_TRUE(grabar(r, e).valorActual);
    // The entry row already written takes the new reason.
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDMotivoEntrada FROM EntradaAnimales WHERE IDAnimal = 500")).toInt(), 2);
}

// Only a name of blanks gives the row its number, as typed in its box; a
// tab or a no-break space is a name. The record and a straw alike.
TEST_F(FichaTest, UnNombreDeBlancosTomaElNumeroTecleado)
{
    struct Caso {
        bool pajilla;
        const char* numero;
        const char* nombre;
        const char* guardado;
    };
    // The name takes the number exactly as typed: " 502" keeps its leading blank in the name,
    // while the animal's number is 502.
    const Caso casos[] = {
        {false, "501", "  ", "501"},          {false, " 502", "", " 502"},
        {false, "503", "\t", "\t"},           {false, "504", "\u00A0", "\u00A0"},
        {true, "505", " ", "505"},            {true, "506", "\t", "\t"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.numero);
        Estado e;
        Resena r = nueva(QString::fromUtf8(caso.numero), QString::fromUtf8(caso.nombre));
        // A straw is a male breeder, so these boxes are set to match it.
        if (caso.pajilla) {
            r.pajilla = r.reproductor = true;
            r.sexo = 1;
        }
        ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
        // The look-up needs the number without the blank that the box held.
        const qint64 id = QString::fromUtf8(caso.numero).trimmed().toLongLong();
        EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {id}).toString(),
                  QString::fromUtf8(caso.guardado));
    }
}

// A stay that cannot be written goes to the handler under the location
// routine; going on, the animal is saved without it.
TEST_F(FichaTest, UnaUbicacionQueNoSeGrabaVaAlManejadorYLaFichaSeGuarda)
{
    // A TEMP trigger exists on this connection alone and is dropped under the temp schema's name.
    // It refuses each new stay.
    ejecutar(QStringLiteral("CREATE TEMP TRIGGER sin_pastoreo BEFORE INSERT ON Pastoreo BEGIN SELECT RAISE(ABORT, 'no'); END"));
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    Estado e;
    Resena r = nueva(QStringLiteral("500"));
    const Resultado res = grabar(r, e);
    ejecutar(QStringLiteral("DROP TRIGGER temp.sin_pastoreo"));
    EXPECT_EQ(res.tipo, Resultado::Grabado) << res.mensaje.toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE IDAnimal = 500")).toInt(), 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM Pastoreo WHERE IDAnimal = 500")).toInt(), 0);
    // group_concat joins the whole log, so a second error, from any routine, would make this
    // comparison fail. The step number is part of what is checked.
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Objeto || '.' || Procedimiento || '/' || Paso) FROM RegistroErrores"))
                  .toString(),
              QStringLiteral("frmAnimal.cargarLocalizacion/3"));
}

TEST_F(FichaTest, LaSalidaSeDeshaceSeMueveOSeEntregaALaVentanaDeSalidas)
{
    // Undone: the exit rows of the day go with their tombstones, the stay reopens.
    {
        Estado e = existente(50);
        Resena r = Cargar(con(), 50)->resena;
        r.fechaSalida.clear();
        // The date and the reason are cleared together, because the checks refuse either one
        // without the other.
        r.motivoSalida = 0;
        ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
        EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = 50")), 0);
        // One tombstone for the one exit row removed. The stay is kept and loses its end, which
        // makes it current again.
        EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'SalidaAnimales'")), 1);
        EXPECT_TRUE(escalar(QStringLiteral("SELECT FechaSalida FROM Pastoreo WHERE IDAnimal = 50")).isNull());
        EXPECT_EQ(escalar(QStringLiteral("SELECT CAST(Presente AS INTEGER) FROM Animales WHERE IDAnimal = 50")).toInt(), -1);
        EXPECT_TRUE(escalar(QStringLiteral("SELECT FechaDeSalida FROM Animales WHERE IDAnimal = 50")).isNull());
    }
    // A first exit: the record is saved whole but the exit is left to the exits window.
    {
        // The state is loaded anew: after the exit was undone it holds no exit date, and that
        // makes the next one a first exit.
        Estado e = existente(50);
        Resena r = Cargar(con(), 50)->resena;
        r.fechaSalida = QStringLiteral("15/02/2024");
        r.motivoSalida = 2;
        r.comentarios = QStringLiteral("vendida");
        const Resultado res = grabar(r, e);
        ASSERT_EQ(res.tipo, Resultado::Grabado);
        // Tells the caller to open the exits window with the exit. The comment typed in the same
        // save is stored, but no exit date or exit row is.
        EXPECT_TRUE(res.entregarSalida);
        EXPECT_EQ(escalar(QStringLiteral("SELECT Comentarios FROM Animales WHERE IDAnimal = 50")).toString(), QStringLiteral("vendida"));
        EXPECT_TRUE(escalar(QStringLiteral("SELECT FechaDeSalida FROM Animales WHERE IDAnimal = 50")).isNull());
        EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = 50")), 0);
    }
    // Moved: with the stored exit of D, a new day E moves every row of D.
    ejecutar(QStringLiteral("UPDATE Animales SET Presente = 0, FechaDeSalida = '2024-01-10', MotivoSalida = 1 WHERE IDAnimal = 50"));
    // The exit is put back by hand in its three places, since the save above left it unwritten.
    ejecutar(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida) VALUES (50, '2024-01-10', 1)"));
    ejecutar(QStringLiteral("UPDATE Pastoreo SET FechaSalida = '2024-01-10' WHERE IDAnimal = 50"));
    {
        Estado e = existente(50);
        Resena r = Cargar(con(), 50)->resena;
        // Day first: 12 January, two days after the stored exit. With an exit already loaded, a
        // new day is a move and not a first exit.
        r.fechaSalida = QStringLiteral("12/01/2024");
        const Resultado res = grabar(r, e);
        ASSERT_EQ(res.tipo, Resultado::Grabado);
        EXPECT_FALSE(res.entregarSalida);
        EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = 50 AND date(Fecha) = '2024-01-12'")), 1);
        EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 50 AND date(FechaSalida) = '2024-01-12'")), 1);
        // The date and the flag are joined without a separator: 2024-01-12 followed by Presente 0
        // reads 2024-01-120.
        EXPECT_EQ(escalar(QStringLiteral("SELECT date(FechaDeSalida) || Presente FROM Animales WHERE IDAnimal = 50")).toString(),
                  QStringLiteral("2024-01-120"));
    }
    // Left as it was: a save stamps the exit rows again with their day.
    ejecutar(QStringLiteral("UPDATE SalidaAnimales SET Modificado = '2000-01-01 00:00:00' WHERE IDAnimal = 50"));
    // Old stamps on the stay and the exit row show whether an unchanged save writes them again.
    ejecutar(QStringLiteral("UPDATE Pastoreo SET Modificado = '2000-01-01 00:00:00' WHERE IDAnimal = 50"));
    {
        Estado e = existente(50);
        Resena r = Cargar(con(), 50)->resena;
        const Resultado res = grabar(r, e);
        ASSERT_EQ(res.tipo, Resultado::Grabado);
        EXPECT_FALSE(res.entregarSalida);
        EXPECT_FALSE(res.motivoSalidaCambiado);
        for (const char* tabla : {"SalidaAnimales", "Pastoreo"}) {
            SCOPED_TRACE(tabla);
            // 2024-03-01 is the day that saves carry as their stamp in these tests.
            EXPECT_EQ(contar(QString::fromLatin1(tabla), QStringLiteral("IDAnimal = 50 AND date(Modificado) = '2024-03-01'")), 1);
        }
        EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = 50 AND date(Fecha) = '2024-01-12'")), 1);
        EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 50 AND date(FechaSalida) = '2024-01-12'")), 1);
    }
}

TEST_F(FichaTest, DesteteChipPadresYRazaPendiente)
{
    // A weaning is stored twice, as a row in Destetes and as a date on the animal, and clearing
    // the box has to empty both.
    ejecutar(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha, idTipoDestete) VALUES (30, '2020-04-01', 1)"));
    ejecutar(QStringLiteral("UPDATE Animales SET FechaDestete = '2020-04-01', idTipoDestete = 1 WHERE IDAnimal = 30"));
    // The row's GUID is read before the save, which deletes the row and leaves this value in the
    // tombstone.
    const QString guid = escalar(QStringLiteral("SELECT GuidDestete FROM Destetes WHERE IDAnimal = 30")).toString();
    Estado e = existente(30);
    Resena r = Cargar(con(), 30)->resena;
    EXPECT_EQ(r.fechaDestete, TextoFecha(QDate(2020, 4, 1)));
    // Cleared weaning: its row goes with a tombstone.
    r.fechaDestete.clear();
    // Captured then erased chip.
    ejecutar(QStringLiteral("UPDATE Animales SET NumeroMicrochip = '982', FechaAsignMicro = '2023-01-01' WHERE IDAnimal = 30"));
    r.microchip.clear();
    // The flag says the chip box was edited. With it set and the box empty, the save clears the
    // assignment date.
    e.cambioMicrochip = true;
    // A breed composition left for her by the breed window.
    ComposicionRaza c;
    // The composition names its animal; breed 11 at 1/1 makes her a pure one.
    c.IDAnimal = 30;
    c.IDRaza = {11, 0, 0, 0};
    c.Num = {1, 0, 0, 0};
    c.Den = {1, 0, 0, 0};
    // The breed window leaves its result in this global. The save writes it to RazaAnimales and
    // then empties it, so a later save does not repeat it.
    basAnimales::SentenciaRazaPendiente = c;
    ejecutar(QStringLiteral("UPDATE Animales SET Modificado = '2000-01-01 00:00:00' WHERE IDAnimal IN (10, 20)"));
    ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
    EXPECT_EQ(contar(QStringLiteral("Destetes"), QStringLiteral("IDAnimal = 30")), 0);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Destetes' AND GuidRegistro = ?"), {guid}), 1);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT FechaDestete FROM Animales WHERE IDAnimal = 30")).isNull());
    EXPECT_TRUE(escalar(QStringLiteral("SELECT FechaAsignMicro FROM Animales WHERE IDAnimal = 30")).isNull());
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDRaza1 FROM RazaAnimales WHERE IDAnimal = 30")).toInt(), 11);
    EXPECT_FALSE(basAnimales::SentenciaRazaPendiente);
    EXPECT_FALSE(e.cambioMicrochip);
    // The parents' registry numbers, untouched on their boxes, are written
    // back to them at every save, stamped.
    EXPECT_EQ(escalar(QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = 10")).toString(), QStringLiteral("R-10"));
    // Both parents are stamped, the dam too, though neither box was edited.
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal IN (10, 20) AND date(Modificado) = '2024-03-01'")), 2);

    // Blanks left in the box after a capture are a chip: assigned now.
    r.microchip = QStringLiteral("  ");
    e.cambioMicrochip = true;
    ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
    // The empty box cleared the date above, but two blanks set it: the chip's text is not trimmed
    // before it is judged empty.
    EXPECT_EQ(db::toDateTime(escalar(QStringLiteral("SELECT FechaAsignMicro FROM Animales WHERE IDAnimal = 30"))).date(), QDate(2024, 3, 1));

    // Captured and kept: assigned now; untouched: kept.
    r.microchip = QStringLiteral("982000123456789");
    e.cambioMicrochip = true;
    ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
    EXPECT_EQ(db::toDateTime(escalar(QStringLiteral("SELECT FechaAsignMicro FROM Animales WHERE IDAnimal = 30"))).date(), QDate(2024, 3, 1));
    // A date other than today's, set by hand. The save before has cleared cambioMicrochip, so the
    // next one must leave this date alone.
    ejecutar(QStringLiteral("UPDATE Animales SET FechaAsignMicro = '2023-05-05' WHERE IDAnimal = 30"));
    ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
    EXPECT_EQ(db::toDateTime(escalar(QStringLiteral("SELECT FechaAsignMicro FROM Animales WHERE IDAnimal = 30"))).date(), QDate(2023, 5, 5));

    // A changed registry number on the sire's box goes to the sire.
    r.asociacionPadre = QStringLiteral("R-10b");
    // No flag announces this edit; the text in the box is enough for the sire's row to change.
    ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
    EXPECT_EQ(escalar(QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = 10")).toString(), QStringLiteral("R-10b"));
}

// The first stay follows a changed farm entry; only a new stay is news for
// the paddock workspace.
TEST_F(FichaTest, LaPrimeraEstanciaSigueAlIngresoSinAvisarAlEspacio)
{
    // The first stay begins on 1 February and the farm entry typed below is 15 January, so the
    // stay's start has to move back with it.
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 30, '2020-02-01')"));
    Estado e = existente(30);
    Resena r = Cargar(con(), 30)->resena;
    r.ingresoGranja = QDate(2020, 1, 15);
    const Resultado res = grabar(r, e);
    ASSERT_EQ(res.tipo, Resultado::Grabado);
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 30 AND date(FechaEntrada) = '2020-01-15'")), 1);
    // Moving the start of a stay is not reported to the workspace, while the stay written for a
    // new animal, further down, is.
    EXPECT_FALSE(res.pastoreoCambiado);

    // Saved again on the same day: the first stay is stamped all the same.
    ejecutar(QStringLiteral("UPDATE Pastoreo SET Modificado = '2000-01-01 00:00:00' WHERE IDAnimal = 30"));
    // The state is loaded again, so that this save starts from the record as it is now stored.
    e = existente(30);
    ASSERT_EQ(grabar(Cargar(con(), 30)->resena, e).tipo, Resultado::Grabado);
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 30 AND date(FechaEntrada) = '2020-01-15' "
                                                                "AND date(Modificado) = '2024-03-01'")),
              1);

    Estado nuevo;
    EXPECT_TRUE(grabar(nueva(QStringLiteral("700")), nuevo).pastoreoCambiado);

    // An entry after the end of the first stay: the warning's two lines are
    // joined as the program's other boxes join theirs.
    ejecutar(QStringLiteral("UPDATE Pastoreo SET FechaSalida = '2020-03-01' WHERE IDAnimal = 30"));
    e = existente(30);
    r = Cargar(con(), 30)->resena;
    // The stay ended on 1 March and this entry is one day later. The save goes through and the
    // conflict comes back as a warning.
    r.ingresoGranja = QDate(2020, 3, 2);
    const Resultado tarde = grabar(r, e);
    ASSERT_EQ(tarde.tipo, Resultado::Grabado);
    EXPECT_EQ(tarde.aviso, QStringLiteral("La fecha de salida ingresada es superior a la fecha del primer movimiento en potreros.\r\n"
                                          "Por favor verifique las fechas en la pestaña Localización del animal."));

    // A first stay that began at an hour of its day is not the day itself:
    // it keeps its start.
    ejecutar(QStringLiteral("UPDATE Pastoreo SET FechaEntrada = '2020-03-02 08:30:00' WHERE IDAnimal = 30"));
    e = existente(30);
    r = Cargar(con(), 30)->resena;
    // The save before left the entry on 2020-03-02. The stay starts that day at 08:30, which does
    // not match the bare date, so it is not taken for the stay to move.
    r.ingresoGranja = QDate(2020, 2, 20);
    ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
    // The stored text is compared without date(), which would hide a lost hour.
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(FechaEntrada) FROM Pastoreo WHERE IDAnimal = 30")).toString(),
              QStringLiteral("2020-03-02 08:30:00"));
}

TEST_F(FichaTest, RenumerarMueveTodoORechazaUnNumeroOcupado)
{
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2023-01-01', 50)"));
    // She is also an offspring in the calving of 20, so her number is held in another animal's row
    // as well as in her own.
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (20, 1, '2020-01-01', 30)"));
    Estado e = existente(30);
    Resena r = Cargar(con(), 30)->resena;
    // 10 is the sire's number. The refusal has to come before anything is moved.
    r.numero = QStringLiteral("10");
    e.cambioNumero = true;
    const Resultado rechazo = grabar(r, e);
    EXPECT_EQ(rechazo.tipo, Resultado::Rechazado);
    EXPECT_EQ(rechazo.mensaje, QStringLiteral("Ya Existe un animal con este número en la finca."));
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 30")), 1);

    // The state is the same one: a refused save keeps cambioNumero set, and the second try is
    // still a change of number.
    r.numero = QStringLiteral("150");
    ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal IN (30, 150)")), 1);
    // All four calvings move, calving 0 included.
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 150")), 4);
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 150")), 1);
    // The dam's calving now names the new number; otherwise it would point to an animal that no
    // longer exists.
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 20 AND IDCria = 150")), 1);
    EXPECT_EQ(e.seleccionado, 150);
}

TEST_F(FichaTest, UnaPajillaSeGuardaComoReproductorAusente)
{
    Estado e;
    Resena r;
    r.numero = QStringLiteral("900");
    r.pajilla = r.reproductor = true;  // a straw is a breeding sire
    r.sexo = 1;
    r.ingresoSistema = QDate(2024, 1, 5);
    r.nacimiento = QDate(2015, 1, 1);
    r.ingresoGranja = QDate(2024, 1, 6);
    ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
    // One text holds name, presence, straw, breeder, birth and farm entry. A NULL in any of them
    // would make the whole text NULL, so this also shows that none is missing. The name was left
    // empty and became the number.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre || '/' || Presente || '/' || EsPajilla || '/' || Rep || '/' || date(Nacimiento) || '/' || "
                                     "date(FechaIngresoGranja) FROM Animales WHERE IDAnimal = 900"))
                  .toString(),
              QStringLiteral("900/0/-1/-1/2015-01-01/2024-01-06"));
    // A straw is in no paddock, so no stay is written.
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 900")), 0);
}

// The record tab's full update keeps the score as typed; a straw's row
// stores the number read from it; an empty box is 0 in both.
TEST_F(FichaTest, ElPuntajeQuedaComoSeEscribeYEnUnaPajillaComoNumero)
{
    struct Caso {
        bool pajilla;
        const char* tecleado;
        const char* guardado;
    };
    // The same "8,5" is kept with its comma on an ordinary record and stored as 8.5 on a straw.
    // Blanks around a score are kept as well.
    const Caso casos[] = {
        {false, "8,5", "8,5"}, {false, " 7 ", " 7 "}, {false, "", "0"},
        {true, "8,5", "8.5"},  {true, "", "0"},
    };
    qint64 numero = 600;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tecleado);
        ++numero;
        Estado e;
        // Each record needs its own name and number, as a repeated one would be refused before the
        // score is stored.
        Resena r = nueva(QString::number(numero), QStringLiteral("Puntuada %1").arg(numero));
        if (caso.pajilla) {
            r.pajilla = r.reproductor = true;
            r.sexo = 1;
        }
        r.puntaje = QString::fromUtf8(caso.tecleado);
        ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
        EXPECT_EQ(escalar(QStringLiteral("SELECT Puntaje FROM Animales WHERE IDAnimal = ?"), {numero}).toString(),
                  QString::fromUtf8(caso.guardado));
    }
}

// A main identification type that names no identifier column is a failed
// write for the central handler, step 3 of GrabarIdentificacion; going on
// keeps the saved record without its identification.
TEST_F(FichaTest, UnTipoDeIdentificacionSinColumnaVaAlManejadorDeErrores)
{
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'TipoIdentificacion'"));
    // The parameter is deleted and inserted again, leaving one row with a type that has no column.
    ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('TipoIdentificacion', '99')"));
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    Estado e;
    const Resultado res = grabar(nueva(QStringLiteral("600")), e);
    ASSERT_EQ(res.tipo, Resultado::Grabado);
    // The failure is told by the handler and its log, so the save brings no warning of its own.
    EXPECT_TRUE(res.aviso.isEmpty()) << res.aviso.toStdString();
    // Joining all rows proves that this was the only error logged.
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Numero || '/' || Paso || '/' || Procedimiento || '/' || Objeto) "
                                     "FROM RegistroErrores"))
                  .toString(),
              QStringLiteral("3265/3/GrabarIdentificacion/frmAnimal"));
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 600")), 1);
    EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = 600")), 0);
}

// A save that fails half-way writes nothing and goes to the central handler
// under GrabarAnimal, with no message of its own: retry runs the whole save
// again, going on or leaving keeps nothing of it.
TEST_F(FichaTest, UnaGrabacionQueFallaNoDejaNada)
{
    // Refuses the identification row. Whatever the save had already written for the animal or its
    // entry must then be undone.
    ejecutar(QStringLiteral("CREATE TRIGGER sin_identificacion BEFORE INSERT ON Identificacion BEGIN SELECT RAISE(ABORT, 'no'); END"));
    for (int respuesta : {Dialogos::vbIgnore, Dialogos::vbAbort}) {
        SCOPED_TRACE(respuesta);
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.encolarRespuesta(respuesta);
        Estado e;
        const Resultado res = grabar(nueva(QStringLiteral("501")), e);
        EXPECT_EQ(res.tipo, Resultado::Fallo);
        // The handler has already spoken to the user, so a message here would be a second one for
        // the same failure.
        EXPECT_TRUE(res.mensaje.isEmpty()) << res.mensaje.toStdString();
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Objeto) FROM RegistroErrores")).toString(),
                  QStringLiteral("GrabarAnimal/frmAnimal"));
        EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 501")), 0);
        EXPECT_EQ(contar(QStringLiteral("EntradaAnimales"), QStringLiteral("IDAnimal = 501")), 0);
        // The state still says new, so the same record can be saved again as a new animal.
        EXPECT_TRUE(e.animalNuevo);
    }
    // Retried once the file takes it, the save is whole.
    m_dialogos.encolarRespuesta(Dialogos::vbRetry);
    // The observer is called when the error is reported, before the retry starts, which makes it
    // the place to remove the obstacle. IF EXISTS lets it be called more than once.
    ControlErrores::setObservador([this](long, const QString&, const QString&) {
        ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS sin_identificacion"));
    });
    Estado e;
    const Resultado res = grabar(nueva(QStringLiteral("501")), e);
    // The observer is shared by the whole program and captures this test, so it has to be taken
    // away before the test ends.
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(res.tipo, Resultado::Grabado);
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 501")), 1);
    EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = 501")), 1);
}

// A straw whose save the file refuses goes to the handler under the straw's
// own routine and leaves nothing written.
TEST_F(FichaTest, UnaPajillaQueNoSeGrabaVaAlManejadorConSuRutina)
{
    // Refuses updates of Animales, one of which a straw's save must run. The count of 0 at the end
    // shows that no row of the animal was left either.
    ejecutar(QStringLiteral("CREATE TRIGGER sin_pajilla BEFORE UPDATE ON Animales BEGIN SELECT RAISE(ABORT, 'no'); END"));
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    Resena r = nueva(QStringLiteral("502"));
    r.pajilla = true;
    Estado e;
    const Resultado res = grabar(r, e);
    EXPECT_EQ(res.tipo, Resultado::Fallo);
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Objeto) FROM RegistroErrores")).toString(),
              QStringLiteral("GrabarPajilla/frmAnimal"));
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 502")), 0);
}

// The file refuses the dam's look-up of the family ("SELECT IDMadre ...",
// the only query whose first column read is Animales.IDMadre).
int negarLaMadre(void* estado, int accion, const char* tabla, const char* columna, const char*, const char*)
{
    // SQLite calls an authorizer while it compiles a statement: SQLITE_SELECT when a SELECT
    // begins, then SQLITE_READ for each column read. The caller's integer keeps the previous
    // action, so a read right after a SELECT is known to be its first column.
    int& anterior = *static_cast<int*>(estado);
    const bool primeraColumna = anterior == SQLITE_SELECT;
    // Stored after the comparison above; the other way round it would compare the action with
    // itself.
    anterior = accion;
    // The action is tested before the names because their meaning depends on it. SQLITE_DENY makes
    // the compilation of that query fail with an error, and all the rest is let through.
    return primeraColumna && accion == SQLITE_READ && qstrcmp(tabla, "Animales") == 0 && qstrcmp(columna, "IDMadre") == 0
               ? SQLITE_DENY
               : SQLITE_OK;
}

// A save reads the family the dam gives; when that read fails the save
// fails whole, never storing the family typed as if it were the dam's.
TEST_F(FichaTest, UnaFamiliaQueNoSePudoLeerFallaLaGrabacion)
{
    // The dam's family is 'Alba' and the one typed below is 'Tecleada', so the stored value tells
    // which of them was used.
    ejecutar(QStringLiteral("UPDATE Animales SET Familia = 'Alba' WHERE IDAnimal = 20"));
    auto fila = [&] {
        // ifnull keeps the text whole: in SQL a NULL family would make the joined value NULL and
        // hide the comment.
        return escalar(QStringLiteral("SELECT ifnull(Familia, '') || '/' || ifnull(Comentarios, '') FROM Animales WHERE IDAnimal = 30"))
            .toString();
    };
    const QString antes = fila();
    Resena r = Cargar(con(), 30)->resena;
    r.comentarios = QStringLiteral("cambiada");
    r.familia = QStringLiteral("Tecleada");

    // The authorizer writes here, so the variable has to live until it is removed.
    int anterior = 0;
    Estado e = existente(30);
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    sqlite3_set_authorizer(con()->handle(), negarLaMadre, &anterior);
    const Resultado fallida = grabar(r, e);
    // Removed at once, so the checks below run without it.
    sqlite3_set_authorizer(con()->handle(), nullptr, nullptr);
    EXPECT_EQ(fallida.tipo, Resultado::Fallo);
    // The log has to name the family look-up. Otherwise another failure under GrabarAnimal could
    // pass for it.
    EXPECT_EQ(contar(QStringLiteral("RegistroErrores"), QStringLiteral("Procedimiento = 'GrabarAnimal' AND Descripcion LIKE "
                                                                      "'%familia de la madre%'")),
              1);
    EXPECT_EQ(fila(), antes);

    e = existente(30);
    ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
    // The same record now saves: the comment is stored and the dam's family replaces the typed
    // one.
    EXPECT_EQ(fila(), QStringLiteral("Alba/cambiada"));
}

TEST_F(FichaTest, OtroNacimientoMueveSuPartoYElPesajeDeEseDia)
{
    animal(81, QStringLiteral("Copo"), true, QDate(2023, 2, 1), 10, 30);
    // She is the second offspring of calving 2, born on its day, 2023-02-01.
    ejecutar(QStringLiteral("UPDATE Partos SET IDCria2 = 81 WHERE IDAnimal = 30 AND IDParto = 2"));
    // One weighing on the day of birth and one a month later; only the first is tied to the birth.
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (81, '2023-02-01', 3), (81, '2023-03-01', 9)"));
    Estado e = existente(81);
    Resena r = Cargar(con(), 81)->resena;
    r.nacimiento = QDate(2023, 2, 3);
    ASSERT_EQ(grabar(r, e).tipo, Resultado::Grabado);
    // The calving that produced her (found by any slot) and the weighing of the old day move.
    EXPECT_EQ(escalar(QStringLiteral("SELECT date(Fecha) FROM Partos WHERE IDAnimal = 30 AND IDParto = 2")).toString(),
              QStringLiteral("2023-02-03"));
    // The weight of 3 identifies the row: it is the old one moved, not a new one.
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 81 AND date(Fecha) = '2023-02-03' AND Peso = 3")), 1);
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 81 AND date(Fecha) = '2023-03-01'")), 1);

    // A calving date edited on the record of a female rewrites that calving.
    Estado madre = existente(30);
    Resena rm = Cargar(con(), 30)->resena;
    // The number in this box says which calving the edited date belongs to.
    rm.numeroParto = QStringLiteral("3");
    rm.fechaPartoVisible = true;
    rm.fechaParto = QDate(2024, 2, 5);
    // The save goes by this flag to rewrite the calving, and clears it once that is done.
    madre.cambioFechaParto = true;
    ASSERT_EQ(grabar(rm, madre).tipo, Resultado::Grabado);
    EXPECT_EQ(escalar(QStringLiteral("SELECT date(Fecha) FROM Partos WHERE IDAnimal = 30 AND IDParto = 3")).toString(),
              QStringLiteral("2024-02-05"));
    EXPECT_FALSE(madre.cambioFechaParto);
}

// ----- deleting ----------------------------------------------------------------------------

TEST_F(FichaTest, BorrarUnaCriaCorreLasDemasYRechazaElCero)
{
    for (int id : {71, 72, 73, 74})
        animal(id, QStringLiteral("C%1").arg(id), id % 2 == 0, QDate(2023, 2, 1), 10, 30);
    // The first slot uses the unnumbered columns IDCria, Sexo and Peso, the others carry their
    // number. Moving an offspring up therefore has to move its sex and weight as well.
    ejecutar(QStringLiteral("UPDATE Partos SET IDCria = 71, Sexo = 0, Peso = 3, IDCria2 = 72, SexoCria2 = -1, PesoCria2 = 3.5, "
                            "IDCria3 = 73, SexoCria3 = 0, PesoCria3 = 4, IDCria4 = 74, SexoCria4 = -1, PesoCria4 = 4.5 "
                            "WHERE IDAnimal = 30 AND IDParto = 2"));
    ejecutar(QStringLiteral("UPDATE Partos SET Modificado = '2000-01-01' WHERE IDAnimal = 30"));
    ASSERT_EQ(Borrar(con(), 72).tipo, Resultado::Grabado);
    // With 72 gone, 73 takes slot 2 with its weight 4, 74 takes slot 3 with its sex -1, and slots
    // 4 and 5 read 0, which stands for empty.
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDCria || ',' || IDCria2 || ',' || PesoCria2 || ',' || IDCria3 || ',' || SexoCria3 || ',' || "
                                     "IDCria4 || ',' || IDCria5 FROM Partos WHERE IDAnimal = 30 AND IDParto = 2"))
                  .toString(),
              QStringLiteral("71,73,4.0,74,-1,0,0"));
    EXPECT_NE(escalar(QStringLiteral("SELECT Modificado FROM Partos WHERE IDAnimal = 30 AND IDParto = 2")).toString(),
              QStringLiteral("2000-01-01"));
    // Now the move crosses from the numbered columns to the unnumbered ones: 73 and its weight go
    // from slot 2 to slot 1.
    ASSERT_EQ(Borrar(con(), 71).tipo, Resultado::Grabado);
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDCria || ',' || Peso FROM Partos WHERE IDAnimal = 30 AND IDParto = 2")).toString(),
              QStringLiteral("73,4.0"));

    // Empty slots hold 0, so a deletion of animal 0 would match them; it is refused before
    // anything is touched.
    EXPECT_EQ(Borrar(con(), 0).tipo, Resultado::Rechazado);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Partos'")), 0);
}

TEST_F(FichaTest, BorrarUnAnimalDejaUnaLapidaPorFilaYNadaSiFalla)
{
    // One row for each table that can name her. In the embryo transfer she is the genetic mother
    // and the row's own animal is 20.
    const char* filas[] = {
        "INSERT INTO Identificacion (IDAnimal, Nombre) VALUES (30, 'Blanca')",
        "INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 30, '2020-01-01')",
        "INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro) VALUES (30, '2021-09-01', 10)",
        "INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (30, '2021-10-01', 30)",
        "INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (30, '2022-03-01', 2)",
        "INSERT INTO Secado (IDAnimal, Fecha) VALUES (30, '2022-09-01')",
        "INSERT INTO TransferenciaEmbriones (IDAnimal, IDMadreGenetica) VALUES (20, 30)",
        "INSERT INTO Trazabilidad (IDAnimal, FechaEntrada) VALUES (30, '2020-01-01')",
        "INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2023-01-01', 50)",
    };
    for (const char* s : filas)
        ejecutar(QString::fromLatin1(s));
    // One tombstone for the animal, nine for the rows above and four for her calvings, 0 to 3: 14
    // in all.
    const qint64 esperadas = 1 + 9 + 4 /*Partos*/;

    ejecutar(QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON Trazabilidad BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // The failure goes to the central handler; going on deletes nothing.
    int informes = 0;
    // Counts a report only when both the routine and the form match; the comparison adds 1 or 0.
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        informes += procedimiento == QLatin1String("BorraAnimal") && modulo == QLatin1String("frmAnimal");
    });
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const Resultado fallo = Borrar(con(), 30);
    // The observer refers to a local variable, so it is removed before the next steps and before
    // that variable goes.
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(fallo.tipo, Resultado::Fallo);
    EXPECT_EQ(informes, 1);
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 30")), 1);
    // The tombstones written before the failure are undone together with the deletions.
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), 0);
    ejecutar(QStringLiteral("DROP TRIGGER no_borrar"));

    ASSERT_EQ(Borrar(con(), 30).tipo, Resultado::Grabado);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), esperadas);
    for (const char* t : {"Animales", "Identificacion", "Pastoreo", "CaloresServicios", "Palpaciones", "ControlLechero", "Secado",
                          "Partos", "Trazabilidad", "Pesajes"})
        EXPECT_EQ(contar(QString::fromLatin1(t), QStringLiteral("IDAnimal = 30")), 0) << t;
    // The transfer belongs to animal 20, so the loop by IDAnimal = 30 would not see it left
    // behind.
    EXPECT_EQ(contar(QStringLiteral("TransferenciaEmbriones")), 0);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'TransferenciaEmbriones'")), 1);
}

TEST_F(FichaTest, BorrarUnPartoLlevaSusCriasYLoQueVinoDespues)
{
    for (int id : {81, 82})
        animal(id, QStringLiteral("Cria%1").arg(id), true, QDate(2024, 2, 1), 10, 30);
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (81, '2024-02-01', 3), (30, '2024-02-05', 60)"));
    ejecutar(QStringLiteral("UPDATE Partos SET IDCria = 81, IDCria2 = 82, IDObservacion = 2 WHERE IDAnimal = 30 AND IDParto = 3"));
    // Three services around the calving of 2024-02-01: the day before, the day itself and a month
    // later. The first belongs to the calving before and must stay.
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro) VALUES (30, '2024-01-31', 10), (30, '2024-02-01', 10), "
                            "(30, '2024-03-01', 10)"));
    ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (30, '2024-02-10', 0)"));
    // One recording after the calving and one from the period of calving 2, which must stay.
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (30, '2024-02-10', 2), (30, '2023-05-10', 2)"));
    ejecutar(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (30, '2024-02-20')"));
    ejecutar(QStringLiteral("INSERT INTO Abortos (IDAnimal, Fecha, EdadFeto) VALUES (30, '2024-02-25', 40)"));

    EXPECT_EQ(BorrarParto(con(), 30, 2).tipo, Resultado::Rechazado);  // a dated calving follows
    // A failure goes to the central handler; going on deletes nothing.
    ejecutar(QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON Partos BEGIN SELECT RAISE(ABORT, 'no'); END"));
    int informes = 0;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        // The routine reported for this deletion is the button's own, cmdBorrar_Click.
        informes += procedimiento == QLatin1String("cmdBorrar_Click") && modulo == QLatin1String("frmAnimal");
    });
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_EQ(BorrarParto(con(), 30, 3).tipo, Resultado::Fallo);
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, 1);
    // The two offspring are still there although the refused row was the calving's: the deletion
    // is one whole.
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal IN (81, 82)")), 2);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), 0);
    ejecutar(QStringLiteral("DROP TRIGGER no_borrar"));
    // A calving without a date goes with its offspring alone: no day bounds her events.
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (20, 1, 0)"));
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro) VALUES (20, '2024-01-31', 10)"));
    // The service of 20 stays because an undated calving gives no day from which to delete.
    ASSERT_EQ(BorrarParto(con(), 20, 1).tipo, Resultado::Grabado);
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 20 AND IDParto = 1")), 0);
    EXPECT_EQ(contar(QStringLiteral("CaloresServicios"), QStringLiteral("IDAnimal = 20")), 1);

    // The next calving has no date: the calving before it can go, and that one stays.
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (30, 4, 0)"));
    ASSERT_EQ(BorrarParto(con(), 30, 3).tipo, Resultado::Grabado);
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 30 AND IDParto = 4")), 1);
    // Deleted directly, without the program's routine, so this row leaves no tombstone and the
    // counts below concern calving 3 and dam 20's calving alone.
    ejecutar(QStringLiteral("DELETE FROM Partos WHERE IDAnimal = 30 AND IDParto = 4"));
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal IN (81, 82)")), 0);
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 81")), 0);
    EXPECT_EQ(contar(QStringLiteral("Pesajes"), QStringLiteral("IDAnimal = 30")), 1);  // her weights stay
    EXPECT_EQ(contar(QStringLiteral("Abortos"), QStringLiteral("IDAnimal = 30")), 1);  // and her abortions
    EXPECT_EQ(contar(QStringLiteral("CaloresServicios"), QStringLiteral("IDAnimal = 30")), 1);  // the day before stays
    EXPECT_EQ(contar(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = 30")), 0);
    EXPECT_EQ(contar(QStringLiteral("ControlLechero"), QStringLiteral("IDAnimal = 30")), 1);
    EXPECT_EQ(contar(QStringLiteral("Secado"), QStringLiteral("IDAnimal = 30")), 0);
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 30 AND IDParto = 3")), 0);
    // Calvings 0, 1 and 2 are left.
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 30")), 3);
    // The services of 2024-02-01 and 2024-03-01.
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'CaloresServicios'")), 2);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Partos'")), 2);  // and dam 20's
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Animales'")), 2);
}

// BorrarInfoParto: with a calving before the date, the services from that
// calving's day to the date (both days) and every pregnancy check go; the
// animal's row and identification go in every case; each with its tombstone.
TEST_F(FichaTest, BorrarInfoPartoSegunElPartoAnterior)
{
    // Each animal gets the same five services and two checks. For 30 the calving before is
    // 2023-02-01, so the services of 2023-02-01, 2023-06-01 and 2024-02-01 go and two stay, and
    // both checks go whatever their day. Animal 60 has no earlier calving, so all five services
    // and both checks stay.
    const struct {
        const char* caso;
        qint64 animal;
        QDate fecha;
        int serviciosQuedan;
        int palpacionesQuedan;
    } casos[] = {
        {"con parto anterior", 30, QDate(2024, 2, 1), 2, 0},
        {"primer parto", 60, QDate(2023, 4, 1), 5, 2},
    };
    animal(60, QStringLiteral("Primeriza"), true, QDate(2021, 1, 1));
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (60, 1, '2023-04-01', 0)"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const qint64 a = c.animal;
        ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro) VALUES (?, '2023-01-31', 10), "
                                "(?, '2023-02-01', 10), (?, '2023-06-01', 10), (?, '2024-02-01', 10), (?, '2024-03-01', 10)"),
                 {a, a, a, a, a});
        ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, '2020-05-01', 0), "
                                "(?, '2024-03-10', 30)"),
                 {a, a});
        ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (?, 'x', 'y')"), {a});
        // Cleared for each case, so that the count below is that case's own.
        ejecutar(QStringLiteral("DELETE FROM RegistroEliminado"));
        ASSERT_EQ(BorrarInfoParto(con(), a, c.fecha).tipo, Resultado::Grabado);
        EXPECT_EQ(contar(QStringLiteral("CaloresServicios"), QStringLiteral("IDAnimal = ?"), {a}), c.serviciosQuedan);
        EXPECT_EQ(contar(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = ?"), {a}), c.palpacionesQuedan);
        EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = ?"), {a}), 0);
        EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = ?"), {a}), 0);
        // Deleted services plus deleted checks plus two for the animal and its identification: 3 +
        // 2 + 2 = 7 for animal 30 and 0 + 0 + 2 = 2 for animal 60.
        EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), (5 - c.serviciosQuedan) + (2 - c.palpacionesQuedan) + 2);
        // Nothing else of the animal is touched.
        EXPECT_GT(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ?"), {a}), 0);
    }
    EXPECT_EQ(BorrarInfoParto(con(), 0, QDate(2024, 2, 1)).tipo, Resultado::Rechazado);

    // A deletion that fails goes to the central handler and deletes nothing.
    ejecutar(QStringLiteral("CREATE TRIGGER sin_borrar BEFORE DELETE ON Identificacion BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // A delete trigger fires for each row deleted, so there has to be an identification for it to
    // refuse.
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre) VALUES (20, 'alba')"));
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const Resultado r = BorrarInfoParto(con(), 20, QDate(2024, 2, 1));
    EXPECT_EQ(r.tipo, Resultado::Fallo);
    EXPECT_TRUE(r.mensaje.isEmpty());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento || '/' || Objeto FROM RegistroErrores")).toString(),
              QStringLiteral("BorrarInfoParto/frmAnimal"));
    // The animal's row is still there: the refusal of one table holds for the whole deletion.
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 20")), 1);
}

// ----- chart arithmetic --------------------------------------------------------------------

TEST(FichaAnimalAritmetica, TextoEdadTechoYModulo)
{
    // A year is 365 days and a month a twelfth of it, starting on the next whole day: month 1 at
    // 31, month 2 at 61, month 3 at 92. So 91 days are two months and 30 days, and 1000 are 730 +
    // 244 + 26. A negative age rounds its years down: -1 is year -1 plus 364 days.
    const std::pair<int, const char*> edades[] = {{0, "0a 0m 0d"},     {31, "0a 1m 0d"},     {91, "0a 2m 30d"},
                                                  {364, "0a 11m 29d"}, {365, "1a 0m 0d"},    {395, "1a 0m 30d"},
                                                  {396, "1a 1m 0d"},   {400, "1a 1m 4d"},    {1000, "2a 8m 26d"},
                                                  {3650, "10a 0m 0d"}, {-1, "-1a 11m 29d"}, {-10, "-1a 11m 20d"}};
    for (const auto& [dias, texto] : edades)
        EXPECT_EQ(TextoEdad(dias), QString::fromLatin1(texto)) << dias;
    // From 90 years on (32,850 days) the 16-bit count of years' days
    // overflows: an error for the chart's own trap.
    EXPECT_EQ(TextoEdad(32849), QStringLiteral("89a 11m 29d"));
    // 90 years are 32,850 days, past the 16-bit limit of 32,767, whereas 89 years are 32,485 and
    // still fit. The negative case passes the lower limit of -32,768.
    for (const int dias : {32850, -32851}) {
        try {
            TextoEdad(dias);
            // Reached only when no error was thrown, which would otherwise go unnoticed.
            ADD_FAILURE() << dias;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, ControlErrores::Err::Desbordamiento) << dias;
        }
    }
    // Rounds up, towards zero for negatives: -2.5 gives -2. A difference as small as the one in
    // 4.000000000000001 is taken for calculation noise and stays 4, while 4.00000000000001 goes up
    // to 5. Without that margin, 19 * (21.0 / 19) could come out as 22 if the product lands just
    // above 21.
    const std::pair<double, int> techos[] = {{4, 4}, {4.00000000000001, 5}, {4.000000000000001, 4}, {-0.5, 0}, {2.1, 3},
                                             {-2.5, -2}, {0.0001, 1}, {19 * (21.0 / 19), 21}};
    for (const auto& [x, r] : techos)
        EXPECT_EQ(Techo(x), r) << x;
    EXPECT_DOUBLE_EQ(ModuloReal(13.5, 12), 1.5);
    // The remainder takes the divisor's sign, so -1 gives 11; fmod would give -1.
    EXPECT_DOUBLE_EQ(ModuloReal(-1, 12), 11);
    EXPECT_DOUBLE_EQ(ModuloReal(24.5, 12), 0.5);
}

// A rounding past the 32-bit range is an overflow for the central handler.
TEST_F(FichaTest, UnTechoFueraDeRangoVaAlManejador)
{
    QStringList vistos;
    // Notes each report as number, routine and form, in the order they arrive.
    ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString& modulo) {
        vistos << QStringLiteral("%1/%2/%3").arg(numero).arg(procedimiento, modulo);
    });
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    // 3,000,000,000 is beyond 2,147,483,647, the largest 32-bit integer. After going on, the
    // result is 0.
    EXPECT_EQ(Techo(3e9), 0);
    ControlErrores::setObservador(nullptr);
    // The list has to hold this one report and no other.
    EXPECT_EQ(vistos, QStringList{QStringLiteral("6/Techo/frmAnimal")});
}
