// Cell checks, look-ups and categories of the entry rules.

#include "FilaPrueba.h"

#include "core/ControlErrores.h"
#include "entry/CategoriaAnimal.h"
#include "entry/ReglasEntradaCeldas.h"
#include "entry/ReglasEntradaConsultas.h"
#include "entry/ReglasEntradaUtil.h"
#include "support/LecturaRechazada.h"

#include "core/basFuncionesDatos.h"

using namespace entradaprueba;
using namespace ReglasEntradaCeldas;

namespace {

const QDate kHoy = D("2022-06-01");

TEST(ReglasEntradaUtil, NumbersAndFormats)
{
    using namespace ReglasEntradaUtil;
    EXPECT_DOUBLE_EQ(Val(QStringLiteral(" 12.5kg")), 12.5);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("abc")), 0);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("-.5")), -0.5);
    EXPECT_FALSE(EsNumerico(QStringLiteral("12kg")));
    EXPECT_TRUE(EsNumerico(QStringLiteral(" 3.25 ")));
    for (const auto& [v, r] : std::vector<std::pair<double, double>>{{3.1, 3.0}, {3.3, 3.25}, {3.38, 3.5}, {3.4, 3.5}, {4.9, 5.0}, {2.12, 2.0}, {2.13, 2.25}})
        EXPECT_DOUBLE_EQ(RedondeoCuarto(v), r) << v;
    EXPECT_EQ(FormatoNumeral(0.25), QStringLiteral(".25"));
    EXPECT_EQ(FormatoNumeral(2), QStringLiteral("2."));
    EXPECT_EQ(FormatoNumeral(-0.25), QStringLiteral("-.25"));
    // A half as the figure reads goes up, though held just below it.
    EXPECT_EQ(FormatoNumeral(1.0005), QStringLiteral("1.001"));
    EXPECT_EQ(FormatoNumeral(-1.0005), QStringLiteral("-1.001"));
    // Dates with the month as the program writes it ("sep", the locale's "sept" never).
    EXPECT_EQ(FormatoDiaMes(QDate(2024, 9, 5)), QStringLiteral("05-sep-2024"));
    EXPECT_EQ(FormatoAnioMes(QDate(2024, 9, 5)), QStringLiteral("2024-sep-05"));
    EXPECT_EQ(FormatoMedio(QDate(2024, 12, 31)), QStringLiteral("31-dic-24"));
}

class CeldasTest : public EntradaPrueba {
protected:
    void SetUp() override
    {
        EntradaPrueba::SetUp();
        animal(10, true);
    }
};

TEST_F(CeldasTest, ReproductionDatesAndGestationDays)
{
    struct Caso {
        QString tab;
        int col;
        QVariant valor;
        QString mensaje;  // empty: accepted
    };
    const std::vector<Caso> casos{
        {QStringLiteral("Palpaciones"), 0, QStringLiteral("31/02/2022"), QStringLiteral("El valor capturado no es una fecha. Formato de fecha dia/mes/año.")},
        {QStringLiteral("Castraciones"), 2, QStringLiteral("abc"), QStringLiteral("El valor capturado no es una fecha. Formato de fecha día/mes/año.")},
        {QStringLiteral("Partos"), 0, QStringLiteral("02/06/2022"), QStringLiteral("La fecha no puede ser mayor a hoy")},
        {QStringLiteral("Partos"), 0, QStringLiteral("01/06/2022"), QString()},
        {QStringLiteral("Palpaciones"), 3, QStringLiteral("abc"), QStringLiteral("El valor capturado debe ser numérico")},
        {QStringLiteral("Palpaciones"), 3, -5, QStringLiteral("Los Días de Gestación no pueden ser negativos ")},
        {QStringLiteral("Palpaciones"), 1, QStringLiteral("Lola"), QStringLiteral("Debe seleccionar un animal de la lista desplegable.")},
    };
    for (const Caso& c : casos) {
        dialogos.limpiar();
        FilaMemoria f(c.tab, 24);
        f.con(c.col, c.valor);
        ValidaReproduccion(f, c.col);
        EXPECT_EQ(EstadoEntrada::bCancelar, !c.mensaje.isEmpty()) << c.valor.toString().toStdString();
        EXPECT_EQ(mensajes(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje});
    }
    FilaMemoria f(QStringLiteral("Palpaciones"), 10);
    f.con(0, D("2025-03-10")).con(3, 60);
    ValidaReproduccion(f, 3);
    EXPECT_EQ(f.valor(9).toDate(), D("2025-06-08"));
    // The days are rounded to a whole number, halves to the even one.
    for (const auto& [dias, esperada] : std::vector<std::pair<double, QDate>>{{60.7, D("2025-06-07")}, {60.5, D("2025-06-08")}}) {
        f.con(3, dias);
        ValidaReproduccion(f, 3);
        EXPECT_EQ(f.valor(9).toDate(), esperada) << dias;
    }
    // The farm's length is added as typed, part of a day included, and the
    // calving keeps its day.
    f.con(3, 60);
    for (const char* g : {"150,7", "150,5", "150.9"}) {
        parametro(QStringLiteral("DiasGestacion"), QString::fromLatin1(g));
        ValidaReproduccion(f, 3);
        EXPECT_EQ(f.valor(9).toDate(), D("2025-06-08")) << g;
    }
    parametro(QStringLiteral("DiasGestacion"), QStringLiteral("150"));
    f.con(3, 0);
    ValidaReproduccion(f, 3);
    EXPECT_TRUE(f.valor(9).isNull());

    FilaMemoria lista(QStringLiteral("Partos"), 24);
    lista.desplegable(2);
    lista.con(2, QStringLiteral("Gemelar"));
    ValidaReproduccion(lista, 2);
    EXPECT_TRUE(EstadoEntrada::bCancelar);
    EXPECT_EQ(mensajes().last(), QStringLiteral("Debe seleccionar un registro de la lista desplegable."));
}

TEST_F(CeldasTest, ANewListEntryTakesTheKeyOfItsInsert)
{
    // A row with a high key elsewhere in the table: the new entry is not "the last row read".
    sql(QStringLiteral("INSERT INTO ListaHallazgos (IDHallazgo, Parte, Descripcion) VALUES (40000, 2, 'Otro')"));
    sql(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (70000, 'Vieja')"));
    responder(Dialogos::vbYes);
    FilaMemoria f(QStringLiteral("Palpaciones"), 10);
    f.desplegable(6);
    f.con(6, QStringLiteral("Quiste 'grande'"));
    ValidaReproduccion(f, 6);
    ASSERT_FALSE(EstadoEntrada::bCancelar);
    const qint64 id = f.valor(6).toLongLong();
    EXPECT_EQ(uno(QStringLiteral("SELECT Descripcion FROM ListaHallazgos WHERE IDHallazgo = ?"), {id}).toString(), QStringLiteral("Quiste 'grande'"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Parte FROM ListaHallazgos WHERE IDHallazgo = ?"), {id}).toInt(), 1);
    EXPECT_EQ(f.textoDeLista(6, id), QStringLiteral("Quiste 'grande'"));

    responder(Dialogos::vbYes);
    FilaMemoria p(QStringLiteral("Preventiva"), 5);
    p.desplegable(2);
    p.con(2, QStringLiteral("Vacuna nueva"));
    ValidaSalud(p, 2);
    EXPECT_EQ(p.valor(2).toLongLong(), 70001);  // beyond 16 bits, from the insert

    responder(Dialogos::vbNo);
    FilaMemoria no(QStringLiteral("Curativa"), 7);
    no.desplegable(2);
    no.con(2, QStringLiteral("Cojera"));
    const qint64 antes = cuenta(QStringLiteral("ListaDiagnosticos"));
    ValidaSalud(no, 2);
    EXPECT_TRUE(EstadoEntrada::bCancelar);
    EXPECT_EQ(cuenta(QStringLiteral("ListaDiagnosticos")), antes);
}

// A finding, treatment or diagnosis typed into its list cell is taken as a
// new entry: the list is not searched, the question comes even for a text
// the list holds, in its own or another spelling, and Yes adds the row.
TEST_F(CeldasTest, ATypedNameIsANewEntryEvenWhenTheListHoldsIt)
{
    sql(QStringLiteral("INSERT INTO ListaHallazgos (IDHallazgo, Parte, Descripcion) VALUES (40000, 2, 'Otro')"));
    sql(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (70000, 'Vacuna Añeja', 0)"));
    ASSERT_FALSE(uno(QStringLiteral("SELECT IDDiagnostico FROM ListaDiagnosticos WHERE Descripcion = 'Cría momificada'")).isNull());
    struct Caso {
        QString tab;
        int col;
        QString texto;
        QString tabla;
    };
    const std::vector<Caso> casos{
        {QStringLiteral("Preventiva"), 2, QStringLiteral("  vacuna  AÑEJA "), QStringLiteral("ListaPreventiva")},
        {QStringLiteral("Curativa"), 2, QStringLiteral("CRIA MOMIFICADA"), QStringLiteral("ListaDiagnosticos")},
        {QStringLiteral("Palpaciones"), 7, QStringLiteral("otro"), QStringLiteral("ListaHallazgos")},
        {QStringLiteral("Palpaciones"), 4, QStringLiteral("Otro"), QStringLiteral("ListaHallazgos")},
        {QStringLiteral("Preventiva"), 2, QStringLiteral("Vacuna Aneja"), QStringLiteral("ListaPreventiva")},
        {QStringLiteral("Preventiva"), 2, QStringLiteral("Vacuna Añeja"), QStringLiteral("ListaPreventiva")},  // the very text
        {QStringLiteral("Preventiva"), 2, QStringLiteral("vacuna añeja"), QStringLiteral("ListaPreventiva")},
        {QStringLiteral("Curativa"), 2, QStringLiteral("Cojera"), QStringLiteral("ListaDiagnosticos")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        dialogos.limpiar();
        responder(Dialogos::vbYes);
        const qint64 filas = cuenta(c.tabla);
        FilaMemoria f(c.tab, 10);
        f.desplegable(c.col);
        f.con(c.col, c.texto);
        if (c.tab == QLatin1String("Palpaciones"))
            ValidaReproduccion(f, c.col);
        else
            ValidaSalud(f, c.col);
        ASSERT_FALSE(EstadoEntrada::bCancelar);
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El registro no existe. Desea crearlo?.")});
        EXPECT_EQ(cuenta(c.tabla), filas + 1);
        EXPECT_GT(f.valor(c.col).toLongLong(), 0);
        EXPECT_NE(f.valor(c.col).toLongLong(), 40000);
        EXPECT_NE(f.valor(c.col).toLongLong(), 70000);
        EXPECT_EQ(f.textoDeLista(c.col, f.valor(c.col)), c.texto);
    }
    EXPECT_EQ(cuenta(QStringLiteral("ListaHallazgos"), QStringLiteral("Descripcion = 'Otro' AND Parte = 0")), 1);
}

TEST_F(CeldasTest, OffspringNamesMustBeNewInTheFarm)
{
    FilaMemoria f(QStringLiteral("Partos"), 24);
    f.con(2, 2).con(3, QStringLiteral("Nube")).con(7, QStringLiteral("A10"));
    ValidaReproduccion(f, 7);
    EXPECT_EQ(mensajes().last(), QStringLiteral("Nombre de cría repetido (A10)"));
    // Compared as the file compares names, and as typed: edge blanks make
    // another name. The row's other offspring are the save's to compare.
    struct Caso {
        QString nombre;
        bool repetido;
    };
    for (const Caso& c : {Caso{QStringLiteral("a10"), true}, Caso{QStringLiteral(" A10"), false},
                          Caso{QStringLiteral("A10 "), false}, Caso{QStringLiteral("nube"), false}}) {
        dialogos.limpiar();
        f.con(7, c.nombre);
        ValidaReproduccion(f, 7);
        EXPECT_EQ(EstadoEntrada::bCancelar, c.repetido) << c.nombre.toStdString();
        if (c.repetido)
            EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Nombre de cría repetido (") + c.nombre + QStringLiteral(")")});
        else
            EXPECT_TRUE(mensajes().isEmpty()) << c.nombre.toStdString();
    }
    f.con(2, 1).con(7, QStringLiteral("A10"));  // one offspring: the second name has no rule
    ValidaReproduccion(f, 7);
    EXPECT_FALSE(EstadoEntrada::bCancelar);
}

// A failed read of the names in use is told at the step that applies the
// column's rule, 3; gone on from, the name stands as new.
TEST_F(CeldasTest, UnNombreDeCriaQueNoSeLeeSeDiceEnElPasoTres)
{
    FilaMemoria f(QStringLiteral("Partos"), 24);
    f.con(2, 1).con(3, QStringLiteral("A10"));
    sql(QStringLiteral("DELETE FROM RegistroErrores"));
    responder(ControlErrores::Continuar);
    QStringList informados;
    {
        fincaprueba::LecturaRechazada rechazo(*basFunciones::ConexionFinca(), QStringLiteral("Animales"));
        ValidaReproduccion(f, 3);
        informados = rechazo.informados;
    }
    EXPECT_EQ(informados, QStringList{QStringLiteral("frmDatos.ValidaReproduccion")});
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Procedimiento || ':' || Paso) FROM RegistroErrores")).toString().toStdString(),
              "ValidaReproduccion:3");
    EXPECT_FALSE(EstadoEntrada::bCancelar);
}

TEST_F(CeldasTest, ProductionChecks)
{
    pesaje(10, D("2022-05-22"), 30);
    sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (10, '2022-05-20', 10)"));
    struct Caso {
        QString tab;
        int col;
        QVariant valor;
        std::vector<int> respuestas;
        QString mensaje;
        bool cancela;
    };
    const std::vector<Caso> casos{
        {QStringLiteral("Leche"), 2, 60.5, {Dialogos::vbNo}, QStringLiteral("Se obtuvieron mas de 60 litros en el control. Es correcto?"), true},
        {QStringLiteral("Leche"), 2, 15, {}, QString(), false},
        {QStringLiteral("Leche"), 2, 0, {}, QStringLiteral("La cantidad de leche debe ser mayor a 0."), true},
        {QStringLiteral("Leche"), 2, QStringLiteral("x"), {}, QStringLiteral("No es numérico"), true},
        {QStringLiteral("Peso"), 2, QStringLiteral("x"), {}, QStringLiteral("Debe capturar un dato numérico"), true},
        {QStringLiteral("Peso"), 2, 0, {}, QStringLiteral("El peso debe ser mayor a 0"), true},
        {QStringLiteral("Peso"), 2, 45.1, {Dialogos::vbNo}, QStringLiteral("gananacia"), true},
        {QStringLiteral("CondicionCorporal"), 2, 0.5, {}, QStringLiteral("La Condición Corporal debe ser un valor entre 1 y 5."), true},
        {QStringLiteral("Secado"), 4, 7, {}, QStringLiteral("La Condición Corporal debe ser un valor entre 0 y 5."), true},
        {QStringLiteral("Destetes"), 6, -1, {}, QStringLiteral("Producción de leche no válida."), true},
        {QStringLiteral("Peso"), 0, QStringLiteral("02/06/2022"), {}, QStringLiteral("La fecha no puede ser mayor a hoy."), true},
        {QStringLiteral("Lana"), 0, QString(), {}, QStringLiteral("No es fecha"), true},
    };
    for (const Caso& c : casos) {
        dialogos.limpiar();
        for (int r : c.respuestas)
            responder(r);
        FilaMemoria f(c.tab, 9);
        f.con(0, D("2022-06-01")).con(1, 10).con(c.col, c.valor);
        ValidaProduccion(f, c.col);
        EXPECT_EQ(EstadoEntrada::bCancelar, c.cancela) << c.tab.toStdString() << c.col;
        if (c.mensaje.isEmpty())
            EXPECT_TRUE(mensajes().isEmpty());
        else
            EXPECT_TRUE(!mensajes().isEmpty() && mensajes().last().contains(c.mensaje)) << mensajes().join(u'|').toStdString();
    }
    // 30 kg ten days before, 32.5 now: 10 days and ".25" a day.
    FilaMemoria peso(QStringLiteral("Peso"), 5);
    peso.con(0, D("2022-06-01")).con(1, 10).con(2, 32.5);
    ValidaProduccion(peso, 2);
    EXPECT_EQ(peso.valor(3).toInt(), 10);
    EXPECT_EQ(peso.valor(4).toString(), QStringLiteral(".25"));

    FilaMemoria cc(QStringLiteral("CondicionCorporal"), 3);
    cc.con(2, 3.3);
    ValidaProduccion(cc, 2);
    EXPECT_DOUBLE_EQ(cc.valor(2).toDouble(), 3.25);
}

// A check the central handler is told to leave refuses nothing of itself;
// a typed list entry whose insert failed stays refused, so no typed text
// reaches the row where it stores the list's key.
TEST_F(CeldasTest, ACheckLeftByTheHandlerKeepsTheRefusalAsItStood)
{
    QStringList atrapados;
    ControlErrores::setObservador([&](long, const QString& procedimiento, const QString&) { atrapados << procedimiento; });
    sql(QStringLiteral("ALTER TABLE ControlLechero RENAME TO ControlLecheroAparte"));
    responder(ControlErrores::Salir);
    FilaMemoria leche(QStringLiteral("Leche"), 9);
    leche.con(0, D("2022-06-01")).con(1, 10).con(2, 15);
    ValidaProduccion(leche, 2);
    EXPECT_FALSE(EstadoEntrada::bCancelar);

    sql(QStringLiteral("ALTER TABLE ListaHallazgos RENAME TO ListaHallazgosAparte"));
    dialogos.limpiar();
    responder(Dialogos::vbYes);
    responder(ControlErrores::Salir);
    FilaMemoria palpacion(QStringLiteral("Palpaciones"), 10);
    palpacion.desplegable(6);
    palpacion.con(6, QStringLiteral("Quiste"));
    ValidaReproduccion(palpacion, 6);
    EXPECT_TRUE(EstadoEntrada::bCancelar);
    ControlErrores::setObservador({});
    EXPECT_EQ(atrapados, (QStringList{QStringLiteral("ValidaProduccion"), QStringLiteral("ValidaReproduccion")}));
}

// A read of an earlier record that fails is told under the grid's check at
// the step of its tab's value check that makes it: the last recording at 4,
// the last weighing and the last shearing at 2. Gone on from, the value
// stands as with nothing found.
TEST_F(CeldasTest, CadaLecturaFallidaDeUnValorSeDiceConSuPaso)
{
    const struct {
        const char* tab;
        const char* tabla;
        double valor;
        int paso;
    } casos[] = {
        {"Leche", "ControlLechero", 15, 4},
        {"Peso", "Pesajes", 32.5, 2},
        {"Lana", "Lana", 3, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tab);
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        dialogos.limpiar();
        responder(ControlErrores::Continuar);
        FilaMemoria f(QString::fromLatin1(c.tab), 9);
        f.con(0, D("2022-06-01")).con(1, 10).con(2, c.valor);
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*basFunciones::ConexionFinca(), QString::fromLatin1(c.tabla));
            ValidaProduccion(f, 2);
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("frmDatos.ValidaProduccion")});
        EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Objeto || '.' || Procedimiento || ':' || Paso) FROM RegistroErrores"))
                      .toString()
                      .toStdString(),
                  QStringLiteral("frmDatos.ValidaProduccion:%1").arg(c.paso).toStdString());
        EXPECT_FALSE(EstadoEntrada::bCancelar);
    }
}

// A new entry whose insert fails is told at the step of its check's own
// list that makes it: the finding's insert is step 3, the treatment's and
// the diagnosis's step 1.
TEST_F(CeldasTest, UnaEntradaNuevaQueNoSeInsertaSeDiceEnSuPaso)
{
    const struct {
        const char* tab;
        const char* tabla;
        int col;
        const char* informado;
    } casos[] = {
        {"Palpaciones", "ListaHallazgos", 6, "frmDatos.ValidaReproduccion:3"},
        {"Curativa", "ListaDiagnosticos", 2, "frmDatos.ValidaSalud:1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tab);
        sql(QStringLiteral("DELETE FROM RegistroErrores"));
        dialogos.limpiar();
        responder(Dialogos::vbYes);
        responder(ControlErrores::Continuar);
        sql(QStringLiteral("CREATE TEMP TRIGGER Bloqueo BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'bloqueada'); END")
                .arg(QString::fromLatin1(c.tabla)));
        FilaMemoria f(QString::fromLatin1(c.tab), 10);
        f.desplegable(c.col);
        f.con(c.col, QStringLiteral("Nueva"));
        if (QLatin1String(c.tab) == QLatin1String("Palpaciones"))
            ValidaReproduccion(f, c.col);
        else
            ValidaSalud(f, c.col);
        sql(QStringLiteral("DROP TRIGGER temp.Bloqueo"));
        EXPECT_TRUE(EstadoEntrada::bCancelar);
        EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Objeto || '.' || Procedimiento || ':' || Paso) FROM RegistroErrores"))
                      .toString()
                      .toStdString(),
                  c.informado);
    }
}

// A failed read or insert of a check is a step of its own: retry runs it
// again and asks nothing already answered; going on takes the next step.
TEST_F(CeldasTest, ARetryRunsTheFailedStepAlone)
{
    sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (10, '2022-05-20', 10)"));
    const QString sesenta = QStringLiteral("Se obtuvieron mas de 60 litros en el control. Es correcto?");
    struct Caso {
        int respuesta;
        int sesentas, cincuentas;
    };
    for (const Caso c : {Caso{ControlErrores::Reintentar, 1, 1}, Caso{ControlErrores::Continuar, 1, 0}}) {
        SCOPED_TRACE(c.respuesta);
        dialogos.limpiar();
        responder(Dialogos::vbYes);  // over 60 litres
        responder(c.respuesta);      // the failed read of the last recording
        responder(Dialogos::vbYes);  // up by more than half
        // The read fails once: the handler's answer puts the table back.
        sql(QStringLiteral("ALTER TABLE ControlLechero RENAME TO ControlLecheroAparte"));
        ControlErrores::setObservador([&](long, const QString&, const QString&) {
            sql(QStringLiteral("ALTER TABLE ControlLecheroAparte RENAME TO ControlLechero"));
        });
        FilaMemoria leche(QStringLiteral("Leche"), 9);
        leche.con(0, D("2022-06-01")).con(1, 10).con(2, 65);
        ValidaProduccion(leche, 2);
        ControlErrores::setObservador({});
        EXPECT_FALSE(EstadoEntrada::bCancelar);
        EXPECT_EQ(mensajes().count(sesenta), c.sesentas);
        int cincuentas = 0;
        for (const QString& m : mensajes())
            cincuentas += m.contains(QStringLiteral("se incrementó en más del 50%")) ? 1 : 0;
        EXPECT_EQ(cincuentas, c.cincuentas);
    }

    // A new diagnosis whose insert failed is inserted again on retry, the
    // question asked once.
    dialogos.limpiar();
    responder(Dialogos::vbYes);
    responder(ControlErrores::Reintentar);
    sql(QStringLiteral("CREATE TEMP TRIGGER Bloqueo BEFORE INSERT ON ListaDiagnosticos BEGIN SELECT RAISE(ABORT, 'bloqueada'); END"));
    ControlErrores::setObservador([&](long, const QString&, const QString&) { sql(QStringLiteral("DROP TRIGGER temp.Bloqueo")); });
    FilaMemoria curativa(QStringLiteral("Curativa"), 7);
    curativa.desplegable(2);
    curativa.con(2, QStringLiteral("Cojera leve"));
    ValidaSalud(curativa, 2);
    ControlErrores::setObservador({});
    EXPECT_FALSE(EstadoEntrada::bCancelar) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(mensajes().count(QStringLiteral("El registro no existe. Desea crearlo?.")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("ListaDiagnosticos"), QStringLiteral("Descripcion = 'Cojera leve'")), 1);
    EXPECT_GT(curativa.valor(2).toLongLong(), 0);
}

TEST_F(CeldasTest, MastitisTotalRoundsTheLeftScoreHalfToEven)
{
    for (const auto& [izq, der, total] : std::vector<std::tuple<double, double, double>>{{3, 4, 7}, {2.5, 1, 3}, {3.5, 1, 5}}) {
        FilaMemoria f(QStringLiteral("Mastitis"), 5);
        f.con(2, izq).con(3, der);
        ValidaSalud(f, 3);
        EXPECT_DOUBLE_EQ(f.valor(4).toDouble(), total);
    }
    FilaMemoria f(QStringLiteral("Mastitis"), 5);
    f.con(2, 10.5);
    ValidaSalud(f, 2);
    EXPECT_EQ(mensajes().last(), QStringLiteral("Debe capturar un valor entre 0 y 10."));
}

TEST_F(CeldasTest, FirstMilkingOfTheLactationThatBeganOnTheCalving)
{
    parto(10, 1, D("2020-01-10"));
    parto(10, 2, D("2021-01-10"));
    parto(10, 3, D("2022-01-10"));
    sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES "
                       "(10, '2022-01-20', 9, -1), (10, '2021-01-15', 7, -1), (10, '2020-01-12', 5, -1), (10, '2020-03-01', 6, 0)"));
    EXPECT_EQ(ReglasEntradaConsultas::FechaControlLechero(10, D("2020-01-10"), 1), D("2020-01-12"));
    EXPECT_DOUBLE_EQ(EstadoEntrada::numLitrosControl, 5);
    EXPECT_EQ(ReglasEntradaConsultas::FechaControlLechero(10, D("2021-01-10"), 1), D("2021-01-15"));
    EXPECT_EQ(ReglasEntradaConsultas::FechaControlLechero2(10, D("2020-01-10"), D("2020-06-01"), 2), D("2020-03-01"));
    EXPECT_EQ(ReglasEntradaConsultas::FechaControlLechero3(10, D("2020-01-10"), D("2020-06-01"), 2), ReglasEntradaUtil::FechaCero());
    EXPECT_DOUBLE_EQ(EstadoEntrada::numLitrosControl, 0);

    // A lactation without a first milking of its own has none: the window
    // ends at the next calving, so a later lactation's never stands in.
    parto(11, 1, D("2020-01-10"));
    parto(11, 2, D("2021-01-10"));
    parto(11, 3, D("2022-01-10"));
    sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, EsPrimero) VALUES "
                       "(11, '2020-02-01', 4, 0), (11, '2021-01-15', 7, -1)"));
    EXPECT_EQ(ReglasEntradaConsultas::FechaControlLechero(11, D("2020-01-10"), 1), ReglasEntradaUtil::FechaCero());
    EXPECT_DOUBLE_EQ(EstadoEntrada::numLitrosControl, 0);
    EXPECT_EQ(ReglasEntradaConsultas::FechaControlLechero(11, D("2021-01-10"), 1), D("2021-01-15"));
}

TEST_F(CeldasTest, CategoryByAgeSexCalvingsAndWeaning)
{
    struct Caso {
        int dias;
        int sexo;
        bool parida, destetada;
        int categoria;
    };
    const std::vector<Caso> casos{
        {30, -1, false, false, 1}, {60, -1, false, false, 1}, {60, -1, false, true, 3}, {92, -1, false, false, 3},
        {365, -1, false, false, 7}, {365, -1, true, false, 9}, {365, 0, false, false, 8}, {364, 0, false, false, 6},
    };
    qint32 id = 500;
    for (const Caso& c : casos) {
        const QDate nac = kHoy.addDays(-c.dias);
        animal(++id, c.sexo == -1, nac);
        if (c.parida)
            parto(id, 1, D("2022-01-01"));
        if (c.destetada)
            sql(QStringLiteral("UPDATE Animales SET FechaDestete = '2022-05-01' WHERE IDAnimal = ?"), {id});
        EXPECT_EQ(CategoriaAnimal::CalculaCategoria(nac, c.sexo, id), c.categoria) << c.dias << " " << c.sexo;
    }
    // No row: 0 months old, the youngest category of the sex; for the
    // animal window's record not yet saved, as old as its birth date says.
    EXPECT_EQ(CategoriaAnimal::CalculaCategoria(kHoy.addDays(-800), 0, 99999), 2);
    using CategoriaAnimal::SinFila;
    for (const Caso& c : {Caso{800, 0, false, false, 8}, Caso{800, -1, false, false, 7}, Caso{92, -1, false, false, 3},
                          Caso{30, -1, false, false, 1}})
        EXPECT_EQ(CategoriaAnimal::CalculaCategoria(kHoy.addDays(-c.dias), c.sexo, 99999, SinFila::EdadAHoy), c.categoria)
            << c.dias << " " << c.sexo;

    // A failed read of the categories: retry reads again, going on takes
    // the next step (past the growing categories), leaving gives 0.
    animal(600, true, kHoy.addDays(-30));
    for (const auto& [respuesta, categoria] : std::vector<std::pair<int, int>>{
             {ControlErrores::Reintentar, 1}, {ControlErrores::Continuar, 7}, {ControlErrores::Salir, 0}}) {
        responder(respuesta);
        fincaprueba::LecturaRechazada rechazo(*basFunciones::ConexionFinca(), QStringLiteral("Categorias"));
        EXPECT_EQ(CategoriaAnimal::CalculaCategoria(kHoy.addDays(-30), -1, 600), categoria) << respuesta;
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmDatos.CalculaCategoria")});
    }
}

// Milking females without a recording on the day are named; a read the
// handler is told to leave shows no list, one it goes past skips her.
TEST_F(CeldasTest, MilkingFemalesWithoutTheDaysRecording)
{
    const QDate dia = D("2022-05-20");
    for (qint32 id : {701, 702, 703}) {
        animal(id, true);
        parto(id, 1, D("2022-01-10"));
    }
    sql(QStringLiteral("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (703, ?, 2)"), {dia});
    animal(704, true);  // never calved: category 7
    const QString ambas = QStringLiteral("Las hembras A701, A702,  no han tenido control lechero en esta fecha.");
    EXPECT_EQ(ReglasEntradaConsultas::ValidaControlLechero(dia, true), ambas);
    EXPECT_EQ(mensajes(), QStringList{ambas});
    EXPECT_EQ(ReglasEntradaConsultas::ValidaControlLechero(dia, false),
              QStringLiteral("Las hembras 701, 702,  no han tenido control lechero en esta fecha."));

    struct Caso {
        int respuesta;
        QString texto;
    };
    for (const Caso& c : {Caso{ControlErrores::Salir, QString()},
                          Caso{ControlErrores::Continuar,
                               QStringLiteral("Las hembras A702,  no han tenido control lechero en esta fecha.")},
                          Caso{ControlErrores::Reintentar, ambas}}) {
        SCOPED_TRACE(c.respuesta);
        dialogos.limpiar();
        responder(c.respuesta);
        fincaprueba::LecturaRechazada rechazo(*basFunciones::ConexionFinca(), QStringLiteral("ControlLechero"));
        EXPECT_EQ(ReglasEntradaConsultas::ValidaControlLechero(dia, true), c.texto);
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmDatos.ValidaControlLechero")});
        EXPECT_EQ(mensajes().filter(QStringLiteral("Las hembras")), c.texto.isEmpty() ? QStringList() : QStringList{c.texto});
    }
}

}  // namespace
