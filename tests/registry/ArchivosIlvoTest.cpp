// The registry's text files byte for byte, and the producer record's load.
#include "FincaIlvo.h"

#include "core/DialogService.h"
#include "core/db/Connection.h"
#include "registry/ArchivosIlvo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Pins the exact bytes of the registry's request and inventory texts, along with how the producer
// record loads and how text turns into the Windows-1252 page. The tests start from the flock the
// base fixture seeds, change it through SQL, and compare what ArchivosIlvo returns with literal
// lines or split fields. For the request, the check-list is filled, ticked in its table and read
// back as rows, in that order. The producer record is loaded separately from the farm data and
// passed in beside the rows.
class ArchivosIlvoTest : public FincaIlvo {
protected:
    ProductorIlvo productor()
    {
        ProductorIlvo p;
        // The callback runs when a farm datum has no value. The seeded data are complete, so a
        // call here means the seed and the loader disagree, and the test fails.
        p.Cargar(*finca->conexion(), [] { ADD_FAILURE() << "farm data complete"; });
        return p;
    }
    // The check-list filled, with Lucera ticked.
    std::vector<CSeleccionIlvo::Fila> filasConLucera()
    {
        // Filling comes first because the UPDATE can tick just rows that already exist. -1 is the
        // ticked value in the table.
        llenar();
        sql("UPDATE SeleccionIlvo SET seleccion = -1 WHERE nombre = 'Lucera'");
        return seleccion().Filas();
    }
    // Expected lines are converted to the page before comparing, so an accented letter counts as
    // one byte, and the Windows line end is added.
    static QByteArray crlf(const char* utf8) { return ArchivosIlvo::Windows1252(QString::fromUtf8(utf8)) + "\r\n"; }
};

TEST_F(ArchivosIlvoTest, LaSolicitudLlevaLaCabeceraYLaLineaDelAnimalMarcado)
{
    // The length is measured after conversion: 599 bytes, with 36 commas separating 37 column
    // titles.
    const QByteArray cabecera = ArchivosIlvo::Windows1252(QString::fromUtf8(ArchivosIlvo::kCabeceraSolicitud));
    EXPECT_EQ(cabecera.size(), 599);
    EXPECT_EQ(cabecera.count(',') + 1, 37);

    // Several fields are derived from the seed: the chip loses its blank, purity 1/2 becomes 50,
    // and dates turn to day/month/year. The two weighings give 3.5 at birth and 30 on 13/07/2021.
    const QByteArray esperado =
        cabecera + "\r\n" +
        crlf("Juan Pérez,P-17,La Loma,C-9,982000123456789,NULL,2021,L,Lucera,12,NULL,NULL,NULL,Hembra,Merino,50,Blanco,"
             "Simple,MN,15/03/2021,3.5,NULL,30,13/07/2021,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,Rey,NULL,Luna");
    const QByteArray archivo = ArchivosIlvo::SolicitudTexto(productor(), filasConLucera());
    EXPECT_EQ(archivo, esperado);
    // "Juan P" is six characters long, so adding 6 lands on the é, which must be the single byte
    // E9 and not a UTF-8 pair.
    EXPECT_EQ(archivo.at(archivo.indexOf("Juan P") + 6), char(0xE9));

    // Nothing ticked: the header alone.
    llenar();
    // Filling the list again has to drop Lucera's earlier tick, or her line would still be here.
    EXPECT_EQ(ArchivosIlvo::SolicitudTexto(productor(), seleccion().Filas()), cabecera + "\r\n");
}

TEST_F(ArchivosIlvoTest, UnChipVacioEsUnCampoVacioYUnTextoConBlancosSeQueda)
{
    auto filas = filasConLucera();
    ASSERT_EQ(filas.size(), 1u);
    // The first four fields belong to the producer, so valores[i] comes out as field i + 3: the
    // chip at 1 is field 4, and the weight at 17 is field 20.
    filas[0].valores[1] = QString();
    filas[0].valores[2] = QStringLiteral("  ");
    // Field 12 is expected to read NULL even though the row holds a text for it.
    filas[0].valores[9] = QStringLiteral("otro nombre");
    // A fractional number must be written with a point, since a decimal comma would split the
    // field in two.
    filas[0].valores[17] = 12.5;
    ProductorIlvo vacio;
    // Piece 0 is the header and piece 1 the animal's line. The default producer has empty texts,
    // which shows how blank producer fields are written.
    const QList<QByteArray> campos = ArchivosIlvo::SolicitudTexto(vacio, filas).split('\n').at(1).split(',');
    ASSERT_EQ(campos.size(), 37);
    EXPECT_EQ(campos[0], "");   // producer fields are copied, never NULL
    EXPECT_EQ(campos[4], "");   // the chip
    EXPECT_EQ(campos[5], "  "); // a value of blanks stays
    EXPECT_EQ(campos[12], "NULL");
    EXPECT_EQ(campos[20], "12.5");
}

// A ticked row whose chip is Null cannot be written: the central handler
// says so, and going on leaves that line out; leaving ends the file there.
TEST_F(ArchivosIlvoTest, UnChipNuloDejaFueraSuLineaTrasElManejador)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::instalar(&dialogos);
    auto filas = filasConLucera();
    ASSERT_EQ(filas.size(), 1u);
    // The copy is taken before the chip is nulled, leaving a bad row followed by a good one.
    filas.push_back(filas[0]);
    filas[0].valores[1] = QVariant();
    const QByteArray cabecera =
        ArchivosIlvo::Windows1252(QString::fromUtf8(ArchivosIlvo::kCabeceraSolicitud)) + "\r\n";
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const QList<QByteArray> lineas = ArchivosIlvo::SolicitudTexto(productor(), filas).split('\n');
    ASSERT_EQ(lineas.size(), 3);  // the header, the good line, nothing after its end
    EXPECT_TRUE(lineas[1].contains("982000123456789"));
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    // The handler also records the failure in the error table. This count is taken before the
    // second run below, which goes through the handler again.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT count(*) FROM RegistroErrores WHERE Procedimiento = 'EnviarAutomaticoIlvoSolReg' "
                  "AND Objeto = 'frmIlvoImprimir' AND Numero = 94"))
                  .toInt(),
              1);
    // The bad row comes first, so leaving there also loses the good row after it: the header is
    // all that remains.
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    EXPECT_EQ(ArchivosIlvo::SolicitudTexto(productor(), filas), cabecera);
    // The service is a local of this test, so the installed pointer is cleared before the object
    // goes out of scope.
    Dialogos::instalar(nullptr);
}

TEST_F(ArchivosIlvoTest, ElInventarioSigueSusReglasDeNulos)
{
    sql("UPDATE Animales SET NumAsoc = '' WHERE IDAnimal = ?", {luna});   // dam registry: empty text
    // Luna's chip is stored with a blank in it. It must come out joined where she is named as
    // Lucera's dam.
    sql("UPDATE Animales SET NumeroMicrochip = '982 000555555555', IngresoSistema = '2024-05-02' WHERE IDAnimal = ?",
        {luna});
    // Nube has neither sex nor chip, both Null, so one animal serves for the left-out line and,
    // further down, for the unknown sex.
    animal("Nube", "2023-01-01", QVariant(), true, 0, rey);
    // Rey is seeded as not present. He is made present so that he gets a line of his own besides
    // being named as sire.
    sql("UPDATE Animales SET Presente = -1 WHERE IDAnimal = ?", {rey});
    sql("UPDATE Animales SET Sexo = 0 WHERE IDAnimal = ?", {rey});
    // Rey's chip as empty text: his line is written, his daughter's sire chip is NULL.
    sql("UPDATE Animales SET NumeroMicrochip = '' WHERE IDAnimal = ? AND NumeroMicrochip IS NULL", {rey});
    const QByteArray texto = ArchivosIlvo::InventarioTexto(productor(), *finca->conexion());
    const QList<QByteArray> lineas = texto.split('\n');
    ASSERT_TRUE(texto.endsWith("\r\n"));
    EXPECT_EQ(lineas[0], QByteArray(ArchivosIlvo::kCabeceraInventario) + "\r");
    // Finds an animal's line by its third field, the name, and drops the trailing carriage return
    // before splitting. Pieces with fewer fields, such as the empty one after the last line end,
    // compare as an empty name. An empty list means that the animal has no line.
    auto de = [&](const char* nombre) {
        for (const QByteArray& l : lineas)
            if (l.split(',').value(2) == nombre)
                return l.chopped(1).split(',');
        return QList<QByteArray>{};
    };
    // Lucera: her dam's registry is empty text (NULL), her sire's is Null (empty).
    const auto lucera = de("Lucera");
    ASSERT_EQ(lucera.size(), 20);
    EXPECT_EQ(lucera[0], "982000123456789");
    EXPECT_EQ(lucera[3], "H");
    EXPECT_EQ(lucera[4], "Merino");
    // Four fields are joined to check them in one go: fields 5 and 6 from the producer, then the
    // association and the department.
    EXPECT_EQ(lucera[5] + lucera[6] + lucera[12] + lucera[13],
              ArchivosIlvo::Windows1252(QString::fromUtf8("P-17Juan PérezAsociación MerinoFlorida")));
    EXPECT_EQ(lucera[14], "982000555555555");
    EXPECT_EQ(lucera[15], "NULL");
    EXPECT_EQ(lucera[16], "Luna");
    EXPECT_EQ(lucera[17], "NULL");  // the sire has no chip
    EXPECT_EQ(lucera[18], "");
    EXPECT_EQ(lucera[19], "Rey");
    EXPECT_EQ(de("Luna")[11], "02/05/2024");
    EXPECT_EQ(de("Rey")[3], "M");
    // Nube has no chip: her line is left out, silently.
    EXPECT_TRUE(de("Nube").isEmpty());
    // The same animal with an empty text instead of Null now gets a line: Null leaves the animal
    // out, an empty chip does not.
    sql("UPDATE Animales SET NumeroMicrochip = '' WHERE Nombre = 'Nube'");
    const QByteArray otra = ArchivosIlvo::InventarioTexto(productor(), *finca->conexion());
    // The checks sit inside the search, so the flag is what makes the test fail when no line for
    // Nube turns up.
    bool vista = false;
    for (const QByteArray& l : otra.split('\n'))
        if (l.split(',').value(2) == "Nube") {
            vista = true;
            EXPECT_EQ(l.split(',').value(0), "");  // an empty chip: an empty field
            EXPECT_EQ(l.split(',').value(3), "H");  // unknown sex
        }
    EXPECT_TRUE(vista);
}

TEST_F(ArchivosIlvoTest, ElArchivoSeReemplazaYEsPrivado)
{
    const QString ruta = testenv::newTempDir() + QStringLiteral("/InfInv.txt");
    ASSERT_TRUE(ArchivosIlvo::EscribirReemplazando(ruta, "uno\r\n"));
    // Writing twice to one path shows that the second content replaces the first, neither appended
    // to it nor refused.
    ASSERT_TRUE(ArchivosIlvo::EscribirReemplazando(ruta, "dos\r\n"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "dos\r\n");
    EXPECT_EQ(QFileInfo(ruta).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup), 0);
    // The temporary file beside the target must be gone once the write has succeeded.
    EXPECT_FALSE(QFile::exists(ruta + QStringLiteral(".tmp~")));
    QString error;
    // The folder "no" does not exist, so the write must return false and put its reason in the
    // error text.
    EXPECT_FALSE(ArchivosIlvo::EscribirReemplazando(testenv::newTempDir() + QStringLiteral("/no/InfInv.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ArchivosIlvoTest, UnDatoSinValorPideCompletarUnaVez)
{
    sql("UPDATE DatosFinca SET Valor = NULL WHERE Control = 'txtTecnico'");
    ProductorIlvo p;
    // A datum without a value must leave its field as it was, so an earlier value is planted to
    // see it survive.
    p.strTecnico = QStringLiteral("anterior");
    int veces = 0;
    // This callback repairs nothing, and it must still be called just once rather than until the
    // value appears.
    p.Cargar(*finca->conexion(), [&] { ++veces; });
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(p.strTecnico, "anterior");
    EXPECT_EQ(p.strProductor, QString::fromUtf8("Juan Pérez"));
    // Filled in the farm window: read again.
    p.Cargar(*finca->conexion(), [&] {
        // The value is stored during the callback and must be in the record afterwards, so Cargar
        // has to read the data again once the callback returns.
        ++veces;
        sql("UPDATE DatosFinca SET Valor = 'Ana' WHERE Control = 'txtTecnico'");
    });
    EXPECT_EQ(veces, 2);
    EXPECT_EQ(p.strTecnico, "Ana");
    // Keys are exact.
    sql("UPDATE DatosFinca SET Control = 'TXTPRODUCTOR', Valor = 'Otro' WHERE Control = 'txtProductor'");
    // With its key in capitals the producer's row no longer matches, so the earlier name stays and
    // 'Otro' is not taken. The load must also get through with an empty callback.
    p.Cargar(*finca->conexion(), {});
    EXPECT_EQ(p.strProductor, QString::fromUtf8("Juan Pérez"));
}

TEST(Windows1252, CaracteresDeLaPaginaYLosDeFuera)
{
    // The euro sign and the ellipsis sit at 80 and 85, where Latin-1 has control codes, so a plain
    // Latin-1 conversion would fail here.
    EXPECT_EQ(ArchivosIlvo::Windows1252(QString::fromUtf8("Ó€ñ…")), QByteArray("\xD3\x80\xF1\x85"));
    // A character outside the page becomes a question mark. The emoji takes two UTF-16 units in a
    // QString but must give a single mark.
    EXPECT_EQ(ArchivosIlvo::Windows1252(QString::fromUtf8("a\u0142b\U0001F600c")), QByteArray("a?b?c"));
}

}  // namespace
