#pragma once

#include <QString>

#include <array>

// The seven automatic-analysis parameters (ParamAnalisisAutomatico, ids 1 to
// 7), held in one shared object: read when it is made, given out as the
// texts read, stored back one at a time after a numeric check. Callers name a
// parameter by its code, 0 to 6 (id - 1).
class CParamAnalisisAutomatico {
public:
    enum Codigo : int {
        kMateriaSecaCarnePorcentaje = 0,
        kMateriaSecaLechePorcentaje = 1,
        kEdadMercado = 2,
        kCapacidadCarga = 3,
        kAreaParaVacas = 4,
        kPesoAdultoPromedio = 5,
        kPesoEdadApta = 6,
    };

    // The open farm's object, read at its first use; dropped when another
    // farm is opened.
    static CParamAnalisisAutomatico& Instancia();
    static void NullInstancia();

    QString MateriaSecaCarnePorcentaje() const { return m_valores[0]; }
    QString MateriaSecaLechePorcentaje() const { return m_valores[1]; }
    QString EdadMercado() const { return m_valores[2]; }
    QString CapacidadCarga() const { return m_valores[3]; }
    QString AreaParaVacas() const { return m_valores[4]; }
    QString PesoAdultoPromedio() const { return m_valores[5]; }
    QString PesoEdadApta() const { return m_valores[6]; }
    QString Valor(int codigo) const;
    QString Error() const { return m_error; }

    // The parameter's Nombre ("" when it has no row).
    QString ObtenerNombreParametro(int codigo) const;
    // Sets the value in this object only; codes outside 0..6 change nothing.
    void AsignarParametro(int codigo, const QString& valor);
    // A number is stored (Valor and Modificado) and kept; anything else is
    // refused with Error: El valor para el parámetro "<Nombre>" debe ser
    // numérico. A failed write goes to the handler and answers false.
    bool GuardarParametro(int codigo, const QString& valor);

    CParamAnalisisAutomatico();

private:
    std::array<QString, 7> m_valores;
    QString m_error;
};
