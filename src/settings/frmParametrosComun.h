#pragma once

// What the tabs of the parameters window share: the module name the error
// handler is told, the message of what this version lacks, the binding of
// a grid to its owner and the measures of the layouts. Each tab has a file
// of its own (frmParametros<Tab>.cpp); frmParametros.cpp holds the frame.

#include "settings/frmParametros.h"

#include "animals/AdministradorIdentificaciones.h"
#include "core/AppPaths.h"
#include "core/AtraparErrores.h"
#include "core/CParametrosVarios.h"
#include "core/CParamAnalisisAutomatico.h"
#include "core/DialogService.h"
#include "core/PuertosSerie.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/basFuncionesDatos.h"
#include "core/grid/basFuncionesGrilla.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/grid/DataGridColumns.h"
#include "core/grid/GridEvents.h"
#include "core/grid/GridValueItems.h"
#include "core/grid/DataGridColumn.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/ChartControl.h"
#include "core/ui/ImagenesArbol.h"
#include "core/ui/basFuncionesVentanas.h"
#include "settings/ArbolEconomia.h"
#include "settings/CategoriasActividad.h"
#include "settings/MenuEconomia.h"
#include "settings/ParametrosEstocasticos.h"
#include "settings/ParametrosPaginas.h"
#include "settings/ParametrosPreventiva.h"
#include "settings/ParametrosRegistro.h"
#include "settings/ParametrosTitulos.h"
#include "settings/ParametrosValorizacion.h"
#include "settings/TiposIdentificacion.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kModulo = QStringLiteral("frmParametros");
const QString kNoDisponible = QStringLiteral("Esta función aún no está disponible en esta versión.");
constexpr int kRolClave = MenuEconomia::kRolClave;
const QColor kGris(0xAB, 0xAB, 0xAB);  // the application workspace colour

// The grids write their rows through the owner their recordset was opened with.
inline void vincular(DataGrid* g, const std::shared_ptr<adodb::Recordset>& rs)
{
    g->setDataSource(rs, rs ? rs->rows().owner() : nullptr);
}

inline int px(int twips)
{
    return twips / 15;
}

inline QLabel* rotulo(const QString& texto, QWidget* padre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    return l;
}

}  // namespace
