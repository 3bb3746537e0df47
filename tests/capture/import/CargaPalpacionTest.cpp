// The pregnancy-check import on a farm made from the template: the days
// found and the expected birth, the setting read for each row, and each
// refusal.

#include "capture/import/CargaPalpacion.h"

#include "ImportFixtures.h"
#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

using namespace importacion;

namespace {

// Runs pregnancy-check rows from small CSV texts through CargaPalpacion and compares the log
// lines, the closing message and the rows left in Palpaciones. The fixture gives each test five
// known animals; a test sets the gestation length, loads its rows and reads the table back as one
// string. The length lives in ParametrosVarios, so it has to be set before the load that needs it.
// The last test makes that read fail and scripts the answers given to the error handler.
class CargaPalpacionTest : public fincaprueba::FincaTest {
protected:
    // HOME moves to a new temporary directory before the base set-up, so what a load writes under
    // it stays out of the real home. The IDs are fixed because the expected strings quote them,
    // and only Lola has a chip to be found by.
    void SetUp() override
    {
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, NumeroMicrochip, Presente, Sexo) VALUES "
                                       "(1, 'Lola', '982 000123456789', -1, -1), (2, 'Nube', NULL, -1, -1), "
                                       "(3, 'Mora', NULL, -1, -1), (4, 'Luna', NULL, -1, -1), (5, 'Copo', NULL, -1, -1)"));
    }
    // A null valor only deletes, leaving the farm without the setting; anything else, "abc"
    // included, is stored as given. Deleting first keeps a second call from leaving two rows.
    void gestacion(const QString& valor)
    {
        finca->ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
        if (!valor.isNull())
            finca->ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', ?)"), {valor});
    }
    // The header is added here, so filas holds data lines alone, with columns 1 to 4 as name,
    // chip, days and date.
    ResultadoCarga cargar(const QByteArray& filas)
    {
        CargaPalpacion carga(fincaprueba::conexionAbierta());
        return carga.Cargar(LeerTexto("Nombre,Chip,Dias,Fecha\n" + filas, QStringLiteral("palpaciones.csv")), 0, 1, 2, 3, 4,
                            QDate());
    }
    // One "animal date days expected-birth has-guid" entry per check, in animal and date order.
    // The IFNULL matters: joining a NULL date would make the whole entry NULL, and group_concat
    // would skip that row unseen. An empty table gives an empty string.
    QString palpaciones()
    {
        return finca->escalar(QStringLiteral("SELECT group_concat(x, '; ') FROM (SELECT IDAnimal || ' ' || substr(Fecha, 1, 10) "
                                             "|| ' ' || DiasGestacion || ' ' || IFNULL(substr(FechaPartoEsperado, 1, 10), '-') "
                                             "|| ' ' || (GuidPalpacion IS NOT NULL) AS x FROM Palpaciones ORDER BY IDAnimal, Fecha)"))
            .toString();
    }
};

}  // namespace

TEST_F(CargaPalpacionTest, DiasYPartoEsperado)
{
    gestacion(QStringLiteral("150"));
    // Lola's row has no name, so the chip finds her, though the farm stores it with a space.
    // Halves round to even, so 45.5 and 46.5 both give 46; text after a number is dropped, and
    // text without one counts as 0.
    const ResultadoCarga r = cargar(",982000123456789,60,15/03/2024\n"  // 90 days later
                                    "Nube,,45.5,2024-03-15\n"           // 46
                                    "Mora,,46.5,2024-03-15\n"           // 46
                                    "Luna,,45 días,2024-03-15\n"        // 45
                                    "Copo,,vacía,2024-03-15\n");        // 0: no expected birth
    EXPECT_EQ(r.mensaje, kMensajeExito) << r.lineas.join(u'|').toStdString();
    // Expected birth is the check date plus the gestation length less the days found: 150 - 46 =
    // 104 days from 15 March is 27 June.
    EXPECT_EQ(palpaciones(), QStringLiteral("1 2024-03-15 60 2024-06-13 1; 2 2024-03-15 46 2024-06-27 1; "
                                            "3 2024-03-15 46 2024-06-27 1; 4 2024-03-15 45 2024-06-28 1; 5 2024-03-15 0 - 1"));

    // No limit on the days found.
    finca->ejecutar(QStringLiteral("DELETE FROM Palpaciones"));
    EXPECT_EQ(cargar("Nube,,40000,2024-03-15\nMora,,-40000,2024-03-15\n").mensaje, kMensajeExito);
    // 150 - 40000 is -39850 days, which lands in 1915; a negative count adds instead, 40150 days
    // on, in 2134.
    EXPECT_EQ(palpaciones(), QStringLiteral("2 2024-03-15 40000 1915-02-06 1; 3 2024-03-15 -40000 2134-02-17 1"));

    // The farm's length is added as typed, part of a day included: the
    // expected birth keeps its day (150,7 and 151,5 give 150 and 151 days).
    for (const auto& [largo, esperado] : {std::pair{"150,7", "2024-06-13"}, {"151,5", "2024-06-14"}, {"150.5", "2024-06-13"}}) {
        // Lola is checked on the same date each time, so a row left from the previous length would
        // have this one refused as repeated.
        finca->ejecutar(QStringLiteral("DELETE FROM Palpaciones"));
        gestacion(QString::fromLatin1(largo));
        EXPECT_EQ(cargar("Lola,,60,15/03/2024\n").mensaje, kMensajeExito) << largo;
        EXPECT_EQ(palpaciones(), QStringLiteral("1 2024-03-15 60 %1 1").arg(QLatin1String(esperado))) << largo;
    }
}

TEST_F(CargaPalpacionTest, FilasRechazadas)
{
    gestacion(QStringLiteral("150"));
    ResultadoCarga r = cargar("Nadie,,60,15/03/2024\n"
                              "Lola,,60,32/03/2024\n"
                              "Lola,,60,15/03/2024\n"
                              "Lola,,30,15/03/2024\n");  // a second check that day
    EXPECT_EQ(r.lineas, (QStringList{
                            QStringLiteral("No se encontró el animal con nombre Nadie"),
                            QStringLiteral("No se puede ingresar la palpacion para el animal con nombre Lola. La fecha no es válida."),
                            QStringLiteral("Se intento registrar una palpación repetida para el animal con nombre Lola en la fecha 2024-03-15"),
                        }));
    // The one row is the third line's; the 30-day check does not replace it.
    EXPECT_EQ(finca->contar(QStringLiteral("Palpaciones")), 1);

    // Without a gestation length, or with one that is no number.
    for (const QString& valor : {QString(), QStringLiteral("abc")}) {
        gestacion(valor);
        r = cargar("Nube,,60,15/03/2024\n");
        EXPECT_EQ(r.lineas, QStringList{QStringLiteral("No se encontró el parámetro DiasGestacion en la tabla ParametrosVarios")});
    }
    // Still Lola's row from above: neither load stored anything for Nube.
    EXPECT_EQ(finca->contar(QStringLiteral("Palpaciones")), 1);
}

// The gestation length is the row's own read: one that fails goes to the
// handler under the row routine, step 3, for every row; retry reads it
// again, going on or leaving stores nothing of that row (a length never
// read gives no expected birth) and the run ends with errors.
TEST_F(CargaPalpacionTest, UnaGestacionQueNoSeLeeVaAlManejadorEnCadaFila)
{
    gestacion(QStringLiteral("150"));
    struct Caso {
        int respuesta;
        QString guardadas;
        QString mensaje;
    };
    const Caso casos[] = {
        {ControlErrores::Reintentar, QStringLiteral("2 2024-03-15 60 2024-06-13 1; 3 2024-03-15 60 2024-06-13 1"),
         kMensajeExito},
        {ControlErrores::Continuar, QString(), kMensajeConErrores},
        {ControlErrores::Salir, QString(), kMensajeConErrores},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        finca->ejecutar(QStringLiteral("DELETE FROM Palpaciones"));
        // Renaming the table makes the read itself fail, unlike a missing row, which only earns a
        // log line.
        finca->ejecutar(QStringLiteral("ALTER TABLE ParametrosVarios RENAME TO ParametrosApartados"));
        TrampaEscuchada trampa;
        QStringList pasos;
        ControlErrores::setObservador([&](long, const QString& procedimiento, const QString& modulo) {
            pasos << modulo + u'.' + procedimiento;
            // Retry finds the settings back.
            if (c.respuesta == ControlErrores::Reintentar)
                finca->ejecutar(QStringLiteral("ALTER TABLE ParametrosApartados RENAME TO ParametrosVarios"));
            // An answer is queued for each error as it is reported, so the two rows that fail
            // under Continuar or Salir each find one.
            trampa.dialogos.encolarRespuesta(c.respuesta);
        });
        QStringList registrados;
        // The writer in place is kept and still called, so errors are recorded as usual while the
        // test notes routine and step.
        const ControlErrores::RegistroWriter escritor = ControlErrores::registroWriter();
        ControlErrores::setRegistroWriter([&](const ControlErrores::RegistroError& r) {
            registrados << r.Procedimiento + u':' + QString::number(r.Paso);
            return escritor(r);
        });
        const ResultadoCarga r = cargar("Nube,,60,15/03/2024\nMora,,60,15/03/2024\n");
        // Put back before the iteration ends, since the lambda refers to locals of this pass.
        ControlErrores::setRegistroWriter(escritor);
        if (c.respuesta != ControlErrores::Reintentar)
            finca->ejecutar(QStringLiteral("ALTER TABLE ParametrosApartados RENAME TO ParametrosVarios"));
        // Retry restores the table on the first error, so Mora's row reads it without trouble and
        // one report is expected; otherwise both rows fail.
        const QStringList esperados = c.respuesta == ControlErrores::Reintentar
                                          ? QStringList{QStringLiteral("frmCargaPalpacion.SalvarPalpacion")}
                                          : QStringList(2, QStringLiteral("frmCargaPalpacion.SalvarPalpacion"));
        EXPECT_EQ(pasos, esperados);
        EXPECT_EQ(registrados, QStringList(esperados.size(), QStringLiteral("SalvarPalpacion:3")));
        EXPECT_TRUE(r.completa);
        // A row lost to the handler leaves no log line; only the closing message tells of it.
        EXPECT_TRUE(r.lineas.isEmpty()) << r.lineas.join(u'|').toStdString();
        EXPECT_EQ(r.mensaje, c.mensaje);
        EXPECT_EQ(palpaciones(), c.guardadas);
    }
}
