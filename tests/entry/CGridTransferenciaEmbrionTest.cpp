// Embryo transfers through the entry window opened by its command: the
// embryos offered, and the service and exit recorded with each row.
#include "ComportamientosPrueba.h"

#include "entry/CGridTransferenciaEmbrion.h"
#include "entry/DisenosEntrada.h"

#include <QLabel>

using comportamientos::Ventana;
using T = CGridTransferenciaEmbrion;

namespace {

class Transferencias : public ::testing::Test, public Ventana {
protected:
    void SetUp() override
    {
        ajuste(QStringLiteral("EmbrionesEnKardex"), QStringLiteral("SI"));
        // EA has left already, EB was never counted, EC is counted after the
        // day, ED on the day itself.
        for (const char* s : {
                 "INSERT INTO Embrion (IDEmbrion, Nombre, IDPadre, IDMadre) VALUES (1, 'EA', 4, 2), (2, 'EB', 4, 2),"
                 " (3, 'EC', 4, 2), (4, 'ED', 4, 2)",
                 "INSERT INTO EmbrionKardexInventario (IDEmbrion, Fecha, Valor) VALUES (1, '2024-12-01', 100),"
                 " (3, '2025-02-25', 100), (4, '2025-02-20', 450)",
                 "INSERT INTO EmbrionKardexSalida (IDEmbrion, Fecha, Valor) VALUES (1, '2024-12-10', 100)",
                 "INSERT INTO ListaElementos (Descripcion) VALUES ('Embrion_ED')",
                 "INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor)"
                 " SELECT IDElemento, '2025-02-20', 1, 450 FROM ListaElementos WHERE Descripcion = 'Embrion_ED'",
             })
            ejecutar(QString::fromLatin1(s));
        ventana->Abrir(*DisenosEntrada::aperturaPorComando(906));
    }
    QStringList ofrecidos()
    {
        QStringList r;
        const GridValueItems& items = g().Columns()[T::kEmbrion].ValueItems();
        for (int i : items.presentedOrder())
            r << items.Item(i).DisplayValue;
        return r;
    }
};

TEST_F(Transferencias, SoloSeOfreceElEmbrionDisponibleYLaFilaLlevaServicioYSalida)
{
    ASSERT_NE(dynamic_cast<T*>(ventana->oGrid.get()), nullptr);
    EXPECT_TRUE(ventana->lblAviso()->text().isEmpty());
    EXPECT_EQ(g().Columns()[T::kToro].Caption(), QStringLiteral("ID Toro"));

    ASSERT_TRUE(escribir(0, T::kFecha, QStringLiteral("20/02/2025")));
    ASSERT_TRUE(elegirTexto(0, T::kReceptora, QStringLiteral("Luna")));
    ASSERT_TRUE(elegirTexto(0, T::kToro, QStringLiteral("Trueno")));
    EXPECT_TRUE(ofrecidos().isEmpty());  // the genetic dam is still missing
    ASSERT_TRUE(elegirTexto(0, T::kMadre, QStringLiteral("Aurora")));
    EXPECT_EQ(ofrecidos(), QStringList{QStringLiteral("ED")});
    ASSERT_TRUE(elegirTexto(0, T::kEmbrion, QStringLiteral("ED")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();

    const QString servicio = QStringLiteral("SELECT count(*) FROM CaloresServicios WHERE IDAnimal = 3 AND IDToro = 4"
                                            " AND IDTipoServicio = 3 AND IDEmpleado = 0 AND Observaciones = 'Transferencia'");
    const QString salida = QStringLiteral("SELECT count(*) FROM EmbrionKardexSalida WHERE IDEmbrion = 4"
                                          " AND IDMotivoSalida = 9 AND IDCuentaKardex = 1 AND Valor = 450");
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM TransferenciaEmbriones WHERE IDAnimal = 3 AND IDCria = 'ED'"
                                    " AND GuidTransferenciaEmbrion LIKE '{%}'")),
              1);
    EXPECT_EQ(cuenta(servicio), 1);
    EXPECT_EQ(cuenta(salida), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex")), 1);

    // Committed again: the same three rows.
    ASSERT_TRUE(escribir(0, T::kEdad, QStringLiteral("7")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM TransferenciaEmbriones")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CaloresServicios")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM EmbrionKardexSalida WHERE IDEmbrion = 4")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex")), 1);

    // Deleted: all three go with their tombstones, and ED is offered again.
    ASSERT_TRUE(g().deleteRow(0)) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM TransferenciaEmbriones")), 0);
    EXPECT_EQ(cuenta(servicio), 0);
    EXPECT_EQ(cuenta(salida), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex")), 0);
    for (const char* tabla : {"TransferenciaEmbriones", "CaloresServicios", "EmbrionKardexSalida", "SalidasKardex"})
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE NombreTabla = ?"),
                         {QString::fromLatin1(tabla)}),
                  1)
            << tabla;
}

// A supply exit the ledger refuses (no stock of the embryo's item) shows
// its reason; the transfer, its service and the embryo's exit are written
// all the same, the exit without a supply link.
TEST_F(Transferencias, UnaSalidaDeInsumoRechazadaNoDetieneLaTransferencia)
{
    ajuste(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    ejecutar(QStringLiteral("DELETE FROM InventarioKardex"));
    ASSERT_TRUE(escribir(0, T::kFecha, QStringLiteral("20/02/2025")));
    ASSERT_TRUE(elegirTexto(0, T::kReceptora, QStringLiteral("Luna")));
    ASSERT_TRUE(elegirTexto(0, T::kToro, QStringLiteral("Trueno")));
    ASSERT_TRUE(elegirTexto(0, T::kMadre, QStringLiteral("Aurora")));
    ASSERT_TRUE(elegirTexto(0, T::kEmbrion, QStringLiteral("ED")));
    const auto antes = dialogos.mensajes().size();
    EXPECT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_GT(dialogos.mensajes().size(), antes);  // the ledger's reason
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM TransferenciaEmbriones WHERE IDAnimal = 3 AND IDCria = 'ED'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CaloresServicios WHERE IDAnimal = 3 AND IDTipoServicio = 3")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM EmbrionKardexSalida WHERE IDEmbrion = 4 AND IDMotivoSalida = 9"
                                    " AND ifnull(IDKardexSalida, 0) = 0")),
              1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM SalidasKardex")), 0);
}

// The embryo chosen is the one the list names, as stored: "ED " is not "ED".
TEST_F(Transferencias, LaSalidaEsDelEmbrionElegidoTalComoSeLlama)
{
    ejecutar(QStringLiteral("INSERT INTO Embrion (IDEmbrion, Nombre, IDPadre, IDMadre) VALUES (5, 'ED ', 4, 2)"));
    ejecutar(QStringLiteral("INSERT INTO EmbrionKardexInventario (IDEmbrion, Fecha, Valor) VALUES (5, '2025-02-20', 300)"));
    ASSERT_TRUE(escribir(0, T::kFecha, QStringLiteral("20/02/2025")));
    ASSERT_TRUE(elegirTexto(0, T::kReceptora, QStringLiteral("Luna")));
    ASSERT_TRUE(elegirTexto(0, T::kToro, QStringLiteral("Trueno")));
    ASSERT_TRUE(elegirTexto(0, T::kMadre, QStringLiteral("Aurora")));
    ASSERT_EQ(ofrecidos(), (QStringList{QStringLiteral("ED"), QStringLiteral("ED ")}));
    ASSERT_TRUE(elegirTexto(0, T::kEmbrion, QStringLiteral("ED ")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM EmbrionKardexSalida WHERE IDEmbrion = 5 AND Valor = 300")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM EmbrionKardexSalida WHERE IDEmbrion = 4")), 0);
}

// Any identification the list offers is an embryo, blanks, a tab or a
// no-break space too: only an empty cell names none.
class TransferenciaDeNombre : public Transferencias, public ::testing::WithParamInterface<const char*> {};

TEST_P(TransferenciaDeNombre, LaSalidaEsDelEmbrionDeEseNombre)
{
    const QString nombre = QString::fromUtf8(GetParam());
    ejecutar(QStringLiteral("INSERT INTO Embrion (IDEmbrion, Nombre, IDPadre, IDMadre) VALUES (5, ?, 4, 2)"), {nombre});
    ejecutar(QStringLiteral("INSERT INTO EmbrionKardexInventario (IDEmbrion, Fecha, Valor) VALUES (5, '2025-02-20', 300)"));
    ASSERT_TRUE(escribir(0, T::kFecha, QStringLiteral("20/02/2025")));
    ASSERT_TRUE(elegirTexto(0, T::kReceptora, QStringLiteral("Luna")));
    ASSERT_TRUE(elegirTexto(0, T::kToro, QStringLiteral("Trueno")));
    ASSERT_TRUE(elegirTexto(0, T::kMadre, QStringLiteral("Aurora")));
    ASSERT_TRUE(ofrecidos().contains(nombre));
    ASSERT_TRUE(elegirTexto(0, T::kEmbrion, nombre));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM EmbrionKardexSalida WHERE IDEmbrion = 5 AND Valor = 300")), 1);
}

INSTANTIATE_TEST_SUITE_P(Blancos, TransferenciaDeNombre, ::testing::Values("  ", "\t", "\u00A0"));

TEST_F(Transferencias, LaFilaPideLoNecesarioYUnServicioRechazadoNoSeGuardaSinPreguntar)
{
    ASSERT_TRUE(escribir(0, T::kFecha, QStringLiteral("20/02/2025")));
    ASSERT_TRUE(elegirTexto(0, T::kReceptora, QStringLiteral("Luna")));
    EXPECT_FALSE(g().Update());
    EXPECT_EQ(ultimo(), QStringLiteral("Error al intentar crear la transferencia de embriones: \r\n\r\n"
                                       "Debe seleccionar el toro.\r\nDebe seleccionar la madre genética.\r\n"));
    // Luna was served that day already: the service checks refuse the new
    // one, and the transfer goes in all the same, with no question.
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES (3, '2025-02-20', 4, -1)"));
    ASSERT_TRUE(elegirTexto(0, T::kToro, QStringLiteral("Trueno")));
    ASSERT_TRUE(elegirTexto(0, T::kMadre, QStringLiteral("Aurora")));
    dialogos.limpiar();
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_TRUE(vistos().isEmpty()) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM TransferenciaEmbriones")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CaloresServicios WHERE IDTipoServicio = 3")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM CaloresServicios")), 1);
}

// The transfer's day is taken as typed, one after today too: the lists are
// filled for it and the row is stored with its service.
TEST_F(Transferencias, UnDiaPosteriorAHoySeTomaEnLaCelda)
{
    const QDate manana = QDate::currentDate().addDays(1);
    ASSERT_TRUE(escribir(0, T::kFecha, manana.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(vistos().isEmpty()) << vistos().toStdString();
    EXPECT_EQ(g().Columns()[T::kFecha].Value().toDate(), manana);
    ASSERT_TRUE(elegirTexto(0, T::kReceptora, QStringLiteral("Luna")));
    ASSERT_TRUE(elegirTexto(0, T::kToro, QStringLiteral("Trueno")));
    ASSERT_TRUE(elegirTexto(0, T::kMadre, QStringLiteral("Aurora")));
    ASSERT_TRUE(g().Update()) << vistos().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM TransferenciaEmbriones WHERE date(Fecha) = ?"),
                     {manana.toString(Qt::ISODate)}),
              1);
}

// The recipient and the genetic dam come from the same females: choosing in
// one the female the other holds is refused, and that cell is left empty.
TEST_F(Transferencias, LaReceptoraNoPuedeSerLaMadreGenetica)
{
    const QString mensaje = QStringLiteral("No puede seleccionar el mismo dato de la otra columna");
    ASSERT_TRUE(escribir(0, T::kFecha, QStringLiteral("20/02/2025")));
    const struct {
        int primera, segunda;
    } casos[] = {{T::kReceptora, T::kMadre}, {T::kMadre, T::kReceptora}};
    for (const auto& c : casos) {
        g().Columns()[T::kReceptora].setValue(QVariant());
        g().Columns()[T::kMadre].setValue(QVariant());
        dialogos.limpiar();
        ASSERT_TRUE(elegirTexto(0, c.primera, QStringLiteral("Luna")));
        EXPECT_TRUE(vistos().isEmpty()) << vistos().toStdString();
        elegirTexto(0, c.segunda, QStringLiteral("Luna"));
        EXPECT_EQ(ultimo(), mensaje) << c.segunda;
        EXPECT_TRUE(g().Columns()[c.segunda].Value().toString().isEmpty()) << c.segunda;
        EXPECT_EQ(g().Columns()[c.primera].Value().toLongLong(), 3) << c.primera;
        ASSERT_TRUE(elegirTexto(0, c.segunda, QStringLiteral("Aurora")));
        EXPECT_EQ(g().Columns()[c.segunda].Value().toLongLong(), 2) << c.segunda;
    }
}

}  // namespace
