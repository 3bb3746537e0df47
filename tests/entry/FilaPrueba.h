/*
 * Gives entry rules a row to work on with no window behind it, and a fixture that fixes what
 * surrounds them. A test fills a FilaMemoria through its set-up methods, hands it to the code
 * under test as a FilaEntrada, then reads back the values, locks and recorded loads. EntradaPrueba
 * puts the scripted boxes in place and resets the static entry state before each test. Replies go
 * in with responder before the code that asks runs, and mensajes is read after it.
 */
#pragma once

// A row of the entry grid held in memory, over a real farm file made from
// the template, with the message boxes scripted.

#include "core/DialogService.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/VariablesEntrada.h"
#include "support/FincaPrueba.h"

#include <QMap>
#include <QSet>

#include <vector>

namespace entradaprueba {

using fincaprueba::D;

class FilaMemoria : public FilaEntrada {
public:
    // Values and titles are both created at full width, so setValor and the titulo setter can
    // assign by index. A column passed to either must lie between 0 and columnas - 1.
    FilaMemoria(QString tab, int columnas, bool nueva = true) : m_tab(std::move(tab)), m_valores(size_t(columnas)),
                                                                 m_titulos(columnas), m_nueva(nueva) {}

    QString tab() const override { return m_tab; }
    QVariant valor(int col) const override { return col >= 0 && col < columnas() ? m_valores[size_t(col)] : QVariant(); }
    QString texto(int col) const override
    {
        // A column with a list shows the text paired with its key; a null value or a key not in
        // the list falls through to the plain value.
        const QVariant v = valor(col);
        if (m_listas.contains(col)) {
            for (const auto& [clave, t] : m_listas[col])
                if (!v.isNull() && clave == v.toString())
                    return t;
        }
        return v.isNull() ? QString() : v.toString();
    }
    void setValor(int col, const QVariant& v) override { m_valores[size_t(col)] = v; }
    QString titulo(int col) const override { return m_titulos.value(col); }
    int columnas() const override { return int(m_valores.size()); }
    int columnaDeCampo(const QString& campo) const override { return m_campos.value(campo, -1); }
    bool esListaDesplegable(int col) const override { return m_desplegables.contains(col); }
    bool esNueva() const override { return m_nueva; }
    // Keys are kept as strings, so a stored number 4 matches the key "4". With a repeated key, the
    // first text added wins.
    void agregarALista(int col, const QVariant& v, const QString& t) override { m_listas[col].push_back({v.toString(), t}); }
    QString textoDeLista(int col, const QVariant& v) const override
    {
        for (const auto& [clave, t] : m_listas.value(col))
            if (clave == v.toString())
                return t;
        return {};
    }
    // Loading a list only leaves a line in cargas, such as "hembras 3 2022-06-01" for column 3,
    // which a test can compare.
    void cargarHembras(int col, const QDate& fecha, bool) override { cargas << QStringLiteral("hembras %1 %2").arg(col).arg(fecha.toString(Qt::ISODate)); }
    void cargarAnimales(const QString& tabla, int col, const QDate&) override { cargas << QStringLiteral("%1 %2").arg(tabla).arg(col); }
    void setBloqueada(int col, bool b) override { if (b) m_bloqueadas.insert(col); else m_bloqueadas.remove(col); }
    bool bloqueada(int col) const override { return m_bloqueadas.contains(col); }
    void setColumnaActual(int col) override { m_col = col; }
    int columnaActual() const override { return m_col; }
    int filaActual() const override { return fila; }
    void reenlazar() override { ++reenlazados; }

    // Set-up.
    FilaMemoria& con(int col, const QVariant& v) { setValor(col, v); return *this; }
    void desplegable(int col) { m_desplegables.insert(col); }
    void titulo(int col, const QString& t) { m_titulos[col] = t; }
    void campo(const QString& c, int col) { m_campos[c] = col; }
    void guardada() { m_nueva = false; }

    QStringList cargas;
    int reenlazados = 0;
    int fila = 0;

private:
    QString m_tab;
    std::vector<QVariant> m_valores;
    QStringList m_titulos;
    bool m_nueva;
    QSet<int> m_desplegables;
    QSet<int> m_bloqueadas;
    QMap<QString, int> m_campos;
    QMap<int, std::vector<std::pair<QString, QString>>> m_listas;
    int m_col = 0;
};

// The farm, the clock at 1 June 2022, a 150-day gestation and scripted boxes.
class EntradaPrueba : public fincaprueba::FincaRegistros {
protected:
    void SetUp() override
    {
        FincaRegistros::SetUp();
        Dialogos::instalar(&dialogos);
        parametro(QStringLiteral("DiasGestacion"), QStringLiteral("150"));
        // These are statics shared by the whole process, so a value left by one test would reach
        // the next.
        EstadoEntrada::bCancelar = false;
        EstadoEntrada::iNumeroParto = 1;
        basEntrada::ComboSeleccionado = false;
    }
    void TearDown() override
    {
        // The service is a member of this fixture, so it is uninstalled before the fixture is
        // destroyed.
        Dialogos::instalar(nullptr);
        FincaRegistros::TearDown();
    }
    QStringList mensajes() const { return dialogos.textosMostrados(); }
    void responder(int r) { dialogos.encolarRespuesta(r); }

    Dialogos::ScriptedDialogService dialogos;
    VariablesVentanaEntrada vars;
};

}  // namespace entradaprueba
