#include "FincaListados.h"

#include "core/basFuncionesDatos.h"
#include "core/db/SqlFunctions.h"
#include "listings/custom/AsistenteReportes.h"
#include "listings/pages/PaginaListado.h"
#include "listings/pipeline/basListados.h"
#include "utilities/basReportes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace basFunciones;
using A = basListados::AsistenteReportes;

namespace {

class AsistenteCriterios : public FincaListadosTest {
protected:
    void TearDown() override
    {
        basReportes::LimpiarFiltros();
        FincaListadosTest::TearDown();
    }
    // The rows of Filtro in table order, "Subsistema|Item|Tipo|Valor".
    QStringList filas()
    {
        QStringList r;
        if (!finca->conexion()->hasTable("Filtro"))
            return {"<sin tabla>"};
        db::Statement st = finca->conexion()->prepare("SELECT Subsistema, Item, Tipo, Valor FROM Filtro ORDER BY rowid");
        while (st.next())
            r << QStringLiteral("%1|%2|%3|%4").arg(st.value(0).toString(), st.value(1).toString(),
                                                   st.value(2).toString(), st.value(3).toString());
        return r;
    }
    static QStringList textos(const A& a, bool soloMarcadas = false)
    {
        QStringList r;
        for (const A::Entrada& e : a.Lista())
            if (!soloMarcadas || e.marcada)
                r << e.texto;
        return r;
    }
    static QStringList captions(const QList<A::Pestana>& p)
    {
        QStringList r;
        for (const auto& x : p)
            r << x.caption;
        return r;
    }
    static int indice(const A& a, const QString& texto)
    {
        for (int i = 0; i < a.Lista().size(); ++i)
            if (a.Lista()[i].texto == texto)
                return i;
        ADD_FAILURE() << "sin entrada " << texto.toStdString();
        return -1;
    }
    static int cualitativo(const A& a, const QString& caption) { return int(captions(a.Cualitativos()).indexOf(caption)); }
    static int parametro(const QString& item)
    {
        for (int i = 0; i < A::Parametros().size(); ++i)
            if (A::Parametros()[i].item == item)
                return i;
        return -1;
    }
    basListados::EstadoListado& listado()
    {
        basListados::estadoListado().bGenerandoListado = true;
        return basListados::estadoListado();
    }
};

}  // namespace

TEST_F(AsistenteCriterios, LosPasosDeCadaModo)
{
    struct Caso {
        bool listado;
        QList<std::pair<char, int>> pulsaciones;  // 'S' Siguiente, 'A' Anterior, then the step reached
    };
    const Caso casos[] = {
        {true, {{'S', 5}, {'A', 2}, {'S', 5}}},
        {false, {{'S', 2}, {'S', 3}, {'A', 2}, {'A', 1}}},
    };
    for (const Caso& c : casos) {
        basListados::estadoListado().bGenerandoListado = c.listado;
        A a(basListados::estadoListado());
        SCOPED_TRACE(c.listado ? "listado" : "reporte");
        EXPECT_EQ(a.paso(), c.listado ? 2 : 1);
        EXPECT_FALSE(a.anteriorHabilitado());
        EXPECT_TRUE(a.siguienteHabilitado());
        for (auto [boton, paso] : c.pulsaciones) {
            boton == 'S' ? a.Siguiente() : a.Anterior();
            EXPECT_EQ(a.paso(), paso);
            const bool primero = paso == (c.listado ? 2 : 1);
            const bool ultimo = paso == (c.listado ? 5 : 3);
            EXPECT_EQ(a.anteriorHabilitado(), !primero) << paso;
            EXPECT_EQ(a.siguienteHabilitado(), !ultimo) << paso;
        }
        a.Cancelar();
    }
    // Report mode reaching the criteria step: no qualitative tab until a
    // subsystem is chosen.
    basListados::estadoListado().bGenerandoListado = false;
    A r(basListados::estadoListado());
    r.Siguiente();
    EXPECT_TRUE(r.Cualitativos().isEmpty());
    r.ElegirSubsistema(1);
    EXPECT_EQ(r.Cualitativos().first().caption, "Macho Servicio");
}

TEST_F(AsistenteCriterios, PoblacionListaSusCriteriosYCadaListaEmpiezaPorTodos)
{
    finca->ejecutar("INSERT INTO ListaTipoParto (IDTipoParto, descripcion) VALUES (90, 'Aaa ultimo por número')");
    animal("Zoe");
    animal("ana");
    animal("Bruno", false);
    animal("sin pasar", true, QDate(2020, 1, 1), QDate(2023, 1, 1));
    finca->ejecutar("UPDATE Animales SET Presente = CASE WHEN FechaDeSalida IS NULL THEN -1 ELSE 0 END");

    A a(listado());
    EXPECT_EQ(A::Subsistemas()[a.subsistemaActual()].clave, "Poblacion");
    EXPECT_EQ(captions(a.Cualitativos()), QStringList({"Categoría", "Grupo", "Identificación", "Sexo", "Padre",
                                                       "Madre", "Tipo Parto", "Microchip", "Familia"}));
    EXPECT_EQ(a.cualitativoActual(), 0);
    EXPECT_EQ(a.panel(), A::Panel::Poblacion);
    QStringList categorias;
    db::Statement st = finca->conexion()->prepare("SELECT Nombre FROM Categorias");
    while (st.next())
        categorias << st.value(0).toString();
    std::stable_sort(categorias.begin(), categorias.end(),
                     [](const QString& x, const QString& y) { return db::compareTextNoCase(x, y) < 0; });
    ASSERT_GT(categorias.size(), 3);
    EXPECT_EQ(textos(a), QStringList{"(Todos)"} + categorias);
    EXPECT_EQ(textos(a, true), QStringList{"(Todos)"});

    // The birth types stand at their numbers' places; one numbered past the
    // list's end cannot be placed: the handler's (its own message for the
    // error, which goes on), and it is left out.
    dialogos.limpiar();
    a.ElegirCualitativo(cualitativo(a, "Tipo Parto"));
    QStringList tipos{"(Todas)"};
    db::Statement tp = finca->conexion()->prepare(
        "SELECT descripcion FROM ListaTipoParto WHERE IDTipoParto <> 90 ORDER BY IDTipoParto");
    while (tp.next())
        tipos << tp.value(0).toString();
    EXPECT_EQ(textos(a), tipos);
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes().first().startsWith("No se encontraron datos.")) << mensajes().first().toStdString();
    // Numbered in turn, it takes its place after the others.
    finca->ejecutar("UPDATE ListaTipoParto SET IDTipoParto = (SELECT MAX(IDTipoParto) + 1 FROM ListaTipoParto "
                    "WHERE IDTipoParto <> 90) WHERE IDTipoParto = 90");
    dialogos.limpiar();
    a.ElegirCualitativo(cualitativo(a, "Tipo Parto"));
    EXPECT_EQ(textos(a).last(), "Aaa ultimo por número");
    EXPECT_TRUE(mensajes().isEmpty());

    // Present animals only, by name, in one list; the sexes as words.
    a.ElegirCualitativo(cualitativo(a, "Identificación"));
    EXPECT_EQ(textos(a), QStringList({"(Todos)", "ana", "Bruno", "Zoe"}));
    a.ElegirCualitativo(cualitativo(a, "Sexo"));
    EXPECT_EQ(textos(a), QStringList({"(Ambos)", "Hembras", "Machos"}));
    a.ElegirCualitativo(cualitativo(a, "Madre"));
    EXPECT_EQ(textos(a), QStringList({"(Todas)", "ana", "sin pasar", "Zoe"}));
    // A family of blanks is a family; only a Null or empty one is none.
    finca->ejecutar("UPDATE Animales SET Familia = CASE Nombre WHEN 'Zoe' THEN '  ' WHEN 'ana' THEN 'Roja' "
                    "WHEN 'Bruno' THEN '' END");
    a.ElegirCualitativo(cualitativo(a, "Familia"));
    EXPECT_EQ(textos(a).mid(1), QStringList({"  ", "Roja"}));

    // The other subsystems: what shows below the qualitative criteria.
    const A::Panel paneles[] = {A::Panel::Poblacion, A::Panel::Reproduccion, A::Panel::Produccion,
                                A::Panel::Ninguno, A::Panel::Ninguno};
    for (int i = 0; i < 5; ++i) {
        a.ElegirSubsistema(i);
        EXPECT_EQ(a.panel(), paneles[i]) << i;
    }
    // Kardex criteria have no judge yet: the tab is not offered.
    EXPECT_FALSE(A::SubsistemaDisponible(5));
    a.ElegirSubsistema(5);
    EXPECT_EQ(a.subsistemaActual(), 4);
}

TEST_F(AsistenteCriterios, CadaMarcaEscribeOBorraSuFilaAlMomento)
{
    finca->ejecutar("INSERT INTO ListaGrupo (Descripcion) VALUES ('Lote A'), ('Lote B'), ('Lote C'), ('(Viejas)')");
    A a(listado());
    a.ElegirCualitativo(cualitativo(a, "Sexo"));
    a.Marcar(indice(a, "Machos"), true);
    EXPECT_EQ(filas(), QStringList({"Poblacion|Sexo|1|Machos"}));
    EXPECT_EQ(textos(a, true), QStringList({"Machos"}));
    a.Marcar(indice(a, "Machos"), false);
    EXPECT_EQ(filas(), QStringList());
    EXPECT_EQ(textos(a, true), QStringList({"(Ambos)"}));
    // The all-entry cannot be unticked while nothing else is.
    a.Marcar(0, false);
    EXPECT_EQ(textos(a, true), QStringList({"(Ambos)"}));

    // A group named "(...)" is chosen like any other; the all-entry clears all.
    a.ElegirCualitativo(cualitativo(a, "Grupo"));
    for (const char* g : {"Lote A", "(Viejas)", "Lote C"})
        a.Marcar(indice(a, g), true);
    EXPECT_EQ(filas(), QStringList({"Poblacion|Grupo|1|Lote A", "Poblacion|Grupo|1|(Viejas)", "Poblacion|Grupo|1|Lote C"}));
    // Shown ticked again after a tab change.
    a.ElegirCualitativo(cualitativo(a, "Sexo"));
    a.ElegirCualitativo(cualitativo(a, "Grupo"));
    EXPECT_EQ(textos(a, true), QStringList({"(Viejas)", "Lote A", "Lote C"}));
    a.Marcar(0, true);
    EXPECT_EQ(filas(), QStringList());
    EXPECT_EQ(textos(a, true), QStringList({"(Todos)"}));

    // A double click leaves both ticked and writes nothing.
    a.DobleClic(indice(a, "Lote B"));
    EXPECT_EQ(textos(a, true), QStringList({"(Todos)", "Lote B"}));
    EXPECT_EQ(filas(), QStringList());

    // "Dificultad Parto" stores the birth-type key under its subsystem.
    finca->ejecutar("INSERT INTO ListaTipoParto (IDTipoParto, descripcion) "
                    "SELECT MAX(IDTipoParto) + 1, 'Distócico raro' FROM ListaTipoParto");
    a.ElegirSubsistema(1);
    a.ElegirCualitativo(cualitativo(a, "Dificultad Parto"));
    a.Marcar(indice(a, "Distócico raro"), true);
    EXPECT_EQ(filas(), QStringList({"Reproduccion|TipoParto|1|Distócico raro"}));
}

// A list row without its text is the handler's ("tabCualitativos_Click",
// 94): going on passes over it; leaving ends the fill with the entries read
// so far, and the stored ticks are not marked.
TEST_F(AsistenteCriterios, UnaEntradaVaciaDeLaListaVaAlManejador)
{
    finca->ejecutar("DELETE FROM ListaGrupo");
    finca->ejecutar("INSERT INTO ListaGrupo (Descripcion) VALUES ('Lote 1'), (NULL), ('Lote 2')");
    A a(listado());
    for (const int respuesta : {int(Dialogos::vbIgnore), int(Dialogos::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        const qint64 antes = finca->contar("RegistroErrores");
        a.ElegirCualitativo(cualitativo(a, "Grupo"));
        EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
        EXPECT_EQ(finca->conexion()->scalar("SELECT Numero || '|' || Procedimiento || '|' || Objeto FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1").toString(),
                  "94|tabCualitativos_Click|frmReportes");
        if (respuesta == Dialogos::vbIgnore) {
            EXPECT_EQ(textos(a), QStringList({"(Todos)", "Lote 1", "Lote 2"}));
            a.Marcar(indice(a, "Lote 1"), true);
        } else {
            EXPECT_EQ(textos(a), QStringList({"(Todos)", "Lote 1"}));
            EXPECT_EQ(textos(a, true), QStringList({"(Todos)"}));
        }
    }
    EXPECT_EQ(filas(), QStringList({"Poblacion|Grupo|1|Lote 1"}));
}

// The parents' and the services' lists hold every animal of the sex, named
// or not: a name left Null is the handler's, an empty one an entry. The
// present animals are listed by their name, empty when they have none.
TEST_F(AsistenteCriterios, LosAnimalesSinNombreNoSeSaltanDeLasListas)
{
    animal("Toro");
    finca->ejecutar("UPDATE Animales SET Sexo = 0");
    finca->ejecutar("INSERT INTO Animales (Nombre, Sexo, Presente) VALUES (NULL, 0, -1), ('', 0, -1), ('Oveja', -1, -1)");
    finca->ejecutar("UPDATE Animales SET Presente = -1");
    A a(listado());
    dialogos.limpiar();
    dialogos.encolarRespuesta(int(Dialogos::vbIgnore));
    const qint64 antes = finca->contar("RegistroErrores");
    a.ElegirCualitativo(cualitativo(a, "Padre"));
    EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
    EXPECT_EQ(textos(a), QStringList({"(Todos)", "", "Toro"}));
    a.ElegirCualitativo(cualitativo(a, "Identificación"));
    EXPECT_EQ(textos(a), QStringList({"(Todos)", "", "", "Oveja", "Toro"}));
    EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
    // Reproduction opens on its first tab, the services' males.
    dialogos.encolarRespuesta(int(Dialogos::vbIgnore));
    a.ElegirSubsistema(1);
    ASSERT_EQ(a.cualitativoActual(), cualitativo(a, "Macho Servicio"));
    EXPECT_EQ(finca->contar("RegistroErrores") - antes, 2);
    EXPECT_EQ(textos(a), QStringList({"(Todos)", "", "Toro"}));
}

TEST_F(AsistenteCriterios, LosRangosSeCompruebanYSeGuardanAlTerminar)
{
    const int edad = parametro("EdadMeses"), peso = parametro("Peso"), condicion = parametro("CondicionCorporal"),
              abiertos = parametro("DiasAbiertos"), leche = parametro("UltProdLeche");
    struct Caso {
        int parametro;
        QString texto;
        bool aceptado;
    };
    const Caso casos[] = {
        {condicion, "0", true},   {condicion, "6", true},   {condicion, "6.5", false}, {condicion, "-1", false},
        {peso, "-1", true},       {peso, " 12 ", true},     {peso, "doce", false},     {leche, "abc", false},
        {edad, "1e", false},      {peso, "2,5", true},      {peso, "2,5,1", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(A::Aceptable(c.parametro, c.texto), c.aceptado) << c.texto.toStdString();

    A a(listado());
    basReportes::AgregarCriterio("Reproduccion", "DiasAbiertos", "<30", 2);
    basReportes::AgregarCriterio("Reproduccion", "DiasAbiertos", "?9", 2);
    // A refused text keeps its box; "=" and the range empty one another.
    a.setCaja(peso, A::kMayor, "40");
    a.setCaja(peso, A::kIgual, "5");
    EXPECT_TRUE(a.SalirCaja(peso, A::kIgual));
    EXPECT_EQ(a.caja(peso, A::kMayor), "");
    a.setCaja(peso, A::kMenor, "9");
    EXPECT_TRUE(a.SalirCaja(peso, A::kMenor));
    EXPECT_EQ(a.caja(peso, A::kIgual), "");
    a.setCaja(condicion, A::kIgual, "6.5");
    EXPECT_FALSE(a.SalirCaja(condicion, A::kIgual));
    EXPECT_EQ(a.caja(condicion, A::kIgual), "6.5");
    a.setCaja(condicion, A::kIgual, "   ");
    EXPECT_TRUE(a.SalirCaja(condicion, A::kIgual));
    // Only blanks make a box empty: a tab or a no-break space is a text that is no number.
    for (const QString& t : {QStringLiteral("\t"), QStringLiteral(" \u00A0")}) {
        a.setCaja(condicion, A::kIgual, t);
        EXPECT_FALSE(a.SalirCaja(condicion, A::kIgual)) << t.toStdString();
    }
    a.setCaja(condicion, A::kIgual, "");
    // The last milk yield's boxes keep one another's text: "=" alone is stored.
    a.setCaja(leche, A::kIgual, " 7");
    EXPECT_TRUE(a.SalirCaja(leche, A::kIgual));
    a.setCaja(leche, A::kMayor, "3");
    EXPECT_TRUE(a.SalirCaja(leche, A::kMayor));
    EXPECT_EQ(a.caja(leche, A::kIgual), " 7");
    EXPECT_EQ(a.caja(leche, A::kMayor), "3");

    // A stored range comes back into its box when its subsystem is shown.
    EXPECT_EQ(a.caja(abiertos, A::kMenor), "");
    a.ElegirSubsistema(1);
    EXPECT_EQ(a.caja(abiertos, A::kMenor), "30");
    a.setCaja(abiertos, A::kMenor, "");
    a.ElegirCualitativo(1);
    EXPECT_EQ(a.caja(abiertos, A::kMenor), "30");
    a.setCaja(abiertos, A::kMenor, "");

    a.setCaja(edad, A::kMayor, "12");
    a.setCaja(edad, A::kMenor, "24");
    a.setCaja(peso, A::kMayor, "2,5");  // a decimal comma is stored as the point SQL compares
    a.tratamiento = A::Tratamiento::Curativa;
    ASSERT_TRUE(a.GuardarCriteriosCuantitativos());
    EXPECT_EQ(filas(), QStringList({"Poblacion|EdadMeses|2|>12", "Poblacion|EdadMeses|2|<24",
                                    "Produccion|UltProdLeche|2|= 7", "Produccion|Peso|2|>2.5", "Produccion|Peso|2|<9",
                                    "Kardex|TablaSalud|2|Curativa"}));
    // Every box blank: no quantitative row of any subsystem is left.
    for (int p = 0; p < A::Parametros().size(); ++p)
        for (int i = 0; i < 3; ++i)
            a.setCaja(p, i, "  ");
    a.tratamiento = A::Tratamiento::Ninguno;
    basReportes::AgregarCriterio("Poblacion", "Sexo", "Machos", 1);
    ASSERT_TRUE(a.GuardarCriteriosCuantitativos());
    EXPECT_EQ(filas(), QStringList({"Poblacion|Sexo|1|Machos"}));
}

TEST_F(AsistenteCriterios, TerminarPideNombreYTodoFinDejaElFiltroVacio)
{
    struct Caso {
        bool guardar;
        QString nombre;
        bool sigue;
        QString titulo;
    };
    const Caso casos[] = {
        {true, "   ", true, ""},
        {true, " Machos jóvenes ", false, " Machos jóvenes "},
        {false, "escrito", false, ""},
        // Only blanks make a name empty: a tab or a no-break space is a title.
        {true, "\t", false, "\t"},
        {true, QString(QChar(0xA0)), false, QString(QChar(0xA0))},
    };
    finca->ejecutar("CREATE TABLE Personalizado (Animal TEXT (255), Nombre TEXT (255))");
    for (const Caso& c : casos) {
        dialogos.limpiar();
        basListados::estadoListado().sTituloListado = "anterior";
        A a(listado());
        a.ElegirCualitativo(cualitativo(a, "Sexo"));
        a.Marcar(indice(a, "Hembras"), true);
        a.guardarNombre = c.guardar;
        a.nombre = c.nombre;
        EXPECT_EQ(a.Terminar() == A::Fin::Sigue, c.sigue);
        if (c.sigue) {
            EXPECT_EQ(mensajes(), QStringList({"Debe asociarle un nombre al listado"}));
            EXPECT_FALSE(a.descargado());
            EXPECT_EQ(filas().size(), 1);
            a.Cerrar();
        } else {
            EXPECT_EQ(mensajes(), QStringList());
            EXPECT_EQ(basListados::estadoListado().sTituloListado, c.titulo);
        }
        EXPECT_EQ(filas(), QStringList());
    }
    // The close box only unloads: the run is not cancelled.
    basListados::estadoListado().bListadoCancelado = false;
    {
        A a(listado());
        a.Cerrar();
        EXPECT_TRUE(a.descargado());
    }
    EXPECT_FALSE(basListados::estadoListado().bListadoCancelado);
    // A wizard starts with the inversion off whatever the last one left.
    basListados::estadoListado().bInvertirSeleccion = true;
    A a(listado());
    EXPECT_FALSE(a.invertir());
}

namespace {

struct MotorGrabador : A::IMotorReportes {
    QStringList llamadas;
    bool GenerarReporte(int tipo, int capitulo, bool continuar) override
    {
        llamadas << QStringLiteral("%1,%2,%3").arg(tipo).arg(capitulo).arg(continuar ? "true" : "false");
        return true;
    }
};

}  // namespace

TEST_F(AsistenteCriterios, ElModoReporteCalculaLosCapitulosElegidos)
{
    MotorGrabador motor;
    A::instalarMotorReportes(&motor);
    struct Caso {
        int tipo;
        std::array<bool, 3> capitulos;
        QStringList llamadas;
        bool abre;
    };
    const Caso casos[] = {
        {1, {true, false, true}, {"1,1,false", "1,3,true"}, true},
        {0, {true, true, true}, {}, false},
        {2, {false, false, false}, {}, false},
    };
    for (const Caso& c : casos) {
        motor.llamadas.clear();
        basListados::estadoListado().bGenerandoListado = false;
        A a(basListados::estadoListado());
        a.tipo = c.tipo;
        a.capitulos = c.capitulos;
        // The boxes are not stored by a report.
        a.setCaja(parametro("Peso"), A::kMayor, "3");
        bool abre = true;
        EXPECT_EQ(a.Terminar(&abre), A::Fin::Terminado);
        EXPECT_EQ(motor.llamadas, c.llamadas);
        EXPECT_EQ(abre, c.abre);
    }
    A::instalarMotorReportes(nullptr);
    EXPECT_EQ(filas(), QStringList());
}

namespace {

// The inventory at 2024-06-30: the listing asks the wizard, which a scripted
// user fills; a fixed writer stands for the page.
struct VentanasAsistente : basListados::IVentanasListado {
    std::function<void(A&)> usuario;
    bool cancelar = false;
    int asistentes = 0;
    QStringList pradera;  // ticks seen under "Praderas"

    void PeriodoProyeccion(basListados::EstadoListado& e) override
    {
        GuardarFechasListados(QDate(2024, 6, 30), QDate(1950, 1, 1), QDate(2024, 6, 30));
        e.bVerFiltro = true;
    }
    void PeriodoContable(basListados::EstadoListado&) override {}
    QString FiltroPotreros(basListados::EstadoListado&) override { return {}; }
    void AsistenteCriterios(basListados::EstadoListado& e) override
    {
        ++asistentes;
        A a(e);
        a.ElegirSubsistema(3);
        for (const A::Entrada& x : a.Lista())
            if (x.marcada)
                pradera << x.texto;
        a.ElegirSubsistema(0);
        if (usuario)
            usuario(a);
        if (cancelar)
            a.Cancelar();
        else
            a.Terminar();
    }
    void NuevaVentana(basListados::EstadoListado&) override {}
    void Titulo(basListados::EstadoListado&, const QString&) override {}
    void MostrarVentana(basListados::EstadoListado&) override {}
    void MostrarEnviarAGrupo(basListados::EstadoListado&) override {}
    void ParametrosMuestreo(basListados::EstadoListado&) override {}
    void ElegirAnimal(basListados::EstadoListado&) override {}
    void AbrirLibro(const QString&) override {}
    bool Grafico(int) override { return false; }
    void Espera(bool) override {}
};

class ListadoConCriterios : public AsistenteCriterios {
protected:
    void SetUp() override
    {
        AsistenteCriterios::SetUp();
        basListados::instalarVentanas(&ventanas);
        const QDate p(2024, 6, 30);
        for (int meses : {6, 13, 18, 30})
            animal(QStringLiteral("macho%1").arg(meses), false, p.addMonths(-meses).addDays(-3));
        animal("hembra18", true, p.addMonths(-18).addDays(-3));
        animal("salido18", false, p.addMonths(-18).addDays(-3), QDate(2024, 5, 1));
        finca->ejecutar("UPDATE Animales SET Presente = CASE WHEN FechaDeSalida IS NULL THEN -1 ELSE 0 END");
        vista("vw_ListInventario", "SELECT IDAnimal AS Animal, Nombre FROM Animales WHERE Presente <> 0 ORDER BY Nombre");
        basListados::RegistrarEscritor(1, [](int) { return basListados::EscribirPagina(basListados::RutaInforme(), "<p/>"); });
        ventanas.usuario = [](A& a) {
            a.ElegirCualitativo(cualitativo(a, "Sexo"));
            a.Marcar(indice(a, "Machos"), true);
            a.setCaja(parametro("EdadMeses"), A::kMayor, "12");
            a.setCaja(parametro("EdadMeses"), A::kMenor, "24");
        };
    }
    void TearDown() override
    {
        basListados::QuitarEscritores();
        basListados::instalarVentanas(nullptr);
        AsistenteCriterios::TearDown();
    }
    VentanasAsistente ventanas;
};

}  // namespace

TEST_F(ListadoConCriterios, ElInventarioConVerFiltroListaSoloLosAnimalesElegidos)
{
    EXPECT_EQ(basListados::PasosListados(1), basListados::Fin::Mostrado);
    EXPECT_EQ(columna("Personalizado", "Nombre"), QStringList({"macho13", "macho18"}));
    EXPECT_EQ(filas(), QStringList());

    ventanas.cancelar = true;
    EXPECT_EQ(basListados::PasosListados(1), basListados::Fin::Cancelado);
    EXPECT_EQ(ventanas.asistentes, 2);
}

TEST_F(ListadoConCriterios, ElListadoDirectoDeUnPotreroAbreConElPotreroMarcado)
{
    finca->ejecutar("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (40, 'La Loma', -1)");
    basReportes::LimpiarFiltros();
    basReportes::AgregarFiltro({"Praderas", "Identificación Pradera", "La Loma", 1});
    basReportes::FechaInicialFiltro = QDate(1900, 1, 1);
    basReportes::FechaFinalFiltro = QDate(2024, 6, 30);
    ventanas.usuario = nullptr;
    EXPECT_EQ(basListados::GenerarListadoDirecto(1, true, true), basListados::Fin::Mostrado);
    EXPECT_EQ(ventanas.pradera, QStringList({"La Loma"}));
    const auto f = ObtenerFechasListados();
    EXPECT_EQ(f.Inicial, QDate(1900, 1, 1));
    EXPECT_EQ(f.Proyeccion, QDate(2024, 6, 30));
}
