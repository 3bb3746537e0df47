// The sire reports' parameters dialog: its checks, in order and together,
// and what an accepted entry writes into the report parameters.
#include "support/FincaPrueba.h"

#include "animals/FrmReproductor.h"
#include "animals/ParametrosReproductor.h"
#include "core/ParametrosInforme.h"
#include "core/ui/FechaMesCorto.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using fincaprueba::FincaAnimales;
using namespace ParametrosReproductor;

namespace {

// The dialog test compares default dates with this day without passing it in, so it must equal the
// day the dialog takes as today. Counting back 365 days gives 2 March 2023, since 29 February 2024
// lies in between.
const QDate kHoy(2024, 3, 1);
// Each of these messages ends in a line break, so the text expected for several failures is their
// plain concatenation, in the order the checks run.
const QString kFechas = QStringLiteral("- Las fechas no pueden ser superiores a la fecha actual\r\n");
const QString kInicial = QStringLiteral("- Las fechas inicial no puede ser superior a la de proyección\r\n");
const QString kRaza = QStringLiteral("- Debe seleccionar una raza principal\r\n");
const QString kIntervalos = QStringLiteral("- Debe ingresar un valor numérico no mayor a 11 en Nº de Intervalos\r\n");

}  // namespace

TEST(ParametrosReproductorTest, ChequeosEnOrden)
{
    struct Caso {
        QDate inicial, proyeccion;
        bool raza;
        // Held as the raw text typed, so a row can carry an empty string or letters as well as
        // numbers.
        const char* intervalos;
        QString errores;
    } casos[] = {
        {kHoy.addDays(-365), kHoy, true, "11", {}},
        {kHoy, kHoy, true, "4", {}},
        {kHoy.addDays(-1), kHoy.addDays(1), true, "4", kFechas},
        {kHoy, kHoy.addDays(-1), true, "4", kInicial},
        {kHoy.addDays(-1), kHoy, false, "4", kRaza},
        {kHoy.addDays(-1), kHoy, true, "12", kIntervalos},
        {kHoy.addDays(-1), kHoy, true, "", kIntervalos},
        {kHoy.addDays(-1), kHoy, true, "abc", kIntervalos},
        // Any number up to 11 passes: 0, a negative one and a fraction too.
        {kHoy.addDays(-1), kHoy, true, "0", {}},
        {kHoy.addDays(-1), kHoy, true, "-3", {}},
        {kHoy.addDays(-1), kHoy, true, "2.5", {}},
        {kHoy.addDays(-1), kHoy, true, "10,6", {}},
        {kHoy.addDays(-1), kHoy, true, "11.2", kIntervalos},
        {kHoy.addDays(-1), kHoy, true, "0.4", {}},
        {kHoy.addDays(2), kHoy.addDays(1), false, "abc", kFechas + kInicial + kRaza + kIntervalos},
    };
    for (const Caso& c : casos) {
        // Breed number 3 is passed in the rows without a breed too: the flag beside it, not the
        // number, brings the breed error.
        const Validacion v = Validar({c.inicial, c.proyeccion, c.raza, 3, QString::fromLatin1(c.intervalos)}, kHoy);
        EXPECT_EQ(v.errores, c.errores) << c.intervalos;
        // The request to reset the interval field goes with that field's own error and no other;
        // after such an error the dialog shows "11" in the box.
        EXPECT_EQ(v.reiniciarIntervalos, c.errores.contains(kIntervalos));
    }
    EXPECT_EQ(CondicionRaza(7), QStringLiteral("(RazaAnimales.IDRaza1 = 7 OR RazaAnimales.IDRaza2 = 7 OR "
                                               "RazaAnimales.IDRaza3 = 7 OR RazaAnimales.IDRaza4 = 7)"));
}

TEST(FechaMesCortoTest, MesesDelPrograma)
{
    EXPECT_EQ(FechaMesCorto::Texto(QDate(2024, 9, 5)), QStringLiteral("05/sep/2024"));
    EXPECT_EQ(FechaMesCorto::Leer(QStringLiteral("05/sep/2024")), QDate(2024, 9, 5));
    // Reading accepts more than writing produces: a one-digit day, a capital letter and a longer
    // abbreviation with a full stop still give September.
    EXPECT_EQ(FechaMesCorto::Leer(QStringLiteral("5/Sept./2024")), QDate(2024, 9, 5));
    EXPECT_EQ(FechaMesCorto::Leer(QStringLiteral("31/dic/2023")), QDate(2023, 12, 31));
    EXPECT_FALSE(FechaMesCorto::Leer(QStringLiteral("31/xyz/2023")).isValid());
    FechaMesCorto f;
    f.setDate(QDate(2024, 9, 5));
    EXPECT_EQ(f.text(), QStringLiteral("05/sep/2024"));
}

namespace {
// Derived with nothing added, so these tests get a suite name of their own and keep the shared
// setup.
class FrmReproductorTest : public FincaAnimales {};
}  // namespace

TEST_F(FrmReproductorTest, AceptarEscribeYCancelarDejaLoAnterior)
{
    // The two breeds must be stored before the dialog is built, because its constructor fills the
    // list.
    ejecutar(QStringLiteral("DELETE FROM Razas"));
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (3, 'Merino'), (5, 'Suffolk')"));
    // These parameters outlive a dialog. Without the reset, VerFiltro could still be true from an
    // earlier acceptance and the check after the refused click would prove nothing.
    ParametrosInforme::actual() = ParametrosInforme();

    FrmReproductor d;
    EXPECT_EQ(d.DPInicial->date(), kHoy.addDays(-365));
    EXPECT_EQ(d.DPProyeccion->text(), QStringLiteral("01/mar/2024"));
    EXPECT_EQ(d.cboRazaPrincipal->currentIndex(), -1);
    EXPECT_EQ(d.txtNumCol->text(), QStringLiteral("4"));

    // No breed and "abc": one box with both lines; the box shows "11".
    d.txtNumCol->setText(QStringLiteral("abc"));
    QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
    ASSERT_EQ(m_dialogos.mensajes().size(), 1u);
    EXPECT_EQ(m_dialogos.mensajes()[0].texto, QStringLiteral("Errores en los siguientes campos:\r\n") + kRaza + kIntervalos);
    EXPECT_EQ(m_dialogos.mensajes()[0].titulo, QStringLiteral("Error en Datos"));
    EXPECT_EQ(d.txtNumCol->text(), QStringLiteral("11"));
    EXPECT_FALSE(d.bResponse);
    EXPECT_FALSE(ParametrosInforme::actual().VerFiltro);

    // Suffolk has number 5 in a list of two, so the 5 expected below cannot be a list position
    // taken for the breed's number.
    d.cboRazaPrincipal->setCurrentIndex(d.cboRazaPrincipal->findText(QStringLiteral("Suffolk")));
    d.txtNumCol->setText(QStringLiteral("6"));
    QTest::mouseClick(d.cmdAceptar, Qt::LeftButton);
    EXPECT_TRUE(d.bResponse);
    const ParametrosInforme p = ParametrosInforme::actual();
    EXPECT_EQ(p.NumeroPeriodos, 6);
    EXPECT_EQ(p.Periodicidad, 1);
    EXPECT_EQ(p.UnidadPeriodo, QStringLiteral("m"));
    EXPECT_EQ(p.IDRazaPrincipal, 5);
    EXPECT_EQ(p.CondicionRazaPrincipal, CondicionRaza(5));
    EXPECT_EQ(p.FechaFinalInforme, kHoy);
    EXPECT_EQ(p.FechaInicialInforme, kHoy.addDays(-365));
    EXPECT_TRUE(p.VerFiltro);

    // A fraction is rounded, halves to the even number.
    for (const auto& [tecleado, periodos] : {std::pair{"2.5", 2}, {"3.5", 4}, {"10,6", 11}, {"0.4", 0}, {"-3", -3}}) {
        ParametrosInforme q;
        // Guardar is called without Validar, to look at the conversion alone. A comma counts as
        // the decimal sign, so "10,6" becomes 11.
        Guardar({kHoy.addDays(-1), kHoy, true, 5, QString::fromLatin1(tecleado)}, q);
        EXPECT_EQ(q.NumeroPeriodos, periodos) << tecleado;
    }
    // Below the 16-bit range the conversion overflows; nothing is written.
    {
        ParametrosInforme q;
        // -40000 is under the upper limit of 11 but also under -32768. Both fields compared
        // afterwards still hold their defaults, so the conversion fails before either is written.
        EXPECT_THROW(Guardar({kHoy.addDays(-1), kHoy, true, 5, QStringLiteral("-40000")}, q), db::Error);
        EXPECT_EQ(q.NumeroPeriodos, ParametrosInforme().NumeroPeriodos);
        EXPECT_EQ(q.IDRazaPrincipal, ParametrosInforme().IDRazaPrincipal);
    }

    // Cancel in a second run leaves the accepted parameters.
    FrmReproductor otra;
    // Differs from the accepted 6, so a write on cancelling would show in the last check.
    otra.txtNumCol->setText(QStringLiteral("2"));
    QTest::keyClick(&otra, Qt::Key_Escape);
    EXPECT_FALSE(otra.bResponse);
    EXPECT_EQ(ParametrosInforme::actual().NumeroPeriodos, 6);
}

// A breed list that cannot be read goes to the central handler; the list
// stays empty and the dialog refuses to go on without a breed.
TEST_F(FrmReproductorTest, UnaListaDeRazasIlegibleVaAlManejador)
{
    ejecutar(QStringLiteral("ALTER TABLE Razas RENAME TO RazasAparte"));
    // Queued before the dialog exists, since the failing read and its question come up inside the
    // constructor.
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    FrmReproductor d;
    EXPECT_EQ(d.cboRazaPrincipal->count(), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento || '/' || Objeto FROM RegistroErrores")).toString(),
              QStringLiteral("cargarCboRazas/FrmReproductor"));
    for (const QString& t : m_dialogos.textosMostrados())
        EXPECT_FALSE(t.startsWith(QStringLiteral("No se pudieron"))) << t.toStdString();
    // The table gets its name back, so the rename does not outlast the test.
    ejecutar(QStringLiteral("ALTER TABLE RazasAparte RENAME TO Razas"));
}
