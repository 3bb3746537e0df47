#include "core/ui/QtDialogService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <algorithm>

namespace Dialogos {

QString textoBoton(int respuesta)
{
    switch (respuesta) {
    case vbOK: return QStringLiteral("Aceptar");
    case vbCancel: return QStringLiteral("Cancelar");
    case vbAbort: return QStringLiteral("Anular");
    case vbRetry: return QStringLiteral("Reintentar");
    case vbIgnore: return QStringLiteral("Omitir");
    case vbYes: return QStringLiteral("Sí");
    case vbNo: return QStringLiteral("No");
    default: return QString();
    }
}

namespace {

QMessageBox::ButtonRole papel(int respuesta, int botones)
{
    // One role for the three: they stay in the box's order (Anular,
    // Reintentar, Omitir); by their roles Anular would go last.
    if (botones == vbAbortRetryIgnore)
        return QMessageBox::ActionRole;
    switch (respuesta) {
    case vbOK:
    case vbYes:
    case vbRetry: return QMessageBox::AcceptRole;
    case vbNo: return QMessageBox::NoRole;
    case vbCancel:
    case vbAbort: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}

QString tituloOPrograma(const QString& t) { return t.isEmpty() ? QStringLiteral("Veskarol") : t; }

// Qt sizes a message box by its text alone: a short text ("No es fecha")
// leaves too little of the title bar for the title beside the window
// manager's icon and buttons. The box gets at least that width, within
// the screen.
void anchoParaTitulo(QMessageBox& caja)
{
    auto* rejilla = qobject_cast<QGridLayout*>(caja.layout());
    if (!rejilla)
        return;
    QFont letra = QApplication::font("QMdiSubWindowTitleBar");
    letra.setBold(true);
    const int barra = std::max(caja.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &caja),
                               QFontMetrics(letra).height() + 8);
    int ancho = QFontMetrics(letra).horizontalAdvance(caja.windowTitle()) + 6 * barra;
    if (const QScreen* pantalla = caja.screen())
        ancho = std::min(ancho, pantalla->availableGeometry().width() - 40);
    rejilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), rejilla->rowCount(), 0, 1,
                     rejilla->columnCount());
}

// The buttons in the box's own order (Sí, No, Cancelar; Aceptar, Cancelar),
// not in the order a desktop gives dialog buttons; the row reads that order
// when it is laid out again.
void enSuOrden(QWidget& caja)
{
    auto* fila = caja.findChild<QDialogButtonBox*>();
    if (!fila)
        return;
    fila->setStyleSheet(QStringLiteral("QDialogButtonBox { button-layout: 0; }"));
    fila->ensurePolished();
    const Qt::Orientation sentido = fila->orientation();
    fila->setOrientation(sentido == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal);
    fila->setOrientation(sentido);
}

// A Yes/No box is answered by one of its two buttons only: Qt would take
// "No" as its escape button, so Esc or the title bar's close would answer
// No unasked (a "No" that discards what was typed).
class SoloSusBotones final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Cancel))
            return true;
        return QObject::eventFilter(o, e);
    }
};

}  // namespace

int QtDialogService::MsgBox(const Mensaje& m)
{
    QMessageBox caja(QApplication::activeWindow());
    caja.setWindowTitle(tituloOPrograma(m.titulo));
    caja.setText(m.texto);
    switch (m.icono) {
    case vbCritical: caja.setIcon(QMessageBox::Critical); break;
    case vbQuestion: caja.setIcon(QMessageBox::Question); break;
    case vbExclamation: caja.setIcon(QMessageBox::Warning); break;
    case vbInformation: caja.setIcon(QMessageBox::Information); break;
    default: caja.setIcon(QMessageBox::NoIcon);
    }
    enSuOrden(caja);
    const std::vector<int> respuestas = respuestasPosibles(m.botones);
    std::vector<std::pair<QAbstractButton*, int>> botones;
    for (int r : respuestas)
        botones.emplace_back(caja.addButton(textoBoton(r), papel(r, m.botones)), r);
    anchoParaTitulo(caja);
    const int pos = std::clamp(m.botonPorDefecto, 1, int(botones.size())) - 1;
    caja.setDefaultButton(static_cast<QPushButton*>(botones[size_t(pos)].first));
    // Escape answers Cancel where there is one, OK on a lone OK box.
    for (const auto& [boton, r] : botones)
        if (r == vbCancel || (botones.size() == 1 && r == vbOK))
            caja.setEscapeButton(boton);
    // Neither has a cancel: the handler's box is answered by its buttons
    // too (Esc or the close would leave the routine unasked).
    SoloSusBotones soloSusBotones;
    if (m.botones == vbYesNo || m.botones == vbAbortRetryIgnore)
        caja.installEventFilter(&soloSusBotones);
    caja.exec();
    for (const auto& [boton, r] : botones)
        if (caja.clickedButton() == boton)
            return r;
    // Closed from the title bar: what Escape would answer, else Cancel.
    for (int r : respuestas)
        if (r == vbCancel)
            return vbCancel;
    return respuestas.size() == 1 ? respuestas.front() : vbCancel;
}

std::optional<QString> QtDialogService::InputBox(const QString& prompt, const QString& titulo,
                                                 const QString& porDefecto)
{
    QInputDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(tituloOPrograma(titulo));
    dlg.setLabelText(prompt);
    dlg.setTextValue(porDefecto);
    dlg.setOkButtonText(textoBoton(vbOK));
    dlg.setCancelButtonText(textoBoton(vbCancel));
    enSuOrden(dlg);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

QString filtroQt(const QString& filtro)
{
    if (!filtro.contains('|'))
        return filtro;
    const QStringList partes = filtro.split('|');
    QStringList salida;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        const QString etiqueta = partes[i].trimmed();
        QString patrones = partes[i + 1].trimmed();
        patrones.replace(';', ' ');
        patrones = patrones.simplified();
        // Qt reads the patterns from the last parentheses and, with the
        // details hidden, shows what stands before them: the label whole,
        // "(bmp, gif, jpg)" and all, as the filter names it.
        salida << QStringLiteral("%1 (%2)").arg(etiqueta, patrones);
    }
    return salida.join(QStringLiteral(";;"));
}

QString extensionFiltro(const QString& filtro)
{
    const QString qt = filtroQt(filtro);
    const int abre = qt.indexOf(QLatin1String("(*."));
    if (abre < 0)
        return QString();
    QString ext = qt.mid(abre + 3);
    const int fin = ext.indexOf(QRegularExpression(QStringLiteral("[ );]")));
    ext = ext.left(fin);
    return ext == QLatin1String("*") ? QString() : ext;
}

namespace {

// Qt writes the file list's dates in the system's locale (English on a
// machine without a Spanish one): here they follow the program's.
class FechasDelPrograma : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == 3)
            if (const auto* archivos = qobject_cast<const QFileSystemModel*>(sourceModel()))
                return QLocale().toString(archivos->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

// Given a folder that does not exist (a new user's Documents), Qt opens
// its parent with the folder's name as the file name: the dialog starts in
// the nearest folder that exists, with the name empty.
void empezarEn(QFileDialog& dlg, const QString& carpeta)
{
    if (carpeta.isEmpty())
        return;
    QFileInfo inicio(carpeta);
    while (!inicio.isDir() && inicio.absolutePath() != inicio.absoluteFilePath())
        inicio = QFileInfo(inicio.absolutePath());
    if (inicio.isDir())
        dlg.setDirectory(inicio.absoluteFilePath());
}

}  // namespace

void PrepararDialogoArchivo(QFileDialog& dlg, bool guardar)
{
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // The type list shows each filter's label alone, without its patterns.
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    dlg.setProxyModel(new FechasDelPrograma(&dlg));
    dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre de archivo:"));
    dlg.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dlg.setLabelText(QFileDialog::Accept, guardar ? QStringLiteral("Guardar") : QStringLiteral("Abrir"));
    dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
}

namespace {

QString abrir(const QString& titulo, const QString& carpeta, const QString& filtro, QFileDialog::FileMode modo)
{
    QFileDialog dlg(QApplication::activeWindow(), titulo.isEmpty() ? QStringLiteral("Abrir") : titulo, QString(),
                    filtroQt(filtro));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(modo);
    PrepararDialogoArchivo(dlg, false);
    empezarEn(dlg, carpeta);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

}  // namespace

QString QtDialogService::AbrirArchivo(const QString& titulo, const QString& carpeta, const QString& filtro)
{
    return abrir(titulo, carpeta, filtro, QFileDialog::ExistingFile);
}

QString QtDialogService::AbrirArchivoNuevo(const QString& titulo, const QString& carpeta, const QString& filtro)
{
    return abrir(titulo, carpeta, filtro, QFileDialog::AnyFile);
}

QString QtDialogService::GuardarArchivo(const QString& titulo, const QString& carpeta, const QString& filtro,
                                        const QString& nombre, const OpcionesGuardar& opciones)
{
    QFileDialog dlg(QApplication::activeWindow(), titulo.isEmpty() ? QStringLiteral("Guardar como") : titulo,
                    QString(), filtroQt(filtro));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (opciones.extensionDelFiltro)
        dlg.setDefaultSuffix(extensionFiltro(filtro));
    PrepararDialogoArchivo(dlg, true);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !opciones.preguntarReemplazo);
    empezarEn(dlg, carpeta);
    if (!nombre.isEmpty())
        dlg.selectFile(nombre);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

}  // namespace Dialogos
