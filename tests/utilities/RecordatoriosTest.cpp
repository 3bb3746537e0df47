/*
 * Runs the reminder code and its sending data against a farm database and checks the rows it
 * leaves. The fixture's helpers write through Filas(tipo), the same object that deletes, and the
 * tests then read the tables with their own SQL instead of relying on the code under test.
 * Validation, list order, deletion records and the day, month and year lists are covered too. The
 * sending data is saved twice in one test, since the first save inserts and the next must update.
 */
#include "support/FincaPrueba.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "utilities/Recordatorios.h"

#include <gtest/gtest.h>

using namespace Recordatorios;

namespace {

class Recordatorio : public fincaprueba::FincaTest {
protected:
    // The returned id serves as the rowid in the queries that read the row back.
    qint64 guardar(Tipo tipo, const EscritorTabla::Valores& v) { return Filas(tipo).Guardar(*finca->conexion(), {}, v); }
    static EscritorTabla::Valores fila(QVariant dia, QVariant mes, QVariant anio, const QString& comentario)
    {
        return {{QStringLiteral("Dia"), dia}, {QStringLiteral("Mes"), mes}, {QStringLiteral("Año"), anio},
                {QStringLiteral("Comentario"), comentario}};
    }
};

TEST_F(Recordatorio, SoloConComentarioSeEscribeActivo)
{
    const qint64 id = guardar(Tipo::Email, {{QStringLiteral("Comentario"), QStringLiteral("Vacunar lote 2")}});
    auto st = finca->conexion()->prepare(
        QStringLiteral("SELECT Dia, Mes, \"Año\", Animal, Activa, GuidMensajeEmail FROM MensajesEmail WHERE rowid = ?"));
    st.bindAll({id});
    ASSERT_TRUE(st.next());
    // Columns 0 to 3 are the date parts and the animal: fields not supplied must be stored as
    // NULL, not as 0 or an empty text.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(st.value(i).isNull()) << i;
    EXPECT_NE(st.value(4).toInt(), 0);  // active
    EXPECT_FALSE(st.value(5).toString().isEmpty());
}

TEST_F(Recordatorio, SinComentarioNoSeEscribeNada)
{
    for (Tipo t : {Tipo::Email, Tipo::Texto}) {
        try {
            guardar(t, fila(3, 4, 2025, QString()));
            // ADD_FAILURE only records the failure, so the handler below cannot mistake it for the
            // expected refusal.
            ADD_FAILURE() << "a row without comment was stored";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, db::err::kOwnerRefused);
            EXPECT_EQ(e.description, QStringLiteral("- Debe ingresar un comentario"));
        }
    }
    // ValidarFila ends its message with a line break; the error description above carries the same
    // text without it.
    EXPECT_EQ(ValidarFila({}), QStringLiteral("- Debe ingresar un comentario\n"));
    EXPECT_EQ(finca->contar(QStringLiteral("MensajesEmail")) + finca->contar(QStringLiteral("MensajesTexto")), 0);

    // A comment of blanks is a comment: stored as typed.
    const qint64 id = guardar(Tipo::Email, fila(3, 4, 2025, QStringLiteral("  ")));
    EXPECT_EQ(finca->conexion()->scalar(QStringLiteral("SELECT Comentario FROM MensajesEmail WHERE rowid = ?"), {id}),
              QVariant(QStringLiteral("  ")));
}

TEST_F(Recordatorio, SeListanPorAnioMesYDiaDescendentes)
{
    guardar(Tipo::Email, fila(5, 3, 2024, QStringLiteral("a")));
    guardar(Tipo::Email, fila(1, 12, 2023, QStringLiteral("b")));
    guardar(Tipo::Email, fila(20, 3, 2024, QStringLiteral("c")));
    guardar(Tipo::Email, fila(1, 1, 2025, QStringLiteral("d")));
    // The year decides first, then the month, then the day: d (2025), c (20 March 2024), a (5
    // March 2024), b (December 2023). So b comes last although its month is the highest.
    auto st = finca->conexion()->prepare(Consulta(Tipo::Email));
    QString orden;
    while (st.next())
        orden += st.value(3).toString();
    EXPECT_EQ(orden, QStringLiteral("dcab"));
}

TEST_F(Recordatorio, BorrarUnCorreoDejaSuLapida)
{
    const qint64 id = guardar(Tipo::Email, fila(1, 2, 2025, QStringLiteral("x")));
    // The GUID has to be read before the deletion, because afterwards only RegistroEliminado holds
    // it.
    const QString guid =
        finca->escalar(QStringLiteral("SELECT GuidMensajeEmail FROM MensajesEmail WHERE rowid = ?"), {id}).toString();
    Filas(Tipo::Email).Eliminar(*finca->conexion(), id);
    EXPECT_EQ(finca->contar(QStringLiteral("MensajesEmail")), 0);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'MensajesEmail' AND GuidRegistro = ?"),
                            {guid}),
              1);
}

TEST(ListasRecordatorio, DiasMesesYAnios)
{
    EXPECT_EQ(Dias().size(), 31);
    EXPECT_EQ(Meses().at(2).second, QStringLiteral("Marzo"));
    const auto anios = Anios(2025);
    // For 2025 the list runs down from 2030 to 1990, both included: 2030 - 1990 + 1 = 41.
    ASSERT_EQ(anios.size(), 41);
    EXPECT_EQ(anios.first().first, 2030);
    EXPECT_EQ(anios.last().first, 1990);
}

TEST_F(Recordatorio, LosDatosDeEnvioSeInsertanYLuegoSeActualizan)
{
    ASSERT_EQ(finca->contar(QStringLiteral("DatosEmail")), 0);  // the template carries none
    GuardarDatos(finca->conexion(), Tipo::Email,
                 {{QStringLiteral("txtCorreoElectronico"), QStringLiteral("finca@campo.test")},
                  {QStringLiteral("txtRemitente"), QStringLiteral("O'Brien")}});
    EXPECT_EQ(finca->contar(QStringLiteral("DatosEmail"), QStringLiteral("GuidEmailDato IS NOT NULL AND Creado IS NOT NULL")), 2);
    // Clearing a value keeps its row: the count stays at 2 and the address reads back empty. The
    // apostrophe must survive both the insert and the update.
    GuardarDatos(finca->conexion(), Tipo::Email,
                 {{QStringLiteral("txtCorreoElectronico"), QString()}, {QStringLiteral("txtRemitente"), QStringLiteral("O'Brien")}});
    EXPECT_EQ(finca->contar(QStringLiteral("DatosEmail")), 2);
    const auto leidos = LeerDatos(*finca->conexion(), Tipo::Email);
    EXPECT_EQ(leidos.at(0).second, QString());
    EXPECT_EQ(leidos.at(1).second, QStringLiteral("O'Brien"));
}

TEST_F(Recordatorio, LosDatosDelCelularSonTresFilasSinSellos)
{
    GuardarDatos(finca->conexion(), Tipo::Texto,
                 {{QStringLiteral("txtDominioCelular"), QStringLiteral("sms.operador.test")},
                  {QStringLiteral("txtNumeroCelular"), QStringLiteral("3001234567")},
                  {QStringLiteral("txtRemitenteCelular"), QStringLiteral("Finca")}});
    EXPECT_EQ(finca->contar(QStringLiteral("DatosCelular")), 3);
    EXPECT_EQ(LeerDatos(*finca->conexion(), Tipo::Texto).at(1).second, QStringLiteral("3001234567"));
    // A name that is not one of the sending fields is refused with an error instead of being
    // stored as a further row.
    EXPECT_THROW(GuardarDatos(finca->conexion(), Tipo::Texto, {{QStringLiteral("Valor"), QStringLiteral("x")}}), db::Error);
}

}  // namespace
