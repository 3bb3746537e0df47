#include "paddocks/frmAnotaciones.h"

#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/ui/ServicioImpresion.h"
#include "paddocks/CatalogoTemas.h"
#include "paddocks/ConversorRtf.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* boton(QWidget* padre, const QString& nombre, const QString& texto, bool marcable = true)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(texto);
    b->setCheckable(marcable);
    return b;
}

}  // namespace

frmAnotaciones::frmAnotaciones(qint32 idAnotacion, QWidget* parent) : QWidget(parent), m_id(idAnotacion)
{
    setObjectName(QStringLiteral("frmAnotaciones"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Anotaciones"));
    cmdNegrita = boton(this, QStringLiteral("cmdNegrita"), QStringLiteral("N"));
    cmdCursiva = boton(this, QStringLiteral("cmdCursiva"), QStringLiteral("K"));
    cmdSubrayado = boton(this, QStringLiteral("cmdSubrayado"), QStringLiteral("S"));
    cmdFuente = boton(this, QStringLiteral("cmdFuente"), QStringLiteral("Fuente"), false);
    cmdSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    txtAnotacion = new QTextEdit(this);
    txtAnotacion->setObjectName(QStringLiteral("txtAnotacion"));
    txtAnotacion->setAcceptRichText(true);
    for (QWidget* b : {static_cast<QWidget*>(cmdNegrita), static_cast<QWidget*>(cmdCursiva),
                       static_cast<QWidget*>(cmdSubrayado), static_cast<QWidget*>(cmdFuente),
                       static_cast<QWidget*>(cmdSalvar), static_cast<QWidget*>(cmdImprimir)})
        b->setFocusPolicy(Qt::NoFocus);  // the text keeps the focus and its selection

    auto* barra = new QHBoxLayout;
    barra->addWidget(cmdNegrita);
    barra->addWidget(cmdCursiva);
    barra->addWidget(cmdSubrayado);
    barra->addWidget(cmdFuente);
    barra->addStretch();
    barra->addWidget(cmdImprimir);
    barra->addWidget(cmdSalvar);
    auto* l = new QVBoxLayout(this);
    l->addLayout(barra);
    l->addWidget(txtAnotacion, 1);
    resize(560, 420);

    connect(cmdNegrita, &QToolButton::clicked, this,
            [this](bool on) { txtAnotacion->setFontWeight(on ? QFont::Bold : QFont::Normal); });
    connect(cmdCursiva, &QToolButton::clicked, this, [this](bool on) { txtAnotacion->setFontItalic(on); });
    connect(cmdSubrayado, &QToolButton::clicked, this, [this](bool on) { txtAnotacion->setFontUnderline(on); });
    connect(cmdFuente, &QToolButton::clicked, this, &frmAnotaciones::Fuente);
    connect(cmdSalvar, &QPushButton::clicked, this, &frmAnotaciones::Salvar);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmAnotaciones::Imprimir);
    connect(txtAnotacion, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& f) {
        cmdNegrita->setChecked(f.fontWeight() >= QFont::Bold);
        cmdCursiva->setChecked(f.fontItalic());
        cmdSubrayado->setChecked(f.fontUnderline());
    });
    Cargar();
}

void frmAnotaciones::Cargar()
{
    try {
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
        ConversorRtf::LeerRtf(texto, *txtAnotacion->document());
    } catch (const db::Error& e) {
        Dialogos::MsgBox(QStringLiteral("No se pudo leer la anotación: ") + e.description,
                         Dialogos::vbOKOnly | Dialogos::vbExclamation);
    }
    txtAnotacion->document()->setModified(false);
}

void frmAnotaciones::Salvar()
{
    try {
        auto c = FarmHandles::farmConnection();
        if (c && CatalogoTemas::GuardarTexto(*c, m_id, ConversorRtf::EscribirRtf(*txtAnotacion->document())))
            txtAnotacion->document()->setModified(false);
    } catch (const db::Error& e) {
        Dialogos::MsgBox(QStringLiteral("No se pudo guardar la anotación: ") + e.description,
                         Dialogos::vbOKOnly | Dialogos::vbExclamation);
    }
}

void frmAnotaciones::Fuente()
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, txtAnotacion->currentFont(), this, QStringLiteral("Fuente"));
    if (!ok)
        return;
    QTextCharFormat fmt;
    fmt.setFontFamilies({f.family()});
    fmt.setFontPointSize(f.pointSizeF());
    fmt.setFontWeight(f.bold() ? QFont::Bold : QFont::Normal);
    fmt.setFontItalic(f.italic());
    fmt.setFontUnderline(f.underline());
    txtAnotacion->mergeCurrentCharFormat(fmt);
}

void frmAnotaciones::Imprimir()
{
    QPrinter impresora;
    const QTextCursor seleccion = txtAnotacion->textCursor();
    if (!Impresion::servicio().ElegirImpresora(impresora, windowTitle()))
        return;
    if (seleccion.hasSelection()) {
        QTextDocument parte;
        QTextCursor(&parte).insertFragment(seleccion.selection());
        parte.print(&impresora);
    } else {
        txtAnotacion->document()->print(&impresora);
    }
}
