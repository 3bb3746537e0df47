#include "support/FincaPrueba.h"

#include "animated/CEvento.h"
#include "animated/ReproductorVideodata.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include <gtest/gtest.h>

using fincaprueba::D;

namespace {

class Eventos : public fincaprueba::FincaTest {
protected:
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
            ADD_FAILURE() << "guardado: " << k.nombre.toString().toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, db::err::kOwnerRefused);
            EXPECT_EQ(e.description, k.mensaje);
        }
    }
    EXPECT_EQ(finca->contar(QStringLiteral("Evento")), 0);
    guardar(D("2024-05-02"), QString(21, u'x'));
    EXPECT_EQ(finca->contar(QStringLiteral("Evento")), 1);
    const qint64 id = guardar(D("2024-05-02"), QStringLiteral("  "));
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Nombre FROM Evento WHERE rowid = ?"), {id}).toString(),
              QStringLiteral("  "));
}

TEST_F(Eventos, BorrarDejaUnaLapidaYQuitaLaFila)
{
    const qint64 id = guardar(D("2024-05-02"), QStringLiteral("Esquila"));
    const QString guid = finca->escalar(QStringLiteral("SELECT GuidEvento FROM Evento WHERE rowid = ?"), {id}).toString();
    filas.Eliminar(*finca->conexion(), id);
    EXPECT_EQ(finca->contar(QStringLiteral("Evento")), 0);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {guid}), 1);
}

TEST_F(Eventos, ElReproductorNumeraLasMarcasEnElOrdenDelArchivo)
{
    // One period of January; the events come as the file keeps them, not by
    // their day: the later day typed first takes mark 1.
    finca->ejecutar(QStringLiteral("INSERT INTO InformacionVideoData (CodigoIndicador, FechaInicial, FechaFinal, Periodo, "
                                   "ValorCalculado) VALUES (16, ?, ?, 1, 5)"),
                    {D("2020-01-01"), D("2020-01-31")});
    guardar(D("2020-01-20"), QStringLiteral("Esquila"));
    guardar(D("2020-01-05"), QStringLiteral("Helada"));
    guardar(D("2020-01-31"), QStringLiteral("Venta"));
    ReproductorVideodata r = ReproductorVideodata::Leer(*finca->conexion());
    QStringList marcas;
    for (const auto& m : r.Avanzar().marcas)
        marcas << m.nombre;
    EXPECT_EQ(marcas.join(u'|'), QStringLiteral("Esquila - 1|Helada - 2|Venta - 3"));
}

}  // namespace
