/*
 * Drives an editable grid of an animal's events, one event type at a time. DisenoDe is the centre:
 * it gives the table and the ordered columns of a type, and reading, validating, comparing and the
 * choice lists rely on those column positions. A typed cell passes through Validar, and Guardar
 * then compares the old row with the new one and hands the changed fields to the record class of
 * the type. Saving and deleting run in a transaction, which also covers the calving's
 * first-control date when a first milking changes.
 */
#include "animals/EditorEventos.h"

#include "animals/FichaAnimal.h"
#include "animals/MedicionesAnimal.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/CAborto.h"
#include "records/CCalorServicio.h"
#include "records/CCondicionCorporal.h"
#include "records/CControlLechero.h"
#include "records/CLana.h"
#include "records/CPalpacion.h"
#include "records/CParto.h"
#include "records/CPesaje.h"
#include "records/CSecado.h"

namespace EditorEventos {

namespace {

using A = SaludAnimal::Alineacion;

// Titles are read as UTF-8 because they carry accents; field names are plain ASCII and go into SQL
// as they stand.
Columna col(const char* campo, const char* titulo, Clase clase, bool visible = true, int ancho = 0,
            A celda = A::Propia, A encabezado = A::Propia)
{
    return {QString::fromLatin1(campo), QString::fromUtf8(titulo), clase, visible, ancho, celda, encabezado};
}

// Reduces a stored value to its day, so that comparisons and displayed dates ignore the time.
QDate dia(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate ? v.toDate() : db::toDateTime(v).date();
}

}  // namespace

// Finds the days that bound the period after calving number parto. An invalid date on either side
// means the period is open there.
Periodo PeriodoParto(db::Connection& c, qint64 idAnimal, int parto)
{
    Periodo p;
    db::Statement st = c.prepare(QStringLiteral("SELECT IDParto, Fecha FROM Partos WHERE IDAnimal = ? ORDER BY IDParto DESC"));
    st.bindAll({idAnimal});
    while (st.next()) {
        const int n = st.value(0).toInt();
        // Rows come in descending number, so fin is overwritten until it holds the calving just
        // after parto. With calvings 1 to 4 and parto 2, fin takes the date of 4, then of 3, and
        // inicio takes that of 2.
        if (n > parto)
            p.fin = dia(st.value(1));
        else if (n == parto && !st.value(1).isNull())
            p.inicio = dia(st.value(1));
    }
    return p;
}

// Column order is a contract: other functions use fixed indexes, such as 0 for Fecha, 2 for
// EsPrimero in Leche, 2 and 3 for the lists of Servicios, and 2 and 4 to 7 for those of
// Palpaciones. Inserting or moving a column means changing them as well.
Diseno DisenoDe(const QString& tipo)
{
    using C = Clase;
    if (tipo == QLatin1String("Servicios"))
        return {QStringLiteral("CaloresServicios"),
                {col("Fecha", "Fecha", C::Fecha, true, 1000), col("EsServicio", "Es Servicio", C::Casilla, true, 1000, A::Centro),
                 col("IDToro", "ID Reproductor", C::Lista, true, 2000, A::Izquierda),
                 col("IDEmpleado", "Encargado", C::Lista, true, 2000, A::Izquierda), col("Observaciones", "Observaciones", C::Texto),
                 col("Modificado", "Modificado", C::Sello), col("GuidCalorServicio", "", C::Guid, false)}};
    if (tipo == QLatin1String("Palpaciones"))
        return {QStringLiteral("Palpaciones"),
                {col("Fecha", "Fecha", C::Fecha, true, 1000, A::Centro), col("DiasGestacion", "Dias gestación", C::Numero, true, 0, A::Centro),
                 col("EstimarPorPalpacion", "Estimar por", C::Lista, true, 0, A::Izquierda),
                 col("FechaPartoEsperado", "Parto Esperado", C::Fecha, true, 1500, A::Izquierda),
                 col("IDHallazgoOvarico", "Ovario Derecho", C::Lista), col("IDHallazgoUtero", "Ovario izquierdo", C::Lista),
                 col("IDHallazgoCervix", "Utero", C::Lista), col("IDHallazgoSecrecion", "Secreción", C::Lista),
                 col("Tratamiento", "Tratamiento", C::Texto), col("Modificado", "Modificado", C::Sello),
                 col("GuidPalpacion", "", C::Guid, false)}};
    if (tipo == QLatin1String("Abortos"))
        return {QStringLiteral("Abortos"),
                {col("Fecha", "Fecha", C::Fecha, true, 1000), col("EdadFeto", "Edad feto", C::Numero, true, 0, A::Centro),
                 col("Sexo", "Sexo", C::Lista, true, 0, A::Izquierda),
                 col("Observaciones", "Observaciones", C::Texto), col("Modificado", "Modificado", C::Sello, false),
                 col("GuidAborto", "", C::Guid, false)}};
    if (tipo == QLatin1String("Peso"))
        return {QStringLiteral("Pesajes"), {col("Fecha", "Fecha", C::Fecha, true, 1500, A::Izquierda, A::Centro),
                                            col("Peso", "Peso", C::Numero, true, 1500, A::Propia, A::Centro),
                                            col("Modificado", "Modificado", C::Sello, false), col("GuidPesaje", "", C::Guid, false)}};
    if (tipo == QLatin1String("Lana"))
        return {QStringLiteral("Lana"), {col("Fecha", "Fecha", C::Fecha, true, 1500, A::Izquierda, A::Centro),
                                         col("LanaKilos", "LanaKilos", C::Numero, true, 1500, A::Propia, A::Centro),
                                         col("Modificado", "Modificado", C::Sello, false), col("GuidLana", "", C::Guid, false)}};
    if (tipo == QLatin1String("Condicion"))
        return {QStringLiteral("CondicionCorporal"),
                {col("Fecha", "Fecha", C::Fecha, true, 1500, A::Izquierda, A::Centro),
                 col("Condicion", "Condicion", C::Numero, true, 1500, A::Propia, A::Centro), col("Modificado", "Modificado", C::Sello),
                 col("GuidCondicionCorporal", "", C::Guid, false)}};
    if (tipo == QLatin1String("Leche"))
        return {QStringLiteral("ControlLechero"),
                {col("Fecha", "Fecha", C::Fecha, true, 1000, A::Centro), col("Litros", "Litros", C::Numero, true, 0, A::Centro),
                 col("EsPrimero", "Primer Ordeño", C::Casilla, true, 2000, A::Centro),
                 col("DiasLactancia", "Dias lactancia", C::Numero, true, 0, A::Centro), col("Modificado", "Modificado", C::Sello),
                 col("GuidControlLechero", "", C::Guid, false)}};
    if (tipo == QLatin1String("Secado"))
        return {QStringLiteral("Secado"), {col("Fecha", "Fecha", C::Fecha), col("DiasLactancia", "DiasLactancia", C::Numero),
                                           col("Modificado", "Modificado", C::Sello, false), col("GuidSecado", "", C::Guid, false)}};
    // An unknown type gives an empty table name, which Leer and Borrar test for.
    return {};
}

std::vector<Fila> Leer(db::Connection& c, const QString& tipo, qint64 idAnimal, const Periodo& p)
{
    const Diseno d = DisenoDe(tipo);
    if (d.tabla.isEmpty())
        return {};
    QStringList campos;
    for (const Columna& k : d.columnas)
        campos << k.campo;
    QString donde = QStringLiteral("IDAnimal = ?");
    QVariantList params{idAnimal};
    const bool servicios = tipo == QLatin1String("Servicios");
    // The other types list the animal's events of all periods; these three follow the calving
    // period.
    if (servicios || tipo == QLatin1String("Palpaciones") || tipo == QLatin1String("Leche")) {
        // Both ends count when both are known: with calvings on 10 March 2024 and 1 February 2025,
        // a recording on either day is included.
        if (p.inicio.isValid() && p.fin.isValid()) {
            donde += QStringLiteral(" AND date(Fecha) BETWEEN date(?) AND date(?)");
            params << p.inicio << p.fin;
        } else if (p.fin.isValid()) {
            // With an end alone, a service on the day of the calving is left out, while a
            // palpation or a milk recording on that day stays in.
            donde += servicios ? QStringLiteral(" AND date(Fecha) < date(?)") : QStringLiteral(" AND date(Fecha) <= date(?)");
            params << p.fin;
        } else if (p.inicio.isValid()) {
            // With a start alone, the calving day itself is excluded, unlike in the closed period
            // above.
            donde += QStringLiteral(" AND date(Fecha) > date(?)");
            params << p.inicio;
        } else if (tipo == QLatin1String("Leche")) {
            // Without calvings the recordings are still those of some day,
            // as when a calving bounds them.
            donde += QStringLiteral(" AND date(Fecha) > date(?)");
            // An event without a date fails this comparison, since date(Null) is Null; without the
            // condition such rows would be listed.
            params << QDate(1899, 12, 30);
        }
    }
    // Table and field names come from DisenoDe and can be placed in the text; the animal and the
    // dates are bound. The rowid breaks ties between events of the same date, newest key first.
    db::Statement st = c.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY Fecha DESC, rowid DESC")
                                     .arg(campos.join(QStringLiteral(", ")), d.tabla, donde));
    st.bindAll(params);
    std::vector<Fila> filas;
    while (st.next()) {
        Fila f;
        f.clave = st.value(0).toLongLong();
        for (int i = 0; i < campos.size(); ++i) {
            // The rowid takes position 0 of the result, so field i is read from i + 1.
            QVariant v = st.value(i + 1);
            if (d.columnas[size_t(i)].clase == Clase::Fecha && !v.isNull())
                v = dia(v);
            else if ((d.columnas[size_t(i)].clase == Clase::Lista || d.columnas[size_t(i)].clase == Clase::Casilla)
                     && v.typeId() == QMetaType::Bool)
                v = v.toBool() ? -1 : 0;  // yes/no lists and boxes hold -1 / 0
            f.valores << v;
        }
        filas.push_back(std::move(f));
    }
    return filas;
}

// Returns an empty text when the cell is accepted, with the value to store in valor; otherwise the
// message to show, with valor untouched.
QString Validar(const QString& tipo, int col, const QVariant& tecleado, QVariant& valor)
{
    const Diseno d = DisenoDe(tipo);
    if (col < 0 || col >= int(d.columnas.size()))
        return QStringLiteral("Columna no válida.");
    // The date control delivers a QDate and the keyboard a text; both are brought to text so that
    // one emptiness test serves them.
    const QString texto = tecleado.typeId() == QMetaType::QDate ? FichaAnimal::TextoFecha(tecleado.toDate()) : tecleado.toString();
    switch (d.columnas[size_t(col)].clase) {
    case Clase::Sello:
    case Clase::Guid:
        return QStringLiteral("Esta columna no se puede modificar.");
    case Clase::Fecha: {
        // The event's own date, column 0, is required. Any other date, such as the expected
        // calving of a palpation, may be cleared and is stored as Null.
        if (texto.trimmed().isEmpty() && col != 0) {
            valor = QVariant();
            return {};
        }
        const QDate f = tecleado.typeId() == QMetaType::QDate ? tecleado.toDate() : FichaAnimal::FechaDeTexto(texto);
        if (!f.isValid())
            return QStringLiteral("Debe capturar una fecha válida");
        valor = f;
        return {};
    }
    case Clase::Numero: {
        // An emptied number is stored as Null, which keeps "not measured" apart from 0.
        if (texto.trimmed().isEmpty()) {
            valor = QVariant();
            return {};
        }
        const auto n = MedicionesAnimal::Numero(texto);
        if (!n)
            return QStringLiteral("Debe digitar un número");
        valor = *n;
        return {};
    }
    case Clase::Casilla:
        // Uses the same -1 and 0 that Leer gives for a box, so an unchanged tick compares equal in
        // Guardar.
        valor = tecleado.toBool() ? -1 : 0;
        return {};
    case Clase::Lista:
        valor = tecleado.isNull() ? QVariant() : QVariant(tecleado.toLongLong());
        return {};
    case Clase::Texto:
        valor = texto;
        return {};
    }
    return {};
}

void Guardar(db::Connection& c, const QString& tipo, qint64 idAnimal, const Fila& anterior, const Fila& nueva)
{
    const Diseno d = DisenoDe(tipo);
    EscritorTabla::Valores cambios;
    for (size_t i = 0; i < d.columnas.size(); ++i) {
        const Clase k = d.columnas[i].clase;
        if (k == Clase::Sello || k == Clase::Guid)
            continue;  // the writer stamps; the GUID is the row's own
        // A row shorter than the design counts as having Null in the missing cells.
        const QVariant a = int(i) < anterior.valores.size() ? anterior.valores[int(i)] : QVariant();
        const QVariant b = int(i) < nueva.valores.size() ? nueva.valores[int(i)] : QVariant();
        if (a != b)
            cambios.emplace_back(d.columnas[i].campo, b);
    }
    // An unchanged row returns here, before a transaction is opened or a record class called.
    if (cambios.empty())
        return;
    db::Transaction t(c.shared_from_this());
    if (tipo == QLatin1String("Servicios"))
        CCalorServicio::Corregir(c, nueva.clave, cambios);
    else if (tipo == QLatin1String("Palpaciones"))
        CPalpacion::Corregir(c, nueva.clave, cambios);
    else if (tipo == QLatin1String("Peso"))
        CPesaje::Corregir(c, nueva.clave, cambios);
    else if (tipo == QLatin1String("Condicion"))
        CCondicionCorporal::Corregir(c, nueva.clave, cambios);
    else if (tipo == QLatin1String("Secado"))
        CSecado::Corregir(c, nueva.clave, cambios);
    else if (tipo == QLatin1String("Leche")) {
        CControlLechero::Corregir(c, nueva.clave, cambios);
        // The calving's first-control date follows the first milking.
        const bool eraPrimero = anterior.valores.value(2).toBool();
        // Index 2 is EsPrimero and index 0 is Fecha in the Leche design.
        const bool esPrimero = nueva.valores.value(2).toBool();
        const QDate antes = dia(anterior.valores.value(0));
        const QDate ahora = dia(nueva.valores.value(0));
        // The old date goes when the recording stops being the first or moves to another day.
        // Moving a first milking from 5 May to 8 May runs both steps, removing the 5th and then
        // setting the 8th; changing just the litres runs neither.
        if (eraPrimero && (!esPrimero || antes != ahora))
            CParto::QuitarPrimerControl(c, qint32(idAnimal), antes);
        if (esPrimero && (!eraPrimero || antes != ahora))
            CParto::PonerPrimerControl(c, qint32(idAnimal), ahora);
    } else if (tipo == QLatin1String("Abortos")) {
        CAborto::Corregir(c, nueva.clave, idAnimal, cambios);
    } else if (tipo == QLatin1String("Lana")) {
        CLana::Corregir(c, nueva.clave, idAnimal, cambios);
    } else {
        throw db::Error(5, QStringLiteral("Tipo de evento no válido: ") + tipo);
    }
    // Reached once the row and any first-control change have both gone through, so the two are
    // committed together.
    t.commit();
}

// The whole row is needed, not just its key: a first milking also takes its date off the calving.
void Borrar(db::Connection& c, const QString& tipo, qint64 idAnimal, const Fila& fila)
{
    const Diseno d = DisenoDe(tipo);
    // The check comes first because the final branch below has no test of its own: it takes
    // whatever type remains as Lana. A type added to DisenoDe needs its own branch before it.
    if (d.tabla.isEmpty())
        throw db::Error(5, QStringLiteral("Tipo de evento no válido: ") + tipo);
    db::Transaction t(c.shared_from_this());
    if (tipo == QLatin1String("Servicios"))
        CCalorServicio::BorrarFila(c, fila.clave);
    else if (tipo == QLatin1String("Palpaciones"))
        CPalpacion::BorrarFila(c, fila.clave);
    else if (tipo == QLatin1String("Peso"))
        CPesaje::BorrarFila(c, fila.clave);
    else if (tipo == QLatin1String("Condicion"))
        CCondicionCorporal::BorrarFila(c, fila.clave);
    else if (tipo == QLatin1String("Secado"))
        CSecado::BorrarFila(c, fila.clave);
    else if (tipo == QLatin1String("Leche")) {
        // The date comes from the row as it was read, and the calving is updated in the same
        // transaction that deletes the recording.
        if (fila.valores.value(2).toBool())
            CParto::QuitarPrimerControl(c, qint32(idAnimal), dia(fila.valores.value(0)));
        CControlLechero::BorrarFila(c, fila.clave);
    } else if (tipo == QLatin1String("Abortos")) {
        CAborto::BorrarFila(c, fila.clave, idAnimal);
    } else {
        CLana::BorrarFila(c, fila.clave, idAnimal);
    }
    t.commit();
}

std::vector<std::pair<qint64, QString>> Toros(db::Connection& c)
{
    // Code 0 comes first, before the animals sorted by name, and lets a row record a heat without
    // a service.
    std::vector<std::pair<qint64, QString>> r{{0, QStringLiteral("Calor no servido")}};
    // Males that are breeders or straws and have no castration date; a Null sex does not match.
    db::Statement st = c.prepare(QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Sexo = 0 AND (Rep <> 0 OR EsPajilla <> 0) "
                                                "AND FechaCastracion IS NULL ORDER BY Nombre"));
    while (st.next())
        r.emplace_back(st.value(0).toLongLong(), st.value(1).toString());
    return r;
}

bool ListaDeToros(const QString& tipo, int col)
{
    return tipo == QLatin1String("Servicios") && col == 2;
}

bool ListaDeTabla(const QString& tipo, int col)
{
    // Covers the lists filled from a table other than Animales: the employee of a service and the
    // four findings of a palpation. The fixed two-value lists are not included.
    return (tipo == QLatin1String("Servicios") && col == 3) || (tipo == QLatin1String("Palpaciones") && col >= 4 && col <= 7);
}

// Gives the code and text pairs to offer in a cell. A column without a list gives an empty result.
std::vector<std::pair<QVariant, QString>> ListaDe(db::Connection& c, const QString& tipo, int col)
{
    std::vector<std::pair<QVariant, QString>> r;
    auto tabla = [&](const QString& sql, const QVariantList& p = {}) {
        // A blank entry with code 0 leads the table lists, so that a choice can be undone.
        r.emplace_back(QVariant(0), QString());
        db::Statement st = c.prepare(sql);
        st.bindAll(p);
        while (st.next())
            r.emplace_back(st.value(0), st.value(1).toString());
    };
    if (ListaDeToros(tipo, col)) {
        for (const auto& [id, nombre] : Toros(c))
            r.emplace_back(QVariant(id), nombre);
    } else if (tipo == QLatin1String("Servicios") && col == 3) {
        tabla(QStringLiteral("SELECT IDEmpleado, Nombre FROM ListaEmpleados ORDER BY Nombre"));
    } else if (tipo == QLatin1String("Palpaciones") && col == 2) {
        // The codes -1 and 0 match what Leer makes of a yes/no field, so the stored value finds
        // its entry.
        r = {{QVariant(-1), QStringLiteral("Estimar por Ctrl. Repr.")}, {QVariant(0), QStringLiteral("Estimar por Servicio")}};
    } else if (tipo == QLatin1String("Palpaciones") && col >= 4 && col <= 7) {
        // Columns 4 and 5, the two ovaries by their titles, share the findings of part 0. Column 6
        // gives part 1 and column 7 gives part 2.
        const int parte = col <= 5 ? 0 : col - 5;
        tabla(QStringLiteral("SELECT IDHallazgo, Descripcion FROM ListaHallazgos WHERE Parte = ? ORDER BY Descripcion"), {parte});
    } else if (tipo == QLatin1String("Abortos") && col == 2) {
        // Here 0 is male and -1 female, the same convention as Sexo in CCategoria.
        r = {{QVariant(0), QStringLiteral("Macho")}, {QVariant(-1), QStringLiteral("Hembra")}};
    }
    return r;
}

}  // namespace EditorEventos
