// Walk of the farm's notebook: the topics window opened from the ribbon, a
// topic and a note added through its menus, the note renamed in place, its
// text typed with a bold word, saved as RTF and read back; and the RTF the
// notes keep, read and written.
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/grid/Twips.h"
#include "core/ui/ImagenesArbol.h"
#include "core/ui/WindowManager.h"
#include "paddocks/ConversorRtf.h"
#include "paddocks/frmAnotaciones.h"
#include "paddocks/frmListaTemas.h"
#include "core/ControlErrores.h"
#include "core/ui/ServicioImpresion.h"
#include "support/TestEnv.h"
#include "shell/frmPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using paseo::Paseo;

// Builds the answer to a popup menu, to be registered with alAparecer before the click that opens
// it. The text is copied into the closure, but ofrecidas is kept as a pointer, so the caller's
// list must outlive the menu. The ASSERT inside leaves only the closure, not the test.
std::function<void(QWidget*)> elegir(const QString& texto, QStringList* ofrecidas = nullptr)
{
    return [texto, ofrecidas](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        // The visible entries are noted before the click, as the click closes the menu. Separators
        // and hidden entries are left out, so the list is what the user is offered.
        for (QAction* a : menu->actions())
            if (ofrecidas && a->isVisible() && !a->isSeparator())
                *ofrecidas << a->text();
        for (QAction* a : menu->actions())
            if (a->text() == texto) {
                // A real click at the entry's place instead of QAction::trigger(), so the menu
                // handles it as it would the user's.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        ADD_FAILURE() << "no entry " << texto.toStdString();
    };
}

// The dialog is only checked for its type. The text and Return are sent without naming a target,
// so this relies on the input box having the focus on its line edit.
std::function<void(QWidget*)> contestar(const QString& texto)
{
    return [texto](QWidget* d) {
        ASSERT_NE(qobject_cast<QInputDialog*>(d), nullptr);
        Paseo::escribir(texto);
        Paseo::tecla(Qt::Key_Return);
    };
}

// The point is in viewport coordinates, the same that visualItemRect gives. The answers to the
// menu, and to any prompt that follows it, must already be registered.
void clicDerecho(QTreeWidget* arbol, const QPoint& en)
{
    QTest::mouseClick(arbol->viewport(), Qt::RightButton, {}, en);
    Paseo::asentar();
}

// Gives the first visible editor, or null when there is none. The visibility test matters because
// a closed window can still be among the widgets until it is destroyed.
frmAnotaciones* editor()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* e = qobject_cast<frmAnotaciones*>(w); e && e->isVisible())
            return e;
    return nullptr;
}

// One long session in which each step builds on the state left by the one before: the topic holds
// the note, the note's id serves all the later queries, and the saved text is what the reopened
// editor shows. The steps that others stand on use ASSERT, the rest EXPECT.
TEST(PaseoAnotaciones, UnaNotaSeEscribeRenombraGuardaYReabre)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Notas.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();

    p.pulsar(1447);
    frmListaTemas* w = nullptr;
    // The window is polled for, and asked of the manager only once it is reported as loaded, so w
    // stays null until then.
    ASSERT_TRUE(Paseo::esperar([&] {
        w = WindowManager::instancia().estaCargada(frmListaTemas::kNombre)
                ? WindowManager::instancia().ventana<frmListaTemas>(frmListaTemas::kNombre)
                : nullptr;
        return w && w->isVisible();
    }));
    // A twip is 1/1440 of an inch, so at 96 dpi 5205 by 3930 twips are 347 by 262 pixels.
    EXPECT_EQ(w->size(), QSize(Twips::toPixels(5205), Twips::toPixels(3930)));
    QTreeWidget* arbol = w->trvListaTemas;
    // A point near the bottom of the tree, clear of any node while the list is short. A right
    // click there brings the menu for the empty area, not that of a topic.
    const QPoint vacio(10, arbol->viewport()->height() - 5);

    QStringList ofrecidas;
    // Two answers are lined up for one click: the menu opens first, and choosing its entry brings
    // the prompt for the name.
    p.alAparecer(QStringLiteral("menu Nuevo Tema"), elegir(QStringLiteral("Adicionar Tema"), &ofrecidas));
    p.alAparecer(QStringLiteral("nombre del tema"), contestar(QStringLiteral("Pastos")));
    clicDerecho(arbol, vacio);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(ofrecidas, QStringList{QStringLiteral("Adicionar Tema")});
    ASSERT_EQ(arbol->topLevelItemCount(), 1);
    QTreeWidgetItem* tema = arbol->topLevelItem(0);
    // An added node looks as the loaded ones do.
    EXPECT_EQ(ImagenesArbol::ImagenDe(tema), QStringLiteral("CarpetaCerrada"));
    // The picture for the expanded state is kept on the node itself under its own role, so a node
    // added by hand must be given it just like a loaded one.
    EXPECT_EQ(tema->data(0, ImagenesArbol::kRolImagenExpandida).toString(), QStringLiteral("CarpetaAbierta"));

    p.alAparecer(QStringLiteral("menu OperacionesTema"), elegir(QStringLiteral("Adicionar Anotación")));
    p.alAparecer(QStringLiteral("nombre de la nota"), contestar(QStringLiteral("Rotación")));
    clicDerecho(arbol, arbol->visualItemRect(tema).center());
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_EQ(tema->childCount(), 1);
    // A child of a collapsed topic has an empty visualItemRect, so the topic must be open before
    // the note can be clicked.
    tema->setExpanded(true);
    Paseo::asentar();
    QTreeWidgetItem* nota = tema->child(0);
    EXPECT_EQ(ImagenesArbol::ImagenDe(nota), QStringLiteral("Anotacion"));
    // The node's key has one character in front of the id: a key of a letter followed by 12 gives
    // "12".
    const QString id = nota->data(0, Qt::UserRole).toString().mid(1);
    // The date is set to a known old one, so a rename that writes shows as a year other than 2000
    // and one that writes nothing leaves the year at 2000.
    c.execute(QStringLiteral("UPDATE Anotacion SET Modificado = '2000-01-01 00:00:00'"));
    // A column name cannot be bound as a parameter, so it is put into the text; the id is bound.
    // The row is queried afresh on each call.
    auto fila = [&](const char* col) {
        return c.scalar(QStringLiteral("SELECT %1 FROM Anotacion WHERE IDAnotacion = ?").arg(QString::fromLatin1(col)), {id});
    };

    // Rename in place: F2, the new name, Enter.
    auto renombrarEn = [&](QTreeWidgetItem* nodo, const QString& texto) {
        // The tree needs the focus for F2 to reach it. Once the name editor has the focus, Ctrl+A
        // selects the old name so that the typed text replaces it.
        Paseo::clic(arbol);
        arbol->setCurrentItem(nodo);
        Paseo::tecla(Qt::Key_F2);
        // Names the widget that holds the focus when it is not a line edit; the wait that follows
        // could only say that its condition was false.
        if (!qobject_cast<QLineEdit*>(Paseo::foco()))
            ADD_FAILURE() << "focus " << (Paseo::foco() ? Paseo::foco()->metaObject()->className() : "none") << " "
                          << qPrintable(Paseo::foco() ? Paseo::foco()->objectName() : QString());
        ASSERT_TRUE(Paseo::esperar([] { return qobject_cast<QLineEdit*>(Paseo::foco()) != nullptr; }));
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(texto);
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
    };
    auto renombrar = [&](const QString& texto) { renombrarEn(nota, texto); };
    // The blanks at both ends are dropped, in the table and on the node alike; the one between the
    // words stays.
    renombrar(QStringLiteral("  Rotación otoño "));
    EXPECT_EQ(fila("Descripcion").toString(), QStringLiteral("Rotación otoño"));
    EXPECT_EQ(nota->text(0), QStringLiteral("Rotación otoño"));
    EXPECT_NE(fila("Modificado").toDateTime().date().year(), 2000);
    // Put back to 2000, because the rename just checked has changed it.
    c.execute(QStringLiteral("UPDATE Anotacion SET Modificado = '2000-01-01 00:00:00'"));
    // Only blanks leaves nothing after trimming: the old name stays and the date is not touched.
    renombrar(QStringLiteral("   "));
    EXPECT_EQ(fila("Descripcion").toString(), QStringLiteral("Rotación otoño"));
    EXPECT_EQ(fila("Modificado").toDateTime().date().year(), 2000);
    // The name another topic bears is taken all the same, without a word.
    c.execute(QStringLiteral("INSERT INTO ListaTemas (Descripcion) VALUES ('Cercas')"));
    // The two rows counted next are the one inserted by SQL and the renamed topic, so the names of
    // topics need not be unique.
    renombrarEn(tema, QStringLiteral("Cercas"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM ListaTemas WHERE Descripcion = 'Cercas'")).toInt(), 2);
    EXPECT_EQ(tema->text(0), QStringLiteral("Cercas"));
    Paseo::captura(QStringLiteral("temas"), w);

    // A double click on the topic opens nothing; on the note, its editor.
    QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(tema).center());
    QTest::mouseDClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(tema).center());
    Paseo::asentar();
    EXPECT_EQ(editor(), nullptr);
    // A double click folds or unfolds a node by default in a Qt tree, so the topic is opened again
    // to bring the note back into view.
    tema->setExpanded(true);
    Paseo::asentar();
    Paseo::clicCelda(arbol, 0, 0);  // the topic, so the note's first click only selects it
    QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(nota).center());
    QTest::mouseDClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(nota).center());
    // On failure the message tells whether the topic was expanded, since a folded topic would
    // explain a click that missed the note.
    ASSERT_TRUE(Paseo::esperar([] { return editor() != nullptr; })) << arbol->isExpanded(arbol->model()->index(0, 0));
    frmAnotaciones* e = editor();
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Anotaciones - Rotación otoño"));

    // The toolbar: Salvar, Imprimir, a separator and Fuente, pictures with
    // their tooltips and no captions.
    QStringList barra;
    // The separator is written as a bar, so a single comparison covers the order of the actions as
    // well as their names.
    for (QAction* a : e->tbrRtf->actions())
        barra << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
    EXPECT_EQ(barra, (QStringList{QStringLiteral("Salvar"), QStringLiteral("Imprimir"), QStringLiteral("|"),
                                  QStringLiteral("Fuente")}));
    for (QToolButton* b : {e->cmdSalvar, e->cmdImprimir, e->cmdFuente}) {
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << b->objectName().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    }
    // There is no separate button for bold; the font dialog is the way to it.
    EXPECT_EQ(e->findChildren<QToolButton*>(QStringLiteral("cmdNegrita")).size(), 0);

    // "Rotar el lote norte" typed, then "norte" made bold through Fuente.
    Paseo::clic(e->txtTexto);
    Paseo::escribir(QStringLiteral("Rotar el lote norte"));
    // Typing leaves the caret at the end, so five steps to the left with Shift select the five
    // letters of "norte".
    for (int i = 0; i < 5; ++i)
        Paseo::tecla(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(e->txtTexto->textCursor().selectedText(), QStringLiteral("norte"));
    // Registered before the click, because the dialog has to be answered while the handler of the
    // button is still waiting on it.
    p.alAparecer(QStringLiteral("Fuente en negrita"), [](QWidget* d) {
        auto* dialogo = qobject_cast<QFontDialog*>(d);
        ASSERT_NE(dialogo, nullptr);
        // A family that has a bold face here.
        QFont f(QStringLiteral("DejaVu Serif"), 12);
        f.setBold(true);
        dialogo->setCurrentFont(f);
        // The font dialog picks among the installed faces, so this tells a font that lacks a bold
        // face from an editor that loses the weight.
        EXPECT_TRUE(dialogo->currentFont().bold());
        auto* botones = dialogo->findChild<QDialogButtonBox*>();
        ASSERT_NE(botones, nullptr);
        Paseo::clic(botones->button(QDialogButtonBox::Ok));
    });
    Paseo::clic(e->cmdFuente);
    ASSERT_TRUE(p.esperarRespuestas());
    // The window is made active again after the dialog. The result of the wait is not checked, as
    // it only gives the activation time to settle.
    e->activateWindow();
    Paseo::esperar([e] { return QApplication::activeWindow() == e->window(); });
    Paseo::captura(QStringLiteral("anotaciones"), e);
    Paseo::clic(e->cmdSalvar);
    const QString rtf = fila("Texto").toString();
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    // In RTF the space after a control word ends the word and is not part of the text, so "\b
    // norte" is the word norte in bold.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\b norte"))) << rtf.toStdString();
    Paseo::cerrar(e);
    Paseo::asentar();

    QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(nota).center());
    QTest::mouseDClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(nota).center());
    ASSERT_TRUE(Paseo::esperar([] { return editor() != nullptr; }));
    const QTextDocument* d = editor()->txtTexto->document();
    EXPECT_EQ(d->toPlainText(), QStringLiteral("Rotar el lote norte"));
    // QTextCursor takes a document that is not const, hence the cast; the cursor is only used to
    // read formats.
    QTextCursor cur(const_cast<QTextDocument*>(d));
    // charFormat describes the character before the cursor. "norte" starts at 14, so position 15
    // reports its first letter, while position 2 further on reports the "o" of "Rotar".
    cur.setPosition(d->toPlainText().indexOf(QStringLiteral("norte")) + 1);
    EXPECT_GE(cur.charFormat().fontWeight(), QFont::Bold);
    cur.setPosition(2);
    EXPECT_LT(cur.charFormat().fontWeight(), QFont::Bold);
    // Deleted elsewhere: "Salvar" writes nothing and says nothing.
    c.execute(QStringLiteral("DELETE FROM Anotacion WHERE IDAnotacion = ?"), {id});
    Paseo::clic(editor()->cmdSalvar);
    // The count stays at 0: saving updates the note's row and does not insert it again.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Anotacion")).toInt(), 0);
    Paseo::cerrar(editor());
    Paseo::asentar();
}

// A round trip checks that text and formats survive writing and reading. RTF written out by hand
// then covers constructs that this round trip does not show, and last come the inputs that are not
// RTF at all.
TEST(ConversorRtf, LeeLoQueEscribeYLoQueNoConoceLoDeja)
{
    QTextDocument d;
    QTextCursor cur(&d);
    QTextCharFormat normal;
    normal.setFontFamilies({QStringLiteral("Arial")});
    normal.setFontPointSize(10);
    QTextCharFormat negrita = normal;
    negrita.setFontWeight(QFont::Bold);
    negrita.setFontItalic(true);
    // Braces and the backslash are the characters RTF gives a meaning to. Unless they are escaped
    // they would open a group or a control word and be lost from the text.
    cur.insertText(QStringLiteral("Lote d'Ana {1} \\ "), normal);
    // The letters outside ASCII need an encoding of their own in RTF, so they are tried together
    // with a change of format.
    cur.insertText(QStringLiteral("ñandú"), negrita);
    cur.insertBlock();
    QTextCharFormat grande = normal;
    grande.setFontFamilies({QStringLiteral("Courier New")});
    grande.setFontPointSize(14);
    grande.setFontUnderline(true);
    cur.insertText(QStringLiteral("segundo"), grande);

    QTextDocument otra;
    ConversorRtf::LeerRtf(ConversorRtf::EscribirRtf(d), otra);
    EXPECT_EQ(otra.toPlainText(), d.toPlainText());
    ASSERT_EQ(otra.blockCount(), 2);
    QTextCursor c2(&otra);
    c2.setPosition(otra.toPlainText().indexOf(QStringLiteral("ñandú")) + 1);
    EXPECT_GE(c2.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(c2.charFormat().fontItalic());
    // One past the start of the last block, which is the first letter of "segundo".
    c2.setPosition(otra.lastBlock().position() + 1);
    EXPECT_TRUE(c2.charFormat().fontUnderline());
    EXPECT_DOUBLE_EQ(c2.charFormat().fontPointSize(), 14);
    // fontFamilies gives a list inside a variant, and value(0) yields an empty string if the list
    // is empty, so a lost family fails the check without an index out of range.
    EXPECT_EQ(c2.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));

    // A note from elsewhere: colours, a style sheet, a hidden destination and
    // code-page bytes; the text comes through.
    const QString ajeno = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}{\\colortbl ;\\red255\\green0\\blue0;}"
        "{\\*\\generator Otro;}\\viewkind4\\uc1\\pard\\cf1\\lang3082\\f0\\fs17 Ca\\'f1ada \\b seca\\b0\\par\n}");
    // The same document is read into again and again; the exact comparisons show that each reading
    // replaces what was there.
    ConversorRtf::LeerRtf(ajeno, otra);
    EXPECT_EQ(otra.toPlainText(), QStringLiteral("Cañada seca"));
    // Plain text and no text.
    ConversorRtf::LeerRtf(QStringLiteral("sin formato"), otra);
    EXPECT_EQ(otra.toPlainText(), QStringLiteral("sin formato"));
    ConversorRtf::LeerRtf(QString(), otra);
    EXPECT_TRUE(otra.isEmpty());
    // An empty document still yields RTF with its header, which the test of the empty note relies
    // on.
    EXPECT_TRUE(ConversorRtf::EsRtf(ConversorRtf::EscribirRtf(otra)));
}

}  // namespace

namespace {

// The editor on its own over a note whose text was never written: it opens
// empty and saves the empty document's RTF; printing with a selection
// prints only the selection; a cancelled print writes no file.
// The caption comes from the stored name when the note is read: a note
// without a name, or one deleted elsewhere, keeps the bare caption.
TEST(PaseoAnotaciones, ElTituloEsElNombreGuardadoDeLaNota)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("TituloNota.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO ListaTemas (Descripcion) VALUES ('Pastos')"));
    // One stored state of the name and the caption expected for it.
    struct Caso {
        const char* nombre;
        QVariant guardado;  // Descripcion; invalid: no row at all
        QString titulo;
    };
    // A QVariant made from the QString type alone is valid but null, so it is bound as NULL; one
    // built by default is invalid and makes the loop skip the insertion.
    const Caso casos[] = {
        {"con nombre", QStringLiteral("Rotación"), QStringLiteral("Anotaciones - Rotación")},
        {"sin nombre", QVariant(QMetaType::fromType<QString>()), QStringLiteral("Anotaciones")},
        {"borrada", QVariant(), QStringLiteral("Anotaciones")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Kept only by the case without a row, where it is an id that no note bears.
        qint32 id = 999;
        if (k.guardado.isValid()) {
            c.execute(QStringLiteral("INSERT INTO Anotacion (Descripcion, IDListaTemas) VALUES (?, 1)"), {k.guardado});
            id = qint32(c.lastInsertRowId());
        }
        // The caption is set while the editor is constructed, so the window need not be shown.
        frmAnotaciones e(id);
        EXPECT_EQ(e.windowTitle(), k.titulo);
    }
}

// A note or a topic list that cannot be read goes to the central handler
// (its abort, retry and ignore box), not to a box of the window's own.
TEST(PaseoAnotaciones, LoQueNoSeLeeVaAlManejadorDeErrores)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("SinNotas.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    db::Connection& c = fincaprueba::conexion();
    // With the table renamed, both windows fail in their constructors: the topics window reads the
    // notes as well.
    c.execute(QStringLiteral("ALTER TABLE Anotacion RENAME TO AnotacionAparte"));
    // The answer is registered before the constructor runs, because the box appears inside it. The
    // second window gets an answer of its own.
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    { frmAnotaciones e(1); }
    ASSERT_TRUE(p.esperarRespuestas());
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    { frmListaTemas t; }
    ASSERT_TRUE(p.esperarRespuestas());
    c.execute(QStringLiteral("ALTER TABLE AnotacionAparte RENAME TO Anotacion"));
}

// "Salvar" reads the note's row, then writes its text: a failure goes to
// the central handler under its step, 1 for the read and 2 for the write,
// and nothing is stored.
TEST(PaseoAnotaciones, UnGuardadoQueFallaVaAlManejadorEnSuPaso)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("NotaFallida.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    db::Connection& c = fincaprueba::conexion();
    // The note names its topic by the id 1, which the first topic inserted in this copy receives.
    c.execute(QStringLiteral("INSERT INTO ListaTemas (Descripcion) VALUES ('Pastos')"));
    c.execute(QStringLiteral("INSERT INTO Anotacion (Descripcion, IDListaTemas) VALUES ('Riego', 1)"));
    const qint32 id = c.scalar(QStringLiteral("SELECT IDAnotacion FROM Anotacion")).toInt();

    frmAnotaciones e(id);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    Paseo::clic(e.txtTexto);
    // The text is typed once and never saved, so both rounds try to store the same change.
    Paseo::escribir(QStringLiteral("regar el lunes"));
    for (const int paso : {1, 2}) {
        // Emptied for each round, so the step read afterwards can only come from the failure just
        // caused.
        c.execute(QStringLiteral("DELETE FROM RegistroErrores"));
        // Abort ends the attempt after one report, which is why a single procedure name is
        // expected.
        p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
        QStringList informados;
        {
            // The refusal is tied to the life of this object. The block ends before the checks,
            // since they read Anotacion themselves.
            std::unique_ptr<fincaprueba::LecturaRechazada> rechazo;
            if (paso == 1)
                rechazo = std::make_unique<fincaprueba::LecturaRechazada>(c, QStringLiteral("Anotacion"));
            else
                rechazo = std::make_unique<fincaprueba::ActualizacionRechazada>(c, QStringLiteral("Anotacion"));
            Paseo::clic(e.cmdSalvar);
            ASSERT_TRUE(p.esperarRespuestas());
            // Copied out while the object still exists, as the list belongs to it.
            informados = rechazo->informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmAnotaciones.GuardarAnotacion")}) << paso;
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(),
                  paso);
        // The text was NULL when the note was inserted, so any value here would mean that part of
        // a failed save was stored.
        EXPECT_TRUE(c.scalar(QStringLiteral("SELECT Texto FROM Anotacion")).isNull()) << paso;
    }
}

// An empty note saved; the font dialog cancelled and accepted; the
// selection printed.
TEST(PaseoAnotaciones, NotaVaciaYImpresionDeLaSeleccion)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("NotaVacia.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO ListaTemas (Descripcion) VALUES ('Pastos')"));
    c.execute(QStringLiteral("INSERT INTO Anotacion (Descripcion, IDListaTemas) VALUES ('Vacía', 1)"));
    const qint32 id = c.scalar(QStringLiteral("SELECT IDAnotacion FROM Anotacion")).toInt();

    frmAnotaciones e(id);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    EXPECT_TRUE(e.txtTexto->document()->isEmpty());
    Paseo::clic(e.cmdSalvar);
    // Texto was never written before, so RTF here shows that an empty note is saved as a document
    // and not skipped.
    EXPECT_TRUE(ConversorRtf::EsRtf(c.scalar(QStringLiteral("SELECT Texto FROM Anotacion")).toString()));

    Paseo::clic(e.txtTexto);
    Paseo::escribir(QStringLiteral("primero segundo"));
    Paseo::tecla(Qt::Key_End);
    // Seven steps for the seven letters of "segundo".
    for (int i = 0; i < 7; ++i)
        Paseo::tecla(Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(e.txtTexto->textCursor().selectedText(), QStringLiteral("segundo"));

    // The font dialog cancelled changes nothing.
    const QString antes = ConversorRtf::EscribirRtf(*e.txtTexto->document());
    p.alAparecer(QStringLiteral("Fuente cancelada"), [](QWidget* d) { Paseo::cerrar(d); });
    Paseo::clic(e.cmdFuente);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(ConversorRtf::EscribirRtf(*e.txtTexto->document()), antes);
    EXPECT_EQ(e.txtTexto->textCursor().selectedText(), QStringLiteral("segundo"));

    // Accepted, its bold, italic and underline reach the selection only.
    p.alAparecer(QStringLiteral("Fuente con estilo"), [](QWidget* d) {
        auto* dialogo = qobject_cast<QFontDialog*>(d);
        ASSERT_NE(dialogo, nullptr);
        // A family that has a bold italic face here.
        QFont f(QStringLiteral("DejaVu Serif"), 12);
        f.setBold(true);
        f.setItalic(true);
        f.setUnderline(true);
        dialogo->setCurrentFont(f);
        // An ASSERT, because without the bold italic face the checks of the selection would blame
        // the editor for a missing font.
        ASSERT_TRUE(dialogo->currentFont().bold() && dialogo->currentFont().italic());
        auto* botones = dialogo->findChild<QDialogButtonBox*>();
        ASSERT_NE(botones, nullptr);
        Paseo::clic(botones->button(QDialogButtonBox::Ok));
    });
    Paseo::clic(e.cmdFuente);
    ASSERT_TRUE(p.esperarRespuestas());
    QTextCursor dentro(e.txtTexto->document());
    // "segundo" starts at 8, so position 12 reports its fourth letter; position 3 in the next
    // cursor reports the third letter of "primero".
    dentro.setPosition(12);  // inside "segundo"
    EXPECT_GE(dentro.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(dentro.charFormat().fontItalic());
    EXPECT_TRUE(dentro.charFormat().fontUnderline());
    QTextCursor primero(e.txtTexto->document());
    primero.setPosition(3);  // inside "primero"
    EXPECT_LT(primero.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(primero.charFormat().fontUnderline());
    EXPECT_EQ(e.txtTexto->textCursor().selectedText(), QStringLiteral("segundo"));
    // Back to the editor, as the farmer is when the dialog closes.
    e.activateWindow();
    Paseo::esperar([&e] { return QApplication::activeWindow() == &e; });

    const QString dir = testenv::newTempDir();
    const QString cancelado = dir + QStringLiteral("/no.pdf");
    // With false the service plays the user who cancels the dialog, so the path must not come into
    // being.
    Impresion::ServicioImpresionArchivo no(cancelado, false);
    // Installed by pointer, so each service must stay alive until another one, or null, takes its
    // place.
    Impresion::instalar(&no);
    Paseo::clic(e.cmdImprimir);
    EXPECT_FALSE(QFile::exists(cancelado));
    EXPECT_EQ(e.txtTexto->toPlainText(), QStringLiteral("primero segundo"));

    const QString pdf = dir + QStringLiteral("/sel.pdf");
    Impresion::ServicioImpresionArchivo si(pdf);
    Impresion::instalar(&si);
    Paseo::clic(e.cmdImprimir);
    // The dialog keeps its own title, offers no page range, and starts on
    // the selection.
    EXPECT_TRUE(si.ultimoTitulo().isEmpty()) << si.ultimoTitulo().toStdString();
    EXPECT_FALSE(si.ultimasOpciones().rangoPaginas);
    EXPECT_TRUE(si.ultimasOpciones().seleccion);
    // Without a selection, the whole note.
    Paseo::clic(e.txtTexto);
    Paseo::tecla(Qt::Key_End);
    ASSERT_FALSE(e.txtTexto->textCursor().hasSelection());
    const QString todo = dir + QStringLiteral("/todo.pdf");
    Impresion::ServicioImpresionArchivo entera(todo);
    Impresion::instalar(&entera);
    Paseo::clic(e.cmdImprimir);
    // Taken out while the local services still exist, and before the ASSERTs on the files that
    // could leave the test early.
    Impresion::instalar(nullptr);
    EXPECT_FALSE(entera.ultimasOpciones().rangoPaginas);
    EXPECT_FALSE(entera.ultimasOpciones().seleccion);
    // The size of a missing file reads as 0, which would pass the comparison below, so both files
    // must exist first.
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_TRUE(QFile::exists(todo));
    // The selection alone carries one word's glyphs, fewer than the whole note's.
    EXPECT_LT(QFileInfo(pdf).size(), QFileInfo(todo).size());
    e.close();
}

}  // namespace
