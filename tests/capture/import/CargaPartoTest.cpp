// The birth import on a farm made from the template: the dam's calving
// number, the offspring made animals or a stillbirth, the birth row with
// its slots, and the mapping check of the window.

#include "capture/import/CargaParto.h"

#include "ImportFixtures.h"
#include "core/DialogService.h"
#include "core/ControlErrores.h"
#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

using namespace importacion;

namespace {

const QByteArray kEncabezado = "Madre,Chip,Fecha,Tipo,C1,P1,S1,C2,P2,S2,C3,P3,S3,C4,P4,S4,C5,P5,S5\n";

class CargaPartoTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        finca->ejecutar(QStringLiteral(
            "INSERT INTO Animales (IDAnimal, Nombre, NumeroMicrochip, Presente, Sexo) VALUES "
            "(1, 'Lola', '982 000123456789', -1, -1), (2, 'Nube', NULL, -1, -1), (3, 'Mora', NULL, -1, -1), "
            "(20, 'Toro', NULL, -1, 0)"));
    }
    ResultadoCarga cargar(const QByteArray& filas)
    {
        ColumnasParto col;
        for (int i = 0; i < kCamposParto; ++i)
            col[size_t(i)] = i + 1;
        CargaParto carga(fincaprueba::conexionAbierta());
        return carga.Cargar(LeerTexto(kEncabezado + filas, QStringLiteral("partos.csv")), 0, col);
    }
    // "número fecha observación crías(id:sexo:peso...)" of the dam's dated births.
    QStringList partos(int madre)
    {
        QStringList t;
        auto st = fincaprueba::conexion().prepare(QStringLiteral(
            "SELECT IDParto, substr(Fecha, 1, 10), IDObservacion, IDCria, Sexo, Peso, IFNULL(IDCria2, 0), "
            "IFNULL(SexoCria2, 0), IFNULL(PesoCria2, 0), IFNULL(IDCria3, 0), IFNULL(IDCria4, 0), IFNULL(IDCria5, 0), "
            "GuidParto IS NOT NULL FROM Partos WHERE IDAnimal = ? AND Fecha IS NOT NULL "
            "ORDER BY IDParto"));
        st.bindAll({madre});
        while (st.next()) {
            QStringList c;
            for (int i = 0; i < 13; ++i)
                c << st.value(i).toString();
            t << c.join(u' ');
        }
        return t;
    }
    qint64 id(const char* nombre)
    {
        return finca->escalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ?"), {QString::fromUtf8(nombre)})
            .toLongLong();
    }
    qint64 mortinatos(int madre)
    {
        return finca->contar(QStringLiteral("Curativa"), QStringLiteral("IDAnimal = ? AND IDDiagnostico = 21"), {madre});
    }
};

}  // namespace

TEST_F(CargaPartoTest, CriasYFilaDelParto)
{
    const ResultadoCarga r = cargar(
        // twins, the second unnamed: one offspring, the stillbirth, code 1
        ",982000123456789,15/03/2024,2,Ana,3.5kg,h,,4,M,,,,,,,,,\n"
        // five, the fifth unnamed: four offspring, code 9
        "Nube,,2024-03-16,5,B1,\"3,5\",m  ,B2,2,M,B3,,,B4,1.5,H,,,,\n"
        // rounded half to even; the third offspring is never taken
        "Mora,,2024-03-17,2.5,C1,2,M,C2,2.5,h,C3,1,h,,,,,,\n");
    EXPECT_EQ(r.mensaje, kMensajeConErrores);
    EXPECT_EQ(r.lineas,
              (QStringList{QStringLiteral("El número de crias para el animal con Microchip 982000123456789 no es "
                                          "consistente. El parto fue registrado con menos crias. La diferencia se reporto como mortinato."),
                           QStringLiteral("El número de crias para el animal con nombre Nube no es consistente. El "
                                          "parto fue registrado con menos crias. La diferencia se reporto como mortinato.")}));

    const QString ana = QString::number(id("Ana"));
    EXPECT_EQ(partos(1), QStringList{QStringLiteral("1 2024-03-15 1 %1 -1 3.5 0 0 0 0 0 0 1").arg(ana)});
    EXPECT_EQ(mortinatos(1), 1);

    const QStringList nube = partos(2);
    ASSERT_EQ(nube.size(), 1);
    // "3,5" reads 3.5; "m  " is a male; an empty weight is 0.
    EXPECT_TRUE(nube[0].startsWith(QStringLiteral("1 2024-03-16 9 %1 0 3.5 %2 0 2 %3 %4 0 1")
                                       .arg(id("B1")).arg(id("B2")).arg(id("B3")).arg(id("B4"))))
        << nube[0].toStdString();
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT SexoCria4 || ' ' || PesoCria4 || ' ' || PesoCria3 FROM Partos WHERE IDAnimal = 2 AND IDParto = 1"))
                  .toString(),
              QStringLiteral("-1 1.5 0.0"));
    EXPECT_EQ(mortinatos(2), 1);

    EXPECT_EQ(partos(3), QStringList{QStringLiteral("1 2024-03-17 2 %1 0 2 %2 -1 2.5 0 0 0 1").arg(id("C1")).arg(id("C2"))});
    EXPECT_EQ(id("C3"), 0);
    EXPECT_EQ(mortinatos(3), 0);
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT IDMadre FROM Animales WHERE Nombre = 'C2'")).toInt(), 3);
}

TEST_F(CargaPartoTest, FilasRechazadas)
{
    finca->ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (3, 1, '2024-01-10')"));
    const qint64 animales = finca->contar(QStringLiteral("Animales"));
    // A type that is no number, or past 16 bits, goes to the central
    // handler first (the first silently); gone on from, the type check
    // refuses the row.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    QStringList avisos;
    ControlErrores::setObservador([&](long numero, const QString& p, const QString& m) {
        avisos << QString::number(numero) + u'/' + p + u'/' + m;
    });
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const ResultadoCarga r = cargar(
        "Nadie,,15/03/2024,1,X1,3,h,,,,,,,,,,,,\n"           // no dam: only that line
        // Six offspring, or none: refused, not lambs left without their
        // birth row under a run that says all went in.
        "Lola,,15/03/2024,6,X2,3,h,,,,,,,,,,,,\n"
        "Lola,,15/03/2024,0,X3,3,h,,,,,,,,,,,,\n"
        "Lola,,15/03/2024,abc,X4,3,h,,,,,,,,,,,,\n"          // no number
        "Lola,,15/03/2024,40000,X7,3,h,,,,,,,,,,,,\n"        // past 16 bits
        "Lola,,31/02/2024,1,X5,3,h,,,,,,,,,,,,\n"            // no date
        "Mora,,2024-01-10,1,X6,3,h,,,,,,,,,,,,\n"            // a birth already that day
        "Nube,,15/03/2024,1,   ,3,h,,,,,,,,,,,,\n");         // the only offspring unnamed: stillbirth, no row
    EXPECT_EQ(r.lineas, (QStringList{
                            QStringLiteral("No se encontró el animal con nombre Nadie"),
                            QStringLiteral("No se puede ingresar el parto del animal con nombre Lola. El tipo de parto no es válido."),
                            QStringLiteral("No se puede ingresar el parto del animal con nombre Lola. El tipo de parto no es válido."),
                            QStringLiteral("No se puede ingresar el parto del animal con nombre Lola. El tipo de parto no es válido."),
                            QStringLiteral("No se puede ingresar el parto del animal con nombre Lola. El tipo de parto no es válido."),
                            QStringLiteral("No se puede ingresar el parto del animal con nombre Lola. La fecha no es válida."),
                            QStringLiteral("El animal con nombre Mora ya tiene un parto registrado en la fecha 2024-01-10"),
                            QStringLiteral("El archivo no trae información de partos para el animal nombre Nube"),
                        }));
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(avisos, (QStringList{QStringLiteral("13/SalvarPartos/frmCargaParto"),
                                   QStringLiteral("6/SalvarPartos/frmCargaParto")}));
    EXPECT_TRUE(dialogos.colasVacias());
    EXPECT_EQ(finca->contar(QStringLiteral("Animales")), animales);
    EXPECT_EQ(finca->contar(QStringLiteral("Partos")), 1);
    EXPECT_EQ(mortinatos(2), 1);
}

// Singles written without the twins' trailing commas: every line is read
// as 20 fields, the missing ones empty.
TEST_F(CargaPartoTest, LineasCortasSeLeenConSusCamposVacios)
{
    const ResultadoCarga r = cargar("Lola,,15/03/2024,1,S1,3,h\n"
                                    "Nube,,15/03/2024,2,T1,3,h,T2,2.5,m\n"
                                    "Mora,,16/03/2024,1,S2,3,m\n");
    EXPECT_EQ(r.mensaje, kMensajeExito);
    EXPECT_TRUE(r.lineas.isEmpty()) << r.lineas.join(u'|').toStdString();
    EXPECT_EQ(partos(1), QStringList{QStringLiteral("1 2024-03-15 1 %1 -1 3 0 0 0 0 0 0 1").arg(id("S1"))});
    EXPECT_EQ(partos(2), QStringList{QStringLiteral("1 2024-03-15 2 %1 -1 3 %2 0 2.5 0 0 0 1").arg(id("T1")).arg(id("T2"))});
    EXPECT_EQ(partos(3), QStringList{QStringLiteral("1 2024-03-16 1 %1 0 3 0 0 0 0 0 0 1").arg(id("S2"))});

    // A column past the 20th field fails the run: nothing of the file stays.
    ColumnasParto col;
    for (int i = 0; i < kCamposParto; ++i)
        col[size_t(i)] = i + 1;
    col[size_t(kCamposParto - 1)] = 21;
    CargaParto carga(fincaprueba::conexionAbierta());
    const ResultadoCarga fuera =
        carga.Cargar(LeerTexto(kEncabezado + "Lola,,20/03/2024,1,S3,3,h\n", QStringLiteral("partos.csv")), 0, col);
    EXPECT_FALSE(fuera.completa);
    EXPECT_EQ(fuera.mensaje, QStringLiteral("La carga no se completó y no se guardó ningún dato del archivo: "
                                            "la columna 21 pasa de los 20 campos de la línea"));
    EXPECT_EQ(id("S3"), 0);
}

TEST_F(CargaPartoTest, NumeroDelParto)
{
    db::Connection& c = fincaprueba::conexion();
    // Nube: only the opening row without date; Mora: births 1 and 2, and 3
    // after the date asked.
    finca->ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (2, 0, NULL), "
                                   "(3, 1, '2023-01-05'), (3, 2, '2023-09-01 00:00:00'), (3, 4, '2025-01-01')"));
    const QDate dia(2024, 3, 15);
    // None at all: 1, never 0 (every calving read passes over number 0, the
    // opening row's, so a birth numbered 0 would drop out of her calvings).
    EXPECT_EQ(CargaParto::NumeroDeParto(c, 1, dia).numero, 1);
    EXPECT_EQ(CargaParto::NumeroDeParto(c, 2, dia).numero, 1);
    EXPECT_EQ(CargaParto::NumeroDeParto(c, 3, dia).numero, 3);
    EXPECT_EQ(CargaParto::NumeroDeParto(c, 3, QDate(2023, 9, 1)).rechazo,
              QStringLiteral("ya tiene un parto registrado en la fecha 2023-09-01"));

    // The number already taken by a later birth: the repeated line, the
    // offspring stays.
    finca->ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (3, 3, '2024-10-01')"));
    const ResultadoCarga r = cargar("Mora,,15/03/2024,1,Tardia,3,h,,,,,,,,,,,,\n");
    EXPECT_EQ(r.lineas, QStringList{QStringLiteral(
                            "Se intento registrar un parto repetido para el animal con nombre Mora en la fecha 2024-03-15")});
    EXPECT_NE(id("Tardia"), 0);
}

TEST_F(CargaPartoTest, PadreDelServicio)
{
    finca->ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, IDToro, Fecha, EsServicio) VALUES "
                                   "(1, 20, '2023-12-06', -1), (2, 20, '2023-10-02', -1)"));
    // Neither has a breed to give: nothing is said of it.
    const ResultadoCarga r = cargar("Lola,,15/03/2024,1,Hija,3,h,,,,,,,,,,,,\n"      // 100 days after the service
           "Nube,,15/03/2024,1,Otra,3,h,,,,,,,,,,,,\n");    // 165 days
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT IDPadre FROM Animales WHERE Nombre = 'Hija'")).toInt(), 20);
    // Not set: the column's "no sire".
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT IDPadre FROM Animales WHERE Nombre = 'Otra'")).toString(), QStringLiteral("0"));
    EXPECT_EQ(r.mensaje, kMensajeExito);
}

// A recipient's lamb takes the transferred embryo's genetic parents, and the
// birth uses the transfer up: her next, natural lamb is hers and her
// service sire's, not the old embryo's.
TEST_F(CargaPartoTest, LaTransferenciaSeUsaEnSuPartoYNoEnElSiguiente)
{
    finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Presente, Sexo) VALUES (21, 'Carnero', -1, 0)"));
    finca->ejecutar(QStringLiteral("INSERT INTO TransferenciaEmbriones (IDAnimal, Fecha, IDMadreGenetica, IDPadre, EdadEmbrion) "
                                   "VALUES (1, '2023-10-20', 3, 20, 7)"));
    finca->ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, IDToro, Fecha, EsServicio) VALUES "
                                   "(1, 21, '2024-09-01', -1)"));
    const ResultadoCarga r = cargar("Lola,,15/03/2024,1,Embrion,3,h,,,,,,,,,,,,\n"
                                    "Lola,,20/01/2025,1,Natural,3,h,,,,,,,,,,,,\n");
    EXPECT_EQ(r.mensaje, kMensajeExito) << r.lineas.join(u'|').toStdString();
    const auto padres = [&](const char* nombre) {
        return finca->escalar(QStringLiteral("SELECT IDMadre || ' ' || IDPadre FROM Animales WHERE Nombre = ?"),
                              {QString::fromUtf8(nombre)})
            .toString();
    };
    EXPECT_EQ(padres("Embrion"), QStringLiteral("3 20"));
    EXPECT_EQ(padres("Natural"), QStringLiteral("1 21"));
    EXPECT_EQ(finca->contar(QStringLiteral("TransferenciaEmbriones"), QStringLiteral("IDAnimal = 1")), 0);
    EXPECT_EQ(finca->contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = 'TransferenciaEmbriones'")), 1);
    EXPECT_EQ(partos(1).size(), 2);
}

TEST(ValidarOpcionesParto, PrimeraReglaQueFalla)
{
    const QString m = kMarcador;
    // Dam name, chip, date, type, then name/weight/sex of each offspring.
    const auto textos = [&](std::initializer_list<const char*> mapeados) {
        QStringList t;
        for (const char* x : mapeados)
            t << (x ? QString::fromUtf8(x) : m);
        while (t.size() < kCamposParto)
            t << m;
        return t;
    };
    struct Caso {
        QStringList textos;
        const char* mensaje;
    };
    const std::vector<Caso> casos = {
        {textos({nullptr, nullptr, "F", "T", "N1", "P1", "S1"}), "Debe seleccionar el nombre o el microchip de la madre"},
        {textos({"M", nullptr, nullptr, "T", "N1", "P1", "S1"}), "Debe seleccionar el campo que contiene la fecha"},
        {textos({"M", nullptr, "F", nullptr, "N1", "P1", "S1"}), "Debe seleccionar el campo con el tipo de parto"},
        {textos({"M", nullptr, "F", "T", "N1", nullptr, "S1"}), "Debe seleccionar los encabezados de la cría 1"},
        {textos({"M", nullptr, "F", "T", "N1", "P1", "S1", "N2", nullptr, "S2"}),
         "Se encontraron inconsistencias en los encabezados seleccionados. Por favor verifique"},
        {textos({"M", "C", "F", "T", "N1", "P1", "S1", "N2"}), ""},
        {textos({"M", nullptr, "F", "T", "N1", "P1", "M"}), "Se ha seleccionado el mismo valor en más de un combo"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidarOpcionesParto(c.textos), QString::fromUtf8(c.mensaje)) << c.textos.join(u',').toStdString();
}

// The newborn takes its dam's family, the empty text when she has none,
// and its entry row holds the reason and the date alone.
TEST_F(CargaPartoTest, LaCriaTomaLaFamiliaDeLaMadreYUnaEntradaSinOrigen)
{
    finca->ejecutar(QStringLiteral("UPDATE Animales SET Familia = 'Roble' WHERE IDAnimal = 2"));
    const ResultadoCarga r = cargar("Nube,,15/03/2024,1,F1,3,h\nMora,,15/03/2024,1,F2,3,m\n");
    EXPECT_EQ(r.mensaje, kMensajeExito);
    const auto familia = [&](const char* cria) {
        const QVariant v = finca->escalar(QStringLiteral("SELECT Familia FROM Animales WHERE IDAnimal = ?"), {id(cria)});
        return v.isNull() ? QStringLiteral("<nulo>") : v.toString();
    };
    EXPECT_EQ(familia("F1"), QStringLiteral("Roble"));
    EXPECT_EQ(familia("F2"), QString());
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT COUNT(*) FROM EntradaAnimales WHERE IDAnimal IN (?, ?) "
                                            "AND IDMotivoEntrada = 1 AND date(Fecha) = '2024-03-15' AND Origen IS NULL"),
                             {id("F1"), id("F2")})
                  .toLongLong(),
              2);
}
