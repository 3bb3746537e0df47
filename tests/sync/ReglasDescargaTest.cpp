/*
 * Runs single tables through the download and then reads the farm's rows, version, logs and
 * tombstones with SQL. Most tests hand one JSON array to bajar, which sees to a bookkeeping row,
 * queues the array as the service's answer and synchronises the table up to version 57. Cases in a
 * list share one farm and build on each other, so their order is part of the test. Other tests let
 * the service keep the objects itself, once for two farms of one account, and two data tests hold
 * the rules and descriptions against the template's columns.
 */
#include "FincaSincronizacion.h"

#include "core/ControlErrores.h"
#include "core/DialogService.h"
#include "core/PasswordHash.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "records/CIdentificacion.h"
#include "sync/EscritorDescarga.h"
#include "sync/ReglasDescarga.h"
#include "sync/TablasSincronizacion.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <tuple>

namespace {

using namespace fincasinc;

// The animals' GUIDs on the wire, and the objects' own.
const char* const kOveja = "E0000070-0000-4000-8000-000000000000";
// Written without braces, as the service sends GUIDs. The farm's columns keep them in braces, so
// the seeds add a brace on each side before inserting.
const char* const kCarnero = "E0000080-0000-4000-8000-000000000000";
// guid(n) gives the braced form a column holds and g(n) the bare form an object carries. A case
// sending g(1) is therefore speaking of the row seeded with guid(1).
QString g(int n) { return sinLlaves(guid(n)); }

// Later runs of one table whose GET answers a given array, with every
// table's rules plugged in as the run plugs them.
class DescargaReglas : public FincaSincronizacion {
protected:
    // The base class must set up first, since sincronizador is used straight after. The callback
    // joins the log lines into one string without separators, so the tests search it by substring
    // and count occurrences.
    void SetUp() override
    {
        FincaSincronizacion::SetUp();
        ReglasDescarga::Instalar(*sincronizador, [this](const QString& l) { registro += l; });
    }
    // One download of one table. The object array goes out as the service's answer, the
    // synchroniser runs from the stored version to 57, and the caller then queries the farm. The
    // fatal assertions leave this helper only: after a failed run the caller still makes its own
    // checks, which will usually fail too.
    void bajar(int indice, const QString& arreglo)
    {
        const QString nombre = basSincronizador::NombreTablaSincronizacion(indice);
        // A row with version 50 makes this a later run, one that applies changes, not a first full
        // download. The dates in 2030 lie after the dates the tests give their own rows. A table
        // run earlier on the same farm keeps the row that run left, so the insert happens once per
        // table.
        if (uno("SELECT COUNT(*) FROM DatosCentralizacion WHERE NombreTabla = ?", {nombre}).toInt() == 0)
            sql("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, FechaUltimaDescarga, "
                "VersionUltimaDescarga) VALUES (?, ?, ?, 50)",
                {nombre, F("2030-01-01T00:00:00"), F("2030-01-01T00:00:00")});
        // A table written in two passes reads its objects from the service
        // twice: the same answer each time.
        const bool dosPasadas = indice == 9 || SincronizadorTablas::SeNombraASiMisma(*TablasSincronizacion::Descripcion(indice));
        // An empty array leaves nothing for a second pass, so one answer is enough even for a
        // table of two passes. A queued answer that nobody fetched would be handed to the next run
        // of the same table and spoil that case.
        const bool conObjetos = !QJsonDocument::fromJson(arreglo.toUtf8()).array().isEmpty();
        // Table 9 with one object queues two answers, table 9 with "[]" queues one, and a
        // single-pass table such as 0 queues one whatever the array holds.
        for (int vez = 0; vez < (dosPasadas && conObjetos ? 2 : 1); ++vez)
            servicio.programar("GET", TablasSincronizacion::Recurso(indice), {200, arreglo.toUtf8()});
        const auto r = sincronizador->SincronizarTabla(indice, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
        // An object whose parent has not come leaves the table pending.
        ASSERT_TRUE(r.ok || r.mensaje.startsWith(QStringLiteral("La tabla %1 quedó pendiente").arg(nombre)))
            << r.mensaje.toStdString() << registro.toStdString();
    }
};

// Each case is one download run on the same farm, in order: what a case
// leaves is what the next one starts from.
TEST_F(DescargaReglas, CadaTablaAplicaSusReglas)
{
    // Animals 7 and 8 are the ones the objects can resolve by GUID. g(99) is used throughout as a
    // GUID that no row has, which stands for an animal, category or paddock unknown to this farm.
    sql("INSERT INTO Animales (IDAnimal, Nombre, GuidAnimal) VALUES (7, 'Oveja', ?), (8, 'Carnero', ?)",
        {u'{' + QString::fromLatin1(kOveja) + u'}', u'{' + QString::fromLatin1(kCarnero) + u'}'});
    // This abortion is the subject of many cases. Its age of 60, its note and its GUID are what
    // the following downloads change or must leave alone.
    sql("INSERT INTO Abortos (IDAnimal, Fecha, EdadFeto, Observaciones, Sexo, GuidAborto) "
        "VALUES (7, '2024-01-01', 60, 'Nota', 0, ?)",
        {guid(1)});
    // Seeded under guid(8) while the service will send guid(9) for the same control. Two different
    // GUIDs for one name are what make the rule of matching by name visible; the e-mail setting
    // and the destination below are seeded in the same way.
    sql("INSERT INTO DatosFinca (Control, Valor, GuidFincaDatoBasico) VALUES ('txtNomFinca', 'Vieja', ?)", {guid(8)});
    sql("INSERT INTO ListaGrupo (Descripcion, GuidListaGrupo) VALUES ('Lote A', ?)", {guid(12)});
    sql("INSERT INTO ListaDestino (Descripcion, GuidListaDestino) VALUES ('Matadero', ?)", {guid(16)});
    sql("INSERT INTO DatosEmail (Control, Valor, GuidEmailDato) VALUES ('txtCorreoElectronico', 'vieja@finca.co', ?)", {guid(17)});
    sql("INSERT INTO EntradaAnimales (IDAnimal, Fecha, GuidAnimalEntrada) VALUES (7, '2024-01-01', ?)", {guid(14)});
    // A heat and a service of the same animal on two dates. A downloaded heat of 10 February takes
    // over the first row but leaves it guid(50). The object for 20 February names an unknown male,
    // so if it were applied the sire would no longer be 8; the expected "1/…/8" shows the local
    // service untouched.
    sql("INSERT INTO CaloresServicios (IDAnimal, Fecha, EsServicio, IDToro, Observaciones, GuidCalorServicio) VALUES "
        "(7, '2024-02-10', 0, 0, 'Celo', ?), (7, '2024-02-20', -1, 8, 'Monta', ?)",
        {guid(50), guid(51)});
    // mid(1, 36) cuts the braces off the 38 characters of the stored GUID and leaves the form the
    // service sends.
    const QString tipo2 = uno("SELECT guidTipoServicio FROM TipoServicio WHERE IDTipoServicio = 2").toString().mid(1, 36);
    // Ten characters over the 50 that the column is expected to keep, so that a cut shows in the
    // stored length.
    const QString sesenta = QString(60, u'x');
    sql("INSERT INTO Identificacion (IDAnimal, Nombre, Orejera, GuidIdentificacion) VALUES (7, 'Oveja', 'A-7', ?)", {guid(74)});
    // The value 2 is the plan for both sexes. A downloaded "h" must not narrow it, while a new
    // plan with "H" is stored as 1; the expected pair "2,1" holds both outcomes.
    sql("INSERT INTO ParamPreventiva (Sexo, Edad, GuidPreventivaParametros) VALUES (2, 30, ?)", {guid(71)});

    const QString a = QString::fromLatin1(kOveja);
    const QString g1 = g(1), g2 = g(2);
    // A case downloads arreglo into table indice, runs consulta and compares the single value with
    // esperado as text. Numbers therefore have to be written as SQLite prints them: the age 40 in
    // a real column reads "40.0".
    struct Caso {
        const char* nombre;
        int indice;
        QString arreglo;
        QString consulta;
        QString esperado;
    };
    // Shared by the cases about one field of the seeded row. Its value goes from 60 to 90 with the
    // lower-case GUID and to 95 with "FALSO"; the cases after that send 10, a word and an unknown
    // key, and must still find 95.
    const QString aborto = QStringLiteral("SELECT EdadFeto FROM Abortos WHERE GuidAborto = '%1'").arg(guid(1));
    // The second abortion shows the chain between cases. "nuevo" creates it for animal 7 with sex
    // -1 from "H"; two objects in one array then set its age to 30 and 40, and the later wins in a
    // single row; the mark " true" with its blank deletes nothing; the plain true removes it. The
    // farm's name goes the same way: taken over from guid(8) by guid(9), kept when the value is
    // empty, then deleted by name through an object whose GUID, g(10), the farm never had.
    const Caso casos[] = {
        {"nuevo", 0,
         QStringLiteral("[{\"guidAborto\":\"%1\",\"guidAnimal\":\"%2\",\"fecha\":\"2024-03-01T00:00:00 +0000\","
                        "\"sexo\":\"H\",\"eliminado\":false}]").arg(g2, a),
         QStringLiteral("SELECT IDAnimal || '/' || Sexo || '/' || date(Fecha) FROM Abortos WHERE GuidAborto = '%1'").arg(guid(2)),
         QStringLiteral("7/-1/2024-03-01")},
        {"animal desconocido: no hay fila", 0,
         QStringLiteral("[{\"guidAborto\":\"%1\",\"guidAnimal\":\"%2\",\"eliminado\":false}]").arg(g(3), g(99)),
         QStringLiteral("SELECT COUNT(*) FROM Abortos WHERE GuidAborto = '%1'").arg(guid(3)), QStringLiteral("0")},
        {"GUID en minúsculas", 0,
         QStringLiteral("[{\"guidAborto\":\"%1\",\"edadFeto\":90,\"eliminado\":false}]").arg(g1.toLower()), aborto,
         QStringLiteral("90")},
        {"una fila nueva guarda su GUID como llegó", 0,
         QStringLiteral("[{\"guidAborto\":\"%1\",\"guidAnimal\":\"%2\",\"eliminado\":false}]").arg(g(96).toLower(), a),
         QStringLiteral("SELECT GuidAborto FROM Abortos WHERE GuidAborto = '%1'").arg(guid(96)),
         u'{' + g(96).toLower() + u'}'},
        {"FALSO actualiza", 0, QStringLiteral("[{\"guidAborto\":\"%1\",\"edadFeto\":95,\"eliminado\":\"FALSO\"}]").arg(g1),
         aborto, QStringLiteral("95")},
        {"sin marca: se pasa por alto", 0, QStringLiteral("[{\"guidAborto\":\"%1\",\"edadFeto\":10}]").arg(g1), aborto,
         QStringLiteral("95")},
        {"texto en un número: la clave no se escribe", 0,
         QStringLiteral("[{\"guidAborto\":\"%1\",\"edadFeto\":\"mucho\",\"eliminado\":false}]").arg(g1), aborto,
         QStringLiteral("95")},
        {"observaciones vacías se conservan", 0,
         QStringLiteral("[{\"guidAborto\":\"%1\",\"observaciones\":\"\",\"eliminado\":false},"
                        "{\"guidAborto\":\"%1\",\"observaciones\":null,\"eliminado\":false}]").arg(g1),
         QStringLiteral("SELECT Observaciones FROM Abortos WHERE GuidAborto = '%1'").arg(guid(1)), QStringLiteral("Nota")},
        {"clave desconocida", 0, QStringLiteral("[{\"guidAborto\":\"%1\",\"color\":\"rojo\",\"eliminado\":false}]").arg(g1),
         aborto, QStringLiteral("95")},
        {"un GUID dos veces: una fila, la segunda gana", 0,
         QStringLiteral("[{\"guidAborto\":\"%1\",\"edadFeto\":30,\"eliminado\":false},"
                        "{\"guidAborto\":\"%1\",\"edadFeto\":40,\"eliminado\":false}]").arg(g2),
         QStringLiteral("SELECT COUNT(*) || '/' || MAX(EdadFeto) FROM Abortos WHERE GuidAborto = '%1'").arg(guid(2)),
         QStringLiteral("1/40.0")},
        {"eliminado \" true\": no es la marca, nada se borra", 0,
         QStringLiteral("[{\"guidAborto\":\"%1\",\"eliminado\":\" true\"}]").arg(g2),
         QStringLiteral("SELECT COUNT(*) FROM Abortos WHERE GuidAborto = '%1'").arg(guid(2)), QStringLiteral("1")},
        {"eliminado en otra finca", 0, QStringLiteral("[{\"guidAborto\":\"%1\",\"eliminado\":true}]").arg(g2),
         QStringLiteral("SELECT COUNT(*) FROM Abortos WHERE GuidAborto = '%1'").arg(guid(2)), QStringLiteral("0")},
        {"txtNomFinca por nombre toma el GUID del servicio", 43,
         QStringLiteral("[{\"guidFincaDatoBasico\":\"%1\",\"control\":\"TXTNOMFINCA\",\"valor\":\"La Loma\","
                        "\"eliminado\":false}]").arg(g(9)),
         QStringLiteral("SELECT COUNT(*) || '/' || MAX(Valor) || '/' || MAX(GuidFincaDatoBasico) FROM DatosFinca "
                        "WHERE Control = 'txtNomFinca'"),
         QStringLiteral("1/La Loma/") + guid(9)},
        {"valor vacío de un dato de la finca se conserva", 43,
         QStringLiteral("[{\"guidFincaDatoBasico\":\"%1\",\"control\":\"txtNomFinca\",\"valor\":\"\",\"eliminado\":false}]")
             .arg(g(9)),
         QStringLiteral("SELECT Valor FROM DatosFinca WHERE Control = 'txtNomFinca'"), QStringLiteral("La Loma")},
        {"borrado por nombre quita cada fila de ese control", 43,
         QStringLiteral("[{\"guidFincaDatoBasico\":\"%1\",\"control\":\"txtnomfinca\",\"eliminado\":true}]").arg(g(10)),
         QStringLiteral("SELECT COUNT(*) FROM DatosFinca WHERE Control = 'txtNomFinca'"), QStringLiteral("0")},
        {"anotación con entidades", 14,
         QStringLiteral("[{\"guidAnotacion\":\"%1\",\"texto\":\"&#123;&#92;b x&#125;\",\"eliminado\":false}]").arg(g(11)),
         QStringLiteral("SELECT Texto FROM Anotacion WHERE GuidAnotacion = '%1'").arg(guid(11)), QStringLiteral("{\\b x}")},
        {"un catálogo escribe el objeto eliminado en otra finca, el que tiene y uno nuevo", 68,
         QStringLiteral("[{\"guidListaGrupo\":\"%1\",\"nombre\":\"Lote B\",\"eliminado\":true},"
                        "{\"guidListaGrupo\":\"%2\",\"nombre\":\"Lote C\",\"eliminado\":true}]")
             .arg(g(12), g(13)),
         QStringLiteral("SELECT group_concat(Descripcion) FROM (SELECT Descripcion FROM ListaGrupo WHERE GuidListaGrupo "
                        "IN ('%1', '%2') ORDER BY Descripcion)").arg(guid(12), guid(13)),
         QStringLiteral("Lote B,Lote C")},
        {"ajuste de correo del mismo nombre bajo otro GUID: una fila, la del servicio", 32,
         QStringLiteral("[{\"guidEmailDato\":\"%1\",\"control\":\"TXTCORREOELECTRONICO\",\"valor\":\"nueva@finca.co\","
                        "\"eliminado\":false}]").arg(g(18)),
         QStringLiteral("SELECT COUNT(*) || '/' || MAX(Valor) || '/' || MAX(GuidEmailDato) FROM DatosEmail "
                        "WHERE Control = 'txtCorreoElectronico'"),
         QStringLiteral("1/nueva@finca.co/") + guid(18)},
        {"ajuste de correo sin nombre: por su GUID; uno eliminado se escribe", 32,
         QStringLiteral("[{\"guidEmailDato\":\"%1\",\"valor\":\"otra@finca.co\",\"eliminado\":false},"
                        "{\"guidEmailDato\":\"%2\",\"control\":\"txtRemitente\",\"valor\":\"Ana\",\"eliminado\":true}]")
             .arg(g(18), g(19)),
         QStringLiteral("SELECT group_concat(Control || '=' || Valor) FROM (SELECT Control, Valor FROM DatosEmail "
                        "WHERE GuidEmailDato IN ('%1', '%2') ORDER BY Control)").arg(guid(18), guid(19)),
         QStringLiteral("TXTCORREOELECTRONICO=otra@finca.co,txtRemitente=Ana")},
        {"destino del mismo nombre toma el GUID del servicio", 64,
         QStringLiteral("[{\"guidListaDestino\":\"%1\",\"nombre\":\"matadero\",\"eliminado\":false}]").arg(g(17)),
         QStringLiteral("SELECT COUNT(*) || '/' || MAX(GuidListaDestino) FROM ListaDestino WHERE Descripcion = 'Matadero'"),
         QStringLiteral("1/") + guid(17)},
        // A name, a text or a GUID is taken as it came: a blank, a tab or a
        // no-break space around it makes another one.
        {"destino de nombre con un blanco o un espacio duro: otras filas", 64,
         QStringLiteral("[{\"guidListaDestino\":\"%1\",\"nombre\":\"Matadero \",\"eliminado\":false},"
                        "{\"guidListaDestino\":\"%2\",\"nombre\":\"\\u00A0Matadero\",\"eliminado\":false}]")
             .arg(g(84), g(85)),
         QStringLiteral("SELECT group_concat(n) FROM (SELECT length(Descripcion) || ':' || GuidListaDestino AS n FROM ListaDestino "
                        "WHERE Descripcion LIKE '%Matadero%' ORDER BY length(Descripcion), GuidListaDestino)"),
         QStringLiteral("8:%1,9:%2,9:%3").arg(guid(17), guid(84), guid(85))},
        {"observaciones de un tabulador o un espacio duro se escriben", 0,
         QStringLiteral("[{\"guidAborto\":\"%1\",\"observaciones\":\"\\t\\u00A0\",\"eliminado\":false}]").arg(g(1)),
         QStringLiteral("SELECT hex(Observaciones) FROM Abortos WHERE GuidAborto = '%1'").arg(guid(1)),
         QStringLiteral("09C2A0")},
        {"un GUID de animal con un blanco no es el del animal: no hay fila", 0,
         QStringLiteral("[{\"guidAborto\":\"%1\",\"guidAnimal\":\" %2\",\"eliminado\":false},"
                        "{\"guidAborto\":\"%3\",\"guidAnimal\":\"%2\\t\",\"eliminado\":false}]")
             .arg(g(86), a, g(87)),
         QStringLiteral("SELECT COUNT(*) FROM Abortos WHERE GuidAborto IN ('%1', '%2')").arg(guid(86), guid(87)),
         QStringLiteral("0")},
        {"el GUID propio con un tabulador es la llave de la fila tal como llegó", 0,
         QStringLiteral("[{\"guidAborto\":\"%1\\t\",\"guidAnimal\":\"%2\",\"eliminado\":false}]").arg(g(88), a),
         QStringLiteral("SELECT group_concat(hex(substr(GuidAborto, 38))) FROM Abortos WHERE GuidAborto LIKE '{%1%'").arg(g(88)),
         QStringLiteral("097D")},
        {"segunda entrada de un animal: rechazada, la siguiente entra", 10,
         QStringLiteral("[{\"guidAnimalEntrada\":\"%1\",\"guidAnimal\":\"%2\",\"eliminado\":false},"
                        "{\"guidAnimalEntrada\":\"%3\",\"guidAnimal\":\"%4\",\"eliminado\":false}]")
             .arg(g(15), a, g(16), QString::fromLatin1(kCarnero)),
         QStringLiteral("SELECT group_concat(IDAnimal, ',') FROM (SELECT IDAnimal FROM EntradaAnimales ORDER BY IDAnimal)"),
         QStringLiteral("7,8")},
        {"celo del mismo día: toma los valores y conserva su GUID", 15,
         QStringLiteral("[{\"guidCalorServicio\":\"%1\",\"guidAnimal\":\"%2\",\"fecha\":\"2024-02-10T00:00:00 +0000\","
                        "\"observaciones\":\"Nuevo\",\"esServicio\":\"false\",\"eliminado\":false}]").arg(g(52), a),
         QStringLiteral("SELECT COUNT(*) || '/' || MAX(GuidCalorServicio) || '/' || MAX(Observaciones) FROM CaloresServicios "
                        "WHERE date(Fecha) = '2024-02-10'"),
         QStringLiteral("1/%1/Nuevo").arg(guid(50))},
        {"servicio local del mismo día intacto", 15,
         QStringLiteral("[{\"guidCalorServicio\":\"%1\",\"guidAnimal\":\"%2\",\"fecha\":\"2024-02-20T00:00:00 +0000\","
                        "\"guidMacho\":\"%3\",\"esServicio\":\"true\",\"eliminado\":false}]").arg(g(53), a, g(99)),
         QStringLiteral("SELECT COUNT(*) || '/' || MAX(GuidCalorServicio) || '/' || MAX(IDToro) FROM CaloresServicios "
                        "WHERE date(Fecha) = '2024-02-20'"),
         QStringLiteral("1/%1/8").arg(guid(51))},
        {"tipo de servicio por su GUID", 15,
         QStringLiteral("[{\"guidCalorServicio\":\"%1\",\"guidAnimal\":\"%2\",\"fecha\":\"2024-03-01T00:00:00 +0000\","
                        "\"guidTipoServicio\":\"%3\",\"esServicio\":\"true\",\"eliminado\":false}]").arg(g(54), a, tipo2),
         QStringLiteral("SELECT IDTipoServicio FROM CaloresServicios WHERE GuidCalorServicio = '%1'").arg(guid(54)),
         QStringLiteral("2")},
        {"DiasGestacion -1 rechazado, 0 guardado, tratamiento a 50", 90,
         QStringLiteral("[{\"guidPalpacion\":\"%1\",\"guidAnimal\":\"%3\",\"diasGestacion\":-1,\"eliminado\":false},"
                        "{\"guidPalpacion\":\"%2\",\"guidAnimal\":\"%3\",\"diasGestacion\":0,\"tratamiento\":\"%4\","
                        "\"eliminado\":false}]").arg(g(60), g(61), a, sesenta),
         QStringLiteral("SELECT group_concat(DiasGestacion || '/' || length(Tratamiento)) FROM Palpaciones"),
         QStringLiteral("0/50")},
        {"plan con ceros: cuatro nulos", 102,
         QStringLiteral("[{\"guidPreventivaParametros\":\"%1\",\"edad\":0,\"frecuencia\":0,\"dias\":0,\"sexo\":\"\","
                        "\"eliminado\":false}]").arg(g(70)),
         QStringLiteral("SELECT (Edad IS NULL) + (Frecuencia IS NULL) + (Dias IS NULL) + (Sexo IS NULL) FROM ParamPreventiva "
                        "WHERE GuidPreventivaParametros = '%1'").arg(guid(70)),
         QStringLiteral("4")},
        {"\"h\" conserva Ambos, uno nuevo es 1", 102,
         QStringLiteral("[{\"guidPreventivaParametros\":\"%1\",\"sexo\":\"h\",\"eliminado\":false},"
                        "{\"guidPreventivaParametros\":\"%2\",\"sexo\":\"H\",\"eliminado\":false}]").arg(g(71), g(72)),
         QStringLiteral("SELECT group_concat(Sexo) FROM (SELECT Sexo FROM ParamPreventiva WHERE GuidPreventivaParametros "
                        "IN ('%1', '%2') ORDER BY GuidPreventivaParametros)").arg(guid(71), guid(72)),
         QStringLiteral("2,1")},
        // The letter alone is h: a blank, a tab or a no-break space around it is another value.
        {"\" \", \" h\" y \"H\\t\" son 0; \"\\u00A0h\" también", 102,
         QStringLiteral("[{\"guidPreventivaParametros\":\"%1\",\"sexo\":\" \",\"eliminado\":false},"
                        "{\"guidPreventivaParametros\":\"%2\",\"sexo\":\" h\",\"eliminado\":false},"
                        "{\"guidPreventivaParametros\":\"%3\",\"sexo\":\"H\\t\",\"eliminado\":false},"
                        "{\"guidPreventivaParametros\":\"%4\",\"sexo\":\"\\u00A0h\",\"eliminado\":false}]")
             .arg(g(80), g(81), g(82), g(83)),
         QStringLiteral("SELECT group_concat(IFNULL(Sexo, 'nulo')) FROM (SELECT Sexo FROM ParamPreventiva WHERE "
                        "GuidPreventivaParametros IN ('%1', '%2', '%3', '%4') ORDER BY GuidPreventivaParametros)")
             .arg(guid(80), guid(81), guid(82), guid(83)),
         QStringLiteral("0,0,0,0")},
        {"identificación por animal: toma el GUID, la orejera vacía se conserva", 50,
         QStringLiteral("[{\"guidIdentificacion\":\"%1\",\"guidAnimal\":\"%2\",\"nombre\":\"Blanca\",\"orejera\":\"\","
                        "\"eliminado\":false},{\"guidIdentificacion\":\"%3\",\"guidAnimal\":\"%4\",\"nombre\":\"X\","
                        "\"eliminado\":false}]").arg(g(75), a, g(76), g(99)),
         QStringLiteral("SELECT group_concat(IDAnimal || '/' || Nombre || '/' || Orejera || '/' || GuidIdentificacion) FROM Identificacion"),
         QStringLiteral("7/Blanca/A-7/") + guid(75)},
        {"guidServicio en llaves, sin buscar", 111,
         QStringLiteral("[{\"guidSemenSalida\":\"%1\",\"guidServicio\":\"%2\",\"eliminado\":false}]").arg(g(77), g(98)),
         QStringLiteral("SELECT GuidServicio FROM SalidasSemen WHERE GuidSemenSalida = '%1'").arg(guid(77)), guid(98)},
        {"parámetros de suplementación: una fila, un GUID nuevo la actualiza", 112,
         QStringLiteral("[{\"guidSuplementacionParametros\":\"%1\",\"alim1\":\"Sal\",\"eliminado\":false},"
                        "{\"guidSuplementacionParametros\":\"%2\",\"alim1\":\"Melaza\",\"alim2\":\"\",\"eliminado\":false}]")
             .arg(g(78), g(79)),
         QStringLiteral("SELECT COUNT(*) || '/' || MAX(Alim1) || '/' || MAX(GuidSuplementacionParametros) FROM ParamSup"),
         QStringLiteral("1/Melaza/") + guid(79)},
        {"curativa sin tratamiento: 0", 29,
         QStringLiteral("[{\"guidCurativa\":\"%1\",\"guidAnimal\":\"%2\",\"eliminado\":false}]").arg(g(73), a),
         QStringLiteral("SELECT IDTratamiento FROM Curativa WHERE GuidCurativa = '%1'").arg(guid(73)), QStringLiteral("0")},
    };
    // Three of these runs leave a trace in the error log for abortions: the object without a
    // deletion mark, the one marked " true", and the word sent as a number. They give the two rows
    // for objects and the one for values that are checked after the loop, so adding a case with
    // such a fault changes that text.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bajar(c.indice, c.arreglo);
        // The query goes through finca->escalar, and a NULL or a missing row turns into an empty
        // string, which none of the expected texts is.
        EXPECT_EQ(finca->escalar(c.consulta).toString(), c.esperado);
    }
    // Some cases deleted rows because another farm had. Such a deletion must not write a
    // tombstone, or the next run would send the same deletion up again as if this farm had made
    // it.
    EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroEliminado").toInt(), 0);
    // What was passed over is in the run's log, never a question.
    EXPECT_TRUE(registro.contains(QStringLiteral("aborto - pasados por alto: 1 sin GUID o sin marca de eliminado válida, "
                                                 "0 valores")))
        << registro.toStdString();
    // And one error-log row per run, table and kind, with its count.
    EXPECT_EQ(uno("SELECT group_concat(Procedimiento || ': ' || substr(Descripcion, 1, instr(Descripcion, ':') - 1), ' | ') "
                  "FROM (SELECT Procedimiento, Descripcion FROM RegistroErrores WHERE Objeto = 'basSincronizador' AND "
                  "Procedimiento IN ('SalvarAborto', 'SalvarPalpacion') ORDER BY Procedimiento, Descripcion)")
                  .toString(),
              QStringLiteral("SalvarAborto: 1 objetos pasados por alto | SalvarAborto: 1 objetos pasados por alto | "
                             "SalvarAborto: 1 valores pasados por alto"));
    // A row its save guard refuses (its animal not here, a negative
    // gestation) is dropped without a word: no line, no error-log row.
    EXPECT_FALSE(registro.contains(QStringLiteral("rechazados"))) << registro.toStdString();
    // One palpation was refused for its -1 days. Being refused by the save guard is another path
    // than being passed over for an unreadable object or value, so the table has no such line at
    // all.
    EXPECT_FALSE(registro.contains(QStringLiteral("palpacion - pasados por alto"))) << registro.toStdString();
    EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroErrores WHERE Descripcion LIKE '%rechazados%'").toInt(), 0);
}

// A null under a date key of a topic, a fertility check (and the other
// lists, types, users and embryo transfers) cannot be read: the central
// handler records it and asks; ignored, the column keeps its date and the
// rest of the object is written; left, the table goes back as it was and
// keeps its version, so its objects come again.
TEST_F(DescargaReglas, UnaFechaNulaEsUnErrorQueIgnoradoDejaLaColumna)
{
    // Declared before the object that installs it, so it is destroyed after it and is still there
    // while it is installed. No answer is queued for the loop below, and the outcome expected
    // there is that of ignoring the error.
    Dialogos::ScriptedDialogService dialogos;
    Dialogos::ServicioInstalado instalado(&dialogos);
    // The stored date is the value to watch: the object brings a new description together with a
    // null date, so a correct run changes one column and leaves the other.
    sql("INSERT INTO Fertilidad (Descripcion, Fecha, IDAnimal, GuidMachoFertilidad, Creado, Modificado) "
        "VALUES ('Apto', '2024-02-01 08:00:00', 0, ?, '2024-02-01 08:00:00', '2024-02-01 08:00:00')",
        {guid(300)});
    sql("INSERT INTO ListaTemas (IDListaTemas, Descripcion, GuidTema, Creado, Modificado) "
        "VALUES (930, 'Manejo', ?, '2024-02-01 08:00:00', '2024-02-01 08:00:00')",
        {guid(301)});
    // escritor is the routine name the error log must carry, which ties the recorded error to the
    // writer of that table.
    const struct {
        int indice;
        QString arreglo;
        QString consulta, esperado;
        const char* escritor;
    } casos[] = {
        {121, QStringLiteral("[{\"guidMachoFertilidad\":\"%1\",\"descripcion\":\"Revisado\",\"fecha\":null,\"eliminado\":false}]")
                  .arg(g(300)),
         QStringLiteral("SELECT Descripcion || '/' || Fecha FROM Fertilidad WHERE GuidMachoFertilidad = '%1'").arg(guid(300)),
         QStringLiteral("Revisado/2024-02-01 08:00:00"), "SalvarMachoFertilidad"},
        {113, QStringLiteral("[{\"guidTema\":\"%1\",\"nombre\":\"Sanidad\",\"fechaActualizacion\":null}]").arg(g(301)),
         QStringLiteral("SELECT Descripcion || '/' || Modificado FROM ListaTemas WHERE GuidTema = '%1'").arg(guid(301)),
         QStringLiteral("Sanidad/2024-02-01 08:00:00"), "SalvarTema"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.escritor);
        // The messages pile up over the loop, so the number is taken before each run. One more
        // afterwards means one question for the one null, not a question per pass or per column.
        const auto preguntas = dialogos.mensajes().size();
        bajar(k.indice, k.arreglo);
        // "Revisado" beside the old date shows both halves at once: the error did not drop the
        // object, and the null did not empty the column.
        EXPECT_EQ(finca->escalar(k.consulta).toString(), k.esperado);
        EXPECT_EQ(dialogos.mensajes().size(), preguntas + 1);
        EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroErrores WHERE Numero = 94 AND Procedimiento = ? AND "
                      "Objeto = 'basSincronizador'",
                      {QString::fromLatin1(k.escritor)})
                      .toInt(),
                  1);
    }
    // Left: nothing of the table stays.
    sql("UPDATE DatosCentralizacion SET VersionUltimaDescarga = 50 WHERE NombreTabla = ?",
        {basSincronizador::NombreTablaSincronizacion(121)});
    // The next question is answered with Abort, which turns the same null from a skipped column
    // into a failed table.
    dialogos.encolarRespuesta(Dialogos::vbAbort);
    // The answer is queued by hand because bajar demands a run that is ok or merely pending, and
    // this one has to fail.
    servicio.programar("GET", TablasSincronizacion::Recurso(121),
                       {200, QStringLiteral("[{\"guidMachoFertilidad\":\"%1\",\"descripcion\":\"Otra vez\",\"fecha\":null,"
                                            "\"eliminado\":false}]")
                                 .arg(g(300))
                                 .toUtf8()});
    const auto r = sincronizador->SincronizarTabla(121, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
    EXPECT_FALSE(r.ok);
    // The first case's expectation still holds, so "Otra vez" did not survive. The description is
    // written along with the date, and finding the old one shows that the whole table was rolled
    // back.
    EXPECT_EQ(finca->escalar(casos[0].consulta).toString(), casos[0].esperado);
    // The loop had already moved this table to 57. Only because the version was set back to 50
    // before this run can the check tell a version that was kept from one that was written again.
    EXPECT_EQ(uno("SELECT VersionUltimaDescarga FROM DatosCentralizacion WHERE NombreTabla = ?",
                  {basSincronizador::NombreTablaSincronizacion(121)})
                  .toInt(),
              50);
}

// The tables the service never deletes from (gaugings, notes, the farm's
// data, e-mail settings and messages, events, labours, wool, catalogues,
// groups, fertility checks) write an object marked as deleted like any other: the
// farm's row takes its values and stays, and one the farm lacks is added.
TEST_F(DescargaReglas, LasTablasQueNuncaBorranEscribenElObjetoEliminado)
{
    // The counter rises before each use and is shared by all the tables, so the 31 indices take
    // the numbers 201 to 262 and no GUID is used twice.
    int n = 200;
    // The wire text "2024-06-01T10:00:00 +0000" must arrive as this local text with the hour
    // unchanged; a shift to the machine's time zone would fail here.
    const QString cambio = QStringLiteral("2024-06-01 10:00:00");
    // A table whose rule never deletes belongs in this list. If a rule starts to delete, its index
    // has to leave the list, because the row would then be gone when it is read back.
    for (int indice : {2, 14, 32, 33, 38, 44, 45, 46, 54, 56, 64, 67, 68, 69, 70, 72, 73, 74, 75, 78, 82, 84, 94, 98, 100, 112,
                       113, 116, 118, 119, 121}) {
        SCOPED_TRACE(indice);
        const QString tabla = basSincronizador::TablaLocal(indice);
        const QString columna = basSincronizador::ColumnaGuid(indice);
        const QString clave = TablasSincronizacion::ClaveGuid(*TablasSincronizacion::Descripcion(indice));
        // propio is given to the farm before the download and nuevo is not, so each table is
        // tested both for updating a row and for adding one from an object marked as deleted.
        const QString propio = guid(++n), nuevo = guid(++n);
        finca->ejecutar(QStringLiteral("INSERT INTO %1 (%2, Modificado) VALUES (?, '2024-01-01')").arg(tabla, columna), {propio});
        // The loop variable g is a braced string and hides the function g(n) in this block, hence
        // the call to sinLlaves on it.
        for (const QString& g : {propio, nuevo}) {
            // Beside its GUID and the mark, the object carries just a change date. That date is
            // the one field all these tables share here, so a single query can prove for each of
            // them that the object was written.
            bajar(indice, QStringLiteral("[{\"%1\":\"%2\",\"fechaActualizacion\":\"2024-06-01T10:00:00 +0000\","
                                         "\"eliminado\":true}]")
                              .arg(clave, sinLlaves(g)));
            // Joining with an empty string makes SQLite return text whatever type the column has.
            // If the row had been deleted or never added, the result would be empty and differ
            // from the date.
            EXPECT_EQ(finca->escalar(QStringLiteral("SELECT '' || Modificado FROM %1 WHERE %2 = ?").arg(tabla, columna), {g}).toString(),
                      cambio)
                << g.toStdString();
        }
    }
    // None of these objects may be counted as invalid: for these tables the mark is no ground for
    // skipping an object.
    EXPECT_FALSE(registro.contains(QStringLiteral("pasados por alto"))) << registro.toStdString();
}

// Takeovers of a local row, held states, references found in a second list,
// rows upserted in place, and deletions made elsewhere: each case one run,
// in order, on the same farm.
TEST_F(DescargaReglas, TomasEstadosYFilasEnSuSitio)
{
    const QString a = QString::fromLatin1(kOveja);
    sql("INSERT INTO Animales (IDAnimal, Nombre, GuidAnimal) VALUES (7, 'Oveja', ?)", {u'{' + a + u'}'});
    sql("INSERT INTO Categorias (IDCategoria, Nombre, GuidListaCategoria) VALUES (30, 'Corderas', ?)", {guid(101)});
    // Two months of one category. The key of a takeover is category, year and month, so the object
    // for May may change only the first row, and June is there to show a match that is too wide.
    sql("INSERT INTO Capitalizacion (IDCategoria, Anio, Mes, Valor, GuidCapitalizacion) VALUES (30, 2023, 5, 100, ?), "
        "(30, 2023, 6, 100, ?)", {guid(102), guid(123)});
    // Sex 4 in the first birth is the stillbirth that a plain "H" must not overwrite, while 0 for
    // the second lamb is an ordinary value that "H" turns into -1. The second birth exists to be
    // moved onto number 1, which is already taken.
    sql("INSERT INTO Partos (IDAnimal, IDParto, Sexo, SexoCria2, GuidParto) VALUES (7, 1, 4, 0, ?), (7, 2, 3, 0, ?)",
        {guid(103), guid(125)});
    sql("INSERT INTO Potreros (IDPotrero, Nombre, GuidListaPotrero) VALUES (40, 'Alto', ?)", {guid(104)});
    // The stay already has a leaving date. An object without that key has to clear it, which
    // reopens the stay, while its entry date moves to 5 January.
    sql("INSERT INTO Pastoreo (IDPotrero, IDAnimal, FechaEntrada, FechaSalida, GuidPastoreo) "
        "VALUES (40, 7, '2024-01-01', '2024-02-01', ?)", {guid(105)});
    // Type 9 is put in this list alone and not in TipoServicio, so resolving g(106) proves that
    // the second list is searched when the first one has no match.
    sql("INSERT INTO LimousinTipoServicio (IDTipoServicio, GuidTipoServicio) VALUES (9, ?)", {guid(106)});
    sql("INSERT INTO ListaTemas (Descripcion, GuidTema) VALUES ('Notas', ?)", {guid(110)});
    sql("INSERT INTO Anotacion (Descripcion, IDListaTemas, Texto, GuidAnotacion) VALUES ('Visita', 1, 'x', ?)", {guid(111)});
    // Motivo is filled so that its absence from the object can be seen: this table empties what
    // the object does not bring, but must keep the local number 77. The applied preventive below
    // loses its value of 12 in the same way.
    sql("INSERT INTO SalidasKardex (IDSalidaKardex, Cantidad, Motivo, GuidKardexSalida) VALUES (77, 3, 'Uso', ?)", {guid(112)});
    sql("INSERT INTO PreventivaAplicada (IDAnimal, IDPreventiva, Valor, Fecha, GuidPreventivaAplicada) "
        "VALUES (7, 0, 12, '2024-01-01', ?)", {guid(113)});
    sql("INSERT INTO ControlLechero (IDAnimal, Fecha, Litros, GuidControlLechero) VALUES (7, '2024-01-01', 2, ?)", {guid(114)});

    struct Caso {
        const char* nombre;
        int indice;
        QString arreglo;
        QString consulta;
        QString esperado;
    };
    // The capitalisation cases add up: May goes from 100 to 150, June stays at 100, and the object
    // of an unknown category adds a row with category 0 and value 1, giving three rows and 251.0.
    // For births, both objects that claim number 1 are refused, so two rows remain, and the second
    // keeps sex 3 and no weight: a refused object is not applied in part.
    const Caso casos[] = {
        {"capitalización de mayo de 2023: la fila del mes toma el objeto y su GUID", 18,
         QStringLiteral("[{\"guidCapitalizacion\":\"%1\",\"guidCategoria\":\"%2\",\"anio\":2023,\"mes\":5,\"valor\":150,"
                        "\"eliminado\":false}]").arg(g(120), g(101)),
         QStringLiteral("SELECT group_concat(Mes || '/' || CAST(Valor AS INTEGER) || '/' || GuidCapitalizacion) FROM "
                        "(SELECT * FROM Capitalizacion ORDER BY Mes)"),
         QStringLiteral("5/150/%1,6/100/%2").arg(guid(120), guid(123))},
        {"capitalización de una categoría que no está: una fila de categoría 0, la del mes intacta", 18,
         QStringLiteral("[{\"guidCapitalizacion\":\"%1\",\"guidCategoria\":\"%2\",\"anio\":2023,\"mes\":6,\"valor\":1,"
                        "\"eliminado\":false}]").arg(g(124), g(99)),
         QStringLiteral("SELECT COUNT(*) || '/' || SUM(Valor) || '/' || SUM(IDCategoria = 0) FROM Capitalizacion"),
         QStringLiteral("3/251.0/1")},
        {"parto: \"H\" conserva el mortinato, un 0 pasa a -1", 91,
         QStringLiteral("[{\"guidParto\":\"%1\",\"guidAnimal\":\"%2\",\"numParto\":1,\"sexo\":\"H\",\"sexoCria2\":\"H\","
                        "\"eliminado\":false}]").arg(g(103), a),
         QStringLiteral("SELECT Sexo || '/' || SexoCria2 FROM Partos WHERE GuidParto = '%1'").arg(guid(103)),
         QStringLiteral("4/-1")},
        {"parto del mismo animal y número: rechazado", 91,
         QStringLiteral("[{\"guidParto\":\"%1\",\"guidAnimal\":\"%2\",\"numParto\":1,\"sexo\":\"M\",\"eliminado\":false}]")
             .arg(g(121), a),
         QStringLiteral("SELECT COUNT(*) || '/' || MAX(Sexo) FROM Partos"), QStringLiteral("2/4")},
        {"parto cambiado al número de otro: rechazado entero", 91,
         QStringLiteral("[{\"guidParto\":\"%1\",\"guidAnimal\":\"%2\",\"numParto\":1,\"sexo\":\"M\",\"peso\":3,"
                        "\"eliminado\":false}]").arg(g(125), a),
         QStringLiteral("SELECT IDParto || '/' || Sexo || '/' || ifnull(Peso, '-') FROM Partos WHERE GuidParto = '%1'").arg(guid(125)),
         QStringLiteral("2/3/-")},
        {"pastoreo sin fecha de salida: queda abierto", 92,
         QStringLiteral("[{\"guidPastoreo\":\"%1\",\"guidListaPotrero\":\"%2\",\"guidAnimal\":\"%3\","
                        "\"fechaEntrada\":\"2024-01-05T00:00:00 +0000\",\"eliminado\":false}]").arg(g(105), g(104), a),
         QStringLiteral("SELECT IDPotrero || '/' || date(FechaEntrada) || '/' || ifnull(FechaSalida, 'abierto') FROM Pastoreo"),
         QStringLiteral("40/2024-01-05/abierto")},
        {"tipo de servicio que solo tiene la lista de la raza", 15,
         QStringLiteral("[{\"guidCalorServicio\":\"%1\",\"guidAnimal\":\"%2\",\"guidTipoServicio\":\"%3\","
                        "\"fecha\":\"2024-04-01T00:00:00 +0000\",\"esServicio\":\"true\",\"eliminado\":false}]")
             .arg(g(122), a, g(106)),
         QStringLiteral("SELECT IDTipoServicio FROM CaloresServicios WHERE GuidCalorServicio = '%1'").arg(guid(122)),
         QStringLiteral("9")},
        {"tipos de identificación: el del mismo nombre toma el GUID, uno nuevo su columna", 118,
         QStringLiteral("[{\"guidTipoIdentificacion\":\"%1\",\"nombre\":\"orejera\",\"eliminado\":false},"
                        "{\"guidTipoIdentificacion\":\"%2\",\"nombre\":\"Tatuaje\",\"eliminado\":false},"
                        "{\"guidTipoIdentificacion\":\"%3\",\"nombre\":\"Mal\\\"o\",\"eliminado\":false}]")
             .arg(g(108), g(109), g(115)),
         QStringLiteral("SELECT group_concat(NombreTipoIdentificacion) FROM TipoIdentificacion WHERE GuidTipoIdentificacion "
                        "IN ('%1', '%2', '%3')").arg(guid(108), guid(109), guid(115)),
         QStringLiteral("Orejera,Tatuaje,Mal\"o")},
        {"anotación borrada en otra finca: se queda", 14,
         QStringLiteral("[{\"guidAnotacion\":\"%1\",\"eliminado\":true}]").arg(g(111)),
         QStringLiteral("SELECT COUNT(*) FROM Anotacion"), QStringLiteral("1")},
        {"salida de kardex: conserva su número y vacía lo que el objeto no trae", 53,
         QStringLiteral("[{\"guidKardexSalida\":\"%1\",\"cantidad\":5,\"eliminado\":false}]").arg(g(112)),
         QStringLiteral("SELECT IDSalidaKardex || '/' || IFNULL(Motivo, 'vacío') || '/' || CAST(Cantidad AS INTEGER) FROM SalidasKardex"),
         QStringLiteral("77/vacío/5")},
        {"preventiva aplicada: vacía el valor que el objeto no trae", 101,
         QStringLiteral("[{\"guidPreventivaAplicada\":\"%1\",\"guidAnimal\":\"%2\",\"fecha\":\"2024-03-03T00:00:00 +0000\","
                        "\"eliminado\":false}]").arg(g(113), a),
         QStringLiteral("SELECT IFNULL(CAST(Valor AS INTEGER), 'vacío') || '/' || date(Fecha) FROM PreventivaAplicada"),
         QStringLiteral("vacío/2024-03-03")},
        {"control lechero cambiado y luego borrado: queda borrado", 26,
         QStringLiteral("[{\"guidControlLechero\":\"%1\",\"guidAnimal\":\"%2\",\"litros\":3,\"eliminado\":false},"
                        "{\"guidControlLechero\":\"%1\",\"eliminado\":\"true\"}]").arg(g(114), a),
         QStringLiteral("SELECT COUNT(*) FROM ControlLechero"), QStringLiteral("0")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bajar(c.indice, c.arreglo);
        EXPECT_EQ(finca->escalar(c.consulta).toString(), c.esperado);
    }
    // The milk record of the last case was deleted by the download, and that must leave no
    // tombstone either.
    EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroEliminado").toInt(), 0);
    // One type per name: each names one column of Identificacion, and a
    // second type of the same name would share it (renaming either would
    // rename the other's column), so the type of that name takes the GUID.
    EXPECT_EQ(uno("SELECT COUNT(*) FROM TipoIdentificacion WHERE NombreTipoIdentificacion = 'Orejera'").toInt(), 1);
    // A type's column comes with it, unless its name cannot be a column:
    // that is said once.
    const QStringList columnas = finca->conexion()->columnNames(QStringLiteral("Identificacion"));
    // Downloading a type also alters the Identificacion table, since each type is a column there;
    // a type without its column would have nowhere to keep an animal's value.
    EXPECT_TRUE(columnas.contains(QStringLiteral("Tatuaje"))) << columnas.join(u',').toStdString();
    // The type itself was stored under this name, as the case above checks. What is refused is the
    // column, because the name contains a double quote.
    EXPECT_FALSE(columnas.contains(QStringLiteral("Mal\"o")));
    // One row, although the table's other types came through in the same run: the trouble with one
    // name is recorded for that name and does not fail the table.
    EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'SalvarTipoIdentificacion' AND "
                  "Descripcion LIKE '%Mal\"o%comillas dobles%'").toInt(),
              1);
    EXPECT_TRUE(registro.contains(QStringLiteral("La identificación \"Mal\"o\" se descargó sin su columna"))) << registro.toStdString();
}

// A type's name comes down as it was typed on the other farm, edge blanks
// and all, and names its column so: " Orejera" is another type than
// "Orejera", with a column of its own. A type an earlier download stored
// with blanks keeps the column it got then without them.
TEST_F(DescargaReglas, ElTipoDeIdentificacionYSuColumnaComoLlegan)
{
    // Type and column are made separately to give a farm where the two differ: the stored name has
    // a leading blank and its column has none.
    sql("INSERT INTO TipoIdentificacion (NombreTipoIdentificacion, GuidTipoIdentificacion) VALUES (' Chip', ?)", {guid(201)});
    CIdentificacion::AgregarColumna(*finca->conexion(), QStringLiteral("Chip"));
    // Read before the download, to show afterwards that the type " Orejera" did not take over the
    // row of "Orejera" by a comparison that ignores blanks.
    const QString guidOrejera = uno("SELECT GuidTipoIdentificacion FROM TipoIdentificacion "
                                    "WHERE NombreTipoIdentificacion = 'Orejera'").toString();
    bajar(118, QStringLiteral("[{\"guidTipoIdentificacion\":\"%1\",\"nombre\":\"  Tatuaje  \",\"eliminado\":false},"
                              "{\"guidTipoIdentificacion\":\"%2\",\"nombre\":\" Orejera\",\"eliminado\":false}]")
                   .arg(g(202), g(203)));

    EXPECT_EQ(uno("SELECT NombreTipoIdentificacion FROM TipoIdentificacion WHERE GuidTipoIdentificacion = ?", {guid(202)})
                  .toString(),
              QStringLiteral("  Tatuaje  "));
    EXPECT_EQ(uno("SELECT NombreTipoIdentificacion FROM TipoIdentificacion WHERE GuidTipoIdentificacion = ?", {guid(203)})
                  .toString(),
              QStringLiteral(" Orejera"));
    EXPECT_EQ(uno("SELECT GuidTipoIdentificacion FROM TipoIdentificacion WHERE NombreTipoIdentificacion = 'Orejera'").toString(),
              guidOrejera);
    const QStringList columnas = finca->conexion()->columnNames(QStringLiteral("Identificacion"));
    // The pairs with false matter as much as the others. "Tatuaje" would appear if the new name
    // were trimmed for its column, and " Chip" would appear if the existing type were given a
    // second column.
    const std::pair<const char*, bool> casos[] = {
        {"  Tatuaje  ", true}, {"Tatuaje", false}, {" Orejera", true}, {"Orejera", true}, {"Chip", true}, {" Chip", false},
    };
    for (const auto& [columna, esta] : casos)
        EXPECT_EQ(columnas.contains(QString::fromUtf8(columna)), esta) << '"' << columna << '"';
    // Code that needs the column of a type has to ask for it through this look-up: the stored name
    // " Chip" leads to the older column "Chip", and using the name directly would miss it.
    EXPECT_EQ(CIdentificacion::ColumnaDeNombre(*finca->conexion(), QStringLiteral(" Chip")), QStringLiteral("Chip"));
}

// New animals are numbered highest + 1000 (1 in an empty farm); the second
// pass finds a dam that came after her lamb.
TEST_F(DescargaReglas, AnimalesNumeradosYMadresDeLaSegundaPasada)
{
    // cordero and madre are the numbers expected for the lamb and the dam, which depend on the
    // order of the array and on the highest number in the farm.
    struct Caso {
        const char* nombre;
        int mayor;  // 0: an empty farm
        qint64 cordero, madre;
    };
    // The step of 1000 applies to each new animal, not to the run as a whole. From 4200 the lamb
    // gets 5200 and the dam 6200; in an empty farm the first gets 1 and the second 1001.
    for (const Caso& c : {Caso{"finca vacía", 0, 1, 1001}, Caso{"mayor 4200", 4200, 5200, 6200}}) {
        SCOPED_TRACE(c.nombre);
        // Both cases share one farm, so the animals of the first must go, or their highest number,
        // 1001, would be the base of the second. The emptied bookkeeping makes bajar start from
        // version 50 again.
        sql("DELETE FROM Animales");
        sql("DELETE FROM DatosCentralizacion");
        if (c.mayor)
            sql("INSERT INTO Animales (IDAnimal, Nombre) VALUES (?, 'Vieja')", {c.mayor});
        // The lamb comes first and names a mother that is not in the farm yet. Its mother can be
        // filled in only when the objects are gone through again, after the dam has received a
        // number.
        bajar(9, QStringLiteral("[{\"guidAnimal\":\"%1\",\"nombre\":\"Cordero\",\"sexo\":\"M\",\"guidMadre\":\"%2\","
                                "\"eliminado\":false},{\"guidAnimal\":\"%2\",\"nombre\":\"Madre\",\"sexo\":\"H\","
                                "\"eliminado\":false}]")
                     .arg(g(21), g(22)));
        EXPECT_EQ(uno("SELECT IDAnimal FROM Animales WHERE GuidAnimal = ?", {guid(21)}).toLongLong(), c.cordero);
        EXPECT_EQ(uno("SELECT IDAnimal FROM Animales WHERE GuidAnimal = ?", {guid(22)}).toLongLong(), c.madre);
        // The link is stored as the local number of the dam and not as her GUID, so it can be
        // checked only against the number just given to her.
        EXPECT_EQ(uno("SELECT IDMadre FROM Animales WHERE GuidAnimal = ?", {guid(21)}).toLongLong(), c.madre);
    }
}

// Weighings through the stand-in service as it serves them: new, changed,
// deleted elsewhere, and one of an animal this farm lacks. While the
// animals' download fails in the same run, that one waits and the table
// keeps its version; once the animals are current it is dropped, as a
// weighing with no animal is, and the version moves.
TEST_F(DescargaReglas, PesajesNuevosCambiadosYEliminados)
{
    sql("INSERT INTO Animales (IDAnimal, Nombre, GuidAnimal) VALUES (7, 'Oveja', ?)",
        {u'{' + QString::fromLatin1(kOveja) + u'}'});
    // Weighing 31 will be changed and 32 deleted by the service. 33 and 34 are not seeded: the
    // first is new, and the second belongs to an animal that is not here.
    sql("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, GuidPesaje) VALUES (7, '2024-04-01', 30, ?), (7, '2024-04-15', 32, ?)",
        {guid(31), guid(32)});
    // Builds a weighing as the service keeps it, with bare GUIDs and dates in wire form. The date
    // is the same for all of them, so the weight is what tells the rows apart in the queries.
    const auto pesaje = [](int n, const char* animal, double peso) {
        return QJsonObject{{QStringLiteral("guidPesaje"), g(n)},
                           {QStringLiteral("guidAnimal"), QString::fromLatin1(animal)},
                           {QStringLiteral("fecha"), QStringLiteral("2024-05-01T00:00:00 +0000")},
                           {QStringLiteral("peso"), peso},
                           {QStringLiteral("fechaCreacion"), QStringLiteral("2024-05-01T08:00:00 +0000")},
                           {QStringLiteral("fechaActualizacion"), QStringLiteral("2024-05-02T08:00:00 +0000")}};
    };
    // Kept by the service, not queued as a fixed answer, so each run receives whatever is newer
    // than the version it asks from. All four objects stand at 55 or 56, above the 50 recorded
    // below.
    servicio.poner(QStringLiteral("pesaje"), pesaje(31, kOveja, 31.5), 55);
    // The last argument stores the object as deleted, which is how this farm learns of a deletion
    // made elsewhere.
    servicio.poner(QStringLiteral("pesaje"), pesaje(32, kOveja, 0), 56, true);
    servicio.poner(QStringLiteral("pesaje"), pesaje(33, kOveja, 35), 56);
    servicio.poner(QStringLiteral("pesaje"), pesaje(34, "E0000099-0000-4000-8000-000000000000", 40), 56);
    sql("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, FechaUltimaDescarga, VersionUltimaDescarga) "
        "VALUES ('Pesajes', ?, ?, 50)",
        {F("2030-01-01T00:00:00"), F("2030-01-01T00:00:00")});
    sql("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, FechaUltimaDescarga, VersionUltimaDescarga) "
        "VALUES ('Animales', ?, ?, 50)",
        {F("2030-01-01T00:00:00"), F("2030-01-01T00:00:00")});
    // The two cases run on the same farm in this order. The first leaves the table pending at 50,
    // and the second then has the same objects to fetch again.
    struct Caso {
        const char* que;
        bool animalesFallan;
        bool ok;
        int version;
    } casos[] = {{"los animales fallan en la corrida", true, false, 50}, {"los animales al día", false, true, 57}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        if (k.animalesFallan)
            servicio.programar("GET", QStringLiteral("animal"), {500, "{\"mensaje\":\"error interno\"}"});
        // Animals go first with the same synchroniser, because the weighings' run depends on how
        // that went: after a failure the missing animal may still come, after a success it will
        // not.
        EXPECT_EQ(sincronizador->SincronizarTabla(9, QStringLiteral("finca1"), QStringLiteral("clave"), 57).ok, !k.animalesFallan);
        const auto r = sincronizador->SincronizarTabla(97, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
        EXPECT_EQ(r.ok, k.ok);
        // One record is counted as waiting, weighing 34. When the animals are current the message
        // is empty, since dropping that weighing is then the normal outcome and no error.
        EXPECT_EQ(r.mensaje, k.ok ? QString()
                                  : QStringLiteral("La tabla Pesajes quedó pendiente: 1 registros esperan el animal u otro "
                                                   "registro del que dependen y se descargarán de nuevo."));
        // Four in both runs. The first did not move the version, so the second downloads the
        // complete set again and not just the object that was waiting.
        EXPECT_EQ(r.descargados, 4);
        // The same two weights after both runs: 30 became 31.5, 32 was deleted and 35 was added.
        // The rows that could be written are kept even while the table is pending, and writing
        // them a second time changes nothing.
        EXPECT_EQ(finca->escalar(QStringLiteral("SELECT group_concat(Peso, ',') FROM (SELECT Peso FROM Pesajes ORDER BY Peso)"))
                      .toString(),
                  QStringLiteral("31.5,35.0"));
        // The version is what brings the waiting weighing back. Had it moved to 57 in the first
        // run, that object would lie below the next starting point and never be sent again.
        EXPECT_EQ(uno("SELECT VersionUltimaDescarga FROM DatosCentralizacion WHERE NombreTabla = 'Pesajes'").toInt(), k.version);
    }
    EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroEliminado").toInt(), 0);
}

// A table's writer runs once a download, whatever passes it makes: what it
// passed over is said once, in the run's log and in the error log.
TEST_F(DescargaReglas, CadaEscritorCorreUnaVezPorDescarga)
{
    // 9 is downloaded in two passes, 81 holds paddocks that can name other paddocks as parents,
    // and 68 is a catalogue that never deletes, so both kinds of count come up.
    for (int indice : {9, 81, 68}) {
        SCOPED_TRACE(indice);
        const QString clave = TablasSincronizacion::ClaveGuid(*TablasSincronizacion::Buscar(indice));
        const QString recurso = TablasSincronizacion::Recurso(indice);
        // The first object has a GUID and no deletion mark, the second has a mark and no GUID.
        // Neither should be applied where both are required.
        bajar(indice, QStringLiteral("[{\"%1\":\"%2\",\"nombre\":\"Sin marca\"},{\"nombre\":\"Sin GUID\",\"eliminado\":false}]")
                          .arg(clave, g(500 + indice)));
        // A table that never deletes has no use for the mark, so there the first object is valid
        // and just the one without a GUID is passed over: 1. In the other tables both are: 2.
        const bool nunca = ReglasDescarga::Buscar(indice)->borrado == ReglasDescarga::Borrado::Nunca;
        EXPECT_EQ(registro.count(recurso + QStringLiteral(" - pasados por alto: %1 sin GUID").arg(nunca ? 1 : 2)), 1)
            << registro.toStdString();
        // A writer run once per pass would record the same objects again and give two rows here
        // for a two-pass table.
        EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = ? AND Descripcion LIKE '% objetos pasados por alto%'",
                      {ReglasDescarga::Escritor(indice)})
                      .toInt(),
                  1);
    }
}

// Two farms of one account: B deletes a weighing and a wool row and
// synchronises; A's run removes the weighing without a tombstone and keeps
// the wool row, which the download never deletes; A's next run sends
// nothing back.
TEST_F(DescargaReglas, LoQueOtraFincaBorraSeBorraAqui)
{
    // A second copy of the template plays farm B, with its own connection. Nothing is shared
    // between the farms except what goes through the service.
    auto b = fincaprueba::abrir(fincaprueba::copiarPlantilla(QStringLiteral("finca_b.fin")));
    const QString oveja = u'{' + QString::fromLatin1(kOveja) + u'}';
    // Both farms get the same rows under the same GUIDs, as if they had already synchronised with
    // each other. Creation and change dates in April lie before the last sending of 1 May, so the
    // rows do not count as new work to send.
    const auto preparar = [&](db::Connection& c) {
        c.execute(QStringLiteral("INSERT INTO Animales (IDAnimal, Nombre, GuidAnimal) VALUES (7, 'Oveja', ?)"), {oveja});
        c.execute(QStringLiteral("INSERT INTO Pesajes (IDAnimal, Fecha, Peso, GuidPesaje, Creado, Modificado) VALUES "
                                 "(7, '2024-04-01', 30, ?, '2024-04-01', '2024-04-01'), "
                                 "(7, '2024-04-15', 32, ?, '2024-04-15', '2024-04-15')"),
                  {guid(41), guid(42)});
        c.execute(QStringLiteral("INSERT INTO Lana (IDAnimal, Fecha, LanaKilos, GuidLana, Creado, Modificado) VALUES "
                                 "(7, '2024-04-01', 3.5, ?, '2024-04-01', '2024-04-01')"),
                  {guid(43)});
        for (const char* t : {"Pesajes", "Lana"})
            c.execute(QStringLiteral("INSERT INTO DatosCentralizacion (NombreTabla, FechaUltimoEnvio, FechaUltimaDescarga, "
                                     "VersionUltimaDescarga) VALUES (?, ?, ?, 57)"),
                      {QString::fromLatin1(t), F("2024-05-01T10:00:00"), F("2024-05-01T10:00:00")});
    };
    preparar(*finca->conexion());
    preparar(*b);
    // What both farms sent earlier.
    servicio.poner(QStringLiteral("pesaje"), {{QStringLiteral("guidPesaje"), g(41)}, {QStringLiteral("guidAnimal"), QString::fromLatin1(kOveja)}}, 50);
    // Wool is here to contrast with weighings: B deletes from both tables in the same way, and
    // only A's rule for each table decides whether the local row goes.
    servicio.poner(QStringLiteral("lana"), {{QStringLiteral("guidLana"), g(43)}, {QStringLiteral("guidAnimal"), QString::fromLatin1(kOveja)}}, 50);
    // B deletes through its owners' rule: the tombstone first, then the row.
    for (const auto& [tabla, columna, g] : {std::tuple{"Pesajes", "GuidPesaje", guid(41)}, std::tuple{"Lana", "GuidLana", guid(43)}}) {
        // The tombstone is dated after the last sending, so B's next run has it to send. Once the
        // row is deleted, its GUID survives nowhere else in B.
        b->execute(QStringLiteral("INSERT INTO RegistroEliminado (NombreTabla, FechaModificacion, GuidRegistro) VALUES (?, ?, ?)"),
                   {QString::fromLatin1(tabla), F("2024-05-09T12:00:00"), g});
        b->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QString::fromLatin1(tabla), QString::fromLatin1(columna)), {g});
    }
    // B needs its own client and synchroniser, built on its own database but with the same service
    // address, certificate and account as A's.
    ServicioSincronizacion::Configuracion conf;
    conf.direccion = servicio.base();
    conf.archivoCA = servicio.certificado();
    conf.segundosDatos = 5;
    ServicioSincronizacion clienteB(conf);
    SincronizadorTablas sincB(b, clienteB);
    ReglasDescarga::Instalar(sincB);
    for (int indice : {97, 56}) {
        const auto r = sincB.SincronizarTabla(indice, QStringLiteral("finca1"), QStringLiteral("clave"), 57);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        // value_or(-1) keeps a run that reported no figure apart from one that reported 0
        // deletions; both would fail here, but with different numbers.
        EXPECT_EQ(r.eliminados.value_or(-1), 1);
    }
    // Sent tombstones are removed, otherwise B would announce the same deletions in each later
    // run.
    EXPECT_EQ(b->scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroEliminado")).toInt(), 0);

    const size_t antes = servicio.peticiones().size();
    for (int indice : {97, 56}) {
        // A's stored version is 57 and B's deletions were sent after that, so 100 is given as the
        // current version. With 57 the range to ask for would be empty and A would never hear of
        // them.
        const auto r = sincronizador->SincronizarTabla(indice, QStringLiteral("finca1"), QStringLiteral("clave"), 100);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString() << registro.toStdString();
    }
    // Weighing 41 is gone and 42, which nobody touched, is still there, so the run removed the one
    // row named by the service and not the table's older rows.
    EXPECT_EQ(uno("SELECT group_concat(GuidPesaje) FROM Pesajes").toString(), guid(42));
    EXPECT_EQ(uno("SELECT group_concat(GuidLana) FROM Lana").toString(), guid(43));
    EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroEliminado").toInt(), 0);

    // The clock is moved on so that the next run falls clearly after the last one. If A had
    // wrongly noted the deletion or the kept row as its own change, this is the run that would
    // send it.
    Reloj::Fijar(F("2024-05-11T09:00:00"));
    const size_t despues = servicio.peticiones().size();
    for (int indice : {97, 56})
        ASSERT_TRUE(sincronizador->SincronizarTabla(indice, QStringLiteral("finca1"), QStringLiteral("clave"), 100).ok);
    const auto peticiones = servicio.peticiones();
    ASSERT_GT(despues, antes);
    // The scan starts at the first request of the last run, so earlier uploads do not count. A run
    // may still call the sending methods, but then with an empty array as body.
    for (size_t i = despues; i < peticiones.size(); ++i)
        if (peticiones[i].metodo != "GET") {
            EXPECT_EQ(peticiones[i].cuerpo, QByteArray("[]")) << peticiones[i].metodo.toStdString();
        }
    // Without at least one new request the loop above would have checked nothing and passed.
    EXPECT_GT(peticiones.size(), despues);
}

// Every rule names a dispatched table, and every column it names exists in
// the template.
TEST(ReglasDescargaDatos, NombranTablasYColumnasReales)
{
    // A fresh copy of the template and no run at all: the rules are plain data with names in them,
    // and a misspelled column would otherwise show up only when an object happened to use it.
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    for (const ReglasDescarga::Regla& r : ReglasDescarga::Todas()) {
        SCOPED_TRACE(r.indice);
        const QString tabla = basSincronizador::TablaLocal(r.indice);
        ASSERT_FALSE(tabla.isEmpty());
        QStringList columnas;
        db::Statement st = c->prepare(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteIdentifier(tabla)));
        while (st.next())
            columnas << st.text(1).toLower();
        ASSERT_FALSE(columnas.isEmpty()) << tabla.toStdString();
        // The name column is optional in a rule; a null pointer means that the table's rows are
        // not matched by name.
        if (r.columnaNombre) {
            EXPECT_TRUE(columnas.contains(QString::fromLatin1(r.columnaNombre).toLower())) << r.columnaNombre;
        }
        for (const auto& [clave, columna] : r.guidsSinBuscar) {
            EXPECT_TRUE(columnas.contains(QString::fromLatin1(columna).toLower())) << clave;
        }
        for (const auto& lista : {r.alternas, r.nulosSiCero, r.ceroSiNulo}) {
            for (const char* columna : lista) {
                EXPECT_TRUE(columnas.contains(QString::fromLatin1(columna).toLower())) << columna;
            }
        }
        if (r.exigeAnimal) {
            EXPECT_TRUE(columnas.contains(QStringLiteral("idanimal")));
        }
        // The checks from here on concern keys of the JSON object, not columns, and need the
        // table's description. A rule for a table without one ends at this point.
        const TablasSincronizacion::Tabla* t = TablasSincronizacion::Buscar(r.indice);
        if (!t)
            continue;
        // These are C strings, so they are compared by content with qstrcmp; comparing the
        // pointers would depend on whether two equal literals share an address.
        for (const char* k : r.soloSiNoVacio) {
            EXPECT_TRUE(std::any_of(t->claves.begin(), t->claves.end(),
                                    [&](const TablasSincronizacion::Clave& x) { return qstrcmp(x.clave, k) == 0; }))
                << k;
        }
        if (r.claveNombre) {
            EXPECT_TRUE(std::any_of(t->claves.begin(), t->claves.end(),
                                    [&](const TablasSincronizacion::Clave& x) { return qstrcmp(x.clave, r.claveNombre) == 0; }))
                << r.claveNombre;
        }
    }
}

}  // namespace

namespace {

// Gives the names in lower case, so callers must lower what they look for. For a table that does
// not exist the list is empty, which the callers test where it matters.
QStringList ColumnasDe(db::Connection& c, const QString& tabla)
{
    QStringList columnas;
    db::Statement st = c.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteIdentifier(tabla)));
    while (st.next())
        columnas << st.text(1).toLower();
    return columnas;
}

// Every index the dispatch writes has its description, and every column a
// description names, its own or a reference's, exists in the template;
// only the keys the table's rules handle are not read back.
TEST(ReglasDescargaDatos, CadaIndiceDelDespachoTieneSuDescripcion)
{
    auto c = fincaprueba::abrir(fincaprueba::copiarPlantilla());
    // A fixed count guards the loop below: an index lost from the dispatch would simply not be
    // visited. Adding or removing a table means changing this number on purpose.
    ASSERT_EQ(ReglasDescarga::Despacho().size(), 112u);
    // Unread keys are gathered over all the tables and reported together at the end, so one run of
    // the test names them all.
    QStringList sinLeer;
    for (int i : ReglasDescarga::Despacho()) {
        SCOPED_TRACE(i);
        const TablasSincronizacion::Tabla* t = TablasSincronizacion::Descripcion(i);
        ASSERT_NE(t, nullptr);
        // The resource name stands in two places, the description and the look-up by index, and a
        // difference would send a table's requests to another address than its description says.
        EXPECT_EQ(QString::fromLatin1(t->recurso), TablasSincronizacion::Recurso(i));
        EXPECT_FALSE(TablasSincronizacion::ClaveGuid(*t).isEmpty());
        const QStringList propias = ColumnasDe(*c, basSincronizador::TablaLocal(i));
        ASSERT_FALSE(propias.isEmpty());
        const auto mapa = EscritorDescarga::Mapa(*t);
        for (const EscritorDescarga::Columna& k : mapa) {
            EXPECT_TRUE(propias.contains(k.columna.toLower())) << k.clave.toStdString() << " -> " << k.columna.toStdString();
            // Without a reference table the column is a plain value. With one, the object brings a
            // GUID, and the writer needs two columns of the other table: the GUID to search by and
            // the number to store.
            if (k.tablaRef.isEmpty())
                continue;
            const QStringList otras = ColumnasDe(*c, k.tablaRef);
            EXPECT_TRUE(otras.contains(k.idRef.toLower()) && otras.contains(k.guidRef.toLower()))
                << k.tablaRef.toStdString() << '.' << k.idRef.toStdString() << '/' << k.guidRef.toStdString();
        }
        // What the table's rule reads itself, and where it writes.
        QStringList deLaRegla;
        // Some keys are handled by the table's rule and not by the general map. They are collected
        // here so that the search for unread keys further down can leave them out.
        if (const ReglasDescarga::Regla* r = ReglasDescarga::Buscar(i)) {
            // A copy is made, because more pairs are appended and the rule itself is shared by the
            // whole program.
            std::vector<std::pair<const char*, const char*>> columnas = r->guidsSinBuscar;
            for (const ReglasDescarga::Regla::MasClave& k : r->masClaves)
                columnas.emplace_back(k.clave, k.columna);
            const auto& l = r->lugar;
            for (const auto& [clave, columna] : {std::pair{l.pais, l.columnaPais}, std::pair{l.departamento, l.columnaDepartamento},
                                                 std::pair{l.municipio, l.columnaMunicipio}})
                if (clave)
                    columnas.emplace_back(clave, columna);
            // For this hook the pair is added by hand, as the rule's data does not list the key:
            // the hook decides how a plan's sex is stored.
            if (r->gancho == ReglasDescarga::Gancho::SexoPlan)
                columnas.emplace_back("sexo", "Sexo");
            // A null column means the rule reads the key without naming a place for it. The key
            // still counts as handled, and there is just no column to check.
            for (const auto& [clave, columna] : columnas) {
                deLaRegla << QString::fromLatin1(clave);
                if (columna) {
                    EXPECT_TRUE(propias.contains(QString::fromLatin1(columna).toLower())) << clave << " -> " << columna;
                }
            }
        }
        // What is left after the row's own GUID, the farm's GUID and the rule's keys must be found
        // in the map. A key described for the upload but missing there would be sent by one farm
        // and silently ignored by the others.
        for (const TablasSincronizacion::Clave& k : t->claves) {
            const QString clave = QString::fromLatin1(k.clave);
            if (clave == TablasSincronizacion::ClaveGuid(*t) || clave == QLatin1String("guidFinca") || deLaRegla.contains(clave))
                continue;
            // The other farm's number of a row whose GUID a reference reads.
            const QString expresion = QString::fromUtf8(k.expresion);
            // A key whose expression is the alias plus a referencing column carries the sending
            // farm's local number. With alias P and column IDAnimal that is "P.IDAnimal". The
            // number means nothing here, since the GUID beside it finds this farm's own, so such a
            // key may stay unread.
            if (std::any_of(mapa.begin(), mapa.end(), [&](const EscritorDescarga::Columna& x) {
                    return !x.tablaRef.isEmpty() &&
                           expresion.compare(QLatin1String(t->alias) + u'.' + x.columna, Qt::CaseInsensitive) == 0;
                }))
                continue;
            if (std::none_of(mapa.begin(), mapa.end(), [&](const EscritorDescarga::Columna& x) { return x.clave == clave; }))
                sinLeer << QStringLiteral("%1.%2").arg(i).arg(clave);
        }
    }
    // The entries have the form index.key, so a failure such as "15.color" says which table and
    // which key have no reader. The texts are compared as std::string so that gtest prints them
    // legibly.
    EXPECT_EQ(sinLeer.join(u' ').toStdString(), "");
}

}  // namespace

namespace {

// The tables the window never runs come down through the same run, with
// nothing sent up, and references read through a subquery resolve; each
// case one run, in order, on the same farm.
TEST_F(DescargaReglas, TablasQueLaVentanaNoCorre)
{
    const QString a = QString::fromLatin1(kOveja);
    sql("INSERT INTO Animales (IDAnimal, Nombre, GuidAnimal) VALUES (7, 'Oveja', ?)", {u'{' + a + u'}'});
    sql("INSERT INTO Categorias (IDCategoria, Nombre, GuidListaCategoria) VALUES (30, 'Corderas', ?)", {guid(201)});
    // Two months for one animal and category, as with the capitalisation: May is taken over by the
    // object and June must keep its value, its closed state and its GUID.
    sql("INSERT INTO AnimalValorizacion (IDAnimal, IDCategoria, Anio, Mes, Valor, GuidAnimalValorizacion) "
        "VALUES (7, 30, 2023, 5, 100, ?), (7, 30, 2023, 6, 100, ?)", {guid(202), guid(203)});
    sql("INSERT INTO Potreros (IDPotrero, Nombre, GuidListaPotrero) VALUES (40, 'Alto', ?)", {guid(204)});
    sql("INSERT INTO Usuario (Usuario, Nombre, Password, GuidUsuario) VALUES ('Ana', 'Ana Ruiz', 'x', ?), "
        "('Luis', 'Luis', 'y', ?)", {guid(205), guid(206)});
    // Already in the stored form. Sending it as the password of "ana" checks that such a value is
    // written unchanged; protecting it a second time would lock the user out.
    const QString hecha = PasswordHash::Crear(QStringLiteral("otra"));

    struct Caso {
        const char* nombre;
        int indice;
        QString arreglo;
        QString consulta;
        QString esperado;
    };
    // An unknown reference ends in three ways here: the valuation of an unknown animal gives no
    // row, an unknown sire is left null, and an unknown paddock or a collar's unknown animal is
    // stored as 0 with the row kept. The users' query leaves out "pedro", whose protected password
    // is checked after the loop, and expects "Luis" deleted and "Ana" renamed to "ana" under the
    // new GUID.
    const Caso casos[] = {
        {"valoración de mayo de 2023: la fila del mes toma el objeto y su GUID", 13,
         QStringLiteral("[{\"guidAnimalValorizacion\":\"%1\",\"guidAnimal\":\"%2\",\"guidCategoria\":\"%3\",\"anio\":2023,"
                        "\"mes\":5,\"valor\":150,\"cerrado\":\"VERDADERO\",\"eliminado\":false}]").arg(g(210), a, g(201)),
         QStringLiteral("SELECT group_concat(Mes || '/' || CAST(Valor AS INTEGER) || '/' || ifnull(Cerrado, '-') || '/' || "
                        "GuidAnimalValorizacion) FROM (SELECT * FROM AnimalValorizacion ORDER BY Mes)"),
         QStringLiteral("5/150/-1/%1,6/100/0/%2").arg(guid(210), guid(203))},
        {"valoración de un animal desconocido: no hay fila", 13,
         QStringLiteral("[{\"guidAnimalValorizacion\":\"%1\",\"guidAnimal\":\"%2\",\"anio\":2023,\"mes\":7,"
                        "\"eliminado\":false}]").arg(g(211), g(99)),
         QStringLiteral("SELECT COUNT(*) FROM AnimalValorizacion"), QStringLiteral("2")},
        {"programación de toros: la hembra por su GUID, un toro desconocido vacío", 105,
         QStringLiteral("[{\"guidProgramacionToros\":\"%1\",\"guidHembra\":\"%2\",\"guidToro1\":\"%3\",\"eliminado\":false}]")
             .arg(g(212), a, g(99)),
         QStringLiteral("SELECT IDHembra || '/' || ifnull(IDToro1, 'nulo') || '/' || ifnull(IDToro2, 'nulo') FROM "
                        "ProgramacionToros"),
         QStringLiteral("7/nulo/nulo")},
        {"análisis de aforo: el potrero por su GUID, el de uno que no está con potrero 0", 3,
         QStringLiteral("[{\"guidAnalisisAforo\":\"%1\",\"guidListaPotrero\":\"%2\",\"aforo\":2.5,\"eliminado\":false},"
                        "{\"guidAnalisisAforo\":\"%3\",\"guidListaPotrero\":\"%4\",\"aforo\":1,\"eliminado\":false}]")
             .arg(g(213), g(204), g(216), g(99)),
         QStringLiteral("SELECT group_concat(IDPotrero || '/' || Aforo) FROM (SELECT * FROM AnalisisAforo ORDER BY Aforo DESC)"),
         QStringLiteral("40/2.5,0/1.0")},
        {"posición de collar: el animal que su subconsulta nombra, la de uno que no está con animal 0", 21,
         QStringLiteral("[{\"guidGraviloGps\":\"%1\",\"guidAnimal\":\"%2\",\"latitud\":2.5,\"eliminado\":false},"
                        "{\"guidGraviloGps\":\"%3\",\"guidAnimal\":\"%4\",\"latitud\":1,\"eliminado\":false}]")
             .arg(g(217), a, g(218), g(99)),
         QStringLiteral("SELECT group_concat(IDAnimal) FROM (SELECT * FROM GraviloGps ORDER BY Latitud DESC)"),
         QStringLiteral("7,0")},
        {"usuarios: la contraseña protegida, el del mismo nombre toma el GUID, uno borrado", 124,
         QStringLiteral("[{\"guidUsuario\":\"%1\",\"usuario\":\"pedro\",\"password\":\"secreta\",\"nombre\":\"Pedro\","
                        "\"eliminado\":false},{\"guidUsuario\":\"%2\",\"usuario\":\"ana\",\"password\":\"%3\","
                        "\"eliminado\":false},{\"guidUsuario\":\"%4\",\"eliminado\":true}]")
             .arg(g(214), g(215), hecha, g(206)),
         QStringLiteral("SELECT group_concat(Usuario || '/' || (Password = '%1') || '/' || GuidUsuario) FROM "
                        "(SELECT * FROM Usuario WHERE Usuario <> 'pedro' ORDER BY Usuario)").arg(hecha),
         QStringLiteral("ana/1/%1").arg(guid(215))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bajar(c.indice, c.arreglo);
        EXPECT_EQ(finca->escalar(c.consulta).toString(), c.esperado);
    }
    // One user per login name: a second of the same name could never be
    // saved again (the users' grid refuses a name in use) and the look-up by
    // name finds only the first, so the user of that name takes the GUID.
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Usuario WHERE Usuario = 'ana'").toInt(), 1);
    // The password was sent as plain text. The stored value is tested through esHash and Verificar
    // and not against a fixed text.
    const QString pedro = uno("SELECT Password FROM Usuario WHERE Usuario = 'pedro'").toString();
    EXPECT_TRUE(PasswordHash::esHash(pedro)) << pedro.toStdString();
    EXPECT_TRUE(PasswordHash::Verificar(QStringLiteral("secreta"), pedro));
    // Neither the run's log nor the error log may repeat the password that came in the object.
    EXPECT_FALSE(registro.contains(QStringLiteral("secreta")));
    EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroErrores WHERE Descripcion LIKE '%secreta%'").toInt(), 0);
    // Each run took only what the service holds, and recorded its version.
    int vistas = 0;
    for (const auto& p : servicio.peticiones()) {
        // Table 13 appears in two cases and 3, 105 and 124 in one each, which makes the 5
        // downloads expected below.
        for (int i : {3, 13, 105, 124}) {
            // The slash in front makes the match cover the whole last part of the path, so a
            // resource whose name merely ends the same way is not counted.
            if (p.rutaSinConsulta().endsWith('/' + TablasSincronizacion::Recurso(i).toLatin1())) {
                EXPECT_EQ(p.metodo, QByteArray("GET")) << p.ruta.toStdString();
                ++vistas;
            }
        }
    }
    EXPECT_EQ(vistas, 5);  // one download per run
    // A table outside the window's list still keeps its own version, so its next run asks for
    // changes and not for everything.
    EXPECT_EQ(uno("SELECT VersionUltimaDescarga FROM DatosCentralizacion WHERE NombreTabla = 'Usuario'").toInt(), 57);
    EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroEliminado").toInt(), 0);
}

// Birth places and traceability places travel by name: created once, the
// numbers from the insert (1 in empty tables), a municipality numbered
// within its department, nothing written when a name is missing, reads as
// a number or cannot be resolved.
TEST_F(DescargaReglas, LugaresPorSuNombre)
{
    // Emptied from the municipalities up to the countries, so no row is left pointing at a deleted
    // parent. With all three tables empty, the first number given in each is 1.
    sql("DELETE FROM Municipios");
    sql("DELETE FROM Departamentos");
    sql("DELETE FROM Paises");
    // A department that cannot be made: its resolution fails.
    sql("CREATE TRIGGER falla BEFORE INSERT ON Departamentos WHEN NEW.NombreDepartamento = 'Falla' "
        "BEGIN SELECT RAISE(ABORT, 'no'); END");
    // Names pass through fromUtf8 because of the accent in "Perú". They are placed in the JSON
    // text without escaping, so a caller that wants a tab in a name passes the two characters of
    // its JSON escape.
    const auto animal = [](int n, const char* pais, const char* departamento, const char* municipio) {
        return QStringLiteral("{\"guidAnimal\":\"%1\",\"nombre\":\"A%2\",\"sexo\":\"H\",\"paisNacimiento\":\"%3\","
                              "\"departamentoNacimiento\":\"%4\",\"municipioNacimiento\":\"%5\",\"eliminado\":false}")
            .arg(g(n))
            .arg(n)
            .arg(QString::fromUtf8(pais), QString::fromUtf8(departamento), QString::fromUtf8(municipio));
    };
    // 301 creates country, department and municipality, and 302 finds all three. 303 and 304 have
    // a department that reads as a number or is empty, so they get no place at all, not even the
    // country. 305 meets the trigger. 306 finds the country but needs a new department, 2, and
    // under it a second Pitalito, since municipalities are looked up within their department.
    bajar(9, u'[' + animal(301, "Colombia", "Huila", "Pitalito") + u',' + animal(302, "Colombia", "Huila", "Pitalito") + u',' +
                 animal(303, "Colombia", "12", "Pitalito") + u',' + animal(304, "Colombia", "", "Pitalito") + u',' +
                 animal(305, "Perú", "Falla", "") + u',' + animal(306, "Colombia", "Cauca", "Pitalito") + u']');
    // Shows country, department and municipality as one text with "-" for null, so a place written
    // halfway, such as "1/-/-", cannot pass for an empty one.
    const auto lugar = [&](int n) {
        return uno("SELECT ifnull(IDPaisNacimiento, '-') || '/' || ifnull(IDDepartamentoNacimiento, '-') || '/' || "
                   "ifnull(IDMunicipioNacimiento, '-') FROM Animales WHERE GuidAnimal = ?",
                   {guid(n)})
            .toString();
    };
    EXPECT_EQ(lugar(301), QStringLiteral("1/1/1"));
    EXPECT_EQ(lugar(302), QStringLiteral("1/1/1"));
    EXPECT_EQ(lugar(303), QStringLiteral("-/-/-"));  // "12" as department
    EXPECT_EQ(lugar(304), QStringLiteral("-/-/-"));
    EXPECT_EQ(lugar(305), QStringLiteral("-/-/-"));  // the resolution failed, the animal is saved
    // A new municipality takes the whole table's highest number plus one,
    // whatever its department.
    EXPECT_EQ(lugar(306), QStringLiteral("1/2/2"));
    // Peru is missing: when its department could not be made, the country added just before it did
    // not stay either. A failed place leaves nothing behind.
    EXPECT_EQ(uno("SELECT group_concat(IDPais || ':' || Codigo || ':' || Nombre) FROM Paises").toString(),
              QStringLiteral("1:Co:Colombia"));
    EXPECT_EQ(uno("SELECT group_concat(x) FROM (SELECT IDDepartamento || ':' || IDPais || ':' || NombreDepartamento AS x "
                  "FROM Departamentos ORDER BY IDDepartamento)").toString(),
              QStringLiteral("1:1:Huila,2:1:Cauca"));
    EXPECT_EQ(uno("SELECT group_concat(x) FROM (SELECT IDDepartamento || ':' || IDMunicipio || ':' || NombreMunicipio AS x "
                  "FROM Municipios ORDER BY IDDepartamento)").toString(),
              QStringLiteral("1:1:Pitalito,2:2:Pitalito"));
    // Said once for the table, in the run's log and in the error log.
    EXPECT_TRUE(registro.contains(QStringLiteral("animal - pasados por alto: 0 sin GUID o sin marca de eliminado válida, "
                                                 "0 valores que la columna no admite, 1 lugares sin resolver")))
        << registro.toStdString();
    // Animal 305 is the one counted. A department that is missing or reads as a number is left out
    // by rule and is no failure, so 303 and 304 are not in this figure.
    EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'SalvarAnimal' AND "
                  "Descripcion LIKE '1 lugares sin resolver%'").toInt(),
              1);
    // Table 9 goes over its objects twice, and the place that failed must not be reported for each
    // pass.
    EXPECT_EQ(registro.count(QStringLiteral("animal - pasados por alto")), 1);

    // An animal already placed keeps its place when the object's department
    // reads as a number.
    bajar(9, u'[' + animal(301, "Colombia", "15", "") + u']');
    EXPECT_EQ(lugar(301), QStringLiteral("1/1/1"));

    // Traceability: the department's and municipality's numbers, the country
    // being the department's.
    const QString a = sinLlaves(uno("SELECT GuidAnimal FROM Animales WHERE GuidAnimal = ?", {guid(301)}).toString());
    // The first record names places that exist by now. The second has an empty country, so its
    // department, though known, is not written; its row is saved all the same, as the count of 2
    // further down shows.
    bajar(123, QStringLiteral("[{\"guidTrazabilidad\":\"%1\",\"guidAnimal\":\"%2\",\"nombreFinca\":\"La Loma\","
                              "\"nombrePais\":\"Colombia\",\"nombreDepartamento\":\"Cauca\",\"nombreMunicipio\":\"Pitalito\","
                              "\"eliminado\":false},{\"guidTrazabilidad\":\"%3\",\"guidAnimal\":\"%2\","
                              "\"nombrePais\":\"\",\"nombreDepartamento\":\"Huila\",\"eliminado\":false}]")
                   .arg(g(310), a, g(311)));
    // The condition keeps the second record out, whose department stayed null. Department 2 is
    // Cauca and municipality 2 the Pitalito that belongs to it.
    EXPECT_EQ(uno("SELECT group_concat(x) FROM (SELECT CAST(Departamento AS INTEGER) || '/' || Municipio AS x FROM "
                  "Trazabilidad WHERE Departamento IS NOT NULL)").toString(),
              QStringLiteral("2/2"));
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Trazabilidad").toInt(), 2);
    // Still 2: the traceability record found the existing Pitalito of Cauca and did not add
    // another.
    EXPECT_EQ(uno("SELECT COUNT(*) FROM Municipios").toInt(), 2);

    // A name is looked up and added as it came: edge blanks make another
    // department, stored with them.
    bajar(123, QStringLiteral("[{\"guidTrazabilidad\":\"%1\",\"guidAnimal\":\"%2\",\"nombrePais\":\"Colombia\","
                              "\"nombreDepartamento\":\" Cauca \",\"nombreMunicipio\":\"Pitalito\",\"eliminado\":false}]")
                   .arg(g(312), a));
    EXPECT_EQ(uno("SELECT group_concat(x, '|') FROM (SELECT IDDepartamento || ':' || NombreDepartamento AS x "
                  "FROM Departamentos ORDER BY IDDepartamento)").toString(),
              QStringLiteral("1:Huila|2:Cauca|3: Cauca "));
    // The padded department is new, so its Pitalito is new as well and takes 3, the highest
    // municipality number plus one.
    EXPECT_EQ(uno("SELECT CAST(Departamento AS INTEGER) || '/' || Municipio FROM Trazabilidad WHERE GuidTrazabilidad = ?",
                  {guid(312)})
                  .toString(),
              QStringLiteral("3/3"));

    // A name of blanks or a tab is a name, not a missing one.
    bajar(9, u'[' + animal(307, "Colombia", "\\t", "") + u',' + animal(308, "Colombia", "  ", "") + u']');
    // The country and the new department are stored although the municipality is empty. A missing
    // municipality only leaves its own column null, whereas a missing department blocks the whole
    // place.
    EXPECT_EQ(lugar(307), QStringLiteral("1/4/-"));
    EXPECT_EQ(lugar(308), QStringLiteral("1/5/-"));
    // hex makes the blanks visible: 09 is the tab and 2020 the two spaces, stored exactly as they
    // came and as two separate departments.
    EXPECT_EQ(uno("SELECT group_concat(hex(NombreDepartamento)) FROM Departamentos WHERE IDDepartamento > 3").toString(),
              QStringLiteral("09,2020"));
}

// What the animal download carries beyond its upload's keys: another
// farm's animal GUID as it came, and the parents' association numbers.
TEST_F(DescargaReglas, AnimalConSuOrigen)
{
    bajar(9, QStringLiteral("[{\"guidAnimal\":\"%1\",\"nombre\":\"Traida\",\"sexo\":\"H\",\"guidAnimalOrigen\":\"%2\","
                            "\"numAsocPadre\":\"P-1\",\"numAsocMadre\":\"M-2\",\"eliminado\":false}]")
                 .arg(g(320), g(321).toLower()));
    // The origin's GUID is expected in lower case and without braces, unlike the animal's own GUID
    // column, which is searched here in its braced form.
    EXPECT_EQ(uno("SELECT GuidAnimalOrigen || '/' || NumAsocPadre || '/' || NumAsocMadre FROM Animales WHERE GuidAnimal = ?",
                  {guid(320)})
                  .toString(),
              g(321).toLower() + QStringLiteral("/P-1/M-2"));
}

}  // namespace

namespace {

// The download's error trap: the three refusals of a row pass in silence;
// anything else reaches the central handler, with no animal.
TEST_F(DescargaReglas, FiltroDeErroresDeLaDescarga)
{
    std::vector<long> vistos;
    // The observer sees what reaches the central handler, so an empty list after the loop shows
    // that the three refusals were settled before it.
    ControlErrores::setObservador([&](long numero, const QString&, const QString&) { vistos.push_back(numero); });
    // These numbers are the refusals the filter answers itself: it returns Continuar, so the
    // download goes on with the next object, and nothing is recorded.
    for (long n : {3022L, 3201L, 3317L}) {
        EXPECT_EQ(basSincronizador::FiltroErroresDescarga(n, QStringLiteral("rechazo"), QStringLiteral("SalvarTema"),
                                                          QStringLiteral("basSincronizador"), 0, 7),
                  ControlErrores::Continuar)
            << n;
    }
    EXPECT_TRUE(vistos.empty());
    EXPECT_EQ(uno("SELECT COUNT(*) FROM RegistroErrores WHERE Procedimiento = 'SalvarTema'").toInt(), 0);
    // Any other number takes the normal way through the handler. The result here is Salir, and the
    // error is recorded once.
    EXPECT_EQ(basSincronizador::FiltroErroresDescarga(ControlErrores::Err::Registro, QStringLiteral("otro"),
                                                      QStringLiteral("SalvarTema"), QStringLiteral("basSincronizador"), 0, 7),
              ControlErrores::Salir);
    // Taken off before vistos goes out of scope, since the callback holds a reference to it.
    ControlErrores::setObservador(nullptr);
    EXPECT_EQ(vistos, std::vector<long>{ControlErrores::Err::Registro});
    // The last argument of the call was 7, yet the recorded row has 0 for the animal: an error of
    // the download is not tied to one.
    EXPECT_EQ(uno("SELECT Objeto || '/' || Paso || '/' || IDAnimal FROM RegistroErrores WHERE Procedimiento = 'SalvarTema'")
                  .toString(),
              QStringLiteral("basSincronizador/0/0"));
}

// A paddock new to the farm takes the parent the other farm gave it, even
// one that comes after it; a paddock the farm holds keeps its own place.
TEST_F(DescargaReglas, UnPotreroNuevoTomaSuPadreYUnoDeLaFincaConservaElSuyo)
{
    // "Finca" is there as a parent to be found. "Lote Norte" is a paddock the farm already holds
    // without a parent, and the service will try to put it under another.
    sql("INSERT INTO Potreros (IDPotrero, Nombre, GuidListaPotrero) VALUES (50, 'Finca', ?), (51, 'Lote Norte', ?)",
        {guid(300), guid(301)});
    const auto objeto = [](int n, const char* nombre, const QString& padre) {
        return QStringLiteral("{\"guidListaPotrero\":\"%1\",\"nombre\":\"%2\",\"guidPotreroPadre\":\"%3\","
                              "\"eliminado\":false}")
            .arg(g(n), QString::fromUtf8(nombre), padre);
    };
    // The first object names a parent that comes second in the same array, so its link can be set
    // only once that one has been added. The fourth names a parent that is in neither the farm nor
    // the array, and the fifth sends an empty one. bajar queues the answer twice if the table
    // turns out to refer to itself.
    bajar(81, u'[' +
                  QStringList{objeto(303, "Sector 3", g(302)), objeto(302, "Sector 2", g(300)),
                              objeto(301, "Lote Norte", g(302)), objeto(304, "Sector 4", g(399)),
                              objeto(305, "Sector 5", QString())}
                      .join(u',') +
                  u']');
    // The parent is read by name through a join on its local number. A null parent and a number
    // without a paddock both give "-", and a GUID missing from the farm gives an empty text, which
    // fails.
    const auto padre = [this](int n) {
        return uno("SELECT IFNULL(p.Nombre, '-') FROM Potreros h LEFT JOIN Potreros p ON p.IDPotrero = h.IDPotreroPadre "
                   "WHERE h.GuidListaPotrero = ?",
                   {guid(n)})
            .toString();
    };
    EXPECT_EQ(padre(303), QStringLiteral("Sector 2")) << registro.toStdString();
    // The parent was in the farm before the download, so the link goes to the existing row and its
    // number 50.
    EXPECT_EQ(padre(302), QStringLiteral("Finca"));
    EXPECT_EQ(padre(301), QStringLiteral("-")) << "the farm's own paddock keeps its place";
    EXPECT_EQ(padre(304), QStringLiteral("-")) << "a parent no farm sent";
    EXPECT_EQ(padre(305), QStringLiteral("-"));
}

// A letter or word the service never sends reads as the column's zero: only
// "H" is a female, only "true" or "verdadero" is set; and a pregnancy check
// without its days of gestation is no check.
TEST_F(DescargaReglas, ValoresFueraDeLoQueElServicioEnviaYChequeosSinDias)
{
    const QString a = QString::fromLatin1(kOveja);
    sql("INSERT INTO Animales (IDAnimal, Nombre, GuidAnimal) VALUES (7, 'Oveja', ?)", {u'{' + a + u'}'});
    struct Caso {
        const char* nombre;
        int indice;
        QString arreglo;
        QString consulta;
        QString esperado;
    };
    // Two objects per case, one with a value outside the accepted words and one that is accepted
    // or empty. "si" and "1" are not read as set, while "Verdadero" and "TRUE" are, whatever their
    // case. An empty sex shows a difference between tables: it is null in a preventive plan but 0
    // in the valuation parameters.
    const Caso casos[] = {
        {"categoría con sexo \"X\": macho", 58,
         QStringLiteral("[{\"guidListaCategoria\":\"%1\",\"nombre\":\"Rara\",\"sexo\":\"X\",\"eliminado\":false},"
                        "{\"guidListaCategoria\":\"%2\",\"nombre\":\"Hembras\",\"sexo\":\"h\",\"eliminado\":false}]")
             .arg(g(400), g(401)),
         QStringLiteral("SELECT group_concat(Sexo) FROM (SELECT Sexo FROM Categorias WHERE GuidListaCategoria IN (?, ?) "
                        "ORDER BY GuidListaCategoria)"),
         QStringLiteral("0,-1")},
        {"actividad con activo \"si\": inactiva", 57,
         QStringLiteral("[{\"guidListaActividadEconomia\":\"%1\",\"nombre\":\"Ovinos\",\"activo\":\"si\",\"eliminado\":false},"
                        "{\"guidListaActividadEconomia\":\"%2\",\"nombre\":\"Caprinos\",\"activo\":\"Verdadero\","
                        "\"eliminado\":false}]")
             .arg(g(402), g(403)),
         QStringLiteral("SELECT group_concat(Activo) FROM (SELECT Activo FROM ListaActividades WHERE "
                        "GuidListaActividadEconomia IN (?, ?) ORDER BY GuidListaActividadEconomia)"),
         QStringLiteral("0,-1")},
        {"plan con sexo \"X\": 0", 102,
         QStringLiteral("[{\"guidPreventivaParametros\":\"%1\",\"sexo\":\"X\",\"eliminado\":false},"
                        "{\"guidPreventivaParametros\":\"%2\",\"sexo\":\"\",\"eliminado\":false}]")
             .arg(g(404), g(405)),
         QStringLiteral("SELECT group_concat(IFNULL(Sexo, 'nulo')) FROM (SELECT Sexo FROM ParamPreventiva WHERE "
                        "GuidPreventivaParametros IN (?, ?) ORDER BY GuidPreventivaParametros)"),
         QStringLiteral("0,nulo")},
        {"valorización: por kilo 1 y sexo vacío son 0; \"TRUE\" y \"h\" son -1", 125,
         QStringLiteral("[{\"guidValorizacionParametro\":\"%1\",\"porKilo\":\"1\",\"sexo\":\"\",\"eliminado\":false},"
                        "{\"guidValorizacionParametro\":\"%2\",\"porKilo\":\"TRUE\",\"sexo\":\"h\",\"eliminado\":false}]")
             .arg(g(408), g(409)),
         QStringLiteral("SELECT group_concat(x) FROM (SELECT PorKilo || '/' || Sexo AS x FROM ParamValor WHERE "
                        "GuidValorizacionParametro IN (?, ?) ORDER BY GuidValorizacionParametro)"),
         QStringLiteral("0/0,-1/-1")},
        {"palpación sin días de gestación, nulos o ausentes: no se escribe", 90,
         QStringLiteral("[{\"guidPalpacion\":\"%1\",\"guidAnimal\":\"%3\",\"diasGestacion\":null,\"eliminado\":false},"
                        "{\"guidPalpacion\":\"%2\",\"guidAnimal\":\"%3\",\"eliminado\":false}]")
             .arg(g(406), g(407), a),
         QStringLiteral("SELECT COUNT(*) FROM Palpaciones WHERE GuidPalpacion IN (?, ?)"), QStringLiteral("0")},
    };
    // The entries run parallel to casos: pair i fills the two question marks of query i, so a case
    // added or moved needs its pair at the same position. The order is that of the cases, which is
    // why 408 and 409 come before 406 and 407.
    const int pares[][2] = {{400, 401}, {402, 403}, {404, 405}, {408, 409}, {406, 407}};
    for (size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nombre);
        bajar(c.indice, c.arreglo);
        // The GUIDs are bound in the braced form of the columns, whereas the arrays carry the same
        // numbers through g(n).
        EXPECT_EQ(finca->escalar(c.consulta, {guid(pares[i][0]), guid(pares[i][1])}).toString(), c.esperado)
            << registro.toStdString();
    }
}

}  // namespace
