#include "FincaPoblacion.h"
#include "support/LecturaRechazada.h"

#include "listings/pipeline/DeclaracionesListado.h"
#include "listings/pipeline/TablasListado.h"
#include "listings/pipeline/TotalesListado.h"
#include "listings/population/ListadosPoblacion.h"

using namespace basListados;
using namespace basListados::poblacion;

namespace {

class ListadosPoblacion : public FincaPoblacionTest {
protected:
    // The road's work for a code without its dialogs: the view into
    // Personalizado, every row kept, the totals, the page.
    QByteArray pagina(int codigo)
    {
        EXPECT_TRUE(GenerarTabla(finca->conexion(), codigo)) << codigo;
        EXPECT_TRUE(LlenarTotales(finca->conexion())) << codigo;
        const DescriptorListado d =
            codigo == 64 ? DescriptorTomaMuestras({QStringLiteral("Sangre"), QStringLiteral(" "), QStringLiteral("Ana"),
                                                   QStringLiteral("Laboratorio")})
                         : *DescriptorPoblacion(codigo);
        EXPECT_TRUE(EscribirListado(*finca->conexion(), d, ruta, {})) << codigo;
        return leer(ruta);
    }
};

// The screen of a run: the period accepted as it stands, the captions and
// the windows shown written down.
struct VentanasPoblacion : IVentanasListado {
    QStringList titulos;
    int mostradas = 0;
    void PeriodoProyeccion(EstadoListado&) override {}
    void PeriodoContable(EstadoListado& e) override { e.bListadoCancelado = true; }
    QString FiltroPotreros(EstadoListado&) override { return {}; }
    void AsistenteCriterios(EstadoListado& e) override { e.bListadoCancelado = true; }
    void NuevaVentana(EstadoListado&) override {}
    void Titulo(EstadoListado&, const QString& t) override { titulos << t; }
    void MostrarVentana(EstadoListado&) override { ++mostradas; }
    void ParametrosMuestreo(EstadoListado& e) override { e.bListadoCancelado = true; }
    void ElegirAnimal(EstadoListado& e) override { e.bListadoCancelado = true; }
    void MostrarEnviarAGrupo(EstadoListado&) override {}
    void AbrirLibro(const QString&) override {}
    bool Grafico(int) override { return false; }
    void Espera(bool) override {}
};

// Left at the handler where its page opens the work table, or gone on past
// there, each listing of the family still gets its caption and window, over
// the head and title line written before.
TEST_F(ListadosPoblacion, UnListadoDejadoEnElManejadorMuestraLoEscrito)
{
    rebano();
    VentanasPoblacion ventanas;
    instalarVentanas(&ventanas);
    RegistrarEscritoresPoblacion();
    for (int codigo : CodigosDeFamilia(Familia::Poblacion))
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(respuesta);
        const DeclaracionListado* fila = DeclaracionDe(codigo);
        ASSERT_NE(fila, nullptr) << codigo;
        ventanas.titulos.clear();
        ventanas.mostradas = 0;
        const CorridaDejada r =
            correrDejada(codigo, [](int c) { return ListadoPoblacion(c); }, QStringLiteral("Personalizado"), respuesta);
        dejadaTrasSuCabeza(r, TituloDePagina(*fila), codigo);
        EXPECT_EQ(ventanas.mostradas, 2) << codigo;
        // The milk market keeps the window's own caption.
        EXPECT_EQ(ventanas.titulos, codigo == 79 ? QStringList() : QStringList(2, TituloListado(codigo))) << codigo;
    }
    QuitarEscritores();
    instalarVentanas(nullptr);
}

// The totals the page gathers from its read, refused as they are saved:
// left or gone on past at the handler, the page is still written whole, its
// totals table without rows, and its window opens.
TEST_F(ListadosPoblacion, UnosTotalesQueFallanDejanLaPaginaEntera)
{
    rebano();
    VentanasPoblacion ventanas;
    instalarVentanas(&ventanas);
    RegistrarEscritoresPoblacion();
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(respuesta);
        ventanas.mostradas = 0;
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        {
            fincaprueba::InsercionRechazada rechazo(*finca->conexion(), QStringLiteral("Totales"));
            EXPECT_EQ(basListados::PasosListados(1), Fin::Mostrado);
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basListados.LlenarTotales")});
        }
        EXPECT_EQ(ventanas.mostradas, 1);
        EXPECT_EQ(finca->contar("Totales"), 0);
        const QString t = QString::fromUtf8(leer(RutaInforme()));
        EXPECT_TRUE(t.contains(QStringLiteral("<TR id='Animal")));
        EXPECT_TRUE(t.contains(QStringLiteral("<H2>Totales</H2>")));
        EXPECT_TRUE(t.endsWith(QStringLiteral("</HTML>\r\n")));
    }
    QuitarEscritores();
    instalarVentanas(nullptr);
}

// Every page of the family from one flock, byte for byte.
TEST_F(ListadosPoblacion, PaginasDeReferencia)
{
    rebano();
    for (int codigo : {1, 3, 4, 5, 6, 7, 8, 9, 39, 40, 41, 64, 79}) {
        const QByteArray p = pagina(codigo);
        compararConReferencia(QStringLiteral("listado-%1.htm").arg(codigo), p);
        const QString t = QString::fromUtf8(p);
        EXPECT_EQ(t.count(QStringLiteral("\n")), t.count(QStringLiteral("\r\n"))) << codigo;
        EXPECT_FALSE(t.contains(QStringLiteral("Oveja <&'"))) << codigo;
    }
}

// Open days order the open females as numbers; one that is no number goes last.
TEST_F(ListadosPoblacion, VaciasPorDiasAbiertos)
{
    for (int codigo : {8, 9}) {
        finca->ejecutar("DROP TABLE IF EXISTS Personalizado");
        finca->ejecutar("CREATE TABLE Personalizado (Animal TEXT, Nombre TEXT, DiasAbiertos TEXT)");
        finca->ejecutar("INSERT INTO Personalizado VALUES ('1', 'A', '12'), ('2', 'B', '-'), ('3', 'C', '230'), "
                        "('4', 'D', '45')");
        const QString t = QString::fromUtf8(
            [&] {
                EXPECT_TRUE(EscribirListado(*finca->conexion(), *DescriptorPoblacion(codigo), ruta, {}));
                return leer(ruta);
            }());
        QStringList orden;
        for (const QString& fila : t.split(QStringLiteral("<TR id='Animal")).mid(1))
            orden << fila.left(12);
        EXPECT_EQ(orden, (QStringList{"000000000003", "000000000004", "000000000001", "000000000002"})) << codigo;
    }
}

// The milk market: a Null or a "0" shows ".", "0.0" stays; the row id is
// the sale's number in twelve digits.
TEST_F(ListadosPoblacion, MercadoLecheSinAnimal)
{
    rebano();
    const QString t = QString::fromUtf8(pagina(79));
    EXPECT_TRUE(t.contains(QStringLiteral("<TR id='MercadoLeche000000000057'")));
    EXPECT_TRUE(t.contains(QStringLiteral("<TH  width='10%' rowspan='1'>% Grasa</TH>")));
    EXPECT_FALSE(t.contains(QStringLiteral("IDMercado")));
}

// The adult females' last milk recording: of two of one moment the higher
// litres, as a read newest first returns them through the recordings'
// (animal, date, litres) index, whichever was entered first; listing 71
// reads the same view.
TEST_F(ListadosPoblacion, ElUltimoControlDeUnMomentoEsElDeMasLitros)
{
    const qint32 oveja = alta(QStringLiteral("Lucera"), -1, QStringLiteral("2021-02-01"));
    auto e = [this](const char* sql, const QVariantList& v) { finca->ejecutar(QString::fromUtf8(sql), v); };
    e("INSERT INTO Partos (IDAnimal, IDParto, Fecha) VALUES (?, 1, '2024-03-01')", {oveja});
    e("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-04-01', 1.0), "
      "(?, '2024-05-02 07:00:00', 2.5), (?, '2024-05-02 07:00:00', 1.5)",
      {oveja, oveja, oveja});
    for (int codigo : {3, 71}) {
        ASSERT_TRUE(GenerarTabla(finca->conexion(), codigo)) << codigo;
        EXPECT_EQ(columna(QStringLiteral("Personalizado"), QStringLiteral("Litros")), QStringList({QStringLiteral("2.5")}))
            << codigo;
    }
}

// The last weighing of the inventory, the growing females and the males:
// of two of one moment the heavier, as a read newest first returns them
// through the weighings' (animal, date, weight) index, whichever was
// entered last.
TEST_F(ListadosPoblacion, ElUltimoPesajeDeUnMomentoEsElMasPesado)
{
    const qint32 cordera = alta(QStringLiteral("Cordera"), -1, QStringLiteral("2023-06-01"));
    const qint32 cordero = alta(QStringLiteral("Cordero"), 0, QStringLiteral("2023-06-01"));
    for (const qint32 id : {cordera, cordero})
        finca->ejecutar("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2024-01-05', 18.5), "
                        "(?, '2024-02-10 08:00:00', 30.5), (?, '2024-02-10 08:00:00', 20.5)",
                        {id, id, id});
    const struct {
        int codigo;
        int filas;
    } casos[] = {{1, 2}, {4, 1}, {5, 1}};
    for (const auto& k : casos) {
        ASSERT_TRUE(GenerarTabla(finca->conexion(), k.codigo)) << k.codigo;
        EXPECT_EQ(columna(QStringLiteral("Personalizado"), QStringLiteral("Kg")),
                  QStringList(k.filas, QStringLiteral("30.5")))
            << k.codigo;
    }
}

}  // namespace
