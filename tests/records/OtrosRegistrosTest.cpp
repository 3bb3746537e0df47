/*
 * Checks weanings, destinations, body condition scores, and the entry and exit of animals. The
 * simpler records are validated, saved and saved again to show when a row is updated and when a
 * new one is added. An exit reaches further: it writes its own row, closes or deletes grazing
 * stays, marks the animal as absent and may add a weighing. An entry restarts the grazing in a
 * given paddock. Objects take dates as day/month/year text, while the tables hold year-month-day,
 * and validation gathers its messages in Error.
 */
#include "support/FincaPrueba.h"

#include "records/CCondicionCorporal.h"
#include "records/CDestete.h"
#include "records/CListaDestino.h"
#include "records/CAnimalSalida.h"
#include "records/CSalidaAnimal.h"

using namespace fincaprueba;

namespace {

using OtrosRegistrosTest = FincaRegistros;

TEST_F(OtrosRegistrosTest, DesteteValidarYGuardar)
{
    CDestete d;
    d.Fecha = "01/05/2022";
    EXPECT_FALSE(d.Validar());
    // Validation does not stop at the first problem: the missing animal and the missing type are
    // reported together.
    EXPECT_EQ(d.Error, "Debe seleccionar el animal para el destete\r\n\r\nDebe seleccionar el tipo de destete\r\n");
    d.IDAnimal = 5;
    d.idTipoDestete = 1;
    EXPECT_TRUE(d.Validar());
    ASSERT_TRUE(d.Guardar());
    EXPECT_EQ(d.IDDestete, uno("SELECT IDDestete FROM Destetes WHERE IDAnimal = 5").toInt());
    // A stored weaning counts as the animal's own, as the farm code always did.
    EXPECT_FALSE(d.Validar());
    EXPECT_EQ(d.Error, "El animal ya fué destetado.\r\n");
    d.Fecha = "02/05/2022";
    // The save succeeds although Validar has just answered false. The object holds the number of
    // its row, so the new date goes into that row and the count stays at 1.
    ASSERT_TRUE(d.Guardar());
    EXPECT_EQ(cuenta("Destetes"), 1);
}

// A refused insert answers false and leaves the newest weaning alone
// (reading the highest number back would have overwritten it).
TEST_F(OtrosRegistrosTest, DesteteInsercionRechazadaNoPisaOtraFila)
{
    sql("INSERT INTO Destetes (IDDestete, IDAnimal, Fecha, idTipoDestete) VALUES (70, 1, '2022-01-01', 1)");
    // A TEMP trigger belongs to the connection and is not written to the farm file.
    sql("CREATE TEMP TRIGGER rechaza BEFORE INSERT ON Destetes BEGIN SELECT RAISE(ABORT, 'no'); END");
    CDestete d;
    d.IDAnimal = 2;
    d.Fecha = "01/05/2022";
    d.idTipoDestete = 2;
    EXPECT_FALSE(d.Guardar());
    // The number must stay 0 after the failure. Taking over 70, the highest one present, would tie
    // this object to another animal's weaning.
    EXPECT_EQ(d.IDDestete, 0);
    EXPECT_EQ(uno("SELECT IDAnimal FROM Destetes WHERE IDDestete = 70").toInt(), 1);
}

TEST_F(OtrosRegistrosTest, DestinoBuscarOCrear)
{
    CListaDestino d;
    const qint32 id = d.ObtenerCrearIDDestino("Cooperativa O'Donnell");
    EXPECT_GT(id, 0);
    // The name is compared without regard to case, so the second call returns the first number and
    // adds no row.
    EXPECT_EQ(d.ObtenerCrearIDDestino("cooperativa o'donnell"), id);
    EXPECT_EQ(cuenta("ListaDestino"), 1);
    // The other texts of a created destination are empty, not missing.
    EXPECT_EQ(uno("SELECT count(*) FROM ListaDestino WHERE Departamento = '' AND Municipio = '' AND Vereda = '' "
                  "AND Direccion = '' AND Propietario = '' AND Identificacion = '' AND Contacto = '' "
                  "AND Telefono = '' AND Correo = ''").toInt(), 1);
    CListaDestino nuevo;
    nuevo.Descripcion = "Cooperativa O'Donnell";
    nuevo.Telefono = "555";
    EXPECT_TRUE(nuevo.Guardar());  // a fresh record of a known name changes nothing
    EXPECT_TRUE(uno("SELECT Telefono FROM ListaDestino").toString().isEmpty());
    CListaDestino l;
    // Loading by description ties the object to the stored row. The same telephone that the fresh
    // record could not change is now written.
    l.ObtenerPorDescripcion("Cooperativa O'Donnell");
    l.Telefono = "555";
    ASSERT_TRUE(l.Guardar());
    EXPECT_EQ(uno("SELECT Telefono FROM ListaDestino").toString(), "555");

    // A destination the grids and imports add by its name alone has empty
    // texts too, as the record's own save writes them.
    EXPECT_GT(CListaDestino::Crear(*finca->conexion(), "Feria"), 0);
    EXPECT_GT(CListaDestino::ObtenerCrear(*finca->conexion(), "Matadero"), 0);
    EXPECT_EQ(uno("SELECT count(*) FROM ListaDestino WHERE Descripcion IN ('Feria', 'Matadero') AND Departamento = '' "
                  "AND Municipio = '' AND Vereda = '' AND Direccion = '' AND Propietario = '' AND Identificacion = '' "
                  "AND Contacto = '' AND Telefono = '' AND Correo = ''").toInt(), 2);
}

TEST_F(OtrosRegistrosTest, CondicionCorporalPorFecha)
{
    animal(1, true);
    // This calving lies between the two scores below and separates one from the other in the
    // look-ups.
    parto(1, 1, D("2022-04-10"));
    CCondicionCorporal c;
    c.IDAnimal = 1;
    c.Fecha = "01/03/2022";
    c.Condicion = 3.0;
    ASSERT_TRUE(c.Guardar());
    // A score belongs to an animal and a date. The same object with a new date adds a second row,
    // and saving that date again updates it, so three saves leave two rows.
    c.Fecha = "01/05/2022";
    c.Condicion = 3.5;
    ASSERT_TRUE(c.Guardar());
    ASSERT_TRUE(c.Guardar());
    EXPECT_EQ(cuenta("CondicionCorporal"), 2);
    auto& cc = CCondicionCorporal::Compartido();
    // The look-up takes the latest score up to the date, but not one from before the last calving.
    // On 1 April the score of 1 March counts. On 20 April the calving of 10 April has ended it, so
    // the result is 0. On 1 May the score of that same day counts, and on 1 February there is none
    // yet.
    EXPECT_EQ(cc.ObtenerCondicionCorporalPorFecha(1, D("2022-04-01")), 3.0);
    EXPECT_EQ(cc.ObtenerCondicionCorporalPorFecha(1, D("2022-04-20")), 0.0);
    EXPECT_EQ(cc.ObtenerCondicionCorporalPorFecha(1, D("2022-05-01")), 3.5);
    EXPECT_EQ(cc.ObtenerCondicionCorporalPorFecha(1, D("2022-02-01")), 0.0);

    CCondicionCorporal v;
    v.Condicion = 7;
    EXPECT_FALSE(v.ValidarDatos());
    EXPECT_EQ(v.Error, "Debe ingresar el animal.\r\nDebe ingresar la fecha.\r\nCondición corporal inválida. Solo valores entre 1 y 6.\r\n");
}

TEST_F(OtrosRegistrosTest, SalidaValidarYRegistrarCompleta)
{
    struct Caso {
        qint32 animal;
        const char* fecha;
        double peso;
        qint32 motivo;
        const char* mensajes;
    };
    // The test clock stands at 1 June 2022: that day passes and the next is in the future. A
    // weight of 2000 is still accepted and 2000.5 is not. Reason 2 is death, which also asks for a
    // cause and a certificate.
    const Caso casos[] = {
        {1, "01/06/2022", 2000, 1, ""},
        {1, "02/06/2022", 10, 1, "La fecha no puede ser superior a la fecha actual.\r\n"},
        {1, "31/02/2022", 10, 1, "Fecha inválida.\r\n"},
        {1, "01/06/2022", 2000.5, 1, "Peso inválido.\r\n"},
        {0, "01/06/2022", 10, 0, "Animal inválido.\r\nMotivo de salida inválido.\r\n"},
        {1, "01/06/2022", 10, 2, "Debe seleccionar la causa de muerte del animal.\r\nDebe ingresar el acta de defunción del animal.\r\n"},
    };
    for (const Caso& c : casos) {
        CSalidaAnimal s;
        s.IDAnimal = c.animal;
        s.Fecha = QString::fromLatin1(c.fecha);
        s.Peso = c.peso;
        s.IDMotivoSalida = c.motivo;
        EXPECT_EQ(s.Validar(), QString::fromUtf8(c.mensajes).isEmpty()) << c.fecha;
        EXPECT_EQ(s.Error, QString::fromUtf8(c.mensajes)) << c.fecha;
    }

    animal(7, true);
    // The exit on 1 May treats each stay differently. The first was closed in March and is left
    // alone, the second is open and gets 1 May as its end, and the third starts on 10 May, after
    // the exit, so it is deleted with a tombstone. Two stays remain.
    sql("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (1, 7, '2022-01-01', '2022-03-01'), "
        "(2, 7, '2022-03-01', NULL), (3, 7, '2022-05-10', NULL)");
    CSalidaAnimal s;
    s.IDAnimal = 7;
    s.Fecha = "01/05/2022";
    s.IDMotivoSalida = 1;
    s.Observaciones = "Vendida a D'Angelo";
    s.Peso = 35.5;
    ASSERT_TRUE(s.GuardarSalidaPastoreo());
    ASSERT_TRUE(s.Guardar());  // a second save keeps one row
    EXPECT_EQ(cuenta("SalidaAnimales", "IDAnimal = 7"), 1);

    // The row alone with its date emptied or mistyped is refused: the stored
    // exit keeps its day, and an animal without one gets no dateless row.
    for (const char* fecha : {"", "  ", "31/02/2022"}) {
        CSalidaAnimal sinFecha;
        sinFecha.IDAnimal = 7;
        sinFecha.Fecha = QString::fromLatin1(fecha);
        sinFecha.IDMotivoSalida = 1;
        EXPECT_FALSE(sinFecha.Guardar()) << fecha;
        EXPECT_EQ(sinFecha.Error, "Fecha inválida.\r\n") << fecha;
        // Animal 3 has no stored exit, so this covers the insert, while animal 7 above covers the
        // update.
        sinFecha.IDAnimal = 3;
        EXPECT_FALSE(sinFecha.Guardar()) << fecha;
    }
    EXPECT_EQ(cuenta("SalidaAnimales", "IDAnimal = 7 AND Fecha = '2022-05-01'"), 1);
    EXPECT_EQ(cuenta("SalidaAnimales", "IDAnimal = 3"), 0);
    EXPECT_EQ(cuenta("Pastoreo", "IDAnimal = 7"), 2);
    EXPECT_EQ(cuenta("RegistroEliminado", "NombreTabla = 'Pastoreo'"), 1);
    EXPECT_EQ(cuenta("Pastoreo", "IDPotrero = 2 AND FechaSalida = '2022-05-01'"), 1);
    EXPECT_FALSE(uno("SELECT Presente FROM Animales WHERE IDAnimal = 7").toBool());
    // The exit weight also becomes a weighing on the exit date.
    EXPECT_EQ(uno("SELECT Peso FROM Pesajes WHERE IDAnimal = 7 AND Fecha = '2022-05-01'").toDouble(), 35.5);
    CSalidaAnimal l;
    l.Init(7);
    EXPECT_EQ(l.Observaciones, "Vendida a D'Angelo");
    EXPECT_EQ(l.MotivoSalida(), "Venta");
    EXPECT_EQ(l.ObtenerIdMotivoSalidaMuerte(), 2);
}

TEST_F(OtrosRegistrosTest, SalidaVarianteValidaYRegistraSinTocarLoQueNoLleva)
{
    CAnimalSalida nueva;
    EXPECT_FALSE(nueva.Validar());
    EXPECT_EQ(nueva.Error, "Animal inválido.\r\nFecha inválida.\r\nMotivo de salida inválido.\r\n");

    animal(8, true);
    sql("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (2, 8, '2022-03-01')");
    // The stored note is the point of this test: the save changes date and reason on this row and
    // must leave "guía 17" as it was.
    sql("INSERT INTO SalidaAnimales (IDAnimal, Fecha, IDMotivoSalida, Observaciones) VALUES (8, '2022-04-01', 1, 'guía 17')");
    CAnimalSalida s;
    s.Init(8);
    EXPECT_EQ(s.IDMotivoSalida, 1);
    s.Fecha = "01/05/2022";
    // The reason's number is looked up by name, and 2 matches the death reason of the test above.
    s.IDMotivoSalida = s.BuscarMotivoSalida(QStringLiteral("muerte"));
    EXPECT_EQ(s.IDMotivoSalida, 2);
    ASSERT_TRUE(s.GuardarSalidaPastoreo());
    EXPECT_EQ(cuenta("SalidaAnimales", "IDAnimal = 8"), 1);
    EXPECT_EQ(uno("SELECT Observaciones FROM SalidaAnimales WHERE IDAnimal = 8").toString(), "guía 17");
    EXPECT_EQ(cuenta("Pastoreo", "IDAnimal = 8 AND FechaSalida = '2022-05-01'"), 1);
    EXPECT_FALSE(uno("SELECT Presente FROM Animales WHERE IDAnimal = 8").toBool());
    EXPECT_EQ(cuenta("Pesajes", "IDAnimal = 8"), 0);  // no weight, no weighing
}

}  // namespace

#include "records/CAnimalEntrada.h"

namespace {

// The fixture alias from the earlier block is still visible here, because unnamed namespaces
// within one translation unit are the same namespace.
TEST_F(OtrosRegistrosTest, EntradaRegistraYReiniciaPastoreo)
{
    // With an entry on 1 February 2022, the stay that ended in 2021 is kept. The open one and the
    // one starting in March are deleted with tombstones, and a new open stay in paddock 7 brings
    // the total back to two.
    sql("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (1, 4, '2021-01-01', '2021-05-01'), "
        "(2, 4, '2021-05-01', NULL), (3, 4, '2022-03-01', '2022-04-01')");
    CAnimalEntrada e;
    e.IDMotivoEntrada = 1;
    e.Origen = "Finca de D'Souza";
    EXPECT_EQ(e.RegistraEntrada(4, "01/02/2022", 7), "");
    EXPECT_GT(e.IDEntradaAnimales, 0);
    EXPECT_EQ(cuenta("Pastoreo", "IDAnimal = 4"), 2);
    EXPECT_EQ(cuenta("Pastoreo", "IDAnimal = 4 AND IDPotrero = 7 AND FechaSalida IS NULL"), 1);
    EXPECT_EQ(cuenta("RegistroEliminado", "NombreTabla = 'Pastoreo'"), 2);
    // Entering again one day later moves the date of the existing entry to 02/02/2022 and adds no
    // second row.
    EXPECT_EQ(e.RegistraEntrada(4, "02/02/2022", 7), "");
    EXPECT_EQ(cuenta("EntradaAnimales", "IDAnimal = 4"), 1);
    CAnimalEntrada l;
    l.Init(4);
    EXPECT_EQ(l.Origen, "Finca de D'Souza");
    EXPECT_EQ(l.Fecha, "02/02/2022");
    // Text that is no date makes both steps fail, the entry and the grazing, and the result joins
    // their two messages.
    EXPECT_EQ(l.RegistraEntrada(5, "no", 1),
              "No se pudo registrar la entrada del animal al sistema\r\n"
              "No se pudo registrar la entrada a pastoreo del animal al sistema\r\n");
}

}  // namespace
