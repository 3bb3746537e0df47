/*
 * Checks how a farm file is named and how it is opened or refused. The name tests pass text
 * through the path functions and need no file. The others call AbrirBaseDatos on files made by the
 * fincaprueba helpers, then compare the Resultado it returns with the state it leaves in
 * FarmHandles and FincaActual. That state is shared by the whole process, so the fixture closes
 * the farm after each test.
 */
#include "support/FincaPrueba.h"

#include "core/db/DbError.h"
#include "shell/AperturaFinca.h"
#include "core/FincaActual.h"

#include <QFile>

using namespace AperturaFinca;

namespace {

struct CasoTexto {
    const char* entrada;
    const char* esperado;
};

TEST(AperturaFincaNombres, NombreFincaDesdeTitulo)
{
    // The name ends at the first dot, not the last: "Mi.finca.fin" gives "Mi". Text without a dot
    // comes back whole, spaces included.
    const CasoTexto casos[] = {
        {"Granja Norte.fin", "Granja Norte"},
        {"Mi.finca.fin", "Mi"},
        {"GRANJA.FIN", "GRANJA"},
        {"Granja", "Granja"},
        {"Granja Sur", "Granja Sur"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NombreFinca(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
    // With a null title the name is taken from the path instead.
    EXPECT_EQ(NombreFinca(QString(), QStringLiteral("/datos/El Roble.fin")), QStringLiteral("El Roble"));
}

TEST(AperturaFincaNombres, NivelAnteriorYNombreArchivo)
{
    // The result keeps its final separator, in either style. A drive root returns itself, and a
    // name with no separator gives an empty string.
    const CasoTexto nivel[] = {
        {"C:\\Programas\\Granjas", "C:\\Programas\\"},
        {"C:\\", "C:\\"},
        {"Granjas", ""},
        {"/home/ana/.local/share/veskarol", "/home/ana/.local/share/"},
    };
    for (const auto& c : nivel)
        EXPECT_EQ(NivelAnterior(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
    // A drive colon ends the folder part too, so "C:Granja.fin" gives "Granja.fin". A path that
    // ends in a separator has no file name and comes back unchanged.
    const CasoTexto nombre[] = {
        {"C:\\Datos\\Granja.fin", "Granja.fin"},
        {"C:Granja.fin", "Granja.fin"},
        {"Granja.fin", "Granja.fin"},
        {"C:\\Datos\\", "C:\\Datos\\"},
        {"/srv/fincas/Granja.fin", "Granja.fin"},
    };
    for (const auto& c : nombre)
        EXPECT_EQ(nombreArchivo(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

class AperturaFincaTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has cut the test short, so no farm stays open for the next one.
    void TearDown() override { CerrarBaseDatos(); }
};

TEST_F(AperturaFincaTest, AbreLaCopiaDeLaPlantilla)
{
    const QString ruta = fincaprueba::copiarPlantilla(QStringLiteral("Granja Norte.fin"));
    const Resultado r = AbrirBaseDatos(ruta, QStringLiteral("Granja Norte.fin"));
    ASSERT_TRUE(r.ok) << r.descripcion.toStdString();
    // The template copy already carries the key, so opening it converts nothing.
    EXPECT_FALSE(r.cifrado);
    EXPECT_TRUE(FarmHandles::isFarmOpen());
    EXPECT_EQ(FincaActual::m_sNomFinca(), QStringLiteral("Granja Norte"));
    EXPECT_EQ(FincaActual::g_RutaGranja(), ruta);
}

// A farm file without the key gets it on opening, with its data kept.
TEST_F(AperturaFincaTest, ArchivoSinClaveQuedaProtegido)
{
    const QString clave = fincaprueba::copiarPlantilla(QStringLiteral("clave.fin"));
    const QString plano = fincaprueba::nuevaRuta(QStringLiteral("Sin Clave.fin"));
    {
        auto c = fincaprueba::abrir(clave);
        // The accented value shows later that the text survives the conversion unchanged.
        c->execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('Prueba', 'ñandú')"));
        QFile(plano).open(QIODevice::WriteOnly);  // ATTACH may not create files here
        c->execute(QStringLiteral("ATTACH DATABASE ? AS plano KEY ''"), {plano});
        c->scalar(QStringLiteral("SELECT sqlcipher_export('plano')"));
        // sqlcipher_export copies schema and rows but not user_version, so it is set by hand; 5 is
        // the value looked for after opening.
        c->executeScript(QStringLiteral("PRAGMA plano.user_version = 5"));
        c->execute(QStringLiteral("DETACH DATABASE plano"));
    }
    // Without this check the test could pass on a file that had the key from the start.
    ASSERT_TRUE(SinClave(plano));

    const Resultado r = AbrirBaseDatos(plano);
    ASSERT_TRUE(r.ok) << r.descripcion.toStdString();
    EXPECT_TRUE(r.cifrado);
    EXPECT_EQ(fincaprueba::conexionAbierta()
                  ->scalar(QStringLiteral("SELECT Valor FROM ParametrosVarios WHERE Nombre = 'Prueba'"))
                  .toString(),
              QStringLiteral("ñandú"));
    // The schema version goes with the data.
    EXPECT_EQ(fincaprueba::conexionAbierta()->scalar(QStringLiteral("PRAGMA user_version")).toInt(), 5);
    CerrarBaseDatos();
    EXPECT_FALSE(SinClave(plano));
    // The length 16 takes in the terminating zero: 15 characters plus that byte make up the header
    // of a plain SQLite file.
    EXPECT_NE(fincaprueba::cabecera(plano), QByteArray("SQLite format 3", 16));
    EXPECT_FALSE(QFile::exists(plano + QStringLiteral(".cifrando")));

    // The second opening finds the key in place, so it succeeds with cifrado false.
    const Resultado otraVez = AbrirBaseDatos(plano);
    EXPECT_TRUE(otraVez.ok);
    EXPECT_FALSE(otraVez.cifrado);
}

// Files that are no farm of ours leave nothing open and keep the last farm's name.
TEST_F(AperturaFincaTest, ArchivosQueNoSonGranja)
{
    // Opening a good farm first leaves "Buena" as the current name, which each refusal below must
    // not replace.
    const QString buena = fincaprueba::copiarPlantilla(QStringLiteral("Buena.fin"));
    ASSERT_TRUE(AbrirBaseDatos(buena).ok);
    CerrarBaseDatos();

    // This file has tables named like a farm's, so its refusal comes from the key and not from
    // what it holds.
    const QString otraClave = fincaprueba::nuevaRuta(QStringLiteral("OtraClave.fin"));
    db::Connection::create(otraClave, QStringLiteral("OtraClave123"))
        ->executeScript(QStringLiteral("CREATE TABLE ParametrosVarios (Nombre TEXT); CREATE TABLE Animales (IDAnimal);"));
    const QString texto = fincaprueba::nuevaRuta(QStringLiteral("Notas.fin"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QString sqlitePlano = fincaprueba::nuevaRuta(QStringLiteral("Otra.fin"));
    db::Connection::openUnencrypted(sqlitePlano)->executeScript(QStringLiteral("CREATE TABLE Cosas (a);"));
    // Reads the bytes before any opening, for the comparison at the end of the test.
    const QByteArray antesPlano = [&] {
        QFile f(sqlitePlano);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    struct Caso {
        QString ruta;
        long numero;
    } casos[] = {
        {otraClave, db::err::kBadPassword},
        {texto, db::err::kBadPassword},
        {sqlitePlano, db::err::kUnrecognizedFormat},
        {fincaprueba::nuevaRuta(QStringLiteral("NoExiste.fin")), db::err::kFileNotFound},
    };
    for (const Caso& c : casos) {
        const Resultado r = AbrirBaseDatos(c.ruta);
        EXPECT_FALSE(r.ok) << c.ruta.toStdString();
        EXPECT_EQ(r.numero, c.numero) << c.ruta.toStdString();
        EXPECT_FALSE(r.descripcion.isEmpty());
        EXPECT_FALSE(FarmHandles::isFarmOpen());
        EXPECT_EQ(FincaActual::m_sNomFinca(), QStringLiteral("Buena"));
    }
    QFile f(sqlitePlano);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), antesPlano) << "a plain database that is no farm must not be touched";
}

}  // namespace
