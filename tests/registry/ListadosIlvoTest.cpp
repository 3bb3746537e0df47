// The breed registry's listings 59, 60 and 61 as golden pages, their paging
// and the "% Raza" form of listing 61.
#include "FincaIlvo.h"

#include "core/db/Connection.h"
#include "listings/pipeline/TablasListado.h"
#include "registry/ListadosIlvo.h"
#include "core/DialogService.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/basListados.h"
#include "support/LecturaRechazada.h"
#include "support/PaginaDorada.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

class ListadosIlvoTest : public FincaIlvo {
protected:
    void SetUp() override
    {
        FincaIlvo::SetUp();
        sql("UPDATE Animales SET Nombre = '<Luna & Sol>' WHERE IDAnimal = ?", {luna});
        sql("DELETE FROM ParametrosVarios WHERE Nombre = 'FilasPorListado'");
        sql("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('FilasPorListado', '54')");
        productor.Cargar(*finca->conexion(), {});
        llenar();
        // The pages show the day the animals last changed and the listing
        // period's projection, both the day the template was built: the
        // golden pages hold a fixed day instead.
        sql("UPDATE VeskObjetos SET Modificado = '2026-12-19 08:00:00' WHERE Nombre = 'Animales'");
        sql("UPDATE FechasListados SET Proyeccion = '2026-12-19'");
    }
    void comparar(const char* nombre, const QString& pagina)
    {
        EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/") + QLatin1String(nombre), pagina));
    }
    // Rows written in each table of the page.
    static QList<int> filasPorTabla(const QString& pagina)
    {
        QList<int> r;
        for (const QString& t : pagina.mid(pagina.indexOf("<H2>")).split("</TABLE>"))
            if (t.contains("<TABLE"))
                r << int(t.count("<TR id="));
        return r;
    }
    // `n` check-list rows, the ticked ones given.
    static std::vector<CSeleccionIlvo::Fila> filas(int n, const std::function<bool(int)>& marcada)
    {
        std::vector<CSeleccionIlvo::Fila> r;
        for (int i = 0; i < n; ++i) {
            CSeleccionIlvo::Fila f;
            f.clave = i + 1;
            f.valores.assign(CSeleccionIlvo::Campos().size(), QVariant());
            f.valores[0] = marcada(i);
            f.valores[5] = QStringLiteral("A%1").arg(i);
            f.valores[34] = i + 1;
            r.push_back(f);
        }
        return r;
    }
    static QByteArray leer()
    {
        QFile f(basListados::RutaInforme());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ProductorIlvo productor;
};

TEST_F(ListadosIlvoTest, LasTresPaginasDoradas)
{
    sql("UPDATE SeleccionIlvo SET seleccion = -1");
    comparar("ilvo-59.htm", ListadosIlvo::PaginaSolicitudes(*finca->conexion(), productor, seleccion().Filas()));
    comparar("ilvo-60.htm", ListadosIlvo::PaginaInventario(*finca->conexion(), productor));
    ASSERT_TRUE(basListados::GeneraTabla(finca->conexion(), "vw_SeleccionIlvoParaRegistro"));
    const QString p61 = ListadosIlvo::PaginaEvaluacion(*finca->conexion());
    comparar("ilvo-61.htm", p61);
    EXPECT_TRUE(p61.contains("<TD><NOBR>&lt;Luna &amp; Sol&gt;</NOBR></TD>"));
    EXPECT_TRUE(p61.contains("<TD><NOBR>982 000123456789</NOBR></TD>"));
    EXPECT_TRUE(p61.contains("<TD><NOBR>50.</NOBR></TD>"));
}

// Each page that cannot be written goes to the central handler under its
// writer's name; a retry writes it again.
TEST_F(ListadosIlvoTest, LaPaginaQueNoSeEscribeVaAlManejador)
{
    const struct {
        int codigo;
        const char* escritor;
    } casos[] = {
        {59, "ListSolicitudesRegistroIlvo"},
        {60, "ListDatosIlvoInventario"},
        {61, "ListEvaluacionRegistroIlvo"},
    };
    ListadosIlvo::RegistrarEscritores({});
    ASSERT_TRUE(basListados::GeneraTabla(finca->conexion(), "vw_SeleccionIlvoParaRegistro"));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.escritor);
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado{&dialogos};
        QFile::remove(basListados::RutaInforme());
        ASSERT_TRUE(QDir().mkpath(basListados::RutaInforme()));  // a folder where the page goes
        const QString donde = QStringLiteral("Procedimiento = '%1'").arg(QLatin1String(caso.escritor));
        const qint64 antes = finca->contar("RegistroErrores", donde);
        dialogos.encolarRespuesta(Dialogos::vbRetry);
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        EXPECT_EQ(basListados::GenerarListado(caso.codigo), basListados::Salida::Fallo);
        EXPECT_EQ(finca->contar("RegistroErrores", donde) - antes, 2);
        ASSERT_EQ(dialogos.mensajes().size(), 2u);
        EXPECT_EQ(dialogos.mensajes()[0].botones & 0xF, Dialogos::vbAbortRetryIgnore);
        QDir(basListados::RutaInforme()).removeRecursively();
    }
    basListados::QuitarEscritores();
}

// The producer's data are read inside the page's head: a failed read is
// the head's step for the handler.
TEST_F(ListadosIlvoTest, UnaLecturaFallidaDelProductorEsElPasoDeLaCabeza)
{
    ListadosIlvo::RegistrarEscritores({});
    ASSERT_TRUE(basListados::GeneraTabla(finca->conexion(), "vw_SeleccionIlvoParaRegistro"));
    for (const char* escritor : {"ListSolicitudesRegistroIlvo", "ListDatosIlvoInventario", "ListEvaluacionRegistroIlvo"}) {
        SCOPED_TRACE(escritor);
        const int codigo = QLatin1String(escritor) == QLatin1String("ListSolicitudesRegistroIlvo") ? 59
                           : QLatin1String(escritor) == QLatin1String("ListDatosIlvoInventario")   ? 60
                                                                                                  : 61;
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado{&dialogos};
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("DatosFinca"));
            // Gone on past, the listing shows its page as far as written:
            // the head was not made, so nothing.
            QFile vieja(basListados::RutaInforme());
            ASSERT_TRUE(vieja.open(QIODevice::WriteOnly));
            vieja.write("vieja");
            vieja.close();
            EXPECT_EQ(basListados::GenerarListado(codigo), basListados::Salida::Ventana);
            EXPECT_EQ(leer(), QByteArray());
        }
        EXPECT_EQ(finca->conexion()
                      ->scalar(QStringLiteral("SELECT Paso FROM RegistroErrores WHERE Procedimiento = ? "
                                              "ORDER BY rowid DESC LIMIT 1"),
                               {QString::fromLatin1(escritor)})
                      .toInt(),
                  2);
    }
    basListados::QuitarEscritores();
}

// Left at the handler or gone on past, a writer's page stops where the
// failure did and the listing still gets its caption: with the rows' source
// unread, the head and title alone; with a row that cannot be read, the rows
// before it in their table, left open. Nothing follows, no closing.
TEST_F(ListadosIlvoTest, UnaPaginaQueFallaSeMuestraComoIbaEscrita)
{
    struct Ventanas : basListados::IVentanasListado {
        void PeriodoProyeccion(basListados::EstadoListado&) override {}
        void PeriodoContable(basListados::EstadoListado&) override {}
        QString FiltroPotreros(basListados::EstadoListado&) override { return {}; }
        void AsistenteCriterios(basListados::EstadoListado&) override {}
        void NuevaVentana(basListados::EstadoListado&) override {}
        void Titulo(basListados::EstadoListado&, const QString& t) override { titulos << t; }
        void MostrarVentana(basListados::EstadoListado&) override {}
        void ParametrosMuestreo(basListados::EstadoListado&) override {}
        void ElegirAnimal(basListados::EstadoListado&) override {}
        void MostrarEnviarAGrupo(basListados::EstadoListado&) override {}
        void AbrirLibro(const QString&) override {}
        bool Grafico(int) override { return false; }
        void Espera(bool) override {}
        QStringList titulos;
    } ventanas;
    basListados::instalarVentanas(&ventanas);
    ListadosIlvo::RegistrarEscritores({});
    sql("UPDATE SeleccionIlvo SET seleccion = -1");
    ASSERT_TRUE(basListados::GeneraTabla(finca->conexion(), "vw_SeleccionIlvoParaRegistro"));
    sql("INSERT INTO Personalizado SELECT * FROM Personalizado");
    const QString vista = finca->conexion()
                              ->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'cns_SeleccionIlvoInventario'"))
                              .toString();
    // The second row of `fuente` fails as it is read.
    const auto fallaEnLaSegunda = [](const char* fuente) {
        return QStringLiteral("CREATE VIEW %1 AS SELECT *, CASE WHEN rowid = (SELECT min(rowid) FROM Apartada) + 1 "
                              "THEN abs(-9223372036854775807 - 1) END AS Falla FROM Apartada").arg(QLatin1String(fuente));
    };
    const struct {
        int codigo;
        QStringList romper, reparar;
        int filas;  // rows on the page left
    } casos[] = {
        {59, {"ALTER TABLE SeleccionIlvo RENAME TO Apartada"}, {"ALTER TABLE Apartada RENAME TO SeleccionIlvo"}, 0},
        {60,
         {"CREATE TABLE Apartada AS SELECT * FROM cns_SeleccionIlvoInventario", "DROP VIEW cns_SeleccionIlvoInventario",
          fallaEnLaSegunda("cns_SeleccionIlvoInventario")},
         {"DROP VIEW cns_SeleccionIlvoInventario", "DROP TABLE Apartada", vista},
         1},
        {61, {"ALTER TABLE Personalizado RENAME TO Apartada", fallaEnLaSegunda("Personalizado")},
         {"DROP VIEW Personalizado", "ALTER TABLE Apartada RENAME TO Personalizado"}, 1},
    };
    for (const auto& k : casos) {
        for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
            SCOPED_TRACE(std::to_string(k.codigo) + ' ' + std::to_string(respuesta));
            Dialogos::ScriptedDialogService dialogos;
            Dialogos::ServicioInstalado instalado{&dialogos};
            ASSERT_EQ(basListados::GenerarListado(k.codigo), basListados::Salida::Ventana);
            const QByteArray entera = leer();
            ASSERT_GT(entera.count("<TR id="), k.filas);
            for (const QString& s : k.romper)
                sql(s);
            ventanas.titulos.clear();
            dialogos.encolarRespuesta(respuesta);
            EXPECT_EQ(basListados::GenerarListado(k.codigo), basListados::Salida::Ventana);
            EXPECT_EQ(ventanas.titulos, QStringList{basListados::TituloListado(k.codigo)});
            EXPECT_EQ(dialogos.mensajes().size(), 1u);  // the handler's box alone
            for (const QString& s : k.reparar)
                sql(s);
            const QByteArray parcial = leer();
            EXPECT_TRUE(entera.startsWith(parcial));
            EXPECT_TRUE(parcial.contains("</H2>\r\n"));
            EXPECT_EQ(parcial.count("<TR id="), k.filas);
            const QByteArray filas = parcial.mid(parcial.indexOf("</H2>"));
            EXPECT_EQ(filas.contains("<TABLE"), k.filas > 0);
            EXPECT_FALSE(filas.contains("</TABLE>"));
            EXPECT_FALSE(parcial.contains("</HTML>"));
        }
    }
    basListados::instalarVentanas(nullptr);
    basListados::QuitarEscritores();
}

TEST_F(ListadosIlvoTest, SinFilasSoloCabezaYCierre)
{
    const QString p = ListadosIlvo::PaginaSolicitudes(*finca->conexion(), productor, {});
    EXPECT_FALSE(p.mid(p.indexOf("<H2>")).contains("<TABLE"));
    EXPECT_TRUE(p.endsWith("<H2>Información para Solicitudes de Registro</H2>\r\n</BODY>\r\n</HTML>\r\n"));
}

TEST_F(ListadosIlvoTest, LasFilasSeCortanEn41YLuego54)
{
    const auto todas = [](int) { return true; };
    auto& c = *finca->conexion();
    EXPECT_EQ(filasPorTabla(ListadosIlvo::PaginaSolicitudes(c, productor, filas(96, todas))), (QList<int>{41, 54, 1}));
    // Ending exactly at a page's end: no break and no empty table after it.
    EXPECT_EQ(filasPorTabla(ListadosIlvo::PaginaSolicitudes(c, productor, filas(95, todas))), (QList<int>{41, 54}));
    // Unticked rows count toward the break: only the last of 100 is written.
    const QString p = ListadosIlvo::PaginaSolicitudes(c, productor, filas(100, [](int i) { return i == 99; }));
    EXPECT_EQ(filasPorTabla(p), (QList<int>{0, 0, 1}));
    EXPECT_EQ(p.count("<HR Class='salto'>"), 2);
    // A page of 13 rows or fewer: the first table holds its head alone.
    sql("UPDATE ParametrosVarios SET Valor = '10' WHERE Nombre = 'FilasPorListado'");
    EXPECT_EQ(filasPorTabla(ListadosIlvo::PaginaSolicitudes(c, productor, filas(25, todas))), (QList<int>{0, 10, 10, 5}));
}

TEST(FormatoPorcentaje, ComoLoImprimeElListado61)
{
    const std::pair<const char*, const char*> casos[] = {
        {"62.5", "62.5"}, {"50", "50."}, {"0.25", ".25"}, {"12.345", "12.35"}, {"100", "100."}, {"texto", "texto"},
        // A half as the figure reads goes up, though held just below it.
        {"1.005", "1.01"}, {"0.285", ".29"}};
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(ListadosIlvo::FormatoPorcentaje(valor), esperado) << valor;
}

}  // namespace
