#pragma once

#include "listings/pipeline/EstadoListado.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace db {
class Connection;
}

namespace basListados::inline personalizados {

// The criteria wizard without a screen (the window frmReportes is thin over
// it). One object per use: created when a caller shows the wizard, it
// recreates Filtro (with the predefined criteria) and opens at its first
// step; it is dropped after Terminar, Cancelar or the close box, each of
// which ends with Descargar (Filtro recreated empty, the store reset).
//
// Listing mode (bGenerandoListado): the criteria step, then the name step;
// Terminar stores the ranges, selects the animals that meet Filtro into
// Incluidos and keeps their rows of Personalizado. Report mode: kind,
// criteria, chapters; Terminar computes the chapters through the report
// engine. Qualitative criteria are written while the user ticks.
class AsistenteReportes {
public:
    enum class Modo { Listado, Reporte };

    // Who selects the animals at a listing finish: Incluidos from Filtro
    // over Personalizado, then Personalizado cut to them. The coded-listing
    // engine serves it until the user-defined selection exists.
    class ISeleccion {
    public:
        virtual ~ISeleccion() = default;
        virtual bool GenerarSeleccionados(const std::shared_ptr<db::Connection>& c) = 0;
        virtual bool FiltrarPersonalizado(const std::shared_ptr<db::Connection>& c) = 0;
    };
    // The report engine: one chapter of one kind; `continuar` false for the
    // first chapter of a finish. False after a failure (reported).
    class IMotorReportes {
    public:
        virtual ~IMotorReportes() = default;
        virtual bool GenerarReporte(int tipo, int capitulo, bool continuar) = 0;
    };
    static void instalarSeleccion(ISeleccion* s);    // null: the coded-listing engine
    static void instalarMotorReportes(IMotorReportes* m);  // null: reports not available

    struct Pestana {
        QString caption;
        QString clave;
    };
    struct Entrada {
        QString texto;
        bool marcada = false;
    };
    enum class Panel { Ninguno, Poblacion, Reproduccion, Produccion, Kardex };
    // Libre: a number too, but its three boxes never empty one another.
    enum class Regla { Numero, Condicion, Libre };
    struct Parametro {
        QString subsistema;
        QString caption;
        QString item;
        Regla regla = Regla::Numero;
    };
    // Box indexes of a parameter: ">", "<", "=".
    enum Caja { kMayor = 0, kMenor = 1, kIgual = 2 };
    enum class Tratamiento { Ninguno, Preventiva, Curativa };

    // The subsystem tabs (six) and the quantitative parameters (twelve).
    static const QList<Pestana>& Subsistemas();
    static const QList<Parametro>& Parametros();
    // What the installed selection cannot judge is shown disabled: the
    // coded-listing engine judges no "Kárdex" tab, no "Días del Último
    // Servicio" and no inversion.
    static bool SubsistemaDisponible(int indice);
    static bool ParametroDisponible(int indice);  // "Días del Último Servicio"
    static bool InversionDisponible();

    // Loading (Form_Load): flags from the run state, Filtro prepared.
    explicit AsistenteReportes(EstadoListado& estado, bool cargarFiltro = false, bool guardarFiltro = false,
                               qint32 idFiltroPersonalizado = -1);
    ~AsistenteReportes();
    AsistenteReportes(const AsistenteReportes&) = delete;
    AsistenteReportes& operator=(const AsistenteReportes&) = delete;

    Modo modo() const;
    int paso() const { return m_paso; }
    bool anteriorHabilitado() const { return m_anterior; }
    bool siguienteHabilitado() const { return m_siguiente; }
    void Siguiente();
    void Anterior();

    // Step 1 and 3 (report mode): kind 0 (none) to 3; chapters 1 to 3.
    int tipo = 0;
    std::array<bool, 3> capitulos{true, true, true};

    // Step 2: subsystem and qualitative tabs, the value list.
    int subsistemaActual() const { return m_subsistema; }
    void ElegirSubsistema(int indice);            // tabSubSistema_Click
    const QList<Pestana>& Cualitativos() const { return m_cualitativos; }
    int cualitativoActual() const { return m_cualitativo; }
    void AgregaTabs(const QString& subsistema);
    void ElegirCualitativo(int indice);           // tabCualitativos_Click
    const QList<Entrada>& Lista() const { return m_lista; }
    void Marcar(int indice, bool marcada);        // lstIncluir_Click
    void DobleClic(int indice);                   // lstIncluir_DblClick
    Panel panel() const { return m_panel; }

    // Range boxes.
    QString caja(int parametro, int indice) const { return m_cajas[parametro][indice]; }
    void setCaja(int parametro, int indice, const QString& texto) { m_cajas[parametro][indice] = texto; }
    static bool Aceptable(int parametro, const QString& texto);
    // Leave check: false when the text is refused (the focus goes back);
    // an accepted "=" empties the range and a range the "=".
    bool SalirCaja(int parametro, int indice);
    Tratamiento tratamiento = Tratamiento::Ninguno;
    void SeleccionadosCuantitativos();
    bool GuardarCriteriosCuantitativos();

    // Name step and the inversion box.
    bool guardarNombre = false;
    QString nombre;
    bool invertir() const { return m_estado.bInvertirSeleccion; }
    void InvertirSeleccion();

    enum class Fin {
        Sigue,      // refused (message shown): the wizard stays
        Terminado,  // finished and unloaded
    };
    // Terminar; `abrirReporte` tells the window to show "Reportes".
    Fin Terminar(bool* abrirReporte = nullptr);
    void Cancelar();
    // Close box: the unloading alone; the caller goes on as it would after
    // a finished wizard.
    void Cerrar() { Descargar(); }
    bool descargado() const { return m_descargado; }

private:
    void SeleccionadosLista();
    void Descargar();
    QStringList LeerValores(const QString& clave, bool* ok, bool* dejar);

    EstadoListado& m_estado;
    int m_paso = 2;
    bool m_anterior = false;
    bool m_siguiente = true;
    bool m_descargado = false;
    int m_subsistema = -1;
    QList<Pestana> m_cualitativos;
    int m_cualitativo = -1;
    QList<Entrada> m_lista;
    bool m_listaCargada = false;
    Panel m_panel = Panel::Poblacion;
    std::array<std::array<QString, 3>, 12> m_cajas;
};

// The family list: each distinct non-empty family of the animals, as
// Descripcion.
QString ObtenerConsultaFamilia();

}  // namespace basListados::personalizados
