/*
 * Covers an animal's health records: treatments, preventive applications, abortions and the list
 * of diagnoses. Rows are written through the record classes' static functions and mostly read back
 * with plain SQL by rowid, so the stored columns are checked apart from the code that wrote them.
 * New rows are expected to carry a GUID and two stamps from the Reloj clock, and deleted ones to
 * leave a tombstone in RegistroEliminado. Stamps are compared for equality, so the clock must
 * stand still between a write and its check.
 */
#include "support/FincaPrueba.h"

#include "core/Reloj.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/CAborto.h"
#include "records/CCurativa.h"
#include "records/CListaDiagnosticos.h"
#include "records/CPreventivaAplicada.h"

using namespace fincaprueba;

namespace {

class SaludRegistrosTest : public FincaRegistros {
protected:
    db::Connection& c() { return *finca->conexion(); }

    // The stamps and GUID of the row with that rowid.
    void esperarSellada(const QString& tabla, const QString& columnaGuid, qint64 clave)
    {
        SCOPED_TRACE(tabla.toStdString());
        // Table and column names cannot be bound as parameters, so they are composed into the
        // text, while the key is bound.
        const QString guid = uno(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columnaGuid, tabla), {clave}).toString();
        EXPECT_TRUE(guid.startsWith(QLatin1Char('{'))) << guid.toStdString();
        // Holds only while the clock has not moved since the insert, so a row has to be checked
        // before Reloj::Fijar is called.
        EXPECT_EQ(uno(QStringLiteral("SELECT Creado FROM %1 WHERE rowid = ?").arg(tabla), {clave}).toDateTime(), Reloj::Ahora());
        EXPECT_EQ(uno(QStringLiteral("SELECT Modificado FROM %1 WHERE rowid = ?").arg(tabla), {clave}).toDateTime(), Reloj::Ahora());
    }
    // Returns the first row's values in SELECT order, or an empty list when nothing matches, so
    // callers check the size before indexing.
    QVariantList fila(const QString& consulta, const QVariantList& p)
    {
        db::Statement st = c().prepare(consulta);
        st.bindAll(p);
        QVariantList r;
        if (st.next())
            for (int i = 0; i < st.columnCount(); ++i)
                r << st.value(i);
        return r;
    }
    qint64 lapidas(const QString& tabla) { return cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = ?"), {tabla}); }
};

// Each shape the callers write: a column left empty stays NULL; the key is
// the new row's, with rows of other animals already there.
TEST_F(SaludRegistrosTest, CurativaEscribeLaFilaConSusCamposYSellos)
{
    sql("INSERT INTO Curativa (IDAnimal, IDDiagnostico, Fecha) VALUES (9, 19, '2022-01-01')");
    const QDate dia(2022, 5, 3);

    // The constructor takes what a row must have; an optional column left unset, as in k2, has to
    // reach the table as NULL and not as zero or empty text.
    CCurativa::Fila marca(4, 21, dia);
    marca.tratamiento = QStringLiteral("+");
    const qint64 k1 = CCurativa::Insertar(c(), marca);
    const qint64 k2 = CCurativa::Insertar(c(), CCurativa::Fila(4, 23, dia));
    const qint64 k3 = CCurativa::Insertar(c(), 5, 30, dia, QStringLiteral("Entrada múltiple"), 2.5, 7, 3);

    struct Caso {
        qint64 clave;
        QVariantList esperado;  // IDAnimal, IDDiagnostico, Tratamiento, Valor, IDTratamiento, IDListaCuentasKardex
    };
    // An empty QVariant stands for an expected NULL.
    const Caso casos[] = {{k1, {4, 21, "+", QVariant(), QVariant(), QVariant()}},
                          {k2, {4, 23, QVariant(), QVariant(), QVariant(), QVariant()}},
                          {k3, {5, 30, "Entrada múltiple", 2.5, 7, 3}}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.clave);
        const auto f = fila(QStringLiteral("SELECT IDAnimal, IDDiagnostico, Tratamiento, Valor, IDTratamiento, "
                                                  "IDListaCuentasKardex, Fecha FROM Curativa WHERE rowid = ?"),
                                   {caso.clave});
        // Stops here if the row is missing, because indexing the empty list below would be out of
        // range.
        ASSERT_EQ(f.size(), 7);
        // Covers the six columns listed in the case; the seventh, the date, is checked apart.
        // Values are compared as text because the database may return another numeric type than
        // the literal's.
        for (int i = 0; i < 6; ++i) {
            if (caso.esperado[i].isNull())
                EXPECT_TRUE(f[i].isNull()) << i;
            else
                EXPECT_EQ(f[i].toString(), caso.esperado[i].toString()) << i;
        }
        EXPECT_EQ(db::toDateTime(f[6]).date(), dia);
        esperarSellada(QStringLiteral("Curativa"), QStringLiteral("GuidCurativa"), caso.clave);
    }
    // The three inserted here and the one stored beforehand.
    EXPECT_EQ(cuenta("Curativa"), 4);
}

// The animal window's grid: a new row, the same row corrected, then deleted
// with its tombstone; a caller's rollback takes the rows back.
TEST_F(SaludRegistrosTest, TratamientosDeLaRejillaGuardanCorrigenYBorran)
{
    const EscritorTabla::Valores nueva{{"IDAnimal", 4}, {"Fecha", QDate(2022, 5, 3)}, {"IDPreventiva", 2}, {"Valor", 1.0}};
    // Key 0 asks for a new row and returns its key. A real key changes the given columns of that
    // row and comes back unchanged.
    const qint64 p = CPreventivaAplicada::Guardar(c(), 0, nueva);
    esperarSellada(QStringLiteral("PreventivaAplicada"), QStringLiteral("GuidPreventivaAplicada"), p);
    // Without moving the clock, the old Modificado would still equal the current time and an
    // update that forgot the stamp would go unnoticed.
    Reloj::Fijar(Reloj::Ahora().addSecs(60));
    EXPECT_EQ(CPreventivaAplicada::Guardar(c(), p, {{"Valor", 3.0}}), p);
    EXPECT_EQ(uno("SELECT Valor FROM PreventivaAplicada WHERE rowid = ?", {p}).toDouble(), 3.0);
    EXPECT_EQ(uno("SELECT Modificado FROM PreventivaAplicada WHERE rowid = ?", {p}).toDateTime(), Reloj::Ahora());
    EXPECT_EQ(cuenta("PreventivaAplicada"), 1);

    const qint64 k = CCurativa::Guardar(c(), 0, {{"IDAnimal", 4}, {"Fecha", QDate(2022, 5, 3)}, {"IDDiagnostico", 19}});
    // Read before the delete, since afterwards the tombstone is the only place left to find it.
    const QString guid = uno("SELECT GuidCurativa FROM Curativa WHERE rowid = ?", {k}).toString();
    CCurativa::BorrarFila(c(), k);
    CPreventivaAplicada::BorrarFila(c(), p);
    // Counts cannot be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(cuenta("Curativa") + cuenta("PreventivaAplicada"), 0);
    EXPECT_EQ(cuenta("RegistroEliminado", "NombreTabla = 'Curativa' AND GuidRegistro = ?", {guid}), 1);
    EXPECT_EQ(lapidas(QStringLiteral("PreventivaAplicada")), 1);

    {
        // The block ends without a commit, so leaving it undoes both inserts. That works only if
        // Insertar joins the caller's transaction and does not commit by itself.
        db::Transaction t(finca->conexion());
        CPreventivaAplicada::Insertar(c(), 4, 2, QDate(2022, 5, 4), 1.5, 0);
        CCurativa::Insertar(c(), CCurativa::Fila(4, 19, QDate(2022, 5, 4)));
    }
    EXPECT_EQ(cuenta("Curativa") + cuenta("PreventivaAplicada"), 0);
}

// Abortions are numbered per female, one past her latest by date.
TEST_F(SaludRegistrosTest, AbortoNumeradoPorHembraYCorregidoSoloEnLaSuya)
{
    sql("INSERT INTO Abortos (IDAnimal, Aborto, Fecha) VALUES (4, 1, '2021-01-10'), (4, 2, '2021-08-10')");
    const qint64 k = CAborto::Registrar(c(), 4, QDate(2022, 5, 3), 90, QStringLiteral("Feto de 3 meses"));
    // This female has no earlier abortion, so hers is number 1 on the same day that the other's is
    // number 3.
    const qint64 otra = CAborto::Registrar(c(), 5, QDate(2022, 5, 3), 0, QString());
    const auto f = fila("SELECT IDAnimal, Aborto, EdadFeto, Observaciones, Sexo FROM Abortos WHERE rowid = ?", {k});
    ASSERT_EQ(f.size(), 5);
    EXPECT_EQ(f[0].toInt(), 4);
    EXPECT_EQ(f[1].toInt(), 3);
    EXPECT_EQ(f[2].toDouble(), 90.0);
    EXPECT_EQ(f[3].toString(), "Feto de 3 meses");
    // Registrar is given no sex, so the column stays NULL.
    EXPECT_TRUE(f[4].isNull());
    EXPECT_EQ(uno("SELECT Aborto FROM Abortos WHERE rowid = ?", {otra}).toInt(), 1);
    esperarSellada(QStringLiteral("Abortos"), QStringLiteral("GuidAborto"), k);

    // Another female's row key changes and deletes nothing.
    CAborto::Corregir(c(), k, 5, {{"EdadFeto", 60}});
    CAborto::BorrarFila(c(), k, 5);
    EXPECT_EQ(uno("SELECT EdadFeto FROM Abortos WHERE rowid = ?", {k}).toDouble(), 90.0);
    CAborto::Corregir(c(), k, 4, {{"EdadFeto", 60}});
    EXPECT_EQ(uno("SELECT EdadFeto FROM Abortos WHERE rowid = ?", {k}).toDouble(), 60.0);
    CAborto::BorrarFila(c(), k, 4);
    // The two abortions stored at the start remain.
    EXPECT_EQ(cuenta("Abortos", "IDAnimal = 4"), 2);
    // One tombstone for two delete calls: the one with the wrong female wrote none.
    EXPECT_EQ(lapidas(QStringLiteral("Abortos")), 1);
}

// A diagnosis typed again, letter case and spaces aside, is the listed one;
// a new text is stored trimmed, its number from the insert.
TEST_F(SaludRegistrosTest, DiagnosticoSeHallaPorTextoSinDuplicarse)
{
    // The list already holds entries, so the final count is taken relative to this one.
    const qint64 antes = cuenta("ListaDiagnosticos");
    const struct {
        const char* texto;
        qint64 numero;
    } conocidos[] = {{"Aborto", 19}, {"  aborto ", 19}, {"PARTO DISTÓCICO", 22}, {"cría momificada", 20}};
    for (const auto& caso : conocidos) {
        SCOPED_TRACE(caso.texto);
        // SQLite's built-in case folding covers ASCII only, so matching an accented letter such as
        // Ó in either case takes more than NOCASE.
        EXPECT_EQ(CListaDiagnosticos::Buscar(c(), caso.texto), caso.numero);
        EXPECT_EQ(CListaDiagnosticos::ObtenerCrear(c(), caso.texto), caso.numero);
    }
    // Buscar answers 0 for a text that is not listed and adds nothing.
    EXPECT_EQ(CListaDiagnosticos::Buscar(c(), "Cojera"), 0);
    const qint64 nuevo = CListaDiagnosticos::ObtenerCrear(c(), "  Cojera ");
    EXPECT_EQ(uno("SELECT IDDiagnostico FROM ListaDiagnosticos WHERE Descripcion = 'Cojera'").toLongLong(), nuevo);
    EXPECT_EQ(CListaDiagnosticos::ObtenerCrear(c(), "COJERA"), nuevo);
    // A single new row shows that neither the known texts in the loop nor "COJERA" was added
    // again.
    EXPECT_EQ(cuenta("ListaDiagnosticos"), antes + 1);
    esperarSellada(QStringLiteral("ListaDiagnosticos"), QStringLiteral("GuidListaDiagnostico"), nuevo);

    // Crear adds what it is given: the windows look and ask first.
    const qint64 otro = CListaDiagnosticos::Crear(c(), "Neumonía");
    EXPECT_GT(otro, nuevo);
    EXPECT_EQ(uno("SELECT Descripcion FROM ListaDiagnosticos WHERE IDDiagnostico = ?", {otro}).toString(), "Neumonía");
}

}  // namespace
