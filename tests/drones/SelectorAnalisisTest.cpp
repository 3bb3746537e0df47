/*
 * Exercises the analysis selectors at two levels: the functions that list the rows of one kind and
 * option, and the dialogs that show them. The tests put rows into a test farm's database, then
 * compare keys, cells and geometry, or drive a dialog with simulated keys and clicks. Failed reads
 * are watched through the error handler's observer, and message boxes take their answers from a
 * queue filled before the call that asks. The observer and the opening callback outlive a single
 * window, so a test that sets one puts it back before it ends.
 */
#include "core/ControlErrores.h"
#include "core/grid/Twips.h"
#include "drones/RegistroAnalisis.h"
#include "drones/SelectorAnalisis.h"
#include "drones/frmAnalisisSelector.h"

#include "core/DialogService.h"
#include "support/FincaPrueba.h"

#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace SelectorAnalisis;

class Selectores : public fincaprueba::FincaRegistros {
protected:
    // The new row's id is read back as the table's highest, which holds as long as ids grow with
    // each insert. An empty QVariant stores NULL in Aforo.
    qint32 aforo(const char* tipo, const QDate& fecha, QVariant valor)
    {
        sql(QStringLiteral("INSERT INTO AnalisisAforo (IDPotrero, Fecha, Tipo, Aforo) VALUES (1, ?, ?, ?)"),
            {fecha, QString::fromLatin1(tipo), valor});
        return uno(QStringLiteral("SELECT max(IDAnalisisAforo) FROM AnalisisAforo")).toInt();
    }
};

TEST_F(Selectores, ListanLasMasNuevasPrimeroConSusFormatos)
{
    // The id is fixed at 42 so that the key can be compared as text: a k followed by the id padded
    // with zeros to ten digits.
    sql(QStringLiteral("INSERT INTO AnalisisAforo (IDAnalisisAforo, IDPotrero, Fecha, Tipo, Aforo) VALUES (42, 1, ?, 'AforoCargaLeche', 45)"),
        {QDate(2024, 3, 15)});
    // A NULL amount must still be listed, and its last cell reads 0.0 rather than blank.
    aforo("AforoCargaLeche", QDate(2024, 3, 16), QVariant());
    // This row has the latest date but belongs to option 1, so it must stay out of the two rows
    // that option 0 lists.
    aforo("AforoCargaCarne", QDate(2024, 3, 17), 3);
    const auto filas = Filas(De(CapacidadCarga), 0);
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_GT(filas[0].id, filas[1].id);
    EXPECT_EQ(filas[0].celdas.last(), QStringLiteral("0.0"));
    EXPECT_EQ(filas[1].clave, QStringLiteral("k0000000042"));
    EXPECT_EQ(filas[1].celdas, (QStringList{QStringLiteral("42"), QStringLiteral("General"), QStringLiteral("2024-03-15"),
                                            QStringLiteral("45.0")}));
    EXPECT_EQ(Filas(De(CapacidadCarga), 1).size(), 1u);

    // For each kind: how many options it offers, the window name it reports under, and the stored
    // type behind its second option.
    const struct {
        Tipo tipo;
        std::size_t opciones;
        const char* ventana;
        const char* tipoUno;
    } miembros[] = {{Mineral, 2, "frmAnalisisMineralSelector", "MineralGanadoCarne"},
                    {HuellaCO2, 5, "frmAnalisisHuellaCO2Selector", "CO2Arboles"},
                    {Nutricional, 2, "frmAnalisisNutricionalSelector", "BromatologicoCarnePastoreo"},
                    {CapacidadCarga, 2, "frmAnalisisCapacidadCargaSelector", "AforoCargaCarne"}};
    // Every kind's listing runs over its real columns: a failed read would
    // reach the error handler, silent or not.
    QStringList informes;
    // The lambda holds a reference to the local list, so the observer has to be removed before the
    // test returns.
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    for (const auto& m : miembros) {
        EXPECT_EQ(De(m.tipo).opciones.size(), m.opciones);
        EXPECT_EQ(De(m.tipo).ventana, QLatin1String(m.ventana));
        EXPECT_EQ(De(m.tipo).opciones[1].tipo, QLatin1String(m.tipoUno));
        // Only AnalisisAforo was given rows, so the other three kinds must list nothing under
        // every option. CapacidadCarga is let through because its rows were checked above.
        for (int o = 0; o < static_cast<int>(m.opciones); ++o)
            EXPECT_TRUE(Filas(De(m.tipo), o).empty() || m.tipo == CapacidadCarga);
    }
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, QStringList());
    EXPECT_EQ(De(Mineral).opciones[1].titulo, QStringLiteral("Análisis Nutricional Ovino Carne"));
    // The nutritional window offers the two grazing rations alone.
    EXPECT_EQ(De(Nutricional).opciones[0].titulo, QStringLiteral("Análisis Nutricional Leche Cabras Pastoreo"));
    EXPECT_EQ(De(Nutricional).opciones[1].titulo, QStringLiteral("Análisis Nutricional Carne Ovinos Pastoreo"));
}

// A failed listing goes to the handler under its loader: the mineral
// window's two kinds each under its own name.
TEST_F(Selectores, UnaLecturaFallidaSeRegistraConSuCargador)
{
    // With the tables renamed, the queries fail in the database itself. The listing must then come
    // back empty and leave one report per call.
    sql(QStringLiteral("ALTER TABLE AnalisisMineral RENAME TO AnalisisMineralAparte"));
    sql(QStringLiteral("ALTER TABLE AnalisisAforo RENAME TO AnalisisAforoAparte"));
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
    EXPECT_TRUE(Filas(De(Mineral), 0).empty());
    EXPECT_TRUE(Filas(De(Mineral), 1).empty());
    EXPECT_TRUE(Filas(De(CapacidadCarga), 1).empty());
    ControlErrores::setObservador(nullptr);
    sql(QStringLiteral("ALTER TABLE AnalisisMineralAparte RENAME TO AnalisisMineral"));
    sql(QStringLiteral("ALTER TABLE AnalisisAforoAparte RENAME TO AnalisisAforo"));
    EXPECT_EQ(informes, (QStringList{QStringLiteral("frmAnalisisMineralSelector.CargarAnalisisLeche"),
                                     QStringLiteral("frmAnalisisMineralSelector.CargarAnalisisCarne"),
                                     QStringLiteral("frmAnalisisCapacidadCargaSelector.CargarAnalisis")}));
    // The windows number no steps: the log keeps step 0.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(DISTINCT Paso) FROM RegistroErrores")).toString(),
              QStringLiteral("0"));
}

// The controls at their designed places, in twips; the CO2 window's five
// options push everything below them down.
TEST_F(Selectores, CadaVentanaTieneSusLugares)
{
    // Each of the four measures is converted on its own, so width and height are not derived from
    // rounded edges. At 96 dpi a pixel is 15 twips, and 2280 twips make 152 pixels.
    const auto en = [](int x, int y, int w, int h) {
        return QRect(Twips::toPixels(x), Twips::toPixels(y), Twips::toPixels(w), Twips::toPixels(h));
    };
    frmAnalisisHuellaCO2Selector co2;
    frmAnalisisNutricionalSelector nutricional;
    frmAnalisisMineralSelector mineral;
    const struct {
        QDialog* ventana;
        const char* nombre;
        QRect lugar;
    } lugares[] = {
        {&co2, "optAnalisis4", en(2280, 1680, 3375, 195)},   {&co2, "cmdCancelar", en(4200, 2040, 1095, 375)},
        {&co2, "lvwAnalisis", en(120, 2880, 7575, 3735)},    {&nutricional, "optAnalisis1", en(2280, 840, 3495, 375)},
        {&nutricional, "Label1", en(120, 2040, 7455, 255)},  {&mineral, "optAnalisis0", en(2520, 240, 2895, 375)},
        {&mineral, "cmdAceptar", en(2640, 1560, 1095, 375)}, {&mineral, "cmdCancelar", en(4080, 1560, 1095, 375)},
    };
    for (const auto& l : lugares) {
        // Controls are found by object name, so renaming one in a window fails here before its
        // place is compared.
        const QWidget* w = l.ventana->findChild<QWidget*>(QString::fromLatin1(l.nombre));
        ASSERT_NE(w, nullptr) << l.nombre;
        EXPECT_EQ(w->geometry(), l.lugar) << l.ventana->objectName().toStdString() << " " << l.nombre;
    }
    EXPECT_EQ(co2.size(), QSize(Twips::toPixels(7815), Twips::toPixels(6750)));
}

// No button of a selector answers Enter: a sub-kind picked by keys starts
// nothing until Aceptar is pressed.
TEST_F(Selectores, EnterNoPulsaAceptar)
{
    frmAnalisisMineralSelector ventana;
    int aceptados = 0;
    // Counts over both rounds of the loop, so a single unwanted acceptance from either control
    // shows at the end.
    QObject::connect(&ventana, &frmAnalisisSelector::Aceptar, &ventana, [&] { ++aceptados; });
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    for (const char* nombre : {"optAnalisis0", "lvwAnalisis"}) {
        QWidget* w = ventana.findChild<QWidget*>(QString::fromLatin1(nombre));
        ASSERT_NE(w, nullptr) << nombre;
        w->setFocus();
        // A QDialog passes an unhandled Enter to its default or auto-default button, and rejects
        // itself on Esc. Both keys are tried from an option and from the list, since the focused
        // control sees the key first.
        QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ventana.isVisible()) << nombre;
        // No cancel button either: Esc leaves it open.
        QTest::keyClick(w, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ventana.isVisible()) << nombre;
    }
    EXPECT_EQ(aceptados, 0);
}

TEST_F(Selectores, BorrarPreguntaYSoloConUnSiBorra)
{
    // The row is of option 0's type and exists before the window is built, so the list shows it
    // without an option being picked.
    const qint32 id = aforo("AforoCargaLeche", QDate(2024, 3, 15), 10);
    frmAnalisisCapacidadCargaSelector ventana;
    EXPECT_EQ(ventana.size(), QSize(Twips::toPixels(7830), Twips::toPixels(6255)));
    ventana.show();
    QTreeWidget* lista = ventana.Lista();
    ASSERT_EQ(lista->topLevelItemCount(), 1);

    Dialogos::ScriptedDialogService guion;
    // Declared after guion, so it is destroyed first and the scripted service outlives its
    // installation.
    Dialogos::ServicioInstalado instalado(&guion);
    ventana.EliminarRecordado();  // no row remembered: nothing asked
    EXPECT_TRUE(guion.mensajes().empty());

    const QRect fila = lista->visualItemRect(lista->topLevelItem(0));
    // The click is what makes the window remember the row. The three deletions below all rely on
    // this one click, so a No or a failed delete must not forget it.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila.center());
    guion.encolarRespuesta(Dialogos::vbNo);
    ventana.EliminarRecordado();
    ASSERT_EQ(guion.textosMostrados().size(), 1);
    EXPECT_EQ(guion.textosMostrados().front(),
              QStringLiteral("¿Está seguro que desea eliminar el análisis de capacidad de carga \"%1\"?").arg(id));
    EXPECT_EQ(guion.mensajes().back().icono, 0);  // a plain yes/no box
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisAforo")), 1);

    // The trigger makes the DELETE itself fail after a Yes. A temporary trigger exists only on the
    // connection that created it, so the window has to delete through that same connection.
    sql(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE DELETE ON AnalisisAforo BEGIN SELECT RAISE(ABORT, 'x'); END"));
    guion.limpiar();
    guion.encolarRespuesta(Dialogos::vbYes);
    ventana.EliminarRecordado();
    // The question was shown in this round too, so the error text is searched for among the texts
    // instead of being the only one.
    EXPECT_TRUE(guion.textosMostrados().contains(QStringLiteral("Hubo un error al intentar el análisis de capacidad de carga")));
    EXPECT_EQ(guion.mensajes().back().icono, 0);
    EXPECT_EQ(lista->topLevelItemCount(), 1);
    // Without this the last attempt would be aborted as well.
    sql(QStringLiteral("DROP TRIGGER falla"));

    guion.limpiar();
    guion.encolarRespuesta(Dialogos::vbYes);
    ventana.EliminarRecordado();
    EXPECT_EQ(cuenta(QStringLiteral("AnalisisAforo")), 0);
    EXPECT_EQ(lista->topLevelItemCount(), 0);
}

// A double-click on a row opens its analysis while the window is still
// there, then closes it; outside the rows it does nothing. With no page to
// open it in, the window just closes.
TEST_F(Selectores, DobleClicAbreElAnalisisYLuegoCierra)
{
    const qint32 id = aforo("AforoCargaLeche", QDate(2024, 3, 15), 10);
    Dialogos::ScriptedDialogService guion;
    Dialogos::ServicioInstalado instalado(&guion);
    // AbrirAnalisis returns a reference to the stored callback. It is kept here and restored after
    // the loop, because the callbacks set below refer to variables of a single round.
    const Abridor antes = AbrirAnalisis();
    for (const bool conAbridor : {true, false}) {
        // The QPointer turns null if the window deletes itself on closing, so the later checks
        // never touch a dead object.
        QPointer<frmAnalisisSelector> ventana = new frmAnalisisCapacidadCargaSelector;
        QStringList abiertos;
        // Notes whether the window was still visible at the moment of the call, which is how the
        // order of opening and closing is proved.
        AbrirAnalisis() = conAbridor ? Abridor([&](Tipo tipo, qint32 n) {
            abiertos << QStringLiteral("%1 %2 %3").arg(int(tipo)).arg(n).arg(ventana && ventana->isVisible() ? "abierta" : "cerrada");
        })
                                     : Abridor();
        ventana->show();
        QTreeWidget* lista = ventana->Lista();
        ASSERT_EQ(lista->topLevelItemCount(), 1);
        // Five pixels above the bottom of the viewport, well below the single row at the top.
        const QPoint fuera(5, lista->viewport()->height() - 5);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fuera);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fuera);
        EXPECT_TRUE(ventana->isVisible()) << conAbridor;
        EXPECT_TRUE(abiertos.isEmpty()) << conAbridor;

        const QPoint fila = lista->visualItemRect(lista->topLevelItem(0)).center();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fila);
        // A deleteLater is not carried out by ordinary event processing here, so it is forced. The
        // next check accepts either a deleted or a hidden window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ventana.isNull() || !ventana->isVisible()) << conAbridor;
        // The click and double-click together must open the analysis exactly once, and not at all
        // without a callback.
        EXPECT_EQ(abiertos, conAbridor ? QStringList{QStringLiteral("%1 %2 abierta").arg(int(CapacidadCarga)).arg(id)} : QStringList{});
        EXPECT_TRUE(guion.mensajes().empty()) << guion.textosMostrados().join(u'|').toStdString();
        // Frees a window that only hid itself; if it is already gone the pointer is null and the
        // delete does nothing.
        delete ventana.data();
    }
    AbrirAnalisis() = antes;
}

}  // namespace
