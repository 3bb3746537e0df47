#include "core/grid/basFuncionesGrilla.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"
#include "core/grid/Twips.h"

#include <QHeaderView>

#include <algorithm>

namespace basFunciones {

namespace {

const QString kModulo = QStringLiteral("basFunciones");

std::shared_ptr<db::Connection> conexion()
{
    auto c = FarmHandles::gridConnection();
    if (!c)
        throw db::Error(ControlErrores::Err::ObjetoNoEstablecido,
                        QStringLiteral("Variable de objeto no establecida: no hay una finca abierta."));
    return c;
}

// The column of a statement's row by its name, letter case aside, as a
// recordset's field is found; 3265 when the statement has none.
int columna(const db::Statement& st, const QString& nombre)
{
    for (int i = 0; i < st.columnCount(); ++i)
        if (st.columnName(i).compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    throw db::makeError(db::err::kItemNotFound, nombre);
}

}  // namespace

void ModificarDisenoGrid(DataGrid& grid, bool tableta)
{
    if (tableta)
        grid.setTabletMode(true);
}

void ModificarDisenoGrid(QTableView& tabla, bool tableta)
{
    if (!tableta)
        return;
    QFont f = tabla.font();
    f.setPointSize(DataGrid::kTabletPointSize);
    tabla.setFont(f);
    tabla.horizontalHeader()->setFont(f);
    QHeaderView* filas = tabla.verticalHeader();
    const int px = Twips::toPixels(DataGrid::kTabletRowHeightTwips);
    filas->setSectionResizeMode(QHeaderView::Fixed);
    filas->setMinimumSectionSize(std::min(filas->minimumSectionSize(), px));
    filas->setDefaultSectionSize(px);
}

bool CargarComboColumnaGrilla(DataGrid& grid, int columnaGrilla, const QString& tabla, const QString& campoValor,
                              const QString& campoTexto, int anchoTwips, const QString& condicion,
                              const QString& orden, const QString& textoInicial, const QVariant& valorInicial,
                              int presentacion)
{
    return CargarComboColumnaGrilla(grid, columnaGrilla, tabla, campoValor, campoTexto, anchoTwips, condicion, orden,
                                    textoInicial, valorInicial, presentacion, QStringLiteral("CargarComboColumnaGrilla"),
                                    kModulo);
}

bool CargarComboColumnaGrilla(DataGrid& grid, int columnaGrilla, const QString& tabla, const QString& campoValor,
                              const QString& campoTexto, int anchoTwips, const QString& condicion,
                              const QString& orden, const QString& textoInicial, const QVariant& valorInicial,
                              int presentacion, const QString& procedimiento, const QString& modulo)
{
    return AtraparErrores(procedimiento, modulo, [&] {
        DataGridColumn& col = grid.Columns()[columnaGrilla];
        col.setWidth(anchoTwips);
        QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + condicion;
        if (!orden.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + orden;
        // Read whole before the list changes: a failed read leaves it as it was.
        db::Statement st = conexion()->prepare(sql);
        const int cValor = columna(st, campoValor), cTexto = columna(st, campoTexto);
        std::vector<std::pair<QVariant, QString>> filas;
        while (st.next())
            filas.emplace_back(st.value(cValor), st.value(cTexto).toString());
        GridValueItems& lista = col.ValueItems();
        lista.setTranslate(true);
        lista.setPresentation(presentacion);
        lista.Clear();
        if (!textoInicial.isEmpty())
            lista.Add(valorInicial, textoInicial);
        for (const auto& [valor, texto] : filas)
            lista.Add(valor, texto);
        grid.Refresh();
    });
}

bool CargarComboGrillaPreventivas(DataGrid& grid, int col)
{
    return CargarComboColumnaGrilla(grid, col, QStringLiteral("ListaPreventiva"), QStringLiteral("IDPreventiva"),
                             QStringLiteral("DescripcionTratamiento"), 1500, QStringLiteral("Activo = -1"),
                             QStringLiteral("DescripcionTratamiento"), QString(), 0, dbgSortedComboBox);
}

void ConfigurarComboColumnaGrilla(DataGrid& grid, int col, const QString& textoInicial,
                                  const QVariant& valorInicial, int presentacion)
{
    AtraparErrores(QStringLiteral("ConfigurarComboColumnaGrilla"), kModulo, [&] {
        GridValueItems& lista = grid.Columns()[col].ValueItems();
        lista.setTranslate(true);
        lista.setPresentation(presentacion);
        lista.Clear();
        lista.Add(valorInicial, textoInicial);
        for (int mes = 1; mes <= 12; ++mes)
            lista.Add(mes, DevolverMes(mes));
        grid.Refresh();
    });
}

QVariant CargarValueItemsColumnaGrilla(const QString& tabla, int posicionColumna, int indiceValor, int indiceTexto,
                                       DataGrid& grid, const QString& orden, bool* leido)
{
    QVariant valor;
    const ResultadoPaso r = AtraparErrores(QStringLiteral("CargarValueItemsColumnaGrilla"), kModulo, [&] {
        // Without an order the last row is the one inserted last.
        const QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" ORDER BY ")
                            + (orden.isEmpty() ? QStringLiteral("_rowid_") : orden);
        db::Statement st = conexion()->prepare(sql);
        if (indiceValor < 0 || indiceValor >= st.columnCount())
            throw db::makeError(db::err::kItemNotFound, QString::number(indiceValor));
        if (indiceTexto < 0 || indiceTexto >= st.columnCount())
            throw db::makeError(db::err::kItemNotFound, QString::number(indiceTexto));
        bool hay = false;
        QVariant ultimo;
        QString texto;
        while (st.next()) {
            hay = true;
            ultimo = st.value(indiceValor);
            texto = st.value(indiceTexto).toString();
        }
        if (hay) {
            grid.Columns()[posicionColumna].ValueItems().Add(ultimo, texto);
            grid.Refresh();
        }
        valor = ultimo;
    });
    if (leido)
        *leido = bool(r);
    return valor;
}

QString fnObtenerTextoFromGridComboColumn(const DataGridColumn& columna)
{
    const QVariant valor = columna.Value();
    if (valor.isNull() || valor.toString().isEmpty())
        return {};
    const int i = columna.ValueItems().indexOfValue(valor);
    return i >= 0 ? columna.ValueItems().Item(i).DisplayValue : QString();
}

}  // namespace basFunciones
