/*
 * Checks how LecturaPreventiva records a preventive treatment, plus an additional one, for the
 * animal whose chip is read. Each test sends reads with options built by opciones(), then compares
 * the boxes shown with the rows in PreventivaAplicada and SalidasKardex. Two parameters change the
 * outcome: GrabarMovimientosKardex brings the stock check and the supply exit into play, and
 * UsuarioKardex asks for a login. What becomes of the additional treatment when the main one is
 * refused depends on the reason for the refusal.
 */
#include "support/FincaPrueba.h"

#include "capture/LecturaPreventiva.h"

using namespace fincaprueba;

namespace {

const QDate kDia(2024, 3, 15);

// Blanca (chip ...001) and Nube (...002); treatments Ivermectina (1, a supply
// item with 5 units in stock) and Vitamina (2, no supply item).
class LecturaPreventivaTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        animal(30, QStringLiteral("Blanca"), true, QDate(2020, 1, 1));
        animal(40, QStringLiteral("Nube"), true, QDate(2021, 1, 1));
        // Ids below 30 are left out because the formula would give them 0 or a negative number
        // instead of a digit from 1 up.
        ejecutar(QStringLiteral("UPDATE Animales SET NumeroMicrochip = '982 00000000000' || (IDAnimal / 10 - 2) WHERE IDAnimal >= 30"));
        ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (1, 'Ivermectina'), (2, 'Vitamina')"));
        // The treatment has id 1 and the supply item id 7; in this seed the shared text
        // Ivermectina is what they have in common.
        ejecutar(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (7, 'Ivermectina')"));
        // Dated two weeks before kDia, so the five units count as available on the day of the
        // reads.
        ejecutar(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (7, '2024-03-01', 5, 20)"));
        m_dialogos.limpiar();
    }
    // The quantity stays text so that a test can pass something that is not a number. With
    // adicional at 0 the first additional slot still holds the quantity 2 but names no treatment,
    // and no row comes of it.
    static LecturaPreventiva::Opciones opciones(qint64 tratamiento, const QString& cantidad, qint64 adicional = 0)
    {
        LecturaPreventiva::Opciones o;
        o.idTratamiento = tratamiento;
        o.cantidad = cantidad;
        o.fecha = kDia;
        o.adicionales[0] = {adicional, QStringLiteral("2"), 0};
        return o;
    }
};

TEST_F(LecturaPreventivaTest, ElTratamientoYElAdicionalSeDanUnaVezPorDia)
{
    LecturaPreventiva lectura(con());
    const auto a = lectura.ProcesarMicrochip(QStringLiteral("982000000000001"), opciones(1, QStringLiteral("0"), 2));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->nombre, "Blanca");
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty()) << m_dialogos.textosMostrados().join(u'|').toStdString();
    // A main quantity of 0 is accepted and stored as 0. With no supply account chosen the column
    // holds 0, not null.
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada"), QStringLiteral("IDAnimal = 30 AND IDPreventiva = 1 AND Valor = 0 "
                                                                         "AND IDListaCuentasKardex = 0")),
              1);
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada"), QStringLiteral("IDAnimal = 30 AND IDPreventiva = 2 AND Valor = 2")), 1);

    // The same animal, treatment and day: nothing at all, additional included.
    EXPECT_FALSE(lectura.ProcesarMicrochip(QStringLiteral("982000000000001"), opciones(1, QStringLiteral("1"), 2)));
    EXPECT_EQ(m_dialogos.textosMostrados(),
              QStringList{"El animal Blanca ya tiene un registro de preventiva con el tratamiento seleccionado en la fecha."});
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 2);

    // Another day is another treatment.
    auto o = opciones(1, QStringLiteral("1"));
    o.fecha = kDia.addDays(1);
    EXPECT_TRUE(lectura.ProcesarMicrochip(QStringLiteral("982000000000001"), o));
    // Two rows from the first read plus one for the next day, whose options name no additional
    // treatment.
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 3);
}

TEST_F(LecturaPreventivaTest, LasLecturasRechazadasDicenPorQueYNoEscribenNada)
{
    struct Caso {
        const char* chip;
        LecturaPreventiva::Opciones o;
        QString mensaje;
    };
    // All three cases carry additional treatment 2, so the zero count at the end shows that these
    // refusals hold it back as well.
    const std::vector<Caso> casos = {
        {"982000000000001", opciones(1, QStringLiteral("abc"), 2), QStringLiteral("El valor debe ser numérico.")},
        {"982000000000001", opciones(0, QStringLiteral("1"), 2), QStringLiteral("Debe seleccionar un tratamiento.")},
        {"982000000000009", opciones(1, QStringLiteral("1"), 2), {}},
    };
    for (const Caso& c : casos) {
        m_dialogos.limpiar();
        LecturaPreventiva lectura(con());
        EXPECT_FALSE(lectura.ProcesarMicrochip(QString::fromLatin1(c.chip), c.o)) << c.chip;
        ASSERT_EQ(m_dialogos.textosMostrados().size(), 1);
        // An empty mensaje means that just the number of boxes is checked, not the text.
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(m_dialogos.textosMostrados().first(), c.mensaje);
        }
    }
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 0);
}

TEST_F(LecturaPreventivaTest, SinExistenciaElPrincipalSeRechazaYElAdicionalSeDa)
{
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    m_dialogos.limpiar();
    LecturaPreventiva lectura(con());
    // Six units are asked for and five are in stock. The result follows the main treatment: it is
    // false even though the additional one, which has no supply item, is written.
    EXPECT_FALSE(lectura.ProcesarMicrochip(QStringLiteral("982000000000002"), opciones(1, QStringLiteral("6"), 2)));
    ASSERT_EQ(m_dialogos.textosMostrados().size(), 1);
    EXPECT_TRUE(m_dialogos.textosMostrados().first().startsWith(
        QStringLiteral("No puede sacar 6 unidad(es) de Ivermectina, pues hay 5 unidad(es) disponible(s) en la fecha 2024-03-15.")))
        << m_dialogos.textosMostrados().first().toStdString();
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada"), QStringLiteral("IDPreventiva = 1")), 0);
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada"), QStringLiteral("IDAnimal = 40 AND IDPreventiva = 2")), 1);

    // Within stock: the supply exit goes with the treatment.
    m_dialogos.limpiar();
    // The second read on the same day is accepted because the first left no Ivermectina row for
    // Nube; her Vitamina row does not block it. Three units fit within the five.
    EXPECT_TRUE(lectura.ProcesarMicrochip(QStringLiteral("982000000000002"), opciones(1, QStringLiteral("3"))));
    EXPECT_EQ(contar(QStringLiteral("SalidasKardex"), QStringLiteral("IDElemento = 7 AND IDAnimal = 40 AND Cantidad = 3")), 1);
}

TEST_F(LecturaPreventivaTest, ConElLoginRechazadoNoSeRegistraNada)
{
    parametro(QStringLiteral("UsuarioKardex"), QStringLiteral("SI"));
    m_dialogos.limpiar();
    LecturaPreventiva lectura(con());
    EXPECT_FALSE(lectura.ProcesarMicrochip(QStringLiteral("982000000000001"), opciones(1, QStringLiteral("1"), 2)));
    EXPECT_EQ(m_dialogos.textosMostrados().back(), QStringLiteral("No está autorizado para registrar salidas de kárdex."));
    // Unlike a lack of stock, a refused login also stops the additional treatment.
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 0);
}

} // namespace
