// Walk: the animal window as a farmer uses it from the ribbon: a new animal
// typed, its breed chosen in the breed window and saved; a female chosen in
// the selector shows her calvings; another window opens the card on an
// animal.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"

#include "animals/frmAnimal.h"
#include "records/basAnimales.h"
#include "animals/frmAnimalRef.h"
#include "animals/frmRazas.h"
#include "entry/frmEntradas.h"
#include "paddocks/frmPotreros.h"
#include "core/FarmHandles.h"
#include "core/Reloj.h"
#include "core/basFunciones.h"
#include "core/db/Connection.h"
#include "core/grid/DataGrid.h"
#include "core/ui/SelectorFecha.h"
#include "core/ui/WindowManager.h"
#include "shell/frmPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

using paseo::Paseo;

constexpr int kAnimal = 801;  // Población → Registrar → Animal

void abrirFinca(Paseo& p, const QString& nombre)
{
    const QString archivo = fincaprueba::copiarPlantilla(nombre);
    EXPECT_TRUE(p.principal().AbrirArchivo(archivo));
    EXPECT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
}

// A sire and a female with three calvings.
void sembrar()
{
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja) "
                             "VALUES (10, 'Trueno', 0, -1, 0, -1, '2019-01-01', '2019-01-01'), "
                             "(30, 'Blanca', -1, -1, 0, 0, '2020-01-01', '2020-01-01')"));
    for (int n = 1; n <= 3; ++n)
        c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (30, ?, ?, 0)"), {n, QDate(2021 + n, 2, 1)});
}

// A whole Lacaune breed recorded for the animal.
void razaLacaune(qint64 id)
{
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT OR IGNORE INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (911, 'Lacaune', 'LC')"));
    c.execute(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (?, 911, 1, 1)"), {id});
}

frmAnimal* esperarFicha()
{
    frmAnimal* f = nullptr;
    Paseo::esperar([&] {
        f = qobject_cast<frmAnimal*>(WindowManager::instancia().ventana(QString::fromLatin1(frmAnimal::kNombre)));
        return f && f->isVisible();
    });
    return f;
}

void escribirEn(QWidget* w, const QString& texto)
{
    Paseo::clic(w);
    Paseo::escribir(texto);
}

// In the breed window: the first breed, whole, accepted.
void razaEntera(QWidget* w)
{
    auto* razas = qobject_cast<frmRazas*>(w);
    ASSERT_NE(razas, nullptr);
    razas->activateWindow();
    Paseo::clic(razas->txtNum(1));
    razas->cboRaza(1)->setFocus();
    Paseo::esperar([razas] { return Paseo::foco() == razas->cboRaza(1); }, 2000);
    Paseo::tecla(Qt::Key_Down);
    if (razas->cboRaza(1)->currentIndex() < 1)
        Paseo::tecla(Qt::Key_Down);  // the first breed after "(Ninguna)"
    escribirEn(razas->txtNum(1), QStringLiteral("1"));
    razas->txtDen(1)->selectAll();
    escribirEn(razas->txtDen(1), QStringLiteral("1"));
    EXPECT_EQ(razas->cboRaza(1)->currentIndex(), 1);
    Paseo::clicBoton(QStringLiteral("Aceptar"), razas);
}

// Saving without a breed asks for it and opens the breed window: the first
// breed, whole.
void elegirRaza(Paseo& p)
{
    p.responder(QStringLiteral("Debe especificar la raza del animal"));
    p.alAparecer(QStringLiteral("breed window"), razaEntera);
}

// A new animal saved: the first "Grabar" asks for the breed (the first,
// whole), the second saves.
void grabarConRaza(Paseo& p, frmAnimal* f)
{
    elegirRaza(p);
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    p.responder(QStringLiteral("Creación o modificación realizada."));
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
}

// A click in a date box, then the date typed as it is written on paper.
void escribirFecha(frmAnimal* f, const char* selector, const QString& texto)
{
    auto* s = f->findChild<SelectorFecha*>(QString::fromLatin1(selector));
    ASSERT_NE(s, nullptr) << selector;
    escribirEn(s->editor(), texto);
}

// Everything typed into a box replaced: Ctrl+A, then the text.
void reemplazarEn(QWidget* w, const QString& texto)
{
    Paseo::clic(w);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
}

// The list's entry `indice` taken with the keys (Home, then down), and the
// list left for the colour box.
void elegirConTeclas(frmAnimal* f, QComboBox* lista, int indice)
{
    lista->setFocus();
    ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == lista; }, 2000));
    Paseo::tecla(Qt::Key_Home);
    for (int i = 0; i < indice; ++i)
        Paseo::tecla(Qt::Key_Down);
    ASSERT_EQ(lista->currentIndex(), indice);
    Paseo::clic(f->txtColor());
}

QString fechaGuardada(const char* columna, const char* nombre)
{
    return fincaprueba::conexion()
        .scalar(QStringLiteral("SELECT date(%1) FROM Animales WHERE Nombre = ?").arg(QLatin1String(columna)),
                {QString::fromLatin1(nombre)})
        .toString();
}

int animalesLlamados(const char* nombre)
{
    return fincaprueba::conexion()
        .scalar(QStringLiteral("SELECT count(*) FROM Animales WHERE Nombre = ?"), {QString::fromLatin1(nombre)})
        .toInt();
}

TEST(PaseoAnimal, UnAnimalNuevoSeGuardaConSuRazaYUnaHembraMuestraSusPartos)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Animales.fin"));
    sembrar();

    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cboIdentifica()->currentIndex(), 0);
    EXPECT_FALSE(f->cmdEliminar()->isEnabled());
    for (QPushButton* b : {f->cmdIdentifica(), f->cmdTrazabilidad(), f->ComdHistoria()})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // A new female: name and sex; leaving the name proposes her number (the
    // highest + 1000) and locks it. Saving without a breed opens the breed window.
    escribirEn(f->txtNombre(), QStringLiteral("Nube"));
    Paseo::clic(f->optSex(2));
    EXPECT_EQ(f->txtNumero()->text(), QStringLiteral("1030"));
    EXPECT_FALSE(f->txtNumero()->isEnabled());
    elegirRaza(p);
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_FALSE(f->txtRaza()->text().isEmpty());
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM Animales WHERE IDAnimal = 1030")).toInt(), 0);

    p.responder(QStringLiteral("Creación o modificación realizada."));
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = 1030")).toString(),
              QStringLiteral("Nube"));
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT count(*) FROM RazaAnimales WHERE IDAnimal = 1030")).toInt(), 1);
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 1030);
    EXPECT_TRUE(f->cmdEliminar()->isEnabled());
    Paseo::captura(QStringLiteral("ficha-animal-resena"), WindowManager::marco(f));

    // An exit date before her farm entry is refused on leaving the box.
    p.responder(QStringLiteral("La fecha de salida no puede ser menor a la de ingreso a la finca."));
    escribirEn(f->txtFechaSalida(), QStringLiteral("01/01/2000"));
    Paseo::clic(f->txtNombre());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(f->txtFechaSalida()->text().isEmpty());

    // A click into the name takes it whole, ready to be typed over.
    Paseo::foco();
    Paseo::clic(f->txtFechaSalida());
    Paseo::clic(f->txtNombre());
    EXPECT_TRUE(Paseo::esperar([&] { return f->txtNombre()->selectedText() == QStringLiteral("Nube"); }));

    // The female chosen in the selector with the keyboard shows her calving
    // tabs once Enter leaves the selector; naming her loads nothing yet.
    f->cboIdentifica()->setFocus();
    Paseo::escribir(QStringLiteral("Bla"));
    Paseo::asentar();
    ASSERT_EQ(f->cboIdentifica()->currentData().toLongLong(), 30);
    EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("Nube"));
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(Paseo::esperar([&] { return f->cboIdentifica()->currentData().toLongLong() == 30 && f->tabHistoria()->count() == 8; }));
    // Enter takes the keys from the selector on to the history tabs.
    EXPECT_EQ(QApplication::focusWidget(), f->tabHistoria());
    EXPECT_EQ(f->tabHistoria()->tabText(6), QStringLiteral("Parto 2"));
    QTest::mouseClick(f->tabHistoria(), Qt::LeftButton, {}, f->tabHistoria()->tabRect(6).center());
    ASSERT_TRUE(Paseo::esperar([&] { return f->tabHistoria()->currentIndex() == 6; }));
    Paseo::captura(QStringLiteral("ficha-animal-parto"), WindowManager::marco(f));

    // "Pesajes ..." opens the entry window on weighings.
    Paseo::clic(f->panelParto()->findChild<QPushButton*>(QStringLiteral("cmdPesajes")));
    QWidget* entrada = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (w->isVisible() && w->windowTitle() == QLatin1String("Entrada de datos"))
                entrada = w;
        return entrada != nullptr;
    }));
    // Placed over the animal window: 4000 and 3950 twips in, 9000 by 4000.
    Paseo::asentar();
    ASSERT_NE(WindowManager::marco(entrada), nullptr);
    const QRect mio = WindowManager::marco(f)->geometry();
    EXPECT_EQ(WindowManager::marco(entrada)->geometry(), QRect(mio.x() + 266, mio.y() + 263, 600, 266));
    Paseo::clicBoton(QStringLiteral("Cerrar"), entrada);
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QStringLiteral("frmDatos")); }));
    WindowManager::instancia().mostrar(QString::fromLatin1(frmAnimal::kNombre));

    // Cancelar after a load closes without asking.
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));

    // "Ficha Animal" opens it on a new animal too.
    p.pulsar(803);
    ASSERT_TRUE(p.esperarRespuestas());
    f = esperarFicha();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cboIdentifica()->currentIndex(), 0);
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));

    // Another window opens the card on an animal.
    basFunciones::CargarFichaAnimal(QStringLiteral("01030"));
    f = esperarFicha();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cboIdentifica()->currentData().toLongLong(), 1030);
    EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("Nube"));
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
}

void clicPestana(QTabBar* tabs, const QString& titulo)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == titulo) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            Paseo::asentar();
            return;
        }
    }
    ADD_FAILURE() << "no tab " << titulo.toStdString();
}

// A female's card: "Gráfico Salud" stands under the treatment grids and
// not under the ultrasound measurements nor on the calving panel, whose
// eight "..." buttons stand each beside its list; her castration date is
// locked; a click on the window's own background brings the record tab
// back.
TEST(PaseoAnimal, LosBotonesDeLaFichaEstanDondeSeUsanYElFondoVuelveALaResena)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("BotonesFicha.fin"));
    sembrar();
    basFunciones::CargarFichaAnimal(QStringLiteral("30"));
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->cboIdentifica()->currentData().toLongLong(), 30);
    auto* castracion = f->findChild<SelectorFecha*>(QStringLiteral("dtFechaCastrado"));
    ASSERT_NE(castracion, nullptr);
    EXPECT_FALSE(castracion->isEnabled());

    ASSERT_NE(f->cmdGrafSalud(), nullptr);
    for (const auto& [titulo, visible] : {std::pair{"Preventiva", true}, {"Curativa", true}, {"Medición Ultrasonido", false}}) {
        SCOPED_TRACE(titulo);
        clicPestana(f->tabHistoria(), QString::fromUtf8(titulo));
        EXPECT_EQ(f->cmdGrafSalud()->isVisible(), visible);
    }

    clicPestana(f->tabHistoria(), QStringLiteral("Parto 3"));
    QWidget* parto = f->panelParto();
    EXPECT_EQ(parto->findChild<QPushButton*>(QStringLiteral("cmdGrafSalud")), nullptr);
    const std::pair<const char*, const char*> entradas[] = {
        {"cmdServicios", "cboServicioParto"}, {"cmdPalpaciones", "cboPalpacionParto"}, {"cmdPartos", "cboAbortos"},
        {"cmdPesajes", "cboPeso"},            {"cmdCondicionesCorporales", "cboCondicion"}, {"cmdLana", "cboLana"},
        {"cmdControlLechero", "cboLeche"},    {"cmdSecados", "txtSecado"}};
    for (const auto& [boton, lista] : entradas) {
        SCOPED_TRACE(boton);
        auto* b = parto->findChild<QPushButton*>(QString::fromLatin1(boton));
        auto* l = parto->findChild<QWidget*>(QString::fromLatin1(lista));
        ASSERT_TRUE(b && l);
        EXPECT_EQ(b->text(), QStringLiteral("..."));
        const QRect rb(b->mapTo(parto, QPoint(0, 0)), b->size());
        const QRect rl(l->mapTo(parto, QPoint(0, 0)), l->size());
        EXPECT_GE(rb.left(), rl.right());
        EXPECT_LT(rb.left() - rl.right(), 40);
        EXPECT_TRUE(rb.center().y() >= rl.top() && rb.center().y() <= rl.bottom()) << rb.center().y() << " " << rl.top();
    }

    // The window's background, beside the controls.
    auto* fondo = f->findChild<QWidget*>(QStringLiteral("fondo"));
    ASSERT_NE(fondo, nullptr);
    QPoint libre(-1, -1);
    for (int y = 0; y < fondo->height() && libre.x() < 0; ++y)
        if (!fondo->childAt(QPoint(2, y)))
            libre = QPoint(2, y);
    ASSERT_GE(libre.x(), 0);
    QTest::mouseClick(fondo, Qt::LeftButton, {}, libre);
    ASSERT_TRUE(Paseo::esperar([&] { return f->tabHistoria()->currentIndex() == 0; }));
    EXPECT_TRUE(f->txtNombre()->isVisible());
    EXPECT_EQ(f->txtNombre()->text(), QStringLiteral("Blanca"));
}

// A twin calving whose first slot holds no offspring: the offspring list
// offers the second one but selects none, and its weight chart asks for one.
TEST(PaseoAnimal, SinPrimeraCriaLaListaDelPartoNoEligeNinguna)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("SinPrimeraCria.fin"));
    sembrar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, IDMadre) "
                             "VALUES (82, 'Copo', -1, -1, 0, 0, '2024-02-01', 30)"));
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (82, '2024-02-11', 5)"));
    c.execute(QStringLiteral("UPDATE Partos SET IDCria = 0, IDCria2 = 82, IDObservacion = 2 WHERE IDAnimal = 30 AND IDParto = 3"));
    basFunciones::CargarFichaAnimal(QStringLiteral("30"));
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    clicPestana(f->tabHistoria(), QStringLiteral("Parto 3"));
    auto* crias = f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    ASSERT_NE(crias, nullptr);
    ASSERT_EQ(crias->count(), 1);
    EXPECT_EQ(crias->itemText(0), QStringLiteral("Copo"));
    EXPECT_EQ(crias->currentIndex(), -1);
    p.responder(QStringLiteral("Es imposible generar el gráfico ya que no hay pesajes registrados en este parto"));
    Paseo::clic(f->panelParto()->findChild<QPushButton*>(QStringLiteral("cmdCriaGrafPeso")));
    EXPECT_TRUE(p.esperarRespuestas());
}

// An offspring named by a no-break space is a name: its chart opens; only
// blanks alone would be no offspring.
TEST(PaseoAnimal, UnaCriaDeNombreEspacioDuroTieneSuGrafico)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("CriaEspacioDuro.fin"));
    sembrar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, IDMadre) "
                             "VALUES (82, ?, -1, -1, 0, 0, '2024-02-01', 30)"),
              {QStringLiteral("\u00A0")});
    c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (82, '2024-02-11', 5), (82, '2024-03-01', 9)"));
    c.execute(QStringLiteral("UPDATE Partos SET IDCria = 82, IDObservacion = 1 WHERE IDAnimal = 30 AND IDParto = 3"));
    basFunciones::CargarFichaAnimal(QStringLiteral("30"));
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    clicPestana(f->tabHistoria(), QStringLiteral("Parto 3"));
    auto* crias = f->panelParto()->findChild<QComboBox*>(QStringLiteral("cboCriaParto"));
    ASSERT_NE(crias, nullptr);
    ASSERT_EQ(crias->currentText(), QStringLiteral("\u00A0"));
    Paseo::clic(f->panelParto()->findChild<QPushButton*>(QStringLiteral("cmdCriaGrafPeso")));
    const QString titulo = QStringLiteral("Pesajes - Animal \u00A0");
    EXPECT_TRUE(Paseo::esperar([&] {
        for (QWidget* w : WindowManager::instancia().cargadas())
            if (w->windowTitle() == titulo && w->isVisible())
                return true;
        return false;
    }));
}

// The record tab as it is edited: a sire chosen with the keys keeps the
// animal's own breed and shows his registry number; "Pajilla" hides the age
// and gives it back; a number typed on a saved animal alone leaves nothing
// for "Cancelar" to ask about.
TEST(PaseoAnimal, LaResenaSigueAlPadreALaPajillaYAlNumero)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("ResenaEditada.fin"));
    sembrar();
    razaLacaune(30);
    fincaprueba::conexion().execute(QStringLiteral("UPDATE Animales SET NumAsoc = 'R-10' WHERE IDAnimal = 10"));
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja) "
                                                   "VALUES (31, 'Rosa', -1, -1, 0, 0, '2020-01-01', '2020-01-01')"));

    basFunciones::CargarFichaAnimal(QStringLiteral("30"));
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(f->txtRaza()->text().isEmpty());
    const int trueno = f->cboPadre()->findData(qint64(10));
    ASSERT_GE(trueno, 0);
    ASSERT_NO_FATAL_FAILURE(elegirConTeclas(f, f->cboPadre(), trueno));
    EXPECT_FALSE(f->txtRaza()->text().isEmpty());
    EXPECT_EQ(f->txtAsociacionPadre()->text(), QStringLiteral("R-10"));
    EXPECT_TRUE(f->txtRazaPadre()->isEnabled());  // no recorded breed: open to its click

    // Trueno's card: "Pajilla" hides the age frame, unticked it shows it again.
    basFunciones::CargarFichaAnimal(QStringLiteral("10"));
    f = esperarFicha();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->cboIdentifica()->currentData().toLongLong(), 10);
    auto* edad = f->findChild<QWidget*>(QStringLiteral("frmEdad"));
    ASSERT_NE(edad, nullptr);
    EXPECT_TRUE(edad->isVisible());
    f->chkPajilla()->setFocus();
    ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == f->chkPajilla(); }, 2000));
    Paseo::tecla(Qt::Key_Space);
    ASSERT_TRUE(f->chkPajilla()->isChecked());
    EXPECT_FALSE(edad->isVisible());
    Paseo::tecla(Qt::Key_Space);
    EXPECT_TRUE(edad->isVisible());

    // Blanca's card: "Transf. embriones" ticked puts the recipient on the
    // first female, whichever was chosen before; a stored recipient loads as
    // it is.
    basFunciones::CargarFichaAnimal(QStringLiteral("30"));
    f = esperarFicha();
    ASSERT_NE(f, nullptr);
    auto* embrion = f->findChild<QCheckBox*>(QStringLiteral("chkEmbrion"));
    auto* receptora = f->findChild<QComboBox*>(QStringLiteral("cboMadreReceptora"));
    ASSERT_TRUE(embrion && receptora);
    ASSERT_GE(receptora->count(), 2);
    embrion->setFocus();
    ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == embrion; }, 2000));
    Paseo::tecla(Qt::Key_Space);
    ASSERT_TRUE(receptora->isVisible());
    EXPECT_EQ(receptora->currentIndex(), 0);
    receptora->setFocus();
    ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == receptora; }, 2000));
    Paseo::tecla(Qt::Key_Down);
    ASSERT_EQ(receptora->currentIndex(), 1);
    embrion->setFocus();
    ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == embrion; }, 2000));
    Paseo::tecla(Qt::Key_Space);
    Paseo::tecla(Qt::Key_Space);
    EXPECT_EQ(receptora->currentIndex(), 0);
    fincaprueba::conexion().execute(
        QStringLiteral("UPDATE Animales SET TransferenciaEmbrion = -1, MadreReceptora = 31, EdadEmbrion = 5 WHERE IDAnimal = 30"));
    basFunciones::CargarFichaAnimal(QStringLiteral("10"));
    basFunciones::CargarFichaAnimal(QStringLiteral("30"));
    f = esperarFicha();
    ASSERT_NE(f, nullptr);
    receptora = f->findChild<QComboBox*>(QStringLiteral("cboMadreReceptora"));
    EXPECT_EQ(receptora->currentData().toLongLong(), 31);

    // Reloaded, only the number typed: Cancelar closes at once.
    basFunciones::CargarFichaAnimal(QStringLiteral("10"));
    f = esperarFicha();
    ASSERT_NE(f, nullptr);
    reemplazarEn(f->txtNumero(), QStringLiteral("11"));
    Paseo::clic(f->txtColor());
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
}

// A ram's fertility typed in the grid; a preventive treatment deleted with
// the Delete key gives its supplies back to the ledger.
TEST(PaseoAnimal, LaFertilidadSeTecleaYUnTratamientoBorradoDevuelveSusInsumos)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Sanidad.fin"));
    sembrar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Fertilidad (IDAnimal, Fecha, Descripcion) VALUES (10, ?, 'Apto')"), {QDate(2023, 5, 1)});
    c.execute(QStringLiteral("DELETE FROM ParametrosVarios WHERE Nombre = 'GrabarMovimientosKardex'"));
    c.execute(QStringLiteral("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('GrabarMovimientosKardex', 'SI')"));
    c.execute(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (905, 'Ivermectina', -1)"));
    c.execute(QStringLiteral("INSERT INTO ListaElementos (IDElemento, Descripcion) VALUES (9050, 'Ivermectina')"));
    c.execute(QStringLiteral("INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor, IDListaCuentasKardex) "
                             "VALUES (10, ?, 905, 2, 0)"),
              {QDate(2024, 2, 1)});
    // Two exits match the treatment: the newest goes back.
    for (int id : {71, 72})
        c.execute(QStringLiteral("INSERT INTO SalidasKardex (IDSalidaKardex, IDElemento, Fecha, IDMotivoSalidaKardex, Cantidad) "
                                 "VALUES (?, 9050, ?, 3, 2)"),
                  {id, QDate(2024, 2, 1)});

    basFunciones::CargarFichaAnimal(QStringLiteral("10"));
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);

    clicPestana(f->tabHistoria(), QStringLiteral("Fertilidad"));
    DataGrid* g = f->grdDatos();
    ASSERT_TRUE(Paseo::esperar([&] { return g->isVisible() && g->ApproxCount() == 1; }));
    const int nueva = g->displayRowCount() - 1;
    const QStringList celdas{QStringLiteral("2024/02/05"), QStringLiteral("Motilidad buena")};
    for (int col = 1; col <= 2; ++col) {
        Paseo::clicCelda(g, nueva, col);
        Paseo::escribir(celdas[col - 1]);
        Paseo::tecla(Qt::Key_Return);
        Paseo::asentar();
    }
    Paseo::clicCelda(g, 0, 2);  // leaving the row writes it
    Paseo::asentar();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Fertilidad WHERE IDAnimal = 10 AND Descripcion = 'Motilidad buena' "
                                      "AND date(Fecha) = '2024-02-05'"))
                  .toInt(),
              1);

    clicPestana(f->tabHistoria(), QStringLiteral("Preventiva"));
    ASSERT_TRUE(Paseo::esperar([&] { return g->ApproxCount() == 1; }));
    EXPECT_EQ(g->cellText(0, 2), QStringLiteral("Ivermectina"));
    Paseo::clicCelda(g, 0, 3);
    Paseo::tecla(Qt::Key_Delete);
    Paseo::asentar();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM PreventivaAplicada")).toInt(), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(IDSalidaKardex) FROM SalidasKardex WHERE IDElemento = 9050")).toString(),
              QStringLiteral("71"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM RegistroEliminado WHERE NombreTabla IN ('PreventivaAplicada', 'SalidasKardex')"))
                  .toInt(),
              2);
    Paseo::captura(QStringLiteral("ficha-animal-preventiva"), WindowManager::marco(f));
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
}

// The animal on the record sold: the first exit reason chosen and saved,
// then the exits window's new row typed and left, which stores the exit.
void vender(Paseo& p, frmAnimal* f, qint64 id, qint64* motivo)
{
    db::Connection& c = fincaprueba::conexion();
    f->cboMotivoSalida()->setFocus();
    Paseo::esperar([&] { return Paseo::foco() == f->cboMotivoSalida(); }, 2000);
    // Past the blank entry, the first reason puts today in the exit date.
    for (int i = 0; i < 3 && f->cboMotivoSalida()->currentData().toLongLong() <= 0; ++i)
        Paseo::tecla(Qt::Key_Down);
    ASSERT_TRUE(Paseo::esperar([&] { return !f->txtFechaSalida()->text().isEmpty(); }));
    *motivo = f->cboMotivoSalida()->currentData().toLongLong();
    ASSERT_GT(*motivo, 0);

    p.responder(QStringLiteral("Creación o modificación realizada."));
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    frmEntradas* salidas = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        salidas = WindowManager::instancia().ventana<frmEntradas>(QString::fromLatin1(frmEntradas::kNombreFicha));
        return salidas && salidas->isVisible();
    }));
    EXPECT_NE(salidas, WindowManager::instancia().ventana<frmEntradas>(QString::fromLatin1(frmEntradas::kNombre)));
    // Nothing of the exit yet: the record alone was saved.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM SalidaAnimales WHERE IDAnimal = ?"), {id}).toInt(), 0);

    // A cell typed in the new row brings in the record's date, animal and
    // reason; leaving the row stores the exit.
    DataGrid& g = salidas->grdRegistro();
    Paseo::clicCelda(&g, 0, 4);
    Paseo::escribir(QStringLiteral("61"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    p.responder(QStringLiteral("Creación o modificación realizada."));
    Paseo::tecla(Qt::Key_Down);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM SalidaAnimales WHERE IDAnimal = ? AND IDMotivoSalida = ?"), {id, *motivo}).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = ?"), {id}).toInt(), 0);
    EXPECT_FALSE(c.scalar(QStringLiteral("SELECT FechaDeSalida FROM Animales WHERE IDAnimal = ?"), {id}).isNull());
    EXPECT_FALSE(basAnimales::FichaAnimalModificada);

    Paseo::clicBoton(QStringLiteral("Cerrar"), salidas);
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmEntradas::kNombreFicha)); }));
}

// "..." beside the sire list makes a sire by reference: typed name, its
// breed from the breed window, "Aceptar"; the focus then goes to the
// dam's "...". After a dam made the same way it goes to the breed button.
TEST(PaseoAnimal, ElPadrePorReferenciaLlevaElFocoALaMadreYLaMadreALaRaza)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Referencia.fin"));
    sembrar();
    fincaprueba::conexion().execute(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (911, 'Lacaune')"));
    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    auto* cmdPadre = f->findChild<QPushButton*>(QStringLiteral("cmdPadre"));
    auto* cmdMadre = f->findChild<QPushButton*>(QStringLiteral("cmdMadre"));
    ASSERT_TRUE(cmdPadre && cmdMadre);
    // A birth-date warning of the parent, when one comes, is only read.
    p.aCualquierOtra([](QWidget* w) { Paseo::cerrar(w); });
    for (const bool hembra : {false, true}) {
        SCOPED_TRACE(hembra ? "madre" : "padre");
        const QString nombre = hembra ? QStringLiteral("Madre Ref") : QStringLiteral("Padre Ref");
        p.alAparecer(QStringLiteral("animal by reference"), [nombre](QWidget* w) {
            auto* ref = qobject_cast<frmAnimalRef*>(w);
            ASSERT_NE(ref, nullptr) << w->metaObject()->className();
            EXPECT_EQ(ref->size(), QSize(306, 210));  // 4590 x 3150 twips
            escribirEn(ref->txtIDAnimal(), nombre);
            Paseo::clic(ref->findChild<QPushButton*>(QStringLiteral("cmdRaza")));
            ASSERT_FALSE(ref->txtRaza()->text().isEmpty());
            Paseo::clicBoton(QStringLiteral("Aceptar"), ref);
        });
        p.alAparecer(QStringLiteral("breed window of the parent"), razaEntera);
        Paseo::clic(hembra ? cmdMadre : cmdPadre);
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        EXPECT_EQ(animalesLlamados(hembra ? "Madre Ref" : "Padre Ref"), 1);
        EXPECT_EQ(Paseo::foco(), hembra ? static_cast<QWidget*>(f->cmdRaza()) : cmdMadre)
            << (Paseo::foco() ? Paseo::foco()->objectName().toStdString() : std::string("nadie"));
    }
    p.aCualquierOtra({});
}

// An exit saved from the record: the record is saved, an exits window of
// its own takes the exit over, and its saved row brings the record back,
// saved once more. The ribbon's exits window, open with a row half typed,
// is left as it was.
TEST(PaseoAnimal, LaSalidaPasaPorLaVentanaDeSalidasYVuelveALaFicha)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Salidas.fin"));
    sembrar();
    db::Connection& c = fincaprueba::conexion();
    razaLacaune(10);

    p.pulsar(804);
    ASSERT_TRUE(p.esperarRespuestas());
    frmEntradas* compartida = nullptr;
    ASSERT_TRUE(Paseo::esperar([&] {
        compartida = WindowManager::instancia().ventana<frmEntradas>(QString::fromLatin1(frmEntradas::kNombre));
        return compartida && compartida->isVisible();
    }));
    ASSERT_TRUE(Paseo::esperar([&] { return compartida->isActiveWindow() || compartida->window()->isActiveWindow(); }));
    Paseo::clicCelda(&compartida->grdRegistro(), 0, 4);
    Paseo::escribir(QStringLiteral("33"));
    Paseo::tecla(Qt::Key_Return);
    Paseo::asentar();
    ASSERT_TRUE(compartida->grdRegistro().DataChanged());

    basFunciones::CargarFichaAnimal(QStringLiteral("10"));
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);

    qint64 motivo = 0;
    ASSERT_NO_FATAL_FAILURE(vender(p, f, 10, &motivo));
    ASSERT_TRUE(WindowManager::instancia().estaCargada(QString::fromLatin1(frmEntradas::kNombre)));
    EXPECT_TRUE(compartida->grdRegistro().DataChanged()) << "the ribbon's window lost its half-typed row";
    EXPECT_NE(compartida->grdRegistro().cellText(0, 1), QStringLiteral("Trueno"));

    // Another reason on the same exit day: the animal and its exit row take
    // it at once, and the record says "Modificación realizada".
    const QString diaSalida = c.scalar(QStringLiteral("SELECT substr(FechaDeSalida, 1, 10) FROM Animales WHERE IDAnimal = 10")).toString();
    WindowManager::instancia().mostrar(QString::fromLatin1(frmAnimal::kNombre));
    ASSERT_TRUE(f->cboMotivoSalida()->isEnabled());
    f->cboMotivoSalida()->setFocus();
    ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == f->cboMotivoSalida(); }));
    Paseo::tecla(Qt::Key_Down);
    const qint64 otro = f->cboMotivoSalida()->currentData().toLongLong();
    ASSERT_GT(otro, 0);
    ASSERT_NE(otro, motivo);
    QString titulo;
    p.alAparecer(QStringLiteral("Modificación realizada"), [&titulo](QWidget* w) {
        titulo = w->windowTitle();
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(titulo, QStringLiteral("Veskarol"));
    EXPECT_TRUE(p.mensajes().contains(QStringLiteral("Modificación realizada"))) << p.mensajes().join(u'|').toStdString();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT CAST(MotivoSalida AS INTEGER) || '/' || Presente || '/' || substr(FechaDeSalida, 1, 10) "
                                      "FROM Animales WHERE IDAnimal = 10")).toString(),
              QStringLiteral("%1/0/%2").arg(otro).arg(diaSalida));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM SalidaAnimales WHERE IDAnimal = 10 AND IDMotivoSalida = ?"), {otro})
                  .toInt(),
              1);
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
    // The ribbon's window still holds its row; closing it asks nothing and
    // the row goes with it.
    WindowManager::instancia().mostrar(QString::fromLatin1(frmEntradas::kNombre));
    ASSERT_TRUE(compartida->grdRegistro().DataChanged());
    const int antes = p.mensajes().size();
    Paseo::clicBoton(QStringLiteral("Cerrar"), compartida);
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmEntradas::kNombre)); }));
    EXPECT_EQ(p.mensajes().size(), antes) << p.mensajes().join(u'|').toStdString();
}

// An exit reason chosen and its date then cleared by hand: no reason is
// stored without its exit, the exits window stays closed, and the rest of
// the record is saved.
TEST(PaseoAnimal, UnMotivoDeSalidaSinFechaNoSeGuarda)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("SalidaSinFecha.fin"));
    sembrar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (911, 'Lacaune')"));
    c.execute(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (10, 911, 1, 1)"));
    basFunciones::CargarFichaAnimal(QStringLiteral("10"));
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);

    reemplazarEn(f->txtNombre(), QStringLiteral("Rayo"));
    f->cboMotivoSalida()->setFocus();
    ASSERT_TRUE(Paseo::esperar([&] { return Paseo::foco() == f->cboMotivoSalida(); }));
    for (int i = 0; i < 3 && f->cboMotivoSalida()->currentData().toLongLong() <= 0; ++i)
        Paseo::tecla(Qt::Key_Down);
    ASSERT_GT(f->cboMotivoSalida()->currentData().toLongLong(), 0);
    ASSERT_TRUE(Paseo::esperar([&] { return !f->txtFechaSalida()->text().isEmpty(); }));
    Paseo::clic(f->txtFechaSalida());
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::tecla(Qt::Key_Backspace);
    ASSERT_TRUE(f->txtFechaSalida()->text().trimmed().isEmpty()) << f->txtFechaSalida()->text().toStdString();

    p.responder(QStringLiteral("Creación o modificación realizada."));
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nombre || '/' || Presente || '/' || ifnull(FechaDeSalida, '-') || '/' "
                                      "|| ifnull(CAST(MotivoSalida AS INTEGER), 0) FROM Animales WHERE IDAnimal = 10"))
                  .toString(),
              QStringLiteral("Rayo/-1/-/0"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM SalidaAnimales WHERE IDAnimal = 10")).toInt(), 0);
    EXPECT_FALSE(WindowManager::instancia().estaCargada(QString::fromLatin1(frmEntradas::kNombreFicha)));
    EXPECT_LE(f->cboMotivoSalida()->currentData().toLongLong(), 0);
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
}

// The status bar follows what another window changed; the paddock
// workspace's list shows its last listing until the farmer lists the
// paddock again: a ewe entered in her record is listed, and counted, once
// the root is clicked; sold, she leaves its list at the next click.
TEST(PaseoAnimal, ElEspacioDeLaGranjaYLaBarraSiguenALaOvejaEntradaYVendida)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("Seguir.fin"));
    auto* espacio = WindowManager::instancia().ventana<frmPotreros>(QStringLiteral("frmPotreros"));
    ASSERT_NE(espacio, nullptr);
    auto* total = p.principal().findChild<QLabel*>(QStringLiteral("TotalAnimales"));
    ASSERT_NE(total, nullptr);
    const auto barra = [espacio] { return espacio->Label3()->text() + espacio->Label1()->text(); };
    // Back to the workspace from the ribbon's "Potreros".
    const auto volver = [&p] {
        p.pulsar(701);
        ASSERT_TRUE(p.esperarRespuestas());
    };
    // The root paddock clicked in the tree: its animals listed again.
    const auto listar = [espacio] {
        QTreeWidget* arbol = espacio->tvwGalpones();
        QTreeWidgetItem* raiz = arbol->topLevelItem(0);
        ASSERT_NE(raiz, nullptr);
        QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(raiz).center());
        Paseo::asentar();
    };
    EXPECT_EQ(barra(), QStringLiteral("Total animales en Todos los potreros: 0"));
    volver();
    ASSERT_TRUE(Paseo::esperar([&] { return total->text() == QStringLiteral("0 Animales en la finca "); }))
        << total->text().toStdString();

    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    escribirEn(f->txtNombre(), QStringLiteral("Nube"));
    Paseo::clic(f->optSex(2));
    ASSERT_NO_FATAL_FAILURE(grabarConRaza(p, f));
    const qint64 id = f->cboIdentifica()->currentData().toLongLong();
    ASSERT_GT(id, 0);

    volver();
    ASSERT_TRUE(Paseo::esperar([&] { return total->text() == QStringLiteral("1 Animales en la finca "); }))
        << total->text().toStdString();
    EXPECT_EQ(barra(), QStringLiteral("Total animales en Todos los potreros: 0"));
    EXPECT_EQ(espacio->lvwAnimales()->count(), 0);
    listar();
    ASSERT_TRUE(Paseo::esperar([&] { return barra() == QStringLiteral("Total animales en Todos los potreros: 1"); }))
        << barra().toStdString();
    ASSERT_EQ(espacio->lvwAnimales()->count(), 1);
    EXPECT_EQ(espacio->lvwAnimales()->item(0)->text(), QStringLiteral("Nube"));
    EXPECT_EQ(total->text(), QStringLiteral("1 Animales en la finca "));
    Paseo::captura(QStringLiteral("espacio-sigue-la-granja"), &p.principal());

    WindowManager::instancia().mostrar(QString::fromLatin1(frmAnimal::kNombre));
    qint64 motivo = 0;
    ASSERT_NO_FATAL_FAILURE(vender(p, f, id, &motivo));
    volver();
    EXPECT_EQ(espacio->lvwAnimales()->count(), 1);
    listar();
    ASSERT_TRUE(Paseo::esperar([&] { return barra() == QStringLiteral("Total animales en Todos los potreros: 0"); }))
        << barra().toStdString();
    EXPECT_EQ(espacio->lvwAnimales()->count(), 0);

    // Closed, the farm leaves no count behind.
    p.responder(QStringLiteral("Está seguro de que desea cerrar la finca actual ?"));
    p.pulsar(401);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return !FarmHandles::isFarmOpen(); }));
    EXPECT_EQ(total->text(), QString());
}

// A dam without a recorded breed chosen from the keys leaves her breed box
// open; its click opens the breed window for her, and the breed accepted
// there is written for her by the record's save. A sire's recorded breed
// closes his box.
TEST(PaseoAnimal, LaRazaDeLaMadreSeEligeEnSuCajaYSeGrabaConLaFicha)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("RazaMadre.fin"));
    sembrar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Razas (IDRaza, Nombre) VALUES (911, 'Lacaune')"));
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, IDPadre, Nacimiento, "
                             "FechaIngresoGranja) VALUES (50, 'Cordera', -1, -1, 0, 0, 10, '2023-03-01', '2023-03-01')"));
    c.execute(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1) VALUES (10, 911, 1, 1), (50, 911, 1, 1)"));

    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    f->cboIdentifica()->setFocus();
    Paseo::escribir(QStringLiteral("Cor"));
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(Paseo::esperar([&] { return f->cboIdentifica()->currentData().toLongLong() == 50; }));
    Paseo::asentar();
    // As loaded, both breed boxes are closed.
    EXPECT_FALSE(f->txtRazaPadre()->text().isEmpty());
    EXPECT_FALSE(f->txtRazaPadre()->isEnabled());
    EXPECT_FALSE(f->txtRazaMadre()->isEnabled());

    // The dam chosen with the keys: no breed of her own, her box opens.
    f->cboMadre()->setFocus();
    Paseo::escribir(QStringLiteral("Bla"));
    Paseo::asentar();
    ASSERT_EQ(f->cboMadre()->currentData().toLongLong(), 30);
    EXPECT_TRUE(f->txtRazaMadre()->text().isEmpty());
    ASSERT_TRUE(f->txtRazaMadre()->isEnabled());

    p.alAparecer(QStringLiteral("breed window of the dam"), [](QWidget* w) {
        auto* razas = qobject_cast<frmRazas*>(w);
        ASSERT_NE(razas, nullptr);
        EXPECT_EQ(razas->txtNombre()->text(), QStringLiteral("Blanca"));
        EXPECT_EQ(razas->txtNumero()->text(), QStringLiteral("30"));
        EXPECT_FALSE(razas->txtNombre()->isEnabled());
        EXPECT_FALSE(razas->txtNumero()->isEnabled());
        EXPECT_EQ(razas->Animal(), 30.0);
        razas->activateWindow();
        razas->cboRaza(1)->setFocus();
        Paseo::esperar([razas] { return Paseo::foco() == razas->cboRaza(1); }, 2000);
        Paseo::escribir(QStringLiteral("Lac"));
        EXPECT_EQ(razas->cboRaza(1)->currentText(), QStringLiteral("Lacaune"));
        escribirEn(razas->txtNum(1), QStringLiteral("1"));
        razas->txtDen(1)->selectAll();
        escribirEn(razas->txtDen(1), QStringLiteral("1"));
        Paseo::clicBoton(QStringLiteral("Aceptar"), razas);
    });
    Paseo::clic(f->txtRazaMadre());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_TRUE(f->txtRazaMadre()->text().isEmpty());  // shown again as it was
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RazaAnimales WHERE IDAnimal = 30")).toInt(), 0);

    // Another dam keeps the animal's own breed: the save writes the dam's
    // breed accepted in her window.
    EXPECT_FALSE(f->txtRaza()->text().isEmpty());
    p.responder(QStringLiteral("Creación o modificación realizada."));
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT IDMadre FROM Animales WHERE IDAnimal = 50")).toLongLong(), 30);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT IDRaza1 || '/' || (Num1 / Den1) FROM RazaAnimales WHERE IDAnimal = 30")).toString(),
              QStringLiteral("911/1.0"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RazaAnimales WHERE IDAnimal = 50")).toInt(), 1);
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
}

}  // namespace

// A female and a male typed on a new farm's first day: their dates typed
// with slashes, dashes or digits alone are stored as typed; a date that does
// not exist and letters in the number boxes are refused, and nothing is
// saved until they are put right.
TEST(PaseoAnimal, UnaHembraYUnMachoConSusFechasTecleadasYLasLetrasRechazadas)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("PrimerDia.fin"));
    sembrar();
    db::Connection& c = fincaprueba::conexion();

    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    escribirEn(f->txtNombre(), QStringLiteral("Aurora"));
    Paseo::clic(f->optSex(2));
    escribirFecha(f, "dtpNacimiento", QStringLiteral("10/01/2023"));
    escribirFecha(f, "dtpIngresoGranja", QStringLiteral("15-01-2023"));

    // Letters in the calving number, then in the score: each refused by name.
    // The new animal's calving box is yellow until a save is asked for; the
    // refused save leaves it open, on the window's own colour.
    EXPECT_TRUE(f->txtNumeroParto()->styleSheet().contains(QStringLiteral("#FFFF00")));
    reemplazarEn(f->txtNumeroParto(), QStringLiteral("abc"));
    p.responder(QStringLiteral("El valor «abc» de Número Parto no es un número."));
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(Paseo::foco(), f->txtNumeroParto());
    EXPECT_FALSE(f->txtNumeroParto()->styleSheet().contains(QStringLiteral("#FFFF00")));
    EXPECT_FALSE(f->txtNumeroParto()->isReadOnly());
    // A calving number is a whole number of 0 or more, refused in the
    // reader's words; one the reader takes is stored as it reads it, with
    // the date picked ("+1" is calving 1, not a dated calving 0).
    const struct {
        const char* texto;
        const char* mensaje;
    } rechazos[] = {
        {"-1", "El valor «-1» de Número Parto no puede ser negativo."},
        {"0,5", "El valor «0,5» de Número Parto debe ser un número entero."},
    };
    const int partos = c.scalar(QStringLiteral("SELECT count(*) FROM Partos")).toInt();
    for (const auto& r : rechazos) {
        SCOPED_TRACE(r.texto);
        reemplazarEn(f->txtNumeroParto(), QString::fromLatin1(r.texto));
        p.responder(QString::fromUtf8(r.mensaje));
        Paseo::clic(f->cmdApply());
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(Paseo::foco(), f->txtNumeroParto());
        EXPECT_EQ(animalesLlamados("Aurora"), 0);
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Partos")).toInt(), partos);
    reemplazarEn(f->txtNumeroParto(), QStringLiteral("+1"));
    escribirFecha(f, "dtFechaParto", QStringLiteral("20/02/2024"));
    auto* puntaje = f->findChild<QLineEdit*>(QStringLiteral("txtPuntaje"));
    ASSERT_NE(puntaje, nullptr);
    escribirEn(puntaje, QStringLiteral("xyz"));
    p.responder(QStringLiteral("El valor «xyz» de Puntaje no es un número."));
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(animalesLlamados("Aurora"), 0);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Animales")).toInt(), 2);
    reemplazarEn(puntaje, QStringLiteral("8,5"));

    ASSERT_NO_FATAL_FAILURE(grabarConRaza(p, f));
    EXPECT_EQ(fechaGuardada("Nacimiento", "Aurora"), QStringLiteral("2023-01-10"));
    EXPECT_EQ(fechaGuardada("FechaIngresoGranja", "Aurora"), QStringLiteral("2023-01-15"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Puntaje FROM Animales WHERE Nombre = 'Aurora'")).toString(), QStringLiteral("8,5"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(p.IDParto || ' ' || date(p.Fecha)) FROM Partos p "
                                      "JOIN Animales a ON a.IDAnimal = p.IDAnimal WHERE a.Nombre = 'Aurora'"))
                  .toString(),
              QStringLiteral("1 2024-02-20"));
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));

    // The male: the 31st of February is refused and the date held stays;
    // then his birth typed short, his farm entry in digits alone.
    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    f = esperarFicha();
    ASSERT_NE(f, nullptr);
    escribirEn(f->txtNombre(), QStringLiteral("Pampero"));
    Paseo::clic(f->optSex(1));
    auto* nacimiento = f->findChild<SelectorFecha*>(QStringLiteral("dtpNacimiento"));
    ASSERT_NE(nacimiento, nullptr);
    const QDate antes = nacimiento->Value().toDate();
    p.responder(QStringLiteral("La fecha «31/02/2023» de Nacimiento no existe: febrero de 2023 tiene 28 días."));
    escribirFecha(f, "dtpNacimiento", QStringLiteral("31/02/2023"));
    Paseo::clic(f->txtNombre());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(nacimiento->Value().toDate(), antes);
    EXPECT_EQ(nacimiento->editor()->text(), antes.toString(QStringLiteral("dd/MM/yyyy")));
    escribirFecha(f, "dtpNacimiento", QStringLiteral("5/3/22"));
    escribirFecha(f, "dtpIngresoGranja", QStringLiteral("01012023"));
    EXPECT_EQ(nacimiento->Value().toDate(), QDate(2022, 3, 5));

    ASSERT_NO_FATAL_FAILURE(grabarConRaza(p, f));
    EXPECT_EQ(fechaGuardada("Nacimiento", "Pampero"), QStringLiteral("2022-03-05"));
    EXPECT_EQ(fechaGuardada("FechaIngresoGranja", "Pampero"), QStringLiteral("2023-01-01"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Sexo FROM Animales WHERE Nombre = 'Pampero'")).toInt(), 0);
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(Paseo::esperar([] { return !WindowManager::instancia().estaCargada(QString::fromLatin1(frmAnimal::kNombre)); }));
}

// Leaving the number box with no number in it says so and empties it; a
// negative number stays there but does not open the choice of sex.
TEST(PaseoAnimal, LaCajaDelNumeroSinNumeroSeVaciaAlSalir)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("NumeroVacio.fin"));

    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->txtNumero()->isEnabled());

    struct Caso {
        const char* tecleado;
        bool rechazado;
        const char* queda;
        bool sexo;
    };
    const Caso casos[] = {
        {"0", true, "", false},
        {"abc", true, "", false},
        {"   ", true, "", false},
        {"-5", false, "-5", false},
        {"12", false, "12", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        reemplazarEn(f->txtNumero(), QString::fromLatin1(c.tecleado));
        if (c.rechazado)
            p.responder(QStringLiteral("Debe asignar un número para continuar."));
        Paseo::clic(f->txtColor());
        ASSERT_TRUE(p.esperarRespuestas());
        EXPECT_EQ(f->txtNumero()->text(), QString::fromLatin1(c.queda));
        EXPECT_EQ(f->optSex(1)->isEnabled(), c.sexo);
    }
}

// Leaving the birth date shows the age the saved record shows (born
// 10/01/2024, seen on 02/01/2027: 2 years and 11 months, not 3 and 0);
// leaving the entry reason on birth puts the birth date in the farm entry.
TEST(PaseoAnimal, LaEdadYElIngresoPorNacimientoSiguenALaFechaDeNacimiento)
{
    Reloj::Fijar(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    Paseo p;
    abrirFinca(p, QStringLiteral("EdadAlTeclear.fin"));

    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    auto* anios = f->findChild<QLineEdit*>(QStringLiteral("txtEdadAnios"));
    auto* meses = f->findChild<QLineEdit*>(QStringLiteral("txtEdadMeses"));
    auto* ingreso = f->findChild<SelectorFecha*>(QStringLiteral("dtpIngresoGranja"));
    auto* motivo = f->findChild<QComboBox*>(QStringLiteral("cboMotivoIngreso"));
    ASSERT_TRUE(anios && meses && ingreso && motivo);

    const QDate nacida(2024, 1, 10);
    const QDate entrada = nacida.addMonths(3);
    escribirFecha(f, "dtpNacimiento", nacida.toString(QStringLiteral("dd/MM/yyyy")));
    Paseo::clic(f->txtColor());
    ASSERT_TRUE(Paseo::esperar([&] { return anios->text() == QLatin1String("2"); }, 5000)) << anios->text().toStdString();
    EXPECT_EQ(meses->text(), QStringLiteral("11"));

    // Another reason leaves the farm entry alone; birth copies the birth date.
    escribirFecha(f, "dtpIngresoGranja", entrada.toString(QStringLiteral("dd/MM/yyyy")));
    const int nacimiento = motivo->findData(1);
    ASSERT_GE(nacimiento, 0);
    const int otro = nacimiento == 0 ? 1 : 0;
    for (int indice : {otro, nacimiento}) {
        ASSERT_NO_FATAL_FAILURE(elegirConTeclas(f, motivo, indice));
        Paseo::asentar();
        EXPECT_EQ(ingreso->Value().toDate(),
                  indice == nacimiento ? nacida : entrada) << indice;
    }
    Reloj::Liberar();
}

namespace {

QString edadMostrada(frmAnimal* f)
{
    return f->findChild<QLineEdit*>(QStringLiteral("txtEdadAnios"))->text() + u'/'
           + f->findChild<QLineEdit*>(QStringLiteral("txtEdadMeses"))->text();
}

// The sex chosen first and the birth date typed after: the category and the
// age the window shows before saving are those the saved record shows (a
// female born 10/01/2024, seen on 02/01/2027: 2 years and 11 months).
TEST(PaseoAnimal, LaCategoriaAntesDeGrabarEsLaDelAnimalGrabado)
{
    Reloj::Fijar(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    Paseo p;
    abrirFinca(p, QStringLiteral("CategoriaAlTeclear.fin"));
    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    escribirEn(f->txtNombre(), QStringLiteral("Luna"));
    Paseo::clic(f->optSex(2));
    const QString alAbrir = f->txtCategoria()->text();
    escribirFecha(f, "dtpNacimiento", QStringLiteral("10/01/2024"));
    Paseo::clic(f->txtColor());
    Paseo::asentar();
    const QString antes = f->txtCategoria()->text();
    EXPECT_FALSE(antes.isEmpty());
    EXPECT_NE(antes, alAbrir);
    EXPECT_EQ(edadMostrada(f), QStringLiteral("2/11"));

    ASSERT_NO_FATAL_FAILURE(grabarConRaza(p, f));
    ASSERT_EQ(animalesLlamados("Luna"), 1);
    ASSERT_TRUE(Paseo::esperar([f] { return f->cboIdentifica()->currentIndex() > 0; }));
    EXPECT_EQ(f->txtCategoria()->text(), antes);
    EXPECT_EQ(edadMostrada(f), QStringLiteral("2/11"));
    Reloj::Liberar();
}

// An adult male of the farm: ticking "Reprod." shows "Reproductor" at once,
// the category the saved record shows; unticking it brings "Macho Ceba"
// back.
TEST(PaseoAnimal, UnMachoMarcadoReproductorMuestraSuCategoriaAntesDeGrabar)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("ReproductorAlMarcar.fin"));
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja) "
                             "VALUES (20, 'Lucero', 0, -1, 0, 0, '2020-01-01', '2020-01-01')"));
    razaLacaune(20);

    basFunciones::CargarFichaAnimal(QStringLiteral("20"));
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->cboIdentifica()->currentData().toLongLong(), 20);
    ASSERT_EQ(f->txtCategoria()->text(), QStringLiteral("Macho Ceba"));
    auto* reprod = f->findChild<QCheckBox*>(QStringLiteral("chkReprod"));
    ASSERT_NE(reprod, nullptr);

    Paseo::clic(reprod);
    ASSERT_TRUE(reprod->isChecked());
    EXPECT_EQ(f->txtCategoria()->text(), QStringLiteral("Reproductor"));
    Paseo::clic(reprod);
    EXPECT_EQ(f->txtCategoria()->text(), QStringLiteral("Macho Ceba"));
    Paseo::clic(reprod);
    EXPECT_EQ(f->txtCategoria()->text(), QStringLiteral("Reproductor"));

    p.responder(QStringLiteral("Creación o modificación realizada."));
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_NE(c.scalar(QStringLiteral("SELECT Rep FROM Animales WHERE IDAnimal = 20")).toInt(), 0);
    EXPECT_EQ(f->txtCategoria()->text(), QStringLiteral("Reproductor"));
}

// A number typed for a new animal gives way to the proposed one (the highest
// + 1000) when the name box is left, and the box locks: the animal is saved
// under the proposed number.
TEST(PaseoAnimal, ElNumeroTecleadoDeUnAnimalNuevoCedeAlPropuesto)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("NumeroPropuesto.fin"));
    fincaprueba::conexion().execute(
        QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, Sexo, Presente, EsPajilla, Rep, Nacimiento, FechaIngresoGranja) "
                       "VALUES (2001, 'Rucia', -1, -1, 0, 0, '2020-01-01', '2020-01-01')"));
    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);

    escribirEn(f->txtNumero(), QStringLiteral("3"));
    escribirEn(f->txtNombre(), QStringLiteral("Canela"));
    EXPECT_EQ(f->txtNumero()->text(), QStringLiteral("3"));
    Paseo::clic(f->optSex(2));
    EXPECT_EQ(f->txtNumero()->text(), QStringLiteral("3001"));
    EXPECT_FALSE(f->txtNumero()->isEnabled());

    ASSERT_NO_FATAL_FAILURE(grabarConRaza(p, f));
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT IDAnimal FROM Animales WHERE Nombre = 'Canela'")).toInt(), 3001);
}

}  // namespace

namespace {

// On a farm made with "Crear Granja", a ewe bought: saving her opens "Valor
// animal", whose boxes take the amounts as the farmer types them ("180,50",
// "1.250,75") and as a money box shows them ("$1,500.00").
TEST(PaseoAnimal, ElValorDeUnaCompraSeTecleaConComaDecimal)
{
    Paseo p;
    p.crearFinca(fincaprueba::nuevaRuta(QStringLiteral("Compra.fin")));
    ASSERT_TRUE(p.esperarRespuestas());
    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    escribirEn(f->txtNombre(), QStringLiteral("Perla"));
    Paseo::clic(f->optSex(2));
    escribirFecha(f, "dtpNacimiento", QStringLiteral("10/01/2024"));
    auto* motivo = f->findChild<QComboBox*>(QStringLiteral("cboMotivoIngreso"));
    ASSERT_NE(motivo, nullptr);
    const int compra = motivo->findData(2);
    ASSERT_GE(compra, 0);
    ASSERT_NO_FATAL_FAILURE(elegirConTeclas(f, motivo, compra));

    elegirRaza(p);
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    p.alAparecer(QStringLiteral("Valor animal"), [](QWidget* w) {
        ASSERT_EQ(w->windowTitle(), QStringLiteral("Valor animal"));
        for (const auto& [caja, texto] : {std::pair{"txtValorCompra", "180,50"}, {"txtValorActual", "1.250,75"},
                                          {"txtValorVenta", "$1,500.00"}}) {
            auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(caja));
            ASSERT_NE(e, nullptr) << caja;
            Paseo::clic(e);
            Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
            Paseo::escribir(QString::fromUtf8(texto));
        }
        Paseo::clicBoton(QStringLiteral("Aceptar"), w);
    });
    p.responder(QStringLiteral("Creación o modificación realizada."));
    Paseo::clic(f->cmdApply());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_FALSE(p.mensajes().join(u'|').contains(QStringLiteral("cantidad válida"))) << p.mensajes().join(u'|').toStdString();
    EXPECT_EQ(fincaprueba::conexion()
                  .scalar(QStringLiteral("SELECT ValorIngreso || '/' || ValorActual || '/' || ValorSalida FROM Animales "
                                         "WHERE Nombre = 'Perla'"))
                  .toString(),
              QStringLiteral("180.5/1250.75/1500.0"));
}

}  // namespace

namespace {

// The next box must be a plain one (no icon) saying `texto`; "Aceptar" closes it.
void responderSinIcono(Paseo& p, const QString& texto)
{
    p.alAparecer(QStringLiteral("plain box \"%1\"").arg(texto), [texto](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        if (!caja) {
            ADD_FAILURE() << "expected the box " << texto.toStdString();
            Paseo::cerrar(w);
            return;
        }
        EXPECT_EQ(caja->text(), texto);
        EXPECT_EQ(caja->icon(), QMessageBox::NoIcon) << texto.toStdString();
        EXPECT_EQ(caja->buttons().size(), 1);
        Paseo::clicBoton(QStringLiteral("Aceptar"), caja);
    });
}

}  // namespace

// A new breed without its name or its short name is refused in plain boxes,
// the cursor back in the box to fill, and nothing is written.
TEST(PaseoAnimal, UnaRazaNuevaIncompletaSeRechazaEnCajasSinIcono)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("RazaNueva.fin"));
    sembrar();
    p.pulsar(kAnimal);
    ASSERT_TRUE(p.esperarRespuestas());
    frmAnimal* f = esperarFicha();
    ASSERT_NE(f, nullptr);
    escribirEn(f->txtNombre(), QStringLiteral("Nube"));

    QStringList enfocados;
    p.alAparecer(QStringLiteral("breed window"), [&p, &enfocados](QWidget* w) {
        auto* razas = qobject_cast<frmRazas*>(w);
        ASSERT_NE(razas, nullptr);
        razas->activateWindow();
        Paseo::clic(razas->chkNuevaRaza());
        ASSERT_TRUE(Paseo::esperar([razas] { return razas->txtRaza()->isVisible(); }, 2000));
        auto enfocado = [] { return Paseo::foco() ? Paseo::foco()->objectName() : QStringLiteral("nadie"); };

        responderSinIcono(p, QStringLiteral("Debe capturar el nombre de la raza."));
        Paseo::clicBoton(QStringLiteral("Crear"), razas);
        EXPECT_TRUE(p.esperarRespuestas());
        Paseo::esperar([razas] { return Paseo::foco() == razas->txtRaza(); }, 2000);
        enfocados << enfocado();

        Paseo::escribir(QStringLiteral("Manchega"));
        responderSinIcono(p, QStringLiteral("Debe capturar el nombre corto de la raza."));
        Paseo::clicBoton(QStringLiteral("Crear"), razas);
        EXPECT_TRUE(p.esperarRespuestas());
        Paseo::esperar([razas] { return Paseo::foco() == razas->txtAbreviacion(); }, 2000);
        enfocados << enfocado();
        Paseo::clicBoton(QStringLiteral("Cancelar"), razas);
    });
    Paseo::clic(f->cmdRaza());
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(enfocados, QStringList({QStringLiteral("txtRaza"), QStringLiteral("txtAbreviacion")}));
    EXPECT_EQ(fincaprueba::conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM Razas WHERE Nombre = 'Manchega'")).toInt(), 0);
    // Back from the breed window, cancelled too, the keys are in the colour.
    EXPECT_TRUE(Paseo::esperar([f] { return Paseo::foco() == f->txtColor(); }));

    p.responder(QStringLiteral("Desea perder las modificaciones realizadas."), QStringLiteral("Sí"));
    Paseo::clic(f->cmdCancelar());
    ASSERT_TRUE(p.esperarRespuestas());
}
