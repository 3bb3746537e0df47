// Walk: a paddock's sheet opened from the workspace's menu, its field work
// and forage measurements typed in their grids; a labour's supply leaves the
// stock with the row, a refused login or exit is told and the row stored.

#include "core/ControlErrores.h"
#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/Reloj.h"
#include "core/basLoginInterno.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "paddocks/frmDetallePotrero.h"

#include <QListWidget>
#include "paddocks/frmPotreros.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <tuple>

namespace {

using paseo::Paseo;

std::function<void(QWidget*)> elegir(const QString& texto)
{
    return [texto](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text() == texto) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        ADD_FAILURE() << "no entry " << texto.toStdString();
    };
}

void clicDerecho(QAbstractItemView* vista, const QPoint& en)
{
    QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, en);
    QContextMenuEvent e(QContextMenuEvent::Mouse, en, vista->viewport()->mapToGlobal(en));
    QApplication::sendEvent(vista->viewport(), &e);
}

// Reaches the cell: a click when it is not the current one, else the keys
// typed go straight to it (a click on the current cell starts an edit of its own).
void irACelda(DataGrid* g, int fila, int col)
{
    if (g->Row() != fila || g->Col() != col || !g->hasFocus())
        Paseo::clicCelda(g, fila, col);
}

// A drop-down cell's editor (F2 unless it is open), its list opened with
// Alt+Down and its first entry taken with Enter.
void elegirPrimera(Paseo& p, DataGrid* g, int fila, int col)
{
    if (!g->EditActive() || g->Row() != fila || g->Col() != col) {
        irACelda(g, fila, col);
        Paseo::tecla(Qt::Key_F2);
    }
    p.alAparecer(QStringLiteral("lista de la columna %1").arg(col), [](QWidget*) { Paseo::tecla(Qt::Key_Return); });
    Paseo::tecla(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

void teclearCelda(DataGrid* g, int fila, int col, const QString& texto)
{
    irACelda(g, fila, col);
    Paseo::escribir(texto);
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
}

QString sembrarFinca()
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Labores.fin"));
    auto c = fincaprueba::abrir(ruta);
    c->execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (1234, 'Alto', 0, -1)"));
    c->execute(QStringLiteral("DELETE FROM ListaLabores"));
    c->execute(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (7, 'Urea')"));
    c->execute(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (7, '2024-03-01', 5, 20)"));
    c->execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre IN ('GrabarMovimientosKardex', 'UsuarioKardex')"));
    c->execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('GrabarMovimientosKardex', 'SI'), "
                              "('UsuarioKardex', 'NO')"));
    c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (1, 'Oveja 01', -1, -1)"));
    c->execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1234, 1, '2024-01-01')"));
    // Another paddock's work stays out of this sheet.
    c->execute(QStringLiteral("INSERT INTO Labores (IDPotrero, Fecha, Cantidad) VALUES (1, '2024-01-05', 1)"));
    return ruta;
}

TEST(PaseoDetallePotrero, LaboresYAforosSeEscribenEnSusRejillasConLaSalidaDelInsumo)
{
    Paseo p;
    const QString ruta = sembrarFinca();
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QTreeWidget* arbol = w->tvwGalpones();
    const auto hallados = arbol->findItems(QStringLiteral("Alto"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(hallados.isEmpty());
    db::Connection& c = fincaprueba::conexion();

    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Ficha de Potrero")));
    p.alAparecer(QStringLiteral("Detalle Potrero"), [&](QWidget* v) {
        auto* ficha = qobject_cast<frmDetallePotrero*>(v);
        ASSERT_NE(ficha, nullptr);
        // No cancel button: Esc leaves it open.
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        ASSERT_TRUE(ficha->isVisible());
        // The animal lines carry the animal icon.
        ficha->tabPotrero()->setCurrentIndex(1);  // "Pastoreo"
        Paseo::asentar();
        EXPECT_EQ(ficha->lvwAnimales()->count(), 1);
        for (int i = 0; i < ficha->lvwAnimales()->count(); ++i)
            EXPECT_FALSE(ficha->lvwAnimales()->item(i)->icon().isNull());
        ficha->tabPotrero()->setCurrentIndex(2);  // "Labores"
        Paseo::asentar();
        DataGrid* g = ficha->grdLabores();
        ASSERT_TRUE(Paseo::esperar([g] { return g->isVisible(); }));
        EXPECT_EQ(g->ApproxCount(), 0);
        EXPECT_FALSE(g->Columns()[0].Visible());
        EXPECT_EQ(g->Columns()[2].Caption(), QStringLiteral("Labor"));

        // A date that is none is refused; a new labour typed is asked about
        // and added as typed, its trailing blank too.
        p.responder(QStringLiteral("No es fecha"));
        teclearCelda(g, 0, 1, QStringLiteral("31/02/2024"));
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        teclearCelda(g, g->Row(), 1, QStringLiteral("10/03/2024"));
        // Blanks typed are a labour too: asked about, and No refuses them.
        p.responder(QStringLiteral("El registro no existe. Desea crearlo?."), QStringLiteral("No"));
        teclearCelda(g, g->Row(), 2, QStringLiteral("  "));
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        p.responder(QStringLiteral("El registro no existe. Desea crearlo?."), QStringLiteral("Sí"));
        teclearCelda(g, g->Row(), 2, QStringLiteral("Chapia 'alta' "));
        ASSERT_TRUE(p.esperarRespuestas());
        teclearCelda(g, g->Row(), 4, QStringLiteral("5"));
        // A supply's name typed is no supply number: refused; picked from the list it is taken.
        p.responder(QStringLiteral("No es numérico"));
        teclearCelda(g, g->Row(), 3, QStringLiteral("urea"));
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        // Blanks typed are no supply number either.
        p.responder(QStringLiteral("No es numérico"));
        teclearCelda(g, g->Row(), 3, QStringLiteral(" "));
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        elegirPrimera(p, g, g->Row(), 3);
        Paseo::tecla(Qt::Key_Down);  // leaving the row writes it, and its exit
        Paseo::asentar();
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Labores WHERE IDPotrero = 1234")).toInt(), 1);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT l.Descripcion FROM Labores b JOIN ListaLabores l ON l.IDLabor = b.Detalle "
                                          "WHERE b.IDPotrero = 1234")).toString(),
                  QStringLiteral("Chapia 'alta' "));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SalidasKardex WHERE IDElemento = 7 AND IDMotivoSalidaKardex = 8 "
                                          "AND Cantidad = 5 AND Valor = 20")).toInt(), 1);
        EXPECT_FALSE(c.scalar(QStringLiteral("SELECT GuidLaborRealizada FROM Labores WHERE IDPotrero = 1234")).toString().isEmpty());

        // A second labour needs more than the stock left: the register's
        // refusal in a plain box, and the labour stored without its exit.
        teclearCelda(g, g->Row(), 1, QStringLiteral("11/03/2024"));
        elegirPrimera(p, g, g->Row(), 2);  // picked: no question
        elegirPrimera(p, g, g->Row(), 3);
        teclearCelda(g, g->Row(), 4, QStringLiteral("2"));
        p.responder(QStringLiteral("No puede sacar 2 unidad(es) de Urea"));
        Paseo::tecla(Qt::Key_Down);
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Labores WHERE IDPotrero = 1234")).toInt(), 2);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SalidasKardex")).toInt(), 1);

        // With the kardex login on, a new labour asks for it even without a
        // supply; a refused login is told and the labour stored.
        c.execute(QStringLiteral("UPDATE ParametrosVarios SET Valor = 'SI' WHERE Nombre = 'UsuarioKardex'"));
        int pedidos = 0;
        basLoginInterno::setMostrarVentanaLogin([&pedidos] {
            ++pedidos;
            return std::shared_ptr<CLoginInterno>();
        });
        teclearCelda(g, g->Row(), 1, QStringLiteral("12/03/2024"));
        elegirPrimera(p, g, g->Row(), 2);
        teclearCelda(g, g->Row(), 4, QStringLiteral("1"));
        p.responder(QStringLiteral("No autorizado para ingresar datos de salida de kárdex."));
        Paseo::tecla(Qt::Key_Down);
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        basLoginInterno::setMostrarVentanaLogin({});
        c.execute(QStringLiteral("UPDATE ParametrosVarios SET Valor = 'NO' WHERE Nombre = 'UsuarioKardex'"));
        EXPECT_EQ(pedidos, 1);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Labores WHERE IDPotrero = 1234")).toInt(), 3);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM SalidasKardex")).toInt(), 1);

        // "Aceptar" with a row lacking its labour and quantity: asked for
        // each, kept, and the sheet stays open with it.
        teclearCelda(g, g->Row(), 1, QStringLiteral("13/03/2024"));
        p.responder(QStringLiteral("Falta información columna Labor."), QStringLiteral("No"));
        p.responder(QStringLiteral("Falta información columna Cantidad."), QStringLiteral("No"));
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdOK")));
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        EXPECT_TRUE(ficha->isVisible());
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Labores WHERE IDPotrero = 1234")).toInt(), 3);
        Paseo::clicCelda(g, g->Row(), 4);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        EXPECT_EQ(g->ApproxCount(), 3);  // the unsaved row dropped

        // Forage: a measurement stored with the paddock and its stamps; one
        // without its date is asked about and dropped.
        ficha->tabPotrero()->setCurrentIndex(3);  // "Aforos"
        Paseo::asentar();
        DataGrid* a = ficha->grdAforos();
        ASSERT_TRUE(Paseo::esperar([a] { return a->isVisible(); }));
        EXPECT_EQ(a->Columns()[2].Caption(), QStringLiteral("Aforos(Kilos)"));
        teclearCelda(a, 0, 1, QStringLiteral("12/03/2024"));
        teclearCelda(a, a->Row(), 2, QStringLiteral("350,5"));
        Paseo::tecla(Qt::Key_Down);
        Paseo::asentar();
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Aforo FROM Aforos WHERE IDPotrero = 1234")).toDouble(), 350.5);
        EXPECT_FALSE(c.scalar(QStringLiteral("SELECT Modificado FROM Aforos WHERE IDPotrero = 1234")).isNull());
        // A refused value, undone, still holds the row back until a cell passes.
        const auto fechaAforo = [&] {
            return c.scalar(QStringLiteral("SELECT substr(Fecha, 1, 10) FROM Aforos WHERE IDPotrero = 1234")).toString();
        };
        teclearCelda(a, 0, 1, QStringLiteral("14/03/2024"));
        p.responder(QStringLiteral("No es numérico"));
        teclearCelda(a, 0, 2, QStringLiteral("veinte"));
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Down);
        Paseo::asentar();
        EXPECT_EQ(fechaAforo(), QStringLiteral("2024-03-12"));
        teclearCelda(a, 0, 2, QStringLiteral("350,5"));
        Paseo::asentar();
        EXPECT_EQ(fechaAforo(), QStringLiteral("2024-03-14"));
        p.responder(QStringLiteral("Falta información columna Fecha. Quiere perder el registro que está modificando?"),
                    QStringLiteral("Sí"));
        teclearCelda(a, a->Row(), 2, QStringLiteral("10"));
        Paseo::tecla(Qt::Key_Down);
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Aforos")).toInt(), 1);

        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    });
    clicDerecho(arbol, arbol->visualItemRect(hallados.first()).center());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaLabores")).toInt(), 1);

    // Opened again, the sheet shows the labour and the measurement stored.
    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Ficha de Potrero")));
    p.alAparecer(QStringLiteral("Detalle Potrero"), [&](QWidget* v) {
        auto* ficha = qobject_cast<frmDetallePotrero*>(v);
        ASSERT_NE(ficha, nullptr);
        ficha->tabPotrero()->setCurrentIndex(2);
        Paseo::asentar();
        DataGrid* g = ficha->grdLabores();
        ASSERT_TRUE(Paseo::esperar([g] { return g->isVisible(); }));
        ASSERT_EQ(g->ApproxCount(), 3);
        EXPECT_EQ(g->cellValue(0, 1).toDate(), QDate(2024, 3, 10));
        EXPECT_EQ(g->cellText(0, 2), QStringLiteral("Chapia 'alta' "));
        ficha->tabPotrero()->setCurrentIndex(3);
        Paseo::asentar();
        DataGrid* a = ficha->grdAforos();
        ASSERT_TRUE(Paseo::esperar([a] { return a->isVisible(); }));
        ASSERT_EQ(a->ApproxCount(), 1);
        EXPECT_EQ(a->cellValue(0, 2).toDouble(), 350.5);
        // No default button: Enter presses the button that has the focus.
        auto* cancelar = ficha->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
        cancelar->setFocus();
        Paseo::tecla(Qt::Key_Return);
        EXPECT_FALSE(ficha->isVisible());
        if (ficha->isVisible())
            Paseo::clic(cancelar);
    });
    clicDerecho(arbol, arbol->visualItemRect(hallados.first()).center());
    ASSERT_TRUE(p.esperarRespuestas());
}

struct RelojFijo {
    explicit RelojFijo(const QDate& dia) { Reloj::Fijar(QDateTime(dia, QTime(9, 0))); }
    ~RelojFijo() { Reloj::Liberar(); }
};

void clicPestana(QTabWidget* t, const QString& texto)
{
    for (int i = 0; i < t->count(); ++i)
        if (t->tabText(i) == texto) {
            QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
            Paseo::asentar();
            return;
        }
    ADD_FAILURE() << "no tab " << texto.toStdString();
}

// "Pastoreo" lists the paddock's animals on the program's today; a list
// that cannot be read goes to the central handler and shows none. A grazing
// type changed after a save lights "Grabar" once its list is left.
TEST(PaseoDetallePotrero, ElPastoreoEsDelDiaDelProgramaYElTipoCuentaAlDejarSuLista)
{
    const RelojFijo reloj(QDate(2024, 3, 15));
    Paseo p;
    const QString ruta = sembrarFinca();
    fincaprueba::abrir(ruta)->execute(
        QStringLiteral("INSERT OR REPLACE INTO ListaPastoreo (IDPastoreo, Descripcion) VALUES (1, 'Continuo'), (2, 'Rotacional')"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QTreeWidget* arbol = w->tvwGalpones();
    const auto hallados = arbol->findItems(QStringLiteral("Alto"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(hallados.isEmpty());
    db::Connection& c = fincaprueba::conexion();

    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Ficha de Potrero")));
    p.alAparecer(QStringLiteral("Detalle Potrero"), [&](QWidget* v) {
        auto* ficha = qobject_cast<frmDetallePotrero*>(v);
        ASSERT_NE(ficha, nullptr);
        clicPestana(ficha->tabPotrero(), QStringLiteral("Pastoreo"));
        EXPECT_EQ(ficha->dtFecha()->date(), QDate(2024, 3, 15));
        EXPECT_EQ(ficha->lvwAnimales()->count(), 1);
        EXPECT_EQ(ficha->txtTotalAnimales()->text(), QStringLiteral("1"));

        const QString vista =
            c.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = 'cns_Pastoreo'")).toString();
        ASSERT_FALSE(vista.isEmpty());
        c.execute(QStringLiteral("DROP VIEW cns_Pastoreo"));
        clicPestana(ficha->tabPotrero(), QStringLiteral("Reseña"));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        clicPestana(ficha->tabPotrero(), QStringLiteral("Pastoreo"));
        ASSERT_TRUE(p.esperarRespuestas());
        c.execute(vista);
        EXPECT_EQ(ficha->lvwAnimales()->count(), 0);
        EXPECT_EQ(ficha->txtTotalAnimales()->text(), QStringLiteral("0"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'AlistarRejillaPastoreo' "
                                          "AND Objeto = 'frmDetallePotrero'"))
                      .toInt(),
                  1);

        clicPestana(ficha->tabPotrero(), QStringLiteral("Reseña"));
        auto* grabar = ficha->findChild<QPushButton*>(QStringLiteral("cmdApply"));
        p.responder(QStringLiteral("Creación o modificación realizada."));
        Paseo::clic(grabar);
        ASSERT_TRUE(p.esperarRespuestas());
        ASSERT_FALSE(grabar->isEnabled());
        auto* tipo = ficha->findChild<QComboBox*>(QStringLiteral("cboPastoreo"));
        Paseo::clic(ficha->findChild<QLineEdit*>(QStringLiteral("txtTopografia")));
        Paseo::tecla(Qt::Key_Tab);
        ASSERT_TRUE(tipo->hasFocus());
        const QString antes = tipo->currentText();
        Paseo::tecla(Qt::Key_Down);
        EXPECT_NE(tipo->currentText(), antes);
        EXPECT_FALSE(grabar->isEnabled());  // not while the list keeps the focus
        Paseo::tecla(Qt::Key_Tab);
        EXPECT_TRUE(grabar->isEnabled());
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    });
    clicDerecho(arbol, arbol->visualItemRect(hallados.first()).center());
    ASSERT_TRUE(p.esperarRespuestas());
}

// The map tab reads the scale through the shared routine, whose own trap
// tells the handler of a scale that is no number; the setting stays.
TEST(PaseoDetallePotrero, UnaEscalaQueNoEsNumeroVaALaTrampaDeSuLectura)
{
    Paseo p;
    const QString ruta = sembrarFinca();
    fincaprueba::abrir(ruta)->execute(
        QStringLiteral("INSERT OR REPLACE INTO ParametrosVarios (Nombre, Valor) VALUES ('ZoomPotrero', 'grande')"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QTreeWidget* arbol = w->tvwGalpones();
    const auto hallados = arbol->findItems(QStringLiteral("Alto"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(hallados.isEmpty());
    db::Connection& c = fincaprueba::conexion();

    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Ficha de Potrero")));
    p.alAparecer(QStringLiteral("Detalle Potrero"), [&](QWidget* v) {
        auto* ficha = qobject_cast<frmDetallePotrero*>(v);
        ASSERT_NE(ficha, nullptr);
        QStringList avisos;
        ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString& modulo) {
            avisos << QStringLiteral("%1:%2:%3").arg(modulo, procedimiento).arg(numero);
        });
        clicPestana(ficha->tabPotrero(), QStringLiteral("Plano Potrero"));
        Paseo::asentar();
        ControlErrores::setObservador({});
        EXPECT_EQ(avisos, QStringList{QStringLiteral("basFunciones:ObtenerZoomPotrero:13")});
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'ZoomPotrero'")).toString(),
                  QStringLiteral("grande"));
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    });
    clicDerecho(arbol, arbol->visualItemRect(hallados.first()).center());
    ASSERT_TRUE(p.esperarRespuestas());
}

// The area box typed with a decimal comma: a text that is no number is
// refused with the box's name and nothing is saved; "42,5" is stored as 42.5.
TEST(PaseoDetallePotrero, ElAreaConComaDecimalSeGuardaEntera)
{
    Paseo p;
    const QString ruta = sembrarFinca();
    fincaprueba::abrir(ruta)->execute(
        QStringLiteral("INSERT OR REPLACE INTO ListaPastoreo (IDPastoreo, Descripcion) VALUES (1, 'Continuo'), (2, 'Rotacional')"));
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QTreeWidget* arbol = w->tvwGalpones();
    const auto hallados = arbol->findItems(QStringLiteral("Alto"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(hallados.isEmpty());
    db::Connection& c = fincaprueba::conexion();
    const auto area = [&c] { return c.scalar(QStringLiteral("SELECT Area FROM Potreros WHERE IDPotrero = 1234")); };

    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Ficha de Potrero")));
    p.alAparecer(QStringLiteral("Detalle Potrero"), [&](QWidget* v) {
        auto* ficha = qobject_cast<frmDetallePotrero*>(v);
        ASSERT_NE(ficha, nullptr);
        ficha->tabPotrero()->setCurrentIndex(0);  // "Reseña"
        Paseo::asentar();
        auto* caja = ficha->findChild<QLineEdit*>(QStringLiteral("txtArea"));
        ASSERT_NE(caja, nullptr);
        Paseo::clic(caja);
        Paseo::escribir(QStringLiteral("4,2,5"));
        ficha->findChild<QComboBox*>(QStringLiteral("cboPastoreo"))->setFocus();
        Paseo::tecla(Qt::Key_Down);
        p.responder(QStringLiteral("El valor «4,2,5» de Area (Hectáreas) no es un número."));
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdApply")));
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_TRUE(area().isNull());

        // A save the file refuses goes to the central handler, and is not
        // announced as done.
        fincaprueba::conexion().execute(
            QStringLiteral("CREATE TRIGGER no_guardar BEFORE UPDATE ON Potreros BEGIN SELECT RAISE(ABORT, 'no'); END"));
        Paseo::clic(caja);
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("42,5"));
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdApply")));
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_TRUE(area().isNull());
        fincaprueba::conexion().execute(QStringLiteral("DROP TRIGGER no_guardar"));

        p.responder(QStringLiteral("Creación o modificación realizada."));
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdApply")));
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_DOUBLE_EQ(area().toDouble(), 42.5);
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    });
    clicDerecho(arbol, arbol->visualItemRect(hallados.first()).center());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_DOUBLE_EQ(area().toDouble(), 42.5);
}

}  // namespace

namespace {

// On a farm made with "Crear Granja", a new paddock's field work: the cost
// typed with a decimal comma ("35,5") and as the farmer writes thousands
// ("1.250,75") is stored as those amounts, with no conversion error.
TEST(PaseoDetallePotrero, ElValorDeUnaLaborSeTecleaConComaDecimal)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Labores nueva.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    auto* w = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(w, nullptr);
    QTreeWidget* arbol = w->tvwGalpones();
    db::Connection& c = fincaprueba::conexion();

    p.alAparecer(QStringLiteral("menu Potrero"), elegir(QStringLiteral("Nuevo Potrero")));
    p.alAparecer(QStringLiteral("Detalle Potrero, nuevo"), [&](QWidget* v) {
        auto* ficha = qobject_cast<frmDetallePotrero*>(v);
        ASSERT_NE(ficha, nullptr);
        ficha->txtPotrero()->setFocus();
        Paseo::escribir(QStringLiteral("La Vega"));
        ficha->findChild<QComboBox*>(QStringLiteral("cboPastoreo"))->setFocus();
        Paseo::tecla(Qt::Key_Down);
        p.responder(QStringLiteral("Creación o modificación realizada."));
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdApply")));
        ASSERT_TRUE(p.esperarRespuestas());
        ASSERT_EQ(ficha->tabPotrero()->count(), 4);
        ficha->tabPotrero()->setCurrentIndex(2);  // "Labores"
        Paseo::asentar();
        DataGrid* g = ficha->grdLabores();
        ASSERT_TRUE(Paseo::esperar([g] { return g->isVisible(); }));
        for (const auto& [fecha, labor, valor] : {std::tuple{"10/08/2025", "Guadaña", "35,5"},
                                                   std::tuple{"11/08/2025", "Riego", "1.250,75"}}) {
            SCOPED_TRACE(valor);
            teclearCelda(g, g->Row(), 1, QString::fromUtf8(fecha));
            p.responder(QStringLiteral("El registro no existe. Desea crearlo?."), QStringLiteral("Sí"));
            teclearCelda(g, g->Row(), 2, QString::fromUtf8(labor));
            ASSERT_TRUE(p.esperarRespuestas());
            teclearCelda(g, g->Row(), 4, QStringLiteral("1"));
            teclearCelda(g, g->Row(), 6, QString::fromUtf8(valor));
            Paseo::tecla(Qt::Key_Escape);  // the account's list, reached by Tab, left as it is
            Paseo::tecla(Qt::Key_Down);    // leaving the row writes it
            Paseo::asentar();
        }
        EXPECT_FALSE(p.mensajes().join(u'|').contains(QStringLiteral("conversión"))) << p.mensajes().join(u'|').toStdString();
        // A new labour that cannot be written is the labour column's check's
        // failure for the handler; the value stays refused, no labour added.
        c.execute(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON ListaLabores BEGIN SELECT RAISE(ABORT, 'falla'); END"));
        teclearCelda(g, g->Row(), 1, QStringLiteral("12/08/2025"));
        p.responder(QStringLiteral("El registro no existe. Desea crearlo?."), QStringLiteral("Sí"));
        p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
        teclearCelda(g, g->Row(), 2, QStringLiteral("Poda"));
        ASSERT_TRUE(p.esperarRespuestas());
        c.execute(QStringLiteral("DROP TRIGGER falla"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto FROM RegistroErrores ORDER BY rowid DESC "
                                          "LIMIT 1"))
                      .toString(),
                  QStringLiteral("ValidaLabores|frmDetallePotrero"));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM ListaLabores WHERE Descripcion = 'Poda'")).toInt(), 0);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::tecla(Qt::Key_Escape);
        Paseo::asentar();
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(Valor, '|') FROM (SELECT Valor FROM Labores ORDER BY Fecha)"))
                      .toString(),
                  QStringLiteral("35.5|1250.75"));
        // The date reads on one line: its column is as wide as the date.
        EXPECT_GE(g->columnWidth(1), g->fontMetrics().horizontalAdvance(g->cellText(0, 1)) + 4)
            << g->cellText(0, 1).toStdString();
        Paseo::clic(ficha->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    });
    clicDerecho(arbol, QPoint(20, arbol->viewport()->height() - 5));
    ASSERT_TRUE(p.esperarRespuestas());
}

}  // namespace
