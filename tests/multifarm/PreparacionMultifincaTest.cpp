// The farm made ready for the multi-farm comparison, on a real farm file.

#include "support/FincaPrueba.h"

#include "core/CDatosFinca.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "multifarm/PreparacionMultifinca.h"
#include "multifarm/basPing.h"

#include <QTcpServer>

namespace {

using namespace Qt::StringLiterals;

class PreparacionMultifincaTest : public fincaprueba::FincaTest {
protected:
    void dato(const QString& control, const QVariant& valor)
    {
        finca->ejecutar(u"DELETE FROM DatosFinca WHERE Control = ?"_s, {control});
        finca->ejecutar(u"INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)"_s, {control, valor});
        CDatosFinca::LiberarInstancia();
    }
    void completa()
    {
        for (const char* c : {"cboDepto", "cboMpio", "txtHectareas", "cboExplotacion", "txtAltura", "txtTempMax",
                              "txtTempMin", "cboPais", "txtAliasFinca", "txtLatitud", "txtLongitud"})
            dato(QString::fromLatin1(c), u"x"_s);
        dato(u"txtCodigoWeb"_s, QVariant());
    }
};

TEST_F(PreparacionMultifincaTest, LosDatosQueFaltanSeListanEnOrden)
{
    completa();
    const auto c = FarmHandles::farmConnection();
    EXPECT_TRUE(PreparacionMultifinca::Preparar(c).mensaje.isEmpty());

    dato(u"txtHectareas"_s, QString());
    dato(u"txtLongitud"_s, u" "_s);  // blanks count as a value
    finca->ejecutar(u"DELETE FROM DatosFinca WHERE Control = 'txtLatitud'"_s);
    CDatosFinca::LiberarInstancia();
    auto r = PreparacionMultifinca::Preparar(c);
    EXPECT_EQ(r.faltantes, (QStringList{u"- Número de hectarias de su granja"_s,
                                        u"- Latitud (Coordenada) de su granja"_s}));
    EXPECT_EQ(r.titulo, u"Información Incompleta para el Análisis MultiFinca"_s);
    EXPECT_TRUE(r.mensaje.endsWith(u"datos:\n- Número de hectarias de su granja\n- Latitud (Coordenada) de su granja"_s));
    EXPECT_TRUE(r.abrirGranja);

    completa();
    finca->ejecutar(u"DELETE FROM DatosFinca WHERE Control = 'txtCodigoWeb'"_s);
    CDatosFinca::LiberarInstancia();
    // A farm without the code's row comes from an older version: told so,
    // the farm window opened, no row made.
    r = PreparacionMultifinca::Preparar(c);
    EXPECT_EQ(r.titulo, u"Información Desactualizada para el Análisis MultiFinca"_s);
    EXPECT_EQ(r.mensaje, u"La información de su granja fué ingresada en una versión anterior de Veskarol.\n\nPor favor "
                         "verifique los datos de su granja antes de continuar con la\ncomparación Multifinca."_s);
    EXPECT_TRUE(r.abrirGranja);
    EXPECT_FALSE(CDatosFinca(c).Existe(u"txtCodigoWeb"_s));

    completa();
    dato(u"txtAliasFinca"_s, u"Demostración"_s);
    r = PreparacionMultifinca::Preparar(c);
    EXPECT_EQ(r.titulo, u"Granja de Demostración No Válida para el Análisis"_s);
    EXPECT_FALSE(r.abrirGranja);
}

TEST_F(PreparacionMultifincaTest, UnCodigoQueNoEsNumeroSeVaciaYElAliasSeCrea)
{
    completa();
    finca->ejecutar(u"DELETE FROM DatosFinca WHERE Control = 'txtAliasFinca'"_s);
    dato(u"txtCodigoWeb"_s, u"abc"_s);
    const auto c = FarmHandles::farmConnection();
    const auto r = PreparacionMultifinca::Preparar(c);
    EXPECT_EQ(r.faltantes, QStringList{u"- AliasWeb para comparación Multifica en Iternet"_s});
    EXPECT_TRUE(CDatosFinca(c).Existe(u"txtAliasFinca"_s));
    EXPECT_TRUE(finca->escalar(u"SELECT Valor FROM DatosFinca WHERE Control = 'txtCodigoWeb'"_s).isNull());
    EXPECT_EQ(CDatosFinca(c).CodigoWeb(), QString());

    dato(u"txtCodigoWeb"_s, u"518"_s);
    PreparacionMultifinca::Preparar(c);
    EXPECT_EQ(CDatosFinca(c).CodigoWeb(), u"518"_s);
}

// The dotted text as the echo takes it: the first part in the lowest byte,
// each part cut to its last two hexadecimal digits; fewer than four parts
// give no address, a fifth or one that is no number is an error.
TEST(AlcanceMultifinca, LaDireccionEnSusCuatroBytes)
{
    struct Caso {
        const char* texto;
        quint32 direccion;
    };
    for (const Caso& c : {Caso{"1.2.3.4", 0x04030201u}, Caso{"127.0.0.1", 0x0100007Fu}, Caso{"255.255.255.255", 0xFFFFFFFFu},
                          Caso{"256.1.2.10", 0x0A020100u}, Caso{"1.2.3", 0}, Caso{"", 0}}) {
        EXPECT_EQ(basPing::ConvertirDireccion(QString::fromLatin1(c.texto)), c.direccion) << c.texto;
    }
    for (const char* texto : {"1.2.3.4.5", "1.2.x.4", "1..3.4"})
        EXPECT_THROW(basPing::ConvertirDireccion(QString::fromLatin1(texto)), db::Error) << texto;
}

// One echo to the service's host decides, whatever its port: a host that
// answers (or a system that lets no echo out, which has no status to give)
// is not negative; an address that names no host is.
TEST(AlcanceMultifinca, UnEcoAlAnfitrionDelServicio)
{
    QTcpServer abierto;
    ASSERT_TRUE(abierto.listen(QHostAddress::LocalHost));
    EXPECT_TRUE(PreparacionMultifinca::Alcanzable(u"https://127.0.0.1:%1/rest/"_s.arg(abierto.serverPort())));
    quint16 cerrado = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
        cerrado = s.serverPort();
    }
    EXPECT_TRUE(PreparacionMultifinca::Alcanzable(u"https://127.0.0.1:%1/rest/"_s.arg(cerrado)));
    EXPECT_FALSE(PreparacionMultifinca::Alcanzable(QString()));

    EXPECT_GE(basPing::Ping(u"127.0.0.1"_s, "test"), 0);
    EXPECT_LT(basPing::Ping(u"127.0.0"_s, "test"), 0);
}

}  // namespace
