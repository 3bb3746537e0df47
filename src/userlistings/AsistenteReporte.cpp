/*
 * Carries out what the report wizards ask for against the farm database: listing saved reports,
 * storing the header and its lines, checking them, running the report and cleaning up. All steps
 * share m_cabecera. Seleccionar or GuardarCabecera decides which report it stands for, the line
 * methods write under its number, and MostrarReporte computes from the rows stored under that
 * number. The header must therefore be stored before any line is written, and both before the run.
 * EliminarTemporales comes last, because it removes rows the run reads. The kind of wizard, fixed
 * at construction, picks the queries, the fields saved and the calculation.
 */
#include "userlistings/AsistenteReporte.h"

#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "reports/basInformes.h"
#include "userlistings/CCampoPersonalizado.h"
#include "userlistings/CPersonalizado.h"
#include "userlistings/InformesPersonalizados.h"

using namespace Qt::StringLiterals;

namespace personalizado {

namespace {

// The letter is both written to each header by GuardarCabecera and used by InformesGuardados to
// filter, so each wizard lists its own reports. Changing a letter would hide the reports already
// stored with it.
QString tipo(AsistenteReporte::Clase c) { return c == AsistenteReporte::Clase::PorTiempo ? u"T"_s : u"C"_s; }

QString modulo(AsistenteReporte::Clase c)
{
    return c == AsistenteReporte::Clase::PorTiempo ? u"frmPersonalizadoAsistente"_s
                                                   : u"frmPersonalizadoAsistenteCategoria"_s;
}

}  // namespace

// The pointer is copied into m_c before the last initializer moves it away. This relies on m_c
// being declared ahead of m_cabecera in the class, since members are initialized in declaration
// order.
AsistenteReporte::AsistenteReporte(std::shared_ptr<db::Connection> c, Clase clase)
    : m_c(c), m_clase(clase), m_cabecera(std::move(c))
{
}

QList<AsistenteReporte::Elemento> AsistenteReporte::InformesGuardados()
{
    // The list is declared outside the lambda, so rows appended before an error that
    // AtraparErrores handles are still returned.
    QList<Elemento> r;
    // The saved reports and the categories are the general list fillers':
    // a failed read is told under the filler's name.
    AtraparErrores(u"CargarListViewGral"_s, u"basFunciones"_s, [&] {
        // The comparison with '' also drops reports whose name is NULL, because SQL does not count
        // an unknown result as true. The number as second sort key keeps reports of equal name in
        // a steady order.
        db::Statement st = m_c->prepare(u"SELECT IDPersonalizadoDatos, Nombre FROM PersonalizadoDatos "
                                        "WHERE Nombre <> '' AND Tipo = ? ORDER BY Nombre, IDPersonalizadoDatos"_s);
        st.bindAll({tipo(m_clase)});
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toString()});
    });
    return r;
}

bool AsistenteReporte::Seleccionar(qint32 id)
{
    // Choosing no report puts a fresh header in place. Otherwise the number of a report picked
    // earlier would remain and the next save would write over it.
    if (id == 0) {
        m_cabecera = CPersonalizadoDatos(m_c);
        return true;
    }
    // The header itself loads it: a report gone meanwhile leaves its number
    // and the rest as the header had it.
    return m_cabecera.Init(id);
}

bool AsistenteReporte::EliminarInforme(qint32 id)
{
    // The deletion goes through a header object of its own, so the one being edited is left alone
    // unless it turns out to be the same report.
    if (id == 0 || !CPersonalizadoDatos(m_c).EliminarReporte(id))
        return false;
    // The deleted report was the one being edited: a fresh header keeps later saves and lines from
    // using a number that no longer exists.
    if (m_cabecera.IDPersonalizadoDatos == id)
        m_cabecera = CPersonalizadoDatos(m_c);
    return true;
}

QList<AsistenteReporte::Elemento> AsistenteReporte::VariablesCategoricas()
{
    QList<Elemento> r;
    AtraparErrores(u"CargarComboGralDBFinca"_s, u"basFunciones"_s, [&] {
        db::Statement st = m_c->prepare(u"SELECT DISTINCT IDCampoPersonalizado, Nombre FROM CampoPersonalizado "
                                        "WHERE Tipo = 'C' AND Activo <> 0 ORDER BY Nombre, IDCampoPersonalizado"_s);
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toString()});
    });
    return r;
}

bool AsistenteReporte::GuardarCabecera(const Parametros& p, bool temporal)
{
    CPersonalizadoDatos& h = m_cabecera;
    // This has to be read before the assignments below replace the name. When a report saved as
    // "Peso" is reopened and the parameter step saves with temporal = true, the flag is true and
    // Temporal ends up false. A new design has number 0, so its Temporal becomes true.
    const bool guardadoConNombre = h.IDPersonalizadoDatos != 0 && !h.Temporal && !h.Nombre.isEmpty();
    h.Fecha = p.fecha;
    h.Nombre = p.nombre;
    // Only the fields of this kind are copied from the screens; those of the other kind keep the
    // value the header already had.
    if (m_clase == Clase::PorTiempo) {
        h.Periodicidad = p.periodicidad;
        h.Periodos = p.periodos;
        h.TipoPeriodo = p.tipoPeriodo;
    } else {
        h.IDCampoCategorico = p.campoCategorico;
    }
    // A report saved under a name is not a working copy the clean-up may take.
    h.Temporal = temporal && !guardadoConNombre;
    h.Tipo = tipo(m_clase);
    return h.Guardar();
}

// The three drop-downs of the line grid are the grid list filler's.
QList<AsistenteReporte::Elemento> AsistenteReporte::CatalogoFiltros()
{
    QList<Elemento> r;
    AtraparErrores(u"CargarComboColumnaGrilla"_s, u"basFunciones"_s, [&] {
        db::Statement st = m_c->prepare(
            u"SELECT IDFiltroPersonalizado, Nombre FROM FiltroPersonalizado ORDER BY Nombre, IDFiltroPersonalizado"_s);
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toString()});
    });
    return r;
}

QList<AsistenteReporte::Elemento> AsistenteReporte::CatalogoCampos()
{
    QList<Elemento> r;
    AtraparErrores(u"CargarComboColumnaGrilla"_s, u"basFunciones"_s, [&] {
        // Over time the active fields are offered, categorical ones included, which is why
        // GuardarLinea has to fix their operation. By category the categorical fields are left
        // out.
        db::Statement st = m_c->prepare(
            u"SELECT IDCampoPersonalizado, Nombre FROM CampoPersonalizado WHERE %1 ORDER BY Nombre, IDCampoPersonalizado"_s
                .arg(m_clase == Clase::PorTiempo ? u"Activo = -1"_s : u"Tipo <> 'C'"_s));
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toString()});
    });
    return r;
}

QList<AsistenteReporte::Elemento> AsistenteReporte::Operaciones()
{
    QList<Elemento> r;
    AtraparErrores(u"CargarComboColumnaGrilla"_s, u"basFunciones"_s, [&] {
        db::Statement st =
            m_c->prepare(u"SELECT IDTotalesOperaciones, Operacion FROM TotalesOperaciones "
                         "ORDER BY Operacion, IDTotalesOperaciones"_s);
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toString()});
    });
    return r;
}

QList<AsistenteReporte::Linea> AsistenteReporte::Lineas()
{
    QList<Linea> r;
    AtraparErrores(u"AlistarRejillaFiltros"_s, modulo(m_clase), [&] {
        // By category each line joins its catalogue field: a field the
        // catalogue lacks leaves its line out, as a categorical one does.
        const QString sinCategoricos = m_clase == Clase::PorCategoria
                                           ? u" AND EXISTS (SELECT 1 FROM CampoPersonalizado b WHERE "
                                             "b.IDCampoPersonalizado = a.IDCampoPersonalizado AND b.Tipo <> 'C')"_s
                                           : QString();
        // A filter, field or operation stored as NULL reads as 0, the value the grid takes for
        // "not chosen". The optional condition starts with its own space, because it is put
        // straight after the bound parameter.
        db::Statement st = m_c->prepare(u"SELECT a.IDPersonalizadoDetalle, IFNULL(a.IDFiltroPersonalizado, 0), "
                                        "IFNULL(a.IDCampoPersonalizado, 0), IFNULL(a.IDTotalesOperaciones, 0) "
                                        "FROM PersonalizadoDetalle a WHERE a.IDPersonalizadoDatos = ?%1 "
                                        "ORDER BY a.IDPersonalizadoDetalle"_s.arg(sinCategoricos));
        st.bindAll({m_cabecera.IDPersonalizadoDatos});
        // The column order of the query must stay that of Linea's members (id, filtro, campo,
        // operacion), since the row is built by position.
        while (st.next())
            r.append({st.value(0).toInt(), st.value(1).toInt(), st.value(2).toInt(), st.value(3).toInt()});
    }, 1);
    return r;
}

bool AsistenteReporte::EsCategorico(qint32 campo)
{
    // A field the catalogue does not have counts as not categorical, so its operation stays free.
    CCampoPersonalizado entrada(m_c);
    return entrada.Init(campo) && entrada.EsCategorico();
}

qint32 AsistenteReporte::GuardarLinea(Linea l)
{
    // The operation is forced before the completeness check, so a categorical field with no
    // operation chosen still passes. For example, filter 4, categorical field 9 and operation 0 is
    // stored with operation 1.
    if (l.campo != 0 && EsCategorico(l.campo))
        l.operacion = 1;
    // An incomplete line is not written, whether new or stored, and neither is a line whose header
    // has no number yet.
    if (l.filtro == 0 || l.campo == 0 || l.operacion == 0 || m_cabecera.IDPersonalizadoDatos == 0)
        return 0;
    if (l.id == 0)
        return m_cabecera.AgregarLinea(l.filtro, l.campo, l.operacion);
    return m_cabecera.CambiarLinea(l.id, l.filtro, l.campo, l.operacion) ? l.id : 0;
}

bool AsistenteReporte::QuitarLinea(qint32 id)
{
    return id != 0 && m_cabecera.QuitarLinea(id);
}

QString AsistenteReporte::ValidarGridConDatos()
{
    // The check reads the stored lines, so a row still incomplete in the grid does not count. The
    // line break at the end lets the caller join several texts into one message.
    return Lineas().isEmpty() ? kSinLineas + u"\n"_s : QString();
}

QString AsistenteReporte::ValidarCampoCategorico(qint32 campo)
{
    return campo == 0 ? kSinCategoria + u"\n"_s : QString();
}

QString AsistenteReporte::ValidarParametros(const Parametros& p)
{
    return ValidarPeriodos(p.periodos, p.periodicidad);
}

bool AsistenteReporte::GuardarListado(const Parametros& p, bool& guardar)
{
    // With the box ticked and no name there is nothing to save under, so the call refuses. A name
    // without the box raises the question below, and Yes sets `guardar`, which the caller shows in
    // its box.
    if (p.nombre.isEmpty() && guardar) {
        Dialogos::MsgBox(kFaltaNombreInforme, Dialogos::vbOKOnly);
        return false;
    }
    if (!p.nombre.isEmpty() && !guardar) {
        const int r = Dialogos::MsgBox(u"Parece que ingresó el nombre del informe, pero no chequeó la opción para "
                                       "guardarlo. ¿Desea guardar el informe actual con el nombre "_s +
                                           p.nombre + u"?"_s,
                                       Dialogos::vbYesNo | Dialogos::vbInformation);
        if (r == Dialogos::vbYes)
            guardar = true;
    }
    // Choosing not to save is a success too: the caller gets true and the header stays as it was.
    if (p.nombre.isEmpty() || !guardar)
        return true;
    // The header keeps its number: a new name renames it, lines and all.
    m_cabecera.Temporal = false;
    return GuardarCabecera(p, false);
}

bool AsistenteReporte::MostrarReporte(CPersonalizado& motor, const Parametros& p, const std::function<void(int)>& avance)
{
    const qint32 id = m_cabecera.IDPersonalizadoDatos;
    if (m_clase == Clase::PorCategoria) {
        QStringList categorias;
        // The calculation fills `categorias`, whose count becomes the report's number of periods:
        // four categories give NumeroPeriodos 4. The count is set on the header in memory and is
        // not saved here.
        if (!CalcularInformePorCategoria(motor, id, &categorias, avance))
            return false;
        // The page heads its dates with the report's own, not the last report's.
        m_cabecera.Periodos = int(categorias.size());
        // These shared parameters must be set before GenerarReporte, or the page would be made
        // with those of an earlier report.
        ParametrosInforme& e = ParametrosInforme::actual();
        e.NumeroPeriodos = m_cabecera.Periodos;
        e.Periodicidad = m_cabecera.Periodicidad;
        e.FechaFinalInforme = m_cabecera.Fecha.isValid() ? m_cabecera.Fecha : p.fecha;
        if (!basInformes::GenerarReporte(10, 2))
            return false;
        if (avance)
            avance(100);
        return true;
    }
    // Both arrays follow the order of Parametros::tipoPeriodo and have to change together. A value
    // of 2 gives Unidad::Meses and the code "m"; an index of -1, from a drop-down with no choice,
    // is held at 0.
    static const Unidad kUnidades[] = {Unidad::Dias, Unidad::Semanas, Unidad::Meses, Unidad::Anios};
    static const char* const kCodigos[] = {"d", "ww", "m", "yyyy"};
    const int u = std::clamp(p.tipoPeriodo, 0, 3);
    if (!CalcularInformePorTiempo(motor, id, p.fecha, kUnidades[u], avance))
        return false;
    ParametrosInforme& e = ParametrosInforme::actual();
    e.FechaFinalInforme = p.fecha;
    // The count and the periodicity come from the header and not from `p`, so GuardarCabecera must
    // have copied them before the run.
    e.NumeroPeriodos = m_cabecera.Periodos;
    e.Periodicidad = m_cabecera.Periodicidad;
    e.UnidadPeriodo = QString::fromLatin1(kCodigos[u]);
    return basInformes::GenerarReporte(10, 1);
}

bool AsistenteReporte::EliminarTemporales()
{
    // Over time the lines of the first report without a name go, and every
    // header stays (the wizard stays open on this one).
    if (m_clase != Clase::PorCategoria)
        return m_cabecera.EliminarDetalleTemporal();
    // By category every working copy goes, this run's and any an earlier run
    // left.
    const qint32 id = m_cabecera.IDPersonalizadoDatos;
    // Number and mark are taken before the clean-up, so the decision below rests on the header as
    // it was before the rows went.
    const bool copia = m_cabecera.Temporal;
    if (!m_cabecera.EliminarCategoricosTemporales())
        return false;
    // The header was itself a working copy and its row is gone. Without a number it no longer
    // points at a deleted report, and GuardarLinea refuses lines until it is stored again.
    if (id != 0 && copia)
        m_cabecera.IDPersonalizadoDatos = 0;
    return true;
}

}  // namespace personalizado
