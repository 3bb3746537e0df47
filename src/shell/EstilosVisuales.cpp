/*
 * Keeps the run's current visual style and dresses the ribbon with it. SetStyle records the id,
 * finds its row in kTabla, derives the theme settings through aplicarTema and gives the ribbon a
 * palette and a style sheet, both made from the same Colores entry. The rows of kTabla and the
 * switch in colores are keyed by the same ids, so a new coloured style needs both. The settings
 * live in one static object that the getters read and reiniciar resets.
 */
#include "shell/EstilosVisuales.h"

#include "shell/Ribbon.h"

#include <QApplication>
#include <QStyle>

namespace EstilosVisuales {

namespace {

// The colours a style draws the ribbon with.
struct Colores {
    const char* fila;        // tab row and application button surround
    const char* textoFila;   // tab captions on the row
    const char* cuerpo;      // the body of the selected tab
    const char* texto;       // captions in the body
    const char* acento;      // selected tab edge, hover, application button
    const char* textoAcento; // text on the accent
    const char* borde;       // group separators
    const char* resalte;     // hovered button
};

// The size 13 is also part of the type that tabla returns, so a new row means changing it
// everywhere. If the number is larger than the rows given, the compiler fills the rest with id 0
// and null texts instead of refusing.
constexpr std::array<Estilo, 13> kTabla = {{
    {2890, "Office 2007 Blue", "\\styles\\Office2007.dll", "Office2007Blue.ini", 6, 0},
    {2891, "Office 2007 Silver", "\\styles\\Office2007.dll", "Office2007Silver.ini", 6, 0},
    {2892, "Office 2007 Black", "\\styles\\Office2007.dll", "Office2007Black.ini", 6, 0},
    {2893, "Office 2007 Aqua", "\\styles\\Office2007.dll", "Office2007Aqua.ini", 6, 0},
    {2894, "Windows 7 Scenic", "\\styles\\Windows7.dll", "Windows7Blue.ini", 6, 1},
    {2895, "Office 2010 Blue", "\\styles\\Office2010.dll", "Office2010Blue.ini", 6, 1},
    {2896, "Office 2010 Silver", "\\styles\\Office2010.dll", "Office2010Silver.ini", 6, 1},
    {2897, "Office 2010 Black", "\\styles\\Office2010.dll", "Office2010Black.ini", 6, 1},
    {2898, "System", "", "", 1, 0},
    {2899, "Office 2013", "\\styles\\Office2013.dll", "Office2013White.ini", 12, 1},
    {2900, "VisualStudio 2015 Blue", "\\styles\\VisualStudio2015.dll", "VisualStudio2015Blue.ini", 16, 1},
    {2901, "VisualStudio 2015 Dark", "\\styles\\VisualStudio2015.dll", "VisualStudio2015Dark.ini", 16, 1},
    {2902, "VisualStudio 2015 Light", "\\styles\\VisualStudio2015.dll", "VisualStudio2015Light.ini", 16, 1},
}};

// Gives the address of a static entry, valid for the whole run, or null when the id has no colours
// of its own. Callers take null to mean the platform's look.
const Colores* colores(int id)
{
    // The eight strings follow the field order of Colores: here #bfd4ee is the tab row, #dbe7f6
    // the body, #f0a830 the accent and #fde9a8 the hovered button. All are plain text, so two
    // swapped values would still compile.
    static const Colores k2007Azul{"#bfd4ee", "#15428b", "#dbe7f6", "#15428b", "#f0a830", "#15428b", "#99b4d8", "#fde9a8"};
    static const Colores k2007Plata{"#d8dce2", "#3b3b3b", "#eef0f3", "#2f2f2f", "#f0a830", "#2f2f2f", "#b5bac1", "#fde9a8"};
    static const Colores k2007Negro{"#3a3a3a", "#ffffff", "#d7d9dc", "#1f1f1f", "#f0a830", "#1f1f1f", "#9ea2a8", "#fde9a8"};
    static const Colores k2007Aqua{"#c3dcea", "#1b4f72", "#e3f0f7", "#1b4f72", "#3a8fc8", "#ffffff", "#9cc3da", "#cfe8f7"};
    static const Colores kWin7{"#dae6f3", "#1e395b", "#f5f9fd", "#1e395b", "#2c6fc2", "#ffffff", "#b9cde5", "#dcebfc"};
    static const Colores k2010Azul{"#cfddee", "#1e395b", "#eaf1fa", "#1e395b", "#2b579a", "#ffffff", "#a9c0dc", "#fde9a8"};
    static const Colores k2010Plata{"#e1e5ea", "#3c4451", "#f6f7f9", "#2f3640", "#5f6b79", "#ffffff", "#c3c9d1", "#fde9a8"};
    static const Colores k2010Negro{"#4d4d4d", "#f3f3f3", "#d6d6d6", "#1f1f1f", "#2f2f2f", "#ffffff", "#9a9a9a", "#fde9a8"};
    static const Colores k2013{"#ffffff", "#444444", "#f7f7f7", "#262626", "#2b579a", "#ffffff", "#d4d4d4", "#e1ebf7"};
    static const Colores kVsAzul{"#293955", "#ffffff", "#cfd6e5", "#1e1e1e", "#fff29d", "#1e1e1e", "#8e9bbc", "#fdf4bf"};
    static const Colores kVsOscuro{"#2d2d30", "#f1f1f1", "#3f3f46", "#f1f1f1", "#007acc", "#ffffff", "#555558", "#3e3e40"};
    static const Colores kVsClaro{"#eeeef2", "#1e1e1e", "#f5f5f5", "#1e1e1e", "#007acc", "#ffffff", "#cccedb", "#c9def5"};
    switch (id) {
    case 2890: return &k2007Azul;
    case 2891: return &k2007Plata;
    case 2892: return &k2007Negro;
    case 2893: return &k2007Aqua;
    case 2894: return &kWin7;
    case 2895: return &k2010Azul;
    case 2896: return &k2010Plata;
    case 2897: return &k2010Negro;
    case 2899: return &k2013;
    case 2900: return &kVsAzul;
    case 2901: return &kVsOscuro;
    case 2902: return &kVsClaro;
    // 2898 (System) ends here together with unknown ids.
    default: return nullptr;
    }
}

// The initial values are what the getters answer before the first SetStyle and after reiniciar.
struct EstadoEstilo {
    int actual = 0;
    int tema = 0;
    int tooltip = 5;
    bool marco = true;
    bool icono = false;
};

// One object for the whole run, created on the first call. The reference lets callers write to it
// directly.
EstadoEstilo& estado()
{
    static EstadoEstilo e;
    return e;
}

// SetCommandbarsTheme: the settings that follow from a theme number.
void aplicarTema(int tema)
{
    EstadoEstilo& e = estado();
    // Theme 6 gives the frame and tool tip 5, theme 12 gives no frame and tool tip 8, theme 16
    // gives no frame and tool tip 5.
    e.marco = !(tema == 12 || tema == 16);
    e.tema = tema;
    e.tooltip = tema == 12 ? 8 : 5;
    // The flag is only raised here, never lowered: after 2900 (theme 16), a change to 2890 (theme
    // 6) leaves it true.
    if (tema == 12 || tema == 16 || tema == 17 || tema == 18)
        e.icono = true;
}

}  // namespace

const std::array<Estilo, 13>& tabla()
{
    return kTabla;
}

// The result points into kTabla, so it stays valid for the whole run and is not the caller's to
// delete. An id without a row gives null.
const Estilo* buscar(int id)
{
    for (const Estilo& e : kTabla)
        if (e.id == id)
            return &e;
    return nullptr;
}

int g_EstiloActual()
{
    return estado().actual;
}

int temaActual() { return estado().tema; }
int estiloTooltip() { return estado().tooltip; }
bool marcoPropio() { return estado().marco; }
bool iconoPrograma() { return estado().icono; }

QPalette paleta(int id)
{
    const Colores* c = colores(id);
    // Starting from the standard palette keeps the platform's colours for the roles not set below.
    QPalette p = QApplication::style()->standardPalette();
    if (!c)
        return p;
    // Without a colour group, setColor writes the active, inactive and disabled groups alike. The
    // fading of disabled ribbon commands therefore comes from the sheet's :disabled rules, not
    // from here.
    p.setColor(QPalette::Window, QColor(QLatin1String(c->cuerpo)));
    p.setColor(QPalette::WindowText, QColor(QLatin1String(c->texto)));
    p.setColor(QPalette::Button, QColor(QLatin1String(c->cuerpo)));
    p.setColor(QPalette::ButtonText, QColor(QLatin1String(c->texto)));
    p.setColor(QPalette::Highlight, QColor(QLatin1String(c->acento)));
    p.setColor(QPalette::HighlightedText, QColor(QLatin1String(c->textoAcento)));
    return p;
}

// The placeholders follow the order of the arguments at the end: %1 fila, %2 textoFila, %3 cuerpo,
// %4 texto, %5 acento, %6 textoAcento, %7 borde, %8 resalte. borde also colours disabled captions,
// so 2899 draws them in #d4d4d4 on #f7f7f7, and changing it for the separators changes them too.
// The rules find their widgets by object name and by the property estilo; Qt skips a selector that
// matches nothing without a word, so a renamed widget just loses its look.
QString hojaRibbon(int id)
{
    const Colores* c = colores(id);
    if (!c)
        return {};
    // Disabled commands keep a legible but clearly faded caption.
    return QStringLiteral(
               "#RibbonBar { background: %1; }"
               "#RibbonBar QTabWidget::pane { background: %3; border: none; border-bottom: 1px solid %7; }"
               "#RibbonBar QTabBar { background: %1; }"
               "#RibbonBar QTabBar::tab { background: %1; color: %2; padding: 5px 5px; border: none; }"
               "#RibbonBar QTabBar::tab:selected { background: %3; color: %4; border-top: 2px solid %5; }"
               "#RibbonBar QTabBar::tab:hover:!selected { background: %8; color: %4; }"
               "#RibbonBar QWidget#esquinaRibbon { background: %1; }"
               "#RibbonBar QScrollArea, #RibbonBar QWidget#paginaRibbon { background: %3; }"
               "#RibbonBar QToolButton#botonVentanas, #RibbonBar QToolButton#botonOpciones {"
               " color: %2; background: transparent; border: none; padding: 4px 5px; }"
               "#RibbonBar QToolButton#botonVentanas:hover, #RibbonBar QToolButton#botonOpciones:hover {"
               " background: %8; color: %4; }"
               "#RibbonBar QToolButton#botonAplicacion { color: %6; background: %5; border: none;"
               " padding: 4px 10px; font-weight: bold; }"
               "#RibbonBar QToolButton#botonAplicacion[estilo=\"0\"] { background: transparent; color: %2; }"
               "#RibbonBar QToolButton#botonAplicacion::menu-indicator { image: none; }"
               "#RibbonBar QFrame#grupoRibbon { background: %3; border: none; border-right: 1px solid %7; }"
               "#RibbonBar QLabel#tituloGrupo { color: %4; }"
               "#RibbonBar QFrame#grupoRibbon QToolButton { color: %4; border: 1px solid transparent;"
               " border-radius: 2px; padding: 2px; }"
               "#RibbonBar QFrame#grupoRibbon QToolButton:hover { background: %8; border-color: %7; }"
               "#RibbonBar QFrame#grupoRibbon QToolButton:disabled { color: %7; }"
               "#RibbonBar QFrame#grupoRibbon QToolButton[popupMode=\"1\"] { padding-right: 12px; }"
               "#RibbonBar QFrame#grupoRibbon QToolButton::menu-button { border: none; background: transparent;"
               " width: 12px; }"
               "#RibbonBar QFrame#grupoRibbon QToolButton::menu-button:hover { background: %8; }"
               "#RibbonBar QScrollBar:horizontal { background: %3; height: 8px; }"
               "#RibbonBar QScrollBar::handle:horizontal { background: %7; min-width: 24px; border-radius: 3px; }"
               "#RibbonBar QScrollBar::add-line, #RibbonBar QScrollBar::sub-line { width: 0; }"
               "#RibbonBar QMenu { background: %3; color: %4; border: 1px solid %7; }"
               "#RibbonBar QMenu::item { padding: 4px 24px 4px 8px; }"
               "#RibbonBar QMenu::item:selected { background: %8; }"
               "#RibbonBar QMenu::item:disabled { color: %7; }"
               "#RibbonBar QMenu::separator { height: 1px; background: %7; margin: 3px 6px; }")
        .arg(QLatin1String(c->fila), QLatin1String(c->textoFila), QLatin1String(c->cuerpo),
             QLatin1String(c->texto), QLatin1String(c->acento), QLatin1String(c->textoAcento),
             QLatin1String(c->borde), QLatin1String(c->resalte));
}

void SetStyle(int id, Ribbon* ribbon)
{
    EstadoEstilo& e = estado();
    // Stored before the lookup: SetStyle(1000) after 2899 makes g_EstiloActual answer 1000 while
    // temaActual stays 12 and the ribbon keeps its colours.
    e.actual = id;
    const Estilo* estilo = buscar(id);
    if (!estilo)
        return;
    // Handled apart from the other styles because aplicarTema would set the tool tip again: coming
    // from 2899 it must stay 8, not fall back to 5.
    if (id == kEstiloSistema) {
        // System: theme 1 and the plain application button; tool tips and the
        // program icon stay as the previous theme left them.
        e.tema = 1;
        if (ribbon) {
            ribbon->setEstiloBotonAplicacion(0);
            // An empty sheet removes the previous style's rules, which would otherwise go on
            // overriding the palette set next.
            ribbon->setStyleSheet(QString());
            ribbon->setPalette(paleta(id));
        }
        return;
    }
    aplicarTema(estilo->tema);
    // A null ribbon is accepted: the settings above are already in force for the getters, and only
    // the drawing is left out.
    if (ribbon) {
        ribbon->setPalette(paleta(id));
        ribbon->setStyleSheet(hojaRibbon(id));
        ribbon->setEstiloBotonAplicacion(estilo->botonAplicacion);
    }
}

void reiniciar()
{
    // Resets the stored settings only; a ribbon already dressed keeps its palette and sheet.
    estado() = EstadoEstilo{};
}

}  // namespace EstilosVisuales
