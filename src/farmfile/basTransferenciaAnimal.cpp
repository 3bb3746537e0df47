/*
 * Moves one animal at a time from the open farm to another file, undoes such a move and finishes
 * one that was cut short. Transferencia writes a journal row in the source, then copies ancestors,
 * animal and records under one transaction per file, committing the destination before the source.
 * The two journals share a GUID, so RevisarTransferencias can tell from the row's state and its
 * counterpart where the work stopped. During a transfer m_copiados pairs source numbers with
 * destination numbers; it must be emptied before the next animal, because the copying looks there
 * first.
 */
#include "farmfile/basTransferenciaAnimal.h"
#include "farmfile/TransferenciaFilas.h"

#include "animals/CAnimalValorizacion.h"
#include "core/CListaPreventiva.h"
#include "core/ControlErrores.h"
#include "core/EscritorTabla.h"
#include "core/basFunciones.h"
#include "core/Reloj.h"
#include "core/RegistroErroresDiferido.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Statement.h"
#include "records/CAborto.h"
#include "records/CAnimal.h"
#include "records/CAnimalEntrada.h"
#include "records/CAnimalRaza.h"
#include "records/CCalorServicio.h"
#include "records/CCondicionCorporal.h"
#include "records/CControlLechero.h"
#include "records/CCurativa.h"
#include "records/CDestete.h"
#include "records/CIdentificacion.h"
#include "records/CListaDiagnosticos.h"
#include "records/CPalpacion.h"
#include "records/CPerimetroEscrotal.h"
#include "records/CPesaje.h"
#include "records/CPreventivaAplicada.h"
#include "records/CSecado.h"
#include "records/CListaDestino.h"
#include "records/CParto.h"
#include "records/CTrazabilidad.h"
#include "records/CGrupoAnimal.h"
#include "records/CSalidaAnimal.h"

#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <optional>

namespace basTransferenciaAnimal {

using namespace filas;

namespace {

// Both files have this journal table. The source's row has the role Salida and the destination's
// the role Entrada, and GuidTransferencia joins the two.
const QString kDiario = QStringLiteral("TransferenciaFinca");

}  // namespace


// The letter is stored in the journal's Resultado, and Deshacer and CompletarSalida compare stored
// rows with it. Changing a letter here would change what rows already written mean. Ninguno gives
// an empty text.
QString TextoDesenlace(Desenlace d)
{
    switch (d) {
    case Desenlace::Nuevo: return QStringLiteral("A");
    case Desenlace::Mismo: return QStringLiteral("B");
    case Desenlace::NuevoNombre: return QStringLiteral("C");
    case Desenlace::YaCopiado: return QStringLiteral("D");
    case Desenlace::Ninguno: break;
    }
    return {};
}

TransferenciaAnimal::TransferenciaAnimal(std::shared_ptr<db::Connection> origen, std::shared_ptr<db::Connection> destino,
                                         PreguntaNombres& pregunta)
    : m_origen(std::move(origen)), m_destino(std::move(destino)), m_pregunta(pregunta)
{
}

// The order counts: Transferencia yields after the entries at index 4 and 7, now Destetes and
// Pesajes, so a table put in before them moves those pauses.
const QStringList& TransferenciaAnimal::TablasDatos()
{
    static const QStringList kTablas{QStringLiteral("Abortos"),    QStringLiteral("ASacro"),
                                     QStringLiteral("CondicionCorporal"), QStringLiteral("ControlLechero"),
                                     QStringLiteral("Destetes"),   QStringLiteral("Fertilidad"),
                                     QStringLiteral("Palpaciones"), QStringLiteral("Pesajes"),
                                     QStringLiteral("PEscrotal"),  QStringLiteral("Secado")};
    return kTablas;
}

// Transferencia calls this while both transactions are open. The callback must therefore not start
// another transfer or write to either file through these connections.
void TransferenciaAnimal::ceder()
{
    if (m_ceder)
        m_ceder();
}

// A callback that throws makes the work fail at that named point. Transferencia takes a
// std::exception of any kind as the failure of the animal, whereas Deshacer catches db::Error
// alone.
void TransferenciaAnimal::gancho(const char* punto)
{
    if (m_gancho)
        m_gancho(punto);
}

// ---- look-ups -------------------------------------------------------------

qint16 TransferenciaAnimal::BuscarMotivoSalida(const QString& nombre, db::Connection& c)
{
    // A reason that is not in the list gives an invalid value, which becomes 0.
    return qint16(c.scalar(QStringLiteral("SELECT IDMotivoSalida FROM ListaMotivosSalida WHERE NombreMotivo = ? LIMIT 1"), {nombre})
                      .toInt());
}

// Takes the reason named Transferencia, else the one named Otros, else 0 when the farm has
// neither. The numbers belong to the file that is asked, so the connection must be that of the
// farm the animal enters.
qint32 TransferenciaAnimal::MotivoEntradaTransferencia(db::Connection& c)
{
    for (const char* nombre : {"Transferencia", "Otros"}) {
        const QVariant v = c.scalar(QStringLiteral("SELECT IDMotivoEntrada FROM ListaMotivosEntrada WHERE NombreMotivo = ? LIMIT 1"),
                                    {QString::fromLatin1(nombre)});
        if (v.isValid() && !v.isNull())
            return v.toInt();
    }
    return 0;
}

// A largest number of 5000 gives 6000. On an empty table MAX returns Null and the numbering starts
// at 1.
qint32 TransferenciaAnimal::SiguienteIdAnimal(db::Connection& c)
{
    const QVariant mayor = c.scalar(QStringLiteral("SELECT MAX(IDAnimal) FROM Animales"));
    return mayor.isNull() || !mayor.isValid() ? 1 : qint32(mayor.toLongLong() + 1000);
}

QVariant TransferenciaAnimal::FechaUltimaValorizacion(db::Connection& c, qint32 idAnimal)
{
    return CAnimalValorizacion(c).ObtenerFechaUltimaValorizacion(idAnimal);
}

// A name in Identificacion goes before the one in Animales; a Null or empty one there is passed
// over. An animal that has neither gives an empty text, and the callers search the destination
// with it as with a name.
QString TransferenciaAnimal::ObtenerNombre(db::Connection& c, qint32 idAnimal)
{
    const QString ident = c.scalar(QStringLiteral("SELECT Nombre FROM Identificacion WHERE IDAnimal = ? "
                                                  "AND Nombre IS NOT NULL AND Nombre <> '' LIMIT 1"),
                                   {idAnimal})
                              .toString();
    if (!ident.isEmpty())
        return ident;
    return c.scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {idAnimal}).toString();
}

// Returns the number that an animal got in the destination during this transfer, or 0 when it has
// none yet. The list is short, so it is searched from the start.
qint32 TransferenciaAnimal::buscarCopiado(qint32 idOrigen) const
{
    for (const auto& [origen, destino] : m_copiados)
        if (origen == idOrigen && destino != 0)
            return destino;
    return 0;
}

// ---- the animal's row -----------------------------------------------------

void TransferenciaAnimal::cerrarOrigen(qint32 idOrigen, const Fila& fila, bool conValor)
{
    // The reason is looked up in the source, because its number goes into the source's row. The
    // exit value is added on the caller's wish and when the table of values by age has been
    // loaded; it depends on sex, birth date and the day of the transfer.
    Fila cierre{{QStringLiteral("FechaDeSalida"), m_fecha},
                {QStringLiteral("MotivoSalida"), BuscarMotivoSalida(QStringLiteral("Transferencia"), *m_origen)},
                {QStringLiteral("Presente"), 0}};
    if (conValor && !m_tablaValor.empty()) {
        const bool hembra = valor(fila, QStringLiteral("Sexo")).toInt() != 0;
        const QDate nacimiento = valor(fila, QStringLiteral("Nacimiento")).toDate();
        cierre.emplace_back(QStringLiteral("ValorSalida"), basListados::ValorPorEdad(nacimiento, m_fecha, hembra, m_tablaValor));
    }
    // A row that could not be written becomes an error, so the transaction around this call is not
    // committed with the animal still open in the source.
    if (!CAnimal::EscribirFicha(*m_origen, idOrigen, cierre))
        throw db::Error(3021, QStringLiteral("No se pudo cerrar el animal en la finca origen."));
}

// Brings the parents over, builds a row from the columns that the destination has, and then takes
// one of four ways: the animal was already copied, its name is new there, it is the animal found
// under that name, or it is another one and gets a new name. All four close the source row and set
// m_desenlace. A result of 0 means that the source has no such row or that the error handler chose
// to leave; Transferencia turns it into an error.
qint32 TransferenciaAnimal::CopiaAnimal(qint32 idOrigen)
{
    m_desenlace = Desenlace::Ninguno;
    const auto leida = leerFila(*m_origen, QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"), {idOrigen});
    if (!leida)
        return 0;
    const Fila& fuente = *leida;

    // Parents first, the sire's side before the dam's.
    qint32 padre = -1;
    qint32 madre = -1;
    if (const qint32 p = numero(valor(fuente, QStringLiteral("IDPadre"))); p > 0) {
        padre = CopiaPadre(p, 1);
        if (padre > 0) {
            CopiaEPDACC(p, padre);
            CopiaIdentificaciones(p, padre);
        }
    }
    if (const qint32 m = numero(valor(fuente, QStringLiteral("IDMadre"))); m > 0) {
        madre = CopiaMadre(m, 1);
        if (madre > 0) {
            CopiaEPDACC(m, madre);
            CopiaIdentificaciones(m, madre);
        }
    }

    QStringList columnasDestino = m_destino->columnNames(kAnimales);
    Fila copia;
    for (const auto& [nombre, v] : fuente) {
        // Number and GUID identify a row within its own file. A row under a new name gets its
        // number further down and keeps the source's GUID in GuidAnimalOrigen instead.
        if (nombre.compare(QLatin1String("IDAnimal"), Qt::CaseInsensitive) == 0 ||
            nombre.compare(QLatin1String("GuidAnimal"), Qt::CaseInsensitive) == 0)
            continue;
        const Columna c = columnaDestino(*m_destino, kAnimales, columnasDestino, nombre, QStringLiteral("CopiaAnimal"));
        // The ancestors may already be written by now. They do not stay behind, since the error
        // that Transferencia raises for 0 ends both transactions without a commit.
        if (c == Columna::Salir)
            return 0;
        if (c == Columna::Copiar)
            copia.emplace_back(nombre, v);
    }

    const QDateTime ahora = Reloj::Ahora();
    const qint32 motivoIngreso = MotivoEntradaTransferencia(*m_destino);

    // Transferencia empties the list before each attempt, so a match here means that the walk
    // through the parents met this same animal among its own ancestors. Its row exists by now as
    // an absent ancestor and is turned into the present animal.
    if (const qint32 ya = buscarCopiado(idOrigen); ya > 0) {
        poner(copia, QStringLiteral("IDMadre"), madre > 0 ? QVariant(madre) : padreDestino(0, valor(fuente, QStringLiteral("IDMadre"))));
        poner(copia, QStringLiteral("IDPadre"), padre > 0 ? QVariant(padre) : padreDestino(0, valor(fuente, QStringLiteral("IDPadre"))));
        poner(copia, QStringLiteral("FechaIngresoGranja"), m_fecha);
        poner(copia, QStringLiteral("MotivoDeIngreso"), motivoIngreso);
        poner(copia, QStringLiteral("FechaDeSalida"), QVariant());
        poner(copia, QStringLiteral("Presente"), -1);
        poner(copia, QStringLiteral("Modificado"), ahora);
        // This way sets no exit value, unlike the other three; CompletarSalida keeps the same
        // difference when it finds the letter D.
        cerrarOrigen(idOrigen, fuente, false);
        if (!CAnimal::EscribirFicha(*m_destino, ya, copia))
            throw db::Error(3021, QStringLiteral("El animal ya copiado no está en la finca destino."));
        m_desenlace = Desenlace::YaCopiado;
        return ya;
    }

    const QString nombre = ObtenerNombre(*m_origen, idOrigen);
    // Several animals may bear the same name; ordering by number makes the lowest one the match
    // each time.
    const auto coincidencia = leerFila(*m_destino, QStringLiteral("SELECT IDAnimal, Nombre, Sexo FROM Animales WHERE Nombre = ? "
                                                                  "ORDER BY IDAnimal LIMIT 1"),
                                       {nombre});
    qint32 idDestino = 0;
    if (!coincidencia) {
        // A: a new row numbered after the destination's largest.
        idDestino = SiguienteIdAnimal(*m_destino);
        poner(copia, QStringLiteral("IDAnimal"), idDestino);
        poner(copia, QStringLiteral("Nombre"), nombre);
        poner(copia, QStringLiteral("IDMadre"), madre > 0 ? madre : 0);
        poner(copia, QStringLiteral("IDPadre"), padre > 0 ? padre : 0);
        // What the animal is worth in the source at present becomes its entry value in the
        // destination.
        poner(copia, QStringLiteral("ValorIngreso"), valor(fuente, QStringLiteral("ValorActual")));
        poner(copia, QStringLiteral("FechaIngresoGranja"), m_fecha);
        poner(copia, QStringLiteral("FechaDeSalida"), QVariant());
        poner(copia, QStringLiteral("MotivoDeIngreso"), motivoIngreso);
        poner(copia, QStringLiteral("Presente"), -1);
        poner(copia, QStringLiteral("Modificado"), ahora);
        poner(copia, QStringLiteral("Creado"), ahora);
        const QString guid = valor(fuente, QStringLiteral("GuidAnimal")).toString();
        // An empty GUID stays Null. Another one is parsed and written again without braces, so the
        // stored text has one form whichever way the source spells it.
        poner(copia, QStringLiteral("GuidAnimalOrigen"),
              guid.isEmpty() ? QVariant() : QVariant(QUuid::fromString(guid).toString(QUuid::WithoutBraces)));
        poner(copia, QStringLiteral("FechaUltimaValorizacion"), FechaUltimaValorizacion(*m_origen, idOrigen));
        cerrarOrigen(idOrigen, fuente, true);
        CAnimal::InsertarFicha(*m_destino, copia);
        m_desenlace = Desenlace::Nuevo;
    } else {
        const qint32 encontrado = numero(valor(*coincidencia, QStringLiteral("IDAnimal")));
        const QString nombreEncontrado = valor(*coincidencia, QStringLiteral("Nombre")).toString();
        // When the user has accepted the later matches in advance, no question is put and the
        // default RespuestaNombre stands as the answer.
        RespuestaNombre respuesta;
        if (!m_pregunta.AceptarPosteriores())
            respuesta = m_pregunta.Preguntar(QStringLiteral("Se esta intentando transferir el animal ") + nombreEncontrado +
                                                 QStringLiteral(". Ya hay informacion de un animal con este nombre en la finca. Es el mismo?"),
                                             nombreEncontrado, *m_destino);
        // A source that names no parent gives -1 here, and one whose parent could not be copied
        // gives 0; the new row above gets 0 in both cases.
        poner(copia, QStringLiteral("IDMadre"), padreDestino(madre, valor(fuente, QStringLiteral("IDMadre"))));
        poner(copia, QStringLiteral("IDPadre"), padreDestino(padre, valor(fuente, QStringLiteral("IDPadre"))));
        poner(copia, QStringLiteral("FechaIngresoGranja"), m_fecha);
        poner(copia, QStringLiteral("MotivoDeIngreso"), motivoIngreso);
        poner(copia, QStringLiteral("FechaDeSalida"), QVariant());
        poner(copia, QStringLiteral("Modificado"), ahora);
        poner(copia, QStringLiteral("Creado"), ahora);
        if (respuesta.mismoAnimal) {
            // B: the matched row takes the source's data; its offspring are
            // stamped as changed.
            const bool eraHembra = valor(*coincidencia, QStringLiteral("Sexo")).toInt() != 0;
            // The source row was read before this closing, so the copy still carries the animal's
            // earlier values, Presente among them, which this way does not set itself.
            cerrarOrigen(idOrigen, fuente, true);
            // The sex passed on is the one that the matched row had before the source's data is
            // written over it.
            CAnimal::SellarCrias(*m_destino, encontrado, eraHembra);
            poner(copia, QStringLiteral("RegistradoPorAsociacion"), valor(fuente, QStringLiteral("RegistradoPorAsociacion")));
            if (!CAnimal::EscribirFicha(*m_destino, encontrado, copia))
                throw db::Error(3021, QStringLiteral("El animal de la finca destino ya no existe."));
            idDestino = encontrado;
            m_desenlace = Desenlace::Mismo;
        } else {
            // C: a new row under the typed name (an empty one too), "@" before it.
            const QString tecleado = basFunciones::Trim(respuesta.nombreDestino);
            const QString propio = valor(fuente, QStringLiteral("Nombre")).toString();
            const auto existe = [this](const QString& n) {
                return m_destino->scalar(QStringLiteral("SELECT 1 FROM Animales WHERE Nombre = ? LIMIT 1"), {n}).isValid();
            };
            // Counts how many signs the animal's own name already has in use, then puts one more
            // before the typed name. With Luna in the destination but no @Luna, the count ends at
            // 1 and the prefix is @@, so a typed Sol becomes @@Sol. If that is taken too, the next
            // loop adds signs until the name is free.
            int cuenta = 0;
            while (existe(QString(cuenta, u'@') + propio))
                ++cuenta;
            QString prefijo(cuenta + 1, u'@');
            while (existe(prefijo + tecleado))
                prefijo += u'@';
            poner(copia, QStringLiteral("Nombre"), prefijo + tecleado);
            poner(copia, QStringLiteral("Presente"), -1);
            cerrarOrigen(idOrigen, fuente, true);
            CAnimal::InsertarFicha(*m_destino, copia);
            // The row went in without an IDAnimal, so its number is read back from the engine.
            // Another insert on this connection in between would give the wrong one.
            idDestino = qint32(m_destino->lastInsertRowId());
            m_desenlace = Desenlace::NuevoNombre;
        }
    }
    // The way for an animal already copied returned earlier, as its pair is in the list by then.
    m_copiados.emplace_back(idOrigen, idDestino);
    return idDestino;
}

// ---- sires and dams --------------------------------------------------------

qint32 TransferenciaAnimal::InsertarReferencia(const Fila& fuente, const QString& nombre, qint32 padre, qint32 madre,
                                               bool conservarGuid, const QString& procedimiento)
{
    // Writes an ancestor as an animal that is not in the herd: Presente is 0, and it enters and
    // leaves on its birth date, or on Null when that is unknown. The parents passed in are numbers
    // of the destination, with 0 for none. The result is the new row's number, or 0 when the error
    // handler chose to leave at a column.
    QStringList columnasDestino = m_destino->columnNames(kAnimales);
    Fila fila;
    for (const auto& [columna, v] : fuente) {
        if (columna.compare(QLatin1String("IDAnimal"), Qt::CaseInsensitive) == 0)
            continue;
        const Columna c = columnaDestino(*m_destino, kAnimales, columnasDestino, columna, procedimiento);
        if (c == Columna::Salir)
            return 0;
        if (c == Columna::Omitir)
            continue;
        // The GUID is copied when the caller asks for it and no row of the destination has it yet;
        // otherwise the column is left out. copiaAncestro passes false.
        if (columna.compare(QLatin1String("GuidAnimal"), Qt::CaseInsensitive) == 0 &&
            (!conservarGuid || guidUsado(*m_destino, kAnimales, columna, v)))
            continue;
        fila.emplace_back(columna, v);
    }
    const QVariant nacimiento = valor(fuente, QStringLiteral("Nacimiento"));
    const QDateTime ahora = Reloj::Ahora();
    poner(fila, QStringLiteral("Nombre"), nombre);
    poner(fila, QStringLiteral("IDPadre"), padre);
    poner(fila, QStringLiteral("IDMadre"), madre);
    poner(fila, QStringLiteral("Presente"), 0);
    poner(fila, QStringLiteral("FechaIngresoGranja"), nacimiento);
    poner(fila, QStringLiteral("FechaDeSalida"), nacimiento);
    // The reason comes from the destination's list this time, since the row is written there;
    // cerrarOrigen asks the source.
    poner(fila, QStringLiteral("MotivoSalida"), BuscarMotivoSalida(QStringLiteral("Otro"), *m_destino));
    poner(fila, QStringLiteral("Modificado"), ahora);
    poner(fila, QStringLiteral("Creado"), ahora);
    CAnimal::InsertarFicha(*m_destino, fila);
    return qint32(m_destino->lastInsertRowId());
}

qint32 TransferenciaAnimal::CopiaPadre(qint32 idOrigen, int generacion) { return copiaAncestro(idOrigen, generacion, true); }

qint32 TransferenciaAnimal::CopiaMadre(qint32 idOrigen, int generacion) { return copiaAncestro(idOrigen, generacion, false); }

// Depth first, the dam's side before the sire's, each ancestor after its own
// parents; the generation (at most 3) ends the walk, loops included.
qint32 TransferenciaAnimal::copiaAncestro(qint32 idOrigen, int generacion, bool esPadre)
{
    // Sires and dams share this body. esPadre chooses the routine name reported to the error
    // handler, the parent to which it belongs, and whether an ancestor met again has
    // RegistradoPorAsociacion set to 0.
    const QString rutina = esPadre ? QStringLiteral("CopiaPadre") : QStringLiteral("CopiaMadre");
    // CopiaAnimal starts the parents at generation 1, so grandparents are 2 and great-grandparents
    // 3, where both results stay 0. One animal thus brings at most 2 + 4 + 8 = 14 ancestors.
    const auto padres = [&](const Fila& f, qint32& padre, qint32& madre) {
        padre = madre = 0;
        if (generacion >= 3)
            return;
        if (const qint32 m = numero(valor(f, QStringLiteral("IDMadre"))); m > 0)
            madre = CopiaMadre(m, generacion + 1);
        if (const qint32 p = numero(valor(f, QStringLiteral("IDPadre"))); p > 0)
            padre = CopiaPadre(p, generacion + 1);
    };

    if (const qint32 ya = buscarCopiado(idOrigen); ya > 0) {
        if (generacion < 3) {
            // Met again lower down: its parents, walked now, are linked to the
            // row this transfer already holds for it.
            const auto fila = leerFila(*m_origen, QStringLiteral("SELECT IDPadre, IDMadre FROM Animales WHERE IDAnimal = ?"), {idOrigen});
            if (fila) {
                qint32 padre = 0, madre = 0;
                padres(*fila, padre, madre);
                Fila cambios;
                // Parents that were not found are left out of the change, so a walk that finds
                // nothing does not wipe a link written earlier.
                if (padre > 0)
                    cambios.emplace_back(QStringLiteral("IDPadre"), padre);
                if (madre > 0)
                    cambios.emplace_back(QStringLiteral("IDMadre"), madre);
                if (esPadre)
                    cambios.emplace_back(QStringLiteral("RegistradoPorAsociacion"), 0);
                if (!cambios.empty())
                    CAnimal::EscribirFicha(*m_destino, ya, cambios);
            }
        }
        return ya;
    }
    const auto leida = leerFila(*m_origen, QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"), {idOrigen});
    // A parent's number without a row in the source counts as not copied, and a child inserted in
    // the destination gets 0 for it.
    if (!leida)
        return 0;
    qint32 padre = 0, madre = 0;
    padres(*leida, padre, madre);

    const QString nombre = ObtenerNombre(*m_origen, idOrigen);
    // The search comes after the walk through the parents, so it also sees ancestors that this
    // transfer has just inserted, not just the animals that were there before.
    const auto coincidencia =
        leerFila(*m_destino, QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Nombre = ? ORDER BY IDAnimal LIMIT 1"), {nombre});
    qint32 resultado = 0;
    if (!coincidencia) {
        resultado = InsertarReferencia(*leida, nombre, padre, madre, false, rutina);
        if (resultado <= 0)
            return 0;  // left at a column the destination lacks
        RegistraRaza(idOrigen, resultado);
    } else {
        const QString encontrado = valor(*coincidencia, QStringLiteral("Nombre")).toString();
        RespuestaNombre respuesta;
        if (!m_pregunta.AceptarPosteriores())
            respuesta = m_pregunta.Preguntar(QStringLiteral("Se esta intentando copiar informacion del animal ") + encontrado +
                                                 QStringLiteral(". Ya hay informacion de un animal con este nombre en la finca. Es el mismo?"),
                                             encontrado, *m_destino);
        if (respuesta.mismoAnimal) {
            resultado = numero(valor(*coincidencia, QStringLiteral("IDAnimal")));
            // A recognised ancestor keeps its own parents unless the walk found them.
            Fila cambios;
            if (padre > 0)
                cambios.emplace_back(QStringLiteral("IDPadre"), padre);
            if (madre > 0)
                cambios.emplace_back(QStringLiteral("IDMadre"), madre);
            if (!cambios.empty())
                CAnimal::EscribirFicha(*m_destino, resultado, cambios);
        } else {
            // The typed name is trimmed and used as it is; the signs that CopiaAnimal puts before
            // a name are not added for an ancestor.
            resultado = InsertarReferencia(*leida, basFunciones::Trim(respuesta.nombreDestino), padre, madre, false, rutina);
            if (resultado <= 0)
                return 0;
            RegistraRaza(idOrigen, resultado);
        }
    }
    // Runs for recognised and inserted ancestors alike, whereas RegistraRaza runs for the rows
    // just inserted.
    CopiaIdentificaciones(idOrigen, resultado);
    // The pair is added once the parents are done. An animal that is its own ancestor is therefore
    // not found in the list while it is still being walked, and the generation limit has to end
    // that loop.
    m_copiados.emplace_back(idOrigen, resultado);
    return resultado;
}

// ---- one animal -----------------------------------------------------------

ResultadoAnimal TransferenciaAnimal::Transferencia(qint32 idOrigen, const QDate& fecha, qint32 potrero, qint32 grupo,
                                                   const QString& guia)
{
    // The handler's rows wait for both transactions to end.
    RegistroErroresDiferido registro;
    // The refusals before the loop have read from the source but written nothing. Inside the loop
    // each attempt starts over with a new GUID and a new journal row, until one succeeds, the
    // handler gives the animal up, or the copy is committed and the exit is not.
    ResultadoAnimal r;
    m_copiados.clear();
    m_fecha = fecha;
    m_desenlace = Desenlace::Ninguno;

    // The canonical path resolves links, so the open farm is recognised under another path as
    // well. The same text goes into the journal, where RevisarTransferencias takes it to open the
    // file again.
    const QFileInfo destino(m_destino->path());
    const QString archivo = destino.canonicalFilePath();
    if (archivo == QFileInfo(m_origen->path()).canonicalFilePath()) {
        r.error = QStringLiteral("La finca destino es la misma finca abierta.");
        return r;
    }
    // Name and ear tag are kept in the journal as they are now, because the source gives the name
    // away at the end and Deshacer has to put it back. The left join keeps an animal without an
    // identification row, whose Orejera is then Null.
    const auto antes = leerFila(*m_origen, QStringLiteral("SELECT a.Nombre, i.Orejera FROM Animales a "
                                                          "LEFT JOIN Identificacion i ON i.IDAnimal = a.IDAnimal WHERE a.IDAnimal = ?"),
                                {idOrigen});
    if (!antes) {
        r.error = QStringLiteral("El animal no existe en la finca origen.");
        return r;
    }

    // A failed animal goes to the central handler, whose answer tries it
    // again from the start or leaves it out of the transfer.
    const auto reintentar = [](long numero, const QString& motivo) {
        return ControlErrores::Interpretar(ControlErrores::ManejoErrores(numero, motivo, QStringLiteral("Transferencia"),
                                                                         QStringLiteral("basTransferenciaAnimal"), 0))
            == ControlErrores::Accion::Reintentar;
    };
    for (;;) {
        // The numbers of a failed attempt belong to rows that were rolled back; a retry that kept
        // them would link to animals that do not exist.
        m_copiados.clear();
        m_desenlace = Desenlace::Ninguno;
        // (1) The journal row, committed alone.
        const QString guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        qint64 idDiario = 0;
        try {
            // This insert stands outside the two transactions below. If the program stops before
            // the source commits, the row is still there as Iniciada and the check at opening
            // finds it.
            idDiario = EscritorTabla::Insertar(*m_origen, kDiario,
                                               {{QStringLiteral("GuidTransferencia"), guid},
                                                {QStringLiteral("Rol"), QStringLiteral("Salida")},
                                                {QStringLiteral("Archivo"), archivo},
                                                {QStringLiteral("IDAnimalOrigen"), idOrigen},
                                                {QStringLiteral("NombreAntes"), valor(*antes, QStringLiteral("Nombre"))},
                                                {QStringLiteral("OrejeraAntes"), valor(*antes, QStringLiteral("Orejera"))},
                                                {QStringLiteral("Fecha"), fecha},
                                                {QStringLiteral("GuiaMovilizacion"), guia},
                                                {QStringLiteral("Estado"), QStringLiteral("Iniciada")}});
        } catch (const db::Error& e) {
            if (reintentar(e.number, e.description))
                continue;
            r.error = e.description;
            // avisado marks an error that has already gone through the central handler, unlike the
            // refusals above and the unrecorded exit below.
            r.avisado = true;
            return r;
        }

        qint32 idDestino = 0;
        bool destinoHecho = false;
        try {
            gancho("iniciada");
            // (2) One transaction per file, each with its write lock from here.
            db::Transaction td(m_destino);
            db::Transaction to(m_origen);

            // The exits' destination entry named after the file.
            const QString nombreArchivo = destino.fileName();
            m_idListaDestino = CListaDestino::ObtenerCrear(*m_origen, nombreArchivo);
            // An empty age, value or sex in the parameters fails this
            // animal for the handler, never a value of 0.
            basListados::CargarTablaValorPorEdad(*m_origen, fecha, m_tablaValor);

            idDestino = CopiaAnimal(idOrigen);
            if (idDestino <= 0)
                throw db::Error(3021, QStringLiteral("No se pudo copiar el animal a la finca destino."));
            gancho("copia-animal");
            ceder();
            RegistraSalida(idOrigen, guia);
            RegistraTrazabilidad(idOrigen);
            RegistraEntrada(idDestino, potrero);
            gancho("movimientos");
            CopiaCalores(idOrigen, idDestino);
            ceder();
            CopiaCurativa(idOrigen, idDestino);
            CopiaPreventiva(idOrigen, idDestino);
            CopiaMastitis(idOrigen, idDestino);
            CopiaPartos(idOrigen, idDestino);
            ceder();
            RegistraRaza(idOrigen, idDestino);
            RegistraGrupo(idDestino, grupo);

            const QStringList& tablas = TablasDatos();
            for (int i = 0; i < tablas.size(); ++i) {
                CopiaDatos(idOrigen, idDestino, tablas[i]);
                if (i == 4 || i == 7)
                    ceder();
            }
            CopiaEPDACC(idOrigen, idDestino);
            CompletaTrazabilidad(idOrigen, idDestino);
            CopiaIdentificaciones(idOrigen, idDestino);
            gancho("copia-datos");
            ceder();
            // The source gives the name away in its own transaction: a refusal
            // fails this animal like any other step.
            CAnimal::AsignarGuionNombre(*m_origen, idOrigen);

            // This row commits together with the copy, so finding it in the destination proves
            // that the copy arrived. Deshacer and RevisarTransferencias rest on that.
            EscritorTabla::Insertar(*m_destino, kDiario,
                                    {{QStringLiteral("GuidTransferencia"), guid},
                                     {QStringLiteral("Rol"), QStringLiteral("Entrada")},
                                     {QStringLiteral("Archivo"), QFileInfo(m_origen->path()).canonicalFilePath()},
                                     {QStringLiteral("IDAnimalOrigen"), idOrigen},
                                     {QStringLiteral("IDAnimalDestino"), idDestino},
                                     {QStringLiteral("Resultado"), TextoDesenlace(m_desenlace)},
                                     {QStringLiteral("Fecha"), fecha},
                                     {QStringLiteral("GuiaMovilizacion"), guia},
                                     {QStringLiteral("Estado"), QStringLiteral("Hecha")}});
            // The row written at the start is changed inside the source's transaction, so it reads
            // Hecha once the exit itself is committed and stays at Iniciada if that commit fails.
            EscritorTabla::Actualizar(*m_origen, kDiario,
                                      {{QStringLiteral("IDAnimalDestino"), idDestino},
                                       {QStringLiteral("Resultado"), TextoDesenlace(m_desenlace)},
                                       {QStringLiteral("Estado"), QStringLiteral("Hecha")}},
                                      QStringLiteral("IDTransferenciaFinca = ?"), {idDiario});
            gancho("antes-commits");

            // (3) Destination first: a failure after it leaves the whole copy
            // there and the source as it was ("Iniciada").
            td.commit();
            // From here on the animal cannot be tried again, as a second attempt would copy it
            // twice. The catch block reads this flag, returns the copy's number and GUID, and
            // leaves the journal row at Iniciada for the next check.
            destinoHecho = true;
            gancho("entre-commits");
            to.commit();
            r.salidaRegistrada = true;
        } catch (const std::exception& e) {
            // A db::Error brings its own number and text; other exceptions give their what() text
            // and go to the handler as an engine error.
            const db::Error* de = dynamic_cast<const db::Error*>(&e);
            const QString motivo = de ? de->description : QString::fromUtf8(e.what());
            if (destinoHecho) {
                r.guid = guid;
                r.idDestino = idDestino;
                r.desenlace = m_desenlace;
                r.error = QStringLiteral("salida no registrada: ") + motivo;
                return r;
            }
            try {
                // Both transactions ended when the try block was left, so this delete is not part
                // of them. It removes the row of the failed attempt before a retry writes another.
                EscritorTabla::Borrar(*m_origen, kDiario, QStringLiteral("IDTransferenciaFinca = ?"), {idDiario});
            } catch (const db::Error&) {
                // The next opening's check removes a row whose GUID the destination lacks.
            }
            // Both files are as they were: the handler may have the animal tried again.
            if (reintentar(de ? de->number : db::err::kEngine, motivo))
                continue;
            r.error = motivo;
            r.avisado = true;
            return r;
        }
        r.guid = guid;
        r.idDestino = idDestino;
        r.desenlace = m_desenlace;
        return r;
    }
}

// ---- undo and the check at opening -------------------------------------------

namespace {

// An outgoing row is Iniciada until the source commits and Hecha after that. An undo sets it to
// Deshaciendo together with the animal's return and to Deshecha once the copy is gone.
const QString kIniciada = QStringLiteral("Iniciada");
const QString kHecha = QStringLiteral("Hecha");
const QString kDeshaciendo = QStringLiteral("Deshaciendo");
const QString kDeshecha = QStringLiteral("Deshecha");

// The role is part of the search because one farm's journal holds both the animals it sent and
// those it received.
std::optional<Fila> filaDiario(db::Connection& c, const QString& guid, const QString& rol)
{
    return leerFila(c, QStringLiteral("SELECT * FROM TransferenciaFinca WHERE GuidTransferencia = ? AND Rol = ? LIMIT 1"), {guid, rol});
}

// Changes the outgoing row alone and opens no transaction, so it becomes part of the caller's when
// there is one. Deshacer relies on this to mark Deshaciendo together with the animal's return.
void ponerEstado(db::Connection& c, const QString& guid, const QString& estado)
{
    EscritorTabla::Actualizar(c, kDiario, {{QStringLiteral("Estado"), estado}},
                              QStringLiteral("GuidTransferencia = ? AND Rol = 'Salida'"), {guid});
}

// The copy and its journal row go from the destination, in one transaction.
void borrarCopia(db::Connection& destino, const QString& guid)
{
    // Can be run again after a break: without an Entrada row there is nothing to delete and the
    // call simply ends.
    const auto entrada = filaDiario(destino, guid, QStringLiteral("Entrada"));
    db::Transaction t(destino.shared_from_this());
    if (entrada) {
        const qint32 id = numero(valor(*entrada, QStringLiteral("IDAnimalDestino")));
        CAnimal animal;
        // A copy that somebody has already deleted from the destination is no error; its journal
        // row still goes.
        if (id > 0 && destino.scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {id}).isValid() &&
            !animal.BorraAnimal(id, destino))
            throw db::Error(3000, QStringLiteral("No se pudo borrar el animal de la finca destino."));
        // Copy and row must go in the same transaction. A row left behind would tell the next
        // check that the copy is still there.
        EscritorTabla::Borrar(destino, kDiario, QStringLiteral("GuidTransferencia = ? AND Rol = 'Entrada'"), {guid});
    }
    t.commit();
}

}  // namespace

// Works from the journal in three steps, each committed by itself: the animal comes back in the
// source, its copy is deleted, the row is closed. A row already at Deshaciendo skips the first
// step and goes on with the deletion. An empty text means that the transfer is undone, now or
// before; another one says why it is not.
QString TransferenciaAnimal::Deshacer(const QString& guid)
{
    RegistroErroresDiferido registro;
    const auto salida = filaDiario(*m_origen, guid, QStringLiteral("Salida"));
    if (!salida)
        return QStringLiteral("No se encontró la transferencia.");
    const QString estado = valor(*salida, QStringLiteral("Estado")).toString();
    if (estado == kDeshecha)
        return {};
    if (valor(*salida, QStringLiteral("Resultado")).toString() == TextoDesenlace(Desenlace::Mismo))
        return QStringLiteral("No se puede deshacer la transferencia: el animal ya existía en la finca destino y sus datos fueron "
                              "reemplazados.");
    const qint32 idOrigen = numero(valor(*salida, QStringLiteral("IDAnimalOrigen")));
    try {
        if (estado == kHecha) {
            // The source first: between the two commits the animal is back
            // here and its copy still there, never in neither file.
            db::Transaction t(m_origen);
            CAnimal animal;
            animal.RevivirAnimal(idOrigen, *m_origen);
            // Presente is read back to make sure of the return before anything else is changed;
            // the -1 of a present animal counts as true.
            if (!m_origen->scalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = ?"), {idOrigen}).toBool())
                throw db::Error(3000, QStringLiteral("No se pudo reactivar el animal en la finca origen."));
            // The transfer took the name away in the source, so the earlier one is written back to
            // Animales, and to Identificacion with its ear tag when the animal has a row there.
            const QVariant nombre = valor(*salida, QStringLiteral("NombreAntes"));
            CAnimal::EscribirFicha(*m_origen, idOrigen, {{QStringLiteral("Nombre"), nombre}});
            if (m_origen->scalar(QStringLiteral("SELECT 1 FROM Identificacion WHERE IDAnimal = ?"), {idOrigen}).isValid())
                CIdentificacion::Escribir(*m_origen, idOrigen,
                                          {{QStringLiteral("Nombre"), nombre},
                                           {QStringLiteral("Orejera"), valor(*salida, QStringLiteral("OrejeraAntes"))}});
            ponerEstado(*m_origen, guid, kDeshaciendo);
            t.commit();
            gancho("deshacer-origen");
        }
        // Runs after the source has committed. If it fails, the row stays at Deshaciendo, and a
        // later call or the check at opening can delete the copy.
        borrarCopia(*m_destino, guid);
        gancho("deshacer-destino");
        ponerEstado(*m_origen, guid, kDeshecha);
    } catch (const db::Error& e) {
        return e.description;
    }
    return {};
}

// Carries out the source's half of Transferencia for a copy that the destination already holds:
// closing, exit, traceability, name and journal row in one transaction. Both journal rows must
// exist. It throws on failure instead of returning a text, so the caller has to catch.
void TransferenciaAnimal::CompletarSalida(const QString& guid)
{
    RegistroErroresDiferido registro;
    const auto salida = filaDiario(*m_origen, guid, QStringLiteral("Salida"));
    const auto entrada = filaDiario(*m_destino, guid, QStringLiteral("Entrada"));
    if (!salida || !entrada)
        throw db::Error(3021, QStringLiteral("No se encontró la transferencia."));
    const qint32 idOrigen = numero(valor(*salida, QStringLiteral("IDAnimalOrigen")));
    // The day comes from the journal, so the exit is dated as the transfer was and not on the day
    // of the repair.
    m_fecha = valor(*salida, QStringLiteral("Fecha")).toDate();
    db::Transaction t(m_origen);
    const QString nombreArchivo = QFileInfo(m_destino->path()).fileName();
    m_idListaDestino = CListaDestino::ObtenerCrear(*m_origen, nombreArchivo);
    m_tablaValor = basListados::CargarTablaValorPorEdad(*m_origen, m_fecha);
    const auto fila = leerFila(*m_origen, QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"), {idOrigen});
    if (!fila)
        throw db::Error(3021, QStringLiteral("El animal no existe en la finca origen."));
    // The letter is read from the destination's row, because the source's own was to get it in the
    // transaction that did not commit.
    const QString resultado = valor(*entrada, QStringLiteral("Resultado")).toString();
    cerrarOrigen(idOrigen, *fila, resultado != TextoDesenlace(Desenlace::YaCopiado));
    RegistraSalida(idOrigen, valor(*salida, QStringLiteral("GuiaMovilizacion")).toString());
    RegistraTrazabilidad(idOrigen);
    CAnimal::AsignarGuionNombre(*m_origen, idOrigen);
    EscritorTabla::Actualizar(*m_origen, kDiario,
                              {{QStringLiteral("IDAnimalDestino"), valor(*entrada, QStringLiteral("IDAnimalDestino"))},
                               {QStringLiteral("Resultado"), resultado},
                               {QStringLiteral("Estado"), kHecha}},
                              QStringLiteral("GuidTransferencia = ? AND Rol = 'Salida'"), {guid});
    t.commit();
}

namespace {

// Fills the place of the window when a transfer object is made just to complete an exit.
// CompletarSalida copies no animal, so no name question arises there.
class SinPregunta : public PreguntaNombres {
public:
    RespuestaNombre Preguntar(const QString&, const QString&, db::Connection&) override { return {}; }
    bool AceptarPosteriores() const override { return true; }
};

}  // namespace

// Takes the unfinished outgoing rows, oldest first, and lets the Entrada row in the other file
// decide. Without it, an Iniciada row is deleted and a Deshaciendo row is closed. With it,
// Iniciada leads to the offer to record the exit, and Deshaciendo to the deletion of the copy.
// Trouble with one row is reported and the next one follows.
void RevisarTransferencias(const std::shared_ptr<db::Connection>& origen,
                           const std::function<std::shared_ptr<db::Connection>(const QString&)>& abrir, AvisosTransferencia& avisos)
{
    if (!origen->hasTable(kDiario))
        return;
    const auto pendientes = leerFilas(*origen,
                                      QStringLiteral("SELECT GuidTransferencia, Archivo, Estado, NombreAntes, IDAnimalOrigen FROM "
                                                     "TransferenciaFinca WHERE Rol = 'Salida' AND Estado IN ('Iniciada', 'Deshaciendo') "
                                                     "ORDER BY IDTransferenciaFinca"),
                                      {});
    for (const Fila& fila : pendientes) {
        const QString guid = valor(fila, QStringLiteral("GuidTransferencia")).toString();
        const QString archivo = valor(fila, QStringLiteral("Archivo")).toString();
        const QString estado = valor(fila, QStringLiteral("Estado")).toString();
        const QString nombre = valor(fila, QStringLiteral("NombreAntes")).toString();
        const QString nombreArchivo = QFileInfo(archivo).fileName();
        std::shared_ptr<db::Connection> destino;
        try {
            // A file that does not open leaves destino empty, and the test below reports it. The
            // journal row is not touched, so it comes up again at the next check.
            destino = abrir(archivo);
        } catch (const db::Error&) {
        }
        if (!destino || !destino->hasTable(kDiario)) {
            avisos.Avisar(QStringLiteral("No se pudo abrir la finca %1 para revisar la transferencia de %2.").arg(nombreArchivo, nombre));
            continue;
        }
        try {
            const bool enDestino = filaDiario(*destino, guid, QStringLiteral("Entrada")).has_value();
            if (!enDestino) {
                // Nothing reached the other file: the row alone goes (or closes).
                if (estado == kIniciada)
                    EscritorTabla::Borrar(*origen, kDiario, QStringLiteral("GuidTransferencia = ? AND Rol = 'Salida'"), {guid});
                else
                    ponerEstado(*origen, guid, kDeshecha);
                continue;
            }
            if (estado == kIniciada) {
                // A refusal leaves the row at Iniciada, so the question returns at the next check.
                if (!avisos.Preguntar(QStringLiteral("La transferencia de %1 a %2 quedó incompleta: ya está en la finca destino, pero su "
                                                     "salida no se registró aquí. ¿Registrar la salida ahora?")
                                          .arg(nombre, nombreArchivo)))
                    continue;
                SinPregunta sinPregunta;
                TransferenciaAnimal t(origen, destino, sinPregunta);
                t.CompletarSalida(guid);
            } else {
                // The copy goes before the row is closed. If the second step fails, the next check
                // finds no Entrada row and just closes this one.
                borrarCopia(*destino, guid);
                ponerEstado(*origen, guid, kDeshecha);
                avisos.Avisar(QStringLiteral("Se terminó de deshacer la transferencia de %1: la copia se borró de %2.").arg(nombre, nombreArchivo));
            }
        } catch (const db::Error& e) {
            avisos.Avisar(QStringLiteral("No se pudo revisar la transferencia de %1 a %2: %3").arg(nombre, nombreArchivo, e.description));
        }
    }
}

}  // namespace basTransferenciaAnimal
