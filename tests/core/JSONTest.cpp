/*
 * Checks the JSON parser and serialiser, the piecewise reader LectorArreglo, the member builder
 * cJSONScript and the Base64 coder. ParsearJson returns an optional collection and leaves its
 * error text in UltimoError, which the tests read before parsing anything else; a text that fails
 * midway still gives the items completed before the fault. The helpers leerEntero and leerEnTrozos
 * bring the whole and the piecewise read into one shape, Leido, so that leerComoEntero can require
 * the same items and error wherever a text is cut. Items and error positions are numbered from 1.
 */
#include "QtPrinters.h"

#include "core/JSON.h"
#include "core/basBase64Coder.h"
#include "core/cJSONScript.h"

#include <QDate>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace JSON;

TEST(JSON, ReadsWhatTheSyncServiceSends)
{
    // A raw string, so the backslashes reach the parser as typed and it is the parser that has to
    // decode the escapes.
    const QString texto = QString::fromUtf8(R"(  [
      {"idGranja": 42, "Nombre": "La Esperanza \"Alta\"", "nombre": "otra",
       "activo": true, "borrado": false, "fin": null,
       "peso": -12.5e1, "exp": 2E-3, "pos": +3,
       "ruta": "C:\\fincas\\a\/b", "ctl": "a\tb\nc\r\b\f",
       "uni": "\u00f1and\u00FA \ud83d\udc11",
       "hijos": [1, [2, {"k": []}], {}],
       "vacio": ""},
      "suelto", 7
    ])");
    const auto c = ParsearJson(texto);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(UltimoError(), "");
    ASSERT_EQ(c->count(), 3);

    const JsonValue& o = c->item(1);
    ASSERT_TRUE(o.esObjeto());
    // Keys come in the order of the text, and "Nombre" and "nombre" are two members.
    EXPECT_EQ(o.objeto()->claves(),
              QStringList({"idGranja", "Nombre", "nombre", "activo", "borrado", "fin", "peso", "exp", "pos", "ruta",
                           "ctl", "uni", "hijos", "vacio"}));
    EXPECT_EQ(o["idGranja"].aDouble(), 42.0);
    EXPECT_EQ(o["Nombre"].aTexto(), "La Esperanza \"Alta\"");
    EXPECT_EQ(o["nombre"].aTexto(), "otra");  // keys are case-sensitive
    EXPECT_TRUE(o["activo"].esBooleano());
    EXPECT_TRUE(o["activo"].aBool());
    EXPECT_FALSE(o["borrado"].aBool());
    // A member holding null and a missing member are told apart: "fin" is esNull, while the absent
    // "falta" gives an empty value and not a failure.
    EXPECT_TRUE(o["fin"].esNull());
    EXPECT_TRUE(o["falta"].esVacio());
    // -12.5e1 is -125 and 2E-3 is 0.002. The leading plus of +3 is accepted although the JSON
    // grammar has none.
    EXPECT_DOUBLE_EQ(o["peso"].aDouble(), -125.0);
    EXPECT_DOUBLE_EQ(o["exp"].aDouble(), 0.002);
    EXPECT_DOUBLE_EQ(o["pos"].aDouble(), 3.0);
    EXPECT_EQ(o["ruta"].aTexto(), "C:\\fincas\\a/b");
    EXPECT_EQ(o["ctl"].aTexto(), QString("a\tb\nc\r\b\f"));
    EXPECT_EQ(o["uni"].aTexto(), QString::fromUtf8("ñandú \xF0\x9F\x90\x91"));
    EXPECT_EQ(o["vacio"].aTexto(), "");
    EXPECT_TRUE(o["vacio"].esTexto());

    const JsonValue& hijos = o["hijos"];
    ASSERT_TRUE(hijos.esArreglo());
    EXPECT_EQ(hijos.arreglo()->count(), 3);
    EXPECT_EQ(hijos.item(1).aDouble(), 1.0);
    // The second child is [2, {"k": []}], and its own second item is the object that holds "k".
    EXPECT_TRUE(hijos.item(2).item(2)["k"].esArreglo());
    EXPECT_EQ(hijos.item(2).item(2)["k"].arreglo()->count(), 0);
    EXPECT_TRUE(hijos.item(3).esObjeto());
    EXPECT_TRUE(hijos.item(0).esVacio());  // numbered from 1
    EXPECT_TRUE(hijos.item(4).esVacio());

    EXPECT_EQ(c->item(2).aTexto(), "suelto");
    EXPECT_EQ(c->item(3).aDouble(), 7.0);
}

TEST(JSON, SingleObjectWrappedInBracketsAsTheCallersDo)
{
    const QString respuesta = R"({"versionActual": 2031, "Token": "abc"})";
    // ParsearJson takes an array at the top and refuses a bare object, so a reply that is one
    // object gets brackets first and is then read as item 1.
    const auto c = ParsearJson("[" + respuesta + "]");
    ASSERT_TRUE(c && c->count() == 1);
    EXPECT_EQ(int(c->item(1)["versionActual"].aDouble()), 2031);
}

// A text read by LectorArreglo from a source that gives its bytes in pieces
// of `tam`, the first one cut at `corte`: each item as its JSON text, then
// the error.
struct Leido {
    QStringList items;
    QString error;
};

// The lambda plays the source: it returns the number of bytes given, 0 once the text is used up
// and -1 for a failure. rotaEn is the count of bytes after which it fails; the default -1 means it
// never does.
Leido leerEnTrozos(const QByteArray& texto, qsizetype corte, qint64 tam, qint64 rotaEn = -1)
{
    qsizetype dado = 0;
    LectorArreglo lector([&](char* destino, qint64 n) -> qint64 {
        if (rotaEn >= 0 && dado >= rotaEn)
            return -1;
        // Never more than the reader asks for, the piece size or what is left. At the end of the
        // text this is 0, which tells the reader that the source is done.
        qint64 k = std::min<qint64>({n, tam, texto.size() - dado});
        // Shortens the piece so that the failure falls exactly at rotaEn: with tam 4 and rotaEn 5
        // the source gives 4 bytes, then 1, then -1.
        if (rotaEn >= 0)
            k = std::min<qint64>(k, rotaEn - dado);
        // Ends a piece exactly at corte, whatever tam is. A corte of 0 makes no cut, and past it
        // pieces are limited by tam again.
        if (dado < corte)
            k = std::min<qint64>(k, corte - dado);
        std::memcpy(destino, texto.constData() + dado, size_t(k));
        dado += k;
        return k;
    }, tam);
    Leido r;
    // Siguiente refills the same v, so each item is turned into text before the next call. It
    // returns false both at the end and on an error, which is why Error is read after the loop.
    for (JsonValue v; lector.Siguiente(v);)
        r.items << v.serializar();
    EXPECT_EQ(lector.Leidos(), r.items.size());
    r.error = lector.Error();
    return r;
}

// The reference read. The error is copied outside the if because a refused text gives no
// collection but still sets it. Bytes that form no character are replaced by fromUtf8 before
// parsing, and the piecewise read has to match that result too.
Leido leerEntero(const QByteArray& texto)
{
    Leido r;
    if (const auto c = ParsearJson(QString::fromUtf8(texto)))
        for (const JsonValue& v : *c)
            r.items << v.serializar();
    r.error = UltimoError();
    return r;
}

// Whatever the pieces the text comes in, and wherever they are cut (inside a
// text, an escape, a character of several bytes, a number, a literal,
// between items), the items and the error are those of the whole text.
void leerComoEntero(const QByteArray& texto)
{
    const Leido entero = leerEntero(texto);
    // The pieces of 65536 bytes are larger than any text used here, so corte makes the one cut.
    // Both 0 and the full size are included, which leave the text in one piece.
    for (qsizetype corte = 0; corte <= texto.size(); ++corte) {
        const Leido l = leerEnTrozos(texto, corte, 1 << 16);
        EXPECT_EQ(l.items, entero.items) << "cortado en " << corte << ": " << texto.constData();
        EXPECT_EQ(l.error, entero.error) << "cortado en " << corte << ": " << texto.constData();
    }
    // Small pieces cut many times in one read, so a character of three or four bytes may be spread
    // over several calls.
    for (const qint64 tam : {1, 2, 3, 5}) {
        const Leido l = leerEnTrozos(texto, 0, tam);
        EXPECT_EQ(l.items, entero.items) << "de a " << tam << ": " << texto.constData();
        EXPECT_EQ(l.error, entero.error) << "de a " << tam << ": " << texto.constData();
    }
}

struct CasoMalo {
    const char* nombre;
    QString texto;
    // False when the text is refused before an array opens; true once "[" was read, even if
    // nothing after it is valid.
    bool hayColeccion;
    // Compared only where there is a collection, since reading the count through an empty optional
    // is undefined.
    int itemsLeidos;
    QString error;
};

class JsonMalformado : public ::testing::TestWithParam<CasoMalo> {};

TEST_P(JsonMalformado, RefusesWithAClearErrorAndKeepsWhatCameBefore)
{
    const CasoMalo& c = GetParam();
    const auto r = ParsearJson(c.texto);
    EXPECT_EQ(r.has_value(), c.hayColeccion);
    if (r) {
        EXPECT_EQ(r->count(), c.itemsLeidos);
    }
    EXPECT_EQ(UltimoError(), c.error);
}

// Read as it comes, a text fails as it does whole, with the same items.
TEST_P(JsonMalformado, ReadInPiecesFailsAsTheWholeText)
{
    leerComoEntero(GetParam().texto.toUtf8());
}

// The position is where the faulty element starts, or the place where something was expected. In
// [{"a":1},{"b" the text has 13 characters and the colon is missing at 14. An unfinished string is
// reported at its opening quote, a bad number at its first digit, a bad escape at its backslash.
// 1e999 does not fit in a double and is refused instead of becoming infinity. Of the 300 opening
// brackets the 257th is refused, so 256 levels are the deepest accepted.
INSTANTIATE_TEST_SUITE_P(
    JSON, JsonMalformado,
    ::testing::Values(
        CasoMalo{"vacio", "", false, 0, "Invalid JSON"},
        CasoMalo{"solo_blancos", "  \n ", false, 0, "Invalid JSON"},
        CasoMalo{"objeto_suelto", R"({"a":1})", false, 0, "Invalid JSON"},
        CasoMalo{"texto_plano", "Error 500", false, 0, "Invalid JSON"},
        CasoMalo{"cortado_tras_corchete", "[", true, 0, "Invalid Value at position 2"},
        CasoMalo{"cortado_en_objeto", R"([{"a":1},{"b")", true, 1, "Invalid Object at position 14"},
        CasoMalo{"cortado_en_texto", R"([1,"abc)", true, 1, "Invalid String at position 4"},
        CasoMalo{"sin_cierre", "[1,2", true, 2, "Invalid Array at position 5"},
        CasoMalo{"coma_final", "[1,]", true, 1, "Invalid Value at position 4"},
        CasoMalo{"caracter_suelto", "[1,@]", true, 1, "Invalid Value at position 4"},
        CasoMalo{"literal_mal", "[tru]", true, 0, "Invalid Value at position 2"},
        CasoMalo{"mayusculas", "[True]", true, 0, "Invalid Value at position 2"},
        CasoMalo{"numero_mal", "[1,2.3.4]", true, 1, "Invalid Number at position 4"},
        CasoMalo{"numero_desbordado", "[1e999]", true, 0, "Invalid Number at position 2"},
        CasoMalo{"escape_desconocido", R"(["a\x"])", true, 0, "Invalid String at position 4"},
        CasoMalo{"unicode_corto", R"(["\u12"])", true, 0, "Invalid String at position 3"},
        CasoMalo{"unicode_no_hex", R"(["\u12G4"])", true, 0, "Invalid String at position 3"},
        CasoMalo{"clave_sin_comillas", "[{a:1}]", true, 0, "Invalid Object at position 3"},
        CasoMalo{"sin_dos_puntos", R"([{"a" 1}])", true, 0, "Invalid Object at position 7"},
        CasoMalo{"texto_tras_arreglo", "[1] x", true, 1, "Invalid JSON at position 5"},
        CasoMalo{"anidado_demasiado", QString(300, '[') + QString(300, ']'), true, 0,
                 "Nesting too deep at position 257"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(LectorArreglo, ReadsTheItemsOfTheWholeTextWhereverItsPiecesAreCut)
{
    // Brackets, commas and escaped quotes inside strings must not end an item, wherever the cut
    // falls. "\xE2\x82" is the first two bytes of a three-byte character and "\xC3" a lone lead
    // byte. The literal with "\xFF\xFE" is split before "b" because the compiler would otherwise
    // take b as one more hex digit of the escape.
    const char* textos[] = {
        R"(  [
      {"idGranja": 42, "Nombre": "La Esperanza \"Alta\"", "activo": true, "fin": null,
       "peso": -12.5e1, "exp": 2E-3, "pos": +3, "ruta": "C:\\fincas\\a\/b", "ctl": "a\tb\nc\r\b\f",
       "uni": "\u00f1and\u00FA \ud83d\udc11", "hijos": [1, [2, {"k": []}], {}], "vacio": ""},
      "suelto", 7, [], {}, "]", ",", "{", "\\", "\"]"
    ]  )",
        "[{\"nombre\":\"ñandú 🐑 €\",\"guidAnimal\":\"0A1B2C3D-0000-4000-8000-000000000001\"},"
        "{\"nombre\":\"Añejo\",\"valor\":\"75.25\"},{\"valor\":1e21}]",
        "[]",
        " [ ] ",
        "[\t1\r\n,\u00a02 ]",       // a blank of several bytes
        "\xEF\xBB\xBF[1]",          // a byte order mark
        "[\"a\xE2\x82\",\"\xFF\xFE" "b\",\"\xC3\"]",  // bytes that are no characters
        "[1]\xE2\x82",               // and after the array
    };
    for (const char* t : textos) {
        SCOPED_TRACE(t);
        leerComoEntero(QByteArray(t));
    }
}

// A source that breaks off fails the read where it did, even where what
// came is a whole array; the items whose end came before are given.
TEST(LectorArreglo, ASourceThatBreaksOffIsAnIncompleteText)
{
    const QByteArray texto = R"([{"a":"1"},{"b":"2"},{"c":"3"}])";
    struct Caso {
        // Bytes given before the source fails.
        qint64 rotaEn;
        // An item is given once the comma or bracket after it has come. The second object fills
        // bytes 11 to 19, counted from 0: with 20 bytes it is complete, but its comma at 20 has
        // not come and one item is given; with 21 bytes there are two. With the whole text all
        // three are given, yet the read still fails, because the source answers -1 and not 0.
        int items;
    } casos[] = {{0, 0}, {5, 0}, {11, 1}, {20, 1}, {21, 2}, {texto.size() - 1, 2}, {texto.size(), 3}};
    for (const Caso& k : casos) {
        for (const qint64 tam : {1, 4, 65536}) {
            const Leido l = leerEnTrozos(texto, 0, tam, k.rotaEn);
            EXPECT_EQ(l.items.size(), k.items) << k.rotaEn << " de a " << tam;
            // The text is plain ASCII, so bytes and characters count alike, and the position is
            // the first byte that never came.
            EXPECT_EQ(l.error, QStringLiteral("Incomplete JSON at position %1").arg(k.rotaEn + 1)) << k.rotaEn << " de a " << tam;
        }
    }
}

TEST(JSON, EveryPrefixOfAValidTextFailsCleanly)
{
    const QString texto = R"([{"a":[1,-2.5e3,{"b":"x\"\u00e9"}],"c":null,"d":true}])";
    // Stops short of the full length, so each n leaves something out. An object cut in the middle
    // is not kept as an item, however many of its members were read.
    for (int n = 0; n < texto.size(); ++n) {
        const auto r = ParsearJson(texto.left(n));
        EXPECT_FALSE(UltimoError().isEmpty()) << n;
        if (r) {
            // Only the text missing its last "]" holds a whole element.
            EXPECT_EQ(r->count(), n == texto.size() - 1 ? 1 : 0) << n;
        }
    }
    ASSERT_TRUE(ParsearJson(texto));
    // A successful parse clears the error left by the failing ones above.
    EXPECT_EQ(UltimoError(), "");
}

TEST(JSON, DuplicateKeyKeepsItsPlaceAndTheLastValue)
{
    const auto c = ParsearJson(R"([{"a":1,"b":2,"a":3}])");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->item(1).objeto()->claves(), QStringList({"a", "b"}));
    EXPECT_EQ(c->item(1)["a"].aDouble(), 3.0);
}

TEST(JSON, RemovingAMemberKeepsTheOthersFoundByKey)
{
    JsonDict d;
    for (const char* k : {"a", "b", "c", "d"})
        d.asignar(QString::fromLatin1(k), JsonValue(QString::fromLatin1(k)));
    // Removing "b" moves the later members up a place. Lookup by key must follow them, or "c"
    // would find the value of "d".
    EXPECT_TRUE(d.quitar("b"));
    EXPECT_FALSE(d.quitar("b"));
    EXPECT_TRUE(d.item("b").esVacio());
    EXPECT_EQ(d.item("c").aTexto(), "c");
    EXPECT_EQ(d.item("d").aTexto(), "d");
    // Assigning to a key that exists keeps its place; "b" was removed, so it counts as new and
    // goes to the end.
    d.asignar("c", JsonValue(3));
    d.asignar("b", JsonValue(2));
    EXPECT_EQ(d.claves(), QStringList({"a", "c", "d", "b"}));
    EXPECT_EQ(d.item("c").aDouble(), 3.0);
    EXPECT_EQ(d.item("b").aDouble(), 2.0);
}

TEST(JSON, ObjectAtAPositionLeavesThePositionAfterItsBrace)
{
    const QString texto = R"(xx  {"access_token":"t0k","n":{"m":[1]}} resto)";
    // Position 3 is the first of two blanks: they are skipped and the object starts at 5. On
    // return pos is the position after the closing brace, and mid counts from 0, hence pos - 1
    // below.
    int pos = 3;
    const JsonDict d = ParsearObjetoJson(texto, pos);
    EXPECT_EQ(UltimoError(), "");
    EXPECT_EQ(d.item("access_token").aTexto(), "t0k");
    EXPECT_EQ(d.item("n")["m"].item(1).aDouble(), 1.0);
    EXPECT_EQ(texto.mid(pos - 1), " resto");

    // Position 1 holds an "x" and no brace: the result is an empty object and the position does
    // not move, so the caller still knows where it was.
    int otra = 1;
    EXPECT_EQ(ParsearObjetoJson(texto, otra).count(), 0);
    EXPECT_EQ(UltimoError(), "Invalid Object at position 1");
    EXPECT_EQ(otra, 1);

    int parcial = 1;
    // The value of "b" is missing at position 12, where the closing brace stands. The member read
    // before it is kept, and "b" is not added without a value.
    const JsonDict p = ParsearObjetoJson(R"({"a":1,"b":})", parcial);
    EXPECT_EQ(p.claves(), QStringList({"a"}));
    EXPECT_EQ(UltimoError(), "Invalid Value at position 12");
}

TEST(JSON, SerialisedTreeParsesBackToTheSameTree)
{
    const QString texto = R"([{"x":"comilla \" barra \\ y\nlínea","n":0.1,"e":[],"o":{"z":null,"b":false}}])";
    const auto c = ParsearJson(texto);
    ASSERT_TRUE(c);
    const QString otra = c->item(1).serializar();
    const auto d = ParsearJson("[" + otra + "]");
    ASSERT_TRUE(d);
    // Comparing the two texts stands in for comparing the trees. Both could share the same wrong
    // value, so the lines below also check members against the original text.
    EXPECT_EQ(d->item(1).serializar(), otra);
    EXPECT_EQ(d->item(1)["x"].aTexto(), "comilla \" barra \\ y\nlínea");
    // Exact equality on purpose: the digits written for 0.1 must read back as the very same
    // double.
    EXPECT_EQ(d->item(1)["n"].aDouble(), 0.1);
}

struct CasoMiembro {
    const char* nombre;
    QString clave;
    QVariant valor;
    QString esperado;
};

class MiembroJson : public ::testing::TestWithParam<CasoMiembro> {};

TEST_P(MiembroJson, BuildsOneMemberWithTheValueAsEscapedText)
{
    const CasoMiembro& c = GetParam();
    EXPECT_EQ(cJSONScript::instancia().GetItemValueJson(c.clave, c.valor), c.esperado);
}

// Every value goes out in quotes, numbers and booleans included. A null QVariant gives an empty
// text and not a JSON null, and a date is written day first. In "salto_de_linea" the expected \n
// is a backslash and an n, since a bare line end is not valid inside a JSON string.
INSTANTIATE_TEST_SUITE_P(
    cJSONScript, MiembroJson,
    ::testing::Values(CasoMiembro{"entero", "Vacas", 120, R"("Vacas":"120")"},
                      CasoMiembro{"decimal_con_punto", "Leche", 12.75, R"("Leche":"12.75")"},
                      CasoMiembro{"texto", "Finca", "La Esperanza", R"("Finca":"La Esperanza")"},
                      CasoMiembro{"comillas_escapadas", "Nota", R"(dijo "hola" \ fin)",
                                  R"("Nota":"dijo \"hola\" \\ fin")"},
                      CasoMiembro{"salto_de_linea", "N", "a\nb", R"("N":"a\nb")"},
                      CasoMiembro{"nulo", "X", QVariant(), R"("X":"")"},
                      CasoMiembro{"fecha", "Desde", QDate(2024, 1, 5), R"("Desde":"05/01/2024")"},
                      CasoMiembro{"booleano", "Activo", true, R"("Activo":"True")"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(JSON, EveryMemberBuiltParsesBack)
{
    // The key holds a quote as well, because keys need the same escaping as values: unescaped, it
    // would end the key early and break the object.
    const QString cuerpo = "[{" + cJSONScript::instancia().GetItemValueJson("a\"b", "x\"y\\z\t") + "}]";
    const auto c = ParsearJson(cuerpo);
    ASSERT_TRUE(c) << cuerpo.toStdString();
    EXPECT_EQ(UltimoError(), "");
    EXPECT_EQ(c->item(1)["a\"b"].aTexto(), "x\"y\\z\t");
}

struct CasoBase64 {
    const char* nombre;
    QString texto;
    QString base64;
};

class Base64 : public ::testing::TestWithParam<CasoBase64> {};

TEST_P(Base64, EncodesOneBytePerCharacterAndDecodesBack)
{
    const CasoBase64& c = GetParam();
    EXPECT_EQ(basBase64Coder::CodificarBase64(c.texto), c.base64);
    // Starts at false so that a decoder that never sets the flag fails the test; the refusal test
    // below starts at true for the same reason.
    bool ok = false;
    QString esperado = c.texto;
    // A character above 0xFF has no single byte and is encoded as "?", so such text does not
    // survive the round trip: "a€b" goes out as the bytes of "a?b" and decodes to that.
    for (QChar& ch : esperado)
        if (ch.unicode() > 0xFF)
            ch = '?';
    EXPECT_EQ(basBase64Coder::DecodificarBase64(c.base64, &ok), esperado);
    EXPECT_TRUE(ok);
}

// The "ñ" goes out as its one Latin-1 byte F1, giving "8Q=="; as UTF-8 it would be two bytes and
// another result. The bytes FB FF FE give "+//+", the two signs of the standard alphabet that are
// neither letters nor digits.
INSTANTIATE_TEST_SUITE_P(
    basBase64Coder, Base64,
    ::testing::Values(CasoBase64{"vacio", "", ""},
                      CasoBase64{"un_relleno", "ab", "YWI="},
                      CasoBase64{"dos_rellenos", "a", "YQ=="},
                      CasoBase64{"sin_relleno", "abc", "YWJj"},
                      CasoBase64{"credenciales", "0:finca:clave", "MDpmaW5jYTpjbGF2ZQ=="},
                      CasoBase64{"clave_vacia", "alias:", "YWxpYXM6"},
                      CasoBase64{"latin1_un_byte", QString::fromUtf8("ñ"), "8Q=="},
                      CasoBase64{"fuera_de_latin1", QString::fromUtf8("a€b"), "YT9i"},
                      CasoBase64{"todos_los_signos", QString::fromLatin1("\xfb\xff\xfe"), "+//+"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(basBase64Coder, RefusesTextThatIsNoBase64)
{
    // A sign outside the alphabet, a character after the padding and a letter that is not ASCII.
    // Each refusal gives an empty text, which is also what an empty input decodes to, so callers
    // need the flag to tell them apart.
    for (const QString& malo : {QString("abc$"), QString("YQ=x"), QString::fromUtf8("ñQ==")}) {
        bool ok = true;
        EXPECT_EQ(basBase64Coder::DecodificarBase64(malo, &ok), "") << malo.toStdString();
        EXPECT_FALSE(ok) << malo.toStdString();
    }
    bool ok = false;
    // Line ends between the groups are skipped: "YWJj" is "abc" and "ZA==" is "d".
    EXPECT_EQ(basBase64Coder::DecodificarBase64("YWJj\r\nZA==", &ok), "abcd");
    EXPECT_TRUE(ok);
}
