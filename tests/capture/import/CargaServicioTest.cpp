// The service import on a farm made from the template: the service, the
// empty check of a female still expecting, and each refusal.

#include "capture/import/CargaServicio.h"

#include "ImportFixtures.h"
#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

using namespace importacion;

namespace {

// Feeds short CSV texts to the service import on a farm of its own and reads back the stored rows
// and the lines of refusal. SetUp plants the animals and the pregnancy checks on which the
// outcomes turn, cargar puts the same header before the rows of the test and runs a new importer,
// and uno reads single values from that farm for the comparison.
class CargaServicioTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        // Lola's chip is stored with a space that the file leaves out, so finding her by chip
        // needs a match that ignores it. Toro has Presente 0 and must still be found as sire.
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, NumeroMicrochip, Presente, Sexo) VALUES "
                                       "(1, 'Lola', '982 000123456789', -1, -1), (2, 'Nube', NULL, -1, -1), "
                                       "(3, 'Mora', NULL, -1, -1), (20, 'Toro', NULL, 0, 0)"));
        // Nube still expects a birth after the service; Mora's is due that day.
        finca->ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES "
                                       "(2, '2024-01-10', 60, '2024-04-10'), (3, '2024-01-10', 60, '2024-03-15')"));
    }
    ResultadoCarga cargar(const QByteArray& filas)
    {
        CargaServicio carga(fincaprueba::conexionAbierta());
        // Columns count from 1: Nombre, Chip, Toro and Fecha, as in the header line added here.
        return carga.Cargar(LeerTexto("Nombre,Chip,Toro,Fecha\n" + filas, QStringLiteral("servicios.csv")), 0, 1, 2, 3, 4,
                            QDate());
    }
    QString uno(const QString& sql) { return finca->escalar(sql).toString(); }
};

}  // namespace

TEST_F(CargaServicioTest, ServiciosYPalpacionVacia)
{
    const ResultadoCarga r = cargar(",982000123456789,Toro,15/03/2024\n"
                                    "Nube,,toro,15/03/2024\n"
                                    "Mora,,Toro,15/03/2024\n");
    EXPECT_EQ(r.mensaje, kMensajeExito) << r.lineas.join(u'|').toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(x, '; ') FROM (SELECT IDAnimal || ' ' || IDToro || ' ' || substr(Fecha, 1, 10) "
                                 "|| ' ' || EsServicio || ' ' || (GuidCalorServicio IS NOT NULL) AS x FROM CaloresServicios ORDER BY IDAnimal)")),
              QStringLiteral("1 20 2024-03-15 -1 1; 2 20 2024-03-15 -1 1; 3 20 2024-03-15 -1 1"));
    // Nube's birth was due 2024-04-10, after the service, so she alone gets an empty check; Mora's
    // 2024-03-15 is the service day and does not count as after it.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(IDAnimal || ' ' || DiasGestacion || ' ' || IDHallazgoOvarico) FROM Palpaciones "
                                 "WHERE substr(Fecha, 1, 10) = '2024-03-15'")),
              QStringLiteral("2 0 0"));
}

TEST_F(CargaServicioTest, FilasRechazadas)
{
    // An unknown chip refuses the first row although Lola exists by name; the fourth row is
    // stored, so that the fifth repeats it.
    const ResultadoCarga r = cargar("Lola,982000999999999,Toro,15/03/2024\n"
                                    "Lola,,Toro,31/02/2020\n"
                                    "Nube,,,15/03/2024\n"           // no sire: the empty check stays
                                    "Lola,,Toro,15/03/2024\n"
                                    "Lola,,Toro,15/03/2024\n");
    EXPECT_EQ(r.lineas, (QStringList{
                            QStringLiteral("No se encontró el animal con Microchip 982000999999999"),
                            QStringLiteral("No se puede ingresar el servicio para el animal con nombre Lola. La fecha no es válida."),
                            QStringLiteral("No se encontró el reproductor con nombre "),
                            QStringLiteral("Se intento registrar un servicio repetido para el animal con nombre Lola en la fecha 2024-03-15"),
                        }));
    EXPECT_EQ(finca->contar(QStringLiteral("CaloresServicios")), 1);
    // One is SetUp's, the other the empty check of the row refused for its sire.
    EXPECT_EQ(finca->contar(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = 2")), 2);
}
