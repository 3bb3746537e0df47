// The check-list table filled from the registry's views: which animals, the
// computed fields, the period it sets; ticks, chips and the sort column.
#include "FincaIlvo.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"

#include <gtest/gtest.h>

namespace {

class SeleccionIlvo : public FincaIlvo {
protected:
    // Column `campo` of the row of `nombre` after a fill, as text ("NULL").
    QString valor(const QString& nombre, const QString& campo)
    {
        const QVariant v = finca->escalar("SELECT " + campo + " FROM SeleccionIlvo WHERE nombre = ?", {nombre});
        if (v.isNull())
            return QStringLiteral("NULL");
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().date().toString(Qt::ISODate);
        return v.toString();
    }
    QStringList nombres(const QString& orden = QStringLiteral("nombre"))
    {
        QStringList r;
        for (const auto& f : seleccion().Filas(orden))
            r << f.valores[5].toString();
        return r;
    }
};

TEST_F(SeleccionIlvo, LaVistaDaLosCamposDelAnimalYSusPadres)
{
    llenar();
    EXPECT_EQ(nombres(), QStringList{"Lucera"});
    const std::pair<const char*, const char*> esperados[] = {
        {"numeromicrochip", "982 000123456789"}, {"prefijo", "NULL"}, {"anonacimiento", "2021"},
        {"letraanno", "L"}, {"orejaderecha", "12"}, {"orejaizquierda", "NULL"}, {"cola", "NULL"},
        {"genero", "Hembra"}, {"raza", "Merino"}, {"porcraza", "50"}, {"color", "Blanco"},
        {"tipoparto", "Simple"}, {"tipoconcepcion", "MN"}, {"nacimiento", "2021-03-15"},
        {"pesoajustadonacim", "3.5"}, {"pescrotal", "NULL"}, {"pesoajustado120", "30"},
        {"fechaajuste120", "2021-07-13"}, {"pesoajustado150", "NULL"}, {"fechaajuste150", "NULL"},
        {"pesoajustado210", "NULL"}, {"fechaajusteactual", "NULL"}, {"fechadestete", "NULL"},
        {"registropadre", "NULL"}, {"idpadre", "Rey"}, {"registromadre", "NULL"}, {"idmadre", "Luna"},
        {"seleccion", "false"}};
    for (const auto& [campo, esperado] : esperados)
        EXPECT_EQ(valor("Lucera", campo), QString::fromUtf8(esperado)) << campo;
    EXPECT_EQ(valor("Lucera", "idanimal"), QString::number(lucera));
    EXPECT_EQ(finca->escalar("SELECT typeof(idmadre) FROM SeleccionIlvo").toString(), "text");
}

TEST_F(SeleccionIlvo, LosPesosAjustadosSiguenLaReglaDeLosPesajes)
{
    // 150 days: 12 August; the nearest weighing within 15 days is 20 August
    // (158 days): (40 - 3.5) / 158 * 150 + 3.5. The evaluation age of 200
    // days finds the same weighing.
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2021-08-20', 40)", {lucera});
    sql("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAjustePeso', '160')");
    sql("INSERT INTO PEscrotal (IDAnimal, Fecha, PEscrotal) VALUES (?, '2021-06-01', 20), (?, '2021-09-01', 24)",
        {lucera, lucera});
    llenar();
    EXPECT_EQ(valor("Lucera", "pesoajustado150"), "38.15");
    EXPECT_EQ(valor("Lucera", "fechaajuste150"), "2021-08-12");
    EXPECT_EQ(valor("Lucera", "pesoajustadoactual"), "40.46");
    EXPECT_EQ(valor("Lucera", "fechaajusteactual"), "2021-08-22");
    EXPECT_EQ(valor("Lucera", "pescrotal"), "24");
    // Without a birth weighing a male counts from the default birth weight.
    sql("DELETE FROM Pesajes WHERE Fecha = '2021-03-15'");
    sql("UPDATE Animales SET Sexo = 0 WHERE IDAnimal = ?", {lucera});
    sql("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('PesoNacimientoMachos', '4')");
    llenar();
    EXPECT_EQ(valor("Lucera", "pesoajustadonacim"), "NULL");
    EXPECT_EQ(valor("Lucera", "pesoajustado120"), "30");  // (30 - 4) / 120 * 120 + 4
    EXPECT_EQ(valor("Lucera", "genero"), "Macho");
    // The settings as typed, taken to whole numbers with a half to the even
    // one: the birth weight B of (40 - B) / 158 * 150 + B, the margin that
    // reaches the weighing 8 days after 150 days, the evaluation age in days.
    struct Caso {
        const char *nombre, *valor, *campo, *esperado;
    };
    const Caso casos[] = {
        {"PesoNacimientoMachos", "3,5", "pesoajustado150", "38.18"},  // 4
        {"PesoNacimientoMachos", "2.5", "pesoajustado150", "38.08"},  // 2
        {"PesoNacimientoMachos", "4,6", "pesoajustado150", "38.23"},  // 5
        {"MargenPesoAjustado", "7,5", "pesoajustado150", "38.18"},    // 8 days: the weighing counts
        {"MargenPesoAjustado", "8,5", "pesoajustado150", "38.18"},
        {"MargenPesoAjustado", "6,5", "pesoajustado150", "NULL"},     // 6 days: it does not
        {"EdadAjustePeso", "159,5", "fechaajusteactual", "2021-08-22"},  // 160
        {"EdadAjustePeso", "160,5", "fechaajusteactual", "2021-08-22"},
    };
    for (const Caso& k : casos) {
        sql("UPDATE ParametrosVarios SET Valor = '4' WHERE Nombre = 'PesoNacimientoMachos'");
        sql("UPDATE ParametrosVarios SET Valor = '15' WHERE Nombre = 'MargenPesoAjustado'");
        sql("UPDATE ParametrosVarios SET Valor = '160' WHERE Nombre = 'EdadAjustePeso'");
        sql("UPDATE ParametrosVarios SET Valor = ? WHERE Nombre = ?", {QString::fromLatin1(k.valor), QString::fromLatin1(k.nombre)});
        llenar();
        EXPECT_EQ(valor("Lucera", k.campo), QString::fromLatin1(k.esperado)) << k.nombre << " " << k.valor;
    }
}

// The nearest weighing to each age, on either side of it: nearer after
// than before (150 days), as near on both sides (210 days: the first
// entered wins), nearer before with its hour (the evaluation age, 180
// days), a weighing without weight on the day itself, one outside the
// margin, and another animal's weighing on each day sought.
TEST_F(SeleccionIlvo, ElPesajeMasCercanoACadaLadoDeLaEdad)
{
    const qint32 otra = animal("Otra", "2019-01-01", -1, true);
    sql("INSERT INTO ParametrosVarios (Nombre, Valor) VALUES ('EdadAjustePeso', '180')");
    const std::pair<const char*, QVariant> pesajes[] = {
        {"2021-08-05", 40}, {"2021-08-17", 42},                         // 150: 7 before, 5 after
        {"2021-10-14", 55}, {"2021-10-08", 54}, {"2021-10-11", {}},     // 210: 3 after first, 3 before
        {"2021-09-14", 47}, {"2021-09-09 18:00:00", 46}, {"2021-09-30", 60}};  // 180: 3 after, 2 before
    for (const auto& [fecha, peso] : pesajes)
        sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, ?)", {lucera, QString::fromLatin1(fecha), peso});
    for (const char* fecha : {"2021-07-13", "2021-08-12", "2021-09-11", "2021-10-11"})
        sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, ?, 99)", {otra, QString::fromLatin1(fecha)});
    llenar();
    const std::pair<const char*, const char*> esperados[] = {
        {"pesoajustado120", "30"},    {"fechaajuste120", "2021-07-13"},
        {"pesoajustado150", "40.76"}, {"fechaajuste150", "2021-08-12"},     // (42 - 3.5) / 155 * 150 + 3.5
        {"pesoajustado210", "54.27"}, {"fechaajuste210", "2021-10-11"},     // (55 - 3.5) / 213 * 210 + 3.5
        {"pesoajustadoactual", "46.48"}, {"fechaajusteactual", "2021-09-11"},  // (46 - 3.5) / 178 * 180 + 3.5
        {"pesoajustadonacim", "3.5"}};
    for (const auto& [campo, esperado] : esperados)
        EXPECT_EQ(valor("Lucera", campo), QString::fromLatin1(esperado)) << campo;
}

TEST_F(SeleccionIlvo, SoloPresentesSinPajillasNacidosEnElPeriodo)
{
    animal("Pajilla", "2022-01-01", 0, true);
    sql("UPDATE Animales SET EsPajilla = -1 WHERE Nombre = 'Pajilla'");
    animal("Vendida", "2022-01-01", -1, false);
    animal("Vieja", "2019-06-02", -1, true);   // a day before the 1825 days
    animal("Borde", "2019-06-03", -1, true);
    animal("Alba", "2024-06-01", QVariant(), true);
    llenar();
    EXPECT_EQ(nombres(), (QStringList{"Alba", "Borde", "Lucera"}));
    EXPECT_EQ(valor("Alba", "genero"), "NULL");
    EXPECT_EQ(finca->escalar("SELECT date(Inicial) || ' ' || date(Final) FROM FechasListados").toString(),
              "2019-06-03 2024-06-01");
    // The second association's view gives the same rows.
    llenar(2);
    EXPECT_EQ(nombres(), (QStringList{"Alba", "Borde", "Lucera"}));
}

TEST_F(SeleccionIlvo, LaPurezaSeEscribeComoElNumero)
{
    const std::pair<const char*, std::pair<double, double>> casos[] = {
        {"62.5", {5, 8}}, {"50", {1, 2}}, {"0.25", {1, 400}}, {"100", {1, 1}}};
    for (const auto& [esperado, fraccion] : casos) {
        sql("DELETE FROM RazaAnimales");
        pureza(lucera, merino, fraccion.first, fraccion.second);
        llenar();
        EXPECT_EQ(valor("Lucera", "porcraza"), esperado);
    }
}

TEST_F(SeleccionIlvo, ElInventarioLlevaElAnimalEnLaPosicion19)
{
    auto st = finca->conexion()->prepare("SELECT * FROM cns_SeleccionIlvoInventario WHERE IDAnimal = ?");
    st.bindAll({lucera});
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(19).toInt(), lucera);
    EXPECT_EQ(st.value(14).toString(), "Luna");
    EXPECT_EQ(st.value(17).toString(), "Rey");
}

TEST_F(SeleccionIlvo, MarcasChipsYOrden)
{
    animal("Alba", "2023-01-01", -1, true, 0, 0, "982000111111111");
    llenar();
    auto s = seleccion();
    const auto filas = s.Filas();
    ASSERT_EQ(filas.size(), 2u);
    const qint64 alba = filas[0].clave, luc = filas[1].clave;

    // The same chip in either form is found on the other row, not on its own.
    EXPECT_EQ(s.FilaConChip("982000123456789", alba), luc);
    EXPECT_EQ(s.FilaConChip("982 000123456789", luc), 0);
    EXPECT_EQ(s.FilaConChip("", alba), 0);
    s.GuardarChip(alba, "982000222222222");
    EXPECT_EQ(valor("Alba", "numeromicrochip"), "982 000222222222");
    s.GuardarChip(alba, "");
    EXPECT_EQ(valor("Alba", "numeromicrochip"), "NULL");

    // Invert: a tick without value becomes true.
    sql("UPDATE SeleccionIlvo SET seleccion = NULL WHERE rowid = ?", {alba});
    s.GuardarSeleccion(luc, true);
    s.InvertirSeleccion();
    EXPECT_EQ(valor("Alba", "seleccion"), "true");
    EXPECT_EQ(valor("Lucera", "seleccion"), "false");
    s.SeleccionarTodo(true);
    EXPECT_EQ(finca->contar("SeleccionIlvo", "seleccion = -1"), 2);

    // Headers 5 and 9 sort alike; a column outside the grid sorts nothing.
    EXPECT_EQ(s.CampoDeOrden(5), s.CampoDeOrden(9));
    EXPECT_EQ(s.CampoDeOrden(5).value_or(""), "nombre");
    EXPECT_EQ(s.CampoDeOrden(35), std::nullopt);
    EXPECT_EQ(nombres(*s.CampoDeOrden(3)), (QStringList{"Lucera", "Alba"}));

    // A refill loses the ticks and chips of the earlier one.
    llenar();
    EXPECT_EQ(finca->contar("SeleccionIlvo", "seleccion = -1"), 0);
    EXPECT_THROW(s.GuardarSeleccion(alba + luc + 100, true), db::Error);
}

}  // namespace
