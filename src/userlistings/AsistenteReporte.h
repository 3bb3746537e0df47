#pragma once

#include "userlistings/ElementoLista.h"
#include "userlistings/ReportesPersonalizados.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace db {
class Connection;
}

// What the two report wizards do, without a screen: the saved reports of
// their kind, the header being edited (its working copy stored when the
// parameters are left), its lines as the line grid shows and writes them,
// the checks, the saving decision, the run that writes the report page, and
// the clean-up of the window's own unnamed working copy.
namespace personalizado {

class CPersonalizado;

class AsistenteReporte {
public:
    enum class Clase { PorTiempo, PorCategoria };
    using Elemento = ElementoLista;
    struct Linea {
        qint32 id = 0;  // 0: the grid's new line
        qint32 filtro = 0, campo = 0, operacion = 0;
    };
    // What the screens hold for the header.
    struct Parametros {
        QDate fecha;
        QString nombre;
        int periodos = 12;
        int periodicidad = 1;
        int tipoPeriodo = 2;  // 0 days, 1 weeks, 2 months, 3 years
        qint32 campoCategorico = 0;
    };

    AsistenteReporte(std::shared_ptr<db::Connection> c, Clase clase);

    Clase clase() const { return m_clase; }
    CPersonalizadoDatos& cabecera() { return m_cabecera; }

    // Step 0: the named reports of this kind by name; the chosen one (0: a
    // new report) becomes the header.
    QList<Elemento> InformesGuardados();
    bool Seleccionar(qint32 id);
    bool EliminarInforme(qint32 id);
    // The categorical fields of the catalogue, by name.
    QList<Elemento> VariablesCategoricas();

    // The header from the screens: inserted the first time, then updated.
    // A header saved under a name stays saved (not a working copy).
    bool GuardarCabecera(const Parametros& p, bool temporal);

    // The line grid: what its drop-downs offer, the lines (by category
    // those of non-categorical fields), and one line written. A new line is
    // stored once its filter, field and operation are chosen; a line given
    // twice is refused with the grid's message. The line's key, 0 when
    // nothing was written.
    QList<Elemento> CatalogoFiltros();
    QList<Elemento> CatalogoCampos();
    QList<Elemento> Operaciones();
    QList<Linea> Lineas();
    qint32 GuardarLinea(Linea l);
    bool QuitarLinea(qint32 id);
    // A categorical field counts (operation 1, fixed).
    bool EsCategorico(qint32 campo);

    // The checks' texts, each ending in a line break; empty when they pass.
    QString ValidarGridConDatos();
    static QString ValidarCampoCategorico(qint32 campo);
    // Periods 1 to 12, periodicity at least 1 (over time).
    static QString ValidarParametros(const Parametros& p);

    // The saving decision; false when it refused (an empty name with the
    // box ticked: the wizard holds its next move).
    bool GuardarListado(const Parametros& p, bool& guardar);

    // The report's values and its page (Reporte.htm); false after a failure
    // (already reported).
    bool MostrarReporte(CPersonalizado& motor, const Parametros& p, const std::function<void(int)>& avance = {});

    // After the page: the window's working copy goes with its lines
    // (tombstones first): over time when it has no name, by category when it
    // was not saved under one; a saved report stays.
    bool EliminarTemporales();

private:
    std::shared_ptr<db::Connection> m_c;
    Clase m_clase;
    CPersonalizadoDatos m_cabecera;
};

inline const QString kSinLineas = QStringLiteral("Debe seleccionar al menos un filtro, para mostrar el reporte");
inline const QString kSinCategoria = QStringLiteral("Debe seleccionar una variable categórica, para generar el informe");
inline const QString kFaltaNombreInforme = QStringLiteral("Debe ingresar el nombre del informe para guardarlo");

}  // namespace personalizado
