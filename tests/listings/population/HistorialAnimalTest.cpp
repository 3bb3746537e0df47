#include "FincaPoblacion.h"

#include "core/Reloj.h"
#include "listings/columns/MotorCalculo.h"
#include "listings/columns/ValoresAnimal.h"
#include "listings/pages/MarcoListado.h"
#include "listings/population/HistorialAnimal.h"
#include "support/LecturaRechazada.h"

#include <QDir>
#include <QFile>

using namespace basListados;
using namespace basListados::poblacion;

namespace {

class HistorialAnimal : public FincaPoblacionTest {
protected:
    // A ewe with every section filled: births (twins first), services and
    // checks around them, milk, weighings, treatments, paddocks, farms.
    void historia()
    {
        auto e = [this](const char* sql, const QVariantList& v = {}) { finca->ejecutar(QString::fromUtf8(sql), v); };
        e("INSERT OR REPLACE INTO ListaTipoParto (IDTipoParto, descripcion) VALUES (1, 'Sencillo'), (2, 'Doble'), (3, 'Triple')");
        e("INSERT OR REPLACE INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (1, 'Merino', 'MER'), (2, 'Lacaune', 'LAC')");
        carnero = alta("Carnero <1>", 0, "2019-03-01");
        oveja = alta("Oveja Historia", -1, "2020-02-10", 0, carnero);
        e("UPDATE Animales SET IDTipoParto = 1, NumAsoc = 'A-77', FechaIngresoGranja = '2020-02-10' WHERE IDAnimal = ?",
          {oveja});
        e("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) VALUES (?, 1, 1, 2, 2, 1, 2)",
          {oveja});
        cordera = alta("Gemela A", -1, "2022-02-01", oveja, carnero);
        cordero = alta("Gemelo B", 0, "2022-02-01", oveja, carnero);
        cordera3 = alta("Tercera", -1, "2023-03-01", oveja, carnero);

        e("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria, IDCria2, Sexo, SexoCria2, Peso, PesoCria2) "
          "VALUES (?, 1, '2022-02-01', ?, ?, -1, 0, 4.0, 3.5)", {oveja, cordera, cordero});
        e("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro, Observaciones) "
          "VALUES (?, '2022-02-01', -1, ?, 'Monta <natural>'), (?, '2022-10-01', -1, ?, NULL)",
          {oveja, carnero, oveja, carnero});
        e("INSERT INTO Palpaciones (IDAnimal, Fecha, DiasGestacion, FechaPartoEsperado) VALUES "
          "(?, '2022-02-01', 0, NULL), (?, '2022-09-01', 30, '2023-01-29')", {oveja, oveja});
        e("INSERT INTO Partos (IDAnimal, IDParto, Fecha, IDCria3, Sexo, SexoCria3, PesoCria3) "
          "VALUES (?, 2, '2023-03-01', ?, NULL, -1, 3.9)", {oveja, cordera3});
        e("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2023-03-11', 2.0), (?, '2023-04-10', 3.0)",
          {oveja, oveja});
        e("INSERT INTO Secado (IDAnimal, Fecha) VALUES (?, '2023-09-01')", {oveja});

        e("INSERT INTO Pesajes (IDAnimal, Fecha, Peso) VALUES (?, '2023-01-01', 50), (?, '2023-01-11', 51), "
          "(?, '2023-02-10', 54.5)", {oveja, oveja, oveja});
        e("INSERT INTO CondicionCorporal (IDAnimal, Fecha, Condicion) VALUES (?, '2023-06-01', 3.5)", {oveja});

        e("INSERT OR REPLACE INTO ListaDiagnosticos (IDDiagnostico, Descripcion) VALUES (7, 'Cojera')");
        e("INSERT OR REPLACE INTO ListaPreventiva (IDPreventiva, DescripcionTratamiento) VALUES (3, 'Vacuna clostridial')");
        e("INSERT INTO PreventivaAplicada (IDAnimal, Fecha, IDPreventiva, Valor) VALUES (?, '2023-05-05', 3, 12)",
          {oveja});
        e("INSERT INTO Curativa (IDAnimal, Fecha, IDDiagnostico, Tratamiento, Valor) "
          "VALUES (?, '2023-05-05', 7, 'Pediluvio', 30)", {oveja});

        e("INSERT INTO Potreros (Nombre) VALUES ('Norte')");
        norte = qint32(finca->conexion()->lastInsertRowId());
        e("INSERT INTO Potreros (Nombre) VALUES ('Sur')");
        sur = qint32(finca->conexion()->lastInsertRowId());
        e("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida) VALUES "
          "(?, ?, '2022-01-01', '2022-03-01'), (?, ?, '2022-03-01', '2022-06-01'), (?, ?, '2022-06-01', '2023-01-01'), "
          "(?, ?, '2023-01-01', '2023-06-01'), (999, ?, '2023-06-01', NULL)",
          {norte, oveja, sur, oveja, norte, oveja, sur, oveja, oveja});

        e("INSERT INTO Trazabilidad (IDAnimal, NombreFinca, NombreBaseDatos, Departamento, Municipio, Vereda, "
          "FechaEntrada, FechaSalida) VALUES (?, 'El Origen', 'origen.fin', NULL, NULL, 'La Loma', '2020-02-10', "
          "'2021-05-01'), (?, 'La Esperanza', 'esperanza.fin', NULL, NULL, NULL, '2021-05-01', NULL)",
          {oveja, oveja});
        e("UPDATE VeskObjetos SET Modificado = '2024-05-21 08:00:00' WHERE Nombre = 'Partos'");
    }

    QString pagina(qint32 id)
    {
        EXPECT_TRUE(ListHistorialAnimal(*finca->conexion(), id, ruta));
        return QString::fromUtf8(leer(ruta));
    }
};

TEST_F(HistorialAnimal, AnimalQueNoExiste)
{
    const QString t = pagina(987654);
    compararConReferencia(QStringLiteral("historia-sin-animal.htm"), t.toUtf8());
    EXPECT_EQ(t.count(kSinDatos), 7);
    EXPECT_TRUE(t.endsWith(QStringLiteral("<H2>Trazabilidad</H2>\r\n") + kSinDatos + QStringLiteral("\r\n")));
}

TEST_F(HistorialAnimal, OvejaConTodasLasSecciones)
{
    historia();
    const QString t = pagina(oveja);
    compararConReferencia(QStringLiteral("historia-oveja.htm"), t.toUtf8());
    // Birth, then the service of the same day, then the check.
    const qsizetype parto = t.indexOf(QStringLiteral("<TD>Parto</TD>"));
    const qsizetype servicio = t.indexOf(QStringLiteral("<TD>Servicio</TD>"));
    const qsizetype chequeo = t.indexOf(QStringLiteral("<TD>Chequeo</TD>"));
    EXPECT_LT(parto, servicio);
    EXPECT_LT(servicio, chequeo);
    EXPECT_TRUE(t.contains(QStringLiteral("</TR><TR><TD>&nbsp;</TD>\r\n<TD>1-feb-2022</TD>\r\n<TD>Servicio</TD>")));
    // The check before a service that comes before the pending birth: plain
    // form, the date as the program writes a short date.
    EXPECT_TRUE(t.contains(QStringLiteral("</TR><TD>&nbsp;</TD>\r\n<TD>01/09/2022</TD>\r\n<TD>Chequeo</TD>")));
    EXPECT_TRUE(t.contains(QStringLiteral("Prolificidad: Gemelar")));
    EXPECT_TRUE(t.contains(QStringLiteral("Prolificidad: Trillizos")));
    EXPECT_TRUE(t.contains(QStringLiteral("Carnero &lt;1&gt;")));
    // Curative before preventive on one date; the fourth and fifth stays only.
    EXPECT_LT(t.indexOf(QStringLiteral("<TD>Curativa</TD>")), t.indexOf(QStringLiteral("<TD>Preventiva</TD>")));
    // The treatments' value is money.
    EXPECT_TRUE(t.contains(QStringLiteral("<TD>Pediluvio</TD>\r\n<TD>$30</TD>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<TD>Vacuna clostridial</TD>\r\n<TD>$12</TD>")));
    EXPECT_EQ(t.count(QStringLiteral("<TD>Sur</TD>")) + t.count(QStringLiteral("<TD>Pot.No. 999</TD>")), 2);
    EXPECT_FALSE(t.contains(QStringLiteral("<TD>Norte</TD>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<TD>La Loma&nbsp;</TD>\r\n<TD>2020-02-10&nbsp;</TD>")));
    EXPECT_TRUE(t.contains(QStringLiteral("<TD>&nbsp;</TD>\r\n</TR>\r\n</TABLE>")));
}

// The treatments' streams meet by their moments: a preventive at 08:00
// comes before a curative at 10:00 of the same day.
TEST_F(HistorialAnimal, LosTratamientosDeUnDiaVanPorSuHora)
{
    historia();
    finca->ejecutar("UPDATE Curativa SET Fecha = '2023-05-05 10:00:00' WHERE IDAnimal = ?", {oveja});
    finca->ejecutar("UPDATE PreventivaAplicada SET Fecha = '2023-05-05 08:00:00' WHERE IDAnimal = ?", {oveja});
    const QString t = pagina(oveja);
    EXPECT_LT(t.indexOf(QStringLiteral("<TD>Preventiva</TD>")), t.indexOf(QStringLiteral("<TD>Curativa</TD>")));
}

// The category line counts whole months of 30.416 days up to the
// projection date (15 June 2024), as the listings count them.
TEST_F(HistorialAnimal, LaCategoriaCuentaMesesDeTreintaDiasYMedio)
{
    const struct {
        const char* nacimiento;
        const char* categoria;
    } casos[] = {
        {"2024-03-16", "Hembra Lactante"},        // 91 days: 2.99 months
        {"2024-03-14", "Hembra Crecimiento I"},   // 93 days: 3.06 months
        {"2023-12-18", "Hembra Crecimiento I"},   // 180 days: 5.92 months
        {"2023-12-14", "Hembra Crecimiento II"},  // 184 days: 6.05 months
    };
    for (const auto& k : casos) {
        const qint32 id = alta(QStringLiteral("Cordera"), -1, QString::fromLatin1(k.nacimiento));
        EXPECT_TRUE(pagina(id).contains(QStringLiteral("Categoria :</TH>\r\n<TD width='40%' align='right'>")
                                        + QString::fromLatin1(k.categoria) + QStringLiteral("</TD>")))
            << k.nacimiento;
    }
}

// A category's maximum age is read as a whole number, halves to the even
// neighbour (2.5 months is 2, 3.5 is 4), on the history page and on the
// listings' flock read alike: an age equal to it belongs to the next one.
TEST_F(HistorialAnimal, LaEdadMaximaDeUnaCategoriaSeLeeComoNumeroEntero)
{
    finca->ejecutar("UPDATE Categorias SET Nombre = 'N-' || Etiqueta");
    const QDate dia(2024, 6, 30);
    const qint32 dosMeses = alta("dosMeses", -1, dia.addDays(-70).toString(Qt::ISODate));    // 2.30 months
    const qint32 tresMeses = alta("tresMeses", -1, dia.addDays(-100).toString(Qt::ISODate)); // 3.29 months
    const struct {
        double maxima;
        const char* dos;
        const char* tres;
    } casos[] = {
        {2.5, "N-Hembra Crecimiento I", "N-Hembra Crecimiento I"},
        {3.5, "N-Hembra Lactante", "N-Hembra Lactante"},
        {2.4, "N-Hembra Crecimiento I", "N-Hembra Crecimiento I"},
        {2.6, "N-Hembra Lactante", "N-Hembra Crecimiento I"},
    };
    db::Connection& c = *finca->conexion();
    for (const auto& k : casos) {
        finca->ejecutar("UPDATE Categorias SET Maxima = ? WHERE Etiqueta = 'Hembra Lactante'", {k.maxima});
        const QHash<qint32, QString> rebano = Categorias(c, dia, dia);
        EXPECT_EQ(Categoria(c, dosMeses, dia, dia).toStdString(), k.dos) << k.maxima;
        EXPECT_EQ(Categoria(c, tresMeses, dia, dia).toStdString(), k.tres) << k.maxima;
        EXPECT_EQ(rebano.value(dosMeses).toStdString(), k.dos) << k.maxima;
        EXPECT_EQ(rebano.value(tresMeses).toStdString(), k.tres) << k.maxima;
    }
}

// Without a sex or a birth date an animal has no category ("  -"), on the
// history page as in the listings' flock read: a birth date stored as an
// empty text is no date either.
TEST_F(HistorialAnimal, SinSexoNiNacimientoNoHayCategoria)
{
    const QDate dia(2024, 6, 30);
    const qint32 sinSexo = alta(QStringLiteral("SinSexo"), QVariant(), QStringLiteral("2024-01-01"));
    const qint32 sinFecha = alta(QStringLiteral("SinFecha"), -1, QString());
    const qint32 fechaVacia = alta(QStringLiteral("FechaVacia"), -1, QStringLiteral(""));
    finca->ejecutar("UPDATE Animales SET Nacimiento = NULL WHERE IDAnimal = ?", {sinFecha});
    db::Connection& c = *finca->conexion();
    const QHash<qint32, QString> rebano = Categorias(c, dia, dia);
    for (const qint32 id : {sinSexo, sinFecha, fechaVacia}) {
        EXPECT_EQ(Categoria(c, id, dia, dia).toStdString(), "  -") << id;
        EXPECT_EQ(rebano.value(id).toStdString(), "  -") << id;
    }
}

// A slot's share is the numerator over the denominator, times 100, then
// rounded: 57.5 over 100 is 57.49999… and gives 57, 54.5 over 100 gives 55
// (100 times the numerator first would give 58 and 54); the listings' flock
// read writes the same text.
TEST_F(HistorialAnimal, LaParteDeUnaRazaSeDivideAntesDeMultiplicarPorCien)
{
    finca->ejecutar("INSERT OR REPLACE INTO Razas (IDRaza, Nombre, NombreCorto) VALUES (1, 'Merino', 'MER'), (2, 'Lacaune', 'LAC')");
    const struct {
        double num1, den1, num2, den2;
        const char* texto;
    } casos[] = {
        {57.5, 100, 42.5, 100, "57MER_42LAC"},
        {54.5, 100, 45.5, 100, "55MER_46LAC"},
        {23, 40, 17, 40, "57MER_42LAC"},
        {1, 8, 7, 8, "12MER_88LAC"},
        {3, 0, 0, 1, "3MER"},
    };
    db::Connection& c = *finca->conexion();
    for (const auto& k : casos) {
        const qint32 id = alta(QStringLiteral("Mestiza"), -1, QStringLiteral("2022-01-01"));
        finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2) VALUES (?, 1, ?, ?, 2, ?, ?)",
                        {id, k.num1, k.den1, k.num2, k.den2});
        EXPECT_EQ(RazaAnimal(c, id).toStdString(), k.texto) << k.num1 << "/" << k.den1;
        EXPECT_EQ(RazasAnimales(c).value(id).toStdString(), k.texto) << k.num1 << "/" << k.den1;
    }
    // A share whose breed is gone, or one that rounds to 0, still puts its
    // "_" after the text before it.
    const qint32 sinRaza = alta(QStringLiteral("SinRaza"), -1, QStringLiteral("2022-01-01"));
    const qint32 sinParte = alta(QStringLiteral("SinParte"), -1, QStringLiteral("2022-01-01"));
    finca->ejecutar("INSERT INTO RazaAnimales (IDAnimal, IDRaza1, Num1, Den1, IDRaza2, Num2, Den2, IDRaza3, Num3, Den3) VALUES "
                    "(?, 1, 1, 2, 999, 1, 2, 2, 1, 2), (?, 1, 1, 2, 2, 1, 1000, 2, 1, 4)",
                    {sinRaza, sinParte});
    for (const auto& [id, texto] : {std::pair{sinRaza, "50MER_"}, {sinParte, "50MER__25LAC"}}) {
        EXPECT_EQ(RazaAnimal(c, id).toStdString(), texto) << id;
        EXPECT_EQ(RazasAnimales(c).value(id).toStdString(), texto) << id;
    }
}

// A twin without a birth type takes it from its dam's birth once.
TEST_F(HistorialAnimal, TipoPartoDeGemeloSeEscribeUnaVez)
{
    historia();
    finca->ejecutar("UPDATE Animales SET Modificado = '2020-01-01 00:00:00' WHERE IDAnimal = ?", {cordera});
    const QString t = pagina(cordera);
    EXPECT_TRUE(t.contains(QStringLiteral("Tipo Parto :</TH>\r\n<TD width='40%' align='right'>Doble</TD></TR>")));
    const auto leerFila = [&] {
        db::Statement st = finca->conexion()->prepare(
            QStringLiteral("SELECT IDTipoParto, Modificado FROM Animales WHERE IDAnimal = ?"));
        st.bind(1, cordera);
        st.next();
        return std::make_pair(st.value(0).toInt(), st.value(1).toString());
    };
    const auto primera = leerFila();
    EXPECT_EQ(primera.first, 2);
    EXPECT_FALSE(primera.second.startsWith(QStringLiteral("2020-01-01")));
    finca->ejecutar("UPDATE Animales SET Modificado = '2020-01-02 00:00:00' WHERE IDAnimal = ?", {cordera});
    EXPECT_TRUE(pagina(cordera).contains(QStringLiteral("Doble")));
    EXPECT_EQ(leerFila().second.left(10), QStringLiteral("2020-01-02"));
    // An animal without a birth record shows nothing and writes nothing.
    EXPECT_TRUE(pagina(carnero).contains(QStringLiteral("Tipo Parto :</TH>\r\n<TD width='40%' align='right'>&nbsp;</TD>")));
}

// Days in milk of 0 (a cut-off the day before the first milking): the
// average is a division by zero for the handler, at the results' step, and
// stays without text.
TEST_F(HistorialAnimal, CeroDiasEnLecheVanAlManejador)
{
    finca->ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento) VALUES ('Lola', -1, '2020-01-01')");
    const qint32 lola = qint32(finca->conexion()->lastInsertRowId());
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-01-01', 1)", {lola});
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-01-10', 3)", {lola});
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbIgnore);
    const qint64 antes = finca->contar("RegistroErrores");
    const FigurasLeche f = ProduccionLechera(*finca->conexion(), lola, QDate(2024, 1, 9));
    EXPECT_EQ(f.dias, "0");
    EXPECT_EQ(f.promedio, "");
    EXPECT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
    EXPECT_EQ(finca->conexion()
                  ->scalar("SELECT Numero || '|' || Procedimiento || '|' || Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1")
                  .toString(),
              "11|ProduccionLechera|8");
    // Two days earlier the days in milk are negative: no litres over them, 0.00.
    dialogos.limpiar();
    const FigurasLeche antesDelOrdeno = ProduccionLechera(*finca->conexion(), lola, QDate(2024, 1, 7));
    EXPECT_EQ(antesDelOrdeno.dias, "-2");
    EXPECT_EQ(antesDelOrdeno.promedio, "0.00");
    EXPECT_TRUE(dialogos.mensajes().empty());
}

// Two recordings of one moment come as the file returns the recordings by
// date (through its index by animal, date and litres, the lower first), not
// in the order they were entered: the later one read begins the next stretch.
TEST_F(HistorialAnimal, LosControlesDeUnMomentoVanPorSusLitros)
{
    finca->ejecutar("INSERT INTO Animales (Nombre, Sexo, Nacimiento) VALUES ('Lola', -1, '2020-01-01')");
    const qint32 lola = qint32(finca->conexion()->lastInsertRowId());
    finca->ejecutar("INSERT INTO Partos (IDAnimal, Fecha, IDParto) VALUES (?, '2024-01-01', 1)", {lola});
    finca->ejecutar("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros) VALUES (?, '2024-01-10', 10), "
                    "(?, '2024-01-20', 30), (?, '2024-01-20', 20)",
                    {lola, lola, lola});
    EXPECT_EQ(finca->conexion()
                  ->scalar("SELECT group_concat(Litros, ' ') FROM (SELECT Litros FROM ControlLechero WHERE IDAnimal = ? "
                           "AND Fecha >= '2024-01-10' AND Fecha < '2024-03-03' ORDER BY Fecha)",
                           {lola})
                  .toString(),
              "10.0 20.0 30.0");
    const FigurasLeche f = ProduccionLechera(*finca->conexion(), lola, QDate(2024, 3, 1));
    EXPECT_EQ(f.acumulado, "160");
}

// A page file that cannot be written is the handler's, as the page's first
// step: nothing is shown as written.
TEST_F(HistorialAnimal, ElArchivoQueNoSeEscribeVaAlManejador)
{
    historia();
    QFile::remove(ruta);
    ASSERT_TRUE(QDir().mkpath(ruta + QStringLiteral("/dentro")));
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    const qint64 antes = finca->contar("RegistroErrores");
    EXPECT_FALSE(ListHistorialAnimal(*finca->conexion(), oveja, ruta));
    EXPECT_EQ(dialogos.mensajes().size(), 1u);
    EXPECT_EQ(finca->contar("RegistroErrores") - antes, 1);
    EXPECT_EQ(finca->conexion()->scalar("SELECT Procedimiento || '|' || Objeto || '|' || Paso FROM RegistroErrores "
                                        "ORDER BY rowid DESC LIMIT 1").toString(),
              "ListHistorialAnimal|basListados|1");
    EXPECT_TRUE(QDir(ruta).removeRecursively());
}

// A failed read is reported under the step the page had reached: the farm
// data, the summary's rows, each section's queries.
TEST_F(HistorialAnimal, CadaLecturaFallidaLlevaSuPaso)
{
    historia();
    const struct {
        const char* tabla;
        int paso;
    } casos[] = {
        {"DatosFinca", 3},         {"RazaAnimales", 17},  {"Categorias", 21},
        {"CaloresServicios", 38},  {"Palpaciones", 39},   {"Pesajes", 139},        {"CondicionCorporal", 140},
        {"Curativa", 183},         {"PreventivaAplicada", 184}, {"Pastoreo", 207}, {"Trazabilidad", 224},
    };
    for (const auto& caso : casos)
    for (const int respuesta : {int(Dialogos::vbAbort), int(Dialogos::vbIgnore)}) {
        SCOPED_TRACE(std::string(caso.tabla) + ' ' + std::to_string(respuesta));
        dialogos.limpiar();
        dialogos.encolarRespuesta(respuesta);
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QString::fromLatin1(caso.tabla));
            // Left or gone on past, the page as far as written is still the
            // listing's.
            EXPECT_TRUE(ListHistorialAnimal(*finca->conexion(), oveja, ruta));
            EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basListados.ListHistorialAnimal")});
        }
        EXPECT_EQ(finca->conexion()->scalar("SELECT Paso FROM RegistroErrores ORDER BY rowid DESC LIMIT 1").toInt(),
                  caso.paso);
    }
    // The entry reason's look-up hears its own failure, and the page goes on.
    dialogos.limpiar();
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    {
        fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("ListaMotivosEntrada"));
        EXPECT_TRUE(ListHistorialAnimal(*finca->conexion(), oveja, ruta));
        EXPECT_EQ(rechazo.informados, QStringList{QStringLiteral("basListados.MotivoIngreso")});
    }
}

// A section that cannot be read goes to the central handler once, and its
// answer rules: again reads it, go on says the section could not be read
// (never "no data"), leave stops the page there, which is still written
// for the listing window.
TEST_F(HistorialAnimal, SeccionIlegibleVaAlManejadorDeErrores)
{
    historia();
    struct Caso {
        int respuesta;
        bool escrita;
        const char* salud;  // what the health section holds
    };
    const Caso casos[] = {
        {Dialogos::vbRetry, true, "Pediluvio"},
        {Dialogos::vbIgnore, true, "No se pudo leer esta sección."},
        {Dialogos::vbAbort, true, nullptr},
    };
    QString entera;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.respuesta);
        QFile::remove(ruta);
        dialogos.limpiar();
        dialogos.encolarRespuesta(caso.respuesta);
        bool escrita = false;
        QStringList informados;
        {
            fincaprueba::LecturaRechazada rechazo(*finca->conexion(), QStringLiteral("Curativa"));
            escrita = ListHistorialAnimal(*finca->conexion(), oveja, ruta);
            informados = rechazo.informados;
        }
        EXPECT_EQ(informados, QStringList{QStringLiteral("basListados.ListHistorialAnimal")});
        EXPECT_EQ(dialogos.mensajes().size(), 1u);
        EXPECT_EQ(finca->conexion()->scalar("SELECT Procedimiento || '|' || Paso FROM RegistroErrores "
                                            "ORDER BY rowid DESC LIMIT 1").toString(),
                  "ListHistorialAnimal|183");  // the health queries' step
        EXPECT_EQ(escrita, caso.escrita);
        const QString t = QString::fromUtf8(leer(ruta));
        if (!caso.salud) {
            // The whole page up to the section left, its title last.
            const QString titulo = QStringLiteral("<H2>Salud</H2>\r\n");
            ASSERT_GT(entera.indexOf(titulo), 0);
            EXPECT_EQ(t, entera.left(entera.indexOf(titulo) + titulo.size()));
            continue;
        }
        if (caso.respuesta == Dialogos::vbRetry)
            entera = t;
        const int salud = t.indexOf(QStringLiteral("<H2>Salud</H2>"));
        const int siguiente = t.indexOf(QStringLiteral("<H2>Ubicación"));
        ASSERT_GE(salud, 0);
        ASSERT_GT(siguiente, salud);
        const QString seccion = t.mid(salud, siguiente - salud);
        EXPECT_TRUE(seccion.contains(QString::fromUtf8(caso.salud))) << seccion.toStdString();
        EXPECT_FALSE(seccion.contains(kSinDatos));
        EXPECT_TRUE(t.contains(QStringLiteral("<TH>Finca</TH>")));
    }
}

}  // namespace
