// The run under the progress window on a real farm file: the window is
// gone, with the pointer given back, when the run ends, whether it
// succeeded or failed.

#include "support/FincaPrueba.h"

#include "core/CDatosFinca.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/frmBarra.h"
#include "multifarm/CorridaMultifinca.h"
#include "multifarm/MultifincaAciento.h"
#include "multifarm/PreparacionMultifinca.h"
#include "multifarm/ProcesoMultifinca.h"
#include "multifarm/TransporteMultifinca.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include <QApplication>
#include <QWidget>

namespace {

class CorridaMultifincaTest : public fincaprueba::FincaTest {
protected:
    CorridaMultifincaTest() : FincaTest({QDateTime(QDate(2024, 5, 10), QTime(9, 0)), {}}) {}

    static bool hayBarraVisible()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<frmBarra*>(w) && w->isVisible())
                return true;
        return false;
    }
};

TEST_F(CorridaMultifincaTest, LaBarraAcompanaLaCorridaYSeCierraAlTerminar)
{
    QWidget principal;
    principal.show();
    QString error;
    ASSERT_TRUE(CorridaMultifinca::Correr(&principal, &error)) << error.toStdString();
    EXPECT_FALSE(hayBarraVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(MultifincaAciento::Leer(*FarmHandles::farmConnection()).empty());

    // A failing run says why, leaves the rows and closes the bar too.
    const auto antes = MultifincaAciento::Leer(*FarmHandles::farmConnection());
    finca->ejecutar("ALTER TABLE ControlLechero RENAME TO ControlAparte");
    EXPECT_FALSE(CorridaMultifinca::Correr(&principal, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("multifinca"))) << error.toStdString();
    EXPECT_FALSE(hayBarraVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(MultifincaAciento::Leer(*FarmHandles::farmConnection()), antes);
}

// A preparation that fails ends the run without a word: no box, nothing for
// the central handler (here the short list cannot be read to bring it up to
// date).
TEST_F(CorridaMultifincaTest, UnaPreparacionFallidaTerminaSinMensaje)
{
    finca->ejecutar("DELETE FROM MultifincaUltimo WHERE rowid > 10");
    TrampaEscuchada trampa;
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*FarmHandles::farmConnection(), QStringLiteral("MultifincaUltimo"));
        EXPECT_FALSE(basMultifinca::ComparacionMultifinca(nullptr, nullptr, nullptr));
        informados = rechazo.informados;
    }
    EXPECT_TRUE(informados.isEmpty()) << informados.join(u'|').toStdString();
    EXPECT_TRUE(trampa.dialogos.textosMostrados().isEmpty())
        << trampa.dialogos.textosMostrados().join(u'|').toStdString();
}

// Only a farm without the comparison's table goes to the central handler,
// when the table cannot be built from the template: under the command's name
// and step 2; a retry builds it and the run goes on to its check (here the
// farm's missing data); leaving ends the run with the table still missing.
TEST_F(CorridaMultifincaTest, UnaTablaQueFaltaYNoSeConstruyeVaAlManejador)
{
    for (const int respuesta : {Dialogos::vbRetry, Dialogos::vbAbort}) {
        finca->ejecutar("DROP TABLE IF EXISTS MultifincaUltimo");
        finca->ejecutar("DELETE FROM RegistroErrores");
        TrampaEscuchada trampa({respuesta});
        QStringList informados;
        {
            fincaprueba::CreacionRechazada rechazo(*FarmHandles::farmConnection(), QStringLiteral("MultifincaUltimo"));
            EXPECT_FALSE(basMultifinca::ComparacionMultifinca(nullptr, nullptr, nullptr));
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmPrincipal.mnuHeMultifinca_Click")}) << respuesta;
        EXPECT_EQ(finca->conexion()->scalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1"))
                      .toInt(),
                  2)
            << respuesta;
        const QStringList textos = trampa.dialogos.textosMostrados();
        EXPECT_EQ(textos.size(), respuesta == Dialogos::vbRetry ? 2 : 1) << textos.join(u'|').toStdString();
        EXPECT_EQ(textos.join(u'|').contains(QStringLiteral("Para proseguir con el análisis multifinca")),
                  respuesta == Dialogos::vbRetry)
            << textos.join(u'|').toStdString();
        EXPECT_EQ(FarmHandles::farmConnection()->hasTable(QStringLiteral("MultifincaUltimo")),
                  respuesta == Dialogos::vbRetry);
        EXPECT_TRUE(trampa.dialogos.colasVacias()) << respuesta;
    }
}

// A farm ready for the comparison whose server does not answer, here
// because no address is set: the no-connection question comes first, No ends
// the run with nothing sent, Yes goes on to the upload, which names what is
// missing.
TEST_F(CorridaMultifincaTest, SinRespuestaDelServidorPreguntaSiSigue)
{
    for (const char* c : {"cboDepto", "cboMpio", "txtHectareas", "cboExplotacion", "txtAltura", "txtTempMax",
                          "txtTempMin", "cboPais", "txtAliasFinca", "txtLatitud", "txtLongitud", "txtCodigoWeb"}) {
        finca->ejecutar("DELETE FROM DatosFinca WHERE Control = ?", {QString::fromLatin1(c)});
        finca->ejecutar("INSERT INTO DatosFinca (Control, Valor) VALUES (?, '1')", {QString::fromLatin1(c)});
    }
    CDatosFinca::LiberarInstancia();
    const QString pregunta = PreparacionMultifinca::PreguntaSinConexion();
    for (const int respuesta : {Dialogos::vbNo, Dialogos::vbYes}) {
        TrampaEscuchada trampa({respuesta});
        EXPECT_FALSE(basMultifinca::ComparacionMultifinca(nullptr, nullptr, nullptr));
        const QStringList esperados = respuesta == Dialogos::vbNo
                                          ? QStringList{pregunta}
                                          : QStringList{pregunta, MensajesMultifinca::SinDireccion()};
        EXPECT_EQ(trampa.dialogos.textosMostrados(), esperados) << trampa.dialogos.textosMostrados().join(u'|').toStdString();
        EXPECT_TRUE(trampa.dialogos.colasVacias()) << respuesta;
    }
}

}  // namespace
