/*
 * Builds listing 110 from a small set of animals whose presence flag and paddock stays agree or
 * conflict on one date, and compares the whole result with the expected discrepancies. The date
 * has to be stored before the listing is generated, because GenerarTabla receives only the
 * connection and the listing number.
 */
#include "listings/FincaListados.h"

#include "core/basFuncionesDatos.h"
#include "listings/pipeline/TablasListado.h"

#include <gtest/gtest.h>

namespace {

class DiscrepanciaPotrero : public FincaListadosTest {};

// Listing 110 lists the animals whose inventory and paddock records
// disagree at the projection date, and nobody else.
TEST_F(DiscrepanciaPotrero, ListaSoloLosAnimalesQueNoCuadran)
{
    const QDate p(2024, 6, 30);
    ASSERT_TRUE(basFunciones::GuardarFechasListados(p, basFunciones::FechaCero(), p));
    finca->ejecutar("INSERT INTO Potreros (IDPotrero, Nombre, Activo) VALUES (901, 'Loma', -1), (902, 'Bajo', -1)");
    struct Caso {
        const char* nombre;
        bool presente;
        // Entry and exit dates; an empty exit means the animal is still in the paddock.
        QList<std::pair<QDate, QDate>> estancias;
        const char* discrepancia;  // nullptr: not listed
    };
    // The edge is the projection date itself: a stay that ends that day no longer counts, one that
    // begins that day does. In "dos" the second stay ends on 1 July, so on 30 June both are
    // current.
    const QList<Caso> casos = {
        {"bien", true, {{QDate(2024, 1, 1), {}}}, nullptr},
        {"sin potrero", true, {}, "Presente sin potrero"},
        {"salio el dia", true, {{QDate(2024, 1, 1), p}}, "Presente sin potrero"},
        {"entra el dia", true, {{p, {}}}, nullptr},
        {"ausente", false, {{QDate(2024, 1, 1), {}}}, "Ausente en potrero"},
        {"ausente sin potrero", false, {}, nullptr},
        {"dos", true, {{QDate(2024, 1, 1), {}}, {QDate(2024, 3, 1), QDate(2024, 7, 1)}}, "En varios potreros"},
    };
    for (const Caso& c : casos) {
        const qint32 id = animal(c.nombre);
        finca->ejecutar("UPDATE Animales SET Presente = ? WHERE IDAnimal = ?", {c.presente ? -1 : 0, id});
        // Starts at 901 for each animal and rises with each stay, so "dos" gets paddocks 901 and
        // 902. A case with three stays would need another paddock inserted above.
        int potrero = 901;
        for (const auto& [entrada, salida] : c.estancias)
            finca->ejecutar("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES (?, ?, ?, ?)",
                            {potrero++, id, entrada, salida.isValid() ? QVariant(salida) : QVariant()});
    }
    ASSERT_TRUE(basListados::GenerarTabla(finca->conexion(), 110));
    QStringList esperados;
    // Built in the order the animals were created and compared with the rows by rowid, so the
    // listing's order is checked too.
    for (const Caso& c : casos)
        if (c.discrepancia)
            esperados << QStringLiteral("%1|%2").arg(c.nombre, c.discrepancia);
    QStringList obtenidos;
    db::Statement st = finca->conexion()->prepare("SELECT Nombre, Discrepancia FROM Personalizado ORDER BY rowid");
    while (st.next())
        obtenidos << st.value(0).toString() + '|' + st.value(1).toString();
    EXPECT_EQ(obtenidos, esperados);
    EXPECT_EQ(finca->conexion()->scalar("SELECT Potreros FROM Personalizado WHERE Nombre = 'dos'").toString(), "Loma, Bajo");
}

}  // namespace
