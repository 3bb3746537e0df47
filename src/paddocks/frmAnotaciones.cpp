/*
 * Edits one annotation as rich text: the constructor builds the toolbar and editor and then loads
 * the note, and the three buttons save, print and change the font. Text is held as RTF in the
 * Anotacion table and goes through ConversorRtf both ways. The connection is fetched anew for each
 * load and save, and database work runs inside AtraparErrores, so a failure reaches the central
 * handler. The document's modified flag is cleared after loading and after a save that went
 * through.
 */
#include "paddocks/frmAnotaciones.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/ui/ServicioImpresion.h"
#include "paddocks/CatalogoTemas.h"
#include "paddocks/ConversorRtf.h"

#include <QAction>
#include <QDir>
#include <QFontDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QIcon icono(const QString& archivo)
{
    return QIcon(QDir(AppPaths::shareDir()).filePath(QStringLiteral("res/") + archivo));
}

// The font command's picture: a serif letter, drawn here.
QIcon iconoFuente()
{
    QPixmap p(32, 32);
    // A new QPixmap has undefined contents, so it is cleared before the letter is painted.
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("Serif"));
    f.setPixelSize(26);
    f.setBold(true);
    pintor.setFont(f);
    pintor.setPen(QColor(0, 0, 128));
    pintor.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("A"));
    return QIcon(p);
}

}  // namespace

// Builds the widgets first and loads last, since Cargar writes into txtTexto and the window title.
frmAnotaciones::frmAnotaciones(qint32 idAnotacion, QWidget* parent) : QWidget(parent), m_id(idAnotacion)
{
    setObjectName(QStringLiteral("frmAnotaciones"));
    // Closing destroys the window, so a pointer kept elsewhere is no longer valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Anotaciones"));
    txtTexto = new QTextEdit(this);
    txtTexto->setObjectName(QStringLiteral("txtTexto"));
    txtTexto->setAcceptRichText(true);

    // Salvar, Imprimir, a separator, Fuente: pictures with their tooltips.
    tbrRtf = new QToolBar(this);
    tbrRtf->setObjectName(QStringLiteral("tbrRtf"));
    tbrRtf->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbrRtf->setIconSize(QSize(24, 24));
    // Adds an action and returns it with the button the toolbar made for it. The action is what
    // gets connected; the button is what the public members expose. Each has its own object name,
    // for example "Salvar" for the action and "cmdSalvar" for the button.
    const auto boton = [this](const QIcon& imagen, const QString& clave, const char* nombre) {
        QAction* a = tbrRtf->addAction(imagen, clave);
        a->setObjectName(clave);
        a->setToolTip(clave);
        auto* b = qobject_cast<QToolButton*>(tbrRtf->widgetForAction(a));
        b->setObjectName(QString::fromLatin1(nombre));
        b->setFocusPolicy(Qt::NoFocus);  // the text keeps the focus and its selection
        return std::make_pair(a, b);
    };
    const auto [salvar, bSalvar] = boton(icono(QStringLiteral("Guardar32.png")), QStringLiteral("Salvar"), "cmdSalvar");
    const auto [imprimir, bImprimir] =
        boton(icono(QStringLiteral("Imprimir32.png")), QStringLiteral("Imprimir"), "cmdImprimir");
    tbrRtf->addSeparator();
    const auto [fuente, bFuente] = boton(iconoFuente(), QStringLiteral("Fuente"), "cmdFuente");
    cmdSalvar = bSalvar;
    cmdImprimir = bImprimir;
    cmdFuente = bFuente;

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(tbrRtf);
    // The stretch of 1 gives the editor all the extra height; the toolbar keeps its own.
    l->addWidget(txtTexto, 1);
    resize(514, 352);  // 7710 x 5280 twips

    connect(salvar, &QAction::triggered, this, &frmAnotaciones::Salvar);
    connect(imprimir, &QAction::triggered, this, &frmAnotaciones::Imprimir);
    connect(fuente, &QAction::triggered, this, &frmAnotaciones::Fuente);
    Cargar();
}

void frmAnotaciones::Cargar()
{
    AtraparErrores(QStringLiteral("CargarAnotacion"), QStringLiteral("frmAnotaciones"), [&] {
        auto c = FarmHandles::farmConnection();
        QString texto;
        if (c) {
            db::Statement st = c->prepare(QStringLiteral("SELECT Descripcion, Texto FROM Anotacion WHERE IDAnotacion = ?"));
            st.bind(1, m_id);
            // The caption is the stored name; a note without one, or gone, keeps the bare caption.
            if (st.next()) {
                if (!st.isNull(0))
                    setWindowTitle(QStringLiteral("Anotaciones - ") + st.value(0).toString());
                texto = st.value(1).toString();
            }
        }
        // Runs with an empty text too, when no farm is open or the note is gone, so the editor is
        // filled the same way in every case.
        ConversorRtf::LeerRtf(texto, *txtTexto->document());
    }, 1);
    // Filling the document counts as a change to Qt; clearing the flag here leaves it to the
    // user's own edits. It stands outside the trap, so it also applies after a failed load.
    txtTexto->document()->setModified(false);
}

void frmAnotaciones::Salvar()
{
    auto c = FarmHandles::farmConnection();
    // With no farm open there is nowhere to write; the text stays in the editor, still marked as
    // modified.
    if (!c)
        return;
    // Step 1 finds the note's row, step 2 writes its text; a note whose row
    // could not be read is not written.
    bool existe = false;
    if (!AtraparErrores(QStringLiteral("GuardarAnotacion"), QStringLiteral("frmAnotaciones"),
                        [&] { existe = CatalogoTemas::ExisteAnotacion(*c, m_id); }, 1)
        || !existe)
        return;
    AtraparErrores(QStringLiteral("GuardarAnotacion"), QStringLiteral("frmAnotaciones"), [&] {
        // The flag is cleared only when GuardarTexto reports success; after a failure the text
        // still counts as unsaved.
        if (CatalogoTemas::GuardarTexto(*c, m_id, ConversorRtf::EscribirRtf(*txtTexto->document())))
            txtTexto->document()->setModified(false);
    }, 2);
}

void frmAnotaciones::Fuente()
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, txtTexto->currentFont(), this, QStringLiteral("Fuente"));
    // Cancelling the dialog leaves the text as it was.
    if (!ok)
        return;
    // Starts empty and receives just the properties the dialog can change. The merge leaves the
    // others, such as the text colour, untouched, which setting a whole format would not.
    QTextCharFormat fmt;
    fmt.setFontFamilies({f.family()});
    fmt.setFontPointSize(f.pointSizeF());
    fmt.setFontWeight(f.bold() ? QFont::Bold : QFont::Normal);
    fmt.setFontItalic(f.italic());
    fmt.setFontUnderline(f.underline());
    // Applies to the selection, or with none to what is typed next at the cursor.
    txtTexto->mergeCurrentCharFormat(fmt);
}

void frmAnotaciones::Imprimir()
{
    QPrinter impresora;
    // Taken before the dialog opens, so the selection offered there and the one printed below are
    // the same.
    const QTextCursor seleccion = txtTexto->textCursor();
    // The dialog keeps its own title and offers no page range; a selection
    // is offered and chosen from the start.
    if (!Impresion::servicio().ElegirImpresora(impresora, QString(),
                                               {.rangoPaginas = false, .seleccion = seleccion.hasSelection()}))
        return;
    if (seleccion.hasSelection()) {
        // The selection is copied with its formatting into a temporary document, because print()
        // works on a whole document; the editor's own text is not touched.
        QTextDocument parte;
        QTextCursor(&parte).insertFragment(seleccion.selection());
        parte.print(&impresora);
    } else {
        txtTexto->document()->print(&impresora);
    }
}
