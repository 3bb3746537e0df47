/*
 * Tests the rain records of CLluvias through the connection that finca supplies: one row per date,
 * the period query, and deletions that leave a tombstone in RegistroEliminado. Saves and deletions
 * go through a CLluvias::Filas member, while results are read back with plain SQL or with the
 * query DelPeriodo builds. The counts cover whole tables, so a test relies on starting with no
 * rain rows.
 */
#include "support/FincaPrueba.h"

#include "climate/CLluvias.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include <gtest/gtest.h>

using fincaprueba::D;

namespace {

class Lluvias : public fincaprueba::FincaTest {
protected:
    // With fila empty a row is inserted and its rowid returned; with a rowid given, that row is
    // updated instead.
    qint64 guardar(const QDate& fecha, double mm, std::optional<qint64> fila = {})
    {
        return filas.Guardar(*finca->conexion(), fila, {{QStringLiteral("Fecha"), fecha}, {QStringLiteral("Cantidad"), mm}});
    }
    // "fecha=mm" in the order of the query.
    QStringList periodo(const QDate& inicio, const QDate& fin)
    {
        const CLluvias::Consulta q = CLluvias::DelPeriodo(inicio, fin);
        auto st = finca->conexion()->prepare(q.sql);
        st.bindAll(q.parametros);
        QStringList r;
        while (st.next())
            r << st.value(0).toDate().toString(Qt::ISODate) + u'=' + st.value(1).toString();
        return r;
    }
    // Gives the number of the db::Error that f throws, or 0 if f ends normally, so one helper
    // serves both refused and accepted saves. An exception of another type passes through and
    // fails the test.
    long refusal(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.description, CLluvias::kFechaRepetida);
            return e.number;
        }
        return 0;
    }

    CLluvias::Filas filas;
};

TEST_F(Lluvias, UnaFilaNuevaLlevaGuidYSellos)
{
    const qint64 id = guardar(D("2024-05-02"), 12.5);
    auto st = finca->conexion()->prepare(
        QStringLiteral("SELECT GuidLluviaRegistro, Creado, Modificado, Cantidad FROM Lluvias WHERE rowid = ?"));
    st.bindAll({id});
    ASSERT_TRUE(st.next());
    EXPECT_TRUE(st.value(0).toString().startsWith(u'{'));
    EXPECT_FALSE(st.value(1).isNull());
    EXPECT_FALSE(st.value(2).isNull());
    EXPECT_DOUBLE_EQ(st.value(3).toDouble(), 12.5);
}

TEST_F(Lluvias, UnaSegundaFilaParaLaFechaSeRechaza)
{
    const qint64 mayo = guardar(D("2024-05-02"), 12.5);
    const qint64 junio = guardar(D("2024-06-01"), 3);
    EXPECT_EQ(refusal([&] { guardar(D("2024-05-02"), 40); }), db::err::kOwnerRefused);
    // Another row moved onto the taken date: refused too.
    EXPECT_EQ(refusal([&] { guardar(D("2024-05-02"), 3, junio); }), db::err::kOwnerRefused);
    // The row itself keeps its date when its amount is corrected.
    EXPECT_EQ(refusal([&] { guardar(D("2024-05-02"), 14, mayo); }), 0);
    // The May amount is 14, not 40, and the June row still has its own date, so the refused saves
    // changed neither row.
    EXPECT_EQ(periodo(D("2024-01-01"), D("2024-12-31")), (QStringList{"2024-06-01=3", "2024-05-02=14"}));
    EXPECT_EQ(finca->contar(QStringLiteral("Lluvias")), 2);
}

TEST_F(Lluvias, ElPeriodoIncluyeSusExtremosDelMasNuevoAlMasViejo)
{
    // One date lies beyond each end of March and one exactly on each end, so a strict comparison
    // or a wider range would change the list.
    for (const char* f : {"2024-02-28", "2024-03-01", "2024-03-15", "2024-03-31", "2024-04-01"})
        guardar(D(f), 1);
    EXPECT_EQ(periodo(D("2024-03-01"), D("2024-03-31")),
              (QStringList{"2024-03-31=1", "2024-03-15=1", "2024-03-01=1"}));
    // Ends given in reverse are not swapped: no date is both on or after March 31 and on or before
    // March 1.
    EXPECT_TRUE(periodo(D("2024-03-31"), D("2024-03-01")).isEmpty());
}

TEST_F(Lluvias, BorrarDejaUnaLapidaAntesDeQuitarLaFila)
{
    const qint64 id = guardar(D("2024-05-02"), 12.5);
    // The GUID has to be read before the deletion, since afterwards only the tombstone holds it.
    const QString guid =
        finca->escalar(QStringLiteral("SELECT GuidLluviaRegistro FROM Lluvias WHERE rowid = ?"), {id}).toString();
    filas.Eliminar(*finca->conexion(), id);
    EXPECT_EQ(finca->contar(QStringLiteral("Lluvias")), 0);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Lluvias'")), 1);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {guid}), 1);
}

TEST_F(Lluvias, SinLapidaNoSeBorraNada)
{
    const qint64 id = guardar(D("2024-05-02"), 12.5);
    // The trigger makes the tombstone insert fail, which reaches the caller as db::Error; the rain
    // row must then still be there.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER sin_lapidas BEFORE INSERT ON RegistroEliminado "
                                   "BEGIN SELECT RAISE(ABORT, 'lapida'); END"));
    EXPECT_THROW(filas.Eliminar(*finca->conexion(), id), db::Error);
    EXPECT_EQ(finca->contar(QStringLiteral("Lluvias")), 1);
}

}  // namespace
