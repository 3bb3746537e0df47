#pragma once

#include <QWidget>

class WebBrowser;

// "Tutorial": a child window of the main window holding one browser, which
// always fills it.
class frmTutorial : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombre = QStringLiteral("frmTutorial");

    explicit frmTutorial(QWidget* parent = nullptr);

    WebBrowser* webTutorial() const { return m_web; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    WebBrowser* m_web = nullptr;
};
