// Walks: the population report by breed purity (824) from the ribbon to the
// page, through "Datos Raza Población" refusing 0 intervals, and the same
// report for a sire's offspring (825) through the sire dialog and its filter;
// a cancelled dialog opens nothing; a run gone on past the breeds it cannot
// read opens with every column empty.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "support/TrampaEscuchada.h"

#include "animals/FrmReproductor.h"
#include "animals/frmFiltroReproductor.h"
#include "core/ControlErrores.h"
#include "core/ParametrosInforme.h"
#include "core/db/Connection.h"
#include "core/ui/WebBrowser.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmInforme.h"
#include "reports/basInformes.h"
#include "reports/frmGenetica.h"
#include "shell/frmPrincipal.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

using paseo::Paseo;
constexpr int kGeneticaPoblacion = 824;
constexpr int kReproductorPoblacion = 825;

// Counts visible report windows only. The cast gives null for other window classes and the && then
// stops, so each window adds 1 or 0.
int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

using paseo::ultimoInforme;

// A pure Manchega ewe that calved, a half-bred ewe of two years and a
// Lacaune ram.
void abrirFinca(Paseo& p)
{
    // These fatal assertions return from this helper alone. The calling test continues, with the
    // failure already recorded.
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("InformesGenetica.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    const QDate hoy = QDate::currentDate();
    // Inserts a breed and returns its id. The rowid is read on the same connection straight after
    // the insert, since another insert in between would replace it.
    auto raza = [&](const char* nombre) {
        c.execute(QStringLiteral("INSERT INTO Razas (Nombre) VALUES (?)"), {QString::fromUtf8(nombre)});
        return c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    };
    const qint32 m = raza("Manchega"), l = raza("Lacaune");
    // Inserts an animal together with its breed composition, given as up to two triples of breed
    // id, numerator and denominator. {m, 1, 2} means half of breed m.
    auto animal = [&](const char* nombre, int sexo, int anios, std::initializer_list<std::tuple<qint32, int, int>> comp) {
        const QDate nacimiento = hoy.addYears(-anios);
        c.execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Nacimiento, FechaIngresoGranja, Presente, Vivo, Rep) "
                                 "VALUES (?, ?, ?, ?, -1, -1, -1)"),
                  {QString::fromUtf8(nombre), sexo, nacimiento, nacimiento});
        const qint32 id = c.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
        // The statement takes exactly seven values: the animal's id and two triples. Pura has one
        // triple, so 1 + 3 = 4 values are padded with zeros to 7; Cruza has two and needs no
        // padding. A third triple would make ten values and no longer fit.
        QVariantList v{id};
        for (const auto& [r, n, d] : comp)
            v << r << n << d;
        while (v.size() < 7)
            v << 0 << 0 << 0;
        c.execute(QStringLiteral("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  v);
        return id;
    };
    // Pura is 1/1 Manchega, so she belongs in the 100% column.
    const qint32 pura = animal("Pura", -1, 4, {{m, 1, 1}});
    // The calving needs Pura's id, which is why only her insert keeps the returned value. The
    // tests look for her in row 13 and for Cruza, who has not calved, in row 10.
    c.execute(QStringLiteral("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria) VALUES (?, 1, ?, 0)"),
              {pura, hoy.addYears(-2)});
    animal("Cruza", -1, 2, {{m, 1, 2}, {l, 1, 2}});
    // Carnero has no Manchega in his composition, so he adds nothing to the Manchega columns the
    // tests compare.
    animal("Carnero", 0, 3, {{l, 1, 1}});
}

// Returns the text of each cell of one table row, TH or TD as asked. The row's label cell is
// included, so callers drop it with mid(1) when they want values only. A cell with markup inside
// it does not match the pattern and is passed over.
QStringList celdas(const QString& pagina, const QString& id, const QString& etiqueta)
{
    // The closing quote is part of the search, so asking for Fila1 does not stop at Fila16. An id
    // that is not in the page leads to an empty list.
    const int desde = pagina.indexOf(QStringLiteral("id='%1'").arg(id));
    const int hasta = pagina.indexOf(QStringLiteral("</TR>"), desde);
    QStringList r;
    const QRegularExpression td(QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(etiqueta));
    auto it = td.globalMatch(pagina.mid(desde, hasta - desde));
    while (it.hasNext())
        r << it.next().captured(1);
    return r;
}

// Reads the report file from disk again at each call. Call it after the new window has appeared,
// or the text may belong to the run before. A file that cannot be opened gives an empty string,
// which fails the checks for content that follow.
QString pagina()
{
    QFile f(basInformes::RutaReporte());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The breed list from the keyboard: from the intervals box back to the
// main breed, then its first letter.
void elegirRaza(QLineEdit* intervalos, int atras)
{
    // The click gives the keyboard a known starting place, from which atras counts the Shift+Tab
    // steps back to the breed list. It is 2 in the population dialog and 1 in the sire dialog, so
    // a change in either tab order must be matched here.
    Paseo::clic(intervalos);
    for (int i = 0; i < atras; ++i)
        Paseo::tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    // Manchega is the fixture's breed under M. The focus stays on the breed list afterwards, so
    // callers click the intervals box again before typing a number.
    Paseo::escribir(QStringLiteral("M"));
}

TEST(PaseoGenetica, PoblacionPorPurezaDesdeLaCinta)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    // The table is created only if the farm does not have it yet, so the next insert works in both
    // cases.
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Filtro (Subsistema TEXT, Item TEXT, Tipo INTEGER, Valor TEXT)"));
    // A filter left over from an earlier report. It would keep males only, and the accepted run
    // below is expected to clear it.
    c.execute(QStringLiteral("INSERT INTO Filtro VALUES ('Poblacion', 'Sexo', 1, 'Machos')"));
    // No interval: the dialog takes the 0 and the run puts it to the
    // handler; left there, the report opens over the header and no table.
    p.alAparecer(QStringLiteral("Datos Raza Población"), [](QWidget* w) {
        auto* d = qobject_cast<frmGenetica*>(w);
        ASSERT_NE(d, nullptr);
        elegirRaza(d->txtNumCol, 2);
        EXPECT_EQ(d->cboRazaPrincipal->currentText(), QStringLiteral("Manchega"));
        Paseo::clic(d->txtNumCol);
        // Selecting everything first makes the typed digit replace the box's content instead of
        // joining it.
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("0"));
        Paseo::clic(d->cmdAceptar);
    });
    // Answers are queued before the command is sent, since the box comes up while the command is
    // still running.
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    // Collects the errors in the order they are heard. Reading it later with value(0) gives an
    // empty string if none came, so the check fails without reading past the end.
    QStringList oidos;
    // The observer receives the procedure before the module, and the text puts the module first,
    // as in "9 basInformes.GeneticaAnimales". It holds a local by reference, so it is taken off
    // once the command has finished.
    ControlErrores::setObservador([&](long numero, const QString& proc, const QString& modulo) {
        oidos << QStringLiteral("%1 %2.%3").arg(numero).arg(modulo, proc);
    });
    const int antes = informes();
    p.pulsar(kGeneticaPoblacion);
    ASSERT_TRUE(p.esperarRespuestas());
    ControlErrores::setObservador(nullptr);
    // The run's own trap hears it first (the dispatcher then ends quietly).
    EXPECT_EQ(oidos.value(0), QStringLiteral("9 basInformes.GeneticaAnimales"));
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    {
        // The run stopped before the title and the table, yet the file still ends with its closing
        // tags. The checks below confirm the same in the loaded document: neither the heading row
        // nor a first row exists.
        const QString html = pagina();
        EXPECT_TRUE(html.contains(QStringLiteral("Fecha de período :")));
        EXPECT_FALSE(html.contains(QStringLiteral("<H2>")) || html.contains(QStringLiteral("id='Fila")));
        EXPECT_TRUE(html.endsWith(QStringLiteral("</BODY>\r\n</HTML>\r\n")));
        frmInforme* dejado = ultimoInforme();
        ASSERT_NE(dejado, nullptr);
        ASSERT_NE(dejado->webInforme, nullptr);
        EXPECT_TRUE(dejado->webInforme->esperarCarga());
        EXPECT_FALSE(dejado->webInforme->Document()->getElementById(QStringLiteral("Desde")));
        EXPECT_FALSE(dejado->webInforme->Document()->getElementById(QStringLiteral("Fila1")));
    }

    p.alAparecer(QStringLiteral("Datos Raza Población"), [](QWidget* w) {
        auto* d = qobject_cast<frmGenetica*>(w);
        ASSERT_NE(d, nullptr);
        elegirRaza(d->txtNumCol, 2);
        EXPECT_EQ(d->cboRazaPrincipal->currentText(), QStringLiteral("Manchega"));
        Paseo::clic(d->txtNumCol);
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("2"));
        Paseo::captura(QStringLiteral("informe-datos-raza"), w);
        Paseo::clic(d->cmdAceptar);
    });
    p.pulsar(kGeneticaPoblacion);
    ASSERT_TRUE(p.esperarRespuestas());
    // The report from the first run is still open, so the second brings the count to antes + 2.
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 2; }));

    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Filtro")).toInt(), 0);  // no filter asked: emptied
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<H2>Genética de Animales - Raza Manchega</H2>")));
    // Two intervals split the scale at 100 / 2 = 50, which gives three value columns: above 0%,
    // from 50%, and 100%. The first heading is the label of the row.
    EXPECT_EQ(celdas(html, QStringLiteral("Desde"), QStringLiteral("TH")),
              (QStringList{QStringLiteral("% de Raza Manchega"), QStringLiteral(">0%"), QStringLiteral("> = 50%"),
                           QStringLiteral("100%")}));
    // A pure animal counts only under 100%, not under "> = 50%" as well: the columns do not
    // accumulate.
    EXPECT_EQ(celdas(html, QStringLiteral("Fila13"), QStringLiteral("TD")).mid(1),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));
    // Cruza is 1/2 Manchega, exactly 50%. The lower limit belongs to its column, so she counts in
    // the second and not in the first.
    EXPECT_EQ(celdas(html, QStringLiteral("Fila10"), QStringLiteral("TD")).mid(1),
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")}));

    frmInforme* ventana = ultimoInforme();
    ASSERT_NE(ventana, nullptr);
    ASSERT_NE(ventana->webInforme, nullptr);
    EXPECT_TRUE(ventana->webInforme->esperarCarga());
    const auto desde = ventana->webInforme->Document()->getElementById(QStringLiteral("Desde"));
    ASSERT_TRUE(desde);
    EXPECT_TRUE(desde->innerText().contains(QStringLiteral("% de Raza Manchega")));
    // A condition that never holds turns the wait into a plain pause, and its false result is
    // ignored on purpose.
    Paseo::esperar([&] { return false; }, 800);  // the page paints
    Paseo::captura(QStringLiteral("informe-genetica-poblacion"), WindowManager::marco(ventana));

    // Cancelled: no window, no report.
    // Esc leaves the dialog open; Cancelar closes it.
    p.alAparecer(QStringLiteral("Datos Raza Población"), [](QWidget* w) {
        Paseo::tecla(Qt::Key_Escape);
        Paseo::clic(w->findChild<QPushButton*>(QStringLiteral("cmdCancelar")));
    });
    p.pulsar(kGeneticaPoblacion);
    ASSERT_TRUE(p.esperarRespuestas());
    // There is no event to wait for when nothing should open, so pending work is let through
    // before the count is compared.
    Paseo::asentar();
    EXPECT_EQ(informes(), antes + 2);
}

// No filter asked and a Filtro that cannot be emptied (a view of that
// name): the handler hears it under the command's own name; left, no report.
TEST(PaseoGenetica, UnFiltroQueNoSeVaciaVaAlManejadorDelComando)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    // The table has to go first, because a view cannot take a name already in use. SQLite refuses
    // to delete from a view without a trigger for it, which is what makes the emptying fail.
    c.execute(QStringLiteral("DROP TABLE IF EXISTS Filtro"));
    c.execute(QStringLiteral("CREATE VIEW Filtro AS SELECT 'Poblacion' AS Subsistema"));
    p.alAparecer(QStringLiteral("Datos Raza Población"), [](QWidget* w) {
        auto* d = qobject_cast<frmGenetica*>(w);
        ASSERT_NE(d, nullptr);
        elegirRaza(d->txtNumCol, 2);
        Paseo::clic(d->txtNumCol);
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("2"));
        Paseo::clic(d->cmdAceptar);
    });
    // Set up after the farm is prepared, so it hears only what the command raises.
    TrampaEscuchada trampa({Dialogos::vbAbort});
    const int antes = informes();
    p.pulsar(kGeneticaPoblacion);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    // The whole list is compared, so a second error, or the same one under another name, fails the
    // test too.
    EXPECT_EQ(trampa.atrapados, QStringList{QStringLiteral("frmPrincipal.mnuReGeneticaPob_Click")});
    EXPECT_EQ(informes(), antes);
}

// The breed compositions cannot be read: the handler's box asks once, and
// "Omitir" passes over that read alone. The page opens with its table, no
// animal in any column.
TEST(PaseoGenetica, LasComposicionesOmitidasDejanLasColumnasVacias)
{
    Paseo p;
    abrirFinca(p);
    db::Connection& c = fincaprueba::conexion();
    // Renaming the table makes its read fail while keeping the rows. It comes after abrirFinca,
    // which still writes to the table under its usual name, and is undone once the report is open.
    c.execute(QStringLiteral("ALTER TABLE RazaAnimales RENAME TO Guardada"));
    QStringList informados;
    ControlErrores::setObservador([&](long numero, const QString& procedimiento, const QString&) {
        informados << QStringLiteral("%1 %2").arg(numero).arg(procedimiento);
    });
    p.alAparecer(QStringLiteral("Datos Raza Población"), [](QWidget* w) {
        auto* d = qobject_cast<frmGenetica*>(w);
        ASSERT_NE(d, nullptr);
        elegirRaza(d->txtNumCol, 2);
        Paseo::clic(d->txtNumCol);
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("2"));
        Paseo::clic(d->cmdAceptar);
    });
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Omitir"));
    const int antes = informes();
    p.pulsar(kGeneticaPoblacion);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    ControlErrores::setObservador(nullptr);
    c.execute(QStringLiteral("ALTER TABLE Guardada RENAME TO RazaAnimales"));

    EXPECT_EQ(informados, QStringList{QStringLiteral("3078 GeneticaAnimales")});
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<H2>Genética de Animales - Raza Manchega</H2>")));
    // With the compositions readable, rows 10 and 13 would each hold a 1, as in the first walk.
    // Here all three value columns must be 0.
    for (const char* fila : {"Fila10", "Fila13", "Fila16"})
        EXPECT_EQ(celdas(html, QString::fromLatin1(fila), QStringLiteral("TD")).mid(1), QStringList(3, QStringLiteral("0")))
            << fila;
}

TEST(PaseoGenetica, PoblacionPorPurezaDeLaCriaDeUnReproductor)
{
    Paseo p;
    abrirFinca(p);
    // Two dialogs follow each other in this command, the sire's and then the filter. Both answers
    // are queued before the command starts.
    p.alAparecer(QStringLiteral("Datos Reproductor Padre Población"), [](QWidget* w) {
        auto* d = qobject_cast<FrmReproductor*>(w);
        ASSERT_NE(d, nullptr);
        elegirRaza(d->txtNumCol, 1);
        EXPECT_EQ(d->cboRazaPrincipal->currentText(), QStringLiteral("Manchega"));
        Paseo::clic(d->txtNumCol);
        Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
        Paseo::escribir(QStringLiteral("2"));
        Paseo::clic(d->cmdAceptar);
    });
    p.alAparecer(QStringLiteral("Filtro Informes"), [](QWidget* w) {
        auto* f = qobject_cast<frmFiltroReproductor*>(w);
        ASSERT_NE(f, nullptr);
        // The filter is finished as it stands, with no criterion chosen.
        Paseo::clic(f->cmdTerminar);
    });
    const int antes = informes();
    p.pulsar(kReproductorPoblacion);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<H2>Genética de Animales - Raza Manchega</H2>")));
    // No sire is picked in the dialog, and Pura's record names no father. She is still expected
    // under 100%, as in the population report.
    EXPECT_EQ(celdas(html, QStringLiteral("Fila13"), QStringLiteral("TD")).mid(1),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));
}

}  // namespace
