/*
 * Closes a month of stock by carrying each item's quantity and value into a count dated the first
 * of the next month, and reopens it by deleting the latest counts. Both act on the supplies, semen
 * and embryo ledgers inside one transaction, so the three stay at the same closing. The supplies
 * step runs before the embryo one, which links to its rows. The record's own methods catch errors
 * and return false, while the window's row owner at the end saves or deletes a count together with
 * its semen and embryo counterparts.
 */
#include "inventory/CKardexInventario.h"

#include "inventory/CEmbrionKardexInventario.h"
#include "inventory/CKardexSalida.h"
#include "inventory/CListasKardex.h"
#include "inventory/CSemenInventario.h"
#include "inventory/FilaLibro.h"
#include "inventory/basKardexEmbrion.h"
#include "inventory/basKardexSemen.h"

#include "core/AtraparErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/basFuncionesConsultas.h"
#include "core/basLoginInterno.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"

#include <cmath>
#include <functional>
#include <optional>

namespace {

const QString kModulo = QStringLiteral("CKardexInventario");
const QString kTabla = QStringLiteral("InventarioKardex");
const QString kCrLf = QStringLiteral("\r\n");
// Built from the two names above, so it has to stay below them: objects in one source file are
// initialised in order of definition.
const FilaLibro::Tabla kFila{kTabla, QStringLiteral("IDInventarioKardex"), kModulo,
                             QStringLiteral("el inventario de kárdex")};

}  // namespace

CKardexInventario::CKardexInventario(db::Connection& c) : Registro(c) {}

const LibroInsumos::Columnas<CKardexInventario>& CKardexInventario::Columnas()
{
    using C = CKardexInventario;
    using U = LibroInsumos::Uso;
    // Built on the first call and then shared by all records. Fecha carries its own use mark
    // because it is a day held as text, not plain text.
    static const auto k = LibroInsumos::ConClaveYSellos<C>("IDInventarioKardex", &C::IDInventarioKardex,
        {{"Fecha", &C::Fecha, U::Fecha},
         {"IDElemento", &C::IDElemento},
         {"Cantidad", &C::Cantidad},
         {"Valor", &C::Valor},
         {"Observaciones", &C::Observaciones},
         {"Usuario", &C::Usuario},
         {"IDInventarioSemen", &C::IDInventarioSemen}},
        "GuidKardexInventario", &C::GuidKardexInventario);
    return k;
}

const FilaLibro::Tabla& CKardexInventario::Fila()
{
    return kFila;
}

void CKardexInventario::Init(qint64 idInventarioKardex)
{
    // A key with no row leaves the record as it was, its own key included.
    Cargar(QStringLiteral("Init"), QStringLiteral("IDInventarioKardex = ?"), idInventarioKardex);
}

void CKardexInventario::InitByIDInventarioSemen(qint64 idInventarioSemen)
{
    Cargar(QStringLiteral("InitByIDInventarioSemen"), QStringLiteral("IDInventarioSemen = ?"), idInventarioSemen);
}

// Finds the sires of the semen list whose prefixed name is not yet a supplies item and adds those.
// With the prefix "Semen " a sire named Toro gives "Semen Toro"; a sire without a name gives the
// prefix alone, and two sires of one name give a single item through DISTINCT.
bool CKardexInventario::ActualizarListaElementosConSemen(const QString& prefijo)
{
    return AtraparErrores(QStringLiteral("ActualizarListaElementosConSemen"), kModulo, [&] {
        db::Transaction t(m_c.shared_from_this());
        QStringList faltan;
        // The semen list names each sire by his animal number, written as text.
        auto st = m_c.prepare(QStringLiteral("SELECT DISTINCT ?1 || coalesce(a.Nombre, '') FROM ListaSemen ls "
                                             "JOIN Animales a ON ls.Descripcion = CAST(a.IDAnimal AS TEXT) "
                                             "WHERE NOT EXISTS (SELECT 1 FROM ListaElementos e WHERE e.Descripcion = "
                                             "?1 || coalesce(a.Nombre, '') COLLATE NOCASE_ES) ORDER BY 1"));
        st.bindAll({prefijo});
        // The names are read to the end before the first insert, because the query looks into
        // ListaElementos, the list the new items go to.
        while (st.next())
            faltan << st.value(0).toString();
        // The item alone: its treatment comes with the next loading of the
        // stock-count window, which adds the missing ones first.
        for (const QString& texto : faltan)
            CElementoKardex::Agregar(m_c, texto);
        t.commit();
    });
}

// The counts that close a month are dated in the next one: year 2023, month 12 gives a first day
// of 1 December 2023 and counts on 1 January 2024.
bool CKardexInventario::GenerarCosteo(int anio, int mes)
{
    m_error.clear();
    const QDate primerDia(anio, mes, 1);
    if (!primerDia.isValid()) {
        m_error = QStringLiteral("El mes a costear no es válido.");
        return false;
    }
    // The three ledgers close together; each step fails under its own name
    // and is retried from its own start, and a step not done writes nothing.
    std::optional<db::Transaction> t;
    // The optional lets the transaction open inside the error trap and still outlive it, up to the
    // commit below. If opening fails, ok is false and the steps and the commit are skipped.
    bool ok = Atrapar(QStringLiteral("GenerarInventarioSiguiente"), [&] { t.emplace(m_c.shared_from_this()); });
    // The test of ok comes first, so after one failed step the later ones do not run. The inner
    // transaction confines a retry to the step's own writes.
    const auto paso = [&](const QString& nombre, const std::function<void()>& f) {
        ok = ok && Atrapar(nombre, [&] {
            db::Transaction s(m_c.shared_from_this());
            f();
            s.commit();
        });
    };
    paso(QStringLiteral("GenerarInventarioKardexSiguiente"), [&] { GenerarInventarioKardexSiguiente(primerDia); });
    paso(QStringLiteral("GenerarInventarioSemenSiguiente"),
         [&] { CSemenInventario::GenerarInventarioSiguiente(m_c, primerDia); });
    // The embryo counts link to the supply counts written above.
    paso(QStringLiteral("GenerarInventarioEmbrionSiguiente"),
         [&] { CEmbrionKardexInventario::GenerarInventarioSiguiente(m_c, primerDia); });
    // Reached with ok true only when the three steps went through; otherwise t goes out of scope
    // uncommitted and takes the finished steps with it.
    ok = ok && Atrapar(QStringLiteral("GenerarInventarioSiguiente"), [&] { t->commit(); });
    if (!ok)
        m_error = QStringLiteral("No se pudo generar el costeo.");
    return ok;
}

// Closing stock is opening count plus entries minus exits, for quantity and value alike: 10 units
// worth 100, 5 received worth 60 and 3 gone worth 32 leave 12 worth 128. The value is rounded to
// two decimals, the quantity is kept as it comes. The last delete has no date condition, so it
// clears zero counts of embryo items on other days too.
void CKardexInventario::GenerarInventarioKardexSiguiente(const QDate& primerDia)
{
    const QDate dia1 = primerDia.addMonths(1);
    // Deleting the day's counts first makes a second run for the same month replace them instead
    // of doubling them. The range from the day up to the next one also matches a date stored with
    // a time.
    EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("Fecha >= ? AND Fecha < ?"), {dia1, dia1.addDays(1)});
    const auto figuras = LibroInsumos::FigurasDelMes(m_c, primerDia);
    if (!figuras.empty()) {
        EscritorTabla::Insercion conteo(m_c, kTabla,
                                        {QStringLiteral("Fecha"), QStringLiteral("IDElemento"),
                                         QStringLiteral("Cantidad"), QStringLiteral("Valor"),
                                         QStringLiteral("Observaciones"), QStringLiteral("Usuario")});
        for (const ReglasKardex::Figuras& f : figuras)
            conteo.Insertar({dia1, f.id, f.inventario.Cantidad + f.entradas.Cantidad - f.salidas.Cantidad,
                             ReglasKardex::Redondear(f.inventario.Valor + f.entradas.Valor - f.salidas.Valor, 2),
                             QStringLiteral("Costeo automático"), Usuario});
    }
    // An embryo's item is in stock as one unit; once it has left it keeps no count.
    EscritorTabla::Borrar(m_c, kTabla,
                          QStringLiteral("Cantidad = 0 AND IDElemento IN (SELECT IDElemento FROM Embrion "
                                         "WHERE IDElemento IS NOT NULL)"),
                          {});
}

bool CKardexInventario::EliminarUltimoCosteo()
{
    m_error.clear();
    const bool ok = Atrapar(QStringLiteral("EliminarUltimoCosteo"), [&] {
        const QDate mes = LibroInsumos::FechaCierre(m_c);
        // This date stands for no closing at all. Returning here leaves ok true, so having nothing
        // to undo is no failure.
        if (mes == QDate(1899, 12, 30))
            return;
        db::Transaction t(m_c.shared_from_this());
        // Takes the counts from the closing day up to, but not including, the same day a month
        // later, whatever their Observaciones say, so counts entered by hand in that span go as
        // well.
        EscritorTabla::Borrar(m_c, kTabla, QStringLiteral("Fecha >= ? AND Fecha < ?"), {mes, mes.addMonths(1)});
        CSemenInventario::EliminarMes(m_c, mes);
        CEmbrionKardexInventario::EliminarMes(m_c, mes);
        t.commit();
    });
    if (!ok)
        m_error = QStringLiteral("No se pudo eliminar el último costeo.");
    return ok;
}

// The pricing itself is in CKardexSalida, which opens no transaction; the one here keeps a failure
// halfway from leaving some exits at the new value and others at the old.
bool CKardexInventario::CostearSalidas(int anio, int mes)
{
    m_error.clear();
    const QDate primerDia(anio, mes, 1);
    if (!primerDia.isValid())
        return false;
    return Atrapar(QStringLiteral("CostearSalidas"), [&] {
        db::Transaction t(m_c.shared_from_this());
        CKardexSalida::CostearSalidasDelMes(m_c, primerDia);
        t.commit();
    });
}

QString CKardexInventario::ObtenerFechaInventarioPorElemento(qint64 idElemento, const QDate& dia) const
{
    QString r;
    Atrapar(QStringLiteral("ObtenerFechaInventarioPorElemento"), [&] {
        if (const auto d = LibroInsumos::FechaInventario(m_c, idElemento, dia))
            r = d->toString(basFunciones::kFormatoFechaCorta);
    });
    return r;
}

// The common checks run in ValidarMovimiento; this supplies the closed-date text and the value
// test. Written as !(Valor > 0), the test turns down zero, negatives and NaN, and it appends its
// line so earlier messages stay.
bool CKardexInventario::Validar(std::shared_ptr<CLoginInterno>& login)
{
    return ValidarMovimiento(
        login, IDElemento, Cantidad,
        [&] {
            return QStringLiteral("La fecha de inventario ingresada ya fue cerrada el ") +
                   ObtenerFechaCierre().toString(basFunciones::kFormatoFechaCorta) + QLatin1Char('.');
        },
        [&] {
            if (!(Valor > 0))
                m_error += QStringLiteral("Debe ingresar un valor mayor a cero") + kCrLf;
        },
        QStringLiteral("inventario"));
}

bool CKardexInventario::EliminarDesdeInventarioSemen(qint64 idInventarioSemen)
{
    return EliminarEspejo(&CKardexInventario::InitByIDInventarioSemen, idInventarioSemen,
                          QStringLiteral("No puede eliminar el inventario de kárdex porque la fecha ya esta cerrada"));
}

// ---- The stock-count window's rows -------------------------------------------

CKardexInventario::Filas::Filas() : PropietarioFilas(kTabla) {}

// The row is saved first and read back by its key, so the semen count is built from what was
// stored and not from the grid's partial values.
qint64 CKardexInventario::Filas::Guardar(db::Connection& c, std::optional<qint64> fila, const Valores& valores)
{
    const qint64 id = PropietarioFilas::Guardar(c, fila, valores);
    if (!basKardexSemen::SemenEnKardexActivo(c))
        return id;
    CKardexInventario i(c);
    i.Init(id);
    CSemenInventario semen(c);
    semen.Init(i.IDInventarioSemen);
    semen.Fecha = i.Fecha;
    // Straws and their value are whole numbers, halves to even.
    semen.Cantidad = qint64(std::nearbyint(i.Cantidad));
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    semen.setValor(qint64(std::nearbyint(i.Valor)));
    semen.Observaciones = i.Observaciones;
    // The link is written back only when the semen count is new or another one; a plain second
    // save leaves the row alone.
    const qint64 espejo = basKardexSemen::CrearInventarioSemen(semen, i.IDElemento);
    if (espejo > 0 && espejo != i.IDInventarioSemen)
        EscritorTabla::Actualizar(c, kTabla, {{QStringLiteral("IDInventarioSemen"), espejo}},
                                  QStringLiteral("IDInventarioKardex = ?"), {id});
    return id;
}

// The count is loaded before anything is deleted, since its links and its item's name are needed
// to find and name what goes with it. Its own row goes last.
void CKardexInventario::Filas::Eliminar(db::Connection& c, qint64 fila)
{
    CKardexInventario i(c);
    i.Init(fila);
    const QString elemento = basFunciones::NombreDeCodigo(c, QStringLiteral("ListaElementos"),
                                                          QStringLiteral("IDElemento"), QStringLiteral("Descripcion"),
                                                          i.IDElemento)
                                 .toString();
    bool cancelar = false;
    basKardexSemen::EliminarInventarioSemenDeKardex(i, elemento, cancelar);
    // The embryo step is skipped once the semen step was cancelled, so the user is not asked again
    // about a delete already given up.
    if (!cancelar)
        basKardexEmbrion::EliminarInventarioEmbrionDeKardex(c, fila, cancelar);
    if (cancelar)
        Rechazar(QStringLiteral("El inventario de kárdex no se eliminó."));
    PropietarioFilas::Eliminar(c, fila);
}
