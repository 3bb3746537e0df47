// The supplies listings, byte for byte against their stored pages, on a
// small ledger: "Sal mineral" counted twice with an entry and an exit,
// "Urea" never counted, "Cal" without rows.
#include "inventory/ListadosKardex.h"

#include "core/db/Connection.h"
#include "support/FincaPrueba.h"
#include "support/PaginaDorada.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using fincaprueba::D;

namespace {

const QString kDorados = QStringLiteral(VESKAROL_GOLDEN_DIR);

class ListadosKardexTest : public fincaprueba::FincaTest {
protected:
    ListadosKardexTest() : FincaTest({QDateTime(QDate(2024, 5, 31), QTime(9, 0)), {}}) {}
    void SetUp() override
    {
        FincaTest::SetUp();
        sal = item("Sal mineral");
        urea = item("Urea");
        item("Cal");
        const qint64 agro = insertar("INSERT INTO Proveedores (Nombre) VALUES ('Agro')");
        const qint64 compra = insertar("INSERT INTO ListaMotivosCompraKardex (Descripcion) VALUES ('Compra')");
        ovejas = insertar("INSERT INTO ListaCuentasKardex (Descripcion) VALUES ('Ovejas')");
        pastos = insertar("INSERT INTO ListaCuentasKardex (Descripcion) VALUES ('Pastos')");
        fila("InventarioKardex", sal, "2024-03-01", 10, 50);
        fila("InventarioKardex", sal, "2024-04-01", 8, 52);
        const qint64 e = fila("EntradasKardex", sal, "2024-04-01", 5, 39);
        finca->ejecutar(QStringLiteral("UPDATE EntradasKardex SET IDProveedor = ?, Factura = 'F-1', "
                                       "IDMotivoCompraKardex = ? WHERE IDEntradaKardex = ?"),
                        {agro, compra, e});
        cuenta(fila("SalidasKardex", sal, "2024-04-10", 2, 14), ovejas);
        fila("EntradasKardex", urea, "2024-03-15", 20, 40);
        cuenta(fila("SalidasKardex", urea, "2024-04-05", 5, 10), pastos);
    }
    db::Connection& c() { return fincaprueba::conexion(); }
    qint64 insertar(const char* sql, const QVariantList& p = {})
    {
        finca->ejecutar(QString::fromUtf8(sql), p);
        return finca->escalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    qint64 item(const char* nombre)
    {
        return insertar("INSERT INTO ListaElementos (Descripcion) VALUES (?)", {QString::fromUtf8(nombre)});
    }
    qint64 fila(const char* tabla, qint64 id, const char* dia, double cantidad, double valor)
    {
        return insertar(QStringLiteral("INSERT INTO %1 (IDElemento, Fecha, Cantidad, Valor) VALUES (?, ?, ?, ?)")
                            .arg(QLatin1String(tabla))
                            .toUtf8()
                            .constData(),
                        {id, QString::fromLatin1(dia), cantidad, valor});
    }
    void cuenta(qint64 salida, qint64 idCuenta)
    {
        finca->ejecutar(QStringLiteral("UPDATE SalidasKardex SET IDListaCuentasKardex = ? WHERE IDSalidaKardex = ?"),
                        {idCuenta, salida});
    }
    static QString dorado(const char* nombre) { return kDorados + u'/' + QString::fromLatin1(nombre); }

    qint64 sal = 0, urea = 0, ovejas = 0, pastos = 0;
};

TEST_F(ListadosKardexTest, LasPaginasCoincidenConLasGuardadas)
{
    // Each case: the fields as the dialog sets them, the page, and what the
    // farmer reads in it, worked out by hand.
    struct Caso {
        const char* archivo;
        std::function<void(ListadosKardex&)> campos;
        std::function<QString(ListadosKardex&)> pagina;
        QStringList contiene;
        QStringList noContiene;
    };
    auto& c = this->c();
    const auto fila = [](const QStringList& celdas) {
        QString t = QStringLiteral("<TR>");
        for (const auto& x : celdas)
            t += QStringLiteral("\r\n<TD>") + x + QStringLiteral("&nbsp;</TD>");
        return t + QStringLiteral("\r\n</TR>");
    };
    const Caso casos[] = {
        {"kardex-saldos-0415.htm", [](ListadosKardex&) {},
         [&](ListadosKardex& l) { return l.ListadoSaldos(c, D("2024-04-15")); },
         {fila({"Cal", "", "", "", "", ""}), fila({"Sal mineral", "01-abr-2024", "8", "5", "2", "11.0"}),
          fila({"Urea", "", "", "20", "5", "15.0"})},
         {}},
        {"kardex-saldos-0401.htm", [](ListadosKardex&) {},
         [&](ListadosKardex& l) { return l.ListadoSaldos(c, D("2024-04-01")); },
         {fila({"Sal mineral", "01-mar-2024", "10", "5", "", "15.0"})},
         {}},
        {"kardex-saldos-sin-filtro-0401.htm", [](ListadosKardex&) {},
         [&](ListadosKardex&) { return ListadosKardex::ListadoSaldosSinFiltro(c, D("2024-04-01")); },
         {fila({"Sal mineral", "01-abr-2024", "8", "5", "", "13"})},
         {QStringLiteral("Utils.js")}},
        {"kardex-saldos-excluir.htm", [](ListadosKardex& l) { l.bExcluirNulos = true; },
         [&](ListadosKardex& l) { return l.ListadoSaldos(c, D("2024-04-15")); },
         {QStringLiteral("Sal mineral"), QStringLiteral("Urea")},
         {QStringLiteral("<TD>Cal")}},
        {"kardex-movimientos-abril.htm", [](ListadosKardex&) {},
         [&](ListadosKardex& l) { return l.ListadoSaldosPeriodo(c, D("2024-04-01"), D("2024-04-30")); },
         {fila({"Cal", "", "", "", "0"}), fila({"Sal mineral", "8", "5", "2", "11"}),
          fila({"Urea", "", "20", "5", "15"}), QStringLiteral("<BR>\r\n<BR>\r\n<TABLE")},
         {}},
        {"kardex-movimientos-pastos.htm",
         [&](ListadosKardex& l) {
             l.sIdCuentasKardex = {pastos};
             l.sFacturas = {QStringLiteral("Pastos")};
         },
         [&](ListadosKardex& l) { return l.ListadoSaldosPeriodo(c, D("2024-04-01"), D("2024-04-30")); },
         {fila({"Sal mineral", "8", "5", "", "11"}), fila({"Urea", "", "20", "5", "15"}),
          QStringLiteral("<H3>Cuentas de kardex: Pastos</H3><BR>")},
         {}},
        {"kardex-ficha-sal.htm", [&](ListadosKardex& l) { l.sIdElementos = {sal}; },
         [&](ListadosKardex& l) { return l.ListadoFichaProducto(c, D("2024-04-05"), D("2024-04-30")); },
         {fila({"Saldo Anterior", "", "13", "13"}), fila({"Salida", "10/04/2024", "2", "11"}),
          QStringLiteral("<H2>Producto: Sal mineral</H2><BR>")},
         {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.archivo);
        ListadosKardex l;
        caso.campos(l);
        const QString pagina = caso.pagina(l);
        EXPECT_TRUE(paginadorada::Comparar(dorado(caso.archivo), pagina));
        for (const auto& t : caso.contiene)
            EXPECT_TRUE(pagina.contains(t)) << t.toStdString();
        for (const auto& t : caso.noContiene)
            EXPECT_FALSE(pagina.contains(t)) << t.toStdString();
        EXPECT_TRUE(pagina.startsWith(QStringLiteral("<HTML><HEAD><meta charset='utf-8'>")));
    }
}

TEST_F(ListadosKardexTest, LaFichaSigueLosConteosDelDiaYLasEntradas)
{
    // Counted 40 before the period with an entry of 10 and an exit of 5:
    // 45; in the period a count of 30 and another of 5 the same day are
    // its stock, 35, and an entry of 10 that day brings it to 45. An entry
    // on the start date is a movement, not part of the opening.
    const qint64 cal = finca->escalar(QStringLiteral("SELECT IDElemento FROM ListaElementos WHERE Descripcion = 'Cal'"))
                           .toLongLong();
    fila("InventarioKardex", cal, "2024-05-01", 40, 0);
    fila("EntradasKardex", cal, "2024-05-01", 10, 0);
    fila("SalidasKardex", cal, "2024-05-03", 5, 0);
    fila("EntradasKardex", cal, "2024-05-10", 10, 0);
    fila("InventarioKardex", cal, "2024-05-10", 30, 0);
    fila("InventarioKardex", cal, "2024-05-10", 5, 0);
    ListadosKardex l;
    l.sIdElementos = {cal};
    const QString p = l.ListadoFichaProducto(c(), D("2024-05-10"), D("2024-05-31"));
    const QStringList saldos = {QStringLiteral("Saldo Anterior&nbsp;</TD>\r\n<TD>&nbsp;</TD>\r\n<TD>45&nbsp;</TD>\r\n<TD>45"),
                                QStringLiteral("<TD>30&nbsp;</TD>\r\n<TD>30&nbsp;"), QStringLiteral("<TD>5&nbsp;</TD>\r\n<TD>35&nbsp;"),
                                QStringLiteral("Entrada&nbsp;</TD>\r\n<TD>10/05/2024&nbsp;</TD>\r\n<TD>10&nbsp;</TD>\r\n<TD>45")};
    qsizetype desde = 0;
    for (const auto& s : saldos) {
        const qsizetype en = p.indexOf(s, desde);
        EXPECT_GE(en, desde) << s.toStdString();
        desde = en;
    }
}

TEST_F(ListadosKardexTest, LosDatosSeEscapanYLaPaginaSeEscribeEntera)
{
    finca->ejecutar(QStringLiteral("UPDATE ListaElementos SET Descripcion = 'Cal <viva> & más' WHERE Descripcion = 'Cal'"));
    ListadosKardex l;
    QString error;
    ASSERT_TRUE(l.Escribir(c(), ListadosKardex::Saldos, D("2024-04-01"), D("2024-04-15"), &error)) << error.toStdString();
    QFile f(ListadosKardex::Ruta(ListadosKardex::Saldos));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString escrita = QString::fromUtf8(f.readAll());
    EXPECT_EQ(escrita, l.ListadoSaldos(c(), D("2024-04-15")));
    EXPECT_TRUE(escrita.contains(QStringLiteral("Cal &lt;viva&gt; &amp; más")));
    // The movements of kinds 4 and the costing share one page file.
    EXPECT_EQ(ListadosKardex::Ruta(ListadosKardex::Movimientos), ListadosKardex::Ruta(ListadosKardex::Costeo));
    // An unreadable ledger leaves the old page.
    finca->ejecutar(QStringLiteral("ALTER TABLE TempInventarioKardex RENAME TO TempInventarioKardexFuera"));
    EXPECT_FALSE(l.Escribir(c(), ListadosKardex::Saldos, D("2024-04-01"), D("2024-04-16"), &error));
    EXPECT_FALSE(error.isEmpty());
    f.seek(0);
    EXPECT_EQ(QString::fromUtf8(f.readAll()), escrita);
}

TEST(ListadosKardexFormato, UnoODosDecimales)
{
    const struct {
        double v;
        const char* t;
    } casos[] = {{10, "10.0"}, {12.5, "12.5"}, {-2, "-2.0"}, {15.456, "15.46"}, {0, "0.0"}, {-0.001, "0.0"}};
    for (const auto& k : casos)
        EXPECT_EQ(ListadosKardex::UnoODosDecimales(k.v), QString::fromLatin1(k.t)) << k.v;
}

}  // namespace
