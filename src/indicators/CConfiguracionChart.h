#pragma once

#include <QString>

#include <vector>

namespace db {
class Connection;
}

// One dashboard chart's settings and the indicator's latest value: a row of
// ConfiguracionChart, one per indicator. The switches hold 1 or 0 as written
// (the multi-farm service reads them); any non-zero reads as on.
class CConfiguracionChart {
public:
    qint64 IDConfiguracionChart = 0;  // 0: the indicator has no row
    qint64 IDListaIndicadorMultifinca = 0;
    qint64 LimiteInferior = 0;
    qint64 LimiteSuperior = 0;
    bool MostrarValor = false;
    QString SufijoNumero;
    QString Tema;
    bool MostrarToolTip = false;
    double Valor = 0;
    bool Activo = false;
    QString Modificado;
    QString Creado;
    QString GuidConfiguracionChart;

    // Load the row by key, by indicator number or by the indicator's code;
    // false (the object unchanged) when there is none or the read failed.
    bool Init(qint64 id);
    bool ObtenerByIdIndicador(qint64 idIndicador);
    bool ObtenerBySiglaIndicador(const QString& sigla);

    // The indicator's row updated, or inserted when it has none (the key
    // from the insert). `conValor` false keeps the stored value: the
    // settings tab does not know it. False after a failure, nothing written.
    bool Guardar(bool conValor = true);
    // The same on the caller's connection, a failure thrown (db::Error) to
    // the caller's trap.
    void Escribir(db::Connection& c, bool conValor = true);

    // Exactly the listed indicators active, every row stamped, in one
    // transaction; indicators without a row are not created.
    static bool ActivarIndicadores(const std::vector<qint64>& idsIndicador);

private:
    bool cargar(const QString& procedimiento, const QString& donde, const QVariantList& params);
};
