// The data side of the animal dialogs, on a real farm file.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "core/ControlErrores.h"

#include "animals/AdministradorIdentificaciones.h"
#include "animals/AnimalReferencia.h"
#include "animals/EditorRazas.h"
#include "animals/ValorAnimal.h"
#include "animals/basDialogosAnimal.h"
#include "core/ProgramSettings.h"
#include "core/FarmHandles.h"
#include "core/FincaActual.h"
#include "core/AppPaths.h"

#include <QDir>
#include <QLocale>

#include <sqlite3.h>

using fincaprueba::FincaAnimales;

namespace {
// A birth date for the animals whose age plays no part in the case. Tests that check stored dates
// use dates of their own, so a mix-up between two date columns shows.
const QDate kNac(2020, 5, 1);
}

// ----- frmDetalleParto ----------------------------------------------------------------------

TEST_F(FincaAnimales, DetallePartoValidaCadaCriaEnOrden)
{
    // The name has the shape that NombrePropuesto builds further down (a name and two numbers
    // joined by dots), so a proposed name can meet an animal already in the farm.
    animal(10, QStringLiteral("Lola.2.1"), true, kNac);
    using basDialogosAnimal::Cria;
    struct Caso {
        const char* nombre;
        // A calf is its name, its sex and its weight as typed. The sex is a QVariant because code
        // 0 is a valid choice: an unset value, as calf B has in "sin sexo", must stay distinct
        // from it.
        QList<Cria> crias;
        // Zero-based place of the first calf refused: 1 means the second calf of the list.
        int fila;  // -1: passes
        const char* mensaje;
    };
    // A blank weight passes but a typed 0 does not. The two number messages differ by how the text
    // starts: "kg3" has no leading number and is refused like a 0, while "3x5" starts as a number
    // and is refused as not numeric.
    const Caso casos[] = {
        {"pasan los cinco códigos y un peso en blanco",
         {{"A", 0, ""}, {"B", -1, "3.5"}, {"C", 3, ""}, {"D", 4, " "}, {"E", 5, "2"}}, -1, ""},
        {"nombre ya en la finca, otra grafía", {{"lola.2.1", -1, ""}}, 0,
         "Ya Existe un animal con el nombre lola.2.1 en la finca."},
        // Compared as typed: an edge blank makes another name for the farm.
        {"nombre de la finca con un blanco al final", {{"Lola.2.1 ", -1, ""}}, -1, ""},
        {"sin sexo", {{"A", 0, ""}, {"B", QVariant(), ""}}, 1, "Debe seleccionar el sexo del animal B"},
        {"peso 0", {{"A", 0, "0"}}, 0, "El peso del animal A debe ser mayor que 0"},
        {"peso sin número al inicio", {{"A", 0, "kg3"}}, 0, "El peso del animal A debe ser mayor que 0"},
        // A weight is read whole: "3x5" must not be saved as 3.
        {"peso con letras detrás", {{"A", 0, ""}, {"B", -1, "3x5"}}, 1, "Debe capturar un dato numérico"},
        // A comma is the decimal mark, as everywhere a number is typed.
        {"peso con coma decimal", {{"A", 0, "0,5"}}, -1, ""},
        {"peso con dos comas", {{"A", 0, "3,5,0"}}, 0, "Debe capturar un dato numérico"},
        // No name is demanded: an emptied one, blanks or a tab pass as typed.
        {"nombre vacío", {{"A", 0, ""}, {"", -1, ""}}, -1, ""},
        {"nombre de blancos y de tabulador", {{"  ", 0, ""}, {"\t", -1, ""}}, -1, ""},
        {"nombre repetido en el parto", {{"Cria", 0, ""}, {"CRIA", -1, ""}}, 1,
         "El nombre CRIA está repetido en este parto."},
    };
    for (const Caso& c : casos) {
        // An empty optional means the whole birth passes. Otherwise the result holds the row and
        // the text of one refusal.
        const auto fallo = basDialogosAnimal::ValidarCrias(c.crias);
        // A passing case has no refusal to look into, so it must skip the checks below, which
        // dereference the optional.
        if (c.fila < 0) {
            EXPECT_FALSE(fallo.has_value()) << c.nombre;
            continue;
        }
        // ASSERT and not EXPECT: the next two lines read through the optional, which is undefined
        // when it is empty.
        ASSERT_TRUE(fallo.has_value()) << c.nombre;
        EXPECT_EQ(fallo->fila, c.fila) << c.nombre;
        EXPECT_EQ(fallo->mensaje, QString::fromUtf8(c.mensaje)) << c.nombre;
    }
    // The parts are joined by dots in argument order: "123", 2 and 3 give "123.2.3".
    EXPECT_EQ(basDialogosAnimal::NombrePropuesto(QStringLiteral("123"), 2, 3), "123.2.3");

    // An emptied name is refused only where an animal of the farm bears it.
    animal(11, QString(""), true, kNac);
    // The same two calves passed in the table above; the difference is animal 11, stored with an
    // empty name. The name goes into the message as typed, so an empty one leaves two blanks in a
    // row.
    const auto fallo = basDialogosAnimal::ValidarCrias({{"A", 0, ""}, {"", -1, ""}});
    ASSERT_TRUE(fallo.has_value());
    EXPECT_EQ(fallo->fila, 1);
    EXPECT_EQ(fallo->mensaje, QStringLiteral("Ya Existe un animal con el nombre  en la finca."));
}

// ----- frmPartoNumero, traceability lists, photo names ---------------------------------------

TEST_F(FincaAnimales, ListasDeLosDialogos)
{
    // The animals are numbered out of alphabetical order, so a list that came back by number would
    // fail the comparison below.
    animal(1, QStringLiteral("Zafiro"), true, kNac);
    animal(2, QStringLiteral("Lola"), true, kNac);
    animal(3, QStringLiteral("Ñandú"), false, kNac);
    animal(4, QStringLiteral("Áurea"), true, kNac);
    // An animal that is not present is shown by AnimalesLista between brackets, with two blanks
    // and "NP" after its name.
    ejecutar(QStringLiteral("UPDATE Animales SET Presente = 0 WHERE IDAnimal = 2"));
    // Stored as 0, 2, 1 and expected as 1, 2: birth number 0 is left out and the rest come back in
    // ascending order.
    for (int p : {0, 2, 1})
        ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto) VALUES (1, ?)"), {p});
    EXPECT_EQ(basDialogosAnimal::PartosDeAnimal(1), (QList<qint64>{1, 2}));
    EXPECT_TRUE(basDialogosAnimal::PartosDeAnimal(2).isEmpty());

    QStringList textos;
    for (const auto& f : basDialogosAnimal::AnimalesLista())
        textos << f.second;
    // This is not byte order: there "Zafiro" (Z is 0x5A) would come before the bracket (0x5B), and
    // the accented names would come last. The list needs an ordering that ignores byte values and
    // places Á near A and Ñ before Z.
    EXPECT_EQ(textos, (QStringList{"[Lola  NP]", "Áurea", "Ñandú", "Zafiro"}));

    // Every animal with an entry is offered, Lola too though she has left.
    ejecutar(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (3, ?), (2, ?)"), {kNac, kNac});
    // Entries were stored for 3 and then 2, and come back as 2 and then 3. Here the name is bare:
    // the absent Lola has no brackets and no "NP", unlike in AnimalesLista.
    const auto conEntrada = basDialogosAnimal::AnimalesConEntrada();
    ASSERT_EQ(conEntrada.size(), 2);
    EXPECT_EQ(conEntrada[0], qMakePair(qint64(2), QStringLiteral("Lola")));
    EXPECT_EQ(conEntrada[1], qMakePair(qint64(3), QStringLiteral("Ñandú")));

    const QString fotos = AppPaths::programFolder() + QStringLiteral("/Fotos/");
    // The file name is the farm, two underscores, the animal and ".jpg", in the Fotos folder under
    // the program folder.
    EXPECT_EQ(basDialogosAnimal::RutaFoto(QStringLiteral("Granja1"), QStringLiteral("Lola")), fotos + "Granja1__Lola.jpg");
    // Brackets become underscores and blanks stay. The two underscores of the separator and the
    // one from "[" give the three in a row.
    EXPECT_EQ(basDialogosAnimal::RutaFoto(QStringLiteral("Granja1"), QStringLiteral("[Lola  NP]")),
              fotos + "Granja1___Lola  NP_.jpg");
    // Slash and colon, which cannot stand in a file name on Windows, also become underscores. An
    // underscore already in the name is kept, so the animal's name cannot be read back from the
    // file name.
    EXPECT_EQ(basDialogosAnimal::RutaFoto(QStringLiteral("G"), QStringLiteral("A/B:C_d")), fotos + "G__A_B_C_d.jpg");
    EXPECT_EQ(basDialogosAnimal::NombreFincaAbierta(), "finca");
}

// The photo is named by the farm's display name, which keeps every dot
// before ".fin" ("Mi.granja.fin" is the farm "Mi.granja").
TEST_F(FincaAnimales, LaFotoVinculadaLlevaElNombreDeLaFincaAbierta)
{
    const QString ruta = FarmHandles::farmConnection()->path();
    // The path stays that of the open farm and just the display name changes. The file is called
    // "finca", so reading "Mi.granja" back proves that the display name wins over the file name.
    FincaActual::establecer(QStringLiteral("Mi.granja"), ruta);
    const QString dir = testenv::newTempDir();
    QFile origen(dir + QStringLiteral("/lola.jpg"));
    ASSERT_TRUE(origen.open(QIODevice::WriteOnly));
    origen.write("foto");
    // QFile buffers what it writes. Closing puts the bytes on disk before VincularFoto copies the
    // file.
    origen.close();
    // A photo left from before would make VincularFoto ask about replacing it, and no answer is
    // queued here. Removing the folder also makes the linking create it again.
    QDir(AppPaths::programFolder() + QStringLiteral("/Fotos")).removeRecursively();

    EXPECT_EQ(basDialogosAnimal::NombreFincaAbierta(), "Mi.granja");
    EXPECT_TRUE(basDialogosAnimal::VincularFoto(origen.fileName(), 7, QStringLiteral("Lola"),
                                                basDialogosAnimal::NombreFincaAbierta()));
    QFile copia(AppPaths::programFolder() + QStringLiteral("/Fotos/Mi.granja__Lola.jpg"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), "foto");
    // The farm's display name outlives the test, so it is cleared here. The same call sets up the
    // last check, the fall back to the file name.
    FincaActual::establecer(QString(), QString());
    EXPECT_EQ(basDialogosAnimal::NombreFincaAbierta(), "finca") << "from the file name when no opening named it";
}

// The steps build on one another: a refusal with no photo in place, a first link, a replacement
// cancelled and then accepted, and last the failed copies. The photo that one step leaves is the
// starting point of the next, so their order matters.
TEST_F(FincaAnimales, VincularFotoCopiaYPreguntaAntesDeReemplazar)
{
    const QString dir = testenv::newTempDir();
    // Writes a source photo and returns its path. The QFile closes when the lambda ends, so the
    // bytes are on disk before the path is used.
    auto escribir = [&](const QString& nombre, const QByteArray& datos) {
        QFile f(dir + u'/' + nombre);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
        return f.fileName();
    };
    // The two photos differ in content, so reading the destination tells which of them was linked
    // last.
    const QString uno = escribir(QStringLiteral("uno.jpg"), "primera");
    const QString dos = escribir(QStringLiteral("dos.jpg"), "segunda");
    QDir(AppPaths::programFolder() + QStringLiteral("/Fotos")).removeRecursively();
    const QString destino = basDialogosAnimal::RutaFoto(QStringLiteral("finca"), QStringLiteral("Lola"));
    // Reads the linked photo afresh on each call. A file that cannot be opened gives an empty
    // array, which then fails the comparison instead of stopping the test.
    auto contenido = [&] {
        QFile f(destino);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    // The list's prompt entry comes with animal number 0. It is refused with a box and a false
    // result, and no photo appears at Lola's path.
    EXPECT_FALSE(basDialogosAnimal::VincularFoto(uno, 0, QStringLiteral("     (Seleccione el Animal)"), QStringLiteral("finca")));
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), "Se debe Seleccionar un Animal");
    EXPECT_FALSE(QFileInfo::exists(destino));

    // No photo is in place yet, so there is no question about replacing and no answer is queued.
    // The success box is the last text shown.
    EXPECT_TRUE(basDialogosAnimal::VincularFoto(uno, 7, QStringLiteral("Lola"), QStringLiteral("finca")));
    EXPECT_EQ(contenido(), "primera");
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), QString::fromUtf8("La fotografía se vinculó con exito"));

    // With a photo in place the question comes before the copy. Cancel returns false and leaves
    // "primera"; OK, answered to the same call below, replaces it with "segunda".
    m_dialogos.encolarRespuesta(Dialogos::vbCancel);
    EXPECT_FALSE(basDialogosAnimal::VincularFoto(dos, 7, QStringLiteral("Lola"), QStringLiteral("finca")));
    EXPECT_EQ(contenido(), "primera");
    m_dialogos.encolarRespuesta(Dialogos::vbOK);
    EXPECT_TRUE(basDialogosAnimal::VincularFoto(dos, 7, QStringLiteral("Lola"), QStringLiteral("finca")));
    EXPECT_EQ(contenido(), "segunda");

    // No file chosen, or a copy that fails: the central handler is told at
    // the copy's step, no box of the window's own, and nothing is linked.
    QStringList informados;
    ControlErrores::setObservador([&](long, const QString& p, const QString& m) { informados << m + u'.' + p; });
    // Three sources that cannot be copied: no path, a folder, and a file that does not exist.
    for (const QString& origen : {QString(), dir, dir + QStringLiteral("/no-esta.jpg")}) {
        SCOPED_TRACE(origen.toStdString());
        informados.clear();
        // The successful links above left their text among those shown. Without clearing it, the
        // check that no success text appears would find the old one.
        m_dialogos.limpiar();
        m_dialogos.encolarRespuesta(Dialogos::vbOK);  // replace the photo
        EXPECT_FALSE(basDialogosAnimal::VincularFoto(origen, 7, QStringLiteral("Lola"), QStringLiteral("finca")));
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmVincuFoto.cmdVincular_Click")});
        EXPECT_FALSE(m_dialogos.textosMostrados().contains(QStringLiteral("La fotografía se vinculó con exito")));
        // The photo already linked must survive a copy that fails, even though the user agreed to
        // replace it.
        EXPECT_EQ(contenido(), "segunda");
    }
    // The observer holds a reference to the local list, so it has to be removed before the list
    // goes out of scope.
    ControlErrores::setObservador(nullptr);
}

TEST_F(FincaAnimales, LaPaginaDeLaFotoMuestraLaFotoVinculadaOLoDice)
{
    QDir(AppPaths::programFolder() + QStringLiteral("/Fotos")).removeRecursively();
    // The name carries angle brackets to show that it is escaped in the page: "A<B>" must appear
    // in the title as "A&lt;B&gt;" and not as a tag.
    const QString sinFoto = basDialogosAnimal::PaginaFoto(QStringLiteral("Campo"), QStringLiteral("A<B>"));
    EXPECT_TRUE(sinFoto.contains(QStringLiteral("<TITLE>Foto Animal: A&lt;B&gt;</TITLE>")));
    EXPECT_TRUE(sinFoto.contains(QStringLiteral("No existe una foto vinculada a este animal.")));
    EXPECT_FALSE(sinFoto.contains(QStringLiteral("<IMG")));

    // A linked photo: the A/B animal of farm Campo is Fotos/Campo__A_B.jpg.
    const QString ruta = basDialogosAnimal::RutaFoto(QStringLiteral("Campo"), QStringLiteral("A/B"));
    EXPECT_TRUE(ruta.endsWith(QStringLiteral("/Fotos/Campo__A_B.jpg")));
    // The folder was removed at the start of the test, and QFile does not create missing folders
    // when it opens a file for writing.
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("jpg");
    f.close();
    // EscribirPaginaFoto returns the path of the page it wrote. The file is read back so that the
    // check covers what is on disk and not just the text built in memory.
    const QString pagina = basDialogosAnimal::EscribirPaginaFoto(QStringLiteral("Campo"), QStringLiteral("A/B"));
    ASSERT_FALSE(pagina.isEmpty());
    QFile escrita(pagina);
    ASSERT_TRUE(escrita.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(escrita.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<BODY><IMG src=\"file://")));
    EXPECT_TRUE(html.contains(QStringLiteral("Campo__A_B.jpg\" alt=\"\" align=\"Center\" valign=\"Center\" border=\"0\">")));
    // The Fotos folder belongs to the program folder and not to this farm, so a photo left there
    // could be met by a later test.
    QFile::remove(ruta);
}

// ----- frmIdentificaciones -----------------------------------------------------------------

TEST_F(FincaAnimales, IdentificacionesColumnaPrincipalYOrden)
{
    // With no stored setting, Cargar falls back to "Nombre" and also writes the setting as 1, so
    // loading has a side effect on the table.
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'TipoIdentificacion'"));
    AdministradorIdentificaciones a;
    a.Cargar();
    EXPECT_EQ(a.ColumnaPrincipal(), "Nombre");
    EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'TipoIdentificacion'")).toString(), "1");
    EXPECT_TRUE(a.EsColumnaPrincipal(QStringLiteral("Nombre")));
    // The main column is matched by exact case, while Consulta below accepts "orejera" and answers
    // with the column's own spelling.
    EXPECT_FALSE(a.EsColumnaPrincipal(QStringLiteral("nombre")));

    // Cargar reads the setting again each time, so one object follows a change: 1 gives "Nombre"
    // and 2 gives "Orejera".
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '2' WHERE Nombre = 'TipoIdentificacion'"));
    a.Cargar();
    EXPECT_EQ(a.ColumnaPrincipal(), "Orejera");
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '99' WHERE Nombre = 'TipoIdentificacion'"));
    a.Cargar();
    EXPECT_TRUE(a.ColumnaPrincipal().isEmpty());
    // With the setting at 99 the main column is empty text. An empty name must still not count as
    // the main column, which a plain comparison of two empty texts would report.
    EXPECT_FALSE(a.EsColumnaPrincipal(QString()));

    // Only the table's own columns order the grid.
    EXPECT_EQ(*a.Consulta(QStringLiteral("orejera")), "SELECT * FROM Identificacion ORDER BY \"Orejera\"");
    // A column name cannot be a bound parameter, so it goes into the statement as text. Anything
    // but a column of the table therefore gives no statement at all.
    EXPECT_FALSE(a.Consulta(QStringLiteral("Nombre; DELETE FROM Animales")).has_value());
    // SQLite reads a bare number after ORDER BY as a column position, so "1" would be valid SQL.
    // It is refused all the same, because it is not a column name.
    EXPECT_FALSE(a.Consulta(QStringLiteral("1")).has_value());
}

TEST_F(FincaAnimales, IdentificacionesAjusteNuloSeFijaSinUnaSegundaFila)
{
    // Here the row exists with a null value, unlike the missing row of the test above. Cargar must
    // fill that row: an insert would leave two rows with the same name, which the count below
    // rules out.
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = NULL WHERE Nombre = 'TipoIdentificacion'"));
    AdministradorIdentificaciones a;
    a.Cargar();
    EXPECT_EQ(a.ColumnaPrincipal(), "Nombre");
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM ParametrosVarios WHERE Nombre = 'TipoIdentificacion'")).toInt(), 1);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'TipoIdentificacion'")).toString(), "1");
}

TEST_F(FincaAnimales, IdentificacionesNoRenombraSobreUnNombreExistente)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    animal(2, QStringLiteral("Rita"), true, kNac);
    AdministradorIdentificaciones a;
    // Names are compared without regard to case, and the message repeats the name as typed. The
    // animal's own number is passed so that its own row does not count as a clash.
    EXPECT_EQ(a.ValidarNombre(2, QStringLiteral("LOLA")), "Ya Existe un animal con el nombre LOLA en la finca.");
    EXPECT_TRUE(a.ValidarNombre(1, QStringLiteral("Lola")).isEmpty());  // its own name
    EXPECT_TRUE(a.ValidarNombre(2, QStringLiteral("O'Hara")).isEmpty());
    // The apostrophe would end an SQL literal if the name were pasted into the statement. It has
    // to reach the table unchanged.
    EXPECT_TRUE(a.Renombrar(2, QStringLiteral("O'Hara")));
    EXPECT_EQ(escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 2")).toString(), "O'Hara");
    // A number with no animal behind it renames nothing, and the result says so.
    EXPECT_FALSE(a.Renombrar(99, QStringLiteral("X")));
}

// ----- frmAnimalRef --------------------------------------------------------------------------

TEST_F(FincaAnimales, AnimalPorReferenciaNumeroYFila)
{
    // The reserved number is the farm's highest animal number plus 2000 for a sire (false) or 3000
    // for a dam (true). A farm with no animals counts as 0.
    EXPECT_EQ(AnimalReferencia::NumeroReservado(false), 2000);
    EXPECT_EQ(AnimalReferencia::NumeroReservado(true), 3000);
    animal(5123, QStringLiteral("Toro"), false, kNac);
    // 5123 + 2000 = 7123, and 5123 + 3000 = 8123 on the next line. The second result still starts
    // from 5123, so asking for a number stores nothing.
    EXPECT_EQ(AnimalReferencia::NumeroReservado(false), 7123);
    EXPECT_EQ(AnimalReferencia::NumeroReservado(true), 8123);
    EXPECT_TRUE(AnimalReferencia::EncontrarNombreAnimal(QStringLiteral("toro")));
    // The faults are gathered into one text, with a line for each that ends in CR LF, instead of
    // stopping at the first.
    EXPECT_EQ(AnimalReferencia::ValidarCampos({}, {}),
              QString::fromUtf8("- Debe escribir algún nombre de Animal\r\n- Debe seleccionar una raza para el animal\r\n"));

    // The composition the breed window left for this number is written with it.
    basAnimales::SentenciaRazaPendiente = ComposicionRaza{8123, QStringLiteral("D'Artagnan"), {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    AnimalReferencia::Datos d{8123, QStringLiteral("D'Artagnan"), QStringLiteral("A-1"), true, QDate(2019, 1, 2), QDate(2019, 2, 3)};
    // Grabar takes the breed from the pending composition, which is global and carries the number
    // and name of its animal. Both match those in the data here, so one RazaAnimales row is
    // expected.
    ASSERT_TRUE(AnimalReferencia::Grabar(d));
    const QVariantMap f = filaAnimal(8123);
    EXPECT_EQ(f["Nombre"].toString(), "D'Artagnan");
    EXPECT_EQ(f["NumAsoc"].toString(), "A-1");
    EXPECT_TRUE(f["Sexo"].toBool());
    EXPECT_FALSE(f["EsPajilla"].toBool());
    // A parent by reference is known to the farm but not part of the herd: it is stored as neither
    // present nor alive, with a reason for entry and one for leaving.
    EXPECT_FALSE(f["Presente"].toBool());
    EXPECT_FALSE(f["Vivo"].toBool());
    EXPECT_EQ(f["MotivoDeIngreso"].toInt(), 4);
    EXPECT_EQ(f["MotivoSalida"].toInt(), 6);
    EXPECT_EQ(f["Nacimiento"].toDate(), QDate(2019, 1, 2));
    EXPECT_EQ(f["FechaIngresoGranja"].toDate(), QDate(2019, 2, 3));
    // Neither this date nor the next is among the data given: Grabar fills both in with the same
    // day.
    EXPECT_EQ(f["FechaDeSalida"].toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(f["IngresoSistema"].toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(f["Comentarios"].toString(), "Ingreso por referencia");
    EXPECT_FALSE(f["GuidAnimal"].toString().isEmpty());
    EXPECT_EQ(contar(QStringLiteral("RazaAnimales"), QStringLiteral("IDAnimal = 8123")), 1);
    // Once written, the composition is cleared. If it stayed, it would still be pending when the
    // next animal is saved.
    EXPECT_FALSE(basAnimales::SentenciaRazaPendiente.has_value());
    // The date of entry is kept on the animal's own row; a parent by reference gets no row in
    // EntradaAnimales.
    EXPECT_EQ(contar(QStringLiteral("EntradaAnimales")), 0);

    // A sire is recorded as a straw.
    AnimalReferencia::Datos s{9000, QStringLiteral("Pajilla"), {}, false, kNac, kNac};
    // No composition is pending by now, and the animal is saved all the same: the breed row is
    // optional for Grabar.
    ASSERT_TRUE(AnimalReferencia::Grabar(s));
    EXPECT_TRUE(filaAnimal(9000)["EsPajilla"].toBool());
    EXPECT_FALSE(filaAnimal(9000)["Sexo"].toBool());
}

TEST_F(FincaAnimales, AnimalPorReferenciaCanceladoNoDejaRazaPendiente)
{
    // The pending composition is shared by the whole program, so cancelling has to compare the
    // animal before it clears. Otherwise closing one window would drop the breed chosen for
    // another animal.
    basAnimales::SentenciaRazaPendiente = ComposicionRaza{2000, QStringLiteral("Toro"), {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    AnimalReferencia::Cancelar(3000, QStringLiteral("Otro"));
    EXPECT_TRUE(basAnimales::SentenciaRazaPendiente.has_value());  // another animal's stays
    AnimalReferencia::Cancelar(2000, QStringLiteral("Toro"));
    EXPECT_FALSE(basAnimales::SentenciaRazaPendiente.has_value());
}

// Each step of the window reports under its own procedure and number: the
// reserved number 3 of leaving the name, the animal row 3 and its breed row
// 4 of accepting. Past a failed animal row nothing is written; going on past
// a failed breed row keeps the parent without it, the composition spent.
TEST_F(FincaAnimales, AnimalPorReferenciaCadaPasoSeDiceConSuNumero)
{
    // Reads the error log as "procedure/step" and then empties it, so each call tells just the
    // steps reported since the call before.
    const auto pasos = [&] {
        const QString p = escalar(QStringLiteral("SELECT group_concat(Procedimiento || '/' || Paso) FROM RegistroErrores")).toString();
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        return p;
    };
    // With the table renamed away, the read of the highest number fails. The table gets its name
    // back before the log is checked, and the later inserts need it.
    ejecutar(QStringLiteral("ALTER TABLE Animales RENAME TO AnimalesGuardados"));
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    // Going on past the failed read gives no number at all. A default would look like a number
    // that is free to use.
    EXPECT_FALSE(AnimalReferencia::NumeroReservado(true).has_value());
    ejecutar(QStringLiteral("ALTER TABLE AnimalesGuardados RENAME TO Animales"));
    EXPECT_EQ(pasos(), "txtIDAnimal_LostFocus/3");

    const AnimalReferencia::Datos d{3000, QStringLiteral("Madre"), QString(), true, QDate(2019, 1, 2), QDate(2019, 2, 3)};
    const auto pendiente = ComposicionRaza{3000, QStringLiteral("Madre"), {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    // The trigger rejects inserts while reads keep working, so the failure falls on the animal row
    // and not on an earlier query.
    ejecutar(QStringLiteral("CREATE TRIGGER sinAnimal BEFORE INSERT ON Animales BEGIN SELECT RAISE(ABORT, 'no'); END"));
    basAnimales::SentenciaRazaPendiente = pendiente;
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_FALSE(AnimalReferencia::Grabar(d));
    EXPECT_EQ(pasos(), "cmdAceptar_Click/3");
    EXPECT_EQ(contar(QStringLiteral("Animales")), 0);
    EXPECT_EQ(contar(QStringLiteral("RazaAnimales")), 0);
    // The failed save must keep the composition: the second Grabar below sets none of its own and
    // needs this one to reach the breed row.
    EXPECT_TRUE(basAnimales::SentenciaRazaPendiente.has_value());
    ejecutar(QStringLiteral("DROP TRIGGER sinAnimal"));

    ejecutar(QStringLiteral("CREATE TRIGGER sinRaza BEFORE INSERT ON RazaAnimales BEGIN SELECT RAISE(ABORT, 'no'); END"));
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    // The animal row is in place before the breed row is tried, so going on past the breed still
    // counts as saved and returns true.
    EXPECT_TRUE(AnimalReferencia::Grabar(d));
    EXPECT_EQ(pasos(), "cmdAceptar_Click/4");
    EXPECT_EQ(contar(QStringLiteral("Animales"), QStringLiteral("IDAnimal = 3000")), 1);
    EXPECT_EQ(contar(QStringLiteral("RazaAnimales")), 0);
    EXPECT_FALSE(basAnimales::SentenciaRazaPendiente.has_value());
    ejecutar(QStringLiteral("DROP TRIGGER sinRaza"));
}

// ----- frmRazas -----------------------------------------------------------------------------

namespace {

// What the user does in one of the editor's four rows: the place picked in the breed list and the
// two texts typed. The texts must not be null, because the test looks at their first character.
struct FilaCaso {
    int seleccion;  // -1 none, 0 "(Ninguna)", 1.. breeds A, B, C
    const char* num;
    const char* den;
};

}  // namespace

TEST_F(FincaAnimales, RazasAceptacionTablaDeCasos)
{
    // The farm's own breeds are removed so that list places are known: 0 is "(Ninguna)", 1 is A
    // (11), 2 is B (12) and 3 is C (13).
    ejecutar(QStringLiteral("DELETE FROM Razas"));
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (11, 'A', 'a'), (12, 'B', 'b'), (13, 'C', 'c')"));
    struct Caso {
        const char* nombre;
        std::array<FilaCaso, 4> filas;
        // Denominators are compared as text and not by value: 2/4 and 2/04 add up to 1 and are
        // still refused. Rows with equal denominators must then add up to 1, so 1/3 and 1/3 fail.
        const char* mensaje;  // "" accepted
        // Percentages are rounded one by one, with halves going to the even number: 1/8 is 12.5
        // and shows 12, 3/8 is 37.5 and shows 38. The text need not add up to 100: 1/6, 4/6 and
        // 1/6 show 17, 67 and 17, which is 101. A share of 0 is left out but its separating blank
        // stays, hence " 100% B".
        const char* texto;    // strRazaN when accepted
    };
    // A row the user does not touch: nothing picked and nothing typed.
    const FilaCaso v{-1, "", ""};
    const Caso casos[] = {
        {"1/2 y 1/2", {{{1, "1", "2"}, {2, "1", "2"}, v, v}}, "", "50% A 50% B"},
        {"1/8 3/8 4/8", {{{1, "1", "8"}, {2, "3", "8"}, {3, "4", "8"}, v}}, "", "12% A 38% B 50% C"},
        {"1/6 4/6 1/6", {{{1, "1", "6"}, {2, "4", "6"}, {3, "1", "6"}, v}}, "", "17% A 67% B 17% C"},
        {"0/2 y 2/2", {{{1, "0", "2"}, {2, "2", "2"}, v, v}}, "", " 100% B"},
        {"todo vacío", {{v, {0, "", ""}, v, v}}, "", ""},
        {"1/3 y 1/3", {{{1, "1", "3"}, {2, "1", "3"}, v, v}}, "La suma de los porcentajes debe ser igual a 1", ""},
        {"3/2", {{{1, "3", "2"}, v, v, v}}, "La relación entre el numerador y el denominador no puede ser mayor a 1.", ""},
        {"letra", {{{1, "1a", "1"}, v, v, v}}, "La relación entre el numerador y el denominador no puede ser mayor a 1.", ""},
        {"misma raza", {{{1, "1", "2"}, {1, "1", "2"}, v, v}}, "Debe seleccionar una raza diferente a las ya seleccionadas", ""},
        {"fila 2 sin tocar", {{{1, "1", "2"}, v, {2, "1", "2"}, v}}, "Todos los denominadores deben ser iguales.", ""},
        {"04 no es 4", {{{1, "2", "4"}, {2, "2", "04"}, v, v}}, "Todos los denominadores deben ser iguales.", ""},
        {"Ninguna en la fila 1", {{{0, "", ""}, {2, "1", "1"}, v, v}}, "Todos los denominadores deben ser iguales.", ""},
        {"sin numerador", {{{1, "", "2"}, v, v, v}}, "Debe capturar el numerador y el denominador", ""},
    };
    for (const Caso& c : casos) {
        m_dialogos.limpiar();
        // Both globals outlive the editor, so they are reset for each case. The "antes" put in the
        // text shows afterwards whether a refusal left it alone.
        basAnimales::SentenciaRazaPendiente.reset();
        basAnimales::strRazaN = QStringLiteral("antes");
        EditorRazas e;
        e.Animal = 77;
        e.txtNombre = QStringLiteral("Lola");
        e.txtNumero = QStringLiteral("77");
        e.Cargar();
        for (int k = 1; k <= 4; ++k) {
            const FilaCaso& f = c.filas[size_t(k - 1)];
            // The user picks first (which copies row 1's denominator), then types.
            if (f.seleccion >= 0)
                e.Seleccionar(k, f.seleccion);
            // An untouched row calls no setter and stays as Cargar and the other rows left it. A
            // row with a pick gets its texts even when they are empty, which overwrites the
            // denominator copied by the pick.
            if (f.seleccion >= 0 || *f.num || *f.den) {
                e.setNumerador(k, QString::fromUtf8(f.num));
                e.setDenominador(k, QString::fromUtf8(f.den));
            }
        }
        const bool ok = e.Aceptar();
        // An empty message marks a case that is accepted.
        EXPECT_EQ(ok, *c.mensaje == 0) << c.nombre;
        if (!ok) {
            EXPECT_EQ(m_dialogos.textosMostrados().value(0), QString::fromUtf8(c.mensaje)) << c.nombre;
            EXPECT_FALSE(basAnimales::SentenciaRazaPendiente.has_value()) << c.nombre;
            EXPECT_EQ(basAnimales::strRazaN, "antes") << c.nombre;
            continue;
        }
        EXPECT_EQ(basAnimales::strRazaN, QString::fromUtf8(c.texto)) << c.nombre;
        // Acceptance leaves a composition pending even when all four rows are blank; its text is
        // then empty.
        ASSERT_TRUE(basAnimales::SentenciaRazaPendiente.has_value()) << c.nombre;
        // EsDe is asked with the number and no name: the number is enough to recognise the animal.
        EXPECT_TRUE(basAnimales::SentenciaRazaPendiente->EsDe(77, {})) << c.nombre;
    }
    EXPECT_EQ(contar(QStringLiteral("RazaAnimales")), 0);  // acceptance touches no table
}

// A denominator of 0 goes to the central handler: a retry fails again,
// going on refuses the row, leaving refuses it without a word.
TEST_F(FincaAnimales, RazasDenominadorCeroVaAlManejador)
{
    ejecutar(QStringLiteral("DELETE FROM Razas"));
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (11, 'A', 'a')"));
    const QString relacion = QStringLiteral("La relación entre el numerador y el denominador no puede ser mayor a 1.");
    struct Caso {
        const char* nombre;
        std::vector<int> respuestas;
        int informes;
        bool rechazoDicho;
    };
    const Caso casos[] = {
        {"reintentar y seguir", {Dialogos::vbRetry, Dialogos::vbIgnore}, 2, true},
        {"salir", {Dialogos::vbAbort}, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_dialogos.limpiar();
        for (int r : c.respuestas)
            m_dialogos.encolarRespuesta(r);
        basAnimales::SentenciaRazaPendiente.reset();
        int informes = 0;
        // Adds 1 when the error number, the procedure and the module all match, so a report from
        // another place would not make up the expected count.
        ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString& modulo) {
            informes += numero == ControlErrores::Err::DivisionPorCero && procedimiento == QLatin1String("cmdAceptar_Click")
                        && modulo == QLatin1String("frmRazas");
        });
        EditorRazas e;
        e.Animal = 77;
        e.txtNombre = QStringLiteral("Lola");
        e.txtNumero = QStringLiteral("77");
        e.Cargar();
        e.Seleccionar(1, 1);
        e.setNumerador(1, QStringLiteral("1"));
        e.setDenominador(1, QStringLiteral("0"));
        // Aceptar refuses in both cases. They differ in how often the handler is told and in
        // whether the user also sees the message about the ratio.
        EXPECT_FALSE(e.Aceptar());
        ControlErrores::setObservador(nullptr);
        EXPECT_EQ(informes, c.informes);
        EXPECT_EQ(m_dialogos.textosMostrados().contains(relacion), c.rechazoDicho);
        EXPECT_FALSE(basAnimales::SentenciaRazaPendiente.has_value());
    }
}

TEST_F(FincaAnimales, RazasCargaCreaYCancela)
{
    ejecutar(QStringLiteral("DELETE FROM Razas"));
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (11, 'A', 'a'), (12, 'B', 'b')"));
    // Breed 99 does not exist in Razas, and 0 stands for a row without a breed. The two must load
    // differently.
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, Num3, Den3, "
                            "IDRaza4, Num4, Den4) VALUES (5, 12, 3, 4, 99, 1, 4, 0, 0, 0, 0, 0, 0)"));
    EditorRazas e;
    e.Animal = 5;
    e.Cargar();
    EXPECT_EQ(e.fila(1).seleccion, -1);  // no composition text on hand: rows stay empty
    // The text decides whether the rows are filled, but the fractions come from the table: 3 and 4
    // are expected below, which "75%" alone could not give.
    basAnimales::TextoRazaActual = QStringLiteral("75% B");
    e.Cargar();
    EXPECT_EQ(e.Razas().value(0).second, "(Ninguna)");
    // Stored breed 12 is B, at place 2 of the list after "(Ninguna)" and A. The row holds the list
    // place and not the breed number.
    EXPECT_EQ(e.fila(1).seleccion, 2);
    EXPECT_EQ(e.fila(1).num, "3");
    EXPECT_EQ(e.fila(1).den, "4");
    EXPECT_EQ(e.fila(2).seleccion, -1);  // breed 99 is gone
    // A stored 0 selects "(Ninguna)", place 0, while the missing breed 99 above leaves nothing
    // selected, -1.
    EXPECT_EQ(e.fila(3).seleccion, 0);

    EXPECT_FALSE(e.CrearRaza(QStringLiteral(" "), QStringLiteral("x")));
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), "Debe capturar el nombre de la raza.");
    EXPECT_FALSE(e.CrearRaza(QStringLiteral("x"), QString()));
    EXPECT_EQ(m_dialogos.textosMostrados().constLast(), "Debe capturar el nombre corto de la raza.");
    // The new breed's refusals are plain boxes.
    for (size_t i = m_dialogos.mensajes().size() - 2; i < m_dialogos.mensajes().size(); ++i)
        EXPECT_EQ(m_dialogos.mensajes()[i].icono, Dialogos::SinIcono) << m_dialogos.mensajes()[i].texto.toStdString();
    ASSERT_TRUE(e.CrearRaza(QStringLiteral("O'Neil"), QStringLiteral("ON")));
    // The same breed is created twice on purpose: names need not be unique, and each call adds a
    // row.
    ASSERT_TRUE(e.CrearRaza(QStringLiteral("O'Neil"), QStringLiteral("ON")));
    EXPECT_EQ(contar(QStringLiteral("Razas"), QStringLiteral("Nombre = ?"), {QStringLiteral("O'Neil")}), 2);
    EXPECT_EQ(e.Razas().constLast().second, "O'Neil");
    // "(Ninguna)", A, B and the two new ones make five. CrearRaza has refreshed the list, since
    // Cargar was not called again.
    EXPECT_EQ(e.Razas().size(), 5);
    // Blank is blanks only: a tab or a no-break space is a name and a short name.
    EXPECT_TRUE(e.CrearRaza(QStringLiteral("\t"), QStringLiteral("\u00A0")));
    EXPECT_EQ(contar(QStringLiteral("Razas"), QStringLiteral("Nombre = char(9) AND NombreCorto = ?"), {QStringLiteral("\u00A0")}), 1);

    // Cancelling belongs to the window (VentanasAnimalTest): the editor has
    // nothing of its own to undo.
}

// Breeds that cannot be read are a step of their own: going on still shows
// the stored fractions, "(Ninguna)" the only breed listed; a retry reads them.
TEST_F(FincaAnimales, RazasQueNoSeLeenDejanVerLaComposicionGuardada)
{
    ejecutar(QStringLiteral("DELETE FROM Razas"));
    ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (11, 'A', 'a'), (12, 'B', 'b')"));
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, Num3, Den3, "
                            "IDRaza4, Num4, Den4) VALUES (5, 12, 3, 4, 11, 1, 4, 0, 0, 0, 0, 0, 0)"));
    basAnimales::TextoRazaActual = QStringLiteral("75% B 25% A");
    // Going on leaves a list with just "(Ninguna)", so breed 12 has no place in it and row 1 shows
    // -1. A retry gives three entries and B at place 2.
    const struct {
        int respuesta;
        int razas;
        int seleccion1;
    } casos[] = {{Dialogos::vbIgnore, 1, -1}, {Dialogos::vbRetry, 3, 2}};
    for (const auto& c : casos) {
        m_dialogos.encolarRespuesta(c.respuesta);
        EditorRazas e;
        e.Animal = 5;
        {
            // The refusal is tied to this object, so the block limits it to the load. The list of
            // reports belongs to the object too and has to be checked inside.
            fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Razas"));
            e.Cargar();
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmRazas.Form_Activate")});
        }
        EXPECT_EQ(e.Razas().size(), c.razas);
        EXPECT_EQ(e.fila(1).seleccion, c.seleccion1);
        // The fractions come from RazaAnimales, which can still be read, so they are the same
        // after either answer.
        EXPECT_EQ(e.fila(1).num, "3");
        EXPECT_EQ(e.fila(2).den, "4");
        EXPECT_EQ(e.fila(3).seleccion, 0);
    }
    // The text is global and makes an editor fill its rows when it loads, so it must not stay
    // behind for other tests.
    basAnimales::TextoRazaActual.clear();
}

// ----- frmValorActual -----------------------------------------------------------------------

TEST_F(FincaAnimales, ValorMonedaEnUnFormatoFijo)
{
    // The machine's regional settings change nothing.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Where both marks appear, the last one is the decimal mark: "$1,500.00" is 1500 and
    // "1.250,75" is 1250.75. The comma in "1,50" is decimal as well. A leading minus or
    // parentheses make the amount negative. Empty text and text that is no amount give no value,
    // which is not the same as 0.
    const std::pair<const char*, std::optional<double>> casos[] = {
        {"1500", 1500},        {"$1,500.00", 1500}, {" $ 2,500.5 ", 2500.5}, {"-$1,500.00", -1500},
        {"($12.00)", -12},     {"0", 0},            {"1500.25", 1500.25},    {".5", 0.5},
        {"", std::nullopt},    {"abc", std::nullopt}, {"1.500,00", 1500}, {"1,50", 1.5},
        {"180,50", 180.5},     {"1.250,75", 1250.75}, {"1,50,00", std::nullopt},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(ValorAnimal::LeerMoneda(QString::fromUtf8(texto)), esperado) << texto;
    EXPECT_EQ(ValorAnimal::FormatoMoneda(1500), "$1,500.00");
    // True when the current value reads as 0, so that there is no amount to lose by copying the
    // purchase value over it.
    EXPECT_TRUE(ValorAnimal::CopiarCompraAActual(QString()));
    EXPECT_TRUE(ValorAnimal::CopiarCompraAActual(QStringLiteral("$0.00")));
    EXPECT_FALSE(ValorAnimal::CopiarCompraAActual(QStringLiteral("$800.00")));
    // A text that is no amount reads as 0 too.
    EXPECT_TRUE(ValorAnimal::CopiarCompraAActual(QStringLiteral("ochocientos")));
    // The default locale holds for the whole process, so it is set back for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

TEST_F(FincaAnimales, ValorAceptarEscribeLasTresCajasYUnaVaciaComoCero)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    ejecutar(QStringLiteral("UPDATE Animales SET ValorIngreso = 1500, ValorActual = 800, ValorSalida = 300 WHERE IDAnimal = 1"));
    ejecutar(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha, Origen) VALUES (1, ?, 'Feria')"), {QDate(2022, 1, 1)});
    ejecutar(QStringLiteral("INSERT INTO ListaDestino (IDDestino, Descripcion) VALUES (4, 'Matadero')"));
    ejecutar(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Destino) VALUES (1, 4)"));

    // Cargar gathers the window's data from several tables: the values from the animal, the origin
    // from its entry, and the destination's description through the number kept in SalidaAnimales.
    const auto datos = ValorAnimal::Cargar(1);
    ASSERT_TRUE(datos.has_value());
    EXPECT_EQ(datos->valores[0].toDouble(), 1500);
    EXPECT_EQ(datos->destino, "Matadero");
    EXPECT_EQ(datos->origen, "Feria");
    EXPECT_FALSE(ValorAnimal::Cargar(99).has_value());

    // The origin goes only to the entry of the window's entry date.
    ASSERT_TRUE(ValorAnimal::Aceptar(QStringLiteral("1"), QDate(2021, 4, 5), {QStringLiteral("1500"), QStringLiteral("800"),
                                     QStringLiteral("300")}, QStringLiteral("Otra")));
    // The entry is dated 2022-01-01 and the window gave 2021-04-05. Nothing matches, so "Feria"
    // stays, and Aceptar still succeeds.
    EXPECT_EQ(contar(QStringLiteral("EntradaAnimales"), QStringLiteral("Origen = 'Feria'")), 1);

    // An empty box reads 0 and is written as 0.
    ASSERT_TRUE(ValorAnimal::Aceptar(QStringLiteral("1"), QDate(2022, 1, 1), {QStringLiteral("$2,000.00"), QString(), QStringLiteral("  ")},
                                     QStringLiteral("Compra O'Brien")));
    EXPECT_EQ(escalar(QStringLiteral("SELECT ValorIngreso FROM Animales WHERE IDAnimal = 1")).toDouble(), 2000);
    EXPECT_EQ(escalar(QStringLiteral("SELECT ValorActual FROM Animales WHERE IDAnimal = 1")).toDouble(), 0);
    EXPECT_EQ(escalar(QStringLiteral("SELECT ValorSalida FROM Animales WHERE IDAnimal = 1")).toDouble(), 0);
    EXPECT_FALSE(escalar(QStringLiteral("SELECT ValorSalida FROM Animales WHERE IDAnimal = 1")).isNull());
    EXPECT_EQ(contar(QStringLiteral("EntradaAnimales"), QStringLiteral("Origen = ?"), {QStringLiteral("Compra O'Brien")}), 1);

    // A box that is no amount is refused and nothing is written.
    int mala = -1;
    // The second box is at fault, and its zero-based place, 1, comes back through the pointer. The
    // -1 set before shows that the value was written by the call.
    EXPECT_FALSE(ValorAnimal::Aceptar(QStringLiteral("1"), QDate(2021, 4, 5), {QStringLiteral("10"), QStringLiteral("diez"), {}},
                                      std::nullopt, &mala));
    EXPECT_EQ(mala, 1);
    // The first box held a valid 10 and was not stored either: the boxes are read before anything
    // is written.
    EXPECT_EQ(escalar(QStringLiteral("SELECT ValorIngreso FROM Animales WHERE IDAnimal = 1")).toDouble(), 2000);

    // No number in the animal window: nothing written, the dialog closes.
    EXPECT_TRUE(ValorAnimal::Aceptar(QString(), QDate(2021, 4, 5), {QStringLiteral("5"), {}, {}}, std::nullopt));
    EXPECT_EQ(escalar(QStringLiteral("SELECT ValorIngreso FROM Animales WHERE IDAnimal = 1")).toDouble(), 2000);

    // Double quotes in the description must be stored as typed. Creating it a second time adds
    // another row, since descriptions need not be unique.
    const auto id = ValorAnimal::CrearOrigen(QStringLiteral("Subasta \"Norte\""));
    ASSERT_TRUE(id.has_value());
    ASSERT_TRUE(ValorAnimal::CrearOrigen(QStringLiteral("Subasta \"Norte\"")).has_value());
    EXPECT_EQ(contar(QStringLiteral("ListaOrigen"), QStringLiteral("Descripcion = ?"), {QStringLiteral("Subasta \"Norte\"")}), 2);
    // The second creation took the next number, so the last entry of the list is the first number
    // plus 1.
    EXPECT_EQ(ValorAnimal::CargarCombo(QStringLiteral("ListaOrigen"), 0, 1, true).constLast().first, *id + 1);
}

namespace {
// Refuses every update of Animales while it is set.
int sinActualizarAnimales(void*, int accion, const char* tabla, const char*, const char*, const char*)
{
    // SQLite asks this callback while it prepares a statement, and SQLITE_DENY makes the
    // preparation fail, so no row is touched. For an update the first text argument is the table;
    // it can be null for other actions, hence the test before it is used. Reads and the other
    // tables are let through.
    return accion == SQLITE_UPDATE && tabla && QString::fromUtf8(tabla).compare(u"Animales", Qt::CaseInsensitive) == 0
               ? SQLITE_DENY
               : SQLITE_OK;
}
}  // namespace

// Opening: the destination is a step of its own. Going on past a failed
// destination still shows the values and the origin; leaving shows the
// values only.
TEST_F(FincaAnimales, ValorAbreConSusValoresTrasUnDestinoQueNoSeLee)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    ejecutar(QStringLiteral("UPDATE Animales SET ValorIngreso = 1500 WHERE IDAnimal = 1"));
    ejecutar(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha, Origen) VALUES (1, ?, 'Feria')"), {QDate(2022, 1, 1)});
    ejecutar(QStringLiteral("INSERT INTO ListaDestino (IDDestino, Descripcion) VALUES (4, 'Matadero')"));
    ejecutar(QStringLiteral("INSERT INTO SalidaAnimales (IDAnimal, Destino) VALUES (1, 4)"));
    // Both answers meet the same failure. The refusal object is made anew on each pass and lifted
    // at its end.
    for (const int respuesta : {Dialogos::vbIgnore, Dialogos::vbAbort}) {
        SCOPED_TRACE(respuesta);
        m_dialogos.encolarRespuesta(respuesta);
        fincaprueba::LecturaRechazada rechazo(fincaprueba::conexion(), QStringLiteral("ListaDestino"));
        const auto datos = ValorAnimal::Cargar(1);
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmValorActual.Form_Activate")});
        // The values are read before the destination, so even leaving at the failed step returns
        // them.
        ASSERT_TRUE(datos.has_value());
        EXPECT_EQ(datos->valores[0].toDouble(), 1500);
        EXPECT_EQ(datos->destino, "");
        // The origin comes after the destination: going on reaches it and gives "Feria", while
        // leaving stops before it and the text stays empty.
        EXPECT_EQ(datos->origen, respuesta == Dialogos::vbIgnore ? "Feria" : "");
    }
}

// The values and the origin are two steps: going on past a failed update of
// the animal still writes the origin and closes the dialog; leaving writes
// nothing and keeps it open.
TEST_F(FincaAnimales, ValorAceptarSigueConElOrigenTrasUnFalloDeLosValores)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    ejecutar(QStringLiteral("UPDATE Animales SET ValorIngreso = 1500 WHERE IDAnimal = 1"));
    ejecutar(QStringLiteral("INSERT INTO EntradaAnimales (IDAnimal, Fecha, Origen) VALUES (1, ?, 'Feria')"), {QDate(2022, 1, 1)});
    const struct {
        int respuesta;
        bool cierra;
        const char* origen;
    } casos[] = {{Dialogos::vbIgnore, true, "Subasta"}, {Dialogos::vbAbort, false, "Feria"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.respuesta);
        // The first pass leaves "Subasta" in the entry, so the origin is put back. Otherwise the
        // second pass could not show that nothing was written.
        ejecutar(QStringLiteral("UPDATE EntradaAnimales SET Origen = 'Feria'"));
        QStringList informados;
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            informados << modulo + u'.' + procedimiento;
        });
        m_dialogos.encolarRespuesta(k.respuesta);
        // Set after the row is prepared and just around the call. It refuses updates of Animales
        // alone, so the origin in EntradaAnimales can still be written.
        sqlite3_set_authorizer(fincaprueba::conexion().handle(), &sinActualizarAnimales, nullptr);
        const bool cierra = ValorAnimal::Aceptar(QStringLiteral("1"), QDate(2022, 1, 1),
                                                 {QStringLiteral("2000"), QString(), QString()}, QStringLiteral("Subasta"));
        // The callback stays on the connection until it is cleared, and would go on refusing
        // updates of Animales.
        sqlite3_set_authorizer(fincaprueba::conexion().handle(), nullptr, nullptr);
        ControlErrores::setObservador(nullptr);
        EXPECT_EQ(cierra, k.cierra);
        // The refused update leaves 1500 after either answer. What differs is the origin and
        // whether the dialog closes.
        EXPECT_EQ(escalar(QStringLiteral("SELECT ValorIngreso FROM Animales WHERE IDAnimal = 1")).toDouble(), 1500);
        EXPECT_EQ(escalar(QStringLiteral("SELECT Origen FROM EntradaAnimales WHERE IDAnimal = 1")).toString(),
                  QString::fromLatin1(k.origen));
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmValorActual.cmdAceptar_Click")});
    }
}

// ----- frmTransferenciaNombres --------------------------------------------------------------

TEST_F(FincaAnimales, NombreLibreSeBuscaEnLaFincaDada)
{
    animal(1, QStringLiteral("Lola"), true, kNac);
    auto destino = otraFinca();
    destino->execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre) VALUES (1, 'Rita')"));
    // The name is looked up in the farm passed in: Lola lives in the open farm and not in the
    // other one, so the name is free there.
    EXPECT_TRUE(basDialogosAnimal::NombreLibre(*destino, QStringLiteral(" Lola ")));  // only in the other farm
    EXPECT_FALSE(basDialogosAnimal::NombreLibre(*destino, QStringLiteral("rita")));
    // Outer blanks and letter case are ignored, so " lola" meets Lola. ValidarCrias differs here:
    // it compares names as typed and lets "Lola.2.1 " pass beside "Lola.2.1".
    EXPECT_FALSE(basDialogosAnimal::NombreLibre(*con(), QStringLiteral(" lola")));
    // Blanks only come off: a tab or a no-break space makes another name.
    EXPECT_TRUE(basDialogosAnimal::NombreLibre(*con(), QStringLiteral("\tlola")));
    EXPECT_TRUE(basDialogosAnimal::NombreLibre(*con(), QStringLiteral("lola\u00A0")));
}
