// Items with their treatment twins, suppliers, and the rule that says whether
// an item may be deleted, on a farm from the template.
#include "inventory/CListasKardex.h"

#include "core/DialogService.h"
#include "core/FincaPrueba.h"

#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

namespace {

// The counts in these tests are totals of whole tables, so they rely on the template bringing no
// items, treatments, suppliers, embryos or deletion records of its own.
class ListasKardex : public fincaprueba::FincaTest {
protected:
    db::Connection& c() { return fincaprueba::conexion(); }
    // The default condition "1" holds for every row, so a call with just the table counts all of
    // it.
    qint64 n(const QString& tabla, const QString& donde = QStringLiteral("1"), const QVariantList& p = {})
    {
        return finca->contar(tabla, donde, p);
    }
};

TEST_F(ListasKardex, UnElementoExistenteNoSeEscribeYUnoNuevoTraeSuTratamiento)
{
    finca->ejecutar(
        QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion, Modificado) "
                       "VALUES (4, 'Ivermectina', '2020-01-01 00:00:00')"));
    // The stored text differs in letter case and is still found. The empty answer means there is
    // nothing to tell the user, and the record takes the id of the row found.
    CElementoKardex e(c());
    EXPECT_EQ(e.VerificarElementoExiste(QStringLiteral("ivermectina")), QString());
    EXPECT_EQ(e.IDElemento, 4);
    // The old stamp is the evidence that no write happened, because saving the item would have
    // renewed it.
    EXPECT_EQ(n(QStringLiteral("ListaElementos"), QStringLiteral("Modificado = '2020-01-01 00:00:00'")), 1);
    // An item that already exists is not given a missing twin; the twin is added along with a new
    // item.
    EXPECT_EQ(n(QStringLiteral("ListaPreventiva")), 0);

    CElementoKardex nuevo(c());
    EXPECT_EQ(nuevo.VerificarElementoExiste(QStringLiteral("Sal O'Higgins")),
              QStringLiteral("El elemento Sal O'Higgins no existía y se creó satisfactoriamente."));
    // The new id must differ from the 4 already stored, which shows that a row was added and not
    // found.
    EXPECT_GT(nuevo.IDElemento, 4);
    EXPECT_FALSE(nuevo.GuidListaElementoKardex.isEmpty());
    // The twin carries the item's text, apostrophe included, and is active, stored as -1.
    EXPECT_EQ(n(QStringLiteral("ListaPreventiva"), QStringLiteral("DescripcionTratamiento = ? AND Activo = -1"),
                {QStringLiteral("Sal O'Higgins")}),
              1);

    // A fresh record of an existing text writes no item and one twin at most.
    CElementoKardex otra(c());
    otra.Descripcion = QStringLiteral("Sal O'Higgins");
    // Saving answers true although nothing is added: the counts stay at the two items and the one
    // twin from before.
    EXPECT_TRUE(otra.Guardar());
    EXPECT_EQ(n(QStringLiteral("ListaElementos")), 2);
    EXPECT_EQ(n(QStringLiteral("ListaPreventiva")), 1);
}

TEST_F(ListasKardex, UnGemeloQueNoSeGuardaNoDejaElElemento)
{
    // The trigger makes the second of the two inserts fail, so the item is already written when
    // its twin is refused. It is temporary and goes with the connection.
    finca->ejecutar(
        QStringLiteral("CREATE TEMP TRIGGER rechaza BEFORE INSERT ON ListaPreventiva "
                       "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    CElementoKardex e(c());
    EXPECT_EQ(e.VerificarElementoExiste(QStringLiteral("Heno")),
              QStringLiteral("El elemento Heno no existe y no se pudo crear."));
    // The id must go back to 0, or the caller would hold the id of a row that was undone.
    EXPECT_EQ(e.IDElemento, 0);
    EXPECT_EQ(n(QStringLiteral("ListaElementos")), 0);
}

// A supply typed where a treatment is asked for: found again by its text,
// spaces and letter case aside (kept as stored by the grids, given the typed
// text by the windows that name a treatment), else added, stamped, with its
// twin; the caller's rollback takes both back.
TEST_F(ListasKardex, UnInsumoTecleadoSeHallaOSeAgregaConSuGemelo)
{
    using H = CElementoKardex::Hallado;
    // Stored in lower case with a trailing blank, so a match shows that both sides are compared
    // without blanks or case.
    finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion, Modificado) "
                                   "VALUES (4, 'ivermectina ', '2020-01-01 00:00:00')"));
    // The cases run in order on the same row. The first keeps the stored text, the second replaces
    // it, and the third finds it already equal to what was typed.
    const struct {
        H hallado;
        const char* texto;
        const char* guardado;
    } casos[] = {{H::Conservar, "  IVERMECTINA", "ivermectina "}, {H::Renombrar, "Ivermectina", "Ivermectina"},
                 {H::Renombrar, "Ivermectina", "Ivermectina"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto);
        // The id stays 4 in every case, so whatever refers to the item still holds after its text
        // changes.
        EXPECT_EQ(CElementoKardex::ObtenerCrear(c(), QString::fromLatin1(k.texto), k.hallado), 4);
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Descripcion FROM ListaElementos WHERE IDElemento = 4")).toString(),
                  QString::fromLatin1(k.guardado));
    }
    EXPECT_EQ(n(QStringLiteral("ListaElementos")), 1);
    // The renaming renews the stamp, whereas the lookup before it leaves the text as it was.
    EXPECT_EQ(n(QStringLiteral("ListaElementos"), QStringLiteral("Modificado > '2020-01-01 00:00:00'")), 1);
    // Finding or renaming an item creates no twin.
    EXPECT_EQ(n(QStringLiteral("ListaPreventiva")), 0);

    const qint64 id = CElementoKardex::ObtenerCrear(c(), QStringLiteral("Sal O'Higgins"), H::Conservar);
    // A new item must have its id text in braces and both stamps, since the row is complete from
    // its first write.
    EXPECT_EQ(n(QStringLiteral("ListaElementos"),
                QStringLiteral("IDElemento = ? AND Descripcion = 'Sal O''Higgins' AND GuidListaElementoKardex LIKE '{%}' "
                               "AND Creado IS NOT NULL AND Modificado IS NOT NULL"),
                {id}),
              1);
    EXPECT_EQ(n(QStringLiteral("ListaPreventiva"), QStringLiteral("DescripcionTratamiento = 'Sal O''Higgins'")), 1);

    {
        // The transaction ends without a commit and is rolled back. ObtenerCrear must therefore
        // leave the final commit to its caller, or Heno would remain.
        db::Transaction t(finca->conexion());
        CElementoKardex::ObtenerCrear(c(), QStringLiteral("Heno"), H::Renombrar);
    }
    EXPECT_EQ(n(QStringLiteral("ListaElementos")), 2);
    EXPECT_EQ(n(QStringLiteral("ListaPreventiva")), 1);
}

TEST_F(ListasKardex, ProveedorPorNombre)
{
    CProveedor p(c());
    EXPECT_EQ(p.VerificarProveedorExiste(QStringLiteral("Agro O'Brien")),
              QStringLiteral("El proveedor Agro O'Brien no existía y se creó satisfactoriamente."));
    EXPECT_GT(p.IDProveedores, 0);
    // A new record has no id, so saving it has to look for the name. It finds the supplier despite
    // the letter case and writes nothing, so the telephone given here is not stored.
    CProveedor fresco(c());
    fresco.Nombre = QStringLiteral("agro o'brien");
    fresco.Telefono = QStringLiteral("555");
    EXPECT_TRUE(fresco.Guardar());
    EXPECT_EQ(n(QStringLiteral("Proveedores")), 1);
    EXPECT_EQ(n(QStringLiteral("Proveedores"), QStringLiteral("Telefono IS NULL OR Telefono = ''")), 1)
        << "un registro nuevo con un nombre existente no escribe nada";
    // Once the supplier exists, any letter case finds it and the answer is empty.
    EXPECT_EQ(CProveedor(c()).VerificarProveedorExiste(QStringLiteral("AGRO O'BRIEN")), QString());
}

TEST_F(ListasKardex, EliminarUnElementoEnUsoSeRechaza)
{
    // Each item meets a different check: Vacuna has an exit, Heno a treatment applied to an
    // animal, Embrion_E1 an embryo with an entry, and Avena nothing.
    finca->ejecutar(
        QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (1, 'Vacuna'), "
                       "(2, 'Heno'), (3, 'Embrion_E1'), (4, 'Avena')"));
    finca->ejecutar(
        QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES "
                       "(1, 'Vacuna'), (2, 'Heno'), (3, 'Embrion_E1'), (4, 'Avena')"));
    finca->ejecutar(
        QStringLiteral("INSERT INTO SalidasKardex (IDElemento, Fecha, Cantidad) VALUES (1, '2024-03-01', 1)"));
    // The 2 is the id of the treatment Heno and not of the item, although the two lists use the
    // same numbers here.
    finca->ejecutar(
        QStringLiteral("INSERT INTO Curativa (IDAnimal, Fecha, IDTratamiento) VALUES (5, '2024-03-01', 2)"));
    // The embryo is tied to its item by IDElemento and has its own id, 9, which the embryo ledger
    // uses.
    finca->ejecutar(QStringLiteral("INSERT INTO Embrion (IDEmbrion, Nombre, IDElemento) VALUES (9, 'E1', 3)"));
    finca->ejecutar(QStringLiteral("INSERT INTO EmbrionKardexEntrada (IDEmbrion, Fecha) VALUES (9, '2024-03-01')"));
    // The message repeats the text as typed: " VACUNA " is matched without its blanks but printed
    // with them, hence the double spaces. For an embryo it names E1, without the prefix.
    const struct {
        const char* elemento;
        const char* error;
    } casos[] = {
        {" VACUNA ", "Existen registros en las tablas de kárdex asociadas al elemento  VACUNA  y no se puede eliminar"},
        {"Heno",
         "Existen registros en las tablas de curativa o preventiva aplicada asociadas al elemento Heno y no se "
         "puede eliminar"},
        {"Embrion_E1",
         "Existen registros asociados en las tablas de kárdex de embriones para el embrión E1 y no se "
         "puede eliminar."},
        {"Avena", ""},
    };
    for (const auto& caso : casos) {
        CListaElementos l(c());
        // An empty message in the table means that deletion is allowed, so the result and the text
        // are checked against the same entry.
        EXPECT_EQ(l.ValidarEliminar(QString::fromUtf8(caso.elemento)), *caso.error == 0) << caso.elemento;
        EXPECT_EQ(l.Error(), QString::fromUtf8(caso.error)) << caso.elemento;
    }
}

TEST_F(ListasKardex, SeguirTrasUnaLecturaFallidaRechazaConElMensajeDeSuRevision)
{
    finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (4, 'Avena')"));
    finca->ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (4, 'Avena')"));
    // Avena has no rows in either table, so a refusal here comes from the failed reading alone.
    // Ignoring the error refuses with the message of the check that could not be made; aborting
    // refuses with no message.
    const struct {
        const char* tabla;
        int respuesta;
        const char* error;
    } casos[] = {
        {"SalidasKardex", Dialogos::vbIgnore,
         "Existen registros en las tablas de kárdex asociadas al elemento Avena y no se puede eliminar"},
        {"Curativa", Dialogos::vbIgnore,
         "Existen registros en las tablas de curativa o preventiva aplicada asociadas al elemento Avena y no se "
         "puede eliminar"},
        {"SalidasKardex", Dialogos::vbAbort, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tabla);
        // The trap and the rejection are set before the check runs and end with each round, so one
        // case does not disturb the next.
        TrampaEscuchada trampa({caso.respuesta});
        fincaprueba::LecturaRechazada rechazo(c(), QString::fromLatin1(caso.tabla));
        CListaElementos l(c());
        EXPECT_FALSE(l.ValidarEliminar(QStringLiteral("Avena")));
        EXPECT_EQ(l.Error(), QString::fromUtf8(caso.error));
        // One report per case: after the failed reading the method stops and does not go on to the
        // other checks.
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("CListaElementos.ValidarEliminar")});
    }
}

TEST_F(ListasKardex, EliminarInsumoQuitaSuTratamientoYSuEmbrion)
{
    // The refusal is shown in a dialog, so a scripted service takes its place and keeps the
    // messages for the test to read.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    finca->ejecutar(
        QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (3, 'Embrion_E1'), (5, 'Sal')"));
    finca->ejecutar(
        QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES "
                       "(3, 'Embrion_E1'), (5, 'Sal')"));
    finca->ejecutar(QStringLiteral("INSERT INTO Embrion (IDEmbrion, Nombre, IDElemento) VALUES (9, 'E1', 3)"));
    finca->ejecutar(
        QStringLiteral("INSERT INTO SalidasKardex (IDElemento, Fecha, Cantidad) VALUES (5, '2024-03-01', 1)"));

    // Sal has an exit, so the deletion stops at the check, before either treatment is touched.
    EXPECT_FALSE(basKardex::EliminarInsumoDesdeElementos(c(), QStringLiteral("Sal")));
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes().front().titulo, QStringLiteral("Error al eliminar el registro"));
    EXPECT_EQ(n(QStringLiteral("ListaPreventiva")), 2);

    // The embryo has no entries in its ledger this time, so it does not block the deletion and
    // goes together with the treatment.
    EXPECT_TRUE(basKardex::EliminarInsumoDesdeElementos(c(), QStringLiteral("Embrion_E1")));
    EXPECT_EQ(n(QStringLiteral("ListaPreventiva")), 1);
    EXPECT_EQ(n(QStringLiteral("Embrion")), 0);
    // Two deletion records match the two rows just seen to go, the treatment and the embryo. The
    // refused attempt left none.
    EXPECT_EQ(n(QStringLiteral("RegistroEliminado")), 2);
}

// The treatment of the item goes by its text as given, compared as the farm
// compares texts (any case) but untrimmed: a treatment spelt with a trailing
// blank is another one and stays.
TEST_F(ListasKardex, EliminarInsumoQuitaElTratamientoDeSuTextoSinRecortarlo)
{
    finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (7, 'Vitamina')"));
    finca->ejecutar(
        QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES "
                       "(7, 'Vitamina'), (8, 'Vitamina '), (9, 'VITAMINA')"));
    EXPECT_TRUE(basKardex::EliminarInsumoDesdeElementos(c(), QStringLiteral("Vitamina")));
    // Treatments 7 and 9 go, since they differ from the given text in letter case at most, and 8
    // stays because of its blank.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT group_concat(IDPreventiva) FROM ListaPreventiva")).toString(),
              QStringLiteral("8"));
    // Each treatment removed leaves its own deletion record, so two rows deleted by one call give
    // two.
    EXPECT_EQ(n(QStringLiteral("RegistroEliminado")), 2);
}

}  // namespace
