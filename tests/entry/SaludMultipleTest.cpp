// One treatment for a selection of animals, on a farm from the template:
// the window's checks, the all-or-nothing write with its supplies exits,
// each animal whose exit is refused named without a question, and the
// result view beyond 999 animals.
#include "entry/SaludMultiple.h"

#include "core/CLoginInterno.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "support/FincaPrueba.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using fincaprueba::D;

namespace {

// Fixture whose helpers build up a case: insumo() makes a treatment with stock, animales() the
// selection, and datos() the entry that Registrar applies to it.
class SaludMultipleTest : public fincaprueba::FincaTest {
public:
    db::Connection& c() { return fincaprueba::conexion(); }

    // `n` present females numbered from `desde`, named so that the last sorts first.
    QList<qint64> animales(int n, int desde = 1)
    {
        // desde = 10 and n = 2 give animals 10 and 11; n must be at least 1, since the first row
        // of the recursion comes regardless. The names run downwards, 'Z99999' for animal 1 and
        // 'Z98800' for 1200, and sort as text in that order as long as the numbers keep five
        // digits.
        finca->ejecutar(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM s WHERE i < ?1 + ?2 - 1) "
                                       "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) "
                                       "SELECT i, 'Z' || (100000 - i), -1, -1 FROM s"),
                        {desde, n});
        QList<qint64> ids;
        for (int i = 0; i < n; ++i)
            ids << desde + i;
        return ids;
    }
    // A treatment that is also a supplies item, with `existencia` units counted on 2024-01-01.
    qint64 insumo(const QString& nombre, double existencia)
    {
        // The supplies item and the treatment are rows of two tables that share only the name, so
        // both inserts must use the same text.
        finca->ejecutar(QStringLiteral("INSERT INTO ListaElementos (Descripcion) VALUES (?)"), {nombre});
        const qint64 item = finca->escalar(QStringLiteral("SELECT max(IDElemento) FROM ListaElementos")).toLongLong();
        // The count is valued at 10 per unit, which is where the Valor = 10 of a one-unit exit
        // comes from.
        finca->ejecutar(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) VALUES (?, ?, ?, ?)"),
                        {item, QStringLiteral("2024-01-01"), existencia, existencia * 10});
        finca->ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento, Activo) VALUES (?, -1)"), {nombre});
        // Returns the treatment's ID, not the item's; the highest ID is taken as that of the row
        // just inserted.
        return finca->escalar(QStringLiteral("SELECT max(IDPreventiva) FROM ListaPreventiva")).toLongLong();
    }
    SaludMultiple::Datos datos(qint64 tratamiento)
    {
        SaludMultiple::Datos d;
        d.fecha = D("2024-03-10");
        // On the default tab this field holds the treatment; on the Curativa tab it holds the
        // diagnosis, and d.tratamiento the treatment.
        d.tratamientoDiagnostico = tratamiento;
        // The amount is text, so ValidarCampos can also be given one that is no number.
        d.valor = QStringLiteral("1");
        return d;
    }
    qint64 contar(const QString& tabla, const QString& donde = QStringLiteral("1")) { return finca->contar(tabla, donde, {}); }
};

// Short stock asks nothing: every animal's row is written, the exits the
// stock covers, and each refused animal is one text with the stock left.
TEST_F(SaludMultipleTest, FaltaDeInsumoNoPreguntaYCadaAnimalSinSalidaLoDice)
{
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    // Two units for three animals at one unit each: the third finds 0 left.
    const qint64 trat = insumo(QStringLiteral("Ivermectina"), 2);
    const auto r = SaludMultiple::Registrar(c(), datos(trat), animales(3), QStringLiteral("ana"));
    EXPECT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
    // A refused exit is no failure: escrito is true and error empty, and the refusal is found only
    // in rechazos.
    EXPECT_TRUE(r.escrito);
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 3);
    EXPECT_EQ(contar(QStringLiteral("SalidasKardex")), 2);
    EXPECT_EQ(r.rechazos, QStringList{QStringLiteral("No puede sacar 1 unidad(es) de Ivermectina, pues hay 0 unidad(es) "
                                                     "disponible(s) en la fecha 2024-03-10.")});
    // The stock covered the first two in list order, each with reason 3, its value and the user.
    EXPECT_EQ(contar(QStringLiteral("SalidasKardex"), QStringLiteral("IDAnimal IN (1, 2) AND IDMotivoSalidaKardex = 3 "
                                                                    "AND Cantidad = 1 AND Valor = 10 AND Usuario = 'ana'")),
              2);
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada"), QStringLiteral("GuidPreventivaAplicada IS NOT NULL AND Modificado IS NOT NULL")), 3);
}

TEST_F(SaludMultipleTest, SinMovimientosDeKardexNoHaySalidasNiPregunta)
{
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("NO"));
    // Stock is 0, yet nothing is refused, because with the parameter at NO no exit is attempted.
    const qint64 trat = insumo(QStringLiteral("Vacuna"), 0);
    const auto r = SaludMultiple::Registrar(c(), datos(trat), animales(2), {});
    EXPECT_TRUE(r.escrito);
    EXPECT_TRUE(r.rechazos.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 2);
    EXPECT_EQ(contar(QStringLiteral("SalidasKardex")), 0);
    // An empty selection writes nothing.
    EXPECT_FALSE(SaludMultiple::Registrar(c(), datos(trat), {}, {}, {}).escrito);
}

TEST_F(SaludMultipleTest, CurativaSinDiagnosticoEscribeCeroYLaVistaLaMuestra)
{
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    const qint64 trat = insumo(QStringLiteral("Oxitetraciclina"), 5000);
    // More animals than a statement takes parameters: the view reads them through the key table.
    const QList<qint64> ids = animales(1200);
    // The 0 is the diagnosis here, and it is stored as 0 rather than NULL.
    auto d = datos(0);
    d.pestana = SaludMultiple::Pestana::Curativa;
    d.tratamiento = trat;
    // The angle brackets and the ampersand have to come back from the view as typed, not escaped.
    d.detalle = QStringLiteral("Cojera <pata> & fiebre");
    const auto r = SaludMultiple::Registrar(c(), d, ids, {}, {});
    ASSERT_TRUE(r.escrito) << qPrintable(r.error);
    EXPECT_EQ(contar(QStringLiteral("Curativa"), QStringLiteral("IDDiagnostico = 0 AND IDTratamiento = %1").arg(trat)), 1200);
    // Curative treatments give their exits reason 2, preventive ones reason 3.
    EXPECT_EQ(contar(QStringLiteral("SalidasKardex"), QStringLiteral("IDMotivoSalidaKardex = 2")), 1200);

    const auto consulta = SaludMultiple::ConsultaResultado(c(), d, ids);
    db::Statement st = c().prepare(consulta.sql);
    st.bindAll(consulta.parametros);
    int filas = 0;
    qint64 primero = 0;
    while (st.next()) {
        if (filas++ == 0)
            primero = st.value(1).toLongLong();
        EXPECT_EQ(st.value(3).toString(), QStringLiteral("Oxitetraciclina"));
        EXPECT_EQ(st.value(6).toString(), d.detalle);
    }
    EXPECT_EQ(filas, 1200);
    // Animal 1200 has the lowest name, 'Z98800'; an order by ID would put animal 1 first.
    EXPECT_EQ(primero, 1200) << "ordenadas por nombre";
}

TEST_F(SaludMultipleTest, UnFalloTrasElSegundoTramoNoDejaNada)
{
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    // The stock covers all 5000 animals, so a shortage plays no part and the callback alone ends
    // the write.
    const qint64 trat = insumo(QStringLiteral("Desparasitante"), 10000);
    int pasos = 0;
    const auto r = SaludMultiple::Registrar(c(), datos(trat), animales(5000), {},
                                            [&](const QString&, int) { return ++pasos < 2; });
    EXPECT_FALSE(r.escrito);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(pasos, 2);
    // The treatments and their supplies exits stand or fall together: neither table keeps anything
    // written before the stop.
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 0);
    EXPECT_EQ(contar(QStringLiteral("SalidasKardex")), 0);
    EXPECT_EQ(finca->escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// The process killed after the second chunk: the file holds none of the selection.
TEST(SaludMultipleInterrumpida, MatadoTrasElSegundoTramoNoDejaNada)
{
    // The test works on its own copy of the template because the farm is opened three times in
    // turn: to fill it, in the child, and to check it.
    const QString ruta = fincaprueba::copiarPlantilla();
    qint64 tratamiento = 0;
    {
        // The block ends this farm's life before fork(): an SQLite connection must not be carried
        // into a child process.
        fincaprueba::FincaAbierta finca(ruta);
        finca.ejecutar(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 5000) "
                                      "INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente) SELECT i, 'N' || i, -1, -1 FROM s"));
        finca.ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento, Activo) VALUES ('Vacuna', -1)"));
        tratamiento = finca.escalar(QStringLiteral("SELECT max(IDPreventiva) FROM ListaPreventiva")).toLongLong();
    }
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    // The child opens the farm anew; tratamiento is already in its copy of the memory because it
    // was read before the fork.
    if (hijo == 0) {
        fincaprueba::FincaAbierta finca(ruta);
        QList<qint64> ids;
        for (int i = 1; i <= 5000; ++i)
            ids << i;
        SaludMultiple::Datos d;
        d.fecha = D("2024-03-10");
        d.tratamientoDiagnostico = tratamiento;
        d.valor = QStringLiteral("1");
        int pasos = 0;
        SaludMultiple::Registrar(fincaprueba::conexion(), d, ids, {}, [&](const QString&, int) {
            // SIGKILL cannot be caught, so no destructor and no ROLLBACK runs; the database file
            // stays as it was in the middle of the write.
            if (++pasos == 2)
                raise(SIGKILL);
            return true;
        });
        // If the callback came fewer than two times, the child would end here with status 0 and
        // the parent's WIFSIGNALED check would fail. _exit also keeps the child from going on with
        // the other tests.
        _exit(0);  // not reached
    }
    int estado = 0;
    // The child has to be gone before the file is opened again below.
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado));
    EXPECT_EQ(WTERMSIG(estado), SIGKILL);
    // Once the file is opened and read again, SQLite discards the transaction that the child left
    // unfinished.
    fincaprueba::FincaAbierta finca(ruta);
    EXPECT_EQ(finca.escalar(QStringLiteral("SELECT COUNT(*) FROM PreventivaAplicada")).toLongLong(), 0);
    EXPECT_EQ(finca.escalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A closed month: every row written, no exit, and each animal told why.
TEST_F(SaludMultipleTest, MesCerradoGuardaLasFilasSinSalidasYLoDicePorAnimal)
{
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    // With 100 units in stock, only the closed month can be the cause of the refusals.
    const qint64 trat = insumo(QStringLiteral("Penicilina"), 100);
    // A later count closes the months before it.
    finca->ejecutar(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) "
                                   "SELECT IDElemento, '2024-06-01', 100, 1000 FROM ListaElementos WHERE Descripcion = 'Penicilina'"));
    const auto r = SaludMultiple::Registrar(c(), datos(trat), animales(2), {});
    EXPECT_TRUE(r.escrito);
    ASSERT_EQ(r.rechazos.size(), 2);
    EXPECT_TRUE(r.rechazos[0].contains(QStringLiteral("ya fue cerrada"))) << qPrintable(r.rechazos[0]);
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 2);
    EXPECT_EQ(contar(QStringLiteral("SalidasKardex")), 0);
}

TEST_F(SaludMultipleTest, ValidarCamposTablaDeCasos)
{
    // The heading comes once, before the error lines, each of which starts with a dash and ends in
    // CR LF; with no error the whole text is empty, heading included.
    const QString cab = QStringLiteral("Hubo errores en los siguientes campos:\r\n\r\n");
    struct Caso {
        const char* nombre;
        std::function<void(SaludMultiple::Datos&)> cambiar;
        bool usuarioKardex;
        QString texto;
        bool vaciar;
    };
    const Caso casos[] = {
        {"todo bien hoy", [](auto&) {}, false, {}, false},
        {"mañana", [](auto& d) { d.fecha = D("2024-03-11"); }, false,
         cab + QStringLiteral("- La fecha no debería ser superior a la fecha actual\r\n"), false},
        {"cantidad abc", [](auto& d) { d.valor = QStringLiteral("abc"); }, false,
         cab + QStringLiteral("- El Valor del tratamiento debe ser numérico\r\n"), true},
        {"sin tratamiento preventivo", [](auto& d) { d.tratamientoDiagnostico = 0; }, false,
         cab + QStringLiteral("- Debe seleccionar un tratamiento\r\n"), false},
        {"curativa sin tratamiento, sin diagnóstico",
         [](auto& d) {
             // Neither a diagnosis nor a treatment is set, and only the missing treatment is
             // reported: a curative entry may go without a diagnosis.
             d.pestana = SaludMultiple::Pestana::Curativa;
             d.tratamientoDiagnostico = 0;
         },
         false, cab + QStringLiteral("- Debe seleccionar un tratamiento\r\n"), false},
        {"contraseña errada con UsuarioKardex SI",
         [](auto& d) {
             d.usuario = QStringLiteral("ana");
             d.password = QStringLiteral("mala");
         },
         true, cab + QStringLiteral("- Debe autenticarse para poder ingresar el dato.\r\n"), false},
    };
    for (const auto& caso : casos) {
        // The parameter is set for every case, NO included, so the SI of one case cannot carry
        // over to another.
        parametro(QStringLiteral("UsuarioKardex"), caso.usuarioKardex ? QStringLiteral("SI") : QStringLiteral("NO"));
        auto d = datos(7);
        caso.cambiar(d);
        CLoginInterno login;
        // Today is passed in and equals the date in datos(): that day is accepted and 2024-03-11
        // refused, whatever the clock says.
        const auto v = SaludMultiple::ValidarCampos(d, login, D("2024-03-10"));
        EXPECT_EQ(v.texto, caso.texto) << caso.nombre;
        EXPECT_EQ(v.vaciarValor, caso.vaciar) << caso.nombre;
    }
}

}  // namespace

// Each animal's exit goes as one exit of its own would: a treatment that is
// no supplies item goes out as item 0 of value 0, unchecked, and is still
// refused in a closed month; there a short stock says the shortage.
TEST_F(SaludMultipleTest, CadaSalidaComoUnaSalidaDelTratamiento)
{
    parametro(QStringLiteral("GrabarMovimientosKardex"), QStringLiteral("SI"));
    // Only the treatment list gets 'Baño', with no insert of a supplies item of that name, so the
    // 500 units asked for below meet no stock check.
    finca->ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (DescripcionTratamiento, Activo) VALUES ('Baño', -1)"));
    const qint64 libre = finca->escalar(QStringLiteral("SELECT max(IDPreventiva) FROM ListaPreventiva")).toLongLong();
    const qint64 corto = insumo(QStringLiteral("Ivermectina"), 1);
    auto d = datos(libre);
    d.valor = QStringLiteral("500");
    auto r = SaludMultiple::Registrar(c(), d, animales(2), QStringLiteral("ana"));
    ASSERT_TRUE(r.escrito) << qPrintable(r.error);
    EXPECT_TRUE(r.rechazos.isEmpty());
    // With the item stored as 0, Motivo is what still names the treatment.
    EXPECT_EQ(contar(QStringLiteral("SalidasKardex"), QStringLiteral("IDElemento = 0 AND Valor = 0 AND Cantidad = 500 "
                                                                    "AND Motivo = 'Baño' AND IDMotivoSalidaKardex = 3 "
                                                                    "AND IDAnimal IN (1, 2) AND Usuario = 'ana'")),
              2);

    // A later count closes March.
    finca->ejecutar(QStringLiteral("INSERT INTO InventarioKardex (IDElemento, Fecha, Cantidad, Valor) "
                                   "SELECT IDElemento, '2024-06-01', 1, 10 FROM ListaElementos WHERE Descripcion = 'Ivermectina'"));
    const QString cerrada = QStringLiteral("No se puede registrar la salida de kardex del tratamiento, pues la fecha de "
                                           "ingreso ya fue cerrada.");
    // March is closed for all three cases. Asking for 1 of the 1 unit in stock meets the closed
    // month; asking for 2 reports the shortage instead, so the shortage takes precedence over the
    // closed date.
    const struct {
        const char* caso;
        qint64 tratamiento;
        const char* valor;
        QString rechazo;
    } casos[] = {
        {"sin insumo", libre, "500", cerrada},
        {"con existencia", corto, "1", cerrada},
        {"sin existencia", corto, "2",
         QStringLiteral("No puede sacar 2 unidad(es) de Ivermectina, pues hay 1 unidad(es) disponible(s) en la fecha "
                        "2024-03-10.")},
    };
    // Each case takes fresh animals, 10 and 11, then 20 and 21, then 30 and 31, as animales()
    // inserts them with fixed IDs.
    int desde = 10;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        auto dc = datos(caso.tratamiento);
        dc.valor = QString::fromLatin1(caso.valor);
        r = SaludMultiple::Registrar(c(), dc, animales(2, desde), {});
        desde += 10;
        EXPECT_TRUE(r.escrito);
        // Two animals give two texts even when these are equal; joining them checks number and
        // wording at once.
        EXPECT_EQ(r.rechazos.join(QLatin1Char('|')).toStdString(), (caso.rechazo + QLatin1Char('|') + caso.rechazo).toStdString());
    }
    // These are the two exits of the first call; the closed month added none.
    EXPECT_EQ(contar(QStringLiteral("SalidasKardex")), 2);
    // Two rows from the first call plus three cases of two make 8: a refused exit does not hold
    // back its treatment.
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 8);
}
