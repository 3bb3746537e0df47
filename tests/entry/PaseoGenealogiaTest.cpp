// Walk: the animal window's "Grupos" and "Genealogía" buttons open the
// animal's group history and its pedigree page; the page's rows carry the
// ancestors' numbers as the main window's page events read them.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/TrampaEscuchada.h"

#include "animals/frmAnimal.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "entry/frmGene.h"
#include "entry/frmGridGrupos.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

using paseo::Paseo;

template <class T>
T* esperarVentana(const QString& nombre)
{
    T* w = nullptr;
    Paseo::esperar([&] {
        w = qobject_cast<T*>(WindowManager::instancia().ventana(nombre));
        return w && w->isVisible();
    });
    return w;
}

TEST(PaseoGenealogia, GruposYGenealogiaDesdeLaFichaDelAnimal)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Genealogia.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, IDPadre, IDMadre, Nacimiento) VALUES "
                                  "(1234, 'Oveja <1>', -1, -1, 10, 20, '2020-01-01'), (10, 'Carnero & Cia', 0, -1, 0, 0, '2015-01-01'), "
                                  "(20, 'Madre', -1, 0, 0, 0, '2015-01-01')"));
        c->execute(QStringLiteral("INSERT INTO ListaGrupo (IDGrupo, Descripcion) VALUES (31, 'Lote A')"));
        c->execute(QStringLiteral("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada, FechaSalida) VALUES "
                                  "(31, 1234, '2023-01-01', '2023-06-01'), (31, 1234, '2024-01-01', NULL)"));
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    basFunciones::CargarFichaAnimal(QStringLiteral("1234"));
    auto* ficha = esperarVentana<frmAnimal>(QString::fromLatin1(frmAnimal::kNombre));
    ASSERT_NE(ficha, nullptr);

    // "Grupos": the history of the animal, the open membership last.
    Paseo::clic(ficha->cmdGrupos());
    auto* grupos = esperarVentana<frmGridGrupos>(frmGridGrupos::kNombreVentana);
    ASSERT_NE(grupos, nullptr);
    EXPECT_EQ(grupos->cboAnimal()->currentText(), QStringLiteral("Oveja <1>"));
    DataGrid& g = grupos->grdGrupos();
    ASSERT_TRUE(Paseo::esperar([&] { return g.ApproxCount() == 2; }));
    EXPECT_EQ(g.cellText(1, 3), QString());
    EXPECT_FALSE(g.AllowUpdate());
    // The dam, no longer present, is listed in brackets.
    EXPECT_GE(grupos->cboAnimal()->findText(QStringLiteral("[Madre  NP]")), 0);

    // "Genealogía": the page, its rows carrying the numbers.
    Paseo::clic(ficha->cmdGenealogia());
    auto* gene = esperarVentana<frmGene>(frmGene::kNombreVentana);
    ASSERT_NE(gene, nullptr);
    ASSERT_TRUE(gene->webGene()->esperarCarga());
    auto doc = gene->webGene()->Document();
    ASSERT_TRUE(doc);
    auto fila = doc->getElementById(QStringLiteral("Animal000000000010"));
    ASSERT_TRUE(fila);
    EXPECT_TRUE(fila->innerText().contains(QStringLiteral("Carnero & Cia")));
    EXPECT_TRUE(doc->getElementById(QStringLiteral("Animal000000001234")));
    EXPECT_TRUE(doc->getElementById(QStringLiteral("Animal000000000020")));
    Paseo::captura(QStringLiteral("frmGene"), gene);
}

// "Genealogía" while the page cannot be written (a folder holds its place):
// the failure is told under the page's routine and "Reintentar" writes it
// again; the page comes once the place is free.
TEST(PaseoGenealogia, UnaPaginaQueNoSeEscribeSeReintentaAlPedirlo)
{
    Paseo p;
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("GenealogiaBloqueada.fin"));
    {
        auto c = fincaprueba::abrir(ruta);
        c->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Nacimiento) VALUES "
                                  "(1234, 'Oveja', -1, -1, '2020-01-01')"));
    }
    ASSERT_TRUE(p.principal().AbrirArchivo(ruta));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    basFunciones::CargarFichaAnimal(QStringLiteral("1234"));
    auto* ficha = esperarVentana<frmAnimal>(QString::fromLatin1(frmAnimal::kNombre));
    ASSERT_NE(ficha, nullptr);

    const QString pagina = frmGene::RutaPagina();
    QFile::remove(pagina);
    ASSERT_TRUE(QDir().mkpath(pagina));
    {
        TrampaEscuchada trampa({Dialogos::vbRetry, Dialogos::vbAbort}, true);
        Paseo::clic(ficha->cmdGenealogia());
        Paseo::esperar([&] { return trampa.atrapados.size() >= 2; });
        EXPECT_EQ(trampa.atrapados, (QStringList{QStringLiteral("75 frmGene.ArmaHTML"), QStringLiteral("75 frmGene.ArmaHTML")}));
    }
    ASSERT_TRUE(QDir(pagina).removeRecursively());
    EXPECT_TRUE(frmGene::ArmaHTML(1234));
    EXPECT_TRUE(QFile::exists(pagina));
}

}  // namespace
