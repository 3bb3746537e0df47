#include "capture/frmMicrochipCurativa.h"

#include "capture/BusquedaChip.h"
#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/LectorFecha.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/db/AdoConnection.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/TextoTecleado.h"
#include "records/CCurativa.h"
#include "records/CListaDiagnosticos.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kAncho = 1500;

} // namespace

frmMicrochipCurativa::frmMicrochipCurativa(QWidget* parent) : VentanaLector(parent)
{
    setObjectName(QString::fromLatin1(kNombre));
    setWindowTitle(QStringLiteral("Registrar Curativa"));
    auto* l = new QVBoxLayout(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdDatos"));
    l->addWidget(m_grid, 1);
    basFunciones::ModificarDisenoGrid(*m_grid);
    AlistarRejilla();
    connect(m_grid, &DataGrid::BeforeColEdit, this, &frmMicrochipCurativa::antesDeEditar);
    connect(m_grid, &DataGrid::ComboSelect, this, [this](int) { m_seleccionCombo = true; });
    connect(m_grid, &DataGrid::BeforeColUpdate, this, &frmMicrochipCurativa::antesDeColumna);
    connect(m_grid, &DataGrid::OnAddNew, this, &frmMicrochipCurativa::alAgregar);
    connect(m_grid, &DataGrid::BeforeUpdate, this, &frmMicrochipCurativa::antesDeFila);
    // A row the file refuses stays as typed, without the grid's own box; the
    // owner's refusal says why.
    connect(m_grid, &DataGrid::Error, this, [](DataErrorArgs& a) { a.Response = a.DataError == db::err::kOwnerRefused ? 1 : 0; });
    resize(640, 420);

    iniciarLector([this](const QString& codigo) { ProcesarMicrochip(codigo); });
}

frmMicrochipCurativa::~frmMicrochipCurativa() = default;

void frmMicrochipCurativa::AlistarRejilla()
{
    // A grid whose rows cannot be opened is the handler's: retry opens them
    // again; otherwise the window opens with an empty grid that reads no tag.
    if (!AtraparErrores(QStringLiteral("AlistarRejilla"), QString::fromLatin1(kNombre), [&] {
            m_rs = FarmHandles::connection()->OpenRecordset(
                QStringLiteral("SELECT IDAnimal, Fecha, IDDiagnostico, Tratamiento, Valor FROM Curativa WHERE IDAnimal IS NULL"));
        })) {
        m_rs.reset();
        return;
    }
    // The rows go to their owner after the window's row check, in the row's
    // transaction; the window asks for the diagnosis only.
    m_grid->setDataSource(m_rs, std::make_shared<CCurativa::Filas>());
    auto& cols = m_grid->Columns();
    for (int c = 0; c < cols.Count(); ++c) {
        cols[c].setWidth(kAncho);
        cols[c].setHeadAlignment(dbgCenter);
    }
    cols[colAnimal].setCaption(QStringLiteral("ID Animal"));
    cols[colAnimal].setAlignment(dbgLeft);
    CargarComboGeneral(colAnimal, QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE FechaDeSalida IS NULL AND EsPajilla = 0 "
                                                 "ORDER BY Nombre"));
    cols[colFecha].setNumberFormat(QStringLiteral("dd-MMM-yyyy"));
    cols[colDiagnostico].setCaption(QStringLiteral("Diagnóstico"));
    cols[colDiagnostico].setAlignment(dbgLeft);
    CargarComboGeneral(colDiagnostico, QStringLiteral("SELECT IDDiagnostico, Descripcion FROM ListaDiagnosticos ORDER BY Descripcion"));
    cols[colTratamiento].setCaption(QStringLiteral("Tratamiento"));
    cols[colTratamiento].setAlignment(dbgLeft);
    cols[colValor].setCaption(QStringLiteral("Valor"));
    cols[colValor].setAlignment(dbgLeft);
    cols[colValor].setNumberFormat(QStringLiteral("Currency"));
}

void frmMicrochipCurativa::CargarComboGeneral(int col, const QString& sql)
{
    GridValueItems& items = m_grid->Columns()[col].ValueItems();
    items.setTranslate(true);
    items.setPresentation(dbgSortedComboBox);
    // A failed read is the handler's: retry reads the list again from its
    // start; otherwise the column keeps what was read.
    AtraparErrores(QStringLiteral("CargarComboGeneral"), QString::fromLatin1(kNombre), [&] {
        items.Clear();
        db::Statement st = FarmHandles::connection()->connection()->prepare(sql);
        while (st.next())
            items.Add(st.value(0), st.value(1).toString());
    }, 2);
}

void frmMicrochipCurativa::ProcesarMicrochip(const QString& codigo)
{
    if (!m_rs)
        return;
    const std::optional<AnimalLeido> a = BusquedaChip::BuscarAnimalPorChip(*FarmHandles::connection()->connection(), codigo);
    if (!a)
        return;
    int fila = m_grid->Row();
    if (!m_grid->isCellEmpty(fila, colAnimal)) {
        // The row being entered is written first; refused, the read animal waits.
        if (!m_grid->Update() || m_grid->DataChanged())
            return;
        if (!m_grid->addNew())
            return;
        fila = m_grid->Row();
    } else if (fila < 0 || (!m_grid->isAddNewLine(fila) && !m_grid->isPendingNewRow(fila))) {
        if (!m_grid->addNew())
            return;
        fila = m_grid->Row();
    }
    m_grid->setCellValue(fila, colAnimal, a->idAnimal);
    m_grid->setCellValue(fila, colFecha, Reloj::Hoy());
    m_grid->moveTo(fila, colDiagnostico);
    m_grid->setFocus();
}

void frmMicrochipCurativa::antesDeEditar(ColEditArgs& a)
{
    DataGridColumn& col = m_grid->Columns()[a.ColIndex];
    col.setLocked(false);
    if (col.ValueItems().isDropDown()) {
        col.ValueItems().setAutoDropDown(true);
        m_seleccionCombo = false;
    }
    if (!a.Cancel && a.ColIndex == colAnimal)
        m_ultimaTecla = a.KeyAscii;
}

void frmMicrochipCurativa::antesDeColumna(ColUpdateArgs& a)
{
    if (m_seleccionCombo) {
        m_seleccionCombo = false;
        return;
    }
    if (!ValidaSalud(a.ColIndex))
        a.Cancel = 1;
}

bool frmMicrochipCurativa::ValidaSalud(int c)
{
    DataGridColumn& col = m_grid->Columns()[c];
    const auto aviso = [](const QString& texto) {
        Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbInformation);
        return false;
    };
    switch (c) {
    case colAnimal:
        return aviso(QStringLiteral("Debe seleccionar un registro de la lista desplegable."));
    case colFecha: {
        const auto fecha = LectorFecha::Momento(col.Value().toString());
        if (!fecha)
            return aviso(QStringLiteral("Debe capturar una fecha válida. Formato de fecha yyyy/mm/dd"));
        if (fecha->date() > Reloj::Hoy())
            return aviso(QStringLiteral("La fecha no puede ser mayor a hoy."));
        col.setValue(fecha->date());
        return true;
    }
    case colDiagnostico: {
        const QString texto = col.Value().toString();
        if (texto.isEmpty())
            return true;
        GridValueItems& items = col.ValueItems();
        // A diagnosis typed, not picked, is a new one, stored as typed: its
        // text is not looked for in the list, and Yes adds it even when the
        // list has it already.
        if (!TextoTecleado::PreguntarCrear())
            return false;
        qint64 id = 0;
        // A failed insert is the central handler's: retry inserts again;
        // otherwise the cell is refused (no newest row to take in its place).
        for (;;) {
            try {
                id = CListaDiagnosticos::Crear(*FarmHandles::connection()->connection(), texto);
                break;
            } catch (const db::Error& e) {
                if (ControlErrores::Interpretar(ControlErrores::ManejoErrores(
                        e.number, e.description, QStringLiteral("ValidaSalud"), QStringLiteral("frmMicrochipCurativa"), 3,
                        0)) != ControlErrores::Accion::Reintentar)
                    return false;
            }
        }
        items.Add(id, texto);
        col.setValue(id);
        return true;
    }
    case colValor:
        if (!ReglasEntradaUtil::EsNumerico(col.Value()))
            return aviso(QStringLiteral("No es numérico"));
        return true;
    default:
        return true;
    }
}

void frmMicrochipCurativa::alAgregar()
{
    if (m_grid->Col() != colFecha || m_ultimaTecla == ' ') {
        m_grid->Columns()[colFecha].setValue(Reloj::Hoy());
        // Begun in the date itself: the date stands selected, so the next
        // key replaces it.
        if (m_grid->Col() == colFecha)
            m_grid->selectEditorText();
        m_ultimaTecla = -1;
    }
}

bool frmMicrochipCurativa::ValidaFila()
{
    auto& cols = m_grid->Columns();
    // What the entry refuses, in its words, before anything of the row is
    // written: no treatment before an animal is read, no date after today.
    if (const QString motivo = FilasEvento::Motivo(cols[colAnimal].Value(), cols[colFecha].Value()); !motivo.isEmpty()) {
        Dialogos::MsgBox(motivo, Dialogos::vbOKOnly | Dialogos::vbInformation);
        return false;
    }
    // A row without a diagnosis stays in edit, unsaid, until one is given.
    bool ok = false;
    const qint64 diagnostico = cols[colDiagnostico].Value().toLongLong(&ok);
    if (!ok || diagnostico == 0)
        return false;
    if (cols[colTratamiento].Value().toString().isEmpty())
        cols[colTratamiento].setValue(QStringLiteral(" "));
    return true;
}

void frmMicrochipCurativa::antesDeFila(CancelArgs& a)
{
    if (!ValidaFila())
        a.Cancel = 1;
}
