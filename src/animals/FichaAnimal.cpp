/*
 * Loads an animal's record for its form, checks it, saves it and deletes it, and does the age and
 * chart arithmetic around it. Cargar turns the Animales row and its related tables into a Resena;
 * the form edits it, Validar answers the first refusal, and Grabar writes it in one transaction,
 * as a straw or as any other animal. Grabar does not repeat Validar's checks, so Validar comes
 * first. Failures go through AtraparErrores or ControlErrores, whose answer is to go on, retry or
 * leave. The Estado flags and basAnimales::SentenciaRazaPendiente carry over between calls and are
 * cleared only after a successful save.
 */
#include "animals/FichaAnimal.h"
#include "records/CPastoreo.h"

#include "records/CAnimal.h"
#include "records/basAnimales.h"
#include "core/basFunciones.h"
#include "core/AtraparErrores.h"
#include "core/CatalogoAjustes.h"
#include "core/ControlErrores.h"
#include "core/CParametrosVarios.h"
#include "core/EscritorTabla.h"
#include "core/LectorFecha.h"
#include "core/LectorNumero.h"
#include "core/Reloj.h"
#include "core/basFuncionesConsultas.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/SqlFunctions.h"
#include "core/db/Statement.h"
#include "core/db/Values.h"
#include "records/CAnimalEntrada.h"
#include "records/CCalorServicio.h"
#include "records/CControlLechero.h"
#include "records/CPalpacion.h"
#include "records/CSecado.h"
#include "records/CDestete.h"
#include "records/CIdentificacion.h"
#include "records/CParto.h"
#include "records/CPesaje.h"
#include "records/CSalidaAnimal.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace FichaAnimal {

namespace {

// The embryo's age is stored as a whole number.
constexpr LectorNumero::Opciones kEdadEmbrion{.negativos = false, .entero = true};
// A calving number counts calvings; the score is a number, kept as text.
constexpr LectorNumero::Opciones kNumeroParto{.negativos = false, .entero = true};
constexpr LectorNumero::Opciones kPuntaje{.negativos = false};

QString texto(const QVariant& v)
{
    // A null and an empty text become the same here, so comparing through it never counts the one
    // as a change from the other.
    return v.isNull() ? QString() : v.toString();
}

QDate dia(const QVariant& v)
{
    // The time of day is dropped, so dates compare by day.
    return db::toDateTime(v).date();
}

QVariant valorFecha(const QDate& d)
{
    // An invalid date is stored as null, not as some default day.
    return d.isValid() ? QVariant(d) : QVariant();
}

qint64 codigo(const QVariant& v, qint64 siNulo = -1)
{
    // Codes are rounded to the nearest whole: 2.6 gives 3. The default for null, -1, means "no
    // choice" in a Resena; callers pass 0 where an unset flag or code must count as 0.
    return v.isNull() ? siNulo : qint64(std::llround(v.toDouble()));
}

// Rows of a query as column -> value maps.
std::vector<QVariantMap> filas(db::Connection& c, const QString& sql, const QVariantList& p = {})
{
    db::Statement st = c.prepare(sql);
    st.bindAll(p);
    std::vector<QVariantMap> r;
    while (st.next()) {
        QVariantMap m;
        // Keyed by column name: when a query has two columns of the same name, the later one
        // stays.
        for (int i = 0; i < st.columnCount(); ++i)
            m.insert(st.columnName(i), st.value(i));
        r.push_back(std::move(m));
    }
    return r;
}

std::optional<QVariantMap> fila(db::Connection& c, const QString& sql, const QVariantList& p = {})
{
    // The query is read to its end though only the first row is kept, so a query that can match
    // many rows should carry its own LIMIT.
    auto r = filas(c, sql, p);
    if (r.empty())
        return std::nullopt;
    return std::move(r.front());
}

// Entries sorted as a sorted list shows them: letter case ignored, accents
// and ñ in their place (the farm's order of names), ties in the order read.
void ordenar(Lista& l, qsizetype desde)
{
    // `desde` leaves the entries before it where they are, for lists that open with a fixed entry.
    std::stable_sort(l.begin() + desde, l.end(), [](const Entrada& a, const Entrada& b) {
        return db::compareTextNoCase(a.texto, b.texto) < 0;
    });
}

Lista tabla(db::Connection& c, const QString& sql)
{
    Lista l;
    db::Statement st = c.prepare(sql);
    // Each query must give the text first and the code second; a null code becomes 0.
    while (st.next())
        l.push_back({texto(st.value(0)), codigo(st.value(1), 0)});
    return l;
}

}  // namespace

QString TextoNuevo()
{
    return QString(17, u' ') + QStringLiteral("(Nuevo)");
}

Lista Identificaciones(db::Connection& c, int modo)
{
    // "(Nuevo)" carries 0, which no saved animal has, since Validar refuses numbers of 0 or less.
    Lista l{{TextoNuevo(), 0}};
    // Mode 2 lists by name; any other value lists by number.
    const bool porNombre = modo == 2;
    db::Statement st = c.prepare(porNombre ? QStringLiteral("SELECT IDAnimal, Nombre, Presente FROM Animales ORDER BY Nombre")
                                           : QStringLiteral("SELECT IDAnimal, Nombre, Presente FROM Animales ORDER BY IDAnimal"));
    while (st.next()) {
        const qint64 id = codigo(st.value(0), 0);
        QString t = porNombre ? texto(st.value(1)) : QString::number(id);
        // An absent animal shows as "[Luna  NP]". A null Presente is not taken as absent. The
        // bracket is put on before the sort, so it takes part in the order.
        if (porNombre && !st.value(2).isNull() && st.value(2).toDouble() == 0)
            t = u'[' + t + QStringLiteral("  NP]");
        l.push_back({t, id});
    }
    // Sorted from index 1 to keep "(Nuevo)" on top. The query's own order is not the farm's order
    // of names.
    if (porNombre)
        ordenar(l, 1);
    return l;
}

void OrdenarLista(Lista& l)
{
    ordenar(l, 0);
}

Lista Padres(db::Connection& c, bool hembras, int modo, bool ordenada, int pasoSinNombre)
{
    Lista l;
    db::Statement st = c.prepare(QStringLiteral("SELECT IDAnimal, Nombre FROM Animales WHERE Sexo = ? ORDER BY Nombre"));
    // Sexo is stored as -1 for females and 0 for males.
    st.bindAll({hembras ? -1 : 0});
    while (st.next()) {
        const qint64 id = codigo(st.value(0), 0);
        // Only a list by name with a step number above 0 asks the handler about an animal without
        // a name. With the step at 0 it is listed with an empty text.
        if (modo == 2 && pasoSinNombre > 0 && st.value(1).isNull()) {
            QVariant nombre = st.value(1);
            bool omitir = false;
            // Ends when a name is found, when the answer is to go on, which leaves this animal out
            // of the list, or by the exception.
            while (nombre.isNull() && !omitir) {
                const int respuesta = ControlErrores::ManejoErrores(
                    ControlErrores::Err::UsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"),
                    QStringLiteral("AlistarReseñaAnimal"), QStringLiteral("frmAnimal"), pasoSinNombre);
                switch (ControlErrores::Interpretar(respuesta)) {
                case ControlErrores::Accion::Continuar:
                    omitir = true;
                    break;
                case ControlErrores::Accion::Reintentar:
                    // A retry reads the name again from the table, so a name given in the meantime
                    // is used.
                    nombre = c.scalar(QStringLiteral("SELECT Nombre FROM Animales WHERE IDAnimal = ?"), {id});
                    break;
                case ControlErrores::Accion::Salir:
                    // Leaving drops the whole list: the exception passes through this function to
                    // its caller.
                    throw CargaDetenida{};
                }
            }
            if (!omitir)
                l.push_back({texto(nombre), id});
            continue;
        }
        l.push_back({modo == 2 ? texto(st.value(1)) : QString::number(id), id});
    }
    if (ordenada)
        ordenar(l, 0);
    return l;
}

Listas ListasResena(db::Connection& c, const PasoLista& paso)
{
    Listas l;
    // With `paso` each read runs under the caller's step and number, so a failed list can be
    // passed over and the rest still read. Without it an error goes straight to the caller.
    // Several lists share number 4, so the number alone does not tell which one failed.
    const auto leer = [&](int numero, Lista& destino, const QString& sql) {
        const auto lectura = [&] { destino = tabla(c, sql); };
        if (paso)
            paso(numero, lectura);
        else
            lectura();
    };
    leer(1, l.motivosIngreso, QStringLiteral("SELECT NombreMotivo, IDMotivoEntrada FROM ListaMotivosEntrada ORDER BY NombreMotivo"));
    leer(4, l.tiposConcepcion, QStringLiteral("SELECT TipoConcepcion, idTipoConcepcion FROM TipoConcepcion ORDER BY TipoConcepcion"));
    leer(4, l.tiposDestete, QStringLiteral("SELECT TipoDestete, idTipoDestete FROM TipoDestete ORDER BY TipoDestete"));
    leer(4, l.posiciones, QStringLiteral("SELECT Posicion, IdPosicion FROM PosicionTatuaje ORDER BY Posicion"));
    leer(5, l.motivosSalida, QStringLiteral("SELECT NombreMotivo, IDMotivoSalida FROM ListaMotivosSalida ORDER BY NombreMotivo"));
    // A blank entry with code 0 lets the user take an exit reason away. It is not added when no
    // reasons were read.
    if (!l.motivosSalida.empty())
        l.motivosSalida.insert(l.motivosSalida.begin(), Entrada{QString(), 0});
    const char* tipos[] = {"Sencillo", "Gemelo", "Trillizo", "Tetrallizo", "Pentallizo", "Hexallizo", "Heptallizo"};
    // The code is the place in the array plus one, so "Trillizo" is 3. Reordering the names would
    // change the meaning of the stored codes.
    for (int i = 0; i < 7; ++i)
        l.tiposParto.push_back({QString::fromLatin1(tipos[i]), i + 1});
    return l;
}

Raza DatosRaza(db::Connection& c, qint64 idAnimal)
{
    Raza r;
    // `hay` stays false when the animal has no composition, which tells that case from a
    // composition whose text came out empty.
    const auto f = fila(c, QStringLiteral("SELECT * FROM cns_Razas WHERE IDAnimal = ?"), {idAnimal});
    if (!f)
        return r;
    r.hay = true;
    // The names the query gives to the four joined breeds, in the order of Num1 to Num4.
    const QString nombres[] = {QStringLiteral("Razas.NombreCorto"), QStringLiteral("Razas_1.NombreCorto"),
                               QStringLiteral("Razas_2.NombreCorto"), QStringLiteral("Razas_3.NombreCorto")};
    for (int k = 0; k < 4; ++k) {
        // A null, empty or unreadable numerator reads as 0, and its breed is left out of the text.
        const double num = texto(f->value(QStringLiteral("Num%1").arg(k + 1))).toDouble();
        if (!(num > 0))
            continue;
        const double den = f->value(QStringLiteral("Den%1").arg(k + 1)).toDouble();
        if (den == 0) {
            // A broken fraction is the handler's: going on skips the piece,
            // a retry works it out again, leaving ends the composition.
            const int respuesta = ControlErrores::ManejoErrores(ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"),
                                                                QStringLiteral("CargarDatosRaza"), QStringLiteral("frmAnimal"));
            const auto accion = ControlErrores::Interpretar(respuesta);
            if (accion == ControlErrores::Accion::Reintentar) {
                // Cancels the loop's own increment, so the same piece is worked out again from the
                // row already read.
                --k;
                continue;
            }
            // Returns the pieces joined so far; the registry number is not read.
            if (accion == ControlErrores::Accion::Salir)
                return r;
            continue;
        }
        const QString pieza = QString::number(basAnimales::PorcentajeEntero(num, den)) + QStringLiteral("% ")
                              + texto(f->value(nombres[k]));
        r.texto = k == 0 ? pieza : r.texto + u' ' + pieza;
    }
    r.asociacion = texto(f->value(QStringLiteral("NumAsoc")));
    return r;
}

qint64 NumeroPropuesto(db::Connection& c)
{
    const QVariant mayor = c.scalar(QStringLiteral("SELECT max(IDAnimal) FROM Animales"));
    // An empty table proposes 1; a highest number of 250 proposes 1250. The number is only
    // proposed, not reserved: Validar looks again for an animal that holds it.
    return mayor.isNull() ? 1 : mayor.toLongLong() + 1000;
}

qint64 NumeroDe(const QString& t)
{
    // Takes the digits the text starts with: "12-A" gives 12, while "A12" and "-5" give 0. Callers
    // read 0 as "no number".
    static const QRegularExpression inicio(QStringLiteral("^\\s*(\\d+)"));
    const auto m = inicio.match(t);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

QDate FechaDeTexto(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return {};
    // The program's reading of a typed date first; a day that does not
    // exist is refused here, never read some other way below.
    const LectorFecha::Lectura l = LectorFecha::Leer(s);
    if (l.valida())
        return l.fecha;
    if (l.motivo == LectorFecha::Motivo::DiaInexistente || l.motivo == LectorFecha::Motivo::MesInexistente)
        return {};
    // A stored date with its time of day.
    if (const auto m = LectorFecha::Momento(s))
        return m->date();
    // Reached only by text that neither reader above took; an invalid result still means "not a
    // date".
    const QDateTime dt = db::parseDateTime(s);
    return dt.isValid() ? dt.date() : QDate();
}

QString TextoFecha(const QDate& d)
{
    // An invalid date gives an empty text, which Validar and Grabar read back as "no date". The
    // text written here returns through FechaDeTexto when the record is saved.
    if (!d.isValid())
        return {};
    // The month as the program writes it everywhere ("sep", not the locale's "sept").
    return db::formatDateTime(d, QTime(), u"dd-mmm-yyyy");
}

Edad EdadEnDias(qint64 dias)
{
    Edad e;
    // Years count 365 days and months 30.416. For 800 days: 800 / 365 gives 2 years; 800 / 30.416
    // is 26.30 months, or 2.19 twelves, and 0.19 of 12 gives 2 months. Twelve such months make
    // 364.992 days, so both figures turn over almost together.
    e.anios = int(std::floor(double(dias) / 365));
    const double m = double(dias) / 30.416;
    e.meses = int(std::floor((m / 12 - std::floor(m / 12)) * 12));
    return e;
}

Edad EdadDeAnimal(const QDate& nacimiento, const QDate& salida)
{
    // The age stops at the exit day; without one it runs to today.
    return EdadEnDias(nacimiento.daysTo(salida.isValid() ? salida : Reloj::Hoy()));
}

// ---- loading ------------------------------------------------------------------------------

namespace {

// The text of a column the tab takes without a test for an unset value.
QString textoSinNulo(const QVariantMap& a, const QString& columna, int paso)
{
    // Going on gives an empty text and a retry asks again. Leaving throws CargaDetenida, which
    // Cargar does not catch, so its caller gets no record at all.
    for (;;) {
        const QVariant v = a.value(columna);
        if (!v.isNull())
            return texto(v);
        const int respuesta = ControlErrores::ManejoErrores(ControlErrores::Err::UsoNoValidoDeNull,
                                                            QStringLiteral("Uso no válido de Null"),
                                                            QStringLiteral("AlistarReseñaAnimal"),
                                                            QStringLiteral("frmAnimal"), paso);
        switch (ControlErrores::Interpretar(respuesta)) {
        case ControlErrores::Accion::Continuar:
            return {};
        case ControlErrores::Accion::Reintentar:
            break;
        case ControlErrores::Accion::Salir:
            throw CargaDetenida{};
        }
    }
}

}  // namespace

std::optional<Cargada> Cargar(const std::shared_ptr<db::Connection>& con, qint64 id, const CalculoCategoria& categoria,
                              const PasoLectura& paso)
{
    db::Connection& c = *con;
    // An animal that does not exist answers nullopt; this is different from a load cut short,
    // which answers the record with `interrumpida` set.
    const auto fa = fila(c, QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"), {id});
    if (!fa)
        return std::nullopt;
    const QVariantMap& a = *fa;
    Cargada k;
    // False when the handler said to leave: the animal goes back as read so far.
    const auto leer = [&](int numero, const std::function<void()>& lectura) {
        // Without `paso` the read runs bare and its error goes to the caller. With it, a false
        // answer marks the load as interrupted, and each call below must then return at once so
        // that nothing more is read.
        if (!paso) {
            lectura();
            return true;
        }
        if (paso(numero, lectura))
            return true;
        k.interrumpida = true;
        return false;
    };
    Resena& r = k.resena;
    r.nombre = textoSinNulo(a, QStringLiteral("Nombre"), 24);
    r.numero = QString::number(id);
    r.asociacion = texto(a.value(QStringLiteral("NumAsoc")));
    r.microchip = texto(a.value(QStringLiteral("NumeroMicrochip")));
    r.familia = texto(a.value(QStringLiteral("Familia")));
    r.nacimiento = dia(a.value(QStringLiteral("Nacimiento")));
    const QDate salida = dia(a.value(QStringLiteral("FechaDeSalida")));
    // Without a birth date the age keeps its default, and the category step below is passed over.
    if (r.nacimiento.isValid())
        k.edad = EdadDeAnimal(r.nacimiento, salida);
    r.ingresoSistema = dia(a.value(QStringLiteral("IngresoSistema")));
    r.ingresoGranja = dia(a.value(QStringLiteral("FechaIngresoGranja")));
    r.puntaje = texto(a.value(QStringLiteral("Puntaje")));
    r.color = texto(a.value(QStringLiteral("Color")));
    r.padre = codigo(a.value(QStringLiteral("IDPadre")));
    r.madre = codigo(a.value(QStringLiteral("IDMadre")));
    // A parent's box shows the parent's own registry number (also for one
    // without a breed composition) and its composition.
    auto padre = [&](qint64 idPadre, QString& asociacion, QString& raza) {
        // Answers false without touching the texts when no parent is stored or its row is gone.
        // The steps below then set the parent to -1, so the record does not point to an animal
        // that is not there.
        const auto p = idPadre > 0 ? fila(c, QStringLiteral("SELECT NumAsoc FROM Animales WHERE IDAnimal = ?"), {idPadre})
                                   : std::nullopt;
        if (!p)
            return false;
        asociacion = texto(p->value(QStringLiteral("NumAsoc")));
        raza = DatosRaza(c, idPadre).texto;
        return true;
    };
    if (!leer(26, [&] {
            if (!padre(r.padre, r.asociacionPadre, k.razaPadre))
                r.padre = -1;
        }))
        return k;
    if (!leer(30, [&] {
            if (!padre(r.madre, r.asociacionMadre, k.razaMadre))
                r.madre = -1;
        }))
        return k;
    // Only a stored 0 is male; a null counts as female. The Resena uses other codes: 1 male, 2
    // female, and 0 for not chosen, which Validar refuses.
    const bool macho = codigo(a.value(QStringLiteral("Sexo")), -1) == 0;
    r.sexo = macho ? 1 : 2;
    // The straw, breeding and castration fields are read for males only; a female keeps their
    // defaults.
    if (macho) {
        r.pajilla = codigo(a.value(QStringLiteral("EsPajilla")), 0) != 0;
        r.reproductor = codigo(a.value(QStringLiteral("Rep")), 0) != 0;
        r.castracion = dia(a.value(QStringLiteral("FechaCastracion")));
        r.castrado = r.castracion.isValid();
    }
    // The step clears its results first, so a retry starts afresh. A straw or breeding male gets
    // the fixed category and any other animal the one `categoria` works out. A category without a
    // name in Categorias counts as none.
    if (r.nacimiento.isValid() && !leer(34, [&] {
            k.categoria.reset();
            k.nombreCategoria.clear();
            if (macho && (r.pajilla || r.reproductor))
                k.categoria = kCategoriaReproductor;
            else if (categoria)
                k.categoria = categoria(r.nacimiento, macho ? 0 : -1, id);
            if (k.categoria)
                k.nombreCategoria = texto(basFunciones::NombreDeCodigo(c, QStringLiteral("Categorias"), QStringLiteral("IDCategoria"), QStringLiteral("Nombre"), *k.categoria));
            if (k.nombreCategoria.isEmpty())
                k.categoria.reset();
        }))
        return k;
    r.motivoIngreso = codigo(a.value(QStringLiteral("MotivoDeIngreso")));
    // The day as loaded is kept beside the editable text, which the user may change.
    k.fechaSalidaCargada = salida;
    r.fechaSalida = TextoFecha(salida);
    r.motivoSalida = codigo(a.value(QStringLiteral("MotivoSalida")));
    r.embrion = codigo(a.value(QStringLiteral("TransferenciaEmbrion")), 0) != 0;
    // The recipient and the embryo's age are read only for a transferred embryo. A null age goes
    // to the handler instead of becoming an empty box without notice.
    if (r.embrion) {
        r.receptora = codigo(a.value(QStringLiteral("MadreReceptora")));
        r.edadEmbrion = textoSinNulo(a, QStringLiteral("EdadEmbrion"), 52);
    }
    // The list is emptied first so a retry does not double it. The rows come in ascending order,
    // so the last one, the highest calving, becomes the number shown.
    if (!macho && !leer(53, [&] {
            k.partos.clear();
            db::Statement st = c.prepare(QStringLiteral("SELECT DISTINCT IDParto FROM Partos WHERE IDAnimal = ? AND IDParto IS NOT NULL "
                                                        "ORDER BY IDParto"));
            st.bindAll({id});
            while (st.next()) {
                // Calving 0 is her time before the first calving: a tab too.
                const int n = int(codigo(st.value(0), -1));
                if (n >= 0)
                    k.partos.push_back(n);
            }
            if (!k.partos.empty())
                r.numeroParto = QString::number(k.partos.back());
        }))
        return k;
    r.presente = codigo(a.value(QStringLiteral("Presente")), 0) != 0;
    r.tipoParto = codigo(a.value(QStringLiteral("IDTipoParto")));
    // Only a type never stored is worked out: a stored one, the save's 0
    // for "none" too, stays as it is.
    if (a.value(QStringLiteral("IDTipoParto")).isNull() && !leer(57, [&] {
        // The type of birth from the calving that produced the animal: its
        // observation mapped to a type (any other code to 0), stored when
        // the list of types holds it.
        const QVariant tipo = c.scalar(
            QStringLiteral("SELECT t.IDTipoParto FROM Partos p JOIN ListaTipoParto t ON t.IDTipoParto = "
                           "CASE p.IDObservacion WHEN 1 THEN 1 WHEN 2 THEN 2 WHEN 8 THEN 3 WHEN 9 THEN 4 WHEN 10 THEN 5 ELSE 0 END "
                           "WHERE ? IN (p.IDCria, p.IDCria2, p.IDCria3, p.IDCria4, p.IDCria5) ORDER BY p.Fecha, p.IDParto LIMIT 1"),
            {id});
        // Observation 9, for one, gives type 4, "Tetrallizo" in ListasResena. When the animal is
        // named in several calvings the earliest counts. This writes to the database during a
        // load; the next load finds the type set and passes the step over.
        if (!tipo.isNull()) {
            CAnimal::EscribirFicha(c, id, {{QStringLiteral("IDTipoParto"), tipo.toInt()}});
            r.tipoParto = tipo.toInt();
        }
    }))
        return k;
    // A stored 0 means "none" and the form's "none" is -1; oCero turns it back into 0 at the save.
    if (r.tipoParto <= 0)
        r.tipoParto = -1;
    r.posicionPrefijo = codigo(a.value(QStringLiteral("idPosicionPrefijo")));
    r.posicionLetra = codigo(a.value(QStringLiteral("idPosConsLetra")));
    r.posicionIdentificacion = codigo(a.value(QStringLiteral("idPosIdentif")));
    r.tipoConcepcion = codigo(a.value(QStringLiteral("idTipoConcepcion")));
    r.tipoDestete = codigo(a.value(QStringLiteral("idTipoDestete")));
    // The Destetes row wins over the type read from Animales just above. Without such a row that
    // type stays and the weaning date is left empty.
    if (!leer(57, [&] {
            if (const auto d = fila(c, QStringLiteral("SELECT Fecha, idTipoDestete FROM Destetes WHERE IDAnimal = ?"), {id})) {
                r.tipoDestete = codigo(d->value(QStringLiteral("idTipoDestete")));
                r.fechaDestete = TextoFecha(dia(d->value(QStringLiteral("Fecha"))));
            }
        }))
        return k;
    if (r.tipoDestete == 0)
        r.tipoDestete = -1;
    r.comentarios = texto(a.value(QStringLiteral("Comentarios")));
    // The answer is not needed because nothing is read after this; `interrumpida` is still set
    // when the step fails.
    leer(57, [&] { k.raza = DatosRaza(c, id).texto; });
    return k;
}

// ---- checks -------------------------------------------------------------------------------

std::optional<Rechazo> Validar(db::Connection& c, const Resena& r, bool animalNuevo, const QString& textoRaza)
{
    // The checks run in order and the first that fails answers its message and the control to
    // focus; nullopt means all passed. Nothing is written.
    if (r.numero.trimmed().isEmpty())
        return Rechazo{QStringLiteral("Debe asignar un número al animal"), QStringLiteral("txtNumero")};
    const qint64 numero = NumeroDe(r.numero);
    if (numero <= 0)
        return Rechazo{QStringLiteral("Debe asignar un número al animal"), QStringLiteral("txtNumero")};
    // For new animals only. A changed number of an existing animal is checked by Grabar, inside
    // its transaction.
    if (animalNuevo) {
        // Names are compared trimmed and without regard to case. A row with this same number is
        // left out, so an animal typed twice is refused for its number and not for its name.
        if (!c.scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal <> ? AND Nombre = ? COLLATE NOCASE_ES"),
                      {numero, basFunciones::Trim(r.nombre)})
                 .isNull())
            return Rechazo{QStringLiteral("Ya Existe un animal con este nombre en la finca."), QStringLiteral("txtNombre")};
        if (!c.scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {numero}).isNull())
            return Rechazo{QStringLiteral("Ya Existe un animal con este número en la finca."), QStringLiteral("txtNumero")};
        // Animals without a registry number are not compared, as many can have it empty.
        if (!r.asociacion.isEmpty()
            && !c.scalar(QStringLiteral("SELECT 1 FROM Animales WHERE NumAsoc = ?"), {r.asociacion}).isNull())
            return Rechazo{QStringLiteral("Ya Existe un animal con este número número de asociación."),
                           QStringLiteral("txtAsociacion")};
    }
    // A straw needs only its number and its breed. It returns here, so the checks of sex, dates,
    // calving, score and exit below do not apply to it.
    if (r.pajilla) {
        if (textoRaza.isEmpty())
            return Rechazo{QStringLiteral("Debe especificar la raza del animal."), QStringLiteral("txtRaza")};
        return std::nullopt;
    }
    if (!r.fechaDestete.trimmed().isEmpty() && !FechaDeTexto(r.fechaDestete).isValid())
        return Rechazo{QStringLiteral("No es fecha"), QStringLiteral("txtFechaDestete")};
    if (r.sexo == 0)
        return Rechazo{QStringLiteral("Debe especificar el sexo del animal."), QStringLiteral("optSex")};
    // The calving number is checked for females only. A blank box passes; text that is not a whole
    // number of 0 or more is refused.
    if (r.sexo == 2) {
        const LectorNumero::Lectura parto = LectorNumero::Leer(r.numeroParto, kNumeroParto);
        if (!parto && !parto.vacia())
            return Rechazo{LectorNumero::Mensaje(parto, r.numeroParto, QStringLiteral("Número Parto")),
                           QStringLiteral("txtNumeroParto")};
    }
    if (const LectorNumero::Lectura p = LectorNumero::Leer(r.puntaje, kPuntaje); !p && !p.vacia())
        return Rechazo{LectorNumero::Mensaje(p, r.puntaje, QStringLiteral("Puntaje")), QStringLiteral("txtPuntaje")};
    // The age box is ignored unless the animal came from an embryo, and valoresFicha then stores 0
    // for it.
    if (r.embrion) {
        const LectorNumero::Lectura edad = LectorNumero::Leer(r.edadEmbrion, kEdadEmbrion);
        if (!edad && !edad.vacia())
            return Rechazo{LectorNumero::Mensaje(edad, r.edadEmbrion, QStringLiteral("Edad embrión")),
                           QStringLiteral("txtEdadEmbrion")};
    }
    // An exit needs both its date and its reason.
    const bool hayFechaSalida = !r.fechaSalida.trimmed().isEmpty();
    if (hayFechaSalida && !FechaDeTexto(r.fechaSalida).isValid())
        return Rechazo{QStringLiteral("No es fecha"), QStringLiteral("txtFechaSalida")};
    // Reason 0, the blank entry of the list, counts as no reason, like -1. A date alone and a
    // reason alone are both refused; neither of them, or both, pass.
    if (r.motivoSalida > 0 && !hayFechaSalida)
        return Rechazo{QStringLiteral("Debe indicar la fecha de salida del animal."), QStringLiteral("txtFechaSalida")};
    if (hayFechaSalida && r.motivoSalida <= 0)
        return Rechazo{QStringLiteral("Debe indicar el motivo de salida del animal."), QStringLiteral("cboMotivoSalida")};
    if (textoRaza.isEmpty())
        return Rechazo{QStringLiteral("Debe especificar la raza del animal para poderlo crear o modificar."),
                       QStringLiteral("txtRaza"), true};
    return std::nullopt;
}

// ---- saving -------------------------------------------------------------------------------

namespace {

// The first grazing stay follows the farm-entry date; a present animal
// without any stay starts one in paddock 1. Answers the warning to show.
// Each statement is a step of the routine's own trap: a retry runs it
// again; going on past a read, or leaving, ends the routine there and the
// save goes on without the location; going on past a write passes it.
QString cargarLocalizacion(db::Connection& c, qint64 id, const QDate& ingreso, bool& cambiado)
{
    const QString rutina = QStringLiteral("cargarLocalizacion");
    const QString modulo = QStringLiteral("frmAnimal");
    QVariant presente;
    // Read from the row and not from the form, because grabarSalida has just changed Presente
    // there when it undid or moved an exit. This is why the location comes after the exit.
    if (!AtraparErrores(rutina, modulo, [&] {
            presente = c.scalar(QStringLiteral("SELECT Presente FROM Animales WHERE IDAnimal = ?"), {id});
        }, 1))
        return {};
    if (presente.isNull() || presente.toDouble() == 0)
        return {};
    std::optional<QVariantMap> primera;
    if (!AtraparErrores(rutina, modulo, [&] {
            // The oldest stay is the one tied to the farm entry; rowid settles two stays of the
            // same day.
            primera = fila(c, QStringLiteral("SELECT FechaEntrada, FechaSalida FROM Pastoreo WHERE IDAnimal = ? "
                                             "ORDER BY FechaEntrada, rowid LIMIT 1"),
                           {id});
        }, 2))
        return {};
    if (!primera) {
        bool sinPotrero = false;
        // Paddock 1 must exist before a stay is opened in it. `sinPotrero` is looked at only when
        // the step succeeded, and `cambiado` is set only when a stay was really opened.
        if (AtraparErrores(rutina, modulo, [&] {
                sinPotrero = c.scalar(QStringLiteral("SELECT 1 FROM Potreros WHERE IDPotrero = 1")).isNull();
                if (!sinPotrero)
                    CPastoreo::AbrirEstancia(c, 1, qint32(id), ingreso);
            }, 3)) {
            if (sinPotrero)
                return QStringLiteral("No existe el potrero 1: el animal queda sin ubicación. "
                                      "Asígnele un potrero en la pestaña Localización.");
            cambiado = true;
        }
        return {};
    }
    const QDate inicio = dia(primera->value(QStringLiteral("FechaEntrada")));
    // A stay without an end is still running, so today stands as its end for the comparison.
    const QDate fin = primera->value(QStringLiteral("FechaSalida")).isNull() ? Reloj::Hoy()
                                                                           : dia(primera->value(QStringLiteral("FechaSalida")));
    QString aviso;
    // Only a warning: the entry date is still written below and the save goes on.
    if (ingreso > fin)
        aviso = QStringLiteral("La fecha de salida ingresada es superior a la fecha del primer movimiento en potreros.\r\n"
                               "Por favor verifique las fechas en la pestaña Localización del animal.");
    // The first stay is written at every save, stamped even when its day
    // stays; only a new stay is told to the paddock workspace.
    AtraparErrores(rutina, modulo, [&] { CPastoreo::CambiarEntradaDelDia(c, qint32(id), inicio, ingreso); }, 4);
    return aviso;
}

void deshacerSalida(db::Connection& c, qint64 id, const QDate& anterior)
{
    // Undoes the exit in its three places: the exit row of that day, the end of the grazing stay,
    // and the record, which becomes present again with no exit date or reason. All three must
    // change together or they would contradict each other.
    CSalidaAnimal::BorrarDelDia(c, qint32(id), anterior);
    CPastoreo::CambiarSalida(c, qint32(id), anterior, QDate());
    CAnimal::EscribirFicha(c, id, {{QStringLiteral("FechaDeSalida"), QVariant()}, {QStringLiteral("MotivoSalida"), QVariant()},
                                   {QStringLiteral("Presente"), -1}});
}

void moverSalida(db::Connection& c, qint64 id, const QDate& anterior, const QDate& nueva, qint64 motivo)
{
    // The date moves first, because the reason is then set on the exit of the new day. Called with
    // both days equal it writes the same day again.
    CSalidaAnimal::MoverFecha(c, qint32(id), anterior, nueva);
    // Without a reason the exit row keeps the one it had.
    if (motivo > 0)
        CSalidaAnimal::PonerMotivo(c, qint32(id), nueva, motivo);
    CPastoreo::CambiarSalida(c, qint32(id), anterior, nueva);
    CAnimal::EscribirFicha(c, id, {{QStringLiteral("FechaDeSalida"), nueva}, {QStringLiteral("MotivoSalida"), motivo},
                                   {QStringLiteral("Presente"), 0}});
}

// The farm's main identification: the column of Identificacion named by the
// TipoIdentificacion setting (created with 1 when missing). A type naming no
// identifier column is a failed write for the central handler; a retry reads
// the setting again, any other answer leaves the identification unwritten.
void grabarIdentificacion(db::Connection& c, qint64 id, const QString& nombre)
{
    constexpr long kElementoNoEncontrado = 3265;
    for (;;) {
        // The setting is created before it is read, so a farm that never chose a main
        // identification uses type 1 from then on.
        if (!CParametrosVarios::Existe(c, ajustes::finca::TipoIdentificacion))
            CParametrosVarios::Escribir(c, ajustes::finca::TipoIdentificacion, 1);
        const qint64 tipo = CParametrosVarios::TipoIdentificacion(c).value_or(1);
        const QString columna = texto(c.scalar(QStringLiteral("SELECT NombreTipoIdentificacion FROM TipoIdentificacion "
                                                              "WHERE IDTipoIdentificacion = ?"),
                                               {tipo}));
        // The column name comes from a table and is about to be written to, so only a known
        // identifier column is accepted. An unknown type gives an empty name, which goes on to the
        // handler.
        if (CIdentificacion::EsColumnaIdentificador(columna)) {
            CIdentificacion::Escribir(c, qint32(id), {{columna, nombre}});
            return;
        }
        const int respuesta = ControlErrores::ManejoErrores(
            kElementoNoEncontrado,
            QStringLiteral("La identificación principal de la finca (tipo %1) no corresponde a ninguna columna de "
                           "identificación.")
                .arg(tipo),
            QStringLiteral("GrabarIdentificacion"), QStringLiteral("frmAnimal"), 3);
        if (ControlErrores::Interpretar(respuesta) != ControlErrores::Accion::Reintentar)
            return;
    }
}

// The composition left pending for this animal, or for a parent chosen on
// its record (accepted in that parent's breed window).
void grabarPendienteRaza(db::Connection& c, qint64 id, const Resena& r, bool& escrita)
{
    const auto& p = basAnimales::SentenciaRazaPendiente;
    if (!p)
        return;
    // A composition accepted before the animal had a number carries -1 and is recognised by the
    // animal's name; otherwise the numbers must match.
    const bool propia = p->IDAnimal == double(id) || (p->IDAnimal == -1 && p->EsDe(-1, r.nombre));
    const bool dePadre = (r.padre > 0 && p->IDAnimal == double(r.padre)) || (r.madre > 0 && p->IDAnimal == double(r.madre));
    if (!propia && !dePadre)
        return;
    // The animal's own composition is stored under the number being saved, because the pending one
    // may still carry -1. A parent's goes under that parent's number.
    basAnimales::EscribirComposicion(c, propia ? double(id) : p->IDAnimal, *p);
    // Only noted here. Grabar clears the pending composition after the commit, so a save that is
    // rolled back and retried still finds it.
    escrita = true;
}

// The chosen parent's registry number goes back to the parent, stamped, at
// every save.
void grabarAsociacionPadre(db::Connection& c, qint64 idPadre, const QString& asociacion)
{
    // An empty number is written too, so clearing the parent's box clears the parent's own
    // registry number.
    if (idPadre > 0)
        CAnimal::EscribirFicha(c, idPadre, {{QStringLiteral("NumAsoc"), asociacion}});
}

// The record's full update stores the score as typed; a straw's row stores
// the number read from it. An empty box is 0 either way.
QVariant puntaje(const QString& t, bool comoSeEscribe)
{
    if (comoSeEscribe)
        return t.trimmed().isEmpty() ? QVariant(0) : QVariant(t);
    // The number is turned back into text with up to 15 significant digits; a text that cannot be
    // read stores 0.
    const auto n = LectorNumero::Numero(t, kPuntaje);
    return n ? QVariant(QString::number(*n, 'g', 15)) : QVariant(0);
}

// A name of blanks leaves the row its number as typed; a tab or a no-break
// space is a name.
QString nombreAGuardar(const Resena& r)
{
    // For example, an animal numbered 45 with a blank name is stored with the name "45".
    return basFunciones::Trim(r.nombre).isEmpty() ? r.numero : r.nombre;
}

qint64 oCero(qint64 v)
{
    // The form's -1 for "no choice" becomes the 0 that the tables use for it.
    return v < 0 ? 0 : v;
}

// The family the dam gives the animal (the proposed one when she has none),
// read on the save's connection. A read that failed fails the save: the
// proposed family is not stored as if it were the dam's.
QString familiaDeLaMadre(db::Connection& c, qint64 id, const QString& propuesta)
{
    CAnimal animal(c);
    const QString familia = animal.ObtenerFamiliaAnimalPorIDAnimal(long(id), propuesta);
    // The exception leaves Grabar's transaction before its commit, so the rest of the record is
    // not stored either.
    if (animal.LecturaFallida())
        throw db::Error(db::err::kEngine, QStringLiteral("no se pudo leer la familia de la madre."));
    return familia;
}

void grabarPajilla(db::Connection& c, const Resena& r, qint64 id, bool& razaEscrita)
{
    // A new straw is inserted first with its fixed values, so that the update below always has a
    // row to write to. The entry date stands in for the birth and farm-entry dates until that
    // update replaces them.
    if (c.scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {id}).isNull())
        CAnimal::InsertarFicha(c, {{QStringLiteral("IDAnimal"), id}, {QStringLiteral("Nombre"), r.nombre},
                                   {QStringLiteral("Presente"), 0}, {QStringLiteral("Vivo"), 0},
                                   {QStringLiteral("Nacimiento"), valorFecha(r.ingresoSistema)},
                                   {QStringLiteral("IngresoSistema"), valorFecha(r.ingresoSistema)},
                                   {QStringLiteral("FechaIngresoGranja"), valorFecha(r.ingresoSistema)},
                                   {QStringLiteral("Sexo"), 0}, {QStringLiteral("EsPajilla"), -1}, {QStringLiteral("Rep"), -1}});
    const QString familia = familiaDeLaMadre(c, id, r.familia);
    EscritorTabla::Valores v{{QStringLiteral("Presente"), 0},
                             {QStringLiteral("Nombre"), nombreAGuardar(r)},
                             {QStringLiteral("NumAsoc"), r.asociacion},
                             {QStringLiteral("Sexo"), r.sexo == 1 ? 0 : -1},
                             {QStringLiteral("EsPajilla"), r.pajilla},
                             {QStringLiteral("Nacimiento"), valorFecha(r.nacimiento)},
                             {QStringLiteral("IngresoSistema"), valorFecha(r.ingresoSistema)}};
    // A column left out of the list keeps its stored value. That is why a blank weaning or exit
    // date, an unchosen parent and an exit reason of -1 add nothing here.
    if (!r.fechaDestete.trimmed().isEmpty())
        v.emplace_back(QStringLiteral("FechaDestete"), valorFecha(FechaDeTexto(r.fechaDestete)));
    v.emplace_back(QStringLiteral("Color"), r.color);
    if (r.padre > 0)
        v.emplace_back(QStringLiteral("IDPadre"), r.padre);
    v.emplace_back(QStringLiteral("NumAsocPadre"), r.asociacionPadre);
    if (r.madre > 0)
        v.emplace_back(QStringLiteral("IDMadre"), r.madre);
    v.emplace_back(QStringLiteral("NumAsocMadre"), r.asociacionMadre);
    v.emplace_back(QStringLiteral("Puntaje"), puntaje(r.puntaje, false));
    v.emplace_back(QStringLiteral("Rep"), r.reproductor);
    v.emplace_back(QStringLiteral("FechaIngresoGranja"), valorFecha(r.ingresoGranja));
    v.emplace_back(QStringLiteral("MotivoDeIngreso"), oCero(r.motivoIngreso));
    if (!r.fechaSalida.trimmed().isEmpty())
        v.emplace_back(QStringLiteral("FechaDeSalida"), valorFecha(FechaDeTexto(r.fechaSalida)));
    // Reason 0, the blank entry, is written, so it can replace a stored reason; only -1 leaves the
    // column alone.
    if (r.motivoSalida >= 0)
        v.emplace_back(QStringLiteral("MotivoSalida"), r.motivoSalida);
    if (r.castrado)
        v.emplace_back(QStringLiteral("FechaCastracion"), valorFecha(r.castracion));
    v.emplace_back(QStringLiteral("Familia"), familia);
    v.emplace_back(QStringLiteral("Comentarios"), r.comentarios);
    CAnimal::EscribirFicha(c, id, v);
    grabarAsociacionPadre(c, r.padre, r.asociacionPadre);
    grabarAsociacionPadre(c, r.madre, r.asociacionMadre);
    grabarPendienteRaza(c, id, r, razaEscrita);
}

// The entry record: a new present animal's, or the stored farm-entry
// day's moved to the reason given. True when the reason changed.
bool grabarEntrada(db::Connection& c, const Resena& r, const Estado& e, qint64 n, const QVariantMap& g, Resultado& res)
{
    bool cambio = false;
    // Without a reason nothing is written, and `valorActual` keeps its default.
    if (r.motivoIngreso > 0) {
        const auto insertarEntrada = [&] {
            CAnimalEntrada::Insertar(c, {{QStringLiteral("Fecha"), valorFecha(r.ingresoGranja)},
                                         {QStringLiteral("IDAnimal"), n},
                                         {QStringLiteral("IDMotivoEntrada"), r.motivoIngreso}});
        };
        // A present new animal gets its entry row at once. For any other animal the rows are
        // touched only when the reason differs from the stored one, so repeated saves do not add
        // entries.
        if (r.presente && e.animalNuevo) {
            insertarEntrada();
        } else if (r.motivoIngreso != codigo(g.value(QStringLiteral("MotivoDeIngreso")))) {
            // Only the entry of the stored farm-entry day is the
            // record's; re-entries keep theirs.
            const QVariant entrada = c.scalar(QStringLiteral("SELECT IDEntradaAnimales FROM EntradaAnimales WHERE IDAnimal = ? "
                                                             "AND date(Fecha) = date(?) ORDER BY IDEntradaAnimales DESC"),
                                              {n, g.value(QStringLiteral("FechaIngresoGranja"))});
            // Three outcomes: an animal without entries gets one; an entry on the stored
            // farm-entry day is corrected; and when the animal has only entries of other days,
            // none is touched. The reason counts as changed in all three.
            if (entrada.isNull() && c.scalar(QStringLiteral("SELECT 1 FROM EntradaAnimales WHERE IDAnimal = ?"), {n}).isNull())
                insertarEntrada();
            else if (!entrada.isNull())
                CAnimalEntrada::Corregir(c, entrada.toLongLong(),
                                         {{QStringLiteral("IDMotivoEntrada"), r.motivoIngreso},
                                          {QStringLiteral("Fecha"), valorFecha(r.ingresoGranja)}});
            cambio = true;
        }
        // Depends on the reason chosen, whether or not it changed in this save.
        res.valorActual = r.motivoIngreso == 2 || r.motivoIngreso == 3;
    }
    return cambio;
}

// The exit: undone, moved, or a first one for the exits window.
struct Salida {
    // The exit day typed on the form; invalid when the box is blank.
    QDate fecha;
    bool primera = false;  // the exits window records it, with its row
    // Feeds only the decision to work the family out again.
    bool cambio = false;
    bool soloMotivo = false;  // another reason on the same exit day
};

Salida grabarSalida(db::Connection& c, const Resena& r, qint64 n, const QVariantMap& g)
{
    Salida x;
    const QDate salidaGuardada = dia(g.value(QStringLiteral("FechaDeSalida")));
    const QDate salida = FechaDeTexto(r.fechaSalida);
    x.fecha = salida;
    // A null reason reads as 0, so it equals the blank entry and choosing that is no change.
    const qint64 motivoGuardado = codigo(g.value(QStringLiteral("MotivoSalida")), 0);
    if (r.motivoSalida >= 0 && r.motivoSalida != motivoGuardado)
        x.cambio = true;
    // A stored exit with a blank date is undone. One with another day or reason is moved, and an
    // unchanged one is written again. For example, the same day with reason 2 changed to 4 sets
    // `soloMotivo`, while another day does not.
    if (salidaGuardada.isValid()) {
        if (!salida.isValid()) {
            deshacerSalida(c, n, salidaGuardada);
            x.cambio = true;
        } else if (salida != salidaGuardada || r.motivoSalida != motivoGuardado) {
            moverSalida(c, n, salidaGuardada, salida, r.motivoSalida);
            x.cambio = true;
            x.soloMotivo = salida == salidaGuardada && r.motivoSalida > 0;
        } else {
            // An exit left as it was: its rows are stamped again with its day.
            moverSalida(c, n, salidaGuardada, salida, r.motivoSalida);
        }
    } else if (salida.isValid() && r.motivoSalida > 0) {
        // Nothing is written for a first exit. Grabar passes it on in `entregarSalida`, and
        // valoresFicha leaves the exit columns out.
        x.primera = true;
    }
    return x;
}

// The weaning: one row per animal. True when its day changed.
bool grabarDestete(db::Connection& c, const Resena& r, qint64 n, const QVariantMap& g, const QDate& destete)
{
    bool cambio = false;
    const QDate desteteGuardado = dia(g.value(QStringLiteral("FechaDestete")));
    // Enters when the day changed, or when the day stays and the type was cleared while one was
    // stored. The second case also counts as a change.
    if (destete != desteteGuardado || (destete.isValid() && r.tipoDestete < 0 && codigo(g.value(QStringLiteral("idTipoDestete")), 0) != 0)) {
        cambio = true;
        if (destete.isValid()) {
            CDestete::GuardarFecha(c, qint32(n), destete);
            CDestete::PonerTipo(c, qint32(n), oCero(r.tipoDestete));
        } else {
            // Clearing the date has to be done here, because valoresFicha writes the weaning date
            // only when it is valid and would leave the old day in the record.
            CDestete::BorrarDeAnimal(c, qint32(n));
            CAnimal::EscribirFicha(c, n, {{QStringLiteral("FechaDestete"), QVariant()}, {QStringLiteral("idTipoDestete"), 0}});
        }
    } else if (destete.isValid() && oCero(r.tipoDestete) != codigo(g.value(QStringLiteral("idTipoDestete")), 0)) {
        // Only the type changed, to one that is chosen or 0. It is not counted here, since
        // difiereDeLoGuardado compares the type as well.
        CDestete::PonerTipo(c, qint32(n), oCero(r.tipoDestete));
    }
    return cambio;
}

// Any other difference from the stored row.
bool difiereDeLoGuardado(const Resena& r, const QVariantMap& g)
{
    // Compares with the row as it was read before this save wrote anything. The answer only
    // decides whether valoresFicha works out the family again; the other columns are written in
    // any case.
    bool cambio = false;
    auto distinto = [&](const char* columna, const QString& valor) {
        if (texto(g.value(QString::fromLatin1(columna))) != valor)
            cambio = true;
    };
    auto distintoCodigo = [&](const char* columna, qint64 valor) {
        // -1 means nothing was chosen and the stored value stays, so it is no difference. A stored
        // null compares as 0.
        if (valor >= 0 && valor != codigo(g.value(QString::fromLatin1(columna)), 0))
            cambio = true;
    };
    distinto("NumAsoc", r.asociacion);
    if (dia(g.value(QStringLiteral("Nacimiento"))) != r.nacimiento
        || dia(g.value(QStringLiteral("FechaIngresoGranja"))) != r.ingresoGranja
        || dia(g.value(QStringLiteral("IngresoSistema"))) != r.ingresoSistema)
        cambio = true;
    distinto("Nombre", r.nombre);
    distinto("Puntaje", r.puntaje);
    distintoCodigo("IDPadre", r.padre);
    distintoCodigo("IDMadre", r.madre);
    distintoCodigo("idTipoConcepcion", r.tipoConcepcion);
    distintoCodigo("idTipoDestete", r.tipoDestete);
    distintoCodigo("idPosicionPrefijo", r.posicionPrefijo);
    distintoCodigo("idPosConsLetra", r.posicionLetra);
    distintoCodigo("idPosIdentif", r.posicionIdentificacion);
    distinto("Comentarios", r.comentarios);
    distinto("Familia", r.familia);
    return cambio;
}

// A changed birth date moves the calving that produced the animal and the
// weighing of the old birth day with it.
void moverNacimiento(db::Connection& c, const Resena& r, const Estado& e, qint64 n, const QVariantMap& g)
{
    const QDate nacimientoGuardado = dia(g.value(QStringLiteral("Nacimiento")));
    // Both days must be valid, because the old day is what finds the weighing to move. A new
    // animal is left out: its birth date has not replaced an earlier one.
    if (!e.animalNuevo && nacimientoGuardado.isValid() && r.nacimiento.isValid() && nacimientoGuardado != r.nacimiento) {
        CParto::FechaDeCria(c, qint32(n), r.nacimiento);
        CPesaje::MoverFecha(c, qint32(n), nacimientoGuardado, r.nacimiento);
    }
}

// The full row of the record tab.
EscritorTabla::Valores valoresFicha(db::Connection& c, const Resena& r, const Estado& e, qint64 n, const QDate& destete,
                                    const Salida& salida, bool cambio)
{
    // A column missing from this list keeps its stored value. The weaning date, the parents and
    // the exit are added only when set, so blank ones do not erase what is there; clearing a
    // weaning or an exit is done by grabarDestete and grabarSalida.
    EscritorTabla::Valores v{{QStringLiteral("Nombre"), nombreAGuardar(r)},
                             {QStringLiteral("NumAsoc"), r.asociacion},
                             {QStringLiteral("Sexo"), r.sexo == 1 ? 0 : -1},
                             {QStringLiteral("EsPajilla"), r.pajilla},
                             {QStringLiteral("Nacimiento"), valorFecha(r.nacimiento)},
                             {QStringLiteral("IngresoSistema"), valorFecha(r.ingresoSistema)}};
    if (destete.isValid())
        v.emplace_back(QStringLiteral("FechaDestete"), destete);
    v.emplace_back(QStringLiteral("idTipoDestete"), oCero(r.tipoDestete));
    v.emplace_back(QStringLiteral("Color"), r.color);
    if (r.padre > 0)
        v.emplace_back(QStringLiteral("IDPadre"), r.padre);
    v.emplace_back(QStringLiteral("NumAsocPadre"), r.asociacionPadre);
    if (r.madre > 0)
        v.emplace_back(QStringLiteral("IDMadre"), r.madre);
    v.emplace_back(QStringLiteral("NumAsocMadre"), r.asociacionMadre);
    v.emplace_back(QStringLiteral("Puntaje"), puntaje(r.puntaje, true));
    v.emplace_back(QStringLiteral("Rep"), r.reproductor);
    v.emplace_back(QStringLiteral("TransferenciaEmbrion"), r.embrion);
    // Without an embryo transfer the recipient and the age are written as 0, which removes what an
    // earlier save stored.
    v.emplace_back(QStringLiteral("MadreReceptora"), r.embrion ? oCero(r.receptora) : 0);
    v.emplace_back(QStringLiteral("EdadEmbrion"),
                   r.embrion ? LectorNumero::Numero(r.edadEmbrion, kEdadEmbrion).value_or(0) : 0.0);
    v.emplace_back(QStringLiteral("FechaIngresoGranja"), valorFecha(r.ingresoGranja));
    v.emplace_back(QStringLiteral("MotivoDeIngreso"), oCero(r.motivoIngreso));
    // A first exit is the exits window's to record, with its row.
    if (!salida.primera) {
        // After an exit was undone the date is invalid and is left out, so the null written by
        // deshacerSalida stands.
        if (salida.fecha.isValid())
            v.emplace_back(QStringLiteral("FechaDeSalida"), salida.fecha);
        if (r.motivoSalida >= 0)
            v.emplace_back(QStringLiteral("MotivoSalida"), r.motivoSalida);
    }
    if (r.castrado)
        v.emplace_back(QStringLiteral("FechaCastracion"), valorFecha(r.castracion));
    v.emplace_back(QStringLiteral("IDTipoParto"), oCero(r.tipoParto));
    v.emplace_back(QStringLiteral("idTipoConcepcion"), oCero(r.tipoConcepcion));
    v.emplace_back(QStringLiteral("idPosicionPrefijo"), oCero(r.posicionPrefijo));
    v.emplace_back(QStringLiteral("idPosConsLetra"), oCero(r.posicionLetra));
    v.emplace_back(QStringLiteral("idPosIdentif"), oCero(r.posicionIdentificacion));
    // Worked out only when something changed; otherwise the stored family is not written at all,
    // not even with the one on the form.
    if (cambio)
        v.emplace_back(QStringLiteral("Familia"), familiaDeLaMadre(c, n, r.familia));
    v.emplace_back(QStringLiteral("Comentarios"), r.comentarios);
    v.emplace_back(QStringLiteral("NumeroMicrochip"), r.microchip);
    // The assignment moment is stamped only when the microchip was edited: now for a new one, null
    // when it was removed. Later saves leave the stamp as it is.
    if (e.cambioMicrochip)
        v.emplace_back(QStringLiteral("FechaAsignMicro"),
                       r.microchip.isEmpty() ? QVariant() : QVariant(Reloj::Ahora()));
    return v;
}

// A female's calving rows: one per calving number.
void grabarPartos(db::Connection& c, const Resena& r, const Estado& e, qint64 n, Resultado& res)
{
    // Read as the check read it: "+1" is calving 1, never a dated calving 0.
    const qint32 numeroParto = qint32(qint64(LectorNumero::Leer(r.numeroParto, kNumeroParto).valor));
    // With the date box on show, a female without calvings gets this one. If she already has some,
    // the date is changed only when the user edited it, the number is above 0 and the date is
    // valid.
    if (r.fechaPartoVisible) {
        if (c.scalar(QStringLiteral("SELECT 1 FROM Partos WHERE IDAnimal = ?"), {n}).isNull())
            CParto::InsertarSiFalta(c, qint32(n), numeroParto, valorFecha(r.fechaParto));
        else if (e.cambioFechaParto && numeroParto > 0 && r.fechaParto.isValid())
            CParto::PonerFecha(c, qint32(n), numeroParto, r.fechaParto);
    } else if (numeroParto == 0) {
        // No date is on show and the number is 0: she gets calving 0, without a date, the time
        // before her first calving that Cargar also lists as a tab.
        CParto::InsertarSiFalta(c, qint32(n), 0, QVariant());
    }
    // Read back after the writes above, so the list for the tabs includes a calving just added.
    db::Statement st = c.prepare(QStringLiteral("SELECT DISTINCT IDParto FROM Partos WHERE IDAnimal = ? ORDER BY IDParto"));
    st.bindAll({n});
    while (st.next())
        if (const int k = int(codigo(st.value(0), -1)); k >= 0)
            res.partos.push_back(k);
}

// Any animal but a straw: its entry, exit, weaning and row, a female's
// calvings, the parents' numbers and the identification.
void grabarAnimal(db::Connection& c, const Resena& r, const Estado& e, qint64 n, bool& razaEscrita, Resultado& res)
{
    // A new animal gets a short row first, marked as present. The steps below read and update that
    // row, so they can treat new and existing animals alike.
    if (c.scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {n}).isNull())
        CAnimal::InsertarFicha(c, {{QStringLiteral("IDAnimal"), n}, {QStringLiteral("Nombre"), r.nombre},
                                   {QStringLiteral("Presente"), -1},
                                   {QStringLiteral("Nacimiento"), valorFecha(r.nacimiento)}});
    // A row surely exists by now, so the result can be used without a test. It is a snapshot: the
    // helpers below write to the tables, but all compare with the values from before the save.
    const QVariantMap g = *fila(c, QStringLiteral("SELECT * FROM Animales WHERE IDAnimal = ?"), {n});
    bool cambio = grabarEntrada(c, r, e, n, g, res);
    // Must run before cargarLocalizacion, which looks at the Presente that this call may change.
    const Salida salida = grabarSalida(c, r, n, g);
    if (salida.cambio)
        cambio = true;
    const QDate destete = FechaDeTexto(r.fechaDestete);
    if (grabarDestete(c, r, n, g, destete))
        cambio = true;
    if (difiereDeLoGuardado(r, g))
        cambio = true;
    moverNacimiento(c, r, e, n, g);
    if (!r.pajilla)
        res.aviso = cargarLocalizacion(c, n, r.ingresoGranja, res.pastoreoCambiado);
    // The full row is written after the comparisons, since the change they found decides whether
    // the family goes in it.
    CAnimal::EscribirFicha(c, n, valoresFicha(c, r, e, n, destete, salida, cambio));
    if (r.sexo == 2)
        grabarPartos(c, r, e, n, res);
    grabarAsociacionPadre(c, r.padre, r.asociacionPadre);
    grabarAsociacionPadre(c, r.madre, r.asociacionMadre);
    grabarPendienteRaza(c, n, r, razaEscrita);
    grabarIdentificacion(c, n, r.nombre);
    // The first exit has not been recorded yet; this tells the caller to hand the animal to the
    // exits window.
    res.entregarSalida = salida.primera;
    res.motivoSalidaCambiado = salida.soloMotivo;
}

}  // namespace

Resultado Grabar(const std::shared_ptr<db::Connection>& con, const Resena& r, Estado& e)
{
    Resultado res;
    db::Connection& c = *con;
    const qint64 n = NumeroDe(r.numero);
    res.numero = n;
    bool razaEscrita = false;
    // Set inside the trap and turned into a message after it, so a taken number is a refusal and
    // not an error for the handler.
    bool repetido = false;
    // The save is one transaction under the routine's trap: retry runs it
    // again from the start; any other answer leaves it unsaved, told by the
    // handler alone.
    const Resultado inicio = res;
    // A straw's save is told to the handler under its own routine.
    const QString rutina = r.pajilla ? QStringLiteral("GrabarPajilla") : QStringLiteral("GrabarAnimal");
    const ResultadoPaso paso = AtraparErrores(rutina, QStringLiteral("frmAnimal"), [&] {
        // A retry starts from the beginning, so what the failed attempt left in the result, such
        // as calvings already listed, is dropped first.
        res = inicio;
        razaEscrita = false;
        db::Transaction t(con);
        // A changed number: refused when another animal holds it, else the
        // animal and everything naming it move to the new number.
        if (e.seleccionado > 0 && e.cambioNumero && n != e.seleccionado) {
            // Looked up inside the transaction, before anything is written. Returning here leaves
            // without a commit.
            if (!c.scalar(QStringLiteral("SELECT 1 FROM Animales WHERE IDAnimal = ?"), {n}).isNull()) {
                repetido = true;
                return;
            }
            // Done before the save itself: with 120 changed to 450, the steps below look for 450.
            // Without the move they would not find it and would insert a second animal.
            CAnimal::Renumerar(c, e.seleccionado, n);
        }
        if (r.pajilla) {
            grabarPajilla(c, r, n, razaEscrita);
        } else {
            grabarAnimal(c, r, e, n, razaEscrita, res);
        }
        // The only commit of the save. An exception from any step above skips it.
        t.commit();
    });
    // Tested before `paso`, because leaving the trap by a plain return is not a failure.
    if (repetido) {
        res.tipo = Resultado::Rechazado;
        res.mensaje = QStringLiteral("Ya Existe un animal con este número en la finca.");
        return res;
    }
    if (!paso) {
        res.tipo = Resultado::Fallo;
        return res;
    }
    // Cleared only now that the composition is stored. One that belongs to another animal was not
    // written and stays pending.
    if (razaEscrita)
        basAnimales::SentenciaRazaPendiente.reset();
    res.tipo = Resultado::Grabado;
    // The form goes on showing the same animal, so its next save must be an edit of number `n`: no
    // check as a new animal, no renumbering and no new microchip stamp unless the user changes
    // them again.
    e.animalNuevo = false;
    e.cambioNumero = false;
    e.cambioMicrochip = false;
    e.cambioFechaParto = false;
    e.seleccionado = n;
    return res;
}

namespace {

// A deletion of a chosen animal in one transaction: refused with no animal,
// and a failure leaves nothing deleted. The failure is told in `fallo` for
// the caller's message or, with a `procedimiento`, to the central handler
// under it (a retry runs the deletion again).
template <class F>
Resultado borrarAnimal(const std::shared_ptr<db::Connection>& con, qint64 idAnimal, const QString& fallo, F&& borrar,
                       const QString& procedimiento = {})
{
    Resultado res;
    res.numero = idAnimal;
    // Number 0 is the "(Nuevo)" entry, so it means that no animal is chosen.
    if (idAnimal <= 0) {
        res.tipo = Resultado::Rechazado;
        res.mensaje = QStringLiteral("Debe seleccionar un animal.");
        return res;
    }
    // The transaction lives inside the lambda, so each retry opens one of its own.
    auto borrarTodo = [&] {
        db::Transaction t(con);
        borrar(*con);
        t.commit();
    };
    if (!procedimiento.isEmpty()) {
        res.tipo = AtraparErrores(procedimiento, QStringLiteral("frmAnimal"), borrarTodo) ? Resultado::Grabado : Resultado::Fallo;
        return res;
    }
    try {
        borrarTodo();
    } catch (const db::Error& err) {
        res.tipo = Resultado::Fallo;
        res.mensaje = fallo + err.description;
        return res;
    }
    res.tipo = Resultado::Grabado;
    return res;
}

}  // namespace

Resultado Borrar(const std::shared_ptr<db::Connection>& con, qint64 idAnimal)
{
    // A failure goes to the central handler; the deletion stays whole.
    return borrarAnimal(con, idAnimal, QString(), [&](db::Connection& c) { CAnimal::Eliminar(c, idAnimal); },
                        QStringLiteral("BorraAnimal"));
}

Resultado BorrarParto(const std::shared_ptr<db::Connection>& con, qint64 idMadre, int parto)
{
    Resultado res;
    res.numero = idMadre;
    db::Connection& c = *con;
    bool rechazado = false;
    // A failure goes to the central handler; the deletion stays whole.
    const ResultadoPaso paso = AtraparErrores(QStringLiteral("cmdBorrar_Click"), QStringLiteral("frmAnimal"), [&] {
        // A calving that is not found leaves `p` empty: no offspring or events are then touched,
        // but the deletion of the row is still asked for.
        const auto p = fila(c, QStringLiteral("SELECT Fecha, IDCria, IDCria2, IDCria3, IDCria4, IDCria5 FROM Partos "
                                              "WHERE IDAnimal = ? AND IDParto = ?"),
                            {idMadre, parto});
        const QDate fecha = p ? dia(p->value(QStringLiteral("Fecha"))) : QDate();
        // The events from its date on are the calving's only while no dated
        // calving follows: those of a later calving would go with them.
        const QVariant siguiente = c.scalar(
            QStringLiteral("SELECT Fecha FROM Partos WHERE IDAnimal = ? AND IDParto > ? ORDER BY IDParto LIMIT 1"), {idMadre, parto});
        // Only a following calving with a valid date blocks the deletion; one without a date does
        // not. A missing mother is refused with the same message.
        if (idMadre <= 0 || dia(siguiente).isValid()) {
            rechazado = true;
            return;
        }
        db::Transaction t(con);
        // The offspring go with the calving as whole animals. A code of 0 or null is an empty
        // place, and a row that names the mother as her own offspring does not delete her.
        if (p)
            for (const char* col : {"IDCria", "IDCria2", "IDCria3", "IDCria4", "IDCria5"})
                if (const qint64 cria = codigo(p->value(QString::fromLatin1(col)), 0); cria > 0 && cria != idMadre)
                    CAnimal::Eliminar(c, cria);
        // A calving without a date bounds no events: only it and its
        // offspring go.
        if (fecha.isValid()) {
            // These four delete from the calving's day on with no upper limit, which is why a
            // later dated calving is refused above.
            CCalorServicio::BorrarDesde(c, qint32(idMadre), fecha);
            CPalpacion::BorrarDesde(c, qint32(idMadre), fecha);
            CControlLechero::BorrarDesde(c, qint32(idMadre), fecha);
            CSecado::BorrarDesde(c, qint32(idMadre), fecha);
        }
        CParto::Borrar(c, qint32(idMadre), parto);
        t.commit();
    });
    if (rechazado) {
        res.tipo = Resultado::Rechazado;
        res.mensaje = QStringLiteral("Solo se puede borrar el último parto de la hembra.");
        return res;
    }
    res.tipo = paso ? Resultado::Grabado : Resultado::Fallo;
    return res;
}

Resultado BorrarInfoParto(const std::shared_ptr<db::Connection>& con, qint64 idAnimal, const QDate& fechaParto)
{
    return borrarAnimal(con, idAnimal, QString(), [&](db::Connection& c) {
        // Finds the last calving before the given day, comparing days without their time. It gives
        // an invalid date when there is none.
        const QDate anterior = dia(c.scalar(QStringLiteral("SELECT max(date(Fecha)) FROM Partos WHERE IDAnimal = ? "
                                                            "AND date(Fecha) < date(?)"),
                                            {idAnimal, fechaParto}));
        // Services are deleted between the previous calving and this one, so without a previous
        // calving that range has no start and neither services nor pregnancy checks are touched.
        if (anterior.isValid()) {
            CCalorServicio::BorrarEntre(c, qint32(idAnimal), anterior, fechaParto);
            // Unlike the services, the pregnancy checks are not limited to the period: all of the
            // animal's go.
            CPalpacion::BorrarTodas(c, qint32(idAnimal));
        }
        // The record and its identification go in the same transaction as the events above, so a
        // failure keeps them all.
        CAnimal::BorrarFila(c, idAnimal);
        CIdentificacion::Borrar(c, qint32(idAnimal));
    }, QStringLiteral("BorrarInfoParto"));
}

// ---- chart arithmetic ---------------------------------------------------------------------

qint32 Techo(double x)
{
    // Rounds up to a whole number: 12.3 gives 13, 4 gives 4 and -2.5 gives -2.
    const double entero = std::floor(x);
    // Whole when equal within 15 significant digits.
    const double a = QString::number(entero, 'g', 15).toDouble();
    // Without this, a sum that should be 3 but is held as 3.0000000000000004 would round up to 4.
    // At 15 digits both sides read 3 and the result is 3.
    const double b = QString::number(x, 'g', 15).toDouble();
    const double r = a == b ? std::nearbyint(x) : entero + 1;
    // The result must fit 32 bits. The value does not change in the loop, so a retry only asks the
    // handler again; any other answer gives 0.
    while (r > 2147483647.0 || r < -2147483648.0) {
        const int respuesta = ControlErrores::ManejoErrores(ControlErrores::Err::Desbordamiento, QStringLiteral("Desbordamiento"),
                                                            QStringLiteral("Techo"), QStringLiteral("frmAnimal"));
        if (ControlErrores::Interpretar(respuesta) != ControlErrores::Accion::Reintentar)
            return 0;
    }
    return qint32(r);
}

double ModuloReal(double x, double y)
{
    // With a positive `y` the result is never negative, unlike fmod: 14.5 by 12 gives 2.5, and -1
    // by 12 gives 11. `y` must not be 0.
    return x - std::floor(x / y) * y;
}

QString TextoEdad(qint32 dias)
{
    // Worked through for 800 days: 2 years of 365; 26.30 months of 30.416, less 24, give 2 months;
    // and 800 - 730 - 60.832 leaves 9 days. The text is "2a 2m 9d".
    const qint32 anios = qint32(std::floor(double(dias) / 365));
    // The years and their days are 16-bit figures: from 90 years on the
    // count overflows, and the chart that asked hears of it through its trap.
    if (anios * 365 > 32767 || anios * 365 < -32768)
        throw db::Error(ControlErrores::Err::Desbordamiento, QStringLiteral("Desbordamiento"));
    const qint32 meses = qint32(std::floor(ModuloReal(double(dias) / 30.416, 12)));
    const qint32 resto = qint32(std::floor(double(dias - anios * 365) - meses * 30.416));
    return QStringLiteral("%1a %2m %3d").arg(anios).arg(meses).arg(resto);
}

NombrePrefijado PrefijarNombre(db::Connection& c, qint64 idAnimal, const QString& nombre)
{
    NombrePrefijado r;
    // An empty `nombre` in the answer means that the name stays as it is; this is also the answer
    // when the farm does not use prefixes.
    if (!CParametrosVarios::PonerPrefijos(c))
        return r;
    double num = 0, den = 0;
    QString prefijo;
    for (;;) {
        // Takes the first prefix listed for the first breed. A breed without one still gives a
        // row, with an empty prefix, so this differs from an animal without a composition.
        db::Statement st = c.prepare(QStringLiteral("SELECT ra.Num1, ra.Den1, (SELECT p.Prefijo FROM Prefijo p WHERE p.IDRaza = ra.IDRaza1 "
                                                    "ORDER BY p.rowid LIMIT 1) FROM RazaAnimales ra WHERE ra.IDAnimal = ? LIMIT 1"));
        st.bindAll({idAnimal});
        if (!st.next())
            return r;
        num = st.value(0).toDouble();
        den = st.value(1).toDouble();
        prefijo = st.value(2).toString();
        // The fraction is divided only after this loop, so the denominator cannot be 0 there.
        if (den != 0)
            break;
        // A fraction without denominator is the handler's; only a retry reads
        // it again, any other answer leaves the name as it is.
        const int respuesta = ControlErrores::ManejoErrores(ControlErrores::Err::DivisionPorCero, QStringLiteral("División por cero"),
                                                            QStringLiteral("ErrCambiarIdAnimal"), QStringLiteral("frmAnimal"));
        if (ControlErrores::Interpretar(respuesta) != ControlErrores::Accion::Reintentar)
            return r;
    }
    if (num / den != 1)
        return r;  // not purebred in its first breed
    if (prefijo.isEmpty())
        r.mensajes << QStringLiteral("No está parametrizado el prefijo para esta raza");
    QString letra;
    const QDate nacimiento =
        db::toDateTime(c.scalar(QStringLiteral("SELECT Nacimiento FROM Animales WHERE IDAnimal = ?"), {idAnimal})).date();
    if (nacimiento.isValid()) {
        // The year is compared as text with the blanks around the stored one removed.
        db::Statement anno = c.prepare(QStringLiteral("SELECT Letra FROM Anno WHERE trim(Anno) = ? LIMIT 1"));
        anno.bindAll({QString::number(nacimiento.year())});
        // A year listed without a letter gets "X". A year that is not listed leaves the letter
        // empty, and so does an animal without a birth date; both end in the message below.
        if (anno.next())
            letra = anno.value(0).isNull() ? QStringLiteral("X") : anno.value(0).toString();
    }
    if (letra.isEmpty()) {
        r.mensajes << QStringLiteral("No está parametrizada la letra para el año de nacimiento del animal");
        return r;
    }
    // A hyphen marks a name that already has its prefix and letter, so calling this again does not
    // add them twice.
    if (nombre.contains(u'-'))
        return r;
    // With prefix "AB", name "Luna" and letter "K" the result is "AB-Luna-K". It is only returned;
    // nothing is written here.
    r.nombre = prefijo + u'-' + nombre + u'-' + letra;
    return r;
}

}  // namespace FichaAnimal
