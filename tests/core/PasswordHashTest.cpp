/*
 * Checks that a password is stored as a salted PBKDF2 text and can be matched later against what
 * is typed. Crear builds the text with its round count inside, so Verificar needs nothing but that
 * text and the typed password. esHash tells this form from plain text, which Verificar still
 * compares directly, and NecesitaActualizar marks the texts that should be made anew. The tests
 * share no state.
 */
#include "QtPrinters.h"

#include "core/PasswordHash.h"

#include <gtest/gtest.h>

using namespace PasswordHash;

namespace {
constexpr int kRapido = 1000;  // fewer rounds keep the tests quick; the form is the same
}

TEST(PasswordHash, StoredFormVerifiesOnlyTheSamePassword)
{
    const QString almacenado = Crear(QString::fromUtf8("Clave Ñandú 2024"), kRapido);
    ASSERT_TRUE(almacenado.startsWith("pbkdf2-sha256$1000$"));
    EXPECT_FALSE(almacenado.contains(QString::fromUtf8("Ñandú")));
    EXPECT_TRUE(esHash(almacenado));
    EXPECT_TRUE(Verificar(QString::fromUtf8("Clave Ñandú 2024"), almacenado));
    // Near misses: other case, one trailing blank, nothing at all and a mere beginning. None may
    // be trimmed or folded into a match.
    for (const char* otra : {"clave ñandú 2024", "Clave Ñandú 2024 ", "", "Clave"})
        EXPECT_FALSE(Verificar(QString::fromUtf8(otra), almacenado)) << otra;
}

TEST(PasswordHash, SaltMakesEveryStoredFormDifferent)
{
    const QString a = Crear("secreto", kRapido);
    const QString b = Crear("secreto", kRapido);
    // Password and rounds are the same in both calls, so only the salt can make the texts differ.
    EXPECT_NE(a, b);
    EXPECT_TRUE(Verificar("secreto", a));
    EXPECT_TRUE(Verificar("secreto", b));
}

TEST(PasswordHash, DefaultRoundsNeedNoUpgradeFewerDo)
{
    const QString actual = Crear("secreto");
    EXPECT_TRUE(Verificar("secreto", actual));
    EXPECT_FALSE(NecesitaActualizar(actual));
    EXPECT_TRUE(NecesitaActualizar(Crear("secreto", kRapido)));
    // Plain text counts as outdated, but the empty text below does not: it holds no password to
    // hash.
    EXPECT_TRUE(NecesitaActualizar("secreto"));
    EXPECT_FALSE(NecesitaActualizar(""));
}

TEST(PasswordHash, ReadsAStoredFormMadeByAnyCorrectPbkdf2)
{
    // Published PBKDF2-HMAC-SHA256 vector (4096 rounds): a row written by
    // another copy of the program verifies here.
    const QString almacenado =
        "pbkdf2-sha256$4096$" + QString::fromLatin1(QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt").toBase64()) +
        "$" +
        QString::fromLatin1(
            QByteArray::fromHex("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1").toBase64());
    EXPECT_TRUE(esHash(almacenado));
    EXPECT_TRUE(Verificar("passwordPASSWORDpassword", almacenado));
    EXPECT_FALSE(Verificar("passwordPASSWORDpassworD", almacenado));
}

// `coincide` and `esHashEsperado` are separate because plain text can match without being a hash.
struct CasoLegado {
    const char* nombre;
    QString almacenado;
    QString tecleado;
    bool coincide;
    bool esHashEsperado;
};

class Legado : public ::testing::TestWithParam<CasoLegado> {};

TEST_P(Legado, PlainRowsFromOlderFilesStillCompareExactly)
{
    const CasoLegado& c = GetParam();
    EXPECT_EQ(Verificar(c.tecleado, c.almacenado), c.coincide);
    EXPECT_EQ(esHash(c.almacenado), c.esHashEsperado);
}

// The prefix alone is no complete hash, so it is compared as plain text and matches itself. The
// last three rows have the right outline but an unusable part: esHash must reject them, and the
// typed "x" must not match.
INSTANTIATE_TEST_SUITE_P(
    PasswordHash, Legado,
    ::testing::Values(
        CasoLegado{"igual", "clave123", "clave123", true, false},
        CasoLegado{"mayusculas_cuentan", "clave123", "CLAVE123", false, false},
        CasoLegado{"vacio_con_vacio", "", "", true, false},
        CasoLegado{"prefijo_solo", "pbkdf2-sha256$", "pbkdf2-sha256$", true, false},
        CasoLegado{"iteraciones_absurdas", "pbkdf2-sha256$999999999$c2FsdHNhbHQ=$AAAA", "x", false, false},
        CasoLegado{"hash_corto", "pbkdf2-sha256$10$c2FsdHNhbHQ=$AAAA", "x", false, false},
        CasoLegado{"base64_roto", "pbkdf2-sha256$10$@@@$AAAA", "x", false, false}),
    [](const auto& info) { return std::string(info.param.nombre); });
