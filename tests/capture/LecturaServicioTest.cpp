/*
 * Checks how LecturaServicio records a service, with optional treatments, for the female whose
 * chip is read, and how BusquedaChip decides that a chip is free. A read is refused as a whole
 * when the animal, the sire or a treatment value is wrong, and then nothing is written. Once the
 * service is accepted, trouble with stock or login costs the treatments alone and the service row
 * stays. The tests tell these two outcomes apart by the returned value, the boxes and the row
 * counts.
 */
#include "support/FincaPrueba.h"

#include "capture/LecturaServicio.h"
#include "capture/BusquedaChip.h"

using namespace fincaprueba;

namespace {

// The same day as Nube's seeded heat, which is what makes her read a refusal.
const QDate kDia(2024, 3, 15);

// Sire Trueno (10); females Blanca (chip ...001) and Nube (...002, a heat
// recorded on the day); male Toro (...003).
class LecturaServicioTest : public FincaAnimales {
protected:
    void SetUp() override
    {
        FincaAnimales::SetUp();
        animal(10, QStringLiteral("Trueno"), false, QDate(2018, 1, 1));
        animal(30, QStringLiteral("Blanca"), true, QDate(2020, 1, 1));
        animal(40, QStringLiteral("Nube"), true, QDate(2021, 1, 1));
        animal(50, QStringLiteral("Toro"), false, QDate(2021, 1, 1));
        // Trueno is left out: his id 10 would give -1 at the end of the chip. The others get 1, 2
        // and 3.
        ejecutar(QStringLiteral("UPDATE Animales SET NumeroMicrochip = '982 00000000000' || (IDAnimal / 10 - 2) WHERE IDAnimal > 10"));
        // EsServicio is 0, a heat and not a service, yet a row of either kind on the day is enough
        // to refuse a new service.
        ejecutar(QStringLiteral("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (40, '2024-03-15', 0)"));
        ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (7, 'Oxitocina')"));
        m_dialogos.limpiar();
    }
    // Sire 10 and no inseminator. The remark is padded with blanks on purpose, so an ordinary read
    // also shows that it is trimmed.
    LecturaServicio::Opciones opciones(SlotsTratamiento t = {}) const { return {10, 0, QStringLiteral(" monta  "), kDia, t}; }
};

TEST_F(LecturaServicioTest, UnaHembraLeidaQuedaServidaConSusTratamientos)
{
    LecturaServicio lectura(con());
    const auto a = lectura.ProcesarMicrochip(QStringLiteral("982000000000001"),
                                             opciones({SlotTratamiento{7, QStringLiteral("1"), 0}, SlotTratamiento{}, SlotTratamiento{}}));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->nombre, "Blanca");
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty()) << m_dialogos.textosMostrados().join(u'|').toStdString();
    // The remark typed with one blank before and two after is stored as monta, and the service
    // flag as -1.
    EXPECT_EQ(escalar(QStringLiteral("SELECT IDToro || '/' || date(Fecha) || '/' || EsServicio || '/' || Observaciones "
                                     "FROM CaloresServicios WHERE IDAnimal = 30"))
                  .toString(),
              "10/2024-03-15/-1/monta");
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada"), QStringLiteral("IDAnimal = 30 AND IDPreventiva = 7 AND Valor = 1")), 1);
    // The service row holds its six columns only: no inseminator chosen is
    // null, the other columns keep the table's defaults.
    EXPECT_EQ(contar(QStringLiteral("CaloresServicios"), QStringLiteral("IDAnimal = 30 AND IDEmpleado IS NULL AND "
                                                                        "FechaFinPeriodoMonta IS NULL AND IDTipoServicio IS NULL")),
              1);
}

// A remark of blanks is stored as none; only blanks are taken off its ends,
// a tab or a no-break space stays.
TEST_F(LecturaServicioTest, UnaObservacionEnBlancoQuedaNula)
{
    struct Caso {
        QString tecleada;
        QVariant guardada;
    };
    const std::vector<Caso> casos = {{QStringLiteral("   "), QVariant()},
                                     {QStringLiteral("\tmonta "), QStringLiteral("\tmonta")},
                                     {QStringLiteral(" monta\u00A0"), QStringLiteral("monta\u00A0")}};
    for (const Caso& k : casos) {
        // The service left by the previous round has the same date and would have the next read
        // refused.
        ejecutar(QStringLiteral("DELETE FROM CaloresServicios WHERE IDAnimal = 30"));
        LecturaServicio lectura(con());
        LecturaServicio::Opciones o = opciones();
        o.observaciones = k.tecleada;
        ASSERT_TRUE(lectura.ProcesarMicrochip(QStringLiteral("982000000000001"), o));
        const QVariant v = escalar(QStringLiteral("SELECT Observaciones FROM CaloresServicios WHERE IDAnimal = 30"));
        // Null is compared apart from the text because a null value also reads as an empty string,
        // which would hide a remark stored as empty instead of null.
        EXPECT_EQ(v.isNull(), k.guardada.isNull()) << k.tecleada.toStdString();
        EXPECT_EQ(v.toString(), k.guardada.toString()) << k.tecleada.toStdString();
    }
}

TEST_F(LecturaServicioTest, LasLecturasRechazadasDicenPorQueYNoEscribenNada)
{
    struct Caso {
        const char* chip;
        LecturaServicio::Opciones o;
        QStringList mensajes;
    };
    const SlotsTratamiento malo{SlotTratamiento{7, QStringLiteral("abc"), 0}, SlotTratamiento{}, SlotTratamiento{}};
    // The last case breaks two rules and expects both boxes, the sex first and the treatment after
    // it: the first refusal does not end the checks. In the third the sire is 0, which means none
    // was chosen.
    const std::vector<Caso> casos = {
        {"982 000000000003", opciones(), {"El animal Toro es macho."}},
        {"982 000000000002", opciones(), {"Ya existe un servicio en la fecha 2024-03-15 para el animal . Nube"}},
        {"982 000000000001", {0, 0, {}, kDia, {}}, {"Debe seleccionar el reproductor."}},
        {"982 000000000001", opciones(malo), {"El valor del tratamiento uno no es válido"}},
        {"982 000000000003", opciones(malo), {"El animal Toro es macho.", "El valor del tratamiento uno no es válido"}},
    };
    for (const Caso& c : casos) {
        m_dialogos.limpiar();
        LecturaServicio lectura(con());
        EXPECT_FALSE(lectura.ProcesarMicrochip(QString::fromLatin1(c.chip), c.o)) << c.mensajes.join(u'|').toStdString();
        EXPECT_EQ(m_dialogos.textosMostrados(), c.mensajes);
    }
    // The one row is Nube's seeded heat.
    EXPECT_EQ(contar(QStringLiteral("CaloresServicios")), 1);
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 0);
}

TEST_F(LecturaServicioTest, SinExistenciaElServicioQuedaYUnaCajaDiceLaFalta)
{
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    ejecutar(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (70, 'Oxitocina')"));
    // Two units are in stock and each of the two slots below asks for five, so either slot falls
    // short by itself.
    ejecutar(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (70, '2024-03-01', 2, 10)"));
    m_dialogos.limpiar();
    LecturaServicio lectura(con());
    const SlotTratamiento oxitocina{7, QStringLiteral("5"), 0};
    // True although both treatments are refused, because the result tells whether the service was
    // recorded.
    EXPECT_TRUE(lectura.ProcesarMicrochip(QStringLiteral("982 000000000001"), opciones({oxitocina, oxitocina, SlotTratamiento{}})));
    // Both refusals in one box.
    ASSERT_EQ(m_dialogos.textosMostrados().size(), 1);
    EXPECT_EQ(m_dialogos.textosMostrados().first().count(QStringLiteral("No puede sacar 5 unidad(es) de Oxitocina")), 2)
        << m_dialogos.textosMostrados().first().toStdString();
    EXPECT_EQ(contar(QStringLiteral("CaloresServicios"), QStringLiteral("IDAnimal = 30")), 1);
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 0);
    // A refused treatment takes nothing out of stock either.
    EXPECT_EQ(contar(QStringLiteral("SalidasKardex")), 0);
}

TEST_F(LecturaServicioTest, ConElLoginRechazadoElServicioQuedaSinTratamiento)
{
    parametro(QStringLiteral("UsuarioKardex"), QStringLiteral("SI"));
    m_dialogos.limpiar();
    LecturaServicio lectura(con());
    // The login concerns the supply exits, so its refusal leaves the accepted service in place.
    EXPECT_TRUE(lectura.ProcesarMicrochip(QStringLiteral("982 000000000001"),
                                          opciones({SlotTratamiento{7, QStringLiteral("1"), 0}, SlotTratamiento{}, SlotTratamiento{}})));
    EXPECT_EQ(m_dialogos.textosMostrados(), QStringList{"No está autorizado para registrar salidas de kárdex."});
    EXPECT_EQ(contar(QStringLiteral("CaloresServicios"), QStringLiteral("IDAnimal = 30")), 1);
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 0);
}

} // namespace

// The capture dialog's free-chip check: a tag on an animal is refused with
// her name; a check that cannot run takes the tag as free, without a word.
TEST_F(LecturaServicioTest, UnChipQueNoSePuedeComprobarSeTomaComoLibre)
{
    EXPECT_FALSE(BusquedaChip::ValidarMicrochipLibre(*con(), QStringLiteral("982000000000001")));
    EXPECT_EQ(m_dialogos.textosMostrados(),
              QStringList{QStringLiteral("El microchip 982 000000000001 ya está asociado al animal Blanca. "
                                         "Presione Aceptar para seleccionar otra orejera.")});
    // Clears the box of the first check so that the silence of the second can be verified.
    m_dialogos.limpiar();
    // A work table that hides the animals makes the look-up fail.
    ejecutar(QStringLiteral("CREATE TEMP TABLE Animales (x INTEGER)"));
    // SQLite looks up an unqualified name among the temporary tables first, so Animales now means
    // the one-column table and the chip query fails on a missing column. The same chip that was
    // refused above is now taken as free.
    EXPECT_TRUE(BusquedaChip::ValidarMicrochipLibre(*con(), QStringLiteral("982000000000001")));
    // The temp prefix names the work table explicitly; once it is gone, Animales means the farm's
    // own table again.
    ejecutar(QStringLiteral("DROP TABLE temp.Animales"));
    EXPECT_TRUE(m_dialogos.textosMostrados().isEmpty()) << m_dialogos.textosMostrados().join(u'|').toStdString();
}
