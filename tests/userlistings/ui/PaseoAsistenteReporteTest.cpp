// Walk: the two report wizards from the ribbon: lines chosen in the grid
// with keys, a categorical field fixed to a count, the report saved under a
// name and shown; by category, an unnamed report shown and its working copy
// gone; the wizards' refusals.

#include "support/FincaPrueba.h"
#include "support/Paseo.h"
#include "userlistings/ui/PaseoPersonalizados.h"

#include "core/ControlErrores.h"
#include "core/db/Connection.h"
#include "core/db/Statement.h"
#include "core/ui/CajaFecha.h"
#include "core/ui/WindowManager.h"
#include "core/ui/basFuncionesVentanas.h"
#include "core/ui/frmInforme.h"
#include "reports/FormatoInforme.h"
#include "reports/basInformes.h"
#include "shell/frmPrincipal.h"
#include "userlistings/frmPersonalizadoAsistente.h"
#include "userlistings/frmPersonalizadoAsistenteCategoria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

namespace {

using paseo::Paseo;
using paseopersonalizado::columna;
using paseopersonalizado::elegir;
using paseopersonalizado::finca;

constexpr int kPorTiempo = 1347;
constexpr int kPorCategoria = 1348;

// Females A to D with last weights 40, none, 55, 61 kg, male M 70; the
// saved filters "Hembras" and "Todos".
void sembrar()
{
    const struct {
        const char* nombre;
        int sexo;
        double peso;
    } animales[] = {{"A", 1, 40}, {"B", 1, 0}, {"C", 1, 55}, {"D", 1, 61}, {"M", 0, 70}};
    for (const auto& a : animales) {
        finca().execute(QStringLiteral("INSERT INTO Animales (Nombre, Sexo, Presente, Nacimiento) VALUES (?, ?, -1, ?)"),
                        {QString::fromUtf8(a.nombre), a.sexo, QDate(2022, 3, 1)});
        if (a.peso > 0)
            finca().execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)"),
                            {finca().lastInsertRowId(), QDate::currentDate().addDays(-10), a.peso});
    }
    finca().execute(QStringLiteral("INSERT INTO FiltroPersonalizado (Nombre) VALUES ('Hembras')"));
    finca().execute(QStringLiteral("INSERT INTO FiltroPersonalizadoDetalle (IDFiltroPersonalizado, Subsistema, Item, Tipo, "
                                   "Valor) VALUES (?, 'Poblacion', 'Sexo', 1, 'Hembras')"),
                    {finca().lastInsertRowId()});
    finca().execute(QStringLiteral("INSERT INTO FiltroPersonalizado (Nombre) VALUES ('Todos')"));
}

template <class T>
T* ventana()
{
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (auto* a = qobject_cast<T*>(w); a && a->isVisible())
            return a;
    return nullptr;
}

frmInforme* informe() { return ventana<frmInforme>(); }

// A shown page window under that caption.
bool informeTitulado(const QString& titulo)
{
    for (QWidget* w : WindowManager::instancia().cargadas())
        if (qobject_cast<frmInforme*>(w) && w->isVisible() && w->windowTitle() == titulo)
            return true;
    return false;
}

QString pagina()
{
    QFile f(basInformes::RutaReporte());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void siguiente(personalizado::AsistenteReporteVentana* a)
{
    Paseo::clic(a->cmdNext);
    Paseo::asentar();
}

void reemplazar(QLineEdit* caja, const QString& texto)
{
    Paseo::clic(caja);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(texto);
}

void abrirFinca(Paseo& p, const QString& nombre)
{
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(nombre)));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    sembrar();
}

}  // namespace

TEST(PaseoAsistenteReporte, PorTiempoGuardadoYMostrado)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("ReporteTiempo.fin"));
    p.pulsar(kPorTiempo);
    ASSERT_TRUE(Paseo::esperar([] { return ventana<personalizado::frmPersonalizadoAsistente>() != nullptr; }));
    auto* a = ventana<personalizado::frmPersonalizadoAsistente>();
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Asistente de reportes personalizados"));
    EXPECT_EQ(a->cboPeriodicidad->currentText(), QStringLiteral("Meses"));

    // Nothing yet: "Terminar" says what is missing and saves nothing. It is
    // the default button: Enter in the list presses it.
    p.responder(QStringLiteral("Debe seleccionar al menos un filtro, para mostrar el reporte"));
    Paseo::clic(a->cmdTerminar);
    ASSERT_TRUE(p.esperarRespuestas());
    p.responder(QStringLiteral("Debe seleccionar al menos un filtro, para mostrar el reporte"));
    Paseo::foco();  // the wizard active again under the box that closed
    Paseo::clic(a->lstInformes->viewport());
    ASSERT_EQ(Paseo::foco(), a->lstInformes);
    Paseo::tecla(Qt::Key_Return);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM PersonalizadoDatos")), QStringList({"0"}));

    siguiente(a);
    // Thirteen periods are refused before the header is written.
    reemplazar(a->txtNumeroPeriodos, QStringLiteral("13"));
    p.responder(QStringLiteral("El número de períodos debe estar entre 1 y 12."));
    Paseo::clic(a->cmdNext);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(a->paso(), 1);
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM PersonalizadoDatos")), QStringList({"0"}));
    // A fraction is rounded, a half to the even number: "0,5" is no period,
    // "1,4" is one.
    reemplazar(a->txtNumeroPeriodos, QStringLiteral("0,5"));
    p.responder(QStringLiteral("El número de períodos debe estar entre 1 y 12."));
    Paseo::clic(a->cmdNext);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(a->paso(), 1);
    reemplazar(a->txtNumeroPeriodos, QStringLiteral("1,4"));
    siguiente(a);
    ASSERT_EQ(a->paso(), 2);
    EXPECT_EQ(columna(QStringLiteral("SELECT Temporal || '|' || IFNULL(Nombre, '') || '|' || Periodos FROM PersonalizadoDatos")),
              QStringList({"-1||1"}));

    // The lines' columns: 2000, 2000 and 1500 twips.
    EXPECT_EQ(a->grdDatos->columnWidth(0), basFunciones::twipsAPixeles(2000));
    EXPECT_EQ(a->grdDatos->columnWidth(1), basFunciones::twipsAPixeles(2000));
    // Their headings as the program's grids put them: left, not centred.
    EXPECT_EQ(a->grdDatos->horizontalHeader()->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Hembras × Peso × Promedio, then Hembras × Sexo, whose operation is a count.
    elegir(p, a->grdDatos, 0, 0, QStringLiteral("Hembras"));
    elegir(p, a->grdDatos, 0, 1, QStringLiteral("Peso"));
    {
        // The operations offered by name, like the filters and the fields.
        auto* operaciones = qobject_cast<QComboBox*>(a->grdDatos->cellWidget(0, 2));
        ASSERT_NE(operaciones, nullptr);
        QStringList textos;
        for (int i = 0; i < operaciones->count(); ++i)
            textos << operaciones->itemText(i);
        // No blank entry.
        EXPECT_EQ(textos, QStringList({"Cantidad", "Máximo", "Mediana", "Mínimo", "Promedio", "Suma",
                                       "Valores distintos"}));
    }
    elegir(p, a->grdDatos, 0, 2, QStringLiteral("Promedio"));
    ASSERT_TRUE(Paseo::esperar([a] { return a->grdDatos->rowCount() == 2; }));
    elegir(p, a->grdDatos, 1, 0, QStringLiteral("Hembras"));
    elegir(p, a->grdDatos, 1, 1, QStringLiteral("Sexo"));
    ASSERT_TRUE(Paseo::esperar([a] { return a->grdDatos->rowCount() == 3; }));
    EXPECT_FALSE(a->grdDatos->cellWidget(1, 2)->isEnabled());
    EXPECT_EQ(columna(QStringLiteral("SELECT c.Nombre || '|' || d.IDTotalesOperaciones FROM PersonalizadoDetalle d "
                                     "JOIN CampoPersonalizado c ON c.IDCampoPersonalizado = d.IDCampoPersonalizado "
                                     "ORDER BY d.IDPersonalizadoDetalle")),
              QStringList({"Peso|3", "Sexo|1"}));
    // The same line twice is refused, without a word over time.
    elegir(p, a->grdDatos, 2, 0, QStringLiteral("Hembras"));
    elegir(p, a->grdDatos, 2, 1, QStringLiteral("Peso"));
    elegir(p, a->grdDatos, 2, 2, QStringLiteral("Promedio"));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM PersonalizadoDetalle")), QStringList({"2"}));
    Paseo::captura(QStringLiteral("asistente-reporte-lineas"), a);

    siguiente(a);
    ASSERT_EQ(a->paso(), 3);
    Paseo::clic(a->chkGuardarInformePersonalizado);
    Paseo::clic(a->txtNombreInformePersonalizado);
    Paseo::escribir(QStringLiteral("Pesos"));
    paseopersonalizado::BarrasMostradas barras;
    Paseo::clic(a->cmdTerminar);
    ASSERT_TRUE(Paseo::esperar([] { return informe() != nullptr; }));
    EXPECT_EQ(barras.mensajes, QStringList({"Avance del Proceso.."}));
    EXPECT_EQ(barras.conReloj, QList<bool>({true}));
    EXPECT_TRUE(informeTitulado(QStringLiteral("Informe Personalizado")));
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<SUBRPT>52</SUBRPT>"))) << html.right(2000).toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<SUBRPT>4</SUBRPT>")));
    // Saved under its name, its lines kept; the wizard stays open.
    EXPECT_EQ(columna(QStringLiteral("SELECT Temporal || '|' || Nombre FROM PersonalizadoDatos")), QStringList({"0|Pesos"}));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM PersonalizadoDetalle")), QStringList({"2"}));
    EXPECT_TRUE(a->isVisible());
    Paseo::captura(QStringLiteral("reporte-personalizado"), informe());
    Paseo::cerrar(informe());
    Paseo::cerrar(a);
    Paseo::asentar();

    // Next time it is offered; choosing it brings back its name and save
    // mark only: the periods show the window's own "12", "1" and "Meses",
    // and the next save writes them over the stored ones.
    p.pulsar(kPorTiempo);
    ASSERT_TRUE(Paseo::esperar([] { return ventana<personalizado::frmPersonalizadoAsistente>() != nullptr; }));
    a = ventana<personalizado::frmPersonalizadoAsistente>();
    ASSERT_EQ(a->lstInformes->count(), 1);
    EXPECT_EQ(a->lstInformes->item(0)->text(), QStringLiteral("Pesos"));
    Paseo::clicCelda(a->lstInformes, 0, 0);
    Paseo::tecla(Qt::Key_Space);
    siguiente(a);
    EXPECT_EQ(a->txtNumeroPeriodos->text(), QStringLiteral("12"));
    EXPECT_EQ(a->txtPeriodicidad->text(), QStringLiteral("1"));
    EXPECT_EQ(a->cboPeriodicidad->currentText(), QStringLiteral("Meses"));
    EXPECT_EQ(a->txtNombreInformePersonalizado->text(), QStringLiteral("Pesos"));
    EXPECT_TRUE(a->chkGuardarInformePersonalizado->isChecked());
    siguiente(a);
    EXPECT_EQ(a->grdDatos->rowCount(), 3);
    EXPECT_EQ(columna(QStringLiteral("SELECT Periodos || '|' || Periodicidad FROM PersonalizadoDatos")),
              QStringList({"12|1"}));
    // Going on keeps it saved: no working copy the clean-up may take.
    EXPECT_EQ(columna(QStringLiteral("SELECT Temporal + 0 FROM PersonalizadoDatos")), QStringList({"0"}));
    Paseo::cerrar(a);
}

// The page writer fails after its headings (a farm file that lost the
// operations' table); told "Anular", the handler leaves it there and the
// report window shows the page with the headings it wrote.
TEST(PaseoAsistenteReporte, UnaPaginaDejadaEnElManejadorSeMuestraConLoEscrito)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("ReporteDejado.fin"));
    p.pulsar(kPorTiempo);
    ASSERT_TRUE(Paseo::esperar([] { return ventana<personalizado::frmPersonalizadoAsistente>() != nullptr; }));
    auto* a = ventana<personalizado::frmPersonalizadoAsistente>();
    siguiente(a);
    reemplazar(a->txtNumeroPeriodos, QStringLiteral("2"));
    siguiente(a);
    ASSERT_EQ(a->paso(), 2);
    elegir(p, a->grdDatos, 0, 0, QStringLiteral("Hembras"));
    elegir(p, a->grdDatos, 0, 1, QStringLiteral("Peso"));
    elegir(p, a->grdDatos, 0, 2, QStringLiteral("Promedio"));
    ASSERT_TRUE(Paseo::esperar([a] { return a->grdDatos->rowCount() == 2; }));
    siguiente(a);
    ASSERT_EQ(a->paso(), 3);

    finca().execute(QStringLiteral("ALTER TABLE TotalesOperaciones RENAME TO Guardada"));
    p.responder(QString::fromUtf8(ControlErrores::kTextoCaja), QStringLiteral("Anular"));
    Paseo::clic(a->cmdTerminar);
    ASSERT_TRUE(p.esperarRespuestas());
    ASSERT_TRUE(Paseo::esperar([] { return informe() != nullptr; }));
    EXPECT_TRUE(informeTitulado(QStringLiteral("Informe Personalizado")));
    const QString html = pagina();
    const QString fin = FormatoInforme::FechaMesDia(QDate::currentDate());
    EXPECT_TRUE(html.contains(QStringLiteral("<H2>Personalizado por tiempo</H2>\r\n<TABLE width='100%'>\r\n"
                                             "<TR ID='Desde'>\r\n<TH rowspan='2' width='10%'>Filtro</TH>")))
        << html.right(1500).toStdString();
    EXPECT_TRUE(html.endsWith(QStringLiteral("<TH rowspan='2' width='35%'>") + fin +
                              QStringLiteral("</TH>\r\n</TR>\r\n<TR>\r\n<TD><BR><BR></TD>\r\n</TR>\r\n<TR>\r\n"
                                             "<TD><BR></TD>\r\n</TR>\r\n</BODY>\r\n</HTML>\r\n")))
        << html.right(600).toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<SUBRPT>")));
    finca().execute(QStringLiteral("ALTER TABLE Guardada RENAME TO TotalesOperaciones"));
    Paseo::cerrar(informe());
    Paseo::cerrar(a);
}

TEST(PaseoAsistenteReporte, PorCategoriaSinNombreSeMuestraYSeVa)
{
    Paseo p;
    abrirFinca(p, QStringLiteral("ReporteCategoria.fin"));
    p.pulsar(kPorCategoria);
    ASSERT_TRUE(Paseo::esperar([] { return ventana<personalizado::frmPersonalizadoAsistenteCategoria>() != nullptr; }));
    auto* a = ventana<personalizado::frmPersonalizadoAsistenteCategoria>();
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Asistente de reportes personalizados por categoría"));
    siguiente(a);
    // No category: the message, the wizard on its step, the header saved anyway.
    p.responder(QStringLiteral("Debe seleccionar una variable categórica, para generar el informe"));
    Paseo::clic(a->cmdNext);
    ASSERT_TRUE(p.esperarRespuestas());
    EXPECT_EQ(a->paso(), 1);
    EXPECT_EQ(columna(QStringLiteral("SELECT Tipo FROM PersonalizadoDatos")), QStringList({"C"}));
    const auto sexo = a->lstVariableCategorica->findItems(QStringLiteral("Sexo"), Qt::MatchExactly);
    ASSERT_EQ(sexo.size(), 1);
    Paseo::clicCelda(a->lstVariableCategorica, a->lstVariableCategorica->row(sexo.first()), 0);
    Paseo::tecla(Qt::Key_Space);
    siguiente(a);
    // The report's date, typed: the page's period shows it.
    const QDate dia = QDate::currentDate().addDays(20);
    Paseo::clic(a->dtpFechaFinal);
    Paseo::tecla(Qt::Key_A, Qt::ControlModifier);
    Paseo::escribir(dia.toString(QStringLiteral("ddMMyyyy")));
    Paseo::tecla(Qt::Key_Tab);
    siguiente(a);
    ASSERT_EQ(a->paso(), 3);
    // No categorical field is offered in the grid.
    auto* campos = qobject_cast<QComboBox*>(a->grdDatos->cellWidget(0, 1));
    ASSERT_NE(campos, nullptr);
    EXPECT_EQ(campos->findText(QStringLiteral("Sexo")), -1);
    elegir(p, a->grdDatos, 0, 0, QStringLiteral("Todos"));
    elegir(p, a->grdDatos, 0, 1, QStringLiteral("Peso"));
    elegir(p, a->grdDatos, 0, 2, QStringLiteral("Promedio"));
    ASSERT_TRUE(Paseo::esperar([a] { return a->grdDatos->rowCount() == 2; }));

    const qint64 lapidas = columna(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado")).value(0).toLongLong();
    paseopersonalizado::BarrasMostradas barras;
    Paseo::clic(a->cmdTerminar);
    ASSERT_TRUE(Paseo::esperar([] { return informe() != nullptr; }));
    EXPECT_EQ(barras.mensajes, QStringList({"Avance del Proceso.."}));
    EXPECT_EQ(barras.conReloj, QList<bool>({false}));  // by category: no hourglass
    EXPECT_TRUE(informeTitulado(QStringLiteral("Reporte por categoría")));
    const QString html = pagina();
    EXPECT_TRUE(html.contains(QStringLiteral("<SUBRPTCAT>52</SUBRPTCAT>"))) << html.right(2000).toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<SUBRPTCAT>70</SUBRPTCAT>")));
    const qsizetype periodo = html.indexOf(QStringLiteral("Fecha de período :"));
    ASSERT_GE(periodo, 0);
    EXPECT_TRUE(html.mid(periodo, 120).contains(QStringLiteral(">") + FormatoInforme::FechaDiaMes(dia) + QStringLiteral("<")))
        << html.mid(periodo, 120).toStdString();
    // Shown, then closed, its unnamed working copy gone with its line.
    ASSERT_TRUE(Paseo::esperar([] { return ventana<personalizado::frmPersonalizadoAsistenteCategoria>() == nullptr; }));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM PersonalizadoDatos")), QStringList({"0"}));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM PersonalizadoDetalle")), QStringList({"0"}));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado")).value(0).toLongLong(), lapidas + 2);
    Paseo::cerrar(informe());
}
