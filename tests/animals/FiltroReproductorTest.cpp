// The sire reports' criteria dialog: each check writes or removes its row at
// once, the all-entry stands for "no row", and the calving-number bounds go
// sign first through the shared encoder.
#include "support/FincaPrueba.h"

#include "animals/FiltroReproductor.h"
#include "animals/frmFiltroReproductor.h"
#include "core/ParametrosInforme.h"
#include "utilities/basReportes.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using fincaprueba::FincaAnimales;
using namespace Qt::StringLiterals;

namespace {

// Adds four animals and a known report window to the base fixture. The helpers read the two sides
// that must agree, the rows stored in Filtro and the checks held by a FiltroReproductor, so a test
// can compare them after each step.
class FiltroReproductorTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        // Names are part of the test data: the lower-case "toro C" shows whether sorting ignores
        // case, and "Oveja 1", with the flag set to true, is offered among the mothers and must
        // stay out of the sires.
        animal(9001, u"Toro B"_s, false, QDate(2018, 1, 1));
        animal(9002, u"Toro A"_s, false, QDate(2018, 1, 1));
        animal(9003, u"toro C"_s, false, QDate(2018, 1, 1));
        animal(9004, u"Oveja 1"_s, true, QDate(2019, 1, 1));
        ParametrosInforme& p = ParametrosInforme::actual();
        // p refers to the shared instance, the same one the tests hand to FiltroReproductor, so
        // assigning a fresh object drops whatever an earlier test left before the four fields are
        // set.
        p = ParametrosInforme();
        // With unit "m", step 1 and 4 periods the window runs back from 2024-03-01 to 2023-11-01.
        // The dates in the window test depend on these values.
        p.FechaFinalInforme = QDate(2024, 3, 1);
        p.UnidadPeriodo = u"m"_s;
        p.Periodicidad = 1;
        p.NumeroPeriodos = 4;
    }

    // "Subsistema|Item|Tipo|Valor" per row, in writing order.
    QStringList filas() const
    {
        // Comparing QStringLists is order-sensitive, so ordering by rowid makes the tests check
        // the sequence of writes as well as their content.
        QStringList r;
        db::Statement st = con()->prepare(u"SELECT Subsistema, Item, Tipo, Valor FROM Filtro ORDER BY rowid"_s);
        while (st.next())
            r << u"%1|%2|%3|%4"_s.arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                                      st.value(3).toString());
        return r;
    }
    // Texts come back in list order, not in the order they were checked, so expected values must
    // follow the list's sorting.
    static QStringList marcadas(const FiltroReproductor& f)
    {
        QStringList r;
        for (const auto& e : f.Lista())
            if (e.marcada)
                r << e.texto;
        return r;
    }
    // Matches the exact text, case included, and gives -1 when absent. The index holds just for
    // the list of the criterion selected at that moment, so look it up after switching tabs.
    static int fila(const FiltroReproductor& f, const QString& texto)
    {
        for (int i = 0; i < f.Lista().size(); ++i)
            if (f.Lista()[i].texto == texto)
                return i;
        return -1;
    }
};

}  // namespace

// A filled "equal" box suppresses both bounds; otherwise the lower bound comes before the upper
// one. With 2, 1 and 4 the result is "=2" alone; with an empty first box it is ">1", "<4". Text is
// kept as typed, so " 4" becomes "< 4".
TEST(ValoresCuantitativosTest, SignoPrimero)
{
    struct Caso {
        const char *igual, *mayor, *menor;
        QStringList valores;
    } casos[] = {
        {"2", "1", "4", {u"=2"_s}},
        {"", "1", "4", {u">1"_s, u"<4"_s}},
        {"  ", "1", "", {u">1"_s}},
        {"", "", " 4", {u"< 4"_s}},
        {"", " ", "", {}},
        // Blanks only are blank: a tab or a no-break space fills a box.
        {"\t", "1", "", {u"=\t"_s}},
        {"", "\xA0", "", {u">\u00A0"_s}},
    };
    // The inputs are decoded as Latin-1 because "\xA0" is a single byte there, giving U+00A0; read
    // as UTF-8 that lone byte would be malformed.
    for (const Caso& c : casos)
        EXPECT_EQ(basReportes::ValoresCuantitativos(QString::fromLatin1(c.igual), QString::fromLatin1(c.mayor),
                                                    QString::fromLatin1(c.menor)),
                  c.valores)
            << c.igual << "/" << c.mayor << "/" << c.menor;
}

// Each case is a sequence of steps on one filter object, with rows and checks compared after every
// step. A new object per case empties the table on opening, so cases don't depend on each other.
TEST_F(FiltroReproductorTest, MarcasYFilas)
{
    // Each step: criterion tab (of Poblacion), entry, check; then the rows
    // stored and the entries shown checked on that tab.
    struct Paso {
        int criterio;
        // Left empty, the step just switches tab and compares, which is how the case about
        // surviving a tab change returns to the sires without touching a check.
        QString entrada;
        bool marcar;
        QStringList filas;
        QStringList marcadas;
    };
    // The third field is 1 for values picked from a list; the calving-number bounds are stored
    // with 2.
    const QString sexo = u"Poblacion|Sexo|1|"_s, padre = u"Poblacion|Padre|1|"_s;
    const QList<QPair<const char*, QList<Paso>>> casos{
        {"Machos escribe y desmarca (Ambos); desmarcarlo vuelve",
         {{3, u"Machos"_s, true, {sexo + u"Machos"_s}, {u"Machos"_s}},
          {3, u"Machos"_s, false, {}, {u"(Ambos)"_s}}}},
        {"un duplicado no agrega nada",
         {{3, u"Hembras"_s, true, {sexo + u"Hembras"_s}, {u"Hembras"_s}},
          {0, u"Toro A"_s, true, {sexo + u"Hembras"_s, padre + u"Toro A"_s}, {u"Toro A"_s}},
          {3, u"Hembras"_s, true, {sexo + u"Hembras"_s, padre + u"Toro A"_s}, {u"Hembras"_s}}}},
        {"(Todos) borra tres padres",
         {{0, u"Toro A"_s, true, {padre + u"Toro A"_s}, {u"Toro A"_s}},
          {0, u"Toro B"_s, true, {padre + u"Toro A"_s, padre + u"Toro B"_s}, {u"Toro A"_s, u"Toro B"_s}},
          {0, u"toro C"_s, true, {padre + u"Toro A"_s, padre + u"Toro B"_s, padre + u"toro C"_s},
           {u"Toro A"_s, u"Toro B"_s, u"toro C"_s}},
          {0, u"(Todos)"_s, true, {}, {u"(Todos)"_s}}}},
        {"desmarcar (Todos) sin otra lo vuelve a marcar", {{0, u"(Todos)"_s, false, {}, {u"(Todos)"_s}}}},
        {"las marcas sobreviven a un cambio de pestaña",
         {{0, u"Toro B"_s, true, {padre + u"Toro B"_s}, {u"Toro B"_s}},
          {3, u"Machos"_s, true, {padre + u"Toro B"_s, sexo + u"Machos"_s}, {u"Machos"_s}},
          {0, {}, false, {padre + u"Toro B"_s, sexo + u"Machos"_s}, {u"Toro B"_s}}}},
        {"madres bajo Vaca Madre, con (Todas)",
         {{4, u"Oveja 1"_s, true, {u"Poblacion|Vaca Madre|1|Oveja 1"_s}, {u"Oveja 1"_s}}}},
    };
    for (const auto& [nombre, pasos] : casos) {
        SCOPED_TRACE(nombre);
        FiltroReproductor f(*con(), ParametrosInforme::actual());
        ASSERT_TRUE(f.Abrir());
        EXPECT_EQ(filas(), QStringList());
        for (const Paso& p : pasos) {
            // Must precede the lookup, since Lista() shows the entries of the selected criterion.
            f.SeleccionarCriterio(p.criterio);
            if (!p.entrada.isEmpty()) {
                const int i = fila(f, p.entrada);
                ASSERT_GE(i, 0) << p.entrada.toStdString();
                EXPECT_TRUE(f.Marcar(i, p.marcar));
            }
            EXPECT_EQ(filas(), p.filas) << p.entrada.toStdString();
            EXPECT_EQ(marcadas(f), p.marcadas) << p.entrada.toStdString();
        }
    }
}

// The all-entry is recognised by its position, first in the list, and not by its text or sort
// order. The test also covers sorting, the identification list and the subsystem that has no list.
TEST_F(FiltroReproductorTest, ListasYEntradaTodasPorPosicion)
{
    // A name that sorts before "(" must not take the all-entry's place.
    animal(9005, u"!Primero"_s, false, QDate(2018, 1, 1));
    // Accents and ñ sort in their place, not after every plain letter.
    animal(9006, u"Ñuño"_s, false, QDate(2018, 1, 1));
    animal(9007, u"Álamo"_s, false, QDate(2018, 1, 1));
    FiltroReproductor f(*con(), ParametrosInforme::actual());
    ASSERT_TRUE(f.Abrir());
    EXPECT_EQ(f.ClaveCriterio(), u"Padre"_s);
    QStringList textos;
    for (const auto& e : f.Lista())
        textos << e.texto;
    ASSERT_GE(textos.size(), 5);
    EXPECT_EQ(textos.first(), u"(Todos)"_s);
    EXPECT_TRUE(textos.contains(u"!Primero"_s));
    EXPECT_LT(textos.indexOf(u"Toro A"_s), textos.indexOf(u"Toro B"_s));
    EXPECT_LT(textos.indexOf(u"Toro B"_s), textos.indexOf(u"toro C"_s));
    // Together these three comparisons fix the order !Primero, Álamo, Ñuño, Toro A. Plain
    // code-point order would put Á and Ñ after T.
    EXPECT_LT(textos.indexOf(u"!Primero"_s), textos.indexOf(u"Álamo"_s));
    EXPECT_LT(textos.indexOf(u"Álamo"_s), textos.indexOf(u"Ñuño"_s));
    EXPECT_LT(textos.indexOf(u"Ñuño"_s), textos.indexOf(u"Toro A"_s));
    EXPECT_FALSE(textos.contains(u"Oveja 1"_s));
    // Checking "!Primero" is a value, not the all-entry.
    EXPECT_TRUE(f.Marcar(textos.indexOf(u"!Primero"_s), true));
    EXPECT_EQ(filas(), QStringList{u"Poblacion|Padre|1|!Primero"_s});

    // Identificación: animals in the report window carry their id; the
    // report's view dates an animal without farm entry by its birth and
    // leaves straws out.
    ejecutar(u"INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Nacimiento) VALUES "
             u"(9101, 'Sin ingreso', -1, -1, 0, '2019-06-01'), (9102, 'Pajilla Sol', 0, 0, -1, '2019-06-01')"_s);
    // Gives the straw an entry date, so a missing date can't be the reason it is left out.
    ejecutar(u"UPDATE Animales SET FechaIngresoGranja = '2019-06-01' WHERE IDAnimal = 9102"_s);
    f.SeleccionarCriterio(2);
    QStringList identificados;
    for (const auto& e : f.Lista())
        identificados << u"%1=%2"_s.arg(e.texto).arg(e.id);
    EXPECT_TRUE(identificados.contains(u"Oveja 1=9004"_s)) << identificados.join(u'|').toStdString();
    EXPECT_TRUE(identificados.contains(u"Sin ingreso=9101"_s));
    EXPECT_FALSE(identificados.contains(u"Pajilla Sol=9102"_s));

    f.SeleccionarSubsistema(1);
    EXPECT_TRUE(f.MuestraNumeroParto());
    EXPECT_TRUE(f.Lista().isEmpty());
}

// The identification list takes the report window by calendar day: an entry
// stamped hours into the projection day is in it, an exit on the window's
// first day is not, one a day later is.
TEST_F(FiltroReproductorTest, LaIdentificacionTomaLaVentanaPorDias)
{
    // Two rows carry a time that would mislead a plain timestamp comparison: 9201 enters at 10:00
    // on the last day, later than its midnight, and 9203 leaves at 09:00 on the first day, later
    // than that midnight. By calendar day the first is in and the second is out.
    ejecutar(u"INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Nacimiento, FechaIngresoGranja, "
             u"FechaDeSalida) VALUES "
             u"(9201, 'Entra el día', -1, -1, 0, '2020-01-01', '2024-03-01 10:00:00', NULL), "
             u"(9202, 'Entra después', -1, -1, 0, '2020-01-01', '2024-03-02', NULL), "
             u"(9203, 'Sale el primer día', -1, 0, 0, '2020-01-01', '2021-01-01', '2023-11-01 09:00:00'), "
             u"(9204, 'Sale al otro día', -1, 0, 0, '2020-01-01', '2021-01-01', '2023-11-02 08:00:00')"_s);
    FiltroReproductor f(*con(), ParametrosInforme::actual());
    ASSERT_TRUE(f.Abrir());
    f.SeleccionarCriterio(2);
    QStringList textos;
    for (const auto& e : f.Lista())
        textos << e.texto;
    EXPECT_TRUE(textos.contains(u"Entra el día"_s)) << textos.join(u'|').toStdString();
    EXPECT_FALSE(textos.contains(u"Entra después"_s));
    EXPECT_FALSE(textos.contains(u"Sale el primer día"_s));
    EXPECT_TRUE(textos.contains(u"Sale al otro día"_s));
}

// A refused write leaves the check as the rows are.
TEST_F(FiltroReproductorTest, EscrituraFallidaNoMarca)
{
    FiltroReproductor f(*con(), ParametrosInforme::actual());
    ASSERT_TRUE(f.Abrir());
    f.SeleccionarCriterio(3);
    // RAISE(ABORT) makes the INSERT fail inside SQLite, so the refusal reaches Marcar as a real
    // database error.
    ejecutar(u"CREATE TEMP TRIGGER rechaza BEFORE INSERT ON Filtro BEGIN SELECT RAISE(ABORT, 'no'); END"_s);
    EXPECT_FALSE(f.Marcar(fila(f, u"Machos"_s), true));
    EXPECT_EQ(marcadas(f), QStringList{u"(Ambos)"_s});
    EXPECT_EQ(filas(), QStringList());
    ejecutar(u"DROP TRIGGER temp.rechaza"_s);
    // The same check succeeds once the trigger is gone, and leaves the row that the refused delete
    // below needs: a row trigger doesn't fire on an empty table.
    ASSERT_TRUE(f.Marcar(fila(f, u"Machos"_s), true));
    ejecutar(u"CREATE TEMP TRIGGER rechaza BEFORE DELETE ON Filtro BEGIN SELECT RAISE(ABORT, 'no'); END"_s);
    // Entry 0 is the all-entry, so checking it means deleting the "Machos" row. As the delete is
    // refused, both the row and its check must remain.
    EXPECT_FALSE(f.Marcar(0, true));
    EXPECT_EQ(marcadas(f), QStringList{u"Machos"_s});
    EXPECT_EQ(filas(), QStringList{u"Poblacion|Sexo|1|Machos"_s});
    ejecutar(u"DROP TRIGGER temp.rechaza"_s);
    // A list that cannot be read: the tab's click reports it, the all-entry stands.
    ejecutar(u"ALTER TABLE ListaGrupo RENAME TO ListaGrupoAparte"_s);
    f.SeleccionarCriterio(1);
    // The name is restored straight after the click, so the table is missing just while the list
    // is being read.
    ejecutar(u"ALTER TABLE ListaGrupoAparte RENAME TO ListaGrupo"_s);
    EXPECT_EQ(marcadas(f), QStringList{u"(Todos)"_s});
    // Each failure under the dialog's own routine.
    EXPECT_EQ(escalar(u"SELECT group_concat(Objeto || '.' || Procedimiento, ' ') FROM RegistroErrores"_s).toString(),
              u"frmFiltroReproductor.AgregarCriterio frmFiltroReproductor.QuitarCriterio "
              u"frmFiltroReproductor.tabCualitativos_Click"_s);
}

TEST_F(FiltroReproductorTest, NumeroDeParto)
{
    struct Caso {
        int caja;
        const char* texto;
        bool numero;
        const char *mayor, *menor, *igual;
    };
    FiltroReproductor f(*con(), ParametrosInforme::actual());
    ASSERT_TRUE(f.Abrir());
    // The steps build on one another, so their order matters. "abc" is refused yet stays in its
    // box and leaves 1 and 4 alone; the valid "2" then empties both bounds. A refused "x" or a
    // blank in the lower bound doesn't clear the "2".
    const Caso pasos[] = {
        {FiltroReproductor::kMayor, "1", true, "1", "", ""},
        {FiltroReproductor::kMenor, "4", true, "1", "4", ""},
        {FiltroReproductor::kIgual, "abc", false, "1", "4", "abc"},
        {FiltroReproductor::kIgual, "2", true, "", "", "2"},
        {FiltroReproductor::kMayor, "x", false, "x", "", "2"},
        {FiltroReproductor::kMayor, "\t", false, "\t", "", "2"},  // a tab is no blank, and no number
        {FiltroReproductor::kMayor, " ", true, " ", "", "2"},
    };
    for (const Caso& c : pasos) {
        EXPECT_EQ(f.CambiarNumeroParto(c.caja, QString::fromLatin1(c.texto)), c.numero) << c.texto;
        EXPECT_EQ(f.NumeroParto(FiltroReproductor::kMayor), QString::fromLatin1(c.mayor)) << c.texto;
        EXPECT_EQ(f.NumeroParto(FiltroReproductor::kMenor), QString::fromLatin1(c.menor)) << c.texto;
        EXPECT_EQ(f.NumeroParto(FiltroReproductor::kIgual), QString::fromLatin1(c.igual)) << c.texto;
    }
    // The lower bound holds a blank at this point, so it yields no row and "=2" is the single one
    // stored.
    EXPECT_TRUE(f.Aceptar());
    EXPECT_TRUE(f.bInformes);
    EXPECT_EQ(filas(), QStringList{u"Poblacion|NumeroParto|2|=2"_s});

    FiltroReproductor g(*con(), ParametrosInforme::actual());
    ASSERT_TRUE(g.Abrir());
    EXPECT_EQ(filas(), QStringList());  // each opening starts empty
    g.CambiarNumeroParto(FiltroReproductor::kMayor, u"1"_s);
    g.CambiarNumeroParto(FiltroReproductor::kMenor, u"4"_s);
    EXPECT_TRUE(g.Aceptar());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(filas(), (QStringList{u"Poblacion|NumeroParto|2|>1"_s, u"Poblacion|NumeroParto|2|<4"_s}));
}

// Drives the real window with mouse and keys, checking that widget events reach the same rows and
// that the caller can tell accepting from cancelling through bInformes().
TEST_F(FiltroReproductorTest, VentanaConTecladoYRaton)
{
    frmFiltroReproductor d;
    ASSERT_TRUE(d.cargado());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.windowTitle(), u"Filtro Informes"_s);
    // Sexo, then a click on the check box of "Machos".
    d.tabCualitativos->setCurrentIndex(3);
    QListWidget* l = d.lstIncluir;
    ASSERT_EQ(l->count(), 3);
    QListWidgetItem* machos = l->findItems(u"Machos"_s, Qt::MatchExactly).value(0);
    ASSERT_TRUE(machos);
    const QRect r = l->visualItemRect(machos);
    // visualItemRect gives viewport coordinates, so the click goes to the viewport; 10 pixels from
    // the left edge it falls on the check box rather than on the text.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
    // Polls while events are processed, so the check passes even if the list is refreshed after
    // the click returns.
    QTRY_COMPARE(l->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(filas(), QStringList{u"Poblacion|Sexo|1|Machos"_s});
    // Space on the current entry takes it back.
    l->setFocus();
    // Row 2 is "Machos", after "(Ambos)" and "Hembras". Unchecking the last value brings the
    // all-entry back.
    l->setCurrentRow(2);
    QTest::keyClick(l, Qt::Key_Space);
    QTRY_COMPARE(l->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(filas(), QStringList());

    d.tabSubSistema->setCurrentIndex(1);
    QTest::keyClicks(d.txtNumeroParto[2], u"2"_s);
    // Box 2 is "equal" and box 0 the lower bound. Typing a number in the bound empties "equal",
    // the reverse of the exclusion tested on the filter object.
    QTest::keyClicks(d.txtNumeroParto[0], u"1"_s);
    EXPECT_EQ(d.txtNumeroParto[2]->text(), QString());
    QTest::mouseClick(d.cmdTerminar, Qt::LeftButton);
    EXPECT_TRUE(d.bInformes());
    EXPECT_EQ(filas(), QStringList{u"Poblacion|NumeroParto|2|>1"_s});

    // Esc cancels: the rows written by checks stay until the next opening.
    frmFiltroReproductor e;
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    e.tabCualitativos->setCurrentIndex(3);
    e.lstIncluir->setFocus();
    e.lstIncluir->setCurrentRow(1);
    QTest::keyClick(e.lstIncluir, Qt::Key_Space);
    QTRY_COMPARE(filas(), QStringList{u"Poblacion|Sexo|1|Hembras"_s});
    QTest::keyClick(e.lstIncluir, Qt::Key_Escape);
    EXPECT_FALSE(e.isVisible());
    // Since the "Hembras" row outlives the cancel, this flag, not the table's content, tells
    // whether the criteria were accepted.
    EXPECT_FALSE(e.bInformes());
    EXPECT_EQ(filas(), QStringList{u"Poblacion|Sexo|1|Hembras"_s});
}
