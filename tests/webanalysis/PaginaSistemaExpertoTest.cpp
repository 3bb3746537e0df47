// The self-diagnosis page: its fields in the expert system's order, the
// parameters as stored, the capture address from the settings and a page
// that is written whole or not at all.

#include "FincaInformes.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/ProgramSettings.h"
#include "core/db/DbError.h"
#include "webanalysis/PaginaSistemaExperto.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>

using namespace basAnalisisAutomatico;

namespace {

std::vector<std::pair<std::string, std::string>> campos(const QString& texto)
{
    std::vector<std::pair<std::string, std::string>> r;
    auto it = QRegularExpression(QStringLiteral("<input type='hidden' name='([^']*)' value='([^']*)' />\r\n"))
                  .globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        r.emplace_back(m.captured(1).toStdString(), m.captured(2).toStdString());
    }
    return r;
}

const std::vector<std::string> kIndicadores = {
    "txtPorcentajeMortalidadHembraReposicion", "txtPorcentajeMortalidadHembraCrecimientoI",
    "txtPorcentajeMortalidadHembraCrecimientoIi", "txtPorcentajeHembrasLactantesVacas",
    "txtPorcentajeHembrasCrecimientoIVacas", "txtPorcentajeHembrasCrecimientoIiVacas",
    "txtPorcentajeHembrasReposicionVacas", "txtPorcentajeMortalidadVacas", "txtPorcentajeTasaSalida",
    "txtCapacidadDeCargaVacasHa", "txtPesoNacimientoKilogramos", "txtGananciaDiaGramos", "txtNacidosVivosParto",
    "txtPorcentajeMortalidadPredestete", "txtPorcentajeDescarteCrias", "txtLecheInicio", "txtLeche60Dias",
    "txtLeche150Dias", "txtLeche240Dias", "txtLeche305Dias", "txtDiasSecos", "txtPromedioDiasLeche",
    "txtGestacionNovillas", "txtGestacionVacas", "txtIntervaloAptaConcepcion", "txtDiasPartoServicio",
    "txtDiasServicioConcepcion", "txtEdadAptaMeses"};

std::vector<std::string> nombres(const QString& texto)
{
    std::vector<std::string> r;
    for (const auto& [n, v] : campos(texto))
        r.push_back(n);
    return r;
}

class PaginaSistemaExperto : public informes::FincaInformes {
protected:
    void SetUp() override
    {
        FincaInformes::SetUp();
        sql(QStringLiteral("UPDATE FechasListados SET Inicial = ?, Final = ?"), {QDate(2023, 1, 1), QDate(2023, 12, 31)});
        sql(QStringLiteral("UPDATE Categorias SET Maxima = 24 WHERE IDCategoria = 5"));
        sql(QStringLiteral("DELETE FROM ParamAnalisisAutomatico"));
    }
    void parametro(int id, const QVariant& valor)
    {
        sql(QStringLiteral("INSERT INTO ParamAnalisisAutomatico (IDParamAnalisisAutomatico, Nombre, Valor) "
                           "VALUES (?, ?, ?)"),
            {id, QStringLiteral("p%1").arg(id), valor});
    }
};

TEST_F(PaginaSistemaExperto, SinParametrosLosFijosVanAntesDeLaPoblacion)
{
    const QString texto = GenerarIndicadoresSistemaExperto(finca->conexion(), estado());
    std::vector<std::string> esperado = {"txtNombreFinca", "txtCodigoVerificacion", "txtNumeroAutorizacion",
                                         "txtTipoObjetivoProduccion"};
    esperado.insert(esperado.end(), kIndicadores.begin(), kIndicadores.end());
    EXPECT_EQ(nombres(texto), esperado);
    const auto c = campos(texto);
    EXPECT_EQ(c[0].second, "");
    EXPECT_EQ(c[3].second, "1");
    EXPECT_EQ(c.back().second, "24.");  // a computed whole number keeps its point
}

TEST_F(PaginaSistemaExperto, LosParametrosVanComoEstanGuardadosEnOrdenDeId)
{
    // Stored out of order; 4 and 9 have no field; a whole number as "120"
    // (also one an older writer left as "120.0"); a parameter without a
    // value is reported and, the farmer going on, its field left out.
    const std::pair<int, QVariant> filas[] = {{9, QStringLiteral("1")},  {7, QVariant()},         {3, QStringLiteral("120.0")},
                                              {4, QStringLiteral("2")},  {1, QStringLiteral("3.5")}, {2, QStringLiteral("12")},
                                              {6, QStringLiteral("450")}, {5, QStringLiteral("O'Hara <b>")}};
    for (const auto& [id, v] : filas)
        parametro(id, v);
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    QStringList informes;
    ControlErrores::setObservador([&](long n, const QString& proc, const QString& modulo) {
        informes << QStringLiteral("%1 %2.%3").arg(n).arg(modulo, proc);
    });
    const auto c = campos(GenerarIndicadoresSistemaExperto(finca->conexion(), estado()));
    ControlErrores::setObservador(nullptr);
    // The area that is no number is also the population calculator's
    // conversion error, which the handler passes over without a box.
    EXPECT_EQ(informes, (QStringList{QStringLiteral("94 basAnalisisAutomatico.GenerarIndicadoresSistemaExperto"),
                                     QStringLiteral("13 basAnalisisAutomatico.CalcularIndicadoresPoblacion")}));
    EXPECT_TRUE(dialogos.colasVacias());
    const std::vector<std::pair<std::string, std::string>> esperado = {
        {"txtPorcentajeMateriaSecaCarne", "3.5"}, {"txtPorcentajeMateriaSecaLeche", "12"}, {"txtEdadMercadoDias", "120"},
        {"txtAreaParaVacas", "O&#39;Hara &lt;b&gt;"}, {"txtPesoAdultoPromedio", "450"}};
    // The area (parameter 5) is no number: no carrying capacity among the indicators.
    ASSERT_EQ(c.size(), 4 + esperado.size() + kIndicadores.size() - 1);
    for (const auto& [nombre, valor] : c)
        EXPECT_NE(nombre, "txtCapacidadDeCargaVacasHa");
    EXPECT_EQ(std::vector(c.begin() + 4, c.begin() + 9), esperado);
    EXPECT_EQ(c[9].first, kIndicadores[0]);

    // Leaving at the report ends the run: no fields to post.
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_THROW(GenerarIndicadoresSistemaExperto(finca->conexion(), estado()), db::Error);
}

TEST_F(PaginaSistemaExperto, LaPaginaEnteraEnLatin1ConSuFormulario)
{
    parametro(1, QString::fromUtf8("añejo"));
    const QString ruta = testenv::newTempDir() + QStringLiteral("/IndicadoresSistemaExperto.html");
    QString error;
    ASSERT_TRUE(GenerarIndicadoresSistemaExpertoHTML(finca->conexion(), estado(),
                                                     QStringLiteral("https://se.example/VeskSE/Captura.aspx"), ruta, &error))
        << error.toStdString();
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("value='a\xF1""ejo'"));  // one Latin-1 byte
    const QString texto = QString::fromLatin1(bytes);
    EXPECT_TRUE(texto.startsWith(QStringLiteral(
        "<html>\r\n<head>\r\n<title></title>\r\n<meta http-equiv='Content-Type' content='text/html; "
        "charset=iso-8859-1'>\r\n</head>\r\n<body>\r\n\r\n<form method='POST' name='frmSistemaExperto' "
        "action='https://se.example/VeskSE/Captura.aspx'>\r\n\r\n<input type='hidden' name='txtNombreFinca'")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral(
        "' />\r\n\r\n\r\n</form>\r\n\r\n</body>\r\n<SCRIPT language=javascript>\r\ndocument.frmSistemaExperto.submit();"
        "\r\n</SCRIPT>\r\n</html>\r\n")));
    EXPECT_EQ(campos(texto).size(), 4u + 1u + kIndicadores.size());
}

// A calculator that fails goes to the central handler under its own name
// (retry runs it again) and leaves no page to post, not even a partial one.
TEST_F(PaginaSistemaExperto, UnCalculadorQueFallaNoDejaPagina)
{
    const QString ruta = testenv::newTempDir() + QStringLiteral("/IndicadoresSistemaExperto.html");
    // A period without a first day: the first calculator cannot start.
    sql(QStringLiteral("UPDATE FechasListados SET Inicial = NULL, Final = ?"), {QDate(2023, 1, 1)});
    TrampaEscuchada trampa({Dialogos::vbRetry, Dialogos::vbAbort});
    QString error = QStringLiteral("sin tocar");
    EXPECT_FALSE(GenerarIndicadoresSistemaExpertoHTML(finca->conexion(), estado(), QStringLiteral("https://x/"), ruta, &error));
    EXPECT_EQ(trampa.atrapados, QStringList(2, QStringLiteral("basAnalisisAutomatico.CalcularIndicadoresPoblacion")));
    EXPECT_TRUE(trampa.dialogos.colasVacias());
    // Said by the handler: the command adds no box of its own.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(ruta));
}

// The parameters' read failing outside the calculators' traps goes to the
// handler under the field builder, step 1: a retry builds the page whole,
// leaving writes none. A page that cannot be written goes there under the
// page writer (step 1, not opened): the command adds no reason of its own.
TEST_F(PaginaSistemaExperto, UnaLecturaOUnaEscrituraFallidaVaAlManejador)
{
    const QString ruta = testenv::newTempDir() + QStringLiteral("/IndicadoresSistemaExperto.html");
    for (const int respuesta : {Dialogos::vbRetry, Dialogos::vbAbort}) {
        QFile::remove(ruta);
        TrampaEscuchada trampa({respuesta});
        QString error = QStringLiteral("sin tocar");
        bool hecho = false;
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("ParamAnalisisAutomatico"));
            hecho = GenerarIndicadoresSistemaExpertoHTML(finca->conexion(), estado(), QStringLiteral("https://x/"),
                                                         ruta, &error);
            EXPECT_EQ(rechazo.informados,
                      QStringList{QStringLiteral("basAnalisisAutomatico.GenerarIndicadoresSistemaExperto")});
        }
        EXPECT_EQ(hecho, respuesta == Dialogos::vbRetry);
        EXPECT_EQ(QFile::exists(ruta), hecho);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(trampa.dialogos.colasVacias());
    }

    TrampaEscuchada trampa({Dialogos::vbRetry, Dialogos::vbAbort}, true);
    QString error = QStringLiteral("sin tocar");
    const QString sinCarpeta = testenv::newTempDir() + QStringLiteral("/no/existe/IndicadoresSistemaExperto.html");
    EXPECT_FALSE(GenerarIndicadoresSistemaExpertoHTML(finca->conexion(), estado(), QStringLiteral("https://x/"),
                                                      sinCarpeta, &error));
    EXPECT_EQ(trampa.atrapados,
              QStringList(2, QStringLiteral("75 basAnalisisAutomatico.GenerarIndicadoresSistemaExpertoHTML")));
    EXPECT_EQ(finca->conexion()->scalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1"))
                  .toInt(),
              1);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(trampa.dialogos.colasVacias());
}

TEST(DireccionCaptura, HttpsOHttpLocalConPermiso)
{
    const struct {
        const char* direccion;
        bool local;
        const char* captura;  // "" refused
        const char* error;
    } casos[] = {
        {"", false, "", "Falta la dirección del sistema experto."},
        {"https://se.example.org", false, "https://se.example.org/VeskSE/Captura.aspx", ""},
        {"https://se.example.org:8443/otra/ruta?x=1", false, "https://se.example.org:8443/VeskSE/Captura.aspx", ""},
        {"http://se.example.org", true, "", "La dirección del sistema experto debe usar https: http://se.example.org"},
        {"http://127.0.0.1:8080", false, "", "La dirección del sistema experto debe usar https: http://127.0.0.1:8080"},
        {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080/VeskSE/Captura.aspx", ""},
        {"http://localhost:8080", true, "", "La dirección del sistema experto debe usar https: http://localhost:8080"},
        {"ftp://se.example.org", false, "", "La dirección del sistema experto no es válida: ftp://se.example.org"},
        {"se.example.org", false, "", "La dirección del sistema experto no es válida: se.example.org"},
    };
    for (const auto& c : casos) {
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/DireccionServicio"), QString::fromUtf8(c.direccion));
        ProgramSettings::setValue(QStringLiteral("SistemaExperto/PermitirHttpLocal"), c.local);
        QString error;
        EXPECT_EQ(DireccionCaptura(&error).toStdString(), c.captura) << c.direccion;
        EXPECT_EQ(error.toStdString(), c.error) << c.direccion;
    }
}

}  // namespace
