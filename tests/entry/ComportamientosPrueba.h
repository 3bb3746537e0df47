/*
 * Sets up a farm file with its clock, entry rules and grid behaviours, and drives the entry window
 * through it as a user would. The constructor goes from clock to file, rows, hooks and window, and
 * the destructor takes them down in the reverse order. A test calls abrir to show one tab under a
 * chosen behaviour, types or picks through the grid helpers, and reads the outcome with SQL.
 * Dialogs go to a scripted service that also keeps their texts for checking.
 */
#pragma once

// The entry window with the entry rules and the grid behaviours installed,
// on a farm file made from the template with a small flock: 1 Canela, 2
// Aurora, 3 Luna (females), 4 Trueno (a breeding male), 5 Pajilla Sol (a
// straw); Pedro in the staff list. The clock reads 2025-03-01.

#include "support/FincaPrueba.h"

#include "records/basAnimales.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/grid/DataGrid.h"
#include "entry/ComportamientosGrid.h"
#include "entry/EventosEntrada.h"
#include "entry/IGrid.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/VariablesEntrada.h"
#include "entry/frmDatos.h"

#include <gtest/gtest.h>

namespace comportamientos {

// The position a list entry is shown at, by its text or its value; -1 when absent.
inline int posicion(DataGrid& g, int col, const QVariant& valor, bool porTexto)
{
    const GridValueItems& items = g.Columns()[col].ValueItems();
    // The result is a place in the presented order, which is what pickFromList takes, not an index
    // into the stored items. With an order of 2, 0, 1, stored item 0 is found at position 1.
    const std::vector<int> orden = items.presentedOrder();
    for (int i = 0; i < int(orden.size()); ++i) {
        const ValueItem& it = items.Item(orden[size_t(i)]);
        if (porTexto ? it.DisplayValue == valor.toString() : it.Value.toString() == valor.toString())
            return i;
    }
    return -1;
}

class Ventana {
public:
    Ventana()
    {
        Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
        fincaprueba::abrirComoFinca(fincaprueba::copiarPlantilla());
        for (const char* s : {
                 "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, Rep, EsPajilla, Nacimiento) VALUES"
                 " (1, 'Canela', -1, -1, -1, 0, '2020-03-01'), (2, 'Aurora', -1, -1, -1, 0, '2021-04-01'),"
                 " (3, 'Luna', -1, -1, -1, 0, '2021-04-01'), (4, 'Trueno', 0, -1, -1, 0, '2019-01-01'),"
                 " (5, 'Pajilla Sol', 0, 0, 0, -1, NULL)",
                 "INSERT INTO ListaEmpleados (Nombre) VALUES ('Pedro')",
             })
            fincaprueba::conexion().execute(QString::fromLatin1(s));
        // These flags are global and outlive a window, so what an earlier test left in them is
        // cleared before the new window is made.
        basAnimales::DesdeFichaAnimal = false;
        EstadoEntrada::bCancelar = false;
        basEntrada::ComboSeleccionado = false;
        instalarEventosEntrada(EventosEntrada::fabrica());
        ComportamientosGrid::Instalar();
        ventana = std::make_unique<frmDatos>();
    }
    ~Ventana()
    {
        ventana.reset();
        instalarFabricaGrid({});
        instalarEventosEntrada({});
        fincaprueba::cerrarFinca();
        Reloj::Liberar();
    }

    void abrir(const QString& clave, int comportamiento)
    {
        ventana->LimpiarTabs();
        ventana->AgregarTab(clave, clave);
        // The behaviour is put in place before the tab is selected, so that the selection already
        // finds it in oGrid.
        ventana->oGrid = CrearGrid(comportamiento, ventana->grdDatos(), *ventana);
        ventana->SeleccionarPrimerTab();
    }
    void ajuste(const QString& nombre, const QString& valor)
    {
        CParametrosVarios::Instancia().GuardarParametro(nombre, valor);
    }
    bool escribir(int fila, int col, const QString& texto)
    {
        return g().typeText(fila, col, texto) && g().leaveCell();
    }
    bool elegirTexto(int fila, int col, const QString& texto)
    {
        const int i = posicion(g(), col, texto, true);
        // An entry missing from the list gives -1 and ends here as false, without touching the
        // grid.
        return i >= 0 && g().pickFromList(fila, col, i);
    }
    bool elegirValor(int fila, int col, const QVariant& valor)
    {
        const int i = posicion(g(), col, valor, false);
        return i >= 0 && g().pickFromList(fila, col, i);
    }
    DataGrid& g() { return ventana->grdDatos(); }
    QVariant uno(const QString& sql, const QVariantList& p = {}) { return fincaprueba::conexion().scalar(sql, p); }
    qlonglong cuenta(const QString& sql, const QVariantList& p = {}) { return uno(sql, p).toLongLong(); }
    void ejecutar(const QString& sql, const QVariantList& p = {}) { fincaprueba::conexion().execute(sql, p); }
    QString vistos() const { return dialogos.textosMostrados().join(QStringLiteral(" | ")); }
    QString ultimo() const { return dialogos.textosMostrados().isEmpty() ? QString() : dialogos.textosMostrados().last(); }

    // The order of these members matters: the service exists before it is installed, and both are
    // ready before the constructor's body runs and outlast the window.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    std::unique_ptr<frmDatos> ventana;
};

}  // namespace comportamientos
