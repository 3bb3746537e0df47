/*
 * Builds an animal's pedigree as an HTML file and displays it in a browser widget. Mostrar runs
 * the whole path: the static ArmaHTML gets the page text from the farm database and writes it to
 * the path given by RutaPagina, then the window navigates to that same path. The file is what
 * joins the two halves, so writer and browser must keep using one path.
 */
#include "entry/frmGene.h"

#include "entry/PaginaGenealogia.h"

#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/db/Connection.h"
#include "core/ui/PaginaSeguida.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {
const QString kModulo = QStringLiteral("frmGene");
}

frmGene::frmGene(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Genealogía"));
    m_cmdImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    m_cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    m_cmdCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    m_cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    m_web = new WebBrowser(this);
    m_web->setObjectName(QStringLiteral("webGene"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(m_cmdImprimir);
    botones->addWidget(m_cmdCerrar);
    botones->addStretch();
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->addLayout(botones);
    todo->addWidget(m_web, 1);
    resize(387, 301);
    connect(m_cmdImprimir, &QPushButton::clicked, this, [this] { m_web->Imprimir(); });
    connect(m_cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
    // The page loaded is the one the main window's page events follow.
    connect(m_web, &WebBrowser::DocumentComplete, this, [this] { PaginaSeguida::asignar(m_web->Document()); });
    // A function is handed over instead of a document, so the page is looked up when it is called
    // and not now, before anything has loaded.
    PaginaSeguida::alActivar(this, [this] { return m_web->Document(); });
}

QString frmGene::RutaPagina()
{
    return QDir(AppPaths::programFolder()).filePath(QStringLiteral("ArbolGene.htm"));
}

bool frmGene::ArmaHTML(qint64 idAnimal)
{
    // Stays empty when the build fails or yields no page; the early return then keeps the existing
    // file from being overwritten.
    std::optional<QString> html;
    if (!AtraparErrores(QStringLiteral("ArmaHTML"), kModulo,
                        [&] { html = PaginaGenealogia::ArmaHTML(*FarmHandles::farmConnection(), idAnimal); })
         || !html)
        return false;
    // Writing the page is a step of its own: retry writes it again.
    return AtraparErrores(QStringLiteral("ArmaHTML"), kModulo, [&] {
        QString error;
        // Escribir reports failure through its result; throwing turns that into an error
        // AtraparErrores can handle like one from the database.
        if (!PaginaGenealogia::Escribir(RutaPagina(), *html, &error))
            throw db::Error(75, QStringLiteral("No se pudo escribir la página de genealogía: %1").arg(error));
    });
}

frmGene* frmGene::Mostrar(qint64 idAnimal)
{
    // Must come before Navigate, which loads the file written here. The result is not checked, so
    // the window opens even when nothing new was written.
    ArmaHTML(idAnimal);
    auto& wm = WindowManager::instancia();
    auto* w = qobject_cast<frmGene*>(wm.mostrar(kNombreVentana));
    if (!w)
        return nullptr;
    w->m_web->Navigate(QStringLiteral("file://") + RutaPagina());
    return w;
}
