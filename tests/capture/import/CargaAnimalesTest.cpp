// The animal imports on a farm made from the template: rows in, animals,
// breeds, parents and entries written, log lines; stored animals keep what
// the file does not carry; a rerun creates nothing; a failure of the
// database on one row leaves the farm as it was.

#include "capture/import/CargaAnimales.h"

#include "ImportFixtures.h"
#include "core/DialogService.h"
#include "core/Reloj.h"
#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

using namespace importacion;

namespace {

const QString kHoy = QStringLiteral("hoy");

class CargaAnimalesTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        finca->ejecutar(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (50, 'Merino', 'MER'), "
                                       "(51, 'Pelibuey', 'PEL')"));
        // Lola: a stored ewe, present, white, pure Merino, with a chip.
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, NumeroMicrochip, Presente, Sexo, Color, Rep) "
                                       "VALUES (1, 'Lola', '982 000123456789', -1, -1, 'Blanca', 0), "
                                       "(2, 'T9', NULL, 0, 0, NULL, -1)"));
        finca->ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) VALUES "
                                       "(1, 50, 1, 1, 0, 0, 0), (2, 51, 1, 1, 0, 0, 0)"));
    }
    qint64 id(const QString& nombre) const
    {
        return finca->escalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ?"), {nombre}).toLongLong();
    }
    // "sexo presente rep color chip" of the animal.
    QString animal(const QString& nombre) const
    {
        return finca->escalar(QStringLiteral("SELECT Sexo || ' ' || Presente || ' ' || IFNULL(Rep, 0) || ' ' || IFNULL(Color, '') "
                                             "|| ' ' || IFNULL(NumeroMicrochip, '') FROM Animales WHERE Nombre = ?"),
                              {nombre})
            .toString();
    }
    // "raza1 num1/den1 raza2 num2/den2" by breed short names.
    QString raza(const QString& nombre) const
    {
        return finca->escalar(QStringLiteral(
                                  "SELECT IFNULL((SELECT NombreCorto FROM Razas WHERE IDRaza = r.IDRaza1), '-') || ' ' || r.Num1 || '/' || "
                                  "r.Den1 || ' ' || IFNULL((SELECT NombreCorto FROM Razas WHERE IDRaza = r.IDRaza2), '-') || ' ' || "
                                  "r.Num2 || '/' || r.Den2 FROM RazaAnimales r JOIN Animales a ON a.IDAnimal = r.IDAnimal "
                                  "WHERE a.Nombre = ?"),
                              {nombre})
            .toString();
    }
    // Rows of every table the imports write, to tell that nothing was added.
    QString cuentas() const
    {
        QStringList c;
        for (const char* t : {"Animales", "EntradaAnimales", "RazaAnimales", "Identificacion", "Partos", "Pastoreo"})
            c << QString::number(finca->contar(QString::fromLatin1(t)));
        return c.join(u' ');
    }

    // The genealogy import over a text file whose columns carry `campos`,
    // in that order.
    ResultadoCarga genealogia(const std::vector<CampoGenealogia>& campos, const QByteArray& filas,
                              const QDate& destete = QDate(1900, 1, 1))
    {
        ColumnasGenealogia col{};
        QByteArrayList nombres;
        for (size_t i = 0; i < campos.size(); ++i) {
            col[size_t(campos[i])] = int(i) + 1;
            nombres << "C" + QByteArray::number(qlonglong(i + 1));
        }
        CargaAnimalesGenealogia carga(fincaprueba::conexionAbierta());
        carga.fechaDestete = destete;
        return carga.Cargar(LeerTexto(nombres.join(',') + "\n" + filas, QStringLiteral("genealogia.csv")), 0, col);
    }
};

}  // namespace

TEST(ReglasAnimalesImportados, SexoPorcentajeYCombos)
{
    for (const char* m : {"m", "M", "Macho", "MACHO"})
        EXPECT_TRUE(EsMachoTexto(QString::fromLatin1(m))) << m;
    for (const char* h : {"H", "Hembra", "F", "", "Ma"})
        EXPECT_FALSE(EsMachoTexto(QString::fromLatin1(h))) << h;
    EXPECT_EQ(PorcentajeDeRaza(0.5), 50);
    EXPECT_EQ(PorcentajeDeRaza(1), 100);
    EXPECT_EQ(PorcentajeDeRaza(50), 50);
    EXPECT_EQ(PorcentajeDeRaza(1.5), 1.5);

    const QString m = kMarcador;
    EXPECT_EQ(ValidarCombosRepetidos({m, QStringLiteral("Raza"), m, QStringLiteral("Raza")}), QStringLiteral("Se repite el dato Raza"));
    EXPECT_EQ(ValidarCombosRepetidos({m, m, QStringLiteral("A"), QStringLiteral("B")}), QString());
}

// The plain import: a new animal per name, the stored one updated only in
// what the row carries; a date cell that is empty is a date that cannot be
// read, "Fecha Último Parto" too but for an animal without calvings.
TEST_F(CargaAnimalesTest, AnimalesPorNombre)
{
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    const QByteArray kEncabezado = "Nombre,Chip,Registro,Sexo,Raza,Porc,Entrada,Color,Nacimiento,TipoParto,Concepcion,NoParto,UltParto\n";
    ColumnasAnimal col;
    for (int i = 0; i < kCamposAnimal; ++i)
        col[size_t(i)] = i + 1;
    CargaAnimales carga(fincaprueba::conexionAbierta());
    const ResultadoCarga r = carga.Cargar(
        LeerTexto(kEncabezado +
                      // a ram, breed by short name in small letters, its share a fraction
                      "A1,982000123456790,R1,macho,mer,1,2024-01-10,Negro,2023-05-01,,,,\n"
                      // a ewe without breed share: no breed; a bad birth date
                      "A2,,, h ,Pelibuey,,10/01/2024,,31/02/2024,,,2,2024-01-05\n"
                      // the stored ewe: empty cells leave her as she is, name included
                      "LOLA,,,,,,,,,,,,\n"
                      // a chip another animal holds is not given
                      "A3,982000123456789,,,,,,,,,,,\n"
                      // no name: nothing saved
                      ",,,,,,,,,,,,\n"
                      // half a breed: the save's check is its box, the animal goes in without it
                      "A4,,,,MER,50,,,,,,,\n",
                  QStringLiteral("animales.csv")),
        0, col);
    EXPECT_EQ(r.mensaje, kMensajeConErrores);
    auto error = [](const char* nombre) { return LineaErrorAnimal(QString::fromUtf8(nombre)); };
    // A ram, and animals without calvings, need no last calving date.
    EXPECT_EQ(r.lineas, (QStringList{error("A2"), error("A2"),             // no share, the birth
                                     error("Lola"), error("Lola"),         // entry, birth
                                     QStringLiteral("El microchip 982000123456789 ya está asociado al animal Lola."),
                                     error("A3"), error("A3"),
                                     error(""), error(""), QStringLiteral("Debe asignar un nombre al animal."),
                                     error("A4"), error("A4")}));
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{QStringLiteral("La suma de los porcentajes debe ser igual a 1")});

    EXPECT_EQ(animal(QStringLiteral("A1")), QStringLiteral("0 -1 0 Negro 982 000123456790"));
    EXPECT_EQ(raza(QStringLiteral("A1")), QStringLiteral("MER 100.0/100.0 - 0.0/0.0"));
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT NumAsoc || ' ' || substr(Nacimiento, 1, 10) || ' ' || substr(FechaIngresoGranja, 1, 10) "
                                            "|| ' ' || CAST(MotivoDeIngreso AS INTEGER) FROM Animales WHERE Nombre = 'A1'"))
                  .toString(),
              QStringLiteral("R1 2023-05-01 2024-01-10 6"));
    EXPECT_EQ(finca->contar(QStringLiteral("EntradaAnimales"), QStringLiteral("IDAnimal = ? AND IDMotivoEntrada = 6"), {id("A1")}), 1);

    EXPECT_EQ(animal(QStringLiteral("A2")), QStringLiteral("-1 -1 0  "));
    EXPECT_EQ(raza(QStringLiteral("A2")), raza(QStringLiteral("A3")));  // no breed, as A3 that names none
    EXPECT_TRUE(finca->escalar(QStringLiteral("SELECT Nacimiento FROM Animales WHERE Nombre = 'A2'")).isNull());
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT IDParto || ' ' || substr(Fecha, 1, 10) FROM Partos WHERE IDAnimal = ?"), {id("A2")})
                  .toString(),
              QStringLiteral("2 2024-01-05"));

    EXPECT_EQ(animal(QStringLiteral("Lola")), QStringLiteral("-1 -1 0 Blanca 982 000123456789"));
    EXPECT_EQ(raza(QStringLiteral("Lola")), QStringLiteral("MER 1.0/1.0 - 0.0/0.0"));
    EXPECT_EQ(finca->contar(QStringLiteral("EntradaAnimales"), QStringLiteral("IDAnimal = 1")), 0);
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 1")).toString(), QStringLiteral("Lola"));

    EXPECT_EQ(animal(QStringLiteral("A3")), QStringLiteral("-1 -1 0  "));
    EXPECT_EQ(id(QStringLiteral("A4")) > 0, true);
    EXPECT_EQ(raza(QStringLiteral("A4")), QString());
}

// The plain import's rows as the window reads them: a breed without a
// share that reads, a share that does not read, a date column mapped but empty, "Fecha Último Parto"
// left unmapped; a share other than 100 % gets the save's own box, shown
// during the run, and the row is not refused for it.
TEST_F(CargaAnimalesTest, CeldasVaciasYAvisosDeLaGrabacion)
{
    struct Caso {
        const char* fila;  // Nombre,Raza,Porc,Entrada,Nacimiento
        int lineas;
        const char* raza;
        const char* aviso;  // nullptr: none
    };
    const Caso casos[] = {
        {"B1,MER,1,2024-01-10,2023-05-01", 0, "MER 100.0/100.0 - 0.0/0.0", nullptr},
        {"B2,MER,,2024-01-10,2023-05-01", 1, "", nullptr},
        {"B3,MER,0.5,,2023-05-01", 1, "", "La suma de los porcentajes debe ser igual a 1"},
        {"B4,,,2024-01-10,", 1, "", nullptr},
        // a share that does not read is the row's line, with or without a breed found
        {"B5,,abc,2024-01-10,2023-05-01", 1, "", nullptr},
        {"B6,XYZ,abc,2024-01-10,2023-05-01", 1, "", nullptr},
        {"B7,XYZ,,2024-01-10,2023-05-01", 0, "", nullptr},
    };
    for (const Caso& c : casos) {
        Dialogos::ScriptedDialogService dialogos;
        Dialogos::ServicioInstalado instalado(&dialogos);
        ColumnasAnimal col{};
        col[kaNombreAnimal] = 1;
        col[kaRaza] = 2;
        col[kaPorcRaza] = 3;
        col[kaFechaEntradaGranja] = 4;
        col[kaFechaNacimiento] = 5;
        CargaAnimales carga(fincaprueba::conexionAbierta());
        const ResultadoCarga r =
            carga.Cargar(LeerTexto("Nombre,Raza,Porc,Entrada,Nacimiento\n" + QByteArray(c.fila) + "\n", QStringLiteral("a.csv")), 0, col);
        const QString nombre = QString::fromUtf8(c.fila).section(u',', 0, 0);
        EXPECT_EQ(r.lineas, QStringList(c.lineas, LineaErrorAnimal(nombre))) << c.fila;
        EXPECT_GT(id(nombre), 0) << c.fila;
        if (*c.raza)
            EXPECT_EQ(raza(nombre), QString::fromUtf8(c.raza)) << c.fila;
        else
            EXPECT_FALSE(raza(nombre).startsWith(QStringLiteral("MER"))) << c.fila;
        EXPECT_EQ(dialogos.textosMostrados(), c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList()) << c.fila;
    }
}

// Both readers take off a cell's leading and trailing blanks only: a name
// ending in a no-break space or a tab is another animal's, not the stored
// Lola's, which keeps her colour.
TEST_F(CargaAnimalesTest, LasCeldasSoloPierdenSusBlancos)
{
    ColumnasAnimal col{};
    col[kaNombreAnimal] = 1;
    col[kaColor] = 2;
    CargaAnimales carga(fincaprueba::conexionAbierta());
    carga.Cargar(LeerTexto("Nombre,Color\n  Lola  ,Gris\nLola\xc2\xa0,Negro\nLola\t,Parda\n", QStringLiteral("a.csv")), 0,
                 col);
    EXPECT_EQ(animal(QStringLiteral("Lola")), QStringLiteral("-1 -1 0 Gris 982 000123456789"));
    EXPECT_GT(id(QStringLiteral("Lola\u00a0")), 1);
    EXPECT_EQ(animal(QStringLiteral("Lola\u00a0")).section(u' ', 3, 3), QStringLiteral("Negro"));
    EXPECT_GT(id(QStringLiteral("Lola\t")), 1);

    genealogia({kgIdentificacion, kgColor}, " Lola ,Blanca\nLola\xc2\xa0,Roja\n");
    EXPECT_EQ(animal(QStringLiteral("Lola")).section(u' ', 3, 3), QStringLiteral("Blanca"));
    EXPECT_EQ(animal(QStringLiteral("Lola\u00a0")).section(u' ', 3, 3), QStringLiteral("Roja"));
}

// A name or number cell of a lone tab names an animal; one of blanks is
// no name: the plain import's save refuses it, the genealogy import's row
// finds nobody and is not loaded. Either way the row's line is written.
TEST_F(CargaAnimalesTest, UnaCeldaDeTabuladorNombraYUnaDeBlancosNo)
{
    ColumnasAnimal col{};
    col[kaNombreAnimal] = 1;
    col[kaColor] = 2;
    CargaAnimales carga(fincaprueba::conexionAbierta());
    const qint64 antes = finca->contar(QStringLiteral("Animales"));
    const ResultadoCarga r = carga.Cargar(LeerTexto("Nombre,Color\n\t,Roja\n   ,Verde\n", QStringLiteral("a.csv")), 0, col);
    EXPECT_EQ(r.lineas, QStringList{QStringLiteral("Debe asignar un nombre al animal.")});
    EXPECT_EQ(r.mensaje, kMensajeConErrores);
    EXPECT_EQ(animal(QStringLiteral("\t")).section(u' ', 3, 3), QStringLiteral("Roja"));
    EXPECT_EQ(finca->contar(QStringLiteral("Animales")), antes + 1);

    const ResultadoCarga g = genealogia({kgIdentificacion, kgColor}, "\t,Azul\n  ,Negra\n");
    EXPECT_EQ(g.lineas, QStringList{QStringLiteral("La fila no trae el ID del animal y no corresponde a ningún animal "
                                                   "de la finca; no se cargó.")});
    EXPECT_EQ(animal(QStringLiteral("\t")).section(u' ', 3, 3), QStringLiteral("Azul"));
    EXPECT_EQ(finca->contar(QStringLiteral("Animales")), antes + 1);
}

// A workbook's animals end only where column A is empty as stored: a cell
// of blanks there is a row of its own, and the rows below it are loaded.
TEST_F(CargaAnimalesTest, UnaCeldaDeBlancosEnLaColumnaANoTerminaElLibro)
{
    const QString ruta = importprueba::libroXlsx([](lxw_workbook*, lxw_worksheet* ws) {
        worksheet_write_string(ws, 0, 0, "Chip", nullptr);
        worksheet_write_string(ws, 0, 1, "Nombre", nullptr);
        worksheet_write_string(ws, 1, 0, "982000123456791", nullptr);
        worksheet_write_string(ws, 1, 1, "Ana", nullptr);
        worksheet_write_string(ws, 2, 0, "   ", nullptr);
        worksheet_write_string(ws, 2, 1, "Cris", nullptr);
        worksheet_write_string(ws, 3, 0, "982000123456792", nullptr);
        worksheet_write_string(ws, 3, 1, "Bea", nullptr);
        worksheet_write_string(ws, 5, 1, "Dora", nullptr);  // below an empty column A: not read
    });
    ColumnasAnimal col{};
    col[kaMicrochip] = 1;
    col[kaNombreAnimal] = 2;
    CargaAnimales carga(fincaprueba::conexionAbierta());
    const ResultadoCarga r = carga.Cargar(LeerArchivo(ruta), 1, col);
    for (const char* nombre : {"Ana", "Cris", "Bea"})
        EXPECT_GT(id(QString::fromLatin1(nombre)), 0) << nombre;
    EXPECT_EQ(id(QStringLiteral("Dora")), 0);
    EXPECT_EQ(animal(QStringLiteral("Cris")), QStringLiteral("-1 -1 0  "));  // no chip from the blanks
    EXPECT_EQ(r.lineas, QStringList{QStringLiteral("Las filas a partir de la 6 no se cargaron: la columna A de la fila 5 está vacía.")});
}

// The genealogy rows end at the same place: a cell of blanks in column A is
// a row, and the animal below it is loaded.
TEST_F(CargaAnimalesTest, GenealogiaNoTerminaEnUnaCeldaDeBlancos)
{
    const QString ruta = importprueba::libroXlsx([](lxw_workbook*, lxw_worksheet* ws) {
        worksheet_write_string(ws, 0, 0, "Registro", nullptr);
        worksheet_write_string(ws, 0, 1, "ID", nullptr);
        worksheet_write_string(ws, 1, 0, "R-1", nullptr);
        worksheet_write_string(ws, 1, 1, "Ana", nullptr);
        worksheet_write_string(ws, 2, 0, "   ", nullptr);
        worksheet_write_string(ws, 2, 1, "Cris", nullptr);
        worksheet_write_string(ws, 3, 0, "R-3", nullptr);
        worksheet_write_string(ws, 3, 1, "Bea", nullptr);
    });
    ColumnasGenealogia col{};
    col[kgRegistro] = 1;
    col[kgIdentificacion] = 2;
    CargaAnimalesGenealogia carga(fincaprueba::conexionAbierta());
    carga.fechaDestete = QDate(1900, 1, 1);
    carga.Cargar(LeerArchivo(ruta), 1, col);
    for (const char* nombre : {"Ana", "Cris", "Bea"})
        EXPECT_GT(id(QString::fromLatin1(nombre)), 0) << nombre;
}

// Every column of the genealogy window: a new animal with four breeds and
// a new sire and dam; a second row finds both parents.
TEST_F(CargaAnimalesTest, GenealogiaCreaAnimalYProgenitores)
{
    const QString hoy = Reloj::Hoy().toString(Qt::ISODate);
    const ResultadoCarga r = genealogia(
        {kgIdentificacion, kgNombreAnimal, kgRegistro, kgMicrochip, kgSexo, kgPresente, kgFechaNacimiento, kgColor,
         kgPuntaje, kgCertificadoADN, kgRaza1, kgNumRaza1, kgDenRaza1, kgRaza2, kgNumRaza2, kgDenRaza2, kgIDPadre,
         kgRegistroPadre, kgRazaPadre, kgIDMadre},
        "100,Ore100,REG100,982000123456791,h,p,2023-02-01,Pardo,7,ADN-1,Merino,1,2,DES,1,2,T1,RT1,pel,M1\n"
        "101,,,,m,,,,,,,,,,,,T1,,,M1\n"
        // neither number nor a match: refused
        ",,REGX,,,,,,,,,,,,,,,,,\n"
        // an unreadable birth date and fraction: lines, the animal still goes in
        "102,,,,,P,abc,,,,MER,x,1,,,,,,,\n");
    // 101's birth cell is empty and 102's no date: the birth, then the two
    // entry dates that come from it; 102's share too.
    const QString e101 = LineaErrorAnimal(QStringLiteral("101")), e102 = LineaErrorAnimal(QStringLiteral("102"));
    EXPECT_EQ(r.lineas, (QStringList{e101, e101, e101,
                                     QStringLiteral("La fila no trae el ID del animal y no corresponde a ningún animal "
                                                    "de la finca; no se cargó."),
                                     e102, e102, e102, e102}));
    EXPECT_EQ(r.mensaje, kMensajeConErrores);

    EXPECT_EQ(animal(QStringLiteral("100")), QStringLiteral("-1 -1 0 Pardo 982 000123456791"));
    EXPECT_EQ(raza(QStringLiteral("100")), QStringLiteral("MER 1.0/2.0 DES 1.0/2.0"));
    EXPECT_EQ(finca->escalar(QStringLiteral(
                                 "SELECT a.NumAsoc || ' ' || a.Puntaje || ' ' || substr(a.Nacimiento, 1, 10) || ' ' || "
                                 "substr(a.FechaIngresoGranja, 1, 10) || ' ' || CAST(a.MotivoDeIngreso AS INTEGER) || ' ' || i.Orejera || ' ' || "
                                 "i.CertificadoADN || ' ' || a.NumAsocPadre FROM Animales a JOIN Identificacion i "
                                 "ON i.IDAnimal = a.IDAnimal WHERE a.Nombre = '100'"))
                  .toString(),
              QStringLiteral("REG100 7 2023-02-01 2023-02-01 1 Ore100 ADN-1 RT1"));
    // The sire: a breeding male, absent, born today, his breed whole.
    EXPECT_EQ(animal(QStringLiteral("T1")), QStringLiteral("0 0 -1  "));
    EXPECT_EQ(raza(QStringLiteral("T1")), QStringLiteral("PEL 1.0/1.0 - 0.0/0.0"));
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT NumAsoc || ' ' || substr(Nacimiento, 1, 10) || ' ' || CAST(MotivoDeIngreso AS INTEGER) "
                                            "FROM Animales WHERE Nombre = 'T1'"))
                  .toString(),
              QStringLiteral("RT1 %1 6").arg(hoy));
    EXPECT_EQ(animal(QStringLiteral("M1")), QStringLiteral("-1 0 0  "));
    EXPECT_EQ(raza(QStringLiteral("M1")), QStringLiteral("DES 1.0/1.0 - 0.0/0.0"));

    for (const char* hijo : {"100", "101"}) {
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT IDPadre || ' ' || IDMadre FROM Animales WHERE Nombre = ?"),
                                 {QString::fromLatin1(hijo)})
                      .toString(),
                  QStringLiteral("%1 %2").arg(id(QStringLiteral("T1"))).arg(id(QStringLiteral("M1"))))
            << hijo;
    }
    // 101: a ram, absent (an empty presence); its breed column is carried
    // but empty: no breed.
    EXPECT_EQ(animal(QStringLiteral("101")), QStringLiteral("0 0 -1  "));
    EXPECT_EQ(raza(QStringLiteral("101")), QStringLiteral("- 0.0/0.0 - 0.0/0.0"));
    EXPECT_EQ(finca->contar(QStringLiteral("Animales"), QStringLiteral("Nombre IN ('T1', 'M1')")), 2);
    EXPECT_EQ(finca->contar(QStringLiteral("Animales"), QStringLiteral("NumAsoc = 'REGX'")), 0);
    // 102: present, its birth unread, breed 1 without its unreadable share.
    EXPECT_EQ(animal(QStringLiteral("102")), QStringLiteral("-1 -1 0  "));
    EXPECT_EQ(raza(QStringLiteral("102")), QStringLiteral("MER 0.0/1.0 - 0.0/0.0"));
}

// Columns left out and empty cells leave stored animals and parents as
// they were; the same file loaded again creates nothing and says nothing.
TEST_F(CargaAnimalesTest, GenealogiaRespetaLoGuardadoYRepetirNoCreaNada)
{
    const std::vector<CampoGenealogia> campos{kgIdentificacion, kgRegistro, kgColor, kgRaza1, kgIDPadre, kgRazaPadre, kgIDMadre};
    const QByteArray filas = "Lola,REGL,,,T9,,\n"
                             "150,,,,T10,,Lola\n";
    const QString antes = animal(QStringLiteral("Lola"));

    const ResultadoCarga r = genealogia(campos, filas);
    EXPECT_EQ(r.lineas, QStringList{});
    EXPECT_EQ(r.mensaje, kMensajeExito);
    EXPECT_EQ(animal(QStringLiteral("Lola")), antes);
    EXPECT_EQ(raza(QStringLiteral("Lola")), QStringLiteral("MER 1.0/1.0 - 0.0/0.0"));
    EXPECT_EQ(animal(QStringLiteral("T9")), QStringLiteral("0 0 -1  "));
    EXPECT_EQ(raza(QStringLiteral("T9")), QStringLiteral("PEL 1.0/1.0 - 0.0/0.0"));
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT NumAsoc || ' ' || IDPadre FROM Animales WHERE Nombre = 'Lola'")).toString(),
              QStringLiteral("REGL 2"));
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT IDPadre || ' ' || IDMadre FROM Animales WHERE Nombre = '150'")).toString(),
              QStringLiteral("%1 1").arg(id(QStringLiteral("T10"))));
    const QString despues = cuentas();

    const ResultadoCarga otra = genealogia(campos, filas);
    EXPECT_EQ(otra.lineas, QStringList{});
    EXPECT_EQ(cuentas(), despues);
    EXPECT_EQ(animal(QStringLiteral("Lola")), antes);
    EXPECT_EQ(raza(QStringLiteral("T10")), QStringLiteral("DES 1.0/1.0 - 0.0/0.0"));

    // A stored animal is not taken off the farm, nor a parent's breed
    // changed, but from a cell that says so.
    const ResultadoCarga tercera = genealogia({kgIdentificacion, kgPresente, kgIDPadre, kgRazaPadre}, "Lola,A,T9,Merino\n");
    EXPECT_EQ(tercera.lineas, QStringList{QStringLiteral("El animal Lola está en la finca; la carga no registra su salida.")});
    EXPECT_EQ(animal(QStringLiteral("Lola")), antes);
    EXPECT_EQ(raza(QStringLiteral("T9")), QStringLiteral("MER 1.0/1.0 - 0.0/0.0"));

    // The registry finds the animal before the number does.
    EXPECT_EQ(genealogia({kgIdentificacion, kgRegistro, kgColor}, "999,REGL,Gris\n").lineas, QStringList{});
    EXPECT_EQ(id(QStringLiteral("999")), 0);
    EXPECT_EQ(animal(QStringLiteral("Lola")), QStringLiteral("-1 -1 0 Gris 982 000123456789"));
}

// A stored animal keeps its entry: giving it entry reason 1 and the birth
// date as its farm entry would replace a real purchase on record.
TEST_F(CargaAnimalesTest, GenealogiaConservaLaEntradaDelAnimalGuardado)
{
    finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Presente, Sexo, Nacimiento, FechaIngresoGranja, "
                                   "MotivoDeIngreso) VALUES (7, 'Rita', -1, -1, '2020-01-01', '2023-05-10', 2)"));
    const ResultadoCarga r = genealogia({kgIdentificacion, kgColor}, "Rita,Parda\n");
    EXPECT_EQ(r.lineas, QStringList{});
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT IFNULL(Color, '') || ' ' || substr(FechaIngresoGranja, 1, 10) || ' ' || "
                                            "CAST(MotivoDeIngreso AS INTEGER) FROM Animales WHERE IDAnimal = 7"))
                  .toString(),
              QStringLiteral("Parda 2023-05-10 2"));
}

// The weaning picker gives new animals its date only after 1970-01-01.
TEST_F(CargaAnimalesTest, GenealogiaSelectorDeDestete)
{
    const std::pair<QDate, QString> casos[] = {{QDate(1900, 1, 1), {}},
                                               {QDate(1970, 1, 1), {}},
                                               {QDate(1970, 1, 2), QStringLiteral("1970-01-02")}};
    int n = 0;
    for (const auto& [selector, esperado] : casos) {
        const QString nombre = QStringLiteral("W%1").arg(++n);
        genealogia({kgIdentificacion}, nombre.toUtf8() + "\n", selector);
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT substr(FechaDestete, 1, 10) FROM Animales WHERE Nombre = ?"), {nombre})
                      .toString(),
                  esperado)
            << selector.toString(Qt::ISODate).toStdString();
    }
}

// A database failure on the third row: the whole file rolls back and the
// message says so.
TEST_F(CargaAnimalesTest, UnFalloDeLaBaseDevuelveTodoElArchivo)
{
    finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON Animales WHEN NEW.Nombre = '302' "
                                   "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    dialogos.encolarRespuesta(Dialogos::vbAbort);  // the handler's box: leave
    const QString antes = cuentas();
    const ResultadoCarga r = genealogia({kgIdentificacion, kgIDPadre}, "300,T30\n301,T30\n302,T30\n303,T30\n");
    EXPECT_FALSE(r.completa);
    EXPECT_TRUE(r.mensaje.startsWith(QStringLiteral("La carga no se completó y no se guardó ningún dato del archivo: ")))
        << r.mensaje.toStdString();
    EXPECT_TRUE(r.mensaje.contains(QStringLiteral("302"))) << r.mensaje.toStdString();
    EXPECT_EQ(cuentas(), antes);
    EXPECT_EQ(id(QStringLiteral("300")), 0);
    EXPECT_EQ(id(QStringLiteral("T30")), 0);
    // The failure is in the farm's error record all the same.
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroErrores"), QStringLiteral("Procedimiento = 'GrabarAnimal'")), 1);
    ASSERT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(dialogos.mensajes().front().botones, Dialogos::vbAbortRetryIgnore);
}

// The handler's box answered "go on": the failing row gets its line and
// the rest of the file loads.
TEST_F(CargaAnimalesTest, UnFalloQueElUsuarioDejaPasarSigueConLaFilaSiguiente)
{
    finca->ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON Animales WHEN NEW.Nombre = '302' "
                                   "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const ResultadoCarga r = genealogia({kgIdentificacion}, "300\n301\n302\n303\n");
    EXPECT_EQ(r.mensaje, kMensajeConErrores) << r.mensaje.toStdString();
    EXPECT_TRUE(r.lineas.contains(LineaErrorAnimal(QStringLiteral("302")))) << r.lineas.join(u'|').toStdString();
    EXPECT_GT(id(QStringLiteral("300")), 0);
    EXPECT_GT(id(QStringLiteral("303")), 0);
    EXPECT_EQ(id(QStringLiteral("302")), 0);
}

// The plain import's breed look-up that fails is the load's: the row's
// line, then the handler under the load; retry looks again and stores the
// breed, going on saves the animal without one, leaving ends the run.
TEST_F(CargaAnimalesTest, UnaRazaQueNoSePuedeBuscarVaAlManejadorDeLaCarga)
{
    ColumnasAnimal col;
    for (int i = 0; i < kCamposAnimal; ++i)
        col[size_t(i)] = i + 1;
    struct Caso {
        int respuesta;
        QString nombre;
        bool completa;
        QString raza;
    };
    const Caso casos[] = {
        {ControlErrores::Reintentar, QStringLiteral("A1"), true, QStringLiteral("MER 100.0/100.0 - 0.0/0.0")},
        {ControlErrores::Continuar, QStringLiteral("A2"), true, QString()},
        {ControlErrores::Salir, QStringLiteral("A3"), false, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        const QByteArray archivo =
            "Nombre,Chip,Registro,Sexo,Raza,Porc,Entrada,Color,Nacimiento,TipoParto,Concepcion,NoParto,UltParto\n"
            + c.nombre.toUtf8() + ",,,macho,MER,1,2024-01-10,,2023-05-01,,,,\n";
        // The breeds are away until the handler is asked.
        finca->ejecutar(QStringLiteral("ALTER TABLE Razas RENAME TO RazasApartadas"));
        bool apartada = true;
        TrampaEscuchada trampa{c.respuesta};
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            trampa.atrapados << modulo + u'.' + procedimiento;
            if (std::exchange(apartada, false))
                finca->ejecutar(QStringLiteral("ALTER TABLE RazasApartadas RENAME TO Razas"));
        });
        ResultadoCarga r;
        EXPECT_NO_THROW(r = CargaAnimales(fincaprueba::conexionAbierta()).Cargar(LeerTexto(archivo, QStringLiteral("raza.csv")),
                                                                                 0, col));
        if (apartada)
            finca->ejecutar(QStringLiteral("ALTER TABLE RazasApartadas RENAME TO Razas"));
        ASSERT_FALSE(trampa.atrapados.isEmpty()) << r.mensaje.toStdString();
        EXPECT_EQ(trampa.atrapados.front(), QStringLiteral("frmCargaAnimales.CargarExcel"));
        EXPECT_EQ(r.completa, c.completa);
        if (!c.completa) {
            EXPECT_EQ(id(c.nombre), 0);
            continue;
        }
        EXPECT_EQ(trampa.atrapados.size(), 1) << trampa.atrapados.join(u'|').toStdString();
        EXPECT_EQ(r.mensaje, kMensajeConErrores);
        EXPECT_EQ(r.lineas, QStringList{LineaErrorAnimal(c.nombre)});
        EXPECT_GT(id(c.nombre), 0);
        EXPECT_EQ(raza(c.nombre), c.raza);
    }
}

// The genealogy import's breed composition and DNA certificate go through
// their owners' traps, which ask the handler: retry writes them, going on
// keeps the animal without them and gives the row its line, leaving ends
// the file.
TEST_F(CargaAnimalesTest, GenealogiaUnaRazaOUnCertificadoQueNoSeGuardaVaAlManejadorDeSuDueno)
{
    struct Caso {
        int respuesta;
        QString numero;
        bool completa;
        int escritos;  // the record the owner writes: 1, or 0 when let go
        QStringList lineas;
    };
    const Caso casos[] = {
        {ControlErrores::Reintentar, QStringLiteral("300"), true, 1, {}},
        {ControlErrores::Continuar, QStringLiteral("301"), true, 0, {LineaErrorAnimal(QStringLiteral("301"))}},
        {ControlErrores::Salir, QStringLiteral("302"), false, 0, {}},
    };
    finca->ejecutar(QStringLiteral("CREATE TEMP TABLE Rehusar (n INTEGER)"));
    finca->ejecutar(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON main.RazaAnimales "
                                   "WHEN EXISTS (SELECT 1 FROM temp.Rehusar) BEGIN SELECT RAISE(FAIL, 'fallo inyectado'); END"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        finca->ejecutar(QStringLiteral("INSERT INTO temp.Rehusar VALUES (1)"));
        TrampaEscuchada trampa{c.respuesta};
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            trampa.atrapados << modulo + u'.' + procedimiento;
            finca->ejecutar(QStringLiteral("DELETE FROM temp.Rehusar"));
        });
        ResultadoCarga r;
        EXPECT_NO_THROW(r = genealogia({kgIdentificacion}, c.numero.toUtf8() + "\n"));
        finca->ejecutar(QStringLiteral("DELETE FROM temp.Rehusar"));
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("CRAZAANIMALES.Guardar")});
        EXPECT_EQ(r.completa, c.completa);
        if (!c.completa) {
            EXPECT_EQ(id(c.numero), 0);
            continue;
        }
        EXPECT_EQ(r.lineas, c.lineas);
        EXPECT_EQ(r.mensaje, c.lineas.isEmpty() ? kMensajeExito : kMensajeConErrores);
        ASSERT_GT(id(c.numero), 0);
        EXPECT_EQ(finca->contar(QStringLiteral("RazaAnimales"), QStringLiteral("IDAnimal = ?"), {id(c.numero)}), c.escritos);
    }
    finca->ejecutar(QStringLiteral("DROP TRIGGER temp.falla"));

    // The DNA certificate, under the identification record's trap.
    finca->ejecutar(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON main.Identificacion "
                                   "WHEN EXISTS (SELECT 1 FROM temp.Rehusar) AND NEW.CertificadoADN IS NOT NULL "
                                   "BEGIN SELECT RAISE(FAIL, 'fallo inyectado'); END"));
    finca->ejecutar(QStringLiteral("CREATE TEMP TRIGGER falla2 BEFORE UPDATE OF CertificadoADN ON main.Identificacion "
                                   "WHEN EXISTS (SELECT 1 FROM temp.Rehusar) BEGIN SELECT RAISE(FAIL, 'fallo inyectado'); END"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        const QString numero = u'4' + c.numero.mid(1);
        finca->ejecutar(QStringLiteral("INSERT INTO temp.Rehusar VALUES (1)"));
        TrampaEscuchada trampa{c.respuesta};
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            trampa.atrapados << modulo + u'.' + procedimiento;
            finca->ejecutar(QStringLiteral("DELETE FROM temp.Rehusar"));
        });
        ResultadoCarga r;
        EXPECT_NO_THROW(r = genealogia({kgIdentificacion, kgCertificadoADN}, numero.toUtf8() + ",ADN-" + numero.toUtf8() + "\n"));
        finca->ejecutar(QStringLiteral("DELETE FROM temp.Rehusar"));
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("CIdentificacion.Guardar")});
        EXPECT_EQ(r.completa, c.completa);
        if (!c.completa) {
            EXPECT_EQ(id(numero), 0);
            continue;
        }
        const QStringList lineas = c.lineas.isEmpty() ? QStringList() : QStringList{LineaErrorAnimal(numero)};
        EXPECT_EQ(r.lineas, lineas);
        EXPECT_EQ(r.mensaje, lineas.isEmpty() ? kMensajeExito : kMensajeConErrores);
        ASSERT_GT(id(numero), 0);
        EXPECT_EQ(finca->contar(QStringLiteral("Identificacion"), QStringLiteral("IDAnimal = ? AND CertificadoADN IS NOT NULL"),
                                {id(numero)}),
                  c.escritos);
    }
    finca->ejecutar(QStringLiteral("DROP TRIGGER temp.falla"));
    finca->ejecutar(QStringLiteral("DROP TRIGGER temp.falla2"));
    finca->ejecutar(QStringLiteral("DROP TABLE temp.Rehusar"));
}

// The imports' own reads of a row (the name look-up, the chip's other
// holder, the stored animal's calvings) are the load's: the row's line,
// then the handler under the load. Retry reads again and the row loads;
// going on refuses the row for the name and the chip (taken as found
// nothing, a second animal of the name or a held chip would be stored), and
// asks the last calving's date of the calvings' row; leaving ends the run.
TEST_F(CargaAnimalesTest, UnaLecturaDeLaFilaQueFallaVaAlManejadorDeLaCarga)
{
    ColumnasAnimal col;
    for (int i = 0; i < kCamposAnimal; ++i)
        col[size_t(i)] = i + 1;
    const QByteArray encabezado =
        "Nombre,Chip,Registro,Sexo,Raza,Porc,Entrada,Color,Nacimiento,TipoParto,Concepcion,NoParto,UltParto\n";
    struct Lectura {
        const char* que;
        QString romper, arreglar;
        QString nombre;  // the row's animal
        QByteArray fila;
        bool genealogia;
        // Lines after retry and after going on; whether going on stores.
        int lineasReintento, lineasSeguir;
        bool seguirGuarda;
    };
    const QString apartarAnimales = QStringLiteral("ALTER TABLE Animales RENAME TO AnimalesApartados");
    const QString volverAnimales = QStringLiteral("ALTER TABLE AnimalesApartados RENAME TO Animales");
    // A chip that cannot be read: a view stands before the table, its chip
    // column an overflow, the others as stored.
    QStringList sinChip;
    for (auto st = finca->conexion()->prepare(QStringLiteral("PRAGMA table_info(Animales)")); st.next();)
        if (st.value(1).toString() != QLatin1String("NumeroMicrochip"))
            sinChip << st.value(1).toString();
    const QString apartarChip =
        QStringLiteral("CREATE TEMP VIEW Animales AS SELECT %1, abs(-9223372036854775807 - 1) AS NumeroMicrochip "
                       "FROM main.Animales")
            .arg(sinChip.join(u','));
    const QString volverChip = QStringLiteral("DROP VIEW temp.Animales");
    const Lectura lecturas[] = {
        {"nombre", apartarAnimales, volverAnimales, QStringLiteral("B%1"), ",,,macho,,,2024-01-10,,2023-05-01,,,,", false,
         1, 1, false},
        {"chip", apartarChip, volverChip, QStringLiteral("C%1"), ",98200055%1,,macho,,,2024-01-10,,2023-05-01,,,,", false,
         1, 1, false},
        {"partos", QStringLiteral("ALTER TABLE Partos RENAME TO PartosApartados"),
         QStringLiteral("ALTER TABLE PartosApartados RENAME TO Partos"), QStringLiteral("Lola"),
         ",,,,,,2024-01-10,,2023-05-01,,,,", false, 1, 2, true},
        {"chip genealogia", apartarChip, volverChip, QStringLiteral("60%1"), ",98200066%1", true, 1, 1, false},
    };
    const int respuestas[] = {ControlErrores::Reintentar, ControlErrores::Continuar, ControlErrores::Salir};
    for (const Lectura& l : lecturas) {
        for (const int respuesta : respuestas) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(l.que)).arg(respuesta).toStdString());
            const QString nombre = l.nombre.contains(u'%') ? l.nombre.arg(respuesta) : l.nombre;
            const QString celdas = QString::fromUtf8(l.fila);
            const QByteArray fila =
                nombre.toUtf8() + (celdas.contains(u'%') ? celdas.arg(respuesta) : celdas).toUtf8() + "\n";
            const qint64 animalesAntes = finca->contar(QStringLiteral("Animales"));
            finca->ejecutar(l.romper);
            bool roto = true;
            TrampaEscuchada trampa{respuesta};
            ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
                trampa.atrapados << modulo + u'.' + procedimiento;
                if (std::exchange(roto, false))
                    finca->ejecutar(l.arreglar);
            });
            ResultadoCarga r;
            EXPECT_NO_THROW(r = l.genealogia ? genealogia({kgIdentificacion, kgMicrochip}, fila)
                                             : CargaAnimales(fincaprueba::conexionAbierta())
                                                   .Cargar(LeerTexto(encabezado + fila, QStringLiteral("fila.csv")), 0, col));
            // A refused row takes the repair back with it.
            try {
                finca->ejecutar(l.arreglar);
            } catch (const db::Error&) {
            }
            ASSERT_FALSE(trampa.atrapados.isEmpty()) << r.mensaje.toStdString();
            EXPECT_EQ(trampa.atrapados.front(), l.genealogia ? QStringLiteral("frmCargaAnimalesGenerica.CargarExcel")
                                                             : QStringLiteral("frmCargaAnimales.CargarExcel"));
            EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")).toInt(), 3);
            if (respuesta == ControlErrores::Salir) {
                EXPECT_FALSE(r.completa);
                EXPECT_EQ(finca->contar(QStringLiteral("Animales")), animalesAntes);
                continue;
            }
            EXPECT_TRUE(r.completa) << r.mensaje.toStdString();
            EXPECT_EQ(trampa.atrapados.size(), 1) << trampa.atrapados.join(u'|').toStdString();
            EXPECT_EQ(r.mensaje, kMensajeConErrores);
            const bool reintento = respuesta == ControlErrores::Reintentar;
            EXPECT_EQ(r.lineas, QStringList(reintento ? l.lineasReintento : l.lineasSeguir, LineaErrorAnimal(nombre)));
            EXPECT_EQ(finca->contar(QStringLiteral("Animales"), QStringLiteral("Nombre = ?"), {nombre}),
                      reintento || l.seguirGuarda ? 1 : 0);
            if (reintento && l.romper == apartarChip) {
                EXPECT_TRUE(animal(nombre).endsWith(QString::fromUtf8(fila).section(u',', 1, 1).trimmed()))
                    << animal(nombre).toStdString();
            }
        }
    }
}
