/*
 * Feeds the exits and re-entries grid with lists and computed cells and writes each grid row as
 * one event on the open farm. The mode given at construction picks tables, lists and save path; a
 * number that is neither mode gets no lists and no saves. guardar checks the row, opens one
 * transaction and hands over to guardarSalida or guardarReingreso, which look up the row to
 * correct through filaRegistro and then update the animal, its grazing and the day's weighing. The
 * caller keeps one Guardado per grid row and passes it back, so a second save corrects the first.
 */
#include "entry/CEntradasSalidas.h"

#include "core/EscritorTabla.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Values.h"
#include "records/CAnimal.h"
#include "records/CAnimalEntrada.h"
#include "records/CListaDestino.h"
#include "records/CListaMotivosSalida.h"
#include "records/CListaOrigen.h"
#include "records/CPastoreo.h"
#include "records/CPesaje.h"
#include "records/CSalidaAnimal.h"

namespace {

// Upper end of a half-open day range. Fecha >= 5 March AND Fecha < 6 March also matches stored
// dates that carry a time of day, which an equality test would miss.
QVariant diaSiguiente(const QDate& d) { return d.addDays(1); }

QVariant opcional(const std::optional<double>& v, double siFalta)
{
    return v ? *v : siFalta;
}

}  // namespace

// Trims, folds case and drops accents character by character, so "Corazón " and "CORAZON" both
// give "corazon", while "Año" gives "año" and stays apart from "ano".
QString claveTextoLista(const QString& texto)
{
    QString clave;
    const QString t = texto.trimmed();
    clave.reserve(t.size());
    for (const QChar ch : t) {
        const QChar plegado = ch.toCaseFolded();
        if (plegado == QChar(0x00F1)) {  // ñ is a letter, not an accented n
            clave += plegado;
            continue;
        }
        // Form D splits á into a plus a combining accent, and the loop below keeps just the a.
        // Folding came first, so Ñ has already been caught as ñ by the test above.
        const QString descompuesto = QString(plegado).normalized(QString::NormalizationForm_D);
        for (const QChar parte : descompuesto)
            if (parte.category() != QChar::Mark_NonSpacing)
                clave += parte.toCaseFolded();
    }
    return clave;
}

CEntradasSalidas::CEntradasSalidas(int modo) : m_modo(modo) {}

std::shared_ptr<db::Connection> CEntradasSalidas::conexion() const
{
    return basFunciones::ConexionFinca();
}

// The mode must be tested together with the column because the numbers overlap: column 2 is the
// reason of an exit but the origin of a re-entry. The animal column has no entry here, since its
// rows come from queries of their own and nothing is ever added to it from this class.
const CEntradasSalidas::Lista* CEntradasSalidas::lista(int col) const
{
    static const Lista kMotivos{"ListaMotivosSalida", "IDMotivoSalida", "NombreMotivo", &CListaMotivosSalida::Crear};
    // The lambda only adapts the return type: crear is a plain function pointer returning qint64,
    // and a lambda converts to one as long as it captures nothing.
    static const Lista kDestinos{"ListaDestino", "IDDestino", "Descripcion",
                                 [](db::Connection& c, const QString& t) { return qint64(CListaDestino::Crear(c, t)); }};
    static const Lista kOrigenes{"ListaOrigen", "IDOrigen", "Descripcion", &CListaOrigen::Crear};
    if (m_modo == Salidas && col == sMotivo)
        return &kMotivos;
    if (m_modo == Salidas && col == sDestino)
        return &kDestinos;
    if (m_modo == Reingresos && col == rOrigen)
        return &kOrigenes;
    return nullptr;
}

bool CEntradasSalidas::tieneLista(int col) const
{
    // sAnimal stands for both modes because rAnimal has the same number. Without the mode check an
    // invalid mode would claim an animal list that filasLista then returns empty.
    return esValido() && (col == sAnimal || lista(col) != nullptr);
}

bool CEntradasSalidas::esListaCreciente(int col) const
{
    return lista(col) != nullptr;
}

CEntradasSalidas::Filas CEntradasSalidas::filasLista(int col) const
{
    QString sql;
    // Exits offer the animals still present; re-entries offer those that are gone and have an exit
    // date, leaving out the rows flagged as EsPajilla.
    if (col == sAnimal && m_modo == Salidas) {
        sql = QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Presente = -1 ORDER BY Nombre");
    } else if (col == sAnimal && m_modo == Reingresos) {
        sql = QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Presente = 0 AND EsPajilla = 0 "
                             "AND FechaDeSalida IS NOT NULL ORDER BY Nombre");
    } else if (const Lista* l = lista(col)) {
        // Table and column names cannot be bound as parameters, so they are placed in the text;
        // they come from the constants in lista, not from the user.
        sql = QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2")
                  .arg(QLatin1String(l->id), QLatin1String(l->texto), QLatin1String(l->tabla));
    } else {
        return {};
    }
    Filas filas;
    db::Statement st = conexion()->prepare(sql);
    while (st.next())
        filas.append({st.value(0).toLongLong(), st.value(1).toString()});
    return filas;
}

// A column without a growing list throws, so ask esListaCreciente first. The text is passed on as
// given: no search for an equal entry is made here.
qint64 CEntradasSalidas::agregarALista(int col, const QString& texto)
{
    const Lista* l = lista(col);
    if (!l)
        throw db::makeError(db::err::kItemNotFound, QString::number(col));
    return l->crear(*conexion(), texto);
}

std::optional<QDate> CEntradasSalidas::fechaIngresoGranja(qint64 idAnimal) const
{
    const QDateTime f = db::toDateTime(
        conexion()->scalar(QStringLiteral("SELECT FechaIngresoGranja FROM Animales WHERE IDAnimal = ?"), {idAnimal}));
    if (!f.isValid())
        return std::nullopt;
    // The time of day is dropped, so reglaFechaIngreso compares whole days.
    return f.date();
}

// With a farm entry on 10 May, 8 May returns 10 May as its replacement, while 10 May itself passes
// because the comparison is strict. An invalid date returns nullopt too; guardar is the one that
// refuses it.
std::optional<QDate> CEntradasSalidas::reglaFechaIngreso(qint64 idAnimal, const QDate& fecha) const
{
    if (!fecha.isValid())
        return std::nullopt;
    const auto ingreso = fechaIngresoGranja(idAnimal);
    if (ingreso && fecha < *ingreso)
        return ingreso;
    return std::nullopt;
}

QVariant CEntradasSalidas::pesoDelDia(qint64 idAnimal, const QDate& fecha) const
{
    if (!fecha.isValid())
        return {};
    return conexion()->scalar(
        QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? LIMIT 1"),
        {idAnimal, fecha, diaSiguiente(fecha)});
}

QVariant CEntradasSalidas::valorAnimal(qint64 idAnimal) const
{
    const QString columna = m_modo == Salidas ? QStringLiteral("ValorSalida") : QStringLiteral("ValorIngreso");
    return conexion()->scalar(QStringLiteral("SELECT %1 FROM Animales WHERE IDAnimal = ?").arg(columna), {idAnimal});
}

// Reads the rule from the schema of the open file. A unique index counts only when IDAnimal is its
// single column; one over IDAnimal and Fecha lists two names and does not make the answer true.
bool CEntradasSalidas::unaFilaPorAnimal() const
{
    // The two tables share the rule; the exits table speaks for both in its mode.
    const QString tabla = m_modo == Salidas ? QStringLiteral("SalidaAnimales") : QStringLiteral("EntradaAnimales");
    auto c = conexion();
    db::Statement indices = c->prepare(QStringLiteral("PRAGMA index_list(%1)").arg(db::quoteIdentifier(tabla)));
    QStringList unicos;
    while (indices.next())
        if (indices.value(2).toInt() != 0)
            unicos << indices.value(1).toString();
    for (const QString& indice : unicos) {
        db::Statement columnas = c->prepare(QStringLiteral("PRAGMA index_info(%1)").arg(db::quoteIdentifier(indice)));
        QStringList nombres;
        while (columnas.next())
            nombres << columnas.value(2).toString();
        if (nombres.size() == 1 && nombres.first().compare(QLatin1String("IDAnimal"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Returns the row to correct, or 0 to insert. The remembered id is checked against the table
// first, since that row may be gone. Then the schema decides: under a unique index on IDAnimal the
// animal's row is taken whatever its date, because a second insert would break the index;
// otherwise only a row of the same day counts. An exit of 3 June for an animal with a stored exit
// of 1 March corrects the March row in the first case and inserts in the second.
qint64 CEntradasSalidas::filaRegistro(db::Connection& c, const char* tabla, const char* clave, const Fila& f,
                                      const Guardado& previo) const
{
    const QString t = QLatin1String(tabla), k = QLatin1String(clave);
    // The row this grid row wrote before, while it still belongs to the animal.
    if (previo.idRegistro > 0 && previo.idAnimal == f.idAnimal) {
        const QVariant id = c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? AND IDAnimal = ?").arg(k, t),
                                     {previo.idRegistro, f.idAnimal});
        if (!id.isNull())
            return id.toLongLong();
    }
    const QVariant id =
        unaFilaPorAnimal()
            ? c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE IDAnimal = ? ORDER BY %1 LIMIT 1").arg(k, t),
                       {f.idAnimal})
            : c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? "
                                      "ORDER BY %1 LIMIT 1")
                           .arg(k, t),
                       {f.idAnimal, f.fecha, diaSiguiente(f.fecha)});
    return id.isNull() ? 0 : id.toLongLong();
}

// An empty weight writes nothing, so clearing the cell of a saved row leaves the stored weighing
// in place.
void CEntradasSalidas::guardarPeso(db::Connection& c, const Fila& f)
{
    // The exit's weight is the weighing of that day: a second save corrects it.
    if (f.peso)
        CPesaje::GuardarDelDia(c, qint32(f.idAnimal), f.fecha, *f.peso, CPesaje::PesajeDelDia::Actualizar);
}

void CEntradasSalidas::guardarSalida(db::Connection& c, const Fila& f, Guardado& previo)
{
    const qint64 id = filaRegistro(c, "SalidaAnimales", "IDSalidaAnimales", f, previo);
    EscritorTabla::Valores salida{{QStringLiteral("Fecha"), f.fecha},
                                  {QStringLiteral("IDMotivoSalida"), f.idLista},
                                  {QStringLiteral("Destino"), f.destino}};
    // Only a new row needs the animal; filaRegistro found an existing one by that same animal.
    if (id == 0)
        salida.emplace(salida.begin() + 1, QStringLiteral("IDAnimal"), f.idAnimal);
    const qint64 idRegistro = CSalidaAnimal::Escribir(c, id, salida);

    // An empty value cell reaches the animal as 0, not as null.
    CAnimal::RegistrarSalida(c, f.idAnimal, f.fecha, opcional(f.valor, 0), f.destino, f.idLista);

    // Stays that began on or after the exit go (tombstones first); the latest
    // one left is reopened and, with any other open stay, closed on the day.
    CPastoreo::RegistrarSalida(c, qint32(f.idAnimal), f.fecha);

    guardarPeso(c, f);
    previo.idRegistro = idRegistro;
    previo.rowidPastoreo = 0;
}

void CEntradasSalidas::guardarReingreso(db::Connection& c, const Fila& f, Guardado& previo)
{
    CAnimal::RegistrarReingreso(c, f.idAnimal, f.fecha, opcional(f.valor, 0), f.idLista, kMotivoIngresoReingreso);

    const qint64 id = filaRegistro(c, "EntradaAnimales", "IDEntradaAnimales", f, previo);
    qint64 idRegistro = id;
    if (id == 0)
        idRegistro = CAnimalEntrada::Insertar(c, {{QStringLiteral("Fecha"), f.fecha},
                                                  {QStringLiteral("IDAnimal"), f.idAnimal},
                                                  {QStringLiteral("IDMotivoEntrada"), f.idLista}});
    else
        CAnimalEntrada::Corregir(c, id, {{QStringLiteral("Fecha"), f.fecha}, {QStringLiteral("IDMotivoEntrada"), f.idLista}});

    // The stay this grid row opened before moves with it; otherwise one stay
    // in paddock 1 per animal and day.
    QVariant stay;
    // The remembered rowid is looked up again together with the animal: the stay may have been
    // deleted since, and SQLite can give a freed rowid to another row.
    if (previo.rowidPastoreo > 0 && previo.idAnimal == f.idAnimal)
        stay = c.scalar(QStringLiteral("SELECT rowid FROM Pastoreo WHERE rowid = ? AND IDAnimal = ?"),
                        {previo.rowidPastoreo, f.idAnimal});
    if (stay.isNull())
        stay = c.scalar(QStringLiteral("SELECT rowid FROM Pastoreo WHERE IDPotrero = ? AND IDAnimal = ? AND "
                                       "FechaEntrada >= ? AND FechaEntrada < ? LIMIT 1"),
                        {kPotreroReingreso, f.idAnimal, f.fecha, diaSiguiente(f.fecha)});
    qint64 rowidPastoreo = 0;
    if (stay.isNull()) {
        rowidPastoreo = CPastoreo::AbrirEstancia(c, kPotreroReingreso, qint32(f.idAnimal), f.fecha);
    } else {
        CPastoreo::CorregirEstancia(c, stay.toLongLong(), kPotreroReingreso, f.fecha);
        rowidPastoreo = stay.toLongLong();
    }

    guardarPeso(c, f);
    previo.idRegistro = idRegistro;
    // Keeping the rowid lets a change of date move the stay. Opened on 4 April and saved again as
    // 6 April, it is found by rowid, while the search by day would miss it and open a second one.
    previo.rowidPastoreo = rowidPastoreo;
}

bool CEntradasSalidas::guardar(const Fila& fila, Guardado& previo, QString* error)
{
    auto falla = [error](const QString& m) {
        if (error)
            *error = m;
        return false;
    };
    if (!esValido())
        return falla(QStringLiteral("La ventana no tiene modo de salidas ni de reingresos."));
    if (!fila.fecha.isValid())
        return falla(QStringLiteral("Debe capturar una fecha válida. Formato día/mes/año"));

    // These checks come before the transaction, so a refusal has nothing to undo. Paddock 1 is
    // asked for only on re-entries, since exits open no stay there.
    auto c = conexion();
    if (c->scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {fila.idAnimal}).isNull())
        return falla(QStringLiteral("El animal no existe en la finca."));
    if (m_modo == Reingresos
        && c->scalar(QStringLiteral("SELECT 1 FROM Potreros WHERE IDPotrero = ?"), {kPotreroReingreso}).isNull())
        return falla(QStringLiteral("No existe el potrero número 1, donde se registran los animales que reingresan. "
                                    "Créelo en Potreros y vuelva a guardar la fila."));

    // The writes work on a copy. If one of them or the commit throws, previo still describes what
    // the database holds and not ids that were rolled back.
    Guardado nuevo = previo;
    db::Transaction t(c);
    if (m_modo == Salidas)
        guardarSalida(*c, fila, nuevo);
    else
        guardarReingreso(*c, fila, nuevo);
    t.commit();
    // Set only after the writes, which compare the old idAnimal with the row's to know whether the
    // remembered ids still apply. Set earlier, that test would pass even after the row changed
    // from animal 12 to animal 15.
    nuevo.idAnimal = fila.idAnimal;
    previo = nuevo;
    return true;
}
