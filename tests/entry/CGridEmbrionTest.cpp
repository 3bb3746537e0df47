// The embryo ledger tabs through the entry window and its real grid, with
// embryos kept in the supplies ledger ("EmbrionesEnKardex" "SI").
#include "ComportamientosPrueba.h"

#include "entry/CGridEmbrionEntrada.h"
#include "entry/CGridEmbrionInventario.h"
#include "entry/CGridEmbrionSalida.h"

#include "core/ControlErrores.h"
#include "support/LecturaRechazada.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <sqlite3.h>

using comportamientos::Ventana;
using I = CGridEmbrionInventario;
using E = CGridEmbrionEntrada;
using S = CGridEmbrionSalida;

namespace {

class LibroEmbriones : public ::testing::Test, public Ventana {
protected:
    void SetUp() override
    {
        ajuste(QStringLiteral("EmbrionesEnKardex"), QStringLiteral("SI"));
        ejecutar(QStringLiteral("INSERT INTO Proveedores (Nombre) VALUES ('Genética Sur')"));
    }
    void abrirTab(const QString& clave, int numero)
    {
        abrir(clave, numero);
        ventana->setFechaInicial(QDate(2024, 1, 1));
        QString sql;
        ventana->oGrid->AlistarRejilla(sql);
    }
    // A count or an entry of `nombre` typed as a farmer would.
    bool embrion(int fila, const QString& fecha, const QString& nombre, const QString& valor)
    {
        return escribir(fila, 0, fecha) && escribir(fila, 1, nombre) && elegirTexto(fila, 2, QStringLiteral("Trueno"))
               && elegirTexto(fila, 3, QStringLiteral("Canela")) && elegirTexto(fila, 4, QStringLiteral("Genética Sur"))
               && escribir(fila, 5, valor);
    }
    bool salida(int fila, const QString& fecha, const QString& nombre)
    {
        return escribir(fila, S::kFecha, fecha) && elegirTexto(fila, S::kEmbrion, nombre)
               && elegirValor(fila, S::kMotivo, 9) && elegirValor(fila, S::kCuenta, 2);
    }
    qlonglong tumbas(const char* tabla)
    {
        return cuenta(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE NombreTabla = ?"), {QString::fromLatin1(tabla)});
    }
};

// A supply exit the ledger refuses (no stock left of the embryo's item)
// shows its message; the embryo exit is saved all the same, with no link.
TEST_F(LibroEmbriones, UnaSalidaQueElKardexRechazaGuardaLaSalidaDelEmbrionSinEnlace)
{
    abrirTab(QStringLiteral("EmbrionInventario"), 2);
    ASSERT_TRUE(embrion(0, QStringLiteral("01/03/2024"), QStringLiteral("E1"), QStringLiteral("500"))) << vistos().toStdString();
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    ajuste(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    ejecutar(QStringLiteral("UPDATE InventarioKardex SET Cantidad = 0"));

    abrirTab(QStringLiteral("EmbrionSalida"), 4);
    ASSERT_TRUE(salida(0, QStringLiteral("02/03/2024"), QStringLiteral("E1")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM EmbrionKardexSalida WHERE IFNULL(IDKardexSalida, 0) = 0")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex")), 0);
    EXPECT_TRUE(vistos().contains(QStringLiteral("No puede sacar 1 unidad(es) de Embrion_E1"))) << vistos().toStdString();
}

TEST_F(LibroEmbriones, InventarioSalidaYBorradosEnOrden)
{
    abrirTab(QStringLiteral("EmbrionInventario"), 2);
    EXPECT_EQ(ventana->FechaFinal(), QDate(2025, 3, 1));
    ASSERT_TRUE(embrion(0, QStringLiteral("01/03/2024"), QStringLiteral("E1"), QStringLiteral("500"))) << vistos().toStdString();
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Embrion WHERE Nombre = 'E1' AND IDPadre = 4 AND IDMadre = 1")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM EmbrionKardexInventario WHERE Valor = 500")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM InventarioKardex k JOIN ListaElementos l ON l.IDElemento = k.IDElemento"
                                    " WHERE l.Descripcion = 'Embrion_E1' AND k.Cantidad = 1 AND k.Valor = 500")),
              1);
    EXPECT_GT(g().cellValue(0, I::kIDKardex).toLongLong(), 0);

    abrirTab(QStringLiteral("EmbrionSalida"), 4);
    ASSERT_TRUE(salida(0, QStringLiteral("01/03/2024"), QStringLiteral("E1")));
    EXPECT_FALSE(g().Update());
    EXPECT_TRUE(ultimo().contains(QStringLiteral("El embrión no se encuentra disponible en la fecha 2024-03-01")))
        << ultimo().toStdString();
    ASSERT_TRUE(escribir(0, S::kFecha, QStringLiteral("02/03/2024")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Valor FROM EmbrionKardexSalida")).toDouble(), 500);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex WHERE Cantidad = 1 AND IDMotivoSalidaKardex = 9")), 1);
    // Edited and committed again, the stored row is its embryo's exit: the
    // same used-embryo refusal, nothing rewritten.
    ASSERT_TRUE(g().moveTo(0, S::kMotivo));
    ASSERT_TRUE(elegirValor(0, S::kMotivo, 4));
    EXPECT_FALSE(g().Update());
    EXPECT_TRUE(ultimo().contains(QStringLiteral("El embrión ya fue usado en una transferencia de embriones el 2024-03-02.")))
        << ultimo().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex WHERE IDMotivoSalidaKardex = 4")), 0);
    g().cancelEdit();

    ASSERT_TRUE(salida(1, QStringLiteral("03/03/2024"), QStringLiteral("E1")));
    EXPECT_FALSE(g().Update());
    EXPECT_TRUE(ultimo().contains(QStringLiteral("El embrión ya fue usado en una transferencia de embriones el 2024-03-02.")))
        << ultimo().toStdString();
    g().cancelEdit();
    g().cancelEdit();

    // The count cannot go while the exit stands.
    abrirTab(QStringLiteral("EmbrionInventario"), 2);
    ASSERT_EQ(g().ApproxCount(), 1);
    EXPECT_FALSE(g().deleteRow(0));
    EXPECT_TRUE(ultimo().endsWith(QStringLiteral("Elimine primero la salida para poder eliminar este inventario.")));

    abrirTab(QStringLiteral("EmbrionSalida"), 4);
    ASSERT_EQ(g().ApproxCount(), 1);
    dialogos.encolarRespuesta(Dialogos::vbYes);  // the exit and its transfer
    dialogos.encolarRespuesta(Dialogos::vbYes);  // no transfer to remove: the exit anyway
    ASSERT_TRUE(g().deleteRow(0)) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM EmbrionKardexSalida")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex")), 0);
    EXPECT_EQ(tumbas("EmbrionKardexSalida"), 1);
    EXPECT_EQ(tumbas("SalidasKardex"), 1);

    abrirTab(QStringLiteral("EmbrionInventario"), 2);
    ASSERT_TRUE(g().deleteRow(0)) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM EmbrionKardexInventario")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM InventarioKardex")), 0);
    EXPECT_EQ(tumbas("EmbrionKardexInventario"), 1);
    // Its removal was asked while the count still named it: the embryo and
    // its supply item stay.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Embrion WHERE Nombre = 'E1'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM ListaElementos WHERE Descripcion = 'Embrion_E1'")), 1);
}

// The rows of `tabla` deleted refused once, the way the engine refuses them.
class BorradoDeFilasRechazado : public fincaprueba::LecturaRechazada {
public:
    BorradoDeFilasRechazado(db::Connection& c, QString tabla)
        : LecturaRechazada(c, std::move(tabla), {}, SQLITE_DELETE)
    {
    }
};

// The supply exit that goes with a deleted embryo exit fails once: retried,
// that deletion alone runs again; the question about the exit and its
// transfer is not asked a second time.
TEST_F(LibroEmbriones, UnaSalidaDeKardexQueSeReintentaNoVuelveAPreguntar)
{
    abrirTab(QStringLiteral("EmbrionInventario"), 2);
    ASSERT_TRUE(embrion(0, QStringLiteral("01/03/2024"), QStringLiteral("E1"), QStringLiteral("500"))) << vistos().toStdString();
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    abrirTab(QStringLiteral("EmbrionSalida"), 4);
    ASSERT_TRUE(salida(0, QStringLiteral("02/03/2024"), QStringLiteral("E1")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    abrirTab(QStringLiteral("EmbrionSalida"), 4);
    ASSERT_EQ(g().ApproxCount(), 1);
    dialogos.limpiar();
    BorradoDeFilasRechazado refusado(fincaprueba::conexion(), QStringLiteral("SalidasKardex"));
    dialogos.encolarRespuesta(Dialogos::vbYes);     // the exit and its transfer
    dialogos.encolarRespuesta(Dialogos::vbIgnore);  // the supply exit's own trap
    dialogos.encolarRespuesta(Dialogos::vbRetry);   // the deletion's
    ASSERT_TRUE(g().deleteRow(0)) << vistos().toStdString();
    EXPECT_EQ(dialogos.textosMostrados().filter(QStringLiteral("¿Está seguro que desea eliminar la salida del embrión")).size(), 1)
        << vistos().toStdString();
    EXPECT_EQ(dialogos.textosMostrados().size(), 3) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM EmbrionKardexSalida")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex")), 0);
    EXPECT_EQ(tumbas("SalidasKardex"), 1);
}

// A mirror the supplies ledger refuses shows its message; the embryo and
// its count are saved all the same, without a link, the identification as
// typed.
TEST_F(LibroEmbriones, UnEspejoRechazadoGuardaElEmbrionSinEnlace)
{
    // A later supplies count closes March 2024 in the supplies ledger.
    ejecutar(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Heno')"));
    ejecutar(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor)"
                            " SELECT IDElemento, '2024-05-01', 3, 30 FROM ListaElementos WHERE Descripcion = 'Heno'"));
    abrirTab(QStringLiteral("EmbrionInventario"), 2);
    ASSERT_TRUE(embrion(0, QStringLiteral("01/03/2024"), QStringLiteral("E1 "), QStringLiteral("500")));
    EXPECT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_TRUE(vistos().contains(QStringLiteral("ya fue cerrada"))) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Embrion WHERE Nombre = 'E1 '")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM EmbrionKardexInventario WHERE IFNULL(IDKardexInventario, 0) = 0")), 1);
}

TEST_F(LibroEmbriones, EntradaConProveedorEscritoYMotivo)
{
    abrirTab(QStringLiteral("EmbrionEntrada"), 3);
    ASSERT_TRUE(escribir(0, E::kFecha, QStringLiteral("05/03/2024")));
    ASSERT_TRUE(escribir(0, E::kNombre, QStringLiteral("E7")));
    ASSERT_TRUE(elegirTexto(0, E::kPadre, QStringLiteral("Trueno")));
    ASSERT_TRUE(elegirTexto(0, E::kMadre, QStringLiteral("Aurora")));
    // A supplier the list holds, typed: asked all the same; Yes keeps the
    // one stored (no second supplier of that name).
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(escribir(0, E::kProveedor, QStringLiteral("Genética Sur")));
    EXPECT_EQ(ultimo(), QStringLiteral("El registro no existe. Desea crearlo?."));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Proveedores")), 1);
    ASSERT_TRUE(escribir(0, E::kValor, QStringLiteral("300")));
    EXPECT_FALSE(g().Update());
    EXPECT_TRUE(ultimo().contains(QStringLiteral("Debe ingresar un motivo de compra."))) << ultimo().toStdString();
    ejecutar(QStringLiteral("INSERT INTO ListaMotivosCompraKardex (Descripcion) VALUES ('Compra')"));
    g().Columns()[E::kMotivo].ValueItems().Add(
        uno(QStringLiteral("SELECT IDListaMotivosCompraKardex FROM ListaMotivosCompraKardex")), QStringLiteral("Compra"));
    ASSERT_TRUE(elegirTexto(0, E::kMotivo, QStringLiteral("Compra")));
    // A new supplier is stored as typed, its blanks too.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(escribir(0, E::kProveedor, QStringLiteral("Embriones Norte ")));
    EXPECT_EQ(ultimo(), QStringLiteral("El registro no existe. Desea crearlo?."));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Proveedores")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Embrion e JOIN Proveedores p ON p.IDProveedores = e.IDProveedor"
                                    " WHERE e.Nombre = 'E7' AND p.Nombre = 'Embriones Norte '")),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM EntradasKardex WHERE Cantidad = 1")), 1);
    EXPECT_GT(g().cellValue(0, E::kIDKardex).toLongLong(), 0);
}

// Blanks, a tab or a no-break space are a typed name like any other: asked
// and stored as typed. An emptied cell stays no supplier, without the question.
TEST_F(LibroEmbriones, UnProveedorDeBlancosTabuladorOEspacioDuroSePreguntaYSeGuardaComoSeEscribio)
{
    abrirTab(QStringLiteral("EmbrionEntrada"), 3);
    ASSERT_TRUE(escribir(0, E::kFecha, QStringLiteral("05/03/2024")));
    ASSERT_TRUE(escribir(0, E::kNombre, QStringLiteral("E8")));
    for (const char* t : {"  ", "\t", "\u00A0"}) {
        const QString nombre = QString::fromUtf8(t);
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbYes);
        ASSERT_TRUE(escribir(0, E::kProveedor, nombre)) << vistos().toStdString();
        EXPECT_EQ(vistos(), QStringLiteral("El registro no existe. Desea crearlo?."));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Proveedores WHERE Nombre = ?"), {nombre}), 1);
    }
    dialogos.limpiar();
    EXPECT_FALSE(escribir(0, E::kProveedor, QString()));
    EXPECT_FALSE(vistos().contains(QStringLiteral("El registro no existe"))) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Proveedores")), 4);
}

// An embryo named by blanks, a tab or a no-break space has a name: changing
// it asks, as for any other.
TEST_F(LibroEmbriones, CambiarUnNombreDeBlancosOTabuladorPregunta)
{
    for (const char* t : {"  ", "\t", "\u00A0"}) {
        const QString nombre = QString::fromUtf8(t);
        SCOPED_TRACE(QStringLiteral("U+%1").arg(nombre.at(0).unicode(), 4, 16, QLatin1Char('0')).toStdString());
        ejecutar(QStringLiteral("DELETE FROM EmbrionKardexInventario"));
        ejecutar(QStringLiteral("DELETE FROM Embrion"));
        abrirTab(QStringLiteral("EmbrionInventario"), 2);
        ASSERT_TRUE(embrion(0, QStringLiteral("01/03/2024"), nombre, QStringLiteral("500"))) << vistos().toStdString();
        ASSERT_TRUE(g().Update()) << vistos().toStdString();
        dialogos.limpiar();
        dialogos.encolarRespuesta(Dialogos::vbNo);
        EXPECT_FALSE(escribir(0, I::kNombre, QStringLiteral("E1-b")));
        EXPECT_EQ(vistos(), QStringLiteral("Desea cambiar el nombre del embrión?."));
        EXPECT_EQ(g().cellText(0, I::kNombre), nombre);
        g().cancelEdit();
    }
}

TEST_F(LibroEmbriones, ElNombreSeCambiaConLaFilaYUnNombreExistentePuedeSerElMismoEmbrion)
{
    abrirTab(QStringLiteral("EmbrionInventario"), 2);
    ASSERT_TRUE(embrion(0, QStringLiteral("01/03/2024"), QStringLiteral("E1"), QStringLiteral("500")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();

    // A rename is asked; No keeps the name, Yes writes it with the row.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(escribir(0, I::kNombre, QStringLiteral("E1-b")));
    EXPECT_EQ(ultimo(), QStringLiteral("Desea cambiar el nombre del embrión?."));
    EXPECT_EQ(g().cellText(0, I::kNombre), QStringLiteral("E1"));
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(escribir(0, I::kNombre, QStringLiteral("E1-b")));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Embrion WHERE Nombre = 'E1'")), 1);  // not yet
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Embrion WHERE Nombre = 'E1-b'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Embrion")), 1);

    // A new count naming a stored embryo: Yes links the row to it.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(escribir(1, I::kFecha, QStringLiteral("05/03/2024")));
    ASSERT_TRUE(escribir(1, I::kNombre, QStringLiteral("e1-B")));
    EXPECT_TRUE(ultimo().startsWith(QStringLiteral("El embrión con nombre E1-b ya existe."))) << ultimo().toStdString();
    EXPECT_EQ(g().cellValue(1, I::kIDEmbrion).toLongLong(), uno(QStringLiteral("SELECT IDEmbrion FROM Embrion")).toLongLong());
    g().cancelEdit();
    g().cancelEdit();

    // The identification is looked up as typed: a trailing blank is another
    // embryo, asked nothing, and the stored one keeps its name.
    abrirTab(QStringLiteral("EmbrionInventario"), 2);
    dialogos.limpiar();
    ASSERT_TRUE(embrion(1, QStringLiteral("06/03/2024"), QStringLiteral("E1-b "), QStringLiteral("200"))) << vistos().toStdString();
    EXPECT_FALSE(vistos().contains(QStringLiteral("ya existe"))) << vistos().toStdString();
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Embrion WHERE Nombre = 'E1-b'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM Embrion WHERE Nombre = 'E1-b '")), 1);
}

TEST_F(LibroEmbriones, UnaRejillaQueNoAbreSeInformaConElNombreDeSuPreparacion)
{
    // Each tab reports a query that cannot open under the name its own
    // preparation bears, so the error log points at the right place.
    const struct {
        const char* clave;
        int numero;
        const char* tabla;
        QString informe;
    } casos[] = {
        {"EmbrionEntrada", 3, "EmbrionKardexEntrada", QStringLiteral("CGridEmbrionEntrada.IGrid_AlistarRejilla")},
        {"EmbrionSalida", 4, "EmbrionKardexSalida", QStringLiteral("CGridEmbrionSalida.AlistarRejilla")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.clave);
        const QString tabla = QString::fromLatin1(caso.tabla);
        ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO %1Aparte").arg(tabla));
        QStringList informes;
        ControlErrores::setObservador(
            [&](long, const QString& proc, const QString& modulo) { informes << modulo + "." + proc; });
        abrirTab(QString::fromLatin1(caso.clave), caso.numero);
        ControlErrores::setObservador(nullptr);
        ejecutar(QStringLiteral("ALTER TABLE %1Aparte RENAME TO %1").arg(tabla));
        ASSERT_FALSE(informes.isEmpty());
        for (const QString& informe : informes)
            EXPECT_EQ(informe, caso.informe);
    }
}

}  // namespace

// The value cell emptied with the keys, as a farmer clears it: the cell
// takes it and the row check says the value is missing; a 0 is refused in
// the cell. Stock counts and entries alike.
TEST_F(LibroEmbriones, UnValorBorradoLoDiceLaRevisionDeLaFila)
{
    const struct {
        const char* tab;
        int comportamiento;
        const char* texto;  // what is left in the value cell
        bool avisoCelda;
    } casos[] = {
        {"EmbrionInventario", 2, "", false},
        {"EmbrionEntrada", 3, "", false},
        {"EmbrionInventario", 2, "0", true},
        {"EmbrionEntrada", 3, "0", true},
        // Only an empty cell is left to the row check: blanks, a tab or a
        // no-break space are a text, and no amount.
        {"EmbrionInventario", 2, "  ", true},
        {"EmbrionInventario", 2, "\t", true},
        {"EmbrionEntrada", 3, "\u00A0", true},
    };
    ventana->show();
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tab) + " '" + c.texto + "'");
        dialogos.limpiar();
        abrirTab(QString::fromLatin1(c.tab), c.comportamiento);
        if (c.avisoCelda) {
            EXPECT_FALSE(embrion(0, QStringLiteral("01/03/2024"), QStringLiteral("E9"), QString::fromUtf8(c.texto)));
            EXPECT_TRUE(vistos().contains(QStringLiteral("El valor debe ser una cantidad mayor a cero"))) << vistos().toStdString();
            g().cancelEdit();
            g().cancelEdit();
            continue;
        }
        ASSERT_TRUE(embrion(0, QStringLiteral("01/03/2024"), QStringLiteral("E9"), QStringLiteral("500"))) << vistos().toStdString();
        // Onto the value cell with the mouse; a second click opens its editor.
        const QModelIndex celda = g().model()->index(0, 5);
        QWidget* vista = g().viewport();
        const QPoint punto = g().visualRect(celda).center();
        QTest::mouseClick(vista, Qt::LeftButton, {}, punto);
        QTest::mouseClick(vista, Qt::LeftButton, {}, punto);
        auto* editor = qobject_cast<QLineEdit*>(g().indexWidget(celda));
        ASSERT_NE(editor, nullptr) << g().Row() << "," << g().Col();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_FALSE(vistos().contains(QStringLiteral("El valor debe ser una cantidad mayor a cero"))) << vistos().toStdString();
        EXPECT_TRUE(g().isCellEmpty(0, 5));
        EXPECT_FALSE(g().Update());
        EXPECT_TRUE(vistos().contains(QStringLiteral("Debe ingresar el valor del embrión."))) << vistos().toStdString();
    }
    ventana->hide();
}
