// Chips: stored as the reader gives them whatever way they were typed, and
// found again the same way; of several animals with one chip, the present
// one, then the lowest number.

#include "FincaAnimales.h"

#include "animals/FichaAnimal.h"

#include <optional>

namespace {

TEST_F(FincaAnimales, ElChipSeGuardaComoLoDaElLector)
{
    struct Caso {
        const char* escrito;
        const char* guardado;
    };
    const Caso casos[] = {
        {"982000123456789", "982 000123456789"},
        {"982 000123456789", "982 000123456789"},
        {"982000123456789\r\n", "982 000123456789"},
        {"ABC-12", "ABC-12"},  // not a 15-digit code: kept as typed
        {"", ""},
    };
    qlonglong id = 100;
    // Each spelling gets its own animal, numbered from 101, so no case reads a chip left by
    // another.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.escrito);
        ++id;
        animal(id, QStringLiteral("C%1").arg(id), true, QDate(2022, 1, 1));
        auto a = CAnimal().BuscarAnimal(long(id), false);
        ASSERT_TRUE(a);
        a->setMicrochip(QString::fromLatin1(k.escrito));
        ASSERT_TRUE(a->GrabarAnimal()) << a->ErrorGrabacion().toStdString();
        // IFNULL turns a NULL chip into an empty text, so the last case passes whether the save
        // writes NULL or ''.
        EXPECT_EQ(escalar(QStringLiteral("SELECT IFNULL(NumeroMicrochip, '') FROM Animales WHERE IDAnimal = ?"), {id}).toString(),
                  QString::fromLatin1(k.guardado));
    }
}

TEST_F(FincaAnimales, BuscarPorChipTomaElPresenteYLuegoElMenorNumero)
{
    const QString chip = QStringLiteral("982 000123456789");
    struct Caso {
        const char* nombre;
        // -1 is present and 0 absent; -2 is only this table's mark for a NULL Presente and never
        // reaches the database.
        std::vector<std::pair<qlonglong, int>> animales;  // number, Presente
        const char* buscado;
        qlonglong esperado;
    };
    // Presence is weighed before the number. With 20 present, 4 absent and 15 present, 4 is the
    // lowest number but drops out as absent, and 15 wins over 20. With no match the search still
    // returns an animal, whose number is -1, so callers must look at the number and not just at
    // the result.
    const Caso casos[] = {
        {"uno solo, escrito sin espacio", {{7, -1}}, "982000123456789", 7},
        {"el presente antes que uno de número menor", {{3, 0}, {9, -1}}, "982 000123456789", 9},
        {"ninguno presente: el menor número", {{12, 0}, {5, 0}}, "982 000123456789", 5},
        {"varios presentes: el menor número", {{20, -1}, {4, 0}, {15, -1}}, "982000123456789\r\n", 15},
        {"presente nulo cuenta como ausente", {{2, -2}, {1, 0}}, "982 000123456789", 1},
        {"presente nulo frente a uno presente", {{2, -2}, {6, -1}}, "982 000123456789", 6},
        {"ninguno con ese chip: un animal sin número", {{8, -1}}, "982 000999999999", -1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // All cases store the same chip, so animals left from the previous case would also match
        // and could win.
        ejecutar(QStringLiteral("DELETE FROM Animales"));
        for (const auto& [id, presente] : k.animales) {
            animal(id, QStringLiteral("CH%1").arg(id), true, QDate(2022, 1, 1));
            // An empty QVariant binds as NULL, which is how the -2 mark becomes an unset Presente.
            ejecutar(QStringLiteral("UPDATE Animales SET NumeroMicrochip = ?, Presente = ? WHERE IDAnimal = ?"),
                     {chip, presente == -2 ? QVariant() : QVariant(presente), id});
        }
        CAnimal buscador;
        const auto a = buscador.BuscarAnimalChip(QString::fromLatin1(k.buscado), false);
        ASSERT_TRUE(a);
        EXPECT_EQ(qlonglong(a->IDAnimal()), k.esperado);
    }
}

}  // namespace

namespace {

// A captured chip gives a purebred animal its breed prefix and birth-year letter.
class Prefijos : public FincaAnimales {
protected:
    // The gaps in these rows are deliberate: breed 912 has no prefix, 2020 has a row with a NULL
    // letter, and 2019 has no row at all. The prefix of 913 ends in a space to show that it is not
    // trimmed.
    void SetUp() override
    {
        FincaAnimales::SetUp();
        parametro(QStringLiteral("ponerPrefijos"), QStringLiteral("1"));
        ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (911, 'Lacaune'), (912, 'Assaf'), (913, 'Merino')"));
        ejecutar(QStringLiteral("INSERT INTO Prefijo (IDRaza, Prefijo) VALUES (911, 'AB'), (913, 'MR ')"));
        ejecutar(QStringLiteral("INSERT INTO Anno (Anno, Letra) VALUES ('2021', 'K'), ('2020', NULL)"));
        animal(60, QStringLiteral("Luna"), true, QDate(2021, 4, 1));
    }
    void raza(qint64 id, qint64 raza, double num, double den)
    {
        // Removes the earlier composition first, so the animal has a single row and the fraction
        // under test is the one read.
        ejecutar(QStringLiteral("DELETE FROM RazaAnimales WHERE IDAnimal = ?"), {id});
        ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, ?, ?, ?)"), {id, raza, num, den});
    }
};

}  // namespace

TEST_F(Prefijos, ElNombreTomaPrefijoYLetraSoloSiEsPura)
{
    const QString sinPrefijo = QStringLiteral("No está parametrizado el prefijo para esta raza");
    const QString sinLetra = QStringLiteral("No está parametrizada la letra para el año de nacimiento del animal");
    struct Caso {
        const char* nombre;
        qint64 raza;
        double num, den;
        QDate nacimiento;
        // nullopt means that no new name is proposed, which is different from an empty name.
        std::optional<QString> resultado;
        QStringList mensajes;
    };
    // Purity is the value of the fraction, not its terms: 2/2 counts as pure and 1/2 does not. The
    // two missing settings differ in effect. Without a prefix row the name is still built, as
    // "-Luna-K", and a message is added; without a row for the year there is a message and no
    // name. A year row with a NULL letter gives X and no message.
    const Caso casos[] = {
        {"Luna", 911, 1, 1, QDate(2021, 4, 1), QStringLiteral("AB-Luna-K"), {}},
        {"AB-Luna-K", 911, 1, 1, QDate(2021, 4, 1), std::nullopt, {}},     // already prefixed
        {"Luna", 911, 1, 2, QDate(2021, 4, 1), std::nullopt, {}},          // crossbred: nothing said
        {"Luna", 912, 2, 2, QDate(2021, 4, 1), QStringLiteral("-Luna-K"), {sinPrefijo}},
        {"Luna", 913, 1, 1, QDate(2021, 4, 1), QStringLiteral("MR -Luna-K"), {}},  // the prefix as stored
        {"Luna", 911, 1, 1, QDate(2019, 4, 1), std::nullopt, {sinLetra}},  // no row for the year
        {"Luna", 911, 1, 1, QDate(2020, 4, 1), QStringLiteral("AB-Luna-X"), {}},  // a row without letter
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        raza(60, k.raza, k.num, k.den);
        ejecutar(QStringLiteral("UPDATE Animales SET Nacimiento = ? WHERE IDAnimal = 60"), {k.nacimiento});
        // The name comes from the argument, while breed and birth date are read from the database.
        // That is why the "AB-Luna-K" case needs no change to the stored animal, which stays
        // "Luna".
        const auto r = FichaAnimal::PrefijarNombre(*con(), 60, QString::fromUtf8(k.nombre));
        EXPECT_EQ(r.nombre, k.resultado);
        EXPECT_EQ(r.mensajes, k.mensajes);
    }
    // Without the farm's switch the name stays, whatever the breed; only
    // the value "1" switches it on, as stored.
    raza(60, 911, 1, 1);
    // The animal still has the 2020 birth date of the last case and is pure 911 again, so with the
    // switch on it would become "AB-Luna-X". A missing name here can only come from the parameter.
    for (const char* apagado : {"0", " 1", "1 ", "01"}) {
        SCOPED_TRACE(apagado);
        parametro(QStringLiteral("ponerPrefijos"), QString::fromLatin1(apagado));
        EXPECT_FALSE(FichaAnimal::PrefijarNombre(*con(), 60, QStringLiteral("Luna")).nombre);
    }
}

// A first breed without denominator is a division for the central handler;
// only a retry reads the fraction again, any other answer keeps the name.
TEST_F(Prefijos, UnaFraccionSinDenominadorVaAlManejador)
{
    raza(60, 911, 1, 0);
    // The answer must be waiting before the call, since the handler asks during it. Ignore ends
    // the attempt with no name and no message in the result; the error shows only in the log.
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const auto r = FichaAnimal::PrefijarNombre(*con(), 60, QStringLiteral("Luna"));
    EXPECT_FALSE(r.nombre);
    EXPECT_TRUE(r.mensajes.isEmpty());
    // Joins the three logged fields into one text, so a single comparison checks them all. The
    // procedure and object expected are the names the handler records, not PrefijarNombre and
    // FichaAnimal.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Numero || '/' || Procedimiento || '/' || Objeto FROM RegistroErrores")).toString(),
              QStringLiteral("11/ErrCambiarIdAnimal/frmAnimal"));
}
