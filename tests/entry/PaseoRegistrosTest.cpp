// Walks: rows of the entry windows typed as a farmer types them (births,
// weighings, milk recordings, exits and re-entries), each a table of steps
// of keys, clicks and answered boxes, and the farm file read afterwards.

#include "PaseoEntrada.h"

#include "animals/frmDetalleParto.h"
#include "entry/frmDatos.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <array>

#include <functional>
#include <vector>

namespace {

using namespace paseoentrada;

constexpr int kPartos = 904;  // Reproducción → Natural → Partos
// Said of each newborn of a dam with no service on record.
const QString kSinRaza = QStringLiteral("No se puede definir la raza de la cría");

// One step of a walk: what the farmer does, said as the trace shows it.
struct Paso {
    QString que;
    std::function<void(Paseo&)> hacer;
};

Paso teclea(const QString& texto)
{
    return {QStringLiteral("teclea \"%1\"").arg(texto), [texto](Paseo&) { Paseo::escribir(texto); }};
}
Paso pulsa(Qt::Key k, const QString& nombre)
{
    return {QStringLiteral("pulsa %1").arg(nombre), [k](Paseo&) { Paseo::tecla(k); }};
}
Paso tab() { return pulsa(Qt::Key_Tab, QStringLiteral("Tab")); }
Paso enter() { return pulsa(Qt::Key_Return, QStringLiteral("Enter")); }
Paso abajo() { return pulsa(Qt::Key_Down, QStringLiteral("Abajo")); }
Paso inicio() { return pulsa(Qt::Key_Home, QStringLiteral("Inicio")); }
// The next box shown says `texto`; the farmer answers with `boton`.
Paso caja(const QString& texto, const QString& boton = QStringLiteral("Aceptar"))
{
    return {QStringLiteral("espera la caja \"%1\"").arg(texto), [texto, boton](Paseo& p) { p.responder(texto, boton); }};
}
// The next window shown is handed to `accion`.
Paso ventana(const QString& que, std::function<void(QWidget*)> accion)
{
    return {que, [que, accion](Paseo& p) { p.alAparecer(que, accion); }};
}
Paso clicCelda(std::function<DataGrid*()> rejilla, int fila, int col)
{
    return {QStringLiteral("clic en la celda %1,%2").arg(fila).arg(col),
            [rejilla, fila, col](Paseo&) { Paseo::clicCelda(rejilla(), fila, col); }};
}

void recorrer(Paseo& p, const std::vector<Paso>& pasos)
{
    for (size_t i = 0; i < pasos.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("paso %1: %2").arg(i).arg(pasos[i].que).toStdString());
        if (qEnvironmentVariableIsSet("VESKAROL_PASEO_TRAZA"))
            fprintf(stderr, "paseo: paso %d: %s\n", int(i), qPrintable(pasos[i].que));
        pasos[i].hacer(p);
        Paseo::asentar();
        if (::testing::Test::HasFatalFailure())
            return;
    }
    EXPECT_TRUE(p.esperarRespuestas());
}

frmDatos* abrirEntrada(Paseo& p, int comando)
{
    p.pulsar(comando);
    EXPECT_TRUE(p.esperarRespuestas());
    auto* w = qobject_cast<frmDatos*>(esperarVentana(QStringLiteral("Entrada de datos")));
    EXPECT_NE(w, nullptr);
    if (w) {
        EXPECT_TRUE(Paseo::esperar([w] { return w->grdDatos().isVisible(); }));
    }
    return w;
}

// The offspring dialog filled with keys: each offspring's name, sex and weight
// typed in its row, then "Aceptar".
std::function<void(QWidget*)> detalleParto(const std::vector<std::array<QString, 3>>& crias,
                                           const QString& captura = {})
{
    return [crias, captura](QWidget* w) {
        auto* d = qobject_cast<frmDetalleParto*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        Paseo::clicCelda(d->grdPartos(), 0, 0);
        for (const auto& cria : crias) {
            for (const QString& texto : cria) {
                Paseo::escribir(texto);
                Paseo::tecla(Qt::Key_Tab);
            }
        }
        Paseo::captura(captura, d);
        Paseo::clicBoton(QStringLiteral("Aceptar"), d);
    };
}

TEST(PaseoRegistros, PartoSimpleYPartoDeMellizosTecleados)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Partos.fin"));
    sembrarRebano();
    frmDatos* w = abrirEntrada(p, kPartos);
    ASSERT_NE(w, nullptr);
    const auto rejilla = [w] { return &w->grdDatos(); };

    // Each mother typed in part, as the list completes her: by name, then by
    // her ear-tag number.
    recorrer(p, {
        clicCelda(rejilla, 0, 0),
        teclea(QStringLiteral("01/02/2025")),
        tab(),
        teclea(QStringLiteral("Aur")),
        tab(),
        teclea(QStringLiteral("Parto simple")),
        ventana(QStringLiteral("detalle del parto simple"),
                detalleParto({{QStringLiteral("Copo"), QStringLiteral("Hembra"), QStringLiteral("3.2")}})),
        tab(),
        enter(),
        caja(kSinRaza),
        abajo(),
        inicio(),
        teclea(QStringLiteral("03/02/2025")),
        tab(),
        teclea(QStringLiteral("7210")),
        tab(),
        teclea(QStringLiteral("Parto doble")),
        ventana(QStringLiteral("detalle del parto doble"),
                detalleParto({{QStringLiteral("Nube"), QStringLiteral("Hembra"), QStringLiteral("3.5")},
                              {QStringLiteral("Tizón"), QStringLiteral("Macho"), QStringLiteral("3.9")}},
                             QStringLiteral("detalle-parto"))),
        tab(),
        enter(),
    });
    Paseo::captura(QStringLiteral("partos-mellizos"), WindowManager::marco(w));
    recorrer(p, {caja(kSinRaza), caja(kSinRaza), abajo()});

    // The farm file: two births, three newborns with their mothers and weights.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = 2 AND IDObservacion = 1 "
                                 "AND substr(Fecha, 1, 10) = '2025-02-01'")).toInt(), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = 4 AND IDObservacion = 2 "
                                 "AND substr(Fecha, 1, 10) = '2025-02-03'")).toInt(), 1);
    struct Cria {
        const char* nombre;
        int madre, sexo;
        double peso;
    };
    for (const Cria& c : {Cria{"Copo", 2, -1, 3.2}, Cria{"Nube", 4, -1, 3.5}, Cria{"Tizón", 4, 0, 3.9}}) {
        SCOPED_TRACE(c.nombre);
        const QString nombre = QString::fromUtf8(c.nombre);
        EXPECT_EQ(uno(QStringLiteral("SELECT IDMadre FROM Animales WHERE Nombre = ?"), {nombre}).toInt(), c.madre);
        EXPECT_EQ(uno(QStringLiteral("SELECT CAST(Sexo AS INTEGER) FROM Animales WHERE Nombre = ?"), {nombre}).toInt(), c.sexo);
        EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT p.Peso FROM Pesajes p JOIN Animales a ON a.IDAnimal = p.IDAnimal "
                                            "WHERE a.Nombre = ?"),
                             {nombre})
                             .toDouble(),
                         c.peso);
    }
}

}  // namespace
