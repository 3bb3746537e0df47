// The entry window with the entry rules installed, driven as a user would:
// typing, picking from the lists and committing rows of the main event
// types on a farm file made from the template, then reading the file.

#include "support/FincaPrueba.h"

#include "animals/frmDatosAborto.h"
#include "animals/frmDetalleParto.h"

#include "records/basAnimales.h"
#include "core/CParametrosVarios.h"
#include "core/PropietarioFilas.h"
#include "core/Reloj.h"
#include "core/basFuncionesDatos.h"
#include "core/basSincronizador.h"
#include "core/db/AdoRecordset.h"
#include "core/db/DbError.h"
#include "core/CatalogoAjustes.h"
#include "core/VariablesGlobales.h"
#include "core/grid/DataGrid.h"
#include "entry/DialogosPartoVentana.h"
#include "entry/DisenosEntrada.h"
#include "entry/EventosEntrada.h"
#include "entry/IGrid.h"
#include "entry/PropietariosEntrada.h"
#include "entry/ReglasEntradaEstado.h"
#include "entry/ReglasEntradaFila.h"
#include "entry/ReglasEntradaUtil.h"
#include "entry/VariablesEntrada.h"
#include "entry/frmDatos.h"

#include <QApplication>
#include <QLabel>
#include <QList>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The birth dialogs' answers, and what they were asked.
class DialogosGuion : public IDialogosParto {
public:
    // Notes each request as dam, birth number and number of young, then hands back whatever the
    // test put in crias. Left unset, crias is an empty optional, so a test fills it before the
    // pick that asks for the detail.
    std::optional<std::vector<CriaDetalle>> DetalleParto(const QString& madre, int numero, int hijos) override
    {
        pedidos << QStringLiteral("%1|%2|%3").arg(madre).arg(numero).arg(hijos);
        return crias;
    }
    // Gives the proposed age back unchanged and without observations, so the age the rules worked
    // out is the one that goes on.
    Aborto DatosAborto(const QString&, int edad) override { return {edad, {}}; }
    QStringList pedidos;
    std::optional<std::vector<CriaDetalle>> crias;
};

// The position a list entry is shown at, by its text or its value; -1 when absent.
int posicion(DataGrid& g, int col, const QVariant& valor, bool porTexto)
{
    const GridValueItems& items = g.Columns()[col].ValueItems();
    // The search follows the order in which the list is shown, because pickFromList counts in that
    // order and not in the order of the stored items.
    const std::vector<int> orden = items.presentedOrder();
    for (int i = 0; i < int(orden.size()); ++i) {
        const ValueItem& it = items.Item(orden[size_t(i)]);
        // Values are compared as text too, so the number 2 asked for by a test matches an entry
        // whose value is held as "2".
        if (porTexto ? it.DisplayValue == valor.toString() : it.Value.toString() == valor.toString())
            return i;
    }
    return -1;
}

// Gives each test a farm file with the entry history, a fixed clock and a window of its own. The
// clock, the flags and the installed services are shared by the whole program, so whatever SetUp
// installs TearDown has to take away, or the next test would meet it.
class VentanaEntrada : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reloj::Fijar(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
        fincaprueba::abrirConHistoriaEntrada();
        // A gestation of 150 days is set so that the dates below can be worked out by hand. The
        // old row is deleted first, which leaves a single value under that name.
        fincaprueba::conexion().execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'DiasGestacion'"));
        fincaprueba::conexion().execute(
            QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('DiasGestacion', '150')"));
        // Dropping the parameters instance makes the next use read the 150 just written and not a
        // value it already held, so this has to follow the insert.
        CParametrosVarios::LiberarInstancia();
        basAnimales::DesdeFichaAnimal = false;
        EstadoEntrada::bCancelar = false;
        basEntrada::ComboSeleccionado = false;
        instalarEventosEntrada(EventosEntrada::fabrica());
        // The service is given a pointer to a member of this fixture. TearDown clears it before
        // the fixture is destroyed, so the pointer never outlives the answers.
        ServiciosEntrada::instalarDialogosParto(&guion);
        ventana = std::make_unique<frmDatos>();
    }
    void TearDown() override
    {
        // The window goes first, while the file, the rules and the dialogs it was built on are
        // still there.
        ventana.reset();
        instalarFabricaGrid({});
        ServiciosEntrada::instalarDialogosParto(nullptr);
        instalarEventosEntrada({});
        fincaprueba::cerrarFinca();
        Reloj::Liberar();
    }

    void abrirTab(const QString& clave)
    {
        // Earlier tabs are removed so that the one added is the first, which is the one then
        // selected. A test can therefore call this again to move on to another tab.
        ventana->LimpiarTabs();
        ventana->AgregarTab(clave, clave);
        ventana->SeleccionarPrimerTab();
    }
    // Types a date into column 0 of the row and leaves the cell (its check fills the animal list).
    void fecha(int fila, const QString& texto)
    {
        // The assertion macros return from the function they stand in, so a failure here ends this
        // helper and is recorded, but the calling test goes on to its next line.
        ASSERT_TRUE(g().typeText(fila, 0, texto));
        ASSERT_TRUE(g().leaveCell()) << vistos();
    }
    bool elegirTexto(int fila, int col, const QString& texto)
    {
        const int i = posicion(g(), col, texto, true);
        // A missing entry has position -1 and gives false before the grid is asked for anything.
        return i >= 0 && g().pickFromList(fila, col, i);
    }
    bool elegirValor(int fila, int col, const QVariant& valor)
    {
        const int i = posicion(g(), col, valor, false);
        return i >= 0 && g().pickFromList(fila, col, i);
    }
    DataGrid& g() { return ventana->grdDatos(); }
    QVariant uno(const QString& sql, const QVariantList& p = {}) { return fincaprueba::conexion().scalar(sql, p); }
    std::string vistos() const { return dialogos.textosMostrados().join(QStringLiteral(" | ")).toStdString(); }

    // The scripted service is installed as the members are built, so even a dialog shown while
    // SetUp runs is caught. The window is declared last and would be the first to go.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado{&dialogos};
    DialogosGuion guion;
    std::unique_ptr<frmDatos> ventana;
};

// The grid takes the display mode read at start-up, not one switched in the
// registry during the run.
TEST_F(VentanaEntrada, LaRejillaSigueElModoDeArranque)
{
    // Both the mode in memory and the saved setting belong to the whole program, so they are kept
    // here and put back at the end.
    const int modo = ModoPantalla::g_TipoDispositivo;
    const QVariant guardado = ajustes::Valor(ajustes::registro::TipoDispositivo);
    for (const int m : {ModoPantalla::kTablet, ModoPantalla::kComputador}) {
        SCOPED_TRACE(m);
        ModoPantalla::g_TipoDispositivo = m;
        const bool tableta = m == ModoPantalla::kTablet;
        // The saved setting is made to say the opposite of the mode in memory. The font size then
        // shows which of the two the grid followed: with the tablet mode in memory and
        // "Computador" saved, it must be the tablet size.
        ajustes::Guardar(ajustes::registro::TipoDispositivo, tableta ? QStringLiteral("Computador") : QStringLiteral("Tablet"));
        // A new window is needed for each mode, because the one made in SetUp was built under the
        // earlier mode.
        ventana = std::make_unique<frmDatos>();
        EXPECT_EQ(ventana->grdDatos().font().pointSize() == DataGrid::kTabletPointSize, tableta);
    }
    ModoPantalla::g_TipoDispositivo = modo;
    ajustes::Guardar(ajustes::registro::TipoDispositivo, guardado.isValid() ? guardado.toString() : QString());
}

TEST_F(VentanaEntrada, PartoDeMellizosCreaLasCriasYElParto)
{
    // Aurora calved on 2024-05-20 and was served 150 days before this birth.
    fincaprueba::conexion().execute(QStringLiteral(
        "INSERT INTO CaloresServicios (IDAnimal, Fecha, IDToro, EsServicio) VALUES (2, '2024-09-04', 4, -1)"));
    // The blank family is a marker: it is compared with that of the young after the save, to show
    // that blanks are copied and not trimmed away.
    fincaprueba::conexion().execute(QStringLiteral("UPDATE Animales SET Familia = '  ' WHERE IDAnimal = 2"));
    abrirTab(QStringLiteral("Partos"));
    fecha(0, QStringLiteral("01/02/2025"));
    ASSERT_TRUE(elegirTexto(0, 1, QStringLiteral("Aurora")));
    // One earlier calving is on file, so the birth being entered is number 2; the same number goes
    // to the dialog and into the stored row.
    EXPECT_EQ(EstadoEntrada::iNumeroParto, 2);
    // Each entry is name, sex and weight, with -1 for a female and 0 for a male. It must be set
    // now, because choosing the kind of birth on the next line asks for the detail at once.
    guion.crias = std::vector<CriaDetalle>{{QStringLiteral("Copo"), -1, QStringLiteral("3.2")},
                                           {QStringLiteral("Tizón"), 0, QStringLiteral("3.6")}};
    ASSERT_TRUE(elegirValor(0, 2, 2));
    EXPECT_EQ(guion.pedidos, QStringList{QStringLiteral("Aurora|2|2")});
    // The young are in the row as soon as the dialog is answered, before anything is saved. A slot
    // takes four columns, name, ID, sex and weight, so the first name is in column 3 and the
    // second in column 7.
    EXPECT_EQ(g().cellText(0, 3), QStringLiteral("Copo"));

    ASSERT_TRUE(g().Update()) << vistos();

    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = 2 AND IDParto = 2 AND IDObservacion = 2 "
                                 "AND substr(Fecha, 1, 10) = '2025-02-01'"))
                  .toInt(),
              1);
    // The young did not exist before the save, so their numbers are looked up by name and the zero
    // of a failed lookup is ruled out before they are used below.
    const qint64 copo = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Copo'")).toLongLong();
    const qint64 tizon = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Tizón'")).toLongLong();
    ASSERT_GT(copo, 0);
    ASSERT_GT(tizon, 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT IDCria FROM Partos WHERE IDAnimal = 2 AND IDParto = 2")).toLongLong(), copo);
    EXPECT_EQ(uno(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = ?"), {tizon}).toLongLong(), 2);
    // The weight typed in the dialog becomes a weighing of the newborn, besides being part of the
    // birth.
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = ?"), {copo}).toDouble(), 3.2);
    // The stored row shows its offspring by name.
    EXPECT_EQ(g().cellText(0, 3), QStringLiteral("Copo"));
    EXPECT_EQ(g().cellText(0, 7), QStringLiteral("Tizón"));
    // The young take their dam's family as stored, blanks too, and no
    // identification row.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE IDAnimal IN (?, ?) AND Familia = '  '"), {copo, tizon}).toInt(), 2);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Identificacion WHERE IDAnimal IN (?, ?)"), {copo, tizon}).toInt(), 0);

    // Deleting the birth asks nothing; its young keep their records.
    dialogos.limpiar();
    ASSERT_TRUE(g().deleteRow(0)) << vistos();
    EXPECT_TRUE(dialogos.mensajes().empty()) << vistos();
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Partos WHERE IDAnimal = 2 AND IDParto = 2")).toInt(), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE IDAnimal IN (?, ?)"), {copo, tizon}).toInt(), 2);
}

TEST_F(VentanaEntrada, PalpacionCuentaLaGestacionDesdeElServicio)
{
    // Canela: calved 2024-02-10, served 2024-03-05, found 40 days pregnant that day.
    abrirTab(QStringLiteral("Palpaciones"));
    fecha(0, QStringLiteral("04/04/2024"));
    // The question comes up while the female is being picked, so its answer has to be waiting
    // beforehand.
    dialogos.encolarRespuesta(Dialogos::vbNo);  // no reabsorption
    ASSERT_TRUE(elegirTexto(0, 1, QStringLiteral("Canela")));
    // The 70 days are the 40 found on 5 March plus the 30 from then to 4 April.
    EXPECT_EQ(dialogos.textosMostrados(),
              QStringList{QStringLiteral("La Hembra debe tener 70 días de gestación. Desea registar una Reabsorción "
                                         "embrionaria?")});
    // After the answer No, the days count from the service on 5 March, which gives 30 and not the
    // 70 of the question.
    EXPECT_EQ(g().cellValue(0, 3).toInt(), 30);

    ASSERT_TRUE(g().Update()) << vistos();

    const QString donde = QStringLiteral("IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-04-04'");
    EXPECT_EQ(uno(QStringLiteral("SELECT DiasGestacion FROM Palpaciones WHERE ") + donde).toInt(), 30);
    EXPECT_EQ(uno(QStringLiteral("SELECT EstimarPorPalpacion FROM Palpaciones WHERE ") + donde).toInt(), 0);
    // The expected birth is the service plus the gestation set up above: 5 March 2024 plus 150
    // days is 2 August 2024.
    EXPECT_EQ(uno(QStringLiteral("SELECT substr(FechaPartoEsperado, 1, 10) FROM Palpaciones WHERE ") + donde).toString(),
              QStringLiteral("2024-08-02"));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Curativa WHERE IDDiagnostico = 23")).toInt(), 0);
}

TEST_F(VentanaEntrada, PesajeMuestraLaGananciaYRechazaElMismoDia)
{
    // Canela weighed 40 kg on 2024-03-01.
    abrirTab(QStringLiteral("Peso"));
    fecha(0, QStringLiteral("11/03/2024"));
    ASSERT_TRUE(elegirTexto(0, 1, QStringLiteral("Canela")));
    ASSERT_TRUE(g().typeText(0, 2, QStringLiteral("42")));
    ASSERT_TRUE(g().leaveCell()) << vistos();
    ASSERT_TRUE(g().Update()) << vistos();

    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Peso FROM Pesajes WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-11'"))
                         .toDouble(),
                     42);
    // From 1 to 11 March there are 10 days, and (42 - 40) / 10 gives a gain of 0.2 kg a day. The
    // next column shows it as text without the leading zero.
    EXPECT_EQ(g().cellValue(0, 3).toInt(), 10);
    EXPECT_EQ(g().cellValue(0, 4).toString(), QStringLiteral(".2"));

    // A second weighing of Canela that day is refused as she is picked.
    fecha(1, QStringLiteral("11/03/2024"));
    EXPECT_FALSE(elegirTexto(1, 1, QStringLiteral("Canela")));
    EXPECT_EQ(dialogos.textosMostrados().last(),
              QStringLiteral("Ya existe un pesaje para el animal en la fecha seleccionada"));
    // A refused pick leaves the cell empty and the flag down, so the row is not taken for one with
    // an animal chosen. The count of 2 is the earlier weighing and the one just saved.
    EXPECT_TRUE(ReglasEntradaUtil::EsVacio(g().cellValue(1, 1)));
    EXPECT_FALSE(basEntrada::ComboSeleccionado);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Pesajes WHERE IDAnimal = 1")).toInt(), 2);
}

// The grid's data error for a choice equal to another column's value says
// so and empties the cell being chosen; the grid shows nothing of its own.
TEST_F(VentanaEntrada, ElMismoDatoDeOtraColumnaVaciaLaCelda)
{
    abrirTab(QStringLiteral("Peso"));
    fecha(0, QStringLiteral("11/03/2024"));
    ASSERT_TRUE(elegirTexto(0, 1, QStringLiteral("Canela")));
    // The handler empties the current column, so the test first makes sure that this is column 1
    // and that it holds something to lose.
    ASSERT_EQ(g().Col(), 1);
    ASSERT_FALSE(ReglasEntradaUtil::EsVacio(g().Columns()[1].Value()));
    dialogos.limpiar();
    DataErrorArgs a{EventosEntrada::kMismoDatoOtraColumna, 1, QString()};
    // The signal is sent by hand with Response at 1, in place of a real clash between two columns.
    // The handler answers by setting it to 0, which keeps the grid from showing a message of its
    // own.
    emit g().Error(a);
    EXPECT_EQ(dialogos.textosMostrados(), QStringList{QStringLiteral("No puede seleccionar el mismo dato de la otra columna")});
    EXPECT_TRUE(ReglasEntradaUtil::EsVacio(g().Columns()[1].Value()));
    EXPECT_EQ(a.Response, 0);
}

TEST_F(VentanaEntrada, ControlLecheroSinPrimerOrdenoSeGuardaComoPrimero)
{
    // Canela calved on 2024-02-10; her one recording (2024-03-01) is no first milking.
    abrirTab(QStringLiteral("Leche"));
    fecha(0, QStringLiteral("15/03/2024"));
    // Queued ahead of the pick, which asks whether this is to be the first milking. The Yes is
    // what turns the row into one: EsPrimero is stored as -1 though nothing was typed for it.
    dialogos.encolarRespuesta(Dialogos::vbYes);
    ASSERT_TRUE(elegirTexto(0, 1, QStringLiteral("Canela")));
    EXPECT_EQ(dialogos.textosMostrados(),
              QStringList{QStringLiteral("Esta hembra no tiene primer ordeño.\r\n¿Desea que éste sea el primer ordeño de "
                                         "esta hembra?")});
    ASSERT_TRUE(g().typeText(0, 2, QStringLiteral("3.1")));
    ASSERT_TRUE(g().leaveCell()) << vistos();
    ASSERT_TRUE(g().Update()) << vistos();

    const QString donde = QStringLiteral(" FROM ControlLechero WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-15'");
    EXPECT_DOUBLE_EQ(uno(QStringLiteral("SELECT Litros") + donde).toDouble(), 3.1);
    EXPECT_EQ(uno(QStringLiteral("SELECT EsPrimero = -1") + donde).toInt(), 1);  // stored as True
    // Days in lactation count from the first milking, and this row is that milking, so they are 0
    // although she calved more than a month earlier.
    EXPECT_EQ(uno(QStringLiteral("SELECT DiasLactancia") + donde).toInt(), 0);
    // The first milking shows itself as the previous one.
    EXPECT_EQ(g().cellValue(0, 4).toInt(), 0);
    EXPECT_EQ(g().cellValue(0, 5).toString(), ReglasEntradaUtil::FormatoDiaMes(QDate(2024, 3, 15)));
}

// Without answers installed the window opens the animal dialogs themselves.
TEST_F(VentanaEntrada, LosDialogosDelPartoSonLosDeLaFichaAnimal)
{
    // Taking the scripted answers away makes the pick open the real dialogs, which then have to be
    // worked from a timer.
    ServiciosEntrada::instalarDialogosParto(nullptr);
    abrirTab(QStringLiteral("Partos"));
    fecha(0, QStringLiteral("01/02/2025"));
    ASSERT_TRUE(elegirTexto(0, 1, QStringLiteral("Aurora")));

    QStringList propuestos;
    // The pick blocks inside the modal dialog until it closes. A timer of 0 set beforehand fires
    // in the dialog's own event loop, where it can find the dialog, fill it in and press accept.
    QTimer::singleShot(0, [&propuestos] {
        auto* d = qobject_cast<frmDetalleParto*>(QApplication::activeModalWidget());
        // An assertion in here leaves only the lambda, not the test; the failure is still
        // recorded.
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < d->NumeroHijos(); ++i) {
            propuestos << d->MyArray.Value(i, 0).toString();
            d->MyArray.setValue(i, 1, i == 0 ? -1 : 4);  // a female and a stillborn
        }
        d->cmdAceptar_Click();
    });
    ASSERT_TRUE(elegirValor(0, 2, 2));
    // Names are proposed as dam, birth number and place in the litter, so the first of Aurora's
    // second birth is Aurora.2.1.
    EXPECT_EQ(propuestos, (QStringList{QStringLiteral("Aurora.2.1"), QStringLiteral("Aurora.2.2")}));
    EXPECT_EQ(g().cellText(0, 3), QStringLiteral("Aurora.2.1"));
    ASSERT_TRUE(g().Update()) << vistos();
    // The stillborn twin is no animal: the dam gets its treatment instead.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Animales WHERE Nombre LIKE 'Aurora.2.%'")).toInt(), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT Sexo = -1 FROM Animales WHERE Nombre = 'Aurora.2.1'")).toInt(), 1);  // a female
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Curativa WHERE IDAnimal = 2 AND IDDiagnostico = 21")).toInt(), 1);

    // The abortion dialog: the age and the observation typed there are saved.
    fecha(1, QStringLiteral("01/02/2025"));
    ASSERT_TRUE(elegirTexto(1, 1, QStringLiteral("Canela")));
    QString mensaje;
    // The same approach works the second dialog, which the pick of value 4 opens. The message is
    // copied out because the dialog is already closed when it is compared.
    QTimer::singleShot(0, [&mensaje] {
        auto* d = qobject_cast<frmDatosAborto*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // Equal minimum and maximum sizes mean the user cannot resize the dialog.
        EXPECT_EQ(d->minimumSize(), d->maximumSize());  // a fixed border
        mensaje = d->lblMensaje()->text();
        d->txtEdadAborto()->setText(QStringLiteral("80"));
        d->txtObservaciones()->setText(QStringLiteral("Golpe"));
        d->cmdAceptar_Click();
    });
    ASSERT_TRUE(elegirValor(1, 2, 4));
    // Canela was found 40 days pregnant on 2024-03-05.
    EXPECT_EQ(mensaje, QStringLiteral("La edad calculada del feto es 373. Introduzca la edad del feto."));
    ASSERT_TRUE(g().Update()) << vistos();
    EXPECT_EQ(uno(QStringLiteral("SELECT EdadFeto FROM Abortos WHERE IDAnimal = 1")).toInt(), 80);
    EXPECT_EQ(uno(QStringLiteral("SELECT Observaciones FROM Abortos WHERE IDAnimal = 1")).toString(), QStringLiteral("Golpe"));
}

// A valid row of the health and body tabs is stored as typed and picked.
TEST_F(VentanaEntrada, FilaValidaDeCadaTabSeGuarda)
{
    struct Celda {
        int col;
        QString texto;
        bool elegir;  // picked from the list by its text, else typed
    };
    // One valid row per tab. The cells are filled in the order listed, as a user would go through
    // them, and donde states what must be in the table afterwards, including the identifiers that
    // the picked texts stand for.
    struct Caso {
        const char* clave;
        std::vector<Celda> celdas;
        QString tabla;
        QString donde;  // the stored row, besides animal and date
        QString guid;
    };
    // The diagnosis is picked by its text but stored by number, so the number is read from the
    // file instead of being written into the case.
    const qint64 momificada =
        uno(QStringLiteral("SELECT IDDiagnostico FROM ListaDiagnosticos WHERE Descripcion = 'Cría momificada'")).toLongLong();
    // The condition typed as 3.3 is 13.2 quarters; it is kept as 13 of them, which is 3.25.
    const std::vector<Caso> casos{
        {"Lana", {{2, QStringLiteral("4.2"), false}}, QStringLiteral("Lana"), QStringLiteral("LanaKilos = 4.2"),
         QStringLiteral("GuidLana")},
        // 3.3 is kept to the quarter.
        {"CondicionCorporal", {{2, QStringLiteral("3.3"), false}}, QStringLiteral("CondicionCorporal"),
         QStringLiteral("Condicion = 3.25"), QStringLiteral("GuidCondicionCorporal")},
        {"Preventiva",
         {{2, QStringLiteral("Vacuna aftosa"), true}, {3, QStringLiteral("2"), false}, {4, QStringLiteral("Sanidad"), true}},
         QStringLiteral("PreventivaAplicada"), QStringLiteral("IDPreventiva = 1 AND Valor = 2 AND IDListaCuentasKardex = 1"),
         QStringLiteral("GuidPreventivaAplicada")},
        {"Curativa",
         {{2, QStringLiteral("Cría momificada"), true}, {3, QStringLiteral("Vacuna aftosa"), true},
          {4, QStringLiteral("1.5"), false}, {5, QStringLiteral("Ordeño"), true}},
         QStringLiteral("Curativa"),
         QStringLiteral("IDDiagnostico = %1 AND IDTratamiento = 1 AND Valor = 1.5 AND IDListaCuentasKardex = 2").arg(momificada),
         QStringLiteral("GuidCurativa")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        dialogos.limpiar();
        abrirTab(QString::fromLatin1(c.clave));
        fecha(0, QStringLiteral("15/03/2024"));
        ASSERT_TRUE(elegirTexto(0, 1, QStringLiteral("Canela")));
        for (const Celda& celda : c.celdas) {
            if (celda.elegir) {
                ASSERT_TRUE(elegirTexto(0, celda.col, celda.texto)) << celda.col;
            } else {
                ASSERT_TRUE(g().typeText(0, celda.col, celda.texto));
                // Leaving the cell runs the check on the typed value, and a refusal shows its
                // dialog texts here instead of later at the save.
                ASSERT_TRUE(g().leaveCell()) << vistos();
            }
        }
        ASSERT_TRUE(g().Update()) << vistos();
        EXPECT_TRUE(dialogos.textosMostrados().isEmpty()) << vistos();
        // The placeholders are filled in one pass, and the bare percent sign in the pattern has no
        // digit after it, so it stays as SQL's wildcard. The pattern asks for a GUID in braces,
        // which shows that the row got one although no cell gave it.
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-15' "
                                     "AND %2 AND %3 LIKE '{%}'")
                          .arg(c.tabla, c.donde, c.guid))
                      .toInt(),
                  1);
    }
}

// Renaming a supply renames its treatment (as the row's edit began); a new
// supply gets one of its own.
TEST_F(VentanaEntrada, RenombrarUnInsumoRenombraSuTratamiento)
{
    // This runs before the total is taken, so that any rows it adds are not counted as coming from
    // the rename.
    ASSERT_TRUE(basFunciones::CrearElementosFaltantes());
    const auto tratamientos = [this](const QString& nombre) {
        return uno(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva WHERE DescripcionTratamiento = ?"), {nombre}).toInt();
    };
    const qint64 total = uno(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva")).toLongLong();
    const QVariant id = uno(QStringLiteral("SELECT IDPreventiva FROM ListaPreventiva WHERE DescripcionTratamiento = 'Heno'"));
    abrirTab(QStringLiteral("Insumos"));
    ASSERT_EQ(g().cellText(1, 1), QStringLiteral("Heno"));
    // Two edits of the row before it is saved: the rename starts from "Heno".
    ASSERT_TRUE(g().typeText(1, 1, QStringLiteral("Heno de alfalfa")));
    // Leaving the cell ends the first edit without saving the row. If the rename then started from
    // "Heno de alfalfa" it would find no such treatment, so the name the row had on file must be
    // kept through both edits.
    ASSERT_TRUE(g().leaveCell());
    ASSERT_TRUE(g().typeText(1, 1, QStringLiteral("Heno de avena")));
    ASSERT_TRUE(g().Update()) << vistos();

    // An unchanged total together with the same IDPreventiva shows that the treatment was renamed,
    // and not deleted and added again.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva")).toLongLong(), total);
    EXPECT_EQ(tratamientos(QStringLiteral("Heno")), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT DescripcionTratamiento FROM ListaPreventiva WHERE IDPreventiva = ?"), {id}).toString(),
              QStringLiteral("Heno de avena"));

    // Typing in row 3 begins a new supply, so this time the total has to grow by one.
    ASSERT_TRUE(g().typeText(3, 1, QStringLiteral("Urea")));
    ASSERT_TRUE(g().Update()) << vistos();
    EXPECT_EQ(tratamientos(QStringLiteral("Urea")), 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM ListaPreventiva")).toLongLong(), total + 1);
}

// The device tabs write their rows as typed: a device without its number,
// or with one of blanks or a tab, is stored like any other.
TEST_F(VentanaEntrada, LosDispositivosSeGuardanSinComprobarSuNumero)
{
    struct Caso {
        const char* clave;
        const char* tabla;
        // A null here means the cell is never set, and the column is expected to stay NULL. Blanks
        // and the tab are values, and must come back exactly as given; char(9) in the condition is
        // the tab.
        QVariant imei;
        const char* guardado;
    };
    const Caso casos[] = {
        {"DispositivoGravilo", "GraviloImei", QVariant(), "Imei IS NULL"},
        {"DispositivoGravilo", "GraviloImei", QStringLiteral("\t"), "Imei = char(9)"},
        {"RegistroDispositivo", "GraviloDispositivo", QStringLiteral("   "), "Imei = '   '"},
    };
    auto& c = fincaprueba::conexion();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.guardado);
        const QString clave = QString::fromLatin1(caso.clave);
        dialogos.limpiar();
        abrirTab(clave);
        // The count is taken for each case, because the first two write to the same table and the
        // rows stay in the file.
        const qint64 antes = c.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(caso.tabla))).toLongLong();
        ASSERT_TRUE(g().addNew());
        // After addNew the current row is the new one, and its cells are set from code by the
        // names the layout gives.
        const int r = g().Row();
        const bool deAnimal = clave == QStringLiteral("DispositivoGravilo");
        g().setCellValue(r, DisenosEntrada::columna(clave, QStringLiteral("TipoDispositivo")), deAnimal ? 5 : 6);
        // The animal is given only on the tab whose rows belong to one.
        if (deAnimal)
            g().setCellValue(r, DisenosEntrada::columna(clave, QStringLiteral("IDAnimal")), 2);
        if (!caso.imei.isNull())
            g().setCellValue(r, DisenosEntrada::columna(clave, QStringLiteral("Imei")), caso.imei);
        ASSERT_TRUE(g().Update()) << vistos();
        EXPECT_TRUE(dialogos.textosMostrados().isEmpty()) << vistos();
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(caso.tabla))).toLongLong(), antes + 1);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                               .arg(QString::fromLatin1(caso.tabla), QString::fromLatin1(caso.guardado)))
                      .toLongLong(),
                  1);
    }
}

// A castration row renames its male as typed, blanks and tabs included; a
// name with no value is refused and leaves the stored one.
TEST_F(VentanaEntrada, UnaCastracionGuardaElNombreComoSeEscribe)
{
    auto& c = fincaprueba::conexion();
    const QString clave = QStringLiteral("Castraciones");
    // Columns are found by name, so the test survives a change in their order. The lookup is
    // checked at once, because a negative column would make the later cell calls meaningless.
    const int nombre = DisenosEntrada::columna(clave, QStringLiteral("Nombre"));
    const int id = DisenosEntrada::columna(clave, QStringLiteral("IDAnimal"));
    ASSERT_GE(nombre, 0);
    ASSERT_GE(id, 0);
    struct Caso {
        QVariant escrito;
        QString guardado;
        QString motivo;
    };
    // The first cases show that names made only of blanks or a tab are stored and not trimmed; the
    // last one, a cell with no value at all, is the one refused with a reason.
    const Caso casos[] = {
        {QStringLiteral("\t"), QStringLiteral("\t"), {}},
        {QStringLiteral("  "), QStringLiteral("  "), {}},
        {QString(QLatin1String("")), QString(), {}},
        {QVariant(), QString(), QStringLiteral("Debe ingresar el nombre del animal.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.escrito.toString().toStdString());
        dialogos.limpiar();
        abrirTab(clave);
        int r = 0;
        // Finds the row of animal 4 by its identifier, since its place in the grid is not fixed.
        // If it is not there the loop ends at the row count, and the next check stops the test.
        while (r < g().ApproxCount() && g().cellValue(r, id).toLongLong() != 4)
            ++r;
        ASSERT_LT(r, g().ApproxCount());
        // Read again for each case, because the cases before have already changed the stored name.
        const QString antes = c.scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 4")).toString();
        g().setCellValue(r, nombre, caso.escrito);
        if (caso.motivo.isEmpty()) {
            ASSERT_TRUE(g().Update()) << vistos();
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 4")).toString(), caso.guardado);
        } else {
            EXPECT_FALSE(g().Update());
            // Asking for the first text with value(0) gives an empty one when no dialog was shown,
            // so a missing message fails the comparison instead of reading past the list.
            EXPECT_EQ(dialogos.textosMostrados().value(0), caso.motivo);
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 4")).toString(), antes);
            // The refused name is still waiting in the grid, so it is dropped before the test
            // ends.
            g().cancelEdit();
        }
    }
}

// Every tab bound to its table's owner: a row added, changed and deleted in
// the grid reaches the file through the owner (GUID, Creado and Modificado
// stamped, the tombstone before the delete), and a row the owner refuses
// stays in the grid as typed, its reason told, with nothing written. Cells
// are set from code, as a handler sets them: the owner is the last check.
TEST_F(VentanaEntrada, CadaTabEscribeSusFilasPorSuDueno)
{
    using Celdas = std::vector<std::pair<const char*, QVariant>>;
    struct Caso {
        const char* clave;
        Celdas alta;            // a new row's cells; empty: the tab adds none
        // This condition must hold both before and after the change, as the test joins it with
        // cambiada. That is why the device case accepts either of two Imei values, and the supply
        // is found by the start of its name.
        const char* fila;       // the row in the file, added or (without alta) stored
        Celdas cambio;          // a change of the row; empty: the tab's rules allow none
        // Null only where cambio is empty, and then it is not read.
        const char* cambiada;   // the row once changed
        bool baja;              // the tab deletes rows
        Celdas rechazo;         // a new row the owner refuses
        QString motivo;
    };
    const QDate dia(2024, 3, 15);
    // One month after the fixed clock, so a row with this date lies in the future whenever the
    // tests are run.
    const QDate futuro(2025, 4, 1);
    // Each refused row breaks a rule of the owner: a date after today, a missing animal, a value
    // out of range or a repeated key. The supplier " agro sur " is refused as a repeat despite its
    // case and outer blanks, and the message quotes it trimmed. Destetes has no change and
    // Castraciones no new row or deletion, so those steps are skipped for them.
    const std::vector<Caso> casos{
        {"Palpaciones", {{"Fecha", QDate(2024, 4, 4)}, {"IDAnimal", 1}, {"EstimarPorPalpacion", 0}, {"DiasGestacion", 30}},
         "IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-04-04'", {{"DiasGestacion", 31}}, "DiasGestacion = 31", true,
         {{"Fecha", futuro}, {"IDAnimal", 2}, {"EstimarPorPalpacion", 0}, {"DiasGestacion", 0}},
         QStringLiteral("La fecha no puede ser mayor a hoy.")},
        {"Partos",
         {{"Fecha", QDate(2025, 2, 1)}, {"IDAnimal", 2}, {"IDObservacion", 1}, {"Cria1", QStringLiteral("Copo")},
          {"Sexo", -1}, {"Peso", 3.2}},
         "IDAnimal = 2 AND substr(Fecha, 1, 10) = '2025-02-01'", {{"Peso", 3.4}}, "Peso = 3.4", true,
         {{"Fecha", futuro}, {"IDAnimal", 1}, {"IDObservacion", 1}, {"Cria1", QStringLiteral("Nube")}, {"Sexo", -1}},
         QStringLiteral("La fecha no puede ser mayor a hoy.")},
        {"Castraciones", {}, "IDAnimal = 4", {{"FechaCastracion", QDate(2024, 5, 1)}},
         "substr(FechaCastracion, 1, 10) = '2024-05-01'", false, {}, {}},
        {"Leche", {{"Fecha", dia}, {"IDAnimal", 1}, {"Litros", 3.1}}, "IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-15'",
         {{"Litros", 3.3}}, "Litros = 3.3", true, {{"Fecha", dia}, {"Litros", 3}},
         QStringLiteral("Debe ingresar el animal.")},
        {"Ordeno", {{"Fecha", dia}, {"IDAnimal", 2}, {"Litros", 2}}, "IDAnimal = 2 AND substr(Fecha, 1, 10) = '2024-03-15'",
         {{"Litros", 2.5}}, "Litros = 2.5", true, {{"Fecha", dia}, {"Litros", 2}}, QStringLiteral("Debe ingresar el animal.")},
        {"Peso", {{"Fecha", QDate(2024, 3, 11)}, {"IDAnimal", 1}, {"Peso", 42}},
         "IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-11'", {{"Peso", 43}}, "Peso = 43", true,
         {{"Fecha", dia}, {"IDAnimal", 2}, {"Peso", 3500}}, QStringLiteral("Peso inválido.")},
        {"Proveedores", {{"Nombre", QStringLiteral("Campo Verde")}, {"Telefono", QStringLiteral("555-3")}},
         "Nombre = 'Campo Verde'", {{"Telefono", QStringLiteral("555-4")}}, "Telefono = '555-4'", true,
         {{"Nombre", QStringLiteral(" agro sur ")}}, QStringLiteral("Ya existe un proveedor con el nombre \"agro sur\".")},
        {"Lana", {{"Fecha", dia}, {"IDAnimal", 1}, {"LanaKilos", 4.2}}, "IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-15'",
         {{"LanaKilos", 4.5}}, "LanaKilos = 4.5", true, {{"Fecha", dia}, {"LanaKilos", 4}},
         QStringLiteral("Debe ingresar el animal.")},
        {"CondicionCorporal", {{"Fecha", dia}, {"IDAnimal", 1}, {"Condicion", 3.25}},
         "IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-15'", {{"Condicion", 3.5}}, "Condicion = 3.5", true,
         {{"Fecha", dia}, {"IDAnimal", 2}, {"Condicion", 7}},
         QStringLiteral("Condición corporal inválida. Solo valores entre 1 y 6.")},
        {"Destetes", {{"Fecha", dia}, {"IDAnimal", 2}, {"idTipoDestete", 1}},
         "IDAnimal = 2 AND substr(Fecha, 1, 10) = '2024-03-15'", {}, nullptr, true,
         {{"Fecha", futuro}, {"IDAnimal", 9}, {"idTipoDestete", 1}}, QStringLiteral("La fecha no puede ser mayor a hoy.")},
        {"Secado", {{"Fecha", QDate(2024, 10, 1)}, {"IDAnimal", 2}, {"DiasLactancia", 134}},
         "IDAnimal = 2 AND substr(Fecha, 1, 10) = '2024-10-01'", {{"DiasLactancia", 135}}, "DiasLactancia = 135", true,
         {{"Fecha", futuro}, {"IDAnimal", 2}}, QStringLiteral("La fecha no puede ser mayor a hoy.")},
        {"Preventiva", {{"Fecha", dia}, {"IDAnimal", 1}, {"IDPreventiva", 1}, {"Valor", 2}, {"IDListaCuentasKardex", 1}},
         "IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-15'", {{"Valor", 3}}, "Valor = 3", true,
         {{"Fecha", dia}, {"IDAnimal", 2}, {"Valor", 1}}, QStringLiteral("Debe seleccionar el tratamiento.")},
        {"Curativa", {{"Fecha", dia}, {"IDAnimal", 1}, {"IDDiagnostico", 19}, {"IDTratamiento", 1}, {"Valor", 1.5}},
         "IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-15'", {{"Valor", 2.5}}, "Valor = 2.5", true,
         {{"Fecha", dia}, {"IDAnimal", 2}, {"IDTratamiento", 1}}, QStringLiteral("Debe seleccionar el diagnóstico.")},
        {"Mastitis", {{"Fecha", dia}, {"IDAnimal", 1}, {"Izquierdo", 1}, {"Derecho", 2}},
         "IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-15'", {{"Derecho", 3}}, "Derecho = 3", true,
         {{"Fecha", dia}, {"IDAnimal", 2}, {"Izquierdo", 12}, {"Derecho", 0}},
         QStringLiteral("La prueba de mastitis de cada mitad va de 0 a 10.")},
        {"MedicionUltrasonido",
         {{"Fecha", dia}, {"IDAnimal", 1}, {"AreaLomo", 12.5}, {"CodigoTecnicoMuestra", QStringLiteral("T1")},
          {"CodigoTecnicoInterpreta", QStringLiteral("T2")}},
         "IDAnimal = 1 AND substr(Fecha, 1, 10) = '2024-03-15'", {{"Profundidad", 4}}, "Profundidad = 4", true,
         {{"Fecha", futuro}, {"IDAnimal", 2}, {"AreaLomo", 10}, {"CodigoTecnicoMuestra", QStringLiteral("T1")},
          {"CodigoTecnicoInterpreta", QStringLiteral("T2")}},
         QStringLiteral("La fecha no puede ser mayor a hoy.")},
        {"Insumos", {{"Descripcion", QStringLiteral("Urea")}}, "Descripcion LIKE 'Urea%'",
         {{"Descripcion", QStringLiteral("Urea granulada")}}, "Descripcion = 'Urea granulada'", true,
         {{"Descripcion", QStringLiteral("heno")}}, QStringLiteral("Ya existe un insumo con la descripción \"heno\".")},
        {"Eventos", {{"DescripcionTratamiento", QStringLiteral("Vitamina A")}, {"Activo", -1}},
         "DescripcionTratamiento = 'Vitamina A'", {{"Activo", 0}}, "Activo = 0", true,
         {{"DescripcionTratamiento", QStringLiteral("Vacuna aftosa")}},
         QStringLiteral("Ya existe un tratamiento con la descripción \"Vacuna aftosa\".")},
        {"DispositivoGravilo",
         {{"TipoDispositivo", 5}, {"Imei", QStringLiteral("3588")}, {"NombreAnimalGravilo", QStringLiteral("C-2")},
          {"IDAnimal", 2}},
         "Imei = '3588'", {{"NombreAnimalGravilo", QStringLiteral("C-3")}}, "NombreAnimalGravilo = 'C-3'", true, {}, {}},
        {"RegistroDispositivo", {{"Imei", QStringLiteral("3599")}, {"TipoDispositivo", 6}}, "Imei IN ('3599', '3600')",
         {{"Imei", QStringLiteral("3600")}}, "Imei = '3600'", true, {}, {}},
        {"ProgramarToros", {{"IDHembra", 2}, {"IDToro1", 4}}, "IDHembra = 2", {{"IDToro2", 4}}, "IDToro2 = 4", true,
         {{"IDToro1", 4}}, QStringLiteral("Debe seleccionar la hembra.")},
        {"Capitalizacion", {{"IDCategoria", 0}, {"Anio", 2026}, {"Mes", 5}, {"Valor", 300}}, "Anio = 2026 AND Mes = 5",
         {{"Valor", 350}}, "Valor = 350", true, {{"IDCategoria", 1}, {"Anio", 2024}, {"Mes", 1}, {"Valor", 10}},
         QStringLiteral("Ya existe un valor a capitalizar para esa categoría, año y mes.")},
    };
    const QString ahora = QStringLiteral("2025-03-01 10:00:00");
    auto& c = fincaprueba::conexion();
    QStringList vistas;
    for (const Caso& caso : casos) {
        const QString clave = QString::fromLatin1(caso.clave);
        SCOPED_TRACE(caso.clave);
        // Tabs are noted as they are covered; the closing check of this test goes over the layouts
        // that are not on this list.
        vistas << clave;
        dialogos.limpiar();
        abrirTab(clave);
        const DisenosEntrada::Diseno* d = DisenosEntrada::porClave(clave);
        ASSERT_NE(d, nullptr);
        // The cast gives null when the rows have no owner or one of another kind, which tells a
        // tab bound to its owner from one still written through its recordset.
        const auto* dueno = dynamic_cast<const PropietarioFilas*>(g().DataSource()->rows().owner().get());
        ASSERT_NE(dueno, nullptr);
        EXPECT_EQ(dueno->Tabla(), d->tabla);
        const QString guid = basSincronizador::ColumnaGuid(basSincronizador::IndicePorTabla(d->tabla));
        // A name the layout lacks is reported as a failure, and column 0 is used in its place so
        // that the calls after it still get a valid index.
        const auto columna = [&clave](const char* campo) {
            const int i = DisenosEntrada::columna(clave, QString::fromLatin1(campo));
            EXPECT_GE(i, 0) << campo;
            return std::max(i, 0);
        };
        const auto poner = [&](int fila, const Celdas& celdas) {
            for (const auto& [campo, valor] : celdas)
                g().setCellValue(fila, columna(campo), valor);
        };
        // Both texts are put in with a single call, so a percent sign inside a condition, such as
        // the one in 'Urea%', is not taken for another placeholder.
        const auto cuenta = [&](const QString& donde) {
            return c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(d->tabla, donde)).toLongLong();
        };
        const QString fila = QString::fromLatin1(caso.fila);
        // The stamp is cast to text so that date and time are compared to the second with the
        // fixed clock.
        const QString sellada = QStringLiteral(" AND CAST(Modificado AS TEXT) = '%1'").arg(ahora);

        int r = 0;
        if (!caso.alta.empty()) {
            ASSERT_TRUE(g().addNew());
            r = g().Row();
            poner(r, caso.alta);
            ASSERT_TRUE(g().Update()) << vistos();
            // A new row carries the same moment in Creado and Modificado and has a GUID in braces,
            // though no cell of the case gives any of the three.
            EXPECT_EQ(cuenta(fila + sellada + QStringLiteral(" AND CAST(Creado AS TEXT) = '%1' AND %2 LIKE '{%}'").arg(ahora, guid)), 1);
        } else {
            // A tab that adds no rows is tested on a stored one. Its animal is looked up in the
            // file and then searched for in the grid, whose order is not assumed.
            const qint64 id = c.scalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE ") + fila).toLongLong();
            while (r < g().ApproxCount() && g().cellValue(r, columna("IDAnimal")).toLongLong() != id)
                ++r;
            ASSERT_LT(r, g().ApproxCount());
        }
        QString ahoraFila = fila;
        if (!caso.cambio.empty()) {
            // The clock stands still, so the stamp of the insert and that of the change would be
            // equal. Setting it back to 2000 in the file is what lets the next check prove that
            // the change wrote a new one.
            c.execute(QStringLiteral("UPDATE %1 SET Modificado = '2000-01-01' WHERE %2").arg(d->tabla, fila));
            poner(r, caso.cambio);
            ASSERT_TRUE(g().Update()) << vistos();
            ahoraFila = fila + QStringLiteral(" AND ") + QString::fromLatin1(caso.cambiada);
            EXPECT_EQ(cuenta(ahoraFila + sellada), 1);
        }
        if (caso.baja) {
            // The GUID is read before the delete, as afterwards the row that holds it is gone and
            // the tombstone could not be looked up.
            const QString g1 = c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(guid, d->tabla, ahoraFila)).toString();
            dialogos.limpiar();
            ASSERT_TRUE(g().deleteRow(r)) << vistos();
            EXPECT_EQ(cuenta(ahoraFila), 0);
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = ?"), {g1}).toLongLong(), 1);
        }
        if (!caso.rechazo.empty()) {
            // The condition "1" is true for every row, so this counts the whole table, and a
            // refused row written with any values at all would show.
            const qint64 antes = cuenta(QStringLiteral("1"));
            dialogos.limpiar();
            ASSERT_TRUE(g().addNew());
            const int nueva = g().Row();
            poner(nueva, caso.rechazo);
            EXPECT_FALSE(g().Update());
            // The tab's rules may say more first (a birth's newborns); the owner's word ends it.
            const QStringList vistos = dialogos.textosMostrados();
            // The reason must be told exactly once and come last. An earlier message from the
            // tab's rules is allowed, but a repeat by the grid or the owner is not.
            EXPECT_EQ(vistos.count(caso.motivo), 1) << vistos.join(u'|').toStdString();
            EXPECT_EQ(vistos.isEmpty() ? QString() : vistos.last(), caso.motivo);
            // The refused row stays pending with its changes, so a user could correct it. The test
            // then cancels it, to leave nothing unsaved when the next tab opens.
            EXPECT_TRUE(g().isPendingNewRow(nueva));
            EXPECT_TRUE(g().DataChanged());
            EXPECT_EQ(cuenta(QStringLiteral("1")), antes);
            g().cancelEdit();
        }
    }
    // The drone histories: what the maps saved is only deleted here, each
    // deletion with its tombstone.
    for (const auto& [clave, tabla, guid] :
         {std::tuple{"DatosDronBromatologico", "HistoricoDron", "GuidHistoricoDron"},
          {"DatosDronAforo", "HistoricoDron", "GuidHistoricoDron"},
          {"DatosDronMinerales", "HistoricoDron", "GuidHistoricoDron"},
          {"DatosDronCarbono", "Carbono", "GuidCarbono"}}) {
        SCOPED_TRACE(clave);
        const QString k = QString::fromLatin1(clave);
        vistas << k;
        // The number of tabs seen so far, padded with zeros to twelve digits, gives each turn its
        // own GUID. The table above has 21 cases, so the first of these ends in 000000000022.
        const QString g1 = QStringLiteral("{00000000-0000-0000-0000-%1}").arg(vistas.size(), 12, 10, QChar(u'0'));
        // Three of the tabs share one table, so the row gets its value in the column chosen for
        // its tab: Aforo, Potasio or Proteina there, and Carbono in the table of that name.
        const QString valor = QString::fromLatin1(tabla) == QStringLiteral("Carbono") ? QStringLiteral("Carbono")
                              : k.endsWith(QStringLiteral("Aforo"))                   ? QStringLiteral("Aforo")
                              : k.endsWith(QStringLiteral("Minerales"))               ? QStringLiteral("Potasio")
                                                                         : QStringLiteral("Proteina");
        c.execute(QStringLiteral("INSERT INTO %1 (Fecha, IDPotrero, %2, %3, Modificado) VALUES (?, 2, 1.5, ?, ?)")
                      .arg(QString::fromLatin1(tabla), valor, QString::fromLatin1(guid)),
                  {QDate(2024, 3, 15), g1, ahora});
        // The tab is opened after the insert, so that the row is among those it loads.
        abrirTab(k);
        EXPECT_FALSE(g().AllowAddNew());
        EXPECT_FALSE(g().AllowUpdate());
        // Besides the two switches being off, an attempt to add must fail as well.
        EXPECT_FALSE(g().addNew());
        const int colGuid = DisenosEntrada::columna(k, QString::fromLatin1(guid));
        ASSERT_GE(colGuid, 0);
        int r = 0;
        while (r < g().ApproxCount() && g().cellValue(r, colGuid).toString() != g1)
            ++r;
        ASSERT_LT(r, g().ApproxCount());
        dialogos.limpiar();
        ASSERT_TRUE(g().deleteRow(r)) << vistos();
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(QString::fromLatin1(tabla),
                                                                                       QString::fromLatin1(guid)),
                           {g1})
                      .toLongLong(),
                  0);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = ?"), {g1})
                      .toLongLong(),
                  1);
    }
    // One animal's valuations: a change stamped, a deletion tombstoned.
    {
        SCOPED_TRACE("Valorizacion");
        vistas << QStringLiteral("Valorizacion");
        // An old stamp is stored on purpose, so that the one written by the change can be told
        // from it.
        c.execute(QStringLiteral("INSERT INTO AnimalValorizacion (IDAnimal, Anio, Mes, Valor, Proceso, Modificado) "
                                 "VALUES (1, 2031, 1, 250, 'C', '2000-01-01')"));
        // The tab shows the valuations of one animal, so the window must know which before the tab
        // is opened.
        ventana->lIDAnimal = 1;
        abrirTab(QStringLiteral("Valorizacion"));
        const auto* dueno = dynamic_cast<const PropietarioFilas*>(g().DataSource()->rows().owner().get());
        ASSERT_NE(dueno, nullptr);
        EXPECT_EQ(dueno->Tabla(), QStringLiteral("AnimalValorizacion"));
        const int colAnio = DisenosEntrada::columna(QStringLiteral("Valorizacion"), QStringLiteral("Anio"));
        int r = 0;
        while (r < g().ApproxCount() && g().cellValue(r, colAnio).toInt() != 2031)
            ++r;
        ASSERT_LT(r, g().ApproxCount());
        // The row is made the current one before its cell is set, as Update is then called without
        // naming a row.
        ASSERT_TRUE(g().setRow(r));
        g().setCellValue(r, DisenosEntrada::columna(QStringLiteral("Valorizacion"), QStringLiteral("Edad")), 7);
        ASSERT_TRUE(g().Update()) << vistos();
        // The placeholder stands for what is selected, so one text serves for the stamp, the GUID
        // and the final count, all on the same row.
        const QString nuestra = QStringLiteral("SELECT %1 FROM AnimalValorizacion WHERE Anio = 2031");
        EXPECT_EQ(c.scalar(nuestra.arg(QStringLiteral("Edad || ' ' || CAST(Modificado AS TEXT)"))).toString(),
                  QStringLiteral("7 ") + ahora);
        const QString g1 = c.scalar(nuestra.arg(QStringLiteral("GuidAnimalValorizacion"))).toString();
        ASSERT_TRUE(g().deleteRow(r)) << vistos();
        EXPECT_EQ(c.scalar(nuestra.arg(QStringLiteral("count(*)"))).toLongLong(), 0);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE GuidRegistro = ?"), {g1}).toLongLong(), 1);
    }
    // The other tabs with a layout of their own are the ones still written
    // through their recordset (the embryo transfer's belongs to its behaviour).
    for (const auto& d : DisenosEntrada::todos())
        if (!vistas.contains(d.clave) && d.clave != QLatin1String("Transferencia")) {
            EXPECT_TRUE(PropietariosEntrada::SinDueno().contains(d.clave)) << d.clave.toStdString();
        }
}

TEST_F(VentanaEntrada, HoyEsElDelRelojDelPrograma)
{
    // All three dates follow the fixed clock, so they do not depend on the day the test runs.
    EXPECT_EQ(ventana->FechaInicial(), QDate(2025, 3, 1));
    EXPECT_EQ(ventana->FechaFinal(), QDate(2025, 3, 1));
    EXPECT_EQ(ventana->FechaNuevaFila, QDate(2025, 3, 1));
}

// A behaviour that counts what the window hands it.
class ComportamientoContado : public IGrid {
public:
    ComportamientoContado(DataGrid& g, frmDatos& f, int& focos) : m_grid(&g), m_ventana(&f), m_focos(focos) {}
    frmDatos* Context() const override { return m_ventana; }
    DataGrid* Grid() const override { return m_grid; }
    void AlistarRejilla(QString&, const QVariantList&) override {}
    // Adds to a counter held by the test, which can thus be read without reaching into the
    // behaviour the window owns.
    void LostFocus() override { ++m_focos; }

private:
    DataGrid* m_grid;
    frmDatos* m_ventana;
    int& m_focos;
};

TEST_F(VentanaEntrada, ElComportamientoSePideAlaFabricaPorSuNumero)
{
    QList<int> pedidos;
    int focos = 0;
    // The factory notes each number it is asked for and makes a behaviour for number 1 alone. For
    // others it returns null, which the window has to cope with.
    instalarFabricaGrid([&](int numero, DataGrid& grid, frmDatos& f) -> std::unique_ptr<IGrid> {
        pedidos << numero;
        if (numero != 1)
            return nullptr;  // a number this factory does not make
        return std::make_unique<ComportamientoContado>(grid, f, focos);
    });
    ventana->Abrir(*DisenosEntrada::aperturaPorComando(902));
    ASSERT_TRUE(ventana->oGrid);
    // Losing the focus has to reach the behaviour through the window exactly once; a count of 2
    // would mean that it was connected twice.
    g().loseFocus();
    EXPECT_EQ(focos, 1);

    // Embryo transfers ask for their own number; without a behaviour the tab says so.
    ventana->Abrir(*DisenosEntrada::aperturaPorComando(906));
    // Command 902 asked for behaviour 1 and command 906 for 5, with one request for each opening.
    EXPECT_EQ(pedidos, (QList<int>{1, 5}));
    EXPECT_FALSE(ventana->oGrid);
    // The window is never shown in this test, so isVisible would be false in any case. isVisibleTo
    // tells whether the label would be seen if the window were.
    EXPECT_TRUE(ventana->lblAviso()->isVisibleTo(ventana.get()));
    EXPECT_EQ(ventana->lblAviso()->text(), frmDatos::kAvisoTransferencia);
}

// A row of a synchronised list deleted in the grid leaves its tombstone in
// the same file; when the tombstone cannot be written the row stays.
TEST_F(VentanaEntrada, BorrarFilaSincronizadaDejaSuRegistro)
{
    struct Borrado {
        const char* clave;
        const char* tabla;
        const char* guid;
    };
    // The tab's key, its table and its GUID column are listed apart because they do not follow
    // from one another: the Insumos tab writes ListaElementos.
    const Borrado casos[] = {
        {"Proveedores", "Proveedores", "GuidProveedores"},
        {"Insumos", "ListaElementos", "GuidListaElementoKardex"},
        {"Eventos", "ListaPreventiva", "GuidListaTratamientoPreventivo"},
        {"Capitalizacion", "Capitalizacion", "GuidCapitalizacion"},
    };
    auto& c = fincaprueba::conexion();
    for (const Borrado& b : casos) {
        SCOPED_TRACE(b.clave);
        const QString tabla = QString::fromLatin1(b.tabla);
        abrirTab(QString::fromLatin1(b.clave));
                const qlonglong antes = c.scalar("SELECT COUNT(*) FROM " + tabla).toLongLong();
        // The GUID column is found by the field it is bound to, and -1 is returned when the grid
        // has none.
        const int col = [&] {
            for (int i = 0; i < g().Columns().Count(); ++i)
                if (g().Columns()[i].DataField() == QLatin1String(b.guid))
                    return i;
            return -1;
        }();
        ASSERT_GE(col, 0);
        // Taken before either attempt: it must still be in row 0 after the failed delete, and must
        // be in RegistroEliminado after the good one.
        const QString guid = g().DataSource()->value(0, col).toString();
        ASSERT_FALSE(guid.isEmpty());

        // The trigger makes each insert of a tombstone fail, as a full disk might. The delete must
        // then fail as a whole, with the row still in the table and still first in the grid.
        c.execute("CREATE TEMP TRIGGER sin_tumbas BEFORE INSERT ON RegistroEliminado "
                  "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        EXPECT_FALSE(g().deleteRow(0));
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM " + tabla).toLongLong(), antes);
        EXPECT_EQ(g().DataSource()->value(0, col).toString(), guid);
        // With the trigger gone the same delete must succeed, which shows that the failed attempt
        // left the grid and the file in a usable state.
        c.execute("DROP TRIGGER sin_tumbas");

        EXPECT_TRUE(g().deleteRow(0));
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM " + tabla).toLongLong(), antes - 1);
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM RegistroEliminado WHERE GuidRegistro = ?", {guid}).toLongLong(), 1);
    }
}

// The abortion dialog closed by its close box: the entry grid keeps the age
// it proposed, as the box showed it; the chute, whose birth takes no age
// from a closed dialog, none.
TEST(DialogoAborto, CerradoSinAceptarCadaVentanaTomaLoSuyo)
{
    // The same proposed age of 90 goes to both modes, so the difference in the result, 90 or 0,
    // comes from the mode alone.
    const struct {
        DialogosPartoVentana::AbortoSinAceptar modo;
        int edad;
    } casos[] = {{DialogosPartoVentana::AbortoSinAceptar::EdadPropuesta, 90},
                 {DialogosPartoVentana::AbortoSinAceptar::SinDatos, 0}};
    for (const auto& c : casos) {
        DialogosPartoVentana dialogos(nullptr, {}, c.modo);
        // Set before the call, because DatosAborto does not return until the dialog closes.
        // Closing the widget stands for the close box, so accept is never pressed.
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        const IDialogosParto::Aborto a = dialogos.DatosAborto(QStringLiteral("Introduzca la edad del feto."), 90);
        EXPECT_EQ(a.edadFeto, c.edad);
        // Neither mode invents an observation when the dialog was not accepted.
        EXPECT_TRUE(a.observaciones.isEmpty());
    }
}

}  // namespace
