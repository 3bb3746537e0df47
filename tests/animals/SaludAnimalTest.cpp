// The rows of the ultrasound, fertility and treatment tabs: cell and row
// checks, stamped writes, and deletions with their tombstone and the
// treatment's supplies exit, all or nothing.

#include "support/FincaPrueba.h"

#include "animals/SaludAnimal.h"
#include "core/db/DbError.h"

using fincaprueba::FincaAnimales;
using SaludAnimal::Tipo;

namespace {

// Shared ground for these tests: animal 10 and a few catalogue rows whose keys (905, 906, 903,
// 902) the test bodies repeat as literals, so a key changed here must change there too.
class Salud : public FincaAnimales {
protected:
    void SetUp() override
    {
        // The base fixture prepares itself before the first row is added; the inserts below build
        // on it.
        FincaAnimales::SetUp();
        animal(10, QStringLiteral("Trueno"), false, QDate(2019, 1, 1));
        // Activo is -1 for a treatment in use and 0 for a retired one. The list test expects the
        // full list to be exactly one longer than the filtered one, so a second inactive row here
        // would break it.
        ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (905, 'Ivermectina', -1)"));
        ejecutar(QStringLiteral("INSERT INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento, Activo) VALUES (906, 'Antiguo', 0)"));
        ejecutar(QStringLiteral("INSERT INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (903, 'Cojera')"));
        ejecutar(QStringLiteral("INSERT INTO ListaCuentasKardex (IDListaCuentasKardex, Descripcion) VALUES (902, 'Sanidad')"));
    }
    // Counts tombstones by table name alone, so it sees every deletion made from that table during
    // the test. Where one particular row matters, the GUID is matched as well.
    qint64 lapidas(const QString& tabla) const
    {
        return contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = ?"), {tabla});
    }
};

}  // namespace

TEST_F(Salud, LasCeldasSeCompruebanPorSuClase)
{
    // Today is handed to the validator as a fixed day, so the limit falls between 2024/03/01 and
    // 2024/03/02 whatever the clock says.
    const QDate hoy(2024, 3, 1);
    // An empty error marks an accepted cell, and only then does guardado count; for a refused cell
    // it is left blank and not compared.
    struct Caso {
        Tipo tipo;
        int columna;
        QVariant tecleado;
        QVariant guardado;
        QString error;
    };
    const QString noFecha = QStringLiteral("Debe capturar una fecha, formato yyyy/mm/dd");
    // Dates are taken year first or day first: 05/02/2024 is 5 February, and 02/03/2024 is 2
    // March, a day after today, which an ultrasound accepts. Decimals pass with a comma or a
    // point, so "12,5" gives 12.5 and "1.5" gives 1.5.
    const Caso casos[] = {
        {Tipo::Fertilidad, 0, QStringLiteral("2024/03/01"), QDate(2024, 3, 1), {}},  // today passes
        {Tipo::Fertilidad, 0, QStringLiteral("05/02/2024"), QDate(2024, 2, 5), {}},
        {Tipo::Fertilidad, 0, QStringLiteral("2024/03/02"), {}, QStringLiteral("La fecha no puede ser mayor a hoy")},
        {Tipo::Fertilidad, 0, QStringLiteral("ayer"), {}, noFecha},
        {Tipo::Fertilidad, 0, QString(), {}, noFecha},  // an emptied fertility date is no date
        {Tipo::Fertilidad, 0, QStringLiteral("  "), {}, noFecha},
        {Tipo::Fertilidad, 1, QStringLiteral("Buena motilidad"), QStringLiteral("Buena motilidad"), {}},
        {Tipo::Ultrasonido, 1, QStringLiteral("12,5"), 12.5, {}},
        {Tipo::Ultrasonido, 2, QStringLiteral("dos"), {}, QStringLiteral("Debe digitar un número")},
        {Tipo::Curativa, 0, QStringLiteral("31/12/2030"), QDate(2030, 12, 31), {}},  // only fertility refuses a later day
        {Tipo::Ultrasonido, 0, QStringLiteral("02/03/2024"), QDate(2024, 3, 2), {}},
        {Tipo::Preventiva, 2, QStringLiteral("1.5"), 1.5, {}},
    };
    for (const Caso& c : casos) {
        const SaludAnimal::Celda r = SaludAnimal::ValidarCelda(c.tipo, c.columna, c.tecleado, hoy);
        // The typed text goes into the failure message because the loop gives no other sign of
        // which case failed.
        EXPECT_EQ(r.error, c.error) << c.tecleado.toString().toStdString();
        if (c.error.isEmpty()) {
            EXPECT_EQ(r.valor, c.guardado) << c.tecleado.toString().toStdString();
        }
    }
}

TEST_F(Salud, UnaFilaIncompletaNombraSuPrimeraColumnaVacia)
{
    // Ultrasound: date and loin area; depth and technicians may stay empty.
    EXPECT_EQ(SaludAnimal::ColumnaFaltante(Tipo::Ultrasonido, {QVariant(), QVariant(), 3, QString(), QString()}), 0);
    // -1 means that nothing required is missing; any other result is the zero-based position of
    // the first gap, as with the 0 above for a row with neither date nor loin area.
    EXPECT_EQ(SaludAnimal::ColumnaFaltante(Tipo::Ultrasonido, {QDate(2024, 1, 1), 10.0, QVariant(), QVariant(), QVariant()}), -1);
    // A description is missing with no value or the empty text; blanks are typed text.
    EXPECT_EQ(SaludAnimal::ColumnaFaltante(Tipo::Fertilidad, {QDate(2024, 1, 1), QString()}), 1);
    EXPECT_EQ(SaludAnimal::ColumnaFaltante(Tipo::Fertilidad, {QDate(2024, 1, 1), QStringLiteral("  ")}), -1);
    // The position returned for a missing cell is also the index into Columnas, which is how the
    // gap gets its title: 1 leads to the description.
    EXPECT_EQ(SaludAnimal::Columnas(Tipo::Fertilidad)[1].titulo, QStringLiteral("Descripción"));
}

TEST_F(Salud, UnTextoDeBlancosSeGuardaComoSeEscribeYUnoVacioQuedaNulo)
{
    struct Caso {
        Tipo tipo;
        QVariantList valores;
        QString consulta;
        QVariant guardado;
    };
    // The order matters, since the rows pile up in the same tables. The second query has no filter
    // and relies on its row being the only ultrasound so far; the third picks its own by date, 6
    // February against the earlier 5 February.
    const Caso casos[] = {
        {Tipo::Fertilidad, {QDate(2024, 2, 5), QStringLiteral("  ")}, QStringLiteral("SELECT Descripcion FROM Fertilidad"),
         QStringLiteral("  ")},
        {Tipo::Ultrasonido, {QDate(2024, 2, 5), 10.0, QVariant(), QStringLiteral(" "), QString()},
         QStringLiteral("SELECT CodigoTecnicoMuestra FROM MedicionUltrasonido"), QStringLiteral(" ")},
        {Tipo::Ultrasonido, {QDate(2024, 2, 6), 10.0, QVariant(), QString(), QString()},
         QStringLiteral("SELECT CodigoTecnicoInterpreta FROM MedicionUltrasonido WHERE date(Fecha) = '2024-02-06'"), QVariant()},
    };
    for (const Caso& c : casos) {
        // Key 0 asks for a new row and the result is its key. A failed save stops the test here,
        // as the query would then read nothing of use.
        ASSERT_GT(SaludAnimal::Guardar(*con(), c.tipo, 10, 0, c.valores), 0);
        const QVariant v = escalar(c.consulta);
        // Null is compared on its own because a null and an empty text both turn into an empty
        // string, so toString() could not tell them apart.
        EXPECT_EQ(v.isNull(), c.guardado.isNull()) << c.consulta.toStdString();
        if (!c.guardado.isNull()) {
            EXPECT_EQ(v.toString(), c.guardado.toString()) << c.consulta.toStdString();
        }
    }
}

TEST_F(Salud, LasFilasSeEstampanYAlBorrarDejanSuLapida)
{
    for (Tipo t : {Tipo::Ultrasonido, Tipo::Fertilidad}) {
        const QString tabla = SaludAnimal::Tabla(t);
        // The loin area goes in as typed text, "12,5", without passing through ValidarCelda, so
        // the save itself has to turn it into the 12.5 read back below.
        const QVariantList valores = t == Tipo::Fertilidad
                                         ? QVariantList{QDate(2024, 2, 5), QStringLiteral("Apto")}
                                         : QVariantList{QDate(2024, 2, 5), QStringLiteral("12,5"), QVariant(), QStringLiteral("T1"), QVariant()};
        const qint64 clave = SaludAnimal::Guardar(*con(), t, 10, 0, valores);
        ASSERT_GT(clave, 0);
        const auto filas = SaludAnimal::Leer(*con(), t, 10);
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_EQ(filas[0].clave, clave);
        EXPECT_EQ(filas[0].valores[0], QVariant(QDate(2024, 2, 5)));
        if (t == Tipo::Ultrasonido) {
            EXPECT_DOUBLE_EQ(filas[0].valores[1].toDouble(), 12.5);
        }
        // The GUID column has a different name in each table. Its value is fetched now because the
        // row is gone by the time the tombstone is checked.
        const QString guid = escalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                         .arg(t == Tipo::Fertilidad ? QStringLiteral("GuidMachoFertilidad")
                                                                    : QStringLiteral("GuidMedicionUltrasonido"),
                                              tabla),
                                     {clave})
                                 .toString();
        EXPECT_FALSE(guid.isEmpty());
        // The stamp is pushed back to 2000 so that the check after the second save can't be met by
        // the one left from the insert.
        ejecutar(QStringLiteral("UPDATE %1 SET Modificado = '2000-01-01' WHERE rowid = ?").arg(tabla), {clave});
        // The same call with an existing key rewrites that row instead of adding another.
        SaludAnimal::Guardar(*con(), t, 10, clave, valores);
        EXPECT_EQ(contar(tabla, QStringLiteral("rowid = ? AND Modificado > '2020-01-01'"), {clave}), 1) << tabla.toStdString();

        // These two types are deleted with an empty ledger callback; only the treatment test below
        // supplies one.
        SaludAnimal::Borrar(*con(), t, clave, {});
        EXPECT_EQ(contar(tabla, QStringLiteral("IDAnimal = 10")), 0);
        EXPECT_EQ(contar(QStringLiteral("RegistroEliminado"), QStringLiteral("NombreTabla = ? AND GuidRegistro = ?"), {tabla, guid}), 1);
    }
}

TEST_F(Salud, UnTratamientoBorradoDevuelveSuSalidaOSeQueda)
{
    ejecutar(QStringLiteral("INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor, IDListaCuentasKardex) "
                            "VALUES (10, '2024-02-01', 905, 2.5, 902)"));
    // No supplies account is given for the curative row, and the checks at the end leave its
    // account alone.
    ejecutar(QStringLiteral("INSERT INTO Curativa (IDAnimal, Fecha, IDDiagnostico, IDTratamiento, Tratamiento, Valor) "
                            "VALUES (10, '2024-02-03', 903, 905, '905', 1)"));
    struct Llamada {
        qint64 tratamiento;
        QDate fecha;
        int motivo;
        double cantidad;
        qint64 cuenta;
    };
    std::vector<Llamada> llamadas;
    // The callback captures this flag by reference, so flipping it later changes the answer of the
    // same ledger without building a new one.
    bool acepta = false;
    // Stands in for the ledger: it records what it was asked to remove before answering, so a
    // refused request is logged too.
    const SaludAnimal::QuitarSalida kardex = [&](qint64 t, const QDate& f, int m, double q, qint64 c) {
        llamadas.push_back({t, f, m, q, c});
        return acepta;
    };
    const qint64 prev = escalar(QStringLiteral("SELECT rowid FROM PreventivaAplicada")).toLongLong();
    const qint64 cur = escalar(QStringLiteral("SELECT rowid FROM Curativa")).toLongLong();

    // The ledger refuses: the row, and no tombstone, stay.
    EXPECT_THROW(SaludAnimal::Borrar(*con(), Tipo::Preventiva, prev, kardex), db::Error);
    // Both counts are needed: a deletion undone halfway could keep the row and still leave a
    // tombstone, or the reverse.
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")), 1);
    EXPECT_EQ(lapidas(QStringLiteral("PreventivaAplicada")), 0);

    acepta = true;
    SaludAnimal::Borrar(*con(), Tipo::Preventiva, prev, kardex);
    SaludAnimal::Borrar(*con(), Tipo::Curativa, cur, kardex);
    EXPECT_EQ(contar(QStringLiteral("PreventivaAplicada")) + contar(QStringLiteral("Curativa")), 0);
    EXPECT_EQ(lapidas(QStringLiteral("PreventivaAplicada")), 1);
    EXPECT_EQ(lapidas(QStringLiteral("Curativa")), 1);
    // Three calls: the refused preventive at index 0, the same one accepted at 1, and the curative
    // at 2. The assertion also keeps the indexing below within bounds.
    ASSERT_EQ(llamadas.size(), 3u);
    EXPECT_EQ(llamadas[1].tratamiento, 905);
    EXPECT_EQ(llamadas[1].fecha, QDate(2024, 2, 1));
    // The preventive row goes out under reason 3, with its own date, its Valor of 2.5 as the
    // quantity and its account 902.
    EXPECT_EQ(llamadas[1].motivo, 3);
    EXPECT_DOUBLE_EQ(llamadas[1].cantidad, 2.5);
    EXPECT_EQ(llamadas[1].cuenta, 902);
    EXPECT_EQ(llamadas[2].motivo, 2);  // curative: its own exit reason
    EXPECT_EQ(llamadas[2].fecha, QDate(2024, 2, 3));
}

TEST_F(Salud, LasListasDeTratamientos)
{
    // The flag set to true leaves out inactive treatments, here just 906.
    EXPECT_EQ(SaludAnimal::Tratamientos(*con(), false).size(), SaludAnimal::Tratamientos(*con(), true).size() + 1);
    for (const auto& [id, texto] : SaludAnimal::Tratamientos(*con(), true))
        EXPECT_NE(id, 906) << "an inactive treatment leaves the curative list";

    // A curative row keeps the chosen treatment as its number, also in IDTratamiento.
    const qint64 clave = SaludAnimal::Guardar(*con(), Tipo::Curativa, 10, 0,
                                              {QDate(2024, 2, 1), qint64(903), qint64(905), QStringLiteral("2"), qint64(902)});
    // Joining with || yields null if any part is null, so this one comparison also proves that all
    // three columns were filled.
    EXPECT_EQ(escalar(QStringLiteral("SELECT Tratamiento || '/' || IDTratamiento || '/' || IDAnimal FROM Curativa WHERE rowid = ?"),
                      {clave})
                  .toString(),
              QStringLiteral("905/905/10"));
    // Reading gives back the treatment's key in column 2, not its description, so the value can be
    // saved again as it is.
    EXPECT_EQ(SaludAnimal::Leer(*con(), Tipo::Curativa, 10)[0].valores[2], QVariant(qint64(905)));
}
