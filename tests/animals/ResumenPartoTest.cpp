#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "core/QtPrinters.h"

#include "animals/ResumenParto.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"

using fincaprueba::FincaAnimales;
using namespace ResumenParto;

namespace {

// A female (30) born 10 January 2020 with calvings on 25 March 2021,
// 1 March 2022 and 1 March 2023, her services, checks and milk recordings.
class ResumenTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        animal(10, QStringLiteral("Trueno"), false, QDate(2018, 1, 1));
        animal(30, QStringLiteral("Blanca"), true, kNacimiento);
        const QDate fechas[] = {QDate(2021, 3, 25), QDate(2022, 3, 1), QDate(2023, 3, 1)};
        for (int n = 1; n <= 3; ++n)
            ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, ?, ?, 0)"), {n, fechas[n - 1]});
        ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (30, 0, 0)"));
    }
    Resumen cargar(int n) { return Cargar(*con(), 30, n, kNacimiento); }
    QStringList textos(const Lineas& l)
    {
        QStringList t;
        for (const Linea& x : l)
            t << x.texto;
        return t;
    }
    const QDate kNacimiento{2020, 1, 10};
};

}  // namespace

TEST_F(ResumenTest, EdadAlPrimerPartoIntervaloYBorrado)
{
    EXPECT_EQ(EdadAlParto(QDate(2020, 1, 10), QDate(2021, 3, 25)), QStringLiteral("14 m 15 d"));
    EXPECT_EQ(EdadAlParto(QDate(2021, 1, 25), QDate(2022, 3, 10)), QStringLiteral("13 m 13 d"));

    const Resumen uno = cargar(1);
    EXPECT_EQ(uno.etiquetaAnterior, QStringLiteral("Edad al primer parto"));
    EXPECT_EQ(uno.txtFechaPartoAnterior, QStringLiteral("14 m 15 d"));
    EXPECT_FALSE(uno.borrarHabilitado);
    EXPECT_EQ(uno.fechaSiguiente, QDate(2022, 3, 1));

    const Resumen dos = cargar(2);
    EXPECT_EQ(dos.etiquetaAnterior, QStringLiteral("Fecha parto anterior"));
    EXPECT_EQ(dos.fechaAnterior, QDate(2021, 3, 25));
    EXPECT_EQ(dos.txtInterparto, QString::number(QDate(2021, 3, 25).daysTo(QDate(2022, 3, 1))));
    EXPECT_TRUE(cargar(3).borrarHabilitado);

    const Resumen cero = cargar(0);
    EXPECT_FALSE(cero.conParto);
    EXPECT_TRUE(cero.crias.empty());
    EXPECT_EQ(cero.fechaSiguiente, QDate(2021, 3, 25));
    EXPECT_FALSE(cero.borrarHabilitado);

    // Deleting is allowed whenever the next calving has no date: an undated
    // calving 4 leaves calving 3 deletable, and itself too.
    ejecutar(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, IDCria) VALUES (30, 4, 0)"));
    EXPECT_TRUE(cargar(3).borrarHabilitado);
    EXPECT_TRUE(cargar(4).borrarHabilitado);
    EXPECT_FALSE(cargar(2).borrarHabilitado);
}

TEST_F(ResumenTest, ServiciosYControlesPorPeriodoConSusAsimetrias)
{
    // One service on each calving day, one inside calving 2's period, a heat.
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro) VALUES (30, '2022-03-01', 10), (30, '2023-03-01', 10), "
                            "(30, '2022-06-01', 10), (30, '2022-05-10', 0), (30, '2021-01-01', 10)"));
    ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado, EstimarPorPalpacion) VALUES "
                            "(30, '2021-03-25', 45, '2021-06-01', -1), (30, '2022-08-01', 0, NULL, 0)"));
    const Resumen dos = cargar(2);
    // Both bounding days belong to calving 2: 2022-03-01 and 2023-03-01.
    ASSERT_EQ(dos.servicios.size(), 4u);
    EXPECT_TRUE(dos.servicios[0].texto.startsWith(QStringLiteral("04 ")));
    EXPECT_EQ(dos.servicios[0].dato, 4);
    EXPECT_EQ(dos.servicios[3].dato, 1);
    const QString calor = dos.servicios[2].texto;  // 2022-05-10, no sire
    EXPECT_TRUE(calor.contains(QStringLiteral("Calor no servido    ")));
    // A sire without a name served all the same: a blank name, no "Calor no servido".
    animal(11, QStringLiteral(""), false, QDate(2018, 1, 1));
    ejecutar(QStringLiteral("UPDATE CaloresServicios SET IDToro = 11 WHERE IDAnimal = 30 AND Fecha = '2022-06-01'"));
    const QString sinNombre = cargar(2).servicios[1].texto;
    EXPECT_FALSE(sinNombre.contains(QStringLiteral("Calor no servido"))) << sinNombre.toStdString();
    EXPECT_TRUE(sinNombre.contains(QString(21, u' '))) << sinNombre.toStdString();
    // The sire's name loses its end blanks only; a finding of a no-break
    // space is a finding.
    ejecutar(QStringLiteral("UPDATE Animales SET Nombre = ? WHERE IDAnimal = 11"), {QStringLiteral(" \tRayo ")});
    EXPECT_TRUE(cargar(2).servicios[1].texto.contains(QStringLiteral("  \tRayo") + QString(16, u' ')));
    ejecutar(QStringLiteral("INSERT INTO ListaHallazgos (IDHallazgo, Descripcion) VALUES (91, ?)"), {QStringLiteral("\u00A0")});
    ejecutar(QStringLiteral("UPDATE Palpaciones SET IDHallazgoOvarico = 91 WHERE IDAnimal = 30 AND Fecha = '2022-08-01'"));
    EXPECT_TRUE(cargar(2).palpaciones[0].texto.contains(QStringLiteral("\u00A0") + QString(6 + 1, u' ')));
    // The latest calving leaves out a service on its own day.
    EXPECT_EQ(cargar(3).servicios.front().texto, QStringLiteral("No hay servicios registrados para este parto"));
    // Before the first calving: services before it, checks up to its day.
    const Resumen cero = cargar(0);
    EXPECT_EQ(cero.servicios.size(), 1u);
    ASSERT_EQ(cero.palpaciones.size(), 1u);
    EXPECT_TRUE(cero.palpaciones[0].texto.contains(QStringLiteral("45        Preñada")));
    EXPECT_EQ(cero.txtPalpServ, QStringLiteral("Ctrl.Repr."));
    ASSERT_EQ(dos.palpaciones.size(), 1u);
    EXPECT_EQ(dos.txtFechaEsperada, QString());
    EXPECT_EQ(dos.txtPalpServ, QString());
}

// A foetus age or gestation days not recorded show nothing, not zeros.
TEST_F(ResumenTest, SinEdadDeFetoNiDiasDeGestacionNoSeMuestranCeros)
{
    ejecutar(QStringLiteral("INSERT INTO Abortos (IDAnimal, Fecha, EdadFeto, Observaciones) VALUES "
                            "(30, '2022-01-10', 45, 'a'), (30, '2022-02-10', NULL, 'b')"));
    ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (30, '2022-08-01', NULL)"));
    const Resumen dos = cargar(2);
    ASSERT_EQ(dos.abortos.size(), 2u);
    EXPECT_EQ(dos.abortos[0].texto, TextoFecha(QDate(2022, 2, 10)) + QStringLiteral("     b"));
    EXPECT_EQ(dos.abortos[1].texto, TextoFecha(QDate(2022, 1, 10)) + QStringLiteral("  045   a"));
    ASSERT_EQ(dos.palpaciones.size(), 1u);
    EXPECT_TRUE(dos.palpaciones[0].texto.startsWith(QStringLiteral("01 ") + TextoFecha(QDate(2022, 8, 1))
                                                    + QStringLiteral("          ")))
        << dos.palpaciones[0].texto.toStdString();
}

TEST_F(ResumenTest, LactanciaPesajesYDiasAbiertos)
{
    ejecutar(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
    // 10 L on the first milking, 12 L 30 days later, 11 L 30 days after that.
    const QDate d(2023, 3, 5);
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (30, ?, 10, -1), (30, ?, 12, 0), "
                            "(30, ?, 11, 0)"),
             {d, d.addDays(30), d.addDays(60)});
    const Resumen tres = cargar(3);
    EXPECT_EQ(tres.litros, QStringLiteral("686"));
    EXPECT_EQ(tres.dias305, QStringLiteral("686"));
    EXPECT_EQ(tres.duracion, QStringLiteral("61"));
    EXPECT_EQ(tres.promedio, QStringLiteral("11.25"));
    EXPECT_EQ(tres.leche.size(), 3u);
    // Boxes and lines write the medium date: day, month's abbreviation, two-digit year.
    EXPECT_EQ(tres.ordeno, QStringLiteral("05-mar-23"));

    // 1.2 L and 1.4 L 14 days apart: 19.5 litres, held just below its half,
    // go to the even 20.
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (30, '2021-04-01', 1.2, -1), "
                            "(30, '2021-04-15', 1.4, 0)"));
    EXPECT_EQ(cargar(1).litros, QStringLiteral("20"));
    EXPECT_EQ(cargar(1).dias305, QStringLiteral("20"));

    // A single recording: totals 0 and no average.
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (30, '2022-03-10', 8, -1)"));
    const Resumen dos = cargar(2);
    EXPECT_EQ(dos.litros, QStringLiteral("0"));
    EXPECT_TRUE(dos.promedio.isEmpty());

    // Weighings 20, 25, 26 kg ten days apart: newest first, gains 0.1, 0.5, 0.
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2023-01-01', 20), (30, '2023-01-11', 25), "
                            "(30, '2023-01-21', 26)"));
    const Lineas pesos = ListaPesajes(*con(), 30, QStringLiteral("vacío"));
    ASSERT_EQ(pesos.size(), 3u);
    EXPECT_EQ(pesos[0].texto, QStringLiteral("21-ene-23        26.00        0.1"));
    EXPECT_TRUE(pesos[1].texto.endsWith(QStringLiteral("25.00        0.5")));
    EXPECT_TRUE(pesos[2].texto.endsWith(QStringLiteral("20.00        0")));
    EXPECT_EQ(pesos[2].dato, 3);
    // A same-day pair gives no gain; a loss a negative one.
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2023-01-21', 24)"));
    EXPECT_EQ(ListaPesajes(*con(), 30, {}).size(), 4u);
    EXPECT_EQ(ListaPesajes(*con(), 99, QStringLiteral("vacío")).front().texto, QStringLiteral("vacío"));
    EXPECT_EQ(DosDecimales(0.5), QStringLiteral(".50"));
    // A half as the figure reads goes up, though held just below it.
    EXPECT_EQ(DosDecimales(1.005), QStringLiteral("1.01"));
    EXPECT_EQ(DosDecimales(-0.285), QStringLiteral("-.29"));

    // Open days of the latest calving: to today (1 March 2024) while open.
    EXPECT_EQ(cargar(3).diasAbiertos, QString::number(QDate(2023, 3, 1).daysTo(QDate(2024, 3, 1))));
    // With a gestation length, the next calving decides.
    ejecutar(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150')"));
    EXPECT_EQ(cargar(2).diasAbiertos, QString::number(QDate(2022, 3, 1).daysTo(QDate(2023, 3, 1)) - 150));
    // A length with a part of a day is taken off as it stands.
    ejecutar(QStringLiteral("UPDATE ParametrosVarios SET Valor = '150,5' WHERE Nombre = 'DiasGestacion'"));
    EXPECT_EQ(cargar(2).diasAbiertos, QStringLiteral("214.5"));
}

TEST_F(ResumenTest, DiasHastaElUltimoControlLechero)
{
    ejecutar(QStringLiteral("UPDATE Partos SET Fecha = '2023-03-10' WHERE IDAnimal = 30 AND IDParto = 3"));
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (30, '2023-03-20', 2), (30, '2023-07-01', 2)"));
    EXPECT_EQ(DiasHastaUltControlLecheroParto(*con(), 30, 3), 113);
    // A recording on the next calving's day counts for the earlier lactation.
    ejecutar(QStringLiteral("UPDATE Partos SET Fecha = '2023-07-01' WHERE IDAnimal = 30 AND IDParto = 3"));
    ejecutar(QStringLiteral("UPDATE Partos SET Fecha = '2023-03-10' WHERE IDAnimal = 30 AND IDParto = 2"));
    EXPECT_EQ(DiasHastaUltControlLecheroParto(*con(), 30, 2), 113);
    EXPECT_EQ(DiasHastaUltControlLecheroParto(*con(), 30, 1), 0);
    EXPECT_EQ(DiasHastaUltControlLecheroParto(*con(), 30, 9), 0);

    // The recordings cannot be read: the handler hears it, step 10; 0 follows.
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    {
        fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("ControlLechero"));
        EXPECT_EQ(DiasHastaUltControlLecheroParto(*con(), 30, 2), 0);
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmAnimal.DiasHastaUltControlLecheroParto")});
    }
    EXPECT_EQ(escalar(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), 10);

    // The calving cannot be read: its query fails as it opens, step 2.
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    {
        fincaprueba::LecturaRechazada rechazo(*con(), QStringLiteral("Partos"));
        EXPECT_EQ(DiasHastaUltControlLecheroParto(*con(), 30, 2), 0);
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmAnimal.DiasHastaUltControlLecheroParto")});
    }
    EXPECT_EQ(escalar(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), 2);
}

// Each read of the summary is a step of its own trap: going on leaves that
// part empty and reads the rest, leaving keeps what was read and leaves the
// rest empty.
TEST_F(ResumenTest, CadaLecturaEsSuPasoDelResumen)
{
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (30, '2023-04-01', -1, 10)"));
    ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (30, '2023-05-01', 30)"));
    ejecutar(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (30, '2023-01-01', 20)"));
    ejecutar(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES (30, '2023-03-05', 2, -1)"));
    ejecutar(QStringLiteral("INSERT INTO Secado (IDAnimal, Fecha) VALUES (30, '2023-09-01')"));
    const auto trampa = [](int numero, const std::function<void()>& leer) {
        return AtraparErrores(QStringLiteral("CargarDatosParto"), QStringLiteral("frmAnimal"), leer, Trampa(numero)).siguio();
    };
    // The routine's own step numbers; the recordings and the drying-off are
    // two steps, so going on past the first still reads the second.
    const struct {
        const char* tabla;
        int respuesta;
        int paso;
        bool servicios, palpaciones, pesos, secado;
    } casos[] = {
        {"Palpaciones", Dialogos::vbIgnore, 7, true, false, true, true},
        {"CaloresServicios", Dialogos::vbAbort, 6, false, false, false, false},
        {"ControlLechero", Dialogos::vbIgnore, 12, true, true, true, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tabla);
        ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
        m_dialogos.encolarRespuesta(k.respuesta);
        Resumen r;
        {
            fincaprueba::LecturaRechazada rechazo(*con(), QString::fromLatin1(k.tabla));
            r = Cargar(*con(), 30, 3, kNacimiento, trampa);
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmAnimal.CargarDatosParto")});
        }
        EXPECT_EQ(escalar(QStringLiteral("SELECT Paso FROM RegistroErrores")).toInt(), k.paso);
        EXPECT_EQ(r.txtFechaParto, TextoFecha(QDate(2023, 3, 1)));
        EXPECT_EQ(!r.servicios.empty() && r.servicios.front().dato != 0, k.servicios);
        EXPECT_EQ(!r.palpaciones.empty(), k.palpaciones);
        EXPECT_EQ(!r.pesos.empty(), k.pesos);
        EXPECT_EQ(r.secado.isEmpty(), !k.secado);
    }
}

// A sire's breed share stored without denominator is a division by zero
// for the handler under the services' step; going on reads the rest.
TEST_F(ResumenTest, UnaRazaDelToroSinDenominadorVaAlManejador)
{
    ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro) VALUES (30, '2023-04-01', -1, 10)"));
    ejecutar(QStringLiteral("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (30, '2023-05-01', 30)"));
    ejecutar(QStringLiteral("DELETE FROM RazaAnimales WHERE IDAnimal = 10"));
    ejecutar(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (10, 1, 1, 0)"));
    ejecutar(QStringLiteral("DELETE FROM RegistroErrores"));
    const auto trampa = [](int numero, const std::function<void()>& leer) {
        return AtraparErrores(QStringLiteral("CargarDatosParto"), QStringLiteral("frmAnimal"), leer, Trampa(numero)).siguio();
    };
    m_dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const Resumen r = Cargar(*con(), 30, 3, kNacimiento, trampa);
    EXPECT_EQ(escalar(QStringLiteral("SELECT Procedimiento || '/' || Paso || '/' || Numero FROM RegistroErrores")).toString(),
              QStringLiteral("CargarDatosParto/6/11"));
    EXPECT_TRUE(r.servicios.empty());
    ASSERT_EQ(r.palpaciones.size(), 1u);
}
