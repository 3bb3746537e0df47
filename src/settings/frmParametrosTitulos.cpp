#include "settings/frmParametrosComun.h"

#include "core/ControlErrores.h"

#include <QDir>

namespace {
// The engine's number for a file that holds no picture it can read.
constexpr long kImagenNoValida = 481;
}  // namespace

QWidget* frmParametros::construirTitulos()
{
    auto* w = new QWidget;
    m_chkMostrarLogo = new QCheckBox(QStringLiteral("Mostrar Imagen en Informes"), w);
    m_chkMostrarLogo->setObjectName(QStringLiteral("chkMostrarLogo"));
    m_chkMostrarTitulo = new QCheckBox(QStringLiteral("Mostrar Título en Informes"), w);
    m_chkMostrarTitulo->setObjectName(QStringLiteral("chkMostrarTitulo"));
    auto encabezados = [this] { ParametrosTitulos::GuardarEncabezados(m_chkMostrarTitulo->isChecked(), m_chkMostrarLogo->isChecked()); };
    connect(m_chkMostrarLogo, &QCheckBox::clicked, this, encabezados);
    connect(m_chkMostrarTitulo, &QCheckBox::clicked, this, encabezados);
    // The title is stored when editing ends, and never empty.
    m_txtTitulo = caja(w, QStringLiteral("txtTitulo"), [this] {
        if (m_tituloModificado && ParametrosTitulos::GuardarTitulo(m_txtTitulo->text()))
            m_tituloModificado = false;
        return true;
    });
    connect(m_txtTitulo, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_tituloModificado = true;
        m_chkMostrarTitulo->setEnabled(!t.isEmpty());
    });
    m_txtLogo = new QLineEdit(w);
    m_txtLogo->setObjectName(QStringLiteral("txtLogo"));
    // Every change of the path is stored at once; an empty one stores nothing.
    connect(m_txtLogo, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty()) {
            m_chkMostrarLogo->setEnabled(false);
            return;
        }
        if (ParametrosTitulos::GuardarImagen(t))
            m_chkMostrarLogo->setEnabled(true);
    });
    m_imgLogo = new QLabel(w);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->setFixedSize(160, 100);
    m_imgLogo->setScaledContents(true);
    auto* logo = new QPushButton(QStringLiteral("&Logo"), w);
    logo->setObjectName(QStringLiteral("cmdLogo"));
    connect(logo, &QPushButton::clicked, this, [this] {
        // Any name is taken as typed: a picture that is not there fails
        // in the copy, which goes to the handler. No title of the button's
        // own: the dialog shows its standard one.
        const QString elegida = Dialogos::servicio().AbrirArchivoNuevo(
            QString(), QDir(AppPaths::programFolder()).filePath(QStringLiteral("imagenes")),
            QStringLiteral("Archivos de Imagen (bmp, gif, jpg)|*.bmp;*.gif;*.jpg"));
        if (elegida.isEmpty())
            return;
        const QString copia = ParametrosTitulos::CopiarLogo(elegida);
        if (copia.isEmpty())
            return;
        m_txtLogo->setText(copia);
        m_imgLogo->setPixmap(QPixmap(m_txtLogo->text()));
    });
    auto* f = new QFormLayout(w);
    f->addRow(m_chkMostrarLogo);
    f->addRow(m_chkMostrarTitulo);
    f->addRow(QStringLiteral("Títulos personalizados Informes"), m_txtTitulo);
    auto* h = new QHBoxLayout;
    h->addWidget(m_txtLogo, 1);
    h->addWidget(logo);
    f->addRow(QStringLiteral("Imagen personalizada Informes"), h);
    f->addRow(QString(), m_imgLogo);
    return w;
}

void frmParametros::CargarTitulos()
{
    // The settings read is the tab's own step: a failure is told under its
    // name, going on fills the tab as if none were stored.
    ParametrosTitulos::Estado e;
    if (!AtraparErrores(QStringLiteral("CargarTitulos"), kModulo, [&] { e = ParametrosTitulos::Cargar(); }, 1).siguio())
        return;
    // A missing row disables its box; a stored one leaves the box as it is
    // (a path emptied since keeps it disabled).
    if (e.imagen.isNull())
        m_chkMostrarLogo->setEnabled(false);
    m_imgLogo->clear();
    if (!e.imagen.isNull()) {
        const QString ruta = ParametrosTitulos::RutaImagen(e.imagen.toString());
        // A picture whose folder is gone is skipped; one that cannot be
        // loaded otherwise goes to the handler, whose answer decides.
        while (QFileInfo(ruta).dir().exists()) {
            const QPixmap dibujo(ruta);
            if (!dibujo.isNull()) {
                m_imgLogo->setPixmap(dibujo);
                break;
            }
            const bool falta = !QFileInfo::exists(ruta);
            const auto accion = ControlErrores::Interpretar(ControlErrores::ManejoErrores(
                falta ? ControlErrores::Err::ArchivoNoEncontrado : kImagenNoValida,
                (falta ? QStringLiteral("No se encontró la imagen %1.") : QStringLiteral("La imagen %1 no es válida.")).arg(ruta),
                QStringLiteral("CargarTitulos"), QStringLiteral("frmParametros"), 1));
            if (accion == ControlErrores::Accion::Salir)
                return;
            if (accion == ControlErrores::Accion::Continuar)
                break;
        }
    }
    if (e.titulo.isNull())
        m_chkMostrarTitulo->setEnabled(false);
    // A stored title is loaded as if typed: its change marks it edited.
    if (!e.titulo.isNull())
        m_txtTitulo->setText(e.titulo.toString());
    // Any other value leaves the boxes as they are.
    static const QStringList kValores{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const int v = kValores.indexOf(e.ver);
    if (v >= 0) {
        m_chkMostrarTitulo->setChecked(v & 1);
        m_chkMostrarLogo->setChecked(v & 2);
    }
}
