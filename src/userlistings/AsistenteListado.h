#pragma once

#include "userlistings/ElementoLista.h"
#include "userlistings/ListadosPersonalizados.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
}

// What the listing design wizard does, without a screen: the working
// listing (number 0 until saved), its filters and fields as the grids show
// them, the order, grouping and sort lists of the later steps, the field
// check, the saving decision and the run that hands the listing to the
// page or the workbook. Every change is written at once through the
// listing's owners.
namespace personalizado {

class CPersonalizado;

class AsistenteListado {
public:
    using Elemento = ElementoLista;
    struct FilaFiltro {
        qint32 idFila = 0;
        qint32 idFiltro = 0;
    };
    struct FilaCampo {
        qint32 idFila = 0;
        qint32 idCampo = 0;
        QString descripcion;
    };
    struct Resultado {
        bool valido = true;
        QString mensaje;
    };

    explicit AsistenteListado(std::shared_ptr<db::Connection> c);

    CListadoPersonalizado& listado() { return m_listado; }

    // The listing dates with `dia` as projection and final date, the
    // initial date at day zero.
    static bool GuardarFechas(const QDate& dia);

    // Panel 0: the saved listings with a name, by name; the chosen one (0:
    // a new design) becomes the working listing.
    QList<Elemento> ListadosGuardados();
    bool SeleccionarListado(qint32 id);
    // Deletes a saved listing with its rows, tombstones first.
    bool EliminarListado(qint32 id);

    // Panels 2 and 3: what the drop-downs offer and the listing's rows.
    QList<Elemento> CatalogoFiltros();  // saved filters by name
    QList<Elemento> CatalogoCampos();   // active catalogue fields by name
    QList<FilaFiltro> Filtros();
    QList<FilaCampo> Campos();          // by position
    QString DescripcionCampo(qint32 idCampo);
    // A row's choice: a new row (idFila 0) is added, an existing one takes
    // the new choice; a choice the listing already has is refused with the
    // grid's message. The row's key, 0 when refused or failed.
    qint32 ElegirFiltro(qint32 idFila, qint32 idFiltro);
    qint32 ElegirCampo(qint32 idFila, qint32 idCampo);

    // Panel 4: positions 1, 2, ... then the fields by position (item data
    // the position).
    QList<Elemento> AlistarOrdenCampos();
    QList<Elemento> OrdenCampos();
    // The field at `orden` moves one place (`direccion` -1 or +1); the new
    // position, nullopt when it would leave the list.
    std::optional<int> MoverOrden(int orden, int direccion);

    // Panels 5 and 6 (item data the catalogue number).
    QList<Elemento> Agrupamientos(bool activos);
    QList<Elemento> Ordenamientos(bool activos);
    // At most three grouping fields: a fourth is refused with the message.
    bool ActivarAgrupamiento(qint32 idCampo);
    bool DesactivarAgrupamiento(qint32 idCampo);
    bool ActivarOrdenamiento(qint32 idCampo);
    bool DesactivarOrdenamiento(qint32 idCampo);
    static QStringList Textos(const QList<Elemento>& l);

    // The field check of panel 6 and of the run.
    Resultado ValidarGridConDatos();

    // Panel 7's decision, taken at the run: saves (a rename included) when
    // the box is ticked and a name given; asks when a name was typed without
    // the box (Yes ticks it). False only after a failed write.
    bool GuardarListado(const QString& nombre, bool& guardar);

    // The run after the check and the save: the table of the listing's
    // animals, kept by each saved filter at the projection date, its totals,
    // and the page (or the workbook already chosen) through listing 35; the
    // rows of an unsaved design are dropped at the end. Progress 25 and 95.
    struct Corrida {
        QDate proyeccion;
        bool excel = false;
        QStringList agrupamientos;
        QStringList ordenamientos;
        std::function<void(int)> avance;
    };
    bool MostrarListado(CPersonalizado& motor, const Corrida& corrida);
    // The run's data without its page: the table of listing `idListado`,
    // kept by each of `filtros` in turn, and its totals. On the farm's own
    // connection it is one transaction. False when the table or the totals
    // table cannot be built; a later step that fails (the filters' drop, a
    // filter, the pass, the totals' fill) has told the handler and the run
    // goes on over the rows it has.
    static bool ConstruirListado(CPersonalizado& motor, qint32 idListado, bool incluirNoPresentes,
                                 const QList<qint32>& filtros, const Corrida& corrida);

    // Cancelling a new design drops its rows numbered 0; a saved listing
    // keeps what was written.
    bool Cancelar();

private:
    QList<Elemento> lista(const QString& condicion, const QString& dato, const QString& orden);

    std::shared_ptr<db::Connection> m_c;
    CListadoPersonalizado m_listado;
};

inline const QString kSinCampos = QStringLiteral("Debe seleccionar al menos un campo, para mostrar el listado");
inline const QString kTresAgrupamientos = QStringLiteral("Ya hay 3 agrupamientos seleccionados. No puede agregar más");
inline const QString kFaltaNombreListado = QStringLiteral("Debe ingresar el nombre del listado para guardarlo");

}  // namespace personalizado
