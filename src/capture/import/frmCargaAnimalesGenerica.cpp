/*
 * Builds the window that maps file columns onto an animal, its breeds and its parents, checks the
 * mapping and runs CargaAnimalesGenealogia. One table, kColumnas, drives it: the constructor makes
 * a combo per entry, and m_combos, the layout loops and the column array handed to the loader all
 * share its indexes. Headers, header row and file contents are public members that have to be
 * filled before CargarCombos and the click. A click goes through ValidarOpciones, then collects
 * the columns, then runs the load by way of CorrerCarga.
 */
#include "capture/import/frmCargaAnimalesGenerica.h"

#include "capture/import/CargaAnimales.h"
#include "capture/import/VentanaCarga.h"
#include "capture/import/frmCargaMicrochip.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/TeclasDialogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

using namespace importacion;

namespace {

struct Columna {
    // Becomes the widget's object name and is the key combo() searches by, so it has to match the
    // spelling in kOrdenRevision.
    const char* combo;
    // Read with fromUtf8, so accented labels may be written here directly.
    const char* rotulo;
};

// In the order of CampoGenealogia.
const Columna kColumnas[kCamposGenealogia] = {
    {"cboIdentificacion", "ID Animal"},       {"cboNombreAnimal", "Nombre Animal"},
    {"cboRegistro", "Registro"},              {"cboMicrochip", "Microchip"},
    {"cboSexo", "Sexo"},                      {"cboPresente", "Presente"},
    {"cboFechaNacimiento", "Nacimiento"},     {"cboFechaDestete", "Fecha destete"},
    {"cboTipoParto", "Tipo Parto"},           {"cboTipoServicio", "Tipo Servicio"},
    {"cboLocTatuaje", "Localiz. Tatuaje"},    {"cboColor", "Color"},
    {"cboPuntaje", "Puntaje"},                {"cboSiniiga", "Siniiga"},
    {"cboCertificadoADN", "Certificado ADN"}, {"cboPropietario", "Propietario"},
    {"cboMotivoEntrada", "Motivo entrada"},
    {"cboRaza1", "Raza 1"},                   {"cboRaza2", "Raza 2"},
    {"cboRaza3", "Raza 3"},                   {"cboRaza4", "Raza 4"},
    {"cboNumRaza1", "Num raza 1"},            {"cboNumRaza2", "Num raza 2"},
    {"cboNumRaza3", "Num raza 3"},            {"cboNumRaza4", "Num raza 4"},
    {"cboDenRaza1", "Den raza 1"},            {"cboDenRaza2", "Den raza 2"},
    {"cboDenRaza3", "Den raza 3"},            {"cboDenRaza4", "Den raza 4"},
    {"cboIDPadre", "ID Padre"},               {"cboRegistroPadre", "Registro Padre"},
    {"cboNombrePadre", "Nombre Padre"},       {"cboRazaPadre", "Raza Padre"},
    {"cboIDMadre", "ID Madre"},               {"cboRegistroMadre", "Registro Madre"},
    {"cboNombreMadre", "Nombre Madre"},       {"cboRazaMadre", "Raza Madre"},
};

// The order the mapping check visits the combos in.
const char* const kOrdenRevision[] = {
    "cboRazaMadre", "cboRazaPadre", "cboSexo", "cboRegistro", "cboNombreAnimal", "cboMicrochip", "cboDenRaza4",
    "cboDenRaza3", "cboDenRaza2", "cboDenRaza1", "cboNumRaza4", "cboRaza4", "cboNumRaza3", "cboRaza3", "cboNumRaza2",
    "cboRaza2", "cboNumRaza1", "cboRaza1", "cboPresente", "cboSiniiga", "cboPropietario", "cboFechaNacimiento",
    "cboCertificadoADN", "cboPuntaje", "cboMotivoEntrada", "cboTipoParto", "cboIdentificacion", "cboNombrePadre",
    "cboIDPadre", "cboRegistroPadre", "cboNombreMadre", "cboIDMadre", "cboRegistroMadre", "cboFechaDestete",
    "cboTipoServicio", "cboLocTatuaje", "cboColor",
};

}  // namespace

frmCargaAnimalesGenerica::frmCargaAnimalesGenerica(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCargaAnimalesGenerica"));
    setWindowTitle(QStringLiteral("Importar animales y genealogía"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    tabDatosAnimal = new QTabBar(this);
    tabDatosAnimal->setObjectName(QStringLiteral("tabDatosAnimal"));
    tabDatosAnimal->setExpanding(false);
    tabDatosAnimal->addTab(QStringLiteral("Datos Básicos"));
    tabDatosAnimal->setTabData(0, QStringLiteral("DatosBasicos"));
    picImportarAnimal = new QWidget(this);
    picImportarAnimal->setObjectName(QStringLiteral("picImportarAnimal"));

    // The combos are made before any layout exists, so that index k in m_combos is field k of
    // kColumnas wherever the combo is later placed.
    for (const Columna& c : kColumnas) {
        auto* cbo = new QComboBox(picImportarAnimal);
        cbo->setObjectName(QString::fromLatin1(c.combo));
        cbo->setEditable(true);
        cbo->setInsertPolicy(QComboBox::NoInsert);
        cbo->setCompleter(nullptr);  // the start of a header chooses no column
        m_combos.push_back(cbo);
    }
    const auto rotulo = [this](int campo) { return new QLabel(QString::fromUtf8(kColumnas[campo].rotulo), picImportarAnimal); };
    // Puts a combo and a new date picker on one line. The picker comes back through `sel`, a
    // reference to the member, which is null until this runs; the click handler reads both pickers
    // without a null check.
    const auto conSelector = [this](QComboBox* cbo, SelectorFecha*& sel, const char* nombre, const QDate& fecha) {
        sel = new SelectorFecha(picImportarAnimal);
        sel->setObjectName(QString::fromLatin1(nombre));
        sel->setPermiteVacio(false);
        sel->setValue(fecha);
        auto* linea = new QHBoxLayout;
        linea->addWidget(cbo, 1);
        linea->addWidget(new QLabel(QStringLiteral(" ó"), picImportarAnimal));
        linea->addWidget(sel, 1);
        return linea;
    };

    // The animal's own columns on the left; breeds, sire and dam on the right.
    auto* animal = new QGroupBox(picImportarAnimal);
    auto* ga = new QGridLayout(animal);
    // The field number doubles as the grid row, so the fields from kgIdentificacion to
    // kgMotivoEntrada have to stay consecutive.
    for (int k = kgIdentificacion; k <= kgMotivoEntrada; ++k) {
        ga->addWidget(rotulo(k), k, 0);
        // The two date fields get a picker beside the combo: birth starts on today, weaning on 1
        // January 1900. A picker left untouched still hands its starting date to the loader.
        if (k == kgFechaNacimiento)
            ga->addLayout(conSelector(m_combos[size_t(k)], dpFechaNacimiento, "dpFechaNacimiento", Reloj::Hoy()), k, 1);
        else if (k == kgFechaDestete)
            ga->addLayout(conSelector(m_combos[size_t(k)], dpFechaDestete, "dpFechaDestete", QDate(1900, 1, 1)), k, 1);
        else
            ga->addWidget(m_combos[size_t(k)], k, 1);
    }
    auto* razas = new QGroupBox(picImportarAnimal);
    auto* gr = new QGridLayout(razas);
    for (int k = 0; k < 4; ++k) {
        for (int j = 0; j < 3; ++j) {
            // The breed fields lie in three runs of four: breed, numerator, denominator. Column j
            // picks the run and k the breed: k = 2, j = 1 gives kgRaza1 + 6, which is cboNumRaza3,
            // with its label in row 4 and its combo in row 5 of column 1.
            const int campo = kgRaza1 + 4 * j + k;
            gr->addWidget(rotulo(campo), 2 * k, j);
            gr->addWidget(m_combos[size_t(campo)], 2 * k + 1, j);
        }
    }
    // Lays out four consecutive fields from `primero` two by two, each label above its combo. For
    // kgIDPadre, k = 2 is cboNombrePadre: label in row 2, combo in row 3, column 0. Sire and dam
    // must therefore keep the same four-field run in the table.
    const auto progenitor = [&](int primero) {
        auto* caja = new QGroupBox(picImportarAnimal);
        auto* g = new QGridLayout(caja);
        for (int k = 0; k < 4; ++k) {
            g->addWidget(rotulo(primero + k), (k / 2) * 2, k % 2);
            g->addWidget(m_combos[size_t(primero + k)], (k / 2) * 2 + 1, k % 2);
        }
        return caja;
    };
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(razas);
    derecha->addWidget(progenitor(kgIDPadre));
    derecha->addWidget(progenitor(kgIDMadre));
    derecha->addStretch();
    auto* panel = new QHBoxLayout(picImportarAnimal);
    panel->addWidget(animal);
    panel->addLayout(derecha);

    // Creates both buttons and sets the two member pointers, so it has to come before the lines
    // that use them.
    auto* botones = BotonesCarga(this, cmdCargar, cmdCancelar);
    // No default button here: Enter presses a button only where it has the focus.
    cmdCargar->setDefault(false);
    // Push buttons inside a QDialog start as auto-default, and Enter could still pick one of them
    // after setDefault(false) alone.
    for (QPushButton* b : {cmdCargar, cmdCancelar})
        b->setAutoDefault(false);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(tabDatosAnimal, 0, Qt::AlignLeft);
    capa->addWidget(picImportarAnimal);
    capa->addLayout(botones);

    connect(tabDatosAnimal, &QTabBar::currentChanged, picImportarAnimal, &QWidget::raise);
    connect(cmdCargar, &QPushButton::clicked, this, [this] { cmdCargar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Needs strHeaders already set, as AbrirCarga does between choosing the file and showing the
// window.
void frmCargaAnimalesGenerica::CargarCombos()
{
    for (QComboBox* c : m_combos)
        frmCargaMicrochip::CargarComboEncabezados(c, strHeaders);
    m_combos.front()->setFocus();
}

// Finds the name's index in kColumnas and returns the combo at that index, or null for an unknown
// name. ValidarCombo uses the result unchecked, so each name in kOrdenRevision has to exist in
// kColumnas.
QComboBox* frmCargaAnimalesGenerica::combo(const char* nombre) const
{
    for (size_t i = 0; i < m_combos.size(); ++i)
        if (qstrcmp(kColumnas[i].combo, nombre) == 0)
            return m_combos[i];
    return nullptr;
}

// Compares the text shown, not the column number, so two headers with the same wording also count
// as a repeat. A combo on the marker passes at once, which lets many fields be left out of the
// file.
QString frmCargaAnimalesGenerica::ValidarCombo(const QComboBox* cbo) const
{
    const QString texto = cbo->currentText();
    if (texto == kMarcador)
        return {};
    for (const char* n : kOrdenRevision) {
        const QComboBox* otro = combo(n);
        if (otro != cbo && otro->currentText() == texto)
            return QStringLiteral("Se repite el dato ") + texto;
    }
    return {};
}

// Stops at the first repeat in the order of kOrdenRevision. If cboRaza1 and cboRaza2 both show
// "Raza", cboRaza2 is visited first and the text is "Se repite el dato Raza"; the remaining combos
// are not looked at.
bool frmCargaAnimalesGenerica::ValidarOpciones()
{
    for (const char* n : kOrdenRevision) {
        const QString r = ValidarCombo(combo(n));
        if (r.isEmpty())
            continue;
        // The bare text comes first, then the same text with the explanation; the click handler
        // adds a third box after the refusal.
        Dialogos::MsgBox(r);
        Dialogos::MsgBox(r + QStringLiteral("\r\nSe ha seleccionado el mismo valor en más de un combo."), Dialogos::vbOKOnly,
                         QStringLiteral("Error"));
        return false;
    }
    return true;
}

void frmCargaAnimalesGenerica::cmdCargar_Click()
{
    if (!ValidarOpciones()) {
        Dialogos::MsgBox(QStringLiteral("Error en campos seleccionados"));
        return;
    }
    ColumnasGenealogia col{};
    // Works by position: entry i of the array is the field at index i of kColumnas, so moving a
    // table row without moving its CampoGenealogia value would load data into the wrong field.
    for (size_t i = 0; i < col.size(); ++i)
        col[i] = frmCargaMicrochip::ColumnaElegida(m_combos[i]);
    // The loader is built inside the lambda, so a retry by the handler starts from a new object
    // and reads the pickers again. The returned TrasCarga is ignored because no outcome closes
    // this window.
    CorrerCarga(this, [&](const Progreso& p) {
        CargaAnimalesGenealogia carga(ConexionFinca());
        carga.fechaNacimiento = dpFechaNacimiento->Value().toDate();
        carga.fechaDestete = dpFechaDestete->Value().toDate();
        return carga.Cargar(archivo, iHeaderRow, col, p);
    });
    // The window stays open for another load.
}

void frmCargaAnimalesGenerica::keyPressEvent(QKeyEvent* e)
{
    // The helper sees the key first, since QDialog's own handler would close the window on Esc;
    // what it does not take goes on to the base.
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}
