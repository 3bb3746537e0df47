/*
 * Keeps the criteria of listings and reports in the work table Filtro, next to process-wide state
 * that holds the predefined criteria, the open flag and the wizard's mode. A wizard's load goes
 * through ConfigurarFiltroInforme: the table is recreated, a saved filter is loaded if asked, the
 * set is marked open and the predefined criteria are written. Routines without a connection
 * argument take the farm's connection and trap errors, while most of those given one let db::Error
 * reach the caller. Recreating the table closes the set, so opening has to come after it.
 */
#include "utilities/basReportes.h"

#include "core/AtraparErrores.h"
#include "core/basFunciones.h"
#include "core/ControlErrores.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

using namespace Qt::StringLiterals;

namespace basReportes {

QDate FechaInicialFiltro;
QDate FechaFinalFiltro;

namespace {

const QString kModulo = u"basReportes"_s;
constexpr int kLargoValor = 255;
// What the table answers a text longer than its column.
constexpr long kCampoPequeno = 3163;

// One instance serves the whole program. An idFiltro of -1 stands for no saved filter, and cargar
// and guardar are requests that are each used up by a single run.
struct Estado {
    QList<CriterioFiltro> predefinidos;
    bool abierto = false;
    bool cargar = false;
    bool guardar = false;
    qint32 idFiltro = -1;
    ManejoFiltroGuardado cargador;
    ManejoFiltroGuardado guardador;
};

Estado& estado()
{
    static Estado e;
    return e;
}

std::shared_ptr<db::Connection> conexion()
{
    // Without a farm connection this throws, so callers need a trap around it and never receive
    // null.
    auto c = basFunciones::ConexionFinca();
    if (!c)
        throw db::makeError(db::err::kInvalidObject);
    return c;
}

void crearFiltro(db::Connection& c)
{
    c.execute(u"CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT (255), Item TEXT (255), Tipo INTEGER, "
              u"Valor TEXT (255))"_s);
}

}  // namespace

bool BorrarFiltro(db::Connection& c) { return BorrarFiltro(c, u"BorrarFiltro"_s, kModulo, 0); }

bool BorrarFiltro(db::Connection& c, const QString& procedimiento, const QString& modulo, int paso)
{
    return bool(RehacerFiltro(c, procedimiento, modulo, paso));
}

ResultadoPaso RehacerFiltro(db::Connection& c, const QString& procedimiento, const QString& modulo, int paso)
{
    return AtraparErrores(procedimiento, modulo, [&] {
        // The set on the old table goes with it.
        CerrarFiltro();
        // Drop and create are committed together, once both have run. The connection must be owned
        // by a shared_ptr, or shared_from_this throws.
        db::Transaction t(c.shared_from_this());
        c.execute(u"DROP TABLE IF EXISTS Filtro"_s);
        crearFiltro(c);
        t.commit();
    }, paso);
}

bool LimpiarFiltros()
{
    // The list is emptied first, so it is gone even if the table cannot be recreated.
    estado().predefinidos.clear();
    // Without a farm there is no table to empty.
    if (!ControlErrores::hayFincaAbierta()) {
        CerrarFiltro();
        return true;
    }
    // BorrarFiltro traps its own failure and returns false, so the outer trap ends normally even
    // then. The result therefore travels in ok; the outer trap is there for a missing connection.
    bool ok = false;
    AtraparErrores(u"LimpiarFiltros"_s, kModulo, [&] { ok = BorrarFiltro(*conexion()); });
    return ok;
}

void AgregarFiltro(const CriterioFiltro& criterio) { estado().predefinidos.append(criterio); }

const QList<CriterioFiltro>& FiltrosPredefinidos() { return estado().predefinidos; }

bool AbrirFiltro()
{
    return AtraparErrores(u"AbrirFiltro"_s, kModulo, [&] {
        crearFiltro(*conexion());
        estado().abierto = true;
    });
}

void CerrarFiltro() { estado().abierto = false; }

bool FiltroAbierto() { return estado().abierto; }

bool CrearFiltrosPredefinidos()
{
    const QList<CriterioFiltro> lista = estado().predefinidos;
    if (lista.isEmpty())
        return true;
    // The call stands before "&& ok" so that one failed criterion does not keep the later ones
    // from being written.
    bool ok = true;
    for (const CriterioFiltro& f : lista)
        ok = AgregarCriterio(f.Subsistema, f.Item, f.Valor.toString(), quint8(f.Tipo)) && ok;
    // The period writer tells its own failure; it is not told twice.
    return basFunciones::GuardarFechasListados(FechaFinalFiltro, FechaInicialFiltro, FechaFinalFiltro) && ok;
}

bool ConfigurarFiltroInforme(bool cargarFiltro, bool guardarFiltro, qint32 idFiltroPersonalizado)
{
    Estado& e = estado();
    e.cargar = cargarFiltro;
    e.guardar = guardarFiltro;
    e.idFiltro = idFiltroPersonalizado;
    // Each step runs even if the one before failed, and the results are joined only at the end.
    // IniciarFiltro must precede AbrirFiltro because recreating the table clears the open flag,
    // and it must precede the predefined criteria because it would delete them.
    const bool iniciado = IniciarFiltro();
    const bool abierto = AbrirFiltro();
    const bool predefinidos = CrearFiltrosPredefinidos();
    return iniciado && abierto && predefinidos;
}

bool AgregarCriterio(const QString& subsistema, const QString& item, const QString& valor, int tipo, const QString& modulo)
{
    return AtraparErrores(u"AgregarCriterio"_s, modulo.isEmpty() ? kModulo : modulo, [&] {
        auto c = conexion();
        // A set never opened in this run, or left on a table since recreated.
        if (!estado().abierto || !c->hasTable(u"Filtro"_s))
            estado().abierto = true;
        AgregarCriterio(*c, subsistema, item, valor, tipo);
    });
}

void AgregarCriterio(db::Connection& c, const QString& subsistema, const QString& item, const QString& valor, int tipo)
{
    // SQLite does not enforce the length in TEXT (255), so it is checked here: 255 characters
    // pass, 256 throw before anything is written.
    for (const QString* t : {&subsistema, &item, &valor})
        if (t->size() > kLargoValor)
            throw db::makeError(kCampoPequeno);
    crearFiltro(c);
    // The type is narrowed to 0 to 255, so -1 becomes 255. The deleting routines narrow it the
    // same way, otherwise they would not find the rows written here.
    const QVariantList p{subsistema, item, quint8(tipo), valor};
    const qint64 iguales = c.scalar(u"SELECT COUNT(*) FROM Filtro WHERE Subsistema = ? AND Item = ? "
                                    u"AND Tipo = ? AND Valor = ?"_s,
                                    p)
                               .toLongLong();
    if (iguales == 0)
        c.execute(u"INSERT INTO Filtro (Subsistema, Item, Tipo, Valor) VALUES (?, ?, ?, ?)"_s, p);
}

bool EliminarCriterio(const QString& subsistema, const QString& item, int tipo)
{
    return AtraparErrores(u"EliminarCriterio"_s, kModulo,
                          [&] { EliminarCriterio(*conexion(), subsistema, item, tipo); });
}

void EliminarCriterio(db::Connection& c, const QString& subsistema, const QString& item, int tipo)
{
    if (!c.hasTable(u"Filtro"_s))
        return;
    c.execute(u"DELETE FROM Filtro WHERE Subsistema = ? AND Item = ? AND Tipo = ?"_s, {subsistema, item, quint8(tipo)});
}

void EliminarCriteriosDeTipo(db::Connection& c, int tipo)
{
    if (c.hasTable(u"Filtro"_s))
        c.execute(u"DELETE FROM Filtro WHERE Tipo = ?"_s, {quint8(tipo)});
}

QStringList ValoresCuantitativos(const QString& igual, const QString& mayor, const QString& menor)
{
    // Filled means not blanks alone, as the runtime's Trim: a tab is a text.
    if (!basFunciones::Trim(igual).isEmpty())
        return {u'=' + igual};
    // Either bound may stand alone, and three blank boxes give an empty list. The blanks of a
    // filled box stay: " 1" in "mayor" gives "> 1".
    QStringList r;
    if (!basFunciones::Trim(mayor).isEmpty())
        r << u'>' + mayor;
    if (!basFunciones::Trim(menor).isEmpty())
        r << u'<' + menor;
    return r;
}

bool QuitarCriterio(const QString& subsistema, const QString& item, const QString& valor, int tipo, const QString& modulo)
{
    return AtraparErrores(u"QuitarCriterio"_s, modulo.isEmpty() ? kModulo : modulo,
                          [&] { QuitarCriterio(*conexion(), subsistema, item, valor, tipo, Iguales::Primera); });
}

void QuitarCriterio(db::Connection& c, const QString& subsistema, const QString& item, const QString& valor, int tipo,
                    Iguales cuales)
{
    if (!c.hasTable(u"Filtro"_s))
        return;
    const QVariantList p{subsistema, item, quint8(tipo), valor};
    // Equal rows can exist, since a saved filter is copied in without the duplicate check of
    // AgregarCriterio. In the single-row case the lowest rowid goes; with no match the subquery is
    // NULL and nothing is deleted.
    if (cuales == Iguales::Todas)
        c.execute(u"DELETE FROM Filtro WHERE Subsistema = ? AND Item = ? AND Tipo = ? AND Valor = ?"_s, p);
    else
        c.execute(u"DELETE FROM Filtro WHERE rowid = (SELECT rowid FROM Filtro WHERE Subsistema = ? AND Item = ? "
                  u"AND Tipo = ? AND Valor = ? ORDER BY rowid LIMIT 1)"_s,
                  p);
}

void CargarFiltroGuardado(db::Connection& c, qint32 idFiltroPersonalizado)
{
    // Two statements without a transaction of their own: unless the caller opens one, a failure in
    // the second leaves the table empty.
    VaciarFiltro(c);
    AnadirFiltroGuardado(c, idFiltroPersonalizado);
}

void VaciarFiltro(db::Connection& c)
{
    crearFiltro(c);
    c.execute(u"DELETE FROM Filtro"_s);
}

void AnadirFiltroGuardado(db::Connection& c, qint32 idFiltroPersonalizado)
{
    crearFiltro(c);
    // The ORDER BY makes the new rows take their rowids in the saved order, which later decides
    // which of several equal rows counts as the first.
    c.execute(u"INSERT INTO Filtro (Subsistema, Item, Tipo, Valor) SELECT Subsistema, Item, Tipo, Valor "
              u"FROM FiltroPersonalizadoDetalle WHERE IDFiltroPersonalizado = ? ORDER BY IDFiltroPersonalizadoDetalle"_s,
              {idFiltroPersonalizado});
}

bool IniciarFiltro()
{
    Estado& e = estado();
    const bool cargar = e.cargar;
    // Cleared before any work, so a failed load is not repeated by the next call. The filter's id
    // stays for GuardarFiltro.
    e.cargar = false;
    bool ok = false;
    AtraparErrores(u"IniciarFiltro"_s, kModulo, [&] {
        auto c = conexion();
        ok = BorrarFiltro(*c);
        // The loader runs only on a freshly emptied table. With no loader installed the table
        // stays empty and the result is still true.
        if (ok && cargar && e.cargador)
            ok = e.cargador(*c, e.idFiltro);
    });
    return ok;
}

bool GuardarFiltro()
{
    Estado& e = estado();
    const bool guardar = e.guardar;
    e.guardar = false;
    // Nothing to store counts as success; false is left for a store that failed.
    if (!guardar || !e.guardador)
        return true;
    bool ok = false;
    AtraparErrores(u"GuardarFiltro"_s, kModulo, [&] { ok = e.guardador(*conexion(), e.idFiltro); });
    return ok;
}

ManejoFiltroGuardado& CargadorFiltroGuardado() { return estado().cargador; }
ManejoFiltroGuardado& GuardadorFiltroGuardado() { return estado().guardador; }

void ReiniciarPropiedades()
{
    estado().cargar = false;
    estado().guardar = false;
    estado().idFiltro = -1;
}

bool CargarFiltro() { return estado().cargar; }
bool GuardarFiltroActivo() { return estado().guardar; }
qint32 IDFiltroPersonalizado() { return estado().idFiltro; }

}  // namespace basReportes
