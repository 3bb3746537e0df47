#pragma once

#include <QMainWindow>

class QMdiArea;
class QLabel;

// The multiple-document main window.
class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPrincipal(QWidget* parent = nullptr);

    // " - Veskarol  .: Versión <label> :." preceded by the open farm's name.
    static QString captionFor(const QString& farmName);

    QMdiArea* mdiArea() const { return m_mdi; }
    void showStatusMessage(const QString& text);

private:
    QMdiArea* m_mdi = nullptr;
    QLabel* m_mensajes = nullptr;
};
