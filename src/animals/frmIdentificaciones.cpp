/*
 * Shows the identification rows in an editable grid and turns an edit of the main column into a
 * rename of the animal. Loading opens the recordset, binds it, prepares the columns and then finds
 * which column is the main one; a header click repeats the first three steps with another order. A
 * rename takes two events: antesDeColumna validates the name and keeps it pending with its animal,
 * and antesDeFila carries it out when the row is stored. AtraparErrores wraps the steps that can
 * fail, and its result decides whether the next one runs.
 */
#include "animals/frmIdentificaciones.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/FarmHandles.h"
#include "core/db/AdoConnection.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/grid/basFuncionesGrillaFinca.h"
#include "core/ui/TeclasDialogo.h"
#include "records/CIdentificacion.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kModulo = QStringLiteral("frmIdentificaciones");
}

frmIdentificaciones::frmIdentificaciones(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIdentificaciones"));
    setWindowTitle(QStringLiteral("Administrador de Identificaciones"));
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("grdIdentificaciones"));
    auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    cerrar->setObjectName(QStringLiteral("cmdCerrar"));
    cerrar->setAutoDefault(false);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_grid);
    l->addWidget(cerrar, 0, Qt::AlignRight);
    resize(900, 480);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::close);
    connect(m_grid, &DataGrid::BeforeColUpdate, this, &frmIdentificaciones::antesDeColumna);
    connect(m_grid, &DataGrid::BeforeUpdate, this, &frmIdentificaciones::antesDeFila);
    // The row is stored, so the pending rename is spent; left in place, it would be applied again
    // with the next row saved.
    connect(m_grid, &DataGrid::AfterUpdate, this, [this] {
        m_nombrePendiente.clear();
        m_animalPendiente = 0;
    });
    connect(m_grid, &DataGrid::HeadClick, this, &frmIdentificaciones::HeadClick);
    cargar();
}

void frmIdentificaciones::keyPressEvent(QKeyEvent* e)
{
    if (!TeclasDialogo::BotonesSencillos(*this, e))
        QDialog::keyPressEvent(e);
}

// The last argument of AtraparErrores numbers the step within Form_Load. Its result is tested in
// two ways: siguio() tells whether to go on to the next step, while the result itself tells
// whether this step succeeded, and a failed step may still be passed over.
void frmIdentificaciones::cargar()
{
    basFunciones::ModificarDisenoGrid(*m_grid);
    const QString rutina = QStringLiteral("Form_Load");
    if (!AtraparErrores(rutina, kModulo, [&] {
            reabrir(*m_admin.Consulta());
            enlazar();
        }, 1).siguio())
        return;
    if (!AtraparErrores(rutina, kModulo, [&] { AlistarRejilla(); }, 2).siguio())
        return;
    QVariant valor;
    const ResultadoPaso leido = AtraparErrores(rutina, kModulo, [&] { valor = m_admin.LeerTipoPrincipal(); }, 3);
    if (!leido.siguio())
        return;
    // Stays 0 when the setting was not read or could not be fixed, and goes to
    // TomarColumnaPrincipal as such.
    int tipo = 0;
    // Past a setting that could not be read its row is unknown, not missing:
    // nothing is written over it, and no column is the main one.
    if (leido && !AtraparErrores(rutina, kModulo, [&] { tipo = m_admin.FijarTipoPrincipal(valor); }, 4).siguio())
        return;
    AtraparErrores(rutina, kModulo, [&] { m_admin.TomarColumnaPrincipal(tipo); }, 5);
}

// Throws when there is no farm connection, so it has to run inside AtraparErrores, as both callers
// do. m_rs is replaced only once the new recordset has opened; after a failure it still holds the
// earlier one.
void frmIdentificaciones::reabrir(const QString& sql)
{
    const auto ado = FarmHandles::connection();
    if (!ado)
        throw db::makeError(db::err::kInvalidObject);
    m_rs = ado->OpenRecordset(sql);
}

void frmIdentificaciones::enlazar()
{
    // The rows are written by their owner, after the rename in the row's transaction.
    m_grid->setDataSource(m_rs, std::make_shared<CIdentificacion::Filas>());
}

// Called after each bind, on loading and on reordering, since it works on the columns the grid has
// at that moment. It traps its own errors under its own name, inside the trap of the caller.
void frmIdentificaciones::AlistarRejilla()
{
    AtraparErrores(QStringLiteral("AlistarRejilla"), kModulo, [&] {
        m_grid->setAllowAddNew(false);
        m_grid->setAllowDelete(false);
        // IDIdentificacion and IDAnimal: keys, never edited here.
        for (int c = 0; c < m_grid->Columns().Count(); ++c) {
            const QString campo = m_grid->Columns()[c].DataField();
            // Field names are compared without regard to case, so IDANIMAL counts as a key too.
            // The key columns are hidden but stay in the grid: antesDeColumna reads IDAnimal from
            // there.
            const bool clave = campo.compare(QLatin1String("IDIdentificacion"), Qt::CaseInsensitive) == 0
                               || campo.compare(QLatin1String("IDAnimal"), Qt::CaseInsensitive) == 0;
            m_grid->Columns()[c].setVisible(!clave);
            m_grid->Columns()[c].setLocked(clave);
        }
    });
}

void frmIdentificaciones::antesDeColumna(ColUpdateArgs& a)
{
    DataGridColumn& col = m_grid->Columns()[a.ColIndex];
    // Edits of other columns pass unchecked and leave no rename pending.
    if (!m_admin.EsColumnaPrincipal(col.DataField()))
        return;
    const QString nombre = col.Value().toString();
    const qint64 animal = m_grid->Columns().Item(QStringLiteral("IDAnimal")).Value().toLongLong();
    QString problema;
    // An error during the check refuses the edit just as a taken name does: a name that could not
    // be verified is not accepted.
    if (!AtraparErrores(QStringLiteral("grdIdentificaciones_BeforeColUpdate"), kModulo,
                        [&] { problema = m_admin.ValidarNombre(animal, nombre); })) {
        a.Cancel = 1;
        return;
    }
    if (!problema.isEmpty()) {
        Dialogos::MsgBox(problema, Dialogos::vbOKOnly | Dialogos::vbInformation);
        a.Cancel = 1;
        return;
    }
    // Nothing is renamed yet. The animal is kept with the name because the rename waits until the
    // whole row is written.
    m_nombrePendiente = nombre;
    m_animalPendiente = animal;
}

void frmIdentificaciones::antesDeFila(CancelArgs& a)
{
    // No name pending means the row is stored without touching the animal.
    if (m_nombrePendiente.isEmpty())
        return;
    // Inside the grid's transaction: the rename and the row are stored together or not at all.
    if (!AtraparErrores(QStringLiteral("grdIdentificaciones_BeforeUpdate"), kModulo, [&] {
            // A false result is turned into an exception so that it takes the same path as a
            // database error: AtraparErrores handles it, its result is false, and Cancel stops the
            // row from being written.
            if (!m_admin.Renombrar(m_animalPendiente, m_nombrePendiente))
                throw db::Error(db::err::kNoCurrentRecord,
                                QStringLiteral("No existe el animal número %1 para cambiarle el nombre.").arg(m_animalPendiente));
        }))
        a.Cancel = 1;
}

void frmIdentificaciones::HeadClick(int col)
{
    if (col < 0 || col >= m_grid->Columns().Count())
        return;
    const QString rutina = QStringLiteral("grdIdentificaciones_HeadClick");
    std::optional<QString> sql;
    // A field without an order leaves sql empty and the open recordset untouched. Otherwise the
    // recordset is reopened here, and the grid keeps showing the old one until enlazar binds the
    // new.
    if (!AtraparErrores(rutina, kModulo, [&] {
            sql = m_admin.Consulta(m_grid->Columns()[col].DataField());
            if (sql)
                reabrir(*sql);
        }, 1).siguio())
        return;
    // A clicked field that is no column of the table orders nothing.
    if (!sql)
        return;
    if (!AtraparErrores(rutina, kModulo, [&] { enlazar(); }, 2).siguio())
        return;
    AtraparErrores(rutina, kModulo, [&] { AlistarRejilla(); }, 3);
}
