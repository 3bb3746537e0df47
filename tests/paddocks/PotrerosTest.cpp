/*
 * Checks the paddock tree, the animals' stays, services, paddock details, place lists,
 * traceability, the labour and forage grids, and the menu's groups and topics against a test farm
 * database. A test writes its rows with plain SQL, calls the function under test and reads the
 * tables back, so it sees what was stored and not just what was returned. The Potreros fixture
 * supplies the paddock and stay helpers, and the later fixtures derive from it, except the one for
 * services, which has its own. The expected counts include what the base farm already holds: the
 * root, paddock 0, and a first paddock, General. Steps inside a test often build on the rows left
 * by the steps before, so their order matters.
 */
#include "paddocks/CPotrero.h"
#include "paddocks/EspacioPotreros.h"
#include "paddocks/basPotreros.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "records/CPastoreo.h"
#include "records/RegistroComun.h"
#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using fincaprueba::D;

namespace {

// Shared helpers for paddocks and stays. They insert straight into the tables, past the rules of
// the functions under test, so a test can build states such as two open stays of one animal or a
// paddock with no parent.
class Potreros : public fincaprueba::FincaRegistros {
protected:
    // The parent is a QVariant so that a test can pass NULL, which differs from 0: NULL is no
    // parent at all, 0 is a child of the root. Activo is -1 for true, and a test passes 0 for an
    // inactive paddock.
    void potrero(qint32 id, const QString& nombre, QVariant padre, int activo = -1)
    {
        sql(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, IDPotreroPadre, Activo) VALUES (?, ?, ?, ?)"),
            {id, nombre, padre, activo});
    }
    // An exit date left out is an invalid QDate, stored as NULL, and NULL is what makes a stay
    // open. Nothing here closes an earlier stay of the same animal; a test that wants a proper
    // move has to write both rows.
    void estancia(qint32 potrero, qint32 animal, const QDate& entrada, const QDate& salida = {})
    {
        sql(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)"),
            {potrero, animal, entrada, salida.isValid() ? QVariant(salida) : QVariant()});
    }
    db::Connection& c() { return *finca->conexion(); }
    // Keeps the order of the nodes, so comparing the result with a list checks the sorting as well
    // as the content.
    static QStringList nombres(const std::vector<CPotrero::Nodo>& v)
    {
        QStringList r;
        for (const auto& n : v)
            r << n.nombre;
        return r;
    }
    static QStringList listados(const std::vector<EspacioPotreros::AnimalListado>& v)
    {
        QStringList r;
        for (const auto& a : v)
            r << a.nombre;
        return r;
    }
};

// Starts without row 0. Paddocks 2, 3 and 4 form a chain and 5 carries the root's name. After the
// check, 2, 3 and 4 hang directly from the new row 0 with TipoInstalacion 1, and 5 is gone,
// leaving row 0 as the one holder of that name.
TEST_F(Potreros, SinRaizElArbolSeAplanaBajoUnaNuevaFilaCero)
{
    sql(QStringLiteral("DELETE FROM Potreros"));
    potrero(2, QStringLiteral("Finca Norte"), QVariant());
    potrero(3, QStringLiteral("Galpón"), 2);
    potrero(4, QStringLiteral("Corral"), 3);
    potrero(5, basPotreros::kTodosLosPotreros, QVariant());  // a namesake of the root
    // Read before the check runs, because row 5 is deleted by it and its identifier could no
    // longer be found to compare with the tombstone.
    const QString guid = uno(QStringLiteral("SELECT GuidListaPotrero FROM Potreros WHERE IDPotrero = 5")).toString();
    basPotreros::AsegurarPotreroTodos(c());
    EXPECT_EQ(cuenta(QStringLiteral("Potreros"), QStringLiteral("Nombre = ?"), {basPotreros::kTodosLosPotreros}), 1);
    EXPECT_TRUE(uno(QStringLiteral("SELECT IDPotreroPadre FROM Potreros WHERE IDPotrero = 0")).isNull());
    EXPECT_EQ(cuenta(QStringLiteral("Potreros"), QStringLiteral("IDPotrero <> 0 AND (IDPotreroPadre <> 0 OR TipoInstalacion <> 1)")), 0);
    // The tombstone carries the table name 'ListaPotrero' although the row lived in Potreros; code
    // that looks for deleted paddocks must use that name. The count after it shows that flattening
    // 2, 3 and 4 leaves no tombstones.
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'ListaPotrero' AND GuidRegistro = ?"), {guid}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado")), 1);
}

// The plain check puts the root's parent back from 9 to NULL but leaves Activo at 0, so the list
// of roots stays empty. With true as second argument the root is made active too, and the list
// shows it again.
TEST_F(Potreros, LaRaizInactivaSoloVuelveConLaComprobacionDelEspacio)
{
    sql(QStringLiteral("UPDATE Potreros SET Activo = 0, IDPotreroPadre = 9 WHERE IDPotrero = 0"));
    basPotreros::AsegurarPotreroTodos(c());
    EXPECT_TRUE(uno(QStringLiteral("SELECT IDPotreroPadre FROM Potreros WHERE IDPotrero = 0")).isNull());
    EXPECT_EQ(uno(QStringLiteral("SELECT Activo FROM Potreros WHERE IDPotrero = 0")).toInt(), 0);
    EXPECT_TRUE(CPotrero().ObtenerPotrerosRaiz().empty());
    basPotreros::AsegurarPotreroTodos(c(), true);
    EXPECT_EQ(nombres(CPotrero().ObtenerPotrerosRaiz()), QStringList{basPotreros::kTodosLosPotreros});
}

TEST_F(Potreros, ClavesDePotreroYDeAnimal)
{
    // The number is padded to at least three digits and a longer one is not cut: 7 gives k007 and
    // 1234 gives k1234. Reading back drops the zeros, so k007 is 7 again.
    EXPECT_EQ(basPotreros::ClavePotrero(7), QStringLiteral("k007"));
    EXPECT_EQ(basPotreros::ClavePotrero(1234), QStringLiteral("k1234"));
    EXPECT_EQ(basPotreros::IdDeClavePotrero(QStringLiteral("k1234")), 1234);
    EXPECT_EQ(basPotreros::IdDeClavePotrero(QStringLiteral("k007")), 7);
    // A key must be a k followed by nothing but digits. The empty text, the bare k, another first
    // letter, a letter after the digits and a minus sign each yield no value instead of 0, which
    // would be the root's number.
    for (const char* mala : {"", "k", "x007", "k12a", "k-1"})
        EXPECT_FALSE(basPotreros::IdDeClavePotrero(QString::fromLatin1(mala))) << mala;
    const QString clave = basPotreros::ClaveAnimal(42, D("2022-03-05"));
    // An animal's key is k, its number padded to ten digits, then the entry date in ISO form:
    // 0000000042 followed by 2022-03-05. The fixed width lets the two parts be told apart without
    // a separator. The date is part of the key because it names one stay, not just the animal.
    EXPECT_EQ(clave, QStringLiteral("k00000000422022-03-05"));
    // An ASSERT, so that the test stops here instead of reading through an empty optional in the
    // next two checks.
    ASSERT_TRUE(basPotreros::LeerClaveAnimal(clave));
    EXPECT_EQ(basPotreros::LeerClaveAnimal(clave)->idAnimal, 42);
    EXPECT_EQ(basPotreros::LeerClaveAnimal(clave)->entrada, D("2022-03-05"));
    EXPECT_FALSE(basPotreros::LeerClaveAnimal(QStringLiteral("3")));
}

TEST_F(Potreros, ElArbolSeLeePorNivelesYUnPotreroNuevoTomaSuNumeroDelInsert)
{
    potrero(20, QStringLiteral("Zeta"), 0);
    potrero(21, QStringLiteral("Alfa"), 0);
    potrero(22, QStringLiteral("Baja"), 0, 0);
    potrero(23, QStringLiteral("Hijo"), 21);
    // Names come back in alphabetical order, with General from the base farm between the two added
    // here. Baja is inactive and is left out, and Hijo is one level further down.
    EXPECT_EQ(nombres(CPotrero().ObtenerSubPotreros(0)), (QStringList{"Alfa", "General", "Zeta"}));
    EXPECT_EQ(nombres(CPotrero().ObtenerSubPotreros(21)), QStringList{"Hijo"});
    // Unlike the list of children, this one counts the inactive paddock too: 0, General, 20, 21,
    // 22 and 23 make six.
    EXPECT_EQ(CPotrero().GetPotreros(-1).size(), 6u);

    CPotrero nuevo;
    nuevo.Nombre = QStringLiteral("O'Higgins");
    nuevo.IDPotreroPadre = 21;
    nuevo.Activo = true;
    ASSERT_TRUE(nuevo.Guardar());
    // No number was set on the record, so Guardar has to insert a row and write the new number
    // back into IDPotrero; the quote in the name must reach the table unharmed.
    EXPECT_GT(nuevo.IDPotrero, 23);
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = ?"), {nuevo.IDPotrero}).toString(), "O'Higgins");
    // Guards the root: a record saved without a number must not end up written over row 0.
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = 0")).toString(), basPotreros::kTodosLosPotreros);
    // No rule applies to a name: a blank one is stored as typed.
    CPotrero vacio;
    vacio.Init(nuevo.IDPotrero);
    vacio.Nombre = QStringLiteral("   ");
    EXPECT_TRUE(vacio.Guardar());
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = ?"), {nuevo.IDPotrero}).toString(), "   ");
}

TEST_F(Potreros, LaRaizListaATodosYUnPotreroASusDescendientes)
{
    potrero(1234, QStringLiteral("Alto"), 0);
    potrero(1235, QStringLiteral("Alto Bajo"), 1234);
    for (int a = 1; a <= 25; ++a) {
        // Animals 1 to 10 go to paddock 1, 11 to 20 to 1234, and 21 to 25 to 1235, which lies
        // below 1234. The root should then list 25, and 1234 should list its 10 plus the 5 of its
        // child.
        animal(a, a % 2 == 0);
        estancia(a <= 10 ? 1 : (a <= 20 ? 1234 : 1235), a, D("2022-01-01"));
    }
    animal(26, true);
    estancia(1, 26, D("2021-01-01"), D("2022-01-01"));  // left on the day before
    const QDate d = D("2022-03-01");
    const auto todos = EspacioPotreros::ListarAnimales(c(), 0, d);
    EXPECT_EQ(todos.size(), 25u);
    // A listing also fills the work table PastoreoVisual with its result. The next listing
    // replaces those rows instead of adding to them: after the one for 1234 the table holds 15
    // animals, not 40.
    EXPECT_EQ(cuenta(QStringLiteral("PastoreoVisual")), 25);
    const auto alto = EspacioPotreros::ListarAnimales(c(), 1234, d);
    EXPECT_EQ(alto.size(), 15u);  // its own 10 and the 5 below it
    // group_concat promises no order of its own, so the rows are sorted in the inner select to
    // give a text that can be compared.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(IDAnimal) FROM (SELECT IDAnimal FROM PastoreoVisual ORDER BY IDAnimal)"))
                  .toString(),
              "11,12,13,14,15,16,17,18,19,20,21,22,23,24,25");
    // The list of numbers narrows the paddock's own result and cannot widen it: 11 and 21 are in
    // 1234 or below it, 1 is in another paddock, so two remain.
    EXPECT_EQ(EspacioPotreros::ListarAnimales(c(), 1234, d, QList<qint64>{11, 21, 1}).size(), 2u);

    // An animal with two open stays is listed twice, and so is its work-table row.
    estancia(1235, 1, D("2022-02-01"));
    EXPECT_EQ(EspacioPotreros::ListarAnimales(c(), 0, d).size(), 26u);
    EXPECT_EQ(cuenta(QStringLiteral("PastoreoVisual")), 26);
    EXPECT_EQ(cuenta(QStringLiteral("PastoreoVisual"), QStringLiteral("IDAnimal = 1")), 2);
}

// The listing reads the open stays as two ranges of an index (or, on a farm
// without it, in one pass); on every day it finds what the view read with one
// condition finds: stays open, ended on, before or after the day, begun on it
// or later, and re-entered.
TEST_F(Potreros, LasEstanciasDelDiaSonLasQueLaVistaCubre)
{
    potrero(40, QStringLiteral("Norte"), 0);
    potrero(41, QStringLiteral("Sur"), 40);
    for (int a = 1; a <= 8; ++a)
        animal(a, true);
    estancia(41, 1, D("2022-01-01"));
    // The stays are chosen for their edges: this one ends on one of the days tried, animal 4
    // changes paddock twice with each entry on the day of the last exit, animal 6 stays a single
    // day, and animal 7 enters in the future.
    estancia(40, 2, D("2022-01-01"), D("2022-03-01"));
    estancia(41, 3, D("2022-02-10"));
    estancia(40, 4, D("2021-06-01"), D("2022-01-15"));
    estancia(41, 4, D("2022-01-15"), D("2022-02-01"));
    estancia(40, 4, D("2022-02-01"));
    estancia(1, 5, D("2022-01-01"));
    estancia(41, 6, D("2022-02-01"), D("2022-02-02"));
    estancia(40, 7, D("2023-01-01"));
    // A stay whose animal is a text, not a number, matches no row in Animales. It is open from
    // January on, and still the listing and the view must agree about it.
    sql(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (40, 'ocho', '2022-01-01')"));
    // The reference the listing is measured against: the view read with one plain condition. The
    // bound is the day after, so an entry at any hour of the day counts as in and an exit on the
    // day counts as out. For 2022-02-01 the bound is 2022-02-02: animal 6, leaving on the 2nd, is
    // in, while the stay that animal 4 ended on the 1st is out.
    const auto vista = [this](qint32 potrero, const QDate& dia) {
        QStringList r;
        db::Statement st = c().prepare(QStringLiteral(
            "SELECT DISTINCT IDAnimal, FechaEntrada FROM cns_PastoreoGalpon "
            "WHERE (IDJaula = ?1 OR IDCorral = ?1 OR IDGalpon = ?1 OR IDGranja = ?1) AND FechaEntrada < ?2 "
            "AND (FechaSalida IS NULL OR FechaSalida >= ?2) ORDER BY IDAnimal, FechaEntrada"));
        st.bind(1, potrero);
        st.bind(2, registro::DiaSiguiente(dia));
        while (st.next())
            r << basPotreros::ClaveAnimal(st.int32(0), *st.diaIso(1));
        return r;
    };
    const auto listado = [this](qint32 potrero, const QDate& dia) {
        QStringList r;
        for (const auto& a : EspacioPotreros::ListarAnimales(c(), potrero, dia))
            r << a.clave;
        // The listing has an order of its own. Sorted as text, the keys fall by animal and then by
        // entry date, because the number has a fixed width and the date is in ISO form, and that
        // is the order in which the view was read.
        std::sort(r.begin(), r.end());
        return r;
    };
    // Read through the open stays' index, then as a farm without it.
    for (const bool conIndice : {true, false}) {
        // The index is dropped for the rest of the test, so the pass that uses it has to come
        // first. The second pass repeats the same days and paddocks and must give the same answers
        // by the slower way.
        SCOPED_TRACE(conIndice ? "con indice" : "sin indice");
        if (!conIndice)
            sql(QStringLiteral("DROP INDEX ix_Pastoreo_Abiertas"));
        for (const QDate& dia : {D("2021-12-31"), D("2022-01-01"), D("2022-01-15"), D("2022-02-01"), D("2022-02-10"),
                                 D("2022-02-28"), D("2022-03-01"), D("2024-01-01")})
            for (const qint32 potrero : {0, 40, 41, 1}) {
                const QStringList esperado = vista(potrero, dia);
                EXPECT_EQ(listado(potrero, dia), esperado) << potrero << " " << dia.toString(Qt::ISODate).toStdString();
            }
        // A fixed number, so that the test cannot pass with both sides empty. On that day animals
        // 1, 2, 4, 5 and 6 are in; 3 and 7 enter later, and the stay with the text for an animal
        // is not listed.
        EXPECT_EQ(listado(0, D("2022-02-01")).size(), 5);
    }
}

// A move dated 1 February closes the stay in A and opens one in B. Asked about that day, B has the
// animal and A does not; asked about 31 January, A still has it. The day of the move thus belongs
// to the new paddock alone.
TEST_F(Potreros, UnTrasladoSeVeDesdeSuDiaYNoAntes)
{
    potrero(30, QStringLiteral("A"), 0);
    potrero(31, QStringLiteral("B"), 0);
    animal(1, true);
    estancia(30, 1, D("2022-01-01"));
    QDate d = D("2022-02-01");
    EXPECT_EQ(EspacioPotreros::Mover(c(), basPotreros::ClaveAnimal(1, D("2022-01-01")), 31, d, true),
              EspacioPotreros::Rechazo::Ninguno);
    EXPECT_EQ(listados(EspacioPotreros::ListarAnimales(c(), 31, d)), QStringList{"A1"});
    EXPECT_TRUE(EspacioPotreros::ListarAnimales(c(), 30, d).empty());
    EXPECT_EQ(listados(EspacioPotreros::ListarAnimales(c(), 30, d.addDays(-1))), QStringList{"A1"});
    // New stays carry their stamps.
    EXPECT_FALSE(uno(QStringLiteral("SELECT Creado FROM Pastoreo WHERE IDPotrero = 31")).isNull());
    EXPECT_FALSE(uno(QStringLiteral("SELECT GuidPastoreo FROM Pastoreo WHERE IDPotrero = 31")).toString().isEmpty());
}

TEST_F(Potreros, RechazosDeUnaSoltura)
{
    potrero(30, QStringLiteral("A"), 0);
    potrero(31, QStringLiteral("B"), 0);
    for (int a : {1, 2, 3})
        animal(a, true);
    const QDate d = D("2022-02-01");
    estancia(30, 1, D("2022-01-01"));
    estancia(30, 2, d);  // entered that day
    estancia(30, 3, D("2022-01-01"), D("2022-03-01"));
    estancia(31, 3, D("2022-03-01"));  // moved after the day
    using R = EspacioPotreros::Rechazo;
    const struct {
        qint32 animal;
        QDate entrada;
        qint32 destino;
        bool origen;
        R esperado;
    } casos[] = {
        {1, D("2022-01-01"), 30, true, R::MismaInstalacion},
        {2, d, 31, true, R::MismoDia},
        {3, D("2022-01-01"), 31, false, R::TrasladoPosterior},
        {1, D("2022-01-01"), 31, false, R::Ninguno},
    };
    // The cases run in turn on the same rows. The move that is accepted stands last because the
    // first case needs animal 1 still in 30: moved to 31 before, it would no longer be refused as
    // already there.
    for (const auto& k : casos)
        EXPECT_EQ(EspacioPotreros::Mover(c(), basPotreros::ClaveAnimal(k.animal, k.entrada), k.destino, d, k.origen),
                  k.esperado)
            << k.animal;
    // A bare number is not an animal's key, so the drop is refused before any stay is looked for.
    EXPECT_EQ(EspacioPotreros::Mover(c(), QStringLiteral("3"), 31, d, true), R::ClaveInvalida);
    // Four stays were written above and the one accepted move added the fifth, which shows that
    // the refused drops wrote nothing.
    EXPECT_EQ(cuenta(QStringLiteral("Pastoreo")), 5);
    EXPECT_EQ(EspacioPotreros::TextoRechazo(R::MismoDia), QStringLiteral("No se permite entrar y sacar un animal el mísmo día"));
}

// The tree drop's look-up of the open stay reports under its own name;
// going on past it takes the animal as in no paddock and moves it.
TEST_F(Potreros, LaEstanciaAbiertaQueNoSeLeeVaAlManejadorConSuNombre)
{
    potrero(30, QStringLiteral("A"), 0);
    potrero(31, QStringLiteral("B"), 0);
    animal(1, true);
    estancia(30, 1, D("2022-01-01"));
    // The paddock of a stay cannot be read until the handler hears of it.
    struct Rechazo {
        bool activa = true;
        // SQLite calls this while it compiles a statement, once for each thing the statement wants
        // to do. For a column read it passes the table and the column; for other actions these may
        // be null, hence the checks before the comparison. A denial makes the compilation fail,
        // which is how the look-up is made to raise an error without damaging the data. It is
        // static because SQLite takes a plain C function and hands the object back through p.
        static int autorizar(void* p, int accion, const char* tabla, const char* columna, const char*, const char*)
        {
            const auto* r = static_cast<const Rechazo*>(p);
            return r->activa && accion == SQLITE_READ && tabla && columna && qstricmp(tabla, "Pastoreo") == 0
                           && qstricmp(columna, "IDPotrero") == 0
                       ? SQLITE_DENY
                       : SQLITE_OK;
        }
    } rechazo;
    TrampaEscuchada trampa({Dialogos::vbIgnore});
    // This observer notes the procedure in the trap's list and also lifts the refusal. Without
    // that, the statements after the look-up would be denied as well, and the move could not show
    // what happens once the error has been passed over.
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
        rechazo.activa = false;
        trampa.atrapados << modulo + u'.' + procedimiento;
    });
    // Installed after the rows are written, so that it affects Mover and not the preparation.
    sqlite3_set_authorizer(c().handle(), &Rechazo::autorizar, &rechazo);
    const auto r = EspacioPotreros::Mover(c(), basPotreros::ClaveAnimal(1, D("2022-01-01")), 31, D("2022-02-01"), true);
    // Taken off before the checks and before rechazo goes out of scope, since the connection
    // outlives this function and would keep a pointer to an object that no longer exists.
    sqlite3_set_authorizer(c().handle(), nullptr, nullptr);
    EXPECT_EQ(r, EspacioPotreros::Rechazo::Ninguno);
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmPotreros.localizacionActual")});
    // One open stay, in 31: the old one in 30 was closed although its paddock could not be read.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(IDPotrero) FROM Pastoreo WHERE IDAnimal = 1 AND FechaSalida IS NULL")).toString(),
              QStringLiteral("31"));
}

}  // namespace

#include "paddocks/ServiciosPotreros.h"
#include "records/CCalorServicio.h"
#include "inventory/basKardexSemen.h"
#include "core/DialogService.h"

namespace {

// Fixture for services given to a group of animals. It needs animals, a straw sire and the two
// ledgers, but no paddocks, so it builds on the base farm directly.
class ServiciosDelEspacio : public fincaprueba::FincaRegistros {
protected:
    void SetUp() override
    {
        FincaRegistros::SetUp();
        // The supplies ledger's login is kept outside the fixture, so it is reset before each
        // test; otherwise what one test left behind could decide the next.
        basKardexSemen::ReiniciarLoginKardex();
    }
    // The straw sire 900 with `n` straws in both ledgers, mirrored in supplies.
    void pajillas(int n)
    {
        sql(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla) VALUES (900, 'R900', 0, -1)"));
        // The description is 'Semen_' followed by the sire's name, and that text is what ties the
        // supply to the sire. It comes back as the Motivo of the mirrored exits, so the name and
        // this text have to be changed together.
        sql(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (77, 'Semen_R900')"));
        // IDElemento means a different thing in each ledger: in InventarioSemen it is the sire's
        // animal number, 900, and in InventarioKardex the supply's number, 77. Both start with the
        // same n straws.
        sql(QStringLiteral("INSERT INTO InventarioSemen (IDElemento, Fecha, Cantidad, Valor) VALUES (900, '2022-01-01', ?, 50)"), {n});
        sql(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (77, '2022-01-01', ?, 50)"), {n});
        parametro(QStringLiteral("SemenEnKardex"), QStringLiteral("SI"));
        parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    }
    // The date is a text with the day first, so 10/05/2022 is 10 May and matches the day the tests
    // use. The function is static and has no access to finca, which is why it takes the connection
    // from fincaprueba.
    static CCalorServicio servicioDe(qint32 toro)
    {
        CCalorServicio s(fincaprueba::conexion());
        s.Fecha = QStringLiteral("10/05/2022");
        s.IDToro = toro;
        s.EsServicio = true;
        s.IDTipoServicio = 1;
        return s;
    }
};

// Of five animals, the male and the one already served that day are passed over, so 3 services are
// written. Only animal 4 gets an empty check: she was due on 1 July, after the service. Animal 5
// was due on the very day, which no longer counts as expecting.
TEST_F(ServiciosDelEspacio, UnServicioPorHembraSinServicioYVaciaSiEsperabaParto)
{
    animal(1, false);  // a male
    animal(2, true);   // served that day already
    animal(3, true);   // not served
    animal(4, true);   // expected to give birth after the day
    animal(5, true);   // gave birth on the day she was due, before the service
    pajillas(10);
    const QDate d = D("2022-05-10");
    servicio(2, d);
    palpacion(4, D("2022-02-01"), 60, D("2022-07-01"));
    palpacion(5, D("2021-10-01"), 60, D("2022-05-10"));
    const auto r = ServiciosPotreros::Registrar(*finca->conexion(), servicioDe(900), {1, 2, 3, 4, 5}, {9, 1, QStringLiteral("Juan")});
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // The result gives back the whole group as asked for, including the animals that were passed
    // over; servicios and vacias count what was written.
    EXPECT_EQ(r.animales, (QList<qint32>{1, 2, 3, 4, 5}));
    EXPECT_EQ(r.servicios, 3);
    EXPECT_EQ(r.vacias, 1);
    // Three new services and the one animal 2 had before. The day is taken as a range up to the
    // next midnight, so a service stored with an hour is counted too.
    EXPECT_EQ(cuenta(QStringLiteral("CaloresServicios"), QStringLiteral("Fecha >= ? AND Fecha < ?"), {d, d.addDays(1)}), 4);
    EXPECT_EQ(cuenta(QStringLiteral("CaloresServicios"), QStringLiteral("IDAnimal = 1")), 0);
    // The empty check, 0 days, on the day, only for the female due later.
    EXPECT_EQ(cuenta(QStringLiteral("Palpaciones"), QStringLiteral("Fecha >= ? AND DiasGestacion = 0"), {d}), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT IDAnimal FROM Palpaciones WHERE Fecha >= ?"), {d}).toInt(), 4);
    // One straw per new service, each naming its service, mirrored in the supplies ledger.
    EXPECT_EQ(cuenta(QStringLiteral("SalidasSemen"), QStringLiteral("IDElemento = 900 AND Cantidad = 1 AND IDMotivoSalida = 9 "
                                                                    "AND GuidServicio IN (SELECT GuidCalorServicio FROM CaloresServicios)")),
              3);
    EXPECT_EQ(cuenta(QStringLiteral("SalidasKardex"), QStringLiteral("Motivo = 'Semen_R900'")), 3);
}

// A female due later that was already checked on the service day gets the
// empty check all the same, beside the one she has.
TEST_F(ServiciosDelEspacio, LaVaciaSeAgregaAunqueYaTengaUnaRevisionEseDia)
{
    animal(4, true);
    pajillas(10);
    const QDate d = D("2022-05-10");
    palpacion(4, D("2022-02-01"), 60, D("2022-07-01"));
    palpacion(4, d, 120, D("2022-07-01"));
    const auto r = ServiciosPotreros::Registrar(*finca->conexion(), servicioDe(900), {4}, {9, 1, QStringLiteral("Juan")});
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.servicios, 1);
    EXPECT_EQ(r.vacias, 1);
    // The check of 120 days stays as it was and a second one joins it. The next count picks out
    // the new one by its 0 days, no ovarian finding and an empty, not NULL, treatment.
    EXPECT_EQ(cuenta(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = 4 AND Fecha >= ?"), {d}), 2);
    EXPECT_EQ(cuenta(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = 4 AND Fecha >= ? AND DiasGestacion = 0 "
                                                                   "AND IDHallazgoOvarico = 0 AND Tratamiento = ''"),
                     {d}),
              1);
}

// One straw for two females: the second's supply exit is refused and told
// ("... se hará en todo caso."); her service stands without a straw and the
// first keeps hers.
TEST_F(ServiciosDelEspacio, SinPajillasParaTodasElServicioSeGuardaSinPajilla)
{
    animal(3, true);
    animal(4, true);
    pajillas(1);
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::instalar(&dialogos);
    const auto r = ServiciosPotreros::Registrar(*finca->conexion(), servicioDe(900), {3, 4}, {9, 1, QStringLiteral("Juan")});
    // The service is a local object, so it is uninstalled before the checks: an ASSERT that fails
    // returns from the function at once, and the dialogs would be left pointing at an object that
    // is gone.
    Dialogos::instalar(nullptr);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.servicios, 2);
    // One message for two females: the first takes the only straw without a word, the second finds
    // none. Both services are kept, and each ledger shows a single exit.
    ASSERT_EQ(dialogos.textosMostrados().size(), 1);
    EXPECT_TRUE(dialogos.textosMostrados().at(0).endsWith(QStringLiteral("La salida de semen y/o servicio se hará en todo caso.")));
    EXPECT_EQ(cuenta(QStringLiteral("CaloresServicios")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SalidasSemen")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SalidasKardex")), 1);
}

TEST_F(ServiciosDelEspacio, UnServicioQueNoPasaLaComprobacionNoEscribeNada)
{
    animal(3, true);
    CCalorServicio s(*finca->conexion());
    // A text that is no date makes the record fail its check. The error comes back in the result,
    // not as an exception, and the table stays empty.
    s.Fecha = QStringLiteral("no es fecha");
    const auto r = ServiciosPotreros::Registrar(*finca->conexion(), s, {3}, {});
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("CaloresServicios")), 0);
}

}  // namespace

#include "paddocks/DetallePotrero.h"

namespace {

// Adds nothing to its base. It exists so that these tests run under a suite name of their own and
// still have the paddock and stay helpers; the other empty fixtures below serve the same end.
class DetalleDePotrero : public Potreros {};

TEST_F(DetalleDePotrero, ElAreaSeLeeEnteraOSeRechazaSinEscribirNada)
{
    // A point or a comma serves as the decimal sign, and where both appear the point before the
    // comma separates thousands: 1.234,5 is 1234.5. An empty text is an area of 0. Blanks at the
    // ends are dropped, also in the message, but text after the number is refused whole instead of
    // reading the digits before it.
    const struct {
        const char* texto;
        double area;          // stored when accepted
        const char* rechazo;  // the box's refusal, nothing written
    } casos[] = {
        {"12.5", 12.5, ""},
        {"12,5", 12.5, ""},
        {" 1.234,5 ", 1234.5, ""},
        {"", 0, ""},
        {"abc", 0, "El valor «abc» de Area (Hectáreas) no es un número."},
        {" 1 2.5 ha", 0, "El valor «1 2.5 ha» de Area (Hectáreas) no es un número."},
        {"12,5,3", 0, "El valor «12,5,3» de Area (Hectáreas) no es un número."},
        {"-3", 0, "El valor «-3» de Area (Hectáreas) no puede ser negativo."},
    };
    potrero(30, QStringLiteral("Alto"), 0);
    // The area 7 appears in no case, so after a refusal it proves that the old value is still
    // there.
    c().execute(QStringLiteral("UPDATE Potreros SET Area = 7 WHERE IDPotrero = 30"));
    for (const auto& k : casos) {
        const QString texto = QString::fromUtf8(k.texto);
        DetallePotrero::Descripcion d{texto, {}, {}, {}, 2};
        QString error;
        const auto g = DetallePotrero::Guardar(c(), 30, true, QStringLiteral("Alto nuevo"), true, d, &error);
        EXPECT_EQ(error, QString::fromUtf8(k.rechazo)) << k.texto;
        // An empty message in the table stands for an accepted area.
        const bool aceptada = *k.rechazo == 0;
        EXPECT_EQ(g.descripcionGuardada, aceptada) << k.texto;
        // Name and description are saved together or not at all: an area that cannot be read holds
        // back the new name too, though nothing is wrong with it.
        EXPECT_EQ(g.nombreGuardado, aceptada) << k.texto;
        EXPECT_EQ(uno(QStringLiteral("SELECT Area FROM Potreros WHERE IDPotrero = 30")).toDouble(), aceptada ? k.area : 7)
            << k.texto;
        if (!aceptada) {
            EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = 30")).toString(), QStringLiteral("Alto"));
        }
        // Puts the row back so that each case starts from the same area and name.
        c().execute(QStringLiteral("UPDATE Potreros SET Area = 7, Nombre = 'Alto' WHERE IDPotrero = 30"));
    }
}

TEST_F(DetalleDePotrero, UnPotreroNuevoTomaSuNumeroDelInsertYSuDescripcion)
{
    DetallePotrero::Descripcion d{QStringLiteral("12,5"), QStringLiteral("Quebrada"), QStringLiteral("Kikuyo"),
                                  QStringLiteral("Ondulada"), 2};
    QString error;
    // The number 0 asks for a new paddock, and g.idPotrero brings the one the insert gave. It is
    // placed under the root, with the quotes in the name kept and the comma in the area read as a
    // decimal sign.
    const auto g = DetallePotrero::Guardar(c(), 0, true, QStringLiteral("Potrero 'Alto'"), true, d, &error);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_TRUE(g.creado);
    EXPECT_GT(g.idPotrero, 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = ?"), {g.idPotrero}).toString(),
              QStringLiteral("Potrero 'Alto'"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Area FROM Potreros WHERE IDPotrero = ?"), {g.idPotrero}).toDouble(), 12.5);
    EXPECT_EQ(uno(QStringLiteral("SELECT IDPastoreo FROM Potreros WHERE IDPotrero = ?"), {g.idPotrero}).toInt(), 2);
    EXPECT_EQ(uno(QStringLiteral("SELECT IDPotreroPadre FROM Potreros WHERE IDPotrero = ?"), {g.idPotrero}).toInt(), 0);
    EXPECT_EQ(DetallePotrero::Leer(c(), g.idPotrero)->topografia, QStringLiteral("Ondulada"));

    // No rule applies to a name: a blank one is stored as typed, and a new
    // paddock may have an empty one; nothing typed makes nothing.
    const qint64 antes = cuenta(QStringLiteral("Potreros"));
    EXPECT_TRUE(DetallePotrero::Guardar(c(), g.idPotrero, true, QStringLiteral("  "), true, d, &error).nombreGuardado);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = ?"), {g.idPotrero}).toString(), QStringLiteral("  "));
    // The flag before the name decides whether a row is made. Here it is false, so number 0
    // creates nothing although the flag after the name is true. In the next call it is true, and
    // even an empty name gives a new paddock. A null error pointer is accepted.
    EXPECT_FALSE(DetallePotrero::Guardar(c(), 0, false, QString(), true, d, nullptr).creado);
    EXPECT_EQ(cuenta(QStringLiteral("Potreros")), antes);
    const auto vacio = DetallePotrero::Guardar(c(), 0, true, QString(), false, d, &error);
    ASSERT_TRUE(vacio.creado);
    EXPECT_EQ(uno(QStringLiteral("SELECT Nombre FROM Potreros WHERE IDPotrero = ?"), {vacio.idPotrero}).toString(), QString());
}

TEST_F(DetalleDePotrero, LosAnimalesDelDiaNoIncluyenLosQueSalieronEseDia)
{
    potrero(30, QStringLiteral("Alto"), 0);
    const QDate d = D("2022-03-10");
    for (int a = 1; a <= 6; ++a)
        animal(a, true);
    estancia(30, 1, D("2022-01-01"));                        // in
    estancia(30, 2, d);                                      // entered that day: in
    estancia(30, 3, D("2022-01-01"), D("2022-04-01"));       // left later: in
    estancia(30, 4, D("2022-01-01"), d);                     // left that day: out
    // Written by hand because estancia takes a date without an hour. As text, 2022-03-10 with
    // 15:30 behind it sorts after the bare 2022-03-10, so a plain comparison would take the animal
    // as leaving later; the day of the exit is what has to count.
    sql(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (30, 5, ?, ?)"),
        {D("2022-01-01"), QDateTime(d, QTime(15, 30))});     // left that day, with a time: out
    estancia(30, 6, D("2022-03-11"));                        // not yet
    const auto lista = DetallePotrero::AnimalesEnFecha(c(), 30, d);
    QStringList nombres;
    for (const auto& a : lista)
        nombres << a.nombre;
    EXPECT_EQ(nombres, (QStringList{"A1", "A2", "A3"}));
}

TEST_F(DetalleDePotrero, BorrarPotreroSoloDesactiva)
{
    potrero(30, QStringLiteral("Con animal"), 0);
    potrero(31, QStringLiteral("Padre"), 0);
    potrero(32, QStringLiteral("Hijo"), 31);
    animal(1, true);
    animal(2, true);
    estancia(30, 1, D("2022-01-01"));
    estancia(32, 2, D("2022-01-01"));
    using B = DetallePotrero::Borrado;
    const struct {
        qint32 id;
        B esperado;
    } casos[] = {{0, B::Protegido}, {1, B::Protegido}, {30, B::ConAnimales}, {31, B::Desactivado}, {99, B::NoExiste}};
    for (const auto& k : casos)
        EXPECT_EQ(DetallePotrero::Borrar(c(), k.id), k.esperado) << k.id;
    EXPECT_EQ(uno(QStringLiteral("SELECT Activo FROM Potreros WHERE IDPotrero = 31")).toInt(), 0);
    // Just 31 is inactive, so its child 32 keeps its state. The rows are still in the table, which
    // is why no tombstone is written.
    EXPECT_EQ(cuenta(QStringLiteral("Potreros"), QStringLiteral("Activo = 0")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado")), 0);
    EXPECT_EQ(DetallePotrero::TextoBorrado(B::ConAnimales),
              QStringLiteral("El potrero no se puede borrar por que tiene animales.\r\nTraslade los animales antes de borrar el potrero"));
}

}  // namespace

#include "paddocks/LugaresGranja.h"

namespace {

class Lugares : public Potreros {};

TEST_F(Lugares, UnaTablaDePaisesVaciaSeSiembraYSeListaEnOrden)
{
    // Dropping the table goes further than emptying it: the preparation has to create it again and
    // then fill in the four countries.
    sql(QStringLiteral("DROP TABLE Paises"));
    sql(QStringLiteral("INSERT INTO Departamentos (IDDepartamento, NombreDepartamento, IDPais) VALUES (5, 'Antioquia', NULL)"));
    sql(QStringLiteral("DELETE FROM DatosFinca WHERE Control IN ('cboPais', 'txtLatitud')"));
    LugaresGranja::PrepararDatosGranja(c());
    QStringList textos;
    for (const auto& p : LugaresGranja::Paises(c()))
        textos << p.texto;
    EXPECT_EQ(textos, (QStringList{"Colombia (CO)", "EE.UU. (US)", "Perú (PE)", "Venezuela (VE)"}));
    const qint32 co = uno(QStringLiteral("SELECT IDPais FROM Paises WHERE Codigo = 'CO'")).toInt();
    // A department without a country is given to Colombia, so that the lists by country can find
    // it.
    EXPECT_EQ(uno(QStringLiteral("SELECT IDPais FROM Departamentos WHERE IDDepartamento = 5")).toInt(), co);
    // Two of the four controls were deleted above. The total of 4 means that they were added again
    // and that those already present were not doubled.
    EXPECT_EQ(cuenta(QStringLiteral("DatosFinca"), QStringLiteral("Control IN ('cboPais', 'txtCodigoWeb', 'txtLatitud', 'txtLongitud')")), 4);
    LugaresGranja::PrepararDatosGranja(c());  // a second run adds nothing
    EXPECT_EQ(cuenta(QStringLiteral("Paises")), 4);
}

TEST_F(Lugares, LosLugaresNuevosSeNumeranYUnCodigoCanceladoQuedaVacio)
{
    LugaresGranja::PrepararDatosGranja(c());
    // Cancel and an empty answer give an empty code; blanks are characters like others.
    EXPECT_EQ(LugaresGranja::CodigoPais(std::nullopt), QString());
    EXPECT_EQ(LugaresGranja::CodigoPais(QString()), QString());
    EXPECT_EQ(LugaresGranja::CodigoPais(QStringLiteral("  ")), QStringLiteral("  "));
    EXPECT_EQ(LugaresGranja::CodigoPais(QStringLiteral("chile")), QStringLiteral("CH"));
    const qint32 chile = LugaresGranja::CrearPais(c(), QStringLiteral("chile"), QStringLiteral("CH"));
    const qint32 d1 = LugaresGranja::CrearDepartamento(c(), QStringLiteral("O'Higgins"), chile);
    const qint32 d2 = LugaresGranja::CrearDepartamento(c(), QStringLiteral("Maule"), chile);
    EXPECT_EQ(d2, d1 + 1);
    EXPECT_EQ(LugaresGranja::CrearMunicipio(c(), QStringLiteral("Rancagua"), d1), 1);
    // Talca is 1 although Rancagua is too: municipalities are numbered anew in each department, so
    // a municipality's number identifies it only together with that of its department.
    // Departments, in contrast, are numbered in one run across the countries.
    EXPECT_EQ(LugaresGranja::CrearMunicipio(c(), QStringLiteral("Talca"), d2), 1);  // numbered within its department
    EXPECT_EQ(LugaresGranja::CrearMunicipio(c(), QStringLiteral("Machalí"), d1), 2);
    // The lists are sorted by name, not by number: Maule comes before O'Higgins though it was
    // created after, and Machalí comes before Rancagua.
    EXPECT_EQ(LugaresGranja::Departamentos(c(), chile).front().texto, QStringLiteral("Maule"));
    EXPECT_EQ(LugaresGranja::Municipios(c(), d1).back().nombre, QStringLiteral("Rancagua"));
}

TEST_F(Lugares, LaPosicionSeCompruebaEntreMenos180Y180)
{
    // Both ends, -180 and 180, are allowed, and a field left blank is as good as a number. The
    // same limits hold for latitude and longitude. The values are read as Latin-1 so that the byte
    // A0 becomes a no-break space.
    const struct {
        const char* valor;
        bool vale;
    } casos[] = {{"-180", true}, {"180", true}, {"", true}, {"  ", true}, {"4.5", true}, {" 4.5 ", true},
                 {"-181", false}, {"180.5", false}, {"12a", false},
                 // Only blanks make the field empty: a tab, a line end or a
                 // no-break space (Latin-1 A0) is a text that is no number.
                 {"\t", false}, {" \n", false}, {"\xA0", false}};
    for (const auto& k : casos)
        EXPECT_EQ(LugaresGranja::ValidarPosicion(QString::fromLatin1(k.valor), QString()).isEmpty(), k.vale) << k.valor;
    // The faults of both fields are gathered into one message under a single heading, latitude
    // first. An empty result means that there is nothing to object to.
    EXPECT_EQ(LugaresGranja::ValidarPosicion(QStringLiteral("x"), QStringLiteral("y")),
              QStringLiteral("Hay errores en los siguientes campos:\r\n\r\nLa latitud debe ser un número decimal mayor a -180 "
                             "y menor que 180\r\nLa longitud debe ser un número decimal mayor a -180 y menor que 180"));
}

}  // namespace


#include "core/CDatosFinca.h"
#include "paddocks/TransferenciaPotreros.h"

#include <QDir>

namespace {

class Transferencia : public Potreros {};

TEST_F(Transferencia, LasEstanciasAbiertasLlevanElLugarComoNumerosYNoSeDuplican)
{
    LugaresGranja::PrepararDatosGranja(c());
    const qint32 co = uno(QStringLiteral("SELECT IDPais FROM Paises WHERE Codigo = 'CO'")).toInt();
    sql(QStringLiteral("INSERT INTO Departamentos (IDDepartamento, NombreDepartamento, IDPais) VALUES (5, 'Antioquia', ?)"), {co});
    sql(QStringLiteral("INSERT INTO Municipios (IDMunicipio, IDDepartamento, NombreMunicipio) VALUES (7, 5, 'Rionegro')"));
    // Old values are removed first, so that each control has one row and the names inserted next
    // are the ones found.
    sql(QStringLiteral("DELETE FROM DatosFinca WHERE Control IN ('cboPais', 'cboDepto', 'cboMpio', 'txtNomFinca')"));
    // The farm keeps its place as the texts shown in the lists, the country with its code in
    // brackets. The transfer has to turn them into the numbers 5 and 7 by looking the names up.
    sql(QStringLiteral("INSERT INTO DatosFinca (Control, Valor) VALUES ('cboPais', 'Colombia (CO)'), ('cboDepto', 'Antioquia'), "
                       "('cboMpio', 'Rionegro'), ('txtNomFinca', 'La \"Esperanza\"')"));
    animal(1, true);
    animal(2, true);
    // An animal no longer present gets no traceability row, so of the two just the first is
    // written.
    sql(QStringLiteral("UPDATE Animales SET Presente = 0 WHERE IDAnimal = 2"));
    const auto r1 = TransferenciaPotreros::ActualizarTrazabilidad(c(), QStringLiteral("/fincas/una.fin"), QDateTime::currentDateTime());
    // The second run finds the open row of the first and inserts none. It still updates that row,
    // which the checks on the municipality and the farm name below depend on.
    const auto r2 = TransferenciaPotreros::ActualizarTrazabilidad(c(), QStringLiteral("/fincas/una.fin"), QDateTime::currentDateTime());
    EXPECT_EQ(r1.insertadas, 1);
    EXPECT_EQ(r2.insertadas, 0);
    EXPECT_EQ(cuenta(QStringLiteral("Trazabilidad"), QStringLiteral("IDAnimal = 1 AND FechaSalida IS NULL")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Trazabilidad"), QStringLiteral("IDAnimal = 2")), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT Departamento FROM Trazabilidad WHERE IDAnimal = 1")).toInt(), 5);
    EXPECT_EQ(uno(QStringLiteral("SELECT Municipio FROM Trazabilidad WHERE IDAnimal = 1")).toInt(), 7);
    EXPECT_EQ(uno(QStringLiteral("SELECT NombreFinca FROM Trazabilidad WHERE IDAnimal = 1")).toString(), QStringLiteral("La \"Esperanza\""));
    // Just the file name of the path is stored, without its folder.
    EXPECT_EQ(uno(QStringLiteral("SELECT NombreBaseDatos FROM Trazabilidad WHERE IDAnimal = 1")).toString(), QStringLiteral("una.fin"));

    // A municipality the farm names but the lists lack: no number.
    sql(QStringLiteral("UPDATE DatosFinca SET Valor = 'Otro' WHERE Control = 'cboMpio'"));
    TransferenciaPotreros::ActualizarTrazabilidad(c(), QStringLiteral("/fincas/una.fin"), QDateTime::currentDateTime());
    // A name that is not found clears the number of the earlier run; the 7 must not stay behind as
    // if it still held.
    EXPECT_TRUE(uno(QStringLiteral("SELECT Municipio FROM Trazabilidad WHERE IDAnimal = 1")).isNull());

    // Blanks only make a farm value missing: a tab or a no-break space is written as stored.
    const struct {
        QString nombre;
        QVariant escrito;
    } nombres[] = {{QStringLiteral("   "), QVariant()},
                   {QStringLiteral("\t"), QStringLiteral("\t")},
                   {QStringLiteral(" \u00A0"), QStringLiteral(" \u00A0")}};
    for (const auto& n : nombres) {
        sql(QStringLiteral("UPDATE DatosFinca SET Valor = ? WHERE Control = 'txtNomFinca'"), {n.nombre});
        TransferenciaPotreros::ActualizarTrazabilidad(c(), QStringLiteral("/fincas/una.fin"), QDateTime::currentDateTime());
        EXPECT_EQ(uno(QStringLiteral("SELECT NombreFinca FROM Trazabilidad WHERE IDAnimal = 1")), n.escrito)
            << n.nombre.toStdString();
    }

    // The same file by a roundabout path, with a /./ in the middle. The two texts differ, so the
    // comparison has to resolve the paths first.
    const QString ruta = finca->ruta();
    const QString rodeo = QFileInfo(ruta).absolutePath() + QStringLiteral("/./") + QFileInfo(ruta).fileName();
    EXPECT_TRUE(TransferenciaPotreros::MismaFinca(rodeo, ruta));
    EXPECT_FALSE(TransferenciaPotreros::MismaFinca(QStringLiteral("/fincas/otra.fin"), ruta));
}

}  // namespace

#include "paddocks/RejillasPotrero.h"

namespace {

class RejillasDePotrero : public Potreros {};

TEST_F(RejillasDePotrero, CadaCeldaTecleadaSeComprueba)
{
    using rp = RejillasPotrero::Celda;
    using P = RejillasPotrero::Pestana;
    // A text in the labour column is reported as a new labour and not as an error, so that the
    // caller can offer to add it. Blanks are refused in column 3 but mean 0 in column 5. A date
    // must exist in the calendar: 31 February is refused. What remains is the typed value
    // converted, 2,5 as the number 2.5.
    const struct {
        P pestana;
        int col;
        QVariant valor;
        rp::Resultado resultado;
        QVariant queda;
    } casos[] = {
        {P::Labores, 1, QStringLiteral("10/03/2024"), rp::Aceptada, D("2024-03-10")},
        {P::Labores, 1, QStringLiteral("31/02/2024"), rp::NoEsFecha, {}},
        {P::Labores, 2, QStringLiteral("Chapia"), rp::NuevaLabor, {}},
        {P::Labores, 3, QStringLiteral("x7"), rp::NoEsNumero, {}},
        {P::Labores, 3, QStringLiteral(" "), rp::NoEsNumero, {}},
        {P::Labores, 4, QStringLiteral("2,5"), rp::Aceptada, 2.5},
        {P::Labores, 4, QStringLiteral("cinco"), rp::NoEsNumero, {}},
        {P::Labores, 5, QStringLiteral("  "), rp::Aceptada, 0},
        // Only blanks make the units 0: a tab or a no-break space is no number.
        {P::Labores, 5, QStringLiteral("\t"), rp::NoEsNumero, {}},
        {P::Labores, 5, QStringLiteral(" \u00A0"), rp::NoEsNumero, {}},
        {P::Labores, 5, QStringLiteral("kg"), rp::NoEsNumero, {}},
        {P::Labores, 6, QStringLiteral("lo que sea"), rp::Aceptada, QStringLiteral("lo que sea")},
        {P::Aforos, 1, QStringLiteral("2024-03-12"), rp::Aceptada, D("2024-03-12")},
        {P::Aforos, 2, QStringLiteral("350.5"), rp::Aceptada, 350.5},
        {P::Aforos, 2, QStringLiteral("mucho"), rp::NoEsNumero, {}},
    };
    for (const auto& k : casos) {
        const auto r = RejillasPotrero::ComprobarCelda(k.pestana, k.col, k.valor);
        EXPECT_EQ(r.resultado, k.resultado) << k.col << " " << k.valor.toString().toStdString();
        // The value is compared just for accepted cells; after a refusal the caller has no use for
        // it.
        if (k.resultado == rp::Aceptada) {
            EXPECT_EQ(r.valor, k.queda) << k.col << " " << k.valor.toString().toStdString();
        }
    }
    EXPECT_EQ(RejillasPotrero::Mensaje(rp::NoEsFecha), QStringLiteral("No es fecha"));
    EXPECT_EQ(RejillasPotrero::Mensaje(rp::NoEsNumero), QStringLiteral("No es numérico"));
}

TEST_F(RejillasDePotrero, UnaFilaPideSusColumnasYElInsumoUnaCantidad)
{
    using P = RejillasPotrero::Pestana;
    // Turns a list into a function from column to value, the form in which the checks read a row.
    // Columns past the end read as empty, so a short list is a row with blank cells. The list is
    // captured by value because the parameter is gone once the function returns.
    auto fila = [](QVariantList v) { return [v](int c) { return c < v.size() ? v[c] : QVariant(); }; };
    // IDPotrero, Fecha, Labor, Elemento, Cantidad
    EXPECT_EQ(RejillasPotrero::Faltantes(P::Labores, fila({1234, D("2024-03-10"), 1, QVariant(), 5})), QStringList());
    // The gaps are named in column order and by their headings. Quantity is asked for here, and
    // the supply, 7, is given; in the row before, the supply is empty and is not asked for.
    EXPECT_EQ(RejillasPotrero::Faltantes(P::Labores, fila({1234, QVariant(), QVariant(), 7, QVariant()})),
              (QStringList{"Fecha", "Labor", "Cantidad"}));
    EXPECT_EQ(RejillasPotrero::Faltantes(P::Aforos, fila({1234, QVariant(), 10})), QStringList{"Fecha"});
    EXPECT_TRUE(RejillasPotrero::ComprobarCantidad(fila({1234, D("2024-03-10"), 1, QVariant(), 0})).isEmpty());
    // A supply leaves by any quantity, none too; not by a negative one.
    EXPECT_TRUE(RejillasPotrero::ComprobarCantidad(fila({1234, D("2024-03-10"), 1, 7, 0})).isEmpty());
    EXPECT_TRUE(RejillasPotrero::ComprobarCantidad(fila({1234, D("2024-03-10"), 1, 7, 3})).isEmpty());
    EXPECT_EQ(RejillasPotrero::ComprobarCantidad(fila({1234, D("2024-03-10"), 1, 7, -2})),
              QStringLiteral("El valor «-2» de Cantidad no puede ser negativo."));
}

// The rows' owner: a row is its paddock's whatever it says, refused while a
// column is missing or a supply has a negative quantity; a change is checked
// as the row will be stored.
TEST_F(RejillasDePotrero, ElDuenoDeLasFilasLasRevisaComoQuedaran)
{
    using P = RejillasPotrero::Pestana;
    RejillasPotrero::Filas labores(P::Labores, 1234), aforos(P::Aforos, 1234);
    // The row claims paddock 1, but the owner was made for 1234 and stores that number instead.
    // The labour goes by the column name Detalle, while the messages call it Labor.
    const qint64 fila = labores.Guardar(c(), std::nullopt,
                                        {{"IDPotrero", 1}, {"Fecha", D("2024-03-10")}, {"Detalle", 3}, {"Cantidad", 5}});
    // A change is merged with the stored row before it is checked. Setting the supply alone passes
    // because the quantity of 0 from the case before is already stored. The cases therefore depend
    // on their order, and a refused one leaves the row as it was for the next.
    const struct {
        PropietarioFilas* dueno;
        std::optional<qint64> fila;
        PropietarioFilas::Valores valores;
        const char* rechazo;  // nullptr: written
    } casos[] = {
        {&labores, std::nullopt, {{"Fecha", D("2024-03-11")}, {"Cantidad", 2}}, "Falta información columna Labor."},
        {&labores, fila, {{"Cantidad", QVariant()}}, "Falta información columna Cantidad."},
        {&labores, fila, {{"IDElemento", 7}, {"Cantidad", -1}}, "El valor «-1» de Cantidad no puede ser negativo."},
        {&labores, fila, {{"IDElemento", 7}, {"Cantidad", 0}}, nullptr},
        {&labores, fila, {{"IDElemento", 7}}, nullptr},
        {&aforos, std::nullopt, {{"Aforo", 10}}, "Falta información columna Fecha."},
        {&aforos, std::nullopt, {{"Fecha", D("2024-03-12")}, {"Aforo", 350.5}}, nullptr},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.rechazo ? k.rechazo : "escrita");
        if (!k.rechazo) {
            EXPECT_NO_THROW(k.dueno->Guardar(c(), k.fila, k.valores));
            continue;
        }
        try {
            k.dueno->Guardar(c(), k.fila, k.valores);
            // Reached when the owner let the row through; without this line a refusal that did not
            // happen would go unnoticed.
            ADD_FAILURE() << "written";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, db::err::kOwnerRefused);
            EXPECT_EQ(e.description, QString::fromUtf8(k.rechazo));
        }
    }
    // The quantity is cast because a real number would join the text as 0.0.
    EXPECT_EQ(uno(QStringLiteral("SELECT IDPotrero || '|' || IDElemento || '|' || CAST(Cantidad AS INTEGER) FROM Labores")).toString(),
              QStringLiteral("1234|7|0"));  // the supply with no quantity was written
    EXPECT_EQ(cuenta(QStringLiteral("Aforos"), QStringLiteral("IDPotrero = 1234 AND GuidAforo IS NOT NULL")), 1);
}

TEST_F(RejillasDePotrero, UnaLaborNuevaSeGuardaComoSeTecleoConSuNumeroDelInsert)
{
    sql(QStringLiteral("DELETE FROM ListaLabores"));
    const qint32 a = RejillasPotrero::AgregarLabor(c(), QStringLiteral("Chapia 'alta'"));
    // Unlike groups under the reader's rule, labours may share a name: each call adds a row and
    // gives a new number.
    const qint32 b = RejillasPotrero::AgregarLabor(c(), QStringLiteral("Chapia 'alta'"));  // asked and added again
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(uno(QStringLiteral("SELECT Descripcion FROM ListaLabores WHERE IDLabor = ?"), {b}).toString(), QStringLiteral("Chapia 'alta'"));
    EXPECT_FALSE(uno(QStringLiteral("SELECT GuidListaLabor FROM ListaLabores WHERE IDLabor = ?"), {a}).toString().isEmpty());
}

TEST_F(RejillasDePotrero, LaSalidaDelInsumoSoloConKardexActivoYExistencia)
{
    sql(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (7, 'Urea')"));
    sql(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (7, '2024-03-01', 5, 20)"));
    sql(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'GrabarMovimientosKardex'"));
    RejillasPotrero::Salida s{7, D("2024-03-10"), 3, 0, QString()};
    // Without the ledger parameter no exit is due. Once it is SI the same exit is, but not one
    // whose supply number is 0, meaning a labour that used no supply.
    EXPECT_FALSE(RejillasPotrero::SalidaDebida(c(), s));
    sql(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('GrabarMovimientosKardex', 'SI')"));
    EXPECT_TRUE(RejillasPotrero::SalidaDebida(c(), s));
    EXPECT_FALSE(RejillasPotrero::SalidaDebida(c(), RejillasPotrero::Salida{0, D("2024-03-10"), 3, 0, QString()}));
    QString error;
    EXPECT_TRUE(RejillasPotrero::RegistrarSalida(c(), s, &error)) << error.toStdString();
    // The exit's value comes from the stock: 5 units worth 20 are 4 each, so 3 units leave with
    // 12.
    EXPECT_EQ(cuenta(QStringLiteral("SalidasKardex"), QStringLiteral("IDElemento = 7 AND IDMotivoSalidaKardex = 8 AND Cantidad = 3 AND Valor = 12")), 1);
    s.cantidad = 4;
    EXPECT_FALSE(RejillasPotrero::RegistrarSalida(c(), s, &error));
    // Of the 5 units 3 have left, so 2 remain and 4 cannot be taken. The refusal names the supply
    // and the stock, and no second exit is written.
    EXPECT_TRUE(error.startsWith(QStringLiteral("No puede sacar 4 unidad(es) de Urea, pues hay 2 unidad(es)"))) << error.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SalidasKardex")), 1);
}

}  // namespace

#include "records/CGrupoAnimal.h"
#include "records/CListaGrupo.h"

namespace {

class GruposDelMenu : public Potreros {};

TEST_F(GruposDelMenu, UnGrupoNuevoNoRepiteNombreYSacarOBorrarSoloTocanLoAbierto)
{
    sql(QStringLiteral("DELETE FROM ListaGrupo"));
    const qint32 g = CListaGrupo::Crear(c(), QStringLiteral("Ordeño 'A'"));
    EXPECT_GT(g, 0);
    // The reader's rule refuses the same name in other case; the menu's keeps it, as typed.
    EXPECT_EQ(CListaGrupo::Crear(c(), QStringLiteral("ORDEÑO 'a'")), 0);
    EXPECT_EQ(CListaGrupo::Crear(c(), QStringLiteral("  ")), 0);
    const qint32 otro = CListaGrupo::Crear(c(), QStringLiteral(" ORDEÑO 'a'"), CListaGrupo::Nombre::ComoSeEscribio);
    EXPECT_GT(otro, g);
    EXPECT_EQ(uno(QStringLiteral("SELECT Descripcion FROM ListaGrupo WHERE IDGrupo = ?"), {otro}).toString(), QStringLiteral(" ORDEÑO 'a'"));
    EXPECT_EQ(CListaGrupo::Crear(c(), QString(), CListaGrupo::Nombre::ComoSeEscribio), 0);
    // Removed so that the group g is the one left, and the next checks can show that its name was
    // not touched by the attempts to repeat it.
    sql(QStringLiteral("DELETE FROM ListaGrupo WHERE IDGrupo = ?"), {otro});
    EXPECT_EQ(cuenta(QStringLiteral("ListaGrupo")), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT Descripcion FROM ListaGrupo WHERE IDGrupo = ?"), {g}).toString(), QStringLiteral("Ordeño 'A'"));

    for (int a = 1; a <= 3; ++a)
        animal(a, true);
    // Writes a membership whose identifier tells which it is: {G2-0} is the open one of animal 2
    // and {G2-1} the closed one. The tombstone check below uses this to see which row was deleted.
    auto membresia = [&](int a, const QVariant& salida) {
        sql(QStringLiteral("INSERT INTO Grupos (IDGrupo, IDAnimal, FechaEntrada, FechaSalida, GuidGrupoAnimal) "
                           "VALUES (?, ?, '2024-01-01', ?, ?)"),
            {g, a, salida, QStringLiteral("{G%1-%2}").arg(a).arg(salida.isNull() ? 0 : 1)});
    };
    membresia(1, QVariant());
    membresia(2, QVariant());
    membresia(2, D("2024-02-01"));  // an earlier, closed membership
    // Taking an animal out closes the open membership with the date and keeps the row, so it
    // leaves no tombstone; deleting removes the row and does. Both return the number of rows they
    // touched.
    EXPECT_EQ(CGrupoAnimal::SacarDeGrupo(c(), 1, g, D("2024-03-05")), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT FechaSalida FROM Grupos WHERE IDAnimal = 1")).toDate(), D("2024-03-05"));
    EXPECT_EQ(CGrupoAnimal::BorrarDeGrupo(c(), 2, g), 1);
    // The membership that ended in February is history and survives the deletion of the open one.
    EXPECT_EQ(cuenta(QStringLiteral("Grupos"), QStringLiteral("IDAnimal = 2")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = '{G2-0}' AND NombreTabla = 'Grupos'")), 1);
    // An animal without a membership gives 0, and the total after it confirms that no tombstone
    // was written for nothing.
    EXPECT_EQ(CGrupoAnimal::BorrarDeGrupo(c(), 3, g), 0);
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado")), 1);
}

}  // namespace

#include "paddocks/CatalogoEconomia.h"
#include "paddocks/CatalogoTemas.h"

namespace {

class TemasDelMenu : public Potreros {};

TEST_F(TemasDelMenu, NombresUnicosYBorrarDejaLasLapidasAntesYEnOrden)
{
    const auto t = CatalogoTemas::AgregarTema(c(), QStringLiteral("Clima \"seco\""));
    ASSERT_GT(t.id, 0);
    EXPECT_TRUE(CatalogoTemas::AgregarTema(c(), QStringLiteral("CLIMA \"SECO\"")).duplicado);
    const auto otro = CatalogoTemas::AgregarTema(c(), QStringLiteral("Cercas"));
    for (const char* n : {"Enero", "Febrero", "Marzo"})
        EXPECT_GT(CatalogoTemas::AgregarAnotacion(c(), t.id, QString::fromLatin1(n)).id, 0);
    // A note's name must be unique within its topic, letter case aside. Enero is refused a second
    // time here and accepted under the other topic.
    EXPECT_TRUE(CatalogoTemas::AgregarAnotacion(c(), t.id, QStringLiteral("enero")).duplicado);
    EXPECT_GT(CatalogoTemas::AgregarAnotacion(c(), otro.id, QStringLiteral("Enero")).id, 0);  // another topic
    // A new note starts with an empty text, not a missing one.
    EXPECT_EQ(cuenta(QStringLiteral("Anotacion"), QStringLiteral("Texto = ''")), 4);
    EXPECT_EQ(uno(QStringLiteral("SELECT Descripcion FROM ListaTemas WHERE IDListaTemas = ?"), {t.id}).toString(),
              QStringLiteral("Clima \"seco\""));

    EXPECT_EQ(CatalogoTemas::EliminarTema(c(), t.id), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Anotacion"), QStringLiteral("IDListaTemas = ?"), {t.id}), 0);
    // Sorted by rowid, that is, in the order written: the three notes first and the topic last, so
    // that a reader replaying the tombstones removes the children before their parent.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(NombreTabla) FROM (SELECT NombreTabla FROM RegistroEliminado ORDER BY rowid)"))
                  .toString(),
              QStringLiteral("Anotacion,Anotacion,Anotacion,ListaTemas"));
    EXPECT_EQ(cuenta(QStringLiteral("Anotacion")), 1);
    EXPECT_EQ(CatalogoTemas::EliminarTema(c(), otro.id), 1);
    // Four tombstones from the first topic, then two more for the second: its one note and itself.
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado")), 6);
}

// A name typed into an add box is stored as typed, blanks and all, by every
// owner the menu host adds through; only an empty one adds nothing. Topics,
// notes and activities refuse a name that differs from one of theirs in
// letter case only (an accent makes another name); groups refuse none.
TEST_F(TemasDelMenu, AgregarGuardaElNombreComoSeEscribe)
{
    const qint32 tema = CatalogoTemas::AgregarTema(c(), QStringLiteral("Base")).id;
    // Wraps the four functions in one signature that gives the new number, or 0 when nothing was
    // added. The flag says whether the owner refuses a name that differs from another in letter
    // case alone.
    const struct {
        const char* tabla;
        bool unico;
        std::function<qint64(const QString&)> agregar;
    } casos[] = {
        {"ListaTemas", true, [&](const QString& n) { return qint64(CatalogoTemas::AgregarTema(c(), n).id); }},
        {"Anotacion", true, [&](const QString& n) { return qint64(CatalogoTemas::AgregarAnotacion(c(), tema, n).id); }},
        {"ListaGrupo", false,
         [&](const QString& n) { return qint64(CListaGrupo::Crear(c(), n, CListaGrupo::Nombre::ComoSeEscribio)); }},
        {"ListaActividades", true, [&](const QString& n) { return qint64(CatalogoEconomia::AgregarActividad(c(), n).id); }},
    };
    const QString rodeado = QStringLiteral("  Lote norte \t");
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tabla);
        const QString tabla = QString::fromLatin1(k.tabla);
        const qint64 antes = cuenta(tabla);
        EXPECT_GT(k.agregar(rodeado), 0);
        // COLLATE BINARY compares the exact characters, so the match does not depend on the
        // collation of the column.
        EXPECT_EQ(cuenta(tabla, QStringLiteral("Descripcion = ? COLLATE BINARY"), {rodeado}), 1);
        EXPECT_GT(k.agregar(QStringLiteral("Lote norte")), 0);  // without the blanks: another name
        EXPECT_EQ(k.agregar(QStringLiteral("LOTE NORTE")) > 0, !k.unico);
        EXPECT_GT(k.agregar(QStringLiteral("Lote nórte")), 0);
        EXPECT_GT(k.agregar(QStringLiteral("   ")), 0);
        EXPECT_EQ(k.agregar(QString()), 0);
        // Four names get in everywhere: the one with blanks around it, the bare one, the accented
        // one and the one made of blanks. Groups take the capitals as well, which makes five.
        EXPECT_EQ(cuenta(tabla), antes + (k.unico ? 4 : 5));
    }
    EXPECT_GT(CatalogoEconomia::AgregarRubro(c(), 1, 1, 1, QStringLiteral(" Sal mineral ")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("ListaRubros"), QStringLiteral("Descripcion = ' Sal mineral ' COLLATE BINARY")), 1);
    EXPECT_EQ(CatalogoEconomia::AgregarRubro(c(), 1, 1, 1, QString()), 0);
}

TEST_F(TemasDelMenu, RenombrarRecortaYNoEscribeLoQueNoCambia)
{
    const auto t = CatalogoTemas::AgregarTema(c(), QStringLiteral("Pastos"));
    CatalogoTemas::AgregarTema(c(), QStringLiteral("Cercas"));
    const auto a = CatalogoTemas::AgregarAnotacion(c(), t.id, QStringLiteral("Rotación"));
    CatalogoTemas::AgregarAnotacion(c(), t.id, QStringLiteral("Riego"));
    const QString sello = QStringLiteral("SELECT Modificado FROM Anotacion WHERE IDAnotacion = ?");
    // A stamp far in the past makes any write visible. Comparing with the current time could miss
    // one, since two writes within the same second would carry equal stamps.
    sql(QStringLiteral("UPDATE Anotacion SET Modificado = '2000-01-01 00:00:00'"));

    struct Caso {
        const char* nombre;
        bool escrito;
        const char* queda;
    };
    // The cases build on each other: the third name equals what the first left behind, so it is
    // not written. Renaming does not look for duplicates, unlike adding, so RIEGO is accepted
    // beside Riego. Blanks at the ends are cut, and a name with nothing else in it leaves the old
    // one standing.
    const Caso casos[] = {
        {"  Rotación otoño ", true, "Rotación otoño"},
        {"   ", false, "Rotación otoño"},
        {"Rotación otoño", false, "Rotación otoño"},
        {"RIEGO", true, "RIEGO"},  // another note's name is no bar
        {"Lote d'Ana", true, "Lote d'Ana"},
        // Only blanks are taken off: a tab or a no-break space is a name.
        {" \tRiego alto ", true, "\tRiego alto"},
        {"\xc2\xa0", true, "\xc2\xa0"},
    };
    for (const Caso& k : casos) {
        const QString antes = uno(sello, {a.id}).toString();
        const auto r = CatalogoTemas::RenombrarAnotacion(c(), a.id, QString::fromUtf8(k.nombre));
        EXPECT_EQ(r.escrito, k.escrito) << k.nombre;
        EXPECT_EQ(uno(QStringLiteral("SELECT Descripcion FROM Anotacion WHERE IDAnotacion = ?"), {a.id}).toString(),
                  QString::fromUtf8(k.queda))
            << k.nombre;
        // The stamp must move exactly when a write is reported: a name that stays the same must
        // not make the note look changed.
        EXPECT_EQ(uno(sello, {a.id}).toString() != antes, k.escrito) << k.nombre;
        sql(QStringLiteral("UPDATE Anotacion SET Modificado = '2000-01-01 00:00:00'"));
    }
    EXPECT_TRUE(CatalogoTemas::RenombrarTema(c(), t.id, QStringLiteral("cercas")).escrito);
    EXPECT_EQ(cuenta(QStringLiteral("ListaTemas"), QStringLiteral("Descripcion = 'cercas' COLLATE BINARY")), 1);
    EXPECT_TRUE(CatalogoTemas::RenombrarTema(c(), t.id, QStringLiteral(" Pasturas ")).escrito);

    EXPECT_TRUE(CatalogoTemas::GuardarTexto(c(), a.id, QStringLiteral("{\\rtf1 hola}")));
    EXPECT_NE(uno(sello, {a.id}).toString(), QStringLiteral("2000-01-01 00:00:00"));
    CatalogoTemas::EliminarAnotacion(c(), a.id);
    // The note is gone, so there is no row to update and the text is reported as not saved.
    EXPECT_FALSE(CatalogoTemas::GuardarTexto(c(), a.id, QStringLiteral("otro")));
}

// A labour's supply exit follows the labour: a change of quantity adjusts
// it, a change the stock cannot cover leaves both as they were, a change
// elsewhere leaves it alone, and the labour deleted gives the supply back.
class LaboresConInsumo : public Potreros {
protected:
    // The stock, 5 units from 1 May, is dated before the labours of the tests, which begin on 10
    // May. The ledger is switched on and its user parameter is set to NO.
    void SetUp() override
    {
        Potreros::SetUp();
        potrero(1234, QStringLiteral("Alto"), 0);
        sql(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (7, 'Urea')"));
        sql(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (7, '2022-05-01', 5, 20)"));
        parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
        parametro(QStringLiteral("UsuarioKardex"), QStringLiteral("NO"));
    }
    // Sums up the exits as quantity/day/user, parted by blanks, so a second exit left over would
    // show in the text. IFNULL is needed because joining a NULL user would make the whole entry
    // NULL, and group_concat would skip that exit.
    QString salidas()
    {
        return uno(QStringLiteral("SELECT group_concat(Cantidad || '/' || substr(Fecha, 1, 10) || '/' || IFNULL(Usuario, ''), ' ') "
                                  "FROM SalidasKardex WHERE IDElemento = 7 AND IDMotivoSalidaKardex = 8"))
            .toString();
    }
};

TEST_F(LaboresConInsumo, LaSalidaSigueALaLaborYVuelveConSuBorrado)
{
    RejillasPotrero::Filas f(RejillasPotrero::Pestana::Labores, 1234);
    const QDate dia(2022, 5, 10);
    const qint64 fila = f.Guardar(c(), std::nullopt,
                                  {{QStringLiteral("Fecha"), dia}, {QStringLiteral("Detalle"), 50}, {QStringLiteral("IDElemento"), 7},
                                   {QStringLiteral("Cantidad"), 2}});
    QString error;
    // Saving a new labour does not make its exit; the caller registers it as a second step. From
    // then on the owner of the rows keeps the exit in line with the labour.
    ASSERT_TRUE(RejillasPotrero::RegistrarSalida(c(), {7, dia, 2, 0, QStringLiteral("ana")}, &error)) << error.toStdString();
    EXPECT_EQ(salidas(), QStringLiteral("2.0/2022-05-10/ana"));

    // The exit follows to 3 units and keeps its user, ana, though the change names none. A change
    // of date is carried over in the same way.
    f.Guardar(c(), fila, {{QStringLiteral("Cantidad"), 3}});
    EXPECT_EQ(salidas(), QStringLiteral("3.0/2022-05-10/ana"));
    f.Guardar(c(), fila, {{QStringLiteral("Fecha"), QDate(2022, 5, 12)}});
    EXPECT_EQ(salidas(), QStringLiteral("3.0/2022-05-12/ana"));

    // Nine units are more than the 5 the farm ever had. The error undoes the whole change, so
    // labour and exit both stay at 3.
    EXPECT_THROW(f.Guardar(c(), fila, {{QStringLiteral("Cantidad"), 9}}), db::Error);
    EXPECT_EQ(uno(QStringLiteral("SELECT Cantidad FROM Labores WHERE _rowid_ = ?"), {fila}).toDouble(), 3);
    EXPECT_EQ(salidas(), QStringLiteral("3.0/2022-05-12/ana"));

    // The identifier shows whether the exit was replaced: a change of value alone must leave the
    // very same row in place, not an equal copy.
    const QVariant guid = uno(QStringLiteral("SELECT GuidKardexSalida FROM SalidasKardex"));
    f.Guardar(c(), fila, {{QStringLiteral("Valor"), 100}});
    EXPECT_EQ(uno(QStringLiteral("SELECT GuidKardexSalida FROM SalidasKardex")), guid);

    f.Eliminar(c(), fila);
    EXPECT_EQ(cuenta(QStringLiteral("Labores"), QStringLiteral("IDPotrero = 1234")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SalidasKardex")), 0);
    // The two exits replaced and the one given back.
    EXPECT_EQ(cuenta(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'SalidasKardex'")), 3);
}

// A refused flattening goes to the central handler under the root check:
// leaving stops there, going on still makes the root.
TEST_F(Potreros, UnPasoRehusadoDeLaComprobacionDeLaRaizObedeceAlManejador)
{
    // The trigger makes the flattening fail, since that step sets TipoInstalacion. ABORT undoes
    // the statement that was refused, not the rows written before.
    sql(QStringLiteral("CREATE TRIGGER aplanadoRechazado BEFORE UPDATE OF TipoInstalacion ON Potreros "
                       "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    const struct {
        int respuesta;
        qint64 raices;
    } casos[] = {{ControlErrores::Salir, 0}, {ControlErrores::Continuar, 1}};
    for (const auto& caso : casos) {
        // Both rounds start from the same two rows; a root or other change left by one must not
        // reach the next.
        sql(QStringLiteral("DELETE FROM Potreros"));
        potrero(2, QStringLiteral("Finca Norte"), QVariant());
        potrero(3, QStringLiteral("Galpón"), 2);
        TrampaEscuchada trampa({caso.respuesta});
        basPotreros::AsegurarPotreroTodos(c());
        EXPECT_EQ(trampa.atrapados, QStringList{"basPotreros.AsegurarPotreroTodos"}) << caso.respuesta;
        EXPECT_EQ(cuenta(QStringLiteral("Potreros"), QStringLiteral("IDPotrero = 0")), caso.raices) << caso.respuesta;
        // Paddock 3 is still under 2 whichever answer was given: going on passes over the refused
        // step and does not try it again.
        EXPECT_EQ(uno(QStringLiteral("SELECT IDPotreroPadre FROM Potreros WHERE IDPotrero = 3")).toInt(), 2)
            << caso.respuesta;
    }
}

}  // namespace
