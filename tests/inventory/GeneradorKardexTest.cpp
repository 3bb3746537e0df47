// The generated farm's supplies ledger holds together: every item has its
// treatment twin, every treatment given has its exit, and no exit takes the
// stock below zero on its day.
#include "GeneradorFinca.h"

#include "core/FincaPrueba.h"
#include "inventory/ReglasKardex.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneradorKardex, ElKardexGeneradoCuadra)
{
    QString error;
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/kardex.fin");
    farmgen::Opciones o;
    o.animales = 200;
    o.semilla = 11;
    o.anios = 3;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    fincaprueba::FincaAbierta finca(ruta);
    auto& c = *finca.conexion();
    auto n = [&](const char* sql) {
        return c.scalar(QString::fromUtf8(sql)).toLongLong();
    };

    EXPECT_GT(n("SELECT COUNT(*) FROM ListaElementos"), 0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM ListaElementos e WHERE NOT EXISTS "
                "(SELECT 1 FROM ListaPreventiva p WHERE p.DescripcionTratamiento = e.Descripcion)"),
              0);
    EXPECT_GT(n("SELECT COUNT(*) FROM InventarioKardex"), 0);
    EXPECT_GT(n("SELECT COUNT(*) FROM EntradasKardex"), 0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM SalidasKardex"),
              n("SELECT (SELECT COUNT(*) FROM PreventivaAplicada WHERE Valor > 0) + "
                "(SELECT COUNT(*) FROM Curativa WHERE IDTratamiento IS NOT NULL AND Valor > 0)"));
    EXPECT_EQ(n("SELECT COUNT(*) FROM SalidasKardex WHERE IDMotivoSalidaKardex NOT IN (2, 3) OR IDAnimal IS NULL "
                "OR GuidKardexSalida IS NULL"),
              0);

    // The stock after each day's exits, by the ledger's own rule.
    auto st = c.prepare(QStringLiteral("SELECT DISTINCT IDElemento, substr(Fecha, 1, 10) FROM SalidasKardex"));
    int dias = 0;
    while (st.next()) {
        const QDate dia = QDate::fromString(st.value(1).toString(), Qt::ISODate);
        EXPECT_GE(ReglasKardex::Disponible(c, st.value(0).toLongLong(), dia), 0)
            << st.value(0).toLongLong() << " " << qPrintable(st.value(1).toString());
        ++dias;
    }
    EXPECT_GT(dias, 0);
}

}  // namespace
