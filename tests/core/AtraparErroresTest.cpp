#include "QtPrinters.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"

#include <QFile>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace ControlErrores;

namespace {

// A step that fails with the listed errors, one per run, then runs through.
// 0 in the list is a standard exception instead of a database error.
struct Caso {
    const char* nombre;
    std::vector<long> fallos;
    std::vector<int> botones;  // the box's answers, in order
    bool unaVez;
    FinPaso fin;
    int corridas;     // times the step started
    int respuesta;    // the handler's last answer
    int registradas;  // rows the handler recorded
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class Trampas : public ::testing::TestWithParam<Caso> {};

}  // namespace

TEST_P(Trampas, ObeysTheHandlersAnswerAndTellsTheCaller)
{
    const Caso& c = GetParam();
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    for (int b : c.botones)
        dialogos.encolarRespuesta(b);
    setFincaAbiertaProbe([] { return true; });
    std::vector<RegistroError> filas;
    setRegistroWriter([&filas](const RegistroError& r) {
        filas.push_back(r);
        return true;
    });

    int corridas = 0;
    std::vector<long> vistos;
    Trampa trampa(7, 12);
    trampa.unaVez = c.unaVez;
    trampa.antes = [&vistos](const db::Error& e) { vistos.push_back(e.number); };
    const ResultadoPaso r = AtraparErrores("LeerParto", "CParto", [&] {
        const size_t k = size_t(corridas++);
        if (k >= c.fallos.size())
            return;
        if (c.fallos[k] == 0)
            throw std::runtime_error("sin memoria");
        throw db::Error(c.fallos[k], "la tabla no está");
    }, trampa);

    setRegistroWriter(nullptr);
    setFincaAbiertaProbe(nullptr);
    QFile::remove(rutaErrCrit());

    EXPECT_EQ(r.fin, c.fin);
    EXPECT_EQ(bool(r), c.fin == FinPaso::Hecho);
    EXPECT_EQ(r.siguio(), c.fin != FinPaso::Salida);
    EXPECT_EQ(corridas, c.corridas);
    EXPECT_EQ(r.respuesta, c.respuesta);
    // Every failure reached the call site's hook and then the handler, under
    // the procedure, module, step and animal given.
    const size_t fallidas = size_t(c.corridas - (c.fin == FinPaso::Hecho ? 1 : 0));
    ASSERT_EQ(vistos.size(), fallidas);
    for (size_t i = 0; i < fallidas; ++i)
        EXPECT_EQ(vistos[i], c.fallos[i] == 0 ? db::err::kEngine : c.fallos[i]);
    ASSERT_EQ(int(filas.size()), c.registradas);
    for (const RegistroError& f : filas) {
        EXPECT_EQ(f.Procedimiento, "LeerParto");
        EXPECT_EQ(f.Objeto, "CParto");
        EXPECT_EQ(f.Paso, 7);
        EXPECT_EQ(f.IDAnimal, 12);
    }
    if (fallidas > 0) {
        EXPECT_EQ(r.numero, vistos.back());
    }
    EXPECT_TRUE(dialogos.colasVacias());
}

INSTANTIATE_TEST_SUITE_P(
    AtraparErrores, Trampas,
    ::testing::Values(
        Caso{"sin_fallo", {}, {}, false, FinPaso::Hecho, 1, 0, 0},
        // (A failure of the farm file itself, 3043, is logged beside the farm:
        // these use a number whose row goes into it.)
        Caso{"reintentar_y_luego_bien", {3044}, {Dialogos::vbRetry}, false, FinPaso::Hecho, 2, Reintentar, 1},
        Caso{"dos_reintentos_y_salir", {3044, 3044, 3044}, {Dialogos::vbRetry, Dialogos::vbRetry, Dialogos::vbAbort},
             false, FinPaso::Salida, 3, Salir, 3},
        Caso{"continuar", {3044}, {Dialogos::vbIgnore}, false, FinPaso::Siguiente, 1, Continuar, 1},
        Caso{"salir", {3044}, {Dialogos::vbAbort}, false, FinPaso::Salida, 1, Salir, 1},
        // A silent number goes on without a box or a row.
        Caso{"silencioso_continua", {3021}, {}, false, FinPaso::Siguiente, 1, Continuar, 0},
        Caso{"excepcion_estandar", {0}, {Dialogos::vbAbort}, false, FinPaso::Salida, 1, Salir, 1},
        // A step that must not start again leaves whatever the answer.
        Caso{"una_vez_reintentar", {3044}, {Dialogos::vbRetry}, true, FinPaso::Salida, 1, Reintentar, 1},
        Caso{"una_vez_continuar", {3044}, {Dialogos::vbIgnore}, true, FinPaso::Salida, 1, Continuar, 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(AtraparErrores, HookMayPassAFailureOnToTheCaller)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado guard(&dialogos);
    Trampa trampa;
    trampa.antes = [](const db::Error& e) {
        if (e.number == db::err::kNoCurrentRecord)
            throw;
    };
    try {
        AtraparErrores("Generar", "basInformes", [] { throw db::Error(db::err::kNoCurrentRecord, "fin"); }, trampa);
        ADD_FAILURE() << "the failure did not reach the caller";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.number, db::err::kNoCurrentRecord);
    }
    EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
}
