/*
 * Runs the animal record, its category and its valuation parameters against a farm database,
 * checking both what the objects answer and what rows they leave behind. A typical test puts rows
 * in with plain SQL, loads an animal through a look-up, changes it with setters, saves it with
 * GrabarAnimal and reads the tables back. Failures are provoked with triggers, renamed tables or
 * refused reads; the answers to the error boxes must be queued beforehand, in the order the boxes
 * will come, and RegistroErrores then tells which procedure and step failed. The new-animal flag,
 * the pending breed composition and the error observer are global, so the tests that use them set
 * and clear them.
 */
#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"

#include "records/CAnimal.h"
#include "animals/CCategoria.h"
#include "animals/cValor.h"
#include "core/ControlErrores.h"
#include "core/ProgramSettings.h"
#include "core/Reloj.h"
#include "core/basSincronizador.h"

#include <QLocale>

#include <functional>

using fincaprueba::FincaAnimales;

namespace {
// Has to be the day the program's clock gives, since a new animal's entry date is expected to read
// 01/03/2024. The year is a leap year: 365 days back from here is 2 March 2023, not 1 March, which
// matters to the age and valuation cases.
const QDate kHoy(2024, 3, 1);
}

// ----- creation, properties, coded attributes -------------------------------------------

TEST_F(FincaAnimales, UnAnimalNuevoTieneSusValoresDeCreacion)
{
    // Lowered first, so that the next check proves the constructor raised the flag and did not
    // merely find it raised.
    basAnimales::AnimalNuevo = false;
    CAnimal a;
    EXPECT_TRUE(basAnimales::AnimalNuevo);
    EXPECT_EQ(a.IDAnimal(), -1);
    EXPECT_TRUE(a.EsNuevoAnimal());
    EXPECT_TRUE(a.Presente());
    EXPECT_EQ(a.SexoNombre(), "Macho");
    EXPECT_EQ(a.idTipoNacimiento(), 0);
    for (int k = 1; k <= 4; ++k) {
        // Breed slots are numbered from 1 to 4. An empty slot has -1 as breed and percentage but 0
        // as numerator and denominator, so code that tests for "no breed" must look at the id and
        // not at the fraction.
        EXPECT_EQ(a.IDRaza(k), -1);
        EXPECT_EQ(a.PorcentajeRaza(k), -1);
        EXPECT_EQ(a.Num(k), 0);
        EXPECT_EQ(a.Den(k), 0);
    }
    EXPECT_EQ(a.sFechaIngresoGranja(), "01/03/2024");
    EXPECT_EQ(a.FechaEntrada(), kHoy);
    // Unset dates do not behave alike. Weaning gives 30/12/1899, the zero of Automation dates,
    // birth raises a database error, and the temporary exit date is a null QDate. A caller has to
    // know which of the three it is reading.
    EXPECT_EQ(a.FechaDestete(), QDate(1899, 12, 30));
    EXPECT_THROW(a.FechaNacimiento(), db::Error);
    EXPECT_TRUE(a.FechaSalidaTemp().isNull());
    EXPECT_TRUE(a.MensajeError().isEmpty());

    // A percentage is stored as a fraction over 100, so 37.5 becomes 37.5 / 100. The slot's breed
    // is not touched and has to be set separately.
    a.setPorcentajeRaza(2, 37.5);
    EXPECT_EQ(a.Num(2), 37.5);
    EXPECT_EQ(a.Den(2), 100);
    EXPECT_EQ(a.IDRaza(2), -1);

    // Day first, whatever the machine's locale says.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // 5 March tells the two orders apart: under the United States locale a locale-dependent text
    // would start with the month. The default locale belongs to the whole process, so it is put
    // back once the date has been checked.
    a.setFechaNacimiento(QDate(2015, 3, 5));
    EXPECT_EQ(a.sFechaNacimiento(), "05/03/2015");
    EXPECT_EQ(a.FechaNacimiento(), QDate(2015, 3, 5));
    QLocale::setDefault(QLocale::c());

    // Three words count as present whatever their case, and the match covers the whole text: a
    // trailing space is enough to make it false, and so is an empty text.
    const std::pair<const char*, bool> presentes[] = {{"p", true}, {"Present", true}, {"presente", true},
                                                      {"Presente ", false}, {"Sí", false}, {"", false}};
    for (const auto& [texto, esperado] : presentes) {
        a.setPresenteTexto(QString::fromUtf8(texto));
        EXPECT_EQ(a.Presente(), esperado) << texto;
    }
}

TEST_F(FincaAnimales, AtributosCodificadosEnAmbosSentidos)
{
    // The template ships the conception types MN, IA, TE, FIV and ND (1 to 5).
    ejecutar(QStringLiteral("UPDATE TipoServicio SET Descripcion = 'EMPADRE MÚLTIPLE' WHERE IDTipoServicio = 5"));
    // The stored wording differs from the "Transferencia embriones" given to the setter later on,
    // so reaching id 3 proves that the setter translates the term and does not just compare it
    // with the table.
    ejecutar(QStringLiteral("UPDATE TipoServicio SET Descripcion = 'TRANSPLANTE DE EMBRIONES' WHERE IDTipoServicio = 3"));
    ejecutar(QStringLiteral("INSERT OR REPLACE INTO TipoNacimiento (IDTipoNacimiento, Descripcion) VALUES (4, 'Gemelar distinto sexo')"));
    ejecutar(QStringLiteral("INSERT INTO PosicionTatuaje (idPosicion, Posicion) VALUES (7, 'Oreja izquierda')"));
    ejecutar(QStringLiteral("INSERT OR REPLACE INTO TipoParto (IDTipoParto, Descripcion) VALUES (2, 'Distócico')"));
    ejecutar(QStringLiteral("INSERT OR REPLACE INTO ListaMotivosEntrada (IDMotivoEntrada, NombreMotivo) VALUES (3, 'Compra O''Brien')"));
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (10, 'Lacaune', 'LAC')"));
    ejecutar(QStringLiteral("INSERT INTO Prefijo (IDRaza, Prefijo) VALUES (10, 'MER')"));

    CAnimal a;
    // The setter takes the long name and the getter gives the short code, so the pair does not
    // round-trip: feeding the code "IA" back in finds nothing and leaves -1.
    a.setTipoConcepcion(QStringLiteral("inseminación artificial"));
    EXPECT_EQ(a.idTipoConcepcion(), 2);
    EXPECT_EQ(a.TipoConcepcion(), "IA");
    a.setTipoConcepcion(QStringLiteral("IA"));
    EXPECT_EQ(a.idTipoConcepcion(), -1);

    a.setTipoServicio(QStringLiteral("em"));
    EXPECT_EQ(a.IDTipoServicio(), 5);
    a.setTipoServicio(QStringLiteral("Transferencia embriones"));
    EXPECT_EQ(a.IDTipoServicio(), 3);
    EXPECT_EQ(a.TipoServicio(), "TRANSPLANTE DE EMBRIONES");
    // A service type with no row of its own in the table gives -1, and the id 3 set just before is
    // not kept.
    a.setTipoServicio(QStringLiteral("MONTA NATURAL"));
    EXPECT_EQ(a.IDTipoServicio(), -1);

    // Letter codes map to ids without regard to case, and whatever is not known, the empty text
    // included, falls to 6. Import code can therefore pass a blank cell without a check of its
    // own.
    const std::pair<const char*, double> nacimientos[] = {{"gds", 4}, {"m", 5}, {"S", 1}, {"X", 6}, {"", 6}};
    for (const auto& [codigo, id] : nacimientos) {
        a.setTipoNacimiento(QString::fromLatin1(codigo));
        EXPECT_EQ(a.idTipoNacimiento(), id) << codigo;
    }
    a.setTipoNacimiento(QStringLiteral("GDS"));
    // The way back goes through the table: the text is the description stored under id 4 at the
    // start of this test, not the code that was set.
    EXPECT_EQ(a.TipoNacimiento(), "Gemelar distinto sexo");

    // With no weaning type set, the text is the id itself, "-1", and not an empty text.
    EXPECT_EQ(a.TipoDestete(), "-1");
    a.setTipoDestete(QStringLiteral("precoz"));
    EXPECT_EQ(a.idTipoDestete(), 2);

    EXPECT_EQ(a.PosicionPrefijo(), "");
    a.setPosicionPrefijo(QStringLiteral("Oreja izquierda"));
    EXPECT_EQ(a.idPosicionPrefijo(), 7);
    EXPECT_EQ(a.PosicionPrefijo(), "Oreja izquierda");
    a.setPosicionPrefijo(QStringLiteral("Cola"));
    // An unknown tattoo position resets the id to 0, while an unknown service type, entry reason
    // or breed resets it to -1.
    EXPECT_EQ(a.idPosicionPrefijo(), 0);

    a.setTipoParto(QStringLiteral("Distócico"));
    EXPECT_EQ(a.IdTipoParto(), 2);
    EXPECT_EQ(a.TipoParto(), "Distócico");
    // The calving type is found through the shared id look-up, which reports
    // a failed read under its own name and, told to leave, gives 0.
    {
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
        // Reads of TipoParto are refused for as long as this object lives, and the braces keep
        // that to the one look-up. The answer is queued before it, because the box opens inside
        // the setter.
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("TipoParto"));
        EXPECT_NO_THROW(a.setTipoParto(QStringLiteral("Distócico")));
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basFunciones.HallarIdTipo")});
        // The id was 2 before the failed read. Getting 0 shows that a failure does not leave the
        // earlier calving type in place.
        EXPECT_EQ(a.IdTipoParto(), 0);
    }

    // The apostrophe has to pass through the search by name as part of the text; pasted unescaped
    // into the SQL it would end the literal early.
    a.setMotivoIngreso(QStringLiteral("Compra O'Brien"));
    EXPECT_EQ(a.idMotivoIngreso(), 3);
    EXPECT_EQ(a.MotivoIngreso(), "Compra O'Brien");
    a.setMotivoIngreso(QStringLiteral("Regalo"));
    EXPECT_EQ(a.idMotivoIngreso(), -1);
    EXPECT_EQ(a.MotivoIngreso(), "");

    // A breed can be set by its short name in any case and is read back by its long one. The
    // prefix route reaches the same breed through the Prefijo table, and an unknown prefix gives
    // -1 with no error text.
    a.setRaza(2, QStringLiteral("lac"));
    EXPECT_EQ(a.IDRaza(2), 10);
    EXPECT_EQ(a.Raza(2), "Lacaune");
    a.setRazaPrefijo(1, QStringLiteral("mer"));
    EXPECT_EQ(a.IDRaza(1), 10);
    EXPECT_EQ(a.RazaPrefijo(1), "MER");
    a.setRazaPrefijo(3, QStringLiteral("XYZ"));
    EXPECT_EQ(a.IDRaza(3), -1);
    EXPECT_EQ(a.Raza(3), "");
    EXPECT_TRUE(a.MensajeError().isEmpty());
}

// ----- loading and saving -------------------------------------------------------------

TEST_F(FincaAnimales, CargaConNulosYVuelveAGrabarSinCambiarNada)
{
    // The columns left out include ones that must be Null here, such as the conception type and
    // the entry date. Most of those filled in differ from a new animal's defaults, so a property
    // that was not loaded, or was saved from its default, would show in the comparison.
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla, Presente, Rep, Nacimiento, IDPadre, IDMadre, "
                            "MotivoDeIngreso, NumAsocPadre, TransferenciaEmbrion, MadreReceptora, EdadEmbrion, FechaRegistro, "
                            "IDTipoServicio, idTipoDestete, idPosicionPrefijo, IDTipoParto, IDTipoNacimiento, GuidAnimalOrigen, "
                            "FechaUltimaValorizacion, Familia, RegistradoPorAsociacion) "
                            "VALUES (1001, 'Lucera', -1, 0, -1, 0, '2020-04-07', 0, 0, 1, 'R-77', -1, 55, 7, '2020-05-01', 2, 3, 4, 1, 2, "
                            "'{ABC}', '2024-01-31', 'Rosas', 0)"));
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (1001, 'Lucera', 'OR-1')"));
    ejecutar(QStringLiteral("INSERT INTO Partos (IDParto, IDAnimal, Fecha) VALUES (1, 1001, '2022-02-02')"));
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 1001, '2020-04-07')"));
    // Taken before the load, so the later comparison is against what the table held and not
    // against what the object made of it.
    const QVariantMap antes = filaAnimal(1001);

    CAnimal buscador;
    auto a = buscador.BuscarAnimal(1001, false);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->EsNuevoAnimal());
    EXPECT_FALSE(basAnimales::AnimalNuevo);
    EXPECT_EQ(a->ValorActual(), -1);
    EXPECT_EQ(a->ValorIngreso(), -1);
    EXPECT_EQ(a->idTipoConcepcion(), 0);        // Null loads as 0
    EXPECT_EQ(a->sFechaDestete(), "");
    EXPECT_EQ(a->FechaDestete(), QDate(1899, 12, 30));
    EXPECT_EQ(a->FechaCastrado(), QDate(1899, 12, 30));
    EXPECT_EQ(a->sFechaIngresoGranja(), "01/03/2024");  // Null keeps today
    EXPECT_EQ(a->NumeroAsociacionPadre(), "R-77");
    // The familiar name is the ear tag of the Identificacion row; it is not a column of the
    // animal's own row.
    EXPECT_EQ(a->NombreFamiliar(), "OR-1");
    EXPECT_EQ(a->FechaNacimiento(), QDate(2020, 4, 7));

    // The chip assignment: load, set the chip, save.
    a->setMicrochip(QStringLiteral("982 000123456789"));
    ASSERT_TRUE(a->GrabarAnimal()) << a->ErrorGrabacion().toStdString();
    QVariantMap despues = filaAnimal(1001);
    // take() removes the chip from the new row and the same key is dropped from the old one, so
    // the loop compares the rest. A Null that loaded as 0, such as the conception type, must not
    // come back as 0.
    EXPECT_EQ(despues.take(QStringLiteral("NumeroMicrochip")).toString(), "982 000123456789");
    QVariantMap esperado = antes;
    esperado.remove(QStringLiteral("NumeroMicrochip"));
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        EXPECT_EQ(despues.value(it.key()), it.value()) << it.key().toStdString();
    // Her calving stays; with no calving date the save adds the "no
    // calvings" row 0 that every female carries.
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 1001 AND IDParto = 1")), 1);
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 1001 AND IDParto = 0 AND Fecha IS NULL")), 1);
    // The stay is already there, so saving must not open a second one, and with no breed
    // composition pending no breed row may appear.
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 1001")), 1);
    EXPECT_EQ(contar(QStringLiteral("RazaAnimales")), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Orejera FROM Identificacion WHERE IDAnimal = 1001")).toString(), "OR-1");
}

// Saving an animal stores its identification name again, and the record's
// save stamps the row even when nothing in it changed; its other
// identifiers stay as they were.
TEST_F(FincaAnimales, LaIdentificacionSeSellaEnCadaGrabacion)
{
    // The helper's arguments are number, name, whether female and birth date; the sire's and the
    // dam's numbers can follow.
    animal(1001, QStringLiteral("Lucera"), true, QDate(2020, 4, 7));
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera, CertificadoADN, Modificado) "
                            "VALUES (1001, 'Lucera', 'OR-1', 'ADN-5', '2000-01-01 00:00:00')"));
    CAnimal buscador;
    auto a = buscador.BuscarAnimal(1001, false);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->GrabarAnimal()) << a->ErrorGrabacion().toStdString();
    // Texts compare character by character, so a current stamp is greater than '2001' and the old
    // one of 2000 is not. The comparison gives 1 in the last part when the row was stamped.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre || '|' || Orejera || '|' || CertificadoADN || '|' || "
                                     "(Modificado > '2001') FROM Identificacion WHERE IDAnimal = 1001"))
                  .toString(),
              "Lucera|OR-1|ADN-5|1");

    ejecutar(QStringLiteral("UPDATE Identificacion SET Modificado = '2000-01-01 00:00:00'"));
    // Called on its own, without the rest of the save, the routine must stamp the row as well, so
    // the stamp is first set back to 2000.
    a->GrabarIdentificacion();
    EXPECT_EQ(escalar(QStringLiteral("SELECT Orejera || '|' || (Modificado > '2001') FROM Identificacion WHERE IDAnimal = 1001"))
                  .toString(),
              "OR-1|1");
}

// A failed identification write is told under the routine that makes it:
// the name and the national number under the identification record's own
// saves, the ear tag under the entity's GrabarIdentificacion at step 24. Going
// on, the save writes the rest and answers False.
TEST_F(FincaAnimales, UnaIdentificacionQueNoSeGrabaSeDiceConSuRutina)
{
    animal(1001, QStringLiteral("Lucera"), true, QDate(2020, 4, 7));
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (1001, 'Lucera', 'OR-1')"));
    // RAISE(ABORT) undoes the refused statement and leaves earlier work in place, so the save can
    // go on to the colour. The trigger hits each update of the table, hence three queued answers:
    // name, ear tag and national number.
    ejecutar(QStringLiteral("CREATE TRIGGER no_identificar BEFORE UPDATE ON Identificacion BEGIN SELECT RAISE(ABORT, 'no'); END"));
    for (int i = 0; i < 3; ++i)
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    CAnimal buscador;
    auto a = buscador.BuscarAnimal(1001, false);
    ASSERT_TRUE(a);
    a->setNombreFamiliar(QStringLiteral("OR-2"));
    a->setNumeroSiniiga(QStringLiteral("N-3"));
    a->setColor(QStringLiteral("Pinta"));
    // False here means that some step failed, not that nothing was stored: the colour set in the
    // same save is in the table afterwards.
    EXPECT_FALSE(a->GrabarAnimal());
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Objeto || '.' || Procedimiento || '/' || Paso) FROM RegistroErrores"))
                  .toString(),
              "CIdentificacion.GrabarIdentificacion/0,CAnimal.GrabarIdentificacion/24,CIdentificacion.GrabarSiniiga/0");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Color FROM Animales WHERE IDAnimal = 1001")).toString(), "Pinta");
    ejecutar(QStringLiteral("DROP TRIGGER no_identificar"));
}

// The updater's pass over Null parents and entry reasons gives them 0 and
// stamps each row it changes; the rows it leaves keep their stamp.
TEST_F(FincaAnimales, CeroEnVezDeNuloSellaLoQueCambia)
{
    // Row 60 has one Null, the sire, and row 61 has none. Both start with the same old stamp, so a
    // difference afterwards comes from the pass alone.
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, IDPadre, IDMadre, MotivoDeIngreso, Modificado) VALUES "
                            "(60, 'Nula', -1, NULL, 5, 1, '2000-01-01 00:00:00'), (61, 'Llena', -1, 4, 5, 1, '2000-01-01 00:00:00')"));
    CAnimal::CeroEnVezDeNulo(fincaprueba::conexion());
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDPadre FROM Animales WHERE IDAnimal = 60")).toInt(), 0);
    EXPECT_GT(escalar(QStringLiteral("SELECT Modificado FROM Animales WHERE IDAnimal = 60")).toString(), QStringLiteral("2001"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT Modificado FROM Animales WHERE IDAnimal = 61")).toString().left(4), QStringLiteral("2000"));
}

// An animal saved without a birth date keeps a Null birth, and loading it
// again is no failure: as an error it would reach the user at every load.
TEST_F(FincaAnimales, SinNacimientoSeGuardaYSeVuelveACargarSinError)
{
    QStringList informados;
    // The observer receives the number, procedure and module of each reported error. It holds a
    // reference to the local list, so it has to be removed before the list goes out of scope.
    ControlErrores::setObservador([&](long, const QString& p, const QString& m) { informados << m + u'.' + p; });
    CAnimal a;
    a.setNombreAnimal(QStringLiteral("Sin fecha"));
    ASSERT_TRUE(a.GrabarAnimal()) << a.ErrorGrabacion().toStdString();
    EXPECT_TRUE(escalar(QStringLiteral("SELECT Nacimiento FROM Animales WHERE IDAnimal = ?"), {a.IDAnimal()}).isNull());
    // Loaded twice, with a fresh object each time, because a Null birth treated as an error would
    // be reported again at each load and not just at the first.
    for (int vez = 0; vez < 2; ++vez) {
        CAnimal buscador;
        EXPECT_TRUE(buscador.BuscarAnimal(long(a.IDAnimal()), false));
    }
    ControlErrores::setObservador(nullptr);
    EXPECT_TRUE(informados.isEmpty()) << informados.join(u' ').toStdString();
}

// A female saved with no calving date and no calving number gets the
// "no calvings" row 0 unless she has one, whatever other calvings she has.
TEST_F(FincaAnimales, SinFechaDePartoLaFila0SeAgregaSiFalta)
{
    animal(1001, QStringLiteral("Brisa"), true, QDate(2018, 1, 1));
    ejecutar(QStringLiteral("DELETE FROM Partos WHERE IDAnimal = 1001"));
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (1001, 2, '2022-01-01', 0)"));
    // The first round has to add the row 0 and the second has to find it. Two rows in both rounds,
    // calvings 0 and 2, show that it is neither missed nor added twice.
    for (int vez = 0; vez < 2; ++vez) {
        CAnimal b;
        auto a = b.BuscarAnimal(1001, false);
        ASSERT_TRUE(a);
        // An empty number together with the empty date checked next leads to the "no calvings"
        // row. With a number given, the save would write that calving instead, which is its own
        // step 41.
        a->setNumeroParto(QString());
        ASSERT_TRUE(a->sFechaParto().isEmpty()) << a->sFechaParto().toStdString();
        ASSERT_TRUE(a->GrabarAnimal()) << a->ErrorGrabacion().toStdString();
        EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 1001 AND IDParto = 0 AND Fecha IS NULL")), 1);
        EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 1001")), 2);
    }
}

TEST_F(FincaAnimales, UnaHembraNuevaPresenteQuedaConSusFilasYUnaSolaVez)
{
    CAnimal a;
    // The name carries an apostrophe and a non-ASCII letter, and the remarks carry double quotes,
    // so the checks below show that text reaches the tables exactly as typed.
    a.setNombreAnimal(QStringLiteral("Ñora O'Neil"));
    a.setSexo(true);
    a.setFechaNacimiento(QDate(2023, 5, 3));
    a.setFechaIngresoGranja(QDate(2023, 6, 10));
    a.setidMotivoIngreso(1);
    a.setComentarios(QStringLiteral("dice \"hola\""));
    ASSERT_TRUE(a.GrabarAnimal()) << a.ErrorGrabacion().toStdString();
    EXPECT_EQ(a.IDAnimal(), 1);  // first animal of an empty farm
    const qlonglong id = 1;
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 1")).toString(), "Ñora O'Neil");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Comentarios FROM Animales WHERE IDAnimal = 1")).toString(), "dice \"hola\"");
    EXPECT_EQ(escalar(QStringLiteral("SELECT substr(Nacimiento, 1, 10) FROM Animales WHERE IDAnimal = 1")).toString(), "2023-05-03");
    EXPECT_EQ(contar(QStringLiteral("EntradaAnimales"), QStringLiteral("IDAnimal = ? AND Fecha = '2023-06-10'"), {id}), 1);
    // A present animal with no stay is put into paddock 1 from its entry date, so the grazing
    // history starts on the day of the entry row.
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = ? AND IDPotrero = 1 AND FechaEntrada = '2023-06-10'"), {id}), 1);
    // No ear tag was given, so the identification row takes the animal's name as its tag.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Orejera FROM Identificacion WHERE IDAnimal = 1")).toString(), "Ñora O'Neil");
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 1 AND IDParto = 0 AND Fecha IS NULL")), 1);

    // Saving the loaded animal again adds no second calving-0 or entry row.
    CAnimal b;
    auto c = b.BuscarAnimal(1, false);
    ASSERT_TRUE(c->GrabarAnimal());
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 1")), 1);
    EXPECT_EQ(contar(QStringLiteral("EntradaAnimales"), QStringLiteral("IDAnimal = 1")), 1);

    CAnimal otro;
    otro.setNombreAnimal(QStringLiteral("Segunda"));
    otro.setSexo(true);
    ASSERT_TRUE(otro.GrabarAnimal());
    // Numbers grow in steps of 1000 from the highest in use: after animal 1 comes 1 + 1000 = 1001.
    EXPECT_EQ(otro.IDAnimal(), 1001);
    EXPECT_EQ(contar(QStringLiteral("Partos"), QStringLiteral("IDAnimal = 1001 AND IDParto = 0")), 1);
}

TEST_F(FincaAnimales, UnNombreGuardadoSoloSeActualizaCuandoSePide)
{
    animal(1001, QStringLiteral("Canela"), true, QDate(2021, 1, 1));
    ejecutar(QStringLiteral("UPDATE Animales SET Color = 'Blanca', NumAsoc = 'A-9' WHERE IDAnimal = 1001"));

    CAnimal nuevo;
    // Written in capitals although the stored name is "Canela": names are matched without regard
    // to case, so this counts as the same animal and the plain save refuses it.
    nuevo.setNombreAnimal(QStringLiteral("CANELA"));
    nuevo.setColor(QStringLiteral("Negra"));
    EXPECT_FALSE(nuevo.GrabarAnimal());
    EXPECT_FALSE(nuevo.ErrorGrabacion().isEmpty());
    EXPECT_EQ(escalar(QStringLiteral("SELECT Color FROM Animales WHERE IDAnimal = 1001")).toString(), "Blanca");
    EXPECT_EQ(contar(QStringLiteral("Animales")), 1);

    // An import asks for it: only what it set changes.
    CAnimal importado;
    importado.setNombreAnimal(QStringLiteral("Canela"));
    importado.setColor(QStringLiteral("Negra"));
    // True allows the save to take over the stored animal of that name. The object gets its
    // number, 1001, and the properties that were set are written over the stored row.
    ASSERT_TRUE(importado.GrabarAnimal(true));
    EXPECT_EQ(importado.IDAnimal(), 1001);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Color FROM Animales WHERE IDAnimal = 1001")).toString(), "Negra");
    EXPECT_EQ(escalar(QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = 1001")).toString(), "A-9");
    // A new object starts as a male, so writing its defaults would have turned this female into
    // one. The sex stays because the import did not set it.
    EXPECT_TRUE(escalar(QStringLiteral("SELECT Sexo FROM Animales WHERE IDAnimal = 1001")).toBool());

    // No name at all would take number 0, the number that names no parent.
    CAnimal sinNombre;
    sinNombre.setNombreAnimal(QString());
    EXPECT_FALSE(sinNombre.GrabarAnimal());
    EXPECT_EQ(sinNombre.ErrorGrabacion(), "Debe asignar un nombre al animal.");
    EXPECT_EQ(contar(QStringLiteral("Animales")), 1);
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 0")), 0);

    // A name of blanks or of other white space is a name: a new number, stored as typed.
    for (const QString& nombre : {QStringLiteral("   "), QStringLiteral("\t"), QStringLiteral("\u00A0")}) {
        CAnimal blanco;
        blanco.setNombreAnimal(nombre);
        ASSERT_TRUE(blanco.GrabarAnimal()) << blanco.ErrorGrabacion().toStdString();
        // Each of the three names must get a number beyond the stored 1001, so none is taken for
        // the nameless case and none matches an animal already there.
        EXPECT_GT(blanco.IDAnimal(), 1001);
        EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {blanco.IDAnimal()}).toString(), nombre);
    }
}

// A Null where the animal needs a value is a conversion error of its own
// loading step: the handler hears it with that step, Ignore goes on and the
// property keeps the value it had; Abort ends the load there. A Null birth
// (an animal saved without one) is no failure.
TEST_F(FincaAnimales, UnNuloDondeHaceFaltaValorEsErrorDeSuPaso)
{
    struct Caso {
        const char* columna;
        int paso;
    };
    // Each case pairs the column made Null with the loading step that must be reported. Step 0
    // marks the birth date, the one Null here that loads without an error.
    const Caso casos[] = {{"Nombre", 2}, {"Sexo", 4},  {"EsPajilla", 5}, {"Nacimiento", 0},      {"IDPadre", 10},
                          {"IDMadre", 13}, {"Rep", 16}, {"Presente", 17}, {"MotivoDeIngreso", 19}};
    long id = 3000;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.columna);
        ++id;
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla, Nacimiento, IDPadre, IDMadre, Rep, "
                                "Presente, MotivoDeIngreso) VALUES (%1, 'Nube%1', -1, 0, '2021-01-01', 0, 0, 0, -1, 1)")
                     .arg(id));
        ejecutar(QStringLiteral("UPDATE Animales SET %1 = NULL WHERE IDAnimal = %2").arg(QLatin1String(caso.columna)).arg(id));
        // An answer is queued only when a box is expected. One left over from the birth case would
        // be taken by the next case's box and hide a wrong count.
        if (caso.paso != 0)
            m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        CAnimal b;
        auto a = b.BuscarAnimal(id, false);
        ASSERT_TRUE(a);
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Numero || '/' || Paso || '/' || Procedimiento) FROM RegistroErrores"))
                      .toString(),
                  caso.paso == 0 ? QString() : QStringLiteral("94/%1/CargarPropiedades").arg(caso.paso));
        // Going on: the rest of the row is loaded, the Null's property as created.
        EXPECT_EQ(a->IDAnimal(), id);
        EXPECT_EQ(a->NombreAnimal(), caso.paso == 2 ? QString() : QStringLiteral("Nube%1").arg(id));
        // A new animal is male, so when the sex step fails the property stays False; in the other
        // cases the stored -1 gives True.
        EXPECT_EQ(a->Sexo(), caso.paso != 4);
        EXPECT_EQ(a->sFechaNacimiento(), caso.paso == 0 ? QString() : QStringLiteral("01/01/2021"));
        // This holds for the Null Presente too, because a new animal starts as present. The entry
        // reason on the next line tells the two apart better: -1 as created, 1 when loaded.
        EXPECT_EQ(a->Presente(), true);
        EXPECT_EQ(a->idMotivoIngreso(), caso.paso == 19 ? -1 : 1);
    }

    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, EsPajilla, Nacimiento, IDPadre, IDMadre, Rep, "
                            "Presente, MotivoDeIngreso) VALUES (3100, NULL, -1, 0, '2021-01-01', 0, 0, 0, -1, 1)"));
    // The name is read at step 2 and the sex at step 4. Leaving at the name therefore keeps the
    // number but never gets as far as the sex, which stays False although the row says female.
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    CAnimal b;
    auto a = b.BuscarAnimal(3100, false);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->IDAnimal(), 3100);   // set before the failing step, so it stays
    EXPECT_FALSE(a->Sexo());          // never reached
}

TEST_F(FincaAnimales, ElResultadoSigueFalsoCuandoFallaUnPaso)
{
    animal(1001, QStringLiteral("Brisa"), false, QDate(2021, 1, 1));
    CAnimal b;
    auto a = b.BuscarAnimal(1001, false);
    // With the table renamed, the statement that writes the entry reason has nothing to write to.
    // One answer is queued, since the exit reason goes to Animales and is not affected.
    ejecutar(QStringLiteral("ALTER TABLE EntradaAnimales RENAME TO EntradaAparte"));
    a->setidMotivoIngreso(2);     // the entry row step fails ...
    a->setIDMotivoSalida(1);      // ... and the exit reason update runs after it
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    // A later step that works must not turn the result back to True: the exit reason is stored,
    // yet the caller still has to learn that the entry was not.
    EXPECT_FALSE(a->GrabarAnimal());
    EXPECT_EQ(escalar(QStringLiteral("SELECT MotivoSalida FROM Animales WHERE IDAnimal = 1001")).toInt(), 1);
}

// The entry and calving rows report each statement under its own step: the
// new animal's entry 11, the missing entry 14, the rewritten one 15; the
// calving with its date 40, the row 0 without one 39, the stated number 41.
TEST_F(FincaAnimales, LasFilasDeEntradaYPartoCuentanElPasoDeCadaSentencia)
{
    // tabla and evento choose the one kind of write to be refused, paso is the step that must be
    // reported for it, and nuevo decides whether the animal is created in memory or loaded from
    // the farm.
    struct Caso {
        const char* nombre;
        const char* tabla;
        const char* evento;
        int paso;
        std::function<void(CAnimal&)> preparar;  // on a stored female 1001 unless it says otherwise
        bool nuevo;
    };
    const std::vector<Caso> casos{
        {"entrada nueva", "EntradaAnimales", "INSERT", 11, [](CAnimal& a) { a.setidMotivoIngreso(2); }, true},
        {"sin entrada", "EntradaAnimales", "INSERT", 14, [](CAnimal& a) { a.setidMotivoIngreso(2); }, false},
        {"entrada corregida", "EntradaAnimales", "UPDATE", 15, [](CAnimal& a) { a.setidMotivoIngreso(2); }, false},
        {"parto con fecha", "Partos", "INSERT", 40,
         [](CAnimal& a) {
             a.setFechaParto(QDate(2022, 3, 1));
             a.setNumeroParto(QStringLiteral("3"));
         },
         false},
        {"fila 0", "Partos", "INSERT", 39, [](CAnimal& a) { a.setNumeroParto(QString()); }, false},
        {"numero dado", "Partos", "INSERT", 41, [](CAnimal& a) { a.setNumeroParto(QStringLiteral("2")); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases reuse number 1001, so the tables are emptied at each pass. A leftover entry or
        // calving row would send the save down another branch and give another step.
        ejecutar(QStringLiteral("DELETE FROM Animales"));
        ejecutar(QStringLiteral("DELETE FROM EntradaAnimales"));
        ejecutar(QStringLiteral("DELETE FROM Partos"));
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        std::shared_ptr<CAnimal> a;
        CAnimal b;
        if (c.nuevo) {
            a = std::make_shared<CAnimal>();
            a->setNombreAnimal(QStringLiteral("Nueva"));
            a->setSexo(true);
            a->setFechaNacimiento(QDate(2021, 1, 1));
        } else {
            animal(1001, QStringLiteral("Brisa"), true, QDate(2021, 1, 1));
            // The correcting branch needs a row to correct. Without this entry, the save would
            // insert one and fail at step 14 and not at 15.
            if (QLatin1String(c.evento) == QLatin1String("UPDATE"))
                ejecutar(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha, IDMotivoEntrada) VALUES (1001, '2021-01-01', 1)"));
            a = b.BuscarAnimal(1001, false);
            ASSERT_TRUE(a);
        }
        c.preparar(*a);
        // Created once the animal is ready, so the setup is not refused. It blocks one kind of
        // write on one table, which is why a single queued Ignore is enough.
        ejecutar(QStringLiteral("CREATE TRIGGER no_escribir BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'no'); END")
                     .arg(QLatin1String(c.evento), QLatin1String(c.tabla)));
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        EXPECT_FALSE(a->GrabarAnimal());
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
                  QStringLiteral("GrabarAnimal/%1").arg(c.paso));
        // Dropped at the end of each pass because the next case creates a trigger of the same name
        // for another table or event.
        ejecutar(QStringLiteral("DROP TRIGGER no_escribir"));
    }
}

// The grazing step has its own trap, "cargarLocalizacion" step 0, run at
// both of its calls: leaving it ends only that step; the animal is saved,
// without a paddock, and the save answers False.
TEST_F(FincaAnimales, UnaEstanciaQueNoSeGrabaVaAlManejadorDeSuPaso)
{
    ejecutar(QStringLiteral("CREATE TRIGGER no_pastoreo BEFORE INSERT ON Pastoreo BEGIN SELECT RAISE(ABORT, 'no'); END"));
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    CAnimal a;
    a.setNombreAnimal(QStringLiteral("Sin potrero"));
    a.setSexo(false);
    a.setFechaNacimiento(QDate(2023, 5, 3));
    a.setidMotivoIngreso(1);
    EXPECT_FALSE(a.GrabarAnimal());
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
              "cargarLocalizacion/0,cargarLocalizacion/0");
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("Nombre = 'Sin potrero'")), 1);
    // The entry row is there although both grazing attempts were left, and no stay exists: the two
    // kinds of row are written independently.
    EXPECT_EQ(contar(QStringLiteral("EntradaAnimales")), 1);
    EXPECT_EQ(contar(QStringLiteral("Pastoreo")), 0);
    ejecutar(QStringLiteral("DROP TRIGGER no_pastoreo"));
}

// Each save aligns the first grazing period with the entry date and stamps
// it, even when the date already stands; later periods stay as they were.
TEST_F(FincaAnimales, LaPrimeraEstanciaSeSellaEnCadaGrabacion)
{
    animal(1001, QStringLiteral("Lucera"), true, QDate(2023, 1, 10));
    // The second stay begins the day the first one ends, as when an animal changes paddock. Moving
    // or stamping it too would alter a history that the entry date says nothing about.
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES "
                            "(1, 1001, '2023-01-10', '2023-06-01'), (1, 1001, '2023-06-01', NULL)"));
    ejecutar(QStringLiteral("UPDATE Pastoreo SET Modificado = '2000-01-01 00:00:00'"));
    CAnimal b;
    auto a = b.BuscarAnimal(1001, false);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->GrabarAnimal()) << a->ErrorGrabacion().toStdString();
    // The inner query fixes the order in which the stays are joined. The year comes from the
    // program's clock, so the expected text follows the day the test runs with; the second stay
    // keeps its 2000.
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(date(FechaEntrada) || '/' || substr(Modificado, 1, 4), ',') FROM "
                                     "(SELECT * FROM Pastoreo WHERE IDAnimal = 1001 ORDER BY FechaEntrada)"))
                  .toString(),
              "2023-01-10/" + QString::number(Reloj::Hoy().year()) + ",2023-06-01/2000");

    // A first period begun at an hour: the periods of that same moment
    // follow the entry date, one begun later that day keeps its start.
    ejecutar(QStringLiteral("DELETE FROM Pastoreo"));
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES "
                            "(1, 1001, '2023-01-10 08:30:00', '2023-01-10 17:00:00'), (2, 1001, '2023-01-10 08:30:00', NULL), "
                            "(3, 1001, '2023-01-10 17:00:00', NULL)"));
    a = b.BuscarAnimal(1001, false);
    ASSERT_TRUE(a);
    // Moving the entry back five days must move the two stays of 08:30. Matching by day would also
    // pull the 17:00 stay back to the 5th, before the first stay has ended.
    a->setFechaIngresoGranja(QDate(2023, 1, 5));
    ASSERT_TRUE(a->GrabarAnimal()) << a->ErrorGrabacion().toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(IDPotrero || ':' || FechaEntrada, ',') FROM "
                                     "(SELECT * FROM Pastoreo WHERE IDAnimal = 1001 ORDER BY IDPotrero)"))
                  .toString()
                  .toStdString(),
              "1:2023-01-05,2:2023-01-05,3:2023-01-10 17:00:00");
}

// The parents' registry numbers: a parent the association did not register
// takes the offspring's number and its stamp, even when it holds that number
// already; a registered one keeps both.
TEST_F(FincaAnimales, ElNumeroDelPadreSeSellaAunqueNoCambie)
{
    // The sire is not registered by the association and the dam is, which is the only difference
    // that matters here; both have a number and an old stamp.
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, NumAsoc, RegistradoPorAsociacion, Modificado) VALUES "
                            "(1, 'Padre', 0, 'P-1', 0, '2000-01-01 00:00:00'), (2, 'Madre', -1, 'M-2', -1, '2000-01-01 00:00:00')"));
    animal(1001, QStringLiteral("Hijo"), false, QDate(2023, 1, 10), 1, 2);
    CAnimal b;
    auto a = b.BuscarAnimal(1001, false);
    // The same number the sire already has: an update limited to changed values would skip the
    // row, and its stamp would stay at 2000. The dam is given a different one to show that a
    // registered number is not replaced.
    a->setNumeroAsociacionPadre(QStringLiteral("P-1"));
    a->setNumeroAsociacionMadre(QStringLiteral("M-9"));
    ASSERT_TRUE(a->GrabarAnimal());
    EXPECT_GT(escalar(QStringLiteral("SELECT Modificado FROM Animales WHERE IDAnimal = 1")).toString(), QStringLiteral("2001"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT NumAsoc || '/' || substr(Modificado, 1, 4) FROM Animales WHERE IDAnimal = 2")).toString(),
              "M-2/2000");
}

TEST_F(FincaAnimales, FilasSatelitesDeEntradaDesteteSalidaYPadres)
{
    animal(1, QStringLiteral("Padre"), false, QDate(2018, 1, 1));
    animal(2, QStringLiteral("Madre"), true, QDate(2018, 1, 1));
    ejecutar(QStringLiteral("UPDATE Animales SET NumAsoc = 'P-1' WHERE IDAnimal = 1"));
    ejecutar(QStringLiteral("UPDATE Animales SET NumAsoc = 'M-2', RegistradoPorAsociacion = -1 WHERE IDAnimal = 2"));
    animal(1001, QStringLiteral("Hijo"), false, QDate(2023, 1, 10), 1, 2);
    // The template keeps one entry and one exit row per animal (unique index).
    ejecutar(QStringLiteral("INSERT INTO EntradaAnimales (Fecha, IDAnimal, IDMotivoEntrada) VALUES ('2023-09-01', 1001, 2)"));
    ejecutar(QStringLiteral("INSERT INTO EntradaAnimales (Fecha, IDAnimal, IDMotivoEntrada) VALUES ('2023-01-10', 1, 1)"));
    // A weaning is kept twice, as a row in Destetes and as a date in the animal's own row, so the
    // save has to change and clear both together.
    ejecutar(QStringLiteral("INSERT INTO Destetes (IDAnimal, Fecha) VALUES (1001, '2023-04-01')"));
    ejecutar(QStringLiteral("UPDATE Animales SET FechaDestete = '2023-04-01' WHERE IDAnimal = 1001"));

    CAnimal b;
    auto a = b.BuscarAnimal(1001, false);
    a->setidMotivoIngreso(3);
    a->setFechaDestete(QDate(2023, 4, 20));
    // The sire is not registered, so a number would be written over his. An empty one must not be,
    // or saving an animal with no data on its sire would wipe P-1.
    a->setNumeroAsociacionPadre(QString());   // no number on the offspring
    a->setNumeroAsociacionMadre(QStringLiteral("M-NUEVO"));
    ASSERT_TRUE(a->GrabarAnimal());
    // Only this animal's entry row takes the reason.
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(IDMotivoEntrada) FROM (SELECT IDMotivoEntrada FROM EntradaAnimales "
                                     "ORDER BY IDAnimal)")).toString(), "1,3");
    // The new date moves the existing weaning row; a second row would make the animal weaned
    // twice.
    EXPECT_EQ(contar(QStringLiteral("Destetes"), QStringLiteral("IDAnimal = 1001")), 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT substr(Fecha, 1, 10) FROM Destetes WHERE IDAnimal = 1001")).toString(), "2023-04-20");
    EXPECT_EQ(escalar(QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = 1")).toString(), "P-1");
    EXPECT_EQ(escalar(QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = 2")).toString(), "M-2");

    // Clearing the weaning date: tombstone, then the row goes.
    const QString guid = escalar(QStringLiteral("SELECT GuidDestete FROM Destetes WHERE IDAnimal = 1001")).toString();
    // The row's guid was read before this save because the row is deleted by it, and the tombstone
    // has to carry that same guid for the deletion to be recognised.
    auto a2 = b.BuscarAnimal(1001, false);
    a2->setsFechaDestete(QString());
    ASSERT_TRUE(a2->GrabarAnimal());
    EXPECT_EQ(contar(QStringLiteral("Destetes"), QStringLiteral("IDAnimal = 1001")), 0);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Destetes' AND GuidRegistro = ?"), {guid}), 1);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT FechaDestete FROM Animales WHERE IDAnimal = 1001")).isNull());

    // An exit undone: its exit rows of that date go, grazing reopens.
    ejecutar(QStringLiteral("UPDATE Animales SET FechaDeSalida = '2024-01-15', MotivoSalida = 1, Presente = 0 WHERE IDAnimal = 1001"));
    // Animal 2 left on the same date, so a deletion that went by date alone would take its exit
    // row too. One row left in the table afterwards means the animal was part of the condition.
    ejecutar(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha) VALUES (1001, '2024-01-15'), (2, '2024-01-15')"));
    // The stay its entry opened, closed by the exit (one row per paddock, animal and day).
    ejecutar(QStringLiteral("INSERT OR REPLACE INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (1, 1001, '2023-01-10', '2024-01-15')"));
    auto a3 = b.BuscarAnimal(1001, false);
    // Reason 0 on an animal with an exit date is how an exit is undone. The save then removes the
    // exit row and its date, marks the animal present and reopens the stay that the exit closed.
    a3->setIDMotivoSalida(0);
    ASSERT_TRUE(a3->GrabarAnimal());
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales"), QStringLiteral("IDAnimal = 1001")), 0);
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales")), 1);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'SalidaAnimales'")), 1);
    EXPECT_TRUE(escalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = 1001")).toBool());
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 1001 AND FechaSalida IS NOT NULL")), 0);
}

TEST_F(FincaAnimales, CalcularUltimoParto)
{
    // The number is estimated from the age in days at calving. Between 912 and 1338 lie 426 days
    // and one more calving; 6000 days still give 13, and one day more leaves that scale and gives
    // 10.
    const std::pair<int, const char*> casos[] = {{912, "1"}, {1338, "2"}, {365, "0"}, {100, "-1"}, {6000, "13"}, {6001, "10"}};
    for (const auto& [dias, esperado] : casos) {
        CAnimal a;
        a.setFechaNacimiento(QDate(2000, 1, 1));
        a.setFechaParto(QDate(2000, 1, 1).addDays(dias));
        a.CalcularUltimoParto();
        EXPECT_EQ(a.NumeroParto(), esperado) << dias;
    }
}

// ----- breed composition -------------------------------------------------------------------

struct CasoRaza {
    const char* nombre;
    // Position 0 to 3 here is breed slot 1 to 4 of the animal. An id of -1 is an empty slot, and
    // num over den is that breed's share.
    std::array<double, 4> ids, num, den;
    const char* mensaje;  // "" accepted
};

TEST_F(FincaAnimales, ComprobacionesDeLaComposicion)
{
    // The sixths appear in both orders because floating-point addition can differ in the last bit
    // with the order, so the check for a sum of 1 must not depend on it. In "hueco" the empty
    // middle slot has denominator 0 between two of 2, and is refused for that.
    const CasoRaza casos[] = {
        {"mitades", {1, 2, -1, -1}, {1, 1, 0, 0}, {2, 2, 0, 0}, ""},
        {"sextos", {1, 2, 3, -1}, {1, 2, 3, 0}, {6, 6, 6, 0}, ""},
        {"sextos al reves", {1, 2, 3, -1}, {3, 2, 1, 0}, {6, 6, 6, 0}, ""},
        {"tercios", {1, 2, -1, -1}, {1, 1, 0, 0}, {3, 3, 0, 0}, "La suma de los porcentajes debe ser igual a 1"},
        {"mayor que uno", {1, -1, -1, -1}, {3, 0, 0, 0}, {2, 0, 0, 0},
         "La relación entre el numerador y el denominador no puede ser mayor a 1."},
        {"hueco", {1, -1, 3, -1}, {1, 0, 1, 0}, {2, 0, 2, 0}, "Todos los denominadores deben ser iguales."},
        {"repetida", {1, 1, -1, -1}, {1, 1, 0, 0}, {2, 2, 0, 0}, "Debe seleccionar una raza diferente a las ya seleccionadas"},
        {"vacia", {-1, -1, -1, -1}, {0, 0, 0, 0}, {0, 0, 0, 0}, ""},
        {"cero y entera", {1, 2, -1, -1}, {0, 4, 0, 0}, {4, 4, 0, 0}, ""},
    };
    for (const auto& c : casos) {
        m_dialogos.limpiar();
        // The pending composition is global and an accepted case leaves it set. Without the reset,
        // a refused case would find the one before it still waiting.
        basAnimales::SentenciaRazaPendiente.reset();
        CAnimal a;
        a.setNombreAnimal(QStringLiteral("Lana"));
        for (int k = 1; k <= 4; ++k) {
            a.setIDRaza(k, c.ids[k - 1]);
            a.setNum(k, c.num[k - 1]);
            a.setDen(k, c.den[k - 1]);
        }
        // An accepted composition comes back as the result and is also left pending for the next
        // save of this animal. A refused one does neither, which is why both are compared with the
        // same condition.
        const auto r = a.GenerarRaza();
        const QString esperado = QString::fromUtf8(c.mensaje);
        EXPECT_EQ(r.has_value(), esperado.isEmpty()) << c.nombre;
        EXPECT_EQ(basAnimales::SentenciaRazaPendiente.has_value(), esperado.isEmpty()) << c.nombre;
        if (!esperado.isEmpty()) {
            ASSERT_EQ(m_dialogos.textosMostrados().size(), 1) << c.nombre;
            EXPECT_EQ(m_dialogos.textosMostrados().first(), esperado) << c.nombre;
        } else {
            EXPECT_EQ(r->IDAnimal, -1) << c.nombre;  // bound to the unnumbered animal by its name
        }
        if (QByteArray(c.nombre) == "repetida") {
            // The duplicate is also removed: the second slot goes back to -1, so the form no
            // longer holds the breed that was refused.
            EXPECT_EQ(a.IDRaza(2), -1);
        }
    }
    CAnimal sinNombre;
    // Before the first save, the name is what ties a composition to its animal, so without a name
    // nothing can be made.
    sinNombre.setIDRaza(1, 1);
    EXPECT_FALSE(sinNombre.GenerarRaza());
    // Only blanks make the name blank: a tab or a no-break space names the animal.
    for (const QString& nombre : {QStringLiteral("   "), QStringLiteral("\t"), QStringLiteral("\u00A0")}) {
        m_dialogos.limpiar();
        CAnimal a;
        a.setNombreAnimal(nombre);
        EXPECT_EQ(a.GenerarRaza().has_value(), nombre != QStringLiteral("   ")) << nombre.toStdString();
    }

    // A breed over a denominator of 0: the division goes to the handler, a
    // retry fails again, going on shows the ratio's message; nothing pending.
    QStringList informados;
    ControlErrores::setObservador([&](long n, const QString& p, const QString& m) {
        informados << QStringLiteral("%1/%2.%3").arg(n).arg(m, p);
    });
    m_dialogos.limpiar();
    basAnimales::SentenciaRazaPendiente.reset();
    // Retry runs the same division again, so it fails and is reported a second time before Ignore
    // lets the check go on. That is why the list below holds the same entry twice.
    m_dialogos.encolarRespuesta(Dialogos::vbRetry);
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    CAnimal cero;
    cero.setNombreAnimal(QStringLiteral("Lana"));
    cero.setIDRaza(1, 1);
    cero.setNum(1, 1);
    // The denominator is set to 0 with a breed in the slot. In an empty slot a 0 is accepted, as
    // in the case "vacia".
    cero.setDen(1, 0);
    EXPECT_FALSE(cero.GenerarRaza());
    EXPECT_FALSE(basAnimales::SentenciaRazaPendiente.has_value());
    EXPECT_EQ(informados, (QStringList{QStringLiteral("11/CAnimal.GenerarRaza"), QStringLiteral("11/CAnimal.GenerarRaza")}));
    EXPECT_EQ(m_dialogos.textosMostrados().last(), QStringLiteral("La relación entre el numerador y el denominador no puede ser mayor a 1."));

    // The long composition text reports as "cAnimal".
    informados.clear();
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    {
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("RazaAnimales"));
        ControlErrores::setObservador([&](long, const QString& p, const QString& m) { informados << m + u'.' + p; });
        // The text itself is not looked at; the call is there for the name its failure is reported
        // under.
        cero.BuscarRazaLarga(1);
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("cAnimal.BuscarRazaLarga")});
    ControlErrores::setObservador(nullptr);
}

TEST_F(FincaAnimales, TextosDeComposicionYCargaDeLaVista)
{
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (11, 'Assaf', 'A'), (12, 'Lacaune', 'B'), (13, 'Manchega', 'C')"));
    animal(1001, QStringLiteral("Tres"), true, QDate(2022, 1, 1));
    animal(1002, QStringLiteral("Una"), true, QDate(2022, 1, 1));
    // Animal 1001 is 1/8, 3/8 and 4/8. Animal 1002 has a first breed with numerator 0, two slots
    // with breed 0 and a Null last denominator, to cover the shares that must not be printed.
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, Num3, Den3, IDRaza4, Num4, Den4) "
                            "VALUES (1001, 11, 1, 8, 12, 3, 8, 13, 4, 8, 0, 0, 0), (1002, 11, 0, 4, 12, 4, 4, 0, 0, 0, 0, 0, NULL)"));
    CAnimal b;
    auto a = b.BuscarAnimal(1001, false);
    // The shares are 12.5, 37.5 and 50 %. Halves round to the even number, giving 12 and 38, and
    // the three still add up to 100; rounding halves up would show 13 and a total of 101.
    EXPECT_EQ(a->BuscarRazaCorta(), "12% A 38% B 50% C");
    EXPECT_EQ(b.BuscarRazaLarga(1001), "12% Assaf 38% Lacaune 50% Manchega");
    // The breed with a share of 0 gives no text, but its separating space remains, hence the
    // leading blank. An animal without a composition gives an empty text.
    EXPECT_EQ(b.BuscarRazaCortaId(1002), " 100% B");
    EXPECT_EQ(b.BuscarRazaCortaId(9999), "");
    EXPECT_EQ(a->IDRaza(1), 11);
    // A stored 0 loads as 0, whereas an untouched slot of a new animal is -1. Both mean that the
    // slot has no breed.
    EXPECT_EQ(a->IDRaza(4), 0);
    double suma = 0;
    for (int k = 1; k <= 4; ++k)
        suma += a->Num(k);
    EXPECT_EQ(suma, a->Den(1));
    auto u = b.BuscarAnimal(1002, false);
    EXPECT_EQ(u->Den(4), -1);  // Null loads as -1
}

TEST_F(FincaAnimales, LaComposicionPendienteSoloLaGrabaSuAnimal)
{
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (11, 'Assaf', 'A')"));
    animal(1001, QStringLiteral("Ajena"), true, QDate(2022, 1, 1));
    // Built by hand in the form GenerarRaza leaves for an animal that has no number yet: id -1,
    // with the name as the only link.
    ComposicionRaza c;
    c.IDAnimal = -1;
    c.NombreAnimal = QStringLiteral("Recién");
    c.IDRaza = {11, 0, 0, 0};
    c.Num = {1, 0, 0, 0};
    c.Den = {1, 0, 0, 0};
    basAnimales::SentenciaRazaPendiente = c;

    CAnimal b;
    // Another animal is saved first. It must neither receive the composition nor use it up, or the
    // animal it was made for would be stored without its breed.
    auto ajena = b.BuscarAnimal(1001, false);
    ajena->setColor(QStringLiteral("Parda"));
    ASSERT_TRUE(ajena->GrabarAnimal());
    EXPECT_EQ(contar(QStringLiteral("RazaAnimales")), 0);
    EXPECT_TRUE(basAnimales::SentenciaRazaPendiente.has_value());

    CAnimal nueva;
    // Written in capitals: the name that links the composition is compared without regard to case,
    // accented letter included.
    nueva.setNombreAnimal(QStringLiteral("RECIÉN"));
    ASSERT_TRUE(nueva.GrabarAnimal());
    EXPECT_EQ(contar(QStringLiteral("RazaAnimales"), QStringLiteral("IDAnimal = ? AND IDRaza1 = 11 AND Num1 = 1"),
                     {qlonglong(nueva.IDAnimal())}), 1);
    // Cleared once written, so that a later save of this or another animal cannot write it again.
    EXPECT_FALSE(basAnimales::SentenciaRazaPendiente.has_value());
}

// ----- look-ups ------------------------------------------------------------------------------

TEST_F(FincaAnimales, BusquedasPorCadaIdentificador)
{
    animal(1, QStringLiteral("ÁUREA"), true, QDate(2020, 1, 1));
    animal(1001, QStringLiteral("O'Higgins"), false, QDate(2020, 1, 1));
    animal(2001, QStringLiteral("50%_lote"), true, QDate(2020, 1, 1), 1001, 1);
    animal(3001, QStringLiteral("Ñandú (3)"), true, QDate(2020, 1, 1), 0, 1);
    // One number is stored without the ending ASO and the other, on the next line, with it. The
    // look-ups use the opposite form, so each direction is covered.
    ejecutar(QStringLiteral("UPDATE Animales SET NumeroMicrochip = '982000111', NumAsoc = '777' WHERE IDAnimal = 1"));
    ejecutar(QStringLiteral("UPDATE Animales SET NumAsoc = '555ASO' WHERE IDAnimal = 1001"));
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (1, 'ÁUREA', 'ÑU-1'), (3001, 'Ñandú (3)', 'T-9')"));

    CAnimal b;
    struct Caso {
        const char* como;
        std::function<std::shared_ptr<CAnimal>()> buscar;
        double id;
    };
    // SQLite folds case for ASCII letters only by default, so names such as ÁUREA test that
    // accented letters are folded too. The other names carry an apostrophe, wildcards and a
    // numbered ending in brackets, which the look-ups must handle as text.
    const Caso casos[] = {
        {"numero", [&] { return b.BuscarAnimal(1001, false); }, 1001},
        {"corto", [&] { return b.BuscarAnimalCorto(1, false); }, 1},
        {"chip", [&] { return b.BuscarAnimalChip(QStringLiteral("982000111"), false); }, 1},
        {"registro con ASO", [&] { return b.BuscarAnimalNumeroRegistro(QStringLiteral("777ASO"), false); }, 1},
        {"registro sin ASO", [&] { return b.BuscarAnimalNumeroRegistro(QStringLiteral("555"), false); }, 1001},
        {"nombre con tildes en minusculas", [&] { return b.BuscarAnimalNombre(QStringLiteral("áurea"), false); }, 1},
        {"nombre con comilla", [&] { return b.BuscarAnimalNombre(QStringLiteral("o'higgins"), false); }, 1001},
        {"nombre y madre con sufijo", [&] { return b.BuscarAnimalNombreYMadre(QStringLiteral("ñandú"), 1, false); }, 3001},
        {"nombre y orejera", [&] { return b.BuscarAnimalNombreYNombreFamiliar(QStringLiteral("Áurea"), QStringLiteral("ñu-1"), false); }, 1},
        {"comodines literales", [&] { return b.BuscarAnimalNombreYMadre(QStringLiteral("50%_lote"), 1, false); }, 2001},
    };
    for (const auto& c : casos) {
        const auto a = c.buscar();
        ASSERT_TRUE(a) << c.como;
        EXPECT_EQ(a->IDAnimal(), c.id) << c.como;
        EXPECT_FALSE(basAnimales::AnimalNuevo) << c.como;
    }
    // '%' and '_' in a name match only themselves.
    EXPECT_EQ(b.BuscarAnimalNombreYMadre(QStringLiteral("%"), 1, false)->IDAnimal(), -1);
    // Taken as a pattern, "_0%" would match the stored name 50%_lote and give a count above 0.
    EXPECT_EQ(b.BuscarAnimalNombreExisteCuenta(QStringLiteral("_0%")), 0);

    // Loaded with True, the animal also carries its parents' names and the sire's registry number,
    // read from the parents' own rows.
    auto full = b.BuscarAnimal(2001, true);
    EXPECT_EQ(full->Padre(), "O'Higgins");
    EXPECT_EQ(full->Madre(), "ÁUREA");
    EXPECT_EQ(full->NumeroAsociacionPadre(), "555ASO");

    // Misses: a fresh object gets -1; a named one the next number.
    CAnimal fresco;
    // A miss still returns an object, so callers have to look at the number and not at the
    // pointer.
    EXPECT_EQ(fresco.BuscarAnimal(42, false)->IDAnimal(), -1);
    EXPECT_TRUE(basAnimales::AnimalNuevo);
    CAnimal nombrado;
    nombrado.setNombreAnimal(QStringLiteral("Otra"));
    // Lowered by hand, so the later check shows that the miss marks the object as new again.
    nombrado.setEsNuevoAnimal(false);
    // The highest number in the farm is 3001, so a named animal that is not found is given 3001 +
    // 1000 = 4001, ready to be saved.
    EXPECT_EQ(nombrado.BuscarAnimal(42, false)->IDAnimal(), 4001);
    EXPECT_TRUE(nombrado.EsNuevoAnimal());

    // Registry beats identification beats ear tag.
    CAnimal r;
    // The three arguments point at three animals: the name at 1001, the ear tag at 3001 and the
    // registry number at 1. The answer therefore shows which of them is tried first.
    const auto porRegistro = r.BuscarAnimalIdAnimalNombreYRegistroA(QStringLiteral("O'Higgins"), QStringLiteral("T-9"), QStringLiteral("777"));
    EXPECT_EQ(porRegistro->IDAnimal(), 1);

    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre) VALUES (9, 'Lote (7)')"));
    // The answer is the next free ending and not a count of rows: one name ending in (7) gives 8,
    // and no match gives 0. The name was put into Identificacion alone, so that table is searched
    // as well.
    EXPECT_EQ(b.BuscarAnimalNombreExisteCuenta(QStringLiteral("Lote")), 8);
    EXPECT_TRUE(b.BuscarAnimalNombreExiste(QStringLiteral("ñandú (3)")));
}

namespace {
// Refuses every call of MAX while it lives: the highest-key query fails as it opens.
int sinMaximo(void*, int accion, const char*, const char* funcion, const char*, const char*)
{
    // For a function call SQLite passes the function's name in this argument. Denying it makes the
    // whole statement fail to compile; other statements are not affected.
    return accion == SQLITE_FUNCTION && funcion && QString::fromUtf8(funcion).compare(u"max", Qt::CaseInsensitive) == 0
               ? SQLITE_DENY
               : SQLITE_OK;
}
}  // namespace

// A miss on a named animal reads the highest key next; that query failing
// is step 2 of its method, and going on leaves the key it had.
TEST_F(FincaAnimales, ElNumeroMasAltoQueNoSeLeeEsElPasoDosDeSuBusqueda)
{
    animal(5, QStringLiteral("Alba"), true, QDate(2020, 1, 1));
    CAnimal nombrado;
    // The name matters: without one the look-up would not go on to ask for a new number, and the
    // query that is refused here would not be run.
    nombrado.setNombreAnimal(QStringLiteral("Otra"));
    const std::pair<const char*, std::function<double()>> casos[] = {
        {"BuscarAnimal", [&] { return nombrado.BuscarAnimal(42, false)->IDAnimal(); }},
        {"BuscarConsecutivoAnimal", [&] { return nombrado.BuscarConsecutivoAnimal(); }},
        {"BuscarConsecutivoAnimalAsociacion", [&] { return nombrado.BuscarConsecutivoAnimalAsociacion(); }},
    };
    for (const auto& [procedimiento, buscar] : casos) {
        SCOPED_TRACE(procedimiento);
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
        // SQLite asks the authorizer while it compiles a statement, so it is set just before the
        // call. A connection holds one at a time, and passing null removes it before the log is
        // read.
        sqlite3_set_authorizer(fincaprueba::conexion().handle(), &sinMaximo, nullptr);
        const double id = buscar();
        sqlite3_set_authorizer(fincaprueba::conexion().handle(), nullptr, nullptr);
        // Had the highest key been read, the answer would be 5 + 1000 = 1005. A number of 0 or
        // less is the key the object had before.
        EXPECT_LE(id, 0);
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
                  QStringLiteral("%1/2").arg(QLatin1String(procedimiento)));
    }
}

// The registry number joins the name look-up unless it is blanks: a tab
// or a no-break space is a number and finds its animal.
TEST_F(FincaAnimales, ElNumeroDeRegistroDeBlancosNoSeBusca)
{
    animal(7, QStringLiteral("Alba"), true, QDate(2020, 1, 1));
    animal(8, QStringLiteral("Brisa"), true, QDate(2020, 1, 1));
    ejecutar(QStringLiteral("UPDATE Animales SET NumAsoc = ? WHERE IDAnimal = 7"), {QStringLiteral("\t")});
    ejecutar(QStringLiteral("UPDATE Animales SET NumAsoc = ? WHERE IDAnimal = 8"), {QStringLiteral("\u00A0")});
    // This animal's registry number is two blanks, the same text the last case looks for. It would
    // be found if blanks were searched; the expected 1009 is instead the next number after 9.
    ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, NumAsoc) VALUES (9, 'Cierzo', '  ')"));
    const std::pair<const char*, double> casos[] = {{"\t", 7}, {"\u00A0", 8}, {"  ", 1009}};
    for (const auto& [registro, esperado] : casos) {
        SCOPED_TRACE(registro);
        CAnimal a;
        a.setNombreAnimal(QStringLiteral("Otra"));
        // The name "Otra" belongs to no animal here, so a hit can come only from the registry
        // number.
        a.setNumeroRegistro(QString::fromUtf8(registro));
        EXPECT_EQ(a.BuscarConsecutivoAnimalAsociacion(), esperado);
    }
}

TEST_F(FincaAnimales, UnNombreDemasiadoLargoNoSeEncuentraSinCajaDeError)
{
    animal(1, QStringLiteral("Brisa"), true, QDate(2020, 1, 1));
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (1, 'Brisa', 'T-9')"));
    // Past the LIKE pattern limit in characters, and in bytes only.
    for (const QString& largo : {QString(100000, u'x'), QString(30000, u'ñ')}) {
        // SQLite limits a LIKE pattern to 50000 bytes by default and raises an error beyond it.
        // The first name exceeds that in characters; the second has 30000 letters of two bytes
        // each, 60000 in all, so a check on the number of characters would let it through.
        CAnimal b;
        EXPECT_EQ(b.BuscarAnimalNombreYMadre(largo, 1, false)->IDAnimal(), -1);
        // The ear tag does belong to animal 1, so this also shows that an unusable name is not
        // dropped from the condition.
        EXPECT_EQ(b.BuscarAnimalNombreYNombreFamiliar(largo, QStringLiteral("T-9"), false)->IDAnimal(), -1);
        EXPECT_EQ(b.BuscarAnimalNombreExisteCuenta(largo), 0);
        EXPECT_EQ(b.BuscarAnimalNombre(largo, false)->IDAnimal(), -1);
        EXPECT_FALSE(b.BuscarAnimalNombreExiste(largo));
    }
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty()) << m_dialogos.textosMostrados().join(u'|').left(300).toStdString();
    EXPECT_EQ(contar(QStringLiteral("RegistroErrores")), 0);

    // The exact name still matches, however long.
    const QString guardado(100000, u'y');
    animal(2001, guardado, true, QDate(2021, 1, 1), 0, 1);
    CAnimal b;
    // Equality has no such limit, so the exact comparison has to remain beside the pattern, or a
    // very long stored name could not be found again.
    EXPECT_EQ(b.BuscarAnimalNombreYMadre(guardado, 1, false)->IDAnimal(), 2001);
}

TEST_F(FincaAnimales, NumerosNuevos)
{
    CAnimal a;
    a.setNombreAnimal(QStringLiteral("X"));
    EXPECT_EQ(a.BuscarConsecutivoAnimal(), 1);
    // Passed empty on purpose: the method fills it with the open farm's connection, which the
    // caller can then go on using.
    std::shared_ptr<db::Connection> vacia;
    EXPECT_EQ(a.ObternerSiguienteIdAnimalDBFinca(vacia), 1);
    EXPECT_EQ(vacia, FarmHandles::farmConnection());
    EXPECT_EQ(a.ObternerSiguienteIdAnimal(), 1);
    // Reference animals are numbered further ahead, 2000 or 3000 past the highest. An empty farm
    // gives 2000 and 3000, and with 1001 stored they become 3001 and 4001, while an animal of the
    // farm gets 2001.
    EXPECT_EQ(a.ObtenerSiguienteIdAnimalReferencia(false), 2000);
    EXPECT_EQ(a.ObtenerSiguienteIdAnimalReferencia(true), 3000);
    CAnimal sinNombre;
    // Without a name no number is given out: 0, even in an empty farm.
    EXPECT_EQ(sinNombre.BuscarConsecutivoAnimal(), 0);

    animal(1001, QStringLiteral("Alta"), true, QDate(2020, 1, 1));
    EXPECT_EQ(a.BuscarConsecutivoAnimal(), 2001);
    EXPECT_EQ(a.ObternerSiguienteIdAnimal(), 2001);
    EXPECT_EQ(a.ObtenerSiguienteIdAnimalReferencia(false), 3001);
    EXPECT_EQ(a.ObtenerSiguienteIdAnimalReferencia(true), 4001);
}

// ----- age, value, category --------------------------------------------------------------------

TEST_F(FincaAnimales, EdadValorYCategoria)
{
    // Ages are whole months counted from days, not from the calendar. At 364 days the animal is 11
    // months old and at 365 it is 12, although by the calendar its twelfth month ends one day
    // later in this leap year.
    animal(1, QStringLiteral("Joven"), true, kHoy.addDays(-364));
    animal(2, QStringLiteral("Anio"), true, kHoy.addDays(-365));
    animal(3, QStringLiteral("Salio"), false, QDate(2020, 1, 1));
    ejecutar(QStringLiteral("UPDATE Animales SET FechaDeSalida = '2019-06-01' WHERE IDAnimal = 3"));
    CAnimal a;
    // The last pair is a number with no animal: its age is 0, not an error.
    const std::pair<double, int> edades[] = {{1, 11}, {2, 12}, {3, 1}, {99, 0}};
    for (const auto& [id, edad] : edades) {
        a.setIDAnimal(id);
        EXPECT_EQ(a.EdadAnimal(kHoy), edad) << id;
    }

    // Value: monthly valuation > entry value > parameters of the last year.
    ejecutar(QStringLiteral("INSERT INTO ParamValor (Fecha, Edad, Valor, PorKilo, Sexo) VALUES ('2023-06-01', 0, 100, 0, -1), "
                            "('2023-06-01', 6, 200, 0, -1), ('2023-06-01', 12, 300, 0, -1), ('2022-01-01', 8, 999, 0, -1)"));
    animal(4, QStringLiteral("Ocho"), true, kHoy.addDays(-250));
    // At 250 days the animal is 8 months old, so the row for age 6 applies, the highest age that
    // does not exceed 8. The row for exactly 8 would give 999, but it is more than a year old.
    EXPECT_EQ(a.BuscarValorAnimalPorIdAnimal(4, true, kHoy), 200);
    ejecutar(QStringLiteral("UPDATE Animales SET ValorIngreso = 450 WHERE IDAnimal = 4"));
    EXPECT_EQ(a.BuscarValorAnimalPorIdAnimal(4, true, kHoy), 450);
    ejecutar(QStringLiteral("INSERT INTO AnimalValorizacion (IDAnimal, Anio, Mes, Valor) VALUES (4, 2024, 3, 512)"));
    EXPECT_EQ(a.BuscarValorAnimalPorIdAnimal(4, true, kHoy), 512);
    // The valuation belongs to March 2024. Asked for April it does not apply, and the entry value
    // counts again. The sex is passed as male here without changing the result, since the
    // parameters are not reached.
    EXPECT_EQ(a.BuscarValorAnimalPorIdAnimal(4, false, kHoy.addMonths(1)), 450);
    EXPECT_EQ(a.BuscarValorAnimalPorIdAnimal(99, false, kHoy), 0);

    // Categories at given dates.
    animal(10, QStringLiteral("Cordera"), true, QDate(2024, 1, 1));
    animal(11, QStringLiteral("Oveja"), true, QDate(2020, 1, 1));
    animal(12, QStringLiteral("Morueco"), false, QDate(2020, 1, 1));
    ejecutar(QStringLiteral("UPDATE Animales SET Rep = -1 WHERE IDAnimal = 12"));
    // This calving falls between the two dates asked for animal 11, so its category number goes
    // from 7 to 9 while the name remains the same. Categories must therefore be worked out for the
    // date given and not for today.
    ejecutar(QStringLiteral("INSERT INTO Partos (IDParto, IDAnimal, Fecha) VALUES (1, 11, '2024-02-01')"));
    ejecutar(QStringLiteral("UPDATE Animales SET FechaDestete = '2024-02-15' WHERE IDAnimal = 10"));
    // The number comes from CCategoria and the name from CAnimal. They are separate calculations
    // and can disagree on purpose, so both are listed for each case.
    struct Caso { qint32 id; bool hembra; QDate fecha; qint32 numero; const char* nombre; };
    const Caso casos[] = {
        {10, true, QDate(2024, 2, 1), 1, "Hembra Crecimiento I"},   // weaned later: name counts it
        {10, true, QDate(2024, 3, 1), 3, "Hembra Crecimiento I"},
        {10, true, QDate(2024, 4, 1), 3, "Hembra Crecimiento I"},   // exactly 3 months: next category
        {10, true, QDate(2024, 7, 2), 5, "Hembra Crecimiento II"},
        {11, true, QDate(2024, 1, 15), 7, "Hembra adulta"},
        {11, true, QDate(2024, 3, 1), 9, "Hembra adulta"},
        {12, false, QDate(2024, 3, 1), 10, "Macho Ceba"},
    };
    for (const auto& c : casos) {
        CCategoria cat;
        EXPECT_EQ(cat.CalculaCategoriaAnimal(c.fecha, c.id, c.hembra), c.numero) << c.id << " " << c.fecha.toString().toStdString();
        // The animal is not loaded: its number and sex are enough, and the rest is read for the
        // date that is asked.
        CAnimal an;
        an.setIDAnimal(c.id);
        an.setSexo(c.hembra);
        EXPECT_EQ(an.CategoriaAnimal(c.fecha), QString::fromUtf8(c.nombre)) << c.id;
    }

    // Each read reports its own step: the calvings' read fails at step 9 and,
    // gone on past, leaves the adult female at 7; the categories' read fails
    // at step 5 and, left, gives the 0 reached so far.
    const struct {
        const char* tabla;
        int respuesta;
        const char* registro;
        qint32 numero;
    } fallos[] = {{"Partos", Dialogos::vbIgnore, "9/CalculaCategoriaAnimal", 7},
                  {"Categorias", Dialogos::vbAbort, "5/CalculaCategoriaAnimal", 0}};
    for (const auto& f : fallos) {
        SCOPED_TRACE(f.tabla);
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.encolarRespuesta(f.respuesta);
        // Only the named table is refused, so the other reads of the calculation work and the
        // reported step belongs to this one. The refusal lasts until the end of the pass.
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QString::fromLatin1(f.tabla));
        CCategoria cat;
        EXPECT_EQ(cat.CalculaCategoriaAnimal(QDate(2024, 3, 1), 11, true), f.numero);
        EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Paso || '/' || Procedimiento) FROM RegistroErrores")).toString(),
                  QString::fromLatin1(f.registro));
    }
}

// The parameters of the last year are taken by calendar day: a row stamped
// hours into the day a year back is of that day, left out; one of the day
// after counts.
TEST_F(FincaAnimales, ValorPorParametrosDelUltimoAnioPorDias)
{
    animal(4, QStringLiteral("Ocho"), true, kHoy.addDays(-250));
    CAnimal a;
    ejecutar(QStringLiteral("INSERT INTO ParamValor (Fecha, Edad, Valor, PorKilo, Sexo) VALUES "
                            "('2023-03-01 10:00:00', 6, 777, 0, -1)"));
    EXPECT_EQ(a.BuscarValorAnimalPorIdAnimal(4, true, kHoy), 0);
    ejecutar(QStringLiteral("INSERT INTO ParamValor (Fecha, Edad, Valor, PorKilo, Sexo) VALUES "
                            "('2023-03-02 08:00:00', 4, 333, 0, -1)"));
    // The earlier row is for age 6 and this one for age 4, so at 8 months the earlier one would
    // win if it counted. Getting 333 and not 777 shows that it is still left out.
    EXPECT_EQ(a.BuscarValorAnimalPorIdAnimal(4, true, kHoy), 333);
}

// The age's query fails while it is being opened: step 1; leaving gives 0.
TEST_F(FincaAnimales, UnaEdadQueNoSeLeeVaAlManejadorEnElPasoUno)
{
    animal(1, QStringLiteral("Joven"), true, kHoy.addDays(-364));
    // Without its table the query cannot even be prepared, so the failure comes before any row is
    // read. The table gets its name back at the end.
    ejecutar(QStringLiteral("ALTER TABLE Animales RENAME TO AnimalesAparte"));
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    CAnimal a;
    a.setIDAnimal(1);
    EXPECT_EQ(a.EdadAnimal(kHoy), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString(),
              "EdadAnimal/1");
    ejecutar(QStringLiteral("ALTER TABLE AnimalesAparte RENAME TO Animales"));
}

TEST_F(FincaAnimales, ValoresParametroPorClaveYFechaComoFecha)
{
    cValor v;
    v.setFecha(QStringLiteral("05/03/2024"));   // a spreadsheet's day-first date
    v.setEdad(6);
    v.setSexo(true);
    v.setValor(120);
    EXPECT_TRUE(v.Guardar());
    EXPECT_EQ(escalar(QStringLiteral("SELECT substr(Fecha, 1, 10) FROM ParamValor")).toString(), "2024-03-05");
    // Saving the same date, age and sex again replaces the value, so importing a sheet twice does
    // not double its rows.
    v.setValor(150);
    EXPECT_TRUE(v.Guardar());
    EXPECT_EQ(contar(QStringLiteral("ParamValor")), 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParamValor")).toDouble(), 150);
    // The copy differs only in sex and makes a row of its own, so the sex is part of the key.
    cValor otroSexo = v;
    otroSexo.setSexo(false);
    EXPECT_TRUE(otroSexo.Guardar());
    EXPECT_EQ(contar(QStringLiteral("ParamValor")), 2);
    cValor malo;
    malo.setFecha(QStringLiteral("no es fecha"));
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    // A date that cannot be read stops the save before anything is written. It is not replaced by
    // an empty date or by today.
    EXPECT_FALSE(malo.Guardar());
    EXPECT_EQ(contar(QStringLiteral("ParamValor")), 2);
}

// ----- last events and open days --------------------------------------------------------------

// Two calvings stored at one moment (a calving keyed twice): the panel shows
// the number of the first row the file returns to the look-up by date, newest
// first, through its index by animal, date and number read backwards.
TEST_F(FincaAnimales, DeDosPartosDeUnMomentoSeVeElDeMayorNumero)
{
    animal(2, QStringLiteral("Vaca"), true, QDate(2019, 1, 1));
    // Calving 3 is inserted before 2, so the order of insertion does not by itself put the highest
    // number last.
    ejecutar(QStringLiteral("INSERT INTO Partos (IDParto, IDAnimal, Fecha) VALUES (1, 2, '2022-11-22'), (3, 2, '2023-11-22'), "
                            "(2, 2, '2023-11-22')"));
    // Checks the ground that the next expectation stands on. SQL leaves the order of equal dates
    // open, so if the index or the query plan changed, this line would fail first and say why.
    ASSERT_EQ(escalar(QStringLiteral("SELECT IDParto FROM Partos WHERE IDAnimal = 2 ORDER BY Fecha DESC")).toInt(), 3);
    CAnimal a;
    a.setIDAnimal(2);
    EXPECT_EQ(a.BuscarUltimoParto(), QStringList({"3", "22/11/2023", ""}));
}

TEST_F(FincaAnimales, UltimosEventosYDiasAbiertos)
{
    animal(1, QStringLiteral("Toro"), false, QDate(2018, 1, 1));
    animal(2, QStringLiteral("Vaca"), true, QDate(2019, 1, 1));
    const qlonglong v = 2;
    // The weighing of 1 March is today's and the one of 25 February has weight 0. The result below
    // uses neither, so the last two that count are those of 10 and 20 February.
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-02-10', 40), (?, '2024-02-20', 42.5), "
                            "(?, '2024-03-01', 50), (?, '2024-02-25', 0)"), {v, v, v, v});
    // An animal without a number gives three empty texts, so a panel can fill its boxes without
    // checking the size of the list.
    EXPECT_EQ(CAnimal().BuscarUltimoPesaje(), QStringList({"", "", ""}));
    CAnimal a;
    a.setIDAnimal(2);
    a.setSexo(true);
    // The third text is the daily gain: (42.5 - 40) / 10 days = 0.25.
    EXPECT_EQ(a.BuscarUltimoPesaje(), QStringList({"42.5", "20/02/2024", "0.25"}));
    // Now the two latest weighings share a day, and the gain would be divided by 0 days.
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-02-20', 41)"), {v});
    // Same-day weighings: the gain's division goes to the central handler;
    // going on leaves the gain empty, leaving returns no list.
    int informes = 0;
    ControlErrores::setObservador([&](long numero, const QString&, const QString& modulo) {
        informes += numero == ControlErrores::Err::DivisionPorCero && modulo == QLatin1String("cAnimal");
    });
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const QStringList mismoDia = a.BuscarUltimoPesaje();
    EXPECT_EQ(mismoDia, QStringList({"42.5", "20/02/2024", ""}));
    m_dialogos.encolarRespuesta(Dialogos::vbAbort);
    // Leaving gives an empty list, not three empty texts. A caller that reads the first text must
    // check the size after an error.
    EXPECT_TRUE(a.BuscarUltimoPesaje().isEmpty());
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(informes, 2);

    // The heat of today counts and the one of tomorrow does not, unlike the weighings, where
    // today's was passed over. Without a sire the heat is shown as not served.
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro) VALUES (2, '2024-01-05', 1), (2, '2024-03-01', NULL), "
                            "(2, '2024-03-02', 1)"));
    EXPECT_EQ(a.BuscarUltimoCalorServicio(), QStringList({"Calor no servido", "01/03/2024", ""}));
    // Counting 45 days back from this palpation puts the conception on 18 December 2023. The open
    // days further down are taken from the calving of 22 November to that date: 26 days.
    ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (2, '2024-02-01', 45)"));
    EXPECT_EQ(a.BuscarUltimaPalpacion(), QStringList({"Preñada", "01/02/2024", "45"}));
    // Her calving-0 row alone, without a date: the calving number "0".
    ejecutar(QStringLiteral("INSERT INTO Partos (IDParto, IDAnimal, IDCria) VALUES (0, 2, 0)"));
    EXPECT_EQ(a.BuscarUltimoParto(), QStringList({"0", "", ""}));
    ejecutar(QStringLiteral("INSERT INTO Partos (IDParto, IDAnimal, Fecha) VALUES (1, 2, '2023-11-22')"));
    // Once a dated calving exists, it is shown instead of the row 0, which has no date to sort by.
    EXPECT_EQ(a.BuscarUltimoParto(), QStringList({"1", "22/11/2023", ""}));
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (2, '2023-12-01', 2.5)"));
    // The third text is the day of lactation, counted from 1 on the day of calving: from 22
    // November to 1 December are 9 days, so day 10.
    EXPECT_EQ(a.BuscarUltimoControlLechero(), QStringList({"2.5", "01/12/2023", "10"}));
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 2, '2024-03-01')"));
    EXPECT_EQ(a.BuscarLocalizacionActual(), QStringList({"General", "01/03/2024", ""}));

    // A text made from an empty column goes to the central handler: going on
    // leaves it empty and fills the texts after it.
    ejecutar(QStringLiteral("UPDATE Potreros SET Nombre = NULL WHERE IDPotrero = 1"));
    ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (2, '2024-02-02', NULL)"));
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (2, '2023-12-02', NULL)"));
    int nulos = 0;
    ControlErrores::setObservador([&](long numero, const QString&, const QString& modulo) {
        nulos += numero == ControlErrores::Err::UsoNoValidoDeNull && modulo == QLatin1String("cAnimal");
    });
    // One answer for each of the three look-ups, since each meets exactly one empty column. The
    // observer counts the errors of that kind, so an extra or a missing one would show.
    for (int i = 0; i < 3; ++i)
        m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_EQ(a.BuscarLocalizacionActual(), QStringList({"", "01/03/2024", ""}));
    // Empty gestation days leave the third text blank after the error, and the finding itself
    // reads as not pregnant.
    EXPECT_EQ(a.BuscarUltimaPalpacion(), QStringList({"Vacía", "02/02/2024", ""}));
    EXPECT_EQ(a.BuscarUltimoControlLechero(), QStringList({"", "02/12/2023", "11"}));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(nulos, 3);
    // Removed so that the open days rest on the palpation with 45 days alone.
    ejecutar(QStringLiteral("DELETE FROM Palpaciones WHERE DiasGestacion IS NULL"));

    // Open days: calved 2023-11-22, conceived 2024-02-01 less 45 days.
    EXPECT_EQ(a.BuscarDiasAbiertos(), QDate(2023, 11, 22).daysTo(QDate(2024, 2, 1).addDays(-45)));
    // A new object is male, so no sex has to be set to get the -1 that means open days do not
    // apply.
    CAnimal macho;
    macho.setIDAnimal(1);
    EXPECT_EQ(macho.BuscarDiasAbiertos(), -1);

    // Maidens: fit from birth + EdadAptaNovillas months.
    ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAptaNovillas', '12')"));
    // Born 12 months before 31 January 2024, so she became fit 30 days ago and has been open since
    // then.
    animal(3, QStringLiteral("Apta"), true, kHoy.addDays(-30).addMonths(-12));
    // This one reaches 12 months on 1 April. Until then there are no open days to count, hence -1
    // and not a negative number of days.
    animal(4, QStringLiteral("Pronto"), true, kHoy.addMonths(1).addMonths(-12));
    CAnimal n3, n4;
    n3.setIDAnimal(3);
    n3.setSexo(true);
    n4.setIDAnimal(4);
    n4.setSexo(true);
    EXPECT_EQ(n3.BuscarDiasAbiertos(), 30);
    EXPECT_EQ(n4.BuscarDiasAbiertos(), -1);

    // A conception that cannot be read: going on counts her open days so far.
    ejecutar(QStringLiteral("DROP VIEW sb_FechaConcepcion"));
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    // Without a conception the count runs on to today: 100 days from 22 November to 1 March, where
    // the pregnancy had stopped it at 26.
    EXPECT_EQ(a.BuscarDiasAbiertos(), QDate(2023, 11, 22).daysTo(kHoy));
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_EQ(n3.BuscarDiasAbiertos(), 30);
}

// ----- pedigree and family ------------------------------------------------------------------

TEST_F(FincaAnimales, PedigriYFamilia)
{
    // Grandparents 1..4, the parents 11 (sire) and 12 (dam), the animal 20.
    animal(1, QStringLiteral("PP"), false, QDate(2010, 1, 1));
    animal(2, QStringLiteral("PM"), true, QDate(2010, 1, 1));
    animal(3, QStringLiteral("MP"), false, QDate(2010, 1, 1));
    animal(4, QStringLiteral("MM"), true, QDate(2010, 1, 1), 0, 77);  // her dam is not in this farm
    // The last two arguments link each animal to its sire and dam, and the pedigree is walked
    // through these numbers.
    animal(11, QStringLiteral("Padre"), false, QDate(2015, 1, 1), 1, 2);
    animal(12, QStringLiteral("Madre"), true, QDate(2015, 1, 1), 3, 4);
    animal(20, QStringLiteral("Cria"), true, QDate(2020, 1, 1), 11, 12);
    ejecutar(QStringLiteral("UPDATE Animales SET Familia = 'Rosa''s' WHERE IDAnimal = 12"));
    ejecutar(QStringLiteral("UPDATE Animales SET NumAsoc = 'R-3' WHERE IDAnimal = 3"));
    CAnimal a;
    const char* esperados[] = {"PP", "PM", "MP", "MM"};
    for (int p = 1; p <= 4; ++p) {
        // The places run sire's sire, sire's dam, dam's sire, dam's dam, so 1 and 2 are on the
        // sire's side and 3 and 4 on the dam's.
        const auto ab = a.buscarAbuelo(20, p);
        ASSERT_TRUE(ab) << p;
        EXPECT_EQ(ab->NombreAnimal(), esperados[p - 1]);
    }
    // The dam's number is given as stored, even though no animal 77 exists in this farm. Having a
    // number does not mean that the animal can be loaded.
    EXPECT_EQ(a.buscarAbuelo(20, 4)->IdMadre(), 77);
    EXPECT_EQ(a.buscarAntepasado(20, 12), "-");
    EXPECT_EQ(a.buscarAntepasadoRegistro(20, 3), "R-3");
    // The animal in place 1 exists but has no registry number, and it reads "-" just as a missing
    // ancestor does.
    EXPECT_EQ(a.buscarAntepasadoRegistro(20, 1), "-");
    EXPECT_EQ(a.buscarAntepasado(12, 9), "-");
    // The text look-ups put "-" where there is no ancestor; this one returns a null pointer, which
    // the caller has to check.
    EXPECT_FALSE(a.buscarBisabuelo(20, 5));

    // A read that fails, answered "leave": each text look-up reports under
    // its own name and gives the empty text it holds, not "-".
    const std::pair<const char*, std::function<QString()>> textos[] = {
        {"buscarAntepasado", [&] { return a.buscarAntepasado(20, 1); }},
        {"buscarAntepasadoNombreFamiliar", [&] { return a.buscarAntepasadoNombreFamiliar(20, 6); }},
        {"buscarAntepasadoRegistro", [&] { return a.buscarAntepasadoRegistro(20, 3); }},
    };
    for (const auto& [nombre, leer] : textos) {
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
        // Made anew at each pass, so the list of reports starts empty and must end with exactly
        // one entry for the look-up being tried.
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("Animales"));
        EXPECT_EQ(leer(), QString()) << nombre;
        ASSERT_EQ(rechazo.informados.size(), 1) << nombre;
        EXPECT_TRUE(rechazo.informados[0].endsWith(u'.' + QString::fromLatin1(nombre))) << rechazo.informados[0].toStdString();
    }

    EXPECT_EQ(a.ObtenerIDPadre(20), 11);
    // An unknown animal has dam 0, the number that means no parent, and on the next line an entry
    // value given as the text "0".
    EXPECT_EQ(a.ObtenerIDMadre(999), 0);
    EXPECT_EQ(a.ObtenerValorEntrada(999), "0");
    // The family comes from the dam: animal 20 takes that of 12. Animal 11 has a dam without a
    // family, so the proposed one is used.
    EXPECT_EQ(a.ObtenerFamiliaAnimalPorIDAnimal(20, QStringLiteral("Otra")), "Rosa's");
    EXPECT_EQ(a.ObtenerFamiliaAnimalPorIDAnimal(11, QStringLiteral("Otra")), "Otra");
    // Works out the family in the same way and stores it, so the apostrophe has to survive being
    // read and written again.
    a.AsignarFamilia(20);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Familia FROM Animales WHERE IDAnimal = 20")).toString(), "Rosa's");
    // A failed read, answered "leave": each family look-up reports under its
    // own name and gives the empty text, not the proposed family.
    const std::pair<const char*, std::function<QString()>> familias[] = {
        {"ObtenerFamiliaAnimal", [&] { a.setIDAnimal(20); return a.ObtenerFamiliaAnimal(QStringLiteral("Otra")); }},
        {"ObtenerFamiliaAnimalPorIDAnimal", [&] { return a.ObtenerFamiliaAnimalPorIDAnimal(20, QStringLiteral("Otra")); }},
    };
    // The first entry works on the object's own animal, so its function sets the number before
    // calling. The second takes the number as an argument.
    for (const auto& [nombre, leer] : familias) {
        m_dialogos.encolarRespuesta(Dialogos::vbAbort);
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("Animales"));
        EXPECT_EQ(leer(), QString()) << nombre;
        ASSERT_EQ(rechazo.informados.size(), 1) << nombre;
        EXPECT_TRUE(rechazo.informados[0].endsWith(u'.' + QString::fromLatin1(nombre))) << rechazo.informados[0].toStdString();
    }

    ejecutar(QStringLiteral("UPDATE Animales SET FechaDeSalida = '2024-03-01 17:30:00' WHERE IDAnimal = 20"));
    // The exit was at 17:30 and is still found when asked for that same day, so the comparison
    // starts at midnight. On the following day nothing is found and the zero date comes back.
    EXPECT_EQ(a.ObtenerSalidaPosteriorOIgualAFecha(20, kHoy).date(), kHoy);
    EXPECT_EQ(a.ObtenerSalidaPosteriorOIgualAFecha(20, kHoy.addDays(1)).date(), QDate(1899, 12, 30));
}

// ----- deleting, reviving, names ---------------------------------------------------------------

TEST_F(FincaAnimales, BorrarYRevivirConLapidas)
{
    animal(1001, QStringLiteral("Borrada"), true, QDate(2020, 1, 1));
    animal(2001, QStringLiteral("Receptora"), true, QDate(2019, 1, 1));
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (1001, 'Borrada', 'B-1')"));
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (1, 1001, '2020-01-01')"));
    // Animal 1001 appears in both roles. Its own service goes with it; the service of animal 2001
    // belongs to her, so it stays although its sire is deleted.
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro) VALUES (1001, '2023-01-01', 5), (2001, '2023-01-01', 1001)"));
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (1001, '2023-01-01', 30)"));
    ejecutar(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, IDMadreGenetica, IDPadre) VALUES (2001, 1001, 5)"));
    // The animal is the third offspring of this calving. The calving is the dam's record and must
    // stay, with just that reference cleared.
    ejecutar(QStringLiteral("INSERT INTO Partos (IDParto, IDAnimal, Fecha, IDCria, IDCria3) VALUES (5, 2001, '2022-01-01', 7, 1001)"));

    // A failure half-way leaves everything as it was.
    ejecutar(QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON Trazabilidad BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // The trigger fires for a deleted row, so there has to be one for the failure to happen at
    // all.
    ejecutar(QStringLiteral("INSERT INTO Trazabilidad (IDAnimal, FechaEntrada) VALUES (1001, '2020-01-01')"));
    CAnimal a;
    EXPECT_FALSE(a.BorraAnimal(1001, *FarmHandles::farmConnection()));
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 1001")), 1);
    // No tombstones may remain either. One left behind would announce the deletion of a row that
    // still exists.
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), 0);
    ejecutar(QStringLiteral("DROP TRIGGER no_borrar"));

    // Identification and grazing rows are counted and not taken as 1, so rows that the helper may
    // have added are included. Each deleted row must leave one tombstone, the animal's own row
    // among them.
    const qint64 filasTotales = contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = 1001")) +
                                contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 1001")) + 1 /*servicio*/ + 1 /*pesaje*/ +
                                1 /*transferencia*/ + 1 /*trazabilidad*/ + 1 /*animal*/;
    // The guids have to be collected now: after the deletion the tombstones are the only place
    // where they are found.
    QStringList guids;
    for (const char* sql : {"SELECT GuidIdentificacion FROM Identificacion WHERE IDAnimal = 1001",
                            "SELECT GuidPesaje FROM Pesajes WHERE IDAnimal = 1001",
                            "SELECT GuidAnimal FROM Animales WHERE IDAnimal = 1001",
                            "SELECT GuidTransferenciaEmbrion FROM TransferenciaEmbriones WHERE IDMadreGenetica = 1001"})
        guids << escalar(QString::fromLatin1(sql)).toString();
    EXPECT_TRUE(a.BorraAnimal(1001, *FarmHandles::farmConnection()));
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 1001")), 0);
    EXPECT_EQ(contar(QStringLiteral("Pesajes")), 0);
    EXPECT_EQ(contar(QStringLiteral("TransferenciaEmbriones")), 0);
    EXPECT_EQ(contar(QStringLiteral("CaloresServicios")), 1);  // where it was the sire, the service stays
    // The first offspring, 7, is untouched and the third is 0, so the clearing looks at each
    // offspring column separately.
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDCria || '/' || IDCria3 FROM Partos WHERE IDAnimal = 2001")).toString(), "7/0");
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado")), filasTotales);
    for (const QString& g : guids)
        EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("GuidRegistro = ?"), {g}), 1) << g.toStdString();

    // A new animal given the number again inherits nothing.
    animal(1001, QStringLiteral("Otra"), true, QDate(2023, 1, 1));
    CAnimal b;
    // The deleted animal had ear tag B-1. Finding it here would mean that an orphaned
    // identification row had passed to the animal that took over the number.
    EXPECT_EQ(b.BuscarAnimal(1001, false)->NombreFamiliar(), "");

    // Reviving an animal that left for another farm.
    animal(3001, QStringLiteral("Viajera--"), true, QDate(2020, 1, 1));
    // The exit is recorded in the animal's row, in SalidaAnimales, in its grazing and in its stays
    // at farms, and reviving has to undo all four.
    ejecutar(QStringLiteral("UPDATE Animales SET FechaDeSalida = '2024-01-01', MotivoSalida = 1, Presente = 0 WHERE IDAnimal = 3001"));
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (3001, 'Viajera--', 'V-9-')"));
    ejecutar(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Fecha) VALUES (3001, '2024-01-01')"));
    ejecutar(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (1, 3001, '2020-01-01', '2024-01-01')"));
    // Its stays: two closed the same last day (entered 2020-01-01, read
    // first, and 2022-06-01), an older one, and the one open elsewhere.
    ejecutar(QStringLiteral("INSERT INTO Trazabilidad (IDAnimal, NombreFinca, FechaEntrada, FechaSalida) VALUES "
                            "(3001, 'Aqui', '2020-01-01', '2024-01-01'), (3001, 'Aqui', '2022-06-01', '2024-01-01'), "
                            "(3001, 'Antes', '2019-01-01', '2019-12-31'), (3001, 'Otra', '2024-01-01', NULL)"));
    // Deleting the first animal has already left a tombstone for this table, so the check is for
    // one more and not for one.
    const qint64 tumbasAntes = contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Trazabilidad'"));
    CAnimal r;
    r.RevivirAnimal(3001, *FarmHandles::farmConnection());
    // The open stay goes with its tombstone; only the stays that entered on
    // the first one's day open again.
    EXPECT_EQ(contar(QStringLiteral("Trazabilidad"), QStringLiteral("IDAnimal = 3001 AND NombreFinca = 'Otra'")), 0);
    EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'Trazabilidad'")), tumbasAntes + 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT group_concat(substr(FechaEntrada, 1, 10), ',') FROM Trazabilidad "
                                     "WHERE IDAnimal = 3001 AND FechaSalida IS NULL")).toString(),
              "2020-01-01");
    // One dash goes from the end of the name, "Viajera--" to "Viajera-", and the ear tag keeps the
    // dash inside it, "V-9-" to "V-9". The exit is cleared in both forms: reason 0 and no date.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre || '|' || Presente || '|' || CAST(MotivoSalida AS INTEGER) || '|' || ifnull(FechaDeSalida, 'nulo') "
                                     "FROM Animales WHERE IDAnimal = 3001")).toString(), "Viajera-|-1|0|nulo");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Orejera FROM Identificacion WHERE IDAnimal = 3001")).toString(), "V-9");
    EXPECT_EQ(contar(QStringLiteral("SalidaAnimales")), 0);
    EXPECT_EQ(contar(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 3001 AND FechaSalida IS NULL")), 1);

    // Without a dash in its name or ear tag the identification is not saved
    // again; with one inside, it is, unchanged.
    for (const char* nombre : {"Quieta", "Qui-eta"}) {
        // The fourth character tells the two names apart: "Qui-eta" has its dash there and gets
        // 3003, "Quieta" gets 3002.
        const qlonglong id = nombre[3] == '-' ? 3003 : 3002;
        animal(id, QString::fromLatin1(nombre), true, QDate(2020, 1, 1));
        ejecutar(QStringLiteral("UPDATE Animales SET FechaDeSalida = '2024-01-01', Presente = 0 WHERE IDAnimal = ?"), {id});
        ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera, Modificado) VALUES (?, ?, 'Q9', '2000-01-01')"),
                 {id, QString::fromLatin1(nombre)});
        CAnimal q;
        q.RevivirAnimal(long(id), *FarmHandles::farmConnection());
        // The third part is 1 while the row still carries its old stamp, that is, when it was not
        // saved again.
        EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre || '|' || Orejera || '|' || (substr(Modificado, 1, 4) = '2000') "
                                         "FROM Identificacion WHERE IDAnimal = ?"),
                          {id})
                      .toString(),
                  QString::fromLatin1(nombre) + (id == 3002 ? QStringLiteral("|Q9|1") : QStringLiteral("|Q9|0")))
            << nombre;
    }
}

TEST_F(FincaAnimales, UnManejadorDeOtraFincaNuncaApuntaALaAbierta)
{
    animal(1001, QStringLiteral("Local"), true, QDate(2020, 1, 1));
    auto otra = db::Connection::open(fincaprueba::copiarPlantilla(QStringLiteral("otra.fin")),
                                     ProgramSettings::farmDatabasePassword());
    otra->close();  // its handle is gone: 3420
    CAnimal a;
    // The open farm also has an animal 1001. If a dead connection were quietly replaced by the
    // open one, the wrong animal would be deleted, so the call has to fail and leave it alone.
    EXPECT_FALSE(a.BorraAnimal(1001, *otra));
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 1001")), 1);
}

// A read that fails is told apart from "no such row": the look-up's animal,
// the category and the valuation row each say their read did not run.
TEST_F(FincaAnimales, UnaLecturaFallidaSeDistingueDeNoHaberFila)
{
    animal(1001, QStringLiteral("Local"), true, QDate(2020, 1, 1));
    auto otra = db::Connection::open(fincaprueba::copiarPlantilla(QStringLiteral("otra.fin")),
                                     ProgramSettings::farmDatabasePassword());
    otra->close();

    CAnimal enLaFinca;
    const auto hallado = enLaFinca.BuscarAnimal(1001, false);
    ASSERT_TRUE(hallado);
    EXPECT_EQ(hallado->IDAnimal(), 1001);
    EXPECT_FALSE(hallado->LecturaFallida());
    // Number 999 does not exist, but the read itself worked, so the flag stays down. The number -1
    // alone cannot tell this apart from a failure.
    EXPECT_FALSE(enLaFinca.BuscarAnimal(999, false)->LecturaFallida());
    EXPECT_FALSE(enLaFinca.LecturaFallida());

    // Bound to the closed connection, so each read fails. The animal searched for exists in the
    // open farm, and finding it would mean the object had switched files.
    CAnimal enOtra(*otra);
    const auto fallido = enOtra.BuscarAnimal(1001, false);
    ASSERT_TRUE(fallido);  // the handler's box went on past the step
    EXPECT_EQ(fallido->IDAnimal(), -1);
    EXPECT_TRUE(fallido->LecturaFallida());
    // The flag is raised on the object that searched as well as on the one it returned, so a
    // caller may ask either.
    EXPECT_TRUE(enOtra.LecturaFallida());

    CCategoria categoria;
    categoria.setIDAnimal(1001);
    categoria.setSexo(-1);
    EXPECT_FALSE(categoria.CalculaNombreCategoria(kHoy).isEmpty());
    EXPECT_FALSE(categoria.LecturaFallida());
    cValor valor;
    // True says that the read ran, not that a row was found. That is what sets it apart from the
    // call after the table is renamed.
    EXPECT_TRUE(valor.Init(QStringLiteral("2024-01-01"), 12, false, true));

    ejecutar(QStringLiteral("ALTER TABLE Categorias RENAME TO CategoriasFuera"));
    ejecutar(QStringLiteral("ALTER TABLE ParamValor RENAME TO ParamValorFuera"));
    // The same object worked a moment ago, so the flag has to follow the latest read and not the
    // first one.
    EXPECT_TRUE(categoria.CalculaNombreCategoria(kHoy).isEmpty());
    EXPECT_TRUE(categoria.LecturaFallida());
    EXPECT_FALSE(valor.Init(QStringLiteral("2024-01-01"), 12, false, true));
}

TEST_F(FincaAnimales, GuionesDeNombresRepetidos)
{
    animal(1, QStringLiteral("AB-12"), true, QDate(2020, 1, 1));
    animal(2, QStringLiteral("ab12-"), true, QDate(2020, 1, 1));
    animal(3, QStringLiteral("AB12"), true, QDate(2020, 1, 1));
    // Both ear tags are empty, so as tags these two animals share one value, while as names all
    // three are alike once case and dashes are set aside.
    ejecutar(QStringLiteral("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera) VALUES (3, 'AB12', ''), (2, 'ab12-', '')"));
    CAnimal a;
    a.AsignarGuionNombreAnimal(3);
    // As many dashes are added as there are animals sharing the name, itself included: three here,
    // and one further down for "Suelta", which is alone. The ear tag is counted separately and
    // gets two.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 3")).toString(), "AB12---");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Orejera FROM Identificacion WHERE IDAnimal = 3")).toString(), "--");
    // A second call must not add more, so the routine can be run again on an animal that is
    // already marked.
    a.AsignarGuionNombreAnimal(3);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 3")).toString(), "AB12---");
    EXPECT_EQ(a.ObtenerNombre(3), "AB12---");
    ejecutar(QStringLiteral("UPDATE Identificacion SET Nombre = '' WHERE IDAnimal = 2"));
    // The identification name comes first, and when it is empty the name in the animal's row is
    // used. For an unknown animal the text is empty.
    EXPECT_EQ(a.ObtenerNombre(2), "ab12-");
    EXPECT_EQ(a.ObtenerNombreAnimal(99), "");

    // An animal without an identification row keeps none; its name still
    // takes its dash.
    animal(4, QStringLiteral("Suelta"), true, QDate(2020, 1, 1));
    a.AsignarGuionNombreAnimal(4);
    EXPECT_EQ(contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = 4")), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 4")).toString(), "Suelta-");

    // Bound to another farm file, the object still marks the open farm's
    // animal; the other file's animal of that number keeps its name.
    animal(5, QStringLiteral("Viajera"), true, QDate(2020, 1, 1));
    auto otra = otraFinca();
    otra->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) VALUES (5, 'Quieta', -1, -1)"));
    CAnimal b(*otra);
    b.AsignarGuionNombreAnimal(5);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 5")).toString(), "Viajera-");
    EXPECT_EQ(otra->scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 5")).toString(), "Quieta");
}

// The registry's selections read the open farm, even from an object bound
// to another farm file: the period five years of 365 days back to today
// (across two 29 Februaries), then the listing's work table.
TEST_F(FincaAnimales, SeleccionesDelRegistroLeenLaFincaAbierta)
{
    // The listing's work table may not exist yet in a new farm file. Its single row, animal 7, is
    // what marks the open farm as the source when it comes back.
    ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS Personalizado (IDAnimal INTEGER)"));
    ejecutar(QStringLiteral("DELETE FROM Personalizado"));
    ejecutar(QStringLiteral("INSERT INTO Personalizado (IDAnimal) VALUES (7)"));
    auto otra = otraFinca();
    // Counted beforehand, so it does not matter how many periods the other file already holds; the
    // check is that none was added.
    const qint64 fechasOtra = otra->scalar(QStringLiteral("SELECT count(*) FROM FechasListados")).toLongLong();
    CAnimal b(*otra);
    auto st = b.AnimalesParaRegistroIlvo();
    ASSERT_TRUE(st);
    ASSERT_TRUE(st->next());
    EXPECT_EQ(st->value(0).toInt(), 7);
    // Releases the open statement before the tables are read again.
    st.reset();
    EXPECT_EQ(escalar(QStringLiteral("SELECT date(Inicial) || '/' || date(Final) FROM FechasListados")).toString(),
              "2019-03-03/2024-03-01");
    EXPECT_EQ(otra->scalar(QStringLiteral("SELECT count(*) FROM FechasListados")).toLongLong(), fechasOtra);
    auto inventario = b.AnimalesInventarioIlvo();
    EXPECT_TRUE(inventario);
    EXPECT_EQ(contar(QStringLiteral("RegistroErrores")), 0);
}

TEST_F(FincaAnimales, LasTablasDelCatalogoUsadasExisten)
{
    // These numbers are entries of the synchroniser's table catalogue. Each must lead to a table
    // of the farm and to its guid column, since a tombstone names a row by its table and guid.
    for (int n : {9, 12, 15, 26, 30, 50, 90, 91, 92, 108, 122, 123}) {
        const QString tabla = basSincronizador::TablaLocal(n);
        ASSERT_FALSE(tabla.isEmpty()) << n;
        EXPECT_TRUE(con()->hasTable(tabla)) << tabla.toStdString();
        // SQLite ignores case in column names, so the catalogue's spelling need not be that of the
        // schema.
        EXPECT_TRUE(con()->columnNames(tabla).contains(basSincronizador::ColumnaGuid(n), Qt::CaseInsensitive)) << tabla.toStdString();
    }
}
