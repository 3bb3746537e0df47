// Walk: the number boxes of the farm window and the multi-event window,
// typed as a farmer types: letters are refused with a box that names the
// box and nothing is written; a decimal comma is read as the decimal mark.

#include "entry/PaseoEntrada.h"

#include "core/Reloj.h"
#include "core/db/Connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace paseoentrada;
using fincaprueba::conexion;

namespace {

QWidget* ventanaAbierta(const QString& nombre)
{
    for (QMdiSubWindow* m : WindowManager::instancia().mdiArea()->subWindowList())
        if (m->widget() && m->widget()->objectName() == nombre)
            return m->widget();
    return nullptr;
}

void escribirEn(QWidget* ventana, const char* caja, const QString& texto)
{
    auto* e = ventana->findChild<QLineEdit*>(QString::fromLatin1(caja));
    ASSERT_NE(e, nullptr) << caja;
    // A box on another page: its page's tab is clicked first.
    for (QTabWidget* hojas : ventana->findChildren<QTabWidget*>())
        for (int i = 0; i < hojas->count(); ++i)
            if (hojas->widget(i)->isAncestorOf(e) && hojas->currentIndex() != i)
                QTest::mouseClick(hojas->tabBar(), Qt::LeftButton, {}, hojas->tabBar()->tabRect(i).center());
    Paseo::asentar();
    Paseo::clic(e);
    e->selectAll();
    Paseo::escribir(texto);
}

QVariant valorGranja(const char* control)
{
    return conexion().scalar(QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = ?"), {QString::fromLatin1(control)});
}

// The farm's measures, "Aplicar" after each: refused with the box's name and
// the stored value kept, or stored as the number read.
TEST(PaseoCajasNumero, MedidasDeLaGranja)
{
    struct Caso {
        const char* caja;
        const char* escrito;
        const char* mensaje;  // null: taken
        const char* guardado;
    };
    const Caso casos[] = {
        {"txtHectareas", "abc", "El valor «abc» de Hectáreas no es un número.", "40"},
        {"txtAltura", "2600 m", "El valor «2600 m» de Altura no es un número.", "2600"},
        {"txtTempMax", "2x8", "El valor «2x8» de Temp. máxima no es un número.", "28"},
        {"txtHectareas", "12,5", nullptr, "12.5"},
        {"txtPrecipitacion", "1.234,5", nullptr, "1234.5"},
    };
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Medidas.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        for (const auto& [control, valor] : {std::pair{"txtHectareas", "40"}, {"txtAltura", "2600"}, {"txtTempMax", "28"},
                                             {"txtPrecipitacion", "900"}}) {
            c->execute(QStringLiteral("DELETE FROM DatosFinca WHERE Control = ?"), {QString::fromLatin1(control)});
            c->execute(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"),
                       {QString::fromLatin1(control), QString::fromLatin1(valor)});
        }
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    p.pulsar(500);
    ASSERT_TRUE(Paseo::esperar([] { return ventanaAbierta(QStringLiteral("frmGranja")) != nullptr; }));
    QWidget* w = ventanaAbierta(QStringLiteral("frmGranja"));
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.caja) + " ← " + k.escrito);
        escribirEn(w, k.caja, QString::fromUtf8(k.escrito));
        if (k.mensaje)
            p.responder(QString::fromUtf8(k.mensaje));
        Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdAplicar")));
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        EXPECT_EQ(valorGranja(k.caja).toString(), QString::fromUtf8(k.guardado));
        if (k.mensaje)  // the refused text is left to mend
            escribirEn(w, k.caja, QString::fromUtf8(k.guardado));
    }
}

// The multi-event window: an exit's value with letters is refused, naming
// "Valor", and the animal stays; a weight typed with a comma is stored.
TEST(PaseoCajasNumero, RegistroMultiple)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("MultipleNumeros.fin"));
    const QDate hoy = Reloj::Hoy();
    conexion().execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, FechaIngresoGranja, "
                                      "Nacimiento) VALUES (1, 'Oveja1', -1, -1, 0, ?, ?)"),
                       {hoy.addYears(-2), hoy.addYears(-2)});
    p.pulsar(521);
    ASSERT_TRUE(Paseo::esperar([] { return ventanaAbierta(QStringLiteral("frmDatosGeneral")) != nullptr; }));
    QWidget* w = ventanaAbierta(QStringLiteral("frmDatosGeneral"));
    const auto elegirAnimal = [w] {
        auto* lista = w->findChild<QComboBox*>(QStringLiteral("cboIdentifica"));
        lista->setFocus();
        Paseo::asentar();
        Paseo::escribir(QStringLiteral("O"));
        Paseo::asentar();
    };

    Paseo::clic(w->findChild<QCheckBox*>(QStringLiteral("chkActivarSalida")));
    elegirAnimal();
    // A sale, whose value the farmer types.
    auto* motivo = w->findChild<QComboBox*>(QStringLiteral("cboMotivo"));
    ASSERT_GE(motivo->findText(QStringLiteral("Venta"), Qt::MatchStartsWith), 0);
    motivo->setFocus();
    Paseo::escribir(QStringLiteral("V"));
    Paseo::asentar();
    ASSERT_TRUE(motivo->currentText().startsWith(QStringLiteral("Venta")));
    escribirEn(w, "txtValorSalida", QStringLiteral("abc"));
    p.responder(QStringLiteral("El valor «abc» de Valor no es un número."));
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM SalidaAnimales")).toInt(), 0);
    EXPECT_TRUE(conexion().scalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = 1")).toBool());

    // The exit set aside, the weight typed with a decimal comma.
    Paseo::clic(w->findChild<QCheckBox*>(QStringLiteral("chkActivarSalida")));
    // The weighing box opens the scale: without its port set, it is asked for.
    p.responder(QStringLiteral("Es necesario que defina el puerto asociado a la bascula."));
    Paseo::clic(w->findChild<QCheckBox*>(QStringLiteral("chkActivarControlPeso")));
    ASSERT_TRUE(p.esperarRespuestas());
    escribirEn(w, "txtKgs", QStringLiteral("45,5"));
    Paseo::clicBoton(QStringLiteral("Grabar"), w);
    Paseo::asentar();
    EXPECT_DOUBLE_EQ(conexion().scalar(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = 1")).toDouble(), 45.5);
}

}  // namespace
