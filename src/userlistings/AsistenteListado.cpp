#include "userlistings/AsistenteListado.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/LargerCache.h"
#include "core/db/Statement.h"
#include "listings/pipeline/EstadoListado.h"
#include "listings/pipeline/basListados.h"
#include "userlistings/CPersonalizado.h"
#include "userlistings/TransaccionAtrapada.h"

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {
const QString kModulo = u"frmListadoPersonalizadoAsistente"_s;
const QString kUnion =
    u"CampoListadoPersonalizado AS cl INNER JOIN CampoPersonalizado AS c ON cl.IDCampoPersonalizado = c.IDCampoPersonalizado"_s;
}  // namespace

AsistenteListado::AsistenteListado(std::shared_ptr<db::Connection> c) : m_c(c), m_listado(std::move(c)) {}

bool AsistenteListado::GuardarFechas(const QDate& dia)
{
    return basFunciones::GuardarFechasListados(dia, basFunciones::FechaCero(), dia);
}

QList<AsistenteListado::Elemento> AsistenteListado::ListadosGuardados()
{
    QList<Elemento> r;
    AtraparErrores(u"CargarInformesGuardados"_s, kModulo, [&] {
        db::Statement st = m_c->prepare(u"SELECT IDListadoPersonalizado, Nombre FROM ListadoPersonalizado "
                                        "WHERE Nombre <> '' ORDER BY Nombre, IDListadoPersonalizado"_s);
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toString()});
    }, 1);
    return r;
}

bool AsistenteListado::SeleccionarListado(qint32 id)
{
    CListadoPersonalizado nuevo(m_c);
    if (id != 0 && !nuevo.Init(id))
        return false;
    if (id == 0)
        nuevo.Init(0);  // the rows an abandoned design left under number 0
    m_listado = std::move(nuevo);
    return true;
}

bool AsistenteListado::EliminarListado(qint32 id)
{
    if (id == 0)
        return false;
    return CListadoPersonalizado(m_c).EliminarListado(id);
}

// The drop-down lists are laid out after the grid has let go of its rows:
// step 3 of the grid's preparation.
QList<AsistenteListado::Elemento> AsistenteListado::CatalogoFiltros()
{
    QList<Elemento> r;
    AtraparErrores(u"AlistarRejillaFiltros"_s, kModulo, [&] {
        db::Statement st = m_c->prepare(
            u"SELECT IDFiltroPersonalizado, Nombre FROM FiltroPersonalizado ORDER BY Nombre, IDFiltroPersonalizado"_s);
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toString()});
    }, 3);
    return r;
}

QList<AsistenteListado::Elemento> AsistenteListado::CatalogoCampos()
{
    QList<Elemento> r;
    AtraparErrores(u"AlistarRejillaCampos"_s, kModulo, [&] {
        db::Statement st = m_c->prepare(u"SELECT IDCampoPersonalizado, Nombre FROM CampoPersonalizado "
                                        "WHERE Activo <> 0 ORDER BY Nombre, IDCampoPersonalizado"_s);
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toString()});
    }, 3);
    return r;
}

QList<AsistenteListado::FilaFiltro> AsistenteListado::Filtros()
{
    QList<FilaFiltro> r;
    AtraparErrores(u"AlistarRejillaFiltros"_s, kModulo, [&] {
        db::Statement st = m_c->prepare(u"SELECT IDFiltroListadoPersonalizado, IDFiltroPersonalizado "
                                        "FROM FiltroListadoPersonalizado WHERE IDListadoPersonalizado = ? "
                                        "ORDER BY IDFiltroListadoPersonalizado"_s);
        st.bindAll({m_listado.IDListadoPersonalizado});
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toInt()});
    }, 1);
    return r;
}

QList<AsistenteListado::FilaCampo> AsistenteListado::Campos()
{
    QList<FilaCampo> r;
    AtraparErrores(u"AlistarRejillaCampos"_s, kModulo, [&] {
        db::Statement st = m_c->prepare(
            u"SELECT cl.IDCampoListadoPersonalizado, cl.IDCampoPersonalizado, (SELECT c.Descripcion FROM "
            "CampoPersonalizado c WHERE c.IDCampoPersonalizado = cl.IDCampoPersonalizado) "
            "FROM CampoListadoPersonalizado cl WHERE cl.IDListadoPersonalizado = ? "
            "ORDER BY cl.Orden, cl.IDCampoListadoPersonalizado"_s);
        st.bindAll({m_listado.IDListadoPersonalizado});
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toInt(), st.value(2).toString()});
    }, 1);
    return r;
}

QString AsistenteListado::DescripcionCampo(qint32 idCampo)
{
    QString r;
    AtraparErrores(u"grdCampos_AfterColUpdate"_s, kModulo, [&] {
        r = m_c->scalar(u"SELECT Descripcion FROM CampoPersonalizado WHERE IDCampoPersonalizado = ?"_s, {idCampo})
                .toString();
    }, 1);
    return r;
}

qint32 AsistenteListado::ElegirFiltro(qint32 idFila, qint32 idFiltro)
{
    if (idFiltro <= 0)
        return 0;
    if (idFila == 0)
        return m_listado.AgregarFiltro(idFiltro);
    return m_listado.CambiarFiltro(idFila, idFiltro) ? idFila : 0;
}

qint32 AsistenteListado::ElegirCampo(qint32 idFila, qint32 idCampo)
{
    if (idCampo <= 0)
        return 0;
    if (idFila == 0)
        return m_listado.AgregarCampo(idCampo);
    return m_listado.CambiarCampo(idFila, idCampo) ? idFila : 0;
}

QList<AsistenteListado::Elemento> AsistenteListado::lista(const QString& condicion, const QString& dato,
                                                          const QString& orden)
{
    QList<Elemento> r;
    // The lists are the general filler's: a failed read is told under its
    // name, as the shared filler tells it.
    AtraparErrores(u"CargarComboGralDBFinca"_s, u"basFunciones"_s, [&] {
        db::Statement st = m_c->prepare(u"SELECT %1, c.Nombre FROM %2 WHERE %3 cl.IDListadoPersonalizado = ? "
                                        "ORDER BY %4, cl.IDCampoListadoPersonalizado"_s.arg(dato, kUnion, condicion, orden));
        st.bindAll({m_listado.IDListadoPersonalizado});
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toString()});
    });
    return r;
}

QList<AsistenteListado::Elemento> AsistenteListado::AlistarOrdenCampos()
{
    m_listado.AsignarOrdenCampos();
    return OrdenCampos();
}

QList<AsistenteListado::Elemento> AsistenteListado::OrdenCampos()
{
    return lista(QString(), u"cl.Orden"_s, u"cl.Orden"_s);
}

std::optional<int> AsistenteListado::MoverOrden(int orden, int direccion)
{
    const int destino = orden + direccion;
    if (destino <= 0 || destino > int(OrdenCampos().size()))
        return std::nullopt;
    if (!m_listado.MoverOrdenCampos(orden, direccion))
        return std::nullopt;
    return destino;
}

QList<AsistenteListado::Elemento> AsistenteListado::Agrupamientos(bool activos)
{
    return activos ? lista(u"cl.Agrupado IS NOT NULL AND"_s, u"c.IDCampoPersonalizado"_s, u"cl.Agrupado"_s)
                   : lista(u"cl.Agrupado IS NULL AND"_s, u"c.IDCampoPersonalizado"_s, u"c.Nombre"_s);
}

QList<AsistenteListado::Elemento> AsistenteListado::Ordenamientos(bool activos)
{
    const QString sinGrupo = u"(cl.Agrupado IS NULL OR cl.Agrupado = 0) AND "_s;
    return activos ? lista(sinGrupo + u"cl.Ordenado IS NOT NULL AND cl.Ordenado <> 0 AND"_s, u"c.IDCampoPersonalizado"_s,
                           u"cl.Ordenado"_s)
                   : lista(sinGrupo + u"(cl.Ordenado IS NULL OR cl.Ordenado = 0) AND"_s, u"c.IDCampoPersonalizado"_s,
                           u"c.Nombre"_s);
}

bool AsistenteListado::ActivarAgrupamiento(qint32 idCampo)
{
    if (Agrupamientos(true).size() >= 3) {
        Dialogos::MsgBox(kTresAgrupamientos, Dialogos::vbOKOnly);
        return false;
    }
    if (idCampo == 0)
        return false;
    return CCampoListadoPersonalizado(m_c).ActivarAgrupamiento(m_listado.IDListadoPersonalizado, idCampo);
}

bool AsistenteListado::DesactivarAgrupamiento(qint32 idCampo)
{
    return idCampo != 0 &&
           CCampoListadoPersonalizado(m_c).DesactivarAgrupamiento(m_listado.IDListadoPersonalizado, idCampo);
}

bool AsistenteListado::ActivarOrdenamiento(qint32 idCampo)
{
    return idCampo != 0 && CCampoListadoPersonalizado(m_c).ActivarOrdenamiento(m_listado.IDListadoPersonalizado, idCampo);
}

bool AsistenteListado::DesactivarOrdenamiento(qint32 idCampo)
{
    return idCampo != 0 &&
           CCampoListadoPersonalizado(m_c).DesactivarOrdenamiento(m_listado.IDListadoPersonalizado, idCampo);
}

QStringList AsistenteListado::Textos(const QList<Elemento>& l)
{
    QStringList r;
    for (const Elemento& e : l)
        r << e.texto;
    return r;
}

AsistenteListado::Resultado AsistenteListado::ValidarGridConDatos()
{
    Resultado r;
    bool hay = false;
    const ResultadoPaso leido = AtraparErrores(u"ValidarGridConDatos"_s, kModulo, [&] {
        hay = !m_c->scalar(u"SELECT 1 FROM CampoListadoPersonalizado WHERE IDListadoPersonalizado = ? LIMIT 1"_s,
                           {m_listado.IDListadoPersonalizado})
                   .isNull();
    }, 1);
    // Left by the handler, the check tells the failure itself; gone on
    // past it, the grid counts as holding no field.
    if (leido.fin == FinPaso::Salida)
        r = {false, QString::number(leido.numero) + u'-' + leido.descripcion};
    else if (!leido || !hay)
        r = {false, kSinCampos};
    return r;
}

bool AsistenteListado::GuardarListado(const QString& nombre, bool& guardar)
{
    if (nombre.isEmpty() && guardar) {
        Dialogos::MsgBox(kFaltaNombreListado, Dialogos::vbOKOnly);
        return true;
    }
    if (!nombre.isEmpty() && !guardar) {
        const int r = Dialogos::MsgBox(u"Parece que ingresó el nombre del listado, pero no chequeó la opción para "
                                       "guardarlo. ¿Desea guardar el listado actual con el nombre "_s +
                                           nombre + u"?"_s,
                                       Dialogos::vbYesNo | Dialogos::vbInformation);
        if (r == Dialogos::vbYes)
            guardar = true;
    }
    if (nombre.isEmpty() || !guardar)
        return true;
    const QString antes = m_listado.Nombre;
    m_listado.Nombre = nombre;
    // The same name keeps the header; another one (or a new design) takes
    // the rows numbered 0 with it.
    const bool ok = nombre == antes ? m_listado.Guardar() : m_listado.FormalizarTemporal();
    if (!ok)
        m_listado.Nombre = antes;
    return ok;
}

bool AsistenteListado::ConstruirListado(CPersonalizado& motor, qint32 idListado, bool incluirNoPresentes,
                                        const QList<qint32>& filtros, const Corrida& corrida)
{
    // Each stage committing on its own cost more than several stages' work.
    return EnTransaccionDeLaFinca(*motor.conexion(), u"MostrarListado"_s, kModulo, [&] {
        // The build, the pass and the filters read the same animals' pages:
        // decrypted once, they are kept for the whole run.
        std::optional<db::LargerCache> cache;
        if (!AtraparErrores(u"MostrarListado"_s, kModulo, [&] { cache.emplace(*motor.conexion()); }, 1))
            return false;
        // Under saved filters the computed cells of the rows they drop are
        // never shown: the pass waits for the first filter's cut.
        motor.DiferirCalculo(!filtros.isEmpty());
        const bool armada = motor.CrearTablaPersonalizadoFromListado(idListado, incluirNoPresentes);
        motor.DiferirCalculo(false);
        // Each step below tells the handler of its own failure and the run
        // goes on with the next, over this run's rows. A build that failed
        // ends it: its rebuild is one transaction, so the table holds the
        // last run's rows, which would be listed under this listing.
        if (armada) {
            motor.EliminarTablaPersonalizadoFiltradoTmp();
            // Each saved filter narrows what the ones before it kept.
            for (qint32 f : filtros)
                motor.ObtenerSeleccionados(f, corrida.proyeccion);
        }
        // A run that stopped short leaves its rows computed all the same.
        motor.CalcularPendiente();
        motor.Agrupamiento = corrida.agrupamientos;
        motor.Orden = corrida.ordenamientos;
        if (!armada || !motor.GeneraTablaTotales())
            return false;
        motor.LlenarTotales();  // its failure told, the page shows the totals saved
        return true;
    });
}

bool AsistenteListado::MostrarListado(CPersonalizado& motor, const Corrida& corrida)
{
    const auto avance = [&](int v) {
        if (corrida.avance)
            corrida.avance(v);
    };
    const qint32 n = m_listado.IDListadoPersonalizado;
    basListados::EstadoListado& e = basListados::estadoListado();
    e.bExportarExcel = e.bUsarExcel = corrida.excel;
    e.iCodigoListado = 35;
    e.bListadoCancelado = false;
    QList<qint32> filtros;
    // Gone on past, the run keeps the filters read so far.
    const bool ok = AtraparErrores(u"MostrarListado"_s, kModulo, [&] {
        filtros.clear();  // a retry reads them over
        db::Statement st = m_c->prepare(u"SELECT IDFiltroPersonalizado FROM FiltroListadoPersonalizado "
                                        "WHERE IDListadoPersonalizado = ? ORDER BY 1"_s);
        st.bindAll({n});
        while (st.next())
            filtros << st.value(0).toInt();
    }, 1).siguio() && ConstruirListado(motor, n, m_listado.IncluirNoPresentes, filtros, corrida);
    e.gruposExcel = corrida.agrupamientos;
    e.ordenExcel = corrida.ordenamientos;
    avance(25);
    basListados::Salida salida = basListados::Salida::Fallo;
    if (ok) {
        salida = basListados::GenerarListado(35);
        if (salida == basListados::Salida::Ventana && basListados::ventanas())
            basListados::ventanas()->MostrarVentana(e);
    }
    avance(95);
    e.bExportarExcel = e.bUsarExcel = false;
    // Whatever the page did, a design not saved leaves no rows behind.
    m_listado.EliminarTemporales();
    return ok && salida != basListados::Salida::Fallo;
}

bool AsistenteListado::Cancelar()
{
    return m_listado.IDListadoPersonalizado != 0 || m_listado.EliminarTemporales();
}

}  // namespace personalizado
