// CAnimal: creation, properties, loading, the coded attributes and the breed
// composition.

#include "records/CAnimal.h"

#include "animals/CAnimalPaso.h"
#include "core/AtraparErrores.h"
#include "core/DialogService.h"
#include "core/EscritorTabla.h"
#include "core/FarmHandles.h"
#include "core/basFunciones.h"
#include "core/basFuncionesConsultas.h"
#include "core/basFuncionesDatos.h"
#include "core/db/Connection.h"
#include "core/db/SqlFunctions.h"
#include "core/LectorFecha.h"
#include "core/Reloj.h"
#include "records/CAnimalRaza.h"

#include <cmath>

namespace {

// Raised by leerFecha for text that gives no date.
db::Error errorTipos()
{
    return db::Error(ControlErrores::Err::TiposNoCoinciden, QStringLiteral("No coinciden los tipos de datos"));
}

QString texto(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// Step 1 of a coded attribute's look-up; each failure's number and text stay
// in `mensaje` for MensajeError.
Trampa conTexto(QString& mensaje)
{
    // The trap keeps a reference to `mensaje`, so the string must outlive it; the callers pass the
    // member m_mensajeError. The text is the error number, a dash and the description.
    Trampa t(1);
    t.antes = [&mensaje](const db::Error& e) { mensaje = QStringLiteral("%1-%2").arg(e.number).arg(e.description); };
    return t;
}

}  // namespace

// ----- basAnimales -----------------------------------------------------------

bool ComposicionRaza::EsDe(double idAnimal, const QString& nombreAnimal) const
{
    // A composition that carries a number is matched by that number and its name is ignored. Only
    // one with -1 falls back to the name, and a blank name matches no animal, not even another
    // blank one.
    if (IDAnimal != -1)
        return IDAnimal == idAnimal;
    return !basFunciones::Trim(NombreAnimal).isEmpty() && db::compareTextNoCase(NombreAnimal, nombreAnimal) == 0;
}

namespace basAnimales {

void EscribirComposicion(db::Connection& conexion, double idAnimal, const ComposicionRaza& c)
{
    // Opens no transaction of its own. AnimalReferencia::Grabar runs it inside the one that
    // inserted the animal, so both rows are committed together. The number arrives as a double and
    // is cut to 32 bits here.
    CAnimalRaza::Escribir(conexion, qint32(idAnimal), c.IDRaza, c.Num, c.Den);
}

// Halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives 38.
int PorcentajeEntero(double num, double den)
{
    if (den == 0)
        throw db::Error(ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"));
    const double p = std::nearbyint(num / den * 100.0);  // default rounding: halves to even
    // The limits are those of a signed 16-bit integer, tested after rounding and before the
    // conversion to int.
    if (p < -32768 || p > 32767)
        throw db::Error(ControlErrores::Err::Desbordamiento, QStringLiteral("Desbordamiento"));
    return int(p);
}

}  // namespace basAnimales

// ----- creation --------------------------------------------------------------

CAnimal::CAnimal()
{
    // The open farm may be missing or closed at this point. The object is still built, with an
    // empty path, and the failure appears when a statement is first needed, through con().
    m_c = FarmHandles::farmConnection();
    m_ruta = m_c && m_c->isOpen() ? m_c->path() : QString();
    m_deFinca = true;
    crear();
}

CAnimal::CAnimal(db::Connection& c)
{
    setConexion(c);
    crear();
}

void CAnimal::crear()
{
    // Both constructors end here, so creating any object this way raises the shared flag
    // AnimalNuevo, even when the object is about to be filled from an existing row. The dates are
    // held as day-first text, the form fechaDeTexto tries first.
    const QString hoy = textoFecha(Reloj::Hoy());
    m_fIngresoGranja = hoy;
    m_fEntrada = hoy;
    basAnimales::AnimalNuevo = true;
}

void CAnimal::setConexion(db::Connection& c)
{
    // The connection must already be owned by a shared_ptr, or shared_from_this throws. The object
    // then shares ownership, so the handle lives at least as long as the object keeps it.
    m_c = c.shared_from_this();
    m_ruta = c.path();
    const auto finca = FarmHandles::farmConnection();
    // A different handle on the same path also counts as the farm's. This flag is what later lets
    // recuperarManejador swap the handle.
    m_deFinca = m_c == finca || (finca && finca->isOpen() && finca->path() == m_ruta);
}

QString CAnimal::SexoNombre() const
{
    return m_sexo ? QStringLiteral("Hembra") : QStringLiteral("Macho");
}

void CAnimal::setPresenteTexto(const QString& t)
{
    // Compared in capitals, so "p" and "Presente" both mean present. Other text, the empty one
    // included, sets the animal as not present.
    const QString u = t.toUpper();
    m_presente = u == QLatin1String("P") || u == QLatin1String("PRESENTE") || u == QLatin1String("PRESENT");
}

QDate CAnimal::FechaDestete() const
{
    // No weaning date reads as the zero date, not as an error. The test must come first, because
    // leerFecha throws on blank text.
    if (m_fDestete.isEmpty())
        return FechaCero();
    return leerFecha(m_fDestete);
}

void CAnimal::setPorcentajeRaza(int k, double p)
{
    // The slot number is checked before anything is stored, so a bad one changes nothing. A
    // percentage is kept as a fraction over 100: 62.5 becomes 62.5/100. Slots filled this way
    // share the denominator, as GenerarRaza demands; mixing them with slots in eighths, say, would
    // be refused there.
    const int i = idx(k);
    m_porcentaje[i] = p;
    m_num[i] = p;
    m_den[i] = 100;
    m_razaTocada = true;
}

int CAnimal::idx(int k)
{
    // Callers count the breed slots from 1 to 4, the arrays from 0 to 3.
    if (k < 1 || k > 4)
        throw db::Error(ControlErrores::Err::SubindiceFueraDeRango, QStringLiteral("El subíndice está fuera del intervalo"));
    return k - 1;
}

// ----- dates -----------------------------------------------------------------

QString CAnimal::textoFecha(const QDate& d)
{
    // An invalid date becomes the empty text, which fechaDeTexto turns back into an invalid date,
    // so "no date" survives the round trip.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate CAnimal::fechaDeTexto(const QString& t)
{
    if (t.trimmed().isEmpty())
        return {};
    // The stored form is tried first, and the tolerant reader gets only what does not fit it.
    // Blank or unreadable text gives an invalid date rather than an error; leerFecha is the
    // variant that throws.
    const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (d.isValid())
        return d;
    const auto leida = LectorFecha::Momento(t);  // day first, whatever the locale
    return leida ? leida->date() : QDate();
}

QDate CAnimal::leerFecha(const QString& t)
{
    const QDate d = fechaDeTexto(t);
    if (!d.isValid())
        throw errorTipos();
    return d;
}

// ----- database access ---------------------------------------------------------

std::shared_ptr<db::Connection> CAnimal::con() const
{
    // Look-ups through here read the file the object is bound to, which need not be the open farm.
    // The shared pointer returned keeps the connection alive for the whole expression that uses
    // it.
    if (!m_c)
        throw db::Error(ControlErrores::Err::ObjetoNoEstablecido, QStringLiteral("No hay una finca abierta."));
    return m_c;  // closed, its statements fail with 3420, which paso answers
}

std::shared_ptr<db::Connection> CAnimal::conFinca()
{
    // Asks for the current handle at each call and ignores m_c. The conception, service, birth,
    // calving and tattoo position look-ups use it, so they read the open farm even when the object
    // is bound to another file.
    auto c = FarmHandles::farmConnection();
    if (!c)
        throw db::Error(ControlErrores::Err::ObjetoNoEstablecido, QStringLiteral("No hay una finca abierta."));
    return c;
}

std::optional<CAnimal::Fila> CAnimal::filaEn(db::Connection& c, const QString& sql, const QVariantList& p)
{
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    // Only the first row is read; no row gives nullopt, which callers tell apart from a row full
    // of Nulls.
    if (!st.next())
        return std::nullopt;
    Fila f;
    QStringList orden;
    for (int i = 0; i < st.columnCount(); ++i) {
        const QString nombre = st.columnName(i).toLower();
        orden << nombre;
        // Names are lowered before they are stored, and of two columns with the same name the
        // first one keeps its value. `orden` still lists the repeated name, so it follows the
        // statement's columns one by one.
        if (!f.tiene(nombre))
            f.poner(nombre, st.value(i));
    }
    f.ordenar(orden);
    return f;
}

std::optional<CAnimal::Fila> CAnimal::fila(const QString& sql, const QVariantList& p) const
{
    return filaEn(*con(), sql, p);
}

std::vector<CAnimal::Fila> CAnimal::filas(const QString& sql, const QVariantList& p) const
{
    std::vector<Fila> r;
    db::Statement st = con()->prepare(sql);
    st.bindAll(p);
    // Unlike filaEn, names are stored as the statement spells them and no column order is
    // recorded. No rows give an empty vector.
    while (st.next()) {
        Fila f;
        for (int i = 0; i < st.columnCount(); ++i) {
            if (!f.tiene(st.columnName(i)))
                f.poner(st.columnName(i), st.value(i));
        }
        r.push_back(std::move(f));
    }
    return r;
}

QVariant CAnimal::escalar(const QString& sql, const QVariantList& p) const
{
    return con()->scalar(sql, p);
}

qint64 CAnimal::ejecutar(const QString& sql, const QVariantList& p) const
{
    return con()->execute(sql, p);
}

// The open farm was closed and opened again: an object bound to it takes the
// new handle. One bound to another file stays as it is (its step fails).
bool CAnimal::recuperarManejador()
{
    if (!m_deFinca)
        return false;
    const auto finca = FarmHandles::farmConnection();
    // The same handle counts as no recovery, so true means that m_c has really changed. The path
    // is compared because another farm may have been opened in the meantime, and its rows must not
    // be taken for this animal's.
    if (!finca || !finca->isOpen() || finca == m_c || finca->path() != m_ruta)
        return false;
    m_c = finca;
    return true;
}

std::shared_ptr<CAnimal> CAnimal::enLaMismaConexion() const
{
    // The default constructor binds the new object to the open farm, so the three binding fields
    // are overwritten together afterwards. Copying only the handle would leave a path and a farm
    // flag that belong to another file.
    auto a = std::make_shared<CAnimal>();
    a->m_c = m_c;
    a->m_ruta = m_ruta;
    a->m_deFinca = m_deFinca;
    return a;
}

void CAnimal::eliminarConRegistro(db::Connection& c, int tabla, const QString& condicion, const QVariantList& p)
{
    basFunciones::EliminarConRegistro(c.shared_from_this(), tabla, condicion, p);
}

QString CAnimal::escaparLike(const QString& t)
{
    QString r;
    for (const QChar ch : t) {
        // The backslash is escaped along with the two wildcards, or one in the text would swallow
        // the character after it. "50%_a" becomes "50\%\_a"; the LIKE that receives it must use
        // the backslash as its escape character.
        if (ch == u'\\' || ch == u'%' || ch == u'_')
            r += u'\\';
        r += ch;
    }
    return r;
}

// ----- loading -------------------------------------------------------------------

// Fills `d` from one Animales row. A Null where the animal needs a value
// (name, sex, straw, parents, breeding, present, entry reason) is a
// conversion error for the central handler; going on, the property keeps
// its value. Other Nulls keep the property's value of creation. Only
// non-null columns count as loaded, so a later save leaves the Nulls as
// they are.
void CAnimal::CargarPropiedades(const Fila& f, CAnimal& d, bool buscarPadres, bool cargaCompleta)
{
    const QString proc = QStringLiteral("CargarPropiedades");
    auto col = [&](const char* c) { return f[QString::fromLatin1(c)]; };
    // The time of day is dropped, since properties hold dates as text.
    auto fechaCol = [&](const char* c) { return textoFecha(db::toDateTime(col(c)).date()); };
    // The column's value, or the conversion error of a Null.
    auto requerida = [&](const char* c) {
        const QVariant v = col(c);
        if (v.isNull())
            throw db::Error(ControlErrores::Err::UsoNoValidoDeNull,
                            QStringLiteral("Uso no válido de Null (%1)").arg(QLatin1String(c)));
        return v;
    };
    // Each property has its own numbered step, so a bad column costs just that property when the
    // handler goes on. When it gives up, Salida leaves all the remaining steps at once.
    try {
        paso(proc, 1, [&] { d.m_idAnimal = requerida("IDAnimal").toDouble(); });
        // The column is marked after the assignment and inside the same step, so a value that
        // fails to convert does not count as loaded.
        paso(proc, 2, [&] { d.m_nombre = texto(requerida("Nombre")); d.marcar(cNombre); });
        paso(proc, 3, [&] { if (!col("NombreAlterno").isNull()) { d.m_nombreAlterno = texto(col("NombreAlterno")); d.marcar(cNombreAlterno); } });
        paso(proc, 4, [&] { d.m_sexo = requerida("Sexo").toBool(); d.marcar(cSexo); });
        paso(proc, 5, [&] { d.m_esPajilla = requerida("EsPajilla").toBool(); d.marcar(cEsPajilla); });
        // The animal window saves an animal without a birth date: a Null
        // birth is a stored value, not a failure, and keeps the empty text.
        paso(proc, 6, [&] { if (!col("Nacimiento").isNull()) { d.m_fNacimiento = fechaCol("Nacimiento"); d.marcar(cNacimiento); } });
        paso(proc, 7, [&] { d.m_fIngresoSistema = col("IngresoSistema").isNull() ? QString() : fechaCol("IngresoSistema");
                            if (!col("IngresoSistema").isNull()) d.marcar(cIngresoSistema); });
        paso(proc, 8, [&] { d.m_fDestete = col("FechaDestete").isNull() ? QString() : fechaCol("FechaDestete");
                            if (!col("FechaDestete").isNull()) d.marcar(cFechaDestete); });
        paso(proc, 9, [&] { if (!col("Color").isNull()) { d.m_color = texto(col("Color")); d.marcar(cColor); } });
        paso(proc, 10, [&] { d.m_idPadre = requerida("IDPadre").toDouble(); d.marcar(cIDPadre); });
        paso(proc, 11, [&] {
            // -1 and 0 both mean that there is no parent to look for. With a real number and
            // buscarPadres set, name and registration come from the parent's own row, and both
            // become empty if it is not found. NumAsocPadre is not marked in that case, because
            // its text was not taken from this row.
            if (buscarPadres && d.m_idPadre != -1 && d.m_idPadre != 0) {
                auto p = BuscarAnimalCorto(long(d.m_idPadre), false);
                d.m_padre = p ? p->NombreAnimal() : QString();
                d.m_numAsocPadre = p ? p->NumeroRegistro() : QString();
            } else if (!col("NumAsocPadre").isNull()) {
                d.m_numAsocPadre = texto(col("NumAsocPadre"));
                d.marcar(cNumAsocPadre);
            }
        });
        paso(proc, 12, [&] { if (!col("NumAsoc").isNull()) { d.m_numeroRegistro = texto(col("NumAsoc")); d.marcar(cNumAsoc); } });
        paso(proc, 13, [&] { d.m_idMadre = requerida("IDMadre").toDouble(); d.marcar(cIDMadre); });
        paso(proc, 14, [&] {
            // The dam follows the same rule as the sire: her own row when a look-up is asked for,
            // otherwise the registration text stored in this one.
            if (buscarPadres && d.m_idMadre != -1 && d.m_idMadre != 0) {
                auto m = BuscarAnimalCorto(long(d.m_idMadre), false);
                d.m_madre = m ? m->NombreAnimal() : QString();
                d.m_numAsocMadre = m ? m->NumeroRegistro() : QString();
            } else if (!col("NumAsocMadre").isNull()) {
                d.m_numAsocMadre = texto(col("NumAsocMadre"));
                d.marcar(cNumAsocMadre);
            }
        });
        paso(proc, 15, [&] { if (!col("Puntaje").isNull()) { d.m_puntaje = texto(col("Puntaje")); d.marcar(cPuntaje); } });
        paso(proc, 16, [&] { d.m_esReproductor = requerida("Rep").toBool(); d.marcar(cRep); });
        paso(proc, 17, [&] { d.m_presente = requerida("Presente").toBool(); });
        paso(proc, 18, [&] { if (!col("FechaIngresoGranja").isNull()) { d.m_fIngresoGranja = fechaCol("FechaIngresoGranja"); d.marcar(cFechaIngresoGranja); } });
        paso(proc, 19, [&] { d.m_idMotivoIngreso = requerida("MotivoDeIngreso").toDouble(); d.marcar(cMotivoDeIngreso); });
        paso(proc, 20, [&] { d.m_fSalidaGranja = col("FechaDeSalida").isNull() ? QString() : fechaCol("FechaDeSalida");
                             if (!col("FechaDeSalida").isNull()) d.marcar(cFechaDeSalida); });
        paso(proc, 21, [&] {
            // A Null conception type overwrites the property with 0, while a Null colour or score
            // leaves the property untouched.
            if (col("idTipoConcepcion").isNull()) {
                d.m_idTipoConcepcion = 0;
            } else {
                d.m_idTipoConcepcion = col("idTipoConcepcion").toDouble();
                d.marcar(cidTipoConcepcion);
            }
        });
        // A Null castration date is held as the text of the zero date, not as empty text, unlike
        // the weaning and exit dates. Code that tests for castration must compare with that date.
        paso(proc, 22, [&] { d.m_fCastrado = col("FechaCastracion").isNull() ? textoFecha(FechaCero()) : fechaCol("FechaCastracion"); });
        paso(proc, 23, [&] { if (!col("Comentarios").isNull()) { d.m_comentarios = texto(col("Comentarios")); d.marcar(cComentarios); } });
        paso(proc, 24, [&] {
            if (!col("NumeroMicrochip").isNull()) { d.m_microchip = texto(col("NumeroMicrochip")); d.marcar(cNumeroMicrochip); }
            // The object stops being new only when this step is reached and its microchip reading
            // succeeds.
            d.m_esNuevo = false;
        });
        // -1 stands for "no value" in the three amounts, so a stored 0 remains a real zero.
        paso(proc, 25, [&] { d.m_valorActual = col("ValorActual").isNull() ? -1 : col("ValorActual").toDouble(); });
        paso(proc, 26, [&] { d.m_valorIngreso = col("ValorIngreso").isNull() ? -1 : col("ValorIngreso").toDouble(); });
        paso(proc, 27, [&] { d.m_valorSalida = col("ValorSalida").isNull() ? -1 : col("ValorSalida").toDouble(); });
        paso(proc, 28, [&] { if (!col("Familia").isNull()) { d.m_familia = texto(col("Familia")); d.marcar(cFamilia); } });
        if (cargaCompleta) {
            // Runs on the connection of `d` with the number read in step 1, so that step has to
            // come first.
            paso(proc, 29, [&] {
                const auto ident = d.fila(QStringLiteral("SELECT Orejera, CertificadoADN, IdentificacionNacional "
                                                         "FROM Identificacion WHERE IDAnimal = ?"),
                                          {qlonglong(d.m_idAnimal)});
                // Both are set once the query has worked, even if it found no row: having no
                // identification is then a known fact. If the query fails they keep their former
                // state.
                d.m_orejeraConocida = true;
                d.m_siniigaConocido = true;
                if (ident) {
                    d.m_nombreFamiliar = texto((*ident)[QStringLiteral("Orejera")]);
                    d.m_certificadoADN = texto((*ident)[QStringLiteral("CertificadoADN")]);
                    d.m_numeroSiniiga = texto((*ident)[QStringLiteral("IdentificacionNacional")]);
                }
            });
            // Reads the four breed slots through the object's own method, which handles its
            // failures itself.
            paso(proc, 30, [&] { d.BuscarRaza(); });
        }
    } catch (const Salida&) {
        // the handler ended the load; what was set stays set
    }
    d.m_razaTocada = false;  // slots loaded from the file are no change of the caller's
}

// ----- coded attributes --------------------------------------------------------------

QString CAnimal::MotivoIngreso() const
{
    return texto(basFunciones::NombreDeCodigo(*con(), QStringLiteral("ListaMotivosEntrada"), QStringLiteral("IDMotivoEntrada"), QStringLiteral("NombreMotivo"), m_idMotivoIngreso));
}

void CAnimal::setMotivoIngreso(const QString& nombre)
{
    // The same table is read in both directions, with the key and result columns swapped. A name
    // without a row gives -1, which MotivoIngreso later shows as empty text unless the table has a
    // row for it.
    const QVariant id = basFunciones::NombreDeCodigo(*con(), QStringLiteral("ListaMotivosEntrada"), QStringLiteral("NombreMotivo"), QStringLiteral("IDMotivoEntrada"), nombre);
    setidMotivoIngreso(id.isNull() ? -1 : id.toDouble());
}

void CAnimal::setTipoConcepcion(const QString& t)
{
    // Accented and plain spellings are listed separately because toUpper keeps the accent.
    // "Inseminación artificial" becomes IA, and the id is then looked up by that code.
    static const QHash<QString, QString> codigos = {
        {QStringLiteral("MONTA NATURAL"), QStringLiteral("MN")},
        {QStringLiteral("INSEMINACIÓN ARTIFICIAL"), QStringLiteral("IA")},
        {QStringLiteral("INSEMINACION ARTIFICIAL"), QStringLiteral("IA")},
        {QStringLiteral("TRANSPLANTE DE EMBRIONES"), QStringLiteral("TE")},
        {QStringLiteral("TRANSFERENCIA DE EMBRIONES"), QStringLiteral("TE")},
        {QStringLiteral("TRANSPLANTE EMBRIONES"), QStringLiteral("TE")},
        {QStringLiteral("TRANSFERENCIA EMBRIONES"), QStringLiteral("TE")},
        {QStringLiteral("FERTILIZACION IN VITRO"), QStringLiteral("FIV")},
        {QStringLiteral("FERTILIZACIÓN IN VITRO"), QStringLiteral("FIV")},
        {QStringLiteral("NO ESPECIFICADO"), QStringLiteral("ND")},
        {QStringLiteral("NO DETERMINADO"), QStringLiteral("ND")},
    };
    const QString codigo = codigos.value(t.toUpper());
    AtraparErrores(QStringLiteral("TipoConcepcion"), QStringLiteral("CAnimal"), [&] {
        const QVariant id = basFunciones::NombreDeCodigo(*conFinca(), QStringLiteral("TipoConcepcion"), QStringLiteral("TipoConcepcion"), QStringLiteral("idTipoConcepcion"), codigo);
        // An unlisted phrase leaves the code empty and gives -1, whatever the look-up returned for
        // the empty code. When the look-up fails this line is not reached: the previous id stays
        // and m_mensajeError receives the error.
        setidTipoConcepcion(codigo.isEmpty() || id.isNull() ? -1 : id.toDouble());
    }, conTexto(m_mensajeError));
}

QString CAnimal::TipoConcepcion() const
{
    // Returns the short code and not the phrase given to the setter: "Monta natural" is read back
    // as "MN".
    return texto(basFunciones::NombreDeCodigo(*conFinca(), QStringLiteral("TipoConcepcion"), QStringLiteral("IDTipoConcepcion"), QStringLiteral("TipoConcepcion"), m_idTipoConcepcion));
}

void CAnimal::setTipoServicio(const QString& t)
{
    // Here the translation runs towards the full description, because TipoServicio is searched by
    // Descripcion: "te" becomes TRANSPLANTE DE EMBRIONES. For conception it runs from the phrase
    // to the code.
    static const QHash<QString, QString> nombres = {
        {QStringLiteral("TRANSFERENCIA DE EMBRIONES"), QStringLiteral("TRANSPLANTE DE EMBRIONES")},
        {QStringLiteral("TRANSPLANTE EMBRIONES"), QStringLiteral("TRANSPLANTE DE EMBRIONES")},
        {QStringLiteral("TRANSFERENCIA EMBRIONES"), QStringLiteral("TRANSPLANTE DE EMBRIONES")},
        {QStringLiteral("TE"), QStringLiteral("TRANSPLANTE DE EMBRIONES")},
        {QStringLiteral("MN"), QStringLiteral("MONTA NATURAL")},
        {QStringLiteral("IA"), QStringLiteral("INSEMINACIÓN ARTIFICIAL")},
        {QStringLiteral("EM"), QStringLiteral("EMPADRE MÚLTIPLE")},
        {QStringLiteral("NE"), QStringLiteral("NO ESPECIFICADO")},
    };
    const QString nombre = nombres.value(t.toUpper());
    AtraparErrores(QStringLiteral("TipoServicio"), QStringLiteral("CAnimal"), [&] {
        const QVariant id = basFunciones::NombreDeCodigo(*conFinca(), QStringLiteral("TipoServicio"), QStringLiteral("Descripcion"), QStringLiteral("IDTipoServicio"), nombre);
        // As for conception, text missing from the table gives -1 and a trapped failure keeps the
        // previous id.
        setIDTipoServicio(nombre.isEmpty() || id.isNull() ? -1 : id.toDouble());
    }, conTexto(m_mensajeError));
}

QString CAnimal::TipoServicio() const
{
    return texto(basFunciones::NombreDeCodigo(*conFinca(), QStringLiteral("TipoServicio"), QStringLiteral("IDTipoServicio"), QStringLiteral("Descripcion"), m_idTipoServicio));
}

void CAnimal::setTipoDestete(const QString& t)
{
    const QVariant id = basFunciones::NombreDeCodigo(*con(), QStringLiteral("TipoDestete"), QStringLiteral("TipoDestete"), QStringLiteral("idTipoDestete"), t);
    setidTipoDestete(id.isNull() ? -1 : id.toDouble());
}

QString CAnimal::TipoDestete() const
{
    const QVariant v = basFunciones::NombreDeCodigo(*con(), QStringLiteral("TipoDestete"), QStringLiteral("idTipoDestete"), QStringLiteral("TipoDestete"), m_idTipoDestete);
    // A missing weaning type reads as the text "-1", where the other look-ups of this class give
    // empty text. A caller testing for empty would miss it.
    return v.isNull() ? QStringLiteral("-1") : v.toString();
}

void CAnimal::setTipoNacimiento(const QString& codigo)
{
    const QString u = codigo.toUpper();
    // Starts from the fallback, so any code not listed below, the empty one too, ends as 6. The
    // ids are fixed in code and the TipoNacimiento table is not consulted, so its rows have to
    // keep these numbers.
    double id = 6;
    if (u == QLatin1String("ND") || u == QLatin1String("S"))
        id = 1;
    else if (u == QLatin1String("GH"))
        id = 2;
    else if (u == QLatin1String("GM"))
        id = 3;
    else if (u == QLatin1String("GDS"))
        id = 4;
    else if (u == QLatin1String("MU") || u == QLatin1String("M"))
        id = 5;
    setidTipoNacimiento(id);
}

QString CAnimal::TipoNacimiento() const
{
    // Gives the description held in the table, not the code that setTipoNacimiento accepts, so the
    // result cannot simply be passed back to the setter.
    return texto(basFunciones::NombreDeCodigo(*conFinca(), QStringLiteral("TipoNacimiento"), QStringLiteral("IDTipoNacimiento"), QStringLiteral("Descripcion"), m_idTipoNacimiento));
}

void CAnimal::setPosicionPrefijo(const QString& posicion)
{
    const QVariant id = basFunciones::NombreDeCodigo(*conFinca(), QStringLiteral("PosicionTatuaje"), QStringLiteral("Posicion"), QStringLiteral("idPosicion"), posicion);
    // An unknown position becomes 0 here, not the -1 used by most setters of this group.
    setidPosicionPrefijo(id.isNull() ? 0 : id.toDouble());
}

QString CAnimal::PosicionPrefijo() const
{
    // The id is held as a double and is cut to a whole number for the search, so 2.0 is looked up
    // as the integer 2.
    return texto(basFunciones::NombreDeCodigo(*conFinca(), QStringLiteral("PosicionTatuaje"), QStringLiteral("idPosicion"), QStringLiteral("Posicion"), qlonglong(std::trunc(m_idPosicionPrefijo))));
}

void CAnimal::setTipoParto(const QString& descripcion)
{
    // The shared look-up traps its own failure: -1 when no row names it, 0 when left.
    setIdTipoParto(double(basFunciones::HallarIdTipoDao(QStringLiteral("IDTipoParto"), QStringLiteral("TipoParto"),
                                                        QStringLiteral("Descripcion"), descripcion)));
}

QString CAnimal::TipoParto() const
{
    return texto(basFunciones::NombreDeCodigo(*conFinca(), QStringLiteral("TipoParto"), QStringLiteral("IDTipoParto"), QStringLiteral("Descripcion"), m_idTipoParto));
}

QString CAnimal::Raza(int k) const
{
    // An id without a row, such as the -1 of an empty slot, gives empty text; a slot outside 1 to
    // 4 throws.
    return texto(basFunciones::NombreDeCodigo(*con(), QStringLiteral("Razas"), QStringLiteral("IDRaza"), QStringLiteral("Nombre"), m_idRaza[idx(k)]));
}

void CAnimal::setRaza(int k, const QString& nombre)
{
    // The full name and the short one are both accepted. An unknown name stores -1, which
    // GenerarRaza treats as an empty slot and not as an error.
    const QVariant id = escalar(QStringLiteral("SELECT IDRaza FROM Razas WHERE Nombre = ? OR NombreCorto = ?"),
                                {nombre, nombre});
    setIDRaza(k, id.isNull() ? -1 : id.toDouble());
}

QString CAnimal::RazaPrefijo(int k) const
{
    // Prefijo is searched by the breed id, so this follows whatever setRaza or setRazaPrefijo last
    // put in the slot.
    return texto(basFunciones::NombreDeCodigo(*con(), QStringLiteral("Prefijo"), QStringLiteral("IDRaza"), QStringLiteral("Prefijo"), m_idRaza[idx(k)]));
}

void CAnimal::setRazaPrefijo(int k, const QString& prefijo)
{
    auto buscar = [&] {
        // NOCASE_ES folds accented capitals too, as upper() would not.
        const QVariant id = basFunciones::NombreDeCodigo(*con(), QStringLiteral("Prefijo"), QStringLiteral("Prefijo"), QStringLiteral("IDRaza"), prefijo);
        setIDRaza(k, id.isNull() ? -1 : id.toDouble());
    };
    // Only the first slot traps its failure and keeps the text in m_mensajeError. In slots 2 to 4
    // the error goes up to the caller, who must be ready for it.
    if (k != 1) {
        buscar();
        return;
    }
    AtraparErrores(QStringLiteral("RazaPrefijo1"), QStringLiteral("CAnimal"), [&] {
        buscar();
    }, conTexto(m_mensajeError));
}

// ----- writes of one fact of the row ------------------------------------------------------

void CAnimal::PonerValores(db::Connection& c, qint64 idAnimal, const std::vector<std::pair<QString, QVariant>>& valores)
{
    static const QStringList kPermitidas{QStringLiteral("ValorIngreso"), QStringLiteral("ValorActual"),
                                         QStringLiteral("ValorSalida")};
    // The whole list is checked before anything is written, so one column outside the three
    // permitted rejects the call without a partial update. Case does not matter in the names.
    for (const auto& par : valores)
        if (!kPermitidas.contains(par.first, Qt::CaseInsensitive))
            throw db::makeError(db::err::kItemNotFound, QStringLiteral("Animales.") + par.first);
    // An empty list is accepted and touches nothing.
    if (!valores.empty())
        EscritorTabla::Actualizar(c, QStringLiteral("Animales"), valores, QStringLiteral("IDAnimal = ?"), {idAnimal});
}

void CAnimal::InsertarReferencia(db::Connection& c, const DatosReferencia& d)
{
    // Read once, so that system entry and exit carry the same day even if midnight passes during
    // the call.
    const QDate hoy = Reloj::Hoy();
    // Yes/no columns are written as -1 and 0. A dam gets Sexo -1 and EsPajilla 0, a sire Sexo 0
    // and EsPajilla -1. No transaction is opened here; the caller owns it, and columns not named
    // are left to the table.
    EscritorTabla::Insertar(c, QStringLiteral("Animales"),
                            {{QStringLiteral("IDAnimal"), d.numero},
                             {QStringLiteral("Nombre"), d.nombre},
                             {QStringLiteral("NumAsoc"), d.numeroAsociacion},
                             {QStringLiteral("Sexo"), d.esHembra ? -1 : 0},
                             {QStringLiteral("EsPajilla"), d.esHembra ? 0 : -1},
                             {QStringLiteral("Nacimiento"), d.nacimiento},
                             {QStringLiteral("IngresoSistema"), hoy},
                             {QStringLiteral("MotivoDeIngreso"), 4},
                             {QStringLiteral("Presente"), 0},
                             {QStringLiteral("Vivo"), 0},
                             {QStringLiteral("FechaIngresoGranja"), d.ingresoGranja},
                             {QStringLiteral("FechaDeSalida"), hoy},
                             {QStringLiteral("MotivoSalida"), 6},
                             {QStringLiteral("Comentarios"), QStringLiteral("Ingreso por referencia")}});
}

// ----- breed composition (checks, the pending composition, loading and texts) -----

namespace {

void informar(const QString& texto)
{
    Dialogos::MsgBox(texto, Dialogos::vbOKOnly | Dialogos::vbInformation);
}

// Shared by two checks of GenerarRaza: a share above the whole, and a zero denominator when the
// handler chooses to go on.
const QString kRelacion = QStringLiteral("La relación entre el numerador y el denominador no puede ser mayor a 1.");

}  // namespace

std::optional<ComposicionRaza> CAnimal::GenerarRaza()
{
    // Blank is blanks only, as the runtime's Trim.
    if (basFunciones::Trim(m_nombre).isEmpty() || m_idAnimal == 0) {
        informar(QStringLiteral("Debe capturar el nombre y número de animal para continuar"));
        return std::nullopt;
    }
    bool hayRaza = false;
    double sumaNum = 0;
    for (int k = 0; k < 4; ++k) {
        // An id of 0 is turned into the empty mark -1 in the object itself, and this change
        // remains even if a later slot is refused.
        if (m_idRaza[k] == 0) {
            m_num[k] = 0;
            m_den[k] = 0;
            m_idRaza[k] = -1;
        }
        if (m_idRaza[k] == -1)
            continue;
        // Each slot up to this one is compared with the first, empty ones included, so breeds are
        // expected from slot 1 onwards without gaps. Denominators 4, 0 and 4 are refused at the
        // third slot because of the second.
        for (int j = 1; j <= k; ++j) {
            if (m_den[j] != m_den[0]) {
                informar(QStringLiteral("Todos los denominadores deben ser iguales."));
                return std::nullopt;
            }
        }
        if (k > 0 && m_idRaza[k] > 0) {
            for (int j = 0; j < k; ++j) {
                if (m_idRaza[j] == m_idRaza[k]) {
                    informar(QStringLiteral("Debe seleccionar una raza diferente a las ya seleccionadas"));
                    // The repeated breed is also removed from its slot, so a second call finds it
                    // empty and passes over it.
                    m_idRaza[k] = -1;
                    return std::nullopt;
                }
            }
        }
        // Has to precede the ratio test below, which divides by this value. Being a floating
        // division it would not fail by itself, so the error is handed to the handler explicitly.
        if (m_den[k] == 0) {
            // The division fails again at each retry: only go on or leave end it.
            ControlErrores::Accion accion;
            do {
                accion = ControlErrores::Interpretar(ControlErrores::ManejoErrores(
                    ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"), QStringLiteral("GenerarRaza"),
                    QStringLiteral("CAnimal"), 0, 0));
            } while (accion == ControlErrores::Accion::Reintentar);
            if (accion == ControlErrores::Accion::Continuar)
                informar(kRelacion);
            return std::nullopt;
        }
        // 5 over 4 is refused and 4 over 4 is accepted: one breed may be the whole animal.
        if (m_num[k] / m_den[k] > 1) {
            informar(kRelacion);
            return std::nullopt;
        }
        hayRaza = true;
        sumaNum += m_num[k];
    }
    // The shares add up to 1 exactly when the numerators add up to the
    // common denominator; no floating sum of fractions (1/6 + 2/6 + 3/6).
    if (hayRaza && std::fabs(sumaNum - m_den[0]) > 1e-9 * std::max(1.0, std::fabs(m_den[0]))) {
        // Three shares of 33.3 over 100 add up to 99.9 and end here. With 33.3, 33.3 and 33.4 the
        // rounding noise is far below the tolerance, which for a denominator of 100 is 0.0000001.
        informar(QStringLiteral("La suma de los porcentajes debe ser igual a 1"));
        return std::nullopt;
    }
    // With no breed in any slot the sum is not checked, and a composition without breeds is still
    // produced and left pending.
    ComposicionRaza c;
    c.IDAnimal = m_idAnimal;
    c.NombreAnimal = m_nombre;
    for (int k = 0; k < 4; ++k) {
        // Empty slots keep the initial values of ComposicionRaza, and used ones keep their
        // position.
        if (m_idRaza[k] != -1) {
            c.IDRaza[k] = m_idRaza[k];
            c.Num[k] = m_num[k];
            c.Den[k] = m_den[k];
        }
    }
    // There is one pending composition for the whole program, so this replaces any earlier one,
    // whichever animal it was for. The number and name copied above are what EsDe later compares.
    basAnimales::SentenciaRazaPendiente = c;
    return c;
}

void CAnimal::BuscarRaza()
{
    // Saved and put back at the end, on the failure path too, so that reading the slots from the
    // database never passes for a change by the caller.
    const bool tocada = m_razaTocada;
    try {
        paso(QStringLiteral("BuscarRaza"), 0, [&] {
            const auto f = fila(QStringLiteral("SELECT * FROM cns_Razas WHERE IDAnimal = ?"), {qlonglong(m_idAnimal)});
            // An animal without a breed row keeps the slots it had; they are not cleared.
            if (!f)
                return;
            // A Null becomes -1 in ids, numerators and denominators alike. Two breeds at 50/100
            // load as denominators 100, 100, -1 and -1.
            auto valor = [&](const QString& c) { const QVariant v = (*f)[c]; return v.isNull() ? -1.0 : v.toDouble(); };
            for (int k = 0; k < 4; ++k)
                m_idRaza[k] = valor(QStringLiteral("IDRaza%1").arg(k + 1));
            for (int k = 0; k < 4; ++k) {
                m_num[k] = valor(QStringLiteral("Num%1").arg(k + 1));
                m_den[k] = valor(QStringLiteral("Den%1").arg(k + 1));
            }
        });
    } catch (const Salida&) {
    }
    m_razaTocada = tocada;
}

QString CAnimal::TextoComposicion(const std::array<QVariant, 4>& num, const std::array<QVariant, 4>& den,
                                  const std::array<QVariant, 4>& nombres, const QString& procedimiento,
                                  const QString& moduloLlamador)
{
    QString r;
    for (int k = 0; k < 4; ++k) {
        // Null, zero and negative numerators count as no breed and are passed over. Numerators 1
        // and 1 over denominators 2 and 2, with names A and B, give "50% A 50% B".
        const double n = num[k].isNull() ? 0 : num[k].toDouble();
        if (!(n > 0))
            continue;
        // The long text reports as its own module name is spelt.
        const QString modulo = !moduloLlamador.isEmpty()                          ? moduloLlamador
            : procedimiento == QLatin1String("BuscarRazaLarga") ? QStringLiteral("cAnimal")
                                                                : QStringLiteral("CAnimal");
        const ResultadoPaso hecho = AtraparErrores(procedimiento, modulo, [&] {
            if (den[k].isNull())
                throw db::Error(ControlErrores::Err::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
            // Computed before anything is appended, so a slot with a Null or zero denominator, or
            // an overflowing share, leaves no half-written piece in the text.
            const int p = basAnimales::PorcentajeEntero(n, den[k].toDouble());
            if (k > 0)
                r += u' ';
            r += QString::number(p) + QStringLiteral("% ") + (nombres[k].isNull() ? QString() : nombres[k].toString());
        });
        // Going on drops just the failed slot and continues with the next; leaving returns the
        // text built so far.
        if (!hecho.siguio())
            return r;
    }
    return r;
}

namespace {

QString textoDeFila(const CAnimal::Fila& f, bool cortos, const QString& proc)
{
    // The breed names come from four joined copies of the same table, one for each slot, and their
    // columns are told apart by these prefixes. They are in lower case because filaEn lowers the
    // names it stores.
    static const char* const tablas[4] = {"razas", "razas_1", "razas_2", "razas_3"};
    std::array<QVariant, 4> num, den, nombres;
    for (int k = 0; k < 4; ++k) {
        num[k] = f[QStringLiteral("Num%1").arg(k + 1)];
        den[k] = f[QStringLiteral("Den%1").arg(k + 1)];
        nombres[k] = f[QString::fromLatin1(tablas[k]) + (cortos ? QStringLiteral(".nombrecorto") : QStringLiteral(".nombre"))];
    }
    return CAnimal::TextoComposicion(num, den, nombres, proc);
}

}  // namespace

QString CAnimal::BuscarRazaCorta()
{
    QString r;
    try {
        // Two layers handle failures: this step covers the reading of the row, and
        // TextoComposicion traps each slot under the same procedure name. An animal without a row,
        // or a read that is abandoned, gives empty text.
        paso(QStringLiteral("BuscarRazaCorta"), 0, [&] {
            const auto f = fila(QStringLiteral("SELECT * FROM cns_Razas WHERE IDAnimal = ?"), {qlonglong(m_idAnimal)});
            r = f ? textoDeFila(*f, true, QStringLiteral("BuscarRazaCorta")) : QString();
        });
    } catch (const Salida&) {
    }
    return r;
}

QString CAnimal::BuscarRazaCortaId(long idAnimal)
{
    QString r;
    try {
        paso(QStringLiteral("BuscarRazaCortaId"), 0, [&] {
            // The join makes a breed row count only while its animal exists in Animales; without
            // the animal the text is empty. The number comes from the caller, and m_idAnimal is
            // neither used nor changed.
            const auto f = fila(QStringLiteral("SELECT a.* FROM cns_Razas AS a INNER JOIN Animales AS b ON a.IDAnimal = b.IDAnimal "
                                               "WHERE a.IDAnimal = ?"),
                                {qlonglong(idAnimal)});
            r = f ? textoDeFila(*f, true, QStringLiteral("BuscarRazaCortaId")) : QString();
        });
    } catch (const Salida&) {
    }
    return r;
}

QString CAnimal::BuscarRazaLarga(double idAnimal)
{
    QString r;
    try {
        // Uses the number it is given and the full breed names. The module name is passed
        // explicitly so that a failed read is reported under the same spelling that
        // TextoComposicion uses for this procedure.
        paso(QStringLiteral("BuscarRazaLarga"), 0, [&] {
            const auto f = fila(QStringLiteral("SELECT * FROM cns_Razas WHERE IDAnimal = ?"), {qlonglong(idAnimal)});
            r = f ? textoDeFila(*f, false, QStringLiteral("BuscarRazaLarga")) : QString();
        }, QStringLiteral("cAnimal"));
    } catch (const Salida&) {
    }
    return r;
}
