// Walk: the recipients of an OPU session typed as the technician's helper
// types them, from "Receptoras" in the embryo group: the session, its
// technician, paddock, protocol and start day, then three rows (a listed
// ewe, a new recipient, a row with a refused name and a new finding); the
// farm file is read after each step.
#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "inventory/CSesionOPU.h"
#include "inventory/frmSincronizacion.h"
#include "shell/frmPrincipal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using paseo::Paseo;

// The window's questions are plain boxes: the text, its buttons, no icon.
void responderSinIcono(Paseo& p, const QString& texto, const QString& boton)
{
    p.alAparecer(QStringLiteral("plain box \"%1\"").arg(texto), [texto, boton](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        if (!caja || !caja->text().contains(texto)) {
            ADD_FAILURE() << "expected the box " << texto.toStdString();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            return;
        }
        EXPECT_EQ(caja->icon(), QMessageBox::NoIcon) << texto.toStdString();
        for (QAbstractButton* b : caja->buttons())
            if (b->text() == boton) {
                Paseo::clic(b);
                return;
            }
        ADD_FAILURE() << "no button " << boton.toStdString();
        caja->reject();
    });
}

constexpr int kReceptoras = 628;

qint64 n(const QString& tabla, const QString& donde = QStringLiteral("1"))
{
    return fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, donde)).toLongLong();
}

QVariant uno(const QString& sql)
{
    return fincaprueba::conexion().scalar(sql);
}

void sembrar()
{
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("UPDATE Potreros SET Nombre = 'Potrero 1' WHERE IDPotrero = 1"));
    c.execute(QStringLiteral("INSERT INTO Potreros (IDPotrero, Nombre, Activo, IDPotreroPadre) VALUES (3, 'Lote 3', -1, 0)"));
    c.execute(QStringLiteral("INSERT INTO ListaHallazgos (IDHallazgo, Descripcion, Parte) VALUES (10, 'Folículo', 0),"
                             " (11, 'Cuerpo lúteo', 0)"));
    c.execute(QStringLiteral("INSERT INTO VitProtocolo (Nombre) VALUES ('P7')"));
    c.execute(QStringLiteral("DELETE FROM Razas WHERE Nombre = 'Desconocido'"));
    for (const auto& [id, nombre, sexo, potrero] :
         {std::tuple{12, "Oveja 12", -1, 1}, {15, "Oveja 15", -1, 3}, {2, "Carnero 2", 0, 1}}) {
        c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Nacimiento)"
                                 " VALUES (?, ?, ?, -1, 0, '2021-03-01')"),
                  {id, QString::fromUtf8(nombre), sexo});
        c.execute(QStringLiteral("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada) VALUES (?, ?, '2024-01-01')"),
                  {potrero, id});
    }
}

// A list cell: its list opened with Alt+Down and the entry chosen with the
// arrow keys and Return.
void elegir(Paseo& p, DataGrid& g, int fila, int col, const QString& texto)
{
    Paseo::clicCelda(&g, fila, col);
    Paseo::tecla(Qt::Key_F2);
    ASSERT_TRUE(Paseo::esperar([] { return qobject_cast<QComboBox*>(Paseo::foco()) != nullptr; }));
    auto* combo = qobject_cast<QComboBox*>(Paseo::foco());
    const int i = combo->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    const int desde = combo->currentIndex();
    p.alAparecer(QStringLiteral("lista de ") + texto, [i, desde](QWidget*) {
        for (int k = desde; k < i; ++k)
            Paseo::tecla(Qt::Key_Down);
        Paseo::tecla(Qt::Key_Return);
    });
    Paseo::tecla(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// The farmer types into the field that has the focus, then leaves it with Tab.
void tecleaYSale(const QString& texto)
{
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
}

// The recipients' window opened from the ribbon, on the session the farmer
// types into its list; null when the window does not show.
frmSincronizacion* abrirEnSesion(Paseo& p, const QString& sesion)
{
    p.ejecutarSinBoton(kReceptoras);
    frmSincronizacion* w = nullptr;
    if (!Paseo::esperar([&] {
            w = WindowManager::instancia().ventana<frmSincronizacion>(frmSincronizacion::kNombreVentana);
            return w && w->isVisible();
        }))
        return nullptr;
    Paseo::clic(w->cboSesionOPU);
    tecleaYSale(sesion);
    return w;
}

TEST(PaseoSincronizacion, UnaSesionConTresReceptoras)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Receptoras.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    sembrar();

    p.ejecutarSinBoton(kReceptoras);
    frmSincronizacion* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = WindowManager::instancia().ventana<frmSincronizacion>(frmSincronizacion::kNombreVentana);
        return w && w->isVisible();
    }));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sincronización"));
    EXPECT_FALSE(w->grdDatos->isEnabled());

    // The session: refused once, then created.
    Paseo::clic(w->cboSesionOPU);
    p.responder(QStringLiteral("La sesión OPU no existe, desea crear una nueva?"), QStringLiteral("Cancelar"));
    tecleaYSale(QStringLiteral("opu-24-01"));
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == w->cboSesionOPU || w->cboSesionOPU->isAncestorOf(Paseo::foco()); }));
    EXPECT_EQ(n(QStringLiteral("VitSesionOPU")), 0);
    p.responder(QStringLiteral("La sesión OPU no existe, desea crear una nueva?"));
    tecleaYSale(QStringLiteral("opu-24-01"));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("VitSesionOPU"), QStringLiteral("IDSesionOPU = 'opu-24-01' AND IDVitTecnico IS NULL AND"
                                                               " IDPotrero IS NULL AND FechaSincronizacion IS NULL")),
              1);
    EXPECT_TRUE(w->grdDatos->isEnabled());
    EXPECT_EQ(w->grdDatos->model()->rowCount() <= 1, true) << "only the new-row line";

    // Technician: refused once, then created; the session takes it.
    p.responder(QStringLiteral("El técnico no existe, desea crear uno nuevo?"), QStringLiteral("Cancelar"));
    tecleaYSale(QStringLiteral("Dr. Ruiz"));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("VitTecnico")), 0);
    ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == w->cboTecnico || w->cboTecnico->isAncestorOf(Paseo::foco()); }));
    responderSinIcono(p, QStringLiteral("El técnico no existe, desea crear uno nuevo?"), QStringLiteral("Aceptar"));
    tecleaYSale(QStringLiteral("Dr. Ruiz"));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("VitSesionOPU"),
                QStringLiteral("IDVitTecnico = (SELECT IDVitTecnico FROM VitTecnico WHERE Nombre = 'Dr. Ruiz') AND"
                               " Modificado IS NOT NULL")),
              1);

    // Paddock chosen from its list by its first letters, protocol typed in another case, start day.
    ASSERT_EQ(Paseo::foco(), w->cboUbicacion);
    Paseo::escribir(QStringLiteral("Lo"));
    EXPECT_EQ(w->cboUbicacion->currentText(), QStringLiteral("Lote 3"));
    Paseo::tecla(Qt::Key_Tab);
    tecleaYSale(QStringLiteral("p7"));
    tecleaYSale(QStringLiteral("10/05/2024"));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("VitProtocolo")), 1);
    EXPECT_EQ(n(QStringLiteral("VitSesionOPU"),
                QStringLiteral("IDPotrero = 3 AND IDVitProtocolo = (SELECT IDVitProtocolo FROM VitProtocolo WHERE Nombre = 'P7')"
                               " AND date(FechaSincronizacion) = '2024-05-10'")),
              1);

    // Row 1: the ewe picked from her list, the left finding typed in another
    // case, the right one picked, a score with a decimal comma.
    DataGrid* g = w->grdDatos;
    elegir(p, *g, 0, frmSincronizacion::kReceptora, QStringLiteral("Oveja 12"));
    Paseo::clicCelda(g, 0, frmSincronizacion::kIzquierdo);
    Paseo::escribir(QStringLiteral("cuerpo lúteo"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    elegir(p, *g, 0, frmSincronizacion::kDerecho, QStringLiteral("Folículo"));
    Paseo::clicCelda(g, 0, frmSincronizacion::kCondicion);
    for (const char* texto : {"2,5", "ok"}) {
        Paseo::escribir(QString::fromUtf8(texto));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();
    }
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 12 AND IDPotrero = 1 AND date(FechaSalida) = '2024-05-10'")), 1);
    EXPECT_EQ(n(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 12 AND IDPotrero = 3 AND FechaSalida IS NULL")), 1);
    EXPECT_EQ(n(QStringLiteral("Palpaciones"),
                QStringLiteral("IDAnimal = 12 AND date(Fecha) = '2024-05-10' AND IDHallazgoOvarico = 10 AND IDHallazgoUtero = 11")),
              1);
    EXPECT_EQ(n(QStringLiteral("CondicionCorporal"), QStringLiteral("IDAnimal = 12 AND Condicion = 2.5")), 1);
    EXPECT_EQ(n(QStringLiteral("VitSincronizacion"),
                QStringLiteral("IDAnimal = 12 AND OvarioIzquierdo = 11 AND OvarioDerecho = 10 AND CondicionCorporal = 2.5 AND"
                               " Observaciones = 'ok'")),
              1);

    // Row 2: a new recipient, nothing else typed.
    responderSinIcono(p, CSesionOPU::kPreguntaAnimal, QStringLiteral("Sí"));
    Paseo::escribir(QStringLiteral("R-100"));
    for (int i = 0; i < 5; ++i) {
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();
    }
    ASSERT_TRUE(p.esperarRespuestas());
    const QVariant r100 = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'R-100'"));
    ASSERT_FALSE(r100.isNull());
    EXPECT_EQ(n(QStringLiteral("Animales"), QStringLiteral("Nombre = 'R-100' AND date(Nacimiento) = '2022-05-10' AND"
                                                           " MotivoDeIngreso = 4 AND Comentarios = 'Receptora'")),
              1);
    EXPECT_EQ(n(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = %1 AND IDPotrero = 3").arg(r100.toLongLong())), 1);
    EXPECT_EQ(n(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = %1 AND IDHallazgoOvarico IS NULL AND"
                                                              " IDHallazgoUtero IS NULL").arg(r100.toLongLong())),
              1);
    EXPECT_EQ(n(QStringLiteral("CondicionCorporal"), QStringLiteral("IDAnimal = %1").arg(r100.toLongLong())), 0);
    EXPECT_EQ(n(QStringLiteral("VitSincronizacion")), 2);

    // Row 3: the ewe's name typed in lower case is no pick of her: it is
    // asked about, and "No" keeps it in the cell; typed again as her list
    // entry spells it, it takes her. A new finding is offered at once on the
    // other ovary, an accent that differs asks.
    responderSinIcono(p, CSesionOPU::kPreguntaAnimal, QStringLiteral("No"));
    Paseo::escribir(QStringLiteral("oveja 12"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    // A refused text stays in the cell for the farmer to correct.
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(QStringLiteral("Oveja 12"));
    Paseo::tecla(Qt::Key_Tab);
    Paseo::asentar();
    responderSinIcono(p, CSesionOPU::kPreguntaHallazgo, QStringLiteral("Sí"));
    Paseo::escribir(QStringLiteral("Quiste"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("ListaHallazgos"), QStringLiteral("Descripcion = 'Quiste' AND Parte = 0")), 1);
    p.responder(CSesionOPU::kPreguntaHallazgo, QStringLiteral("No"));
    Paseo::escribir(QStringLiteral("Cuerpo lutéo"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(QStringLiteral("quiste"));
    for (int i = 0; i < 3; ++i) {
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();
    }
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("ListaHallazgos"), QStringLiteral("Descripcion = 'Quiste'")), 1);
    EXPECT_EQ(n(QStringLiteral("VitSincronizacion"),
                QStringLiteral("IDAnimal = 12 AND OvarioIzquierdo = OvarioDerecho AND"
                               " OvarioDerecho = (SELECT IDHallazgo FROM ListaHallazgos WHERE Descripcion = 'Quiste')")),
              1);
    EXPECT_EQ(n(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = 12")), 1) << "one check per female and day";
    EXPECT_EQ(n(QStringLiteral("Animales"), QStringLiteral("Nombre = 'Oveja 12'")), 1) << "No made no animal";
    Paseo::captura(QStringLiteral("frmSincronizacion"), w);

    // The session typed again, in another case and with blanks, loads its header.
    w->cboTecnico->setCurrentIndex(-1);
    Paseo::clic(w->cboSesionOPU);
    tecleaYSale(QStringLiteral(" OPU-24-01 "));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("VitSesionOPU")), 1);
    EXPECT_EQ(w->cboTecnico->currentText(), QStringLiteral("Dr. Ruiz"));
    EXPECT_EQ(w->cboUbicacion->currentText(), QStringLiteral("Lote 3"));
    EXPECT_EQ(w->dtpInicio->date(), QDate(2024, 5, 10));
}

// A row whose body condition cannot be written leaves none of its records:
// the grid says why and keeps the row as typed.
TEST(PaseoSincronizacion, UnaFallaAlGuardarLaFilaNoDejaNadaYSeDice)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("ReceptorasFalla.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    sembrar();
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO VitTecnico (Nombre) VALUES ('Dr. Ruiz')"));
    c.execute(QStringLiteral("INSERT INTO VitSesionOPU (IDSesionOPU, IDVitTecnico, IDPotrero, FechaSincronizacion)"
                             " VALUES ('opu-24-02', 1, 3, '2024-05-10')"));
    c.execute(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON CondicionCorporal BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));

    frmSincronizacion* w = abrirEnSesion(p, QStringLiteral("opu-24-02"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->cboUbicacion->currentText(), QStringLiteral("Lote 3"));

    Paseo::clicCelda(w->grdDatos, 0, frmSincronizacion::kReceptora);
    p.responder(QStringLiteral("Los datos de la fila no cumplen una regla que el archivo de la finca tiene"));
    for (const char* texto : {"Oveja 12", "Folículo", "Folículo", "2,5", "ok"}) {
        Paseo::escribir(QString::fromUtf8(texto));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();
    }
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("VitSincronizacion")), 0);
    EXPECT_EQ(n(QStringLiteral("Palpaciones")), 0);
    EXPECT_EQ(n(QStringLiteral("CondicionCorporal")), 0);
    EXPECT_EQ(n(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 12 AND FechaSalida IS NULL AND IDPotrero = 1")), 1);
    EXPECT_EQ(n(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 12")), 1);
    // The typed row waits; Escape gives it up.
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
}

// A finding typed as a no-break space is a text the list lacks: the window
// asks to create it and creates it as typed.
TEST(PaseoSincronizacion, UnHallazgoDeUnEspacioDuroSePreguntaYSeCreaComoSeEscribio)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("ReceptorasEspacioDuro.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    sembrar();
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO VitTecnico (Nombre) VALUES ('Dr. Ruiz')"));
    c.execute(QStringLiteral("INSERT INTO VitSesionOPU (IDSesionOPU, IDVitTecnico, IDPotrero, FechaSincronizacion)"
                             " VALUES ('opu-24-03', 1, 3, '2024-05-10')"));

    frmSincronizacion* w = abrirEnSesion(p, QStringLiteral("opu-24-03"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(p.esperarRespuestas());
    DataGrid* g = w->grdDatos;
    elegir(p, *g, 0, frmSincronizacion::kReceptora, QStringLiteral("Oveja 12"));
    const QString duro(QChar(0xA0));
    responderSinIcono(p, CSesionOPU::kPreguntaHallazgo, QStringLiteral("Sí"));
    Paseo::clicCelda(g, 0, frmSincronizacion::kIzquierdo);
    Paseo::escribir(duro);
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("ListaHallazgos"), QStringLiteral("Descripcion = char(160) AND Parte = 0")), 1);
    // The other ovary left empty; the row is written on leaving it.
    for (int i = 0; i < 4; ++i) {
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();
    }
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("Palpaciones"),
                QStringLiteral("IDAnimal = 12 AND IDHallazgoOvarico IS NULL AND"
                               " IDHallazgoUtero = (SELECT IDHallazgo FROM ListaHallazgos WHERE Descripcion = char(160))")),
              1);
}

// A name typed as a recipient is never looked up: the listed ewe's name,
// typed with blanks, asks at once, and "Sí" makes a further female of that
// name as typed, whose row's records are hers.
TEST(PaseoSincronizacion, UnNombreDeLaListaTecleadoSePreguntaYSeCreaOtraComoSeEscribio)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("ReceptorasHomonima.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    sembrar();
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO VitTecnico (Nombre) VALUES ('Dr. Ruiz')"));
    c.execute(QStringLiteral("INSERT INTO VitSesionOPU (IDSesionOPU, IDVitTecnico, IDPotrero, FechaSincronizacion)"
                             " VALUES ('opu-24-04', 1, 3, '2024-05-10')"));

    frmSincronizacion* w = abrirEnSesion(p, QStringLiteral("opu-24-04"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(p.esperarRespuestas());
    DataGrid* g = w->grdDatos;
    Paseo::clicCelda(g, 0, frmSincronizacion::kReceptora);
    responderSinIcono(p, CSesionOPU::kPreguntaAnimal, QStringLiteral("Sí"));
    Paseo::escribir(QStringLiteral(" Oveja 12 "));
    for (int i = 0; i < 5; ++i) {
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();
    }
    ASSERT_TRUE(p.esperarRespuestas());
    const QVariant nueva = uno(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = ' Oveja 12 '"));
    ASSERT_FALSE(nueva.isNull()) << "the name is stored as typed";
    EXPECT_NE(nueva.toLongLong(), 12);
    EXPECT_EQ(n(QStringLiteral("Animales"), QStringLiteral("Nombre = 'Oveja 12'")), 1);
    EXPECT_EQ(n(QStringLiteral("VitSincronizacion"), QStringLiteral("IDAnimal = %1").arg(nueva.toLongLong())), 1);
    EXPECT_EQ(n(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = %1").arg(nueva.toLongLong())), 1);
    EXPECT_EQ(n(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = 12")), 0);
    EXPECT_EQ(n(QStringLiteral("Pastoreo"), QStringLiteral("IDAnimal = 12 AND IDPotrero = 1 AND FechaSalida IS NULL")), 1)
        << "the listed ewe is not moved";
}

// A new recipient whose breed row cannot be written: told once, under the
// breed step's own name, and no part of her stays.
TEST(PaseoSincronizacion, UnaRazaQueNoSeEscribeSeDiceUnaVezConSuNombre)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("ReceptorasRaza.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    sembrar();
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO VitTecnico (Nombre) VALUES ('Dr. Ruiz')"));
    c.execute(QStringLiteral("INSERT INTO VitSesionOPU (IDSesionOPU, IDVitTecnico, IDPotrero, FechaSincronizacion)"
                             " VALUES ('opu-24-04', 1, 3, '2024-05-10')"));
    frmSincronizacion* w = abrirEnSesion(p, QStringLiteral("opu-24-04"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(p.esperarRespuestas());

    c.execute(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON RazaAnimales BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    const qint64 errores = n(QStringLiteral("RegistroErrores"));
    Paseo::clicCelda(w->grdDatos, 0, frmSincronizacion::kReceptora);
    p.responder(CSesionOPU::kPreguntaAnimal, QStringLiteral("Sí"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    Paseo::escribir(QStringLiteral("R-200"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("RegistroErrores")), errores + 1);
    EXPECT_EQ(uno(QStringLiteral("SELECT Objeto || ':' || Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1"))
                  .toString()
                  .toStdString(),
              "frmSincronizacion:RegistrarRaza");
    EXPECT_EQ(n(QStringLiteral("Animales"), QStringLiteral("Nombre = 'R-200'")), 0);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
    c.execute(QStringLiteral("DROP TRIGGER falla"));

    // A row whose move cannot be written: told once under the move's name.
    c.execute(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON Pastoreo BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    Paseo::clicCelda(w->grdDatos, 0, frmSincronizacion::kReceptora);
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    for (const char* texto : {"Oveja 12", "Folículo", "Folículo", "2,5", "ok"}) {
        Paseo::escribir(QString::fromUtf8(texto));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();
    }
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("RegistroErrores")), errores + 2);
    EXPECT_EQ(uno(QStringLiteral("SELECT Objeto || ':' || Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1"))
                  .toString()
                  .toStdString(),
              "frmSincronizacion:RegistrarPastoreo");
    EXPECT_EQ(n(QStringLiteral("VitSincronizacion")), 0);
    EXPECT_EQ(n(QStringLiteral("Palpaciones")), 0);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::tecla(Qt::Key_Escape);
    Paseo::asentar();
}

// Before any session, leaving a field writes nothing and says what is
// missing; a technician created on the way stays.
TEST(PaseoSincronizacion, SinSesionLaCabeceraNoEscribe)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("ReceptorasSinSesion.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    sembrar();
    p.ejecutarSinBoton(kReceptoras);
    frmSincronizacion* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = WindowManager::instancia().ventana<frmSincronizacion>(frmSincronizacion::kNombreVentana);
        return w && w->isVisible();
    }));
    // The empty session field is left first, and says so.
    p.responder(CSesionOPU::kFaltaSesion);
    Paseo::clic(w->cboTecnico);
    ASSERT_TRUE(p.esperarRespuestas());
    p.responder(QStringLiteral("El técnico no existe, desea crear uno nuevo?"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    tecleaYSale(QStringLiteral("Dr. Ruiz"));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("VitTecnico"), QStringLiteral("Nombre = 'Dr. Ruiz'")), 1);
    EXPECT_EQ(w->cboTecnico->currentText(), QStringLiteral("Dr. Ruiz"));

    // The location left empty, then the protocol, then the date.
    p.responder(CSesionOPU::kFaltaUbicacion);
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    p.responder(QStringLiteral("Debe diligenciar el campo Protocolo"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    Paseo::tecla(Qt::Key_Tab);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(n(QStringLiteral("VitSesionOPU")), 0);
    EXPECT_FALSE(w->grdDatos->isEnabled());
    // Both updates without a session were the central handler's, each under
    // the field's own procedure.
    EXPECT_EQ(uno(QStringLiteral("SELECT group_concat(Objeto || ':' || Procedimiento, '|') FROM RegistroErrores"))
                  .toString()
                  .toStdString(),
              "frmSincronizacion:cboTecnico_LostFocus|frmSincronizacion:dtpInicio_LostFocus");
}

// A technician the file cannot take, and a row whose body condition cannot
// be written for a reason other than the owner's, go to the central handler
// under the procedure that failed; retrying the row once the table is back
// saves it as typed.
TEST(PaseoSincronizacion, LasFallasDeEscrituraVanAlManejador)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("ReceptorasManejador.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    sembrar();
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO VitSesionOPU (IDSesionOPU, IDPotrero, FechaSincronizacion)"
                             " VALUES ('opu-24-03', 3, '2024-05-10')"));
    frmSincronizacion* w = abrirEnSesion(p, QStringLiteral("opu-24-03"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(w->grdDatos->isEnabled());

    c.execute(QStringLiteral("CREATE TRIGGER sinTecnicos BEFORE INSERT ON VitTecnico BEGIN SELECT RAISE(ABORT, 'no'); END"));
    p.responder(QStringLiteral("El técnico no existe, desea crear uno nuevo?"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    tecleaYSale(QStringLiteral("Dr. Ruiz"));
    ASSERT_TRUE(p.esperarRespuestas());
    c.execute(QStringLiteral("DROP TRIGGER sinTecnicos"));
    EXPECT_EQ(w->cboTecnico->findText(QStringLiteral("Dr. Ruiz")), -1);
    EXPECT_EQ(n(QStringLiteral("VitSesionOPU"), QStringLiteral("IDVitTecnico IS NOT NULL")), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT Objeto || ':' || Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1"))
                  .toString()
                  .toStdString(),
              "frmSincronizacion:CrearTecnico");

    // A table of the scores that wants a column the owner does not write:
    // the engine's own refusal, no rule of the file.
    const QString esquema =
        uno(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'CondicionCorporal'")).toString();
    ASSERT_TRUE(esquema.endsWith(QLatin1Char(')'))) << esquema.toStdString();
    c.execute(QStringLiteral("ALTER TABLE CondicionCorporal RENAME TO CondicionCorporalAparte"));
    c.execute(esquema.left(esquema.size() - 1) + QStringLiteral(", Obligatoria INTEGER NOT NULL)"));
    p.alAparecer(QStringLiteral("el manejador ante la fila"), [&](QWidget* caja) {
        EXPECT_EQ(uno(QStringLiteral("SELECT Objeto || ':' || Procedimiento FROM RegistroErrores ORDER BY rowid DESC LIMIT 1"))
                      .toString()
                      .toStdString(),
                  "frmSincronizacion:grdDatos_BeforeUpdate");
        c.execute(QStringLiteral("DROP TABLE CondicionCorporal"));
        c.execute(QStringLiteral("ALTER TABLE CondicionCorporalAparte RENAME TO CondicionCorporal"));
        for (auto* b : caja->findChildren<QAbstractButton*>())
            if (b->text().remove(QLatin1Char('&')) == QStringLiteral("Reintentar"))
                QTest::mouseClick(b, Qt::LeftButton);
    });
    Paseo::clicCelda(w->grdDatos, 0, frmSincronizacion::kReceptora);
    for (const char* texto : {"Oveja 12", "Folículo", "Folículo", "2,5", "ok"}) {
        Paseo::escribir(QString::fromUtf8(texto));
        Paseo::tecla(Qt::Key_Tab);
        Paseo::asentar();
    }
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return n(QStringLiteral("VitSincronizacion")) == 1; }));
    EXPECT_EQ(n(QStringLiteral("CondicionCorporal"), QStringLiteral("IDAnimal = 12 AND Condicion = 2.5")), 1);
    EXPECT_EQ(n(QStringLiteral("Palpaciones"), QStringLiteral("IDAnimal = 12")), 1);
}

// A header field changed and left on the way to "Cerrar" is written before
// the window goes: the technician, then the start date. The locations are
// every paddock, the root of all of them too.
TEST(PaseoSincronizacion, LoCambiadoAntesDeCerrarSeGuarda)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("ReceptorasCerrar.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    sembrar();
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO VitSesionOPU (IDSesionOPU) VALUES ('S-1')"));
    c.execute(QStringLiteral("INSERT INTO VitTecnico (Nombre) VALUES ('Ruiz')"));
    const auto abrir = [&p]() -> frmSincronizacion* {
        frmSincronizacion* w = abrirEnSesion(p, QStringLiteral("S-1"));
        EXPECT_NE(w, nullptr);
        return w;
    };
    frmSincronizacion* w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->cboUbicacion->findText(QStringLiteral("Todos los potreros")), 0);
    // The technician typed, then straight to "Cerrar".
    ASSERT_TRUE(Paseo::foco() == w->cboTecnico || w->cboTecnico->isAncestorOf(Paseo::foco()));
    Paseo::escribir(QStringLiteral("Ruiz"));
    Paseo::clic(w->cmdCerrar);
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(frmSincronizacion::kNombreVentana); }));
    EXPECT_EQ(uno(QStringLiteral("SELECT t.Nombre FROM VitSesionOPU s JOIN VitTecnico t ON t.IDVitTecnico = s.IDVitTecnico "
                                 "WHERE s.IDSesionOPU = 'S-1'")).toString(),
              QStringLiteral("Ruiz"));

    // The start date typed, then straight to "Cerrar".
    w = abrir();
    ASSERT_NE(w, nullptr);
    Paseo::clic(w->dtpInicio);
    Paseo::escribir(QStringLiteral("10/06/2024"));
    Paseo::clic(w->cmdCerrar);
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(frmSincronizacion::kNombreVentana); }));
    EXPECT_EQ(uno(QStringLiteral("SELECT date(FechaSincronizacion) FROM VitSesionOPU WHERE IDSesionOPU = 'S-1'")).toString(),
              QStringLiteral("2024-06-10"));
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();

    // The technician emptied, then straight to "Cerrar": the field says so as
    // any field left empty, and keeps what it had stored.
    w = abrir();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Paseo::foco() == w->cboTecnico || w->cboTecnico->isAncestorOf(Paseo::foco()));
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::tecla(Qt::Key_Delete);
    p.responder(QStringLiteral("Debe diligenciar el campo Técnico"));
    Paseo::clic(w->cmdCerrar);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(frmSincronizacion::kNombreVentana); }));
    EXPECT_EQ(uno(QStringLiteral("SELECT t.Nombre FROM VitSesionOPU s JOIN VitTecnico t ON t.IDVitTecnico = s.IDVitTecnico "
                                 "WHERE s.IDSesionOPU = 'S-1'")).toString(),
              QStringLiteral("Ruiz"));
}

// A session code or a technician typed that only begins like a listed one
// is a name of its own: it is not completed into the listed one, and
// leaving the field asks whether to create it.
TEST(PaseoSincronizacion, UnNombreQueEmpiezaComoOtroDeLaListaSePregunta)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("ReceptorasPrefijo.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    sembrar();
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO VitSesionOPU (IDSesionOPU) VALUES ('OPU10')"));
    c.execute(QStringLiteral("INSERT INTO VitTecnico (Nombre) VALUES ('Dr. Ruiz')"));

    p.ejecutarSinBoton(kReceptoras);
    frmSincronizacion* w = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        w = WindowManager::instancia().ventana<frmSincronizacion>(frmSincronizacion::kNombreVentana);
        return w && w->isVisible();
    }));
    Paseo::clic(w->cboSesionOPU);
    p.responder(QStringLiteral("La sesión OPU no existe, desea crear una nueva?"), QStringLiteral("Cancelar"));
    tecleaYSale(QStringLiteral("OPU1"));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->cboSesionOPU->currentText(), QStringLiteral("OPU1"));
    EXPECT_EQ(n(QStringLiteral("VitSesionOPU")), 1);

    // The listed session, typed whole, opens with no question.
    tecleaYSale(QStringLiteral("OPU10"));
    ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == w->cboTecnico || w->cboTecnico->isAncestorOf(Paseo::foco()); }));
    p.responder(QStringLiteral("El técnico no existe, desea crear uno nuevo?"), QStringLiteral("Cancelar"));
    tecleaYSale(QStringLiteral("Dr."));
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(w->cboTecnico->currentText(), QStringLiteral("Dr."));
    EXPECT_EQ(n(QStringLiteral("VitTecnico")), 1);
    EXPECT_EQ(n(QStringLiteral("VitSesionOPU"), QStringLiteral("IDVitTecnico IS NULL")), 1);
    Paseo::clic(w->cmdCerrar);
}

// Opened and closed with nothing typed, by "Cerrar" or by the frame's X:
// nothing is asked, then or later while the farmer goes on with other
// windows.
// A session still listed but gone from the file when its code is left: the
// grid shows its rows (none) and stays shut, so no recipient is typed for a
// session that no longer exists; a session that is there opens it.
TEST(PaseoSincronizacion, UnaSesionBorradaTrasAbrirNoAbreLaRejilla)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("ReceptorasBorrada.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    sembrar();
    auto& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO VitSesionOPU (IDSesionOPU) VALUES ('opu-1'), ('opu-2')"));

    frmSincronizacion* w = nullptr;
    p.ejecutarSinBoton(kReceptoras);
    ASSERT_TRUE(Paseo::esperar([&] {
        w = WindowManager::instancia().ventana<frmSincronizacion>(frmSincronizacion::kNombreVentana);
        return w && w->isVisible();
    }));
    ASSERT_EQ(w->cboSesionOPU->count(), 2);
    c.execute(QStringLiteral("DELETE FROM VitSesionOPU WHERE IDSesionOPU = 'opu-1'"));
    Paseo::clic(w->cboSesionOPU);
    tecleaYSale(QStringLiteral("opu-1"));
    EXPECT_EQ(w->cboSesionOPU->currentText(), QStringLiteral("opu-1"));
    EXPECT_FALSE(w->grdDatos->isEnabled());
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();

    // Back to the session from the technician, left empty.
    p.responder(QStringLiteral("Debe diligenciar el campo Técnico"));
    Paseo::clic(w->cboSesionOPU);
    ASSERT_TRUE(p.esperarRespuestas());
    tecleaYSale(QStringLiteral("opu-2"));
    EXPECT_TRUE(w->grdDatos->isEnabled());
    p.responder(QStringLiteral("Debe diligenciar el campo Técnico"));
    Paseo::clic(w->cmdCerrar);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(frmSincronizacion::kNombreVentana); }));
}

TEST(PaseoSincronizacion, VaciaSeCierraSinPreguntar)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("ReceptorasVacia.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    sembrar();
    for (const bool porLaEquis : {false, true}) {
        SCOPED_TRACE(porLaEquis ? "X" : "Cerrar");
        p.ejecutarSinBoton(kReceptoras);
        frmSincronizacion* w = nullptr;
        ASSERT_TRUE(Paseo::esperar([&] {
            w = WindowManager::instancia().ventana<frmSincronizacion>(frmSincronizacion::kNombreVentana);
            return w && w->isVisible();
        }));
        ASSERT_TRUE(Paseo::esperar([&] {
            return w->cboSesionOPU->hasFocus() || w->cboSesionOPU->isAncestorOf(QApplication::focusWidget());
        }));
        QMdiSubWindow* marco = WindowManager::marco(w);
        ASSERT_NE(marco, nullptr);
        if (porLaEquis)
            Paseo::clicEnLaEquis(marco);
        else
            Paseo::clic(w->cmdCerrar);
        ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(frmSincronizacion::kNombreVentana); }));
        // Other windows opened and left: the closed window says nothing.
        p.pulsar(902);
        ASSERT_TRUE(Paseo::esperar([] { return WindowManager::instancia().estaCargada(QStringLiteral("frmDatos")); }));
        Paseo::asentar();
        p.ejecutarSinBoton(kReceptoras);
        ASSERT_TRUE(Paseo::esperar([&] {
            w = WindowManager::instancia().ventana<frmSincronizacion>(frmSincronizacion::kNombreVentana);
            return w && w->isVisible();
        }));
        Paseo::clic(w->cmdCerrar);
        ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(frmSincronizacion::kNombreVentana); }));
        EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
        EXPECT_EQ(n(QStringLiteral("VitSesionOPU")), 0);
    }
}

}  // namespace
