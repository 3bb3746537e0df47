#pragma once

#include <QWidget>

class QTextEdit;
class QToolBar;
class QToolButton;

// "Anotaciones - <stored name>": one annotation's rich text, saved as RTF through
// the notebook's owner, printed whole or its selection.
class frmAnotaciones : public QWidget {
    Q_OBJECT
public:
    explicit frmAnotaciones(qint32 idAnotacion, QWidget* parent = nullptr);

    qint32 IDAnotacion() const { return m_id; }
    QTextEdit* txtTexto = nullptr;
    QToolBar* tbrRtf = nullptr;
    // The toolbar's buttons, in its order.
    QToolButton* cmdSalvar = nullptr;
    QToolButton* cmdImprimir = nullptr;
    QToolButton* cmdFuente = nullptr;

    // Writes the text; a note deleted elsewhere writes nothing and says nothing.
    void Salvar();
    void Imprimir();
    void Fuente();

private:
    void Cargar();
    qint32 m_id;
};
