/*
 * Checks how CEvento::Filas saves, refuses and deletes events in a farm's database. The tests
 * write through the fixture's guardar and read the result back with plain SQL, so what is checked
 * is the stored row and not the class's own view of it. Refusals arrive as db::Error, and the row
 * count then shows whether anything was stored.
 */
#include "support/FincaPrueba.h"

#include "animated/CEvento.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include <gtest/gtest.h>

using fincaprueba::D;

namespace {

class Eventos : public fincaprueba::FincaTest {
protected:
    // Passes an empty second argument, so the call names no existing row; the id it returns serves
    // the tests as the rowid to look up.
    qint64 guardar(const QVariant& fecha, const QVariant& nombre)
    {
        return filas.Guardar(*finca->conexion(), {}, {{QStringLiteral("Fecha"), fecha}, {QStringLiteral("Nombre"), nombre}});
    }
    CEvento::Filas filas;
};

TEST_F(Eventos, UnEventoNuevoLlevaGuidYSellos)
{
    const qint64 id = guardar(D("2024-05-02"), QStringLiteral("Esquila"));
    auto st = finca->conexion()->prepare(QStringLiteral("SELECT GuidEvento, Creado, Modificado FROM Evento WHERE rowid = ?"));
    st.bindAll({id});
    // Fatal on purpose: the value reads below need a current row.
    ASSERT_TRUE(st.next());
    EXPECT_TRUE(st.value(0).toString().startsWith(u'{'));
    EXPECT_FALSE(st.value(1).isNull());
    EXPECT_FALSE(st.value(2).isNull());
}

// The two refusals, the date first when both are missing; only an empty
// name is refused (blanks are kept as typed); a name is held to 20
// characters by the editor's typing, not refused here.
TEST_F(Eventos, SinFechaOSinNombreSeRechaza)
{
    struct Caso {
        QVariant fecha, nombre;
        QString mensaje;
    };
    for (const Caso& k : {Caso{QVariant(), QStringLiteral("Esquila"), CEvento::kSinFecha},
                          Caso{QVariant(), QVariant(), CEvento::kSinFecha},
                          Caso{D("2024-05-02"), QStringLiteral(""), CEvento::kSinNombre},
                          Caso{D("2024-05-02"), QVariant(), CEvento::kSinNombre}}) {
        try {
            guardar(k.fecha, k.nombre);
            // Reached only if guardar did not throw; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "guardado: " << k.nombre.toString().toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, db::err::kOwnerRefused);
            EXPECT_EQ(e.description, k.mensaje);
        }
    }
    // Counts over all four refusals at once: a single row left behind by any of them would show
    // here.
    EXPECT_EQ(finca->contar(QStringLiteral("Evento")), 0);
    // One character past the editor's 20, yet the count goes from 0 to 1.
    guardar(D("2024-05-02"), QString(21, u'x'));
    EXPECT_EQ(finca->contar(QStringLiteral("Evento")), 1);
    const qint64 id = guardar(D("2024-05-02"), QStringLiteral("  "));
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Nombre FROM Evento WHERE rowid = ?"), {id}).toString(),
              QStringLiteral("  "));
}

TEST_F(Eventos, BorrarDejaUnaLapidaYQuitaLaFila)
{
    const qint64 id = guardar(D("2024-05-02"), QStringLiteral("Esquila"));
    // Read before deleting, since the row that holds it is gone afterwards and the tombstone is
    // found by this value.
    const QString guid = finca->escalar(QStringLiteral("SELECT GuidEvento FROM Evento WHERE rowid = ?"), {id}).toString();
    filas.Eliminar(*finca->conexion(), id);
    EXPECT_EQ(finca->contar(QStringLiteral("Evento")), 0);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {guid}), 1);
}

}  // namespace
