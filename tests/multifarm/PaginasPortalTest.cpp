// The farm's answers to the portal pages, on a real farm file.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/PaginaDorada.h"
#include "support/TrampaEscuchada.h"

#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "multifarm/MultifincaAciento.h"
#include "multifarm/PaginasPortal.h"

#include <QDir>
#include <QFile>

namespace {

class PaginasPortalTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        sql("DELETE FROM MultifincaAciento");
        sql("INSERT INTO MultifincaAciento (NomCampo, Valor) VALUES ('pobtTotAnimales_3', '12'), "
            "('dftxtCodigoWeb', '518'), ('celEmtxtRemitente', 'a<b>&''c')");
        sql("DELETE FROM MensajesTexto");
        sql("INSERT INTO MensajesTexto (idMensajeTexto, Animal, \"Año\", Comentario, Dia, Mes) "
            "VALUES (4, 'A1', 2024, 'la vaca de Juan''s', 5, 3)");
        sql("DELETE FROM MensajesEmail");
        // The listing view the upload reads, as far as its columns go (in
        // place of the template's).
        sql("DROP VIEW IF EXISTS vw_ListWeb");
        sql("CREATE VIEW vw_ListWeb AS SELECT 'L-7' AS Animal, 'Rosa' AS Nota, '' AS Vacia, "
            "'H' AS Letra");
    }
    void sql(const QString& s) { finca->ejecutar(s); }
    void codigo(const QVariant& v)
    {
        sql("DELETE FROM DatosFinca WHERE Control = 'txtCodigoWeb'");
        finca->ejecutar("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtCodigoWeb', ?)", {v});
    }
    PaginasPortal::Contexto contexto(bool listados = true)
    {
        PaginasPortal::Contexto x;
        x.sitio = "https://portal.example/multifinca/carga";
        x.corte = QDate(2024, 3, 5);
        x.hoy = QDate(2024, 4, 10);
        x.listados = listados;
        x.codigoPortal = "TQkwe8367";
        return x;
    }
};

TEST_F(PaginasPortalTest, LasCuatroPaginasComoSeEnvian)
{
    auto c = FarmHandles::farmConnection();
    codigo("518");
    const QString validacion = PaginasPortal::PaginaDatos(c, contexto()).value();
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/PortalValidacion.htm"), validacion));
    // A quote in a comment and an empty column reach the portal unchanged.
    EXPECT_TRUE(validacion.contains("name='lmt4' value='A1|2024|la vaca de Juan&#39;s|5|3'"));
    EXPECT_TRUE(validacion.contains("name='lfL-7' value='Rosa||H'"));
    EXPECT_TRUE(validacion.contains("name='dfdfFechaCorte' value='2024-3-5'"));
    EXPECT_FALSE(PaginasPortal::PaginaDatos(c, contexto(false)).value().contains("name='lf"));

    codigo(QVariant());
    const QString registro = PaginasPortal::PaginaDatos(c, contexto()).value();
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/PortalRegistro.htm"), registro));
    EXPECT_TRUE(registro.contains("action='https://portal.example/multifinca/carga/carga_basica.php'"));
    EXPECT_TRUE(registro.contains("name='dfdftxtCodigoWeb' value='518'"));
    EXPECT_FALSE(registro.contains("pobtTotAnimales"));  // only the "df" rows
    EXPECT_FALSE(registro.contains("lmt4"));

    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/PortalGrupo.htm"),
                                       PaginasPortal::PaginaGrupo(*c, "7&x=1", contexto()).value()));
    EXPECT_TRUE(PaginasPortal::PaginaGrupo(*c, "", contexto()).value().contains("name='codigoGrupo' value=''"));
    EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/PortalEntrada.htm"),
                                       PaginasPortal::PaginaPortal(contexto())));
}

// The group page escapes each stored row from its bytes: the same fields
// as the rows read as texts give, for the characters to escape, accents, a
// character beyond 16 bits, bytes that are no UTF-8, empty, null and
// numbers, in the stored order.
TEST_F(PaginasPortalTest, LosCamposDelGrupoComoLasFilasLeidasComoTexto)
{
    auto c = FarmHandles::farmConnection();
    sql("DELETE FROM MultifincaAciento");
    sql(QString::fromUtf8("INSERT INTO MultifincaAciento (NomCampo, Valor) VALUES ('a<b>', '\"x\" & ''y'''), "
                          "('cañada', 'ñandú \U0001F411'), ('vacío', ''), ('nulo', NULL), ('número', 12.5), "
                          "('bytes', X'41C328'), (NULL, 'sin nombre')"));
    QString esperado;
    for (const auto& [nombre, valor] : MultifincaAciento::Leer(*c))
        esperado += PaginasPortal::CampoOculto("df" + nombre, valor) + "\r\n";
    const QString grupo = PaginasPortal::PaginaGrupo(*c, "7", contexto()).value();
    EXPECT_TRUE(grupo.contains(esperado)) << grupo.toStdString();
    EXPECT_TRUE(grupo.contains(QString::fromUtf8("<INPUT type='hidden' name='dfa&lt;b&gt;' value='&quot;x&quot; &amp; "
                                                 "&#39;y&#39;' />\r\n<INPUT type='hidden' name='dfcañada' "
                                                 "value='ñandú \U0001F411' />")));
    EXPECT_TRUE(grupo.contains(QString::fromUtf8("name='dfnúmero' value='12.5'")));
}

// Without rows a list is empty; without its source it is empty too, and the
// missing source is told, not passed over.
TEST_F(PaginasPortalTest, SinFilasLaListaQuedaVaciaYSinVistaTambien)
{
    auto c = FarmHandles::farmConnection();
    EXPECT_EQ(PaginasPortal::GenerarDatosMensajesEmail(c, QDate(2024, 4, 10)), QString());
    sql("DROP VIEW vw_ListWeb");
    sql("DROP TABLE MensajesTexto");
    {
        TrampaEscuchada trampa({Dialogos::vbAbort, Dialogos::vbAbort});
        EXPECT_EQ(PaginasPortal::GenerarDatosListadosWeb(c, QDate(2024, 4, 10)), QString());
        EXPECT_EQ(PaginasPortal::GenerarDatosMensajesTexto(c, QDate(2024, 4, 10)), QString());
        EXPECT_EQ(trampa.atrapados.size(), 2) << trampa.atrapados.join(u' ').toStdString();
    }
    // A work table that cannot be read is told under the builder's own name.
    {
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        fincaprueba::LecturaRechazada rechazo(*c, "Personalizado");
        EXPECT_EQ(PaginasPortal::GenerarDatosMensajesEmail(c, QDate(2024, 4, 10)), QString());
        EXPECT_EQ(rechazo.informados, QStringList{"basInformes.GenerarDatosMensajesEmail"});
    }
    EXPECT_EQ(PaginasPortal::CampoFechaCorte(QDate(2024, 12, 31)),
              "<INPUT type='hidden' name='dfdfFechaCorte' value='2024-12-31' />");
}

// The page in place of one the browser could not open tells why, and
// shows the address as text, never as markup.
TEST(PaginaNoAbierta, DiceElMotivoYMuestraLaDireccionEscapada)
{
    const QString direccion = "https://portal.example/carga/calculo_medianas.php?a=<b>&c='d'";
    const struct {
        PaginasPortal::Falla falla;
        const char* motivo;
    } casos[] = {
        {PaginasPortal::Falla::Conexion, "No hubo conexión con el portal, o se cortó antes de recibir la página completa"},
        {PaginasPortal::Falla::Certificado, "certificado de seguridad que no es de confianza"},
    };
    for (const auto& caso : casos) {
        const QString pagina = PaginasPortal::PaginaNoAbierta(direccion, caso.falla);
        EXPECT_TRUE(pagina.contains("No se pudo abrir la página del portal"));
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(caso.motivo))) << caso.motivo;
        EXPECT_TRUE(pagina.contains("se guardó nada en la finca"));
        EXPECT_TRUE(pagina.contains("calculo_medianas.php?a=&lt;b&gt;&amp;c=&#39;d&#39;")) << pagina.toStdString();
        EXPECT_FALSE(pagina.contains("<b>"));
    }
}

TEST(EscaparPortal, CadaCaracterEspecialDondeEsteYElRestoIntacto)
{
    const std::pair<const char*, const char*> casos[] = {
        {"", ""},
        {"sin nada", "sin nada"},
        {"&", "&amp;"},
        {"<>\"'&", "&lt;&gt;&quot;&#39;&amp;"},
        {"&nbsp;", "&amp;nbsp;"},
        {"'al inicio y al final'", "&#39;al inicio y al final&#39;"},
        {"año & niño < 5", "año &amp; niño &lt; 5"},
    };
    for (const auto& [texto, escapado] : casos) {
        EXPECT_EQ(PaginasPortal::Escapar(QString::fromUtf8(texto)), QString::fromUtf8(escapado)) << texto;
        EXPECT_EQ(PaginasPortal::CampoOculto(QString::fromUtf8(texto), QStringLiteral("v")),
                  QStringLiteral("<INPUT type='hidden' name='%1' value='v' />").arg(QString::fromUtf8(escapado)));
    }
}

// The portal reads its forms in Latin-1: the page is written so, and a
// character Latin-1 lacks goes as its numeric entity.
TEST_F(PaginasPortalTest, LaPaginaSeEscribeEnLatin1)
{
    sql(QString::fromUtf8("INSERT INTO MultifincaAciento (NomCampo, Valor) VALUES ('dftxtFinca', 'La Peña €')"));
    codigo(QVariant());
    const QString ruta = QDir(QDir::tempPath()).filePath(QStringLiteral("PortalLatin1.htm"));
    ASSERT_TRUE(PaginasPortal::Escribir(ruta, PaginasPortal::PaginaDatos(FarmHandles::farmConnection(), contexto()).value()));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(ruta);
    EXPECT_TRUE(bytes.contains("charset=iso-8859-1"));
    EXPECT_TRUE(bytes.contains("<TITLE>An\xE1" "lisis Multifinca</TITLE>"));
    EXPECT_TRUE(bytes.contains("name='dfdftxtFinca' value='La Pe\xF1" "a &#8364;'"));
    EXPECT_EQ(PaginasPortal::Latin1(QString::fromUtf8("\xF0\x9F\x90\x91")), QByteArray("&#128017;"));
}

}  // namespace
