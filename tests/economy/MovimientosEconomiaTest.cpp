// The income and expense rows: the row check in its order, and the owner's
// refusal of an item of another activity or kind.

#include "support/FincaPrueba.h"

#include "economy/CEconomia.h"
#include "economy/MovimientosEconomia.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using MovimientosEconomia::ValidaRegistro;

// Several cases carry more than one problem, which fixes the order of the checks. The first row
// lacks everything and must still be refused for its date alone, at column 0.
TEST(MovimientosEconomia, CadaRechazoEnSuOrdenConSuColumna)
{
    // The day is passed in rather than read from the clock. 1 April 2024 is one day past it and
    // refused, while 31 March itself gets through the date check, so today is allowed.
    const QDate hoy(2024, 3, 31);
    const struct {
        // A variant, since the date may be missing, a QDate or typed text. "15/03/2024" is read as
        // 15 March and passes; "31/02/2024" names no real day and gets the same message as no
        // date.
        QVariant fecha;
        const char* actividad;
        const char* concepto;
        // Zero and "-5" are valid amounts and "12,5" is read with a decimal comma. "12,5x" is
        // refused, so the whole text has to be a number.
        QVariant valor;
        int columna;  // -1: passes
        const char* mensaje;
    } casos[] = {
        {QVariant(), "", "", QVariant(), 0, "Debe relacionar el asiento con una fecha"},
        {QStringLiteral("31/02/2024"), "Ovinos", "Concentrado", 5, 0, "Debe relacionar el asiento con una fecha"},
        {QDate(2024, 4, 1), "Ovinos", "Concentrado", 5, 0, "La fecha que intenta registrar es posterior a la actual."},
        {QDate(2024, 3, 31), "", "Concentrado", 5, 1, "Debe relacionar el asiento con una actividad y un concepto"},
        {QDate(2024, 3, 31), "Ovinos", "", 5, 2, "Debe relacionar el asiento con un concepto"},
        {QDate(2024, 3, 31), "Ovinos", "Concentrado", QVariant(), 4, "Valor no válido"},
        {QDate(2024, 3, 31), "Ovinos", "Concentrado", QStringLiteral("12,5x"), 4, "Valor no válido"},
        {QDate(2024, 3, 31), "Ovinos", "Concentrado", 0, -1, ""},
        {QStringLiteral("15/03/2024"), "Ovinos", "Concentrado", QStringLiteral("-5"), -1, ""},
        {QDate(2024, 3, 1), "Ovinos", "Concentrado", QStringLiteral("12,5"), -1, ""},
        // An activity or concept is shown by its name as stored: only an empty
        // text is missing, not a name of blanks, a tab or a no-break space.
        {QDate(2024, 3, 1), "  ", "Concentrado", 5, -1, ""},
        {QDate(2024, 3, 1), "\t", "Concentrado", 5, -1, ""},
        {QDate(2024, 3, 1), "Ovinos", "\u00A0", 5, -1, ""},
        {QDate(2024, 3, 1), "Ovinos", "\t", 5, -1, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mensaje) + " / " + c.actividad + " / " + c.concepto);
        const auto r = ValidaRegistro(c.fecha, QString::fromUtf8(c.actividad), QString::fromUtf8(c.concepto), c.valor, hoy);
        // A row that passes yields no result, so there is nothing to compare and the case ends
        // here.
        if (c.columna < 0) {
            EXPECT_FALSE(r.has_value());
            continue;
        }
        // A fatal check, because the lines below dereference the optional, which must not be done
        // when it is empty.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->columna, c.columna);
        EXPECT_EQ(r->mensaje, QString::fromUtf8(c.mensaje));
    }
}

TEST(MovimientosEconomia, ElDuenoSoloAceptaUnConceptoDeLaActividadYDelTipo)
{
    fincaprueba::FincaAbierta f;
    f.ejecutar(QStringLiteral("INSERT INTO ListaActividades (IDActividad, Descripcion) VALUES (501, 'Ovinos'), (502, 'Caprinos')"));
    // Each item belongs to one activity and has one kind: 1 goes with an income row and 2 with an
    // expense.
    f.ejecutar(QStringLiteral("INSERT INTO ListaRubros (IDRubro, IDActividad, IDTipo, Descripcion) VALUES"
                              " (601, 501, 1, 'Venta de corderos'), (602, 501, 2, 'Concentrado'), (603, 502, 2, 'Heno')"));
    CEconomia::Filas filas;
    // Builds a full row in which only the activity, the item and the kind vary. Ingreso is written
    // as -1 for true and 0 for false.
    auto fila = [](int actividad, int rubro, bool ingreso) {
        return EscritorTabla::Valores{{QStringLiteral("Fecha"), QDate(2024, 3, 1)},
                                      {QStringLiteral("IDActividad"), actividad},
                                      {QStringLiteral("IDRubro"), rubro},
                                      {QStringLiteral("Valor"), 10},
                                      {QStringLiteral("Ingreso"), ingreso ? -1 : 0}};
    };
    auto& c = *f.conexion();
    // No id is given, so this adds a row; the id it returns serves the look-up and the deletion
    // below.
    const qint64 id = filas.Guardar(c, std::nullopt, fila(501, 602, false));
    // The row was handed over without a GuidEconomia, yet the stored one must have it.
    EXPECT_FALSE(f.escalar(QStringLiteral("SELECT GuidEconomia FROM Economia WHERE IDTransaccion = ?"), {id}).isNull());
    const struct {
        int actividad, rubro;
        bool ingreso;
    } rechazadas[] = {{501, 603, false}, {501, 602, true}, {502, 601, true}};
    // Each row breaks one thing: 603 is an expense item of activity 502, 602 is an expense saved
    // as income, and 601 belongs to 501, not 502.
    for (const auto& r : rechazadas) {
        SCOPED_TRACE(r.rubro);
        try {
            filas.Guardar(c, std::nullopt, fila(r.actividad, r.rubro, r.ingreso));
            // Reached only if the save did not throw.
            ADD_FAILURE() << "stored";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.number, db::err::kOwnerRefused);
            EXPECT_EQ(e.description, QStringLiteral("Debe relacionar el asiento con un concepto"));
        }
    }
    // Only the first row is there, so the refused ones left nothing behind.
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM Economia")).toInt(), 1);
    filas.Eliminar(c, id);
    // Deleting through the owner must also leave one record of the removal under the table's name.
    EXPECT_EQ(f.escalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado WHERE NombreTabla = 'Economia'")).toInt(), 1);
}

}  // namespace
