// CAnimal: the save with the rows that hang on an animal, partial saves,
// straws, deleting and reviving, names, and the newborn record.

#include "records/CAnimal.h"
#include "animals/AdministradorIdentificaciones.h"

#include "animals/CAnimalPaso.h"
#include "core/AtraparErrores.h"
#include "core/CDatosFinca.h"
#include "core/CTransferenciaEmbriones.h"
#include "core/CParametrosVarios.h"
#include "core/DialogService.h"
#include "core/EscritorTabla.h"
#include "core/FarmHandles.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/basDatos.h"
#include "core/basFunciones.h"
#include "records/basDatosRegistros.h"
#include "core/basSincronizador.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "records/CAnimalEntrada.h"
#include "records/CCalorServicio.h"
#include "records/CDestete.h"
#include "records/CIdentificacion.h"
#include "records/CParto.h"
#include "records/CPastoreo.h"
#include "records/CSalidaAnimal.h"
#include "records/CTrazabilidad.h"
#include "records/UltimoEvento.h"

#include <cmath>
#include <numeric>

namespace {

const QString kGrabar = QStringLiteral("GrabarAnimal");
const QString kAnimales = QStringLiteral("Animales");
const QString kPorNumero = QStringLiteral("IDAnimal = ?");

// Empty text and text that is no date both give a null value, which is written as NULL.
QVariant fechaValor(const QString& texto)
{
    const QDate d = CAnimal::fechaDeTexto(texto);
    return d.isValid() ? QVariant(d) : QVariant();
}

// Dropping the time of day lets a stored date with an hour equal the same day typed without one.
QDate fechaDe(const QVariant& v)
{
    return db::toDateTime(v).date();
}

// NULL reads as empty text, so the change tests take a NULL column and an empty member as equal.
QString textoDe(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The caller picks what NULL stands for: grabarEntrada uses -1 so that it differs from a real
// reason, the exit steps use 0 so that it equals "no reason".
double numeroONulo(const QVariant& v, double siNulo)
{
    return v.isNull() ? siNulo : v.toDouble();
}

// The animal's row takes the columns of `asignaciones` ("Columna = ?", in
// the order of `valores`); the writer checks the names and stamps the row.
void actualizarFila(db::Connection& c, qlonglong idAnimal, const QStringList& asignaciones, const QVariantList& valores)
{
    EscritorTabla::Valores v;
    // Cutting at the first blank turns "NumAsoc = ?" into "NumAsoc". The value is taken by index,
    // so both lists must have the same length and order.
    for (qsizetype i = 0; i < asignaciones.size(); ++i)
        v.emplace_back(asignaciones[i].section(u' ', 0, 0), valores[i]);
    EscritorTabla::Actualizar(c, kAnimales, v, kPorNumero, {idAnimal});
}

// Takes off one dash at most: "Luna-" gives "Luna", "Luna--" gives "Luna-", and "A-12" stays.
QString quitarGuionFinal(const QString& t)
{
    return t.endsWith(u'-') ? t.left(t.size() - 1) : t;
}

}  // namespace

// ----- identification ------------------------------------------------------------------

// Writes the given columns of the animal's Identificacion row, adding the row
// when it is missing, and stamps it even when every value is as stored (the
// record's save always does); nothing for animal 0.
void CAnimal::guardarIdentificacion(db::Connection& c, long idAnimal, const QVariantMap& columnas)
{
    if (idAnimal == 0 || columnas.isEmpty())
        return;
    EscritorTabla::Valores valores;
    for (auto it = columnas.cbegin(); it != columnas.cend(); ++it)
        valores.emplace_back(it.key(), it.value());
    CIdentificacion::Escribir(c, qint32(idAnimal), valores);
}

// Writes the name in Animales only; the copy in Identificacion belongs to
// GrabarNombreIdentificacion. Leaving the error handler ends here, so the caller is not told by an
// exception.
void CAnimal::GrabarSoloNombre()
{
    try {
        paso(QStringLiteral("GrabarSoloNombre"), 1, [&] {
            EscritorTabla::Actualizar(*con(), kAnimales, {{QStringLiteral("Nombre"), m_nombre}}, kPorNumero,
                                      {qlonglong(m_idAnimal)});
        });
    } catch (const Salida&) {
    }
}

// It has no trap of its own: an error goes up to the step that called it, which in the full save
// is the identification step.
void CAnimal::GrabarFamilia()
{
    EscritorTabla::Actualizar(*con(), kAnimales, {{QStringLiteral("Familia"), m_familia}}, kPorNumero, {qlonglong(m_idAnimal)});
}

// Runs under whatever step m_paso holds, so an error is reported at the caller's place in its
// save: 24 from GrabarAnimal, 16 from GrabarPajilla. Callers must therefore set m_paso first. The
// Orejera column takes m_nombreFamiliar.
void CAnimal::GrabarIdentificacion()
{
    try {
        paso(QStringLiteral("GrabarIdentificacion"), m_paso, [&] {
            guardarIdentificacion(*con(), long(m_idAnimal),
                                  {{QStringLiteral("Nombre"), m_nombre}, {QStringLiteral("Orejera"), m_nombreFamiliar}});
        });
    } catch (const Salida&) {
    }
}

// Reports under the same procedure name as GrabarIdentificacion but leaves the stored ear tag as
// it is.
void CAnimal::GrabarNombreIdentificacion()
{
    try {
        paso(QStringLiteral("GrabarIdentificacion"), m_paso, [&] {
            guardarIdentificacion(*con(), long(m_idAnimal), {{QStringLiteral("Nombre"), m_nombre}});
        });
    } catch (const Salida&) {
    }
}

// ----- validation ---------------------------------------------------------------------------

QString CAnimal::validarDatosAnimal(const QString& strNombre, bool esPajilla, const QString& strRaza,
                                    const QString& strFechaDestete, bool /*bolSexo*/)
{
    const QString fin = QStringLiteral("\r\n");
    try {
        // 0 is the number that stands for no animal, so it is refused before the queries below
        // run.
        const double numero = BuscarConsecutivoAnimal();
        if (numero == 0)
            return QStringLiteral("Debe asignar un número al animal.") + fin;
        QString r;
        paso(QStringLiteral("validarDatosAnimal"), 1, [&] {
            // Blanks only are trimmed: a tab or a no-break space is part of the name.
            const QString nombre = basFunciones::Trim(strNombre);
            // The name is tested before the number and only the first clash is reported. The
            // message leaves the lambda through r, since a return inside it would end only the
            // step.
            if (escalar(QStringLiteral("SELECT count(*) FROM Animales WHERE Nombre = ?"), {nombre}).toLongLong() > 0)
                r = QStringLiteral("Ya Existe un animal con el nombre ") + nombre + QStringLiteral(" en la finca.") + fin;
            else if (escalar(QStringLiteral("SELECT count(*) FROM Animales WHERE IDAnimal = ?"), {numero}).toLongLong() > 0)
                r = QStringLiteral("Ya Existe un animal con este número en la finca.") + fin;
        });
        if (!r.isEmpty())
            return r;
        if (esPajilla) {
            if (strRaza.isEmpty())
                return QStringLiteral("Debe especificar la raza del animal.") + fin;
            // A straw that passes is recorded at once.
            GrabarPajilla();
        } else {
            // An empty weaning date passes; only typed text that is no date is refused. The straw
            // branch above does not look at this date.
            if (!strFechaDestete.isEmpty() && !fechaDeTexto(strFechaDestete).isValid())
                return QStringLiteral("La fecha de destete no es válida.") + fin;
            if (strRaza.isEmpty())
                return QStringLiteral("Debe especificar la raza del animal para poderlo crear o modificar.") + fin;
        }
    } catch (const Salida&) {
        // The answer is empty here too, but the flags below keep their values, so the record still
        // counts as new or modified.
        return {};
    }
    // Reached only when no check returned a message; each refusal above leaves these flags
    // untouched.
    basAnimales::AnimalNuevo = false;
    m_esNuevo = false;
    basAnimales::FichaAnimalModificada = false;
    basAnimales::MicrochipCapturado = false;
    return {};
}

void CAnimal::CalcularUltimoParto()
{
    const QDate parto = fechaDeTexto(m_fParto);
    const QDate nac = fechaDeTexto(m_fNacimiento);
    // Without both dates there is no age to work with, and m_numeroParto keeps what it held.
    if (!parto.isValid() || !nac.isValid())
        return;
    const qint64 d = nac.daysTo(parto);
    // The limit is exclusive: 6000 days still goes through the formula, 6001 gives 10.
    if (d > 6000) {
        m_numeroParto = QStringLiteral("10");
        return;
    }
    m_numeroParto = QString::number(qint64(std::nearbyint((double(d) / 30.4 - 30) / 14 + 1)));
}

// ----- the save ----------------------------------------------------------------------------------

bool CAnimal::GrabarAnimal(bool actualizarSiExiste)
{
    // The save is one transaction: number, minimal new row, entry and exit steps, change test,
    // identification, full row, calvings, parents' registry numbers, breed, commit. Steps run
    // through paso under a number for the error handler. A Salida that gets this far abandons the
    // save, and destroying tx uncommitted undoes what was written.
    m_errorGrabacion.clear();
    m_fallo = false;
    // Without any name the number look-up gives 0, the number that stands
    // for no animal (no sire, no dam): a new row there would be everyone's
    // parent. A name of blanks is a name and gets its own number.
    if (m_nombre.isEmpty() && m_idAnimal == -1) {
        m_errorGrabacion = QStringLiteral("Debe asignar un nombre al animal.");
        return false;
    }
    // Held by pointer because it is created inside a step's lambda and must outlive it, up to the
    // commit or the early return that rolls back.
    std::unique_ptr<db::Transaction> tx;
    try {
        paso(kGrabar, 7, [&] { tx = std::make_unique<db::Transaction>(con()); });
        // If the step that opens the transaction failed and was passed over, tx is still empty;
        // going on would write outside a transaction.
        if (!tx)
            return false;
        m_fechaSalidaTemp = QVariant();
        // -1 means that no number has been given yet. m_esNuevo is tested after the look-up by
        // name: an animal already there is refused unless the caller passed actualizarSiExiste, in
        // which case the save goes on over that animal's row.
        if (m_idAnimal == -1) {
            const double id = BuscarConsecutivoAnimal();
            if (!m_esNuevo && !actualizarSiExiste) {
                m_errorGrabacion = QStringLiteral("Ya existe un animal con el nombre %1 en la finca.").arg(m_nombre);
                m_idAnimal = -1;
                return false;  // the transaction rolls back; nothing was written
            }
            m_idAnimal = id;
        }
        const bool nuevo = m_esNuevo;
        const qlonglong id = qlonglong(m_idAnimal);
        if (nuevo) {
            // A number already taken is no new animal: leave rather than
            // write this object over another animal's row.
            if (!paso(kGrabar, 8, [&] {
                    // A minimal row goes in first so that the updates of the later steps have a
                    // row to match. Presente and Vivo are given here because grabarFilaCompleta
                    // writes neither of them.
                    EscritorTabla::Insertar(*con(), kAnimales,
                                            {{QStringLiteral("IDAnimal"), id},
                                             {QStringLiteral("Nombre"), m_nombre},
                                             {QStringLiteral("Presente"), m_presente},
                                             {QStringLiteral("Vivo"), !m_esPajilla},
                                             {QStringLiteral("Nacimiento"), fechaValor(m_fNacimiento)},
                                             {QStringLiteral("MotivoDeIngreso"), m_idMotivoIngreso}});
                }))
                throw Salida{};
        }
        // The row as it stands before the updates below; the entry, exit and change tests compare
        // the object with it. When no such animal exists it stays empty and that whole block is
        // skipped.
        std::optional<Fila> leida;
        paso(kGrabar, 9, [&] {
            // Subqueries give NULL when the animal has no Identificacion row and cannot multiply
            // its row, as a join could.
            leida = fila(QStringLiteral("SELECT a.*, (SELECT Orejera FROM Identificacion i WHERE i.IDAnimal = a.IDAnimal) AS NombreFamiliar, "
                                        "(SELECT IdentificacionNacional FROM Identificacion i WHERE i.IDAnimal = a.IDAnimal) "
                                        "AS NumeroSiniigaIdentificacion FROM Animales a WHERE a.IDAnimal = ?"),
                         {id});
        });
        // Set by any difference found below. It does not decide whether the row is written, since
        // grabarFilaCompleta runs either way; grabarPartos is what reads it.
        bool cambio = false;
        if (leida) {
            if (m_idMotivoIngreso > 0)
                grabarEntrada(*leida, cambio);
            if (m_idMotivoSalida != -1) {
                paso(kGrabar, 19, [&] { grabarMotivoSalida(*leida, cambio); });
                // Reason 0 means that the animal has not left. Emptying the date and marking its
                // column makes grabarFechaSalida, further down, take its clearing branch when a
                // date was stored. It must come after grabarMotivoSalida, which still compares the
                // date as given.
                if (m_idMotivoSalida == 0) {
                    m_fSalidaGranja.clear();
                    marcar(cFechaDeSalida);
                }
            }
            // The change test, with the weaning and exit-date steps in it.
            const Fila& f = *leida;
            // A column the caller did not fill is not compared, so that its blank member is not
            // taken for a change. A new animal is compared in full.
            auto distintoTexto = [&](Col c, const char* columna, const QString& valor) {
                if ((nuevo || conocida(c)) && textoDe(f[QString::fromLatin1(columna)]) != valor)
                    cambio = true;
            };
            // Compared as days, not as text, so one date typed in two formats is no change.
            auto distintaFecha = [&](Col c, const char* columna, const QString& valor) {
                if ((nuevo || conocida(c)) && fechaDe(f[QString::fromLatin1(columna)]) != fechaDeTexto(valor))
                    cambio = true;
            };
            distintoTexto(cNumAsoc, "NumAsoc", m_numeroRegistro);
            distintaFecha(cNacimiento, "Nacimiento", m_fNacimiento);
            distintaFecha(cFechaIngresoGranja, "FechaIngresoGranja", m_fIngresoGranja);
            distintaFecha(cIngresoSistema, "IngresoSistema", m_fIngresoSistema);
            // Has to run here, while leida still shows the old date. grabarFilaCompleta writes
            // only a non-empty weaning date, so clearing one depends on this step.
            if ((nuevo || conocida(cFechaDestete)) && fechaDe(f[QStringLiteral("FechaDestete")]) != fechaDeTexto(m_fDestete))
                paso(kGrabar, 19, [&] { grabarDestete(f, cambio); });
            distintoTexto(cNombre, "Nombre", m_nombre);
            distintoTexto(cNombreAlterno, "NombreAlterno", m_nombreAlterno);
            if (nuevo || conocida(cFechaDeSalida))
                paso(kGrabar, 19, [&] { grabarFechaSalida(f, cambio); });
            distintoTexto(cPuntaje, "Puntaje", m_puntaje);
            const std::pair<const char*, double> numeros[] = {
                {"IDPadre", m_idPadre}, {"IDMadre", m_idMadre}, {"idTipoConcepcion", m_idTipoConcepcion},
                {"IDTipoServicio", m_idTipoServicio}, {"idTipoDestete", m_idTipoDestete}, {"ValorIngreso", m_valorIngreso},
                {"ValorActual", m_valorActual}, {"ValorSalida", m_valorSalida}, {"idPosicionPrefijo", m_idPosicionPrefijo},
                {"idPosConsLetra", m_idPosConsLetra}, {"idPosIdentif", m_idPosicIdentif}};
            for (const auto& [columna, valor] : numeros) {
                const QVariant v = f[QString::fromLatin1(columna)];
                // Only a stored number that differs counts: 7 in the row against 12 in the object
                // sets cambio, while -1 in the object or NULL in the row leaves it alone.
                if (valor != -1 && !v.isNull() && v.toDouble() != valor)
                    cambio = true;
            }
            distintoTexto(cComentarios, "Comentarios", m_comentarios);
            distintoTexto(cFechaUltimaValorizacion, "FechaUltimaValorizacion", m_fUltimaValorizacion);
            distintoTexto(cGuidAnimalOrigen, "GuidAnimalOrigen", m_guidAnimalOrigen);

            // These globals are raised only for a real exit reason that is new or differs from the
            // stored one, so saving an animal with its old reason does not touch them.
            if (m_idMotivoSalida > 0) {
                const QVariant motivo = f[QStringLiteral("MotivoSalida")];
                if (motivo.isNull() || motivo.toDouble() != m_idMotivoSalida || nuevo) {
                    basAnimales::DesdeFichaAnimal = true;
                    basAnimales::ModoVentanaEntradas = 1;
                }
            }
        }
        // With no row read, an empty one is passed, so the stored texts it is compared with count
        // as empty.
        paso(kGrabar, 24, [&] { grabarIdentificaciones(leida ? *leida : Fila()); });
        paso(kGrabar, 37, [&] { grabarFilaCompleta(); });
        // grabarFilaCompleta has already made this call once. For a present new animal without
        // grazing rows, the first call opens the stay and this one finds it and gives it the farm
        // entry date.
        if (!m_esPajilla)
            paso(kGrabar, 37, [&] { cargarLocalizacion(nuevo); });
        // m_sexo is true for a female. cambio must be complete by now, because it decides one of
        // the cases inside.
        if (m_sexo)
            grabarPartos(cambio);
        paso(kGrabar, 46, [&] { grabarRegistroPadres(); });
        paso(kGrabar, 47, [&] { grabarRaza(nuevo); });
        // The commit is a step like the others, so its failure reaches the same handler; until it
        // succeeds none of the rows is kept.
        paso(kGrabar, 48, [&] { tx->commit(); });
    } catch (const Salida&) {
        m_fallo = true;
        return false;  // the transaction rolls back
    }
    // False does not prove that nothing was saved: an error in a step that was left or passed over
    // marks m_fallo while the rest is committed.
    return !m_fallo;
}

// Decides between adding and correcting an entry. A new present animal gets a row; an absent one
// gets nothing; a stored one is touched only when its birth date or entry reason differs, by
// correcting the newest entry or adding one if there is none. The caller comes here only with a
// reason above 0.
void CAnimal::grabarEntrada(const Fila& leida, bool& cambio)
{
    const qlonglong id = qlonglong(m_idAnimal);
    auto insertar = [&] {
        CAnimalEntrada::Insertar(*con(), {{QStringLiteral("Fecha"), fechaValor(m_fIngresoGranja)},
                                          {QStringLiteral("IDAnimal"), id},
                                          {QStringLiteral("IDMotivoEntrada"), m_idMotivoIngreso}});
    };
    // Each statement is a step of its own for the handler (11 to 15).
    if (m_esNuevo && m_presente) {
        paso(kGrabar, 11, insertar);
        return;
    }
    if (!m_presente)
        return;
    // The comparisons below run outside paso, so the step number is set by hand for whoever
    // reports an error.
    m_paso = 12;
    const bool nacimientoDistinto = conocida(cNacimiento) && fechaDe(leida[QStringLiteral("Nacimiento")]) != fechaDeTexto(m_fNacimiento);
    // NULL reads as -1, which cannot equal a reason above 0, so an animal stored without a reason
    // goes on to have its entry written.
    const bool motivoDistinto = numeroONulo(leida[QStringLiteral("MotivoDeIngreso")], -1) != m_idMotivoIngreso;
    if (!nacimientoDistinto && !motivoDistinto)
        return;
    // Only the newest entry keeps the animal's entry data: earlier entries
    // (re-entries after exits) keep theirs.
    QVariant ultima;
    // Newest means the highest IDEntradaAnimales, not the latest date; the scalar takes the first
    // row of that order.
    if (!paso(kGrabar, 13, [&] {
            ultima = escalar(QStringLiteral("SELECT IDEntradaAnimales FROM EntradaAnimales WHERE IDAnimal = ? "
                                            "ORDER BY IDEntradaAnimales DESC"),
                             {id});
        }))
        return;  // not knowing the entries, none is added or rewritten
    if (ultima.isNull()) {
        paso(kGrabar, 14, insertar);
        return;
    }
    // Fecha is added only when the caller gave the entry date; otherwise an empty member would put
    // NULL over the stored one.
    EscritorTabla::Valores columnas{{QStringLiteral("IDMotivoEntrada"), m_idMotivoIngreso}};
    if (conocida(cFechaIngresoGranja))
        columnas.emplace_back(QStringLiteral("Fecha"), fechaValor(m_fIngresoGranja));
    paso(kGrabar, 15, [&] { CAnimalEntrada::Corregir(*con(), ultima.toLongLong(), columnas); });
    cambio = true;
}

// Writes the row only when the exit date stands and the reason alone changed. If the date differs
// too, this step only sets cambio, and grabarFilaCompleta later writes the columns the caller
// gave.
void CAnimal::grabarMotivoSalida(const Fila& leida, bool& cambio)
{
    // NULL counts as 0, so a row without a reason and an object with reason 0 are the same and
    // nothing is written.
    if (numeroONulo(leida[QStringLiteral("MotivoSalida")], 0) == m_idMotivoSalida)
        return;
    cambio = true;
    if (fechaDe(leida[QStringLiteral("FechaDeSalida")]) == fechaDeTexto(m_fSalidaGranja)) {
        EscritorTabla::Actualizar(*con(), kAnimales,
                                  {{QStringLiteral("FechaDeSalida"), fechaValor(m_fSalidaGranja)},
                                   {QStringLiteral("MotivoSalida"), m_idMotivoSalida},
                                   {QStringLiteral("Presente"), 0}},
                                  kPorNumero, {qlonglong(m_idAnimal)});
    }
}

// One weaning per animal: a new date moves the existing row; clearing the
// date deletes the rows, tombstones first.
void CAnimal::grabarDestete(const Fila&, bool& cambio)
{
    cambio = true;
    const qlonglong id = qlonglong(m_idAnimal);
    const QVariant fecha = fechaValor(m_fDestete);
    // An empty or unreadable date gives null and falls through to the deletion below.
    if (!fecha.isNull()) {
        CDestete::GuardarFecha(*con(), qint32(id), fecha);
        return;
    }
    CDestete::BorrarDeAnimal(*con(), qint32(id));
    // The animal's own row holds a copy of the date, and no later step of the save clears it:
    // grabarFilaCompleta skips an empty weaning date.
    EscritorTabla::Actualizar(*con(), kAnimales, {{QStringLiteral("FechaDestete"), QVariant()}}, kPorNumero, {id});
}

// Handles three cases. An unchanged date does nothing. A cleared date undoes the departure: the
// exit row, the grazing period and the animal's row go back to present. A moved date with the same
// reason shifts the exit, the grazing and the row together. When the reason changes as well, only
// cambio is set.
void CAnimal::grabarFechaSalida(const Fila& leida, bool& cambio)
{
    const QDate anterior = fechaDe(leida[QStringLiteral("FechaDeSalida")]);
    const QDate nueva = fechaDeTexto(m_fSalidaGranja);
    if (anterior == nueva)
        return;
    cambio = true;
    const qlonglong id = qlonglong(m_idAnimal);
    // With no stored date, the exit routines get a null value instead of an invalid date.
    const QVariant ant = anterior.isValid() ? QVariant(anterior) : QVariant();
    if (m_fSalidaGranja.trimmed().isEmpty()) {
        CSalidaAnimal::BorrarDelDia(*con(), qint32(id), ant);
        CPastoreo::CambiarSalida(*con(), qint32(id), anterior, QDate());
        // True is written as -1 in these columns. ubicarEnPotrero reads it back with toBool, for
        // which any number but 0 is true.
        EscritorTabla::Actualizar(*con(), kAnimales,
                                  {{QStringLiteral("FechaDeSalida"), QVariant()},
                                   {QStringLiteral("MotivoSalida"), QVariant()},
                                   {QStringLiteral("Presente"), -1}},
                                  kPorNumero, {id});
        // The object follows the row: without this it would still say absent after the departure
        // has been undone.
        m_fechaSalidaTemp = QVariant();
        m_presente = true;
        return;
    }
    // leida was read before grabarMotivoSalida ran, so this compares with the reason stored before
    // the save, not with one just written.
    if (numeroONulo(leida[QStringLiteral("MotivoSalida")], 0) == m_idMotivoSalida) {
        CSalidaAnimal::MoverFecha(*con(), qint32(id), ant, nueva);
        CPastoreo::CambiarSalida(*con(), qint32(id), anterior, nueva);
        EscritorTabla::Actualizar(*con(), kAnimales,
                                  {{QStringLiteral("FechaDeSalida"), nueva},
                                   {QStringLiteral("MotivoSalida"), m_idMotivoSalida},
                                   {QStringLiteral("Presente"), 0}},
                                  kPorNumero, {id});
    }
}

void CAnimal::grabarIdentificaciones(const Fila& leida)
{
    const long id = long(m_idAnimal);
    // Each write traps as the routine that makes it: the identification
    // record's own saves, and the entity's GrabarIdentificacion at the save's
    // step. Leaving one ends that write; the save goes on, answering False.
    const auto registro = [&](const QString& procedimiento, const QVariantMap& columnas) {
        try {
            paso(procedimiento, 0, [&] { guardarIdentificacion(*con(), id, columnas); }, QStringLiteral("CIdentificacion"));
        } catch (const Salida&) {
        }
        // The write above ran as step 0. The number is put back because GrabarIdentificacion,
        // called below, reports under m_paso.
        m_paso = 24;
    };
    // Written without comparing it with the stored name, unlike the family, ear tag and national
    // number below.
    if (m_esNuevo || conocida(cNombre))
        registro(QStringLiteral("GrabarIdentificacion"), {{QStringLiteral("Nombre"), m_nombre}});
    if (conocida(cFamilia) && textoDe(leida[QStringLiteral("Familia")]) != m_familia)
        GrabarFamilia();
    const QString orejeraGuardada = textoDe(leida[QStringLiteral("NombreFamiliar")]);
    // The ear tag is written only if the caller gave one that differs. With "45" stored and none
    // given, "45" stays. With none stored and none in the object, the animal "Luna" gets "Luna" as
    // ear tag.
    if (m_orejeraConocida && orejeraGuardada != m_nombreFamiliar) {
        GrabarIdentificacion();
    } else if (m_nombreFamiliar.isEmpty() && orejeraGuardada.isEmpty()) {
        // An animal without an ear tag takes its name as ear tag.
        m_nombreFamiliar = m_nombre;
        GrabarIdentificacion();
    }
    if (m_siniigaConocido && textoDe(leida[QStringLiteral("NumeroSiniigaIdentificacion")]) != m_numeroSiniiga)
        registro(QStringLiteral("GrabarSiniiga"), {{QStringLiteral("IdentificacionNacional"), m_numeroSiniiga}});
}

// Builds one UPDATE from the members: all columns for a new animal, only those the caller filled
// for a stored one, so a partly loaded object does not blank the rest. Empty weaning and exit
// dates are left out even then; grabarDestete and grabarFechaSalida do the clearing.
void CAnimal::grabarFilaCompleta()
{
    const bool todo = m_esNuevo;
    QStringList sets;
    QVariantList p;
    // Name and value are added together or not at all, because actualizarFila pairs the two lists
    // by position.
    auto poner = [&](Col c, const char* columna, const QVariant& valor) {
        if (todo || conocida(c)) {
            sets << QString::fromLatin1(columna) + QStringLiteral(" = ?");
            p << valor;
        }
    };
    // -1 is the object's mark for "not set" and must not reach the table; for these columns it
    // becomes 0.
    auto idOCero = [](double v) { return v == -1 ? 0.0 : v; };
    poner(cNombre, "Nombre", m_nombre);
    poner(cNumAsoc, "NumAsoc", m_numeroRegistro);
    poner(cNombreAlterno, "NombreAlterno", m_nombreAlterno);
    poner(cSexo, "Sexo", m_sexo);
    poner(cEsPajilla, "EsPajilla", m_esPajilla);
    poner(cNacimiento, "Nacimiento", fechaValor(m_fNacimiento));
    poner(cIngresoSistema, "IngresoSistema", fechaValor(m_fIngresoSistema));
    poner(cFechaRegistro, "FechaRegistro", fechaValor(m_fRegistro));
    if (!m_fDestete.trimmed().isEmpty())
        poner(cFechaDestete, "FechaDestete", fechaValor(m_fDestete));
    poner(cColor, "Color", m_color);
    // -1 leaves the stored sire alone, whereas 0 is written and removes him. The dam follows the
    // same rule.
    if (m_idPadre != -1)
        poner(cIDPadre, "IDPadre", m_idPadre);
    poner(cNumAsocPadre, "NumAsocPadre", m_numAsocPadre);
    if (m_idMadre != -1)
        poner(cIDMadre, "IDMadre", m_idMadre);
    poner(cNumAsocMadre, "NumAsocMadre", m_numAsocMadre);
    // An empty score is stored as 0 instead of empty text.
    poner(cPuntaje, "Puntaje", m_puntaje.isEmpty() ? QVariant(0) : QVariant(m_puntaje));
    poner(cRep, "Rep", m_esReproductor);
    poner(cTransferenciaEmbrion, "TransferenciaEmbrion", m_esEmbrion);
    {
        // The age arrives as text and may be no number; it is then stored as 0. For an animal that
        // is no embryo transfer both columns go to 0, so an earlier recipient does not linger.
        // Both depend on the one cMadreReceptora mark.
        const auto edad = LectorNumero::Numero(m_edadEmbrion);
        poner(cMadreReceptora, "MadreReceptora", m_esEmbrion ? idOCero(m_idMadreReceptora) : 0.0);
        poner(cMadreReceptora, "EdadEmbrion", m_esEmbrion && edad ? *edad : 0.0);
    }
    poner(cFechaIngresoGranja, "FechaIngresoGranja", fechaValor(m_fIngresoGranja));
    poner(cMotivoDeIngreso, "MotivoDeIngreso", idOCero(m_idMotivoIngreso));
    if (!m_fSalidaGranja.trimmed().isEmpty())
        poner(cFechaDeSalida, "FechaDeSalida", fechaValor(m_fSalidaGranja));
    if (m_idMotivoSalida != -1)
        poner(cMotivoSalida, "MotivoSalida", m_idMotivoSalida);
    // Written for any castrated animal without asking conocida; otherwise the stored date is not
    // touched.
    if (m_esCastrado) {
        sets << QStringLiteral("FechaCastracion = ?");
        p << fechaValor(m_fCastrado);
    }
    poner(cIDTipoParto, "IDTipoParto", idOCero(m_idTipoParto));
    poner(cidTipoConcepcion, "idTipoConcepcion", idOCero(m_idTipoConcepcion));
    poner(cidTipoDestete, "idTipoDestete", idOCero(m_idTipoDestete));
    poner(cidPosicionPrefijo, "idPosicionPrefijo", idOCero(m_idPosicionPrefijo));
    poner(cidPosConsLetra, "idPosConsLetra", idOCero(m_idPosConsLetra));
    poner(cidPosIdentif, "idPosIdentif", idOCero(m_idPosicIdentif));
    if (m_valorIngreso != -1)
        poner(cValorIngreso, "ValorIngreso", m_valorIngreso);
    if (m_valorActual != -1)
        poner(cValorActual, "ValorActual", m_valorActual);
    if (m_valorSalida != -1)
        poner(cValorSalida, "ValorSalida", m_valorSalida);
    poner(cIDTipoServicio, "IDTipoServicio", idOCero(m_idTipoServicio));
    poner(cFamilia, "Familia", m_familia);
    poner(cComentarios, "Comentarios", m_comentarios);
    // Chips are stored as the reader gives them ("982 000123456789"), so a
    // look-up by chip finds them whichever way they were typed.
    m_microchip = basDatos::FormatearCodigoChip(m_microchip);
    poner(cNumeroMicrochip, "NumeroMicrochip", m_microchip);
    poner(cIDTipoNacimiento, "IDTipoNacimiento", idOCero(m_idTipoNacimiento));
    poner(cGuidAnimalOrigen, "GuidAnimalOrigen", m_guidAnimalOrigen);
    poner(cFechaUltimaValorizacion, "FechaUltimaValorizacion", m_fUltimaValorizacion);

    // The first grazing period opens before the row takes its entry date,
    // and is aligned with it afterwards.
    if (!m_esPajilla)
        cargarLocalizacion(m_esNuevo);
    actualizarFila(*con(), qlonglong(m_idAnimal), sets, p);
}

// Keeps the animal's first grazing row in step with its entry date. Its
// failures are its own (step 0): leaving ends only this step, the save goes on.
bool CAnimal::cargarLocalizacion(bool alta)
{
    bool escrita = false;
    try {
        paso(QStringLiteral("cargarLocalizacion"), 0, [&] { escrita = ubicarEnPotrero(alta); });
    } catch (const Salida&) {
    }
    return escrita;
}

// Opens the first stay if the animal has none, or else moves its earliest one to the farm entry
// date. False means that the animal is unknown or not present and has nothing to keep in step.
bool CAnimal::ubicarEnPotrero(bool alta)
{
    const qlonglong id = qlonglong(m_idAnimal);
    // The row is asked instead of m_presente, because the exit steps can write Presente = 0
    // without changing the member.
    const QVariant presente = escalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = ?"), {id});
    if (presente.isNull() || !presente.toBool())
        return false;
    // The earliest stay is the one tied to the entry date; the later ones come from moves and are
    // left alone.
    const QVariant primera = escalar(QStringLiteral("SELECT FechaEntrada FROM Pastoreo WHERE IDAnimal = ? ORDER BY FechaEntrada"), {id});
    // Counted apart, because a null first date could mean either no row or a row without a date.
    const qint64 filasPastoreo = escalar(QStringLiteral("SELECT count(*) FROM Pastoreo WHERE IDAnimal = ?"), {id}).toLongLong();
    if (filasPastoreo == 0) {
        // The stay opens on m_fEntrada; the save's next call finds this row and goes on to use
        // m_fIngresoGranja.
        CPastoreo::AbrirEstancia(*con(), 1, qint32(id), fechaValor(m_fEntrada).toDate());
        return true;
    }
    // A stored animal whose entry date nobody gave keeps its grazing as it is.
    if (!alta && !conocida(cFechaIngresoGranja))
        return true;
    // Rewritten and stamped even when the date stands, as every save does.
    const QVariant entrada = fechaValor(m_fIngresoGranja);
    CPastoreo::CambiarEntradaDelMomento(*con(), qint32(id), primera, entrada.toDate());
    return true;
}

// Calving rows of a female; never a second row of one calving number. With
// no calving date the "no calvings" row 0 is added unless she has one.
void CAnimal::grabarPartos(bool cambio)
{
    const qlonglong id = qlonglong(m_idAnimal);
    // Each statement is a step of its own for the handler (39 to 41).
    auto insertar = [&](int numeroPaso, double numero, const QVariant& fecha) {
        paso(kGrabar, numeroPaso, [&] { CParto::InsertarSiFalta(*con(), qint32(id), qint32(numero), fecha); });
    };
    // Empty and "0" mean the same: no calving number was given.
    const bool sinNumero = m_numeroParto.isEmpty() || m_numeroParto == QLatin1String("0");
    // Set by hand for an error raised before the first numbered step below.
    m_paso = 39;
    if (!m_fParto.isEmpty()) {
        qint64 filasPartos = 0;
        if (!paso(kGrabar, 40, [&] {
                filasPartos = escalar(QStringLiteral("SELECT count(*) FROM Partos WHERE IDAnimal = ?"), {id}).toLongLong();
            }))
            return;  // not knowing the calvings, none is added
        // Any calving row, even row 0, means that she already has a history, and the date in the
        // object adds nothing to it.
        if (filasPartos > 0)
            return;
        // With "3" and a date, row 3 is added on that date. With a date but no number, row 0 is
        // added without a date.
        if (!sinNumero) {
            insertar(40, m_numeroParto.toDouble(), fechaValor(m_fParto));
        } else {
            m_numeroParto = QStringLiteral("0");
            insertar(40, 0, QVariant());
        }
        return;
    }
    if (sinNumero) {
        m_numeroParto = QStringLiteral("0");
        insertar(39, 0, QVariant());
        // cambio is a copy, so the caller does not see this. It keeps the test below from running
        // a second insert with the "0" just set.
        cambio = true;
    }
    // A number without a date, say "2", adds row 2 undated, and only if the save found no change.
    if (!cambio && !m_numeroParto.isEmpty())
        insertar(41, m_numeroParto.toDouble(), QVariant());
}

// A parent's registry number follows the offspring's record, stamped even
// when it holds that number already, unless the breed association set it
// or the offspring has none.
void CAnimal::grabarRegistroPadres()
{
    auto copiar = [&](double padre, const QString& numero, Col c) {
        // Both -1 and 0 mean no parent; without the test for 0 the update would look for an animal
        // numbered 0.
        if (padre == -1 || padre == 0 || numero.isEmpty() || !(m_esNuevo || conocida(c)))
            return;
        // The NULL test is needed because in SQL NULL = 0 is not true: a parent whose flag was
        // never filled would otherwise be left out.
        EscritorTabla::Actualizar(*con(), kAnimales, {{QStringLiteral("NumAsoc"), numero}},
                                  QStringLiteral("IDAnimal = ? AND (RegistradoPorAsociacion IS NULL OR RegistradoPorAsociacion = 0)"),
                                  {qlonglong(padre)});
    };
    copiar(m_idPadre, m_numAsocPadre, cNumAsocPadre);
    copiar(m_idMadre, m_numAsocMadre, cNumAsocMadre);
}

// A straw names its parents' numbers as the association gave them: each
// named parent's row takes its number, stamped, whatever it held; an empty
// number clears none.
void CAnimal::grabarRegistroPadrePajilla(double padre, const QString& numero)
{
    if (padre == -1 || numero.isEmpty())
        return;
    EscritorTabla::Actualizar(*con(), kAnimales, {{QStringLiteral("NumAsoc"), numero}}, QStringLiteral("IDAnimal = ?"),
                              {qlonglong(padre)});
}

// The composition left for this animal wins; otherwise slots the caller set
// are checked and written. A composition left for another animal stays.
void CAnimal::grabarRaza(bool eraNuevo)
{
    // A reference, so the reset below empties the shared slot itself and not a copy.
    auto& pendiente = basAnimales::SentenciaRazaPendiente;
    // A composition prepared before the animal had a number carries -1 and is recognised by name,
    // for a new animal only. One left for new "Luna" is written under 57 once the save has given
    // her that number.
    if (pendiente && (pendiente->IDAnimal == m_idAnimal || (pendiente->IDAnimal == -1 && eraNuevo && pendiente->EsDe(-1, m_nombre)))) {
        basAnimales::EscribirComposicion(*con(), m_idAnimal, *pendiente);
        // Emptied once used, so that the next animal saved does not take it over.
        pendiente.reset();
        return;
    }
    // Untouched slots leave the stored composition as it is.
    if (!m_razaTocada)
        return;
    // The pending slot is copied before GenerarRaza and put back after it, so whatever that call
    // leaves there does not replace a composition waiting for another animal.
    const auto otra = pendiente;
    const auto c = GenerarRaza();
    pendiente = otra;
    if (c)
        basAnimales::EscribirComposicion(*con(), m_idAnimal, *c);
}

// ----- straws ------------------------------------------------------------------------------------

bool CAnimal::GrabarPajilla()
{
    // The straw's counterpart of GrabarAnimal, in its own transaction: an insert when new, the
    // full row, the parents' registry numbers, the breed, the identification, the commit. It makes
    // no change test and writes no entry, grazing or calving rows. validarDatosAnimal calls it for
    // a straw that passes.
    const QString proc = QStringLiteral("GrabarPajilla");
    m_fallo = false;
    std::unique_ptr<db::Transaction> tx;
    try {
        paso(proc, 1, [&] { tx = std::make_unique<db::Transaction>(con()); });
        if (!tx)
            return false;
        // Unlike GrabarAnimal, an animal already found under this name is not refused: its row is
        // updated, and only m_esNuevo decides on the insert.
        if (m_idAnimal == -1)
            m_idAnimal = BuscarConsecutivoAnimal();
        const qlonglong id = qlonglong(m_idAnimal);
        if (m_idAnimal != -1 && m_esNuevo) {
            // The system entry date stands in for the birth and farm entry dates until the update
            // of step 13 writes the object's own.
            const QVariant ingreso = fechaValor(m_fIngresoSistema);
            if (!paso(proc, 2, [&] {
                    EscritorTabla::Insertar(*con(), kAnimales,
                                            {{QStringLiteral("IDAnimal"), id},
                                             {QStringLiteral("Nombre"), m_nombre},
                                             {QStringLiteral("Presente"), 0},
                                             {QStringLiteral("Vivo"), 0},
                                             {QStringLiteral("Nacimiento"), ingreso},
                                             {QStringLiteral("IngresoSistema"), ingreso},
                                             {QStringLiteral("FechaIngresoGranja"), ingreso},
                                             {QStringLiteral("Sexo"), 0},
                                             {QStringLiteral("EsPajilla"), -1},
                                             {QStringLiteral("Rep"), -1}});
                }))
                throw Salida{};
        }
        // The row's statement is built from step 3 on and runs at step 13.
        paso(proc, 13, [&] {
            // There is no conocida test here: apart from the conditional columns below, each one
            // is rewritten from the object, so it must be fully loaded before a stored straw is
            // saved. A column added to sets needs its value at the same position in p.
            QStringList sets{QStringLiteral("Presente = ?"), QStringLiteral("Nombre = ?"), QStringLiteral("NumAsoc = ?"),
                             QStringLiteral("NombreAlterno = ?"), QStringLiteral("Sexo = ?"), QStringLiteral("EsPajilla = ?"),
                             QStringLiteral("Nacimiento = ?"), QStringLiteral("IngresoSistema = ?")};
            // A name of blanks is replaced by the number, so straw 57 is stored as "57". m_nombre
            // itself keeps the blanks.
            QVariantList p{0, basFunciones::Trim(m_nombre).isEmpty() ? QString::number(id) : m_nombre, m_numeroRegistro, m_nombreAlterno,
                           m_sexo, m_esPajilla, fechaValor(m_fNacimiento), fechaValor(m_fIngresoSistema)};
            // An empty weaning or exit date, a parent of -1 and an exit reason of -1 are left out,
            // so the row keeps what it has.
            if (!m_fDestete.trimmed().isEmpty()) {
                sets << QStringLiteral("FechaDestete = ?");
                p << fechaValor(m_fDestete);
            }
            sets << QStringLiteral("Color = ?");
            p << m_color;
            if (m_idPadre != -1) {
                sets << QStringLiteral("IDPadre = ?");
                p << m_idPadre;
            }
            sets << QStringLiteral("NumAsocPadre = ?");
            p << m_numAsocPadre;
            if (m_idMadre != -1) {
                sets << QStringLiteral("IDMadre = ?");
                p << m_idMadre;
            }
            sets << QStringLiteral("NumAsocMadre = ?") << QStringLiteral("Puntaje = ?") << QStringLiteral("Rep = ?")
                 << QStringLiteral("FechaIngresoGranja = ?") << QStringLiteral("MotivoDeIngreso = ?");
            p << m_numAsocMadre << (m_puntaje.isEmpty() ? QVariant(0) : QVariant(m_puntaje)) << m_esReproductor
              << fechaValor(m_fIngresoGranja) << (m_idMotivoIngreso == -1 ? 0.0 : m_idMotivoIngreso);
            if (!m_fSalidaGranja.trimmed().isEmpty()) {
                sets << QStringLiteral("FechaDeSalida = ?");
                p << fechaValor(m_fSalidaGranja);
            }
            if (m_idMotivoSalida != -1) {
                sets << QStringLiteral("MotivoSalida = ?");
                p << m_idMotivoSalida;
            }
            if (m_esCastrado) {
                sets << QStringLiteral("FechaCastracion = ?");
                p << fechaValor(m_fCastrado);
            }
            sets << QStringLiteral("Comentarios = ?");
            p << m_comentarios;
            actualizarFila(*con(), id, sets, p);
        });
        paso(proc, 14, [&] { grabarRegistroPadrePajilla(m_idPadre, m_numAsocPadre); });
        paso(proc, 15, [&] { grabarRegistroPadrePajilla(m_idMadre, m_numAsocMadre); });
        // The composition left pending runs under 15; one generated from the
        // breed slots runs under 16, the last run.
        std::optional<ComposicionRaza> generada;
        paso(proc, 15, [&] {
            auto& pendiente = basAnimales::SentenciaRazaPendiente;
            // Same match as in grabarRaza except that a composition numbered -1 is accepted by
            // name for a stored straw too.
            if (pendiente && (pendiente->IDAnimal == m_idAnimal || (pendiente->IDAnimal == -1 && pendiente->EsDe(-1, m_nombre)))) {
                basAnimales::EscribirComposicion(*con(), m_idAnimal, *pendiente);
                pendiente.reset();
            } else {
                // Called without the m_razaTocada test that grabarRaza makes. The result is
                // carried out of the lambda so that writing it counts as a step of its own.
                generada = GenerarRaza();
            }
        });
        if (generada)
            paso(proc, 16, [&] {
                basAnimales::EscribirComposicion(*con(), m_idAnimal, *generada);
                basAnimales::SentenciaRazaPendiente.reset();
            });
        // The identification under its own trap at this step: leaving it
        // ends only that write, the straw stays and the save answers False.
        m_paso = 16;
        GrabarIdentificacion();
        // It comes after the identification, so that write belongs to the same transaction
        // although its errors are trapped apart.
        paso(proc, 16, [&] { tx->commit(); });
    } catch (const Salida&) {
        return false;
    }
    return !m_fallo;
}

// ----- deleting and reviving ----------------------------------------------------------------

bool CAnimal::BorraAnimal(long idAnimal, db::Connection& finca)
{
    // Binds the object to this farm, which is what con() then gives. The binding stays after the
    // call.
    setConexion(finca);
    const QString proc = QStringLiteral("BorraAnimal");
    try {
        // True only if the step ran to its end; an error that is passed over gives false just as
        // leaving does. Eliminar opens its own transaction within this one.
        return paso(proc, 1, [&] {
            auto c = con();
            db::Transaction t(c);
            Eliminar(*c, idAnimal);
            t.commit();
        });
    } catch (const Salida&) {
        return false;
    }
}

// Undoes a departure in one transaction: the exit row, the dash on both copies of the name, the
// exit columns, the grazing period and the traceability. As a side effect the object ends up bound
// to the farm and holding the names read from Identificacion.
void CAnimal::RevivirAnimal(long idAnimal, db::Connection& finca)
{
    setConexion(finca);
    try {
        paso(QStringLiteral("RevivirAnimal"), 1, [&] {
            auto c = con();
            db::Transaction t(c);
            const qlonglong n = idAnimal;
            CSalidaAnimal::BorrarDelDia(*c, qint32(n), QVariant());
            // The name loses the dash a departure gave it.
            const QVariant nombreGuardado = c->scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {n});
            // A NULL name is written back as NULL; going through text would turn it into an empty
            // name.
            EscritorTabla::Actualizar(*c, kAnimales,
                                      {{QStringLiteral("Nombre"), nombreGuardado.isNull()
                                                                      ? nombreGuardado
                                                                      : QVariant(quitarGuionFinal(nombreGuardado.toString()))},
                                       {QStringLiteral("FechaDeSalida"), QVariant()},
                                       {QStringLiteral("MotivoSalida"), 0},
                                       {QStringLiteral("Presente"), -1}},
                                      kPorNumero, {n});
            const auto ident = filaEn(*c, QStringLiteral("SELECT Nombre, Orejera FROM Identificacion WHERE IDAnimal = ?"), {n});
            // Cleared before the test, so an animal without an identification row leaves them
            // empty and not with the names of the last animal loaded.
            m_nombreFamiliar.clear();
            m_nombre.clear();
            if (ident) {
                // Only a dash at the end goes: "A-12-" becomes "A-12", and "A-12" stays.
                auto recortar = [](const QString& t) { return !t.isEmpty() && t.contains(u'-') ? quitarGuionFinal(t) : t; };
                const QString orejera = textoDe((*ident)[QStringLiteral("Orejera")]);
                const QString nombre = textoDe((*ident)[QStringLiteral("Nombre")]);
                m_nombreFamiliar = recortar(orejera);
                m_nombre = recortar(nombre);
                // Saved again when either holds a dash, even one inside
                // that stays; without any the row is left as it is.
                if (orejera.contains(u'-') || nombre.contains(u'-'))
                    CIdentificacion::Escribir(*c, qint32(n), {{QStringLiteral("Orejera"), m_nombreFamiliar},
                                                              {QStringLiteral("Nombre"), m_nombre}});
            }
            // The last grazing period and the last farm stay open again.
            CPastoreo::Revivir(*c, qint32(n));
            CTrazabilidad::Deshacer(*c, qint32(n));
            t.commit();
        });
    } catch (const Salida&) {
    }
}

// ----- names -----------------------------------------------------------------------------------

void CAnimal::AsignarGuionNombreAnimal(long idAnimal)
{
    // Puts on the dash that RevivirAnimal later takes off.
    try {
        // The open farm's animal, whatever farm the object is bound to.
        paso(QStringLiteral("AsignarGuionNombreAnimal"), 1, [&] { AsignarGuionNombre(*conFinca(), qint32(idAnimal)); });
    } catch (const Salida&) {
    }
}

// Reads Identificacion alone. No row, a NULL name and an abandoned error all give empty text;
// ObtenerNombre is the one that falls back on Animales.
QString CAnimal::ObtenerNombreAnimal(long idAnimal)
{
    QString r;
    try {
        paso(QStringLiteral("ObtenerNombreAnimal"), 1, [&] {
            r = textoDe(conFinca()->scalar(QStringLiteral("SELECT Nombre FROM Identificacion WHERE IDAnimal = ?"), {qlonglong(idAnimal)}));
        });
    } catch (const Salida&) {
        return {};
    }
    return r;
}

// The ear tag of the open farm's animal, with the same empty answer as ObtenerNombreAnimal when
// there is none.
QString CAnimal::ObtenerNombreFamiliarAnimal(long idAnimal)
{
    QString r;
    try {
        paso(QStringLiteral("ObtenerNombreFamiliarAnimal"), 1, [&] {
            r = textoDe(conFinca()->scalar(QStringLiteral("SELECT Orejera FROM Identificacion WHERE IDAnimal = ?"), {qlonglong(idAnimal)}));
        });
    } catch (const Salida&) {
        return {};
    }
    return r;
}

// Prefers the name in Identificacion and falls back on the one in Animales when that is NULL or
// empty. The left join keeps an animal that has no identification row.
QString CAnimal::ObtenerNombre(long idAnimal)
{
    QString r;
    try {
        paso(QStringLiteral("ObtenerNombre"), 1, [&] {
            const auto f = filaEn(*conFinca(), QStringLiteral("SELECT a.Nombre AS Nombre, i.Nombre AS NombreIdentificacion FROM Animales a "
                                                              "LEFT JOIN Identificacion i ON i.IDAnimal = a.IDAnimal WHERE a.IDAnimal = ?"),
                                  {qlonglong(idAnimal)});
            if (!f)
                return;
            const QString ident = textoDe((*f)[QStringLiteral("NombreIdentificacion")]);
            r = ident.isEmpty() ? textoDe((*f)[QStringLiteral("Nombre")]) : ident;
        });
    } catch (const Salida&) {
        return {};
    }
    return r;
}

// ----- newborn ---------------------------------------------------------------------------------

const QString CAnimal::kPreguntaPadre = QStringLiteral(
    "La fecha del parto se aleja más de 15 días de lo esperado, ¿Acepta el Macho del último servicio como Padre?");
const QString CAnimal::kSinRazaCria = QStringLiteral(
    "No se puede definir la raza de la cría porque no se tiene dato de servicio dentro del rango esperado (Duración de la "
    "Gestación), o  no se encontró la raza de la madre.");

// Finds the sire through the dam's last service before birth minus (gestation - 15) days, and
// flags a service outside gestation plus or minus 15. With 283 days the limit is 268 days before
// birth: a service at 290 days is accepted as it is, one at 310 comes back flagged, and one at 560
// is dropped.
CAnimal::PadreDeServicios CAnimal::BuscarPadreDeServicios(db::Connection& c, long madre, const QDate& nacimiento)
{
    if (madre <= 0)
        return {};
    // A gestation length that is missing or no number is no current record
    // for the handler; going on counts it as 0 days, and the search runs.
    double g = 0;
    AtraparErrores(QStringLiteral("CrearFichaAnimal"), QStringLiteral("frmDatos"), [&] {
        const auto gestacion = CParametrosVarios::DiasGestacion(c);
        if (!gestacion)
            throw db::makeError(db::err::kNoCurrentRecord);
        g = *gestacion;
    }, 6);
    // G - 15 taken to whole days as the runtime rounds: a half to the even one.
    const QDate limite = nacimiento.addDays(-qint64(db::redondeoPar(g - 15)));
    const auto servicio = UltimoEvento::UltimoServicio(c, qint32(madre), UltimoEvento::Periodo::AntesDelDia(limite));
    if (!servicio)
        return {};
    const QDate s = servicio.fecha;
    // The service is read again by rowid, because the search hands back its date and row but the
    // sire is still needed.
    const QVariant toro = c.scalar(QStringLiteral("SELECT IDToro FROM CaloresServicios WHERE rowid = ?"), {servicio.fila});
    // A service 560 days or more before the birth gives no sire at all, not a flagged one, so the
    // caller has nothing to ask about.
    if (!s.isValid() || s <= nacimiento.addDays(-560))
        return {};
    // Against the length as stored: 151.5 days is no whole number of days.
    const double dias = double(s.daysTo(nacimiento));
    // A service without a recorded sire answers -1 but keeps its flag.
    return {toro.isNull() ? -1 : long(toro.toLongLong()), dias > g + 15 || dias < g - 15};
}

namespace {

// Shared by TieneTransferencia and CrearCria, so both judge by the same condition whether a birth
// comes from a transfer.
QString transferenciasDe(bool conMadre)
{
    return conMadre ? QStringLiteral("IDAnimal = ? AND IDMadreGenetica IS NOT NULL") : QStringLiteral("IDAnimal = ?");
}

}  // namespace

// A dam of 0 or less is answered without a query.
bool CAnimal::TieneTransferencia(db::Connection& c, long madre, bool conMadre)
{
    return madre > 0
        && c.scalar(QStringLiteral("SELECT COUNT(*) FROM TransferenciaEmbriones WHERE ") + transferenciasDe(conMadre),
                    {qlonglong(madre)})
                   .toLongLong()
            > 0;
}

namespace {

// The record's breeder, farm and technician (step 1) and its place of birth
// (step 2): the farm's country (its text up to " (code)"), department and
// municipality, each looked up within the one before; an id not found, or
// not looked up, is empty text.
EscritorTabla::Valores datosNacimientoFinca(db::Connection& c, const CAnimal::PasoCria& enPaso)
{
    CDatosFinca finca(c.shared_from_this());
    // Declared outside the steps: if one is passed over after an error, its texts stay empty and
    // the record can still be written.
    QString propietario, nombreFinca, tecnico;
    enPaso(1, [&] {
        propietario = finca.PropietarioNombre();
        tecnico = finca.TecnicoNombre();
        nombreFinca = finca.NombreFinca();
    });
    CDatosFinca::Lugar lugar;
    enPaso(2, [&] { lugar = finca.LugarDeLaFinca(c); });
    const auto texto = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    return {{QStringLiteral("Criador"), propietario},
            {QStringLiteral("FincaNacimiento"), nombreFinca},
            {QStringLiteral("IDPaisNacimiento"), texto(lugar.idPais)},
            {QStringLiteral("IDDepartamentoNacimiento"), texto(lugar.idDepartamento)},
            {QStringLiteral("IDMunicipioNacimiento"), texto(lugar.idMunicipio)},
            {QStringLiteral("TecnicoRegistrador"), tecnico}};
}

}  // namespace

// Creates a newborn and the rows that hang on it: identification, calving 0 for a female, grazing,
// entry, breed. It opens no transaction, so the caller must hold one for the birth to stand or
// fall as a whole. madre and padre are also results: they return as the genetic dam and the sire
// found.
CAnimal::Cria CAnimal::CrearCria(db::Connection& c, const QString& nombre, int sexo, const QDate& nacimiento, long& madre,
                                 long& padre, int motivoIngreso, std::optional<long> padreAceptado, const ReglaCria& regla,
                                 const PasoCria& pasos)
{
    // Without a step runner each step is simply run, and its errors go straight to the caller.
    const PasoCria enPaso = pasos ? pasos : PasoCria([](int, const std::function<void()>& f) { f(); });
    // Everything the record holds is gathered first, so the one insert
    // writes it and the sire question comes before any write of this animal.
    DatosNacido d;
    d.nombre = nombre;
    // -1 is a female and 0 a male. Any other code is a newborn not alive, and InsertarNacido
    // stores that code as its sex.
    d.hembra = sexo == -1;
    if (sexo != -1 && sexo != 0)
        d.sexoNoVivo = sexo;
    d.nacimiento = nacimiento;
    d.motivoIngreso = motivoIngreso;
    // Ends as 3 for a transferred embryo, 2 when the sire is a straw, 1 when he is present or not
    // held by the farm, and otherwise 4, as with no sire.
    int tipoServicio = 4;

    // A dam that carried a transferred embryo gives the genetic parents.
    std::optional<std::array<QVariant, 3>> transferencia;
    enPaso(7, [&] {
        // The step may be run again after an error, so it must not keep the result of an earlier
        // try.
        transferencia.reset();
        if (madre <= 0)
            return;
        // The transfer with the latest date is the one that explains the birth; only the first row
        // is read.
        db::Statement te = c.prepare(QStringLiteral("SELECT IDPadre, IDMadreGenetica, EdadEmbrion FROM TransferenciaEmbriones WHERE ")
                                     + transferenciasDe(regla.transferenciaConMadre) + QStringLiteral(" ORDER BY Fecha DESC"));
        te.bind(1, qlonglong(madre));
        if (te.next())
            transferencia = std::array<QVariant, 3>{te.value(0), te.value(1), te.value(2)};
    });
    if (transferencia) {
        const auto& te = *transferencia;
        padre = te[0].isNull() ? -1 : long(te[0].toLongLong());
        // When the rule does not ask for a genetic dam the column may be NULL, which reads as 0,
        // the value for no dam.
        const long genetica = long(te[1].toLongLong());
        d.transferencia = true;
        // Must be taken before madre is replaced by the genetic dam below.
        d.madreReceptora = qlonglong(madre);
        d.edadEmbrion = te[2];
        d.idMadre = qlonglong(genetica);
        if (padre > 0)
            d.idPadre = qlonglong(padre);
        // From here on madre is the genetic dam, so the breed at the end is worked out from the
        // true parents and not from the recipient.
        madre = genetica;
        tipoServicio = 3;
    } else {
        enPaso(8, [&] {
            if (madre <= 0)
                return;
            db::Statement dam = c.prepare(QStringLiteral("SELECT NumAsoc, Familia FROM Animales WHERE IDAnimal = ?"));
            dam.bind(1, qlonglong(madre));
            if (!dam.next())
                return;
            // Set only after the dam has been found in Animales; a number the farm does not hold
            // leaves the newborn without a dam.
            d.idMadre = qlonglong(madre);
            d.numAsocMadre = regla.ficha ? QVariant(textoDe(dam.value(0))) : dam.value(0);
            const QVariant familia = dam.value(1);
            // The rules differ on a dam with no family: NoVacia leaves the newborn's unset, also
            // for blanks; DeLaMadre copies the value as it is, NULL included; DeLaMadreOVacia
            // turns NULL into empty text.
            switch (regla.familia) {
            case FamiliaCria::NoVacia:
                if (!familia.toString().trimmed().isEmpty())
                    d.familia = familia.toString();
                break;
            case FamiliaCria::DeLaMadre:
                d.familia = familia;
                break;
            case FamiliaCria::DeLaMadreOVacia:
                d.familia = familia.toString();
                break;
            case FamiliaCria::Ninguna:
                break;
            }
        });
        // The step below overwrites padre, so a second try has to start again from the sire the
        // caller gave.
        const long padreDado = padre;
        enPaso(9, [&] {
            padre = padreDado;
            // Only with entry reason 1 is the sire looked for; with any other reason the one given
            // is used as it is.
            if (motivoIngreso == 1) {
                if (regla.ficha) {
                    // The service that explains the conception, asked of nobody.
                    padre = -1;
                    CCalorServicio servicio(c);
                    if (servicio.ObtenerServicioDeConcepcion(qint32(madre), nacimiento.toString(Qt::ISODate))
                        && servicio.IDAnimal >= 1)
                        padre = servicio.IDToro;
                } else if (padreAceptado) {
                    padre = *padreAceptado;
                } else {
                    const PadreDeServicios p = BuscarPadreDeServicios(c, madre, nacimiento);
                    // The question is asked only for a service outside the expected range; any
                    // answer but Yes leaves the newborn without a sire.
                    padre = p.fueraDeFecha && Dialogos::MsgBox(kPreguntaPadre, Dialogos::vbYesNo) != Dialogos::vbYes
                                ? -1
                                : p.padre;
                }
            }
            if (padre >= 1) {
                d.idPadre = qlonglong(padre);
                db::Statement sire = c.prepare(QStringLiteral("SELECT NumAsoc, EsPajilla, Presente FROM Animales WHERE IDAnimal = ?"));
                sire.bind(1, qlonglong(padre));
                if (sire.next()) {
                    d.numAsocPadre = regla.ficha ? QVariant(textoDe(sire.value(0))) : sire.value(0);
                    tipoServicio = sire.value(1).toBool() ? 2 : sire.value(2).toBool() ? 1 : 4;
                } else {
                    tipoServicio = 1;  // a sire the farm does not hold counts as present
                }
            }
        });
    }
    if (regla.ficha) {
        d.otros = datosNacimientoFinca(c, enPaso);
        d.otros.emplace_back(QStringLiteral("IDTipoServicio"), tipoServicio);
        d.otros.emplace_back(QStringLiteral("IDTipoParto"), regla.tipoParto);
    }
    qint64 n = 0;
    // The number is not among the values written; the insert returns it, and the rows below hang
    // on it.
    enPaso(3, [&] { n = InsertarNacido(c, d); });
    // The newborn's identification row (the record's rule: its ear tag is
    // the name too), then the whole farm's pass of the main identification.
    if (regla.identificacion) {
        EscritorTabla::Valores identificacion{{QStringLiteral("Nombre"), nombre}};
        if (regla.ficha)
            identificacion.emplace_back(QStringLiteral("Orejera"), nombre);
        enPaso(5, [&] { CIdentificacion::Escribir(c, qint32(n), identificacion); });
        enPaso(6, [&] { AdministradorIdentificaciones::GrabarTipoIdentificacionDBFinca(c); });
    }
    // A newborn not alive has no female mark here, so it gets no calving row.
    if (d.hembra)
        enPaso(11, [&] { CParto::InsertarSiFalta(c, qint32(n), 0, QVariant()); });  // her calving-0 row
    enPaso(12, [&] { CPastoreo::AbrirEstancia(c, 1, qint32(n), nacimiento); });
    EscritorTabla::Valores entrada{{QStringLiteral("Fecha"), nacimiento}, {QStringLiteral("IDAnimal"), n},
                                   {QStringLiteral("IDMotivoEntrada"), 1}};
    if (regla.origenNacimiento)
        entrada.emplace_back(QStringLiteral("Origen"), QStringLiteral("Nacimiento"));
    enPaso(13, [&] { CAnimalEntrada::Insertar(c, entrada); });
    QString raza;
    // Runs last because it needs the new number and the final parents. Empty text means that no
    // breed could be worked out, which the caller has to tell the user.
    enPaso(14, [&] { raza = basDatos::CalcularRazaCria(long(n), padre, madre); });
    return {long(n), raza};
}

// Records a birth on the open farm in one transaction and returns its number, or 0 when nothing
// was kept. Only on success are the caller's arguments changed: dam and sire become those
// CrearCria settled on, and nombre becomes the number as text, such as "57", though the row was
// written under the name passed in.
long CAnimal::CrearFichaAnimal(QString& nombre, int sexo, const QDate& nacimiento, long& madre, long& padre,
                               int motivoIngreso, int tipoParto)
{
    const QString kProcedimiento = QStringLiteral("CrearFichaAnimal");
    // Each statement reports its own step; retry runs it again. Going on is
    // taken only past the farm's data, the place of birth, the farm-wide
    // identification pass and the breed composition: past any other step
    // the newborn would stand without its dam, sire, a row of its history
    // or its record, so the birth ends there and nothing of it is kept.
    const auto atrapar = [&](int numero, const std::function<void()>& f, bool puedeSeguir) {
        const ResultadoPaso r = AtraparErrores(kProcedimiento, QStringLiteral("CAnimal"), f, Trampa(numero));
        // An error that is passed over where going on is not allowed counts as leaving, and the
        // exception takes the transaction down with it.
        if (r.fin == FinPaso::Salida || (r.fin == FinPaso::Siguiente && !puedeSeguir))
            throw Salida{};
    };
    const PasoCria pasos = [&](int numero, const std::function<void()>& f) {
        // These are the step numbers CrearCria passes. Opening the transaction below also reports
        // as 1, but calls atrapar directly and may not be passed over.
        atrapar(numero, f, numero == 1 || numero == 2 || numero == 6 || numero == 14);
    };
    Cria cria;
    try {
        // Always the open farm, whatever file the object is bound to.
        auto c = conFinca();
        // Optional because it must be built inside a step yet live until the commit; if it is
        // destroyed before that, the birth is undone.
        std::optional<db::Transaction> t;
        atrapar(1, [&] { t.emplace(c); }, false);
        // CrearCria replaces its dam argument with the genetic one, while the transfers to delete
        // at the end are those of the recipient.
        const long receptora = madre;
        // Only a birth from a transferred embryo (one with its genetic
        // dam) takes the recipient's transfers away.
        bool deTransferencia = false;
        atrapar(7, [&] { deTransferencia = TieneTransferencia(*c, receptora, ReglaCria::Ficha(tipoParto).transferenciaConMadre); },
                false);
        // Working copies: a birth that fails leaves the caller's dam and sire as they were.
        long m = madre, p = padre;
        Cria hecha = CrearCria(*c, nombre, sexo, nacimiento, m, p, motivoIngreso, std::nullopt, ReglaCria::Ficha(tipoParto),
                               pasos);
        // The birth is whole: its dam's transfers go, tombstones first.
        if (deTransferencia)
            atrapar(7, [&] { CTransferenciaEmbriones::BorrarDeReceptora(*c, receptora); }, false);
        atrapar(15, [&] { t->commit(); }, false);
        // Assigned only after the commit, so an id of 0 below means failure wherever the birth
        // stopped.
        cria = hecha;
        madre = m;
        padre = p;
    } catch (const Salida&) {
    }
    if (cria.id == 0)
        return 0;
    nombre = QString::number(cria.id);
    basAnimales::TextoRazaActual = cria.raza;
    // The message waits until after the commit: the birth stands without a breed, and no
    // transaction is kept open while the user reads.
    if (cria.raza.isEmpty())
        Dialogos::MsgBox(kSinRazaCria, Dialogos::vbOKOnly | Dialogos::vbInformation);
    return cria.id;
}

// Writes of the entry rules

qint64 CAnimal::InsertarNacido(db::Connection& c, const DatosNacido& d)
{
    // sexoNoVivo doubles as the mark of a newborn not alive: when it is set, Sexo takes that code
    // and Presente and Vivo are false. The farm entry date is the birth date, while IngresoSistema
    // is today, so a birth recorded three days late shows them three days apart.
    EscritorTabla::Valores v{
        {QStringLiteral("Nombre"), d.nombre},
        {QStringLiteral("Sexo"), d.sexoNoVivo ? QVariant(*d.sexoNoVivo) : QVariant(d.hembra)},
        {QStringLiteral("Nacimiento"), d.nacimiento},
        {QStringLiteral("IngresoSistema"), Reloj::Hoy()},
        {QStringLiteral("FechaIngresoGranja"), d.nacimiento},
        {QStringLiteral("MotivoDeIngreso"), d.motivoIngreso},
        {QStringLiteral("Presente"), !d.sexoNoVivo},
        {QStringLiteral("Vivo"), !d.sexoNoVivo},
        // No parent is 0, never Null: a Null parent is no value to load.
        {QStringLiteral("IDMadre"), d.idMadre.isNull() ? QVariant(0) : d.idMadre},
        {QStringLiteral("NumAsocMadre"), d.numAsocMadre},
        {QStringLiteral("Familia"), d.familia},
        {QStringLiteral("IDPadre"), d.idPadre.isNull() ? QVariant(0) : d.idPadre},
        {QStringLiteral("NumAsocPadre"), d.numAsocPadre},
    };
    // Any other birth leaves these three columns out of the insert.
    if (d.transferencia) {
        v.emplace_back(QStringLiteral("TransferenciaEmbrion"), -1);
        v.emplace_back(QStringLiteral("MadreReceptora"), d.madreReceptora);
        v.emplace_back(QStringLiteral("EdadEmbrion"), d.edadEmbrion);
    }
    // For a full record these are the place of birth and the kinds of service and calving;
    // CrearCria leaves the list empty otherwise.
    v.insert(v.end(), d.otros.begin(), d.otros.end());
    return EscritorTabla::Insertar(c, QStringLiteral("Animales"), v);
}

// Writes only the animal's own row. Without tipo the stored kind of weaning stays, while a tipo
// that holds a null value clears it.
void CAnimal::RegistrarDestete(db::Connection& c, qint32 idAnimal, const QDate& fecha, const std::optional<QVariant>& tipo)
{
    EscritorTabla::Valores v{{QStringLiteral("FechaDestete"), fecha}};
    if (tipo)
        v.emplace_back(QStringLiteral("idTipoDestete"), *tipo);
    EscritorTabla::Actualizar(c, QStringLiteral("Animales"), v, QStringLiteral("IDAnimal = ?"), {idAnimal});
}
