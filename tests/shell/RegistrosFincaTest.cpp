/*
 * Checks what the shell writes into a farm file and around it: the stay rows of each animal, the
 * exported error log, the number separators and the build stamp. The farm tests seed tables with
 * plain SQL, call the shell function on the same open connection, then read the rows or the
 * exported bytes back and compare them exactly. Dates are passed in rather than read from the
 * clock, so expected titles and time stamps are fixed. The separator test touches the process-wide
 * default locale and has to put it back, while the stamp test scripts the dialog answers and makes
 * the database refuse writes.
 */
#include "support/FincaPrueba.h"

#include "animals/basDialogosAnimal.h"
#include "core/DialogService.h"
#include "core/RegTool.h"
#include "shell/basActualizador.h"
#include "shell/AperturaFinca.h"
#include "shell/ExportarRegistroErrores.h"
#include "shell/RefrescoTrazabilidad.h"
#include "shell/basLocalInfo.h"

#include <QFile>

namespace {

// Gives every test a fresh copy of the template farm, so the deletions and seeded rows of one test
// cannot reach another.
class RegistrosFincaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ruta = fincaprueba::copiarPlantilla(QStringLiteral("Trazas.fin"));
        c = fincaprueba::abrir(ruta);
    }
    // Steps the query once and returns the columns of its first row, in SELECT order; further rows
    // are ignored. The list is empty when nothing matches, so indexing it requires a query known
    // to find a row.
    QVariantList fila(const QString& sql, const QVariantList& params = {})
    {
        auto st = c->prepare(sql);
        st.bindAll(params);
        QVariantList v;
        if (st.next())
            for (int i = 0; i < st.columnCount(); ++i)
                v << st.value(i);
        return v;
    }
    QString ruta;
    // Shared by the code under test and the checks, so what was written is read back without
    // reopening the file.
    std::shared_ptr<db::Connection> c;
};

TEST_F(RegistrosFincaTest, TrazabilidadAbreYActualizaLasEstancias)
{
    // Country 3, department 5 and municipality 7 have different numbers, so a mixed-up id shows.
    // In SQL the doubled quote stands for one, so the stored farm name is La "Esperanza' followed
    // by a space; both quote marks and the trailing blank must survive. Presente is -1 for an
    // animal on the farm and 0 for Canela, who has left.
    c->executeScript(QStringLiteral(
        "DELETE FROM DatosFinca; DELETE FROM Trazabilidad; DELETE FROM Animales;"
        "DELETE FROM Paises; DELETE FROM Departamentos; DELETE FROM Municipios;"
        "INSERT INTO Paises (IDPais, Codigo, Nombre) VALUES (3, 'CO', 'Colombia');"
        "INSERT INTO Departamentos (IDDepartamento, IDPais, NombreDepartamento) VALUES (5, 3, 'Antioquia');"
        "INSERT INTO Municipios (IDMunicipio, IDDepartamento, NombreMunicipio) VALUES (7, 5, 'Rionegro');"
        "INSERT INTO DatosFinca (Control, Valor) VALUES ('txtNomFinca', 'La \"Esperanza'' '), ('cboPais', 'Colombia (CO)'),"
        " ('cboDepto', 'Antioquia'), ('cboMpio', '   '), ('txtVereda', 'El Alto');"
        "INSERT INTO Animales (IDAnimal, Nombre, Presente) VALUES (1, 'Aurora', -1), (2, 'Bruno', -1),"
        " (3, 'Canela', 0), (4, 'Dalia', -1);"
        "INSERT INTO EntradaAnimales (IDAnimal, Fecha) VALUES (1, '2024-02-10');"
        "INSERT INTO Trazabilidad (IDAnimal, NombreFinca, FechaSalida) VALUES (2, 'Vieja', NULL),"
        " (3, 'Vieja', NULL), (4, 'Anterior', '2023-06-01');"));
    const QDateTime ahora(QDate(2024, 6, 3), QTime(9, 30));
    const auto r = RefrescoTrazabilidad::Ejecutar(c, QStringLiteral("Trazas.fin"), ahora);
    EXPECT_EQ(r.insertadas, 2);    // Aurora had no row, Dalia only a closed one
    // The update also counts the rows just inserted: Aurora's and Dalia's new stays plus Bruno's
    // open one make 3. Canela's row is open too, but she is not present.
    EXPECT_EQ(r.actualizadas, 3);  // Aurora, Bruno and Dalia

    const QVariantList aurora = fila(QStringLiteral(
        "SELECT NombreFinca, NombreBaseDatos, Departamento, Municipio, Vereda, FechaEntrada, FechaSalida, "
        "GuidTrazabilidad, Creado, Modificado FROM Trazabilidad WHERE IDAnimal = 1"));
    // Stops here if the row is missing, before the indexes below are used.
    ASSERT_EQ(aurora.size(), 10);
    EXPECT_EQ(aurora[0].toString(), QStringLiteral("La \"Esperanza' "));
    EXPECT_EQ(aurora[1].toString(), QStringLiteral("Trazas.fin"));
    EXPECT_EQ(aurora[2], QVariant(5)) << "the department by its number, as a transfer writes it";
    EXPECT_TRUE(aurora[3].isNull()) << "a blank value is written as null";
    EXPECT_EQ(aurora[4].toString(), QStringLiteral("El Alto"));
    EXPECT_EQ(aurora[5].toDate(), QDate(2024, 2, 10));
    EXPECT_TRUE(aurora[6].isNull());
    EXPECT_FALSE(aurora[7].toString().isEmpty());
    // Modificado carries the time handed to the refresh, not the clock's.
    EXPECT_EQ(aurora[9].toDateTime(), ahora);

    EXPECT_EQ(fila(QStringLiteral("SELECT NombreFinca FROM Trazabilidad WHERE IDAnimal = 2"))[0].toString(),
              QStringLiteral("La \"Esperanza' "));
    EXPECT_EQ(fila(QStringLiteral("SELECT NombreFinca FROM Trazabilidad WHERE IDAnimal = 3"))[0].toString(),
              QStringLiteral("Vieja")) << "an animal no longer present keeps its row";
    // Dalia now has two rows, so the FechaSalida condition is what picks the closed one here and
    // the open one in the next check.
    EXPECT_EQ(fila(QStringLiteral("SELECT NombreFinca || '|' || FechaSalida FROM Trazabilidad WHERE IDAnimal = 4 "
                                  "AND FechaSalida IS NOT NULL"))[0].toString(),
              QStringLiteral("Anterior|2023-06-01")) << "a closed stay is left as it was";
    EXPECT_EQ(fila(QStringLiteral("SELECT NombreFinca FROM Trazabilidad WHERE IDAnimal = 4 AND FechaSalida IS NULL"))[0]
                  .toString(),
              QStringLiteral("La \"Esperanza' ")) << "the animal that came back has its open stay";

    // A second run must find the open stays made by the first and add none: 3 seeded rows plus 2
    // inserted stay at 5.
    const auto otra = RefrescoTrazabilidad::Ejecutar(c, QStringLiteral("Trazas.fin"), ahora.addSecs(60));
    EXPECT_EQ(otra.insertadas, 0);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT count(*) FROM Trazabilidad")).toInt(), 5);

    // The animal's stays window reads the place by its numbers.
    c->execute(QStringLiteral("UPDATE DatosFinca SET Valor = 'Rionegro' WHERE Control = 'cboMpio'"));
    ASSERT_TRUE(RefrescoTrazabilidad::Actualizar(c, QStringLiteral("Trazas.fin"), ahora));
    // The refresh stores numbers, and this query turns them back into names: 5 reads as Antioquia
    // and 7 as Rionegro.
    const QVariantList vista = fila(basDialogosAnimal::ConsultaTrazabilidad(), {1});
    ASSERT_GE(vista.size(), 5);
    EXPECT_EQ(vista[3].toString(), QStringLiteral("Antioquia"));
    EXPECT_EQ(vista[4].toString(), QStringLiteral("Rionegro"));
    // A place the lists lack has no number.
    c->execute(QStringLiteral("UPDATE DatosFinca SET Valor = 'Otro' WHERE Control = 'cboMpio'"));
    ASSERT_TRUE(RefrescoTrazabilidad::Actualizar(c, QStringLiteral("Trazas.fin"), ahora));
    // The previous refresh had stored 7 here, so this also shows that an old number is cleared
    // rather than kept.
    EXPECT_TRUE(fila(QStringLiteral("SELECT Municipio FROM Trazabilidad WHERE IDAnimal = 1"))[0].isNull());

    // Blanks alone make a farm value missing; a tab, a line end or a
    // no-break space is written as stored.
    const struct {
        QString vereda;
        // A default QVariant means the column must be null.
        QVariant escrita;
    } veredas[] = {{QStringLiteral("   "), QVariant()},
                   {QStringLiteral("\t"), QStringLiteral("\t")},
                   {QStringLiteral(" \n "), QStringLiteral(" \n ")},
                   {QStringLiteral("\u00A0"), QStringLiteral("\u00A0")}};
    for (const auto& k : veredas) {
        c->execute(QStringLiteral("UPDATE DatosFinca SET Valor = ? WHERE Control = 'txtVereda'"), {k.vereda});
        ASSERT_TRUE(RefrescoTrazabilidad::Actualizar(c, QStringLiteral("Trazas.fin"), ahora));
        const QVariant escrita = fila(QStringLiteral("SELECT Vereda FROM Trazabilidad WHERE IDAnimal = 1"))[0];
        // Nullness is compared first because a null value and an empty text both give an empty
        // toString().
        EXPECT_EQ(escrita.isNull(), k.escrita.isNull()) << k.vereda.toStdString();
        if (!k.escrita.isNull()) {
            EXPECT_EQ(escrita.toString(), k.escrita.toString()) << k.vereda.toStdString();
        }
    }
}

TEST_F(RegistrosFincaTest, ExportacionDelRegistroDeErrores)
{
    // Emptying DatosFinca leaves no farm name, which is why the expected titles end right after
    // "Granja: ".
    c->executeScript(QStringLiteral("DELETE FROM RegistroErrores; DELETE FROM DatosFinca;"));
    const QString archivo = testenv::newTempDir() + QStringLiteral("/errores.txt");
    const QDate hoy(2024, 3, 5);
    EXPECT_EQ(ExportarRegistroErrores::Exportar(c, archivo, hoy), 0);
    EXPECT_EQ(QFile(archivo).size(), 0) << "no rows: an empty file";

    c->execute(QStringLiteral("INSERT INTO RegistroErrores (Numero, Descripcion, Objeto, Procedimiento, Paso, IDAnimal, "
                              "Fecha_Hora) VALUES (3022, 'Clave duplicada', 'frmAnimal', 'Guardar', 4, NULL, ?)"),
               {QDateTime(QDate(2024, 3, 4), QTime(14, 5, 9))});
    EXPECT_EQ(ExportarRegistroErrores::Exportar(c, archivo, hoy), 1);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte by byte, CRLF line ends included. The title takes its date from hoy (mar 5)
    // and the row from its own Fecha_Hora (04/03/2024), so the two cannot be confused. The null
    // IDAnimal leaves its field empty but keeps its separator, so the columns stay aligned.
    const QByteArray esperado =
        "Registro de Errores de Veskarol mar 5 del 2024, Granja: \r\n"
        "COD.ERR    DESCRIPCION            OBJETO    PROCEDIMIENTO    PASO    IDANIMAL    FECHA-HORA\r\n"
        "3022;    Clave duplicada;    frmAnimal;    Guardar;    4;    ;    04/03/2024 14:05:09\r\n";
    EXPECT_EQ(f.readAll(), esperado);
}

// The title's month is the program's abbreviation, as every "mmm" it writes.
TEST_F(RegistrosFincaTest, ElTituloDelRegistroDeErroresAbreviaElMesComoElPrograma)
{
    c->executeScript(QStringLiteral("DELETE FROM RegistroErrores; DELETE FROM DatosFinca;"));
    c->execute(QStringLiteral("INSERT INTO RegistroErrores (Numero, Descripcion, Objeto, Procedimiento, Paso, IDAnimal, "
                              "Fecha_Hora) VALUES (3022, 'Clave duplicada', 'frmAnimal', 'Guardar', 4, 7, ?)"),
               {QDateTime(QDate(2024, 3, 4), QTime(14, 5, 9))});
    const QString archivo = testenv::newTempDir() + QStringLiteral("/errores.txt");
    // "ene" and "dic" differ from the English abbreviations, and the days 5 and 1 show that no
    // leading zero is written.
    const struct {
        QDate hoy;
        const char* titulo;
    } casos[] = {
        {QDate(2024, 9, 5), "Registro de Errores de Veskarol sep 5 del 2024, Granja: "},
        {QDate(2025, 1, 1), "Registro de Errores de Veskarol ene 1 del 2025, Granja: "},
        {QDate(2024, 12, 31), "Registro de Errores de Veskarol dic 31 del 2024, Granja: "},
    };
    for (const auto& caso : casos) {
        // All cases export to the same path, so reading the current title on the first line also
        // proves that the file is rewritten, not appended to.
        ASSERT_EQ(ExportarRegistroErrores::Exportar(c, archivo, caso.hoy), 1);
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readLine(), QByteArray(caso.titulo) + "\r\n") << caso.hoy.toString(Qt::ISODate).toStdString();
    }
}

}  // namespace

// The program's "." and "," hold inside this process only: the system locale
// is untouched, its separators are kept in the settings, and unloading puts
// back the default that was in force.
TEST(SeparadoresRegionales, SoloParaEsteProceso)
{
    const QLocale sistema = QLocale::system();
    // German separators are the reverse of the program's, so both loading and unloading make a
    // visible change: 1234.5 reads "1,234.5" while loaded and "1.234,5" afterwards.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    basLocalInfo::CargaConfiguracionRegional();
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1,234.5"));
    EXPECT_EQ(QLocale().toDouble(QStringLiteral("1,234.5")), 1234.5);
    EXPECT_EQ(QLocale::system().name(), sistema.name());
    const QString decimal = sistema.decimalPoint().isEmpty() ? QStringLiteral(".") : sistema.decimalPoint();
    // The saved separator is the system locale's, not that of the German default in force when
    // loading.
    EXPECT_EQ(RegTool::GetSetting(QStringLiteral("Settings"), QStringLiteral("SeparadorDecimalOriginalVek")), decimal);
    basLocalInfo::DescargaConfiguracionRegional();
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1.234,5"));
    // The default locale belongs to the whole process; left German, it would change how later
    // tests format numbers.
    QLocale::setDefault(sistema);
}

namespace {

class SelloConstruccion : public fincaprueba::FincaTest {
protected:
    Dialogos::ScriptedDialogService dialogos;
    // Declared after dialogos because it holds its address: members are built in order and
    // destroyed in reverse, so the service outlives its installation.
    Dialogos::ServicioInstalado instalado{&dialogos};
};

}  // namespace

// A build stamp the file refuses is told under its own procedure and module,
// with the step of the row it was writing: 2 changing it, 3 adding it.
TEST_F(SelloConstruccion, UnSelloQueNoSeEscribeSeInformaConSuPaso)
{
    for (const bool conFila : {true, false}) {
        SCOPED_TRACE(conFila);
        // Both triggers must go before each pass, since the second pass creates them again under
        // the same names.
        finca->ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS rechazo"));
        finca->ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS rechazoNueva"));
        if (conFila)
            parametro(QStringLiteral("ConstruccionBase"), QStringLiteral("1"));
        else
            sinParametro(QStringLiteral("ConstruccionBase"));
        // Both kinds of write are refused in both passes, so the recorded step alone tells which
        // one was tried: with the row present an UPDATE (2), without it an INSERT (3).
        finca->ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE UPDATE ON ParametrosVarios BEGIN SELECT RAISE(ABORT, 'no'); END"));
        finca->ejecutar(QStringLiteral("CREATE TRIGGER rechazoNueva BEFORE INSERT ON ParametrosVarios BEGIN SELECT RAISE(ABORT, 'no'); END"));
        dialogos.limpiar();
        // Queued before the call, because the error box asks for its answer while the call is
        // still running.
        dialogos.encolarRespuesta(Dialogos::vbAbort);
        EXPECT_FALSE(basActualizador::RegistrarNumeroVersion());
        // The triggers cover only ParametrosVarios, so the error log can still be written. Taking
        // the highest rowid reads this pass's entry rather than the one left by the pass before.
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT Objeto || '.' || Procedimiento || '.' || Paso FROM RegistroErrores "
                                                "ORDER BY rowid DESC LIMIT 1"))
                      .toString(),
                  conFila ? QStringLiteral("basActualizador.RegistrarNumeroVersion.2")
                          : QStringLiteral("basActualizador.RegistrarNumeroVersion.3"));
    }
}
