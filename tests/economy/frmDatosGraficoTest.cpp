// The value history window offscreen: what it cannot read, and an animal
// with no birth date, go to the central handler under the procedure that
// reads them, with no box of the window's own.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "core/DialogService.h"
#include "core/VariablesGlobales.h"
#include "core/grid/DataGrid.h"
#include "core/grid/Twips.h"
#include "core/ui/ChartControl.h"
#include "economy/frmDatosGrafico.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class frmDatosGraficoTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        Dialogos::instalar(&dialogos);
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Nacimiento, ValorIngreso) "
                                       "VALUES (1, 'C1', -1, -1, '2023-01-01', 200), (2, 'C2', -1, -1, NULL, 150)"));
        for (int animal : {1, 2})
            finca->ejecutar(QStringLiteral("INSERT INTO AnimalValorizacion (IDAnimal, IDCategoria, Anio, Mes, Edad, "
                                           "ValorAnterior, Valor, Proceso) VALUES (?1, 1, 2023, 1, 0, 200, 250, 'C'), "
                                           "(?1, 3, 2023, 2, 1, 250, 300, 'C')"),
                            {animal});
    }
    void TearDown() override
    {
        Dialogos::instalar(nullptr);
        FincaTest::TearDown();
    }
    int registrados(const char* procedimiento) const
    {
        return finca
            ->escalar(QStringLiteral("SELECT count(*) FROM RegistroErrores WHERE Procedimiento = ? "
                                     "AND Objeto = 'frmDatosGrafico'"),
                      {QString::fromLatin1(procedimiento)})
            .toInt();
    }
    void sinCajaPropia() const
    {
        for (const auto& m : dialogos.mensajes())
            EXPECT_FALSE(m.texto.startsWith(QStringLiteral("No se pud"))) << m.texto.toStdString();
    }
    void construir(frmDatosGrafico& w, qint64 animal)
    {
        for (int i = 0; i < 4; ++i)
            dialogos.encolarRespuesta(Dialogos::vbAbort);
        w.lIDAnimal = animal;
        w.PonerTab(QStringLiteral("Valorizacion"), QStringLiteral("Valorización"));
        w.Construir();
    }

    Dialogos::ScriptedDialogService dialogos;
};

TEST_F(frmDatosGraficoTest, SinFechaDeNacimientoLaGraficaVaAlManejador)
{
    frmDatosGrafico w;
    construir(w, 1);
    EXPECT_EQ(registrados("GraficaGeneral"), 0);
    ASSERT_EQ(w.chartGeneral->Content().series.size(), 1u);
    construir(w, 2);
    EXPECT_EQ(w.grdDatos->rowCount(), 2);
    EXPECT_EQ(registrados("GraficaGeneral"), 1);
    sinCajaPropia();
}

TEST_F(frmDatosGraficoTest, UnaLecturaQueFallaVaAlManejador)
{
    finca->ejecutar(QStringLiteral("ALTER TABLE AnimalValorizacion RENAME TO Apartada"));
    frmDatosGrafico w;
    construir(w, 1);
    EXPECT_EQ(registrados("AlistarRejillaValorizacion"), 1);
    EXPECT_EQ(registrados("GraficaGeneral"), 1);
    EXPECT_EQ(w.grdDatos->rowCount(), 0);
    sinCajaPropia();
}

// The designed size; a resize gives the tab strip, the grid, the chart's
// height and left and the close button their places from the inner size,
// and an inner height of 735 twips or less moves nothing.
TEST_F(frmDatosGraficoTest, ElTamanoSigueSusReglas)
{
    frmDatosGrafico w;
    EXPECT_EQ(w.size(), QSize(Twips::toPixels(12060), Twips::toPixels(4545)));
    w.show();
    const auto tamano = [&](int ancho, int alto) {
        w.resize(Twips::toPixels(ancho), Twips::toPixels(alto));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    tamano(13000, 5000);
    const int ancho = Twips::fromPixels(w.width()), alto = Twips::fromPixels(w.height());
    EXPECT_EQ(w.tabDatos->size(), QSize(Twips::toPixels(ancho - 6000), Twips::toPixels(alto - 1000)));
    EXPECT_EQ(w.grdDatos->size(), QSize(Twips::toPixels(ancho - 6240), Twips::toPixels(alto - 1480)));
    EXPECT_EQ(w.chartGeneral->x(), Twips::toPixels(ancho - 5760));
    EXPECT_EQ(w.chartGeneral->height(), Twips::toPixels(alto - 650));
    EXPECT_EQ(w.cmdCancel->pos(), QPoint(Twips::toPixels(ancho - 1095), Twips::toPixels(alto - 495)));
    const QRect rejilla = w.grdDatos->geometry();
    tamano(9000, 700);
    EXPECT_EQ(w.grdDatos->geometry(), rejilla);
    construir(w, 1);
    EXPECT_EQ(w.tabDatos->y(), Twips::toPixels(370));
    EXPECT_EQ(w.grdDatos->y(), Twips::toPixels(730));
}

// The history grid takes the program's grid look: a tablet's large fonts
// and rows on a tablet, the program's own on a computer.
TEST_F(frmDatosGraficoTest, LaRejillaSigueElModoDePantalla)
{
    const int modo = ModoPantalla::g_TipoDispositivo;
    for (const int m : {ModoPantalla::kTablet, ModoPantalla::kComputador}) {
        SCOPED_TRACE(m);
        ModoPantalla::g_TipoDispositivo = m;
        frmDatosGrafico w;
        const bool tableta = m == ModoPantalla::kTablet;
        const int puntos = tableta ? DataGrid::kTabletPointSize : QApplication::font(w.grdDatos).pointSize();
        EXPECT_EQ(w.grdDatos->font().pointSize(), puntos);
        EXPECT_EQ(w.grdDatos->horizontalHeader()->font().pointSize(), puntos);
        if (tableta) {
            EXPECT_EQ(w.grdDatos->verticalHeader()->defaultSectionSize(),
                      Twips::toPixels(DataGrid::kTabletRowHeightTwips));
        }
    }
    ModoPantalla::g_TipoDispositivo = modo;
}

// The category names are the column's own list: a list that cannot be read
// goes to the handler under the grid's list filler and the rows still show,
// with their stored category numbers.
TEST_F(frmDatosGraficoTest, UnaListaDeCategoriasQueNoSeLeeDejaLasFilasConSuNumero)
{
    frmDatosGrafico w;
    w.AlistarRejillaValorizacion(1, {});
    ASSERT_EQ(w.grdDatos->rowCount(), 2);
    const QString nombre = w.grdDatos->item(0, 2)->text();
    EXPECT_NE(nombre, QStringLiteral("1"));
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Categorias"));
    w.AlistarRejillaValorizacion(1, {});
    EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basFunciones.CargarComboColumnaGrilla")});
    ASSERT_EQ(w.grdDatos->rowCount(), 2);
    EXPECT_EQ(w.grdDatos->item(0, 2)->text(), QStringLiteral("1"));
    EXPECT_EQ(w.grdDatos->item(1, 2)->text(), QStringLiteral("3"));
    w.AlistarRejillaValorizacion(1, {});
    EXPECT_EQ(w.grdDatos->item(0, 2)->text(), nombre);
    sinCajaPropia();
}

// Column by column: the headings in order, centred, and each cell's side:
// the age and the category stand left, year and month as numbers right,
// the values (text with two decimals) and the process left.
TEST_F(frmDatosGraficoTest, LasColumnasLlevanSuTituloYSuAlineacion)
{
    frmDatosGrafico w;
    construir(w, 1);
    ASSERT_EQ(w.grdDatos->rowCount(), 2);
    const struct {
        const char* titulo;
        Qt::Alignment lado;
    } columnas[] = {{"ID Animal", Qt::AlignLeft}, {"Edad", Qt::AlignLeft},  {"Categoría", Qt::AlignLeft},
                    {"Año", Qt::AlignRight},      {"Mes", Qt::AlignRight},  {"Valor", Qt::AlignLeft},
                    {"Valor Actualizado", Qt::AlignLeft}, {"Proceso", Qt::AlignLeft}};
    ASSERT_EQ(w.grdDatos->columnCount(), 8);
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(columnas[c].titulo);
        EXPECT_EQ(w.grdDatos->horizontalHeaderItem(c)->text(), QString::fromUtf8(columnas[c].titulo));
        EXPECT_EQ(w.grdDatos->horizontalHeader()->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const QTableWidgetItem* celda = w.grdDatos->item(0, c);
        ASSERT_NE(celda, nullptr);
        const auto lado = Qt::Alignment(celda->textAlignment()) & Qt::AlignHorizontal_Mask;
        EXPECT_EQ(lado == Qt::AlignRight ? Qt::AlignRight : Qt::AlignLeft, columnas[c].lado);
    }
}

// The two values are amounts; one never stored stays an empty cell, not a
// zero amount.
TEST_F(frmDatosGraficoTest, UnValorSinGuardarDejaSuCeldaVacia)
{
    finca->ejecutar(QStringLiteral("UPDATE AnimalValorizacion SET ValorAnterior = NULL WHERE IDAnimal = 1 AND Mes = 1"));
    frmDatosGrafico w;
    w.AlistarRejillaValorizacion(1, {});
    ASSERT_EQ(w.grdDatos->rowCount(), 2);
    int conValor = -1;
    for (int r = 0; r < 2; ++r)
        if (w.grdDatos->item(r, 4)->text() == QStringLiteral("1"))
            conValor = r;
    ASSERT_GE(conValor, 0);
    EXPECT_EQ(w.grdDatos->item(conValor, 5)->text(), QString());
    EXPECT_FALSE(w.grdDatos->item(conValor, 6)->text().isEmpty());
    EXPECT_FALSE(w.grdDatos->item(1 - conValor, 5)->text().isEmpty());
}

// The entry and exit values come from the animal's own look-up: a read it
// cannot make is told under that look-up and leaves the labels as they
// were; an animal that has left shows its exit label, empty without a value.
TEST_F(frmDatosGraficoTest, LosValoresDelAnimalSeLeenConSuBusqueda)
{
    frmDatosGrafico w;
    construir(w, 1);
    EXPECT_EQ(w.lblValorEntrada->text(), QStringLiteral("200"));
    EXPECT_TRUE(w.lblValorSalida->isHidden());
    {
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Animales"), QStringLiteral("ValorIngreso"));
        construir(w, 2);
        ASSERT_FALSE(rechazo.informados.isEmpty());
        EXPECT_EQ(rechazo.informados.first(), QStringLiteral("CAnimal.BuscarAnimal"));
    }
    EXPECT_EQ(w.lblValorEntrada->text(), QStringLiteral("200"));
    finca->ejecutar(QStringLiteral("UPDATE Animales SET Presente = 0, ValorSalida = 0 WHERE IDAnimal = 1"));
    construir(w, 1);
    EXPECT_FALSE(w.lblEtiquetaValorSalida->isHidden());
    EXPECT_FALSE(w.lblValorSalida->isHidden());
    EXPECT_EQ(w.lblValorSalida->text(), QString());
    sinCajaPropia();
}

// A click on a heading orders by that column alone: rows that tie on it keep
// the order they were stored in; "Año" or "Mes" goes back to year, month.
TEST_F(frmDatosGraficoTest, UnClicEnElTituloOrdenaPorSuColumnaYLosEmpatesQuedanComoSeGuardaron)
{
    finca->ejecutar(QStringLiteral("DELETE FROM AnimalValorizacion WHERE IDAnimal = 1"));
    finca->ejecutar(QStringLiteral("INSERT INTO AnimalValorizacion (IDAnimal, IDCategoria, Anio, Mes, Edad, ValorAnterior, "
                                   "Valor, Proceso) VALUES (1, 1, 2023, 3, 2, 300, 320, 'C'), "
                                   "(1, 1, 2023, 1, 0, 200, 250, 'C'), (1, 1, 2023, 2, 1, 250, 300, 'C')"));
    frmDatosGrafico w;
    construir(w, 1);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto meses = [&] {
        QStringList m;
        for (int r = 0; r < w.grdDatos->rowCount(); ++r)
            m << w.grdDatos->item(r, 4)->text();
        return m.join(u' ');
    };
    EXPECT_EQ(meses(), QStringLiteral("1 2 3"));
    QHeaderView* h = w.grdDatos->horizontalHeader();
    const auto clic = [&](int col) {
        w.grdDatos->scrollTo(w.grdDatos->model()->index(0, col));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
    };
    struct Caso {
        int columna;
        const char* meses;
    };
    for (const Caso& c : {Caso{2, "3 1 2"}, Caso{0, "3 1 2"}, Caso{7, "3 1 2"}, Caso{1, "1 2 3"}, Caso{3, "1 2 3"},
                          Caso{2, "3 1 2"}, Caso{4, "1 2 3"}}) {
        clic(c.columna);
        EXPECT_EQ(meses(), QString::fromLatin1(c.meses)) << "columna " << c.columna;
    }
}

}  // namespace
