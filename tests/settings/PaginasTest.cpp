/*
 * Runs the storage code behind the settings pages against a farm database and checks what comes
 * back, what rows are left, which message boxes appeared and which routine an error was reported
 * under. Tests usually seed tables with raw SQL, call a page function or model, then read the
 * tables again, so a value held only in memory does not pass for a stored one. Refused writes come
 * from triggers that raise ABORT, refused reads from LecturaRechazada. The dialog double, the
 * error observer and the two settings singletons are shared state: a reply has to be queued before
 * the call that opens its box, an observer is removed before the list it fills goes away, and a
 * singleton may need releasing after a row is changed behind its back.
 */
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/TrampaEscuchada.h"

#include "animals/CCategoria.h"
#include "core/CParamAnalisisAutomatico.h"
#include "core/CParametrosVarios.h"
#include "core/db/AdoRecordset.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "settings/ArbolEconomia.h"
#include "settings/ModeloSuplementacion.h"
#include "settings/ParametrosEstocasticos.h"
#include "settings/ParametrosPaginas.h"
#include "settings/ParametrosPreventiva.h"
#include "settings/ParametrosRegistro.h"
#include "settings/ParametrosTitulos.h"

#include <QDir>
#include <algorithm>
#include <functional>
#include <QFile>
#include "settings/ParametrosValorizacion.h"

using namespace fincaprueba;

namespace {

// Adds to the animal farm fixture the release of the automatic analysis object and two shortcuts
// to the ParametrosVarios name and value table. The shortcuts use SQL directly, so they show the
// table itself and not what a settings object remembers.
class Paginas : public FincaAnimales {
protected:
    void TearDown() override
    {
        // The automatic analysis object outlives a test and keeps the values it has read. Without
        // this release the next test could be answered from the previous farm's values.
        CParamAnalisisAutomatico::NullInstancia();
        FincaAnimales::TearDown();
    }
    QVariant ajuste(const QString& nombre) const
    {
        // The name is bound and not pasted into the SQL. A result turned into text is empty both
        // for a stored empty value and for no value at all, so tests that must tell those apart
        // also count the rows.
        return escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = ?"), {nombre});
    }
    // Deletes the row behind the back of CParametrosVarios. A test that needs the shared object to
    // notice the missing row releases that object afterwards.
    void sinAjuste(const QString& nombre) { ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = ?"), {nombre}); }
};

// ---- Categories and constants -----------------------------------------------------

TEST_F(Paginas, ElLimiteGuardadoCambiaLaCategoriaDelAnimal)
{
    // The lamb below is 106 days old, about three and a half months. With category 1 ending at 3
    // and category 3 at 6 she falls in category 3; once category 1 ends at 4 she falls in category
    // 1.
    ejecutar(QStringLiteral("UPDATE Categorias SET Maxima = 3 WHERE IDCategoria = 1"));
    ejecutar(QStringLiteral("UPDATE Categorias SET Maxima = 6 WHERE IDCategoria = 3"));
    const QDate hoy(2024, 3, 1);
    animal(1, QStringLiteral("Cordera"), true, hoy.addDays(-106));
    CCategoria cat;
    EXPECT_EQ(cat.CalculaCategoriaAnimal(hoy, 1, true), 3);
    // The calculator was made and used before this store. Asking the same object again shows that
    // it does not go on answering with the old limit.
    ASSERT_TRUE(ParametrosCategorias::GuardarEdad(1, QStringLiteral("4")));
    EXPECT_EQ(cat.CalculaCategoriaAnimal(hoy, 1, true), 1);
    EXPECT_EQ(ParametrosCategorias::Cargar().first().maxima, "4");
}

// A category the file refuses to store is told under the leave of its own
// box, and the row keeps what it had.
TEST_F(Paginas, UnaCategoriaQueNoSeGuardaSeInformaBajoSuCaja)
{
    // The reported box depends on both the category and the kind of value: a name for category 4
    // is reported under txtM2, an age for category 2 under txtEdadM1. A change to that mapping has
    // to be repeated here.
    const struct {
        std::function<bool()> guardar;
        const char* caja;
    } casos[] = {
        {[] { return ParametrosCategorias::GuardarNombre(4, QStringLiteral("Macho Crecimiento II")); },
         "frmParametros.txtM2_Validate"},
        {[] { return ParametrosCategorias::GuardarNombre(9, QStringLiteral("Hembra Adulta")); },
         "frmParametros.txtH5_Validate"},
        {[] { return ParametrosCategorias::GuardarEdad(5, QStringLiteral("3")); }, "frmParametros.txtEdadH3_Validate"},
        {[] { return ParametrosCategorias::GuardarEdad(2, QStringLiteral("3")); }, "frmParametros.txtEdadM1_Validate"},
    };
    // The values in the table are acceptable, so they pass the page's own checks and it is the
    // database that refuses the update. This reaches the error handler, not the "no válido"
    // messages.
    ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE UPDATE ON Categorias BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        m_dialogos.limpiar();
        // The handler opens its box inside the store call, so the answer must already be waiting.
        // Abort leaves the routine; a retry would only meet the same trigger again.
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
        QStringList informes;
        // The observer holds a reference to the list declared in this pass of the loop. It is
        // removed before the pass ends, otherwise a later error would write to a list that no
        // longer exists.
        ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) {
            informes << modulo + u'.' + proc;
        });
        EXPECT_FALSE(c.guardar());
        ControlErrores::setObservador(nullptr);
        // Comparing the whole list checks the name and also that the failure was reported exactly
        // once.
        EXPECT_EQ(informes, QStringList{QString::fromLatin1(c.caja)});
    }
}

TEST_F(Paginas, NombresYEdadesDeCategoriaSeCompruebanAntesDeGuardar)
{
    // Gives the rows one old timestamp, so a later write shows up as a newer Modificado. The text
    // form, year first, sorts in date order, which lets a plain > do the comparison.
    ejecutar(QStringLiteral("UPDATE Categorias SET Modificado = '2000-01-01 00:00:00'"));
    EXPECT_FALSE(ParametrosCategorias::GuardarNombre(2, QStringLiteral("   ")));
    EXPECT_FALSE(ParametrosCategorias::GuardarEdad(2, QStringLiteral("abc")));
    // A null string is refused with the same message as letters: an age cannot be cleared.
    EXPECT_FALSE(ParametrosCategorias::GuardarEdad(2, QString()));
    EXPECT_EQ(m_dialogos.textosMostrados(),
              (QStringList{QStringLiteral("Nombre no válido"), QStringLiteral("Edad no válida"), QStringLiteral("Edad no válida")}));
    // No row may carry a new timestamp after the three refusals. A check made only after the write
    // would show here even if the old value had been put back.
    EXPECT_EQ(contar(QStringLiteral("Categorias"), QStringLiteral("Modificado > '2000-01-01 00:00:00'")), 0);

    // Blanks only make a name empty: a tab or a no-break space is stored as typed.
    for (const QString& nombre : {QStringLiteral("\t"), QStringLiteral(" \u00A0 ")}) {
        ASSERT_TRUE(ParametrosCategorias::GuardarNombre(2, nombre)) << nombre.toStdString();
        EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Categorias WHERE IDCategoria = 2")).toString(), nombre);
    }
    // The blanks at both ends and the apostrophes must come back unchanged, so the name is neither
    // trimmed nor able to break the SQL that stores it.
    ASSERT_TRUE(ParametrosCategorias::GuardarNombre(2, QStringLiteral(" Borrego 'lechal' ")));
    // A negative age passes: the check asks for a number and sets no lower limit.
    ASSERT_TRUE(ParametrosCategorias::GuardarEdad(2, QStringLiteral("-2.5")));
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre || '|' || Maxima FROM Categorias WHERE IDCategoria = 2")).toString(),
              " Borrego 'lechal' |-2.5");
    // Several stores have succeeded by now, all on category 2, so exactly one row is newer. A
    // store that lost its WHERE would stamp more rows.
    EXPECT_EQ(contar(QStringLiteral("Categorias"), QStringLiteral("Modificado > '2000-01-01 00:00:00'")), 1);
}

// Only "0" and "1" set the prefix box; any other stored text, a blank
// beside the digit included, leaves the box as it stands.
TEST_F(Paginas, SoloCeroOUnoMarcanElPrefijo)
{
    // An invalid QVariant means that there is no answer, which differs from the answer "0".
    // Returning "0" for unknown text would clear the box instead of leaving it alone.
    const struct {
        const char* valor;
        QVariant leido;
    } casos[] = {{"1", QStringLiteral("1")}, {"0", QStringLiteral("0")}, {" 1", {}}, {"0 ", {}}, {"2", {}}, {"", {}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        // The row is replaced with raw SQL on each pass so that the exact text, blanks included,
        // reaches the reader without going through the page's own store.
        sinAjuste(QStringLiteral("ponerPrefijos"));
        ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('ponerPrefijos', ?)"),
                 {QString::fromLatin1(c.valor)});
        EXPECT_EQ(ParametrosRegistro::PonerPrefijos(), c.leido);
    }
}

TEST_F(Paginas, UnaConstanteSinFilaSeAgregaYElObjetoCompartidoLaVe)
{
    sinAjuste(QStringLiteral("DiasGestacion"));
    // The shared object may already have read the setting. Releasing it makes the next access
    // start from the table, where the row is now missing.
    CParametrosVarios::LiberarInstancia();
    EXPECT_EQ(ParametrosIndices::Cargar(QStringLiteral("DiasGestacion")), "");
    // This read matters for the check after the store: the shared object has now answered "" for
    // the missing row, so a later "150" proves that Guardar brings it up to date.
    EXPECT_EQ(CParametrosVarios::Instancia().Valor(QStringLiteral("DiasGestacion")), "");
    ASSERT_TRUE(ParametrosIndices::Guardar(QStringLiteral("DiasGestacion"), QStringLiteral("150")));
    EXPECT_EQ(CParametrosVarios::Instancia().Valor(QStringLiteral("DiasGestacion")), "150");
    // The row created by the store must carry its GUID, not just the name and the value.
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = 'DiasGestacion' AND GuidFincaParametro IS NOT NULL")), 1);
    // Clearing a constant is a valid store. It writes an empty text and keeps the row, and the
    // count below proves it, since a deleted row would also read as "".
    ASSERT_TRUE(ParametrosIndices::Guardar(QStringLiteral("DiasGestacion"), QString()));
    EXPECT_EQ(ajuste(QStringLiteral("DiasGestacion")).toString(), "");
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = 'DiasGestacion'")), 1);
}

// A failed store is the leave of its own box; the value typed stays unsaved.
TEST_F(Paginas, UnaConstanteQueNoSeGuardaVaAlManejadorComoLaSalidaDeSuCaja)
{
    // A store may change an existing row or add a missing one, so both operations are blocked.
    // With only one trigger the result would depend on which rows the farm starts with. Being
    // TEMP, the triggers belong to this connection.
    ejecutar(QStringLiteral("CREATE TEMP TRIGGER rechaza BEFORE UPDATE ON ParametrosVarios BEGIN SELECT RAISE(ABORT, 'no'); END"));
    ejecutar(QStringLiteral("CREATE TEMP TRIGGER rechazaNueva BEFORE INSERT ON ParametrosVarios BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // One Abort is queued for each of the two failing stores.
    TrampaEscuchada trampa({Dialogos::vbAbort, Dialogos::vbAbort});
    EXPECT_FALSE(ParametrosIndices::Guardar(QStringLiteral("EdadDestete"), QStringLiteral("3")));
    EXPECT_FALSE(ParametrosIndices::Guardar(QStringLiteral("DiasPrimerPeso"), QStringLiteral("20")));
    // The box name cannot be derived from the setting's name: DiasPrimerPeso is reported under
    // TxtEdadPredeterminada_Validate.
    EXPECT_EQ(trampa.atrapados, (QStringList{QStringLiteral("frmParametros.TxtEdadDestete_Validate"),
                                             QStringLiteral("frmParametros.TxtEdadPredeterminada_Validate")}));
    ejecutar(QStringLiteral("DROP TRIGGER temp.rechaza"));
    ejecutar(QStringLiteral("DROP TRIGGER temp.rechazaNueva"));
    // The row's earlier value is not fixed by this test, so it only asserts that the refused "3"
    // did not get in.
    EXPECT_NE(ajuste(QStringLiteral("EdadDestete")).toString(), "3");
}

TEST_F(Paginas, UnaConstanteOUnValorDeProductividadConLetrasSeRechazaPorSuNombreYNoSeGuarda)
{
    // Stores a known value first, so the refusal that follows can be shown to leave "150" in
    // place.
    ASSERT_TRUE(ParametrosIndices::Guardar(QStringLiteral("DiasGestacion"), QStringLiteral("150")));
    // The third argument is the label used in the message. The expected text at the end of the
    // test contains "Dias de Gestación" and not the setting's key.
    EXPECT_FALSE(ParametrosIndices::Guardar(QStringLiteral("DiasGestacion"), QStringLiteral("abc"), QStringLiteral("Dias de Gestación")));
    EXPECT_EQ(ajuste(QStringLiteral("DiasGestacion")).toString(), "150");
    // A decimal comma counts as a number and is stored as a comma, not turned into a point.
    ASSERT_TRUE(ParametrosIndices::Guardar(QStringLiteral("PesoNacimientoMachos"), QStringLiteral("3,5")));
    EXPECT_EQ(ajuste(QStringLiteral("PesoNacimientoMachos")).toString(), "3,5");
    // A number is taken whatever its sign: no range is asked of these values.
    ASSERT_TRUE(ParametrosIndices::Guardar(QStringLiteral("PesoNacimientoHembras"), QStringLiteral("-2,5")));
    EXPECT_EQ(ajuste(QStringLiteral("PesoNacimientoHembras")).toString(), "-2,5");
    ASSERT_TRUE(ParametrosIndices::Guardar(QStringLiteral("DiasPrimerPeso"), QStringLiteral("-10")));
    EXPECT_EQ(ajuste(QStringLiteral("DiasPrimerPeso")).toString(), "-10");
    // The gestation length and the first-weighing age are read to whole
    // days by each of their readers: a fraction is stored as typed.
    ASSERT_TRUE(ParametrosIndices::Guardar(QStringLiteral("DiasPrimerPeso"), QStringLiteral("15,5")));
    EXPECT_EQ(ajuste(QStringLiteral("DiasPrimerPeso")).toString(), "15,5");
    ASSERT_TRUE(ParametrosIndices::Guardar(QStringLiteral("DiasGestacion"), QStringLiteral("150,5"), QStringLiteral("Dias de Gestación")));
    EXPECT_EQ(ajuste(QStringLiteral("DiasGestacion")).toString(), "150,5");

    auto valores = ParametrosProductividad::Cargar();
    // The copy is taken before any change, so the comparison after the refusal covers all seven
    // values at once.
    const auto antes = valores;
    // Position 0 gets a valid change and position 2 an invalid one. The refusal must come before
    // the first write; storing one by one would leave 300 behind and the comparison with the old
    // values would fail.
    valores[0] = QStringLiteral("300");
    valores[2] = QStringLiteral("xyz");
    // Labels go by the same positions as the values. Only position 2 is filled because it is the
    // one expected to appear in a message.
    std::array<QString, 7> campos;
    campos[2] = QStringLiteral("Precio de Venta Litro de Leche");
    EXPECT_FALSE(ParametrosProductividad::Grabar(valores, campos));
    EXPECT_EQ(ParametrosProductividad::Cargar(), antes);
    // Position 2 belongs to PrecioVentaLitro, as the read after the store shows. With it corrected
    // the whole set is accepted, a negative price included.
    valores[2] = QStringLiteral("-0,5");
    ASSERT_TRUE(ParametrosProductividad::Grabar(valores, campos));
    EXPECT_EQ(ajuste(QStringLiteral("PrecioVentaLitro")).toString(), "-0,5");
    // Two refusals give two messages. The accepted stores, negative and fractional values among
    // them, add none.
    EXPECT_EQ(m_dialogos.textosMostrados(),
              (QStringList{QStringLiteral("El valor «abc» de Dias de Gestación no es un número."),
                           QStringLiteral("El valor «xyz» de Precio de Venta Litro de Leche no es un número.")}));
}

TEST_F(Paginas, ProductividadDeUnaFincaVaciaMuestraYGuardaSusValoresPorDefecto)
{
    // Claves gives the settings of this page, so the test removes whatever the page loads without
    // repeating the names.
    for (const ajustes::Ajuste* k : ParametrosProductividad::Claves())
        sinAjuste(k->nombre());
    // Loading also writes: a missing setting is added with its default. The checks below find 270
    // and 90 in the table although nothing has been saved by the user.
    const auto valores = ParametrosProductividad::Cargar();
    EXPECT_EQ(QStringList(valores.begin(), valores.end()).join(u','), "270,0,0,0,0,0,90");
    EXPECT_EQ(ajuste(QStringLiteral("EdadAjustePeso")).toString(), "270");
    EXPECT_EQ(ajuste(QStringLiteral("MargenPesoAjustado")).toString(), "90");
    auto otros = valores;
    otros[0] = QStringLiteral("300");
    // The labels may be left out when no message is expected. After this store the table and the
    // shared settings object must both give 300, in a single row.
    ASSERT_TRUE(ParametrosProductividad::Grabar(otros));
    EXPECT_EQ(ajuste(QStringLiteral("EdadAjustePeso")).toString(), "300");
    EXPECT_EQ(CParametrosVarios::Instancia().Valor(QStringLiteral("EdadAjustePeso")), "300");
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = 'EdadAjustePeso'")), 1);
}

// A row the load cannot read goes to its own trap: retrying reads it;
// leaving shows nothing read and adds no missing row.
TEST_F(Paginas, UnaLecturaFallidaDeProductividadVaASuTrampa)
{
    // Leaves one setting for the load to add. Whether its row exists afterwards tells if the load
    // went on after the failed read.
    sinAjuste(QStringLiteral("MargenPesoAjustado"));
    {
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
        // The refusal lasts only for this block. It has to be gone before the count below, which
        // reads the same table.
        fincaprueba::LecturaRechazada rechazo(conexion(), QStringLiteral("ParametrosVarios"));
        // The flags start as false and the load marks the values it really read. This is how a
        // caller tells a value read as empty from one that was never read.
        std::array<bool, 7> leidos{};
        ParametrosProductividad::Cargar(&leidos);
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmParametros.CargarProductividad")});
        EXPECT_EQ(std::count(leidos.begin(), leidos.end(), true), 0);
    }
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = 'MargenPesoAjustado'")), 0);
    {
        m_dialogos.limpiar();
        // With Retry the second attempt reads the table: one report, seven values marked as read,
        // and the missing margin added with its default of 90.
        m_dialogos.encolarRespuesta(Dialogos::vbRetry);
        fincaprueba::LecturaRechazada rechazo(conexion(), QStringLiteral("ParametrosVarios"));
        std::array<bool, 7> leidos{};
        const auto valores = ParametrosProductividad::Cargar(&leidos);
        EXPECT_EQ(rechazo.informados.size(), 1);
        EXPECT_EQ(std::count(leidos.begin(), leidos.end(), true), 7);
        // Position 6 is MargenPesoAjustado, the row removed at the start, so "90" here is the
        // default and not an old value.
        EXPECT_EQ(valores[6], "90");
    }
    EXPECT_EQ(ajuste(QStringLiteral("MargenPesoAjustado")).toString(), "90");
}

// ---- Valuation -------------------------------------------------------------------------

TEST_F(Paginas, LaTablaEnVigorEsLaUltimaNoPosteriorALaFecha)
{
    // A table is picked by sex and method as well as by date. Three rows belong to the one asked
    // for, two from March and one from June; the last two rows differ in sex or in PorKilo and
    // belong to other tables. A true argument matches a stored -1.
    ejecutar(QStringLiteral("INSERT INTO ParamValor (Fecha, Edad, Valor, Sexo, PorKilo) VALUES "
                            "('2024-03-01', 1, 100, -1, 0), ('2024-03-01', 6, 180, -1, 0), ('2024-06-01', 1, 120, -1, 0), "
                            "('2024-06-01', 1, 999, 0, 0), ('2024-06-01', 1, 5, -1, -1)"));
    // The day before the June table March still applies, and on 1 June itself the new table does:
    // the date limit is inclusive.
    EXPECT_EQ(ParametrosValorizacion::FechaEnVigor(true, false, QDate(2024, 5, 31)), QDate(2024, 3, 1));
    EXPECT_EQ(ParametrosValorizacion::FechaEnVigor(true, false, QDate(2024, 6, 1)), QDate(2024, 6, 1));
    // The earliest table starts on 1 March, so in February there is none, and the answer is an
    // invalid date and not the nearest table.
    EXPECT_FALSE(ParametrosValorizacion::FechaEnVigor(true, false, QDate(2024, 2, 28)).isValid());
    auto rs = ParametrosValorizacion::AbrirTabla(true, false, QDate(2024, 5, 31));
    ASSERT_EQ(rs->rowCount(), 2);
    // The column named here gives the x of each point. The second March row, age 6 and value 180,
    // becomes the point (6, 180).
    const auto serie = ParametrosValorizacion::Serie(*rs, QStringLiteral("Edad"));
    ASSERT_EQ(serie.size(), 2);
    EXPECT_EQ(serie[1].x, 6);
    EXPECT_EQ(serie[1].valor, 180);
}

// A value row without its value is no point of the chart: the handler hears
// it under the chart's routine; going on draws the rest, leaving stops there.
TEST_F(Paginas, UnaFilaSinValorNoEsPuntoDeLaGraficaYVaAlManejador)
{
    ejecutar(QStringLiteral("INSERT INTO ParamValor (Fecha, Edad, Valor, Sexo, PorKilo) VALUES "
                            "('2024-03-01', 1, 100, -1, 0), ('2024-03-01', 6, NULL, -1, 0), ('2024-03-01', 12, 240, -1, 0)"));
    // Of the ages 1, 6 and 12 the middle one has no value. Ignore skips it and gives 1 and 12;
    // Abort keeps the point drawn before it and gives only 1.
    const struct {
        int respuesta;
        QList<double> edades;
    } casos[] = {{int(Dialogos::vbIgnore), {1, 12}}, {int(Dialogos::vbAbort), {1}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.respuesta);
        // Opened again for each case, so that every series starts from a recordset that has not
        // been walked yet.
        auto rs = ParametrosValorizacion::AbrirTabla(true, false, QDate(2024, 5, 31));
        ASSERT_EQ(rs->rowCount(), 3);
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(caso.respuesta);
        QList<double> edades;
        for (const auto& p : ParametrosValorizacion::Serie(*rs, QStringLiteral("Edad")))
            edades << p.x;
        EXPECT_EQ(edades, caso.edades);
        EXPECT_EQ(m_dialogos.mensajes().size(), 1u);
        // The handler also writes to RegistroErrores. The highest rowid is the latest entry, so
        // this reads the error just raised and not that of the previous case.
        EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento || '|' || Objeto FROM RegistroErrores ORDER BY rowid DESC LIMIT 1"))
                      .toString(),
                  "GraficaValor|frmParametros");
    }
}

TEST_F(Paginas, SinFilaDeMetodoLaValorizacionEsPorEdadYLaPrimeraEleccionLaCrea)
{
    sinAjuste(QStringLiteral("Valorizacion"));
    // With no row the method is by age. The first choice has to create the row, not just update
    // one.
    EXPECT_FALSE(ParametrosValorizacion::PorKilo());
    ASSERT_TRUE(ParametrosValorizacion::GuardarMetodo(true));
    EXPECT_EQ(ajuste(QStringLiteral("Valorizacion")).toString(), "Kilo");
    EXPECT_TRUE(ParametrosValorizacion::PorKilo());
    // Only the text the window writes selects the per-kilogram method.
    for (const char* valor : {"kilo", " Kilo", "KILO", "Animal"}) {
        SCOPED_TRACE(valor);
        // Written with raw SQL because GuardarMetodo could not produce these texts. The comparison
        // is exact: a different case or a leading blank is not "Kilo", and the read made on
        // opening must agree with the ordinary one.
        ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = ? WHERE Nombre = 'Valorizacion'"), {QString::fromLatin1(valor)});
        EXPECT_FALSE(ParametrosValorizacion::PorKilo());
        EXPECT_FALSE(ParametrosValorizacion::PorKiloAlAbrir());
    }
}

TEST_F(Paginas, LaFilaDeValorizacionSeCompruebaColumnaPorColumna)
{
    // The result is the position of the first bad column: 0 date, 1 age, 2 value. The third case
    // has a good date and an empty age and gives 1; the last has a valid text date and a negative
    // age, so it gives 2 for the "x".
    const struct {
        QVariant fecha, edad, valor;
        int columna;
        const char* mensaje;
    } casos[] = {
        {QVariant(), 1, 10, 0, "Fecha no válida."},
        {QStringLiteral("31/02/2024"), 1, 10, 0, "Fecha no válida."},
        {QDate(2024, 1, 1), QStringLiteral(""), 10, 1, "Edad no válida."},
        {QDate(2024, 1, 1), QStringLiteral("2,5"), QVariant(), 2, "Cantidad no válida."},
        {QStringLiteral("01/01/2024"), -3, QStringLiteral("x"), 2, "Cantidad no válida."},
    };
    for (const auto& c : casos) {
        m_dialogos.limpiar();
        EXPECT_EQ(ParametrosValorizacion::ValidarFila(c.fecha, c.edad, c.valor), c.columna) << c.mensaje;
        // One message per row: the check stops at the first bad column and does not list the rest.
        EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QString::fromUtf8(c.mensaje)});
    }
    // -1 means that the row is good. A negative age is allowed, and the value accepts a point just
    // as the age above accepts a comma.
    EXPECT_EQ(ParametrosValorizacion::ValidarFila(QDate(2024, 1, 1), -3, QStringLiteral("2.5")), -1);
    // The 2nd of March is refused and the 1st accepted, although both are real dates. This rule is
    // separate from ValidarFila, which only asks for a date that exists: 31/02/2024 is refused and
    // not rolled over into March.
    EXPECT_FALSE(ParametrosValorizacion::ValidarFecha(QDate(2024, 3, 2)));
    EXPECT_TRUE(ParametrosValorizacion::ValidarFecha(QDate(2024, 3, 1)));
}

// ---- Supplementation ----------------------------------------------------------------------

using M = ModeloSuplementacion;

QStringList rotulos(const M& m)
{
    // The four captions are compared together, so a change to one limit also shows whether it
    // disturbed the captions of the other intervals.
    return {m.rotulo(0), m.rotulo(1), m.rotulo(2), m.rotulo(3)};
}

TEST_F(Paginas, LosRotulosDeLaCargaYDeLaEdicionSiguenLosLimites)
{
    // The three limits give four intervals, the last one open: 0 to 30, 30 to 60, 60 to 90 and
    // over 90.
    ejecutar(QStringLiteral("INSERT INTO ParamSup (DiasPostParto1, DiasPostParto2, DiasPostParto3) VALUES (30, 60, 90)"));
    M m;
    m.cargar(*con());
    // Captions written by the load say "Más" and those written by an edit say "Mas", and the
    // blanks differ too. The expected texts therefore show which of the two wrote each caption, so
    // they have to match character by character.
    EXPECT_EQ(rotulos(m), (QStringList{"0 a  30 días", "30 a  60 días", "60 a  90 días", "Más de 90 días"}));
    // Each limit's rule writes only the captions it names: the load's others stay.
    m.cambiar({M::Limite, 2}, QString());
    // With the third limit empty the third interval becomes the open one, from 60 upwards. The
    // fourth is disabled but still shows the caption from the load.
    EXPECT_EQ(rotulos(m), (QStringList{"0 a  30 días", "30 a  60 días", "Mas de 60 días", "Más de 90 días"}));
    EXPECT_FALSE(m.intervaloHabilitado(3));
    EXPECT_TRUE(m.intervaloHabilitado(2));
    // Typing 90 again closes the third interval and opens the fourth. This time both captions come
    // from the edit rule, and the fourth ratio can be filled in again.
    m.cambiar({M::Limite, 2}, QStringLiteral("90"));
    EXPECT_EQ(m.rotulo(2), "60  a 90  días");
    EXPECT_EQ(m.rotulo(3), "Mas de 90 días");
    EXPECT_TRUE(m.habilitado({M::Ratio, 3}));
    // A "0" empties limit 1 and with it everything after.
    m.cambiar({M::Ratio, 0}, QStringLiteral("1.5"));
    // A ratio was typed just before this so that there is something to lose. The reset has to run
    // through the later limits, the ratios and the enabled state, not only the first box.
    m.cambiar({M::Limite, 0}, QStringLiteral("0"));
    EXPECT_EQ(m.texto({M::Limite, 0}), "");
    EXPECT_EQ(m.texto({M::Limite, 1}), "");
    // Limit 1 resets its own caption; emptying limits 3 and 2 wrote theirs
    // with the empty limits; the last keeps what limit 3's rule wrote.
    EXPECT_EQ(rotulos(m), (QStringList{"0 a  _  días", "Mas de  días", "Mas de  días", "Mas de 90 días"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(m.intervaloHabilitado(i));
        EXPECT_EQ(m.texto({M::Ratio, i}), "");
    }
}

TEST_F(Paginas, LosLimitesYUmbralesDebenCrecer)
{
    M m;
    // The second limit is typed while the first is empty. The message comes from the change
    // itself, before any attempt to leave the box.
    m.cambiar({M::Limite, 1}, QStringLiteral("6"));
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QStringLiteral("Debe ingresar primero el límite para el primer tercio")});
    m_dialogos.limpiar();
    m.cambiar({M::Limite, 0}, QStringLiteral("60"));
    // Equal limits are refused: 60 after 60 would make an interval with no days. Next, 120 after
    // 60 is fine, and 100 after 120 is refused again.
    m.cambiar({M::Limite, 1}, QStringLiteral("60"));
    EXPECT_FALSE(m.salir({M::Limite, 1}));
    m.cambiar({M::Limite, 1}, QStringLiteral("120"));
    m.cambiar({M::Limite, 2}, QStringLiteral("100"));
    EXPECT_FALSE(m.salir({M::Limite, 2}));
    EXPECT_EQ(m_dialogos.textosMostrados(), (QStringList{QStringLiteral("El límite del segundo tercio debe ser mayor que el del primero"),
                                                         QStringLiteral("El límite del tercer tercio debe ser mayor que el del segundo")}));
    m_dialogos.limpiar();
    // The first three thresholds rise and pass. The fourth, 250, is below 300 and must be refused
    // when its box is left, which is why the expected result is i < 3.
    const QStringList umbrales{"100", "200", "300", "250"};
    for (int i = 0; i < 4; ++i) {
        m.cambiar({M::UmbralAlimento, i}, umbrales[i]);
        const bool aceptado = m.salir({M::UmbralAlimento, i});
        EXPECT_EQ(aceptado, i < 3) << i;
        // The feed is filled in before moving on, because a line's feed is what opens the
        // threshold of the next line.
        m.cambiar({M::Alimento, i}, QStringLiteral("Silo"));
    }
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QStringLiteral("El límite de producción de leche debe ser superior al anterior")});
    // Plain OK boxes under the program's own title.
    for (const Dialogos::Mensaje& caja : m_dialogos.mensajes()) {
        EXPECT_EQ(caja.botones, Dialogos::vbOKOnly);
        EXPECT_EQ(caja.icono, Dialogos::SinIcono);
        EXPECT_TRUE(caja.titulo.isEmpty()) << caja.titulo.toStdString();
    }
    EXPECT_FALSE(m.salir({M::Alimento, 4}));  // a feed cannot be left blank
    m.cambiar({M::UmbralSal, 0}, QStringLiteral("abc"));
    // A salt threshold has to be a number, just like the limits and the feed thresholds.
    EXPECT_FALSE(m.salir({M::UmbralSal, 0}));
    // Emptying line 2 clears and disables what follows it, not line 1.
    m.cambiar({M::UmbralAlimento, 1}, QString());
    EXPECT_EQ(m.texto({M::Alimento, 0}), "Silo");
    EXPECT_EQ(m.texto({M::Alimento, 1}), "");
    EXPECT_FALSE(m.habilitado({M::UmbralAlimento, 2}));
    EXPECT_FALSE(m.habilitado({M::Alimento, 3}));
}

TEST_F(Paginas, GuardarSuplementacionEscribeUnaSolaFilaSellada)
{
    M m;
    // Saving keeps the number a text begins with: "1.5abc" is stored as 1.5, and "abc", which has
    // none, as 0.
    m.cambiar({M::Ratio, 0}, QStringLiteral("1.5abc"));
    m.cambiar({M::Ratio, 1}, QStringLiteral("abc"));
    m.cambiar({M::UmbralAlimento, 0}, QStringLiteral("10"));
    m.cambiar({M::Alimento, 0}, QStringLiteral(" Heno "));
    m.guardar(*con());
    // The second save must replace the first. If it added a row instead, the count below would be
    // 2.
    m.guardar(*con());
    ASSERT_EQ(contar(QStringLiteral("ParamSup")), 1);
    // IFNULL is needed because joining with a NULL makes the whole SQL text NULL. It also shows
    // that a feed left empty is stored as NULL and not as an empty text, while " Heno " keeps its
    // blanks.
    EXPECT_EQ(escalar(QStringLiteral("SELECT LtsXKg1 || '|' || LtsXKg2 || '|' || LtsAlim1 || '|' || Alim1 || '|' || IFNULL(Alim2, 'NULL') "
                                     "FROM ParamSup")).toString(),
              "1.5|0.0|10.0| Heno |NULL");
    EXPECT_EQ(contar(QStringLiteral("ParamSup"), QStringLiteral("GuidSuplementacionParametros IS NOT NULL AND Creado IS NOT NULL "
                                                               "AND Modificado IS NOT NULL")), 1);
    M cargado;
    cargado.cargar(*con());
    // The ratio stored as 0 comes back as an empty box, so a zero and a ratio never typed look the
    // same after loading.
    EXPECT_EQ(cargado.texto({M::Ratio, 1}), "");
    EXPECT_EQ(cargado.texto({M::Alimento, 0}), " Heno ");
    // The first line has its feed, so the second line's threshold is open straight after loading,
    // without an edit.
    EXPECT_TRUE(cargado.habilitado({M::UmbralAlimento, 1}));
}

// Blank is spaces alone: a tab or a no-break space is a text like any other,
// a feed of its own and no number for a limit.
TEST_F(Paginas, UnCampoEnBlancoEsSoloDeEspacios)
{
    // The two flags are opposites in every case: spaces alone cannot be left as a feed but may be
    // left as an empty limit, while a tab is a valid feed and an invalid limit.
    const struct {
        const char* texto;
        bool alimento;  // the feed may be left
        bool limite;    // the first limit may be left
    } casos[] = {
        {"  ", false, true},
        {"\t", true, false},
        {"\u00A0", true, false},
        {"\n", true, false},
    };
    for (const auto& caso : casos) {
        const QString t = QString::fromUtf8(caso.texto);
        // The texts are invisible in a failure message, so the trace gives the code point of the
        // first character, for example U+0009 for the tab.
        SCOPED_TRACE(QStringLiteral("U+%1").arg(t.at(0).unicode(), 4, 16, QLatin1Char('0')).toStdString());
        M m;
        m.cambiar({M::Alimento, 0}, t);
        EXPECT_EQ(m.salir({M::Alimento, 0}), caso.alimento);
        m.cambiar({M::Limite, 0}, t);
        EXPECT_EQ(m.salir({M::Limite, 0}), caso.limite);
        // A stored feed shows as stored unless it is blank, and opens the next line.
        ejecutar(QStringLiteral("DELETE FROM ParamSup"));
        // The feed is written with raw SQL so that the load meets the exact text, blanks alone
        // included, without the model's save in between.
        ejecutar(QStringLiteral("INSERT INTO ParamSup (LtsAlim1, Alim1) VALUES (10, ?)"), {t});
        M cargado;
        cargado.cargar(*con());
        EXPECT_EQ(cargado.texto({M::Alimento, 0}), caso.alimento ? t : QString());
        // A feed of spaces counts as none when loading too: its box is empty and the next line
        // stays closed.
        EXPECT_EQ(cargado.habilitado({M::UmbralAlimento, 1}), caso.alimento);
    }
}

// ---- Ports, e-mails, accounting --------------------------------------------------------------

TEST_F(Paginas, UnaFincaSinFilasDePuertosRecibeSusValoresPorDefecto)
{
    for (const char* n : {"PuertoSensor", "PuertoBascula", "TiempoEsperaSensor", "VelocidadSensor", "VelocidadBascula"})
        sinAjuste(QString::fromLatin1(n));
    const auto e = ParametrosDispositivos::Cargar();
    EXPECT_EQ(e.puertoSensor, 0);
    EXPECT_EQ(e.tiempoEspera, "2");
    // The speed is a position in the page's list and not the speed itself: position 3 goes with
    // the stored "9600".
    EXPECT_EQ(e.velocidadSensor, 3);
    QStringList guardados;
    for (const char* n : {"PuertoSensor", "PuertoBascula", "TiempoEsperaSensor", "VelocidadSensor", "VelocidadBascula"})
        guardados << ajuste(QString::fromLatin1(n)).toString();
    // The load has written the defaults. A port with no default is stored as an empty text, which
    // is read as port 0, while the wait time and the speeds get real values.
    EXPECT_EQ(guardados, (QStringList{"", "", "2", "9600", "9600"}));

    // The tab shows a speed of its list: one not above 0 is 9600, stored so.
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '-9600' WHERE Nombre = 'VelocidadSensor'"));
    // This load corrects the table as well as the state it returns: "-9600" shows as position 3
    // and the row now holds "9600".
    EXPECT_EQ(ParametrosDispositivos::Cargar().velocidadSensor, 3);
    EXPECT_EQ(ajuste(QStringLiteral("VelocidadSensor")).toString(), "9600");
}

// A missing row the file refuses to add is no failure of the loader's own:
// it is thrown to the tab's trap, and the handler hears nothing from here.
TEST_F(Paginas, UnaFilaDePuertoQueNoSeAgregaTerminaLaCargaEnLaTrampaDeLaPestana)
{
    sinAjuste(QStringLiteral("PuertoSensor"));
    // Only inserts are refused, so the settings that already have a row can be read and the
    // failure comes from adding the missing one.
    ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON ParametrosVarios "
                            "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) {
        informes << modulo + u'.' + proc;
    });
    // Called without a place to put the error, the load throws. The empty report list below shows
    // that it did not also go through the handler, which would tell the user twice.
    EXPECT_THROW(ParametrosDispositivos::Cargar(), db::Error);
    ControlErrores::setObservador(nullptr);
    EXPECT_TRUE(informes.isEmpty()) << informes.join(u' ').toStdString();
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = 'PuertoSensor'")), 0);
}

TEST_F(Paginas, UnPuertoQueLaListaNoMuestraTerminaLaCargaConLoLeidoAntes)
{
    // This first load adds whatever rows are missing, so the updates that follow have a row to
    // change.
    ParametrosDispositivos::Cargar();
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '4' WHERE Nombre = 'PuertoSensor'"));
    // A wait time of 7 differs from the default of 2. Reading it back later shows that the stored
    // value was reached and not replaced by the default.
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '7' WHERE Nombre = 'TiempoEsperaSensor'"));
    // (stored scale port, error number); the reader's port was read first.
    const std::pair<const char*, long> casos[] = {{"250", 380}, {"-1", 380}, {"COM2", 13}};
    for (const auto& [valor, numero] : casos) {
        ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = ? WHERE Nombre = 'PuertoBascula'"), {QString::fromLatin1(valor)});
        std::optional<db::Error> fallo;
        // Given a place for the error, the load returns what it had read and does not throw. Port
        // 4 was read before the failure and is kept; the scale port stays at 0 and the wait time
        // empty because the load never reached it.
        const auto e = ParametrosDispositivos::Cargar(&fallo);
        ASSERT_TRUE(fallo.has_value()) << valor;
        EXPECT_EQ(fallo->number, numero) << valor;
        EXPECT_EQ(e.puertoSensor, 4) << valor;
        EXPECT_EQ(e.puertoBascula, 0) << valor;
        EXPECT_TRUE(e.tiempoEspera.isEmpty()) << valor;
        // The same stored value without that argument throws. Callers rely on both forms, so a
        // change has to keep the two apart.
        EXPECT_THROW(ParametrosDispositivos::Cargar(), db::Error) << valor;
    }
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '100' WHERE Nombre = 'PuertoBascula'"));
    std::optional<db::Error> fallo;
    const auto e = ParametrosDispositivos::Cargar(&fallo);
    EXPECT_FALSE(fallo.has_value());
    // 100 is still in the list, so the load finishes and also reads the wait time that comes after
    // the scale port.
    EXPECT_EQ(e.puertoBascula, 100);
    EXPECT_EQ(e.tiempoEspera, "7");
    // The load stops at the reader's port: the later settings missing are
    // not added yet.
    sinAjuste(QStringLiteral("PuertoBascula"));
    sinAjuste(QStringLiteral("TiempoEsperaSensor"));
    // The reader's port is read first. With COM2 in it the load stops before it gets to the two
    // rows just removed, so neither of them is added.
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = 'COM2' WHERE Nombre = 'PuertoSensor'"));
    std::optional<db::Error> paro;
    ParametrosDispositivos::Cargar(&paro);
    ASSERT_TRUE(paro.has_value());
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre IN ('PuertoBascula', 'TiempoEsperaSensor')")), 0);
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '4' WHERE Nombre = 'PuertoSensor'"));
    // With a readable port in place the load goes past that point and adds both missing rows, so
    // the count rises from 0 to 2.
    ParametrosDispositivos::Cargar(&paro);
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre IN ('PuertoBascula', 'TiempoEsperaSensor')")), 2);
}

TEST_F(Paginas, AplicarPuertosCompruebaAntesDeGuardarYSoloEntoncesInforma)
{
    ParametrosDispositivos::Estado e = ParametrosDispositivos::Cargar();
    e.puertoSensor = 3;
    e.puertoBascula = 3;
    // The new speed is valid on its own, but the ports clash. Reading 9600 afterwards shows that
    // the clash is found before anything is written.
    e.velocidadSensor = 8;
    EXPECT_FALSE(ParametrosDispositivos::Aplicar(e));
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QStringLiteral("No se puede configurar el mismo puerto para los dos sensores.")});
    EXPECT_EQ(ajuste(QStringLiteral("VelocidadSensor")).toString(), "9600");

    m_dialogos.limpiar();
    e.puertoSensor = 45;
    e.puertoBascula = 0;
    // A bad wait time does not stop the rest. It is reported and the stored "2" stays, while port
    // 45 and the speed at position 8, 115200, are saved and the call still succeeds.
    e.tiempoEspera = QStringLiteral("5 minutos");
    ASSERT_TRUE(ParametrosDispositivos::Aplicar(e));
    EXPECT_EQ(m_dialogos.textosMostrados(),
              (QStringList{QStringLiteral("El tiempo de espera del lector de microchip configurado no es válido."),
                           QStringLiteral("La configuración de puertos fue salvada correctamente.")}));
    EXPECT_EQ(ajuste(QStringLiteral("PuertoSensor")).toString(), "45");
    EXPECT_EQ(ajuste(QStringLiteral("TiempoEsperaSensor")).toString(), "2");
    EXPECT_EQ(ajuste(QStringLiteral("VelocidadSensor")).toString(), "115200");
    EXPECT_EQ(ParametrosDispositivos::Cargar().puertoSensor, 45);

    // Any number is a wait time: 0 or less never asks, a fraction is read
    // by the readers as their whole minutes.
    for (const char* valido : {"0", "-1", "1.5", "1,5"}) {
        m_dialogos.limpiar();
        e.tiempoEspera = QString::fromLatin1(valido);
        ASSERT_TRUE(ParametrosDispositivos::Aplicar(e)) << valido;
        EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QStringLiteral("La configuración de puertos fue salvada correctamente.")})
            << valido;
        EXPECT_EQ(ajuste(QStringLiteral("TiempoEsperaSensor")).toString(), QString::fromLatin1(valido));
    }
    // The loop ended with "1,5" stored, and the reader gives 2. The fraction is rounded here;
    // cutting it off would give 1.
    EXPECT_EQ(CParametrosVarios::TiempoEsperaSensor(*con()), 2);

    // A wait time it takes is stored as typed, blanks and all.
    e.tiempoEspera = QStringLiteral(" 5 ");
    ASSERT_TRUE(ParametrosDispositivos::Aplicar(e));
    EXPECT_EQ(ajuste(QStringLiteral("TiempoEsperaSensor")).toString(), " 5 ");
    EXPECT_EQ(ParametrosDispositivos::Cargar().tiempoEspera, " 5 ");
}

TEST_F(Paginas, CorreosYPeriodoDeCostoPromedio)
{
    sinAjuste(QStringLiteral("CorreoPrincipalIlvo"));
    sinAjuste(QStringLiteral("PeriodoCostoPromedio"));
    CParametrosVarios::LiberarInstancia();
    EXPECT_EQ(ParametrosOtros::CargarOtros()[0], "");
    // Reading the missing address gave an empty text and also added its row, so the store that
    // follows has one to update.
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = 'CorreoPrincipalIlvo'")), 1);
    // The apostrophe has to survive both the store and the load.
    ASSERT_TRUE(ParametrosOtros::GrabarOtros(QStringLiteral("o'brien@ilvo.es"), QString()));
    EXPECT_EQ(ParametrosOtros::CargarOtros()[0], "o'brien@ilvo.es");
    // A missing row the file refuses to add goes to the tab's trap, not
    // told here.
    sinAjuste(QStringLiteral("CorreoSecundarioIlvo"));
    ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON ParametrosVarios BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString&) { informes << proc; });
    EXPECT_THROW(ParametrosOtros::CargarOtros(), db::Error);
    ControlErrores::setObservador(nullptr);
    EXPECT_TRUE(informes.isEmpty()) << informes.join(u' ').toStdString();
    // The trigger has to go before the accounting part, because the cost period's row was deleted
    // at the start and must now be added.
    ejecutar(QStringLiteral("DROP TRIGGER rechazo"));

    // With no row the period is 6 and that default is stored, as the read after the refusals
    // shows.
    EXPECT_EQ(ParametrosOtros::AlistarKardex(), "6");
    // The period must be a whole number above 0: zero, a negative, a fraction and a word are
    // refused, and the stored 6 stays.
    for (const char* malo : {"0", "-1", "2.5", "seis"})
        EXPECT_FALSE(ParametrosOtros::GuardarContabilidad(QString::fromLatin1(malo))) << malo;
    EXPECT_EQ(ajuste(QStringLiteral("PeriodoCostoPromedio")).toString(), "6");
    ASSERT_TRUE(ParametrosOtros::GuardarContabilidad(QStringLiteral("12")));
    EXPECT_EQ(ajuste(QStringLiteral("PeriodoCostoPromedio")).toString(), "12");
    // An empty period is accepted and means going back to the default, so the next read gives 6
    // and not 12.
    ASSERT_TRUE(ParametrosOtros::GuardarContabilidad(QString()));
    EXPECT_EQ(ParametrosOtros::AlistarKardex(), "6");
}

// ---- Economy tree, stochastic and automatic analysis -------------------------------------

TEST(ClavesEconomia, SeConstruyenYSeLeen)
{
    EXPECT_EQ(ArbolEconomia::ClaveActividad(3), "A3");
    EXPECT_EQ(ArbolEconomia::ClaveTipo(3, 2), "A3T2");
    EXPECT_EQ(ArbolEconomia::ClaveConcepto(3, 2, 15), "A3T2D15");
    EXPECT_EQ(ArbolEconomia::ClaveRubro(3, 2, 15, QStringLiteral("Hembras Adultas descarte")), "A3T2D15IHembras Adultas descarte");
    const auto k = ArbolEconomia::Leer(QStringLiteral("A3T2D15IDATOS IT"));
    ASSERT_TRUE(k);
    EXPECT_EQ(k->nivel, ArbolEconomia::Nivel::Rubro);
    EXPECT_EQ(k->actividad, 3);
    EXPECT_EQ(k->tipo, 2);
    EXPECT_EQ(k->concepto, 15);
    EXPECT_EQ(k->rubro, "DATOS IT");
    EXPECT_EQ(ArbolEconomia::Leer(QStringLiteral("A12"))->nivel, ArbolEconomia::Nivel::Actividad);
    EXPECT_FALSE(ArbolEconomia::Leer(QStringLiteral("AxT2")));
    EXPECT_FALSE(ArbolEconomia::Leer(QStringLiteral("k00012")));
    EXPECT_EQ(ArbolEconomia::Leer(QStringLiteral("A12T3D45IInsumos A T D I"))->rubro, "Insumos A T D I");
    // Each of these breaks the form at a different place: nothing at all, a type with no activity
    // before it, an activity or a type without its number, and an unknown letter after a complete
    // part.
    for (const char* malo : {"", "T3", "A", "A7T", "A1X2"})
        EXPECT_FALSE(ArbolEconomia::Leer(QString::fromLatin1(malo))) << malo;
    using Menu = ArbolEconomia::Menu;
    // The menu follows from the level of the key. For an activity the second argument says whether
    // it is disabled, so A3 offers to enable it with true and to disable it with false. A type has
    // no menu.
    EXPECT_EQ(ArbolEconomia::MenuPara({}, false), Menu::NuevaActividad);
    EXPECT_EQ(ArbolEconomia::MenuPara(QStringLiteral("A3"), true), Menu::HabilitarActividad);
    EXPECT_EQ(ArbolEconomia::MenuPara(QStringLiteral("A3"), false), Menu::DeshabilitarActividad);
    EXPECT_EQ(ArbolEconomia::MenuPara(QStringLiteral("A3T2"), false), Menu::Ninguno);
    EXPECT_EQ(ArbolEconomia::MenuPara(QStringLiteral("A3T2D15"), false), Menu::AgregarRubro);
    EXPECT_EQ(ArbolEconomia::MenuPara(QStringLiteral("A3T2D15IAT"), false), Menu::EliminarRubro);
}

TEST_F(Paginas, ElArbolPoneCadaRubroSoloBajoSuActividadTipoYConcepto)
{
    // Activity 1 has no value in Activo and activity 3 has 0. Only the second is checked further
    // down, where it has to come out as disabled.
    ejecutar(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion, Activo) VALUES (1, 'Leche', NULL), (3, 'Carne', 0)"));
    // Two concepts of the test's own in place of the template's.
    ejecutar(QStringLiteral("DELETE FROM ListaConceptos"));
    ejecutar(QStringLiteral("INSERT INTO ListaConceptos (IDConcepto, IDTipo, Descripcion) VALUES (15, 2, 'Animales'), (16, 1, 'Ventas')"));
    // Only the first item has a place in the tree, and its duplicate must not give a second node.
    // 'Fuera' names type 1 with concept 15, which belongs to type 2, and the last item names
    // activity 9, which does not exist.
    ejecutar(QStringLiteral("INSERT INTO ListaRubros (IDActividad, IDTipo, IDConcepto, Descripcion) VALUES "
                            "(3, 2, 15, 'Hembras Adultas descarte'), (3, 2, 15, 'Hembras Adultas descarte'), (3, 1, 15, 'Fuera'), "
                            "(9, 2, 15, 'Sin actividad')"));
    QStringList claves;
    bool gris = false;
    for (const auto& n : ArbolEconomia::Construir(*con())) {
        claves << n.clave;
        if (n.clave == QLatin1String("A3"))
            gris = n.desactivada;
    }
    // Each node comes after its parent and before the next branch, so the list can be added to a
    // tree in this order. Activity 1 has no items and still shows its types and concepts.
    EXPECT_EQ(claves, (QStringList{"A1", "A1T1", "A1T1D16", "A1T2", "A1T2D15", "A3", "A3T1", "A3T1D16", "A3T2", "A3T2D15",
                                   "A3T2D15IHembras Adultas descarte"}));
    EXPECT_TRUE(gris);
}

TEST_F(Paginas, DiecisieteParametrosEstocasticosOcupanNueveLineas)
{
    // The two-digit number keeps the names in the same order whether sorted as text or by number,
    // so the positions checked below do not depend on which is used.
    for (int i = 1; i <= 17; ++i)
        ejecutar(QStringLiteral("INSERT INTO ParamEstocastico (Nombre, Sigla, Valor) VALUES (?, ?, ?)"),
                 {QStringLiteral("Parámetro %1 con un nombre que pasa de treinta y ocho").arg(i, 2, 10, QLatin1Char('0')),
                  QStringLiteral("S%1").arg(i), i});
    const auto controles = ParametrosEstocasticos::Disposicion();
    ASSERT_EQ(controles.size(), 17);
    // Parameters go in pairs, at x 220 and 4735. Seventeen make eight full lines and a ninth with
    // a single one on the left. Eight steps of 310 lead from 470 to 2950.
    EXPECT_EQ(controles.first().y, 470);
    EXPECT_EQ(controles.last().y, 2950);
    EXPECT_EQ(controles.last().x, 220);
    EXPECT_EQ(controles[1].x, 4735);
    EXPECT_EQ(controles[1].y, 470);
    // Names are cut to 38 characters; the ones seeded here are longer on purpose.
    EXPECT_EQ(controles.first().nombre.size(), 38);

    // S1 is good and S2 is not. S1 keeps its 1, so the whole set is checked before the first
    // write.
    EXPECT_FALSE(ParametrosEstocasticos::Guardar({{QStringLiteral("S1"), QStringLiteral("7")}, {QStringLiteral("S2"), QStringLiteral("x")}}));
    EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParamEstocastico WHERE Sigla = 'S1'")).toDouble(), 1);
    // The message names the parameter and not its short code, so the user can find the box.
    EXPECT_TRUE(m_dialogos.textosMostrados().first().contains(QStringLiteral("Parámetro 02")));
    ASSERT_TRUE(ParametrosEstocasticos::Guardar({{QStringLiteral("S1"), QStringLiteral("7")}, {QStringLiteral("S2"), QStringLiteral("8,5")}}));
    EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParamEstocastico WHERE Sigla = 'S2'")).toDouble(), 8.5);
}

TEST_F(Paginas, UnParametroDeAnalisisAutomaticoSoloSeGuardaSiEsNumero)
{
    // Row 3 is set up again with known contents before the shared object is first asked for, so
    // the 300 below comes from this test and not from the template.
    ejecutar(QStringLiteral("DELETE FROM ParamAnalisisAutomatico WHERE IDParamAnalisisAutomatico = 3"));
    ejecutar(QStringLiteral("INSERT INTO ParamAnalisisAutomatico (IDParamAnalisisAutomatico, Nombre, Valor) VALUES "
                            "(3, 'Edad a Mercado (Días)', '300'), (9, 'Otro', '1')"));
    CParamAnalisisAutomatico& p = CParamAnalisisAutomatico::Instancia();
    EXPECT_EQ(p.EdadMercado(), "300");
    EXPECT_FALSE(p.GuardarParametro(CParamAnalisisAutomatico::kEdadMercado, QStringLiteral("abc")));
    // The refusal is left in Error() for the caller to show. The name in it is the row's own text.
    EXPECT_EQ(p.Error(), "El valor para el parámetro \"Edad a Mercado (Días)\" debe ser numérico");
    EXPECT_EQ(p.EdadMercado(), "300");
    ASSERT_TRUE(p.GuardarParametro(CParamAnalisisAutomatico::kEdadMercado, QStringLiteral("12.5")));
    EXPECT_EQ(p.EdadMercado(), "12.5");
    // Checks the row itself, because the getter above could be answering from memory.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParamAnalisisAutomatico WHERE IDParamAnalisisAutomatico = 3")).toDouble(), 12.5);
    // The number is stored as its text: a whole number without a point.
    ASSERT_TRUE(p.GuardarParametro(CParamAnalisisAutomatico::kEdadMercado, QStringLiteral("120")));
    EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParamAnalisisAutomatico WHERE IDParamAnalisisAutomatico = 3")).toString(),
              QStringLiteral("120"));
    EXPECT_EQ(p.EdadMercado(), "120");

    // A parameter whose row is gone stores nothing: told, never a success.
    ejecutar(QStringLiteral("DELETE FROM ParamAnalisisAutomatico WHERE IDParamAnalisisAutomatico = 3"));
    m_dialogos.limpiar();
    EXPECT_FALSE(p.GuardarParametro(CParamAnalisisAutomatico::kEdadMercado, QStringLiteral("14")));
    EXPECT_EQ(m_dialogos.mensajes().size(), 1u);
    // The failed store must not change the value in memory either: it stays at the last one really
    // stored, 120, even though its row is gone.
    EXPECT_EQ(p.EdadMercado(), "120");
}


// ---- Preventive plan ----------------------------------------------------------------------------

TEST_F(Paginas, UnTratamientoNuevoNoRepiteNombreYUnInsumoRenombraSuElemento)
{
    ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento) VALUES ('Vacuna')"));
    // The supply item is in lower case, has a trailing blank and carries an old timestamp. The
    // test depends on it being recognised as the same item as "Urea".
    ejecutar(QStringLiteral("INSERT INTO ListaElementos (Descripcion, Modificado) VALUES ('urea ', '2000-01-01 00:00:00')"));
    // Names are compared without regard to case, so 'vacuna' counts as 'Vacuna' and the result is
    // 0 instead of a new identifier.
    EXPECT_EQ(ParametrosPreventiva::NuevoTratamiento(true, QStringLiteral("vacuna")), 0);
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{QStringLiteral("Ese tratamiento ya está registrado")});
    const qint64 antesElementos = contar(QStringLiteral("ListaElementos"));
    // With true only the treatment is added, so the number of supply items does not move.
    EXPECT_GT(ParametrosPreventiva::NuevoTratamiento(true, QStringLiteral("Desparasitación")), 0);
    EXPECT_EQ(contar(QStringLiteral("ListaElementos")), antesElementos);
    // With false a supply item goes with the treatment. 'urea ' already matches, so it is renamed
    // and stamped and no second one is added.
    EXPECT_GT(ParametrosPreventiva::NuevoTratamiento(false, QStringLiteral("Urea")), 0);
    // COLLATE BINARY makes the comparison exact. Without it a column that ignores case could let
    // the old spelling pass as renamed.
    EXPECT_EQ(contar(QStringLiteral("ListaElementos"), QStringLiteral("Descripcion = 'Urea' COLLATE BINARY AND Modificado > '2000-01-01'")), 1);
    EXPECT_EQ(contar(QStringLiteral("ListaElementos")), antesElementos);
    // The three are Vacuna, Desparasitación and Urea. The refused 'vacuna' left nothing behind.
    EXPECT_EQ(ParametrosPreventiva::Tratamientos().size(), 3);
}

// A name whose check cannot be read goes to the handler under the command:
// retried, the check runs again; left, nothing is written.
TEST_F(Paginas, UnTratamientoCuyoNombreNoSeCompruebaVaAlManejador)
{
    const qint64 antes = contar(QStringLiteral("ListaPreventiva"));
    {
        m_dialogos.limpiar();
        // Leaving must not be taken as "no such name": if an unreadable check counted as no match,
        // the treatment would be added without knowing whether it repeats another.
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
        fincaprueba::LecturaRechazada rechazo(conexion(), QStringLiteral("ListaPreventiva"));
        EXPECT_EQ(ParametrosPreventiva::NuevoTratamiento(true, QStringLiteral("Vacuna")), 0);
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmParametros.cmdNuevoTratamiento_Click")});
    }
    EXPECT_EQ(contar(QStringLiteral("ListaPreventiva")), antes);
    {
        m_dialogos.limpiar();
        // The retry repeats the check and then goes on to the insert, so one command gives one
        // report and one new row.
        m_dialogos.encolarRespuesta(Dialogos::vbRetry);
        fincaprueba::LecturaRechazada rechazo(conexion(), QStringLiteral("ListaPreventiva"));
        EXPECT_GT(ParametrosPreventiva::NuevoTratamiento(true, QStringLiteral("Vacuna")), 0);
        EXPECT_EQ(rechazo.informados.size(), 1);
    }
    EXPECT_EQ(contar(QStringLiteral("ListaPreventiva")), antes + 1);
}

// A treatment the file refuses to write is told once, under the command,
// and neither the treatment nor its supply item is written.
TEST_F(Paginas, UnTratamientoQueNoSeEscribeSeInformaUnaVez)
{
    // Only the treatment's insert is refused; writing the supply item alone would work. The
    // unchanged item count below shows that no item is left without its treatment.
    ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON ListaPreventiva "
                            "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    const qint64 antes = contar(QStringLiteral("ListaElementos"));
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    QStringList informes;
    ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) {
        informes << modulo + u'.' + proc;
    });
    EXPECT_EQ(ParametrosPreventiva::NuevoTratamiento(false, QStringLiteral("Sal mineral")), 0);
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, QStringList{QStringLiteral("frmParametros.cmdNuevoTratamiento_Click")});
    EXPECT_EQ(contar(QStringLiteral("ListaElementos")), antes);
    EXPECT_EQ(contar(QStringLiteral("ListaPreventiva"), QStringLiteral("DescripcionTratamiento = 'Sal mineral'")), 0);
}

// A row needs only its grid's column: without it no grid would show it.
TEST_F(Paginas, UnaFilaDelPlanNecesitaLaColumnaDeSuRejilla)
{
    using P = ParametrosPreventiva;
    // The result is the column at fault, or -1 for a good row. Each plan looks at its own: by age
    // it is the sex in column 1, by date the date in column 2, by birth the days in column 5.
    const struct {
        P::Plan plan;
        QVariant sexo, fecha, tratamiento, dias;
        int columna;
    } casos[] = {
        {P::PorEdad, 1, QVariant(), QVariant(), QVariant(), -1},  // no treatment: still shown
        {P::PorEdad, QVariant(), QVariant(), 4, QVariant(), 1},
        {P::PorEdad, 0, QVariant(), 4, QVariant(), -1},
        {P::PorFecha, QVariant(), QStringLiteral("31/02/2024"), 4, QVariant(), 2},
        {P::PorFecha, QVariant(), QDate(2024, 5, 1), 4, QVariant(), -1},
        {P::PorParto, QVariant(), QVariant(), 4, 0, 5},
        {P::PorParto, QVariant(), QVariant(), 4, -15, -1},
    };
    // A sex of 0 is a real choice and differs from an empty one. For the days it is the reverse: 0
    // is refused, while -15, before the birth, is accepted.
    for (const auto& c : casos)
        EXPECT_EQ(P::ValidarFila(c.plan, c.sexo, c.fecha, c.tratamiento, c.dias), c.columna) << c.plan << " " << c.columna;
}

// ---- The grids' row owners ----------------------------------------------------------

// Each owner with a row it is handed: refused with its message and nothing
// written, or written; a changed row is checked as it will be stored.
TEST_F(Paginas, LosDuenosDeLasRejillasRevisanLaFilaComoQuedara)
{
    ejecutar(QStringLiteral("INSERT INTO ParamValor (Fecha, Edad, Valor, Sexo, PorKilo) VALUES ('2024-01-01', 6, 150, 0, 0)"));
    ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (4, 'Vacuna')"));
    ejecutar(QStringLiteral("INSERT INTO ParamPreventiva (Dias, IDTratamiento) VALUES (30, 4)"));
    // Clears the timestamp of the seeded row, so the final check can show that the owner set it.
    ejecutar(QStringLiteral("UPDATE ParamValor SET Modificado = NULL"));
    const qint64 valor = escalar(QStringLiteral("SELECT rowid FROM ParamValor")).toLongLong();
    const qint64 plan = escalar(QStringLiteral("SELECT rowid FROM ParamPreventiva")).toLongLong();
    using PV = ParametrosValorizacion;
    using PP = ParametrosPreventiva;
    // A case holds an owner, a row and the columns handed over. No row number means a new row;
    // with one, only the changed columns are given and the rest come from what is stored. The
    // shared base pointer lets both pages' owners go through the same loop.
    const struct {
        const char* caso;
        std::shared_ptr<PropietarioFilas> dueno;
        std::optional<qint64> fila;
        PropietarioFilas::Valores valores;
        const char* rechazo;  // nullptr: written
    } casos[] = {
        {"valor sin edad", std::make_shared<PV::Filas>(false, false), std::nullopt,
         {{"Fecha", QDate(2024, 2, 1)}, {"Valor", 10}}, "Edad no válida."},
        {"valor con fecha imposible", std::make_shared<PV::Filas>(false, false), std::nullopt,
         {{"Fecha", QStringLiteral("31/02/2024")}, {"Edad", 1}, {"Valor", 10}}, "Fecha no válida."},
        {"valor cambiado solo", std::make_shared<PV::Filas>(false, false), valor, {{"Valor", 175}}, nullptr},
        {"valor borrado de una fila guardada", std::make_shared<PV::Filas>(false, false), valor, {{"Valor", QVariant()}},
         "Cantidad no válida."},
        {"plan por parto en cero", std::make_shared<PP::Filas>(PP::PorParto), plan, {{"Dias", 0}},
         "Escriba los días desde el parto, distintos de cero."},
        {"plan por edad sin sexo", std::make_shared<PP::Filas>(PP::PorEdad), std::nullopt, {{"Edad", 6}, {"IDTratamiento", 4}},
         "Escoja el sexo de los animales: Macho, Hembra o Ambos."},
        // Its grid still shows it: stored as the grid left it.
        {"plan por fecha sin tratamiento", std::make_shared<PP::Filas>(PP::PorFecha), std::nullopt,
         {{"Fecha", QDate(2024, 5, 2)}}, nullptr},
        {"plan por fecha", std::make_shared<PP::Filas>(PP::PorFecha), std::nullopt,
         {{"Fecha", QDate(2024, 5, 1)}, {"IDTratamiento", 4}}, nullptr},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // Deletion records are counted together with the rows. An owner that wrote or deleted
        // something before refusing would change the sum.
        const qint64 antes = contar(k.dueno->Tabla()) + contar(QStringLiteral("RegistroEliminado"));
        if (!k.rechazo) {
            EXPECT_NO_THROW(k.dueno->Guardar(*con(), k.fila, k.valores));
            continue;
        }
        try {
            k.dueno->Guardar(*con(), k.fila, k.valores);
            ADD_FAILURE() << "written";
        } catch (const db::Error& e) {
            // The number marks a refusal by the owner itself, as opposed to an error from the
            // database, and the description is the text meant for the user.
            EXPECT_EQ(e.number, db::err::kOwnerRefused);
            EXPECT_EQ(e.description, QString::fromUtf8(k.rechazo));
        }
        EXPECT_EQ(contar(k.dueno->Tabla()) + contar(QStringLiteral("RegistroEliminado")), antes);
    }
    // Only the value was handed over, 175. The age of 6 is still there and the timestamp is set,
    // so a partial change keeps the other columns.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Valor || '|' || Edad || '|' || (Modificado IS NOT NULL) FROM ParamValor")).toString(),
              "175|6|1");
    // The two accepted plans by date are the only rows with a date, since the seeded plan has only
    // days. Both must have received their GUID and creation time, the one without a treatment
    // included.
    EXPECT_EQ(contar(QStringLiteral("ParamPreventiva"), QStringLiteral("Fecha IS NOT NULL AND GuidPreventivaParametros IS NOT NULL "
                                                                       "AND Creado IS NOT NULL")),
              2);
}

TEST_F(Paginas, ElDuenoDeLaValorizacionFijaSexoYMetodoYElDeRazasGuardaLasUsadas)
{
    // The page's table, whatever the row says.
    ParametrosValorizacion::Filas(true, true).Guardar(*con(), std::nullopt,
                                                      {{"Fecha", QDate(2024, 2, 1)}, {"Edad", 3}, {"Valor", 9}, {"Sexo", 0}});
    // The row asked for sex 0, and -1 was stored. The owner was built for one table and its own
    // sex and method win, so a row cannot end up in a table the page is not showing.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Sexo || '|' || PorKilo FROM ParamValor")).toString(), "-1|-1");
    // Anno is not synchronised: its owner stamps it all the same.
    ParametrosRegistro::FilasAnno().Guardar(*con(), std::nullopt, {{"Anno", QStringLiteral("2024")}, {"Letra", QStringLiteral("A")}});
    EXPECT_EQ(contar(QStringLiteral("Anno"), QStringLiteral("Letra = 'A' AND Modificado IS NOT NULL")), 1);

    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (11, 'Lacaune'), (12, 'Assaf'), (13, 'Churra')"));
    // Sets up one reason per breed: 11 is used by an animal, 12 gets a registration prefix on the
    // next line, and 13 has neither and can be deleted.
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (1, 11, 1, 1)"));
    ParametrosRegistro::FilasPrefijo()->Guardar(*con(), std::nullopt, {{"IDRaza", 12}, {"Prefijo", QStringLiteral("ES-AS")}});
    ParametrosRegistro::FilasRazas razas;
    for (const auto& [raza, motivo] : {std::pair{11, "No se puede borrar la raza: hay animales de esa raza."},
                                       {12, "No se puede borrar la raza: tiene un prefijo de registro."}}) {
        try {
            razas.Eliminar(*con(), raza);
            ADD_FAILURE() << raza;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.description, QString::fromUtf8(motivo));
        }
    }
    // Read before the deletion, because the deletion record can only be looked up by the GUID of a
    // row that will no longer be there.
    const QString guid = escalar(QStringLiteral("SELECT GuidListaRaza FROM Razas WHERE IDRaza = 13")).toString();
    razas.Eliminar(*con(), 13);
    // Of the three breeds the two refused ones remain.
    EXPECT_EQ(contar(QStringLiteral("Razas"), QStringLiteral("IDRaza IN (11, 12, 13)")), 2);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {guid}), 1);
}

TEST_F(Paginas, ElInterruptorDeKardexSoloSeGuardaAlPulsarlo)
{
    sinAjuste(QStringLiteral("GrabarMovimientosKardex"));
    // Reading this switch does not create its row, unlike the productivity and port pages, which
    // store a default on loading.
    EXPECT_FALSE(ParametrosPreventiva::GrabarMovimientosKardex());
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = 'GrabarMovimientosKardex'")), 0);
    ASSERT_TRUE(ParametrosPreventiva::GuardarGrabarMovimientosKardex(true));
    EXPECT_EQ(ajuste(QStringLiteral("GrabarMovimientosKardex")).toString(), "SI");
    EXPECT_TRUE(ParametrosPreventiva::GrabarMovimientosKardex());
}


// ---- Report headers and synchronisation reset -----------------------------------------------------

// A header or prefix setting the file refuses is told under the window's
// own store procedure (the salvage values under the settings store's), and
// nothing of it changes.
TEST_F(Paginas, UnAjusteDeLaVentanaQueNoSeGuardaSeInformaBajoSuProcedimiento)
{
    // Each setting is reported under its own routine, and the last one under the settings store.
    // The lambdas put off the call until the triggers exist and the reply is queued.
    const struct {
        const char* nombre;
        std::function<bool()> guardar;
        const char* donde;
    } casos[] = {
        {"TextoTitulo", [] { return ParametrosTitulos::GuardarTitulo(QStringLiteral("Granja Sur")); },
         "frmParametros.txtTitulo_LostFocus"},
        {"Imagen", [] { return ParametrosTitulos::GuardarImagen(QStringLiteral("/tmp/logo.png")); },
         "frmParametros.txtLogo_Change"},
        {"verEncabezados", [] { return ParametrosTitulos::GuardarEncabezados(true, false); },
         "frmParametros.encabInformes"},
        {"ponerPrefijos", [] { return ParametrosRegistro::GuardarPonerPrefijos(true); },
         "frmParametros.prefijosIdentificacion"},
        // The salvage values stored on closing are the settings store's.
        {"EdadDeSalvamento", [] { return ParametrosValorizacion::GuardarSalvamento(QStringLiteral("12"), QStringLiteral("100")); },
         "CParametrosVarios.GuardarParametro"},
    };
    ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON ParametrosVarios "
                            "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    // Both kinds of write are blocked because some of these settings replace their row and others
    // may update it. The test should not depend on which way each one goes.
    ejecutar(QStringLiteral("CREATE TRIGGER rechazoCambio BEFORE UPDATE ON ParametrosVarios "
                            "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const qint64 antes = contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = ?"), {QString::fromLatin1(c.nombre)});
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
        QStringList informes;
        ControlErrores::setObservador([&](long, const QString& proc, const QString& modulo) {
            informes << modulo + u'.' + proc;
        });
        EXPECT_FALSE(c.guardar());
        ControlErrores::setObservador(nullptr);
        EXPECT_EQ(informes, QStringList{QString::fromLatin1(c.donde)});
        // Matters most for a setting that is stored by deleting the old row and adding a new one:
        // if the insert is refused, the deletion must not stand on its own.
        EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = ?"), {QString::fromLatin1(c.nombre)}), antes);
    }
}

TEST_F(Paginas, EncabezadosTituloEImagenSeGuardanEnSuSitio)
{
    // The two switches are kept in one number: the title adds 1 and the picture adds 2, so both
    // together give 3.
    const struct {
        bool titulo, imagen;
        const char* valor;
    } casos[] = {{false, false, "0"}, {true, false, "1"}, {false, true, "2"}, {true, true, "3"}};
    // Each store replaces the row: the old one's tombstone, then a new row.
    const qint64 habia = contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = 'verEncabezados'"));
    const qint64 lapidas = contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'ParametrosVarios'"));
    for (const auto& c : casos) {
        ASSERT_TRUE(ParametrosTitulos::GuardarEncabezados(c.titulo, c.imagen));
        EXPECT_EQ(ajuste(QStringLiteral("verEncabezados")).toString(), c.valor);
    }
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = 'verEncabezados'")), 1);
    // Four stores follow one another. The first leaves a record for each row there was before, and
    // each of the other three one for the row stored just before it, hence habia + 3.
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'ParametrosVarios'")) - lapidas,
              habia + 3);
    EXPECT_FALSE(ParametrosTitulos::Cargar().titulo.isValid());
    // An empty title is refused, and the title still reads as never set; it does not become an
    // empty text.
    EXPECT_FALSE(ParametrosTitulos::GuardarTitulo(QString()));
    EXPECT_FALSE(ParametrosTitulos::Cargar().titulo.isValid());
    // Blanks are a title: stored as typed.
    ASSERT_TRUE(ParametrosTitulos::GuardarTitulo(QStringLiteral("  ")));
    EXPECT_EQ(ParametrosTitulos::Cargar().titulo.toString(), "  ");
    ASSERT_TRUE(ParametrosTitulos::GuardarTitulo(QStringLiteral("Granja O'Higgins")));
    EXPECT_EQ(ParametrosTitulos::Cargar().titulo.toString(), "Granja O'Higgins");
    // Taken before the title is replaced. The next store gives the row a new GUID, and this old
    // one has to turn up among the deletion records.
    const QString guid = escalar(QStringLiteral("SELECT GuidFincaParametro FROM ParametrosVarios WHERE Nombre = 'TextoTitulo'")).toString();
    ASSERT_TRUE(ParametrosTitulos::GuardarTitulo(QStringLiteral("Granja Sur")));
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {guid}), 1);
    EXPECT_EQ(contar(QStringLiteral("ParametrosVarios"), QStringLiteral("Nombre = 'TextoTitulo'")), 1);
}

TEST_F(Paginas, ElLogoSeCopiaSinPisarOtraImagenDelMismoNombre)
{
    const QString origen = QDir(testenv::newTempDir()).filePath(QStringLiteral("logo.jpg"));
    QFile f(origen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("imagen nueva");
    f.close();
    const QDir imagenes(QDir(AppPaths::programFolder()).filePath(QStringLiteral("imagenes")));
    QDir().mkpath(imagenes.path());
    // A different picture already has the name logo.jpg in the program's folder. Overwriting it
    // would change the logo of anyone still using that file.
    QFile viejo(imagenes.filePath(QStringLiteral("logo.jpg")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("imagen de antes");
    viejo.close();

    // The name is taken by other contents, so the copy gets the next free one, "logo (2).jpg".
    const QString copia = ParametrosTitulos::CopiarLogo(origen);
    EXPECT_EQ(copia, imagenes.filePath(QStringLiteral("logo (2).jpg")));
    QFile leido(imagenes.filePath(QStringLiteral("logo.jpg")));
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    EXPECT_EQ(leido.readAll(), "imagen de antes");
    // The same picture again is not copied a third time.
    EXPECT_EQ(ParametrosTitulos::CopiarLogo(origen), copia);
    // The work file with the .copiando ending must not stay beside the finished copy.
    EXPECT_FALSE(QFile::exists(copia + QStringLiteral(".copiando")));
    ASSERT_TRUE(ParametrosTitulos::GuardarImagen(copia));
    EXPECT_EQ(ParametrosTitulos::RutaImagen(ParametrosTitulos::Cargar().imagen.toString()), copia);
    // The folder belongs to the program and not to this test, so both pictures are removed to keep
    // them from changing the names another test would get.
    QFile::remove(imagenes.filePath(QStringLiteral("logo.jpg")));
    QFile::remove(copia);

    // Without the program's "imagenes" folder the copy goes to the handler
    // under cmdLogo_Click and nothing is copied.
    const QString aparte = imagenes.path() + QStringLiteral("-aparte");
    // The folder is moved aside instead of deleted, which keeps whatever else it holds. It has to
    // be renamed back at the end.
    ASSERT_TRUE(QDir().rename(imagenes.path(), aparte));
    m_dialogos.limpiar();
    m_dialogos.encolarRespuesta(int(Dialogos::vbAbort));
    EXPECT_TRUE(ParametrosTitulos::CopiarLogo(origen).isEmpty());
    EXPECT_EQ(m_dialogos.mensajes().size(), 1u);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toString(),
              "cmdLogo_Click");
    // A failed copy must not create the folder as a side effect. If it did, the rename back below
    // would also fail.
    EXPECT_FALSE(imagenes.exists());
    ASSERT_TRUE(QDir().rename(aparte, imagenes.path()));
}

TEST_F(Paginas, ReiniciarLaSincronizacionPreguntaAntes)
{
    ejecutar(QStringLiteral("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio) VALUES ('Animales', '2024-02-01 10:00:00'), "
                            "('Partos', '2024-02-01 10:00:00')"));
    // Gives the second command something to delete. The change of date must leave it alone, as the
    // count after the first refusal of that command shows.
    ejecutar(QStringLiteral("INSERT INTO RegistroEliminado (NombreTabla, GuidRegistro) VALUES ('Partos', '{X}')"));
    // Each question takes one queued reply, so the reply goes in just before its call. No must
    // return false and leave both dates as they were.
    m_dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(ParametrosTitulos::SincronizarDesde(QDate(2023, 6, 1)));
    EXPECT_EQ(m_dialogos.textosMostrados().last(), QStringLiteral("¿Está seguro que desea sincronizar desde el 01/06/2023?"));
    EXPECT_EQ(contar(QStringLiteral("DatosCentralizacion"), QStringLiteral("FechaUltimoEnvio LIKE '2024-02-01%'")), 2);
    m_dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(ParametrosTitulos::SincronizarDesde(QDate(2023, 6, 1)));
    // All the tables in the list move to the new date, not only the first one.
    EXPECT_EQ(contar(QStringLiteral("DatosCentralizacion"), QStringLiteral("FechaUltimoEnvio LIKE '2023-06-01%'")), 2);
    // Only the beginning is compared. The question writes the day first and this notice writes the
    // year first and adds the time, so the two texts cannot share one format.
    EXPECT_TRUE(m_dialogos.textosMostrados().last().startsWith(QStringLiteral("El sistema sincronizará datos a partir de 2023/06/01 00:00:00.")));
    m_dialogos.encolarRespuesta(Dialogos::vbNo);
    EXPECT_FALSE(ParametrosTitulos::BorrarDatosCentralizacion());
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), 1);
    m_dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(ParametrosTitulos::BorrarDatosCentralizacion());
    // Both tables have to be empty. Adding the two counts is enough, because neither can be
    // negative.
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")) + contar(QStringLiteral("DatosCentralizacion")), 0);
    EXPECT_EQ(m_dialogos.textosMostrados().last(), "Proceso finalizado");
}

}  // namespace
