// Walk: the listing design wizard from the ribbon: a saved filter and three
// fields chosen in the grids with keys, grouped by breed and sorted by
// name, saved under a name and run into its window; the wizard's refusals;
// a saved listing deleted from its right-click menu.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"
#include "userlistings/ui/PaseoPersonalizados.h"
#include "support/TextoLibro.h"
#include "support/TestEnv.h"

#include "core/ControlErroresPaso.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/ui/WindowManager.h"
#include "listings/VentanasListado.h"
#include "listings/frmListado.h"
#include "listings/pipeline/EstadoListado.h"
#include "shell/frmPrincipal.h"
#include "userlistings/frmListadoPersonalizadoAsistente.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>


namespace {

using paseo::Paseo;
using paseopersonalizado::columna;
using paseopersonalizado::elegir;
using paseopersonalizado::finca;

constexpr int kListado = 1305;

// Three animals of two breeds and the saved filter "Hembras".
void sembrar()
{
    finca().execute(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (901, 'Merino', 'MER'), "
                                   "(902, 'Corriedale', 'COR')"));
    const struct {
        const char* nombre;
        int sexo;
        int raza;
    } animales[] = {{"Luna", 1, 901}, {"Bruma", 1, 902}, {"Rayo", 0, 901}, {"Alba", 1, 901}};
    for (const auto& a : animales) {
        finca().execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Presente, Nacimiento) VALUES (?, ?, -1, ?)"),
                        {QString::fromUtf8(a.nombre), a.sexo, QDate(2022, 3, 1)});
        finca().execute(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, ?, 1, 1)"),
                        {finca().lastInsertRowId(), a.raza});
    }
    finca().execute(QStringLiteral("INSERT INTO FiltroPersonalizado (Nombre) VALUES ('Hembras')"));
    finca().execute(QStringLiteral("INSERT INTO FiltroPersonalizadoDetalle (IDFiltroPersonalizado, Subsistema, Item, Tipo, "
                                   "Valor) VALUES (?, 'Poblacion', 'Sexo', 1, 'Hembras')"),
                    {finca().lastInsertRowId()});
}

// The real screen, the workbook's opening kept instead of handed to the desktop.
class VentanasPaseo : public basListados::VentanasListado {
public:
    void AbrirLibro(const QString& ruta) override { abierto = ruta; }
    QString abierto;
};

personalizado::frmListadoPersonalizadoAsistente* asistente()
{
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* a = qobject_cast<personalizado::frmListadoPersonalizadoAsistente*>(w); a && a->isVisible())
            return a;
    return nullptr;
}

personalizado::frmListadoPersonalizadoAsistente* abrir(Paseo& p)
{
    p.pulsar(kListado);
    EXPECT_TRUE(Paseo::esperar([] { return asistente() != nullptr; }));
    return asistente();
}

void siguiente(personalizado::frmListadoPersonalizadoAsistente* a)
{
    Paseo::clic(a->cmdNext);
    Paseo::asentar();
}

void marcar(QListWidget* lista, const QString& texto)
{
    const auto items = lista->findItems(texto, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << texto.toStdString();
    Paseo::clicCelda(lista, lista->row(items.first()), 0);
}

}  // namespace

TEST(PaseoAsistenteListado, HembrasPorRazaGuardadoComoMisOvejas)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("Asistente.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    sembrar();

    personalizado::frmListadoPersonalizadoAsistente* a = abrir(p);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Asistente de listados personalizados"));
    EXPECT_FALSE(a->cmdTerminar->isEnabled());
    EXPECT_EQ(a->lstListados->count(), 0);
    siguiente(a);  // a new design
    siguiente(a);  // today as projection date
    ASSERT_EQ(a->paso(), 2);

    // "Filtro" and "Campo" 2000 twips wide, "Descripción" 4000.
    EXPECT_EQ(a->grdDatos->columnWidth(0), basFunciones::twipsAPixeles(2000));
    EXPECT_EQ(a->grdCampos->columnWidth(0), basFunciones::twipsAPixeles(2000));
    EXPECT_EQ(a->grdCampos->columnWidth(1), basFunciones::twipsAPixeles(4000));
    // Their headings as the program's grids put them: left, not centred.
    for (QTableWidget* g : {a->grdDatos, a->grdCampos})
        EXPECT_EQ(g->horizontalHeader()->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    elegir(p, a->grdDatos, 0, 0, QStringLiteral("Hembras"));
    ASSERT_TRUE(Paseo::esperar([a] { return a->grdDatos->rowCount() == 2; }));
    siguiente(a);
    elegir(p, a->grdCampos, 0, 0, QStringLiteral("Nombre"));
    ASSERT_TRUE(Paseo::esperar([a] { return a->grdCampos->rowCount() == 2; }));
    EXPECT_EQ(a->grdCampos->item(0, 1)->text(), QStringLiteral("Identificación del animal"));
    elegir(p, a->grdCampos, 1, 0, QStringLiteral("Sexo"));
    ASSERT_TRUE(Paseo::esperar([a] { return a->grdCampos->rowCount() == 3; }));
    elegir(p, a->grdCampos, 2, 0, QStringLiteral("Raza"));
    ASSERT_TRUE(Paseo::esperar([a] { return a->grdCampos->rowCount() == 4; }));
    // The same field again is refused before it is written, in the
    // listing's words and then the grid's own.
    elegir(p, a->grdCampos, 3, 0, QStringLiteral("Sexo"), QStringLiteral("no se pueden repetir los campos"),
           QStringLiteral("valores duplicados"));
    Paseo::asentar();
    EXPECT_EQ(a->grdCampos->rowCount(), 4);
    EXPECT_EQ(columna(QStringLiteral("SELECT IDListadoPersonalizado FROM CampoListadoPersonalizado")),
              QStringList({"0", "0", "0"}));

    siguiente(a);
    ASSERT_EQ(a->paso(), 4);
    EXPECT_EQ(a->lstOrdenCampos->count(), 3);
    // The up button with nothing chosen says so.
    Paseo::clic(a->cmdUP);
    EXPECT_EQ(a->lblMensajeOrdenCampos->text(), QStringLiteral("Debe seleccionar uno de los campos para cambiar el orden"));
    siguiente(a);
    marcar(a->lstAgrupamientos, QStringLiteral("Raza"));
    Paseo::clic(a->cmdActivarAgrupamiento);
    ASSERT_EQ(a->lstAgrupamientosActivos->count(), 1);
    Paseo::captura(QStringLiteral("asistente-listado-agrupamientos"), a);
    siguiente(a);
    // A grouping field is not offered for sorting.
    EXPECT_TRUE(a->lstOrdenamientos->findItems(QStringLiteral("Raza"), Qt::MatchExactly).isEmpty());
    marcar(a->lstOrdenamientos, QStringLiteral("Nombre"));
    Paseo::clic(a->cmdActivarOrdenamiento);
    ASSERT_EQ(a->lstOrdenamientosActivos->count(), 1);
    siguiente(a);
    ASSERT_EQ(a->paso(), 7);
    EXPECT_TRUE(a->cmdTerminar->isEnabled());
    Paseo::clic(a->chkGuardarInformePersonalizado);
    Paseo::clic(a->txtNombreListadoPersonalizado);
    Paseo::escribir(QStringLiteral("Mis ovejas"));

    paseopersonalizado::BarrasMostradas barras;
    Paseo::clic(a->cmdTerminar);
    ASSERT_TRUE(Paseo::esperar([] { return asistente() == nullptr; }));
    EXPECT_EQ(barras.mensajes, QStringList({"Avance del Proceso.."}));
    EXPECT_EQ(barras.conReloj, QList<bool>({true}));
    auto* ventana = qobject_cast<basListados::frmListado*>(basListados::estadoListado().fListadoActual);
    ASSERT_NE(ventana, nullptr);
    ASSERT_TRUE(Paseo::esperar([ventana] { return ventana->isVisible(); }));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Personalizado"));
    // Only the females, the breed before the name.
    EXPECT_EQ(columna(QStringLiteral("SELECT [Animal ID] FROM Personalizado ORDER BY [Animal ID]")),
              QStringList({"Alba", "Bruma", "Luna"}));
    const QStringList cols = finca().columnNames(QStringLiteral("Personalizado"));
    ASSERT_GE(cols.size(), 3);
    EXPECT_EQ(cols.at(1), QStringLiteral("Raza"));
    // Saved: its rows carry its number, none is left under 0.
    const QString id = columna(QStringLiteral("SELECT IDListadoPersonalizado FROM ListadoPersonalizado "
                                              "WHERE Nombre = 'Mis ovejas'"))
                           .value(0);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(columna(QStringLiteral("SELECT DISTINCT IDListadoPersonalizado FROM CampoListadoPersonalizado UNION "
                                     "SELECT DISTINCT IDListadoPersonalizado FROM FiltroListadoPersonalizado")),
              QStringList({id}));
    Paseo::cerrar(ventana);
    Paseo::asentar();

    // Next time it is on the first step, and opens with its name ticked.
    a = abrir(p);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->lstListados->count(), 1);
    EXPECT_EQ(a->lstListados->item(0)->text(), QStringLiteral("Mis ovejas"));
    Paseo::clicCelda(a->lstListados, 0, 0);
    Paseo::tecla(Qt::Key_Space);
    siguiente(a);
    EXPECT_EQ(a->txtNombreListadoPersonalizado->text(), QStringLiteral("Mis ovejas"));
    EXPECT_TRUE(a->chkGuardarInformePersonalizado->isChecked());
    // This time into a workbook.
    Paseo::clic(a->chkExcel);
    siguiente(a);
    EXPECT_EQ(a->grdDatos->rowCount(), 2);
    for (int i = 0; i < 5; ++i)
        siguiente(a);
    ASSERT_EQ(a->paso(), 7);
    VentanasPaseo ventanas;
    basListados::instalarVentanas(&ventanas);
    // A name typed without extension, of a file that is there: taken as
    // typed and replaced by the template, with no question.
    const QString libro = testenv::newTempDir() + QStringLiteral("/ovejas");
    {
        QFile viejo(libro);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("anterior");
    }
    p.alAparecer(QStringLiteral("workbook name"), [libro](QWidget*) {
        Paseo::escribir(libro);
        Paseo::tecla(Qt::Key_Return);
    });
    Paseo::clic(a->cmdTerminar);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return asistente() == nullptr; }));
    basListados::VentanasListado::instalar();
    EXPECT_EQ(ventanas.abierto, libro);
    const QString celdas = testenv::TextoDeLibro(libro);
    for (const char* nombre : {"Alba", "Bruma", "Luna"})
        EXPECT_TRUE(celdas.contains(QString::fromUtf8(nombre))) << nombre;
    EXPECT_FALSE(celdas.contains(QStringLiteral("Rayo")));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM CampoListadoPersonalizado WHERE IDListadoPersonalizado = ") + id),
              QStringList({"3"}));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM ListadoPersonalizado")), QStringList({"1"}));
}

TEST(PaseoAsistenteListado, LasNegativasDelAsistenteYEliminarUnListado)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("AsistenteNo.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    sembrar();

    personalizado::frmListadoPersonalizadoAsistente* a = abrir(p);
    ASSERT_NE(a, nullptr);
    for (int i = 0; i < 6; ++i)
        siguiente(a);
    ASSERT_EQ(a->paso(), 6);
    // No field: the message, the step kept, "Terminar" enabled all the same.
    p.responder(QStringLiteral("Debe seleccionar al menos un campo, para mostrar el listado"));
    Paseo::clic(a->cmdNext);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(a->paso(), 6);
    EXPECT_TRUE(a->cmdTerminar->isEnabled());
    Paseo::clic(a->cmdPrev);
    EXPECT_FALSE(a->cmdTerminar->isEnabled());

    // Four fields, three grouping: the fourth is refused.
    for (int i = 0; i < 3; ++i)
        Paseo::clic(a->cmdPrev);
    ASSERT_EQ(a->paso(), 2);
    siguiente(a);
    const QStringList campos{"Nombre", "Sexo", "Raza", "Color"};
    for (int i = 0; i < campos.size(); ++i) {
        elegir(p, a->grdCampos, i, 0, campos.at(i));
        ASSERT_TRUE(Paseo::esperar([a, i] { return a->grdCampos->rowCount() == i + 2; }));
    }
    siguiente(a);
    siguiente(a);
    for (const QString& c : campos.mid(0, 3)) {
        marcar(a->lstAgrupamientos, c);
        Paseo::clic(a->cmdActivarAgrupamiento);
    }
    ASSERT_EQ(a->lstAgrupamientosActivos->count(), 3);
    p.responder(QStringLiteral("Ya hay 3 agrupamientos seleccionados. No puede agregar más"));
    marcar(a->lstAgrupamientos, QStringLiteral("Color"));
    Paseo::clic(a->cmdActivarAgrupamiento);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(a->lstAgrupamientosActivos->count(), 3);

    // Saving asked without a name: the message, nothing saved, the run goes on.
    siguiente(a);
    siguiente(a);
    Paseo::clic(a->chkGuardarInformePersonalizado);
    p.responder(QStringLiteral("Debe ingresar el nombre del listado para guardarlo"));
    Paseo::clic(a->cmdTerminar);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return asistente() == nullptr; }));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM ListadoPersonalizado")), QStringList({"0"}));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM CampoListadoPersonalizado")), QStringList({"0"}));
    if (auto* v = qobject_cast<QWidget*>(basListados::estadoListado().fListadoActual))
        Paseo::cerrar(v);
    Paseo::asentar();

    // A saved listing deleted from its menu: its rows go, tombstones first.
    finca().execute(QStringLiteral("INSERT INTO ListadoPersonalizado (Nombre) VALUES ('Viejo')"));
    const qint64 viejo = finca().lastInsertRowId();
    finca().execute(QStringLiteral("INSERT INTO CampoListadoPersonalizado (IDListadoPersonalizado, IDCampoPersonalizado, "
                                   "Orden) VALUES (?, 2, 1)"),
                    {viejo});
    finca().execute(QStringLiteral("INSERT INTO ListadoPersonalizado (Nombre) VALUES ('Zoe')"));
    const int antes = columna(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado")).value(0).toInt();
    a = abrir(p);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->lstListados->count(), 2);
    ASSERT_EQ(a->lstListados->item(0)->text(), QStringLiteral("Viejo"));
    // The farmer selects "Viejo", then right-clicks the list's empty space:
    // the menu acts on the selected listing.
    QTest::mouseClick(a->lstListados->viewport(), Qt::LeftButton, {},
                      a->lstListados->visualItemRect(a->lstListados->item(0)).center());
    ASSERT_EQ(a->lstListados->currentItem(), a->lstListados->item(0));
    p.alAparecer(QStringLiteral("menu Eliminar"), [](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        QAction* eliminar = menu->actions().first();
        EXPECT_EQ(eliminar->text(), QStringLiteral("Eliminar"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(eliminar).center());
    });
    // The question carries its Yes and No buttons and no icon.
    p.alAparecer(QStringLiteral("pregunta de eliminar"), [](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(caja, nullptr);
        EXPECT_EQ(caja->text(), QStringLiteral("¿Está seguro que desea eliminar el listado personalizado \"Viejo\"?"));
        EXPECT_EQ(caja->icon(), QMessageBox::NoIcon);
        for (QAbstractButton* b : caja->buttons())
            if (b->text() == QStringLiteral("Sí"))
                return Paseo::clic(b);
        ADD_FAILURE() << "no Sí button";
        caja->reject();
    });
    const QRect r = a->lstListados->visualItemRect(a->lstListados->item(1));
    const QPoint vacio(r.center().x(), r.bottom() + r.height());
    ASSERT_LT(vacio.y(), a->lstListados->viewport()->height());
    ASSERT_EQ(a->lstListados->itemAt(vacio), nullptr);
    QTest::mouseClick(a->lstListados->viewport(), Qt::RightButton, {}, vacio);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_EQ(a->lstListados->count(), 1);
    EXPECT_EQ(a->lstListados->item(0)->text(), QStringLiteral("Zoe"));
    EXPECT_EQ(columna(QStringLiteral("SELECT Nombre FROM ListadoPersonalizado")), QStringList({"Zoe"}));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado")).value(0).toInt(), antes + 2);
    Paseo::clic(a->cmdCancel);
}

// A saved listing whose field has no position, as an older file may hold
// it: the fields grid shows it first, as the database sorts the positions;
// the order panel numbers it last, as listings are built.
TEST(PaseoAsistenteListado, UnCampoSinPosicionEnLaRejillaYEnElOrden)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("AsistenteOrden.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    sembrar();
    finca().execute(QStringLiteral("INSERT INTO ListadoPersonalizado (Nombre) VALUES ('Antiguo')"));
    const qint64 antiguo = finca().lastInsertRowId();
    const struct {
        const char* campo;
        QVariant orden;
    } campos[] = {{"Nombre", 1}, {"Sexo", 2}, {"Raza", QVariant()}};
    for (const auto& c : campos)
        finca().execute(QStringLiteral("INSERT INTO CampoListadoPersonalizado (IDListadoPersonalizado, IDCampoPersonalizado, "
                                       "Orden) SELECT ?, IDCampoPersonalizado, ? FROM CampoPersonalizado WHERE Nombre = ?"),
                        {antiguo, c.orden, QString::fromUtf8(c.campo)});

    personalizado::frmListadoPersonalizadoAsistente* a = abrir(p);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->lstListados->count(), 1);
    Paseo::clicCelda(a->lstListados, 0, 0);
    Paseo::tecla(Qt::Key_Space);
    for (int i = 0; i < 3; ++i)
        siguiente(a);
    ASSERT_EQ(a->paso(), 3);
    // Each row by its field's description, as the grid shows it.
    QStringList rejilla, esperada;
    for (int f = 0; f < a->grdCampos->rowCount(); ++f)
        if (QTableWidgetItem* it = a->grdCampos->item(f, 1); it && !it->text().isEmpty())
            rejilla << it->text();
    for (const char* n : {"Raza", "Nombre", "Sexo"})
        esperada << columna(QStringLiteral("SELECT Descripcion FROM CampoPersonalizado WHERE Nombre = '%1'").arg(QLatin1String(n)));
    EXPECT_EQ(rejilla, esperada);
    siguiente(a);
    ASSERT_EQ(a->paso(), 4);
    QStringList orden;
    for (int i = 0; i < a->lstOrdenCampos->count(); ++i)
        orden << a->lstOrdenCampos->item(i)->text();
    EXPECT_EQ(orden, QStringList({"Nombre", "Sexo", "Raza"}));
    Paseo::clic(a->cmdCancel);
}

TEST(PaseoAsistenteListado, UnaCorridaFallidaCierraElAsistente)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("AsistenteFalla.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    sembrar();
    // A catalogue field whose expression the database cannot evaluate.
    finca().execute(QStringLiteral("INSERT INTO CampoPersonalizado (Nombre, Tipo, Consulta, Activo, Descripcion) "
                                   "VALUES ('Roto', 'TEXT (50)', 'funcion_que_no_hay(a.IDAnimal)', -1, 'Campo roto')"));

    personalizado::frmListadoPersonalizadoAsistente* a = abrir(p);
    ASSERT_NE(a, nullptr);
    siguiente(a);
    siguiente(a);
    siguiente(a);
    ASSERT_EQ(a->paso(), 3);
    elegir(p, a->grdCampos, 0, 0, QStringLiteral("Roto"));
    ASSERT_TRUE(Paseo::esperar([a] { return a->grdCampos->rowCount() == 2; }));
    for (int i = 0; i < 4; ++i)
        siguiente(a);
    ASSERT_EQ(a->paso(), 7);

    // The build fails for the handler; told to leave, the run still ends
    // with the wizard closed and the design's rows gone.
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    Paseo::clic(a->cmdTerminar);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return asistente() == nullptr; }));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM CampoListadoPersonalizado")), QStringList({"0"}));
    EXPECT_EQ(columna(QStringLiteral("SELECT Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")),
              QStringList({"CrearTablaPersonalizadoFromListado"}));
}

// The listing's saved filter cannot be read when the run judges it: its
// step tells the handler, and gone on past ("Omitir") the run goes on over
// the rows the filter did not cut to its totals, its window with the group
// button, the design's rows removed and the wizard closed.
TEST(PaseoAsistenteListado, UnFiltroQueNoSeLeeNoDetieneLaCorrida)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("AsistenteFiltro.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    sembrar();

    personalizado::frmListadoPersonalizadoAsistente* a = abrir(p);
    ASSERT_NE(a, nullptr);
    siguiente(a);
    siguiente(a);
    ASSERT_EQ(a->paso(), 2);
    elegir(p, a->grdDatos, 0, 0, QStringLiteral("Hembras"));
    ASSERT_TRUE(Paseo::esperar([a] { return a->grdDatos->rowCount() == 2; }));
    siguiente(a);
    elegir(p, a->grdCampos, 0, 0, QStringLiteral("Nombre"));
    ASSERT_TRUE(Paseo::esperar([a] { return a->grdCampos->rowCount() == 2; }));
    for (int i = 0; i < 4; ++i)
        siguiente(a);
    ASSERT_EQ(a->paso(), 7);

    fincaprueba::LecturaRechazada rechazo(finca(), QStringLiteral("FiltroPersonalizadoDetalle"));
    QList<int> pasos;
    ControlErrores::setObservadorPaso([&](long, const QString&, const QString&, int paso) { pasos << paso; });
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Omitir"));
    Paseo::clic(a->cmdTerminar);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return asistente() == nullptr; }));
    // The copy of the filter's criteria into Filtro traps its own failure.
    EXPECT_EQ(rechazo.informados, QStringList({"CFILTROPERSONALIZADODETALLE.InsertarFiltrosGuardados"}));
    EXPECT_EQ(pasos, QList<int>({1}));
    ControlErrores::setObservadorPaso({});
    auto* ventana = qobject_cast<basListados::frmListado*>(basListados::estadoListado().fListadoActual);
    ASSERT_NE(ventana, nullptr);
    ASSERT_TRUE(Paseo::esperar([ventana] { return ventana->isVisible(); }));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Personalizado"));
    EXPECT_FALSE(ventana->cmdEnviarAGrupo->isHidden());
    // Every present animal: the filter that failed cut nothing.
    EXPECT_EQ(columna(QStringLiteral("SELECT [Animal ID] FROM Personalizado ORDER BY [Animal ID]")),
              QStringList({"Alba", "Bruma", "Luna", "Rayo"}));
    EXPECT_NE(columna(QStringLiteral("SELECT COUNT(*) FROM Totales")), QStringList({"0"}));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM CampoListadoPersonalizado UNION ALL "
                                     "SELECT COUNT(*) FROM FiltroListadoPersonalizado")),
              QStringList({"0", "0"}));
    Paseo::cerrar(ventana);
}
