#include "core/CListaPreventiva.h"
#include "core/EscritorTabla.h"
#include "core/grid/basFuncionesGrillaFinca.h"

#include "core/AtraparErrores.h"
#include "core/CListaGenerica.h"
#include "core/DialogService.h"
#include "core/LectorFecha.h"
#include "core/Reloj.h"
#include "core/VariablesGlobales.h"
#include "core/basFunciones.h"
#include "core/basFuncionesConsultas.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/grid/DataGrid.h"
#include "core/grid/basFuncionesGrilla.h"

namespace basFunciones {

void ModificarDisenoGrid(DataGrid& grid)
{
    ModificarDisenoGrid(grid, ModoPantalla::EsTableta());
}

void ModificarDisenoGrid(QTableView& tabla)
{
    ModificarDisenoGrid(tabla, ModoPantalla::EsTableta());
}

bool ValidarFechaCompletaGrid(DataGrid& grid, int col)
{
    DataGridColumn& columna = grid.Columns()[col];
    const QVariant valor = columna.Value();
    std::optional<QDate> fecha;
    if (valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime)
        fecha = valor.toDate();
    else if (auto leida = LectorFecha::Momento(valor.toString()))
        fecha = leida->date();
    if (!fecha || !fecha->isValid()) {
        Dialogos::MsgBox(QStringLiteral("El valor capturado no es una fecha. Formato de fecha día/mes/año."),
                         Dialogos::vbOKOnly | Dialogos::vbInformation);
        return false;
    }
    if (*fecha > Reloj::Hoy()) {
        Dialogos::MsgBox(QStringLiteral("La fecha no puede ser mayor a hoy"), Dialogos::vbOKOnly | Dialogos::vbInformation);
        return false;
    }
    columna.setText(db::formatDateTime(*fecha, QTime(), u"dd-MMM-yyyy"));
    return true;
}

}  // namespace basFunciones

namespace basDatos {

namespace {

// Adds the row of `tabla` with key `id` (with the highest key when `id` is 0)
// to the column's list and puts its number in the cell.
void agregarEntrada(DataGrid& grid, int col, const QString& tabla, const QString& campoClave, const QString& campoTexto,
                    qint64 id = 0)
{
    const QString sql = id > 0 ? QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?").arg(campoClave, campoTexto, tabla)
                               : QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1 DESC LIMIT 1").arg(campoClave, campoTexto, tabla);
    db::Statement st = basFunciones::ConexionFinca()->prepare(sql);
    if (id > 0)
        st.bindAll({id});
    if (!st.next())
        return;
    const QVariant clave = st.value(0);
    grid.Columns()[col].ValueItems().Add(clave, st.value(1).toString());
    grid.Columns()[col].setValue(clave);
}

}  // namespace

int CrearEventoInsumoGrillaCnFinca(DataGrid& grid, const QString& texto, int col, bool listaTratamiento,
                                   const CreadorInsumo& crearInsumo)
{
    const int respuesta = Dialogos::MsgBox(QStringLiteral("Si desea crear un evento, oprima SI.\r\n"
                                                          "Si desea crear un insumo, oprima NO.\r\n"
                                                          "Cancelar para Salir."),
                                           Dialogos::vbYesNoCancel, QStringLiteral("Tipo de tratamiento"));
    if (respuesta != Dialogos::vbYes && respuesta != Dialogos::vbNo)
        return respuesta;
    AtraparErrores(QStringLiteral("CrearEventoInsumoGrillaCnFinca"), QStringLiteral("basDatos"), [&] {
        auto c = basFunciones::ConexionFinca();
        db::Transaction t(c);
        CListaPreventiva tratamiento(*c);
        tratamiento.DescripcionTratamiento = texto;
        // The typed text is a new treatment, beside one that reads the same.
        if (!tratamiento.Guardar(CListaPreventiva::Alta::ComoEscrito))
            throw db::Error(ControlErrores::Err::Registro, QStringLiteral("No se pudo agregar el tratamiento."));
        const qint64 insumo = respuesta == Dialogos::vbNo ? crearInsumo(*c, texto) : 0;
        t.commit();
        // An entry that already existed is the one the cell takes, not the newest.
        if (listaTratamiento)
            agregarEntrada(grid, col, QStringLiteral("ListaPreventiva"), QStringLiteral("IDPreventiva"),
                           QStringLiteral("DescripcionTratamiento"), tratamiento.IDPreventiva);
        else
            agregarEntrada(grid, col, QStringLiteral("ListaElementos"), QStringLiteral("IDElemento"),
                           QStringLiteral("Descripcion"), insumo);
    });
    return respuesta;
}

bool CrearListaNueva(int codigoLista, const QString& palabras, const QString& texto, DataGrid& grid, int col,
                     const QString& tabla, const QString& campoClave, CListaGenerica::Alta alta)
{
    if (Dialogos::MsgBox(QStringLiteral("¿Está seguro que desea crear ") + palabras + QLatin1Char(' ') + texto +
                             QLatin1Char('?'),
                         Dialogos::vbYesNo) != Dialogos::vbYes)
        return false;
    CListaGenerica entrada;
    entrada.setListaActual(codigoLista);
    const CListaGenerica::Definicion* def = CListaGenerica::definicion(codigoLista);
    if (!def)
        return false;
    if (alta == CListaGenerica::Alta::ComoEscrito) {
        entrada.setDescripcion(texto);
        if (!entrada.Guardar(alta))
            return false;
    } else if (!entrada.VerificarListaGenericaExiste(texto)) {
        return false;
    }
    return AtraparErrores(QStringLiteral("CrearListaNueva"), QStringLiteral("basDatos"), [&] {
        agregarEntrada(grid, col, tabla, campoClave, QString::fromLatin1(def->texto), entrada.IDLista());
    });
}

}  // namespace basDatos
