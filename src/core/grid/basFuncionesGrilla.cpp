#include "core/grid/basFuncionesGrilla.h"

#include "core/AtraparErrores.h"
#include "core/ControlErrores.h"
#include "core/FarmHandles.h"
#include "core/basFunciones.h"
#include "core/db/AdoConnection.h"
#include "core/db/DbError.h"
#include "core/grid/DataGrid.h"

namespace basFunciones {

namespace {

const QString kModulo = QStringLiteral("basFunciones");

std::shared_ptr<adodb::Connection> conexion()
{
    auto c = FarmHandles::connection();
    if (!c)
        throw db::Error(ControlErrores::Err::ObjetoNoEstablecido,
                        QStringLiteral("Variable de objeto no establecida: no hay una finca abierta."));
    return c;
}

// Runs `paso` until it succeeds or the handler says to leave or go on.
template <typename F>
void conManejo(const QString& procedimiento, F&& paso)
{
    AtraparErrores(procedimiento, kModulo, std::forward<F>(paso));
}

}  // namespace

void ModificarDisenoGrid(DataGrid& grid, bool tableta)
{
    if (tableta)
        grid.setTabletMode(true);
}

void CargarComboColumnaGrilla(DataGrid& grid, int col, const QString& tabla, const QString& campoValor,
                              const QString& campoTexto, int anchoTwips, const QString& condicion,
                              const QString& orden, const QString& textoInicial, const QVariant& valorInicial,
                              int presentacion)
{
    conManejo(QStringLiteral("CargarComboColumnaGrilla"), [&] {
        DataGridColumn& columna = grid.Columns()[col];
        columna.setWidth(anchoTwips);
        QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + condicion;
        if (!orden.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + orden;
        auto filas = conexion()->Execute(sql);
        GridValueItems& lista = columna.ValueItems();
        lista.setTranslate(true);
        lista.setPresentation(presentacion);
        lista.Clear();
        if (!textoInicial.isEmpty())
            lista.Add(valorInicial, textoInicial);
        for (; !filas->Eof(); filas->MoveNext())
            lista.Add(filas->value(campoValor), filas->value(campoTexto).toString());
        filas->Close();
        grid.Refresh();
    });
}

void CargarComboGrillaPreventivas(DataGrid& grid, int col)
{
    CargarComboColumnaGrilla(grid, col, QStringLiteral("ListaPreventiva"), QStringLiteral("IDPreventiva"),
                             QStringLiteral("DescripcionTratamiento"), 1500, QStringLiteral("Activo = -1"),
                             QStringLiteral("DescripcionTratamiento"), QString(), 0, dbgSortedComboBox);
}

void ConfigurarComboColumnaGrilla(DataGrid& grid, int col, const QString& textoInicial,
                                  const QVariant& valorInicial, int presentacion)
{
    conManejo(QStringLiteral("ConfigurarComboColumnaGrilla"), [&] {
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
                                       DataGrid& grid, const QString& orden)
{
    QVariant valor;
    conManejo(QStringLiteral("CargarValueItemsColumnaGrilla"), [&] {
        // Without an order the last row is the one inserted last.
        const QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" ORDER BY ")
                            + (orden.isEmpty() ? QStringLiteral("_rowid_") : orden);
        auto filas = conexion()->Execute(sql);
        if (filas->RecordCount() > 0) {
            filas->MoveLast();
            valor = filas->value(indiceValor);
            grid.Columns()[posicionColumna].ValueItems().Add(valor, filas->value(indiceTexto).toString());
            grid.Refresh();
        }
        filas->Close();
    });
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
