// The generated farm's supplies ledger holds together: every item has its
// treatment twin, every treatment given has its exit, and no exit takes the
// stock below zero on its day.
#include "GeneradorFinca.h"

#include "core/FincaPrueba.h"
#include "inventory/CEmbrionKardexSalida.h"
#include "inventory/ReglasKardex.h"

#include <gtest/gtest.h>

namespace {

// Checks a whole generated farm with SQL counts. Most checks count the rows that break a rule and
// expect 0, so they are paired with checks that the tables hold rows at all; without those, an
// empty farm would pass.
TEST(GeneradorKardex, ElKardexGeneradoCuadra)
{
    QString error;
    // ASSERT stops the test here, since the farm is generated from the template file on the next
    // lines.
    ASSERT_TRUE(AppPaths::seedProgramFolder(&error)) << error.toStdString();
    const QString ruta = testenv::newTempDir() + QStringLiteral("/kardex.fin");
    farmgen::Opciones o;
    o.animales = 200;
    o.semilla = 11;
    o.anios = 3;
    farmgen::Generar(AppPaths::templateFarmFile(), ruta, o);
    fincaprueba::FincaAbierta finca(ruta);
    auto& c = *finca.conexion();
    // Runs a query that yields a single number. Callers pass qPrintable buffers, which live until
    // the end of the calling expression, so the pointer must not be kept.
    auto n = [&](const char* sql) {
        return c.scalar(QString::fromUtf8(sql)).toLongLong();
    };

    EXPECT_GT(n("SELECT COUNT(*) FROM ListaElementos"), 0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM ListaElementos e WHERE NOT EXISTS "
                "(SELECT 1 FROM ListaPreventiva p WHERE p.DescripcionTratamiento = e.Descripcion)"),
              0);
    EXPECT_GT(n("SELECT COUNT(*) FROM InventarioKardex"), 0);
    EXPECT_GT(n("SELECT COUNT(*) FROM EntradasKardex"), 0);
    // Treatment exits: the supplies of straws and embryos are counted below.
    const char* tratamientos = "SalidasKardex k JOIN ListaElementos e ON e.IDElemento = k.IDElemento "
                               "WHERE e.Descripcion NOT LIKE 'Semen!_%' ESCAPE '!' "
                               "AND e.Descripcion NOT LIKE 'Embrion!_%' ESCAPE '!'";
    // The shared fragment already ends inside a WHERE, so further conditions join it with AND.
    // ESCAPE '!' makes the underscore literal; a bare one in LIKE matches any character. The
    // expected side counts applications with a value above 0, and curative ones need a treatment
    // id as well.
    EXPECT_EQ(n(qPrintable(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tratamientos)))),
              n("SELECT (SELECT COUNT(*) FROM PreventivaAplicada WHERE Valor > 0) + "
                "(SELECT COUNT(*) FROM Curativa WHERE IDTratamiento IS NOT NULL AND Valor > 0)"));
    EXPECT_EQ(n(qPrintable(QStringLiteral("SELECT COUNT(*) FROM %1 AND (k.IDMotivoSalidaKardex NOT IN (2, 3) OR "
                                          "k.IDAnimal IS NULL OR k.GuidKardexSalida IS NULL)")
                               .arg(QLatin1String(tratamientos)))),
              0);

    // The stock after each day's exits, by the ledger's own rule.
    auto st = c.prepare(QStringLiteral("SELECT DISTINCT IDElemento, substr(Fecha, 1, 10) FROM SalidasKardex"));
    int dias = 0;
    while (st.next()) {
        // The query cuts the date to its first 10 characters, so a stored time does not reach the
        // ISO parse, and DISTINCT leaves one check per item and day.
        const QDate dia = QDate::fromString(st.value(1).toString(), Qt::ISODate);
        EXPECT_GE(ReglasKardex::Disponible(c, st.value(0).toLongLong(), dia), 0)
            << st.value(0).toLongLong() << " " << qPrintable(st.value(1).toString());
        ++dias;
    }
    // Shows that the loop ran; with no exits the stock check above would pass without testing
    // anything.
    EXPECT_GT(dias, 0);

    // Semen: every semen row mirrored once on its sire's item, and the
    // straws never below zero after an exit.
    EXPECT_GT(n("SELECT COUNT(*) FROM Animales WHERE EsPajilla <> 0"), 0);
    // Each string packs four names: semen table, supplies table, key of the semen row, and the
    // supplies column that points back to it.
    for (const char* par : {"InventarioSemen|InventarioKardex|IDInventarioSemen|IDInventarioSemen",
                            "EntradasSemen|EntradasKardex|IDEntradaSemen|IDEntradaSemen",
                            "SalidasSemen|SalidasKardex|IDSalidaSemen|IDSalidaSemen"}) {
        const QStringList p = QString::fromLatin1(par).split(u'|');
        EXPECT_GT(n(qPrintable(QStringLiteral("SELECT COUNT(*) FROM %1").arg(p[0]))), 0) << par;
        // The subquery must find exactly one twin, so "<> 1" reports a missing mirror (0) as well
        // as a doubled one (2). The twin's item is found by text: a sire named R12 owns the item
        // "Semen_R12". In the semen tables IDElemento holds the animal's id.
        EXPECT_EQ(n(qPrintable(QStringLiteral("SELECT COUNT(*) FROM %1 s WHERE (SELECT COUNT(*) FROM %2 k JOIN "
                                              "ListaElementos e ON e.IDElemento = k.IDElemento JOIN Animales a ON "
                                              "e.Descripcion = 'Semen_' || a.Nombre WHERE k.%4 = s.%3 AND "
                                              "a.IDAnimal = s.IDElemento AND k.Cantidad = s.Cantidad) <> 1")
                                   .arg(p[0], p[1], p[2], p[3]))),
                  0)
            << par;
    }
    auto salidasSemen = c.prepare(QStringLiteral("SELECT DISTINCT IDElemento, substr(Fecha, 1, 10) FROM SalidasSemen"));
    while (salidasSemen.next()) {
        const QDate dia = QDate::fromString(salidasSemen.value(1).toString(), Qt::ISODate);
        // The id passed here is the sire's animal id, not a supplies item, which is why the call
        // names kSemen.
        EXPECT_GE(ReglasKardex::Disponible(c, salidasSemen.value(0).toLongLong(), dia, ReglasKardex::kSemen), 0);
    }

    // Embryos: mirrored on their own item, each leaving once, after its
    // latest count or entry; the supplies ledger agrees.
    EXPECT_GT(n("SELECT COUNT(*) FROM EmbrionKardexSalida"), 0);
    // IS NOT treats NULL as a value. An embryo without an item gets a NULL description from the
    // LEFT JOIN and is counted as wrong, where "<>" would give NULL and hide it.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Embrion m LEFT JOIN ListaElementos e ON e.IDElemento = m.IDElemento "
                "WHERE e.Descripcion IS NOT 'Embrion_' || m.Nombre"),
              0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM (SELECT IDEmbrion FROM EmbrionKardexSalida GROUP BY IDEmbrion "
                "HAVING COUNT(*) > 1)"),
              0);
    // The order differs from the semen list: link table, its link column, supplies table, supplies
    // key.
    for (const char* t : {"EmbrionKardexInventario|IDKardexInventario|InventarioKardex|IDInventarioKardex",
                          "EmbrionKardexEntrada|IDKardexEntrada|EntradasKardex|IDEntradaKardex",
                          "EmbrionKardexSalida|IDKardexSalida|SalidasKardex|IDSalidaKardex"}) {
        const QStringList p = QString::fromLatin1(t).split(u'|');
        // The LEFT JOIN keeps links whose supplies row is gone; their NULL quantity IS NOT 1, so
        // they are reported. Each embryo moves as a quantity of 1.
        EXPECT_EQ(n(qPrintable(QStringLiteral("SELECT COUNT(*) FROM %1 r JOIN Embrion m ON m.IDEmbrion = r.IDEmbrion "
                                              "LEFT JOIN %3 k ON k.%4 = r.%2 WHERE k.IDElemento IS NOT m.IDElemento "
                                              "OR k.Cantidad IS NOT 1")
                                   .arg(p[0], p[1], p[2], p[3]))),
                  0)
            << t;
    }
    CEmbrionKardexSalida salidaEmbrion(c);
    auto embriones = c.prepare(QStringLiteral("SELECT IDEmbrion, substr(Fecha, 1, 10) FROM EmbrionKardexSalida"));
    while (embriones.next()) {
        // Available on its exit day with its own exit set aside.
        const qint64 id = embriones.value(0).toLongLong();
        EXPECT_TRUE(salidaEmbrion.ValidarSalidaEmbrionEnFecha(
            id, QDate::fromString(embriones.value(1).toString(), Qt::ISODate)))
            << id;
    }
}

}  // namespace
