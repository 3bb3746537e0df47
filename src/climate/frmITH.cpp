/*
 * Shows the stored temperature-humidity readings in an editable grid and checks each row before it
 * is written. The constructor connects the grid's events, then opens the recordset, binds it
 * together with CRegistroITH::Filas and lays out the columns only if that read succeeded. A new
 * row goes through Prellenar, which may fill its date, and then through the handlers that turn
 * unreadable numbers into 0, refuse a faulty row and fill in the index and the device.
 * m_teclaFecha carries the key that opened the date cell from the edit event to Prellenar.
 */
#include "climate/frmITH.h"

#include "climate/CRegistroITH.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoRecordset.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/Twips.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/grid/basFuncionesGrillaFinca.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kModulo = QStringLiteral("frmITH");
constexpr int kEspacio = 32;

// Gives nullopt for a null and for a value that can't be read as a number. Text goes through
// LectorNumero because QVariant's own conversion knows only the C locale's way of writing numbers.
std::optional<double> Numero(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::QString)
        return LectorNumero::Numero(v.toString().trimmed());
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

}  // namespace

frmITH::frmITH(QWidget* parent) : QWidget(parent)
{
    setObjectName(kNombre);
    setWindowTitle(QStringLiteral("Captura Manual de ITH"));
    grdRegistroITH = new DataGrid(this);
    grdRegistroITH->setObjectName(QStringLiteral("grdRegistroITH"));
    cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(cmdCerrar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(grdRegistroITH);
    l->addLayout(abajo);
    resize(620, 460);
    // Never narrower than 9200 twips nor lower than 2000.
    setMinimumSize(Twips::toPixels(9200), Twips::toPixels(2000));

    basFunciones::ModificarDisenoGrid(*grdRegistroITH);
    connect(cmdCerrar, &QPushButton::clicked, this, &QWidget::close);

    connect(grdRegistroITH, &DataGrid::KeyPress, this, [this](KeyPressArgs& a) {
        // The space bar on the empty line's date starts the row at now, the
        // whole date selected so that typing replaces it.
        if (a.KeyAscii != kEspacio || grdRegistroITH->Col() != kFecha
            || !grdRegistroITH->isAddNewLine(grdRegistroITH->Row()))
            return;
        a.KeyAscii = 0;
        // The edit is started from the event loop, once the grid has finished with the key. The
        // key is recorded before the cell is set: if setting it raises OnAddNew, Prellenar must
        // already find the space bar there.
        QTimer::singleShot(0, this, [this] {
            m_teclaFecha = kEspacio;
            grdRegistroITH->setCellValue(grdRegistroITH->Row(), kFecha, Reloj::Ahora());
            // Called through the base class, where edit(index) is public; an overload of the same
            // name in a derived class would hide it.
            static_cast<QAbstractItemView*>(grdRegistroITH)->edit(grdRegistroITH->currentIndex());
        });
    });
    connect(grdRegistroITH, &DataGrid::BeforeColEdit, this, [this](ColEditArgs& a) {
        if (a.Cancel == 0 && a.ColIndex == kFecha)
            m_teclaFecha = a.KeyAscii;
    });
    connect(grdRegistroITH, &DataGrid::OnAddNew, this, [this] { Prellenar(); });
    connect(grdRegistroITH, &DataGrid::BeforeColUpdate, this, [this](ColUpdateArgs& a) {
        if (a.ColIndex != kTemperatura && a.ColIndex != kHumedad)
            return;
        // An empty or unreadable value is taken as 0.
        DataGridColumn& col = grdRegistroITH->Columns()[a.ColIndex];
        if (!Numero(col.Value()))
            col.setValue(0);
    });
    // The check comes before the derived cells are set, so a refused row keeps its index and
    // device as they were.
    connect(grdRegistroITH, &DataGrid::BeforeUpdate, this, [this](CancelArgs& a) {
        if (!ValidaFila()) {
            a.Cancel = 1;
            return;
        }
        const int fila = grdRegistroITH->Row();
        const auto t = Numero(grdRegistroITH->cellValue(fila, kTemperatura));
        const auto h = Numero(grdRegistroITH->cellValue(fila, kHumedad));
        // The index needs both measures; with only one of them its cell is left alone.
        if (t && h)
            grdRegistroITH->setCellValue(fila, kIndice, CRegistroITH::CalcularITH(*t, *h));
        // The device column is hidden, so nobody types a number there: a row without one gets
        // device 1, a stored row keeps its own.
        if (grdRegistroITH->isCellEmpty(fila, kDispositivo))
            grdRegistroITH->setCellValue(fila, kDispositivo, 1);
    });
    connect(grdRegistroITH, &DataGrid::Error, this, [](DataErrorArgs& a) {
        a.Response = 0;
        Dialogos::MsgBox(a.Description, Dialogos::vbOKOnly | Dialogos::vbCritical);
    });

    // Opening reads the readings under its own name; past a failed read
    // there is no grid to lay out.
    const bool leida = AtraparErrores(QStringLiteral("Form_Load"), kModulo, [&] {
        const auto ado = FarmHandles::connection();
        // Thrown inside the trap so that a missing connection takes the same path as a failed
        // read.
        if (!ado)
            throw db::makeError(db::err::kInvalidObject);
        m_rs = ado->OpenRecordset(QStringLiteral("SELECT IDRegistroITH, Fecha, Temperatura, Humedad, ITH, Modificado, "
                                                 "NumeroDispositivo FROM RegistroITH ORDER BY Fecha"));
        grdRegistroITH->setDataSource(m_rs, std::make_shared<CRegistroITH::Filas>());
    });
    if (leida)
        AlistarRejilla();
    m_teclaFecha = -1;
}

// Puts the current moment in a new row's date, unless the row was begun by typing the date. Begun
// in the temperature, the date is filled; begun in the date with the key 5, it is left to the
// farmer; begun there with the space bar (32), it is filled.
void frmITH::Prellenar()
{
    const int col = grdRegistroITH->Col();
    if (col == kFecha && m_teclaFecha != kEspacio)
        return;  // the farmer types the date
    grdRegistroITH->setCellValue(grdRegistroITH->Row(), kFecha, Reloj::Ahora());
    // The space bar counts for one row only.
    m_teclaFecha = -1;
}

// Stops at the first fault, so one message is shown at a time. Only the humidity has a range, both
// ends included: 100 passes, 100.5 is refused.
bool frmITH::ValidaFila()
{
    const int fila = grdRegistroITH->Row();
    const auto falla = [](const QString& m) {
        Dialogos::MsgBox(m, Dialogos::vbOKOnly | Dialogos::vbCritical);
        return false;
    };
    if (grdRegistroITH->isCellEmpty(fila, kFecha))
        return falla(QStringLiteral("Debe registrar la fecha"));
    // One measure is enough. BeforeColUpdate turns an emptied cell into 0, so this meets rows
    // where neither measure was entered.
    if (grdRegistroITH->isCellEmpty(fila, kTemperatura) && grdRegistroITH->isCellEmpty(fila, kHumedad))
        return falla(QStringLiteral("Debe registrar la temperatura o la humedad"));
    const auto h = Numero(grdRegistroITH->cellValue(fila, kHumedad));
    if (h && (*h < 0 || *h > 100))
        return falla(CRegistroITH::kHumedadFuera);
    return true;
}

// The columns are addressed through Columna, whose order must match the SELECT in the constructor:
// a field added or moved in one has to change in the other.
void frmITH::AlistarRejilla()
{
    AtraparErrores(QStringLiteral("AlistarRejilla"), kModulo, [&] {
        grdRegistroITH->setAllowAddNew(true);
        grdRegistroITH->setAllowDelete(true);
        auto& cols = grdRegistroITH->Columns();
        cols[kFecha].setCaption(QStringLiteral("Fecha"));
        cols[kFecha].setNumberFormat(QStringLiteral("dd-MMM-yyyy hh:mm:ss AM/PM"));
        cols[kFecha].setWidth(2500);
        cols[kTemperatura].setCaption(QStringLiteral("Temperatura"));
        cols[kHumedad].setCaption(QStringLiteral("Humedad"));
        for (int c : {kTemperatura, kHumedad}) {
            cols[c].setWidth(2000);
            cols[c].setAlignment(dbgLeft);
        }
        cols[kIndice].setCaption(QStringLiteral("ITH"));
        cols[kModificado].setCaption(QStringLiteral("Modificado"));
        cols[kDispositivo].setCaption(QStringLiteral("N° Dispositivo"));
        // Hidden but still in use: BeforeUpdate writes the index and the device through these
        // columns.
        for (int c : {kId, kIndice, kModificado, kDispositivo})
            cols[c].setVisible(false);
    });
}
