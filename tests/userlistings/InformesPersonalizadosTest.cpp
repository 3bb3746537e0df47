#include "listings/FincaListados.h"

#include "support/LecturaRechazada.h"

#include "listings/VentanasContadas.h"

#include "core/basFuncionesArchivos.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Statement.h"
#include "reports/basInformes.h"
#include "userlistings/AsistenteListado.h"
#include "userlistings/AsistenteReporte.h"
#include "userlistings/CPersonalizado.h"
#include "userlistings/FiltrosPersonalizados.h"
#include "userlistings/InformesPersonalizados.h"
#include "userlistings/ReportesPersonalizados.h"
#include "utilities/basReportes.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace personalizado;

TEST(PeriodosInforme, LosPeriodosTerminanEnElCorteYEmpiezanElDiaSiguienteAlAnterior)
{
    const auto D = [](int a, int m, int d) { return QDate(a, m, d); };
    EXPECT_EQ(PeriodosInforme(D(2024, 3, 15), 3, 1, Unidad::Meses),
              QList<Periodo>({{D(2023, 12, 16), D(2024, 1, 15)}, {D(2024, 1, 16), D(2024, 2, 15)}, {D(2024, 2, 16), D(2024, 3, 15)}}));
    EXPECT_EQ(PeriodosInforme(D(2024, 3, 31), 2, 1, Unidad::Meses),
              QList<Periodo>({{D(2024, 2, 1), D(2024, 2, 29)}, {D(2024, 3, 1), D(2024, 3, 31)}}));
    EXPECT_EQ(PeriodosInforme(D(2024, 3, 31), 1, 2, Unidad::Semanas), QList<Periodo>({{D(2024, 3, 18), D(2024, 3, 31)}}));
    EXPECT_EQ(AvanceInforme(8), QList<int>({12, 24, 36, 48, 60, 72, 84, 100}));
    EXPECT_EQ(AvanceInforme(1), QList<int>({100}));
    for (auto [periodos, periodicidad, vale] : {std::tuple{1, 1, true}, {12, 3, true}, {0, 1, false}, {13, 1, false}, {3, 0, false}})
        EXPECT_EQ(ValidarPeriodos(periodos, periodicidad).isEmpty(), vale) << periodos << " " << periodicidad;
}

// Females A to D weighing 40, none, 55 and 61 kg, male M 70 kg; the saved
// filters "Hembras" (one criterion) and "Todos" (none).
class InformesPersonalizadosTest : public FincaListadosTest {
protected:
    void SetUp() override
    {
        FincaListadosTest::SetUp();
        const QList<std::tuple<const char*, bool, QVariant>> animales{
            {"A", true, 40}, {"B", true, {}}, {"C", true, 55}, {"D", true, 61}, {"M", false, 70}};
        for (const auto& [nombre, hembra, peso] : animales) {
            const qint32 id = animal(QString::fromLatin1(nombre), hembra, QDate(2022, 1, 1));
            if (!peso.isNull())
                pesaje(id, QDate(2024, 1, 10), peso);
        }
        finca->ejecutar("UPDATE Animales SET Presente = -1");
        hembras = filtro("Hembras", {{"Poblacion", "Sexo", 1, "Hembras"}});
        todos = filtro("Todos", {});
        peso = idCampo("Peso");
        sexo = idCampo("Sexo");
        motor = std::make_unique<CPersonalizado>(finca->conexion());
    }
    qint32 filtro(const QString& nombre, const QList<std::tuple<QString, QString, int, QString>>& criterios)
    {
        CFiltroPersonalizado f(finca->conexion());
        f.Nombre = nombre;
        EXPECT_TRUE(f.Guardar());
        EXPECT_TRUE(basReportes::BorrarFiltro(*finca->conexion()));
        for (const auto& [s, i, t, v] : criterios)
            criterio(s, i, t, v);
        EXPECT_TRUE(CFiltroPersonalizadoDetalle(finca->conexion()).InsertarFiltros(f.IDFiltroPersonalizado));
        return f.IDFiltroPersonalizado;
    }
    qint32 idCampo(const QString& nombre)
    {
        return finca->conexion()->scalar("SELECT IDCampoPersonalizado FROM CampoPersonalizado WHERE Nombre = ?", {nombre}).toInt();
    }
    // The value cells of row `fila`, columns 1 to `n`.
    QStringList fila(int fila, int n)
    {
        QStringList r;
        for (int i = 1; i <= n; ++i) {
            const QVariant v = finca->conexion()->scalar(
                QStringLiteral("SELECT \"%1\" FROM InformePorTiempoPersonalizado WHERE \"Número\" = ?").arg(i), {fila});
            r << QString::number(v.toDouble());
        }
        return r;
    }
    // A one-period report of weights by time over `filtroTiempo`, and one by
    // sex over every animal: their ids.
    std::pair<qint32, qint32> pesosPorTiempoYPorSexo(qint32 filtroTiempo)
    {
        CPersonalizadoDatos t(finca->conexion());
        t.Nombre = "Pesos";
        t.Tipo = "T";
        t.Periodos = 1;
        EXPECT_TRUE(t.Guardar());
        EXPECT_NE(t.AgregarLinea(filtroTiempo, peso, kPromediar), 0);
        CPersonalizadoDatos k(finca->conexion());
        k.Nombre = "Por sexo";
        k.Tipo = "C";
        k.IDCampoCategorico = sexo;
        EXPECT_TRUE(k.Guardar());
        EXPECT_NE(k.AgregarLinea(todos, peso, kPromediar), 0);
        return {t.IDPersonalizadoDatos, k.IDPersonalizadoDatos};
    }
    // A table's rows in stored order; none when there is no such table.
    QStringList tabla(const QString& nombre) { return fincaprueba::filasDeTabla(*finca->conexion(), nombre); }
    qint32 hembras = 0, todos = 0, peso = 0, sexo = 0;
    std::unique_ptr<CPersonalizado> motor;
};

TEST_F(InformesPersonalizadosTest, PorTiempoCadaOperacionSobreLasHembras)
{
    CPersonalizadoDatos r(finca->conexion());
    r.Nombre = "Pesos";
    r.Tipo = "T";
    r.Periodos = 1;
    ASSERT_TRUE(r.Guardar());
    for (int op = kContar; op <= kDistintos; ++op)
        ASSERT_NE(r.AgregarLinea(hembras, peso, op), 0);
    QList<int> avance;
    ASSERT_TRUE(CalcularInformePorTiempo(*motor, r.IDPersonalizadoDatos, QDate(2024, 3, 15), Unidad::Meses,
                                         [&](int v) { avance << v; }));
    QStringList valores;
    for (int k = 1; k <= 7; ++k)
        valores << fila(k, 1);
    EXPECT_EQ(valores, QStringList({"3", "156", "52", "61", "40", "55", "3"}));
    EXPECT_EQ(avance, QList<int>({100}));
    EXPECT_EQ(finca->contar("InformePorTiempoPersonalizado", "IDFiltro <> 0"), 7);
    EXPECT_EQ(finca->conexion()->scalar("SELECT IDOperacion FROM InformePorTiempoPersonalizado WHERE \"Número\" = 7").toInt(), 7);
}

TEST_F(InformesPersonalizadosTest, PorTiempoOchoPeriodosYUnaLineaMasAllaDeLasFilas)
{
    finca->ejecutar("DELETE FROM InformePorTiempoPersonalizado WHERE \"Número\" > 1");
    CPersonalizadoDatos r(finca->conexion());
    r.Nombre = "Ocho";
    r.Tipo = "T";
    r.Periodos = 8;
    ASSERT_TRUE(r.Guardar());
    ASSERT_NE(r.AgregarLinea(todos, peso, kPromediar), 0);
    ASSERT_NE(r.AgregarLinea(hembras, idCampo("Animal"), kContar), 0);
    QList<int> avance;
    ASSERT_TRUE(CalcularInformePorTiempo(*motor, r.IDPersonalizadoDatos, QDate(2024, 3, 31), Unidad::Meses,
                                         [&](int v) { avance << v; }));
    EXPECT_EQ(avance, QList<int>({12, 24, 36, 48, 60, 72, 84, 100}));
    EXPECT_EQ(fila(1, 8).last(), "56.5");
    EXPECT_EQ(fila(2, 8).last(), "4") << "the animal itself counts the females by name";
}

// Totals refused as they are saved, in each run of the farmer's own that
// fills them: left or gone on past at the handler, the run goes on to its
// page (the report's, or the listing's and its window) with the totals
// saved so far, none here.
TEST_F(InformesPersonalizadosTest, UnosTotalesQueFallanNoDetienenSuPagina)
{
    const auto ids = pesosPorTiempoYPorSexo(hembras);
    const qint32 idTiempo = ids.first, idSexo = ids.second;
    ASSERT_FALSE(HasFailure());
    finca->ejecutar("INSERT INTO CampoListadoPersonalizado (IDListadoPersonalizado, IDCampoPersonalizado, Agrupado, Orden) "
                    "VALUES (1, ?, 0, 1)",
                    {peso});
    AsistenteReporte::Parametros p;
    p.fecha = QDate(2024, 3, 31);
    p.periodos = 1;
    VentanasContadas ventanas;
    basListados::instalarVentanas(&ventanas);
    InstalarPaginaListado();
    const auto informe = [&](AsistenteReporte::Clase clase, qint32 id) {
        AsistenteReporte a(finca->conexion(), clase);
        return a.Seleccionar(id) && a.MostrarReporte(*motor, p, {});
    };
    const struct {
        const char* caso;
        std::function<bool()> correr;
        QString pagina;  // the page the run writes, and a text of it
        const char* texto;
        int ventanas;
    } casos[] = {
        {"por tiempo", [&] { return informe(AsistenteReporte::Clase::PorTiempo, idTiempo); },
         basInformes::RutaReporte(), "<H2>Personalizado por tiempo</H2>", 0},
        {"por categoria", [&] { return informe(AsistenteReporte::Clase::PorCategoria, idSexo); },
         basInformes::RutaReporte(), "<H2>Personalizado categ", 0},
        {"los animales de un valor", [&] { return motor->GenerarListadoReporte(hembras, p.fecha); },
         basListados::RutaInforme(), "<H2>Totales</H2>", 1},
        {"el listado del asistente",
         [&] {
             AsistenteListado l(finca->conexion());
             l.listado().IDListadoPersonalizado = 1;
             return l.MostrarListado(*motor, {p.fecha, false, {}, {}, {}});
         },
         basListados::RutaInforme(), "<H2>Totales</H2>", 1},
    };
    for (const auto& c : casos)
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(std::string(c.caso) + ' ' + std::to_string(respuesta));
        // The drill-down lists what the report over time stored.
        ASSERT_TRUE(informe(AsistenteReporte::Clase::PorTiempo, idTiempo));
        QFile::remove(c.pagina);
        ventanas.mostradas = 0;
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        {
            fincaprueba::InsercionRechazada rechazo(*finca->conexion(), QStringLiteral("Totales"));
            EXPECT_TRUE(c.correr());
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("CPersonalizado.LlenarTotales")});
        }
        EXPECT_EQ(finca->contar("Totales"), 0);
        EXPECT_EQ(ventanas.mostradas, c.ventanas);
        QFile f(c.pagina);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(QString::fromUtf8(c.texto)));
    }
    EXPECT_EQ(fila(1, 1), QStringList{"52"});
    basListados::QuitarEscritores();
    basListados::instalarVentanas(nullptr);
}

// The listing's saved filters that cannot be read are the wizard's own
// step: left at the handler the run ends there, with no page; gone on past,
// it lists the animals without them, its page and window shown.
TEST_F(InformesPersonalizadosTest, LosFiltrosDelListadoQueNoSeLeenSonSuPaso)
{
    finca->ejecutar("INSERT INTO CampoListadoPersonalizado (IDListadoPersonalizado, IDCampoPersonalizado, Agrupado, Orden) "
                    "VALUES (1, ?, -1, 1)",
                    {peso});
    VentanasContadas ventanas;
    basListados::instalarVentanas(&ventanas);
    InstalarPaginaListado();
    for (const bool seguir : {false, true}) {
        SCOPED_TRACE(seguir);
        QFile::remove(basListados::RutaInforme());
        ventanas.mostradas = 0;
        dialogos.limpiar();
        dialogos.encolarRespuesta(seguir ? Dialogos::vbIgnore : Dialogos::vbAbort);
        AsistenteListado l(finca->conexion());
        l.listado().IDListadoPersonalizado = 1;
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("FiltroListadoPersonalizado"));
            EXPECT_EQ(l.MostrarListado(*motor, {QDate(2024, 3, 31), false, {}, {}, {}}), seguir);
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmListadoPersonalizadoAsistente.MostrarListado")});
        }
        EXPECT_EQ(ventanas.mostradas, seguir ? 1 : 0);
        EXPECT_EQ(QFile::exists(basListados::RutaInforme()), seguir);
    }
    basListados::QuitarEscritores();
    basListados::instalarVentanas(nullptr);
}

// Each period's dates are a step of the run: a failure noting them goes to
// the handler under the run's name, never under a name of its own.
TEST_F(InformesPersonalizadosTest, PorTiempoUnPeriodoQueNoSeAnotaEsDeLaCorrida)
{
    CPersonalizadoDatos r(finca->conexion());
    r.Nombre = "Tres";
    r.Tipo = "T";
    r.Periodos = 3;
    ASSERT_TRUE(r.Guardar());
    ASSERT_NE(r.AgregarLinea(todos, peso, kPromediar), 0);
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("FechasListados"));
    EXPECT_FALSE(CalcularInformePorTiempo(*motor, r.IDPersonalizadoDatos, QDate(2024, 3, 31), Unidad::Meses));
    EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmPersonalizadoAsistente.MostrarReporte")});
}

// Both wizards read a report's lines and their catalogue fields through
// the records that own them: a failed read is told under the record's name
// and the run stops.
TEST_F(InformesPersonalizadosTest, LasLineasYSusCamposSeLeenConSusRegistros)
{
    const auto ids = pesosPorTiempoYPorSexo(todos);
    const qint32 idTiempo = ids.first, idSexo = ids.second;
    ASSERT_FALSE(HasFailure());
    const struct {
        const char* tabla;
        const char* donde;
        std::function<bool()> correr;
    } casos[] = {
        {"PersonalizadoDetalle", "CPERSONALIZADODETALLE.ObtenerDetalleListado",
         [&] { return CalcularInformePorTiempo(*motor, idTiempo, QDate(2024, 3, 15), Unidad::Meses); }},
        {"CampoPersonalizado", "CCAMPOPERSONALIZADO.Init",
         [&] { return CalcularInformePorTiempo(*motor, idTiempo, QDate(2024, 3, 15), Unidad::Meses); }},
        {"PersonalizadoDetalle", "CPERSONALIZADODETALLE.ObtenerDetalleListado",
         [&] { return CalcularInformePorCategoria(*motor, idSexo); }},
        {"CampoPersonalizado", "CCAMPOPERSONALIZADO.Init",
         [&] { return CalcularInformePorCategoria(*motor, idSexo); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.donde);
        dialogos.encolarRespuesta(Dialogos::vbIgnore);
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromUtf8(c.tabla));
        EXPECT_FALSE(c.correr());
        EXPECT_EQ(rechazo.informados, QStringList{QString::fromUtf8(c.donde)});
    }
}

TEST_F(InformesPersonalizadosTest, PorCategoriaElPromedioDeCadaSexo)
{
    CPersonalizadoDatos r(finca->conexion());
    r.Nombre = "Por sexo";
    r.Tipo = "C";
    r.IDCampoCategorico = sexo;
    ASSERT_TRUE(r.Guardar());
    ASSERT_NE(r.AgregarLinea(todos, peso, kPromediar), 0);
    QStringList categorias;
    QList<int> barra;
    ASSERT_TRUE(CalcularInformePorCategoria(*motor, r.IDPersonalizadoDatos, &categorias, [&](int v) { barra << v; }));
    EXPECT_EQ(categorias, QStringList({"H", "M"}));
    EXPECT_EQ(fila(1, 2), QStringList({"52", "70"}));
    // One line: 5, 10, then three steps of 30 per category, held at 100.
    EXPECT_EQ(barra, QList<int>({5, 10, 40, 70, 100, 100, 100, 100}));

    r.IDCampoCategorico = 9999;
    ASSERT_TRUE(r.Guardar());
    EXPECT_FALSE(CalcularInformePorCategoria(*motor, r.IDPersonalizadoDatos));
    EXPECT_EQ(mensajes().last(), "El campo de categoría del reporte no está en el catálogo.");

    // A failed read goes to the handler under the category window's run.
    finca->ejecutar("ALTER TABLE PersonalizadoDatos RENAME TO PersonalizadoDatosAparte");
    EXPECT_FALSE(CalcularInformePorCategoria(*motor, r.IDPersonalizadoDatos));
    EXPECT_EQ(finca->contar("RegistroErrores", "Procedimiento = 'MostrarReporte' AND Objeto = 'frmPersonalizadoAsistenteCategoria'"), 1);
    finca->ejecutar("ALTER TABLE PersonalizadoDatosAparte RENAME TO PersonalizadoDatos");

    // A report line that cannot be saved is the line record's own failure.
    finca->ejecutar("ALTER TABLE PersonalizadoDetalle RENAME TO PersonalizadoDetalleAparte");
    EXPECT_EQ(r.AgregarLinea(todos, peso, kSumar), 0);
    EXPECT_EQ(finca->contar("RegistroErrores", "Procedimiento = 'Guardar' AND Objeto = 'CPERSONALIZADODETALLE'"), 1);
    finca->ejecutar("ALTER TABLE PersonalizadoDetalleAparte RENAME TO PersonalizadoDetalle");

    // A report that cannot be deleted: under the record's "Eliminar".
    finca->ejecutar("CREATE TEMP TRIGGER falla BEFORE DELETE ON PersonalizadoDatos BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_FALSE(r.EliminarReporte(r.IDPersonalizadoDatos));
    EXPECT_EQ(finca->contar("RegistroErrores", "Procedimiento = 'Eliminar' AND Objeto = 'CPERSONALIZADODATOS'"), 1);
    finca->ejecutar("DROP TRIGGER falla");
}

// Values that differ only in letter case are one value, as every comparison
// the database makes: one category, counted once, and the drill-down of
// that category lists the animals of both spellings.
TEST_F(InformesPersonalizadosTest, LasMayusculasNoSeparanCategoriasNiValores)
{
    auto c = finca->conexion();
    c->execute("INSERT INTO CampoPersonalizado (Nombre, Tipo, Consulta, Activo) VALUES ('Marca', 'N', "
               "'CASE WHEN a.Nombre IN (''A'', ''C'') THEN ''merino'' ELSE ''Merino'' END', -1)");
    const qint32 marca = idCampo("Marca");
    CPersonalizadoDatos r(c);
    r.Nombre = "Por marca";
    r.Tipo = "C";
    r.IDCampoCategorico = marca;
    ASSERT_TRUE(r.Guardar());
    ASSERT_NE(r.AgregarLinea(todos, idCampo("Animal"), kContar), 0);
    ASSERT_NE(r.AgregarLinea(todos, marca, kDistintos), 0);
    QStringList categorias;
    ASSERT_TRUE(CalcularInformePorCategoria(*motor, r.IDPersonalizadoDatos, &categorias));
    ASSERT_EQ(categorias.size(), 1) << categorias.join(",").toStdString();
    EXPECT_EQ(categorias.first().toLower(), "merino");
    EXPECT_EQ(fila(1, 1), QStringList({"5"}));
    EXPECT_EQ(fila(2, 1), QStringList({"1"}));
    EXPECT_EQ(motor->ObtenerCantidadGrupo(marca), 1);
    ASSERT_TRUE(motor->ObtenerSeleccionadosFiltradosCategoria(todos, categorias.first().toUpper()));
    EXPECT_EQ(finca->contar("Personalizado"), 5);

    for (LecturaPeriodos lectura : {LecturaPeriodos::Compartida, LecturaPeriodos::PorPeriodo}) {
        CPersonalizadoDatos t(c);
        t.Nombre = "Marcas";
        t.Tipo = "T";
        t.Periodos = 2;
        ASSERT_TRUE(t.Guardar());
        ASSERT_NE(t.AgregarLinea(todos, marca, kDistintos), 0);
        ASSERT_NE(t.AgregarLinea(hembras, marca, kDistintos), 0);
        CPersonalizado m(c);
        ASSERT_TRUE(CalcularInformePorTiempo(m, t.IDPersonalizadoDatos, QDate(2024, 3, 31), Unidad::Meses, {}, lectura));
        EXPECT_EQ(fila(1, 2), QStringList({"1", "1"}));
        EXPECT_EQ(fila(2, 2), QStringList({"1", "1"}));
    }
}

// A report by category looks at the animals on its own date, whatever
// projection date the last listing left: the paddock each animal is in on
// the report's date makes its category.
TEST_F(InformesPersonalizadosTest, PorCategoriaLasCeldasCalculadasVanALaFechaDelReporte)
{
    finca->ejecutar("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (901, 'Loma', -1), (902, 'Bajo', -1)");
    finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) "
                    "SELECT 901, IDAnimal, '2024-01-01', '2024-02-01' FROM Animales");
    finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) "
                    "SELECT 902, IDAnimal, '2024-02-01', NULL FROM Animales");
    // The last listing's projection date, months after the report's.
    ASSERT_TRUE(basFunciones::GuardarFechasListados(QDate(2024, 6, 30), QDate(2024, 1, 1), QDate(2024, 6, 30)));
    CPersonalizadoDatos r(finca->conexion());
    r.Nombre = "Por potrero";
    r.Tipo = "C";
    r.Fecha = QDate(2024, 1, 15);
    r.IDCampoCategorico = idCampo("Localización potrero");
    ASSERT_TRUE(r.Guardar());
    ASSERT_NE(r.AgregarLinea(todos, idCampo("Animal"), kContar), 0);
    QStringList categorias;
    ASSERT_TRUE(CalcularInformePorCategoria(*motor, r.IDPersonalizadoDatos, &categorias));
    EXPECT_EQ(categorias, QStringList({"Loma"}));
    EXPECT_EQ(fila(1, 1), QStringList({"5"}));
    const basFunciones::FechasListados f = basFunciones::ObtenerFechasListados();
    EXPECT_EQ(f.Proyeccion, QDate(2024, 1, 15));
    EXPECT_EQ(f.Final, QDate(2024, 1, 15));
    EXPECT_EQ(f.Inicial, QDate(1800, 1, 1));
}

// A category whose figure cannot be stored is one step of the run: gone on
// past it, its cell stays empty and the next line is worked and shown.
TEST_F(InformesPersonalizadosTest, PorCategoriaUnaCifraQueFallaSeSaltaYElReporteSigue)
{
    CPersonalizadoDatos r(finca->conexion());
    r.Nombre = "Por sexo";
    r.Tipo = "C";
    r.IDCampoCategorico = sexo;
    ASSERT_TRUE(r.Guardar());
    ASSERT_NE(r.AgregarLinea(todos, peso, kPromediar), 0);
    ASSERT_NE(r.AgregarLinea(todos, peso, kSumar), 0);
    finca->ejecutar("CREATE TEMP TRIGGER falla BEFORE UPDATE ON InformePorTiempoPersonalizado WHEN OLD.\"Número\" = 1 AND NEW.IDOperacion <> 0 "
                    "BEGIN SELECT RAISE(ABORT, 'x'); END");
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    EXPECT_TRUE(CalcularInformePorCategoria(*motor, r.IDPersonalizadoDatos));
    finca->ejecutar("DROP TRIGGER falla");
    EXPECT_EQ(finca->contar("RegistroErrores", "Procedimiento = 'MostrarReporte' AND Objeto = 'frmPersonalizadoAsistenteCategoria'"), 2);
    EXPECT_EQ(fila(2, 2), QStringList({"156", "70"}));
}

// More categories than the table's columns: the first ones are stored and
// the report is still made.
TEST_F(InformesPersonalizadosTest, PorCategoriaMasDeCincuentaCategoriasGuardaLasPrimeras)
{
    QHash<QString, double> pesos{{"A", 40}, {"B", 0}, {"C", 55}, {"D", 61}, {"M", 70}};
    for (int i = 1; i <= 56; ++i) {
        const QString nombre = QStringLiteral("X%1").arg(i, 2, 10, QLatin1Char('0'));
        pesaje(animal(nombre, true, QDate(2022, 1, 1)), QDate(2024, 1, 10), 100 + i);
        pesos[nombre] = 100 + i;
    }
    // Each animal its own breeder: 61 categories.
    finca->ejecutar("UPDATE Animales SET Presente = -1, Criador = Nombre");
    CPersonalizadoDatos r(finca->conexion());
    r.Nombre = "Por criador";
    r.Tipo = "C";
    r.IDCampoCategorico = idCampo("Criador");
    ASSERT_TRUE(r.Guardar());
    ASSERT_NE(r.AgregarLinea(todos, peso, kPromediar), 0);
    QStringList categorias;
    ASSERT_TRUE(CalcularInformePorCategoria(*motor, r.IDPersonalizadoDatos, &categorias));
    ASSERT_EQ(categorias.size(), 61);
    QStringList esperado;
    for (int j = 0; j < 50; ++j)
        esperado << QString::number(pesos.value(categorias[j]));
    EXPECT_EQ(fila(1, 50), esperado);
    EXPECT_FALSE(finca->conexion()->columnNames("InformePorTiempoPersonalizado").contains("51"));
}

// A value clicked on the report page lists the animals stored behind it:
// the filter's block at the period's end, or its rows of one category.
TEST_F(InformesPersonalizadosTest, ElDesgloseDeUnValorEsSuBloqueGuardado)
{
    CPersonalizadoDatos t(finca->conexion());
    t.Nombre = "Pesos";
    t.Tipo = "T";
    t.Periodos = 2;
    ASSERT_TRUE(t.Guardar());
    ASSERT_NE(t.AgregarLinea(hembras, peso, kPromediar), 0);
    ASSERT_NE(t.AgregarLinea(todos, peso, kContar), 0);
    ASSERT_TRUE(CalcularInformePorTiempo(*motor, t.IDPersonalizadoDatos, QDate(2024, 3, 31), Unidad::Meses));

    ASSERT_TRUE(motor->ObtenerSeleccionadosFiltrados(hembras, QDate(2024, 3, 31)));
    EXPECT_EQ(finca->contar("Personalizado"), 4);
    ASSERT_TRUE(motor->ObtenerSeleccionadosFiltrados(todos, QDate(2024, 3, 31)));
    EXPECT_EQ(finca->contar("Personalizado"), 5);
    EXPECT_FALSE(finca->conexion()->columnNames("Personalizado").contains("Fecha"));
    ASSERT_TRUE(motor->ObtenerSeleccionadosFiltrados(todos, QDate(2024, 3, 30)));
    EXPECT_EQ(finca->contar("Personalizado"), 0) << "no block was stored under another date";

    CPersonalizadoDatos c(finca->conexion());
    c.Nombre = "Por sexo";
    c.Tipo = "C";
    c.IDCampoCategorico = sexo;
    ASSERT_TRUE(c.Guardar());
    ASSERT_NE(c.AgregarLinea(todos, peso, kPromediar), 0);
    ASSERT_TRUE(CalcularInformePorCategoria(*motor, c.IDPersonalizadoDatos));
    ASSERT_TRUE(motor->ObtenerSeleccionadosFiltradosCategoria(todos, "M"));
    EXPECT_EQ(finca->contar("Personalizado"), 1);
    ASSERT_TRUE(motor->ObtenerSeleccionadosFiltradosCategoria(todos, "x' OR '1'='1"));
    EXPECT_EQ(finca->contar("Personalizado"), 0) << "the category is a value, not SQL";

    ASSERT_TRUE(motor->EliminarTablaPersonalizadoFiltradoTmp());
    EXPECT_FALSE(motor->ObtenerSeleccionadosFiltrados(todos, QDate(2024, 3, 31)));
    EXPECT_EQ(mensajes().last(), "Los animales de este valor ya no están guardados: genere el informe otra vez.");
}

TEST_F(InformesPersonalizadosTest, ExportarDosVecesDejaUnaCopia)
{
    CPersonalizadoDatos r(finca->conexion());
    r.Nombre = "Pesos";
    r.Tipo = "T";
    r.Periodos = 3;
    ASSERT_TRUE(r.Guardar());
    EXPECT_TRUE(finca->conexion()
                    ->scalar("SELECT IDCampoCategorico FROM PersonalizadoDatos WHERE IDPersonalizadoDatos = ?",
                             {r.IDPersonalizadoDatos})
                    .isNull())
        << "a report over time has no category field";
    ASSERT_NE(r.AgregarLinea(hembras, peso, kContar), 0);
    ASSERT_NE(r.AgregarLinea(hembras, peso, kPromediar), 0);
    const QString otra = fincaprueba::copiarPlantilla(QStringLiteral("otra.fin"));
    for (int vez = 0; vez < 2; ++vez) {
        QStringList fallidos;
        ASSERT_TRUE(ExportarReportes(finca->conexion(), {QStringLiteral("Pesos")}, otra, &fallidos)) << vez;
        EXPECT_TRUE(fallidos.isEmpty());
    }
    auto d = fincaprueba::abrir(otra);
    EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM PersonalizadoDatos WHERE Nombre = 'Pesos' AND Periodos = 3 "
                        "AND IDCampoCategorico IS NULL").toInt(),
              1);
    EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM PersonalizadoDetalle").toInt(), 2);
    EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM FiltroPersonalizado").toInt(), 1);
    EXPECT_EQ(d->scalar("SELECT Subsistema || '|' || Item || '|' || Tipo || '|' || Valor FROM FiltroPersonalizadoDetalle")
                  .toString(),
              "Poblacion|Sexo|1|Hembras");
    EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM FiltroPersonalizadoDetalle").toInt(), 1);
    EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM PersonalizadoDetalle l JOIN FiltroPersonalizado f "
                        "ON f.IDFiltroPersonalizado = l.IDFiltroPersonalizado JOIN CampoPersonalizado c "
                        "ON c.IDCampoPersonalizado = l.IDCampoPersonalizado WHERE f.Nombre = 'Hembras' AND c.Nombre = 'Peso'")
                  .toInt(),
              2);
    d.reset();

    EXPECT_FALSE(ExportarReportes(finca->conexion(), {QStringLiteral("Pesos")}, finca->conexion()->path()));
    EXPECT_EQ(mensajes().last(), kMismaFinca);
    EXPECT_TRUE(basFunciones::AbrirBaseDatosAccess(otra) != nullptr) << "the other farm is closed again";

    // A line the other farm refuses goes to the handler under the copy's
    // own trap; the report is listed as not exported and nothing of it stays.
    r.Nombre = "Otro";
    r.IDPersonalizadoDatos = 0;
    ASSERT_TRUE(r.Guardar());
    ASSERT_NE(r.AgregarLinea(hembras, peso, kContar), 0);
    fincaprueba::abrir(otra)->execute(
        "CREATE TRIGGER falla BEFORE INSERT ON PersonalizadoDetalle WHEN NEW.IDPersonalizadoDatos IN "
        "(SELECT IDPersonalizadoDatos FROM PersonalizadoDatos WHERE Nombre = 'Otro') BEGIN SELECT RAISE(ABORT, 'x'); END");
    QStringList fallidos;
    EXPECT_FALSE(ExportarReportes(finca->conexion(), {QStringLiteral("Otro")}, otra, &fallidos));
    EXPECT_EQ(fallidos, QStringList({"Otro"}));
    EXPECT_EQ(finca->contar("RegistroErrores",
                            "Procedimiento = 'ClonarReporteEnFincaDestino' AND Objeto = 'CPERSONALIZADODATOS' AND Paso = 1"),
              1);
    EXPECT_EQ(fincaprueba::abrir(otra)->scalar("SELECT COUNT(*) FROM PersonalizadoDatos WHERE Nombre = 'Otro'").toInt(), 0);
}

// The filter lines replaced in the other farm leave their tombstones there;
// one that cannot be written stops the copy with the old lines kept.
TEST_F(InformesPersonalizadosTest, ExportarDeNuevoDejaLasLapidasDelFiltroReemplazado)
{
    CPersonalizadoDatos r(finca->conexion());
    r.Nombre = "Pesos";
    r.Tipo = "T";
    r.Periodos = 3;
    ASSERT_TRUE(r.Guardar());
    ASSERT_NE(r.AgregarLinea(hembras, peso, kContar), 0);
    const QString otra = fincaprueba::copiarPlantilla(QStringLiteral("otra.fin"));
    ASSERT_TRUE(ExportarReportes(finca->conexion(), {QStringLiteral("Pesos")}, otra));
    const auto guidLinea = [&] {
        return fincaprueba::abrir(otra)->scalar("SELECT GuidFiltroPersonalizadoDetalle FROM FiltroPersonalizadoDetalle").toString();
    };
    const QString primera = guidLinea();
    ASSERT_FALSE(primera.isEmpty());

    fincaprueba::abrir(otra)->execute(
        "CREATE TRIGGER falla BEFORE INSERT ON RegistroEliminado WHEN NEW.NombreTabla = 'FiltroPersonalizadoDetalle' "
        "BEGIN SELECT RAISE(ABORT, 'x'); END");
    QStringList fallidos;
    EXPECT_FALSE(ExportarReportes(finca->conexion(), {QStringLiteral("Pesos")}, otra, &fallidos));
    EXPECT_EQ(fallidos, QStringList({"Pesos"}));
    EXPECT_EQ(guidLinea(), primera) << "the line whose tombstone failed is not deleted";

    fincaprueba::abrir(otra)->execute("DROP TRIGGER falla");
    ASSERT_TRUE(ExportarReportes(finca->conexion(), {QStringLiteral("Pesos")}, otra));
    auto d = fincaprueba::abrir(otra);
    EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM FiltroPersonalizadoDetalle").toInt(), 1);
    EXPECT_NE(guidLinea(), primera);
    EXPECT_EQ(d->scalar("SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla = 'FiltroPersonalizadoDetalle' "
                        "AND GuidRegistro = ?", {primera})
                  .toInt(),
              1);
}

// By name both sides: the first report a name finds is copied, onto the
// first of that name there; the catalogue numbers go as they are.
TEST_F(InformesPersonalizadosTest, ExportarPorNombreConLosNumerosDelCatalogo)
{
    auto c = finca->conexion();
    c->execute("INSERT INTO CampoPersonalizado (Nombre, Tipo, Consulta, Activo) VALUES ('Solo aqui', 'N', 'a.Nombre', -1)");
    const qint32 propio = qint32(c->lastInsertRowId());
    for (int periodos : {3, 7}) {
        CPersonalizadoDatos r(c);
        r.Nombre = "Pesos";
        r.Tipo = "T";
        r.Periodos = periodos;
        ASSERT_TRUE(r.Guardar());
        ASSERT_NE(r.AgregarLinea(hembras, periodos == 3 ? propio : peso, kContar), 0);
    }
    const QString otra = fincaprueba::copiarPlantilla(QStringLiteral("otra-nombres.fin"));
    {
        auto d = fincaprueba::abrir(otra);
        d->execute("INSERT INTO PersonalizadoDatos (Nombre, Tipo, Periodos, Temporal) VALUES ('Pesos', 'T', 1, 0), "
                   "('Pesos', 'T', 2, 0)");
    }
    ASSERT_TRUE(ExportarReportes(c, {QStringLiteral("Pesos")}, otra));
    auto d = fincaprueba::abrir(otra);
    EXPECT_EQ(d->scalar("SELECT group_concat(Periodos, ',') FROM (SELECT Periodos FROM PersonalizadoDatos "
                        "WHERE Nombre = 'Pesos' ORDER BY IDPersonalizadoDatos)").toString(),
              QStringLiteral("3,2"));
    EXPECT_EQ(d->scalar("SELECT IDCampoPersonalizado FROM PersonalizadoDetalle").toInt(), propio);
    EXPECT_TRUE(d->scalar("SELECT 1 FROM CampoPersonalizado WHERE IDCampoPersonalizado = ?", {propio}).isNull());

    // No name: nothing written.
    const qint64 lineas = d->scalar("SELECT COUNT(*) FROM PersonalizadoDetalle").toLongLong();
    d.reset();
    EXPECT_TRUE(ExportarReportes(c, {}, otra));
    EXPECT_EQ(fincaprueba::abrir(otra)->scalar("SELECT COUNT(*) FROM PersonalizadoDetalle").toLongLong(), lineas);
}

// A report chosen from a list that another window has since emptied of it:
// the header takes its number and keeps the rest, so the next save stores a
// new report and the one chosen before stays as it was.
TEST_F(InformesPersonalizadosTest, ElegirUnInformeQueYaNoEstaTomaSuNumero)
{
    CPersonalizadoDatos r(finca->conexion());
    r.Nombre = "Pesos";
    r.Tipo = "T";
    r.Periodos = 3;
    ASSERT_TRUE(r.Guardar());
    AsistenteReporte a(finca->conexion(), AsistenteReporte::Clase::PorTiempo);
    ASSERT_TRUE(a.Seleccionar(r.IDPersonalizadoDatos));
    const qint32 ido = r.IDPersonalizadoDatos + 100;
    EXPECT_FALSE(a.Seleccionar(ido));
    EXPECT_EQ(a.cabecera().IDPersonalizadoDatos, ido);
    EXPECT_EQ(a.cabecera().Nombre, QStringLiteral("Pesos"));
    a.cabecera().Periodos = 5;
    ASSERT_TRUE(a.cabecera().Guardar());
    EXPECT_NE(a.cabecera().IDPersonalizadoDatos, r.IDPersonalizadoDatos);
    EXPECT_EQ(finca->conexion()
                  ->scalar("SELECT Periodos FROM PersonalizadoDatos WHERE IDPersonalizadoDatos = ?", {r.IDPersonalizadoDatos})
                  .toInt(),
              3);
    EXPECT_EQ(finca->conexion()->scalar("SELECT COUNT(*) FROM PersonalizadoDatos").toInt(), 2);
}

// A destination that is the open farm, or that does not open as a farm,
// is refused with its message and nothing is written.
TEST_F(InformesPersonalizadosTest, ExportarAUnDestinoQueNoSirveLoDice)
{
    CPersonalizadoDatos r(finca->conexion());
    r.Nombre = "Pesos";
    r.Tipo = "T";
    ASSERT_TRUE(r.Guardar());
    const QString noFinca = fincaprueba::nuevaRuta(QStringLiteral("notas.fin"));
    {
        QFile f(noFinca);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es una finca\n");
    }
    const struct {
        const char* caso;
        QString ruta, mensaje;
    } casos[] = {
        {"la misma finca", finca->conexion()->path(), kMismaFinca},
        {"un archivo que no es finca", noFinca, kSinFincaDestino},
        {"una ruta sin archivo", fincaprueba::nuevaRuta(QStringLiteral("falta.fin")), kSinFincaDestino},
    };
    for (const auto& c : casos) {
        EXPECT_FALSE(ExportarReportes(finca->conexion(), {QStringLiteral("Pesos")}, c.ruta)) << c.caso;
        EXPECT_EQ(mensajes().last().toStdString(), c.mensaje.toStdString()) << c.caso;
    }
}

// A report whose periods cannot share one build (a cell the pass computes
// in the first or a later period, a computed field, a filter that cuts the
// table) gives, the default way, what building every period gives; so does
// one that shares it, with cells the pass writes otherwise (the sex as H or
// M, a missing weight as "-").
TEST_F(InformesPersonalizadosTest, PorTiempoSinConstruccionCompartidaComoElDeCadaPeriodo)
{
    auto c = finca->conexion();
    c->execute("INSERT INTO CampoPersonalizado (Nombre, Tipo, Consulta, Activo) VALUES ('Marca', 'N', "
               "'CASE WHEN fl.Final > ''2024-02-15'' THEN ''Calculado'' ELSE a.Nombre END', -1), ('Marca inicial', 'N', "
               "'CASE WHEN fl.Final < ''2024-02-15'' THEN ''Calculado'' ELSE a.Nombre END', -1)");
    const qint32 tratadas = filtro("Tratadas", {{"Kardex", "Elemento", 1, "Ivermectina"}});
    const std::tuple<const char*, qint32, const char*> casos[] = {
        {"Marca", hembras, "la marca pasa a Calculado en el tercer periodo"},
        {"Marca inicial", hembras, "la marca es Calculado en el primer periodo"},
        {"Sexo", todos, "una construccion compartida"},
        {"Raza", todos, "un campo calculado"},
        {"Peso", tratadas, "un filtro que corta la tabla"},
    };
    for (const auto& [campo, filtroLinea, caso] : casos) {
        CPersonalizadoDatos r(c);
        r.Nombre = QString::fromUtf8(caso);
        r.Tipo = "T";
        r.Periodos = 3;
        ASSERT_TRUE(r.Guardar());
        ASSERT_NE(r.AgregarLinea(filtroLinea, idCampo(QString::fromUtf8(campo)), kDistintos), 0);
        ASSERT_NE(r.AgregarLinea(hembras, peso, kPromediar), 0);
        const auto correr = [&](LecturaPeriodos lectura) {
            CPersonalizado m(c);
            EXPECT_TRUE(CalcularInformePorTiempo(m, r.IDPersonalizadoDatos, QDate(2024, 3, 31), Unidad::Meses, {}, lectura))
                << caso;
            return std::tuple{m.Evaluaciones(), tabla("InformePorTiempoPersonalizado"), tabla("PersonalizadoFiltradoTmp"),
                              tabla("Personalizado"), tabla("Incluidos"), tabla("Filtro")};
        };
        const auto cada = correr(LecturaPeriodos::PorPeriodo);
        const auto compartida = correr(LecturaPeriodos::Compartida);
        EXPECT_EQ(std::get<0>(compartida), std::get<0>(cada)) << caso;
        EXPECT_TRUE(compartida == cada) << caso;
        EXPECT_FALSE(std::get<2>(cada).isEmpty()) << caso;
    }
}

// The listing dates of one month of 2024.
static void periodo(int mes)
{
    const QDate fin = QDate(2024, mes, 1).addMonths(1).addDays(-1);
    basFunciones::GuardarFechasListados(fin, QDate(2024, mes, 1), fin);
}

// The next period's table worked out over the previous one is, cell for
// cell and in both tables, the one its whole build gives; a table whose
// cells the pass computes, or whose kept columns may read what a run
// writes, is left to that build untouched.
TEST_F(InformesPersonalizadosTest, LaTablaDelPeriodoSobreLaAnteriorComoSuConstruccion)
{
    auto c = finca->conexion();
    finca->ejecutar("UPDATE Animales SET Nacimiento = ? WHERE Nombre = 'C'", {QDate(2023, 11, 20)});
    c->execute("INSERT INTO CampoPersonalizado (Nombre, Tipo, Consulta, Activo) VALUES "
               "('Marca', 'N', 'CASE WHEN fl.Final > ''2024-02-15'' THEN ''Calculado'' ELSE a.Nombre END', -1), "
               "('Apodo', 'N', 'CASE WHEN a.Nombre = ''D'' THEN ''Calc'' ELSE a.Nombre END', -1), "
               "('Pesajes', 'N', '(SELECT COUNT(*) FROM Pesajes p WHERE p.IDAnimal = a.IDAnimal)', -1), "
               "('PesoDelMes', 'N', 'CASE WHEN fl.Final > ''2024-02-15'' THEN upe.UltimoPeso ELSE 0 END', -1)");
    const std::tuple<QStringList, bool, const char*> casos[] = {
        {{"Edad en meses", "Peso"}, true, "la edad cambia, el peso se queda"},
        {{"PesoDelMes", "Edad en meses"}, true, "una celda del periodo que lee el último pesaje"},
        {{"Sexo", "Edad en días", "Días desde el último parto"}, true, "celdas que el paso escribe de otra forma"},
        {{"Marca", "Peso"}, false, "la marca pasa a Calculado en el segundo periodo"},
        {{"Raza", "Edad en meses"}, false, "un campo calculado"},
        {{"Apodo", "Edad en meses"}, false, "una celda fija que el paso registra"},
        {{"Pesajes", "Edad en meses"}, false, "una columna fija que lee otra tabla"},
    };
    for (const auto& [nombres, servida, caso] : casos) {
        QVariantList campos;
        for (const QString& n : nombres)
            campos << idCampo(n);
        // What the whole build gives each month.
        std::vector<QStringList> enteras;
        for (int mes = 1; mes <= 3; ++mes) {
            periodo(mes);
            CPersonalizado entera(c);
            ASSERT_TRUE(entera.CrearTablaPersonalizadoTemporal(campos)) << caso;
            enteras.push_back(tabla("Personalizado"));
        }
        CPersonalizado m(c);
        periodo(1);
        ASSERT_TRUE(m.CrearTablaPersonalizadoTemporal(campos)) << caso;
        for (int mes = 2; mes <= 3; ++mes) {
            // A filter's cut of the table does not reach the next period's.
            finca->ejecutar("DELETE FROM Personalizado WHERE rowid % 2 = 0");
            const QStringList cortada = tabla("Personalizado"), previa = tabla("PersonalizadoTmp");
            periodo(mes);
            const std::optional<bool> hecha = m.CrearTablaDelPeriodo(campos);
            if (!servida) {
                EXPECT_EQ(hecha, std::nullopt) << caso;
                EXPECT_EQ(tabla("Personalizado"), cortada) << caso;
                EXPECT_EQ(tabla("PersonalizadoTmp"), previa) << caso;
                break;
            }
            ASSERT_EQ(hecha, std::optional(true)) << caso << " " << mes;
            EXPECT_NE(enteras[size_t(mes) - 1], enteras[size_t(mes) - 2]) << caso << ": the month changes a cell";
            EXPECT_EQ(tabla("Personalizado"), enteras[size_t(mes) - 1]) << caso << " " << mes;
            EXPECT_EQ(tabla("PersonalizadoTmp"), enteras[size_t(mes) - 1]) << caso << " " << mes;
        }
    }
}

// Past the first period over the previous table, the period cells of
// animals alike in what the cells read of them (the birth day written in
// several forms, the sex and colour, the number) are what each row's
// own gives; a cell that reads another table too. Each period's tables are
// the whole build's, rows and numbers; written to the copy alone, the copy
// is, and the table is left empty as the copy declared, which a judging
// over the copy then fills as it cuts the whole table; so too while the
// run keeps its readings, the next build taking the copy as it wrote it.
TEST_F(InformesPersonalizadosTest, LasCeldasDelPeriodoDeAnimalesParecidosComoLasDeCadaFila)
{
    auto c = finca->conexion();
    // Enough alike animals for the sets to be worth it.
    for (int i = 0; i < 12; ++i)
        animal(QStringLiteral("N%1").arg(i), i % 2 == 0, QDate(2022, 1, 1));
    finca->ejecutar("UPDATE Animales SET Presente = -1");
    finca->ejecutar("UPDATE Animales SET Nacimiento = '2022-01-01 00:00:00' WHERE Nombre = 'B'");
    finca->ejecutar("UPDATE Animales SET Nacimiento = '2022/01/01' WHERE Nombre = 'D'");
    c->execute("INSERT INTO CampoPersonalizado (Nombre, Tipo, Consulta, Activo) VALUES "
               "('DiasDelMes', 'N', 'julianday(fl.Final) - julianday(a.Nacimiento)', -1), "
               "('SexoDelMes', 'N', 'CASE WHEN a.Sexo THEN fl.Final ELSE a.Color || fl.Inicial END', -1), "
               "('FilaDelMes', 'N', 'a.IDAnimal || ''-'' || fl.Final', -1), "
               "('PesajesHasta', 'N', '(SELECT COUNT(*) FROM Pesajes p WHERE p.IDAnimal = a.IDAnimal AND p.Fecha <= fl.Final)', -1)");
    const QStringList casos[] = {
        {"DiasDelMes", "Peso"},
        {"Peso", "SexoDelMes", "Edad en meses"},
        {"FilaDelMes", "Peso"},
        {"PesajesHasta", "Edad en meses"},
    };
    const auto numeradas = [&](const QString& t) { return fincaprueba::filasDeTabla(*c, t, QStringLiteral("rowid"), true); };
    for (const QStringList& nombres : casos) {
        QVariantList campos;
        for (const QString& n : nombres)
            campos << idCampo(n);
        // Each month's whole table, its copy's declaration and its rows the
        // filter keeps.
        std::vector<std::tuple<QStringList, QString, QStringList>> enteras;
        for (int mes = 1; mes <= 4; ++mes) {
            periodo(mes);
            CPersonalizado entera(c);
            ASSERT_TRUE(entera.CrearTablaPersonalizadoTemporal(campos)) << nombres.join(u", ").toStdString();
            const QStringList filas = numeradas("Personalizado");
            const QString declarada = fincaprueba::esquemaDe(*c, "PersonalizadoTmp");
            ASSERT_TRUE(entera.ObtenerSeleccionados(hembras, QDate(2024, mes, 1)));
            enteras.emplace_back(filas, declarada, numeradas("Personalizado"));
        }
        for (const int modo : {0, 1, 2}) {
            const bool soloLaCopia = modo > 0;
            const std::string caso = nombres.join(u", ").toStdString()
                                     + (modo == 1 ? ", solo la copia" : modo == 2 ? ", solo la copia en una corrida" : "");
            CPersonalizado m(c);
            m.MantenerUltimos(modo == 2);
            periodo(1);
            ASSERT_TRUE(m.CrearTablaPersonalizadoTemporal(campos)) << caso;
            for (int mes = 2; mes <= 4; ++mes) {
                finca->ejecutar("DELETE FROM Personalizado WHERE rowid % 2 = 0");
                periodo(mes);
                const auto& [filas, declarada, cortadas] = enteras[size_t(mes) - 1];
                ASSERT_EQ(m.CrearTablaDelPeriodo(campos, soloLaCopia), std::optional(true)) << caso << " " << mes;
                EXPECT_EQ(numeradas("PersonalizadoTmp"), filas) << caso << " " << mes;
                EXPECT_EQ(fincaprueba::esquemaDe(*c, "PersonalizadoTmp"), declarada) << caso << " " << mes;
                if (!soloLaCopia) {
                    EXPECT_EQ(numeradas("Personalizado"), filas) << caso << " " << mes;
                    continue;
                }
                EXPECT_TRUE(numeradas("Personalizado").isEmpty()) << caso << " " << mes;
                EXPECT_EQ(c->columnNames("Personalizado"), c->columnNames("PersonalizadoTmp")) << caso << " " << mes;
                ASSERT_TRUE(m.ObtenerSeleccionadosDeLaCopia(hembras, QDate(2024, mes, 1))) << caso << " " << mes;
                EXPECT_EQ(numeradas("Personalizado"), cortadas) << caso << " " << mes;
                EXPECT_EQ(numeradas("PersonalizadoTmp"), filas) << caso << " " << mes;
            }
        }
    }
}

// A previous row the next period cannot seek (its animal gone, or none, at
// the start, middle or end of the table) leaves that period to its whole
// build, both tables untouched.
TEST_F(InformesPersonalizadosTest, LaTablaDelPeriodoSinElAnimalDeUnaFilaPreviaQuedaALaConstruccion)
{
    auto c = finca->conexion();
    const QVariantList campos{idCampo("Edad en meses"), idCampo("Peso")};
    const std::pair<const char*, const char*> casos[] = {
        {"UPDATE PersonalizadoTmp SET Animal = '999999' WHERE rowid = (SELECT MIN(rowid) FROM PersonalizadoTmp)",
         "la primera"},
        {"UPDATE PersonalizadoTmp SET Animal = NULL WHERE rowid = (SELECT MIN(rowid) + 1 FROM PersonalizadoTmp)",
         "una del medio sin animal"},
        {"INSERT INTO PersonalizadoTmp (Animal) VALUES ('999999')", "una al final"},
        {"UPDATE PersonalizadoTmp SET Animal = '0' || Animal WHERE rowid = (SELECT MIN(rowid) + 1 FROM PersonalizadoTmp)",
         "una con el número escrito de otra forma"},
    };
    for (const auto& [cambio, caso] : casos) {
        CPersonalizado m(c);
        periodo(1);
        ASSERT_TRUE(m.CrearTablaPersonalizadoTemporal(campos)) << caso;
        periodo(2);
        ASSERT_EQ(m.CrearTablaDelPeriodo(campos), std::optional(true)) << caso;
        finca->ejecutar(QString::fromUtf8(cambio));
        const QStringList personalizado = tabla("Personalizado"), previa = tabla("PersonalizadoTmp");
        periodo(3);
        EXPECT_EQ(m.CrearTablaDelPeriodo(campos), std::nullopt) << caso;
        EXPECT_EQ(tabla("Personalizado"), personalizado) << caso;
        EXPECT_EQ(tabla("PersonalizadoTmp"), previa) << caso;
    }
}

// A saved filter's rows, cut by marking the rows Incluidos keeps, are what
// the engine's delete of the rows whose animal it lacks leaves; judged over
// the copy of the period's table, they are what reloading the table from
// the copy and cutting it leaves: the same rows under the same numbers,
// the same animals and criteria. Rows without animal (the last one too),
// with an animal written with a blank, a tail or as a decimal, or twice,
// are included. A
// filter that cuts the table itself judges it as it is.
TEST_F(InformesPersonalizadosTest, ElCorteDeUnFiltroComoElDelMotor)
{
    auto c = finca->conexion();
    const qint32 tratadas = filtro("Tratadas", {{"Kardex", "Elemento", 1, "Ivermectina"}});
    const qint32 ninguno = filtro("Ninguno", {{"Poblacion", "Sexo", 1, "Machos"}, {"Produccion", "Peso", 2, ">100"}});
    const QVariantList campos{idCampo("Edad en meses"), peso};
    const QDate fecha(2024, 3, 31);
    basFunciones::GuardarFechasListados(fecha, QDate(2024, 3, 1), fecha);
    const auto numeradas = [&](const QString& t) { return fincaprueba::filasDeTabla(*c, t, QStringLiteral("rowid"), true); };
    const char* escritas =
        "INSERT INTO PersonalizadoTmp (Animal) SELECT NULL UNION ALL SELECT 'x' UNION ALL "
        "SELECT ' ' || Animal FROM PersonalizadoTmp WHERE rowid = 1 UNION ALL "
        "SELECT Animal || 'b' FROM PersonalizadoTmp WHERE rowid = 3 UNION ALL "
        "SELECT Animal || '.0' FROM PersonalizadoTmp WHERE rowid = 4 UNION ALL "
        "SELECT Animal FROM PersonalizadoTmp WHERE rowid = 2 UNION ALL SELECT NULL";
    const std::tuple<qint32, const char*, const char*, const char*> casos[] = {
        {hembras, "DELETE FROM Personalizado WHERE rowid % 2 = 0", "", "la tabla cortada"},
        {hembras, "", "", "la tabla entera"},
        {todos, "DELETE FROM Personalizado WHERE rowid > 1", "", "un filtro sin criterios"},
        {ninguno, "DELETE FROM Personalizado WHERE rowid = 2", "", "un filtro que no deja ninguna"},
        {hembras, "DELETE FROM Personalizado WHERE rowid = 1", escritas, "animales escritos de otra forma"},
        {todos, "", escritas, "animales escritos de otra forma, sin criterios"},
        {tratadas, "DELETE FROM Personalizado WHERE rowid % 2 = 1", "", "un filtro que corta la tabla"},
    };
    for (const auto& [f, corte, cambio, caso] : casos) {
        // 0: the engine's delete over the reloaded table; 1: the same
        // through the run's store; 2: over the copy.
        const auto correr = [&](int como) {
            CPersonalizado m(c);
            EXPECT_TRUE(m.EliminarTablaPersonalizadoFiltradoTmp() && m.CrearTablaPersonalizadoTemporal(campos)) << caso;
            if (*cambio)
                finca->ejecutar(QString::fromUtf8(cambio));
            if (*corte)
                finca->ejecutar(QString::fromUtf8(corte));
            if (como == 0) {
                EXPECT_TRUE(m.RecargarPersonalizado()) << caso;
                basReportes::CargarFiltroGuardado(*c, f);
                EXPECT_TRUE(personalizado::GenerarSeleccionados(c, OpcionesSeleccion{}) && m.FiltrarPersonalizado())
                    << caso;
            } else if (como == 1) {
                EXPECT_TRUE(m.RecargarPersonalizado() && m.ObtenerSeleccionados(f, fecha)) << caso;
            } else {
                EXPECT_TRUE(m.ObtenerSeleccionadosDeLaCopia(f, fecha)) << caso;
            }
            return std::tuple{numeradas("Personalizado"), tabla("Incluidos"), tabla("Filtro"),
                              numeradas("PersonalizadoTmp"), m.Evaluaciones(), tabla("PersonalizadoFiltradoTmp")};
        };
        const auto motor = correr(0);
        const auto guardada = correr(1);
        const auto copia = correr(2);
        EXPECT_EQ(std::get<0>(guardada), std::get<0>(motor)) << caso;
        EXPECT_EQ(std::get<1>(guardada), std::get<1>(motor)) << caso;
        EXPECT_EQ(std::get<2>(guardada), std::get<2>(motor)) << caso;
        EXPECT_EQ(std::get<0>(copia), std::get<0>(motor)) << caso;
        EXPECT_TRUE(copia == guardada) << caso;
    }
    // A column named as the row number hides it: the engine's delete.
    QStringList cortes[2];
    for (int como = 0; como < 2; ++como) {
        CPersonalizado m(c);
        ASSERT_TRUE(m.EliminarTablaPersonalizadoFiltradoTmp()
                    && m.CrearTablaPersonalizadoDesdeSQL("SELECT CAST(IDAnimal AS TEXT) AS Animal, 'x' AS rowid FROM Animales"));
        if (como == 0) {
            basReportes::CargarFiltroGuardado(*c, hembras);
            EXPECT_TRUE(personalizado::GenerarSeleccionados(c, OpcionesSeleccion{}) && m.FiltrarPersonalizado());
        } else {
            EXPECT_TRUE(m.ObtenerSeleccionados(hembras, fecha));
        }
        cortes[como] = tabla("Personalizado");
    }
    EXPECT_EQ(cortes[1], cortes[0]);
    EXPECT_EQ(cortes[1].size(), 4);
}

// By category, leaving the wizard takes every working copy of a report by
// category with its lines (one an earlier run left too), never a named
// report nor a report over time.
TEST_F(InformesPersonalizadosTest, PorCategoriaAlSalirSeVanTodasLasCopiasDeTrabajo)
{
    db::Connection& c = *finca->conexion();
    c.execute("INSERT INTO PersonalizadoDatos (Nombre, Tipo, Temporal) VALUES ('', 'C', -1), ('Sexos', 'C', 0), ('', 'T', -1)");
    const qint32 vieja = c.scalar("SELECT IDPersonalizadoDatos FROM PersonalizadoDatos WHERE Tipo = 'C' AND Temporal <> 0").toInt();
    c.execute("INSERT INTO PersonalizadoDetalle (IDPersonalizadoDatos, IDCampoPersonalizado) VALUES (?, 2)", {vieja});
    AsistenteReporte a(finca->conexion(), AsistenteReporte::Clase::PorCategoria);
    AsistenteReporte::Parametros p;
    p.fecha = QDate(2024, 1, 1);
    ASSERT_TRUE(a.GuardarCabecera(p, true));
    ASSERT_TRUE(a.EliminarTemporales());
    EXPECT_EQ(finca->contar("PersonalizadoDatos", "Tipo = 'C' AND Temporal <> 0"), 0);
    EXPECT_EQ(finca->contar("PersonalizadoDetalle", "IDPersonalizadoDatos = ?", {vieja}), 0);
    EXPECT_EQ(finca->contar("PersonalizadoDatos", "Nombre = 'Sexos'"), 1);
    EXPECT_EQ(finca->contar("PersonalizadoDatos", "Tipo = 'T'"), 1);
    EXPECT_EQ(a.cabecera().IDPersonalizadoDatos, 0);
}

// Over time, after the report the lines of the first report without a name
// go, with their tombstones; every header stays, this run's too.
TEST_F(InformesPersonalizadosTest, PorTiempoAlTerminarSeVanLasLineasDelPrimerReporteSinNombre)
{
    db::Connection& c = *finca->conexion();
    c.execute("INSERT INTO PersonalizadoDatos (Nombre, Tipo, Temporal) VALUES ('Pesos', 'T', 0), ('', 'T', -1)");
    const qint32 abandonado = qint32(c.lastInsertRowId());
    AsistenteReporte a(finca->conexion(), AsistenteReporte::Clase::PorTiempo);
    AsistenteReporte::Parametros p;
    p.fecha = QDate(2024, 1, 1);
    p.periodos = 1;
    p.periodicidad = 1;
    ASSERT_TRUE(a.GuardarCabecera(p, true));
    const qint32 actual = a.cabecera().IDPersonalizadoDatos;
    for (const qint32 id : {abandonado, actual, qint32(c.scalar("SELECT IDPersonalizadoDatos FROM PersonalizadoDatos "
                                                               "WHERE Nombre = 'Pesos'").toInt())})
        c.execute("INSERT INTO PersonalizadoDetalle (IDPersonalizadoDatos, IDFiltroPersonalizado, IDCampoPersonalizado, "
                  "IDTotalesOperaciones) VALUES (?, 1, 2, 1)",
                  {id});
    const qint64 lapidas = finca->contar("RegistroEliminado");
    ASSERT_TRUE(a.EliminarTemporales());
    EXPECT_EQ(finca->contar("PersonalizadoDetalle", "IDPersonalizadoDatos = ?", {abandonado}), 0);
    EXPECT_EQ(finca->contar("PersonalizadoDetalle"), 2);
    EXPECT_EQ(finca->contar("RegistroEliminado"), lapidas + 1);
    EXPECT_EQ(finca->contar("PersonalizadoDatos"), 3);
    EXPECT_EQ(a.cabecera().IDPersonalizadoDatos, actual);
}

// The fields a line may take: over time the active ones, by category the
// ones not categorical, active or not; a field of no kind is neither.
TEST_F(InformesPersonalizadosTest, LosCamposQueOfreceCadaAsistente)
{
    finca->conexion()->execute("INSERT INTO CampoPersonalizado (Nombre, Tipo, Activo) VALUES "
                               "('Inactivo', 'N', 0), ('Sin tipo', NULL, -1), ('Activo uno', 'N', 1)");
    const auto nombres = [&](AsistenteReporte::Clase clase) {
        QStringList r;
        for (const auto& e : AsistenteReporte(finca->conexion(), clase).CatalogoCampos())
            r << e.texto;
        return r;
    };
    const QStringList porTiempo = nombres(AsistenteReporte::Clase::PorTiempo);
    EXPECT_TRUE(porTiempo.contains("Sin tipo"));
    EXPECT_FALSE(porTiempo.contains("Inactivo"));
    EXPECT_FALSE(porTiempo.contains("Activo uno"));
    EXPECT_TRUE(porTiempo.contains("Sexo"));
    const QStringList porCategoria = nombres(AsistenteReporte::Clase::PorCategoria);
    EXPECT_TRUE(porCategoria.contains("Inactivo"));
    EXPECT_FALSE(porCategoria.contains("Sin tipo"));
    EXPECT_FALSE(porCategoria.contains("Sexo"));
}

// The class's own filtering is told under the class, at step 0: a cut that
// cannot read the chosen animals leaves the table whole.
TEST_F(InformesPersonalizadosTest, ElFiltradoDeLaClaseSeDiceBajoLaClase)
{
    auto c = finca->conexion();
    CPersonalizado m(c);
    ASSERT_TRUE(m.EliminarTablaPersonalizadoFiltradoTmp()
                && m.CrearTablaPersonalizadoDesdeSQL("SELECT CAST(IDAnimal AS TEXT) AS Animal FROM Animales"));
    const qint64 filas = finca->escalar("SELECT COUNT(*) FROM Personalizado").toLongLong();
    basReportes::CargarFiltroGuardado(*c, hembras);
    ASSERT_TRUE(personalizado::GenerarSeleccionados(c, OpcionesSeleccion{}));
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    fincaprueba::LecturaRechazada rechazo(*c, QStringLiteral("Incluidos"));
    EXPECT_FALSE(m.FiltrarPersonalizado());
    EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("CPersonalizado.FiltrarPersonalizado")});
    EXPECT_EQ(finca->escalar("SELECT COUNT(*) FROM Personalizado").toLongLong(), filas);
}
