#include "ReglasPrograma.h"
#include "VerificadorArquitectura.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace arquitectura;

const VerificadorArquitectura& Programa()
{
    static const VerificadorArquitectura v(QStringLiteral(VESKAROL_SOURCE_DIR), ReglasPrograma());
    return v;
}

std::string Lista(const std::vector<Violacion>& v)
{
    QStringList l;
    for (const Violacion& x : v)
        l << x.texto();
    return l.join(u'\n').toStdString();
}

// A checker that read nothing would pass everything: it must see the
// program's libraries and a known owner's writes.
TEST(Arquitectura, ElVerificadorLeeElPrograma)
{
    const QStringList bibliotecas = Programa().bibliotecas();
    EXPECT_TRUE(bibliotecas.contains(QStringLiteral("vesk_db")));
    EXPECT_TRUE(bibliotecas.contains(QStringLiteral("vesk_shell")));
    const auto& e = Programa().escrituras();
    for (const QString& via : {QStringLiteral("EscritorTabla::Insertar"), QStringLiteral("EscritorTabla::Borrar")}) {
        EXPECT_TRUE(std::any_of(e.begin(), e.end(), [&](const Escritura& x) {
            return x.archivo == u"records/CPesaje.cpp" && x.tabla == u"Pesajes" && x.via == via;
        })) << via.toStdString();
    }
}

TEST(Arquitectura, CadaTablaLaEscribeSuDueno)
{
    const auto v = Programa().violacionesDeEscritura();
    EXPECT_TRUE(v.empty()) << Lista(v);
}

TEST(Arquitectura, CadaAreaUsaSoloLasDeAbajo)
{
    const auto v = Programa().violacionesDeCapas();
    EXPECT_TRUE(v.empty()) << Lista(v);
}

// Reads go through db::Connection: only the adapters and the windows that
// bind a recordset (and the readers still listed to move) include its shapes;
// a moved reader takes its row with it.
TEST(Arquitectura, SoloLosAdaptadoresYLasVentanasQueAtanUnRecordsetLeenPorEl)
{
    const auto v = Programa().violacionesDeLectura();
    EXPECT_TRUE(v.empty()) << Lista(v);
    const auto sobrantes = Programa().lectoresSinUso();
    EXPECT_TRUE(sobrantes.empty()) << Lista(sobrantes);
}

// A closed bypass takes its exception with it.
TEST(Arquitectura, CadaExcepcionSigueEnUso)
{
    const auto v = Programa().excepcionesSinUso();
    EXPECT_TRUE(v.empty()) << Lista(v);
}

}  // namespace
