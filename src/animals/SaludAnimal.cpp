/*
 * Reads, checks, saves and deletes an animal's event rows in four tables through one set of
 * functions steered by the tab type. The column lists returned by Columnas drive everything: the
 * same order builds the SELECT, indexes the values of a row, picks the check for a cell and names
 * the fields written. A typed cell goes through ValidarCelda, the whole row through
 * ColumnaFaltante, and then Guardar converts the values once more and writes them without refusing
 * any itself. Treatments are written and deleted through their own record classes, the other two
 * types directly through EscritorTabla. Borrar also returns a treatment's supplies before the row
 * disappears.
 */
#include "animals/SaludAnimal.h"

#include "animals/FichaAnimal.h"
#include "animals/MedicionesAnimal.h"
#include "core/EscritorTabla.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/CCurativa.h"
#include "records/CPreventivaAplicada.h"

namespace SaludAnimal {

namespace {

// Brings the forms a date cell can take to a plain day: a date passes as it is, a date with time
// loses the time, and anything else is read as text without its outer blanks. Callers test the
// result with isValid() where a bad date has to be refused.
QDate FechaCelda(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    return FichaAnimal::FechaDeTexto(t);
}

// The emptiness test for date and number cells, where a cell holding just blanks counts as empty,
// unlike in SinValor.
bool Vacia(const QVariant& v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

// A text or list cell is empty only with no value or the empty text: blanks
// typed there are the cell's value, checked and stored as typed.
bool SinValor(const QVariant& v)
{
    return v.isNull() || !v.isValid() || v.toString().isEmpty();
}

// Selects which emptiness test ColumnaFaltante applies: SinValor for these two classes, Vacia for
// dates and numbers.
bool EsTexto(Clase c) { return c == Clase::Texto || c == Clase::Lista; }

}  // namespace

// The name is placed straight into the SQL text by Leer and handed to the table writer, so it must
// match the database table exactly.
QString Tabla(Tipo t)
{
    switch (t) {
    case Tipo::Ultrasonido: return QStringLiteral("MedicionUltrasonido");
    case Tipo::Fertilidad: return QStringLiteral("Fertilidad");
    case Tipo::Preventiva: return QStringLiteral("PreventivaAplicada");
    case Tipo::Curativa: return QStringLiteral("Curativa");
    }
    return {};
}

// Differs from Tabla for the two treatment types, so the two names can't be swapped for one
// another.
QString ClaveRejilla(Tipo t)
{
    switch (t) {
    case Tipo::Ultrasonido: return QStringLiteral("MedicionUltrasonido");
    case Tipo::Fertilidad: return QStringLiteral("Fertilidad");
    case Tipo::Preventiva: return QStringLiteral("SaludPreventiva");
    case Tipo::Curativa: return QStringLiteral("SaludCurativa");
    }
    return {};
}

// The position in these lists is the position in Fila::valores, so adding or moving a column
// shifts the index used by the cell check, the required check and the save. Each `campo` is also a
// real column name, because it goes into the SELECT and the write. The lists are static, so the
// returned reference stays valid after the call.
const std::vector<Columna>& Columnas(Tipo t)
{
    using A = Alineacion;
    static const std::vector<Columna> ultrasonido{
        {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 1500, Clase::Fecha, true, A::Propia, A::Centro},
        {QStringLiteral("AreaLomo"), QStringLiteral("Area Lomo"), 1500, Clase::Numero, true, A::Derecha, A::Centro},
        {QStringLiteral("Profundidad"), QStringLiteral("Profundidad"), 1500, Clase::Numero, false, A::Derecha, A::Centro},
        {QStringLiteral("CodigoTecnicoMuestra"), QStringLiteral("Cód. Técn. Muestreador"), 2400, Clase::Texto, false,
         A::Izquierda, A::Centro},
        {QStringLiteral("CodigoTecnicoInterpreta"), QStringLiteral("Cód. Técn. Interpretador"), 2400, Clase::Texto, false,
         A::Izquierda, A::Centro}};
    static const std::vector<Columna> fertilidad{
        {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 1500, Clase::Fecha, true, A::Centro, A::Centro},
        {QStringLiteral("Descripcion"), QStringLiteral("Descripción"), 5000, Clase::Texto, true}};
    // Treatments: a row without its day or its treatment is no treatment.
    static const std::vector<Columna> preventiva{
        {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 1500, Clase::Fecha, true, A::Izquierda, A::Centro},
        {QStringLiteral("IDPreventiva"), QStringLiteral("Tratamiento"), 2000, Clase::Lista, true, A::Izquierda, A::Izquierda},
        {QStringLiteral("Valor"), QStringLiteral("Cantidad"), 0, Clase::Numero, false, A::Derecha, A::Centro},
        {QStringLiteral("IDListaCuentasKardex"), QStringLiteral("Cuenta kardex"), 2000, Clase::Lista, false, A::Izquierda,
         A::Izquierda}};
    // Tratamiento isn't required here, so a diagnosis can be stored without one. Its two
    // alignments are left out and take the struct's default, Propia.
    static const std::vector<Columna> curativa{
        {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 1500, Clase::Fecha, true, A::Izquierda, A::Centro},
        {QStringLiteral("IDDiagnostico"), QStringLiteral("Diagnóstico"), 2000, Clase::Lista, true, A::Izquierda, A::Izquierda},
        {QStringLiteral("Tratamiento"), QStringLiteral("Tratamiento"), 1500, Clase::Lista, false},
        {QStringLiteral("Valor"), QStringLiteral("Cantidad"), 800, Clase::Numero, false, A::Derecha, A::Centro},
        {QStringLiteral("IDListaCuentasKardex"), QStringLiteral("Cuenta kardex"), 1800, Clase::Lista, false, A::Izquierda,
         A::Izquierda}};
    switch (t) {
    case Tipo::Ultrasonido: return ultrasonido;
    case Tipo::Fertilidad: return fertilidad;
    case Tipo::Preventiva: return preventiva;
    case Tipo::Curativa: return curativa;
    }
    return ultrasonido;
}

std::vector<Fila> Leer(db::Connection& c, Tipo t, qint64 idAnimal)
{
    QStringList campos;
    for (const Columna& col : Columnas(t))
        campos << col.campo;
    // Treatments of the same day keep a fixed order because rowid breaks the tie.
    const bool porFecha = t == Tipo::Preventiva || t == Tipo::Curativa;
    db::Statement st = c.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE IDAnimal = ? ORDER BY %3")
                                     .arg(campos.join(QStringLiteral(", ")), Tabla(t),
                                          porFecha ? QStringLiteral("Fecha, rowid") : QStringLiteral("rowid")));
    st.bindAll({idAnimal});
    std::vector<Fila> filas;
    const auto& cols = Columnas(t);
    while (st.next()) {
        Fila f;
        f.clave = st.value(0).toLongLong();
        for (int i = 0; i < int(cols.size()); ++i) {
            // Column 0 of the query is rowid, so the value of column i sits at i + 1.
            QVariant v = st.value(i + 1);
            if (cols[size_t(i)].clase == Clase::Fecha && !v.isNull())
                v = db::toDateTime(v).date();
            else if (cols[size_t(i)].clase == Clase::Lista && !v.isNull()) {
                // A list cell holds the item's number; a curative treatment
                // typed as free text elsewhere stays as it was written.
                bool numero = false;
                // The text "12" becomes the number 12, while "Vitamina" fails the conversion and
                // stays text.
                const qint64 n = v.toString().trimmed().toLongLong(&numero);
                if (numero)
                    v = n;
            }
            f.valores << v;
        }
        filas.push_back(std::move(f));
    }
    return filas;
}

namespace {

// Expects a query whose first column is the number and whose second is the text; the order of the
// rows is the query's.
Lista LeerLista(db::Connection& c, const QString& sql)
{
    Lista r;
    db::Statement st = c.prepare(sql);
    while (st.next())
        r.emplace_back(st.value(0).toLongLong(), st.value(1).toString());
    return r;
}

}  // namespace

Lista Tratamientos(db::Connection& c, bool soloActivos)
{
    // Active rows are marked with -1, so a filter on 1 would not find them.
    return LeerLista(c, QStringLiteral("SELECT IDPreventiva, DescripcionTratamiento FROM ListaPreventiva %1 ORDER BY DescripcionTratamiento")
                            .arg(soloActivos ? QStringLiteral("WHERE Activo = -1") : QString()));
}

Lista Diagnosticos(db::Connection& c)
{
    return LeerLista(c, QStringLiteral("SELECT IDDiagnostico, Descripcion FROM ListaDiagnosticos ORDER BY Descripcion"));
}

Lista Cuentas(db::Connection& c)
{
    return LeerLista(c, QStringLiteral("SELECT IDListaCuentasKardex, Descripcion FROM ListaCuentasKardex"));
}

// An empty `error` means accepted. A refusal hands back the value as typed, and a column outside
// the list passes unchecked. An accepted empty cell may still belong to a required column: that is
// left to ColumnaFaltante, which looks at the row as a whole.
Celda ValidarCelda(Tipo t, int columna, const QVariant& valor, const QDate& hoy)
{
    const auto& cols = Columnas(t);
    if (columna < 0 || columna >= int(cols.size()))
        return {valor, {}};
    switch (cols[size_t(columna)].clase) {
    case Clase::Fecha: {
        // A fertility date cell holds a date: emptying it is refused here.
        if (Vacia(valor) && t != Tipo::Fertilidad)
            return {QVariant(), {}};
        const QDate d = FechaCelda(valor);
        if (!d.isValid())
            return {valor, QStringLiteral("Debe capturar una fecha, formato yyyy/mm/dd")};
        // Only the fertility date refuses a day after today.
        if (t == Tipo::Fertilidad && d > hoy)
            return {valor, QStringLiteral("La fecha no puede ser mayor a hoy")};
        // The date is returned as a QDate whatever form was typed, which FechaCelda later takes
        // without parsing text.
        return {d, {}};
    }
    case Clase::Numero: {
        if (Vacia(valor))
            return {QVariant(), {}};
        const auto n = MedicionesAnimal::Numero(valor.toString());
        if (!n)
            return {valor, QStringLiteral("Debe digitar un número")};
        return {*n, {}};
    }
    case Clase::Texto:
    case Clase::Lista:
        return {valor, {}};
    }
    return {valor, {}};
}

// A list shorter than the columns counts as having the rest empty. For an ultrasound row with a
// date and an area of two blanks the result is 1, since blanks are empty for a number; two blanks
// in a fertility description count as filled and the result is -1.
int ColumnaFaltante(Tipo t, const QVariantList& valores)
{
    const auto& cols = Columnas(t);
    for (int i = 0; i < int(cols.size()); ++i) {
        const Columna& col = cols[size_t(i)];
        if (col.requerida && (i >= valores.size() || (EsTexto(col.clase) ? SinValor(valores[i]) : Vacia(valores[i]))))
            return i;
    }
    return -1;
}

// Relies on cells already checked: a number that can't be read is stored as 0 here instead of
// being refused. Every column is written on each save, so on an update a value missing from the
// end of `valores` overwrites the stored one with null.
qint64 Guardar(db::Connection& c, Tipo t, qint64 idAnimal, qint64 clave, const QVariantList& valores)
{
    const auto& cols = Columnas(t);
    EscritorTabla::Valores v{{QStringLiteral("IDAnimal"), idAnimal}};
    for (int i = 0; i < int(cols.size()); ++i) {
        QVariant x = i < valores.size() ? valores[i] : QVariant();
        const Columna& col = cols[size_t(i)];
        if (col.clase == Clase::Fecha)
            x = Vacia(x) ? QVariant() : QVariant(FechaCelda(x));
        else if (col.clase == Clase::Numero)
            x = Vacia(x) ? QVariant() : QVariant(MedicionesAnimal::Numero(x.toString()).value_or(0));
        else if (SinValor(x))
            x = QVariant();
        v.emplace_back(col.campo, x);
        // The curative treatment chosen from the list is also the row's
        // treatment number, which the supplies ledger reads.
        if (t == Tipo::Curativa && col.campo == QLatin1String("Tratamiento")) {
            bool numero = false;
            // A chosen item 7 writes 7 in both fields; free text or an empty cell sets
            // IDTratamiento to null, so no number of an earlier choice remains.
            const qint64 id = x.toString().toLongLong(&numero);
            v.emplace_back(QStringLiteral("IDTratamiento"), numero ? QVariant(id) : QVariant());
        }
    }
    if (t == Tipo::Preventiva)
        return CPreventivaAplicada::Guardar(c, clave, v);
    if (t == Tipo::Curativa)
        return CCurativa::Guardar(c, clave, v);
    // Key 0 marks a row not stored yet, and the key of the inserted row is returned so the caller
    // can use it for later updates.
    if (clave == 0)
        return EscritorTabla::Insertar(c, Tabla(t), v);
    EscritorTabla::Actualizar(c, Tabla(t), v, QStringLiteral("rowid = ?"), {clave});
    return clave;
}

// The supplies data are read from the row itself, so this must happen before the deletion. A throw
// on the way leaves before the commit.
void Borrar(db::Connection& c, Tipo t, qint64 clave, const QuitarSalida& quitarSalida)
{
    db::Transaction tr(c.shared_from_this());
    if (quitarSalida && (t == Tipo::Preventiva || t == Tipo::Curativa)) {
        const bool prev = t == Tipo::Preventiva;
        // A curative row with IDTratamiento null or 0 falls back on its Tratamiento text: "12"
        // gives 12, and under SQLite's cast "Vitamina" gives 0, which means no ledger call below.
        db::Statement st = c.prepare(prev ? QStringLiteral("SELECT IDPreventiva, Fecha, Valor, IDListaCuentasKardex FROM PreventivaAplicada "
                                                           "WHERE rowid = ?")
                                          : QStringLiteral("SELECT COALESCE(NULLIF(IDTratamiento, 0), CAST(Tratamiento AS INTEGER)), "
                                                           "Fecha, Valor, IDListaCuentasKardex FROM Curativa WHERE rowid = ?"));
        st.bindAll({clave});
        if (st.next()) {
            const qint64 tratamiento = st.value(0).toLongLong();
            const QDate fecha = db::toDateTime(st.value(1)).date();
            const double cantidad = st.value(2).toDouble();
            const qint64 cuenta = st.value(3).toLongLong();
            // The values are already taken out, so the finished query is released before the
            // ledger callback and the deletion use the database.
            st = db::Statement();
            // A row without a treatment number has no exit to return and is still deleted.
            if (tratamiento > 0
                && !quitarSalida(tratamiento, fecha, prev ? 3 : 2, cantidad, cuenta))
                throw db::Error(db::err::kEngine, QStringLiteral("No se pudo devolver al kárdex la salida de insumos del tratamiento."));
        }
    }
    if (t == Tipo::Preventiva)
        CPreventivaAplicada::BorrarFila(c, clave);
    else if (t == Tipo::Curativa)
        CCurativa::BorrarFila(c, clave);
    else
        EscritorTabla::Borrar(c, Tabla(t), QStringLiteral("rowid = ?"), {clave});
    // Ledger change and deletion become final together, so this stays the last step.
    tr.commit();
}

}  // namespace SaludAnimal
