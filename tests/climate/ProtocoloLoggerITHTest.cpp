/*
 * Plays logger sessions line by line against ProtocoloLoggerITH and checks the answer to each
 * line, the readings stored and the state reached. A session starts with Iniciar, takes an age in
 * minutes, then records whose index counts down from the total, and ends at "clear". Each reading
 * goes to the callback given to the constructor, whose bool result decides whether the record is
 * answered and counted. Times are worked back from the moment passed to Linea, so the tests can
 * expect fixed ones.
 */
#include "climate/CRegistroITH.h"
#include "climate/ProtocoloLoggerITH.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using P = ProtocoloLoggerITH;

const QDateTime kAhora(QDate(2024, 5, 2), QTime(10, 40));

struct Paso {
    const char* linea;
    // Empty stands for no answer at all, which the table keeps apart from the refusal "x".
    const char* respuesta;
};
struct Caso {
    const char* nombre;
    std::vector<Paso> pasos;
    int guardadas;
    P::Estado fin;
};
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

// A session after "ready", each line with the answer the logger must get.
const std::vector<Caso> kCasos = {
    {"EdadDe75SeRechazaY60SeAcepta", {{"75", "x"}, {"60", "ok"}}, 0, P::Estado::Registros},
    {"EdadConDosCamposSeRechaza", {{"5,1", "x"}, {"abc", "x"}}, 0, P::Estado::Edad},
    {"SinLecturas", {{"25", "ok"}, {"clear", "ok"}}, 0, P::Estado::Terminado},
    {"TresRegistrosYFin",
     {{"25", "ok"}, {"7,3/3,45,61", "ok"}, {"7,2/3,44,60", "ok"}, {"7,1/3,43,59", "ok"}, {"clear", ""}},
     3, P::Estado::Terminado},
    {"IndiceRepetidoYOtroDispositivo",
     {{"25", "ok"}, {"7,3/3,45,61", "ok"}, {"7,3/3,45,61", "x"}, {"8,2/3,45,61", "x"}, {"7,2/3,45,61", "ok"}},
     2, P::Estado::Registros},
    {"ElPrimerIndiceDebeSerElTotal", {{"25", "ok"}, {"7,2/3,45,61", "x"}, {"7,3/3,45,61", "ok"}}, 1, P::Estado::Registros},
    // A first record of total 0 is stored and leaves the download without
    // records; one below 0 is stored and counts on down, so "clear" never fits.
    {"TotalCeroSeGuardaYNoCuenta", {{"25", "ok"}, {"7,0/0,45,61", "ok"}, {"clear", "ok"}}, 1, P::Estado::Terminado},
    {"TotalNegativoSigueBajando",
     {{"25", "ok"}, {"7,-2/-2,45,61", "ok"}, {"7,-2/-2,45,61", "x"}, {"7,-3/-2,45,61", "ok"}, {"clear", "x"}}, 2,
     P::Estado::Registros},
    {"ClearTrasUnRegistro", {{"25", "ok"}, {"7,2/2,45,61", "ok"}, {"clear", "x"}}, 1, P::Estado::Registros},
    {"ClearConOtroCampoAlFinal", {{"25", "ok"}, {"7,1/1,45,61", "ok"}, {"clear,1", "x"}, {"clear", ""}, {"25", ""}}, 1,
     P::Estado::Terminado},
    // A field that is no number where one is needed gets no answer; a
    // record out of shape gets "x".
    {"CamposQueNoSonNumeros",
     {{"25", "ok"}, {"7,x/3,45,61", "x"}, {"x,3/3,45,61", ""}, {"7,x/x,45,61", ""}, {"7,3/3,a,61", ""},
      {"7,3/3,45,b", ""}, {"7,3-3,45,61", "x"}, {"7,3/3,45", "x"}, {"7,3/3,45,61", "ok"}, {"7,y/3,45,61", ""},
      {"7,2/3,45,61", "ok"}},
     2, P::Estado::Registros},
};

class Protocolo : public ::testing::TestWithParam<Caso> {};

TEST_P(Protocolo, CadaLineaRecibeSuRespuesta)
{
    int guardadas = 0;
    // The comma expression counts the reading and then returns true, so every record that reaches
    // this callback is taken as stored.
    P p([&](const P::Lectura&) { return ++guardadas, true; });
    EXPECT_EQ(p.Iniciar(), "ready");
    // All lines go to the same P, so an answer depends on the lines before it: once "7,3/3" is
    // stored, the same line again gets "x" while "7,2/3" gets "ok".
    for (const Paso& paso : GetParam().pasos)
        EXPECT_EQ(p.Linea(QString::fromLatin1(paso.linea), kAhora), QString::fromLatin1(paso.respuesta)) << paso.linea;
    EXPECT_EQ(guardadas, GetParam().guardadas);
    EXPECT_EQ(p.Guardadas(), GetParam().guardadas);
    EXPECT_EQ(p.estado(), GetParam().fin);
}

INSTANTIATE_TEST_SUITE_P(Sesiones, Protocolo, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(ProtocoloLogger, CadaRegistroUnaHoraAntesConSusValores)
{
    std::vector<P::Lectura> l;
    P p([&](const P::Lectura& x) { return l.push_back(x), true; });
    p.Iniciar();
    p.Linea("25", kAhora);
    p.Linea("7,3/3,45,61", kAhora);
    p.Linea("7,2/3,20,50", kAhora);
    p.Linea("7,1/3,45.5,50", kAhora);
    ASSERT_EQ(l.size(), 3u);
    // An age of 25 minutes at 10:40 puts the first record at 10:15, and each later one an hour
    // before the last: 9:15, then 8:15.
    EXPECT_EQ(l[0].momento, QDateTime(QDate(2024, 5, 2), QTime(10, 15)));
    EXPECT_EQ(l[1].momento, QDateTime(QDate(2024, 5, 2), QTime(9, 15)));
    EXPECT_EQ(l[2].momento, QDateTime(QDate(2024, 5, 2), QTime(8, 15)));
    EXPECT_EQ(l[0].dispositivo, 7);
    // The raw temperature is 20 above the value stored: 45 gives 25, 20 gives 0 and 45.5 gives
    // 25.5.
    EXPECT_DOUBLE_EQ(l[0].temperatura, 25);
    // 1.0546 - 0.054 is 1.0006, so the raw 61 becomes about 60.963; the ITH below is expected from
    // the unrounded value.
    EXPECT_NEAR(l[0].humedad, 60.96, 0.005);
    EXPECT_DOUBLE_EQ(l[0].ith, CRegistroITH::CalcularITH(25, 61 / (1.0546 - 0.054)));
    EXPECT_DOUBLE_EQ(l[1].temperatura, 0);
    EXPECT_DOUBLE_EQ(l[2].temperatura, 25.5);
}

TEST(ProtocoloLogger, UnaEdadNegativaEsUnMomentoPorDelante)
{
    QDateTime m;
    P p([&](const P::Lectura& x) { return m = x.momento, true; });
    p.Iniciar();
    // A negative age is accepted and moves the time forward: 10:40 less minus 5 minutes is 10:45,
    // 300 seconds on.
    EXPECT_EQ(p.Linea("-5", kAhora), "ok");
    p.Linea("1,1/1,30,50", kAhora);
    EXPECT_EQ(m, kAhora.addSecs(300));
}

TEST(ProtocoloLogger, UnRegistroQueNoSeGuardaNoTieneRespuestaYSeEspera)
{
    bool falla = true;
    // Captured by reference, so clearing falla later lets the same callback accept the line.
    P p([&](const P::Lectura&) { return !falla; });
    p.Iniciar();
    p.Linea("25", kAhora);
    EXPECT_EQ(p.Linea("7,2/2,45,61", kAhora), "");
    falla = false;
    // Still the first record: the total is not taken from a refused one.
    EXPECT_EQ(p.Linea("7,2/2,45,61", kAhora), "ok");
    EXPECT_EQ(p.Restantes(), 1);
}

TEST(ProtocoloLogger, LasLineasSeCortanEnCrLfYElRestoEspera)
{
    P p({});
    p.Iniciar();
    EXPECT_EQ(p.Recibir("25\r\n7,3/3"), QStringList{"25"});
    EXPECT_EQ(p.Recibir(",45,61\r\nclear\r\n"), (QStringList{"7,3/3,45,61", "clear"}));
    // A lone CR ends no line; it is held until the LF comes, and the pair then gives one empty
    // line, not an empty list.
    EXPECT_TRUE(p.Recibir("\r").isEmpty());
    EXPECT_EQ(p.Recibir("\n"), QStringList{""});
}

}  // namespace
