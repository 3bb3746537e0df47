/*
 * Loads, saves, deletes and averages analysis records whose table, key and columns come from a
 * DefinicionAnalisis, so one class serves every table through SQL built at run time. A record
 * keeps its values in a map by column name and its id apart: Init fills both, GuardarEn writes
 * them, and an id of 0 means not stored yet. GuardarEn and EliminarEn open no transaction
 * themselves; Guardar, Eliminar and GuardarPagina wrap them in one and choose how a failure is
 * reported. FilasAnalisis ties a header to its numbered feed rows and saves the whole page as one
 * unit.
 */
#include "drones/RegistroAnalisis.h"

#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "records/RegistroComun.h"

#include <functional>
#include <utility>

using registro::ConexionFinca;

namespace {

// The analysis records number no steps of their own: every failure is
// reported as step 0.
constexpr int kPaso = 0;

template <typename F>
bool Atrapar(const QString& procedimiento, const QString& modulo, F&& paso)
{
    return registro::Atrapar(procedimiento, modulo, std::forward<F>(paso), kPaso);
}

// Adjacent literals are joined before the split, so each piece of a column list must end in a
// space or two names fuse into one. Doubled spaces do no harm, as empty parts are skipped.
QStringList Columnas(const char* lista) { return QString::fromLatin1(lista).split(u' ', Qt::SkipEmptyParts); }

// The key is derived, not passed: table "AnalisisAforo" gives the key "IDAnalisisAforo". `padre`
// is the column that points to the header's key, and stays empty for a header.
DefinicionAnalisis Def(const char* tabla, const char* columnas, const char* padre = "")
{
    return {QString::fromLatin1(tabla), QStringLiteral("ID") + QString::fromLatin1(tabla), Columnas(columnas),
            QString::fromLatin1(padre)};
}

QString ColumnaGuid(const DefinicionAnalisis& d) { return QStringLiteral("Guid") + d.tabla; }

// The record class's own name, as its error reports give it.
QString Modulo(const DefinicionAnalisis& d) { return QStringLiteral("C") + d.tabla.toUpper(); }
// Drops the leading "ID" of the link column to reach the header's name: "IDAnalisisMineral"
// becomes "CANALISISMINERAL".
QString ModuloCabecera(const DefinicionAnalisis& detalle)
{
    return QStringLiteral("C") + detalle.padre.mid(2).toUpper();
}
// The forage-yield record spells its name so in its deletion and average.
QString ModuloAforo(const DefinicionAnalisis& d)
{
    return d.tabla == QLatin1String("AnalisisAforo") ? QStringLiteral("CANALISISAforo") : Modulo(d);
}

}  // namespace

// One static object per table, handed out by reference. Its address serves as the record's
// identity in RechazoSinAviso and EliminarEn, so a copy with equal contents would not be
// recognised there.
const DefinicionAnalisis& DefinicionAforo()
{
    static const DefinicionAnalisis d = Def(
        "AnalisisAforo", "IDPotrero Fecha Tipo Aforo DiasPastoreo DiasRecuperacion AreaFinca PesoAnimal ProduccionAnimal "
                         "PorcentajeMateriaSeca PorcentajeSuplemento PorcentajePerdidaPastoreo PorcentajePerdidaMalezas "
                         "PorcentajePerdidaClima CapacidadCarga");
    return d;
}

const DefinicionAnalisis& DefinicionCO2()
{
    static const DefinicionAnalisis d = Def(
        "AnalisisCO2", "IDPotrero Fecha Tipo DiasPastoreo DiasRecuperacion Anio KilosCO2Mt2 Metro2 AreaHectareas "
                       "KilosCO2AnioArboles PorcentajeSuplementacion PorcentajeProteinaCruda PesoAnimal ProduccionLeche "
                       "PorcentajeVacasProduccion KilosCO2LitroLeche GananciaDiariaCriaKg KilosCO2KiloCarne "
                       "PesoPromedioCria CriasHembraAnio ProduccionCarne");
    return d;
}

const DefinicionAnalisis& DefinicionMineral()
{
    static const DefinicionAnalisis d = Def(
        "AnalisisMineral", "IDPotrero Fecha Tipo PesoAnimal Litros GDP PotencialAbsorcionCa PotencialAbsorcionP "
                           "PotencialAbsorcionMg PotencialAbsorcionK PotencialAbsorcionCu PotencialAbsorcionFe "
                           "PotencialAbsorcionZn PotencialAbsorcionMn PotencialAbsorcionBo PotencialAbsorcionS");
    return d;
}

// The link column and "Fila" must stay in the list, because GuardarPagina sets both through Poner,
// which refuses a name that is not listed.
const DefinicionAnalisis& DefinicionMineralDetalle()
{
    static const DefinicionAnalisis d = Def("AnalisisMineralDetalle",
                                            "IDAnalisisMineral Fila Alimento MateriaSecaPorcentaje CalcioPorcentaje "
                                            "FosforoPorcentaje MagnesioPorcentaje PotasioPorcentaje CobreMgKg HierroMgKg "
                                            "ZincMgKg ManganesoMgKg BoroMgKg AzufreMgKg KgAlimento",
                                            "IDAnalisisMineral");
    return d;
}

const DefinicionAnalisis& DefinicionNutricional()
{
    static const DefinicionAnalisis d =
        Def("AnalisisNutricional",
            "IDPotrero Fecha Tipo PesoAnimal PotencialLitros PorcentajeGrasa PorcentajeProteina KilosGananciaDiaria");
    return d;
}

const DefinicionAnalisis& DefinicionNutricionalDetalle()
{
    static const DefinicionAnalisis d = Def("AnalisisNutricionalDetalle",
                                            "IDAnalisisNutricional Fila Alimento MateriaSecaPorcentaje ProteinaPorcentaje "
                                            "ProteinaPasantePorcentaje FDNPorcentaje FDAPorcentaje Energia KgAlimento",
                                            "IDAnalisisNutricional");
    return d;
}

namespace {
// The feed rows' table of an analysis with feed lines; none for the others.
const DefinicionAnalisis* DetalleDe(const DefinicionAnalisis& cabecera)
{
    // Pairs by name: the header AnalisisNutricional has the key "IDAnalisisNutricional", which is
    // the nutritional detail's `padre`. AnalisisAforo's key matches neither, so the answer is
    // null.
    for (const DefinicionAnalisis* d : {&DefinicionMineralDetalle(), &DefinicionNutricionalDetalle()})
        if (d->padre == cabecera.clave)
            return d;
    return nullptr;
}
}  // namespace

// Keeps a pointer, so the definition must outlive the record; the static ones above do.
RegistroAnalisis::RegistroAnalisis(const DefinicionAnalisis& definicion) : m_def(&definicion) {}

// A value that was loaded or set wins; otherwise the default depends on the column name alone. The
// name is not checked against the definition, so an unlisted one also answers 0.
QVariant RegistroAnalisis::Valor(const QString& columna) const
{
    const auto it = m_valores.find(columna);
    if (it != m_valores.end())
        return it->second;
    // A new record holds 0 in the numbers and empty texts.
    if (columna == QLatin1String("Fecha"))
        return QVariant(QDate());
    if (columna == QLatin1String("Tipo") || columna == QLatin1String("Alimento"))
        return QString();
    return 0;
}

// Refusing unlisted names keeps the map to real columns of the table. On false the record is
// unchanged.
bool RegistroAnalisis::Poner(const QString& columna, const QVariant& valor)
{
    if (!m_def->columnas.contains(columna))
        return false;
    m_valores[columna] = valor;
    return true;
}

// Returns false both when the row does not exist and when the read failed; only the failure goes
// through the error trap. In either case the id and values held before remain.
bool RegistroAnalisis::Init(qint32 id)
{
    bool hay = false;
    const bool ok = Atrapar(QStringLiteral("Init"), Modulo(*m_def), [&] {
        auto c = ConexionFinca();
        QStringList lista = m_def->columnas;
        // These three go after the listed columns and are read back by position: with the 8
        // columns of AnalisisNutricional they are at 8, 9 and 10. Adding or reordering one here
        // means changing the reads below.
        lista << QStringLiteral("CAST(Modificado AS TEXT)") << QStringLiteral("CAST(Creado AS TEXT)") << ColumnaGuid(*m_def);
        db::Statement st = c->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                          .arg(lista.join(QStringLiteral(", ")), m_def->tabla, m_def->clave));
        st.bind(1, id);
        if (!st.next())
            return;
        hay = true;
        // Filled apart and moved into the record once the row has been read, so an error halfway
        // does not mix old and new values.
        std::map<QString, QVariant> valores;
        for (int i = 0; i < m_def->columnas.size(); ++i) {
            QVariant v = st.value(i);
            // The date is converted before the null test, so a null date becomes an invalid QDate
            // and not -1.
            if (m_def->columnas[i] == QLatin1String("Fecha"))
                v = v.toDate();
            // A null number loads as -1, a null text as empty.
            else if (v.isNull())
                v = m_def->columnas[i] == QLatin1String("Tipo") || m_def->columnas[i] == QLatin1String("Alimento")
                    ? QVariant(QString())
                    : QVariant(-1);
            valores[m_def->columnas[i]] = v;
        }
        const int n = static_cast<int>(m_def->columnas.size());
        Modificado = st.value(n).toString();
        Creado = st.value(n + 1).toString();
        Guid = st.value(n + 2).toString();
        m_valores = std::move(valores);
        m_id = id;
    });
    return ok && hay;
}

// Writes every column of the definition, with Valor's defaults for those never set, so an update
// replaces the whole row. It may change m_id, and a caller whose transaction is undone has to put
// the old id back.
void RegistroAnalisis::GuardarEn(db::Connection& c)
{
    EscritorTabla::Valores valores;
    for (const QString& col : m_def->columnas)
        valores.emplace_back(col, Valor(col));
    // An id of 0 skips the query and inserts. An id whose row has since been deleted is inserted
    // too, and m_id then takes the new number.
    const bool existe =
        m_id > 0
        && c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(m_def->tabla, m_def->clave), {m_id})
                   .toLongLong()
            > 0;
    if (existe)
        EscritorTabla::Actualizar(c, m_def->tabla, valores, m_def->clave + QStringLiteral(" = ?"), {m_id});
    else
        m_id = static_cast<qint32>(EscritorTabla::Insertar(c, m_def->tabla, valores));
}

namespace {
// The carrying-capacity and CO2 records write through a handle that answers a
// refused statement with false: no report, the caller shows its own failure.
bool RechazoSinAviso(const DefinicionAnalisis& d)
{
    // Compares addresses, not contents, which works because each definition exists once.
    return &d == &DefinicionAforo() || &d == &DefinicionCO2();
}

// Runs the writes; false when the database refused one (all undone).
bool EscribirORechazar(const std::function<void(db::Connection&)>& escribir)
{
    // Only database errors become false; any other exception passes through to the caller. Leaving
    // before the commit, either way, drops the transaction.
    try {
        auto c = ConexionFinca();
        db::Transaction t(c);
        escribir(*c);
        t.commit();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}
}  // namespace

bool RegistroAnalisis::Guardar()
{
    // An insert sets m_id before the commit. If the write is then undone, keeping that number
    // would make the record point to a row that was never stored, so both failure paths below
    // restore it.
    const qint32 antes = m_id;
    if (RechazoSinAviso(*m_def)) {
        if (EscribirORechazar([&](db::Connection& c) { GuardarEn(c); }))
            return true;
        m_id = antes;
        return false;
    }
    const bool ok = Atrapar(QStringLiteral("Guardar"), Modulo(*m_def), [&] {
        auto c = ConexionFinca();
        db::Transaction t(c);
        GuardarEn(*c);
        t.commit();
    });
    if (!ok)
        m_id = antes;
    return ok;
}

// Throws when the row is missing, so the caller's transaction ends without a commit. The feed rows
// and the header go within that same transaction: either both are deleted or neither.
void RegistroAnalisis::EliminarEn(db::Connection& c, qint32 id)
{
    if (c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(m_def->tabla, m_def->clave), {id})
            .toLongLong()
        == 0)
        throw db::Error(3021, QStringLiteral("El análisis %1 no existe.").arg(id));
    // A header takes its feed rows with it.
    const DefinicionAnalisis* detalle = nullptr;
    // For every other definition `detalle` stays null and only the record's own row is deleted.
    if (m_def == &DefinicionMineral())
        detalle = &DefinicionMineralDetalle();
    else if (m_def == &DefinicionNutricional())
        detalle = &DefinicionNutricionalDetalle();
    if (detalle)
        EscritorTabla::Borrar(c, detalle->tabla, detalle->padre + QStringLiteral(" = ?"), {id});
    EscritorTabla::Borrar(c, m_def->tabla, m_def->clave + QStringLiteral(" = ?"), {id});
}

// Deletes by the number given and leaves this object's id and values as they are. After deleting
// its own row, a later Guardar finds no such key and inserts the record again under a new id.
bool RegistroAnalisis::Eliminar(qint32 id)
{
    // A number not stored is a plain false: nothing to delete, nothing to report.
    // The look-up is the record's own load, and reports as it does.
    bool hay = false;
    if (!Atrapar(QStringLiteral("Init"), Modulo(*m_def), [&] {
            hay = ConexionFinca()
                      ->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(m_def->tabla, m_def->clave), {id})
                      .toLongLong()
                > 0;
        }))
        return false;
    if (!hay)
        return false;
    // For these two tables a refused deletion gives a silent false; the others go through the
    // reporting trap below. EliminarEn checks again that the row exists, now inside the
    // transaction.
    if (RechazoSinAviso(*m_def))
        return EscribirORechazar([&](db::Connection& c) { EliminarEn(c, id); });
    return Atrapar(QStringLiteral("Eliminar"), ModuloAforo(*m_def), [&] {
        auto c = ConexionFinca();
        db::Transaction t(c);
        EliminarEn(*c, id);
        t.commit();
    });
}

// Answers 0 both when no row matches and when the read failed, so a caller that must tell them
// apart needs PromedioLeido, which lets the error through. `procedimiento` is the name the report
// carries, so each public average passes its own.
double RegistroAnalisis::Promedio(const QString& procedimiento, const QString& columna, const QDate& desde,
                                  const QDate& hasta, std::optional<qint32> potrero, const QStringList& tipos) const
{
    double promedio = 0;
    Atrapar(procedimiento, ModuloAforo(*m_def),
            [&] { promedio = PromedioLeido(columna, desde, hasta, potrero, tipos); });
    return promedio;
}

double RegistroAnalisis::PromedioLeido(const QString& columna, const QDate& desde, const QDate& hasta,
                                       std::optional<qint32> potrero, const QStringList& tipos) const
{
    auto c = ConexionFinca();
    // The column name is spliced into the SQL text, since a name cannot be bound as a parameter;
    // only names from the definition get that far.
    if (!m_def->columnas.contains(columna))
        throw db::Error(3265, QStringLiteral("La columna %1 no es de %2.").arg(columna, m_def->tabla));
    QString sql = QStringLiteral("SELECT avg(%1) FROM %2 WHERE Fecha >= ? AND Fecha < ?").arg(columna, m_def->tabla);
    // The range is half open so that the last day counts whole: from 1 to 31 March asks for dates
    // from 1 March and before 1 April, which takes in a row stamped on the afternoon of the 31st.
    QVariantList params{desde, hasta.addDays(1)};
    if (potrero) {
        sql += QStringLiteral(" AND IDPotrero = ?");
        params << *potrero;
    }
    // One placeholder per type: two types give "Tipo IN (?, ?)". Parameters must be appended in
    // the order their marks appear in the text, here after the dates and the optional paddock. An
    // empty list means no filter on type.
    if (!tipos.isEmpty()) {
        QStringList marcas;
        for (const QString& t : tipos) {
            marcas << QStringLiteral("?");
            params << t;
        }
        sql += QStringLiteral(" AND Tipo IN (%1)").arg(marcas.join(QStringLiteral(", ")));
    }
    const QVariant v = c->scalar(sql, params);
    // An average over no rows comes back null and is given as 0.
    return v.isNull() ? 0.0 : v.toDouble();
}

// Saves the header first, because the feed rows need its id, then each row under its line number,
// then trims the surplus, all on one connection and in one transaction. The ids in memory are
// noted beforehand so that they can be restored if the page is undone.
bool FilasAnalisis::GuardarPagina(RegistroAnalisis& cabecera, std::vector<RegistroAnalisis>& filas)
{
    const qint32 idAntes = cabecera.Id();
    std::vector<qint32> filasAntes;
    for (const auto& f : filas)
        filasAntes.push_back(f.Id());
    // Each write reports under its own operation and record: the header's
    // "Guardar", a feed row's "ObtenerPorFila" and "Guardar", the trimming's
    // "EliminarFilasPosterioresA". Going on passes that write by; leaving
    // undoes the whole page.
    const auto paso = [](const QString& procedimiento, const QString& modulo, const std::function<void()>& escribir) {
        return AtraparErrores(procedimiento, modulo, escribir, Trampa(kPaso)).siguio();
    };
    const QString guardar = QStringLiteral("Guardar");
    const QString moduloCabecera = Modulo(cabecera.Definicion());
    const bool ok = [&] {
        // Declared outside the step that opens it because the later steps share it. The extra null
        // test covers an error in opening that was passed by: the step then counts as done, yet
        // there is no connection to go on with.
        std::shared_ptr<db::Connection> c;
        if (!paso(guardar, moduloCabecera, [&] { c = ConexionFinca(); }) || !c)
            return false;
        // Every return false below leaves this scope without a commit, which undoes the header and
        // the rows written so far.
        db::Transaction t(c);
        // A header that was not stored files no feed rows.
        if (!paso(guardar, moduloCabecera, [&] { cabecera.GuardarEn(*c); }) || cabecera.Id() <= 0)
            return false;
        // Counts from 1 in the order of the vector and ends as the number of the last line saved.
        // With three rows the trimming removes Fila > 3; with none it stays 0 and Fila > 0 removes
        // them all.
        qint32 numero = 0;
        for (auto& f : filas) {
            ++numero;
            const DefinicionAnalisis& d = f.Definicion();
            const QString modulo = Modulo(d);
            f.Poner(d.padre, cabecera.Id());
            f.Poner(QStringLiteral("Fila"), numero);
            // A row saved before that could not be looked up would be
            // written twice: only a look-up that ran lets the page go on.
            QVariant existente;
            if (!AtraparErrores(QStringLiteral("ObtenerPorFila"), modulo, [&] {
                    existente = c->scalar(
                        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND Fila = ?").arg(d.clave, d.tabla, d.padre),
                        {cabecera.Id(), numero});
                }, Trampa(kPaso)))
                return false;
            f.PonerId(existente.isNull() ? 0 : existente.toInt());
            if (!paso(guardar, modulo, [&] { f.GuardarEn(*c); }))
                return false;
        }
        // Rows past the saved lines go, every row when no line was saved.
        if (const DefinicionAnalisis* d = DetalleDe(cabecera.Definicion()))
            if (!paso(QStringLiteral("EliminarFilasPosterioresA"), Modulo(*d), [&] {
                    EscritorTabla::Borrar(*c, d->tabla, d->padre + QStringLiteral(" = ? AND Fila > ?"),
                                          {cabecera.Id(), numero});
                }))
                return false;
        return paso(guardar, moduloCabecera, [&] { t.commit(); });
    }();
    // Only the ids go back. The link and "Fila" values set above stay in the rows, and the next
    // save sets them again.
    if (!ok) {
        cabecera.PonerId(idAntes);
        for (std::size_t i = 0; i < filas.size(); ++i)
            filas[i].PonerId(filasAntes[i]);
    }
    return ok;
}

// Finds the row's key first and loads it through Init. When the look-up fails or finds no such
// line, `destino` is not touched.
bool FilasAnalisis::ObtenerPorFila(RegistroAnalisis& destino, qint32 idAnalisis, qint32 fila)
{
    const DefinicionAnalisis& d = destino.Definicion();
    QVariant id;
    const bool ok = Atrapar(QStringLiteral("ObtenerPorFila"), Modulo(d), [&] {
        id = ConexionFinca()->scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND Fila = ?").arg(d.clave, d.tabla, d.padre), {idAnalisis, fila});
    });
    return ok && !id.isNull() && destino.Init(id.toInt());
}

// Collects the keys in line order, then loads each row with its own Init. A row that cannot be
// loaded is left out, so the result can be shorter than the stored list, and its positions need
// not match "Fila".
std::vector<RegistroAnalisis> FilasAnalisis::Detalle(const DefinicionAnalisis& d, qint32 idAnalisis)
{
    std::vector<qint32> ids;
    Atrapar(QStringLiteral("ObtenerDetalle"), ModuloCabecera(d), [&] {
        db::Statement st = ConexionFinca()->prepare(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY Fila").arg(d.clave, d.tabla, d.padre));
        st.bind(1, idAnalisis);
        while (st.next())
            ids.push_back(st.value(0).toInt());
    });
    std::vector<RegistroAnalisis> filas;
    for (qint32 id : ids) {
        RegistroAnalisis r(d);
        if (r.Init(id))
            filas.push_back(std::move(r));
    }
    return filas;
}

// Stands alone with its own connection and transaction; GuardarPagina does the same deletion
// inside the page's transaction instead. Passing 0 as `fila` deletes every feed row of the
// analysis, given that lines are numbered from 1.
bool FilasAnalisis::EliminarFilasPosterioresA(const DefinicionAnalisis& d, qint32 idAnalisis, qint32 fila)
{
    return Atrapar(QStringLiteral("EliminarFilasPosterioresA"), Modulo(d), [&] {
        auto c = ConexionFinca();
        db::Transaction t(c);
        EscritorTabla::Borrar(*c, d.tabla, d.padre + QStringLiteral(" = ? AND Fila > ?"), {idAnalisis, fila});
        t.commit();
    });
}

// Reports a failure and answers 0, whereas the Leer variant below throws it to the caller. The CO2
// averages come in the same two forms.
double CAnalisisAforo::ObtenerPromedioCapacidadCarga(const QDate& desde, const QDate& hasta,
                                                     std::optional<qint32> potrero) const
{
    return Promedio(QStringLiteral("ObtenerPromedioCapacidadCarga"), QStringLiteral("CapacidadCarga"), desde, hasta,
                    potrero);
}

double CAnalisisAforo::LeerPromedioCapacidadCarga(const QDate& desde, const QDate& hasta) const
{
    return PromedioLeido(QStringLiteral("CapacidadCarga"), desde, hasta, std::nullopt);
}

// The milk figure is stored per litre: the column is KilosCO2LitroLeche although the method's name
// says kilo.
double CAnalisisCO2::LeerPromedioKilosCO2KiloLeche(const QDate& desde, const QDate& hasta) const
{
    return PromedioLeido(QStringLiteral("KilosCO2LitroLeche"), desde, hasta, std::nullopt);
}

double CAnalisisCO2::LeerPromedioKilosCO2KiloCarne(const QDate& desde, const QDate& hasta) const
{
    return PromedioLeido(QStringLiteral("KilosCO2KiloCarne"), desde, hasta, std::nullopt);
}

double CAnalisisCO2::ObtenerPromedioKilosCO2KiloLeche(const QDate& desde, const QDate& hasta,
                                                      std::optional<qint32> potrero) const
{
    return Promedio(QStringLiteral("ObtenerPromedioKilosCO2KiloLeche"), QStringLiteral("KilosCO2LitroLeche"), desde, hasta,
                    potrero);
}

double CAnalisisCO2::ObtenerPromedioKilosCO2KiloCarne(const QDate& desde, const QDate& hasta,
                                                      std::optional<qint32> potrero) const
{
    return Promedio(QStringLiteral("ObtenerPromedioKilosCO2KiloCarne"), QStringLiteral("KilosCO2KiloCarne"), desde, hasta,
                    potrero);
}

// With several analyses on the same date the lowest key wins: of 4 and 9, number 4 is loaded. When
// none matches, it returns false and the record keeps what it held.
bool CAnalisisNutricional::ObtenerPorFecha(const QDate& fecha)
{
    QVariant id;
    const bool ok = Atrapar(QStringLiteral("ObtenerPorFecha"), Modulo(DefinicionNutricional()), [&] {
        id = ConexionFinca()->scalar(
            // The day itself: a row stamped later that day is another reading.
            QStringLiteral("SELECT IDAnalisisNutricional FROM AnalisisNutricional WHERE Fecha = ?"
                           " ORDER BY IDAnalisisNutricional LIMIT 1"),
            {fecha});
    });
    return ok && !id.isNull() && Init(id.toInt());
}
