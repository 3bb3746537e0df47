// Opening farm files with the key derived once per (passphrase, salt): the
// same files open and the same ones are refused as with the passphrase alone.
#include "core/db/DerivedKeys.h"

#include "support/FincaPrueba.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace dk = db::derived_keys;
using fincaprueba::copiarPlantilla;

QString clave() { return FarmHandles::farmKey(); }

// What an open gives: the error's number, or the catalogue's size and the
// rows of the test's own table.
QString abrirYLeer(const QString& ruta, const QString& k, const db::OpenOptions& o = {})
{
    try {
        auto c = db::Connection::open(ruta, k, o);
        const qint64 objetos = c->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toLongLong();
        const QString filas = c->hasTable(QStringLiteral("Prueba"))
                                  ? c->scalar(QStringLiteral("SELECT group_concat(x) FROM Prueba")).toString()
                                  : QStringLiteral("-");
        return QStringLiteral("%1 objetos, filas %2, páginas %3").arg(objetos).arg(filas).arg(c->pageSize());
    } catch (const db::Error& e) {
        return QStringLiteral("error %1").arg(e.number);
    }
}

void escribir(const QString& ruta, const QString& k, const QString& valor)
{
    auto c = db::Connection::open(ruta, k);
    c->executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS Prueba (x TEXT)"));
    c->execute(QStringLiteral("INSERT INTO Prueba VALUES (?)"), {valor});
    c->checkpoint();
}

// Whether the cache holds a key that opened a file with this one's salt.
bool guardada(const QString& ruta, const QString& k)
{
    dk::RawKey raw;
    bool verificada = false;
    dk::lookUp(k.toUtf8(), fincaprueba::cabecera(ruta), raw, &verificada);
    return verificada;
}

class DerivedKeys : public ::testing::Test {
protected:
    void SetUp() override { dk::reset(); }
    void TearDown() override { dk::reset(); }
};

TEST_F(DerivedKeys, LaterOpensOfTheFileAndItsCopiesDeriveNothing)
{
    const QString a = copiarPlantilla();
    const QString b = copiarPlantilla();  // a copy keeps the salt
    const int antes = dk::derivations();
    const QString visto = abrirYLeer(a, clave());
    EXPECT_EQ(dk::derivations(), antes + 1);
    EXPECT_EQ(abrirYLeer(a, clave()), visto);
    EXPECT_EQ(abrirYLeer(b, clave()), visto);
    db::OpenOptions mirar;
    mirar.lookOnly = true;
    EXPECT_EQ(abrirYLeer(a, clave(), mirar), visto);
    EXPECT_EQ(dk::derivations(), antes + 1);
    EXPECT_TRUE(guardada(a, clave()));  // the file took the derived key

    // The program's farm open (a probe held exclusively, then the shared
    // handle) derives nothing either.
    FarmHandles::openFarm(a);
    EXPECT_TRUE(FarmHandles::isFarmOpen());
    FarmHandles::closeFarm();
    EXPECT_EQ(dk::derivations(), antes + 1);
}

// Each file opens, or is refused with the same error, with the cache cold,
// with the cache warm, and with the passphrase alone (as before the cache).
TEST_F(DerivedKeys, FilesOpenAndFailAsWithThePassphrase)
{
    const QString farm = copiarPlantilla();
    escribir(farm, clave(), QStringLiteral("uno"));
    const QString carpeta = QFileInfo(farm).absolutePath();
    const QString antigua = fincaprueba::copiaConPaginasDe1KiB(farm);
    const QString plana = carpeta + QStringLiteral("/plana.fin");
    {
        auto c = db::Connection::openUnencrypted(plana);
        c->executeScript(QStringLiteral("CREATE TABLE Prueba (x TEXT); INSERT INTO Prueba VALUES ('p')"));
    }
    const auto archivo = [&](const QString& nombre, const QByteArray& bytes) {
        QFile f(carpeta + u'/' + nombre);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString corta = archivo(QStringLiteral("corta.fin"), QByteArray("0123456789"));
    const QString basura = archivo(QStringLiteral("basura.fin"), QByteArray(8192, '\x5a'));

    struct Caso {
        QString nombre, ruta, clave;
    };
    const std::vector<Caso> casos = {
        {QStringLiteral("farm"), farm, clave()},
        {QStringLiteral("farm, wrong passphrase"), farm, clave() + u'x'},
        {QStringLiteral("1 KiB pages"), antigua, clave()},
        {QStringLiteral("1 KiB pages, wrong passphrase"), antigua, QStringLiteral("otra")},
        {QStringLiteral("plain database"), plana, clave()},
        {QStringLiteral("shorter than a salt"), corta, clave()},
        {QStringLiteral("not a database"), basura, clave()},
    };
    std::vector<QString> solaClave;
    dk::disable();
    for (const Caso& k : casos)
        solaClave.push_back(abrirYLeer(k.ruta, k.clave));
    EXPECT_EQ(solaClave[0], abrirYLeer(farm, clave()));
    EXPECT_TRUE(solaClave[0].contains(QStringLiteral("filas uno"))) << solaClave[0].toStdString();
    EXPECT_EQ(solaClave[1], QStringLiteral("error %1").arg(db::err::kBadPassword));
    EXPECT_TRUE(solaClave[2].contains(QStringLiteral("páginas 1024"))) << solaClave[2].toStdString();
    for (const char* vuelta : {"cold", "warm"}) {
        if (std::strcmp(vuelta, "cold") == 0)
            dk::reset();
        for (std::size_t i = 0; i < casos.size(); ++i)
            EXPECT_EQ(abrirYLeer(casos[i].ruta, casos[i].clave), solaClave[i])
                << casos[i].nombre.toStdString() << ", cache " << vuelta;
    }
}

TEST_F(DerivedKeys, WrittenWithTheDerivedKeyReadsWithThePassphraseAndBack)
{
    const QString farm = copiarPlantilla();
    abrirYLeer(farm, clave());
    const int derivadas = dk::derivations();
    escribir(farm, clave(), QStringLiteral("a"));  // with the cached key
    ASSERT_EQ(dk::derivations(), derivadas);

    dk::disable();  // a process without the cache
    EXPECT_TRUE(abrirYLeer(farm, clave()).contains(QStringLiteral("filas a")));
    escribir(farm, clave(), QStringLiteral("b"));

    dk::reset();
    EXPECT_TRUE(abrirYLeer(farm, clave()).contains(QStringLiteral("filas a,b")));
    EXPECT_EQ(dk::derivations(), derivadas + 1);
    escribir(farm, clave(), QStringLiteral("c"));
    EXPECT_EQ(dk::derivations(), derivadas + 1);
    EXPECT_TRUE(guardada(farm, clave()));  // the derived key opened it

    dk::disable();
    EXPECT_TRUE(abrirYLeer(farm, clave()).contains(QStringLiteral("filas a,b,c")));
}

TEST_F(DerivedKeys, ChangedPasswordLeavesNoWayInWithTheOldOne)
{
    const QString farm = copiarPlantilla();
    const QString copia = copiarPlantilla();  // same salt, keeps the old password
    escribir(farm, clave(), QStringLiteral("antes"));
    const QString nueva = QStringLiteral("Otra clave ñ");
    {
        auto c = db::Connection::open(farm, clave());
        c->changeKey(nueva);
        EXPECT_EQ(c->scalar(QStringLiteral("SELECT x FROM Prueba")).toString(), QStringLiteral("antes"));
    }
    const QString refusal = QStringLiteral("error %1").arg(db::err::kBadPassword);
    for (int vuelta = 0; vuelta < 2; ++vuelta) {  // the second time with the new key cached
        EXPECT_EQ(abrirYLeer(farm, clave()), refusal) << vuelta;
        EXPECT_TRUE(abrirYLeer(farm, nueva).contains(QStringLiteral("filas antes"))) << vuelta;
        EXPECT_FALSE(abrirYLeer(copia, clave()).startsWith(QStringLiteral("error"))) << vuelta;
        EXPECT_EQ(abrirYLeer(copia, nueva), refusal) << vuelta;
    }
    dk::disable();
    EXPECT_EQ(abrirYLeer(farm, clave()), refusal);
    EXPECT_TRUE(abrirYLeer(farm, nueva).contains(QStringLiteral("filas antes")));
}

}  // namespace
