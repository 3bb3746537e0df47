// The database fillers of combos, lists and list views, and the questions
// that add a typed entry, over a real farm file and the scripted dialogs.
#include "support/FincaPrueba.h"

#include "core/DialogService.h"
#include "core/VariablesGlobales.h"
#include "core/ui/basFuncionesCombos.h"
#include "core/ui/basFuncionesVentanas.h"
#include "inventory/CListasKardex.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using fincaprueba::FincaAbierta;

namespace {

// Fixture that gives each test its own open farm file and a scripted dialog service. A question
// raised by the code under test takes its answer from a queue and is recorded, so a test can check
// both the wording and the number of questions.
class Combos : public ::testing::Test {
protected:
    Combos() : m_guard(&dialogos) {}
    void SetUp() override
    {
        finca = std::make_unique<FincaAbierta>();
        // The table is emptied first, so the keys and counts expected below depend on these four
        // rows alone.
        finca->ejecutar(QStringLiteral("DELETE FROM ListaPreventiva"));
        // Each row serves a case. Row 3 is inactive, so a filter on Activo = -1 drops it. Row 4
        // has a NULL description, which the combos show as an empty text. Vacuna comes before Baño
        // by key and after it by text, so the two orders can be told apart.
        finca->ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES "
                                       "(1, 'Vacuna', -1), (2, 'Baño', -1), (3, 'Antiguo', 0), (4, NULL, -1)"));
    }
    static QStringList textos(const QComboBox& c)
    {
        QStringList r;
        for (int i = 0; i < c.count(); ++i)
            r << c.itemText(i);
        return r;
    }
    // An entry without data converts to 0, the same as one whose data is 0.
    static QList<qint64> datos(const QComboBox& c)
    {
        QList<qint64> r;
        for (int i = 0; i < c.count(); ++i)
            r << c.itemData(i).toLongLong();
        return r;
    }
    Dialogos::ScriptedDialogService dialogos;
    std::unique_ptr<FincaAbierta> finca;

private:
    // Declared after dialogos, whose address it holds, so it is destroyed first, while that
    // service still exists.
    Dialogos::ServicioInstalado m_guard;
};

TEST_F(Combos, FillersReadTheirRowsInOrder)
{
    QComboBox c;
    c.addItem(QStringLiteral("ya estaba"), 99);
    // Positions of SELECT *: 0 IDPreventiva, 2 DescripcionTratamiento; appended, nothing chosen.
    basDatos::CargarComboGeneral(QStringLiteral("ListaPreventiva"), 0, 2, QStringLiteral("IDPreventiva"),
                                 QStringLiteral(" AND Activo = -1"), &c);
    // The filter removes row 3 only; the last, empty text is row 4.
    EXPECT_EQ(textos(c), (QStringList{"ya estaba", "Vacuna", "Baño", ""}));
    EXPECT_EQ(datos(c), (QList<qint64>{99, 1, 2, 4}));
    // QComboBox makes the first item added to an empty combo current, so index 0 was chosen before
    // the call and the filler has cleared it.
    EXPECT_EQ(c.currentIndex(), -1);

    // This filler takes column names instead of positions and a condition without the leading AND.
    // It replaces the old entries instead of appending, and the true puts an empty entry with data
    // 0 in front of the rows.
    basFunciones::CargarComboGralTipoConexion(&c, QStringLiteral("ListaPreventiva"),
                                              QStringLiteral("DescripcionTratamiento"), QStringLiteral("IDPreventiva"),
                                              QStringLiteral("IDPreventiva DESC"), true, QStringLiteral("Activo = 0"), 1);
    EXPECT_EQ(textos(c), (QStringList{"", "Antiguo"}));
    EXPECT_EQ(datos(c), (QList<qint64>{0, 3}));

    basFunciones::CargarComboPreventivas(&c);
    EXPECT_EQ(textos(c), (QStringList{"", "Baño", "Vacuna"}));  // by text, Spanish order
    basFunciones::CargarComboPreventivasDBFinca(&c);
    // The first key is 4, so the empty text in front is row 4 with its NULL description. An added
    // blank would carry 0, as in the filler with true above.
    EXPECT_EQ(datos(c), (QList<qint64>{4, 2, 1}));

    QListWidget lista;
    // The condition leaves keys 1 and 2, and the order by description puts Baño, key 2, first.
    basFunciones::CargarComboGralDBFinca(&lista, QStringLiteral("ListaPreventiva"),
                                         QStringLiteral("DescripcionTratamiento"), QStringLiteral("IDPreventiva"),
                                         QStringLiteral("DescripcionTratamiento"), false, QStringLiteral("IDPreventiva < 3"));
    ASSERT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.item(0)->text(), QStringLiteral("Baño"));

    finca->ejecutar(QStringLiteral("CREATE TABLE Meses (IDMes INTEGER, Mes INTEGER)"));
    finca->ejecutar(QStringLiteral("INSERT INTO Meses VALUES (1, 3), (2, 12), (3, 13)"));
    basFunciones::CargarComboMeses(&c, QStringLiteral("Meses"), QStringLiteral("Mes"), QStringLiteral("IDMes"),
                                   QStringLiteral("IDMes"), false, QString());
    // The stored number becomes the month's name: 3 gives Marzo and 12 gives Diciembre. 13 lies
    // outside 1 to 12 and gives an empty text, but its row is kept.
    EXPECT_EQ(textos(c), (QStringList{"Marzo", "Diciembre", ""}));
    // A failing query would have recorded a message, as the next test shows, so an empty record
    // means that all the fills above ran without an error.
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(Combos, ABadQueryGoesToTheHandlerAndLeavesTheComboEmpty)
{
    QComboBox c;
    // The answer has to be queued before the call, because the message appears and is answered
    // inside it.
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    basFunciones::CargarComboGralTipoConexion(&c, QStringLiteral("NoExiste"), QStringLiteral("A"), QStringLiteral("B"),
                                              QStringLiteral("A"), true, QString(), 0);
    // The empty entry requested with true is present even though the query failed; no row follows
    // it.
    EXPECT_EQ(textos(c), QStringList{""});
    EXPECT_EQ(dialogos.mensajes().size(), 1u);
    // The highest rowid comes first, so the scalar read is the latest error logged. The procedure
    // recorded is CargarComboGral, not the name of the filler called here.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Procedimiento FROM RegistroErrores ORDER BY rowid DESC")).toString(),
              QStringLiteral("CargarComboGral"));
}

TEST_F(Combos, TypedEntriesAreFoundOrAddedAfterTheQuestion)
{
    QComboBox c;
    c.setEditable(true);
    basFunciones::CargarComboPreventivas(&c);

    // Found: selected, nothing asked.
    basFunciones::BuscarRegCombo(&c, QStringLiteral("vacuna"), QStringLiteral("ListaPreventiva"),
                                 QStringLiteral("DescripcionTratamiento"), QStringLiteral("IDPreventiva"));
    // The lower-case vacuna selects Vacuna, key 1, so the search ignores case.
    EXPECT_EQ(basFunciones::fncGetItemData(&c), 1);
    EXPECT_TRUE(dialogos.mensajes().empty());

    // Missing, No: nothing added.
    dialogos.encolarRespuesta(Dialogos::vbNo);
    basFunciones::BuscarRegCombo(&c, QStringLiteral("Crotal 'rojo'"), QStringLiteral("ListaPreventiva"),
                                 QStringLiteral("DescripcionTratamiento"), QStringLiteral("IDPreventiva"));
    // The next two lines index the first message, so the test must stop here if none was recorded.
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].texto, QStringLiteral("El registro no existe.\n¿Desea agregarlo?"));
    EXPECT_EQ(dialogos.mensajes()[0].titulo, QStringLiteral("Agregar Datos"));
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva")).toInt(), 4);

    // Missing, Yes: added as typed, refilled, selected.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    // The single quotes in the text would end an SQL literal early if they were pasted in
    // unescaped. The query below binds the same text as a parameter and so finds it only if it was
    // stored exactly as typed.
    basFunciones::BuscarRegCombo(&c, QStringLiteral("Crotal 'rojo'"), QStringLiteral("ListaPreventiva"),
                                 QStringLiteral("DescripcionTratamiento"), QStringLiteral("IDPreventiva"));
    const qint64 nuevo = finca->escalar(QStringLiteral("SELECT IDPreventiva FROM ListaPreventiva WHERE DescripcionTratamiento = ?"),
                                        {QStringLiteral("Crotal 'rojo'")}).toLongLong();
    // Keys 1 to 4 are taken, and a query without a result would convert to 0, so a value above 4
    // proves a new row.
    ASSERT_GT(nuevo, 4);
    EXPECT_EQ(basFunciones::fncGetItemData(&c), nuevo);
    // The combo held the three active rows before. The refill also brings the inactive Antiguo and
    // the new entry: 3 + 1 + 1 = 5.
    EXPECT_EQ(c.count(), 5);  // every row now, ordered by text
}

TEST_F(Combos, CrearPreventivaAsksEventOrSupply)
{
    struct Caso { int respuesta; int preventivas; int elementos; bool error; };
    // Yes adds the treatment alone, No adds it together with a stock element of the same
    // description, and Cancel writes nothing and raises ErrorValidacion.
    const Caso casos[] = {
        {Dialogos::vbYes, 1, 0, false},
        {Dialogos::vbNo, 1, 1, false},
        {Dialogos::vbCancel, 0, 0, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.respuesta);
        // The answer's number is part of the text, so each case counts only its own rows although
        // all of them share one farm file.
        const QString texto = QStringLiteral("Tratamiento %1").arg(k.respuesta);
        // The flag is global and would keep the value left by an earlier case, so it is reset
        // before each call.
        basDatos::ErrorValidacion = false;
        dialogos.limpiar();
        dialogos.encolarRespuesta(k.respuesta);
        QComboBox c;
        EXPECT_EQ(basDatos::CrearPreventiva(texto, &c, CElementoKardex::Creador(CElementoKardex::Hallado::Renombrar)), k.respuesta);
        ASSERT_EQ(dialogos.mensajes().size(), 1u);
        EXPECT_EQ(dialogos.mensajes()[0].titulo, QStringLiteral("Tipo de tratamiento"));
        EXPECT_EQ(dialogos.mensajes()[0].botones, int(Dialogos::vbYesNoCancel));
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = ?"), {texto}).toInt(),
                  k.preventivas);
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT COUNT(*) FROM ListaElementos WHERE Descripcion = ?"), {texto}).toInt(),
                  k.elementos);
        EXPECT_EQ(basDatos::ErrorValidacion, k.error);
        // The new treatment becomes the current entry; after Cancel the fresh combo still has
        // none.
        EXPECT_EQ(c.currentText(), k.error ? QString() : texto);
    }
    dialogos.limpiar();
    QComboBox c;
    // An empty text is turned away before the question: the result is 0 and no message is
    // recorded.
    EXPECT_EQ(basDatos::CrearPreventiva(QString(), &c, CElementoKardex::Creador(CElementoKardex::Hallado::Renombrar)), 0);
    EXPECT_TRUE(dialogos.mensajes().empty());
}

TEST_F(Combos, ValidarCrearItemComboAddsToTheGenericList)
{
    QComboBox c;
    c.setEditable(true);
    // The condition 1 is true for every row, so no employee is filtered out.
    basFunciones::CargarComboGralTipoConexion(&c, QStringLiteral("ListaEmpleados"), QStringLiteral("Nombre"),
                                              QStringLiteral("IDEmpleado"), QStringLiteral("Nombre"), false,
                                              QStringLiteral("1"), 0);
    // Index -1 with text in the edit field is the state of a user who typed without choosing. The
    // text must be set second, because changing the index rewrites the edit field.
    c.setCurrentIndex(-1);
    c.setEditText(QStringLiteral("Marisa Núñez"));
    // The call replaces {dato} with the typed text, as the message checked below shows.
    const QString pregunta = QStringLiteral("No ha seleccionado un elemento de la lista. ¿Desea crear el nuevo dato \"{dato}\"?");
    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_TRUE(basFunciones::ValidarCrearItemCombo(&c, 3, QStringLiteral("Nombre"), QStringLiteral("IDEmpleado"),
                                                    QStringLiteral("Nombre"), pregunta, false, QStringLiteral("1"), 0));
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes()[0].texto,
              QStringLiteral("No ha seleccionado un elemento de la lista. ¿Desea crear el nuevo dato \"Marisa Núñez\"?"));
    EXPECT_EQ(c.currentText(), QStringLiteral("Marisa Núñez"));
    // A key above 0 shows that the current entry came from the table and is not just typed text.
    EXPECT_GT(basFunciones::fncGetItemData(&c), 0);

    EXPECT_EQ(dialogos.mensajes()[0].icono, Dialogos::SinIcono);

    // A chosen entry asks nothing.
    EXPECT_TRUE(basFunciones::ValidarCrearItemCombo(&c, 3, QStringLiteral("Nombre"), QStringLiteral("IDEmpleado"),
                                                    QStringLiteral("Nombre"), pregunta, false, QStringLiteral("1"), 0));
    EXPECT_EQ(dialogos.mensajes().size(), 1u);

    // A text typed again, with a blank after it: a new entry as typed.
    c.setCurrentIndex(-1);
    // The text is not trimmed for the search or for the insert, so the blank at the end makes it a
    // different entry and is also quoted in the question.
    c.setEditText(QStringLiteral("Marisa Núñez "));
    dialogos.encolarRespuesta(Dialogos::vbYes);
    EXPECT_TRUE(basFunciones::ValidarCrearItemCombo(&c, 3, QStringLiteral("Nombre"), QStringLiteral("IDEmpleado"),
                                                    QStringLiteral("Nombre"), pregunta, false, QStringLiteral("1"), 0));
    EXPECT_EQ(dialogos.mensajes().back().texto,
              QStringLiteral("No ha seleccionado un elemento de la lista. ¿Desea crear el nuevo dato \"Marisa Núñez \"?"));
    EXPECT_EQ(finca->contar(QStringLiteral("ListaEmpleados"), QStringLiteral("Nombre LIKE 'Marisa%'")), 2);
    EXPECT_EQ(c.currentText(), QStringLiteral("Marisa Núñez "));
}

TEST_F(Combos, ListViewsFromRowsAndFromFiles)
{
    QTreeWidget vista;
    // The first true puts an extra item ahead of the rows, so three rows give four items and key 1
    // lies at index 1. The table stores true as -1, and -Activo turns it into the 1 that checks
    // the item.
    basFunciones::CargarListViewGral(&vista, QStringLiteral("ListaPreventiva"), QStringLiteral("DescripcionTratamiento"),
                                     QStringLiteral("IDPreventiva"), QStringLiteral("IDPreventiva"), true,
                                     QStringLiteral("IDPreventiva <= 3"), false, {QStringLiteral("-Activo")});
    ASSERT_EQ(vista.topLevelItemCount(), 4);
    EXPECT_EQ(basFunciones::claveItem(vista.topLevelItem(1)), QStringLiteral("1"));
    EXPECT_EQ(vista.topLevelItem(1)->text(0), QStringLiteral("Vacuna"));
    EXPECT_EQ(vista.topLevelItem(1)->checkState(0), Qt::Checked);    // -Activo = 1
    EXPECT_EQ(vista.topLevelItem(3)->checkState(0), Qt::Unchecked);  // inactive

    const QString carpeta = testenv::newTempDir();
    // b.fin is written before a.fin, so the order checked below cannot be that of creation.
    for (const char* n : {"b.fin", "a.fin", "notas.txt"}) {
        QFile f(carpeta + u'/' + QLatin1String(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The pattern is a regular expression anchored at the end of the name, so notas.txt drops out.
    // The four items from before are gone too: the view is cleared first.
    basFunciones::CargarListViewGralArchivos(&vista, carpeta, false, QStringLiteral("\\.fin$"), false);
    ASSERT_EQ(vista.topLevelItemCount(), 2);
    EXPECT_EQ(vista.topLevelItem(0)->text(0), QStringLiteral("a.fin"));
    // An empty pattern filters nothing, so all three files are listed.
    basFunciones::CargarListViewGralArchivos(&vista, carpeta, false, QString(), false);
    EXPECT_EQ(vista.topLevelItemCount(), 3);
}

}  // namespace
