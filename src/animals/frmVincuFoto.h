#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QTreeView;

// "Vincular Foto a un Animal": copies a .jpg into the program folder's
// Fotos under the name the animal window's photo page looks for
// (<farm>__<animal list text>.jpg).
class frmVincuFoto : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmVincuFoto");
    explicit frmVincuFoto(QWidget* parent = nullptr);

    QComboBox* cmbAnimal() const { return m_animal; }
    QComboBox* drvUnidad() const { return m_unidad; }
    QListWidget* flArchivos() const { return m_archivos; }
    QLabel* imgFoto() const { return m_foto; }

    // The folder the file list shows.
    QString Carpeta() const { return m_carpeta; }
    void setCarpeta(const QString& carpeta);
    // Defaults to the open farm's name.
    void setNombreFinca(const QString& nombre) { m_finca = nombre; }

    void cmdVincular_Click();

private:
    void mostrarFoto();
    QComboBox* m_animal = nullptr;
    QComboBox* m_unidad = nullptr;
    QTreeView* m_carpetas = nullptr;
    QFileSystemModel* m_modelo = nullptr;
    QListWidget* m_archivos = nullptr;
    QLabel* m_foto = nullptr;
    QString m_carpeta;
    QString m_finca;
};
