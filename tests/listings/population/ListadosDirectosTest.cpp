#include "FincaPoblacion.h"

#include "listings/pages/MarcoListado.h"
#include "listings/pages/PaginaListado.h"
#include "listings/population/ListadosDirectos.h"
#include "support/LecturaRechazada.h"

#include <QDir>

using namespace basListados;
using namespace basListados::poblacion;

namespace {

class ListadosDirectos : public FincaPoblacionTest {};

// Present animals only; every identification kind, an added one too; the
// table's animal and name columns not shown, nor keys, GUID or stamps; a
// Null shows "----" and a value ends in "&nbsp;".
TEST_F(ListadosDirectos, IdentificacionesDeLosPresentes)
{
    rebano();
    finca->ejecutar("ALTER TABLE Identificacion ADD COLUMN Tatuaje TEXT");
    finca->ejecutar("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera, Tatuaje) VALUES (?, 'Oveja <&''', NULL, 'T-9')",
                    {oveja});
    finca->ejecutar("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (?, 'Cordero 2', 'E-2')", {cordero});
    ASSERT_TRUE(EscribirIdentificaciones(*finca->conexion(), ruta));
    const QString t = QString::fromUtf8(leer(ruta));
    compararConReferencia(QStringLiteral("identificaciones.htm"), t.toUtf8());
    EXPECT_TRUE(t.contains(QStringLiteral("<TH width='14.2857142857143%'>Tatuaje</TH>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<TH width='14.2857142857143%'>CertificadoADN</TH>")));
    for (const char* oculta : {">IDAnimal<", ">IDIdentificacion<", ">Nombre<", "Guid", ">Creado<", ">Modificado<"})
        EXPECT_FALSE(t.contains(QString::fromLatin1(oculta))) << oculta;
    EXPECT_TRUE(t.contains(QStringLiteral("<TR id='Animal%1'").arg(oveja, 12, 10, QChar('0'))));
    EXPECT_FALSE(t.contains(QStringLiteral("E-2")));  // sold
    EXPECT_TRUE(t.contains(QStringLiteral("<TD><NOBR>----</NOBR></TD>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<TD><NOBR>T-9&nbsp;</NOBR></TD>")));
    EXPECT_FALSE(t.contains(QStringLiteral("Oveja")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("</TABLE>\r\n</BODY>\r\n</HTML>\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("Período de proyección")));
}

// Left at the handler where the page reads the identifications, the page
// is written as far as it got (its head and title) and says it was left,
// so its run shows no window; gone on past, the same page, which its run
// shows.
TEST_F(ListadosDirectos, IdentificacionesDejadasEnElManejadorQuedanComoIban)
{
    rebano();
    ASSERT_TRUE(EscribirIdentificaciones(*finca->conexion(), ruta));
    const QString entera = QString::fromUtf8(leer(ruta));
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(respuesta);
        dialogos.encolarRespuesta(respuesta);
        bool dejada = false;
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Identificacion"));
            EXPECT_TRUE(EscribirIdentificaciones(*finca->conexion(), ruta, &dejada));
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basListados.ListIdentificaciones")});
        }
        EXPECT_EQ(dejada, respuesta == Dialogos::vbAbort);
        const QString t = QString::fromUtf8(leer(ruta));
        EXPECT_TRUE(entera.startsWith(t));
        EXPECT_TRUE(t.endsWith(QStringLiteral("<H2>Identificaciones</H2>\r\n")));
    }
}

TEST_F(ListadosDirectos, IdentificacionesSinPresentes)
{
    ASSERT_TRUE(EscribirIdentificaciones(*finca->conexion(), ruta));
    EXPECT_TRUE(QString::fromUtf8(leer(ruta)).endsWith(kSinDatos + QStringLiteral("\r\n")));
}

TEST_F(ListadosDirectos, TrazabilidadDeLosElegidos)
{
    rebano();
    finca->ejecutar("INSERT INTO Trazabilidad (IDAnimal, NombreFinca, NombreBaseDatos, Vereda, FechaEntrada) "
                    "VALUES (?, 'La Esperanza', 'esperanza.fin', 'El Alto', '2024-02-01')", {comprada});
    ASSERT_TRUE(EscribirTrazabilidad(*finca->conexion(), {{comprada, "Comprada"}, {oveja, "Oveja <&'"}}, ruta));
    const QString t = QString::fromUtf8(leer(ruta));
    compararConReferencia(QStringLiteral("trazabilidad.htm"), t.toUtf8());
    EXPECT_TRUE(t.contains(QStringLiteral("<TH>Granja</TH>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<H1>Oveja &lt;&amp;&#39;</H1>\r\n") + kSinDatos));
    EXPECT_TRUE(t.contains(QStringLiteral("<TD>El Alto&nbsp;</TD>\r\n<TD>2024-02-01&nbsp;</TD>\r\n<TD>&nbsp;</TD>")));

    // No animal chosen: the head and the heading only.
    ASSERT_TRUE(EscribirTrazabilidad(*finca->conexion(), {}, ruta));
    EXPECT_TRUE(QString::fromUtf8(leer(ruta)).endsWith(QStringLiteral("</TR></TABLE>\r\n<H2>Trazabilidad</H2>\r\n")));
}

// A page file that cannot be written is the handler's, as the first step.
TEST_F(ListadosDirectos, TrazabilidadSinArchivoVaAlManejador)
{
    rebano();
    QFile::remove(ruta);
    ASSERT_TRUE(QDir().mkpath(ruta + QStringLiteral("/dentro")));
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    const qint64 antes = finca->contar("RegistroErrores");
    EXPECT_FALSE(EscribirTrazabilidad(*finca->conexion(), {{oveja, "Oveja"}}, ruta));
    EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
    EXPECT_EQ(finca->conexion()->scalar("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                        "ORDER BY rowid DESC LIMIT 1").toString(),
              "ListTrazabilidad|basListados|1");
    EXPECT_TRUE(QDir(ruta).removeRecursively());
}

// A failed read goes to the handler under the step under way: the farm
// data's query 3, an animal's block 224.
TEST_F(ListadosDirectos, TrazabilidadUnaLecturaFallidaDaSuPaso)
{
    rebano();
    const struct {
        const char* tabla;
        const char* esperado;
    } casos[] = {{"Trazabilidad", "ListTrazabilidad|basListados|224"}, {"DatosFinca", "ListTrazabilidad|basListados|3"}};
    for (const auto& k : casos) {
        finca->ejecutar(QStringLiteral("DROP TABLE %1").arg(QLatin1String(k.tabla)));
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        EXPECT_FALSE(EscribirTrazabilidad(*finca->conexion(), {{oveja, "Oveja"}}, ruta)) << k.tabla;
        EXPECT_EQ(finca->conexion()->scalar("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1").toString(),
                  k.esperado);
    }
}

// Gone on past a failed read the page is still written: without the farm
// data its head names nobody; an animal whose stays cannot be read says so
// under its name and the next animal follows.
TEST_F(ListadosDirectos, TrazabilidadSigueTrasUnaLecturaFallida)
{
    rebano();
    {
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("DatosFinca"));
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        ASSERT_TRUE(EscribirTrazabilidad(*finca->conexion(), {{oveja, "Oveja"}}, ruta));
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basListados.ListTrazabilidad")});
        EXPECT_TRUE(QString::fromUtf8(leer(ruta)).contains(QStringLiteral("<BODY><H1>Granja: </H1>")));
    }
    {
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Trazabilidad"));
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        ASSERT_TRUE(EscribirTrazabilidad(*finca->conexion(), {{comprada, "Comprada"}, {oveja, "Oveja"}}, ruta));
        const QString t = QString::fromUtf8(leer(ruta));
        EXPECT_TRUE(t.contains(QStringLiteral("<H1>Comprada</H1>\r\n<P>No se pudo leer esta sección.</P>\r\n<H1>Oveja</H1>\r\n")))
            << t.toStdString();
    }
}

// A cancelled choice writes nothing: the last page stays.
TEST_F(ListadosDirectos, TrazabilidadCanceladaDejaLaPagina)
{
    {
        QFile f(RutaInforme());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    EXPECT_FALSE(ListTrazabilidad([] { return std::optional<QList<qint64>>(); }));
    EXPECT_EQ(leer(RutaInforme()), QByteArray("anterior"));
}

}  // namespace
