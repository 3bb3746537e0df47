/*
 * Builds and drives the dialog that the event import windows derive from. A subclass passes its
 * list of fields; the constructor makes one combo for each, keeping m_combos parallel to m_campos,
 * and the lookups turn a combo name into an index, a widget or a column. The file data members are
 * filled from outside before CargarCombos, and the window is shown after that. A click then asks
 * the virtual ValidarOpciones, runs the virtual Correr through CorrerCarga, and decides whether to
 * close.
 */
#include "capture/import/frmCargaEventos.h"

#include "capture/import/VentanaCarga.h"
#include "capture/import/frmCargaMicrochip.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/grid/Twips.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/TeclasDialogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

using namespace importacion;

// Turns the single date combo into a one-entry list whose picker is named dpFecha. A null
// campoFecha gives an empty list, so no picker is made and dpFecha stays null.
frmCargaEventos::frmCargaEventos(QWidget* parent, const QString& nombre, const QString& titulo,
                                 std::vector<Campo> campos, const char* campoFecha)
    : frmCargaEventos(parent, nombre, titulo, std::move(campos),
                      campoFecha ? std::vector<std::pair<const char*, const char*>>{{campoFecha, "dpFecha"}}
                                 : std::vector<std::pair<const char*, const char*>>{})
{
}

frmCargaEventos::frmCargaEventos(QWidget* parent, const QString& nombre, const QString& titulo,
                                 std::vector<Campo> campos,
                                 const std::vector<std::pair<const char*, const char*>>& selectores)
    : QDialog(parent), m_campos(std::move(campos))
{
    // Gives the picker name paired with a combo, or null when that combo has none.
    const auto selectorDe = [&](const char* combo) -> const char* {
        for (const auto& [c, s] : selectores)
            if (qstrcmp(c, combo) == 0)
                return s;
        return nullptr;
    };
    setObjectName(nombre);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* rejilla = new QGridLayout;
    QGridLayout* marco = nullptr;
    std::map<int, int> enLinea;  // line -> fields placed
    int fila = 0;
    // Walks the member, not the parameter, which was moved from in the initialiser list.
    for (const Campo& c : m_campos) {
        auto* cbo = new QComboBox(this);
        cbo->setObjectName(QString::fromLatin1(c.combo));
        cbo->setEditable(true);
        cbo->setInsertPolicy(QComboBox::NoInsert);
        cbo->setCompleter(nullptr);  // the start of a header chooses no column
        m_combos.push_back(cbo);
        // The frame is made at the first field that has a line and takes one grid row there; later
        // ones join it without using up a row. The `continue` also skips the picker code, so a
        // date field placed in the frame gets no picker.
        if (c.linea >= 0) {
            if (!marco) {
                auto* caja = new QGroupBox(this);
                marco = new QGridLayout(caja);
                rejilla->addWidget(caja, fila++, 0, 1, 2);
            }
            const int col = enLinea[c.linea]++;
            marco->addWidget(new QLabel(c.rotulo, this), 2 * c.linea, col);
            marco->addWidget(cbo, 2 * c.linea + 1, col);
            continue;
        }
        rejilla->addWidget(new QLabel(c.rotulo, this), fila, 0);
        if (const char* nombreSelector = selectorDe(c.combo)) {
            auto* sel = new SelectorFecha(this);
            sel->setObjectName(QString::fromLatin1(nombreSelector));
            sel->setPermiteVacio(false);
            sel->setValue(Reloj::Hoy());
            m_selectores.push_back(sel);
            // Pickers with another name are reached through selector().
            if (qstrcmp(nombreSelector, "dpFecha") == 0)
                dpFecha = sel;
            auto* linea = new QHBoxLayout;
            linea->addWidget(cbo, 1);
            auto* separador = new QLabel(QStringLiteral("ó"), this);
            separador->setObjectName(QStringLiteral("lblSeparador_") + QString::fromLatin1(nombreSelector));
            m_separadores.push_back(separador);
            linea->addWidget(separador);
            linea->addWidget(sel, 1);
            rejilla->addLayout(linea, fila, 1);
        } else {
            rejilla->addWidget(cbo, fila, 1);
        }
        ++fila;
    }
    auto* botones = BotonesCarga(this, cmdCargar, cmdCancelar);

    auto* capa = new QVBoxLayout(this);
    m_cabecera = new QLabel(QStringLiteral("Seleccione Los Campos"), this);
    m_cabecera->setObjectName(QStringLiteral("lblCabecera"));
    m_cabecera->setAlignment(Qt::AlignHCenter);
    capa->addWidget(m_cabecera);
    capa->addLayout(rejilla);
    capa->addLayout(botones);

    connect(cmdCargar, &QPushButton::clicked, this, [this] { cmdCargar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmCargaEventos::soloElegirDeLaLista()
{
    for (QComboBox* c : m_combos)
        c->setEditable(false);
}

void frmCargaEventos::rotularCabecera(const QString& texto)
{
    m_cabecera->setText(texto);
}

void frmCargaEventos::separarFechas(const QString& texto)
{
    for (QLabel* l : m_separadores)
        l->setText(texto);
}

void frmCargaEventos::hacerVentanaHerramienta()
{
    // Replaces the whole set of flags given by the constructor, so the title bar and close button
    // have to be named again. Qt hides a visible window when its flags change, so call this before
    // showing it.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void frmCargaEventos::fijarTamano(int anchoTwips, int altoTwips)
{
    Twips::fixAtLeast(this, anchoTwips, altoTwips);
}

void frmCargaEventos::CargarCombos()
{
    for (QComboBox* c : m_combos)
        frmCargaMicrochip::CargarComboEncabezados(c, strHeaders);
    if (!m_combos.empty())
        m_combos.front()->setFocus();
}

// Relies on m_campos and m_combos having the same order and length; an unknown name gives null.
QComboBox* frmCargaEventos::combo(const char* nombre) const
{
    for (size_t i = 0; i < m_campos.size(); ++i)
        if (qstrcmp(m_campos[i].combo, nombre) == 0)
            return m_combos[i];
    return nullptr;
}

// A misspelled name gives 0 just like a field left out, so the mistake raises no error.
int frmCargaEventos::columna(const char* nombre) const
{
    const QComboBox* c = combo(nombre);
    return c ? frmCargaMicrochip::ColumnaElegida(c) : 0;
}

SelectorFecha* frmCargaEventos::selector(const char* nombre) const
{
    for (SelectorFecha* s : m_selectores)
        if (s->objectName() == QLatin1String(nombre))
            return s;
    return nullptr;
}

QDate frmCargaEventos::fechaElegida() const
{
    // Windows without a picker get a null date.
    return dpFecha ? dpFecha->Value().toDate() : QDate();
}

QDate frmCargaEventos::fechaSinColumna(const char* comboFecha) const
{
    const QComboBox* c = combo(comboFecha);
    // The match is exact and case-sensitive: with "Fecha" as the only such header, a typed "fecha"
    // is not found and the date is null. The marker and a chosen header are both found, so either
    // returns the picker's date.
    if (c && c->findText(c->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        return {};
    return fechaElegida();
}

QString frmCargaEventos::ValidarOpciones() const
{
    QStringList textos;
    // Takes in all the combos; a window where some may share a column overrides this, as
    // frmCargaAnimales does.
    for (const QComboBox* c : m_combos)
        textos << c->currentText();
    return CombosRepetidos(textos) ? kMensajeComboRepetido : QString();
}

void frmCargaEventos::cmdCargar_Click()
{
    const bool oculta = OcultaAlCargar();
    // Hidden before the check, so a refusal message also appears without the window behind it.
    if (oculta)
        hide();
    const QString rechazo = ValidarOpciones();
    if (!rechazo.isEmpty()) {
        Dialogos::MsgBox(rechazo, Dialogos::vbOKOnly, QStringLiteral("Error"));
        // A window already hidden cannot be corrected by the farmer, so it closes whatever
        // CierraSiRechaza says.
        if (oculta || CierraSiRechaza())
            accept();
        return;
    }
    // Terminada and Cerrar close the window. DejarAbierta keeps it open for another try, unless it
    // was hidden for the run.
    if (CorrerCarga(this, [this](const Progreso& p) { return Correr(p); }) != TrasCarga::DejarAbierta || oculta)
        accept();
}

void frmCargaEventos::setCargarPorDefecto(bool porDefecto)
{
    m_cargarPorDefecto = porDefecto;
    cmdCargar->setDefault(porDefecto);
    // Auto-default has to follow the flag on both buttons, since a focused auto-default button
    // takes over Enter in a QDialog.
    for (QPushButton* b : {cmdCargar, cmdCancelar})
        b->setAutoDefault(porDefecto);
}

// Each helper returns true when it has dealt with the key, which then never reaches QDialog. With
// the initial flags Enter is left to QDialog and the default button, while Esc is offered to
// SinCancelar first.
void frmCargaEventos::keyPressEvent(QKeyEvent* e)
{
    if (!m_cargarPorDefecto && TeclasDialogo::SinPredeterminado(*this, e))
        return;
    if (!m_escCancela && TeclasDialogo::SinCancelar(e))
        return;
    QDialog::keyPressEvent(e);
}
