#include "FincaListados.h"

#include "core/basFuncionesDatos.h"
#include "listings/fast/LotesEnOrden.h"
#include "listings/pages/PaginaListado.h"
#include "support/PaginaDorada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <vector>

#include <csignal>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace basListados;
using namespace basFunciones;

namespace {

class PaginaListado : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        GuardarFechasListados(QDate(2024, 3, 31), QDate(2024, 3, 1), QDate(2024, 3, 31));
        finca->ejecutar("DELETE FROM DatosFinca WHERE Control IN ('txtNomFinca', 'txtNomProp0')");
        finca->ejecutar("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', ?)", {QString("<&'>")});
        finca->ejecutar("INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomProp0', NULL)");
        parametro("Imagen", "res\\logo-vesk-reporte.jpg");
        parametro("TextoTitulo", "Cabaña El Ñandú");
    }
    QString cabeza(bool proyeccion = false, const QString& titulo = {})
    {
        return Encabezado(*finca->conexion(), QDate(2024, 9, 5), proyeccion, titulo);
    }
};

TEST_F(PaginaListado, LogoYTextoSegunVerEncabezados)
{
    const struct {
        const char* ver;  // nullptr: no row
        bool logo;
        bool texto;
    } casos[] = {{"0", false, false}, {"1", false, true}, {"2", true, false}, {"3", true, true}, {nullptr, true, true},
                 // compared as stored: anything else shows both
                 {" 1", true, true}, {"0 ", true, true}, {"", true, true}};
    for (const auto& c : casos) {
        if (c.ver)
            parametro("verEncabezados", c.ver);
        else
            sinParametro("verEncabezados");
        const QString h = cabeza();
        EXPECT_EQ(h.contains("<img src='res\\logo-vesk-reporte.jpg'>\r\n"), c.logo) << (c.ver ? c.ver : "sin fila");
        EXPECT_EQ(h.contains("<div align='right'><h3>Cabaña El Ñandú</h3></div></td>\r\n"), c.texto)
            << (c.ver ? c.ver : "sin fila");
    }
}

TEST_F(PaginaListado, CabezaConDatosEscapadosYFechas)
{
    const QString h = cabeza(false, "  Mi listado");
    EXPECT_TRUE(h.startsWith("<HTML>\r\n<HEAD>\r\n<meta charset='utf-8'>\r\n"));
    EXPECT_TRUE(h.contains("<H1>Granja: &lt;&amp;&#39;&gt;</H1>\r\n<P>No especificado</P>\r\n"));
    EXPECT_TRUE(h.contains("<H1>  Mi listado</H1><TABLE border='1' width='100%'>\r\n"));
    EXPECT_TRUE(h.contains("<TD width='50%' align='right'>05-sep-2024</TD>"));
    EXPECT_TRUE(h.contains("<TD width='50%' align='right'>15-jun-2024</TD>"));
    EXPECT_TRUE(h.contains("<TD width='50%' align='right'>01-mar-2024   a 31-mar-2024</TD>"));
    EXPECT_TRUE(h.endsWith("</TABLE>\r\n"));
    // Blanks only make a title empty; a tab, a no-break space or a line end is one.
    const struct {
        QString titulo, h1;
    } titulos[] = {{"   ", "<H1>Sin Titulo</H1>"},
                   {"", "<H1>Sin Titulo</H1>"},
                   {"\t", "<H1>\t</H1>"},
                   {" \u00A0 ", "<H1> \u00A0 </H1>"},
                   {"\r\n", "<H1>\r\n</H1>"}};
    for (const auto& t : titulos)
        EXPECT_TRUE(cabeza(true, t.titulo).contains(t.h1 + "<TABLE")) << t.titulo.toStdString();
    EXPECT_TRUE(cabeza(true).contains("Fecha de proyección :</TH>\r\n<TD width='50%' align='right'>31-mar-2024</TD>"));
    finca->ejecutar("DELETE FROM DatosFinca WHERE Control = 'txtNomFinca'");
    EXPECT_TRUE(cabeza().contains("<H1>Granja: </H1>"));
}

// Farm and owner come from one read of both rows: each value stays with its
// own control, whatever the rows' order and the controls' case.
TEST_F(PaginaListado, GranjaYPropietarioCadaUnoConSuFila)
{
    const char* const nulo = nullptr;
    const struct {
        std::optional<const char*> propietario, finca;  // nullopt: no row; nulo: a null value
        const char* h1;
        const char* p;
    } casos[] = {
        {"Ana Ruiz", "La Loma", "<H1>Granja: La Loma</H1>", "<P>Ana Ruiz</P>"},
        {"Ana Ruiz", std::nullopt, "<H1>Granja: </H1>", "<P>Ana Ruiz</P>"},
        {std::nullopt, "La Loma", "<H1>Granja: La Loma</H1>", "<P></P>"},
        {"Ana Ruiz", nulo, "<H1>Granja: Sin Nombre</H1>", "<P>Ana Ruiz</P>"},
        {nulo, "La Loma", "<H1>Granja: La Loma</H1>", "<P>No especificado</P>"},
    };
    for (const auto& c : casos) {
        finca->ejecutar("DELETE FROM DatosFinca WHERE Control IN ('txtNomFinca', 'txtNomProp0')");
        // The owner's row first, and the controls in other cases.
        for (const auto& [control, valor] : {std::pair{"TXTNOMPROP0", c.propietario}, std::pair{"TxtNomFinca", c.finca}})
            if (valor)
                finca->ejecutar("INSERT INTO DatosFinca (Control, Valor) VALUES (?, ?)",
                                {QString(control), *valor ? QVariant(QString(*valor)) : QVariant()});
        const QString h = cabeza();
        EXPECT_TRUE(h.contains(c.h1)) << c.h1;
        EXPECT_TRUE(h.contains(c.p)) << c.p;
    }
}

// The sampling head: a test or destination of blanks only, or empty, reads
// "&nbsp;"; a tab is a typed text, and the sample type and sampler are
// written as typed whatever they hold.
TEST_F(PaginaListado, TomaDeMuestrasSoloBlancosEsCeldaVacia)
{
    auto celda = [](const char* etiqueta, const QString& valor) {
        return QString("%1 :</TH>\r\n<TD width='50%' align='right'>%2</TD>").arg(etiqueta, valor);
    };
    const struct {
        QString escrito, celda;
    } casos[] = {{"", "&nbsp;"}, {"   ", "&nbsp;"}, {"\t", "\t"}, {" \t ", " \t "}, {"Brucela", "Brucela"}};
    for (const auto& c : casos) {
        const QString h = EncabezadoTomaMuestra(*finca->conexion(), QDate(2024, 9, 5),
                                                {c.escrito, c.escrito, c.escrito, c.escrito}, true, {});
        SCOPED_TRACE(c.escrito.toStdString());
        EXPECT_TRUE(h.contains(celda("Tipo de Muestra", c.escrito)));
        EXPECT_TRUE(h.contains(celda("Prueba a Realizar", c.celda)));
        EXPECT_TRUE(h.contains(celda("Realizó Toma", c.escrito)));
        EXPECT_TRUE(h.contains(celda("Destino", c.celda)));
    }
}

// The whole head against stored files, one per verEncabezados setting.
TEST_F(PaginaListado, CabezasDeReferencia)
{
    for (const char* ver : {"0", "1", "2", "3", ""}) {
        if (*ver)
            parametro("verEncabezados", ver);
        else
            sinParametro("verEncabezados");
        const QString nombre = QStringLiteral("encabezado-%1.htm").arg(*ver ? ver : "sin");
        const QString cabezaActual = cabeza(false, "Inventario & otros");
        EXPECT_TRUE(paginadorada::Comparar(QStringLiteral(VESKAROL_GOLDEN_DIR "/") + nombre, cabezaActual));
    }
}

TEST(EscaparHtml, CincoSignosYElEspacioDuro)
{
    EXPECT_EQ(EscaparHtml("a&b<c>d\"e'f&nbsp;g"), "a&amp;b&lt;c&gt;d&quot;e&#39;f&nbsp;g");
}

TEST(EscribirPagina, UnFalloDejaLaPaginaAnterior)
{
    // A page name at the file system's length limit leaves no room for the
    // temporary file beside it, so the save fails whoever runs the test.
    const QString dir = testenv::newTempDir();
    const QString ruta = dir + u'/' + QString(251, u'p') + QStringLiteral(".htm");
    {
        QFile vieja(ruta);
        ASSERT_TRUE(vieja.open(QIODevice::WriteOnly));
        vieja.write("vieja");
    }
    QString error;
    EXPECT_FALSE(EscribirPagina(ruta, "nueva", &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "vieja");
}

TEST(EscribirPagina, LaNuevaReemplazaALaViejaConSusPermisosYSinTemporales)
{
    const QString dir = testenv::newTempDir();
    const QString ruta = dir + QStringLiteral("/Informe.htm");
    {
        QFile vieja(ruta);
        ASSERT_TRUE(vieja.open(QIODevice::WriteOnly));
        vieja.write("vieja, y más larga que la nueva");
    }
    const QFileDevice::Permissions permisos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                              QFileDevice::WriteUser | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(ruta, permisos));
    ASSERT_TRUE(EscribirPagina(ruta, QStringLiteral("nueva ñ")));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QStringLiteral("nueva ñ").toUtf8());
    EXPECT_EQ(QFileInfo(ruta).permissions(), permisos);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Informe.htm")});
}

// What stands at the page's path when it is replaced: the old page is held
// open across the rename (its blocks freed later, elsewhere). A link is
// replaced, not followed; a pipe is not waited on; a folder fails the save
// and stays, with no temporary file left beside it.
TEST(EscribirPagina, LoQueHayEnLaRutaAlReemplazarla)
{
    enum class Hay { Enlace, Tuberia, Carpeta };
    for (const Hay hay : {Hay::Enlace, Hay::Tuberia, Hay::Carpeta}) {
        SCOPED_TRACE(int(hay));
        const QString dir = testenv::newTempDir();
        const QString ruta = dir + QStringLiteral("/Informe.htm");
        const QString otra = dir + QStringLiteral("/otra.htm");
        switch (hay) {
        case Hay::Enlace: {
            QFile f(otra);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("otra");
            f.close();
            ASSERT_TRUE(QFile::link(otra, ruta));
            break;
        }
        case Hay::Tuberia: ASSERT_EQ(::mkfifo(QFile::encodeName(ruta).constData(), 0644), 0); break;
        case Hay::Carpeta: ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("Informe.htm/dentro"))); break;
        }
        QString error;
        const bool hecho = EscribirPagina(ruta, QStringLiteral("nueva"), &error);
        if (hay == Hay::Carpeta) {
            EXPECT_FALSE(hecho);
            EXPECT_FALSE(error.isEmpty());
            EXPECT_TRUE(QFileInfo(ruta).isDir());
            EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{});
            continue;
        }
        ASSERT_TRUE(hecho) << error.toStdString();
        const QFileInfo info(ruta);
        EXPECT_TRUE(info.isFile() && !info.isSymLink());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "nueva");
        if (hay == Hay::Enlace) {
            QFile o(otra);
            ASSERT_TRUE(o.open(QIODevice::ReadOnly));
            EXPECT_EQ(o.readAll(), "otra");
        }
    }
}

// Stretches go to the page's file as the caller refills its buffer: each
// stretch whole and in its order, no byte past its length. A write that
// fails (the file size limit) fails the commit: the old page stays, no
// temporary file is left.
TEST(TramosPagina, EnOrdenYUnaEscrituraFallidaDejaLaPaginaAnterior)
{
    const auto tramo = [](int i) { return std::string(size_t(300000 + 7919 * i), char('a' + i % 26)); };
    const int n = 40;
    for (const bool limitada : {false, true}) {
        SCOPED_TRACE(limitada);
        const QString dir = testenv::newTempDir();
        const QString ruta = dir + QStringLiteral("/Informe.htm");
        {
            QFile vieja(ruta);
            ASSERT_TRUE(vieja.open(QIODevice::WriteOnly));
            vieja.write("vieja");
        }
        rlimit antes{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
        const auto senal = std::signal(SIGXFSZ, SIG_IGN);
        bool hecho = false;
        std::string esperado, buffer;
        {
            TramosPagina t(ruta);
            ASSERT_TRUE(t.open());
            if (limitada) {
                rlimit menor = antes;
                menor.rlim_cur = 4 * 1024 * 1024;
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &menor), 0);
            }
            for (int i = 0; i < n; ++i) {
                // The buffer given back is refilled at once, as a page does.
                const std::string b = tramo(i);
                buffer.assign(b);
                buffer.append(size_t(i), '#');  // bytes past the stretch's length are not written
                esperado += b;
                t.entregar(buffer, b.size());
            }
            t.escribir("<largo>");
            hecho = t.commit("<fin>");
            esperado += "<largo><fin>";
            ::setrlimit(RLIMIT_FSIZE, &antes);
            std::signal(SIGXFSZ, senal);
            EXPECT_EQ(t.errorString().isEmpty(), hecho);
        }
        EXPECT_EQ(hecho, !limitada);
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray leida = f.readAll();
        if (limitada)
            EXPECT_EQ(leida, "vieja");
        else
            EXPECT_TRUE(leida == QByteArray::fromStdString(esperado)) << leida.size() << " " << esperado.size();
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Informe.htm")});
    }
}

// Batches reach the caller in order whichever thread ends first (the first
// waits for the last one in flight); a failed batch is thrown to the caller
// once those in flight are done, and none after it is handed over.
TEST(LotesEnOrden, EnOrdenYUnFalloLlegaAlQueLlama)
{
    for (const size_t enVuelo : {size_t(1), size_t(3), size_t(16)}) {
        SCOPED_TRACE(enVuelo);
        const size_t ultimo = std::min<size_t>(enVuelo, 10) - 1;
        std::promise<void> hecho;
        const std::shared_future<void> ultimoHecho = hecho.get_future().share();
        std::vector<size_t> entregados;
        LotesEnOrden(
            10, enVuelo,
            [&](size_t i) {
                if (i == 0 && ultimo > 0)
                    ultimoHecho.wait();
                if (i == ultimo && ultimo > 0)
                    hecho.set_value();
                return i * 10;
            },
            [&](size_t lote) { entregados.push_back(lote); });
        std::vector<size_t> esperados(10);
        std::iota(esperados.begin(), esperados.end(), 0);
        for (size_t& e : esperados)
            e *= 10;
        EXPECT_EQ(entregados, esperados);
    }

    std::atomic<int> enCurso{0};
    std::atomic<int> hechos{0};
    std::vector<size_t> entregados;
    EXPECT_THROW(LotesEnOrden(
                     10, 4,
                     [&](size_t i) {
                         ++enCurso;
                         const bool falla = i == 3;
                         if (!falla)
                             ++hechos;
                         --enCurso;
                         if (falla)
                             throw std::runtime_error("lote");
                         return i;
                     },
                     [&](size_t lote) { entregados.push_back(lote); }),
                 std::runtime_error);
    // Those in flight beside the failed one (4 to 6) ran to their end
    // before it was thrown; none was started after it.
    EXPECT_EQ(enCurso.load(), 0);
    EXPECT_EQ(hechos.load(), 6);
    EXPECT_EQ(entregados, (std::vector<size_t>{0, 1, 2}));
}

}  // namespace
