/*
 * Links a JPG file to an animal, guided in four steps: animal, drive, folder, file. The drive list
 * sets the root of the folder tree, and both lead to setCarpeta, which refills the file list and
 * empties the preview. cmdVincular_Click puts the path together from m_carpeta and the current
 * file and passes it to basDialogosAnimal::VincularFoto with the chosen animal. m_carpeta must
 * therefore match the files listed, so setCarpeta is the one place that changes either.
 */
#include "animals/frmVincuFoto.h"

#include "animals/basDialogosAnimal.h"
#include "core/AtraparErrores.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
const QString kModulo = QStringLiteral("frmVincuFoto");
const QString kSeleccione = QStringLiteral("     (Seleccione el Animal)");
}

frmVincuFoto::frmVincuFoto(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmVincuFoto"));
    setWindowTitle(QStringLiteral("Vincular Foto a un Animal"));
    // Read once here and used at every linking, so it remains the farm that was open when the
    // window was built.
    m_finca = basDialogosAnimal::NombreFincaAbierta();
    auto* marco = new QGroupBox(this);
    marco->setObjectName(QStringLiteral("Frame1"));
    auto* titulo = new QLabel(QStringLiteral("Sistema de Vinculación de Fotos a la Historia de Cada Animal"), marco);
    titulo->setObjectName(QStringLiteral("lbMensaje"));
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    m_animal = new QComboBox(marco);
    m_animal->setObjectName(QStringLiteral("cmbAnimal"));
    m_unidad = new QComboBox(marco);
    m_unidad->setObjectName(QStringLiteral("drvUnidad"));
    m_modelo = new QFileSystemModel(this);
    // Folders only, as the files have their own list; without NoDotAndDotDot the tree would also
    // offer the "." and ".." entries.
    m_modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_carpetas = new QTreeView(marco);
    m_carpetas->setObjectName(QStringLiteral("dirCarpetas"));
    m_carpetas->setModel(m_modelo);
    // Column 0 holds the folder name; the other columns of the file system model, such as size and
    // date, are hidden.
    for (int c = 1; c < m_modelo->columnCount(); ++c)
        m_carpetas->hideColumn(c);
    m_carpetas->setHeaderHidden(true);
    m_archivos = new QListWidget(marco);
    m_archivos->setObjectName(QStringLiteral("flArchivos"));
    m_foto = new QLabel(marco);
    m_foto->setObjectName(QStringLiteral("imgFoto"));
    // The picture is stretched to the label's size without keeping its proportions.
    m_foto->setScaledContents(true);
    m_foto->setMinimumSize(376, 308);
    m_foto->setFrameShape(QFrame::Box);
    auto* vincular = new QPushButton(QStringLiteral("Vincular"), marco);
    vincular->setObjectName(QStringLiteral("cmdVincular"));

    auto* g = new QGridLayout(marco);
    g->addWidget(titulo, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("1. Animal al que se le va a vincular la foto :"), marco), 1, 0);
    auto* animal = new QHBoxLayout;
    animal->addWidget(new QLabel(QStringLiteral("Animal :"), marco));
    animal->addWidget(m_animal, 1);
    g->addLayout(animal, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("2. Disco o Memoria en donde esta la foto:"), marco), 3, 0);
    g->addWidget(m_unidad, 4, 0);
    g->addWidget(new QLabel(QStringLiteral("3. Carpeta o ubicación de la Foto"), marco), 5, 0);
    g->addWidget(m_carpetas, 6, 0);
    g->addWidget(new QLabel(QStringLiteral("4. Nombre del archivo de la foto del animal :"), marco), 7, 0);
    g->addWidget(m_archivos, 8, 0);
    g->addWidget(m_foto, 1, 1, 8, 1);
    g->addWidget(vincular, 9, 1, Qt::AlignRight);
    auto* l = new QVBoxLayout(this);
    l->addWidget(marco);
    resize(660, 370);

    // The placeholder (step 2) stands before the animals are read (step 3),
    // so a failed read leaves it chosen.
    AtraparErrores(QStringLiteral("Form_Load"), kModulo, [&] {
        m_animal->clear();
        // The placeholder carries id 0, so cmdVincular_Click gets 0 for it by the same path as a
        // real id.
        m_animal->addItem(kSeleccione, 0);
        m_animal->setCurrentIndex(0);
    }, 2);
    AtraparErrores(QStringLiteral("Form_Load"), kModulo, [&] {
        for (const auto& [id, texto] : basDialogosAnimal::AnimalesLista())
            m_animal->addItem(texto, id);
    }, 3);
    // Drives that are not ready, such as a card reader without a card, are left out.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            m_unidad->addItem(v.rootPath());
    const QString inicio = QDir::currentPath();
    // Takes effect only if the list has that root; otherwise the current entry stays. The tree's
    // root is then read back from the list, so the two agree in both cases. The signals are
    // connected further down, or this change would already run the drive handler.
    m_unidad->setCurrentText(QStorageInfo(inicio).rootPath());
    m_modelo->setRootPath(m_unidad->currentText());
    m_carpetas->setRootIndex(m_modelo->index(m_unidad->currentText()));
    setCarpeta(inicio);

    // A change of drive also makes its root the current folder, so files of the former drive do
    // not stay listed.
    connect(m_unidad, &QComboBox::currentTextChanged, this, [this](const QString& raiz) {
        m_carpetas->setRootIndex(m_modelo->index(raiz));
        setCarpeta(raiz);
    });
    connect(m_carpetas, &QTreeView::clicked, this, [this](const QModelIndex& i) { setCarpeta(m_modelo->filePath(i)); });
    connect(m_archivos, &QListWidget::itemClicked, this, [this] { mostrarFoto(); });
    // The preview is brought up to date first, so the picture shown is the one being linked.
    connect(m_archivos, &QListWidget::itemDoubleClicked, this, [this] {
        mostrarFoto();
        cmdVincular_Click();
    });
    connect(vincular, &QPushButton::clicked, this, &frmVincuFoto::cmdVincular_Click);
}

void frmVincuFoto::setCarpeta(const QString& carpeta)
{
    m_carpeta = carpeta;
    // Moves the tree's mark for callers other than a click in it. It does not emit clicked, so
    // setCarpeta is not entered again.
    m_carpetas->setCurrentIndex(m_modelo->index(carpeta));
    m_archivos->clear();
    // Name filters ignore case by default: "VACA.JPG" is listed, "vaca.jpeg" is not. A folder that
    // cannot be read gives an empty list.
    const QStringList jpg = QDir(carpeta).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    m_archivos->addItems(jpg);
    // Refilling leaves no file chosen, so the former folder's picture must go too.
    m_foto->clear();
}

void frmVincuFoto::mostrarFoto()
{
    // Without a current file the preview stays as it is.
    const QListWidgetItem* item = m_archivos->currentItem();
    if (!item)
        return;
    // A file that is no picture leaves the preview empty.
    m_foto->setPixmap(QPixmap(QDir(m_carpeta).filePath(item->text())));
}

void frmVincuFoto::cmdVincular_Click()
{
    const QListWidgetItem* item = m_archivos->currentItem();
    // Without a chosen file the path is empty, and the placeholder or an empty list gives id 0.
    // Both are passed on, so the answer to an incomplete choice lies with VincularFoto, and an
    // error it throws is handled under this method's name.
    const QString origen = item ? QDir(m_carpeta).filePath(item->text()) : QString();
    const int i = m_animal->currentIndex();
    const qint64 id = i >= 0 ? m_animal->itemData(i).toLongLong() : 0;
    AtraparErrores(QStringLiteral("cmdVincular_Click"), kModulo,
                   [&] { basDialogosAnimal::VincularFoto(origen, id, m_animal->currentText(), m_finca); });
}
