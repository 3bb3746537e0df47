// 100,000 weighings: a statement refused halfway leaves out its row alone;
// the process killed halfway leaves the farm as it was, its file sound.

#include "capture/import/CargaPeso.h"

#include "farmfile/VolcadoFinca.h"
#include "support/FincaPrueba.h"
#include "support/TrampaEscuchada.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace importacion;

namespace {

constexpr int kAnimales = 1000;
constexpr int kFilas = 100000;
constexpr int kFalla = 50000;

class CargaTransaccionTest : public fincaprueba::FincaTest {
protected:
    void SetUp() override
    {
        qputenv("HOME", testenv::newTempDir().toUtf8());
        fincaprueba::FincaTest::SetUp();
        db::Transaction t(fincaprueba::conexionAbierta());
        for (int i = 1; i <= kAnimales; ++i)
            finca->ejecutar(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, NumeroMicrochip, Presente, Sexo) "
                                           "VALUES (?, ?, ?, -1, 0)"),
                            {i, QStringLiteral("Oveja %1").arg(i), QStringLiteral("982 %1").arg(i, 12, 10, QLatin1Char('0'))});
        finca->ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (1, '2024-01-01', 30)"));
        t.commit();
    }

    // Half the rows by chip, half by name; every row a new weighing.
    static ArchivoLeido archivo()
    {
        ArchivoLeido a;
        a.filas.push_back({{QStringLiteral("Nombre")}, {QStringLiteral("Chip")}, {QStringLiteral("Peso")}, {QStringLiteral("Fecha")}});
        a.lineas.push_back(1);
        for (int i = 0; i < kFilas; ++i) {
            const int animal = 1 + i % kAnimales;
            const QString fecha = QDate(2025, 1, 1).addDays(i / kAnimales).toString(QStringLiteral("dd/MM/yyyy"));
            const QString chip = QStringLiteral("982%1").arg(animal, 12, 10, QLatin1Char('0'));
            a.filas.push_back({{i % 2 ? QStringLiteral("Oveja %1").arg(animal) : QString()},
                               {i % 2 ? QString() : chip},
                               {QString::number(20 + i % 30)},
                               {fecha}});
            a.lineas.push_back(i + 2);
        }
        return a;
    }

    static ResultadoCarga cargar(const ArchivoLeido& a, const Progreso& progreso)
    {
        CargaPeso carga(fincaprueba::conexionAbierta());
        return carga.Cargar(a, 0, 1, 2, 3, 4, QDate(), progreso);
    }
};

}  // namespace

TEST_F(CargaTransaccionTest, UnaFilaRechazadaEnLaMitadSeDejaYElRestoEntra)
{
    const ArchivoLeido a = archivo();
    // The engine refuses the 50,000th weighing (keeping its count, so that
    // row alone): the handler hears it under the row routine and, told to
    // leave, that row is left out alone.
    finca->ejecutar(QStringLiteral("CREATE TEMP TABLE Cuenta (n INTEGER)"));
    finca->ejecutar(QStringLiteral("INSERT INTO Cuenta VALUES (0)"));
    finca->ejecutar(QStringLiteral("CREATE TEMP TRIGGER Falla BEFORE INSERT ON main.Pesajes BEGIN "
                                   "UPDATE Cuenta SET n = n + 1; "
                                   "SELECT RAISE(FAIL, 'fallo inyectado') WHERE (SELECT n FROM Cuenta) = %1; END")
                        .arg(kFalla));
    {
        TrampaEscuchada trampa{ControlErrores::Salir};
        const ResultadoCarga r = cargar(a, {});
        EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmCargaPeso.SalvarPeso")});
        EXPECT_TRUE(r.completa);
        EXPECT_EQ(r.mensaje, kMensajeConErrores);
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toLongLong(), kFilas);
        EXPECT_EQ(finca->escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
    finca->ejecutar(QStringLiteral("DROP TRIGGER temp.Falla"));
    finca->ejecutar(QStringLiteral("DELETE FROM Pesajes WHERE Fecha >= '2025-01-01'"));

    // Untouched, the same file goes in whole.
    const ResultadoCarga bien = cargar(a, {});
    EXPECT_EQ(bien.mensaje, kMensajeExito) << bien.lineas.value(0).toStdString();
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toLongLong(), kFilas + 1);
}

TEST_F(CargaTransaccionTest, UnProcesoMuertoEnLaMitadNoDejaNingunaFila)
{
    const ArchivoLeido a = archivo();
    const QString antes = volcado(fincaprueba::conexion());
    const QString ruta = finca->ruta();
    // The child opens the farm as the program does and dies halfway through
    // the run; the parent holds no connection meanwhile.
    fincaprueba::cerrarFinca();
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        fincaprueba::abrirComoFinca(ruta);
        cargar(a, [](qint64 hechas, qint64) {
            if (hechas == kFalla)
                ::raise(SIGKILL);
        });
        ::_exit(3);  // never killed
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) << "child status " << estado;
    fincaprueba::abrirComoFinca(ruta);
    EXPECT_EQ(finca->escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(finca->escalar(QStringLiteral("SELECT COUNT(*) FROM Pesajes")).toLongLong(), 1);
    EXPECT_EQ(volcado(fincaprueba::conexion()), antes);
}
