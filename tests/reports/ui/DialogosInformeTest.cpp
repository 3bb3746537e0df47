// The report dialogs offscreen: the period dialog's refusals and what it
// stores, and the filter dialog's rows as entries are ticked and bounds typed.

#include "../FincaInformes.h"
#include "support/TrampaEscuchada.h"

#include "core/DialogService.h"
#include "core/QtPrinters.h"
#include "core/db/Connection.h"
#include "core/ui/frmBarra.h"
#include "reports/EsperaInforme.h"
#include "reports/frmFiltroInformes.h"
#include "reports/frmIntervaloAnalisisArboles.h"
#include "reports/frmPartos.h"
#include "reports/frmPeriodoInforme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include "core/ui/CajaFecha.h"
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QWidget>

namespace {

// The progress window of a report run: up at the run's first value (none
// for a run that moves no bar), showing each value, closed when full, and
// closed for the rest of the run.
TEST(EsperaInforme, LaBarraSaleConElPrimerValorYSeCierraLlena)
{
    QWidget principal;
    principal.resize(800, 600);
    principal.show();
    auto barras = [&] {
        QList<frmBarra*> visibles;
        for (frmBarra* b : principal.findChildren<frmBarra*>())
            if (b->isVisible())
                visibles << b;
        return visibles;
    };
    {
        EsperaInforme espera(&principal, true);
        EXPECT_TRUE(barras().isEmpty());
    }
    EsperaInforme espera(&principal, true);
    const Progreso progreso = espera.progreso();
    progreso(QString(), 15);
    ASSERT_EQ(barras().size(), 1);
    EXPECT_EQ(barras().front()->valor(), 15);
    EXPECT_EQ(barras().front()->lbMensaje->text(), QStringLiteral("Avance del Proceso.."));
    progreso(QString(), 88);
    EXPECT_EQ(barras().front()->valor(), 88);
    progreso(QString(), 100);
    EXPECT_TRUE(barras().isEmpty());
    progreso(QString(), 100);
    EXPECT_TRUE(barras().isEmpty());
    EXPECT_EQ(espera.barra(), nullptr);
}

TEST(frmPeriodoInforme, RefusaLoQueNoSirveYGuardaElPeriodo)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    // A refusal leaves what was stored before it: the date always, the unit
    // once the periodicity is there, the periodicity once it is read.
    struct Caso {
        const char* columnas;
        const char* periodicidad;
        const char* mensaje;  // nullptr: accepted
        const char* unidad;
        int guardada;  // Periodicidad afterwards
    };
    const Caso casos[] = {
        {"13", "1", "Máximo 12 Columnas.", "yyyy", 9},
        {"12.5", "1", "Máximo 12 Columnas.", "yyyy", 9},
        {"  ", "", "Debe capturar el número de períodos.", "yyyy", 9},
        {"3", " ", "Debe especificar la periodicidad del informe.", "yyyy", 9},
        // Only blanks are trimmed: a tab or a no-break space is a text, and no number.
        {"\t", "1", "El número de columnas debe ser un número entero mayor que cero.", "ww", 1},
        {"3", "\u00A0", "La periodicidad debe ser un número entero mayor que cero.", "ww", 9},
        {"0", "1", "El número de columnas debe ser un número entero mayor que cero.", "ww", 1},
        {"-2", "1", "El número de columnas debe ser un número entero mayor que cero.", "ww", 1},
        {"3", "0", "La periodicidad debe ser un número entero mayor que cero.", "ww", 9},
        {"3", "dos", "La periodicidad debe ser un número entero mayor que cero.", "ww", 9},
        {"3", "40000", "El número de periodos debe ser menor que 100", "ww", 9},
        {"-40000", "3", "El número de periodos debe ser menor que 100", "ww", 3},
        // The 16-bit range runs from -32768: that one is in range, and only
        // the refusal of counts below 1 meets it.
        {"3", "-32768", "La periodicidad debe ser un número entero mayor que cero.", "ww", 9},
        {"-32768", "3", "El número de columnas debe ser un número entero mayor que cero.", "ww", 3},
        {"3", "-32769", "El número de periodos debe ser menor que 100", "ww", 9},
        {" 7 ", "2", nullptr, "ww", 2},
    };
    for (const Caso& c : casos) {
        ParametrosInforme e;
        e.NumeroPeriodos = 4;
        e.UnidadPeriodo = QStringLiteral("yyyy");
        e.Periodicidad = 9;
        frmPeriodoInforme d(e);
        EXPECT_EQ(d.txtNumeroPeriodos->text(), QStringLiteral("12"));
        EXPECT_EQ(d.cboPeriodicidad->currentText(), QStringLiteral("meses"));
        d.dtpFechaFinal->setDate(QDate(2024, 4, 30));
        d.txtNumeroPeriodos->setText(QString::fromUtf8(c.columnas));
        d.txtPeriodicidad->setText(QString::fromUtf8(c.periodicidad));
        d.cboPeriodicidad->setCurrentIndex(1);
        d.chkFiltro->setChecked(true);
        dialogos.limpiar();
        d.cmdAceptar->click();
        EXPECT_EQ(e.FechaFinalInforme, QDate(2024, 4, 30));  // kept before any check
        EXPECT_EQ(e.UnidadPeriodo, QString::fromLatin1(c.unidad)) << c.columnas << "/" << c.periodicidad;
        EXPECT_EQ(e.Periodicidad, c.guardada) << c.columnas << "/" << c.periodicidad;
        if (c.mensaje) {
            EXPECT_EQ(dialogos.textosMostrados(), QStringList{QString::fromUtf8(c.mensaje)}) << c.columnas << "/" << c.periodicidad;
            EXPECT_FALSE(d.bResponse);
            EXPECT_EQ(e.NumeroPeriodos, 4);
        } else {
            EXPECT_TRUE(dialogos.textosMostrados().isEmpty());
            EXPECT_TRUE(d.bResponse);
            EXPECT_EQ(e.NumeroPeriodos, 7);
            EXPECT_TRUE(e.VerFiltro);
        }
    }
}

// Of the period dialogs, the report period has no cancel button and no
// default one: Esc and Enter leave it open, Enter on the focused "Aceptar"
// presses it; the analysis interval's "&Cancelar" is its cancel button.
TEST(frmPeriodoInforme, EscYEnterNoLoCierranPeroEscSiElIntervaloDeLosArboles)
{
    ParametrosInforme e;
    frmPeriodoInforme periodo(e);
    periodo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&periodo));
    for (Qt::Key tecla : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        periodo.txtNumeroPeriodos->setFocus();
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : &periodo, tecla);
        QTest::keyClick(&periodo, tecla);
    }
    EXPECT_TRUE(periodo.isVisible());
    EXPECT_FALSE(periodo.bResponse);
    EXPECT_FALSE(periodo.cmdAceptar->isDefault());
    periodo.cmdAceptar->setFocus();
    QTest::keyClick(periodo.cmdAceptar, Qt::Key_Return);
    EXPECT_FALSE(periodo.isVisible());
    EXPECT_TRUE(periodo.bResponse);
    periodo.bResponse = false;
    periodo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&periodo));
    QTest::mouseClick(periodo.cmdCancelar, Qt::LeftButton);
    EXPECT_FALSE(periodo.isVisible());

    frmIntervaloAnalisisArboles intervalo(e);
    intervalo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&intervalo));
    QTest::keyClick(&intervalo, Qt::Key_Escape);
    EXPECT_FALSE(intervalo.isVisible());
    EXPECT_FALSE(intervalo.bResponse);
}

class FiltroInformesTest : public informes::FincaInformes {
protected:
    QStringList filas()
    {
        QStringList r;
        db::Statement st = finca->conexion()->prepare(QStringLiteral("SELECT Item, Valor FROM Filtro ORDER BY rowid"));
        while (st.next())
            r << st.value(0).toString() + u'=' + st.value(1).toString();
        return r;
    }
    static void pestana(QTabBar* barra, const QString& texto)
    {
        for (int i = 0; i < barra->count(); ++i)
            if (barra->tabText(i) == texto)
                barra->setCurrentIndex(i);
    }
    static QListWidgetItem* entrada(QListWidget* l, const QString& texto)
    {
        const auto items = l->findItems(texto, Qt::MatchExactly);
        return items.isEmpty() ? nullptr : items.first();
    }
};

TEST_F(FiltroInformesTest, LasMarcasSonLasFilasYLosNumerosDeParto)
{
    grupo(QStringLiteral("Lote B"));
    grupo(QStringLiteral("Lote A"));
    animal({"Vieja", -1, QDate(2020, 1, 1)});
    const qint32 salida = animal({"Ida", -1, QDate(2020, 1, 1)});
    sql(QStringLiteral("UPDATE Animales SET FechaDeSalida = '2023-12-31' WHERE IDAnimal = ?"), {salida});
    const qint32 queda = animal({"Queda", -1, QDate(2020, 1, 1)});
    sql(QStringLiteral("UPDATE Animales SET FechaDeSalida = '2024-01-01' WHERE IDAnimal = ?"), {queda});
    periodo(QDate(2024, 12, 31), 12);
    criterio(QStringLiteral("Poblacion"), QStringLiteral("Sexo"), QStringLiteral("Machos"));  // an earlier run's

    frmFiltroInformes f(*finca->conexion(), estado());
    EXPECT_TRUE(filas().isEmpty());  // every opening starts empty
    // No cancel button: Esc leaves it open.
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::keyClick(f.lstIncluir, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.tabCualitativos->tabText(0), QStringLiteral("Grupo"));
    ASSERT_EQ(f.lstIncluir->count(), 3);
    EXPECT_EQ(f.lstIncluir->item(1)->text(), QStringLiteral("Lote A"));
    EXPECT_EQ(f.lstIncluir->item(0)->checkState(), Qt::Checked);

    entrada(f.lstIncluir, QStringLiteral("Lote A"))->setCheckState(Qt::Checked);
    entrada(f.lstIncluir, QStringLiteral("Lote B"))->setCheckState(Qt::Checked);
    EXPECT_EQ(f.lstIncluir->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("Grupo=Lote A"), QStringLiteral("Grupo=Lote B")}));
    // Away and back: the two groups stay ticked.
    pestana(f.tabCualitativos, QStringLiteral("Sexo"));
    EXPECT_EQ(f.lstIncluir->item(0)->text(), QStringLiteral("(Ambos)"));
    entrada(f.lstIncluir, QStringLiteral("Machos"))->setCheckState(Qt::Checked);
    entrada(f.lstIncluir, QStringLiteral("Machos"))->setCheckState(Qt::Unchecked);
    EXPECT_EQ(f.lstIncluir->item(0)->checkState(), Qt::Checked);
    pestana(f.tabCualitativos, QStringLiteral("Grupo"));
    EXPECT_EQ(entrada(f.lstIncluir, QStringLiteral("Lote B"))->checkState(), Qt::Checked);
    f.lstIncluir->item(0)->setCheckState(Qt::Checked);  // "(Todos)" removes them
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_EQ(entrada(f.lstIncluir, QStringLiteral("Lote A"))->checkState(), Qt::Unchecked);

    // The animals present in the span: one that left on its first day is not listed.
    pestana(f.tabCualitativos, QStringLiteral("Identificación"));
    QStringList nombres;
    for (int i = 1; i < f.lstIncluir->count(); ++i)
        nombres << f.lstIncluir->item(i)->text();
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("Queda"), QStringLiteral("Vieja")}));

    pestana(f.tabSubSistema, QStringLiteral("Reproducción"));
    EXPECT_EQ(f.frmCualitativos->currentWidget(), f.PicReproduccion);
    f.txtNumeroParto[0]->setText(QStringLiteral("1"));
    // A number with a decimal comma is a number too: the range gives way.
    f.txtNumeroParto[2]->setText(QStringLiteral("2,5"));
    EXPECT_TRUE(f.txtNumeroParto[0]->text().isEmpty());
    f.txtNumeroParto[0]->setText(QStringLiteral("1"));
    f.txtNumeroParto[2]->setText(QStringLiteral("2"));
    EXPECT_TRUE(f.txtNumeroParto[0]->text().isEmpty());
    f.cmdTerminar->click();
    EXPECT_TRUE(f.bInformes);
    EXPECT_EQ(filas(), QStringList{QStringLiteral("NumeroParto==2")});
    // Blanks alone leave a box empty; a tab fills it, written as typed.
    f.txtNumeroParto[2]->clear();
    f.txtNumeroParto[0]->setText(QStringLiteral("   "));
    f.txtNumeroParto[1]->setText(QStringLiteral("\t"));
    f.cmdTerminar->click();
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("NumeroParto==2"), QStringLiteral("NumeroParto=<\t")}));
}

// A criterion the table refuses (longer than its column) goes to the
// handler under the dialog's own name, from a ticked entry as from Aceptar.
TEST_F(FiltroInformesTest, UnCriterioQueNoSeGuardaVaAlManejadorDelFiltro)
{
    const QString largo(300, u'L');
    grupo(largo);
    periodo(QDate(2024, 12, 31), 12);
    TrampaEscuchada trampa({5, 5});
    frmFiltroInformes f(*finca->conexion(), estado());
    entrada(f.lstIncluir, largo)->setCheckState(Qt::Checked);
    pestana(f.tabSubSistema, QStringLiteral("Reproducción"));
    f.txtNumeroParto[2]->setText(QString(300, u'7'));
    f.cmdTerminar->click();
    EXPECT_EQ(trampa.atrapados, (QStringList{QStringLiteral("frmFiltroInformes.AgregarCriterio"),
                                             QStringLiteral("frmFiltroInformes.AgregarCriterio")}));
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_TRUE(f.bInformes);
}

// A list that cannot be read goes to the handler under the tab's click and
// leaves the all-entry alone; the dialog stays usable.
TEST_F(FiltroInformesTest, UnaListaQueNoSeLeeVaAlManejadorYDejaSoloTodos)
{
    periodo(QDate(2024, 12, 31), 12);
    sql(QStringLiteral("ALTER TABLE Potreros RENAME TO PotrerosAparte"), {});
    TrampaEscuchada trampa({5});
    frmFiltroInformes f(*finca->conexion(), estado());
    pestana(f.tabSubSistema, QStringLiteral("Praderas"));
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmFiltroInformes.tabCualitativos_Click")});
    ASSERT_EQ(f.lstIncluir->count(), 1);
    EXPECT_EQ(f.lstIncluir->item(0)->text(), QStringLiteral("(Todos)"));
    EXPECT_EQ(f.lstIncluir->item(0)->checkState(), Qt::Checked);
    f.cmdTerminar->click();
    EXPECT_TRUE(f.bInformes);
}

// Filtro that cannot be made again on opening (here a view of that name)
// is the opening's own failure, under the dialog's name: the report filter
// shows its first tab when the handler goes on, and none when it leaves.
TEST_F(FiltroInformesTest, UnFiltroQueNoSeRehaceVaALaCargaDelDialogo)
{
    periodo(QDate(2024, 12, 31), 12);
    sql(QStringLiteral("DROP TABLE IF EXISTS Filtro"), {});
    sql(QStringLiteral("CREATE VIEW Filtro AS SELECT '' AS Subsistema, '' AS Item, 0 AS Tipo, '' AS Valor"), {});
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        {
            TrampaEscuchada trampa({respuesta});
            frmFiltroInformes f(*finca->conexion(), estado());
            EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmFiltroInformes.Form_Load")});
            EXPECT_EQ(f.tabCualitativos->count() > 0, respuesta == Dialogos::vbIgnore);
        }
        TrampaEscuchada trampa({respuesta});
        frmPartos d(estado(), *finca->conexion());
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmPartos.Form_Load")});
    }
}

TEST_F(FiltroInformesTest, UnRangoDaDosFilasYCancelarContestaQueNo)
{
    periodo(QDate(2024, 12, 31), 12);
    frmFiltroInformes f(*finca->conexion(), estado());
    pestana(f.tabSubSistema, QStringLiteral("Reproducción"));
    f.txtNumeroParto[0]->setText(QStringLiteral("1"));
    f.txtNumeroParto[1]->setText(QStringLiteral("4"));
    f.cmdTerminar->click();
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("NumeroParto=>1"), QStringLiteral("NumeroParto=<4")}));

    frmFiltroInformes g(*finca->conexion(), estado());
    pestana(g.tabCualitativos, QStringLiteral("Sexo"));
    entrada(g.lstIncluir, QStringLiteral("Hembras"))->setCheckState(Qt::Checked);
    g.cmdCancel->click();
    EXPECT_FALSE(g.bInformes);
    EXPECT_EQ(filas(), QStringList{QStringLiteral("Sexo=Hembras")});  // stays; the command runs no report
}

}  // namespace
