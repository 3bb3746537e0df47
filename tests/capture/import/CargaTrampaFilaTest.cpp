// A statement of a row routine that the engine refuses, being no repeated
// event, goes to the handler under that routine: retry writes the row,
// going on or leaving leaves it not stored and the run ends with errors;
// the next rows load either way.

#include "capture/import/CargaControlLechero.h"
#include "capture/import/CargaDestete.h"
#include "capture/import/CargaMicrochip.h"
#include "capture/import/CargaParto.h"
#include "capture/import/CargaPalpacion.h"
#include "capture/import/CargaPeso.h"
#include "capture/import/CargaSalida.h"
#include "capture/import/CargaSecado.h"
#include "capture/import/CargaServicio.h"

#include "ImportFixtures.h"
#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

#include <functional>

using namespace importacion;
using namespace Qt::StringLiterals;

namespace {

// Makes SQLite fail on purpose in the middle of an import and checks what the answer of the error
// handler does to the row, to the rows after it and to the final message. SetUp gives two dams and
// a sire; each test then arms a failure, a temporary trigger or a table renamed away, queues its
// answers in a TrampaEscuchada, runs the importer and compares the routines heard with the rows
// stored. The failure is armed after the cleaning and taken away at the end of each pass, because
// the passes share one farm.
class CargaTrampaFilaTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        finca->ejecutar(u"INSERT INTO Animales (IDAnimal, Nombre, Presente, Sexo) VALUES "
                        "(1, 'Lola', -1, -1), (2, 'Nube', -1, -1), (20, 'Toro', -1, 0)"_s);
        finca->ejecutar(u"INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-01'), (2, 1, '2024-01-01')"_s);
        // Deleted first, so that a value the template may bring does not stay beside the 150 set
        // here.
        finca->ejecutar(u"DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"_s);
        finca->ejecutar(u"INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150')"_s);
    }
};

// The birth window's columns for a single birth: dam, chip, date, type
// and the first offspring; the others not in the file.
ColumnasParto columnasParto()
{
    // The braces set every position to 0, which marks a column the file lacks; the loop then
    // numbers the first seven from 1, in the order Madre, Chip, Fecha, Tipo, C1, P1, S1.
    ColumnasParto col{};
    for (int i = 0; i < 7; ++i)
        col[size_t(i)] = i + 1;
    return col;
}

}  // namespace

// Runs each of the nine importers against each of the three answers. Each file has a row for Lola
// and one for Nube: the refusal falls on Lola's, and Nube's shows whether the run goes on.
TEST_F(CargaTrampaFilaTest, UnaSentenciaRechazadaVaAlManejadorDeSuRutina)
{
    using Cargar = std::function<ResultadoCarga(const ArchivoLeido&)>;
    struct Importacion {
        const char* tabla;
        QString rutina;
        QByteArray archivo;
        // Wraps the call because the importers take their columns in different forms: separate
        // numbers, a braced list or ColumnasParto.
        Cargar cargar;
        const char* evento = "INSERT";  // the statement the engine refuses
        // Left empty, the pass clears the whole of tabla. An entry gives its own statements,
        // parted by semicolons, when the import also changes another table or when tabla must keep
        // its rows: a birth leaves lambs in Animales, an exit needs Presente back at -1, and the
        // chips are set to NULL instead of deleting the animals.
        QString limpiar = {};
        QString guardados = {};  // the animals whose rows were stored
    };
    const auto con = [] { return fincaprueba::conexionAbierta(); };
    const Importacion importaciones[] = {
        {"ControlLechero", u"frmCargaControlLechero.SalvarControlLechero"_s,
         "Nombre,Chip,Litros,Fecha\nLola,,2.5,01/03/2024\nNube,,3,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaControlLechero(con()).Cargar(a, 0, 1, 2, 3, 4, QDate()); }},
        {"Destetes", u"frmCargaDestete.SalvarDestete"_s,
         "Nombre,Chip,Fecha,Peso,Secar,Tipo\nLola,,01/03/2024,0,No,Natural\nNube,,01/03/2024,0,No,Natural\n",
         [&](const ArchivoLeido& a) { return CargaDestete(con()).Cargar(a, 0, {1, 2, 3, 4, 5, 6}, QDate()); }},
        {"Palpaciones", u"frmCargaPalpacion.SalvarPalpacion"_s,
         "Nombre,Chip,Dias,Fecha\nLola,,60,01/03/2024\nNube,,60,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaPalpacion(con()).Cargar(a, 0, 1, 2, 3, 4, QDate()); }},
        {"CaloresServicios", u"frmCargaServicio.SalvarServicio"_s,
         "Nombre,Chip,Toro,Fecha\nLola,,Toro,01/03/2024\nNube,,Toro,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaServicio(con()).Cargar(a, 0, 1, 2, 3, 4, QDate()); }},
        {"Partos", u"frmCargaParto.SalvarPartos"_s, "Madre,Chip,Fecha,Tipo,C1,P1,S1\nLola,,01/03/2024,1,L1,3,M\nNube,,01/03/2024,1,N1,3,M\n",
         [&](const ArchivoLeido& a) { return CargaParto(con()).Cargar(a, 0, columnasParto()); }, "INSERT",
         u"DELETE FROM Partos; DELETE FROM Animales WHERE Nombre IN ('L1', 'N1')"_s},
        {"Secado", u"frmCargaSecado.SalvarSecado"_s,
         "Nombre,Chip,Fecha,Litros,Condicion\nLola,,01/03/2024,0,0\nNube,,01/03/2024,0,0\n",
         [&](const ArchivoLeido& a) { return CargaSecado(con()).Cargar(a, 0, {1, 2, 3, 4, 5}, QDate()); }},
        {"Pesajes", u"frmCargaPeso.SalvarPeso"_s, "Nombre,Chip,Peso,Fecha\nLola,,30,01/03/2024\nNube,,30,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaPeso(con()).Cargar(a, 0, 1, 2, 3, 4, QDate()); }},
        {"SalidaAnimales", u"frmCargaSalida.SalvarSalida"_s, "Nombre,Chip,Fecha\nLola,,01/03/2024\nNube,,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaSalida(con()).Cargar(a, 0, {1, 2, 3, 0, 0, 0}, 1, QDate()); }, "INSERT",
         u"DELETE FROM SalidaAnimales; UPDATE Animales SET Presente = -1"_s},
        {"Animales", u"frmCargaMicrochip.SalvarMicrochip"_s, "Nombre,Chip\nLola,982000000000001\nNube,982000000000002\n",
         [&](const ArchivoLeido& a) { return CargaMicrochip(con()).Cargar(a, 0, 1, 2); }, "UPDATE",
         u"UPDATE Animales SET NumeroMicrochip = NULL"_s,
         u"SELECT IDAnimal FROM Animales WHERE NumeroMicrochip IS NOT NULL"_s},
    };
    struct Respuesta {
        int respuesta;
        QString animales;  // whose rows were stored
        QString mensaje;
    };
    // With Reintentar Lola's second attempt is write number 2, which the trigger lets through, so
    // both animals are stored. With the other two answers Lola's row is given up and Nube's is
    // write number 2, which leaves "2" alone.
    const Respuesta respuestas[] = {
        {ControlErrores::Reintentar, u"1,2"_s, kMensajeExito},
        {ControlErrores::Continuar, u"2"_s, kMensajeConErrores},
        {ControlErrores::Salir, u"2"_s, kMensajeConErrores},
    };
    for (const Importacion& imp : importaciones) {
        const QString tabla = QString::fromLatin1(imp.tabla);
        const ArchivoLeido a = LeerTexto(imp.archivo, u"fila.csv"_s);
        for (const Respuesta& r : respuestas) {
            SCOPED_TRACE(imp.tabla + std::to_string(r.respuesta));
            // The cleaning has to come before the trigger: for Animales it is itself an UPDATE,
            // and it would use up the one refusal meant for the import.
            const QString limpiar = imp.limpiar.isEmpty() ? u"DELETE FROM "_s + tabla : imp.limpiar;
            const QString guardados = imp.guardados.isEmpty() ? u"SELECT IDAnimal FROM "_s + tabla : imp.guardados;
            for (const QString& sql : limpiar.split(u';'))
                finca->ejecutar(sql);
            // The engine refuses the file's first write only (FAIL keeps the count).
            finca->ejecutar(u"CREATE TEMP TABLE Cuenta (n INTEGER)"_s);
            // Starts at 0 because the trigger adds 1 before it compares: the first write sees 1
            // and is refused, the second sees 2 and passes.
            finca->ejecutar(u"INSERT INTO Cuenta VALUES (0)"_s);
            // RAISE(ABORT) would undo the count along with the statement, so each write would find
            // 1 again and a retry could never pass. A temporary trigger is seen only by the
            // connection that made it, so the import must work on the same connection as finca.
            finca->ejecutar(u"CREATE TEMP TRIGGER Falla BEFORE "_s + QString::fromLatin1(imp.evento) + u" ON main."_s + tabla +
                            u" BEGIN UPDATE Cuenta SET n = n + 1; "
                            "SELECT RAISE(FAIL, 'fallo inyectado') WHERE (SELECT n FROM Cuenta) = 1; END"_s);
            TrampaEscuchada trampa{r.respuesta};
            const ResultadoCarga res = imp.cargar(a);
            // One entry means that neither the retry nor Nube's row came back to the handler.
            EXPECT_EQ(trampa.atrapados, QStringList{imp.rutina});
            EXPECT_TRUE(res.completa);
            EXPECT_EQ(res.mensaje, r.mensaje);
            EXPECT_TRUE(res.lineas.isEmpty()) << res.lineas.join(u'|').toStdString();
            // The order is added outside guardados, which works for the plain SELECT and for the
            // one that ends in a WHERE; the sorted subquery is what gives group_concat a fixed
            // "1,2".
            EXPECT_EQ(finca->escalar(u"SELECT group_concat(IDAnimal) FROM ("_s + guardados + u" ORDER BY IDAnimal)"_s)
                          .toString(),
                      r.animales);
            // Both names are used again in the next pass, and the trigger reads Cuenta, so it goes
            // first.
            finca->ejecutar(u"DROP TRIGGER temp.Falla"_s);
            finca->ejecutar(u"DROP TABLE temp.Cuenta"_s);
        }
    }
}

// A table a row routine writes that is not there: each row's failure goes
// to the handler under that routine, leaving ends the row not stored, and
// the run goes on with the next row to its end with errors.
TEST_F(CargaTrampaFilaTest, UnaTablaQueFaltaVaAlManejadorDeSuRutinaEnCadaFila)
{
    using Cargar = std::function<ResultadoCarga(const ArchivoLeido&)>;
    struct Importacion {
        const char* tabla;
        QString rutina;
        QByteArray archivo;
        Cargar cargar;
    };
    const auto con = [] { return fincaprueba::conexionAbierta(); };
    // The files are those of the test above, but here both rows fail, since the table stays away
    // for the whole run.
    const Importacion importaciones[] = {
        {"ControlLechero", u"frmCargaControlLechero.SalvarControlLechero"_s,
         "Nombre,Chip,Litros,Fecha\nLola,,2.5,01/03/2024\nNube,,3,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaControlLechero(con()).Cargar(a, 0, 1, 2, 3, 4, QDate()); }},
        {"Destetes", u"frmCargaDestete.SalvarDestete"_s,
         "Nombre,Chip,Fecha,Peso,Secar,Tipo\nLola,,01/03/2024,0,No,Natural\nNube,,01/03/2024,0,No,Natural\n",
         [&](const ArchivoLeido& a) { return CargaDestete(con()).Cargar(a, 0, {1, 2, 3, 4, 5, 6}, QDate()); }},
        {"Palpaciones", u"frmCargaPalpacion.SalvarPalpacion"_s,
         "Nombre,Chip,Dias,Fecha\nLola,,60,01/03/2024\nNube,,60,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaPalpacion(con()).Cargar(a, 0, 1, 2, 3, 4, QDate()); }},
        {"CaloresServicios", u"frmCargaServicio.SalvarServicio"_s,
         "Nombre,Chip,Toro,Fecha\nLola,,Toro,01/03/2024\nNube,,Toro,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaServicio(con()).Cargar(a, 0, 1, 2, 3, 4, QDate()); }},
        {"Secado", u"frmCargaSecado.SalvarSecado"_s,
         "Nombre,Chip,Fecha,Litros,Condicion\nLola,,01/03/2024,0,0\nNube,,01/03/2024,0,0\n",
         [&](const ArchivoLeido& a) { return CargaSecado(con()).Cargar(a, 0, {1, 2, 3, 4, 5}, QDate()); }},
        {"Pesajes", u"frmCargaPeso.SalvarPeso"_s, "Nombre,Chip,Peso,Fecha\nLola,,30,01/03/2024\nNube,,30,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaPeso(con()).Cargar(a, 0, 1, 2, 3, 4, QDate()); }},
        {"Partos", u"frmCargaParto.SalvarPartos"_s,
         "Madre,Chip,Fecha,Tipo,C1,P1,S1\nLola,,01/03/2024,1,L1,3,M\nNube,,01/03/2024,1,N1,3,M\n",
         [&](const ArchivoLeido& a) { return CargaParto(con()).Cargar(a, 0, columnasParto()); }},
        {"SalidaAnimales", u"frmCargaSalida.SalvarSalida"_s, "Nombre,Chip,Fecha\nLola,,01/03/2024\nNube,,01/03/2024\n",
         [&](const ArchivoLeido& a) { return CargaSalida(con()).Cargar(a, 0, {1, 2, 3, 0, 0, 0}, 1, QDate()); }},
    };
    for (const Importacion& imp : importaciones) {
        SCOPED_TRACE(imp.tabla);
        const QString tabla = QString::fromLatin1(imp.tabla);
        // Renamed and not dropped, so that the table returns with its rows for the next importer;
        // Apartada must be free again by then.
        finca->ejecutar(u"ALTER TABLE "_s + tabla + u" RENAME TO Apartada"_s);
        ResultadoCarga res;
        // Copied out of the block, because trampa ends with it and the checks come after the table
        // has its name back.
        QStringList atrapados;
        {
            TrampaEscuchada trampa{ControlErrores::Salir, ControlErrores::Salir};
            // A throw would be noted as a failure and the code would still go on to rename the
            // table back.
            EXPECT_NO_THROW(res = imp.cargar(LeerTexto(imp.archivo, u"falta.csv"_s)));
            atrapados = trampa.atrapados;
        }
        finca->ejecutar(u"ALTER TABLE Apartada RENAME TO "_s + tabla);
        EXPECT_EQ(atrapados, QStringList(2, imp.rutina));
        EXPECT_TRUE(res.completa);
        EXPECT_EQ(res.mensaje, kMensajeConErrores);
        EXPECT_TRUE(res.lineas.isEmpty()) << res.lineas.join(u'|').toStdString();
    }
}

// An offspring's records are written whole or not at all: a refused entry
// is heard under its own routine; a retry writes it again and makes one
// animal, not a second "++" one; going on leaves no animal and the birth
// refused with the file's no-offspring line.
TEST_F(CargaTrampaFilaTest, UnaCriaQueFallaSeReintentaSinDuplicarse)
{
    const ArchivoLeido a = LeerTexto("Madre,Chip,Fecha,Tipo,C1,P1,S1\nLola,,01/03/2024,1,L1,3,M\nNube,,01/03/2024,1,N1,3,M\n",
                                     u"crias.csv"_s);
    for (const int respuesta : {int(ControlErrores::Reintentar), int(ControlErrores::Continuar)}) {
        SCOPED_TRACE(respuesta);
        // SetUp's births go too, so the list of dams read at the end holds only births from this
        // import.
        finca->ejecutar(u"DELETE FROM Partos"_s);
        // The pattern also catches a lamb stored as L1++, which an exact name would leave behind
        // for the next pass.
        finca->ejecutar(u"DELETE FROM Animales WHERE Nombre LIKE 'L1%' OR Nombre LIKE 'N1%'"_s);
        // The first lamb's entry is refused until the handler is asked (the
        // offspring's savepoint would undo a count kept in the file; given
        // up, it undoes the handler's lifting of the refusal too).
        finca->ejecutar(u"CREATE TEMP TABLE Rehusar (n INTEGER)"_s);
        finca->ejecutar(u"INSERT INTO Rehusar VALUES (1)"_s);
        // The name in the condition keeps Nube's lamb out of it. After going on, the undone
        // savepoint brings the row of Rehusar back, and without that condition N1 would be refused
        // as well.
        finca->ejecutar(u"CREATE TEMP TRIGGER Falla BEFORE INSERT ON main.EntradaAnimales "
                        "WHEN EXISTS (SELECT 1 FROM Rehusar) "
                        "AND (SELECT Nombre FROM main.Animales WHERE IDAnimal = NEW.IDAnimal) = 'L1' "
                        "BEGIN SELECT RAISE(FAIL, 'fallo inyectado'); END"_s);
        TrampaEscuchada trampa{respuesta};
        // The observer writes to trampa's list itself, as modulo.procedimiento, and empties
        // Rehusar before the answer takes effect, so a retry finds the trigger's condition false.
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            trampa.atrapados << modulo + u'.' + procedimiento;
            finca->ejecutar(u"DELETE FROM temp.Rehusar"_s);
        });
        const ResultadoCarga res = CargaParto(fincaprueba::conexionAbierta()).Cargar(a, 0, columnasParto());
        EXPECT_EQ(trampa.atrapados, QStringList{u"frmCargaParto.RegistraEntrada"_s});
        EXPECT_TRUE(res.completa);
        const bool reintento = respuesta == ControlErrores::Reintentar;
        EXPECT_EQ(finca->escalar(u"SELECT group_concat(Nombre) FROM (SELECT Nombre FROM Animales "
                                 "WHERE Nombre LIKE 'L1%' OR Nombre LIKE 'N1%' ORDER BY Nombre)"_s)
                      .toString(),
                  reintento ? u"L1,N1"_s : u"N1"_s);
        // Lola's birth is stored only when her lamb is: with no offspring left there is nothing to
        // register, while Nube's goes in either way.
        EXPECT_EQ(finca->escalar(u"SELECT group_concat(IDAnimal) FROM (SELECT IDAnimal FROM Partos ORDER BY IDAnimal)"_s)
                      .toString(),
                  reintento ? u"1,2"_s : u"2"_s);
        EXPECT_EQ(res.lineas, reintento ? QStringList{}
                                        : QStringList{u"El archivo no trae información de partos para el animal nombre Lola"_s});
        EXPECT_EQ(res.mensaje, reintento ? kMensajeExito : kMensajeConErrores);
        finca->ejecutar(u"DROP TRIGGER temp.Falla"_s);
        finca->ejecutar(u"DROP TABLE temp.Rehusar"_s);
    }
}

// The dam's embryo transfer used up by the birth, refused: the handler
// hears it under the row routine; retry clears it and stores the birth,
// going on stores the birth with the transfer kept, leaving ends the row
// before the birth (its lamb stays); either ends the run with errors.
TEST_F(CargaTrampaFilaTest, LaTransferenciaQueNoSeBorraVaAlManejadorDeLaFila)
{
    const ArchivoLeido a = LeerTexto("Madre,Chip,Fecha,Tipo,C1,P1,S1\nLola,,01/03/2024,1,L1,3,M\n", u"transferencia.csv"_s);
    struct Caso {
        int respuesta;
        int partos;
        int transferencias;
        QString mensaje;
    };
    // Each row gives the answer, Lola's births after 2024-01-01, the transfers left and the
    // message. Only Continuar ends with both a birth and a transfer; Salir stops before the birth
    // is written.
    const Caso casos[] = {
        {ControlErrores::Reintentar, 1, 0, kMensajeExito},
        {ControlErrores::Continuar, 1, 1, kMensajeConErrores},
        {ControlErrores::Salir, 0, 1, kMensajeConErrores},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        // SetUp's births of 2024-01-01 stay; the import's, of 2024-03-01, is the later one to
        // remove.
        finca->ejecutar(u"DELETE FROM Partos WHERE Fecha > '2024-01-01'"_s);
        finca->ejecutar(u"DELETE FROM Animales WHERE Nombre LIKE 'L1%'"_s);
        finca->ejecutar(u"DELETE FROM TransferenciaEmbriones"_s);
        // Lola carries an embryo of Nube and Toro, transferred 152 days before the birth of
        // 2024-03-01, against the 150 of DiasGestacion. The row must be there: a BEFORE DELETE
        // trigger runs once for each row deleted and would stay silent on an empty table.
        finca->ejecutar(u"INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha, IDMadreGenetica, IDPadre) "
                        "VALUES (1, '2023-10-01', 2, 20)"_s);
        finca->ejecutar(u"CREATE TEMP TABLE Rehusar (n INTEGER)"_s);
        finca->ejecutar(u"INSERT INTO Rehusar VALUES (1)"_s);
        finca->ejecutar(u"CREATE TEMP TRIGGER Falla BEFORE DELETE ON main.TransferenciaEmbriones "
                        "WHEN EXISTS (SELECT 1 FROM Rehusar) BEGIN SELECT RAISE(FAIL, 'fallo inyectado'); END"_s);
        TrampaEscuchada trampa{c.respuesta};
        // The refusal is lifted whatever the answer, so a transfer that is still there after
        // Continuar shows that its delete was not tried again.
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            trampa.atrapados << modulo + u'.' + procedimiento;
            finca->ejecutar(u"DELETE FROM temp.Rehusar"_s);
        });
        ResultadoCarga res;
        EXPECT_NO_THROW(res = CargaParto(fincaprueba::conexionAbierta()).Cargar(a, 0, columnasParto()));
        EXPECT_EQ(trampa.atrapados, QStringList{u"frmCargaParto.SalvarPartos"_s});
        EXPECT_TRUE(res.completa);
        EXPECT_EQ(res.mensaje, c.mensaje);
        EXPECT_TRUE(res.lineas.isEmpty()) << res.lineas.join(u'|').toStdString();
        // The lamb is written before the transfer is cleared, so there is one in all three cases,
        // even where leaving stops the birth.
        EXPECT_EQ(finca->escalar(u"SELECT COUNT(*) FROM Animales WHERE Nombre = 'L1'"_s).toInt(), 1);
        EXPECT_EQ(finca->escalar(u"SELECT COUNT(*) FROM Partos WHERE IDAnimal = 1 AND Fecha > '2024-01-01'"_s).toInt(),
                  c.partos);
        EXPECT_EQ(finca->contar(u"TransferenciaEmbriones"_s), c.transferencias);
        finca->ejecutar(u"DROP TRIGGER temp.Falla"_s);
        finca->ejecutar(u"DROP TABLE temp.Rehusar"_s);
    }
}

// The offspring's weighing refused: the handler hears it under its own
// routine; retry weighs it, going on keeps the lamb and its birth without
// the weighing, and the run ends with errors.
TEST_F(CargaTrampaFilaTest, UnPesajeDeCriaQueFallaVaAlManejadorComoRegistraPesaje)
{
    const ArchivoLeido a = LeerTexto("Madre,Chip,Fecha,Tipo,C1,P1,S1\nLola,,01/03/2024,1,L1,3,M\n", u"pesaje.csv"_s);
    for (const int respuesta : {int(ControlErrores::Reintentar), int(ControlErrores::Continuar)}) {
        SCOPED_TRACE(respuesta);
        finca->ejecutar(u"DELETE FROM Partos"_s);
        // Emptied so that the count at the end is that of the lamb's weighing alone.
        finca->ejecutar(u"DELETE FROM Pesajes"_s);
        finca->ejecutar(u"DELETE FROM Animales WHERE Nombre LIKE 'L1%'"_s);
        finca->ejecutar(u"CREATE TEMP TABLE Rehusar (n INTEGER)"_s);
        finca->ejecutar(u"INSERT INTO Rehusar VALUES (1)"_s);
        finca->ejecutar(u"CREATE TEMP TRIGGER Falla BEFORE INSERT ON main.Pesajes "
                        "WHEN EXISTS (SELECT 1 FROM Rehusar) BEGIN SELECT RAISE(FAIL, 'fallo inyectado'); END"_s);
        TrampaEscuchada trampa{respuesta};
        // Emptying Rehusar lets the retried INSERT pass; Continuar makes no second attempt, so the
        // weighing stays out.
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            trampa.atrapados << modulo + u'.' + procedimiento;
            finca->ejecutar(u"DELETE FROM temp.Rehusar"_s);
        });
        const ResultadoCarga res = CargaParto(fincaprueba::conexionAbierta()).Cargar(a, 0, columnasParto());
        const bool reintento = respuesta == ControlErrores::Reintentar;
        EXPECT_EQ(trampa.atrapados, QStringList{u"frmCargaParto.RegistraPesaje"_s});
        // Unlike a refused entry, a refused weighing does not undo the lamb: after either answer
        // there is one animal, with no L1++ beside it.
        EXPECT_EQ(finca->escalar(u"SELECT COUNT(*) FROM Animales WHERE Nombre LIKE 'L1%'"_s).toInt(), 1);
        EXPECT_EQ(finca->escalar(u"SELECT COUNT(*) FROM Partos WHERE IDAnimal = 1"_s).toInt(), 1);
        EXPECT_EQ(finca->escalar(u"SELECT COUNT(*) FROM Pesajes"_s).toInt(), reintento ? 1 : 0);
        EXPECT_TRUE(res.lineas.isEmpty()) << res.lineas.join(u'|').toStdString();
        EXPECT_EQ(res.mensaje, reintento ? kMensajeExito : kMensajeConErrores);
        finca->ejecutar(u"DROP TRIGGER temp.Falla"_s);
        finca->ejecutar(u"DROP TABLE temp.Rehusar"_s);
    }
}
