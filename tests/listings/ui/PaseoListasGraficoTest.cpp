// Walk: a herd-monitor chart window lists its animals: the rows left in
// Personalizado are loaded, a click on "Listar Animales" writes the page and
// opens it in a new page window; a second press opens another.

#include "support/FincaPrueba.h"
#include "support/LecturaRechazada.h"
#include "support/Paseo.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/ui/WindowManager.h"
#include "core/ui/frmGraficas.h"
#include "core/ui/frmInforme.h"
#include "listings/pages/PaginaListado.h"
#include "shell/frmPrincipal.h"

#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

using paseo::Paseo;

int informes()
{
    int n = 0;
    for (QWidget* w : WindowManager::instancia().cargadas())
        n += qobject_cast<frmInforme*>(w) && w->isVisible() ? 1 : 0;
    return n;
}

TEST(PaseoListasGrafico, ListarAnimalesEscribeYMuestraLaPagina)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("ListasGrafico.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    db::Connection& c = fincaprueba::conexion();
    c.execute(QStringLiteral("CREATE TABLE Personalizado (Animal TEXT, Nombre TEXT, Edad TEXT, FechaUltimoPesaje TEXT, "
                             "UltimoPeso TEXT, Sexo TEXT)"));
    c.execute(QStringLiteral("INSERT INTO Personalizado VALUES ('5', 'Nube', '2', '2024-01-01', '41', 'H'), "
                             "('6', 'Roca', '3', '2024-01-02', '-', 'M')"));

    auto* w = new frmGraficaXYPuntos;
    w->setWindowTitle(QStringLiteral("Monitor de peso"));
    w->m_Tipo = 4;
    w->cmdList->show();
    w->LoadFullData();
    ASSERT_EQ(w->datos().size(), 2u);
    EXPECT_EQ(w->datos()[0][1], QStringLiteral("Nube"));
    WindowManager::instancia().mostrarNueva(w);
    ASSERT_TRUE(Paseo::esperar([w] { return w->isVisible(); }));
    w->Refrescar();
    Paseo::captura(QStringLiteral("monitor-peso"), WindowManager::marco(w));

    const int antes = informes();
    Paseo::clic(w->cmdList);
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 1; }));
    QFile f(basListados::RutaInforme());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD>Nube</TD><TD>2</TD><TD>2024-01-01</TD><TD>41</TD><TD>H</TD>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("H=1,M=1")));

    WindowManager::instancia().mostrarNueva(w);
    Paseo::clic(w->cmdList);
    ASSERT_TRUE(Paseo::esperar([&] { return informes() == antes + 2; }));

    // A page that cannot be written (a folder stands in its place) goes to
    // the central handler under the list's name; no window opens on it.
    for (QWidget* v : WindowManager::instancia().cargadas())
        if (qobject_cast<frmInforme*>(v))
            Paseo::cerrar(v);
    Paseo::asentar();
    const int abiertos = informes();
    ASSERT_TRUE(QFile::remove(basListados::RutaInforme()));
    ASSERT_TRUE(QDir().mkpath(basListados::RutaInforme()));
    p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
    WindowManager::instancia().mostrarNueva(w);
    Paseo::clic(w->cmdList);
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    EXPECT_EQ(informes(), abiertos);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM RegistroErrores WHERE Procedimiento = 'GenerarListaPeso' "
                                      "AND Objeto = 'frmGraficaXYPuntos'"))
                  .toInt(),
              1);
    // The page file is the list's step 1.
    const auto ultimo = [&c] {
        return c.scalar(QStringLiteral("SELECT Numero || '|' || Procedimiento || '|' || Paso FROM RegistroErrores "
                                       "ORDER BY rowid DESC LIMIT 1"))
            .toString();
    };
    EXPECT_EQ(ultimo(), QStringLiteral("75|GenerarListaPeso|1"));
    QDir(basListados::RutaInforme()).removeRecursively();

    // A head that cannot be read (the animals' last change) is the list's
    // step 2, told as the read's own failure, not as a path; no page opens.
    {
        fincaprueba::LecturaRechazada rechazo(c, QStringLiteral("VeskObjetos"));
        p.responder(QStringLiteral("Error en los Datos Ingresados por el Usuario."), QStringLiteral("Anular"));
        WindowManager::instancia().mostrarNueva(w);
        Paseo::clic(w->cmdList);
        ASSERT_TRUE(p.esperarRespuestas());
        Paseo::asentar();
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("frmGraficaXYPuntos.GenerarListaPeso")});
    }
    EXPECT_EQ(informes(), abiertos);
    EXPECT_FALSE(ultimo().startsWith(QStringLiteral("75|")));
    EXPECT_TRUE(ultimo().endsWith(QStringLiteral("|GenerarListaPeso|2"))) << ultimo().toStdString();
    w->close();
}

// The list's rows are read with no trap of their own: a work table that
// lacks the list's columns is the calling monitor's failure, told by no box
// of the list, and the table stays as it was.
TEST(PaseoListasGrafico, UnaLecturaFallidaEsDelMonitorQueLlama)
{
    Paseo p;
    ASSERT_TRUE(p.principal().AbrirArchivo(fincaprueba::copiarPlantilla(QStringLiteral("ListasGraficoFallo.fin"))));
    ASSERT_TRUE(p.esperarRespuestas());
    Paseo::asentar();
    fincaprueba::conexion().execute(QStringLiteral("CREATE TABLE Personalizado (Animal TEXT, Nombre TEXT)"));
    p.olvidarMensajes();
    frmGraficaXYPuntos w;
    w.m_Tipo = 4;
    EXPECT_THROW(w.LoadFullData(), db::Error);
    EXPECT_TRUE(w.datos().empty());
    EXPECT_TRUE(p.mensajes().isEmpty()) << p.mensajes().join(u'|').toStdString();
}

}  // namespace
