#pragma once

#include <QWidget>

class QTextEdit;
class QToolButton;
class QPushButton;

// "Anotaciones - <stored name>": one annotation's rich text, saved as RTF through
// the notebook's owner, printed whole or its selection.
class frmAnotaciones : public QWidget {
    Q_OBJECT
public:
    explicit frmAnotaciones(qint32 idAnotacion, QWidget* parent = nullptr);

    qint32 IDAnotacion() const { return m_id; }
    QTextEdit* txtAnotacion = nullptr;
    QToolButton* cmdNegrita = nullptr;
    QToolButton* cmdCursiva = nullptr;
    QToolButton* cmdSubrayado = nullptr;
    QToolButton* cmdFuente = nullptr;
    QPushButton* cmdSalvar = nullptr;
    QPushButton* cmdImprimir = nullptr;

    // Writes the text; a note deleted elsewhere writes nothing and says nothing.
    void Salvar();
    void Imprimir();
    void Fuente();

private:
    void Cargar();
    qint32 m_id;
};
