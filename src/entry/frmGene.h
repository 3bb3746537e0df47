#pragma once

#include <QWidget>

class QPushButton;
class WebBrowser;

// "Genealogía": an animal's four-generation pedigree page (ArbolGene.htm in
// the program folder), shown in the window's browser. The page's rows carry
// the ancestors' numbers; the main window's page events open their records.
class frmGene : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNombreVentana = QStringLiteral("frmGene");

    explicit frmGene(QWidget* parent = nullptr);

    // Writes the animal's page; an unknown animal leaves the previous page.
    // False when nothing was written.
    static bool ArmaHTML(qint64 idAnimal);
    // The page file.
    static QString RutaPagina();
    // Writes the page of the animal and shows it in the window (the window
    // manager's single instance).
    static frmGene* Mostrar(qint64 idAnimal);

    WebBrowser* webGene() const { return m_web; }
    QPushButton* cmdImprimir() const { return m_cmdImprimir; }

private:
    WebBrowser* m_web = nullptr;
    QPushButton* m_cmdImprimir = nullptr;
    QPushButton* m_cmdCerrar = nullptr;
};
