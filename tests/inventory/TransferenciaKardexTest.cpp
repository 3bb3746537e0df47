// Supplies handed over to another farm file: the exit here, the entry there,
// each file in its own transaction, the destination checked first; on farms
// from the template. Here "Sal mineral" has 6 units worth 6.80 each on
// 2024-04-05.
#include "inventory/CKardexSalida.h"

#include "core/CDatosFinca.h"
#include "core/FincaPrueba.h"

#include <QFile>

#include <gtest/gtest.h>

using fincaprueba::D;

namespace {

// The replies put the heading and the reason on separate lines with this break, so the expected
// texts are built with it.
const QString kCrLf = QStringLiteral("\r\n");

// Each test works with two farm files: the one from the base class, which hands over the supplies,
// and a copy of the template in norte, which receives them.
class Transferencia : public fincaprueba::FincaTest {
public:
    Transferencia() : FincaTest({QDateTime(QDate(2024, 5, 2), QTime(9, 0)), {}}) {}

protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        // With this parameter on SI a transfer also writes the exit in this file. The test that
        // sets it to NO expects the entry alone.
        parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
        // The farm's name matters because the destination records it as the supplier of the entry.
        ASSERT_TRUE(CDatosFinca::Instancia().Guardar(QStringLiteral("txtNomFinca"), QStringLiteral("La Loma")));
        finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES ('Sal mineral')"));
        // The highest id belongs to the item just inserted, so this has to follow that insert
        // directly.
        sal = finca->escalar(QStringLiteral("SELECT max(IDElemento) FROM ListaElementos")).toLongLong();
        // Ten units worth 68 minus the exit of four worth 27.20 leave six worth 40.80, which gives
        // the 6.80 each that the tests count on.
        finca->ejecutar(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) "
                                       "VALUES (?, '2024-04-01', 10, 68)"),
                        {sal});
        finca->ejecutar(QStringLiteral("INSERT INTO SalidasKardex (IDElemento, Fecha, Cantidad, Valor) "
                                       "VALUES (?, '2024-04-03', 4, 27.20)"),
                        {sal});
        norte = fincaprueba::copiarPlantilla(QStringLiteral("Norte.fin"));
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    // Runs one transfer dated 2024-04-05 and returns its reply. An empty text means success;
    // otherwise it is the message for the user.
    QString transferir(double cantidad, const QString& ruta)
    {
        CKardexSalida s(c());
        return s.TransferirElemento(sal, D("2024-04-05"), cantidad, ruta, 0, QStringLiteral("ana"));
    }
    // Counts the exits with reason 4, the one a transfer writes. The exit from SetUp has no reason
    // given, so it does not count.
    qint64 salidasAqui() { return finca->contar(QStringLiteral("SalidasKardex"), QStringLiteral("IDMotivoSalidaKardex = 4")); }
    static qint64 entradasEn(const QString& ruta)
    {
        return fincaprueba::abrir(ruta)->scalar(QStringLiteral("SELECT count(*) FROM EntradasKardex")).toLongLong();
    }

    qint64 sal = 0;
    QString norte;
};

TEST_F(Transferencia, CuatroUnidadesSalenAquiYEntranAlla)
{
    EXPECT_EQ(transferir(4, norte), QString());
    auto st = c().prepare(QStringLiteral("SELECT Valor, Motivo, coalesce(IDListaCuentasKardex, 0), Usuario "
                                         "FROM SalidasKardex WHERE IDMotivoSalidaKardex = 4"));
    st.bindAll({});
    ASSERT_TRUE(st.next());
    // Four units at 6.80 each are 27.20, the value that the entry on the other side must carry
    // too.
    EXPECT_NEAR(st.value(0).toDouble(), 27.20, 1e-9);
    EXPECT_EQ(st.value(1).toString().trimmed(), QStringLiteral("Sal mineral"));
    EXPECT_EQ(st.value(2).toLongLong(), 0);
    EXPECT_FALSE(st.next());

    auto alla = fincaprueba::abrir(norte);
    // The inner joins are part of the check: if the item, the supplier or the reason were missing
    // in the destination, no row would come back and the assertion below would stop the test.
    auto e = alla->prepare(QStringLiteral(
        "SELECT l.Descripcion, p.Nombre, e.Proveedor, m.Descripcion, e.Cantidad, e.Valor, e.Usuario, date(e.Fecha) "
        "FROM EntradasKardex e JOIN ListaElementos l ON l.IDElemento = e.IDElemento "
        "JOIN Proveedores p ON p.IDProveedores = e.IDProveedor "
        "JOIN ListaMotivosCompraKardex m ON m.IDListaMotivosCompraKardex = e.IDMotivoCompraKardex"));
    e.bindAll({});
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toString().trimmed(), QStringLiteral("Sal mineral"));
    EXPECT_EQ(e.value(1).toString().trimmed(), QStringLiteral("La Loma"));
    EXPECT_EQ(e.value(2).toString().trimmed(), QStringLiteral("La Loma"));
    EXPECT_EQ(e.value(3).toString().trimmed(), QStringLiteral("Traslado"));
    EXPECT_DOUBLE_EQ(e.value(4).toDouble(), 4);
    EXPECT_NEAR(e.value(5).toDouble(), 27.20, 1e-9);
    EXPECT_EQ(e.value(6).toString().trimmed(), QStringLiteral("ana"));
    // The entry carries the day of the transfer, not the 2024-05-02 handed to the base class.
    EXPECT_EQ(e.value(7).toString(), QStringLiteral("2024-04-05"));
    EXPECT_FALSE(e.next());
    // The item made there has its treatment twin.
    EXPECT_EQ(alla->scalar(QStringLiteral("SELECT count(*) FROM ListaPreventiva WHERE "
                                          "trim(DescripcionTratamiento) = 'Sal mineral'"))
                  .toLongLong(),
              1);
}

// The value there is the ledger's money, as the exit's here: 1.0003 units
// at 6.80 are 6.80204, both sides 6.8020.
TEST_F(Transferencia, LaEntradaAllaValeLoMismoQueLaSalidaAqui)
{
    EXPECT_EQ(transferir(1.0003, norte), QString());
    // The tolerance is far smaller than the 0.00004 between 6.80204 and 6.8020, so a value left
    // unrounded on either side fails.
    EXPECT_NEAR(c().scalar(QStringLiteral("SELECT Valor FROM SalidasKardex WHERE IDMotivoSalidaKardex = 4")).toDouble(),
                6.802, 1e-9);
    EXPECT_NEAR(fincaprueba::abrir(norte)->scalar(QStringLiteral("SELECT Valor FROM EntradasKardex")).toDouble(), 6.802,
                1e-9);
}

TEST_F(Transferencia, LoQueNoSePuedeNoEscribeEnNingunArchivo)
{
    const QString texto = fincaprueba::nuevaRuta(QStringLiteral("notas.fin"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es una finca\n");
    }
    const QString cerrada = fincaprueba::copiarPlantilla(QStringLiteral("Cerrada.fin"));
    // An inventory dated 2024-05-01 closes the days before it, so an entry on 2024-04-05 is
    // refused there although this farm could hand over the units.
    fincaprueba::abrir(cerrada)->execute(QStringLiteral(
        "INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (1, '2024-05-01', 1, 1)"));
    const QString fallo = QStringLiteral(
        "Hubo errores al realizar la transferencia. Verifique los datos en la base de datos origen y destino.");
    struct Caso {
        const char* nombre;
        double cantidad;
        QString ruta;
        QString respuesta;
    };
    // The first case fails on this side, since 7 is more than the 6 in stock. The others fail at
    // the destination: by its closed date, by not being a database, and by not existing.
    const Caso casos[] = {
        {"más de lo que hay", 7, norte,
         QStringLiteral("No se pudo registrar la salida de kardex.") + kCrLf +
             QStringLiteral("No puede sacar 7 unidad(es) de Sal mineral, pues hay 6 unidad(es) disponible(s) en la "
                            "fecha 2024-04-05.")},
        {"fecha cerrada allá", 4, cerrada,
         QStringLiteral("No se pudo registrar la entrada de kardex.") + kCrLf +
             QStringLiteral("La fecha de entrada ingresada ya fue cerrada.")},
        {"un archivo de texto", 4, texto, fallo},
        {"un archivo que no existe", 4, fincaprueba::nuevaRuta(QStringLiteral("nada.fin")), fallo},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(transferir(caso.cantidad, caso.ruta).trimmed(), caso.respuesta);
        // Checked after each case, so an exit left behind by a refused destination is tied to the
        // case that caused it.
        EXPECT_EQ(salidasAqui(), 0);
    }
    EXPECT_EQ(entradasEn(norte), 0);
    EXPECT_EQ(entradasEn(cerrada), 0);
}

TEST_F(Transferencia, SinMovimientosDeKardexSoloEntraAllaYAlMismoArchivoEnUnaTransaccion)
{
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("NO"));
    EXPECT_EQ(transferir(4, norte), QString());
    EXPECT_EQ(salidasAqui(), 0);
    EXPECT_EQ(entradasEn(norte), 1);

    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    // Origin and destination are the same file here. SQLite admits one writer at a time per file,
    // so exit and entry have to share a transaction instead of waiting for each other.
    EXPECT_EQ(transferir(4, finca->ruta()), QString());
    EXPECT_EQ(salidasAqui(), 1);
    EXPECT_EQ(finca->contar(QStringLiteral("EntradasKardex"), QStringLiteral("Cantidad = 4")), 1);
}

TEST_F(Transferencia, SiLaSalidaNoSeConfirmaAquiLaEntradaAllaSeVa)
{
    // This file refuses the commit once the exit is in: the entry there goes
    // again, with its tombstone.
    finca->ejecutar(QStringLiteral("PRAGMA foreign_keys = ON"));
    // A deferred key is checked at the commit and not at the insert. The exit itself therefore
    // succeeds, and the failure comes at the last moment, when the entry has already been written
    // there.
    finca->ejecutar(QStringLiteral("CREATE TABLE Veto (id INTEGER PRIMARY KEY, s INTEGER REFERENCES ListaElementos(IDElemento) "
                                   "DEFERRABLE INITIALLY DEFERRED)"));
    // No item has the id -1, so each exit leaves a broken reference that the commit cannot accept.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER veto AFTER INSERT ON SalidasKardex BEGIN "
                                   "INSERT INTO Veto (s) VALUES (-1); END"));
    EXPECT_EQ(transferir(4, norte),
              QStringLiteral("Hubo errores al realizar la transferencia. Verifique los datos en la base de datos "
                             "origen y destino."));
    EXPECT_EQ(salidasAqui(), 0);
    EXPECT_EQ(entradasEn(norte), 0);
    // The tombstone shows that the entry really was in the other file and was deleted again. A
    // count of zero entries alone would also fit a transfer that never got that far.
    EXPECT_EQ(fincaprueba::abrir(norte)
                  ->scalar(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE NombreTabla = 'EntradasKardex'"))
                  .toLongLong(),
              1);
}

}  // namespace
