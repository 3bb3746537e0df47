// The custom listing wizard offscreen, messages answered by script: its
// steps and lists as a table of cases, and "Terminar" to the listing window.
#include "../FincaListados.h"

#include "core/ControlErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/ui/WindowManager.h"
#include "listings/VentanasListado.h"
#include "listings/custom/ListadosGuardados.h"
#include "listings/frmListado.h"
#include "listings/frmListados.h"
#include "listings/pages/PaginaListado.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace basListados;

namespace {

// Keeps the row order, so comparing the result checks the order of a list as well as its content.
QStringList textos(QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// Reads the tick boxes, which are independent of the highlighted rows that elegir sets.
QStringList marcadas(QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked)
            r << l->item(i)->text();
    return r;
}

// The match is exact and must be unique, so a column renamed or listed twice fails here by name
// and not later in a puzzling comparison.
void marcar(QListWidget* l, const QString& texto, bool marcada = true)
{
    const auto items = l->findItems(texto, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << texto.toStdString();
    items.front()->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
}

// Replaces the selection, so nothing highlighted earlier is moved along with the names given. Each
// name must be in the list, since the first match is taken directly; two names need a list that
// allows multiple selection.
void elegir(QListWidget* l, const QStringList& nombres)
{
    l->clearSelection();
    for (const QString& n : nombres)
        l->findItems(n, Qt::MatchExactly).front()->setSelected(true);
}

// Fixture that owns one wizard at a time over the listing farm. Its members are public because the
// case lambdas reach them through a reference to this class, which protected access from the
// derived test class would not allow.
class AsistentePersonalizado : public FincaListadosTest {
public:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        // Fixes the dates the listings work with, so that ages come out the same whatever day the
        // test runs.
        ASSERT_TRUE(basFunciones::GuardarFechasListados(QDate(2024, 6, 15), QDate(2024, 1, 1), QDate(2024, 6, 15)));
    }
    void TearDown() override
    {
        // The wizard goes before the base class takes down the farm it works on.
        w.reset();
        FincaListadosTest::TearDown();
    }
    frmListados& abrir()
    {
        // Replaces any earlier wizard, so references from previous calls to abrir or conColumnas
        // are no longer valid.
        w = std::make_unique<frmListados>();
        return *w;
    }
    // Ticks the columns on step 1 and goes to step 2.
    frmListados& conColumnas(const QStringList& columnas)
    {
        frmListados& a = abrir();
        a.cmdNext->click();
        for (const QString& c : columnas)
            marcar(a.lstColumnas, c);
        // The wizard is left on step 2 with the ticked columns as candidates; cases that need a
        // later step press "Siguiente" from there.
        a.cmdNext->click();
        return a;
    }
    // Gives the cases a read-only view of the messages and file requests recorded so far.
    const Dialogos::ScriptedDialogService& guion() const { return dialogos; }
    std::unique_ptr<frmListados> w;
};

TEST_F(AsistentePersonalizado, PasosYListas)
{
    // Each case opens its own wizard through the fixture it is handed, so the cases do not build
    // on each other's steps.
    const struct Caso {
        const char* nombre;
        std::function<void(AsistentePersonalizado&)> caso;
    } casos[] = {
        {"solo la primera columna marcada lleva al paso 2",
         [](AsistentePersonalizado& t) {
             frmListados& a = t.abrir();
             a.cmdNext->click();
             // Ticked by position, so the case holds whichever column comes first.
             a.lstColumnas->item(0)->setCheckState(Qt::Checked);
             a.cmdNext->click();
             EXPECT_EQ(a.paso(), 2);
             EXPECT_EQ(a.picPaso->currentIndex(), 2);
             EXPECT_EQ(textos(a.lstAgrupables), QStringList({a.lstColumnas->item(0)->text()}));
         }},
        {"una columna desmarcada deja las tres listas",
         [](AsistentePersonalizado& t) {
             frmListados& a = t.conColumnas({"Edad", "Nombre", "Sexo"});
             elegir(a.lstAgrupables, {"Sexo"});
             a.cmdAgrega->click();
             a.cmdPrev->click();
             EXPECT_FALSE(a.cmdPrev->isEnabled());  // back from step 2: no way to step 0
             // Sexo is already a grouping level and Edad still a candidate. Unticking one of each
             // shows that step 2 drops a column from whichever list holds it, leaving Nombre
             // alone.
             marcar(a.lstColumnas, "Sexo", false);
             marcar(a.lstColumnas, "Edad", false);
             a.cmdNext->click();
             EXPECT_EQ(textos(a.lstAgrupables), QStringList({"Nombre"}));
             EXPECT_TRUE(textos(a.lstGrupos).isEmpty());
             EXPECT_EQ(textos(a.lstOrden), QStringList({"Nombre"}));
         }},
        {"dos candidatos con > son dos niveles y dejan el orden",
         [](AsistentePersonalizado& t) {
             frmListados& a = t.conColumnas({"Edad", "Nombre", "Sexo"});
             // Both highlighted rows move in one press, each becoming a level of its own in list
             // order, and both leave the sort list too.
             elegir(a.lstAgrupables, {"Edad", "Sexo"});
             a.cmdAgrega->click();
             EXPECT_EQ(textos(a.lstGrupos), QStringList({"Edad", "Sexo"}));
             EXPECT_EQ(textos(a.lstOrden), QStringList({"Nombre"}));
             EXPECT_EQ(textos(a.lstAgrupables), QStringList({"Nombre"}));
         }},
        {"un cuarto nivel da el aviso y nada se mueve",
         [](AsistentePersonalizado& t) {
             frmListados& a = t.conColumnas({"Edad", "Madre", "Nombre", "Sexo"});
             // Three levels fill the maximum, so the next press, with only Sexo chosen, has no
             // room left.
             elegir(a.lstAgrupables, {"Edad", "Madre", "Nombre"});
             a.cmdAgrega->click();
             elegir(a.lstAgrupables, {"Sexo"});
             a.cmdAgrega->click();
             EXPECT_EQ(t.guion().mensajes().back().titulo, "Error: No se pueden tener más niveles de agrupamiento");
             EXPECT_EQ(t.guion().mensajes().back().texto, "Como máximo puede definir trés niveles de agrupamiento");
             EXPECT_EQ(textos(a.lstGrupos), QStringList({"Edad", "Madre", "Nombre"}));
             EXPECT_EQ(textos(a.lstAgrupables), QStringList({"Sexo"}));
             EXPECT_EQ(textos(a.lstOrden), QStringList({"Sexo"}));
         }},
        {"con dos niveles y dos elegidos se mueve uno y luego el aviso",
         [](AsistentePersonalizado& t) {
             frmListados& a = t.conColumnas({"Edad", "Madre", "Nombre", "Sexo"});
             elegir(a.lstAgrupables, {"Edad", "Madre"});
             a.cmdAgrega->click();
             // The limit is checked for each column and not for the selection as a whole: Nombre
             // takes the third and last place, then Sexo is refused with a single message and
             // stays a candidate.
             elegir(a.lstAgrupables, {"Nombre", "Sexo"});
             a.cmdAgrega->click();
             EXPECT_EQ(t.guion().mensajes().size(), 1u);
             EXPECT_EQ(textos(a.lstGrupos), QStringList({"Edad", "Madre", "Nombre"}));
             EXPECT_EQ(textos(a.lstAgrupables), QStringList({"Sexo"}));
         }},
        {"< devuelve el nivel ordenado y al final del orden",
         [](AsistentePersonalizado& t) {
             frmListados& a = t.conColumnas({"Edad", "Nombre", "Sexo"});
             elegir(a.lstAgrupables, {"Edad"});
             a.cmdAgrega->click();
             elegir(a.lstGrupos, {"Edad"});
             a.cmdQuita->click();
             EXPECT_EQ(textos(a.lstAgrupables), QStringList({"Edad", "Nombre", "Sexo"}));
             // The two lists take Edad back differently: the candidates return to their sorted
             // order, while the sort list adds it at the end, unticked.
             EXPECT_EQ(textos(a.lstOrden), QStringList({"Nombre", "Sexo", "Edad"}));
             EXPECT_TRUE(marcadas(a.lstOrden).isEmpty());
         }},
        {"subir el primero y bajar el último no cambian nada; las marcas siguen",
         [](AsistentePersonalizado& t) {
             frmListados& a = t.conColumnas({"Edad", "Nombre", "Sexo"});
             a.cmdNext->click();
             marcar(a.lstOrden, "Edad");
             // Row 0 cannot go up nor row 2 down, so both presses must leave the order as it was.
             a.lstOrden->setCurrentRow(0);
             a.cmdUP->click();
             a.lstOrden->setCurrentRow(2);
             a.cmdDown->click();
             EXPECT_EQ(textos(a.lstOrden), QStringList({"Edad", "Nombre", "Sexo"}));
             // Edad now changes places with Nombre. Its tick and the current row go with it to row
             // 1, so pressing again would go on moving the same column.
             a.lstOrden->setCurrentRow(0);
             a.cmdDown->click();
             EXPECT_EQ(textos(a.lstOrden), QStringList({"Nombre", "Edad", "Sexo"}));
             EXPECT_EQ(marcadas(a.lstOrden), QStringList({"Edad"}));
             EXPECT_EQ(a.lstOrden->currentRow(), 1);
         }},
        {"sin listados guardados una sola entrada",
         [](AsistentePersonalizado& t) {
             frmListados& a = t.abrir();
             // An empty list shows a notice as its only entry, so a count of one does not mean
             // that a listing is saved.
             EXPECT_EQ(textos(a.lstAnteriores), QStringList({"(No hay listados personalizados)"}));
             EXPECT_FALSE(a.cmdPrev->isEnabled());
         }},
        {"solo un listado guardado como p_ está en la lista, no uno como P_",
         [](AsistentePersonalizado& t) {
             // The names differ in the case of the prefix, which is what decides: p_y is listed,
             // without its prefix, as "y", and P_x is left out.
             FarmHandles::database()->SaveQueryText("P_x", "SELECT [Animal], [Nombre] FROM PersonalizadoTemp;");
             FarmHandles::database()->SaveQueryText("p_y", "SELECT [Animal], [Nombre] FROM PersonalizadoTemp;");
             frmListados& a = t.abrir();
             EXPECT_EQ(textos(a.lstAnteriores), QStringList({"y"}));
         }},
        {"el paso 4 desactiva Siguiente y el nombre sigue la casilla",
         [](AsistentePersonalizado& t) {
             frmListados& a = t.conColumnas({"Nombre"});
             // conColumnas stops at step 2, so two presses reach step 4, the last one.
             a.cmdNext->click();
             a.cmdNext->click();
             EXPECT_EQ(a.paso(), 4);
             EXPECT_FALSE(a.cmdNext->isEnabled());
             EXPECT_FALSE(a.txtNombre->isEnabled());
             a.chkGuardar->click();
             EXPECT_TRUE(a.txtNombre->isEnabled());
             // The name is checked before anything is built.
             a.cmdTerminar->click();
             EXPECT_EQ(t.guion().mensajes().back().titulo, "Debe indicar un nombre");
             EXPECT_EQ(a.paso(), 4);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Cases look at the last message or count them all, so those of the previous case must be
        // gone.
        dialogos.limpiar();
        c.caso(*this);
        w.reset();
        // Removes the queries a case saved, so that they do not turn up in the list of a later
        // wizard.
        finca->ejecutar("DELETE FROM VeskObjetos WHERE Tipo = 'Consulta'");
    }
}

TEST_F(AsistentePersonalizado, TerminarMuestraElListadoEnSuVentana)
{
    // Canela and Bruno give one group for each sex. Vendida has Presente 0 and must stay out of
    // the page.
    finca->ejecutar("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Nacimiento) VALUES "
                    "(1, 'Canela', -1, -1, '2021-12-15'), (2, 'Bruno', 0, -1, '2023-06-01'), "
                    "(3, 'Vendida', -1, 0, '2020-01-01')");
    VentanasListado::instalar();
    frmListados::Instalar();
    frmListados& a = conColumnas({"Nombre", "Sexo", "Edad"});
    elegir(a.lstAgrupables, {"Sexo"});
    a.cmdAgrega->click();
    // Goes to step 3 only: "Terminar" is pressed from there, without passing through step 4 and
    // its name.
    a.cmdNext->click();
    marcar(a.lstOrden, "Nombre");
    a.show();
    a.cmdTerminar->click();
    EXPECT_EQ(dialogos.textosMostrados(), QStringList({"El listado se generó con éxito"}));
    EXPECT_EQ(dialogos.mensajes().back().titulo, "Veskarol");
    EXPECT_FALSE(a.isVisible());
    // The build leaves the window it opened in the shared listing state, which is where the test
    // picks it up.
    auto* ventana = qobject_cast<frmListado*>(estadoListado().fListadoActual);
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->windowTitle(), "Personalizado");
    EXPECT_FALSE(ventana->cmdEnviarAGrupo->isHidden());
    QFile pagina(RutaInforme());
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(pagina.readAll());
    EXPECT_TRUE(html.contains("<H2>Listado personalizado</H2>"));
    EXPECT_TRUE(html.contains("<H4>Sexo: H</H4>"));
    // Canela's age, written as years and two-digit months: from 15 December 2021 to 15 June 2024
    // there are 2 years and 6 months, so 2.06 and not 2.5.
    EXPECT_TRUE(html.contains("<TD><NOBR>2.06</NOBR></TD>"));
    // A missing "Sexo: M" would give -1 and fail here too, so this checks that the group exists as
    // well as its place.
    EXPECT_LT(html.indexOf("Sexo: H"), html.indexOf("Sexo: M"));
    EXPECT_FALSE(html.contains("Vendida"));
    // The window keeps its state for the next opening.
    EXPECT_EQ(a.paso(), 3);
    EXPECT_EQ(textos(a.lstGrupos), QStringList({"Sexo"}));

    // A page that cannot be written is the handler's, under "Imprimir", with
    // no box of the wizard's own and no success told.
    pagina.close();
    ASSERT_TRUE(QFile::remove(RutaInforme()));
    // A directory with the page's name makes opening it for writing fail, whatever the user's
    // permissions.
    ASSERT_TRUE(QDir().mkpath(RutaInforme()));
    // The first run's success message has to go, or the check that none is shown would find it.
    dialogos.limpiar();
    QCoreApplication::processEvents();  // the build's end gives the window back
    a.show();
    ASSERT_TRUE(a.cmdTerminar->isEnabled());
    a.cmdTerminar->click();
    EXPECT_EQ(registrados(ControlErrores::Err::ErrorAccesoRuta, "Imprimir", "CPersonalizado"), 1);
    EXPECT_TRUE(dialogos.textosMostrados().filter("No se pudo escribir").isEmpty());
    EXPECT_FALSE(dialogos.textosMostrados().contains("El listado se generó con éxito"));
    // Takes the directory away again, so that a page can be written at that path afterwards.
    QDir().rmdir(RutaInforme());
    WindowManager::instancia().descargarTodas();
    // The writers and windows installed at the start are shared by the whole process, so they are
    // removed before the next test.
    QuitarEscritores();
    instalarVentanas(nullptr);
}

// Command 1413: a cancelled period asks no file; a cancelled file dialog
// writes nothing and opens no wizard.
class PeriodoGuionado : public VentanasListado {
public:
    // Answers in place of the period dialog: it counts the call, notes the listing code and sets
    // the cancelled flag in the state, which the caller reads afterwards.
    void PeriodoProyeccion(EstadoListado& e) override
    {
        ++preguntas;
        codigo = e.iCodigoListado;
        e.bListadoCancelado = cancelar;
    }
    // Read at each call, so a test can change the answer between two runs with the same object
    // installed.
    bool cancelar = true;
    int preguntas = 0;
    int codigo = 0;
};

TEST_F(AsistentePersonalizado, ExportarSeDetieneAlCancelar)
{
    PeriodoGuionado ventanas;
    instalarVentanas(&ventanas);
    frmListados::ExportarListadoExcel(nullptr);
    EXPECT_EQ(ventanas.preguntas, 1);
    // The code is in the state by the time the period is asked, so the window can tell which
    // listing it is for.
    EXPECT_EQ(ventanas.codigo, 35);
    EXPECT_TRUE(guion().solicitudes().empty());

    ventanas.cancelar = false;
    frmListados::ExportarListadoExcel(nullptr);  // the scripted file dialog answers cancel
    // The count is unchanged by the cancelled run, so the one request comes from the second; it
    // must exist before front() is read.
    ASSERT_EQ(guion().solicitudes().size(), 1u);
    EXPECT_EQ(guion().solicitudes().front().titulo, "Nombre de la hoja de cálculo destino");
    EXPECT_EQ(frmListados::Instancia(), nullptr);
    EXPECT_TRUE(guion().mensajes().empty());
    // The export flag is down again after the cancelled file dialog, so the next listing is not
    // taken for an export.
    EXPECT_FALSE(estadoListado().bExportarExcel);
    // The installed pointer refers to a local object and must be cleared before that object is
    // destroyed.
    instalarVentanas(nullptr);
}

}  // namespace
