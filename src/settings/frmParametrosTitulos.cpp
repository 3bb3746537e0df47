#include "settings/frmParametrosComun.h"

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
    m_txtLogo->setReadOnly(true);
    m_imgLogo = new QLabel(w);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->setFixedSize(160, 100);
    m_imgLogo->setScaledContents(true);
    auto* logo = new QPushButton(QStringLiteral("&Logo"), w);
    logo->setObjectName(QStringLiteral("cmdLogo"));
    connect(logo, &QPushButton::clicked, this, [this] {
        const QString elegida = Dialogos::servicio().AbrirArchivo(
            QStringLiteral("Imagen personalizada Informes"), QDir(AppPaths::programFolder()).filePath(QStringLiteral("imagenes")),
            QStringLiteral("Archivos de Imagen (bmp, gif, jpg)|*.bmp;*.gif;*.jpg"));
        if (elegida.isEmpty())
            return;
        const QString copia = ParametrosTitulos::CopiarLogo(elegida);
        if (copia.isEmpty() || !ParametrosTitulos::GuardarImagen(copia))
            return;
        m_txtLogo->setText(copia);
        m_chkMostrarLogo->setEnabled(true);
        m_imgLogo->setPixmap(QPixmap(copia));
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
    const auto e = ParametrosTitulos::Cargar();
    m_chkMostrarLogo->setEnabled(!e.imagen.isNull());
    m_imgLogo->clear();
    if (!e.imagen.isNull()) {
        const QString ruta = ParametrosTitulos::RutaImagen(e.imagen.toString());
        if (QFileInfo::exists(ruta))
            m_imgLogo->setPixmap(QPixmap(ruta));
    }
    m_chkMostrarTitulo->setEnabled(!e.titulo.isNull());
    if (!e.titulo.isNull()) {
        QSignalBlocker b(m_txtTitulo);
        m_txtTitulo->setText(e.titulo.toString());
        m_chkMostrarTitulo->setEnabled(!m_txtTitulo->text().isEmpty());
    }
    m_tituloModificado = false;
    // Any other value leaves the boxes as they are.
    static const QStringList kValores{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const int v = kValores.indexOf(e.ver);
    if (v >= 0) {
        m_chkMostrarTitulo->setChecked(v & 1);
        m_chkMostrarLogo->setChecked(v & 2);
    }
}
