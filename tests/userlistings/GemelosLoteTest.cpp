#include "GeneradorFinca.h"
#include "support/FincaPrueba.h"

#include "core/AppPaths.h"
#include "core/CParametrosVarios.h"
#include "core/basFuncionesDatos.h"
#include "core/db/KeyTable.h"
#include "listings/columns/ColumnasCalculadas.h"
#include "listings/columns/ContadorOcurrencias.h"
#include "listings/columns/EventosListados.h"
#include "listings/columns/MedidasCalculo.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/columns/ProduccionAnimal.h"
#include "listings/columns/ValoresAnimal.h"
#include "records/CAnimalRaza.h"
#include "records/CAntepasado.h"
#include "records/CCondicionCorporal.h"
#include "records/CControlLechero.h"
#include "records/CIdentificacion.h"
#include "records/CPalpacion.h"
#include "records/CParto.h"
#include "records/CPastoreo.h"
#include "records/CPesaje.h"
#include "records/CSecado.h"
#include "records/RegistroComun.h"
#include "records/basReproduccion.h"
#include "userlistings/PasoCalculado.h"
#include "userlistings/calculo/DatosPaso.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <map>

using namespace personalizado::calculo;

namespace {

const QDate kProyeccion(2024, 6, 30);

QList<qint64> todosLosAnimales(db::Connection& c)
{
    QList<qint64> r;
    db::Statement st = c.prepare("SELECT IDAnimal FROM Animales ORDER BY IDAnimal");
    while (st.next())
        r << st.int64(0);
    return r;
}

// Every batch form against the per-animal method it stands for, on every
// animal of the open farm.
void mismosValores(fincaprueba::FincaAbierta& finca)
{
    basFunciones::GuardarFechasListados(kProyeccion, QDate(2024, 1, 1), kProyeccion);
    db::Connection& c = *finca.conexion();
    for (const auto& [nombre, valor] : {std::pair{"MargenPesoAjustado", "20"}, {"PesoNacimientoMachos", "4"},
                                        {"PesoNacimientoHembras", "3.5"}, {"DiasPrimerPeso", "5"}}) {
        finca.ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = ?", {nombre});
        finca.ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES (?, ?)", {nombre, valor});
    }
    CParametrosVarios::LiberarInstancia();
    const QList<qint64> ids = todosLosAnimales(c);
    ASSERT_FALSE(ids.isEmpty());
    const QString claves = db::fillKeyTable(c, "AnimalesPrueba", ids);

    const QHash<qint32, QString> razas = RazasPorAnimal(c, claves);
    const QHash<qint32, UltimoControl> controles = UltimosControles(c, kProyeccion, claves);
    const QHash<qint32, UltimoControl> soloLitros = UltimosControles(c, kProyeccion, claves, nullptr, false);
    const QHash<qint32, qint64> abortos = AbortosHasta(c, kProyeccion, claves);
    const QHash<qint32, Identificadores> idents = IdentificadoresPorAnimal(c, claves);
    std::array<QHash<qint32, QString>, 5> unIdentificador;
    for (int k = 0; k < 5; ++k)
        unIdentificador[size_t(k)] = IdentificadorPorAnimal(c, claves, k);
    const auto pedigris = Pedigris(c, ids);
    const ProduccionesLeche lotes(c, claves);
    const auto medianas = MedianasLactancia(c, kProyeccion, claves, lotes);
    GestacionesLote gestaciones(c, claves);
    // The same from the drying-off family's read of the events.
    const auto eventos = LeerEventosReproductivos(c, claves);
    GestacionesLote compartidas(c, claves, eventos.get());
    const QHash<qint32, QString> potreros = PotrerosEnFecha(c, kProyeccion, claves);
    const QHash<qint32, QString> hallazgos = HallazgosAntesDe(c, kProyeccion, claves);
    const QHash<qint32, double> condiciones = CondicionesEnFecha(c, kProyeccion, claves);
    CPastoreo pastoreo;
    CPesaje pesaje(c);
    std::vector<QHash<qint32, double>> pesos;
    for (int k = 0; k < 10; ++k)
        pesos.push_back(PesosEnFecha(c, k, kProyeccion, claves));
    const QHash<qint32, QString> acumuladas = GananciasAcumuladas(c, claves);
    const QHash<qint32, QString> secados = SecadosProyectados(c, kProyeccion, claves);
    CSecado secado(c);
    const QHash<qint32, QString> estados = EstadosReproductivosHembra(c, kProyeccion, claves);
    CCondicionCorporal condicion(c);
    CPalpacion palpacion(c);

    CAnimalRaza raza(c);
    CControlLechero leche(c);
    CParto parto(c);
    CIdentificacion ident(c);
    CAntepasado antepasado;  // rebuilds the pedigree work table: the reference
    const char* const caminos[12] = {"PP", "MP", "PM", "MM", "PPP", "MPP", "PMP", "MMP", "PPM", "MPM", "PMM", "MMM"};
    int diferencias = 0;
    for (const qint64 id64 : ids) {
        const qint32 id = qint32(id64);
        const QString r = razas.value(id);
        diferencias += (r.isEmpty() ? QString("-") : r) != raza.RazaAnimal(id);
        const UltimoControl u = controles.value(id);
        diferencias += u.litros != leche.ObtenerLitrosUltimoControlLechero(id);
        EXPECT_EQ(soloLitros.value(id).litros, u.litros) << "animal " << id;
        diferencias += soloLitros.value(id).litros != u.litros;
        diferencias += u.duracion != leche.ObtenerDuracionOrdenoUltimoControlLechero(id);
        diferencias += u.comida != leche.ObtenerCantidadComidaUltimoControlLechero(id);
        diferencias += abortos.value(id) != parto.ObtenerCantidadAbortosVida(id, kProyeccion);
        {
            const qint64 g = gestaciones.DiasGestacion(id, kProyeccion);
            const QDate cd = gestaciones.Concepcion(id, kProyeccion);
            const qint64 da = gestaciones.DiasAbiertos(id, kProyeccion);
            const qint64 dc = gestaciones.DiasALaConcepcion(id, kProyeccion);
            const qint64 mg = palpacion.ObtenerDiasGestacionPorUltimaPalpacionFecha(id, kProyeccion.toString(Qt::ISODate));
            const QDate mc = palpacion.ObtenerFechaConcepcionPorUltimaPalpacionFecha(id, kProyeccion);
            const qint64 ma = parto.ObtenerDiasAbiertos(id, kProyeccion);
            const qint64 mdc = parto.ObtenerDiasALaConcepcion(id, kProyeccion);
            const bool igual = g == mg && (cd.isValid() ? cd == mc : registro::EsFechaCero(mc) || !mc.isValid()) &&
                               da == ma && dc == mdc && compartidas.DiasGestacion(id, kProyeccion) == g &&
                               compartidas.Concepcion(id, kProyeccion) == cd &&
                               compartidas.DiasAbiertos(id, kProyeccion) == da &&
                               compartidas.DiasALaConcepcion(id, kProyeccion) == dc;
            EXPECT_TRUE(igual) << "animal " << id << ": " << g << "/" << mg << " " << cd.toString().toStdString() << "/"
                               << mc.toString().toStdString() << " " << da << "/" << ma << " " << dc << "/" << mdc;
            diferencias += !igual;
        }
        {
            const bool igual = potreros.value(id) == pastoreo.LocalizacionFechaProyeccion(id) &&
                               hallazgos.value(id) == palpacion.ObtenerHallazgoOvarico(id, kProyeccion) &&
                               condiciones.value(id) == condicion.ObtenerCondicionCorporalPorFecha(id, kProyeccion);
            EXPECT_TRUE(igual) << "animal " << id << ": " << potreros.value(id).toStdString() << "/"
                               << pastoreo.LocalizacionFechaProyeccion(id).toStdString() << " "
                               << hallazgos.value(id).toStdString() << " " << condiciones.value(id);
            diferencias += !igual;
        }
        {
            const double m[10] = {pesaje.ObtenerPesoEntore(id, kProyeccion),
                                  pesaje.ObtenerPesoPromedioCriasNacimiento(id, kProyeccion),
                                  pesaje.ObtenerPesoPromedioCriasDestete(id, kProyeccion),
                                  pesaje.ObtenerGananciaPesoDesteteUltimo(id, kProyeccion),
                                  pesaje.ObtenerGananciaPesoNacDestete(id, kProyeccion),
                                  pesaje.ObtenerGananciaPesoNacUltimo(id, kProyeccion),
                                  pesaje.ObtenerPesoAjustadoADias(id, kProyeccion, 730),
                                  pesaje.ObtenerPesoAjustadoADias(id, kProyeccion, 490),
                                  pesaje.ObtenerPesoAjustadoADias(id, kProyeccion, 240),
                                  pesaje.ObtenerPesoAjustadoADias(id, kProyeccion, 120)};
            const QString proyectado = secado.ObtenerFechaProyectadaSecado(id, kProyeccion.toString(Qt::ISODate));
            EXPECT_EQ(secados.value(id).toStdString(), proyectado.toStdString()) << "animal " << id;
            diferencias += secados.value(id) != proyectado;
            const QString estado = basReproduccion::ObtenerEstadoReproductivoHembra(id, kProyeccion);
            EXPECT_EQ(estados.value(id).toStdString(), estado.toStdString()) << "animal " << id;
            diferencias += estados.value(id) != estado;
            const double duracion = leche.ObtenerDuracionLactanciaVida(id, kProyeccion);
            const double litros = leche.ObtenerLecheLactanciaVida(id, kProyeccion);
            const bool igualMediana = medianas.value(id).first == duracion && medianas.value(id).second == litros;
            EXPECT_TRUE(igualMediana) << "animal " << id << ": " << medianas.value(id).first << "/" << duracion << " "
                                      << medianas.value(id).second << "/" << litros;
            diferencias += !igualMediana;
            const QString gpa = pesaje.GananciaPesoAcumulada(id, kProyeccion);
            EXPECT_EQ(acumuladas.value(id, "-").toStdString(), gpa.toStdString()) << "animal " << id;
            diferencias += acumuladas.value(id, "-") != gpa;
            for (int k = 0; k < 10; ++k) {
                const bool igual = std::abs(pesos[size_t(k)].value(id) - m[k]) < 1e-9;
                EXPECT_TRUE(igual) << "animal " << id << " weight " << k << ": " << pesos[size_t(k)].value(id) << " vs "
                                   << m[k];
                diferencias += !igual;
            }
        }
        for (const QDate& corte : {kProyeccion, QDate(2023, 6, 30), QDate(2021, 2, 1)}) {
            const Figuras f = lotes.Produccion(id, corte);
            const CControlLechero::Produccion m = leche.ProduccionLechera(id, corte);
            const bool igual = f.total == m.Litros && f.promedio == m.LitrosDia && f.total305 == m.Litros305 &&
                               f.dias == m.Dias;
            EXPECT_TRUE(igual) << "animal " << id << " at " << corte.toString(Qt::ISODate).toStdString() << ": "
                               << f.total.toStdString() << "/" << f.dias.toStdString() << " vs "
                               << m.Litros.toStdString() << "/" << m.Dias.toStdString();
            diferencias += !igual;
        }
        ASSERT_TRUE(ident.Init(id));
        const Identificadores i = idents.value(id);
        diferencias += i.orejera != ident.Orejera || i.certificado != ident.CertificadoADN || i.otra != ident.Otra ||
                       i.nacional != ident.IdentificacionNacional || i.transponder != ident.Transponder;
        // Each identifier read alone is the one read with the others.
        const QString campos[5] = {i.orejera, i.certificado, i.otra, i.nacional, i.transponder};
        for (size_t k = 0; k < 5; ++k) {
            const bool igual = unIdentificador[k].contains(id) == idents.contains(id) &&
                               unIdentificador[k].value(id).isNull() == campos[k].isNull() &&
                               unIdentificador[k].value(id) == campos[k];
            EXPECT_TRUE(igual) << "animal " << id << " identifier " << k;
            diferencias += !igual;
        }
        ASSERT_TRUE(antepasado.Init(id));
        const auto& p = pedigris.value(id);
        for (int k = 0; k < 12; ++k) {
            const QString s = caminos[k];
            const bool igual = p[size_t(k)].nombre == antepasado.Texto("Nombre" + s) &&
                               p[size_t(k)].orejera == antepasado.Texto("NombreFamiliar" + s) &&
                               p[size_t(k)].registro == antepasado.Texto("NumAsoc" + s);
            EXPECT_TRUE(igual) << "animal " << id << " " << caminos[k] << ": " << p[size_t(k)].nombre.toStdString()
                               << " vs " << antepasado.Texto("Nombre" + s).toStdString();
            diferencias += !igual;
        }
        if (diferencias > 0) {
            ADD_FAILURE() << "first difference at animal " << id;
            return;
        }
    }
}

// The forms that take the listed animals' rows read once for the whole
// pass give what their own reads give, on every animal.
void mismosConFichas(fincaprueba::FincaAbierta& finca)
{
    basFunciones::GuardarFechasListados(kProyeccion, QDate(2024, 1, 1), kProyeccion);
    db::Connection& c = *finca.conexion();
    const QList<qint64> ids = todosLosAnimales(c);
    ASSERT_FALSE(ids.isEmpty());
    const QString claves = db::fillKeyTable(c, "AnimalesFichas", ids);
    const FichasListadas fichas = LeerFichas(c, claves);
    ASSERT_EQ(fichas.size(), size_t(ids.size()));

    EXPECT_TRUE(EstadosReproductivosHembra(c, kProyeccion, claves, nullptr, &fichas) ==
                EstadosReproductivosHembra(c, kProyeccion, claves));
    EXPECT_TRUE(RazasPorAnimal(c, claves, &fichas) == RazasPorAnimal(c, claves));
    const auto pesajes = LeerPesajes(c, claves, nullptr, &fichas);
    EXPECT_TRUE(GananciasAcumuladas(c, claves, pesajes.get()) == GananciasAcumuladas(c, claves));
    for (const int k : {0, 6, 7, 8, 9})
        EXPECT_TRUE(PesosEnFecha(c, k, kProyeccion, claves, pesajes.get()) == PesosEnFecha(c, k, kProyeccion, claves))
            << "weight " << k;
    GestacionesLote propias(c, claves), conFichas(c, claves, nullptr, &fichas);
    const ProduccionesLeche leche(c, claves), lecheConFichas(c, claves, nullptr, &fichas);
    const auto pedigris = Pedigris(c, ids), pedigrisConFichas = Pedigris(c, ids, &fichas);
    int diferencias = 0;
    for (const qint64 id64 : ids) {
        const qint32 id = qint32(id64);
        const bool gestacion = propias.DiasGestacion(id, kProyeccion) == conFichas.DiasGestacion(id, kProyeccion) &&
                               propias.Concepcion(id, kProyeccion) == conFichas.Concepcion(id, kProyeccion) &&
                               propias.DiasAbiertos(id, kProyeccion) == conFichas.DiasAbiertos(id, kProyeccion) &&
                               propias.DiasALaConcepcion(id, kProyeccion) == conFichas.DiasALaConcepcion(id, kProyeccion);
        const Figuras f = leche.Produccion(id, kProyeccion), g = lecheConFichas.Produccion(id, kProyeccion);
        const bool figuras = f.total == g.total && f.promedio == g.promedio && f.total305 == g.total305 && f.dias == g.dias;
        bool pedigri = pedigris.contains(id) == pedigrisConFichas.contains(id);
        const auto& p = pedigris.value(id);
        const auto& q = pedigrisConFichas.value(id);
        for (size_t k = 0; k < 12; ++k)
            pedigri = pedigri && p[k].nombre == q[k].nombre && p[k].orejera == q[k].orejera && p[k].registro == q[k].registro;
        EXPECT_TRUE(gestacion && figuras && pedigri) << "animal " << id << ": " << gestacion << figuras << pedigri;
        if (!(gestacion && figuras && pedigri) && ++diferencias > 5)
            return;
    }
}

class GemelosLote : public fincaprueba::FincaTest {};

TEST_F(GemelosLote, IgualesALosMetodosEnUnaFincaDePrueba)
{
    auto& f = *finca;
    auto nuevo = [&](const char* nombre, QVariant padre = {}, QVariant madre = {}) {
        f.ejecutar("INSERT INTO Animales (Nombre, Sexo, IDPadre, IDMadre, NumAsoc) VALUES (?, -1, ?, ?, ?)",
                   {nombre, padre, madre, QString(nombre) + "-R"});
        return f.conexion()->lastInsertRowId();
    };
    const qint64 bisa = nuevo("BISA");
    const qint64 abuela = nuevo("ABUELA", QVariant(), bisa);
    const qint64 abuelo = nuevo("ABUELO");
    const qint64 madre = nuevo("MADRE", abuelo, abuela);
    const qint64 toro = nuevo("TORO", 999999);  // a sire the farm does not hold
    const qint64 cria = nuevo("CRIA", toro, madre);
    f.ejecutar("INSERT INTO Identificacion (IDAnimal, Orejera, CertificadoADN) VALUES (?, ' 7', 'ADN'), (?, '  ', NULL)",
               {abuelo, cria});
    // A second row of one animal: its first row counts.
    f.ejecutar("INSERT INTO Identificacion (IDAnimal, Orejera, Transponder) VALUES (?, '8', '982')", {abuelo});
    f.ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, DuracionOrdeno, CantidadComida) VALUES "
               "(?, '2024-06-30', 4, 8, 2), (?, '2024-07-01', 9, 9, 9), (?, '2024-05-01', 1.5, NULL, 3)",
               {madre, madre, abuela});
    f.ejecutar("INSERT INTO Abortos (IDAnimal, Fecha) VALUES (?, '2024-06-30'), (?, '2024-07-01')", {madre, madre});
    // Two lactations, the first dried off, the second open; a calving
    // without a number opens none.
    f.ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2023-01-10', 1), (?, '2024-01-10', 2), "
               "(?, '2024-03-01', 0)", {madre, madre, madre});
    f.ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2023-09-01')", {madre});
    // Checks: pregnant since the last calving, empty before it; two on one day.
    f.ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, '2023-06-01', 0), "
               "(?, '2024-03-10', 0), (?, '2024-03-10', 45), (?, '2024-05-01', 30)",
               {madre, madre, madre, abuela});
    f.ejecutar("UPDATE Animales SET Nacimiento = '2021-05-01' WHERE IDAnimal IN (?, ?)", {abuela, cria});
    f.ejecutar("INSERT INTO ListaHallazgos (IDHallazgo, Descripcion) VALUES (901, 'Cuerpo lúteo'), (902, 'Normal')");
    f.ejecutar("UPDATE Palpaciones SET IDHallazgoOvarico = 901, IDHallazgoUtero = 902, FechaPartoEsperado = '2024-07-28' "
               "WHERE DiasGestacion = 45");
    f.ejecutar("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, '2023-12-01', 2.5), "
               "(?, '2024-02-01', 3.25), (?, '2024-07-01', 4)", {madre, madre, madre});
    f.ejecutar("INSERT INTO Potreros (IDPotrero, Nombre) VALUES (901, 'Loma')");
    // Weighings at birth, weaning, near the adjusted ages and at mating.
    f.ejecutar("UPDATE Animales SET Nacimiento = '2022-01-01', FechaDestete = '2022-04-01', IDMadre = ? "
               "WHERE IDAnimal = ?", {madre, cria});
    for (const auto& [d, p] : {std::pair{"2022-01-01", 3.0}, {"2022-04-01", 20.0}, {"2022-05-05", 24.0},
                               {"2022-08-25", 36.0}, {"2023-04-20", 52.0}, {"2024-01-05", 60.0}})
        f.ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {cria, d, p});
    f.ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2023-12-28', 58)", {madre});
    f.ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, EsEstacional) VALUES "
               "(?, '2024-01-02', -1, -1), (?, '2024-02-02', -1, 0)", {madre, madre});
    f.ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES "
               "(901, ?, '2024-01-01', NULL), (901, ?, '2024-01-01', '2024-06-30')", {madre, abuela});
    for (const char* d : {"2023-01-11", "2023-03-01", "2023-08-20", "2023-09-05", "2024-01-12", "2024-02-10"})
        f.ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, 6)", {madre, d});
    mismosValores(f);
    // Every weight look-up has a value to compare on this farm.
    const QString claves = db::fillKeyTable(*f.conexion(), "AnimalesPrueba", {cria, madre});
    for (int k = 0; k < 10; ++k)
        EXPECT_FALSE(PesosEnFecha(*f.conexion(), k, kProyeccion, claves).isEmpty()) << k;
    EXPECT_FALSE(SecadosProyectados(*f.conexion(), kProyeccion, claves).isEmpty());
    EXPECT_FALSE(GananciasAcumuladas(*f.conexion(), claves).isEmpty());
    // Without the first-weighing setting no animal has a figure ("-").
    f.ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasPrimerPeso'");
    EXPECT_TRUE(GananciasAcumuladas(*f.conexion(), claves).isEmpty());
    // Without a birth weighing and without the sex's default birth weight
    // there is no adjusted weight, in the batch as in the record.
    f.ejecutar("DELETE FROM Pesajes WHERE IDAnimal = ? AND Fecha = '2022-01-01'", {cria});
    f.ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = 'PesoNacimientoHembras'");
    for (int k = 6; k < 10; ++k)
        EXPECT_TRUE(PesosEnFecha(*f.conexion(), k, kProyeccion, claves).isEmpty()) << k;
    EXPECT_EQ(CPesaje(*f.conexion()).ObtenerPesoAjustadoADias(qint32(cria), kProyeccion, 120), 0.0);
}

// Recordings of one stored moment come as the farm answers a read by date:
// through its index by animal, date and litres. So the lactation walks them
// by their litres and the latest recording is the last of them, whatever
// order they were keyed in.
TEST_F(GemelosLote, LosControlesDeUnMomentoComoLosDaLaFinca)
{
    auto& f = *finca;
    db::Connection& c = *f.conexion();
    basFunciones::GuardarFechasListados(kProyeccion, QDate(2024, 1, 1), kProyeccion);
    f.ejecutar("INSERT INTO Animales (Nombre, Sexo) VALUES ('EMPATADA', -1)");
    const qint64 vaca = c.lastInsertRowId();
    f.ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-01-10', 1)", {vaca});
    // Keyed against the litres' order on both shared moments.
    for (const auto& [d, l, m, k] : {std::tuple{"2024-01-20", 5.0, 1, 1}, {"2024-03-01", 20.0, 2, 2},
                                     {"2024-03-01", 10.0, 3, 3}, {"2024-06-01 07:00", 8.0, 4, 5},
                                     {"2024-06-01 07:00", 12.0, 6, 7}})
        f.ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, DuracionOrdeno, CantidadComida) "
                   "VALUES (?, ?, ?, ?, ?)",
                   {vaca, d, l, m, k});
    QList<double> leidos;
    db::Statement st = c.prepare("SELECT Litros FROM ControlLechero WHERE IDAnimal = ? AND Fecha >= ? AND Fecha < ? "
                                 "ORDER BY Fecha");
    st.bind(1, vaca);
    st.bind(2, QString("2024-01-10"));
    st.bind(3, QString("2024-07-02"));
    while (st.next())
        leidos << st.real(0);
    ASSERT_EQ(leidos, (QList<double>{5, 10, 20, 8, 12}));

    const QString claves = db::fillKeyTable(c, "AnimalesEmpate", {vaca});
    const qint32 id = qint32(vaca);
    CControlLechero leche(c);
    const CControlLechero::Produccion m = leche.ProduccionLechera(id, kProyeccion);
    ASSERT_EQ(m.Litros.toStdString(), "1603");  // 10 then 20 on March 1st; keyed, 20 then 10 gave 1353
    const Figuras lote = ProduccionesLeche(c, claves).Produccion(id, kProyeccion);
    EXPECT_EQ(lote.total.toStdString(), m.Litros.toStdString());
    EXPECT_EQ(lote.total305.toStdString(), m.Litros305.toStdString());
    EXPECT_EQ(lote.promedio.toStdString(), m.LitrosDia.toStdString());

    const UltimoControl u = UltimosControles(c, kProyeccion, claves).value(id);
    EXPECT_EQ(u.litros, 12.0);
    EXPECT_EQ(u.duracion, 6.0);
    EXPECT_EQ(u.comida, 7.0);
    EXPECT_EQ(u.litros, leche.ObtenerLitrosUltimoControlLechero(id));
    EXPECT_EQ(u.duracion, leche.ObtenerDuracionOrdenoUltimoControlLechero(id));
    EXPECT_EQ(u.comida, leche.ObtenerCantidadComidaUltimoControlLechero(id));
    EXPECT_EQ(UltimosControles(c, kProyeccion, claves, nullptr, false).value(id).litros, 12.0);
}

// The paddock on the day among stays that tie on their entry or end around
// it, each animal's stays entered in the order given: the batch read and
// the record's own look-up both name the same paddock.
TEST_F(GemelosLote, ElPotreroEntreEstanciasDeUnaMismaEntrada)
{
    auto& f = *finca;
    f.ejecutar("INSERT INTO Potreros (IDPotrero, Nombre) VALUES (901, 'Loma'), (902, 'Norte'), (903, 'Vega')");
    struct Estancia {
        int potrero;
        const char* entrada;
        const char* salida;
    };
    struct Caso {
        const char* nombre;
        std::vector<Estancia> estancias;
        const char* potrero;
    };
    const Caso casos[] = {
        // Two open stays of one entry: the later entered, in the lower-numbered paddock.
        {"DOS ABIERTAS", {{902, "2024-01-01", nullptr}, {901, "2024-01-01", nullptr}}, "Loma"},
        // Of one entry, the later entered though the other ends later.
        {"UNA CIERRA", {{903, "2024-02-01", "2024-07-05"}, {901, "2024-02-01", nullptr}}, "Loma"},
        // A time of day makes the later entry.
        {"CON HORA", {{902, "2024-03-01 08:00", nullptr}, {901, "2024-03-01", nullptr}}, "Norte"},
        // Leaving on the day, or entering after it, does not count.
        {"SALE EL DIA", {{901, "2024-01-01", nullptr}, {903, "2024-05-01", "2024-06-30"}, {902, "2024-07-01", nullptr}},
         "Loma"},
        {"SIN ESTANCIA", {{902, "2024-07-02", nullptr}}, "Todos los potreros"},
        {"POTRERO BORRADO", {{901, "2024-01-01", nullptr}, {904, "2024-01-01", nullptr}}, ""},
        {"POTRERO NULO", {{901, "2024-01-01", "2024-06-30"}, {0, "2024-04-01", nullptr}}, "Todos los potreros"},
    };
    QList<qint64> ids;
    for (const Caso& caso : casos) {
        f.ejecutar("INSERT INTO Animales (Nombre, Sexo) VALUES (?, -1)", {caso.nombre});
        ids << f.conexion()->lastInsertRowId();
        for (const Estancia& e : caso.estancias)
            f.ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)",
                       {e.potrero == 0 ? QVariant() : QVariant(e.potrero), ids.back(), e.entrada,
                        e.salida ? QVariant(e.salida) : QVariant()});
    }
    basFunciones::GuardarFechasListados(kProyeccion, QDate(2024, 1, 1), kProyeccion);
    db::Connection& c = *f.conexion();
    const QHash<qint32, QString> potreros = PotrerosEnFecha(c, kProyeccion, db::fillKeyTable(c, "AnimalesPotrero", ids));
    CPastoreo pastoreo;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qint32 id = qint32(ids.at(i));
        EXPECT_EQ(potreros.value(id, "<ninguno>").toStdString(), casos[i].potrero) << casos[i].nombre;
        EXPECT_EQ(pastoreo.LocalizacionFechaProyeccion(id).toStdString(), casos[i].potrero) << casos[i].nombre;
    }
}

// The body condition at the date among scores that tie on their day, carry a
// time of day or no value, around calvings stored in odd forms: the batch
// read names the score the record's own look-up names (the dates the
// record reads through another type left to the batch read alone).
TEST_F(GemelosLote, LaCondicionCorporalEntreEmpatesYFechasRaras)
{
    auto& f = *finca;
    struct Puntaje {
        QVariant fecha, condicion;
    };
    struct Caso {
        const char* nombre;
        std::vector<Puntaje> puntajes;
        std::vector<QVariant> partos;
        double condicion;
        bool comoElRegistro;
    };
    const QVariant nulo;
    const Caso casos[] = {
        // Of one day, the later entered.
        {"EMPATE", {{"2024-03-01", 2.5}, {"2024-03-01", 3.5}, {"2024-02-01", 1}}, {}, 3.5, true},
        // A time of day makes the later score; the day after the date does not count.
        {"CON HORA", {{"2024-06-30 18:00:00", 4}, {"2024-06-30", 2}, {"2024-07-01", 5}}, {}, 4, true},
        // A score before her latest calving is none; one on its day counts, a time of day aside.
        {"ANTES DEL PARTO", {{"2024-01-01", 3}}, {"2023-01-01", "2024-02-01"}, 0, true},
        {"EL DIA DEL PARTO", {{"2024-02-01", 3}, {"2023-05-01", 2}}, {"2024-02-01 10:00:00"}, 3, true},
        // A calving after the date, or undated, leaves the score.
        {"PARTO DESPUES", {{"2024-03-01", 3}}, {"2024-08-01", nulo}, 3, true},
        // The latest score without a value: none, not the one before it.
        {"ULTIMA NULA", {{"2024-04-01", 3}, {"2024-05-01", nulo}}, {}, 0, true},
        // A calving stored as a number: its text compared with the score's as texts.
        {"PARTO NUMERO", {{"2023-12-01", 2}}, {20240105}, 0, false},
        {"PARTO NUMERO ANTES", {{"2024-03-01", 2}}, {20231231}, 2, false},
        {"SIN PUNTAJE", {}, {"2024-01-01"}, 0, true},
    };
    QList<qint64> ids;
    for (const Caso& caso : casos) {
        f.ejecutar("INSERT INTO Animales (Nombre, Sexo) VALUES (?, -1)", {caso.nombre});
        ids << f.conexion()->lastInsertRowId();
        for (const Puntaje& p : caso.puntajes)
            f.ejecutar("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, ?, ?)",
                       {ids.back(), p.fecha, p.condicion});
        int numero = 0;
        for (const QVariant& d : caso.partos)
            f.ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, ?, ?)", {ids.back(), d, ++numero});
    }
    db::Connection& c = *f.conexion();
    const QString claves = db::fillKeyTable(c, "AnimalesCondicion", ids);
    const QHash<qint32, double> condiciones = CondicionesEnFecha(c, kProyeccion, claves);
    basListados::EventosListados e(c, [&] { return claves; });
    const QHash<qint32, double> compartidas = CondicionesEnFecha(c, kProyeccion, claves, &e.Partos());
    CCondicionCorporal condicion(c);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qint32 id = qint32(ids.at(i));
        EXPECT_EQ(condiciones.value(id), casos[i].condicion) << casos[i].nombre;
        EXPECT_EQ(compartidas.value(id, -1), condiciones.value(id, -1)) << casos[i].nombre;
        if (casos[i].comoElRegistro) {
            EXPECT_EQ(condicion.ObtenerCondicionCorporalPorFecha(id, kProyeccion), casos[i].condicion) << casos[i].nombre;
        }
    }
}

// The shared read's date rules against the engine itself: "Fecha < ?" of
// every stored form against a bound day, and the order of every two texts
// (non-ASCII ones, above and below the surrogates, included).
TEST_F(GemelosLote, LasReglasDeFechasDeLaLecturaCompartidaComoElMotor)
{
    auto& f = *finca;
    f.ejecutar("INSERT INTO Animales (Nombre, Sexo) VALUES ('FECHAS', -1)");
    const qint64 id = f.conexion()->lastInsertRowId();
    for (const QVariant& v : std::initializer_list<QVariant>{
             "2024-06-29", "2024-06-30", "2024-06-30 00:00", "2024-06-29 23:59:59", "2024/06/01", " 2024-07-01", "",
             "20240629", "ñandú", "\u00e9t\u00e9", QString::fromUtf8("\xf0\x9f\x90\x91"), QString(QChar(0xE000)),
             QString(QChar(0xFFFD)), "2024-06-3", 45000, 45000.5, -1, QVariant()})
        f.ejecutar("INSERT INTO Partos (IDAnimal, Fecha) VALUES (?, ?)", {id, v});
    f.ejecutar("INSERT INTO Partos (IDAnimal, Fecha) VALUES (?, X'00'), (?, X'32303234')", {id, id});
    db::Connection& c = *f.conexion();
    basListados::EventosListados e(c, [&] { return db::fillKeyTable(c, "AnimalesFechas", {id}); });
    const std::vector<basListados::PartoListado>& partos = e.Partos();
    ASSERT_EQ(partos.size(), 20u);
    for (const QString& limite : {QString("2024-06-30"), QString("2024-07-01"), QString("0001-01-01")}) {
        for (const basListados::PartoListado& x : partos) {
            const bool motor = f.escalar("SELECT IFNULL(Fecha < ?, 0) FROM Partos WHERE rowid = ?", {limite, x.fila}).toInt() != 0;
            EXPECT_EQ(basListados::AntesDelDia(x.fecha, limite), motor) << x.fecha.texto.toStdString() << " < " << limite.toStdString();
        }
    }
    for (const basListados::PartoListado& x : partos)
        for (const basListados::PartoListado& y : partos) {
            if (x.fecha.tipo != SQLITE_TEXT || y.fecha.tipo != SQLITE_TEXT)
                continue;
            const int motor = f.escalar("SELECT (a.Fecha > b.Fecha) - (a.Fecha < b.Fecha) FROM Partos a, Partos b "
                                        "WHERE a.rowid = ? AND b.rowid = ?",
                                        {x.fila, y.fila})
                                  .toInt();
            const int regla = basListados::OrdenBinario(x.fecha.texto, y.fecha.texto);
            EXPECT_EQ((regla > 0) - (regla < 0), motor) << x.fecha.texto.toStdString() << " / " << y.fecha.texto.toStdString();
        }
}

// The findings of the latest check, the body condition since the latest
// calving and the category's calved, each from the shared read of the
// checks and calvings, against each one's own statement, over checks and
// calvings stored in odd forms: ties, times of day, numbers beside texts,
// slashes, blanks, words, blobs, finding keys that name nothing. With the
// tables out of reach, the shared forms read neither again; a date stored
// as a fraction leaves each to its statement.
TEST_F(GemelosLote, HallazgosCondicionYParidasDesdeLasLecturasCompartidas)
{
    auto& f = *finca;
    f.ejecutar("INSERT INTO ListaHallazgos (IDHallazgo, Descripcion) VALUES (901, 'Cuerpo lúteo'), (902, 'Normal'), "
               "(903, 'Quiste'), (904, NULL), (905, 7)");
    struct Chequeo {
        QVariant fecha, ovarico, utero;
    };
    struct Parto {
        QVariant fecha, numero;
    };
    struct Caso {
        const char* nombre;
        std::vector<Chequeo> chequeos;
        std::vector<Parto> partos;
        std::vector<QVariant> puntajes;  // dates of scores 1, 2, 3...
    };
    const QVariant nulo;
    const Caso casos[] = {
        {"ULTIMO", {{"2024-03-01", 901, 902}, {"2024-05-01", 903, nulo}}, {{"2024-01-01", 1}}, {"2024-02-01", "2024-05-01"}},
        {"EMPATE", {{"2024-05-01", 901, nulo}, {"2024-05-01", 902, 903}}, {{"2024-05-01", 1}, {"2024-05-01", 2}}, {"2024-05-01"}},
        {"CON HORA", {{"2024-05-01 10:00", 902, nulo}, {"2024-05-01", 901, nulo}}, {{"2024-05-01 10:00", 1}}, {"2024-05-01"}},
        {"EL DIA", {{"2024-06-30", 901, nulo}, {"2024-06-29 23:00", 902, nulo}}, {{"2024-06-30 08:00", 1}}, {"2024-06-30"}},
        {"NUMERO Y TEXTO", {{45000, 901, nulo}, {"2020-01-01", 902, nulo}}, {{45000, 1}, {"2020-01-01", 2}}, {"2019-12-31", 45001}},
        {"SOLO NUMEROS", {{45100, 901, nulo}, {45000, 902, nulo}, {45100, 903, nulo}}, {{20240101, 1}, {20231231, 2}}, {"2024-01-01"}},
        {"BARRAS", {{"2024/05/01", 901, nulo}, {"2024-06-01", 902, nulo}}, {{"2024/05/01", 1}}, {"2024-06-01"}},
        {"BLANCO", {{" 2024-05-01", 901, nulo}, {"2023-01-01", 902, nulo}}, {{" 2024-05-01", 1}}, {" 2024-06-01", "2023-02-01"}},
        {"PALABRAS", {{"ñ", 901, nulo}, {"", 902, nulo}}, {{"", 1}, {"ayer", 2}}, {"2024-01-01"}},
        {"CLAVES RARAS", {{"2024-05-01", 901, 902}, {"2024-05-03", "x", 901.5}}, {}, {"2024-05-01"}},
        {"NUMEROS DE PARTO", {}, {{"2024-01-01", "x"}, {"2024-02-01", 0}, {"2024-03-01", -1}, {"2024-04-01", nulo}},
         {"2024-02-15"}},
        {"PARTO DESPUES", {{nulo, 901, nulo}}, {{"2024-08-01", 1}, {nulo, 2}}, {"2024-03-01"}},
        {"SIN EVENTOS", {}, {}, {}},
        {"CLAVES SIN NOMBRE", {{"2024-05-02", 999, 904}, {"2024-05-01", 901, nulo}}, {}, {}},
        {"NOMBRE NUMERO", {{"2024-05-02", 905, nulo}}, {}, {}},
    };
    QList<qint64> ids;
    for (const Caso& caso : casos) {
        f.ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento) VALUES (?, -1, '2018-01-01')", {caso.nombre});
        ids << f.conexion()->lastInsertRowId();
        for (const Chequeo& x : caso.chequeos)
            f.ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, IDHallazgoOvarico, IDHallazgoUtero) VALUES (?, ?, ?, ?)",
                       {ids.back(), x.fecha, x.ovarico, x.utero});
        for (const Parto& x : caso.partos)
            f.ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, ?, ?)", {ids.back(), x.fecha, x.numero});
        double condicion = 0;
        for (const QVariant& d : caso.puntajes)
            f.ejecutar("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, ?, ?)",
                       {ids.back(), d, ++condicion});
    }
    // A blob date and a blob calving number.
    f.ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, IDHallazgoOvarico) VALUES (?, X'00', 901)", {ids.at(0)});
    f.ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, X'00', 3), (?, '2024-06-01', X'01')",
               {ids.at(1), ids.at(10)});
    db::Connection& c = *f.conexion();
    const QString claves = db::fillKeyTable(c, "AnimalesCompartidos", ids);
    const QDate final(2024, 6, 30);

    auto comparar = [&](bool fuera) {
        const QHash<qint32, QString> hallazgos = HallazgosAntesDe(c, kProyeccion, claves);
        const QHash<qint32, double> condiciones = CondicionesEnFecha(c, kProyeccion, claves);
        const auto categorias = basListados::CategoriasEnOrden(c, kProyeccion, final, claves);
        basListados::EventosListados e(c, [&] { return claves; });
        e.ConHallazgos();
        e.Palpaciones();
        e.Partos();
        if (fuera) {
            f.ejecutar("ALTER TABLE Palpaciones RENAME TO PalpacionesFuera");
            f.ejecutar("ALTER TABLE Partos RENAME TO PartosFuera");
        }
        const QHash<qint32, QString> hallazgosLeidos = HallazgosAntesDe(c, kProyeccion, claves, &e.Palpaciones());
        const QHash<qint32, double> condicionesLeidas = CondicionesEnFecha(c, kProyeccion, claves, &e.Partos());
        const auto categoriasLeidas = basListados::CategoriasEnOrden(c, kProyeccion, final, claves, &e);
        if (fuera) {
            f.ejecutar("ALTER TABLE PalpacionesFuera RENAME TO Palpaciones");
            f.ejecutar("ALTER TABLE PartosFuera RENAME TO Partos");
        }
        EXPECT_EQ(categoriasLeidas, categorias);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const qint32 id = qint32(ids.at(i));
            EXPECT_EQ(hallazgosLeidos.value(id, "<ninguno>").toStdString(), hallazgos.value(id, "<ninguno>").toStdString())
                << casos[i].nombre;
            EXPECT_EQ(condicionesLeidas.value(id, -1), condiciones.value(id, -1)) << casos[i].nombre;
        }
        return std::tuple{hallazgos, condiciones, categorias};
    };
    const auto [hallazgos, condiciones, categorias] = comparar(true);
    // The fixture reaches each rule's odd turns.
    EXPECT_EQ(hallazgos.value(qint32(ids.at(1))).toStdString(), "Normal, Quiste");
    EXPECT_EQ(hallazgos.value(qint32(ids.at(6))).toStdString(), "Normal");
    EXPECT_EQ(hallazgos.value(qint32(ids.at(9))).toStdString(), "");
    EXPECT_EQ(hallazgos.value(qint32(ids.at(13))).toStdString(), "");
    EXPECT_EQ(hallazgos.value(qint32(ids.at(14))).toStdString(), "7");
    EXPECT_FALSE(hallazgos.contains(qint32(ids.at(11))));
    // A text sorts after every number: the text calving is her latest, the
    // text score the latest, and it comes before that calving.
    EXPECT_FALSE(condiciones.contains(qint32(ids.at(4))));
    // A leading blank sorts first: the score without it is later than both.
    EXPECT_EQ(condiciones.value(qint32(ids.at(7)), -1), 2);
    const QSet<QString> nombres = [&] {
        QSet<QString> r;
        for (const auto& [id, nombre] : categorias)
            r.insert(nombre);
        return r;
    }();
    EXPECT_EQ(nombres.size(), 2) << "vacas y novillas";

    // A date or a number stored as a fraction: the statements judge.
    f.ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, IDHallazgoOvarico) VALUES (?, 45200.5, 902)", {ids.at(5)});
    f.ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, 45200.5, 0.5)", {ids.at(5)});
    comparar(false);
}

// The categories from the shared read of the listed animals' own rows give
// what their own statement gives, over sexes, births, exits and breeder
// flags stored in odd forms (numbers past a 32-bit whole number, fractions,
// texts, blobs, times of day), and a key the farm does not hold.
TEST_F(GemelosLote, LasCategoriasDesdeLasFilasCompartidasComoSuSentencia)
{
    auto& f = *finca;
    struct Caso {
        QVariant sexo, nacimiento, salida, rep;
    };
    const QVariant nulo;
    const QByteArray blob("2019-01-01");
    const Caso casos[] = {
        {-1, "2019-01-01", nulo, 0},          {0, "2019-01-01", nulo, 1},
        {0, "2019-01-01", nulo, 0},           {0, "2019-01-01", nulo, "1"},
        {0, "2019-01-01", nulo, 4294967296LL}, {0, "2019-01-01", nulo, 0.5},
        {nulo, "2019-01-01", nulo, 1},        {4294967296LL, "2019-01-01", nulo, 0},
        {"x", "2019-01-01", nulo, 1},         {2.5, "2019-01-01", nulo, 0},
        {-1, "2019-01-01 10:00", nulo, 0},    {-1, 43000, nulo, 0},
        {-1, blob, nulo, 0},                  {-1, "2019/01/01", nulo, 0},
        {0, "2023-01-01", "2023-06-01", 1},   {0, "2023-01-01", 45000, 1},
        {0, "2023-01-01", blob, 1},           {0, "2023-01-01", "2023-06-01 08:00", 0},
        {-1, "2024-05-01", nulo, 0},          {-1, nulo, nulo, 0},
    };
    QList<qint64> ids;
    for (const Caso& x : casos) {
        f.ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaDeSalida, Rep) VALUES ('A', ?, ?, ?, ?)",
                   {x.sexo, x.nacimiento, x.salida, x.rep});
        ids << f.conexion()->lastInsertRowId();
    }
    f.ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2022-01-01', 1)", {ids.at(0)});
    ids << 999999;  // not held
    db::Connection& c = *f.conexion();
    const QString claves = db::fillKeyTable(c, "AnimalesCategorias", ids);
    const QDate final(2024, 6, 30);
    basListados::EventosListados propia(c, [&] { return claves; }), compartida(c, [&] { return claves; });
    compartida.Animales();
    const auto porSentencia = basListados::CategoriasEnOrden(c, kProyeccion, final, claves, &propia);
    ASSERT_FALSE(propia.AnimalesLeidos());
    const auto porFilas = basListados::CategoriasEnOrden(c, kProyeccion, final, claves, &compartida);
    EXPECT_EQ(porFilas, porSentencia);
    // The fixture reaches each kind: no data, female and male categories.
    QSet<QString> nombres;
    for (const auto& [id, nombre] : porSentencia)
        nombres.insert(nombre);
    EXPECT_GE(nombres.size(), 5);
    EXPECT_TRUE(nombres.contains(QStringLiteral("  -")));
}

// Breed compositions stored in awkward forms: the batch read, with or
// without the listed animals' rows, and the record's own look-up write the
// same text, the animal's first composition row counting.
TEST_F(GemelosLote, LaRazaDeComposicionesRaras)
{
    auto& f = *finca;
    f.ejecutar("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (901, 'Lacaune', 'LAC'), (902, 'Churra', 'CHU'), "
               "(903, 'Sin corto', NULL)");
    struct Caso {
        const char* nombre;
        const char* composiciones;  // the RazaAnimales rows' values after (rowid, IDAnimal), or "" for none
        const char* raza;           // expected; "-" for none
    };
    const Caso casos[] = {
        {"MITADES", "(900, ?, 901, 902, NULL, NULL, 1, 2, 1, 2, NULL, NULL, NULL, NULL)", "50% LAC 50% CHU"},
        {"IGUAL A MITADES", "(901, ?, 901, 902, NULL, NULL, 1, 2, 1, 2, NULL, NULL, NULL, NULL)", "50% LAC 50% CHU"},
        // The same figures, other names: a text of its own.
        {"OTROS NOMBRES", "(902, ?, 902, 901, NULL, NULL, 1, 2, 1, 2, NULL, NULL, NULL, NULL)", "50% CHU 50% LAC"},
        // Two rows: the lower rowid counts though entered second.
        {"DOS FILAS",
         "(950, ?, 901, NULL, NULL, NULL, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL), "
         "(940, ?, 902, NULL, NULL, NULL, 3, 4, NULL, NULL, NULL, NULL, NULL, NULL)",
         "75% CHU"},
        // An empty first slot still leaves its separator.
        {"PRIMERA VACIA", "(903, ?, 901, 902, NULL, NULL, 0, 1, 1, 1, NULL, NULL, NULL, NULL)", " 100% CHU"},
        // A key as text reads as its number; one that is no whole number,
        // one the farm lacks and a breed without a short name leave it unnamed.
        {"CLAVES RARAS", "(904, ?, '901', 'x', 902.5, 999, 1, 4, 1, 4, 1, 4, 1, 4)", "25% LAC 25%  25%  25% "},
        {"SIN CORTO", "(905, ?, 903, NULL, NULL, NULL, '1', '3', NULL, NULL, NULL, NULL, NULL, NULL)", "33% "},
        // A null denominator, a negative share and a zero denominator count for nothing.
        {"NADA VALE", "(906, ?, 901, 902, 901, NULL, 1, NULL, -1, 2, 1, 0, NULL, NULL)", "-"},
        {"HALF TO EVEN", "(907, ?, 901, 902, NULL, NULL, 1, 8, 7, 8, NULL, NULL, NULL, NULL)", "12% LAC 88% CHU"},
        {"SIN COMPOSICION", "", "-"},
    };
    QList<qint64> ids;
    for (const Caso& caso : casos) {
        f.ejecutar("INSERT INTO Animales (Nombre, Sexo) VALUES (?, -1)", {caso.nombre});
        ids << f.conexion()->lastInsertRowId();
        const QString filas = caso.composiciones;
        if (filas.isEmpty())
            continue;
        f.ejecutar("INSERT INTO RazaAnimales (rowid, IDAnimal, IDRaza1, IDRaza2, IDRaza3, IDRaza4, Num1, Den1, Num2, Den2, "
                   "Num3, Den3, Num4, Den4) VALUES " + filas,
                   QVariantList(filas.count('?'), ids.back()));
    }
    // A composition whose animal the farm does not hold, listed too.
    f.ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (999999, 901, 1, 1)");
    db::Connection& c = *f.conexion();
    const QString claves = db::fillKeyTable(c, "AnimalesRaza", QList<qint64>(ids) << 999999);
    const FichasListadas fichas = LeerFichas(c, claves);
    const QHash<qint32, QString> propias = RazasPorAnimal(c, claves);
    const QHash<qint32, QString> conFichas = RazasPorAnimal(c, claves, &fichas);
    QStringList numeros;
    for (const qint64 id : ids)
        numeros << QString::number(id);
    const QHash<qint32, QString> deUnConjunto = RazasPorAnimal(c, "(" + numeros.join(", ") + ", 999999)");
    CAnimalRaza raza(c);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qint32 id = qint32(ids.at(i));
        for (const auto* r : {&propias, &conFichas, &deUnConjunto}) {
            const QString t = r->value(id);
            EXPECT_EQ((t.isEmpty() ? QString("-") : t).toStdString(), casos[i].raza) << casos[i].nombre;
        }
        EXPECT_EQ(raza.RazaAnimal(id).toStdString(), casos[i].raza) << casos[i].nombre;
    }
    for (const auto* r : {&propias, &conFichas, &deUnConjunto})
        EXPECT_FALSE(r->contains(999999));
}

// A row holding only the cells the shared calculators write, and a weight
// for the relative value.
struct FilaPrueba : basListados::FilaCalculo {
    qint32 id = 0;
    QHash<QString, QString> celdas{{QStringLiteral("PesoAjustado"), QStringLiteral("250")}};
    std::optional<qint32> animal() const override { return id; }
    std::optional<QString> celda(const QString& nombre) const override
    {
        const auto it = celdas.constFind(nombre);
        return it == celdas.cend() ? std::nullopt : std::optional(*it);
    }
    bool escribir(const QString& nombre, const QString& valor) override
    {
        celdas.insert(nombre, valor);
        return true;
    }
};

// Every shared calculator's column of the animals (only column `sola` when
// given), then the cells each row was given, as "animal column value"
// lines; the reads limited to the key table `claves` when one is given.
QStringList columnasComunes(db::Connection& c, const QList<qint64>& ids, const QString& claves, int sola = 0)
{
    basListados::VaciarContadorOcurrencias();
    basListados::ColumnasCalculadas comunes(c, {kProyeccion, QDate(2024, 1, 1), kProyeccion}, {true, true});
    if (!claves.isEmpty())
        comunes.LimitarAnimales([claves] { return claves; });
    const int ultima = basListados::NumeroColumnaCalculada(QStringLiteral("TipoParto"));
    QStringList r;
    for (const qint64 id : ids) {
        FilaPrueba fila;
        fila.id = qint32(id);
        for (int n = sola ? sola : 1; n <= (sola ? sola : ultima); ++n)
            r << QStringLiteral("%1 %2 %3").arg(id).arg(n).arg(comunes.calcular(n, fila).value_or(QStringLiteral("<nada>")));
        for (auto it = fila.celdas.cbegin(); it != fila.celdas.cend(); ++it)
            r << QStringLiteral("%1 %2 %3").arg(id).arg(it.key(), *it);
    }
    return r;
}

// The shared calculators limited to half the animals (every other one, so
// dams, offspring and sires fall outside it) give what the whole-flock
// reads give.
void mismasColumnasLimitadas(fincaprueba::FincaAbierta& finca)
{
    db::Connection& c = *finca.conexion();
    QList<qint64> mitad;
    const QList<qint64> ids = todosLosAnimales(c);
    for (qsizetype i = 0; i < ids.size(); i += 2)
        mitad << ids.at(i);
    const QString claves = db::fillKeyTable(c, "AnimalesMitad", mitad);
    const QStringList todas = columnasComunes(c, mitad, {}), limitadas = columnasComunes(c, mitad, claves);
    ASSERT_EQ(todas.size(), limitadas.size());
    for (qsizetype i = 0; i < todas.size(); ++i)
        ASSERT_EQ(todas.at(i).toStdString(), limitadas.at(i).toStdString());
}

// The reproduction families and the listed animals' rows given the shared
// calculators' one read give what their own reads give, every animal (and
// one the farm lacks) at three dates; the shared calculators limited to the
// listed animals (which then read through the shared rows) give what their
// whole-flock reads give.
void mismosConEventosCompartidos(fincaprueba::FincaAbierta& finca, bool porColumna)
{
    basFunciones::GuardarFechasListados(kProyeccion, QDate(2024, 1, 1), kProyeccion);
    db::Connection& c = *finca.conexion();
    const QList<qint64> ids = todosLosAnimales(c);
    ASSERT_FALSE(ids.isEmpty());
    const QString claves = db::fillKeyTable(c, "AnimalesEventos", ids + QList<qint64>{ids.last() + 1000});
    basListados::EventosListados compartidos(c, [claves] { return claves; });
    const FichasListadas propiasFichas = LeerFichas(c, claves), fichas = LeerFichas(c, claves, &compartidos);
    ASSERT_EQ(propiasFichas.size(), fichas.size());
    for (size_t i = 0; i < fichas.size(); ++i) {
        const auto& [id, a] = propiasFichas[i];
        const auto& [otro, b] = fichas[i];
        EXPECT_TRUE(id == otro && a.existe == b.existe && a.conNacimiento == b.conNacimiento &&
                    a.nacimiento == b.nacimiento && a.sexoNulo == b.sexoNulo && a.sexo == b.sexo && a.padre == b.padre &&
                    a.madre == b.madre)
            << "animal " << id;
    }
    const auto eventos = LeerEventosReproductivos(c, claves, &compartidos);
    GestacionesLote propias(c, claves),
        conCompartidos(c, claves, LeerEventosReproductivos(c, claves, &compartidos).get(), &fichas);
    int diferencias = 0;
    for (const QDate& fecha : {kProyeccion, QDate(2024, 3, 10), QDate(2023, 1, 1)}) {
        EXPECT_TRUE(SecadosProyectados(c, fecha, claves, eventos.get()) == SecadosProyectados(c, fecha, claves))
            << fecha.toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(EstadosReproductivosHembra(c, fecha, claves, eventos.get(), &fichas) ==
                    EstadosReproductivosHembra(c, fecha, claves))
            << fecha.toString(Qt::ISODate).toStdString();
        for (const qint64 id64 : ids) {
            const qint32 id = qint32(id64);
            const bool igual = propias.DiasGestacion(id, fecha) == conCompartidos.DiasGestacion(id, fecha) &&
                               propias.Concepcion(id, fecha) == conCompartidos.Concepcion(id, fecha) &&
                               propias.DiasAbiertos(id, fecha) == conCompartidos.DiasAbiertos(id, fecha) &&
                               propias.DiasALaConcepcion(id, fecha) == conCompartidos.DiasALaConcepcion(id, fecha);
            EXPECT_TRUE(igual) << "animal " << id << " at " << fecha.toString(Qt::ISODate).toStdString();
            if (!igual && ++diferencias > 5)
                return;
        }
    }
    const QStringList todas = columnasComunes(c, ids, {}), limitadas = columnasComunes(c, ids, claves);
    ASSERT_EQ(todas.size(), limitadas.size());
    for (qsizetype i = 0; i < todas.size(); ++i)
        ASSERT_EQ(todas.at(i).toStdString(), limitadas.at(i).toStdString());
    if (!porColumna)
        return;
    // One column a run: another column's whole-flock read cannot cover a
    // difference in the limited one.
    const int ultima = basListados::NumeroColumnaCalculada(QStringLiteral("TipoParto"));
    for (int n = 1; n <= ultima; ++n)
        ASSERT_EQ(columnasComunes(c, ids, {}, n).join(u'\n').toStdString(),
                  columnasComunes(c, ids, claves, n).join(u'\n').toStdString());
}

// The listed animals' weighings of a shared read, row by row, as their own
// read gives them.
void esperarPesadasIguales(const std::vector<basListados::PesadaLeida>& a,
                           const std::vector<basListados::PesadaLeida>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].animal, b[i].animal);
        EXPECT_EQ(a[i].fila, b[i].fila);
        EXPECT_EQ(a[i].fecha, b[i].fecha);
        EXPECT_EQ(a[i].dia, b[i].dia);
        EXPECT_EQ(a[i].pesoNulo, b[i].pesoNulo);
        EXPECT_EQ(a[i].peso, b[i].peso);
    }
}

// A limited run's mean adjusted weight of a listed dam's offspring takes
// her listed offspring and the others alike, and not an animal whose dam is
// stored as a fraction of her number; without that one, the whole-flock
// figure.
TEST_F(GemelosLote, LasCriasDeUnaListadaComoEnElRebano)
{
    auto& f = *finca;
    db::Connection& c = *f.conexion();
    f.ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = 'EdadAjustePeso'");
    f.ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAjustePeso', '205')");
    CParametrosVarios::LiberarInstancia();
    auto nuevo = [&](const char* nombre, const QVariant& madre, double primero, double segundo) {
        f.ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento, IDMadre) VALUES (?, -1, '2023-01-01', ?)",
                   {nombre, madre});
        const qint64 id = f.conexion()->lastInsertRowId();
        f.ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2023-01-01', ?), (?, '2023-09-01', ?)",
                   {id, primero, id, segundo});
        return id;
    };
    f.ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento) VALUES ('MADRE', -1, '2018-01-01')");
    const qint64 madre = f.conexion()->lastInsertRowId();
    const qint64 listada = nuevo("LISTADA", madre, 40, 240);
    nuevo("OTRA", madre, 30, 200);
    const qint64 rara = nuevo("MADRE FRACCION", double(madre) + 0.5, 10, 20);
    ASSERT_EQ(f.escalar("SELECT typeof(IDMadre) FROM Animales WHERE IDAnimal = ?", {rara}).toString(), "real");
    const QString claves = db::fillKeyTable(c, "AnimalesCrias", {madre, listada, rara});
    bool juntas = false;
    auto pesoCrias = [&](bool limitado) {
        basListados::VaciarContadorOcurrencias();
        basListados::ColumnasCalculadas comunes(c, {kProyeccion, QDate(2024, 1, 1), kProyeccion}, {true, true});
        if (limitado) {
            comunes.LimitarAnimales([claves] { return claves; });
            if (juntas)
                comunes.CompartirPesadasCrias();  // with the offspring's in one read
            comunes.PesadasListadas();  // the listed weighings read first, as the pass reads them
        }
        FilaPrueba fila;
        fila.id = qint32(madre);
        comunes.calcular(basListados::NumeroColumnaCalculada(QStringLiteral("PartoVacaAño")), fila);
        if (limitado && juntas)
            esperarPesadasIguales(*comunes.PesadasListadas(), basListados::LeerPesadasListadas(c, claves));
        return fila.celdas.value(QStringLiteral("PesoAjustadoCrias")).toStdString();
    };
    // 208.7 and 173.4 kg at 205 days.
    for (const bool j : {false, true}) {
        juntas = j;
        EXPECT_EQ(pesoCrias(true), "191");
    }
    f.ejecutar("UPDATE Animales SET IDMadre = NULL WHERE IDAnimal = ?", {rara});
    for (const bool j : {false, true}) {
        juntas = j;
        EXPECT_EQ(pesoCrias(true), "191");
    }
    EXPECT_EQ(pesoCrias(false), "191");
}

// The offspring's weighings as a limited run reads them, listed or not,
// against the whole-flock figure: several on one day (the last entered
// counts), dates with a time of day, a date that cannot be read, a Null
// weight, a Null date and a weight of 0.
TEST_F(GemelosLote, ElPesoDeLasCriasConPesadasRarasComoEnElRebano)
{
    auto& f = *finca;
    db::Connection& c = *f.conexion();
    f.ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = 'EdadAjustePeso'");
    f.ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAjustePeso', '205')");
    CParametrosVarios::LiberarInstancia();
    struct Pesada {
        QVariant fecha, peso;
    };
    struct Caso {
        const char* nombre;
        std::vector<Pesada> pesadas;  // in entry order
        const char* esperado;         // the offspring's weight, listed or not
    };
    const QVariant nulo;
    // At 205 days (2023-07-25), between the last weighing on or before it
    // and the first after it.
    const Caso casos[] = {
        {"dos en un dia", {{"2023-07-26", 104.0}, {"2023-07-24", 50.0}, {"2023-07-24", 100.0}}, "102"},
        {"dos en un dia al reves", {{"2023-07-24", 100.0}, {"2023-07-24", 50.0}, {"2023-07-26", 104.0}}, "77"},
        {"fechas con hora", {{"2023-07-24 18:30:00", 100.0}, {"2023-07-26 06:00:00", 104.0}}, "102"},
        {"horas de un dia al reves", {{"2023-07-24 18:00:00", 100.0}, {"2023-07-24 08:00:00", 50.0}, {"2023-07-26", 104.0}},
         "77"},
        {"sin peso ni fecha", {{"2023-07-24", 100.0}, {"2023-07-25", nulo}, {nulo, 500.0}, {"2023-07-26", 104.0}},
         "102"},
        {"peso cero", {{"2023-07-24", 0.0}, {"2023-07-26", 104.0}}, "52"},
        {"fecha ilegible", {{"2023-07-24", 100.0}, {"24/07/2023", 900.0}, {"2023-07-26", 104.0}}, "102"},
        {"una sola legible", {{"2023-07-24", 100.0}, {"ayer", 900.0}}, "-"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        f.ejecutar("DELETE FROM Pesajes");
        f.ejecutar("DELETE FROM Animales");
        f.ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento) VALUES ('MADRE', -1, '2018-01-01')");
        const qint64 madre = c.lastInsertRowId();
        f.ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento, IDMadre) VALUES ('CRIA', -1, '2023-01-01', ?)",
                   {madre});
        const qint64 cria = c.lastInsertRowId();
        for (const Pesada& p : caso.pesadas)
            f.ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {cria, p.fecha, p.peso});
        // The whole flock (0); limited to the dam alone or to both, the
        // listed weighings read first (2) or not (1), or read with the
        // offspring's in one statement (3 after, 4 first).
        for (const bool conCria : {false, true})
            for (const int modo : {0, 1, 2, 3, 4}) {
                SCOPED_TRACE(std::string(conCria ? "con la cria" : "sin la cria") + ", modo " + std::to_string(modo));
                const QString claves = db::fillKeyTable(c, "AnimalesCrias", conCria ? QList<qint64>{madre, cria}
                                                                                    : QList<qint64>{madre});
                basListados::VaciarContadorOcurrencias();
                basListados::ColumnasCalculadas comunes(c, {kProyeccion, QDate(2024, 1, 1), kProyeccion}, {true, true});
                if (modo > 0)
                    comunes.LimitarAnimales([claves] { return claves; });
                if (modo >= 3)
                    comunes.CompartirPesadasCrias();
                if (modo == 2 || modo == 4)
                    comunes.PesadasListadas();
                FilaPrueba fila;
                fila.id = qint32(madre);
                comunes.calcular(basListados::NumeroColumnaCalculada(QStringLiteral("PartoVacaAño")), fila);
                EXPECT_EQ(fila.celdas.value(QStringLiteral("PesoAjustadoCrias")).toStdString(), caso.esperado);
                if (modo >= 3)
                    esperarPesadasIguales(*comunes.PesadasListadas(), basListados::LeerPesadasListadas(c, claves));
            }
    }
}

// A generated farm of 400 animals, the same for every test that asks.
QString fincaGenerada()
{
    QString error;
    if (!AppPaths::seedProgramFolder(&error)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    const QString ruta = testenv::newTempDir() + QStringLiteral("/generada.fin");
    farmgen::Opciones o;
    o.animales = 400;
    o.semilla = 7;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    return ruta;
}

TEST(GemelosLoteGenerada, IgualesALosMetodosEnUnaFincaGenerada)
{
    const QString ruta = fincaGenerada();
    ASSERT_FALSE(ruta.isEmpty());
    fincaprueba::FincaAbierta f(ruta);
    mismosValores(f);
    mismasColumnasLimitadas(f);
}

// The coded engine over a custom listing's computed columns, its families
// reading only the rows' animals (a quarter of the flock, every fourth, so
// dams, offspring and sires fall outside), writes what its whole-flock run
// writes.
TEST(GemelosLoteGenerada, ElListadoPersonalizadoLeyendoSusFilasDaLoMismo)
{
    const QString ruta = fincaGenerada();
    ASSERT_FALSE(ruta.isEmpty());
    fincaprueba::FincaAbierta f(ruta);
    basFunciones::GuardarFechasListados(kProyeccion, QDate(2024, 1, 1), kProyeccion);
    db::Connection& c = *f.conexion();
    // The catalogue's computed columns.
    const char* const calculadas[] = {"Raza", "Categoria", "Columna_para_anotaciones", "DiasAbiertos", "PartoEsperado",
                                      "Parto esperado Fecha", "VSP", "DiasLactancia", "Lactancia Total Lts",
                                      "Leche en 305 Días", "Leche Ult Prod Posparto", "PromedioLactancia",
                                      "Interparto promedio", "TipoParto", "Parto actual Id padre",
                                      "Servicio Posparto Macho", "Servicio macho raza", "Ganancia Diaria Peso",
                                      "Grupos nombres", "Grupos fechas"};
    QStringList columnas{QStringLiteral("CAST(IDAnimal AS TEXT) AS Animal")};
    for (const char* n : calculadas)
        columnas << QStringLiteral("'Calculado' AS [%1]").arg(QString::fromUtf8(n));
    f.ejecutar(QStringLiteral("CREATE TABLE Listadas AS SELECT %1 FROM Animales WHERE IDAnimal % 4 = 0 ORDER BY IDAnimal")
                   .arg(columnas.join(QStringLiteral(", "))));
    ASSERT_LT(3 * f.contar("Listadas"), f.contar("Animales"));
    auto pasada = [&](bool soloFilas) {
        f.ejecutar("DROP TABLE IF EXISTS Personalizado");
        f.ejecutar("CREATE TABLE Personalizado AS SELECT * FROM Listadas");
        basListados::Calcular(c, true, soloFilas);
        QStringList citadas;
        for (const QString& n : c.columnNames("Personalizado"))
            citadas << QStringLiteral("quote(%1)").arg(db::quoteIdentifier(n));
        QStringList r;
        db::Statement st =
            c.prepare(QStringLiteral("SELECT %1 FROM Personalizado ORDER BY rowid").arg(citadas.join(" || '|' || ")));
        while (st.next())
            r << st.text(0);
        return r;
    };
    const QStringList todas = pasada(false), listadas = pasada(true);
    ASSERT_EQ(todas.size(), listadas.size());
    for (qsizetype i = 0; i < todas.size(); ++i)
        ASSERT_EQ(todas.at(i).toStdString(), listadas.at(i).toStdString());
    // Every computed column got a value somewhere: the comparison is not of placeholders.
    for (const QString& fila : todas)
        EXPECT_FALSE(fila.contains(QStringLiteral("'Calculado'"))) << fila.toStdString();
}

// A pass whose columns want both the listed animals' weighings and their
// offspring's adjusted weights reads the weighings in one statement, and
// each column comes out as in a pass with it alone.
TEST(GemelosLoteGenerada, LasPesadasDeLasListadasYSusCriasDeUnaLectura)
{
    const QString ruta = fincaGenerada();
    ASSERT_FALSE(ruta.isEmpty());
    fincaprueba::FincaAbierta f(ruta);
    db::Connection& c = *f.conexion();
    struct Pasada {
        int lecturasPesajes = 0;
        std::map<QString, QStringList> columnas;  // cells in row order
    };
    auto pasada = [&](const QStringList& calculadas) {
        QStringList columnas{QStringLiteral("CAST(IDAnimal AS TEXT) AS Animal")};
        for (const QString& n : calculadas)
            columnas << QStringLiteral("'Calculado' AS [%1]").arg(n);
        f.ejecutar("DROP TABLE IF EXISTS Personalizado");
        f.ejecutar(QStringLiteral("CREATE TABLE Personalizado AS SELECT %1 FROM Animales WHERE Sexo <> 0 ORDER BY IDAnimal")
                       .arg(columnas.join(QStringLiteral(", "))));
        basListados::MedirCalculo(true);
        personalizado::PasoCalculado().Calcular(c, QStringLiteral("Personalizado"));
        basListados::MedirCalculo(false);
        Pasada r;
        for (const auto& l : basListados::MedidasUltimoCalculo().lecturas)
            r.lecturasPesajes += l.sql.contains(QStringLiteral("FROM Pesajes")) ? 1 : 0;
        for (const QString& n : calculadas) {
            db::Statement st = c.prepare(
                QStringLiteral("SELECT quote(%1) FROM Personalizado ORDER BY rowid").arg(db::quoteIdentifier(n)));
            while (st.next())
                r.columnas[n] << st.text(0);
        }
        return r;
    };
    const Pasada juntas = pasada({QStringLiteral("PartoVacaAño"), QStringLiteral("GanPesoAcum")});
    EXPECT_EQ(juntas.lecturasPesajes, 1);
    EXPECT_EQ(juntas.columnas.at(QStringLiteral("PartoVacaAño")),
              pasada({QStringLiteral("PartoVacaAño")}).columnas.at(QStringLiteral("PartoVacaAño")));
    EXPECT_EQ(juntas.columnas.at(QStringLiteral("GanPesoAcum")),
              pasada({QStringLiteral("GanPesoAcum")}).columnas.at(QStringLiteral("GanPesoAcum")));
}

TEST(GemelosLoteGenerada, LasFilasDeLosListadosLeidasUnaVezDanLoMismo)
{
    const QString ruta = fincaGenerada();
    ASSERT_FALSE(ruta.isEmpty());
    fincaprueba::FincaAbierta f(ruta);
    mismosConFichas(f);
    mismosConEventosCompartidos(f, false);
}

// Stored values each reader takes in its own way: days as text that is not
// a plain day, as a number, unreadable or missing; EsServicio and Sexo as
// text, as 2, as a number whose low 32 bits are 0; two events on one day;
// an animal with none, one without a name.
TEST_F(GemelosLote, LosEventosLeidosUnaVezDanLoMismoConValoresRaros)
{
    auto& f = *finca;
    auto nuevo = [&](const char* nombre, int sexo) {
        f.ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento) VALUES (?, ?, '2020-05-01')", {nombre, sexo});
        return f.conexion()->lastInsertRowId();
    };
    const qint64 texto = nuevo("TEXTO", -1), numero = nuevo("NUMERO", -1), dobles = nuevo("DOBLES", -1);
    const qint64 macho = nuevo("MACHO", 0);
    nuevo("SIN EVENTOS", -1);
    f.ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento) VALUES (NULL, 'h', '2020/05/01'), "
               "('ALTO', 4294967296, ?), ('DOS', 2, 'pronto'), ('SIN NACER', 2, NULL), ('FIN DE MES', -1, '2019-01-31'), "
               "('CON HORA', -1, '2019-05-01 10:30')",
               {45000});
    // Fit for service at 13 months: the month's end runs over as SQLite's dates do.
    f.ejecutar("DELETE FROM ParametrosVarios WHERE Nombre = 'EdadAptaNovillas'");
    f.ejecutar("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAptaNovillas', '13')");
    CParametrosVarios::LiberarInstancia();
    EXPECT_EQ(f.escalar("SELECT FechaApta FROM sb_FechaApta a JOIN Animales b USING (IDAnimal) WHERE b.Nombre = 'FIN DE MES'")
                  .toString()
                  .toStdString(),
              "2020-03-02");
    f.ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2023-02-01', 1), (?, '2023/11/05', 2), "
               "(?, 'nunca', 3), (?, NULL, 4), (?, '2022-12-01 08:30', 1), (?, ?, 2), "
               "(?, '2023-04-01', 1), (?, '2023-04-01', 2)",
               {texto, texto, texto, texto, numero, numero, 45000, dobles, dobles});
    f.ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, '2023-12-01', 'sí'), "
               "(?, '2024/01/15', 1), (?, '2024-02-01', 2), (?, '2024-02-01', 4294967296), (?, 'mañana', 1), "
               "(?, '2023-06-01', 1), (?, '2023-06-01', 0), (?, NULL, 1), (?, '2024-01-01', 'sí')",
               {texto, texto, numero, numero, numero, dobles, dobles, dobles, macho});
    f.ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES "
               "(?, '2024-01-20', 50, '2024/07/01'), (?, '2024/02/20', 80, '2024-07-01'), (?, 'ayer', 30, NULL), "
               "(?, '2024-03-01', 40, ?), (?, NULL, 20, '2024-08-01'), "
               "(?, '2023-07-01', 30, '2023-11-28'), (?, '2023-07-01', 0, NULL), (?, '2023-07-01', NULL, '2023-12-01')",
               {texto, texto, texto, numero, 45500, numero, dobles, dobles, dobles});
    f.ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2023-10-01'), (?, '2023/10/01'), (?, 'pronto'), "
               "(?, '2023-09-01'), (?, '2023-09-01'), (?, NULL)",
               {texto, numero, numero, dobles, dobles, dobles});

    // The fixture keeps the values as the readers meet them.
    basListados::EventosListados e(*f.conexion(), [&] {
        return db::fillKeyTable(*f.conexion(), "AnimalesRaros", {texto, numero, dobles, macho});
    });
    auto hay = [](const auto& filas, auto cumple) { return std::any_of(filas.begin(), filas.end(), cumple); };
    EXPECT_TRUE(hay(e.Partos(), [](const auto& x) { return x.fecha.tipo == SQLITE_INTEGER; }));
    EXPECT_TRUE(hay(e.Partos(), [](const auto& x) { return x.fecha.tipo == SQLITE_TEXT && !x.fecha.dia.isValid(); }));
    EXPECT_TRUE(hay(e.Celos(), [](const auto& x) { return x.servicio.tipo == SQLITE_TEXT && x.servicioSql; }));
    EXPECT_TRUE(hay(e.Celos(), [](const auto& x) { return x.servicio.valor == 4294967296LL && x.servicioSql; }));
    EXPECT_TRUE(hay(e.Palpaciones(), [](const auto& x) { return x.esperado.tipo == SQLITE_INTEGER; }));
    EXPECT_EQ(f.escalar("SELECT COUNT(*) FROM Animales WHERE typeof(Sexo) = 'text' AND Nombre IS NULL").toInt(), 1);
    EXPECT_EQ(f.escalar("SELECT COUNT(*) FROM Animales WHERE typeof(Nacimiento) = 'integer'").toInt(), 1);

    mismosConEventosCompartidos(f, true);
}


// The heats and checks read through their covering indexes keep every row
// the keys match, whatever form the stored animal number takes: as text
// (with blanks too), as a whole real, as a real with a fraction, as a
// number too large, as a word, a blob or Null.
TEST_F(GemelosLote, LosCelosYPalpacionesDeCadaFormaDelNumeroDeAnimal)
{
    auto& f = *finca;
    f.ejecutar("INSERT INTO Animales (Nombre, Sexo) VALUES ('FORMAS', -1)");
    const qint64 id = f.conexion()->lastInsertRowId();
    const QList<QVariant> formas{id,
                                 QString::number(id),
                                 QStringLiteral(" %1 ").arg(id),
                                 double(id),
                                 double(id) + 0.5,
                                 QStringLiteral("9223372036854775808"),
                                 QStringLiteral("FORMAS"),
                                 QByteArray::number(id),
                                 QVariant()};
    for (const QVariant& v : formas) {
        f.ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, '2024-01-15', 1)", {v});
        f.ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, '2024-02-20', 40)", {v});
    }
    const QString claves = db::fillKeyTable(*f.conexion(), "AnimalesFormas", {id, id + 1});
    basListados::EventosListados e(*f.conexion(), [&] { return claves; });
    for (const QString& tabla : {QStringLiteral("CaloresServicios"), QStringLiteral("Palpaciones")}) {
        // The engine's own match of the keys, without the index's term.
        QList<qint64> esperadas;
        db::Statement st = f.conexion()->prepare(
            QStringLiteral("SELECT rowid FROM %1 WHERE IDAnimal IN (SELECT id FROM %2) ORDER BY rowid").arg(tabla, claves));
        while (st.next())
            esperadas << st.int64(0);
        QList<qint64> leidas;
        if (tabla == QStringLiteral("Palpaciones"))
            for (const auto& x : e.Palpaciones())
                leidas << x.fila;
        else
            for (const auto& x : e.Celos())
                leidas << x.fila;
        EXPECT_GE(esperadas.size(), 3) << tabla.toStdString();  // at least the number, its text and its whole real
        EXPECT_EQ(leidas, esperadas) << tabla.toStdString();
    }
}

// One read's events that share a stored day share its reading; a text only
// shaped like a day, a day with a time, a number or a blob of the same
// bytes each keep their own, whichever row comes first.
TEST_F(GemelosLote, LasFechasRepetidasDeUnaLecturaSeLeenComoLaPrimera)
{
    auto& f = *finca;
    QList<qint64> ids;
    for (int i = 0; i < 9; ++i) {
        f.ejecutar("INSERT INTO Animales (Nombre, Sexo) VALUES (?, -1)", {QString("REPITE %1").arg(i)});
        ids << f.conexion()->lastInsertRowId();
    }
    const QByteArray bytes("2023-04-01");
    const QDate dia(2023, 4, 1);
    const QDate datos30 = f.escalar("SELECT '2023-02-30'").toDate();  // the data layer's reading of a day that is none
    struct Caso {
        QVariant guardada;
        int tipo;
        const char* texto;
        QDate dia, diaDatos;
    };
    const std::vector<Caso> casos{
        {"2023-04-01", SQLITE_TEXT, "2023-04-01", dia, dia},
        {bytes, SQLITE_BLOB, "2023-04-01", dia, dia},
        {"2023-04-01", SQLITE_TEXT, "2023-04-01", dia, dia},
        {"2023-02-30", SQLITE_TEXT, "2023-02-30", {}, datos30},
        {"2023-02-30", SQLITE_TEXT, "2023-02-30", {}, datos30},
        {"2023-04-01 08:30", SQLITE_TEXT, "2023-04-01 08:30", dia, dia},
        {"2023-04-10", SQLITE_TEXT, "2023-04-10", QDate(2023, 4, 10), QDate(2023, 4, 10)},
        {"2023-O4-01", SQLITE_TEXT, "2023-O4-01", {}, f.escalar("SELECT '2023-O4-01'").toDate()},
        {"2023-04-01", SQLITE_TEXT, "2023-04-01", dia, dia},
    };
    for (size_t i = 0; i < casos.size(); ++i) {
        f.ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio) VALUES (?, ?, 1)",
                   {ids[qsizetype(i)], casos[i].guardada});
        f.ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)", {ids[qsizetype(i)], casos[i].guardada});
    }
    ASSERT_EQ(f.escalar("SELECT typeof(Fecha) FROM Secado WHERE IDAnimal = ?", {ids[1]}).toString(), "blob");

    basListados::EventosListados e(*f.conexion(), [&] { return db::fillKeyTable(*f.conexion(), "AnimalesRepiten", ids); });
    auto comprobar = [&](const auto& filas, const char* tabla) {
        ASSERT_EQ(filas.size(), casos.size()) << tabla;
        for (size_t i = 0; i < casos.size(); ++i) {
            const basListados::FechaLeida& x = filas[i].fecha;
            const Caso& k = casos[i];
            EXPECT_EQ(filas[i].animal, ids[qsizetype(i)]) << tabla;
            EXPECT_TRUE(x.tipo == k.tipo && x.texto == QString::fromUtf8(k.texto) && x.dia == k.dia &&
                        x.diaDatos == k.diaDatos)
                << tabla << " row " << i << ": " << x.tipo << " " << x.texto.toStdString() << " "
                << x.dia.toString(Qt::ISODate).toStdString() << " " << x.diaDatos.toString(Qt::ISODate).toStdString();
        }
    };
    comprobar(e.Celos(), "CaloresServicios");
    comprobar(e.Secados(), "Secado");
}

// The lactation figures from the shared read of the calvings and drying-offs
// give what their own reads give, with the stored forms that order apart:
// calvings and drying-offs of one stored day (their entry order kept), a
// time after the day, a slashed day that sorts after a later plain one,
// missing dates and numbers, a text number; then, one at a time, forms the
// shared read leaves to the own reads (a number as the day, a text beyond
// ASCII, a fractional calving number).
TEST_F(GemelosLote, LaLecheDeLosEventosCompartidosComoLaPropia)
{
    auto& f = *finca;
    db::Connection& c = *f.conexion();
    struct Caso {
        const char* nombre;
        std::vector<std::pair<QVariant, QVariant>> partos;  // date, IDParto
        std::vector<QVariant> secados;
    };
    const QVariant nulo;
    const Caso casos[] = {
        {"EMPATE", {{"2024-01-10", 3}, {"2023-01-10", 2}, {"2023-01-10", 1}}, {"2023-09-01 10:00", "2023-09-01"}},
        {"HORA", {{"2023-02-01 08:30", 1}, {"2023-02-01", "2"}, {"2024-02-01", 3}}, {"2023-08-01 07:00", "2023-08-01"}},
        {"BARRAS", {{"2023/12/01", 2}, {"2023-12-15", 3}, {"2023-03-01", 1}}, {"2023/11/20", "2023-11-25", "2023-10-01"}},
        {"SIN FECHA", {{nulo, 1}, {"2023-05-01", nulo}, {"2023-06-01", 0}, {"2023-07-01", 2}}, {nulo, "2024-01-01"}},
        {"SIN EVENTOS", {}, {}},
    };
    QList<qint64> ids;
    for (const Caso& caso : casos) {
        f.ejecutar("INSERT INTO Animales (Nombre, Sexo) VALUES (?, -1)", {caso.nombre});
        const qint64 id = c.lastInsertRowId();
        ids << id;
        for (const auto& [fecha, numero] : caso.partos)
            f.ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, ?, ?)", {id, fecha, numero});
        for (const QVariant& fecha : caso.secados)
            f.ejecutar("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, ?)", {id, fecha});
        // A recording every 40 days across both years.
        for (QDate d(2023, 1, 5); d < QDate(2024, 7, 1); d = d.addDays(40))
            f.ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)",
                       {id, d.toString(Qt::ISODate), 5 + d.month() % 4});
    }
    const QString claves = db::fillKeyTable(c, "AnimalesLeche", ids);
    const QDate cortes[] = {QDate(2023, 2, 1), QDate(2023, 9, 1), QDate(2023, 12, 10), kProyeccion};
    auto comparar = [&](const char* etapa) {
        basListados::EventosListados compartidos(c, [claves] { return claves; });
        const ProduccionesLeche propia(c, claves), compartida(c, claves, nullptr, nullptr, &compartidos);
        for (qsizetype i = 0; i < ids.size(); ++i) {
            const qint32 id = qint32(ids.at(i));
            const std::string donde = std::string(etapa) + ", " + casos[i].nombre;
            const auto& p = propia.Partos().value(id);
            const auto& q = compartida.Partos().value(id);
            ASSERT_EQ(p.size(), q.size()) << donde;
            for (size_t k = 0; k < p.size(); ++k)
                EXPECT_TRUE(p[k].dia == q[k].dia && p[k].numero == q[k].numero && p[k].conNumero == q[k].conNumero &&
                            p[k].texto == q[k].texto)
                    << donde << ", calving " << k << ": " << p[k].texto.toStdString() << " vs " << q[k].texto.toStdString();
            EXPECT_TRUE(propia.Secados().value(id) == compartida.Secados().value(id)) << donde;
            for (const QDate& corte : cortes) {
                const Figuras a = propia.Produccion(id, corte), b = compartida.Produccion(id, corte);
                EXPECT_TRUE(a.total == b.total && a.promedio == b.promedio && a.total305 == b.total305 && a.dias == b.dias)
                    << donde << " at " << corte.toString(Qt::ISODate).toStdString() << ": " << a.total.toStdString()
                    << "/" << a.dias.toStdString() << " vs " << b.total.toStdString() << "/" << b.dias.toStdString();
                bool ok = false;
                const double total = a.total.toDouble(&ok);
                EXPECT_EQ(compartida.Litros(id, corte), ok ? total : 0.0) << donde;
            }
        }
        EXPECT_TRUE(MedianasLactancia(c, kProyeccion, claves, propia) == MedianasLactancia(c, kProyeccion, claves, compartida))
            << etapa;
    };
    comparar("plain texts");
    // Each case the shared read passes to the own statements.
    struct Aparte {
        const char* etapa;
        const char* poner;
        const char* quitar;
    };
    // Beyond ASCII, a day followed by U+FF01 and one by U+1F600: UTF-16
    // orders them the other way round from the stored bytes.
    const Aparte apartes[] = {
        {"a number as the day", "INSERT INTO Secado (IDAnimal, Fecha) VALUES (?1, 45200)",
         "DELETE FROM Secado WHERE typeof(Fecha) = 'integer'"},
        {"texts beyond ASCII",
         "INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?1, '2023-04-01\uFF01', 4), (?1, '2023-04-01\U0001F600', 5)",
         "DELETE FROM Partos WHERE Fecha LIKE '2023-04-01_%'"},
        {"a fractional number", "INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?1, '2023-04-02', 0.5)",
         "DELETE FROM Partos WHERE typeof(IDParto) = 'real'"},
    };
    for (const Aparte& a : apartes) {
        f.ejecutar(QString::fromUtf8(a.poner), {ids.first()});
        comparar(a.etapa);
        f.ejecutar(a.quitar);
    }
}

}  // namespace

// The mating weight from the pass's shared read of the services gives what
// its own statement gives, each case an animal's services as stored; the
// forms only the engine reads (a time of day, a number, a day past the
// month's end) are among them.
TEST_F(GemelosLote, PesoDeEntoreDesdeLosServiciosCompartidos)
{
    auto& f = *finca;
    db::Connection& c = *f.conexion();
    parametro("MargenPesoAjustado", "20");
    struct Servicio {
        QVariant fecha, servicio, estacional;
    };
    struct Caso {
        const char* nombre;
        std::vector<Servicio> servicios;
        double peso;  // -1: the statement's answer alone decides
    };
    const QVariant nulo;
    const Caso casos[] = {
        {"el ultimo estacional", {{"2024-01-02", -1, -1}, {"2024-02-03", -1, -1}}, 55},
        {"uno no estacional despues", {{"2024-01-02", -1, -1}, {"2024-03-02", -1, 0}}, 50},
        {"un celo despues", {{"2024-01-02", -1, -1}, {"2024-03-02", 0, -1}}, 50},
        {"en la fecha o despues", {{"2024-02-01", -1, -1}, {"2024-06-30", -1, -1}, {"2024-08-01", -1, -1}}, 55},
        {"dos en un dia", {{"2024-03-01", -1, -1}, {"2024-03-01", -1, -1}, {"2024-01-02", -1, -1}}, 60},
        {"sin fecha", {{nulo, -1, -1}, {"2024-01-02", -1, -1}}, 50},
        {"marcas nulas o de texto", {{"2024-03-02", nulo, -1}, {"2024-02-03", -1, "si"}, {"2024-04-02", -1, nulo}}, 55},
        {"ninguno", {}, 0},
        {"con hora", {{"2024-03-01 10:00:00", -1, -1}, {"2024-01-02", -1, -1}}, -1},
        {"como numero", {{2460371, -1, -1}}, -1},
        {"numero y texto", {{2460371, -1, -1}, {"2024-01-02", -1, -1}}, -1},
        {"dia fuera del mes", {{"2024-02-30", -1, -1}}, -1},
        {"hora imposible", {{"2024-03-01 25:99", -1, -1}, {"2024-01-02", -1, -1}}, -1},
    };
    f.ejecutar("INSERT INTO Animales (Nombre, Sexo) VALUES ('VACA', -1)");
    const qint64 vaca = c.lastInsertRowId();
    for (const auto& [d, p] : {std::pair{"2024-01-01", 50.0}, {"2024-02-01", 55.0}, {"2024-03-01", 60.0}, {"2024-04-01", 65.0}})
        f.ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {vaca, d, p});
    const QString claves = db::fillKeyTable(c, "AnimalesEntore", {vaca});
    const auto pesajes = LeerPesajes(c, claves);
    for (const Caso& k : casos) {
        f.ejecutar("DELETE FROM CaloresServicios");
        for (const Servicio& s : k.servicios)
            f.ejecutar("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, EsEstacional) VALUES (?, ?, ?, ?)",
                       {vaca, s.fecha, s.servicio, s.estacional});
        basListados::EventosListados eventos(c, [&] { return claves; });
        const QHash<qint32, double> propio = PesosEnFecha(c, 0, kProyeccion, claves, pesajes.get());
        const QHash<qint32, double> compartido = PesosEnFecha(c, 0, kProyeccion, claves, pesajes.get(), &eventos);
        EXPECT_TRUE(compartido == propio) << k.nombre << ": " << compartido.value(qint32(vaca)) << " vs "
                                          << propio.value(qint32(vaca));
        if (k.peso >= 0) {
            EXPECT_EQ(propio.value(qint32(vaca), -1), k.peso) << k.nombre;
        }
    }
}

// The shared reads of the weighings and of the checks read each stored
// value as the data layer's reading of that row does, whatever its form.
TEST_F(GemelosLote, LasFechasDeLasPesadasComoLasLeeLaCapaDeDatos)
{
    auto& f = *finca;
    db::Connection& c = *f.conexion();
    f.ejecutar("INSERT INTO Animales (Nombre, Sexo) VALUES ('VACA', -1)");
    const qint64 vaca = c.lastInsertRowId();
    const QVariant formas[] = {"2024-05-01", "2024-05-01 08:00:00", "2024-05-01T08:00", "2024-02-30", "2024-13-01",
                               "0000-01-01", "2024-5-01",  "abcd-ef-gh", "2024-05-0x", "20240501", 2460000.5, 2460000,
                               " 2024-05-01", "2024-05", "2024-05-1/", "2024-0:-01"};
    for (const QVariant& d : formas)
        f.ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 40)", {vaca, d});
    const QString claves = db::fillKeyTable(c, "AnimalesFechas", {vaca});
    const std::vector<basListados::PesadaLeida> leidas = basListados::LeerPesadasListadas(c, claves);
    ASSERT_EQ(leidas.size(), std::size(formas));
    for (const basListados::PesadaLeida& x : leidas) {
        db::Statement st = c.prepare("SELECT Fecha FROM Pesajes WHERE rowid = ?");
        st.bindAll({x.fila});
        ASSERT_TRUE(st.next());
        const std::optional<QDate> iso = st.diaIso(0);
        const QDate esperada = iso ? *iso : st.value(0).toDate();
        EXPECT_EQ(x.dia, esperada) << x.fecha;
    }
    // The shared read of the checks keeps each date's type, text and both
    // readings, and each count's type and number, as the statement gives them.
    const QVariant dias[] = {45, "45", 45.7, QVariant(), "x", "", -3};
    for (size_t i = 0; i < std::size(formas); ++i)
        f.ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, ?, ?)",
                   {vaca, formas[i], dias[i % std::size(dias)]});
    f.ejecutar("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion) VALUES (?, NULL, 1)", {vaca});
    basListados::EventosListados eventos(c, [&] { return claves; });
    ASSERT_EQ(eventos.Palpaciones().size(), std::size(formas) + 1);
    for (const basListados::PalpacionListada& x : eventos.Palpaciones()) {
        db::Statement st = c.prepare("SELECT Fecha, DiasGestacion FROM Palpaciones WHERE rowid = ?");
        st.bindAll({x.fila});
        ASSERT_TRUE(st.next());
        const int tipo = sqlite3_column_type(st.raw(), 0), tipoDias = sqlite3_column_type(st.raw(), 1);
        const qint64 numero = sqlite3_column_int64(st.raw(), 1);
        const QString texto = st.text(0);
        const std::optional<QDate> iso = st.diaIso(0);
        const QDate datos = tipo == SQLITE_NULL ? QDate() : iso ? *iso : st.value(0).toDate();
        EXPECT_EQ(x.fecha.tipo, tipo) << x.fila;
        EXPECT_EQ(x.fecha.texto, texto) << x.fila;
        EXPECT_EQ(x.fecha.texto.isNull(), texto.isNull()) << x.fila;
        EXPECT_EQ(x.fecha.dia, iso.value_or(QDate())) << x.fila;
        EXPECT_EQ(x.fecha.diaDatos, datos) << x.fila;
        EXPECT_EQ(x.dias.tipo, tipoDias) << x.fila;
        EXPECT_EQ(x.dias.valor, numero) << x.fila;
    }
    // The milk recordings' read keeps the same forms as the statement gives
    // them, a Null date and a text litre count beside them.
    const QVariant litros[] = {12.5, "7", QVariant(), 0, "x"};
    for (size_t i = 0; i < std::size(formas); ++i)
        f.ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, ?, ?)",
                   {vaca, formas[i], litros[i % std::size(litros)]});
    f.ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, NULL, 3)", {vaca});
    const std::vector<basListados::ControlLeido> controles = basListados::LeerControlesLeche(c, claves);
    ASSERT_EQ(controles.size(), std::size(formas) + 1);
    for (const basListados::ControlLeido& x : controles) {
        db::Statement st = c.prepare("SELECT Fecha, Litros, IDAnimal FROM ControlLechero WHERE rowid = ?");
        st.bindAll({x.fila});
        ASSERT_TRUE(st.next());
        const int tipo = sqlite3_column_type(st.raw(), 0);
        const double l = sqlite3_column_double(st.raw(), 1);
        const QString texto = st.text(0);
        const std::optional<QDate> iso = st.diaIso(0);
        EXPECT_EQ(x.animal, vaca) << x.fila;
        EXPECT_EQ(x.litros, l) << x.fila;
        EXPECT_EQ(x.tipo, tipo) << x.fila;
        EXPECT_EQ(x.nula, tipo == SQLITE_NULL) << x.fila;
        EXPECT_EQ(x.dia, iso.value_or(QDate())) << x.fila;
        EXPECT_EQ(x.diaDatos, tipo == SQLITE_NULL ? QDate() : iso ? *iso : st.value(0).toDate()) << x.fila;
        const bool otra = tipo != SQLITE_NULL && (texto.toUtf8().size() != 10 || !iso || !iso->isValid());
        EXPECT_EQ(x.otra.isNull(), !otra) << x.fila;
        if (otra) {
            EXPECT_EQ(x.otra, texto) << x.fila;
        }
    }
}
