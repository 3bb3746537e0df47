// The drying-off import on a farm made from the template: the drying-off
// with its yield and condition, what does not read, and the three repeated
// lines.

#include "capture/import/CargaSecado.h"

#include "ImportFixtures.h"
#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

using namespace importacion;

namespace {

class CargaSecadoTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, NumeroMicrochip, Presente, Sexo) VALUES "
                                       "(1, 'Lola', '982 000123456789', -1, -1), (2, 'Nube', NULL, -1, -1)"));
    }
    ResultadoCarga cargar(const QByteArray& filas)
    {
        CargaSecado carga(fincaprueba::conexionAbierta());
        return carga.Cargar(LeerTexto("Nombre,Chip,Fecha,Litros,Condicion\n" + filas, QStringLiteral("secado.csv")), 0,
                            {1, 2, 3, 4, 5}, QDate());
    }
    qint64 contar(const char* tabla) { return finca->contar(QString::fromLatin1(tabla)); }
};

}  // namespace

TEST_F(CargaSecadoTest, SecadoConProduccionYCondicion)
{
    // Her calving 60 days before: the drying-off row still carries the
    // animal and the day alone, no days in milk.
    finca->ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (1, 1, '2024-01-15')"));
    const ResultadoCarga r = cargar(",982000123456789,2024-03-15,12.5,7\n"
                                    "Nube,,2024-03-15,0,\n");  // neither yield nor condition
    EXPECT_EQ(r.mensaje, kMensajeExito) << r.lineas.join(u'|').toStdString();
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT group_concat(IDAnimal || ' ' || substr(Fecha, 1, 10), '; ') FROM Secado")).toString(),
              QStringLiteral("1 2024-03-15; 2 2024-03-15"));
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT COUNT(*) FROM Secado WHERE IFNULL(DiasLactancia, 0) <> 0")).toInt(), 0);
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT group_concat(IDAnimal || ' ' || Litros) FROM ControlLechero")).toString(),
              QStringLiteral("1 12.5"));
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT group_concat(IDAnimal || ' ' || CAST(Condicion AS INTEGER)) FROM CondicionCorporal"))
                  .toString(),
              QStringLiteral("1 7"));
}

// Neither the date nor the figures are checked first: a yield or score
// whose text starts with no number is 0 (no row, no line); one that starts
// with a number but is none, and a date that does not read, fail their
// insert and go to the handler at its step.
TEST_F(CargaSecadoTest, FilasRechazadas)
{
    finca->ejecutar(QStringLiteral("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (2, '2024-03-15', 3)"));
    TrampaEscuchada trampa{ControlErrores::Continuar, ControlErrores::Continuar};
    const ResultadoCarga r = cargar("Lola,982000999999999,2024-03-15,,\n"
                                    "Lola,,no,,\n"                  // the drying-off refused (step 3)
                                    "Lola,,2024-03-15,12.5 l,\n"   // the drying-off; its yield refused (step 4)
                                    "Lola,,2024-03-15,,tres\n"     // repeated drying-off; "tres" is 0
                                    "Lola,,2024-03-15,10,\n"
                                    "Lola,,2024-03-15,11,3\n"      // repeated drying-off and yield; the condition goes in
                                    "Nube,,2024-03-15,,4\n");
    EXPECT_EQ(r.lineas, (QStringList{
                            QStringLiteral("No se encontró el animal con Microchip 982000999999999"),
                            QStringLiteral("Se intento registrar un secado repetido para el animal con nombre Lola en la fecha 2024-03-15"),
                            QStringLiteral("Se intento registrar un secado repetido para el animal con nombre Lola en la fecha 2024-03-15"),
                            QStringLiteral("Se intento registrar un secado repetido para el animal con nombre Lola en la fecha 2024-03-15"),
                            QStringLiteral("Ya existía un control lechero para el animal con nombre Lola en la fecha 2024-03-15"),
                            QStringLiteral("Ya existía una condicion corporal para el animal con nombre Nube en la fecha 2024-03-15"),
                        }));
    EXPECT_EQ(trampa.atrapados, (QStringList{QStringLiteral("frmCargaSecado.SalvarSecado"),
                                             QStringLiteral("frmCargaSecado.SalvarSecado")}));
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT group_concat(Paso) FROM (SELECT Paso FROM RegistroErrores "
                                            "WHERE Procedimiento = 'SalvarSecado' ORDER BY rowid)"))
                  .toString(),
              QStringLiteral("3,4"));
    EXPECT_EQ(r.mensaje, kMensajeConErrores);
    EXPECT_EQ(contar("Secado"), 2);
    EXPECT_EQ(contar("ControlLechero"), 1);
    EXPECT_EQ(contar("CondicionCorporal"), 2);
    // No row stores a figure for the cells that were no number.
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT COUNT(*) FROM ControlLechero WHERE Litros = 0 OR Litros IS NULL")).toInt(), 0);
}
