#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The rules of the dashboard tab of "Parámetros generales": its lists, the
// typed limits and the save of one indicator's chart with its pending bands.
namespace basDashboard {

struct Elemento {
    qint64 id = 0;
    QString texto;
    bool marcado = false;
};

// The 36 dashboard indicators by description; the chart themes by name;
// the colours by name.
std::vector<Elemento> Indicadores();
std::vector<Elemento> Temas();
std::vector<Elemento> Colores();
// The dashboard indicators that have a chart row, ticked when active.
std::vector<Elemento> IndicadoresConfigurados();

// A limit as typed: a number, rounded to a whole one (halves to even), 0
// when left empty; nullopt and the reason when it is not a number.
std::optional<qint64> LeerLimite(const QString& texto, const QString& campo, QString* mensaje);

// What the tab shows for one indicator.
struct Configuracion {
    qint64 idIndicador = 0;
    QString indicador;  // its description, for the messages
    QString limiteInferior;
    QString limiteSuperior;
    QString tema;
    QString sufijo;
    bool mostrarValor = false;
    bool mostrarToolTip = false;
    bool activo = false;
};

// The saved chart of the indicator, or an empty one; `idConfiguracion` 0
// when it has none. Pending bands are deleted: they belonged to the
// indicator shown before.
Configuracion Cargar(qint64 idIndicador, qint64* idConfiguracion);

struct Resultado {
    bool ok = false;
    qint64 idConfiguracion = 0;
    QString mensaje;  // for the farmer; empty with nothing chosen
};
// "Aplicar": the chart saved (its stored value kept) and the pending bands
// given it. A limit that is not a number is refused before anything is written.
Resultado Guardar(const Configuracion& c);

}  // namespace basDashboard
