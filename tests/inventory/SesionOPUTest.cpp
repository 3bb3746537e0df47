// OPU sessions and their recipients on a farm made from the template: the
// session header, the lists, a typed recipient or finding, the creation of a
// recipient as one unit, and each saved row with the stay, check and body
// condition of the start day, one of each per female and day.
#include "inventory/CSesionOPU.h"

#include "core/DialogService.h"
#include "core/Reloj.h"
#include "core/db/DbError.h"
#include "core/FincaPrueba.h"

#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

using fincaprueba::D;
using namespace Qt::StringLiterals;

namespace {

// SetUp inserts the two findings with these explicit ids, so a test can compare a stored finding
// with a constant instead of reading the id back first.
constexpr qint64 kFoliculo = 10;
constexpr qint64 kLuteo = 11;
// The start day lies before the fixed clock (2024-06-15), so a date taken from the clock instead
// of the session shows up as a wrong value. It also falls between the stays made in SetUp: those
// of 12 and 15 began before it, that of 20 after it.
const QDate kInicio(2024, 5, 10);

class Receptoras : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        FincaTest::SetUp();
        // Tests that check Modificado compare its date with this day, so the clock has to be fixed
        // before a session is written.
        Reloj::Fijar(QDateTime(QDate(2024, 6, 15), QTime(9, 30)));
        Dialogos::instalar(&dialogos);
        auto& c = *finca->conexion();
        c.execute(QStringLiteral("UPDATE Potreros SET Nombre = 'Potrero 1' WHERE IDPotrero = 1"));
        // Paddock 3 is the destination the tests use. It is active (-1), and it differs from
        // paddock 1, where ewe 12 stays, so saving a row for 12 has to move her.
        c.execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Activo, IDPotreroPadre) VALUES (3, 'Lote 3', -1, 0)"));
        c.execute(QStringLiteral("INSERT INTO ListaHallazgos (IDHallazgo, Descripcion, Parte) VALUES (?, 'Folículo', 0),"
                                 " (?, 'Cuerpo lúteo', 0)"),
                  {kFoliculo, kLuteo});
        // The protocol gets its id from the database, so a test has to find it by name, as the
        // header test does with "p7".
        c.execute(QStringLiteral("INSERT INTO VitProtocolo (Nombre) VALUES ('P7')"));
        // The template's own "Desconocido" goes, so the first recipient adds the breed.
        c.execute(QStringLiteral("DELETE FROM Razas WHERE Nombre = 'Desconocido'"));
        // Each animal stands for one case: 12 is elsewhere and gets moved, 15 is already in
        // paddock 3, 20 came to paddock 1 on 2024-06-01, after the start day, and 2 is a male
        // (Sexo 0) who must stay out of the list of females.
        animal(12, "Oveja 12", -1, 1, D("2024-01-01"));
        animal(15, "Oveja 15", -1, 3, D("2024-02-01"));
        animal(20, "Oveja 20", -1, 1, D("2024-06-01"));
        animal(2, "Carnero 2", 0, 1, D("2024-01-01"));
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, which is destroyed after the
        // test. It has to be taken out here, or later code would reach a dead object.
        Dialogos::instalar(nullptr);
        Reloj::Liberar();
        FincaTest::TearDown();
    }
    // Adds a present animal that is not a straw, with one stay in the paddock. The insert names no
    // FechaSalida, so the stay is open, and the move tests rely on that.
    void animal(qint64 id, const char* nombre, int sexo, qint64 potrero, const QDate& desde)
    {
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Nacimiento)"
                                       " VALUES (?, ?, ?, -1, 0, '2021-03-01')"),
                        {id, QString::fromUtf8(nombre), sexo});
        finca->ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (?, ?, ?)"),
                        {potrero, id, desde});
    }
    db::Connection& c() { return *finca->conexion(); }
    // Counts the rows that meet the condition. The default "1" is true for every row, so a call
    // with the table alone counts the whole table.
    qint64 n(const QString& tabla, const QString& donde = QStringLiteral("1"), const QVariantList& p = {})
    {
        return finca->contar(tabla, donde, p);
    }
    QVariant uno(const QString& sql, const QVariantList& p = {}) { return finca->escalar(sql, p); }
    // Makes a session with paddock 3 and the start day filled in, through the same setters the
    // header uses. Technician and protocol stay empty, since the row tests do not need them.
    qint64 sesion()
    {
        CSesionOPU s(c());
        const qint64 id = s.CrearSesion(QStringLiteral("opu-24-01"));
        s.PonerPotrero(id, 3);
        s.PonerInicio(id, kInicio);
        return id;
    }
    // A row as the grid hands it to its owner, on the session's header.
    qint64 guardar(qint64 sesion, qint64 animal, QVariant izquierdo, QVariant derecho, QVariant condicion,
                   std::optional<qint64> fila = std::nullopt, QVariant potrero = 3)
    {
        // Paddock and start day travel in the Filas object and not among the column values,
        // because they belong to the session's header. The save needs both to place the stay, the
        // check and the body condition.
        CSesionOPU::Filas filas;
        filas.Potrero = potrero;
        filas.Inicio = kInicio;
        // An empty fila inserts a new row, and an id saves over that row. The result is the id of
        // the saved row in VitSincronizacion.
        return filas.Guardar(c(), fila,
                             {{QStringLiteral("IDVitSesionOPU"), sesion},
                              {QStringLiteral("IDAnimal"), animal},
                              {QStringLiteral("OvarioIzquierdo"), izquierdo},
                              {QStringLiteral("OvarioDerecho"), derecho},
                              {QStringLiteral("CondicionCorporal"), condicion},
                              {QStringLiteral("Observaciones"), QStringLiteral("ok")}});
    }

    Dialogos::ScriptedDialogService dialogos;
};

TEST_F(Receptoras, LaCabeceraEscribeCadaCampoYSellaModificado)
{
    CSesionOPU s(c());
    const qint64 id = s.CrearSesion(QStringLiteral("  opu-24-01 "));
    EXPECT_EQ(n(QStringLiteral("VitSesionOPU")), 1);
    // Creation fills in the code, with its outer blanks gone, and leaves the other header fields
    // null until their own setters run.
    EXPECT_EQ(n(QStringLiteral("VitSesionOPU"),
                QStringLiteral("IDVitSesionOPU = ? AND IDSesionOPU = 'opu-24-01' AND IDVitTecnico IS NULL AND"
                               " IDPotrero IS NULL AND IDVitProtocolo IS NULL AND FechaSincronizacion IS NULL"),
                {id}),
              1);
    // Another spelling of the code is the same session.
    EXPECT_EQ(CSesionOPU::Buscar(s.Sesiones(), QStringLiteral(" OPU-24-01 ")), id);
    // Only blanks are taken off the ends: a tab or a no-break space is kept,
    // stored and compared.
    EXPECT_EQ(CSesionOPU::Buscar(s.Sesiones(), QStringLiteral("OPU-24-01\t")), std::nullopt);
    // The leading blank goes and the tab behind it stays, so " \topu-24-02 " is stored as
    // "\topu-24-02". Trimming of general whitespace would remove the tab too.
    const qint64 tab = s.CrearSesion(QStringLiteral(" \topu-24-02 "));
    const qint64 nbsp = s.CrearTecnico(QStringLiteral("Dr. Gil\u00A0 "));
    const qint64 prot = s.CrearProtocolo(QStringLiteral(" \u00A0P8"));
    EXPECT_EQ(uno(QStringLiteral("SELECT IDSesionOPU FROM VitSesionOPU WHERE IDVitSesionOPU = ?"), {tab}).toString(),
              QStringLiteral("\topu-24-02"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM VitTecnico WHERE IDVitTecnico = ?"), {nbsp}).toString(),
              QStringLiteral("Dr. Gil\u00A0"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM VitProtocolo WHERE IDVitProtocolo = ?"), {prot}).toString(),
              QStringLiteral("\u00A0P8"));
    // The extra rows go again because later checks rely on single rows: they read VitSesionOPU
    // without a condition and expect one protocol in all.
    finca->ejecutar(QStringLiteral("DELETE FROM VitSesionOPU WHERE IDVitSesionOPU = ?"), {tab});
    finca->ejecutar(QStringLiteral("DELETE FROM VitTecnico"));
    finca->ejecutar(QStringLiteral("DELETE FROM VitProtocolo WHERE IDVitProtocolo = ?"), {prot});

    // The stamp is set far back so that the date read below must come from PonerTecnico. Without
    // this, the stamp from the creation, made under the same fixed clock, would pass as well.
    finca->ejecutar(QStringLiteral("UPDATE VitSesionOPU SET Modificado = '2000-01-01 00:00:00'"));
    const qint64 ruiz = s.CrearTecnico(QStringLiteral("Dr. Ruiz"));
    s.PonerTecnico(id, ruiz);
    EXPECT_EQ(uno(QStringLiteral("SELECT IDVitTecnico FROM VitSesionOPU")).toLongLong(), ruiz);
    EXPECT_EQ(uno(QStringLiteral("SELECT date(Modificado) FROM VitSesionOPU")).toString(), QStringLiteral("2024-06-15"));

    // The lookup ignores case, so "p7" finds "P7". The assertion has to stop the test on a miss,
    // since the id is dereferenced right after.
    const auto p7 = CSesionOPU::Buscar(s.Protocolos(), QStringLiteral("p7"));
    ASSERT_TRUE(p7);
    s.PonerProtocolo(id, *p7);
    s.PonerPotrero(id, 3);
    s.PonerInicio(id, kInicio);
    // Choosing a protocol that exists adds no second row to the list.
    EXPECT_EQ(n(QStringLiteral("VitProtocolo")), 1);
    // Reading the session back shows that each setter changed its own column and left the values
    // set before it in place.
    const auto leida = s.LeerSesion(id);
    ASSERT_TRUE(leida);
    EXPECT_EQ(leida->protocolo.toLongLong(), *p7);
    EXPECT_EQ(leida->potrero.toLongLong(), 3);
    EXPECT_EQ(leida->inicio, kInicio);

    // Unchanged, a field left again is written and stamped again.
    finca->ejecutar(QStringLiteral("UPDATE VitSesionOPU SET Modificado = '2000-01-01 00:00:00'"));
    s.PonerPotrero(id, 3);
    EXPECT_EQ(uno(QStringLiteral("SELECT date(Modificado) FROM VitSesionOPU")).toString(), QStringLiteral("2024-06-15"));

    // No such session: nothing written, and said.
    EXPECT_THROW(s.PonerTecnico(id + 99, ruiz), db::Error);
}

TEST_F(Receptoras, LasListasEnSuOrden)
{
    CSesionOPU s(c());
    s.CrearTecnico(QStringLiteral("Zapata"));
    s.CrearTecnico(QStringLiteral("Arias"));
    s.CrearProtocolo(QStringLiteral("Ovsynch"));
    // This paddock is inactive (Activo 0), and its name sorts first, so both its presence and its
    // place in the list can be checked.
    finca->ejecutar(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Activo, IDPotreroPadre) VALUES (4, 'Alto', 0, 0)"));
    // A female that is no longer present. She must be missing from Hembras below, just as the ram
    // is.
    finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla) VALUES (30, 'Vendida', -1, 0, 0)"));
    const auto textos = [](const CSesionOPU::Lista& l) {
        QStringList t;
        for (const auto& i : l)
            t << i.texto;
        return t;
    };
    // Technicians come in the order they were added: Zapata stays ahead of Arias.
    EXPECT_EQ(textos(s.Tecnicos()), QStringList({u"Zapata"_s, u"Arias"_s}));
    // Protocols are sorted by name: P7 was added first, in SetUp, yet Ovsynch comes before it.
    EXPECT_EQ(textos(s.Protocolos()), QStringList({u"Ovsynch"_s, u"P7"_s}));
    EXPECT_EQ(textos(s.Potreros()), QStringList({u"Alto"_s, u"Lote 3"_s, u"Potrero 1"_s, u"Todos los potreros"_s}))
        << "every paddock is offered, inactive ones and the root too";
    EXPECT_EQ(textos(s.Hembras()), QStringList({u"Oveja 12"_s, u"Oveja 15"_s, u"Oveja 20"_s}));
    // The template brings findings of its own, so the test looks for one of them instead of
    // comparing the whole list.
    EXPECT_TRUE(textos(s.Hallazgos()).contains(u"Pérdida de la gestación"_s)) << "every finding, whatever its part";
}

TEST_F(Receptoras, UnaReceptoraTecleadaSeCreaComoSeEscribeYUnHallazgoSeBuscaEnSuLista)
{
    CSesionOPU s(c());
    // A typed recipient is never matched: each name makes a further female,
    // its blanks kept, even the name of a listed ewe or of a ram.
    for (const char* tecleado : {"Oveja 12", " oveja 12 ", "Carnero 2"}) {
        SCOPED_TRACE(tecleado);
        const QString nombre = QString::fromUtf8(tecleado);
        // The count is taken first because the name may already be in use. "Oveja 12" goes from 1
        // row to 2, while " oveja 12 ", which differs in case and blanks, goes from 0 to 1.
        const qint64 antes = n(QStringLiteral("Animales"), QStringLiteral("Nombre = ?"), {nombre});
        const qint64 id = s.CrearReceptora(nombre, 3, kInicio);
        EXPECT_NE(id, 12);
        EXPECT_NE(id, 2);
        // The name must match exactly, blanks included, and the new animal is female even where
        // the name belongs to the ram.
        EXPECT_EQ(n(QStringLiteral("Animales"), QStringLiteral("IDAnimal = ? AND Nombre = ? AND Sexo = -1"), {id, nombre}), 1);
        EXPECT_EQ(n(QStringLiteral("Animales"), QStringLiteral("Nombre = ?"), {nombre}), antes + 1);
        EXPECT_EQ(n(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND IDPotrero = 3"), {id}), 1);
    }
    EXPECT_EQ(n(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 12 AND FechaSalida IS NULL AND IDPotrero = 1")), 1)
        << "the listed ewe of that name stays where she was";

    const auto hallazgos = s.Hallazgos();
    struct Hallazgo {
        const char* tecleado;
        std::optional<qint64> id;
    };
    // Case and outer blanks are ignored in the lookup, but accents and inner blanks count. A
    // misplaced accent or a doubled blank therefore gives no match, and the caller is told so with
    // an empty result.
    for (const Hallazgo& h : {Hallazgo{"Folículo", kFoliculo}, Hallazgo{" cuerpo lúteo ", kLuteo},
                              Hallazgo{"Cuerpo lutéo", std::nullopt}, Hallazgo{"Cuerpo  lúteo", std::nullopt}}) {
        SCOPED_TRACE(h.tecleado);
        EXPECT_EQ(CSesionOPU::Buscar(hallazgos, QString::fromUtf8(h.tecleado)), h.id);
    }

    // A finding created from typed text gets Parte 0, the same value as the two findings from
    // SetUp.
    const qint64 quiste = s.CrearHallazgo(QStringLiteral("Quiste"));
    EXPECT_EQ(n(QStringLiteral("ListaHallazgos"), QStringLiteral("IDHallazgo = ? AND Descripcion = 'Quiste' AND Parte = 0"),
                {quiste}),
              1);
}

TEST_F(Receptoras, UnaReceptoraNuevaEsUnaUnidadConSusFilas)
{
    CSesionOPU s(c());
    // The dates derive from the session's start day and not from the clock: entry on 2024-05-10
    // and birth 24 months earlier, on 2022-05-10.
    const qint64 id = s.CrearReceptora(QStringLiteral("R-100"), 3, kInicio);
    EXPECT_EQ(n(QStringLiteral("Animales"),
                QStringLiteral("IDAnimal = ? AND Nombre = 'R-100' AND Sexo = -1 AND date(Nacimiento) = '2022-05-10' AND"
                               " date(IngresoSistema) = '2024-05-10' AND date(FechaIngresoGranja) = '2024-05-10' AND"
                               " Presente = -1 AND Vivo = -1 AND MotivoDeIngreso = 4 AND Comentarios = 'Receptora' AND"
                               " GuidAnimal IS NOT NULL AND Creado IS NOT NULL"),
                {id}),
              1);
    // SetUp removed this breed, so finding it proves that the creation added it. The backslash
    // only keeps the two question marks from being read as the start of a trigraph; the bound
    // value is two plain question marks.
    const QVariant raza = uno(QStringLiteral("SELECT IDRaza FROM Razas WHERE Nombre = 'Desconocido' AND NombreCorto = ?"),
                              {QStringLiteral("?\?")});
    ASSERT_FALSE(raza.isNull());
    EXPECT_EQ(n(QStringLiteral("RazaAnimales"), QStringLiteral("IDAnimal = ? AND IDRaza1 = ? AND Num1 = 1 AND Den1 = 1"),
                {id, raza}),
              1);
    EXPECT_EQ(n(QStringLiteral("EntradaAnimales"),
                QStringLiteral("IDAnimal = ? AND IDMotivoEntrada = 4 AND date(Fecha) = '2024-05-10'"), {id}),
              1);
    // Each new recipient gets a row with IDParto 0 in Partos. The test of a failure halfway blocks
    // exactly this insert.
    EXPECT_EQ(n(QStringLiteral("Partos"), QStringLiteral("IDAnimal = ? AND IDParto = 0"), {id}), 1);
    EXPECT_EQ(n(QStringLiteral("Pastoreo"),
                QStringLiteral("IDAnimal = ? AND IDPotrero = 3 AND date(FechaEntrada) = '2024-05-10' AND FechaSalida IS NULL"),
                {id}),
              1);

    // The breed is added once.
    s.CrearReceptora(QStringLiteral("R-101"), 3, kInicio);
    EXPECT_EQ(n(QStringLiteral("Razas"), QStringLiteral("Nombre = 'Desconocido'")), 1);

    // Without a paddock nothing is written.
    const qint64 animales = n(QStringLiteral("Animales"));
    // Paddock 0 stands for no paddock. The unchanged count of animals shows that the refusal
    // leaves no recipient without a stay.
    EXPECT_THROW(s.CrearReceptora(QStringLiteral("R-102"), 0, kInicio), db::Error);
    EXPECT_EQ(n(QStringLiteral("Animales")), animales);
}

TEST_F(Receptoras, LaRazaSinNombreDeLaFincaSirveSiTieneElCorto)
{
    // The farm's breed has another name but the same short name. With "Desconocido" deleted in
    // SetUp, a lookup by name would miss it and add a further breed.
    finca->ejecutar(QStringLiteral("INSERT INTO Razas (Nombre, NombreCorto) VALUES ('Sin raza', ?)"), {QStringLiteral("?\?")});
    // Counted after the insert above, so an equal count later means that the creation reused the
    // farm's breed.
    const qint64 razas = n(QStringLiteral("Razas"));
    const qint64 id = CSesionOPU(c()).CrearReceptora(QStringLiteral("R-100"), 3, kInicio);
    EXPECT_EQ(n(QStringLiteral("Razas")), razas);
    EXPECT_EQ(uno(QStringLiteral("SELECT r.Nombre FROM RazaAnimales a JOIN Razas r ON r.IDRaza = a.IDRaza1 WHERE a.IDAnimal = ?"),
                  {id})
                  .toString(),
              QStringLiteral("Sin raza"));
}

TEST_F(Receptoras, UnaFallaAMitadDeLaCreacionNoDejaNada)
{
    // RAISE(ABORT) undoes the failing statement alone and leaves the transaction open. Rows
    // written earlier in the creation disappear only if the creation rolls itself back, which the
    // counts below check.
    finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON Partos BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    const qint64 animales = n(QStringLiteral("Animales"));
    EXPECT_THROW(CSesionOPU(c()).CrearReceptora(QStringLiteral("R-100"), 3, kInicio), db::Error);
    EXPECT_EQ(n(QStringLiteral("Animales")), animales);
    EXPECT_EQ(n(QStringLiteral("EntradaAnimales")), 0);
    EXPECT_EQ(n(QStringLiteral("RazaAnimales")), 0);
}

TEST_F(Receptoras, LaRazaYElTrasladoFallanConSuNombreYNoDejanNada)
{
    const qint64 id = sesion();
    const qint64 animales = n(QStringLiteral("Animales"));
    // Each case names the table whose insert is blocked and the procedure whose handler must
    // report it. Pastoreo comes twice because both a creation and a row's save register a stay.
    const struct {
        const char* tabla;
        const char* trampa;
        bool fila;  // the row's save instead of the recipient's creation
    } casos[] = {{"RazaAnimales", "frmSincronizacion.RegistrarRaza", false},
                 {"Pastoreo", "frmSincronizacion.RegistrarPastoreo", false},
                 {"Pastoreo", "frmSincronizacion.RegistrarPastoreo", true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.trampa);
        finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                            .arg(QLatin1String(caso.tabla)));
        // The trap is given Abort as its answer and records which handlers were reached. After
        // that answer the failure arrives here as a db::Error numbered kCancelled and not as the
        // database's own error.
        TrampaEscuchada trampa({Dialogos::vbAbort});
        try {
            if (caso.fila)
                guardar(id, 12, kLuteo, kFoliculo, 2.5);
            else
                CSesionOPU(c()).CrearReceptora(QStringLiteral("R-100"), 3, kInicio);
            // Reached only if the call did not throw. Without it, a save that ignored the trigger
            // would skip the check on the error's number.
            ADD_FAILURE() << "no failure";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, db::err::kCancelled);
        }
        // The list must hold exactly one name: the procedure that failed handles the error, and no
        // outer handler reports it a second time.
        EXPECT_EQ(trampa.atrapados, QStringList{QString::fromLatin1(caso.trampa)});
        // The handler's row outlives the rollback.
        EXPECT_EQ(QStringLiteral("frmSincronizacion.") +
                      uno(QStringLiteral("SELECT Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toString(),
                  QString::fromLatin1(caso.trampa));
        EXPECT_EQ(n(QStringLiteral("Animales")), animales);
        EXPECT_EQ(n(QStringLiteral("RazaAnimales")), 0);
        EXPECT_EQ(n(QStringLiteral("Palpaciones")), 0);
        EXPECT_EQ(n(QStringLiteral("VitSincronizacion")), 0);
        // The next case creates a trigger of the same name, and its insert must fail on its own
        // table alone.
        finca->ejecutar(QStringLiteral("DROP TRIGGER falla"));
    }
}

TEST_F(Receptoras, NaceVeinticuatroMesesAntesConElDiaRecortado)
{
    // The day is kept where the target month has it and cut to the month's last day where it does
    // not: 2024-02-29 becomes 2022-02-28, because 2022 is no leap year, while 2024-03-31 stays on
    // the 31st.
    for (const auto& [inicio, nacimiento] : {std::pair{"2024-05-10", "2022-05-10"}, {"2024-02-29", "2022-02-28"},
                                             {"2024-03-31", "2022-03-31"}, {"2024-01-01", "2022-01-01"}}) {
        SCOPED_TRACE(inicio);
        EXPECT_EQ(CSesionOPU::Nacimiento(D(inicio)), D(nacimiento));
    }
}

TEST_F(Receptoras, CadaFilaGuardadaMueveYAnotaUnaVezPorDia)
{
    const qint64 id = sesion();
    // The score arrives as text with a decimal comma, as a user may type it, and must be stored as
    // the number 2.5 in both the row and the body condition.
    const qint64 fila = guardar(id, 12, kLuteo, kFoliculo, QStringLiteral("2,5"));
    // The move closes the old stay on the session's start day and opens the new one on that same
    // day, so the two stays meet without a gap.
    EXPECT_EQ(n(QStringLiteral("Pastoreo"),
                QStringLiteral("IDAnimal = 12 AND IDPotrero = 1 AND date(FechaSalida) = '2024-05-10'")), 1);
    EXPECT_EQ(n(QStringLiteral("Pastoreo"),
                QStringLiteral("IDAnimal = 12 AND IDPotrero = 3 AND date(FechaEntrada) = '2024-05-10' AND FechaSalida IS NULL")),
              1);
    // The check takes its values from the row's two ovaries: the right one goes to
    // IDHallazgoOvarico and the left one to IDHallazgoUtero. Here that gives 10 and 11, and
    // keeping the two findings different makes a swap visible.
    const QString palpacion = QStringLiteral("IDAnimal = 12 AND date(Fecha) = '2024-05-10' AND IDHallazgoOvarico = %1 AND"
                                             " IDHallazgoUtero = %2")
                                  .arg(kFoliculo)
                                  .arg(kLuteo);
    EXPECT_EQ(n(QStringLiteral("Palpaciones"), palpacion), 1);
    EXPECT_EQ(n(QStringLiteral("Palpaciones"), QStringLiteral("GuidPalpacion IS NOT NULL AND Creado IS NOT NULL")), 1);
    EXPECT_EQ(n(QStringLiteral("CondicionCorporal"), QStringLiteral("IDAnimal = 12 AND Condicion = 2.5")), 1);
    EXPECT_EQ(n(QStringLiteral("VitSincronizacion"),
                QStringLiteral("IDVitSincronizacion = ? AND IDVitSesionOPU = ? AND IDAnimal = 12 AND OvarioIzquierdo = ? AND"
                               " OvarioDerecho = ? AND CondicionCorporal = 2.5 AND Observaciones = 'ok'"),
                {fila, id, kLuteo, kFoliculo}),
              1);

    // Saved again: the day's check and condition take the values; the stay is where it belongs.
    const qint64 estancias = n(QStringLiteral("Pastoreo"));
    // Passing the row's id makes this an update. The day's condition changes from 2.5 to 3.0 in
    // place, and no second check, condition or stay appears.
    guardar(id, 12, kLuteo, kFoliculo, 3.0, fila);
    EXPECT_EQ(n(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = 12")), 1);
    EXPECT_EQ(n(QStringLiteral("CondicionCorporal"), QStringLiteral("IDAnimal = 12")), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT Condicion FROM CondicionCorporal WHERE IDAnimal = 12")).toDouble(), 3.0);
    EXPECT_EQ(n(QStringLiteral("Pastoreo")), estancias);
    EXPECT_EQ(n(QStringLiteral("VitSincronizacion")), 1);

    // The same female may come twice in one session.
    guardar(id, 12, QVariant(), QVariant(), QVariant());
    EXPECT_EQ(n(QStringLiteral("VitSincronizacion"), QStringLiteral("IDAnimal = 12")), 2);

    // A score typed and cleared again is stored as none, not as a text.
    for (const QString& borrada : {QString(), QStringLiteral(" ")}) {
        const qint64 otra = guardar(id, 15, QVariant(), QVariant(), borrada);
        // The type is read instead of the value, since a null and an empty text both turn into an
        // empty string on the C++ side.
        EXPECT_EQ(uno(QStringLiteral("SELECT typeof(CondicionCorporal) FROM VitSincronizacion WHERE IDVitSincronizacion = ?"),
                      {otra}).toString(),
                  QStringLiteral("null"));
    }
    // A cleared score writes no body condition either, so the day is not marked with an empty one.
    EXPECT_EQ(n(QStringLiteral("CondicionCorporal"), QStringLiteral("IDAnimal = 15")), 0);
}

TEST_F(Receptoras, ElTrasladoSoloCuandoCorresponde)
{
    const qint64 id = sesion();
    struct Caso {
        qint64 animal;
    };
    // 15 is in the paddock already; 20's stay began after the start day.
    for (const Caso& k : {Caso{15}, Caso{20}}) {
        SCOPED_TRACE(k.animal);
        guardar(id, k.animal, QVariant(), QVariant(), QVariant());
        EXPECT_EQ(n(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ?"), {k.animal}), 1);
        // AND binds tighter than OR, so each half describes one female: the open stay from before
        // the start day is that of 15, the one from 2024-06-01 that of 20. The id is bound twice,
        // once for each half.
        EXPECT_EQ(n(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND FechaSalida IS NULL AND date(FechaEntrada) < '2024-05-10'"
                                                               " OR IDAnimal = ? AND date(FechaEntrada) = '2024-06-01'"),
                    {k.animal, k.animal}),
                  1);
        // A check is written for the day even when no finding was given, with both findings null.
        // A body condition, by contrast, needs a score.
        EXPECT_EQ(n(QStringLiteral("Palpaciones"),
                    QStringLiteral("IDAnimal = ? AND IDHallazgoOvarico IS NULL AND IDHallazgoUtero IS NULL"), {k.animal}),
                  1);
        EXPECT_EQ(n(QStringLiteral("CondicionCorporal"), QStringLiteral("IDAnimal = ?"), {k.animal}), 0);
    }
}

TEST_F(Receptoras, LaRevisionDelDiaConservaSusOtrasColumnas)
{
    const qint64 id = sesion();
    // A check already exists for this ewe and day, with columns that the session's row knows
    // nothing about. The save must fill in its findings there and neither replace the row nor add
    // another.
    finca->ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, IDHallazgoCervix)"
                                   " VALUES (12, '2024-05-10', 30, 7)"));
    guardar(id, 12, QVariant(), kFoliculo, QVariant());
    EXPECT_EQ(n(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = 12")), 1);
    EXPECT_EQ(n(QStringLiteral("Palpaciones"),
                QStringLiteral("DiasGestacion = 30 AND IDHallazgoCervix = 7 AND IDHallazgoOvarico = ? AND IDHallazgoUtero IS NULL"),
                {kFoliculo}),
              1);
}

TEST_F(Receptoras, UnaFilaRechazadaOFallidaNoDejaNadaSuyo)
{
    const qint64 id = sesion();
    const qint64 estancias = n(QStringLiteral("Pastoreo"));
    // A null potrero stands for a session without a paddock and animal 0 for a row without a
    // recipient. The function sets up what a case needs before the save.
    struct Caso {
        const char* que;
        std::function<void()> preparar;
        QVariant potrero;
        qint64 animal;
    };
    // The case with the trigger has to come last. The trigger is not dropped, and it would
    // otherwise be in place for the cases that must fail for their own reason.
    const Caso casos[] = {
        {"sin ubicación", [] {}, QVariant(), 12},
        {"sin receptora", [] {}, 3, 0},
        {"la condición falla", [&] {
             finca->ejecutar(QStringLiteral(
                 "CREATE TRIGGER falla BEFORE INSERT ON CondicionCorporal BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
         }, 3, 12},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        k.preparar();
        EXPECT_THROW(guardar(id, k.animal, kLuteo, kFoliculo, 2.5, std::nullopt, k.potrero), db::Error);
        EXPECT_EQ(n(QStringLiteral("Pastoreo")), estancias);
        // An unchanged number of stays is not enough: a move cut short could leave the old stay
        // closed. No stay in the fixture has an exit date, so one found here would come from the
        // failed save.
        EXPECT_EQ(n(QStringLiteral("Pastoreo"), QStringLiteral("FechaSalida IS NOT NULL")), 0);
        EXPECT_EQ(n(QStringLiteral("Palpaciones")), 0);
        EXPECT_EQ(n(QStringLiteral("CondicionCorporal")), 0);
        EXPECT_EQ(n(QStringLiteral("VitSincronizacion")), 0);
    }
}

TEST_F(Receptoras, BorrarUnaFilaDejaLoQueSuGuardadoEscribio)
{
    const qint64 id = sesion();
    const qint64 fila = guardar(id, 12, kLuteo, kFoliculo, 2.5);
    // Deleting removes the session's row alone. The stay, the check and the condition are the
    // animal's own history by then, and they remain.
    CSesionOPU::Filas().Eliminar(c(), fila);
    EXPECT_EQ(n(QStringLiteral("VitSincronizacion")), 0);
    EXPECT_EQ(n(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = 12")), 1);
    EXPECT_EQ(n(QStringLiteral("CondicionCorporal"), QStringLiteral("IDAnimal = 12")), 1);
    EXPECT_EQ(n(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 12 AND IDPotrero = 3 AND FechaSalida IS NULL")), 1);
    EXPECT_EQ(n(QStringLiteral("RegistroEliminado")), 0) << "the session tables are not synchronised";
}

}  // namespace
