// Walks: rows of the entry windows typed as a farmer types them (births,
// weighings, milk recordings, exits and re-entries), each a table of steps
// of keys, clicks and answered boxes, and the farm file read afterwards.

#include "PaseoEntrada.h"
#include "support/Escritorio.h"
#include "support/LecturaRechazada.h"

#include "animals/frmDetalleParto.h"
#include "core/ui/CajaFecha.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/frmDatos.h"
#include "entry/frmEntradas.h"
#include "core/ControlErrores.h"
#include "core/Reloj.h"
#include "core/ui/DialogoClave.h"
#include "core/ui/WindowManager.h"
#include "economy/frmEconomia.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QMessageBox>
#include <QTabBar>
#include <QToolButton>
#include <QTest>

#include <array>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace paseoentrada;

constexpr int kPartos = 904;  // Reproducción → Natural → Partos
constexpr int kLeche = 1003;  // Leche → Control Lechero
constexpr int kPeso = 1102;   // Carne → Peso
constexpr int kSalidas = 804; // Población → Datos → Salidas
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
Paso f2() { return pulsa(Qt::Key_F2, QStringLiteral("F2")); }
Paso escape() { return pulsa(Qt::Key_Escape, QStringLiteral("Escape")); }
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
// The list a cell opens by itself: `texto` typed in it and Enter, or (with
// no text) closed with Escape to type over the cell.
Paso lista(const QString& que, const QString& texto)
{
    return ventana(QStringLiteral("lista de %1").arg(que), [texto](QWidget*) {
        if (!texto.isEmpty())
            Paseo::escribir(texto);
        Paseo::tecla(texto.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    });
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
        if (qEnvironmentVariableIsSet("VESKAROL_PASEO_TRAZA")) {
            const QWidget* f = QApplication::focusWidget();
            fprintf(stderr, "paseo:   foco en %s\n", f ? f->metaObject()->className() : "-");
        }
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
        ASSERT_NE(d, nullptr) << w->metaObject()->className() << ": " << paseo::textoDe(w).toStdString();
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

    // Each mother typed in part and taken with Tab as the list completes
    // her: by name, then by her ear-tag number.
    recorrer(p, {
        clicCelda(rejilla, 0, 0),
        teclea(QStringLiteral("01/02/2025")),
        tab(),
        teclea(QStringLiteral("Aur")),
        tab(),
        teclea(QStringLiteral("Parto Normal")),
        ventana(QStringLiteral("detalle del parto simple"),
                detalleParto({{QStringLiteral("Copo"), QStringLiteral("Hembra"), QStringLiteral("3.2")}})),
        enter(),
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
        enter(),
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

// A name typed with a blank at its end is the newborn's name as typed.
TEST(PaseoRegistros, ElNombreDeUnaCriaSeGuardaComoSeEscribio)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("PartoNombre.fin"));
    sembrarRebano();
    frmDatos* w = abrirEntrada(p, kPartos);
    ASSERT_NE(w, nullptr);
    recorrer(p, {
        clicCelda([w] { return &w->grdDatos(); }, 0, 0),
        teclea(QStringLiteral("01/02/2025")),
        tab(),
        teclea(QStringLiteral("Aur")),
        tab(),
        teclea(QStringLiteral("Parto Normal")),
        ventana(QStringLiteral("detalle del parto simple"),
                detalleParto({{QStringLiteral("Copo "), QStringLiteral("Hembra"), QStringLiteral("3.2")}})),
        enter(),
        tab(),
        enter(),
        caja(kSinRaza),
        abajo(),
    });
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = 'Copo ' AND IDMadre = 2")).toInt(), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre = 'Copo'")).toInt(), 0);
}

// On a farm just made from the template, a dam served 150 days before: her
// twins get the service's sire and a breed from both parents, and nothing
// is said about either.
TEST(PaseoRegistros, MellizosDeUnServicioTienenPadreYRaza)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Mellizos.fin"));
    sembrarRebano();  // Aurora (2) the dam, Bruno (3) the ram
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Razas (Nombre, NombreCorto) VALUES ('Pelibuey', 'PEL'), ('Dorper', 'DOR')"));
    c.execute(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) "
                             "SELECT 2, IDRaza, 1, 1 FROM Razas WHERE Nombre = 'Pelibuey' UNION ALL "
                             "SELECT 3, IDRaza, 1, 1 FROM Razas WHERE Nombre = 'Dorper'"));
    c.execute(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDTipoServicio, IDToro) "
                             "VALUES (2, ?, -1, 1, 3)"),
              {QDate(2025, 2, 3).addDays(-150)});
    frmDatos* w = abrirEntrada(p, kPartos);
    ASSERT_NE(w, nullptr);
    recorrer(p, {
        clicCelda([w] { return &w->grdDatos(); }, 0, 0),
        teclea(QStringLiteral("03/02/2025")),
        tab(),
        teclea(QStringLiteral("Aur")),
        tab(),
        teclea(QStringLiteral("Parto doble")),
        ventana(QStringLiteral("detalle del parto doble"),
                detalleParto({{QStringLiteral("Nube"), QStringLiteral("Hembra"), QStringLiteral("3.5")},
                              {QStringLiteral("Tizón"), QStringLiteral("Macho"), QStringLiteral("3.9")}})),
        enter(),
        tab(),
        enter(),
        abajo(),
    });
    EXPECT_FALSE(p.mensajes().join(u'|').contains(kSinRaza)) << p.mensajes().join(u'|').toStdString();
    for (const char* cria : {"Nube", "Tizón"}) {
        SCOPED_TRACE(cria);
        const QString nombre = QString::fromUtf8(cria);
        EXPECT_EQ(uno(QStringLiteral("SELECT IDPadre FROM Animales WHERE Nombre = ?"), {nombre}).toInt(), 3);
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM RazaAnimales r JOIN Animales a ON a.IDAnimal = r.IDAnimal "
                                     "WHERE a.Nombre = ? AND r.IDRaza2 IS NOT NULL AND r.Num1 * 2 = r.Den1"),
                      {nombre})
                      .toInt(),
                  1);
    }
}

// A weighing and a milk recording, each a row typed from its ribbon list.
TEST(PaseoRegistros, PesajeYControlLecheroTecleados)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Produccion.fin"));
    sembrarRebano();
    // Canela calved a year before: she is in milk, with no first milking.
    fincaprueba::conexion().execute(QStringLiteral(
        "INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDObservacion) VALUES (1, 1, '2024-02-10', 1)"));

    frmDatos* w = abrirEntrada(p, kPeso);
    ASSERT_NE(w, nullptr);
    recorrer(p, {
        clicCelda([w] { return &w->grdDatos(); }, 0, 0),
        teclea(QStringLiteral("11/03/2024")),
        tab(),
        teclea(QStringLiteral("can")),
        tab(),
        teclea(QStringLiteral("42.5")),
        tab(),
        abajo(),
    });
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = "
                                        "'2024-03-11'")).toDouble(),
                     42.5);

    Paseo::clicBoton(QStringLiteral("Cerrar"), w);
    ASSERT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, QStringLiteral("Entrada de datos")) == 0; }));
    w = abrirEntrada(p, kLeche);
    ASSERT_NE(w, nullptr);
    recorrer(p, {
        clicCelda([w] { return &w->grdDatos(); }, 0, 0),
        teclea(QStringLiteral("15/03/2024")),
        tab(),
        teclea(QStringLiteral("Canela")),
        caja(QStringLiteral("Esta hembra no tiene primer ordeño"), QStringLiteral("Sí")),
        enter(),
        tab(),
        teclea(QStringLiteral("3.1")),
        tab(),
        abajo(),
    });
    const QString donde = QStringLiteral(" FROM ControlLechero WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-15'");
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Litros") + donde).toDouble(), 3.1);
    EXPECT_EQ(uno(QStringLiteral("SELECT CAST(EsPrimero AS INTEGER)") + donde).toInt(), -1);
}

// The last recording that cannot be read when the litres are left is told
// at the litres check's step 4; gone past, the row is kept as typed.
TEST(PaseoRegistros, UnControlAnteriorQueNoSeLeeSeDiceEnSuPaso)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("ControlIlegible.fin"));
    sembrarRebano();
    fincaprueba::conexion().execute(QStringLiteral(
        "INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDObservacion) VALUES (1, 1, '2024-02-10', 1)"));
    fincaprueba::conexion().execute(QStringLiteral("DELETE FROM RegistroErrores"));

    frmDatos* w = abrirEntrada(p, kLeche);
    ASSERT_NE(w, nullptr);
    std::unique_ptr<fincaprueba::LecturaRechazada> rechazo;
    recorrer(p, {
        clicCelda([w] { return &w->grdDatos(); }, 0, 0),
        teclea(QStringLiteral("15/03/2024")),
        tab(),
        teclea(QStringLiteral("Canela")),
        caja(QStringLiteral("Esta hembra no tiene primer ordeño"), QStringLiteral("Sí")),
        enter(),
        tab(),
        {QStringLiteral("los controles dejan de leerse"),
         [&rechazo](Paseo& q) {
             rechazo = std::make_unique<fincaprueba::LecturaRechazada>(fincaprueba::conexion(),
                                                                        QStringLiteral("ControlLechero"));
             q.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
         }},
        teclea(QStringLiteral("3.1")),
        tab(),
        abajo(),
    });
    const QStringList informados = rechazo ? rechazo->informados : QStringList{};
    rechazo.reset();
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmDatos.ValidaProduccion")});
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Objeto || '.' || Procedimiento || ':' || Paso) FROM RegistroErrores"))
                  .toString()
                  .toStdString(),
              "frmDatos.ValidaProduccion:4");
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Litros FROM ControlLechero WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = "
                                        "'2024-03-15'")).toDouble(),
                     3.1);
}

// Numbers typed with a decimal comma, as a farmer types them: the weighing
// and the milk recording store 42.5; a text that is no number is refused
// and mended in its cell.
TEST(PaseoRegistros, PesajeYLecheConComaDecimal)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("ComaDecimal.fin"));
    sembrarRebano();
    fincaprueba::conexion().execute(QStringLiteral(
        "INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDObservacion) VALUES (1, 1, '2024-02-10', 1)"));
    const Paso todo = {QStringLiteral("pulsa Ctrl+A"), [](Paseo&) { Paseo::tecla(Qt::Key_A, Qt::ControlModifier); }};

    frmDatos* w = abrirEntrada(p, kPeso);
    ASSERT_NE(w, nullptr);
    recorrer(p, {
        clicCelda([w] { return &w->grdDatos(); }, 0, 0),
        teclea(QStringLiteral("11/03/2024")),
        tab(),
        teclea(QStringLiteral("can")),
        tab(),
        teclea(QStringLiteral("4,2,5")),
        caja(QStringLiteral("Debe capturar un dato numérico")),
        tab(),
        todo,
        teclea(QStringLiteral("42,5")),
        tab(),
        abajo(),
    });
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = "
                                        "'2024-03-11'")).toDouble(),
                     42.5);

    Paseo::clicBoton(QStringLiteral("Cerrar"), w);
    ASSERT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, QStringLiteral("Entrada de datos")) == 0; }));
    w = abrirEntrada(p, kLeche);
    ASSERT_NE(w, nullptr);
    recorrer(p, {
        clicCelda([w] { return &w->grdDatos(); }, 0, 0),
        teclea(QStringLiteral("15/03/2024")),
        tab(),
        teclea(QStringLiteral("Canela")),
        caja(QStringLiteral("Esta hembra no tiene primer ordeño"), QStringLiteral("Sí")),
        enter(),
        tab(),
        teclea(QStringLiteral("42,5")),
        tab(),
        abajo(),
    });
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Litros FROM ControlLechero WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = "
                                        "'2024-03-15'")).toDouble(),
                     42.5);
}

// Dates typed without separators, day, month and year, as the animal
// window and the period boxes take them: a weighing and a milk recording
// stored on their day, and a birth's date cell showing the date.
TEST(PaseoRegistros, FechasSinSeparadoresEnLaRejilla)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("FechasSinSeparadores.fin"));
    sembrarRebano();
    fincaprueba::conexion().execute(QStringLiteral(
        "INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDObservacion) VALUES (1, 1, '2024-02-10', 1)"));
    const struct {
        int comando;
        const char* fecha;
        std::vector<Paso> resto;
        const char* consulta;
    } casos[] = {
        {kPeso, "11032024", {teclea(QStringLiteral("can")), tab(), teclea(QStringLiteral("42,5")), tab(), abajo()},
         "SELECT count(*) FROM Pesajes WHERE IDAnimal = 1 AND Peso = 42.5 AND substr(Fecha, 1, 10) = '2024-03-11'"},
        {kLeche, "150324",
         {teclea(QStringLiteral("Canela")), caja(QStringLiteral("Esta hembra no tiene primer ordeño"), QStringLiteral("Sí")),
          enter(), tab(), teclea(QStringLiteral("3,1")), tab(), abajo()},
         "SELECT count(*) FROM ControlLechero WHERE IDAnimal = 1 AND Litros = 3.1 AND substr(Fecha, 1, 10) = '2024-03-15'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fecha);
        frmDatos* w = abrirEntrada(p, c.comando);
        ASSERT_NE(w, nullptr);
        std::vector<Paso> pasos{clicCelda([w] { return &w->grdDatos(); }, 0, 0), teclea(QString::fromLatin1(c.fecha)),
                                tab()};
        pasos.insert(pasos.end(), c.resto.begin(), c.resto.end());
        recorrer(p, pasos);
        EXPECT_EQ(uno(QString::fromLatin1(c.consulta)).toInt(), 1) << p.mensajes().join(u'|').toStdString();
        Paseo::clicBoton(QStringLiteral("Cerrar"), w);
        ASSERT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, QStringLiteral("Entrada de datos")) == 0; }));
    }
    EXPECT_TRUE(p.mensajes().filter(QStringLiteral("fecha")).isEmpty()) << p.mensajes().join(u'|').toStdString();

    frmDatos* w = abrirEntrada(p, kPartos);
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdDatos();
    recorrer(p, {clicCelda([&g] { return &g; }, 0, 0), teclea(QStringLiteral("20082025")), tab()});
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.cellText(0, 0), QStringLiteral("20-ago-2025"));
    EXPECT_TRUE(p.mensajes().filter(QStringLiteral("fecha")).isEmpty()) << p.mensajes().join(u'|').toStdString();
    recorrer(p, {escape(), escape()});
}

// A new row begun with the space bar in the date cell starts on the date
// of the last row saved (today at first), the whole date selected so that
// what is typed next replaces it; begun with a digit, the date is the
// farmer's own.
TEST(PaseoRegistros, FilaNuevaEmpezadaConEspacioTomaLaFechaSeleccionada)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    Paseo p;
    abrirFinca(p, QStringLiteral("FechaConEspacio.fin"));
    sembrarRebano();
    frmDatos* w = abrirEntrada(p, kPeso);
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdDatos();
    const auto cajaEnFoco = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };

    // Today, the first time: the date cell reached with the keys.
    recorrer(p, {clicCelda([&g] { return &g; }, 0, 1), inicio(), pulsa(Qt::Key_Space, QStringLiteral("Espacio"))});
    QLineEdit* caja = cajaEnFoco();
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->text(), g.cellText(0, 0));
    EXPECT_EQ(caja->selectedText(), caja->text());
    EXPECT_EQ(ReglasEntradaUtil::Fecha(g.cellValue(0, 0)).value_or(QDate()), QDate(2024, 3, 20)) << g.cellText(0, 0).toStdString();
    // What is typed replaces the date; the row is saved on the date typed.
    recorrer(p, {teclea(QStringLiteral("11/03/2024")), tab(), teclea(QStringLiteral("can")), tab(),
                 teclea(QStringLiteral("42,5")), tab(), abajo()});
    EXPECT_EQ(uno(QStringLiteral("SELECT count(*) FROM Pesajes WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-11'"))
                  .toInt(),
              1)
        << p.mensajes().join(u'|').toStdString();

    // The next row: the date of the row saved.
    recorrer(p, {clicCelda([&g] { return &g; }, 1, 0), pulsa(Qt::Key_Space, QStringLiteral("Espacio"))});
    caja = cajaEnFoco();
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->selectedText(), caja->text());
    EXPECT_EQ(ReglasEntradaUtil::Fecha(g.cellValue(1, 0)).value_or(QDate()), QDate(2024, 3, 11)) << g.cellText(1, 0).toStdString();
    recorrer(p, {escape(), escape()});

    // Begun with a digit, the cell holds only what is typed.
    recorrer(p, {clicCelda([&g] { return &g; }, 1, 0), teclea(QStringLiteral("1"))});
    caja = cajaEnFoco();
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->text(), QStringLiteral("1"));
    recorrer(p, {escape(), escape()});

    // A click on the date cell when it is current starts nothing: the space
    // after it starts the row on the remembered date, selected, as above.
    recorrer(p, {clicCelda([&g] { return &g; }, 1, 0), clicCelda([&g] { return &g; }, 1, 0),
                 pulsa(Qt::Key_Space, QStringLiteral("Espacio"))});
    caja = cajaEnFoco();
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->selectedText(), caja->text());
    EXPECT_EQ(ReglasEntradaUtil::Fecha(g.cellValue(1, 0)).value_or(QDate()), QDate(2024, 3, 11)) << g.cellText(1, 0).toStdString();
    recorrer(p, {escape(), escape()});
    Reloj::Liberar();
}

// One row typed in a tab of each family of the entry window, whose rows
// their tables' owners write: saved with the keys, the window closed and
// opened again from the ribbon, and the row still there (in the grid for
// the tabs that list what is stored, in the file for the event tabs, which
// open empty).
TEST(PaseoRegistros, FilaTecleadaEnCadaFamiliaSeGuardaYSigueAlReabrir)
{
    struct Caso {
        const char* familia;
        int comando;
        int fila, col;                // the cell the farmer clicks first (row -1: the empty line)
        std::vector<Paso> pasos;      // then what is typed there
        const char* guardada;         // the stored row: a count of one
        QString enRejilla;            // shown in the reopened grid (empty: the tab opens empty)
    };
    const std::vector<Caso> casos{
        {"producción: lana", 1459, 0, 0,
         {teclea(QStringLiteral("15/03/2024")), tab(), teclea(QStringLiteral("Canela")), enter(), tab(), teclea(QStringLiteral("4.2")),
          tab(), abajo()},
         "SELECT COUNT(*) FROM Lana WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-15' AND LanaKilos = 4.2"
         " AND GuidLana LIKE '{%}' AND Creado IS NOT NULL",
         {}},
        {"sanidad: mastitis", 1204, 0, 0,
         {teclea(QStringLiteral("15/03/2024")), tab(), teclea(QStringLiteral("Aurora")), enter(), tab(), teclea(QStringLiteral("1")),
          tab(), teclea(QStringLiteral("2")), abajo()},
         "SELECT COUNT(*) FROM ControlMastitis WHERE IDAnimal = 2 AND substr(Fecha, 1, 10) = '2024-03-15'"
         " AND Izquierdo = 1 AND Derecho = 2 AND GuidControlMastitis LIKE '{%}'",
         {}},
        {"reproducción: castración", 905, 0, 2, {teclea(QStringLiteral("01/05/2024")), abajo()},
         "SELECT COUNT(*) FROM Animales WHERE IDAnimal = 3 AND substr(FechaCastracion, 1, 10) = '2024-05-01'", {}},
        {"listas: proveedores", 618, -1, 1,
         {teclea(QStringLiteral("Campo Verde")), tab(), teclea(QStringLiteral("555-3")), abajo()},
         "SELECT COUNT(*) FROM Proveedores WHERE Nombre = 'Campo Verde' AND Telefono = '555-3'"
         " AND GuidProveedores LIKE '{%}'",
         QStringLiteral("Campo Verde")},
        {"dispositivos: collares", 1477, -1, 2,
         {teclea(QStringLiteral("3588")), tab(), teclea(QStringLiteral("C-2")), tab(), teclea(QStringLiteral("Aurora")), enter(),
          tab(), abajo()},
         "SELECT COUNT(*) FROM GraviloImei WHERE Imei = '3588' AND NombreAnimalGravilo = 'C-2' AND IDAnimal = 2"
         " AND GuidGraviloImei LIKE '{%}'",
         QStringLiteral("3588")},
        // A month's value typed with no category: the row is kept as typed.
        {"economía: capitalización", 1326, -1, 2,
         {teclea(QStringLiteral("2026")), tab(), teclea(QStringLiteral("Mayo")), enter(), tab(), teclea(QStringLiteral("300")),
          abajo()},
         "SELECT COUNT(*) FROM Capitalizacion WHERE IDCategoria IS NULL AND Anio = 2026 AND Mes = 5 AND Valor = 300"
         " AND GuidCapitalizacion LIKE '{%}'",
         QStringLiteral("2026")},
    };
    Paseo p;
    abrirFinca(p, QStringLiteral("Familias.fin"));
    // The accounting password was given earlier in the session.
    p.principal().bAutenticadoContabilidad = true;
    sembrarRebano();
    // A second male, so the farmer leaves Bruno's castration row by moving down.
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla)"
                                                   " VALUES (5, 'Tizón', 0, -1, 0)"));
    // The collar is typed without a device type: no type list opens on the way.
    fincaprueba::conexion().execute(QStringLiteral("DELETE FROM TipoDispositivo"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.familia);
        frmDatos* w = abrirEntrada(p, c.comando);
        ASSERT_NE(w, nullptr);
        const int fila = c.fila >= 0 ? c.fila : w->grdDatos().ApproxCount();
        std::vector<Paso> pasos{clicCelda([w] { return &w->grdDatos(); }, fila, c.col)};
        pasos.insert(pasos.end(), c.pasos.begin(), c.pasos.end());
        recorrer(p, pasos);
        EXPECT_EQ(uno(QString::fromUtf8(c.guardada)).toInt(), 1);

        Paseo::clicBoton(QStringLiteral("Cerrar"), w);
        ASSERT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, QStringLiteral("Entrada de datos")) == 0; }));
        w = abrirEntrada(p, c.comando);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(uno(QString::fromUtf8(c.guardada)).toInt(), 1);
        if (!c.enRejilla.isEmpty()) {
            DataGrid& g = w->grdDatos();
            bool vista = false;
            for (int r = 0; r < g.ApproxCount(); ++r)
                vista = vista || g.cellText(r, c.col) == c.enRejilla;
            EXPECT_TRUE(vista) << c.enRejilla.toStdString();
        }
        Paseo::clicBoton(QStringLiteral("Cerrar"), w);
        ASSERT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, QStringLiteral("Entrada de datos")) == 0; }));
    }
}

// Refused values are mended where they were typed: the cell's editor opens
// again on the text typed, the row stays until it is complete, and the
// offspring dialog keeps its rows until their weights are numbers.
TEST(PaseoRegistros, FilaRechazadaSeCorrigeEnSuSitio)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Rechazos.fin"));
    sembrarRebano();
    frmDatos* w = abrirEntrada(p, kPartos);
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdDatos();

    recorrer(p, {
        clicCelda([&g] { return &g; }, 0, 0),
        teclea(QStringLiteral("1/2/2025x")),
        caja(QStringLiteral("El valor capturado no es una fecha")),
        tab(),
    });
    // The editor is open again on the date as typed, on the same cell.
    auto* editor = qobject_cast<QLineEdit*>(Paseo::foco());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("1/2/2025x"));
    EXPECT_EQ(std::pair(g.Row(), g.Col()), std::pair(0, 0));

    recorrer(p, {
        pulsa(Qt::Key_End, QStringLiteral("Fin")),
        pulsa(Qt::Key_Backspace, QStringLiteral("Retroceso")),
        tab(),
        teclea(QStringLiteral("Canela")),
        enter(),
        tab(),  // from a cell already taken: onto the type, its list closed
        // Left without its type, the row is refused and stays.
        caja(QStringLiteral("Por favor ingrese el tipo de parto")),
        abajo(),
    });
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Partos")).toInt(), 0);

    // The type typed where it belongs; a weight of "3x5" is refused by the
    // dialog, mended there, and the row saved.
    recorrer(p, {
        clicCelda([&g] { return &g; }, 0, 2),
        teclea(QStringLiteral("Parto Normal")),
        ventana(QStringLiteral("detalle con un peso que no es número"),
                [&p](QWidget* d) {
                    auto* detalle = qobject_cast<frmDetalleParto*>(d);
                    ASSERT_NE(detalle, nullptr);
                    Paseo::clicCelda(detalle->grdPartos(), 0, 1);
                    Paseo::escribir(QStringLiteral("Hembra"));
                    Paseo::tecla(Qt::Key_Tab);
                    Paseo::escribir(QStringLiteral("3x5"));
                    Paseo::tecla(Qt::Key_Return);
                    Paseo::asentar();
                    p.responder(QStringLiteral("Debe capturar un dato numérico"));
                    Paseo::clicBoton(QStringLiteral("Aceptar"), detalle);
                    ASSERT_TRUE(detalle->isVisible());
                    Paseo::clicCelda(detalle->grdPartos(), 0, 2);
                    Paseo::escribir(QStringLiteral("3.5"));
                    Paseo::tecla(Qt::Key_Return);
                    Paseo::asentar();
                    Paseo::clicBoton(QStringLiteral("Aceptar"), detalle);
                }),
        enter(),
        tab(),
        caja(kSinRaza),
        abajo(),
    });
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = "
                                 "'2025-02-01'")).toInt(), 1);
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT p.Peso FROM Pesajes p JOIN Partos t ON t.IDCria = p.IDAnimal "
                                        "WHERE t.IDAnimal = 1")).toDouble(),
                     3.5);
}

// A row typed and not yet left: "Cerrar" asks whether to lose it; "Sí"
// drops the row and the window stays open, nothing stored, until a second
// click on "Cerrar" closes it.
TEST(PaseoRegistros, CerrarConUnaFilaEnEdicionYSiCierra)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("CerrarFila.fin"));
    sembrarRebano();
    frmDatos* w = abrirEntrada(p, kPeso);
    ASSERT_NE(w, nullptr);
    recorrer(p, {
        clicCelda([w] { return &w->grdDatos(); }, 0, 0),
        teclea(QStringLiteral("11/03/2024")),
        tab(),
        teclea(QStringLiteral("can")),
        tab(),
        teclea(QStringLiteral("42.5")),
        caja(frmDatos::kPreguntaPerder, QStringLiteral("Sí")),
        {QStringLiteral("clic en Cerrar"), [w](Paseo&) { Paseo::clicBoton(QStringLiteral("Cerrar"), w); }},
    });
    Paseo::asentar();
    EXPECT_EQ(marcosTitulados(p, QStringLiteral("Entrada de datos")), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toInt(), 0);
    Paseo::clicBoton(QStringLiteral("Cerrar"), w);
    EXPECT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, QStringLiteral("Entrada de datos")) == 0; }));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toInt(), 0);
}

// A refused date says so once per attempt: clicks away from the cell (the
// grid's empty part, "Cerrar" answered "No") ask nothing about it; the cell
// keeps the text until it is mended.
TEST(PaseoRegistros, FechaRechazadaAvisaUnaVezPorIntento)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("FechaRechazada.fin"));
    sembrarRebano();
    frmDatos* w = abrirEntrada(p, kPartos);
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdDatos();
    const auto vacio = [&g](Paseo&) {
        const QPoint abajo(g.viewport()->width() / 2, g.viewport()->height() - 5);
        ASSERT_FALSE(g.indexAt(abajo).isValid());
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, abajo);
    };
    // The box gone, the keys go to the cell's editor again.
    const Paso enElEditor{QStringLiteral("espera el editor de la celda"), [](Paseo&) {
                              ASSERT_TRUE(Paseo::esperar([] { return qobject_cast<QLineEdit*>(Paseo::foco()) != nullptr; }));
                          }};
    recorrer(p, {
        clicCelda([&g] { return &g; }, 0, 0),
        teclea(QStringLiteral("1/2/2025x")),
        caja(QStringLiteral("El valor capturado no es una fecha")),
        tab(),
        enElEditor,
        {QStringLiteral("clic en la parte vacía de la rejilla"), vacio},
        {QStringLiteral("otro clic en la parte vacía"), vacio},
        caja(frmDatos::kPreguntaPerder, QStringLiteral("No")),
        {QStringLiteral("clic en Cerrar"), [w](Paseo&) { Paseo::clicBoton(QStringLiteral("Cerrar"), w); }},
        {QStringLiteral("espera el foco en la rejilla"), [&g](Paseo&) {
             ASSERT_TRUE(Paseo::esperar([&g] { return Paseo::foco() == &g; }));
         }},
    });
    EXPECT_EQ(p.mensajes().filter(QStringLiteral("no es una fecha")).size(), 1) << p.mensajes().join(u'|').toStdString();
    EXPECT_EQ(g.cellText(0, 0), QStringLiteral("1/2/2025x"));
    EXPECT_TRUE(w->isVisible());

    // Mended where it was typed, the date is taken and the cursor moves on.
    recorrer(p, {
        clicCelda([&g] { return &g; }, 0, 0),
        pulsa(Qt::Key_End, QStringLiteral("Fin")),
        pulsa(Qt::Key_Backspace, QStringLiteral("Retroceso")),
        tab(),
    });
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(p.mensajes().filter(QStringLiteral("no es una fecha")).size(), 1);
    recorrer(p, {escape(), escape()});
    EXPECT_FALSE(g.DataChanged());
}

// The period of the embryo ledger typed short in "Fecha Inicial": the day,
// the month by one digit and the year by two, as elsewhere in the program.
TEST(PaseoRegistros, FechaInicialTecleadaCorta)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("FechaInicialCorta.fin"));
    frmDatos* w = abrirEntrada(p, 622);  // Reproducción → Embriones → Inventario
    ASSERT_NE(w, nullptr);
    CajaFecha* inicial = w->dtpFechaInicial();
    ASSERT_TRUE(Paseo::esperar([inicial] { return inicial->isVisible(); }));
    recorrer(p, {
        {QStringLiteral("clic en Fecha Inicial"), [inicial](Paseo&) { Paseo::clic(inicial); }},
        teclea(QStringLiteral("10/1/23")),
        enter(),
    });
    EXPECT_EQ(w->FechaInicial(), QDate(2023, 1, 10));
    EXPECT_EQ(inicial->text(), QStringLiteral("10/01/2023"));
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
}

// The exits window from the ribbon, on a farm with the small flock.
frmEntradas* abrirSalidas(Paseo& p, const QString& finca)
{
    abrirFinca(p, finca);
    sembrarRebano();
    p.pulsar(kSalidas);
    EXPECT_TRUE(p.esperarRespuestas());
    auto* w = qobject_cast<frmEntradas*>(esperarVentana(QStringLiteral("Salida de animales")));
    if (w) {
        EXPECT_TRUE(Paseo::esperar([w] { return w->grdRegistro().isVisible(); }));
    }
    return w;
}

// Bruno's exit typed from its date to its last cell and Tab: sold to a new
// client, 41 kg, 350000. Each list opens as its cell is edited: the animal
// typed over the list closed with Escape and taken with Return, the reason
// picked in the list with keys, the new client typed and created.
std::vector<Paso> salidaDeBruno(const QString& fecha)
{
    return {
        teclea(fecha),
        lista(QStringLiteral("animales"), {}),
        tab(),
        teclea(QStringLiteral("bruno")),
        enter(),
        tab(),
        lista(QStringLiteral("motivos"), QStringLiteral("Ven")),
        f2(),  // the cell reached from a cell already taken: its list opens with the editor
        tab(),
        f2(),  // no client yet: no list to open
        teclea(QStringLiteral("Carnes del Valle")),
        caja(QStringLiteral("El registro no existe. Desea crearlo?"), QStringLiteral("Sí")),
        tab(),
        teclea(QStringLiteral("41")),
        tab(),
        teclea(QStringLiteral("350000")),
        tab(),
    };
}

// Bruno leaves the farm, sold to a new client, and comes back: both rows
// typed in the exits window, the animal typed by name.
TEST(PaseoRegistros, SalidaYReingresoTecleados)
{
    Paseo p;
    frmEntradas* w = abrirSalidas(p, QStringLiteral("Salidas.fin"));
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdRegistro();

    std::vector<Paso> pasos{clicCelda([&g] { return &g; }, 0, 0)};
    for (Paso& paso : salidaDeBruno(QStringLiteral("05/03/2025")))
        pasos.push_back(std::move(paso));
    pasos.push_back(abajo());
    recorrer(p, pasos);
    Paseo::captura(QStringLiteral("salida-de-animales-fila"), WindowManager::marco(w));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM SalidaAnimales s JOIN ListaDestino d ON d.IDDestino = s.Destino "
                                 "WHERE s.IDAnimal = 3 AND s.IDMotivoSalida = 1 AND d.Descripcion = 'Carnes del Valle' "
                                 "AND substr(s.Fecha, 1, 10) = '2025-03-05'")).toInt(),
              1);
    EXPECT_EQ(uno(QStringLiteral("SELECT CAST(Presente AS INTEGER) FROM Animales WHERE IDAnimal = 3")).toInt(), 0);
    // The date reads on one line: its column is as wide as the date.
    EXPECT_GE(g.columnWidth(0), g.fontMetrics().horizontalAdvance(g.cellText(0, 0)) + 4) << g.cellText(0, 0).toStdString();

    // The same window for re-entries, opened as the animal record opens it.
    Paseo::clicBoton(QStringLiteral("Cerrar"), w);
    ASSERT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, QStringLiteral("Salida de animales")) == 0; }));
    w = frmEntradas::mnuDaReingresos_Click();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Paseo::esperar([w] { return w->grdRegistro().isVisible(); }));
    DataGrid& r = w->grdRegistro();
    recorrer(p, {
        clicCelda([&r] { return &r; }, 0, 0),
        teclea(QStringLiteral("20/03/2025")),
        lista(QStringLiteral("animales"), QStringLiteral("Bru")),
        tab(),
        tab(),
        // The origin cell opens no list of its own: F2 types over it.
        f2(),
        teclea(QStringLiteral("Feria")),
        caja(QStringLiteral("El registro no existe. Desea crearlo?"), QStringLiteral("Sí")),
        tab(),
        abajo(),
    });
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM EntradaAnimales WHERE IDAnimal = 3 "
                                 "AND substr(Fecha, 1, 10) = '2025-03-20'")).toInt(),
              1);
    EXPECT_EQ(uno(QStringLiteral("SELECT CAST(Presente AS INTEGER) FROM Animales WHERE IDAnimal = 3")).toInt(), -1);
}

// Re-entries asked for while an exit is half typed in the shared window:
// the window keeps its exits and the typed row, and says why; turning it
// to re-entries there would throw the row away.
TEST(PaseoRegistros, ReingresosSobreUnaSalidaAMedioEscribirLaConserva)
{
    Paseo p;
    frmEntradas* w = abrirSalidas(p, QStringLiteral("SalidaAMedias.fin"));
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdRegistro();
    recorrer(p, {
        clicCelda([&g] { return &g; }, 0, 0),
        teclea(QStringLiteral("05/03/2025")),
        lista(QStringLiteral("animales"), {}),
        tab(),
    });
    ASSERT_TRUE(g.DataChanged());
    p.responder(QStringLiteral("Termine o cancele la fila que está capturando antes de cambiar de salidas a reingresos."));
    EXPECT_EQ(frmEntradas::mnuDaReingresos_Click(), w);
    EXPECT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->modo(), CEntradasSalidas::Salidas);
    EXPECT_TRUE(g.DataChanged());
    EXPECT_EQ(marcosTitulados(p, QStringLiteral("Salida de animales")), 1);

    // The row given up with Escape, the same window turns to re-entries.
    recorrer(p, {escape(), escape()});
    ASSERT_FALSE(g.DataChanged());
    EXPECT_EQ(frmEntradas::mnuDaReingresos_Click(), w);
    EXPECT_EQ(w->modo(), CEntradasSalidas::Reingresos);
    EXPECT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, QStringLiteral("Reingreso de animales")) == 1; }));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM SalidaAnimales")).toInt(), 0);
}

// An exit typed to its last cell and Tab: the new row the grid starts
// holds only the day it offers, so "Cerrar" closes without asking. A date
// refused on the way is said in a box wide enough for its title.
TEST(PaseoRegistros, LaFilaNuevaSinTeclearNoDetieneElCierre)
{
    Paseo p;
    frmEntradas* w = abrirSalidas(p, QStringLiteral("SalidaYFilaNueva.fin"));
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdRegistro();

    const auto cajaConTitulo = [](QWidget* v) {
        auto* caja = qobject_cast<QMessageBox*>(v);
        ASSERT_NE(caja, nullptr) << v->metaObject()->className();
        EXPECT_EQ(paseo::textoDe(caja), QStringLiteral("No es fecha"));
        // Beside the title the window manager draws its icon and three
        // buttons, each about as wide as the title bar is tall.
        QFont letra = QApplication::font("QMdiSubWindowTitleBar");
        letra.setBold(true);
        const QFontMetrics fm(letra);
        EXPECT_GE(caja->width(), fm.horizontalAdvance(caja->windowTitle()) + 4 * (fm.height() + 8))
            << caja->width() << " " << caja->windowTitle().toStdString();
        Paseo::clicBoton(QStringLiteral("Aceptar"), caja);
    };
    // Typed over the refused text, in the form without separators.
    std::vector<Paso> pasos{
        clicCelda([&g] { return &g; }, 0, 0),
        teclea(QStringLiteral("5 de marzo")),
        ventana(QStringLiteral("la caja \"No es fecha\""), cajaConTitulo),
        tab(),
    };
    for (Paso& paso : salidaDeBruno(QStringLiteral("05032025")))
        pasos.push_back(std::move(paso));
    recorrer(p, pasos);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM SalidaAnimales WHERE IDAnimal = 3 AND substr(Fecha, 1, 10) = '2025-03-05'"))
                  .toInt(),
              1)
        << p.mensajes().join(u'|').toStdString();
    // The grid stands on its new row, which shows the day of the last exit.
    EXPECT_EQ(g.Row(), 1);
    EXPECT_FALSE(g.cellText(1, CEntradasSalidas::sFecha).isEmpty());

    p.olvidarMensajes();
    Paseo::clicBoton(QStringLiteral("Cerrar"), w);
    ASSERT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, QStringLiteral("Salida de animales")) == 0; }));
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM SalidaAnimales")).toInt(), 1);
}

// The entry grid under the keys a farmer uses: Return in a list cell takes
// the entry once and stays on the cell; after a box, a click on the current
// cell gives its editor the keys.
bool editorDe(DataGrid& g)
{
    QWidget* f = Paseo::foco();
    return f && f != &g && g.isAncestorOf(f);
}

TEST(PaseoRegistros, EnterEnUnaCeldaDeListaYClicTrasUnaCaja)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("TeclasRejilla.fin"));
    sembrarRebano();
    // Canela calved a year before: she is in milk, with no first milking.
    fincaprueba::conexion().execute(QStringLiteral(
        "INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDObservacion) VALUES (1, 1, '2024-02-10', 1)"));
    frmDatos* w = abrirEntrada(p, kLeche);
    ASSERT_NE(w, nullptr);
    DataGrid& g = w->grdDatos();
    int elecciones = 0;
    QObject::connect(&g, &DataGrid::ComboSelect, [&elecciones](int) { ++elecciones; });

    Paseo::clicCelda(&g, 0, 0);
    Paseo::escribir(QStringLiteral("15/03/2024"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    ASSERT_EQ(g.Col(), 1);
    // Return on the animal typed: the entry is taken once (one question, no
    // warning of an editor closed twice) and the cursor stays on the cell.
    Paseo::escribir(QStringLiteral("Canela"));
    p.responder(QStringLiteral("Esta hembra no tiene primer ordeño"), QStringLiteral("Sí"));
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(elecciones, 1);
    EXPECT_EQ(p.mensajes().filter(QStringLiteral("primer ordeño")).size(), 1) << p.mensajes().join(u'|').toStdString();
    EXPECT_EQ(std::pair(g.Row(), g.Col()), std::pair(0, 1));
    EXPECT_EQ(g.cellText(0, 1), QStringLiteral("Canela"));
    EXPECT_FALSE(g.EditActive());

    // The box gone, a click on the current cell: its editor takes the keys.
    Paseo::clicCelda(&g, 0, 1);
    Paseo::asentar();
    ASSERT_TRUE(editorDe(g));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    ASSERT_EQ(g.Col(), 2);
    Paseo::escribir(QStringLiteral("3,1"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::tecla(Qt::Key_Down);
    Paseo::asentar();
    const QString donde = QStringLiteral(" FROM ControlLechero WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-15'");
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*)") + donde).toInt(), 1);
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Litros") + donde).toDouble(), 3.1);

    // A box raised by a click on another cell (a date that is none): once
    // it is answered, a click on the cell kept current mends it with keys.
    ASSERT_EQ(g.Row(), 1);
    Paseo::clicCelda(&g, 1, 0);
    Paseo::escribir(QStringLiteral("16/03/2024x"));
    p.responder(QStringLiteral("No es fecha"));
    Paseo::clicCelda(&g, 1, 1);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(std::pair(g.Row(), g.Col()), std::pair(1, 0));
    Paseo::clicCelda(&g, 1, 0);
    Paseo::asentar();
    ASSERT_TRUE(editorDe(g));
    Paseo::tecla(Qt::Key_End);
    Paseo::tecla(Qt::Key_Backspace);
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    EXPECT_EQ(std::pair(g.Row(), g.Col()), std::pair(1, 1));
    EXPECT_EQ(g.cellValue(1, 0).toDate(), QDate(2024, 3, 16));
    EXPECT_EQ(p.mensajes().filter(QStringLiteral("No es fecha")).size(), 1) << p.mensajes().join(u'|').toStdString();
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
}

}  // namespace

namespace {

// An entry window opened from the ribbon starts where its tab order starts:
// the tab strip, then "&Cerrar", then the grid, whose first cell takes the
// first row's date typed straight in, in each family of grids.
TEST(PaseoRegistros, ElFocoEmpiezaEnLaTiraYSigueElOrdenDeTabulacion)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("PrimeraTecla.fin"));
    sembrarRebano();
    for (const auto& [comando, nombre] : {std::pair{902, "Calores y servicios"}, {904, "Partos"}, {1102, "Peso"},
                                          {1003, "Control lechero"}, {1459, "Lana"}}) {
        SCOPED_TRACE(nombre);
        frmDatos* w = abrirEntrada(p, comando);
        ASSERT_NE(w, nullptr);
        DataGrid& g = w->grdDatos();
        auto* tira = w->findChild<QTabBar*>(QStringLiteral("tabDatos"));
        auto* cerrar = w->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        ASSERT_TRUE(tira && cerrar);
        ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == tira; }))
            << (Paseo::foco() ? Paseo::foco()->objectName().toStdString() : "-");
        Paseo::escribir(QStringLiteral("15032024"));
        EXPECT_FALSE(g.EditActive());
        Paseo::tecla(Qt::Key_Tab);
        EXPECT_EQ(Paseo::foco(), cerrar);
        Paseo::tecla(Qt::Key_Tab);
        ASSERT_TRUE(Paseo::esperar([&] {
            QWidget* f = Paseo::foco();
            return f && (f == &g || g.isAncestorOf(f));
        })) << (Paseo::foco() ? Paseo::foco()->metaObject()->className() : "-");
        EXPECT_EQ(g.Row(), 0);
        EXPECT_EQ(g.Col(), 0);
        Paseo::escribir(QStringLiteral("15032024"));
        EXPECT_TRUE(g.EditActive());
        auto* caja = qobject_cast<QLineEdit*>(Paseo::foco());
        ASSERT_NE(caja, nullptr);
        EXPECT_TRUE(g.isAncestorOf(caja));
        EXPECT_EQ(caja->text(), QStringLiteral("15032024"));
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        Paseo::clicBoton(QStringLiteral("Cerrar"), w);
        ASSERT_TRUE(Paseo::esperar([&] { return marcosTitulados(p, QStringLiteral("Entrada de datos")) == 0; }));
    }
}

// The first key reaches the first cell of the window each opener shows: the
// income and expense windows behind the economy's password box (made at
// the first, asked at the second) and without it, the exits window, and a
// window raised from "Ventanas" after another was opened over it.
TEST(PaseoRegistros, LaPrimeraTeclaLlegaALaRejillaDeCadaAbridor)
{
    Reloj::Fijar(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    Paseo p;
    abrirFinca(p, QStringLiteral("PrimeraTeclaAbridores.fin"));
    sembrarRebano();
    const QString clave = QStringLiteral("Ovejas-2024");
    const auto conClave = [&p, clave](bool confirmar) {
        p.alAparecer(QStringLiteral("la caja de la clave"), [clave, confirmar](QWidget* w) {
            auto* d = qobject_cast<DialogoClave*>(w);
            ASSERT_NE(d, nullptr) << w->metaObject()->className();
            Paseo::esperar([d] { return d->isActiveWindow(); });
            Paseo::clic(d->txtPassword);
            Paseo::escribir(clave);
            if (confirmar) {
                Paseo::tecla(Qt::Key_Tab);
                Paseo::escribir(clave);
            }
            Paseo::tecla(Qt::Key_Return);
        });
    };
    const auto economia = [&p](int comando, const char* nombre) {
        p.pulsar(comando);
        EXPECT_TRUE(p.esperarRespuestas());
        auto* w = qobject_cast<frmEconomia*>(esperarVentana(QString::fromUtf8(nombre)));
        return w ? w->grdEconomia : nullptr;
    };
    struct Caso {
        const char* nombre;
        std::function<DataGrid*()> abrir;
        bool desdeLaTira = false;  // its tab order starts at a tab strip, two tabs before the grid
    };
    const std::vector<Caso> casos = {
        {"Ingresos tras crear la clave", [&] { conClave(true); return economia(1307, "Ingresos Economia"); }},
        {"Egresos sin la caja", [&] { return economia(1308, "Egresos Economia"); }},
        {"Egresos tras pedir la clave", [&] {
             p.principal().bAutenticadoEconomia = false;
             conClave(false);
             return economia(1308, "Egresos Economia");
         }},
        {"Ingresos sin la caja", [&] { return economia(1307, "Ingresos Economia"); }},
        {"Salida de animales", [&] {
             p.pulsar(804);
             EXPECT_TRUE(p.esperarRespuestas());
             auto* w = qobject_cast<frmEntradas*>(esperarVentana(QStringLiteral("Salida de animales")));
             return w ? &w->grdRegistro() : nullptr;
         }},
        {"Calores y servicios desde Ventanas", [&]() -> DataGrid* {
             frmDatos* datos = abrirEntrada(p, 902);
             if (!datos)
                 return nullptr;
             p.pulsar(804);
             EXPECT_TRUE(p.esperarRespuestas());
             QWidget* salida = esperarVentana(QStringLiteral("Salida de animales"));
             EXPECT_TRUE(Paseo::esperar([&] { return WindowManager::marco(salida) == p.principal().mdiArea()->activeSubWindow(); }));
             p.alAparecer(QStringLiteral("menu Ventanas"), [](QWidget* w) {
                 auto* menu = qobject_cast<QMenu*>(w);
                 ASSERT_NE(menu, nullptr);
                 for (QAction* a : menu->actions())
                     if (a->text() == QStringLiteral("Entrada de datos")) {
                         menu->setActiveAction(a);
                         QTest::keyClick(menu, Qt::Key_Return);
                         return;
                     }
                 ADD_FAILURE() << "sin \"Entrada de datos\" en Ventanas";
             });
             Paseo::clic(p.principal().findChild<QToolButton*>(QStringLiteral("botonVentanas")));
             EXPECT_TRUE(p.esperarRespuestas());
             return &datos->grdDatos();
         }, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        DataGrid* g = caso.abrir();
        ASSERT_NE(g, nullptr);
        if (caso.desdeLaTira) {
            QWidget* tira = g->parentWidget()->findChild<QTabBar*>(QStringLiteral("tabDatos"));
            ASSERT_TRUE(Paseo::esperar([&] { return tira && Paseo::foco() == tira; }))
                << (Paseo::foco() ? Paseo::foco()->objectName().toStdString() : "-");
            Paseo::tecla(Qt::Key_Tab);
            Paseo::tecla(Qt::Key_Tab);
        }
        const bool enLaRejilla = Paseo::esperar([&] {
            QWidget* f = Paseo::foco();
            return f && (f == g || g->isAncestorOf(f));
        });
        EXPECT_TRUE(enLaRejilla) << (Paseo::foco() ? Paseo::foco()->metaObject()->className() : "-");
        if (enLaRejilla) {
            EXPECT_EQ(g->Row(), 0);
            EXPECT_EQ(g->Col(), 0);
            Paseo::escribir(QStringLiteral("15032024"));
            EXPECT_TRUE(g->EditActive());
            auto* caja = qobject_cast<QLineEdit*>(Paseo::foco());
            ASSERT_NE(caja, nullptr);
            EXPECT_EQ(caja->text(), QStringLiteral("15032024"));
            Paseo::tecla(Qt::Key_Escape);
            Paseo::tecla(Qt::Key_Escape);
            Paseo::asentar();
        }
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (WindowManager::marco(w) && w->objectName() != QStringLiteral("frmPotreros"))
                Paseo::cerrar(w);
        ASSERT_TRUE(Paseo::esperar([&] { return p.principal().mdiArea()->subWindowList().size() <= 1; }));
    }
    Reloj::Liberar();
}

TEST(PaseoRegistros, EnUnEscritorioLaPrimeraTeclaLlegaALaRejillaDeCadaAbridor)
{
    escritorio::correrEnEscritorio(QStringLiteral("PaseoRegistros.LaPrimeraTeclaLlegaALaRejillaDeCadaAbridor"));
}

TEST(PaseoRegistros, EnUnEscritorioElFocoEmpiezaEnLaTiraYSigueElOrdenDeTabulacion)
{
    escritorio::correrEnEscritorio(QStringLiteral("PaseoRegistros.ElFocoEmpiezaEnLaTiraYSigueElOrdenDeTabulacion"));
}

}  // namespace
