// Walk: "Salud Curativa" from the ribbon's reader group: a read fills the
// animal and today with the cursor on the diagnosis; a second read before
// the diagnosis is given is refused; the farmer types a new diagnosis, adds
// it, and the next read writes the row and starts another.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "SimuladorLector.h"

#include "capture/frmMicrochipCurativa.h"
#include "core/ControlErrores.h"
#include "core/CParametrosVarios.h"
#include "core/PuertosSerie.h"
#include "core/Reloj.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

using paseo::Paseo;
using simulador::SimuladorLector;

constexpr int kCurativa = 1429;

// The reader window opened from the ribbon on a new farm with Blanca (chip
// ...030) and the diagnosis 90 "Cojera leve", the reader on port 7; null
// when a step fails.
frmMicrochipCurativa* abrirConBlanca(Paseo& p, SimuladorLector& sim, const QString& nombre)
{
    if (!p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)) || !p.esperarRespuestas())
        return nullptr;
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, NumeroMicrochip) "
                             "VALUES (30, 'Blanca', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000030')"));
    c.execute(QStringLiteral("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (90, 'Cojera leve')"));
    CParametrosVarios::LiberarInstancia();
    if (!PuertosSerie::AsignarRuta(7, sim.ruta()))
        return nullptr;
    p.pulsar(kCurativa);
    frmMicrochipCurativa* w = nullptr;
    const bool visible = Paseo::esperar([&] {
        w = qobject_cast<frmMicrochipCurativa*>(WindowManager::instancia().ventana(QString::fromLatin1(frmMicrochipCurativa::kNombre)));
        return w && w->isVisible();
    });
    return visible ? w : nullptr;
}

TEST(PaseoCurativa, UnaLecturaLlenaLaFilaYLaSiguienteLaGrabaConSuDiagnostico)
{
    SimuladorLector sim;
    Paseo p;
    const QString archivo = fincaprueba::copiarPlantilla(QStringLiteral("Curativa.fin"));
    ASSERT_TRUE(p.principal().AbrirArchivo(archivo));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'PuertoSensor'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PuertoSensor', '7')"));
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja, NumeroMicrochip) "
                             "VALUES (30, 'Blanca', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000030'), "
                             "(31, 'Nube', -1, -1, 0, 0, '2020-01-01', '2020-01-01', '982 000000000031')"));
    CParametrosVarios::LiberarInstancia();
    ASSERT_TRUE(PuertosSerie::AsignarRuta(7, sim.ruta()));

    p.pulsar(kCurativa);
    frmMicrochipCurativa* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = qobject_cast<frmMicrochipCurativa*>(WindowManager::instancia().ventana(QString::fromLatin1(frmMicrochipCurativa::kNombre)));
        return w && w->isVisible();
    }));
    ASSERT_TRUE(w->conexion().abierto());
    DataGrid* g = w->grdDatos();

    sim.Enviar("982000000000030\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return !g->isCellEmpty(g->Row(), frmMicrochipCurativa::colAnimal); }));
    EXPECT_EQ(g->Columns()[frmMicrochipCurativa::colAnimal].Text(), "Blanca");
    EXPECT_EQ(g->Columns()[frmMicrochipCurativa::colFecha].Value().toDate(), Reloj::Hoy());
    EXPECT_EQ(g->Col(), int(frmMicrochipCurativa::colDiagnostico));

    // No diagnosis yet: the row is not written, nothing is said, and Nube waits.
    const qsizetype dichos = p.mensajes().size();
    sim.Enviar("982000000000031\r\n", 200);
    Paseo::asentar();
    EXPECT_EQ(p.mensajes().size(), dichos) << p.mensajes().join(u'|').toStdString();
    EXPECT_EQ(g->Columns()[frmMicrochipCurativa::colAnimal].Text(), "Blanca");
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Curativa")).toInt(), 0);

    // A diagnosis the farm does not have, typed and added.
    w->activateWindow();
    ASSERT_TRUE(Paseo::esperar([&] { return w->isActiveWindow(); }));
    g->setFocus();
    Paseo::escribir(QStringLiteral("Cojera leve"));
    p.responder(QStringLiteral("El registro no existe. Desea crearlo?."), QStringLiteral("Sí"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    const qint64 cojera = c.scalar(QStringLiteral("SELECT IDDiagnostico FROM ListaDiagnosticos WHERE Descripcion = 'Cojera leve'")).toLongLong();
    ASSERT_GT(cojera, 0);
    Paseo::captura(QStringLiteral("lector-curativa"), w);

    sim.Enviar("982000000000031\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return c.scalar(QStringLiteral("SELECT COUNT(*) FROM Curativa")).toInt() == 1; }));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT IDAnimal || '/' || date(Fecha) || '/' || IDDiagnostico || '/[' || Tratamiento || ']' FROM Curativa"))
                  .toString(),
              QStringLiteral("30/%1/%2/[ ]").arg(Reloj::Hoy().toString(Qt::ISODate)).arg(cojera));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Curativa WHERE GuidCurativa IS NOT NULL AND Modificado IS NOT NULL")).toInt(), 1);
    ASSERT_TRUE(Paseo::esperar([&] { return g->Columns()[frmMicrochipCurativa::colAnimal].Text() == QStringLiteral("Nube"); }));
    EXPECT_EQ(g->Col(), int(frmMicrochipCurativa::colDiagnostico));

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

// A diagnosis typed before any animal is read is refused in the entry's
// words and nothing is stored; the next read gives that row its animal.
TEST(PaseoCurativa, SinAnimalLeidoNoSeGrabaNada)
{
    SimuladorLector sim;
    Paseo p;
    frmMicrochipCurativa* const w = abrirConBlanca(p, sim, QStringLiteral("CurativaSinAnimal.fin"));
    ASSERT_NE(w, nullptr);
    db::Connection& c = fincaprueba::conexion();
    DataGrid* g = w->grdDatos();
    Paseo::clicCelda(g, 0, frmMicrochipCurativa::colValor);
    Paseo::escribir(QStringLiteral("15"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    ASSERT_TRUE(g->DataChanged());
    g->Columns()[frmMicrochipCurativa::colDiagnostico].setValue(90);
    p.responder(QStringLiteral("Debe ingresar el animal."));
    Paseo::tecla(Qt::Key_Down);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Curativa")).toInt(), 0);
    EXPECT_TRUE(g->DataChanged());

    sim.Enviar("982000000000030\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return g->Columns()[frmMicrochipCurativa::colAnimal].Text() == QStringLiteral("Blanca"); }));
    EXPECT_TRUE(g->Update());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT IDAnimal || '/' || IDDiagnostico || '/' || Valor FROM Curativa")).toString(), "30/90/15");

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

// The cell checks of the row a read started, one case a row.
TEST(PaseoCurativa, LasCeldasRechazanLoQueNoVale)
{
    SimuladorLector sim;
    Paseo p;
    frmMicrochipCurativa* const w = abrirConBlanca(p, sim, QStringLiteral("CurativaCeldas.fin"));
    ASSERT_NE(w, nullptr);
    db::Connection& c = fincaprueba::conexion();
    DataGrid* g = w->grdDatos();
    sim.Enviar("982000000000030\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return !g->isCellEmpty(g->Row(), frmMicrochipCurativa::colAnimal); }));
    const int fila = g->Row();

    struct Caso {
        int col;
        QString texto;
        QString mensaje; // empty: accepted
        QString boton = QStringLiteral("Aceptar");
    };
    const QString nuevo = QStringLiteral("El registro no existe. Desea crearlo?.");
    const std::vector<Caso> casos = {
        {frmMicrochipCurativa::colAnimal, QStringLiteral("Nube"), QStringLiteral("Debe seleccionar un registro de la lista desplegable.")},
        {frmMicrochipCurativa::colFecha, QStringLiteral("31/02/2024"), QStringLiteral("Debe capturar una fecha válida. Formato de fecha yyyy/mm/dd")},
        {frmMicrochipCurativa::colFecha, QStringLiteral("01/01/2999"), QStringLiteral("La fecha no puede ser mayor a hoy.")},
        {frmMicrochipCurativa::colValor, QStringLiteral("doce"), QStringLiteral("No es numérico")},
        {frmMicrochipCurativa::colValor, QStringLiteral("12.5"), {}},
        // A typed diagnosis is never looked for in the list: even the text of
        // a listed one asks; No refuses it, Yes adds a second entry of it.
        // Stored as typed, blanks and all.
        {frmMicrochipCurativa::colDiagnostico, QStringLiteral(" Cojera grave "), nuevo, QStringLiteral("Sí")},
        {frmMicrochipCurativa::colDiagnostico, QStringLiteral("Cojera leve"), nuevo, QStringLiteral("No")},
        // Emptied, it asks nothing: no diagnosis without a name is offered.
        {frmMicrochipCurativa::colDiagnostico, QString(), {}},
        {frmMicrochipCurativa::colDiagnostico, QStringLiteral("Cojera leve"), nuevo, QStringLiteral("Sí")},
    };
    for (const Caso& k : casos) {
        p.olvidarMensajes();
        if (!k.mensaje.isEmpty())
            p.responder(k.mensaje, k.boton);
        if (k.texto.isEmpty()) {
            // Emptied by hand: into its editor, everything selected and rubbed out.
            const QModelIndex celda = g->model()->index(fila, k.col);
            const QPoint punto = g->visualRect(celda).center();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, punto);
            QWidget* editor = g->indexWidget(celda);
            if (auto* lista = qobject_cast<QComboBox*>(editor))
                editor = lista->lineEdit();
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Backspace);
            QTest::keyClick(editor, Qt::Key_Tab);
            EXPECT_TRUE(g->isCellEmpty(fila, k.col));
        } else {
            ASSERT_TRUE(g->typeText(fila, k.col, k.texto));
            g->leaveCell();
        }
        ASSERT_TRUE(p.esperarRespuestas()) << k.texto.toStdString();
        EXPECT_EQ(p.mensajes().size(), k.mensaje.isEmpty() ? 0 : 1) << k.texto.toStdString();
        // A refused cell goes back to what it held.
    }
    EXPECT_EQ(g->Columns()[frmMicrochipCurativa::colFecha].Value().toDate(), Reloj::Hoy());
    const qint64 segunda =
        c.scalar(QStringLiteral("SELECT MAX(IDDiagnostico) FROM ListaDiagnosticos WHERE Descripcion = 'Cojera leve'")).toLongLong();
    EXPECT_GT(segunda, 90);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaDiagnosticos WHERE Descripcion = 'Cojera leve'")).toInt(), 2);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaDiagnosticos WHERE Descripcion = ' Cojera grave '")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaDiagnosticos WHERE IFNULL(Descripcion, '') = ''")).toInt(), 0);
    EXPECT_EQ(g->Columns()[frmMicrochipCurativa::colDiagnostico].Value().toLongLong(), segunda);
    EXPECT_EQ(g->Columns()[frmMicrochipCurativa::colAnimal].Text(), "Blanca");
    // The list refusing the new diagnosis: the central handler's box, and
    // leaving it refuses the cell.
    c.execute(QStringLiteral("CREATE TRIGGER sin_diagnosticos BEFORE INSERT ON ListaDiagnosticos "
                             "BEGIN SELECT RAISE(ABORT, 'lista cerrada'); END"));
    p.olvidarMensajes();
    p.responder(nuevo, QStringLiteral("Sí"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    ASSERT_TRUE(g->typeText(fila, frmMicrochipCurativa::colDiagnostico, QStringLiteral("Fiebre")));
    g->leaveCell();
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(p.mensajes().count(QString::fromUtf8(ControlErrores::kTextoCaja)), 1);
    EXPECT_EQ(g->Columns()[frmMicrochipCurativa::colDiagnostico].Value().toLongLong(), segunda);
    c.execute(QStringLiteral("DROP TRIGGER sin_diagnosticos"));

    EXPECT_TRUE(g->Update());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT IDAnimal || '/' || IDDiagnostico || '/' || Valor FROM Curativa")).toString(),
              QStringLiteral("30/%1/12.5").arg(segunda));

    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

// A new row begun by a key in its date cell, after an animal edit begun
// with a blank: the row takes today's date selected, and the next key
// replaces it.
TEST(PaseoCurativa, FechaDeFilaNuevaTrasUnBlancoQuedaSeleccionada)
{
    SimuladorLector sim;
    Paseo p;
    frmMicrochipCurativa* const w = abrirConBlanca(p, sim, QStringLiteral("CurativaFechaNueva.fin"));
    ASSERT_NE(w, nullptr);
    DataGrid* g = w->grdDatos();
    sim.Enviar("982000000000030\r\n", 200);
    ASSERT_TRUE(Paseo::esperar([&] { return !g->isCellEmpty(g->Row(), frmMicrochipCurativa::colAnimal); }));
    g->Columns()[frmMicrochipCurativa::colDiagnostico].setValue(90);
    ASSERT_TRUE(g->Update());
    Paseo::asentar();

    // The blank that begins an edit of the animal, given up.
    Paseo::clicCelda(g, 0, frmMicrochipCurativa::colAnimal);
    Paseo::tecla(Qt::Key_Space);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
    ASSERT_FALSE(g->EditActive());

    Paseo::clicCelda(g, 1, frmMicrochipCurativa::colFecha);
    Paseo::tecla(Qt::Key_1);
    Paseo::asentar();
    ASSERT_TRUE(g->EditActive());
    auto* caja = qobject_cast<QLineEdit*>(Paseo::foco());
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->selectedText(), caja->text()) << caja->text().toStdString();
    Paseo::tecla(Qt::Key_5);
    EXPECT_EQ(caja->text(), QStringLiteral("5"));

    Paseo::tecla(Qt::Key_Escape);
    WindowManager::instancia().descargar(w);
    PuertosSerie::AsignarRuta(7, QString());
}

} // namespace
